#pragma once
// One icon in the notification area: added, changed, hidden and removed
// through Shell_NotifyIcon, animated from a list of icons on a timer, its
// right click turned into the icon's menu and its double click into that
// menu's default command, added again when the desktop's tray starts
// again; and two helpers that take a window off the task bar into the
// tray and back.
#include <cstdint>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/TrayIcon.h"

class CSystemTray : public CWnd {
public:
  CSystemTray();
  CSystemTray(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id, BOOL hidden = FALSE,
              const char* balloonText = nullptr, const char* balloonTitle = nullptr, DWORD balloonIconFlags = 0,
              UINT balloonTimeout = 10);
  ~CSystemTray() override;

  // The parent, call-back message and balloon are not used: the owner and
  // the call-back message come from SetNotificationWnd and
  // SetCallbackMessage. A right click goes to the thread threadId (when
  // not 0) as threadMessage instead of opening the menu.
  BOOL Create(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id, DWORD threadId = 0,
              UINT threadMessage = 0, int* reserved = nullptr, BOOL hidden = FALSE, const char* balloonText = nullptr,
              const char* balloonTitle = nullptr, DWORD balloonIconFlags = 0, UINT balloonTimeout = 10);

  BOOL AddIcon();
  BOOL RemoveIcon();
  BOOL HideIcon();
  BOOL ShowIcon();
  // Removed and added again: the tray puts a newly added icon rightmost.
  BOOL MoveToRight();
  BOOL Enabled() const { return m_enabled; }
  BOOL Visible() const { return !m_hidden; }

  BOOL SetIcon(HICON icon);
  // From the resource module, shared.
  BOOL SetIcon(const char* resourceName);
  BOOL SetIcon(UINT resourceId);
  // One of the system's icons (IDI_APPLICATION ...).
  BOOL SetStandardIcon(const char* iconName);
  BOOL SetStandardIcon(UINT iconId);
  HICON GetIcon() const { return m_enabled ? m_data.hIcon : nullptr; }
  BOOL SetTooltipText(const char* text);
  BOOL SetTooltipText(UINT stringId);
  CString GetTooltipText() const;
  BOOL SetNotificationWnd(CWnd* window);
  CWnd* GetNotificationWnd() const { return CWnd::FromHandle(m_data.hWnd); }
  BOOL SetCallbackMessage(UINT message);
  UINT GetCallbackMessage() const { return m_data.uCallbackMessage; }
  BOOL SetTargetWnd(CWnd* window) {
    m_target = window;
    return TRUE;
  }
  // The target, or the application's main window.
  CWnd* GetTargetWnd() const;
  // The menu is the menu resource with the icon's id; its first sub-menu
  // is what a right click opens, and its item (by command, or by position)
  // what a double click does. FALSE when there is no such menu.
  BOOL SetMenuDefaultItem(UINT item, BOOL byPosition);
  void GetMenuDefaultItem(UINT& item, BOOL& byPosition) const {
    item = m_defaultItem;
    byPosition = m_defaultByPosition;
  }
  // The desktops' trays show no balloons from the icon.
  BOOL ShowBalloon(const char*, const char* = nullptr, DWORD = 0, UINT = 10) { return FALSE; }
  void SetFocus() {}

  // The application's icons firstId to lastId.
  BOOL SetIconList(UINT firstId, UINT lastId);
  BOOL SetIconList(HICON* icons, UINT lastIndex);
  // Steps through the list every intervalMs while this window exists, for
  // durationSeconds (0 or less: until StopAnimation).
  BOOL Animate(UINT intervalMs, int durationSeconds = -1);
  BOOL StepAnimation();
  BOOL StopAnimation();
  int CurrentFrame() const { return m_frame; }
  static UINT GetTimerID() { return 4567; }

  // Where the notification area is: the desktop's tray where the screen
  // has found it, else the 40 x 20 pixel corner at the bottom right of the
  // primary screen, as on a screen without a task bar.
  static CRect GetTrayWndRect();
  // Makes an invisible window, once per process, the window's owner: an
  // owned window has no button in the task bar. FALSE when that window
  // cannot be made.
  static BOOL RemoveTaskbarIcon(CWnd* window);
  // Off the task bar and hidden: only the tray icon is left.
  static void MinimiseToTray(CWnd* window);
  // Back on the task bar, shown, painted again and in front.
  static void MaximiseFromTray(CWnd* window);

  virtual LRESULT OnTrayNotification(WPARAM id, LPARAM event);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void OnTimer(UINT_PTR id);
  LRESULT OnSettingChange(WPARAM flag, LPARAM section);
  LRESULT OnTaskbarCreated(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void Initialise();
  BOOL Modify(UINT flags);
  void InstallIconPending();
  void SetTip(const char* text);

  NOTIFYICONDATA m_data;
  BOOL m_enabled = FALSE;
  BOOL m_hidden = TRUE;
  BOOL m_removed = TRUE;
  BOOL m_showPending = FALSE;
  UINT m_creationFlags = 0;
  UINT m_defaultItem = 0;
  BOOL m_defaultByPosition = TRUE;
  CWnd* m_target = nullptr;
  DWORD m_threadId = 0;
  UINT m_threadMessage = 0;
  std::vector<HICON> m_icons;
  int m_frame = 0;
  UINT_PTR m_timer = 0;
  HICON m_savedIcon = nullptr;
  std::uint64_t m_startMs = 0;
  int m_duration = 0;
};
