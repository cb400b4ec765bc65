// Edits of a workset that move terms between the blocks, switch the
// blocks, restrict the workset to one class and name classes.
#include <cctype>
#include <memory>
#include <vector>

#include "utilities/usercomm/UserComm.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

// Returns positions in the numbering of the whole workset, X terms first and Y terms after them.
// With 4 X terms, a match at position 2 of the Y block is reported as 6. A null term gives an
// empty list.
std::vector<int> WorksetSpec::FindMatchingLaggedTerms(const ModelTerm* term) const {
  std::vector<int> result;
  if (term == nullptr) return result;
  const int nX = m_xBlock->SizeTerms();
  const NCIntegralVector<int, -99> x = m_xBlock->FindMatchingLaggedTerms(term);
  const NCIntegralVector<int, -99> y = m_yBlock->FindMatchingLaggedTerms(term);
  for (int i = 1; i <= x.Size(); ++i) result.push_back(x[i]);
  for (int i = 1; i <= y.Size(); ++i) result.push_back(y[i] + nX);
  return result;
}

// Adds a copy of term n to the given block and returns what AddTerm returns, or -1 if there is no
// such term. The copy matters because term points into a block that the call may change.
int WorksetSpec::SetBlock(int n, BlockE::Block block) {
  const ModelTerm* term = GetModelTerm(n);
  if (term == nullptr) return -1;
  return AddTerm(new ModelTerm(*term), block);
}

// Refuses the switch if either block holds a product or a lagged term. A product with lags counts
// as expanded, and that message wins when both kinds are present.
bool WorksetSpec::SwitchXAndY() {
  bool expanded = false, lagged = false;
  for (const BlockSpec* block : {m_xBlock, m_yBlock})
    for (int i = 1; i <= block->SizeTerms(); ++i) {
      const ModelTerm* term = block->GetModelTerm(i);
      if (term->GetTermOrder() >= 2)
        expanded = true;
      else if (term->HasLags())
        lagged = true;
    }
  const char* refusal = nullptr;
  if (expanded)
    refusal =
        "The X and Y block can not be switched because the X-block contains\nexpanded terms and expanded terms can not "
        "be Y-terms";
  else if (lagged)
    refusal =
        "The X and Y block can not be switched because the X-block contains\nlagged terms and lagged terms can not be "
        "Y-terms";
  if (refusal != nullptr) {
    if (UserComm* comm = UserComm::GetUserComm()) comm->InformUser(refusal, "Workset", 0);
    return false;
  }
  // Only this workset's view of the shared blocks changes: no detaching.
  std::swap(m_xBlock, m_yBlock);
  return true;
}

// Gives one column per term, X before Y, namely the last of its expanded columns: for a term with
// three columns, the third. Terms without a column are skipped, so the list can be shorter than
// the number of terms.
std::unique_ptr<ColumnTerms> WorksetSpec::GetColumnTerms(const NCVariables* variables) const {
  auto terms = std::make_unique<ColumnTerms>();
  for (const BlockSpec* block : {m_xBlock, m_yBlock})
    for (int i = 1; i <= block->SizeTerms(); ++i) {
      const ModelTerm* term = block->GetModelTerm(i);
      if (std::unique_ptr<ColumnTerm> column = term->GetColumnTerm(term->GetNumExpandedColumns(), variables))
        terms->AppendTerm(*column);
    }
  return terms;
}

// Narrows the workset to the rows and terms of one class. A class not in use is refused before
// anything changes.
bool WorksetSpec::SetClass(int classNumber) {
  if (GetUsedClassNums().count(classNumber) == 0) return false;
  const NCIntegralVector<int, -99> rows = GetObsToUse(classNumber, false);
  SetObservations(&rows);
  // Runs backwards because a removal renumbers the terms after it: removing term 5 leaves 1 to 4,
  // still to be visited, in place.
  for (int i = SizeTerms(); i >= 1; --i)
    if (const ModelTerm* term = GetModelTerm(i); term != nullptr && !term->BelongsToClass(classNumber))
      RemoveTerm(i);
  return true;
}

// Returns the number of the class, counted from 1, or 0 for a blank name. With names A and B,
// asking for B gives 2 and asking for C appends it and gives 3.
int WorksetSpec::GetOrCreateClass(CString name) {
  bool blank = true;
  // The cast is needed because isspace is undefined for negative values, which a plain char can
  // have.
  for (const char* c = name.GetString(); *c != '\0' && blank; ++c)
    blank = std::isspace(static_cast<unsigned char>(*c)) != 0;
  if (blank) return 0;
  for (std::size_t k = 0; k < m_classNames.size(); ++k)
    if (m_classNames[k] == name) return static_cast<int>(k) + 1;
  m_classNames.push_back(name);
  return static_cast<int>(m_classNames.size());
}
