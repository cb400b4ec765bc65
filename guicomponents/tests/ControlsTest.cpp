/*
 * Exercises the check combo box, the auto-completing combo box, the window hooks and the info tips
 * on a headless window driver. The tests send messages as a user's input would, move a simulated
 * clock and cursor forward, and then read states, texts, counters and pixels. The check combo
 * tests share a fixture with three entries and a parent that counts selection changes; its list is
 * either a list box the test supplies or the one the combo opens itself. Hooks are checked by the
 * order in which they see a message, and tips by whether they are visible after a given time. The
 * list separator, the monitors and the message tip outlive a single object, so the tests that
 * change them put them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guicomponents/CheckComboBox.h"
#include "guicomponents/GuiWinDefs.h"
#include "guicomponents/InfoTipWnd.h"
#include "guicomponents/SubclassWnd.h"
#include "platform/win/LocaleInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// Counts the CBN_SELCHANGE notifications of its children.
class Parent : public CWnd {
public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The notification code travels in the high word of wParam and the child's id in the low word.
    // The id is not looked at, so children share one count.
    if (HIWORD(wParam) == CBN_SELCHANGE) ++selChanges;
    return CWnd::OnCommand(wParam, lParam);
  }
  int selChanges = 0;
};

class CheckComboTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1);
    combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 200), &parent, 42);
    for (const char* text : {"a", "b", "c"}) combo.AddString(text);
  }
  // The separator is set by a free function and would otherwise carry over into later tests.
  void TearDown() override { OvResetUserListSeparator(); }
  // Asks for the text as another window would, with WM_GETTEXT, so the combo's own answer is
  // tested. The CString returned holds its own copy, as the buffer ends with the call.
  CString Text() {
    char buffer[64] = {0};
    combo.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  // The drop-down list: its first colour request subclasses it.
  void OpenList() {
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &parent, 43);
    for (const char* text : {"a", "b", "c"}) list.AddString(text);
    // The list's handle travels in lParam, which is how the combo learns which window to hook.
    // Clicks sent before this call would reach a plain list box.
    combo.SendMessage(0x0134, 0, reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    combo.OnChildNotifyForTest();
  }
  void ClickEntry(int index) {
    // One pixel into the row. An index past the last entry gives a point below the list's entries,
    // which one test uses on purpose.
    const int y = index * combo.GetItemHeight() + 1;
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
  }
  ui::test::Driver driver;
  Parent parent;
  // Derives from the combo to reach OnChildNotify, and plays a drop-down notification with the
  // combo's id 42 in it.
  struct Combo : CheckComboBox {
    void OnChildNotifyForTest() {
      LRESULT r = 0;
      OnChildNotify(WM_COMMAND, MAKEWPARAM(42, CBN_DROPDOWN), 0, &r);
    }
  } combo;
  CListBox list;
};

TEST_F(CheckComboTest, CheckedTextsJoinWithTheListSeparator) {
  struct Case { const char* separator; const char* expected; };
  // Blanks after the separator are dropped and one is added, so both \",\" and \";  \" give a
  // separator followed by a single blank.
  for (Case c : {Case{"", "a; b"}, Case{",", "a, b"}, Case{";  ", "a; b"}}) {
    OvSetUserListSeparator(c.separator);
    // Clears the checks left by the previous case, so that a and b are the two entries joined.
    combo.SelectAll(0);
    combo.SetCheck(0, true);
    combo.SetCheck(1, true);
    EXPECT_STREQ(Text(), c.expected) << "separator '" << c.separator << "'";
  }
}

TEST_F(CheckComboTest, NoneAndAllTexts) {
  // These two texts replace the joined list when no entry or all entries are checked. They survive
  // ResetContent, as the last check shows.
  combo.SetNoSelectionString("No batches selected");
  combo.SetAllSelectedString("All selected");
  EXPECT_STREQ(Text(), "No batches selected");
  combo.SelectAll(1);
  EXPECT_STREQ(Text(), "All selected");
  combo.ResetContent();
  EXPECT_STREQ(Text(), "All selected");  // zero of zero counts as all
}

TEST_F(CheckComboTest, ShortBufferGetsATruncatedTerminatedTextAndTheFullLength) {
  OvSetUserListSeparator(",");
  combo.SelectAll(1);
  // Filled with x so that a missing terminator would show. The full text \"a, b, c\" has 7
  // characters, of which 3 and the terminator fit; the return value still tells the full 7.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(combo.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 7);
  EXPECT_STREQ(buffer, "a, ");
}

TEST_F(CheckComboTest, WithAllClearOffTheLastCheckedItemStaysCheckedSilently) {
  combo.EnableAllClear(false);
  // Checking from code sends no notification: the count is still 0 after this call and the refused
  // click.
  combo.SetCheck(1, true);
  OpenList();
  ASSERT_EQ(combo.GetListBoxHandle(), list.GetSafeHwnd());
  // Entry 1 is the sole checked one, so the click that would clear it is ignored and the parent
  // hears nothing. Once entry 0 is checked too, the same click goes through.
  ClickEntry(1);
  EXPECT_TRUE(combo.GetCheck(1));
  EXPECT_EQ(parent.selChanges, 0);
  ClickEntry(0);  // two checked now: either may go
  EXPECT_EQ(parent.selChanges, 1);
  EXPECT_EQ(combo.GetLastSelected(), 0);
  ClickEntry(1);
  EXPECT_FALSE(combo.GetCheck(1));
  EXPECT_EQ(parent.selChanges, 2);
}

TEST_F(CheckComboTest, ItemsWithoutCheckBoxNotifyButNeverCheck) {
  combo.SetItemsWithoutCheckbox({2});
  // The call leaves the entry unchecked. A click on it still notifies the parent and becomes the
  // last selected index, so such an entry can act as a plain choice.
  EXPECT_EQ(combo.SetCheck(2, true), 2);
  EXPECT_FALSE(combo.GetCheck(2));
  OpenList();
  ClickEntry(2);
  EXPECT_FALSE(combo.GetCheck(2));
  EXPECT_EQ(parent.selChanges, 1);
  EXPECT_EQ(combo.GetLastSelected(), 2);
}

TEST(OvComboBoxTest, NearestItemDataWinsWithTheLowerIndexOnATie) {
  ui::test::Driver driver;
  CWnd parent;
  parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1);
  OvComboBox combo;
  combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 20), &parent, 2);
  for (unsigned long d : {4ul, 16ul, 7ul}) combo.AddStringEx("x", d);
  // The argument goes in as the wanted value and comes out as the one found. The distances from 10
  // are 6, 6 and 3, so index 2 wins and data becomes 7.
  unsigned long data = 10;
  EXPECT_EQ(combo.SetCurSelEx2(data), 2);
  EXPECT_EQ(data, 7u);
  combo.ResetContent();
  // Now 8 and 12 are both 2 away from 10, and the lower index is taken.
  for (unsigned long d : {8ul, 12ul}) combo.AddStringEx("x", d);
  data = 10;
  EXPECT_EQ(combo.SetCurSelEx2(data), 0);
  // The exact search does not settle for a neighbour: 99 is not there, so it returns -1 and the
  // earlier selection is cleared as well.
  EXPECT_EQ(combo.SetCurSelEx(99), -1);
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_EQ(combo.DropDownHeight(10), 40);  // one item drops 4 item heights
}

// ---------------------------------------------------------------- hooks

struct Hook : CSubclassWnd {
  // The log is kept by reference, so the vector has to outlive the hook.
  Hook(std::vector<int>& log, int id) : log(log), id(id) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The id is logged before the message is passed on, so the log shows the order of the calls.
    // Leaving out the base call would cut off the older hooks and the window itself.
    if (message == WM_USER + 7) log.push_back(id);
    return CSubclassWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int>& log;
  int id;
};

// The end of the chain, logged as 0. Messages other than the marker do not touch the log pointer,
// so the window can be created while it is null, but it must be set before the marker is sent.
struct Target : CWnd {
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 7) log->push_back(0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int>* log = nullptr;
};

TEST(SubclassWndTest, HooksChainLaterFirstAndUnhookInAnyOrder) {
  ui::test::Driver driver;
  std::vector<int> log;
  Target window;
  window.log = &log;
  window.Create(nullptr, "w", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1);
  // Remembered before any hook goes in, to prove at the end that the window's own procedure is
  // back.
  const LONG_PTR own = GetWindowLongPtr(window.GetSafeHwnd(), GWLP_WNDPROC);
  Hook first(log, 1), second(log, 2);
  EXPECT_EQ(first.HookWindow(&window), 1);
  second.HookWindow(&window);
  ::SendMessage(window.GetSafeHwnd(), WM_USER + 7, 0, 0);
  EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
  log.clear();
  // A null window unhooks. The cast is needed to choose the HWND overload, as HookWindow also
  // takes a CWnd pointer. Here the older hook leaves while the newer one still sits on top, so the
  // chain must close up to 2, 0 without losing a member.
  first.HookWindow(static_cast<HWND>(nullptr));
  ::SendMessage(window.GetSafeHwnd(), WM_USER + 7, 0, 0);
  EXPECT_EQ(log, (std::vector<int>{2, 0}));
  second.HookWindow(static_cast<HWND>(nullptr));
  EXPECT_EQ(GetWindowLongPtr(window.GetSafeHwnd(), GWLP_WNDPROC), own);
  EXPECT_EQ(first.HookWindow(static_cast<HWND>(nullptr)), 1);  // not hooked: no change
}

// ---------------------------------------------------------------- info tips

TEST(InfoTipTest, TimedTipPopsAtTheFirstCheckAfterTheTimeOutOffTheTip) {
  ui::test::Driver driver;
  // The cursor is kept 22 pixels above the tip's point, so it is off the tip while the time runs.
  ui::SetCursorPosition(CPoint(100, 100));
  CPoint at(100, 122);
  InfoTipWnd::InfoTipMessageBox(nullptr, &at, "Saved", 3000, "", 0, false);
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->IsWindowVisible());
  driver.AdvanceClock(2500);  // five checks: 2500 ms counted
  EXPECT_TRUE(tip->IsWindowVisible());
  // The sixth check brings the counted time to 3000 ms, which is the time-out, so the tip goes.
  driver.AdvanceClock(500);
  EXPECT_FALSE(tip->IsWindowVisible());
  // The message tip is reached through static members and is not owned by the test, so it is taken
  // down explicitly.
  InfoTipWnd::DestroyMessageTip();
}

// A time-out of 0 means no limit, which 10 seconds on the clock bear out. The cursor is compared
// at the periodic check, so the tip goes with the next 500 ms step after the move, not with the
// move itself.
TEST(InfoTipTest, TipWithoutTimeOutStaysUntilTheCursorMoves) {
  ui::test::Driver driver;
  ui::SetCursorPosition(CPoint(100, 100));
  CPoint at(100, 122);
  InfoTipWnd::InfoTipMessageBox(nullptr, &at, "Note", 0, "", 0, false);
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  driver.AdvanceClock(10000);
  EXPECT_TRUE(tip->IsWindowVisible());
  ui::SetCursorPosition(CPoint(400, 400));
  driver.AdvanceClock(500);
  EXPECT_FALSE(tip->IsWindowVisible());
  InfoTipWnd::DestroyMessageTip();
}

TEST(InfoTipTest, TipPassingTheMonitorBottomSitsAboveTheCursor) {
  ui::test::Driver driver;
  // The point y 590 leaves 10 pixels to the monitor's bottom, too few for the tip. It is turned
  // upwards instead, and its bottom becomes 590 - 21 = 569 whatever its height.
  ui::SetMonitors({{CRect(0, 0, 800, 600), CRect(0, 0, 800, 560), true}});
  CPoint at(100, 590);
  InfoTipWnd::InfoTipMessageBox(nullptr, &at, "Near the bottom", 0, "", 0, false);
  const CRect r = InfoTipWnd::CurrentMessageTip()->GetTipRect();
  EXPECT_EQ(r.top, 590 - r.Height() - 21);
  EXPECT_LE(r.bottom, 600);
  InfoTipWnd::DestroyMessageTip();
  // Takes the small screen away again, since the monitor list is not tied to this test's objects.
  ui::SetMonitors({});
}

// The body's lines are cut at 60 characters, at a blank, never inside a
// "name = value" pair.
TEST(InfoTipTest, LongBodiesBreakBetweenNameValuePairsOnly) {
  ui::test::Driver driver;
  ui::SetCursorPosition(CPoint(100, 100));
  struct Case { const char* body; const char* shown; };
  // In the first body the text up to and including \"Species\" is exactly 60 characters long.
  // Cutting there would part the name from its value, so the break moves back to the blank after
  // \"Flower = 1,\", at 52. In the second body \"Flower\" ends at 59 and its pair moves down whole
  // in the same way. A short body stays as it is.
  for (Case c : {Case{"Num = 12, t[1] = -2.0134, t[2] = 0.4512, Flower = 1, Species = setosa",
                      "Num = 12, t[1] = -2.0134, t[2] = 0.4512, Flower = 1,\nSpecies = setosa"},
                 Case{"Sepal length 5.1, sepal width 3.5, petal length 1.4, Flower = 1025",
                      "Sepal length 5.1, sepal width 3.5, petal length 1.4,\nFlower = 1025"},
                 Case{"A short tip = 3", "A short tip = 3"}}) {
    CPoint at(100, 122);
    InfoTipWnd::InfoTipMessageBox(nullptr, &at, c.body, 0, "", 0, false);
    InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->GetShownBody().GetString(), c.shown) << c.body;
    InfoTipWnd::DestroyMessageTip();
  }
}

// A message-box tip shows the sign of its icon kind at the left margin,
// vertically centred, in the room its width keeps for it.
TEST(InfoTipTest, MessageTipShowsTheSignOfItsIconKind) {
  ui::test::Driver driver;
  ui::SetCursorPosition(CPoint(100, 100));
  struct Case {
    unsigned type;
    bool sign;
  };
  for (Case c : {Case{MB_ICONERROR, true}, Case{MB_ICONINFORMATION, true}, Case{MB_ICONWARNING, true},
                 Case{0, false}}) {
    SCOPED_TRACE(c.type);
    CPoint at(100, 122);
    InfoTipWnd::InfoTipMessageBox(nullptr, &at, "Could not be saved", 0, "Save", c.type, false);
    InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
    ASSERT_NE(tip, nullptr);
    const CRect r = tip->GetTipRect();
    // The bitmap is made compatible with a screen DC so that it can hold the sign's colours.
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, r.Width(), r.Height());
    dc.SelectObject(&bitmap);
    tip->Paint(dc);
    // With an icon size of 32 the sampled point is x = 8 + 16 - 8 = 16 and y = top + 24, in the
    // lower left part of the sign. The odd pixel of an uneven remainder goes above the sign, hence
    // the + 1 in the centring.
    const int size = GetSystemMetrics(SM_CYICON);
    const int top = (r.Height() - size + 1) / 2;
    // Inside the sign, beside its white mark.
    const COLORREF inside = dc.GetPixel(8 + size / 2 - size / 4, top + size * 3 / 4);
    if (c.sign)
      EXPECT_NE(inside, GetSysColor(COLOR_INFOBK));
    else
      EXPECT_EQ(inside, GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(dc.GetPixel(8 + size / 2, top - 2), GetSysColor(COLOR_INFOBK));  // above the sign
    InfoTipWnd::DestroyMessageTip();
  }
}

// Values that are too small are raised to the floor, not refused: a margin of 1 becomes 3 and a
// line space of 0 becomes 2. This works on a tip that has no window yet.
TEST(InfoTipTest, MarginsAndLineSpaceHaveFloors) {
  InfoTipWnd tip;
  tip.SetMargins(CSize(1, 1));
  tip.SetLineSpace(0);
  EXPECT_EQ(tip.GetMargins(), CSize(3, 3));
  EXPECT_EQ(tip.GetLineSpace(), 2);
}

}  // namespace

namespace {

// Each hook must see WM_DESTROY once and then let go by itself, so a hook object may outlive the
// window it was on. A hook that let go before passing the message on would keep the other from
// seeing it.
TEST(SubclassWndTest, DestroyingTheWindowUnhooksEveryHookAfterItSawTheDestroy) {
  ui::test::Driver driver;
  std::vector<int> log;
  struct Watch : CSubclassWnd {
    int destroys = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_DESTROY) ++destroys;
      return CSubclassWnd::WindowProc(message, wParam, lParam);
    }
  } first, second;
  CWnd window;
  window.Create(nullptr, "w", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1);
  first.HookWindow(&window);
  second.HookWindow(&window);
  window.DestroyWindow();
  EXPECT_EQ(first.destroys, 1);
  EXPECT_EQ(second.destroys, 1);
  EXPECT_FALSE(first.IsHooked());
  EXPECT_FALSE(second.IsHooked());
}

// Default() takes no arguments, so it has to remember which message is being handled. The window
// doubles 21 to 42 and the hook adds 1, giving 43; a lost wParam would show at once.
TEST(SubclassWndTest, DefaultPassesOnTheMessageBeingHandled) {
  ui::test::Driver driver;
  struct Replying : CWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_USER + 9) return static_cast<LRESULT>(wParam * 2);
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } window;
  window.Create(nullptr, "w", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1);
  struct ViaDefault : CSubclassWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_USER + 9) return Default() + 1;
      return CSubclassWnd::WindowProc(message, wParam, lParam);
    }
  } hook;
  hook.HookWindow(&window);
  EXPECT_EQ(window.SendMessage(WM_USER + 9, 21, 0), 43);
}

TEST_F(CheckComboTest, CheckedEntryDrawsItsTickAtTheListedPixels) {
  OpenList();
  combo.SetCheck(0, true);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 100, 20);
  dc.SelectObject(&bitmap);
  // A white ground makes sure that ink found later was drawn by DrawEntry. It is repeated before
  // the second drawing, or the first tick would still be read.
  dc.FillSolidRect(CRect(0, 0, 100, 20), RGB(255, 255, 255));
  const CRect rect(0, 0, 100, 16);
  combo.DrawEntry(dc, 0, rect, false, false);
  // The square starts 2 pixels right, 1 below the entry's top.
  const int x = 2, y = 1;
  // Each pair is a column and its first row within the square; the tick covers three rows in each
  // column. It falls from (3, 5) to (5, 7) and climbs to (9, 3). With the square at (2, 1) the
  // first inked pixel is (5, 6), and 7 columns of 3 make the 21 counted below.
  const int columns[7][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
  int ticked = 0;
  for (const auto& c : columns)
    for (int row = c[1]; row <= c[1] + 2; ++row) {
      EXPECT_EQ(dc.GetPixel(x + c[0], y + row), GetSysColor(COLOR_WINDOWTEXT)) << c[0] << "," << row;
      ++ticked;
    }
  EXPECT_EQ(ticked, 21);
  EXPECT_NE(dc.GetPixel(x + 3, y + 4), GetSysColor(COLOR_WINDOWTEXT));  // just above the tick
  combo.SetCheck(0, false);
  dc.FillSolidRect(CRect(0, 0, 100, 20), RGB(255, 255, 255));
  combo.DrawEntry(dc, 0, rect, false, false);
  EXPECT_NE(dc.GetPixel(x + 6, y + 7), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(CheckComboTest, SpaceTogglesTheFocusedEntryAndClicksBelowTheLastDoNothing) {
  OpenList();
  // Space acts on the list's current entry, so the selection is set first. The key notifies the
  // parent like a click does, but does not touch the last selected index.
  list.SetCurSel(2);
  list.SendMessage(WM_CHAR, VK_SPACE, 0);
  EXPECT_TRUE(combo.GetCheck(2));
  EXPECT_EQ(combo.GetLastSelected(), -1);  // the keyboard leaves it
  EXPECT_EQ(parent.selChanges, 1);
  // With three entries, row 5 holds nothing: the click must neither toggle an entry nor notify.
  ClickEntry(5);
  EXPECT_EQ(parent.selChanges, 1);
}

// The list the combo opens is a list window of its own: the combo hooks
// it as it first paints, draws each row (a box only where the entry has
// one, ticked when checked, the entry's own text colour, the row under the
// mouse highlighted) and takes its clicks and keys there; the list stays
// open, and the next opening shows the same window, hooked once.
TEST_F(CheckComboTest, TheOpenListIsAListWindowTheComboHooksDrawsAndToggles) {
  combo.SetItemsWithoutCheckbox({0});
  combo.SetItemColor(1, RGB(200, 0, 0));
  combo.SetCheck(2, true);
  combo.ShowDropDown(TRUE);
  // Hides the fixture's list of the same name, which stays without a window in this test because
  // OpenList() is not called.
  CListBox* list = combo.GetDropList();
  ASSERT_NE(list, nullptr);
  const int h = combo.GetItemHeight();
  // The fixed offsets used below, such as the tick's rows 5 to 7, need a row of this height. The
  // next check makes sure that all three rows lie inside the bitmap.
  ASSERT_GT(h, 10);
  EXPECT_EQ(list->GetItemHeight(0), h);
  CRect client;
  list->GetClientRect(&client);
  ASSERT_GE(client.Height(), 3 * h);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  dc.SelectObject(&bitmap);
  // The odd ground colour tells pixels the list did not paint from those it did. The first call
  // also makes the combo hook the list, so the handle is compared after it.
  auto paint = [&] {
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    list->PaintTree(dc);
  };
  paint();
  EXPECT_EQ(combo.GetListBoxHandle(), list->GetSafeHwnd());
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
  // Each row's box is its height less a pixel above and below, 2 pixels in;
  // the tick's first column 3 pixels into it, rows 5 to 7.
  auto ticked = [&](int row) { return dc.GetPixel(2 + 3, row * h + 1 + 6) == ink; };
  auto boxed = [&](int row) { return dc.GetPixel(2, row * h + h / 2) != window; };
  // Counts pixels whose red stands more than 60 above green and blue, which also catches the
  // softened edges of letters and leaves out black, grey and white. The scan starts at x = h, just
  // past the box.
  auto reddish = [&](int row) {
    int n = 0;
    for (int y = row * h; y < (row + 1) * h; ++y)
      for (int x = h; x < client.right; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        n += GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60;
      }
    return n;
  };
  EXPECT_FALSE(boxed(0)) << "an entry without a box";
  EXPECT_TRUE(boxed(1));
  EXPECT_FALSE(ticked(1));
  EXPECT_TRUE(ticked(2));
  EXPECT_GT(reddish(1), 0) << "entry 1's text in its own colour";
  EXPECT_EQ(reddish(2), 0);
  EXPECT_EQ(dc.GetPixel(client.right - 2, h + h / 2), window);

  // A point near the right edge, far from the box and the text, shows that the whole row reacts.
  const LPARAM onRow1 = MAKELPARAM(client.right - 20, h + h / 2);
  list->SendMessage(WM_MOUSEMOVE, 0, onRow1);
  paint();
  EXPECT_EQ(dc.GetPixel(client.right - 2, h + h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "the row under the mouse";
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onRow1);
  list->SendMessage(WM_LBUTTONUP, 0, onRow1);
  EXPECT_TRUE(combo.GetCheck(1));
  EXPECT_EQ(parent.selChanges, 1);
  EXPECT_EQ(combo.GetLastSelected(), 1);
  // A toggle must not close the list, so that several entries can be changed in one opening.
  EXPECT_TRUE(combo.GetDroppedState());
  paint();
  EXPECT_TRUE(ticked(1));

  // The keys: Down marks the next row, Space toggles it.
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  // The walk starts from row 1, where the last click was. Entry 2 was checked at the start, so
  // Space clears it.
  EXPECT_EQ(list->GetCurSel(), 2);
  list->SendMessage(WM_CHAR, VK_SPACE, 0);
  EXPECT_FALSE(combo.GetCheck(2));
  EXPECT_EQ(parent.selChanges, 2);

  // The entry without a box tells the parent and stays unchecked.
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 20, h / 2));
  EXPECT_FALSE(combo.GetCheck(0));
  EXPECT_EQ(parent.selChanges, 3);
  EXPECT_EQ(combo.GetLastSelected(), 0);

  combo.ShowDropDown(FALSE);
  combo.ShowDropDown(TRUE);
  // If reopening hooked the same window a second time, the press below would toggle entry 1 twice
  // and leave it checked.
  EXPECT_EQ(combo.GetDropList(), list);
  paint();
  EXPECT_TRUE(ticked(1));
  EXPECT_FALSE(ticked(2));
  // Clicked again, the hooked list still toggles once per press.
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onRow1);
  EXPECT_FALSE(combo.GetCheck(1));
  EXPECT_EQ(parent.selChanges, 4);
}

// The opened list is widened to its longest entry (with room for a scroll
// bar) unless the owner turned that off; it is never narrower than the box.
TEST_F(CheckComboTest, TheOpenListIsAsWideAsItsLongestEntry) {
  for (const bool recalc : {true, false}) {
    SCOPED_TRACE(recalc);
    // A box of its own for each pass, so the width measured with the setting on cannot linger into
    // the pass with it off.
    Combo box;
    box.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 200), &parent, 44);
    box.AddString("a");
    box.AddString("an entry whose text runs far beyond the two hundred pixels of the box");
    box.EnableRecalcDropWidth(recalc);
    box.ShowDropDown(TRUE);
    ASSERT_NE(box.GetDropList(), nullptr);
    CRect list;
    box.GetDropList()->GetWindowRect(&list);
    EXPECT_EQ(list.Width(), box.GetDroppedWidth());
    // The box runs from x 10 to 210, so 200 is the width the list may not go below. The long text
    // needs more, and gets it just when recalculation is on.
    if (recalc)
      EXPECT_GT(list.Width(), 200);
    else
      EXPECT_EQ(list.Width(), 200);
  }
}

// A list longer than its rows scrolls with the wheel; a click then toggles
// the entry at the top index plus the rows down to the point.
TEST_F(CheckComboTest, TheWheelScrollsTheOpenListAndClicksFollowTheTopIndex) {
  // Brings the list to 14 entries, more than its rows can show; otherwise the wheel would have
  // nothing to scroll.
  for (int i = 3; i < 14; ++i) combo.AddString(("entry " + std::to_string(i)).c_str());
  combo.ShowDropDown(TRUE);
  CListBox* list = combo.GetDropList();
  ASSERT_NE(list, nullptr);
  const int h = combo.GetItemHeight();
  CRect window;
  list->GetWindowRect(&window);
  // One notch towards the user, -120, scrolls down. WM_MOUSEWHEEL carries screen coordinates,
  // unlike the button messages, hence the window rectangle.
  list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(window.left + 5, window.top + 5));
  ASSERT_GT(list->GetTopIndex(), 0);
  const int top = list->GetTopIndex();
  // A pixel into the second visible row. If the top index is 3, entry 4 must be toggled; an answer
  // that ignored the scrolling would check entry 1.
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, h + 1));
  EXPECT_TRUE(combo.GetCheck(top + 1));
  EXPECT_EQ(combo.GetNumCheckedItems(), 1);
}

// Supplies the tip's text when asked with TTN_NEEDTEXT. It hands out a pointer and no copy, so the
// answer has to stay alive; the tests use string literals.
class Owner : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      if (info->hdr.code == TTN_NEEDTEXT) {
        info->lpszText = const_cast<char*>(answer);
        return 0;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  const char* answer = "";
};

TEST(InfoTipTest, HoverTipAsksTheOwnerAndSplitsTheTitleAtTheCarriageReturn) {
  ui::test::Driver driver;
  Owner owner;
  owner.Create(nullptr, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
  InfoTipWnd tip;
  ASSERT_TRUE(tip.Create(&owner, true, false));
  struct Case { const char* answer; const char* title; const char* body; };
  // The part before the carriage return is the title and the rest the body. With nothing before it
  // there is no title, and the text stays whole in the body, where trimming then removes the
  // carriage return.
  for (Case c : {Case{"Point 7\rx = 1.5", "Point 7", "x = 1.5"}, Case{"\rwhole", "", "\rwhole"}}) {
    // Must be in place before the delay runs out, because the tip asks its owner while the clock
    // advances.
    owner.answer = c.answer;
    ui::SetCursorPosition(CPoint(50, 50));
    MSG move{owner.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 50)};
    tip.RelayEvent(&move);
    driver.AdvanceClock(500);  // the display delay
    EXPECT_TRUE(tip.IsWindowVisible()) << c.answer;
    EXPECT_EQ(tip.GetTipRect().top, 72);  // the cursor moved 22 down
    EXPECT_STREQ(tip.GetShownTitle(), c.title);
    CString body = c.body;
    EXPECT_STREQ(tip.GetShownBody(), body.Trim());  // the body is shown trimmed
    // Hides the tip, so that the next case has to earn its visibility with a move and a delay of
    // its own.
    tip.Pop();
  }
  MSG click{owner.GetSafeHwnd(), WM_RBUTTONDOWN, 0, 0};
  tip.RelayEvent(&click);
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST(InfoTipTest, APressOfAnyMouseButtonHidesTheTipAndAMoveAfterItShowsItAgain) {
  ui::test::Driver driver;
  Owner owner;
  owner.Create(nullptr, "o", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
  owner.answer = "Point 3\rx = 2";
  InfoTipWnd tip;
  ASSERT_TRUE(tip.Create(&owner, true, false));
  ui::SetCursorPosition(CPoint(60, 60));
  MSG move{owner.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 60)};
  struct Case { UINT press; const char* what; };
  for (Case c : {Case{WM_LBUTTONDOWN, "left"}, Case{WM_RBUTTONDOWN, "right"}, Case{guiwin::kWmMButtonDown, "middle"}}) {
    // The very same move, at the same point, arms the tip again after a press has hidden it in the
    // round before.
    tip.RelayEvent(&move);
    driver.AdvanceClock(500);  // the display delay
    ASSERT_TRUE(tip.IsWindowVisible()) << c.what;
    MSG press{owner.GetSafeHwnd(), c.press, 0, MAKELPARAM(60, 60)};
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.IsWindowVisible()) << c.what;
    // The press is not a rest: the tip stays away until the next move.
    driver.AdvanceClock(1000);
    EXPECT_FALSE(tip.IsWindowVisible()) << c.what;
  }
  // A press before the delay ends keeps the pending tip from showing.
  tip.RelayEvent(&move);
  // This press comes while the tip is still waiting to show, so it has to cancel the delay and not
  // merely hide a window.
  MSG press{owner.GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60)};
  tip.RelayEvent(&press);
  driver.AdvanceClock(500);
  EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace

namespace {

TEST(OvComboBoxTest, AutoCompletionSelectsTheTailAndNotifies) {
  ui::test::Driver driver;
  Parent parent;
  parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1);
  OvComboBox combo;
  combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 20), &parent, 2);
  combo.EnableAutoCompletion(true);
  for (const char* text : {"Red", "Green", "Blue"}) combo.AddString(text);
  // Imitates typing: the text is replaced, the caret goes behind its last character, and the
  // parent gets the command with the combo's id 2 and handle. The caret has to be set before the
  // command, because completion works from the text up to it.
  auto type = [&](const char* text) {
    combo.SetWindowText(text);
    const int n = static_cast<int>(std::strlen(text));
    combo.SetEditSel(n, n);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(2, 6), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  };
  // Letter case is ignored in the match, and the text takes the entry's own spelling. The added
  // \"een\", positions 2 to 5, is left selected so that the next key typed replaces it.
  type("gr");
  CString text;
  combo.GetWindowText(text);
  EXPECT_STREQ(text, "Green");
  int start = 0, end = 0;
  combo.GetEditSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(parent.selChanges, 1);
  // No entry starts this way: the text and the caret stay as typed and the parent's count does not
  // rise.
  type("xy");
  combo.GetWindowText(text);
  EXPECT_STREQ(text, "xy");
  combo.GetEditSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(parent.selChanges, 1);
}

}  // namespace

namespace {

TEST_F(CheckComboTest, TheClosedFieldGreysTheNoneText) {
  combo.SetNoSelectionString("None");
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 200, 20);
  dc.SelectObject(&bitmap);
  // Index -1 stands for the closed field. The text colour is left set in the DC after drawing,
  // which is how the test reads it; grey marks that no entry is checked.
  combo.DrawEntry(dc, -1, CRect(0, 0, 200, 20), false, false);
  EXPECT_EQ(dc.GetTextColor(), GetSysColor(COLOR_GRAYTEXT));
  combo.SetCheck(0, true);
  combo.DrawEntry(dc, -1, CRect(0, 0, 200, 20), false, false);
  EXPECT_EQ(dc.GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));
  // With both flags true the background at the middle of the field takes the highlight colour.
  combo.DrawEntry(dc, -1, CRect(0, 0, 200, 20), true, true);
  EXPECT_EQ(dc.GetPixel(100, 10), GetSysColor(COLOR_HIGHLIGHT));
}

// The closed field is painted by the combo's own WM_PAINT, through the
// painting pass's context: the checked texts and the drop-down arrow are
// ink on that context, not on one thrown away.
TEST_F(CheckComboTest, PaintingTheClosedComboDrawsItsTextAndArrow) {
  combo.SetCheck(0, true);
  CRect client;
  combo.GetClientRect(&client);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  combo.PaintTree(dc);
  auto inkIn = [&dc](int left, int right, int top, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const COLORREF c = dc.GetPixel(x, y);
        // Ink is a pixel whose three channels add up to less than 300. Black gives 0 and the white
        // ground 765, so softened letter edges count when they are dark enough.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++ink;
      }
    return ink;
  };
  // The arrow takes the width of a vertical scroll bar inside a 2-pixel edge. The field is split
  // here so that text and arrow are counted apart, and the insets of 3 keep the border out of the
  // text's count.
  const int arrowLeft = client.right - GetSystemMetrics(SM_CXVSCROLL) - 2;
  EXPECT_GT(inkIn(3, arrowLeft, 3, client.bottom - 3), 0) << "no text in the field";
  EXPECT_GT(inkIn(arrowLeft, client.right - 2, 3, client.bottom - 3), 0) << "no drop-down arrow";
}

}  // namespace
