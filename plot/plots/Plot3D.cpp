/*
 * Fills a 3D chart's grid with z values, sets its contour levels and band colours, and places
 * labels on the contour lines. Values arrive one at a time through SetZVal or all at once from the
 * function in FillPlotMatrix, and both keep m_zmin and m_zmax, from which TransferData takes the
 * automatic z axis and SetUpdatePlot the automatic levels. The value -99 stands for "no value"
 * throughout, in grid cells, in the z range and as a step. Level changes and label updates can
 * call each other, so m_updatingLabels guards against recursion and m_customLevels tells the
 * caller's levels from automatic ones. Plot3D is a thin handle that forwards to a Plot3DImp.
 */
#include "plot/plots/Plot3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <memory>
#include "plot/chart/DummyChart3D.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DArea.h"
#include "utilities/config/ConfigurationSection.h"
#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "plot/chart/xrt3d/XrtData3D.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/plots/ChartDrawingHold.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "plot/views/NamedColors.h"
#include "plot/views/PlotMath.h"

Plot3DImp::Plot3DImp(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : Plot3DBaseImp(parent, rect, id, style), m_begin(OvPlot::GetRGB(OvPlot::Color(8))),
      m_end(OvPlot::GetRGB(OvPlot::Color(121))) {}

Plot3DImp::~Plot3DImp() = default;

Data3D& Plot3DImp::Grid() { return Chart3D()->GetChart3DGroup().GetGridData(); }
Contour& Plot3DImp::GetContour() { return Chart3D()->GetChart3DGroup().GetContour(); }

void Plot3DImp::SetupPlot() {
  Plot3DBaseImp::SetupPlot();
  Grid().SetColumnDelta(1);
  Grid().SetRowDelta(1);
  m_hole = Grid().GetHoleValue();
  GetContour().GetContourStyles().RemoveAllStyles();
}

int Plot3DImp::GetNumColumn() { return Grid().GetNumColumns(); }
int Plot3DImp::GetNumRow() { return Grid().GetNumRows(); }
double Plot3DImp::GetZVal(int column, int row) { return Grid().GetValue(column + 1, row + 1); }

// The range only widens: overwriting the largest value with a smaller one leaves m_zmax as it was
// until SetUpdatePlot(false, true) resets it. The first value after a reset becomes both ends, so
// a 5 gives 5 .. 5.
void Plot3DImp::SetZVal(int column, int row, double z) {
  Grid().SetValue(column, row, z);
  // An empty cell is stored in the grid but must not pull the range down to -99.
  if (z == -99) return;
  if (z < m_zmin || m_zmin == -99) m_zmin = z;
  if (z > m_zmax || m_zmax == -99) m_zmax = z;
}

void Plot3DImp::SetMeshSize(int columns, int rows) {
  const int r = rows == -1 ? columns : rows;
  const int c = columns == -1 ? rows : columns;
  Grid().SetNumRows(r);
  Grid().SetNumColumns(c);
}

void Plot3DImp::SetColumnDelta(double delta) { Grid().SetColumnDelta(delta); }
void Plot3DImp::SetRowDelta(double delta) { Grid().SetRowDelta(delta); }

// There is no separate mode flag: the plot counts as a contour plot whenever its elevation is not
// meshed, so Plot3D::SetIsMeshed changes this answer too.
bool Plot3DImp::IsContoured() { return !Chart3D()->GetChart3DGroup().GetElevation().IsMeshed(); }
bool Plot3DImp::IsZoned() { return GetContour().IsZoned(); }
void Plot3DImp::SetContoured(bool contoured) {
  Elevation& e = Chart3D()->GetChart3DGroup().GetElevation();
  e.SetMeshed(!contoured);
  e.SetOption2(!contoured);
}
void Plot3DImp::SetZoned(bool zoned) { GetContour().SetZoned(zoned); }

void Plot3DImp::GetContourLevels(std::vector<double>& out) {
  Contour& c = GetContour();
  // A negative count would turn into a huge size in the cast, so it is cut to 0 first.
  out.resize(static_cast<size_t>(std::max(0, c.GetNumLevels())));
  for (size_t i = 0; i < out.size(); ++i) out[i] = c.GetLevel(static_cast<int>(i) + 1);
}

void Plot3DImp::GetContourLevels(double& first, double& last) {
  Contour& c = GetContour();
  first = c.GetLevel(1);
  last = c.GetLevel(c.GetNumLevels());
}

namespace {
// Returns count colours running from begin to end, or an empty vector for a count below 1, so
// callers must not index the result without knowing their count is positive.
std::vector<COLORREF> Ramp(COLORREF begin, COLORREF end, int count) {
  if (count < 1) return {};
  std::vector<unsigned long> colours(static_cast<size_t>(count));
  OvPlot::InterpolateColors(begin, end, colours.data(), count);
  return std::vector<COLORREF>(colours.begin(), colours.end());
}
}  // namespace

// The ramp is sized by the number of levels before the call. This marks the levels as the
// caller's, so code that only wants them to follow the data range has to clear m_customLevels
// again afterwards, as SetUpdatePlot and UpdateContourLabels do.
void Plot3DImp::SetContourLevels(double min, double max, double step) {
  Contour& c = GetContour();
  c.SetLevelsAndColors(Ramp(m_begin, m_end, c.GetNumLevels()), min, max, step);
  m_customLevels = true;
  if (Chart3D()->GetRepaint() && m_useContourLabels) UpdateContourLabels();
}

// Styles and levels are rebuilt together so that there is one style more than there are levels.
// With levels 10, 20, 30 the ramp has three colours c0, c1, c2 and the styles become c0, c1, c2,
// c2: below 10, 10 to 20, 20 to 30 and above 30.
void Plot3DImp::SetContourLevels(const double* levels, int count) {
  if (!levels || count < 1) return;
  const std::vector<COLORREF> colours = Ramp(m_begin, m_end, count);
  Contour& c = GetContour();
  ContourStyles& styles = c.GetContourStyles();
  styles.RemoveAllStyles();
  c.ClearLevels();
  styles.AddStyle(-1).SetColor(colours[0]);
  for (int i = 0; i + 1 < count; ++i) {
    styles.AddStyle(-1).SetColor(colours[static_cast<size_t>(i) + 1]);
    c.AddLevel(levels[i]);
  }
  styles.AddStyle(-1).SetColor(colours[static_cast<size_t>(count) - 1]);
  c.AddLevel(levels[count - 1]);
  m_customLevels = true;
}

// With apply false the colours are only remembered and used by the next ramp. With apply true the
// existing styles are recoloured in place and the levels stay as they are.
void Plot3DImp::SetContourColors(COLORREF begin, COLORREF end, bool apply) {
  m_begin = begin;
  m_end = end;
  if (!apply) return;
  ContourStyles& styles = GetContour().GetContourStyles();
  const std::vector<COLORREF> colours = Ramp(begin, end, styles.GetNumStyles());
  for (int i = 1; i <= styles.GetNumStyles(); ++i) styles.GetStyle(i).SetColor(colours[static_cast<size_t>(i) - 1]);
}

void Plot3DImp::GetContourColors(COLORREF& begin, COLORREF& end) const {
  begin = m_begin;
  end = m_end;
}

void Plot3DImp::SetFunctionRegion(double xmin, double xmax, double ymin, double ymax) {
  m_fxmin = xmin;
  m_fxmax = xmax;
  m_fymin = ymin;
  m_fymax = ymax;
}

double Plot3DImp::GetZValue(double x, double y) {
  if (!m_function) return -99;
  // Preset to -99, so a function that writes nothing for this point reads as "no value".
  double z = -99;
  m_function->Evaluate(1, &x, &y, &z);
  return z;
}

// Evaluates the function over the whole region in one call. Rows step through x and columns
// through y: for a region 0 .. 1 both ways and n = 5 the step is 0.25, and row 1, column 2 is
// element 1 * 5 + 2 = 7 at x = 0.25, y = 0.5.
void Plot3DImp::FillPlotMatrix() {
  if (!m_function) return;
  const int n = Grid().GetNumColumns();
  if (n < 1) return;
  // A single column would divide by zero; its one point lies at the region's lower corner.
  const double dx = n > 1 ? (m_fxmax - m_fxmin) / (n - 1) : 0;
  const double dy = n > 1 ? (m_fymax - m_fymin) / (n - 1) : 0;
  const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
  std::vector<double> xs(count), ys(count), zs(count, -99);
  double x = m_fxmin;
  for (int r = 0; r < n; ++r, x += dx)
    for (int c = 0; c < n; ++c) {
      xs[static_cast<size_t>(r * n + c)] = x;
      ys[static_cast<size_t>(r * n + c)] = m_fymin + c * dy;
    }
  m_function->Evaluate(static_cast<int>(count), xs.data(), ys.data(), zs.data());
  // Both ends start at -99 and keep it if the function has no value anywhere; the z axis is then
  // left alone.
  double lo = -99, hi = -99;
  for (double z : zs) {
    if (z == -99) continue;
    if (lo == -99 || z < lo) lo = z;
    if (hi == -99 || z > hi) hi = z;
  }
  m_zmin = lo;
  m_zmax = hi;
  // SetZScale also clears m_autoZ, so TransferData, which fills the matrix first, then leaves the
  // axis at exactly this range and does not widen it.
  if (lo != -99) SetZScale(lo, hi, -99);
  // The grid is n x n: the rows follow the column count.
  if (Grid().GetNumRows() != n) Grid().SetNumRows(n);
  Grid().SetValues(zs.data());
  // Columns run along y and rows along x, hence the crossed deltas.
  Grid().SetColumnDelta(dy);
  Grid().SetRowDelta(dx);
  if (Chart3D()->GetRepaint()) Grid().ApplyToSeries();
}

// The order matters: the fill settles the z range and m_autoZ before the axes are set, and the
// grid's origins are read from the axis minimums, so they come after the ranges.
void Plot3DImp::TransferData() {
  if (m_function) FillPlotMatrix();
  if (m_autoX) SetAxisRange(1, GetNumRow(), 1);
  if (m_autoY) SetAxisRange(1, GetNumColumn(), 2);
  if (m_autoZ) {
    // AdjustRange works on copies, so m_zmin and m_zmax remain the data's own range for the
    // contour levels.
    double lo = m_zmin, hi = m_zmax;
    OvPlot::AdjustRange(lo, hi, 1.1);
    SetAxisRange(lo, hi, 3);
  }
  Grid().SetColumnOrigin(GetYMin());
  Grid().SetRowOrigin(GetXMin());
  if (GetLegendVisibility() == LegendAutomatic) ShowAutomaticLegend();
}

void Plot3DImp::ShowAutomaticLegend() {
  // Without contour labels the legend names the level bands; with them the
  // lines carry their own levels and the legend would only repeat them.
  Chart3D()->GetLegend().SetVisible(!m_useContourLabels);
}

namespace {
// Gives every label the list's default look (font, frame, colours), keeping
// its text and place.
struct SetDefaultFontFunctor : Chart3DLabelFunctor {
  explicit SetDefaultFontFunctor(Chart3DLabels& labels) : m_labels(labels) {}
  void operator()(Chart3DLabel& label) override { m_labels.ApplyDefaultLabel(label); }
  Chart3DLabels& m_labels;
};
}  // namespace

// What has to outlive the load (contour mode, grid lines, the caller's levels) is read before
// CopyStoredLook overwrites the chart and put back after it. A refused section leaves the plot
// untouched, because the check comes before any change.
bool Plot3DImp::LoadPlotSettings(ConfigurationSection* section) {
  if (!section) return false;
  {
    // No 3D axes stored: the section holds no 3D look, and copying it would
    // give the plot the blank look of an empty chart.
    std::unique_ptr<ConfigurationSection> area(section->CopyAndChangeSubSection("ChartArea"));
    std::unique_ptr<ConfigurationSection> axis(area ? area->CopyAndChangeSubSection("Axis3DX") : nullptr);
    if (!axis) return false;
  }
  XrtChart3D& chart = *Chart3D();
  ChartDrawingHold hold(chart);
  const bool contoured = IsContoured();
  const bool gridLines = chart.GetChart3DArea().GetAxis(1).IsShowGridLines();
  std::unique_ptr<Dummy3DContour> callersLevels;
  if (!GetContour().IsDefaultLevels()) {
    callersLevels = std::make_unique<Dummy3DContour>();
    callersLevels->CopyLevels(GetContour());
  }
  int colour = 0;
  // A missing key leaves the current colour in place. Both are read before the caller's levels are
  // recoloured below, which uses them.
  if (section->ReadInt("BeginColor", colour)) m_begin = static_cast<COLORREF>(colour);
  if (section->ReadInt("EndColor", colour)) m_end = static_cast<COLORREF>(colour);
  CopyStoredLook(section);
  // The section itself, as a 2D plot keeps it: the information label's look
  // ("InfoLabel") is the one the 2D plots of the same settings store.
  KeepSettingsSection(section->Copy());
  if (callersLevels) {
    ContourStyles& styles = callersLevels->GetContourStyles();
    const std::vector<COLORREF> colours = Ramp(m_begin, m_end, styles.GetNumStyles());
    for (int i = 1; i <= styles.GetNumStyles(); ++i) styles.GetStyle(i).SetColor(colours[static_cast<size_t>(i) - 1]);
    GetContour().CopyLevels(*callersLevels);
  }
  Chart3DLabels& labels = chart.GetChart3DLabels();
  // Labels already on the chart do not take the loaded default look by themselves, so it is
  // applied to each one.
  if (labels.HasDefaultLabel()) {
    SetDefaultFontFunctor look(labels);
    labels.ForEach(look);
  }
  SetContoured(contoured);
  // The flag was taken from the first axis and is given to all three.
  if (contoured)
    for (int axis = 1; axis <= 3; ++axis) chart.GetChart3DArea().GetAxis(axis).SetShowGridLines(gridLines);
  SetLegend(GetLegendVisibility());
  FireLoadPlotSettings();
  return true;
}

// The colours are written before the copy is taken, so the kept section holds them as well.
bool Plot3DImp::SavePlotSettings(ConfigurationSection* section, bool withAxisText) {
  if (!section) return false;
  section->WriteInt("BeginColor", static_cast<int>(m_begin));
  section->WriteInt("EndColor", static_cast<int>(m_end));
  KeepSettingsSection(section->Copy());
  return Plot3DBaseImp::SavePlotSettings(section, withAxisText);
}

// An explicit scale ends the automatic one for that axis: TransferData then leaves it alone, and
// nothing in this class turns the flag back on. The y and z setters work the same way.
void Plot3DImp::SetXScale(double min, double max, double step) {
  m_autoX = false;
  Plot3DBaseImp::SetXScale(min, max, step);
}
void Plot3DImp::SetYScale(double min, double max, double step) {
  m_autoY = false;
  Plot3DBaseImp::SetYScale(min, max, step);
}
void Plot3DImp::SetZScale(double min, double max, double step) {
  m_autoZ = false;
  Plot3DBaseImp::SetZScale(min, max, step);
}

void Plot3DImp::SetUpdatePlot(bool on, bool transfer) {
  // Switching updates off for a transfer starts a new data range, which the following SetZVal
  // calls build up.
  if (!on && transfer) m_zmin = m_zmax = -99;
  // Must be worked out before the base call, which is given the new state; afterwards the change
  // from off to on could no longer be seen.
  const bool transferNow = !Chart3D()->GetRepaint() && on && transfer;
  Plot3DBaseImp::SetUpdatePlot(on, transfer);
  if (transferNow && m_useContourLabels) {
    UpdateContourLabels();
  } else if (transferNow && !m_customLevels) {
    SetContourLevels(m_zmin, m_zmax, -99);
    // SetContourLevels has just marked these levels as the caller's; clearing the flag lets them
    // follow the data at the next transfer too.
    m_customLevels = false;
  }
}

void Plot3DImp::SetLegendLevels(const std::vector<CString>& texts) { Chart3D()->GetChart3DLegend().SetLevelTexts(texts); }

// A z equal to a level belongs to the band before it in the list. With levels 10, 20, 30, both 15
// and 20 give index 1 and 35 gives index 3; with 30, 20, 10, a z of 15 gives index 2. An index
// past the texts gives the last text, and no texts give an empty string.
CString Plot3DImp::GetLegendLevel(double z) {
  std::vector<double> levels;
  GetContourLevels(levels);
  std::vector<CString> texts;
  Chart3D()->GetChart3DLegend().GetLevelTexts(texts);
  if (texts.empty()) return CString();
  size_t index = 0;
  if (!levels.empty() && levels.back() < levels.front())
    index = static_cast<size_t>(std::find_if(levels.begin(), levels.end(), [&](double l) { return l <= z; }) -
                                levels.begin());
  else
    index = static_cast<size_t>(std::lower_bound(levels.begin(), levels.end(), z) - levels.begin());
  return index < texts.size() ? texts[index] : texts.back();
}

// ---- handle --------------------------------------------------------------------------------

Plot3D::Plot3D(CWnd* parent, const CRect& rect, UINT id, DWORD style) : Plot3D(new Plot3DImp(parent, rect, id, style)) {}
Plot3D::Plot3D(Plot3DImp* imp) : Plot3DBase(imp), m_imp(imp) {}
// The copy points to the same Plot3DImp, so a change made through one handle shows in the other.
Plot3D::Plot3D(Plot3D& other) : Plot3DBase(other), m_imp(other.m_imp) {}
Plot3D::~Plot3D() = default;
Plot* Plot3D::copy() { return new Plot3D(*this); }

void Plot3D::SetIsMeshed(bool meshed) { m_imp->Chart3D()->GetChart3DGroup().GetElevation().SetMeshed(meshed); }
bool Plot3D::IsMeshed() { return m_imp->Chart3D()->GetChart3DGroup().GetElevation().IsMeshed(); }
// This switches the lines drawn at the levels, not the contour mode that SetContoured and
// IsContoured deal with.
void Plot3D::ShowContourLines(bool show) { m_imp->GetContour().SetContoured(show); }
bool Plot3D::IsContourLinesVisible() { return m_imp->GetContour().IsContoured(); }
void Plot3D::SetNumberOfContourLevels(int n) { m_imp->GetContour().SetNumLevels(n); }
int Plot3D::GetNumberOfContourLevels() { return m_imp->GetContour().GetNumLevels(); }
void Plot3D::SetLegendDistribRangeAll(bool all) { m_imp->Chart3D()->GetChart3DLegend().SetDistribRangeAll(all); }
bool Plot3D::HasLegendDistribRangeAll() { return m_imp->Chart3D()->GetChart3DLegend().IsDistribRangeAll(); }

// ---- Contour level labels -------------------------------------------------------

namespace {
// Keeps every label but the contour level labels.
struct KeepAllButLevelLabels : Chart3DLabelFilter {
  bool operator()(const Chart3DLabel& label) override {
    const Chart3DLabel::Chart3DLabelImp* imp = label.Get3DImp();
    if (!imp) return true;
    const CString name = imp->GetName();
    const char* text = name;
    return !(std::strlen(text) > 5 && std::strncmp(text, "cntlev", 6) == 0);
  }
};
bool IsSeparator(const Xrt3dPoint& p) { return p.x == -99 && p.y == -99 && p.z == -99; }
}  // namespace

// Replaces all level labels: automatic levels are first refreshed from the data range, then the
// old labels go, then each contour line with at least two points gets a new one. The repaint state
// and the guard flag are restored on an exception too; a guard left set would turn every later
// update into a no-op.
void Plot3DImp::UpdateContourLabels() {
  // Changing the levels below asks for the labels again.
  if (m_updatingLabels) return;
  m_updatingLabels = true;
  XrtChart3D& chart = *Chart3D();
  const bool repaint = chart.GetRepaint();
  try {
    if (!m_customLevels) {
      SetContourLevels(m_zmin, m_zmax, -99);
      m_customLevels = false;
    }
    FilterContourLabels();
    const int count = GetContour().GetNumLevels();
    chart.SetRepaint(true);
    std::unique_ptr<Data3D> lines(count > 0 ? Grid().GetContours(1, count) : nullptr);
    chart.SetRepaint(repaint);
    int number = 1;
    for (int k = 1; lines && k <= lines->GetNumSeries(); ++k) {
      const PointSeries line = lines->GetSeries(k);
      const PointSeries::PointSeriesImp* points = line.GetImp();
      const int n = points ? points->GetNumPoints() : 0;
      if (n <= 1) continue;
      // From 1: the point half way along the line.
      int middle = n / 2 + 1;
      Xrt3dPoint p{-99, -99, -99};
      // With 5 points the middle is point 3, with 4 it is also 3. Since n is at least 2, middle is
      // at least 2, and stepping back one stays on a valid point.
      points->GetPoint(middle, &p.x, &p.y, &p.z);
      // A segment break is no place on the line: its neighbour is.
      if (IsSeparator(p)) points->GetPoint(--middle, &p.x, &p.y, &p.z);
      if (IsSeparator(p)) continue;
      char name[32], text[32];
      // The number advances only for lines that get a label, so the names run without gaps.
      std::snprintf(name, sizeof name, "cntlev%d", number++);
      std::snprintf(text, sizeof text, "%g", p.z);
      AddCoordLabel(name, p.x, p.y, p.z, text);
    }
  } catch (...) {
    chart.SetRepaint(repaint);
    m_updatingLabels = false;
    throw;
  }
  chart.SetRepaint(repaint);
  m_updatingLabels = false;
}

// Switched on while repainting is off, this only sets the flag; the labels are then made by
// SetUpdatePlot(true, true).
void Plot3DImp::SetUseContourLabels(bool on) {
  m_useContourLabels = on;
  if (on) {
    if (Chart3D()->GetRepaint()) UpdateContourLabels();
    return;
  }
  ChartDrawingHold hold(*Chart3D());
  FilterContourLabels();
}

void Plot3DImp::FilterContourLabels() {
  KeepAllButLevelLabels keep;
  Chart3D()->GetChart3DLabels().RemoveIf(keep);
}
