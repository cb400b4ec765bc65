/*
 * Implements the status bar and the tab control, both of which keep their entries in a vector and
 * paint themselves from it. A change to the entries is stored first, then passed to the peer
 * through NotifyPeer and, in most cases, made visible with Invalidate. Tab clicks and arrow keys
 * meet in ClickTab, which asks the parent before it changes the selection, while SetCurSel changes
 * it without asking. Tab painting takes its rectangles from GetItemRect, so measuring and drawing
 * share one layout.
 */
#include "platform/window/BarControls.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/window/CDC.h"

// ---- CStatusBar ----

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  // Without a parent the bar is 22 high and has no width. In a parent whose client area is 400 by
  // 300 it becomes (0, 278, 400, 300).
  CRect r(0, 0, 0, 22);
  if (parent != nullptr) {
    CRect client;
    parent->GetClientRect(&client);
    r = CRect(0, client.bottom - 22, client.right, client.bottom);
  }
  if (!CreateModel(0, "", style, r, parent, id)) return FALSE;
  SetAnchor(ui::AnchorLeft | ui::AnchorRight | ui::AnchorBottom);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (count < 0 || (count > 0 && ids == nullptr)) return FALSE;
  // The old panes go with their texts, so whatever SetPaneText or SetPaneInfo stored before is
  // lost.
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids[i];
    // A separator, or an id without a string resource, starts with an empty text.
    if (pane.id != ID_SEPARATOR)
      if (const char* text = OvFindStringResource(pane.id)) pane.text = text;
    // The first pane stretches, and its width of 0 is not used: DrawDefault gives it the room the
    // others leave. The others are 80 wide until SetPaneInfo changes them.
    pane.style = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
    pane.width = i == 0 ? 0 : 80;
    m_panes.push_back(pane);
  }
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  // When several panes share an id, the leftmost one is found.
  for (int i = 0; i < GetCount(); ++i)
    if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_panes[static_cast<std::size_t>(index)].text = text ? text : "";
  // The peer hears of the new text even when update is FALSE; only the repaint is left out.
  NotifyPeer(ui::Change::Text);
  if (update) Invalidate();
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = std::max(width, 0);
  Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  // The three outputs are written for a bad index too, as zeros, so a caller does not read
  // uninitialised values.
  id = GetItemID(index);
  style = index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].style : 0;
  width = index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].width : 0;
}

void CStatusBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  // Fixed panes from the right; the stretching pane takes what is left.
  int right = client.right;
  std::vector<CRect> boxes(m_panes.size());
  // With a client width of 400 and panes of stretch, 80 and 80, the last takes 320 to 400 and the
  // middle one 240 to 320. That leaves right at 240, and the pass below gives the stretching pane
  // 0 to 240.
  for (std::size_t i = m_panes.size(); i-- > 0;) {
    if (m_panes[i].style & SBPS_STRETCH) continue;
    boxes[i] = CRect(right - m_panes[i].width, client.top, right, client.bottom);
    right -= m_panes[i].width;
  }
  int left = 0;
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].style & SBPS_STRETCH) boxes[i] = CRect(left, client.top, right, client.bottom);
    left = boxes[i].right;
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    CRect t(boxes[i]);
    t.DeflateRect(3, 0);
    dc.DrawText(m_panes[i].text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

// ---- CTabCtrl ----

namespace {
// The tab row's layout: the tabs' band and the room round each caption.
constexpr int kTabRowLeft = 2, kTabTop = 2, kTabBottom = 22, kStripTabPadding = 16;

}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  // The other overload only copies from this pointer, so the cast does not let the caller's text
  // be changed. A null text gives an empty caption.
  item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(index, &item);
}

int CTabCtrl::InsertItem(int index, TCITEM* item) {
  if (item == nullptr || index < 0) return -1;
  // An index past the end appends: 10 in a row of 3 tabs becomes 3.
  index = std::min(index, GetItemCount());
  Tab tab;
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
  if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
  if (item->mask & TCIF_PARAM) tab.data = item->lParam;
  m_items.insert(m_items.begin() + index, tab);
  // The first tab put into an empty row becomes the selected one. Later, a tab inserted at or
  // before the selected one moves m_cur along with its tab: with 2 selected, an insert at 1 makes
  // it 3.
  if (m_cur < 0) m_cur = 0;
  else if (m_cur >= index && GetItemCount() > 1) ++m_cur;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return index;
}

BOOL CTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + index);
  // Deleting the selected tab leaves none selected, and no neighbour takes its place. Deleting an
  // earlier one lowers m_cur so that the same tab stays selected.
  if (m_cur == index) m_cur = -1;
  else if (m_cur > index) --m_cur;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  m_items.clear();
  m_cur = -1;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  const Tab& tab = m_items[static_cast<std::size_t>(index)];
  // The mask chooses which fields are filled in; the others keep what the caller had there.
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_PARAM) item->lParam = tab.data;
  if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
    // One place is kept for the terminator: a buffer of 4 takes "Gen" from "General".
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(tab.text.GetLength()),
                                                static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, tab.text.GetString(), n);
    item->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CTabCtrl::SetItem(int index, TCITEM* item) {
  if (item == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  Tab& tab = m_items[static_cast<std::size_t>(index)];
  // A text bit with a null pointer leaves the caption as it was.
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
  if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
  if (item->mask & TCIF_PARAM) tab.data = item->lParam;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

CString CTabCtrl::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)].text : CString();
}

int CTabCtrl::SetCurSel(int index) {
  if (index < 0 || index >= GetItemCount()) return -1;
  // The former index is the return value, so -1 means either that the index was refused or that
  // nothing was selected before.
  const int old = m_cur;
  m_cur = index;
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  return old;
}

void CTabCtrl::ClickTab(int index) {
  // A click on the tab already shown sends no notification at all.
  if (index < 0 || index >= GetItemCount() || index == m_cur || !IsWindowEnabled()) return;
  const HWND self = m_hWnd;
  NMHDR changing{};
  // A non-zero answer refuses the change. The parent may also have destroyed the control in its
  // handler, so the handle must still lead to this object before a member is touched.
  if (NotifyParent(changing, TCN_SELCHANGING) != 0 || FromHandle(self) != this) return;
  SetCurSel(index);
  NMHDR changed{};
  NotifyParent(changed, TCN_SELCHANGE);
}

CTabCtrl::RowSide CTabCtrl::SideOf(DWORD style) {
  // TCS_RIGHT and TCS_BOTTOM are the same bit, so TCS_VERTICAL has to be tested first to tell
  // which of them is meant.
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? RowSide::Right : RowSide::Left;
  return (style & TCS_BOTTOM) ? RowSide::Bottom : RowSide::Top;
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  if (rect == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  // Measured as the row is drawn: each tab as long as its text and a
  // margin, one after the other from the row's start: across a row at the
  // top or bottom, down a row at a side (whose captions stand one letter
  // under the other).
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  const RowSide side = SideOf(GetStyle());
  const bool across = side == RowSide::Top || side == RowSide::Bottom;
  int along = kTabRowLeft;
  // The loop needs no end condition, because index was checked above and is reached before the
  // items run out.
  for (int i = 0;; ++i) {
    const CString& text = m_items[static_cast<std::size_t>(i)].text;
    // At a side, "Log" with a line height of 15 is 3 * 15 + 16 = 61 long, so as the first tab it
    // runs from 2 to 63. An empty caption counts as one letter there.
    const int length = (across ? measure.GetTextExtent(text).cx
                               : measure.GetTextExtent(CString("X")).cy * static_cast<int>(std::max<std::size_t>(1, CaptionLetters(text).size()))) +
                       kStripTabPadding;
    if (i == index) {
      CRect client;
      GetClientRect(&client);
      const int depth = kTabBottom - kTabTop;
      // The bottom and right rows mirror the top and left ones: in a client area 100 high, a
      // bottom row lies from 78 to 98.
      switch (side) {
        case RowSide::Top: *rect = CRect(along, kTabTop, along + length, kTabBottom); break;
        case RowSide::Bottom:
          *rect = CRect(along, client.bottom - kTabBottom, along + length, client.bottom - kTabTop);
          break;
        case RowSide::Left: *rect = CRect(kTabTop, along, kTabTop + depth, along + length); break;
        case RowSide::Right:
          *rect = CRect(client.right - kTabBottom, along, client.right - kTabTop, along + length);
          break;
      }
      break;
    }
    along += length;
  }
  measure.DeleteDC();
  return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const {
  if (rect == nullptr) return;
  // The two directions undo each other: with the row on top, a top edge of 0 becomes 22 for the
  // display area, and 22 becomes 0 again with larger set.
  const int d = larger ? -kRowDepth : kRowDepth;
  switch (SideOf(GetStyle())) {
    case RowSide::Top: rect->top += d; break;
    case RowSide::Bottom: rect->bottom -= d; break;
    case RowSide::Left: rect->left += d; break;
    case RowSide::Right: rect->right -= d; break;
  }
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) Invalidate(FALSE);
  if (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT) && m_cur >= 0) {
    // ClickTab refuses an index outside the row, so the keys stop at the first and last tab and do
    // not wrap round.
    ClickTab(m_cur + (wParam == VK_LEFT ? -1 : 1));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CTabCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (int i = 0; i < GetItemCount(); ++i) {
    const CString& text = m_items[static_cast<std::size_t>(i)].text;
    CRect tab;
    GetItemRect(i, &tab);
    if (i == m_cur) dc.FillSolidRect(&tab, RGB(255, 255, 255));
    dc.Draw3dRect(&tab, RGB(160, 160, 160), RGB(160, 160, 160));
    const RowSide side = SideOf(GetStyle());
    if (side == RowSide::Top || side == RowSide::Bottom) {
      dc.DrawText(text, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
      // Down a side row the caption stands one letter under the other.
      const int line = dc.GetTextExtent(CString("X")).cy;
      // Half of the padding that GetItemRect added lies above the first letter, the other half
      // below the last.
      CRect letter(tab.left, tab.top + kStripTabPadding / 2, tab.right, tab.top + kStripTabPadding / 2 + line);
      for (const CString& one : CaptionLetters(text)) {
        dc.DrawText(one, &letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        letter.OffsetRect(0, line);
      }
    }
    // The row with the keyboard focus marks the shown tab, as the
    // desktop's tab rows do.
    if (i == m_cur && GetFocus() == this) {
      CRect mark(tab);
      mark.DeflateRect(3, 3);
      dc.DrawFocusRect(&mark);
    }
  }
}

std::vector<CString> CaptionLetters(const CString& caption) {
  std::vector<CString> letters;
  const std::string& bytes = caption.str();
  // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with its first byte, so the
  // three bytes 61 C3 A9 give two letters, "a" and "é".
  for (std::size_t k = 0; k < bytes.size();) {
    std::size_t n = 1;
    while (k + n < bytes.size() && (static_cast<unsigned char>(bytes[k + n]) & 0xC0) == 0x80) ++n;
    letters.emplace_back(bytes.substr(k, n).c_str());
    k += n;
  }
  return letters;
}
