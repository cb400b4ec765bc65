#include "platform/ui-wx/WxXServer.h"

// Xlib's macros stay in this file.
#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <initializer_list>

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

namespace {

XErrorHandler g_toolkitErrorHandler = nullptr;
// The first error codes of the extensions whose resources go with a
// window: the drawing pictures the toolkit's renderer keeps of it, and the
// OpenGL drawables of the plots; -1 where the server has no such extension.
int g_renderErrors = -1, g_glxErrors = -1;

int FirstErrorOf(Display* display, const char* extension) {
  int major = 0, event = 0, error = 0;
  return XQueryExtension(display, extension, &major, &event, &error) ? error : -1;
}

// An error that a request for a window gone on the server, or for what
// went with it, gets.
bool IsOfAGoneWindow(const XErrorEvent& error) {
  const int code = error.error_code;
  if (code == BadWindow || code == BadDrawable || code == BadPixmap) return true;
  // RenderBadPicture.
  if (g_renderErrors >= 0 && code == g_renderErrors + 1) return true;
  // GLXBadDrawable, GLXBadPixmap, GLXBadCurrentDrawable, GLXBadWindow.
  if (g_glxErrors >= 0)
    for (int glx : {2, 3, 11, 12})
      if (code == g_glxErrors + glx) return true;
  return false;
}

int OnXError(Display* display, XErrorEvent* error) {
  if (IsOfAGoneWindow(*error)) return 0;
  return g_toolkitErrorHandler != nullptr ? g_toolkitErrorHandler(display, error) : 0;
}

}  // namespace

void LetErrorsOfGoneWindowsPass() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || g_toolkitErrorHandler != nullptr) return;
  // The toolkit puts its own handler in place only while one of its traps
  // is open and this one back after it: within a trap an error is the
  // toolkit's to judge.
  Display* xdisplay = gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display));
  g_renderErrors = FirstErrorOf(xdisplay, "RENDER");
  g_glxErrors = FirstErrorOf(xdisplay, "GLX");
  g_toolkitErrorHandler = XSetErrorHandler(&OnXError);
}

void LetEveryErrorPass() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  // A trap that is never closed: an error no inner trap takes lands in it
  // instead of ending the program.
  // The errors of the requests made so far come first, to the handler
  // above: the trap only holds the requests made after it.
  static bool open = false;
  if (open) return;
  open = true;
  XSync(gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display)), False);
  gdk_x11_display_error_trap_push(display);
}

}  // namespace ui::wx
