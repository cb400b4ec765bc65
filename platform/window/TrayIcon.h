#pragma once
// The notification-area icons (Shell_NotifyIcon) as a model: the icons a
// process shows, each with its owner window, id, call-back message, icon,
// tip, balloon and hidden state. A peer (the toolkit's tray icon where
// the desktop has a tray) is told of every change; without a peer the
// calls succeed and the model is all there is. A click on an icon posts
// its call-back message to the owner (wParam: the id; lParam: the mouse
// message), as the shell does. The peer tells whether the desktop has a
// tray: while it has none an icon cannot be added, and a tray that starts
// (again) has none of the icons yet, so the owners are told to add theirs.
#include <string>
#include <vector>

#include "platform/window/ImageResources.h"
#include "platform/window/WinDefs.h"

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;
constexpr DWORD NIM_SETFOCUS = 3;
constexpr DWORD NIM_SETVERSION = 4;
constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr UINT NIF_STATE = 0x08;
constexpr UINT NIF_INFO = 0x10;
constexpr DWORD NIS_HIDDEN = 0x01;

struct NOTIFYICONDATA {
  DWORD cbSize = sizeof(NOTIFYICONDATA);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  char szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char szInfo[256] = {};
  UINT uTimeout = 0;
  char szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
};
typedef NOTIFYICONDATA* PNOTIFYICONDATA;

// NIM_ADD fails for an icon (window, id) already there or a window that
// does not exist; NIM_MODIFY, NIM_DELETE and NIM_SETFOCUS for one that is
// not there. Only the parts uFlags names change; texts end at their
// buffer's last character even when the caller's lack a terminator.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);

namespace ui {

struct TrayIcon {
  HWND window = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
  std::string balloonText;
  std::string balloonTitle;
  bool hidden = false;
};

class TrayPeer {
public:
  virtual ~TrayPeer() = default;
  // message: NIM_ADD, NIM_MODIFY or NIM_DELETE with the icon as it is now.
  virtual void Changed(DWORD message, const TrayIcon& icon) = 0;
};

// The message every top-level window gets when a tray starts: the
// registered window message "TaskbarCreated".
UINT TrayCreatedMessage();
// Whether the desktop has a tray (true until a peer says otherwise).
// Going away, the tray takes the icons with it (the peer hears NIM_DELETE
// of each); coming, it sends TrayCreatedMessage() to the top-level windows.
void SetTrayPresent(bool present);
bool TrayPresent();
// Where the desktop's tray lies on the screen, as the peer finds it; an
// empty rectangle when it does not know.
void SetTrayArea(const CRect& area);
CRect TrayArea();

// Installs peer (null: none) and returns the one it replaces.
TrayPeer* SetTrayPeer(TrayPeer* peer);
// The icons shown now, in the order they were added.
const std::vector<TrayIcon>& TrayIcons();
const TrayIcon* FindTrayIcon(HWND window, UINT id);
// What the user's mouse does on an icon: posts the call-back message;
// false when there is no such icon or it has no call-back message.
bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage);

}  // namespace ui
