/*
 * Offers a message to its window, then to each parent in turn, until one takes it, stop has
 * refused it or no CWnd is found.
 */
#include "platform/window/PreTranslate.h"

#include "platform/window/CWnd.h"

BOOL WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (msg == nullptr) return FALSE;
  for (HWND at = msg->hwnd; at != nullptr;) {
    CWnd* window = CWnd::FromHandle(at);
    if (window == nullptr) return FALSE;
    if (window->PreTranslateMessage(msg)) return TRUE;
    if (at == stop) return FALSE;
    CWnd* parent = window->GetParent();
    at = parent != nullptr ? parent->m_hWnd : nullptr;
  }
  return FALSE;
}
