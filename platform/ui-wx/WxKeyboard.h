#pragma once
// Keys read straight from the X server's keyboard state, for
// GetAsyncKeyState: a long operation that runs no event loop (the report
// generator filling a page) still sees Esc held down.

namespace ui::wx {

// True with down set for the keys it knows (Esc) on an X display.
bool ReadKeyboardKey(int key, bool& down);

}  // namespace ui::wx
