/*
 * Copies a CMenu tree into a temporary wxMenu, runs it over a host widget and turns the user's
 * pick back into the model's command id. ShowPopupMenu is installed as the window layer's popup
 * handler and drives the rest: Fill builds the native items and a flat command list, and HostOf
 * finds the widget. That list is the only link from a native id back to a command. A place set
 * beforehand through SetNextPopupPlace serves one popup call.
 */
#include "platform/ui-wx/WxPopupMenus.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"

namespace ui::wx {

namespace {

OvPopupMenuHandler g_previous = nullptr;
std::optional<wxPoint> g_nextPlace;

// The menu's default item in bold, as the desktop marks what a double
// click would have done.
void ShowAsDefault(wxMenuItem& item) {
  // The label is still without its bold markup here, so its text is escaped first: a caption with
  // "&" or "<" would otherwise break the markup. The mnemonic underscores pass through the
  // escaping and are read again by the last call.
  GtkWidget* widget = item.GetMenuItem();
  GtkWidget* label = widget != nullptr && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
  if (label == nullptr || !GTK_IS_LABEL(label)) return;
  gchar* text = g_markup_escape_text(gtk_label_get_label(GTK_LABEL(label)), -1);
  const std::string markup = std::string("<b>") + text + "</b>";
  g_free(text);
  gtk_label_set_markup_with_mnemonic(GTK_LABEL(label), markup.c_str());
}

// The toolkit's ids are the items' positions in commands (stock ids and
// the model's command ids never meet).
void Fill(wxMenu& native, const CMenu& menu, std::vector<UINT>& commands) {
  // Sub-menus append to the same commands vector, which keeps the native ids unique across the
  // whole tree.
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT state = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      if (native.GetMenuItemCount() > 0) native.AppendSeparator();
      continue;
    }
    CString text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    const wxString label = wxString::FromUTF8(text.GetString());
    const bool grey = (state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (state & MF_POPUP) {
      CMenu* sub = menu.GetSubMenu(i);
      auto* nativeSub = new wxMenu;
      if (sub != nullptr) Fill(*nativeSub, *sub, commands);
      wxMenuItem* item = native.AppendSubMenu(nativeSub, label);
      // A sub-menu that is missing or came out empty stays visible but cannot be opened.
      item->Enable(!grey && nativeSub->GetMenuItemCount() > 0);
      continue;
    }
    const UINT id = menu.GetMenuItemID(i);
    // Taken before the push, so the third command gets wxID_HIGHEST + 3 and sits at index 2.
    // Headings are pushed too, as 0, to keep ids and positions in step.
    const int nativeId = wxID_HIGHEST + 1 + static_cast<int>(commands.size());
    commands.push_back(id);
    wxMenuItem* item = (state & MF_CHECKED) ? native.AppendCheckItem(nativeId, label) : native.Append(nativeId, label);
    if (state & MF_CHECKED) item->Check(true);
    if (state & MF_DEFAULT) ShowAsDefault(*item);
    // An item without a command is a heading.
    item->Enable(!grey && id != 0);
  }
}

wxWindow* HostOf(CWnd* owner) {
  for (CWnd* w = owner; w != nullptr; w = w->GetParent())
    if (WxPeer* peer = WxPeer::Of(w); peer != nullptr && peer->Widget() != nullptr) return peer->Widget();
  return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

int ShowPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner) {
  std::optional<wxPoint> place;
  // Emptied before any early return, so a call that shows nothing still uses up the place and a
  // later menu cannot inherit it.
  std::swap(place, g_nextPlace);
  if (menu == nullptr) return 0;
  if (owner != nullptr && !(flags & TPM_NONOTIFY))
    owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  wxWindow* host = HostOf(owner);
  if (host == nullptr) return 0;
  wxMenu native;
  std::vector<UINT> commands;
  Fill(native, *menu, commands);
  if (native.GetMenuItemCount() == 0) return 0;
  // Left at the default, the menu opens at the mouse pointer.
  wxPoint at = wxDefaultPosition;
  if (x != 0 || y != 0) at = host->ScreenToClient(wxPoint(x, y));
  else if (place) at = host->ScreenToClient(*place);
  // A window that holds the mouse (the plot a right click went to) would
  // keep the menu from getting it.
  if (CWnd::GetCapture() != nullptr) CWnd::ReleaseCapture();
  const HWND ownerHandle = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  const int chosen = host->GetPopupMenuSelectionFromUser(native, at);
  // Undoes the numbering in Fill: wxID_HIGHEST + 3 gives index 2.
  const int index = chosen - wxID_HIGHEST - 1;
  if (chosen == wxID_NONE || index < 0 || index >= static_cast<int>(commands.size())) return 0;
  const UINT id = commands[static_cast<std::size_t>(index)];
  if (id == 0) return 0;
  if (flags & TPM_RETURNCMD) return static_cast<int>(id);
  // The owner may have gone while the menu was open.
  if (CWnd* target = CWnd::FromHandle(ownerHandle))
    target->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

}  // namespace

void InstallPopupMenus() { g_previous = OvSetPopupMenuHandler(&ShowPopupMenu); }

void UninstallPopupMenus() {
  OvSetPopupMenuHandler(g_previous);
  g_previous = nullptr;
  // A place no popup has used must not outlive the handler.
  g_nextPlace.reset();
}

void SetNextPopupPlace(int screenX, int screenY) { g_nextPlace = wxPoint(screenX, screenY); }

}  // namespace ui::wx
