/*
 * Implements the popup that offers the table's colours as a grid of boxes, with optional text
 * entries for the default colour above and a custom colour below. Create makes the window, lays it
 * out, marks the starting cell and captures the mouse. Mouse and keyboard both move the current
 * cell through ChangeSelection, which keeps the picker informed. Every way of finishing goes
 * through EndSelection, which reports the result and destroys the window, and the object with it.
 * The marked starting cell and the current cell are kept apart, because the first stays fixed
 * while the second moves.
 */
#include "guicomponents/ColourPopupXP.h"

#include <algorithm>
#include <cstdio>

#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/GuiWinDefs.h"
#include "platform/win/Registry.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

namespace {
constexpr UINT kWmActivateApp = 0x001C;
// The system's colour dialog reads and writes exactly 16 custom colours through the pointer it is
// given, so the array must not be smaller.
constexpr int kCustomColourCount = 16;

COLORREF MenuColour() { return GetSysColor(guiwin::kColorMenu); }
}  // namespace

BEGIN_MESSAGE_MAP(CColourPopupXP, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(kWmActivateApp, &CColourPopupXP::OnActivateApp)
  ON_MESSAGE(WM_CAPTURECHANGED, &CColourPopupXP::OnCaptureChanged)
END_MESSAGE_MAP()

CColourPopupXP::CColourPopupXP() { m_autoDelete = true; }

CColourPopupXP::~CColourPopupXP() { delete m_toolTip; }

// Tints the menu colour with a little of the highlight colour, about four parts to one. Menu 240
// and highlight 0 give (240 * 207 + 0) / 256 = 194.
COLORREF CColourPopupXP::ChosenFill() {
  const COLORREF menu = MenuColour();
  const COLORREF high = GetSysColor(COLOR_HIGHLIGHT);
  auto mix = [](unsigned a, unsigned b) { return (a * 207 + b * 48) / 256; };
  return RGB(mix(GetRValue(menu), GetRValue(high)), mix(GetGValue(menu), GetGValue(high)),
             mix(GetBValue(menu), GetBValue(high)));
}

// The object must come from new, since it deletes itself with its window. When this returns FALSE
// no window was made and the caller still owns the object.
BOOL CColourPopupXP::Create(CPoint screenPoint, const CRect& buttonRect, COLORREF colour, CColourPickerXP* picker,
                            const char* defaultText, const char* customText, const char* regSection) {
  m_picker = picker;
  // The handle is kept beside the pointer so that later code can find out whether the picker still
  // exists before calling it.
  m_pickerHandle = picker != nullptr ? picker->GetSafeHwnd() : nullptr;
  m_initialColour = m_currentColour = colour;
  m_defaultText = defaultText != nullptr ? defaultText : "";
  m_customText = customText != nullptr ? customText : "";
  m_regSection = regSection != nullptr ? regSection : "";
  m_margin = std::max(1, GetSystemMetrics(guiwin::kSmCxEdge));

  NONCLIENTMETRICS metrics{};
  // If the metrics cannot be read the font stays without a handle, and the text is measured and
  // drawn in the context's own font.
  metrics.cbSize = kNonClientMetricsSize;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
    m_font.CreateFontIndirect(&metrics.lfMessageFont);

  // The owner of the picker's window keeps its active look while the popup
  // is up, and is not redrawn half-way through.
  CWnd* owner = picker != nullptr && picker->GetParent() != nullptr ? picker->GetParent()->GetTopLevelParent()
                                                                      : nullptr;
  if (owner != nullptr) owner->SetRedraw(FALSE);
  // The size of 100 by 100 is provisional: Layout needs a window to measure the texts with and
  // then gives it the real size.
  const BOOL made = CreateEx(0, "ColourPopupXP", "", WS_POPUP | WS_VISIBLE,
                             CRect(screenPoint.x, screenPoint.y, screenPoint.x + 100, screenPoint.y + 100), nullptr, 0);
  // Done before the result is tested, so that the owner's redrawing is switched on again after a
  // failure too.
  if (owner != nullptr) {
    owner->SendMessage(guiwin::kWmNcActivate, TRUE, 0);
    owner->SetRedraw(TRUE);
  }
  if (!made) return FALSE;
  if (picker != nullptr) SetOwner(picker);

  Layout(screenPoint, buttonRect);

  // Must follow Layout, because the tools are registered with the cells' final rectangles. The ids
  // start at 1, one above the cell index.
  m_toolTip = new CToolTipCtrl;
  if (m_toolTip->Create(this)) {
    for (int i = 0; i < ColourTable::kCount; ++i) {
      const CRect cell = GetCellRect(i);
      m_toolTip->AddTool(this, ColourTable::Name(i), &cell, static_cast<UINT_PTR>(i + 1));
    }
  }

  // A colour outside the table, such as RGB(1, 2, 3), marks the custom entry, or nothing if there
  // is none. Automatic goes the same way when the popup has no default entry.
  if (m_initialColour == kColourAutomatic && !m_defaultText.IsEmpty()) {
    m_chosen = kDefaultCell;
  } else {
    const int index = ColourTable::Find(m_initialColour);
    if (index >= 0)
      m_chosen = index;
    else
      m_chosen = m_customText.IsEmpty() ? kNoCell : kCustomCell;
  }
  m_current = m_chosen;
  // With the capture, mouse events outside the window arrive here as well, which is how a click
  // elsewhere closes the popup.
  SetCapture();
  return TRUE;
}

// Rounds up, so that a last row that is only partly filled still gets its full height.
int CColourPopupXP::Rows() const { return (ColourTable::kCount + kColumns - 1) / kColumns; }

// Stacks the default entry, the boxes and the custom entry from top to bottom, adding to height on
// the way; the custom entry uses the height reached so far as its top. Each entry also reserves
// room for its separator line.
void CColourPopupXP::Layout(CPoint screenPoint, const CRect& buttonRect) {
  const int m = m_margin;
  CSize text(0, 0);
  if (!m_defaultText.IsEmpty() || !m_customText.IsEmpty()) {
    CClientDC dc(this);
    CFont* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
    const CSize a = dc.GetTextExtent(m_defaultText);
    const CSize b = dc.GetTextExtent(m_customText);
    if (old != nullptr) dc.SelectObject(old);
    // Both entries share one size, taken from the wider and the higher text. With margin 2 and a
    // text height of 13, cy is 13 + 8 + 2 = 23.
    text.cx = std::max(a.cx, b.cx) + 2 * m;
    text.cy = std::max(a.cy, b.cy) + 4 * m + 2;
  }
  int width = 2 * m + kColumns * kBoxSize;
  int height = 2 * m + Rows() * kBoxSize;
  m_defaultRect.SetRectEmpty();
  m_customRect.SetRectEmpty();
  if (!m_defaultText.IsEmpty()) {
    width = std::max(width, text.cx);
    // With margin 2 and cy 23 this is 2 to 27. The boxes then start at 2 + 25 + 4 = 31, and
    // DrawCell puts the separator in the gap, at 29 to 31.
    m_defaultRect.SetRect(m, m, width - m, text.cy + 2 * m);
    height += m_defaultRect.Height() + 2 * m;
  }
  if (!m_customText.IsEmpty()) {
    width = std::max(width, text.cx);
    m_customRect.SetRect(m, height, width - m, height + text.cy + m);
    height += m_customRect.Height() + m;
  }
  // Rectangles of the text entries follow the final width.
  if (!m_defaultRect.IsRectEmpty()) m_defaultRect.right = width - m;
  if (!m_customRect.IsRectEmpty()) m_customRect.right = width - m;
  // Centres the grid when a long text has made the popup wider than the boxes need.
  const int boxLeft = (width - kColumns * kBoxSize) / 2;
  const int boxTop = m + (m_defaultText.IsEmpty() ? 0 : m_defaultRect.Height() + 2 * m);
  m_boxesRect.SetRect(boxLeft, boxTop, boxLeft + kColumns * kBoxSize, boxTop + Rows() * kBoxSize);

  CRect window(screenPoint.x, screenPoint.y, screenPoint.x + width, screenPoint.y + height);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfo(MonitorFromPoint(screenPoint, MONITOR_DEFAULTTONEAREST), &info)) {
    const CRect work(info.rcWork);
    // The left edge is corrected after the right one, so a popup wider than the work area is
    // aligned to the left.
    if (window.right > work.right) window.OffsetRect(work.right - window.right, 0);
    if (window.left < work.left) window.OffsetRect(work.left - window.left, 0);
    // Too low on the screen, the popup moves above the button instead. With a button from 980 to
    // 1000, a height of 150 and a work area ending at 1040, it goes from 1000 to 1150 up to 830 to
    // 980.
    if (window.bottom > work.bottom) window.OffsetRect(0, buttonRect.top - height - window.top);
  }
  m_windowRect = window;
  MoveWindow(&window, TRUE);
}

CRect CColourPopupXP::GetCellRect(int cell) const {
  if (cell == kDefaultCell) return m_defaultRect;
  if (cell == kCustomCell) return m_customRect;
  // Other values, kNoCell among them, give an empty rectangle, which ChangeSelection and DrawCell
  // take as nothing to draw.
  if (cell < 0 || cell >= ColourTable::kCount) return CRect();
  const int left = m_boxesRect.left + (cell % kColumns) * kBoxSize;
  const int top = m_boxesRect.top + (cell / kColumns) * kBoxSize;
  return CRect(left, top, left + kBoxSize, top + kBoxSize);
}

// The reverse of GetCellRect, in client coordinates. The final test rejects the unused places
// after the last colour when the last row is not full.
int CColourPopupXP::HitTest(CPoint point) const {
  if (!m_customRect.IsRectEmpty() && m_customRect.PtInRect(point)) return kCustomCell;
  if (!m_defaultRect.IsRectEmpty() && m_defaultRect.PtInRect(point)) return kDefaultCell;
  if (!m_boxesRect.PtInRect(point)) return kNoCell;
  const int cell = ((point.y - m_boxesRect.top) / kBoxSize) * kColumns + (point.x - m_boxesRect.left) / kBoxSize;
  return cell < ColourTable::kCount ? cell : kNoCell;
}

void CColourPopupXP::OnMouseMove(UINT, CPoint point) {
  // The tooltip sees no mouse messages of its own, so each move is relayed to it in a message made
  // up for the purpose.
  if (m_toolTip != nullptr && m_toolTip->GetSafeHwnd() != nullptr) {
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(point.x, point.y);
    m_toolTip->RelayEvent(&msg);
  }
  const int cell = HitTest(point);
  // Moves within one cell are dropped, which spares the repainting and keeps the picker from being
  // sent the same colour over and over.
  if (cell != m_current) ChangeSelection(cell);
}

void CColourPopupXP::OnLButtonUp(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int cell = HitTest(point);
  if (cell != m_current) ChangeSelection(cell);
  // A release anywhere inside the window accepts, even between cells, where moving off the cells
  // has made the colour kColourNone. A release outside cancels.
  EndSelection(client.PtInRect(point) != FALSE);
}

// The arrows run through a ring: default entry, boxes, custom entry, and round again, leaving out
// entries without text. From box 0, Left goes to the default entry, else to the custom entry, else
// to the last box. When no cell is current, Left and Up enter the ring at its end, Right and Down
// at its start.
void CColourPopupXP::OnKeyDown(UINT key, UINT, UINT) {
  const bool hasDefault = !m_defaultText.IsEmpty();
  const bool hasCustom = !m_customText.IsEmpty();
  const int last = ColourTable::kCount - 1;
  const int cur = m_current;
  const bool box = cur >= 0;
  int next = cur;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE: EndSelection(true); return;
    case VK_ESCAPE:
      m_currentColour = m_initialColour;
      EndSelection(false);
      return;
    case VK_LEFT:
      if (box && cur > 0) next = cur - 1;
      else if (box) next = hasDefault ? kDefaultCell : (hasCustom ? kCustomCell : last);
      else if (cur == kCustomCell) next = last;
      else next = hasCustom ? kCustomCell : last;
      break;
    case VK_RIGHT:
      if (box && cur < last) next = cur + 1;
      else if (box) next = hasCustom ? kCustomCell : (hasDefault ? kDefaultCell : 0);
      else if (cur == kDefaultCell) next = 0;
      else next = hasDefault ? kDefaultCell : 0;
      break;
    case VK_UP:
      if (box && cur >= kColumns) next = cur - kColumns;
      else if (box) next = hasDefault ? kDefaultCell : (hasCustom ? kCustomCell : last);
      else if (cur == kCustomCell) next = last;
      else next = hasCustom ? kCustomCell : last;
      break;
    case VK_DOWN:
      if (box && cur + kColumns <= last) next = cur + kColumns;
      else if (box) next = hasCustom ? kCustomCell : (hasDefault ? kDefaultCell : 0);
      else if (cur == kDefaultCell) next = 0;
      else next = hasDefault ? kDefaultCell : 0;
      break;
    default: return;
  }
  if (next != cur) ChangeSelection(next);
}

// Keeps two colours apart: m_currentColour is what accepting would yield, sent is what the picker
// is shown for now. On the custom entry or between cells the picker is sent the starting colour,
// so one that tracks the selection falls back to it.
void CColourPopupXP::ChangeSelection(int cell) {
  const int old = m_current;
  m_current = cell;
  COLORREF sent = m_initialColour;
  if (cell >= 0) {
    m_currentColour = sent = ColourTable::Colour(cell);
  } else if (cell == kDefaultCell) {
    m_currentColour = sent = kColourAutomatic;
  } else if (cell == kNoCell) {
    m_currentColour = kColourNone;
  }
  // Just the cell left and the cell entered are repainted, without erasing, since DrawCell fills
  // its whole rectangle.
  CRect a = GetCellRect(old);
  CRect b = GetCellRect(cell);
  if (!a.IsRectEmpty()) InvalidateRect(&a, FALSE);
  if (!b.IsRectEmpty()) InvalidateRect(&b, FALSE);
  if (m_pickerHandle != nullptr && CWnd::FromHandle(m_pickerHandle) == m_picker)
    m_picker->SendMessage(CPN_SELCHANGE, static_cast<WPARAM>(sent), 0);
}

bool CColourPopupXP::ChooseCustomColour() {
  COLORREF custom[kCustomColourCount];
  // White stands for every custom colour that is not stored or cannot be read.
  std::fill(custom, custom + kCustomColourCount, RGB(255, 255, 255));
  HKEY key = nullptr;
  // Without a section the key stays null, and both the loading and the saving below are skipped.
  CWinApp* app = m_regSection.IsEmpty() ? nullptr : AfxGetApp();
  if (app != nullptr) key = app->GetSectionKey(m_regSection);
  char name[32];
  if (key != nullptr) {
    for (int i = 0; i < kCustomColourCount; ++i) {
      std::snprintf(name, sizeof name, "CUSTOM_COLOR_%d", i);
      DWORD value = 0, type = 0, size = sizeof value;
      // A value of another type or length is ignored and its place stays white.
      if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
          type == REG_DWORD && size == sizeof value)
        custom[i] = value;
    }
  }
  CColorDialog dialog(m_initialColour, CC_FULLOPEN | CC_ANYCOLOR, this);
  dialog.m_cc.lpCustColors = custom;
  // While the dialog runs, the popup loses focus and capture. The flag stops its handlers from
  // taking the mouse back or cancelling the selection meanwhile.
  m_dialogOpen = true;
  const bool ok = dialog.DoModal() == IDOK;
  m_dialogOpen = false;
  if (ok) m_currentColour = dialog.GetColor();
  // The custom colours are stored whether the dialog was accepted or cancelled; just the chosen
  // colour depends on the answer.
  if (key != nullptr) {
    for (int i = 0; i < kCustomColourCount; ++i) {
      std::snprintf(name, sizeof name, "CUSTOM_COLOR_%d", i);
      const DWORD value = custom[i];
      RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
  }
  return ok;
}

void CColourPopupXP::EndSelection(bool accepted) {
  if (m_ending) return;
  // Must be set before ReleaseCapture, which triggers WM_CAPTURECHANGED: OnCaptureChanged would
  // otherwise take the mouse straight back. It also stops a second ending while the dialog or the
  // picker's handler runs.
  m_ending = true;
  ReleaseCapture();
  if (!accepted) m_currentColour = m_initialColour;
  // The custom entry has no colour until the dialog supplies one, so the dialog runs here, after
  // the capture is released. Cancelling it cancels the whole selection.
  if (accepted && m_current == kCustomCell && !ChooseCustomColour()) {
    accepted = false;
    m_currentColour = m_initialColour;
  }
  if (m_pickerHandle != nullptr && CWnd::FromHandle(m_pickerHandle) == m_picker)
    m_picker->SendMessage(accepted ? CPN_SELENDOK : CPN_SELENDCANCEL, static_cast<WPARAM>(m_currentColour), 0);
  // The report goes out first, while the object still exists. No member may be used after this
  // call, nor by the callers after EndSelection returns.
  DestroyWindow();  // deletes this
}

void CColourPopupXP::OnKillFocus(CWnd*) {
  if (!m_dialogOpen) ReleaseCapture();
}

LRESULT CColourPopupXP::OnActivateApp(WPARAM active, LPARAM) {
  // Switching to another application counts as a cancel, so the picker gets its starting colour
  // back.
  if (active == 0 && !m_dialogOpen) EndSelection(false);
  return 0;
}

// Takes nothing back while the selection is ending or the dialog is up, and the test for the
// present owner avoids capturing again what the popup already holds.
LRESULT CColourPopupXP::OnCaptureChanged(WPARAM, LPARAM) {
  // The popup keeps the mouse until the selection ends.
  if (!m_ending && !m_dialogOpen && CWnd::GetCapture() != this) SetCapture();
  return 0;
}

void CColourPopupXP::DrawCell(CDC& dc, int cell) {
  const CRect rect = GetCellRect(cell);
  if (rect.IsRectEmpty()) return;
  const bool flat = false;  // the desktop has no flat-menu setting here
  dc.FillSolidRect(&rect, MenuColour());
  // The starting cell is tinted and sunken. The current cell's raised edge is drawn after it, so
  // both marks can show when they fall on the same cell.
  if (cell == m_chosen) {
    dc.FillSolidRect(&rect, ChosenFill());
    CRect r = rect;
    dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
  }
  if (cell == m_current) {
    CRect r = rect;
    if (flat) {
      dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
    } else {
      dc.DrawEdge(&r, BDR_RAISEDINNER, BF_RECT);
    }
  }
  if (cell < 0) {
    CFont* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(guiwin::kColorMenuText));
    CRect textRect = rect;
    dc.DrawText(cell == kDefaultCell ? m_defaultText : m_customText, &textRect,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old != nullptr) dc.SelectObject(old);
    // The separator below the default entry, above the custom entry.
    CRect line(rect.left, 0, rect.right, 0);
    // The line lies outside the entry's own rectangle, in the gap next to the boxes. With margin 2
    // an entry ending at 27 gets it at 29, and an entry starting at 200 gets it at 197.
    line.top = cell == kDefaultCell ? rect.bottom + m_margin : rect.top - m_margin - 1;
    line.bottom = line.top + 2;
    CRect edge = line;
    dc.DrawEdge(&edge, EDGE_ETCHED, BF_TOP);
    return;
  }
  // A colour box: a shadow frame filled with the colour, inset by a pixel.
  CRect box = rect;
  // Leaves a border around the box in which the marks of the starting and current cell remain
  // visible; with margin 2 it is 3 pixels on each side.
  box.DeflateRect(m_margin + 1, m_margin + 1);
  CBrush frame;
  frame.CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  dc.FillSolidRect(&box, ColourTable::Colour(cell));
  dc.FrameRect(&box, &frame);
}

void CColourPopupXP::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, MenuColour());
  for (int i = 0; i < ColourTable::kCount; ++i) DrawCell(dc, i);
  if (!m_defaultText.IsEmpty()) DrawCell(dc, kDefaultCell);
  if (!m_customText.IsEmpty()) DrawCell(dc, kCustomCell);
  // Drawn last, so that no cell's fill can cover the window's raised border.
  dc.DrawEdge(&client, EDGE_RAISED, BF_RECT);
}
