#pragma once
// The application object: brings the program up in its fixed order
// (libraries, command line, profile, recent files, plug-in folder, document
// template, main window, automation server, then the unattended run or the
// interactive start), ends it (closing the project, recording the monitor
// layout) and is the one entry through which every file reaches the
// program.
//
// A run without a window ("/hide", or no display) creates no window at all:
// every question is answered by its default on standard error, and the
// program ends after its unattended work with an exit status: 0 when it did
// what the command line asked, 1 when that failed (the failure's message is
// the last line on standard error), 2 for a command line that cannot run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/OzmiraCommandLineInfo.h"
#include "platform/automation/ComTypes.h"
#include "platform/classlib/CString.h"
#include "winframework/app/OvApp.h"
#include "platform/window/WinDefs.h"

class CDocument;
class OzmiraDocTemplate;

// A set of monitor rectangles, sorted by left, right, top, bottom, each
// descending (so that two sets compare equal whatever order the system lists
// its monitors in).
typedef std::vector<CRect> MonitorSet;
void SortMonitorSet(MonitorSet& set);

// The automation server the program registers (the COM-shaped dispatch
// core); without one, "/register", "/unregister" and "-Embedding" end with
// status 1 and "Automation is not available.".
class AutomationServerHooks {
public:
  virtual ~AutomationServerHooks() = default;
  virtual bool RegisterClassObjects() = 0;
  virtual void RevokeClassObjects() = 0;
  // The service file and class entries; false with the reason.
  virtual bool RegisterServer(std::string& error) = 0;
  virtual bool UnregisterServer(std::string& error) = 0;
};

class OzmiraApp : public OvApp {

public:
  enum ExitStatus { ExitSuccess = 0, ExitFailure = 1, ExitBadCommandLine = 2 };

  OzmiraApp();
  ~OzmiraApp() override;

  BOOL InitInstance() override;
  // Closes the project, revokes the automation objects, records the monitors
  // (only with a display) and returns the exit status.
  int ExitInstance() override;

  // Dispatches by extension: templates and applications are imported,
  // project files opened (the open project itself is only brought to the
  // front), any other file goes to the create-project page.
  CDocument* OpenDocumentFile(LPCTSTR path) override;
  // Every message box of the program: the text through the terminology.
  int DoMessageBox(const char* text, UINT type, UINT helpId) override;
  // The path of the open document (a document is made when there is
  // none); "" when even that fails.
  CString GetProjectPath() const override;
  CString GetTemplatesFolder();
  CString GetTempFolder();

  void OnAppAbout() override;
  void OnFileOpen();
  BOOL OnOpenRecentFile(UINT commandId);
  // Exit: the main window is asked to close, as its close box does (it asks
  // about unsaved changes and may stay).
  void OnAppExit();

  // Writes or removes the AppID entries of the automation server.
  HRESULT UpdateRegistryAppId(bool registerIt);
  void ReadMonitorLayout(MonitorSet& set);
  void WriteMonitorLayout(const MonitorSet& set);
  // Deletes the saved window layouts when the monitors differ from the
  // stored set.
  void CheckMonitorLayout();

  // How the program gets a screen: main installs the toolkit backend here;
  // false (or none) runs without a window.
  typedef std::function<bool(std::string& error)> ScreenInstaller;
  void SetScreenInstaller(ScreenInstaller installer) { m_screenInstaller = std::move(installer); }
  // The unattended runs of the command line (project creation from a data
  // file, opening a project with prediction sets and a report). The opening
  // has a default that opens the project; the creation has none yet.
  typedef std::function<bool(OzmiraCommandLineInfo& commandLine, OzmiraApp* app)> UnattendedRun;
  void SetCreateProjectRun(UnattendedRun run) { m_createProject = std::move(run); }
  void SetOpenProjectRun(UnattendedRun run) { m_openProject = std::move(run); }
  void SetAutomationServer(AutomationServerHooks* server) { m_automation = server; }
  // Imports a template (application false) or application file into the
  // templates folder: 0 imported, 2 already there, anything else failed.
  typedef std::function<int(const char* path, bool application)> TemplateImporter;
  void SetTemplateImporter(TemplateImporter importer) { m_importTemplate = std::move(importer); }

  // Shows the main window as the start-up does at its end (once): the
  // placement restored, the start controls shown. A question of the
  // command line's own work calls it first, so that its dialog stands over
  // the window it belongs to.
  void ShowMainWindowOnce();

  bool IsHeadless() const { return m_headless; }
  int GetExitStatus() const { return m_exitStatus; }
  void SetExitStatus(int status) { m_exitStatus = status; }
  OzmiraCommandLineInfo& GetCommandLine() { return m_commandLine; }

  // The default opening of "/u": the project opened, nothing more; the
  // prediction set, template and report switches are refused until the
  // unattended opening lands.
  static bool OpenProjectFromCommandLineDefault(OzmiraCommandLineInfo& commandLine, OzmiraApp* app);

protected:
  DECLARE_MESSAGE_MAP()

private:
  // Ends start-up with a status and, when given, one line of explanation.
  BOOL EndStartUp(int status, const char* message);
  bool RunAutomationRequests();
  bool IsSomethingToDo() const;
  void InstallRecentFileList();

  OzmiraCommandLineInfo m_commandLine;
  ScreenInstaller m_screenInstaller;
  UnattendedRun m_createProject;
  UnattendedRun m_openProject;
  AutomationServerHooks* m_automation = nullptr;
  TemplateImporter m_importTemplate;
  bool m_headless = true;
  bool m_started = false;
  bool m_mainWindowShown = false;
  // A template or application file given to open was imported: done,
  // though it opens no document.
  bool m_fileImported = false;
  int m_exitStatus = ExitSuccess;
  CString m_pluginDirectory;
};

// The application object, or null when the program has none (tests of the
// parts below it).
OzmiraApp* GetOzmiraApp();
