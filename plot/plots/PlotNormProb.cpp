/*
 * Collects raw x values and sizes, then turns them into a normal probability plot in one step. The
 * setters fill m_raw, while labels and value infos wait beside it under their series and row.
 * TransferData drops the missing values, sorts the rest, gives each point the quantile of its rank
 * and writes it to group 1 before the base class transfers. SetNumSeries has to come before any
 * data, because Raw rejects a series it does not know.
 */
#include "plot/plots/PlotNormProb.h"

#include <algorithm>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/views/PlotMath.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

namespace {

// Marks an absent x or size. The number is exact in float, so comparing entries with == is
// reliable.
constexpr float kNormMissing = -99.0f;
bool IsNormMissing(double v) { return static_cast<float>(v) == kNormMissing; }

// Q and N undo each other: Q(0.5) is 0 and N(0) is 0.5.
double Q(double p) { return ::NormalQuantile(p); }
double N(double z) { return ::NormalProbability(z); }

// The ends stop short of 0 and 1, whose quantiles are infinite.
const double kProbabilityTicks[] = {0.0001, 0.001, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5,
                                    0.6,    0.7,   0.8,   0.9,  0.95, 0.98, 0.99, 0.995, 0.999, 0.9999};

}  // namespace

PlotNormProbImp::PlotNormProbImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style)
    : Plot2DImp(parent, rect, id, style) {}

void PlotNormProbImp::SetupPlot() {
  PlotImp::SetupPlot();
  // The y axis reads in probabilities at their quantiles.
  Xrt2DAxis& axis = Xrt().Area().Axis2D(2);
  axis.SetAnnotationMethod(1);
  XrtValueLabels& labels = axis.Labels();
  labels.Clear();
  for (double p : kProbabilityTicks) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", p);
    // The label sits at the quantile but reads as the probability, so "0.5" stands at 0.
    labels.AddLabel(Q(p), text);
  }
  Xrt().Group(2).SetChartType(1);
  AxisOf(2).SetGridLineDefaultSpacing();
  SetReverseXAxis(false);
  SetReverseYAxis(false);
}

// Series count from 1 and the vector from 0. The reference holds only until SetNumSeries resizes
// m_raw.
std::vector<PlotNormProbImp::Entry>& PlotNormProbImp::Raw(int series) {
  if (series < 1 || series > static_cast<int>(m_raw.size()))
    throw OutOfRange(series, 1, static_cast<double>(m_raw.size()));
  return m_raw[static_cast<size_t>(series - 1)];
}

// Unlike Raw, answers 0 for an unknown series instead of throwing.
int PlotNormProbImp::RawCount(int series) const {
  return series >= 1 && series <= static_cast<int>(m_raw.size()) ? static_cast<int>(m_raw[series - 1].size()) : 0;
}

void PlotNormProbImp::SetNumSeries(int n) {
  m_raw.resize(static_cast<size_t>(std::max(0, n)));
  Plot2DImp::SetNumSeries(n);
}

void PlotNormProbImp::SetNumRows(int series, int rows) {
  Raw(series).resize(static_cast<size_t>(std::max(0, rows)));
  Plot2DImp::SetNumRows(series, rows);
}

void PlotNormProbImp::SetXVal(int series, int row, double x) {
  auto& raw = Raw(series);
  const int count = static_cast<int>(raw.size());
  // With 3 entries, row 4 appends and row 5 throws, so rows may be added in order but never with a
  // gap.
  if (row < 1 || row > count + 1) throw OutOfRange(row, 1, count);
  // A new entry has no size yet, and a replaced one keeps its size, so x and size can be set in
  // either order.
  if (row == count + 1) raw.push_back({static_cast<float>(x), kNormMissing, series, row});
  else raw[static_cast<size_t>(row - 1)] = {static_cast<float>(x), raw[static_cast<size_t>(row - 1)].size, series, row};
}

void PlotNormProbImp::SetSizeVal(int series, int row, float size) {
  auto& raw = Raw(series);
  const int count = static_cast<int>(raw.size());
  if (row < 1 || row > count + 1) throw OutOfRange(row, 1, count);
  // An entry made by its size alone has a missing x, and the transfer drops it unless SetXVal
  // fills it in first.
  if (row == count + 1) raw.push_back({kNormMissing, size, series, row});
  else {
    Entry& e = raw[static_cast<size_t>(row - 1)];
    e.size = size;
    e.series = series;
    e.row = row;
  }
}

void PlotNormProbImp::SetXVector(int series, const float* values) {
  if (!values) return;
  auto& raw = Raw(series);
  // The length is the plot's row count, so SetNumRows comes first and values must hold at least
  // that many floats.
  raw.resize(static_cast<size_t>(GetNRows(series)));
  for (size_t i = 0; i < raw.size(); ++i) {
    raw[i].value = values[i];
    raw[i].series = series;
    raw[i].row = static_cast<int>(i) + 1;
  }
}

void PlotNormProbImp::SetSizeVector(int series, const float* sizes) {
  if (!sizes) return;
  auto& raw = Raw(series);
  raw.resize(static_cast<size_t>(GetNRows(series)));
  for (size_t i = 0; i < raw.size(); ++i) {
    raw[i].size = sizes[i];
    raw[i].series = series;
    raw[i].row = static_cast<int>(i) + 1;
  }
}

double PlotNormProbImp::GetYVal(int series, int row) {
  const double v = Plot2DImp::GetYVal(series, row);
  // The marker is no quantile: N would turn it into a probability of about 0.
  return IsNormMissing(v) ? v : N(v);
}

int PlotNormProbImp::GetYVector(int series, float* values, int count) {
  const int n = Plot2DImp::GetYVector(series, values, count);
  for (int i = 1; values && i <= n; ++i) values[i] = static_cast<float>(N(values[i]));
  return n;
}

// N rises with its argument, so the smallest quantile gives the smallest probability and the
// limits keep their roles.
double PlotNormProbImp::GetYMin() { return N(Plot2DImp::GetYMin()); }
double PlotNormProbImp::GetYMax() { return N(Plot2DImp::GetYMax()); }

void PlotNormProbImp::GetIdealYScale(double& low, double& high) {
  Plot2DImp::GetIdealYScale(low, high);
  low = N(low);
  high = N(high);
}

// Takes probabilities. The marker passes unchanged, since Q has no quantile for it; both transfers
// pass it as the step.
void PlotNormProbImp::SetYScale(double min, double max, double step) {
  Plot2DImp::SetYScale(IsNormMissing(min) ? min : Q(min), IsNormMissing(max) ? max : Q(max),
                       IsNormMissing(step) ? step : Q(step));
}

bool PlotNormProbImp::GetPixel(const double& x, const double& y, CPoint& pixel) {
  return Plot2DImp::GetPixel(x, Q(y), pixel);
}

bool PlotNormProbImp::GetCoord(const CPoint& pixel, double& x, double& y) {
  const bool ok = Plot2DImp::GetCoord(pixel, x, y);
  if (!IsNormMissing(x) && !IsNormMissing(y)) y = N(y);
  return ok;
}

// Finds the key under which m_labels holds a point. After a transfer per series the entries are
// sorted, so if row 3 had the smallest value, row 1 leads back to key row 3. After a pooled
// transfer the labels are already keyed by plotted position, and the arguments serve as they are.
std::pair<int, int> PlotNormProbImp::LabelKey(int series, int row) {
  if (m_transferred && m_oneSeries) return {series, row};
  const auto& raw = Raw(series);
  if (row >= 1 && row <= static_cast<int>(raw.size())) {
    const Entry& e = raw[static_cast<size_t>(row - 1)];
    return {e.series, e.row};
  }
  return {series, row};
}

// Replaces the text of a label that exists, and a null text is kept as an empty one. The label
// reaches the chart when PlacePoint runs.
void PlotNormProbImp::SetYLabel(int series, int row, const char* text, int) {
  const auto key = LabelKey(series, row);
  for (PointLabel& label : m_labels)
    if (label.series == key.first && label.row == key.second) {
      label.text = text ? text : "";
      return;
    }
  m_labels.push_back({key.first, key.second, text ? text : ""});
}

void PlotNormProbImp::RemoveYLabel(const std::vector<std::pair<int, int>>& points) {
  for (const auto& [series, row] : points) {
    const auto key = LabelKey(series, row);
    std::erase_if(m_labels, [&](const PointLabel& l) { return l.series == key.first && l.row == key.second; });
  }
  if (m_transferred) Plot2DImp::RemoveYLabel(points);
}

void PlotNormProbImp::RemoveYLabels() {
  Plot2DImp::RemoveYLabels();
  m_labels.clear();
}

// Writes one point at its position, counted from 1 within its series; y is already a quantile.
// labelKey is passed in because the two transfers key their labels differently.
void PlotNormProbImp::PlacePoint(int series, int position, const Entry& entry, double y,
                                 const std::pair<int, int>& labelKey) {
  Xrt2DData& data = Group1().Data2D();
  const int set = FirstSet(series);
  data.SetX(set, position, entry.value);
  data.SetY(set, position, y);
  // Chart type 7 takes the size from the set that follows the y set.
  if (Group1().GetChartType() == 7) data.SetY(set + 1, position, entry.size);
  for (const PointLabel& label : m_labels)
    if (label.series == labelKey.first && label.row == labelKey.second) {
      Plot2DImp::SetYLabel(series, position, label.text.c_str(), 0);
      break;
    }
  // Looked up by the series and row the entry was given, which sorting leaves alone. Once placed,
  // the info is erased, so a later transfer does not place it again.
  auto info = m_valueInfos.find({entry.series, entry.row});
  if (info != m_valueInfos.end()) {
    Plot2DImp::SetValueInfo(series, position, info->second);
    m_valueInfos.erase(info);
  }
}

void PlotNormProbImp::SetValueInfo(int series, int row, int info) { m_valueInfos[{series, row}] = info; }

namespace {
template <class E>
void SortEntries(std::vector<E>& entries) {
  // Equal values are ordered by series and then row, so ties get the same ranks at each transfer.
  std::stable_sort(entries.begin(), entries.end(), [](const E& a, const E& b) {
    if (a.value != b.value) return a.value < b.value;
    if (a.series != b.series) return a.series < b.series;
    return a.row < b.row;
  });
}
}  // namespace

void PlotNormProbImp::TransferPerSeries() {
  // Reversed on purpose, so that the first series replaces both limits.
  float lower = 1, upper = 0;
  const int count = static_cast<int>(m_raw.size());
  for (int s = 1; s <= count; ++s) {
    auto& raw = m_raw[static_cast<size_t>(s - 1)];
    // The missing entries leave m_raw for good; those that remain still know their own row.
    std::erase_if(raw, [](const Entry& e) { return e.value == kNormMissing; });
    const int n = static_cast<int>(raw.size());
    // Stops before the division below, which would make the limits infinite for n = 0.
    if (n == 0) {
      CString message;
      if (count == 1) message = "There are only missing values in the plot";
      else message.Format("There are only missing values in the %s series", static_cast<const char*>(OvString::FormatIndex(s)));
      throw Exception(message);
    }
    Plot2DImp::SetNumRows(s, n);
    SortEntries(raw);
    for (int i = 1; i <= n; ++i) {
      const Entry& e = raw[static_cast<size_t>(i - 1)];
      // For n = 4 the probabilities are 0.125, 0.375, 0.625 and 0.875.
      PlacePoint(s, i, e, Q((i - 0.5) / n), {e.series, e.row});
    }
    // Half the distance from the edge to the outermost point: 0.0625 and 0.9375 for n = 4. The
    // longest series decides the range.
    lower = std::min(lower, static_cast<float>(0.25 / n));
    upper = std::max(upper, static_cast<float>(1 - 0.25 / n));
  }
  SetXValuesGiven();
  if (count > 0) SetYScale(lower, upper, -99);
}

void PlotNormProbImp::TransferOneSeries() {
  struct Pooled : Entry {
    int from;  // the series it is drawn in
  };
  std::vector<Pooled> pooled;
  const int count = static_cast<int>(m_raw.size());
  for (int s = 1; s <= count; ++s) {
    auto& raw = m_raw[static_cast<size_t>(s - 1)];
    std::erase_if(raw, [](const Entry& e) { return e.value == kNormMissing; });
    Plot2DImp::SetNumRows(s, static_cast<int>(raw.size()));
    for (const Entry& e : raw) pooled.push_back({e, s});
  }
  SortEntries(pooled);
  const int total = static_cast<int>(pooled.size());
  // The next position in each series; index 0 is unused. With 1 and 3 in series 1 and 2 in series
  // 2, ranks 1, 2, 3 go to series 1 position 1, series 2 position 1, series 1 position 2.
  std::vector<int> position(static_cast<size_t>(count) + 1, 1);
  std::vector<PointLabel> relabelled;
  for (int k = 1; k <= total; ++k) {
    const Pooled& e = pooled[static_cast<size_t>(k - 1)];
    const int i = position[static_cast<size_t>(e.from)]++;
    // The first transfer finds labels by the row they were given for, later ones by the plotted
    // position stored below.
    const std::pair<int, int> key = m_transferred ? std::make_pair(e.from, i) : std::make_pair(e.series, e.row);
    PlacePoint(e.from, i, e, Q((k - 0.5) / total), key);
    for (const PointLabel& label : m_labels)
      if (label.series == key.first && label.row == key.second) relabelled.push_back({e.from, i, label.text});
  }
  // Replaced only after the loop, since PlacePoint still searches by the old keys. Labels of
  // dropped points go with it.
  m_labels = relabelled;
  SetXValuesGiven();
  if (total > 0) SetYScale(static_cast<float>(0.25 / total), static_cast<float>(1 - 0.25 / total), -99);
}

void PlotNormProbImp::TransferData() {
  if (!IsLegal()) return;
  Chart& chart = *GetChart();
  // Remembered so that a chart whose repainting was already off stays off afterwards.
  const bool drawing = chart.GetRepaint();
  if (drawing) chart.SetRepaint(false);
  // Redrawing comes back whatever the transformation throws.
  struct Restore {
    Chart& chart;
    bool on;
    ~Restore() {
      if (on) chart.SetRepaint(true);
    }
  } restore{chart, drawing};
  if (m_oneSeries) TransferOneSeries();
  else TransferPerSeries();
  // Set only once the points are placed; after a throw the flag keeps its former value.
  m_transferred = true;
  Plot2DImp::TransferData();
  AxisOf(2).SetGridLineDefaultSpacing();
}

// ---- the handle -----------------------------------------------------------------------

PlotNormProb::PlotNormProb(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : Plot2D(new PlotNormProbImp(parent, rect, id, style)) {}
PlotNormProb::PlotNormProb(PlotNormProb& other) : Plot2D(other) {}
PlotNormProb& PlotNormProb::operator=(PlotNormProb& other) {
  Plot2D::operator=(other);
  return *this;
}
PlotNormProb::~PlotNormProb() = default;
Plot* PlotNormProb::copy() { return new PlotNormProb(*this); }
// Only sets a flag: the chart follows at the next TransferData.
void PlotNormProb::SetTreatDataAsOneSeries(bool on) { NormImp()->SetTreatDataAsOneSeries(on); }
