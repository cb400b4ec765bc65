// The check-box list, the list with disabled items, the fly-by window and
// the menu buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/CheckBoxListCtrl.h"
#include "winframework/controls/FlyByWindow.h"
#include "winframework/controls/MenuButtons.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

class MoreControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override { parent.DestroyWindow(); }
  ui::test::Driver driver;
  ctltest::LogParent parent;
};

// ---- check-box list ----

TEST_F(MoreControlsTest, CheckBoxCellsToggleByClicksOnTheirBoxes) {
  CheckBoxListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 50));
  list.AddColumn("Name", 100);
  list.AddColumn("A", 60);
  list.AddColumn("B", 60);
  list.AddItem("one");
  list.AddItem("two");
  list.ShowColumnCheckBoxes(1, true);
  list.ShowColumnCheckBoxes(2, true);
  EXPECT_TRUE(list.ShouldShowColumnCheckBoxes(1));
  EXPECT_FALSE(list.ShouldShowColumnCheckBoxes(0));
  CRect cell;
  ASSERT_TRUE(list.BetterGetSubItemRect(0, 1, cell));
  const CRect box = list.CheckBoxRect(cell);
  EXPECT_EQ(box.left, cell.left + 3);
  driver.ClickListItem(list, 0, 1);  // the middle of the cell: right of the box, on the text
  EXPECT_FALSE(list.IsCheckBoxChecked(0, 1));
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(box.left + 2, box.top + 3));
  EXPECT_TRUE(list.IsCheckBoxChecked(0, 1));
  EXPECT_FALSE(list.IsCheckBoxChecked(0, 2)) << "the cells of a row are independent";
  EXPECT_FALSE(list.IsCheckBoxChecked(1, 1));
  EXPECT_EQ(parent.notifications.back(), NM_CLICK) << "the parent sees the click too";
  list.CheckCheckBox(1, 2, true);
  // Rows that come and go take their cells with them.
  list.InsertItem(0, "zero");
  EXPECT_TRUE(list.IsCheckBoxChecked(1, 1));
  EXPECT_TRUE(list.IsCheckBoxChecked(2, 2));
  list.DeleteItem(1);
  EXPECT_TRUE(list.IsCheckBoxChecked(1, 2));
  EXPECT_FALSE(list.IsCheckBoxChecked(1, 1));
  // Column 0's cell is only as wide as its header item.
  ASSERT_TRUE(list.BetterGetSubItemRect(0, 0, cell));
  EXPECT_EQ(cell.Width(), 100);
}

class SomeDisabled : public ListCtrlWithDisabledItems {
public:
  bool IsItemDisabled(int item) override { return item == 1; }
};

TEST_F(MoreControlsTest, DisabledItemsAreStruckThrough) {
  SomeDisabled list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 51));
  list.AddColumn("Name", 60);
  list.AddItem("short");
  list.AddItem("a rather long text for this column");
  list.AddItem("x");
  const ctltest::Picture picture(list);
  CRect label;
  list.GetItemRect(1, &label, LVIR_LABEL);
  const int y = label.top + label.Height() / 2;
  // Wider than its column: the line is as wide as the label rectangle.
  const std::string expected = "MoveTo " + std::to_string(label.left) + "," + std::to_string(y) + "\nLineTo " +
                               std::to_string(label.left + label.Width()) + "," + std::to_string(y);
  EXPECT_NE(picture.Calls().find(expected), std::string::npos) << picture.Calls();
  EXPECT_EQ(picture.At(label.left + 10, y), GetSysColor(COLOR_GRAYTEXT));
  // Only the disabled item has a line.
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = picture.Calls().find("MoveTo", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u);
}

// ---- fly-by window ----

TEST_F(MoreControlsTest, TheFlyByWindowFitsItsTextAndTheMonitor) {
  FlyByWindow fly;
  ASSERT_TRUE(fly.CreateFlyBy(&parent));
  fly.SetStr("first line\na second, longer line");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectStockObject(DEFAULT_GUI_FONT);
  const CSize a = dc.GetTextExtent(CString("first line")), b = dc.GetTextExtent(CString("a second, longer line"));
  EXPECT_EQ(fly.CalculateSize(), CSize(std::max(a.cx, b.cx) + 6, a.cy + b.cy + 6));
  // 10 pixels from the right edge of the monitor: it ends at that edge.
  ui::SetMonitors({{CRect(0, 0, 1000, 800), CRect(0, 0, 1000, 780), true}});
  CPoint at(990, 100);
  fly.Move(&at);
  CRect r;
  fly.GetWindowRect(&r);
  EXPECT_EQ(r.right, 1000);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.Width(), fly.CalculateSize().cx);
  ui::SetMonitors({});
}

// A window below the fly-by that notes the clicks it gets.
class ClickTarget : public CWnd {
public:
  std::vector<CPoint> clicks;
  void OnLButtonDown(UINT, CPoint point) { clicks.push_back(point); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickTarget, CWnd)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(MoreControlsTest, AClickHidesTheFlyByAndReachesTheWindowBelow) {
  ClickTarget target;
  ASSERT_TRUE(target.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(50, 50, 250, 250), &parent, 52));
  FlyByWindow fly;
  ASSERT_TRUE(fly.CreateFlyBy(&parent));
  fly.SetStr("tip");
  CPoint at(100, 100);
  parent.ClientToScreen(&at);
  fly.Move(&at);
  fly.ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(CWnd::GetCapture(), &fly);
  driver.PressMouse(fly, CPoint(3, 3));
  EXPECT_FALSE(fly.IsWindowVisible());
  EXPECT_NE(CWnd::GetCapture(), &fly);
  ASSERT_EQ(target.clicks.size(), 1u);
  EXPECT_EQ(target.clicks[0], CPoint(100 - 50 + 3, 100 - 50 + 3));
  driver.ReleaseMouse(target, CPoint(3, 3));
}

TEST_F(MoreControlsTest, WithPopDownOnMoveTheFlyByGoesWhenTheMouseLeaves) {
  FlyByWindow fly;
  ASSERT_TRUE(fly.CreateFlyBy(&parent));
  fly.SetStr("tip");
  fly.PopDownOnMouseMove(true);
  CPoint at(100, 100);
  fly.Move(&at);
  ui::SetCursorPosition(CPoint(20, 20));
  fly.ShowWindow(SW_SHOWNOACTIVATE);
  driver.AdvanceClock(100);
  EXPECT_TRUE(fly.IsWindowVisible()) << "the mouse has not moved";
  // The mouse moves away without a message reaching the window: the timer
  // notices at its next tick.
  ui::SetCursorPosition(CPoint(40, 20));
  driver.AdvanceClock(100);
  EXPECT_FALSE(fly.IsWindowVisible());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // Losing the capture hides it as well.
  fly.ShowWindow(SW_SHOWNOACTIVATE);
  CWnd::ReleaseCapture();
  EXPECT_FALSE(fly.IsWindowVisible());
}

TEST_F(MoreControlsTest, TheFlyByGoesWhenPlacedBehindAnotherWindowButNotWhenRaised) {
  FlyByWindow fly;
  ASSERT_TRUE(fly.CreateFlyBy(&parent));
  fly.SetStr("tip");
  CPoint at(100, 100);
  fly.Move(&at);
  fly.ShowWindow(SW_SHOWNOACTIVATE);
  ASSERT_TRUE(fly.IsWindowVisible()) << "its own rise to the top on showing does not hide it";
  // Raised to the top again (no window above it): it stays.
  fly.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(fly.IsWindowVisible());
  // A move or resize that leaves the order alone does not count either.
  fly.SetWindowPos(nullptr, 5, 5, 40, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(fly.IsWindowVisible());
  // Placed behind another window: it hides and gives the mouse back.
  fly.SetWindowPos(&parent, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(fly.IsWindowVisible());
  EXPECT_NE(CWnd::GetCapture(), &fly);
}

// ---- menu buttons ----

constexpr UINT kCommandA = 33001;

class MenuButtonsTest : public MoreControlsTest {};

TEST_F(MenuButtonsTest, TheArrowPartOpensTheMenuAndTheFaceClicks) {
  OvDropDownMenuButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &parent, 60));
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  // Without items there is no arrow part: a click anywhere is a click.
  parent.messages.clear();
  driver.PressMouse(button, CPoint(95, 15));
  driver.ReleaseMouse(button, CPoint(95, 15));
  EXPECT_EQ(button.GetMenuOpenCount(), 0);
  ASSERT_TRUE(button.AddMenuItem(kCommandA, "Alpha"));
  EXPECT_TRUE(button.HasMenu());
  driver.ChoosePopupCommand(kCommandA);
  driver.PressMouse(button, CPoint(95, 15));
  driver.ReleaseMouse(button, CPoint(95, 15));
  EXPECT_EQ(button.GetMenuOpenCount(), 1);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(driver.PopupMenus()[0], std::vector<std::string>{"Alpha#33001"});
  CRect window;
  button.GetWindowRect(&window);
  EXPECT_EQ(button.GetLastMenuPoint(), CPoint(window.left - 1, window.bottom));
  // The click that closes the menu does not open it again.
  driver.PressMouse(button, CPoint(95, 15));
  driver.ReleaseMouse(button, CPoint(95, 15));
  EXPECT_EQ(button.GetMenuOpenCount(), 1);
  driver.AdvanceClock(1000);
  // Aligned right, the menu's right edge is the button's.
  button.AlignMenuRight(true);
  driver.PressMouse(button, CPoint(95, 15));
  driver.ReleaseMouse(button, CPoint(95, 15));
  EXPECT_EQ(button.GetMenuOpenCount(), 2);
  EXPECT_EQ(button.GetLastMenuPoint(), CPoint(window.right, window.bottom));
  EXPECT_TRUE(button.GetLastMenuFlags() & 0x0008);
  // The face presses and clicks without a menu.
  driver.AdvanceClock(1000);
  driver.PressMouse(button, CPoint(20, 15));
  EXPECT_TRUE(button.IsPressed());
  driver.ReleaseMouse(button, CPoint(20, 15));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetMenuOpenCount(), 2);
  button.ClearMenu();
  EXPECT_FALSE(button.HasMenu());
  // With no push down, a click anywhere opens the menu.
  button.AddMenuItem(kCommandA, "Alpha");
  button.SetNoPushDown(true);
  driver.AdvanceClock(1000);
  driver.PressMouse(button, CPoint(20, 15));
  driver.ReleaseMouse(button, CPoint(20, 15));
  EXPECT_EQ(button.GetMenuOpenCount(), 3);
}

TEST_F(MenuButtonsTest, TheDropDownFaceFollowsTheLayoutRules) {
  OvDropDownMenuButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &parent, 60));
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  {
    const ctltest::Picture plain(button);
    EXPECT_NE(plain.At(90, 15), text) << "no arrow without a menu";
  }
  button.AddMenuItem(kCommandA, "Alpha");
  // Arrow box: the item inset by 2, its right 16 pixels: x 82..98, y 2..28.
  // Separator at 82 (shadow) and 83 (highlight); tip at (90, 15), rows above.
  const ctltest::Picture arrow(button);
  EXPECT_EQ(arrow.At(82, 10), shadow);
  EXPECT_EQ(arrow.At(83, 10), light);
  EXPECT_EQ(arrow.At(90, 15), text);
  EXPECT_EQ(arrow.At(89, 15), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(arrow.At(87, 12), text);
  EXPECT_EQ(arrow.At(93, 12), text);
  EXPECT_EQ(arrow.At(86, 12), GetSysColor(COLOR_BTNFACE));
  // Disabled: the arrow is grey and the caption etched.
  button.EnableWindow(FALSE);
  const ctltest::Picture disabled(button);
  EXPECT_EQ(disabled.At(90, 15), GetSysColor(COLOR_GRAYTEXT));
  const std::string calls = disabled.Calls();
  char window[16], grey[16];
  const COLORREF w = GetSysColor(COLOR_WINDOW), g = GetSysColor(COLOR_GRAYTEXT);
  std::snprintf(window, sizeof window, "#%02X%02X%02X", GetRValue(w), GetGValue(w), GetBValue(w));
  std::snprintf(grey, sizeof grey, "#%02X%02X%02X", GetRValue(g), GetGValue(g), GetBValue(g));
  const std::size_t first = calls.find(std::string("SetTextColor ") + window);
  ASSERT_NE(first, std::string::npos) << calls;
  EXPECT_NE(calls.find(std::string("SetTextColor ") + grey, first), std::string::npos);
}

TEST_F(MenuButtonsTest, AButtonThatIsNoDefaultHasNoOuterFrame) {
  OvDropDownMenuButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &parent, 60));
  EXPECT_FALSE(button.IsDefaultButton());
  const ctltest::Picture plain(button);
  EXPECT_NE(plain.At(0, 15), RGB(0, 0, 0));
}

constexpr UINT kIddButtons = 41460;
constexpr UINT kIdDropDown = 5400;

// A dialog whose default button is a drop-down menu button.
class ButtonsDialog : public CDialog {
public:
  ButtonsDialog() : CDialog(kIddButtons, nullptr) {}
  OvDropDownMenuButton button;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDefID(kIdDropDown);
    button.SubclassDlgItem(kIdDropDown, this);
    return TRUE;
  }
};

TEST_F(MenuButtonsTest, TheDialogsDefaultDropDownButtonHasTheExtraFrame) {
  ui::DialogTemplate t;
  t.id = kIddButtons;
  t.caption = "Buttons";
  t.rect = CRect(0, 0, 120, 60);
  t.controls = {{ui::WidgetKind::Button, kIdDropDown, "Go", CRect(5, 5, 80, 20), WS_CHILD | WS_VISIBLE}};
  ui::DialogTemplates::Register(t);
  ButtonsDialog dialog;
  bool checked = false;
  driver.ScriptModal(kIddButtons, [&](CDialog&) {
    EXPECT_TRUE(dialog.button.IsDefaultButton());
    EXPECT_EQ(dialog.button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    CRect client;
    dialog.button.GetClientRect(&client);
    const ctltest::Picture picture(dialog.button);
    EXPECT_EQ(picture.At(0, client.Height() / 2), RGB(0, 0, 0)) << "the black frame around the item";
    EXPECT_EQ(picture.At(client.Width() / 2, 0), RGB(0, 0, 0));
    checked = true;
    dialog.EndDialog(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_TRUE(checked);
}

TEST_F(MenuButtonsTest, TwoQuickClicksOnAMenuButtonOpenItOnce) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(0, kCommandA, "Alpha");
  OvMenuButton button("Options", &menu, nullptr);
  ASSERT_TRUE(button.Create("Options", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 30), &parent, 61));
  ASSERT_NE(button.GetFace(0), nullptr);
  ASSERT_NE(button.GetFace(1), nullptr);
  driver.PressMouse(button, CPoint(10, 10));
  driver.ReleaseMouse(button, CPoint(10, 10));
  driver.PressMouse(button, CPoint(10, 10));
  driver.ReleaseMouse(button, CPoint(10, 10));
  EXPECT_EQ(button.GetMenuOpenCount(), 1);
  EXPECT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(button.GetShownFace(), 0);
  driver.AdvanceClock(1000);
  driver.PressMouse(button, CPoint(10, 10));
  driver.ReleaseMouse(button, CPoint(10, 10));
  EXPECT_EQ(button.GetMenuOpenCount(), 2);
  // The keyboard's click opens it as well.
  driver.Click(parent, 61);
  EXPECT_EQ(button.GetMenuOpenCount(), 3);
  // The faces: caption and a down triangle, an up one while open.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(button.GetFace(0));
  bool downTip = false;
  for (int x = 0; x < 120 && !downTip; ++x)
    for (int y = 1; y < 29; ++y)
      if (dc.GetPixel(x, y) == GetSysColor(COLOR_BTNTEXT) && dc.GetPixel(x, y - 1) == GetSysColor(COLOR_BTNTEXT) &&
          dc.GetPixel(x - 1, y - 1) == GetSysColor(COLOR_BTNTEXT) && dc.GetPixel(x - 1, y) != GetSysColor(COLOR_BTNTEXT) &&
          dc.GetPixel(x + 1, y) != GetSysColor(COLOR_BTNTEXT) && dc.GetPixel(x, y + 1) != GetSysColor(COLOR_BTNTEXT) &&
          x > 60) {
        downTip = true;
        break;
      }
  EXPECT_TRUE(downTip);
  button.EnableWindow(FALSE);
  EXPECT_EQ(button.GetShownFace(), 2);
}

}  // namespace
