/*
 * Checks wavelet packet transforms and the choice of their best basis. A basis holds one flag per
 * node of a binary tree: node k has children 2k and 2k + 1, a set flag splits the node's segment
 * into approximations and details, and a signal padded to N elements has N - 1 flags.
 * FindBestBasis chooses the flags by entropy, ForwardTransformBestBasis applies them, and
 * BackwardTransformBestBasis needs the same flags plus the offset and slope from the forward call.
 * Null results mean failure; a result object passed in is returned itself, while one created by
 * the call belongs to the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "numeric/containers/NCStringVector.h"
#include "numeric/tests/WaveletTestSupport.h"

using wavelet_test::AllFamilyOrders;
using wavelet_test::DataPath;
using wavelet_test::Describe;
using wavelet_test::FamilyOrder;
using wavelet_test::FilterHolder;
using wavelet_test::MakeBasis;
using wavelet_test::MakeVector;
using wavelet_test::ReadTransformReferences;
using wavelet_test::RelativeDifference;
using wavelet_test::TestSignal;
using wavelet_test::ToStd;
using wavelet_test::TransformReference;
using wavelet_test::WaveletProbe;

namespace {

using W = Wavelet;
using IntVector = NCIntegralVector<int, -99>;

// Node k of the tree is element k of the vector and flag k - 1 of the result.
std::vector<bool> BasisFlags(const BoolVector& basis) {
  std::vector<bool> flags;
  for (int i = 1; i <= basis.Size(); ++i) flags.push_back(basis[i]);
  return flags;
}

// ---------------------------------------------------------------------------
// Against the independent reference

TEST(WaveletBestBasis, MatchesReferenceBasisAndCoefficients) {
  int checked = 0;
  for (const TransformReference& ref : ReadTransformReferences()) {
    // References without a basis are skipped, so the number actually checked is tested at the end;
    // otherwise a file without any would pass.
    if (ref.basis.empty()) continue;
    SCOPED_TRACE(ref.name);
    const auto type = static_cast<W::WaveletFunctionType>(ref.family);
    FilterHolder dec(W::GetDecompositionFilter(type, ref.order));
    FilterHolder rec(W::GetReconstructionFilter(type, ref.order));
    const NCDataVector<float> x = MakeVector(ref.signal);

    std::unique_ptr<BoolVector> basis(W::FindBestBasis(&x, dec.filters, W::DetrendNone, nullptr));
    ASSERT_NE(basis, nullptr);
    EXPECT_EQ(BasisFlags(*basis), ref.basis);

    // Written by the forward call and read by the backward one, so both calls have to share these
    // variables and the detrend mode.
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> c(
        W::ForwardTransformBestBasis(&x, basis.get(), dec.filters, W::DetrendNone, offset, slope, nullptr));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Size(), static_cast<int>(ref.coefficients.size()));
    for (int i = 1; i <= c->Size(); ++i)
      EXPECT_NEAR((*c)[i], ref.coefficients[static_cast<std::size_t>(i - 1)],
                  2e-5 * std::max(1.0, std::fabs(ref.coefficients[static_cast<std::size_t>(i - 1)])))
          << "coefficient " << i;

    // The coefficients have the padded length; x.Size() tells the inverse how many leading
    // elements to return.
    std::unique_ptr<NCDataVector<float>> back(W::BackwardTransformBestBasis(
        c.get(), basis.get(), rec.filters, W::DetrendNone, x.Size(), offset, slope, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_LT(RelativeDifference(*back, x), 1e-5);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "reference file " << DataPath("transforms.txt");
}

// ---------------------------------------------------------------------------
// Transforms in a basis

TEST(WaveletBestBasis, EveryBasisReconstructsForEveryFilterPair) {
  // A fixed seed gives the same bases in each run, and the standard defines the generator's raw
  // output, so they agree across platforms.
  std::mt19937 random(7);
  const int n = 27;  // padded to 32: 31 flags
  const NCDataVector<float> x = TestSignal(n, 0.4);
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    SCOPED_TRACE(Describe(fo));
    FilterHolder dec(W::GetDecompositionFilter(fo.family, fo.order));
    FilterHolder rec(W::GetReconstructionFilter(fo.family, fo.order));
    for (int trial = 0; trial < 6; ++trial) {
      std::vector<bool> flags(31);
      // Each flag is set with a chance of about two in three, which can also put set flags below
      // clear ones. Trial 5 sets all flags, the full split down to single elements, and draws no
      // numbers because of the short circuit.
      for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = trial == 5 || random() % 3 != 0;
      const BoolVector basis = MakeBasis(flags);
      for (W::DetrendMode mode : {W::DetrendNone, W::DetrendLinear}) {
        double offset = 0.0, slope = 0.0;
        std::unique_ptr<NCDataVector<float>> c(
            W::ForwardTransformBestBasis(&x, &basis, dec.filters, mode, offset, slope, nullptr));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Size(), 32);
        std::unique_ptr<NCDataVector<float>> back(
            W::BackwardTransformBestBasis(c.get(), &basis, rec.filters, mode, n, offset, slope, nullptr));
        ASSERT_NE(back, nullptr);
        EXPECT_LT(RelativeDifference(*back, x), 1e-5) << "trial " << trial << " mode " << mode;
      }
    }
  }
}

TEST(WaveletBestBasis, ApproximationPathGivesTheOrdinaryTransform) {
  const NCDataVector<float> x = TestSignal(29);
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    SCOPED_TRACE(Describe(fo));
    FilterHolder dec(W::GetDecompositionFilter(fo.family, fo.order));
    std::vector<bool> flags(31, false);
    // Nodes 1, 2, 4, 8 and 16 are the first node of each of the five levels. Splitting these alone
    // halves the approximations again and again and leaves the details whole, which is what the
    // ordinary transform does.
    for (int node = 1; node <= 16; node *= 2) flags[static_cast<std::size_t>(node - 1)] = true;
    const BoolVector basis = MakeBasis(flags);
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> packet(
        W::ForwardTransformBestBasis(&x, &basis, dec.filters, W::DetrendMean, offset, slope, nullptr));
    std::unique_ptr<NCDataVector<float>> ordinary(
        W::ForwardTransform(&x, dec.filters, W::DetrendMean, offset, slope, nullptr, true));
    ASSERT_NE(packet, nullptr);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_LT(RelativeDifference(*packet, *ordinary), 1e-6);
  }
}

TEST(WaveletBestBasis, RootOnlyGivesOneLevelApproximationsThenDetails) {
  const NCDataVector<float> x = TestSignal(16);
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 2));
  std::vector<bool> flags(15, false);
  flags[0] = true;
  flags[1] = false;
  const BoolVector basis = MakeBasis(flags);
  double offset = 0.0, slope = 0.0;
  std::unique_ptr<NCDataVector<float>> packet(
      W::ForwardTransformBestBasis(&x, &basis, dec.filters, W::DetrendNone, offset, slope, nullptr));
  ASSERT_NE(packet, nullptr);
  NCDataVector<float> oneLevel(16, 0.0f);
  // Transforms the 16 elements once, with approximations stored from position 1 and details from
  // position 9.
  ASSERT_TRUE(WaveletProbe::SubForwardTransform(&x, &oneLevel, 16, 1, 9, dec.filters));
  EXPECT_LT(RelativeDifference(*packet, oneLevel), 1e-7);
}

TEST(WaveletBestBasis, EvenNodesPutTheirDetailsFirst) {
  // Splitting node 3 (the second half, index 2 of its level) places its
  // details before its approximations.
  const NCDataVector<float> x = TestSignal(8);
  FilterHolder dec(W::GetDecompositionFilter(W::Biorthogonal1, 1));  // Haar-like
  // Nodes 1 and 3 are split. Node 3 covers positions 5 to 8, the details of the first step.
  const BoolVector basis = MakeBasis({true, false, true, false, false, false, false});
  double offset = 0.0, slope = 0.0;
  std::unique_ptr<NCDataVector<float>> packet(
      W::ForwardTransformBestBasis(&x, &basis, dec.filters, W::DetrendNone, offset, slope, nullptr));
  ASSERT_NE(packet, nullptr);
  NCDataVector<float> level1(8, 0.0f);
  ASSERT_TRUE(WaveletProbe::SubForwardTransform(&x, &level1, 8, 1, 5, dec.filters));
  // Starts as a copy so that positions 1 to 4, the approximations that are not split further, are
  // already in place.
  NCDataVector<float> expected = level1;
  // Segment length 4 with approximations from position 7 and details from position 5, the reverse
  // of the order used for the root.
  ASSERT_TRUE(WaveletProbe::SubForwardTransform(&level1, &expected, 4, 7, 5, dec.filters));
  EXPECT_LT(RelativeDifference(*packet, expected), 1e-7);
  // With the Haar-like pair the details of the details' segment are
  // differences, the approximations sums: check one of each by hand.
  const double d1 = level1[5], d2 = level1[6];
  EXPECT_NEAR((*packet)[7], (d1 + d2) / std::sqrt(2.0), 1e-5);
  // Compared by magnitude because the sign of a detail depends on the sign convention of the
  // high-pass filter.
  EXPECT_NEAR(std::fabs((*packet)[5]), std::fabs(d1 - d2) / std::sqrt(2.0), 1e-5);
}

TEST(WaveletBestBasis, ClearRootReturnsThePreparedSignal) {
  // Five elements are padded to 8. The mean is taken after the gap has been interpolated: (1 + 3 +
  // 5 + 7 + 11) / 5 = 5.4.
  NCDataVector<float> x = MakeVector({1, -99, 5, 7, 11});
  FilterHolder dec(W::GetDecompositionFilter(W::Coiflet, 1));
  FilterHolder rec(W::GetReconstructionFilter(W::Coiflet, 1));
  // Flags below a clear root are never consulted.
  const BoolVector basis = MakeBasis({false, true, true, true, true, true, true});
  double offset = 0.0, slope = 0.0;
  std::unique_ptr<NCDataVector<float>> c(
      W::ForwardTransformBestBasis(&x, &basis, dec.filters, W::DetrendMean, offset, slope, nullptr));
  ASSERT_NE(c, nullptr);
  // Interpolated (3 at position 2), mean 5.4 removed, padded with the ramp
  // from the last value back to the first.
  const std::vector<float> expected = {1 - 5.4f, 3 - 5.4f, 5 - 5.4f, 7 - 5.4f, 11 - 5.4f,
                                       11 - 5.4f, 6 - 5.4f, 1 - 5.4f};
  ASSERT_EQ(c->Size(), 8);
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR((*c)[i], expected[static_cast<std::size_t>(i - 1)], 1e-5);
  EXPECT_NEAR(offset, 5.4, 1e-6);

  // With no split to undo, the inverse adds the mean back and cuts the padding. The interpolated 3
  // stays; the missing mark is not restored.
  std::unique_ptr<NCDataVector<float>> back(
      W::BackwardTransformBestBasis(c.get(), &basis, rec.filters, W::DetrendMean, 5, offset, slope, nullptr));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ToStd(*back).size(), 5u);
  const std::vector<float> restored = {1, 3, 5, 7, 11};
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR((*back)[i], restored[static_cast<std::size_t>(i - 1)], 1e-5);
}

TEST(WaveletBestBasis, FailuresReturnNull) {
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 1));
  FilterHolder rec(W::GetReconstructionFilter(W::Daubechies, 1));
  const NCDataVector<float> x = TestSignal(12);  // P = 16
  const NCDataVector<float> allMissing(12);
  // 15 flags fit the padded length 16; 7 would fit a length of 8.
  const BoolVector good(15, true);
  const BoolVector wrong(7, true);
  // A copy, so clearing one filter here leaves dec complete.
  W::WaveletFilters halfPair = dec.filters;
  halfPair.lowPass = nullptr;
  double offset = 0.0, slope = 0.0;
  // 12 is the length of x, but forward output needs the padded 16.
  NCDataVector<float> wrongOut(12, 0.0f);

  // These six calls each change one argument of a working call. The results are compared directly,
  // without a unique_ptr, because null leaves nothing to delete.
  EXPECT_EQ(W::ForwardTransformBestBasis(nullptr, &good, dec.filters, W::DetrendNone, offset, slope, nullptr),
            nullptr);
  EXPECT_EQ(W::ForwardTransformBestBasis(&x, nullptr, dec.filters, W::DetrendNone, offset, slope, nullptr), nullptr);
  EXPECT_EQ(W::ForwardTransformBestBasis(&x, &good, halfPair, W::DetrendNone, offset, slope, nullptr), nullptr);
  EXPECT_EQ(W::ForwardTransformBestBasis(&allMissing, &good, dec.filters, W::DetrendNone, offset, slope, nullptr),
            nullptr);
  EXPECT_EQ(W::ForwardTransformBestBasis(&x, &wrong, dec.filters, W::DetrendNone, offset, slope, nullptr), nullptr);
  EXPECT_EQ(W::ForwardTransformBestBasis(&x, &good, dec.filters, W::DetrendNone, offset, slope, &wrongOut),
            nullptr);

  std::unique_ptr<NCDataVector<float>> c(
      W::ForwardTransformBestBasis(&x, &good, dec.filters, W::DetrendNone, offset, slope, nullptr));
  ASSERT_NE(c, nullptr);
  NCDataVector<float> withMissing = *c;
  withMissing(3, -99.0f);
  const NCDataVector<float> twelve = TestSignal(12);
  EXPECT_EQ(W::BackwardTransformBestBasis(nullptr, &good, rec.filters, W::DetrendNone, 12, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), nullptr, rec.filters, W::DetrendNone, 12, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &good, halfPair, W::DetrendNone, 12, 0, 0, nullptr), nullptr);
  // The number of coefficients must be a power of two, and twelve is not.
  EXPECT_EQ(W::BackwardTransformBestBasis(&twelve, &good, rec.filters, W::DetrendNone, 12, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransformBestBasis(&withMissing, &good, rec.filters, W::DetrendNone, 12, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &wrong, rec.filters, W::DetrendNone, 12, 0, 0, nullptr), nullptr);
  // The output offered is the coefficient vector itself, with 16 elements where 12 are asked for.
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &good, rec.filters, W::DetrendNone, 12, 0, 0, &*c), nullptr);
  // More positions than coefficients would read past them.
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &good, rec.filters, W::DetrendNone, 17, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &good, rec.filters, W::DetrendNone, 0, 0, 0, nullptr), nullptr);
  // Output of the requested length is accepted and returned as the same pointer; it stays the
  // caller's and must not be deleted.
  NCDataVector<float> out(12, 0.0f);
  EXPECT_EQ(W::BackwardTransformBestBasis(c.get(), &good, rec.filters, W::DetrendNone, 12, 0, 0, &out), &out);
  EXPECT_LT(RelativeDifference(out, x), 1e-5);
}

// ---------------------------------------------------------------------------
// Choosing the basis

TEST(WaveletBestBasis, EntropyOfASegment) {
  const NCDataVector<float> v = MakeVector({0, 3, 4, 0});
  const double expected = -(0.36 * std::log(0.36) + 0.64 * std::log(0.64));
  // The arguments are first position, length and norm. With norm 5 the shares are (3 / 5)^2 = 0.36
  // and (4 / 5)^2 = 0.64, and the zeros add nothing, though log(0) has no finite value.
  EXPECT_NEAR(WaveletProbe::CalcEntropy(&v, 1, 4, 5.0), expected, 1e-7);
  // The share is still taken from the given norm, not from the segment's own; that lets costs of
  // segments be added and compared with their parent's.
  EXPECT_NEAR(WaveletProbe::CalcEntropy(&v, 2, 1, 5.0), -0.36 * std::log(0.36), 1e-7);
  EXPECT_EQ(WaveletProbe::CalcEntropy(&v, 1, 4, 0.0), 0.0);
  EXPECT_EQ(WaveletProbe::CalcEntropy(&v, 3, 5, 5.0), 0.0) << "a segment past the end counts nothing";
}

TEST(WaveletBestBasis, SelectionKeepsTiesAndCarriesChildCostsUp) {
  // Element k of costs belongs to node k, so nodes 1 to 3 have children and nodes 4 to 7 are
  // leaves. A node splits when its children's sum is strictly smaller: 1 + 1 < 2.5 splits the
  // root, while 1 + 1 = 2 keeps it. A split node passes the smaller sum to its parent, so children
  // must be settled first.
  struct Case {
    const char* what;
    std::vector<float> costs;  // 2N - 1 costs, N = 4
    std::vector<bool> flags;
    float rootCost;
  };
  const Case cases[] = {
      {"tie keeps the parent", {2.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f}, {false, false, false}, 2.0f},
      {"cheaper children split", {2.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f}, {true, false, false}, 2.0f},
      // Node 2 splits to 0.4 + 0.4; the root then compares with 0.8 + 1.
      {"grandchildren decide", {2.0f, 1.0f, 1.0f, 0.4f, 0.4f, 0.6f, 0.6f}, {true, true, false}, 1.8f},
      {"nothing pays", {1.0f, 2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {false, false, false}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NCDataVector<float> costs = MakeVector(c.costs);
    // Starts all set, so clear flags in the result were written by the call.
    BoolVector basis(3, true);
    ASSERT_TRUE(WaveletProbe::GetBestBasisTree(&costs, &basis));
    EXPECT_EQ(BasisFlags(basis), c.flags);
    // The costs are rewritten in place, and element 1 ends as the total cost of the chosen basis.
    EXPECT_FLOAT_EQ(costs[1], c.rootCost);
  }
  NCDataVector<float> costs(7, 1.0f);
  // 7 costs belong to N = 4 and need 3 flags, so 2 are refused.
  BoolVector shortBasis(2, false);
  EXPECT_FALSE(WaveletProbe::GetBestBasisTree(&costs, &shortBasis));
}

TEST(WaveletBestBasis, EntropyTreeCostsEveryNode) {
  FilterHolder dec(W::GetDecompositionFilter(W::Biorthogonal1, 1));
  // A single spike: the root spreads nothing, so its cost is 0; every split
  // spreads the spike's energy over two coefficients.
  NCDataVector<float> x(8, 0.0f);
  // With norm 2 the spike's share is 1, and -1 * log(1) = 0. One split turns it into two
  // coefficients of magnitude 2 / sqrt(2), each with share 0.5 and cost 0.5 * log(2), together
  // log(2) or about 0.693.
  x(1, 2.0f);
  std::unique_ptr<NCDataVector<float>> costs(WaveletProbe::MakeEntropyTree(&x, dec.filters));
  ASSERT_NE(costs, nullptr);
  ASSERT_EQ(costs->Size(), 15);
  EXPECT_NEAR((*costs)[1], 0.0, 1e-7);
  // Level 1: approximation and detail of the first pair each hold half.
  EXPECT_NEAR((*costs)[2] + (*costs)[3], std::log(2.0), 1e-6);
  // No split can cost less than 0, so the root stays whole.
  std::unique_ptr<BoolVector> basis(W::FindBestBasis(&x, dec.filters, W::DetrendNone, nullptr));
  ASSERT_NE(basis, nullptr);
  EXPECT_EQ(BasisFlags(*basis), std::vector<bool>(7, false));

  // The tree wants a power of two and does not pad, unlike FindBestBasis, which takes 20 elements
  // and answers with 31 flags in the next test.
  NCDataVector<float> twelve(12, 1.0f);
  EXPECT_EQ(WaveletProbe::MakeEntropyTree(&twelve, dec.filters), nullptr);
}

TEST(WaveletBestBasis, FindBasisSizesAndFailures) {
  FilterHolder dec(W::GetDecompositionFilter(W::Symmlet, 1));
  const NCDataVector<float> x = TestSignal(20);
  BoolVector given(31, false);
  EXPECT_EQ(W::FindBestBasis(&x, dec.filters, W::DetrendLinear, &given), &given);
  BoolVector wrong(15, false);
  EXPECT_EQ(W::FindBestBasis(&x, dec.filters, W::DetrendLinear, &wrong), nullptr);
  EXPECT_EQ(W::FindBestBasis(nullptr, dec.filters, W::DetrendNone, nullptr), nullptr);
  const NCDataVector<float> allMissing(20);
  EXPECT_EQ(W::FindBestBasis(&allMissing, dec.filters, W::DetrendNone, nullptr), nullptr);
  W::WaveletFilters halfPair = dec.filters;
  halfPair.highPass = nullptr;
  EXPECT_EQ(W::FindBestBasis(&x, halfPair, W::DetrendNone, nullptr), nullptr);

  // One element has no node to split, and the answer is an empty basis, so null keeps its meaning
  // of failure.
  const NCDataVector<float> one = MakeVector({4.0f});
  std::unique_ptr<BoolVector> none(W::FindBestBasis(&one, dec.filters, W::DetrendNone, nullptr));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Size(), 0);
}

TEST(WaveletBestBasis, BasisOfARowOrOfTheMeanRow) {
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 3));
  const int R = 4, Q = 16;
  NCDataMatrix<float> X(R, Q, 0.0f);
  for (int i = 1; i <= R; ++i)
    for (int j = 1; j <= Q; ++j) X(i, j, static_cast<float>(std::sin(0.9 * j * i) * i + 0.2 * j));
  // One gap, so that column 5 averages three rows instead of four.
  X(2, 5, -99.0f);

  NCDataVector<float> mean(Q, 0.0f);
  for (int j = 1; j <= Q; ++j) {
    double sum = 0.0;
    int count = 0;
    for (int i = 1; i <= R; ++i)
      if (X[i][j] != -99.0f) {
        sum += X[i][j];
        ++count;
      }
    mean(j, static_cast<float>(sum / count));
  }
  // Row 0 asks for the mean over the rows, 1 to R for one row; numbers outside that range are
  // refused.
  std::unique_ptr<BoolVector> fromMean(W::FindBestBasisObswise(&X, 0, dec.filters, W::DetrendNone, nullptr));
  std::unique_ptr<BoolVector> expected(W::FindBestBasis(&mean, dec.filters, W::DetrendNone, nullptr));
  ASSERT_NE(fromMean, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(BasisFlags(*fromMean), BasisFlags(*expected));

  std::unique_ptr<BoolVector> fromRow(W::FindBestBasisObswise(&X, 3, dec.filters, W::DetrendNone, nullptr));
  expected.reset(W::FindBestBasis(&X[3], dec.filters, W::DetrendNone, nullptr));
  ASSERT_NE(fromRow, nullptr);
  EXPECT_EQ(BasisFlags(*fromRow), BasisFlags(*expected));

  EXPECT_EQ(W::FindBestBasisObswise(&X, -1, dec.filters, W::DetrendNone, nullptr), nullptr);
  EXPECT_EQ(W::FindBestBasisObswise(&X, R + 1, dec.filters, W::DetrendNone, nullptr), nullptr);
  EXPECT_EQ(W::FindBestBasisObswise(nullptr, 0, dec.filters, W::DetrendNone, nullptr), nullptr);
  NCDataMatrix<float> noRows(0, Q, 0.0f);
  EXPECT_EQ(W::FindBestBasisObswise(&noRows, 0, dec.filters, W::DetrendNone, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Matrices

TEST(WaveletBestBasis, MatrixTransformsFollowTheVectorTransform) {
  FilterHolder dec(W::GetDecompositionFilter(W::Biorthogonal3, 2));
  const int R = 3, Q = 11;  // width 16
  NCDataMatrix<float> X(R, Q, 0.0f);
  // Xt is filled as the transpose, so row i of X and column i of Xt hold the same signal and must
  // give the same coefficients.
  NCDataMatrix<float> Xt(Q, R, 0.0f);
  for (int i = 1; i <= R; ++i)
    for (int j = 1; j <= Q; ++j) {
      const float v = static_cast<float>(std::cos(0.7 * i * j) + 0.1 * j * i);
      X(i, j, v);
      Xt(j, i, v);
    }
  // Nodes 2 and 5 continue from set parents, while node 7 is set below the clear node 3.
  const BoolVector basis = MakeBasis({true, true, false, false, true, false, true, false, false, false, false, false,
                                      false, false, false});

  // Passed by reference: a null pointer asks the call to create the vector, a set one is used as
  // given.
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  std::unique_ptr<NCDataMatrix<float>> obs(
      W::ForwardTransformBestBasisObswise(&X, &basis, dec.filters, W::DetrendMean, offsets, slopes, nullptr));
  // Takes ownership after the call, when the pointers have been set, and before the assertions, so
  // an early return on failure still frees them.
  std::unique_ptr<NCDataVector<float>> ownOffsets(offsets), ownSlopes(slopes);
  ASSERT_NE(obs, nullptr);
  ASSERT_NE(offsets, nullptr);
  ASSERT_NE(slopes, nullptr) << "slopes are always filled";
  ASSERT_EQ(obs->SizeRows(), R);
  ASSERT_EQ(obs->SizeColumns(), 16);

  NCDataVector<float>* varOffsets = nullptr;
  NCDataVector<float>* varSlopes = nullptr;
  std::unique_ptr<NCDataMatrix<float>> var(
      W::ForwardTransformBestBasisVarwise(&Xt, &basis, dec.filters, W::DetrendMean, varOffsets, varSlopes, nullptr));
  std::unique_ptr<NCDataVector<float>> ownVarOffsets(varOffsets), ownVarSlopes(varSlopes);
  ASSERT_NE(var, nullptr);
  ASSERT_EQ(var->SizeRows(), 16);
  ASSERT_EQ(var->SizeColumns(), R);

  for (int i = 1; i <= R; ++i) {
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> row(
        W::ForwardTransformBestBasis(&X[i], &basis, dec.filters, W::DetrendMean, offset, slope, nullptr));
    ASSERT_NE(row, nullptr);
    EXPECT_LT(RelativeDifference((*obs)[i], *row), 1e-7);
    EXPECT_LT(RelativeDifference(var->GetColumn(i), *row), 1e-7);
    EXPECT_NEAR((*offsets)[i], offset, 1e-6);
    EXPECT_EQ((*slopes)[i], 0.0f) << "Mean removes no slope";
    EXPECT_NEAR((*varOffsets)[i], offset, 1e-6);
  }
}

TEST(WaveletBestBasis, MatrixTransformFailuresDeleteWhatTheCallCreated) {
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 1));
  NCDataMatrix<float> X(3, 8, 1.0f);
  const BoolVector basis(7, true);
  const BoolVector wrongBasis(15, true);
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;

  // A given result must already have the result's shape.
  NCDataMatrix<float> wrongShape(3, 7, 0.0f);
  EXPECT_EQ(W::ForwardTransformBestBasisObswise(&X, &basis, dec.filters, W::DetrendNone, offsets, slopes,
                                                &wrongShape),
            nullptr);
  // Still null after the failure, so the caller has nothing to delete.
  EXPECT_EQ(offsets, nullptr);
  EXPECT_EQ(slopes, nullptr);
  EXPECT_EQ(wrongShape.SizeColumns(), 7);
  EXPECT_EQ(W::ForwardTransformBestBasisObswise(&X, &wrongBasis, dec.filters, W::DetrendNone, offsets, slopes,
                                                nullptr),
            nullptr);

  // A row that cannot be transformed.
  for (int j = 1; j <= 8; ++j) X(3, j, -99.0f);
  // Rows 1 and 2 have values, but one row without any fails the whole call.
  EXPECT_EQ(W::ForwardTransformBestBasisObswise(&X, &basis, dec.filters, W::DetrendNone, offsets, slopes, nullptr),
            nullptr);
  EXPECT_EQ(offsets, nullptr);
  EXPECT_EQ(slopes, nullptr);

  // Given offsets must have one element per signal.
  NCDataVector<float> shortOffsets(2, 0.0f);
  NCDataVector<float>* given = &shortOffsets;
  NCDataMatrix<float> good(3, 8, 2.0f);
  EXPECT_EQ(W::ForwardTransformBestBasisObswise(&good, &basis, dec.filters, W::DetrendNone, given, slopes, nullptr),
            nullptr);
  // The vector lives on the stack and belongs to the test; a failing call must neither delete it
  // nor reset the pointer.
  EXPECT_EQ(given, &shortOffsets);

  NCDataMatrix<float> right(3, 8, 0.0f);
  // Filled with 9 so that the zeros found afterwards must have been stored by the call.
  NCDataVector<float> myOffsets(3, 9.0f), mySlopes(3, 9.0f);
  NCDataVector<float>* o = &myOffsets;
  NCDataVector<float>* s = &mySlopes;
  EXPECT_EQ(W::ForwardTransformBestBasisObswise(&good, &basis, dec.filters, W::DetrendNone, o, s, &right), &right);
  EXPECT_EQ(myOffsets[1], 0.0f) << "None stores zero offsets";
  EXPECT_EQ(mySlopes[3], 0.0f);
}

// ---------------------------------------------------------------------------
// Names and node numbers

TEST(WaveletBestBasis, NamesCarryTheDepthOfTheNodeHoldingEachPosition) {
  // The positions are unsorted, and the names have to come back in the same order.
  const IntVector positions = [] {
    IntVector v;
    for (int p : {6, 2, 1, 8}) v.push_back(p);
    return v;
  }();
  // A name is the prefix, the depth and the position. With nodes 1, 2 and 4 set, position 2 goes
  // through node 1 (1 to 8), node 2 (1 to 4) and node 4 (1 to 2), three splits, hence W_3_2;
  // position 6 falls into the clear node 3 after one split, hence W_1_6.
  struct Case {
    const char* what;
    std::vector<bool> flags;
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {"root only", {true, false, false, false, false, false, false}, {"W_1_6", "W_1_2", "W_1_1", "W_1_8"}},
      {"no flags", {false, false, false, false, false, false, false}, {"W_0_6", "W_0_2", "W_0_1", "W_0_8"}},
      {"left branch", {true, true, false, true, false, false, false}, {"W_1_6", "W_3_2", "W_3_1", "W_1_8"}},
      {"everything", {true, true, true, true, true, true, true}, {"W_3_6", "W_3_2", "W_3_1", "W_3_8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoolVector basis = MakeBasis(c.flags);
    std::unique_ptr<NCStringVector> names(W::MakeVarNames("W", &positions, &basis));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->Size(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_STREQ((*names)[i].GetString(), c.names[static_cast<std::size_t>(i - 1)]);
  }

  const BoolVector empty;
  const BoolVector seven(7, true);
  EXPECT_EQ(W::MakeVarNames("W", &positions, static_cast<const BoolVector*>(nullptr)), nullptr);
  EXPECT_EQ(W::MakeVarNames("W", &positions, &empty), nullptr);
  // Seven flags describe 8 positions, so 9 is outside.
  IntVector outside;
  outside.push_back(9);
  EXPECT_EQ(W::MakeVarNames("W", &outside, &seven), nullptr);

  // A basis whose count is not one less than a power of two is walked
  // without reading past its flags.
  const BoolVector odd(5, true);
  // Position 6 passes nodes 1 and 3; its next node would be 6 or 7, past the 5 flags, so the depth
  // stays at 2.
  std::unique_ptr<NCStringVector> names(W::MakeVarNames("W", &positions, &odd));
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ((*names)[1].GetString(), "W_2_6");

  // The whole prefix has to appear in the name, however long it is, with nothing cut off.
  const std::string longPrefix(2000, 'x');
  names.reset(W::MakeVarNames(longPrefix.c_str(), &positions, &seven));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(std::string((*names)[1].GetString()), longPrefix + "_3_6");
}

TEST(WaveletBestBasis, NodeNumbers) {
  // Node(level, index) is 2^(level - 1) + index - 1, both counted from 1: level 4, index 8 gives 8
  // + 7 = 15. A level or index of 0 gives 0, which is no node.
  const int cases[][3] = {{1, 1, 1}, {2, 1, 2}, {2, 2, 3}, {3, 2, 5}, {4, 8, 15}, {0, 1, 0}, {2, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(W::Node(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

}  // namespace
