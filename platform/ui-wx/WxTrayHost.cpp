#include "platform/ui-wx/WxTrayHost.h"

// Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/window/TrayIcon.h"

namespace ui::wx {

namespace {

GtkClipboard* g_selection = nullptr;
gulong g_handler = 0;
Window g_host = 0;
std::string g_selectionName;

Display* XDisplayOf(GdkDisplay* display) {
  return display != nullptr && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display))
                                                           : nullptr;
}

// The host's window on the screen; empty when it went meanwhile.
CRect HostArea(GdkDisplay* display, Display* x, Window host) {
  gdk_x11_display_error_trap_push(display);
  XWindowAttributes attributes{};
  Window child = 0;
  int left = 0, top = 0;
  const bool read = XGetWindowAttributes(x, host, &attributes) != 0 &&
                    XTranslateCoordinates(x, host, attributes.root, 0, 0, &left, &top, &child) != 0;
  gdk_x11_display_error_trap_pop_ignored(display);
  return read ? CRect(left, top, left + attributes.width, top + attributes.height) : CRect();
}

// A host that is not the one before: the old one's icons went with it,
// and the new one is told to every owner.
void FollowHost() {
  GdkDisplay* display = gdk_display_get_default();
  Display* x = XDisplayOf(display);
  if (x == nullptr) return;
  const Window host = XGetSelectionOwner(x, XInternAtom(x, g_selectionName.c_str(), False));
  if (host == g_host) return;
  const bool had = g_host != 0;
  g_host = host;
  if (had || host == 0) SetTrayPresent(false);
  if (host == 0) return;
  SetTrayPresent(true);
  SetTrayArea(HostArea(display, x, host));
}

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer) { FollowHost(); }

}  // namespace

void InstallTrayHostWatch() {
  GdkDisplay* display = gdk_display_get_default();
  Display* x = XDisplayOf(display);
  if (x == nullptr) return;
  g_selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
  // The toolkit hears of every new owner of a selection it keeps a
  // clipboard for (the X server's selection notices).
  g_selection = gtk_clipboard_get_for_display(display, gdk_atom_intern(g_selectionName.c_str(), FALSE));
  g_handler = g_signal_connect(g_selection, "owner-change", G_CALLBACK(OnOwnerChange), nullptr);
  g_host = XGetSelectionOwner(x, XInternAtom(x, g_selectionName.c_str(), False));
  SetTrayPresent(g_host != 0);
  if (g_host != 0) SetTrayArea(HostArea(display, x, g_host));
}

void UninstallTrayHostWatch() {
  if (g_selection != nullptr && g_handler != 0) g_signal_handler_disconnect(g_selection, g_handler);
  g_selection = nullptr;
  g_handler = 0;
  g_host = 0;
  SetTrayPresent(true);
  SetTrayArea(CRect());
}

}  // namespace ui::wx
