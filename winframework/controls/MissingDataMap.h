#pragma once
// A passive picture of a data table: the client area stands for a grid of
// rows x columns and each listed cell is painted as a small rectangle, in
// the missing-value colour, or in green where its flag says the value is
// present, so the pattern of missing values shows at a glance.
#include <list>
#include <vector>

#include "platform/window/BasicControls.h"

class MissingDataMap : public CStatic {
public:
  MissingDataMap() = default;
  // cells: (column, row) from 1; flags: one per listed cell, or null. The
  // caller keeps both alive while the control may paint; the control does
  // not repaint by itself.
  void SetData(int rows, int columns, const std::list<CPoint>* cells, std::vector<bool>* flags);
  // The colours of a missing and of a present cell; until they are set,
  // the standard missing-value and green colours as they are when painting
  // (the user may have chosen another missing-value colour).
  void SetColors(COLORREF missing, COLORREF present);
  int GetCellCount() const { return m_cellCount; }

protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

private:
  const std::list<CPoint>* m_cells = nullptr;
  std::vector<bool>* m_flags = nullptr;
  int m_columns = 0;
  int m_rows = 0;
  int m_cellCount = 0;
  bool m_ownColors = false;
  COLORREF m_missing = 0;
  COLORREF m_present = 0;
};
