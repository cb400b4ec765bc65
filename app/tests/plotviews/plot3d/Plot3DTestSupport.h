/*
 * Builds the project, requests and reference numbers that the 3D plot tests share. SetUp fills a
 * project file from the iris table, fits the model and opens the result, so a test starts with
 * model 1 active. The test then describes a plot with Scores, or with a request made by hand, and
 * passes it to Data, which takes it over. The free functions are inline so that several test
 * sources can include them.
 */
#pragma once
// Projects of the 3D plot window tests: Fisher's iris measurements
// (examples/iris.csv) with a PCA model of three components fitted to the
// columns scaled to unit variance. The 3D windows draw off screen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "glplot/tests/ViewTestSupport.h"
#include "platform/window/headless/Driver.h"

namespace plot3dtest {

// The span of observations first .. last with observation `missing`
// (when above 0) missing.
inline OzProjectData* Gap(int first, int last, int missing = 0) {
  // Gap(1, 10, 4) asks for observations 1 to 10 and names 4 as the one to leave empty; with 0 it
  // is a plain span.
  OzProjectData* request = dataseriestest::Span(first, last);
  if (missing > 0) request->mIndexes1.push_back(missing);
  return request;
}

// The reference script's numbers (reference/iris_ellipsoid.py).
inline std::map<std::string, std::vector<double>> EllipsoidReference() {
  std::map<std::string, std::vector<double>> out;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/iris_ellipsoid_reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    double v = 0.0;
    // Lines with the same key add to one vector, so repeated HALF lines end up as a flat list of
    // pairs. A file that can't be opened gives an empty map, and at() then throws in the test.
    std::vector<double>& values = out[key];
    while (words >> v) values.push_back(v);
  }
  return out;
}

class IrisPcaTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // Chosen before the test body runs, and so before it creates a view.
    UseOffScreenGL();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("iris.otp", [](NCProject& nc) { FillIris(nc); }));
  }

  static void FillIris(NCProject& nc) {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/../../../examples/iris.csv");
    std::string line;
    // The first line holds the column names and is dropped.
    std::getline(in, line);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    while (std::getline(in, line)) {
      std::istringstream cells(line);
      std::string cell;
      std::vector<std::string> row;
      while (std::getline(cells, cell, ',')) row.push_back(cell);
      // Skips a line with fewer than five cells, such as an empty one at the end. The count of 150
      // below catches a flower lost this way.
      if (row.size() < 5) continue;
      ids.push_back({CString(row[0].c_str())});
      values.push_back({std::stof(row[1]), std::stof(row[2]), std::stof(row[3]), std::stof(row[4])});
    }
    ASSERT_EQ(values.size(), 150u);
    auto parts = projecttest::Parts(
        "Iris", {{"Sepal.Length", {}}, {"Sepal.Width", {}}, {"Petal.Length", {}}, {"Petal.Width", {}}}, ids, values);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X), 1);
    // Three components are needed because Scores(1, 2, 3) draws one on each axis.
    ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 3));
    nc.SetActiveModel(1, false);
  }

  // Z t[z], third axis t[y], X axis t[x] (0: the point number).
  static OzDataSeries* Scores(int x, int y, int z) {
    auto* series = new OzDataSeries(OzDataSeries::Scatter3D, nullptr);
    series->AddSeries(dataseriestest::Vector("t", z), 0);
    if (x > 0) series->SetXAxisSeries(0, dataseriestest::Vector("t", x));
    series->SetAxis3DSeries(dataseriestest::Vector("t", y));
    series->SetPredictions({0});
    return series;
  }

  static boost::shared_ptr<DataSeriesPlot3DData> Data(OzDataSeries* series) {
    // The shared pointer now owns the request. The caller must neither delete it nor pass it in
    // twice, but may still change it while the data lives.
    return boost::shared_ptr<DataSeriesPlot3DData>(new DataSeriesPlot3DData(std::shared_ptr<OzDataSeries>(series)));
  }

  // As a member it exists before SetUp runs and until the test object is destroyed.
  ui::test::Driver driver;
};

}  // namespace plot3dtest
