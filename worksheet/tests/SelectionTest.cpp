/*
 * Checks selection regions at two levels: SelectionData and Selections alone, and the worksheet
 * window as keys, calls and commands change them. The window fixture paints once into a memory
 * bitmap and then sends keys through the driver, with Region reading the outcome in sheet cells.
 * The sheet counts the notifications it receives, so tests can compare what the window did with
 * what it reported. A last test without the fixture follows the focus between the window, its open
 * editor and a neighbouring window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/Exception.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/editing/VWSMoveableEditField.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/window/Selections.h"
#include "worksheet/tests/WorksheetPaint.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// Counts the selection notifications the window sends.
class NotedSheet : public TestSheet {
public:
  void SelectionAdded(const SelectionData*) override { ++added; }
  void SelectionChanged(const SelectionData*) override { ++changed; }
  void ActiveCellChanged(int, int) override { ++activeChanges; }
  int added = 0, changed = 0, activeChanges = 0;
};

class SelectionWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    sheet.SetSize(10, 100);
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 450, 350), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 400, 300), 1));
    CBitmap bitmap;
    bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    window.Paint(dc, CRect(0, 0, 400, 300));
  }
  // A key message does not carry the state of Shift and Control, so it is set before the key goes
  // in. Both are released afterwards, or the next key would still count as modified.
  void Press(UINT key, bool shift, bool control) {
    ui::SetKeyDown(VK_SHIFT, shift);
    ui::SetKeyDown(VK_CONTROL, control);
    driver.KeyDown(window, key);
    ui::SetKeyDown(VK_SHIFT, false);
    ui::SetKeyDown(VK_CONTROL, false);
  }
  // Regions are numbered from 1, and region 1 is the primary one.
  CRect Region(int n) const {
    CRect r;
    window.GetSelection(n)->GetSelection(&r);
    return r;
  }

  // The window is declared last and so destroyed first, while the sheet and the parent still
  // exist.
  ui::test::Driver driver;
  CWnd parent;
  NotedSheet sheet;
  VirtualWorksheet window;
};

}  // namespace

TEST(SelectionDataTest, BoundsOrderingAndWholeRowsOrColumns) {
  TestSheet sheet;
  sheet.SetSize(7, 9);
  SelectionData s(&sheet);
  // The ends are given in reverse and come back in order, 2 and 5.
  s.SetColSelection(5, 2);
  // A 0 as the first row stands for all rows, whatever the second number is: the range comes back
  // as 1 to 9.
  s.SetRowSelection(0, 3);
  int first = 0, last = 0;
  s.GetColSelection(&first, &last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  s.GetRowSelection(&first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 9);
  EXPECT_TRUE(s.IsAllRowsSelected());
  EXPECT_FALSE(s.IsAllSelected());
  const CPoint p(2, 1);
  // For the corner at column 2, row 1 of the region 2 to 5 by 1 to 9, the opposite corner is (5,
  // 9).
  EXPECT_EQ(s.GetOppositCorner(&p), CPoint(5, 9));

  SelectionData rows(&sheet);
  rows.SetColSelection(0, 0);
  rows.SetRowSelection(2, 4);
  rows.GetColSelection(&first, &last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 7);

  // A new list already has one region. An index past the end appends one region and leaves no gap,
  // so 5 becomes region 2 and 9 becomes region 3; index 0 replaces them all with a single region.
  Selections list(&sheet);
  const CPoint a(1, 1), b(2, 2);
  list.SetSelection(&a, &b, 5);  // appended as region 2
  list.SetSelection(&b, &b, 9);  // region 3
  EXPECT_EQ(list.SizeSelectionRegions(), 3);
  list.SetSelection(&a, &a, 0);
  EXPECT_EQ(list.SizeSelectionRegions(), 1);
}

TEST_F(SelectionWindowTest, KeysMoveAndExtend) {
  ASSERT_EQ(window.GetActiveCell(), CPoint(1, 1));
  // The page steps below are expressed by the number of buttons, so the table holds for other
  // window sizes. A page moves by one less than that number: with 12 row buttons, from row 1 to
  // row 12.
  const int n = window.RowButtons().GetNumButtons();
  const int columns = window.ColumnButtons().GetNumButtons();
  struct Step {
    UINT key;
    bool shift, control;
    CPoint active;
    CRect region;  // left, top, right, bottom in sheet cells
  };
  // The steps form one path, each starting where the one before it ended, so inserting or
  // reordering a row changes what the later ones expect. With Shift the active cell stays and only
  // the opposite corner moves: from columns 2 to 3, one Shift+Left shrinks the region to column 2
  // and the next crosses over to columns 1 to 2. At the last column Shift+Right changes nothing.
  const Step steps[] = {
      {VK_RIGHT, false, false, {2, 1}, {2, 1, 2, 1}},
      {VK_DOWN, true, false, {2, 1}, {2, 1, 2, 2}},
      {VK_RIGHT, true, false, {2, 1}, {2, 1, 3, 2}},
      {VK_LEFT, true, false, {2, 1}, {2, 1, 2, 2}},
      {VK_LEFT, true, false, {2, 1}, {1, 1, 2, 2}},
      {VK_END, false, false, {10, 1}, {10, 1, 10, 1}},
      {VK_RIGHT, true, false, {10, 1}, {10, 1, 10, 1}},
      {VK_HOME, true, false, {10, 1}, {1, 1, 10, 1}},
      {VK_HOME, false, false, {1, 1}, {1, 1, 1, 1}},
      {0x22, false, false, {1, 1 + n - 1}, {1, n, 1, n}},
      {VK_UP, false, false, {1, n - 1}, {1, n - 1, 1, n - 1}},
      {VK_END, false, true, {10, 100}, {10, 100, 10, 100}},
      {VK_HOME, false, true, {1, 1}, {1, 1, 1, 1}},
      {VK_END, true, true, {1, 1}, {1, 1, 10, 100}},
      // A page counts the row buttons shown: back at the top first.
      {VK_HOME, false, true, {1, 1}, {1, 1, 1, 1}},
      {VK_DOWN, false, true, {1, 1 + n - 1}, {1, n, 1, n}},
      {VK_RIGHT, false, true, {1 + columns - 1, n}, {columns, n, columns, n}},
  };
  for (const Step& s : steps) {
    Press(s.key, s.shift, s.control);
    EXPECT_EQ(window.GetActiveCell(), s.active) << s.key << " shift " << s.shift << " ctrl " << s.control;
    EXPECT_EQ(Region(1), s.region) << s.key << " shift " << s.shift << " ctrl " << s.control;
    // Extending with Shift reshapes region 1 and must not append another.
    EXPECT_EQ(window.SizeSelectionRegions(), 1);
    // A move shows the active cell; an extension shows the moving corner.
    if (s.shift) continue;
    EXPECT_GE(window.WorksheetToCellRow(window.GetActiveCell().y), 1) << s.key;
    EXPECT_GE(window.WorksheetToCellCol(window.GetActiveCell().x), 1) << s.key;
  }
  // A negative column or row is rejected with an exception, tested on one axis at a time.
  EXPECT_THROW(window.MakeVisible(-1, 3), Exception);
  EXPECT_THROW(window.MakeVisible(3, -1), Exception);
}

TEST_F(SelectionWindowTest, RegionsAddedAndCollapsedWithTheirNotifications) {
  const CPoint a(2, 2), b(3, 4), c(5, 5);
  window.SetSelection(&a, &b, 2);
  EXPECT_EQ(window.SizeSelectionRegions(), 2);
  EXPECT_EQ(sheet.added, 1);
  // Earlier calls may already have raised the counter, so only the difference is checked.
  const int changedBefore = sheet.changed;
  // Setting region 1 drops the others and is reported as one change, not as an addition.
  window.SetSelection(&c, &c, 1);
  EXPECT_EQ(window.SizeSelectionRegions(), 1);
  EXPECT_EQ(sheet.changed, changedBefore + 1);
  EXPECT_EQ(Region(1), CRect(5, 5, 5, 5));
  // The interface sees the same regions.
  ASSERT_NE(sheet.GetSelection(1), nullptr);
  EXPECT_EQ(sheet.SizeSelectionRegions(), 1);

  // A whole-column region ignores Shift+Down.
  const CPoint top(4, 0), bottom(4, 0);
  // Row 0 at both ends selects the whole of column 4.
  window.SetSelection(&top, &bottom, 1);
  window.SetActiveCell(4, 1);
  const CPoint from(4, 0);
  // The column is selected again after the active cell was set, so that Shift+Down meets a
  // whole-column region whatever that call did to it.
  window.SetSelection(&from, &from, 1);
  Press(VK_DOWN, true, false);
  EXPECT_TRUE(window.GetSelection(1)->IsAllRowsSelected());

  window.OnEditSelectAll();
  EXPECT_TRUE(window.GetSelection(1)->IsAllSelected());
  EXPECT_TRUE(window.CornerButton().IsSelected());
}

TEST_F(SelectionWindowTest, ThePrimaryRegionIsOutlined) {
  const CPoint a(1, 1), b(2, 2), c(4, 4);
  window.SetSelection(&a, &b, 1);
  // The second region is selected too, but the outline belongs to region 1.
  window.SetSelection(&c, &c, 2);
  EXPECT_TRUE(window.Cells().GetCell(1, 1)->IsSelected());
  EXPECT_TRUE(window.Cells().GetCell(4, 4)->IsSelected());
  EXPECT_FALSE(window.Cells().GetCell(3, 3)->IsSelected());
  // Outline edges are drawn as lines one pixel inside the primary region.
  CBitmap bitmap;
  bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  ui::DcRecording recording;
  dc.SetRecording(&recording);
  // Only cell (2, 2) is drawn. It is the bottom right cell of the primary region, so it carries
  // both the bottom and the right edge.
  window.Cells().GetCell(2, 2)->Show(&dc);
  WorksheetCell* cell = window.Cells().GetCell(2, 2);
  const int x = cell->GetX(), y = cell->GetY(), w = cell->GetWidth(), h = cell->GetHeight();
  // Looks for an exact match of the recorded call, coordinates included.
  auto has = [&](const std::string& call) {
    return std::find(recording.calls.begin(), recording.calls.end(), call) != recording.calls.end();
  };
  EXPECT_TRUE(has("MoveTo " + std::to_string(x) + "," + std::to_string(y + h - 2)));  // bottom edge
  EXPECT_TRUE(has("MoveTo " + std::to_string(x + w - 2) + "," + std::to_string(y)));  // right edge
  // LineTo leaves out its end point, so a line drawn down to y + h - 1 has its last pixel at y + h
  // - 2, on the bottom edge's row.
  EXPECT_TRUE(has("LineTo " + std::to_string(x + w - 2) + "," + std::to_string(y + h - 1)));
}

// The commands reach the window through its message map, as a menu item or
// a key does, not only by a direct call.
TEST_F(SelectionWindowTest, SelectAllAndTheAlwaysEnabledCommandsGoThroughTheMessageMap) {
  const CPoint a(2, 2);
  window.SetSelection(&a, &a, 1);
  // The low word carries the command id and the high word a notification code of 0, the form in
  // which a menu item arrives.
  window.SendMessage(WM_COMMAND, MAKEWPARAM(0xE12A, 0), 0);  // select all
  EXPECT_TRUE(window.GetSelection(1)->IsAllSelected());
  EXPECT_TRUE(window.CornerButton().IsSelected());

  // Copy, cut, print setup, print, print preview and save as.
  for (UINT id : {0xE122u, 0xE123u, 0xE106u, 0xE107u, 0xE109u, 0xE104u}) {
    CCmdUI state;
    state.m_nID = id;
    // A true result means that a handler for the id was found; the state then tells whether it
    // enabled the command.
    EXPECT_TRUE(window.OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) << id;
    EXPECT_EQ(state.GetEnabledState(), 1) << id;
  }
}

namespace {
// Counts how often the window reports that it got the focus.
class FocusNotedSheet : public TestSheet {
public:
  void GotFocus() override { ++gotFocus; }
  int gotFocus = 0;
};
}  // namespace

TEST(WorksheetFocusTest, FocusFromOutsideIsReportedAndLeavingCommitsTheOpenEdit) {
  ui::test::Driver driver;
  FocusNotedSheet sheet;
  sheet.SetSize(3, 5);
  CWnd parent, other;
  VirtualWorksheet window;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 650, 450), nullptr, 0));
  // Placed to the right of the worksheet, from x 610 on, as a window outside it that can take the
  // focus.
  ASSERT_TRUE(other.Create(nullptr, "other", WS_VISIBLE | WS_CHILD, CRect(610, 0, 640, 30), &parent, 9));
  ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 600, 400), 1));
  PaintWorksheetOnce(window);

  other.SetFocus();
  // Creating and painting may already have moved the focus, so the count starts from 0 once the
  // other window has it.
  sheet.gotFocus = 0;
  window.SetFocus();
  EXPECT_EQ(sheet.gotFocus, 1) << "focus from another window";

  // Typing opens the editor, which takes the focus: not news to the interface.
  window.SetActiveCell(2, 2);
  // The character opens the editor and is also its first input, which is why 7 is the text
  // committed later.
  window.SendMessage(WM_CHAR, '7', 0);
  ASSERT_TRUE(window.IsEditing());
  ASSERT_EQ(CWnd::GetFocus(), window.GetEditField());
  // The focus went from the window to its own editor, so the count stays at 1.
  EXPECT_EQ(sheet.gotFocus, 1);

  other.SetFocus();
  EXPECT_FALSE(window.IsEditing()) << "leaving for another window commits the edit";
  EXPECT_EQ(std::string(static_cast<const char*>(sheet.texts[{2, 2}])), "7");

  // Focus coming back to the window goes on to the open editor.
  window.SetFocus();
  // The earlier edit has been committed, so a second one is opened before the focus is given to
  // the window again.
  window.SendMessage(WM_CHAR, '8', 0);
  ASSERT_TRUE(window.IsEditing());
  window.SetFocus();
  EXPECT_TRUE(window.IsEditing());
  EXPECT_EQ(CWnd::GetFocus(), window.GetEditField()) << "the open editor keeps the keys";
}
