/*
 * Keeps selected column and row ranges, with 0 standing for an open range that is turned into real
 * bounds only when it is read. A whole-row or whole-column region therefore follows the sheet as
 * its size changes. The setters of Selections go through Target, which decides whether a region is
 * replaced, changed or added.
 */
#include "worksheet/window/Selections.h"

#include <algorithm>

#include "worksheet/interface/BaseWorksheetInterface.h"

// Without an interface an open range runs from 1 to 0 and so is empty.
void SelectionData::GetColSelection(int* first, int* last) const {
  if (m_firstColumn == 0) {
    *first = 1;
    *last = m_interface ? m_interface->GetCols() : 0;
  } else {
    *first = m_firstColumn;
    *last = m_lastColumn;
  }
}

void SelectionData::GetRowSelection(int* first, int* last) const {
  if (m_firstRow == 0) {
    *first = 1;
    *last = m_interface ? m_interface->GetRows() : 0;
  } else {
    *first = m_firstRow;
    *last = m_lastRow;
  }
}

// The right and bottom are the last selected column and row, not one past them: the single cell
// (3, 4) gives 3, 4, 3, 4, which has width 0 as a CRect.
void SelectionData::GetSelection(CRect* rect) const {
  int l, r, t, b;
  GetColSelection(&l, &r);
  GetRowSelection(&t, &b);
  rect->SetRect(l, t, r, b);
}

void SelectionData::GetSelection(CPoint* from, CPoint* to) const {
  CRect r;
  GetSelection(&r);
  *from = CPoint(r.left, r.top);
  *to = CPoint(r.right, r.bottom);
}

void SelectionData::SetColSelection(int a, int b) {
  // One 0 is enough to open the whole range.
  if (a == 0 || b == 0) {
    m_firstColumn = m_lastColumn = 0;
  } else {
    // The ends may come in either order; 5 and 2 are stored as 2 to 5.
    m_firstColumn = std::min(a, b);
    m_lastColumn = std::max(a, b);
  }
}

void SelectionData::SetRowSelection(int a, int b) {
  if (a == 0 || b == 0) {
    m_firstRow = m_lastRow = 0;
  } else {
    m_firstRow = std::min(a, b);
    m_lastRow = std::max(a, b);
  }
}

void SelectionData::SetSelection(const CPoint* a, const CPoint* b) {
  SetColSelection(a->x, b->x);
  SetRowSelection(a->y, b->y);
}

CPoint SelectionData::GetOppositCorner(const CPoint* p) const {
  CRect r;
  GetSelection(&r);
  // Each axis is decided alone, and a coordinate that is not on the left or top edge yields that
  // edge.
  return CPoint(p->x == r.left ? r.right : r.left, p->y == r.top ? r.bottom : r.top);
}

const SelectionData& Selections::operator[](int n) const {
  return m_regions[static_cast<std::size_t>(n < 1 ? 0 : n - 1)];
}

SelectionData& Selections::operator[](int n) { return m_regions[static_cast<std::size_t>(n < 1 ? 0 : n - 1)]; }

SelectionData& Selections::Target(int n) {
  if (n <= 0) {
    m_regions.resize(1);
    return m_regions[0];
  }
  if (n <= SizeSelectionRegions()) return m_regions[static_cast<std::size_t>(n - 1)];
  // Copying region 1 hands its interface pointer to the new region, which open ranges need.
  m_regions.push_back(m_regions[0]);
  return m_regions.back();
}

void Selections::SetColSelection(int a, int b, int n) { Target(n).SetColSelection(a, b); }
void Selections::SetRowSelection(int a, int b, int n) { Target(n).SetRowSelection(a, b); }
void Selections::SetSelection(const CPoint* a, const CPoint* b, int n) { Target(n).SetSelection(a, b); }

void Selections::SetWorksheetInterface(BaseWorksheetInterface* sheet) {
  for (SelectionData& s : m_regions) s.SetWorksheetInterface(sheet);
}
