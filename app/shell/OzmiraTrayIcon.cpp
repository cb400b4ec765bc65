#include "app/shell/OzmiraTrayIcon.h"

#include <iterator>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResources.h"

namespace {

const OvMenuTemplateItem kTrayMenu[] = {
    {MF_POPUP | MF_END, 0, "Tray"},
    {MF_STRING, OzmiraTrayIcon::kShowId, "&Show Ozmira"},
    {MF_STRING, OzmiraTrayIcon::kHideId, "&Hide in the notification area"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, ID_APP_EXIT, "E&xit"},
};
const OvResource kTrayResources[] = {{RT_MENU, OzmiraTrayIcon::kIconId, nullptr, kTrayMenu, sizeof kTrayMenu}};
const OvResourceRegistrar kTrayMenuRegistrar(nullptr, kTrayResources, std::size(kTrayResources));

}  // namespace

BEGIN_MESSAGE_MAP(OzmiraTrayIcon, CSystemTray)
  ON_COMMAND(OzmiraTrayIcon::kShowId, &OzmiraTrayIcon::OnShow)
  ON_COMMAND(OzmiraTrayIcon::kHideId, &OzmiraTrayIcon::OnHide)
  ON_COMMAND(ID_APP_EXIT, &OzmiraTrayIcon::OnExit)
END_MESSAGE_MAP()

bool OzmiraTrayIcon::Start() {
  // A window of its own gets the icon's clicks and the tray's news, and is
  // the target of the menu's commands.
  if (!GetSafeHwnd() && !CreateEx(0, "", "Ozmira tray icon", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) return false;
  Create(nullptr, 0, "Ozmira", nullptr, kIconId, 0, 0, nullptr, TRUE);
  SetStandardIcon(IDI_APPLICATION);
  SetNotificationWnd(this);
  SetCallbackMessage(kCallbackMessage);
  SetTargetWnd(this);
  // The first item, "Show Ozmira", is what a double click does.
  SetMenuDefaultItem(0, TRUE);
  ShowIcon();
  return true;
}

CWnd* OzmiraTrayIcon::Window() const { return m_window != nullptr ? m_window : AfxGetMainWnd(); }

void OzmiraTrayIcon::OnShow() {
  if (CWnd* window = Window()) MaximiseFromTray(window);
}

void OzmiraTrayIcon::OnHide() {
  if (CWnd* window = Window()) MinimiseToTray(window);
}

void OzmiraTrayIcon::OnExit() {
  // Shown first, so that a question the window asks on closing is seen.
  CWnd* window = Window();
  if (window == nullptr) return;
  if (!window->IsWindowVisible()) MaximiseFromTray(window);
  window->PostMessage(WM_CLOSE, 0, 0);
}
