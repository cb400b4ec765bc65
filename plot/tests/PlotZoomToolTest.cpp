// The zoom tools scripted by the plot window's mouse messages: rectangle and
// band drags, wheel notches around the mouse, the double click, and the
// zoom history stepped back by wheel and "back" button.
#include <gtest/gtest.h>

#include "platform/window/InputDelivery.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/ZoomTools.h"

namespace {

using plottest::ToolWindowTest;
using ZoomToolTest = ToolWindowTest;

// The pointers are compared, so the table must hand out the very singletons that the tests below
// drive, not equal copies.
TEST_F(ZoomToolTest, TheToolTableHoldsTheZoomTools) {
  EXPECT_EQ(OvPlot::GetToolInstance("ZoomXYTool"), ZoomXYTool::Instance());
  EXPECT_EQ(OvPlot::GetToolInstance("ZoomXTool"), ZoomXTool::Instance());
  EXPECT_EQ(OvPlot::GetToolInstance("ZoomYTool"), ZoomYTool::Instance());
}

// The point under the mouse keeps its place: at a quarter of the width it stands for 25, and after
// the notch 1.25 + 0.25 * 95 is 25 again.
TEST_F(ZoomToolTest, OneNotchOfTheXToolAtAQuarterOfTheAreaKeepsThePointUnderTheMouse) {
  Use(ZoomXTool::Instance());
  const CRect a = Area();
  ASSERT_GT(a.Width(), 100);
  // Exactly a quarter of the width, so the expected ends are exact.
  const int width = a.Width() - a.Width() % 4;
  // With an area 402 pixels wide the mouse stands 100 pixels in, so fx is 100 / 402 and not
  // exactly 0.25. That is why the literal ends are checked just for widths divisible by 4.
  const CPoint at(a.left + width / 4, a.CenterPoint().y);
  // The wheel's factor is taken from the plot area the plot reports.
  const double fx = static_cast<double>(at.x - a.left) / a.Width();
  Wheel(at, 1);
  // One notch takes 5 units off a range of 100, shared between the two ends in the ratio fx to 1 -
  // fx.
  const double h = 100 * 0.1 * 0.5;
  ExpectRanges(fx * h, 100 - (1 - fx) * h, 0, 100);
  if (a.Width() % 4 == 0) ExpectRanges(1.25, 96.25, 0, 100);
  EXPECT_TRUE(plot->IsZoomed());
}

TEST_F(ZoomToolTest, AWheelNotchOfTheRectangleToolZoomsBothAxesAndTheYToolOnlyY) {
  const CRect a = Area();
  Use(ZoomXYTool::Instance());
  // Two notches in one turn take 10 units off each axis, twice the 5 of a single notch.
  Wheel(a.CenterPoint(), 2);
  const double fx = static_cast<double>(a.CenterPoint().x - a.left) / a.Width();
  // Pixels count downwards and the y axis upwards, so the low end moves by 1 - fy and the high end
  // by fy. With fy at 0.25 the range would be 7.5 to 97.5, and 75 stays under the mouse.
  const double fy = static_cast<double>(a.CenterPoint().y - a.top) / a.Height();
  ExpectRanges(fx * 10, 100 - (1 - fx) * 10, (1 - fy) * 10, 100 - fy * 10);
  // One step back undoes the whole two-notch turn; the x range of 0 to 100 expected below depends
  // on it.
  plot->ZoomOut();
  Use(ZoomYTool::Instance());
  Wheel(a.CenterPoint(), 1);
  ExpectRanges(0, 100, (1 - fy) * 5, 100 - fy * 5);
}

TEST_F(ZoomToolTest, NotchesTowardsTheUserStepBackAndStopWhenNotZoomed) {
  Use(ZoomXYTool::Instance());
  const CPoint centre = Area().CenterPoint();
  Wheel(centre, 1);
  const double x0 = plot->GetXMin();
  Wheel(centre, 1);
  // Makes sure the second notch went deeper, so that there are two steps to take back.
  ASSERT_GT(plot->GetXMin(), x0);
  // Three notches back against two zoom steps: the third finds nothing to undo and must leave the
  // full range as it is.
  Wheel(centre, -3);
  ExpectRanges(0, 100, 0, 100);
  EXPECT_FALSE(plot->IsZoomed());
}

TEST_F(ZoomToolTest, TheBackButtonRestoresTheRangeAndIsNotHandledWhenUnzoomed) {
  Use(ZoomXTool::Instance());
  const CPoint centre = Area().CenterPoint();
  // The result tells whether the button was used, so an unzoomed plot answers false.
  EXPECT_FALSE(PlotToolControl::Instance()->MouseXButtonUp(info, 1, 0, centre, nullptr));
  Wheel(centre, 1);
  ASSERT_TRUE(plot->IsZoomed());
  EXPECT_FALSE(PlotToolControl::Instance()->MouseXButtonUp(info, 2, 0, centre, nullptr)) << "only the back button";
  EXPECT_TRUE(PlotToolControl::Instance()->MouseXButtonUp(info, 1, 0, centre, nullptr));
  ExpectRanges(0, 100, 0, 100);
  // The same through the view, as the window system delivers the button.
  Wheel(centre, 1);
  ASSERT_TRUE(plot->IsZoomed());
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  // The button travels in the high word of wParam and the mouse position in lParam. A result of 1
  // means the plot handled it.
  EXPECT_EQ(view->SendMessage(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), at), 1);
  ExpectRanges(0, 100, 0, 100);
  EXPECT_EQ(view->SendMessage(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), at), 0) << "unzoomed: the window's own handling";
}

TEST_F(ZoomToolTest, ARectangleDragZoomsToItsDataRangesFromEitherCornerToWhereItIsReleased) {
  Use(ZoomXYTool::Instance());
  const CPoint p = Pixel(20, 80), q = Pixel(60, 30);
  double x0, y0, x1, y1;
  // The corners are turned into data values before the drag, since the zoom changes what a pixel
  // stands for. The upper left corner gives the low x and the high y.
  ASSERT_TRUE(plot->GetCoord(p, x0, y1));
  ASSERT_TRUE(plot->GetCoord(q, x1, y0));
  Drag(q, p);  // lower right to upper left
  ExpectRanges(x0, x1, y0, y1);
  // The round values allow 1 unit of difference, because a corner can fall only on a whole pixel.
  EXPECT_NEAR(plot->GetXMin(), 20, 1.0);
  EXPECT_NEAR(plot->GetXMax(), 60, 1.0);
  EXPECT_NEAR(plot->GetYMin(), 30, 1.0);
  EXPECT_NEAR(plot->GetYMax(), 80, 1.0);
  // The release may come without a move to its place before it (the
  // window system reports moves as it likes): the rectangle ends there.
  plot->ZoomOut();
  m_driver.PressMouse(*view, p, 0);
  // The last reported move is halfway, so a tool that zoomed to it instead of to the release point
  // would fail the check below.
  m_driver.DragMouse(*view, CPoint((p.x + q.x) / 2, (p.y + q.y) / 2));
  m_driver.ReleaseMouse(*view, q);
  ExpectRanges(x0, x1, y0, y1);
}

TEST_F(ZoomToolTest, ADragNarrowerThanFivePixelsZoomsNothingAndFiveByFiveZooms) {
  Use(ZoomXYTool::Instance());
  const CPoint c = Area().CenterPoint();
  // 4 pixels wide but 40 high: one side that is too short is enough to refuse the zoom.
  Drag(c, CPoint(c.x + 4, c.y + 40));
  EXPECT_FALSE(plot->IsZoomed());
  ExpectRanges(0, 100, 0, 100);
  Drag(c, CPoint(c.x + 5, c.y + 5));
  EXPECT_TRUE(plot->IsZoomed());
}

TEST_F(ZoomToolTest, AnXBandKeepsTheYRangeAndABandEndingOutsideIsClippedToTheArea) {
  Use(ZoomXTool::Instance());
  const CRect a = Area();
  const CPoint from = Pixel(40, 50);
  // The band ends 40 pixels right of the area, so its end is clipped to 100. The 3 pixels of
  // vertical movement must not touch the y range.
  Drag(from, CPoint(a.right + 40, from.y + 3));
  EXPECT_NEAR(plot->GetXMin(), 40, 1.0);
  EXPECT_NEAR(plot->GetXMax(), 100, 1.0);
  EXPECT_NEAR(plot->GetYMin(), 0, 1.0);
  EXPECT_NEAR(plot->GetYMax(), 100, 1.0);
}

TEST_F(ZoomToolTest, APressOutsideThePlotAreaStartsNoDrag) {
  Use(ZoomXYTool::Instance());
  const CRect a = Area();
  m_driver.PressMouse(*view, CPoint(a.left - 3, a.top - 3));
  EXPECT_FALSE(ZoomXYTool::Instance()->IsDragMode());
  // No mouse capture may be taken either, or the window would go on receiving the mouse after a
  // press that began nothing.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // Released inside the area, so a zoom here could only come from a drag wrongly begun at the
  // press.
  m_driver.ReleaseMouse(*view, a.CenterPoint());
  EXPECT_FALSE(plot->IsZoomed());
}

TEST_F(ZoomToolTest, EscapeEndsTheDragWithoutZooming) {
  Use(ZoomXYTool::Instance());
  const CPoint p = Pixel(20, 80), q = Pixel(60, 30);
  m_driver.PressMouse(*view, p);
  m_driver.DragMouse(*view, q);
  ASSERT_TRUE(ZoomXYTool::Instance()->IsDragMode());
  // Key 27 is Escape. The button is still down, so the release that follows must find no drag to
  // finish.
  m_driver.KeyDown(*view, 27);
  EXPECT_FALSE(ZoomXYTool::Instance()->IsDragMode());
  m_driver.ReleaseMouse(*view, q);
  EXPECT_FALSE(plot->IsZoomed());
}

TEST_F(ZoomToolTest, ADoubleClickZoomsInTwoNotchesAtTheClick) {
  Use(ZoomXYTool::Instance());
  const CRect a = Area();
  const CPoint at = a.CenterPoint();
  // Goes straight to the tool control rather than through a window message. The expected ranges
  // are those of a two-notch wheel turn at the same point.
  PlotToolControl::Instance()->DoubleClick(info, at, nullptr);
  const double fx = static_cast<double>(at.x - a.left) / a.Width();
  const double fy = static_cast<double>(at.y - a.top) / a.Height();
  ExpectRanges(fx * 10, 100 - (1 - fx) * 10, (1 - fy) * 10, 100 - fy * 10);
}

}  // namespace
