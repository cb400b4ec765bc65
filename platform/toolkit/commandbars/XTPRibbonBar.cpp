/*
 * Builds and runs the ribbon as a tree: the bar owns its tabs, each tab its groups, and each group
 * a set of controls. The bar keeps the selection as an index into its tab list, so inserting,
 * hiding or removing tabs has to adjust that index. A user's or program's choice of tab goes
 * through SetCurSel, which asks the site before it changes anything and tells it afterwards. The
 * update pass, the search for a usable control and the drawing then read the selected tab to
 * decide which groups count. Captions, visibility and layout are read afresh for each drawing, so
 * a change needs only an Invalidate.
 */
#include "platform/toolkit/commandbars/XTPRibbonBar.h"

#include <algorithm>

#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

IMPLEMENT_DYNCREATE(CXTPRibbonControlTab, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPRibbonSystemPopupBar, CXTPPopupBar)
IMPLEMENT_DYNCREATE(CXTPRibbonBar, CXTPToolBar)

namespace {
// Shared by tabs and groups. A given caption wins, even an empty one; only null falls back to the
// string resource of id, and an id of 0 or less then yields an empty caption. For the resource
// "Open a file\nOpen", cut is 11 and Mid(12) gives "Open"; a string with no line break is used
// whole.
CString CaptionOf(LPCTSTR caption, int id) {
  if (caption != nullptr) return caption;
  CString text;
  if (id > 0) text.LoadString(static_cast<UINT>(id));
  // A command's string holds "description\ncaption".
  const int cut = text.Find('\n');
  return cut < 0 ? text : text.Mid(cut + 1);
}

// The headless look's metrics: the tab row, the groups' area.
constexpr int kTabRowHeight = 24;
constexpr int kGroupsHeight = 100;
// Applied on both sides of a caption, so a tab is 24 wider than its text.
constexpr int kTabPadding = 12;
constexpr int kTabRowLeft = 48;  // right of the application button
}  // namespace

// ---- groups ----

CXTPRibbonGroup::CXTPRibbonGroup(CXTPRibbonTab* tab, int id, LPCTSTR caption)
    : m_tab(tab), m_id(id), m_caption(CaptionOf(caption, id)), m_controls(std::make_unique<CXTPControls>(tab->GetRibbonBar())),
      m_option(new CXTPControlButton) {
  // The back pointer lets the control set know its group; without it the set would know only the
  // bar it was constructed with.
  m_controls->m_group = this;
  // The option button stays outside m_controls, so GetCount, GetAt and FindControl do not report
  // it, and this group holds its own reference to it.
  m_option->SetID(id);
}

// The controls are removed while the group and its bar still exist, then the reference taken on
// the option button in the constructor is given back.
CXTPRibbonGroup::~CXTPRibbonGroup() {
  m_controls->RemoveAll();
  m_option->InternalRelease();
}

// The group stores no bar pointer of its own; it reaches the bar through its tab, which must
// therefore outlive it.
CXTPRibbonBar* CXTPRibbonGroup::GetRibbonBar() const { return m_tab->GetRibbonBar(); }

// Null means an empty caption here, with no fallback to the string resource as in the constructor.
// An unchanged caption returns early, so an update handler can set it on every pass without
// causing a redraw each time.
void CXTPRibbonGroup::SetCaption(LPCTSTR caption) {
  const CString text = caption != nullptr ? caption : "";
  if (text == m_caption) return;
  m_caption = text;
  CXTPRibbonBar* ribbon = GetRibbonBar();
  if (ribbon != nullptr && ribbon->GetSafeHwnd() != nullptr) ribbon->Invalidate();
}

CXTPControl* CXTPRibbonGroup::Add(XTPControlType type, int id, LPCTSTR caption, int before, BOOL temporary) {
  return m_controls->Add(type, id, caption, before, temporary);
}

CXTPControl* CXTPRibbonGroup::Add(CXTPControl* control, int id, LPCTSTR caption, int before, BOOL temporary) {
  return m_controls->Add(control, id, caption, before, temporary);
}

int CXTPRibbonGroup::GetCount() const { return m_controls->GetCount(); }
CXTPControl* CXTPRibbonGroup::GetAt(int index) const { return m_controls->GetAt(index); }
CXTPControl* CXTPRibbonGroup::FindControl(int id) const { return m_controls->FindControl(id); }
void CXTPRibbonGroup::Remove(CXTPControl* control) { m_controls->Remove(control); }
void CXTPRibbonGroup::RemoveAll() { m_controls->RemoveAll(); }

CXTPRibbonGroups::~CXTPRibbonGroups() { RemoveAll(); }

CXTPRibbonGroup* CXTPRibbonGroups::Add(LPCTSTR caption, int id) { return InsertAt(GetCount(), caption, id); }

// The index is clamped instead of rejected: with three groups, 10 appends at 3 and -1 inserts at
// 0. The new group belongs to this list, and the pointer returned is valid until Remove, RemoveAll
// or the list's destruction.
CXTPRibbonGroup* CXTPRibbonGroups::InsertAt(int index, LPCTSTR caption, int id) {
  auto* group = new CXTPRibbonGroup(m_tab, id, caption);
  index = std::clamp(index, 0, GetCount());
  m_groups.insert(m_groups.begin() + index, group);
  return group;
}

CXTPRibbonGroup* CXTPRibbonGroups::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_groups[static_cast<std::size_t>(index)] : nullptr;
}

// Groups added without an id all have 0, so looking for 0 gives the first of those.
CXTPRibbonGroup* CXTPRibbonGroups::Find(int id) const {
  for (CXTPRibbonGroup* g : m_groups)
    if (g->GetID() == id) return g;
  return nullptr;
}

void CXTPRibbonGroups::Remove(int index) {
  if (index < 0 || index >= GetCount()) return;
  CXTPRibbonGroup* g = m_groups[static_cast<std::size_t>(index)];
  // The entry leaves the list before the group is deleted, so nothing that runs during the
  // destruction can find the dying group here.
  m_groups.erase(m_groups.begin() + index);
  delete g;
}

void CXTPRibbonGroups::RemoveAll() {
  while (!m_groups.empty()) Remove(GetCount() - 1);
}

// ---- tabs ----

CXTPRibbonTab::CXTPRibbonTab(CXTPRibbonBar* ribbon, int id, LPCTSTR caption)
    : m_ribbon(ribbon), m_id(id), m_caption(CaptionOf(caption, id)) {}

CXTPRibbonTab::~CXTPRibbonTab() = default;

// As with a group, null clears the caption, and the redraw is skipped when the text is the same or
// the bar has no window yet.
void CXTPRibbonTab::SetCaption(LPCTSTR caption) {
  const CString text = caption != nullptr ? caption : "";
  if (text == m_caption) return;
  m_caption = text;
  if (m_ribbon->GetSafeHwnd() != nullptr) m_ribbon->Invalidate();
}

// Showing a tab does not select it. Hiding the selected one moves the selection straight away
// through OnTabHidden, which sends the site no notification, unlike SetCurSel.
void CXTPRibbonTab::SetVisible(BOOL visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  if (!visible) m_ribbon->OnTabHidden(this);
  if (m_ribbon->GetSafeHwnd() != nullptr) m_ribbon->Invalidate();
}

// The position is searched for each time because insertions shift it. It counts hidden tabs too,
// and is -1 once the bar's list no longer holds this tab.
int CXTPRibbonTab::GetIndex() const {
  for (int i = 0; i < m_ribbon->GetTabCount(); ++i)
    if (m_ribbon->GetTab(i) == this) return i;
  return -1;
}

BOOL CXTPRibbonTab::IsSelected() const { return m_ribbon->GetSelectedTab() == this; }

void CXTPRibbonTab::Select() { m_ribbon->SetCurSel(GetIndex()); }

void CXTPRibbonTab::SetContextTab(XTPRibbonTabContextColor color, LPCTSTR contextCaption) {
  m_contextColor = color;
  m_contextCaption = contextCaption != nullptr ? contextCaption : "";
}

// ---- the tab row control ----

CXTPRibbonControlTab::CXTPRibbonControlTab() {
  SetID(static_cast<int>(XTP_ID_RIBBONCONTROLTAB));
  SetFlags(xtpFlagSkipFocus);
}

// Null while the control has no parent or its parent is not a ribbon; the accessors below then
// answer null or 0.
CXTPRibbonBar* CXTPRibbonControlTab::GetRibbonBar() const { return dynamic_cast<CXTPRibbonBar*>(GetParent()); }

CXTPRibbonTab* CXTPRibbonControlTab::GetSelectedItem() const {
  CXTPRibbonBar* ribbon = GetRibbonBar();
  return ribbon != nullptr ? ribbon->GetSelectedTab() : nullptr;
}

int CXTPRibbonControlTab::GetItemCount() const {
  CXTPRibbonBar* ribbon = GetRibbonBar();
  return ribbon != nullptr ? ribbon->GetTabCount() : 0;
}

CXTPRibbonTab* CXTPRibbonControlTab::GetItem(int index) const {
  CXTPRibbonBar* ribbon = GetRibbonBar();
  return ribbon != nullptr ? ribbon->GetTab(index) : nullptr;
}

std::string CXTPRibbonControlTab::Describe() const { return "tabrow " + std::to_string(GetID()); }

// ---- system popup ----

CXTPRibbonSystemPopupBar::CXTPRibbonSystemPopupBar() { SetIconSize(CSize(32, 32)); }

// The caller receives the creation reference and must release it once the page has been handed
// over, as AddSystemButton does.
CXTPRibbonSystemPopupBar* CXTPRibbonSystemPopupBar::CreateSystemPopupPage(CXTPCommandBars* bars) {
  auto* page = new CXTPRibbonSystemPopupBar;
  page->SetCommandBars(bars);
  page->SetPosition(xtpBarPopup);
  page->ShowGripper(FALSE);
  return page;
}

// ---- the ribbon ----

CXTPRibbonBar::CXTPRibbonBar() : m_tabRow(new CXTPRibbonControlTab), m_quickAccess(std::make_unique<CXTPControls>(this)) {
  // The tab row is the bar's first control; controls added to the bar
  // itself sit in the tab row after it.
  m_controls->Add(m_tabRow, 0);
  SetBarID(0);
}

// Tabs go first, since their groups' controls were made for this bar and are removed while it is
// still whole. The system button and the customise popup live outside any control set, so their
// references are released by hand; the tab row was handed to m_controls and is not released here.
CXTPRibbonBar::~CXTPRibbonBar() {
  RemoveAllTabs();
  m_quickAccess->RemoveAll();
  if (m_systemButton != nullptr) m_systemButton->InternalRelease();
  if (m_customizePopup != nullptr) m_customizePopup->InternalRelease();
}

// Built on first use and then kept, so its two entries are added once. Without command bars there
// is nothing to create it from and the result is null.
CXTPPopupBar* CXTPRibbonBar::GetCustomizePopup() {
  if (m_customizePopup == nullptr && m_commandBars != nullptr) {
    m_customizePopup = CXTPPopupBar::CreatePopupBar(m_commandBars);
    CXTPControls* items = m_customizePopup->GetControls();
    if (CXTPControl* quickAccess = items->Add(xtpControlButton, static_cast<int>(XTP_ID_RIBBONCUSTOMIZE_QUICKACCESS)))
      quickAccess->SetCaption("Customize Quick Access Toolbar...");
    if (CXTPControl* customize = items->Add(xtpControlButton, static_cast<int>(XTP_ID_CUSTOMIZE)))
      customize->SetCaption("&Customize...");
  }
  return m_customizePopup;
}

// The site is passed as the popup's owner, which is how the chosen command reaches it.
BOOL CXTPRibbonBar::ShowCustomizePopup(CPoint screen) {
  if (m_commandBars == nullptr || !m_commandBars->IsCustomizationEnabled()) return FALSE;
  CXTPPopupBar* popup = GetCustomizePopup();
  if (popup == nullptr) return FALSE;
  popup->Popup(screen.x, screen.y, 0, m_commandBars->GetSite());
  return TRUE;
}

// The right button's release is consumed even when customisation is off and no menu opens, so the
// base class does not see it.
LRESULT CXTPRibbonBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONUP) {
    // The message packs two signed 16-bit client coordinates. Going through short keeps negatives:
    // a low word of 0xFFFB becomes -5, where a plain widening would give 65531. The popup wants
    // screen coordinates, hence the conversion that follows.
    CPoint at(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
              static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
    ClientToScreen(&at);
    ShowCustomizePopup(at);
    return 0;
  }
  return CXTPToolBar::DefWindowProc(message, wParam, lParam);
}

CXTPRibbonTab* CXTPRibbonBar::AddTab(LPCTSTR caption, int id) { return InsertTab(GetTabCount(), caption, id); }

// An index out of range is clamped to the nearest end. The bar owns the tab, and the pointer stays
// valid until RemoveAllTabs or the bar's destruction.
CXTPRibbonTab* CXTPRibbonBar::InsertTab(int index, LPCTSTR caption, int id) {
  auto* tab = new CXTPRibbonTab(this, id, caption);
  index = std::clamp(index, 0, GetTabCount());
  m_tabs.insert(m_tabs.begin() + index, tab);
  // Keeps the same tab selected when one is put at or before it: with tab 1 selected, an insertion
  // at 0 moves it to 2 and so must the index. With no selection, -1 is below any clamped index and
  // stays.
  if (m_selected >= index) ++m_selected;
  // A ribbon's first tab is selected as it is added.
  if (m_selected < 0 && GetTabCount() == 1) m_selected = 0;
  return tab;
}

// Any index outside the list, the -1 of no selection included, gives null; GetSelectedTab relies
// on this.
CXTPRibbonTab* CXTPRibbonBar::GetTab(int index) const {
  return index >= 0 && index < GetTabCount() ? m_tabs[static_cast<std::size_t>(index)] : nullptr;
}

CXTPRibbonTab* CXTPRibbonBar::FindTab(int id) const {
  for (CXTPRibbonTab* tab : m_tabs)
    if (tab->GetID() == id) return tab;
  return nullptr;
}

CXTPRibbonTab* CXTPRibbonBar::GetSelectedTab() const { return GetTab(m_selected); }

CXTPRibbonGroup* CXTPRibbonBar::FindGroup(int id) const {
  for (CXTPRibbonTab* tab : m_tabs)
    if (CXTPRibbonGroup* g = tab->FindGroup(id)) return g;
  return nullptr;
}

// Selecting the current tab again succeeds without notifying the site. Otherwise both
// notifications go out by SendMessage, so the site's handlers finish before this returns. Without
// a site the change is made unasked.
BOOL CXTPRibbonBar::SetCurSel(int index) {
  CXTPRibbonTab* tab = GetTab(index);
  if (index != -1 && (tab == nullptr || !tab->IsVisible())) return FALSE;
  if (index == m_selected) return TRUE;
  CWnd* site = GetSite();
  NMXTPTABCHANGE note{};
  note.hdr.hwndFrom = GetSafeHwnd();
  note.hdr.idFrom = XTP_ID_RIBBONCONTROLTAB;
  note.pTab = tab;
  if (site != nullptr) {
    note.hdr.code = TCN_SELCHANGING;
    // A nonzero answer leaves m_selected untouched, so there is nothing to undo.
    if (site->SendMessage(WM_NOTIFY, XTP_ID_RIBBONCONTROLTAB, reinterpret_cast<LPARAM>(&note)) != 0) return FALSE;
  }
  // The pending-change handler may have rebuilt the tabs.
  if (index >= GetTabCount()) return FALSE;
  m_selected = index;
  if (site != nullptr) {
    note.hdr.code = TCN_SELCHANGE;
    // Fetched again by index, because the tab put in the note earlier may have been deleted by the
    // first handler. It is null when the selection was cleared with -1.
    note.pTab = GetTab(index);
    site->SendMessage(WM_NOTIFY, XTP_ID_RIBBONCONTROLTAB, reinterpret_cast<LPARAM>(&note));
  }
  if (GetSafeHwnd() != nullptr) Invalidate();
  return TRUE;
}

// Changes the selection only if the hidden tab held it.
void CXTPRibbonBar::OnTabHidden(CXTPRibbonTab* tab) {
  if (GetSelectedTab() != tab) return;
  const int from = tab->GetIndex();
  // Looks rightwards from the hidden tab and wraps round. With four tabs and tab 2 hidden, it
  // tries 3, then 0, then 1; the step stops short of the count, so the tab itself is not tried.
  for (int step = 1; step < GetTabCount(); ++step) {
    const int i = (from + step) % GetTabCount();
    if (m_tabs[static_cast<std::size_t>(i)]->IsVisible()) {
      m_selected = i;
      return;
    }
  }
  m_selected = -1;
}

// The list is emptied and the selection cleared before the first delete, so any call back into the
// bar meanwhile sees a ribbon without tabs and not a half-deleted list.
void CXTPRibbonBar::RemoveAllTabs() {
  std::vector<CXTPRibbonTab*> tabs;
  tabs.swap(m_tabs);
  m_selected = -1;
  for (CXTPRibbonTab* tab : tabs) delete tab;
}

// There is one system button per ribbon. A later call returns the same button and popup, changing
// the id only when a nonzero one is given.
CXTPControlPopup* CXTPRibbonBar::AddSystemButton(int id) {
  if (m_systemButton == nullptr) {
    m_systemButton = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
    m_systemButton->SetID(id);
    m_systemButton->SetFlags(xtpFlagManualUpdate);
    // The button is in no control set that would give it a parent, so it is set here.
    m_systemButton->m_parent = this;
    CXTPRibbonSystemPopupBar* popup = CXTPRibbonSystemPopupBar::CreateSystemPopupPage(m_commandBars);
    popup->ShowGripper(TRUE);
    m_systemButton->SetCommandBar(popup);
    // Gives up the creation reference, which must wait until the button has been given the popup.
    popup->InternalRelease();
  } else if (id != 0) {
    m_systemButton->SetID(id);
  }
  return m_systemButton;
}

void CXTPRibbonBar::ShowSystemButton(BOOL show) {
  if (m_systemButton != nullptr) m_systemButton->SetVisible(show);
}

BOOL CXTPRibbonBar::IsSystemButtonVisible() const { return m_systemButton != nullptr && m_systemButton->IsVisible(); }

// The order is the order in which update handlers run. The result is a snapshot: a handler that
// selects another tab does not alter a list already returned.
std::vector<CXTPControl*> CXTPRibbonBar::GetUpdatedControls() const {
  std::vector<CXTPControl*> controls;
  controls.push_back(m_tabRow);
  if (m_systemButton != nullptr) controls.push_back(m_systemButton);
  for (int i = 0; i < m_controls->GetCount(); ++i)
    if (m_controls->GetAt(i) != m_tabRow) controls.push_back(m_controls->GetAt(i));
  for (int i = 0; i < m_quickAccess->GetCount(); ++i) controls.push_back(m_quickAccess->GetAt(i));
  if (CXTPRibbonTab* tab = GetSelectedTab())
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      for (int i = 0; i < group->GetCount(); ++i) controls.push_back(group->GetAt(i));
    }
  return controls;
}

// Unlike FindReachable, this lists the groups of every visible tab, selected or not, and ignores
// the minimised state. A contextual tab's line carries its colour's number, for example "tab 5
// Table context2 selected". The tab row's own controls come before the Quick Access ones.
std::vector<std::string> CXTPRibbonBar::DescribeItems() const {
  std::vector<std::string> out;
  if (m_systemButton != nullptr && m_systemButton->IsVisible()) out.push_back("system " + m_systemButton->Describe());
  for (CXTPRibbonTab* tab : m_tabs) {
    if (!tab->IsVisible()) continue;
    std::string line = "tab " + std::to_string(tab->GetID()) + " " + tab->GetCaption().str();
    if (tab->GetContextColor() != xtpRibbonTabContextColorNone) line += " context" + std::to_string(tab->GetContextColor());
    if (tab->IsSelected()) line += " selected";
    out.push_back(line);
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      if (!group->IsVisible()) continue;
      out.push_back("  group " + std::to_string(group->GetID()) + " " + group->GetCaption().str());
      for (int i = 0; i < group->GetCount(); ++i) DescribeControl(group->GetAt(i), "    ", out);
    }
  }
  for (int i = 0; i < m_controls->GetCount(); ++i)
    if (m_controls->GetAt(i) != m_tabRow) DescribeControl(m_controls->GetAt(i), "tabrow ", out);
  if (m_quickAccessShown)
    for (int i = 0; i < m_quickAccess->GetCount(); ++i) DescribeControl(m_quickAccess->GetAt(i), "quickaccess ", out);
  return out;
}

// True also when the tab was already selected; false when it is unknown, hidden or refused by the
// site.
bool CXTPRibbonBar::SelectItem(UINT id) {
  CXTPRibbonTab* tab = FindTab(static_cast<int>(id));
  return tab != nullptr && tab->IsVisible() && SetCurSel(tab->GetIndex());
}

// Finds what a user could press now. The same command may sit in several places, and a hidden or
// disabled copy is passed over in favour of a usable one further on.
CXTPControl* CXTPRibbonBar::FindReachable(UINT id) const {
  auto usable = [id](CXTPControl* c) { return c != nullptr && c->GetID() == static_cast<int>(id) && c->IsVisible() && c->GetEnabled(); };
  if (usable(m_systemButton)) return m_systemButton;
  for (int i = 0; i < m_controls->GetCount(); ++i)
    if (m_controls->GetAt(i) != m_tabRow && usable(m_controls->GetAt(i))) return m_controls->GetAt(i);
  if (m_quickAccessShown)
    for (int i = 0; i < m_quickAccess->GetCount(); ++i)
      if (usable(m_quickAccess->GetAt(i))) return m_quickAccess->GetAt(i);
  // Only the selected tab's groups are on show.
  if (CXTPRibbonTab* tab = GetSelectedTab(); tab != nullptr && !m_minimized)
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      if (!group->IsVisible()) continue;
      for (int i = 0; i < group->GetCount(); ++i)
        if (usable(group->GetAt(i))) return group->GetAt(i);
    }
  return nullptr;
}

// With a selected tab this is 24 + 100 = 124; minimised, or with no tab selected, it is 24.
int CXTPRibbonBar::GetRibbonHeight() const {
  return kTabRowHeight + (m_minimized || GetSelectedTab() == nullptr ? 0 : kGroupsHeight);
}

// The index counts hidden tabs, but a hidden tab or an index outside the list gives an empty
// rectangle.
CRect CXTPRibbonBar::GetTabRect(int index) const {
  // Tabs side by side after the application button, each its caption's
  // width (ampersands dropped) plus padding, hidden tabs taking no room.
  CBitmap pixel;
  // Text can be measured without a window by way of a memory DC, which gets a one-pixel bitmap as
  // its surface. The font must be the one DrawDefault uses, or the captions would not fit their
  // tabs.
  pixel.CreateBitmap(1, 1, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&pixel);
  CFont font;
  font.CreatePointFont(80, "Liberation Sans");
  dc.SelectObject(&font);
  int x = kTabRowLeft;
  for (int i = 0; i < GetTabCount(); ++i) {
    const CXTPRibbonTab* tab = m_tabs[static_cast<std::size_t>(i)];
    if (!tab->IsVisible()) continue;
    CString caption = tab->GetCaption();
    caption.Remove('&');
    // With captions 30 and 40 wide, the first tab runs from 48 to 102 and the second from 102 to
    // 166.
    const int width = dc.GetTextExtent(caption).cx + 2 * kTabPadding;
    if (i == index) {
      // The DC goes before the font and bitmap are destroyed, since a GDI object should not be
      // deleted while selected into a live DC.
      dc.DeleteDC();
      return CRect(x, 0, x + width, kTabRowHeight);
    }
    x += width;
  }
  dc.DeleteDC();
  return CRect(0, 0, 0, 0);
}

// Paints background, tabs and then the captions of the selected tab's visible groups; the groups
// part is skipped for a minimised ribbon.
void CXTPRibbonBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  CFont font;
  font.CreatePointFont(80, "Liberation Sans");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (int i = 0; i < GetTabCount(); ++i) {
    CXTPRibbonTab* tab = m_tabs[static_cast<std::size_t>(i)];
    if (!tab->IsVisible()) continue;
    CRect r = GetTabRect(i);
    if (tab->IsSelected()) dc.FillSolidRect(&r, RGB(255, 255, 255));
    CString caption = tab->GetCaption();
    caption.Remove('&');
    dc.DrawText(caption, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  if (CXTPRibbonTab* tab = GetSelectedTab(); tab != nullptr && !m_minimized) {
    int x = client.left + 4;
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      if (!group->IsVisible()) continue;
      // Captions sit in the lowest 18 pixels of the groups' area, from 106 to 124 below the top.
      // Each is 120 wide with a gap of 4, so they start at 4, 128, 252 and so on from the left
      // edge.
      CRect r(x, client.top + kTabRowHeight + kGroupsHeight - 18, x + 120, client.top + kTabRowHeight + kGroupsHeight);
      dc.DrawText(group->GetCaption(), &r, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
      x += 124;
    }
  }
  // The caller's font goes back in before the local one is destroyed at the end of the function.
  dc.SelectObject(old);
}
