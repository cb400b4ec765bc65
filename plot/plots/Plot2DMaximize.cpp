// The 2D plot showing its plot area alone: header, footer, legend and axis
// titles hidden, the chart area in the window's corner with narrow margins;
// everything changed is saved so that restoring brings it back.
#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/Plot2DImp.h"

namespace {
constexpr int kNarrowMargin = 5;
}  // namespace

void Plot2DImp::MaximizePlotArea() {
  if (!m_xrt) return;
  ChartDrawingHold hold(*m_xrt);
  XrtChart& chart = *m_xrt;
  Chart2DArea& area = chart.GetChart2DArea();
  // The state is collected before anything is hidden, as the getters would otherwise report the
  // maximized look.
  auto state = std::make_unique<MaximizedState>();
  state->header = chart.GetHeader().IsVisible();
  state->footer = chart.GetFooter().IsVisible();
  state->legend = chart.GetLegend().IsVisible();
  bool* l = state->locationDefault;
  chart.GetLayout(&state->location, &l[0], &l[1], &l[2], &l[3]);
  bool* m = state->marginDefault;
  area.GetMargins(&state->margins, &m[0], &m[1], &m[2], &m[3]);
  state->xTitle = AxisOf(1).IsTitleVisible();
  state->yTitle = AxisOf(2).IsTitleVisible();

  chart.GetHeader().SetVisible(false);
  chart.GetFooter().SetVisible(false);
  chart.GetLegend().SetVisible(false);
  RECT corner = state->location;
  // Width and height are taken before left and top become 0. An area from 40 to 340 thus ends up
  // from 0 to 300, with its size unchanged.
  corner.right -= corner.left;
  corner.bottom -= corner.top;
  corner.left = corner.top = 0;
  chart.SetLayout(corner, false, false, true, true);
  RECT narrow = state->margins;
  // Left and bottom keep their saved values in the rectangle; top and right are narrowed.
  narrow.top = kNarrowMargin;
  narrow.right = kNarrowMargin;
  area.SetMargins(narrow, true, false, false, true);
  AxisOf(1).SetTitleVisible(false);
  AxisOf(2).SetTitleVisible(false);
  // A stored state is what tells RestoreMaximizePlotArea that there is something to bring back.
  m_maximized = std::move(state);
}

// Without a stored state this does nothing, so a second call in a row is harmless.
void Plot2DImp::RestoreMaximizePlotArea() {
  if (!m_xrt || !m_maximized) return;
  ChartDrawingHold hold(*m_xrt);
  XrtChart& chart = *m_xrt;
  const MaximizedState& state = *m_maximized;
  chart.GetHeader().SetVisible(state.header);
  chart.GetFooter().SetVisible(state.footer);
  chart.GetLegend().SetVisible(state.legend);
  const bool* l = state.locationDefault;
  // The flags go back in the order in which GetLayout delivered them, so each edge regains its own
  // default setting along with its value.
  chart.SetLayout(state.location, l[0], l[1], l[2], l[3]);
  const bool* m = state.marginDefault;
  chart.GetChart2DArea().SetMargins(state.margins, m[0], m[1], m[2], m[3]);
  AxisOf(1).SetTitleVisible(state.xTitle);
  AxisOf(2).SetTitleVisible(state.yTitle);
  // This must come last, because state refers to the object being released here.
  m_maximized.reset();
}
