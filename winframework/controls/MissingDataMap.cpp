/*
 * Paints a list of grid cells as coloured rectangles stretched to the client area. SetData and
 * SetColors just store their values, and OnPaint reads the cells and flags through the stored
 * pointers at each paint. OnEraseBkgnd answers that the ground is done, so OnPaint lays the white
 * ground itself.
 */
#include "winframework/controls/MissingDataMap.h"

#include "platform/window/CDC.h"
#include "winframework/colors/StandardColor.h"

BEGIN_MESSAGE_MAP(MissingDataMap, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void MissingDataMap::SetData(int rows, int columns, const std::list<CPoint>* cells, std::vector<bool>* flags) {
  m_rows = rows;
  m_columns = columns;
  m_cells = cells;
  m_flags = flags;
  m_cellCount = cells != nullptr ? static_cast<int>(cells->size()) : 0;
}

void MissingDataMap::SetColors(COLORREF missing, COLORREF present) {
  m_ownColors = true;
  m_missing = missing;
  m_present = present;
}

BOOL MissingDataMap::OnEraseBkgnd(CDC*) { return TRUE; }

void MissingDataMap::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  dc.FillSolidRect(0, 0, w + 1, h + 1, RGB(255, 255, 255));
  // A grid without rows or columns has no cells to place.
  if (m_cells == nullptr || m_rows <= 0 || m_columns <= 0) return;
  const COLORREF missing = m_ownColors ? m_missing : StandardColor::GetMisVal();
  const COLORREF present = m_ownColors ? m_present : StandardColor::GetColorGreen();
  std::size_t i = 0;
  for (const CPoint& cell : *m_cells) {
    // Edges come from whole products, so rounding does not add up over the grid. With w = 100 and
    // 3 columns, column 2 runs from 33 to 66.
    const int left = static_cast<int>(static_cast<double>(cell.x - 1) * w / m_columns);
    const int top = static_cast<int>(static_cast<double>(cell.y - 1) * h / m_rows);
    const int right = static_cast<int>(static_cast<double>(cell.x) * w / m_columns);
    const int bottom = static_cast<int>(static_cast<double>(cell.y) * h / m_rows);
    COLORREF colour = missing;
    // A set flag means missing, and a cell beyond the end of the flags counts as missing too.
    if (m_flags != nullptr) colour = i < m_flags->size() && !(*m_flags)[i] ? present : missing;
    // One pixel more each way: neighbouring cells overlap and leave no gaps.
    dc.FillSolidRect(left, top, right - left + 1, bottom - top + 1, colour);
    ++i;
  }
}
