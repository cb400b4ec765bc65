#include <gtest/gtest.h>

#include <string>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/dialogs/OvPropertySheet.h"
#include "winframework/resources/FrameworkResources.h"
#include "worksheet/miniimport/MiniImportPage.h"
#include "worksheet/tests/WorksheetPaint.h"
#include "worksheet/window/VirtualWorksheet.h"

using OvMiniImport::InDataTypes;
using OvMiniImport::Page;

namespace {

enum { Var = 1, Id, Name, Header, Data, Exclude, Num };

Page::TypeList* MakeTypes(int count = 7) {
  auto* types = new Page::TypeList{
      {"Var", false, 1, RGB(200, 200, 200), 0},
      {"ID", true, 3, RGB(255, 0, 0), InDataTypes::EntireColumn | InDataTypes::OneColumn | InDataTypes::Unique},
      {"Name", false, 3, RGB(0, 255, 0), InDataTypes::EntireColumn | InDataTypes::OneColumn},
      {"Header", true, 2, RGB(0, 0, 255), InDataTypes::EntireRow | InDataTypes::OneRow},
      {"Data", true, 1, RGB(255, 255, 255), InDataTypes::EntireRow | InDataTypes::Data},
      {"Exclude", false, 4, RGB(90, 90, 90), InDataTypes::Exclude | InDataTypes::EntireRow},
      {"Num", false, 1, RGB(255, 255, 0), InDataTypes::Numeric},
  };
  types->resize(static_cast<std::size_t>(count));
  return types;
}

// The wizard buttons the sheet shows enabled.
DWORD EnabledWizardButtons(CPropertySheet& sheet) {
  DWORD flags = 0;
  auto on = [&](UINT id) {
    CWnd* button = sheet.GetDlgItem(static_cast<int>(id));
    return button != nullptr && button->IsWindowEnabled() && button->IsWindowVisible();
  };
  if (on(ID_WIZBACK)) flags |= PSWIZB_BACK;
  if (on(ID_WIZNEXT)) flags |= PSWIZB_NEXT;
  if (on(ID_WIZFINISH)) flags |= PSWIZB_FINISH;
  return flags;
}

class PageTest : public ::testing::Test {
protected:
  void Fill(const std::vector<std::vector<const char*>>& rows) {
    sheet.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.SetCellValue(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
  }
  // A worksheet window over the sheet, for selections.
  void Show() {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 600, 400), 1));
    PaintWorksheetOnce(window);
  }
  void Select(int c1, int r1, int c2, int r2, int region = 1) {
    const CPoint from(c1, r1), to(c2, r2);
    window.SetSelection(&from, &to, region);
  }

  ui::test::Driver driver;
  CString title;  // of the last input dialog shown
  OvMiniImport::Interface sheet;
  CWnd parent;
  VirtualWorksheet window;
};

}  // namespace

TEST_F(PageTest, ExclusiveTypesMoveAndCellsTakeTheHigherPriority) {
  Fill({{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  ASSERT_EQ(page.GetColumnTypes().size(), 3u);
  page.SetColumnType(1, Id);
  page.SetColumnType(2, Id);
  EXPECT_EQ(page.GetColumnType(1), Var) << "the old holder returns to the default";
  EXPECT_EQ(page.GetColumnType(2), Id);
  EXPECT_EQ(page.FindTypeStr("Name"), Name);
  EXPECT_EQ(page.FindTypeStr("name"), -1);
  EXPECT_EQ(page.GetRows("nothing"), 0);
  EXPECT_EQ(page.GetCols("ID"), 1);
  int x = 0;
  // Column ID (priority 3) over row Data (1); equal priorities go to the row.
  EXPECT_EQ(sheet.GetFieldDef(2, 1, true)->GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(page.GetDynamicFieldDef(1, 1, x)->GetColor(), RGB(255, 255, 255));
  page.SetRowType(1, Header);
  EXPECT_EQ(page.GetDynamicFieldDef(2, 1, x)->GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(page.GetDynamicFieldDef(3, 1, x)->GetColor(), RGB(0, 0, 255));
}

TEST_F(PageTest, TypeButtonsMarkRowsOrColumnsAndRefuseWrongSelections) {
  Fill({{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}});
  Show();
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  Select(1, 1, 2, 2);
  page.OnButton(Name);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "You can only select one column.");
  Select(2, 2, 2, 2);
  page.OnButton(Id);
  EXPECT_EQ(driver.MessageBoxes().back().text, "You must select the entire column.");
  EXPECT_EQ(page.GetColumnType(2), Var);
  Select(2, 0, 2, 0);
  page.OnButton(Id);
  EXPECT_EQ(page.GetColumnType(2), Id);
  // A plain type on a block marks the block's rows.
  Select(1, 2, 2, 3);
  page.OnButton(Num);
  EXPECT_EQ(page.GetRowType(2), Num);
  EXPECT_EQ(page.GetRowType(3), Num);
  EXPECT_EQ(page.GetColumnType(1), Var);
  // A one-row type with two regions: the first is marked, then refused.
  Select(0, 1, 0, 1);
  Select(0, 3, 0, 3, 2);
  page.OnButton(Header);
  EXPECT_EQ(page.GetRowType(1), Header);
  EXPECT_EQ(driver.MessageBoxes().back().text, "You can only select one row.");
}

TEST_F(PageTest, AutomaticMarkingFindsTheHeaderRow) {
  Fill({{"", "", "", ""}, {"id", "x", "name", "y"}, {"a", "1", "p", "2"}, {"b", "3", "q", "4"}, {"c", "5", "r", "6"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  EXPECT_TRUE(page.AutoColorSpreadSheet());
  EXPECT_EQ(page.GetColumnType(1), Id);
  EXPECT_EQ(page.GetColumnType(3), Name);
  EXPECT_EQ(page.GetColumnType(2), Num) << "the first default column with a number below the header";
  EXPECT_EQ(page.GetColumnType(4), Var);
  EXPECT_EQ(page.GetRowType(2), Header);
  EXPECT_EQ(page.GetRowType(1), 7) << "rows above the header take the last type";
  EXPECT_EQ(page.GetRowType(3), Data);
}

TEST_F(PageTest, AutomaticMarkingWithoutAHeaderMarksRowOne) {
  Fill({{"q", "w"}, {"e", "r"}, {"t", "y"}, {"u", "i"}, {"id", "name"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  EXPECT_FALSE(page.AutoColorSpreadSheet()) << "a name in row 5 is not found";
  EXPECT_EQ(page.GetRowType(1), Header);
  EXPECT_EQ(page.GetColumnType(1), Var);
}

TEST_F(PageTest, ChecksBeforeLeaving) {
  Fill({{"id", "x"}, {"abc", "1"}, {"ABC", "2"}, {"", "3"}});
  Show();
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  page.ResetFormating(Data, Var);
  EXPECT_FALSE(page.CheckData());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Please specify the column that contains the ID!");
  page.SetColumnType(1, Id);
  EXPECT_FALSE(page.CheckData());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Please specify the Header row!");
  page.SetRowType(1, Header);
  EXPECT_FALSE(page.CheckData()) << "abc and ABC repeat";
  EXPECT_EQ(driver.MessageBoxes().back().text, "The ID in row 3 is not unique.");
  EXPECT_EQ(window.GetActiveCell(), CPoint(1, 3));
  sheet.SetCellValue(1, 3, "");
  EXPECT_TRUE(page.CheckData()) << "empty cells never repeat";
}

TEST_F(PageTest, ThePageShowsOneButtonPerTypeAndOnlyFinishWhenAlone) {
  Fill({{"id", "x"}, {"a", "1"}});
  Page page(&sheet, MakeTypes(3), 1, 1, 0);
  OvPropertySheet wizard("Import");
  wizard.SetWizardMode();
  wizard.AddPage(&page);
  DWORD buttons = 0;
  bool visible[7] = {};
  bool commandsVisible = true;
  driver.ScriptSheet([&](CPropertySheet& s) {
    buttons = EnabledWizardButtons(s);
    for (int i = 0; i < 7; ++i) visible[i] = page.TypeButton(i + 1).IsWindowVisible() != FALSE;
    commandsVisible = page.CommandsButton().IsWindowVisible() != FALSE;
    s.EndDialog(IDCANCEL);
  });
  wizard.DoModal();
  EXPECT_EQ(buttons, PSWIZB_FINISH);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(visible[i]) << 22049 + i;
  for (int i = 3; i < 7; ++i) EXPECT_FALSE(visible[i]) << 22049 + i;
  EXPECT_FALSE(commandsVisible) << "no menu id: no commands button";
  EXPECT_EQ(page.TypeButton(2).GetText(), "ID");
  EXPECT_EQ(page.TypeButton(2).GetCommand(), 22050u);
}

TEST_F(PageTest, TheFirstOfTwoPagesShowsOnlyNext) {
  Fill({{"id", "x"}, {"a", "1"}});
  Page page(&sheet, MakeTypes(3), 1, 1, 0);
  OvPropertyPage other(Page::kTemplateId);
  OvPropertySheet wizard("Import");
  wizard.SetWizardMode();
  wizard.AddPage(&page);
  wizard.AddPage(&other);
  DWORD buttons = 0;
  driver.ScriptSheet([&](CPropertySheet& s) {
    buttons = EnabledWizardButtons(s);
    s.EndDialog(IDCANCEL);
  });
  wizard.DoModal();
  EXPECT_EQ(buttons, PSWIZB_NEXT);
}

TEST_F(PageTest, TheTypeListsFollowTheSheetAndATranspositionSwapsThem) {
  Fill({{"a", "b", "c"}, {"1", "2", "3"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  page.SetColumnType(2, Name);
  sheet.AddColumn(1, 2);
  ASSERT_EQ(page.GetColumnTypes().size(), 5u);
  EXPECT_EQ(page.GetColumnType(1), Var);
  EXPECT_EQ(page.GetColumnType(4), Name);
  sheet.DeleteColumn(1, 2);
  EXPECT_EQ(page.GetColumnType(2), Name);
  sheet.AddRow(3, 1);
  EXPECT_EQ(page.GetRowTypes().size(), 3u);
  page.SetRowType(1, Header);
  sheet.OnTranspose();
  ASSERT_EQ(page.GetColumnTypes().size(), 3u);
  ASSERT_EQ(page.GetRowTypes().size(), 3u);
  // After the swap the automatic marking ran (no row-or-column type in the
  // list): every row and column is marked afresh.
  EXPECT_EQ(page.GetColumnType(1), Var);
}

TEST_F(PageTest, NextWithARequiredTypeUnplacedStaysOnThePage) {
  Fill({{"a", "b"}, {"1", "2"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  page.ResetFormating(Data, Var);
  EXPECT_EQ(page.OnWizardNext(), -1);
  EXPECT_FALSE(driver.MessageBoxes().empty());
}

TEST_F(PageTest, KeysTypedInTheWorksheetBecomeItsCommands) {
  Fill({{"id", "x"}, {"a", "1"}});
  Page page(&sheet, MakeTypes(3), 1, 1, 0);
  OvPropertySheet wizard("Import");
  wizard.SetWizardMode();
  wizard.AddPage(&page);
  bool worksheetTakesIt = false, elsewhere = true;
  driver.ScriptSheet([&](CPropertySheet& s) {
    VirtualWorksheet* worksheet = page.WorksheetControl().GetWorksheetWindow();
    ASSERT_NE(worksheet, nullptr);
    ui::SetKeyDown(VK_CONTROL, true);
    MSG msg{};
    msg.hwnd = worksheet->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = 'Z';
    worksheetTakesIt = page.PreTranslateMessage(&msg) != FALSE;
    msg.hwnd = page.GetSafeHwnd();
    elsewhere = page.PreTranslateMessage(&msg) != FALSE;
    ui::SetKeyDown(VK_CONTROL, false);
    s.EndDialog(IDCANCEL);
  });
  wizard.DoModal();
  EXPECT_TRUE(worksheetTakesIt);
  EXPECT_FALSE(elsewhere);
}

TEST_F(PageTest, SearchAndExcludeMarksTheMatchingRowsOrAllOthers) {
  Fill({{"alpha", "x"}, {"apple", "1"}, {"Avocado", "2"}, {"pear", "3"}, {"banana", "4"}});
  Show();
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  page.SetRowType(1, Header);
  // A block of cells is refused.
  Select(1, 1, 2, 2);
  page.OnExcludeType();
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Please select one entire row or column.");
  EXPECT_EQ(page.GetRowType(2), Data);

  auto search = [&](const char* expression, int choice) {
    driver.ScriptModal(OvFrameworkIds::kInputDialogOptions, [&, expression, choice](CDialog& d) {
      d.GetWindowText(title);
      driver.ReplaceText(d, OvInputDialog::kEditId, expression);
      driver.ChooseComboEntry(d, OvInputDialog::kOptionsId, choice);
      driver.Click(d, IDOK);
    });
    page.OnExcludeType();
  };
  Select(1, 0, 1, 0);
  search("a*", 1);  // "Exclude the matching."
  EXPECT_EQ(std::string(title.GetString()), "Search and exclude");
  EXPECT_EQ(page.GetRowType(1), Header) << "a one-row type is never excluded";
  EXPECT_EQ(page.GetRowType(2), Exclude);
  EXPECT_EQ(page.GetRowType(3), Exclude) << "letter case does not count";
  EXPECT_EQ(page.GetRowType(4), Data);
  EXPECT_EQ(page.GetRowType(5), Data);
  search("p*", 0);  // "Exclude all except those who match."
  EXPECT_EQ(page.GetRowType(4), Data);
  EXPECT_EQ(page.GetRowType(5), Exclude);
  EXPECT_EQ(page.GetRowType(1), Header);
}

TEST_F(PageTest, HeaderSearchLooksInTheFirstFourRowsAndTenColumnsOnly) {
  struct Case {
    const char* what;
    std::vector<std::vector<const char*>> rows;
    bool found;
    int idColumn;  // the column that holds ID afterwards, 0 for none
  };
  const std::vector<Case> cases = {
      {"names in rows 1 and 3", {{"id", "x"}, {"a", "1"}, {"b", "name"}, {"c", "3"}, {"d", "4"}}, false, 1},
      {"a sheet of 4 rows is searched in rows 1 to 3", {{"q", "w"}, {"e", "r"}, {"t", "y"}, {"id", "1"}}, false, 0},
      {"column 11 is not searched",
       {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "id"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1"}},
       false,
       0},
      {"column 10 is", {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "id"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
       true,
       10},
  };
  for (const Case& c : cases) {
    Fill(c.rows);
    Page page(&sheet, MakeTypes(), Data, Var, 0);
    EXPECT_EQ(page.AutoColorSpreadSheet(), c.found) << c.what;
    EXPECT_EQ(std::max(0, page.FindNextColumn(Id, 0)), c.idColumn) << c.what;
  }
  // An empty row is excluded whether or not a header is found.
  Fill({{"q", "w"}, {"e", "r"}, {"", ""}, {"t", "y"}});
  Page page(&sheet, MakeTypes(), Data, Var, 0);
  EXPECT_FALSE(page.AutoColorSpreadSheet());
  EXPECT_EQ(page.GetRowType(1), Header);
  EXPECT_EQ(page.GetRowType(3), Exclude);
  EXPECT_EQ(page.GetRowType(4), Data);
}
