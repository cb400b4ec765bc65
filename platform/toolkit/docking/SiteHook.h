#pragma once
// Watching a frame's messages from the objects that live beside it: the
// docking-pane manager and the MDI tab client both follow the frame's size
// and layout without the frame having to call them. One window procedure is
// chained in front of the frame's (the subclass chain of GWLP_WNDPROC); the
// listeners run after the frame's own handling of each message, in the
// order they were added. The chain entry goes with the frame's window.
#include <functional>

#include "platform/window/WinDefs.h"

class CWnd;

namespace toolkit {

// The part of site's client area that its visible status bar and docked
// control bars leave (as the frame's own layout places them).
CRect SiteFreeRect(CWnd& site);

class SiteHook {
public:
  using Listener = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
  // A token for Remove; 0 when site is not a window.
  static int Add(HWND site, Listener listener);
  static void Remove(HWND site, int token);
};

}  // namespace toolkit
