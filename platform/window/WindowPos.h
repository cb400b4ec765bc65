#pragma once
// The message a window receives after SetWindowPos changed its place in the
// window order, and what it carries (lParam). Kept apart from WinDefs.h so
// that only the few windows that care include it.
#include "platform/window/WinDefs.h"

constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;

// hwndInsertAfter is null when the window went to the top.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
