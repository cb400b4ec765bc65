/*
 * Runs the options sheet with the theme page over a profile that stores theme 2, and checks that a
 * choice in the list takes effect while the sheet is still open and outlasts Cancel. The script
 * runs inside DoModal and gathers the rows and the selection into locals, which are compared
 * afterwards. RecordPaint takes the applier's place and leaves the paint number in a global.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/UserSettings.h"
#include "app/shell/ThemePage.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

int g_appliedPaint = -1;
void RecordPaint(int paint, int, const char*) { g_appliedPaint = paint; }

TEST(ThemePageTest, ListsTheThemesSortedAndAppliesAChoiceAtOnce) {
  ScopedShellFolders folders;
  CWinApp app("Ozmira");
  app.SetRegistryKey("OzmiraThemeTest");
  // Theme 2 appears as row 1 of the sorted list, so a theme's number is not its row.
  app.WriteProfileInt("Settings", "Theme", 2);
  ui::test::Driver driver;
  ThemePage page;
  CPropertySheet sheet("Options");
  sheet.AddPage(&page);
  const auto previous = UserSettings::SetThemeApplier(&RecordPaint, true);
  std::vector<std::string> shown;
  std::string selected;
  driver.ScriptSheet([&](CPropertySheet& s) {
    auto& list = ui::test::Driver::Get<CComboBox>(*s.GetActivePage(), ThemePage::kThemeListId);
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetLBText(i, text);
      shown.push_back(text.GetString());
    }
    CString text;
    list.GetLBText(list.GetCurSel(), text);
    selected = text.GetString();
    // "Windows 7 Blue" is last in alphabetical order.
    driver.ChooseComboEntry(*s.GetActivePage(), ThemePage::kThemeListId, list.GetCount() - 1);
    EXPECT_EQ(12, static_cast<int>(app.GetProfileInt("Settings", "Theme", -1))) << "applied before OK";
    driver.Click(s, IDCANCEL);
  });
  sheet.DoModal();
  // Put back ahead of the ASSERT below, which would leave the test early.
  UserSettings::SetThemeApplier(previous, false);
  ASSERT_EQ(13u, shown.size());
  EXPECT_EQ("Native Win XP", shown[0]);
  EXPECT_EQ("Office 2003", shown[1]);
  EXPECT_EQ("Windows 7 Blue", shown.back());
  EXPECT_EQ("Office 2003", selected) << "the stored theme is selected";
  EXPECT_EQ(12, UserSettings::Instance().GetTheme()) << "Cancel does not undo the choice";
  EXPECT_EQ(5, g_appliedPaint);
}

}  // namespace
