// Limit lines of a 2D plot: vertical and horizontal reference lines in
// chart group 2, each with a "Limit <series>" label, kept spanning the plot
// area whenever the scales change.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/NamedLineStyle.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/PlotMath.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr unsigned kLimitText = 12635;  // "Limit"
constexpr int kAnchorNortheast = 6, kAnchorSoutheast = 8;
constexpr double kLimitMissing = -99.0;

}  // namespace

// The number comes from the data set, not from the limit's place in its list, so adding, finding
// and removing a label all arrive at the same name. Series 3 of chart group 2 gives "Limit 3" with
// the English text.
CString Plot2DImp::LimitLabelName(int set) const {
  CString name;
  name.Format("%s %d", LanguageString::Get(kLimitText), Group2SeriesOf(set));
  return name;
}

// Null or empty text changes nothing: no label is made and an existing one keeps its text. A label
// found by name gets new text and nothing else, so its anchor and font survive repeated calls.
void Plot2DImp::SetLimitLabel(int set, const char* labelText, const char* uniqueName,
                              const ConfigurationSection* section) {
  if (!labelText || !*labelText) return;
  ChartLabels& labels = m_xrt->GetChartLabels();
  const CString name = LimitLabelName(set);
  Chart2DLabel label;
  if (labels.FindLabel(name, &label) > 0) {
    label.SetText(labelText);
    return;
  }
  label = labels.AddLabel(name, true);
  label.SetText(labelText);
  if (uniqueName) label.Get2DImp()->SetUniqueName(uniqueName);
  label.Get2DImp()->AttachDataIndex(set, 1, 2);
  if (!uniqueName) label.Get2DImp()->GetFont().SetSize(9);
  label.Get2DImp()->SetAnchor(kAnchorSoutheast);
  // This comes after the anchor is set, so that a stored label style can still replace it.
  if (uniqueName) LoadNamedLabelStyle(section, label, uniqueName);
}

// True means that a numbered Limit entry with this name was found and applied; false lets SetLimit
// try its next source. Counting starts at 1 and ends at the first missing number, so with entries
// 1, 2 and 4 the last is not reached. Among equal names the lowest number wins.
bool Plot2DImp::ApplyNamedLimitStyle(const ConfigurationSection* section, int set, const CString& name,
                                     const char* labelText) {
  if (!section || name.IsEmpty()) return false;
  std::unique_ptr<ConfigurationSection> named(section->CopyAndChangeSubSection("NamedLimits"));
  if (!named) return false;
  for (int k = 1; named->HasSection("Limit", k); ++k) {
    std::unique_ptr<ConfigurationSection> entry(named->CopyAndChangeSubSection("Limit", k));
    CString stored;
    if (!entry || !entry->ReadKey("Name", stored) || stored != name) continue;
    ReadNamedLineStyle(entry.get(), "", m_xrt->Group(2).GetChartStyle(Group2SeriesOf(set)).GetLine());
    SetLimitLabel(set, labelText, name, section);
    return true;
  }
  return false;
}

void Plot2DImp::SetLimit(bool vertical, int n, double position, const char* labelText, const char* name,
                         unsigned long colour, int width) {
  XrtChartGroup& group2 = m_xrt->Group(2);
  if (group2.GetChartType() != 1) group2.SetChartType(Group1().GetChartType() == 7 ? 7 : 1);
  std::vector<EllipseEntry>& limits = vertical ? m_xLimits : m_yLimits;
  // n counts from 1. With two limits stored, n = 2 changes the second, n = 3 appends one and n = 4
  // throws. n = 0 wraps to the largest unsigned value and so throws as well.
  const unsigned i = static_cast<unsigned>(n - 1);
  if (i > limits.size()) throw Exception(CString("Limit out of bounds"));
  const CString limitName = name ? name : "";
  if (i == limits.size()) limits.push_back({NewGroup2DataSet(2), limitName});
  else limits[i].name = limitName;
  const int set = limits[i].set;

  const double low = vertical ? Plot2DImp::GetYMin() : GetXMin();
  const double high = vertical ? Plot2DImp::GetYMax() : GetXMax();
  // A vertical limit at 3 on a y range of 0 to 10 becomes the points (3, 0) and (3, 10); a
  // horizontal one at 3 on an x range of 0 to 5 becomes (0, 3) and (5, 3).
  const float xs[2] = {static_cast<float>(vertical ? position : low), static_cast<float>(vertical ? position : high)};
  const float ys[2] = {static_cast<float>(vertical ? low : position), static_cast<float>(vertical ? high : position)};
  group2.Data2D().SetXData(set, xs, 2);
  group2.Data2D().SetYData(set, ys, 2);
  if (vertical) WidenX(position);
  else WidenY(position);

  ChartStyle& style = group2.GetChartStyle(Group2SeriesOf(set));
  style.SetSymbolShape(0);
  // The plot's own settings are searched before the defaults, and a match in either ends the call,
  // so colour and width matter just for limits without a stored style.
  if (ApplyNamedLimitStyle(m_settings.get(), set, limitName, labelText)) return;
  if (!m_defaultSettings && !limitName.IsEmpty()) {
    std::unique_ptr<ConfigurationSection> defaults(DefaultPlot2DSettings::Instance()->GetPlotConfig());
    if (ApplyNamedLimitStyle(defaults.get(), set, limitName, labelText)) return;
  }
  Line& line = style.GetLine();
  line.SetPattern(0);
  line.SetColor(static_cast<COLORREF>(colour));
  line.SetVisible(true);
  line.SetWidth(width);
  SetLimitLabel(set, labelText, nullptr);
}

void Plot2DImp::SetXLimit(int n, double position, const char* labelText, const char* name, unsigned long colour, int width) {
  SetLimit(true, n, position, labelText, name, colour, width);
}

void Plot2DImp::SetYLimit(int n, double position, const char* labelText, const char* name, unsigned long colour, int width) {
  SetLimit(false, n, position, labelText, name, colour, width);
}

// Asking for the series one past the end creates the limit, with an empty name and a two-point set
// whose coordinates are not filled in here. With two limits, n = 3 appends, while n = 4 and n = 0
// throw.
int Plot2DImp::LimitSeries(bool vertical, int n) {
  std::vector<EllipseEntry>& limits = vertical ? m_xLimits : m_yLimits;
  const int i = n - 1, count = static_cast<int>(limits.size());
  if (i >= 0 && i < count) return Group2SeriesOf(limits[static_cast<size_t>(i)].set);
  if (i == count) {
    limits.push_back({NewGroup2DataSet(2), CString()});
    return Group2SeriesOf(limits.back().set);
  }
  throw OutOfRange(i, 1, count);
}

// Unlike the series lookup, asking for a name doesn't create a limit.
CString Plot2DImp::GetXLimitName(int n) const {
  if (n < 1 || n > NumXLimits()) throw OutOfRange(n, 1, NumXLimits());
  return m_xLimits[static_cast<size_t>(n - 1)].name;
}

CString Plot2DImp::GetYLimitName(int n) const {
  if (n < 1 || n > NumYLimits()) throw OutOfRange(n, 1, NumYLimits());
  return m_yLimits[static_cast<size_t>(n - 1)].name;
}

int Plot2DImp::GetXLimitSeries(int n) { return LimitSeries(true, n); }
int Plot2DImp::GetYLimitSeries(int n) { return LimitSeries(false, n); }

void Plot2DImp::UpdateLimitLines() {
  if (!m_xrt) return;
  // The cluster dividers follow the y axis too.
  if (m_clusterShown) ShowClusterDividers(true);
  // This exit must stay below the dividers, which need refreshing even in a plot without limits.
  if (m_xLimits.empty() && m_yLimits.empty()) return;
  double yLow = Plot2DImp::GetYMin(), yHigh = Plot2DImp::GetYMax();
  double xLow = GetXMin(), xHigh = GetXMax();
  // Four times as wide: the lines still cross the plot after small changes.
  OvPlot::AdjustRange(yLow, yHigh, 4);
  OvPlot::AdjustRange(xLow, xHigh, 4);
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  ChartLabels& labels = m_xrt->GetChartLabels();
  const bool xReversed = IsXAxisReversed(), yReversed = IsYAxisReversed();
  Chart2DLabel label;
  for (const EllipseEntry& limit : m_xLimits) {
    data.SetY(limit.set, 1, yLow);
    data.SetY(limit.set, 2, yHigh);
    if (labels.FindLabel(LimitLabelName(limit.set), &label) > 0) {
      // The label is tied to the true y minimum, not to yLow, which lies outside the visible range
      // after the widening.
      label.Get2DImp()->AttachCoord(data.GetX(limit.set, 1), Plot2DImp::GetYMin());
      label.Get2DImp()->SetRotation(1);
      label.Get2DImp()->SetAnchor(yReversed ? kAnchorSoutheast : kAnchorNortheast);
    }
  }
  for (const EllipseEntry& limit : m_yLimits) {
    data.SetX(limit.set, 1, xLow);
    data.SetX(limit.set, 2, xHigh);
    if (labels.FindLabel(LimitLabelName(limit.set), &label) > 0) {
      Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
      // The current anchor is adjusted, not replaced, so a north or south choice is kept. The
      // default 8 turns into 7 when x is reversed and back into 8 once it is not. With a reversed
      // y axis the anchor stays as it is.
      int anchor = imp.GetAnchor();
      // East and west follow the direction of the x axis.
      if (xReversed && !yReversed) anchor = anchor == 3 ? 4 : anchor == 6 ? 5 : anchor == 8 ? 7 : anchor;
      else if (!xReversed && !yReversed) anchor = anchor == 4 ? 3 : anchor == 5 ? 6 : anchor == 7 ? 8 : anchor;
      imp.SetAnchor(anchor);
      imp.AttachCoord(GetXMin(), data.GetY(limit.set, 1));
    }
  }
}

void Plot2DImp::RemoveLimits() {
  ChartLabels& labels = m_xrt->GetChartLabels();
  // Label names are built from the set numbers, so the labels must be looked up before the lists
  // are cleared and the sets removed. Removing labels during the search could make positions
  // already noted stale.
  std::vector<int> positions;
  for (const auto* list : {&m_yLimits, &m_xLimits})
    for (const EllipseEntry& limit : *list) {
      const int at = labels.FindLabel(LimitLabelName(limit.set), nullptr);
      if (at > 0) positions.push_back(at);
    }
  RemoveLabelsByPosition(positions);
  m_xLimits.clear();
  m_yLimits.clear();
  m_regressionShown = false;
  RemoveGroup2Sets();
}
