#pragma once
// The ribbon's pages of an options sheet: the customisation page (which
// tabs the ribbon shows, and the commands by category) and the Quick
// Access page (the commands by category and the Quick Access bar's
// controls: add, remove, reset to the recorded set). Both take their
// categories from a menu resource: each top-level popup is a category, its
// items (sub-menus included, separators left out) its commands. The page
// changes the ribbon at once, as the user acts.
#include <utility>
#include <vector>

#include "platform/toolkit/ResizeDialog.h"

class CXTPCommandBars;
class CXTPRibbonBar;

struct CXTPCustomizeCategory {
  CString name;
  std::vector<std::pair<UINT, CString>> commands;
};

// The categories of menu resource menuId (empty when it is missing).
std::vector<CXTPCustomizeCategory> XTPCustomizeCategoriesOf(UINT menuId);

class CXTPRibbonCustomizeQuickAccessPage : public CXTPPropertyPage {
public:
  // The controls of the page's template.
  enum : UINT { kTemplateId = 9622, kCategories = 1001, kCommands = 1002, kQuickAccess = 1003, kAdd = 1004,
                kRemove = 1005, kReset = 1006 };
  explicit CXTPRibbonCustomizeQuickAccessPage(CXTPCommandBars* bars);
  BOOL AddCategories(UINT menuId);
  const std::vector<CXTPCustomizeCategory>& GetCategories() const { return m_categories; }
  // What the page's buttons do; false when nothing changed.
  bool AddToQuickAccess(UINT command);
  bool RemoveFromQuickAccess(int index);
  void ResetQuickAccess();
  BOOL OnInitDialog() override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  CXTPRibbonBar* Ribbon() const;
  void FillCommands();
  void FillQuickAccess();
  CXTPCommandBars* m_bars;
  std::vector<CXTPCustomizeCategory> m_categories;
};

class CXTPRibbonCustomizePage : public CXTPPropertyPage {
public:
  enum : UINT { kTemplateId = 9621, kCategories = 1001, kCommands = 1002, kTabs = 1003, kShowTab = 1004,
                kHideTab = 1005 };
  explicit CXTPRibbonCustomizePage(CXTPCommandBars* bars);
  BOOL AddCategories(UINT menuId);
  const std::vector<CXTPCustomizeCategory>& GetCategories() const { return m_categories; }
  // Shows or hides the ribbon's tab of id; false when there is none.
  bool ShowTab(int tabId, BOOL show);
  BOOL OnInitDialog() override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  CXTPRibbonBar* Ribbon() const;
  void FillTabs();
  void FillCommands();
  CXTPCommandBars* m_bars;
  std::vector<CXTPCustomizeCategory> m_categories;
};
