/*
 * Drives a VirtualWorksheet with window messages under ui::test::Driver, then checks the state of
 * the window and the texts that arrive in the TestSheet. A test of the fixture normally begins
 * with Open, which sizes the sheet and creates the windows. Keys go to the sheet window until the
 * edit field opens and to that field afterwards; Enter stores its text in the sheet and Escape
 * drops it. Paste, copy, menus and the combo box are tested the same way, with the clipboard,
 * message boxes and popup menus read back after each action.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/editing/VWSComboBox.h"
#include "worksheet/editing/VWSMoveableEditField.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/tests/WorksheetPaint.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// The order of the members matters: they are destroyed from the last to the first, so the
// worksheet window goes before the sheet and the parent it was created with, and the driver goes
// last.
class EditingTest : public ::testing::Test {
protected:
  // A failed ASSERT in this helper leaves only the helper; the test that called it goes on.
  void Open(int cols, int rows) {
    sheet.SetSize(cols, rows);
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 600, 400), 1));
    Paint();
  }
  // Draws the whole client area into a bitmap in memory, so no screen is needed.
  void Paint() {
    CRect client;
    window.GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    window.Paint(dc, client);
  }
  // Takes the first and last column and row, both included. The points carry the column in x and
  // the row in y.
  void Select(int c1, int r1, int c2, int r2) {
    const CPoint from(c1, r1), to(c2, r2);
    window.SetActiveCell(c1, r1);
    window.SetSelection(&from, &to, 1);
  }
  void PutOnClipboard(const char* text) {
    ASSERT_TRUE(window.OpenClipboard());
    EmptyClipboard();
    // The final zero is part of the block, as CF_TEXT marks its end that way.
    const std::size_t n = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(block), text, n);
    GlobalUnlock(block);
    // The clipboard owns the block from here on, so it is not freed.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  // One character typed into cell (c, r): true when the edit field opened.
  bool StartTyping(int c, int r, char key) {
    window.SetActiveCell(c, r);
    window.SendMessage(WM_CHAR, static_cast<WPARAM>(key), 0);
    return window.IsEditing();
  }
  std::string Cell(int c, int r) {
    // Looks the cell up with find, because the index operator would add an empty entry to the
    // sheet. A cell without an entry and one with an empty text both give "".
    auto it = sheet.texts.find({c, r});
    return it == sheet.texts.end() ? std::string() : std::string(static_cast<const char*>(it->second));
  }

  ui::test::Driver driver;
  CWnd parent;
  TestSheet sheet;
  VirtualWorksheet window;
};

// A sheet that refuses one cell.
class RefusingSheet : public TestSheet {
public:
  // Refuses before the base class is called, so the old text of the cell stays. The starting
  // values of -1 match no cell.
  bool UserChangedData(int col, int row, const char* text) override {
    if (col == refuseCol && row == refuseRow) return false;
    return TestSheet::UserChangedData(col, row, text);
  }
  int refuseCol = -1, refuseRow = -1;
};

}  // namespace

TEST(ClipString, CellsTabSeparatedRowsEndedByCrLfAndZero) {
  ui::test::Driver driver;
  TestSheet sheet;
  sheet.SetSize(2, 1);
  sheet.texts[{1, 1}] = "x";
  sheet.texts[{2, 1}] = "y";
  HGLOBAL block = sheet.MakeClipString(1, 2, 1, 1);
  ASSERT_NE(block, nullptr);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  ASSERT_EQ(GlobalSize(block), 6u);
  // The length is passed so that the final zero is compared too: two letters, a tab, the line end
  // of two characters and the zero make 6 bytes.
  EXPECT_EQ(std::string(bytes, 6), std::string("x\ty\r\n\0", 6));
  GlobalUnlock(block);
  // This block was never handed to the clipboard, so the test has to free it.
  GlobalFree(block);
}

// Rows are the number of line feeds, so a last line without one is not counted and "single" has 0
// rows. Columns are the tabs of the first line plus one, however many a later line has.
TEST(ClipString, PasteBlockIsMeasuredByLineFeedsAndFirstLineTabs) {
  struct Case {
    const char* text;
    int rows, columns;
  } cases[] = {
      {"a\tb\tc\r\nd\te\tf\r\n", 2, 3},
      {"a\tb\tc\r\nd\te\tf", 1, 3},
      {"single", 0, 1},
      {"a\nb\tc\td\n", 2, 1},
  };
  for (const Case& c : cases) {
    // The starting values of -1 match no expected result, so a value that is not written shows up.
    int rows = -1, columns = -1;
    VirtualWorksheet::MeasurePasteBlock(c.text, rows, columns);
    EXPECT_EQ(rows, c.rows) << c.text;
    EXPECT_EQ(columns, c.columns) << c.text;
  }
}

TEST(ProposedFileName, ForbiddenCharactersBecomeBlanksAndEndsAreTrimmed) {
  // The characters a file name may not hold turn into blanks, and the blank left by the question
  // mark at the end is trimmed. A caption of nothing but such characters gives an empty name.
  EXPECT_EQ(BaseWorksheetInterface::ProposedFileName("Scores a/b:c?"), "Scores a b c");
  EXPECT_EQ(BaseWorksheetInterface::ProposedFileName("\\*?|"), "");
}

TEST(ColumnSizing, RowsAreSampledAfterTheFirstTen) {
  const std::vector<int> rows = BaseWorksheetInterface::SampledRows(1000, 1000);
  // The size is asserted first because rows 11 and 12 are read by index below.
  ASSERT_GE(rows.size(), 13u);
  for (int r = 0; r <= 10; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)], r);
  // Rows 0 to 10 are all taken, then one in every 24: 34, 58 and so on. The last is 10 + 24 * 41 =
  // 994, since 1018 would lie beyond row 1000.
  EXPECT_EQ(rows[11], 34);
  EXPECT_EQ(rows[12], 58);
  EXPECT_EQ(rows.back(), 10 + 24 * 41);
  // A limit of -1 with 5 rows gives rows 0 to 5, six entries.
  EXPECT_EQ(BaseWorksheetInterface::SampledRows(-1, 5).size(), 6u);
}

TEST_F(EditingTest, TypingOpensTheEditorAndEnterCommitsAndMovesDown) {
  Open(3, 5);
  window.SetActiveCell(2, 2);
  window.SendMessage(WM_CHAR, '7', 0);
  ASSERT_TRUE(window.IsEditing());
  CString text;
  window.GetEditField()->GetWindowText(text);
  EXPECT_EQ(text, "7");
  // Enter is sent to the edit field, not to the sheet window, because the field has the focus
  // while it is open.
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(window.IsEditing());
  EXPECT_EQ(Cell(2, 2), "7");
  EXPECT_EQ(window.GetActiveCell(), CPoint(2, 3));
  // The sheet has the keys again: the next key typed goes to the next cell
  // (the hidden editor had left no window with the focus).
  EXPECT_EQ(CWnd::GetFocus(), &window);
  driver.PressKey(window, VK_DOWN);
  EXPECT_EQ(window.GetActiveCell(), CPoint(2, 4));
  // Escape gives them back as well.
  window.SendMessage(WM_CHAR, '8', 0);
  ASSERT_TRUE(window.IsEditing());
  EXPECT_EQ(CWnd::GetFocus(), window.GetEditField());
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(window.IsEditing());
  EXPECT_EQ(CWnd::GetFocus(), &window);
}

// An open edit stays on its cell while the sheet scrolls: it moves with
// the cell, hides while the cell is out of sight and comes back with its
// text, which Enter then commits to the cell it was opened on.
TEST_F(EditingTest, AnOpenEditFollowsItsCellWhileTheSheetScrolls) {
  Open(3, 200);
  ASSERT_TRUE(StartTyping(2, 3, '5'));
  VWSMoveableEditField* edit = window.GetEditField();
  // Works out the place of the field from the cell as it lies now, so each call follows the
  // scrolling. The field is 2 pixels larger than its cell on each side. The cell must be in sight
  // when this is called.
  auto cellRect = [&](int column, int row) {
    CRect rect;
    window.Cells().GetCell(window.WorksheetToCellCol(column), window.WorksheetToCellRow(row))->GetFieldRect(&rect);
    rect.InflateRect(2, 2);
    return rect;
  };
  EXPECT_EQ(edit->GetRectInParent(), cellRect(2, 3));

  window.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_EQ(window.GetTopRow(), 2);
  EXPECT_TRUE(window.IsEditing());
  EXPECT_TRUE(edit->IsWindowVisible());
  EXPECT_EQ(edit->GetRectInParent(), cellRect(2, 3)) << "the field moved up with its cell";

  window.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  window.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  // A window row below 1 lies above the visible part. Two pages are scrolled to make sure that row
  // 3 gets there.
  ASSERT_LT(window.WorksheetToCellRow(3), 1) << "row 3 scrolled out of sight";
  EXPECT_TRUE(window.IsEditing());
  EXPECT_FALSE(edit->IsWindowVisible());

  // A key typed meanwhile brings the edit back and goes on behind its text.
  window.SendMessage(WM_CHAR, '7', 0);
  // The key went to the sheet window, yet it scrolled row 3 back into sight and was added to the
  // "5" already typed.
  EXPECT_GE(window.WorksheetToCellRow(3), 1);
  ASSERT_TRUE(edit->IsWindowVisible());
  EXPECT_EQ(edit->GetRectInParent(), cellRect(2, 3));
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, "57");
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(window.IsEditing());
  EXPECT_EQ(Cell(2, 3), "57");
}

// A value the interface sets while the user types into that very cell
// does not throw the typing away: the edit stays open and its commit wins.
TEST_F(EditingTest, AValueSetFromElsewhereLeavesAnOpenEditOfItsCellOpen) {
  Open(3, 5);
  ASSERT_TRUE(StartTyping(2, 2, '4'));
  sheet.SetCellValue(2, 2, "9");
  EXPECT_TRUE(window.IsEditing());
  EXPECT_TRUE(window.GetEditField()->IsWindowVisible());
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Cell(2, 2), "4");
}

// The edit field takes the ground of the cell it edits, and the standard
// ground again once it edits a cell of the default colour.
TEST_F(EditingTest, TheEditFieldHasTheGroundOfItsCell) {
  Open(3, 5);
  const COLORREF yellow = RGB(230, 220, 40);
  sheet.SetColumnColor(2, yellow);
  // Paints the field alone and reads one pixel, 6 from the right edge and at half the height.
  auto ground = [&] {
    cairo_surface_t* picture = ui::PaintWindowPicture(*window.GetEditField());
    // Cairo may still hold back drawing, so the surface is flushed before its bytes are read
    // directly.
    cairo_surface_flush(picture);
    // Right of the typed character, inside the frame.
    const int x = cairo_image_surface_get_width(picture) - 6, y = cairo_image_surface_get_height(picture) / 2;
    std::uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture) + x * 4, 4);
    cairo_surface_destroy(picture);
    // The pixel has red in its high bits while a COLORREF has red in the low ones, so the parts
    // are taken out and packed again.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  ASSERT_TRUE(StartTyping(2, 2, '5'));
  EXPECT_EQ(ground(), yellow);
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  // Column 1 has no colour of its own. Opening the same field there shows that the yellow does not
  // stay behind.
  ASSERT_TRUE(StartTyping(1, 2, '5'));
  EXPECT_EQ(ground(), GetSysColor(COLOR_WINDOW));
}

// With the whole sheet selected there is nothing to extend: Shift with an
// arrow leaves the open edit alone instead of committing and closing it.
TEST_F(EditingTest, ShiftArrowOverTheWholeSheetKeepsTheEditOpen) {
  Open(3, 5);
  window.SetActiveCell(2, 2);
  window.OnEditSelectAll();
  window.SendMessage(WM_CHAR, '5', 0);
  ASSERT_TRUE(window.IsEditing());
  // The key message does not say whether Shift is down, so the state of the key is set apart from
  // it and released before the plain Enter below.
  ui::SetKeyDown(VK_SHIFT, true);
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  ui::SetKeyDown(VK_SHIFT, false);
  EXPECT_TRUE(window.IsEditing());
  EXPECT_EQ(Cell(2, 2), "");
  EXPECT_TRUE(window.GetSelection(1)->IsAllSelected());
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Cell(2, 2), "5");
}

// The keys after the one that opened the editor go on behind it, and after
// F2 behind the cell's text (the editor's caret was left with its text
// selected, so "123" typed into a cell gave "23" and F2 then 5 gave "5").
TEST_F(EditingTest, TypedCharactersFollowTheOneThatOpenedTheEditor) {
  Open(3, 5);
  window.SetActiveCell(2, 2);
  window.SendMessage(WM_CHAR, '1', 0);
  ASSERT_TRUE(window.IsEditing());
  CEdit* edit = window.GetEditField();
  edit->SendMessage(WM_CHAR, '2', 0);
  edit->SendMessage(WM_CHAR, '3', 0);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, "123");
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Cell(2, 2), "123");
  // Enter moved the active cell down to row 3, so it has to be set back before F2 can open the
  // cell that holds "123".
  window.SetActiveCell(2, 2);
  window.SendMessage(WM_KEYDOWN, VK_F2, 0);
  ASSERT_TRUE(window.IsEditing());
  window.GetEditField()->SendMessage(WM_CHAR, '4', 0);
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Cell(2, 2), "1234");
}

TEST_F(EditingTest, ANumberCellRefusesTextAndKeepsTheEditorOpen) {
  Open(3, 5);
  sheet.texts[{1, 1}] = "2";
  window.SetActiveCell(1, 1);
  window.SendMessage(WM_CHAR, 'a', 0);
  // Replaces the typed letter with a longer text, which Enter then tries to store.
  window.GetEditField()->SetWindowText("abc");
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // Asserted because back() must not be called on an empty list.
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Please enter a number.");
  EXPECT_TRUE(window.IsEditing());
  CString text;
  window.GetEditField()->GetWindowText(text);
  EXPECT_EQ(text, "2") << "the old value returns";
  // The refusal also cancels the move down that Enter makes after a successful commit.
  EXPECT_EQ(window.GetActiveCell(), CPoint(1, 1));
  EXPECT_EQ(Cell(1, 1), "2");
}

TEST_F(EditingTest, BlankClearsANumberAndEscapeDiscards) {
  Open(3, 5);
  sheet.texts[{1, 1}] = "2";
  window.SetActiveCell(1, 1);
  window.SendMessage(WM_KEYDOWN, VK_F2, 0);
  ASSERT_TRUE(window.IsEditing());
  // After F2 the arrow keys move within the text and do not commit and change the cell.
  EXPECT_TRUE(window.GetEditField()->ArrowKeysToEdit());
  window.GetEditField()->SetWindowText("99");
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(window.IsEditing());
  EXPECT_EQ(Cell(1, 1), "2");
  // Backspace on the sheet opens the editor without text. Committing a blank empties the number
  // cell, whereas other text that is no number is refused.
  window.SendMessage(WM_CHAR, VK_BACK, 0);
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Cell(1, 1), "");
}

// A locale that writes numbers with a decimal comma: an installed one, or
// one compiled into a private folder with the system's localedef.
bool SelectCommaLocale(std::string& made) {
  auto comma = [] { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; };
  // A name counts only if the locale can be set and really writes a comma, so both are tested for
  // each candidate.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "nb_NO.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr && comma()) return true;
  const char* tmp = std::getenv("TMPDIR");
  // The process id in the folder name keeps test runs at the same time apart.
  const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ws-locale-" + std::to_string(::getpid());
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Handed out before localedef runs, so that the caller removes the folder even when compiling
  // the locale fails.
  made = folder;
  const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  ::setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && comma();
}

TEST_F(EditingTest, TypedDecimalPointFollowsTheLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  std::string made;
  const bool selected = SelectCommaLocale(made);
  // The destructor also runs when the test is skipped or stops at a failed assertion. An empty
  // folder name means that an installed locale was used and there is nothing to remove.
  struct Cleanup {
    std::string folder;
    ~Cleanup() {
      if (folder.empty()) return;
      ::unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{made};
  if (!selected) GTEST_SKIP() << "no locale with a decimal comma can be had";
  Open(3, 5);
  window.SetActiveCell(1, 1);
  window.SendMessage(WM_CHAR, '1', 0);
  // The point is put into the field as text; on Enter it is stored with the decimal sign of the
  // locale, so "1.5" arrives as "1,5".
  window.GetEditField()->SetWindowText("1.5");
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(Cell(1, 1), "1,5");
}

TEST_F(EditingTest, ARefusedEditStaysOpenAndKeepsTheActiveCell) {
  Open(3, 5);
  sheet.refuse = true;
  window.SetActiveCell(1, 1);
  window.SendMessage(WM_CHAR, '5', 0);
  // Down would normally commit the text and move to the next row. As the sheet refuses the text,
  // neither happens and no update is counted.
  window.GetEditField()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(window.IsEditing());
  EXPECT_EQ(window.GetActiveCell(), CPoint(1, 1));
  EXPECT_EQ(sheet.updates, 0);
}

TEST_F(EditingTest, PasteTable) {
  Open(6, 6);
  // A 1 x 1 block fills a 3 x 4 selection.
  Select(1, 1, 3, 4);
  EXPECT_TRUE(window.PasteString("7\r\n"));
  int filled = 0;
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) filled += Cell(c, r) == "7";
  // Three columns by four rows make 12 cells; the two checks after it show that the fill stopped
  // at the edges of the selection.
  EXPECT_EQ(filled, 12);
  EXPECT_EQ(Cell(4, 1), "");
  EXPECT_EQ(Cell(1, 5), "");

  struct Case {
    const char* what;
    // Holds cell numbers, not pixels, and the right and bottom cells belong to the selection.
    CRect selection;  // left, top, right, bottom
    const char* text;
    std::vector<std::pair<CPoint, const char*>> cells;  // "" for a cell left empty
  };
  const Case cases[] = {
      {"a 2 x 2 block onto a 3 x 3 selection pastes once", {2, 2, 4, 4}, "1\t2\r\n3\t4\r\n",
       {{{2, 2}, "1"}, {{3, 2}, "2"}, {{2, 3}, "3"}, {{3, 3}, "4"}, {{4, 2}, ""}, {{4, 4}, ""}}},
      // The next line starts in the first column again.
      {"columns beyond the sheet skip the rest of their line", {5, 1, 5, 1}, "1\t2\t3\r\n4\t5\t6\r\n",
       {{{5, 1}, "1"}, {{6, 1}, "2"}, {{5, 2}, "4"}, {{6, 2}, "5"}}},
      // As other programs of the desktop put them on the clipboard: the
      // feed is no part of a cell.
      {"lines ended by a line feed alone are rows as well", {1, 1, 1, 1}, "8\t9\n10\t11\n",
       {{{1, 1}, "8"}, {{2, 1}, "9"}, {{1, 2}, "10"}, {{2, 2}, "11"}, {{1, 3}, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty sheet, otherwise a cell expected to be empty could still hold
    // the text of the case before.
    sheet.texts.clear();
    Select(c.selection.left, c.selection.top, c.selection.right, c.selection.bottom);
    EXPECT_TRUE(window.PasteString(c.text));
    for (const auto& [at, expected] : c.cells) EXPECT_EQ(Cell(at.x, at.y), expected) << at.x << "," << at.y;
  }
  // Values that fall outside the sheet are left out without a message.
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(EditingTest, ChoicesNotInTheComboAndTextInNumbersAreSkippedAndReported) {
  Open(3, 3);
  sheet.SetColumnType(1, FieldDef::ComboField);
  sheet.AddColumnComboSetting(1, "red");
  sheet.AddColumnComboSetting(1, "blue");
  sheet.texts[{1, 2}] = "red";
  Select(1, 1, 1, 1);
  // The result is still true: a text that is no choice skips its own cell and the paste goes on,
  // unlike a refusal by the sheet, which ends it.
  EXPECT_TRUE(window.PasteString("blue\r\ngreen\r\n"));
  EXPECT_EQ(Cell(1, 1), "blue");
  EXPECT_EQ(Cell(1, 2), "red") << "a text that is no choice is skipped";
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "At least one cell could not be pasted:\n\nThe text that was pasted to a combo box was not one of the "
            "allowed settings for that combo box.");

  Select(2, 1, 2, 1);
  EXPECT_TRUE(window.PasteString("abc\r\n"));
  // The driver keeps the earlier message, so the new one is the second.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[1].text,
            "At least one cell could not be pasted:\n\nText was pasted in a cell that can only contain numbers.");
  EXPECT_EQ(Cell(2, 1), "");
}

TEST(PasteRefusal, ARefusedCellStopsPastingAndKeepsItsText) {
  ui::test::Driver driver;
  CWnd parent;
  RefusingSheet sheet;
  VirtualWorksheet window;
  sheet.SetSize(3, 3);
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
  ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 600, 400), 1));
  sheet.texts[{2, 1}] = "old";
  sheet.refuseCol = 2;
  sheet.refuseRow = 1;
  const CPoint one(1, 1);
  window.SetSelection(&one, &one, 1);
  // Cells are pasted along each line. The first is stored, the second refused, and neither the
  // third nor the next line is reached.
  EXPECT_FALSE(window.PasteString("1\t2\t3\r\n4\t5\t6\r\n"));
  // The extra parentheses keep the comma inside the braces from splitting the macro arguments.
  EXPECT_EQ((sheet.texts[{1, 1}]), "1");
  EXPECT_EQ((sheet.texts[{2, 1}]), "old");
  EXPECT_EQ((sheet.texts.count({3, 1})), 0u) << "pasting stopped at the refusal";
  EXPECT_EQ((sheet.texts.count({1, 2})), 0u);
}

TEST_F(EditingTest, CopyPutsTextAndHtmlOnTheClipboardAndPasteReadsIt) {
  Open(3, 3);
  sheet.texts[{1, 1}] = "1";
  sheet.texts[{2, 1}] = "2";
  Select(1, 1, 2, 1);
  window.EditCopy();
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // Registering a name that is already known gives the same format number again, so this finds the
  // format the copy used.
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("HTML Format")));
  int rows = 0, columns = 0;
  window.GetPasteBlockSize(rows, columns);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 2);
  // The selection is a single cell, but the block of two columns is still pasted whole, into
  // columns 1 and 2.
  Select(1, 3, 1, 3);
  window.EditPaste();
  EXPECT_EQ(Cell(1, 3), "1");
  EXPECT_EQ(Cell(2, 3), "2");
}

TEST_F(EditingTest, PasteGrowsRowsWhenTheInterfaceAsksForIt) {
  Open(2, 2);
  sheet.SetEnableAutomaticResize(true, false);
  PutOnClipboard("a\r\nb\r\nc\r\n");
  // Column 1 has to take text, since letters pasted into a number cell would be skipped.
  sheet.SetColumnType(1, FieldDef::TextField);
  Select(1, 2, 1, 2);
  window.EditPaste();
  // Three lines pasted from row 2 on need rows 2 to 4, so the sheet grows from two rows to four.
  EXPECT_EQ(sheet.GetRows(), 4);
  EXPECT_EQ(Cell(1, 4), "c");
}

TEST_F(EditingTest, ClearEmptiesEditableCellsOfTheSelection) {
  Open(3, 3);
  // A static column cannot be edited, so clearing passes over it although it lies inside the
  // selection.
  sheet.SetColumnType(2, FieldDef::StaticField);
  for (int c = 1; c <= 3; ++c) sheet.texts[{c, 1}] = "9";
  Select(1, 1, 3, 1);
  window.EditClear();
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 1), "9");
  EXPECT_EQ(Cell(3, 1), "");
}

TEST_F(EditingTest, RightAtTheLastColumnGrowsAndLeftFromAnEmptyLastColumnShrinks) {
  Open(2, 2);
  sheet.SetEnableAutomaticColumnResize(true, false);
  window.SetActiveCell(2, 1);
  window.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(sheet.GetCols(), 3);
  EXPECT_EQ(window.GetActiveCell(), CPoint(3, 1));
  // Nothing was entered in the new column 3, so leaving it to the left removes it again.
  window.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(sheet.GetCols(), 2);
  EXPECT_EQ(window.GetActiveCell(), CPoint(2, 1));
}

TEST_F(EditingTest, InterfaceCommandsRouteToTheWindow) {
  Open(2, 2);
  sheet.texts[{1, 1}] = "8";
  Select(1, 1, 1, 1);
  // Copy is sent as a command message, while cut and paste below call the handlers of the
  // interface directly. Both ways must act on the selection of the window.
  EXPECT_TRUE(sheet.OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr));
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  sheet.OnEditCut();
  EXPECT_EQ(Cell(1, 1), "");
  Select(2, 2, 2, 2);
  sheet.OnEditPaste();
  EXPECT_EQ(Cell(2, 2), "8");
}

TEST_F(EditingTest, ZoomToMiniatureTwiceRestoresTheSizes) {
  Open(40, 40);
  // The sizes are kept from before the first call, because the second one has to bring back
  // exactly these.
  const int width = sheet.GetColWidth(3), height = sheet.GetRowHeight(3);
  sheet.ZoomToMiniature(true, true);
  EXPECT_TRUE(sheet.GetIsZoomed());
  EXPECT_LT(sheet.GetColWidth(3), width);
  // The columns shrink to fit the sheet into the window, but not below 5.
  EXPECT_GE(sheet.GetColWidth(3), 5);
  sheet.ZoomToMiniature(true, true);
  EXPECT_FALSE(sheet.GetIsZoomed());
  EXPECT_EQ(sheet.GetColWidth(3), width);
  EXPECT_EQ(sheet.GetRowHeight(3), height);
}

TEST_F(EditingTest, AutoFormatColumnsGivesEveryColumnAtLeastTheMinimum) {
  Open(3, 3);
  sheet.texts[{2, 1}] = "a rather long text that needs room";
  // Columns 1 and 3 hold no text and get the minimum of 40. Column 2 has to come out wider for its
  // long text.
  sheet.AutoFormatColumns(1, -1, 40, -1);
  EXPECT_GE(sheet.GetColWidth(1), 40);
  EXPECT_GE(sheet.GetColWidth(3), 40);
  EXPECT_GT(sheet.GetColWidth(2), sheet.GetColWidth(1));
}

TEST_F(EditingTest, AChoiceInTheComboGoesToEveryComboCellOfTheSelection) {
  Open(3, 3);
  sheet.SetColumnType(1, FieldDef::ComboField);
  sheet.AddColumnComboSetting(1, "red");
  sheet.AddColumnComboSetting(1, "blue");
  sheet.SetColumnType(2, FieldDef::TextField);
  Select(1, 1, 2, 2);
  VWSComboBox* combo = window.GetComboBox();
  ASSERT_TRUE(combo->IsWindowVisible()) << "the active combo cell shows its box";
  ASSERT_EQ(combo->GetCount(), 2);
  // Entries of the box count from 0, so 1 is "blue", the second choice.
  combo->ChooseEntry(1);
  EXPECT_EQ(Cell(1, 1), "blue");
  EXPECT_EQ(Cell(1, 2), "blue");
  EXPECT_EQ(Cell(2, 1), "") << "not a combo cell";
  combo->OnCbnDropdown();
  EXPECT_GT(combo->GetDroppedWidth(), 0);
  // Cell (2, 2) is a text cell, so making it active has to hide the box.
  window.SetActiveCell(2, 2);
  EXPECT_FALSE(combo->IsWindowVisible());
}

TEST_F(EditingTest, TheContextMenuActsOnTheInterfacesPopupCommands) {
  Open(3, 3);
  CMenu menu;
  menu.CreateMenu();
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, ID_EDIT_COPY, "Copy");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&popup), "Edit");
  window.SetPopupMenu(&menu);
  sheet.texts[{1, 1}] = "6";
  Select(1, 1, 1, 1);
  // The choice is given beforehand, because the menu is shown and answered while WM_CONTEXTMENU is
  // being handled.
  driver.ChoosePopupCommand(ID_EDIT_COPY);
  // The position -1, -1 is how Windows marks a context menu that was asked for with the keyboard.
  window.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "the chosen copy command ran";
}

// The interface's menu resource, from the module it names, is what a right
// click in its window shows: set before or after the window is made, and
// gone from the window when the interface lets it go.
TEST_F(EditingTest, TheInterfacesMenuResourceIsTheWindowsRightClickMenu) {
  // MF_END marks the last entry of a level: the popup is the only one at the top, and "Paste"
  // closes the entries inside it.
  static const OvMenuTemplateItem fromLibrary[] = {
      {MF_POPUP | MF_END, 0, "Sheet"},
      {MF_STRING, ID_EDIT_COPY, "Copy"},
      {MF_STRING | MF_END, ID_EDIT_PASTE, "Paste"},
  };
  static const OvMenuTemplateItem fromProgram[] = {
      {MF_POPUP | MF_END, 0, "Other"},
      {MF_STRING | MF_END, ID_EDIT_COPY, "Program's copy"},
  };
  constexpr unsigned kMenu = 22981;
  // Both menus are registered under the same number, so only the module can tell them apart. A
  // lookup that ignored it could find the menu of the program.
  static const OvResource library[] = {{RT_MENU, kMenu, nullptr, fromLibrary, sizeof fromLibrary}};
  static const OvResource program[] = {{RT_MENU, kMenu, nullptr, fromProgram, sizeof fromProgram}};
  const HINSTANCE module = OvModuleNamed("WorksheetMenuLibrary");
  OvRegisterResources(module, library, std::size(library));
  OvRegisterResources(nullptr, program, std::size(program));

  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "menu set before the window" : "menu set after the window");
    // The driver goes on collecting over both passes, so the menus are counted from this number.
    const std::size_t shown = driver.PopupMenus().size();
    TestSheet data;
    data.SetSize(3, 3);
    if (before) data.SetPopupMenu(module, kMenu, nullptr);
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, "host", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
    VirtualWorksheet sheetWindow;
    ASSERT_TRUE(sheetWindow.CreateWorksheet(&host, &data, CRect(0, 0, 600, 400), 1));
    PaintWorksheetOnce(sheetWindow);
    if (!before) data.SetPopupMenu(module, kMenu, nullptr);
    ASSERT_NE(data.GetPopupMenu(), nullptr);
    EXPECT_EQ(sheetWindow.GetPopupMenu(), data.GetPopupMenu());
    data.texts[{1, 1}] = "6";
    const CPoint first(1, 1);
    sheetWindow.SetActiveCell(1, 1);
    sheetWindow.SetSelection(&first, &first, 1);
    driver.ChoosePopupCommand(ID_EDIT_COPY);
    sheetWindow.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    ASSERT_EQ(driver.PopupMenus().size(), shown + 1);
    // The driver records each entry as its text, a # and the command number.
    const std::vector<std::string> expected{"Copy#" + std::to_string(ID_EDIT_COPY),
                                            "Paste#" + std::to_string(ID_EDIT_PASTE)};
    EXPECT_EQ(driver.PopupMenus().back(), expected) << "the named module's menu";

    // Releasing the menu must clear the pointer in the window as well as in the interface. The
    // right click after it then shows nothing, and the count stays at shown + 1.
    data.SetPopupMenu(nullptr, 0, nullptr);
    EXPECT_EQ(data.GetPopupMenu(), nullptr);
    EXPECT_EQ(sheetWindow.GetPopupMenu(), nullptr) << "the window keeps no menu that is gone";
    sheetWindow.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    EXPECT_EQ(driver.PopupMenus().size(), shown + 1);
  }
}
