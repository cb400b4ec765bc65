#include "guicomponents/workspace/PropertyBars.h"

#include "platform/win/Resources.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {

constexpr int kSmCyFrame = 33;         // SM_CYFRAME
constexpr DWORD kSsCenterImage = 0x0200;  // SS_CENTERIMAGE

const OvStringResource kBarStrings[] = {
    {16133, "Property Bar"},
    {16176, "No Properties Available"},
};
const OvStringResourceRegistrar kBarStringsRegistrar(kBarStrings, 2);

CString BarText(unsigned id, const char* fallback) {
  const char* text = LanguageString::Get(id);
  return CString(text != nullptr && *text != '\0' ? text : fallback);
}

CMDIFrameWnd* MainMdiFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

}  // namespace

// The mix-in of views and child frames.

OvPropertyBarBase::~OvPropertyBarBase() = default;
void OvPropertyBarBase::OnViewUpdateView(OvPropertyBar*) {}
void OvPropertyBarBase::OnViewUpdatePropertyBar(OvPropertyBar*) {}

OvPropertyBarBase* OvPropertyBarBase::GetActiveWindowPropertyBarBase() {
  CMDIFrameWnd* frame = MainMdiFrame();
  if (frame == nullptr) return nullptr;
  CMDIChildWnd* child = frame->MDIGetActive();
  if (child == nullptr) return nullptr;
  if (auto* view = dynamic_cast<OvPropertyBarBase*>(child->GetActiveView())) return view;
  return dynamic_cast<OvPropertyBarBase*>(child);
}

// The bar.

OvPropertyBar::OvPropertyBar() = default;
OvPropertyBar::~OvPropertyBar() = default;

int OvPropertyBar::GetPropertyBarID() {
  if (m_id == -1 && GetSafeHwnd() != nullptr) m_id = GetDlgCtrlID();
  return m_id;
}

void OvPropertyBar::OnUpdatePropertyBar(CFrameWnd*) {}

void OvPropertyBar::OnChange() {
  if (OvPropertyBarBase* base = OvPropertyBarBase::GetActiveWindowPropertyBarBase()) base->OnViewUpdateView(this);
}

void OvPropertyBar::ListenerUpdate() {
  CMDIFrameWnd* frame = MainMdiFrame();
  OnUpdatePropertyBar(frame ? frame->MDIGetActive() : nullptr);
}

void OvNoPropertiesToolBar::Init() {
  const CString text = CString(" ") + BarText(16176, "No Properties Available") + " ";
  const CRect size = LimitLineLength::GetBoundsRect(text, GetFont());
  const CRect rect(0, 0, size.Width(), size.Height() + 2 * GetSystemMetrics(kSmCyFrame));
  const int index = CommandToIndex(kTextId);
  if (!m_text.Create(text, WS_CHILD | WS_VISIBLE | kSsCenterImage, rect, this, kTextId)) return;
  m_text.SetFont(GetFont());
  if (index < 0) return;
  // The button becomes a place holder as wide as the text, and the text
  // sits on it.
  SetButtonInfo(index, kTextId, TBBS_SEPARATOR, rect.Width());
  CRect item;
  GetItemRect(index, &item);
  m_text.MoveWindow(item.left, item.top, rect.Width(), rect.Height());
}

// The hook.

OvPropertyBarHook::OvPropertyBarHook() : m_prefix(BarText(16133, "Property Bar") + " : ") {}
OvPropertyBarHook::~OvPropertyBarHook() = default;

bool OvPropertyBarHook::Attach(CMDIFrameWnd* frame) {
  m_frame = frame;
  m_current = nullptr;
  if (frame == nullptr || !HookWindow(frame)) return false;
  for (CControlBar* bar : frame->GetControlBars()) {
    auto* propertyBar = dynamic_cast<OvPropertyBar*>(bar);
    if (propertyBar == nullptr) continue;
    if (m_current == nullptr && propertyBar->IsWindowVisible()) {
      m_current = propertyBar;
    } else {
      frame->ShowControlBar(propertyBar, FALSE, FALSE);
    }
  }
  CMDIChildWnd* active = frame->MDIGetActive();
  m_lastActive = active ? active->GetSafeHwnd() : nullptr;
  return true;
}

LRESULT OvPropertyBarHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window layer's frame tells no menu change; a change of the active
  // document window, seen at the next idle pass, stands for it.
  if (message == WM_IDLEUPDATECMDUI && m_frame != nullptr) {
    CMDIChildWnd* active = m_frame->MDIGetActive();
    const HWND handle = active ? active->GetSafeHwnd() : nullptr;
    if (handle != m_lastActive) OnActiveWindowChanged(active);
  }
  return CSubclassWnd::WindowProc(message, wParam, lParam);
}

void OvPropertyBarHook::OnActiveWindowChanged(CWnd* active) {
  m_lastActive = active ? active->GetSafeHwnd() : nullptr;
  UpdatePropertyBar(active == nullptr);
}

void OvPropertyBarHook::LockPropertyBarUpdate(bool locked) {
  m_locked = locked;
  if (!locked) {
    CMDIChildWnd* active = m_frame ? m_frame->MDIGetActive() : nullptr;
    m_lastActive = active ? active->GetSafeHwnd() : nullptr;
    UpdatePropertyBar(false);
  }
}

void OvPropertyBarHook::UpdatePropertyBar(bool forceDefault) {
  if (m_locked || m_frame == nullptr) return;
  CFrameWnd* activeFrame = m_frame->GetActiveFrame();
  OvPropertyBarBase* view = OvPropertyBarBase::GetActiveWindowPropertyBarBase();
  int wanted = view ? view->GetPropertyBarID() : -1;
  if (view == nullptr || wanted == -1 || forceDefault) wanted = static_cast<int>(kDefaultBar);

  OvPropertyBar* bar = nullptr;
  for (CControlBar* candidate : m_frame->GetControlBars()) {
    auto* propertyBar = dynamic_cast<OvPropertyBar*>(candidate);
    if (propertyBar != nullptr && propertyBar->GetPropertyBarID() == wanted) {
      bar = propertyBar;
      break;
    }
  }
  if (bar == nullptr) {
    m_current = nullptr;
    return;
  }
  if (bar == m_current && view != nullptr) {
    view->OnViewUpdatePropertyBar(bar);
    bar->OnUpdatePropertyBar(activeFrame);
    return;
  }
  if (m_current != nullptr) {
    CRect r;
    m_current->GetWindowRect(&r);
    if (m_current->IsFloating()) {
      m_frame->FloatControlBar(bar, CPoint(r.left - 2, r.top - 18), CBRS_ALIGN_TOP);
    } else {
      m_frame->RecalcLayout(TRUE);
      const DWORD style = m_current->GetBarStyle();
      UINT side = AFX_IDW_DOCKBAR_TOP;
      if (style & CBRS_ALIGN_TOP) {
        side = AFX_IDW_DOCKBAR_TOP;
      } else if (style & CBRS_ALIGN_BOTTOM) {
        side = AFX_IDW_DOCKBAR_BOTTOM;
      } else if (style & CBRS_ALIGN_LEFT) {
        side = AFX_IDW_DOCKBAR_LEFT;
      } else if (style & CBRS_ALIGN_RIGHT) {
        side = AFX_IDW_DOCKBAR_RIGHT;
      }
      m_frame->DockControlBar(bar, side, &r);
    }
    if (m_current != bar) m_frame->ShowControlBar(m_current, FALSE, TRUE);
  }
  m_frame->ShowControlBar(bar, TRUE, TRUE);
  m_current = bar;
  if (view != nullptr) {
    const CString title = view->GetPropertyBarTitle();
    if (!title.IsEmpty()) bar->SetWindowText(m_prefix + title);
    view->OnViewUpdatePropertyBar(bar);
  }
  bar->OnUpdatePropertyBar(activeFrame);
}
