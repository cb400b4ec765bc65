/*
 * Paints a header window through an off-screen picture and keeps it as wide as its parent.
 * Messages arrive by two roads: the message map when the object has a window of its own, or
 * HookProc once AttachTo has put it in front of a list's header. Both lead to PaintInto and
 * ResizeWindow, which reach the window through Target(), so the same code serves either case.
 * SetSortImage makes a column's item owner-drawn, and the next paint draws its title and sort mark
 * in DrawItem.
 */
#include "winframework/controls/CFlatHeaderCtrl.h"

#include <map>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

namespace {

// The header item's bitmap and the header kind of owner drawing, as the
// platform numbers them.
constexpr UINT kHdiBitmap = 0x0010;
constexpr UINT kOdtHeader = 100;

// Attached flat headers by the handle of the header window they paint.
std::map<HWND, CFlatHeaderCtrl*>& Attached() {
  // HookProc is static and receives just a window handle, so this map is its way back to the
  // object.
  static std::map<HWND, CFlatHeaderCtrl*> map;
  return map;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFlatHeaderCtrl, CHeaderCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CFlatHeaderCtrl::CFlatHeaderCtrl() = default;

CFlatHeaderCtrl::~CFlatHeaderCtrl() {
  if (m_target != nullptr) {
    for (auto it = Attached().begin(); it != Attached().end();)
      it = it->second == this ? Attached().erase(it) : std::next(it);
    // Without this the window would go on calling HookProc, which finds no entry and drops every
    // message. After WM_NCDESTROY m_target is null and the whole block is skipped.
    if (m_target->GetSafeHwnd() != nullptr && m_oldProc != nullptr)
      SetWindowLongPtr(m_target->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
  }
}

bool CFlatHeaderCtrl::AttachTo(CHeaderCtrl* header) {
  if (header == nullptr || header->GetSafeHwnd() == nullptr) return false;
  // A second hook on the same window would store HookProc itself in m_oldProc, and forwarding a
  // message would then recurse without end.
  if (m_target == header) return true;
  m_target = header;
  // Entered before the procedure is exchanged, because HookProc answers 0 for a window it cannot
  // find.
  Attached()[header->GetSafeHwnd()] = this;
  m_oldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(header->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CFlatHeaderCtrl::HookProc)));
  m_parent = header->GetParent();
  ResizeWindow();
  return true;
}

LRESULT CFlatHeaderCtrl::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Attached().find(window);
  if (it == Attached().end()) return 0;
  CFlatHeaderCtrl* self = it->second;
  switch (message) {
    case WM_PAINT:
      // The CDC to draw into travels in lParam; DefaultPaint hands its memory CDC on in the same
      // way.
      if (lParam != 0) self->PaintInto(*reinterpret_cast<CDC*>(lParam));
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SIZE: {
      // The header takes in its new size first. The SetWindowPos in ResizeWindow can send another
      // WM_SIZE through here, which m_resizing stops.
      const LRESULT result = CallWindowProc(self->m_oldProc, window, message, wParam, lParam);
      self->ResizeWindow();
      return result;
    }
    case WM_NCDESTROY: {
      // Last message of the window: the old procedure is copied out and the entry erased before
      // the call, and the null m_target keeps the destructor from touching a dead window.
      const WNDPROC old = self->m_oldProc;
      Attached().erase(it);
      self->m_target = nullptr;
      return CallWindowProc(old, window, message, wParam, lParam);
    }
    default: return CallWindowProc(self->m_oldProc, window, message, wParam, lParam);
  }
}

void CFlatHeaderCtrl::PreSubclassWindow() {
  CHeaderCtrl::PreSubclassWindow();
  m_parent = GetParent();
  ResizeWindow();
}

void CFlatHeaderCtrl::InitializeHeader(bool bold) {
  m_font.DeleteObject();
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  if (bold) metrics.lfMessageFont.lfWeight = 700;
  m_font.CreateFontIndirect(&metrics.lfMessageFont);
  // The window holds just the font's handle, so the font lives in m_font as long as the header
  // uses it.
  if (Target().GetSafeHwnd()) Target().SetFont(&m_font, TRUE);
  m_bold = bold;
}

int CFlatHeaderCtrl::SetSortImage(int column, int ascending) {
  const int previous = m_sortColumn;
  m_sortColumn = column;
  m_sortAscending = ascending;
  HDITEM item{};
  item.mask = HDI_FORMAT | kHdiBitmap;
  // The item's format is read first, so that adding the owner-draw flag keeps its alignment. The
  // mask is then cut down to the format, and SetItem leaves the bitmap field alone.
  if (Target().GetItem(column, &item) && item.hbm == nullptr) {
    item.mask = HDI_FORMAT;
    item.fmt |= HDF_OWNERDRAW;
    Target().SetItem(column, &item);
    Target().Invalidate();
  }
  return previous;
}

void CFlatHeaderCtrl::ResizeWindow() {
  CHeaderCtrl& header = Target();
  CWnd* parent = m_parent != nullptr ? m_parent : header.GetParent();
  if (m_resizing || parent == nullptr || header.GetSafeHwnd() == nullptr) return;
  m_resizing = true;
  CRect client, own;
  parent->GetClientRect(&client);
  header.GetClientRect(&own);
  // SWP_NOMOVE makes the two zeros for the position meaningless: the width comes from the parent,
  // the height stays as it is.
  header.SetWindowPos(nullptr, 0, 0, client.Width(), own.Height(), SWP_NOMOVE | SWP_NOZORDER);
  header.Invalidate();
  m_resizing = false;
}

void CFlatHeaderCtrl::OnPaint() {
  if (CDC* dc = GetPaintTarget()) PaintInto(*dc);
}

// TRUE reports the background as done. PaintInto fills the whole client area itself, and a
// separate erase would flicker.
BOOL CFlatHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CFlatHeaderCtrl::OnSize(UINT, int, int) {
  Default();
  ResizeWindow();
}

// Calls the earlier procedure directly; sending WM_PAINT to the window would come back through
// HookProc into PaintInto.
LRESULT CFlatHeaderCtrl::DefaultPaint(CDC& dc) {
  if (m_target != nullptr)
    return CallWindowProc(m_oldProc, m_target->GetSafeHwnd(), WM_PAINT, 0, reinterpret_cast<LPARAM>(&dc));
  return DefWindowProc(WM_PAINT, 0, reinterpret_cast<LPARAM>(&dc));
}

void CFlatHeaderCtrl::PaintInto(CDC& dc) {
  CHeaderCtrl& header = Target();
  CRect client;
  header.GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // Through a memory picture, so the screen never shows a half-drawn strip.
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = memory.SelectObject(&picture);
  memory.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  DefaultPaint(memory);
  // Owner-drawn items: the platform header leaves them to their owner.
  for (int i = 0; i < header.GetItemCount(); ++i) {
    HDITEM item{};
    item.mask = HDI_FORMAT;
    if (!header.GetItem(i, &item) || (item.fmt & HDF_OWNERDRAW) == 0) continue;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = kOdtHeader;
    dis.itemID = static_cast<UINT>(i);
    dis.hwndItem = header.GetSafeHwnd();
    // DrawItem draws into the memory picture too. itemState stays 0 here, so the shift for a
    // pressed item applies just to callers that set ODS_SELECTED.
    dis.hDC = memory.GetSafeHdc();
    header.GetItemRect(i, &dis.rcItem);
    DrawItem(&dis);
  }
  DrawFlatBorder(&memory);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while a DC holds it, so the old one goes back before picture is
  // destroyed.
  memory.SelectObject(old);
}

void CFlatHeaderCtrl::DrawFlatBorder(CDC* dc) {
  CHeaderCtrl& header = Target();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  CRect rect;
  header.GetClientRect(&rect);
  // Two rings in the face colour wipe what the platform header drew at its edge, before the raised
  // outer edge is drawn over them.
  dc->Draw3dRect(&rect, face, face);
  CRect inner(rect);
  inner.DeflateRect(1, 1);
  dc->Draw3dRect(&inner, face, face);
  dc->Draw3dRect(&rect, light, shadow);
  // Dividers in display order (the header keeps its items in that order).
  int x = 0;
  for (int i = 0; i < header.GetItemCount(); ++i) {
    HDITEM item{};
    item.mask = HDI_WIDTH;
    header.GetItem(i, &item);
    x += item.cxy;
    // Widths 80 and 60 put dividers at x = 80 and 140. For the first, columns 78 and 79 are
    // cleared to the face colour, 80 is shadow and 81 light, which looks engraved.
    dc->FillSolidRect(x, 2, 1, rect.bottom - 4, shadow);
    dc->FillSolidRect(x + 1, 2, 1, rect.bottom - 4, light);
    dc->FillSolidRect(x - 1, 2, 1, rect.bottom - 4, face);
    dc->FillSolidRect(x - 2, 2, 1, rect.bottom - 4, face);
  }
}

void CFlatHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  CHeaderCtrl& header = Target();
  const int saved = dc->SaveDC();
  CRect rect(dis->rcItem);
  dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  dc->SetBkMode(TRANSPARENT);
  dc->IntersectClipRect(&rect);
  char text[256] = {};
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = 255;
  header.GetItem(static_cast<int>(dis->itemID), &item);
  UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
  if (item.fmt & HDF_CENTER) format |= DT_CENTER;
  else if (item.fmt & HDF_RIGHT) format |= DT_RIGHT;
  CRect textRect(rect);
  if (dis->itemState & ODS_SELECTED) {
    textRect.left += 1;
    textRect.right += 1;
    textRect.top += 2;
  }
  const bool sorted = static_cast<int>(dis->itemID) == m_sortColumn;
  // Room for the mark. With a spacing of 6, an item from 0 to 100 has its text from 6 to 94, or
  // from 6 to 76 when sorted. A sorted item 30 wide or less shows no title.
  if (sorted) textRect.right -= 3 * m_spacing;
  textRect.left += m_spacing;
  textRect.right -= m_spacing;
  if (textRect.left < textRect.right) {
    CFont* old = nullptr;
    if (m_bold && header.GetFont() != nullptr) old = dc->SelectObject(header.GetFont());
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(CString(text), &textRect, format);
    if (old != nullptr) dc->SelectObject(old);
  }
  if (sorted) {
    const int s = m_spacing, r = rect.right, b = rect.bottom;
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&highlight);
    // The mark lies inside the reserved strip. With s = 6, r = 100 and b = 20 the ascending one
    // has its tip at (88, 5) and its base at y = 14 from 91 to 83; the descending one has its base
    // at y = 5 and its tip near (87, 15).
    if (m_sortAscending) {
      dc->MoveTo(r - 2 * s, s - 1);
      dc->LineTo(r - 3 * s / 2, b - s);
      dc->LineTo(r - 5 * s / 2 - 2, b - s);
      dc->SelectObject(&shadow);
      dc->MoveTo(r - 5 * s / 2 - 1, b - s - 1);
      dc->LineTo(r - 2 * s, s - 2);
    } else {
      dc->MoveTo(r - 3 * s / 2, s - 1);
      dc->LineTo(r - 2 * s - 1, b - s + 1);
      dc->SelectObject(&shadow);
      dc->MoveTo(r - 2 * s - 1, b - s);
      dc->LineTo(r - 5 * s / 2 - 1, s - 1);
      dc->LineTo(r - 3 * s / 2, s - 1);
    }
    // The pens end with this block, before RestoreDC runs, so neither may still be selected.
    dc->SelectObject(old);
  }
  dc->RestoreDC(saved);
}
