/*
 * Keeps lists of tabs, lays them out along a strip, paints them and, in the tab control, switches
 * the windows that belong to them. A change to a caption, colour, visibility, the list or the
 * selection ends in the manager's virtual OnItemsChanged. The tab control answers it with
 * Reposition, which lays out the tabs, shows the selected window, hides the others and invalidates
 * itself. LayoutTabs stores the rectangles in the items; HitTest and DrawTabs only read them, so a
 * layout has to come before either. The paint manager supplies the strip's place and the fill
 * colours.
 */
#include "platform/toolkit/docking/TabControl.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/BarControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {
// The predefined colours, lighter for tabs not selected.
constexpr COLORREF kPredefined[8] = {RGB(168, 196, 236), RGB(255, 230, 140), RGB(176, 222, 150), RGB(240, 160, 160),
                                     RGB(200, 176, 230), RGB(160, 220, 228), RGB(250, 196, 140), RGB(236, 168, 216)};

// Averages each channel with 255, rounding down: RGB(168, 196, 236) becomes RGB(211, 225, 245),
// and white stays white.
COLORREF Lighter(COLORREF c) {
  return RGB((GetRValue(c) + 255) / 2, (GetGValue(c) + 255) / 2, (GetBValue(c) + 255) / 2);
}
}  // namespace

// ---- CXTPTabManagerItem ----

int CXTPTabManagerItem::GetIndex() const {
  // The index is searched for rather than stored, because inserting or deleting a tab shifts those
  // after it; -1 means the item belongs to no manager.
  if (m_manager == nullptr) return -1;
  for (int i = 0; i < m_manager->GetItemCount(); ++i)
    if (m_manager->GetItem(i) == this) return i;
  return -1;
}

void CXTPTabManagerItem::SetCaption(LPCTSTR caption) {
  const CString text = caption != nullptr ? caption : "";
  // An unchanged caption stops here, so setting the same text repeatedly costs no new layout or
  // repaint.
  if (text == m_caption) return;
  m_caption = text;
  if (m_manager != nullptr) m_manager->OnItemsChanged();
}

void CXTPTabManagerItem::SetColor(COLORREF color) {
  m_color = color;
  if (m_manager != nullptr) m_manager->OnItemsChanged();
}

// Hiding the selected tab does not move the selection; only the tab's rectangle and drawing go.
void CXTPTabManagerItem::SetVisible(BOOL visible) {
  m_visible = visible != FALSE;
  if (m_manager != nullptr) m_manager->OnItemsChanged();
}

BOOL CXTPTabManagerItem::IsSelected() const { return m_manager != nullptr && m_manager->GetSelectedItem() == this; }

// Goes through the virtual SetSelectedItem, so in a tab control the parent is notified and can
// refuse.
void CXTPTabManagerItem::Select() {
  if (m_manager != nullptr) m_manager->SetSelectedItem(this);
}

// ---- CXTPTabPaintManager ----

CXTPTabPaintManager::CXTPTabPaintManager() = default;
// Defined here because destroying the unique_ptr needs the complete CFont, which the header only
// forward declares.
CXTPTabPaintManager::~CXTPTabPaintManager() = default;

// Drops the cached font, and GetFont builds a new one on its next call. A pointer obtained from
// GetFont earlier is invalid afterwards.
void CXTPTabPaintManager::RefreshMetrics() { m_font.reset(); }

CFont* CXTPTabPaintManager::GetFont() {
  if (!m_font) {
    m_font = std::make_unique<CFont>();
    m_font->CreateFont(toolkit::FontSet::Height(toolkit::FontRole::Body), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       0, 0, 0, 0, 0, toolkit::FontSet::Face());
  }
  return m_font.get();
}

// Values 0x1000000 to 0x1000007 index kPredefined, so 0x1000002 gives entry 2, the green. Values
// up to 0xFFFFFF are taken as RGB, and anything else, xtpTabColorNone included, falls back to the
// colour set. A tab that is not selected gets the lighter shade in all three cases.
COLORREF CXTPTabPaintManager::ResolveColor(COLORREF value, bool selected) const {
  COLORREF c = RGB(255, 255, 255);
  if (value >= xtpTabColorBlue && value <= xtpTabColorMagenta)
    c = kPredefined[value - xtpTabColorBlue];
  else if (value != xtpTabColorNone && value <= 0xFFFFFF)
    c = value;
  else
    // The colour set's own: Office 2007 (32) blue-grey, the others grey.
    c = m_colorSet == 32 ? RGB(214, 226, 244) : RGB(240, 240, 240);
  return selected ? c : Lighter(c);
}

// ---- CXTPTabManager ----

CXTPTabManager::CXTPTabManager() = default;
CXTPTabManager::~CXTPTabManager() = default;

CXTPTabManagerItem* CXTPTabManager::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

// The manager owns the item; the returned pointer stays valid until the item is deleted, since the
// vector moves only the unique_ptrs. The fields are set directly, so OnItemsChanged runs once,
// with the item already in the list.
CXTPTabManagerItem* CXTPTabManager::InsertItem(int index, LPCTSTR caption, HWND handle, int image) {
  auto item = std::make_unique<CXTPTabManagerItem>();
  item->m_manager = this;
  item->m_caption = caption != nullptr ? caption : "";
  item->m_handle = handle;
  item->m_image = image;
  // An index out of range is pulled to the nearest end: 99 with three tabs appends at 3, and -1
  // inserts at 0.
  index = std::clamp(index, 0, GetItemCount());
  m_items.insert(m_items.begin() + index, std::move(item));
  CXTPTabManagerItem* added = m_items[static_cast<std::size_t>(index)].get();
  // The first tab becomes selected without SetSelectedItem, so a tab control sends its parent no
  // notification for it.
  if (m_selected == nullptr) m_selected = added;
  OnItemsChanged();
  return added;
}

void CXTPTabManager::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  CXTPTabManagerItem* gone = m_items[static_cast<std::size_t>(index)].get();
  m_items.erase(m_items.begin() + index);
  // The pointer to the erased item is only compared, not dereferenced. The tab that moved into the
  // place is selected, or the new last one: deleting the selected index 2 of three tabs selects
  // min(2, 1) = 1.
  if (m_selected == gone) m_selected = m_items.empty() ? nullptr : m_items[static_cast<std::size_t>(std::min(index, GetItemCount() - 1))].get();
  OnItemsChanged();
}

void CXTPTabManager::DeleteAllItems() {
  m_items.clear();
  // Cleared before OnItemsChanged, whose overrides may read the selection and would otherwise meet
  // a dangling pointer.
  m_selected = nullptr;
  OnItemsChanged();
}

// The first match wins, so a null handle finds the first tab inserted without a window.
CXTPTabManagerItem* CXTPTabManager::FindItem(HWND handle) const {
  for (const auto& item : m_items)
    if (item->m_handle == handle) return item.get();
  return nullptr;
}

// Null clears the selection; an item of another manager is ignored.
void CXTPTabManager::SetSelectedItem(CXTPTabManagerItem* item) {
  if (item != nullptr && item->m_manager != this) return;
  m_selected = item;
  OnItemsChanged();
}

CXTPTabManagerItem* CXTPTabManager::HitTest(CPoint point) const {
  for (const auto& item : m_items)
    if (item->m_visible && item->m_rect.PtInRect(point)) return item.get();
  return nullptr;
}

COLORREF CXTPTabManager::GetItemColor(const CXTPTabManagerItem* item) const {
  return item != nullptr ? item->GetColor() : xtpTabColorNone;
}

namespace {
constexpr int kTabCaptionPadding = 20;
}  // namespace

CRect CXTPTabPaintManager::GetStripRect(const CRect& area) const {
  const int across = IsVertical() ? area.Width() : area.Height();
  // An area 10 high gives a strip 10 deep instead of 24 and leaves nothing for the windows; a
  // negative extent counts as 0.
  const int d = std::max(0, std::min(GetStripHeight(), across));
  switch (m_position) {
    case xtpTabPositionBottom: return CRect(area.left, area.bottom - d, area.right, area.bottom);
    case xtpTabPositionLeft: return CRect(area.left, area.top, area.left + d, area.bottom);
    case xtpTabPositionRight: return CRect(area.right - d, area.top, area.right, area.bottom);
    default: return CRect(area.left, area.top, area.right, area.top + d);
  }
}

CRect CXTPTabPaintManager::GetClientRect(const CRect& area) const {
  const CRect strip = GetStripRect(area);
  CRect client = area;
  switch (m_position) {
    case xtpTabPositionBottom: client.bottom = strip.top; break;
    case xtpTabPositionLeft: client.left = strip.right; break;
    case xtpTabPositionRight: client.right = strip.left; break;
    default: client.top = strip.bottom; break;
  }
  return client;
}

void CXTPTabManager::LayoutTabs(const CRect& strip, const std::function<bool(const CXTPTabManagerItem&)>& only) {
  m_strip = strip;
  // Created only when a text really has to be measured, so a layout with unchanged captions needs
  // none.
  std::optional<toolkit::TextMeasure> measure;
  auto measured = [&measure](const CString& text) {
    if (!measure) measure.emplace();
    return measure->Line(text, toolkit::FontRole::Body);
  };
  const bool vertical = m_paint.IsVertical();
  if (m_lineHeight < 0) m_lineHeight = measured(CString("X")).cy;
  const int line = m_lineHeight;
  int along = (vertical ? strip.top : strip.left) + 2;
  for (auto& item : m_items) {
    // Skipped before the visibility test, so tabs of another group keep the rectangles from their
    // own layout.
    if (only && !only(*item)) continue;
    if (!item->m_visible) {
      // The empty rectangle makes DrawTabs pass over the tab and leaves no gap in the strip.
      item->m_rect = CRect();
      continue;
    }
    // Each tab meets the windows' edge and keeps two pixels off the
    // strip's outer edge.
    if (vertical) {
      // Vertical tabs stack the caption's letters: three letters at a line height of 14 give 3 *
      // 14 + 20 = 62. An empty caption still gets one line.
      const int h = line * static_cast<int>(std::max<std::size_t>(1, CaptionLetters(item->m_caption).size())) + kTabCaptionPadding;
      item->m_rect = m_paint.GetPosition() == xtpTabPositionLeft ? CRect(strip.left + 2, along, strip.right, along + h)
                                                                 : CRect(strip.left, along, strip.right - 2, along + h);
      along += h;
    } else {
      if (item->m_measuredWidth < 0 || item->m_measuredCaption != item->m_caption) {
        item->m_measuredCaption = item->m_caption;
        item->m_measuredWidth = measured(item->m_caption).cx;
      }
      // A caption 40 wide makes a tab 60 wide; in a strip starting at 0 the first runs from 2 to
      // 62 and the next starts at 62.
      const int w = item->m_measuredWidth + kTabCaptionPadding;
      item->m_rect = m_paint.GetPosition() == xtpTabPositionBottom ? CRect(along, strip.top, along + w, strip.bottom - 2)
                                                                   : CRect(along, strip.top + 2, along + w, strip.bottom);
      along += w;
    }
  }
}

void CXTPTabManager::DrawTabs(CDC& dc, const CRect& strip,
                              const std::function<bool(const CXTPTabManagerItem&)>& only) const {
  dc.FillSolidRect(&strip, RGB(240, 240, 240));
  toolkit::FontSet fonts;
  CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (const auto& item : m_items) {
    if (!item->m_visible || item->m_rect.IsRectEmpty() || (only && !only(*item))) continue;
    CRect tab = item->m_rect;
    const COLORREF fill =
        const_cast<CXTPTabManager*>(this)->m_paint.ResolveColor(GetItemColor(item.get()), item.get() == m_selected);
    dc.FillSolidRect(&tab, fill);
    dc.Draw3dRect(&tab, RGB(160, 160, 160), RGB(160, 160, 160));
    if (!m_paint.IsVertical()) {
      dc.DrawText(item->m_caption, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      continue;
    }
    const int line = dc.GetTextExtent(CString("X")).cy;
    // Starts half the padding below the tab's top, matching the height LayoutTabs reserved.
    CRect letter(tab.left, tab.top + kTabCaptionPadding / 2, tab.right, tab.top + kTabCaptionPadding / 2 + line);
    for (const CString& one : CaptionLetters(item->m_caption)) {
      dc.DrawText(one, &letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      letter.OffsetRect(0, line);
    }
  }
  // The old font must be back in the DC before the local FontSet that owns the selected one is
  // destroyed.
  dc.SelectObject(old);
}

// ---- CXTPTabControl ----

CXTPTabControl::CXTPTabControl() = default;
CXTPTabControl::~CXTPTabControl() = default;

BOOL CXTPTabControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(nullptr, "", style, rect, parent, id)) return FALSE;
  // Places tabs that were inserted before the window existed, when Reposition returned at once.
  Reposition();
  return TRUE;
}

CRect CXTPTabControl::StripRect() const {
  CRect client;
  GetClientRect(&client);
  return m_paint.GetStripRect(client);
}

void CXTPTabControl::Reposition() {
  if (GetSafeHwnd() == nullptr) return;
  const CRect strip = StripRect();
  LayoutTabs(strip);
  CRect whole;
  GetClientRect(&whole);
  const CRect client = m_paint.GetClientRect(whole);
  m_clientArea = client;
  for (const auto& item : m_items) {
    CWnd* window = CWnd::FromHandle(item->GetHandle());
    if (window == nullptr) continue;
    if (item.get() == m_selected) {
      window->MoveWindow(&client);
      window->ShowWindow(SW_SHOW);
    } else {
      window->ShowWindow(SW_HIDE);
    }
  }
  Invalidate();
}

void CXTPTabControl::OnItemsChanged() { Reposition(); }

// TCN_SELCHANGING goes out first, and a nonzero answer keeps the old selection. The base call then
// switches the windows through OnItemsChanged, so the parent already sees the new one at
// TCN_SELCHANGE. Selecting the current tab again sends nothing, and without a window the selection
// changes silently.
void CXTPTabControl::SetSelectedItem(CXTPTabManagerItem* item) {
  if (item == m_selected || (item != nullptr && item->GetTabManager() != this)) return;
  NMHDR hdr{};
  if (GetSafeHwnd() != nullptr && NotifyParent(hdr, TCN_SELCHANGING) != 0) return;
  CXTPTabManager::SetSelectedItem(item);
  NMHDR done{};
  if (GetSafeHwnd() != nullptr) NotifyParent(done, TCN_SELCHANGE);
}

void CXTPTabControl::OvClickTab(int index) {
  if (CXTPTabManagerItem* item = GetItem(index)) SetSelectedItem(item);
}

LRESULT CXTPTabControl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message still goes on to the base class after the layout.
  if (message == WM_SIZE) Reposition();
  if (message == WM_LBUTTONDOWN) {
    // The casts to short keep the sign of client coordinates: 0xFFF6 is -10, not 65526.
    const CPoint point(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                       static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
    if (CXTPTabManagerItem* item = HitTest(point)) {
      SetSelectedItem(item);
      // A press on a tab ends here, even if the selection was refused; a press elsewhere goes to
      // the base class.
      return 0;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CXTPTabControl::DrawDefault(CDC& dc) { DrawTabs(dc, StripRect()); }
