/*
 * Asks the X server for its bitmap of pressed keys and picks out Esc; a false return leaves down
 * untouched and means the state is unknown, not that the key is up.
 */
#include "platform/ui-wx/WxKeyboard.h"

// Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace ui::wx {

bool ReadKeyboardKey(int key, bool& down) {
  constexpr int kEscape = 0x1B;  // VK_ESCAPE
  if (key != kEscape) return false;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display));
  const KeyCode code = XKeysymToKeycode(x, XK_Escape);
  if (code == 0) return false;
  char keys[32] = {};
  XQueryKeymap(x, keys);
  // One bit per keycode, lowest bit first: keycode 9 would be bit 1 of byte 1.
  down = (keys[code / 8] & (1 << (code % 8))) != 0;
  return true;
}

}  // namespace ui::wx
