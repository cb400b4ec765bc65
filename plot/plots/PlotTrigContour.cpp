/*
 * Plots a function of three mixture components as contours on a square grid whose cells inside a
 * triangle carry values. FillPlotMatrix asks the FunctionTrig for its points, evaluates them and
 * writes the results into the grid; UpdateContourLabels later reads that grid back to find where
 * to put the level labels. CellToComponents and ComponentsToCell convert between grid cells and
 * component values, and labels, picking and contour work go through them. Draw lays the triangle
 * and its texts out with LayoutTrigOverlay, and Print, SaveImage and CopyToClipboard reach the
 * same overlay through Print. The number -99 stands for "no value" throughout.
 */
#include "plot/plots/PlotTrigContour.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/views/NamedColors.h"
#include "plot/window/PlotWindowHelpers.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"

namespace {
// Two decimals after the name: "A" and 0.5 give "A = 0.50". A name too long for the buffer is cut
// off by snprintf, not overrun.
std::string ComponentText(const std::string& name, double value) {
  char text[256];
  std::snprintf(text, sizeof text, "%s = %1.2f", name.c_str(), value);
  return text;
}
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::lround would
// give -3.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }
}  // namespace

// Computes positions and draws nothing, so the caller can run it with any measure function. With w
// = 600 and h = 400 the slanted side is sqrt(400² + 300²) = 500 long, which gives the full tick of
// 5 and a font scale of 1.
TrigOverlay LayoutTrigOverlay(const RECT& a, const TrigComponent c[3], const std::string names[3],
                              const std::function<SIZE(const std::string&)>& measure) {
  TrigOverlay o;
  const int w = a.right - a.left, h = a.bottom - a.top;
  const double side = std::sqrt(static_cast<double>(h) * h + static_cast<double>(w / 2) * (w / 2));
  o.side = side;
  // Too small for an overlay: only side is set, and drawn stays false for the caller to test.
  if (side < 10) return o;
  o.drawn = true;
  // Ticks shrink below a side of 300 and the font below 400: a side of 150 gives a tick of 2.5 and
  // a font scale of 0.375.
  o.tick = side < 300 ? side / 300 * 5 : 5;
  o.fontScale = side < 400 ? side / 400 : 1;
  // The first corner is repeated as the fourth point, so that drawing lines from point to point
  // closes the triangle.
  o.triangle[0] = POINT{a.right, a.bottom};
  o.triangle[1] = POINT{a.left + w / 2, a.top};
  o.triangle[2] = POINT{a.left, a.bottom};
  o.triangle[3] = POINT{a.right, a.bottom};
  const int t = static_cast<int>(o.tick);
  o.ticks[0][0] = POINT{a.left + w / 2, a.bottom + t};
  o.ticks[0][1] = POINT{a.left + w / 2, a.bottom - t};
  // The tick's half length along the normal of the slanted side, whose direction is (w / 2, h).
  // For w = 600, h = 400 and a tick of 5: dx = 400 * 5 / 500 = 4 and dy = 600 * 5 * 0.5 / 500 = 3.
  // The left side mirrors dx.
  const int dx = static_cast<int>(std::floor(h * o.tick / side + 0.5));
  const int dy = static_cast<int>(std::floor(w * o.tick * 0.5 / side + 0.5));
  o.ticks[1][0] = POINT{a.left + 3 * w / 4 + dx, a.top + h / 2 - dy};
  o.ticks[1][1] = POINT{a.left + 3 * w / 4 - dx, a.top + h / 2 + dy};
  o.ticks[2][0] = POINT{a.left + w / 4 - dx, a.top + h / 2 - dy};
  o.ticks[2][1] = POINT{a.left + w / 4 + dx, a.top + h / 2 + dy};

  // A width below 2 makes w / 2 zero; the angle is then set to a right angle instead of dividing
  // by it.
  const double angle = w / 2 > 0 ? std::atan(static_cast<double>(h) / (w / 2)) : 3.1415926 / 2;
  // Tenths of a degree, cut to a whole number: for h = 400 and w / 2 = 300 the angle is 53.13
  // degrees and the escapement 531.
  const int escapement = static_cast<int>(angle * 180 / 3.1415926 * 10);
  const double sa = std::sin(angle), ca = std::cos(angle);
  {
    // The left side lies opposite the right corner, where the third component is high, so it
    // carries that component's low value.
    const std::string text = ComponentText(names[2], c[2].displayLow);
    const double width = measure(text).cx;
    // The anchor is where the turned text starts: half its width back down the side from the
    // midpoint, then 10 * sa to the left and up to clear the line. The right side below starts
    // half a width up its slope instead, because its text runs downwards.
    o.texts.push_back({text, RoundHalfUp(a.left + w / 4 - width * ca / 2 - 10 * sa),
                       RoundHalfUp(a.top + h / 2 + width * sa / 2 - 10 * sa), escapement});
  }
  {
    const std::string text = ComponentText(names[1], c[1].displayLow);
    const double width = measure(text).cx;
    o.texts.push_back({text, RoundHalfUp(a.left + 3 * w / 4 - width * ca / 2 + 10 * sa),
                       RoundHalfUp(a.top + h / 2 - width * sa / 2 - 10 * sa), -escapement});
  }
  // Unturned texts. The position is worked out from the measured size, and y is a baseline, since
  // Draw selects TA_BASELINE; adding the text height to the bottom edge therefore puts the text
  // below it.
  auto flat = [&](const std::string& text, const std::function<POINT(SIZE)>& at) {
    const SIZE size = measure(text);
    const POINT p = at(size);
    o.texts.push_back({text, p.x, p.y, 0});
  };
  flat(ComponentText(names[1], c[1].displayHigh), [&](SIZE s) { return POINT{a.left, a.bottom + s.cy}; });
  flat(ComponentText(names[0], c[0].displayLow), [&](SIZE s) { return POINT{a.left + w / 2 - s.cx / 2, a.bottom + s.cy}; });
  flat(ComponentText(names[2], c[2].displayHigh), [&](SIZE s) { return POINT{a.right - s.cx, a.bottom + s.cy}; });
  flat(ComponentText(names[0], c[0].displayHigh), [&](SIZE s) { return POINT{a.left + w / 2 + 15, a.top + s.cy / 2 + 8}; });
  return o;
}

PlotTrigContourImp::PlotTrigContourImp(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : Plot3DImp(parent, rect, id, style) {}
PlotTrigContourImp::~PlotTrigContourImp() = default;

// The base class sets up first, so that the hidden axes, the contours and the missing grid lines
// are applied on top of its settings.
void PlotTrigContourImp::SetupPlot() {
  Plot3DImp::SetupPlot();
  for (int axis = 1; axis <= 3; ++axis) ShowAxis(axis, false);
  SetContoured(true);
  ShowGrid(false);
}

// n counts from 1. Cell conversion works with low and high, while the overlay texts and the border
// marks of TrigMoveOffBorder use the display pair. SetComponent(1, 0, 0.5, -99, 0.4) shows 0 to
// 0.4 but still spreads 0 to 0.5 over the grid.
void PlotTrigContourImp::SetComponent(int n, double low, double high, double displayLow, double displayHigh) {
  TrigComponent& c = m_components[n - 1];
  c.low = low;
  c.high = high;
  c.displayLow = displayLow == -99 ? low : displayLow;
  c.displayHigh = displayHigh == -99 ? high : displayHigh;
}

// Takes ownership: the function set before is deleted, and this one is deleted with the plot. Null
// removes it, after which FillPlotMatrix leaves the grid as it is.
void PlotTrigContourImp::SetFunctionTrig(FunctionTrig* function) { m_trig.reset(function); }

bool PlotTrigContourImp::CellToComponents(int row, int column, double& x1, double& x2, double& x3) const {
  const int n = const_cast<PlotTrigContourImp*>(this)->GetNumColumn();
  // A single column would make n - 1 zero in the divisions below.
  if (n < 2) return false;
  const double u = static_cast<double>(row) / (n - 1), v = static_cast<double>(column) / (n - 1);
  // With n = 5, row 2 and column 2 give u = v = 0.5 and the shares 0.5, 0.25 and 0.25. Row 0 and
  // column 4 give b3 = 0 - 0.5, which is outside the triangle.
  const double b1 = v, b3 = u - v / 2, b2 = 1 - b1 - b3;
  // Cells on the border have a share of zero that rounding can turn slightly negative; the
  // tolerance keeps them inside. On false the outputs are left untouched.
  const double eps = 1e-12;
  if (b1 < -eps || b2 < -eps || b3 < -eps) return false;
  x1 = m_components[0].low + b1 * (m_components[0].high - m_components[0].low);
  x2 = m_components[1].low + b2 * (m_components[1].high - m_components[1].low);
  x3 = m_components[2].low + b3 * (m_components[2].high - m_components[2].low);
  return true;
}

// The second component is not needed, because the shares add up to 1. The cell is rounded but not
// limited to the grid: values beyond low and high give a row or column beyond it.
bool PlotTrigContourImp::ComponentsToCell(double x1, double, double x3, TrigCell& cell) const {
  const int n = const_cast<PlotTrigContourImp*>(this)->GetNumColumn();
  const double range1 = m_components[0].high - m_components[0].low;
  const double range3 = m_components[2].high - m_components[2].low;
  if (n < 2 || range1 == 0 || range3 == 0) return false;
  // The inverse of CellToComponents: x1 gives the column, x3 and x1 the row.
  const double v = (x1 - m_components[0].low) / range1;
  // With n = 5 and ranges of 0 to 1, x1 = 0.5 and x3 = 0.25 give v = 0.5 and u = 0.25 + 0.25 =
  // 0.5, hence row 2 and column 2.
  const double u = (x3 - m_components[2].low) / range3 + v / 2;
  cell.row = static_cast<int>(std::lround(u * (n - 1)));
  cell.column = static_cast<int>(std::lround(v * (n - 1)));
  return true;
}

void PlotTrigContourImp::AddTrigLabel(const char* name, double x1, double x2, double x3, const char* text) {
  ChartDrawingHold hold(*Chart3D());
  // A reference cast: labels of another type throw std::bad_cast instead of giving null.
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Chart3D()->GetChart3DLabels());
  Chart3DLabel label = labels.AddLabel(name);
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  if (!labels.HasDefaultLabel()) {
    imp.SetFont3DSize(25);
    imp.GetInterior().SetBackgroundColor(OvPlot::GetRGB(static_cast<OvPlot::Color>(143)));
  }
  imp.SetText(text);
  TrigCell cell{0, 0};
  // Both early returns come after the label was added and given its text; they only skip attaching
  // it to a place.
  if (!ComponentsToCell(x1, x2, x3, cell)) return;
  if (m_trig && !m_trig->CheckCell(cell)) return;
  // Cells count from 0, so the origin plus the index times the delta is the cell's grid
  // coordinate.
  const Data3D& grid = Grid();
  // The floor of the cube: a contour plot is seen from above.
  imp.AttachCoord3D(grid.GetRowOrigin() + cell.row * grid.GetRowDelta(),
                    grid.GetColumnOrigin() + cell.column * grid.GetColumnDelta(), GetZMin());
}

namespace {
// Moves a mixture point off the border of the triangle in up to three
// rounds: a component below its display low + 5 % is raised to that mark
// at the cost of the larger of the other two; else one above its display
// high - 5 % is lowered to its mark in favour of the smaller one. Rounds go
// on while they raise. True when a round raised.
bool TrigMoveOffBorder(double x[3], const TrigComponent components[3]) {
  // With display ranges of 0 to 1 the marks are 0.05 and 0.95. The point (0, 0, 1) becomes (0.05,
  // 0, 0.95) in the first round and (0.05, 0.05, 0.9) in the second; the third raises nothing and
  // ends the loop.
  bool raisedAny = false;
  for (int round = 0; round < 3; ++round) {
    bool raised = false, lowered = false;
    for (int i = 0; i < 3 && !raised; ++i) {
      const TrigComponent& c = components[i];
      const double mark = c.displayLow + 0.05 * (c.displayHigh - c.displayLow);
      if (x[i] >= mark) continue;
      // j is the lower and k the higher index of the other two components. What one component
      // gains another loses, so the sum of the three stays the same.
      const int j = (i + 1) % 3 < (i + 2) % 3 ? (i + 1) % 3 : (i + 2) % 3;
      const int k = j == (i + 1) % 3 ? (i + 2) % 3 : (i + 1) % 3;
      const int from = x[k] >= x[j] ? k : j;  // the later one on a tie
      x[from] -= mark - x[i];
      x[i] = mark;
      raised = true;
    }
    // Runs only in a round that raised nothing, so such a round is also the last one.
    for (int i = 0; i < 3 && !raised && !lowered; ++i) {
      const TrigComponent& c = components[i];
      const double mark = c.displayHigh - 0.05 * (c.displayHigh - c.displayLow);
      if (x[i] <= mark) continue;
      const int j = (i + 1) % 3 < (i + 2) % 3 ? (i + 1) % 3 : (i + 2) % 3;
      const int k = j == (i + 1) % 3 ? (i + 2) % 3 : (i + 1) % 3;
      const int to = x[k] <= x[j] ? k : j;
      x[to] += x[i] - mark;
      x[i] = mark;
      lowered = true;
    }
    if (!raised) break;
    raisedAny = true;
  }
  return raisedAny;
}
}  // namespace

// Labels are placed by walking a straight line from the lowest to the highest grid value and
// marking where the response passes each contour level. Without a function the levels are still
// set up and filtered, but no such labels are added.
void PlotTrigContourImp::UpdateContourLabels() {
  ChartDrawingHold hold(*Chart3D());
  Contour& contour = GetContour();
  if (!IsCustomContourLevels() || contour.IsDefaultLevels()) {
    if (contour.GetNumLevels() == 1) contour.SetNumLevels(10);
    SetContourLevels(GetZMinValue(), GetZMaxValue(), -99);
    SetDefaultContourLevels(true);
  }
  FilterContourLabels();
  if (!m_trig) return;

  // The cells of the lowest and the highest value.
  const int rows = GetNumRow(), columns = GetNumColumn();
  const double hole = Grid().GetHoleValue();
  bool any = false;
  double lowest = -99, highest = -99;
  TrigCell low{0, 0}, high{0, 0};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const double v = GetZVal(c, r);
      if (v == hole) continue;
      // The first cell that is not a hole seeds both extremes, so one value can never need both
      // branches below. Equal values keep the cell found first, row by row.
      if (!any) {
        lowest = highest = v;
        low = high = TrigCell{r, c};
        any = true;
      } else if (v < lowest) {
        lowest = v;
        low = TrigCell{r, c};
      } else if (v > highest) {
        highest = v;
        high = TrigCell{r, c};
      }
    }
  if (!any) return;
  double a[3], b[3];
  // Both ends must be inside the triangle and accepted by the function; otherwise no line is drawn
  // through the region and no label is added.
  if (!CellToComponents(low.row, low.column, a[0], a[1], a[2]) || !m_trig->CheckComponents(a[0], a[1], a[2])) return;
  if (!CellToComponents(high.row, high.column, b[0], b[1], b[2]) || !m_trig->CheckComponents(b[0], b[1], b[2])) return;
  double lowZ = lowest, highZ = highest;
  // A raised point no longer sits on its grid cell, so its response is evaluated again; lowZ and
  // highZ then bound the levels below.
  if (TrigMoveOffBorder(a, m_components)) m_trig->Evaluate(1, &a[0], &a[1], &a[2], &lowZ);
  if (TrigMoveOffBorder(b, m_components)) m_trig->Evaluate(1, &b[0], &b[1], &b[2], &highZ);

  // 100 samples along the line, by repeated steps.
  constexpr int kSamples = 100;
  std::vector<double> s1(kSamples), s2(kSamples), s3(kSamples), z(kSamples, -99);
  // Each step is a hundredth of the way, so the samples run from the start to 99 hundredths and
  // stop just short of the far end.
  const double step[3] = {(b[0] - a[0]) / kSamples, (b[1] - a[1]) / kSamples, (b[2] - a[2]) / kSamples};
  double p[3] = {a[0], a[1], a[2]};
  for (int j = 0; j < kSamples; ++j) {
    s1[j] = p[0];
    s2[j] = p[1];
    s3[j] = p[2];
    for (int i = 0; i < 3; ++i) p[i] += step[i];
  }
  m_trig->Evaluate(kSamples, s1.data(), s2.data(), s3.data(), z.data());

  std::vector<double> levels;
  for (int n = 1; n <= contour.GetNumLevels(); ++n) {
    const double level = contour.GetLevel(n);
    // Levels at or beyond the end values are dropped, as the line does not cross them.
    if (level > lowZ && level < highZ) levels.push_back(level);
  }
  size_t next = 0;
  int number = 1;
  for (int j = 0; j < kSamples && next < levels.size(); ++j)
    while (next < levels.size() && levels[next] < z[j]) {
      const double level = levels[next++];
      // The nearer of the two samples around the crossing gets the label: for level 10 between
      // values 8 and 13 the distances are 2 and 3, so the earlier sample wins. The first sample
      // has no predecessor.
      const int at = j > 0 && std::fabs(z[j - 1] - level) < std::fabs(z[j] - level) ? j - 1 : j;
      char name[32], text[32];
      // The number counts labels placed, not contour levels, so the names have no gaps when levels
      // were dropped.
      std::snprintf(name, sizeof name, "cntlev%d", number++);
      std::snprintf(text, sizeof text, "%g", level);
      AddTrigLabel(name, s1[at], s2[at], s3[at], text);
    }
}

void PlotTrigContourImp::FillPlotMatrix() {
  if (!m_trig) return;
  const int n = GetNumColumn();
  if (n < 1) return;
  const double hole = Grid().GetHoleValue();
  // Starts as all holes, so cells the function does not list stay empty.
  std::vector<std::vector<double>> values(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), hole));
  std::vector<TrigCell> cells;
  std::vector<double> x1, x2, x3;
  const int count = m_trig->GetGridPoints(n, cells, x1, x2, x3);
  // Only as many points as every list holds.
  const size_t used = std::min({static_cast<size_t>(std::max(0, count)), cells.size(), x1.size(), x2.size(), x3.size()});
  std::vector<double> z(used, -99);
  if (used > 0) m_trig->Evaluate(static_cast<int>(used), x1.data(), x2.data(), x3.data(), z.data());
  double lo = -99, hi = -99;
  for (size_t i = 0; i < used; ++i) {
    const TrigCell& cell = cells[i];
    // The cells come from the caller's function; one outside the grid would index past the
    // vectors.
    if (cell.row < 0 || cell.row >= n || cell.column < 0 || cell.column >= n) continue;
    values[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = z[i];
    // A result of -99 is stored in the grid but kept out of the range. For 3, -99 and 7 the range
    // is 3 to 7.
    if (z[i] == -99) continue;
    if (lo == -99 || z[i] < lo) lo = z[i];
    if (hi == -99 || z[i] > hi) hi = z[i];
  }
  // Without a single usable value the previous z range stays.
  if (lo != -99) {
    SetZRange(lo, hi);
    SetZScale(lo, hi, -99);
  }
  // The matrix is n by n, with n taken from the columns, so the row count is matched before the
  // values go in.
  if (GetNumRow() != n) Grid().SetNumRows(n);
  Grid().SetGridValues(values);
}

void PlotTrigContourImp::TransferData() {
  // The grid is filled before the base class transfers, so that step finds the function's current
  // values in it.
  FillPlotMatrix();
  Plot3DImp::TransferData();
}

// The values belong to the picked grid cell, not to the exact pixel. Failure sets every output to
// -99.
bool PlotTrigContourImp::GetTrigCoord(const CPoint& pixel, double& x1, double& x2, double& x3, double& z) {
  int row = 0, column = 0, distance = 0;
  if (!Chart3D()->GetChart3DGroup().Pick(POINT{pixel.x, pixel.y}, &row, &column, &distance)) {
    x1 = x2 = x3 = z = -99;
    return false;
  }
  // Without a function the pick alone decides: true is returned and the outputs keep what the
  // caller had in them.
  if (!m_trig) return true;
  double a = 0, b = 0, c = 0;
  // Pick counts rows and columns from 1, CellToComponents from 0.
  if (!CellToComponents(row - 1, column - 1, a, b, c) || !m_trig->CheckComponents(a, b, c)) {
    x1 = x2 = x3 = z = -99;
    return false;
  }
  x1 = a;
  x2 = b;
  x3 = c;
  m_trig->Evaluate(1, &x1, &x2, &x3, &z);
  return true;
}

TrigOverlay PlotTrigContourImp::Overlay(const RECT& area, const std::function<SIZE(const std::string&)>& measure) const {
  return LayoutTrigOverlay(area, m_components, m_names, measure);
}

void PlotTrigContourImp::Draw(HDC handle, const CRect& rect) {
  CDC* dc = CDC::FromHandle(handle);
  if (dc) {
    CRect area;
    GetPlotAreaRect(area);
    area.OffsetRect(rect.left, rect.top);
    CFont probe;
    probe.CreatePointFont(100, "Arial", dc);
    LOGFONT base{};
    probe.GetLogFont(&base);
    CFont measureFont;
    // A first pass without text sizes: drawn and fontScale depend on the area alone, and the scale
    // is needed to make the font that the second pass measures with.
    const TrigOverlay first = Overlay(area, [](const std::string&) { return SIZE{0, 0}; });
    if (first.drawn) {
      LOGFONT scaled = base;
      // Rounding down makes a negative height larger in size: -13 at a scale of 0.5 is -6.5 and
      // becomes -7.
      scaled.lfHeight = static_cast<LONG>(std::floor(base.lfHeight * first.fontScale));
      measureFont.CreateFontIndirect(&scaled);
      CFont* old = dc->SelectObject(&measureFont);
      const TrigOverlay o = Overlay(area, [&](const std::string& text) {
        const CSize s = dc->GetTextExtent(CString(text.c_str()));
        return SIZE{s.cx, s.cy};
      });
      CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
      CPen* oldPen = dc->SelectObject(&pen);
      dc->MoveTo(o.triangle[0]);
      for (int i = 1; i < 4; ++i) dc->LineTo(o.triangle[i]);
      for (const auto& tick : o.ticks) {
        dc->MoveTo(tick[0]);
        dc->LineTo(tick[1]);
      }
      dc->SetTextAlign(TA_BASELINE);
      for (const TrigOverlay::Text& t : o.texts) {
        LOGFONT turned = scaled;
        // A GDI font carries its own rotation, so each text gets a font of its own, which is
        // deselected again before it is destroyed.
        turned.lfEscapement = turned.lfOrientation = t.escapement;
        CFont font;
        font.CreateFontIndirect(&turned);
        CFont* before = dc->SelectObject(&font);
        dc->TextOut(t.x, t.y, CString(t.text.c_str()));
        dc->SelectObject(before);
      }
      // The old pen and font go back before the local ones are destroyed, as a GDI object must not
      // be deleted while selected.
      dc->SelectObject(oldPen);
      dc->SelectObject(old);
    }
  }
  Plot3DImp::Draw(handle, rect);
}

void PlotTrigContourImp::Print(HDC dc, const CRect& rect, FileFormat format) {
  // The chart is printed first so that the overlay lands on top of it.
  Plot3DImp::Print(dc, rect, format);
  CDC* target = CDC::FromHandle(dc);
  if (!target) return;
  // The overlay is laid out in logical units, as the chart was drawn.
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // Uses the mapping the dc has after the base class printed.
  target->DPtoLP(corners, 2);
  Draw(dc, CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
}

namespace {

// The extension after the last dot, in lower case; empty without a dot.
std::string TrigPictureExtension(const char* path) {
  const std::string name(path ? path : "");
  const std::size_t dot = name.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: "/a.b/plot" has no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  // The cast to unsigned char is required: tolower is undefined for negative char values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool PlotTrigContourImp::SaveImage(const char* path) {
  static const struct {
    const char* extension;
    ovch::PictureFormat format;
  } kFormats[] = {{"png", ovch::PictureFormat::Png}, {"bmp", ovch::PictureFormat::Bmp},
                  {"jpg", ovch::PictureFormat::Jpeg}, {"jpeg", ovch::PictureFormat::Jpeg},
                  {"emf", ovch::PictureFormat::Emf}, {"svg", ovch::PictureFormat::Svg},
                  {"pdf", ovch::PictureFormat::Pdf}};
  const std::string ext = TrigPictureExtension(path);
  const auto* kind = std::find_if(std::begin(kFormats), std::end(kFormats),
                                  [&](const auto& f) { return ext == f.extension; });
  // This also catches a null path, whose extension is empty, before the path is used below.
  if (kind == std::end(kFormats)) return false;
  CRect plot;
  GetPlotRect(plot);
  const int width = plot.Width(), height = plot.Height();
  if (width <= 0 || height <= 0) return false;
  // An existing picture of that name is replaced, or the save fails.
  std::error_code error;
  // Reached only after the format and the size were accepted, so a refused save leaves the
  // existing file in place.
  if (std::filesystem::exists(path, error) && !std::filesystem::remove(path, error)) return false;
  const FileFormat printFormat = kind->format == ovch::PictureFormat::Emf ? 2 : 0;
  // The chart is printed through a CDC attached to the surface of the cairo context, so the file
  // shows what Print draws. If attaching fails, nothing is drawn.
  return ovch::WritePicture(path, kind->format, width, height, [&](cairo_t* cr) {
    CDC dc;
    if (!dc.AttachSurface(cairo_get_target(cr))) return;
    Print(dc.GetSafeHdc(), CRect(0, 0, width, height), printFormat);
  });
}

void PlotTrigContourImp::CopyToClipboard(FileFormat format) {
  CWnd* window = CWnd::FromHandle(GetPlotWnd());
  if (!window) return;
  if (format == 0) {
    OvPlot::PutPictureOnClipboard(window->GetSafeHwnd(), OvPlot::DrawWindowSizedDIB(window, [this](CDC& dc, const CRect& r) {
                                    Print(dc.GetSafeHdc(), r, 0);
                                  }));
    return;
  }
  if (format != 1 && format != 2) return;
  // The vector picture goes through a file of its own.
  const std::string temp =
      std::filesystem::temp_directory_path().string() + "/oz-trig-copy-" + std::to_string(::getpid()) + ".svg";
  std::string svg;
  // The process id in the name keeps two running programs from writing the same file. The file is
  // read whole and then removed, whether or not the save worked.
  if (SaveImage(temp.c_str())) {
    std::ifstream in(temp, std::ios::binary);
    svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code error;
  std::filesystem::remove(temp, error);
  // An empty picture returns before the clipboard is emptied, so its old content survives a failed
  // save.
  if (svg.empty() || !::OpenClipboard(window->GetSafeHwnd())) return;
  ::EmptyClipboard();
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, svg.size())) {
    std::copy(svg.begin(), svg.end(), static_cast<char*>(GlobalLock(block)));
    GlobalUnlock(block);
    // After a successful call the system owns the block, so it is freed here only on failure.
    if (!::SetClipboardData(CF_ENHMETAFILE, block)) GlobalFree(block);
  }
  ::CloseClipboard();
}

// Delegates so that one new imp reaches both the base class and m_trig, which keeps its full type
// for the calls Plot3D does not offer.
PlotTrigContour::PlotTrigContour(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : PlotTrigContour(new PlotTrigContourImp(parent, rect, id, style)) {}
PlotTrigContour::PlotTrigContour(PlotTrigContourImp* imp) : Plot3D(imp), m_trig(imp) {}
// The copy points at the same imp as the original, so a component set through one is seen through
// the other.
PlotTrigContour::PlotTrigContour(PlotTrigContour& other) : Plot3D(other), m_trig(other.m_trig) {}
PlotTrigContour::~PlotTrigContour() = default;
