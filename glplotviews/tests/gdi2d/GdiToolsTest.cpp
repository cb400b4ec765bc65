// The mark-signal and screen-reader tools and the zoom adapter, driven by
// synthetic events on a 2D plot that draws through the GDI+ context.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "glplotviews/gdi2d/MarkSignalTool.h"
#include "glplotviews/gdi2d/Plot2DZoomable.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;

namespace {

// A plot drawing on a bitmap through the GDI+ context; its default
// rectangle reaches far enough left and up that the plot area holds the
// points of the tests.
struct GdiToolPlot {
  // The plot is given the GDI+ context as its default, so it measures and draws with it.
  GdiToolPlot() : bitmap(400, 300, Gdiplus::PixelFormat32bppARGB) {
    graphics.reset(new Gdiplus::Graphics(&bitmap));
    context.reset(new GDIGLContext(graphics));
    plot.reset(new Plot2D);
    plot->SetDefaultContext(context);
    plot->SetDefaultRect(OvRectF(-300, -300, 700, 600));
    // Known ranges, 0 to 10 and 0 to 100. The zoom test expects to come back to the first of them.
    plot->GetAxis()->GetAxis(0).SetRange(0, 10, false);
    plot->GetAxis()->GetAxis(1).SetRange(0, 100, false);
  }
  // Asks the plot anew at each call, so the answer follows a change of its rectangle.
  OvRectF Area() {
    OvRectF r;
    plot->GetPlotAreaRect(r);
    return r;
  }
  // The plot goes first, then the context, the graphics and the bitmap, so each is released before
  // what it draws on.
  Gdiplus::Bitmap bitmap;
  boost::shared_ptr<Gdiplus::Graphics> graphics;
  boost::shared_ptr<GLContext> context;
  boost::shared_ptr<Plot2D> plot;
};

OvMouseEvent GdiToolEvent(int x, int y, int button) { return OvMouseEvent(x, y, button, 0); }

}  // namespace

TEST(GdiToolsTest, MarkSignalReportsDragsAndTheReleaseAtTheLastMove) {
  GdiToolPlot p;
  // The later points mean something only if this one lies in the plot area.
  ASSERT_TRUE(p.Area().Contains(OvPoint(10, 20)));
  // The tool is one object shared by all tests in the process, so what it remembers outlasts a
  // test. This one ends by leaving the plot.
  MarkSignalTool& tool = MarkSignalTool::Instance();
  std::vector<std::pair<OvPointF, OvPointF>> dragged, released;
  // The connections are declared after the vectors and end before them. Otherwise the shared tool
  // would keep calling into a finished test.
  boost::signals2::scoped_connection d =
      tool.LineDragged.connect([&](const OvPointF& a, const OvPointF& b) { dragged.emplace_back(a, b); });
  boost::signals2::scoped_connection r =
      tool.LineReleased.connect([&](const OvPointF& a, const OvPointF& b) { released.emplace_back(a, b); });

  OvMouseEvent move = GdiToolEvent(10, 20, 0);
  EXPECT_TRUE(tool.MouseMoveEvent(p.plot, &move));
  EXPECT_TRUE(tool.IsFollowing());
  EXPECT_TRUE(dragged.empty());  // no button: the line only

  OvMouseEvent right = GdiToolEvent(10, 20, OvMouseEvent::RightButton);
  // A press of the right button is not taken, so no drag begins.
  EXPECT_FALSE(tool.MousePressEvent(p.plot, &right));
  EXPECT_FALSE(tool.IsPressed());

  OvMouseEvent press = GdiToolEvent(10, 20, OvMouseEvent::LeftButton);
  EXPECT_TRUE(tool.MousePressEvent(p.plot, &press));
  EXPECT_TRUE(tool.IsPressed());
  OvMouseEvent drag = GdiToolEvent(30, 40, OvMouseEvent::LeftButton);
  EXPECT_TRUE(tool.MouseMoveEvent(p.plot, &drag));
  ASSERT_EQ(dragged.size(), 1u);
  const OvRectF area = p.Area();
  // A drag reports the whole line across the plot area at the height of the mouse: y is 40, while
  // x runs from the left edge to the right edge whatever the mouse's x.
  EXPECT_EQ(dragged[0].first, OvPointF(area.Left(), 40));
  EXPECT_EQ(dragged[0].second, OvPointF(area.Left() + area.Width(), 40));

  OvMouseEvent release = GdiToolEvent(90, 95, OvMouseEvent::LeftButton);
  EXPECT_TRUE(tool.MouseReleaseEvent(p.plot, &release));
  ASSERT_EQ(released.size(), 1u);
  // The release reports where the button went down and the last move before it. The release's own
  // position (90, 95) is not used, so a jump without a move has no effect.
  EXPECT_EQ(released[0].first, OvPointF(10, 20));
  EXPECT_EQ(released[0].second, OvPointF(30, 40));
  EXPECT_FALSE(tool.IsPressed());
  // Nothing is pressed any more, and this is the right button, so the event is not taken.
  EXPECT_FALSE(tool.MouseReleaseEvent(p.plot, &right));

  // The plot drawing itself over the line hides it; leaving ends the following.
  EXPECT_FALSE(tool.IsLineHidden());
  // Called directly in place of a repaint.
  p.plot->Drawn(*p.context);
  EXPECT_TRUE(tool.IsLineHidden());
  EXPECT_TRUE(tool.MouseLeaveEvent());
  EXPECT_FALSE(tool.IsFollowing());
}

TEST(GdiToolsTest, MarkSignalStopsFollowingOutsideThePlotArea) {
  GdiToolPlot p;
  MarkSignalTool& tool = MarkSignalTool::Instance();
  OvMouseEvent inside = GdiToolEvent(10, 20, 0);
  tool.MouseMoveEvent(p.plot, &inside);
  ASSERT_TRUE(tool.IsFollowing());
  // This point is still on the bitmap but beyond the plot area. The event counts as handled all
  // the same, because the tool has to take its line away.
  OvMouseEvent outside = GdiToolEvent(399, 299, 0);
  ASSERT_FALSE(p.Area().Contains(OvPoint(399, 299)));
  EXPECT_TRUE(tool.MouseMoveEvent(p.plot, &outside));
  EXPECT_FALSE(tool.IsFollowing());
  EXPECT_TRUE(tool.IsLineHidden());
}

TEST(GdiToolsTest, MarkSignalIsASelectTool) {
  // Called for its effect alone, since the result is dropped: the tool is created before it is
  // looked up by name.
  MarkSignalTool::Instance();
  EXPECT_TRUE(SelectToolSwitcher::Instance().ActivateTool("MarkSignalTool"));
  EXPECT_EQ(PlotToolControl::Instance().GetActive2DTool(), &MarkSignalTool::Instance());
  // The tool control is shared as well, so the active tool is taken back for the tests that
  // follow.
  PlotToolControl::Instance().Change2DState(nullptr);
}

TEST(GdiToolsTest, ScreenReaderShowsTheCoordinatesUnderTheMouse) {
  ui::test::Driver driver;
  GdiToolPlot p;
  ScreenReaderTool& tool = ScreenReaderTool::Instance();
  // The shared tool may still remember a pixel from earlier use. Leaving sets it to (-1, -1), so
  // the first move below counts as new.
  tool.MouseLeaveEvent(p.plot);
  EXPECT_EQ(ScreenReaderTool::TipText(*p.plot, 1.5f, 2.0f), "X: 1.5\nY: 2");
  OvMouseEvent move = GdiToolEvent(10, 20, 0);
  EXPECT_TRUE(tool.MouseMoveEvent(p.plot, &move));
  ASSERT_NE(InfoTipWnd::CurrentMessageTip(), nullptr);
  const std::string shown = InfoTipWnd::CurrentMessageTip()->GetBodyText().GetString();
  // A search from position 0 backwards finds the text at the very start or not at all.
  EXPECT_EQ(shown.rfind("X: ", 0), 0u) << shown;
  EXPECT_NE(shown.find("\nY: "), std::string::npos) << shown;
  // The same pixel again shows nothing new; outside the area nothing.
  EXPECT_FALSE(tool.MouseMoveEvent(p.plot, &move));
  OvMouseEvent outside = GdiToolEvent(399, 299, 0);
  EXPECT_FALSE(tool.MouseMoveEvent(p.plot, &outside));
  // The point outside is remembered although nothing was shown for it, so the next move is
  // compared with it.
  EXPECT_EQ(tool.GetLastPoint(), OvPointF(399, 299));
  EXPECT_TRUE(tool.MouseLeaveEvent(p.plot));
  EXPECT_EQ(tool.GetLastPoint(), OvPointF(-1, -1));
  InfoTipWnd::DestroyMessageTip();
}

TEST(GdiToolsTest, AxisTitlesNameTheCoordinates) {
  GdiToolPlot p;
  // A title replaces the plain "X" or "Y". Each axis is given both a text and visibility here.
  p.plot->GetAxis()->GetAxis(0).SetTitle("t[1]");
  p.plot->GetAxis()->GetAxis(0).SetTitleVisible(true);
  p.plot->GetAxis()->GetAxis(1).SetTitle("t[2]");
  p.plot->GetAxis()->GetAxis(1).SetTitleVisible(true);
  const std::string text = ScreenReaderTool::TipText(*p.plot, 0.25f, 1234567.0f);
  // Numbers have six significant digits, so 1234567 turns into 1.23457e+06.
  EXPECT_EQ(text, "t[1]: 0.25\nt[2]: 1.23457e+06");
}

TEST(GdiToolsTest, OneZoomByTheScrollBarsMakesOneHistoryEntry) {
  GdiToolPlot p;
  Plot2DZoomable zoomable(p.plot, p.context);
  int reported = 0;
  // The counter plays the view's part. The adapter is given the connections so that it can silence
  // them while it changes the axes itself.
  zoomable.SetXConnection(p.plot->GetAxis()->GetAxis(0).ScaleChanged.connect([&] { ++reported; }));
  zoomable.SetYConnection(p.plot->GetAxis()->GetAxis(1).ScaleChanged.connect([&] { ++reported; }));
  EXPECT_TRUE(zoomable.IsValid());
  EXPECT_FALSE(zoomable.IsReversed(0));
  EXPECT_FALSE(zoomable.IsReversed(1));
  EXPECT_FALSE(p.plot->GetAxis()->IsZoomed());
  zoomable.SetZoomRange(2, 4, 10, 20);
  EXPECT_TRUE(p.plot->GetAxis()->IsZoomed());
  float lo = 0, hi = 0;
  zoomable.GetRange(0, lo, hi);
  EXPECT_FLOAT_EQ(lo, 2);
  EXPECT_FLOAT_EQ(hi, 4);
  // A second step of the same zoom, as when a scroll bar is dragged on. It must not add to the
  // history.
  zoomable.SetZoomRange(3, 5, 10, 20);
  EXPECT_EQ(reported, 0);  // the view is not told of the bars' own zoom
  // One step back leads from 3 to 5 straight to the full range 0 to 10, without stopping at 2 to
  // 4.
  p.plot->GetAxis()->ZoomBack();
  EXPECT_FALSE(p.plot->GetAxis()->IsZoomed());  // one entry only
  zoomable.GetRange(0, lo, hi);
  EXPECT_FLOAT_EQ(lo, 0);
  EXPECT_FLOAT_EQ(hi, 10);
}

TEST(GdiToolsTest, PlotSizeWithoutWidthOrHeightChangesNothing) {
  GdiToolPlot p;
  Plot2DZoomable zoomable(p.plot, p.context);
  const OvRectF before = p.plot->GetDefaultRect();
  // A size with no width or no height is ignored as a whole, so the plot keeps the rectangle it
  // had.
  zoomable.SetPlotSize(0, 0, 0, 50);
  zoomable.SetPlotSize(0, 0, 50, 0);
  EXPECT_EQ(p.plot->GetDefaultRect().Width(), before.Width());
  zoomable.SetPlotSize(5, 6, 70, 80);
  EXPECT_EQ(p.plot->GetDefaultRect().Left(), 5);
  EXPECT_EQ(p.plot->GetDefaultRect().Height(), 80);
  // An adapter without plot and context may be built; it just reports itself as not valid.
  Plot2DZoomable empty(nullptr, nullptr);
  EXPECT_FALSE(empty.IsValid());
}

TEST(GdiToolsTest, TheAdapterDisconnectsTheViewWhenItGoes) {
  GdiToolPlot p;
  int reported = 0;
  {
    Plot2DZoomable zoomable(p.plot, p.context);
    // The connection now belongs to the adapter, and the end of the block destroys both.
    zoomable.SetXConnection(p.plot->GetAxis()->GetAxis(0).ScaleChanged.connect([&] { ++reported; }));
  }
  // The axis outlives the adapter and still signals its change. A connection left behind would
  // raise the counter here.
  p.plot->GetAxis()->GetAxis(0).SetRange(1, 2, true);
  EXPECT_EQ(reported, 0);
}
