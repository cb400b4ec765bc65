#pragma once
// Flicker-free painting: draw into this context, and its destructor copies
// the finished picture of the rectangle to the target in one step.
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

class CMemDC : public CDC {
public:
  CMemDC(CDC* target, const CRect& rect);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

private:
  CDC* m_target;
  CBitmap m_bitmap;
  CRect m_rect;
  int m_saved = 0;
};
