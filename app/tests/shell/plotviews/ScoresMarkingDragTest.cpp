// Rectangles dragged over a scores plot with the mouse mark its points in
// the project: with Control they add to the marks, and marks dragged over
// again with Control become secondary ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "plot/factory/PlotTool.h"
#include "plot/plots/Plot2D.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"

namespace {

using dataseriestest::Vector;
using plotwindowtest::PlotWindowTest;

class ScoresMarkingDragTest : public PlotWindowTest {
protected:
  using Point = std::pair<int, int>;
  void TearDown() override {
    PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
    PlotWindowTest::TearDown();
  }
  void OpenScores() {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector("t", 2), 0);
    series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions({0});
    view = dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), "Plot", nullptr));
    ASSERT_NE(view, nullptr);
    plot = dynamic_cast<Plot2D*>(view->GetPlotInfo()->GetPlot());
    ASSERT_NE(plot, nullptr);
    // The plot takes its scales once the window is laid out.
    driver.Idle();
    CWnd* chart = CWnd::FromHandle(plot->GetPlotWnd());
    ASSERT_NE(chart, nullptr);
    for (int series = 1; series <= plot->GetNSeries(); ++series) {
      const int rows = plot->GetNRows(series);
      std::vector<float> x(rows + 1), y(rows + 1);
      plot->GetXVector(series, x.data(), rows + 1);
      plot->GetYVector(series, y.data(), rows + 1);
      for (int r = 1; r <= rows; ++r) {
        CPoint p;
        if (!plot->GetPixel(x[r], y[r], p)) continue;
        // The chart's pixels, where the view has them.
        chart->ClientToScreen(&p);
        view->ScreenToClient(&p);
        pixels.emplace_back(Point{series, r}, p);
      }
    }
    ASSERT_GE(pixels.size(), 6u);
    // Left to right, so that the first and the last two lie apart.
    std::sort(pixels.begin(), pixels.end(),
              [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
  }
  // The points whose pixels lie in the rectangle around points a and b (in
  // the order of pixels), after a drag across it from corner to corner.
  std::set<Point> DragAround(std::size_t a, std::size_t b, UINT keys) {
    const CPoint pa = pixels[a].second, pb = pixels[b].second;
    const CRect box(std::min(pa.x, pb.x) - 3, std::min(pa.y, pb.y) - 3, std::max(pa.x, pb.x) + 3,
                    std::max(pa.y, pb.y) + 3);
    std::set<Point> inside;
    for (const auto& [point, pixel] : pixels)
      if (box.PtInRect(pixel)) inside.insert(point);
    CWnd& window = *view;
    driver.PressMouse(window, box.TopLeft(), keys);
    driver.DragMouse(window, box.CenterPoint());
    driver.DragMouse(window, box.BottomRight());
    driver.ReleaseMouse(window, box.BottomRight());
    return inside;
  }
  // The primary marks (group 0) or the secondary ones (group 1).
  std::set<Point> Marked(int group = 0) {
    std::vector<Point> points;
    plot->GetMarkedPoints(group, points);
    return std::set<Point>(points.begin(), points.end());
  }

  OzmiraPlotView* view = nullptr;
  Plot2D* plot = nullptr;
  // (series, row) of each point and its pixel in the view.
  std::vector<std::pair<Point, CPoint>> pixels;
};

TEST_F(ScoresMarkingDragTest, ControlAddsARectangleAndTakesBackMarksDraggedOverAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenScores());
  PlotToolControl::Instance()->ChangeState(FreeMarkAreaPlotTool::MarkXYInstance());
  const std::size_t last = pixels.size() - 1;
  const std::set<Point> left = DragAround(0, 1, 0);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(Marked(), left);

  const std::set<Point> right = DragAround(last - 1, last, MK_CONTROL);
  ASSERT_FALSE(right.empty());
  std::set<Point> both = left;
  both.insert(right.begin(), right.end());
  ASSERT_EQ(both.size(), left.size() + right.size()) << "the two rectangles overlap";
  EXPECT_EQ(Marked(), both) << "Control adds the second rectangle's points";

  // The first rectangle again with Control: its marks turn secondary.
  EXPECT_EQ(DragAround(0, 1, MK_CONTROL), left);
  EXPECT_EQ(Marked(), right);
  EXPECT_EQ(Marked(1), left);

  // Without modifiers a rectangle replaces the marks.
  EXPECT_EQ(DragAround(0, 1, 0), left);
  EXPECT_EQ(Marked(), left);
}

}  // namespace
