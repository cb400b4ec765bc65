/*
 * Turns the calls on a 2D plot handle into calls on the shared Plot2DImp, and handles the looks of
 * series here by editing the chart styles of group 1. Many methods only pass their arguments on;
 * those with logic choose the colour for bar and other charts, reach the styles of single points,
 * copy styles to and from a configuration section, or switch the limit lines, which live in group
 * 2. Series, styles and points are counted from 1. Copies of a handle act on the same plot, whose
 * lifetime the base class counts.
 */
#include "plot/plots/Plot2D.h"

#include <cstring>
#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2DImp.h"

Plot2D::Plot2D(CWnd* parent, const CRect& rect, UINT id, DWORD style) : Plot2D(new Plot2DImp(parent, rect, id, style)) {}

// imp is kept twice: the base holds the counted pointer, m_imp2D only the same object with its
// full type. The two must always change together.
Plot2D::Plot2D(Plot2DImp* imp) : Plot(imp), m_imp2D(imp) {}

Plot2D::Plot2D(Plot2D& other) : Plot(other), m_imp2D(other.m_imp2D) {}

// The base assignment goes first, since it swaps the references and may delete the old
// implementation; m_imp2D would dangle if it weren't set right after it.
Plot2D& Plot2D::operator=(Plot2D& other) {
  Plot::operator=(other);
  m_imp2D = other.m_imp2D;
  m_available = other.m_available;
  return *this;
}

Plot2D::~Plot2D() = default;

// The caller owns the handle returned and has to delete it. The chart itself is not duplicated, so
// a change through either handle shows in both.
Plot* Plot2D::copy() { return new Plot2D(*this); }

Chart* Plot2D::GetChart() { return m_imp2D->GetChart(); }

// UpdateOff and UpdateOn don't nest. After two calls of UpdateOff a single UpdateOn starts drawing
// again, and it does so even if drawing was off before the first. Code that may run inside another
// hold should remember GetRepaint and restore it, as LoadPlotSeriesStyle does.
void Plot2D::UpdateOff() {
  if (Chart* chart = GetChart()) chart->SetRepaint(false);
}

void Plot2D::UpdateOn() {
  if (Chart* chart = GetChart()) chart->SetRepaint(true);
}

void Plot2D::SetType(Plot2DTypes type) { m_imp2D->SetType(type); }
Plot2DTypes Plot2D::GetType() { return static_cast<Plot2DTypes>(m_imp2D->GetType()); }

// Unlike SetType this also drops what belonged to the old picture: scales, zoom, data ranges and
// marker. The type is set first, so the resets work on the chart in its new type.
void Plot2D::ResetType(Plot2DTypes type) {
  m_imp2D->SetType(type);
  m_imp2D->ResetScales();
  m_imp2D->ClearZoom();
  m_imp2D->ClearDataRanges();
  m_imp2D->HideMarker();
}

void Plot2D::SetValuesAsVector(PlotValueType type) { m_imp2D->SetValuesAsVector(type); }
PlotValueType Plot2D::GetValueType() { return m_imp2D->GetValueType(); }
void Plot2D::SetNumSeries(int n) { m_imp2D->SetNumSeries(n); }
void Plot2D::SetNumRows(int series, int rows) { m_imp2D->SetNumRows(series, rows); }
void Plot2D::SetXVal(int series, int row, double x) { m_imp2D->SetXVal(series, row, x); }
void Plot2D::SetYVal(int series, int row, double y) { m_imp2D->SetYVal(series, row, y); }
void Plot2D::SetXVector(int series, const float* values) { m_imp2D->SetXVector(series, values); }
void Plot2D::SetYVector(int series, const float* values) { m_imp2D->SetYVector(series, values); }
double Plot2D::GetXVal(int series, int row) { return m_imp2D->GetXVal(series, row); }
double Plot2D::GetYVal(int series, int row) { return m_imp2D->GetYVal(series, row); }
int Plot2D::GetXVector(int series, float* values, int count) { return m_imp2D->GetXVector(series, values, count); }
int Plot2D::GetYVector(int series, float* values, int count) { return m_imp2D->GetYVector(series, values, count); }
int Plot2D::GetNRows(int series) { return m_imp2D->GetNRows(series); }
int Plot2D::GetNSeries() { return m_imp2D->GetNSeries(); }
double Plot2D::GetXMin() { return m_imp2D->GetXMin(); }
double Plot2D::GetXMax() { return m_imp2D->GetXMax(); }
double Plot2D::GetYMin() { return m_imp2D->GetYMin(); }
double Plot2D::GetYMax() { return m_imp2D->GetYMax(); }
double Plot2D::GetMinXVal() { return m_imp2D->GetMinXVal(); }
double Plot2D::GetMaxXVal() { return m_imp2D->GetMaxXVal(); }
double Plot2D::GetMinYVal() { return m_imp2D->GetMinYVal(); }
double Plot2D::GetMaxYVal() { return m_imp2D->GetMaxYVal(); }
void Plot2D::SetSeriesName(int series, const char* label, const char* extra) {
  m_imp2D->SetSeriesName(series, label, extra);
}
CString Plot2D::GetSeriesName(int series, bool extra) { return m_imp2D->GetSeriesName(series, extra); }
void Plot2D::SetSeriesVisible(int series, bool visible) { m_imp2D->SetSeriesVisible(series, visible); }
void Plot2D::SetSizeVector(int series, const float* sizes) { m_imp2D->SetSizeVector(series, sizes); }
void Plot2D::SetSizeVal(int series, int row, float size) { m_imp2D->SetSizeVal(series, row, size); }
float Plot2D::GetSizeVal(int series, int row) { return m_imp2D->GetSizeVal(series, row); }

// ---- styles ----------------------------------------------------------------------

namespace {
// Type 2 decides in the methods below where a series keeps its colour: bars in the fill, other
// types in line and symbol. The type of group 1 speaks for the whole chart.
bool IsBarChart(Plot2DImp* imp) { return imp->Group1().GetChartType() == 2; }
}  // namespace

COLORREF Plot2D::GetSeriesColor(int series) {
  ChartStyle& style = m_imp2D->Group1().GetChartStyle(series);
  return IsBarChart(m_imp2D) ? style.GetFillColor() : style.GetLine().GetColor();
}

// Keeps line and symbol in one colour, so GetSeriesColor gives back what was set. To colour them
// apart, call SetLineColor or SetSymbolColor afterwards; another call here overwrites both.
void Plot2D::SetSeriesColor(int series, COLORREF colour) {
  ChartStyle& style = m_imp2D->Group1().GetChartStyle(series);
  if (IsBarChart(m_imp2D)) {
    style.SetFillColor(colour);
  } else {
    style.GetLine().SetColor(colour);
    style.SetSymbolColor(colour);
  }
}

void Plot2D::SetSymbolColor(int series, COLORREF colour) {
  m_imp2D->Group1().GetChartStyle(series).SetSymbolColor(colour);
}

void Plot2D::SetLineColor(int series, COLORREF colour) {
  m_imp2D->Group1().GetChartStyle(series).GetLine().SetColor(colour);
}

void Plot2D::SetSeriesLineStyle(int series, int pattern, int width) {
  Line& line = m_imp2D->Group1().GetChartStyle(series).GetLine();
  line.SetPattern(pattern);
  line.SetWidth(width);
}

void Plot2D::SetSeriesLineVisible(int series, bool visible) {
  m_imp2D->Group1().GetChartStyle(series).GetLine().SetVisible(visible);
}

bool Plot2D::IsSeriesLineVisible(int series) { return m_imp2D->Group1().GetChartStyle(series).GetLine().IsVisible(); }

void Plot2D::SetSeriesSymbolStyle(int series, int shape, int size) {
  ChartStyle& style = m_imp2D->Group1().GetChartStyle(series);
  style.SetSymbolShape(shape);
  // -1 keeps the present size, for callers that change only the shape.
  if (size != -1) style.SetSymbolSize(size);
}

void Plot2D::ShowSeriesLines(bool show) {
  if (IsBarChart(m_imp2D)) return;
  XrtChartGroup& group = m_imp2D->Group1();
  for (int n = 1; n <= group.GetNumChartStyles(); ++n) group.GetChartStyle(n).GetLine().SetVisible(show);
}

// Showing and hiding differ. Hiding changes the series styles only; showing also goes through the
// styles of single points, so that a point whose own style was hidden comes back with its series.
// A point style keeps its own setting when show is false. Bar charts are left alone either way.
void Plot2D::ShowSeriesSymbols(bool show) {
  if (IsBarChart(m_imp2D)) return;
  XrtChartGroup& group = m_imp2D->Group1();
  for (int n = group.GetNumChartStyles(); n >= 1; --n) group.GetChartStyle(n).SetSymbolVisible(show);
  if (!show) return;
  // The iterator belongs to this method, hence the smart pointer; a null one ends the loop at
  // once.
  std::unique_ptr<ChartGroup::ChartStyleIterator> it(group.GetChartStyleIterator());
  for (; it && !it->IsDone(); it->Next()) {
    PointStyleEntry entry;
    it->GetCurrent(&entry);
    if (entry.style) entry.style->SetSymbolVisible(true);
  }
}

// type is a set of bits: 1 symbol, 2 line, 4 fill. Fields for bits that aren't set keep what the
// caller had in out, so type 5 writes the symbol and fill fields and leaves the line fields alone.
void Plot2D::GetSeriesSymbolStyle(int series, SeriesData& out, int type) {
  XrtChartGroup& group = m_imp2D->Group1();
  ChartStyle& style = group.GetChartStyle(series);
  // All three bits together take another route: ChartUtilities reads the style by the kind of
  // series, so the result for 7 need not equal the results for 1, 2 and 4 put together.
  if (type == 7) {
    ChartUtilities::GetSeriesData(style, out, ChartUtilities::GetSeriesDataType(group, series));
    return;
  }
  if (type & 1) {
    // A style without a symbol colour of its own answers with its fill colour, and the fill below
    // falls back to the symbol colour in the same way.
    out.symbolColor = style.HasSymbolColor() ? style.GetSymbolColor() : style.GetFillColor();
    out.shape = style.GetSymbolShape();
    out.size = style.GetSymbolSize();
  }
  if (type & 2) {
    out.lineColor = style.GetLine().GetColor();
    out.linePattern = style.GetLine().GetPattern();
    out.lineWidth = style.GetLine().GetWidth();
  }
  if (type & 4) out.fillColor = style.HasFillColor() ? style.GetFillColor() : style.GetSymbolColor();
}

void Plot2D::SaveLookAside(ConfigurationSection& section) { m_imp2D->SaveLookAside(section); }

// The section is presented as a chart of the same type, so saving is the same group copy as
// loading, turned round. Both groups are taken, which includes the limit lines in group 2. A null
// section gives false here, whereas PlotImp::SavePlotSettings answers true.
bool Plot2D::SavePlotSeriesStyle(ConfigurationSection* section) {
  if (!section) return false;
  ConfigDataChart stored(*section, 1, m_imp2D->Group1().GetChartType());
  for (int g = 1; g <= 2; ++g) stored.GetChartGroup(g).CopyFrom(GetChart()->GetChartGroup(g), false);
  return true;
}

// The stored chart is opened with the type the plot has now, so set the type before loading
// styles.
bool Plot2D::LoadPlotSeriesStyle(ConfigurationSection* section) {
  if (!section) return false;
  ConfigDataChart stored(*section, 1, m_imp2D->Group1().GetChartType());
  Chart* chart = GetChart();
  const bool repaint = chart->GetRepaint();
  // Both groups are copied with drawing off, so one redraw shows the result; drawing is turned on
  // again only if it was on at the start.
  if (repaint) chart->SetRepaint(false);
  for (int g = 1; g <= 2; ++g) chart->GetChartGroup(g).CopyFrom(stored.GetChartGroup(g), false);
  if (repaint) chart->SetRepaint(true);
  return true;
}

bool Plot2D::IsRegressionLineAvailable() {
  // A fitted line through points with error bars would hide the bars' spread.
  const int type = m_imp2D->Group1().GetChartType();
  return (type == 1 || type == 7) && !m_imp2D->HasErrorBars();
}

// Ignores a series beyond the data: with 3 sets, a call for series 4 changes nothing. Series has
// to be 1 or more.
void Plot2D::ShowSeriesLines(bool show, int series) {
  if (IsBarChart(m_imp2D) || m_imp2D->Group1().Data2D().GetNumSets() < series) return;
  m_imp2D->Group1().GetChartStyle(series).GetLine().SetVisible(show);
}

void Plot2D::ShowSeriesSymbols(bool show, int series) {
  XrtChartGroup& group = m_imp2D->Group1();
  if (IsBarChart(m_imp2D) || group.Data2D().GetNumSets() < series) return;
  group.GetChartStyle(series).SetSymbolVisible(show);
  if (!show) return;
  std::unique_ptr<ChartGroup::ChartStyleIterator> it(group.GetChartStyleIterator());
  for (; it && !it->IsDone(); it->Next()) {
    PointStyleEntry entry;
    it->GetCurrent(&entry);
    // Only the point styles of this series are shown again; a point style of set 2 stays as it is
    // when series is 1.
    if (entry.set == series && entry.style) entry.style->SetSymbolVisible(true);
  }
}

// Entry i of the list belongs to style i + 1 of group 2, and only the value 1 shows a line: {1, 0,
// 2} shows the first and hides the second and third. Limits past the end of the list keep their
// state.
void Plot2D::SetLimitsVisible(const std::vector<int>& visible) {
  ChartGroup& group = GetChart()->GetChartGroup(2);
  for (size_t i = 0; i < visible.size(); ++i)
    group.GetChartStyle(static_cast<int>(i) + 1).GetLine().SetVisible(visible[i] == 1);
}

void Plot2D::SetEllipse(int n, double rx, double ry, double cx, double cy, const char* name) {
  m_imp2D->SetEllipse(n, rx, ry, cx, cy, name);
}

void Plot2D::SetEllipseVisible(int n, bool visible) { m_imp2D->SetEllipseVisible(n, visible); }

void Plot2D::SetYLabel(int series, int row, const char* text, int anchor) {
  m_imp2D->SetYLabel(series, row, text, anchor);
}
CString Plot2D::GetYLabel(int series, int row) { return m_imp2D->GetYLabel(series, row); }
void Plot2D::RemoveYLabels() { m_imp2D->RemoveYLabels(); }
void Plot2D::AddLabel(double x, double y, const char* text, const char* name, int rotation) {
  m_imp2D->AddLabel(x, y, text, name, rotation);
}
void Plot2D::SetLabel(const LabelInfo& info) { m_imp2D->SetLabel(info); }
bool Plot2D::RemoveLabel(const LabelInfo& info) { return m_imp2D->RemoveLabel(info); }
bool Plot2D::LabelAtPixel(const CPoint& pixel, LabelInfo& info) { return m_imp2D->LabelAtPixel(pixel, info); }

// Gives the list in the form SetLimitsVisible takes, so the two can save and restore the limits as
// long as their number and order stay the same. Old contents of visible are discarded.
void Plot2D::IsLimitsVisible(std::vector<int>& visible) {
  visible.clear();
  ChartGroup& group = GetChart()->GetChartGroup(2);
  for (int n = 1; n <= group.GetNumChartStyles(); ++n) visible.push_back(group.GetChartStyle(n).GetLine().IsVisible() ? 1 : 0);
}

// Fills values from index 1, so the array needs room for one more than the number of points: 3
// points write values[1] to values[3], leave values[0] alone and give 3. A group other than 1 or 2
// gives 0, and so does a null array, which means the call can't be used to ask for the size.
int Plot2D::GetSetValues(int group, bool x, int set, float* values) {
  if (group != 1 && group != 2) return 0;
  Data& data = GetChart()->GetChartGroup(group).GetData();
  const int n = data.GetNumPoints(set);
  // Narrowing to float keeps about seven digits, so 16777217 is returned as 16777216.
  for (int i = 1; values && i <= n; ++i) values[i] = static_cast<float>(x ? data.GetX(set, i) : data.GetY(set, i));
  return values ? n : 0;
}

// Point styles are found by data set, and FirstSet turns the series number into the set to use.
// The colour goes to fill or symbol as in SetSeriesColor, but the line colour is not touched.
void Plot2D::SetPointColor(int series, int row, COLORREF colour) {
  ChartStyle& style = m_imp2D->Group1().GetPointStyle(m_imp2D->FirstSet(series), row);
  if (IsBarChart(m_imp2D)) style.SetFillColor(colour);
  else style.SetSymbolColor(colour);
}

// A size of -1 keeps the present one. Any shape but 0 also makes the symbol visible, so the point
// can show even where its series has symbols hidden; shape 0 leaves the visibility as it was.
void Plot2D::SetPointSymbolStyle(int series, int row, int shape, int size) {
  ChartStyle& style = m_imp2D->Group1().GetPointStyle(m_imp2D->FirstSet(series), row);
  style.SetSymbolShape(shape);
  if (size != -1) style.SetSymbolSize(size);
  if (shape != 0) style.SetSymbolVisible(true);
}

void Plot2D::SetPointSymbolSize(int series, int row, int size) {
  m_imp2D->Group1().GetPointStyle(m_imp2D->FirstSet(series), row).SetSymbolSize(size);
}

void Plot2D::GetPointSymbolStyle(int series, int row, SeriesData& out) {
  ChartUtilities::GetSeriesData(m_imp2D->Group1().GetPointStyle(m_imp2D->FirstSet(series), row), out,
                                SeriesData::NoLine);
}

void Plot2D::ClearPointStyles() { m_imp2D->Group1().ClearPointStyles(); }

bool Plot2D::SetNamedSeries(int series, const char* name, bool apply, int styleNumber, const char* styleName) {
  return m_imp2D->SetNamedSeries(series, name, apply, styleNumber, styleName);
}
void Plot2D::LoadNamedSeries() { m_imp2D->LoadNamedSeries(); }
void Plot2D::ClearNamedSeries() { m_imp2D->ClearNamedSeries(); }
void Plot2D::ResetToDefaultSeriesStyles() { m_imp2D->ResetToDefaultSeriesStyles(); }

// ---- coordinates, scales, axes ----------------------------------------------------------

bool Plot2D::GetPixel(const double& x, const double& y, CPoint& pixel) { return m_imp2D->GetPixel(x, y, pixel); }
bool Plot2D::GetCoord(const CPoint& pixel, double& x, double& y) { return m_imp2D->GetCoord(pixel, x, y); }
bool Plot2D::GetCoord(int x, int y, CString& xText, CString& yText) { return m_imp2D->GetCoord(x, y, xText, yText); }
bool Plot2D::GetIndex(const CPoint& pixel, int& series, int& row, const int& distance) {
  return m_imp2D->GetIndex(pixel, series, row, distance);
}
int Plot2D::GetIndexVector(const CPoint& pixel, int distance, std::vector<OvPlotIndexData>& out) {
  return m_imp2D->GetIndexVector(pixel, distance, out);
}

void Plot2D::SetXScale(double min, double max, double step) { m_imp2D->SetXScale(min, max, step); }
void Plot2D::SetYScale(double min, double max, double step) { m_imp2D->SetYScale(min, max, step); }
void Plot2D::ZoomScale(double xLow, double xHigh, double yLow, double yHigh) {
  m_imp2D->ZoomScale(xLow, xHigh, yLow, yHigh);
}
void Plot2D::GetIdealXScale(double& low, double& high) { m_imp2D->GetIdealXScale(low, high); }
void Plot2D::GetIdealYScale(double& low, double& high) { m_imp2D->GetIdealYScale(low, high); }
void Plot2D::SetIdealXScale() { m_imp2D->SetIdealXScale(); }
void Plot2D::SetIdealYScale() { m_imp2D->SetIdealYScale(); }
void Plot2D::SetMinimalXScale(double low, double high) { m_imp2D->SetMinimalXScale(low, high); }
void Plot2D::SetMinimalYScale(double low, double high) { m_imp2D->SetMinimalYScale(low, high); }
void Plot2D::SetAutoscaleMargin(double margin) { m_imp2D->SetAutoscaleMargin(margin); }
void Plot2D::SetAlwaysRecalcScale(bool on) { m_imp2D->SetAlwaysRecalcScale(on); }
bool Plot2D::IsAlwaysRecalcScale() { return m_imp2D->IsAlwaysRecalcScale(); }
void Plot2D::ResetScales() { m_imp2D->ResetScales(); }
void Plot2D::ScaleXSymmetrical(bool on) { m_imp2D->ScaleXSymmetrical(on); }
void Plot2D::ScaleYSymmetrical(bool on) { m_imp2D->ScaleYSymmetrical(on); }
void Plot2D::ScaleXYEqual(bool on) { m_imp2D->ScaleXYEqual(on); }
void Plot2D::HasDefaultAxisScales(bool& xMin, bool& xMax, bool& yMin, bool& yMax, bool beforeZoom) {
  m_imp2D->HasDefaultAxisScales(xMin, xMax, yMin, yMax, beforeZoom);
}
void Plot2D::SendScaleListenerUpdates(bool send) { m_imp2D->SendScaleListenerUpdates(send); }
void Plot2D::ConnectScaleListener(ScalingListener* listener) { m_imp2D->AddListener(listener); }
// The subject is a base of Plot2DImp, so the pointer is converted before it is compared; the base
// part may sit at another address than the whole object. A handle without implementation matches
// only a null subject.
bool Plot2D::IsScalingSubject(const ScalingSubject* subject) const {
  return m_imp2D ? static_cast<const ScalingSubject*>(m_imp2D) == subject : subject == nullptr;
}
void Plot2D::SetIfSavePlotSettingsSeriesSettings(bool save) { m_imp2D->SetSaveSeriesSettings(save); }
void Plot2D::SetReverseXAxis(bool reversed) { m_imp2D->SetReverseXAxis(reversed); }
void Plot2D::SetReverseYAxis(bool reversed) { m_imp2D->SetReverseYAxis(reversed); }

CString Plot2D::GetXAxis() { return m_imp2D->GetXAxis(); }
CString Plot2D::GetYAxis() { return m_imp2D->GetYAxis(); }
void Plot2D::ShowXAxisTitle(bool show) { m_imp2D->ShowXAxisTitle(show); }
void Plot2D::ShowYAxisTitle(bool show) { m_imp2D->ShowYAxisTitle(show); }
void Plot2D::ShowXAxis(bool show) { m_imp2D->ShowXAxis(show); }
void Plot2D::ShowYAxis(bool show) { m_imp2D->ShowYAxis(show); }
bool Plot2D::IsXAxisReversed() { return m_imp2D->IsXAxisReversed(); }
bool Plot2D::IsYAxisReversed() { return m_imp2D->IsYAxisReversed(); }
void Plot2D::SetXAxisNumbers(double start, double step, int count) { m_imp2D->SetXAxisNumbers(start, step, count); }
void Plot2D::SetYAxisNumbers(double start, double step, int count) { m_imp2D->SetYAxisNumbers(start, step, count); }
void Plot2D::SetXAxisLabel(double value, const char* text) { m_imp2D->SetXAxisLabel(value, text); }
void Plot2D::RemoveXAxisLabels() { m_imp2D->RemoveXAxisLabels(); }
void Plot2D::SetXAxisNumeric() { m_imp2D->SetXAxisNumeric(); }
bool Plot2D::IsXAxisNumeric() { return m_imp2D->IsXAxisNumeric(); }
bool Plot2D::IsXAxisTime() { return m_imp2D->IsXAxisTime(); }
void Plot2D::SetXLabel(int row, const char* text) { m_imp2D->SetXLabel(row, text); }
CString Plot2D::GetXLabel(int row) { return m_imp2D->GetXLabel(row); }

// Copies at most size - 1 characters and always ends the text: with size 5, Sample becomes Samp.
// False means that there was no buffer to write to; a label that was cut still gives true.
bool Plot2D::GetXLabel(int row, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  const CString text = m_imp2D->GetXLabel(row);
  // size is at least 1 here, so size - 1 can't wrap round to a huge value.
  const size_t n = std::min(size - 1, static_cast<size_t>(text.GetLength()));
  std::memcpy(buffer, static_cast<const char*>(text), n);
  buffer[n] = '\0';
  return true;
}

void Plot2D::RemoveXLabels() { m_imp2D->RemoveXLabels(); }
void Plot2D::SetXLabelRotation(int degrees) { m_imp2D->SetXLabelRotation(degrees); }
void Plot2D::SetYTick(double numberSpacing, double tickSpacing) { m_imp2D->SetYTick(numberSpacing, tickSpacing); }
void Plot2D::SetXAxisTime(std::int64_t base, int unit, int setting) { m_imp2D->SetXAxisTime(base, unit, setting); }
void Plot2D::SetXAxisTimeFormat(const CString& format) { m_imp2D->SetXAxisTimeFormat(format); }
bool Plot2D::IsXAxisTimeUserDefined() { return m_imp2D->IsXAxisTimeUserDefined(); }
CString Plot2D::GetFormattedTime(double value) { return m_imp2D->GetFormattedTime(value); }
float Plot2D::GetValueFromTime(const CString& text) { return m_imp2D->GetValueFromTime(text); }
double Plot2D::GetAxisProportions() { return m_imp2D->GetAxisProportions(); }
void Plot2D::SetAxisProportions(double ratio) { m_imp2D->SetAxisProportions(ratio); }
void Plot2D::SetColumnClusterWidth(unsigned char percent) { m_imp2D->SetColumnClusterWidth(percent); }
void Plot2D::SetColumnOutlines(bool show, COLORREF colour) { m_imp2D->SetColumnOutlines(show, colour); }

// ---- point table and marked points ------------------------------------------------------

bool Plot2D::HasSavedAppearance(const ConfigurationSection* section) { return Plot2DImp::HasSavedAppearance(section); }

// Asked of the class and not of m_imp2D, so the symbol is not tied to one plot.
ShapeEnum::ShapeStyle Plot2D::GetDefaultMarkedSymbol() {
  return static_cast<ShapeEnum::ShapeStyle>(Plot2DImp::GetDefaultMarkedSymbol());
}
void Plot2D::SetDefaultMarkedSymbol(ShapeEnum::ShapeStyle shape) { Plot2DImp::SetDefaultMarkedSymbol(shape); }
void Plot2D::SetValueInfo(int series, int row, int info) { m_imp2D->SetValueInfo(series, row, info); }
int Plot2D::GetValueInfo(int series, int row) { return m_imp2D->GetValueInfo(series, row); }
int Plot2D::AddMarkedPoints(int group, const std::vector<std::pair<int, int>>& points) {
  return m_imp2D->AddMarkedPoints(group, points);
}
void Plot2D::GetMarkedPoints(int group, std::vector<std::pair<int, int>>& out) { m_imp2D->GetMarkedPoints(group, out); }
void Plot2D::ClearMarkedPoints(int group) { m_imp2D->ClearMarkedPoints(group); }
bool Plot2D::HasMarkedPoints(int group) { return m_imp2D->HasMarkedPoints(group); }
int Plot2D::NumberOfMarkings() { return m_imp2D->NumberOfMarkings(); }
void Plot2D::SetMarkedPointColor(COLORREF, const std::vector<std::pair<int, int>>*) {}

// ---- alarm zones ------------------------------------------------------------------------

int Plot2D::AddAlarmZone(const char* styleName) { return m_imp2D->AddAlarmZone(styleName); }
void Plot2D::SetAlarmZoneText(int n, const char* text) { m_imp2D->SetAlarmZoneText(n, text); }
void Plot2D::SetAlarmZoneLocation(int n, double x, double width, double y, double height) {
  m_imp2D->SetAlarmZoneLocation(n, x, width, y, height);
}
void Plot2D::GetAlarmZoneLocation(int n, double& x, double& width, double& y, double& height) {
  m_imp2D->GetAlarmZoneLocation(n, x, width, y, height);
}
CString Plot2D::GetAlarmZoneText(int n) { return m_imp2D->GetAlarmZoneText(n); }
void Plot2D::SetAlarmZoneFillColor(int n, COLORREF colour) { m_imp2D->SetAlarmZoneFillColor(n, colour); }
COLORREF Plot2D::GetAlarmZoneFillColor(int n) { return m_imp2D->GetAlarmZoneFillColor(n); }
int Plot2D::GetNumAlarmZones() { return m_imp2D->GetNumAlarmZones(); }
bool Plot2D::GetAlarmZone(double x, double y, int& n) { return m_imp2D->GetAlarmZone(x, y, n); }
void Plot2D::SetAlarmZoneMovable(int n, bool movable) { m_imp2D->SetAlarmZoneMovable(n, movable); }
void Plot2D::SelectAlarmZone(int n) { m_imp2D->SelectAlarmZone(n); }
void Plot2D::DeselectAlarmZone() { m_imp2D->DeselectAlarmZone(); }
void Plot2D::RemoveAlarmZone(int n) { m_imp2D->RemoveAlarmZone(n); }
void Plot2D::RemoveAlarmZones() { m_imp2D->RemoveAlarmZones(); }

// ---- label fonts ------------------------------------------------------------------------

bool Plot2D::SetYLabelFont(int series, int row, const LOGFONT& font, COLORREF colour) {
  return m_imp2D->SetYLabelFont(series, row, font, colour);
}
bool Plot2D::GetYLabelFont(int series, int row, LOGFONT& font, COLORREF& colour) {
  return m_imp2D->GetYLabelFont(series, row, font, colour);
}
void Plot2D::SetDefaultYLabel(const LOGFONT& font) { m_imp2D->SetDefaultYLabel(font); }
void Plot2D::SetDefaultFont(const LOGFONT& font, COLORREF colour) { m_imp2D->SetDefaultFont(font, colour); }
bool Plot2D::GetDefaultFont(LOGFONT& font) { return m_imp2D->GetDefaultFont(font); }
// Goes past the implementation to the chart's label list, so only labels held there are found by
// name.
bool Plot2D::HasLabel(const CString& name) { return m_imp2D->Xrt().GetChartLabels().HasLabel(name); }

// ---- auxiliary lines --------------------------------------------------------------------

void Plot2D::ShowClusterDividers(bool show) { m_imp2D->ShowClusterDividers(show); }
void Plot2D::ShowDropLines(bool show) { m_imp2D->ShowDropLines(show); }
bool Plot2D::SetSpline(bool on) { return m_imp2D->SetSpline(on); }
bool Plot2D::IsSpline() { return m_imp2D->IsSpline(); }
