/*
 * Opens, shares, saves and closes projects held in a stream source, and reads and writes the
 * project stream with the project-wide state. Opening goes from GetProject to Init, which reads
 * the variables and observations before the project stream, because the reader of that stream asks
 * them for batch and phase identifiers. TryToRead and TryToWrite report failure by throwing a bool
 * and leave a text in readFailure or writeFailure; their callers turn this into a return value or
 * an NCError. Projects live by use counts, and the list of open projects holds one count for each
 * entry. Messages go out through Send, which lends its payload to the listeners for the length of
 * the broadcast.
 */
#include "project/core/NCProject.h"
#include "project/core/ProjectObjects.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <strings.h>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "platform/ncutil/NCError.h"
#include "project/classes/ProjectClassSetup.h"
#include "project/settings/ProjectSettings.h"
#include "project/streams/ProjectFileChecks.h"
#include "project/streams/ProjectStreamNames.h"
#include "project/version/ProjectVersion.h"
#include "spectral/SpectralModel.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/files/OvPath.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

// The number is the layout version of the project stream. UStreamableRead takes 4 as a stream
// directory and 1 to 3 as the older sequential layouts, so a changed layout needs a new number and
// a branch there.
OV_DEFINE_USTREAMABLE_DATA(NCProject, 4, "Project")

namespace {

// The list is built on the first call, so it does not depend on the order in which other static
// objects are set up.
std::vector<NCProject*>& OpenProjectList() {
  static std::vector<NCProject*> projects;
  return projects;
}

const char* const kInitCaption = "Initializing Project";

// Ignores case. A null name matches nothing, not even another null.
bool SameFileName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// The error_code overload turns a path that cannot be examined into false instead of an exception.
bool IsRegularFile(const CString& path) {
  std::error_code error;
  return !path.IsEmpty() && std::filesystem::is_regular_file(path.GetString(), error);
}

// The folder part of a path written with either separator, including the
// last separator; empty when there is none.
std::string FolderWithSeparator(const std::string& path) {
  // Both separators count, whatever the platform, since a stored path may come from another one:
  // "a\b/c" gives "a\b/".
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string AfterLastSeparator(const std::string& path) {
  const std::size_t last = path.find_last_of("\\/");
  // A bare file name comes back whole; a path that ends in a separator gives an empty string.
  return last == std::string::npos ? path : path.substr(last + 1);
}

}  // namespace

// ------------------------------------------------------------ construction

NCProject::NCProject()
    : variables(std::make_unique<NCVariables>()),
      observations(std::make_unique<NCObservations>()),
      name(LanguageString::Get(10261)),
      projectID(GetUniqueID()) {
  InitBroadCastMap();
}

NCProject::~NCProject() {
  // Sent first, while the members are still there for listeners that ask back. RemoveProject sends
  // the same message, so a listener can get it twice for one project.
  Send(ProjectClosing, 0, nullptr, nullptr);
  ReleasePredictionsAndPredSet();
  // Whatever still points here learns that the project is gone, so that a
  // last release neither saves into it nor calls back.
  projectobjects::ForEach<NCDataSet>(this, [](NCDataSet& dataSet) { dataSet.ProjectDestroyed(); });
  projectobjects::ForEach<ProjectionModel>(this, [](ProjectionModel& model) { model.ProjectDestroyed(); });
  projectobjects::ForEach<PSPipe>(this, [](PSPipe& pipe) { pipe.ProjectDestroyed(); });
  // Each dataset in the set carries one use count taken for the lock. It is given back after the
  // ProjectDestroyed calls above, as it may be the last one.
  for (NCDataSet* locked : lockedDataSets) locked->DecrementUseCount();
  lockedDataSets.clear();
  temporaryDataSets.clear();
  primaryDataSetHold.Reset();
}

ClassID* NCProject::GetClassID() {
  static ClassID id("NCProject");
  return &id;
}

// Level 0 is this class; each higher level is passed to the base class with one taken off.
ClassID* NCProject::IsClass(int level) const {
  return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

// Puts the payload in broadcastData while the listeners are called and then restores the previous
// one. When a listener causes a second Send, that one's payload is seen inside it, and the
// remaining listeners of the first message find their own again. The payload may be a local of the
// caller, so listeners must not keep the pointer.
void NCProject::Send(std::uint32_t message, std::int32_t value, const void* what, SyncClass* sync) const {
  NCProject* self = const_cast<NCProject*>(this);
  const void* previous = broadcastData;
  broadcastData = what;
  self->BroadCast(message, value, sync);
  broadcastData = previous;
}

void NCProject::Announce(Broadcasts message, const void* what) {
  // For ModelAboutToBeDeleted the payload must point to an int, which is also sent as the message
  // value. Other messages go out with the value 0.
  const std::int32_t value =
      message == ModelAboutToBeDeleted && what != nullptr ? *static_cast<const int*>(what) : 0;
  Send(message, value, what, nullptr);
}

void NCProject::SetActiveProject() {
  Send(ProjectMadeActive, 0, nullptr, nullptr);
  // The active model is announced again after the project, so that listeners switch to the model
  // of this project. With 0 there is no active model to announce.
  if (GetActiveModel() != 0) {
    const std::pair<int, bool> what(GetActiveModel(), IsModelGroupSelected());
    Send(ActiveModelChanged, 0, &what, nullptr);
  }
}

// ---------------------------------------------------- the open projects

const std::vector<NCProject*>* NCProject::GetProjects() { return &OpenProjectList(); }

void NCProject::AddProject() {
  std::vector<NCProject*>& list = OpenProjectList();
  // A second call adds neither an entry nor a count, so the single release in RemoveProject stays
  // in balance.
  if (std::find(list.begin(), list.end(), this) != list.end()) return;
  list.push_back(this);
  IncrementUseCount();
}

void NCProject::RemoveProject() {
  Send(ProjectClosing, 0, nullptr, nullptr);
  std::vector<NCProject*>& list = OpenProjectList();
  auto found = std::find(list.begin(), list.end(), this);
  // A project that is not on the list has still sent ProjectClosing, but it gives back no count,
  // since the list holds none for it.
  if (found == list.end()) return;
  CacheClear();
  list.erase(found);
  // Comes last because it may delete this project; no member may be touched afterwards.
  DecrementUseCount();
}

void NCProject::DiscardDataSetChanges() {
  projectobjects::ForEach<NCDataSet>(this, [](NCDataSet& dataSet) { dataSet.DiscardChanges(); });
}

// Const, so that holders of a const pointer can release the project too. The last release deletes
// the object, and the caller's pointer is then dead.
void NCProject::DecrementUseCount() const {
  if (--useCount > 0) return;
  delete this;
}

// ------------------------------------------------------------- opening

NCProject* NCProject::GetProject(OvStreamSource* source, bool announce) {
  // The project returned carries one use count for the caller, besides the one that AddProject
  // takes for the list. Failure does not give null: it throws an NCError with the reason from
  // Init.
  auto* project = new NCProject;
  project->IAmCreated();
  if (source == nullptr || !project->Init(source, false)) {
    if (source != nullptr) source->CleanUp();
    // The user is told why, not only that the project did not open.
    CString text("The project could not be initialized.");
    if (!project->initFailure.IsEmpty()) text += CString("\n") + project->initFailure;
    // The text has been copied from initFailure by now; this release may delete the project.
    project->DecrementUseCount();
    throw NCError(text);
  }
  project->AddProject();
  if (announce) project->Send(ProjectOpened, 0, nullptr, nullptr);
  return project;
}

// Finds the project among the open ones or opens it through the data source of this one. A project
// returned carries a use count for the caller. Null means that it is not open and onlyIfOpen was
// set, that the synchronization was not granted, or that no stream source was to be had; a missing
// or unusable file throws an NCError.
NCProject* NCProject::GetProject(const char* path, unsigned long id, bool, bool onlyIfOpen) const {
  // A project that is open already is shared.
  if (id != NoIdentifier) {
    // Several open projects can share an identifier. The one whose file name matches the path
    // wins, wherever it stands in the list; without such a match the first one with the identifier
    // is taken.
    NCProject* firstWithID = nullptr;
    for (NCProject* open : OpenProjectList()) {
      if (open->GetProjectID() != id) continue;
      if (firstWithID == nullptr) firstWithID = open;
      const OvStreamSource* source = open->GetDataSource();
      // Without a path the identifier alone decides, so the first project that has it is returned.
      if (path == nullptr || (source != nullptr && SameFileName(source->GetStreamFileName(), path))) {
        open->IncrementUseCount();
        return open;
      }
    }
    if (firstWithID != nullptr) {
      firstWithID->IncrementUseCount();
      return firstWithID;
    }
  }
  const std::string given = path != nullptr ? path : "";
  CString candidate(given.c_str());
  // A path that no longer leads to a file is tried in the folder of this project. With this
  // project at /data/upper and the given path D:\old\lower, the candidate becomes /data/lower.
  // This also resolves the bare file names that SetConnectedProjectPathAndID stores.
  if (!IsRegularFile(candidate) && dataSource != nullptr) {
    const std::string folder = FolderWithSeparator(dataSource->GetSourceFileName().GetString());
    if (!folder.empty()) candidate = CString((folder + AfterLastSeparator(given)).c_str());
  }
  if (!IsRegularFile(candidate)) {
    CString text;
    text.Format("The project %s could not be found. You will need to open it it manually.",
                OvGetFileTitle(given.c_str()).GetString());
    throw NCError(text);
  }
  // A file that cannot be found has thrown above, so null here means that it exists but is not
  // open.
  if (onlyIfOpen) return nullptr;

  SyncClass sync("Open Project");
  // Listeners get the path and the sync object before anything is opened, so that the opening can
  // still be given up without a trace.
  Send(ConnectedProjectAboutToOpen, 0, candidate.GetString(), &sync);
  if (!sync.AttemptToSynchronize()) return nullptr;

  NCProject* opened = nullptr;
  CString message;
  // Runs twice at most: after the retry the candidate equals the given path, so the test for
  // another try fails and the message is thrown.
  for (;;) {
    if (dataSource == nullptr) return nullptr;
    OvStreamSource* source = dataSource->GetStreamSource(candidate.GetString());
    if (source == nullptr) return nullptr;
    try {
      // Opened without an announcement, because the identifier is not checked yet. ProjectOpened
      // follows below, once the project is accepted.
      opened = GetProject(source, false);
    } catch (const Exception&) {
      opened = nullptr;
    }
    if (opened != nullptr && id != NoIdentifier && opened->GetProjectID() != id) {
      // Two counts have to go: RemoveProject gives back that of the list, the next line the one
      // GetProject took for the caller.
      opened->RemoveProject();
      opened->DecrementUseCount();
      opened = nullptr;
      // The message is set only while empty, so when both tries fail the user reads the reason of
      // the first.
      if (message.IsEmpty()) message = "The project is no longer valid.";
    } else if (opened == nullptr && message.IsEmpty()) {
      message = "Unable to open project.";
    }
    if (opened != nullptr) break;
    // The folder's file was not the one: the given path itself, when it
    // exists, gets one more try.
    if (!SameFileName(candidate.GetString(), given.c_str()) && IsRegularFile(CString(given.c_str()))) {
      candidate = CString(given.c_str());
      continue;
    }
    throw NCError(message);
  }
  sync.SyncDone();
  opened->Send(ProjectOpened, 0, nullptr, nullptr);
  return opened;
}

// Reads the project from the source or, with create, writes a new one to it, and then sets up
// models, datasets and settings the same way for both. Exceptions and the bool of the stream
// helpers end here: the result is false and the reason is in initFailure, which stays empty for a
// null source.
bool NCProject::Init(OvStreamSource* source, bool create) {
  initFailure = CString();
  readFailure = CString();
  try {
    // Set before anything else, since TryToRead and TryToWrite throw when there is no data source.
    dataSource = source;
    if (source == nullptr) return false;
    const CString title = OvGetFileTitle(source->GetStreamFileName());
    if (!create) {
      TryToRead(*variables, GetStreamName(VariablesStream, 0).GetString());
      TryToRead(*observations, GetStreamName(ObservationsStream, 0).GetString());
      ReadProjectStream();
      // After ReadProjectStream, which brings in the stored name: the file's title overrides it,
      // so a renamed file shows its present name.
      if (!title.IsEmpty()) name = title;
      std::unique_ptr<ProjectVersion> version(ProjectVersion::GetProjectVersion(source));
      // Without a version record that can be read, creatorProjectVersion keeps the value it had.
      if (version) creatorProjectVersion = version->GetCreatorProjectVersion();
    } else {
      // Here the title is taken before the streams are written, so that the new file stores the
      // right name.
      if (!title.IsEmpty()) name = title;
      TryToWrite(*variables, GetStreamName(VariablesStream, 0).GetString());
      TryToWrite(*observations, GetStreamName(ObservationsStream, 0).GetString());
      WriteProjectStream();
      ProjectVersion version;
      TryToWrite(version, ProjectVersion::GetVersionInfoStreamName());
      creatorProjectVersion = version.GetCreatorProjectVersion();
    }
    InitModels();
    // Once the models' records are read (they name their worksets), and
    // before a caller draws a new identifier for the project.
    if (!create) ReserveStoredIdentifiers();
    if (creatorProjectVersion <= 4) UpdateModelInfos();
    // Reading the project stream only noted the number of the active model. It can be selected now
    // that InitModels has set up the models.
    if (storedActiveModel != 0) SetActiveModel(storedActiveModel, false);
    // The baseline for FinalModelsToWrite, which compares the later list with it to see whether
    // the final models were changed since opening.
    finalModelsAtRead = GetFinalModels();
    numDataSets = SearchNumDataSets();
    // A wavelet-compressed filter (alone, before or after OSC) leaves the
    // centred-and-scaled coefficients without meaning for the user: the
    // series lists hide them for such a project.
    isWSCProject = false;
    {
      StreamTypes kind = AnySpectralModelStream;
      SpectralModel* filter = GetSpectralModel(kind);
      if (filter != nullptr) {
        isWSCProject = filter->GetWCSModel() != nullptr;
        // GetSpectralModel hands out a use count with the filter, so it is released once the
        // question is answered.
        filter->DecrementUseCount();
      }
    }
    // Settings that cannot be read must not lock the user out of intact
    // data and models: the project opens with default settings, says so
    // once, and the stored stream stays as it is until the project is saved.
    CString settingsProblem;
    projectSettings = OvPointer<ConfigurationSection>(ProjectSettings::LoadOrDefaults(*source, settingsProblem));
    if (!settingsProblem.IsEmpty())
      UserComm::GetUserComm()->InformUser(
          (CString("The settings of the project (stream \"ProjectSettings\") could not be read and were reset to "
                   "their defaults: the import description, the default selections of variables, terms, "
                   "observations and batches, the audit-trail settings and the program's other project settings. "
                   "The stored settings are replaced only when the project is saved.\n\n") +
           settingsProblem)
              .GetString(),
          kInitCaption, 0);
    Send(ProjectInitialized, 0, nullptr, nullptr);
    checkPredictionsetMissing = !IsBatchProject();
    return true;
  } catch (const Exception& error) {
    // An Exception is shown to the user at once. The bool below is not: its text only goes to
    // initFailure, from where GetProject puts it into its own error.
    initFailure = error.Why();
    UserComm::GetUserComm()->FatalError(error.Why().GetString(), kInitCaption);
    return false;
  } catch (bool) {
    if (create)
      initFailure = writeFailure.IsEmpty() ? CString("The project file could not be written.") : writeFailure;
    else
      initFailure = readFailure.IsEmpty() ? CString("The project file could not be read.") : readFailure;
    return false;
  }
}

// Finds the highest identifier used by the project, its variables, observations, batches and
// worksets, and reserves all up to it, so that GetUniqueID cannot give a new object one that is
// taken. With 12, 40 and 37 in the project, everything through 40 is reserved.
void NCProject::ReserveStoredIdentifiers() const {
  // Markers (the constant variable, "no batch") lie above the largest
  // identifier and are left out.
  DWORD highest = 0;
  auto take = [&highest](unsigned long id) {
    if (id <= kMaxUniqueID) highest = std::max(highest, static_cast<DWORD>(id));
  };
  take(projectID);
  if (variables != nullptr)
    for (auto it = variables->begin(); it != variables->end(); ++it) take(it->first);
  if (observations != nullptr)
    for (auto it = observations->begin(); it != observations->end(); ++it) {
      take(it->first);
      if (it->second != nullptr) take(static_cast<const ObservationInfo*>(it->second)->GetBatch());
    }
  // i is a position in the model list, not a model number; GetModelNumber translates it. A model
  // whose record cannot be had is passed over.
  for (int i = 1; i <= GetNumModels(); ++i) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(GetModelNumber(i)));
    if (info) take(static_cast<std::uint32_t>(info->worksetID));
  }
  ReserveUniqueIDsThrough(highest);
}

// A lighter opening than Init: variables and observations stay the empty lists of the constructor,
// and neither models nor settings are loaded. IsBatchProject can still answer, because
// UStreamableRead hands the batch identifier of the import settings to the observations.
bool NCProject::ReadHeadersAndVersion(OvStreamSource* source) {
  try {
    dataSource = source;
    if (source == nullptr) return false;
    const CString title = OvGetFileTitle(source->GetStreamFileName());
    ReadProjectStream();
    if (!title.IsEmpty()) name = title;
    std::unique_ptr<ProjectVersion> version(ProjectVersion::GetProjectVersion(source));
    if (version) creatorProjectVersion = version->GetCreatorProjectVersion();
    return true;
  } catch (const Exception& error) {
    UserComm::GetUserComm()->FatalError(error.Why().GetString(), kInitCaption);
    return false;
  } catch (bool) {
    return false;
  }
}

int NCProject::IsOnlineProject(const OvStreamSource* source) {
  return source != nullptr ? ProjectFileChecks::IsOnlineProject(*source) : 0;
}

// --------------------------------------------------------- simple state

CString NCProject::GetName() const {
  // The name follows the file even in this const method: after a change of the file name the next
  // call takes over the new title. Without a source or a title the last known name stays.
  if (dataSource != nullptr) {
    const CString title = OvGetFileTitle(dataSource->GetStreamFileName());
    if (!title.IsEmpty() && title != name) name = title;
  }
  return name;
}

CString NCProject::GetDataSetName(int number) const {
  // Datasets are counted from 1, so number 1 is entry 0. With three datasets, 0 and 4 both throw.
  if (number < 1 || number > static_cast<int>(dataSetNames.size())) {
    CString text;
    text.Format("There is no dataset number %i.", number);
    throw InvalidArgument(text);
  }
  return dataSetNames[number - 1];
}

void NCProject::GetProjectOptions(NCProjectOptions* copy) const {
  if (copy != nullptr) *copy = projectOptions;
}

void NCProject::SetProjectOptions(const NCProjectOptions& options) {
  CacheClear();
  projectOptions = options;
  SetProjectModelOptions(options);
  // Sent when the project and its models already have the new options, so a listener that asks
  // back gets those.
  Send(ProjectOptionsChanged, 0, nullptr, nullptr);
  isDirty = true;
}

void NCProject::SetBatchImportSettings(const BatchImportSettings* settings) {
  if (settings != nullptr)
    batchImportSettings = *settings;
  else
    batchImportSettings.Reset(false);
  isDirty = true;
}

CString NCProject::GetStreamName(StreamTypes type, int number) const {
  // The name depends on the version that created the project as well as on type and number, so
  // code that needs a stream should ask here instead of composing the name itself.
  return ProjectStreamNames::GetStreamName(type, number, creatorProjectVersion);
}

bool NCProject::IsBatchProject() const { return observations->GetBatchID() > 0; }

// A project with a connected path that is itself a batch project does not count as upper level.
bool NCProject::IsUpperLevel() const { return !connectedProjectPath.IsEmpty() && !IsBatchProject(); }

// Keeps just the file name of the path, so that the two projects can be moved together; GetProject
// later looks in the folder of this project. A null path removes the link, and the other two
// arguments are then ignored.
void NCProject::SetConnectedProjectPathAndID(unsigned long id, const char* path, int numberOfModels) {
  if (path != nullptr) {
    connectedProjectID = id;
    numObservationLevelModels = numberOfModels;
    connectedProjectPath = CString(AfterLastSeparator(path).c_str());
  } else {
    connectedProjectPath = CString();
    connectedProjectID = NoIdentifier;
    numObservationLevelModels = 0;
  }
  isDirty = true;
}

void NCProject::ConnectedProjectChanged(unsigned long oldID, unsigned long newID, const char* path, bool add) {
  if (IsBatchProject()) {
    UpdateBatchLevelLinks(oldID, newID, path, add);
    return;
  }
  // An upper-level project takes over a new path only while the identifier is unchanged. A null
  // path or a new identifier leaves its link as it is.
  if (!IsUpperLevel() || oldID != newID || path == nullptr || connectedProjectPath.IsEmpty()) return;
  // The same path in other case is no change and must not mark the project as dirty.
  if (SameFileName(connectedProjectPath.GetString(), path)) return;
  connectedProjectPath = path;
  batchInfoDirty = true;
  isDirty = true;
}

ConfigurationSection* NCProject::GetProjectSettings(const char* sectionName) {
  // Null while no settings are loaded, as after ReadHeadersAndVersion, so callers have to check
  // the result.
  if (projectSettings.Get() == nullptr || sectionName == nullptr) return nullptr;
  return projectSettings->CreateSubSection(sectionName);
}

const ConfigurationSection* NCProject::GetProjectSettings(const char* sectionName) const {
  return const_cast<NCProject*>(this)->GetProjectSettings(sectionName);
}

void NCProject::SetClassNames(const std::vector<CString>& names) {
  DumpCachedPredictions(0);
  Send(PredictionsInvalid, 0, nullptr, nullptr);
  classNames = names;
}

bool NCProject::HasPhases() const { return IsBatchProject() && observations->GetPhaseID() > 0; }

// Gives -1 outside a batch project. A batch project without class names counts as one phase, so 0
// names give 1 and 3 names give 3.
int NCProject::GetNumberOfPhases() const {
  if (!IsBatchProject()) return -1;
  return std::max(1, static_cast<int>(classNames.size()));
}

CString NCProject::GetClassPhaseName(int number) const {
  return ProjectClassSetup::GetClassPhaseName(classNames, number);
}

int NCProject::GetClassPhaseNumber(const CString& text) const {
  return ProjectClassSetup::GetClassPhaseNumber(classNames, text);
}

namespace {

// The workset of a model, released when the holder goes.
struct HeldWorksetSpec {
  // Carries the use count that came with GetWSSpec; may be null. The lists handed out by
  // PhaseTrims belong to the workset, so they may be used only while the holder lives.
  const WorksetSpec* spec;
  ~HeldWorksetSpec() {
    if (spec != nullptr) spec->DecrementUseCount();
  }
  // The trims of the phase, or null when the workset has none for it.
  const TrimPhaseSpecsVector::SpecList* PhaseTrims(int phase) const {
    const TrimPhaseSpecsVector* trims = spec ? spec->GetTrimPhaseSpecsVector() : nullptr;
    if (trims == nullptr || trims->Size() == 0) return nullptr;
    const auto found = trims->Get()->find(phase);
    return found == trims->Get()->end() ? nullptr : found->second;
  }
};

}  // namespace

// Removes the rows of a phase that the trims of the model's workset exclude, from the data and the
// identifiers alike. Entry k of observationIDs must belong to row k on entry, and still does on
// return. Without trims for the phase both stay untouched.
void NCProject::TrimPhase(int phase, int model, NCIntegralVector<unsigned long, 0>& observationIDs,
                          NCIntegralVector<unsigned long, 0> variableIDs, NCDataMatrix<float>& data) const {
  const HeldWorksetSpec held{GetWSSpec(model)};
  const TrimPhaseSpecsVector::SpecList* specs = held.PhaseTrims(phase);
  if (specs == nullptr) return;
  const int rows = data.SizeRows();
  std::unique_ptr<NCIntegralVector<int, -99>> starts(
      batchImportSettings.GetBatchBeginnings(GetObservations(), &observationIDs));
  NCIntegralVector<int, -99> excluded;
  // Every trim works on the untrimmed data and adds to one list; the rows go in a single step
  // after the loop. Removing them in between would shift the row numbers and batch beginnings that
  // the next trim relies on.
  for (TrimPhasSpecs* spec : *specs) {
    if (spec == nullptr) continue;
    unsigned long variable = 0;
    std::unique_ptr<NCDataVector<float>> column;
    if (spec->SupplyVar(variable)) {
      // Positions count from 1, and -1 means not found. A trim whose variable is not among the
      // columns gets a null column.
      const int at = variableIDs.Find(variable, Unsorted, 1, -1);
      if (at >= 1 && at <= data.SizeColumns()) column = std::make_unique<NCDataVector<float>>(data.GetColumn(at));
    }
    spec->GetExcluded(rows, &excluded, starts.get(), column.get());
  }
  if (excluded.empty()) return;
  // The identifiers are reduced by the rows to keep, the data by the rows to drop. With 6 rows and
  // 2 and 5 excluded, kept is 1, 3, 4, 6. Without a complement neither is changed, so they cannot
  // get out of step.
  std::unique_ptr<NCIntegralVector<int, -99>> kept(NCMatUtilities::ComplementVector(&excluded, rows, 1));
  if (kept == nullptr) return;
  observationIDs.Reduce(*kept);
  data.RemoveRows(excluded);
}

bool NCProject::IsPhaseTrimmed(int phase, int model) const {
  const HeldWorksetSpec held{GetWSSpec(model)};
  // Tells whether trims are defined for the phase, not whether they would exclude any row.
  return held.PhaseTrims(phase) != nullptr;
}

void NCProject::ReleaseLockedModelsAndDatasets() const {
  // Locks nest: going from 2 to 1 releases nothing, going from 1 to 0 releases models and
  // datasets. The count does not fall below 0.
  if (lockCount > 0) --lockCount;
  if (lockCount > 0) return;
  ReleaseLockedModels();
  std::set<NCDataSet*> released;
  // The set is emptied before the first release, so a dataset that reaches back into the project
  // while it goes cannot disturb the loop.
  released.swap(lockedDataSets);
  for (NCDataSet* dataSet : released) dataSet->DecrementUseCount();
}

void NCProject::AddSecondaryObservationID(const char* label) {
  observations->AddSecondaryID(label);
  isDirty = true;
}

void NCProject::RemoveSecondaryObservationID(const char* label) {
  observations->RemoveSecondaryID(label);
  isDirty = true;
}

void NCProject::AddSecondaryVariableID(const char* label) {
  variables->AddSecondaryID(label);
  isDirty = true;
}

CString NCProject::GetModelUnavailableText(int number) const {
  CString text;
  // A number missing from the model list is told apart from a model that is listed but cannot be
  // read.
  if (GetModelIndex(number) < 0)
    text.Format("Model %i does not exist.", number);
  else
    text.Format("Model %i could not be read. The project file seems to be corrupt.", number);
  return text;
}

// ------------------------------------------------------------- streams

void NCProject::TryToRead(UStreamBase& object, const char* streamName) const {
  if (dataSource == nullptr) throw false;
  const char* file = dataSource->GetStreamFileName();
  const std::string fileName = file != nullptr ? file : "";
  std::unique_ptr<std::istream> in(dataSource->GetIStream(streamName));
  if (!in) {
    // A file without the project's own streams (an empty file is one) is no
    // project; a stream that is there but does not open is damaged.
    readFailure = CString((dataSource->StreamExists(streamName)
                               ? "The stream \"" + std::string(streamName) + "\" of " + fileName +
                                     " could not be opened. The project file seems to be corrupt."
                               : "The file " + fileName + " holds no project: it has no stream \"" +
                                     std::string(streamName) + "\".")
                              .c_str());
    throw false;
  }
  *in >> object;
  if (!in->good()) {
    readFailure = CString(("The stream \"" + std::string(streamName) + "\" of " + fileName +
                           " could not be read. The project file seems to be corrupt.")
                              .c_str());
    throw false;
  }
}

void NCProject::TryToWrite(const UStreamBase& object, const char* streamName) const {
  writeFailure = CString();
  // The system's reason, read right after the call that failed: a disk full
  // from the first record on is told as such.
  // The file is the name the user knows; the stream is the detail.
  const auto failed = [&] {
    // Saved before any other call, as the calls below may change errno.
    const int error = errno;
    const char* file = dataSource != nullptr ? dataSource->GetStreamFileName() : nullptr;
    CString where;
    if (file != nullptr && *file != '\0')
      where.Format("The project file %s could not be written (stream \"%s\")", file, streamName);
    else
      where.Format("The stream \"%s\" could not be written", streamName);
    // An errno of 0 means that the system gave no reason, and the sentence then ends after the
    // stream name. Otherwise its text follows a colon, for instance "No space left on device".
    writeFailure = error != 0 ? where + ": " + std::strerror(error) + "." : where + ".";
    return false;
  };
  if (dataSource == nullptr) throw false;
  // Clears what an earlier, unrelated call may have left, which would otherwise be reported as the
  // cause.
  errno = 0;
  std::unique_ptr<std::ostream> out(dataSource->GetOStream(streamName));
  if (!out) throw failed();
  *out << object;
  if (!out->good()) throw failed();
  // Buffered data may reach the file only now, so a full disk can show up here after a write that
  // seemed to succeed.
  out->flush();
  if (!out->good()) throw failed();
}

// The public members give the system's exception: the bool the stream
// helpers throw stays inside the project.
void NCProject::ReadState() {
  readFailure = CString();
  try {
    ReadProjectStream();
  } catch (bool) {
    throw NCError(readFailure.IsEmpty() ? CString("The project stream could not be read.") : readFailure);
  }
}

void NCProject::SaveState() const {
  try {
    WriteProjectStream();
  } catch (bool) {
    throw NCError(CString("The project stream could not be written to the project file."));
  }
}

NCIntegralVector<int, -99> NCProject::FinalModelsToWrite() const {
  // The model list starts without final models after opening; what was
  // stored holds until the list sets its own.
  const NCIntegralVector<int, -99> current = GetFinalModels();
  // With 3 and 5 stored and an empty list after opening, the list still equals finalModelsAtRead
  // when nothing was set, so 3 and 5 are written again. Once the list holds 2, it differs and 2 is
  // written.
  return current == finalModelsAtRead ? storedFinalModels : current;
}

// The flag makes the project's part go out once, even when the call arrives by more than one path;
// UStreamableReset clears it for the next run. The chain stops at the first part that fails.
bool NCProject::UStreamableStartWrite(std::ostream& os) {
  if (projectStarted) return true;
  projectStarted = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool NCProject::UStreamableStartRead(std::istream& is) {
  if (projectStarted) return true;
  projectStarted = true;
  // The base classes are not read here, unlike in the writing counterpart, because UStreamableRead
  // reads them itself.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void NCProject::UStreamableReset() {
  projectStarted = false;
  UStreamBase::UStreamableReset();
}

bool NCProject::UStreamableWrite(std::ostream& os) {
  // The entry numbers are part of the file format and must match those in ReadStreamDirectory.
  // Number 9 is neither written nor read.
  OutputStreamDirectory dir(os, 12);
  dir.GetOutput(0) << FinalModelsToWrite();
  WriteBinaryString(connectedProjectPath.GetString(), dir.GetOutput(1));
  // Identifiers are stored in four bytes, whatever the size of unsigned long on the platform.
  const std::uint32_t id = static_cast<std::uint32_t>(projectID);
  const std::uint32_t connectedID = static_cast<std::uint32_t>(connectedProjectID);
  const std::int32_t observationLevelModels = numObservationLevelModels;
  const std::int32_t active = GetActiveModel();
  const std::int32_t transform = transformState;
  WriteFourBytes(&id, 1, dir.GetOutput(2));
  WriteFourBytes(&connectedID, 1, dir.GetOutput(3));
  WriteFourBytes(&observationLevelModels, 1, dir.GetOutput(4));
  dir.GetOutput(5) << batchImportSettings;
  WriteFourBytes(&active, 1, dir.GetOutput(6));
  WriteBinaryString(name.GetString(), dir.GetOutput(7));
  WriteFourBytes(&transform, 1, dir.GetOutput(8));
  dir.GetOutput(10) << projectOptions;
  std::ostream& classes = dir.GetOutput(11);
  // The count goes in front of the names, because the reader needs it to know how many strings
  // follow.
  const std::uint32_t classCount = static_cast<std::uint32_t>(classNames.size());
  WriteFourBytes(&classCount, 1, classes);
  for (const CString& className : classNames) WriteBinaryString(className.GetString(), classes);
  std::ostream& batches = dir.GetOutput(12);
  const std::uint32_t batchCount = static_cast<std::uint32_t>(batchNames.size());
  WriteFourBytes(&batchCount, 1, batches);
  for (const auto& [batchID, batchName] : batchNames) {
    const std::uint32_t storedID = static_cast<std::uint32_t>(batchID);
    WriteFourBytes(&storedID, 1, batches);
    WriteBinaryString(batchName.GetString(), batches);
  }
  isDirty = false;
  dir.Close();
  return os.good();
}

namespace {

// For entries that every project stream of this layout must have: a missing or cut-off one throws,
// which ReadStreamDirectory turns into false.
void ReadRequiredString(CString& text, InputStreamDirectory& dir, unsigned short id) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
  if (!ReadBinaryString(text, *in) || !in->good()) throw OvStreamError(CString("Error when reading from stream"));
}

}  // namespace

bool NCProject::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    NCIntegralVector<int, -99> finals;
    ReadFromStreamDir(static_cast<UStreamBase&>(finals), dir, 0, true);
    CString path;
    ReadRequiredString(path, dir, 1);
    std::uint32_t id = 0, connectedID = 0;
    std::int32_t observationLevelModels = 0, active = 0, transform = 0;
    ReadFromStreamDir(id, dir, 2, true);
    ReadFromStreamDir(connectedID, dir, 3, true);
    ReadFromStreamDir(observationLevelModels, dir, 4, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(batchImportSettings), dir, 5, true);
    ReadFromStreamDir(active, dir, 6, true);
    CString storedName;
    ReadRequiredString(storedName, dir, 7);
    ReadFromStreamDir(transform, dir, 8, true);
    NCProjectOptions options;
    ReadFromStreamDir(static_cast<UStreamBase&>(options), dir, 10, true);
    // The required entries were read into locals, so a failure up to here has changed no member
    // but batchImportSettings, which is read in place.
    storedFinalModels = finals;
    connectedProjectPath = path;
    projectID = id;
    connectedProjectID = connectedID;
    numObservationLevelModels = observationLevelModels;
    storedActiveModel = active;
    name = storedName;
    transformState = transform;
    projectOptions = options;
    SetProjectModelOptions(options);
    classNames.clear();
    batchNames.clear();
    // Entries 11 and 12 may be missing, and the lists then stay empty. For a batch project with
    // phases UStreamableRead builds them afterwards.
    if (std::istream* in = dir.GetInput(11)) {
      std::uint32_t count = 0;
      // Every name takes at least its two length bytes.
      if (!ReadFourBytes(&count, 1, *in) || count > dir.GetEntrySize(11) / 2) return false;
      // The check above keeps a damaged count from asking for a huge block of memory here: an
      // entry of 10 bytes lets at most 5 names through.
      classNames.resize(count);
      for (CString& className : classNames)
        if (!ReadBinaryString(className, *in)) return false;
    }
    if (std::istream* in = dir.GetInput(12)) {
      std::uint32_t count = 0;
      // A batch takes at least 6 bytes, four for the identifier and two for the length of its
      // name, so an entry of 24 bytes can hold no more than 4.
      if (!ReadFourBytes(&count, 1, *in) || count > dir.GetEntrySize(12) / 6) return false;
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t batchID = 0;
        CString batchName;
        if (!ReadFourBytes(&batchID, 1, *in) || !ReadBinaryString(batchName, *in)) return false;
        // If an identifier occurs twice, emplace keeps the first name.
        batchNames.emplace(batchID, batchName);
      }
    }
    isDirty = false;
    dir.Close();
    return is.good();
  } catch (const OvStreamError&) {
    return false;
  }
}

// Reads the layouts without a directory, where the fields simply follow one another and the order
// of the reads is the format. Version 2 put the connection and batch settings in front of the
// common part, and version 3 the final models in front of those. A version 1 project has no stored
// identifier and keeps the one drawn in the constructor.
bool NCProject::ReadOldLayout(std::istream& is, int version) {
  if (version >= 3) {
    is >> storedFinalModels;
    if (!is.good()) return false;
  }
  if (version >= 2) {
    std::uint8_t hasPath = 0;
    ReadBytes(&hasPath, 1, is);
    CString path;
    // The path is in the stream only when the byte before it is not 0.
    if (hasPath != 0) ReadBinaryString(path, is);
    std::uint32_t id = 0, connectedID = 0;
    std::int32_t observationLevelModels = 0;
    ReadFourBytes(&id, 1, is);
    ReadFourBytes(&connectedID, 1, is);
    ReadFourBytes(&observationLevelModels, 1, is);
    if (!is.good()) return false;
    is >> batchImportSettings;
    if (!is.good()) return false;
    connectedProjectPath = path;
    projectID = id;
    connectedProjectID = connectedID;
    numObservationLevelModels = observationLevelModels;
  }
  std::int32_t active = 0, transform = 0;
  std::uint32_t count = 0;
  CString storedName;
  ReadFourBytes(&active, 1, is);
  ReadBinaryString(storedName, is);
  ReadFourBytes(&transform, 1, is);
  ReadFourBytes(&count, 1, is);
  // The dataset names are rebuilt from the dataset summaries.
  for (std::uint32_t k = 0; k < count && is.good(); ++k) {
    CString skipped;
    ReadBinaryString(skipped, is);
  }
  NCProjectOptions options;
  if (is.good()) options.OldRead(is);
  if (!is.good()) return false;
  storedActiveModel = active;
  name = storedName;
  transformState = transform;
  projectOptions = options;
  SetProjectModelOptions(options);
  return true;
}

bool NCProject::UStreamableRead(std::istream& is) {
  // Marks the number of datasets as not known yet; Init counts them later.
  numDataSets = -1;
  if (!UStreamableReadBases(is)) return false;
  // Clears what an earlier read left, since a version 1 stream brings no batch settings of its
  // own.
  batchImportSettings.Reset(false);
  const int version = GetUStreamVersionNumber();
  bool result = false;
  // A version outside 1 to 4 matches neither branch, and the result stays false.
  if (version == 4)
    result = ReadStreamDirectory(is);
  else if (version >= 1 && version <= 3)
    result = ReadOldLayout(is, version);
  InitDatasets();
  // The settings only fill a gap: a batch identifier that the observations already have is kept.
  // The same holds for the phase below.
  if (batchImportSettings.GetBatchID() > 0 && observations->GetBatchID() < 1)
    observations->SetBatchID(batchImportSettings.GetBatchID());
  if (batchImportSettings.GetPhaseID() > 0 && observations->GetPhaseID() < 1)
    observations->SetPhaseID(batchImportSettings.GetPhaseID());
  // A batch project with phases whose stream held no class names gets them, and its batch names,
  // set up from the import settings. This needs the variables and observations to be loaded
  // already.
  if (result && IsBatchProject() && observations->GetPhaseID() > 0 && classNames.empty()) {
    NCIntegralVector<unsigned long, 0> variableIDs, observationIDs;
    for (const auto& entry : *variables) variableIDs.push_back(entry.first);
    for (const auto& entry : *observations) observationIDs.push_back(entry.first);
    ProjectClassSetup::SetupClasses(*this, classNames, batchNames,
                                    batchImportSettings.GetDefaultClassInfoVector(true), observationIDs,
                                    &variableIDs);
  }
  return result;
}

bool NCProject::IsDirty() const {
  // The cheap questions come first; the datasets are searched only when all of these say no, and
  // the search ends at the first changed one.
  if (isDirty || variables->IsDirty() || observations->IsDirty() || HasPendingPipes()) return true;
  return projectobjects::FindFirst<NCDataSet>(this, [](const NCDataSet& dataSet) { return dataSet.IsDirty(); }) !=
         nullptr;
}

// Writes what has changed and stops with false at the first failure. ProjectSaved is sent only
// when every part has been written.
bool NCProject::Save() const {
  // Pipes changed by predictions and offsets go first; a stream that cannot
  // be opened keeps the rest waiting.
  if (!const_cast<NCProject*>(this)->WritePendingPipes()) return false;
  try {
    if (variables->IsDirty()) TryToWrite(*variables, GetStreamName(VariablesStream, 0).GetString());
    if (observations->IsDirty()) TryToWrite(*observations, GetStreamName(ObservationsStream, 0).GetString());
    // Collected first and written afterwards, so that no stream is written while ForEach is still
    // going through the project's objects.
    std::vector<NCDataSet*> changed;
    projectobjects::ForEach<NCDataSet>(this, [&](NCDataSet& dataSet) {
      if (dataSet.IsDirty()) changed.push_back(&dataSet);
    });
    for (NCDataSet* dataSet : changed) {
      TryToWrite(*dataSet, GetDataSetStreamName(dataSet).GetString());
      // The summary goes out right after its dataset, so that the two agree in the file.
      const NCDataSetInfo info(dataSet);
      WriteDataSetInfo(&info);
    }
    WriteProjectStream();
    const char* versionStream = ProjectVersion::GetVersionInfoStreamName();
    std::unique_ptr<ProjectVersion> version(ProjectVersion::GetProjectVersion(dataSource));
    // A record that was read is updated, and a missing one is replaced by a new, cleared record.
    // The case left over is a stream that exists but gives no record.
    if (version || !dataSource->StreamExists(versionStream)) {
      if (!version) {
        version = std::make_unique<ProjectVersion>();
        version->Clear();
      }
      version->SetLastModified();
      TryToWrite(*version, versionStream);
    } else {
      // A record that cannot be read is left as it is.
      UserComm::GetUserComm()->InformUser("The version record of the project could not be read; it was not updated.",
                                          OvSystemInfo::GetApplicationName().GetString(), 0);
    }
    // With no settings loaded nothing is written here, and a stored settings stream stays as it
    // is.
    if (projectSettings.Get() != nullptr && !ProjectSettings::Save(*projectSettings, *dataSource)) return false;
  } catch (bool) {
    return false;
  }
  Send(ProjectSaved, 0, nullptr, nullptr);
  return true;
}
