/*
 * Gives result windows their tabs and answers what each tab shows. Text and colour are read from
 * the view in the window's first pane each time they are asked for, so nothing is stored here that
 * could go stale. A view that the text or colour rules do not recognise gets the base class's
 * answer, while a window whose first pane holds no result view is refused a tab outright.
 */
#include "app/shell/mainframe/OzmiraTabClientWnd.h"

#include <cstring>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/projectcreation/InPlaceEdit.h"
#include "app/projectdata/OzProjectData.h"
#include "app/shell/mainframe/MainFrame.h"
#include "platform/window/CDocument.h"

namespace {

// Climbs from the view's own class to its bases, so a class derived from name matches too. A null
// view is answered with false.
bool IsOfClass(const CView* view, const char* name) {
  if (view == nullptr) return false;
  for (const CRuntimeClass* c = const_cast<CView*>(view)->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
    if (c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, name) == 0) return true;
  return false;
}

}  // namespace

CString OzmiraTabClientWnd::GetItemText(CWnd* child) const {
  if (auto* list = dynamic_cast<OzmiraListView*>(GetFirstPaneView(child)))
    if (OzmiraListInterface* content = list->GetListInterface()) {
      CString title;
      list->GetTitle(title);
      if (content->IsModified()) title += " *";
      return title;
    }
  return CXTPTabClientWnd::GetItemText(child);
}

COLORREF OzmiraTabClientWnd::GetItemColor(const CXTPTabManagerItem* item) const {
  CWnd* child = item != nullptr ? CWnd::FromHandle(item->GetHandle()) : nullptr;
  CView* view = GetFirstPaneView(child);
  if (auto* plot = dynamic_cast<OzmiraPlotView*>(view); plot != nullptr && plot->GetSafeHwnd() != nullptr)
    if (OzmiraPlotInfo* info = plot->GetPlotInfo()) {
      // The kind of what the plot's first series asks for.
      const OzDataSeries* series = info->GetDataSeries();
      const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
      // No series, or a kind outside 1 to 3, ends in blue, the colour that lists also get.
      switch (first != nullptr ? first->miKind : 0) {
        case 1: return xtpTabColorGreen;
        case 2: return xtpTabColorYellow;
        case 3: return xtpTabColorRed;
        default: return xtpTabColorBlue;
      }
    }
  if (IsOfClass(view, "OzmiraListView")) return xtpTabColorBlue;
  return CXTPTabClientWnd::GetItemColor(item);
}

CXTPTabManagerItem* OzmiraTabClientWnd::AddItem(CWnd* child) {
  if (!IsResultView(GetFirstPaneView(child))) return nullptr;
  // A maximised window is shown as it is, without taking the activation,
  // before it gets its tab.
  if (CMDIFrameWnd* frame = GetMDIFrame(); frame != nullptr && child != nullptr) {
    BOOL maximised = FALSE;
    if (frame->MDIGetActive(&maximised) == child && maximised) child->ShowWindow(SW_SHOWNOACTIVATE);
  }
  return CXTPTabClientWnd::AddItem(child);
}

void OzmiraTabClientWnd::EditTabCaption(CXTPTabManagerItem* item) {
  CMDIFrameWnd* frame = GetMDIFrame();
  // The active window decides whether renaming is allowed; item is just handed on to the editor.
  CMDIChildWnd* active = frame != nullptr ? frame->MDIGetActive() : nullptr;
  auto* list = dynamic_cast<OzmiraListView*>(GetFirstPaneView(active));
  auto* sets = list != nullptr ? dynamic_cast<PredictionsetListInterface*>(list->GetListInterface()) : nullptr;
  if (sets == nullptr || sets->GetPredictionSet() <= 1) return;
  InPlaceEdit::StartTabRename(item, this);
}

LRESULT OzmiraTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CXTPTabClientWnd::WindowProc(message, wParam, lParam);
  if (message == WM_MBUTTONUP) {
    // The coordinates are signed 16-bit halves of lParam: a low word of 0xFFFE must become -2, not
    // 65534.
    const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (CXTPTabManagerItem* item = HitTest(at)) {
      if (CWnd* child = CWnd::FromHandle(item->GetHandle())) {
        // Posted, so it waits in the queue while the close is sent directly. The close may take
        // the tab with it, so item must not be used afterwards.
        PostMessage(WM_IDLEUPDATECMDUI);
        child->SendMessage(WM_CLOSE);
      }
    }
  }
  return result;
}
