#pragma once
// Shared helpers of the data matrix tests: building matrices from nested
// lists, reading them back as plain tables, and checking that every missing
// count (per row, per column, in total) equals the true count.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace matrixtest {

constexpr float M = -99.0f;

template <typename T = float>
NCDataMatrix<T> Make(std::initializer_list<std::initializer_list<T>> table) {
  const int rows = static_cast<int>(table.size());
  const int columns = rows > 0 ? static_cast<int>(table.begin()->size()) : 0;
  NCDataMatrix<T> m(rows, columns, T(0));
  int i = 0;
  for (const auto& row : table) {
    ++i;
    int j = 0;
    for (T x : row) m(i, ++j, x);
  }
  return m;
}

template <typename T>
NCDataVector<T> Vec(std::initializer_list<T> values) {
  NCDataVector<T> v;
  for (T x : values) v.push_back(x);
  return v;
}

template <typename T>
std::vector<std::vector<T>> Table(const NCDataMatrix<T>& m) {
  std::vector<std::vector<T>> t;
  for (const NCDataVector<T>& row : m) t.emplace_back(row.begin(), row.end());
  return t;
}

template <typename T>
std::vector<T> Elements(const NCDataVector<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}

// Row lengths, and the missing counts of every row, column and the total.
template <typename T>
void ExpectCountsExact(const NCDataMatrix<T>& m) {
  int total = 0;
  std::vector<int> perColumn(static_cast<std::size_t>(m.SizeColumns()) + 1, 0);
  ASSERT_EQ(m.end() - m.begin(), m.SizeRows());
  for (int i = 1; i <= m.SizeRows(); ++i) {
    const NCDataVector<T>& row = m[i];
    ASSERT_EQ(row.size(), m.SizeColumns()) << "row " << i;
    int missing = 0;
    for (int j = 1; j <= row.size(); ++j) {
      if (row[j] == T(-99)) {
        ++missing;
        ++perColumn[static_cast<std::size_t>(j)];
      }
    }
    EXPECT_EQ(row.GetNumMisVal(), missing) << "row " << i;
    total += missing;
  }
  for (int j = 1; j <= m.SizeColumns(); ++j)
    EXPECT_EQ(m.GetColumnMisVal(j), perColumn[static_cast<std::size_t>(j)]) << "column " << j;
  EXPECT_EQ(m.GetNumMisVal(), total);
}

}  // namespace matrixtest
