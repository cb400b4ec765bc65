#pragma once
// The colour controls of command bars: a button showing a colour (the
// automatic-colour and more-colours buttons of a colour popup), a drop-down
// whose popup holds them (the text colour), the colour grid, and the
// slider. Each keeps its value in the model; picking executes the control.
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPControl.h"

class CDC;
class CXTPPopupBar;

class CXTPControlButtonColor : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlButtonColor)

public:
  void SetColor(COLORREF colour) { m_colour = colour; }
  COLORREF GetColor() const { return m_colour; }
  // Whether the row shows a square of its colour before its caption (the
  // automatic colour does, "More Colors..." does not).
  void SetShowColor(BOOL show) { m_showColour = show != FALSE; }
  BOOL GetShowColor() const { return m_showColour ? TRUE : FALSE; }
  // The control as a row of a colour popup: its square, its caption, and
  // the highlight while the pointer is over it.
  void DrawRow(CDC& dc, const CRect& row, bool hot) const;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  COLORREF m_colour = RGB(0, 0, 0);
  bool m_showColour = true;
};

class CXTPControlPopupColor : public CXTPControlPopup {
  DECLARE_DYNCREATE(CXTPControlPopupColor)

public:
  CXTPControlPopupColor();
  void SetColor(COLORREF colour) { m_colour = colour; }
  COLORREF GetColor() const { return m_colour; }
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  COLORREF m_colour = RGB(0, 0, 0);
};

// The grid of the standard colours; entry i of ChooseEntry is colour i.
// Cell i lies in row i / kColumns, column i % kColumns.
class CXTPControlColorSelector : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlColorSelector)

public:
  enum { kColumns = 8, kCellSize = 18, kMargin = 4 };
  CXTPControlColorSelector();
  static const std::vector<COLORREF>& StandardColors();
  // The grid's size with its margins, and cell i's place in it.
  static CSize GetGridSize();
  static CRect GetCellRect(int index);
  // The cell at a point of the grid (its own coordinates); -1 between the
  // cells and outside.
  static int CellAt(CPoint point);
  // The cells at grid's place, the hot one highlighted and the cell of the
  // current colour framed.
  void DrawGrid(CDC& dc, const CRect& grid, int hotCell) const;
  void SetColor(COLORREF colour) { m_colour = colour; }
  COLORREF GetColor() const { return m_colour; }
  bool ChooseEntry(int index) override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  COLORREF m_colour = RGB(0, 0, 0);
};

// A slider: a position within a range; a move by the user calls OnScroll,
// which by default takes the position and executes the control.
class CXTPControlSlider : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlSlider)

public:
  CXTPControlSlider();
  void SetRange(int low, int high);
  int GetRangeMin() const { return m_low; }
  int GetRangeMax() const { return m_high; }
  // Clamped to the range.
  void SetPos(int position);
  int GetPos() const { return m_pos; }
  // code: SB_ scroll codes (SB_THUMBTRACK 5, SB_ENDSCROLL 8, ...).
  virtual void OnScroll(UINT code, int position);
  // The driver's pick: index is the new position.
  bool ChooseEntry(int index) override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
  std::string Describe() const override;

private:
  int m_low = 0, m_high = 100, m_pos = 0;
};

// A colour popup's controls laid out top to bottom over one width: colour
// buttons as rows, colour grids as their grids. What draws the popup and
// what finds the control under the pointer read the same places.
struct XTPColorPopupLayout {
  struct Place {
    CXTPControl* control;
    CRect rect;
  };
  CSize size;
  std::vector<Place> places;
};

// What lies at a point of a colour popup: the control, and for a grid the
// cell (-1 for a row, and between a grid's cells).
struct XTPColorPopupHit {
  CXTPControl* control = nullptr;
  int cell = -1;
};

// Whether the popup shows as a colour popup: it holds a visible colour
// grid.
bool XTPIsColorPopup(CXTPPopupBar& popup);
// The popup's visible colour buttons and grids; other controls take no
// place. Rows are kRowHeight high.
enum { kXTPColorPopupRowHeight = 22 };
XTPColorPopupLayout XTPLayoutColorPopup(CXTPPopupBar& popup);
XTPColorPopupHit XTPHitColorPopup(const XTPColorPopupLayout& layout, CPoint point);
// The whole popup on dc at (0, 0), hot being what the pointer is over.
void XTPDrawColorPopup(CDC& dc, const XTPColorPopupLayout& layout, const XTPColorPopupHit& hot);
