/*
 * Keeps the columns of a header control as a list of items and turns mouse input into width
 * changes and parent notifications. Positions are not stored: an item's place is the sum of the
 * widths before it, and both drawing and divider tests use GetItemRect. A button press starts
 * either a divider drag or an item press, remembered in m_tracking or m_pressed until EndMouse
 * clears both. A drag sets widths through SetItem, so the parent can refuse each step just as it
 * can a width set by code.
 */
#include "platform/window/CHeaderCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CDC.h"

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

// Moves the columns out of the placeholder, whose list must not be relied on afterwards. A
// placeholder of another kind is ignored.
void CHeaderCtrl::AdoptModel(CWnd& placeholder) {
  if (auto* other = dynamic_cast<CHeaderCtrl*>(&placeholder)) m_items = std::move(other->m_items);
}

int CHeaderCtrl::InsertItem(int index, HDITEM* item) {
  if (item == nullptr || index < 0) return -1;
  // An index past the end appends: 10 in a header of two items becomes 2, and that is what is
  // returned.
  index = std::min(index, GetItemCount());
  Item it;
  // Only fields named in the mask are read; the others keep the defaults of a new Item. A negative
  // width becomes 0.
  if (item->mask & HDI_TEXT) it.text = item->pszText ? item->pszText : "";
  if (item->mask & HDI_WIDTH) it.width = std::max(item->cxy, 0);
  if (item->mask & HDI_FORMAT) it.fmt = item->fmt;
  if (item->mask & HDI_LPARAM) it.lParam = item->lParam;
  m_items.insert(m_items.begin() + index, it);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return index;
}

BOOL CHeaderCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + index);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  const Item& it = m_items[static_cast<std::size_t>(index)];
  if (item->mask & HDI_WIDTH) item->cxy = it.width;
  if (item->mask & HDI_FORMAT) item->fmt = it.fmt;
  if (item->mask & HDI_LPARAM) item->lParam = it.lParam;
  // Items have no display order apart from their index.
  if (item->mask & HDI_ORDER) item->iOrder = index;
  if ((item->mask & HDI_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
    // Room is kept for the terminator: a buffer of 5 receives "File" from "Filename".
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(it.text.GetLength()),
                                                static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, it.text.GetString(), n);
    item->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) {
  if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  // The parent sees this copy through pitem and may alter it; the altered values are what gets
  // stored, and the caller's structure stays as it was.
  HDITEM wanted = *item;
  if (wanted.mask & HDI_WIDTH) {
    NMHEADER nm{};
    nm.iItem = index;
    nm.pitem = &wanted;
    // A refusal drops the whole call, including any text or format set along with the width.
    if (NotifyParent(nm.hdr, HDN_ITEMCHANGING) != 0) return FALSE;
    // The parent's handler may have destroyed the window or removed items, so the index is checked
    // again.
    if (m_hWnd == nullptr || index >= GetItemCount()) return FALSE;
  }
  Item& it = m_items[static_cast<std::size_t>(index)];
  if (wanted.mask & HDI_TEXT) it.text = wanted.pszText ? wanted.pszText : "";
  if (wanted.mask & HDI_WIDTH) it.width = std::max(wanted.cxy, 0);
  if (wanted.mask & HDI_FORMAT) it.fmt = wanted.fmt;
  if (wanted.mask & HDI_LPARAM) it.lParam = wanted.lParam;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  if (wanted.mask & HDI_WIDTH) {
    NMHEADER nm{};
    nm.iItem = index;
    nm.pitem = &wanted;
    NotifyParent(nm.hdr, HDN_ITEMCHANGED);
  }
  return TRUE;
}

BOOL CHeaderCtrl::GetItemRect(int index, LPRECT rect) const {
  if (rect == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  int x = 0;
  // With widths 100, 80 and 60, item 2 spans 180 to 240.
  for (int i = 0; i < index; ++i) x += m_items[static_cast<std::size_t>(i)].width;
  *rect = CRect(x, 0, x + m_items[static_cast<std::size_t>(index)].width, kHeight);
  return TRUE;
}

int CHeaderCtrl::HitTestX(int x) const {
  int left = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    const int w = m_items[static_cast<std::size_t>(i)].width;
    // The right edge belongs to the next item: with a first width of 100, x = 100 hits item 1. An
    // item of width 0 is never hit.
    if (x >= left && x < left + w) return i;
    left += w;
  }
  return -1;
}

void CHeaderCtrl::ClickItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  NMHEADER nm{};
  nm.iItem = index;
  nm.iButton = 0;
  NotifyParent(nm.hdr, HDN_ITEMCLICK);
}

int CHeaderCtrl::HitTestDivider(int x) const {
  constexpr int kReach = 3;
  // Searches from the right so that where edges coincide the later item wins; a column shrunk to
  // width 0 can thus be dragged open again.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    CRect r;
    GetItemRect(i, &r);
    if (x >= r.right - kReach && x <= r.right + kReach) return i;
  }
  return -1;
}

void CHeaderCtrl::EndMouse() {
  const bool wasPressed = m_pressed >= 0;
  // The state is cleared before the capture is released, because releasing it brings
  // WM_CAPTURECHANGED, whose handler would otherwise call this method again.
  m_pressed = -1;
  m_pressedInside = false;
  m_tracking = -1;
  if (GetCapture() == this) ReleaseCapture();
  if (wasPressed && m_hWnd) Invalidate();
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read as signed, since under capture the mouse may be left of the control, where x is negative.
  const int x = static_cast<short>(LOWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Tested before the items, because the grab zone of a divider lies over the items on both
      // sides.
      if (const int divider = HitTestDivider(x); divider >= 0) {
        if (message == WM_LBUTTONDBLCLK) {
          NMHEADER nm{};
          nm.iItem = divider;
          NotifyParent(nm.hdr, HDN_DIVIDERDBLCLICK);
          return 0;
        }
        // The parent may keep the width as it is.
        NMHEADER nm{};
        nm.iItem = divider;
        // Nonzero from the parent refuses the drag; the window may also have been destroyed in its
        // handler.
        if (NotifyParent(nm.hdr, HDN_BEGINTRACK) != 0 || m_hWnd == nullptr) return 0;
        m_tracking = divider;
        m_trackStartX = x;
        m_trackStartWidth = m_items[static_cast<std::size_t>(divider)].width;
        SetCapture();
        return 0;
      }
      const int item = HitTestX(x);
      if (item < 0) return 0;
      m_pressed = item;
      m_pressedInside = true;
      SetCapture();
      Invalidate();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_tracking >= 0 && m_tracking < GetItemCount()) {
        HDITEM hd{};
        hd.mask = HDI_WIDTH;
        // Measured from the start of the drag, so rounding or refused steps don't add up: from x =
        // 100 and width 80, x = 130 gives 110, and x = 0 gives -20, held at 0.
        hd.cxy = std::max(m_trackStartWidth + x - m_trackStartX, 0);
        // Moves that leave the width as it is cause no notification.
        if (hd.cxy != m_items[static_cast<std::size_t>(m_tracking)].width) SetItem(m_tracking, &hd);
      } else if (m_pressed >= 0) {
        // A press survives leaving the item and coming back; only the button's release decides.
        const bool inside = HitTestX(x) == m_pressed;
        if (inside != m_pressedInside) {
          m_pressedInside = inside;
          Invalidate();
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      // Both results are taken before EndMouse resets the fields. The parent is told afterwards,
      // when the capture is already free. A release away from the pressed item is no click.
      const int clicked = (m_pressed >= 0 && HitTestX(x) == m_pressed) ? m_pressed : -1;
      const int tracked = m_tracking;
      EndMouse();
      if (clicked >= 0) ClickItem(clicked);
      if (tracked >= 0) {
        NMHEADER nm{};
        nm.iItem = tracked;
        NotifyParent(nm.hdr, HDN_ENDTRACK);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press or the drag is over.
      if (m_pressed >= 0 || m_tracking >= 0) EndMouse();
      return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CHeaderCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    dc.FillSolidRect(r.right - 1, r.top + 3, 1, r.Height() - 6, RGB(160, 160, 160));
    const Item& it = m_items[static_cast<std::size_t>(i)];
    CRect t(r.left + 4, r.top, r.right - 6, r.bottom);
    // Centring wins if both alignment flags are set.
    const UINT align = (it.fmt & HDF_CENTER) ? DT_CENTER : (it.fmt & HDF_RIGHT) ? DT_RIGHT : DT_LEFT;
    // DT_NOPREFIX shows an ampersand in a title as it is, and DT_VCENTER works only together with
    // DT_SINGLELINE.
    dc.DrawText(it.text, &t, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
      // The sort mark sits at the top middle of the column, at x = 140 for one spanning 100 to
      // 180; up wins if both flags are set.
      const int cx = r.left + r.Width() / 2, y = r.top + 1;
      const POINT up[3] = {{cx - 3, y + 3}, {cx + 3, y + 3}, {cx, y}};
      const POINT down[3] = {{cx - 3, y}, {cx + 3, y}, {cx, y + 3}};
      dc.Polyline((it.fmt & HDF_SORTUP) ? up : down, 3);
    }
  }
  // Spans the whole client width, also past the last column.
  dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, RGB(160, 160, 160));
}
