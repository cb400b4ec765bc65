#include "plot/plots/PlotBoxWhisker.h"

#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/ChartDrawingHold.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

constexpr int kCandleType = 4;
constexpr int kHighLowType = 6;

// The data sets (from 1, 0 = none) a row's value goes to in group 1 and in
// group 2: the candle's high-low line runs from set 2 to set 1 and its box
// between sets 3 and 4; the high-low item's whiskers sit at sets 3 and 4.
struct BoxValueSets {
  int group1;
  int group2[2];
};
constexpr BoxValueSets kBoxValueSets[5] = {
    {2, {2, 4}},  // 1: the lowest value
    {4, {0, 0}},  // 2: lower quartile
    {0, {0, 0}},  // 3: median (not drawn)
    {3, {0, 0}},  // 4: upper quartile
    {1, {1, 3}},  // 5: the highest value
};

}  // namespace

PlotBoxWhiskerImp::PlotBoxWhiskerImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style)
    : Plot2DImp(parent, rect, id, style) {}

void PlotBoxWhiskerImp::SetupPlot() {
  Plot2DImp::SetupPlot();
  Group1().SetChartType(kCandleType);
  Xrt().Group(2).SetChartType(kHighLowType);
  // The candle's line through its box and both whisker ticks of the
  // high-low items.
  const bool whole[3] = {true, true, true};
  Xrt().GetChart2DArea().SetAreaSwitches(whole);
  Group1().Data2D().SetNumSets(4);
  Xrt().Group(2).Data2D().SetNumSets(4);
}

void PlotBoxWhiskerImp::SetNumSeries(int) {
  Plot2DImp::SetNumSeries(4);
  Xrt().Group(2).Data2D().SetNumSets(4);
}

void PlotBoxWhiskerImp::SetNumRows(int, int rows) {
  if (rows < 0) return;
  for (Xrt2DData* data : {&Group1().Data2D(), &Xrt().Group(2).Data2D()}) {
    // One x vector for the four sets; the control counts points per set.
    data->SetDataType(1);
    if (data->GetNumSets() < 4) data->SetNumSets(4);
    for (int set = 1; set <= 4; ++set) data->SetNumPoints(set, rows);
  }
}

void PlotBoxWhiskerImp::SetXVal(int, int row, double x) {
  const double value = static_cast<float>(x);
  // Group 1 through the plot, so that the x range follows the boxes.
  Plot2DImp::SetXVal(1, row, value);
  Xrt().Group(2).Data2D().SetX(1, row, value);
}

void PlotBoxWhiskerImp::SetYVal(int value, int row, double y) {
  const double v = static_cast<float>(y);
  WidenDataRangeY(v);
  if (value < 1 || value > 5) return;
  const BoxValueSets& sets = kBoxValueSets[value - 1];
  if (sets.group1) Group1().Data2D().SetY(sets.group1, row, v);
  for (int set : sets.group2)
    if (set) Xrt().Group(2).Data2D().SetY(set, row, v);
}

PlotBoxWhisker::PlotBoxWhisker(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : Plot2D(new PlotBoxWhiskerImp(parent, rect, id, style)) {}
PlotBoxWhisker::PlotBoxWhisker(PlotBoxWhisker& other) : Plot2D(other) {}
PlotBoxWhisker& PlotBoxWhisker::operator=(PlotBoxWhisker& other) {
  Plot2D::operator=(other);
  return *this;
}
PlotBoxWhisker::~PlotBoxWhisker() = default;
Plot* PlotBoxWhisker::copy() { return new PlotBoxWhisker(*this); }

bool PlotBoxWhiskerImp::SavePlotSettings(ConfigurationSection* section, bool) {
  if (!section) return false;
  ConfigDataChart stored(*section, 1, 1);
  stored.CopyFrom(Xrt(), true);
  std::unique_ptr<ConfigurationSection> box(section->CreateSubSection("BoxWhisker"));
  if (box) {
    ConfigDataChart groups(*box, 1, Group1().GetChartType());
    // Here the styles are what is stored (false: not kept from before).
    groups.GetChartGroup(1).CopyFrom(Xrt().GetChartGroup(1), false);
    groups.GetChartGroup(2).CopyFrom(Xrt().GetChartGroup(2), false);
  }
  section->Flush();
  return true;
}

bool PlotBoxWhiskerImp::LoadPlotSettings(ConfigurationSection* section) {
  if (!section) return false;
  ConfigDataChart stored(*section, 1, Group1().GetChartType());
  ChartDrawingHold hold(Xrt());
  Xrt().CopyFrom(stored, true);
  AxisOf(5).SetMultiplier(1.0);
  AdoptSettingsSection(*section);
  // Any stored number but 1 switches the option off.
  int recalc = 0;
  if (section->ReadInt("AlwaysRecalcScale", recalc)) SetAlwaysRecalcScale(recalc == 1);
  if (section->HasSection("BoxWhisker", 1)) {
    std::unique_ptr<ConfigurationSection> box(section->CopyAndChangeSubSection("BoxWhisker"));
    if (box) {
      ConfigDataChart groups(*box, 1, Group1().GetChartType());
      Group1().CopyFrom(groups.GetChartGroup(1), false);
      Xrt().Group(2).CopyFrom(groups.GetChartGroup(2), false);
    }
  }
  FireLoadPlotSettings();
  return true;
}
