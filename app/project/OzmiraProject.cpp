// Opening, saving and closing the project object.
#include "app/project/OzmiraProject.h"
#include "app/project/OzmiraProjectSignals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <boost/signals2/signal.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/ReplacedFiles.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShareLock.h"
#include "project/core/NCProject.h"
#include "project/version/ProjectVersion.h"
#include "spectral/SpectralModel.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/ShFStream.h"
#include "utilities/files/TemporaryFolder.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/system/OvSystemInfo.h"


namespace {

// The stream source of an open project; it also tells whether the compound
// file is enciphered.
class ProjectStreamSource : public CompoundFileStreamSource {
public:
  using CompoundFileStreamSource::CompoundFileStreamSource;
  bool IsEncrypted() const { return m_compoundFile.IsEncrypted(); }
};

CString Formatted(const char* format, const char* a) {
  CString text;
  text.Format(format, a);
  return text;
}

CString Formatted(const char* format, const char* a, const char* b) {
  CString text;
  text.Format(format, a, b);
  return text;
}

CompoundFileStreamSource* SourceOf(const NCProject* project) {
  return project ? dynamic_cast<CompoundFileStreamSource*>(project->GetDataSource()) : nullptr;
}

// The spectral model of any kind, released on destruction.
struct SpectralModelHold {
  explicit SpectralModelHold(const NCProject* project) {
    NCProjectBase::StreamTypes type = static_cast<NCProjectBase::StreamTypes>(NCProject::AnySpectralModelStream);
    model = project ? project->GetSpectralModel(type) : nullptr;
  }
  ~SpectralModelHold() {
    if (model) model->DecrementUseCount();
  }
  SpectralModelHold(const SpectralModelHold&) = delete;
  SpectralModelHold& operator=(const SpectralModelHold&) = delete;
  SpectralModel* model = nullptr;
};

bool Exists(const char* path) { return FileExist(path) == 2; }

std::string NativeOf(const CString& path) {
  std::string native(path.GetString());
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

ProjectAccess& Access() {
  static ProjectAccess access = ProjectAccess::Changes;
  return access;
}

// The folder of this process under temporary in which read-only projects
// are unpacked: made on first use, removed at the process's end, and swept
// by a later start when the process was killed.
struct ReaderFolders {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<TemporaryFolder>> folders;
};
ReaderFolders& TheReaderFolders() {
  static ReaderFolders folders;
  return folders;
}

CString ReaderUnpackBase(const CString& temporary) {
  ReaderFolders& readers = TheReaderFolders();
  std::lock_guard<std::mutex> lock(readers.mutex);
  std::unique_ptr<TemporaryFolder>& folder = readers.folders[temporary.GetString()];
  if (!folder || !folder->IsMade() || FileExist(folder->Path().c_str()) != 1)
    folder = std::make_unique<TemporaryFolder>(temporary.GetString(), kReaderFolderPrefix, TemporaryFolder::Owned);
  return folder->IsMade() ? CString(folder->Path().c_str()) : CString();
}

}  // namespace

void RemoveReaderUnpackFolders() {
  ReaderFolders& readers = TheReaderFolders();
  std::lock_guard<std::mutex> lock(readers.mutex);
  readers.folders.clear();
}

ProjectAccess GetProjectAccess() { return Access(); }
void SetProjectAccess(ProjectAccess access) { Access() = access; }

// ------------------------------------------------------------------ objects

namespace {

// Listens to every project of the layer below and passes on the deletions
// of the project that the owner holds at that moment. The deletion may
// still be refused after the announcement (a question, another listener),
// so the owner hears of it only once it is done.
class ModelDeletionListener : public ConstructDestructMessage {
public:
  // Not registered as a live object itself: nobody looks it up by class.
  explicit ModelDeletionListener(OzmiraProject& owner) : owner(owner) {
    IWantToKnow(NCProject::GetClassID(), this, ProjectModels::ModelAboutToBeDeleted);
  }

  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override {
    if (message != static_cast<int>(ProjectModels::ModelAboutToBeDeleted) || wrapper == nullptr ||
        owner.GetProject() == nullptr ||
        wrapper->sender != static_cast<ConstructDestructMessage*>(owner.GetProject())) {
      ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
      return;
    }
    const int model = wrapper->value;
    if (wrapper->sync != nullptr)
      wrapper->sync->QuePostOperation(new AfterDeletion(owner, model), 0);
    else
      owner.OnModelDeleted(model);
  }

private:
  class AfterDeletion : public OperationBase {
  public:
    AfterDeletion(OzmiraProject& owner, int model) : owner(owner), model(model) {}
    void Execute() override { owner.OnModelDeleted(model); }

  private:
    OzmiraProject& owner;
    int model;
  };

  OzmiraProject& owner;
};

}  // namespace

OzmiraProject::OzmiraProject(bool secondary)
    : signals(std::make_unique<Signals>()),
      deletionListener(std::make_unique<ModelDeletionListener>(*this)),
      secondary(secondary),
      markedItems(secondary, this) {}

OzmiraProject::OzmiraProject(NCProjectBase* wrapped)
    : signals(std::make_unique<Signals>()),
      deletionListener(std::make_unique<ModelDeletionListener>(*this)),
      secondary(true),
      markedItems(true, this) {
  if (auto* ncProject = dynamic_cast<NCProject*>(wrapped)) {
    ncProject->IncrementUseCount();
    project = ProjectPtr(ncProject);
  }
}

OzmiraProject::~OzmiraProject() {
  try {
    Close();
  } catch (const Exception&) {
    // Nothing to tell anybody any more; the source is gone either way.
  }
  activeModel.reset();
  predictionState.reset();
  dataSetCache.clear();
  primaryDataSet = DataSetPtr();
  project = ProjectPtr();
  auditTrail.reset();
  lastPredictions.reset();
}

void OzmiraProject::SetSecondary(bool value) { secondary = value; }

boost::signals2::connection OzmiraProject::ConnectClosing(const std::function<void()>& slot) {
  return signals->closing.connect(slot);
}

boost::signals2::connection OzmiraProject::ConnectModelDeleted(const std::function<void(int)>& slot) {
  return signals->modelDeleted.connect(slot);
}

bool OzmiraProject::ActivateModelOtherThan(int model) {
  CString reason;
  for (int i = 1; i <= project->GetNumModels(); ++i)
    if (const int other = project->GetModelNumber(i); other != model && CheckModelSupported(other, reason)) {
      SetActiveModel(other);
      return true;
    }
  return false;
}

void OzmiraProject::OnModelDeleted(int model) {
  // The windows follow the active model: with the active model gone they
  // move on to the first model left that the program can open, as a
  // deletion through DeleteModel does beforehand; with none they have
  // nothing to show and close on the signal. The deletion itself is done:
  // a model that cannot be opened after all must not undo it.
  if (project.Get() && activeModel && activeModel->GetModelNumber() == model) {
    try {
      ActivateModelOtherThan(model);
    } catch (const Exception&) {
      // Nothing else to show: the views of the deleted model close below.
    }
  }
  signals->modelDeleted(model);
}

boost::signals2::connection OzmiraProject::ConnectPredictionSetsRemoved(
    const std::function<void(const std::vector<int>&)>& slot) {
  return signals->predictionSetsRemoved.connect(slot);
}

// ------------------------------------------------------------------ opening

CompoundFileStreamSource* OpenCurrentProject(const char* path, bool newProject) {
  const CString file(path ? path : "");
  const CString temporary = GetProjectTempFolder();
  if (newProject) {
    errno = 0;
    if (!OvCanCreateFile(file)) {
      const int error = errno;
      const int why = FileExist(file) == 1 ? EISDIR : error;
      throw Exception(WithFailureReason(
          Formatted("The file '%s' cannot be created at specified location. Please check that you have "
                    "enough permissions to create and modify files where you want to save the file.",
                    file),
          why != 0 ? std::strerror(why) : nullptr));
    }
  } else if (!Exists(file)) {
    throw Exception(Formatted("The project file '%s' does not exist.", file));
  }
  if (temporary.IsEmpty() || FileExist(temporary) != 1) throw Exception("The temporary directory does not exist.");
  const ProjectAccess access = newProject ? ProjectAccess::Changes : GetProjectAccess();
  const CString heldByAnother = Formatted("The file '%s' is being used by another program.", file);
  bool readOnly = false;
  {
    ShFStream probe;
    errno = 0;
    probe.open(file, std::ios::in | std::ios::binary, ShFStream::ShareReadOnly);
    if (probe.fail()) {
      const int error = errno;
      if (!Exists(file)) throw Exception(Formatted("The project file '%s' does not exist.", file));
      // Another holder's share refused this one: another program has it
      // (it may have opened it since the caller looked).
      if (probe.IsShareRefused()) throw Exception(heldByAnother);
      // A failing call says why (a full disk, a lost device).
      if (error != 0 && error != EACCES && error != EPERM)
        throw Exception(Formatted("The project file '%s' cannot be opened: %s.", file, std::strerror(error)));
      throw Exception(Formatted("The project file '%s' exists but can not be opened for reading.", file));
    }
    probe.close();
    if (access == ProjectAccess::Reading) {
      // A reader never asks for the file alone, so that readers and the
      // server beside them do not refuse each other.
      readOnly = true;
    } else {
      ShFStream writer;
      writer.open(file, std::ios::in | std::ios::out | std::ios::binary, ShFStream::ShareNone);
      readOnly = writer.fail();
      if (readOnly && writer.IsShareRefused() && access == ProjectAccess::Writing) throw Exception(heldByAnother);
      writer.close();
    }
  }
  // Held from here until the stream source has opened the file (it takes
  // this hold over), so that no other process comes in between: neither
  // one that would take the file from under the opening, nor one that
  // would take this opening's unpack folder for a left-over.
  OvShareLock hold;
  if (!hold.Reserve(NativeOf(file), true, !readOnly, !readOnly, true)) {
    if (hold.WasRefused()) throw Exception(heldByAnother);
    throw Exception(Formatted("The project file '%s' exists but can not be opened for reading.", file));
  }
  // A writer had the file alone a moment ago: a folder of the shared name
  // is what an earlier run left. A reader unpacks into a folder of its own
  // process, as another process may be reading the same file.
  CString base = temporary;
  if (readOnly) {
    base = ReaderUnpackBase(temporary);
    if (base.IsEmpty()) throw Exception("The temporary directory does not exist.");
  }
  CString folder = CompoundFileStreamSource::GetTempFolderName(base, file);
  if (FileExist(folder) != 0) {
    // Left by an earlier run.
    CompoundFileStreamSource stale(file, folder);
    stale.DeleteDirectory();
  }
  std::unique_ptr<ProjectStreamSource> source(new ProjectStreamSource(file, folder));
  source->SetReadsFromFile(true);
  CompoundFileStreamSource::Error status = source->Open(CompoundFileStreamSource::NewFolder, readOnly);
  // The unpack folder could not be made in the temporary folder: another
  // run of the program that ended meanwhile may have removed it, found
  // empty, and another that started may have made it again since, so that
  // it is there now tells nothing. It is made again where it is gone, and
  // the unpack folder tried once more; a failure that lasts (the disk, the
  // rights) fails the same way each time.
  for (int again = 0; again < 3 && status == CompoundFileStreamSource::FileSystemError; ++again) {
    if (GetProjectTempFolder() != temporary || FileExist(temporary) != 1) break;
    if (readOnly) {
      base = ReaderUnpackBase(temporary);
      if (base.IsEmpty()) break;
      folder = CompoundFileStreamSource::GetTempFolderName(base, file);
      source->SetDirectoryName(folder);
    }
    status = source->Open(CompoundFileStreamSource::NewFolder, readOnly);
  }
  CString text;
  switch (status) {
    case CompoundFileStreamSource::NoError:
      break;
    case CompoundFileStreamSource::TempFolderExists:
      text = Formatted("The temporary directory\n'%s' for the project already exists. This directory must be manually "
                       "deleted before the project can be opened.",
                       folder);
      break;
    case CompoundFileStreamSource::TempFolderNotCreated:
      text = Formatted("The directory '%s' could not be created. Please make sure that you have read and write "
                       "permissions to your temp directory ('%s') and that the disk is not full.",
                       folder, temporary);
      break;
    case CompoundFileStreamSource::CompoundFileUnavailable:
      // Taken by another process since the probe above.
      text = source->IsShareRefused() ? heldByAnother : Formatted("The project file '%s' could not be opened.", file);
      break;
    case CompoundFileStreamSource::CompoundFileWriteFailed:
      text = Formatted("The project file '%s' is corrupt and cannot be opened.", file);
      break;
    case CompoundFileStreamSource::TempFolderMissing:
      text = Formatted("The temporary directory '%s' for the project does not exist.\nThe project could not be opened!",
                       folder);
      break;
    case CompoundFileStreamSource::FileSystemError:
      text = WithFailureReason("Could not read/write to/from disk.", source->GetLastErrorText());
      break;
    default:
      text = "Internal error in OpenCurrentProject.";
      break;
  }
  if (status != CompoundFileStreamSource::NoError) throw Exception(text);

  if (source->IsEncrypted()) {
    bool unlocked = false;
    for (int attempt = 1; attempt <= 3 && !unlocked; ++attempt) {
      CString password;
      if (!AskProjectPassword("The project is locked. You need to provide the password to unlock it.",
                              "Unlock Project", password))
        break;
      unlocked = source->SetPassword(password);
      if (unlocked) break;
      OvMessageBox(nullptr,
                   attempt < 3 ? "The project is encrypted and the supplied password is invalid. Enter new password."
                               : "The wrong password was entered three times in a row. The procedure will now close.",
                   OvSystemInfo::GetApplicationName(), MB_OK);
    }
    if (!unlocked) {
      source->Close(CompoundFileStreamSource::KeepChanges, false);
      source.reset();
      throw Exception("The project is password protected.");
    }
  }
  return source.release();
}

std::uint16_t CheckProjectVersion(const OvStreamSource* source) {
  if (!source || !source->StreamExists(ProjectVersion::GetVersionInfoStreamName())) return 1;
  std::unique_ptr<ProjectVersion> version(ProjectVersion::GetProjectVersion(source));
  if (!version) return 1;
  if (version->GetModifierProjectVersion() > ProjectVersion::CurrentProjectVersion)
    throw Exception("This project has been created or modified by a version that is not compatible with this software.");
  return version->GetModifierProjectVersion();
}

void OzmiraProject::LoadProject(const char* path) {
  SetMessageBarText(Formatted("Opening %s...", path ? path : ""));
  project = ProjectPtr(new NCProject);
  if (!project.Get()) throw Exception("No memory left to allocate.");
  project->IAmCreated();
  primaryDataSet = DataSetPtr();
  dataSetCache.clear();
  std::unique_ptr<CompoundFileStreamSource> source;
  try {
    source.reset(OpenCurrentProject(path, false));
    CheckProjectVersion(source.get());
    if (!project->Init(source.get(), false)) throw Exception("Unable to initialize the project.");
    if (NCProject::IsOnlineProject(source.get()) != 0)
      throw Exception(Formatted("The project is a reduced %s project and cannot be read by this version.",
                                OvSystemInfo::GetApplicationName()));
  } catch (...) {
    // Nothing of a failed opening stays: the project lets go of its source,
    // and the source's unpack folder goes with it.
    if (project.Get()) project->RemoveProject();
    project = ProjectPtr();
    if (source) source->Close(CompoundFileStreamSource::DiscardChanges, false);
    throw;
  }
  source.release();  // the project holds it now
  ResetMessageBarText();
}

bool OzmiraProject::Open(const char* path) {
  const CString file(path ? path : "");
  // A replacement killed after its rename left the old project's filtered
  // files: opening the new project, or one of those files, removes them.
  if (!file.IsEmpty()) {
    RemoveFilesReplacedBy(file);
    const CString unfiltered = GetFilteredProjectPath(kFilterNone, file);
    if (!OvComparePaths(unfiltered, file)) RemoveFilesReplacedBy(unfiltered);
  }
  LoadProject(path);
  try {
    {
      SpectralModelHold spectral(project.Get());
      if (spectral.model) ReadProjectFilterSettings(project.Get(), filterSettings);
    }
    if (project->GetNumModels() < 1) throw Exception("The project does not contain any models.");
    {
      std::unique_ptr<ConfigurationSection> settings(project->GetProjectSettings("AuditTrail"));
      int logEvents = 0;
      if (settings && settings->ReadInt("LogEvents", logEvents) && logEvents >= 1) {
        if (!IsReadOnly())
          OvMessageBox(nullptr, "This project is protected by " + OvSystemInfo::GetApplicationName() +
                           "'s Audit Trail. It will be opened as read-only.",
                       OvSystemInfo::GetApplicationName(), MB_OK);
        OpenAuditTrail(SourceOf(project.Get()));
      }
    }
    SetMessageBarText(Formatted("Opening %s... caching data for later use...", file));
    int candidate = GetStoredActiveModel();
    if (candidate < 1) candidate = project->GetActiveModel();
    CString reason;
    int chosen = 0;
    if (CheckModelSupported(candidate, reason)) {
      chosen = candidate;
    } else {
      for (int i = 1; i <= project->GetNumModels(); ++i) {
        const int number = project->GetModelNumber(i);
        CString why;
        if (CheckModelSupported(number, why))
          chosen = number;
        else
          reason = why;
      }
    }
    if (chosen < 1) throw Exception("There are no supported models in this project. ", Exception(reason));
    SetActiveModel(chosen);
  } catch (...) {
    // A project that cannot be shown is let go with its unpack folder.
    Close();
    throw;
  }
  ResetMessageBarText();
  return true;
}

void OzmiraProject::OpenAuditTrail(CompoundFileStreamSource* source) {
  if (!source) return;
  auditTrail = std::make_unique<AuditTrail>(source, source->GetDirectoryName(), "tarvoaudit.xml",
                                            source->GetCompoundFileName(), project->GetProjectSettings("AuditTrail"));
  readOnly = true;
  std::unique_ptr<ProjectVersion> version;
  if (source->StreamExists(ProjectVersion::GetVersionInfoStreamName()))
    version.reset(ProjectVersion::GetProjectVersion(source));
  if (version && version->GetModifierProjectVersion() < 4)
    auditTrail->LoadAndUpdateLogEventsFromData();
  else
    auditTrail->Load();
  auditTrail->BeginSession();
  const CString name = OvSystemInfo::GetApplicationName();
  auditTrail->AddEvent(
      Formatted("Project opened in %s", name),
      Formatted("The project has been opened in %s which does not support logging to the Audit Trail. The Audit Trail "
                "contents can no longer be verified.",
                name),
      nullptr);
}

bool OzmiraProject::CheckModelSupported(int model, CString& reason) const {
  reason.Empty();
  if (!project.Get() || model < 1 || !project->IsModelFitted(model)) {
    reason.Format("Model %d is not fitted. Only fitted models can be opened in Ozmira.", model);
    return false;
  }
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
  if (!info) {
    reason.Format("Internal error: Model information about model number %d could not be read.", model);
    return false;
  }
  const int type = info->modelType;
  if ((type & 0xF) == 8 && (type & 0xF0) != 80 && info->numYColumns > 1) {
    reason.Format("OPLS models with more than one Y variable are not supported and cannot be opened by %s.",
                  OvSystemInfo::GetApplicationName().GetString());
    return false;
  }
  return true;
}

int OzmiraProject::GetStoredActiveModel() const {
  const CString text = ReadProjectConfigurationText(project.Get());
  if (text.IsEmpty()) return -1;
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  if (!xml || !xml->ChangeSubSection("ModelData")) return -1;
  int model = -1;
  if (!xml->ReadInt("ActiveModel", model)) return -1;
  return model;
}

bool OzmiraProject::SetActiveModel(int model) {
  activeModel = std::make_shared<OzmiraModel>(this);
  if (!modelChangeConnection.connected())
    modelChangeConnection = ApplicationSignals::Instance().ModelChanged.connect([this] { OnModelChanged(); });
  if (project->GetNumDataSets() > 0)
    predictionState = std::make_shared<OzmiraPredictions>(project->GetNumDataSets(), model);
  activeModel->SetModel(model);
  ApplicationSignals::Instance().ModelChanged();
  return true;
}

// ------------------------------------------------------------------ closing

bool OzmiraProject::Close() {
  if (project.Get()) {
    signals->closing();
    CompoundFileStreamSource* source = SourceOf(project.Get());
    OvStreamSource* any = project->GetDataSource();
    CompoundFileStreamSource::Error status = CompoundFileStreamSource::NoError;
    // Closing discards what was not saved: a changed dataset let go below
    // (or by whoever still holds it) would otherwise write itself into the
    // closed project and tell the user that it could not be saved, after
    // the user had declined to save.
    project->DiscardDataSetChanges();
    if (source) status = source->Close(CompoundFileStreamSource::DiscardChanges, false);
    // The models and datasets let go of the project before it goes; the
    // marks and model objects of the shared store go with the model.
    activeModel.reset();
    markedItems.OnModelChanged();
    predictionState.reset();
    dataSetCache.clear();
    primaryDataSet = DataSetPtr();
    lastPredictions.reset();
    project->RemoveProject();
    project = ProjectPtr();
    delete any;
    if (status != CompoundFileStreamSource::NoError) {
      modelChangeConnection.disconnect();
      throw Exception("Could not close the project.");
    }
  }
  modelChangeConnection.disconnect();
  lastPredictions.reset();
  return true;
}

bool OzmiraProject::IsModified() const {
  if (!project.Get()) return false;
  CompoundFileStreamSource* source = SourceOf(project.Get());
  if (!project->IsDirty() && source) return source->IsDirty();
  return project->IsDirty();
}

bool OzmiraProject::StoreUnchanged(const std::function<bool()>& write) {
  const bool hadChanges = IsModified();
  const bool written = write();
  if (!hadChanges)
    if (CompoundFileStreamSource* source = SourceOf(project.Get())) source->SetIsDirty(false);
  return written;
}

bool OzmiraProject::IsReadOnly() const {
  if (readOnly) return true;
  CompoundFileStreamSource* source = SourceOf(project.Get());
  return source && source->IsReadOnly();
}

bool OzmiraProject::Save() {
  if (!project.Get()) return false;
  // Whoever calls: a project the audit trail protects is saved only under a
  // new name, where the trail records it.
  if (readOnly) throw Exception("The project is read-only and the changes cannot be saved.");
  if (!WriteRecords()) return true;
  CompoundFileStreamSource* source = SourceOf(project.Get());
  if (source && source->IsDirty()) {
    if (source->IsReadOnly()) throw Exception("The project is read-only and the changes cannot be saved.");
    if (source->CopyToBlockFile(false) != CompoundFileStreamSource::NoError)
      throw Exception(WithFailureReason("Could not save the project!", source->GetLastErrorText()));
  }
  if (!secondary)
    if (OzmiraProject* other = GetCurrentProject(true); other && other != this) other->Save();
  return true;
}

bool OzmiraProject::WriteRecords() {
  if (activeModel) activeModel->SaveModelData();
  if (!IsModified()) return false;
  return project->Save();
}

namespace {

// Copies a sibling file through a temporary file beside the target and a
// rename, so that a failed copy never leaves half a file. An existing
// target is replaced only when the user agrees; without a window it is
// kept, and that is said.
void CopySibling(const CString& from, const CString& to) {
  if (OvComparePaths(from, to)) return;
  if (Exists(to)) {
    TaskDialogRequest request;
    request.caption = OvSystemInfo::GetApplicationName();
    request.mainInstruction = Formatted("The project '%s' already exists.", to);
    request.content = "Do you want to replace it with the copy of the filtered project?";
    request.buttons = {IDYES, IDNO};
    request.defaultButton = IDNO;
    if (ShowTaskDialog(request) != IDYES) {
      std::fprintf(stderr, "The existing file '%s' was kept.\n", to.GetString());
      return;
    }
  }
  const CString work = to + ".tmp";
  if (!OvCopyFile(from, work, false) || std::rename(work, to) != 0) {
    std::remove(work);
    throw Exception(Formatted("The project '%s' could not be copied to '%s'.", from, to));
  }
}

}  // namespace

bool OzmiraProject::SaveAs(const char* path) {
  if (!project.Get()) return false;
  const CString target(path ? path : "");
  CompoundFileStreamSource* source = SourceOf(project.Get());
  if (!source) return false;
  if (HasConnectedProject(nullptr)) {
    const CString newBase = GetFilteredProjectPath(kFilterNone, target);
    const CString oldBase = GetFilteredProjectPath(kFilterNone, GetFilePath());
    if (!filterSettings.filters.empty() && !secondary) {
      if (OzmiraProject* raw = GetCurrentProject(true); raw && raw != this)
        raw->SaveAs(newBase);
      else if (Exists(oldBase))
        CopySibling(oldBase, newBase);
    }
    int own = kFilterNone;
    if (filterSettings.filters.size() > 1)
      own = kFilterChained;
    else if (filterSettings.filters.size() == 1)
      own = filterSettings.filters.front().type;
    for (int kind : {kFilterChained, kFilterDerivatives, kFilterMSC, kFilterSNV, kFilterSavitzkyGolay, kFilterRowCenter,
                     kFilterEWMA}) {
      if (kind == own) continue;
      const CString sibling = GetFilteredProjectPath(kind, oldBase);
      if (Exists(sibling)) CopySibling(sibling, GetFilteredProjectPath(kind, newBase));
    }
  }
  const CString oldName = source->GetCompoundFileName();
  const CString oldFolder = source->GetDirectoryName();
  CString temporary = oldFolder;
  temporary.TrimRight("/\\");
  {
    const int cut = std::max(temporary.ReverseFind('/'), temporary.ReverseFind('\\'));
    if (cut >= 0) temporary = temporary.Left(cut);
  }
  if (activeModel) activeModel->SaveModelData();
  project->Save();
  if (readOnly && auditTrail) {
    auditTrail->AddEvent("Project saved by Ozmira", Formatted("The project was saved under a new name: %s", target),
                         nullptr);
    auditTrail->EndSessionAndSave();
  }
  const CompoundFileStreamSource::Error status = source->SaveAs(target);
  CString text;
  switch (status) {
    case CompoundFileStreamSource::NoError: {
      source->Close(CompoundFileStreamSource::DiscardChanges, false);
      source->SetCompoundFileName(target);
      source->SetDirectoryName(CompoundFileStreamSource::GetTempFolderName(temporary, target));
      if (source->Open(CompoundFileStreamSource::NewFolder, false) != CompoundFileStreamSource::NoError) {
        source->SetCompoundFileName(oldName);
        source->SetDirectoryName(oldFolder);
        if (source->Open(CompoundFileStreamSource::NewFolder, false) == CompoundFileStreamSource::NoError)
          throw Exception("Could not open the new project.");
        const CString name = OvSystemInfo::GetApplicationName();
        CString fatal;
        fatal.Format("%s has encountered an unrecoverable error while copying the project and must close. Check that "
                     "the disk is not full, that you have write permissions in the directory '%s' and remove any "
                     "directories in the directory whose name starts with '_SP_' before continue using %s.",
                     name.GetString(), temporary.GetString(), name.GetString());
        throw Exception(fatal);
      }
      if (readOnly) OpenAuditTrail(source);
      return true;
    }
    case CompoundFileStreamSource::TempFolderExists:
      text = "The temporary directory for the project already exists!\nThe project could not be opened!";
      break;
    case CompoundFileStreamSource::TempFolderNotCreated:
      text = "The temporary directory could not be created.\n\nPlease make sure that you have read and write "
             "permissions to your temp directory and that the disk is not full.";
      break;
    case CompoundFileStreamSource::CompoundFileUnavailable:
      text = Formatted("The project file '%s'\ncould not be opened.", target);
      break;
    case CompoundFileStreamSource::CompoundFileWriteFailed:
      text = Formatted("The project file '%s'\nis corrupt!", target);
      break;
    case CompoundFileStreamSource::TempFolderMissing:
      text = "The temporary directory for the project does not exist!\nThe project could not be opened!";
      break;
    case CompoundFileStreamSource::TempFolderNotDeleted:
      text = "Could not delete the temporary directory for the project!";
      break;
    case CompoundFileStreamSource::FileSystemError:
      text = "Could not read/write to/from disk!";
      break;
    default:
      text = "Internal error in SaveAs.";
      break;
  }
  throw Exception(WithFailureReason(text, source->GetLastErrorText()));
}

// ------------------------------------------------------------------ queries

bool OzmiraProject::IsBatchProject() const {
  if (!project.Get()) return false;
  return project->IsBatchProject() || (secondary && project->IsUpperLevel());
}

bool OzmiraProject::HasConnectedProject(CString* path) const {
  const bool connected = !filterSettings.filters.empty() ||
                         (project.Get() && (project->IsBatchProject() || (project->IsUpperLevel() && secondary)));
  if (path) {
    if (!connected)
      path->Empty();
    else if (!filterSettings.filters.empty())
      *path = GetFilteredProjectPath(kFilterNone, GetFilePath());
    else
      *path = GetLinkedProjectPath(project->IsUpperLevel());
  }
  return connected;
}

bool OzmiraProject::HasSpectralFilter() const {
  SpectralModelHold spectral(project.Get());
  return spectral.model != nullptr;
}

bool OzmiraProject::HasSpectralFilter(const OzmiraProject* project, bool documentMark) {
  if (project == nullptr) return false;
  if (project->HasSpectralFilter()) return true;
  if (!documentMark) return false;
  OzmiraDoc* document = GetCurrentDocument(false);
  return document != nullptr && document->GetTemplateConfiguration().filterSettings.FiltersSpectra();
}

CString OzmiraProject::GetName() const { return project.Get() ? project->GetName() : CString(); }

CString OzmiraProject::GetFilePath() const {
  CompoundFileStreamSource* source = SourceOf(project.Get());
  if (source) return source->GetCompoundFileName();
  return project.Get() && project->GetDataSource() ? project->GetDataSource()->GetSourceFileName() : CString();
}

int OzmiraProject::GetActiveModelNumber() const { return activeModel ? activeModel->GetModelNumber() : 0; }

MarkedModelData* OzmiraProject::GetActiveModelData() { return activeModel.get(); }

std::unique_ptr<MarkedModelData> OzmiraProject::CreateModelData(int model) {
  return std::make_unique<OzmiraModel>(this, model);
}
