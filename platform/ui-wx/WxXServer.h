#pragma once

// What the X server itself says of a window, where the toolkit's own state
// runs ahead of it.

typedef struct _GdkWindow GdkWindow;

namespace ui::wx {

// The window and every window round it are mapped on the server: with a
// window manager, once the frame it put round the window is shown, which it
// does after placing it. Until then the toolkit may already call the window
// shown while it stands, reparented, at the screen's corner. Without an X
// display (another GDK backend), whether the toolkit calls it viewable.
bool IsViewableOnServer(GdkWindow* window);

}  // namespace ui::wx

namespace ui::wx {

// A window the program still uses may be destroyed on the server by
// another client (a window manager's kill, xdotool windowclose): the
// requests the program makes for it before it hears of that fail with
// BadWindow or BadDrawable (or, for the drawing pictures and OpenGL
// drawables that went with it, their extensions' errors), which the
// toolkit's own handler of X errors takes as a fault of the program and
// ends it on. Installed once the
// toolkit has opened the display, those errors are let pass; every other
// goes to the toolkit's handler as before.
void LetErrorsOfGoneWindowsPass();
// The program's main window went on the server and the program closes
// down: from now on no X error ends it, whatever the request, so that
// closing its project and its files is never cut short.
void LetEveryErrorPass();

}  // namespace ui::wx
