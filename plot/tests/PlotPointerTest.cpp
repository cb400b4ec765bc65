// The pointer over a plot window: the mouse's move asks the view, which
// asks the active tool for the point under the mouse; the zoom tools show
// their pictures inside the plot area, the marking tool the hand over a
// point, and everything else leaves the arrow.
#include <gtest/gtest.h>

#include "platform/testing/CursorPictures.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/tools/ZoomTools.h"

namespace {

class PlotPointerTest : public plottest::ToolWindowTest {
protected:
  void SetUp() override {
    // Two sizes tell the two zoom pictures apart.
    OzRegisterCursorPicture(12165, 3);
    OzRegisterCursorPicture(12164, 5);
    ToolWindowTest::SetUp();
  }
  static int PictureSide() { return OzShownCursorSide(); }
};

TEST_F(PlotPointerTest, TheToolChoosesThePointerInsideThePlotAreaAndTheArrowStaysElsewhere) {
  const CRect a = Area();
  const CPoint inside = a.CenterPoint() + CPoint(3, 3);  // between the grid's points
  const CPoint outside(a.left - 15, a.top - 15);
  const CPoint onPoint = Pixel(50, 50);
  const CPoint offPoint = Pixel(45, 25);
  struct Case {
    const char* what;
    PlotTool* tool;
    CPoint at;
    int stock;  // a standard pointer, or 0 for a picture
    int side;   // the picture's side
  };
  const Case cases[] = {
      {"rectangle zoom inside", ZoomXYTool::Instance(), inside, 0, 3},
      {"rectangle zoom over the axes", ZoomXYTool::Instance(), outside, IDC_ARROW, 0},
      {"x zoom inside", ZoomXTool::Instance(), inside, 0, 5},
      {"y zoom inside", ZoomYTool::Instance(), offPoint, 0, 5},
      {"y zoom over the axes", ZoomYTool::Instance(), outside, IDC_ARROW, 0},
      {"marking over a point", FreeMarkAreaPlotTool::Instance(), onPoint, IDC_HAND, 0},
      {"marking between points", FreeMarkAreaPlotTool::Instance(), offPoint, IDC_ARROW, 0},
      {"no tool's pointer", PlotTool::Instance(), inside, IDC_ARROW, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.tool);
    // From a pointer no case expects, so a move that chooses nothing shows.
    SetCursor(LoadStandardCursor(IDC_WAIT));
    m_driver.MoveMouse(*view, c.at);
    EXPECT_EQ(CursorId(GetCursor()), c.stock);
    EXPECT_EQ(PictureSide(), c.side);
  }
}

TEST_F(PlotPointerTest, AMoveFromThePlotAreaToTheAxesGivesTheArrowBack) {
  Use(ZoomXYTool::Instance());
  const CRect a = Area();
  m_driver.MoveMouse(*view, a.CenterPoint());
  ASSERT_EQ(PictureSide(), 3);
  m_driver.MoveMouse(*view, CPoint(a.left - 10, a.CenterPoint().y));
  EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);
  m_driver.MoveMouse(*view, a.CenterPoint());
  EXPECT_EQ(PictureSide(), 3) << "the picture again on the way back";
}

}  // namespace
