#pragma once
// An owner-drawn button that shows a colour and opens the colour popup
// (CColourPopupXP) when clicked. Two looks: a push button with a swatch and
// an arrow (0), or a drop-down combo box with a swatch and the colour's name
// (any other value). Every step is reported to the parent with the
// CPN_ messages below: wParam the colour, lParam the control id.
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"

class CColourPopupXP;
class CDataExchange;
class ThemeWrapper;

constexpr UINT CPN_SELCHANGE = 2025;
constexpr UINT CPN_DROPDOWN = 2026;
constexpr UINT CPN_CLOSEUP = 2027;
constexpr UINT CPN_SELENDOK = 2028;
constexpr UINT CPN_SELENDCANCEL = 2029;

// The colour value of "automatic" (the default colour); never a table colour.
constexpr COLORREF kColourAutomatic = 0xFF000000u;
// No colour: what a click between the popup's cells accepts.
constexpr COLORREF kColourNone = 0xFFFFFFFFu;

// The process's table of 40 named colours, shared by all pickers and popups.
namespace ColourTable {
constexpr int kCount = 40;
COLORREF Colour(int index);
const char* Name(int index);
// The index of the table colour equal to colour, or -1.
int Find(COLORREF colour);
}  // namespace ColourTable

class CColourPickerXP : public CButton {
  DECLARE_DYNCREATE(CColourPickerXP)

public:
  CColourPickerXP();
  ~CColourPickerXP() override;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // With resolve set, the default colour in place of automatic.
  virtual COLORREF GetColor(int resolve);
  virtual COLORREF GetColor();
  virtual void SetColor(COLORREF colour);
  virtual COLORREF GetDefaultColor() const { return m_defaultColour; }
  virtual void SetDefaultColor(COLORREF colour) { m_defaultColour = colour; }
  virtual void SetCustomText(const char* text);
  virtual void SetDefaultText(const char* text);
  virtual void SetRegSection(const char* section);
  virtual void SetTrackSelection(int track) { m_trackSelection = track != 0; }
  virtual int GetTrackSelection() const { return m_trackSelection ? 1 : 0; }
  virtual void SetStyle(int look);
  virtual int GetStyle() const { return m_look; }
  virtual void SetRGBText(const char* text);
  virtual void SetAlwaysRGB(int always);
  virtual int GetAlwaysRGB() const { return m_alwaysRgb ? 1 : 0; }
  virtual void DrawHotArrow(bool hot);

  CString GetDefaultText() const { return m_defaultText; }
  CString GetCustomText() const { return m_customText; }
  // The section of the custom colours: the picker's own, else the shared one.
  CString GetEffectiveRegSection() const;
  static void SetRegSectionStatic(const char* section);
  // 0 restores the built-in names; otherwise the names come from the string
  // resources firstStringId .. firstStringId + 39 (a missing one keeps its
  // built-in name).
  static void SetColoursName(UINT firstStringId);

  // The text the combo look shows for the current colour.
  CString GetColourText() const;
  bool IsPopupOpen() const { return m_popupOpen; }
  // The open popup, or null.
  CColourPopupXP* GetPopup() const;

  BOOL PreTranslateMessage(void* msg) override;

protected:
  void PreSubclassWindow() override;
  void OnClicked();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  LRESULT OnPopupSelChange(WPARAM colour, LPARAM);
  LRESULT OnPopupSelEndOK(WPARAM colour, LPARAM);
  LRESULT OnPopupSelEndCancel(WPARAM colour, LPARAM);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // Opens the popup below the button; false when it could not be made.
  bool OpenPopup();
  // Keys that open the popup; true when the key was used.
  bool HandleKey(UINT key);
  void NotifyParent(UINT message, COLORREF colour);
  void DrawButtonLook(CDC& dc, CRect rect, bool pushed, bool focused, bool enabled, bool themed);
  void DrawComboLook(CDC& dc, CRect rect, bool pushed, bool focused, bool enabled, bool themed);

  COLORREF m_colour = kColourAutomatic;
  COLORREF m_colourAtOpen = kColourAutomatic;
  COLORREF m_defaultColour;
  CString m_defaultText = "Automatic";
  CString m_customText = "More Colors...";
  CString m_rgbText = "RGB";
  CString m_regSection;
  bool m_popupOpen = false;
  bool m_trackSelection = false;
  bool m_mouseOver = false;
  int m_look = 0;
  bool m_alwaysRgb = false;
  bool m_flatMenus = false;
  // By handle: the popup deletes itself, and a handle of a gone window
  // finds nothing.
  HWND m_popupWnd = nullptr;
  ThemeWrapper* m_themes[3];
};

// Data exchange of a picker: GetColor when saving, SetColor otherwise.
void DDX_ColourPicker(CDataExchange* dx, int id, COLORREF& colour);
