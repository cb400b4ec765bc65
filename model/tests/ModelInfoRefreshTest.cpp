// The model record brought up to date from a fitted model, and the model's
// matrix cache, which lasts until the model's options change.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/testing/FileProject.h"
#include "model/info/ModelInfo.h"
#include "model/tests/ModelProjectSupport.h"
#include "model/tests/ReferenceModelSupport.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// Four observations of three variables, centred, with two made-up
// components: the record copies what the base keeps, whatever the numbers.
struct RefreshFixture {
  std::unique_ptr<PSData> data;
  NCDataMatrix<float> T{2, 4, 0.0f}, P{2, 3, 0.0f};

  RefreshFixture() {
    const float x[4][3] = {{-1.5f, 2.0f, 0.5f}, {-0.5f, -1.0f, 1.5f}, {0.5f, 0.0f, -1.0f}, {1.5f, -1.0f, -1.0f}};
    NCDataMatrix<float> X(4, 3, 0.0f);
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) X(i + 1, k + 1, x[i][k]);
    data = modeltest::CentredData(X);
    for (int i = 1; i <= 4; ++i) {
      T(1, i, x[i - 1][0]);
      T(2, i, 0.5f * x[i - 1][1]);
    }
    P(1, 1, 1.0f);
    P(2, 2, 1.0f);
  }
};

struct ReleaseRefreshModel {
  void operator()(ProjectionModel* m) const {
    if (m != nullptr) m->DecrementUseCount();
  }
};

}  // namespace

TEST(ModelInfoRefreshTest, CountsAndStatisticsComeFromTheModel) {
  RefreshFixture fixture;
  std::unique_ptr<modeltest::ReferenceModel, ReleaseRefreshModel> model(new modeltest::ReferenceModel(5, nullptr, nullptr));
  model->Fit(*fixture.data, fixture.T, fixture.P);
  ASSERT_EQ(model->GetComponents(), 2);

  ModelInfo info;
  info.modelNumber = 5;
  info.batchLevelProjectIDs.push_back(9);
  info.batchLevelProjectPaths.push_back(CString("level.otp"));
  info.batchLevelCreationInfos.resize(1);
  info.ssY.push_back(4.0f);

  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.predictiveComponents, 2);
  EXPECT_EQ(info.SizeComponents(), 2);
  // The batch-level projects no longer match a model with other components.
  EXPECT_EQ(info.batchLevelProjectIDs.Size(), 0);
  EXPECT_EQ(info.batchLevelProjectPaths.Size(), 0);
  EXPECT_TRUE(info.batchLevelCreationInfos.empty());
  ASSERT_EQ(info.ssX.Size(), 3);
  // The model is not stored in a project: its SS before any component is
  // not taken.
  EXPECT_EQ(info.ssX[1], -99.0f);
  EXPECT_FLOAT_EQ(info.ssX[2], model->GetSSX(1));
  EXPECT_FLOAT_EQ(info.ssX[3], model->GetSSX(2));
  // Without a predictive part SSY is only resized: all missing.
  ASSERT_EQ(info.ssY.Size(), 3);
  EXPECT_EQ(info.ssY[1], -99.0f);
  EXPECT_EQ(info.yResStdDev.Size(), 3);
  EXPECT_EQ(info.predictiveSSYOfOPLS, -99.0f);
  ASSERT_EQ(info.q2.Size(), 2);
  EXPECT_FLOAT_EQ(info.q2[1], 0.5f);
  EXPECT_FLOAT_EQ(info.q2[2], 0.25f);
  EXPECT_FLOAT_EQ(info.q2Cum[2], 0.6f);
  EXPECT_FLOAT_EQ(info.q2Limit[1], 0.05f);
  EXPECT_FLOAT_EQ(info.eigenValues[1], model->GetEigenValue(1));
  EXPECT_EQ(info.iterations[1], 11);
  EXPECT_EQ(info.iterations[2], 12);
  EXPECT_EQ(info.significance[2], model->GetSignificance(2));
  EXPECT_EQ(info.cvRounds, 7);
  EXPECT_FALSE(info.adjustedR2);

  // The same number of components keeps the batch-level projects.
  info.batchLevelProjectIDs.push_back(9);
  info.batchLevelProjectPaths.push_back(CString("level.otp"));
  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.batchLevelProjectPaths.Size(), 1);
}

TEST(ModelInfoRefreshTest, OptionsDecideTheRecordedRoundsAndR2Type) {
  RefreshFixture fixture;
  NCModelOptions options;
  options.cvWhenFitting = false;
  options.adjustedR2 = true;
  std::unique_ptr<modeltest::ReferenceModel, ReleaseRefreshModel> model(new modeltest::ReferenceModel(2, nullptr, &options));
  model->Fit(*fixture.data, fixture.T, fixture.P);
  ModelInfo info;
  info.cvRounds = 7;
  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.cvRounds, 0);
  EXPECT_TRUE(info.adjustedR2);
}

TEST(ModelMatrixCacheTest, SameMatrixUntilTheOptionsChange) {
  FileProject base;
  modeltest::ModelFileProject project(base);
  std::unique_ptr<modeltest::ReferenceModel, ReleaseRefreshModel> model(new modeltest::ReferenceModel(1, &project, nullptr));
  const NCDataMatrix<float> residuals(4, 3, 0.25f);
  const MatrixID key(1, MatrixID::RawXResiduals);
  model->CacheMatrix(&residuals, key);
  const NCDataMatrix<float>* cached = model->GetCachedMatrix(key);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(model->GetCachedMatrix(key), cached);

  // The same options again keep the cache.
  NCModelOptions same = *model->GetModelOptions();
  model->SetModelOptions(&same);
  EXPECT_EQ(model->GetCachedMatrix(key), cached);

  NCModelOptions changed = same;
  changed.iterationLimit = 100;
  model->SetModelOptions(&changed);
  EXPECT_EQ(model->GetCachedMatrix(key), nullptr);

  model->CacheMatrix(&residuals, key);
  ASSERT_NE(model->GetCachedMatrix(key), nullptr);
  NCModelOptions raw = changed;
  raw.rawResiduals = true;
  model->SetModelOptions(&raw);
  EXPECT_EQ(model->GetCachedMatrix(key), nullptr);
}
