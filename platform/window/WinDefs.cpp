/*
 * Combines rectangles by taking the larger or smaller of matching edges.
 */
#include "platform/window/WinDefs.h"

#include <algorithm>

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  // Touching edges do not intersect: {0,0,10,10} and {10,0,20,10} give left 10, right 10.
  if (r.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  *this = r;
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  // Copied first, so either argument may be this rectangle.
  const CRect ra(*a), rb(*b);
  if (ra.IsRectEmpty()) {
    *this = rb;
  } else if (rb.IsRectEmpty()) {
    *this = ra;
  } else {
    SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
            std::max(ra.bottom, rb.bottom));
  }
  return IsRectEmpty() ? FALSE : TRUE;
}

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}
