// Vectors and variable lists of wavelet-compressed models taken back to the
// original variables, and the names of the contribution weight types.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "model/reconstruction/WeightTypeE.h"
#include "platform/classlib/CString.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using ReconIDs = WaveletReconstructor::IDVector;

// Consecutive ids counted from the first: 1005 and 16 give 1005..1020. A count of zero gives an
// empty list.
ReconIDs ReconIdRange(unsigned long first, int n) {
  ReconIDs ids;
  for (int i = 0; i < n; ++i) ids.push_back(first + static_cast<unsigned long>(i));
  return ids;
}

// A compression of spectra of 64 values to 16 coefficients, whose variables
// carry the ReconIDs 1005..1020; the spectra's own variables are 3001..3064.
class CompressedSpectra : public ::testing::Test {
protected:
  CompressedSpectra() {
    WaveletOptions options;
    options.SetWaveletFunction(Wavelet::Daubechies);
    options.SetWaveletOrder(2);
    options.SetDetrend(Wavelet::DetrendNone);
    NCIntegralVector<int, -99> kept;
    for (int p = 1; p <= 16; ++p) kept.push_back(p);
    wcs = std::make_unique<WCSModel>(64, &kept, nullptr, &options, nullptr, nullptr, -99.0);
    // These ids tie the filter to the variable list: 1005..1020 are the entries 5..20 of the list
    // starting at 1001, which is how the block is found.
    wcs->SetTransformedIDs(new ReconIDs(ReconIdRange(1005, 16)));
    wcs->SetOriginalIDs(new ReconIDs(ReconIdRange(3001, 64)));
    // Every value differs (position 5 holds -0.5, position 20 holds 7), so a value put in the
    // wrong place shows up in the comparisons.
    for (int i = 1; i <= 25; ++i) v(i, static_cast<float>(0.5 * i - 3));
  }

  std::unique_ptr<WCSModel> wcs;
  ReconIDs ids = ReconIdRange(1001, 25);  // positions 5..20 hold the coefficients
  NCDataVector<float> v{25, 0.0f};
};

}  // namespace

TEST_F(CompressedSpectra, TheCoefficientBlockBecomesTheSpectrum) {
  std::unique_ptr<NCDataVector<float>> r(
      WaveletReconstructor::ReconstructVector(wcs.get(), WaveletReconstructor::Unscaled, &v, &ids, nullptr, nullptr));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Size(), 73);
  NCDataVector<float> coefficients(16, 0.0f);
  // Coefficient k sits at position k + 4, so 1 is read from 5 and 16 from 20.
  for (int k = 1; k <= 16; ++k) coefficients(k, v[k + 4]);
  std::unique_ptr<NCDataVector<float>> spectrum(wcs->BackwardTransform(&coefficients));
  ASSERT_EQ(spectrum->Size(), 64);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ((*r)[i], v[i]);
  for (int i = 1; i <= 64; ++i) EXPECT_EQ((*r)[4 + i], (*spectrum)[i]);
  // The tail starts after 4 + 64 = 68 values, so position 69 takes v[21] and position 73 takes
  // v[25].
  for (int i = 1; i <= 5; ++i) EXPECT_EQ((*r)[68 + i], v[20 + i]);
}

// The expected vector is divided by hand and then reconstructed as Unscaled without weights, so
// equality shows that the division comes before the backward transform. At position 5, for
// example, -0.5 / 2 = -0.25 enters the transform.
TEST_F(CompressedSpectra, ScaledKindsDivideByTheWeightsFirst) {
  NCDataVector<float> weights(25, 1.0f);
  // Weights other than 1 stand at the coefficients alone; the ordinary variables have weight 1, so
  // dividing or not dividing them gives the same result here.
  for (int i = 5; i <= 20; ++i) weights(i, 2.0f);
  NCDataVector<float> halved(v);
  for (int i = 5; i <= 20; ++i) halved(i, v[i] / 2);
  std::unique_ptr<NCDataVector<float>> expected(WaveletReconstructor::ReconstructVector(
      wcs.get(), WaveletReconstructor::Unscaled, &halved, &ids, nullptr, nullptr));
  for (int type = 0; type <= 4; ++type) {
    SCOPED_TRACE(type);
    std::unique_ptr<NCDataVector<float>> r(WaveletReconstructor::ReconstructVector(
        wcs.get(), static_cast<WaveletReconstructor::RecVecType>(type), &v, &ids, nullptr, &weights));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, *expected);
  }
  // Type 5 is in the units of the data already.
  std::unique_ptr<NCDataVector<float>> unscaled(WaveletReconstructor::ReconstructVector(
      wcs.get(), WaveletReconstructor::Unscaled, &v, &ids, nullptr, &weights));
  // The same weights are passed as in the loop, so a result equal to the divided one would mean
  // that they had been applied to this kind too.
  EXPECT_NE(*unscaled, *expected);
}

TEST_F(CompressedSpectra, VectorsWithoutCoefficientsComeBackEqual) {
  // Ids 2001..2025 share none with the coefficients 1005..1020, so there is no block to transform.
  // The loop runs on to 7, beyond the known kinds, because without a block even an unknown kind
  // must return the vector.
  const ReconIDs plain = ReconIdRange(2001, 25);
  for (int type = 0; type <= 7; ++type) {
    SCOPED_TRACE(type);
    std::unique_ptr<NCDataVector<float>> r(WaveletReconstructor::ReconstructVector(
        wcs.get(), static_cast<WaveletReconstructor::RecVecType>(type), &v, &plain, nullptr, nullptr));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, v);
  }
  // With coefficients, an unknown kind and VIP without a model give nothing.
  EXPECT_EQ(WaveletReconstructor::ReconstructVector(wcs.get(), static_cast<WaveletReconstructor::RecVecType>(7), &v,
                                                    &ids, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(
      WaveletReconstructor::ReconstructVector(wcs.get(), WaveletReconstructor::VIP, &v, &ids, nullptr, nullptr),
      nullptr);
}

TEST_F(CompressedSpectra, VariableListsNameTheOriginalVariables) {
  std::unique_ptr<ReconIDs> names(WaveletReconstructor::ReconstructVariableNames(wcs.get(), &ids, false));
  // The list grows as the vectors do: 4 leading ids, 64 original ids at 5..68, then 1021..1025 at
  // 69..73. A caller can therefore pair names and values by position.
  ASSERT_EQ(names->Size(), 73);
  EXPECT_EQ((*names)[4], 1004u);
  EXPECT_EQ((*names)[5], 3001u);
  EXPECT_EQ((*names)[68], 3064u);
  EXPECT_EQ((*names)[69], 1021u);
  // Once the dataset has its "$" copies, the unique list is asked for.
  wcs->SetUniqieOriginalVars(ReconIdRange(5001, 64));
  // Same positions, other names: the block now starts with the first id of the unique list instead
  // of 3001.
  names.reset(WaveletReconstructor::ReconstructVariableNames(wcs.get(), &ids, true));
  EXPECT_EQ((*names)[5], 5001u);

  ColumnTerms terms, yTerms;
  // Each term has one mother variable and neither lags nor qualitative settings, so the terms
  // describe the same variables as the plain id list.
  for (int i = 1; i <= ids.Size(); ++i) terms.AppendTerm(ColumnTerm(ReconIDs(1, ids[i]), nullptr, nullptr));
  yTerms.AppendTerm(ColumnTerm(ReconIDs(1, 9999), nullptr, nullptr));
  std::unique_ptr<ColumnTerms> rebuilt(WaveletReconstructor::ReconstructVariableNames(wcs.get(), &terms, &yTerms, false));
  // The 73 rebuilt X terms are followed by the single Y term, which makes 74.
  ASSERT_EQ(rebuilt->Size(), 74);
  EXPECT_EQ((*rebuilt)[5].GetMotherVariable(1), 3001u);
  // A rebuilt spectral term is a plain one of order 1, like the coefficient terms it replaces.
  EXPECT_EQ((*rebuilt)[5].GetTermOrder(), 1);
  EXPECT_EQ((*rebuilt)[73].GetMotherVariable(1), 1025u);
  EXPECT_EQ((*rebuilt)[74].GetMotherVariable(1), 9999u);

  // The column-term form finds the same block through the mother variables.
  std::unique_ptr<NCDataVector<float>> byTerms(WaveletReconstructor::ReconstructVector(
      wcs.get(), WaveletReconstructor::Unscaled, &v, &terms, nullptr, nullptr, nullptr));
  std::unique_ptr<NCDataVector<float>> byIds(
      WaveletReconstructor::ReconstructVector(wcs.get(), WaveletReconstructor::Unscaled, &v, &ids, nullptr, nullptr));
  EXPECT_EQ(*byTerms, *byIds);
}

TEST(WeightTypeTest, NamesAndTypes) {
  // The index in this array is the enum value, so the test pins the numbering as well as the
  // texts. A new type has to be added at the matching index.
  const char* names[] = {"None", "p", "w*", "RXCum", "RYCum", "abs(CoeffCS)", "CoeffCS", "VIP"};
  for (int t = 0; t <= 7; ++t) {
    const auto type = static_cast<WeightTypeE::WeightType>(t);
    EXPECT_STREQ(WeightTypeE::GetWeightName(type), names[t]);
    EXPECT_EQ(WeightTypeE::GetWeightType(CString(names[t])), type);
  }
  EXPECT_EQ(WeightTypeE::GetWeightType(CString("VIP")), WeightTypeE::VIP);
  // Matching is case sensitive, and a name that is not found gives None instead of an error.
  EXPECT_EQ(WeightTypeE::GetWeightType(CString("vip")), WeightTypeE::None);
  EXPECT_EQ(WeightTypeE::GetWeightType(CString("")), WeightTypeE::None);
  // The first value past the last type has no name, so callers must be ready for a null pointer.
  EXPECT_EQ(WeightTypeE::GetWeightName(static_cast<WeightTypeE::WeightType>(8)), nullptr);
}

namespace {

// A workset over X1..X3 of which X2 and X3 are wavelet coefficients.
struct ReconstructableWorkset {
  // Members are constructed in the order they are declared: the data set is made from the files
  // and the spec from the data set, so this order has to stay.
  datasettest::Fixture files;
  datasettest::DataSetHolder dataSet{files.Make()};
  WCSModel wcs;
  WorksetSpec* spec = new WorksetSpec(dataSet.get(), nullptr);

  ReconstructableWorkset() {
    spec->MakeDefaultWorkset(true);
    ReconIDs coefficients;
    coefficients.push_back(files.varIDs[2]);
    coefficients.push_back(files.varIDs[3]);
    wcs.SetTransformedIDs(new ReconIDs(coefficients));
  }
  // The spec is reference counted and is released here, in the destructor's body, while the data
  // set it was built on still exists.
  ~ReconstructableWorkset() { spec->DecrementUseCount(); }
  // A list holding the same variable twice makes a term of order 2, which is the variable's
  // square.
  void AddSquare(int variable) {
    ReconIDs mothers(2, files.varIDs[variable]);
    spec->AddTerm(new ModelTerm(&mothers, nullptr, &files.project.variables), BlockE::XBlock);
  }
};

}  // namespace

TEST(WaveletReconstructableTest, OnlySingleUnlaggedXTermsOnCoefficients) {
  // Each case changes a default workset in one respect, so a refusal can be put down to that
  // change. The square of X1 shows that higher-order terms as such are allowed; what counts is
  // whether a coefficient takes part in them.
  struct Case {
    const char* what;
    std::function<void(ReconstructableWorkset&)> change;
    bool expected;
  };
  const Case cases[] = {
      {"plain terms", [](ReconstructableWorkset&) {}, true},
      {"a square of an ordinary variable", [](ReconstructableWorkset& w) { w.AddSquare(1); }, true},
      {"a square of a coefficient", [](ReconstructableWorkset& w) { w.AddSquare(2); }, false},
      {"a coefficient in Y", [](ReconstructableWorkset& w) { w.spec->SetBlock(3, BlockE::YBlock); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for every case, so that a term or block changed by one case does not carry over
    // to the next.
    ReconstructableWorkset w;
    c.change(w);
    ScriptedUserComm* user = new ScriptedUserComm;
    // Installed before the check runs, because a refusal is also reported to the user and the
    // entries are read afterwards.
    datasettest::UserCommScope scope(user);
    EXPECT_EQ(WaveletReconstructor::IsReconstructableModel(&w.wcs, w.spec), c.expected);
    // An accepted model gives no message and a refused one exactly one. This is an assertion that
    // ends the test, because entry 0 is read below.
    ASSERT_EQ(user->GetEntries().size(), c.expected ? 0u : 1u);
    if (!c.expected) {
      EXPECT_EQ(user->GetEntries()[0].messageId, 4556u);
      EXPECT_NE(std::string(user->GetEntries()[0].text.GetString()).find("cannot be reconstructed"), std::string::npos);
    }
  }
}
