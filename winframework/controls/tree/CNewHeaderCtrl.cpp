/*
 * Paints a column header entirely by itself. OnPaint builds the picture in a memory bitmap and
 * copies it to the window in one step; PaintInto fills that bitmap by calling DrawItem for each
 * item and then lays border and dividers on top, so this order matters. SetSortImage only stores
 * the sort state and asks for a repaint, and the mark shows once m_sortable is set as well.
 */
#include "winframework/controls/tree/CNewHeaderCtrl.h"

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

BEGIN_MESSAGE_MAP(CNewHeaderCtrl, CHeaderCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewHeaderCtrl::CNewHeaderCtrl() = default;

void CNewHeaderCtrl::SetSortImage(int column, bool ascending) {
  m_sortColumn = column;
  m_ascending = ascending;
  // Before the window exists the values are just kept for the first paint.
  if (m_hWnd) Invalidate();
}

void CNewHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  const CRect item(dis->rcItem);
  const int saved = dc->SaveDC();
  dc->FillSolidRect(&item, GetSysColor(COLOR_BTNFACE));
  dc->SetBkMode(TRANSPARENT);
  dc->IntersectClipRect(&item);
  char text[256] = {};
  HDITEM hd{};
  hd.mask = HDI_TEXT | HDI_FORMAT;
  hd.pszText = text;
  // One less than the buffer, so the zeroed last byte still ends the text.
  hd.cchTextMax = 255;
  GetItem(static_cast<int>(dis->itemID), &hd);
  UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
  if (hd.fmt & HDF_CENTER) format |= DT_CENTER;
  else if (hd.fmt & HDF_RIGHT) format |= DT_RIGHT;
  CRect r = item;
  const bool sortColumn = m_sortable && static_cast<int>(dis->itemID) == m_sortColumn;
  if (m_sortable && dis->itemState == ODS_SELECTED) {
    r.left += 1;
    r.top += 2;
    r.right += 1;
  }
  // Leaves room for the mark: in an unpressed sort column from 0 to 100 with margin 6 the text
  // runs from 6 to 76, and the ascending triangle takes 84 to 91.
  if (sortColumn) r.right -= 3 * m_margin;
  r.left += m_margin;
  r.right -= m_margin;
  if (r.left < r.right) {
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(CString(text), &r, format);
  }
  if (sortColumn) {
    const int R = item.right, B = item.bottom, m = m_margin;
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&light);
    // Ascending has the triangle's tip at the bottom, descending at the top.
    if (m_ascending) {
      dc->MoveTo(R - 3 * m / 2, m - 1);
      dc->LineTo(R - 2 * m - 1, B - m + 1);
      dc->MoveTo(R - 2 * m - 1, B - m);
      dc->SelectObject(&shadow);
      dc->LineTo(R - 5 * m / 2 - 1, m - 1);
      dc->LineTo(R - 3 * m / 2, m - 1);
    } else {
      dc->MoveTo(R - 2 * m, m - 1);
      dc->LineTo(R - 3 * m / 2, B - m);
      dc->LineTo(R - 5 * m / 2 - 2, B - m);
      dc->MoveTo(R - 5 * m / 2 - 1, B - m - 1);
      dc->SelectObject(&shadow);
      dc->LineTo(R - 2 * m, m - 2);
    }
    // The pens are locals, so the old one goes back before they are destroyed.
    dc->SelectObject(old);
  }
  dc->RestoreDC(saved);
}

void CNewHeaderCtrl::PaintInto(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  dc.FillSolidRect(&client, face);
  if (CFont* font = GetFont()) dc.SelectObject(font);
  for (int i = 0; i < GetItemCount(); ++i) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = 0;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(i);
    // The item the mouse holds down is drawn pressed.
    dis.itemState = i == GetPressedItem() ? ODS_SELECTED : 0;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    CRect r;
    GetItemRect(i, &r);
    dis.rcItem = r;
    DrawItem(&dis);
  }
  // Border: highlight top and left, shadow bottom and right.
  dc.FillSolidRect(client.left, client.top, client.Width(), 1, light);
  dc.FillSolidRect(client.left, client.top, 1, client.Height(), light);
  dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, shadow);
  dc.FillSolidRect(client.right - 1, client.top, 1, client.Height(), shadow);
  // Dividers after each column, in display order.
  int x = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    HDITEM hd{};
    hd.mask = HDI_WIDTH;
    GetItem(i, &hd);
    x += hd.cxy;
    const int top = 2, height = client.Height() - 4;
    if (height <= 0) continue;
    // x is the column's right edge. Two face-coloured pixels clear what lies before it, then
    // shadow and light side by side look like a groove.
    dc.FillSolidRect(x - 2, top, 2, height, face);
    dc.FillSolidRect(x, top, 1, height, shadow);
    dc.FillSolidRect(x + 1, top, 1, height, light);
  }
}

// OnPaint covers the whole client area, so erasing first would only flicker.
BOOL CNewHeaderCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewHeaderCtrl::OnPaint() {
  // Made before the size check, because it is what validates the window; without it an empty
  // header could keep getting WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
  CBitmap* old = memory.SelectObject(&bitmap);
  PaintInto(memory);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is destroyed before memory is, so it must not be selected any more by then.
  memory.SelectObject(old);
}
