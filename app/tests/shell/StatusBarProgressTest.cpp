// Long work's progress in the status bar: the outermost progress object's
// text and place while it lives, nested ones reporting into it, the pane's
// text back afterwards, the observer installed before told everything and
// put back on uninstall; the bar's box at the message pane's right end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/mainframe/StatusBarProgress.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

class RecordingObserver : public NCProgressObserver {
public:
  std::vector<std::string> calls;
  void Started(const NCProgress& p) override { calls.push_back("started " + p.GetText()); }
  void Finished(const NCProgress& p) override { calls.push_back("finished " + p.GetText()); }
  void ValueChanged(const NCProgress&, float, float fraction) override {
    calls.push_back("value " + std::to_string(static_cast<int>(fraction * 100 + 0.5f)));
  }
};

class StatusBarProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE, 59393));
    static const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    bar.SetPaneText(0, "Ready");
    before = NCProgress::SetObserver(&recorder);
  }
  void TearDown() override { NCProgress::SetObserver(before); }
  ui::test::Driver driver;
  CFrameWnd frame;
  CXTPStatusBar bar;
  RecordingObserver recorder;
  NCProgressObserver* before = nullptr;
};

TEST_F(StatusBarProgressTest, TheOutermostWorkShowsItsTextAndPlaceUntilItEnds) {
  {
    StatusBarProgress progress(bar);
    progress.Install();
    EXPECT_FALSE(bar.HasProgress());
    {
      NCProgress fit("Fitting the model", 0, 10);
      EXPECT_EQ(bar.GetPaneText(0), "Fitting the model");
      EXPECT_EQ(bar.GetProgress(), 0);
      fit.SetValue(5);
      EXPECT_EQ(bar.GetProgress(), 50);
      {
        // Cross-validation inside the fit: its own object, the fit's bar.
        fit.PushSubRange(5, 10);
        NCProgress rounds("Cross-validation", 0, 7);
        rounds.SetValue(3);
        EXPECT_EQ(bar.GetPaneText(0), "Fitting the model");
        EXPECT_EQ(bar.GetProgress(), 50);
        fit.SetValue(5);  // half of the second half
        EXPECT_EQ(bar.GetProgress(), 75);
        fit.PopSubRange();
      }
      EXPECT_TRUE(bar.HasProgress());
      fit.SetText("Fitting component 2");
      EXPECT_EQ(bar.GetPaneText(0), "Fitting component 2");
      fit.SetValue(10);
      EXPECT_EQ(bar.GetProgress(), 100);
    }
    EXPECT_FALSE(bar.HasProgress());
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    // The observer before heard all of it.
    EXPECT_EQ(recorder.calls.front(), "started Fitting the model");
    EXPECT_NE(std::find(recorder.calls.begin(), recorder.calls.end(), "started Cross-validation"), recorder.calls.end());
    EXPECT_EQ(recorder.calls.back(), "finished Fitting component 2");
  }
  // Uninstalled with its owner: the recorder observes again.
  recorder.calls.clear();
  { NCProgress report("Building the report", 0, 1); }
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started Building the report", "finished Building the report"}));
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
}

TEST_F(StatusBarProgressTest, TheBarTakesTheRightEndOfTheMessagePaneAndClampsItsValue) {
  EXPECT_TRUE(bar.GetProgressRect().IsRectEmpty());
  bar.SetProgress(140);
  EXPECT_EQ(bar.GetProgress(), 100);
  const CRect pane = bar.GetPaneRects().front();
  const CRect box = bar.GetProgressRect();
  EXPECT_EQ(box.Width(), 150);
  EXPECT_EQ(box.right, pane.right - 2);
  EXPECT_GT(box.Height(), 0);
  bar.SetProgress(-5);
  EXPECT_FALSE(bar.HasProgress());
  EXPECT_TRUE(bar.GetProgressRect().IsRectEmpty());
}

}  // namespace
