#pragma once
// The borderless popup of the colour picker: a grid of the 40 table colours
// with an "Automatic" entry above and a "More Colors..." entry below (each
// only when its text is not empty). It holds the mouse capture while open,
// reports to its picker with CPN_SELCHANGE, CPN_SELENDOK and
// CPN_SELENDCANCEL, and deletes itself when its window goes.
#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"

class CColourPickerXP;
class CToolTipCtrl;

class CColourPopupXP : public CWnd {
public:
  static constexpr int kDefaultCell = -3;
  static constexpr int kCustomCell = -2;
  static constexpr int kNoCell = -1;
  static constexpr int kBoxSize = 18;
  static constexpr int kColumns = 8;

  CColourPopupXP();
  ~CColourPopupXP() override;

  // Opens at screenPoint (the picker's bottom-left corner); buttonRect (in
  // screen coordinates) is where the popup goes above when it would pass the
  // bottom of the work area.
  BOOL Create(CPoint screenPoint, const CRect& buttonRect, COLORREF colour, CColourPickerXP* picker,
              const char* defaultText, const char* customText, const char* regSection);

  int GetCurrentCell() const { return m_current; }
  int GetChosenCell() const { return m_chosen; }
  COLORREF GetCurrentColour() const { return m_currentColour; }
  // Layout, in client coordinates.
  CRect GetCellRect(int cell) const;
  CRect GetDefaultArea() const { return m_defaultRect; }
  CRect GetCustomArea() const { return m_customRect; }
  int GetMargin() const { return m_margin; }
  // The cell under a client point.
  int HitTest(CPoint point) const;
  // The blend of the menu colour and the highlight colour that fills the
  // chosen cell.
  static COLORREF ChosenFill();

protected:
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  LRESULT OnActivateApp(WPARAM active, LPARAM);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void Layout(CPoint screenPoint, const CRect& buttonRect);
  void ChangeSelection(int cell);
  void EndSelection(bool accepted);
  // Runs the colour dialog; false when it was cancelled.
  bool ChooseCustomColour();
  void DrawCell(CDC& dc, int cell);
  int Rows() const;

  COLORREF m_initialColour = 0;
  COLORREF m_currentColour = 0;
  CColourPickerXP* m_picker = nullptr;
  HWND m_pickerHandle = nullptr;
  CString m_defaultText;
  CString m_customText;
  CString m_regSection;
  int m_current = kNoCell;
  int m_chosen = kNoCell;
  CFont m_font;
  CToolTipCtrl* m_toolTip = nullptr;
  int m_margin = 2;
  CRect m_defaultRect;
  CRect m_customRect;
  CRect m_boxesRect;
  CRect m_windowRect;
  bool m_ending = false;
  bool m_dialogOpen = false;
};
