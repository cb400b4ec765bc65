#pragma once
// A plot window with a scores-like cloud of many points, as a large project's
// scores plot shows them, shared by the plot tool tests and the plot
// benchmark. Light on purpose: no test framework, so the benchmark can use it.
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"

namespace plottest {

// One series of `points` points of two normal components drawn from `seed`,
// the first the wider, denser at the middle, on axes from -4 to 4.
inline void FillScoresCloud(Plot2D* plot, int points, unsigned seed) {
  plot->SetUpdatePlot(false, false);
  plot->SetValuesAsVector(1);
  plot->SetNumSeries(1);
  plot->SetNumRows(1, points);
  plot->SetSeriesLineVisible(1, false);
  std::vector<float> x(static_cast<size_t>(points)), y(static_cast<size_t>(points));
  unsigned state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (static_cast<double>(state >> 8) + 0.5) / 16777216.0;
  };
  for (int i = 0; i < points; ++i) {
    // Box-Muller: normal scores.
    const double r = std::sqrt(-2 * std::log(next())), a = 6.283185307179586 * next();
    x[static_cast<size_t>(i)] = static_cast<float>(1.2 * r * std::cos(a));
    y[static_cast<size_t>(i)] = static_cast<float>(0.8 * r * std::sin(a));
  }
  plot->SetXVector(1, x.data());
  plot->SetYVector(1, y.data());
  plot->SetLegend(LegendHidden);
  plot->SetXScale(-4, 4, 1);
  plot->SetYScale(-4, 4, 1);
  plot->SetUpdatePlot(true, true);
}

// A plot of a scores-like cloud of `points` points from a fixed seed, as
// the benchmarks open it.
class ScoresCloudInfo : public PlotInfo {
public:
  explicit ScoresCloudInfo(int points) : m_points(points) {}
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    FillScoresCloud(plot, m_points, 20270102u);
    return plot;
  }

private:
  int m_points;
};

// Creates the main window, makes it the application's, and opens `info` in a
// plot frame titled `title`; the frame's view, or null when a step failed.
inline PlotView* OpenPlotFrame(CWinApp& app, CMDIFrameWnd& main, const char* title, PlotInfo* info) {
  if (!main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768))) return nullptr;
  app.m_pMainWnd = &main;
  if (!GetPlotFactory()->CreatePlotFrame(title, info, 0)) return nullptr;
  auto* child = dynamic_cast<PlotMDIChildWnd*>(main.MDIGetActive());
  return child ? dynamic_cast<PlotView*>(child->GetChild()) : nullptr;
}

// Puts the plain tool back and closes the frames and the main window that
// OpenPlotFrame made.
inline void ClosePlotFrames(CWinApp& app, CMDIFrameWnd& main) {
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
  for (CMDIChildWnd* child : main.GetMDIChildren()) child->DestroyWindow();
  main.DestroyWindow();
  app.m_pMainWnd = nullptr;
}

}  // namespace plottest
