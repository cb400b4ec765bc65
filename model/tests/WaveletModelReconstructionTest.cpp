// A model fitted on wavelet coefficients shows its loadings over the
// original spectral variables when reconstruction is asked for.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/testing/FileProject.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "model/tests/ModelProjectSupport.h"
#include "model/tests/ReferenceModelSupport.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "workset/pipes/PSData.h"

namespace {

// A project whose spectral filter is a given one (null: none).
class FilteredFileProject : public FileProject {
public:
  // Not owned here: the fixture sets it and releases it. While it is null the project reports no
  // spectral model at all, which is the case the second test starts from.
  SpectralModel* filter = nullptr;
  SpectralModel* GetSpectralModel(StreamTypes& type) const override {
    if (filter == nullptr) return nullptr;
    type = WaveletCompressionStream;
    // Each caller gets a reference of its own and releases it when done, so without this increment
    // the fixture's reference would be used up by the first caller.
    filter->IncrementUseCount();
    return filter;
  }
};

class WaveletModelReconstructionTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-wavelet-model", "project.otp"));
    ASSERT_TRUE(OpenSource());
    files.SetSource(source.get());
    project = std::make_unique<modeltest::ModelFileProject>(files);
    project->InitModels();
    WaveletOptions options;
    options.SetWaveletFunction(Wavelet::Daubechies);
    options.SetWaveletOrder(2);
    options.SetDetrend(Wavelet::DetrendNone);
    NCIntegralVector<int, -99> kept;
    for (int p = 1; p <= 16; ++p) kept.push_back(p);
    wcs = new WCSModel(64, &kept, nullptr, &options, nullptr, nullptr, -99.0);
    // The model's variables are 1..25; 5..20 are the coefficients.
    NCIntegralVector<unsigned long, 0> coefficients;
    // Sixteen ids for the sixteen kept coefficients, in the same order. CentredData numbers the
    // variables 1..25, so 1..4 lie before the block and 21..25 after it.
    for (unsigned long id = 5; id <= 20; ++id) coefficients.push_back(id);
    wcs->SetTransformedIDs(new NCIntegralVector<unsigned long, 0>(coefficients));
  }
  void TearDown() override {
    // The model was constructed with a pointer to the project, so it is released before the
    // project is destroyed.
    if (model != nullptr) model->DecrementUseCount();
    wcs->DecrementUseCount();
    project.reset();
    files.SetSource(nullptr);
    RemoveProjectFile();
  }
  // Overwrites the model pointer without releasing what it held, so a test that fits twice has to
  // drop its reference in between. The compressed flag goes into the workset data before the model
  // loads them.
  void Fit(bool compressed) {
    NCDataMatrix<float> values(6, 25, 0.0f);
    for (int i = 1; i <= 6; ++i)
      for (int k = 1; k <= 25; ++k) values(i, k, static_cast<float>((i * k) % 7 - 3));
    std::unique_ptr<PSData> data = modeltest::CentredData(values);
    data->SetIsReconstructable(compressed);
    NCDataMatrix<float> T(2, 6, 0.0f), P(2, 25, 0.0f);
    for (int a = 1; a <= 2; ++a) {
      for (int i = 1; i <= 6; ++i) T(a, i, static_cast<float>(a * i - 3));
      for (int k = 1; k <= 25; ++k) P(a, k, static_cast<float>(0.1 * a * k - 1));
    }
    model = new modeltest::ReferenceModel(1, project.get(), nullptr);
    model->Fit(*data, T, P);
  }

  FilteredFileProject files;
  std::unique_ptr<modeltest::ModelFileProject> project;
  WCSModel* wcs = nullptr;
  modeltest::ReferenceModel* model = nullptr;
};

}  // namespace

TEST_F(WaveletModelReconstructionTest, LoadingsAreShownOverTheSpectrum) {
  files.filter = wcs;
  Fit(true);
  const NCDataMatrix<float> P = model->GetP(TriState::No);
  const NCDataMatrix<float> R = model->GetP(TriState::Yes);
  ASSERT_EQ(R.SizeRows(), 2);
  // 4 variables before the block, 64 spectral values in place of 16 coefficients and 5 variables
  // after it: 4 + 64 + 5 = 73.
  ASSERT_EQ(R.SizeColumns(), 73);
  for (int a = 1; a <= 2; ++a) {
    const NCDataVector<float> row = P[a];
    std::unique_ptr<NCDataVector<float>> expected(WaveletReconstructor::ReconstructVector(
        wcs, WaveletReconstructor::Loading, &row, model->GetXTerms(), model, nullptr, nullptr));
    EXPECT_EQ(R[a], *expected);
    // Variables outside the block keep their loadings and merely move: the first stays at 1, the
    // last goes from 25 to 73.
    EXPECT_EQ(R[a][1], P[a][1]);
    EXPECT_EQ(R[a][73], P[a][25]);
  }
}

TEST_F(WaveletModelReconstructionTest, WithoutTheFilterThereAreNoRowsAndUncompressedModelsStayAsTheyAre) {
  Fit(true);
  EXPECT_EQ(model->GetP(TriState::Yes).SizeRows(), 0);
  model->DecrementUseCount();
  files.filter = wcs;
  Fit(false);
  // The filter is present this time, so the unchanged width comes from the data not being marked
  // reconstructable.
  EXPECT_EQ(model->GetP(TriState::Yes).SizeColumns(), 25);
}
