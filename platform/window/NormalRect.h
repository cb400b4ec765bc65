#pragma once
// A top-level window's own size while it is maximised. The screen gives a
// maximised window the maximised size as its rectangle (its children are
// laid out in that room); the rectangle it had as it was maximised is kept
// here, to come back to and to be saved.
#include "platform/window/WinDefs.h"

class CWnd;

// The window's rectangle when it is not maximised, in its parent's
// coordinates as GetRectInParent gives them: the one it had as it was last
// maximised while it is, else its own.
CRect OvGetNormalRect(const CWnd& window);
