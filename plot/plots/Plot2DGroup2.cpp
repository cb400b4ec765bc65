// Chart group 2 of a 2D plot: the data sets of the lines drawn over the
// series (allocated one series' worth at a time) and the ellipses drawn in
// them.
#include <cmath>
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/NamedLineStyle.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/plots/PlotSettings.h"
#include "plot/plots/Regression.h"
#include "plot/views/CompareDoubles.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

constexpr double kGroup2Missing = -99.0;
// Float precision: the outline is stored as floats, so closer than this is equal.
const double kOutlineTolerance = std::ldexp(1.0, -23);

bool IsGroup2Missing(double v) { return static_cast<float>(v) == static_cast<float>(kGroup2Missing); }

}  // namespace

int Plot2DImp::NewGroup2DataSet(int points) {
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data = group2.Data2D();
  if (m_group2Sets == 0) {
    // Auxiliary lines have x values of their own.
    data.SetDataType(2);
    AxisOf(5).SetMultiplier(1.0);
    const int type1 = Group1().GetChartType();
    if (type1 == 7) group2.SetChartType(7);
    else if (group2.GetChartType() == 7) group2.SetChartType(1);
  }
  const int first = m_group2Sets + 1;
  m_group2Sets += m_setsPerSeries;
  if (data.GetNumSets() < m_group2Sets) data.SetNumSets(m_group2Sets);
  for (int set = first; set <= m_group2Sets; ++set) data.SetNumPoints(set, points < 0 ? 0 : points);
  return first;
}

void Plot2DImp::RemoveGroup2Sets() {
  m_group2Sets = 0;
  m_zeroSetX = m_zeroSetY = 0;
  m_regressionSet = 0;
  m_ellipses.clear();
  // The copies of marked points went with the group; the marks stay.
  m_markedSets.clear();
  m_specialSets.assign(1, 0);
  m_clusterSets.clear();
  m_dropSets.clear();
  m_curveSets.clear();
  m_points.ForEach([](int, int, PlotPointRecord& record) { record.copySeries = record.copyPoint = 0; });
  m_xrt->Group(2).Data2D().SetNumSets(0);
}

int Plot2DImp::EllipseSet(int n) const {
  if (n < 1 || n > static_cast<int>(m_ellipses.size())) return 0;
  return m_ellipses[n - 1].set;
}

void Plot2DImp::SetEllipse(int n, double rx, double ry, double cx, double cy, const char* name) {
  if (n < 1) throw OutOfRange("Plot2DImp::SetEllipse: ellipses count from 1");
  const CString label = name ? name : "";
  const size_t i = static_cast<size_t>(n - 1);
  bool created = false;
  int set = 0;
  if (i < m_ellipses.size()) {
    EllipseEntry& entry = m_ellipses[i];
    if (entry.set == 0) {
      entry.set = NewGroup2DataSet(kEllipsePoints);
      entry.name = label;
      m_xrt->Group(2).SeriesLabels().SetLabel(Group2SeriesOf(entry.set), label);
      created = true;
    }
    set = entry.set;
  } else {
    m_ellipses.resize(i);
    set = NewGroup2DataSet(kEllipsePoints);
    m_ellipses.push_back({set, label});
    created = true;
  }

  // One quadrant of half-heights, mirrored into the other three so that the
  // outline is symmetric to the last bit and closes on itself.
  std::vector<float> xs(kEllipsePoints), ys(kEllipsePoints);
  const double step = rx / 119.0;
  double v = 0;
  for (int k = 0; k < 120; ++k, v += step) {
    const double g = CompareDoubles(v, rx, kOutlineTolerance) != 0 ? ry * std::sqrt(1.0 - v * v / (rx * rx)) : 0.0;
    xs[k] = static_cast<float>(cx + v), ys[k] = static_cast<float>(cy + g);
    xs[239 - k] = static_cast<float>(cx + v), ys[239 - k] = static_cast<float>(cy - g);
    xs[240 + k] = static_cast<float>(cx - v), ys[240 + k] = static_cast<float>(cy - g);
    xs[479 - k] = static_cast<float>(cx - v), ys[479 - k] = static_cast<float>(cy + g);
  }
  XrtChartGroup& group2 = m_xrt->Group(2);
  group2.Data2D().SetXData(set, xs.data(), kEllipsePoints);
  group2.Data2D().SetYData(set, ys.data(), kEllipsePoints);
  group2.GetChartStyle(Group2SeriesOf(set)).SetSymbolShape(0);

  // The scales must hold the whole outline.
  for (double x : {cx - rx, cx + rx})
    if (!IsGroup2Missing(x)) {
      if (m_cache[0] == kGroup2Missing || m_cache[0] > x) m_cache[0] = x;
      if (m_cache[1] == kGroup2Missing || m_cache[1] < x) m_cache[1] = x;
    }
  for (double y : {cy - ry, cy + ry})
    if (!IsGroup2Missing(y)) {
      if (m_cache[2] == kGroup2Missing || m_cache[2] > y) m_cache[2] = y;
      if (m_cache[3] == kGroup2Missing || m_cache[3] < y) m_cache[3] = y;
    }
  if (created) StyleNewEllipse(set, label);
}

void Plot2DImp::StyleNewEllipse(int set, const CString& name) {
  if (ApplyEllipseStyle(m_settings.get(), set, name)) return;
  std::unique_ptr<ConfigurationSection> defaults;
  if (!m_defaultSettings) defaults.reset(DefaultPlot2DSettings::Instance()->GetPlotConfig());
  if (defaults && ApplyEllipseStyle(defaults.get(), set, name)) return;
  // The sections' own ellipse keys styled it when they are there.
  const auto hasEllipseKeys = [](const ConfigurationSection* section) {
    return section != nullptr && section->HasKey("LimitLineEllipse");
  };
  if (hasEllipseKeys(m_settings.get()) || hasEllipseKeys(defaults.get())) return;
  // No settings give it a look: the outline is drawn as a limit line
  // without a stored style is (solid, black, 1 pixel), never left as the
  // invisible line of a fresh set of the second group.
  Line& line = m_xrt->Group(2).GetChartStyle(Group2SeriesOf(set)).GetLine();
  line.SetVisible(true);
  line.SetPattern(0);
  line.SetWidth(1);
  line.SetColor(RGB(0, 0, 0));
}

bool Plot2DImp::ApplyEllipseStyle(const ConfigurationSection* section, int set, const CString& name) {
  if (!section) return false;
  // A placeholder has no set; its style is chart style 1's, as the entry's
  // series would be once it is drawn.
  Line& line = m_xrt->Group(2).GetChartStyle(set > 0 ? Group2SeriesOf(set) : 1).GetLine();
  if (!name.IsEmpty()) {
    std::unique_ptr<ConfigurationSection> named(section->CopyAndChangeSubSection("NamedEllipses"));
    if (named) {
      for (int k = 1; named->HasSection("Ellipse", k); ++k) {
        std::unique_ptr<ConfigurationSection> entry(named->CopyAndChangeSubSection("Ellipse", k));
        CString stored;
        if (!entry || !entry->ReadKey("Name", stored) || stored != name) continue;
        ReadNamedLineStyle(entry.get(), "", line);
        return true;
      }
    }
    ReadNamedLineStyle(section, "Ellipse", line);
    return false;
  }
  return ReadNamedLineStyle(section, "Ellipse", line);
}

void Plot2DImp::ApplyEllipseStyles() {
  if (!m_settings) return;
  std::unique_ptr<ConfigurationSection> defaults;
  for (const EllipseEntry& entry : m_ellipses) {
    if (ApplyEllipseStyle(m_settings.get(), entry.set, entry.name) || m_defaultSettings) continue;
    if (!defaults) defaults.reset(DefaultPlot2DSettings::Instance()->GetPlotConfig());
    if (defaults) ApplyEllipseStyle(defaults.get(), entry.set, entry.name);
  }
}

bool Plot2DImp::GetEllipse(int n, double& right, double& top, double& cx, double& cy) {
  const int set = EllipseSet(n);
  if (set == 0) return false;
  std::vector<float> xs(kEllipsePoints), ys(kEllipsePoints);
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  if (data.GetNumPoints(set) < kEllipsePoints) return false;
  data.GetXData(set, xs.data());
  data.GetYData(set, ys.data());
  right = xs[119];
  top = ys[0];
  cx = xs[0];
  cy = ys[119];
  if (CompareDoubles(cx, 0, kOutlineTolerance) == 0) cx = 0;
  if (CompareDoubles(cy, 0, kOutlineTolerance) == 0) cy = 0;
  return true;
}

bool Plot2DImp::HasEllipses() {
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  for (const EllipseEntry& entry : m_ellipses)
    if (entry.set > 0 && data.IsSetDisplayed(entry.set)) return true;
  return false;
}

void Plot2DImp::SetEllipseVisible(int n, bool visible) {
  const int set = EllipseSet(n);
  if (set > 0) m_xrt->Group(2).Data2D().SetSetDisplayed(set, visible);
}

void Plot2DImp::GrowByEllipses(bool x, double& low, double& high) {
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  for (const EllipseEntry& entry : m_ellipses) {
    if (entry.set == 0 || entry.set > data.GetNumSets()) continue;
    for (int p = 1; p <= data.GetNumPoints(entry.set); ++p) {
      const double v = x ? data.GetX(entry.set, p) : data.GetY(entry.set, p);
      if (IsGroup2Missing(v)) continue;
      if (low == kGroup2Missing || v < low) low = v;
      if (high == kGroup2Missing || v > high) high = v;
    }
  }
}

// ---- zero lines -----------------------------------------------------------------------

bool Plot2DImp::SetZeroLineOf(int axis, bool show) {
  int& set = axis == 2 ? m_zeroSetX : m_zeroSetY;
  const bool created = set == 0;
  if (created) set = NewGroup2DataSet(2);
  UpdateZeroLine(axis);
  ChartStyle& style = m_xrt->Group(2).GetChartStyle(Group2SeriesOf(set));
  style.SetSymbolShape(0);
  if (created) LookupZeroLineStyle(axis, style.GetLine());
  style.GetLine().SetVisible(show);
  return true;
}

bool Plot2DImp::SetZeroLineX(bool show) { return SetZeroLineOf(2, show); }
bool Plot2DImp::SetZeroLineY(bool show) { return SetZeroLineOf(1, show); }
bool Plot2DImp::SetZeroLine(bool show) {
  SetZeroLineX(show);
  return SetZeroLineY(show);
}

void Plot2DImp::UpdateZeroLine(int axis) {
  if (!m_xrt) return;
  const int set = axis == 2 ? m_zeroSetX : axis == 1 ? m_zeroSetY : 0;
  if (set == 0) return;
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  const double low = axis == 2 ? Plot2DImp::GetYMin() : GetXMin();
  const double high = axis == 2 ? Plot2DImp::GetYMax() : GetXMax();
  const float xs[2] = {axis == 2 ? 0.0f : static_cast<float>(low), axis == 2 ? 0.0f : static_cast<float>(high)};
  const float ys[2] = {axis == 2 ? static_cast<float>(low) : 0.0f, axis == 2 ? static_cast<float>(high) : 0.0f};
  data.SetXData(set, xs, 2);
  data.SetYData(set, ys, 2);
}

int Plot2DImp::GetZeroLineSeries(int axis) const {
  const int set = axis == 1 ? m_zeroSetX : axis == 2 ? m_zeroSetY : 0;
  return set == 0 ? 0 : Group2SeriesOf(set);
}

void Plot2DImp::SaveZeroLineStyle() {
  const int set = m_zeroSetX ? m_zeroSetX : m_zeroSetY;
  if (!m_settings || set == 0) return;
  WriteNamedLineStyle(m_settings.get(), "Zero", m_xrt->Group(2).GetChartStyle(Group2SeriesOf(set)).GetLine());
  // The horizontal line's look of its own as well: with only "Zero" (the
  // vertical line's) a plot switched to its own saved look would draw the
  // horizontal line in the vertical one's colour.
  if (m_zeroSetX != 0 && m_zeroSetY != 0)
    WriteNamedLineStyle(m_settings.get(), kHorizontalZeroStyle,
                        m_xrt->Group(2).GetChartStyle(Group2SeriesOf(m_zeroSetY)).GetLine());
}

bool Plot2DImp::LookupZeroLineStyle(int axis, Line& line) {
  // Looks saved before the horizontal line had a style of its own give
  // both lines "Zero".
  if (axis == 1 && ReadNamedLineStyle(m_settings.get(), kHorizontalZeroStyle, line)) return true;
  return LookupNamedLineStyle("Zero", line);
}

// ---- regression line ------------------------------------------------------------------

void Plot2DImp::CollectRegressionPairs(std::vector<float>& x, std::vector<float>& y) {
  for (int s = 1; s <= GetNSeries(); ++s) {
    const int n = GetNRows(s);
    std::vector<float> xs(n + 1), ys(n + 1);
    GetXVector(s, xs.data(), n);
    Plot2DImp::GetYVector(s, ys.data(), n);
    x.insert(x.end(), xs.begin() + 1, xs.end());
    y.insert(y.end(), ys.begin() + 1, ys.end());
  }
}

CString Plot2DImp::GetRegressionLineLabel() {
  std::vector<float> x, y;
  CollectRegressionPairs(x, y);
  return RegressionLabelText(FitRegressionLine(x, y));
}

void Plot2DImp::ShowRegressionLine(bool show, bool showLabel) {
  if (!m_xrt || m_inRegression) return;
  static const char* const kLabelName = "Regression Label";
  m_regressionShown = show;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(m_inRegression);
  bool drawing;
  HoldDrawing(drawing);
  try {
    double low = GetXMin(), high = GetXMax();
    const double dataLow = GetMinXVal(), dataHigh = GetMaxXVal();
    if (dataLow != kGroup2Missing && dataLow < low) low = dataLow;
    if (dataHigh != kGroup2Missing && dataHigh > high) high = dataHigh;
    ChartLabels& labels = m_xrt->GetChartLabels();
    Chart2DLabel label;
    bool hasLabel = labels.FindLabel(kLabelName, &label) > 0;
    if (!hasLabel && showLabel) {
      label = labels.AddLabel(kLabelName, true);
      label.Get2DImp()->SetUniqueName(kLabelName);
      // A look the user stored for the label comes back with it.
      LoadNamedLabelStyle(m_settings.get(), label, kLabelName);
      hasLabel = true;
    }
    bool fitted = false;
    if (show) {
      AxisOf(5).SetMultiplier(1.0);
      std::vector<float> x, y;
      CollectRegressionPairs(x, y);
      const RegressionFit fit = FitRegressionLine(x, y);
      // Without a fit (no pair, or no spread of x) neither line nor label shows.
      if (fit.valid) {
        fitted = true;
        if (m_regressionSet == 0) m_regressionSet = NewGroup2DataSet(2);
        const float xs[2] = {static_cast<float>(low), static_cast<float>(high)};
        const float ys[2] = {static_cast<float>(fit.slope * low + fit.intercept),
                             static_cast<float>(fit.slope * high + fit.intercept)};
        Xrt2DData& data = m_xrt->Group(2).Data2D();
        data.SetXData(m_regressionSet, xs, 2);
        data.SetYData(m_regressionSet, ys, 2);
        ChartStyle& style = m_xrt->Group(2).GetChartStyle(Group2SeriesOf(m_regressionSet));
        // The plot's own "Regression" style, else the default settings' one;
        // without either the line is still drawn (plain and solid): a
        // regression line that is switched on is seen.
        Line& line = style.GetLine();
        if (!LookupNamedLineStyle("Regression", line)) line.SetVisible(true);
        style.SetSymbolShape(0);
        if (showLabel && hasLabel) label.SetText(RegressionLabelText(fit));
        if (hasLabel) {
          // The corner the line leaves free, as the axes' directions show it.
          const bool rx = IsXAxisReversed(), ry = IsYAxisReversed();
          int anchor;
          double at;
          if (fit.slope > 0) {
            at = GetXMin();
            anchor = rx && ry ? 5 : rx ? 7 : ry ? 6 : 8;
          } else {
            at = GetXMax();
            anchor = rx && ry ? 6 : rx ? 8 : ry ? 5 : 7;
          }
          label.Get2DImp()->AttachCoord(at, Plot2DImp::GetYMax());
          label.Get2DImp()->SetAnchor(anchor);
          label.SetVisible(true);
        }
      }
    }
    if (m_regressionSet) m_xrt->Group(2).Data2D().SetSetDisplayed(m_regressionSet, show && fitted);
    if (showLabel && hasLabel) label.SetVisible(show && fitted);
  } catch (...) {
    RestoreDrawing(drawing);
    throw;
  }
  RestoreDrawing(drawing);
}

// ---- error bars -----------------------------------------------------------------------

void Plot2DImp::SetYErr(int series, int row, float up, float down) {
  const bool before = m_errorBars;
  m_errorBars = true;
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data = group2.Data2D();
  if (data.GetNumSets() != 4) {
    data.SetDataType(2);
    data.SetNumSets(4);
    const int points = Group1().Data2D().GetNumPoints(1);
    for (int set = 1; set <= 4; ++set) data.SetNumPoints(set, points);
  }
  if (group2.GetChartType() != 6) {
    group2.SetChartType(6);
    AxisOf(5).SetMultiplier(1.0);
    // An error bar ends in a tick at each end: the high-low item's ticks.
    bool switches[3] = {false, false, false};
    m_xrt->GetChart2DArea().GetAreaSwitches(switches);
    switches[1] = switches[2] = true;
    m_xrt->GetChart2DArea().SetAreaSwitches(switches);
  }
  if (!before) {
    Line& line = group2.GetChartStyle(1).GetLine();
    line.SetVisible(true);
    LookupNamedLineStyle("ErrorBar", line);
  }
  const double x = GetXVal(series, row), y = Plot2DImp::GetYVal(series, row);
  data.SetX(1, row, x);
  if (CompareDoubles(up, 0, kOutlineTolerance) != 0 && !IsGroup2Missing(up) && !IsGroup2Missing(y)) {
    const double high = y + up, low = y - (IsGroup2Missing(down) ? up : down);
    data.SetY(1, row, high);
    data.SetY(3, row, high);
    data.SetY(2, row, low);
    data.SetY(4, row, low);
    WidenY(high);
    WidenY(low);
  } else {
    const double hole = data.GetHoleValue();
    for (int set = 1; set <= 4; ++set) data.SetY(set, row, hole);
  }
}

double Plot2DImp::GetYErr(int series, int row) {
  if (!m_errorBars || m_xrt->Group(2).GetChartType() != 6) return kGroup2Missing;
  const double high = m_xrt->Group(2).Data2D().GetY(1, row);
  if (IsGroup2Missing(high)) return kGroup2Missing;
  return high - Plot2DImp::GetYVal(series, row);
}

void Plot2DImp::RemoveYErr() {
  if (m_errorBars && m_xrt->Group(2).GetChartType() == 6) m_xrt->Group(2).Data2D().SetNumSets(1);
  m_errorBars = false;
}

void Plot2DImp::SetYErrColor(COLORREF colour) { m_xrt->Group(2).GetChartStyle(1).SetFillColor(colour); }
