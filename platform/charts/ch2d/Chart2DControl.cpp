#include "platform/charts/ch2d/Chart2DControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/charts/ch2d/ChartWindow2D.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/window/GdiObjects.h"

namespace ovch {

namespace {
#define OZ_CHART_PROPERTY(id, name, kind, def, bytes, copies) \
  {id, #name, ValueKind::kind, static_cast<double>(def), bytes, copies != 0},
const PropertyInfo kChartProperties2D[] = {
#include "platform/charts/ch2d/Xrt2dProperties.def"
};
const PropertyInfo kTextAreaProperties2D[] = {
#include "platform/charts/ch2d/Xrt2dTextAreaProperties.def"
};
const PropertyInfo kPointStyleProperties2D[] = {
#include "platform/charts/ch2d/Xrt2dPointStyleProperties.def"
};
#undef OZ_CHART_PROPERTY

void* CopyDataObject2D(ValueKind, const void* value) {
  return new XrtDataObject(*static_cast<const XrtDataObject*>(value));
}
void DestroyDataObject2D(ValueKind, void* value) { delete static_cast<XrtDataObject*>(value); }

// A value the caller sets switches its automatic flag off.
int AutoFlagOf2D(int id) {
  switch (id) {
  case 2816: return 3584;
  case 2817: return 3585;
  case 1536: return 3586;
  case 1537: return 3587;
  case 2824: return 3619;
  case 2825: return 3620;
  case 2826: return 3621;
  case 2827: return 3622;
  case 1798: return 3603;
  case 1799: return 3604;
  case 1800: return 3605;
  case 1801: return 3600;
  case 1802: return 3601;
  case 1803: return 3602;
  case 1809: return 3614;
  case 1810: return 3615;
  case 1820: return 3633;
  case 2304: return 3616;
  case 2305: return 3617;
  case 2306: return 3618;
  default: return 0;
  }
}

constexpr COLORREF kSeriesColours[] = {0x0000C0, 0x00A000, 0xC00000, 0x00A0C0, 0xA000A0, 0xA0A000, 0x404040, 0x0060FF};
}  // namespace

const PropertyTable& ChartTable2D() {
  static const PropertyTable table(std::begin(kChartProperties2D), std::end(kChartProperties2D));
  return table;
}
const PropertyTable& TextAreaTable2D() {
  static const PropertyTable table(std::begin(kTextAreaProperties2D), std::end(kTextAreaProperties2D));
  return table;
}
const PropertyTable& PointStyleTable2D() {
  static const PropertyTable table(std::begin(kPointStyleProperties2D), std::end(kPointStyleProperties2D));
  return table;
}

XrtDataStyle DefaultDataStyle(int n) {
  XrtDataStyle style{};
  int k = n < 0 ? 0 : n;
  style.lpat = 1;
  style.fpat = 2;
  style.color = kSeriesColours[k % 8];
  style.width = 1;
  style.point = 2 + (k % 15);
  style.pcolor = kSeriesColours[k % 8];
  style.psize = 6;
  return style;
}

void DefaultChartFont(void* logFont) {
  LOGFONT font{};
  font.lfHeight = -12;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
  std::memcpy(logFont, &font, sizeof font);
}

Chart2DControl::Chart2DControl(int handle, const RECT& rect, HWND parent)
    : ChartControlBase(handle, rect, ChartTable2D(), OwnedValueHooks{&CopyDataObject2D, &DestroyDataObject2D}) {
  LOGFONT font;
  DefaultChartFont(&font);
  for (int id : {2048, 2049, 2050, 2051}) m_values.SetRecord(id, &font);
  // Grid lines start hidden in grey, marker lines solid black.
  const XrtDataStyle grid{1, 1, 0x00C0C0C0, 1, 1, 0, 0, 0, 0}, marker{2, 1, 0x00000000, 1, 1, 0, 0, 0, 0};
  for (int id : {1026, 1027, 1028}) m_values.SetRecord(id, &grid);
  for (int id : {1029, 1030}) m_values.SetRecord(id, &marker);
  if (parent) m_window = std::make_unique<ChartWindow2D>(*this, rect, parent);
}

Chart2DControl::~Chart2DControl() {
  if (m_window) m_window->Detach();
}

HWND Chart2DControl::Window() const { return m_window ? m_window->GetSafeHwnd() : nullptr; }
CWnd* Chart2DControl::WindowObject() const { return m_window.get(); }

bool Chart2DControl::SetValues(va_list args) {
  std::vector<int> changed;
  const bool ok = SetListLogged(args, "XrtSetValues", changed);
  m_repaintSwitches += static_cast<uint64_t>(std::count(changed.begin(), changed.end(), 273));
  const bool imagesRead = AfterSet(changed);
  return ok && imagesRead;
}

const ChartImage* Chart2DControl::Image(int id) const {
  auto it = m_images.find(id);
  return it == m_images.end() ? nullptr : it->second.get();
}

int Chart2DControl::ChartType(int group) const { return m_values.GetInt(group == 2 ? 20737 : 20736); }

int Chart2DControl::SetsPerSeries(int group) const {
  switch (ChartType(group)) {
  case kChartCandle:
  case kChartHiLo: return 4;
  case kChartBubble: return 2;
  default: return 1;
  }
}

bool Chart2DControl::AfterSet(const std::vector<int>& ids) {
  bool repaint = false, imagesRead = true;
  for (int id : ids) {
    if (id >= 4096 && id <= 4101) {
      // An empty name removes the picture; one that cannot be read leaves
      // the interior plain and fails the call.
      const std::string path = m_values.GetText(id);
      std::shared_ptr<const ChartImage> image(path.empty() ? nullptr : ReadImageFile(path).release());
      if (!path.empty() && !image) imagesRead = false;
      if (image) m_images[id] = image;
      else m_images.erase(id);
    }
    if (int flag = AutoFlagOf2D(id)) m_values.SetInt(flag, 0);
    if (id >= 1811 && id <= 1816) m_fixedByCaller.insert(id);
    if (id == 273) repaint = m_values.GetInt(273) != 0;
  }
  if (repaint || (!ids.empty() && m_values.GetInt(273))) Redraw();
  return imagesRead;
}

bool Chart2DControl::GetValues(va_list args) {
  Geometry();
  return GetListLogged(args, "XrtGetValues");
}

const XrtDataObject* Chart2DControl::Data(int group) const {
  return static_cast<const XrtDataObject*>(m_values.GetOwned(group == 2 ? 769 : 768));
}

XrtDataStyle* Chart2DControl::Style(int group, int n) {
  if (n < 0 || n > 100000) return nullptr;
  auto& styles = m_styles[group == 2 ? 1 : 0];
  if (static_cast<int>(styles.size()) <= n) styles.resize(static_cast<size_t>(n) + 1);
  if (!styles[static_cast<size_t>(n)]) styles[static_cast<size_t>(n)] = std::make_unique<XrtDataStyle>(DefaultDataStyle(n));
  return styles[static_cast<size_t>(n)].get();
}

const XrtDataStyle* Chart2DControl::ExistingStyle(int group, int n) const {
  const auto& styles = m_styles[group == 2 ? 1 : 0];
  return n >= 0 && n < static_cast<int>(styles.size()) ? styles[static_cast<size_t>(n)].get() : nullptr;
}

void Chart2DControl::SetStyle(int group, int n, const XrtDataStyle& style) {
  if (XrtDataStyle* own = Style(group, n)) *own = style;
}

bool Chart2DControl::RemoveStyle(int group, int n) {
  auto& styles = m_styles[group == 2 ? 1 : 0];
  if (n < 0 || n >= static_cast<int>(styles.size())) return false;
  styles.erase(styles.begin() + n);
  return true;
}

std::vector<std::string> Chart2DControl::SetLabels(int group) const { return m_values.GetLines(group == 2 ? 3329 : 3328); }

void Chart2DControl::StoreSetLabels(int group, const std::vector<std::string>& labels) {
  m_values.SetLines(group == 2 ? 3329 : 3328, labels);
}

const char* Chart2DControl::SetLabelText(int group, int index) const {
  const std::vector<std::string>* lines = m_values.LinesOf(group == 2 ? 3329 : 3328);
  return lines && index >= 0 && index < static_cast<int>(lines->size()) ? (*lines)[static_cast<size_t>(index)].c_str()
                                                                         : nullptr;
}

std::vector<Chart2DControl::LegendEntry> Chart2DControl::LegendEntries() const {
  std::vector<LegendEntry> entries;
  for (int group = 1; group <= 2; ++group) {
    const std::vector<std::string> names = SetLabels(group);
    const XrtDataObject* data = Data(group);
    for (size_t s = 0; s < names.size(); ++s) {
      // A label beyond the data's sets names no series (one left from a
      // plot that had more), a hidden set a series that is not drawn, and
      // an empty label a series that is left out of the legend.
      const size_t first = s * static_cast<size_t>(SetsPerSeries(group));
      if (data != nullptr && (first >= data->y.size() || (first < data->display.size() && data->display[first] == 2)))
        continue;
      if (names[s].empty()) continue;
      entries.push_back({group, static_cast<int>(s), names[s]});
    }
  }
  return entries;
}

namespace {
// The decimal number a real property read back as a float stands for: a
// spacing of 0.1 comes back as 0.100000001, and fifty of those run past an
// axis end of 5, so the last number would be lost.
double DecimalOfFloat(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
  double decimal = value;
  if (written.ec == std::errc() && std::from_chars(text, written.ptr, decimal).ec == std::errc()) return decimal;
  return value;
}

Placement PlacementOf(const PropertyStore& values, int flag, int value) {
  return Placement{values.GetInt(flag) != 0, values.GetInt(value)};
}

// The range of a group's plotted values along x or y; with two sets per
// series (bubbles) the size sets are left out, and y values are divided by
// the axis multiplier when scale is not 1.
void DataRange(const XrtDataObject* data, bool wantX, double& lo, double& hi, int setsPerSeries = 1,
               double scale = 1) {
  if (!data) return;
  for (size_t s = 0; s < data->y.size(); ++s) {
    if (s < data->display.size() && data->display[s] == 2) continue;
    if (setsPerSeries == 2 && s % 2 == 1) continue;
    const std::vector<float>& ys = data->y[s];
    const std::vector<float>& xs = data->type == 1 ? data->x[0] : data->x[s];
    for (size_t p = 0; p < ys.size(); ++p) {
      double yv = ys[p];
      double xv = p < xs.size() ? xs[p] : static_cast<double>(p);
      if (yv == data->hole || xv == data->hole || !std::isfinite(yv) || !std::isfinite(xv)) continue;
      double v = wantX ? xv : yv / scale;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

// The x values of the first set of a group, holes left out.
std::vector<double> FirstSetX(const XrtDataObject* data) {
  std::vector<double> xs;
  if (!data || data->y.empty()) return xs;
  const std::vector<float>& xv = data->x[0];
  for (size_t p = 0; p < data->y[0].size(); ++p) {
    double x = p < xv.size() ? xv[p] : static_cast<double>(p);
    if (x != data->hole && std::isfinite(x)) xs.push_back(x);
  }
  return xs;
}
}  // namespace

ChartGeometry2D Chart2DControl::Geometry() {
  // Every picking and mapping call asks for the geometry, and a hit test or
  // a marking asks once per point: building it scans all the data, so it is
  // kept until a value, the data or the size changes.
  const int width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
  // The repaint switch (273), which the plot turns off and on around every
  // change it makes, changes nothing of the geometry.
  const uint64_t revision = m_values.Revision() - m_repaintSwitches;
  if (m_geometryKept && m_keptRevision == revision && m_keptWidth == width && m_keptHeight == height)
    return m_keptGeometry;
  m_keptGeometry = BuildGeometry();
  ++m_geometryBuilds;
  // The build writes its automatic values back: what it keeps is what
  // follows those writes.
  m_keptRevision = m_values.Revision() - m_repaintSwitches;
  m_keptWidth = width;
  m_keptHeight = height;
  m_geometryKept = true;
  return m_keptGeometry;
}

ChartGeometry2D Chart2DControl::BuildGeometry() {
  ChartGeometry2D g;
  LayoutInput in;
  in.width = m_rect.right - m_rect.left;
  in.height = m_rect.bottom - m_rect.top;
  in.areaX = PlacementOf(m_values, 3584, 2816);
  in.areaY = PlacementOf(m_values, 3585, 2817);
  in.areaWidth = PlacementOf(m_values, 3586, 1536);
  in.areaHeight = PlacementOf(m_values, 3587, 1537);
  in.marginLeft = PlacementOf(m_values, 3620, 2825);
  in.marginRight = PlacementOf(m_values, 3621, 2826);
  in.marginTop = PlacementOf(m_values, 3622, 2827);
  in.marginBottom = PlacementOf(m_values, 3619, 2824);
  in.headerLines = static_cast<int>(m_values.GetLines(3332).size());
  in.footerLines = static_cast<int>(m_values.GetLines(3333).size());
  in.legendShown = m_values.GetInt(257) != 0;
  in.legendAnchor = m_values.GetInt(16896);
  in.legendEntries = static_cast<int>(LegendEntries().size());
  in.y2Shown = m_values.GetInt(260) != 0;
  g.layout = ComputeLayout(in);
  const Layout& L = g.layout;
  auto writeBack = [&](int flag, int id, int value) {
    if (m_values.GetInt(flag)) m_values.SetInt(id, value);
  };
  writeBack(3584, 2816, L.area.left);
  writeBack(3585, 2817, L.area.top);
  writeBack(3586, 1536, L.area.Width());
  writeBack(3587, 1537, L.area.Height());
  writeBack(3620, 2825, L.marginLeft);
  writeBack(3621, 2826, L.marginRight);
  writeBack(3622, 2827, L.marginTop);
  writeBack(3619, 2824, L.marginBottom);
  m_values.SetInt(2818, L.header.left);
  m_values.SetInt(2819, L.header.top);
  m_values.SetInt(1538, L.header.Width());
  m_values.SetInt(1539, L.header.Height());
  m_values.SetInt(2820, L.footer.left);
  m_values.SetInt(2821, L.footer.top);
  m_values.SetInt(1540, L.footer.Width());
  m_values.SetInt(1541, L.footer.Height());
  m_values.SetInt(2822, L.legend.left);
  m_values.SetInt(2823, L.legend.top);
  m_values.SetInt(1542, L.legend.Width());
  m_values.SetInt(1543, L.legend.Height());

  // Axis k: 0 x, 1 y, 2 y2; identifiers are consecutive per axis except the
  // y2 origin and grid spacing.
  const double inf = std::numeric_limits<double>::infinity();
  double xlo = inf, xhi = -inf, ylo = inf, yhi = -inf, y2lo = inf, y2hi = -inf;
  // Group 2 is drawn against the second y axis, which is the first one
  // times the multiplier; its values widen the y range divided by it.
  double multiplier = m_values.GetReal(1817);
  if (!(std::fabs(multiplier) > 1e-30) || !std::isfinite(multiplier)) multiplier = 1;
  DataRange(Data(1), true, xlo, xhi, SetsPerSeries(1));
  DataRange(Data(2), true, xlo, xhi, SetsPerSeries(2));
  DataRange(Data(1), false, ylo, yhi, SetsPerSeries(1));
  DataRange(Data(2), false, ylo, yhi, SetsPerSeries(2), multiplier);
  // Bars and boxes stand half a point spacing inside the x range, and bars
  // reach down (or up) to the origin.
  for (int group = 1; group <= 2; ++group) {
    const int type = ChartType(group);
    if ((type != kChartBar && type != kChartCandle) || !Data(group) || !(xlo <= xhi)) continue;
    const double half = PointSpacing(FirstSetX(Data(group))) / 2;
    xlo = std::min(xlo, xlo - half);
    xhi = std::max(xhi, xhi + half);
    if (type == kChartBar && ylo <= yhi) {
      const double origin = group == 2 ? m_values.GetReal(1819) / multiplier : m_values.GetReal(1805);
      ylo = std::min(ylo, origin);
      yhi = std::max(yhi, origin);
    }
  }
  if (ylo <= yhi) {
    y2lo = std::min(ylo * multiplier, yhi * multiplier);
    y2hi = std::max(ylo * multiplier, yhi * multiplier);
  }
  double lo[3] = {xlo, ylo, y2lo}, hi[3] = {xhi, yhi, y2hi};
  AxisScale* scales[3] = {&g.x, &g.y, &g.y2};
  for (int k = 0; k < 3; ++k) {
    bool haveData = lo[k] <= hi[k];
    if (haveData) {
      m_values.SetReal(1792 + k, lo[k]);
      m_values.SetReal(1795 + k, hi[k]);
    }
    AxisScale s = haveData ? NiceScale(lo[k], hi[k]) : NiceScale(0, 1);
    if (m_fixedByCaller.count(1814 + k)) s.min = m_values.GetReal(1814 + k);
    if (m_fixedByCaller.count(1811 + k)) s.max = m_values.GetReal(1811 + k);
    if (k == 2 && !m_fixedByCaller.count(1816) && !m_fixedByCaller.count(1813)) {
      // The second axis shows the first one's range times the multiplier.
      s.min = std::min(g.y.min * multiplier, g.y.max * multiplier);
      s.max = std::max(g.y.min * multiplier, g.y.max * multiplier);
      s.step = g.y.step * std::fabs(multiplier);
      s.precision = NiceScale(s.min, s.max).precision;
    }
    if (s.max <= s.min) s.max = s.min + 1;
    if (m_fixedByCaller.count(1814 + k) || m_fixedByCaller.count(1811 + k)) {
      AxisScale refit = NiceScale(s.min, s.max);
      s.step = refit.step;
      s.precision = refit.precision;
    }
    if (!m_values.GetInt(3603 + k)) {
      double spacing = DecimalOfFloat(m_values.GetReal(1798 + k));
      if (spacing > 0 && (s.max - s.min) / spacing <= 200) s.step = spacing;
    } else {
      m_values.SetReal(1798 + k, s.step);
    }
    if (!m_values.GetInt(3616 + k)) {
      s.precision = std::clamp(m_values.GetInt(2304 + k), 0, 12);
    } else {
      // Getters read the decimals of the range's own spacing, which the
      // axis dialog compares with its copy of the axis; the numbers are
      // written with the decimals the spacing they stand at needs, which
      // a caller's spacing may change (0.5 on a range of -6 to 6 needs one
      // decimal, where the range's own spacing of 2 needs none). The
      // decades of a logarithmic axis keep the range's decimals.
      m_values.SetInt(2304 + k, s.precision);
      if (m_values.GetInt(266 + k) == 0) s.precision = StepPrecision(s.step);
    }
    s.logarithmic = m_values.GetInt(266 + k) != 0;
    s.reversed = m_values.GetInt(269 + k) != 0;
    if (k == 2 && multiplier < 0 && !m_fixedByCaller.count(1816) && !m_fixedByCaller.count(1813))
      s.reversed = !s.reversed;
    m_values.SetReal(1814 + k, s.min);
    m_values.SetReal(1811 + k, s.max);
    *scales[k] = s;
  }
  return g;
}

const AxisScale& Chart2DControl::ScaleOfGroup(const ChartGeometry2D& g, int group) const {
  return group == 2 ? g.y2 : g.y;
}

namespace {
int RegionAt(const Layout& L, int px, int py) {
  if (!L.window.Contains(px, py) || px == L.window.right || py == L.window.bottom) return XRT_REGION_NONE;
  if (L.plot.Contains(px, py)) return XRT_REGION_PLOT;
  if (L.header.Height() > 0 && L.header.Contains(px, py)) return XRT_REGION_HEADER;
  if (L.footer.Height() > 0 && L.footer.Contains(px, py)) return XRT_REGION_FOOTER;
  if (L.legend.Width() > 0 && L.legend.Contains(px, py)) return XRT_REGION_LEGEND;
  return XRT_REGION_AREA;
}
}  // namespace

int Chart2DControl::Map(int group, int px, int py, XrtMapResult* result) {
  ChartGeometry2D g = Geometry();
  int region = RegionAt(g.layout, px, py);
  if (result) {
    result->pix_x = px;
    result->pix_y = py;
    result->region = region;
    result->x = static_cast<float>(PixelToValue(g.layout, g.x, true, px));
    result->y = static_cast<float>(PixelToValue(g.layout, ScaleOfGroup(g, group), false, py));
  }
  return region;
}

int Chart2DControl::Unmap(int group, double x, double y, XrtMapResult* result) {
  ChartGeometry2D g = Geometry();
  int px = static_cast<int>(std::lround(ValueToPixel(g.layout, g.x, true, x)));
  int py = static_cast<int>(std::lround(ValueToPixel(g.layout, ScaleOfGroup(g, group), false, y)));
  int region = RegionAt(g.layout, px, py);
  if (result) {
    result->pix_x = px;
    result->pix_y = py;
    result->region = region;
    result->x = static_cast<float>(x);
    result->y = static_cast<float>(y);
  }
  return region;
}

double Chart2DControl::XOf(const XrtDataObject& data, size_t set, size_t point) const {
  const std::vector<float>& xs = data.type == 1 ? data.x[0] : data.x[set];
  return point < xs.size() ? xs[point] : static_cast<double>(point);
}

XrtDataStyle Chart2DControl::LookOf(int group, int set, int point) const {
  const XrtDataStyle* own = ExistingStyle(group, set);
  XrtDataStyle look = own ? *own : DefaultDataStyle(set);
  for (int handle : m_pointStyles) {
    const PointStyle2D* ps = FindPointStyle2D(handle);
    if (!ps || ps->values->GetInt(17920) != group || ps->values->GetInt(2304) != set ||
        ps->values->GetInt(2305) != point)
      continue;
    if (const unsigned char* rec = ps->values->GetRecord(1024)) std::memcpy(&look, rec, sizeof look);
  }
  return look;
}

namespace {
bool KeyBefore(const Chart2DControl::PointLooks2D::Entry& a, const Chart2DControl::PointLooks2D::Entry& b) {
  return a.first < b.first;
}
}  // namespace

std::vector<Chart2DControl::PointLooks2D::Entry>::const_iterator Chart2DControl::PointLooks2D::FirstOfSet(
    int set) const {
  return std::lower_bound(looks.begin(), looks.end(), Entry{{set, std::numeric_limits<int>::min()}, XrtDataStyle{}}, KeyBefore);
}

const XrtDataStyle* Chart2DControl::PointLooks2D::Find(int set, int point) const {
  const auto it = std::lower_bound(looks.begin(), looks.end(), Entry{{set, point}, XrtDataStyle{}}, KeyBefore);
  return it != looks.end() && it->first == std::make_pair(set, point) ? &it->second : nullptr;
}

Chart2DControl::PointLooks2D Chart2DControl::PointLooksOf(int group) const {
  PointLooks2D out;
  out.group = group;
  out.looks.reserve(m_pointStyles.size());
  for (int handle : m_pointStyles) {
    const PointStyle2D* ps = FindPointStyle2D(handle);
    if (!ps || ps->values->GetInt(17920) != group) continue;
    const int set = ps->values->GetInt(2304), point = ps->values->GetInt(2305);
    out.sets.insert(set);
    const unsigned char* rec = ps->values->GetRecord(1024);
    if (!rec) continue;
    XrtDataStyle look{};
    std::memcpy(&look, rec, sizeof look);
    out.looks.emplace_back(std::make_pair(set, point), look);
  }
  // A later style of the same point wins, as in LookOf: the styles come in
  // the order they were made, which the stable sort keeps among equals.
  if (!std::is_sorted(out.looks.begin(), out.looks.end(), KeyBefore))
    std::stable_sort(out.looks.begin(), out.looks.end(), KeyBefore);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.looks.size(); ++i) {
    if (kept > 0 && out.looks[kept - 1].first == out.looks[i].first) out.looks[kept - 1] = out.looks[i];
    else out.looks[kept++] = out.looks[i];
  }
  out.looks.resize(kept);
  return out;
}

XrtDataStyle Chart2DControl::LookOf(const PointLooks2D& looks, int set, int point) const {
  if (const XrtDataStyle* own = looks.Find(set, point)) return *own;
  const XrtDataStyle* own = ExistingStyle(looks.group, set);
  return own ? *own : DefaultDataStyle(set);
}

bool Chart2DControl::HasPointStyles(int group, int set) const {
  for (int handle : m_pointStyles) {
    const PointStyle2D* ps = FindPointStyle2D(handle);
    if (ps && ps->values->GetInt(17920) == group && ps->values->GetInt(2304) == set) return true;
  }
  return false;
}

BarSetup2D Chart2DControl::BarSetup(const ChartGeometry2D& g, int group) const {
  BarSetup2D setup;
  const XrtDataObject* data = Data(group);
  setup.spacing = PointSpacing(FirstSetX(data));
  const AxisScale& ys = ScaleOfGroup(g, group);
  setup.base = BarBase(ys, m_values.GetReal(group == 2 ? 1819 : 1805));
  setup.clusterWidth = m_values.GetInt(2311);
  setup.overlap = BarOverlapPercent(m_values.GetInt(2310));
  for (size_t s = 0; data && s < data->y.size(); ++s) {
    const bool hidden = s < data->display.size() && data->display[s] == 2;
    setup.slot.push_back(hidden ? -1 : setup.shownSets++);
  }
  return setup;
}

bool Chart2DControl::BarOf(const ChartGeometry2D& g, const BarSetup2D& setup, int group, int set, int point,
                           PixelRect* rect) const {
  const XrtDataObject* data = Data(group);
  if (!data || set < 0 || point < 0 || set >= static_cast<int>(data->y.size()) ||
      set >= static_cast<int>(setup.slot.size()) || setup.slot[static_cast<size_t>(set)] < 0 ||
      point >= static_cast<int>(data->y[static_cast<size_t>(set)].size()))
    return false;
  const double x = XOf(*data, static_cast<size_t>(set), static_cast<size_t>(point));
  const double y = data->y[static_cast<size_t>(set)][static_cast<size_t>(point)];
  if (x == data->hole || y == data->hole || !std::isfinite(x) || !std::isfinite(y)) return false;
  *rect = BarRect(g.layout, g.x, ScaleOfGroup(g, group), x, y, setup.base, setup.spacing, setup.clusterWidth,
                  setup.overlap, setup.slot[static_cast<size_t>(set)], setup.shownSets);
  return true;
}

int Chart2DControl::Pick(int group, int px, int py, XrtPickResult* result, int focus) {
  ChartGeometry2D g = Geometry();
  if (RegionAt(g.layout, px, py) == XRT_REGION_LEGEND) {
    // A legend entry picks its series: the series' first set, point -1,
    // distance 0. The entries list group 1's shown series, then group 2's.
    const std::vector<LegendEntry> entries = LegendEntries();
    const int at = LegendEntryAt(g.layout, static_cast<int>(entries.size()), px, py);
    const bool hit = at >= 0 && at < static_cast<int>(entries.size()) && entries[static_cast<size_t>(at)].group == group;
    const int entry = hit ? entries[static_cast<size_t>(at)].series : -1;
    if (result) {
      result->set = hit ? entry * SetsPerSeries(group) : -1;
      result->point = -1;
      result->distance = hit ? 0 : std::numeric_limits<int32_t>::max();
      result->pix_x = px;
      result->pix_y = py;
    }
    return XRT_REGION_LEGEND;
  }
  if (ChartType(group) == kChartBar && Data(group)) {
    // Bars are picked by their rectangles, a pixel inside one at distance 0;
    // focus 1 measures along x only.
    const BarSetup2D setup = BarSetup(g, group);
    const XrtDataObject* data = Data(group);
    int bestSet = -1, bestPoint = -1;
    double best = std::numeric_limits<double>::infinity();
    PixelRect bestRect;
    for (size_t s = 0; s < data->y.size(); ++s)
      for (size_t p = 0; p < data->y[s].size(); ++p) {
        PixelRect r;
        if (!BarOf(g, setup, group, static_cast<int>(s), static_cast<int>(p), &r)) continue;
        const double d = DistanceToRect(r, px, py, focus == 1);
        if (d < best) {
          best = d;
          bestSet = static_cast<int>(s);
          bestPoint = static_cast<int>(p);
          bestRect = r;
        }
      }
    if (result) {
      result->set = bestSet;
      result->point = bestPoint;
      result->distance = bestSet < 0 ? std::numeric_limits<int32_t>::max() : static_cast<int>(std::lround(best));
      result->pix_x = bestSet < 0 ? px : static_cast<int>(std::lround((bestRect.left + bestRect.right) / 2));
      result->pix_y = bestSet < 0 ? py : static_cast<int>(std::lround(bestRect.top));
    }
    return RegionAt(g.layout, px, py);
  }
  const AxisScale& ys = ScaleOfGroup(g, group);
  const XrtDataObject* data = Data(group);
  int bestSet = -1, bestPoint = -1;
  double best = std::numeric_limits<double>::infinity();
  int bestX = 0, bestY = 0;
  const bool sizeSets = SetsPerSeries(group) == 2;
  for (size_t s = 0; data && s < data->y.size(); ++s) {
    if (s < data->display.size() && data->display[s] == 2) continue;
    if (sizeSets && s % 2 == 1) continue;  // bubble sizes are no points
    const std::vector<float>& xs = data->type == 1 ? data->x[0] : data->x[s];
    for (size_t p = 0; p < data->y[s].size(); ++p) {
      double yv = data->y[s][p];
      double xv = p < xs.size() ? xs[p] : static_cast<double>(p);
      if (yv == data->hole || xv == data->hole || !std::isfinite(xv) || !std::isfinite(yv)) continue;
      double qx = ValueToPixel(g.layout, g.x, true, xv), qy = ValueToPixel(g.layout, ys, false, yv);
      double dx = qx - px, dy = qy - py;
      // Focus 1 measures along x only, 2 along y only, 3 (and any other) both.
      double d = focus == 1 ? std::fabs(dx) : focus == 2 ? std::fabs(dy) : std::sqrt(dx * dx + dy * dy);
      if (d < best) {
        best = d;
        bestSet = static_cast<int>(s);
        bestPoint = static_cast<int>(p);
        bestX = static_cast<int>(std::lround(qx));
        bestY = static_cast<int>(std::lround(qy));
      }
    }
  }
  if (result) {
    result->set = bestSet;
    result->point = bestPoint;
    result->distance = bestSet < 0 ? std::numeric_limits<int32_t>::max() : static_cast<int>(std::lround(best));
    result->pix_x = bestSet < 0 ? px : bestX;
    result->pix_y = bestSet < 0 ? py : bestY;
  }
  return RegionAt(g.layout, px, py);
}

int Chart2DControl::Unpick(int group, int set, int point, XrtPickResult* result) {
  const XrtDataObject* data = Data(group);
  if (!data || set < 0 || point < 0 || set >= static_cast<int>(data->y.size()) ||
      point >= static_cast<int>(data->y[static_cast<size_t>(set)].size()))
    return 0;
  const std::vector<float>& xs = data->type == 1 ? data->x[0] : data->x[static_cast<size_t>(set)];
  double xv = point < static_cast<int>(xs.size()) ? xs[static_cast<size_t>(point)] : point;
  double yv = data->y[static_cast<size_t>(set)][static_cast<size_t>(point)];
  XrtMapResult where{};
  int region = Unmap(group, xv, yv, &where);
  if (result) {
    result->set = set;
    result->point = point;
    result->distance = 0;
    result->pix_x = where.pix_x;
    result->pix_y = where.pix_y;
  }
  return region;
}

bool Chart2DControl::PlaceTextArea(const ChartGeometry2D& g, const TextArea2D& area, LabelPlacement* out) {
  const TextArea2D::Measured& m = MeasuredText(area);
  if (!m.shown || m.lines.empty()) return false;
  LabelPlacementInput in;
  switch (m.method) {
  case 1:
    in.ax = ValueToPixel(g.layout, g.x, true, m.valueX);
    in.ay = ValueToPixel(g.layout, g.y, false, m.valueY);
    break;
  case 2: {
    XrtPickResult where{};
    if (Unpick(m.group, m.set, m.point, &where) == 0) return false;
    // The label of a point outside the axes' ranges (a zoom left it out)
    // goes with its point instead of piling up at the plot's edge.
    LayoutBox shown = g.layout.plot;
    shown.left -= 1, shown.top -= 1, shown.right += 1, shown.bottom += 1;
    if (!shown.Contains(where.pix_x, where.pix_y)) return false;
    in.ax = where.pix_x;
    in.ay = where.pix_y;
    break;
  }
  default:
    in.ax = m.pixelX;
    in.ay = m.pixelY;
    break;
  }
  in.offset = m.offset;
  in.anchor = m.anchor;
  // Measured after the point is known to be shown: a label whose point a
  // zoom left out costs nothing.
  in.lines = static_cast<int>(m.lines.size());
  in.longestLine = m.longestLine;
  in.measuredWidth = MeasuredText(area, true).width;
  in.fontPixels = m.pixels;
  in.minWidth = area.givenWidth;
  in.minHeight = area.givenHeight;
  if (!out) return true;
  // A label at a value or a point reads in full inside the plot, beside
  // its point, not over the axis texts or cut at the chart's edge.
  *out = m.method == 1 || m.method == 2 ? PlaceLabelInside(in, g.layout.plot) : PlaceLabel(in);
  return true;
}

void Chart2DControl::ReportTextArea(TextArea2D& area) {
  const ChartGeometry2D g = Geometry();
  LabelPlacement place;
  LayoutBox rect;
  if (PlaceTextArea(g, area, &place)) rect = LabelRect(place.box);
  // Only a box that moved is written: every write counts as a change of the
  // label, which lays it out again at the next paint, and a caller may read
  // the boxes of many labels between two paints.
  PropertyStore& t = *area.values;
  const std::pair<int, int> box[] = {{2828, rect.left}, {2829, rect.top}, {1551, rect.Width()}, {1552, rect.Height()}};
  for (const auto& [id, value] : box)
    if (!t.Has(id) || t.GetInt(id) != value) t.SetInt(id, value);
}

void Chart2DControl::Redraw() {
  if (m_window && m_values.GetInt(273)) m_window->Invalidate(FALSE);
}

}  // namespace ovch
