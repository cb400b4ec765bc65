// The screen reader scripted by mouse moves and the window layer's clock:
// the crosshair follows the mouse, the coordinate label appears once the
// mouse rests inside the plot area, and a change of tool clears both.
#include <gtest/gtest.h>

#include "plot/chart/ChartModel.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/ScreenReaderTool.h"

namespace {

class ScreenReaderToolTest : public plottest::ToolWindowTest {
protected:
  bool ReaderLabel() { return plot->HasLabel(ScreenReaderTool::kLabelName); }
  bool CrosshairShown() {
    Chart2DArea& area = plot->GetChart()->GetChart2DArea();
    return area.GetMarker(false)->IsVisible() && area.GetMarker(true)->IsVisible();
  }
};

TEST_F(ScreenReaderToolTest, TheLabelAppearsOnceTheMouseRestsInsideThePlotArea) {
  EXPECT_EQ(OvPlot::GetToolInstance("ScreenReader"), ScreenReaderTool::Instance());
  Use(ScreenReaderTool::Instance());
  m_driver.MoveMouse(*view, Pixel(40, 60));
  EXPECT_TRUE(CrosshairShown());
  EXPECT_FALSE(ReaderLabel());
  m_driver.AdvanceClock(ScreenReaderTool::kRestMs - 1);
  EXPECT_FALSE(ReaderLabel()) << "not yet at rest";
  m_driver.AdvanceClock(1);
  EXPECT_TRUE(ReaderLabel());

  // Moving on removes the label until the mouse rests again.
  m_driver.MoveMouse(*view, Pixel(50, 60));
  EXPECT_FALSE(ReaderLabel());
  m_driver.AdvanceClock(ScreenReaderTool::kRestMs);
  EXPECT_TRUE(ReaderLabel());
}

TEST_F(ScreenReaderToolTest, ARepeatedMoveAtTheSamePointDoesNotRestartTheTimer) {
  Use(ScreenReaderTool::Instance());
  const CPoint at = Pixel(40, 60);
  m_driver.MoveMouse(*view, at);
  m_driver.AdvanceClock(60);
  m_driver.MoveMouse(*view, at);
  m_driver.AdvanceClock(40);
  EXPECT_TRUE(ReaderLabel()) << "the rest counts from the first move";
}

TEST_F(ScreenReaderToolTest, ChangingTheToolClearsTheCrosshairAndTheLabel) {
  Use(ScreenReaderTool::Instance());
  m_driver.MoveMouse(*view, Pixel(40, 60));
  m_driver.AdvanceClock(ScreenReaderTool::kRestMs);
  ASSERT_TRUE(ReaderLabel());
  Use(PlotTool::Instance());
  EXPECT_FALSE(ReaderLabel());
  EXPECT_FALSE(CrosshairShown());
  CString tip;
  EXPECT_FALSE(ScreenReaderTool::Instance()->TooltipNotify(info, Pixel(50, 50), tip)) << "no tool tips";
}

TEST_F(ScreenReaderToolTest, OutsideThePlotAreaNoLabelIsPlaced) {
  Use(ScreenReaderTool::Instance());
  const CRect a = Area();
  m_driver.MoveMouse(*view, CPoint(a.left - 20, a.top - 20));
  m_driver.AdvanceClock(ScreenReaderTool::kRestMs * 3);
  EXPECT_FALSE(ReaderLabel());
}

}  // namespace
