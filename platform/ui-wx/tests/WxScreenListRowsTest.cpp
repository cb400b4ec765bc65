// A list control's rows on screen are the toolkit list's drawing, as tall
// as its font makes them: the model's rows are where the toolkit draws
// them, so a real click at the middle of a row's drawn place selects that
// row in the model, before and after the list scrolls (the model's keys and
// calls, or the toolkit's wheel). Skips without a display or xdotool.
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include <cstdlib>
#include <string>

#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CListCtrl.h"

namespace {

// The toolkit list that draws the rows of a list control's widget.
wxListCtrl* ToolkitRowsOf(const CListCtrl& list) {
  ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(&list);
  if (peer == nullptr || peer->Widget() == nullptr) return nullptr;
  for (wxWindow* child : peer->Widget()->GetChildren())
    if (auto* rows = dynamic_cast<wxListCtrl*>(child)) return rows;
  return nullptr;
}

// The rows' window of the toolkit list (the generic list's one child
// without a header), where its item rectangles are.
wxWindow* RowsWindowOf(wxListCtrl& rows) {
  return rows.GetChildren().empty() ? static_cast<wxWindow*>(&rows) : rows.GetChildren().front();
}

bool ClickOnScreen(const wxPoint& at) {
  ui::wx::FlushDisplay();
  return std::system(("xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1")
                         .c_str()) == 0;
}

bool MoveMouseTo(const wxPoint& at) {
  ui::wx::FlushDisplay();
  return std::system(("xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)).c_str()) == 0;
}

int SelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

TEST(WxScreenListRows, AClickAtARowsDrawnPlaceSelectsThatRowInTheModel) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "RowsUnderTheMouse", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(200, 160, 520, 560)));
  frame.ShowWindow(SW_SHOW);
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                          CRect(10, 10, 290, 330), &frame, 301));
  list.InsertColumn(0, "Variable", LVCFMT_LEFT, 150);
  list.InsertColumn(1, "Role", LVCFMT_LEFT, 80);
  constexpr int kRows = 80;
  for (int i = 0; i < kRows; ++i) {
    list.InsertItem(i, ("variable " + std::to_string(i)).c_str());
    list.SetItemText(i, 1, i % 2 ? "X" : "Y");
  }
  wxListCtrl* rows = nullptr;
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        rows = ToolkitRowsOf(list);
        return rows != nullptr && rows->GetItemCount() == kRows && rows->IsShownOnScreen();
      },
      30000));
  wxWindow* rowsWindow = RowsWindowOf(*rows);
  // The display server shows the frame before the first click is sent.
  ui::wx::FlushDisplay();
  ASSERT_EQ(std::system("xdotool search --sync --onlyvisible --name '^RowsUnderTheMouse' >/dev/null"), 0);

  // The model's rows are as tall as the toolkit draws them, and each stands
  // where the toolkit draws it (the model's client area is the widget's).
  wxWindow* box = ui::wx::WxPeer::Of(&list)->Widget();
  auto drawnPlace = [&](int row) {
    wxRect r;
    EXPECT_TRUE(rows->GetItemRect(row, r)) << "row " << row;
    return wxRect(box->ScreenToClient(rowsWindow->ClientToScreen(r.GetPosition())), r.GetSize());
  };
  wxRect first = drawnPlace(0);
  EXPECT_EQ(list.GetRowHeight(), first.height);
  const int page = list.GetCountPerPage();
  ASSERT_GE(page, 4) << "rows of " << first.height << " pixels";
  auto agrees = [&](int row) {
    const wxRect drawn = drawnPlace(row);
    CRect model;
    if (!list.GetItemRect(row, &model, LVIR_BOUNDS)) return testing::AssertionFailure() << "no rectangle";
    if (model.top != drawn.y || model.Height() != drawn.height)
      return testing::AssertionFailure() << "the model has row " << row << " at " << model.top << " (" << model.Height()
                                         << " high), the screen at " << drawn.y << " (" << drawn.height << " high)";
    return testing::AssertionSuccess();
  };
  for (int row : {0, 1, page / 2, page - 1}) EXPECT_TRUE(agrees(row));

  // A real click at the middle of a row's drawn place selects it; the row
  // the model finds at that place is the same one.
  auto clickRow = [&](int row) {
    const wxRect r = drawnPlace(row);
    const wxPoint middle(40, r.y + r.height / 2);
    EXPECT_EQ(list.HitTest(CPoint(middle.x, middle.y)), row);
    ASSERT_TRUE(ClickOnScreen(box->ClientToScreen(middle)));
    EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return SelectedRow(list) == row; }, 30000))
        << "a click on row " << row << " selected " << SelectedRow(list);
  };
  // The display server's test pointer is a device the toolkit meets anew
  // with its first events, which it drops: clicks on the first row until
  // one arrives (no row was selected before).
  const wxPoint firstMiddle = box->ClientToScreen(wxPoint(40, first.y + first.height / 2));
  ASSERT_TRUE(MoveMouseTo(firstMiddle));
  for (int tries = 0; tries < 10 && SelectedRow(list) != 0; ++tries) {
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    ui::wx::RunLoopUntil([&] { return SelectedRow(list) == 0; }, 3000);
  }
  ASSERT_EQ(SelectedRow(list), 0) << "no click reached the list";
  clickRow(2);
  clickRow(page - 1);

  // The program scrolls the last row into view: the screen shows the
  // model's top row, the last row is at the bottom of the page, and a click
  // there selects it.
  ASSERT_TRUE(list.EnsureVisible(kRows - 1, FALSE));
  EXPECT_EQ(list.GetTopIndex(), kRows - page);
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return rows->GetTopItem() == list.GetTopIndex(); }, 30000))
      << "the screen's top row is " << rows->GetTopItem() << ", the model's " << list.GetTopIndex();
  EXPECT_TRUE(agrees(kRows - 1));
  clickRow(kRows - 1);
  clickRow(kRows - page + 1);

  // The wheel scrolls the toolkit's rows: the model's top follows.
  const long before = rows->GetTopItem();
  const wxRect middleRow = drawnPlace(kRows - page + page / 2);
  const wxPoint over = box->ClientToScreen(wxPoint(40, middleRow.y + middleRow.height / 2));
  ASSERT_TRUE(MoveMouseTo(over));
  ASSERT_EQ(std::system("xdotool click 4"), 0);
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] { return rows->GetTopItem() < before && list.GetTopIndex() == rows->GetTopItem(); }, 30000))
      << "the screen's top row is " << rows->GetTopItem() << ", the model's " << list.GetTopIndex();
  const int shownTop = list.GetTopIndex();
  EXPECT_TRUE(agrees(shownTop + 1));
  clickRow(shownTop + 1);
  list.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
