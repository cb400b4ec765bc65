#pragma once
// The public oliveoil table (data/oliveoil.csv) as dataset parts, and the
// comparisons the tests of coefficient series make with reference values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "project/tests/ProjectTestSupport.h"

namespace projecttest {

// Equal cell by cell, relative to the largest value of the row.
inline void ExpectNearRows(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected,
                           const std::string& what, double tolerance = 1e-4) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int i = 1; i <= expected.SizeRows(); ++i) {
    double scale = 0.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j) scale = std::max(scale, std::fabs(double(expected[i][j])));
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance * std::max(scale, 1e-6)) << what << " " << i << "," << j;
  }
}

// The jack-knife standard error of each column over the rows (rounds).
inline std::vector<double> JackKnife(const NCDataMatrix<float>& rounds) {
  const int R = rounds.SizeRows();
  std::vector<double> se(static_cast<std::size_t>(rounds.SizeColumns()), 0.0);
  for (int j = 1; j <= rounds.SizeColumns(); ++j) {
    double mean = 0.0, ss = 0.0;
    for (int r = 1; r <= R; ++r) mean += rounds[r][j];
    mean /= R;
    for (int r = 1; r <= R; ++r) ss += (rounds[r][j] - mean) * (rounds[r][j] - mean);
    se[static_cast<std::size_t>(j - 1)] = std::sqrt((R - 1.0) / R * ss);
  }
  return se;
}

// Sixteen olive oils: the five chemical measurements first (X), then the
// six sensory scores marked as responses. The file has the sensory columns
// first and R's quoted names.
inline std::unique_ptr<DatasetComponents> OliveOilParts(const char* name) {
  constexpr int kSensory = 6;
  auto unquoted = [](std::string cell) {
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') cell = cell.substr(1, cell.size() - 2);
    return cell;
  };
  auto chemicalFirst = [](auto cells) {
    std::rotate(cells.begin(), cells.begin() + kSensory, cells.end());
    return cells;
  };
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/oliveoil.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  {
    std::stringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');
    while (std::getline(cells, cell, ',')) header.push_back(unquoted(cell));
  }
  if (header.size() < static_cast<std::size_t>(kSensory)) return nullptr;
  header = chemicalFirst(header);
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');
    ids.push_back({CString(unquoted(cell).c_str())});
    std::vector<float> row;
    while (std::getline(cells, cell, ',')) row.push_back(std::stof(cell));
    values.push_back(chemicalFirst(row));
  }
  std::vector<Column> columns;
  for (const std::string& column : header) columns.push_back({column.c_str(), {}});
  auto parts = Parts(name, columns, ids, values);
  const int X = static_cast<int>(header.size()) - kSensory;
  for (int k = X; k < static_cast<int>(header.size()); ++k)
    (*parts->variables)[static_cast<std::size_t>(k)]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

// The table as a new dataset whose default workset is a model of the type;
// its number, 0 when it could not be made.
inline int AddOliveOilModel(NCProject& project, ModelTypeE::CombinedType type) {
  auto parts = OliveOilParts("OliveOil");
  if (!parts) return 0;
  DataSetHold dataSet(project.CreateDataset(parts.get(), false));
  if (dataSet.Get() == nullptr) return 0;
  return SaveDefaultWorkset(project, dataSet.Get(), type);
}

}  // namespace projecttest
