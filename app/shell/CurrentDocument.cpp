#include "app/shell/CurrentDocument.h"

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/HeadlessMode.h"
#include "app/shell/feedback/OzmiraTaskDialog.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/templates/TemplateLockDialogs.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/files/OvPath.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {

CMDIFrameWnd* MainMDIFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

CDocTemplate* FirstTemplate() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return nullptr;
  POSITION position = app->GetFirstDocTemplatePosition();
  return position != nullptr ? app->GetNextDocTemplate(position) : nullptr;
}

CString FolderOfPath(const CString& path) {
  const int slash = path.ReverseFind('/');
  return slash >= 0 ? path.Left(slash) : CString(".");
}

// A stored project path: with a backslash the file of that name in base
// when it is there, else the stored text; a bare name lies in base.
CString ResolveLinkedPath(const CString& stored, const CString& base) {
  if (stored.IsEmpty()) return stored;
  if (stored.Find('\\') >= 0) {
    const CString local = OvPathAppend(base, stored.Mid(stored.ReverseFind('\\') + 1));
    return FileExist(local) == 2 ? local : stored;
  }
  if (stored[0] == '/') return stored;
  return OvPathAppend(base, stored);
}

int TaskDialogOnScreenOrNot(const TaskDialogRequest& request) {
  CString text = request.mainInstruction;
  if (!request.content.IsEmpty()) {
    if (!text.IsEmpty()) text += "\n\n";
    text += request.content;
  }
  if (IsHeadlessRun()) {
    if (request.buttons.size() > 1)
      WriteHeadlessAnswer(request.caption, text, request.expandedInformation,
                          GetMessageBoxAnswerName(request.defaultButton));
    else
      WriteHeadlessLine(request.caption, text, request.expandedInformation);
    return request.defaultButton;
  }
  return ShowOzmiraTaskDialog(request);
}

}  // namespace

OzmiraDoc* GetCurrentDocument(bool create) {
  CDocTemplate* docTemplate = FirstTemplate();
  if (docTemplate == nullptr) return nullptr;
  POSITION position = docTemplate->GetFirstDocPosition();
  if (position != nullptr) return dynamic_cast<OzmiraDoc*>(docTemplate->GetNextDoc(position));
  if (!create) return nullptr;
  CDocument* document = docTemplate->CreateNewDocument();
  if (document != nullptr) docTemplate->SetDefaultTitle(document);
  return dynamic_cast<OzmiraDoc*>(document);
}

OzmiraDoc* GetOrCreateCurrentDocument() { return GetCurrentDocument(true); }

OzmiraModel* GetCurrentModelData(bool secondary) {
  OzmiraProject* project = GetCurrentProject(secondary);
  return project != nullptr ? project->GetActiveModel().get() : nullptr;
}

OzmiraProject* FindProjectObject(const NCProject* project) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr || project == nullptr) return nullptr;
  if (OzmiraProject* main = document->GetProject(); main != nullptr && main->GetProject() == project) return main;
  if (OzmiraProject* other = document->GetSecondaryProject(); other != nullptr && other->GetProject() == project)
    return other;
  return nullptr;
}

CString GetDocumentLinkedProjectPath(bool observationLevel) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  NCProject* nc = project ? project->GetProject() : nullptr;
  if (nc == nullptr) return CString();
  const OvStreamSource* source = nc->GetDataSource();
  const char* file = source ? source->GetStreamFileName() : nullptr;
  const CString base = FolderOfPath(file && *file ? CString(file) : project->GetFilePath());
  if (nc->IsUpperLevel()) {
    if (observationLevel) return ResolveLinkedPath(nc->GetObservationLevelProjectPath(), base);
    return project->GetFilePath();
  }
  if (observationLevel) return project->GetFilePath();
  try {
    std::unique_ptr<NCStringVector> paths(ModelUtilities::GetBatchLevelProjectPaths(nc, nullptr, nullptr));
    const int index = document->GetBatchLevelProjectIndex();
    if (!paths || index < 1 || index > paths->Size()) return CString();
    return ResolveLinkedPath((*paths)[index], base);
  } catch (const Exception&) {
    return CString();
  }
}

CFrameWnd* GetActiveChildFrame(CFrameWnd* frame) {
  if (frame != nullptr) return frame;
  CMDIFrameWnd* main = MainMDIFrame();
  return main != nullptr ? main->MDIGetActive() : nullptr;
}

CView* GetActiveView() {
  CMDIFrameWnd* main = MainMDIFrame();
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  return child != nullptr ? child->GetActiveView() : nullptr;
}

OzmiraProject* GetProjectOfActiveView(CFrameWnd*) { return GetCurrentProject(false); }

namespace {

// The page views do not exist yet; the main window still takes the page's
// workspace, so the ribbon and panes show what the page needs.
void SwitchMainWindowMode(int mode) {
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame != nullptr && frame->m_hWnd != nullptr)
    frame->SetWorkspaceMode(mode, 0);
}

void SetMainWindowMessage(const char* text) {
  CWnd* main = AfxGetMainWnd();
  if (auto* frame = dynamic_cast<CMainFrame*>(main)) frame->SetMessageBarText(text);
  else if (auto* plain = dynamic_cast<PlainMainFrame*>(main)) plain->SetMessageBarText(text);
}

}  // namespace

CView* ShowWelcomePage() {
  SwitchMainWindowMode(0);
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  return frame != nullptr && frame->m_hWnd != nullptr ? frame->ShowWelcomeView() : nullptr;
}

CView* ShowCreateProjectPage() {
  SwitchMainWindowMode(0);
  return nullptr;
}

CView* ShowReportPage() {
  SwitchMainWindowMode(2);
  return nullptr;
}

void UpdateReport(bool, const char*) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr) return;
  document->UpdateAllViews(nullptr);
}

namespace {
std::function<void(bool)>& ResultWindowCloser() {
  static std::function<void(bool)> closer;
  return closer;
}
}  // namespace

void SetResultWindowCloser(std::function<void(bool keepPlots)> closer) { ResultWindowCloser() = std::move(closer); }

void CloseResultWindows(bool keepPlots) {
  if (ResultWindowCloser()) ResultWindowCloser()(keepPlots);
}

void InstallShellObjectHooks() {
  CurrentObjectHooks hooks;
  hooks.getCurrentProject = [](bool secondary) -> OzmiraProject* {
    OzmiraDoc* document = GetCurrentDocument(false);
    if (document == nullptr) return nullptr;
    if (!secondary) return document->GetProject();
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
    hooks.askProjectPassword = &AskPasswordWithUnlockDialog;
  }
  InstallCurrentObjectHooks(hooks);
}

void UninstallShellObjectHooks() { InstallCurrentObjectHooks(CurrentObjectHooks()); }
