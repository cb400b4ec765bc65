#pragma once
// The files of the test data folder: the named matrices the reference
// scripts of reference/ write and the CSV tables they read, with the
// comparison of a computed matrix with a reference one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace projecttest {

// Named matrices as a reference script writes them: the name, the number of
// rows and of columns, then the values row by row.
inline std::map<std::string, NCDataMatrix<float>> ReadReferenceMatrices(const std::string& path) {
  std::map<std::string, NCDataMatrix<float>> out;
  std::ifstream in(path);
  std::string name;
  int rows = 0, columns = 0;
  while (in >> name >> rows >> columns) {
    NCDataMatrix<float> m(rows, columns, 0.0f);
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j) {
        double v = 0;
        in >> v;
        m(i, j, static_cast<float>(v));
      }
    out[name] = m;
  }
  return out;
}

// A file of the test data folder.
inline std::string TestDataFile(const char* name) {
  std::string path(OZ_TEST_DATA_DIR);
  path += '/';
  path += name;
  return path;
}

// The rows of a CSV file with a name column and a header line; quotes
// around a cell are dropped.
struct CsvTable {
  std::vector<std::string> columns;
  std::vector<std::string> names;
  std::vector<std::vector<float>> values;
};

inline std::string CsvUnquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

inline CsvTable ReadCsvTable(const std::string& path) {
  CsvTable table;
  std::ifstream in(path);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    std::vector<std::string> cells;
    while (std::getline(fields, field, ',')) cells.push_back(CsvUnquoted(field));
    if (cells.empty()) continue;
    if (header) {
      table.columns.assign(cells.begin() + 1, cells.end());
      header = false;
      continue;
    }
    table.names.push_back(cells[0]);
    std::vector<float> row;
    for (std::size_t k = 1; k < cells.size(); ++k) row.push_back(std::stof(cells[k]));
    table.values.push_back(row);
  }
  return table;
}

// Matrices equal within a relative tolerance, or with every value of
// opposite sign when sign may flip (a score's direction is arbitrary).
inline void ExpectMatrixNear(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected,
                             double tolerance, bool anySign = false, const std::string& what = std::string()) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  double sign = 1.0;
  if (anySign && actual.SizeRows() > 0 && actual.SizeColumns() > 0 && actual[1][1] * expected[1][1] < 0) sign = -1.0;
  for (int i = 1; i <= actual.SizeRows(); ++i)
    for (int j = 1; j <= actual.SizeColumns(); ++j)
      EXPECT_NEAR(sign * actual[i][j], expected[i][j], tolerance * std::max(1.0, std::fabs(double(expected[i][j]))))
          << what << " row " << i << " column " << j;
}

inline NCDataMatrix<float> RowsOf(const NCDataMatrix<float>& m, const std::vector<int>& rows) {
  NCDataMatrix<float> out(0, m.SizeColumns(), -99.0f);
  for (int r : rows) out.InsertRow(out.SizeRows() + 1, m[r]);
  return out;
}

}  // namespace projecttest
