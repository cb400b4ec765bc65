#include "app/document/OzmiraDoc.h"

#include "app/core/DialogCommands.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "app/document/OzmiraDocTemplate.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/core/Lingo.h"
#include "app/templates/SelectApplicationDialog.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateSettingsFromData.h"
#include "workset/spec/WorksetSpec.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/ncutil/NCError.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/UiContext.h"
#include "project/core/NCProject.h"
#include "project/version/ProjectVersion.h"
#include "spectral/SpectralModel.h"
#include "utilities/Exception.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/MessageBoxes.h"
#include "winframework/dialogs/OvFileDialog.h"

IMPLEMENT_DYNCREATE(OzmiraDoc, CDocument)

namespace {
constexpr UINT kCommandSave = 32818;
constexpr UINT kCommandSaveAs = 32819;
}  // namespace

BEGIN_MESSAGE_MAP(OzmiraDoc, CDocument)
ON_COMMAND(kCommandSave, &OzmiraDoc::OnFileSave)
ON_UPDATE_COMMAND_UI(kCommandSave, &OzmiraDoc::OnUpdateFileSave)
ON_COMMAND(kCommandSaveAs, &OzmiraDoc::OnFileSaveAs)
ON_UPDATE_COMMAND_UI(kCommandSaveAs, &OzmiraDoc::OnUpdateFileSave)
ON_COMMAND(ID_FILE_CLOSE, &OzmiraDoc::OnFileClose)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, &OzmiraDoc::OnUpdateFileClose)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kDocumentDialogCommands{
    {32819, dialogcommands::Needs::Project},  // Save As: the desktop's file dialog
};

namespace {

// The rooms below the document find it through the current objects.
const bool kDocumentRecogniserInstalled = [] {
  InstallDocumentRecogniser([](CDocument* document) { return dynamic_cast<OzmiraDoc*>(document); });
  return true;
}();

}  // namespace

namespace {

constexpr UINT kCommandShowGettingStarted = 33029;
constexpr UINT kCommandAfterClose = 33030;
constexpr unsigned kRetryWaitMs = 1000;

// Waits on the window layer's clock, so that a program with a test clock
// decides when the second has passed.
void WaitOnUiClock(unsigned milliseconds) {
  ui::Clock& clock = ui::Context::Get().GetClock();
  const std::uint64_t due = clock.NowMs() + milliseconds;
  while (clock.NowMs() < due) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

OzmiraDoc::RetryWait& RetryWaitFunction() {
  static OzmiraDoc::RetryWait wait = &WaitOnUiClock;
  return wait;
}

// The save dialog; it ends with Cancel when nobody can answer it.
CString AskSaveAsName(const char* proposedPath) {
  OvFileDialog dialog(OvFileDialog::Project, FALSE, "otp", proposedPath,
                      OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      OvSystemInfo::GetApplicationName() + " Project Files (*.otp)|*.otp|");
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

OzmiraDoc::SaveAsNameAsker& SaveAsAsker() {
  static OzmiraDoc::SaveAsNameAsker asker = &AskSaveAsName;
  return asker;
}

// Whether the file can be opened for reading with everyone else shut out:
// no other program has it open.
bool CanOpenExclusively(const char* path) {
  OvShareLock lock;
  // A road that only reads shares the file with other readers: only a
  // writer keeps it from such an opening.
  if (GetProjectAccess() == ProjectAccess::Reading) return lock.Acquire(path, true, false, false, true);
  return lock.Acquire(path, true, false, true, true);
}

CString Formatted(const char* format, const char* a) {
  CString text;
  text.Format(format, a);
  return text;
}

CString FolderOf(const char* path) {
  CString folder(path);
  const int slash = folder.ReverseFind('/');
  return slash >= 0 ? folder.Left(slash) : CString(".");
}

// A stored path of another project: a path written with a backslash (kept
// from another computer) becomes the file of that name in base when it is
// there; a bare name lies in base.
CString ResolveStoredProjectPath(const CString& stored, const CString& base) {
  if (stored.IsEmpty()) return stored;
  if (stored.Find('\\') >= 0) {
    CString name(stored);
    const int cut = name.ReverseFind('\\');
    name = name.Mid(cut + 1);
    const CString local = OvPathAppend(base, name);
    return FileExist(local) == 2 ? local : stored;
  }
  if (stored[0] == '/') return stored;
  return OvPathAppend(base, stored);
}

CString ProjectFolder(const OzmiraProject* project) {
  NCProject* nc = project ? project->GetProject() : nullptr;
  const OvStreamSource* source = nc ? nc->GetDataSource() : nullptr;
  const char* file = source ? source->GetStreamFileName() : nullptr;
  if (file != nullptr && *file != '\0') return FolderOf(file);
  return FolderOf(project ? project->GetFilePath() : CString());
}

std::vector<CString> BatchLevelPaths(const OzmiraProject* project) {
  std::vector<CString> paths;
  NCProject* nc = project ? project->GetProject() : nullptr;
  if (nc == nullptr) return paths;
  std::unique_ptr<NCStringVector> list(ModelUtilities::GetBatchLevelProjectPaths(nc, nullptr, nullptr));
  if (!list) return paths;
  const CString base = ProjectFolder(project);
  for (const CString& stored : *list) paths.push_back(ResolveStoredProjectPath(stored, base));
  return paths;
}

bool IsBatchLevelOnSecondary(const OzmiraProject* project) {
  NCProject* nc = project ? project->GetProject() : nullptr;
  return nc != nullptr && nc->IsUpperLevel() && project->IsSecondary();
}

bool IsUnsavableBatchProject(const OzmiraProject* project) {
  NCProject* nc = project ? project->GetProject() : nullptr;
  return nc != nullptr && (nc->IsBatchProject() || IsBatchLevelOnSecondary(project));
}

void SendMainWindowCommand(UINT command) {
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr)
    main->SendMessage(WM_COMMAND, command, 0);
}

CString BuildFormatWarning(const OzmiraProject& project) {
  NCProject* nc = project.GetProject();
  const OvStreamSource* source = nc ? nc->GetDataSource() : nullptr;
  const CString app = OvSystemInfo::GetApplicationName();
  if (source == nullptr) return CString();
  std::unique_ptr<ProjectVersion> version;
  try {
    version.reset(ProjectVersion::GetProjectVersion(source));
  } catch (const Exception&) {
    version.reset();
  }
  if (!version) {
    CString warning;
    warning.Format(
        "The project was last saved in a previous version of %s. It will be saved with the format used by this "
        "version. After the project has been saved it can no longer be opened in previous versions of %s.\n\nDo you "
        "want to continue with save?",
        app.GetString(), app.GetString());
    return warning;
  }
  if (version->GetModifierProjectVersion() >= 5) return CString();
  CString stored = version->GetModifierApp();
  CString warning;
  if (stored == app) {
    warning.Format(
        "The project was last saved in a previous version of %s. It will be saved with the format used by this "
        "version. After the project has been saved it can no longer be opened in previous versions of %s.\n\nDo you "
        "want to continue with save?",
        app.GetString(), app.GetString());
  } else if (stored == "<unknown>") {
    warning.Format(
        "The project was last saved by an unknown application. It will be saved with the format used by this of %s "
        "%s. After the project has been saved it can no longer be opened by the other program.\n\nDo you want to "
        "continue with save?",
        app.GetString(), OvSystemInfo::GetApplicationVersion().GetString());
  } else {
    if (stored == "TarvoM") stored = "Tarvo-M";
    warning.Format(
        "The project was last saved in a previous version of %s. It will be saved with the format used by %s %s. "
        "After the project has been saved it can no longer be opened by the other program.\n\nDo you want to "
        "continue with save?",
        stored.GetString(), app.GetString(), OvSystemInfo::GetApplicationVersion().GetString());
  }
  return warning;
}

// The format warning, unless it was answered with don't-show-again.
int AskFormatWarning(const CString& warning) {
  return OvDontShowAgainMessageBox("WarnOnSaveNewFormat", warning, MB_YESNOCANCEL | MB_ICONINFORMATION, "&Save",
                                   "Save &As...");
}

}  // namespace

OzmiraDoc::OzmiraDoc() : m_templateConfiguration(std::make_unique<TemplateConfiguration>()) {
  m_modelChangedConnection = ApplicationSignals::Instance().ModelChanged.connect([this] { m_modelChanged = true; });
}

OzmiraDoc::~OzmiraDoc() {
  m_modelChangedConnection.disconnect();
  m_secondaryProject.reset();
  m_project.reset();
}

OzmiraDoc::RetryWait OzmiraDoc::SetRetryWait(RetryWait wait) {
  RetryWait previous = RetryWaitFunction();
  RetryWaitFunction() = wait ? std::move(wait) : RetryWait(&WaitOnUiClock);
  return previous;
}

OzmiraDoc::SaveAsNameAsker OzmiraDoc::SetSaveAsNameAsker(SaveAsNameAsker asker) {
  SaveAsNameAsker previous = SaveAsAsker();
  SaveAsAsker() = asker ? std::move(asker) : SaveAsNameAsker(&AskSaveAsName);
  return previous;
}

BOOL OzmiraDoc::IsModified() {
  if (m_project && m_project->IsModified()) return TRUE;
  // An edit of the report the user made goes with the project's next save;
  // the program's own loads and refills of the page are no such edit.
  return m_project && IsModelReportEditedByUser() ? TRUE : FALSE;
}

void OzmiraDoc::SetModifiedFlag(BOOL modified) { m_bModified = modified; }

void OzmiraDoc::DeleteContents() {
  m_strPathName.Empty();
  m_xAxisLabel = -1;
  m_variableLabels = LabelSettings();
  m_observationLabels = LabelSettings();
  m_templateConfiguration->Reset();
  // The windows that show the project go before it does: a plot or list
  // left open reads the project it names each time the workspace is laid
  // out or drawn again (the create-project page's ribbon coming in does
  // both), and that project would be gone. While one goes it may still
  // read the project, which is still there.
  CloseProjectWindows(m_project != nullptr || m_secondaryProject != nullptr);
  // The secondary project first: it may be the other level of the main one.
  if (m_secondaryProject) m_secondaryProject->Close();
  m_secondaryProject.reset();
  if (m_project) m_project->Close();
  m_project.reset();
  m_levelsSwapped = false;
  CDocument::DeleteContents();
}

BOOL OzmiraDoc::OnNewDocument() {
  // The new project's application: asked only when packages are installed
  // and no default choice is stored (see SelectApplicationDialog).
  SelectApplicationDialog choice(AfxGetMainWnd());
  if (choice.DoModal() != IDOK) return FALSE;
  if (!CDocument::OnNewDocument()) return FALSE;
  m_selectedApplication = choice.GetSelectedId();
  // The page (a view of a higher floor) switches to the application.
  if (CView* page = ShowCreateProjectPage()) page->OnUpdate(nullptr, kHintApplicationSelected, nullptr);
  return TRUE;
}

void OzmiraDoc::ReportOpenFailure(const CString& message, const CString& inner) {
  DeleteContents();
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = "The project could not be opened.";
  request.content = message;
  request.expandedInformation = inner;
  request.buttons = {IDOK};
  request.defaultButton = IDOK;
  ShowTaskDialog(request);
  SendMainWindowCommand(kCommandShowGettingStarted);
}

void OzmiraDoc::SwapToObservationLevel() {
  std::swap(m_project, m_secondaryProject);
  m_project->SetSecondary(false);
  m_secondaryProject->SetSecondary(true);
  m_levelsSwapped = true;
}

BOOL OzmiraDoc::OnOpenDocument(LPCTSTR path) {
  try {
    if (path == nullptr || OvGetFileExtension(path).CompareNoCase("otp") != 0)
      throw Exception(Formatted("The file '%s' is not a valid project file.", path ? path : ""));
    if (FileExist(path) != 2) throw Exception(Formatted("The file '%s' does not exist.", path));
    if (!CanOpenExclusively(path)) {
      RetryWaitFunction()(kRetryWaitMs);
      if (!CanOpenExclusively(path))
        throw Exception(Formatted("The file '%s' is being used by another program.", path));
    }
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    m_project = std::make_shared<OzmiraProject>(false);
    m_levelsSwapped = false;
    if (!m_project->Open(path)) {
      // The project object told the user why.
      DeleteContents();
      return FALSE;
    }

    NCProject* nc = m_project->GetProject();
    if (nc != nullptr && nc->IsUpperLevel()) {
      SetPathName(path, FALSE);
      try {
        GetRawDataProject(this);
      } catch (const Exception&) {
        // The batch-level project stays the project.
      }
      if (m_secondaryProject) SwapToObservationLevel();
    }

    nc = m_project->GetProject();
    if (nc != nullptr && m_project->HasConnectedProject(nullptr) && m_project->IsBatchProject() &&
        !nc->IsUpperLevel()) {
      const std::vector<CString> paths = BatchLevelPaths(m_project.get());
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (FileExist(paths[i]) == 2) {
          m_batchLevelProjectIndex = static_cast<int>(i) + 1;
          break;
        }
      }
      if (OzmiraProject* secondary = GetCurrentProject(true); secondary && secondary->GetProject())
        secondary->GetProject()->AddProject();
    }

    SetLingoTerm("$(ProjectTitle)", OvGetFileTitle(path), false);
    // In the window the template configuration starts from the active
    // model's scaling and transformation: the check marks and the report
    // show them, and the Change Model dialog applies them again. The model's
    // workset reads the dataset with it, which the window's views use. A run
    // without a window has none of these and takes its configuration from
    // its template, so it does not read a large project's table for them.
    if (std::shared_ptr<OzmiraModel> model = IsHeadlessRun() ? nullptr : m_project->GetActiveModel())
      ReadModelScalingAndTransforms(*model, *m_templateConfiguration);
    ApplicationSignals::Instance().ProjectOpened();
    if (nc != nullptr) nc->AddProject();
    ShowReportPage();
    return TRUE;
  } catch (const Exception& e) {
    const Exception* inner = e.GetInnerException();
    ReportOpenFailure(e.Why(), inner ? inner->RecursiveWhy() : CString());
  } catch (const std::exception& e) {
    ReportOpenFailure(e.what(), CString());
  } catch (...) {
    ReportOpenFailure("An unknown error occurred.", CString());
  }
  return FALSE;
}

bool OzmiraDoc::SaveProjectTo(const char* path) {
  if (OvComparePaths(path, GetPathName())) {
    if (m_project->GetAuditTrail() != nullptr && m_project->IsReadOnly())
      throw Exception("This project is protected by " + OvSystemInfo::GetApplicationName() +
                      "'s Audit Trail. To save it, save it under another name.");
    if (m_project->IsReadOnly()) throw Exception("The project is read only and could not be saved.");
    if (!m_project->Save()) throw Exception("The project could not be saved.");
    return true;
  }
  if (!m_project->SaveAs(path)) throw Exception("The project could not be saved.");
  return true;
}

BOOL OzmiraDoc::OnSaveDocument(LPCTSTR path) {
  if (!m_project) return FALSE;
  try {
    CString target(path ? path : "");
    const CString warning = BuildFormatWarning(*m_project);
    if (!warning.IsEmpty()) {
      const int answer = AskFormatWarning(warning);
      if (answer == IDCANCEL) return FALSE;
      if (answer == IDNO) {
        // "Save &As...": a new name, not the same file under another button.
        const CString chosen = SaveAsAsker() ? SaveAsAsker()(target) : CString();
        if (chosen.IsEmpty()) return FALSE;
        target = chosen;
      }
    }
    SaveProjectTo(target);
    m_bModified = FALSE;
    return TRUE;
  } catch (const Exception& e) {
    const CString message = e.Why().IsEmpty() ? CString("The project could not be saved.") : e.Why();
    OvMessageBox(nullptr, message, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  } catch (const std::exception& e) {
    OvMessageBox(nullptr, e.what(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  }
  return FALSE;
}

BOOL OzmiraDoc::CanCloseFrame(CFrameWnd* frame) {
  if (frame != nullptr && frame == AfxGetMainWnd()) return SaveModified();
  return TRUE;
}

void OzmiraDoc::OnFileSave() {
  if (!m_project) return;
  if (IsUnsavableBatchProject(m_project.get())) {
    OvMessageBox(nullptr, Formatted("%s does not support saving batch projects.", OvSystemInfo::GetApplicationName()),
                 OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (m_project->IsReadOnly()) {
    OnFileSaveAs();
    return;
  }
  OnSaveDocument(GetPathName());
}

void OzmiraDoc::OnFileSaveAs() {
  if (!m_project) return;
  if (IsUnsavableBatchProject(m_project.get())) {
    OvMessageBox(nullptr, Formatted("%s does not support saving batch projects.", OvSystemInfo::GetApplicationName()),
                 OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  const CString chosen = SaveAsAsker() ? SaveAsAsker()(GetPathName()) : CString();
  if (chosen.IsEmpty()) return;
  if (!OnSaveDocument(chosen)) return;
  SetPathName(chosen, TRUE);
  SetLingoTerm("$(ProjectTitle)", OvGetFileTitle(chosen), false);
  UpdateReport(false, nullptr);
  // The report stored with the model was written under the old name, which
  // the page names ("... in <file>") until it is filled again: the page as
  // it now reads goes into the new file too, or the reopened project would
  // show the old name.
  if (IsModelReportModified()) {
    try {
      SaveProjectTo(chosen);
    } catch (const Exception& e) {
      OvMessageBox(nullptr, e.Why().IsEmpty() ? CString("The project could not be saved.") : e.Why(),
                   OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    }
  }
}

void OzmiraDoc::OnUpdateFileSave(CCmdUI* ui) {
  if (ui != nullptr) ui->Enable(m_project != nullptr);
}

void OzmiraDoc::OnUpdateFileClose(CCmdUI* ui) {
  if (ui == nullptr) return;
  if (m_project) {
    ui->Enable(TRUE);
    return;
  }
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
  if (child == nullptr) return;
  // The start page is the shell's view; its class is known here by name.
  CView* view = child->GetActiveView();
  const bool startPage = view != nullptr && CString(view->GetRuntimeClass()->m_lpszClassName) == "WelcomeView";
  ui->Enable(!startPage);
}

void OzmiraDoc::OnFileClose() {
  if (m_project && !IsUnsavableBatchProject(m_project.get()) && !SaveModified()) return;
  // The plots and lists go first, each by its own close, while the project
  // is still there; then the document's pages (its report) go with their
  // windows, so that the welcome page that follows is not shown beside the
  // report of the project just closed. The document itself stays.
  DeleteContents();
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  OnCloseDocument();
  m_bAutoDelete = autoDelete;
  SetTitle("");
  SendMainWindowCommand(kCommandAfterClose);
}

OzmiraProject* OzmiraDoc::GetRawDataProject(OzmiraDoc* document) {
  if (document == nullptr) return nullptr;
  if (document->m_secondaryProject) return document->m_secondaryProject.get();
  OzmiraProject* project = document->m_project.get();
  if (project == nullptr) return nullptr;
  try {
    if (project->HasSpectralFilter()) {
      CString raw;
      project->HasConnectedProject(&raw);
      if (raw.IsEmpty() || FileExist(raw) != 2) throw Exception("The raw data project does not exist.");
      document->m_secondaryProject = std::make_shared<OzmiraProject>(true);
      bool opened = false;
      try {
        opened = document->m_secondaryProject->Open(raw);
      } catch (const Exception& e) {
        throw Exception("Could not open the raw data project.", e);
      }
      if (!opened) throw Exception("Could not open the raw data project.");
      NCProject* nc = document->m_secondaryProject->GetProject();
      NCProject::StreamTypes type = NCProject::AnySpectralModelStream;
      if (SpectralModel* filter = nc != nullptr ? nc->GetSpectralModel(type) : nullptr) {
        filter->DecrementUseCount();
        throw Exception("The raw data project is not a raw data project.");
      }
      return document->m_secondaryProject.get();
    }
    if (!project->IsBatchProject()) return nullptr;
    NCProject* nc = project->GetProject();
    const bool upper = nc != nullptr && nc->IsUpperLevel();
    const CString path = GetLinkedProjectPath(upper);
    if (path.IsEmpty()) {
      if (upper) return nullptr;
      throw Exception("No connected project");
    }
    if (FileExist(path) != 2) throw Exception(Formatted("The selected connected project \"%s\" does not exist.", path));
    document->m_secondaryProject = std::make_shared<OzmiraProject>(true);
    if (!document->m_secondaryProject->Open(path)) throw Exception("Could not open the connected project.");
    return document->m_secondaryProject.get();
  } catch (...) {
    document->m_secondaryProject.reset();
    throw;
  }
}

int OzmiraDoc::GetObservationLabelIndex(OzmiraDoc* document) {
  if (document == nullptr) return 0;
  const int stored = document->m_observationLabels.idColumn;
  OzmiraProject* project = document->m_project.get();
  if (stored == -1 && project != nullptr && project->GetNumObservations() < 300) {
    const std::vector<CString>& labels = project->GetObservationIDLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].CompareNoCase("Primary ID") != 0) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  return stored < 0 ? 0 : stored;
}

int OzmiraDoc::GetVariableLabelIndex(OzmiraDoc* document) {
  if (document == nullptr) return -1;
  const int stored = document->m_variableLabels.idColumn;
  OzmiraProject* project = document->m_project.get();
  if (stored == -1 && project != nullptr && project->GetNumVariables() < 300) {
    const std::vector<CString>& labels = project->GetVariableIDLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].CompareNoCase("Primary ID") == 0) return static_cast<int>(i) + 1;
    }
    return -1;
  }
  return stored;
}

std::vector<CString> OzmiraDoc::GetBatchLevelProjectPaths(const OzmiraProject* project) {
  return BatchLevelPaths(project);
}

void OzmiraDoc::ReleaseSecondaryProject() {
  const std::shared_ptr<OzmiraProject> released = std::move(m_secondaryProject);
  m_secondaryProject.reset();
  if (released) released->Close();
}

std::vector<CString> OzmiraDoc::GetConnectedProjectPaths(OzmiraDoc* document) {
  std::vector<CString> paths;
  OzmiraProject* project = document ? document->m_project.get() : nullptr;
  if (project == nullptr) return paths;
  if (project->HasSpectralFilter()) {
    CString raw;
    project->HasConnectedProject(&raw);
    if (!raw.IsEmpty()) paths.push_back(raw);
    return paths;
  }
  if (IsUnsavableBatchProject(project)) return BatchLevelPaths(project);
  return paths;
}

CView* FindViewOfClass(CRuntimeClass* runtimeClass, OzmiraDoc* document) {
  if (runtimeClass == nullptr || document == nullptr) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    if (view != nullptr && view->IsKindOf(runtimeClass)) return view;
  }
  return nullptr;
}

void SetDocumentTemplateConfiguration(const TemplateConfiguration& configuration, OzmiraDoc* document) {
  if (document == nullptr) return;
  document->GetTemplateConfiguration() = configuration;
  ApplyLingo(configuration.lingo);
}

void ReadModelScalingAndTransforms(OzmiraModel& model, TemplateConfiguration& configuration) {
  OzmiraModel::WorksetPtr spec = model.GetWorksetSpec();
  if (spec.Get() == nullptr) return;
  ReadWorksetScaling(spec.Get(), configuration.scaling);
  ReadWorksetTransforms(spec.Get(), configuration.transform);
}

void UpdateTemplateConfigurationFromProject(TemplateConfiguration& configuration, OzmiraDoc* document) {
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  if (project == nullptr) return;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  if (model) {
    configuration.groupBy = model->groupBy;
    configuration.SetExcludedVariables(model->GetExcludedVariables());
    // A project whose template is not known (one made before templates were
    // kept with its models) still names its responses: a template saved
    // from its PLS model makes a PLS model again, not a PCA of everything.
    const int type = model->GetModelType(false);
    const int base = type & 0x0F;
    const bool discriminant = type >= 80 && type <= 95;
    if (configuration.GetYVariables().empty() && !discriminant && (base == 2 || base == 4 || base == 8)) {
      const OzmiraModel::NameRows& y = model->GetYVariables();
      if (!y.empty()) configuration.SetYVariables(y[0]);
    }
  }
  configuration.SetIdVariables(project->GetObservationIDLabels());
  configuration.SetQualitativeVariables(project->GetQualitativeVariableNames());
  if (model) {
    const int method = model->GetModelType(true) & 0x0F;
    if (model->oplsdaGenerated || method == 4 || method == 8) configuration.useOPLS = true;
    ReadModelScalingAndTransforms(*model, configuration);
    if (NCProject* nc = project->GetProject()) {
      ReadGeneratedVariables(model->GetModelNumber(), nc, configuration.generatedVariables);
    }
  }
  configuration.filterSettings = project->GetFilterSettings();
}

void RemovePredictionSetsFromDocument(const std::vector<CString>& names, OzmiraDoc* document) {
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  if (project == nullptr) return;
  const std::vector<int> before = project->GetActivePredictionSets();
  if (project->HasConnectedProject(nullptr)) {
    try {
      if (OzmiraProject* secondary = OzmiraDoc::GetRawDataProject(document)) secondary->RemovePredictionSets(names);
    } catch (const Exception&) {
      // Without its secondary project the main one still loses the sets.
    }
  }
  project->RemovePredictionSets(names);
  if (project->GetActivePredictionSets() != before) UpdateReport(false, nullptr);
}
