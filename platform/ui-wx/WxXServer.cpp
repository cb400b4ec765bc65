#include "platform/ui-wx/WxXServer.h"

// Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace ui::wx {

bool IsViewableOnServer(GdkWindow* window) {
  if (window == nullptr || !gdk_window_is_viewable(window)) return false;
  GdkDisplay* display = gdk_window_get_display(window);
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return true;
  gdk_x11_display_error_trap_push(display);
  XWindowAttributes attributes{};
  const Status read = XGetWindowAttributes(gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display)),
                                           gdk_x11_window_get_xid(window), &attributes);
  gdk_x11_display_error_trap_pop_ignored(display);
  return read != 0 && attributes.map_state == IsViewable;
}

}  // namespace ui::wx
