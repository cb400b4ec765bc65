#include "app/shell/OzmiraApp.h"

#include "app/core/DialogCommands.h"
#include "app/core/feedback/OzmiraWaitPopup.h"

#include <unistd.h>

#include <algorithm>
#include <tuple>
#include <cstring>

#include "app/automation/AutomationTypes.h"
#include "app/document/OzmiraDoc.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/OzmiraProject.h"
#include "app/report/CommandLineReport.h"
#include "utilities/files/TemporaryFolder.h"
#include "app/core/AppFolders.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/core/Lingo.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateRegistry.h"
#include "app/templates/TemplatesFolder.h"
#include "app/core/UserSettings.h"
#include "app/templates/ApplicationPackage.h"
#include "newvariables/UserFuncLoader.h"
#include "spectral/SpectralFilterLoader.h"
#include "platform/help/HtmlHelpWindow.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/Monitor.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/locale/Locales.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/about/AboutDialog.h"
#include "utilities/usercomm/UserComm.h"
#include "winframework/dialogs/OvFileDialog.h"
#include "winframework/usercomm/StandardUserComm.h"

BEGIN_MESSAGE_MAP(OzmiraApp, OvApp)
ON_COMMAND(ID_APP_ABOUT, &OzmiraApp::OnAppAbout)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &OzmiraApp::OnOpenRecentFile)
ON_COMMAND(ID_FILE_OPEN, &OzmiraApp::OnFileOpen)
ON_COMMAND(ID_APP_EXIT, &OzmiraApp::OnAppExit)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kAppDialogCommands{
    {57601, dialogcommands::Needs::Project},  // Open: the desktop's file dialog
    {57606, dialogcommands::Needs::Project},  // Print Setup
    {57664, dialogcommands::Needs::Project},  // About
};

namespace {

constexpr UINT kCommandShowReport = 33036;
const char* const kAppId = OzCOM::kApplicationId;
const char kAutomationUnavailable[] = "Automation is not available.";
const char* const kWindowLayoutKeys[] = {"WindowPos", "Toolbars", "DockingPaneLayouts\\ReportGenerator",
                                         "DockingPaneLayouts\\NormalLayout", CMainFrame::kCommandBarsKey,
                                         CMainFrame::kDockingLayoutKey};

bool IsExtension(const char* path, const char* extension) {
  return OvGetFileExtension(path).CompareNoCase(extension) == 0;
}

CString AppName() { return OvSystemInfo::GetApplicationName(); }

void PostToMainWindow(UINT command) {
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->PostMessage(WM_COMMAND, command);
}

MonitorSet CurrentMonitors() {
  MonitorSet set;
  for (const ui::MonitorDesc& monitor : ui::GetMonitors()) set.push_back(monitor.rect);
  SortMonitorSet(set);
  return set;
}

CString CanonicalOrGiven(const CString& path) {
  const CString canonical = OvGetCanonicalPath(path);
  return canonical.IsEmpty() ? path : canonical;
}

}  // namespace

void SortMonitorSet(MonitorSet& set) {
  std::sort(set.begin(), set.end(), [](const CRect& a, const CRect& b) {
    return std::tie(a.left, a.right, a.top, a.bottom) > std::tie(b.left, b.right, b.top, b.bottom);
  });
}

OzmiraApp* GetOzmiraApp() { return dynamic_cast<OzmiraApp*>(AfxGetApp()); }

OzmiraApp::OzmiraApp() : OvApp("Ozmira") {
  m_openProject = &OzmiraApp::OpenProjectFromCommandLineDefault;
}

OzmiraApp::~OzmiraApp() {
  UninstallShellObjectHooks();
  if (m_headless) UninstallHeadlessAnswers();
}

BOOL OzmiraApp::EndStartUp(int status, const char* message) {
  m_exitStatus = status;
  if (message != nullptr && *message != '\0') {
    if (m_headless)
      WriteHeadlessLine(AppName(), message);
    else
      OvMessageBox(nullptr, message, AppName(), MB_OK | (status == ExitSuccess ? MB_ICONINFORMATION : MB_ICONERROR));
  }
  return FALSE;
}

bool OzmiraApp::IsSomethingToDo() const {
  const OzmiraCommandLineInfo& c = m_commandLine;
  return !c.m_inputFile.IsEmpty() || !c.m_project.IsEmpty() || !c.m_strFileName.IsEmpty() ||
         c.m_nShellCommand == CCommandLineInfo::AppRegister || c.m_nShellCommand == CCommandLineInfo::AppUnregister ||
         c.m_bRunEmbedded || c.m_bRunAutomated;
}

void OzmiraApp::InstallRecentFileList() {
  LoadStdProfileSettings(0);
  delete m_pRecentFileList;
  m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16, 30);
  m_pRecentFileList->ReadList();
}

BOOL OzmiraApp::InitInstance() {
  m_started = true;
  // A first, silent look at the command line: whether to try for a screen
  // at all, so that the messages of the real parse reach the user there.
  {
    OzmiraCommandLineInfo probe;
    probe.SetQuiet(true);
    ParseCommandLine(probe);
    std::string error;
    m_headless = probe.m_hide || !m_screenInstaller || !m_screenInstaller(error);
  }
  SetHeadlessRun(m_headless);
  if (m_headless)
    InstallHeadlessAnswers();
  else {
    delete UserComm::SetDefaultUserCommType<StandardUserComm>();
    StandardUserComm::SetWaitNoticeVisibility(&SetWaitPopupShownBesideBoxes);
  }
  InstallShellObjectHooks();

  Locales::InitLibraries();
  ParseCommandLine(m_commandLine);
  if (m_commandLine.m_usageShown) return EndStartUp(ExitSuccess, nullptr);
  // A switch where a value was due leaves that value to the next word, so
  // "/r /a t.oztemplate" would write the report over the template: the run
  // ends with the message the parse has already shown once.
  if (m_commandLine.GetMissingValueCount() > 0) return EndStartUp(ExitBadCommandLine, nullptr);
  if (m_commandLine.IsValueLeftPending())
    return EndStartUp(ExitBadCommandLine, GetMissingCommandLineValueText());
  if (const CString refusal = m_commandLine.GetRefusal(); !refusal.IsEmpty())
    return EndStartUp(ExitBadCommandLine, refusal);
  if (m_headless) {
    if (!IsSomethingToDo()) {
      return EndStartUp(ExitBadCommandLine,
                        m_commandLine.m_hide ? "Nothing to do: /hide needs /i, /u or a project file."
                                             : "No display to show the main window on, and nothing to do without it.");
    }
    const CString& file = m_commandLine.m_strFileName;
    if (m_commandLine.m_nShellCommand == CCommandLineInfo::FileOpen && !file.IsEmpty() && !IsExtension(file, "otp") &&
        !IsExtension(file, "oztemplate") && !IsExtension(file, "ozapplication")) {
      // A data file opens the create-project page, which nobody sees here.
      return EndStartUp(ExitBadCommandLine,
                        "A data file given alone opens the create-project page, which needs a window; /i FILE /o "
                        "PROJECT /a TEMPLATE makes the project without one.");
    }
    // "/i" without "/o" or "/a" is refused by the creation itself, after
    // its checks of the input file and the template have had their say.
  }

  try {
    SetRegistryLocation();
  } catch (const Exception& e) {
    return EndStartUp(ExitFailure, e.Why());
  }
  // A customisation package names the program of this run, "/n" after it;
  // both title the run only: the program's folders and profile keep the
  // application's own name.
  OzmiraCustomization::Instance().Read();
  GetBuiltInTemplatePageSource() = [](int resourceId) {
    return std::string(OzmiraCustomization::Instance().GetDefaultTemplate(resourceId).GetString());
  };
  if (OzmiraCustomization::Instance().GetApplicationName() != AppName())
    m_pszAppName = OzmiraCustomization::Instance().GetApplicationName();
  if (!m_commandLine.m_applicationName.IsEmpty()) m_pszAppName = m_commandLine.m_applicationName;
  InstallRecentFileList();

  UserSettings::Instance().GetPluginDirectorySetting(m_pluginDirectory);
  SetPluginDirectory(m_pluginDirectory);
  UserFuncLoader::Instance().SetPluginDir(OvApp::GetPluginDirectory());
  SpectralFilterLoader::SetApplicationPluginFolder(OvApp::GetPluginDirectory());

  auto* docTemplate =
      new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr);
  AddDocTemplate(docTemplate);

  if (!m_headless) {
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(kOzmiraDocResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
      if (frame->m_hWnd != nullptr) frame->DestroyWindow();
      else delete frame;
      return EndStartUp(ExitFailure, "The main window could not be created.");
    }
    m_pMainWnd = frame;
    // The user's guide's pages, where no PDF viewer shows the guide, are
    // read in the program's own help window.
    OvHtmlHelpWindow::Install();
    // A person at the screen sees templates dropped into the folder at once;
    // an unattended run reads the folder when it needs it.
    WatchTemplatesFolder();
    // The installed applications, before a page that offers them (the
    // create-project page of a data file given to the program) is shown.
    const CString templates = GetTemplatesFolder();
    if (!templates.IsEmpty()) CopyApplications(ApplicationRegistry::Instance(), templates);
  }

  // What killed runs left in the program's temporary folder: the working
  // folders of reports and of read-only projects whose maker has gone.
  try {
    const std::string temporary = GetTempFolder().GetString();
    TemporaryFolder::RemoveAbandoned(temporary, kReportFolderPrefix);
    TemporaryFolder::RemoveAbandoned(temporary, kReaderFolderPrefix);
  } catch (const Exception&) {
    // No temporary folder: nothing was left in one either.
  }

  if (!RunAutomationRequests()) return FALSE;

  if (!m_headless) CheckMonitorLayout();

  // A plain start opens nothing.
  if (m_commandLine.m_nShellCommand == CCommandLineInfo::FileNew) m_commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
  const bool opensFile = m_commandLine.m_nShellCommand == CCommandLineInfo::FileOpen;
  if (!ProcessShellCommand(m_commandLine) && !(opensFile && m_fileImported)) {
    if (!opensFile || m_commandLine.m_hide || m_headless) return EndStartUp(ExitFailure, nullptr);
  }

  bool failed = false;
  if (!m_commandLine.m_inputFile.IsEmpty()) {
    if (!m_createProject)
      return EndStartUp(ExitFailure, "Creating projects from the command line is not available yet.");
    failed = !m_createProject(m_commandLine, this);
  } else if (!m_commandLine.m_project.IsEmpty()) {
    failed = !m_openProject || !m_openProject(m_commandLine, this);
  }
  if (failed) return EndStartUp(ExitFailure, nullptr);
  if (m_commandLine.m_hide || m_headless) {
    // The unattended work is done (a file opened by the shell command counts).
    return EndStartUp(ExitSuccess, nullptr);
  }

  // The welcome page whenever no project opened, even when something of
  // the start-up (a restored layout's update pass, say) made the document
  // already: a program without a project shows it, never an empty window.
  // A data file given to the program has its create-project page instead.
  if (OzmiraDoc* document = GetCurrentDocument(false);
      document == nullptr ||
      (document->GetProject() == nullptr && FindViewOfClass(RUNTIME_CLASS(CreateProjectView), document) == nullptr)) {
    GetCurrentDocument(true);
    ShowWelcomePage();
  }
  ShowMainWindowOnce();
  return TRUE;
}

void OzmiraApp::ShowMainWindowOnce() {
  if (m_mainWindowShown || m_headless || m_pMainWnd == nullptr) return;
  m_mainWindowShown = true;
  int showCommand = m_nCmdShow;
  if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) {
    frame->ShowStartControls(true);
    showCommand = frame->RestorePlacement(m_nCmdShow);
  }
  m_pMainWnd->ShowWindow(showCommand);
  m_pMainWnd->UpdateWindow();
}

bool OzmiraApp::RunAutomationRequests() {
  const int command = m_commandLine.m_nShellCommand;
  const bool registration = command == CCommandLineInfo::AppRegister || command == CCommandLineInfo::AppUnregister;
  const bool server = m_commandLine.m_bRunEmbedded || m_commandLine.m_bRunAutomated;
  if (!registration && !server) {
    if (m_automation != nullptr && !m_automation->RegisterClassObjects()) {
      EndStartUp(ExitFailure, kAutomationUnavailable);
      return false;
    }
    return true;
  }
  if (m_automation == nullptr) {
    EndStartUp(ExitFailure, kAutomationUnavailable);
    return false;
  }
  std::string error;
  if (command == CCommandLineInfo::AppUnregister) {
    UpdateRegistryAppId(false);
    EndStartUp(m_automation->UnregisterServer(error) ? ExitSuccess : ExitFailure, error.c_str());
    return false;
  }
  if (command == CCommandLineInfo::AppRegister) {
    UpdateRegistryAppId(true);
    EndStartUp(m_automation->RegisterServer(error) ? ExitSuccess : ExitFailure, error.c_str());
    return false;
  }
  // The server never saves what its clients change: it reads the projects
  // it opens beside other readers of them.
  SetProjectAccess(ProjectAccess::Reading);
  if (!m_automation->RegisterClassObjects()) {
    EndStartUp(ExitFailure, kAutomationUnavailable);
    return false;
  }
  // Serving calls: no window, nothing below runs.
  return false;
}

int OzmiraApp::ExitInstance() {
  if (m_automation != nullptr) m_automation->RevokeClassObjects();
  if (m_started && !m_headless) WriteMonitorLayout(CurrentMonitors());
  StopWatchingTemplatesFolder();
  // Closing the project removes its unpack folder.
  if (OzmiraDoc* document = GetCurrentDocument(false)) document->DeleteContents();
  RemoveReaderUnpackFolders();
  // The private temporary folder is made on demand; left empty it goes.
  RemoveEmptyProgramTempFolder(m_pszRegistryKey.IsEmpty() ? "Nordveil" : m_pszRegistryKey.GetString(),
                               m_pszProfileName.IsEmpty() ? AppName().GetString() : m_pszProfileName.GetString());
  CWinApp::ExitInstance();
  return m_exitStatus;
}

CDocument* OzmiraApp::OpenDocumentFile(LPCTSTR path) {
  if (path == nullptr || *path == '\0') return nullptr;
  if (IsExtension(path, "oztemplate") || IsExtension(path, "ozapplication")) {
    const bool application = IsExtension(path, "ozapplication");
    const CString question = application ? "Do you want to import this application to the template directory?"
                                         : "Do you want to import this template to the template directory?";
    if (DoMessageBox(question, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return nullptr;
    if (!m_importTemplate) {
      DoMessageBox("Templates cannot be imported in this version.", MB_OK | MB_ICONINFORMATION, 0);
      return nullptr;
    }
    const int result = m_importTemplate(path, application);
    if (result == 2) {
      DoMessageBox(application ? "This application already exists in the template directory."
                               : "This template already exists in the template directory.",
                   MB_OK | MB_ICONINFORMATION, 0);
    } else if (result == 0) {
      m_fileImported = true;
      DoMessageBox(application ? "The application has been imported and can now be used when creating new projects."
                               : "The template has been imported and can now be used when creating new projects.",
                   MB_OK | MB_ICONINFORMATION, 0);
    }
    if (application) WriteProfileString("Settings", "SelectedApplication", "");
    return nullptr;
  }
  if (IsExtension(path, "otp")) {
    OzmiraDoc* document = GetCurrentDocument(false);
    if (document != nullptr && document->GetProject() != nullptr && OvComparePaths(document->GetPathName(), path)) {
      PostToMainWindow(kCommandShowReport);
      return document;
    }
    CDocument* opened = CWinApp::OpenDocumentFile(path);
    // The next Open starts where this project lies, however it was opened
    // (the recent list, the command line, a drop).
    if (opened != nullptr) OvFileDialog::SetDefaultFolder(OvFileDialog::Project, OvGetDirectory(path));
    return opened;
  }
  // A data file: the create-project page takes it.
  ShowCreateProjectPageWithFiles({CString(path)});
  return nullptr;
}

int OzmiraApp::DoMessageBox(const char* text, UINT type, UINT helpId) {
  const CString expanded = ExpandLingo(text ? text : "");
  return OvApp::DoMessageBox(expanded, type, helpId);
}

CString OzmiraApp::GetProjectPath() const {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  return document != nullptr ? document->GetPathName() : CString();
}

CString OzmiraApp::GetTemplatesFolder() {
  // The folder the template lists and imports use (a test may name its
  // own), so that the application choice reads what an import wrote.
  const CString folder = ::GetTemplatesFolder();
  return folder.IsEmpty() || folder.Right(1) == "/" ? folder : folder + "/";
}

CString OzmiraApp::GetTempFolder() {
  const CString profile = m_pszProfileName.IsEmpty() ? AppName() : m_pszProfileName;
  const CString key = m_pszRegistryKey.IsEmpty() ? CString("Nordveil") : m_pszRegistryKey;
  return GetProgramTempFolder(key, profile);
}

void OzmiraApp::OnAppAbout() {
  AboutDialog about(AfxGetMainWnd(), nullptr, 0xFFFFFFFFu);
  about.DoModal();
}

void OzmiraApp::OnFileOpen() {
  CString filter;
  const CString name = AppName();
  filter.Format(
      "%s project files (*.otp)|*.otp|%s template files (*.oztemplate)|*.oztemplate|%s application files "
      "(*.ozapplication)|*.ozapplication|All Files|*.*||",
      name.GetString(), name.GetString(), name.GetString());
  OvFileDialog dialog(OvFileDialog::Project, TRUE, nullptr, nullptr,
                      OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
  if (dialog.DoModal() == IDOK) OpenDocumentFile(dialog.GetPathName());
}

void OzmiraApp::OnAppExit() {
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr) main->SendMessage(WM_CLOSE);
}

BOOL OzmiraApp::OnOpenRecentFile(UINT commandId) {
  if (m_pRecentFileList == nullptr) return FALSE;
  const int index = static_cast<int>(commandId) - static_cast<int>(ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetSize()) throw InvalidArgument("The recent-file entry does not exist.");
  const CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return FALSE;
  if (FileExist(path) != 2) {
    DoMessageBox("The file does not exist. It may have been deleted, moved or renamed.", MB_OK | MB_ICONWARNING, 0);
    m_pRecentFileList->Remove(index);
    return TRUE;
  }
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  if (project != nullptr && OvComparePaths(project->GetFilePath(), path)) {
    PostToMainWindow(kCommandShowReport);
    return TRUE;
  }
  {
    OvShareLock lock;
    if (!lock.Acquire(path.GetString(), true, false, true, true)) {
      CString text;
      text.Format("%s cannot open %s because it is being used by another program.", AppName().GetString(),
                  path.GetString());
      DoMessageBox(text, MB_OK | MB_ICONWARNING, 0);
      return TRUE;
    }
  }
  if (OpenDocumentFile(path) != nullptr) return TRUE;
  m_pRecentFileList->Remove(index);
  GetOrCreateCurrentDocument();
  return TRUE;
}

HRESULT OzmiraApp::UpdateRegistryAppId(bool registerIt) {
  const CString appIdKey = CString("AppID\\") + kAppId;
  if (!registerIt) {
    RegDeleteTree(HKEY_CLASSES_ROOT, appIdKey);
    RegDeleteTree(HKEY_CLASSES_ROOT, "AppID\\Ozmira.EXE");
    return S_OK;
  }
  HKEY key = nullptr;
  if (RegCreateKey(HKEY_CLASSES_ROOT, appIdKey, &key) != ERROR_SUCCESS) return E_FAIL;
  const char name[] = "Ozmira";
  RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof name);
  RegCloseKey(key);
  if (RegCreateKey(HKEY_CLASSES_ROOT, "AppID\\Ozmira.EXE", &key) != ERROR_SUCCESS) return E_FAIL;
  RegSetValueEx(key, "AppID", 0, REG_SZ, reinterpret_cast<const BYTE*>(kAppId), static_cast<DWORD>(std::strlen(kAppId) + 1));
  RegCloseKey(key);
  return S_OK;
}

void OzmiraApp::ReadMonitorLayout(MonitorSet& set) {
  set.clear();
  const int count = static_cast<int>(GetProfileInt("Monitors", "Count", 0));
  // A stored count is outside input: never more monitors than a desk holds.
  for (int n = 1; n <= std::min(count, 64); ++n) {
    CString section;
    section.Format("Monitors\\Monitor%i", n);
    set.emplace_back(static_cast<int>(GetProfileInt(section, "left", 0)), static_cast<int>(GetProfileInt(section, "top", 0)),
                     static_cast<int>(GetProfileInt(section, "right", 0)),
                     static_cast<int>(GetProfileInt(section, "bottom", 0)));
  }
  SortMonitorSet(set);
}

void OzmiraApp::WriteMonitorLayout(const MonitorSet& given) {
  MonitorSet set(given);
  SortMonitorSet(set);
  WriteProfileInt("Monitors", "Count", static_cast<int>(set.size()));
  for (std::size_t i = 0; i < set.size(); ++i) {
    CString section;
    section.Format("Monitors\\Monitor%i", static_cast<int>(i + 1));
    WriteProfileInt(section, "left", set[i].left);
    WriteProfileInt(section, "right", set[i].right);
    WriteProfileInt(section, "top", set[i].top);
    WriteProfileInt(section, "bottom", set[i].bottom);
  }
}

void OzmiraApp::CheckMonitorLayout() {
  MonitorSet stored;
  ReadMonitorLayout(stored);
  const MonitorSet current = CurrentMonitors();
  const bool same = stored.size() == current.size() &&
                    std::equal(stored.begin(), stored.end(), current.begin(), [](const CRect& a, const CRect& b) {
                      return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
                    });
  if (same) return;
  HKEY appKey = GetAppRegistryKey();
  if (appKey == nullptr) return;
  for (const char* name : kWindowLayoutKeys) RegDeleteTree(appKey, name);
  // The main frame's placement is one value among the other settings.
  HKEY settings = nullptr;
  if (RegOpenKeyEx(appKey, CXTPWindowPos::kDefaultSection, 0, KEY_WRITE, &settings) == ERROR_SUCCESS) {
    RegDeleteValue(settings, CXTPWindowPos::kDefaultEntry);
    RegCloseKey(settings);
  }
  RegCloseKey(appKey);
}

bool OzmiraApp::OpenProjectFromCommandLineDefault(OzmiraCommandLineInfo& commandLine, OzmiraApp* app) {
  if (app == nullptr) return false;
  const char* missing = !commandLine.m_predictionSet.IsEmpty() ? "/p"
                        : !commandLine.m_template.IsEmpty()    ? "/a"
                        : !commandLine.m_reportFile.IsEmpty()  ? "/r"
                                                               : nullptr;
  if (missing != nullptr) {
    CString text;
    text.Format("The switch %s is not available yet when opening a project from the command line.", missing);
    app->EndStartUp(ExitFailure, text);
    return false;
  }
  const CString path = CanonicalOrGiven(commandLine.m_project);
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document != nullptr) document->SetUpdateViewsAfterOpen(false);
  CDocument* opened = app->OpenDocumentFile(path);
  if (document != nullptr) {
    document->SetUpdateViewsAfterOpen(true);
    if (opened != nullptr) document->UpdateAllViews(nullptr);
  }
  // A failed opening has told why, as the last thing it wrote.
  return opened != nullptr;
}
