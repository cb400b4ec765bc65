// The datasets of a project: finding, loading, counting and numbering them,
// creating one from imported components, saving, deleting, and collecting
// descriptions that no dataset refers to any more.
#include <algorithm>
#include <climits>
#include <cstring>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "project/centring/ImportLocalCentering.h"
#include "project/classes/ProjectClassSetup.h"
#include "project/core/NCProject.h"
#include "project/core/ProjectObjects.h"
#include "project/identifiers/ProjectIdentifierMerge.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/streams/ProjectStreamNames.h"
#include "utilities/Exception.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Dataset numbers come from stream names; names beyond this are not
// believed to be datasets of this program.
constexpr int kHighestDataSetNumber = 1 << 20;

// The prefix comes from the shared stream name table, so counting, numbering and creating datasets
// all go by the same text.
const char* DataSetPrefix() { return ProjectStreamNames::StreamNames[NCProjectBase::DataSetStream]; }

// A failure inside CreateDataset after the user was told.
struct DataSetCreationFailed {};

}  // namespace

// ---------------------------------------------------------------- lookup

NCDataSet* NCProject::FindLiveDataSet(int number) const {
  // Looks only among the datasets already in memory and reads nothing from the project file. The
  // pointer comes back without an added use, so a caller that hands it on must count one itself,
  // as GetDataSet does.
  return projectobjects::FindFirst<NCDataSet>(this,
                                             [&](const NCDataSet& dataSet) { return dataSet.GetNumber() == number; });
}

// While the project is locked, a dataset that is handed out gets one extra use and so stays live
// after its callers let go. The set makes this one use per dataset however often it is asked for,
// and DeleteDataSet gives that use back when it erases the entry.
void NCProject::KeepLocked(NCDataSet* dataSet) const {
  if (dataSet == nullptr || lockCount == 0) return;
  if (lockedDataSets.insert(dataSet).second) dataSet->IncrementUseCount();
}

// The result carries one use that the caller must give back. A live dataset is preferred, so
// callers asking for the same number share one object and see each other's edits. Null comes back
// without a data source, for a number below 1, when the stream cannot be opened, and when the
// record is unreadable or damaged.
NCDataSet* NCProject::GetDataSet(int number) {
  if (NCDataSet* live = FindLiveDataSet(number)) {
    live->IncrementUseCount();
    KeepLocked(live);
    return live;
  }
  if (dataSource == nullptr || number < 1) return nullptr;
  std::unique_ptr<std::istream> in(dataSource->GetIStream(GetStreamName(DataSetStream, number).GetString()));
  if (!in) return nullptr;
  NCDataSet* dataSet = new NCDataSet(this, number);
  dataSet->IAmCreated();
  *in >> *dataSet;
  bool readable = in->good();
  if (readable) {
    // Every row must be an observation of the project: a stored ID the list
    // lacks is a damaged file, which would otherwise read on with made-up
    // "Unknown obs." names. The rows' IDs ascend as the dataset was made:
    // each is looked for from where the one before was found.
    const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObservationIDs();
    // The result is a row counted from 1, with 0 meaning that every row is known. If only the
    // third ID is missing, i is 3 and the message names row 3. A dataset without observations
    // skips the test.
    const int i = ids != nullptr && ids->Size() > 0 ? observations->FirstNotHeld(*ids) : 0;
    if (i > 0) {
      readable = false;
      // The set remembers which numbers were reported, so the user sees the message once per
      // dataset, while later calls for the same number still return null.
      if (damagedDataSetsReported.insert(number).second) {
        CString text;
        text.Format("The dataset '%s' (stream \"%s\") is damaged: its observation list refers to observation %lu "
                    "(row %i), which the project's observation list (stream \"%s\") does not hold. The dataset "
                    "was not read.",
                    dataSet->GetName().GetString(), GetStreamName(DataSetStream, number).GetString(), (*ids)[i], i,
                    GetStreamName(ObservationsStream, 0).GetString());
        UserComm::GetUserComm()->FatalError(text.GetString(), "Reading dataset");
      }
    }
  }
  if (!readable) {
    // Detached first: a dataset that could not be read is never written
    // back over its stream.
    dataSet->ProjectDestroyed();
    // Gives back the use the new object was born with; nobody else holds one yet, because
    // KeepLocked and the primary hold come further down.
    dataSet->DecrementUseCount();
    return nullptr;
  }
  // With caching on, dataset 1 stays loaded between calls. The hold needs a use of its own, since
  // the one from construction goes to the caller.
  if (number == 1 && GetCacheState()) {
    dataSet->IncrementUseCount();
    primaryDataSetHold = DataSetHold(dataSet);
  }
  KeepLocked(dataSet);
  return dataSet;
}

const NCDataSet* NCProject::GetDataSet(int number) const { return const_cast<NCProject*>(this)->GetDataSet(number); }

// An edited dataset 1 stays in the hold, because its changes exist only in memory. Whatever
// dataset 1 is still live after that, through the hold or another user, is asked to release its
// values, while the object itself remains.
void NCProject::ReleaseKeptPrimaryDataSet() const {
  if (primaryDataSetHold.Get() != nullptr && !primaryDataSetHold->IsDirty()) primaryDataSetHold.Reset();
  if (NCDataSet* held = FindLiveDataSet(1)) held->ReleaseValues();
}

void NCProject::LetPrimaryValuesGoOncePiped(bool ask) const {
  // Passes the wish on only if dataset 1 is already live; it is not loaded just to be told.
  if (NCDataSet* held = FindLiveDataSet(1)) held->LetValuesGoOncePiped(ask);
}

// -------------------------------------------------------------- numbers

std::vector<int> NCProject::StoredDataSetNumbers() const {
  std::vector<int> numbers;
  if (dataSource == nullptr) return numbers;
  // GetNextStreamName takes no argument, so the data source itself keeps the place in the listing.
  // The loop therefore only collects numbers, and callers open streams after it has ended.
  for (const char* stream = dataSource->GetFirstStreamName(); stream != nullptr;
       stream = dataSource->GetNextStreamName()) {
    const int number = ProjectStreamNames::NumberAfterPrefix(stream, DataSetPrefix());
    if (number > 0) numbers.push_back(number);
  }
  // Callers address datasets by position, so the order must be ascending whatever order the
  // streams are listed in.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<int> NCProject::TemporaryDataSetNumbers() const {
  std::vector<int> numbers;
  for (const DataSetHold& held : temporaryDataSets)
    if (held.Get() != nullptr) numbers.push_back(held->GetNumber());
  return numbers;
}

int NCProject::SearchNumDataSets() const {
  if (dataSource == nullptr) return 0;
  const std::size_t length = std::strlen(DataSetPrefix());
  int count = 0;
  for (const char* stream = dataSource->GetFirstStreamName(); stream != nullptr;
       stream = dataSource->GetNextStreamName())
    if (std::strncmp(stream, DataSetPrefix(), length) == 0) ++count;
  return count;
}

// The value -1 means that the streams have not been counted yet. Once there is a count,
// CreateDataset and DeleteDataSet adjust it by one instead of scanning again; at -1 they leave it
// alone and the next call here scans.
int NCProject::GetNumDataSets() const {
  if (numDataSets == -1) numDataSets = SearchNumDataSets();
  return numDataSets;
}

// Positions start at 1 and run over stored and temporary datasets together in ascending number.
// With 1 and 4 stored and 3 temporary, position 2 gives 3, position 3 gives 4, and position 4
// gives -1.
int NCProject::GetDataSetNumber(int position) const {
  std::vector<int> numbers = StoredDataSetNumbers();
  const std::vector<int> temporaries = TemporaryDataSetNumbers();
  numbers.insert(numbers.end(), temporaries.begin(), temporaries.end());
  std::sort(numbers.begin(), numbers.end());
  if (position < 1 || position > static_cast<int>(numbers.size())) return -1;
  return numbers[position - 1];
}

// Counts positions over the stored datasets only: with 1 and 4 stored and 3 temporary, position 2
// gives 4 here.
int NCProject::GetDataSetNumberNoTemps(int position) const {
  const std::vector<int> numbers = StoredDataSetNumbers();
  if (position < 1 || position > static_cast<int>(numbers.size())) return -1;
  return numbers[position - 1];
}

CString NCProject::GetDataSetStreamName(const NCDataSet* dataSet) const {
  return dataSet != nullptr ? GetStreamName(DataSetStream, dataSet->GetNumber()) : CString();
}

CString NCProject::GetFirstFreeDataSetStreamName() const {
  if (dataSource == nullptr) return CString();
  // Temporary datasets have no stream that would show their numbers as taken, so these are passed
  // along to keep a number from being given out twice.
  return ProjectStreamNames::GetFirstFreeDataSetStreamName(*dataSource, TemporaryDataSetNumbers());
}

// Rebuilds the table of names, where dataset n sits at index n - 1. Numbers without a dataset
// leave empty entries: with datasets 1 and 4 the table has four entries, and the second and third
// are empty.
void NCProject::InitDatasets() {
  dataSetNames.clear();
  for (int number : StoredDataSetNumbers()) {
    // The table is as long as the highest number in it, so one stray stream name with a huge
    // number would make it grow to that size.
    if (number > kHighestDataSetNumber) continue;
    std::unique_ptr<NCDataSetInfo> info(GetDataSetInfo(number));
    if (!info) continue;
    if (static_cast<int>(dataSetNames.size()) < number) dataSetNames.resize(number);
    dataSetNames[number - 1] = info->name;
  }
}

// ------------------------------------------------------------ summaries

bool NCProject::GetDataSetShape(int number, int& rows, int& columns) const {
  // A live dataset answers first, since it may have been edited after its summary was stored. A
  // missing ID list counts as 0 rows or columns and is not a failure.
  if (const NCDataSet* live = FindLiveDataSet(number)) {
    rows = live->GetObsIDs() ? live->GetObsIDs()->Size() : 0;
    columns = live->GetVarIDs() ? live->GetVarIDs()->Size() : 0;
    return true;
  }
  const std::unique_ptr<NCDataSetInfo> info(GetDataSetInfo(number));
  if (!info) return false;
  rows = info->observations;
  columns = info->variables;
  return true;
}

bool NCProject::GetDataSetIDs(int number, NCIntegralVector<unsigned long, 0>& observationIDs,
                              NCIntegralVector<unsigned long, 0>& variableIDs) const {
  // The outputs are copies, so they stay valid when the live dataset goes away. Unlike
  // GetDataSetShape, a live dataset lacking either ID list makes the call fail, and then neither
  // output is touched.
  if (const NCDataSet* live = FindLiveDataSet(number)) {
    if (live->GetObsIDs() == nullptr || live->GetVarIDs() == nullptr) return false;
    observationIDs = *live->GetObsIDs();
    variableIDs = *live->GetVarIDs();
    return true;
  }
  if (dataSource == nullptr || number < 1) return false;
  std::unique_ptr<std::istream> in(dataSource->GetIStream(GetStreamName(DataSetStream, number).GetString()));
  // Takes the two ID lists from the stored record without creating an NCDataSet, so the call
  // leaves no new live dataset behind.
  return in && NCDataSet::ReadStoredIDs(*in, observationIDs, variableIDs);
}

bool NCProject::GetDataSetColumns(int number, const std::vector<unsigned long>& variables,
                                  NCIntegralVector<unsigned long, 0>& observationIDs,
                                  NCDataMatrix<float>& columns) const {
  const NCDataSet* live = FindLiveDataSet(number);
  // An edited dataset's values are newer than its record.
  if (live != nullptr && live->HasValuesInMemory())
    return ModelProject::GetDataSetColumns(number, variables, observationIDs, columns);
  if (dataSource == nullptr || number < 1) return false;
  std::unique_ptr<std::istream> in(dataSource->GetIStream(GetStreamName(DataSetStream, number).GetString()));
  return in && NCDataSet::ReadStoredColumns(*in, variables, observationIDs, columns);
}

// The caller owns the returned summary. Dataset 1 is answered with a copy of the cached summary,
// so a caller may change what it gets without altering the cache. Null means that there is no such
// dataset or that its summary could not be read.
NCDataSetInfo* NCProject::GetDataSetInfo(int number) const {
  if (number < 1) return nullptr;
  if (number == 1 && primaryDataSetInfo) return new NCDataSetInfo(*primaryDataSetInfo);
  std::unique_ptr<NCDataSetInfo> info;
  std::unique_ptr<std::istream> in(
      dataSource != nullptr ? dataSource->GetIStream(GetStreamName(DataSetInfoStream, number).GetString())
                            : nullptr);
  if (in) {
    info = std::make_unique<NCDataSetInfo>();
    *in >> *info;
    if (!in->good()) return nullptr;
  } else {
    // A temporary dataset has no summary stream, so its summary is made on the spot from the live
    // object.
    for (const DataSetHold& held : temporaryDataSets)
      if (held.Get() != nullptr && held->GetNumber() == number) {
        info = std::make_unique<NCDataSetInfo>(held.Get());
        break;
      }
  }
  if (!info) return nullptr;
  if (number == 1) primaryDataSetInfo = std::make_unique<NCDataSetInfo>(*info);
  return info.release();
}

void NCProject::SaveDataSetInfo(const NCDataSetInfo* info) const {
  // A failed write arrives here as a thrown bool and leaves as an NCError with a readable text.
  // The number can be read in the handler because WriteDataSetInfo returns at once on null and so
  // cannot fail for it.
  try {
    WriteDataSetInfo(info);
  } catch (bool) {
    CString text;
    text.Format("The summary of dataset %i could not be written to the project file.", info->number);
    throw NCError(text);
  }
}

void NCProject::WriteDataSetInfo(const NCDataSetInfo* info) const {
  if (info == nullptr) return;
  TryToWrite(*info, GetStreamName(DataSetInfoStream, info->number).GetString());
  // Keeps the cached summary of dataset 1 equal to what was just written. If the caller passed the
  // cached object itself it stays in place, because replacing it would destroy the object the
  // caller's pointer refers to.
  if (info->number == 1 && info != primaryDataSetInfo.get())
    primaryDataSetInfo = std::make_unique<NCDataSetInfo>(*info);
}

bool NCProject::SaveDataSet(const NCDataSet* dataSet) const {
  if (dataSet == nullptr) return false;
  // A temporary dataset is never written, and that counts as success.
  if (dataSet->IsTemporary()) return true;
  try {
    // The dataset goes first and its summary second, with the summary made from the same object so
    // that the two agree. WriteDataSetInfo is called directly, because its thrown bool becomes the
    // false result here, where SaveDataSetInfo would throw an NCError.
    TryToWrite(*dataSet, GetDataSetStreamName(dataSet).GetString());
    const NCDataSetInfo info(dataSet);
    WriteDataSetInfo(&info);
  } catch (bool) {
    return false;
  }
  primaryDataSetHold.Reset();
  if (IsDirty()) Save();
  return true;
}

// ------------------------------------------------------------- creating

NCDataSet* NCProject::CreateDataset(DatasetComponents* components, bool temporary) {
  if (components == nullptr) return nullptr;
  UserComm* user = UserComm::GetUserComm();
  const CString caption = LanguageString::Get(10054);
  // Merging the components below adds descriptions to both lists. For a temporary dataset the
  // flags are put back afterwards, so that a table which is never stored does not make the project
  // look changed.
  const bool variablesWereDirty = variables->IsDirty();
  const bool observationsWereDirty = observations->IsDirty();

  const int storedDataSets = SearchNumDataSets();
  // A project can have models but no stored dataset. It is then treated like one that already has
  // its first dataset, so the import settings of the new components do not replace those of the
  // project.
  const bool modelsButNoDataSet = storedDataSets == 0 && GetNumModels() > 0;
  const bool secondary = storedDataSets > 0 || modelsButNoDataSet;
  // The new settings are put in place before it is known whether the dataset can be made. Both
  // failure returns below restore this copy.
  const BatchImportSettings settingsBefore = batchImportSettings;
  if (!secondary && components->batchImportSettings != nullptr)
    batchImportSettings = *components->batchImportSettings;

  // Local centring: the components' values change only when the whole
  // subtraction succeeded; a failure creates no dataset.
  std::unique_ptr<AVGLocalCenteringInfo> averages;
  if (components->subtractLocalCentering) {
    try {
      // A later dataset that brings no centring information of its own takes a copy of what
      // dataset 1 uses, so that both are centred in the same way.
      if (secondary && components->localCentering == nullptr) {
        OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> primary(GetDataSet(1));
        if (primary.Get() != nullptr && primary->GetLocalCenteringInfo() != nullptr)
          components->localCentering = new LocalCenteringInfo(*primary->GetLocalCenteringInfo());
      }
      std::unique_ptr<AVGLocalCenteringInfo> stored;
      if (secondary && dataSource != nullptr)
        stored.reset(ImportLocalCentering::Load(*dataSource, 1, creatorProjectVersion));
      // The stored averages are kept by the project's variable IDs, while
      // the components' descriptors get theirs only when they are merged
      // below: for the subtraction they borrow the IDs of the project's
      // variables of the same primary ID.
      std::vector<std::pair<VariableInfo*, unsigned long>> borrowed;
      if (stored && components->variables != nullptr && !components->variableIDsGiven) {
        std::map<std::string, unsigned long> projectIDs;
        // If two project variables share a primary ID, emplace keeps the first one met and ignores
        // the second.
        for (const auto& [id, info] : *variables)
          if (info != nullptr && info->GetUserID(1) != nullptr) projectIDs.emplace(info->GetUserID(1), id);
        for (VariableInfo* variable : *components->variables) {
          if (variable == nullptr || variable->GetUserID(1) == nullptr) continue;
          auto found = projectIDs.find(variable->GetUserID(1));
          if (found == projectIDs.end()) continue;
          // The variable's own ID is noted before it is overwritten. Variables without a primary
          // ID, or without a match in the project, are not in the list and keep their IDs
          // throughout.
          borrowed.emplace_back(variable, variable->GetUniqueID());
          variable->SetUniqueID(found->second);
        }
      }
      try {
        averages.reset(ImportLocalCentering::Subtract(*components, stored.get(), secondary));
      } catch (...) {
        // The IDs go back on failure as well as on success, since the descriptors belong to the
        // components and must not leave here with IDs of the project. The rethrown exception then
        // reaches the handler below, which restores the settings and tells the user.
        for (const auto& [variable, id] : borrowed) variable->SetUniqueID(id);
        throw;
      }
      for (const auto& [variable, id] : borrowed) variable->SetUniqueID(id);
    } catch (const Exception& error) {
      batchImportSettings = settingsBefore;
      user->FatalError(error.Why().GetString(), caption.GetString());
      return nullptr;
    }
  }

  const std::size_t namesBefore = dataSetNames.size();
  // This start value is larger than any index in the table, so if BuildDataSet fails before it has
  // entered a name, the clean-up below finds nothing to take back.
  std::size_t namedIndex = static_cast<std::size_t>(-1);
  NCDataSet* dataSet = nullptr;
  try {
    // BuildDataSet reports failure by throwing, and the handlers turn the exceptions named here
    // into a null dataset, so that one block below does all the restoring. An exception of any
    // other type passes through to the caller.
    dataSet = BuildDataSet(*components, temporary, secondary, modelsButNoDataSet, namedIndex);
    if (temporary) {
      variables->SetIsDirty(variablesWereDirty);
      observations->SetIsDirty(observationsWereDirty);
    }
  } catch (const DataSetCreationFailed&) {
    dataSet = nullptr;
  } catch (int) {
    dataSet = nullptr;
  } catch (bool) {
    dataSet = nullptr;
  }
  if (dataSet == nullptr) {
    if (namedIndex < dataSetNames.size()) {
      dataSetNames[namedIndex] = CString();
      // Cuts off the entries added for the failed dataset, but never below the earlier length or
      // below one entry. If the table had 3 names and the dataset was to be number 6, entry 6 is
      // emptied and the table shrinks from 6 back to 3.
      while (dataSetNames.size() > std::max<std::size_t>(namesBefore, 1) && dataSetNames.back().IsEmpty())
        dataSetNames.pop_back();
    }
    batchImportSettings = settingsBefore;
    return nullptr;
  }
  if (numDataSets != -1) ++numDataSets;
  // Sent only after the dataset has been built, and saved unless it is temporary, so a listener
  // that looks for the new dataset finds it complete.
  Send(DataSetAdded, 0, nullptr, nullptr);
  // The dataset stands without the averages, but later batches would be
  // centred without them: the user must know they were not kept.
  if (averages && dataSet->GetNumber() == 1 && dataSource != nullptr &&
      !ImportLocalCentering::Save(*dataSource, averages.get(), creatorProjectVersion))
    user->FatalError("The local centering info could not be saved.", caption.GetString());
  return dataSet;
}

NCDataSet* NCProject::BuildDataSet(DatasetComponents& components, bool temporary, bool secondary,
                                   bool modelsButNoDataSet, std::size_t& namedIndex) {
  // The steps build on each other: the merges fill the two ID vectors, the class set-up and the
  // constructor read them, and the number is chosen only after the merges have succeeded. A
  // failure leaves by exception, and namedIndex tells the caller which name entry to take back.
  const int numVariables = components.variables != nullptr ? static_cast<int>(components.variables->size()) : 0;
  const int numObservations =
      components.observations != nullptr ? static_cast<int>(components.observations->size()) : 0;
  NCIntegralVector<unsigned long, 0> variableIDs(numVariables, 0);
  NCIntegralVector<unsigned long, 0> observationIDs(numObservations, 0);

  CString dataSetName = components.name;
  // The counter is always added to the name as given, not to the last attempt: if "Import" and
  // "Import1" are taken, the result is "Import2" and not "Import12".
  for (int counter = 1; std::find(dataSetNames.begin(), dataSetNames.end(), dataSetName) != dataSetNames.end();
       ++counter)
    dataSetName.Format("%s%i", components.name.GetString(), counter);

  if (!ProjectIdentifierMerge::AddVariableIDs(*this, components, variableIDs)) throw DataSetCreationFailed();
  ProjectIdentifierMerge::AddObservationIDs(*this, components, observationIDs);

  if (const BatchImportSettings* settings = components.batchImportSettings) {
    // Only the first dataset decides which ID columns of the project hold the batch and the phase;
    // later ones leave that choice alone. A value of 0 or less means that none was given.
    if (!secondary) {
      if (settings->GetBatchID() > 0) observations->SetBatchID(settings->GetBatchID());
      if (settings->GetPhaseID() > 0) observations->SetPhaseID(settings->GetPhaseID());
    }
    // Classes are set up from the phases of the new observations. The variable IDs go along only
    // for the first dataset; later ones pass null.
    if (settings->GetPhaseID() > 0 && components.phases != nullptr)
      ProjectClassSetup::SetupClasses(*this, classNames, batchNames, components.phases, observationIDs,
                                      secondary ? nullptr : &variableIDs);
  }
  if (!ProjectIdentifierMerge::AddBatchConditionIDs(*this, components)) throw DataSetCreationFailed();

  // The first free stream name is turned back into a number, and anything outside 1 to
  // kHighestDataSetNumber ends the creation before the name table grows.
  int number = ProjectStreamNames::NumberAfterPrefix(GetFirstFreeDataSetStreamName().GetString(), DataSetPrefix());
  if (number < 1 || number > kHighestDataSetNumber) throw DataSetCreationFailed();
  // Number 1 is the primary dataset, which the existing models refer to. A dataset added while it
  // is absent must not take its place, so it becomes number 2.
  if (modelsButNoDataSet && number == 1) number = 2;
  if (static_cast<int>(dataSetNames.size()) < number) dataSetNames.resize(number);
  dataSetNames[number - 1] = dataSetName;
  // Set as soon as the name is in the table, so that a failure from here on lets CreateDataset
  // remove exactly this entry.
  namedIndex = static_cast<std::size_t>(number - 1);

  auto* dataSet = new NCDataSet(this, dataSetName.GetString(), number, components.data, &observationIDs,
                                &variableIDs, nullptr, nullptr, nullptr, temporary);
  dataSet->IAmCreated();
  if (components.localCentering != nullptr) dataSet->SetLocalCenteringInfo(components.localCentering);
  // Given before the dataset is first stored: a log set afterwards wrote
  // the whole table a second time.
  if (!components.importLog.IsEmpty()) dataSet->SetImportLog(components.importLog.GetString());
  if (temporary) {
    // Two uses are needed: the one from construction goes to the caller, and this one belongs to
    // the list, which keeps the temporary dataset alive until DeleteDataSet removes it.
    dataSet->IncrementUseCount();
    temporaryDataSets.push_back(DataSetHold(dataSet));
    return dataSet;
  }
  if (!Save()) {
    UserComm::GetUserComm()->FatalError(LanguageString::Get(10057), LanguageString::Get(10054));
    // Whatever the failed save wrote of the new dataset goes again; the
    // dataset itself is dropped without a save.
    if (dataSource != nullptr && !dataSource->IsReadOnly()) {
      for (StreamTypes type : {DataSetStream, DataSetInfoStream}) {
        const CString stream = GetStreamName(type, number);
        if (dataSource->StreamExists(stream.GetString())) dataSource->DeleteSource(stream.GetString());
      }
    }
    dataSet->ProjectDestroyed();
    dataSet->DecrementUseCount();
    throw DataSetCreationFailed();
  }
  return dataSet;
}

// ------------------------------------------------------------- deleting

void NCProject::DeleteDataSet(int number, bool keepObservationInfos) {
  CString caption;
  caption.Format(LanguageString::Get(10262), number);
  SyncClass sync(caption.GetString());
  // Listeners are asked before anything is touched, so a refusal returns with the dataset, its
  // streams and its name unchanged.
  Send(DataSetAboutToBeDeleted, number, nullptr, &sync);
  if (!sync.AttemptToSynchronize()) return;
  // The dataset is loaded even though it is about to go, because its observation IDs are needed at
  // the end. One that cannot be read is therefore not deleted.
  NCDataSet* dataSet = GetDataSet(number);
  if (dataSet == nullptr) return;

  NCIntegralVector<unsigned long, 0> observationIDs;
  // A copy is taken, since the dataset may be destroyed before the IDs are used to remove the
  // descriptions.
  if (dataSet->GetObservationIDs() != nullptr) observationIDs = *dataSet->GetObservationIDs();
  if (dataSource != nullptr) {
    for (StreamTypes type : {DataSetStream, DataSetInfoStream}) {
      const CString stream = GetStreamName(type, number);
      if (dataSource->StreamExists(stream.GetString())) dataSource->DeleteSource(stream.GetString());
    }
  }
  // The entry is emptied and not erased, because the index stands for the number. With datasets 1,
  // 2 and 3, deleting 2 leaves three entries; deleting 3 after that trims the table to one. The
  // first entry is never trimmed.
  if (number >= 1 && number <= static_cast<int>(dataSetNames.size())) dataSetNames[number - 1] = CString();
  while (dataSetNames.size() > 1 && dataSetNames.back().IsEmpty()) dataSetNames.pop_back();
  if (number == 1) primaryDataSetInfo.reset();

  // The use from GetDataSet keeps the object alive while the list, the primary hold and the lock
  // give up theirs. ProjectDestroyed must come before that last use is returned, so that the
  // dataset no longer belongs to the project when it goes.
  temporaryDataSets.remove_if([dataSet](const DataSetHold& held) { return held.Get() == dataSet; });
  dataSet->ProjectDestroyed();
  if (primaryDataSetHold.Get() == dataSet) primaryDataSetHold.Reset();
  if (lockedDataSets.erase(dataSet) != 0) dataSet->DecrementUseCount();
  dataSet->DecrementUseCount();
  if (numDataSets != -1) --numDataSets;

  const bool observationsWereDirty = observations->IsDirty();
  if (!keepObservationInfos) observations->DeleteObsInfos(observationIDs);
  // Removing the descriptions does not by itself count as a change of the list: the flag goes back
  // to what it was before.
  observations->SetIsDirty(observationsWereDirty);
  sync.SyncDone();
}

void NCProject::DeleteAllTemporaryDataSets() {
  // DeleteDataSet removes entries from the list of temporary datasets, so the numbers are copied
  // first and the loop never walks a list that is changing.
  std::set<int> numbers;
  for (int number : TemporaryDataSetNumbers()) numbers.insert(number);
  for (int number : numbers) DeleteDataSet(number, false);
}

// ---------------------------------------------------------- transposing

void NCProject::TransposePrimaryDataSet() {
  DataSetHold primary(GetDataSet(1));
  if (primary.Get() == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  // The models were fitted on the dataset as it stands: they go first. A
  // model the user chose to keep would describe a table that no longer
  // exists, so a refusal ends the change before anything is turned over.
  DeleteAllModels(nullptr);
  if (GetNumModels() > 0)
    throw NCError(CString("The primary dataset cannot be transposed while the project has models."));
  // Position 2 is the lowest number after dataset 1, with temporary datasets included. The count
  // is taken anew each round and must fall: from 3 it goes to 2 and then to 1, which ends the
  // loop.
  for (int count = GetNumDataSets(); count >= 2; count = GetNumDataSets()) {
    DeleteDataSet(GetDataSetNumber(2), false);
    // A refused deletion ends the change before anything was transposed.
    if (GetNumDataSets() >= count)
      throw NCError(CString("The primary dataset cannot be transposed while other datasets remain."));
  }

  // The stored prediction set holds rows over the old variables; only its
  // being there counts: it is made again from the turned dataset.
  const bool rebuildPredictionSet =
      dataSource != nullptr && dataSource->StreamExists(GetStreamName(PredictionSetStream, 0).GetString());

  const int numVariables = primary->SizeVariables(-1);
  const int numObservations = primary->SizeObservations();
  const int variableIDColumns = variables->GetNumVarObsIDs();
  const int observationIDColumns = observations->GetNumVarObsIDs();
  // The values must be taken out here, because clear() empties the dataset before they are put
  // back transposed.
  NCDataMatrix<float> values = primary->GetDataMatrix(-1);
  values.ForceUnlink();
  auto newVariables = std::make_unique<NCVariables>();
  auto newObservations = std::make_unique<NCObservations>();
  // The lengths are crossed on purpose: a table of 3 observations and 5 variables becomes one of 5
  // observations and 3 variables, so there are 3 new variable IDs and 5 new observation IDs.
  NCIntegralVector<unsigned long, 0> newVariableIDs(numObservations, 0);
  NCIntegralVector<unsigned long, 0> newObservationIDs(numVariables, 0);
  // A missing description, an ID column it does not have, or a null text all give an empty string,
  // so every new description gets the same number of ID columns.
  const auto idOf = [](const VarObsInfo* info, int n) {
    const char* text = info != nullptr && n <= info->GetNumIDs() ? info->GetUserID(n) : nullptr;
    return CString(text != nullptr ? text : "");
  };
  for (int i = 1; i <= numVariables; ++i) {
    const VariableInfo* variable = primary->GetVariableInfo(i, -1);
    std::vector<CString> ids{idOf(variable, 1)};
    for (int k = 2; k <= variableIDColumns; ++k) ids.push_back(idOf(variable, k));
    // The new ID is stored at the old variable's position, so row i of the transposed values still
    // belongs to what was column i.
    newObservationIDs(i) = newObservations->Add(new ObservationInfo(ids), nullptr)->GetUniqueID();
  }
  for (int i = 1; i <= numObservations; ++i) {
    const ObservationInfo* observation = primary->GetObservationInfo(i);
    // Each old observation becomes an ordinary quantitative variable: its first ID is the name and
    // the others follow in their columns. The order is kept here too.
    auto* variable = new QuantitativeVariableInfo(idOf(observation, 1), CString(), -1, -1, VariableInfo::Ordinary);
    for (int k = 2; k <= observationIDColumns; ++k) variable->SetUserID(idOf(observation, k), k, nullptr);
    newVariableIDs(i) = newVariables->Add(variable, nullptr)->GetUniqueID();
  }
  primary->clear();

  // The label of the first ID column stays with its own kind, while the labels from column 2 on
  // change sides together with the IDs they describe. They must be read before the old lists are
  // replaced below.
  std::vector<std::string> observationLabels{observations->GetIDLabel(1, false).GetString()};
  for (int k = 2; k <= variableIDColumns; ++k) observationLabels.push_back(variables->GetIDLabel(k, false).GetString());
  std::vector<std::string> variableLabels{variables->GetIDLabel(1, false).GetString()};
  for (int k = 2; k <= observationIDColumns; ++k) variableLabels.push_back(observations->GetIDLabel(k, false).GetString());
  newObservations->Set_ID_Labels(&observationLabels);
  newVariables->Set_ID_Labels(&variableLabels);
  variables = std::move(newVariables);
  observations = std::move(newObservations);
  variables->SetIsDirty(true);
  observations->SetIsDirty(true);

  // The lists in the project are already the new ones, so these IDs can be found there. The
  // dataset gets its new columns and rows first, and only then the transposed values, whose shape
  // has to match them.
  primary->AddVariables(&newVariableIDs, -1, false);
  primary->AddObservations(&newObservationIDs, -1, true);
  values.Transpose();
  primary->SetValues(&values);

  if (predSet != nullptr) {
    NCPredSet* held = predSet;
    // The member is cleared before the use is given back, so nothing can reach the old prediction
    // set through the project while it goes.
    predSet = nullptr;
    held->DecrementUseCount();
  }
  if (rebuildPredictionSet) {
    auto* rebuilt = new NCPredSet(primary.Get(), this);
    rebuilt->IAmCreated();
    const PredSetManipulator editor(this, rebuilt, false);
    SavePredSet(&editor, false);
  }
  Send(PrimaryDataSetTransposed, 0, primary.Get(), nullptr);
  Send(PredictionsInvalid, 0, nullptr, nullptr);
}

// ------------------------------------------------- unused descriptions

void NCProject::GarbageColectVarObsIDs() {
  NCProgress progress(LanguageString::Get(10282), 0.0f, 100.0f);
  // What the stored datasets use, from their summaries.
  const std::vector<int> stored = StoredDataSetNumbers();
  unsigned long expectedObservations = 0, expectedVariables = 0;
  int firstVariables = -1;
  for (int number : stored) {
    std::unique_ptr<NCDataSetInfo> info(GetDataSetInfo(number));
    if (!info) continue;
    expectedObservations += static_cast<unsigned long>(std::max(0, info->observations));
    // The first dataset read sets the base, and a later one adds only the columns it has beyond
    // that. Widths of 100, 130 and 120 give 100 + 30 + 20 = 150 expected variables. Observations
    // are simply added up.
    if (firstVariables < 0) {
      firstVariables = info->variables;
      expectedVariables = static_cast<unsigned long>(std::max(0, firstVariables));
    } else if (info->variables > firstVariables) {
      expectedVariables += static_cast<unsigned long>(info->variables - firstVariables);
    }
  }
  progress.SetValue(5.0f);
  // Collecting means loading every dataset, so it is done only when a list exceeds the estimate by
  // at least 1000 descriptions. With 150 variables expected, the list must hold 1150 or more.
  const auto worthCollecting = [&]() {
    return observations->GetNumberOfVarObs() >= expectedObservations + 1000 ||
           variables->GetNumberOfVarObs() >= expectedVariables + 1000;
  };
  if (!worthCollecting()) return;
  progress.SetValue(10.0f);

  // The constant variable belongs to the list itself.
  std::set<unsigned long> usedVariables{NCConstantUniqueID}, usedObservations;
  const auto collect = [&](const NCDataSet& dataSet) {
    for (unsigned long id : dataSet.GetVariableIDs(-1)) usedVariables.insert(id);
    if (const NCIntegralVector<unsigned long, 0>* ids = dataSet.GetObservationIDs())
      for (unsigned long id : *ids) usedObservations.insert(id);
  };
  {
    OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> primary(GetDataSet(1));
    // Going on without this dataset would leave its IDs out of the sets, and descriptions still in
    // use would be deleted. That is why it throws here, and again below for any other dataset that
    // cannot be loaded.
    if (primary.Get() == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
    // The auxiliary variables of every model are kept with dataset 1.
    for (unsigned long id : primary->GetVariableIDs(0)) usedVariables.insert(id);
    for (int i = 1; i <= GetNumModels(); ++i)
      for (unsigned long id : primary->GetVariableIDs(GetModelNumber(i))) usedVariables.insert(id);
    collect(*primary);
  }
  progress.SetValue(30.0f);
  for (int number : stored) {
    if (number == 1) continue;
    OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(GetDataSet(number));
    if (dataSet.Get() == nullptr) {
      CString text;
      text.Format("Dataset number %i could not be loaded.", number);
      throw NCError(text);
    }
    collect(*dataSet);
  }
  // Temporary datasets refer to the same lists while they live.
  for (const DataSetHold& held : temporaryDataSets)
    if (held.Get() != nullptr) collect(*held);
  progress.SetValue(40.0f);
  // Removes every description whose ID is not in the set, so both sets must be complete by now:
  // stored datasets, the variables kept for the models, and temporary datasets.
  variables->DeleteComplement(usedVariables);
  observations->DeleteComplement(usedObservations);
  progress.SetValue(90.0f);
  Save();
  progress.SetValue(100.0f);
}
