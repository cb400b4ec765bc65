// The 2D plot under the mouse with many points, as a scores plot of a large
// project shows them: a hover (the move with its status-bar coordinates, the
// cursor and the tool tip's hit test), a zoom drag (with the zoom out that
// puts the view back) and a marking drag of a rectangle, each followed by the
// repaint of the chart it causes. Scripted through the plot window's mouse
// messages on the headless window layer, as the plot tool tests do.
//
// A hover took about a minute on 100,000 points before the chart control kept
// its scales between hit tests (the tool tip mapped every point with a scale
// worked out from all the data), a zoom drag two and a marking drag three.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CDC.h"
#include "platform/window/ShownPictureSerial.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/ScoresCloudSupport.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/tools/ZoomTools.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

#include <cairo.h>

namespace {


class PlotUnderMouse {
public:
  explicit PlotUnderMouse(int points) {
    m_info = new plottest::ScoresCloudInfo(points);
    m_view = plottest::OpenPlotFrame(m_app, m_main, "Scores", m_info);
    m_plot = dynamic_cast<Plot2D*>(m_info->GetPlot());
    m_driver.Idle();
  }
  ~PlotUnderMouse() { plottest::ClosePlotFrames(m_app, m_main); }
  bool Ready() const { return m_view && m_plot; }

  CPoint Pixel(double x, double y) {
    CPoint p;
    m_plot->GetPixel(x, y, p);
    return p;
  }
  void Use(PlotTool* tool) { PlotToolControl::Instance()->ChangeState(tool); }
  // The chart drawn once after a gesture, as the screen draws it: a chart
  // that the gesture changed was painted by the driver's idle pass (as the
  // screen repaints a window that changed); one it left alone is painted
  // as a repaint draws it (a window moved over it), as is the chart when
  // no gesture came before. Painting it again after the idle pass painted
  // it drew every marking and zoom twice.
  void Repaint() {
    CWnd* chart = CWnd::FromHandle(m_plot->GetPlotWnd());
    m_driver.Idle();
    const bool painted = m_gesture && ui::ShownPictureSerial(chart->GetSafeHwnd()) != m_shownBefore;
    m_gesture = false;
    if (painted) return;
    cairo_surface_t* picture = ui::PaintWindowPicture(*chart);
    if (picture) cairo_surface_destroy(picture);
  }
  // The move, the cursor and the tool tip at one pixel; the tip's text length.
  int Hover(CPoint at) {
    m_driver.MoveMouse(*m_view, at);
    PlotToolControl::Instance()->SetCursor(m_info, CWnd::FromHandle(m_plot->GetPlotWnd()));
    CString text;
    PlotToolControl::Instance()->TooltipNotify(m_info, at, text);
    return text.GetLength();
  }
  void Drag(CPoint from, CPoint to) {
    m_gesture = true;
    m_shownBefore = ui::ShownPictureSerial(m_plot->GetPlotWnd());
    m_driver.PressMouse(*m_view, from);
    for (int k = 1; k <= 8; ++k)
      m_driver.DragMouse(*m_view, CPoint(from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8));
    m_driver.ReleaseMouse(*m_view, to);
  }
  int Marked() {
    std::vector<std::pair<int, int>> out;
    m_plot->GetMarkedPoints(0, out);
    return static_cast<int>(out.size());
  }
  Plot2D& GetPlot() { return *m_plot; }
  // A label on every point, "O1", "O2", ... (the scores plot's Label:
  // Primary ID), given with the plot's drawing held, then repainted.
  void LabelEveryPoint() {
    const int rows = m_plot->GetNRows(1);
    m_plot->SetUpdatePlot(false, false);
    for (int r = 1; r <= rows; ++r) m_plot->SetYLabel(1, r, ("O" + std::to_string(r)).c_str(), 0);
    m_plot->SetUpdatePlot(true, true);
    Repaint();
  }
  // How often the chart worked out its scales from all its points.
  long GeometryBuilds() {
    ovch::Chart2DControl* c = ovch::FindChart2D(m_plot->GetImp2D()->Xrt().Handle());
    return c ? c->GeometryBuilds() : 0;
  }

private:

  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
  plottest::ScoresCloudInfo* m_info = nullptr;
  PlotView* m_view = nullptr;
  Plot2D* m_plot = nullptr;
  bool m_gesture = false;
  unsigned m_shownBefore = 0;
};

void BM_Hover(benchmark::State& state) {
  PlotUnderMouse window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  window.Use(FreeMarkAreaPlotTool::MarkXYInstance());
  const CPoint middle = window.Pixel(0.05, 0.05);
  int i = 0, tip = 0;
  const long builds = window.GeometryBuilds();
  for (auto _ : state) {
    // Pixel by pixel across the densest part, as a pointer moves.
    tip += window.Hover(CPoint(middle.x + (i % 20) - 10, middle.y + (i % 7) - 3));
    ++i;
  }
  benchmark::DoNotOptimize(tip);
  state.counters["geometry builds per hover"] =
      static_cast<double>(window.GeometryBuilds() - builds) / static_cast<double>(std::max(i, 1));
}

void BM_ZoomDrag(benchmark::State& state) {
  PlotUnderMouse window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  window.Use(ZoomXYTool::Instance());
  const CPoint a = window.Pixel(-1.5, 1.5), b = window.Pixel(1.5, -1.5);
  double zoomedWidth = 0;
  for (auto _ : state) {
    window.Drag(a, b);
    window.Repaint();
    zoomedWidth = window.GetPlot().GetXMax() - window.GetPlot().GetXMin();
    window.GetPlot().ZoomOut();
    window.Repaint();
  }
  state.counters["zoomed x range"] = zoomedWidth;
}

void BM_MarkingDrag(benchmark::State& state) {
  PlotUnderMouse window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  window.Use(FreeMarkAreaPlotTool::MarkXYInstance());
  // A rectangle near the cloud's edge (about 0.05 % of the points) and one
  // over its middle (about 6 %).
  const bool wide = state.range(1) != 0;
  const CPoint a = wide ? window.Pixel(-0.2, 0.2) : window.Pixel(2.2, 0.5);
  const CPoint b = wide ? window.Pixel(0.2, -0.2) : window.Pixel(2.8, -0.5);
  int marked = 0, drags = 0;
  const long builds = window.GeometryBuilds();
  for (auto _ : state) {
    window.Drag(a, b);
    window.Repaint();
    marked = window.Marked();
    ++drags;
  }
  state.counters["marked"] = marked;
  // A marking changes no scale: the chart's geometry (a scan of all the
  // points) should not be built again for its repaint.
  state.counters["geometry builds per drag"] =
      static_cast<double>(window.GeometryBuilds() - builds) / static_cast<double>(std::max(drags, 1));
}

// Point labels on every point (the scores plot's Label: Primary ID), the
// repaint with them, and their removal.
void BM_LabelEveryPoint(benchmark::State& state) {
  PlotUnderMouse window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  Plot2D& plot = window.GetPlot();
  for (auto _ : state) {
    window.LabelEveryPoint();
    plot.SetUpdatePlot(false, false);
    plot.RemoveYLabels();
    plot.SetUpdatePlot(true, true);
    window.Repaint();
  }
}

// The repaint alone with a label on every point, as the plot repaints while
// labels stay on (a window moved over it, a resize, a marking): the labels
// made once, then one paint per iteration.
void BM_PaintWithLabels(benchmark::State& state) {
  PlotUnderMouse window(static_cast<int>(state.range(0)));
  if (!window.Ready()) {
    state.SkipWithError("no plot window");
    return;
  }
  window.LabelEveryPoint();
  for (auto _ : state) window.Repaint();
}

}  // namespace

BENCHMARK(BM_PaintWithLabels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelEveryPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hover)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomDrag)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkingDrag)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
