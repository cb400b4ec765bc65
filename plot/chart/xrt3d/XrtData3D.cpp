/*
 * Keeps one chart data set, a grid or a list of point series, and hands it to the control.
 * Settings live in members and are copied into a record when Build makes one on first need;
 * changes that alter its shape drop the record, while others edit it in place. Send then passes
 * the record on, so with updating off edits collect until it is switched on again. Series views
 * share a small counted block that points into the record and back to the owner, through which a
 * point edit sends the whole record.
 */
#include "plot/chart/xrt3d/XrtData3D.h"

#include <algorithm>

#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "platform/charts/ch3d/Xrt3d.h"

// ---- point series ---------------------------------------------------------------

Xrt3DPointSeries::Xrt3DPointSeries(Shared* shared) : m_shared(shared) { ++m_shared->uses; }

Xrt3DPointSeries::~Xrt3DPointSeries() {
  // The count starts at 0 in GetSeries, and each view or clone adds one. The last to go frees the
  // shared block, not the record, which belongs to XrtData3D.
  if (--m_shared->uses == 0) delete m_shared;
}

PointSeries::PointSeriesImp* Xrt3DPointSeries::Clone() const { return new Xrt3DPointSeries(m_shared); }

namespace {
// Null when there is no record, when it is a grid, or when the series number (from 0) is out of
// range; the callers treat that as an empty series.
Xrt3dSeries* SeriesOf(const Xrt3DPointSeries::Shared* s) {
  if (!s->data || s->data->type == XRT3D_DATA_GRID || s->series < 0 || s->series >= s->data->point.nseries)
    return nullptr;
  return &s->data->point.series[s->series];
}
}  // namespace

void Xrt3DPointSeries::GetPoint(int n, double* x, double* y, double* z) const {
  Xrt3dSeries* series = SeriesOf(m_shared);
  // A point out of range leaves the outputs as they were, so callers should set them beforehand.
  if (!series || n < 1 || n > series->npoints) return;
  const Xrt3dPoint& p = series->points[n - 1];
  if (x) *x = p.x;
  if (y) *y = p.y;
  if (z) *z = p.z;
}

void Xrt3DPointSeries::SetPoint(int n, double x, double y, double z) {
  Xrt3dSeries* series = SeriesOf(m_shared);
  if (!series || n < 1) return;
  // Writing past the end grows the series first: with 3 points, setting point 5 asks for room for
  // 5 before points[4] is written.
  if (n > series->npoints) Xrt3dMakePointDataSeries(series, n);
  series->points[n - 1] = Xrt3dPoint{x, y, z};
  m_shared->owner->Send();
}

void Xrt3DPointSeries::RemovePoint(int index) {
  Xrt3dSeries* series = SeriesOf(m_shared);
  if (!series || index < 1 || index > series->npoints) return;
  // Moves the tail down by one. Removing point 2 of 4 copies points[2] and points[3] to points[1]
  // and points[2]; the count then falls to 3.
  std::copy(series->points + index, series->points + series->npoints, series->points + index - 1);
  --series->npoints;
  m_shared->owner->Send();
}

void Xrt3DPointSeries::Clear() {
  if (Xrt3dSeries* series = SeriesOf(m_shared)) series->npoints = 0;
  m_shared->owner->Send();
}

int Xrt3DPointSeries::GetNumPoints() const {
  Xrt3dSeries* series = SeriesOf(m_shared);
  return series ? series->npoints : 0;
}

void Xrt3DPointSeries::SetNumPoints(int n) {
  Xrt3dSeries* series = SeriesOf(m_shared);
  if (!series || n < 0) return;
  // Shrinking only lowers the count and leaves the array as it is; only growing calls the control
  // library.
  if (n <= series->npoints) series->npoints = n;
  else Xrt3dMakePointDataSeries(series, n);
  m_shared->owner->Send();
}

// ---- data --------------------------------------------------------------------------

XrtData3D::XrtData3D(int chart, XrtChart3DGroup* group, int property)
    : m_chart(chart), m_group(group), m_property(property) {}

XrtData3D::XrtData3D(int chart, Xrt3dData* record, XrtChart3DGroup* group, int property)
    : m_chart(chart), m_record(record), m_group(group), m_property(property) {
  if (!record) return;
  if (record->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = record->grid;
    m_hole = g.hole;
    m_rowDelta = g.row_delta;
    m_columnDelta = g.col_delta;
    m_rowOrigin = g.row_origin;
    m_columnOrigin = g.col_origin;
    m_rows = g.nrows;
    m_columns = g.ncols;
  } else {
    m_points = true;
    m_hole = record->point.hole;
    m_rows = record->point.nseries;
    // One empty slot per series; GetSeries fills a slot when it is first asked for. m_columns
    // stays -1 for point data.
    m_views.resize(static_cast<size_t>(std::max(0, m_rows)));
  }
}

XrtData3D::~XrtData3D() {
  DropViews();
  if (m_record) Xrt3dDestroyData(m_record, 1);
}

// Empties the slots but keeps their number, so GetNumSeries answers the same and later calls make
// new views.
void XrtData3D::DropViews() {
  const size_t n = m_views.size();
  m_views.clear();
  m_views.resize(n);
}

void XrtData3D::DropRecord() {
  if (m_record) Xrt3dDestroyData(m_record, 1);
  m_record = nullptr;
}

void XrtData3D::Send() {
  if (m_update && m_property != -1) Xrt3dSetValues(m_chart, m_property, m_record, 0);
}

void XrtData3D::Build() {
  // An existing record is kept, so edits made in place survive repeated calls.
  if (m_record) return;
  if (m_points)
    m_record = Xrt3dMakePointData(std::max(0, m_rows), m_columns == -1 ? 1 : m_columns, m_hole, m_columns != -1);
  else
    m_record = Xrt3dMakeGridData(std::max(0, m_rows), std::max(0, m_columns), m_hole, m_rowDelta, m_columnDelta,
                                 m_rowOrigin, m_columnOrigin, 1);
  // A new record goes to the control at once, before the caller has filled in its values.
  Send();
}

Data3D* XrtData3D::GetContours(int first, int last) {
  // Levels count from 1 here and from 0 in the control: 1 to 3 becomes 0 to 2. The caller gets a
  // new object whose property -1 stops Send from setting it on the chart.
  return new XrtData3D(m_chart, Xrt3dDataContours(m_chart, first - 1, last - 1, 1), m_group, -1);
}

void XrtData3D::SetDataType(int type) {
  // Any type but 0 means points. A real change discards the values, while m_rows is kept and read
  // by Build as the series count.
  const bool points = type != 0;
  if (points == m_points) return;
  m_points = points;
  DropViews();
  DropRecord();
}

void XrtData3D::SetHoleValue(double value) {
  m_hole = value;
  // The record is changed in place to keep its values; numbers already stored that equal the old
  // hole value are not converted.
  if (m_record) {
    if (m_record->type == XRT3D_DATA_GRID) m_record->grid.hole = value;
    else m_record->point.hole = value;
  }
  Send();
}

// The member keeps the value for a later Build and the record is patched directly, so the grid
// values survive. The type test is needed because the record is a union and point data has no such
// fields.
#define OZ_GRID_FIELD(function, member, field)                                         \
  void XrtData3D::function(double value) {                                             \
    member = value;                                                                    \
    if (m_record && m_record->type == XRT3D_DATA_GRID) m_record->grid.field = value;   \
    Send();                                                                            \
  }
OZ_GRID_FIELD(SetColumnDelta, m_columnDelta, col_delta)
OZ_GRID_FIELD(SetRowDelta, m_rowDelta, row_delta)
OZ_GRID_FIELD(SetRowOrigin, m_rowOrigin, row_origin)
OZ_GRID_FIELD(SetColumnOrigin, m_columnOrigin, col_origin)
#undef OZ_GRID_FIELD

void XrtData3D::SetNumColumns(int n) {
  // Setting the same count again must return here, since going on would throw the values away.
  if (n == m_columns) return;
  m_columns = n;
  DropRecord();
  Send();
}

void XrtData3D::SetNumRows(int n) {
  if (n == m_rows) return;
  m_rows = n;
  DropRecord();
  Send();
}

double XrtData3D::GetValue(int column, int row) const {
  // Reading never builds a record, so a grid not yet filled answers the hole value everywhere.
  if (!m_record || m_record->type != XRT3D_DATA_GRID) return m_hole;
  const Xrt3dGridData& g = m_record->grid;
  if (row < 1 || column < 1 || row > g.nrows || column > g.ncols) return m_hole;
  return g.values[row - 1][column - 1];
}

void XrtData3D::SetValue(int column, int row, double value) {
  if (m_points) return;
  // The only send on this path is the one inside Build; to pass later edits on, call
  // ApplyToSeries.
  Build();
  if (!m_record || m_record->type != XRT3D_DATA_GRID) return;
  Xrt3dGridData& g = m_record->grid;
  // Indexes below 1 would write before the rows: ignored like those beyond.
  if (row < 1 || column < 1 || row > g.nrows || column > g.ncols) return;
  g.values[row - 1][column - 1] = value;
}

void XrtData3D::SetValues(const double* values) {
  if (m_points || !values) return;
  Build();
  if (!m_record || m_record->type != XRT3D_DATA_GRID) return;
  Xrt3dGridData& g = m_record->grid;
  // The array must hold nrows * ncols numbers. With 4 columns, the second row (r = 1) comes from
  // values[4] to values[7].
  for (int r = 0; r < g.nrows; ++r)
    std::copy(values + static_cast<size_t>(r) * static_cast<size_t>(g.ncols),
              values + static_cast<size_t>(r + 1) * static_cast<size_t>(g.ncols), g.values[r]);
}

bool XrtData3D::SetGridValues(const std::vector<std::vector<double>>& values) {
  if (m_points) return false;
  // Only an existing record is checked for its row count; a new one takes m_rows, and the loop
  // stops at the shorter of the two.
  if (m_record && m_record->grid.nrows != static_cast<int>(values.size())) return false;
  Build();
  if (!m_record) return false;
  Xrt3dGridData& g = m_record->grid;
  for (int r = 0; r < g.nrows && r < static_cast<int>(values.size()); ++r) {
    // Rows already copied stay: for 4 columns and rows of 4, 4 and 3 numbers, the first two are
    // stored and the answer is false.
    if (static_cast<int>(values[static_cast<size_t>(r)].size()) != g.ncols) return false;
    std::copy(values[static_cast<size_t>(r)].begin(), values[static_cast<size_t>(r)].end(), g.values[r]);
  }
  return true;
}

bool XrtData3D::GetValues(std::vector<std::vector<double>>& out) const {
  if (!m_record || m_record->type != XRT3D_DATA_GRID) return false;
  const Xrt3dGridData& g = m_record->grid;
  if (static_cast<int>(out.size()) != g.nrows) out.resize(static_cast<size_t>(g.nrows));
  for (int r = 0; r < g.nrows; ++r) {
    auto& row = out[static_cast<size_t>(r)];
    if (static_cast<int>(row.size()) != g.ncols) row.resize(static_cast<size_t>(g.ncols));
    std::copy(g.values[r], g.values[r] + g.ncols, row.begin());
  }
  return true;
}

void XrtData3D::SetPointValues(const std::vector<std::vector<double>>& values) {
  if (!m_points) return;
  // Must come before Build, which sizes the record from the new series count.
  SetNumSeries(static_cast<int>(values.size()));
  Build();
  for (size_t s = 0; s < values.size() && m_record; ++s) {
    Xrt3dSeries& series = m_record->point.series[s];
    // Three numbers make a point and a remainder is dropped: 7 numbers give 2 points.
    const int n = static_cast<int>(values[s].size() / 3);
    if (n > series.npoints) Xrt3dMakePointDataSeries(&series, n);
    series.npoints = n;
    for (int i = 0; i < n; ++i)
      series.points[i] = Xrt3dPoint{values[s][3 * i], values[s][3 * i + 1], values[s][3 * i + 2]};
  }
  Send();
}

void XrtData3D::SetAutoUpdate(bool update) {
  if (update == m_update) return;
  m_update = update;
  if (update) Send();
}

void XrtData3D::SetNumSeries(int n) {
  // Both counts are compared because they can differ: a new object has no views but m_rows is -1,
  // so asking for 0 series still goes through.
  if (n == static_cast<int>(m_views.size()) && n == m_rows) return;
  m_views.clear();
  m_views.resize(static_cast<size_t>(std::max(0, n)));
  DropRecord();
  if (m_group) m_group->SetNumChartStyles(n);
  m_rows = n;
  Send();
}

int XrtData3D::AddSeries() {
  const int count = static_cast<int>(m_views.size()) + 1;
  m_views.clear();
  m_views.resize(static_cast<size_t>(count));
  if (m_record && m_record->type != XRT3D_DATA_GRID) {
    // The larger record starts with empty series, so the added one has no points. The old points
    // must be copied over before DropRecord destroys their source.
    Xrt3dData* grown = Xrt3dMakePointData(count, 0, m_hole, 0);
    for (int s = 0; grown && s < m_record->point.nseries && s < count; ++s) {
      const Xrt3dSeries& old = m_record->point.series[s];
      Xrt3dMakePointDataSeries(&grown->point.series[s], old.npoints);
      std::copy(old.points, old.points + old.npoints, grown->point.series[s].points);
      grown->point.series[s].npoints = old.npoints;
    }
    DropRecord();
    m_record = grown;
  }
  m_rows = count;
  if (m_group) m_group->SetNumChartStyles(count);
  Send();
  return count;
}

PointSeries XrtData3D::GetSeries(int n) {
  if (n < 1 || n > static_cast<int>(m_views.size())) return PointSeries();
  // The record must exist before a view is made, because the shared block stores its address.
  Build();
  auto& view = m_views[static_cast<size_t>(n - 1)];
  // The block starts with 0 uses; the kept view makes it 1 and the clone handed out makes it 2.
  if (!view) view = std::make_unique<Xrt3DPointSeries>(new Xrt3DPointSeries::Shared{m_record, n - 1, 0, this});
  return PointSeries(view->Clone());
}
