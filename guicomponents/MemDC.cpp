#include "guicomponents/MemDC.h"

CMemDC::CMemDC(CDC* target, const CRect& rect) : m_target(target), m_rect(rect) {
  CreateCompatibleDC(target);
  m_saved = SaveDC();
  m_bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height());
  SelectObject(&m_bitmap);
  FillSolidRect(&m_rect, target->GetBkColor());
}

CMemDC::~CMemDC() {
  m_target->BitBlt(0, 0, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
  RestoreDC(m_saved);
  DeleteDC();
  m_bitmap.DeleteObject();
}
