/*
 * Keeps a project's models as numbered streams and as live objects shared by use count. The map
 * modelInfos mirrors the stored information records, and InitModels derives the sorted number list
 * and the display grouping from those records whenever a workset is saved or a model goes.
 * Positive numbers are models, negative ones the mother worksets of class model groups. GetModel
 * looks for the active hold, then a live object, then the streams. SaveWorkSet replaces a model's
 * streams together, with a backup to fall back on, and calls itself for mothers and partial
 * models.
 */
#include "model/project/ProjectModels.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <istream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelPipes.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The damage report of a read model whose observation list names an
// observation the project lacks; empty when every one is the project's. As
// for a dataset, such a stored ID is a damaged stream, which would otherwise
// read on with made-up "Unknown obs." names.
CString ForeignObservationOfModel(const NCObservations* observations, const ProjectionModel& model, int number,
                                  const CString& modelStream, const CString& observationsStream) {
  const NCIntegralVector<unsigned long, 0>* ids = model.GetObsIDs();
  // When either list is absent there is nothing to check. A positive result is the 1-based row of
  // the first ID not held, used below to fetch that ID for the message.
  const int i = observations != nullptr && ids != nullptr ? observations->FirstNotHeld(*ids) : 0;
  if (i > 0) {
    CString text;
    text.Format("The model %i (stream \"%s\") is damaged: its observation list refers to observation %lu (row %i), "
                "which the project's observation list (stream \"%s\") does not hold. The model was not read.",
                number, modelStream.GetString(), (*ids)[i], i, observationsStream.GetString());
    return text;
  }
  return CString();
}

// The range covers 64 plus any value of the low four bits: 65, 66, 68 and 72 are class models,
// while 17, 33, 49 and 82 are not.
bool IsClassModelType(int type) { return type >= 64 && type <= 79; }

// The language string itself is the format, so the text behind id has to take one int and nothing
// else.
CString FormatWithNumber(unsigned int id, int number) {
  CString text;
  text.Format(LanguageString::Get(id), number);
  return text;
}

// The stream kinds that make up one model, in the order a save writes them.
const NCProjectBase::StreamTypes kModelStreamKinds[] = {
    NCProjectBase::WorksetSpecStream, NCProjectBase::ModelInfoStream, NCProjectBase::WorksetDataStream,
    NCProjectBase::PipeStream,        NCProjectBase::CVGroupsStream, NCProjectBase::ModelStream,
    NCProjectBase::ModelXAveragesStream};

}  // namespace

// The bytes of a model's streams, taken before a replacing save removes
// them, so that a failed save can put the model back as it was.
struct ProjectModels::StreamBackup {
  // Stream name and raw bytes, in the order of kModelStreamKinds. A stream that did not exist or
  // could not be opened has no entry.
  std::vector<std::pair<std::string, std::string>> streams;
};

ProjectModels::ProjectModels() = default;

ProjectModels::~ProjectModels() {
  if (activeModelHold != nullptr) activeModelHold->DecrementUseCount();
  // A model a memory lock still holds outlives the project only through
  // its other holders, which must not call back into it.
  for (ProjectionModel* model : lockedModels) {
    // The model is told before its use is given back, because the release may destroy it and leave
    // the pointer dangling.
    model->ProjectDestroyed();
    model->DecrementUseCount();
  }
  // Pipes still queued are released without being written; WritePendingPipes has to have run
  // before this for their changes to be stored.
  for (const PSPipe* pipe : pendingPipes) pipe->DecrementUseCount();
}

// ---------------------------------------------------------------- streams

CString ProjectModels::StreamOf(StreamTypes type, int number) const { return GetStreamName(type, number); }

bool ProjectModels::StreamOfModelExists(StreamTypes type, int number) const {
  OvStreamSource* source = const_cast<ProjectModels*>(this)->GetDataSource();
  return source != nullptr && source->StreamExists(StreamOf(type, number));
}

// Writes one object as the content of its stream and reports the outcome as a bool, leaving the
// reaction to the caller: SaveModelInfo throws, SaveWorkSet rolls back. The state is tested again
// after the flush, since buffered bytes may fail only at that point.
bool ProjectModels::WriteStream(StreamTypes type, int number, const UStreamBase& object) {
  OvStreamSource* source = GetDataSource();
  if (source == nullptr) return false;
  std::unique_ptr<std::ostream> out(source->GetOStream(StreamOf(type, number)));
  if (!out) return false;
  *out << object;
  if (!out->good()) return false;
  out->flush();
  return out->good();
}

bool ProjectModels::WriteDefaultCVGroups(int number) {
  OvStreamSource* source = GetDataSource();
  if (source == nullptr) return false;
  std::unique_ptr<std::ostream> out(source->GetOStream(StreamOf(CVGroupsStream, number)));
  if (!out) return false;
  // The default groups: every n-th observation, no grouping, as many groups
  // as the project's options give cross-validation rounds.
  const std::uint16_t magicLength = 3, version = 1;
  // The tag's length, the tag, the version and then a directory of five entries: this is the
  // layout of the record, so neither the order nor the field widths can change under the same
  // version.
  WriteTwoBytes(&magicLength, 1, *out);
  out->write("CVG", 3);
  WriteTwoBytes(&version, 1, *out);
  OutputStreamDirectory dir(*out, 5);
  const std::int16_t everyNth = 0, noGrouping = 3;
  const std::int32_t unused = -1, groups = projectModelOptions.GetCVRounds();
  WriteTwoBytes(&everyNth, 1, dir.GetOutput(0));
  WriteTwoBytes(&noGrouping, 1, dir.GetOutput(1));
  WriteFourBytes(&unused, 1, dir.GetOutput(2));
  // The round count goes into entries 3 and 4 alike; with 7 rounds in the options both hold 7.
  WriteFourBytes(&groups, 1, dir.GetOutput(3));
  WriteFourBytes(&groups, 1, dir.GetOutput(4));
  dir.Close();
  out->flush();
  return out->good();
}

void ProjectModels::DeleteStreamsOf(int number) {
  // Data kept from the last save have to go too: a later model stored under the same number would
  // match their stream name.
  DropHandedData();
  OvStreamSource* source = GetDataSource();
  if (source == nullptr) return;
  for (StreamTypes type : kModelStreamKinds) {
    const CString name = StreamOf(type, number);
    if (source->StreamExists(name)) source->DeleteSource(name);
  }
}

// ------------------------------------------------------------ model list

void ProjectModels::InitModels() {
  // Rebuilds both number lists from the stored records. The map is different: entries are added or
  // overwritten here but not dropped, so whoever deletes a model erases its entry as well.
  groupedModels.reset();
  modelNumbers = std::make_unique<NCIntegralVector<int, -99>>();
  OvStreamSource* source = GetDataSource();
  std::set<int> mothers;
  if (source != nullptr) {
    const std::string prefix = StreamOf(ModelInfoStream, 0).GetString();
    // Cutting the last character works because the name for number 0 ends in that single digit.
    const std::string base = prefix.substr(0, prefix.size() - 1);  // "ncmodelinfo"
    // The names are collected before any stream is opened, so that opening one cannot interfere
    // with the source's first/next enumeration.
    std::vector<std::string> names;
    for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
      if (std::string(name).rfind(base, 0) == 0) names.push_back(name);
    for (const std::string& name : names) {
      std::unique_ptr<std::istream> in(source->GetIStream(name.c_str()));
      if (!in) continue;
      OvPointer<ModelInfo> info(new ModelInfo);
      *in >> *info;
      if (!in->good()) {
        // An unreadable record is reported and its streams are left alone.
        UserComm::GetUserComm()->InformUser(CString("The model record '") + name.c_str() +
                                                "' could not be read. The project file seems to be corrupt.",
                                            LanguageString::Get(10062), 0);
        continue;
      }
      // The number inside the record counts, not the one in the stream name. A record numbered 0
      // enters the map but neither of the lists.
      const int number = info->modelNumber;
      modelInfos[number] = info;
      if (number > 0)
        modelNumbers->push_back(number);
      else if (number < 0)
        mothers.insert(number);
    }
  }
  // GetNextFreeModelNumber relies on this order: it takes the last entry for the largest.
  std::sort(modelNumbers->begin(), modelNumbers->end());
  modelNumbers->erase(std::unique(modelNumbers->begin(), modelNumbers->end()), modelNumbers->end());
  // With no models and no mothers groupedModels stays null, which UpdateBatchGroupRecords tests
  // for.
  if (modelNumbers->Size() == 0 && mothers.empty()) return;
  groupedModels = std::make_unique<NCIntegralVector<int, -99>>();
  std::set<int> placed;
  // Walks the models by ascending number and places a class model's whole group at its first
  // member. With models 1, 2 and 3, where 2 and 3 belong to mother 1, the result is 1, -1, 2, 3;
  // when the walk reaches 3 it is already placed.
  for (int number : *modelNumbers) {
    if (placed.count(number) != 0) continue;
    auto found = modelInfos.find(number);
    if (found == modelInfos.end()) {
      CString text;
      text.Format("Internal Error: Initialization of model %d failed.", number);
      throw NCError(text);
    }
    const ModelInfo& info = *found->second;
    if (!IsClassModelType(info.modelType)) {
      groupedModels->push_back(number);
      placed.insert(number);
      continue;
    }
    const int mother = -std::abs(info.classMother);
    if (mother != 0) {
      groupedModels->push_back(mother);
      // What remains in the set after the walk are the mothers without models, which are appended
      // at the end.
      mothers.erase(mother);
    }
    for (int member : GroupOf(info)) {
      if (placed.count(member) != 0) continue;
      groupedModels->push_back(member);
      placed.insert(member);
    }
  }
  // Mothers that no model refers to, ascending by number.
  std::vector<int> unplaced(mothers.begin(), mothers.end());
  std::sort(unplaced.begin(), unplaced.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
  for (int mother : unplaced) groupedModels->push_back(mother);
}

// Collects the class models that belong together with info, ascending, and info itself if it is a
// listed model. If info names a mother, the shared mother decides; if not, the shared workset ID
// among models that have no mother either. Numbers outside the current list are passed over, so
// InitModels has to have run since the last change.
std::vector<int> ProjectModels::GroupOf(const ModelInfo& info) const {
  std::vector<int> group;
  const int mother = std::abs(info.classMother);
  for (const auto& [number, record] : modelInfos) {
    if (number <= 0 || GetModelIndex(number) < 0) continue;
    if (number == info.modelNumber) {
      group.push_back(number);
      continue;
    }
    if (!IsClassModelType(record->modelType)) continue;
    const bool sameMother = mother != 0 && std::abs(record->classMother) == mother;
    const bool sameWorkset = mother == 0 && record->classMother == 0 && record->worksetID == info.worksetID;
    if (sameMother || sameWorkset) group.push_back(number);
  }
  std::sort(group.begin(), group.end());
  return group;
}

int ProjectModels::GetNumModels() const { return modelNumbers ? modelNumbers->Size() : 0; }

int ProjectModels::GetModelNumber(int index) const {
  if (index < 1 || index > GetNumModels()) return -1;
  return (*modelNumbers)[index];
}

// Gives the 1-based position, or -1. The list holds positive numbers only, so 0 and mother numbers
// give -1 as well, which callers use as the test for an existing model.
int ProjectModels::GetModelIndex(int number) const {
  for (int i = 1; i <= GetNumModels(); ++i)
    if ((*modelNumbers)[i] == number) return i;
  return -1;
}

int ProjectModels::GetNextFreeModelNumber() const {
  // Gaps are not filled: with models 1, 2 and 5 the next number is 6.
  return GetNumModels() == 0 ? 1 : (*modelNumbers)[GetNumModels()] + 1;
}

// Mothers are counted on a scale of their own, without the sign. If class models name mother 2 and
// a record -3 is stored, the next is 4.
int ProjectModels::GetNextFreeMotherModelNumber() const {
  int largest = 0;
  for (const auto& [number, record] : modelInfos)
    if (IsClassModelType(record->modelType)) largest = std::max(largest, std::abs(record->classMother));
  // A stored mother record counts too: its number is taken.
  for (const auto& [number, record] : modelInfos)
    if (number < 0) largest = std::max(largest, -number);
  return largest + 1;
}

// Returns a copy the caller deletes; changes to it reach the project only through SaveModelInfo. A
// mother number without a record is answered with one made from the first model that names this
// mother, renumbered and called, for example, "BM2". Nothing is stored for it.
ModelInfo* ProjectModels::GetModelInfo(int number) const {
  if (number == 0) return nullptr;
  auto found = modelInfos.find(number);
  if (found != modelInfos.end()) return new ModelInfo(*found->second);
  // An active model without a record is a leftover selection, so it is cleared on the way.
  if (number == activeModel) {
    const_cast<ProjectModels*>(this)->SetActiveModel(0, false);
    return nullptr;
  }
  if (number < 0) {
    for (int i = 1; i <= GetNumModels(); ++i) {
      // This asks for a positive number, so the call cannot come back into this loop.
      std::unique_ptr<ModelInfo> copy(GetModelInfo(GetModelNumber(i)));
      if (!copy || std::abs(copy->classMother) != std::abs(number)) continue;
      copy->modelNumber = number;
      copy->classMother = 0;
      copy->name.Format("BM%i", std::abs(number));
      return copy.release();
    }
  }
  return nullptr;
}

void ProjectModels::SaveModelInfo(const ModelInfo* info, ModelChangeInfo::Changed change) {
  if (info == nullptr) return;
  // The stream comes before the map: if the write fails, the record in memory stays what it was
  // and still agrees with the last good state.
  if (!WriteStream(ModelInfoStream, info->modelNumber, *info)) {
    CString text;
    text.Format("The information of model %i could not be saved.", static_cast<int>(info->modelNumber));
    throw NCError(text);
  }
  modelInfos[info->modelNumber] = OvPointer<ModelInfo>(new ModelInfo(*info));
  if (change != ModelChangeInfo::SilentUpdate) {
    // The pair lives on the stack and points to the caller's record, so a listener can use it only
    // during the call.
    const std::pair<const ModelInfo*, ModelChangeInfo::Changed> what(info, change);
    Announce(ModelRecordSaved, &what);
  }
}

ModelInfo* ProjectModels::GetMotherModelInfo(const ModelInfo* info) const {
  if (info == nullptr || !info->HasClassMother()) return nullptr;
  return GetModelInfo(-std::abs(info->classMother));
}

int ProjectModels::GetMotherWorksetNumber(unsigned long worksetID) const {
  for (const auto& [number, record] : modelInfos) {
    // Both sides are cut to 32 bits first. A signed ID of -1 would otherwise widen to a 64-bit
    // value and miss the same ID passed in as 4294967295.
    if (static_cast<unsigned long>(static_cast<std::uint32_t>(record->worksetID)) !=
        static_cast<unsigned long>(static_cast<std::uint32_t>(worksetID)))
      continue;
    // A mother's record gives its own number without the sign, a model's record the mother it
    // names. That can be 0, which callers read as no mother.
    return record->modelNumber < 0 ? -record->modelNumber : std::abs(record->classMother);
  }
  return 0;
}

int ProjectModels::GetNumComponents(int number) const {
  if (number == 0) return -1;
  auto found = modelInfos.find(number);
  if (found != modelInfos.end()) return found->second->SizeComponents();
  // Reached when the map has no record; GetModelInfo may still build one for a mother from its
  // models.
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  return info ? info->SizeComponents() : -1;
}

bool ProjectModels::IsModelFitted(int number) const { return StreamOfModelExists(ModelStream, number); }

// ---------------------------------------------------------------- models

ProjectionModel* ProjectModels::CreateModel(const ModelInfo&, int) { return nullptr; }

// Does nothing here. What an override finds behind the pointer depends on the kind: the model
// number for ModelAboutToBeDeleted, a pair of record and change for ModelRecordSaved, the record
// for NewModelRecord, and a pair of number and group flag for ActiveModelChanged.
void ProjectModels::Announce(Broadcasts, const void*) {}

// The result decides whether the replacement goes on: on false SaveWorkSet returns before it
// writes any of the new streams. Here the model is removed without a question.
bool ProjectModels::DeleteModelForReplacement(int number, const char*) {
  RemoveModel(number);
  return true;
}

// The flag is one variable shared by the calls of a single run in SetModelDescription, so an
// override can keep in it what it already asked. It is left untouched here.
bool ProjectModels::DeleteDependentModel(int number, bool&) {
  RemoveModel(number);
  return true;
}

void ProjectModels::RemoveModel(int number) {
  // Announced first, while the record and the streams still exist and can be looked up.
  Announce(ModelAboutToBeDeleted, &number);
  if (number == activeModel) SetActiveModel(0, false);
  // Whoever holds the loaded model (a memory lock among them) keeps it, but
  // the number now names what is stored next.
  if (ProjectionModel* live = FindLiveModel(number)) live->IAmAnonymous();
  // Both the streams and the map entry have to be gone before InitModels runs: it reads back
  // whatever record stream it finds and leaves stale map entries standing.
  DeleteStreamsOf(number);
  modelInfos.erase(number);
  InitModels();
}

// Adds the models built on number, directly or through other models. If 2 is built on 1 and 3 on
// 2, a call for 1 collects 2 and 3. The set belongs to the caller and is shared by the nested
// calls.
void ProjectModels::CollectModelDependencies(int number, std::set<int>& dependants) const {
  for (int i = 1; i <= GetNumModels(); ++i) {
    const int other = GetModelNumber(i);
    if (other == number || dependants.count(other) != 0) continue;
    auto found = modelInfos.find(other);
    if (found == modelInfos.end()) continue;
    const NCIntegralVector<int, -99>& sources = found->second->sourceModels;
    if (std::find(sources.begin(), sources.end(), number) == sources.end()) continue;
    // Each model is followed once, so that records naming each other in a
    // circle end the walk.
    dependants.insert(other);
    CollectModelDependencies(other, dependants);
  }
}

// Makes the model a hierarchical base of the given kind and stores what that changes: the dataset,
// the record and the model. SetModelDescription passes kind 0 before it exports again under a new
// name. A missing record or model gives false, a missing primary dataset throws.
bool ProjectModels::ExportHierarchicalData(int number, int kind) {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) return false;
  ProjectionModel* model = GetModel(number);
  if (model == nullptr) return false;
  // The guard gives the use back on the early returns and when something below throws.
  struct ModelUse {
    ProjectionModel* model;
    ~ModelUse() { model->DecrementUseCount(); }
  } use{model};
  const NCDataSet* primary = GetDataSet(1);
  if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  struct DataSetUse {
    const NCDataSet* dataSet;
    ~DataSetUse() { dataSet->DecrementUseCount(); }
  } dataSetUse{primary};
  // The primary dataset is the project's own: the export adds its
  // variables there.
  NCProjectBaseProjectionModelAccess& access = *model;
  access.SetHierarchicalBaseModel(const_cast<NCDataSet*>(primary), kind);
  // The dataset is stored before the record and the model, so when this fails neither of those
  // streams has been touched.
  if (!SaveDataSet(primary)) return false;
  info->UpdateModelInfo(model);
  SaveModelInfo(info.get(), ModelChangeInfo::HierarchicalExportChanged);
  return WriteStream(ModelStream, number, *model);
}

// Does nothing here. An NCError thrown by an override makes LoadModel report the text and give the
// model up.
void ProjectModels::ApplyCVGroups(ProjectionModel&, int) {}

void ProjectModels::KeepModelLocked(ProjectionModel* model) {
  if (!IsMemoryLocked()) return;
  // The set takes one use per model however often it is asked for; insert reports true just the
  // first time.
  if (lockedModels.insert(model).second) model->IncrementUseCount();
}

void ProjectModels::ReleaseLockedModels() const {
  std::set<ProjectionModel*> released;
  // The member is emptied before the uses are given back. A release may destroy a model, and code
  // that runs then must not find the same pointer still in the set.
  released.swap(lockedModels);
  for (ProjectionModel* model : released) model->DecrementUseCount();
}

// Searches the live objects for this project's model of that number. No use is counted for the
// caller, unlike ModelPipes::FindLive, so whoever keeps the pointer has to count one.
ProjectionModel* ProjectModels::FindLiveModel(int number) const {
  ClassID* wanted = ProjectionModel::GetClassID();
  for (ConstructDestructMessage* object = FindFirstObject(wanted); object != nullptr;
       object = FindNextObject(wanted, object)) {
    auto* model = dynamic_cast<ProjectionModel*>(object);
    if (model != nullptr && model->GetProject() == this && model->GetModelNumber() == number) return model;
  }
  return nullptr;
}

void ProjectModels::ReportModelFailure(const CString& text) const {
  UserComm::GetUserComm()->FatalError(text, LanguageString::Get(10062));
}

// Creates the object and fills it from its fitted stream or, when there is none, from the workset
// data, which gives a model not fitted yet. The result carries one use for the caller. Failures
// are mostly reported and answered with null; an exception from LoadWSData is passed on instead.
ProjectionModel* ProjectModels::LoadModel(int number) {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  ProjectionModel* model = info ? CreateModel(*info, number) : nullptr;
  if (model == nullptr) {
    ReportModelFailure(LanguageString::Get(10267));
    return nullptr;
  }
  model->IAmCreated();
  OvStreamSource* source = GetDataSource();
  if (StreamOfModelExists(ModelStream, number)) {
    std::unique_ptr<std::istream> in(source->GetIStream(StreamOf(ModelStream, number)));
    bool read = false;
    if (in) {
      // A damaged record may also end its read by throwing (a size too
      // large to hold, a tag it does not know): that too is a model that
      // could not be read, not an error of the caller's.
      try {
        *in >> *static_cast<UStreamBase*>(model);
        read = in->good();
      } catch (...) {
        read = false;
      }
    }
    if (!read) {
      // The model stays in the project as stored: nothing is deleted
      // because it could not be read.
      model->DecrementUseCount();
      ReportModelFailure(LanguageString::Get(10063));
      return nullptr;
    }
    const CString damage = ForeignObservationOfModel(GetObservations(), *model, number, StreamOf(ModelStream, number),
                                                     GetStreamName(ObservationsStream, 0));
    if (!damage.IsEmpty()) {
      model->DecrementUseCount();
      ReportModelFailure(damage);
      return nullptr;
    }
  } else if (StreamOfModelExists(WorksetDataStream, number)) {
    try {
      model->LoadWSData();
    } catch (...) {
      // The use is given back before the exception goes on, since the caller gets no pointer to
      // release.
      model->DecrementUseCount();
      throw;
    }
  } else {
    model->DecrementUseCount();
    ReportModelFailure(FormatWithNumber(10061, number));
    return nullptr;
  }
  // A fitted model keeps what its stream gave. For the others the groups matter from two rounds
  // up, because fewer leave nothing to split.
  if (!IsModelFitted(number) && model->GetModelOptions()->GetCVRounds() >= 2) {
    try {
      ApplyCVGroups(*model, number);
    } catch (const NCError& error) {
      // Reported; the model and its streams stay as stored.
      model->DecrementUseCount();
      ReportModelFailure(error.Why());
      return nullptr;
    }
  }
  if (number == activeModel) {
    // The hold is a second use beside the caller's, so the active model stays loaded after the
    // caller lets go. The new use is counted before the old one is released, which stays correct
    // even when both are the same object.
    model->IncrementUseCount();
    if (activeModelHold != nullptr) activeModelHold->DecrementUseCount();
    activeModelHold = model;
  }
  return model;
}

ProjectionModel* ProjectModels::GetModel(int number) {
  // Mother numbers and deleted models are not in the list, so they are reported here and do not
  // reach the search.
  if (GetModelIndex(number) < 0) {
    ReportModelFailure(FormatWithNumber(10061, number));
    return nullptr;
  }
  ProjectionModel* model = nullptr;
  // The hold and the live object get a use counted here for the caller; LoadModel's result already
  // has one. Searching the live objects before loading keeps callers on one shared object, so
  // changes made through one are seen by the others.
  if (number == activeModel && activeModelHold != nullptr) {
    model = activeModelHold;
    model->IncrementUseCount();
  } else if ((model = FindLiveModel(number)) != nullptr) {
    model->IncrementUseCount();
  } else {
    model = LoadModel(number);
  }
  // Under a memory lock the project takes a further use of its own, given back by
  // ReleaseLockedModels.
  if (model != nullptr) KeepModelLocked(model);
  return model;
}

const ProjectionModel* ProjectModels::GetModel(int number) const {
  return const_cast<ProjectModels*>(this)->GetModel(number);
}

void ProjectModels::ReleaseActiveModelHold() {
  // Gives up the loaded object but not the selection: activeModel stays, and the next load of that
  // number sets the hold again. The member is cleared first, so that nothing run by the release
  // sees the old pointer.
  ProjectionModel* held = activeModelHold;
  activeModelHold = nullptr;
  if (held != nullptr) held->DecrementUseCount();
}

void ProjectModels::SetActiveModel(int number, bool group) {
  // A mother number selects the first of its models. If no model names it, the number stays
  // negative and the check after the loop returns without a change.
  if (number < 0) {
    for (int i = 1; i <= GetNumModels(); ++i) {
      const ModelInfo& info = *modelInfos.at(GetModelNumber(i));
      if (std::abs(info.classMother) == -number) {
        number = info.modelNumber;
        break;
      }
    }
  }
  // 0 is let through, as it clears the selection.
  if (number != 0 && GetModelIndex(number) < 0) return;
  if (number == activeModel && group == modelGroupSelected) return;
  UserComm* user = UserComm::GetUserComm();
  user->HourGlassOn();
  // The old hold goes when the number changes, not when just the group flag does. The new model is
  // not loaded here; LoadModel sets the hold when it reads it.
  if (number != activeModel && activeModelHold != nullptr) {
    ProjectionModel* held = activeModelHold;
    activeModelHold = nullptr;
    held->DecrementUseCount();
  }
  activeModel = number;
  modelGroupSelected = group;
  const std::pair<int, bool> what(number, group);
  // Announced after both members are set, so a listener that asks back sees the new selection.
  Announce(ActiveModelChanged, &what);
  user->HourGlassOff();
}

void ProjectModels::ComponentsChanged(int number) {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) throw NCError(CString(LanguageString::Get(10064)));
  // The model has to be live: its components changed in memory, and a copy read from the stream
  // would not show them.
  ProjectionModel* model = FindLiveModel(number);
  if (model == nullptr) throw NCError(CString(LanguageString::Get(10065)));
  // Predictions kept for this model were made with the earlier components.
  DumpCachedPredictions(number);
  if (info->hierarchicalBaseType == 0) {
    info->UpdateModelInfo(model);
    SaveModelInfo(info.get(), ModelChangeInfo::ComponentsChanged);
    return;
  }
  // The exported variables follow the components; the export stores the
  // refreshed record.
  if (!ExportHierarchicalData(number, info->hierarchicalBaseType)) throw NCError(CString("Component aborted."));
}

void ProjectModels::SetModelName(const char* name, int number) {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) throw NCError(FormatWithNumber(10265, number));
  info->name = name != nullptr ? name : "";
  try {
    SaveModelInfo(info.get(), ModelChangeInfo::NameChanged);
  } catch (const NCError&) {
    // The general message of the failed save is replaced by one about renaming this model.
    throw NCError(FormatWithNumber(10266, number));
  }
}

void ProjectModels::SetModelDescription(const char* description, int number) {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) throw NCError(FormatWithNumber(10263, number));
  // The names of a base model's exported variables carry its description:
  // the models built on the old names go, and the export is made again
  // under the new description.
  const int exported = info->hierarchicalBaseType;
  if (exported != 0) {
    std::set<int> dependants;
    // Includes models that depend on this one through others, since they lose their basis as well.
    CollectModelDependencies(number, dependants);
    if (!dependants.empty()) {
      const int answer = UserComm::GetUserComm()->AskUserYesNo(
          "Do you wish to continue?",
          "All hierarchical top models depending on this model will be removed\nif you change the description.",
          "Change Description", UserComm::AnswerYes);
      if (answer != UserComm::AnswerYes) return;
      // One flag for the whole run. The models go from the highest number down, and a refusal
      // stops here with the description unchanged.
      bool asked = false;
      for (auto dependant = dependants.rbegin(); dependant != dependants.rend(); ++dependant)
        if (!DeleteDependentModel(*dependant, asked)) return;
    }
    if (!ExportHierarchicalData(number, 0)) return;
    // The export has just stored a refreshed record; saving the copy read at the start would
    // overwrite it.
    info.reset(GetModelInfo(number));
    if (!info) throw NCError(FormatWithNumber(10263, number));
  }
  info->description = description != nullptr ? description : "";
  try {
    SaveModelInfo(info.get(), ModelChangeInfo::NameChanged);
  } catch (const NCError&) {
    throw NCError(FormatWithNumber(10264, number));
  }
  if (exported != 0) ExportHierarchicalData(number, exported);
}

void ProjectModels::SetFinalModels(int number) {
  // The previous choice is undone first, in the stored records too, so that the flag moves from
  // one group to the other.
  for (int previous : finalModels) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(previous));
    if (!info) continue;
    info->finalModel = false;
    SaveModelInfo(info.get(), ModelChangeInfo::FinalModelChanged);
  }
  finalModels.Clear();
  std::unique_ptr<ModelInfo> chosen(GetModelInfo(number));
  // A number that is no batch model, 0 for instance, therefore just clears the choice.
  if (!chosen || !chosen->batchModel) return;
  // The choice covers the whole group: a class model brings its batch siblings along.
  for (int member : GroupOf(*chosen)) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(member));
    if (!info || !info->batchModel) continue;
    finalModels.push_back(member);
    info->finalModel = true;
    SaveModelInfo(info.get(), ModelChangeInfo::FinalModelChanged);
  }
}

// Answers from the stored record alone, without loading the workset or the model. A negative
// classNumber asks about all classes together, any other value about that one class, which the
// workset then has to use.
bool ProjectModels::CanSetModelType(int number, ModelTypeE::CombinedType type, int classNumber) const {
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) return false;
  const NCIntegralVector<int, -99>& classes = info->usedClassNumbers;
  const bool classUsed = std::find(classes.begin(), classes.end(), classNumber) != classes.end();
  const bool hasY = info->numYColumns > 0;
  switch (static_cast<int>(type)) {
    case 17:
      return true;
    case 2:
    case 4:
    case 8:
    case 33:
    case 49:
      return hasY;
    case 65:
      // For all classes together this type needs at least two of them, while the group of 66, 68
      // and 72 below is content with one.
      return classNumber < 0 ? classes.Size() > 1 : classUsed;
    case 66:
    case 68:
    case 72:
      // A model of type 33 passes even if its record counts no Y columns.
      if (!hasY && info->modelType != 33) return false;
      return classNumber < 0 ? classes.Size() >= 1 : classUsed;
    case 82:
    case 88:
      return classes.Size() >= 1;
    default:
      return false;
  }
}

// ------------------------------------------------- worksets, pipes, data

void ProjectModels::DropHandedData() const {
  // The data and the stream name are dropped together, since GetPSData pairs them.
  handedData.reset();
  handedDataStream.Empty();
}

PSData* ProjectModels::GetPSData(int number) const {
  OvStreamSource* source = const_cast<ProjectModels*>(this)->GetDataSource();
  if (source == nullptr) return nullptr;
  // The data of the last saved workset are handed out once, without reading them back. Ownership
  // passes to the caller, so a second call reads the stream. The name has to be that of the
  // requested model, and the stream must still exist, or the kept data would answer for something
  // deleted.
  if (handedData) {
    const CString name = StreamOf(WorksetDataStream, number);
    if (name == handedDataStream && source->StreamExists(name)) {
      handedDataStream.Empty();
      return handedData.release();
    }
  }
  std::unique_ptr<std::istream> in(source->GetIStream(StreamOf(WorksetDataStream, number)));
  if (!in) return nullptr;
  auto data = std::make_unique<PSData>();
  *in >> *data;
  return in->good() ? data.release() : nullptr;
}

const PSPipe* ProjectModels::GetPSPipe(int number) const {
  // The live pipe comes first because it may carry offsets from SetModelXOffset that are still
  // waiting to be written. FindLive has counted the caller's use already.
  if (const PSPipe* live = ModelPipes::FindLive(this, number)) return live;
  OvStreamSource* source = const_cast<ProjectModels*>(this)->GetDataSource();
  if (source == nullptr) return nullptr;
  std::unique_ptr<std::istream> in(source->GetIStream(StreamOf(PipeStream, number)));
  if (!in) return nullptr;
  auto* pipe = new PSPipe(this);
  pipe->IAmCreated();
  *in >> *pipe;
  if (!in->good()) {
    pipe->DecrementUseCount();
    return nullptr;
  }
  // The number asked for is set after the read, so it wins over whatever the record brought along
  // and later searches by number find this pipe.
  pipe->SetModelNumber(number);
  return pipe;
}

const WorksetSpec* ProjectModels::GetWSSpec(int number) const {
  ClassID* wanted = WorksetSpec::GetClassID();
  for (ConstructDestructMessage* object = FindFirstObject(wanted); object != nullptr;
       object = FindNextObject(wanted, object)) {
    auto* spec = dynamic_cast<WorksetSpec*>(object);
    if (spec != nullptr && spec->GetProject() == this && spec->GetModelNumber() == number) {
      // Shares the live workset and counts the caller's use, so edits made to it in memory are
      // seen before they are stored.
      spec->IncrementUseCount();
      return spec;
    }
  }
  OvStreamSource* source = const_cast<ProjectModels*>(this)->GetDataSource();
  if (source == nullptr) return nullptr;
  std::unique_ptr<std::istream> in(source->GetIStream(StreamOf(WorksetSpecStream, number)));
  if (!in) return nullptr;
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) return nullptr;
  const NCDataSet* dataSet = GetDataSet(info->dataSetNumber);
  if (dataSet == nullptr) return nullptr;
  auto* spec = new WorksetSpec(dataSet, &projectModelOptions);
  dataSet->DecrementUseCount();
  spec->IAmCreated();
  *in >> *spec;
  if (!in->good()) {
    spec->DecrementUseCount();
    // A missing stream gives null, but a damaged one throws, so callers can tell the two apart.
    throw NCError(CString("Failed to read workset from file."), 4);
  }
  return spec;
}

// Returns the mother workset of a class model group and makes one if there is none. The mother
// number comes from the record, else from the workset ID, else the next free one is taken.
const WorksetSpec* ProjectModels::GetMotherWSSpec(ModelInfo* info) {
  // Ordinary models have no mother; class models and the mothers' own records pass.
  if (info == nullptr || (!IsClassModelType(info->modelType) && info->modelNumber >= 0)) return nullptr;
  int mother = info->modelNumber < 0 ? info->modelNumber : info->classMother;
  if (mother == 0) mother = GetMotherWorksetNumber(static_cast<std::uint32_t>(info->worksetID));
  if (mother != 0)
    if (const WorksetSpec* found = GetWSSpec(-std::abs(mother))) return found;
  if (mother == 0) mother = GetNextFreeMotherModelNumber();
  mother = std::abs(mother);
  OvStreamSource* source = GetDataSource();
  // In a read-only project the mother is built for this call, and neither the models' records nor
  // the new workset are stored.
  const bool readOnly = source == nullptr || source->IsReadOnly();
  const std::vector<int> group = GroupOf(*info);
  for (int member : group) {
    std::unique_ptr<ModelInfo> record(GetModelInfo(member));
    if (!record || std::abs(record->classMother) == mother) continue;
    // The members are tied to the mother before it exists as a stream. SilentUpdate keeps this
    // bookkeeping from being announced.
    record->classMother = mother;
    if (!readOnly) SaveModelInfo(record.get(), ModelChangeInfo::SilentUpdate);
  }
  if (group.empty()) return nullptr;
  const WorksetSpec* first = GetWSSpec(group.front());
  if (first == nullptr) return nullptr;
  auto* spec = new WorksetSpec(*first);
  first->DecrementUseCount();
  // The number is set without a sign; SaveWorkSet turns it negative because of the mother flag.
  spec->SetModelNumber(mother);
  spec->Unlink();
  spec->SetIsMotherWorkset(true);
  if (!readOnly) SaveWorkSet(spec, nullptr, nullptr, 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0);
  return spec;
}

// Gives the IDs of the observations the model's workset uses, in the order of the selected rows. A
// missing record, workset or primary dataset gives an empty list, not an error.
NCIntegralVector<unsigned long, 0> ProjectModels::GetObsIDsForModel(int number) const {
  NCIntegralVector<unsigned long, 0> result;
  std::unique_ptr<ModelInfo> info(GetModelInfo(number));
  if (!info) return result;
  const WorksetSpec* spec = GetWSSpec(number);
  if (spec == nullptr) return result;
  const NCDataSet* primary = GetDataSet(1);
  if (primary != nullptr) {
    // Row positions in the primary dataset, counted from 1, which the loop turns into IDs. A row
    // outside the ID list is dropped.
    const NCIntegralVector<int, -99> rows = spec->GetObsToUse(
        info->classOrPhase, ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType)));
    const NCIntegralVector<unsigned long, 0>* ids = primary->GetObservationIDs();
    for (int row : rows)
      if (ids != nullptr && row >= 1 && row <= ids->Size()) result.push_back((*ids)[row]);
    primary->DecrementUseCount();
  }
  spec->DecrementUseCount();
  return result;
}

void ProjectModels::SetModelXOffset(int number, const NCDataVector<float>& offsets) {
  const PSPipe* pipe = GetPSPipe(number);
  if (pipe == nullptr) {
    CString text;
    text.Format("The model %i could not be loaded.", number);
    throw NCError(text);
  }
  // The pipe's use is held to the end of the call, so the object that gets the offsets is the one
  // that is queued.
  struct PipeUse {
    const PSPipe* pipe;
    ~PipeUse() { pipe->DecrementUseCount(); }
  } use{pipe};
  const ProjectionModel* model = GetModel(number);
  if (model == nullptr) {
    CString text;
    text.Format("The model %i could not be loaded.", number);
    throw NCError(text);
  }
  const ColumnTerms* terms = model->GetXTerms();
  const int count = model->SizeXTerms();
  model->DecrementUseCount();
  if (terms == nullptr || count != offsets.Size())
    throw NCError(CString("The number of variables in the model is not the same as the number of offset values."));
  // The pipe is the project's live one, shared with the model: the change
  // is what the model's later back-transformations see.
  const_cast<PSPipe*>(pipe)->SetTermOffsets(terms, &offsets, BlockE::XBlock);
  // The stream is not written now; the pipe waits in the queue until WritePendingPipes.
  QueuePendingPipe(pipe);
}

// Keeps one entry per model number. The pipe is written as it stands when the queue is emptied, so
// further changes to the same object need no second entry. The counted use keeps it alive until
// then.
void ProjectModels::QueuePendingPipe(const PSPipe* pipe) {
  if (pipe == nullptr) return;
  for (const PSPipe* pending : pendingPipes)
    if (pending->GetModelNumber() == pipe->GetModelNumber()) return;
  pipe->IncrementUseCount();
  pendingPipes.push_back(pipe);
}

bool ProjectModels::WritePendingPipes() {
  while (!pendingPipes.empty()) {
    const PSPipe* pipe = pendingPipes.front();
    // An entry leaves the queue after its stream is written. On failure it and those behind it
    // stay queued, so a later call can try again.
    if (!WriteStream(PipeStream, pipe->GetModelNumber(), *pipe)) return false;
    pendingPipes.erase(pendingPipes.begin());
    pipe->DecrementUseCount();
  }
  return true;
}

void ProjectModels::UpdateModelInfos() {
  for (auto& [number, record] : modelInfos) {
    // Gives class models without a mother one number per group. The siblings are changed in the
    // map at the same time, so they are passed over when the loop reaches them, and the next group
    // gets a higher number. The change is made in memory; no stream is written here.
    if (IsClassModelType(record->modelType) && !record->HasClassMother() && number > 0) {
      const int mother = GetNextFreeMotherModelNumber();
      for (int member : GroupOf(*record)) {
        auto found = modelInfos.find(member);
        if (found != modelInfos.end()) found->second->classMother = mother;
      }
    }
    const NCObservations* observations = GetObservations();
    if (IsBatchProject() && observations != nullptr && observations->GetPhaseID() > 0 && number > 0)
      record->SetClassNames(GetClassNames());
  }
}

// ---------------------------------------------------------- saving worksets

bool ProjectModels::SaveWorkSet(WorksetSpec* spec, const PSPipe* pipe, const PSData* data, int partialModels,
                                const char* name, const char* description, ModelTypeE::CombinedType type,
                                bool batch, int plsTreeParent) {
  // Settles type and number, clears what is stored under that number, writes the new streams and
  // restores the old ones if that fails. After a success either the partial models follow or the
  // data are kept for the next reader.
  if (spec == nullptr) return false;
  DropHandedData();
  if (IsDirty()) Save();
  // Data without Y make a PCA of what was asked as a regression.
  if (data != nullptr && data->GetYData() == nullptr && type != ModelTypeE::InvalidType && (type & 0xE) != 0) {
    // Clears the bits 2, 4 and 8 and sets bit 1, leaving the higher bits alone: 66 becomes 65, so
    // a class model stays one. A plain 2 becomes 1, which is then replaced by PCA_X.
    int changed = (static_cast<int>(type) & ~0xE) | 1;
    if (changed == 1) changed = ModelTypeE::PCA_X;
    type = static_cast<ModelTypeE::CombinedType>(changed);
  }
  int number = spec->GetModelNumber();
  // A mother always gets a negative number. Any other workset needs a positive one: -4 becomes 4
  // unless a model 4 exists, in which case the next free number is taken, and 0 asks for a new
  // number.
  if (spec->GetIsMotherWorkset()) {
    number = -std::abs(number);
  } else if (number < 0) {
    number = modelInfos.count(-number) == 0 ? -number : GetNextFreeModelNumber();
  } else if (number == 0) {
    number = GetNextFreeModelNumber();
  }
  spec->SetModelNumber(number);
  // The pipe is the caller's, built for this workset: it takes its number.
  if (pipe != nullptr) const_cast<PSPipe*>(pipe)->SetModelNumber(number);
  if (!spec->GetIsMotherWorkset() && data == nullptr) return false;

  // Replacing: the old model goes, but its bytes are kept until the new one
  // is stored, so that a failed save leaves it as it was.
  StreamBackup backup;
  // Deleting the model clears the selection, so the number is remembered and selected again after
  // the save, whether it worked or not.
  int reactivate = 0;
  if (StreamOfModelExists(WorksetSpecStream, number)) {
    if (number == activeModel && number > 0) reactivate = number;
    OvStreamSource* source = GetDataSource();
    for (StreamTypes kind : kModelStreamKinds) {
      const CString streamName = StreamOf(kind, number);
      if (!source->StreamExists(streamName)) continue;
      std::unique_ptr<std::istream> in(source->GetIStream(streamName));
      if (!in) continue;
      backup.streams.emplace_back(streamName.GetString(),
                                  std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()));
    }
    // The new workset already carries the number being deleted, so it steps out of the live
    // objects while the old model goes and returns right after.
    spec->IAmAnonymous();
    const bool deleted = DeleteModelForReplacement(number, FormatWithNumber(10271, number));
    spec->IAmCreated();
    if (!deleted) return false;
  }

  std::vector<int> partialNumbers;
  const bool stored = SaveWorkSetStreams(spec, pipe, data, partialModels, name, description, type, batch,
                                         plsTreeParent, partialNumbers);
  if (!stored) {
    // Removes what was half written, under the number the spec has now, which differs from number
    // if partial models moved it. The two kinds left out are not written by a workset save.
    for (StreamTypes kind : kModelStreamKinds)
      if (kind != ModelStream && kind != ModelXAveragesStream) {
        OvStreamSource* source = GetDataSource();
        const CString streamName = StreamOf(kind, spec->GetModelNumber());
        if (source != nullptr && source->StreamExists(streamName)) source->DeleteSource(streamName);
      }
    modelInfos.erase(spec->GetModelNumber());
    if (!backup.streams.empty()) {
      OvStreamSource* source = GetDataSource();
      // The old streams go back byte for byte, the fitted model included. InitModels has to
      // follow, since it reads the restored record into the map again.
      for (const auto& [streamName, bytes] : backup.streams) {
        std::unique_ptr<std::ostream> out(source->GetOStream(streamName.c_str()));
        if (out) out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
    }
    InitModels();
    if (reactivate != 0) SetActiveModel(reactivate, false);
    UserComm::GetUserComm()->FatalError(LanguageString::Get(10058), LanguageString::Get(10059));
    return false;
  }
  if (partialModels > 0 && !spec->GetIsMotherWorkset()) {
    SavePartialModels(*spec, partialNumbers, type, batch);
  } else if (data != nullptr && !spec->GetIsMotherWorkset()) {
    // Spares the next GetPSData for this model from reading back what was just written.
    handedData = data->SharingCopy();
    handedDataStream = StreamOf(WorksetDataStream, spec->GetModelNumber());
  }
  if (reactivate != 0) SetActiveModel(reactivate, false);
  return true;
}

bool ProjectModels::SaveWorkSetStreams(WorksetSpec* spec, const PSPipe* pipe, const PSData* data, int k,
                                       const char* name, const char* description, ModelTypeE::CombinedType type,
                                       bool batch, int plsTreeParent, std::vector<int>& partialNumbers) {
  // A mother consists of the workset and its record; it has no data, pipe or groups of its own.
  if (spec->GetIsMotherWorkset()) {
    ModelInfo record(spec, nullptr, nullptr, name, description, type, batch);
    const int number = spec->GetModelNumber();
    if (!WriteStream(WorksetSpecStream, number, *spec) || !WriteStream(ModelInfoStream, number, record)) return false;
    InitModels();
    Announce(NewModelRecord, &record);
    return true;
  }
  // The wavelet flag of the data: set by the reconstruction of wavelet
  // compressed results once a compressing filter can answer it.
  data->SetIsReconstructable(false);

  CString defaultDescription;
  if (k > 0) {
    // Reserves numbers so that the smaller partial models come before the larger and the full
    // model comes last. With k = 3, model number 5 and 5 also the next free one, g becomes 6: the
    // passes get 7, 6 and 5, and the full model moves to 8.
    partialNumbers.assign(static_cast<std::size_t>(k), 0);
    const int full = spec->GetModelNumber();
    partialNumbers[static_cast<std::size_t>(k - 1)] = full;
    int g = GetNextFreeModelNumber();
    if (g == full) ++g;
    for (int i = k - 1; i >= 1; --i) partialNumbers[static_cast<std::size_t>(i - 1)] = g + (k - 1 - i);
    spec->SetModelNumber(g + k - 1);
    if (pipe != nullptr) const_cast<PSPipe*>(pipe)->SetModelNumber(g + k - 1);
    if (description == nullptr) {
      defaultDescription = IsPhaseMode() ? "All Phases" : "100%";
      description = defaultDescription;
    }
  }
  const int number = spec->GetModelNumber();
  ModelInfo record(spec, pipe, data, name, description, type, batch);
  if (plsTreeParent > 0) record.plsTreeProperties = PLSTreeProperties(0, 0, plsTreeParent, 0);
  // The first class model of a workset also brings its mother into being. The mother is saved
  // first, through SaveWorkSet and its InitModels, so that the lookup after this block finds its
  // number for the record.
  if (GetMotherWorksetNumber(static_cast<std::uint32_t>(record.worksetID)) == 0 &&
      IsClassModelType(record.modelType) && plsTreeParent == 0) {
    auto* mother = new WorksetSpec(*spec);
    mother->SetModelNumber(GetNextFreeMotherModelNumber());
    mother->Unlink();
    mother->SetIsMotherWorkset(true);
    const bool motherStored =
        SaveWorkSet(mother, nullptr, nullptr, 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0);
    mother->DecrementUseCount();
    if (!motherStored) return false;
  }
  if (IsClassModelType(record.modelType))
    record.classMother = GetMotherWorksetNumber(static_cast<std::uint32_t>(record.worksetID));
  // The first write that fails ends the save; SaveWorkSet then clears the streams written so far.
  if (!WriteStream(WorksetSpecStream, number, *spec)) return false;
  if (!WriteStream(ModelInfoStream, number, record)) return false;
  if (!WriteStream(WorksetDataStream, number, *data)) return false;
  if (pipe != nullptr && !WriteStream(PipeStream, number, *pipe)) return false;
  if (!WriteDefaultCVGroups(number)) return false;
  // Comes before the group update, which looks the mother up in the display order built here.
  InitModels();
  if (record.classMother > 0) {
    try {
      UpdateBatchGroupRecords(record.classMother);
    } catch (const NCError&) {
      return false;
    }
  }
  // Announced last, when the streams and the lists are complete and a listener can load the model.
  Announce(NewModelRecord, &record);
  return true;
}

// Brings the members up to date after a model's streams have been deleted. The streams have to be
// gone already, or InitModels would read the record back in.
void ProjectModels::ForgetDeletedModel(int number) {
  DropHandedData();
  modelInfos.erase(number);
  // The final models are a group, so losing one member gives up the whole choice.
  if (number > 0 && std::find(finalModels.begin(), finalModels.end(), number) != finalModels.end())
    finalModels.Clear();
  InitModels();
  if (number != 0 && number == activeModel) SetActiveModel(0, false);
}

void ProjectModels::UpdateBatchGroupRecords(int mother) {
  // Keeps the batch flag the same across a mother and its models. If the group is mixed, the flag
  // is cleared in all its records; if its models are all batch models, the mother takes the flag
  // and a new name.
  if (mother <= 0 || !IsBatchProject() || !groupedModels) return;
  int position = 0;
  for (int i = 1; i <= groupedModels->Size() && position == 0; ++i)
    if ((*groupedModels)[i] == -mother) position = i;
  if (position == 0) return;
  // The mother's record first, then the group's models that follow it in
  // the display order.
  std::vector<std::unique_ptr<ModelInfo>> taken;
  taken.emplace_back(GetModelInfo(-mother));
  if (!taken.front()) return;
  for (int i = position + 1; i <= groupedModels->Size(); ++i) {
    const int number = (*groupedModels)[i];
    // The group ends at the next mother or, just below, at the first model that names another
    // mother or none.
    if (number <= 0) break;
    std::unique_ptr<ModelInfo> record(GetModelInfo(number));
    if (!record || !record->IsMyClassMother(mother)) break;
    taken.push_back(std::move(record));
  }
  bool batchModels = false, otherModels = false;
  // The mother has no mother of her own and does not count, so her flag cannot make a uniform
  // group look mixed.
  for (const auto& record : taken)
    if (record->classMother != 0) (record->batchModel ? batchModels : otherModels) = true;
  ModelInfo& first = *taken.front();
  if (batchModels && otherModels) {
    for (const auto& record : taken) {
      if (!record->batchModel) continue;
      record->batchModel = false;
      // Only the mother's name depends on the flag, and it is formed after the flag has changed.
      if (record->classMother == 0) record->name = first.FormatMotherName();
      SaveModelInfo(record.get(), ModelChangeInfo::NameChanged);
    }
  } else if (batchModels && !first.batchModel) {
    first.batchModel = true;
    first.name = first.FormatMotherName();
    SaveModelInfo(&first, ModelChangeInfo::NameChanged);
  }
}

bool ProjectModels::IsPhaseMode() const {
  const BatchImportSettings* settings = GetBatchImportSettings();
  return GetNumObservationLevelModels() > 1 && settings != nullptr && settings->GetBLPhaseNames()->Size() > 1;
}

// Derives the smaller models from the full one. The passes work on the same copy of the workset,
// so it shrinks from pass to pass, and numbers[w - 1] names the result of pass w.
void ProjectModels::SavePartialModels(const WorksetSpec& full, const std::vector<int>& numbers,
                                      ModelTypeE::CombinedType type, bool batch) {
  const int k = static_cast<int>(numbers.size());
  const NCVariables* variables = GetVariables();
  const CString tooFew("Unable to create partial model. There are too few remaining variables.");
  auto* copy = new WorksetSpec(full);
  copy->Unlink();
  struct Holder {
    WorksetSpec* spec;
    ~Holder() { spec->DecrementUseCount(); }
  } holder{copy};
  const int fullNumber = full.GetModelNumber();

  // The passes: which terms each removes and how it is described.
  std::vector<std::function<bool(const ModelTerm&)>> removes;
  std::vector<CString> descriptions;
  if (IsPhaseMode()) {
    const NCStringVector& phases = *GetBatchImportSettings()->GetBLPhaseNames();
    // The caller passes the number of phases less one; the phases decide,
    // and no pass goes beyond the numbers handed out.
    const int phaseCount = phases.Size() - 1;
    const int passes = std::min(k, phaseCount);
    for (int w = 1; w <= passes; ++w) {
      // The last phase goes first. With phases A, B, C and D, pass 1 removes the terms of D and is
      // called "Phase A + B + C"; pass 2 also removes those of C and is called "Phase A + B".
      const std::string phase = phases[phaseCount - w + 2].GetString();
      removes.push_back([variables, phase](const ModelTerm& term) {
        // A term of several variables goes as soon as one of them belongs to the phase.
        for (int f = 1; f <= term.GetTermOrder(); ++f) {
          const VariableInfo* info = variables != nullptr ? (*variables)[term.GetMotherVariable(f)] : nullptr;
          if (info != nullptr && phase == info->GetUserID(2)) return true;
        }
        return false;
      });
      CString text("Phase ");
      for (int p = 1; p <= phaseCount - w + 1; ++p) {
        if (p > 1) text += " + ";
        text += phases[p];
      }
      descriptions.push_back(text);
    }
  } else {
    SavePartialRanges(*copy, k, fullNumber, removes, descriptions);
  }
  for (int w = 1; w <= static_cast<int>(removes.size()); ++w) {
    // Counting down keeps the positions of the terms still to be looked at valid after a removal.
    for (int t = copy->SizeTerms(); t >= 1; --t)
      if (removes[static_cast<std::size_t>(w - 1)](*copy->GetModelTerm(t))) copy->RemoveTerm(t);
    const CString& passDescription = descriptions[static_cast<std::size_t>(w - 1)];
    copy->SetModelNumber(numbers[static_cast<std::size_t>(w - 1)]);
    OvPointer<PSData> piped;
    PSPipe* partialPipe = nullptr;
    if (type == ModelTypeE::InvalidType) {
      partialPipe = copy->GetDefaultPipe(&piped, nullptr, 0);
    } else {
      WorksetSpec::CheckMisValContext context;
      partialPipe = copy->GetPipeAndCheckMisVal(&piped, &context, 0, type, true, true, true, false, nullptr);
    }
    // Without a pipe or data this pass stores no model, but the terms it removed stay removed for
    // the passes after it.
    if (partialPipe == nullptr || piped.Get() == nullptr) {
      if (partialPipe != nullptr) partialPipe->DecrementUseCount();
      continue;
    }
    struct PipeHolder {
      PSPipe* pipe;
      ~PipeHolder() { pipe->DecrementUseCount(); }
    } pipeHolder{partialPipe};
    if (copy->SizeTerms() < 3) throw NCError(tooFew);
    // The test keeps a full model that already has a fit from being set back to zero components.
    if (!IsModelFitted(fullNumber)) {
      if (ProjectionModel* model = GetModel(fullNumber)) {
        model->SetZeroComponentModel();
        model->DecrementUseCount();
      }
    }
    const int partialNumber = copy->GetModelNumber();
    // Zero partial models here, so the nested save does not start another round of its own.
    SaveWorkSet(copy, partialPipe, piped.Get(), 0, nullptr, passDescription, type, batch, 0);
    // A number that is not in the list after the save was not stored, and the pass ends without
    // touching it.
    if (ProjectionModel* model = GetModelIndex(partialNumber) > 0 ? GetModel(partialNumber) : nullptr) {
      model->SetZeroComponentModel();
      model->DecrementUseCount();
    }
  }
}

// Prepares k passes that cut the range of the variables' numeric IDs from its far end, with one
// removal rule and one description per pass. Throws if the IDs show no direction or the parts
// would be too small.
void ProjectModels::SavePartialRanges(const WorksetSpec& copy, int k, int fullNumber,
                                      std::vector<std::function<bool(const ModelTerm&)>>& removes,
                                      std::vector<CString>& descriptions) const {
  const NCDataSet* primary = GetDataSet(1);
  if (primary == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  const NCVariables* variables = GetVariables();
  // Captures the pointer by value, because the rules keep a copy of this function and run after
  // this call has returned.
  auto numericID = [variables](unsigned long id) {
    const VariableInfo* info = variables != nullptr ? (*variables)[id] : nullptr;
    return info != nullptr ? info->GetUserFloatID(3) : NCMisVal<float>;
  };
  const NCIntegralVector<unsigned long, 0>* datasetVariables = primary->GetVarIDs();
  const int count = datasetVariables != nullptr ? datasetVariables->Size() : 0;
  float first = NCMisVal<float>, last = NCMisVal<float>;
  for (int j = 1; j <= count - 2 && IsNCMisVal(first); ++j) first = numericID((*datasetVariables)[j]);
  for (int j = count; j >= 1 && IsNCMisVal(last); --j) last = numericID((*datasetVariables)[j]);
  primary->DecrementUseCount();
  const CString tooFew("Unable to create partial model. There are too few remaining variables.");
  if (IsNCMisVal(first) || IsNCMisVal(last) || first == last) throw NCError(tooFew);
  // The direction comes from the first and last numeric IDs in dataset order; spectra stored from
  // high to low, for example, are cut at the low end.
  const bool ascending = last > first;
  std::vector<float> values;
  for (int t = copy.SizeTerms(); t >= 1; --t) {
    const ModelTerm& term = *copy.GetModelTerm(t);
    float value = NCMisVal<float>;
    for (int f = 1; f <= term.GetTermOrder(); ++f) {
      const float id = numericID(term.GetMotherVariable(f));
      if (IsNCMisVal(id)) continue;
      // A term of several variables is ranked by the ID nearest the start of the range: the
      // smallest when ascending, the largest when descending.
      if (IsNCMisVal(value) || (ascending ? id < value : id > value)) value = id;
    }
    if (!IsNCMisVal(value)) values.push_back(value);
  }
  if (ascending)
    std::sort(values.begin(), values.end());
  else
    std::sort(values.begin(), values.end(), std::greater<float>());
  const int n = static_cast<int>(values.size());
  // The range is divided into k + 1 parts. With 40 values and k = 3 the step is 10, and the
  // thresholds are the values at offsets 30, 20 and 10. At least four values per part are
  // required, so k = 3 needs 16 or more.
  const int step = n / (k + 1);
  if (step < 4) throw NCError(tooFew);
  for (int w = 1; w <= k; ++w) {
    const float threshold = values[static_cast<std::size_t>(n - w * step)];
    // The value at the threshold itself stays. One variable beyond it is enough to remove the
    // term, while a variable without a numeric ID does not count, so a term with none stays in all
    // passes.
    removes.push_back([numericID, threshold, ascending](const ModelTerm& term) {
      for (int f = 1; f <= term.GetTermOrder(); ++f) {
        const float id = numericID(term.GetMotherVariable(f));
        if (!IsNCMisVal(id) && (ascending ? id > threshold : id < threshold)) return true;
      }
      return false;
    });
    CString text;
    // The share is nominal, taken from the number of parts and not from the terms left: with k = 3
    // and full model 8 the passes read "75.0% M8", "50.0% M8" and "25.0% M8".
    text.Format("%.1f%% M%i", static_cast<double>(k - w + 1) / (k + 1) * 100.0, fullNumber);
    descriptions.push_back(text);
  }
}
