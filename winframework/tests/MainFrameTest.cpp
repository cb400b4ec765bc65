/*
 * Drives the main frame, its splash window and its status bar through a simulated window layer and
 * checks what a user or the profile would see afterwards. ProgressWorld supplies the frame, the
 * application, the status bar and the driver used here. Time moves only when a test advances the
 * driver's clock, and Idle lets pending work run before a result is read. Saved state is faked by
 * writing profile integers first and then calling the code that reads them. Hooks such as the
 * memory reader and the monitor list are set through static or free functions, so the tests put
 * them back themselves.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/window/BasicControls.h"
#include "platform/window/Monitor.h"
#include "winframework/frame/CanGarbageCollect.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/frame/OvStartWindow.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CDialog.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/tests/ProgressTestSupport.h"

namespace {

using wftest::ProgressWorld;

class MainFrameTest : public ProgressWorld {};

// Constructing one is enough to enrol it with the frame: the low-memory test never registers it,
// yet expects the frame to count one collector and to call it.
struct CountingReleaser : CanGarbageCollect {
  int calls = 0;
  void FreeMemoryNow() override { ++calls; }
};

// NextShare is a free function with no state of its own, so the readings it hands out have to live
// at namespace scope.
std::deque<double> g_shares;
// Each call uses up one reading. Once the queue is empty it returns false and leaves share
// untouched, which reports that no reading is available.
bool NextShare(double& share) {
  if (g_shares.empty()) return false;
  share = g_shares.front();
  g_shares.pop_front();
  return true;
}

// Memory is freed on each low reading, but the warning appears only when a low phase begins. A
// reading that is not low ends the phase and arms the warning again.
TEST_F(MainFrameTest, LowMemoryWarnsOncePerLowPhaseAndFreesEveryTime) {
  CountingReleaser releaser;
  EXPECT_EQ(m_frame->GarbageCollectorCount(), 1u);
  NordveMDIFrame::SetMemoryStatusFunction(&NextShare);
  // One reading per timer tick. 0.03 warns and frees, the second 0.03 only frees, 0.06 is not low
  // and ends the phase, and the last 0.03 warns and frees again. That makes two message boxes and
  // three calls.
  g_shares = {0.03, 0.03, 0.06, 0.03};
  // The memory timer runs every 30 s on the window layer's clock.
  for (int i = 0; i < 4; ++i) m_driver->AdvanceClock(30000);
  // The hook is static and would outlive this test. It is removed before the first ASSERT after
  // the ticks, because a failing ASSERT leaves the function at once.
  NordveMDIFrame::SetMemoryStatusFunction(nullptr);
  ASSERT_EQ(m_driver->MessageBoxes().size(), 2u);
  EXPECT_NE(m_driver->MessageBoxes()[0].text.find("running low on memory"), std::string::npos);
  EXPECT_NE(m_driver->MessageBoxes()[0].text.find(wftest::kAppName), std::string::npos);
  EXPECT_EQ(releaser.calls, 3);
}

// The constructor has already enrolled the releaser, so these two calls add a duplicate twice
// over. One unregister must then remove it completely, which is why the count stays at 1 after the
// second FreeMemoryNow.
TEST_F(MainFrameTest, ReleaserRegisteredTwiceIsCalledOnce) {
  CountingReleaser releaser;
  m_frame->RegisterCanGarbageCollect(&releaser);
  m_frame->RegisterCanGarbageCollect(&releaser);
  m_frame->FreeMemoryNow();
  EXPECT_EQ(releaser.calls, 1);
  m_frame->UnregisterCanGarbageCollect(&releaser);
  m_frame->FreeMemoryNow();
  EXPECT_EQ(releaser.calls, 1);
}

// The share is available memory plus free swap, divided by total memory plus total swap: (20 + 80)
// / (1000 + 1000) = 0.05. MemFree plays no part; using its 10 instead of 20 would give 0.045.
TEST(MainFrameMemoryTest, MeminfoShareCountsSwapAndNoSwapIsNotLow) {
  double share = 0;
  ASSERT_TRUE(NordveMDIFrame::ParseMeminfo(
      "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 20 kB\nSwapTotal: 1000 kB\nSwapFree: 80 kB\n", share));
  EXPECT_DOUBLE_EQ(share, 0.05);
  // With no swap both swap terms are zero and the share is 500 / 1000 = 0.5. MemFree is absent
  // here, so the parser must not require it.
  ASSERT_TRUE(NordveMDIFrame::ParseMeminfo("MemTotal: 1000 kB\nMemAvailable: 500 kB\nSwapTotal: 0 kB\n"
                                           "SwapFree: 0 kB\n",
                                           share));
  EXPECT_DOUBLE_EQ(share, 0.5);
  EXPECT_FALSE(NordveMDIFrame::ParseMeminfo("garbage", share));
}

// Fitting moves a rectangle and keeps its size. The saved one is 800 wide and 600 high; its right
// edge is pulled from 2800 to 1920, giving a left edge of 1120. Top stays at 100 because the
// bottom, 700, is still inside the work area's 1040.
TEST_F(MainFrameTest, PlacementOnAMonitorThatIsGoneIsFittedOntoTheNearest) {
  ui::MonitorDesc primary;
  primary.rect = CRect(0, 0, 1920, 1080);
  primary.work = CRect(0, 0, 1920, 1040);
  primary.primary = true;
  ui::SetMonitors({primary});
  // Saved on a second monitor to the right that is no longer attached.
  App().WriteProfileInt("WindowPos", "Status", 3);
  App().WriteProfileInt("WindowPos", "Left", 2000);
  App().WriteProfileInt("WindowPos", "Top", 100);
  App().WriteProfileInt("WindowPos", "Right", 2800);
  App().WriteProfileInt("WindowPos", "Bottom", 700);
  int status = 0;
  CRect saved;
  ASSERT_TRUE(NordveMDIFrame::ReadPlacement(status, saved));
  EXPECT_EQ(status, 3);
  EXPECT_EQ(NordveMDIFrame::FitToMonitors(saved), CRect(1120, 100, 1920, 700));
  // Larger than the work area: aligned with its top-left corner.
  EXPECT_EQ(NordveMDIFrame::FitToMonitors(CRect(-50, -50, 2950, 1950)), CRect(0, 0, 3000, 2000));
  // The monitor list is shared by the whole ui layer, so the single monitor set above is replaced
  // before the next test.
  ui::SetMonitors({});
}

// A placement is all or nothing: with only Left written, ReadPlacement returns false. Closing the
// frame then writes the full set, so the same call succeeds.
TEST_F(MainFrameTest, MissingPlacementValueIsIgnoredAndCloseSavesIt) {
  int status = 0;
  CRect saved;
  App().WriteProfileInt("WindowPos", "Left", 10);
  EXPECT_FALSE(NordveMDIFrame::ReadPlacement(status, saved));
  m_frame->MoveWindow(30, 40, 500, 400);
  m_frame->SendMessage(WM_CLOSE);
  ASSERT_TRUE(NordveMDIFrame::ReadPlacement(status, saved));
  // MoveWindow takes a width and a height while the saved rectangle holds edges: 30 + 500 = 530
  // and 40 + 400 = 440.
  EXPECT_EQ(saved, CRect(30, 40, 530, 440));
}

TEST_F(MainFrameTest, StartWindowGoesTwoSecondsAfterTheFrame) {
  // Made by the program before its main window; the frame above was made
  // at clock 0, so its start-window timer runs out at 2000 ms.
  POINT origin{10, 10};
  // Not deleted here, because the object is expected to go away by itself when the timer runs out.
  // A picture name that cannot be found must still give a splash window.
  new OvStartWindow(nullptr, "no such picture", &origin, RGB(0, 0, 0));
  OvSplashWindow* splash = OvStartWindow::GetSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->IsWindow());
  // One millisecond short of the limit the object must still exist; the next single step reaches
  // 2000. From then on the splash pointer must not be used.
  m_driver->AdvanceClock(1999);
  EXPECT_EQ(GetNumberOfObjects(OvStartWindow::GetClassID()), 1);
  m_driver->AdvanceClock(1);
  EXPECT_EQ(GetNumberOfObjects(OvStartWindow::GetClassID()), 0);
  EXPECT_EQ(OvStartWindow::GetSplash(), nullptr);
}

// The splash's lines stand one line of its 8-point standard font apart,
// whatever font the context it paints held before.
TEST_F(MainFrameTest, SplashLinesStandOneLineOfTheirFontApart) {
  // Opens the default painting to the test, so it can draw into a bitmap of its own and look at
  // the pixels.
  class Splash : public OvSplashWindow {
  public:
    using OvSplashWindow::OvSplashWindow;
    void Draw(CDC& dc) { DrawDefault(dc); }
  };
  // The first row with ink of a splash that shows only line k (1..3).
  const auto firstInk = [](int k) {
    const char* lines[3] = {nullptr, nullptr, nullptr};
    // k counts from 1, so k = 2 fills lines[1]. The other two stay null and leave no ink that
    // could be mistaken for the line being measured.
    lines[k - 1] = "XX";
    Splash splash(nullptr, POINT{4, 4}, RGB(0, 0, 0), lines[0], lines[1], lines[2]);
    CBitmap bitmap;
    bitmap.CreateBitmap(120, 160, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 120, 160, RGB(255, 255, 255));
    // A much larger font is left in the context on purpose. If the splash measured or drew with
    // whatever font it found, the distances would no longer match the 8-point line height.
    dc.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::Message22Bold)));
    splash.Draw(dc);
    int row = -1;
    for (int y = 0; y < 160 && row < 0; ++y)
      for (int x = 0; x < 120 && row < 0; ++x)
        if (dc.GetPixel(x, y) != RGB(255, 255, 255)) row = y;
    // A GDI bitmap should not be destroyed while it is selected into a context, so the previous
    // one goes back first.
    dc.SelectObject(old);
    return row;
  };
  CBitmap bitmap;
  bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::Message8)));
  TEXTMETRIC metrics{};
  ASSERT_TRUE(dc.GetTextMetrics(&metrics));
  const int first = firstInk(1);
  // firstInk returns -1 for a blank bitmap, and the differences below would then mean nothing.
  // Since all lines show the same text, the gap between a line's top and its first ink cancels out
  // in the subtraction.
  ASSERT_GE(first, 0) << "line 1 drew nothing";
  EXPECT_EQ(firstInk(2) - first, metrics.tmHeight);
  EXPECT_EQ(firstInk(3) - first, 2 * metrics.tmHeight);
}

TEST_F(MainFrameTest, SplashClosesOnAClickAndForADialog) {
  POINT origin{0, 0};
  auto start = std::make_unique<OvStartWindow>(nullptr, "none", &origin, RGB(255, 255, 255));
  OvSplashWindow* splash = OvStartWindow::GetSplash();
  ASSERT_TRUE(splash->IsWindow());
  splash->SendMessage(WM_LBUTTONDOWN);
  // The result is read only after idling, so the splash need not close inside the click message
  // itself.
  m_driver->Idle();
  EXPECT_FALSE(splash->IsWindow());
  start.reset();  // safe after the click closed it

  start = std::make_unique<OvStartWindow>(nullptr, "none", &origin, RGB(255, 255, 255));
  splash = OvStartWindow::GetSplash();
  // Focus to a plain window: the splash takes it back.
  splash->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_frame->GetSafeHwnd()));
  m_driver->Idle();
  EXPECT_TRUE(splash->IsWindow());
  OvRegisterFrameworkTemplates();
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(13117, nullptr));
  // WM_KILLFOCUS carries the window that gains the focus in wParam. The splash decides by that
  // window: the frame above left it open, a dialog closes it.
  splash->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(dialog.GetSafeHwnd()));
  m_driver->Idle();
  EXPECT_FALSE(splash->IsWindow());
}

// Clearing the application's m_pMainWnd must not change the answer, so GetMainWindow has to know
// the frame from its own registration.
TEST_F(MainFrameTest, MainWindowIsTheRegisteredFrame) {
  EXPECT_EQ(GetMainWindow(), m_frame.get());
  App().m_pMainWnd = nullptr;
  EXPECT_EQ(GetMainWindow(), m_frame.get());
}

// The name passed to VerifyBarState is the prefix of the profile sections. Summary says how many
// bar sections follow, and Bar0 lists its contents as Bar#0 and Bar#1. Zero entries name no bar
// and pass; a nonzero entry must lead to a bar the frame has.
TEST_F(MainFrameTest, SavedBarStateNamingAMissingBarIsRefused) {
  m_frame->EnableDocking(0xF000);  // every side
  const UINT top = 0xE81B;         // the top dock bar
  App().WriteProfileInt("Bars-Summary", "Bars", 1);
  App().WriteProfileInt("Bars-Bar0", "BarID", static_cast<int>(top));
  App().WriteProfileInt("Bars-Bar0", "Floating", 0);
  App().WriteProfileInt("Bars-Bar0", "Bars", 2);
  App().WriteProfileInt("Bars-Bar0", "Bar#0", 0);
  App().WriteProfileInt("Bars-Bar0", "Bar#1", 0);
  EXPECT_TRUE(m_frame->VerifyBarState("Bars"));
  App().WriteProfileInt("Bars-Bar0", "Bar#1", 0x10000 | 4321);  // a placeholder of a bar that is gone
  EXPECT_FALSE(m_frame->VerifyBarState("Bars"));
}

// Swallows WM_CLOSE so that the base class never gets to destroy the window; other messages go
// through unchanged.
class StubbornChild : public CMDIChildWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) return 0;  // "save changes?" answered Cancel
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};

// The closing loop has to give up when a child survives its WM_CLOSE, since repeating until no
// child is left would never end here.
TEST_F(MainFrameTest, CloseAllChildWindowsStopsAtOneThatStaysOpen) {
  CMDIChildWnd a, b;
  StubbornChild stubborn;
  ASSERT_TRUE(stubborn.Create(nullptr, "s", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), m_frame.get()));
  ASSERT_TRUE(a.Create(nullptr, "a", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), m_frame.get()));
  ASSERT_TRUE(b.Create(nullptr, "b", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), m_frame.get()));
  m_frame->CloseAllChildWindows();
  EXPECT_FALSE(a.IsWindow());
  EXPECT_FALSE(b.IsWindow());
  EXPECT_TRUE(stubborn.IsWindow());
}

// A dialog whose WM_CLOSE is refused with a nonzero answer.
class StubbornDialog : public CDialog {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) return 1;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// The frame's dialogs, also one owned by another dialog, are disabled and
// enabled together, and closed (a modeless one is put away) newest first
// until one refuses; a window of the frame that is no dialog is left alone.
TEST_F(MainFrameTest, TheFramesDialogsAreEnabledAndClosedTogether) {
  OvRegisterFrameworkTemplates();
  CDialog older, owned;
  StubbornDialog stubborn;
  CWnd popup;
  ASSERT_TRUE(older.Create(13117, m_frame.get()));
  ASSERT_TRUE(owned.Create(13117, &older));
  ASSERT_TRUE(popup.CreateEx(0, "", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame.get(), 0));
  for (CDialog* d : {&older, &owned}) d->ShowWindow(SW_SHOW);
  m_frame->EnableAllDialogs(false);
  EXPECT_FALSE(older.IsWindowEnabled());
  EXPECT_FALSE(owned.IsWindowEnabled());
  EXPECT_TRUE(popup.IsWindowEnabled());
  m_frame->EnableAllDialogs(true);
  EXPECT_TRUE(older.IsWindowEnabled());
  EXPECT_TRUE(owned.IsWindowEnabled());

  EXPECT_TRUE(m_frame->CancelAllMyDialogs());
  EXPECT_FALSE(owned.IsWindowVisible());
  EXPECT_FALSE(older.IsWindowVisible());
  EXPECT_TRUE(popup.IsWindowVisible());

  // Created before the stubborn dialog, so it is the older one and the walk never reaches it.
  CDialog below;
  ASSERT_TRUE(below.Create(13117, m_frame.get()));
  ASSERT_TRUE(stubborn.Create(13117, m_frame.get()));
  for (CDialog* d : {static_cast<CDialog*>(&below), static_cast<CDialog*>(&stubborn)}) d->ShowWindow(SW_SHOW);
  // The result is true although a dialog refused, so a caller cannot read it as proof that all
  // dialogs are closed.
  EXPECT_TRUE(m_frame->CancelAllMyDialogs());
  EXPECT_TRUE(stubborn.IsWindowVisible());
  EXPECT_TRUE(below.IsWindowVisible()) << "the walk stops at the refusal";
  popup.DestroyWindow();
}

class StatusBarTest : public ProgressWorld {};

TEST_F(StatusBarTest, HostedWindowsKeepTheirPanesAndTexts) {
  Bar().SetPaneText(0, "message", TRUE);
  Bar().SetPaneText(1, "CAP", TRUE);
  CStatic a, b, never;
  ASSERT_TRUE(a.Create("", WS_CHILD, CRect(0, 0, 1, 1), &Bar(), 0xFFFF));
  ASSERT_TRUE(b.Create("", WS_CHILD, CRect(0, 0, 1, 1), &Bar(), 0xFFFF));
  // Inserting a window adds a pane of the given width at the given index and shifts the later
  // panes with their texts. With a at 0 and then b at 2 the order is a, message, b, CAP.
  ASSERT_TRUE(Bar().InsertWindow(&a, 60, 0));
  EXPECT_EQ(Bar().GetCount(), 4);
  EXPECT_EQ(Bar().GetPaneText(1), "message");
  EXPECT_EQ(Bar().GetPaneText(2), "CAP");
  EXPECT_EQ(Bar().GetItemID(0), 0xFFFFFFFFu);
  // The argument is an item ID, not an index: the message pane has ID 0 and now stands at index 1.
  EXPECT_EQ(Bar().CommandToIndex(0), 1);
  ASSERT_TRUE(Bar().InsertWindow(&b, 40, 2));
  EXPECT_EQ(Bar().GetWindowPane(&a), 0);
  EXPECT_EQ(Bar().GetWindowPane(&b), 2);
  // 1 pixel inside the pane.
  CRect pane = Bar().GetItemRect(0);
  EXPECT_EQ(a.GetRectInParent(), CRect(pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1));
  Bar().RemoveWindow(&a);
  // Removing a moves the later panes back by one, b from 2 to 1, and their texts must move with
  // them.
  EXPECT_EQ(Bar().GetWindowPane(&b), 1);
  EXPECT_EQ(Bar().GetPaneText(0), "message");
  EXPECT_EQ(Bar().GetPaneText(2), "CAP");
  int count = Bar().GetCount();
  // This window was neither created nor inserted; removing it must leave the panes as they are.
  Bar().RemoveWindow(&never);
  EXPECT_EQ(Bar().GetCount(), count);
  // A resize keeps the hosted window in its pane.
  Bar().MoveWindow(0, 0, 600, 24);
  Bar().SendMessage(WM_SIZE, 0, MAKELONG(600, 24));
  pane = Bar().GetItemRect(1);
  EXPECT_EQ(b.GetRectInParent(), CRect(pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1));
  EXPECT_EQ(pane.Width(), 40);
}

}  // namespace
