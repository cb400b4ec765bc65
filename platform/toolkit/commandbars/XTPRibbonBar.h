#pragma once
// The ribbon: a row of tabs (ids and captions, contextual tabs by colour),
// each tab a list of groups, each group a list of controls in order; the
// application (system) button with its popup; the Quick Access bar; and
// controls right-aligned in the tab row. The tab row is itself a control
// (XTP_ID_RIBBONCONTROLTAB) so that the site's update handler of 9604 runs
// in the update pass, before the controls of the selected tab's groups.
// Selecting a tab tells the site (WM_NOTIFY from 9604): TCN_SELCHANGING
// first, whose nonzero answer keeps the old tab, then TCN_SELCHANGE.
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"

class CXTPRibbonBar;
class CXTPRibbonGroup;
class CXTPRibbonTab;

class CXTPRibbonGroup : public CCmdTarget {
public:
  CXTPRibbonGroup(CXTPRibbonTab* tab, int id, LPCTSTR caption);
  ~CXTPRibbonGroup() override;
  int GetID() const { return m_id; }
  const CString& GetCaption() const { return m_caption; }
  // A new caption redraws the ribbon (a count in a caption follows what it
  // counts).
  void SetCaption(LPCTSTR caption);
  BOOL IsVisible() const { return m_visible; }
  void SetVisible(BOOL visible) { m_visible = visible; }
  CXTPRibbonTab* GetParentTab() const { return m_tab; }
  CXTPRibbonBar* GetRibbonBar() const;
  // Controls, made as a bar's Add makes them (through the create-control
  // request).
  CXTPControl* Add(XTPControlType type, int id, LPCTSTR caption = nullptr, int before = -1, BOOL temporary = FALSE);
  // Takes over the caller's reference.
  CXTPControl* Add(CXTPControl* control, int id, LPCTSTR caption = nullptr, int before = -1, BOOL temporary = FALSE);
  int GetCount() const;
  CXTPControl* GetAt(int index) const;
  CXTPControl* FindControl(int id) const;
  CXTPControls* GetControls() const { return m_controls.get(); }
  void Remove(CXTPControl* control);
  void RemoveAll();
  // The dialog launcher in the caption (its command id, 0: none).
  void ShowOptionButton(BOOL show = TRUE) { m_optionButton = show; }
  BOOL IsOptionButtonVisible() const { return m_optionButton; }
  CXTPControl* GetControlGroupOption() const { return m_option; }
  void SetControlsGrouping(BOOL grouping = TRUE) { m_grouping = grouping; }
  void SetControlsCentering(BOOL centering = TRUE) { m_centering = centering; }
  void SetIconId(int id) { m_iconId = id; }
  int GetIconId() const { return m_iconId != 0 ? m_iconId : m_id; }

private:
  CXTPRibbonTab* m_tab;
  int m_id;
  CString m_caption;
  BOOL m_visible = TRUE;
  std::unique_ptr<CXTPControls> m_controls;
  CXTPControl* m_option;
  BOOL m_optionButton = FALSE;
  BOOL m_grouping = FALSE;
  BOOL m_centering = FALSE;
  int m_iconId = 0;
};

class CXTPRibbonGroups {
public:
  explicit CXTPRibbonGroups(CXTPRibbonTab* tab) : m_tab(tab) {}
  ~CXTPRibbonGroups();
  // A group captioned caption (null: the string resource of id).
  CXTPRibbonGroup* Add(LPCTSTR caption, int id = 0);
  CXTPRibbonGroup* InsertAt(int index, LPCTSTR caption, int id = 0);
  int GetCount() const { return static_cast<int>(m_groups.size()); }
  CXTPRibbonGroup* GetAt(int index) const;
  CXTPRibbonGroup* Find(int id) const;
  void Remove(int index);
  void RemoveAll();

private:
  CXTPRibbonTab* m_tab;
  std::vector<CXTPRibbonGroup*> m_groups;
};

class CXTPRibbonTab : public CCmdTarget {
public:
  CXTPRibbonTab(CXTPRibbonBar* ribbon, int id, LPCTSTR caption);
  ~CXTPRibbonTab() override;
  int GetID() const { return m_id; }
  const CString& GetCaption() const { return m_caption; }
  // A new caption redraws the ribbon.
  void SetCaption(LPCTSTR caption);
  BOOL IsVisible() const { return m_visible; }
  // Hiding the selected tab selects the next visible one (none when no tab
  // is left).
  void SetVisible(BOOL visible);
  BOOL IsSelected() const;
  void Select();
  int GetIndex() const;
  CXTPRibbonBar* GetRibbonBar() const { return m_ribbon; }
  CXTPRibbonGroups* GetGroups() { return &m_groups; }
  CXTPRibbonGroup* AddGroup(LPCTSTR caption, int id = 0) { return m_groups.Add(caption, id); }
  CXTPRibbonGroup* AddGroup(int id) { return m_groups.Add(nullptr, id); }
  CXTPRibbonGroup* FindGroup(int id) const { return m_groups.Find(id); }
  XTPRibbonTabContextColor GetContextColor() const { return m_contextColor; }
  // A contextual tab: its colour and the caption of its context header.
  void SetContextTab(XTPRibbonTabContextColor color, LPCTSTR contextCaption = nullptr);
  const CString& GetContextCaption() const { return m_contextCaption; }

private:
  CXTPRibbonBar* m_ribbon;
  int m_id;
  CString m_caption;
  BOOL m_visible = TRUE;
  CXTPRibbonGroups m_groups{this};
  XTPRibbonTabContextColor m_contextColor = xtpRibbonTabContextColorNone;
  CString m_contextCaption;
};

// The tab row as a control: its update handler is the site's 9604 rule.
class CXTPRibbonControlTab : public CXTPControl {
  DECLARE_DYNCREATE(CXTPRibbonControlTab)

public:
  CXTPRibbonControlTab();
  CXTPRibbonBar* GetRibbonBar() const;
  CXTPRibbonTab* GetSelectedItem() const;
  int GetItemCount() const;
  CXTPRibbonTab* GetItem(int index) const;
  std::string Describe() const override;
};

// The application button's popup: a popup bar with large images.
class CXTPRibbonSystemPopupBar : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPRibbonSystemPopupBar)

public:
  CXTPRibbonSystemPopupBar();
  // A page of the application menu (a popup of a split or drop-down item).
  static CXTPRibbonSystemPopupBar* CreateSystemPopupPage(CXTPCommandBars* bars);
};

class CXTPRibbonBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CXTPRibbonBar)

public:
  CXTPRibbonBar();
  ~CXTPRibbonBar() override;
  XTPBarType GetType() const override { return xtpBarTypeRibbon; }

  // Tabs in order; a caption of null takes the string resource of id.
  CXTPRibbonTab* AddTab(LPCTSTR caption, int id = 0);
  CXTPRibbonTab* AddTab(int id) { return AddTab(nullptr, id); }
  CXTPRibbonTab* InsertTab(int index, LPCTSTR caption, int id = 0);
  int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
  CXTPRibbonTab* GetTab(int index) const;
  CXTPRibbonTab* FindTab(int id) const;
  CXTPRibbonTab* GetSelectedTab() const;
  // Selects the visible tab at index (-1: none); false when the site
  // refused the change or there is no such visible tab.
  BOOL SetCurSel(int index);
  int GetCurSel() const { return m_selected; }
  void RemoveAllTabs();
  CXTPRibbonControlTab* GetControlTab() const { return m_tabRow; }
  // A group of any tab, the first with id.
  CXTPRibbonGroup* FindGroup(int id) const;

  // The application button: command id, its popup a system popup bar.
  CXTPControlPopup* AddSystemButton(int id = 0);
  CXTPControlPopup* GetSystemButton() const { return m_systemButton; }
  void ShowSystemButton(BOOL show);
  BOOL IsSystemButtonVisible() const;

  // The Quick Access bar's controls (reset returns to the recorded set).
  CXTPControls* GetQuickAccessControls() const { return m_quickAccess.get(); }
  void ShowQuickAccess(BOOL show = TRUE) { m_quickAccessShown = show; }
  BOOL IsQuickAccessVisible() const { return m_quickAccessShown; }
  void ShowQuickAccessBelowRibbon(BOOL below = TRUE) { m_quickAccessBelow = below; }
  BOOL IsQuickAccessBelowRibbon() const { return m_quickAccessBelow; }
  // The ribbon's customise menu, opened by a right press on the bar while
  // the command bars allow customisation: "Customize Quick Access
  // Toolbar..." (9607) and "&Customize..." (35001), whose commands go to
  // the site.
  CXTPPopupBar* GetCustomizePopup();
  // Opens that menu at the screen point; false while customisation is off.
  BOOL ShowCustomizePopup(CPoint screen);
  void SetMinimized(BOOL minimized) { m_minimized = minimized; }
  BOOL IsRibbonMinimized() const { return m_minimized; }
  void EnableFrameTheme(BOOL enable = TRUE) { m_frameTheme = enable; }
  BOOL IsFrameThemeEnabled() const { return m_frameTheme; }
  void SetCloseable(BOOL closeable) { m_closeable = closeable; }

  // The update pass: the tab row, the application button, the tab row's
  // own controls, the Quick Access controls, then the controls of the
  // selected tab's groups (hidden ones too, so a handler can show them).
  std::vector<CXTPControl*> GetUpdatedControls() const override;

  // Driver: "tab <id> <caption>[ selected]", its visible groups
  // ("  group <id> <caption>") and their visible controls ("    <control>"),
  // then "quickaccess" and "tabrow" lines for those controls.
  std::vector<std::string> DescribeItems() const override;
  bool SelectItem(UINT id) override;
  CXTPControl* FindReachable(UINT id) const override;

  // Height of the bar (tab row, groups area; the minimised ribbon only its row).
  int GetRibbonHeight() const;
  // The rectangle of visible tab index in the tab row, as the headless
  // look and the wx peer lay them out (client coordinates of the bar).
  CRect GetTabRect(int index) const;

protected:
  void DrawDefault(CDC& dc) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  friend class CXTPRibbonTab;
  CXTPPopupBar* m_customizePopup = nullptr;
  void OnTabHidden(CXTPRibbonTab* tab);
  std::vector<CXTPRibbonTab*> m_tabs;
  int m_selected = -1;
  CXTPRibbonControlTab* m_tabRow;
  CXTPControlPopup* m_systemButton = nullptr;
  std::unique_ptr<CXTPControls> m_quickAccess;
  BOOL m_quickAccessShown = TRUE;
  BOOL m_quickAccessBelow = FALSE;
  BOOL m_minimized = FALSE;
  BOOL m_frameTheme = FALSE;
  BOOL m_closeable = TRUE;
};
