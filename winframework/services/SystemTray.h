#pragma once
// One icon in the notification area: added, changed, hidden and removed
// through Shell_NotifyIcon, animated from a list of icons on a timer, and a
// double click turned into the default command of the target window.
#include <chrono>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/TrayIcon.h"

class CSystemTray : public CWnd {
public:
  CSystemTray() = default;
  ~CSystemTray() override;

  BOOL Create(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id, BOOL hidden = FALSE);
  BOOL AddIcon();
  BOOL RemoveIcon();
  BOOL HideIcon();
  BOOL ShowIcon();
  // Removed and added again: the tray puts a newly added icon rightmost.
  BOOL MoveToRight();
  BOOL Enabled() const { return m_enabled; }
  BOOL Visible() const { return !m_hidden; }

  BOOL SetIcon(HICON icon);
  HICON GetIcon() const { return m_enabled ? m_data.hIcon : nullptr; }
  BOOL SetTooltipText(const char* text);
  CString GetTooltipText() const { return m_enabled ? CString(m_data.szTip) : CString(""); }
  BOOL SetNotificationWnd(CWnd* window);
  CWnd* GetNotificationWnd() const { return CWnd::FromHandle(m_data.hWnd); }
  BOOL SetCallbackMessage(UINT message);
  UINT GetCallbackMessage() const { return m_data.uCallbackMessage; }
  BOOL SetTargetWnd(CWnd* window) {
    m_target = window;
    return TRUE;
  }
  CWnd* GetTargetWnd() const;
  BOOL SetMenuDefaultItem(UINT item, BOOL byPosition);
  BOOL ShowBalloon(const char*, const char* = nullptr, DWORD = 0, UINT = 10) { return FALSE; }

  BOOL SetIconList(HICON* icons, UINT lastIndex);
  BOOL Animate(UINT intervalMs, int durationSeconds = -1);
  BOOL StepAnimation();
  BOOL StopAnimation();
  int CurrentFrame() const { return m_frame; }
  static UINT GetTimerID() { return 4567; }
  // One timer tick, elapsedSeconds after the animation started.
  void OnAnimationTick(double elapsedSeconds);

  // Where the notification area is. The desktop does not tell where its
  // tray sits, so it is the 40 x 20 pixel corner at the bottom right of the
  // primary screen, as on a screen without a taskbar.
  static CRect GetTrayWndRect();

  LRESULT OnTrayNotification(WPARAM id, LPARAM event);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  BOOL Modify(UINT flags);
  NOTIFYICONDATA m_data;
  BOOL m_enabled = TRUE;
  BOOL m_hidden = TRUE;
  BOOL m_removed = TRUE;
  BOOL m_showPending = FALSE;
  UINT m_defaultItem = 0;
  BOOL m_defaultByPosition = TRUE;
  CWnd* m_target = nullptr;
  std::vector<HICON> m_icons;
  int m_frame = 0;
  UINT_PTR m_timer = 0;
  HICON m_savedIcon = nullptr;
  std::chrono::steady_clock::time_point m_start;
  int m_duration = -1;
};
