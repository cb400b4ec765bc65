/*
 * Stores and finds point records in one row-sorted vector per series, and each change keeps that
 * order because the searches depend on it. Appending and looking up consecutive rows avoid the
 * binary search.
 */
#include "plot/plots/PlotPointTable.h"

#include <algorithm>

namespace {

bool RowBefore(const std::pair<int, PlotPointRecord>& entry, int row) { return entry.first < row; }

}  // namespace

// The reference holds only until the next record is added to the series, which may move the
// vector's contents.
PlotPointRecord& PlotPointTable::At(int series, int row) {
  Rows& rows = m_series[series];
  if (rows.empty() || rows.back().first < row) return rows.emplace_back(row, PlotPointRecord()).second;
  auto at = std::lower_bound(rows.begin(), rows.end(), row, RowBefore);
  if (at != rows.end() && at->first == row) return at->second;
  return rows.insert(at, {row, PlotPointRecord()})->second;
}

const PlotPointRecord* PlotPointTable::Find(int series, int row) const {
  auto found = m_series.find(series);
  if (found == m_series.end()) return nullptr;
  const Rows& rows = found->second;
  // Rows made one after the other stand at their distance from the first.
  if (!rows.empty()) {
    // With rows 1, 2, 5, row 2 is found at once at index 1. Row 5 gives index 4, past the end, and
    // is left to the search.
    const long guess = static_cast<long>(row) - rows.front().first;
    if (guess >= 0 && guess < static_cast<long>(rows.size()) && rows[static_cast<size_t>(guess)].first == row)
      return &rows[static_cast<size_t>(guess)].second;
  }
  auto at = std::lower_bound(rows.begin(), rows.end(), row, RowBefore);
  return at != rows.end() && at->first == row ? &at->second : nullptr;
}

void PlotPointTable::ForgetBeyond(int series, int rows) {
  if (rows < 0) {
    m_series.erase(m_series.upper_bound(series), m_series.end());
    return;
  }
  auto found = m_series.find(series);
  if (found == m_series.end()) return;
  Rows& kept = found->second;
  // Rows equal to the limit stay: a limit of 3 keeps row 3 and drops row 4.
  kept.erase(std::upper_bound(kept.begin(), kept.end(), rows,
                              [](int limit, const std::pair<int, PlotPointRecord>& entry) { return limit < entry.first; }),
             kept.end());
  if (kept.empty()) m_series.erase(found);
}
