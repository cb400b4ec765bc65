/*
 * Fills one table of callbacks and hands it to the project code, which reaches the document, the
 * main window and the application through it. The callbacks look their object up at call time and
 * capture nothing, so the table can be installed before a document exists and stays usable when
 * the document changes. Uninstalling puts an empty table in its place.
 */
#include "app/shell/ShellObjectHooks.h"

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/HeadlessMode.h"
#include "app/core/feedback/OzmiraTaskDialog.h"
#include "app/document/DocumentProjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/templates/TemplateLockDialogs.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"

namespace {

// The caller gets a button id either way: the user's choice on screen, the request's default
// button without a window.
int TaskDialogOnScreenOrNot(const TaskDialogRequest& request) {
  CString text = request.mainInstruction;
  if (!request.content.IsEmpty()) {
    // The blank line is added only between two texts: "A" and "B" give "A\n\nB", while content
    // alone stays "B".
    if (!text.IsEmpty()) text += "\n\n";
    text += request.content;
  }
  if (IsHeadlessRun()) {
    // More than one button makes the request a real question, so the name of the answer taken is
    // written too. With a single button there was nothing to choose.
    if (request.buttons.size() > 1)
      WriteHeadlessAnswer(request.caption, text, request.expandedInformation,
                          GetMessageBoxAnswerName(request.defaultButton));
    else
      WriteHeadlessLine(request.caption, text, request.expandedInformation);
    return request.defaultButton;
  }
  return ShowOzmiraTaskDialog(request);
}

void SetMainWindowMessage(const char* text) {
  // Without a main window, or with one of another class, both casts give null and the text is
  // dropped.
  CWnd* main = AfxGetMainWnd();
  if (auto* frame = dynamic_cast<CMainFrame*>(main)) frame->SetMessageBarText(text);
  else if (auto* plain = dynamic_cast<PlainMainFrame*>(main)) plain->SetMessageBarText(text);
}

}  // namespace

void InstallShellObjectHooks() {
  CurrentObjectHooks hooks;
  hooks.getCurrentProject = [](bool secondary) -> OzmiraProject* {
    OzmiraDoc* document = GetCurrentDocument(false);
    if (document == nullptr) return nullptr;
    if (!secondary) return document->GetProject();
    // Callers of this hook test for null, so a failure to get the raw data project is turned into
    // "no project" here.
    try {
      return OzmiraDoc::GetRawDataProject(document);
    } catch (const Exception&) {
      return nullptr;
    }
  };
  hooks.setMessageBarText = [](const char* text) { SetMainWindowMessage(text); };
  hooks.resetMessageBarText = [] { SetMainWindowMessage("Ready"); };
  hooks.updateReport = [] { UpdateReport(false, nullptr); };
  hooks.getProjectTempFolder = []() -> CString {
    if (auto* app = dynamic_cast<OzmiraApp*>(AfxGetApp())) return app->GetTempFolder();
    return CString();
  };
  hooks.getLinkedProjectPath = [](bool observationLevel) { return GetDocumentLinkedProjectPath(observationLevel); };
  hooks.getConnectedProjectFiles = [] { return OzmiraDoc::GetConnectedProjectPaths(GetCurrentDocument(false)); };
  hooks.getDocumentTitle = []() -> CString {
    OzmiraDoc* document = GetCurrentDocument(false);
    return document != nullptr ? document->GetTitle() : CString();
  };
  hooks.showTaskDialog = &TaskDialogOnScreenOrNot;
  hooks.closeResultWindows = [](bool keepPlots) { CloseResultWindows(keepPlots); };
  // Without a window the password question answers Cancel (the hook's
  // empty answer); on screen the user types it.
  if (!IsHeadlessRun()) {
    // Decided once, at installation, while the task dialog hook checks for a headless run at each
    // request. The run's mode therefore has to be settled before the hooks are installed.
    hooks.askProjectPassword = &AskPasswordWithUnlockDialog;
  }
  InstallCurrentObjectHooks(hooks);
}

void UninstallShellObjectHooks() { InstallCurrentObjectHooks(CurrentObjectHooks()); }
