/*
 * Keeps the table of named colours and implements the button that shows one colour and lets the
 * user pick another from a popup. A click, Down or F4 ends in OpenPopup, which creates the popup
 * and records the colour it opened on. The popup then sends its selection messages to the picker;
 * their handlers update the colour and pass the message on to the parent. Painting starts in
 * DrawItem, which opens the themes on demand and hands over to one of two looks, both with a
 * classic fallback. Names and the shared registry section are process-wide, the rest belongs to
 * one picker.
 */
#include "guicomponents/ColourPickerXP.h"

#include <cstdio>
#include <string>

#include "guicomponents/ColourPopupXP.h"
#include "guicomponents/GuiWinDefs.h"
#include "guicomponents/MemDC.h"
#include "guicomponents/ThemeWrapper.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

namespace {

struct BuiltIn {
  const char* name;
  unsigned char r, g, b;
};

// The index ties everything together: the popup's cell number, the name slot and the offset of the
// string resource are all the position in this array. Moving an entry therefore moves its cell and
// changes which resource names it.
constexpr BuiltIn kBuiltIn[ColourTable::kCount] = {
    {"Black", 0, 0, 0},           {"Brown", 165, 42, 0},         {"Dark Olive Green", 0, 64, 64},
    {"Dark Green", 0, 85, 0},     {"Dark Teal", 0, 0, 94},       {"Dark blue", 0, 0, 139},
    {"Indigo", 75, 0, 130},       {"Dark grey", 40, 40, 40},     {"Dark red", 139, 0, 0},
    {"Orange", 255, 104, 32},     {"Dark yellow", 139, 139, 0},  {"Green", 0, 147, 0},
    {"Teal", 56, 142, 142},       {"Blue", 0, 0, 255},           {"Blue-grey", 123, 123, 192},
    {"Grey - 40", 102, 102, 102}, {"Red", 255, 0, 0},            {"Light orange", 255, 173, 91},
    {"Lime", 50, 205, 50},        {"Sea green", 60, 179, 113},   {"Aqua", 127, 255, 212},
    {"Light blue", 125, 158, 192}, {"Violet", 128, 0, 128},      {"Grey - 50", 128, 128, 128},
    {"Pink", 255, 192, 203},      {"Gold", 255, 215, 0},         {"Yellow", 255, 255, 0},
    {"Bright green", 0, 255, 0},  {"Turquoise", 64, 224, 208},   {"Skyblue", 192, 255, 255},
    {"Plum", 72, 0, 72},          {"Light grey", 192, 192, 192}, {"Rose", 255, 228, 225},
    {"Tan", 210, 180, 140},       {"Light yellow", 255, 255, 224}, {"Pale green ", 152, 251, 152},
    {"Pale turquoise", 175, 238, 238}, {"Pale blue", 104, 131, 139}, {"Lavender", 230, 230, 250},
    {"White", 255, 255, 255},
};

// Names may be replaced from string resources; they are kept to 255
// characters as the table's fixed fields were.
std::string& NameSlot(int index) {
  static std::string names[ColourTable::kCount];
  static bool filled = false;
  // Filled on first use, so that a name set later by SetColoursName is not overwritten. The index
  // is not checked here; callers must pass 0 to kCount - 1.
  if (!filled) {
    for (int i = 0; i < ColourTable::kCount; ++i) names[i] = kBuiltIn[i].name;
    filled = true;
  }
  return names[index];
}

// A function-local static is built on first use, so the section can be set before any picker
// exists, whatever the order of static initialisation.
CString& SharedSection() {
  static CString section;
  return section;
}

// Indices into m_themes; the values must match the array's three places.
enum ThemeSlot { kButtonTheme = 0, kEditTheme = 1, kComboTheme = 2 };
// Parts and states of the styles library's classes that the picker draws.
constexpr int kBpPushButton = 1, kPbsNormal = 1, kPbsHot = 2, kPbsPressed = 3, kPbsDisabled = 4, kPbsDefaulted = 5;
constexpr int kEpEditText = 1, kEtsNormal = 1, kEtsDisabled = 4;
constexpr int kCpDropDownButton = 1, kCbxsNormal = 1, kCbxsHot = 2, kCbxsPressed = 3, kCbxsDisabled = 4;
constexpr int kArrowWidth = 4;

}  // namespace

namespace ColourTable {
COLORREF Colour(int index) {
  // kColourNone has a non-zero top byte, which RGB never produces, so an index out of range cannot
  // be mistaken for a table colour.
  if (index < 0 || index >= kCount) return kColourNone;
  return RGB(kBuiltIn[index].r, kBuiltIn[index].g, kBuiltIn[index].b);
}
// The pointer leads into the name slot and stays good until SetColoursName next replaces that
// name; copy the text to keep it longer.
const char* Name(int index) { return index >= 0 && index < kCount ? NameSlot(index).c_str() : ""; }
int Find(COLORREF colour) {
  // Compares the full 32 bits. RGB(0, 0, 0) gives 0, while kColourAutomatic, equally black in its
  // lower three bytes, gives -1 because of its top byte.
  for (int i = 0; i < kCount; ++i)
    if (Colour(i) == colour) return i;
  return -1;
}
}  // namespace ColourTable

// The button class has no run-time class record of its own; the window's stands in.
IMPLEMENT_DYNCREATE(CColourPickerXP, CWnd)

BEGIN_MESSAGE_MAP(CColourPickerXP, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CColourPickerXP::OnClicked)
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MOUSELEAVE, &CColourPickerXP::OnMouseLeave)
  ON_MESSAGE(CPN_SELCHANGE, &CColourPickerXP::OnPopupSelChange)
  ON_MESSAGE(CPN_SELENDOK, &CColourPickerXP::OnPopupSelEndOK)
  ON_MESSAGE(CPN_SELENDCANCEL, &CColourPickerXP::OnPopupSelEndCancel)
END_MESSAGE_MAP()

CColourPickerXP::CColourPickerXP() : m_defaultColour(GetSysColor(COLOR_APPWORKSPACE)) {
  // The wrappers exist for the picker's whole life but start without a theme: DrawItem opens them,
  // OnDestroy closes them, the destructor frees them.
  for (auto& theme : m_themes) theme = new ThemeWrapper;
}

CColourPickerXP::~CColourPickerXP() {
  // A popup still open must not report to a picker that is gone.
  if (CColourPopupXP* popup = GetPopup()) popup->DestroyWindow();
  for (auto* theme : m_themes) delete theme;
}

void CColourPickerXP::PreSubclassWindow() {
  // The type bits are cleared before the owner-draw type is set, because button types are values
  // in a shared field and not independent flags. Without this type the system would not ask for
  // DrawItem.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

// Without resolve the caller may get kColourAutomatic, which is a marker and not a colour to paint
// with; the drawing code passes 1 for that reason.
COLORREF CColourPickerXP::GetColor(int resolve) {
  return resolve != 0 && m_colour == kColourAutomatic ? m_defaultColour : m_colour;
}

COLORREF CColourPickerXP::GetColor() { return m_colour; }

// Tells the parent nothing. The popup handlers send their notifications themselves, so a colour
// set by the program raises no CPN_ message.
void CColourPickerXP::SetColor(COLORREF colour) {
  m_colour = colour;
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CColourPickerXP::SetCustomText(const char* text) { m_customText = text != nullptr ? text : ""; }

void CColourPickerXP::SetDefaultText(const char* text) {
  m_defaultText = text != nullptr ? text : "";
  // The default text is visible just in the combo look while the colour is automatic; otherwise no
  // repaint is needed. The RGB setters below test for the opposite colour state.
  if (m_look != 0 && m_colour == kColourAutomatic && GetSafeHwnd() != nullptr) Invalidate();
}

void CColourPickerXP::SetRegSection(const char* section) { m_regSection = section != nullptr ? section : ""; }

void CColourPickerXP::SetRegSectionStatic(const char* section) {
  SharedSection() = section != nullptr ? section : "";
}

// When both sections are empty the result is empty too, and the popup then neither loads nor
// stores custom colours.
CString CColourPickerXP::GetEffectiveRegSection() const {
  return m_regSection.IsEmpty() ? SharedSection() : m_regSection;
}

void CColourPickerXP::SetColoursName(UINT firstStringId) {
  // Every slot is rewritten, starting from its built-in name, so nothing remains of an earlier
  // call. With firstStringId 500, index 16 (Red) takes its name from string 516, or stays "Red" if
  // that string cannot be loaded.
  for (int i = 0; i < ColourTable::kCount; ++i) {
    std::string name = kBuiltIn[i].name;
    CString loaded;
    if (firstStringId != 0 && loaded.LoadString(firstStringId + static_cast<UINT>(i))) name = loaded.GetString();
    if (name.size() > 255) name.resize(255);
    NameSlot(i) = name;
  }
}

void CColourPickerXP::SetStyle(int look) {
  m_look = look;
  // The combo look fixes its height to the font. With a text height of 13 the control is 21 high;
  // DrawComboLook takes 2 off each side for the border (17) and 2 more for the swatch, which ends
  // up 13 high, level with the text.
  if (look != 0 && GetSafeHwnd() != nullptr) {
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The control's font is only borrowed, so the old one goes back into the context before the
    // context is released.
    if (old != nullptr) dc.SelectObject(old);
    const CRect r = GetRectInParent();
    MoveWindow(r.left, r.top, r.Width(), tm.tmHeight + 8, TRUE);
  }
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CColourPickerXP::SetRGBText(const char* text) {
  // GetColourText reads the letters at positions 0 to 2, so a shorter text is padded with blanks.
  // Letters after the third are kept but not shown.
  m_rgbText = text != nullptr ? text : "";
  while (m_rgbText.GetLength() < 3) m_rgbText += " ";
  if (m_look != 0 && m_colour != kColourAutomatic && GetSafeHwnd() != nullptr) Invalidate();
}

void CColourPickerXP::SetAlwaysRGB(int always) {
  m_alwaysRgb = always != 0;
  if (m_look != 0 && m_colour != kColourAutomatic && GetSafeHwnd() != nullptr) Invalidate();
}

// Pure blue gives "Blue", or "Blue (R:0 G:0 B:255)" with always-RGB set. A colour outside the
// table, such as RGB(1, 2, 3), gives "R:1 G:2 B:3" in either mode.
CString CColourPickerXP::GetColourText() const {
  if (m_colour == kColourAutomatic) return m_defaultText;
  CString letters = m_rgbText;
  while (letters.GetLength() < 3) letters += " ";
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%c:%d %c:%d %c:%d", letters[0], GetRValue(m_colour), letters[1],
                GetGValue(m_colour), letters[2], GetBValue(m_colour));
  const int index = ColourTable::Find(m_colour);
  if (index < 0) return buffer;
  if (!m_alwaysRgb) return ColourTable::Name(index);
  CString text;
  text.Format("%s (%s)", ColourTable::Name(index), buffer);
  return text;
}

// SendMessage returns after the parent has handled the message, so the parent's code runs in the
// middle of the calling handler and sees the picker's state as it is then.
void CColourPickerXP::NotifyParent(UINT message, COLORREF colour) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(message, static_cast<WPARAM>(colour), static_cast<LPARAM>(GetDlgCtrlID()));
}

bool CColourPickerXP::OpenPopup() {
  if (m_popupOpen) return false;
  // Set before Create, which sends messages to other windows: a second request arriving meanwhile
  // is turned away by the test above.
  m_popupOpen = true;
  CRect r;
  GetWindowRect(&r);
  auto* popup = new CColourPopupXP;
  // Kept in a local because the picker itself may be destroyed by what happens during Create;
  // afterwards the handle shows whether this object can still be used.
  const HWND self = m_hWnd;
  if (!popup->Create(CPoint(r.left, r.bottom), r, m_colour, this, m_defaultText, m_customText,
                     GetEffectiveRegSection())) {
    // A popup that got a window deletes itself along with it, so it is freed here just when no
    // window was ever made.
    if (popup->GetSafeHwnd() == nullptr) delete popup;
    m_popupOpen = false;
    return false;
  }
  // The picker is gone or its handle belongs to another object, so no member may be touched from
  // here on. The popup was made, hence true.
  if (CWnd::FromHandle(self) != this) return true;
  m_popupWnd = popup->GetSafeHwnd();
  m_colourAtOpen = m_colour;
  // The push button look stays pressed while the popup is open, which needs a repaint; the combo
  // look does not show this state.
  if (m_look == 0) Invalidate();
  NotifyParent(CPN_DROPDOWN, m_colour);
  return true;
}

CColourPopupXP* CColourPickerXP::GetPopup() const {
  // The cast gives null when the handle now belongs to some other kind of window object.
  return m_popupWnd != nullptr ? dynamic_cast<CColourPopupXP*>(CWnd::FromHandle(m_popupWnd)) : nullptr;
}

void CColourPickerXP::OnClicked() { OpenPopup(); }

// Up opens nothing but counts as used, which keeps a dialog from taking it as a move to the
// previous control.
bool CColourPickerXP::HandleKey(UINT key) {
  if (key == VK_DOWN || key == guiwin::kVkF4) {
    OpenPopup();
    return true;
  }
  return key == VK_UP;
}

// Catches the keys ahead of the dialog's own keyboard navigation, which would otherwise consume
// the arrows. Messages for other windows are passed on untouched.
BOOL CColourPickerXP::PreTranslateMessage(void* msg) {
  const MSG* m = static_cast<const MSG*>(msg);
  if (m != nullptr && m->message == WM_KEYDOWN && m->hwnd == m_hWnd && HandleKey(static_cast<UINT>(m->wParam)))
    return TRUE;
  return CButton::PreTranslateMessage(msg);
}

// Serves key messages that reach the window without PreTranslateMessage. Unused keys go to the
// default handling, so that Space still presses the button.
void CColourPickerXP::OnKeyDown(UINT key, UINT, UINT) {
  if (!HandleKey(key)) Default();
}

void CColourPickerXP::OnMouseMove(UINT, CPoint) {
  // Leave tracking lasts for one WM_MOUSELEAVE, so it is requested on the first move after
  // entering and not again until OnMouseLeave clears the flag.
  if (m_mouseOver) return;
  m_mouseOver = true;
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&track);
  if (m_look != 0)
    DrawHotArrow(true);
  else
    Invalidate();
}

LRESULT CColourPickerXP::OnMouseLeave(WPARAM, LPARAM) {
  m_mouseOver = false;
  if (m_look != 0)
    DrawHotArrow(false);
  else
    Invalidate();
  return 0;
}

LRESULT CColourPickerXP::OnPopupSelChange(WPARAM colour, LPARAM) {
  // With tracking on the picker's own colour follows the mouse; without it just the parent hears
  // of the cell under the pointer.
  if (m_trackSelection) SetColor(static_cast<COLORREF>(colour));
  NotifyParent(CPN_SELCHANGE, static_cast<COLORREF>(colour));
  return 0;
}

LRESULT CColourPickerXP::OnPopupSelEndOK(WPARAM colour, LPARAM) {
  const COLORREF chosen = static_cast<COLORREF>(colour);
  // The open state is cleared before any message goes out, so the repaint shows a released button
  // and a parent that reacts to CPN_CLOSEUP finds the picker closed. Opened on red and ended on
  // blue, the parent gets CPN_CLOSEUP, CPN_SELENDOK and CPN_SELCHANGE; ended on red again, just
  // the first two.
  m_popupOpen = false;
  m_popupWnd = nullptr;
  SetColor(chosen);
  NotifyParent(CPN_CLOSEUP, chosen);
  NotifyParent(CPN_SELENDOK, chosen);
  // Compared with the colour the popup opened on, so that a picker that
  // followed the mouse still reports the change.
  if (chosen != m_colourAtOpen) NotifyParent(CPN_SELCHANGE, chosen);
  return 0;
}

LRESULT CColourPickerXP::OnPopupSelEndCancel(WPARAM colour, LPARAM) {
  const COLORREF restored = static_cast<COLORREF>(colour);
  m_popupOpen = false;
  m_popupWnd = nullptr;
  // The popup sends the colour it was opened with, so this undoes what tracking changed in the
  // meantime.
  SetColor(restored);
  NotifyParent(CPN_CLOSEUP, restored);
  NotifyParent(CPN_SELENDCANCEL, restored);
  return 0;
}

void CColourPickerXP::OnDestroy() {
  // The themes were opened for this window handle and must not outlive it. A closed wrapper is
  // opened again by DrawItem if the object gets a new window.
  for (auto* theme : m_themes) theme->Close();
  CButton::OnDestroy();
}

// Paints just the arrow straight onto the window, without waiting for a WM_PAINT. The button is a
// square at the right end: a client area of 120 by 21 puts it from 99 to 120.
void CColourPickerXP::DrawHotArrow(bool hot) {
  // Only the themed drop-down button has a hot look.
  if (!IsAppThemed() || m_themes[kComboTheme]->IsNull() || GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CRect r;
  GetClientRect(&r);
  CRect button(r.right - r.Height(), r.top, r.right, r.bottom);
  m_themes[kComboTheme]->DrawThemeBackground(dc.GetSafeHdc(), kCpDropDownButton, hot ? kCbxsHot : kCbxsNormal,
                                             &button, nullptr);
}

void CColourPickerXP::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* target = CDC::FromHandle(dis->hDC);
  if (target == nullptr) return;
  const CRect rect(dis->rcItem);
  if (m_themes[kButtonTheme]->IsNull()) m_themes[kButtonTheme]->Open(m_hWnd, L"BUTTON");
  if (m_themes[kEditTheme]->IsNull()) m_themes[kEditTheme]->Open(m_hWnd, L"EDIT");
  if (m_themes[kComboTheme]->IsNull()) m_themes[kComboTheme]->Open(m_hWnd, L"COMBOBOX");
  const bool themed = IsAppThemed() != FALSE;
  const bool enabled = (dis->itemState & ODS_DISABLED) == 0;
  const bool focused = (dis->itemState & ODS_FOCUS) != 0;
  // ODS_SELECTED holds while the mouse button is down; the second condition keeps the push button
  // look pressed for as long as the popup is up.
  const bool pushed = (dis->itemState & ODS_SELECTED) != 0 || (m_look == 0 && m_popupOpen);
  CMemDC dc(target, rect);
  // Both looks draw over this ground; a theme part need not cover its whole rectangle, and the
  // disabled classic combo look relies on the fill for its field.
  dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  if (m_look == 0)
    DrawButtonLook(dc, rect, pushed, focused, enabled, themed);
  else
    DrawComboLook(dc, rect, pushed, focused, enabled, themed);
}

void CColourPickerXP::DrawButtonLook(CDC& dc, CRect rect, bool pushed, bool focused, bool enabled, bool themed) {
  bool drawn = false;
  if (themed) {
    // The order decides between states that hold together: pressed wins over disabled, disabled
    // over hot, and hot over focused.
    const int state = pushed ? kPbsPressed
                      : !enabled ? kPbsDisabled
                      : m_mouseOver ? kPbsHot
                      : focused ? kPbsDefaulted
                                : kPbsNormal;
    drawn = m_themes[kButtonTheme]->DrawThemeBackground(dc.GetSafeHdc(), kBpPushButton, state, &rect, nullptr) >= 0;
  }
  if (!drawn) {
    CRect frame = rect;
    dc.DrawFrameControl(&frame, DFC_BUTTON,
                        DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    // Happens after the frame is drawn, so the frame stays put while the swatch, arrow and
    // separator move one pixel down and right.
    if (pushed) rect.OffsetRect(1, 1);
  }
  CRect inner = rect;
  inner.DeflateRect(4, 4);
  if (focused && !pushed) {
    CRect focus = rect;
    focus.DeflateRect(3, 3);
    dc.DrawFocusRect(&focus);
  }
  // The arrow: rows of 4 and 2 pixels, centred vertically.
  const COLORREF arrowColour = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
  // Laid out from the right. For a rectangle of 60 by 22 the inner area is 4,4 to 56,18: the
  // arrow's rows start at x 51 and 52, y 10 and 11, the separator is at 47 and the swatch runs
  // from 4 to 44.
  const int arrowLeft = inner.right - kArrowWidth - 1;
  const int arrowTop = (inner.top + inner.bottom) / 2 - 1;
  dc.FillSolidRect(arrowLeft, arrowTop, kArrowWidth, 1, arrowColour);
  dc.FillSolidRect(arrowLeft + 1, arrowTop + 1, kArrowWidth - 2, 1, arrowColour);
  const int separator = arrowLeft - 4;
  CRect line(separator, inner.top, separator + 2, inner.bottom);
  dc.DrawEdge(&line, m_flatMenus ? BDR_SUNKENOUTER : EDGE_ETCHED, BF_LEFT);
  // A disabled button shows no colour at all; its swatch area keeps the button's face.
  if (enabled) {
    CRect swatch(inner.left, inner.top, separator - 3, inner.bottom);
    dc.FillSolidRect(&swatch, GetColor(1));
    CBrush frame;
    frame.CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
    dc.FrameRect(&swatch, &frame);
  }
}

void CColourPickerXP::DrawComboLook(CDC& dc, CRect rect, bool pushed, bool focused, bool enabled, bool themed) {
  bool drawn = false;
  if (themed) {
    drawn = m_themes[kEditTheme]->DrawThemeBackground(dc.GetSafeHdc(), kEpEditText,
                                                      enabled ? kEtsNormal : kEtsDisabled, &rect, nullptr) >= 0;
    // Two one-pixel frames replace the border of the disabled theme part, the second just inside
    // the first.
    if (drawn && !enabled) {
      CBrush outer, innerBrush;
      outer.CreateSolidBrush(RGB(201, 199, 186));
      innerBrush.CreateSolidBrush(RGB(245, 244, 234));
      CRect r = rect;
      dc.FrameRect(&r, &outer);
      r.DeflateRect(1, 1);
      dc.FrameRect(&r, &innerBrush);
    }
  }
  if (!drawn) {
    if (enabled) dc.FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
    CRect edge = rect;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
  }
  CRect inner = rect;
  inner.DeflateRect(2, 2);
  // A square as high as the inner area. At 120 by 21 it spans 101 to 118, which leaves 2 to 101
  // for the field: swatch 4 to 17, label 21 to 99.
  CRect button(inner.right - inner.Height(), inner.top, inner.right, inner.bottom);
  bool buttonDrawn = false;
  if (themed) {
    const int state = !enabled ? kCbxsDisabled : pushed ? kCbxsPressed : m_mouseOver ? kCbxsHot : kCbxsNormal;
    buttonDrawn =
        m_themes[kComboTheme]->DrawThemeBackground(dc.GetSafeHdc(), kCpDropDownButton, state, &button, nullptr) >= 0;
  }
  if (!buttonDrawn) {
    CRect b = button;
    dc.DrawFrameControl(&b, DFC_SCROLL,
                        DFCS_SCROLLDOWN | (enabled ? 0u : DFCS_INACTIVE) | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0u));
  }
  CRect text(inner.left, inner.top, button.left, inner.bottom);
  const bool showFocus = focused && !pushed;
  if (showFocus) {
    CRect area = text;
    area.DeflateRect(1, 1);
    const COLORREF high = GetSysColor(COLOR_HIGHLIGHT);
    dc.FillSolidRect(&area, high);
    CBrush inverse;
    // Each component is taken from 255, so a highlight of (0, 120, 215) is framed in (255, 135,
    // 40).
    inverse.CreateSolidBrush(RGB(255 - GetRValue(high), 255 - GetGValue(high), 255 - GetBValue(high)));
    dc.FrameRect(&area, &inverse);
    dc.DrawFocusRect(&area);
  }
  CRect swatch(text.left + 2, text.top + 2, text.left + 2 + (text.Height() - 4), text.bottom - 2);
  if (enabled) {
    dc.FillSolidRect(&swatch, GetColor(1));
    CBrush frame;
    frame.CreateSolidBrush(GetSysColor(showFocus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.FrameRect(&swatch, &frame);
  }
  CRect label(swatch.right + 4, text.top, text.right - 2, text.bottom);
  CFont* font = GetFont();
  CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(!enabled ? GetSysColor(COLOR_GRAYTEXT)
                           : showFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
  // DT_NOPREFIX shows an ampersand in a name as it is, and a label too long for the field ends in
  // an ellipsis.
  dc.DrawText(GetColourText(), &label, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (old != nullptr) dc.SelectObject(old);
}

void DDX_ColourPicker(CDataExchange* dx, int id, COLORREF& colour) {
  auto* picker = dynamic_cast<CColourPickerXP*>(dx->PrepareCtrl(id));
  // A control of another class leaves colour unchanged. When saving, the unresolved colour is
  // taken, so the caller must be ready for kColourAutomatic.
  if (picker == nullptr) return;
  if (dx->m_bSaveAndValidate)
    colour = picker->GetColor();
  else
    picker->SetColor(colour);
}
