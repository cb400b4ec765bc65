/*
 * Drives one 3D chart of the control through its integer handle: label texts, series styles, data
 * objects, and the translation between pixels and chart positions. A style and its line edit one
 * shared record, which goes back to the control whole after a change. Label lists and data objects
 * take their update flag from the group when they are made; while a list's flag is off, its texts
 * only collect here. Indices count from 1 towards callers and from 0 towards the control.
 */
#include "plot/chart/xrt3d/XrtChart3DGroup.h"

#include "plot/chart/TextLists.h"
#include "plot/chart/xrt3d/Xrt3DContour.h"
#include "plot/chart/xrt3d/Xrt3dValues.h"
#include "plot/chart/xrt3d/XrtData3D.h"
#include "plot/plots/PlotExceptions.h"

namespace {
using xrt3d::PatternOfStyle;
using xrt3d::ShapeOfSymbol;
using xrt3d::StyleOfPattern;
using xrt3d::SymbolOfShape;
}  // namespace

// ---- label lists ----------------------------------------------------------------

void Xrt3DLabels::Send() {
  // While the flag is off, edits stay in m_texts alone; SetUpdate(true) later sends the whole
  // list, so nothing has to track what changed.
  if (!m_update) return;
  char** list = MakeTextList(m_texts);
  // The control takes the texts after the placeholder.
  Xrt3dSetValues(m_chart, m_property, list ? list + 1 : nullptr, 0);
  FreeTextList(list);
}
void Xrt3DLabels::AddLabels(const Labels& other) {
  // With the flag off, a Send reached from the base class returns at once. The old value is
  // restored before the final Send, so a list that was already off stays unsent.
  const bool update = m_update;
  m_update = false;
  Labels::AddLabels(other);
  m_update = update;
  Send();
}
void Xrt3DLabels::RemoveLabel(int n) {
  if (n < 1 || n > GetNumLabels()) return;
  m_texts.erase(m_texts.begin() + (n - 1));
  Send();
}
void Xrt3DLabels::ClearLabels() {
  m_texts.clear();
  Send();
}
CString Xrt3DLabels::GetLabel(int n) const {
  return n >= 1 && n <= GetNumLabels() ? m_texts[static_cast<size_t>(n - 1)] : CString();
}
void Xrt3DLabels::SetLabel(int n, const char* text) {
  if (n < 1) return;
  // Writing past the end fills the gap with empty texts: with 2 labels, setting label 5 makes 5
  // entries, of which 3 and 4 are empty.
  if (n > GetNumLabels()) m_texts.resize(static_cast<size_t>(n));
  m_texts[static_cast<size_t>(n - 1)] = text ? text : "";
  Send();
}
void Xrt3DLabels::AddLabel(const char* text) {
  m_texts.emplace_back(text ? text : "");
  Send();
}
void Xrt3DLabels::SetUpdate(bool update) {
  if (update == m_update) return;
  m_update = update;
  if (update) Send();
}

// ---- series styles ----------------------------------------------------------------

Xrt3DStyleLine::Xrt3DStyleLine(int chart, int index, Xrt3dDataStyle* record)
    : m_chart(chart), m_index(index), m_record(record), m_visible(record->lpat != 1),
      m_style(StyleOfPattern(record->lpat)) {}
void Xrt3DStyleLine::Write() { Xrt3dSetNthDataStyle(m_chart, m_index, m_record); }
void Xrt3DStyleLine::CopyFrom(const Line& other) {
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetWidth(other.GetWidth());
}
void Xrt3DStyleLine::SetPattern(int pattern) {
  // A hidden line keeps pattern 1 in the record, so a new pattern is only remembered here until
  // SetVisible(true) puts it there.
  m_style = pattern;
  if (m_visible) m_record->lpat = PatternOfStyle(pattern);
  Write();
}
void Xrt3DStyleLine::SetColor(COLORREF color) {
  m_record->lcolor = color;
  Write();
}
void Xrt3DStyleLine::SetWidth(int width) {
  m_record->width = width;
  Write();
}
void Xrt3DStyleLine::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  m_record->lpat = visible ? PatternOfStyle(m_style) : 1;
  Write();
}

// m_line gets the address of m_record, so this object must stay where it is; the group holds it
// through a unique_ptr, which keeps the address when the list of styles grows. m_record must be
// declared before m_line, whose constructor already reads it.
Xrt3DChartStyle::Xrt3DChartStyle(int chart, int index, const Xrt3dDataStyle& record)
    : m_chart(chart), m_index(index), m_record(record), m_line(chart, index, &m_record),
      m_shape(ShapeOfSymbol(record.point)) {}
void Xrt3DChartStyle::Write() { Xrt3dSetNthDataStyle(m_chart, m_index, &m_record); }
void Xrt3DChartStyle::CopyFrom(const ChartStyle& other, bool) {
  m_line.CopyFrom(other.GetLine());
  SetSymbolColor(other.GetSymbolColor());
  SetSymbolShape(other.GetSymbolShape());
  SetSymbolSize(other.GetSymbolSize());
}
COLORREF Xrt3DChartStyle::GetFillColor() const { throw RuntimeError("Xrt3DChartStyle::GetFillColor"); }
int Xrt3DChartStyle::GetFillStyle() const { throw RuntimeError("Xrt3DChartStyle::GetFillStyle"); }
void Xrt3DChartStyle::SetFillColor(COLORREF) { throw RuntimeError("Xrt3DChartStyle::SetFillColor"); }
void Xrt3DChartStyle::SetFillStyle(int) { throw RuntimeError("Xrt3DChartStyle::SetFillStyle"); }
// While the symbol is hidden the record holds 1, so the shape comes from m_shape instead.
int Xrt3DChartStyle::GetSymbolShape() const { return m_symbolVisible ? ShapeOfSymbol(m_record.point) : m_shape; }
void Xrt3DChartStyle::SetSymbolShape(int shape) {
  m_shape = shape;
  if (m_symbolVisible) m_record.point = SymbolOfShape(shape);
  Write();
}
void Xrt3DChartStyle::SetSymbolSize(int size) {
  m_record.psize = size;
  Write();
}
void Xrt3DChartStyle::SetSymbolColor(COLORREF color) {
  m_record.pcolor = color;
  Write();
}
void Xrt3DChartStyle::SetSymbolVisible(bool visible) {
  if (visible == m_symbolVisible) return;
  m_symbolVisible = visible;
  m_record.point = visible ? SymbolOfShape(m_shape) : 1;
  Write();
}

// ---- group ----------------------------------------------------------------------------

XrtChart3DGroup::XrtChart3DGroup(int chart, bool update) : m_chart(chart), m_update(update) {}

// Fixes the order in which the parts go, which would otherwise follow the member declarations. The
// data objects were given a pointer to this group and are destroyed while it is still whole.
XrtChart3DGroup::~XrtChart3DGroup() {
  while (!m_styles.empty()) m_styles.pop_back();
  m_labels2.reset();
  m_labels1.reset();
  m_data2.reset();
  m_data.reset();
  m_elevation.reset();
  m_contour.reset();
}

ChartStyle& XrtChart3DGroup::GetChartStyle(int n) {
  // Checked: an index outside the entries would reach past the list.
  if (n < 1 || n > GetNumChartStyles()) throw OutOfRange("Chart Style index out of range.");
  auto& view = m_styles[static_cast<size_t>(n - 1)];
  // Entries stay null until asked for. If the control has no style at this index, the view starts
  // from a fallback record, which reaches the control only with the first setter call.
  if (!view) {
    const Xrt3dDataStyle* own = Xrt3dGetNthDataStyle(m_chart, n - 1);
    const Xrt3dDataStyle record = own ? *own : Xrt3dDataStyle{2, 0, 1, 2, 0, 6};
    view = std::make_unique<Xrt3DChartStyle>(m_chart, n - 1, record);
  }
  return *view;
}

void XrtChart3DGroup::SetNumChartStyles(int n) {
  const int old = GetNumChartStyles();
  if (old < n) {
    m_styles.resize(static_cast<size_t>(n));
    return;
  }
  m_styles.resize(static_cast<size_t>(std::max(0, n)));
  // Removes from the end so that the lower indices stay valid: going from 5 styles to 2 removes 4,
  // 3 and 2. A negative n empties the list, and the loop stops at 0.
  for (int i = old - 1; i >= n && i >= 0; --i) Xrt3dRemoveNthDataStyle(m_chart, i);
}

void XrtChart3DGroup::CopyFrom(const Chart3DGroup& other) {
  auto& from = const_cast<Chart3DGroup&>(other);
  GetContour().CopyFrom(from.GetContour());
  // The type tested is this group's own, which is not copied. Styles are copied only as far as
  // both groups have them; no entries are added.
  if (GetChartType() != 2) return;
  for (int i = 1; i <= GetNumChartStyles() && i <= from.GetNumChartStyles(); ++i)
    GetChartStyle(i).CopyFrom(from.GetChartStyle(i), true);
}

void XrtChart3DGroup::Unmap(int x, int y, int z, int out[2]) {
  int values[2] = {0, 0};
  Xrt3dUnmap(m_chart, x, y, z, values);
  if (out) {
    out[0] = values[0];
    out[1] = values[1];
  }
}

int XrtChart3DGroup::GetChartType() const {
  const int type = xrt3d::GetInt(m_chart, 19712);
  return type >= 0 && type <= 2 ? type : 0;
}
void XrtChart3DGroup::SetChartType(int type) { xrt3d::SetInt(m_chart, 19712, type >= 0 && type <= 2 ? type : 0); }

int XrtChart3DGroup::GetRegion(const POINT& point) {
  double values[3];
  switch (Xrt3dMap(m_chart, point.x, point.y, values)) {
    case XRT3D_REGION_LEGEND: return 2;
    case XRT3D_REGION_HEADER: return 3;
    case XRT3D_REGION_FOOTER: return 4;
    case XRT3D_REGION_NONE: return 0;
    default: return 1;
  }
}

int XrtChart3DGroup::Map(const POINT& point, double* x, double* y, double* z) {
  // 1e308 marks a coordinate the control did not fill in. Such a coordinate comes out as -99 even
  // when the point is on the data and the result is 1.
  double values[3] = {1e308, 1e308, 1e308};
  const bool inside = Xrt3dMap(m_chart, point.x, point.y, values) == XRT3D_REGION_DATA;
  auto give = [&](double* out, double value) {
    if (out) *out = inside && value != 1e308 ? value : -99.0;
  };
  give(x, values[0]);
  give(y, values[1]);
  give(z, values[2]);
  return inside ? 1 : 0;
}

int XrtChart3DGroup::Pick(const POINT& point, int* row, int* column, int* distance) {
  Xrt3dPickResult result{-1, -1, 0};
  const int region = Xrt3dPick(m_chart, point.x, point.y, &result);
  // Row, column and distance are given even when the result is 0, for example for a node 6 or more
  // pixels away. A row or column of 0 means that no node was found.
  if (row) *row = result.row < 0 ? 0 : result.row + 1;
  if (column) *column = result.column < 0 ? 0 : result.column + 1;
  if (distance) *distance = result.distance;
  return region == XRT3D_REGION_DATA && result.distance < 6 ? 1 : 0;
}

bool XrtChart3DGroup::Unpick(int row, int column, POINT* out) {
  int values[2] = {0, 0};
  Xrt3dUnpick(m_chart, row - 1, column - 1, values);
  if (out) *out = POINT{values[0], values[1]};
  return true;
}

Labels& XrtChart3DGroup::GetPointLabels() { return FirstLabelList(); }
Labels& XrtChart3DGroup::GetSeriesLabels() { return SecondLabelList(); }
Xrt3DLabels& XrtChart3DGroup::FirstLabelList() {
  if (!m_labels1) m_labels1 = std::make_unique<Xrt3DLabels>(m_chart, 3844, m_update);
  return *m_labels1;
}
Xrt3DLabels& XrtChart3DGroup::SecondLabelList() {
  if (!m_labels2) m_labels2 = std::make_unique<Xrt3DLabels>(m_chart, 3845, m_update);
  return *m_labels2;
}

namespace {
std::unique_ptr<XrtData3D> GroupDataOf(int chart, XrtChart3DGroup* group, int property, bool update) {
  // The data object works on a copy of the control's present values; if there are none, it is
  // built without data.
  const Xrt3dData* current = nullptr;
  Xrt3dGetValues(chart, property, &current, 0);
  Xrt3dData* copy = current ? Xrt3dDataCopy(current) : nullptr;
  auto data = copy ? std::make_unique<XrtData3D>(chart, copy, group, property)
                   : std::make_unique<XrtData3D>(chart, group, property);
  // Not sent here: the control already holds these values.
  if (!update) data->SetAutoUpdate(false);
  return data;
}
}  // namespace

XrtData3D& XrtChart3DGroup::Data() {
  if (!m_data) m_data = GroupDataOf(m_chart, this, 1536, m_update);
  return *m_data;
}
XrtData3D& XrtChart3DGroup::SecondData() {
  if (!m_data2) m_data2 = GroupDataOf(m_chart, this, 1537, m_update);
  return *m_data2;
}
Data3D& XrtChart3DGroup::GetGridData() { return Data(); }
Data3D& XrtChart3DGroup::GetPointData() { return SecondData(); }

Elevation& XrtChart3DGroup::GetElevation() {
  if (!m_elevation) m_elevation = std::make_unique<Xrt3DElevation>(m_chart);
  return *m_elevation;
}
Contour& XrtChart3DGroup::GetContour() {
  if (!m_contour) m_contour = std::make_unique<Xrt3DContour>(m_chart);
  return *m_contour;
}

void XrtChart3DGroup::SetUpdate(bool update) {
  if (update == m_update) return;
  // Must be set before the calls below: they make parts that do not exist yet, and those take
  // their flag from m_update.
  m_update = update;
  Data().SetAutoUpdate(update);
  SecondData().SetAutoUpdate(update);
  SecondLabelList().SetUpdate(update);
}
