// The headless backend itself: peers told of model changes, the memory
// clipboard, and rendering a dialog of standard controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/BarControls.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

TEST(HeadlessBackendTest, RecordingPeersSeeEachModelChangeOnce) {
  ui::test::Driver driver;
  CWnd panel;
  ASSERT_TRUE(panel.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  CButton check;
  ASSERT_TRUE(check.Create("Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 80, 20), &panel, 42));
  driver.ClearPeerLog();
  check.SetWindowText("Check me");
  check.SetWindowText("Check me");  // no change, no message
  driver.Click(panel, 42);
  check.EnableWindow(FALSE);
  check.MoveWindow(5, 5, 80, 20);
  check.DestroyWindow();
  EXPECT_EQ(driver.PeerLog(),
            (std::vector<std::string>{"Button 42 text \"Check me\"", "Button 42 invalidate", "Button 42 focus",
                                      "Button 42 check", "Button 42 enabled", "Button 42 rect",
                                      "Button 42 destroyed"}));
}

TEST(HeadlessBackendTest, ClipboardKeepsTextByFormat) {
  ui::test::Driver driver;
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.SetData("Text", "a\tb");
  clipboard.SetData("HTML Format", "<table/>");
  std::string text;
  ASSERT_TRUE(clipboard.GetData("Text", text));
  EXPECT_EQ(text, "a\tb");
  clipboard.Clear();
  EXPECT_FALSE(clipboard.GetData("HTML Format", text));
}

TEST(HeadlessBackendTest, StandardControlsDrawTheirModelIntoTheRecording) {
  ui::test::Driver driver;
  CWnd panel;
  ASSERT_TRUE(panel.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(0, 0, 100, 20), &panel, 1));
  edit.SetWindowText("secret");
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 30, 100, 50), &panel, 2));
  combo.AddString("metres");
  combo.SetCurSel(0);
  CButton hidden;
  ASSERT_TRUE(hidden.Create("Hidden", WS_CHILD, CRect(0, 60, 100, 80), &panel, 3));
  ui::DcRecording recording;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetRecording(&recording);
  panel.PaintTree(dc);
  std::string all;
  for (const auto& call : recording.calls) all += call + "\n";
  EXPECT_NE(all.find("\"******\""), std::string::npos);
  EXPECT_EQ(all.find("secret"), std::string::npos);
  EXPECT_NE(all.find("\"metres\""), std::string::npos);
  EXPECT_EQ(all.find("Hidden"), std::string::npos);
}

}  // namespace

namespace {

class ScrollingPanel : public CWnd {
public:
  std::vector<std::string> log;

protected:
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    log.push_back(std::to_string(code) + " " + std::to_string(pos) + (bar ? " bar" : ""));
    SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) + (code == SB_LINEDOWN ? 1 : -1));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollingPanel, CWnd)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(HeadlessBackendTest, ScrollStateStaysInsideItsRangeAndScrollBarsTellTheParent) {
  ui::test::Driver driver;
  ScrollingPanel panel;
  ASSERT_TRUE(panel.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 99;
  info.nPage = 10;
  info.nPos = 95;
  panel.SetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(panel.GetScrollPos(SB_VERT), 90);  // the last whole page
  EXPECT_EQ(panel.GetScrollLimit(SB_VERT), 90);
  panel.SetScrollPos(SB_VERT, -5);
  EXPECT_EQ(panel.GetScrollPos(SB_VERT), 0);
  EXPECT_EQ(panel.GetScrollPos(SB_HORZ), 0);

  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(83, 0, 100, 100), &panel, 9));
  bar.Scroll(SB_LINEDOWN);
  bar.Scroll(SB_LINEDOWN);
  bar.Scroll(SB_THUMBTRACK, 40);
  EXPECT_EQ(panel.log, (std::vector<std::string>{"1 0 bar", "1 0 bar", "5 40 bar"}));
  EXPECT_EQ(panel.GetScrollPos(SB_VERT), 1);
}

// A view that paints itself and never calls the default handler, as an
// owner-drawn worksheet does.
class OwnPaintView : public CWnd {
public:
  int paints = 0;

protected:
  void OnPaint() {
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnPaintView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(HeadlessBackendTest, APaintedWindowIsToldOfEachLaterInvalidation) {
  ui::test::Driver driver;
  OwnPaintView view;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  for (int round = 0; round < 3; ++round) {
    driver.ClearPeerLog();
    view.Invalidate();
    view.Invalidate();  // still waiting for its paint: nothing new to say
    EXPECT_EQ(driver.PeerLog(), (std::vector<std::string>{"Window 0 invalidate"})) << round;
    EXPECT_TRUE(view.IsInvalid());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    view.PaintTree(dc);
    EXPECT_FALSE(view.IsInvalid()) << "painted, the window is valid again";
  }
  EXPECT_EQ(view.paints, 3);
}

TEST(HeadlessBackendTest, ShownStandardScrollBarsTakeTheirRoomFromTheClientArea) {
  ui::test::Driver driver;
  const int bar = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    DWORD style;
    bool vertical, horizontal;
    int width, height;
  };
  const Case cases[] = {
      {WS_VSCROLL | WS_HSCROLL, false, false, 200, 100},
      {WS_VSCROLL | WS_HSCROLL, true, false, 200 - bar, 100},
      {WS_VSCROLL | WS_HSCROLL, false, true, 200, 100 - barHeight},
      {WS_VSCROLL | WS_HSCROLL, true, true, 200 - bar, 100 - barHeight},
      // Without the styles the window has no standard bars to show.
      {0, true, true, 200, 100},
      {WS_VSCROLL, true, true, 200 - bar, 100},
  };
  for (const Case& c : cases) {
    CWnd window;
    ASSERT_TRUE(window.Create(nullptr, "w", WS_VISIBLE | c.style, CRect(10, 10, 210, 110), nullptr, 0));
    window.ShowScrollBar(SB_VERT, c.vertical);
    window.ShowScrollBar(SB_HORZ, c.horizontal);
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, c.width, c.height)) << c.style << " " << c.vertical << c.horizontal;
    CRect outer;
    window.GetWindowRect(&outer);
    EXPECT_EQ(outer.Width(), 200) << "the window keeps its size";
    window.DestroyWindow();
  }
}

TEST(HeadlessBackendTest, SystemColoursMetricsKeysAndCursor) {
  ui::test::Driver driver;
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  // Menus are drawn in a light face with dark text, not in the black that
  // an unknown colour index gives; edges are two pixels.
  EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), RGB(0, 0, 0));
  EXPECT_NE(GetSysColor(COLOR_APPWORKSPACE), GetSysColor(COLOR_MENUTEXT));
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
  EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  ui::SetKeyDown(VK_CONTROL, true);
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  ui::SetKeyDown(VK_CONTROL, false);
  const HCURSOR wait = LoadStandardCursor(IDC_WAIT);
  SetCursor(LoadStandardCursor(IDC_ARROW));
  EXPECT_EQ(CursorId(SetCursor(wait)), IDC_ARROW);
  EXPECT_EQ(CursorId(GetCursor()), IDC_WAIT);
}

}  // namespace

namespace {

class TabParent : public CWnd {
public:
  std::vector<std::string> log;
  bool refuse = false;

protected:
  void OnChanging(NMHDR*, LRESULT* result) {
    log.push_back("changing");
    *result = refuse ? TRUE : FALSE;
  }
  void OnChanged(NMHDR*, LRESULT*) { log.push_back("changed"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TabParent, CWnd)
  ON_NOTIFY(TCN_SELCHANGING, 77, &TabParent::OnChanging)
  ON_NOTIFY(TCN_SELCHANGE, 77, &TabParent::OnChanged)
END_MESSAGE_MAP()

TEST(HeadlessBackendTest, TabStripAndStatusBarModels) {
  ui::test::Driver driver;
  TabParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "p", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 24), &parent, 77));
  tabs.InsertItem(0, "Scores");
  tabs.InsertItem(1, "Loadings");
  EXPECT_EQ(tabs.GetCurSel(), 0);
  tabs.ClickTab(1);
  parent.refuse = true;
  tabs.ClickTab(0);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"changing", "changed", "changing"}));

  CStatusBar status;
  ASSERT_TRUE(status.Create(&parent));
  const UINT ids[] = {ID_SEPARATOR, 0xE701, 0xE702};
  ASSERT_TRUE(status.SetIndicators(ids, 3));
  EXPECT_EQ(status.CommandToIndex(0xE702), 2);
  EXPECT_TRUE(status.SetPaneText(0, "Ready"));
  EXPECT_FALSE(status.SetPaneText(3, "no such pane"));
  EXPECT_EQ(status.GetPaneText(0), CString("Ready"));
  CRect r = status.GetRectInParent();
  EXPECT_EQ(r.bottom, 200);
  parent.MoveWindow(0, 0, 300, 250);
  EXPECT_EQ(status.GetRectInParent().bottom, 250);
}

// The tab row stands on the side the style gives: the tabs are drawn in
// it (the shown one white, the row elsewhere the strip's grey, the far side
// without a tab), and the display area the control reports is the window
// less that row, so a frame asking it keeps its windows clear of the tabs.
TEST(HeadlessBackendTest, TheTabRowStandsOnTheSideItsStyleGivesAndLeavesTheRestForDisplay) {
  ui::test::Driver driver;
  TabParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "p", WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
  // Tall enough for the captions standing letter under letter at a side.
  const int d = CTabCtrl::kRowDepth;
  struct Case {
    const char* side;
    DWORD style;
    CRect row;      // the band the tabs stand in
    CPoint across;  // a point of the strip far from the row
  };
  const Case cases[] = {
      {"top", 0, CRect(0, 0, 300, d), CPoint(150, 390)},
      {"bottom", TCS_BOTTOM, CRect(0, 400 - d, 300, 400), CPoint(150, 10)},
      {"bottom buttons", TCS_BOTTOM | TCS_BUTTONS, CRect(0, 400 - d, 300, 400), CPoint(150, 10)},
      {"left", TCS_VERTICAL, CRect(0, 0, d, 400), CPoint(290, 200)},
      {"right", TCS_VERTICAL | TCS_RIGHT, CRect(300 - d, 0, 300, 400), CPoint(10, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 300, 400), &parent, 77));
    tabs.InsertItem(0, "Scores");
    tabs.InsertItem(1, "Loadings");
    CRect first, second;
    ASSERT_TRUE(tabs.GetItemRect(0, &first));
    ASSERT_TRUE(tabs.GetItemRect(1, &second));
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(&first, &c.row) && inside == first) << "tab 0 at " << first.left << ","
                                                                          << first.top << "," << first.right << ","
                                                                          << first.bottom;
    EXPECT_TRUE(inside.IntersectRect(&second, &c.row) && inside == second);
    // The tabs follow one another along the row.
    const bool across = c.row.Width() > c.row.Height();
    EXPECT_EQ(across ? second.left : second.top, across ? first.right : first.bottom);
    windowtest::WindowPicture picture(tabs);
    EXPECT_EQ(picture.dc.GetPixel(first.left + 2, first.top + 2), RGB(255, 255, 255)) << "the shown tab";
    EXPECT_EQ(picture.dc.GetPixel(c.across.x, c.across.y), RGB(240, 240, 240)) << "no tab far from the row";
    // The display area is the window less the row, and back again.
    CRect area(0, 0, 300, 400);
    tabs.AdjustRect(FALSE, &area);
    CRect expected(0, 0, 300, 400);
    if (c.row.top > 0) expected.bottom = c.row.top;
    else if (c.row.left > 0) expected.right = c.row.left;
    else if (across) expected.top = c.row.bottom;
    else expected.left = c.row.right;
    EXPECT_TRUE(area == expected) << area.left << "," << area.top << "," << area.right << "," << area.bottom;
    tabs.AdjustRect(TRUE, &area);
    EXPECT_TRUE(area == CRect(0, 0, 300, 400));
    tabs.DestroyWindow();
  }
}

// The tab strip with the keyboard focus draws a dotted frame three pixels
// inside the shown tab, and only there; without the focus no tab has one.
// Left and Right choose the tab before and after, as a click does (the
// parent hears of it and may refuse), and the mark follows; at either end
// the key changes nothing.
TEST(HeadlessBackendTest, TheTabStripWithTheFocusMarksItsShownTabAndTheArrowsChooseAnother) {
  ui::test::Driver driver;
  TabParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "p", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 300, 24), &parent, 77));
  for (const char* caption : {"Contents", "Index", "Search"}) tabs.InsertItem(tabs.GetItemCount(), caption);
  CButton other;
  ASSERT_TRUE(other.Create("Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 40, 80, 60), &parent, 78));
  // The marks drawn, and whether the one drawn is the tab's.
  const auto look = [&](int tab) {
    CRect box;
    EXPECT_TRUE(tabs.GetItemRect(tab, &box));
    box.DeflateRect(3, 3);
    return windowtest::LookForFocusMark(tabs, box);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    int shown;
    bool focused;
    std::vector<std::string> heard;  // what the parent heard of the act
  };
  const Case cases[] = {
      {"without the focus", [] {}, 0, false, {}},
      {"the focus on the strip", [&] { tabs.SetFocus(); }, 0, true, {}},
      {"Right", [&] { driver.KeyDown(tabs, VK_RIGHT); }, 1, true, {"changing", "changed"}},
      {"Right again", [&] { driver.KeyDown(tabs, VK_RIGHT); }, 2, true, {"changing", "changed"}},
      {"Right at the last tab", [&] { driver.KeyDown(tabs, VK_RIGHT); }, 2, true, {}},
      {"Left refused", [&] { parent.refuse = true; driver.KeyDown(tabs, VK_LEFT); parent.refuse = false; }, 2, true, {"changing"}},
      {"Left", [&] { driver.KeyDown(tabs, VK_LEFT); }, 1, true, {"changing", "changed"}},
      {"the focus elsewhere", [&] { other.SetFocus(); }, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parent.log.clear();
    c.act();
    EXPECT_EQ(c.heard, parent.log);
    ASSERT_EQ(c.shown, tabs.GetCurSel());
    const windowtest::FocusMarkSight shown = look(c.shown);
    EXPECT_EQ(c.focused ? 1 : 0, shown.marks);
    EXPECT_EQ(c.focused, shown.recorded && shown.drawn);
  }
  // The tabs lie side by side, each as wide as its caption and a margin.
  CRect first, second;
  ASSERT_TRUE(tabs.GetItemRect(0, &first));
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  EXPECT_EQ(first.right, second.left);
  EXPECT_GT(first.Width(), second.Width());  // "Contents" is longer than "Index"
  CRect none;
  EXPECT_FALSE(tabs.GetItemRect(3, &none));
  other.DestroyWindow();
  tabs.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
