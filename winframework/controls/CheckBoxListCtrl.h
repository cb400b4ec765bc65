#pragma once
// Two specialisations of the system's list. CheckBoxListCtrl: an
// owner-drawn report list in which chosen columns show a check box in
// every cell, each cell with its own check state. ListCtrlWithDisabledItems:
// a list whose derived class says which items are disabled; those are drawn
// in grey and struck through.
#include <vector>

#include "winframework/controls/OvListCtrl.h"

class CheckBoxListCtrl : public OvListCtrl {
public:
  // Owner-drawn: on screen it is painted through CDC, as headless, since a
  // native list would not show the cells' boxes.
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Window; }
  // The cell check bit, as the cell's state word holds it.
  static constexpr UINT kCellChecked = 0x1000;
  void ShowColumnCheckBoxes(int column, bool show);
  bool ShouldShowColumnCheckBoxes(int column) const;
  void CheckCheckBox(int row, int column, bool checked);
  bool IsCheckBoxChecked(int row, int column) const;
  bool BetterGetSubItemRect(int row, int column, CRect& rect) const;
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  // The box of a cell, as drawn: 3 pixels in from the cell's left edge.
  CRect CheckBoxRect(const CRect& cell) const;

protected:
  void OnPaint();
  BOOL OnClick(NMHDR* hdr, LRESULT* result);
  BOOL OnInsertItem(NMHDR* hdr, LRESULT* result);
  BOOL OnDeleteItem(NMHDR* hdr, LRESULT* result);
  BOOL OnDeleteAllItems(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  // The cells' state words by row (the platform list keeps one state per
  // row), kept in step with the rows as they come and go.
  std::vector<std::vector<UINT>> m_cellStates;
};

class ListCtrlWithDisabledItems : public OvListCtrl {
public:
  virtual bool IsItemDisabled(int item) = 0;

protected:
  void OnCustomDrawDisabled(NMHDR* hdr, LRESULT* result);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  void StrikeThrough(CDC& dc, int item);
};
