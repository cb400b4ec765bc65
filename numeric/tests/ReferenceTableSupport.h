#pragma once
// Reference tables written by the scripts in reference/: one table a line,
// "name rows columns" followed by the values row by row.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace reftable {

struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<double> values;  // row by row
  double operator()(int i, int j) const { return values[static_cast<std::size_t>((i - 1) * columns + (j - 1))]; }
};

// Every table of data/<file>.
inline std::map<std::string, Table> ReadTables(const std::string& file) {
  std::map<std::string, Table> read;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    Table t;
    fields >> name >> t.rows >> t.columns;
    double x;
    while (fields >> x) t.values.push_back(x);
    read[name] = t;
  }
  return read;
}

// The named table, or an empty one after a test failure.
inline const Table& Find(const std::map<std::string, Table>& tables, const std::string& name) {
  auto it = tables.find(name);
  if (it == tables.end()) {
    ADD_FAILURE() << "no reference table " << name;
    static const Table empty;
    return empty;
  }
  return it->second;
}

template <typename T>
NCDataMatrix<T> ToMatrix(const Table& t) {
  NCDataMatrix<T> m(t.rows, t.columns, T(0));
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.columns; ++j) m(i, j, static_cast<T>(t(i, j)));
  return m;
}

}  // namespace reftable
