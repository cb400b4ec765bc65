/*
 * Drives the progress display, its gauge, spinner and break window without a screen and checks
 * what a user would see. The progress tests build on a shared fixture whose driver holds the
 * clock, so a delay passes when the test moves that clock; the gauge and spinner tests at the end
 * make a driver of their own. The active progress, the status gauge, the switch for break windows
 * and the message pump are reached through static members of Progress, so they are shared state. A
 * test that changes the switch or the pump sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "winframework/progress/BreakDialog.h"
#include "winframework/progress/OvGauge.h"
#include "winframework/progress/SpinWindow.h"
#include "winframework/usercomm/StandardUserComm.h"
#include "winframework/tests/ProgressTestSupport.h"

namespace {

using wftest::ProgressWorld;

class ProgressTest : public ProgressWorld {
protected:
  // Reads the shared status gauge and not that of one Progress, so it still works after the last
  // progress is destroyed. It needs a progress to have been created first, because the first one
  // makes the gauge.
  double GaugePercent() { return Progress::GetStatusGauge()->GetFillFraction() * 100.0; }
};

TEST_F(ProgressTest, GaugeFollowsRangesAndSubRanges) {
  Progress p(nullptr, "Loading data file...", 0, 10, false, false, true);
  ASSERT_NE(Progress::GetStatusGauge(), nullptr);
  EXPECT_EQ(MessagePane(), "Loading data file...");
  EXPECT_TRUE(p.Set(2));
  EXPECT_NEAR(GaugePercent(), 20.0, 1e-4);
  // The sub-range 2 to 6 of 0 to 10 owns the gauge from 20 to 60 percent. SetRange then rescales
  // only this inner range, so value 50 of 0 to 100 lands halfway: 20 + 0.5 * 40 = 40 percent.
  EXPECT_TRUE(p.PushSubRange(2, 6));
  EXPECT_TRUE(p.SetRange(0, 100));
  EXPECT_TRUE(p.Set(50));
  EXPECT_NEAR(GaugePercent(), 40.0, 1e-4);
  float low = 0, high = 0;
  // The gauge range is the whole gauge expressed in inner units. Here 100 units cover 40 percent,
  // so the full gauge is 250 units long, and it starts 50 units (20 percent) before the inner
  // zero: -50 to 200.
  p.GetGaugeRange(low, high);
  EXPECT_FLOAT_EQ(low, -50.0f);
  EXPECT_FLOAT_EQ(high, 200.0f);
  // Popping moves the outer value to the upper end of the sub-range, 6, although the inner value
  // had only reached half way.
  EXPECT_TRUE(p.PopSubRange());
  EXPECT_NEAR(GaugePercent(), 60.0, 1e-4);
  EXPECT_FLOAT_EQ(p.GetValue(), 6.0f);
  // Only the outer range left: nothing changes.
  EXPECT_TRUE(p.PopSubRange());
  EXPECT_FLOAT_EQ(p.GetValue(), 6.0f);
  // The gauge sits in the first pane, before the message pane.
  EXPECT_EQ(Bar().GetWindowPane(Progress::GetStatusGauge()), 0);
}

TEST_F(ProgressTest, SubRangeOfTheOperation) {
  Progress p(nullptr, "x", 0, 100, false, false, true);
  p.PushSubRange(20, 60);
  // A new sub-range runs from 0 to 1 until SetRange says otherwise, so 0.5 means 20 + 0.5 * 40 =
  // 40 percent.
  p.Set(0.5f);
  EXPECT_NEAR(GaugePercent(), 40.0, 1e-4);
  float low = 0, high = 0;
  // One inner unit covers 40 percent of the gauge, so the full gauge is 2.5 units, starting half a
  // unit below zero.
  p.GetGaugeRange(low, high);
  EXPECT_FLOAT_EQ(low, -0.5f);
  EXPECT_FLOAT_EQ(high, 2.0f);
  p.PopSubRange();
  EXPECT_FLOAT_EQ(p.GetValue(), 60.0f);
  // The gauge limits are fractions of the current range: 15 in 10 to 20 is 0.5, and 20 is 1.0.
  p.SetRange(10, 20);
  p.PushSubRange(15, 20);
  EXPECT_FLOAT_EQ(p.CurrentRange().gaugeLow, 0.5f);
  EXPECT_FLOAT_EQ(p.CurrentRange().gaugeHigh, 1.0f);
}

TEST_F(ProgressTest, ConstructionNormalisesBoundsAndClampsWhileShown) {
  // Equal bounds would leave an empty range, so the maximum is raised by one: 5 to 5 becomes 5 to
  // 6.
  Progress same(nullptr, "a", 5, 5, false, false, true);
  float min = 0, max = 0;
  same.GetRange(min, max);
  EXPECT_EQ(min, 5);
  EXPECT_EQ(max, 6);
  same.Set(100);
  EXPECT_EQ(same.GetValue(), 6);  // shown with a value: the bound
  // The counter is added to each value set later: 3 + (-1) = 2, which is below the minimum and
  // therefore becomes 5.
  same.SetCounter(3);
  same.Set(-1);
  EXPECT_EQ(same.GetValue(), 5);
  // Bounds given in the wrong order are swapped, and the value starts at the lower one. This
  // progress waits because the first one is still alive.
  Progress waiting(nullptr, "b", 10, 2, false, false, true);
  waiting.GetRange(min, max);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 10);
  EXPECT_EQ(waiting.GetValue(), 2);
  waiting.Set(100);
  EXPECT_EQ(waiting.GetValue(), 100);  // waiting: unclamped
  // The same counter without clamping: 3 + 2 = 5.
  waiting.SetCounter(3);
  waiting.Set(2);
  EXPECT_EQ(waiting.GetValue(), 5);
  // SetRange drops the counter, so 2 stays 2. It also stays above the new maximum of 1, as the
  // progress is still waiting.
  waiting.SetRange(0, 1);
  waiting.Set(2);
  EXPECT_EQ(waiting.GetValue(), 2);  // the counter went with SetRange
}

TEST_F(ProgressTest, SecondProgressWaitsUntilTheFirstIsGone) {
  auto first = std::make_unique<Progress>(nullptr, "first", 0, 10, false, false, true);
  auto second = std::make_unique<Progress>(nullptr, "second", 0, 10, false, false, true);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());
  // A waiting progress keeps its value to itself: gauge and message pane go on showing the first.
  second->Set(5);
  EXPECT_NEAR(GaugePercent(), 0.0, 1e-6);
  EXPECT_EQ(MessagePane(), "first");
  // Destroying the active progress hands the display to the one that waits, including its text.
  first.reset();
  EXPECT_TRUE(second->IsActive());
  EXPECT_EQ(MessagePane(), "second");
  second->Set(5);
  EXPECT_NEAR(GaugePercent(), 50.0, 1e-4);
  second.reset();
  EXPECT_FALSE(Progress::IsProgressActive());
  EXPECT_NEAR(GaugePercent(), 0.0, 1e-6);
  EXPECT_NE(MessagePane(), "second");  // the idle prompt is back
}

TEST_F(ProgressTest, WaitingProgressDestroyedFirstIsNeverShown) {
  auto first = std::make_unique<Progress>(nullptr, "first", 0, 10, false, false, true);
  auto second = std::make_unique<Progress>(nullptr, "second", 0, 10, false, false, true);
  // The destroyed progress must also leave the queue. Otherwise the end of the first would
  // activate an object that no longer exists.
  second.reset();
  EXPECT_TRUE(Progress::IsProgressActive());
  first.reset();
  EXPECT_FALSE(Progress::IsProgressActive());
  EXPECT_EQ(Progress::GetActiveProgress(), nullptr);
}

TEST_F(ProgressTest, ProgressOnAWorkerThreadTouchesNoWindow) {
  int panes = Bar().GetCount();
  bool results = true;
  // Starts as true so that the final check can pass only if the worker really ran and wrote false.
  bool active = true;
  std::thread worker([&] {
    Progress p(nullptr, "worker", 0, 10, true, true, true);
    // The chain stops at the first call that returns false, so one refusal is enough to fail the
    // test.
    results = p.Set(3) && p.NextSpin() && p.SetInfoStr("still") && p.PushSubRange(0, 5) && p.PopSubRange();
    active = p.IsActive();
  });
  // Joining before the checks makes the worker's writes to the two locals visible here without a
  // lock.
  worker.join();
  EXPECT_TRUE(results);
  EXPECT_FALSE(active);
  EXPECT_FALSE(Progress::IsProgressActive());
  EXPECT_EQ(Bar().GetCount(), panes);
}

TEST_F(ProgressTest, SpinnerGoesIntoTheStatusBarAndComesOut) {
  // Counted before any progress has made the gauge, which is why one extra pane remains at the
  // end.
  int panes = Bar().GetCount();
  {
    // The constructor that takes only a text makes a progress without a value, shown by a spinner
    // that steps on its own.
    Progress spin("Getting Data");
    ASSERT_NE(spin.GetSpinWindow(), nullptr);
    EXPECT_TRUE(spin.GetSpinWindow()->GetAutoStep());
    // No value: the gauge leaves the bar while the spinner is there.
    EXPECT_LT(Bar().GetWindowPane(Progress::GetStatusGauge()), 0);
    EXPECT_EQ(Bar().GetWindowPane(spin.GetSpinWindow()), 0);
    // The spinner steps only when more than 100 ms have passed, so 101 is just enough for one
    // step.
    m_driver->AdvanceClock(101);
    spin.NextSpin();
    EXPECT_EQ(spin.GetSpinWindow()->GetStepIndex(), 1);
    spin.NextSpin();  // within 100 ms of the last step
    EXPECT_EQ(spin.GetSpinWindow()->GetStepIndex(), 1);
    // SpinDone goes back to picture 0 and ends the automatic stepping, but the spinner window
    // lives on until the progress is destroyed.
    spin.SpinDone();
    EXPECT_EQ(spin.GetSpinWindow()->GetStepIndex(), 0);
    EXPECT_FALSE(spin.GetSpinWindow()->GetAutoStep());
  }
  // The spinner's pane is gone; the gauge (made by the first progress) is
  // back in the first pane.
  EXPECT_EQ(Bar().GetCount(), panes + 1);
  EXPECT_EQ(Bar().GetWindowPane(Progress::GetStatusGauge()), 0);
  // The message pane, looked up by id 0, now sits at index 1 behind the gauge.
  EXPECT_EQ(Bar().CommandToIndex(0), 1);
}

TEST_F(ProgressTest, WaitCursorForTheProgressLife) {
  // Gives the progress a known cursor to save, so that the last check can tell that it was
  // restored.
  SetCursor(LoadStandardCursor(IDC_ARROW));
  {
    Progress p(nullptr, "busy", 0, 1, false, false, true);
    EXPECT_EQ(CursorId(GetCursor()), IDC_WAIT);
    SetCursor(LoadStandardCursor(IDC_ARROW));  // a window asked for its own
    // Each Set puts the wait cursor back if something else has replaced it meanwhile.
    p.Set(0.5f);
    EXPECT_EQ(CursorId(GetCursor()), IDC_WAIT);
  }
  EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);
}

TEST_F(ProgressTest, InfoTextAndNullText) {
  Progress p(nullptr, "one", 0, 1, false, false, true);
  p.SetInfoStr("two");
  EXPECT_EQ(MessagePane(), "two");
  // Changes the pane without the progress knowing. A null text then makes SetInfoStr write its
  // last text, "two", again.
  Bar().SetPaneText(Bar().CommandToIndex(0), "overwritten", TRUE);
  p.SetInfoStr(nullptr);
  EXPECT_EQ(MessagePane(), "two");
}

TEST_F(ProgressTest, BreakWindowsSwitchedOffShowInTheStatusBar) {
  Progress::SetShowProgressDialog(false);
  // The second flag asks for a break window, but the switch overrides it and the progress uses the
  // status bar instead.
  Progress p(nullptr, "quiet", 0, 10, false, true, true);
  EXPECT_FALSE(p.UsesBreakWindow());
  EXPECT_EQ(p.GetBreakDialog(), nullptr);
  p.Set(5);
  EXPECT_NEAR(GaugePercent(), 50.0, 1e-4);
  Progress::SetShowProgressDialog(true);
}

TEST_F(ProgressTest, BreakWindowAppearsAfterItsDelayAndStops) {
  Progress p(nullptr, "Resizing", 0, 10, false, true, true);
  BreakDialog* window = p.GetBreakDialog();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsWindowVisible());
  // The delay is 500 ms. After 499 even a Set does not show the window; the one further
  // millisecond does.
  m_driver->AdvanceClock(499);
  EXPECT_TRUE(p.Set(1));
  EXPECT_FALSE(window->IsWindowVisible());
  m_driver->AdvanceClock(1);
  EXPECT_TRUE(window->IsWindowVisible());
  CString title;
  window->GetWindowText(title);
  EXPECT_EQ(title, "Resizing");
  // The gauge of the window carries the value, not the status bar's.
  p.Set(5);
  EXPECT_NEAR(window->Gauge().GetFillFraction(), 0.5, 1e-6);

  // The answer is prepared before the click. With No the operation goes on and Set still returns
  // true.
  m_driver->AnswerMessageBox(IDNO);
  m_driver->Click(*window, IDOK);
  EXPECT_TRUE(p.Set(6));
  ASSERT_EQ(m_driver->MessageBoxes().size(), 1u);
  EXPECT_EQ(m_driver->MessageBoxes()[0].text, "Do you really want to stop?");

  m_driver->AnswerMessageBox(IDYES);
  m_driver->Click(*window, IDOK);
  // After Yes, Set returns false, which is how the working code learns that it has to stop. The
  // button is disabled, so the question cannot be raised a second time from it.
  EXPECT_FALSE(p.Set(7));
  EXPECT_TRUE(p.IsBreakPressed());
  EXPECT_EQ(window->Gauge().GetCaption(), "Breaking...");
  EXPECT_FALSE(m_driver->Find(*window, IDOK)->IsWindowEnabled());
  EXPECT_TRUE(window->IsWindow());  // it stays until the progress goes
}

TEST_F(ProgressTest, BreakWindowAppearsOnThePumpOfALongOperation) {
  Progress p(nullptr, "Pasting", 0, 10, true, true, false);
  BreakDialog* window = p.GetBreakDialog();
  ASSERT_NE(window, nullptr);
  // The clock moves without its timer firing, as while the UI thread
  // computes: the next progress call shows the window.
  auto& clock = static_cast<ui::test::TestClock&>(ui::Context::Get().GetClock());
  // Setting the clock fires no timer, unlike AdvanceClock. Exactly 500 ms have gone by, so the
  // window is due but still hidden.
  clock.Set(m_driver->Now() + 500);
  EXPECT_FALSE(window->IsWindowVisible());
  p.NextSpin();
  EXPECT_TRUE(window->IsWindowVisible());
}

// The pump lambda captures nothing and leaves its record here, for this test alone.
HWND g_pumpedFor = nullptr;
int g_pumps = 0;

TEST_F(ProgressTest, EveryCallRunsThePumpWithTheBreakWindow) {
  Progress::SetMessagePump([](HWND breakWindow) {
    g_pumpedFor = breakWindow;
    ++g_pumps;
  });
  {
    Progress p(nullptr, "x", 0, 10, false, true, true);
    // Reset after the construction so that only the two calls below are counted.
    g_pumps = 0;
    p.Set(1);
    p.NextSpin();
    EXPECT_EQ(g_pumps, 2);
    EXPECT_EQ(g_pumpedFor, p.GetBreakDialog()->GetSafeHwnd());
  }
  std::thread worker([] {
    Progress p(nullptr, "worker", 0, 10, false, false, true);
    g_pumps = 0;
    p.Set(1);
  });
  worker.join();
  EXPECT_EQ(g_pumps, 0);  // never pumps off the UI thread
  // The pump is static and would outlive this test, so it is taken out again.
  Progress::SetMessagePump(nullptr);
}

TEST_F(ProgressTest, HideDuringTheDelayFlashesOnceAndCancelsIt) {
  Progress p(nullptr, "x", 0, 10, false, true, true);
  BreakDialog* window = p.GetBreakDialog();
  ASSERT_NE(window, nullptr);
  m_driver->ClearPeerLog();
  Progress::Hide();
  EXPECT_FALSE(window->IsWindowVisible());
  // Hide ends the waiting period: the window may be shown although no time has passed. Its timer
  // no longer brings it up, not even after twice the delay; only Show does.
  EXPECT_TRUE(window->MayShow());
  m_driver->AdvanceClock(1000);
  EXPECT_FALSE(window->IsWindowVisible());
  Progress::Show();
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(Progress::GetBreakWindow(), window->GetSafeHwnd());
}

TEST_F(ProgressTest, MessageBoxesOfTheUserCommunicationHideTheBreakWindowMeanwhile) {
  Progress p(nullptr, "x", 0, 10, false, true, true);
  BreakDialog* window = p.GetBreakDialog();
  ASSERT_NE(window, nullptr);
  // With 100 of the 500 ms gone the window is still hidden, so its being visible later comes from
  // the message box handling and not from the timer.
  m_driver->AdvanceClock(100);
  m_driver->ClearPeerLog();
  StandardUserComm comm;
  comm.AskUserYesNo("Go on?", "Question", IDNO);
  // Hidden around the box, shown again after it (before its own delay).
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_TRUE(window->MayShow());
}

TEST_F(ProgressTest, EndingWithinTheDelayNeverShowsTheWindow) {
  HWND handle = nullptr;
  {
    Progress p(nullptr, "quick", 0, 10, false, true, true);
    // The handle is kept because the window is destroyed together with the progress.
    handle = p.GetBreakDialog()->GetSafeHwnd();
    m_driver->AdvanceClock(200);
    EXPECT_FALSE(p.GetBreakDialog()->IsWindowVisible());
  }
  EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
  // Moves past the delay with the window gone; a timer left running would fire here.
  m_driver->AdvanceClock(1000);
}

TEST(GaugeTest, EmptyRangeDrawsAnEmptyBar) {
  ui::test::Driver driver;
  OvGauge gauge;
  // An empty range has no width to divide by, so the fraction is taken as 0.
  gauge.SetRange(3, 3);
  gauge.SetValue(3);
  EXPECT_EQ(gauge.GetFillFraction(), 0.0);
  EXPECT_EQ(gauge.GetFillEnd(100), 0);
  gauge.SetRange(10, 0);  // either order
  EXPECT_EQ(gauge.GetMinimum(), 0);
  gauge.SetValue(25);  // kept as given, drawn at the end
  EXPECT_EQ(gauge.GetValue(), 25);
  EXPECT_EQ(gauge.GetFillEnd(100), 100);
  // Captions are cut to 199 characters, here from 300.
  gauge.SetCaption(std::string(300, 'c').c_str());
  EXPECT_EQ(gauge.GetCaption().size(), 199u);
}

TEST(GaugeTest, SeededSpotDecisionRepeats) {
  ui::test::Driver driver;
  std::vector<bool> first, second;
  OvGauge::SetRandomSeed(12345);
  // Each temporary gauge takes its decision from one shared random sequence, so the same seed must
  // give the same 200 decisions.
  for (int i = 0; i < 200; ++i) first.push_back(OvGauge().GetUseSpot());
  OvGauge::SetRandomSeed(12345);
  for (int i = 0; i < 200; ++i) second.push_back(OvGauge().GetUseSpot());
  EXPECT_EQ(first, second);
  // About one gauge in twenty-five has the spot.
  int spots = static_cast<int>(std::count(first.begin(), first.end(), true));
  // About 8 of 200 are expected; 40 leaves wide room for another sequence.
  EXPECT_LT(spots, 40);
}

TEST(SpinnerTest, TurnsAtMostFourTimesASecond) {
  ui::test::Driver driver;
  Spinner spinner;
  // Without any movement of the clock ten steps change nothing.
  for (int i = 0; i < 10; ++i) spinner.Step();
  EXPECT_EQ(spinner.GetPicture(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) {
    // A step needs 250 ms since the last one. The second Step in each round comes at the same
    // instant and is ignored. The sixth round wraps from 5 to 0.
    driver.AdvanceClock(251);
    spinner.Step();
    spinner.Step();
    seen.push_back(spinner.GetPicture());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  spinner.Stop();
  // Stop selects the still picture 6, which is outside the cycle; the next step that is due starts
  // again at 0.
  EXPECT_EQ(spinner.GetPicture(), 6);
  driver.AdvanceClock(251);
  spinner.Step();
  EXPECT_EQ(spinner.GetPicture(), 0);
}

// The pictures are drawn, not loaded: six of a turning wheel, each lighting
// another spoke, and a still seventh with none lit.
TEST(SpinnerTest, DrawsSixTurningPicturesAndAStillOne) {
  ui::test::Driver driver;
  Spinner spinner;
  ASSERT_TRUE(spinner.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, Spinner::kPictureSize, Spinner::kPictureSize),
                             nullptr, 13065));
  // Paints the spinner into a bitmap in memory and reads it back pixel by pixel. The old bitmap
  // must be selected again before the function ends, because a bitmap cannot be deleted while a
  // device context holds it.
  auto picture = [&spinner]() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, Spinner::kPictureSize, Spinner::kPictureSize);
    CBitmap* old = dc.SelectObject(&bitmap);
    spinner.PaintTree(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < Spinner::kPictureSize; ++y)
      for (int x = 0; x < Spinner::kPictureSize; ++x) pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
  };
  // Filled in picture order, so the index in this list is the picture number and the still one
  // comes last, at 6.
  std::vector<std::vector<COLORREF>> seen{picture()};
  for (int i = 1; i < 6; ++i) {
    driver.AdvanceClock(251);
    spinner.Step();
    ASSERT_EQ(spinner.GetPicture(), i);
    seen.push_back(picture());
  }
  spinner.Stop();
  seen.push_back(picture());
  // Compares each pair once: 21 pairs for seven pictures.
  for (std::size_t a = 0; a < seen.size(); ++a)
    for (std::size_t b = a + 1; b < seen.size(); ++b) EXPECT_NE(seen[a], seen[b]) << a << " and " << b;
  // The still picture lights no spoke: fewer pixels than any turning one
  // are of the lit colour.
  auto lit = [](const std::vector<COLORREF>& pixels) {
    return std::count(pixels.begin(), pixels.end(), RGB(40, 90, 200));
  };
  EXPECT_EQ(lit(seen[6]), 0);
  for (int i = 0; i < 6; ++i) EXPECT_GT(lit(seen[static_cast<std::size_t>(i)]), 0) << i;
}

}  // namespace
