#pragma once
// Painting while a long operation runs no event loop.

namespace ui {

// Paints at once what waits to be painted on screen (the parts of shown
// windows made invalid since they were last drawn), taking no input and
// running no timers or posted messages: a long operation that runs no
// event loop calls it where it looks at Esc, so that its wait popup and
// the windows it changes show while it runs. Does nothing until the
// backend sets how (SetPaintPump; null again: nothing).
void PaintPendingWindows();
void SetPaintPump(void (*pump)());

}  // namespace ui
