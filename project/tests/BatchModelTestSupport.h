#pragma once
// A fitted batch model for the tests of the matrix accessor's batch
// trajectories, with the readers and comparisons those tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/batch/NCBatchModel.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace projecttest {

// Opens the protected batch helpers to the tests.
class BatchAccessor : public GetProjectDataMatrix {
public:
  using GetProjectDataMatrix::GetALBT2Range;
  using GetProjectDataMatrix::GetBatches;
  using GetProjectDataMatrix::GetBatchModel;
  using GetProjectDataMatrix::GetProjectDataMatrix;
};

// Named matrices as a reference script writes them: the name, the number of
// rows and of columns, then the values row by row.
inline std::map<std::string, NCDataMatrix<float>> ReadReferenceMatrices(const char* path) {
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

// Matrices equal within a relative tolerance, or with every value of
// opposite sign when sign may flip (a score's direction is arbitrary).
inline void ExpectMatrixNear(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected,
                             double tolerance, bool anySign = false) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows());
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
  double sign = 1.0;
  if (anySign && actual.SizeRows() > 0 && actual.SizeColumns() > 0 && actual[1][1] * expected[1][1] < 0) sign = -1.0;
  for (int i = 1; i <= actual.SizeRows(); ++i)
    for (int j = 1; j <= actual.SizeColumns(); ++j)
      EXPECT_NEAR(sign * actual[i][j], expected[i][j], tolerance * std::max(1.0, std::fabs(double(expected[i][j]))))
          << i << "," << j;
}

inline NCDataMatrix<float> RowsOf(const NCDataMatrix<float>& m, const std::vector<int>& rows) {
  NCDataMatrix<float> out(0, m.SizeColumns(), -99.0f);
  for (int r : rows) out.InsertRow(out.SizeRows() + 1, m[r]);
  return out;
}

// A batch project (observation identifier 2 names the batch) whose batch
// model of X1..X3 against the maturity has two components. Observation i
// (over all batches) of batch b at maturity m holds X1 = 2m + 0.3b +
// 0.05 (i % 3), X2 = (m - 2.5)^2 + 0.2b, X3 = (7i % 5) + 0.1m, each plus the
// batch's shift when one is given.
class BatchModelFixture : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-series-batches", "Batches.otp"));
    ASSERT_TRUE(OpenSource());
    project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  void TearDown() override {
    if (model != nullptr) model->DecrementUseCount();
    model = nullptr;
    if (project.Get() != nullptr) project->RemoveProject();
    project = ProjectHold();
    RemoveProjectFile();
  }

  void Build(const std::vector<std::vector<float>>& maturity, const std::vector<float>& shift = {}) {
    number = projecttest::SaveBatchPLSWorkset(*project, maturity, shift);
    ASSERT_GT(number, 0);

    ProjectionModel* loaded = project->GetModel(number);
    ASSERT_NE(loaded, nullptr);
    model = dynamic_cast<NCBatchModel*>(loaded);
    if (model == nullptr) loaded->DecrementUseCount();
    ASSERT_NE(model, nullptr);
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, true)) << a;
    ASSERT_EQ(model->GetComponents(), 2);
    project->ComponentsChanged(number);
  }

  // The use count of the batch model, which the fixture holds.
  int Uses() const {
    const ProjectionModel* loaded = project->GetModel(number);
    if (loaded == nullptr) return -1;
    loaded->DecrementUseCount();
    return loaded->GetUseCount();
  }

  const ColumnTerm& X1() const { return (*model->GetXTerms())[1]; }

  static std::string Message(const std::function<void()>& call) {
    try {
      call();
    } catch (const NCError& error) {
      return static_cast<const char*>(error.Why());
    }
    return "(no error)";
  }

  ProjectHold project;
  NCBatchModel* model = nullptr;
  int number = 0;
};

}  // namespace projecttest
