/*
 * Drives a headless worksheet window with mouse input and checks what it does to the selection,
 * the active cell, column widths, scrolling, the pointer, the header menu and the tip. Open gives
 * the sheet its size, creates the window on it and paints once into a memory bitmap; a test then
 * aims through Middle or from a button's own position. Input goes in through the driver or as a
 * raw message, and results are read from the window or from the sheet's counters and widths. Tests
 * that need special sheet state set it before the input that depends on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/testing/CursorPictures.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// Counts the notifications the window sends and hands out whatever menu a test puts in headerMenu.
// The pointer is not owned here, so the menu has to outlive its use.
class NotifyingSheet : public TestSheet {
public:
  void SelectionAdded(const SelectionData*) override { ++added; }
  void SelectionChanged(const SelectionData*) override { ++changed; }
  void SelectionsRemoved() override { ++removed; }
  CMenu* GetWorksheetButtonDropDownMenu(int, int) override { return headerMenu; }
  int added = 0, changed = 0, removed = 0;
  CMenu* headerMenu = nullptr;
};

class MouseTest : public ::testing::Test {
protected:
  // A failed ASSERT leaves only this helper, not the test that called it. The parent is 50 pixels
  // larger than the window both ways. The bitmap is declared before the DC, so the DC it is
  // selected into is destroyed first.
  void Open(int cols, int rows, int width = 400, int height = 300) {
    sheet.SetSize(cols, rows);
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, width + 50, height + 50), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, width, height), 1));
    CRect client;
    window.GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    window.Paint(dc, client);
  }
  // The middle of cell column c, cell row r (0 for the headers).
  CPoint Middle(int c, int r) {
    // The arguments index the buttons on screen, not sheet columns and rows, so after scrolling
    // they differ from sheet numbers. Index 0 has no button to ask here and uses a fixed point
    // inside the headers: Middle(5, 0) is the middle of column header 5 at y 5.
    const int x = c == 0 ? 10 : window.ColumnButtons().GetButton(c)->GetX() + window.ColumnButtons().GetButton(c)->GetWidth() / 2;
    const int y = r == 0 ? 5 : window.RowButtons().GetButton(r)->GetY() + window.RowButtons().GetButton(r)->GetHeight() / 2;
    return CPoint(x, y);
  }
  // Region 1 in cell numbers with both ends included: (2, 2, 4, 3) means columns 2 to 4 and rows 2
  // to 3.
  CRect Primary() {
    CRect rect;
    window.GetSelection(1)->GetSelection(&rect);
    return rect;
  }

  // Members are destroyed in reverse order, so the window goes before the sheet and the parent it
  // was created with.
  ui::test::Driver driver;
  CWnd parent;
  NotifyingSheet sheet;
  VirtualWorksheet window;
};

}  // namespace

TEST_F(MouseTest, ClickAndDragSelectABlock) {
  Open(5, 5);
  driver.PressMouse(window, Middle(2, 2));
  EXPECT_TRUE(window.IsSelecting());
  driver.DragMouse(window, Middle(4, 3));
  driver.ReleaseMouse(window, Middle(4, 3));
  EXPECT_FALSE(window.IsSelecting());
  // The pressed cell stays active while the drag moves the opposite corner.
  EXPECT_EQ(window.GetActiveCell(), CPoint(2, 2));
  EXPECT_EQ(Primary(), CRect(2, 2, 4, 3));
  EXPECT_GE(sheet.changed, 1);
}

TEST_F(MouseTest, DraggingBeyondTheRightEdgeScrollsAndEndsAtTheLastColumn) {
  Open(30, 5);
  ASSERT_TRUE(window.HorizontalBarShown());
  driver.PressMouse(window, Middle(1, 1));
  CRect client;
  window.GetClientRect(&client);
  const CPoint outside(client.right + 20, Middle(1, 1).y);
  driver.DragMouse(window, outside);
  // Read after the drag, so that only scrolling done by the steps below counts.
  const int left = window.GetLeftColumn();
  // The steps are called directly, without waiting for a timer. Sixty are more than the 30 columns
  // need, so the later ones also check that the region stops at the last column.
  for (int i = 0; i < 60; ++i) window.SelectionDragStep();
  EXPECT_GT(window.GetLeftColumn(), left) << "one column per step";
  driver.ReleaseMouse(window, outside);
  EXPECT_EQ(Primary().right, 30);
  EXPECT_EQ(Primary().left, 1);
}

TEST_F(MouseTest, ControlDragAppendsARegionOnlyWhenAllowed) {
  Open(5, 5);
  driver.PressMouse(window, Middle(1, 1));
  driver.ReleaseMouse(window, Middle(1, 1));
  // Control is held here too, but multiple selection is still off, so cell (3, 3) replaces region
  // 1 and no addition is reported.
  driver.PressMouse(window, Middle(3, 3), MK_CONTROL);
  driver.ReleaseMouse(window, Middle(3, 3));
  EXPECT_EQ(window.SizeSelectionRegions(), 1) << "without the interface's permission it replaces";
  EXPECT_EQ(sheet.added, 0);
  sheet.SetMultiSelect(true);
  driver.PressMouse(window, Middle(5, 5), MK_CONTROL);
  driver.ReleaseMouse(window, Middle(5, 5));
  EXPECT_EQ(window.SizeSelectionRegions(), 2);
  EXPECT_EQ(sheet.added, 1);
}

TEST_F(MouseTest, RightClickKeepsTheSelectionOrSelectsTheWholeColumn) {
  Open(5, 5);
  driver.PressMouse(window, Middle(2, 2));
  driver.DragMouse(window, Middle(3, 3));
  driver.ReleaseMouse(window, Middle(3, 3));
  // Cell (3, 2) lies inside the selected block, so the right click must leave the block alone.
  window.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(Middle(3, 2).x, Middle(3, 2).y));
  EXPECT_EQ(Primary(), CRect(2, 2, 3, 3));
  // Row 0 aims at the header of column 5. The whole column is selected and the active cell goes to
  // its first row.
  window.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(Middle(5, 0).x, Middle(5, 0).y));
  EXPECT_TRUE(window.GetSelection(1)->IsAllRowsSelected());
  EXPECT_EQ(window.GetSelection(1)->FirstColumn(), 5);
  EXPECT_EQ(window.GetActiveCell(), CPoint(5, 1));
}

// A header's menu arrow selects that whole column or row and moves the
// active cell into it along one axis only: the other coordinate stays, so
// a sheet scrolled far down does not jump back to its top.
TEST_F(MouseTest, AHeaderMenuSelectsItsColumnOrRowAndKeepsTheActiveCellsOtherCoordinate) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 40001, "Sort");
  sheet.headerMenu = &menu;
  sheet.EnableWorksheetButtonDropDownMenu(true);
  Open(8, 80);
  window.SetActiveCell(2, 40);
  const int top = window.GetTopRow();
  ASSERT_GT(top, 1) << "row 40 was scrolled into view";
  // A point 4 pixels inside the button's right edge and halfway down, where the menu arrow is hit:
  // a button at x 100 that is 60 wide gives x 156.
  auto arrow = [](WorksheetButton* b) { return CPoint(b->GetX() + b->GetWidth() - 4, b->GetY() + b->GetHeight() / 2); };

  // Buttons are indexed by screen position, so the sheet column is converted first.
  driver.PressMouse(window, arrow(window.ColumnButtons().GetButton(window.WorksheetToCellCol(4))));
  driver.ReleaseMouse(window, arrow(window.ColumnButtons().GetButton(window.WorksheetToCellCol(4))));
  EXPECT_TRUE(window.GetSelection(1)->IsAllRowsSelected());
  EXPECT_EQ(window.GetSelection(1)->FirstColumn(), 4);
  EXPECT_EQ(window.GetActiveCell(), CPoint(4, 40));
  EXPECT_EQ(window.GetTopRow(), top);

  // Two rows below the top row is already in view, so selecting it gives no reason to scroll and
  // the top row must stay.
  const int row = window.GetTopRow() + 2;
  WorksheetButton* rowButton = window.RowButtons().GetButton(window.WorksheetToCellRow(row));
  driver.PressMouse(window, arrow(rowButton));
  driver.ReleaseMouse(window, arrow(rowButton));
  EXPECT_TRUE(window.GetSelection(1)->IsAllColsSelected());
  EXPECT_EQ(window.GetSelection(1)->FirstRow(), row);
  EXPECT_EQ(window.GetActiveCell(), CPoint(4, row));
  EXPECT_EQ(window.GetTopRow(), top);
  // The menu is local to the test while the sheet belongs to the fixture, so the pointer is
  // cleared before the menu is destroyed.
  sheet.headerMenu = nullptr;
}

// The cursor callback captures nothing and reaches the test's vector through this pointer, which
// is set only while the moves are recorded.
std::vector<int>* g_sheetShownCursors = nullptr;

// Moves along a column edge keep its resize pointer: the arrow that the
// pointer's choice would give before each move never shows in between.
TEST_F(MouseTest, MovesAlongAColumnEdgeKeepItsPointerWithoutTheArrowBetween) {
  CWinApp app;
  OzRegisterCursorPicture(22000, 3);
  Open(4, 4);
  WorksheetButton* b = window.ColumnButtons().GetButton(2);
  const int right = b->GetX() + b->GetWidth() - 1;
  // The first move puts the resize pointer up before recording starts; only the moves after it
  // must show nothing new.
  driver.MoveMouse(window, CPoint(right - 1, 5));
  ASSERT_EQ(window.GetCursorId(), 22000);
  ASSERT_EQ(OzShownCursorSide(), 3);
  std::vector<int> shown;
  g_sheetShownCursors = &shown;
  ui::SetCursorShower([](int id) { g_sheetShownCursors->push_back(id); });
  for (int y : {6, 7, 8}) driver.MoveMouse(window, CPoint(right - 1, y));
  // The callback is removed before the pointer is cleared, since it dereferences the pointer
  // without a check.
  ui::SetCursorShower(nullptr);
  g_sheetShownCursors = nullptr;
  EXPECT_TRUE(shown.empty()) << "first shown: " << (shown.empty() ? 0 : shown.front());
  EXPECT_EQ(OzShownCursorSide(), 3);
  // Away from the edge the arrow comes back.
  driver.MoveMouse(window, Middle(1, 1));
  EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);
}

TEST_F(MouseTest, DraggingAColumnEdgeResizesAndTheCornerSelectionResizesAll) {
  Open(4, 4);
  WorksheetButton* b = window.ColumnButtons().GetButton(2);
  const int right = b->GetX() + b->GetWidth() - 1;
  // Moving onto the edge arms the resize; the press that follows turns it into tracking.
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(right - 1, 5));
  ASSERT_TRUE(window.IsResizeArmed());
  EXPECT_EQ(window.GetCursorId(), 22000);
  driver.PressMouse(window, CPoint(right - 1, 5));
  EXPECT_TRUE(window.IsResizeTracking());
  // The new width runs from the button's left edge to the release point, both included. With a
  // width of 60 the press is at offset 58 and the release at 83, which gives 84.
  driver.ReleaseMouse(window, CPoint(right - 1 + 25, 5));
  EXPECT_FALSE(window.IsResizeTracking());
  EXPECT_EQ(sheet.GetColWidth(2), 60 + 24);
  EXPECT_EQ(sheet.GetColWidth(1), 60);

  // Back to where it was: nothing changes.
  b = window.ColumnButtons().GetButton(2);
  const int edge = b->GetX() + b->GetWidth() - 1;
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(edge - 1, 5));
  driver.PressMouse(window, CPoint(edge - 1, 5));
  // The release at offset 83 gives 84 again, although the press was one pixel to the left of it.
  driver.ReleaseMouse(window, CPoint(edge, 5));
  EXPECT_EQ(sheet.GetColWidth(2), 84);

  window.OnEditSelectAll();
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Middle(1, 1).x, Middle(1, 1).y));
  EXPECT_FALSE(window.IsResizeArmed());
  b = window.ColumnButtons().GetButton(1);
  const int first = b->GetX() + b->GetWidth() - 1;
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first - 1, 5));
  driver.PressMouse(window, CPoint(first - 1, 5));
  // With everything selected, dragging one edge sets all the columns: offset 39 gives a width of
  // 40.
  driver.ReleaseMouse(window, CPoint(b->GetX() + 39, 5));
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(sheet.GetColWidth(c), 40) << c;
}

TEST_F(MouseTest, DoubleClicks) {
  Open(3, 3);
  sheet.texts[{2, 1}] = "a rather long text that needs room";
  // The point (5, 5) is in the corner, left of the first column and above the first row. Column 1
  // has no text yet and keeps its 60.
  window.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  EXPECT_GT(sheet.GetColWidth(2), 60) << "the corner fits every column";
  EXPECT_EQ(sheet.GetColWidth(1), 60);
  window.SetActiveCell(1, 1);
  sheet.texts[{1, 1}] = "5";
  window.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(Middle(1, 1).x, Middle(1, 1).y));
  EXPECT_TRUE(window.IsEditing());
}

TEST_F(MouseTest, TheWheelScrollsThreeRowsANotch) {
  Open(3, 100);
  ASSERT_TRUE(window.VerticalBarShown());
  // The notch sits in the high word as a signed value, so -120 is cast to a WORD first. One notch
  // down goes from row 1 to row 4, one up goes back.
  window.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(window.GetTopRow(), 4);
  window.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(window.GetTopRow(), 1);
}

TEST_F(MouseTest, ATipShowsTextThatDoesNotFit) {
  Open(3, 3);
  sheet.texts[{1, 1}] = "a rather long text that does not fit";
  // The text was put in after Open had painted, so the window is reset before the cell is used.
  window.Reset();
  const CPoint at = Middle(1, 1);
  driver.MoveMouse(window, at);
  window.SetHoverPoint(at);
  CPoint screen = at;
  window.ClientToScreen(&screen);
  // The cursor position is in screen coordinates while the hover point is in client ones. Both
  // must name the same place before the timer message is sent by hand.
  ui::SetCursorPosition(screen);
  window.SendMessage(WM_TIMER, 7365, 0);
  EXPECT_EQ(window.GetShownTip(), "a rather long text that does not fit");
}
