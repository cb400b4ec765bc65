/*
 * Opens a plot window on a small known data set for each test and turns gestures at plot
 * coordinates into window messages, so tools are reached as they are by a user. SetUp gives the
 * frame a GridPointsInfo, whose CreatePlot builds the plot, and keeps plain pointers that hold
 * until TearDown closes the frames. A test then chooses a tool with Use, finds its target with
 * Pixel, and sends a Drag or a Wheel. Values marked on the way are recorded in the info's `marks`.
 */
#pragma once
// A plot window with a grid of points on x and y from 0 to 100, and the
// helpers that script the mouse tools through the window's messages.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/tests/ScoresCloudSupport.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace plottest {

// Series 1: (10, 10), (20, 20) ... (90, 90); series 2: the same x with y =
// 100 - x, so (50, 50) is in both. Scales 0 to 100 on both axes.
class GridPointsInfo : public PlotInfo {
public:
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    // Updates are held back while the data and scales go in; the matching call at the end releases
    // them.
    plot->SetUpdatePlot(false, false);
    plot->SetValuesAsVector(1);
    plot->SetNumSeries(2);
    for (int s = 1; s <= 2; ++s) {
      plot->SetNumRows(s, 9);
      plot->SetSeriesLineVisible(s, false);
      for (int i = 1; i <= 9; ++i) {
        plot->SetXVal(s, i, 10.0 * i);
        plot->SetYVal(s, i, s == 1 ? 10.0 * i : 100.0 - 10.0 * i);
      }
    }
    plot->SetLegend(LegendHidden);
    plot->SetXScale(0, 100, 10);
    plot->SetYScale(0, 100, 10);
    plot->SetUpdatePlot(true, true);
    return plot;
  }
  // Records the call and still passes it on, so the plot marks the points as usual.
  void MarkValues(MarkType type, const std::vector<std::pair<int, int>>& points) override {
    marks.emplace_back(type, points);
    PlotInfo::MarkValues(type, points);
  }
  std::vector<std::pair<MarkType, std::vector<std::pair<int, int>>>> marks;
};

class ToolWindowTest : public ::testing::Test {
protected:
  void SetUp() override { OpenWindow(new GridPointsInfo, "Points"); }
  void TearDown() override { ClosePlotFrames(m_app, m_main); }

  // The plot window of `shown` (which the frame owns) in a new main window.
  void OpenWindow(GridPointsInfo* shown, const char* title) {
    RegisterPlotWindowResources();
    info = shown;
    view = OpenPlotFrame(m_app, m_main, title, info);
    // A failed ASSERT leaves only this function. From SetUp that skips the test body, but a test
    // calling it directly carries on.
    ASSERT_NE(view, nullptr);
    plot = dynamic_cast<Plot2D*>(info->GetPlot());
    ASSERT_NE(plot, nullptr);
  }

  void Use(PlotTool* tool) { PlotToolControl::Instance()->ChangeState(tool); }

  CPoint Pixel(double x, double y) {
    CPoint p;
    EXPECT_TRUE(plot->GetPixel(x, y, p));
    return p;
  }
  CRect Area() {
    CRect a;
    plot->GetPlotAreaRect(a);
    return a;
  }
  // Moves through the midpoint first, so the tool sees a drag under way before the end point. The
  // keys go with the press only.
  void Drag(CPoint from, CPoint to, UINT keys = 0) {
    m_driver.PressMouse(*view, from, keys);
    m_driver.DragMouse(*view, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    m_driver.DragMouse(*view, to);
    m_driver.ReleaseMouse(*view, to);
  }
  void Wheel(CPoint at, int notches) {
    CPoint screen = at;
    view->ClientToScreen(&screen);
    // The message carries screen coordinates and 120 units per notch. The cast through short keeps
    // the sign: -1 notch becomes -120 in the high word.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * 120))),
                      MAKELPARAM(screen.x, screen.y));
  }
  void ExpectRanges(double x0, double x1, double y0, double y1) {
    EXPECT_NEAR(plot->GetXMin(), x0, 1e-9);
    EXPECT_NEAR(plot->GetXMax(), x1, 1e-9);
    EXPECT_NEAR(plot->GetYMin(), y0, 1e-9);
    EXPECT_NEAR(plot->GetYMax(), y1, 1e-9);
  }

  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
  GridPointsInfo* info = nullptr;
  PlotView* view = nullptr;
  Plot2D* plot = nullptr;
};

}  // namespace plottest
