#include "winframework/services/SystemTray.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResources.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/ThreadMessages.h"
#include "platform/window/UiContext.h"

namespace {

constexpr std::size_t kMaxTip = 127;

// The window whose children have no task-bar buttons: made once, kept
// until the process ends (the windows it owns may outlive any object).
CWnd* g_taskbarOwner = nullptr;

std::uint64_t NowMs() { return ui::Context::Get().GetClock().NowMs(); }

}  // namespace

BEGIN_MESSAGE_MAP(CSystemTray, CWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_SETTINGCHANGE, &CSystemTray::OnSettingChange)
END_MESSAGE_MAP()

CSystemTray::CSystemTray() { Initialise(); }

CSystemTray::CSystemTray(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id, BOOL hidden,
                         const char* balloonText, const char* balloonTitle, DWORD balloonIconFlags,
                         UINT balloonTimeout) {
  Initialise();
  Create(parent, callbackMessage, tooltip, icon, id, 0, 0, nullptr, hidden, balloonText, balloonTitle,
         balloonIconFlags, balloonTimeout);
}

CSystemTray::~CSystemTray() {
  RemoveIcon();
  m_icons.clear();
  if (GetSafeHwnd()) DestroyWindow();
}

void CSystemTray::Initialise() {
  m_data = NOTIFYICONDATA();
  m_enabled = FALSE;
  m_hidden = m_removed = TRUE;
  m_showPending = FALSE;
  m_creationFlags = 0;
  m_defaultItem = 0;
  m_defaultByPosition = TRUE;
  m_target = nullptr;
  m_threadId = 0;
  m_threadMessage = 0;
  m_icons.clear();
  m_frame = 0;
  m_timer = 0;
  m_savedIcon = nullptr;
  m_startMs = 0;
  m_duration = 0;
}

void CSystemTray::SetTip(const char* text) {
  std::strncpy(m_data.szTip, text ? text : "", kMaxTip);
  m_data.szTip[kMaxTip] = 0;
}

BOOL CSystemTray::Create(CWnd*, UINT, const char* tooltip, HICON icon, UINT id, DWORD threadId, UINT threadMessage,
                         int*, BOOL hidden, const char*, const char*, DWORD, UINT) {
  // Every desktop tray this runs on takes what the icon asks of it.
  m_enabled = TRUE;
  m_threadId = threadId;
  m_threadMessage = threadMessage;
  m_data.uID = id;
  m_data.hIcon = icon;
  SetTip(tooltip);
  m_data.uFlags = NIF_ICON | NIF_TIP;
  m_creationFlags = m_data.uFlags;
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

// An icon that could not be added (no tray yet), or one the tray that went
// away took with it, is added when a tray is there again. A hidden or
// removed icon that nobody asked to show stays away. The add takes the
// call-back message too, or clicks on the new icon would reach nobody.
void CSystemTray::InstallIconPending() {
  if (!m_showPending) return;
  m_data.uFlags = m_creationFlags | (m_data.uCallbackMessage != 0 ? NIF_MESSAGE : 0);
  const BOOL added = Shell_NotifyIcon(NIM_ADD, &m_data);
  m_hidden = m_removed = !added;
  m_showPending = !added;
}

LRESULT CSystemTray::OnTaskbarCreated(WPARAM, LPARAM) {
  // A new tray holds none of the icons of the one before.
  if (!m_hidden && !m_removed) m_showPending = TRUE;
  InstallIconPending();
  return 0;
}

LRESULT CSystemTray::OnSettingChange(WPARAM flag, LPARAM) {
  Default();
  if (flag == SPI_SETWORKAREA) InstallIconPending();
  return 0;
}

CRect CSystemTray::GetTrayWndRect() {
  const CRect tray = ui::TrayArea();
  if (!tray.IsRectEmpty()) return tray;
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

BOOL CSystemTray::SetIcon(const char* resourceName) {
  return SetIcon(static_cast<HICON>(LoadImage(AfxGetResourceHandle(), resourceName, IMAGE_ICON, 0, 0,
                                              LR_DEFAULTCOLOR | LR_DEFAULTSIZE | LR_SHARED)));
}

BOOL CSystemTray::SetIcon(UINT resourceId) { return SetIcon(MAKEINTRESOURCE(resourceId)); }

BOOL CSystemTray::SetStandardIcon(const char* iconName) { return SetIcon(OvLoadSystemIcon(iconName)); }

BOOL CSystemTray::SetStandardIcon(UINT iconId) { return SetStandardIcon(MAKEINTRESOURCE(iconId)); }

BOOL CSystemTray::SetTooltipText(const char* text) {
  if (!m_enabled) return FALSE;
  SetTip(text);
  return Modify(NIF_TIP);
}

BOOL CSystemTray::SetTooltipText(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  return SetTooltipText(text.GetString());
}

CString CSystemTray::GetTooltipText() const { return m_enabled ? CString(m_data.szTip) : CString(""); }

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
  if (m_defaultItem == item && m_defaultByPosition == byPosition) return TRUE;
  m_defaultItem = item;
  m_defaultByPosition = byPosition;
  CMenu menu;
  if (!menu.LoadMenu(m_data.uID)) return FALSE;
  return menu.GetSubMenu(0) != nullptr;
}

BOOL CSystemTray::SetIconList(UINT firstId, UINT lastId) {
  CWinApp* app = AfxGetApp();
  if (lastId < firstId || app == nullptr) return FALSE;
  m_icons.clear();
  try {
    for (UINT id = firstId; id <= lastId; ++id) m_icons.push_back(app->LoadIcon(id));
  } catch (const std::bad_alloc&) {
    OvMessageBox(nullptr, "Out of memory.", nullptr, MB_OK | MB_ICONERROR);
    m_icons.clear();
    return FALSE;
  }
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
  m_startMs = NowMs();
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

void CSystemTray::OnTimer(UINT_PTR id) {
  if (id != GetTimerID()) return;
  const double elapsedSeconds = static_cast<double>(NowMs() - m_startMs) / 1000.0;
  if (m_duration > 0 && std::lround(elapsedSeconds) > m_duration) StopAnimation();
  else StepAnimation();
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM event) {
  if (id != m_data.uID) return 0;
  CWnd* target = GetTargetWnd();
  if (target == nullptr && m_threadId == 0) return 0;
  const UINT mouse = static_cast<UINT>(event & 0xFFFF);
  if (mouse == WM_RBUTTONUP) {
    if (m_threadId != 0) {
      PostThreadMessage(m_threadId, m_threadMessage, id, event);
      return 1;
    }
    CMenu menu;
    if (!menu.LoadMenu(m_data.uID)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return 0;
    popup->SetDefaultItem(m_defaultItem, m_defaultByPosition);
    POINT at{0, 0};
    GetCursorPos(&at);
    // In front first, or the menu would not close when the user clicks
    // elsewhere.
    target->SetForegroundWindow();
    popup->TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, target);
    target->PostMessage(WM_NULL, 0, 0);
    return 1;
  }
  if (mouse == WM_LBUTTONDBLCLK && target != nullptr) {
    target->SetForegroundWindow();
    UINT command = m_defaultItem;
    if (m_defaultByPosition) {
      CMenu menu;
      if (!menu.LoadMenu(m_data.uID)) return 0;
      CMenu* popup = menu.GetSubMenu(0);
      if (popup == nullptr) return 0;
      command = popup->GetMenuItemID(static_cast<int>(m_defaultItem));
    }
    target->SendMessage(WM_COMMAND, command, 0);
  }
  return 1;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_data.uCallbackMessage != 0 && message == m_data.uCallbackMessage) return OnTrayNotification(wParam, lParam);
  if (message == ui::TrayCreatedMessage()) return OnTaskbarCreated(wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CSystemTray::RemoveTaskbarIcon(CWnd* window) {
  if (g_taskbarOwner == nullptr) {
    auto* owner = new CWnd;
    if (!owner->CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) {
      delete owner;
      return FALSE;
    }
    g_taskbarOwner = owner;
  }
  if (window != nullptr) window->SetParent(g_taskbarOwner);
  return TRUE;
}

void CSystemTray::MinimiseToTray(CWnd* window) {
  if (window == nullptr) return;
  RemoveTaskbarIcon(window);
  window->ModifyStyle(WS_VISIBLE, 0);
}

void CSystemTray::MaximiseFromTray(CWnd* window) {
  if (window == nullptr) return;
  window->SetParent(nullptr);
  window->ModifyStyle(0, WS_VISIBLE);
  window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
  if (g_taskbarOwner != nullptr) g_taskbarOwner->SetActiveWindow();
  window->SetActiveWindow();
  window->SetForegroundWindow();
}
