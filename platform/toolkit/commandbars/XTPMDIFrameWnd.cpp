#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/Accelerators.h"
#include "platform/window/SystemServices.h"

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)

CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;

CXTPMDIFrameWnd::~CXTPMDIFrameWnd() {
  CXTPCommandBars* bars = m_commandBars;
  m_commandBars = nullptr;
  delete bars;
}

BOOL CXTPMDIFrameWnd::InitCommandBars() {
  if (GetSafeHwnd() == nullptr) return FALSE;
  if (m_commandBars == nullptr) {
    m_commandBars = CXTPCommandBars::CreateCommandBars();
    m_commandBars->SetSite(this);
  }
  return TRUE;
}

void CXTPMDIFrameWnd::RecalcLayout(BOOL notify) {
  CMDIFrameWnd::RecalcLayout(notify);
  if (m_commandBars == nullptr || GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int used = m_commandBars->Layout(client);
  if (used <= 0) return;
  // What the class library placed at the top edge moves below the bars. The
  // child frames are not its: they fill the workspace, which is placed below
  // the bars already, and their rectangles are the workspace's own, so a
  // child frame moved here would lose the bars' height off its bottom (a
  // report shown in a maximised window kept a grey band under its page).
  for (CWnd* child : GetChildren()) {
    if (dynamic_cast<CXTPCommandBar*>(child) != nullptr || dynamic_cast<CMDIChildWnd*>(child) != nullptr ||
        !child->IsWindowVisible())
      continue;
    CRect r = child->GetRectInParent();
    if (r.top >= client.top + used) continue;
    const int shift = client.top + used - r.top;
    if (r.Height() > shift && r.bottom >= client.bottom - 1)
      child->MoveWindow(r.left, r.top + shift, r.Width(), r.Height() - shift);
    else
      child->MoveWindow(r.left, r.top + shift, r.Width(), r.Height());
  }
}

BOOL CXTPMDIFrameWnd::PreTranslateMessage(void* msg) {
  auto* message = static_cast<MSG*>(msg);
  if (message == nullptr || m_commandBars == nullptr || GetSafeHwnd() == nullptr)
    return CMDIFrameWnd::PreTranslateMessage(msg);
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  // A tracked popup of the bars (a ribbon drop-down, a gallery) takes the
  // keys first: Escape closes it.
  if (keyDown)
    if (CXTPPopupBar* popup = CXTPPopupBar::GetTrackedPopup();
        popup != nullptr && popup->OnHookKeyDown(static_cast<UINT>(message->wParam), message->lParam))
      return TRUE;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0, control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (keyDown && alt && !control && message->wParam == 'F')
    if (CXTPRibbonBar* ribbon = m_commandBars->GetRibbonBar(); ribbon != nullptr && (ribbon->GetStyle() & WS_VISIBLE) != 0)
      if (CXTPControlPopup* button = ribbon->GetSystemButton();
          button != nullptr && button->IsVisible() && button->GetEnabled()) {
        button->OpenPopup();
        return TRUE;
      }
  if (HACCEL table = m_commandBars->GetShortcutManager()->GetDefaultAccelerator();
      table != nullptr && TranslateAccelerator(GetSafeHwnd(), table, message))
    return TRUE;
  return CMDIFrameWnd::PreTranslateMessage(msg);
}

int CXTPMDIFrameWnd::OnCreateControl(LPCREATECONTROLSTRUCT) { return FALSE; }
int CXTPMDIFrameWnd::OnCreateCommandBar(LPCREATEBARSTRUCT) { return FALSE; }
void CXTPMDIFrameWnd::OnCommandBarsReset(CXTPCommandBar*) {}

LRESULT CXTPMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_XTP_CREATECONTROL:
      return lParam != 0 ? OnCreateControl(reinterpret_cast<LPCREATECONTROLSTRUCT>(lParam)) : 0;
    case WM_XTP_CREATECOMMANDBAR:
      return lParam != 0 ? OnCreateCommandBar(reinterpret_cast<LPCREATEBARSTRUCT>(lParam)) : 0;
    case WM_XTP_CUSTOMIZATION_RESETTOOLBAR:
      OnCommandBarsReset(reinterpret_cast<CXTPCommandBar*>(lParam));
      return 0;
    default:
      return CMDIFrameWnd::DefWindowProc(message, wParam, lParam);
  }
}
