// The pipe of a model built from a workset: the model type decides which
// blocks are built and how; the blocks build their own pipes.
#include <memory>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Without a UserComm, as when nothing is there to show messages, the failure passes silently and
// only the caller's return value reports it.
void TellUserWorksetFailure(const char* text, const char* caption) {
  if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(text, caption);
}

// The column terms of model terms, as a block pipe's removal list.
BlockPipe::TermPointerList ColumnTermsOfAddedMothers(const std::vector<ModelTerm*>* terms,
                                                     const NCVariables* variables) {
  // A model term can expand to several columns, numbered from 1, and each needs its own entry. A
  // null list gives an empty result, and columns that cannot be made are skipped.
  BlockPipe::TermPointerList list;
  if (terms == nullptr) return list;
  for (const ModelTerm* term : *terms)
    for (int k = 1; k <= term->GetNumExpandedColumns(); ++k)
      if (std::unique_ptr<ColumnTerm> column = term->GetColumnTerm(k, variables))
        list.emplace_back(column.release());
  return list;
}

// Owns the added-mother lists of a build and their terms.
struct AddedMothers {
  // The vector holds raw pointers that this struct owns, which is why copying is disabled. Null
  // means that no mothers were added.
  std::unique_ptr<std::vector<ModelTerm*>> terms;
  AddedMothers() = default;
  AddedMothers(const AddedMothers&) = delete;
  AddedMothers& operator=(const AddedMothers&) = delete;
  ~AddedMothers() { Clear(); }
  // Deletes the terms before the vector that lists them. It may be called repeatedly, since the
  // reset leaves null behind.
  void Clear() {
    if (terms)
      for (ModelTerm* t : *terms) delete t;
    terms.reset();
  }
};

}  // namespace

// Sets at most one of the four flags. Type 17 gives xOnly, 33 yOnly, 49 xyMerged and 82 isDA,
// while type 2 leaves all four false, which means separate X and Y blocks. An unlisted type throws
// NCError, which GetPipe does not catch, so its callers have to expect it.
void WorksetSpec::TranslateModelEnumToBools(ModelTypeE::CombinedType type, bool& xOnly, bool& yOnly, bool& xyMerged,
                                            bool& isDA) {
  xOnly = yOnly = xyMerged = isDA = false;
  switch (static_cast<int>(type)) {
    case 2:
    case 4:
    case 8:
    case 66:
    case 68:
    case 72:
      break;
    case 17:
    case 65:
      xOnly = true;
      break;
    case 33:
      yOnly = true;
      break;
    case 49:
      xyMerged = true;
      break;
    case 82:
    case 88:
      isDA = true;
      break;
    default:
      throw NCError(CString("Unknow model type in WorksetSpec::GetPipe."));
  }
}

PSPipe* WorksetSpec::GetPipe(OvPointer<PSData>* data, int classNumber, ModelTypeE::CombinedType type, bool scale,
                             bool transform, bool noBatchY) const {
  bool xOnly = false, yOnly = false, xyMerged = false, isDA = false;
  TranslateModelEnumToBools(type, xOnly, yOnly, xyMerged, isDA);
  return PrivateGetPipe(data, classNumber, xOnly, yOnly, scale, transform, xyMerged, isDA, noBatchY, nullptr);
}

// Each rule throws and the catch below turns it into one message and false, so the user sees only
// the first rule broken. Later rules can rely on earlier ones having passed.
bool WorksetSpec::DoSanityCheck(int classNumber, bool xOnly, bool yOnly, bool xyMerged, bool isDA) const {
  try {
    if ((xOnly || yOnly) && xyMerged)
      throw NCError(CString("Conflicting model type options.\nA model can not be created on both the X and Y block "
                            "and at the same time contain only X or only Y."));
    if (classNumber != 0 && isDA) throw NCError(CString("A PLS-DA model cannot be created from only one class."));
    if (xOnly && yOnly)
      throw NCError(CString(
          "Conflicting model type options.\nA model cannot be created from only the X-block AND only the Y-block."));
    if (xOnly && isDA)
      throw NCError(CString("Conflicting model type options.\nA PLS-DA model cannot be contain only an X-block."));
    if (yOnly && isDA)
      throw NCError(CString("Conflicting model type options.\nA PLS-DA model cannot be contain only a Y-block."));
    if (xyMerged && isDA)
      throw NCError(
          CString("Conflicting model type options.\nThe X and Y block cannot be merged in a PLS-DA model."));
    if (!xyMerged && isDA && m_observationClasses == nullptr)
      throw NCError(CString("The workset needs to have classes defined in order to create a PLS-DA model."));
    // A model on Y alone is the one case that can do without X terms.
    if (!yOnly && m_xBlock->SizeTerms() == 0) throw NCError(CString("The workset does not contain any X-variables."));
  } catch (const NCError& error) {
    TellUserWorksetFailure(error.Why(), "Create Model");
    return false;
  }
  return true;
}

// Adds the unlagged mother of each lagged first-order term that the block lacks, for the time of a
// build. Returns copies of the added terms, owned by the caller, or null when none was needed. The
// caller passes that list to RemoveModelTerms to undo the change.
std::vector<ModelTerm*>* WorksetSpec::AddLaggedMothers(BlockSpec* block) const {
  std::unique_ptr<std::vector<ModelTerm*>> added;
  const int count = block->SizeTerms();
  // Gathered before anything is added, so the walk over the block is finished by the time AddTerm
  // changes it.
  std::vector<ModelTerm> mothers;
  for (int i = 1; i <= count; ++i) {
    const ModelTerm* term = block->GetModelTerm(i);
    if (term->GetTermOrder() == 1 && term->HasLags()) mothers.emplace_back(*term, true);
  }
  for (const ModelTerm& mother : mothers) {
    // This also takes care of duplicates: two lagged terms of one variable yield two equal
    // mothers, and the second is found in the block once the first has been added.
    if (block->GetIndex(&mother) > 0) continue;
    // The mother is not in this block, so a hit here comes from the other one. Its scale and
    // transform are then used, and unit variance without a transform otherwise.
    const int elsewhere = GetIndex(&mother);
    ScaleStruct scale(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
    const TransformStruct* transform = nullptr;
    if (elsewhere > 0) {
      const ScaleStruct* stored = GetScale(elsewhere);
      scale = stored != nullptr ? *stored : ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f);
      transform = GetTransform(elsewhere);
    }
    const int at = block->AddTerm(new ModelTerm(mother));
    block->SetScale(at, &scale);
    block->SetTransform(at, transform);
    if (!added) added = std::make_unique<std::vector<ModelTerm*>>();
    // A second copy, separate from the one given to the block, so the list stays usable after the
    // block has dropped its term.
    added->push_back(new ModelTerm(mother));
  }
  return added.release();
}

// Takes the terms out of the block and, if data is given, their columns out of the built data. The
// list itself is left for the caller to free.
void WorksetSpec::RemoveModelTerms(std::vector<ModelTerm*>* terms, BlockSpec* block, BlockData* data) const {
  if (terms == nullptr) return;
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  for (const ModelTerm* term : *terms) {
    const int at = block->GetIndex(term);
    if (at > 0) block->RemoveTerm(at);
    if (data == nullptr) continue;
    for (int k = 1; k <= term->GetNumExpandedColumns(); ++k) {
      std::unique_ptr<ColumnTerm> column = term->GetColumnTerm(k, variables);
      if (!column) continue;
      // Looked up again for each column because a removal shifts the later ones: after column 5 is
      // removed, the former column 6 is at 5.
      const int position = data->terms[*column];
      if (position < 1) continue;
      // Values and terms describe the same columns by position, so both must lose the column
      // before the next lookup.
      data->values.RemoveColumns(position, 1);
      BlockPipe::TermPointerList one;
      one.emplace_back(new ColumnTerm(*column));
      data->terms.RemoveColumnTerms(one);
    }
  }
}

// Makes a temporary workset from this one and builds its pipe as an ordinary one. The xyMerged
// argument is false in that call; with true, PrivateGetPipe would come back here without end. The
// temporary is use-counted and is let go through its count, not by delete.
PSPipe* WorksetSpec::GenerateXYPipe(OvPointer<PSData>* data, int classNumber, bool scale, bool transform) const {
  WorksetSpec* merged = new WorksetSpec(*this, true);
  PSPipe* pipe = merged->PrivateGetPipe(data, classNumber, false, false, scale, transform, false, false, false, nullptr);
  merged->DecrementUseCount();
  return pipe;
}

// Picks the rows, builds the X and Y pipes with their data from the blocks, and joins them into a
// PSPipe and, on request, a PSData. Returns null when the build is stopped, the checks fail, no
// rows are left or a block gives no pipe.
PSPipe* WorksetSpec::PrivateGetPipe(OvPointer<PSData>* data, int classNumber, bool xOnly, bool yOnly, bool scale,
                                    bool transform, bool xyMerged, bool isDA, bool noBatchY,
                                    NCProgress* progress) const {
  if (progress != nullptr && progress->IsBreakPressed()) return nullptr;
  // Has to precede the block builds below, which use the scales as they stand on the terms.
  SetPhaseSpecificScaling(classNumber);
  if (!DoSanityCheck(classNumber, xOnly, yOnly, xyMerged, isDA)) return nullptr;
  const NCIntegralVector<int, -99> rows = GetObsToUse(classNumber, isDA);
  if (rows.Size() == 0) return nullptr;
  if (xyMerged) return GenerateXYPipe(data, classNumber, scale, transform);
  // The returns above leave the caller's data as it was; from here on a failed build leaves it
  // empty.
  if (data != nullptr) data->Reset();

  // Groups the exclusions by the first mother variable of their term, with 0 for a term that has
  // none. Two exclusions on variable 12 both end up in the list under 12.
  auto map = std::make_unique<VariableExcludeStructVecMap>();
  if (m_excludeValues != nullptr)
    for (int k = 1; k <= m_excludeValues->Size(); ++k) {
      const ExcludeStruct* exclusion = (*m_excludeValues)[k];
      const ColumnTerm& term = exclusion->GetTerm();
      const unsigned long id = term.GetTermOrder() > 0 ? term.GetMotherVariable(1) : 0;
      (*map)[id].push_back(*exclusion);
    }

  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  // The blocks leave as they came: their observation subsets cleared and
  // the mothers added for the build removed again, whatever happens.
  struct BlockRestorer {
    const WorksetSpec* workset;
    BlockSpec* block;
    AddedMothers mothers;
    BlockRestorer(const WorksetSpec* w, BlockSpec* b) : workset(w), block(b) {}
    BlockRestorer(const BlockRestorer&) = delete;
    BlockRestorer& operator=(const BlockRestorer&) = delete;
    ~BlockRestorer() {
      // Runs only if the build left early, since the normal path clears the list itself. The terms
      // are still alive here, because the mothers member is destroyed after this body.
      if (mothers.terms) workset->RemoveModelTerms(mothers.terms.get(), block, nullptr);
      block->SetObservations(nullptr);
    }
  };
  // Declared after rows, so the restorers run and clear the blocks' subsets before rows is
  // destroyed.
  BlockRestorer xRestore(this, m_xBlock);
  BlockRestorer yRestore(this, m_yBlock);
  m_xBlock->SetObservations(&rows);
  m_yBlock->SetObservations(&rows);

  std::unique_ptr<BlockPipe> xPipe, yPipe;
  std::unique_ptr<BlockData> xData, yData;
  if (!yOnly) {
    // The mothers must be in the block before GetPipe. Afterwards they are taken out of block,
    // data and pipe, so the model does not contain them.
    xRestore.mothers.terms.reset(AddLaggedMothers(m_xBlock));
    BlockData* built = nullptr;
    xPipe.reset(m_xBlock->GetPipe(&built, map.get(), scale, transform, nullptr, nullptr, classNumber, noBatchY,
                                  progress));
    xData.reset(built);
    if (!xPipe) return nullptr;
    if (xRestore.mothers.terms) {
      RemoveModelTerms(xRestore.mothers.terms.get(), m_xBlock, xData.get());
      xPipe->RemoveColumnTerms(ColumnTermsOfAddedMothers(xRestore.mothers.terms.get(), variables));
      // Comes last, as both removals above read the terms it deletes. It also keeps the restorer
      // from removing the mothers a second time.
      xRestore.mothers.Clear();
    }
  }
  // Y is built for a discriminant model even if the block has no terms, as its columns then come
  // from the classes. Otherwise it takes Y terms and a model that is not X only.
  if (!((xOnly || m_yBlock->SizeTerms() == 0) && !isDA)) {
    if (progress != nullptr && progress->IsBreakPressed()) {
      TellUserWorksetFailure("The Y-block does not contain any data.", "Building model");
      return nullptr;
    }
    yRestore.mothers.terms.reset(AddLaggedMothers(m_yBlock));
    BlockData* built = nullptr;
    yPipe.reset(m_yBlock->GetPipe(&built, map.get(), scale, transform, isDA ? m_observationClasses : nullptr,
                                  isDA ? &m_classNames : nullptr, classNumber, noBatchY, progress));
    yData.reset(built);
    if (!yPipe) {
      TellUserWorksetFailure("The Y-block does not contain any data.", "Building model");
      return nullptr;
    }
    // Each class gives a column here, and with one class there is nothing to tell apart.
    if (isDA && yData->values.SizeColumns() < 2) {
      TellUserWorksetFailure("A discriminant analysis model requires at least two classes.", "Workset");
      return nullptr;
    }
    if (yRestore.mothers.terms) {
      RemoveModelTerms(yRestore.mothers.terms.get(), m_yBlock, yData.get());
      yPipe->RemoveColumnTerms(ColumnTermsOfAddedMothers(yRestore.mothers.terms.get(), variables));
      yRestore.mothers.Clear();
    }
  }
  // A model on Y alone is handed on as a single block in the first place, leaving the second
  // empty.
  if (yOnly) {
    xPipe = std::move(yPipe);
    xData = std::move(yData);
  }
  // The pipes and the exclusion map are released to the PSPipe, so the code below must not use
  // them.
  auto* pipe = new PSPipe(xPipe.release(), yPipe.release(), project, m_modelNumber, classNumber, map.release());
  if (data != nullptr && xData) {
    const NCDataSet* dataSet = GetDataSet();
    const NCIntegralVector<unsigned long, 0>* ids = dataSet != nullptr ? dataSet->GetObsIDs() : nullptr;
    // Made at their size: a tall table's rows added one at a time cost a
    // third of the pipe's own work.
    const int n = rows.Size();
    NCIntegralVector<unsigned long, 0> observationIDs(n, 0);
    // Empty when the workset has no classes; the loop then never writes through classOf.
    NCIntegralVector<int, -99> classes(m_observationClasses != nullptr ? n : 0, 0);
    unsigned long* idOf = observationIDs.begin();
    int* classOf = classes.begin();
    for (int i = 1; i <= n; ++i) {
      const int row = rows[i];
      // rows holds observation numbers counted from 1, while the output pointers count from 0.
      // With rows 3 and 5, idOf[0] gets the ID of observation 3 and idOf[1] that of observation 5.
      // A row outside the ID list gets 0.
      idOf[i - 1] = ids != nullptr && row >= 1 && row <= ids->Size() ? (*ids)[row] : 0;
      if (m_observationClasses != nullptr)
        classOf[i - 1] = row >= 1 && row <= m_observationClasses->Size() ? (*m_observationClasses)[row] : 0;
    }
    data->Reset(new PSData(xData.release(), yData.release(), &observationIDs,
                           m_observationClasses != nullptr ? &classes : nullptr, variables));
  }
  return pipe;
}
