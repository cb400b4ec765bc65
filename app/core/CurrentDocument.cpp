/*
 * Looks up the current document, frames and views afresh from the framework's application and main
 * window at each call, so no pointer to them is kept here. Questions this code cannot settle
 * itself, such as which documents are the program's own or which windows show results, go to
 * callbacks that other code installs. Installing a callback replaces the earlier one, and a
 * missing one leads to null, the main project or no action. UpdateReport joins both halves: it
 * finds the document, lets the callback fill the report page, then updates the remaining views.
 */
#include "app/core/CurrentDocument.h"

#include "app/core/CurrentObjects.h"
#include "app/core/MainWindow.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

namespace {

constexpr int kFirstPaneId = 0xE900;

// Constant initialisation makes these pointers null before any start-up code runs, so a callback
// installed while the program loads is not overwritten afterwards.
OzmiraDoc* (*gRecogniseDocument)(CDocument*) = nullptr;
CView* (*gReportPageUpdater)(bool, const char*) = nullptr;
OzmiraProject* (*gProjectOfActiveView)(CFrameWnd*) = nullptr;

// The cast gives null both without a main window and for one that is not an MDI frame, so callers
// need a single test.
CMDIFrameWnd* MainMDIFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

CDocTemplate* FirstTemplate() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return nullptr;
  POSITION position = app->GetFirstDocTemplatePosition();
  return position != nullptr ? app->GetNextDocTemplate(position) : nullptr;
}

// Until a recogniser is installed every document gives null here, even one that is open in the
// template.
OzmiraDoc* Recognise(CDocument* document) {
  return document != nullptr && gRecogniseDocument != nullptr ? gRecogniseDocument(document) : nullptr;
}

}  // namespace

void InstallDocumentRecogniser(OzmiraDoc* (*recognise)(CDocument* document)) { gRecogniseDocument = recognise; }

OzmiraDoc* GetCurrentDocument(bool create) {
  CDocTemplate* docTemplate = FirstTemplate();
  if (docTemplate == nullptr) return nullptr;
  POSITION position = docTemplate->GetFirstDocPosition();
  // Only the first document is asked. If it is not recognised the answer is null even with create
  // set, and no second document is made.
  if (position != nullptr) return Recognise(docTemplate->GetNextDoc(position));
  if (!create) return nullptr;
  CDocument* document = docTemplate->CreateNewDocument();
  if (document != nullptr) docTemplate->SetDefaultTitle(document);
  return Recognise(document);
}

OzmiraDoc* GetOrCreateCurrentDocument() { return GetCurrentDocument(true); }

CFrameWnd* GetActiveChildFrame(CFrameWnd* frame) {
  // A given frame is returned as it is, whether or not it is the active one.
  if (frame != nullptr) return frame;
  CMDIFrameWnd* main = MainMDIFrame();
  return main != nullptr ? main->MDIGetActive() : nullptr;
}

CView* GetActiveView() {
  CMDIFrameWnd* main = MainMDIFrame();
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  return child != nullptr ? child->GetActiveView() : nullptr;
}

CView* GetFirstPaneView(const CWnd* child) {
  return child != nullptr ? dynamic_cast<CView*>(child->GetDlgItem(kFirstPaneId)) : nullptr;
}

// The main project stands in only for a missing resolver; a null from an installed one is passed
// on unchanged.
OzmiraProject* GetProjectOfActiveView(CFrameWnd* frame) {
  return gProjectOfActiveView != nullptr ? gProjectOfActiveView(frame) : GetCurrentProject(false);
}

void InstallProjectOfActiveView(OzmiraProject* (*resolve)(CFrameWnd* frame)) { gProjectOfActiveView = resolve; }

namespace {

// The main window when it is the shell's and on screen; else null.
OzmiraMainWindow* ShownMainWindow() {
  OzmiraMainWindow* frame = GetOzmiraMainWindow();
  return frame != nullptr && AfxGetMainWnd()->m_hWnd != nullptr ? frame : nullptr;
}

}  // namespace

CView* ShowWelcomePage() {
  OzmiraMainWindow* frame = ShownMainWindow();
  if (frame == nullptr) return nullptr;
  frame->SetWorkspaceMode(0, 0);
  return frame->ShowWelcomeView();
}

CView* ShowCreateProjectPage() {
  OzmiraMainWindow* frame = ShownMainWindow();
  if (frame == nullptr) return nullptr;
  frame->SetWorkspaceMode(0, 0);
  return frame->ShowCreateProjectView();
}

CView* ShowReportPage() {
  OzmiraMainWindow* frame = ShownMainWindow();
  if (frame == nullptr) return nullptr;
  // The window first: mode 2 maximises the report window it finds.
  CView* view = frame->ShowReportView();
  frame->SetWorkspaceMode(2, 0);
  return view;
}

void InstallReportPageUpdater(CView* (*update)(bool regenerate, const char* text)) { gReportPageUpdater = update; }

void UpdateReport(bool regenerate, const char* text) {
  CDocTemplate* docTemplate = FirstTemplate();
  POSITION position = docTemplate != nullptr ? docTemplate->GetFirstDocPosition() : nullptr;
  CDocument* document = position != nullptr ? docTemplate->GetNextDoc(position) : nullptr;
  // Recognise also answers null for a null document, so this one test covers an empty program and
  // a foreign document before the pointer is used below.
  if (Recognise(document) == nullptr) return;
  // The page filled in place is left out of the update that follows: the
  // view's update loads its page afresh, which for a model's stored report
  // is the page as stored, with the values it had before the change.
  CView* filled = gReportPageUpdater != nullptr ? gReportPageUpdater(regenerate, text) : nullptr;
  // UpdateAllViews skips the view it is given; null skips none, so every view is updated when no
  // page was filled.
  document->UpdateAllViews(filled);
}

namespace {
// A static inside a function is constructed at the first call, so start-up code in another file
// can install the closer whatever the initialisation order.
std::function<void(bool)>& ResultWindowCloser() {
  static std::function<void(bool)> closer;
  return closer;
}
}  // namespace

void SetResultWindowCloser(std::function<void(bool keepPlots)> closer) { ResultWindowCloser() = std::move(closer); }

void CloseResultWindows(bool keepPlots) {
  // Calling an empty std::function throws, hence the test; installing an empty one therefore turns
  // closing off.
  if (ResultWindowCloser()) ResultWindowCloser()(keepPlots);
}

namespace {
// Kept apart from the result window closer, so either can be installed or replaced without
// touching the other.
std::function<void(bool)>& ProjectWindowCloser() {
  static std::function<void(bool)> closer;
  return closer;
}
}  // namespace

void SetProjectWindowCloser(std::function<void(bool force)> closer) { ProjectWindowCloser() = std::move(closer); }

void CloseProjectWindows(bool force) {
  if (ProjectWindowCloser()) ProjectWindowCloser()(force);
}
