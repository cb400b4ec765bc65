// The read-only view of a workset's two blocks through workset indexes
// (X terms first, then Y), the observation names of the selection and the
// workset's value exclusions.
#include <algorithm>
#include <memory>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

// Presents the X block and the Y block as one numbered list of terms and answers questions about
// it. Workset indexes start at 1, with Y terms following the X terms, so a Y index is shifted by
// the number of X terms on the way out: with 5 X terms, the second Y term is 7. Lookups try X
// first, and a result below 1 means not found and is passed on unshifted. The methods here that
// change a block or the value exclusions call DetachWhenShared before they write.
int WorksetSpec::GetIndex(const ColumnTerm* term, int hint) const {
  if (term == nullptr) return -1;
  const int nX = m_xBlock->SizeTerms();
  const int x = m_xBlock->GetIndex(term, hint);
  if (x > 0) return x;
  const int y = m_yBlock->GetIndex(term, hint - nX);
  return y > 0 ? y + nX : y;
}

// Every block value other than YBlock is counted as X here, while SizeModelTerms gives 0 for a
// value that is neither X nor Y.
int WorksetSpec::SizeBlock(BlockE::Block block, int classNumber) const {
  return block == BlockE::YBlock ? SizeY(classNumber) : SizeX(classNumber);
}

int WorksetSpec::SizeModelTerms(BlockE::Block block, int classNumber) const {
  if (block != BlockE::XBlock && block != BlockE::YBlock) return 0;
  const BlockSpec& b = block == BlockE::XBlock ? *m_xBlock : *m_yBlock;
  if (classNumber == 0) return b.SizeTerms();
  int count = 0;
  for (int i = 1; i <= b.SizeTerms(); ++i)
    if (b.GetModelTerm(i)->BelongsToClass(classNumber)) ++count;
  return count;
}

int WorksetSpec::SizeExpanded() const { return m_xBlock->SizeExpanded() + m_yBlock->SizeExpanded(); }

int WorksetSpec::SizeSimpleTermsXNonLagged() const { return m_xBlock->SizeSimpleTermsNonLagged(); }

int WorksetSpec::SizeSimpleTermsNonLagged() const {
  return m_xBlock->SizeSimpleTermsNonLagged() + m_yBlock->SizeSimpleTermsNonLagged();
}

int WorksetSpec::SizeSimpleTermsLagged() const {
  return m_xBlock->SizeSimpleTermsLagged() + m_yBlock->SizeSimpleTermsLagged();
}

// A block that is neither X nor Y gives an empty vector, not null, so the caller can loop over it
// without a test.
std::unique_ptr<std::vector<const ModelTerm*>> WorksetSpec::GetModelTerms(BlockE::Block block,
                                                                          int classNumber) const {
  if (block == BlockE::XBlock) return m_xBlock->GetModelTerms(classNumber);
  if (block == BlockE::YBlock) return m_yBlock->GetModelTerms(classNumber);
  return std::make_unique<std::vector<const ModelTerm*>>();
}

// Block number 0 stands for a term outside any scaling block; a term without a scale counts the
// same.
bool WorksetSpec::IsBlockScaled(int n) const {
  const ScaleStruct* scale = GetScale(n);
  return scale != nullptr && scale->GetBlockNumber() != 0;
}

int WorksetSpec::GetSimpleNonLaggedTermIndex(int column) const {
  const int x = m_xBlock->GetSimpleNonLaggedTermIndex(column);
  if (x >= 1) return x;
  const int y = m_yBlock->GetSimpleNonLaggedTermIndex(column);
  return y >= 1 ? y + m_xBlock->SizeTerms() : y;
}

// Gives the first expanded column of model term n by adding up the widths of the terms before it.
// With widths 1, 3 and 1, term 3 starts at column 1 + 1 + 3 = 5.
int WorksetSpec::TranslateModelTermIndexToColumnTermIndex(int n) const {
  if (n < 1) return -1;
  int column = 1;
  for (int i = 1; i < n; ++i)
    if (const ModelTerm* term = GetModelTerm(i)) column += term->GetNumExpandedColumns();
  return column;
}

// Relies on the simple non-lagged terms standing first in each block. With 4 of them among 6 X
// terms, i = 4 stays 4, while i = 5 is the first Y term and becomes 6 + 1 = 7. There is no upper
// limit check.
int WorksetSpec::TranslateIndexSimpleTermNonLaggedToModelTerm(int i) const {
  if (i < 1) return -1;
  const int xSimple = m_xBlock->SizeSimpleTermsNonLagged();
  return i <= xSimple ? i : m_xBlock->SizeTerms() + (i - xSimple);
}

int WorksetSpec::TranslateIndexSimpleTermXNonLaggedToModelTerm(int i) const { return i < 1 ? -1 : i; }

// Only the X block is asked, so the index counts lagged terms of X; the expanded index below works
// the same way.
int WorksetSpec::TranslateIndexSimpleTermLaggedToModelTerm(int i) const {
  return i < 1 ? -1 : m_xBlock->TranslateIndexSimpleTermLaggedToModelTerm(i);
}

int WorksetSpec::TranslateIndexExpandedToModelTerm(int i) const {
  return i < 1 ? -1 : m_xBlock->TranslateIndexExpandedToModelTerm(i);
}

// Gives 0 when no term of either block belongs to a scaling block.
int WorksetSpec::GetHighestScaleBlockNum() const {
  int highest = 0;
  for (const BlockSpec* block : {m_xBlock, m_yBlock})
    for (int i = 1; i <= block->SizeTerms(); ++i)
      if (const ScaleStruct* scale = block->GetScale(i)) highest = std::max(highest, scale->GetBlockNumber());
  return highest;
}

// X is asked first, so a block number used on both sides is reported as X.
BlockE::Block WorksetSpec::GetVariableBlockThatUsesBlockScalingBlock(int blockNumber) const {
  if (m_xBlock->IsBlockScalingBlockUsed(blockNumber)) return BlockE::XBlock;
  if (m_yBlock->IsBlockScalingBlockUsed(blockNumber)) return BlockE::YBlock;
  return BlockE::NoBlock;
}

bool WorksetSpec::HasClassSpecificVariables() const {
  for (const BlockSpec* block : {m_xBlock, m_yBlock})
    for (int i = 1; i <= block->SizeTerms(); ++i)
      if (!block->GetModelTerm(i)->GetClasses().empty()) return true;
  return false;
}

int WorksetSpec::CheckExpandedClassTerms() {
  // The check removes terms; a copy sharing the blocks keeps its own.
  DetachWhenShared();
  return m_xBlock->CheckExpandedClassTerms() + m_yBlock->CheckExpandedClassTerms();
}

const BatchYVarTreatment* WorksetSpec::GetBatchYVarTreatment(unsigned long variableID) const {
  return m_yBlock->GetBatchYVarTreatment(variableID);
}

void WorksetSpec::SetBatchYVarTreatment(unsigned long variableID, const BatchYVarTreatment* treatment) {
  DetachWhenShared();
  m_yBlock->SetBatchYVarTreatment(variableID, treatment);
}

// Position counts within the selection and is turned into a data set row: in a selection of rows
// 3, 7 and 9, position 2 names row 7. A position or row out of range, or a missing ID, gives an
// empty string.
CString WorksetSpec::GetObservationName(int position, int idColumn) const {
  const NCDataSet* dataSet = GetDataSet();
  if (dataSet == nullptr || position < 1 || position > m_observations.Size()) return CString();
  const int row = m_observations[position];
  if (row < 1 || row > dataSet->SizeObservations()) return CString();
  const char* id = dataSet->GetObservationID(row, idColumn);
  return CString(id != nullptr ? id : "");
}

// A name that cannot be found stays in the list as an empty string, so entry i always belongs to
// selected observation i.
NCStringVector WorksetSpec::GetObservationNames(int idColumn) const {
  NCStringVector names;
  for (int i = 1; i <= m_observations.Size(); ++i) names.push_back(GetObservationName(i, idColumn));
  return names;
}

// The workset keeps its own copy and the caller keeps the container it passed. Null sets an empty
// container, so the member is not null afterwards.
void WorksetSpec::SetExcludeValuesContainer(const ExcludeValuesContainer* container) {
  DetachWhenShared();
  // The copy is made first: the container given may be this workset's own.
  auto* replacement = container != nullptr ? new ExcludeValuesContainer(*container) : new ExcludeValuesContainer;
  delete m_excludeValues;
  m_excludeValues = replacement;
}
