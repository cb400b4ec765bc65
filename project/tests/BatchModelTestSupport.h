#pragma once
// A fitted batch model for the tests of the matrix accessor's batch
// trajectories.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/batch/NCBatchModel.h"
#include "model/predictions/NCPredictions.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace projecttest {

// The maturity of each batch of the three-batch project of
// reference/seriesmatrix_batches.py.
inline const std::vector<std::vector<float>> kThreeBatchMaturity = {{0, 1, 2, 3, 4, 5}, {0, 0.7f, 1.5f, 2.6f, 3.3f, 4.1f, 5.2f}, {0.2f, 1.1f, 2.2f, 3.6f, 4.4f}};

// Makes the project compute and keep the predictions of model n, so that a
// test counts use counts after the project holds them; false without any.
inline bool CachePredictions(const NCProject& project, int n) {
  const NCPredictions* set = project.GetPredictions(n, true);
  if (set == nullptr) return false;
  set->DecrementUseCount();
  return true;
}

// Opens the protected batch helpers to the tests.
class BatchAccessor : public GetProjectDataMatrix {
public:
  using GetProjectDataMatrix::GetALBT2Range;
  using GetProjectDataMatrix::GetBatches;
  using GetProjectDataMatrix::GetBatchModel;
  using GetProjectDataMatrix::GetProjectDataMatrix;
};

// A batch project (observation identifier 2 names the batch) whose batch
// model of X1..X3 against the maturity has two components. Observation i
// (over all batches) of batch b at maturity m holds X1 = 2m + 0.3b +
// 0.05 (i % 3), X2 = (m - 2.5)^2 + 0.2b, X3 = (7i % 5) + 0.1m, each plus the
// batch's shift when one is given.
class BatchModelFixture : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-batches", "Batches.otp"));
  }

  void TearDown() override {
    if (model != nullptr) model->DecrementUseCount();
    model = nullptr;
    RemoveProjectOnDisk();
  }

  void Build(const std::vector<std::vector<float>>& maturity, const std::vector<float>& shift = {},
             int yTreatment = 0) {
    number = projecttest::SaveBatchPLSWorkset(*project, maturity, shift, yTreatment);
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


  NCBatchModel* model = nullptr;
  int number = 0;
};

}  // namespace projecttest
