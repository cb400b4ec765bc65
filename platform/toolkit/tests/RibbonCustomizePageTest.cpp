/*
 * Checks the two customisation pages of an options sheet against a real ribbon frame: how
 * categories are read from a menu resource, and how clicks on the pages change the ribbon.
 * OptionsSheet builds the frame first and then hands its command bars to the pages, so both pages
 * act on the same ribbon. Each sheet test installs a script before DoModal, and the script does
 * the clicking and ends the sheet. Lists are compared as plain strings, read either from a page's
 * list box or from the Quick Access bar itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPRibbonCustomizePage.h"
#include "platform/toolkit/tests/RibbonFrameTestFixture.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"

namespace {

using namespace ribbontest;

constexpr UINT kMainMenu = 22128;

void RegisterMainMenu() {
  // The items are stored flat: a popup's items follow it directly, and MF_END marks the last entry
  // of its level. "Export" thus closes File's level with one item of its own, and "Edit" closes
  // the top level.
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP, 0, "&File"},
      {MF_STRING, kNew, "&New\tCtrl+N"},
      {MF_STRING, kSave, "&Save"},
      {MF_STRING, 57665, "E&xit %s"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_POPUP | MF_END, 0, "Export"},
      {MF_STRING | MF_END, 33052, "Save as a &report"},
      {MF_POPUP | MF_END, 0, "&Edit"},
      {MF_STRING | MF_END, kCut, "Cu&t"},
  };
  static const OvResource resources[] = {{RT_MENU, kMainMenu, nullptr, menu, sizeof menu}};
  // Function-local statics are initialised once, so repeated calls register the menu a single
  // time, and the tables stay valid until the program ends.
  static const OvResourceRegistrar registrar(nullptr, resources, std::size(resources));
}

// Reads the bar, not the page's list, so a test can tell whether a change really reached the
// ribbon.
std::vector<std::string> QuickAccess(CXTPRibbonBar& ribbon) {
  std::vector<std::string> out;
  for (int i = 0; i < ribbon.GetQuickAccessControls()->GetCount(); ++i)
    out.push_back(ribbon.GetQuickAccessControls()->GetAt(i)->GetCaption().str());
  return out;
}

std::vector<std::string> Entries(CListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    out.push_back(text.str());
  }
  return out;
}

// The main frame and its Options sheet with the ribbon's two pages, each
// holding the main menu's categories.
struct OptionsSheet {
  // Members are initialised in declaration order, whatever the order written here. frame and built
  // must stay ahead of the pages, because the pages ask the frame for its command bars.
  OptionsSheet()
      : built(BuildFrame(frame)),
        sheet("Options", &frame),
        ribbonPage(frame.GetCommandBars()),
        quickPage(frame.GetCommandBars()) {
    // Without a built frame the pages stay empty and categories stays false, so Ready reports the
    // failure.
    if (!built) return;
    categories = ribbonPage.AddCategories(kMainMenu) && quickPage.AddCategories(kMainMenu);
    sheet.AddPage(&ribbonPage);
    sheet.AddPage(&quickPage);
  }
  bool Ready() const { return built && categories; }
  static bool BuildFrame(MainFrame& f) {
    // The menu has to be registered before the constructor body calls AddCategories with its id.
    RegisterMainMenu();
    return f.Build();
  }

  MainFrame frame;
  bool built;
  bool categories = false;
  CXTPPropertySheet sheet;
  CXTPRibbonCustomizePage ribbonPage;
  CXTPRibbonCustomizeQuickAccessPage quickPage;
};

TEST(RibbonCustomizePageTest, CategoriesComeFromTheMenusPopups) {
  RegisterMainMenu();
  const std::vector<CXTPCustomizeCategory> categories = XTPCustomizeCategoriesOf(kMainMenu);
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].name, "File");
  // Separators are left out and the nested Export popup is flattened into File, leaving New, Save,
  // Exit and the report command.
  ASSERT_EQ(categories[0].commands.size(), 4u);
  // The name loses both the "&" mark and the shortcut text after the tab character.
  EXPECT_EQ(categories[0].commands[0], std::make_pair(static_cast<UINT>(kNew), CString("New")));
  // The program's name where the menu has "%s".
  EXPECT_EQ(categories[0].commands[2].second, "Exit " + std::string(OvGetAppName().GetString()));
  EXPECT_EQ(categories[0].commands[3].second, "Save as a report");
  EXPECT_EQ(categories[1].name, "Edit");
  // An id with no menu behind it gives an empty list.
  EXPECT_TRUE(XTPCustomizeCategoriesOf(22999).empty());
}

TEST(RibbonCustomizePageTest, TheOptionsSheetsPagesChangeTheRibbonAsTheUserActs) {
  ui::test::Driver driver;
  OptionsSheet options;
  ASSERT_TRUE(options.Ready());
  options.sheet.SetNavigator(new CXTPPropertyPageListNavigator);
  bool ran = false;
  driver.ScriptSheet([&](CPropertySheet& s) {
    ran = true;
    // The ribbon page: hide the Model tab.
    auto& tabs = ui::test::Driver::Get<CListBox>(options.ribbonPage, CXTPRibbonCustomizePage::kTabs);
    EXPECT_EQ(Entries(tabs), (std::vector<std::string>{"Report", "Model", "Tools"}));
    // Entry 1 is Model. The list shows all tabs, hidden ones with a suffix, so the positions don't
    // shift when a tab is hidden.
    driver.ClickListBoxEntry(tabs, 1);
    driver.Click(options.ribbonPage, CXTPRibbonCustomizePage::kHideTab);
    EXPECT_FALSE(options.frame.ribbon->FindTab(kTabModel)->IsVisible());
    EXPECT_EQ(Entries(tabs), (std::vector<std::string>{"Report", "Model (hidden)", "Tools"}));
    // The tab stays selected: Show brings it back.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    driver.Click(options.ribbonPage, CXTPRibbonCustomizePage::kShowTab);
    EXPECT_TRUE(options.frame.ribbon->FindTab(kTabModel)->IsVisible());
    driver.Click(options.ribbonPage, CXTPRibbonCustomizePage::kHideTab);

    // The Quick Access page: add New, remove Save, then reset.
    driver.SelectPage(s, 1);
    auto& commands = ui::test::Driver::Get<CListBox>(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kCommands);
    auto& quick = ui::test::Driver::Get<CListBox>(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kQuickAccess);
    // The first category, File, is shown without the test choosing one.
    EXPECT_EQ(Entries(commands),
              (std::vector<std::string>{"New", "Save", "Exit " + std::string(OvGetAppName().GetString()), "Save as a report"}));
    driver.ClickListBoxEntry(commands, 0);
    driver.Click(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kAdd);
    // A new control goes to the end of the bar.
    EXPECT_EQ(Entries(quick), (std::vector<std::string>{"Save", "Print", "New"}));
    driver.Click(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kAdd);  // already there
    EXPECT_EQ(Entries(quick).size(), 3u);
    // Entry 0 is Save, so Print and New remain.
    driver.ClickListBoxEntry(quick, 0);
    driver.Click(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kRemove);
    // The bar already shows the removal while the sheet is still open: the buttons act at once and
    // don't wait for OK.
    EXPECT_EQ(QuickAccess(*options.frame.ribbon), (std::vector<std::string>{"Print", "New"}));
    // Category 1 is Edit, whose only command is Cut.
    driver.ChooseComboEntry(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kCategories, 1);
    EXPECT_EQ(Entries(commands), (std::vector<std::string>{"Cut"}));
    driver.Click(options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kReset);
    // Reset undoes both changes: Save returns to its old place and the added New disappears.
    EXPECT_EQ(Entries(quick), (std::vector<std::string>{"Save", "Print"}));
    s.EndDialog(IDOK);
  });
  options.sheet.DoModal();
  EXPECT_TRUE(ran);
  // Closing the sheet with OK must not bring the earlier edits back.
  EXPECT_EQ(QuickAccess(*options.frame.ribbon), (std::vector<std::string>{"Save", "Print"}));
  options.frame.DestroyWindow();
}

// Every list of the two pages takes the user's selection: a click, a
// double click and the arrow keys each select an entry.
TEST(RibbonCustomizePageTest, EachListOfThePagesTakesAClickADoubleClickAndTheArrowKeys) {
  ui::test::Driver driver;
  OptionsSheet options;
  ASSERT_TRUE(options.Ready());
  bool ran = false;
  driver.ScriptSheet([&](CPropertySheet& s) {
    ran = true;
    struct List {
      int page;
      CWnd* host;
      UINT id;
      const char* name;
    };
    // Each row names the page to select first, the window that owns the list, the list's id and a
    // label for failure messages.
    const List lists[] = {
        {0, &options.ribbonPage, CXTPRibbonCustomizePage::kCommands, "Customize Ribbon's commands"},
        {0, &options.ribbonPage, CXTPRibbonCustomizePage::kTabs, "Customize Ribbon's tabs"},
        {1, &options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kCommands, "Quick Access's commands"},
        {1, &options.quickPage, CXTPRibbonCustomizeQuickAccessPage::kQuickAccess, "the Quick Access bar's controls"},
    };
    for (const List& l : lists) {
      SCOPED_TRACE(l.name);
      driver.SelectPage(s, l.page);
      auto& list = ui::test::Driver::Get<CListBox>(*l.host, static_cast<int>(l.id));
      // The steps below use entries 0 and 1, so a shorter list couldn't be tested.
      ASSERT_GE(list.GetCount(), 2);
      EXPECT_NE(list.GetStyle() & WS_TABSTOP, 0u) << "Tab reaches the list";
      // Each step starts from the selection the previous one left, so their order matters. With
      // four entries the selection goes 1, 0, 1, 3, 2; with two it goes 1, 0, 1, 1, 0.
      driver.ClickListBoxEntry(list, 1);
      EXPECT_EQ(list.GetCurSel(), 1) << "click";
      driver.DoubleClickListBoxEntry(list, 0);
      EXPECT_EQ(list.GetCurSel(), 0) << "double click";
      driver.PressKey(list, VK_DOWN);
      EXPECT_EQ(list.GetCurSel(), 1) << "Down";
      driver.PressKey(list, VK_END);
      EXPECT_EQ(list.GetCurSel(), list.GetCount() - 1) << "End";
      driver.PressKey(list, VK_UP);
      EXPECT_EQ(list.GetCurSel(), list.GetCount() - 2) << "Up";
    }
    s.EndDialog(IDOK);
  });
  options.sheet.DoModal();
  EXPECT_TRUE(ran);
  options.frame.DestroyWindow();
}

}  // namespace
