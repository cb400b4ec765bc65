/*
 * Drives a two-dimensional plot on an XrtChart: group 1 holds the series, group 2 extra lines such
 * as limits, error bars and smoothed curves, and axes 1 and 2 are x and y. The value setters write
 * straight into the chart's data and widen a cached data range on the way. TransferData turns that
 * range into axis scales, leaving ends fixed by the caller alone, and ApplyAxisRange writes them.
 * Scale changes then update the lines that depend on the shown range and reach the listeners, or
 * are only marked as pending while m_hold is set.
 */
#include "plot/plots/Plot2DImp.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <locale>
#include <sstream>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/plots/NamedLineStyle.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/NamedSeriesStyles.h"
#include "utilities/config/ConfigurationSection.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/views/CompareDoubles.h"
#include "plot/views/PlotMath.h"
#include "plot/views/PlotTextHelpers.h"
#include "utilities/datetime/OvTime.h"

namespace {

// Marks both a missing data value and a scale end to be left alone, so a real -99 in the data also
// counts as missing.
constexpr double kPlotMissing = -99.0;
// 2 to the power -23, about 1.19e-7, is the spacing of float values just above 1. It is the
// tolerance given to CompareDoubles when scale ends are compared.
const double kScaleTolerance = std::ldexp(1.0, -23);

// Indexes into m_cache, m_auto and m_savedAuto. m_unzoomed and the entries of m_zoom keep the same
// order but are read with plain numbers.
enum { kXMin = 0, kXMax = 1, kYMin = 2, kYMax = 3 };

// Compares in single precision, so a double within float rounding of -99, such as -99.000000001,
// counts as missing too. Scale ends are compared with kPlotMissing in double precision instead.
bool IsPlotMissing(double v) { return static_cast<float>(v) == static_cast<float>(kPlotMissing); }

bool Differs(double a, double b) { return CompareDoubles(a, b, kScaleTolerance) != 0; }

// Both ends +-max(|low|, |high|); an end left to the axis (-99) takes no part.
void MakeSymmetric(double& low, double& high) {
  // For example -3 and 5 become -5 and 5, while -99 and 5 leave the low end at -99 and the high
  // end at 5.
  double m = 0;
  bool any = false;
  for (double v : {low, high})
    if (v != kPlotMissing) {
      m = std::max(m, std::fabs(v));
      any = true;
    }
  if (!any) return;
  if (low != kPlotMissing) low = -m;
  if (high != kPlotMissing) high = m;
}

// Grows [low, high] to hold v; a -99 end takes the value.
void Grow(double& low, double& high, double v) {
  if (IsPlotMissing(v)) return;
  // The ends are tested separately, so the first value sets both: from -99 and -99, a 7 gives 7
  // and 7, and a following 4 gives 4 and 7.
  if (low == kPlotMissing || v < low) low = v;
  if (high == kPlotMissing || v > high) high = v;
}

// Both helpers answer whether the result so far stays when v comes along. An equal value answers
// false and replaces it, which makes no difference.
bool KeepLargest(double result, double v) { return v < result; }
bool KeepSmallest(double result, double v) { return v > result; }

}  // namespace

// Hands the new chart to the base class through SetChart and keeps a plain pointer beside it. The
// destructor and Destroy must unhook from the same three axes that are hooked here.
Plot2DImp::Plot2DImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style)
    : m_xrt(nullptr), m_named(std::make_unique<NamedSeriesStyles>()) {
  m_xrt = new XrtChart(parent, rect, id, style);
  SetChart(m_xrt);
  for (int axis : {1, 2, 5}) AxisOf(axis).AddListener(this);
  m_xrt->GetActions().RemoveAll();
  // One data set per series. SetType raises this to two for bubbles, and the conversions between
  // series and set numbers depend on it.
  m_setsPerSeries = 1;
}

Plot2DImp::~Plot2DImp() {
  // The axes go with the chart; unhook from them first.
  if (m_xrt)
    for (int axis : {1, 2, 5}) AxisOf(axis).RemoveListener(this);
}

// Unhooks the axes while the chart still exists and drops the pointers before the base class runs.
// With m_xrt null, a second call skips the unhooking, and so does the destructor.
void Plot2DImp::Destroy() {
  if (m_xrt)
    for (int axis : {1, 2, 5}) AxisOf(axis).RemoveListener(this);
  m_xrt = nullptr;
  m_zones = nullptr;  // they went with the chart
  PlotImp::Destroy();
}

// Dereferences m_xrt without a test, as AxisOf does, so callers need a chart that Destroy has not
// yet taken away.
XrtChartGroup& Plot2DImp::Group1() const { return m_xrt->Group(1); }
Axis& Plot2DImp::AxisOf(int id) const { return m_xrt->Area().GetAxis(id); }

// Turns repainting off and records in was whether it had been on. A nested call finds it off
// already and gets false, so only the outermost RestoreDrawing turns it on again.
void Plot2DImp::HoldDrawing(bool& was) {
  was = m_xrt->GetRepaint();
  if (was) m_xrt->SetRepaint(false);
}

void Plot2DImp::RestoreDrawing(bool was) {
  if (was) m_xrt->SetRepaint(true);
}

// ---- set-up, redraw and notifications ---------------------------------------------

void Plot2DImp::SetupPlot() {
  PlotImp::SetupPlot();
  bool drawing;
  HoldDrawing(drawing);
  m_xrt->Group(2).SetChartType(1);
  AxisOf(5).GetValueFormat().SetFormatType(1);
  // These setters also place the annotations and origins, so calling them with false sets the
  // normal placement as well as the direction.
  SetReverseXAxis(false);
  SetReverseYAxis(false);
  RestoreDrawing(drawing);
}

// Brackets a batch of changes. While redrawing is off, scale changes only leave the mark
// m_pending, and switching on again puts the former m_hold back and tells the listeners once.
void Plot2DImp::SetUpdatePlot(bool on, bool transfer) {
  if (!m_xrt) return;
  // Only the step from on to off saves m_hold. A repeated off would otherwise save the true set by
  // the first one, and the notifications would stay held after switching on.
  if (!on && m_xrt->GetRepaint()) {
    m_savedHold = m_hold;
    m_pending = false;
    m_hold = true;
  }
  try {
    PlotImp::SetUpdatePlot(on, transfer);
  } catch (...) {
    // Redrawing is back on (PlotImp); so are the scale notifications.
    if (on) m_hold = m_savedHold;
    throw;
  }
  // After a transfer the cached ranges are dropped, so the next query reads the data afresh.
  if (transfer) ClearDataRanges();
  if (on) {
    m_hold = m_savedHold;
    if (m_pending) {
      UpdateListeners();
      m_pending = false;
    }
  }
}

void Plot2DImp::ScaleUpdated(ScalingSubject*) { HandleScaleChange(); }

// The dependent lines are updated even while notifications are held; only the listeners wait.
// ShowRegressionLine gets false as its second argument here but true in TransferData, where the
// data may have changed.
void Plot2DImp::HandleScaleChange() {
  // The zero lines and the regression line span the shown range.
  UpdateZeroLine(1);
  UpdateZeroLine(2);
  UpdateLimitLines();
  if (m_regressionShown) ShowRegressionLine(true, false);
  if (m_hold) {
    m_pending = true;
    return;
  }
  UpdateListeners();
  m_pending = false;
}

void Plot2DImp::ShowAutomaticLegend() {
  if (!m_xrt) return;
  XrtSeriesLabels& labels = Group1().SeriesLabels();
  // With fewer labels than series, the smaller count keeps GetLabel inside the label list.
  const int n = std::min(GetNSeries(), labels.GetNumLabels());
  int named = 0;
  for (int s = 1; s <= n; ++s)
    if (!labels.GetLabel(s).IsEmpty()) ++named;
  // Two to six labelled series show the legend. Three series of which one is named leave it
  // hidden, and so do seven named ones.
  m_xrt->GetLegend().SetVisible(n >= 1 && named >= 2 && named <= 6);
}

int Plot2DImp::GetChartRegion(const CPoint& pixel) {
  if (!m_xrt) return 0;
  RECT rect;
  m_xrt->GetRect(&rect);
  // The group counts from the chart's own corner: with the chart at (10, 20), pixel (15, 50)
  // becomes (5, 30).
  return Group1().GetRegion(pixel.x - rect.left, pixel.y - rect.top);
}

// Translates the chart's region numbers into settings types. A region not listed gives 0, and so
// does a plot without a chart, for which GetChartRegion answers 0.
PlotSettingsEnum::SettingsType Plot2DImp::GetRegion(const CPoint& pixel) {
  switch (GetChartRegion(pixel)) {
  case 1: return 4;
  case 2: return 11;
  case 3: return 9;
  case 4: return 10;
  case 5: return 1;
  case 6: return 5;
  case 7: return 6;
  case 8: return 7;
  case 9: return 12;
  default: return 0;
  }
}

// ---- type and values ---------------------------------------------------------------

void Plot2DImp::SetType(int type) {
  XrtChartGroup& group2 = m_xrt->Group(2);
  switch (type) {
  case Plot2DScatter:
  case Plot2DBar:
    Group1().SetChartType(type == Plot2DBar ? 2 : 1);
    m_setsPerSeries = 1;
    // Takes group 2 out of the bubble type again. Any other type it has, such as 6 for error bars,
    // is kept.
    if (group2.GetChartType() == 7) group2.SetChartType(1);
    break;
  case Plot2DHighLow:
    Group1().SetChartType(6);
    m_setsPerSeries = 1;
    break;
  case Plot2DBubble:
    Group1().SetChartType(7);
    // The data sets themselves are not resized here, so with four sets GetNSeries goes from 4 for
    // a scatter plot to 2 for bubbles.
    m_setsPerSeries = 2;
    if (group2.GetChartType() != 7) group2.SetChartType(7);
    break;
  default: Group1().SetChartType(1); break;
  }
}

// Chart types not listed count as scatter, which matches the fallback in SetType.
int Plot2DImp::GetType() {
  switch (Group1().GetChartType()) {
  case 2: return Plot2DBar;
  case 6: return Plot2DHighLow;
  case 7: return Plot2DBubble;
  default: return Plot2DScatter;
  }
}

void Plot2DImp::SetValuesAsVector(PlotValueType type) {
  Xrt2DData& data = Group1().Data2D();
  if (type == 1) {
    data.SetDataType(2);
  } else if (type != 0) {
    // The counts are read before the data type changes and written back after it. Every set gets
    // the length of the first one, because array data has one length for all.
    const int sets = data.GetNumSets();
    const int points = sets > 0 ? data.GetNumPoints(1) : 0;
    data.SetDataType(1);
    data.SetNumSets(sets);
    for (int s = 1; s <= sets; ++s) data.SetNumPoints(s, points);
  }
  // A changed layout no longer counts the x values as given, so the x scale goes by point numbers
  // until SetXVal or SetXVector is called.
  if (type != 0) m_xGiven = false;
  m_valueType = type;
}

// Resizes the data to n series and gives the new ones a look, first from the styles stored in the
// plot's settings and then from the defaults. A negative n counts as zero.
void Plot2DImp::SetNumSeries(int n) {
  if (n < 0) n = 0;
  XrtChartGroup& group = Group1();
  // Styles are counted here, not data sets, and before the resize. A series whose style already
  // exists is not styled again below.
  const int before = group.GetNumChartStyles();
  Xrt2DData& data = group.Data2D();
  const int setsBefore = data.GetNumSets();
  data.SetNumSets(n * m_setsPerSeries);
  // Array data's sets share the first set's x values, so a set added to it
  // takes their length: left empty, a later series would draw nothing.
  if (data.IsArrayData() && setsBefore > 0)
    for (int s = setsBefore + 1; s <= data.GetNumSets(); ++s) data.SetNumPoints(s, data.GetNumPoints(1));
  ForgetPointsBeyond(n, -1);
  m_named->SetNumSeries(n);
  if (n <= before || !m_settings) return;
  // New series take the stored looks of the plot's settings.
  const bool bars = group.GetChartType() == 2;
  ConfigDataChartGroup stored(*m_settings, 1);
  const int e = stored.GetNumChartStyles();
  if (m_defaultSettings) {
    if (e == 0) return;
    // Default settings repeat their e styles in turn: with e = 3, series 4 takes style 1 and
    // series 5 takes style 2.
    for (int g = before + 1; g <= n; ++g) group.GetChartStyle(g).CopyFrom(stored.GetChartStyle((g - 1) % e + 1), !bars);
    return;
  }
  int g = before + 1;
  for (; g <= std::min(n, e); ++g) {
    ChartStyle& own = stored.GetChartStyle(g);
    // Stored styles are used up to the first one without the colour this chart type needs, a fill
    // for bars and a symbol otherwise. g then carries on into the loop over the defaults.
    if (!(bars ? own.HasFillColor() : own.HasSymbolColor())) break;
    group.GetChartStyle(g).CopyFrom(own, !bars);
  }
  DefaultPlot2DSettings* defaults = DefaultPlot2DSettings::Instance();
  const int count = defaults->NumberOfSeries();
  // Without default series there is nothing to copy, and the remainder below would divide by zero.
  if (count == 0) return;
  for (; g <= n; ++g) {
    SeriesData data;
    if (defaults->GetSeriesDataIndex(data, (g - 1) % count + 1))
      ChartUtilities::SetSeriesData(group.GetChartStyle(g), data, bars ? SeriesData::WithLine : SeriesData::NoLine);
  }
}

// ---- settings section and named styles ---------------------------------------------------

void Plot2DImp::AdoptSettingsSection(const ConfigurationSection& section) {
  // The plot owns its copy of the section. A section without a Name key counts as default
  // settings, which makes SetNumSeries repeat the stored styles and LookupNamedLineStyle skip its
  // second lookup. m_named must be given the new section after the reset, or it would go on with
  // the former one.
  m_settings.reset(section.Copy());
  m_defaultSettings = !section.HasKey("Name");
  m_named->SetSettingsSection(m_settings);
}

// Looks in the plot's own settings first and then in the default plot configuration. When the plot
// already uses default settings, the second lookup is left out.
bool Plot2DImp::LookupNamedLineStyle(const char* name, Line& line) {
  if (ReadNamedLineStyle(m_settings.get(), name, line)) return true;
  if (m_defaultSettings) return false;
  // The configuration is owned here and released on return, once the line has been read from it.
  std::unique_ptr<ConfigurationSection> defaults(DefaultPlot2DSettings::Instance()->GetPlotConfig());
  return ReadNamedLineStyle(defaults.get(), name, line);
}

bool Plot2DImp::SetNamedSeries(int series, const char* name, bool apply, int styleNumber, const char* styleName) {
  return m_named->SetNamedSeries(&Group1(), series, name, apply, styleNumber, styleName);
}

void Plot2DImp::LoadNamedSeries() { m_named->LoadNamedSeries(&Group1()); }
void Plot2DImp::ClearNamedSeries() { m_named->ClearNamedSeries(&Group1()); }
void Plot2DImp::ResetToDefaultSeriesStyles() { m_named->ResetToDefaultSeriesStyles(&Group1()); }
CString Plot2DImp::GetSeriesNameAt(int n) const { return m_named->GetSeriesName(n); }

void Plot2DImp::SetNumRows(int series, int rows) {
  if (series < 1 || rows < 0) return;
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  // Array data has one length for all sets, so giving a later series its own row count moves the
  // data to the layout with separate lengths. For the first series the layout stays and the count
  // goes to every set.
  if (set != 1 && data.IsArrayData()) data.SetDataType(2);
  // Adds the sets this series needs and never removes one. With two sets per series, series 3
  // takes sets 5 and 6, so at least six must exist.
  if (data.GetNumSets() < set + m_setsPerSeries - 1) data.SetNumSets(set + m_setsPerSeries - 1);
  if (data.IsArrayData()) {
    // The first series' rows are every series' rows of array data.
    for (int s = 1; s <= data.GetNumSets(); ++s) data.SetNumPoints(s, rows);
    for (int s = 1; s <= GetNSeries(); ++s) ForgetPointsBeyond(s, rows);
    return;
  }
  data.SetNumPoints(set, rows);
  // A bubble's sizes lie in the set after its values and need the same number of points.
  if (Group1().GetChartType() == 7) data.SetNumPoints(set + 1, rows);
  ForgetPointsBeyond(series, rows);
}

// Keeps the cached range in step with a value on its way into the data. The range only grows here;
// ClearDataRanges starts it anew.
void Plot2DImp::WidenX(double x) {
  if (IsPlotMissing(x)) return;
  if (m_cache[kXMin] == kPlotMissing || m_cache[kXMin] > x) m_cache[kXMin] = x;
  if (m_cache[kXMax] == kPlotMissing || m_cache[kXMax] < x) m_cache[kXMax] = x;
}

void Plot2DImp::WidenY(double y) {
  if (IsPlotMissing(y)) return;
  if (m_cache[kYMin] == kPlotMissing || m_cache[kYMin] > y) m_cache[kYMin] = y;
  if (m_cache[kYMax] == kPlotMissing || m_cache[kYMax] < y) m_cache[kYMax] = y;
}

void Plot2DImp::ClearDataRanges() { std::fill(std::begin(m_cache), std::end(m_cache), kPlotMissing); }

void Plot2DImp::SetXVal(int series, int row, double x) {
  // From now on the x scale is built from the values and no longer from the point numbers.
  m_xGiven = true;
  WidenX(x);
  if (IsPlotMissing(x)) m_missingX = true;
  Group1().Data2D().SetX(FirstSet(series), row, x);
}

void Plot2DImp::SetYVal(int series, int row, double y) {
  WidenY(y);
  Group1().Data2D().SetY(FirstSet(series), row, y);
}

// Takes as many values as the set already has points, so SetNumRows has to come first and the
// array must be at least that long. A null pointer changes nothing.
void Plot2DImp::SetXVector(int series, const float* values) {
  if (!values) return;
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  const int n = data.GetNumPoints(set);
  data.SetXData(set, values, n);
  m_xGiven = true;
  for (int i = 0; i < n; ++i) WidenX(values[i]);
}

// The set's present point count decides how much is read, as in SetXVector.
void Plot2DImp::SetYVector(int series, const float* values) {
  if (!values) return;
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  const int n = data.GetNumPoints(set);
  data.SetYData(set, values, n);
  for (int i = 0; i < n; ++i) WidenY(values[i]);
}

double Plot2DImp::GetXVal(int series, int row) { return Group1().Data2D().GetX(FirstSet(series), row); }
double Plot2DImp::GetYVal(int series, int row) { return Group1().Data2D().GetY(FirstSet(series), row); }
int Plot2DImp::GetNRows(int series) { return Group1().Data2D().GetNumPoints(FirstSet(series)); }

int Plot2DImp::GetNSeries() {
  // Rounds up, so an incomplete last series still counts: with two sets per series, five sets make
  // (5 + 1) / 2 = 3 series.
  return (Group1().Data2D().GetNumSets() + m_setsPerSeries - 1) / m_setsPerSeries;
}

int Plot2DImp::PointsOfFirstSet() { return Group1().Data2D().GetNumPoints(1); }

// Copies no more than count values, or fewer when the set is shorter, and returns that number. A
// negative count or a null buffer gives 0.
int Plot2DImp::GetXVector(int series, float* values, int count) {
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  const int n = std::min(data.GetNumPoints(set), std::max(0, count));
  for (int i = 1; values && i <= n; ++i) values[i] = static_cast<float>(data.GetX(set, i));
  return values ? n : 0;
}

int Plot2DImp::GetYVector(int series, float* values, int count) {
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  const int n = std::min(data.GetNumPoints(set), std::max(0, count));
  for (int i = 1; values && i <= n; ++i) values[i] = static_cast<float>(data.GetY(set, i));
  return values ? n : 0;
}

double Plot2DImp::GetXMin() { return AxisOf(1).GetMin(); }
double Plot2DImp::GetXMax() { return AxisOf(1).GetMax(); }
double Plot2DImp::GetYMin() { return AxisOf(2).GetMin(); }
double Plot2DImp::GetYMax() { return AxisOf(2).GetMax(); }

// One scan finds both ends and caches both, so a following GetMaxXVal needs no second scan.
// Without any x value the cache stays at -99 and the next call scans again.
double Plot2DImp::GetMinXVal() {
  if (m_cache[kXMin] != kPlotMissing) return m_cache[kXMin];
  Xrt2DData& data = Group1().Data2D();
  double low = kPlotMissing, high = kPlotMissing;
  // The sets of array data share their x values, so the first series is enough; min gives 0 when
  // there is no series at all.
  const int series = data.IsArrayData() ? std::min(1, GetNSeries()) : GetNSeries();
  for (int s = 1; s <= series; ++s) {
    const int set = FirstSet(s);
    for (int p = 1; p <= data.GetNumPoints(set); ++p) Grow(low, high, data.GetX(set, p));
  }
  GrowByEllipses(true, low, high);
  m_cache[kXMin] = low;
  m_cache[kXMax] = high;
  return low;
}

double Plot2DImp::GetMaxXVal() {
  if (m_cache[kXMax] != kPlotMissing) return m_cache[kXMax];
  // Clearing the minimum gets GetMinXVal past its early return, so that its scan fills in the
  // maximum as well.
  m_cache[kXMin] = kPlotMissing;
  GetMinXVal();
  return m_cache[kXMax];
}

// With KeepLargest, the values 3, 8, 5 go from 3 to 8 and stay at 8. Missing points are passed
// over, and a series without any value gives -99.
double Plot2DImp::GetSeriesYExtreme(int series, bool (*keep)(double, double)) {
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  double result = kPlotMissing;
  bool found = false;
  for (int p = 1; p <= data.GetNumPoints(set); ++p) {
    const double v = data.GetY(set, p);
    if (IsPlotMissing(v)) continue;
    if (!found) {
      result = v;
      found = true;
    } else if (!keep(result, v)) {
      result = v;
    }
  }
  return result;
}

double Plot2DImp::GetMaxYVal() {
  if (m_cache[kYMax] != kPlotMissing) return m_cache[kYMax];
  double best = kPlotMissing;
  for (int s = 1; s <= GetNSeries(); ++s) {
    const double v = GetSeriesYExtreme(s, KeepLargest);
    if (v != kPlotMissing && (best == kPlotMissing || v > best)) best = v;
  }
  {
    // GrowByEllipses takes both ends of a range, but only the upper one is wanted here. The lower
    // one is a throwaway that starts from the same value.
    double low = best;
    GrowByEllipses(false, low, best);
  }
  m_cache[kYMax] = best;
  return best;
}

double Plot2DImp::GetMinYVal() {
  if (m_cache[kYMin] != kPlotMissing) return m_cache[kYMin];
  double best = kPlotMissing;
  for (int s = 1; s <= GetNSeries(); ++s) {
    const double v = GetSeriesYExtreme(s, KeepSmallest);
    if (v != kPlotMissing && (best == kPlotMissing || v < best)) best = v;
  }
  {
    // The throwaway is the upper end this time; best is passed as the lower one.
    double high = best;
    GrowByEllipses(false, best, high);
  }
  m_cache[kYMin] = best;
  return best;
}

void Plot2DImp::SetSeriesVisible(int series, bool visible) {
  Group1().Data2D().SetSetDisplayed(FirstSet(series), visible);
}

void Plot2DImp::SetSeriesName(int series, const char* label, const char* extra) {
  Group1().SeriesLabels().SetLabel(series, label, extra);
}

CString Plot2DImp::GetSeriesName(int series, bool extra) { return Group1().SeriesLabels().GetLabel(series, extra); }

// Sizes are the y values of the set after the series' first one. This needs two sets per series,
// since with one set each the next set belongs to the next series.
void Plot2DImp::SetSizeVector(int series, const float* sizes) {
  if (!sizes) return;
  Xrt2DData& data = Group1().Data2D();
  const int n = data.GetNumPoints(FirstSet(series));
  data.SetYData(FirstSet(series) + 1, sizes, n);
}

void Plot2DImp::SetSizeVal(int series, int row, float size) { Group1().Data2D().SetY(FirstSet(series) + 1, row, size); }

float Plot2DImp::GetSizeVal(int series, int row) {
  return static_cast<float>(Group1().Data2D().GetY(FirstSet(series) + 1, row));
}

// ---- coordinates ---------------------------------------------------------------------

bool Plot2DImp::GetPixel(const double& x, const double& y, CPoint& pixel) {
  int px = 0, py = 0;
  Group1().UnmapValue(x, y, &px, &py);
  pixel.x = px;
  pixel.y = py;
  return true;
}

bool Plot2DImp::GetCoord(const CPoint& pixel, double& x, double& y) {
  // Without a series x and y keep the values they came in with, while outside the plot area both
  // become -99. A caller that reads them after a false result should therefore start them at -99,
  // as the text version below does.
  if (GetNSeries() == 0) return false;
  // Anywhere in the plot area, on a point or not (the status bar's
  // coordinates at every move of the mouse).
  RECT rect{};
  if (m_xrt) m_xrt->GetRect(&rect);
  if (!m_xrt || !Group1().InPlotArea(pixel.x - rect.left, pixel.y - rect.top)) {
    x = y = kPlotMissing;
    return false;
  }
  Group1().Map(pixel.x - rect.left, pixel.y - rect.top, &x, &y);
  return true;
}

bool Plot2DImp::GetCoord(int px, int py, CString& xText, CString& yText) {
  double x = kPlotMissing, y = kPlotMissing;
  if (!GetCoord(CPoint(px, py), x, y) || x == kPlotMissing || y == kPlotMissing) {
    xText = "";
    yText = "";
    return false;
  }
  // Three significant digits are shown, so 1234.5 reads 1.23e+03.
  xText.Format("%.3g", x);
  yText.Format("%.3g", y);
  return true;
}

bool Plot2DImp::GetIndex(const CPoint& pixel, int& series, int& row, const int& distance) {
  PickResult pick;
  Group1().Pick(pixel.x, pixel.y, 2, &pick);
  if (pick.set < 1 || pick.distance > distance) return false;
  // Both sets of a bubble lead back to one series: with two sets per series, sets 3 and 4 both
  // give series 2.
  series = (pick.set + m_setsPerSeries - 1) / m_setsPerSeries;
  row = pick.point;
  return true;
}

// Appends to out without clearing it and returns only the number added by this call.
int Plot2DImp::GetIndexVector(const CPoint& pixel, int distance, std::vector<OvPlotIndexData>& out) {
  std::vector<PickResult> found;
  Group1().FindPointsNear(pixel.x, pixel.y, distance, &found);
  int added = 0;
  for (const PickResult& r : found) {
    // A pick on a legend entry names a series but no point.
    if (r.point < 1) continue;
    out.push_back(OvPlotIndexData{(r.set + m_setsPerSeries - 1) / m_setsPerSeries, r.point, r.distance});
    ++added;
  }
  return added;
}

void Plot2DImp::ShowMarker(const CPoint& pixel, MarkerType type) {
  if (!IsLegal() || GetNSeries() == 0) return;
  double x = kPlotMissing, y = kPlotMissing;
  Plot2DImp::GetCoord(pixel, x, y);
  Chart2DArea& area = m_xrt->GetChart2DArea();
  // MarkerY leaves the x marker as it is and MarkerX the y marker; any other type moves and shows
  // both.
  if (type != MarkerY) {
    Marker* marker = area.GetMarker(false);
    marker->SetValue(x);
    marker->SetVisible(true);
  }
  if (type != MarkerX) {
    Marker* marker = area.GetMarker(true);
    marker->SetValue(y);
    marker->SetVisible(true);
  }
}

void Plot2DImp::HideMarker() {
  if (!IsLegal()) return;
  Chart2DArea& area = m_xrt->GetChart2DArea();
  area.GetMarker(false)->SetVisible(false);
  area.GetMarker(true)->SetVisible(false);
}

// ---- scales --------------------------------------------------------------------------

void Plot2DImp::PadBarRange(double& low, double& high) {
  // Leaves room for half a bar step at each end: five points from 1 to 5 have d = 4 / 8 = 0.5 and
  // give 0.5 to 5.5. The points are taken as evenly spaced. A single point, or a range without
  // width, has no step to go by and gets 0.5 on each side.
  const int points = PointsOfFirstSet();
  if (CompareDoubles(high, low, kScaleTolerance) != 0 && points > 1) {
    const double d = (high - low) / ((points - 1) * 2.0);
    low -= d;
    high += d;
  } else {
    low -= 0.5;
    high += 0.5;
  }
}

void Plot2DImp::GrowByDrawnLines(bool x, double& low, double& high) {
  // What the plot draws besides its data stays in the ideal range: a
  // control limit above every point, the ends of the error bars and the
  // shown smoothed curves. The data range cache forgets them at every
  // transfer, so they are read from the lines themselves.
  Xrt2DData& data = m_xrt->Group(2).Data2D();
  const int sets = data.GetNumSets();
  // Takes in up to lastPoint points of one group 2 set, skipping holes. A set number outside the
  // data is ignored, so entries without a set need no test by the caller.
  auto growBySet = [&](int set, int lastPoint) {
    if (set <= 0 || set > sets) return;
    const int n = std::min(data.GetNumPoints(set), lastPoint);
    const double hole = data.GetHoleValue();
    for (int p = 1; p <= n; ++p) {
      const double v = x ? data.GetX(set, p) : data.GetY(set, p);
      if (v != hole) Grow(low, high, v);
    }
  };
  // Only the first two points of a limit's set are read. For x the work ends here, because error
  // bars and smoothed curves widen y alone.
  for (const EllipseEntry& limit : x ? m_xLimits : m_yLimits) growBySet(limit.set, 2);
  if (x) return;
  if (m_errorBars && m_xrt->Group(2).GetChartType() == 6)
    for (int set = 1; set <= 4; ++set) growBySet(set, data.GetNumPoints(set));
  if (m_spline)
    for (std::size_t s = 1; s < m_curveSets.size(); ++s) {
      const int set = m_curveSets[s];
      if (set <= 0 || set > sets) continue;
      // A curve whose line is hidden does not widen the range.
      if (m_xrt->Group(2).GetChartStyle(Group2SeriesOf(set)).GetLine().IsVisible()) growBySet(set, data.GetNumPoints(set));
    }
}

void Plot2DImp::GetIdealXScale(double& low, double& high) {
  if (m_xGiven) {
    low = GetMinXVal();
    high = GetMaxXVal();
    if (low != kPlotMissing && high != kPlotMissing) {
      if (Group1().GetChartType() == 2) {
        PadBarRange(low, high);
      } else {
        // The drawn lines are taken in before the margin is added, so an outermost limit line gets
        // the margin too.
        GrowByDrawnLines(true, low, high);
        OvPlot::AdjustRange(low, high, m_margin);
      }
    }
  } else {
    // Without x values the points count from 1, with half a step on each side: four points give
    // 0.5 to 4.5.
    low = 0.5;
    high = PointsOfFirstSet() + 0.5;
  }
  // Mirroring comes last, because padding the ends afterwards could make them unequal.
  if (m_symmetricX) MakeSymmetric(low, high);
}

void Plot2DImp::GetIdealYScale(double& low, double& high) {
  low = GetMinYVal();
  high = GetMaxYVal();
  GrowByDrawnLines(false, low, high);
  if (low != kPlotMissing && high != kPlotMissing) OvPlot::AdjustRange(low, high, m_margin);
  if (m_symmetricY) MakeSymmetric(low, high);
  // The minimal range only widens: leaving the margin aside, data from 2 to 8 with a minimal range
  // of 0 to 5 give 0 to 8. An end without data takes the minimal value.
  if (m_minimalY[0] != kPlotMissing && (low == kPlotMissing || low > m_minimalY[0])) low = m_minimalY[0];
  if (m_minimalY[1] != kPlotMissing && (high == kPlotMissing || high < m_minimalY[1])) high = m_minimalY[1];
}

// Holds the notifications while the axis is changed, so several setter calls end in one
// HandleScaleChange. When the caller is already holding them, the change stays marked as pending
// for the caller to report. An end or step of -99 leaves that part of the axis as it is.
void Plot2DImp::ApplyAxisRange(int axisId, double min, double max, double step) {
  const bool wasHeld = m_hold;
  m_hold = true;
  Axis& axis = AxisOf(axisId);
  if (min != kPlotMissing) {
    axis.SetMin(min);
    axis.SetDataMin(min);
  }
  if (max != kPlotMissing) {
    axis.SetMax(max);
    axis.SetDataMax(max);
  }
  if (step != kPlotMissing) {
    axis.SetNumberSpacing(step);
    axis.SetTickSpacing(step);
  }
  // Grid lines follow the ticks, except when the tick spacing equals the hole value and so is no
  // usable distance.
  if (axis.IsShowGridLines() && axis.GetTickSpacing() != Group1().Data2D().GetHoleValue())
    axis.SetGridLineSpacing(axis.GetTickSpacing());
  m_pending = true;
  if (!wasHeld) {
    m_hold = false;
    HandleScaleChange();
  }
}

// An end given here stops following the data, while one passed as -99 keeps its automatic flag.
// ApplyAxisRange does not touch these flags, which is why the automatic scaling calls it directly.
void Plot2DImp::SetXScale(double min, double max, double step) {
  if (min != kPlotMissing) m_auto[kXMin] = false;
  if (max != kPlotMissing) m_auto[kXMax] = false;
  ApplyAxisRange(1, min, max, step);
}

void Plot2DImp::SetYScale(double min, double max, double step) {
  if (min != kPlotMissing) m_auto[kYMin] = false;
  if (max != kPlotMissing) m_auto[kYMax] = false;
  ApplyAxisRange(2, min, max, step);
}

void Plot2DImp::SetIdealXScale() {
  // Both ends follow the data again, so later transfers may move them.
  m_auto[kXMin] = m_auto[kXMax] = true;
  double low, high;
  GetIdealXScale(low, high);
  ApplyAxisRange(1, low, high, kPlotMissing);
}

void Plot2DImp::SetIdealYScale() {
  m_auto[kYMin] = m_auto[kYMax] = true;
  double low, high;
  // The qualified name selects this class's version even if a derived class overrides it.
  Plot2DImp::GetIdealYScale(low, high);
  ApplyAxisRange(2, low, high, kPlotMissing);
}

void Plot2DImp::ZoomScale(double xLow, double xHigh, double yLow, double yHigh) {
  // An end passed as -99 keeps its present position, so a zoom may change one direction only.
  if (xLow == kPlotMissing) xLow = GetXMin();
  if (xHigh == kPlotMissing) xHigh = GetXMax();
  if (yLow == kPlotMissing) yLow = Plot2DImp::GetYMin();
  if (yHigh == kPlotMissing) yHigh = Plot2DImp::GetYMax();
  if (!IsLegal()) return;
  // Only the first zoom saves the scale and the automatic flags, because ZoomOut and ClearZoom
  // return to that state in the end. The saving must come before SetXScale and SetYScale, which
  // clear the flags.
  if (m_zoom.empty()) {
    m_unzoomed[0] = GetXMin();
    m_unzoomed[1] = GetXMax();
    m_unzoomed[2] = Plot2DImp::GetYMin();
    m_unzoomed[3] = Plot2DImp::GetYMax();
    std::copy(std::begin(m_auto), std::end(m_auto), std::begin(m_savedAuto));
  }
  m_zoom.push_back({xLow, xHigh, yLow, yHigh});
  bool drawing;
  HoldDrawing(drawing);
  const bool wasHeld = m_hold;
  m_hold = true;
  // The ends may come in either order, as from a rectangle drawn from right to left; they are
  // sorted here and stacked as given.
  SetXScale(std::min(xLow, xHigh), std::max(xLow, xHigh), kPlotMissing);
  Plot2DImp::SetYScale(std::min(yLow, yHigh), std::max(yLow, yHigh), kPlotMissing);
  if (!wasHeld) {
    m_hold = false;
    HandleScaleChange();
  }
  RestoreDrawing(drawing);
}

void Plot2DImp::ZoomOut() {
  if (!IsLegal() || m_zoom.empty()) return;
  // The top entry is the range now shown, so it is dropped first. The target is then the entry
  // below it or, when none is left, the scale saved before the first zoom.
  m_zoom.pop_back();
  const std::array<double, 4> target =
      m_zoom.empty() ? std::array<double, 4>{m_unzoomed[0], m_unzoomed[1], m_unzoomed[2], m_unzoomed[3]}
                     : m_zoom.back();
  bool drawing;
  HoldDrawing(drawing);
  const bool wasHeld = m_hold;
  m_hold = true;
  SetXScale(std::min(target[0], target[1]), std::max(target[0], target[1]), kPlotMissing);
  Plot2DImp::SetYScale(std::min(target[2], target[3]), std::max(target[2], target[3]), kPlotMissing);
  // The two scale calls have just cleared the flags, so the saved ones can only be put back after
  // them.
  if (m_zoom.empty()) std::copy(std::begin(m_savedAuto), std::end(m_savedAuto), std::begin(m_auto));
  if (!wasHeld) {
    m_hold = false;
    HandleScaleChange();
  }
  RestoreDrawing(drawing);
}

void Plot2DImp::ClearZoom() {
  if (!IsLegal() || m_zoom.empty()) return;
  // Keeping one entry lets a single ZoomOut empty the stack and return to the unzoomed scale,
  // whatever the depth.
  m_zoom.resize(1);
  ZoomOut();
}

// Works out the x range for a transfer and answers whether it has to be applied. When no reset or
// recalculation is asked for and the data fit the reference range, it returns the present scale
// and false, and a zoom stays.
bool Plot2DImp::ComputeAutomaticXScale(bool resetZoom, double& low, double& high) {
  // While zoomed, the data are held against the scale from before the zoom. Against the shown part
  // they would nearly always stick out, and each transfer would end the zoom.
  double refLow = IsZoomed() ? m_unzoomed[0] : GetXMin();
  double refHigh = IsZoomed() ? m_unzoomed[1] : GetXMax();
  bool pass = m_resetScales || m_alwaysRecalc;
  if (!pass) {
    if (!m_xGiven) pass = refLow > 0.5 || refHigh < PointsOfFirstSet() + 0.5;
    else pass = refLow > GetMinXVal() || refHigh < GetMaxXVal();
  }
  if (!pass) {
    low = GetXMin();
    high = GetXMax();
    return false;
  }
  bool autoLow = m_auto[kXMin], autoHigh = m_auto[kXMax];
  if (resetZoom) {
    refLow = m_unzoomed[0];
    refHigh = m_unzoomed[1];
    ClearZoom();
    m_auto[kXMin] = autoLow = m_savedAuto[kXMin];
    m_auto[kXMax] = autoHigh = m_savedAuto[kXMax];
  } else {
    refLow = GetXMin();
    refHigh = GetXMax();
  }
  if (m_xGiven) {
    low = autoLow ? GetMinXVal() : refLow;
    high = autoHigh ? GetMaxXVal() : refHigh;
    if (low == kPlotMissing || high == kPlotMissing) {
      // No x value to go by: the point numbers.
      low = 0.5;
      high = PointsOfFirstSet() + 0.5;
    } else if (Group1().GetChartType() == 2) {
      PadBarRange(low, high);
    } else {
      if (m_minimalX[0] != kPlotMissing && m_minimalX[0] < low) {
        // When the data would fill less than a tenth of the stretch down to the minimal low end,
        // the high end is raised as well. Data from 100 to 105 with a minimal low of 0 have 5 /
        // 100 = 0.05, so high becomes 200 and the data sit near the middle.
        if (low - m_minimalX[0] > 0 && (high - low) / (low - m_minimalX[0]) < 0.1) high = low + (low - m_minimalX[0]);
        low = m_minimalX[0];
      }
      if (m_minimalX[1] != kPlotMissing && m_minimalX[1] > high) high = m_minimalX[1];
      OvPlot::AdjustRange(low, high, m_margin);
    }
  } else {
    low = 0.5;
    high = PointsOfFirstSet() + 0.5;
  }
  // A fixed end took part in the padding with its present value. It now becomes -99, so
  // ApplyAxisRange leaves it alone.
  if (!autoLow) low = kPlotMissing;
  if (!autoHigh) high = kPlotMissing;
  if (m_symmetricX) MakeSymmetric(low, high);
  return m_resetScales || (low != kPlotMissing && Differs(low, refLow)) || (high != kPlotMissing && Differs(high, refHigh));
}

bool Plot2DImp::ComputeAutomaticYScale(bool resetZoom, double& low, double& high) {
  const double refLow = resetZoom ? m_unzoomed[2] : Plot2DImp::GetYMin();
  const double refHigh = resetZoom ? m_unzoomed[3] : Plot2DImp::GetYMax();
  const double dataLow = GetMinYVal(), dataHigh = GetMaxYVal();
  // Without any y value there is no range to compute, and the present scale is returned even when
  // a reset is asked for.
  if (dataLow != kPlotMissing && dataHigh != kPlotMissing &&
      (m_resetScales || m_alwaysRecalc || refLow > dataLow || refHigh < dataHigh)) {
    bool autoLow = m_auto[kYMin], autoHigh = m_auto[kYMax];
    if (resetZoom) {
      ClearZoom();
      m_auto[kYMin] = autoLow = m_savedAuto[kYMin];
      m_auto[kYMax] = autoHigh = m_savedAuto[kYMax];
    }
    low = autoLow ? dataLow : refLow;
    high = autoHigh ? dataHigh : refHigh;
    OvPlot::AdjustRange(low, high, m_margin);
    if (!autoLow) low = kPlotMissing;
    if (!autoHigh) high = kPlotMissing;
    // The range of a bar chart is made to reach zero: 3 to 9 becomes 0 to 9, and -9 to -3 becomes
    // -9 to 0. Fixed ends are -99 by now and are not moved.
    if (Group1().GetChartType() == 2) {
      if (high != kPlotMissing && high < 0) high = 0;
      else if (low != kPlotMissing && low > 0) low = 0;
    }
    // Unlike the x version, this applies the minimal range after the margin, so its ends are used
    // exactly as given.
    if (m_minimalY[0] != kPlotMissing && low != kPlotMissing && m_minimalY[0] < low) low = m_minimalY[0];
    if (m_minimalY[1] != kPlotMissing && high != kPlotMissing && m_minimalY[1] > high) high = m_minimalY[1];
    if (m_symmetricY) MakeSymmetric(low, high);
    return m_resetScales || (low != kPlotMissing && Differs(low, refLow)) || (high != kPlotMissing && Differs(high, refHigh));
  }
  low = Plot2DImp::GetYMin();
  high = Plot2DImp::GetYMax();
  return false;
}

// Fits the scales and the lines that depend on them to the data. Notifications are held all the
// way through, so the listeners hear of one change at the end.
void Plot2DImp::TransferData() {
  if (!m_xrt) return;
  const bool savedHold = m_hold;
  m_hold = true;
  // The curves widen the data ranges the automatic scales come from.
  if (m_spline) BuildSmoothedCurves();
  // Read once for both axes, because ComputeAutomaticXScale may clear the zoom and the y
  // computation must still know there was one.
  const bool resetZoom = IsZoomed();
  double xl, xh, yl, yh;
  const bool applyX = ComputeAutomaticXScale(resetZoom, xl, xh);
  const bool applyY = ComputeAutomaticYScale(resetZoom, yl, yh);
  if (m_equalXY) {
    const double low = std::min(xl, yl), high = std::max(xh, yh);
    xl = yl = low;
    xh = yh = high;
  }
  if (applyX) ApplyAxisRange(1, xl, xh, kPlotMissing);
  if (applyY) {
    ApplyAxisRange(2, yl, yh, kPlotMissing);
    m_resetScales = false;
  } else if (m_resetScales) {
    // Reached when a reset is due but there is no y value. The present scale is written back and
    // m_resetScales stays set, so the next transfer with data still does the reset.
    ApplyAxisRange(2, yl, yh, kPlotMissing);
  } else {
    m_resetScales = false;
  }
  if (m_dropShown) ShowDropLines(true);
  if (m_regressionShown) ShowRegressionLine(true, true);
  // The cache has served the scales and is emptied, so extremes of values replaced later do not
  // linger.
  ClearDataRanges();
  UpdateZeroLine(1);
  UpdateZeroLine(2);
  UpdateLimitLines();
  m_hold = savedHold;
  // With m_hold set, ApplyAxisRange only left its mark. The listeners are told here, unless an
  // outer caller still holds them and reports later.
  if (!m_hold && m_pending) HandleScaleChange();
  if (GetLegendVisibility() == LegendAutomatic) ShowAutomaticLegend();
}

void Plot2DImp::SetReverseXAxis(bool reversed) {
  const int placement = reversed ? 1 : 2;
  // The y axis annotation is placed from here too, since its side depends on the direction of x.
  // Bar charts keep their origin placement.
  AxisOf(2).SetAnnotationPlacement(placement);
  if (Group1().GetChartType() != 2) AxisOf(1).SetOriginPlacement(placement, 0);
  AxisOf(1).SetReversed(reversed);
  FollowReversedAxis();
}

void Plot2DImp::SetReverseYAxis(bool reversed) {
  const int placement = reversed ? 1 : 2;
  AxisOf(1).SetAnnotationPlacement(placement);
  if (Group1().GetChartType() != 2) AxisOf(2).SetOriginPlacement(placement, 0);
  AxisOf(2).SetReversed(reversed);
  FollowReversedAxis();
}

void Plot2DImp::FollowReversedAxis() {
  // The regression label takes the corner the line leaves free, and the
  // limit labels open away from the axes' new directions.
  if (m_regressionShown) ShowRegressionLine(true, false);
  UpdateLimitLines();
}

void Plot2DImp::SetMinimalXScale(double low, double high) {
  m_minimalX[0] = low;
  m_minimalX[1] = high;
}

void Plot2DImp::SetMinimalYScale(double low, double high) {
  m_minimalY[0] = low;
  m_minimalY[1] = high;
}

void Plot2DImp::SetAutoscaleMargin(double margin) {
  // A margin of zero or less is ignored and the former one stays.
  if (margin > 0) m_margin = margin;
}

void Plot2DImp::HasDefaultAxisScales(bool& xMin, bool& xMax, bool& yMin, bool& yMax, bool beforeZoom) const {
  // A zoom clears the current flags, so during one the saved flags tell which ends were automatic
  // before it.
  const bool* flags = beforeZoom && !m_zoom.empty() ? m_savedAuto : m_auto;
  xMin = flags[kXMin];
  xMax = flags[kXMax];
  yMin = flags[kYMin];
  yMax = flags[kYMax];
}

void Plot2DImp::SetAxisProportions(double ratio) { m_xrt->SetAxisProportions(ratio); }
double Plot2DImp::GetAxisProportions() { return m_xrt->GetAxisProportions(); }

// ---- axes ----------------------------------------------------------------------------

void Plot2DImp::SetValueLabels(int axisId, double start, double step, int count) {
  Xrt2DAxis& axis = m_xrt->Area().Axis2D(axisId);
  XrtValueLabels& labels = axis.Labels();
  axis.SetAnnotationMethod(1);
  // A step below 1 shows as many decimals as its size asks, up to six; a
  // smaller step, and a step of zero or going down, in exponent form.
  CString format = "%g";
  if (step < 1) {
    // A step of 0.25 has d = 0.6 and gets two decimals; 0.002 has d = 2.7 and gets four. HUGE_VAL
    // sends a zero or negative step to the exponent form without taking its logarithm.
    const double d = step > 0 ? std::fabs(std::log10(step)) : HUGE_VAL;
    // The doubled percent sign comes out as a single one, so two decimals give the format %.2f for
    // the labels.
    if (d < 6) format.Format("%%.%df", static_cast<int>(std::ceil(d)) + 1);
    else format = "%.3e";
  }
  labels.Clear();
  // count is the number of steps, so there is one label more: start 0, step 10 and count 4 label 0
  // to 40. Each value is computed from start, so rounding errors do not add up.
  for (int i = 1; i <= count + 1; ++i) {
    const double value = start + step * (i - 1);
    char text[64];
    std::snprintf(text, sizeof text, static_cast<const char*>(format), value);
    labels.AddLabel(value, text);
  }
}

void Plot2DImp::SetXAxisNumbers(double start, double step, int count) { SetValueLabels(1, start, step, count); }
void Plot2DImp::SetYAxisNumbers(double start, double step, int count) { SetValueLabels(2, start, step, count); }

void Plot2DImp::SetXAxisLabel(double value, const char* text) {
  Xrt2DAxis& axis = m_xrt->Area().Axis2D(1);
  // The first label switches the axis to value labels; later ones just join the list.
  if (axis.GetAnnotationMethod() != 1) axis.SetAnnotationMethod(1);
  axis.Labels().AddLabel(value, text);
}

void Plot2DImp::RemoveXAxisLabels() {
  Xrt2DAxis& axis = m_xrt->Area().Axis2D(1);
  axis.Labels().Clear();
  axis.SetAnnotationMethod(2);
}

// The annotation methods used here are 0 for point labels, 1 for value labels, 2 for numbers and 3
// for time.
void Plot2DImp::SetXAxisNumeric() { AxisOf(1).SetAnnotationMethod(2); }
bool Plot2DImp::IsXAxisNumeric() { return AxisOf(1).GetAnnotationMethod() == 2; }
bool Plot2DImp::IsXAxisTime() { return AxisOf(1).GetAnnotationMethod() == 3; }

void Plot2DImp::SetXLabel(int row, const char* text) {
  if (AxisOf(1).GetAnnotationMethod() != 0) AxisOf(1).SetAnnotationMethod(0);
  Group1().GetPointLabels().SetLabel(row, text);
}

CString Plot2DImp::GetXLabel(int row) {
  Labels& labels = Group1().GetPointLabels();
  // A row outside the label list gives an empty text.
  return row >= 1 && row <= labels.GetNumLabels() ? labels.GetLabel(row) : CString();
}

void Plot2DImp::RemoveXLabels() {
  Group1().GetPointLabels().ClearLabels();
  AxisOf(1).SetAnnotationMethod(2);
}

void Plot2DImp::SetXLabelRotation(int degrees) { AxisOf(1).SetAnnotationRotation(degrees); }
CString Plot2DImp::GetXAxis() { return AxisOf(1).GetTitle(); }
CString Plot2DImp::GetYAxis() { return AxisOf(2).GetTitle(); }
void Plot2DImp::ShowXAxisTitle(bool show) { AxisOf(1).SetTitleVisible(show); }
void Plot2DImp::ShowYAxisTitle(bool show) { AxisOf(2).SetTitleVisible(show); }
void Plot2DImp::ShowXAxis(bool show) { AxisOf(1).SetVisible(show); }
void Plot2DImp::ShowYAxis(bool show) { AxisOf(2).SetVisible(show); }
bool Plot2DImp::IsXAxisReversed() { return AxisOf(1).IsReversed(); }
bool Plot2DImp::IsYAxisReversed() { return AxisOf(2).IsReversed(); }

void Plot2DImp::SetYTick(double numberSpacing, double tickSpacing) {
  AxisOf(2).SetNumberSpacing(numberSpacing);
  AxisOf(2).SetTickSpacing(tickSpacing);
}

void Plot2DImp::SetXAxisTime(std::int64_t base, int unit, int setting) {
  TimeScale scale = AxisOf(1).GetTimeScale();
  AxisOf(1).SetAnnotationMethod(3);
  scale.SetTimeBase(base);
  scale.SetTimeUnit(unit);
  scale.SetTimeStep(setting);
  // Remembers that the time axis was set up by this call; IsXAxisTimeUserDefined asks for this
  // flag besides the annotation method.
  m_timeAxis = true;
}

void Plot2DImp::SetXAxisTimeFormat(const CString& format) {
  if (!IsXAxisTime()) return;
  AxisOf(1).GetTimeScale().SetTimeFormat(format);
}

bool Plot2DImp::IsXAxisTimeUserDefined() { return IsXAxisTime() && m_timeAxis; }

CString Plot2DImp::GetFormattedTime(double value) {
  TimeScale scale = AxisOf(1).GetTimeScale();
  std::int64_t t = scale.GetImp()->ValueToTime(static_cast<float>(value));
  CString format = scale.GetTimeFormat();
  if (!OvPlot::IsValidTimeFormat(format)) return CString();
  if (t < 0) {
    t = -t;
    format = "-" + format;
  }
  struct tm fields {};
  if (!ovlocaltime_r(&t, &fields)) return CString();
  char buffer[512];
  const size_t n = std::strftime(buffer, sizeof buffer, format, &fields);
  // strftime returns 0 when the text does not fit or is empty. The buffer may then hold no usable
  // text, so it is not read.
  if (n == 0) return CString();
  return CString(buffer);
}

// Reads a text in the axis's own time format and converts it to an axis value. An invalid format,
// a text that does not parse and a time that cannot be converted all give -99.
float Plot2DImp::GetValueFromTime(const CString& text) {
  TimeScale scale = AxisOf(1).GetTimeScale();
  const CString format = scale.GetTimeFormat();
  if (!OvPlot::IsValidTimeFormat(format)) return static_cast<float>(kPlotMissing);
  boost::posix_time::ptime parsed(boost::posix_time::not_a_date_time);
  try {
    std::istringstream in{std::string(static_cast<const char*>(text))};
    // The locale owns the facet created here and deletes it with its last copy, so it must not be
    // deleted separately.
    in.imbue(std::locale(std::locale::classic(),
                         new boost::posix_time::time_input_facet(std::string(static_cast<const char*>(format)))));
    in >> parsed;
    if (in.fail() || parsed.is_special()) return static_cast<float>(kPlotMissing);
  } catch (const std::exception&) {
    return static_cast<float>(kPlotMissing);
  }
  struct tm fields = boost::posix_time::to_tm(parsed);
  // A negative value lets mktime work out whether daylight saving time applies at that local time.
  fields.tm_isdst = -1;
  const time_t local = std::mktime(&fields);
  // mktime returns -1 on failure, but that is also a real time, one second before the start of
  // 1970 in UTC. tm_year counts from 1900, so a -1 for a date in 1969 is accepted.
  if (local == static_cast<time_t>(-1) && fields.tm_year != 69) return static_cast<float>(kPlotMissing);
  return static_cast<float>(scale.GetImp()->TimeToValue(static_cast<std::int64_t>(local)));
}

void Plot2DImp::SetColumnClusterWidth(unsigned char percent) {
  int overlap = 0, width = 0;
  // Overlap and width can only be set together, so the present overlap is read first and passed
  // back unchanged.
  m_xrt->Area().GetBarSettings(&overlap, &width);
  m_xrt->Area().SetBarSettings(overlap, percent);
}

void Plot2DImp::SetColumnOutlines(bool show, COLORREF colour) {
  m_xrt->Area().SetShowOutlines(show);
  // A colour of -1, all bits set, keeps the present colour and only switches the outlines.
  if (colour != static_cast<COLORREF>(-1)) m_xrt->Area().GetPlotAreaInterior().SetForegroundColor(colour);
}
