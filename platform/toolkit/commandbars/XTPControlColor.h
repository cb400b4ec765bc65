#pragma once
// The colour controls of command bars: a button showing a colour (the
// automatic-colour and more-colours buttons of a colour popup), a drop-down
// whose popup holds them (the text colour), the colour grid, and the
// slider. Each keeps its value in the model; picking executes the control.
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPControl.h"

class CXTPControlButtonColor : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlButtonColor)

public:
  void SetColor(COLORREF colour) { m_colour = colour; }
  COLORREF GetColor() const { return m_colour; }
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  COLORREF m_colour = RGB(0, 0, 0);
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
class CXTPControlColorSelector : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlColorSelector)

public:
  CXTPControlColorSelector();
  static const std::vector<COLORREF>& StandardColors();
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
