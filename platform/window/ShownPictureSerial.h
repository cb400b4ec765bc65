#pragma once
// How a client context's drawing on a window can tell that the window's
// shown picture was replaced since (a repaint kept a new one, or the model
// changed and dropped it): what was drawn on the old one is gone.
#include "platform/window/WinDefs.h"

namespace ui {
// A number that changes each time what the window shows is replaced (a
// picture kept or dropped); 0 for a window that shows nothing kept.
unsigned ShownPictureSerial(HWND window);
}  // namespace ui
