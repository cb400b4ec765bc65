// Popup menus (CMenu::TrackPopupMenu, and through it the toolkit's popup
// bars that have no widget of their own) as native menus: the model's
// items, their sub-menus, checks and greyed states in a wxMenu shown at the
// screen point over the owner's widget. The chosen command is returned
// (TPM_RETURNCMD) or posted to the owner as WM_COMMAND, as the window
// layer's contract says.
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CWnd.h"

namespace ui::wx {

namespace {

OvPopupMenuHandler g_previousMenuHandler = nullptr;

// The toolkit takes item ids below 0x7FFF only: the items get ids of their
// own, and commands is what each stands for.
void FillNativeMenu(const CMenu& model, wxMenu& menu, std::vector<UINT>& commands) {
  for (int i = 0; i < model.GetMenuItemCount(); ++i) {
    const UINT state = model.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      if (menu.GetMenuItemCount() > 0) menu.AppendSeparator();
      continue;
    }
    CString text;
    model.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    const wxString label = wxString::FromUTF8(text.str());
    if (state & MF_POPUP) {
      CMenu* sub = model.GetSubMenu(i);
      if (sub == nullptr) continue;
      auto* native = new wxMenu;
      FillNativeMenu(*sub, *native, commands);
      menu.AppendSubMenu(native, label);
      continue;
    }
    const UINT command = model.GetMenuItemID(i);
    if (command == 0 || command == static_cast<UINT>(-1)) continue;
    commands.push_back(command);
    const int id = static_cast<int>(commands.size());
    wxMenuItem* item = (state & MF_CHECKED) ? menu.AppendCheckItem(id, label) : menu.Append(id, label);
    if (state & MF_CHECKED) item->Check(true);
    item->Enable((state & (MF_GRAYED | MF_DISABLED)) == 0);
  }
}

// The widget the menu opens over: the owner's or its nearest parent's,
// else the application's top window.
wxWindow* HostWidget(CWnd* owner) {
  for (CWnd* w = owner; w != nullptr; w = w->GetParent())
    if (WxPeer* peer = WxPeer::Of(w))
      if (peer->Widget() != nullptr) return peer->Widget();
  return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

int ShowNativePopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner) {
  if (menu == nullptr) return 0;
  // The owner updates the items first, as before any menu opens.
  const HWND ownerHandle = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  if (owner != nullptr && !(flags & TPM_NONOTIFY))
    owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  wxWindow* host = HostWidget(owner);
  if (host == nullptr) return 0;
  wxMenu native;
  std::vector<UINT> commands;
  FillNativeMenu(*menu, native, commands);
  if (native.GetMenuItemCount() == 0) return 0;
  // A window that holds the mouse would keep the menu from getting it.
  if (CWnd::GetCapture() != nullptr) CWnd::ReleaseCapture();
  const int picked = host->GetPopupMenuSelectionFromUser(native, host->ScreenToClient(wxPoint(x, y)));
  if (picked <= 0 || picked > static_cast<int>(commands.size())) return 0;
  const UINT chosen = commands[static_cast<std::size_t>(picked - 1)];
  if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
  if (CWnd* target = CWnd::FromHandle(ownerHandle))
    target->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

}  // namespace

void InstallPopupMenus() { g_previousMenuHandler = OvSetPopupMenuHandler(&ShowNativePopupMenu); }

void UninstallPopupMenus() {
  OvSetPopupMenuHandler(g_previousMenuHandler);
  g_previousMenuHandler = nullptr;
}

}  // namespace ui::wx
