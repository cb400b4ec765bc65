// Window services: subclass chains of window procedures, scrolling a
// client area, the update lock, mouse tracking on the test clock, the
// monitor list a test sets, system parameters, the cursor clip and
// registered messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/CImageList.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

// A window that logs the messages its own procedure gets.
class LoggingWnd : public CWnd {
public:
  // Logs first, so a message counts however it is handled afterwards. WM_USER gets the fixed
  // answer 100, which lets the subclass test read from the sum which procedures ran.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log.push_back(message);
    if (message == WM_MOUSEHOVER) hoverAt = lParam;
    return message == WM_USER ? 100 : CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> log;
  // The position as it came with the last hover, x and y still packed together.
  LPARAM hoverAt = 0;
  int Count(UINT message) const { return static_cast<int>(std::count(log.begin(), log.end(), message)); }
};

// The subclass procedures are plain functions without an object to write to, so they share this
// list; SetUp empties it for each test.
std::vector<std::string>& ChainLog() {
  static std::vector<std::string> log;
  return log;
}
// The procedure each subclass replaced. They must be filled in before a message is sent, because
// the subclasses pass on through them.
WNDPROC g_firstPrevious = nullptr;
WNDPROC g_secondPrevious = nullptr;

// Adds 1 to what the rest of the chain returns. WM_USER + 1 is answered with 7 and goes no
// further.
LRESULT FirstSubclass(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ChainLog().push_back("first");
  if (message == WM_USER + 1) return 7;  // eaten here
  return CallWindowProc(g_firstPrevious, h, message, wParam, lParam) + 1;
}

// Passes everything on and adds 10, even to an answer that the first subclass gave by itself.
LRESULT SecondSubclass(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ChainLog().push_back("second");
  return CallWindowProc(g_secondPrevious, h, message, wParam, lParam) + 10;
}

class WindowServicesTest : public ::testing::Test {
protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on both windows.
  // They lie apart, at x 0 and x 200.
  void SetUp() override {
    ASSERT_TRUE(window.Create(nullptr, "w", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(other.Create(nullptr, "o", WS_VISIBLE, CRect(200, 0, 300, 100), nullptr, 0));
    ChainLog().clear();
  }
  // The monitor list, the cursor clip and the update lock do not belong to a window, so they would
  // carry over into the next test.
  void TearDown() override {
    ui::SetMonitors({});
    ClipCursor(nullptr);
    LockWindowUpdate(nullptr);
  }
  // Declared before the windows, so it is built first and destroyed last.
  ui::test::Driver driver;
  LoggingWnd window, other;
};

TEST_F(WindowServicesTest, SubclassChainsRunNewestFirstAndUnwind) {
  const auto classProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
  ASSERT_EQ(classProc, &ClassWindowProc);
  // SetWindowLongPtr returns the procedure it replaces, which is what the new one needs to pass
  // messages on.
  g_firstPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FirstSubclass)));
  EXPECT_EQ(g_firstPrevious, classProc);
  g_secondPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SecondSubclass)));
  EXPECT_EQ(g_secondPrevious, &FirstSubclass);

  // second -> first -> the window's own procedure (100), each adding its part.
  EXPECT_EQ(window.SendMessage(WM_USER, 0, 0), 100 + 1 + 10);
  EXPECT_EQ(ChainLog(), (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(window.Count(WM_USER), 1);
  // A procedure that does not pass a message on keeps it from the window.
  ChainLog().clear();
  // The first subclass answers 7 and the second still adds its 10 on the way back, giving 17.
  EXPECT_EQ(window.SendMessage(WM_USER + 1, 0, 0), 7 + 10);
  EXPECT_EQ(window.Count(WM_USER + 1), 0);

  // Unwinding puts the earlier procedures back; the class's ends the chain.
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_secondPrevious));
  // The order is the reverse of the setting: first the newer subclass goes, then the older, each
  // replaced by the procedure it had saved.
  SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_firstPrevious));
  ChainLog().clear();
  EXPECT_EQ(window.SendMessage(WM_USER, 0, 0), 100);
  EXPECT_TRUE(ChainLog().empty());
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ClassWindowProc));

  // The other words by handle.
  EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 42);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)), window.GetStyle());
  // A null handle has no words to read and gives 0.
  EXPECT_EQ(GetWindowLongPtr(nullptr, GWLP_USERDATA), 0);
}

TEST_F(WindowServicesTest, ScrollWindowMovesChildrenAndReportsTheUncoveredStrip) {
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &window, 5));
  CRect update;
  // The content moves up by 20 in a client area 100 high, so the strip from y 80 to 100 is
  // uncovered. The child moves along, its top going from 10 to -10.
  EXPECT_EQ(window.ScrollWindowEx(0, -20, nullptr, nullptr, nullptr, &update, SW_SCROLLCHILDREN | SW_INVALIDATE),
            SIMPLEREGION);
  EXPECT_EQ(update, CRect(0, 80, 100, 100));
  CRect r;
  child.GetWindowRect(&r);
  window.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, -10, 30, 10));
  EXPECT_TRUE(window.IsInvalid());

  // Both ways at once: an L of two strips, its bounds the update rectangle.
  CRgn strips;
  // The region has to exist before the call, which then replaces its content.
  strips.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(window.ScrollWindowEx(5, 10, nullptr, nullptr, &strips, &update, 0), COMPLEXREGION);
  EXPECT_EQ(update, CRect(0, 0, 100, 100));
  // Moving by 5 and 10 uncovers the 5 columns on the left and the 10 rows on top. The first point
  // is in the left strip, the second in the top one, and the middle of the window is in neither.
  EXPECT_TRUE(strips.PtInRegion(2, 50));
  EXPECT_TRUE(strips.PtInRegion(50, 5));
  EXPECT_FALSE(strips.PtInRegion(50, 50));
  child.GetWindowRect(&r);
  window.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, -10, 30, 10)) << "children stay without SW_SCROLLCHILDREN";

  // ScrollWindow with a scroll rectangle moves no children.
  const CRect part(0, 0, 50, 50);
  window.ScrollWindow(-10, 0, &part);
  child.GetWindowRect(&r);
  window.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, -10, 30, 10));
  // Without a scroll rectangle the children do move, here from x 10 to 13.
  window.ScrollWindow(3, 0);
  child.GetWindowRect(&r);
  window.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(13, -10, 33, 10));
}

TEST_F(WindowServicesTest, OneWindowAtATimeIsLocked) {
  EXPECT_TRUE(window.LockWindowUpdate());
  EXPECT_EQ(GetLockedWindow(), window.GetSafeHwnd());
  // A lock that is held is not handed over; the second window has to wait until the first gives it
  // up.
  EXPECT_FALSE(other.LockWindowUpdate());
  other.UnlockWindowUpdate();  // not its lock
  EXPECT_EQ(GetLockedWindow(), window.GetSafeHwnd());
  window.UnlockWindowUpdate();
  EXPECT_EQ(GetLockedWindow(), nullptr);
  EXPECT_TRUE(window.IsInvalid()) << "unlocking repaints";
  // Shows that the lock is free again. TearDown releases this one.
  EXPECT_TRUE(other.LockWindowUpdate());
}

TEST_F(WindowServicesTest, MouseTrackingHoverAndLeaveOnTheTestClock) {
  ui::SetCursorPosition(CPoint(0, 0));
  // Asks for both notices, with a hover time of 300 milliseconds.
  TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, 300};
  ASSERT_TRUE(TrackMouseEvent(&request));
  // Gives the place where the mouse rests. The hover is due at 300, so 299 brings nothing and one
  // more brings it.
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 30));
  driver.AdvanceClock(299);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 0);
  driver.AdvanceClock(1);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 1);
  EXPECT_EQ(window.hoverAt, MAKELPARAM(20, 30));
  driver.AdvanceClock(1000);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 1) << "once per request";
  EXPECT_EQ(window.Count(WM_TIMER), 0) << "the hover timer is not the window's";

  TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, window, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  // The hover was used up when it was sent, so only the leave is still waiting.
  EXPECT_EQ(query.dwFlags, TME_LEAVE);

  // Moving over another window posts the leave.
  other.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  // The leave is posted, not sent, and reaches the window only when the queue is pumped.
  ui::Context::Get().PumpPosted();
  EXPECT_EQ(window.Count(WM_MOUSELEAVE), 1);
  other.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  ui::Context::Get().PumpPosted();
  // The leave is also used up by one notice, so a further move over the other window adds none.
  EXPECT_EQ(window.Count(WM_MOUSELEAVE), 1);

  // A move of more than the hover rectangle starts the wait again; a
  // cancelled request sends nothing.
  TRACKMOUSEEVENT again{sizeof(TRACKMOUSEEVENT), TME_HOVER, window, 100};
  TrackMouseEvent(&again);
  driver.AdvanceClock(80);
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
  // By now 160 have passed since the request but only 80 since the move to (60, 60). The wait of
  // 100 counts from the move, so the hover comes 20 later.
  driver.AdvanceClock(80);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 1);
  driver.AdvanceClock(20);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 2);
  EXPECT_EQ(window.hoverAt, MAKELPARAM(60, 60));
  TrackMouseEvent(&again);
  TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_CANCEL, window, 0};
  TrackMouseEvent(&cancel);
  // Far beyond the wait of 100, so a request that survived the cancel would show in the count.
  driver.AdvanceClock(500);
  EXPECT_EQ(window.Count(WM_MOUSEHOVER), 2);
  // The size field is checked first of all: 0 is not the record's size, so the request is refused.
  TRACKMOUSEEVENT wrong{0, TME_HOVER, window, 0};
  EXPECT_FALSE(TrackMouseEvent(&wrong));
}

struct Enumerated {
  std::vector<CRect> rects;
  // More than the monitors set in these tests, so by default the enumeration runs to its end.
  int stopAfter = 100;
};
// The Enumerated record travels through the LPARAM. Returning FALSE ends the enumeration: with
// stopAfter 1 the list holds one entry after the first call, and 1 < 1 is false.
BOOL CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
  auto* e = reinterpret_cast<Enumerated*>(data);
  e->rects.emplace_back(*rect);
  return static_cast<int>(e->rects.size()) < e->stopAfter;
}

TEST_F(WindowServicesTest, MonitorsFromTheTestList) {
  // Lies to the left of the primary monitor, so its x values are negative; the primary one starts
  // at (0, 0).
  ui::MonitorDesc left{CRect(-1280, 0, 0, 1024), CRect(-1280, 0, 0, 1024), false};
  ui::MonitorDesc main{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), true};
  ui::SetMonitors({left, main});
  Enumerated all;
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&all)));
  EXPECT_EQ(all.rects, (std::vector<CRect>{main.rect, left.rect})) << "the primary monitor first";
  Enumerated clipped;
  // Wholly within the left monitor, so the primary one is passed over.
  const CRect clip(-100, 10, -50, 20);
  EnumDisplayMonitors(nullptr, &clip, &CollectMonitor, reinterpret_cast<LPARAM>(&clipped));
  EXPECT_EQ(clipped.rects, std::vector<CRect>{left.rect});
  Enumerated first;
  first.stopAfter = 1;
  EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.rects.size(), 1u);

  auto info = [](HMONITOR m) {
    // The size goes in before the call, because a record with a wrong one is refused, as the one
    // with size 3 shows below.
    MONITORINFO i{sizeof(MONITORINFO), {}, {}, 0};
    EXPECT_TRUE(GetMonitorInfo(m, &i));
    return i;
  };
  const HMONITOR onLeft = MonitorFromPoint(POINT{-10, 500}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(onLeft, nullptr);
  EXPECT_EQ(CRect(info(onLeft).rcMonitor), left.rect);
  EXPECT_EQ(info(onLeft).dwFlags, 0u);
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL);
  EXPECT_EQ(info(primary).dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(CRect(info(primary).rcWork), main.work);
  // Off every monitor: null, the primary one or the nearest, as asked.
  const POINT below{-600, 1500};
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTOPRIMARY), primary);
  EXPECT_EQ(MonitorFromPoint(below, MONITOR_DEFAULTTONEAREST), onLeft);
  // A rectangle goes to the monitor with most of it.
  const CRect straddle(-100, 0, 300, 100);
  EXPECT_EQ(MonitorFromRect(&straddle, MONITOR_DEFAULTTONULL), primary);
  const CRect mostlyLeft(-300, 0, 100, 100);
  EXPECT_EQ(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL), onLeft);
  // The window stands at x 200 to 300, which is on the primary monitor.
  EXPECT_EQ(MonitorFromWindow(other, MONITOR_DEFAULTTONULL), primary);
  MONITORINFOEX ex{};
  ex.cbSize = sizeof ex;
  ASSERT_TRUE(GetMonitorInfo(onLeft, &ex));
  // The left monitor was first in the list that was set, yet it has number 2, in line with the
  // enumeration that puts the primary one first.
  EXPECT_STREQ(ex.szDevice, "\\\\.\\DISPLAY2");
  MONITORINFO bad{3, {}, {}, 0};
  EXPECT_FALSE(GetMonitorInfo(primary, &bad));
  EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(99), &ex));

  // The work area is the primary monitor's; the default list comes back.
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), main.work);
  ui::SetMonitors({});
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1040));
}

TEST_F(WindowServicesTest, NonClientMetricsFillOnlyTheRecordAsked) {
  // The 340-byte record has no padded-border field: the bytes after it stay.
  std::vector<BYTE> buffer(sizeof(NONCLIENTMETRICS) + 8, 0xAB);
  auto* m = reinterpret_cast<NONCLIENTMETRICS*>(buffer.data());
  // The size tells the call which form of the record it may fill, and the buffer is larger on
  // purpose, so that writing too far would show.
  m->cbSize = kNonClientMetricsSize;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, m, 0));
  EXPECT_EQ(m->cbSize, 340u);
  for (std::size_t i = 340; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << i;
  // A negative height is that of the characters, without the extra space a line has.
  EXPECT_EQ(m->lfMessageFont.lfHeight, -12);
  EXPECT_STRNE(m->lfMessageFont.lfFaceName, "");
  EXPECT_EQ(m->iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  NONCLIENTMETRICS full{};
  full.cbSize = sizeof full;
  // The param may be 0, in which case the size in the record decides alone.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &full, 0));
  EXPECT_EQ(full.iPaddedBorderWidth, 0);
  NONCLIENTMETRICS wrong{};
  wrong.cbSize = 100;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 100, &wrong, 0));
  wrong.cbSize = kNonClientMetricsSize;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0)) << "param disagrees with cbSize";
  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &wrong, 0));
}

TEST_F(WindowServicesTest, CursorClipAndRegisteredMessages) {
  ui::SetCursorPosition(CPoint(500, 500));
  const CRect box(10, 20, 110, 220);
  ASSERT_TRUE(ClipCursor(&box));
  CRect got;
  GetClipCursor(&got);
  EXPECT_EQ(got, box);
  POINT p;
  GetCursorPos(&p);
  // The right and bottom edges are outside the box: from (500, 500) the cursor is brought to 109
  // and 219, the last pixels before 110 and 220.
  EXPECT_EQ(p.x, 109) << "the cursor moves inside";
  EXPECT_EQ(p.y, 219);
  ClipCursor(nullptr);
  GetClipCursor(&got);
  EXPECT_EQ(got, CRect(0, 0, 1920, 1080)) << "the whole screen";

  // Registered messages have numbers from 0xC000 up, clear of the ranges a program hands out
  // itself.
  const UINT a = RegisterWindowMessage("Ozmira.Refresh");
  EXPECT_GE(a, 0xC000u);
  // Upper and lower case make no difference to a registered name.
  EXPECT_EQ(RegisterWindowMessage("ozmira.refresh"), a);
  EXPECT_NE(RegisterWindowMessage("Ozmira.Other"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// The hook in the test below captures nothing and reaches the test's own list through this
// pointer.
std::vector<int>* g_shownCursors = nullptr;

// The backend hears each change of cursor, by its standard id (the wait
// cursor of long work, then the arrow again), and not a cursor set again.
TEST_F(WindowServicesTest, TheBackendIsToldEachChangeOfCursor) {
  std::vector<int> shown;
  g_shownCursors = &shown;
  // Set before the hook, so the test starts from a known cursor and this change is not in the
  // list.
  SetCursor(LoadStandardCursor(IDC_ARROW));
  ui::SetCursorShower([](int id) { g_shownCursors->push_back(id); });
  SetCursor(LoadStandardCursor(IDC_WAIT));
  SetCursor(LoadStandardCursor(IDC_WAIT));
  SetCursor(LoadStandardCursor(IDC_ARROW));
  SetCursor(nullptr);
  ui::SetCursorShower(nullptr);
  // The hook is gone by now, so this change must leave no entry.
  SetCursor(LoadStandardCursor(IDC_WAIT));
  // Four calls were made under the hook and three are listed: the second wait cursor was no
  // change, and no cursor at all is told as 0.
  EXPECT_EQ(shown, (std::vector<int>{IDC_WAIT, IDC_ARROW, 0}));
  SetCursor(nullptr);
  // The list is a local one, so the pointer is dropped once the hook can no longer use it.
  g_shownCursors = nullptr;
}

}  // namespace

namespace {

TEST_F(WindowServicesTest, ImageListDragImageFollowsTheMouse) {
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
  CBitmap strip;
  // A strip 32 wide holds two images of 16, numbered 0 and 1. Add returns the number of the first,
  // and 2 is the first number refused.
  strip.CreateBitmap(32, 16, 1, 32, nullptr);
  ASSERT_EQ(images.Add(&strip, RGB(0, 255, 0)), 0);
  EXPECT_FALSE(images.BeginDrag(2, CPoint(0, 0))) << "no such image";
  EXPECT_FALSE(CImageList::DragMove(CPoint(1, 1))) << "no drag";
  // The second argument is the point within the image that the mouse holds.
  ASSERT_TRUE(images.BeginDrag(1, CPoint(4, 6)));
  EXPECT_FALSE(images.BeginDrag(0, CPoint(0, 0))) << "one drag at a time";
  ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 50)));
  CImageList::DragState d = CImageList::GetDragState();
  EXPECT_EQ(d.list, &images);
  EXPECT_EQ(d.image, 1);
  EXPECT_TRUE(d.visible);
  // The image's corner is the mouse point less the held point: 100 - 4 and 50 - 6.
  EXPECT_EQ(d.ImageAt(), CPoint(96, 44));
  CImageList::DragMove(CPoint(120, 70));
  CImageList::DragShowNolock(FALSE);
  d = CImageList::GetDragState();
  // The place follows the mouse to (120 - 4, 70 - 6), while hiding the image changes only whether
  // it is seen.
  EXPECT_EQ(d.ImageAt(), CPoint(116, 64));
  EXPECT_FALSE(d.visible);
  CImageList::DragShowNolock(TRUE);
  CImageList::DragLeave(nullptr);
  // Leaving the window hides the image but does not end the drag; that takes EndDrag.
  EXPECT_FALSE(CImageList::GetDragState().visible);
  CImageList::EndDrag();
  EXPECT_EQ(CImageList::GetDragState().list, nullptr);
  // A list deleted in the middle of its drag ends it.
  ASSERT_TRUE(images.BeginDrag(0, CPoint(0, 0)));
  images.DeleteImageList();
  // Otherwise the drag would go on with a list that has no images left.
  EXPECT_EQ(CImageList::GetDragState().list, nullptr);
}

}  // namespace

namespace {

// Another thread reaches a window only through the cross-thread queue; the
// messages arrive in the order posted, on the UI thread, at the next pump.
TEST(CrossThreadPostTest, WorkerMessagesArriveInOrderOnTheUiThread) {
  ui::test::Driver driver;
  LoggingWnd window;
  ASSERT_TRUE(window.Create(nullptr, "w", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
  int wakeUps = 0;
  // The hook counts how often a post asks the UI thread to wake up, expected once for each
  // message.
  ui::Context::Get().SetWakeUpHook([&wakeUps] { ++wakeUps; });
  const HWND target = window.GetSafeHwnd();
  std::thread worker([target] {
    for (UINT m = WM_APP + 1; m <= WM_APP + 3; ++m) ui::Context::Get().PostFromAnyThread(target, m, 0, 0);
  });
  // After the join all three posts are in the queue, and the counter can be read without a lock.
  worker.join();
  ui::Context::Get().SetWakeUpHook(nullptr);
  EXPECT_EQ(wakeUps, 3);
  EXPECT_EQ(window.Count(WM_APP + 1), 0) << "nothing runs before the pump";
  // A wait of 0 only looks whether something is there, and takes nothing out.
  EXPECT_TRUE(ui::Context::Get().WaitForCrossThreadPost(0));
  EXPECT_EQ(ui::Context::Get().PumpPosted(), 3);
  // Creating the window has already left messages in the log, so only the last three entries are
  // compared.
  const std::vector<UINT> tail(window.log.end() - 3, window.log.end());
  EXPECT_EQ(tail, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3}));
  // The pump has emptied the queue, so the same look now finds nothing.
  EXPECT_FALSE(ui::Context::Get().WaitForCrossThreadPost(0));
  window.DestroyWindow();
}

}  // namespace

namespace {

class MessageOnlyWnd : public CWnd {
public:
  // This answer alone sets the class apart from a plain CWnd, so the missing peer in the test
  // below follows from it.
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::MessageOnly; }
};

// A window that only receives messages is never handed to a backend, so it
// can neither be shown nor keep a toolkit's loop alive.
TEST(MessageOnlyWindowTest, GetsNoPeerButItsMessages) {
  ui::test::Driver driver;
  MessageOnlyWnd hidden;
  LoggingWnd shown;
  ASSERT_TRUE(hidden.Create(nullptr, "DelayedWnd", 0, CRect(0, 0, 0, 0), nullptr, 0));
  ASSERT_TRUE(shown.Create(nullptr, "w", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(hidden.GetPeer(), nullptr);
  // The ordinary window is there for comparison: it gets a peer under the same driver, so the null
  // above is not for want of a backend.
  EXPECT_NE(shown.GetPeer(), nullptr);
  // Messages still reach the window without a peer, and one that nothing handles is answered with
  // 0.
  EXPECT_EQ(hidden.SendMessage(WM_USER + 5, 0, 0), 0);
  hidden.DestroyWindow();
  shown.DestroyWindow();
}

}  // namespace
