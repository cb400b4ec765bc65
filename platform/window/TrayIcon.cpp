/*
 * Keeps the list of notification icons and reports changes to an installed peer. Shell_NotifyIcon
 * finds an entry by window and id, alters the list first and then calls the peer, so the peer sees
 * the list in its new state. SetTrayPresent empties the list when the tray goes and broadcasts the
 * created message when it comes. Clicks travel the other way, as messages posted to the icon's
 * owner.
 */
#include "platform/window/TrayIcon.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CWnd.h"
#include "platform/window/Monitor.h"

namespace {

std::vector<ui::TrayIcon>& TrayList() {
  static std::vector<ui::TrayIcon> icons;
  return icons;
}

ui::TrayPeer* g_trayPeer = nullptr;
bool g_trayPresent = true;
CRect g_trayArea;

std::string TrayText(const char* buffer, std::size_t size) {
  // One byte is held back, so a 128-byte tip buffer yields at most 127 characters, and the read
  // stays inside the buffer when no terminator is found.
  return std::string(buffer, strnlen(buffer, size - 1));
}

void TrayApply(ui::TrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = TrayText(data.szTip, sizeof data.szTip);
  if (data.uFlags & NIF_STATE) {
    // Hidden changes only when the mask names it; NIF_STATE with a zero mask leaves it as it was.
    if (data.dwStateMask & NIS_HIDDEN) icon.hidden = (data.dwState & NIS_HIDDEN) != 0;
  }
  if (data.uFlags & NIF_INFO) {
    icon.balloonText = TrayText(data.szInfo, sizeof data.szInfo);
    icon.balloonTitle = TrayText(data.szInfoTitle, sizeof data.szInfoTitle);
  }
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data) {
  if (data == nullptr) return FALSE;
  auto& icons = TrayList();
  auto it = std::find_if(icons.begin(), icons.end(),
                         [&](const ui::TrayIcon& i) { return i.window == data->hWnd && i.id == data->uID; });
  switch (message) {
    case NIM_ADD: {
      if (!g_trayPresent || it != icons.end() || CWnd::FromHandle(data->hWnd) == nullptr) return FALSE;
      ui::TrayIcon icon;
      icon.window = data->hWnd;
      icon.id = data->uID;
      TrayApply(icon, *data);
      icons.push_back(icon);
      if (g_trayPeer) g_trayPeer->Changed(NIM_ADD, icons.back());
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == icons.end()) return FALSE;
      TrayApply(*it, *data);
      if (g_trayPeer) g_trayPeer->Changed(NIM_MODIFY, *it);
      return TRUE;
    case NIM_DELETE: {
      if (it == icons.end()) return FALSE;
      // The copy is needed because erase destroys the entry, and the peer still has to learn which
      // icon went.
      const ui::TrayIcon gone = *it;
      icons.erase(it);
      if (g_trayPeer) g_trayPeer->Changed(NIM_DELETE, gone);
      return TRUE;
    }
    case NIM_SETFOCUS:
      return it != icons.end();
    case NIM_SETVERSION:
      return TRUE;
    default:
      return FALSE;
  }
}

namespace ui {

UINT TrayCreatedMessage() {
  static const UINT message = RegisterWindowMessage("TaskbarCreated");
  return message;
}

void SetTrayPresent(bool present) {
  // Repeating the current state does nothing, so owners are not told twice to add their icons.
  if (present == g_trayPresent) return;
  g_trayPresent = present;
  if (!present) {
    g_trayArea = CRect();
    std::vector<TrayIcon> gone;
    // Swapping empties the model before the peer is called. The loop then walks a private vector,
    // which stays valid whatever the peer does to the list.
    gone.swap(TrayList());
    if (g_trayPeer)
      for (const TrayIcon& icon : gone) g_trayPeer->Changed(NIM_DELETE, icon);
    return;
  }
  // The tray is already marked present here, so an owner can answer this message with NIM_ADD and
  // succeed.
  SendToTopLevelWindows(TrayCreatedMessage(), 0, 0);
}

bool TrayPresent() { return g_trayPresent; }

void SetTrayArea(const CRect& area) { g_trayArea = area; }

CRect TrayArea() { return g_trayArea; }

TrayPeer* SetTrayPeer(TrayPeer* peer) {
  TrayPeer* previous = g_trayPeer;
  g_trayPeer = peer;
  return previous;
}

// This is the live list, not a copy: adding or deleting icons changes it and can invalidate its
// iterators.
const std::vector<TrayIcon>& TrayIcons() { return TrayList(); }

// The pointer leads into the list's storage, so use it before the next add, delete or loss of the
// tray.
const TrayIcon* FindTrayIcon(HWND window, UINT id) {
  for (const TrayIcon& icon : TrayList())
    if (icon.window == window && icon.id == id) return &icon;
  return nullptr;
}

bool ClickTrayIcon(HWND window, UINT id, UINT mouseMessage) {
  const TrayIcon* icon = FindTrayIcon(window, id);
  // A call-back message of 0 means that the owner asked for none.
  if (icon == nullptr || icon->callbackMessage == 0) return false;
  CWnd* owner = CWnd::FromHandle(window);
  if (owner == nullptr) return false;
  // The message is posted, not sent, so the owner handles it after this call has returned.
  return owner->PostMessage(icon->callbackMessage, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

}  // namespace ui
