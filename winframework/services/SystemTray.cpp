#include "winframework/services/SystemTray.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/window/CWinApp.h"
#include "platform/window/Monitor.h"

CSystemTray::~CSystemTray() {
  RemoveIcon();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSystemTray::Create(CWnd*, UINT, const char* tooltip, HICON icon, UINT id, BOOL hidden) {
  if (!m_enabled) return FALSE;
  m_data.uID = id;
  m_data.hIcon = icon;
  std::strncpy(m_data.szTip, tooltip ? tooltip : "", 127);
  m_data.szTip[127] = 0;
  m_data.uFlags = NIF_ICON | NIF_TIP;
  if (hidden) {
    m_hidden = TRUE;
    return TRUE;
  }
  const BOOL added = Shell_NotifyIcon(NIM_ADD, &m_data);
  m_hidden = m_removed = m_showPending = !added;
  return added;
}

BOOL CSystemTray::AddIcon() {
  if (!m_removed) RemoveIcon();
  if (!m_enabled) return TRUE;
  m_data.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
  if (!Shell_NotifyIcon(NIM_ADD, &m_data)) {
    m_showPending = TRUE;
    return FALSE;
  }
  m_hidden = m_removed = FALSE;
  return TRUE;
}

BOOL CSystemTray::RemoveIcon() {
  m_showPending = FALSE;
  if (!m_enabled || m_removed) return TRUE;
  m_data.uFlags = 0;
  if (Shell_NotifyIcon(NIM_DELETE, &m_data)) m_hidden = m_removed = TRUE;
  return m_removed;
}

BOOL CSystemTray::HideIcon() {
  if (!m_enabled || m_removed || m_hidden) return TRUE;
  RemoveIcon();
  return m_hidden;
}

BOOL CSystemTray::ShowIcon() {
  if (m_removed) return AddIcon();
  if (!m_hidden) return TRUE;
  AddIcon();
  return !m_hidden;
}

BOOL CSystemTray::MoveToRight() {
  RemoveIcon();
  return AddIcon();
}

CRect CSystemTray::GetTrayWndRect() {
  constexpr int kWidth = 40, kHeight = 20;
  const std::vector<ui::MonitorDesc> monitors = ui::GetMonitors();
  CRect screen = monitors.empty() ? CRect() : monitors.front().rect;
  for (const ui::MonitorDesc& m : monitors)
    if (m.primary) {
      screen = m.rect;
      break;
    }
  return CRect(screen.right - kWidth, screen.bottom - kHeight, screen.right, screen.bottom);
}

BOOL CSystemTray::Modify(UINT flags) {
  if (!m_enabled) return FALSE;
  if (m_hidden) return TRUE;
  m_data.uFlags = flags;
  return Shell_NotifyIcon(NIM_MODIFY, &m_data);
}

BOOL CSystemTray::SetIcon(HICON icon) {
  if (!m_enabled) return FALSE;
  m_data.hIcon = icon;
  return Modify(NIF_ICON);
}

BOOL CSystemTray::SetTooltipText(const char* text) {
  if (!m_enabled) return FALSE;
  std::strncpy(m_data.szTip, text ? text : "", 127);
  m_data.szTip[127] = 0;
  return Modify(NIF_TIP);
}

BOOL CSystemTray::SetNotificationWnd(CWnd* window) {
  if (!m_enabled || !window || !window->GetSafeHwnd()) return FALSE;
  m_data.hWnd = window->GetSafeHwnd();
  return Modify(0);
}

BOOL CSystemTray::SetCallbackMessage(UINT message) {
  if (!m_enabled) return FALSE;
  m_data.uCallbackMessage = message;
  return Modify(NIF_MESSAGE);
}

CWnd* CSystemTray::GetTargetWnd() const { return m_target ? m_target : AfxGetMainWnd(); }

BOOL CSystemTray::SetMenuDefaultItem(UINT item, BOOL byPosition) {
  m_defaultItem = item;
  m_defaultByPosition = byPosition;
  return TRUE;
}

BOOL CSystemTray::SetIconList(HICON* icons, UINT lastIndex) {
  m_icons.clear();
  for (UINT i = 0; icons && i <= lastIndex; ++i) m_icons.push_back(icons[i]);
  return TRUE;
}

BOOL CSystemTray::Animate(UINT intervalMs, int durationSeconds) {
  StopAnimation();
  m_frame = 0;
  m_start = std::chrono::steady_clock::now();
  m_duration = durationSeconds;
  if (m_enabled) m_savedIcon = m_data.hIcon;
  m_timer = GetSafeHwnd() ? SetTimer(GetTimerID(), intervalMs) : 0;
  return m_timer != 0;
}

BOOL CSystemTray::StepAnimation() {
  if (m_icons.empty()) return FALSE;
  m_frame = (m_frame + 1) % static_cast<int>(m_icons.size());
  return SetIcon(m_icons[static_cast<std::size_t>(m_frame)]);
}

BOOL CSystemTray::StopAnimation() {
  BOOL result = TRUE;
  if (m_timer) result = KillTimer(m_timer);
  m_timer = 0;
  if (m_savedIcon && m_enabled) SetIcon(m_savedIcon);
  m_savedIcon = nullptr;
  return result;
}

void CSystemTray::OnAnimationTick(double elapsedSeconds) {
  if (m_duration > 0 && std::lround(elapsedSeconds) > m_duration) {
    StopAnimation();
  } else {
    StepAnimation();
  }
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM event) {
  if (id != m_data.uID) return 0;
  CWnd* target = GetTargetWnd();
  if (!target) return 0;
  const UINT mouse = static_cast<UINT>(event & 0xFFFF);
  if (mouse == WM_LBUTTONDBLCLK) {
    // Only a default given as a command can be sent without the menu.
    if (!m_defaultByPosition && m_defaultItem) target->SendMessage(WM_COMMAND, m_defaultItem, 0);
  }
  return 1;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_data.uCallbackMessage != 0 && message == m_data.uCallbackMessage) return OnTrayNotification(wParam, lParam);
  if (message == WM_TIMER && wParam == GetTimerID()) {
    OnAnimationTick(std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count());
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
