// Auxiliary lines of a 2D plot in chart group 2: the dividers between the
// clusters of a bar chart, drop lines from the bottom of the plot to each
// point, smoothed curves (a natural cubic spline per series), and the table
// of special-line sets.
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/PlotMath.h"

namespace {

// Each helper draws in chart group 2 through data sets it gets from NewGroup2DataSet and remembers
// in a vector. The vectors are indexed from 1, with slot 0 as filler, so a set is allocated once
// and reused on later calls. Hiding only makes a line invisible and keeps its set. Dividers need
// group 1 to have chart type 2, while drop lines refuse that type. RemoveGroup2Sets forgets the
// set numbers, and the next call that needs a line allocates afresh.
constexpr double kAuxMissing = -99.0;
constexpr double kNaturalEnd = 1e30;
constexpr int kCurvePointsPerValue = 6;

// Compares as floats because values pass through float storage: -99.0000001 rounds to -99 and
// counts as missing, -99.001 does not.
bool IsAuxMissing(double v) { return static_cast<float>(v) == static_cast<float>(kAuxMissing); }

}  // namespace

// Returns the data set for special line i, allocating it on first request, or 0 for an index below
// 1.
int Plot2DImp::GetSpecialLineSet(int i) {
  if (i < 1) return 0;
  if (static_cast<int>(m_specialSets.size()) > i) {
    int& set = m_specialSets[static_cast<size_t>(i)];
    if (set == 0) set = NewGroup2DataSet(2);
    return set;
  }
  // Skipped indexes stay 0 until asked for. With one slot and i = 3, slots 1 and 2 become 0 and
  // slot 3 gets the new set.
  m_specialSets.resize(static_cast<size_t>(i), 0);
  m_specialSets.push_back(NewGroup2DataSet(2));
  return m_specialSets.back();
}

void Plot2DImp::ShowClusterDividers(bool show) {
  if (Group1().GetChartType() != 2) return;
  m_clusterShown = show;
  const int clusters = Group1().Data2D().GetNumPoints(1);
  if (clusters == 1) return;
  if (m_clusterSets.empty()) {
    // Hiding dividers that were never shown must not allocate sets.
    if (!show) return;
    m_clusterSets.push_back(0);
  }
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data = group2.Data2D();
  // Clusters sit at x = 1, 2, 3 and so on, so divider i stands at i + 0.5: four clusters give
  // lines at 1.5, 2.5 and 3.5.
  for (int i = 1; i <= clusters - 1; ++i) {
    if (static_cast<int>(m_clusterSets.size()) <= i) m_clusterSets.push_back(NewGroup2DataSet(2));
    const int set = m_clusterSets[static_cast<size_t>(i)];
    ChartStyle& style = group2.GetChartStyle(Group2SeriesOf(set));
    if (show) {
      double low = GetYMin(), high = GetYMax();
      OvPlot::AdjustRange(low, high, 2);
      const float xs[2] = {static_cast<float>(i + 0.5), static_cast<float>(i + 0.5)};
      const float ys[2] = {static_cast<float>(low), static_cast<float>(high)};
      data.SetXData(set, xs, 2);
      data.SetYData(set, ys, 2);
      LookupNamedLineStyle("Cluster", style.GetLine());
    }
    style.SetSymbolShape(0);
    // Set after the style lookup, so the caller's flag has the last word on visibility.
    style.GetLine().SetVisible(show);
  }
}

void Plot2DImp::ShowDropLines(bool show) {
  bool xMin = true, xMax = true, yMin = true, yMax = true;
  HasDefaultAxisScales(xMin, xMax, yMin, yMax, false);
  // With a default y scale the lines start from the data's minimum, otherwise from the axis
  // minimum, in both cases after AdjustRange has applied the margin.
  double low = yMin ? GetMinYVal() : GetYMin();
  double high = yMax ? GetMaxYVal() : GetYMax();
  OvPlot::AdjustRange(low, high, m_margin);
  if (Group1().GetChartType() == 2) return;
  m_dropShown = show;
  if (m_dropSets.empty()) {
    if (!show) return;
    m_dropSets.push_back(0);
  }
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data = group2.Data2D();
  // Runs on across the series, so slots depend on the point counts before them: after a series of
  // 3 points, the next series starts at slot 4.
  size_t k = 0;
  for (int s = 1; s <= GetNSeries(); ++s) {
    const int points = Group1().Data2D().GetNumPoints(FirstSet(s));
    for (int j = 1; j <= points; ++j) {
      ++k;
      if (m_dropSets.size() <= k) m_dropSets.push_back(NewGroup2DataSet(2));
      const int set = m_dropSets[k];
      ChartStyle& style = group2.GetChartStyle(Group2SeriesOf(set));
      if (show) {
        const double x = GetXVal(s, j), y = GetYVal(s, j);
        const float xs[2] = {static_cast<float>(x), static_cast<float>(x)};
        const float ys[2] = {static_cast<float>(low), static_cast<float>(y)};
        data.SetXData(set, xs, 2);
        data.SetYData(set, ys, 2);
        style.GetLine().CopyFrom(Group1().GetChartStyle(s).GetLine());
      }
      style.SetSymbolShape(0);
      style.GetLine().SetVisible(show);
    }
  }
}

// Turning smoothing on only records the flag; the curves themselves come from BuildSmoothedCurves.
// Turning it off hides them at once.
bool Plot2DImp::SetSpline(bool on) {
  m_spline = on;
  if (!on)
    for (size_t i = 1; i < m_curveSets.size(); ++i)
      if (m_curveSets[i] != 0) m_xrt->Group(2).GetChartStyle(Group2SeriesOf(m_curveSets[i])).GetLine().SetVisible(false);
  return true;
}

void Plot2DImp::BuildSmoothedCurves() {
  XrtChartGroup& group1 = Group1();
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data1 = group1.Data2D();
  Xrt2DData& data2 = group2.Data2D();
  // Every curve runs over the x values of data set 1.
  const int n = data1.GetNumPoints(1);
  std::vector<float> xFirst(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) data1.GetXData(1, xFirst.data());
  if (m_curveSets.empty()) m_curveSets.push_back(0);
  const int seriesCount = GetNSeries();
  for (int s = 1; s <= seriesCount; ++s) {
    int set = 0;
    if (static_cast<int>(m_curveSets.size()) > s) {
      set = m_curveSets[static_cast<size_t>(s)];
      // Restores the full size on reuse, since an earlier build may have emptied the set. Ten x
      // values give 60 curve points.
      data2.SetNumPoints(set, kCurvePointsPerValue * n);
    } else {
      set = NewGroup2DataSet(kCurvePointsPerValue * data1.GetNumPoints(FirstSet(s)));
      m_curveSets.push_back(set);
    }
    Line& seriesLine = group1.GetChartStyle(s).GetLine();
    // The curve stands in for the series' own line, which is hidden, and takes over its pattern.
    const int pattern = seriesLine.GetPattern();
    seriesLine.SetVisible(false);
    ChartStyle& curve = group2.GetChartStyle(Group2SeriesOf(set));
    curve.GetLine().SetVisible(true);
    curve.GetLine().SetPattern(pattern);
    curve.GetLine().SetColor(group1.GetChartStyle(s).GetSymbolColor());
    curve.SetSymbolShape(0);

    // The curve through the values that are there.
    const int m = data2.GetNumPoints(set);
    std::vector<float> xs, ys;
    const int rows = GetNRows(s);
    // Rows past the end of data set 1 have no x value and are left out. A missing y drops its x
    // too, keeping the pairs aligned, and the spline bridges the gap.
    for (int j = 1; j <= rows && j <= n; ++j) {
      const double y = GetYVal(s, j);
      if (IsAuxMissing(y)) continue;
      xs.push_back(xFirst[static_cast<size_t>(j - 1)]);
      ys.push_back(static_cast<float>(y));
    }
    std::vector<float> xOut(static_cast<size_t>(m > 0 ? m : 0)), yOut(xOut.size());
    // Fewer than two values, or a repeated x, make no spline: an empty curve
    // rather than points nobody computed.
    if (xs.empty() || m < 2 ||
        !MakeSplineCurve(xs.data(), ys.data(), static_cast<int>(xs.size()), m, kNaturalEnd, kNaturalEnd, xOut.data(),
                         yOut.data())) {
      data2.SetNumPoints(set, 0);
      continue;
    }
    AxisOf(5).SetMultiplier(1.0);
    data2.SetXData(set, xOut.data(), m);
    data2.SetYData(set, yOut.data(), m);
    // A spline can swing beyond the values it passes through, so the ranges are widened by the
    // computed points.
    for (int k = 0; k < m; ++k) {
      WidenX(xOut[static_cast<size_t>(k)]);
      WidenY(yOut[static_cast<size_t>(k)]);
    }
  }
  // Curves left from a build with more series are hidden: with slots 1 to 3 filled and two series
  // now, slot 3 goes dark but keeps its set.
  for (size_t i = static_cast<size_t>(seriesCount) + 1; i < m_curveSets.size(); ++i)
    group2.GetChartStyle(Group2SeriesOf(m_curveSets[i])).GetLine().SetVisible(false);
}
