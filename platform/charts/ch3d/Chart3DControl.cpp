/*
 * Keeps the state of one 3D chart and derives from it what drawing and hit tests need. SetValues
 * stores a property list, then applies the side effects of each changed id (placement flags,
 * pictures) and asks for a repaint. The derived values form a chain: Levels feeds LegendEntries,
 * whose count sizes the legend in BandLayout, which BandAt then tests. They are recomputed from
 * the property store on each call, so no cached copy has to be refreshed after a change.
 */
#include "platform/charts/ch3d/Chart3DControl.h"

#include "platform/charts/ch2d/ChartLayout2D.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/charts/ch3d/ChartWindow3D.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/window/GdiObjects.h"

namespace ovch {

namespace {
// Turns each entry of the two .def lists below into one PropertyInfo initializer, so the argument
// order here must match that struct's fields.
#define OZ_CHART_PROPERTY(id, name, kind, def, bytes, copies) \
  {id, #name, ValueKind::kind, static_cast<double>(def), bytes, copies != 0},
const PropertyInfo kChartProperties3D[] = {
#include "platform/charts/ch3d/Xrt3dProperties.def"
};
const PropertyInfo kTextProperties3D[] = {
#include "platform/charts/ch3d/Xrt3dTextProperties.def"
};
#undef OZ_CHART_PROPERTY

// Paired with DestroyOwned3D through OwnedValueHooks: a kind copied here needs its matching free
// there. Other kinds give null.
void* CopyOwned3D(ValueKind kind, const void* value) {
  switch (kind) {
  case ValueKind::Data3D: return CopyData3D(static_cast<const Xrt3dData*>(value));
  case ValueKind::Distn: {
    const auto* table = static_cast<const Xrt3dDistnTable*>(value);
    std::vector<double> levels;
    // A table without a levels array is copied as an empty one, whatever its nlevels says.
    if (table->levels)
      for (int i = 0; i < table->nlevels; ++i) levels.push_back(table->levels[i]);
    return MakeDistnTable(levels);
  }
  case ValueKind::ContourStyles: return CopyContourStyles(static_cast<Xrt3dContourStyle* const*>(value));
  default: return nullptr;
  }
}

void DestroyOwned3D(ValueKind kind, void* value) {
  switch (kind) {
  case ValueKind::Data3D: FreeData3D(static_cast<Xrt3dData*>(value)); break;
  case ValueKind::Distn: Xrt3dFreeDistnTable(static_cast<Xrt3dDistnTable*>(value)); break;
  case ValueKind::ContourStyles: FreeContourStyles(static_cast<Xrt3dContourStyle**>(value)); break;
  default: break;
  }
}

// COLORREF holds blue, green, red from the high byte down, so the first entry is a red and the
// third a blue.
constexpr COLORREF kSeriesColours3D[] = {0x0000C0, 0x00A000, 0xC00000, 0x00A0C0, 0xA000A0, 0xA0A000};

// Only widens lo and hi, so the caller starts them at +infinity and -infinity. Data without a
// usable value leaves lo above hi, which Levels tests for.
void ZRange(const Xrt3dData* data, double& lo, double& hi) {
  if (!data) return;
  if (data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = data->grid;
    for (int r = 0; r < g.nrows; ++r)
      for (int c = 0; c < g.ncols; ++c) {
        double z = g.values[r][c];
        if (z == g.hole || !std::isfinite(z)) continue;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
      }
    return;
  }
  const Xrt3dPointData& p = data->point;
  for (int s = 0; s < p.nseries; ++s)
    for (int i = 0; i < p.series[s].npoints; ++i) {
      double z = p.series[s].points[i].z;
      if (z == p.hole || !std::isfinite(z)) continue;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
}
}  // namespace

const PropertyTable& ChartTable3D() {
  static const PropertyTable table(std::begin(kChartProperties3D), std::end(kChartProperties3D));
  return table;
}
const PropertyTable& TextTable3D() {
  static const PropertyTable table(std::begin(kTextProperties3D), std::end(kTextProperties3D));
  return table;
}

Chart3DControl::Chart3DControl(int handle, const RECT& rect, HWND parent)
    : ChartControlBase(handle, rect, ChartTable3D(), OwnedValueHooks{&CopyOwned3D, &DestroyOwned3D}) {
  // Every font property starts as a font of its own, so that callers that
  // read a font to copy its description find one.
  CFont initial;
  // The size is in tenths of a point: 90 is 9 point.
  initial.CreatePointFont(90, "Arial");
  for (int id : {2048, 2049, 2050, 2052, 2053}) m_values.SetFontCopy(id, static_cast<HFONT>(initial));
  // Grid line records {pattern, colour, width}: no line, grey, 1 pixel.
  const int32_t grid[3] = {1, 0x00808080, 1};
  for (int id : {4864, 4865, 4866}) m_values.SetRecord(id, grid);
  // Created last, when the initial properties are in place. Without a parent there is no window:
  // Window returns null and Redraw does nothing.
  if (parent) m_window = std::make_unique<ChartWindow3D>(*this, rect, parent);
}

Chart3DControl::~Chart3DControl() {
  // Runs while the control's members still exist; m_images is destroyed before m_window once this
  // body ends.
  if (m_window) m_window->Detach();
}

HWND Chart3DControl::Window() const { return m_window ? m_window->GetSafeHwnd() : nullptr; }
CWnd* Chart3DControl::WindowObject() const { return m_window.get(); }

bool Chart3DControl::SetValues(va_list args) {
  std::vector<int> changed;
  // A false result does not stop the work below: ids reported as changed still get their side
  // effects and the repaint.
  const bool ok = SetListLogged(args, "Xrt3dSetValues", changed);
  // Pictures are read when set. A file that cannot be read leaves the
  // interior plain but keeps its name (callers store and read names back
  // before the file exists); an empty name removes the picture.
  for (int id : changed) {
    // An explicit placement of the area switches its automatic flag off,
    // else the value the caller set would never be used.
    switch (id) {
    case 3074: m_values.SetInt(4356, 0); break;
    case 3075: m_values.SetInt(4357, 0); break;
    case 1032: m_values.SetInt(4355, 0); break;
    case 1031: m_values.SetInt(4354, 0); break;
    default: break;
    }
    if (id < 5376 || id > 5380) continue;
    const std::string path = m_values.GetText(id);
    std::shared_ptr<const ChartImage> image(path.empty() ? nullptr : ReadImageFile(path).release());
    // A failed read also drops the picture held before, so an old picture never stays under a new
    // name.
    if (image) m_images[id] = image;
    else m_images.erase(id);
  }
  if (!changed.empty()) Redraw();
  return ok;
}

bool Chart3DControl::GetValues(va_list args) {
  return GetListLogged(args, "Xrt3dGetValues");
}

// Creates the style on first use. Each style has its own allocation, so a returned pointer
// survives growth of the vector and ends only with RemoveStyle or the control.
Xrt3dDataStyle* Chart3DControl::Style(int n) {
  if (n < 0 || n > 100000) return nullptr;
  if (static_cast<int>(m_styles.size()) <= n) m_styles.resize(static_cast<size_t>(n) + 1);
  auto& slot = m_styles[static_cast<size_t>(n)];
  if (!slot) {
    // Colours repeat after 6 styles and the fourth field after 15: n = 7 gets colour entry 1
    // (0x00A000) and 2 + 7 = 9.
    COLORREF colour = kSeriesColours3D[n % 6];
    slot = std::make_unique<Xrt3dDataStyle>(Xrt3dDataStyle{1, colour, 1, 2 + n % 15, colour, 6});
  }
  return slot.get();
}

bool Chart3DControl::RemoveStyle(int n) {
  if (n < 0 || n >= static_cast<int>(m_styles.size())) return false;
  // Later styles move down one index, so the series drawn with them change their look: style 3
  // becomes style 2 when 2 is removed.
  m_styles.erase(m_styles.begin() + n);
  return true;
}

std::vector<double> Chart3DControl::Levels() const {
  std::vector<double> levels;
  const auto* table = static_cast<const Xrt3dDistnTable*>(m_values.GetOwned(1280));
  // With 18176 on, a table that is set wins even when it is empty; the spread below then does not
  // apply.
  if (m_values.GetInt(18176) && table) {
    for (int i = 0; i < table->nlevels && table->levels; ++i) levels.push_back(table->levels[i]);
    return levels;
  }
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  ZRange(static_cast<const Xrt3dData*>(m_values.GetOwned(1536)), lo, hi);
  if (!(lo <= hi)) {
    lo = 0;
    hi = 1;
  }
  const int count = std::clamp(m_values.GetInt(2816), 0, 1000);
  // Both ends of the range are levels: 5 levels over 0 to 8 give 0, 2, 4, 6, 8. A single level
  // takes lo, as count - 1 would divide by zero.
  for (int i = 0; i < count; ++i) levels.push_back(count == 1 ? lo : lo + (hi - lo) * i / (count - 1));
  return levels;
}

void Chart3DControl::Redraw() {
  // While 264 is off no repaint is requested. Switching it on through SetValues requests one,
  // because the store is updated before Redraw runs. FALSE skips erasing, since Draw fills the
  // whole background itself.
  if (m_window && m_values.GetInt(264)) m_window->Invalidate(FALSE);
}

const ChartImage* Chart3DControl::Image(int id) const {
  auto it = m_images.find(id);
  return it == m_images.end() ? nullptr : it->second.get();
}

std::vector<std::string> Chart3DControl::LegendEntries() const {
  std::vector<std::string> texts = m_values.GetLines(3842);
  if (!texts.empty()) return texts;
  const std::vector<double> levels = Levels();
  // Legend ranges (20736) 2 lists each band between two levels as
  // "low - high"; otherwise every level stands alone.
  const bool ranges = m_values.GetInt(20736) == 2;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Levels 0, 5, 10 give "0 - 5" and "5 - 10"; a single level gives no entry. Entry i must stay
    // matched to level i, because DrawBands takes its swatch colour from there.
    if (ranges && i + 1 >= levels.size()) break;
    char text[96];
    if (ranges) std::snprintf(text, sizeof text, "%g - %g", levels[i], levels[i + 1]);
    else std::snprintf(text, sizeof text, "%g", levels[i]);
    texts.emplace_back(text);
  }
  return texts;
}

Layout Chart3DControl::BandLayout(int width, int height) const {
  LayoutInput in;
  in.width = width;
  in.height = height;
  in.headerLines = static_cast<int>(m_values.GetLines(3841).size());
  in.footerLines = static_cast<int>(m_values.GetLines(3840).size());
  in.legendShown = m_values.GetInt(263) != 0;
  // A legend title takes a row of its own, as in DrawBands.
  if (in.legendShown)
    in.legendEntries = static_cast<int>(LegendEntries().size()) + (m_values.GetText(3595).empty() ? 0 : 1);
  Layout L = ComputeLayout(in);
  // The cube's view area: what the bands leave, as the 2D plot area would.
  LayoutBox area{0, 0, width, height};
  if (L.header.Height() > 0) area.top = L.header.bottom;
  if (L.footer.Height() > 0) area.bottom = L.footer.top;
  if (L.legend.Width() > 0) area.right = L.legend.left - 4;
  // A placement the caller set (its automatic flag off) replaces the one
  // the bands leave; a width or height keeps the area's left or top.
  if (!m_values.GetInt(4356)) area.left = static_cast<int>(m_values.GetInt(3074));
  if (!m_values.GetInt(4357)) area.top = static_cast<int>(m_values.GetInt(3075));
  if (!m_values.GetInt(4355)) area.right = area.left + std::max(0, static_cast<int>(m_values.GetInt(1032)));
  else if (!m_values.GetInt(4356)) area.right = std::max(area.left, area.right);
  if (!m_values.GetInt(4354)) area.bottom = area.top + std::max(0, static_cast<int>(m_values.GetInt(1031)));
  else if (!m_values.GetInt(4357)) area.bottom = std::max(area.top, area.bottom);
  L.area = area;
  return L;
}

// Takes pixels relative to the control's own corner, as the layout starts at 0, 0. Where bands
// overlap, header comes before footer and footer before legend.
int Chart3DControl::BandAt(int px, int py) const {
  const Layout L = BandLayout(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
  if (L.header.Height() > 0 && L.header.Contains(px, py)) return XRT3D_REGION_HEADER;
  if (L.footer.Height() > 0 && L.footer.Contains(px, py)) return XRT3D_REGION_FOOTER;
  if (L.legend.Width() > 0 && L.legend.Contains(px, py)) return XRT3D_REGION_LEGEND;
  return XRT3D_REGION_NONE;
}

}  // namespace ovch
