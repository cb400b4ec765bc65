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
