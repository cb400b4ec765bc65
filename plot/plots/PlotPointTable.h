// The per-point records of a 2D plot (value info, marking group, the copy
// in chart group 2), by series and row. A plot of a million points has a
// record for each, made row after row: each series keeps its records in a
// vector sorted by row, so that the records cost their own size and rows
// that come in order are appended.
#pragma once

#include <map>
#include <utility>
#include <vector>

struct PlotPointRecord {
  int valueInfo = -1;
  int copySeries = 0;
  int copyPoint = 0;
  int group = -1;
};

class PlotPointTable {
public:
  // The record of a point, made (with its defaults) when it has none.
  PlotPointRecord& At(int series, int row);
  // The record of a point, or null.
  const PlotPointRecord* Find(int series, int row) const;
  bool Contains(int series, int row) const { return Find(series, row) != nullptr; }
  // Drops the records of the series above series (rows < 0), or those of
  // series' rows above rows.
  void ForgetBeyond(int series, int rows);

  // Calls f(series, row, record) for every record, by series then row.
  template <class F>
  void ForEach(F&& f) {
    for (auto& [series, rows] : m_series)
      for (auto& [row, record] : rows) f(series, row, record);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [series, rows] : m_series)
      for (const auto& [row, record] : rows) f(series, row, record);
  }
  // Whether f(record) holds for any record.
  template <class F>
  bool Any(F&& f) const {
    for (const auto& entry : m_series)
      for (const auto& point : entry.second)
        if (f(point.second)) return true;
    return false;
  }

private:
  using Rows = std::vector<std::pair<int, PlotPointRecord>>;
  std::map<int, Rows> m_series;
};
