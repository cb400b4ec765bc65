#pragma once
// One paint of a worksheet window into a bitmap of its size: what lays out its
// cells and scroll ranges before a test selects or clicks.
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "worksheet/window/VirtualWorksheet.h"

inline void PaintWorksheetOnce(VirtualWorksheet& window, int width = 600, int height = 400) {
  CBitmap bitmap;
  bitmap.CreateBitmap(width, height, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  window.Paint(dc, CRect(0, 0, width, height));
}
