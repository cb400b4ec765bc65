#pragma once
// Helpers of the spectral filter tests: the NIR fixture and its reference
// tables, matrices from nested lists, stream round trips, and a small
// project with a dataset over named variables.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralModel.h"

namespace spectraltest {

// A comma-separated table of numbers (a first line that is not numeric is
// skipped).
inline NCDataMatrix<float> ReadCsv(const std::string& name) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/" + name);
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (rows.empty() && line.find_first_not_of("0123456789.,-+eE \r") != std::string::npos) continue;
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  NCDataMatrix<float> m(static_cast<int>(rows.size()), columns, 0.0f);
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = 1; c <= columns; ++c) m(r, c, static_cast<float>(rows[r - 1][c - 1]));
  return m;
}

inline NCDataMatrix<float> Matrix(const std::vector<std::vector<float>>& rows) {
  const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  NCDataMatrix<float> m(static_cast<int>(rows.size()), columns, 0.0f);
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = 1; c <= columns; ++c) m(r, c, rows[r - 1][c - 1]);
  return m;
}

inline std::vector<float> Row(const NCDataMatrix<float>& m, int r) {
  std::vector<float> out;
  for (int c = 1; c <= m.SizeColumns(); ++c) out.push_back(m[r][c]);
  return out;
}

inline double MaxAbsDifference(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b) {
  double worst = 0;
  for (int r = 1; r <= a.SizeRows(); ++r)
    for (int c = 1; c <= a.SizeColumns(); ++c) worst = std::max(worst, std::fabs(double(a[r][c]) - b[r][c]));
  return worst;
}

inline SpectralModel::IDVector IDs(const std::vector<unsigned long>& ids) {
  SpectralModel::IDVector v;
  for (unsigned long id : ids) v.push_back(id);
  return v;
}

inline std::vector<unsigned long> Values(const SpectralModel::IDVector& v) {
  return std::vector<unsigned long>(v.begin(), v.end());
}

inline std::string Write(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  return out.good() ? out.str() : std::string();
}

// Releases a filter at the end of a scope.
struct ReleaseFilter {
  void operator()(const SpectralModel* filter) const {
    if (filter != nullptr) filter->DecrementUseCount();
  }
};
typedef std::unique_ptr<SpectralModel, ReleaseFilter> FilterHolder;
template <class F>
using Holder = std::unique_ptr<F, ReleaseFilter>;

// A project with variables V1..Vn and observations O1..Om and a dataset of
// them whose cell (r, c) is 10 r + c.
struct ProjectFixture {
  MemoryProject project;
  SpectralModel::IDVector obsIDs;
  SpectralModel::IDVector varIDs;
  NCDataMatrix<float> values;

  ProjectFixture(int observations, int variables) : values(observations, variables, 0.0f) {
    for (int c = 1; c <= variables; ++c)
      varIDs.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    for (int r = 1; r <= observations; ++r)
      obsIDs.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
    for (int r = 1; r <= observations; ++r)
      for (int c = 1; c <= variables; ++c) values(r, c, static_cast<float>(10 * r + c));
  }

  datasettest::DataSetHolder Make() {
    return datasettest::DataSetHolder(
        new NCDataSet(&project, "Data", 1, &values, &obsIDs, &varIDs, "log", nullptr, nullptr, false));
  }

  // New variables of the project (outputs of a filter).
  unsigned long NewVariable(const char* name) { return datasettest::AddVariable(project, name); }
};

}  // namespace spectraltest
