/*
 * Owns the state of one workset and edits it under copy-on-write. Copies hold the same block,
 * class, exclusion and trim pointers plus a common counter, and an editing method calls
 * DetachWhenShared before it touches what those pointers lead to. Terms are addressed by one
 * 1-based index that runs through the X block and on into the Y block, so lookups and edits
 * translate between that index and a position in a block. Adding and removing terms keep expanded
 * terms consistent with their factors. Dataset change messages end in a queued operation that sets
 * the model number again.
 */
#include "workset/spec/WorksetSpec.h"

#include <algorithm>
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "platform/ncutil/NCError.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/TrimPhasSpecs.h"

namespace {

// Re-applies a workset's model number once the dataset change that was
// announced is complete, so that its blocks re-sort and refetch their data.
class WSSpecSetModelNumCallBack : public OperationBase {
public:
  WSSpecSetModelNumCallBack(WorksetSpec* workset, int modelNumber)
      : m_workset(workset), m_modelNumber(modelNumber) {
    // The extra use keeps the workset alive while the operation waits in the queue, even if the
    // other holders drop theirs in the meantime.
    workset->IncrementUseCount();
  }
  ~WSSpecSetModelNumCallBack() override = default;
  void Execute() override { m_workset->SetModelNumber(m_modelNumber); }

private:
  OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> m_workset;
  int m_modelNumber;
};

}  // namespace

// ---- construction, sharing, use count --------------------------------------

WorksetSpec::WorksetSpec(const NCDataSet* dataSet, const NCWSOptions* options)
    : m_xBlock(new BlockSpec(dataSet)),
      m_yBlock(new BlockSpec(dataSet)),
      m_excludeValues(new ExcludeValuesContainer),
      m_sharedCount(new int(1)),
      m_trimPhaseSpecs(new TrimPhaseSpecsVector) {
  // InitBroadCastMap and GetProject rely on the members set in the initializer list; GetProject
  // reaches the project through the dataset of m_xBlock. Without a dataset or project the class
  // names stay empty.
  InitBroadCastMap();
  if (const NCProjectBase* project = GetProject()) m_classNames = project->GetClassNames();
  if (options != nullptr) m_options = *options;
  m_wsid = GetUniqueID();
}

// Takes a share of the source's state: the pointers are copied as they are and the common counter
// goes up, while plain members are copied by value. The use count is not taken over, so the new
// object starts with one holder of its own.
WorksetSpec::WorksetSpec(const WorksetSpec& other)
    : ConstructDestructMessage(),
      m_classNames(other.m_classNames),
      m_xBlock(other.m_xBlock),
      m_yBlock(other.m_yBlock),
      m_excludeValues(other.m_excludeValues),
      m_excludedBatches(other.m_excludedBatches),
      m_excludedPhases(other.m_excludedPhases),
      m_observations(other.m_observations),
      m_observationClasses(other.m_observationClasses),
      m_modelNumber(other.m_modelNumber),
      m_isMotherWorkset(other.m_isMotherWorkset),
      m_sharedCount(other.m_sharedCount),
      m_usedObservationClasses(other.m_usedObservationClasses),
      m_options(other.m_options),
      m_wsid(other.m_wsid),
      m_trimPhaseSpecs(other.m_trimPhaseSpecs),
      m_phaseScaling(other.m_phaseScaling),
      m_phaseScaledVariables(other.m_phaseScaledVariables) {
  ++*m_sharedCount;
  InitBroadCastMap();
  const NCDataSet* dataSet = GetDataSet();
  // The dataset may have gained rows since the classes were set. The class vector is indexed by
  // dataset row, so it is extended with class 0: with 100 classes and 120 rows, 20 zeros go in
  // from position 101.
  if (m_observationClasses != nullptr && dataSet != nullptr &&
      dataSet->SizeObservations() > m_observationClasses->Size()) {
    // The vector still belongs to the source as well, so it has to become this object's own before
    // it grows.
    ForceUnlink();
    const int missing = dataSet->SizeObservations() - m_observationClasses->Size();
    m_observationClasses->InsertValues(m_observationClasses->Size() + 1, missing, 0);
  }
}

// Builds a workset whose X block also takes in the Y terms and whose Y block is empty. The unnamed
// bool only selects this overload; its value is not read. Everything behind a pointer is copied
// deeply and the counter starts at 1, so nothing is shared with the source.
WorksetSpec::WorksetSpec(const WorksetSpec& other, bool)
    : ConstructDestructMessage(),
      m_classNames(other.m_classNames),
      m_xBlock(new BlockSpec(*other.m_xBlock)),
      m_yBlock(new BlockSpec(other.GetDataSet())),
      m_excludeValues(other.m_excludeValues != nullptr ? new ExcludeValuesContainer(*other.m_excludeValues)
                                                       : nullptr),
      m_excludedBatches(other.m_excludedBatches),
      m_excludedPhases(other.m_excludedPhases),
      m_observations(other.m_observations),
      m_observationClasses(other.m_observationClasses != nullptr
                               ? new NCIntegralVector<int, -99>(*other.m_observationClasses)
                               : nullptr),
      m_modelNumber(other.m_modelNumber),
      m_isMotherWorkset(other.m_isMotherWorkset),
      m_sharedCount(new int(1)),
      m_usedObservationClasses(other.m_usedObservationClasses),
      m_options(other.m_options),
      m_wsid(other.m_wsid),
      m_trimPhaseSpecs(other.m_trimPhaseSpecs != nullptr ? new TrimPhaseSpecsVector(*other.m_trimPhaseSpecs)
                                                         : nullptr),
      m_phaseScaling(other.m_phaseScaling),
      m_phaseScaledVariables(other.m_phaseScaledVariables) {
  InitBroadCastMap();
  // The Y block is newly made rather than copied, so it has to be given the model number
  // explicitly.
  m_yBlock->SetModelNumber(other.m_yBlock->GetModelNumber());
  m_xBlock->CopyTermsFrom(*other.m_yBlock);
}

WorksetSpec& WorksetSpec::operator=(const WorksetSpec& other) {
  // An equal counter pointer means that both objects already hold the same blocks, so there is
  // nothing to take over or release.
  if (this == &other || m_sharedCount == other.m_sharedCount) return *this;
  // The temporary takes a share of the other's state, and after the swap its destructor releases
  // the share this object held before.
  WorksetSpec copy(other);
  swap(copy);
  return *this;
}

// The use count stays: it counts the holders of the object, not its state.
void WorksetSpec::swap(WorksetSpec& other) {
  std::swap(m_classNames, other.m_classNames);
  std::swap(m_xBlock, other.m_xBlock);
  std::swap(m_yBlock, other.m_yBlock);
  std::swap(m_excludeValues, other.m_excludeValues);
  std::swap(m_excludedBatches, other.m_excludedBatches);
  std::swap(m_excludedPhases, other.m_excludedPhases);
  std::swap(m_observations, other.m_observations);
  std::swap(m_observationClasses, other.m_observationClasses);
  std::swap(m_modelNumber, other.m_modelNumber);
  std::swap(m_isMotherWorkset, other.m_isMotherWorkset);
  // The counter has to travel with the pointers it counts; left behind, it would make the
  // destructors free shared blocks too early or not at all.
  std::swap(m_sharedCount, other.m_sharedCount);
  std::swap(m_usedObservationClasses, other.m_usedObservationClasses);
  std::swap(m_options, other.m_options);
  std::swap(m_wsid, other.m_wsid);
  std::swap(m_trimPhaseSpecs, other.m_trimPhaseSpecs);
  std::swap(m_phaseScaling, other.m_phaseScaling);
  std::swap(m_phaseScaledVariables, other.m_phaseScaledVariables);
}

// Resets to an empty workset over the same dataset with the same options. The new state has its
// own ID, model number -1 and no mother flag; the old state goes with the temporary, which frees
// it unless a copy still shares it.
void WorksetSpec::Clear() {
  WorksetSpec fresh(GetDataSet(), &m_options);
  swap(fresh);
}

WorksetSpec::~WorksetSpec() {
  // The last sharer frees the common state. The others only lower the counter and leave the
  // pointers to those that remain.
  if (--*m_sharedCount < 1) {
    delete m_xBlock;
    delete m_yBlock;
    delete m_sharedCount;
    delete m_observationClasses;
    delete m_excludeValues;
    delete m_trimPhaseSpecs;
  }
}

// Deletes without looking at the use count, so no other holder may still rely on the object.
void WorksetSpec::ForceDelete(const WorksetSpec* workset) { delete workset; }

void WorksetSpec::DecrementUseCount() const {
  // The count starts at 1 for the creator, and the decrement tests the value before it: the holder
  // that finds 1 is the last. No member may be touched after this line.
  if (m_useCount-- == 1) delete this;
}

void WorksetSpec::Unlink() { DetachWhenShared(); }

// Gives this object its own copy of what the pointers lead to. With three sharers the old counter
// drops to 2 for the others and a new one starts at 1 here. The old objects are not deleted,
// because at least one sharer still holds them; pointers into them that were fetched earlier
// therefore stay valid but no longer show this workset's state.
void WorksetSpec::ForceUnlink() {
  if (*m_sharedCount == 1) return;
  --*m_sharedCount;
  m_sharedCount = new int(1);
  m_xBlock = new BlockSpec(*m_xBlock);
  m_yBlock = new BlockSpec(*m_yBlock);
  if (m_observationClasses != nullptr) m_observationClasses = new NCIntegralVector<int, -99>(*m_observationClasses);
  if (m_excludeValues != nullptr) m_excludeValues = new ExcludeValuesContainer(*m_excludeValues);
  // A missing trim vector becomes an empty one here, unlike the class vector and the exclusions,
  // which stay null.
  m_trimPhaseSpecs =
      m_trimPhaseSpecs != nullptr ? new TrimPhaseSpecsVector(*m_trimPhaseSpecs) : new TrimPhaseSpecsVector;
}

// ---- identity ----------------------------------------------------------

ClassID* WorksetSpec::GetClassID() {
  static ClassID id("WorksetSpec");
  return &id;
}

ClassID* WorksetSpec::IsClass(int level) const {
  // Level 0 is this class, and each further level steps one class up the base chain.
  return level <= 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

void WorksetSpec::NewUniqueID() {
  DetachWhenShared();
  m_wsid = GetUniqueID();
}

void WorksetSpec::SetID(unsigned long id) {
  DetachWhenShared();
  m_wsid = id;
}

void WorksetSpec::SetModelNumber(int modelNumber) {
  DetachWhenShared();
  // The number is kept here and in both blocks, and the three have to agree. The blocks are told
  // even when the number is unchanged, which the queued callback depends on.
  m_modelNumber = modelNumber;
  m_xBlock->SetModelNumber(modelNumber);
  m_yBlock->SetModelNumber(modelNumber);
}

void WorksetSpec::SetIsMotherWorkset(bool mother) {
  DetachWhenShared();
  m_isMotherWorkset = mother;
}

void WorksetSpec::SetWSOptions(const NCWSOptions* options) {
  if (options != nullptr) m_options = *options;
}

// The X block is the source of the dataset for the whole workset, so m_xBlock must exist before
// anything asks for the dataset or project.
const NCDataSet* WorksetSpec::GetDataSet() const { return m_xBlock->GetDataSet(); }

const NCProjectBase* WorksetSpec::GetProject() const {
  const NCDataSet* dataSet = GetDataSet();
  return dataSet != nullptr ? dataSet->GetProject() : nullptr;
}

int WorksetSpec::GetNumberOfAliases() const {
  const NCDataSet* dataSet = GetDataSet();
  return dataSet != nullptr ? dataSet->GetObservationNumIDs() : 0;
}

// ---- blocks ------------------------------------------------------------

int WorksetSpec::SizeTerms() const { return m_xBlock->SizeTerms() + m_yBlock->SizeTerms(); }

namespace {
// A negative class number, the default argument of SizeX and SizeY, counts every term whatever its
// class.
int CountBlockTermsOfClass(const BlockSpec& block, int classNumber) {
  if (classNumber < 0) return block.SizeTerms();
  int count = 0;
  for (int i = 1; i <= block.SizeTerms(); ++i)
    if (block.GetModelTerm(i)->BelongsToClass(classNumber)) ++count;
  return count;
}
}  // namespace

int WorksetSpec::SizeX(int classNumber) const { return CountBlockTermsOfClass(*m_xBlock, classNumber); }
int WorksetSpec::SizeY(int classNumber) const { return CountBlockTermsOfClass(*m_yBlock, classNumber); }

// Does no range check: an index below 1 reads as X and one past the last term as Y.
BlockE::Block WorksetSpec::GetBlock(int n) const {
  return n <= m_xBlock->SizeTerms() ? BlockE::XBlock : BlockE::YBlock;
}

// With three X terms, index 3 is the last X term and index 5 becomes position 2 in the Y block. An
// index below 1 gives null.
const ModelTerm* WorksetSpec::GetModelTerm(int n) const {
  if (n < 1) return nullptr;
  const int nX = m_xBlock->SizeTerms();
  return n <= nX ? m_xBlock->GetModelTerm(n) : m_yBlock->GetModelTerm(n - nX);
}

// Here n is a position within the block, counted from 1, and is turned into a workset index.
const ModelTerm* WorksetSpec::GetModelTerm(BlockE::Block block, int n) const {
  return GetModelTerm(block == BlockE::YBlock ? n + m_xBlock->SizeTerms() : n);
}

const ScaleStruct* WorksetSpec::GetScale(int n) const {
  if (n < 1) return nullptr;
  const int nX = m_xBlock->SizeTerms();
  return n <= nX ? m_xBlock->GetScale(n) : m_yBlock->GetScale(n - nX);
}

const TransformStruct* WorksetSpec::GetTransform(int n) const {
  if (n < 1) return nullptr;
  const int nX = m_xBlock->SizeTerms();
  return n <= nX ? m_xBlock->GetTransform(n) : m_yBlock->GetTransform(n - nX);
}

// The X block is searched first, so a term found there wins. When neither block has it, the Y
// block's result comes back without the offset, so callers must test for a value above 0 rather
// than for -1.
int WorksetSpec::GetIndex(const ColumnTerm* term) const {
  if (term == nullptr) return -1;
  const int x = m_xBlock->GetIndex(term);
  if (x > 0) return x;
  const int y = m_yBlock->GetIndex(term);
  return y > 0 ? y + m_xBlock->SizeTerms() : y;
}

int WorksetSpec::GetIndex(const ModelTerm* term) const {
  if (term == nullptr) return -1;
  const int x = m_xBlock->GetIndex(term);
  if (x > 0) return x;
  const int y = m_yBlock->GetIndex(term);
  return y > 0 ? y + m_xBlock->SizeTerms() : y;
}

// ---- editing -----------------------------------------------------------

void WorksetSpec::MakeDefaultWorkset(bool useVariableRoles) {
  NCWSOptions::ScaleTypes xScale = NCWSOptions::UV, yScale = NCWSOptions::UV;
  m_options.GetDefaultScaleTypes(xScale, yScale);
  // The deletes further down act on the common pointers, so the detach has to come before them.
  DetachWhenShared();
  m_yBlock->Clear();
  m_xBlock->MakeDefaultBlock(xScale);
  if (m_trimPhaseSpecs != nullptr) m_trimPhaseSpecs->Clear();
  m_excludedBatches = NCStringVector();
  m_excludedPhases = NCIntegralVector<int, -99>();
  const NCDataSet* dataSet = GetDataSet();
  const int rows = dataSet != nullptr ? dataSet->SizeObservations() : 0;
  // Every row in order, made at its size: a tall table's rows added one
  // at a time cost more than the rest of the default workset.
  m_observations = NCIntegralVector<int, -99>(rows, 0);
  // The selection becomes the row numbers 1 to rows, so position i and dataset row i coincide; the
  // class step at the end builds on that.
  m_observations.GenerateIndex(1, 1);
  m_xBlock->SetObservations(nullptr);
  m_yBlock->SetObservations(nullptr);
  delete m_observationClasses;
  m_observationClasses = nullptr;
  m_usedObservationClasses.clear();
  delete m_excludeValues;
  m_excludeValues = new ExcludeValuesContainer;

  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  if (useVariableRoles && variables != nullptr) {
    const ScaleStruct yScaling(NCWSOptions::GetBaseScaleType(yScale), NCWSOptions::GetCenterType(yScale), 1.0f, 0, 0,
                               -99.0f);
    const bool batchProject = project->IsBatchProject();
    // Goes backwards because a term that is removed or moved to Y shifts the X terms after it,
    // while those still to be visited keep their positions.
    for (int i = m_xBlock->SizeTerms(); i >= 1; --i) {
      const ModelTerm& term = *m_xBlock->GetModelTerm(i);
      // The ID is copied out because AddTerm may remove the very term the reference names; after
      // that call only the ID and the variable are used.
      const unsigned long id = term.GetMotherVariable(1);
      const VariableInfo* v = (*variables)[id];
      if (v == nullptr) continue;
      if (!v->IsIncluded()) {
        m_xBlock->RemoveTerm(i);
        continue;
      }
      if (!v->GetClasses().empty() || v->IsY()) {
        // AddTerm takes ownership of its argument, so it gets a copy and not the term the X block
        // holds.
        auto* copy = new ModelTerm(term);
        copy->SetClass(0);
        copy->SetClasses(&v->GetClasses());
        const int at = AddTerm(copy, v->IsY() ? BlockE::YBlock : BlockE::XBlock);
        // A moved term brings the X default scaling along, so it needs replacing only when the Y
        // default differs. AddTerm returns a workset index: with four X terms left after the move,
        // 5 becomes Y position 1.
        if (v->IsY() && yScale != xScale && at > 0) m_yBlock->SetScale(at - m_xBlock->SizeTerms(), &yScaling);
      }
      if (v->IsY() && batchProject) {
        const int treatment = BatchYVarTreatment::GetDefaultTreatment(id, dataSet);
        // A default treatment of 16 is recorded as null, that is, without a treatment object for
        // the variable.
        if (treatment == 16) {
          m_yBlock->SetBatchYVarTreatment(id, nullptr);
        } else {
          const BatchYVarTreatment value(treatment);
          m_yBlock->SetBatchYVarTreatment(id, &value);
        }
      }
    }
  }

  const NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
  const NCIntegralVector<unsigned long, 0>* ids = dataSet != nullptr ? dataSet->GetObsIDs() : nullptr;
  if (observations != nullptr && ids != nullptr) {
    // One entry per selected row, which here means per dataset row, as SetClasses expects. The raw
    // pointer counts from 0, the vector's index operator from 1.
    NCIntegralVector<int, -99> classes(m_observations.Size(), 0);
    int* classOf = classes.begin();
    bool any = false;
    for (int i = 1; i <= m_observations.Size(); ++i) {
      const int row = m_observations[i];
      const ObservationInfo* info = row >= 1 && row <= ids->Size() ? (*observations)[(*ids)[row]] : nullptr;
      const int c = info != nullptr ? info->GetDefaultClass() : 0;
      any = any || c != 0;
      classOf[i - 1] = c;
    }
    // When no observation has a default class, the class vector stays null instead of being stored
    // full of zeros.
    if (any) SetClasses(&classes);
  }
}

// Adds a term to a block, or moves it there when the workset already has it, and returns its
// workset index. It owns the term from the first line, so a refused term is deleted and the caller
// must not use it after the call. A refusal gives -1, as does a null term.
int WorksetSpec::AddTerm(ModelTerm* term, BlockE::Block block) {
  std::unique_ptr<ModelTerm> owned(term);
  if (term == nullptr) return -1;
  // Taken before the detach, but still right after it, because the copied blocks hold the same
  // terms.
  const int existing = GetIndex(term);
  DetachWhenShared();
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  UserComm* comm = UserComm::GetUserComm();
  if (variables != nullptr)
    for (int k = 1; k <= term->GetTermOrder(); ++k) {
      const VariableInfo* v = (*variables)[term->GetMotherVariable(k)];
      if (v != nullptr && v->GetVariableType() == VariableInfo::ClassIndicator) {
        if (comm != nullptr) comm->InformUser("DA variables can not be added to the model.", "Workset", 0);
        return -1;
      }
    }
  try {
    CString message;
    if (block == BlockE::YBlock && term->GetTermOrder() >= 2)
      message.Format("The variable '%s' cannot be a Y-variable because it is expanded.",
                     term->GetUserID(variables, 1).c_str());
    else if (block == BlockE::YBlock && term->HasLags())
      message.Format("The variable '%s' cannot be a Y-variable because it is lagged.",
                     term->GetUserID(variables, 1).c_str());
    // Thrown and caught within the method, so that the refusals about Y terms and missing factors
    // share one report and one return.
    if (!message.IsEmpty()) throw NCError(message);
    // An expanded term needs each of its factors in the X block with the same lag. A product of A
    // and B lagged by 2 is accepted only when plain A and B lagged by 2 are both X terms.
    if (term->GetTermOrder() >= 2)
      for (int k = 1; k <= term->GetTermOrder(); ++k) {
        NCIntegralVector<unsigned long, 0> mothers;
        mothers.push_back(term->GetMotherVariable(k));
        NCIntegralVector<int, -99> lags;
        lags.push_back(term->GetLag(k));
        const ModelTerm factor(&mothers, term->GetLag(k) != 0 ? &lags : nullptr, variables);
        if (m_xBlock->GetIndex(&factor) < 1) {
          message.Format(
              "The variable '%s' cannot be added to the workset because at least one of its mother variables (%s) "
              "is not an X-variable.",
              term->GetUserID(variables, 1).c_str(), factor.GetUserID(variables, 1).c_str());
          throw NCError(message);
        }
      }
  } catch (const NCError& error) {
    if (comm != nullptr) comm->FatalError(error.Why(), "Workset");
    return -1;
  }
  // A term moved between the blocks keeps its scaling and transformation.
  std::unique_ptr<ScaleStruct> keptScale;
  std::unique_ptr<TransformStruct> keptTransform;
  // The scaling and transformation are copied before the removal, since RemoveTerm discards the
  // originals with the term.
  if (existing > 0) {
    if (const ScaleStruct* scale = GetScale(existing)) keptScale = std::make_unique<ScaleStruct>(*scale);
    if (const TransformStruct* t = GetTransform(existing)) keptTransform = std::make_unique<TransformStruct>(*t);
    // Removal fails for a block-scaled term, and the move is then given up with the term still in
    // its old block. A term already in the requested block is not removed first.
    if (GetBlock(existing) != block && !RemoveTerm(existing)) return -1;
  }
  // A lagged single variable takes the transformation of its mother term, looked up in either
  // block, because SetTransform refuses to put one on a lagged term directly. Without a scaling of
  // its own it gets the base type Lag, centered.
  if (term->GetTermOrder() == 1 && term->HasLags()) {
    if (!keptTransform) {
      const ModelTerm mother(*term, true);
      const int at = GetIndex(&mother);
      if (const TransformStruct* t = at > 0 ? GetTransform(at) : nullptr)
        keptTransform = std::make_unique<TransformStruct>(*t);
    }
    if (!keptScale) keptScale = std::make_unique<ScaleStruct>(ScaleE::Lag, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  }
  BlockSpec* target = block == BlockE::YBlock ? m_yBlock : m_xBlock;
  // The block takes the term over here and may place it anywhere, so scaling and transformation
  // are set afterwards at the position it reports.
  const int position = target->AddTerm(owned.release());
  if (keptScale) target->SetScale(position, keptScale.get());
  if (keptTransform) target->SetTransform(position, keptTransform.get());
  // The X size is read again because moving a term out of X has made that block shorter.
  return block == BlockE::YBlock ? position + m_xBlock->SizeTerms() : position;
}

// An index without a term counts as success, so false means a refusal. The expanded terms that
// contain the term go first and the term itself last.
bool WorksetSpec::RemoveTerm(int n) {
  if (n < 1) return true;
  DetachWhenShared();
  const int nX = m_xBlock->SizeTerms();
  const ModelTerm* term = GetModelTerm(n);
  if (term == nullptr) return true;
  const char letter = n > nX ? 'Y' : 'X';
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const std::string name = term->GetUserID(variables, 1);
  UserComm* comm = UserComm::GetUserComm();
  const ScaleStruct* scale = GetScale(n);
  // A block-scaled term is refused before anything has been removed.
  if (scale != nullptr && scale->GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling) {
    CString text;
    text.Format("The term %s cannot be excluded from the %c block because it is block scaled.", name.c_str(), letter);
    if (comm != nullptr) comm->FatalError(text, "Exclude Variable");
    return false;
  }
  // A copy, because removing the expanded terms changes the blocks, and the term is searched for
  // by value afterwards.
  const ModelTerm kept(*term);
  // Only terms of one or two variables are checked for expansions. RemoveExpanded calls back into
  // this method for the terms it finds, so the depth of the recursion is bounded by the term
  // order.
  if (kept.GetTermOrder() < 3) {
    const int removed = RemoveExpanded(n);
    if (removed > 0 && comm != nullptr) {
      CString text;
      text.Format("%i expanded term(s) containing variable '%s' have also been excluded from the %c block.", removed,
                  name.c_str(), letter);
      comm->InformUser(text, "Exclude Variable", 0);
    }
  }
  // The expanded terms sort after their factors, but the term is looked up
  // again rather than trusting its old position.
  PrivateRemoveTerm(GetIndex(&kept));
  return true;
}

// The first loop only looks: it collects positions until it meets a term that needs RemoveTerm's
// refusal or its removal of expansions. Nothing is changed before that choice is made, and terms
// the workset does not have are skipped.
void WorksetSpec::RemoveTerms(const std::vector<const ModelTerm*>& terms) {
  std::vector<int> positions;
  bool atOnce = true;
  for (const ModelTerm* term : terms) {
    const int n = GetIndex(term);
    if (n < 1) continue;
    const ScaleStruct* scale = GetScale(n);
    const ModelTerm* held = GetModelTerm(n);
    if ((scale != nullptr && scale->GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling) ||
        (held->GetTermOrder() < 3 && !FindExpandedTerms(held)->empty())) {
      atOnce = false;
      break;
    }
    positions.push_back(n);
  }
  if (!atOnce) {
    // One by one, each looked up again: removing one moves the others.
    std::vector<ModelTerm> copies;
    // The pointers may lead to terms held by the blocks, so all are copied before the first
    // removal can destroy one.
    for (const ModelTerm* term : terms) copies.push_back(*term);
    for (const ModelTerm& term : copies) RemoveTerm(GetIndex(&term));
    return;
  }
  DetachWhenShared();
  const int nX = m_xBlock->SizeTerms();
  std::vector<int> x, y;
  // Splits the workset indexes into positions per block: with four X terms, indexes 2 and 6 become
  // X position 2 and Y position 2.
  for (int n : positions) (n <= nX ? x : y).push_back(n <= nX ? n : n - nX);
  m_xBlock->RemoveTerms(std::move(x));
  m_yBlock->RemoveTerms(std::move(y));
}

int WorksetSpec::RemoveExpanded(int n) {
  if (n < 1) return 0;
  DetachWhenShared();
  const ModelTerm* term = GetModelTerm(n);
  if (term == nullptr) return 0;
  const std::unique_ptr<std::vector<int>> expanded = FindExpandedTerms(term);
  // Goes from the highest index down, so that a removal does not shift the positions still to
  // come. This needs the ascending order that FindExpandedTerms gives.
  for (auto it = expanded->rbegin(); it != expanded->rend(); ++it) RemoveTerm(*it);
  return static_cast<int>(expanded->size());
}

// Joins the findings of both blocks as workset indexes. The result is an empty list, not null,
// when there is no term or no match.
std::unique_ptr<std::vector<int>> WorksetSpec::FindExpandedTerms(const ModelTerm* term) const {
  auto result = std::make_unique<std::vector<int>>();
  if (term == nullptr) return result;
  const int nX = m_xBlock->SizeTerms();
  const std::unique_ptr<std::vector<int>> x = m_xBlock->FindExpandedTerms(term);
  const std::unique_ptr<std::vector<int>> y = m_yBlock->FindExpandedTerms(term);
  for (int i : *x) result->push_back(i);
  for (int i : *y) result->push_back(i + nX);
  std::sort(result->begin(), result->end());
  return result;
}

// The bare removal, without the block scaling check or the expansions. The caller must have
// detached the workset already.
void WorksetSpec::PrivateRemoveTerm(int n) {
  if (n < 1) return;
  const int nX = m_xBlock->SizeTerms();
  if (n <= nX)
    m_xBlock->RemoveTerm(n);
  else
    m_yBlock->RemoveTerm(n - nX);
}

// Checks the whole request before changing anything, so a refused scaling leaves the workset as it
// was. An index outside the terms gives false without a message.
bool WorksetSpec::SetScale(int n, const ScaleStruct* scale) {
  if (n < 1 || n > SizeTerms()) return false;
  const ScaleStruct neutral(ScaleE::NoScaling, CenterTypeE::NotCentered, 1.0f, 0, 0, -99.0f);
  // A null scaling is checked as unscaled and not centered, but the block is handed the null
  // itself.
  const ScaleStruct& s = scale != nullptr ? *scale : neutral;
  const ModelTerm* term = GetModelTerm(n);
  const int nX = m_xBlock->SizeTerms();
  const bool isY = n > nX;
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const std::string name = term->GetUserID(variables, 1);
  CString refusal;
  if (s.GetBaseScale() == ScaleE::Frozen && s.GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling) {
    refusal.Format("The variable '%s' cannot be both block scaled and have the base scaling type 'Frozen'.",
                   name.c_str());
  } else if (s.GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling) {
    const int b = s.GetBlockNumber();
    const bool xUses = m_xBlock->IsBlockScalingBlockUsed(b), yUses = m_yBlock->IsBlockScalingBlockUsed(b);
    // A block scaling block serves either X or Y variables. If a Y variable already uses number 2,
    // an X variable asking for number 2 is refused.
    if ((xUses && isY) || (yUses && !isY))
      refusal.Format(
          "The variable '%s' cannot belong to block scaling block %i because that block scaling block is used in the "
          "%c variable block and the variable is %s variable.",
          name.c_str(), b, isY ? 'X' : 'Y', isY ? "a Y" : "an X");
  }
  if (refusal.IsEmpty() && term->GetTermOrder() >= 2) {
    // An expanded term must keep the base and center type it has stored. With none stored,
    // centering is refused for base types other than NoScaling and Frozen.
    const ScaleStruct* stored = GetScale(n);
    const bool refused = stored != nullptr ? stored->GetBaseScale() != s.GetBaseScale() ||
                                                 stored->GetCenterType() != s.GetCenterType()
                                           : s.GetBaseScale() != ScaleE::NoScaling &&
                                                 s.GetBaseScale() != ScaleE::Frozen &&
                                                 s.GetCenterType() == CenterTypeE::Centered;
    if (refused)
      refusal.Format("The base scaling type cannot be set for the variable '%s' because it is expanded.",
                     name.c_str());
  }
  if (!refusal.IsEmpty()) {
    if (UserComm* comm = UserComm::GetUserComm()) comm->InformUser(refusal, "Scale Variable", 0);
    return false;
  }
  DetachWhenShared();
  // A new scaling on a plain variable replaces its phase-specific ones as well. The term was
  // fetched before the detach and may belong to the old block, which another sharer still holds.
  if (term->GetTermOrder() == 1 && !term->HasLags()) RemovePhaseSpecificScaling(term->GetMotherVariable(1));
  if (isY)
    m_yBlock->SetScale(n - nX, scale);
  else
    m_xBlock->SetScale(n, scale);
  return true;
}

// Null or TransformNone clears the transformation and is allowed for any term. A refusal throws
// before a block is changed; an index below 1 is ignored.
void WorksetSpec::SetTransform(int n, const TransformStruct* transform) {
  if (n < 1) return;
  DetachWhenShared();
  if (n > SizeTerms()) throw NCError(CString("Invalid workset index."));
  const int nX = m_xBlock->SizeTerms();
  BlockSpec* block = n <= nX ? m_xBlock : m_yBlock;
  const int i = n <= nX ? n : n - nX;
  const ModelTerm* term = block->GetModelTerm(i);
  if (transform != nullptr && transform->GetTransform() != TransformE::TransformNone) {
    if (term->GetTermOrder() >= 2) throw NCError(CString("Expanded variables cannot be transformed."));
    if (term->GetLag(1) != 0)
      throw NCError(
          CString("Lagged variables cannot be transformed. They are always transformed as their mother term."));
  }
  // A mother's transformation carries over to its lagged copies.
  const NCIntegralVector<int, -99> lagged = block->FindMatchingLaggedTerms(term);
  // Lagged copies are looked up in the same block as the term and set along with it, since they
  // cannot be given a transformation on their own.
  for (int k = 1; k <= lagged.Size(); ++k) block->SetTransform(lagged[k], transform);
  block->SetTransform(i, transform);
}

// Stores a copy of the classes, indexed by dataset row, and rebuilds the set of classes in use.
// That set includes 0 when a row is unclassified. Null removes the classes altogether.
void WorksetSpec::SetClasses(const NCIntegralVector<int, -99>* classes) {
  DetachWhenShared();
  m_usedObservationClasses.clear();
  if (classes == nullptr) {
    delete m_observationClasses;
    m_observationClasses = nullptr;
    return;
  }
  if (m_observationClasses == nullptr)
    m_observationClasses = new NCIntegralVector<int, -99>(*classes);
  else
    *m_observationClasses = *classes;
  for (int i = 1; i <= classes->Size(); ++i) m_usedObservationClasses.insert((*classes)[i]);
}

// Joins the observations' classes with those the terms use. Class 0 can come in only from the
// observations, as the loop over the blocks starts at 1.
std::set<int> WorksetSpec::GetUsedClassNums() const {
  std::set<int> used = m_usedObservationClasses;
  for (const BlockSpec* block : {m_xBlock, m_yBlock})
    for (int c = 1; c <= block->GetMaxClassNum(); ++c)
      if (block->GetClassUseCount(c) > 0) used.insert(c);
  return used;
}

std::vector<int> WorksetSpec::SetAutoTransform(bool transformAllWhenAny, const std::vector<int>* terms) {
  DetachWhenShared();
  const int nX = m_xBlock->SizeTerms();
  // The selection is set on each block for the choice of transformations and reset to null once
  // both are done.
  m_xBlock->SetObservations(&m_observations);
  const std::pair<int, int> x = m_xBlock->SetAutoTransform(transformAllWhenAny, terms);
  std::vector<int> yTerms;
  if (terms != nullptr)
    for (int n : *terms)
      if (n > nX) yTerms.push_back(n - nX);
  m_yBlock->SetObservations(&m_observations);
  // Null stands for all plain variables, so a given list without Y terms must arrive as an empty
  // list, not as null. With ten X terms, index 12 is passed on as Y position 2.
  const std::pair<int, int> y = m_yBlock->SetAutoTransform(transformAllWhenAny, terms != nullptr ? &yTerms : nullptr);
  m_xBlock->SetObservations(nullptr);
  m_yBlock->SetObservations(nullptr);
  return {x.first, x.second, y.first, y.second};
}

// ---- observations ------------------------------------------------------

void WorksetSpec::SetObservations(const NCIntegralVector<int, -99>* observations) {
  DetachWhenShared();
  if (observations == nullptr) {
    m_observations = NCIntegralVector<int, -99>();
    return;
  }
  // The rows are read out before the selection is reset, so the argument may be the workset's own
  // observation list.
  std::vector<int> sorted;
  for (int i = 1; i <= observations->Size(); ++i) sorted.push_back((*observations)[i]);
  // The ascending order is needed by the binary search below, which looks up each dataset row in
  // the selection.
  std::sort(sorted.begin(), sorted.end());
  m_observations = NCIntegralVector<int, -99>();
  for (int row : sorted) m_observations.push_back(row);
  // Rows that leave the selection lose their class. With classes 1, 2, 2 and the selection 1, 3
  // they become 1, 0, 2, and the used classes are 0, 1 and 2. A null selection returns earlier and
  // leaves the classes alone.
  if (m_observationClasses != nullptr) {
    for (int i = 1; i <= m_observationClasses->Size(); ++i)
      if (!std::binary_search(m_observations.begin(), m_observations.end(), i)) (*m_observationClasses)(i) = 0;
    m_usedObservationClasses.clear();
    for (int i = 1; i <= m_observationClasses->Size(); ++i)
      m_usedObservationClasses.insert((*m_observationClasses)[i]);
  }
}

// Class numbers start at 1 while the names are stored from 0, so class 2 takes the second name.
// Class 0 reads as a dash, and a number without a name is written out in digits.
CString WorksetSpec::GetClassPhaseName(int classNumber) const {
  if (classNumber >= 1 && classNumber <= static_cast<int>(m_classNames.size()))
    return m_classNames[static_cast<std::size_t>(classNumber - 1)];
  if (classNumber == 0) return CString("-");
  CString text;
  text.Format("%d", classNumber);
  return text;
}

// Picks the selected rows for a class, with 0 for all. For rows 1 to 4 with classes 1, 0, 2, 0:
// class 1 gives row 1; class 3, used by no row, falls back to the unclassified rows 2 and 4, or
// reports an error and gives nothing when dropUnclassified is set; class 0 gives all four, or rows
// 1 and 3 with dropUnclassified.
NCIntegralVector<int, -99> WorksetSpec::GetObsToUse(int classNumber, bool dropUnclassified) const {
  NCIntegralVector<int, -99> result;
  UserComm* comm = UserComm::GetUserComm();
  if (m_observations.Size() == 0) {
    if (comm != nullptr) comm->FatalError(LanguageString::Get(10119), LanguageString::Get(10338));
    return result;
  }
  // A row counts as unclassified when there is no class vector or the row lies outside it.
  auto classOf = [this](int row) {
    return m_observationClasses != nullptr && row >= 1 && row <= m_observationClasses->Size()
               ? (*m_observationClasses)[row]
               : 0;
  };
  if (classNumber == 0) {
    result = m_observations;
  } else {
    if (m_observationClasses != nullptr)
      for (int i = 1; i <= m_observations.Size(); ++i)
        if (classOf(m_observations[i]) == classNumber) result.push_back(m_observations[i]);
    if (result.Size() == 0 && !dropUnclassified)
      for (int i = 1; i <= m_observations.Size(); ++i)
        if (classOf(m_observations[i]) == 0) result.push_back(m_observations[i]);
    if (result.Size() == 0) {
      if (comm != nullptr) {
        CString text;
        text.Format(LanguageString::Get(10122), GetClassPhaseName(classNumber).GetString());
        comm->FatalError(text, LanguageString::Get(10338));
      }
      return NCIntegralVector<int, -99>();
    }
  }
  // This changes the result only for class 0, as rows picked for another class are classified
  // already. Without a class vector nothing is dropped.
  if (dropUnclassified && m_observationClasses != nullptr) {
    NCIntegralVector<int, -99> kept;
    for (int i = 1; i <= result.Size(); ++i)
      if (classOf(result[i]) != 0) kept.push_back(result[i]);
    result = kept;
  }
  return result;
}

// ---- messages ----------------------------------------------------------

void WorksetSpec::InitBroadCastMap() {
  IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::Added);
  IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::Removed);
}

// Handles the dataset's Added and Removed messages here and passes everything else to the base
// class. One of these messages without a wrapper is consumed with no effect.
void WorksetSpec::CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) {
  if (senderClass == NCDataSet::GetClassID() && (message == NCDataSet::Added || message == NCDataSet::Removed)) {
    if (wrapper != nullptr)
      OnBCDataSetVarObsChanged(dynamic_cast<const NCDataSet*>(wrapper->sender), wrapper->value, wrapper->sync);
    return;
  }
  ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
}

void WorksetSpec::OnBCDataSetVarObsChanged(const NCDataSet* sender, long, SyncClass* sync) {
  // Other datasets send the same messages, so the sender is compared with this workset's own
  // dataset. A sender that is not a dataset arrives as null from the cast and is ignored too.
  if (sender == nullptr || sender != GetDataSet() || sync == nullptr) return;
  // Queued rather than done at once, because the announced change is still under way. The callback
  // carries the model number held at this moment.
  sync->QuePostOperation(new WSSpecSetModelNumCallBack(this, m_modelNumber), 1);
}

bool WorksetSpec::HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper,
                                bool reinit) {
  // A reinit call renews the registrations and does not look at the message, hence false.
  // Otherwise true tells the caller that the message was one of the two handled here.
  if (reinit) {
    InitBroadCastMap();
    return false;
  }
  if (senderClass != NCDataSet::GetClassID() || (message != NCDataSet::Added && message != NCDataSet::Removed))
    return false;
  if (wrapper != nullptr)
    OnBCDataSetVarObsChanged(dynamic_cast<const NCDataSet*>(wrapper->sender), wrapper->value, wrapper->sync);
  return true;
}
