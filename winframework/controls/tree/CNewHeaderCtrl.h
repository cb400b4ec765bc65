#pragma once
// The column header of the tree-list control: flat items in the button
// colours, painted through a memory picture, and a small engraved triangle
// on the sort column.
#include "platform/window/CHeaderCtrl.h"

class CDC;

class CNewHeaderCtrl : public CHeaderCtrl {
public:
  CNewHeaderCtrl();
  void SetSortImage(int column, bool ascending);
  int GetSortColumn() const { return m_sortColumn; }
  bool IsSortAscending() const { return m_ascending; }
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  // Paints the whole header into dc (its client coordinates).
  void PaintInto(CDC& dc);

  // Set by the tree-list control when it sorts: the mark and the pressed
  // look are shown.
  bool m_sortable = false;
  // Text margin and the unit of the mark's geometry.
  static constexpr int kMargin = 6;

protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

private:
  int m_sortColumn = 0;
  bool m_ascending = true;
  int m_margin = kMargin;
};
