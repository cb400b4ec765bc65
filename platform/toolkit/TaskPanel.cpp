/*
 * Turns groups and their items into rectangles, paint and notifications. Reposition is the centre:
 * changes of caption, visibility, expansion, theme or size lead to it, and it walks the groups
 * from top to bottom, storing the rectangles that DrawDefault and ClickAt read later. Metrics and
 * colours come from the current paint manager, so its RefreshMetrics has to run before a layout.
 * Items reach the panel through a back pointer that is null until they are added, which is why the
 * setters test it. A button release passes through WindowProc, ClickAt and ClickItem to the owner
 * and then to a virtual hook.
 */
#include "platform/toolkit/TaskPanel.h"

#include <algorithm>
#include <memory>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

// ---- items

void CXTPTaskPanelItem::SetCaption(LPCTSTR caption) {
  m_caption = caption;
  // A full layout rather than a repaint, because a longer caption can wrap and push down whatever
  // lies below it.
  if (m_panel) m_panel->Reposition();
}

void CXTPTaskPanelItem::SetEnabled(BOOL enabled) {
  m_enabled = enabled != FALSE;
  // Enabling changes only the text colour, not a rectangle, so a repaint is enough here.
  if (m_panel && m_panel->GetSafeHwnd()) m_panel->Invalidate(FALSE);
}

void CXTPTaskPanelItem::SetVisible(BOOL visible) {
  m_visible = visible != FALSE;
  if (m_panel) m_panel->Reposition();
}

void CXTPTaskPanelGroupItem::SetControlHandle(HWND control) {
  m_control = control;
  if (m_panel) m_panel->Reposition();
}

COLORREF CXTPTaskPanelGroupItem::GetBackColor() const {
  if (m_ownBack) return m_backColor;
  // An item outside a panel has no theme to ask and answers white.
  if (m_panel == nullptr || m_panel->GetPaintManager() == nullptr) return RGB(255, 255, 255);
  const BOOL special = m_group ? m_group->IsSpecialGroup() : FALSE;
  return m_panel->GetPaintManager()->GetGroupColors(special)->clrClient.Resolved();
}

// Takes ownership of the raw pointer. The item lives on the heap, so the returned pointer stays
// valid while m_items grows and ends with RemoveAllItems or with the group. Both back pointers are
// set before the layout runs.
CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::Add(CXTPTaskPanelGroupItem* item) {
  item->m_group = this;
  item->m_panel = m_panel;
  m_items.emplace_back(item);
  if (m_panel) m_panel->Reposition();
  return item;
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddLinkItem(UINT id, int image) {
  auto* item = new CXTPTaskPanelGroupItem;
  item->m_id = id;
  item->m_icon = image;
  item->m_type = xtpTaskItemTypeLink;
  return Add(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddTextItem(LPCTSTR text) {
  auto* item = new CXTPTaskPanelGroupItem;
  item->m_caption = text;
  item->m_type = xtpTaskItemTypeText;
  return Add(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddControlItem(HWND control) {
  auto* item = new CXTPTaskPanelGroupItem;
  item->m_control = control;
  item->m_type = xtpTaskItemTypeControl;
  return Add(item);
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::GetAt(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::FindItem(UINT id) const {
  for (const auto& item : m_items)
    if (item->GetID() == id) return item.get();
  return nullptr;
}

// Frees the items, so pointers obtained from Add, GetAt or FindItem end here. A hosted window is
// not destroyed with its item, as the item holds only its handle.
void CXTPTaskPanelGroup::RemoveAllItems() {
  m_items.clear();
  if (m_panel) m_panel->Reposition();
}

void CXTPTaskPanelGroup::SetExpanded(BOOL expanded) {
  // A group that is not expandable cannot be closed, but it can still be opened, so one closed
  // earlier is not stuck.
  if (!m_expandable && !expanded) return;
  m_expanded = expanded != FALSE;
  if (m_panel) m_panel->Reposition();
}

// ---- paint managers

CXTPTaskPanelPaintManager::CXTPTaskPanelPaintManager() { RefreshMetrics(); }

// Sets the base theme. The derived themes call this first and then replace some values, so
// whatever they leave out, such as the item height of 20 and the inner margin of 6, comes from
// here.
void CXTPTaskPanelPaintManager::RefreshMetrics() {
  m_captionHeight = 25;
  m_itemHeight = 20;
  m_groupSpacing = 15;
  m_margin = 12;
  m_groupInnerMargin = 6;
  m_panelBack = RGB(214, 223, 247);
  m_captionBack = RGB(255, 255, 255);
  m_specialCaptionBack = RGB(0, 73, 181);
  m_captionText = RGB(33, 93, 198);
  m_linkText = RGB(33, 93, 198);
  // With two colours Resolved returns the second, so a normal group is filled with (239, 243,
  // 255). The special group below sets only one colour and resolves to the same value; in this
  // theme the two kinds differ by their caption bars.
  m_groupNormal.clrClient.SetStandardValue(RGB(214, 223, 247), RGB(239, 243, 255));
  m_groupSpecial.clrClient.SetStandardValue(RGB(239, 243, 255));
}

void CXTPTaskPanelShortcutBarOffice2003Theme::RefreshMetrics() {
  CXTPTaskPanelPaintManager::RefreshMetrics();
  m_captionHeight = 22;
  m_groupSpacing = 0;
  m_margin = 0;
  m_panelBack = RGB(227, 239, 255);
  m_captionBack = RGB(196, 218, 250);
  // Equal caption colours also steer DrawGroupCaption: it uses white text only when the special
  // bar has a colour of its own, so here special captions keep m_captionText.
  m_specialCaptionBack = m_captionBack;
  m_captionText = RGB(0, 0, 0);
  m_linkText = RGB(0, 0, 0);
  m_groupNormal.clrClient.SetStandardValue(RGB(227, 239, 255));
  m_groupSpecial.clrClient.SetStandardValue(RGB(227, 239, 255), RGB(214, 232, 255));
}

void CXTPTaskPanelShortcutBarOffice2007Theme::RefreshMetrics() {
  CXTPTaskPanelPaintManager::RefreshMetrics();
  m_captionHeight = 25;
  m_groupSpacing = 0;
  m_margin = 0;
  m_panelBack = RGB(255, 255, 255);
  m_captionBack = RGB(227, 239, 255);
  m_specialCaptionBack = m_captionBack;
  m_captionText = RGB(21, 66, 139);
  m_linkText = RGB(21, 66, 139);
  // One colour resolves to white, the panel's own background, while the special group's pair on
  // the next line resolves to its second colour, (240, 246, 253).
  m_groupNormal.clrClient.SetStandardValue(RGB(255, 255, 255));
  m_groupSpecial.clrClient.SetStandardValue(RGB(255, 255, 255), RGB(240, 246, 253));
}

int CXTPTaskPanelPaintManager::GetCaptionGripperWidth(CXTPTaskPanelGroup* group, CRect) {
  return group && group->IsExpandable() ? 20 : 0;
}

XTPTaskPanelCaptionSign CXTPTaskPanelPaintManager::GetCaptionSign(CXTPTaskPanelGroup* group) {
  return group && group->IsExpandable() ? xtpTaskCaptionSignExpand : xtpTaskCaptionSignNone;
}

// The box is cut from the right end of the caption at full height: a caption from x 12 to 188
// gives 168 to 188. A group without a sign gets an empty rectangle.
CRect CXTPTaskPanelPaintManager::GetCaptionSignRect(CXTPTaskPanelGroup* group, CRect caption) {
  const int width = GetCaptionGripperWidth(group, caption);
  return width > 0 ? CRect(caption.right - width, caption.top, caption.right, caption.bottom) : CRect();
}

CRect CXTPTaskPanelPaintManager::DrawCaptionGripper(CDC* dc, CXTPTaskPanelGroup* group, CRect rect) {
  const int width = GetCaptionGripperWidth(group, rect);
  if (width <= 0) return rect;
  // For a caption of 12 to 188 by 12 to 37, cx is 188 - 10 - 2 = 176 and cy is 24. When expanded,
  // d is -2, so the line runs from y 26 up to 22 and back to 26.
  const int cx = rect.right - width / 2 - 2, cy = (rect.top + rect.bottom) / 2;
  // A chevron: up when expanded (a click collapses), down when collapsed.
  const int d = group->IsExpanded() ? -2 : 2;
  dc->MoveTo(cx - 4, cy - d);
  dc->LineTo(cx, cy + d);
  dc->LineTo(cx + 4, cy - d);
  // The caller draws its text in what is left, so a long caption does not run under the sign.
  rect.right -= width;
  return rect;
}

void CXTPTaskPanelPaintManager::DrawGroupCaption(CDC* dc, CXTPTaskPanelGroup* group, CRect rect) {
  dc->FillSolidRect(&rect, group->IsSpecialGroup() ? m_specialCaptionBack : m_captionBack);
  CRect text = DrawCaptionGripper(dc, group, rect);
  text.left += 8;
  toolkit::FontSet fonts;
  CFont* old = dc->SelectObject(&fonts.Font(toolkit::FontRole::Bold));
  dc->SetTextColor(group->IsSpecialGroup() && m_specialCaptionBack != m_captionBack ? RGB(255, 255, 255) : m_captionText);
  dc->DrawText(group->GetCaption(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The previous font goes back before the local font set leaves scope, so the device context is
  // not left holding one of its fonts.
  dc->SelectObject(old);
}

void CXTPTaskPanelPaintManager::FillGroupClientFace(CDC* dc, CXTPTaskPanelGroup* group, CRect rect) {
  dc->FillSolidRect(&rect, GetGroupColors(group && group->IsSpecialGroup())->clrClient.Resolved());
}

void CXTPTaskPanelPaintManager::DrawGroupItem(CDC* dc, CXTPTaskPanelGroupItem* item, CRect rect) {
  // The hosted child window paints itself; only the background behind it is filled here.
  if (item->GetType() == xtpTaskItemTypeControl) {
    dc->FillSolidRect(&rect, item->GetBackColor());
    return;
  }
  toolkit::FontSet fonts;
  CFont* old = dc->SelectObject(&fonts.Font(item->IsBold() ? toolkit::FontRole::Bold : toolkit::FontRole::Body));
  const bool link = item->GetType() == xtpTaskItemTypeLink;
  // Disabled wins over link: a disabled link is drawn in the disabled colour, not the link colour.
  dc->SetTextColor(!item->GetEnabled() ? m_disabledText : link ? m_linkText : m_text);
  CRect text = rect;
  text.left += TextIndent(*item);
  // A caption that does not fit on one line was given the lines it takes
  // (Reposition): it is drawn wrapped from the top.
  if (dc->GetTextExtent(item->GetCaption()).cx > text.Width()) {
    // Two pixels above the text are half of the 4 that Reposition adds to a wrapped caption's
    // height; the other two remain below it.
    text.top += 2;
    dc->DrawText(item->GetCaption(), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  } else {
    dc->DrawText(item->GetCaption(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->SelectObject(old);
}

// Used both when Reposition measures a caption and when DrawGroupItem draws it. The two must
// agree, or text measured as one line could wrap when drawn. An icon index of -1, the default,
// takes no room.
int CXTPTaskPanelPaintManager::TextIndent(const CXTPTaskPanelGroupItem& item) {
  return item.GetIconIndex() >= 0 ? 20 : 0;
}

// ---- panel

CXTPTaskPanel::CXTPTaskPanel() : m_paint(std::make_unique<CXTPTaskPanelPaintManager>()) {}
CXTPTaskPanel::~CXTPTaskPanel() = default;

BOOL CXTPTaskPanel::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "OvTaskPanel", "", style | WS_CHILD, rect, parent, id);
}

// The panel owns the group. Its m_panel is set before anything can be added to it, since items
// copy that pointer from their group.
CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(UINT id, int image) {
  auto* group = new CXTPTaskPanelGroup;
  group->m_id = id;
  group->m_icon = image;
  group->m_panel = this;
  m_groups.emplace_back(group);
  Reposition();
  return group;
}

CXTPTaskPanelGroup* CXTPTaskPanel::GetAt(int index) const {
  return index >= 0 && index < GetGroupCount() ? m_groups[index].get() : nullptr;
}

CXTPTaskPanelGroup* CXTPTaskPanel::FindGroup(UINT id) const {
  for (const auto& g : m_groups)
    if (g->GetID() == id) return g.get();
  return nullptr;
}

// Searches in display order and returns the first match, testing a group's own id before those of
// its items. Text and control items keep id 0 until SetID is called, so ids need to be set and
// distinct for a lookup to tell them apart.
CXTPTaskPanelItem* CXTPTaskPanel::FindItem(UINT id) const {
  for (const auto& g : m_groups) {
    if (g->GetID() == id) return g.get();
    if (CXTPTaskPanelGroupItem* item = g->FindItem(id)) return item;
  }
  return nullptr;
}

void CXTPTaskPanel::RemoveAllGroups() {
  m_groups.clear();
  Reposition();
}

// Replaces and frees the previous paint manager, so a pointer kept from GetPaintManager ends here.
// Values without a case of their own get the base manager, yet m_theme still records the value
// asked for.
void CXTPTaskPanel::SetTheme(XTPTaskPanelPaintTheme theme) {
  switch (theme) {
    case xtpTaskPanelThemeShortcutBarOffice2003:
      m_paint = std::make_unique<CXTPTaskPanelShortcutBarOffice2003Theme>();
      break;
    case xtpTaskPanelThemeShortcutBarOffice2007:
      m_paint = std::make_unique<CXTPTaskPanelShortcutBarOffice2007Theme>();
      break;
    default:
      m_paint = std::make_unique<CXTPTaskPanelPaintManager>();
      break;
  }
  // Needed although the constructor already calls it: during base construction the call reaches
  // only the base version, so a derived theme's values are set here for the first time.
  m_paint->RefreshMetrics();
  m_theme = theme;
  Reposition();
}

void CXTPTaskPanel::SetCustomTheme(CXTPTaskPanelPaintManager* manager) {
  // Null leaves the current manager in place, which keeps m_paint non-null for Reposition and
  // DrawDefault, where it is used without a test.
  if (manager == nullptr) return;
  m_paint.reset(manager);
  m_paint->RefreshMetrics();
  m_theme = xtpTaskPanelThemeCustom;
  Reposition();
}

void CXTPTaskPanel::SetLayoutInset(int pixels) {
  pixels = std::max(pixels, 0);
  if (pixels == m_layoutInset) return;
  // Stored before the window test, so an inset set before Create applies from the first layout
  // with a window.
  m_layoutInset = pixels;
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // The message is sent, not posted, so WindowProc has run Reposition by the time this returns.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
}

int CXTPTaskPanel::GetLayoutRight() const {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  // A client width of 200 with an inset of 17 gives 183. An inset wider than the client still
  // leaves one pixel, so the width does not turn negative.
  return std::max<int>(client.left + 1, client.right - m_layoutInset);
}

// Walks y down the column. In the base theme with a client width of 200 and no inset, left is 12
// and right 188. The first caption spans y 12 to 37, a single 20 pixel item 43 to 63, and the
// group ends at 69. After the spacing of 15, y is 84.
void CXTPTaskPanel::Reposition() {
  const CXTPTaskPanelPaintManager& pm = *m_paint;
  int y = pm.m_margin;
  const int left = pm.m_margin, right = std::max<int>(left + 1, GetLayoutRight() - pm.m_margin);
  std::unique_ptr<toolkit::TextMeasure> measure;
  for (auto& g : m_groups) {
    // A hidden group takes no room but keeps the rectangles of an earlier layout, so ClickAt and
    // DrawDefault must test visibility before using them.
    if (!g->IsVisible()) continue;
    if (g->IsCaptionVisible()) {
      g->m_captionRect = CRect(left, y, right, y + pm.m_captionHeight);
      y += pm.m_captionHeight;
    } else {
      // A rectangle of no height cannot be hit by a click, and its bottom still marks where
      // DrawDefault begins the group's client face.
      g->m_captionRect = CRect(left, y, right, y);
    }
    const int top = y;
    if (g->IsExpanded()) {
      y += pm.m_groupInnerMargin;
      for (auto& item : g->m_items) {
        item->m_panel = this;
        CWnd* hosted = item->m_control ? CWnd::FromHandle(item->m_control) : nullptr;
        if (!item->IsVisible()) {
          item->m_rect = CRect();
          if (hosted) hosted->ShowWindow(SW_HIDE);
          continue;
        }
        int h = pm.m_itemHeight;
        if (item->GetType() == xtpTaskItemTypeControl) {
          CRect wr;
          if (hosted) hosted->GetWindowRect(&wr);
          // A height set on the item comes first, then the window's current height, then 0 without
          // a window. Only the height of wr is used, so its screen coordinates need no conversion.
          h = item->m_controlHeight > 0 ? item->m_controlHeight : (hosted ? wr.Height() : 0);
        } else if (!item->GetCaption().IsEmpty()) {
          // A caption wider than the panel wraps, and its item grows by
          // the lines it takes, as the panel's notes are whole sentences.
          if (!measure) measure = std::make_unique<toolkit::TextMeasure>();
          // This equals the text width DrawGroupItem will have: with left 12 and right 188 it is
          // 188 - 12 - 12 = 164, or 144 beside an icon.
          const int width = std::max(1, right - left - 2 * pm.m_groupInnerMargin - CXTPTaskPanelPaintManager::TextIndent(*item));
          const toolkit::FontRole role = item->IsBold() ? toolkit::FontRole::Bold : toolkit::FontRole::Body;
          if (measure->Line(item->GetCaption(), role).cx > width)
            h = std::max(h, measure->Wrapped(item->GetCaption(), role, width).cy + 4);
        }
        item->m_rect = CRect(left + pm.m_groupInnerMargin, y, right - pm.m_groupInnerMargin, y + h);
        if (hosted) {
          // SWP_NOZORDER makes the null first argument ignored. The window is moved before it is
          // shown, so it does not appear at its old place.
          hosted->SetWindowPos(nullptr, item->m_rect.left, item->m_rect.top, item->m_rect.Width(), h, SWP_NOZORDER);
          hosted->ShowWindow(SW_SHOW);
        }
        y += h;
      }
      y += pm.m_groupInnerMargin;
    } else {
      // A closed group has no room for its items, and hosted windows are real children that would
      // stay on screen unless hidden here.
      for (auto& item : g->m_items) {
        item->m_rect = CRect();
        if (CWnd* hosted = item->m_control ? CWnd::FromHandle(item->m_control) : nullptr) hosted->ShowWindow(SW_HIDE);
      }
    }
    g->m_rect = CRect(left, g->m_captionRect.top, right, y);
    (void)top;
    y += pm.m_groupSpacing;
  }
  // Includes the spacing after the last visible group and the top margin, so it is 84 in the
  // example above, not 69.
  m_contentHeight = y;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPTaskPanel::OnClick(CXTPTaskPanelGroupItem*) {}

void CXTPTaskPanel::OnGroupExpanded(CXTPTaskPanelGroup*) {}

// Returns true only when the click did something. Text and control items, disabled or hidden items
// and groups that do not expand give false.
bool CXTPTaskPanel::ClickItem(CXTPTaskPanelItem* item) {
  if (item == nullptr || !item->GetEnabled() || !item->IsVisible()) return false;
  if (auto* group = dynamic_cast<CXTPTaskPanelGroup*>(item)) {
    if (!group->IsExpandable()) return false;
    // The state changes and the layout runs before the owner is told, so its handler sees the
    // group's new state and rectangles.
    group->SetExpanded(!group->IsExpanded());
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
      owner->SendMessage(XTPWM_TASKPANEL_NOTIFY, XTP_TPN_GROUPEXPANDED, reinterpret_cast<LPARAM>(group));
    OnGroupExpanded(group);
    return true;
  }
  auto* groupItem = dynamic_cast<CXTPTaskPanelGroupItem*>(item);
  if (groupItem == nullptr || groupItem->GetType() != xtpTaskItemTypeLink) return false;
  // Without a window there is nobody to notify, but OnClick still runs.
  if (GetSafeHwnd())
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
      owner->SendMessage(XTPWM_TASKPANEL_NOTIFY, XTP_TPN_CLICK, reinterpret_cast<LPARAM>(groupItem));
  OnClick(groupItem);
  return true;
}

bool CXTPTaskPanel::ClickAt(CPoint point) {
  for (auto& g : m_groups) {
    if (!g->IsVisible()) continue;
    // Returning straight from ClickItem matters: the owner's handler may add groups, and the loop
    // must not go on over a vector that has grown.
    if (g->m_captionRect.PtInRect(point)) return ClickItem(g.get());
    if (g->IsExpanded())
      for (auto& item : g->m_items)
        if (item->IsVisible() && item->m_rect.PtInRect(point)) return ClickItem(item.get());
  }
  return false;
}

LRESULT CXTPTaskPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) {
    // The casts to short keep the sign: a low word of 0xFFFB is x = -5, not 65531, as happens when
    // the button is released outside a window that has the mouse captured.
    ClickAt(CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)));
    return 0;
  }
  if (message == WM_SIZE) {
    const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
    Reposition();
    return r;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXTPTaskPanel::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  // The whole client area is filled first because the panel invalidates itself without asking for
  // a background erase; groups, faces and items are then painted over it.
  dc.FillSolidRect(&client, m_paint->m_panelBack);
  dc.SetBkMode(TRANSPARENT);
  for (auto& g : m_groups) {
    if (!g->IsVisible()) continue;
    if (g->IsCaptionVisible()) m_paint->DrawGroupCaption(&dc, g.get(), g->m_captionRect);
    if (!g->IsExpanded()) continue;
    m_paint->FillGroupClientFace(&dc, g.get(), CRect(g->m_rect.left, g->m_captionRect.bottom, g->m_rect.right, g->m_rect.bottom));
    for (auto& item : g->m_items)
      if (item->IsVisible()) m_paint->DrawGroupItem(&dc, item.get(), item->m_rect);
  }
}
