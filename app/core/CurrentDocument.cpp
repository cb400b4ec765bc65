#include "app/core/CurrentDocument.h"

#include "app/core/CurrentObjects.h"
#include "app/core/MainWindow.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

namespace {

constexpr int kFirstPaneId = 0xE900;

OzmiraDoc* (*gRecogniseDocument)(CDocument*) = nullptr;

CMDIFrameWnd* MainMDIFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

CDocTemplate* FirstTemplate() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return nullptr;
  POSITION position = app->GetFirstDocTemplatePosition();
  return position != nullptr ? app->GetNextDocTemplate(position) : nullptr;
}

OzmiraDoc* Recognise(CDocument* document) {
  return document != nullptr && gRecogniseDocument != nullptr ? gRecogniseDocument(document) : nullptr;
}

}  // namespace

void InstallDocumentRecogniser(OzmiraDoc* (*recognise)(CDocument* document)) { gRecogniseDocument = recognise; }

OzmiraDoc* GetCurrentDocument(bool create) {
  CDocTemplate* docTemplate = FirstTemplate();
  if (docTemplate == nullptr) return nullptr;
  POSITION position = docTemplate->GetFirstDocPosition();
  if (position != nullptr) return Recognise(docTemplate->GetNextDoc(position));
  if (!create) return nullptr;
  CDocument* document = docTemplate->CreateNewDocument();
  if (document != nullptr) docTemplate->SetDefaultTitle(document);
  return Recognise(document);
}

OzmiraDoc* GetOrCreateCurrentDocument() { return GetCurrentDocument(true); }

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

CView* GetFirstPaneView(const CWnd* child) {
  return child != nullptr ? dynamic_cast<CView*>(child->GetDlgItem(kFirstPaneId)) : nullptr;
}

OzmiraProject* GetProjectOfActiveView(CFrameWnd*) { return GetCurrentProject(false); }

namespace {

// The page views do not exist yet; the main window still takes the page's
// workspace, so the ribbon and panes show what the page needs.
void SwitchMainWindowMode(int mode) {
  if (OzmiraMainWindow* frame = GetOzmiraMainWindow(); frame != nullptr && AfxGetMainWnd()->m_hWnd != nullptr)
    frame->SetWorkspaceMode(mode, 0);
}

}  // namespace

CView* ShowWelcomePage() {
  SwitchMainWindowMode(0);
  OzmiraMainWindow* frame = GetOzmiraMainWindow();
  return frame != nullptr && AfxGetMainWnd()->m_hWnd != nullptr ? frame->ShowWelcomeView() : nullptr;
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
  CDocTemplate* docTemplate = FirstTemplate();
  POSITION position = docTemplate != nullptr ? docTemplate->GetFirstDocPosition() : nullptr;
  CDocument* document = position != nullptr ? docTemplate->GetNextDoc(position) : nullptr;
  if (Recognise(document) == nullptr) return;
  document->UpdateAllViews(nullptr);
}

void CloseResultWindows(bool) {
  // Plot and list windows do not exist yet; nothing to close.
}
