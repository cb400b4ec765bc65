/*
 * Checks which fields a worksheet window fetches and what it draws while it is scrolled, edited
 * and moved through by keys. The fixture sets a window over a TestSheet, paints once so that cells
 * and scroll ranges are laid out, and empties the fetch log; what the log holds later was caused
 * by the test itself. Drawing is compared as text, against the calls that a recording device
 * context collects. Single cells and buttons are tested without a window, by showing them straight
 * into such a context.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "winframework/drawing/StandardFont.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

class WorksheetWindowTest : public ::testing::Test {
protected:
  void Open(int cols, int rows, int width = 400, int height = 300) {
    sheet.SetSize(cols, rows);
    // A text is column * 1000 + row, so column 2, row 9 reads "2009". The texts go straight into
    // the map, so the window hears of no change.
    for (int c = 1; c <= cols; ++c)
      for (int r = 1; r <= rows; ++r) sheet.texts[{c, r}] = std::to_string(c * 1000 + r).c_str();
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, width + 50, height + 50), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, width, height), 1));
    PaintAll();  // the first paint lays the window out
    // Creating and painting may fetch fields; without this the tests would count those as their
    // own.
    sheet.fetched.clear();
  }
  // Paints the window into a recording context of its size.
  std::vector<std::string> PaintAll() {
    CRect client;
    window.GetClientRect(&client);
    CBitmap bitmap;
    // A client area of no width or height still gets a bitmap of one pixel, since a bitmap needs a
    // real size.
    bitmap.CreateBitmap(std::max(1, static_cast<int>(client.Width())), std::max(1, static_cast<int>(client.Height())), 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    ui::DcRecording recording;
    dc.SetRecording(&recording);
    window.Paint(dc, client);
    return recording.calls;
  }
  // Repeated fetches of a row fall together here; tests that care about the number of fetches look
  // at the size of the log itself.
  std::set<int> FetchedRows() const {
    std::set<int> rows;
    for (auto& [c, r] : sheet.fetched) rows.insert(r);
    return rows;
  }

  ui::test::Driver driver;
  CWnd parent;
  TestSheet sheet;
  VirtualWorksheet window;
};

}  // namespace

TEST_F(WorksheetWindowTest, FieldsAreFetchedOnlyWhenTheyBecomeVisible) {
  Open(10, 100);
  ASSERT_TRUE(window.VerticalBarShown());
  const int columns = window.Cells().GetNumColumns();
  const int rows = window.Cells().GetNumRows();
  ASSERT_GT(rows, 3);

  PaintAll();
  EXPECT_TRUE(sheet.fetched.empty()) << "painting fetches nothing";

  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(window.GetTopRow(), 2);
  // Cell rows 1 to "rows" showed the same worksheet rows, so one line down brings in only row rows
  // + 1. The other texts must come from shifting the cells.
  EXPECT_EQ(FetchedRows(), std::set<int>{rows + 1}) << "one row came into view";
  EXPECT_EQ(static_cast<int>(sheet.fetched.size()), columns);
  // The shifted cells show the rows they now stand for.
  EXPECT_EQ(window.Cells().GetCell(1, 1)->GetText(), "1002");
  EXPECT_EQ(window.Cells().GetCell(1, rows)->GetText(), std::to_string(1000 + rows + 1).c_str());
  EXPECT_EQ(window.RowButtons().GetButton(1)->GetText(), "2");

  sheet.fetched.clear();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  window.GetScrollInfo(SB_VERT, &info);
  // The last top row that still leaves a full page. With nMax 100 and nPage 12, for instance, it
  // is 100 - 12 + 1 = 89, and rows 89 to 100 are shown.
  const int end = info.nMax - static_cast<int>(info.nPage) + 1;
  // The thumb position travels in the high word of the parameter, which limits it to 16 bits.
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(end)), 0);
  EXPECT_EQ(window.GetTopRow(), end);
  EXPECT_EQ(static_cast<int>(sheet.fetched.size()), columns * window.Cells().GetNumRows()) << "one page";
  // The set drops duplicates, so equal sizes mean that no field was fetched twice.
  EXPECT_EQ((std::set<std::pair<int, int>>(sheet.fetched.begin(), sheet.fetched.end()).size()), sheet.fetched.size());
  EXPECT_EQ(*FetchedRows().rbegin(), 100);

  sheet.fetched.clear();
  sheet.SetCellValue(1, 5, "changed");  // scrolled out above
  EXPECT_TRUE(sheet.fetched.empty());
  // Row 100 is on screen after the jump, so its change costs exactly one fetch, where the hidden
  // row 5 cost none.
  sheet.SetCellValue(1, 100, "seen");
  EXPECT_EQ(sheet.fetched.size(), 1u);
}

TEST_F(WorksheetWindowTest, ScrollingUpShiftsDownAndFetchesTheNewTopRow) {
  Open(10, 100);
  // The jump puts row 10 on top, so one line up has to bring in row 9 alone.
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
  sheet.fetched.clear();
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
  EXPECT_EQ(window.GetTopRow(), 9);
  EXPECT_EQ(FetchedRows(), std::set<int>{9});
  EXPECT_EQ(window.Cells().GetCell(2, 1)->GetText(), "2009");
  // Row 10 was not fetched again, so this text was moved down from the first cell row.
  EXPECT_EQ(window.Cells().GetCell(2, 2)->GetText(), "2010");
}

TEST_F(WorksheetWindowTest, UnbalancedDoUpdatesShowsTheInternalErrorOnce) {
  Open(3, 3);
  // No NoUpdates went before this call, which makes it the unbalanced one.
  window.DoUpdates();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Internal error!\nUnbalanced DoUpdates in VirtualWorksheet!");
  // A balanced pair afterwards brings no second box.
  window.NoUpdates();
  window.DoUpdates();
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(WorksheetWindowTest, ResetsWaitForTheOutermostResetOn) {
  Open(3, 3);
  // Two ResetOff calls need two ResetOn calls. After the first of these the colour and the new row
  // are still held back; the second applies both and fetches again.
  sheet.ResetOff();
  sheet.ResetOff();
  sheet.SetColumnColor(1, 0x0000FF);
  // Row 4 is just past the three existing rows, so the new row is appended.
  sheet.AddRow(4, 1);
  sheet.ResetOn();
  EXPECT_TRUE(sheet.fetched.empty());
  sheet.ResetOn();
  EXPECT_FALSE(sheet.fetched.empty());
  EXPECT_EQ(window.Cells().GetNumRows(), 4);
  EXPECT_EQ(window.Cells().GetCell(1, 1)->GetBackground(), 0x0000FFu);
}

TEST_F(WorksheetWindowTest, GridLinesAndTextPositionsFollowTheLayout) {
  Open(3, 3);
  const std::vector<std::string> calls = PaintAll();
  // Taken for the header row as well: the cells of row 1 are expected from y = height to 2 *
  // height, which holds only while both rows are equally high.
  const int height = sheet.GetRowHeight(1);
  // Header 30 wide, columns 60: right lines at x + width - 1.
  const int starts[] = {0, 30, 90, 150};
  const int widths[] = {30, 60, 60, 60};
  // Entry 0 is the row header, whose line is at 0 + 30 - 1 = 29; the columns follow with 89, 149
  // and 209.
  for (int i = 0; i < 4; ++i) {
    const int x = starts[i] + widths[i] - 1;
    const std::string line = "MoveTo " + std::to_string(x) + "," + std::to_string(height);
    bool found = false;
    // The two calls must be neighbours, or the LineTo could belong to a line that began elsewhere.
    for (std::size_t k = 0; k + 1 < calls.size(); ++k)
      if (calls[k] == line && calls[k + 1] == "LineTo " + std::to_string(x) + "," + std::to_string(2 * height))
        found = true;
    EXPECT_TRUE(found) << "right grid line of column " << i << " at " << x;
  }

  // The number in cell (2, 1): right-adjusted in the number font.
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  // The width must be measured in the font the cell is drawn with, or the computed start would be
  // off.
  measure.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::CourierLight9)));
  const CString text = sheet.texts[{2, 1}];
  const int textWidth = measure.GetTextExtent(text).cx;
  TEXTMETRIC metrics{};
  measure.GetTextMetrics(&metrics);
  // Column 2 covers x 90 to 149 and the text ends 5 before 150: a text 28 wide starts at 150 - 28
  // - 5 = 117.
  const int x = 90 + 60 - textWidth - 5;
  // The text is centred in the row less one pixel, with whole-number division: height 18 and
  // tmHeight 12 give 18 + (18 - 12 - 1) / 2 = 20.
  const int y = height + (height - static_cast<int>(metrics.tmHeight) - 1) / 2;
  // The recorded call holds position, flags, clipping rectangle and text, so a single comparison
  // checks all four.
  const std::string expected = "ExtTextOut " + std::to_string(x) + "," + std::to_string(y) + " " +
                               std::to_string(ETO_OPAQUE | ETO_CLIPPED) + " 90," + std::to_string(height) + ",150," +
                               std::to_string(2 * height) + " \"" + std::string(text) + "\"";
  EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;

  // A text longer than its cell starts at offset 4.
  sheet.SetCellValue(3, 2, "123456789012345678901234567890");
  const std::vector<std::string> again = PaintAll();
  // Column 3 starts at x 150. The prefix stops before y, which does not matter here.
  const std::string prefix = "ExtTextOut " + std::to_string(150 + 4) + ",";
  bool longAt4 = false;
  // A search with rfind from position 0 can match only at the start of the call.
  for (const std::string& call : again)
    if (call.rfind(prefix, 0) == 0 && call.find("\"123456789012345678901234567890\"") != std::string::npos)
      longAt4 = true;
  EXPECT_TRUE(longAt4);
  // ... and shows the corner mark of a cut text at (x + width - 2, y).
  const std::string mark = "SetPixel " + std::to_string(150 + 60 - 2) + "," + std::to_string(2 * height);
  bool marked = false;
  for (const std::string& call : again)
    if (call.rfind(mark, 0) == 0) marked = true;
  EXPECT_TRUE(marked);
  // The area right of the last column is white.
  bool white = false;
  // The header and three columns end at 30 + 3 * 60 = 210, well inside the window width of 400.
  for (const std::string& call : calls)
    if (call.rfind("FillSolidRect 210,0,", 0) == 0) white = true;
  EXPECT_TRUE(white);
}

TEST_F(WorksheetWindowTest, HeaderButtonBevel) {
  Open(3, 3);
  const std::vector<std::string> calls = PaintAll();
  const int h = sheet.GetRowHeight(0);
  // Column button 1 spans x 30..89: highlight from the bottom-left up and
  // right, shadow along the bottom and up the right.
  const std::vector<std::string> bevel = {
      "MoveTo 30," + std::to_string(h - 2), "LineTo 30,0", "LineTo 89,0",
  };
  // The search wants the three calls in one unbroken run, so other drawing in between would fail
  // it. LineTo leaves out its end point, so the line to x 89 paints up to 88.
  auto at = std::search(calls.begin(), calls.end(), bevel.begin(), bevel.end());
  EXPECT_NE(at, calls.end());
  // Both edges start at the same bottom-left point; the highlight goes up first, the shadow goes
  // right first.
  const std::vector<std::string> shadow = {
      "MoveTo 30," + std::to_string(h - 2), "LineTo 88," + std::to_string(h - 2), "LineTo 88,0",
  };
  EXPECT_NE(std::search(calls.begin(), calls.end(), shadow.begin(), shadow.end()), calls.end());
}

TEST_F(WorksheetWindowTest, KeysMoveTheActiveCellAndMakeItVisible) {
  Open(10, 100);
  window.SetActiveCell(1, 1);
  struct Step {
    UINT key;
    int column, row;
  };
  // The last step moves down by one less than the number of cell rows: with 12 cell rows it leads
  // from row 1 to row 12.
  const int page = window.Cells().GetNumRows() - 1;
  // Each step starts where the one before ended, so their order matters. The repeated left and up
  // keys check that the cell stays put at the first column and row, and the end key goes to the
  // last column of the same row.
  const Step steps[] = {
      {VK_RIGHT, 2, 1}, {VK_DOWN, 2, 2},   {VK_LEFT, 1, 2},   {VK_LEFT, 1, 2},  {VK_UP, 1, 1},
      {VK_UP, 1, 1},    {VK_END, 10, 1},   {VK_HOME, 1, 1},   {0x22, 1, 1 + page},
  };
  for (const Step& s : steps) {
    driver.KeyDown(window, s.key);
    EXPECT_EQ(window.GetActiveCell().x, s.column) << s.key;
    EXPECT_EQ(window.GetActiveCell().y, s.row) << s.key;
  }
  window.SetActiveCell(1, 100);
  EXPECT_GT(window.GetTopRow(), 1);
  // A cell row of 1 or more means that the row is on screen; a row scrolled out above gives a
  // negative number.
  EXPECT_GE(window.WorksheetToCellRow(100), 1);
  // A negative column or row is refused with an exception, whichever of the two it is.
  EXPECT_THROW(window.MakeVisible(-1, 5), Exception);
  EXPECT_THROW(window.MakeVisible(5, -1), Exception);
}

TEST_F(WorksheetWindowTest, HeaderNumbersAndANarrowSheet) {
  Open(3, 20);
  EXPECT_EQ(window.CornerButton().GetText(), "");
  EXPECT_EQ(window.RowButtons().GetButton(12)->GetText(), "12");
  EXPECT_EQ(window.ColumnButtons().GetButton(3)->GetText(), "3");
  // The needed width is 30 + 3 * 60 = 210, which leaves ample room in 400 even beside the vertical
  // bar.
  EXPECT_FALSE(window.HorizontalBarShown()) << "three columns fit";
  EXPECT_TRUE(window.VerticalBarShown());
  // Header texts never ask the interface while it numbers them.
  for (auto& [c, r] : sheet.fetched) EXPECT_TRUE(c > 0 && r > 0);
}

// The row headers are as wide as their largest number needs, with the
// drop-down arrow beside it where the headers open menus; a sheet whose
// numbers fit keeps the default width.
TEST_F(WorksheetWindowTest, RowHeadersFitTheirLargestNumberAndTheirMenuArrow) {
  struct Case {
    int rows;
    bool menus;
  };
  // The cases cover a number that fits the default width, the same one with an arrow, and two
  // longer numbers, one with and one without the arrow.
  for (const Case& c : {Case{9, false}, Case{9, true}, Case{151, true}, Case{12000, false}}) {
    SCOPED_TRACE(std::to_string(c.rows) + (c.menus ? " rows with menus" : " rows"));
    TestSheet shown;
    // Set before the first paint, because the header width is worked out there.
    shown.EnableWorksheetButtonDropDownMenu(c.menus);
    shown.SetSize(2, c.rows);
    CWnd holder;
    ASSERT_TRUE(holder.Create(nullptr, "holder", WS_VISIBLE, CRect(0, 0, 450, 350), nullptr, 0));
    VirtualWorksheet sheetWindow;
    ASSERT_TRUE(sheetWindow.CreateWorksheet(&holder, &shown, CRect(0, 0, 400, 300), 1));
    {  // the first paint lays the window out
      CBitmap bitmap;
      bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
      CDC paint;
      paint.CreateCompatibleDC(nullptr);
      paint.SelectObject(&bitmap);
      sheetWindow.Paint(paint, CRect(0, 0, 400, 300));
    }
    CClientDC dc(&sheetWindow);
    CFont* font = CFont::FromHandle(StandardFont::GetFont(StandardFont::Message));
    CFont* old = dc.SelectObject(font);
    const int number = dc.GetTextExtent(std::to_string(c.rows).c_str()).cx;
    // The old font goes back before the context is released, so the context does not keep a font
    // that is not its own.
    dc.SelectObject(old);
    // A number 35 wide needs 35 + 10 = 45, or 63 with the arrow; one 6 wide needs only 16 and so
    // keeps the default of 30.
    const int needed = number + 10 + (c.menus ? 18 : 0);
    EXPECT_EQ(shown.GetColWidth(0), std::max(30, needed)) << "number " << number;
    sheetWindow.DestroyWindow();
    holder.DestroyWindow();
  }
}

TEST_F(WorksheetWindowTest, ShrinkingWhileScrolledToTheEndKeepsTheLastPageFull) {
  Open(4, 100);
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  const int top = window.GetTopRow();
  // The old top row must lie in the deleted part, or the window could stay where it is and the
  // test would prove nothing.
  ASSERT_GT(top, 50);
  // Rows 51 to 100 go, so row 50 becomes the last one and the window has to scroll back to show
  // it.
  sheet.DeleteRow(51, 50);
  EXPECT_LT(window.GetTopRow(), top);
  EXPECT_LE(window.GetTopRow(), 50);
  // The last row is on screen again.
  EXPECT_GE(window.WorksheetToCellRow(50), 1);
}

TEST(WorksheetFieldTest, MarkedSelectedCellBlendsOrangeIntoTheSelectionBlend) {
  WorksheetCell cell(1, 1, "x", 0, 0, 60, 20);
  cell.SetVisibility(true);
  FieldDef def;
  def.SetMarked(true);
  cell.SetCellProperties(&def, nullptr);
  cell.SetState(true, 0, nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(60, 20, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  ui::DcRecording recording;
  dc.SetRecording(&recording);
  cell.Show(&dc);
  // The blends build on each other: white with the selection colour first, then that result with
  // orange. The other order would give a different colour.
  const COLORREF selected = WorksheetBlend(RGB(255, 255, 255), GetSysColor(COLOR_HIGHLIGHT), 127);
  const COLORREF expected = WorksheetBlend(selected, RGB(255, 128, 0), 127);
  char text[32];
  // The recording writes colours as red, green, blue, while a COLORREF holds red in its lowest
  // byte, so the parts are taken out one by one.
  std::snprintf(text, sizeof text, "SetBkColor #%02X%02X%02X", GetRValue(expected), GetGValue(expected),
                GetBValue(expected));
  bool found = false;
  for (const std::string& call : recording.calls)
    if (call.rfind(text, 0) == 0) found = true;
  EXPECT_TRUE(found) << text;
  // A weight of 255 keeps the first colour whole.
  EXPECT_EQ(WorksheetBlend(RGB(255, 0, 0), RGB(0, 0, 255), 255), RGB(255, 0, 0));
  // At weight 127 red is 200 * 127 / 255 = 99.6, cut to 99, and blue is 200 * 128 / 255 = 100.4,
  // cut to 100.
  EXPECT_EQ(WorksheetBlend(RGB(200, 100, 0), RGB(0, 100, 200), 127), RGB(99, 100, 100));
}

TEST(WorksheetFieldTest, NoUpdatesDrawsNothingAndMarksNothing) {
  WorksheetCell cell(1, 1, "x", 0, 0, 60, 20);
  cell.SetVisibility(true);
  // With bNoUpdates set, new data leaves no pending mark; with only bDrawNow off, the cell
  // remembers that it still has to be drawn.
  VWS_UpdateControl.bNoUpdates = true;
  cell.SetData("y", nullptr);
  EXPECT_FALSE(cell.IsPending());
  VWS_UpdateControl.bNoUpdates = false;
  VWS_UpdateControl.bDrawNow = false;
  cell.SetData("z", nullptr);
  EXPECT_TRUE(cell.IsPending());
  // The control is global, so both flags must be put back or later tests would run with drawing
  // held up.
  VWS_UpdateControl.bDrawNow = true;
}

TEST(WorksheetFieldTest, MenuArrowOfANarrowButton) {
  WorksheetButtonPens pens;
  pens.SetPens(RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255));
  struct Case {
    int width;
    int tipX;
    bool separators;
  };
  // The tip is at width - 10 for 60 and 18, giving 50 and 8, but at 5 for width 14. Only the wide
  // button gets the separator, at 60 - 18 = 42.
  for (const Case& c : {Case{14, 5, false}, Case{18, 8, false}, Case{60, 50, true}}) {
    WorksheetButton button(1, 0, "", 0, 0, c.width, 20, &pens);
    button.SetType(FieldDef::DropDownButtonField);
    button.SetVisibility(true);
    CBitmap bitmap;
    bitmap.CreateBitmap(80, 20, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    ui::DcRecording recording;
    dc.SetRecording(&recording);
    button.Show(&dc);
    // The tip is looked for one pixel below the middle of the 20 high button, at y 11.
    const std::string tip = "SetPixel " + std::to_string(c.tipX) + "," + std::to_string(20 / 2 + 1);
    bool hasTip = false, hasSeparator = false;
    for (const std::string& call : recording.calls) {
      if (call.rfind(tip, 0) == 0) hasTip = true;
      if (call == "MoveTo " + std::to_string(c.width - 18) + ",3") hasSeparator = true;
    }
    EXPECT_TRUE(hasTip) << c.width;
    EXPECT_EQ(hasSeparator, c.separators) << c.width;
  }
}

TEST(WorksheetFieldTest, CopiesOwnTheirTextAndAssignmentMovesContentsNotPlaces) {
  auto* original = new WorksheetCell(2, 3, "kept", 10, 20, 60, 18);
  WorksheetCell copy(*original);
  // The original goes before the copy is read: a copy that merely shared its text would now point
  // to freed memory.
  delete original;
  EXPECT_EQ(copy.GetText(), "kept");
  EXPECT_EQ(copy.GetIDX(), 2);

  WorksheetCell target(1, 1, "old", 0, 0, 30, 18);
  FieldDef def;
  def.SetColor(0x00FF00);
  copy.SetCellProperties(&def, nullptr);
  // Text and colour come over; position, width and column number stay those of the target, so
  // cells can pass on their contents while the window scrolls.
  target = copy;
  EXPECT_EQ(target.GetText(), "kept");
  EXPECT_EQ(target.GetBackground(), 0x00FF00u);
  EXPECT_EQ(target.GetX(), 0);
  EXPECT_EQ(target.GetWidth(), 30);
  EXPECT_EQ(target.GetIDX(), 1);
}

TEST_F(WorksheetWindowTest, ScrollingRightFetchesOneColumn) {
  Open(30, 5);
  ASSERT_TRUE(window.HorizontalBarShown());
  const int rows = window.Cells().GetNumRows();
  const int columns = window.Cells().GetNumColumns();
  window.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  EXPECT_EQ(window.GetLeftColumn(), 2);
  std::set<int> fetchedColumns;
  for (auto& [c, r] : sheet.fetched) fetchedColumns.insert(c);
  // Columns 1 to "columns" were shown before, so only the next one comes into view, with one fetch
  // for each cell row.
  EXPECT_EQ(fetchedColumns, std::set<int>{columns + 1});
  EXPECT_EQ(static_cast<int>(sheet.fetched.size()), rows);
  // The first cell now stands for column 2, hence "2001" for its row 1.
  EXPECT_EQ(window.Cells().GetCell(1, 1)->GetText(), "2001");
  EXPECT_EQ(window.ColumnButtons().GetButton(1)->GetText(), "2");
  sheet.fetched.clear();
  // Going back, column 1 comes in at the left and is again the only one fetched.
  window.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
  EXPECT_EQ(window.GetLeftColumn(), 1);
  fetchedColumns.clear();
  for (auto& [c, r] : sheet.fetched) fetchedColumns.insert(c);
  EXPECT_EQ(fetchedColumns, std::set<int>{1});
}

TEST_F(WorksheetWindowTest, LockedRowsStayWhileTheRestScrolls) {
  // Set before the window is opened, so that the first layout already knows the locked rows.
  sheet.SetLockedRows(2);
  Open(4, 100);
  window.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(window.RowButtons().GetButton(1)->GetText(), "1");
  EXPECT_EQ(window.RowButtons().GetButton(2)->GetText(), "2");
  // Rows 1 and 2 stay, and the line down hides row 3, so the third cell row shows row 4.
  EXPECT_EQ(window.RowButtons().GetButton(3)->GetText(), "4");
  EXPECT_EQ(window.Cells().GetCell(1, 3)->GetText(), "1004");
  EXPECT_EQ(window.CellToWorksheetRow(3), 4);
  EXPECT_EQ(window.WorksheetToCellRow(3), -4);  // scrolled out above
  const int rows = window.Cells().GetNumRows();
  EXPECT_EQ(FetchedRows(), std::set<int>{rows + 1});
}

TEST(ShowSpreadsheetTest, TheInterfaceMakesAndOwnsItsWindow) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  auto sheet = std::make_unique<TestSheet>();
  sheet->SetSize(3, 3);
  WorksheetWindowLink* shown = sheet->ShowSpreadsheet(&parent);
  ASSERT_NE(shown, nullptr);
  // A second call gives the same window back instead of making another.
  EXPECT_EQ(sheet->ShowSpreadsheet(&parent), shown);
  EXPECT_TRUE(shown->IsCreated());
  // ShowSpreadsheet returns only the link type; painting needs the window behind it.
  auto* window = dynamic_cast<VirtualWorksheet*>(shown);
  ASSERT_NE(window, nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(300, 200, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  window->Paint(dc, CRect(0, 0, 300, 200));
  CPoint active;
  EXPECT_TRUE(sheet->GetActiveCell(&active));
  // After the first paint the cell at column 1, row 1 is active, and there is a selection without
  // a click.
  EXPECT_EQ(active, CPoint(1, 1));
  ASSERT_NE(sheet->GetSelection(1), nullptr);
  sheet.reset();  // takes its window with it
}

TEST(WorksheetFieldTest, AComboCellShowsItsDropDownMarkAndNeverTheCutMark) {
  for (bool combo : {false, true}) {
    // The text is too long in both rounds, so the combo setting alone decides which mark appears.
    WorksheetCell cell(1, 1, "a text far too long for a cell of sixty pixels", 0, 0, 60, 20);
    cell.SetVisibility(true);
    FieldDef def;
    if (combo) def.AddComboSetting("a");
    cell.SetCellProperties(&def, nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(60, 20, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    ui::DcRecording recording;
    dc.SetRecording(&recording);
    cell.Show(&dc);
    bool cutMark = false, dropDown = false;
    for (const std::string& call : recording.calls) {
      // The cut mark is two pixels in from the right edge, 60 - 2 = 58, at the top of the cell.
      if (call.rfind("SetPixel 58,0", 0) == 0) cutMark = true;
      if (call.rfind("DrawFrameControl", 0) == 0) dropDown = true;
    }
    EXPECT_EQ(cutMark, !combo);
    EXPECT_EQ(dropDown, combo);
  }
}
