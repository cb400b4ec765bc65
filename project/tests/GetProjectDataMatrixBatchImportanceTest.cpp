// Batch variable importance: a batch-level project whose PCA model weighs
// the score variables of one phase, carried back through the loadings of
// that phase's batch model in the observation-level project. Reference
// values from reference/seriesmatrix_batchimportance.py.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelChangeInfo.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ExpectMatrixNear;
using projecttest::ProjectHold;
using Matrix = NCDataMatrix<float>;

const std::vector<std::vector<float>> kPhaseABatches = {
    {0, 1, 2, 3, 4, 5}, {0, 0.7f, 1.5f, 2.6f, 3.3f, 4.1f, 5.2f}, {0.2f, 1.1f, 2.2f, 3.6f, 4.4f}};

// The fixture's batch model is phase "Phase A" of the observation level;
// the batch level has one row per batch over score summaries of two phases
// and a batch condition.
class GetProjectDataMatrixBatchImportanceTest : public projecttest::BatchModelFixture {
protected:
  void TearDown() override {
    for (ProjectionModel* model : upperModels) model->DecrementUseCount();
    upperModels.clear();
    upper = ProjectHold();
    projecttest::BatchModelFixture::TearDown();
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
    upper = projecttest::CreatedProject(upperSource);
    ASSERT_NE(upper.Get(), nullptr);

    const std::vector<const char*> names = {"t[1]_mean", "t[2]_mean", "t[1]_sd", "Cond", "t[1]_B", "Yield"};
    const std::vector<const char*> phases = {"Phase A", "Phase A", "Phase A", "Phase A", "Phase B", ""};
    std::vector<projecttest::Column> columns;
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
    auto parts = projecttest::Parts("BatchLevel", columns, ids, values);
    for (std::size_t k = 0; k < phases.size(); ++k) (*parts->variables)[k]->SetUserID(CString(phases[k]), 2, nullptr);
    (*parts->variables)[5]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(upper->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    BatchImportSettings settings(*upper->GetBatchImportSettings());
    NCStringVector phaseNames(std::vector<CString>{CString("Phase B"), CString("Phase A")});
    settings.SetBLPhaseNames(&phaseNames);
    upper->SetBatchImportSettings(&settings);
    upper->SetConnectedProjectPathAndID(project->GetProjectID(), "Observations.otp", 1);

    pca = projecttest::SaveDefaultWorkset(*upper, dataSet.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(pca, 0);
    ASSERT_NO_FATAL_FAILURE(FitUpper(pca));
    pls = projecttest::SaveDefaultWorkset(*upper, dataSet.Get(), ModelTypeE::PLSModel);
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

// The coefficients of the X terms (without the constant) as one row.
Matrix RowsOfCoefficients(const ProjectionModel& model) {
  const Matrix all = model.GetPredictiveModel()->GetRegressionCoefficients(2, PredictiveModel::CenteredScaled,
                                                                           TriState::No, TriState::No);
  Matrix row(1, all.SizeRows() - 1, 0.0f);
  for (int j = 2; j <= all.SizeRows(); ++j) row(1, j - 1, all[j][1]);
  return row;
}

TEST_F(GetProjectDataMatrixBatchImportanceTest, LoadingsWeightedByTheBatchLevelImportanceOfThePhasesScores) {
  ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
  const std::map<std::string, Matrix> ref =
      projecttest::ReadReferenceMatrices("data/seriesmatrix_batchimportance.txt");
  ASSERT_EQ(ref.count("IMPORTANCE"), 1u) << "data/seriesmatrix_batchimportance.txt";
  GetProjectDataMatrix accessor(upper.Get(), nullptr, false);
  const std::list<int> second{2};
  // The two ingredients first, so that a difference shows where it starts.
  ExpectMatrixNear(*accessor.GetR2VXCumMatrix(pca, &second), ref.at("BL_WEIGHTS"), 1e-4);
  GetProjectDataMatrix observationLevel(project.Get(), nullptr, false);
  ExpectMatrixNear(*observationLevel.GetR2XMatrix(number), ref.at("PHASE_R2X"), 1e-4);

  const int uses = Uses();
  ExpectMatrixNear(accessor.GetBatchVariableImportanceMat(pca, 2, nullptr, 2, project.Get()), ref.at("IMPORTANCE"),
                   1e-4);
  // A model without responses weighs by explained variance, with or
  // without a response asked for.
  const ColumnTerm& firstTerm = (*upperModels[0]->GetXTerms())[1];
  ExpectMatrixNear(accessor.GetBatchVariableImportanceMat(pca, 2, &firstTerm, 2, project.Get()), ref.at("IMPORTANCE"),
                   1e-4);
  // With responses and one asked for: that response's coefficients for
  // centred and scaled data; without one asked for, explained variance.
  const ProjectionModel* plsModel = upperModels[1];
  const ColumnTerm& yield = (*plsModel->GetPredictiveModel()->GetYTerms())[1];
  ExpectMatrixNear(RowsOfCoefficients(*plsModel), ref.at("BL_COEFFICIENTS"), 1e-4);
  ExpectMatrixNear(accessor.GetBatchVariableImportanceMat(pls, 2, &yield, 2, project.Get()), ref.at("IMPORTANCE_PLS"),
                   1e-4);
  // The response is not a term of the X side.
  const ColumnTerm& notAResponse = (*plsModel->GetXTerms())[1];
  EXPECT_EQ(Message([&] { accessor.GetBatchVariableImportanceMat(pls, 2, &notAResponse, 2, project.Get()); }),
            "The selected response is not in the model.");
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataMatrixBatchImportanceTest, APhaseWithoutTermsOrSourceModelIsRefused) {
  ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
  GetProjectDataMatrix accessor(upper.Get(), nullptr, false);
  const std::string notFound = "The selected phase was not found in the model";
  // "Phase B" has a term but no source model; 3 names no phase.
  EXPECT_EQ(Message([&] { accessor.GetBatchVariableImportanceMat(pca, 2, nullptr, 1, project.Get()); }), notFound);
  EXPECT_EQ(Message([&] { accessor.GetBatchVariableImportanceMat(pca, 2, nullptr, 3, project.Get()); }), notFound);
  // Sources that no longer name this batch level.
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
  info->batchLevelProjectIDs = NCIntegralVector<unsigned long, 0>();
  project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  EXPECT_EQ(Message([&] { accessor.GetBatchVariableImportanceMat(pca, 2, nullptr, 2, project.Get()); }),
            "The source model(s) of the batch level project is no longer valid");
}

}  // namespace
