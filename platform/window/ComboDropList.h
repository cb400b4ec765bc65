#pragma once
// The list a drop-down combo whose entries carry check boxes opens: a list
// window of its own, as the platform's combo has one, so that its owner
// may hook its procedure (it asks the combo for its colours as it paints,
// WM_CTLCOLORLISTBOX, with its handle) and draw its rows (an owner-drawn
// combo draws each row through DrawItem). It is made at the combo's first
// drop-down and kept until the combo goes; a backend shows it inside the
// combo's popup, so it gets no peer of its own.
//
// Rows of the combo's item height fill the list from its top. The mouse
// marks the row it is over; a click toggles the row's check and the list
// stays open (a row without a box keeps none); the wheel scrolls; the
// arrows, Home, End and the page keys move the mark; Space toggles the
// marked row.
#include "platform/window/BasicControls.h"

class ComboDropList : public CListBox {
public:
  explicit ComboDropList(CComboBox& combo) : m_combo(combo) {}
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::MessageOnly; }

  // Takes the combo's entries and row height again (the window is made
  // the first time), with no row marked and the first row on top.
  void Fill();
  // The same while the list is open: the marked row and the top row stay
  // where they were, as far as the entries reach.
  void Refill();
  // The height of a row: what the owner of an owner-drawn combo measures,
  // the list's own otherwise.
  int RowHeight() const;
  CComboBox& GetCombo() const { return m_combo; }

  // The row at a point of the client area; LB_ERR below the last row.
  int RowAt(CPoint point) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  // The popup that shows the list has the frame.
  int FrameInset() const override { return 0; }

private:
  int Rows() const;
  void Mark(int index);
  CComboBox& m_combo;
};
