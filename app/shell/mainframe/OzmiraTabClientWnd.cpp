#include "app/shell/mainframe/OzmiraTabClientWnd.h"

#include <cstring>

#include "app/shell/mainframe/MainFrame.h"
#include "platform/window/CDocument.h"

namespace {

constexpr int kFirstPaneId = 0xE900;

bool IsOfClass(const CView* view, const char* name) {
  if (view == nullptr) return false;
  for (const CRuntimeClass* c = const_cast<CView*>(view)->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
    if (c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, name) == 0) return true;
  return false;
}

}  // namespace

CView* GetFirstPaneView(const CWnd* child) {
  return child != nullptr ? dynamic_cast<CView*>(child->GetDlgItem(kFirstPaneId)) : nullptr;
}

COLORREF OzmiraTabClientWnd::GetItemColor(const CXTPTabManagerItem* item) const {
  CWnd* child = item != nullptr ? CWnd::FromHandle(item->GetHandle()) : nullptr;
  if (IsOfClass(GetFirstPaneView(child), "OzmiraListView")) return xtpTabColorBlue;
  return CXTPTabClientWnd::GetItemColor(item);
}

CXTPTabManagerItem* OzmiraTabClientWnd::AddItem(CWnd* child) {
  if (!IsResultView(GetFirstPaneView(child))) return nullptr;
  return CXTPTabClientWnd::AddItem(child);
}

LRESULT OzmiraTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CXTPTabClientWnd::WindowProc(message, wParam, lParam);
  if (message == WM_MBUTTONUP) {
    const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (CXTPTabManagerItem* item = HitTest(at)) {
      if (CWnd* child = CWnd::FromHandle(item->GetHandle())) {
        PostMessage(WM_IDLEUPDATECMDUI);
        child->SendMessage(WM_CLOSE);
      }
    }
  }
  return result;
}
