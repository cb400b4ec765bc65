#pragma once
// What the message loop does with a key before its window sees it: the
// message's window and its parents up to stop (included) are offered it in
// turn (CWnd::PreTranslateMessage with the MSG); TRUE when one took it.
#include "platform/window/WinDefs.h"

BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
