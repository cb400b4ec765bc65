#pragma once
// The program's icon in the desktop's notification area, for trying the
// framework's tray icon out (the "/tray" switch of the program's main):
// its menu shows the main window, hides it into the tray (off the task
// bar) or ends the program; a double click shows the window.
#include "winframework/services/SystemTray.h"

class OzmiraTrayIcon : public CSystemTray {
public:
  // The icon's id, which is also its menu's, and the menu's commands.
  enum : UINT { kIconId = 13360, kShowId = 13361, kHideId = 13362, kCallbackMessage = WM_APP + 0x360 };

  // window: what the menu shows and hides (null: the main window).
  explicit OzmiraTrayIcon(CWnd* window = nullptr) : m_window(window) {}
  // Makes the icon's window and puts the icon in the tray, or marks it to
  // come as soon as a tray does; false when the window cannot be made.
  bool Start();

protected:
  void OnShow();
  void OnHide();
  void OnExit();
  DECLARE_MESSAGE_MAP()

private:
  CWnd* Window() const;
  CWnd* m_window;
};
