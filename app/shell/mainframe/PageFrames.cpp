#include "app/shell/mainframe/PageFrames.h"

#include "app/core/CurrentDocument.h"
#include "app/document/ChildFrames.h"
#include "app/document/OzmiraDoc.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/CreateProjectViewForVORKE.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "platform/window/CFrameWnd.h"

namespace pageframes {
namespace {

// The document's view of exactly this class (a derived page is another
// page).
CView* FindViewOfExactClass(CRuntimeClass* viewClass, CDocument* document) {
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    if (view != nullptr && view->GetRuntimeClass() == viewClass) return view;
  }
  return nullptr;
}

CMDIChildWnd* ChildOf(CView* view) {
  for (CWnd* w = view != nullptr ? view->GetParent() : nullptr; w != nullptr; w = w->GetParent())
    if (auto* child = dynamic_cast<CMDIChildWnd*>(w)) return child;
  return nullptr;
}

// The view of viewClass in its maximised, active window; the window is made
// (titled title) when the document has none. The document's other page
// (the create-project page and the report are its two) goes out of sight:
// the tab row names the page shown, not one left behind by the road there
// (the create-project page after Finish, the report after File New).
CView* ShowPage(CMDIFrameWnd& main, CRuntimeClass* viewClass, const char* title) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document == nullptr) return nullptr;
  CView* view = FindViewOfExactClass(viewClass, document);
  if (view == nullptr) view = GetFirstPaneView(OpenChildFrame(nullptr, viewClass, document, title, nullptr, nullptr));
  CMDIChildWnd* child = ChildOf(view);
  if (child == nullptr) return nullptr;
  child->ShowWindow(SW_SHOWMAXIMIZED);
  main.MDIActivate(child);
  for (CRuntimeClass* page :
       {RUNTIME_CLASS(CreateProjectView), RUNTIME_CLASS(CreateProjectViewForVORKE), RUNTIME_CLASS(ReportTabbedView)}) {
    if (page == viewClass) continue;
    if (CMDIChildWnd* other = ChildOf(FindViewOfExactClass(page, document)); other != nullptr && other != child)
      other->ShowWindow(SW_HIDE);
  }
  return view;
}

// The document's create-project page of the other kind than pageClass goes:
// a document has one create-project page, the one of its application.
void CloseOtherCreateProjectPage(CRuntimeClass* pageClass, CDocument* document, CMDIChildWnd* keep) {
  for (CRuntimeClass* page : {RUNTIME_CLASS(CreateProjectView), RUNTIME_CLASS(CreateProjectViewForVORKE)}) {
    if (page == pageClass) continue;
    if (CMDIChildWnd* other = ChildOf(FindViewOfExactClass(page, document)); other != nullptr && other != keep)
      other->DestroyWindow();
  }
}

}  // namespace

CView* ShowCreateProjectPageFrame(CMDIFrameWnd& main) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document == nullptr) return nullptr;
  CRuntimeClass* pageClass = CreateProjectViewForVORKE::PageClassForApplication(document->GetSelectedApplication());
  // The new page first: the document would go with its last view.
  CView* page = ShowPage(main, pageClass, "Create new project");
  CloseOtherCreateProjectPage(pageClass, document, ChildOf(page));
  return page;
}

CView* ShowReportPageFrame(CMDIFrameWnd& main) {
  auto* tabs = dynamic_cast<ReportTabbedView*>(ShowPage(main, RUNTIME_CLASS(ReportTabbedView), "Report"));
  return tabs != nullptr ? tabs->GetReportView() : nullptr;
}

}  // namespace pageframes
