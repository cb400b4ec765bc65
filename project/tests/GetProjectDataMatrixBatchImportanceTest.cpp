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
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ExpectMatrixNear;
using projecttest::ProjectHold;
using Matrix = NCDataMatrix<float>;

class GetProjectDataMatrixBatchImportanceTest : public projecttest::BatchLevelFixture {};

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
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_batchimportance.txt"));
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
