// The 3D control's data records, level tables and contour style lists:
// made, copied and freed here, for the callers and for the control's own
// copies.
#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/charts/ch3d/Chart3DControl.h"

namespace ovch {

namespace {
// Makes a grid with every value set to the hole, and leaves the deltas and origins 0 for the
// caller to set. Negative counts become 0.
Xrt3dData* NewGrid(int rows, int columns, double hole) {
  auto* data = new Xrt3dData{};
  Xrt3dGridData& g = data->grid;
  g.type = XRT3D_DATA_GRID;
  g.nrows = std::max(0, rows);
  g.ncols = std::max(0, columns);
  g.hole = hole;
  try {
    // The parentheses zero the row pointers, which FreeData3D relies on if a later row cannot be
    // allocated. One spare element is added, so 2 rows of 3 columns take 3 pointers and 4 doubles
    // per row.
    g.values = new double*[static_cast<size_t>(g.nrows) + 1]();
    for (int r = 0; r < g.nrows; ++r) {
      g.values[r] = new double[static_cast<size_t>(g.ncols) + 1];
      std::fill(g.values[r], g.values[r] + g.ncols, hole);
    }
  } catch (...) {
    FreeData3D(data);  // the rows not made are null
    throw;
  }
  return data;
}

// The series start zeroed, with null points and npoints 0, the state Xrt3dMakePointDataSeries
// needs to take them as empty.
Xrt3dData* NewPointData(int series, double hole) {
  auto* data = new Xrt3dData{};
  Xrt3dPointData& p = data->point;
  p.type = XRT3D_DATA_POINT;
  p.nseries = std::max(0, series);
  p.hole = hole;
  try {
    p.series = new Xrt3dSeries[static_cast<size_t>(p.nseries) + 1]();
  } catch (...) {
    delete data;
    throw;
  }
  return data;
}
}  // namespace

// A deep copy that shares no memory with its source and is freed by FreeData3D. Null gives null,
// and a type other than grid is treated as point data.
Xrt3dData* CopyData3D(const Xrt3dData* data) {
  if (!data) return nullptr;
  if (data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& from = data->grid;
    Xrt3dData* copy = NewGrid(from.nrows, from.ncols, from.hole);
    Xrt3dGridData& g = copy->grid;
    g.row_delta = from.row_delta;
    g.col_delta = from.col_delta;
    g.row_origin = from.row_origin;
    g.col_origin = from.col_origin;
    // A source row that is null leaves the copy's row filled with the hole.
    for (int r = 0; r < g.nrows; ++r)
      if (from.values && from.values[r]) std::copy(from.values[r], from.values[r] + g.ncols, g.values[r]);
    return copy;
  }
  const Xrt3dPointData& from = data->point;
  Xrt3dData* copy = NewPointData(from.nseries, from.hole);
  for (int s = 0; s < from.nseries && from.series; ++s) {
    Xrt3dMakePointDataSeries(&copy->point.series[s], from.series[s].npoints);
    if (from.series[s].points)
      std::copy(from.series[s].points, from.series[s].points + from.series[s].npoints, copy->point.series[s].points);
  }
  return copy;
}

// The type picks the union member to release, and nrows or nseries says how many arrays there are,
// so a caller editing a record must leave these as they were allocated. The arrays must come from
// new[], as those made here do.
void FreeData3D(Xrt3dData* data) {
  if (!data) return;
  if (data->type == XRT3D_DATA_GRID) {
    for (int r = 0; r < data->grid.nrows && data->grid.values; ++r) delete[] data->grid.values[r];
    delete[] data->grid.values;
  } else {
    for (int s = 0; s < data->point.nseries && data->point.series; ++s) delete[] data->point.series[s].points;
    delete[] data->point.series;
  }
  delete data;
}

// The table has its own copy of the levels, and Xrt3dFreeDistnTable releases both.
Xrt3dDistnTable* MakeDistnTable(const std::vector<double>& levels) {
  auto* table = new Xrt3dDistnTable{};
  table->nlevels = static_cast<int32_t>(levels.size());
  table->levels = new double[levels.size() + 1];
  std::copy(levels.begin(), levels.end(), table->levels);
  return table;
}

// The list has no count and ends with a null pointer, so 3 styles take 4 pointers. Each style is
// copied as well, and FreeContourStyles must release the result.
Xrt3dContourStyle** CopyContourStyles(Xrt3dContourStyle* const* list) {
  if (!list) return nullptr;
  size_t count = 0;
  while (list[count]) ++count;
  auto** copy = new Xrt3dContourStyle*[count + 1];
  for (size_t i = 0; i < count; ++i) copy[i] = new Xrt3dContourStyle(*list[i]);
  copy[count] = nullptr;
  return copy;
}

void FreeContourStyles(Xrt3dContourStyle** list) {
  if (!list) return;
  for (size_t i = 0; list[i]; ++i) delete list[i];
  delete[] list;
}

}  // namespace ovch

extern "C" {

// Null means a negative count or too little memory; the exception is caught here so that it does
// not leave the C interface.
Xrt3dData* Xrt3dMakeGridData(int rows, int columns, double hole, double rowDelta, double columnDelta,
                             double rowOrigin, double columnOrigin, int) {
  if (rows < 0 || columns < 0) return nullptr;
  Xrt3dData* data = nullptr;
  try {
    data = ovch::NewGrid(rows, columns, hole);
  } catch (const std::exception&) {
    return nullptr;  // more than memory holds
  }
  data->grid.row_delta = rowDelta;
  data->grid.col_delta = columnDelta;
  data->grid.row_origin = rowOrigin;
  data->grid.col_origin = columnOrigin;
  return data;
}

// If one series cannot be allocated, the whole record is freed, including the series already made.
Xrt3dData* Xrt3dMakePointData(int series, int points, double hole, int pointsGiven) {
  if (series < 0 || points < 0) return nullptr;
  Xrt3dData* data = nullptr;
  try {
    data = ovch::NewPointData(series, hole);
  } catch (const std::exception&) {
    return nullptr;
  }
  for (int s = 0; s < series; ++s) {
    if (!Xrt3dMakePointDataSeries(&data->point.series[s], points)) {
      ovch::FreeData3D(data);
      return nullptr;
    }
    // Room for the points stays allocated, but the series counts as empty until the caller fills
    // it and sets npoints.
    if (!pointsGiven) data->point.series[s].npoints = 0;
  }
  return data;
}

// Resizes a series, keeping the points that fit and zeroing the rest: going from 3 to 5 points
// keeps 3, going from 3 to 2 keeps 2. The new array is made before the old one is deleted, so a
// return of 0 leaves the series unchanged.
int Xrt3dMakePointDataSeries(Xrt3dSeries* series, int points) {
  if (!series || points < 0) return 0;
  Xrt3dPoint* grown = nullptr;
  try {
    grown = new Xrt3dPoint[static_cast<size_t>(points) + 1]();
  } catch (const std::exception&) {
    return 0;
  }
  const int keep = std::min(points, std::max(0, series->npoints));
  if (series->points) std::copy(series->points, series->points + keep, grown);
  delete[] series->points;
  series->points = grown;
  series->npoints = points;
  return 1;
}

Xrt3dData* Xrt3dDataCopy(const Xrt3dData* data) { return ovch::CopyData3D(data); }

void Xrt3dDestroyData(Xrt3dData* data, int) { ovch::FreeData3D(data); }

// A snapshot of the levels in force: editing it does not change the chart, and the caller frees
// it.
Xrt3dDistnTable* Xrt3dGetDistnTable(int chart) {
  ovch::Chart3DControl* c = ovch::FindChart3D(chart);
  return c ? ovch::MakeDistnTable(c->Levels()) : nullptr;
}

void Xrt3dFreeDistnTable(Xrt3dDistnTable* table) {
  if (!table) return;
  delete[] table->levels;
  delete table;
}

}  // extern "C"
