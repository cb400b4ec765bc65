// The import's questions on screen, run by scripts: installing and
// removing the screen interface, the information and select dialogs, the
// file order dialog and the text import wizard over a real reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "fileimport/matlab/MatFile.h"
#include "fileimport/screen/SpectralScreenUserInterface.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDConstraints.h"
#include "fileimport/spectral/USDImportWizard.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "fileimport/screen/ImportScreenUserInterface.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/ResizableLayout.h"
#include "platform/window/headless/Driver.h"

namespace {

using importtest::TempFolder;

// Runs the import's questions through real dialogs on a headless window driver. The fixture
// installs the screen interface before a test and removes it afterwards, so
// ImportUserInterface::Get() answers with dialogs while the test body runs. The dialogs are modal,
// so a test first queues a script with ScriptModal or ScriptSheet and then makes the call that
// opens the dialog. The script runs inside that call, and what it sees is either checked on the
// spot or carried out in captured locals. After the call the test compares what the caller
// received with what the script clicked.
class ScreenUi : public ::testing::Test {
protected:
  void SetUp() override {
    ImportScreenUserInterface::InstallOnScreen();
    // Fetched after the install, because Get() returns a different object before it; a pointer
    // taken earlier would lead to the headless answers.
    ui = &ImportUserInterface::Get();
  }
  void TearDown() override { ImportScreenUserInterface::Uninstall(); }
  // As a member the driver exists before SetUp installs the interface and is still there when
  // TearDown removes it.
  ui::test::Driver driver;
  ImportUserInterface* ui = nullptr;
};

// A plain TEST without the fixture, since it has to see the interface that is in place before the
// first install.
TEST(ScreenUiInstall, InstallReplacesTheHeadlessAnswersAndUninstallBringsThemBack) {
  ImportUserInterface& headless = ImportUserInterface::Get();
  ImportScreenUserInterface::InstallOnScreen();
  EXPECT_NE(dynamic_cast<ImportScreenUserInterface*>(&ImportUserInterface::Get()), nullptr);
  ImportScreenUserInterface::InstallOnScreen();  // a second call changes nothing
  // One removal has to undo both installs: they are not counted, and the second must not take the
  // screen interface for the one to bring back.
  ImportScreenUserInterface::Uninstall();
  // Compares addresses, so the very object from before the install must return, not merely another
  // headless one.
  EXPECT_EQ(&ImportUserInterface::Get(), &headless);
  EXPECT_EQ(dynamic_cast<ImportScreenUserInterface*>(&ImportUserInterface::Get()), nullptr);
}

TEST_F(ScreenUi, LongMessagesShowTheInformationDialogWithOkAndCancel) {
  driver.ScriptModal(GuiDialogIds::kInfoDialog, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Import");
    EXPECT_NE(d.GetDlgItem(IDOK), nullptr);
    // Cancel is the default although OK is offered too, so pressing Enter without reading does not
    // go on with the import.
    EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(IDCANCEL));
    auto& edit = ui::test::Driver::Get<CEdit>(d, GuiDialogIds::kInfoPlaceholder);
    CString text;
    edit.GetWindowText(text);
    // The caller passes a bare \n and the edit control holds \r\n, the line break a multi-line
    // edit needs to show two lines.
    EXPECT_EQ(std::string(text), "Some columns could not be read.\r\nGo on?");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(ui->InfoDialog(nullptr, "Import", "Some columns could not be read.\nGo on?", true, true), IDOK);
}

// Rows count from 0: the click on row 2 picks "Sheet3" and gives 2. Cancel needs a value that is
// no row, hence -1, as 0 would mean "Sheet1".
TEST_F(ScreenUi, ChooseItemGivesTheRowOrMinusOneOnCancel) {
  const std::vector<std::string> items = {"Sheet1", "Sheet2", "Sheet3"};
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    driver.ClickListItem(ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList), 2);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(ui->ChooseItem("Sheets", "Choose a sheet", "Sheet", items), 2);
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  EXPECT_EQ(ui->ChooseItem("Sheets", "Choose a sheet", "Sheet", items), -1);
}

TEST_F(ScreenUi, ChooseItemsTakesRowsAndAZeroBasedOption) {
  const std::vector<std::string> items = {"a", "b", "c"};
  // Goes in as the rows ticked at the start and comes out as the rows ticked at OK: row 0 is
  // preset, the script adds row 2, and {0, 2} returns.
  std::vector<int> checked = {0};
  int option = 0;
  driver.ScriptModal(GuiDialogIds::kSelectItemsOptions, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    EXPECT_TRUE(list.GetCheck(0));
    driver.ClickListCheckBox(list, 2);
    // This click moves the option from its starting 0 to 1, the index of "Columns" among the two
    // labels passed in.
    driver.Click(d, 16261);
    driver.Click(d, IDOK);
  });
  EXPECT_TRUE(ui->ChooseItems("Spectra", "Choose", "Name", items, {"Rows", "Columns"}, checked, option));
  EXPECT_EQ(checked, (std::vector<int>{0, 2}));
  EXPECT_EQ(option, 1);
}

TEST_F(ScreenUi, FileOrderDialogMovesRowsAndRemembersTheBox) {
  TempFolder folder;
  // The contents are one, two and three bytes long, so sorting by size has a single right answer:
  // a, b, c.
  std::vector<std::string> paths = {folder.Write("a.spc", "1"), folder.Write("b.spc", "22"),
                                    folder.Write("c.spc", "333")};
  bool dontShow = false;
  driver.ScriptModal(ImportScreenUserInterface::kSortFilesTemplate, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, 19910);
    CString text;
    d.GetDlgItem(14032)->GetWindowText(text);
    EXPECT_EQ(std::string(text),
              "The order of the files can be changed by using the up/down arrow buttons. The files can also be "
              "sorted by clicking on the appropriate column header.");
    d.GetWindowText(text);
    EXPECT_EQ(std::string(text), "Sort Files");
    // An ASSERT inside a script returns from the lambda only; the test itself goes on after the
    // dialog call.
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "2");
    // Row 2 is the last of three, so it can move up but not down: 12986 is disabled and 12985
    // enabled.
    driver.ClickListItem(list, 2);
    EXPECT_FALSE(d.GetDlgItem(12986)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(12985)->IsWindowEnabled());
    // Moves c.spc from row 2 to row 1, giving a, c, b. That order is unsorted, so the header click
    // below has something to put right.
    driver.Click(d, 12985);
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "c.spc");
    // The Size header sorts by bytes, falling on its second click.
    driver.ClickHeader(list, 1);
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "a.spc");
    EXPECT_EQ(std::string(list.GetItemText(2, 0)), "c.spc");
    // The same header again turns the order round to c, b, a, which is the order the caller must
    // get back in paths.
    driver.ClickHeader(list, 1);
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "c.spc");
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "b.spc");
    // Ticks the box whose state comes back in dontShow, which went in as false.
    driver.Click(d, 19911);
    driver.Click(d, IDOK);
  });
  // Drops rectangles kept from earlier showings, so that the check below can only find one stored
  // by this dialog.
  CResizableState::ForgetSavedPlacements();
  EXPECT_TRUE(ui->SortFiles(paths, dontShow));
  EXPECT_TRUE(dontShow);
  // The dialog's rectangle is kept for its next showing.
  CString kept;
  // Deriving from CResizableState gives the test a way to call its ReadState; no object of the
  // struct is made.
  struct Placements : CResizableState {
    static bool Read(const char* section, CString& value) { return ReadState(section, "WindowRect", value); }
  };
  EXPECT_TRUE(Placements::Read("WindowPos\\SortFilesDialog", kept));
  EXPECT_FALSE(kept.IsEmpty());
  ASSERT_EQ(paths.size(), 3u);
  // The entries are whole paths inside the temporary folder, so the file name is searched for
  // rather than compared.
  EXPECT_NE(paths[0].find("c.spc"), std::string::npos);
  EXPECT_NE(paths[1].find("b.spc"), std::string::npos);
  EXPECT_NE(paths[2].find("a.spc"), std::string::npos);
  // Cancel is reported through the return value alone; the caller has to look at it before using
  // the order in paths.
  driver.ScriptModal(ImportScreenUserInterface::kSortFilesTemplate, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  EXPECT_FALSE(ui->SortFiles(paths, dontShow));
}

TEST_F(ScreenUi, TextImportWizardChoosesTheDelimiterOfAReader) {
  TempFolder folder;
  // The first cell is made long so that the column width must change when the line is split; the
  // second line has only short cells.
  const std::string path = folder.Write("c.csv", "a_rather_long_observation_name,1.50,x\nb,2,y\n");
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(*page, 14011).GetButtonStyle(), static_cast<UINT>(BS_GROUPBOX))
        << "the delimiters' frame is a group box, its caption on its top edge";
    auto& preview = ui::test::Driver::Get<CListCtrl>(*page, 14013);
    // The grid keeps ten columns although the split lines fill only three of them.
    ASSERT_EQ(preview.GetColumnCount(), 10);
    for (int c = 0; c < 10; ++c) {
      char heading[32] = {};
      LVCOLUMN column{};
      column.mask = LVCF_TEXT;
      column.pszText = heading;
      column.cchTextMax = sizeof heading;
      ASSERT_TRUE(preview.GetColumn(c, &column));
      EXPECT_EQ(std::string(heading), "Col " + std::to_string(c + 1));
    }
    // Twenty rows for a file of two lines: the row count of the preview does not follow the file.
    EXPECT_EQ(preview.GetItemCount(), 20);
    // The wizard starts with a delimiter other than the comma, so the whole first line stands in
    // one cell.
    EXPECT_EQ(std::string(preview.GetItemText(0, 0)), "a_rather_long_observation_name,1.50,x");
    // Each column as wide as what it shows: the unsplit line whole in the
    // first, the short cells of the split one in columns of the width the
    // list began with.
    const int unsplit = preview.GetColumnWidth(0);
    CDC measure;
    EXPECT_GE(unsplit, measure.GetTextExtent(CString("a_rather_long_observation_name,1.50,x")).cx);
    driver.Click(*page, 14014);
    // The file holds 1.50 and the preview shows 1.5, so a numeric cell appears as its value and
    // not as the characters read.
    EXPECT_EQ(std::string(preview.GetItemText(0, 1)), "1.5");
    EXPECT_LT(preview.GetColumnWidth(0), unsplit);
    EXPECT_GE(preview.GetColumnWidth(0), measure.GetTextExtent(CString("a_rather_long_observation_name")).cx);
    // Column 1 holds "1.5" and column 5 nothing, yet both must have the same width.
    EXPECT_EQ(preview.GetColumnWidth(1), preview.GetColumnWidth(5)) << "short and empty columns keep the first width";
    sheet.PressButton(PSBTN_FINISH);
    // Lets the sheet work off the pressed button before the script ends; other sheet scripts here
    // pair the two calls in the same way.
    driver.Idle();
  });
  // Empty options carry no delimiter, which is what makes Open ask through the wizard; filled ones
  // would be used without a question.
  OvImportOpenOptions options{};
  TextFile reader;
  ASSERT_EQ(reader.Open(true, path.c_str(), &options), 0);
  EXPECT_EQ(reader.GetDelimiter(), ",");
}

TEST_F(ScreenUi, AnEmptyOtherDelimiterKeepsTheWizardOpen) {
  TempFolder folder;
  const std::string path = folder.Write("o.txt", "a|b\n");
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CPropertyPage* page = sheet.GetActivePage();
    // Chooses the delimiter typed by the user while its field 14007 is still empty, the state in
    // which Finish must be refused.
    driver.Click(*page, 14015);
    sheet.PressButton(PSBTN_FINISH);
    driver.Idle();
    // The refused Finish leaves the sheet running, so the same script can fill the field and press
    // Finish a second time.
    EXPECT_FALSE(sheet.IsEnded());
    page->GetDlgItem(14007)->SetWindowText("|");
    // Sends the edit's change notification by hand, so the page takes up the new text even if
    // SetWindowText alone did not raise it.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(14007, EN_CHANGE), reinterpret_cast<LPARAM>(page->GetDlgItem(14007)->GetSafeHwnd()));
    sheet.PressButton(PSBTN_FINISH);
    driver.Idle();
  });
  OvImportOpenOptions options{};
  TextFile reader;
  ASSERT_EQ(reader.Open(true, path.c_str(), &options), 0);
  EXPECT_EQ(reader.GetDelimiter(), "|");
  // Guards the index below: without a recorded message box, element 0 would not exist.
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes()[0].text, "No delimiter specified");
}

TEST_F(ScreenUi, CancelledWizardLeavesTheReaderClosed) {
  TempFolder folder;
  const std::string path = folder.Write("t.txt", "a\tb\n");
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    sheet.PressButton(PSBTN_CANCEL);
    driver.Idle();
  });
  TextFile reader;
  // Null options bring up the wizard just as empty ones do, and its Cancel makes Open return a
  // nonzero status.
  EXPECT_NE(reader.Open(true, path.c_str(), nullptr), 0);
}

// Installing the import interface also installs the one for the instrument readers, and removing
// it takes both away, so callers need no second pair of calls.
TEST_F(ScreenUi, TheInstrumentReadersAskOnScreenTooAndUninstallBringsTheirHeadlessAnswersBack) {
  EXPECT_NE(dynamic_cast<SpectralScreenUserInterface*>(&SpectralImportUserInterface::Get()), nullptr);
  ImportScreenUserInterface::Uninstall();
  EXPECT_EQ(dynamic_cast<SpectralScreenUserInterface*>(&SpectralImportUserInterface::Get()), nullptr);
  // Installed again so that TearDown finds an interface to remove, as after the other tests.
  ImportScreenUserInterface::InstallOnScreen();
  EXPECT_NE(dynamic_cast<SpectralScreenUserInterface*>(&SpectralImportUserInterface::Get()), nullptr);
}

// A level 4 MAT-file matrix of doubles: its header, its name and its
// values column by column.
std::string ScreenUiLevel4Matrix(const std::string& name, int rows, int columns, const std::vector<double>& values) {
  std::string bytes;
  // Appends raw memory, so numbers are written in the byte order of the machine running the test.
  auto put = [&bytes](const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); };
  // The last field counts the name with its terminating NUL, 2 for "A", and must agree with the
  // name bytes appended below or the values would be read from the wrong place.
  const std::int32_t header[5] = {0, rows, columns, 0, static_cast<std::int32_t>(name.size() + 1)};
  put(header, sizeof header);
  put(name.c_str(), name.size() + 1);
  put(values.data(), values.size() * sizeof(double));
  return bytes;
}

TEST_F(ScreenUi, AMatlabFileOfSeveralMatricesAsksWhichOneOnScreen) {
  TempFolder folder;
  // Two matrices one after the other make the choice necessary. Their row counts differ, 2 and 3,
  // so the reader's size tells which one was taken.
  const std::string path = folder.Write("two.mat", ScreenUiLevel4Matrix("A", 2, 2, {1, 2, 3, 4}) +
                                                       ScreenUiLevel4Matrix("B", 3, 1, {5, 6, 7}));
  std::vector<std::string> offered;
  std::string caption;
  // Registered under 0 instead of a template's number, so the script checks by its type that the
  // right dialog came up.
  driver.ScriptModal(0, [&](CDialog& d) {
    CString text;
    d.GetWindowText(text);
    caption = text.GetString();
    auto* select = dynamic_cast<SelectItemDialog*>(&d);
    ASSERT_NE(select, nullptr);
    CListCtrl& list = select->GetList();
    for (int r = 0; r < list.GetItemCount(); ++r) offered.emplace_back(list.GetItemText(r, 0).GetString());
    driver.ClickListItem(list, 1);
    driver.Click(d, IDOK);
  });
  MatFile reader;
  ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  EXPECT_EQ(caption, "Select MATLAB Matrix");
  EXPECT_EQ(offered.size(), 2u);
  // Row 1 of the list is matrix 1 counted from 0, which is B; its three rows confirm that the data
  // was switched along with the index.
  EXPECT_EQ(reader.GetCurMatrix(), 1);
  EXPECT_EQ(reader.GetNumRows(), 3);
  // Opening asked a single question: no further dialog came up without a script waiting for it.
  EXPECT_TRUE(driver.UnscriptedModals().empty());

  // Cancelled, the file is not read.
  driver.ScriptModal(0, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  MatFile cancelled;
  EXPECT_NE(cancelled.Open(true, path.c_str(), nullptr), 0);
}

TEST_F(ScreenUi, TheInterpolationDialogListsEveryPageAndTakesTheChosenSeries) {
  std::vector<JCAMPFile::JCAMPData> blocks(2);
  // Different point counts over the same range, 400 to 499, are the situation the dialog's message
  // describes.
  const int points[] = {100, 50};
  for (int b = 0; b < 2; ++b) {
    blocks[static_cast<std::size_t>(b)].fileName = b == 0 ? "a.jdx" : "b.jdx";
    blocks[static_cast<std::size_t>(b)].title = b == 0 ? "first" : "second";
    blocks[static_cast<std::size_t>(b)].firstX = 400;
    blocks[static_cast<std::size_t>(b)].lastX = 499;
    JCAMPFile::JCAMPPage page;
    page.numberOfPoints = points[b];
    blocks[static_cast<std::size_t>(b)].pages.push_back(page);
  }
  JcampSelectorDialog model(blocks, "There is not the same number of data points in all data series.");
  std::vector<std::string> headers, secondRow;
  CString message, caption;
  driver.ScriptModal(SpectralScreenUserInterface::kInterpolationTemplate, [&](CDialog& d) {
    d.GetWindowText(caption);
    d.GetDlgItem(static_cast<int>(SpectralScreenUserInterface::kMessageId))->GetWindowText(message);
    auto& list = ui::test::Driver::Get<CListCtrl>(d, static_cast<int>(SpectralScreenUserInterface::kListId));
    ASSERT_EQ(list.GetItemCount(), 2);
    for (int c = 0; c < JcampSelectorDialog::kColumnCount; ++c) {
      secondRow.emplace_back(list.GetItemText(1, c).GetString());
      LVCOLUMN column{};
      char title[32] = {};
      column.mask = LVCF_TEXT;
      column.pszText = title;
      column.cchTextMax = sizeof title;
      // A heading that cannot be read is left out, which makes the comparison of the whole list
      // below fail.
      if (list.GetColumn(c, &column)) headers.emplace_back(title);
    }
    driver.ClickListItem(list, 1);
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(model.DoModal());
  EXPECT_EQ(caption, CString("Interpolation Dialog"));
  EXPECT_EQ(message, CString("There is not the same number of data points in all data series."));
  EXPECT_EQ(headers, (std::vector<std::string>{"File", "Title", "Series", "Points", "FirstX", "LastX"}));
  // Stops the test before the fixed indices below could reach past the end of a shorter row.
  ASSERT_EQ(secondRow.size(), 6u);
  EXPECT_EQ(secondRow[0], "b.jdx");
  EXPECT_EQ(secondRow[3], "50");
  // The block counts from 0 and the page from 1: the second list row is block 1, and its only page
  // is number 1.
  EXPECT_EQ(model.ChosenBlock(), 1);
  EXPECT_EQ(model.ChosenPage(), 1);

  driver.ScriptModal(SpectralScreenUserInterface::kInterpolationTemplate, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  EXPECT_FALSE(model.DoModal());
}

// A reader of one uniform axis that counts the points its constraints keep.
class ScreenUiAxisSource : public USDImportSource, public USDBase {
public:
  ScreenUiAxisSource(int n, double first, double step) : n_(n), first_(first), step_(step) {}
  // Adds two columns to the points kept, so 2500 points make 2502 columns; the wizard's text must
  // still say 2500.
  int GetNumCols() override { return CountAcceptedPoints(n_, first_, step_) + 2; }
  // Passes the wizard's call on to USDBase, so that the next GetNumCols counts under the new
  // constraints.
  void SetConstraints(const USDConstraints& constraints) override { USDBase::SetConstraints(constraints); }
  double GetFirstPoint() override { return first_; }
  // n points have n - 1 gaps between them: 400 + 2499 * 1 = 2899, the upper end the second page
  // shows.
  double GetLastPoint() override { return first_ + (n_ - 1) * step_; }
  double GetPointSpacing() override { return step_; }

private:
  int n_;
  double first_, step_;
};

TEST_F(ScreenUi, TheSpectralImportWizardReducesTheDataToTheIntervalsGivenOnItsSecondPage) {
  ScreenUiAxisSource reader(2500, 400, 1);
  USDConstraints constraints;
  CString countText, rangeText, resultText;
  std::vector<std::string> lines;
  bool reducePreset = false;
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CPropertyPage* first = sheet.GetActivePage();
    ASSERT_NE(first, nullptr);
    first->GetDlgItemText(14026, countText);
    // Read before anything is clicked, so it shows the wizard's own preset for 2500 points.
    reducePreset = first->IsDlgButtonChecked(14021) != 0;
    sheet.PressButton(PSBTN_NEXT);
    driver.Idle();
    CPropertyPage* second = sheet.GetActivePage();
    ASSERT_NE(second, nullptr);
    // Next must have led to another page; otherwise the controls below would be looked up on the
    // first one.
    ASSERT_NE(second, first);
    second->GetDlgItemText(14024, rangeText);
    // The bounds are typed with the larger first, and the list must still show them in rising
    // order as [400 .. 700].
    driver.ReplaceText(*second, 14008, "700");
    driver.ReplaceText(*second, 14009, "400");
    driver.Click(*second, 14000);
    auto& list = ui::test::Driver::Get<CListBox>(*second, 14012);
    for (int i = 0; i < list.GetCount(); ++i) {
      CString line;
      list.GetText(i, line);
      lines.emplace_back(line.GetString());
    }
    second->GetDlgItemText(14027, resultText);
    sheet.PressButton(PSBTN_FINISH);
    driver.Idle();
  });
  EXPECT_TRUE(RunUSDImportWizard("Galactic SPC File Import Wizard", constraints, reader, USDImportWiz::GalacticSPC));
  EXPECT_EQ(countText, CString("Your dataset contain 2500 ordinal values."));
  EXPECT_TRUE(reducePreset);
  EXPECT_EQ(rangeText, CString("Range: [400 .. 2899]\nPoint spacing: 1"));
  EXPECT_EQ(lines, (std::vector<std::string>{"[400 .. 700]"}));
  // Both ends belong to the interval: from 400 to 700 in steps of 1 makes 700 - 400 + 1 = 301
  // points.
  EXPECT_EQ(resultText, CString("301"));
  EXPECT_FALSE(constraints.useAllPoints);
  EXPECT_EQ(constraints.numIntervals, 1);

  // Cancelled, the reader is told so.
  driver.ScriptSheet([&](CPropertySheet& sheet) { sheet.PressButton(PSBTN_CANCEL); driver.Idle(); });
  // A new object, so the interval chosen in the first run is not passed in again.
  USDConstraints untouched;
  EXPECT_FALSE(RunUSDImportWizard("Galactic SPC File Import Wizard", untouched, reader, USDImportWiz::GalacticSPC));
}

}  // namespace
