#pragma once
// A batch-level project over the fixture's batch project: the batch model
// is the observation level's source of phase "Phase A", and the batch level
// holds one row per batch with a fitted PCA and PLS model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectTestSupport.h"

namespace projecttest {

inline const std::vector<std::vector<float>>& kPhaseABatches = kThreeBatchMaturity;

// The batch level's table (reference/seriesmatrix_batchimportance.py): one
// row per batch B1..B6 over score summaries of phases "Phase A" and
// "Phase B" (their names in identifier column 2), a batch condition and the
// response "Yield".
inline std::unique_ptr<DatasetComponents> BatchLevelParts() {
  const std::vector<const char*> names = {"t[1]_mean", "t[2]_mean", "t[1]_sd", "Cond", "t[1]_B", "Yield"};
  const std::vector<const char*> phases = {"Phase A", "Phase A", "Phase A", "Phase A", "Phase B", ""};
  std::vector<Column> columns;
  for (const char* name : names) columns.push_back({name, {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int r = 1; r <= 6; ++r) {
    ids.push_back({CString(("B" + std::to_string(r)).c_str())});
    std::vector<float> row;
    for (int c = 1; c <= 5; ++c) row.push_back(static_cast<float>(std::sin(1.3 * r * c) + 0.2 * r * c));
    row.push_back(static_cast<float>(std::cos(0.7 * r) + 0.5 * r));
    values.push_back(row);
  }
  auto parts = Parts("BatchLevel", columns, ids, values);
  for (std::size_t k = 0; k < phases.size(); ++k) (*parts->variables)[k]->SetUserID(CString(phases[k]), 2, nullptr);
  (*parts->variables)[5]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

// The batch level's phases: "Phase B" is phase 1, "Phase A" phase 2.
inline void SetBatchLevelPhaseNames(NCProject& upper) {
  BatchImportSettings settings(*upper.GetBatchImportSettings());
  NCStringVector phaseNames(std::vector<CString>{CString("Phase B"), CString("Phase A")});
  settings.SetBLPhaseNames(&phaseNames);
  upper.SetBatchImportSettings(&settings);
}

// The fixture's batch model is phase "Phase A" of the observation level;
// the batch level has one row per batch over score summaries of two phases
// and a batch condition.
class BatchLevelFixture : public BatchModelFixture {
protected:
  void TearDown() override {
    for (ProjectionModel* model : upperModels) model->DecrementUseCount();
    upperModels.clear();
    upper = ProjectHold();
    BatchModelFixture::TearDown();
  }

  // Held while the test runs: the fitted model lives in memory only.
  void FitUpper(int n) {
    ProjectionModel* model = upper->GetModel(n);
    ASSERT_NE(model, nullptr);
    upperModels.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    ASSERT_NE(onion, nullptr);
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    upper->ComponentsChanged(n);
  }

  void BuildBothLevels() {
    ASSERT_NO_FATAL_FAILURE(Build(kPhaseABatches));
    upper = CreatedProject(upperSource);
    ASSERT_NE(upper.Get(), nullptr);

    auto parts = BatchLevelParts();
    DataSetHold dataSet(upper->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    SetBatchLevelPhaseNames(*upper);
    upper->SetConnectedProjectPathAndID(project->GetProjectID(), "Observations.otp", 1);

    pca = SaveDefaultWorkset(*upper, dataSet.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(pca, 0);
    ASSERT_NO_FATAL_FAILURE(FitUpper(pca));
    pls = SaveDefaultWorkset(*upper, dataSet.Get(), ModelTypeE::PLSModel);
    ASSERT_GT(pls, 0);
    ASSERT_NO_FATAL_FAILURE(FitUpper(pls));

    // The batch model is the batch level's source of phase "Phase A".
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    ASSERT_NE(info, nullptr);
    info->name = CString("Phase A");
    info->batchLevelProjectIDs.push_back(upper->GetProjectID());
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }

  MemoryStreamSource upperSource;
  ProjectHold upper;
  std::vector<ProjectionModel*> upperModels;
  int pca = 0, pls = 0;
};

}  // namespace projecttest
