#pragma once
// Painting while a long operation runs no event loop.
#include "platform/window/WinDefs.h"

namespace ui {

// Paints at once what waits to be painted on screen (the parts of shown
// windows made invalid since they were last drawn), taking no input and
// running no timers or posted messages: a long operation that runs no
// event loop calls it where it looks at Esc, so that its wait popup and
// the windows it changes show while it runs. Does nothing until the
// backend sets how (SetPaintPump; null again: nothing).
void PaintPendingWindows();
void SetPaintPump(void (*pump)());

// Takes what waits on the screen while a long operation with a window of
// its own (a Stop window) runs no event loop: the painting and window
// management of every window, and of the input only inputWindow's (its
// window and the boxes it opens over itself); input for other windows is
// dropped, so that nothing else starts meanwhile. The program's posted
// messages, idle work and timers wait. Does nothing until the backend sets
// how (SetBusyPump; null again: nothing).
void PumpBusyWindows(HWND inputWindow);
void SetBusyPump(void (*pump)(HWND inputWindow));

}  // namespace ui
