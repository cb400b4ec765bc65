// Batch conditions between connected projects. A batch-level (upper-level)
// project holds one row per batch of its observation-level project; when a
// merge gives its primary dataset new variables, they are carried down as
// batch conditions of the observation-level project, so that models there
// that use them can be run by online software.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/DataSetMergeRecord.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Fills the value of a new condition for which no cell is found in the upper-level data, and pads
// the value vector of a batch that is short of earlier conditions.
constexpr float kBatchConditionMissing = -99.0f;
// Passed only with the message that reports success; the failure and skipped-name messages pass 0.
constexpr unsigned long kBatchConditionsAddedMessage = 7326535ul;
const char* const kAddBatchConditionsCaption = "Add Batch Conditions";

// The propagation queued on a merge, run once the merge has finished. It
// holds a use of the project so that the project outlives the queue.
class PropagateBatchConditionsOperation : public OperationBase {
public:
  // Binds a member function and its one int argument, so that the call can be made later from
  // Execute without the message that caused it.
  PropagateBatchConditionsOperation(NCProject& project, void (NCProject::*call)(int), int count)
      : project(project), call(call), count(count) {
    // Paired with the decrement in the destructor. Copying is deleted because a copy would release
    // a use that it never took.
    project.IncrementUseCount();
  }
  ~PropagateBatchConditionsOperation() override { project.DecrementUseCount(); }
  PropagateBatchConditionsOperation(const PropagateBatchConditionsOperation&) = delete;
  PropagateBatchConditionsOperation& operator=(const PropagateBatchConditionsOperation&) = delete;
  void Execute() override { (project.*call)(count); }

private:
  NCProject& project;
  void (NCProject::*call)(int);
  int count;
};

using BatchConditionDataSetHold = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;
using BatchConditionProjectHold = OvPointer<NCProject, MemberFuncDeleter<NCProject>>;

// The description of a new batch condition made from a variable of the
// upper-level dataset: same kind, same primary ID, its further IDs up to
// the number of identifier columns of the receiving list.
VariableInfo* NewBatchConditionVariable(const VariableInfo& source, int identifierColumns) {
  // User ID 1 is the primary ID. AddBatchConditions compares the same ID with the names of the
  // existing conditions.
  const CString name(source.GetUserID(1));
  VariableInfo* made = nullptr;
  if (source.IsQualitative()) {
    const auto& qualitative = static_cast<const QualitativeVariableInfo&>(source);
    // An empty list stands in when the source has no settings, so the constructor is always given
    // a valid pointer.
    const NCStringVector none;
    made = new QualitativeVariableInfo(name, qualitative.GetSettings() != nullptr ? qualitative.GetSettings() : &none,
                                       CString());
  } else {
    made = new QuantitativeVariableInfo(name, CString(), -1, -1, VariableInfo::Ordinary);
    // The constructor is given Ordinary, so a source that is a Y variable needs its block set
    // afterwards. This is done for quantitative variables only.
    if (source.IsY()) made->SetVariableBlock(VariableInfo::YIncluded);
  }
  // ID 1 was given to the constructor, so the loop starts at 2. Missing IDs are filled with empty
  // strings to keep the column count: with 3 identifier columns and a source that has 2 IDs, k=2
  // copies the second ID and k=3 adds an empty one.
  for (int k = 2; k <= identifierColumns; ++k)
    made->AddID(k <= source.GetNumIDs() ? CString(source.GetUserID(k)) : CString());
  made->SetVariableType(VariableInfo::BatchCondition);
  // The new variable gets an identity of its own instead of sharing the source's. This is the ID
  // that AddBatchConditions appends to the list of condition IDs.
  made->SetUniqueID(::GetUniqueID());
  return made;
}

}  // namespace

// ------------------------------------------------------------ messages

void NCProject::InitBroadCastMap() { IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::Merged); }

// With registerOnly set, the call only subscribes to the merge message and reports false.
// Otherwise true means that the message was a dataset merge and has been passed on to CDMessage;
// any other message is left to the caller.
bool NCProject::HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper,
                              bool registerOnly) {
  if (registerOnly) {
    InitBroadCastMap();
    return false;
  }
  if (message == static_cast<int>(NCDataSet::Merged) && senderClass == NCDataSet::GetClassID()) {
    CDMessage(message, senderClass, wrapper);
    return true;
  }
  return false;
}

// A merge message without a wrapper has no sender to work on, so it goes to the base class like
// every other message.
void NCProject::CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) {
  if (message == static_cast<int>(NCDataSet::Merged) && senderClass == NCDataSet::GetClassID() &&
      wrapper != nullptr) {
    OnBCMergeDataSets(dynamic_cast<NCDataSet*>(wrapper->sender), wrapper->value, wrapper->sync);
    return;
  }
  ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
}

// Lets through only merges that added variables to dataset 1 of this very project, and only when
// the project is upper-level. The work is queued on the sync object, not done here, because the
// merge is still in progress.
void NCProject::OnBCMergeDataSets(NCDataSet* dataSet, long, SyncClass* sync) {
  if (dataSet == nullptr || sync == nullptr) return;
  const DataSetMergeRecord* record = dataSet->GetMergeRecord();
  if (record == nullptr || record->project != static_cast<NCProjectBase*>(this) || record->dataSetNumber != 1 ||
      !record->variablesAdded || !IsUpperLevel())
    return;
  // The variable count is read now and stored in the operation. PropagateBatchConditions later
  // subtracts it from the count it finds then, so the moment of this reading decides which columns
  // count as new.
  sync->QuePostOperation(
      new PropagateBatchConditionsOperation(*this, &NCProject::PropagateBatchConditions, dataSet->SizeVariables()), 1);
}

// ------------------------------------------------------------ propagation

void NCProject::PropagateBatchConditions(int variableCountBefore) {
  const BatchConditionDataSetHold primary(GetDataSet(1));
  if (primary.Get() == nullptr) return;
  // With 12 variables now and 9 when the operation was queued, 3 were added. Zero or a negative
  // difference means there is nothing to carry down.
  const int added = primary->SizeVariables() - variableCountBefore;
  if (added <= 0) return;
  UserComm* user = UserComm::GetUserComm();
  // Runs from the merge's queue, so an Exception raised while loading, changing or saving ends as
  // a message to the user and does not travel on into the queue.
  try {
    const BatchConditionProjectHold lower(
        GetProject(GetConnectedProjectPath().GetString(), GetObservationLevelProjectID(), true, false));
    if (lower.Get() == nullptr) throw NCError(CString("The observation level project could not be loaded."));
    // False means that no variable was added, for example because each name already existed.
    // Neither project is then saved and no success is reported.
    if (lower->AddBatchConditions(primary.Get(), added)) {
      // Both files must hold the change before it is reported as made.
      if (!Save() || !lower->Save()) throw NCError(CString("The projects could not be saved."));
      user->InformUser("The new variables have been added as batch conditions in the observation level project.",
                       kAddBatchConditionsCaption, kBatchConditionsAddedMessage);
    }
  } catch (const Exception& error) {
    CString text(
        "The batch condition variables could not be added to the observation level project.\nThis means that models "
        "using these variables will give incorrect predictions when\nexecuted by online software.\nReported error: ");
    text += error.Why();
    user->InformUser(text.GetString(), kAddBatchConditionsCaption, 0);
  }
}

// Runs on the observation-level project. The last newVariableCount columns of the upper-level
// dataset become conditions, and each batch gets one value per added column. Returns true only if
// at least one was added. Failures are thrown as NCError, which PropagateBatchConditions reports.
bool NCProject::AddBatchConditions(const NCDataSet* upperLevelDataset, int newVariableCount) {
  if (upperLevelDataset == nullptr || newVariableCount <= 0) return false;
  const BatchConditionDataSetHold own(GetDataSet(1));
  if (own.Get() == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  const BatchInfoVector* stored = own->GetBatchInfoVector();
  if (stored == nullptr) throw NCError(CString("The primary dataset has no batch information."));
  // Work is done on a copy of the batch information, which is put back with SetBatchInfoVector
  // once IDs and values are complete.
  BatchInfoVector batches(*stored);
  NCIntegralVector<unsigned long, 0> conditionIDs = batches.GetBCVariableIDs();
  // Taken before any ID is appended, because short value vectors are later padded up to this old
  // count.
  const int conditionsBefore = conditionIDs.Size();

  // The upper-level dataset's observations are the batches.
  std::map<std::string, int> rowOfBatch;
  // Rows are numbered from 1. emplace keeps the first entry, so if two observations share a
  // primary ID the lower row supplies the values.
  for (int i = 1; i <= upperLevelDataset->SizeObservations(); ++i)
    rowOfBatch.emplace(upperLevelDataset->GetObservationID(i, 1), i);

  // Primary IDs of the present conditions, compared exactly and with regard to case. IDs that no
  // longer lead to a variable are passed over.
  std::set<std::string> existing;
  for (int i = 1; i <= conditionIDs.Size(); ++i)
    if (const VariableInfo* condition = (*variables)[conditionIDs[i]]) existing.insert(condition->GetUserID(1));

  const boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
  const int identifierColumns = variables->GetNumVarObsIDs();
  const int last = upperLevelDataset->SizeVariables();
  // New columns are taken to stand last: with 12 variables and 3 new ones, columns 10 to 12 are
  // visited. The max keeps the start at column 1 if the count exceeds the number of variables.
  const int first = std::max(1, last - newVariableCount + 1);
  std::vector<int> addedColumns;
  std::string skipped;
  for (int l = first; l <= last; ++l) {
    const VariableInfo* source = upperLevelDataset->GetVariableInfo(l, -1);
    if (source == nullptr) continue;
    const std::string name = source->GetUserID(1);
    // An existing condition keeps its variable and its values; the name is only collected for the
    // message at the end.
    if (existing.count(name) != 0) {
      if (!skipped.empty()) skipped += ", ";
      skipped += name;
      continue;
    }
    // The ID is read from the variable that Add returns, and the column is recorded in the same
    // step. conditionIDs and addedColumns thus grow in the same order, which ties each value to
    // its variable.
    const VariableInfo* added = variables->Add(NewBatchConditionVariable(*source, identifierColumns), index.get());
    conditionIDs.push_back(added->GetUniqueID());
    addedColumns.push_back(l);
  }

  if (!addedColumns.empty()) {
    batches.SetBCVariableIDs(conditionIDs);
    const NCDataMatrix<float>* values = upperLevelDataset->GetData();
    for (const OvPointer<BatchInfo>& batch : batches) {
      if (batch.Get() == nullptr) continue;
      // The values are matched to the condition IDs by position, so the new ones have to be
      // appended in the order of addedColumns. Example: with 4 earlier conditions and a batch
      // holding 2 values, places 3 and 4 are filled with -99 and the first new value lands in
      // place 5.
      NCDataVector<float> conditions(*batch->GetBatchConditionValues());
      // A batch that lacks values of the earlier conditions keeps the new
      // ones in the places of their variables.
      if (conditions.Size() < conditionsBefore) conditions.Resize(conditionsBefore, kBatchConditionMissing);
      // Batches are matched to upper-level rows by name. A batch without a row, or a cell outside
      // the data matrix, still gets an entry of -99, so that the vectors keep one place per
      // condition.
      const auto row = rowOfBatch.find(batch->GetBatchName().GetString());
      for (int l : addedColumns)
        conditions.push_back(row != rowOfBatch.end() && values != nullptr && row->second <= values->SizeRows() &&
                                     l <= values->SizeColumns()
                                 ? (*values)[row->second][l]
                                 : kBatchConditionMissing);
      if (conditions.Size() > 0) batch->SetBatchConditionValues(&conditions);
    }
    own->SetBatchInfoVector(&batches);
    // Only the dataset is saved here; the caller saves both projects afterwards.
    if (!own->Save()) throw NCError(CString("The primary dataset of the observation level project could not be saved."));
  }

  // Reached after the save, so the user hears of skipped names only if the other variables were
  // stored without an error.
  if (!skipped.empty()) {
    // The names come from the file: they are inserted, never formatted.
    std::string text = "The following variables already exists as batch conditions in the observation level project.\n";
    text += skipped;
    text += "\nThe existing batch conditions where kept.";
    UserComm::GetUserComm()->InformUser(text.c_str(), "Adding Batch Conditions", 0);
  }
  return !addedColumns.empty();
}
