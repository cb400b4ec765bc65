/*
 * Checks the Wavelet class from its name tables up to whole-matrix transforms, partly against two
 * reference data files and partly against numbers worked out by hand. The usual path runs from a
 * decomposition filter pair through ForwardTransform to coefficients, and then with the
 * reconstruction pair of the same family and order through BackwardTransform to the signal. The
 * offset and slope written by the forward call have to reach the inverse call unchanged, or the
 * removed trend is not put back. Positions in the vectors and matrices count from 1, and -99
 * stands for a missing value. Results returned for a null result argument are put in unique_ptr,
 * while a result object passed in stays with the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "numeric/containers/NCStringVector.h"
#include "numeric/tests/WaveletTestSupport.h"
#include "platform/ncutil/NCError.h"

using wavelet_test::AllFamilyOrders;
using wavelet_test::DataPath;
using wavelet_test::Describe;
using wavelet_test::FamilyOrder;
using wavelet_test::FilterHolder;
using wavelet_test::FilterReference;
using wavelet_test::MakeVector;
using wavelet_test::ReadFilterReferences;
using wavelet_test::ReadTransformReferences;
using wavelet_test::RelativeDifference;
using wavelet_test::TestSignal;
using wavelet_test::ToStd;
using wavelet_test::TransformReference;
using wavelet_test::WaveletProbe;

namespace {

using W = Wavelet;
using IntVector = NCIntegralVector<int, -99>;

// Order and duplicates are kept as given. The compression tests depend on this: {3, 1} has to
// arrive in that order, and {1, 2, 3, 1} has to stay four entries long.
IntVector MakeInts(const std::vector<int>& values) {
  IntVector v;
  for (int x : values) v.push_back(x);
  return v;
}

// Copies positions 1 to Size() into a zero-based vector so that gtest can compare and print it. An
// empty input gives an empty vector, which is what the layout cases written as {} are compared
// with.
std::vector<int> ToStdInts(const IntVector& v) {
  std::vector<int> values;
  for (int i = 1; i <= v.Size(); ++i) values.push_back(v[i]);
  return values;
}

// ---------------------------------------------------------------------------
// Names and tables

TEST(WaveletNames, DetrendNamesRoundTripExactly) {
  EXPECT_STREQ(W::DetrendStr(W::DetrendNone), "None");
  EXPECT_STREQ(W::DetrendStr(W::DetrendMean), "Mean");
  EXPECT_STREQ(W::DetrendStr(W::DetrendLinear), "Linear");
  // Values that belong to no mode give null instead of a name, so a caller has to test the result
  // before printing it.
  EXPECT_EQ(W::DetrendStr(static_cast<W::DetrendMode>(3)), nullptr);
  EXPECT_EQ(W::DetrendStr(static_cast<W::DetrendMode>(-1)), nullptr);

  // The second argument is what comes back when the name is unknown. In these three calls it
  // differs from the expected mode, so a pass shows that the name was really matched.
  EXPECT_EQ(W::Detrend("Mean", W::DetrendNone), W::DetrendMean);
  EXPECT_EQ(W::Detrend("Linear", W::DetrendNone), W::DetrendLinear);
  EXPECT_EQ(W::Detrend("None", W::DetrendMean), W::DetrendNone);
  // The comparison is exact: another case or a blank is no match.
  EXPECT_EQ(W::Detrend("mean", W::DetrendNone), W::DetrendNone);
  // Linear comes back here only through the fallback: trimming the blank would have given Mean.
  EXPECT_EQ(W::Detrend("Mean ", W::DetrendLinear), W::DetrendLinear);
  EXPECT_EQ(W::Detrend(nullptr, W::DetrendLinear), W::DetrendLinear);
}

// Orders are counted from 1 within a family and are not the numbers in their names. In the
// Daubechies row "20" is the sixth entry, so its order is 6, and order 7 is named "50".
TEST(WaveletNames, FamilyNamesOrdersAndIndexes) {
  struct Family {
    W::WaveletFunctionType type;
    const char* name;
    // The entry at index i is the name of order i + 1.
    std::vector<const char*> orders;
  };
  const Family families[] = {
      {W::Beylkin, "Beylkin", {"N/A"}},
      {W::Coiflet, "Coiflet", {"2", "3", "4", "5"}},
      {W::Daubechies, "Daubechies", {"4", "6", "8", "10", "12", "20", "50"}},
      {W::Symmlet, "Symmlet", {"4", "6", "8", "10"}},
      {W::Biorthogonal1, "Biorthogonal1", {"1", "3", "5"}},
      {W::Biorthogonal2, "Biorthogonal2", {"2", "4", "6", "8"}},
      {W::Biorthogonal3, "Biorthogonal3", {"1", "3", "5", "7", "9"}},
      {W::Biorthogonal4, "Biorthogonal4", {"4"}},
      {W::Biorthogonal5, "Biorthogonal5", {"5"}},
      {W::Biorthogonal6, "Biorthogonal6", {"8"}},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    EXPECT_STREQ(W::WaveletFunctionStr(f.type), f.name);
    EXPECT_EQ(W::WaveletFunction(f.name, W::Daubechies), f.type);
    // Stops the test on a wrong count, since the lookups below ask for as many orders as the table
    // lists.
    ASSERT_EQ(W::GetNumFunctionOrder(f.type), static_cast<int>(f.orders.size()));
    for (std::size_t i = 0; i < f.orders.size(); ++i) {
      const int order = static_cast<int>(i) + 1;
      EXPECT_STREQ(W::GetFunctionOrderName(f.type, order), f.orders[i]);
      EXPECT_EQ(W::GetFunctionOrderIndex(f.type, f.orders[i]), order);
    }
    // Order 0 and the order just past the count both have no name. That leaves 0 free to mean "not
    // found" when a name is turned into an order.
    EXPECT_EQ(W::GetFunctionOrderName(f.type, 0), nullptr);
    EXPECT_EQ(W::GetFunctionOrderName(f.type, static_cast<int>(f.orders.size()) + 1), nullptr);
    EXPECT_EQ(W::GetFunctionOrderIndex(f.type, "99"), 0);
  }
  EXPECT_EQ(W::GetFunctionOrderIndex(W::Daubechies, "20"), 6);
  EXPECT_STREQ(W::GetFunctionOrderName(W::Daubechies, 7), "50");

  // The table above lists ten families, and 10 is expected to be none of them. An unknown family
  // gives a null name, a count of 0 and order 0, with no exception.
  const auto bad = static_cast<W::WaveletFunctionType>(10);
  EXPECT_EQ(W::WaveletFunctionStr(bad), nullptr);
  EXPECT_EQ(W::WaveletFunctionStr(static_cast<W::WaveletFunctionType>(-1)), nullptr);
  EXPECT_EQ(W::GetNumFunctionOrder(bad), 0);
  EXPECT_EQ(W::GetFunctionOrderName(bad, 1), nullptr);
  EXPECT_EQ(W::GetFunctionOrderIndex(bad, "4"), 0);
  // Family names are compared with case as well, so the lower-case spelling falls through to the
  // given default.
  EXPECT_EQ(W::WaveletFunction("daubechies", W::Symmlet), W::Symmlet);
  EXPECT_EQ(W::WaveletFunction(nullptr, W::Coiflet), W::Coiflet);
}

// ---------------------------------------------------------------------------
// Filters

void ExpectFilter(const NCDataVector<float>* v, const std::vector<double>& expected, const char* what) {
  SCOPED_TRACE(what);
  // A failed ASSERT leaves only this helper, so the caller still goes on to check its remaining
  // filters. Both asserts must come before the loop: the first guards the dereference, the second
  // keeps the index into expected within its range.
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->Size(), static_cast<int>(expected.size()));
  for (int k = 1; k <= v->Size(); ++k)
    EXPECT_NEAR((*v)[k], expected[static_cast<std::size_t>(k - 1)], 2e-7) << "position " << k;
}

// Compares both filter pairs of a family and order, low-pass and high-pass, with one record of the
// reference file.
TEST(WaveletFilters, EveryFamilyAndOrderMatchesThePublishedTables) {
  const std::vector<FilterReference> refs = ReadFilterReferences();
  // Without this check a file that could not be read would give no records, the loop would not run
  // and the test would pass having compared nothing.
  ASSERT_EQ(refs.size(), AllFamilyOrders().size()) << "reference file " << DataPath("filters.txt");
  for (const FilterReference& ref : refs) {
    const auto type = static_cast<W::WaveletFunctionType>(ref.family);
    SCOPED_TRACE(Describe({type, ref.order}));
    FilterHolder dec(W::GetDecompositionFilter(type, ref.order));
    FilterHolder rec(W::GetReconstructionFilter(type, ref.order));
    ExpectFilter(dec.filters.lowPass, ref.decLow, "decomposition low-pass");
    ExpectFilter(dec.filters.highPass, ref.decHigh, "decomposition high-pass");
    ExpectFilter(rec.filters.lowPass, ref.recLow, "reconstruction low-pass");
    ExpectFilter(rec.filters.highPass, ref.recHigh, "reconstruction high-pass");
  }
}

// Guards the order of the coefficients as well as their values, because a reversed filter would
// still pass the checks on sums and even shifts below.
TEST(WaveletFilters, PublishedLeadingCoefficientsInTheirOrder) {
  struct Case {
    W::WaveletFunctionType type;
    int order;
    std::vector<double> leading;  // of the normalised scaling filter
  };
  const Case cases[] = {
      {W::Daubechies, 1, {0.48296291, 0.83651632, 0.22414386, -0.12940952}},
      {W::Coiflet, 1, {0.016387336, -0.041464936, -0.067372553, 0.38611007}},
      {W::Symmlet, 1,
       {-0.075765717, -0.029635529, 0.49761867, 0.80373874, 0.29785782, -0.099219543, -0.012603968, 0.032223103}},
      {W::Beylkin, 1, {0.099305764, 0.42421535, 0.69982523, 0.44971824}},
  };
  // The tables print eight digits; a float holds about as many.
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe({c.type, c.order}));
    // The reconstruction low-pass of an orthonormal family is the scaling
    // filter itself.
    FilterHolder rec(W::GetReconstructionFilter(c.type, c.order));
    // A null filter has to end the test here, as the loop dereferences it. Only the listed leading
    // entries are compared, so a case may be shorter than its filter.
    ASSERT_NE(rec.filters.lowPass, nullptr);
    for (std::size_t k = 0; k < c.leading.size(); ++k)
      EXPECT_NEAR((*rec.filters.lowPass)[static_cast<int>(k) + 1], c.leading[k], 6e-8);
  }
}

// With the four Daubechies coefficients of the test above, the sum is 1.4142136, the squares add
// up to 1, and at shift 2 the products 0.48296 * 0.22414 and 0.83652 * -0.12941 are 0.10825 and
// -0.10825, which cancel.
TEST(WaveletFilters, OrthonormalFiltersAreOrthogonalToTheirEvenShifts) {
  // Catches a mistyped coefficient in any orthonormal table, including
  // Beylkin's, which has no second source among the reference files.
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    // Relies on the enum placing the orthonormal families before Biorthogonal1. The next test
    // takes the other half with the opposite comparison, so a new family has to be added on the
    // right side of that value.
    if (fo.family >= W::Biorthogonal1) continue;
    SCOPED_TRACE(Describe(fo));
    FilterHolder rec(W::GetReconstructionFilter(fo.family, fo.order));
    const NCDataVector<float>& h = *rec.filters.lowPass;
    const int L = h.Size();
    double sum = 0.0;
    for (int k = 1; k <= L; ++k) sum += h[k];
    EXPECT_NEAR(sum, std::sqrt(2.0), 1e-6);
    // Shift 0 is the filter's product with itself and must be 1. Larger even shifts must give 0,
    // while odd shifts carry no such condition and are not tried.
    for (int shift = 0; shift < L; shift += 2) {
      double dot = 0.0;
      // The bound k + shift <= L keeps the shifted index inside the filter. The cast makes the
      // product a double, so float rounding of the products does not add to the error being
      // measured.
      for (int k = 1; k + shift <= L; ++k) dot += static_cast<double>(h[k]) * h[k + shift];
      EXPECT_NEAR(dot, shift == 0 ? 1.0 : 0.0, 2e-6) << "shift " << shift;
    }
  }
}

// The two low-pass filters of a biorthogonal family differ, so the even-shift test does not apply
// to one of them alone. What is checked here is their scale, plus a high-pass sum of zero, which
// is what makes a constant signal produce no details.
TEST(WaveletFilters, BiorthogonalPairsAreScaledToSumRootTwo) {
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    if (fo.family < W::Biorthogonal1) continue;
    SCOPED_TRACE(Describe(fo));
    FilterHolder dec(W::GetDecompositionFilter(fo.family, fo.order));
    FilterHolder rec(W::GetReconstructionFilter(fo.family, fo.order));
    double decSum = 0.0, recSum = 0.0, decHighSum = 0.0;
    // One index walks three filters, which relies on the decomposition low-pass, the decomposition
    // high-pass and the reconstruction low-pass having the same length.
    for (int k = 1; k <= dec.filters.lowPass->Size(); ++k) {
      decSum += (*dec.filters.lowPass)[k];
      recSum += (*rec.filters.lowPass)[k];
      decHighSum += (*dec.filters.highPass)[k];
    }
    // Biorthogonal6 stores an R that sums to -1; the scaling makes it +sqrt(2).
    EXPECT_NEAR(decSum, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(recSum, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(decHighSum, 0.0, 1e-6);
  }
}

TEST(WaveletFilters, UnknownFamilyOrOrderGivesAnEmptyPair) {
  // Family -1 and family 10 do not exist. The other pairs name an order outside the range of their
  // family, at 0, below it or above its count.
  const std::pair<int, int> cases[] = {{-1, 1}, {10, 1}, {2, 0}, {2, 8}, {0, 2}, {9, 2}, {4, -3}};
  for (const auto& [family, order] : cases) {
    SCOPED_TRACE(::testing::Message() << family << "/" << order);
    // Plain pairs are enough here, because the expected result is two null pointers with nothing
    // behind them to release.
    W::WaveletFilters dec = W::GetDecompositionFilter(static_cast<W::WaveletFunctionType>(family), order);
    W::WaveletFilters rec = W::GetReconstructionFilter(static_cast<W::WaveletFunctionType>(family), order);
    EXPECT_EQ(dec.lowPass, nullptr);
    EXPECT_EQ(dec.highPass, nullptr);
    EXPECT_EQ(rec.lowPass, nullptr);
    EXPECT_EQ(rec.highPass, nullptr);
  }
}

TEST(WaveletFilters, CopiesShareTheVectorsAndCleanUpForgetsThem) {
  W::WaveletFilters a = W::GetDecompositionFilter(W::Daubechies, 2);
  // Copying the struct copies its two pointers and not the vectors they point to. CleanUp() nulls
  // the pointers of the object it is called on, so b still holds the old addresses afterwards and
  // is not read again.
  W::WaveletFilters b = a;
  EXPECT_EQ(a.lowPass, b.lowPass);
  EXPECT_EQ(a.highPass, b.highPass);
  a.CleanUp();
  EXPECT_EQ(a.lowPass, nullptr);
  EXPECT_EQ(a.highPass, nullptr);
  a.CleanUp();  // a second clean-up of the same holder is harmless
}

// ---------------------------------------------------------------------------
// The transform against independent reference numbers

TEST(WaveletTransform, MatchesReferenceCoefficients) {
  const std::vector<TransformReference> refs = ReadTransformReferences();
  // Counts the records really compared. The check at the end then fails if the file gave no
  // records, or only records that are skipped for having a basis.
  int checked = 0;
  for (const TransformReference& ref : refs) {
    if (!ref.basis.empty()) continue;
    SCOPED_TRACE(ref.name);
    const auto type = static_cast<W::WaveletFunctionType>(ref.family);
    FilterHolder dec(W::GetDecompositionFilter(type, ref.order));
    FilterHolder rec(W::GetReconstructionFilter(type, ref.order));
    const NCDataVector<float> x = MakeVector(ref.signal);
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> c(
        W::ForwardTransform(&x, dec.filters, W::DetrendNone, offset, slope, nullptr, ref.pad));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Size(), static_cast<int>(ref.coefficients.size()));
    // The tolerance is absolute up to a size of 1 and relative above it: a reference value of 0.3
    // allows 2e-5, one of 50 allows 1e-3.
    for (int i = 1; i <= c->Size(); ++i)
      EXPECT_NEAR((*c)[i], ref.coefficients[static_cast<std::size_t>(i - 1)],
                  2e-5 * std::max(1.0, std::fabs(ref.coefficients[static_cast<std::size_t>(i - 1)])))
          << "coefficient " << i;
    // The length asked for is that of the original signal and not the number of coefficients, so
    // values added by padding are cut off before the comparison.
    std::unique_ptr<NCDataVector<float>> back(
        W::BackwardTransform(c.get(), rec.filters, W::DetrendNone, x.Size(), offset, slope, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_LT(RelativeDifference(*back, x), 1e-5);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "reference file " << DataPath("transforms.txt");
}

// ---------------------------------------------------------------------------
// Perfect reconstruction

TEST(WaveletTransform, EveryFamilyAndOrderReconstructsItsInput) {
  struct Layout {
    int n;
    bool pad;
  };
  // 64 and 16 are powers of two already, while 50 and 37 are padded to 64. The unpadded 10, 11, 12
  // and 3 go through the layout that leaves some positions in place, and 1 and 2 are the shortest
  // signals tried.
  const Layout layouts[] = {{64, false}, {16, true}, {50, true}, {37, true}, {10, false},
                            {11, false}, {12, false}, {3, false}, {1, false}, {2, false}};
  const W::DetrendMode modes[] = {W::DetrendNone, W::DetrendMean, W::DetrendLinear};
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    SCOPED_TRACE(Describe(fo));
    FilterHolder dec(W::GetDecompositionFilter(fo.family, fo.order));
    FilterHolder rec(W::GetReconstructionFilter(fo.family, fo.order));
    for (const Layout& layout : layouts) {
      for (W::DetrendMode mode : modes) {
        SCOPED_TRACE(::testing::Message() << "n " << layout.n << " pad " << layout.pad << " mode " << mode);
        const NCDataVector<float> x = TestSignal(layout.n);
        // Starts from zero on each pass, because a Mean run leaves slope unwritten and a None run
        // leaves both, and the inverse call reads them.
        double offset = 0.0, slope = 0.0;
        std::unique_ptr<NCDataVector<float>> c(
            W::ForwardTransform(&x, dec.filters, mode, offset, slope, nullptr, layout.pad));
        ASSERT_NE(c, nullptr);
        std::unique_ptr<NCDataVector<float>> back(
            W::BackwardTransform(c.get(), rec.filters, mode, layout.n, offset, slope, nullptr));
        ASSERT_NE(back, nullptr);
        EXPECT_LT(RelativeDifference(*back, x), 1e-5);
      }
    }
  }
}

// The high-pass filters sum to zero, so a constant gives zero details at each level. The low-pass
// filters sum to sqrt(2), so the constant grows by that factor per level until a single value is
// left at position 1.
TEST(WaveletTransform, ConstantSignalHasOnlyTheLastApproximation) {
  NCDataVector<float> x(64, 2.5f);
  for (const FamilyOrder& fo : AllFamilyOrders()) {
    SCOPED_TRACE(Describe(fo));
    FilterHolder dec(W::GetDecompositionFilter(fo.family, fo.order));
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> c(
        W::ForwardTransform(&x, dec.filters, W::DetrendNone, offset, slope, nullptr, false));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Size(), 64);
    // sqrt(2) per level over six levels.
    EXPECT_NEAR((*c)[1], 8.0 * 2.5, 2e-4);
    for (int i = 2; i <= 64; ++i) EXPECT_NEAR((*c)[i], 0.0, 2e-5) << "detail " << i;
  }
}

TEST(WaveletTransform, LinearDetrendRemovesAStraightLineAndRestoresIt) {
  NCDataVector<float> x(16, 0.0f);
  for (int i = 1; i <= 16; ++i) x(i, static_cast<float>(i));
  FilterHolder dec(W::GetDecompositionFilter(W::Symmlet, 2));
  FilterHolder rec(W::GetReconstructionFilter(W::Symmlet, 2));
  // 99 is a marker: both numbers must be overwritten for the checks below to hold, even though the
  // right offset is 0.
  double offset = 99.0, slope = 99.0;
  std::unique_ptr<NCDataVector<float>> c(
      W::ForwardTransform(&x, dec.filters, W::DetrendLinear, offset, slope, nullptr, false));
  ASSERT_NE(c, nullptr);
  // The line is counted from position 1, so the signal 1, 2, 3 ... is 0 + 1 * i. Counting from 0
  // would give an offset of 1 instead.
  EXPECT_NEAR(offset, 0.0, 1e-9);
  EXPECT_NEAR(slope, 1.0, 1e-9);
  // Nothing is left once the line is gone, so the signal rebuilt below comes entirely from offset
  // and slope.
  for (int i = 1; i <= 16; ++i) EXPECT_NEAR((*c)[i], 0.0, 1e-5);
  std::unique_ptr<NCDataVector<float>> back(
      W::BackwardTransform(c.get(), rec.filters, W::DetrendLinear, 16, offset, slope, nullptr));
  ASSERT_NE(back, nullptr);
  for (int i = 1; i <= 16; ++i) EXPECT_NEAR((*back)[i], i, 1e-5);
}

TEST(WaveletTransform, DetrendModesReportWhatTheyRemoved) {
  NCDataVector<float> x(8, 0.0f);
  // The signal is 12, 14, ..., 26 with a mean of (12 + 26) / 2 = 19, which is the offset that Mean
  // must report.
  for (int i = 1; i <= 8; ++i) x(i, static_cast<float>(10 + 2 * i));
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 1));
  // Mean writes the offset only; None writes neither.
  double offset = -1.0, slope = -2.0;
  std::unique_ptr<NCDataVector<float>> c(
      W::ForwardTransform(&x, dec.filters, W::DetrendMean, offset, slope, nullptr, false));
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(offset, 19.0, 1e-9);
  EXPECT_EQ(slope, -2.0);
  // Puts the marker back, since the Mean run has overwritten it, so that the None run can be seen
  // to write nothing.
  offset = -1.0;
  c.reset(W::ForwardTransform(&x, dec.filters, W::DetrendNone, offset, slope, nullptr, false));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(offset, -1.0);
  EXPECT_EQ(slope, -2.0);
}

// Padding runs evenly from the last value to the first. For 3, 1, 4, 1, 5 three places are filled
// from 5 down to 3, giving 5, 4, 3. With two places they are simply the last and the first value.
// With one place it is the midpoint, as (2 + 3) / 2 = 2.5 for the first case.
TEST(WaveletTransform, PaddingLeadsFromTheLastValueBackToTheFirst) {
  // Rebuilding every padded position shows the padding itself.
  struct Case {
    std::vector<float> signal;
    std::vector<float> padded;  // positions n + 1 .. 8
  };
  const Case cases[] = {
      {{3, 1, 4, 1, 5, 9, 2}, {2.5f}},
      {{3, 1, 4, 1, 5}, {5.0f, 4.0f, 3.0f}},
      {{1, 2, 3, 4, 5, 6}, {6.0f, 1.0f}},
  };
  FilterHolder dec(W::GetDecompositionFilter(W::Coiflet, 1));
  FilterHolder rec(W::GetReconstructionFilter(W::Coiflet, 1));
  for (const Case& c : cases) {
    const NCDataVector<float> x = MakeVector(c.signal);
    double offset = 0.0, slope = 0.0;
    std::unique_ptr<NCDataVector<float>> coefficients(
        W::ForwardTransform(&x, dec.filters, W::DetrendNone, offset, slope, nullptr, true));
    ASSERT_NE(coefficients, nullptr);
    ASSERT_EQ(coefficients->Size(), 8);
    // Asks for the full 8 positions instead of the signal's own length, because the inverse would
    // otherwise drop the very values under test.
    std::unique_ptr<NCDataVector<float>> back(
        W::BackwardTransform(coefficients.get(), rec.filters, W::DetrendNone, 8, 0.0, 0.0, nullptr));
    ASSERT_NE(back, nullptr);
    const int n = x.Size();
    for (int i = 1; i <= n; ++i) EXPECT_NEAR((*back)[i], x[i], 1e-5);
    // b counts from 0, so the first padded value is at n + 1: with five signal values the three
    // entries are read from positions 6, 7 and 8.
    for (std::size_t b = 0; b < c.padded.size(); ++b)
      EXPECT_NEAR((*back)[n + 1 + static_cast<int>(b)], c.padded[b], 1e-5) << "padded position " << n + 1 + b;
  }
}

// Calls the padding step directly through the probe, so the values can be checked without the
// rounding of a transform and its inverse. The vector is extended in place.
TEST(WaveletTransform, PadVectorMidpointAndRamp) {
  NCDataVector<float> seven = MakeVector({3, 1, 4, 1, 5, 9, 2});
  WaveletProbe::PadVector(&seven, 8);
  ASSERT_EQ(seven.Size(), 8);
  EXPECT_FLOAT_EQ(seven[8], 2.5f);
  NCDataVector<float> five = MakeVector({3, 1, 4, 1, 5});
  WaveletProbe::PadVector(&five, 8);
  ASSERT_EQ(five.Size(), 8);
  EXPECT_FLOAT_EQ(five[6], 5.0f);
  EXPECT_FLOAT_EQ(five[7], 4.0f);
  EXPECT_FLOAT_EQ(five[8], 3.0f);
  NCDataVector<float> full = MakeVector({1, 2});
  // A vector that already has the target length must not grow.
  WaveletProbe::PadVector(&full, 2);
  EXPECT_EQ(full.Size(), 2);
}

TEST(WaveletTransform, MissingValuesAreInterpolatedBeforeTransforming) {
  NCDataVector<float> gappy = MakeVector({-99, 2, 4, -99, -99, 10, 12, -99});
  // The gap between 4 and 10 is filled by a straight line in steps of (10 - 4) / 3 = 2, giving 6
  // and 8. A gap at either end has only one neighbour and repeats it, hence 2 at the front and 12
  // at the back.
  const NCDataVector<float> filled = MakeVector({2, 2, 4, 6, 8, 10, 12, 12});
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 2));
  double offset = 0.0, slope = 0.0;
  std::unique_ptr<NCDataVector<float>> a(
      W::ForwardTransform(&gappy, dec.filters, W::DetrendNone, offset, slope, nullptr, false));
  std::unique_ptr<NCDataVector<float>> b(
      W::ForwardTransform(&filled, dec.filters, W::DetrendNone, offset, slope, nullptr, false));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_LT(RelativeDifference(*a, *b), 1e-6);
  // Positions 1, 4, 5 and 8 must still be missing, so the filling has to happen on a copy and not
  // in the vector passed in.
  EXPECT_EQ(gappy.GetNumMisVal(), 4) << "the caller's signal stays as it was";
}

// Unlike missing signal values, missing coefficients are not interpolated: positions 3 and 6 count
// as 0, meaning no contribution from that detail. The rebuilt signal then has no missing values of
// its own.
TEST(WaveletTransform, BackwardTransformTakesMissingCoefficientsAsZero) {
  NCDataVector<float> c = MakeVector({4, 1, -99, 2, 0.5f, -99, 1, 3});
  NCDataVector<float> zeroed = MakeVector({4, 1, 0, 2, 0.5f, 0, 1, 3});
  FilterHolder rec(W::GetReconstructionFilter(W::Biorthogonal2, 1));
  std::unique_ptr<NCDataVector<float>> a(W::BackwardTransform(&c, rec.filters, W::DetrendNone, 8, 0, 0, nullptr));
  std::unique_ptr<NCDataVector<float>> b(
      W::BackwardTransform(&zeroed, rec.filters, W::DetrendNone, 8, 0, 0, nullptr));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_LT(RelativeDifference(*a, *b), 1e-7);
  EXPECT_EQ(a->GetNumMisVal(), 0);
}

TEST(WaveletTransform, ResultObjectsAreFilledAndReturned) {
  const NCDataVector<float> x = TestSignal(12);
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 2));
  FilterHolder rec(W::GetReconstructionFilter(W::Daubechies, 2));
  double offset = 0.0, slope = 0.0;
  // The forward result takes the transformed length whatever its size.
  NCDataVector<float> out(3, 7.0f);
  // The return value is the very object passed in and does not pass ownership, so it must not be
  // put in a unique_ptr. The vector starts with 3 values and ends with 16, the padded length for
  // 12.
  EXPECT_EQ(W::ForwardTransform(&x, dec.filters, W::DetrendMean, offset, slope, &out, true), &out);
  EXPECT_EQ(out.Size(), 16);
  // The inverse result must have the asked length.
  NCDataVector<float> wrong(5, 0.0f);
  EXPECT_EQ(W::BackwardTransform(&out, rec.filters, W::DetrendMean, 12, offset, slope, &wrong), nullptr);
  NCDataVector<float> right(12, 0.0f);
  EXPECT_EQ(W::BackwardTransform(&out, rec.filters, W::DetrendMean, 12, offset, slope, &right), &right);
  EXPECT_LT(RelativeDifference(right, x), 1e-5);
  // The signal may be its own result.
  NCDataVector<float> same = x;
  // Works in place, so the input must have been read before the result overwrites it.
  EXPECT_EQ(W::ForwardTransform(&same, dec.filters, W::DetrendNone, offset, slope, &same, false), &same);
  EXPECT_EQ(same.Size(), 12);
  // Here a large difference is the pass: it shows that the coefficients really replaced the signal
  // and that the call did not just return its argument.
  EXPECT_GT(RelativeDifference(same, x), 1e-3);
}

TEST(WaveletTransform, FailuresReturnNull) {
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 1));
  FilterHolder rec(W::GetReconstructionFilter(W::Daubechies, 1));
  const NCDataVector<float> x = TestSignal(8);
  const NCDataVector<float> allMissing(8);
  const NCDataVector<float> empty;
  // Copies the two pointers and nulls one of them in the copy only, so dec still holds a full pair
  // for the calls below.
  W::WaveletFilters halfPair = dec.filters;
  halfPair.highPass = nullptr;
  // A filter of odd length is refused. Both pointers of the pair built from it name this one local
  // vector, so the pair owns nothing.
  NCDataVector<float> oddFilter(3, 0.5f);
  W::WaveletFilters oddPair{&oddFilter, &oddFilter};
  double offset = 0.0, slope = 0.0;

  EXPECT_EQ(W::ForwardTransform(nullptr, dec.filters, W::DetrendNone, offset, slope, nullptr, false), nullptr);
  EXPECT_EQ(W::ForwardTransform(&x, halfPair, W::DetrendNone, offset, slope, nullptr, false), nullptr);
  EXPECT_EQ(W::ForwardTransform(&x, oddPair, W::DetrendNone, offset, slope, nullptr, false), nullptr);
  EXPECT_EQ(W::ForwardTransform(&allMissing, dec.filters, W::DetrendNone, offset, slope, nullptr, false), nullptr);
  EXPECT_EQ(W::ForwardTransform(&empty, dec.filters, W::DetrendNone, offset, slope, nullptr, false), nullptr);

  // The two lengths follow different rules in the inverse. Eight coefficients, a power of two, may
  // be rebuilt into 1 to 8 positions, since the signal may have been padded. Ten can only come
  // from an unpadded signal of ten values.
  const NCDataVector<float> ten = TestSignal(10);
  const NCDataVector<float> eight = TestSignal(8);
  EXPECT_EQ(W::BackwardTransform(nullptr, rec.filters, W::DetrendNone, 8, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransform(&eight, halfPair, W::DetrendNone, 8, 0, 0, nullptr), nullptr);
  // Not a power of two: only the unpadded layout of the same length.
  EXPECT_EQ(W::BackwardTransform(&ten, rec.filters, W::DetrendNone, 9, 0, 0, nullptr), nullptr);
  // More positions than coefficients would read past them.
  EXPECT_EQ(W::BackwardTransform(&eight, rec.filters, W::DetrendNone, 9, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransform(&eight, rec.filters, W::DetrendNone, 0, 0, 0, nullptr), nullptr);
  EXPECT_EQ(W::BackwardTransform(&empty, rec.filters, W::DetrendNone, 0, 0, 0, nullptr), nullptr);
  // Five positions from eight coefficients is the allowed case: the result is cut to the length
  // asked for.
  std::unique_ptr<NCDataVector<float>> shorter(
      W::BackwardTransform(&eight, rec.filters, W::DetrendNone, 5, 0, 0, nullptr));
  ASSERT_NE(shorter, nullptr);
  EXPECT_EQ(shorter->Size(), 5);
}

// ---------------------------------------------------------------------------
// Layout bookkeeping

TEST(WaveletLayout, DetailCountsAndPositionsLeftInPlace) {
  // details lists the number of details per level, finest first. moved lists the positions that an
  // odd length left in place, in the order in which the levels meet them.
  struct Case {
    int n, levels;
    std::vector<int> details, moved;
  };
  // For n = 10 the first level puts 5 details in 6..10 and leaves 5 approximations. Five is odd,
  // so position 5 stays where it is and counts with level 1, making 6. The remaining 4 give 2
  // details, then 2 give 1. For n = 11 position 11 is set aside first and belongs to no level, so
  // the counts are the same and moved starts with 11. No levels, a negative number of levels or a
  // negative length give empty lists.
  const Case cases[] = {
      {10, 3, {6, 2, 1}, {5}},
      {16, 4, {8, 4, 2, 1}, {}},
      {11, 3, {6, 2, 1}, {11, 5}},
      {12, 3, {6, 4, 1}, {3}},
      {7, 2, {4, 1}, {7, 3}},
      {3, 1, {1}, {3}},
      {100, 0, {}, {}},
      {100, -2, {}, {}},
      {-5, 3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << c.n << " levels " << c.levels);
    EXPECT_EQ(ToStdInts(W::GetNumInDetails(c.n, c.levels)), c.details);
    EXPECT_EQ(ToStdInts(W::GetMovedIndexses(c.n, c.levels)), c.moved);
  }
}

// Holds for lengths beyond the table above: the details of the levels, one approximation and, for
// an odd length, one left-over position must add up to n. For 11 that is 6 + 2 + 1 + 1 + 1.
TEST(WaveletLayout, LevelsAccountForEveryPositionOfAnUnpaddedTransform) {
  for (int n = 3; n <= 200; ++n) {
    // Clearing the lowest set bit leaves 0 only for a power of two, and those lengths are skipped
    // because they leave nothing in place.
    if ((n & (n - 1)) == 0) continue;
    int levels = 0;
    while ((1 << levels) < n) ++levels;
    // The loop stops at the first power of two not below n, and the step back gives the number of
    // times n can be halved. For n = 10 it stops at 16 with levels 4, so 3 remain.
    --levels;
    const IntVector details = W::GetNumInDetails(n, levels);
    int total = 1;  // the last approximation
    for (int i = 1; i <= details.Size(); ++i) total += details[i];
    // An odd length leaves its last position outside every level.
    EXPECT_EQ(total + n % 2, n) << "n " << n;
  }
}

// The bound of 32 is a wide one: halving 1000 with integer division reaches 0 after ten steps, so
// further levels would have nothing to hold.
TEST(WaveletLayout, LevelCountsFromSettingsAreBounded) {
  // A stored level count far beyond what a length can hold does not build
  // a vector of that size.
  EXPECT_LE(W::GetNumInDetails(1000, 2000000000).Size(), 32);
  EXPECT_LE(W::GetMovedIndexses(1000, 2000000000).Size(), 32);
}

// ---------------------------------------------------------------------------
// Compression

TEST(WaveletCompression, KeepsListedPositionsAndPutsThemBack) {
  const NCDataVector<float> c = MakeVector({1.5f, 2.5f, 3.5f});
  const IntVector keep = MakeInts({3, 1});
  // The result follows the order of the list and not that of the vector: position 3 comes first,
  // then position 1.
  std::unique_ptr<NCDataVector<float>> kept(W::CompressVector(&c, &keep, nullptr));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(ToStd(*kept), (std::vector<float>{3.5f, 1.5f}));
  // Value i goes back to the position in entry i of the list, so the same list in the same order
  // is needed for both calls. Position 2 was not kept and becomes 0.
  std::unique_ptr<NCDataVector<float>> full(W::UncompressVector(kept.get(), &keep, 3, nullptr, false));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(ToStd(*full), (std::vector<float>{1.5f, 0.0f, 3.5f}));
  std::unique_ptr<NCDataVector<float>> padded(W::UncompressVector(kept.get(), &keep, 3, nullptr, true));
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(ToStd(*padded), (std::vector<float>{1.5f, 0.0f, 3.5f, 0.0f}));

  // Filled with 9 beforehand to show that unlisted positions are set to 0 and not left as they
  // were. Its length is 4 because padding raises the length 3 to the next power of two, and a
  // given target must already have that size.
  NCDataVector<float> target(4, 9.0f);
  EXPECT_EQ(W::UncompressVector(kept.get(), &keep, 3, &target, true), &target);
  EXPECT_EQ(ToStd(target), (std::vector<float>{1.5f, 0.0f, 3.5f, 0.0f}));
}

TEST(WaveletCompression, BadListsAndTargetsFail) {
  const NCDataVector<float> c = MakeVector({1, 2, 3});
  // Each entry is a valid position in c, but four entries are more than its three values.
  const IntVector tooMany = MakeInts({1, 2, 3, 1});
  const IntVector outside = MakeInts({1, 4});
  // Positions start at 1, so 0 lies outside just as 4 does.
  const IntVector zero = MakeInts({0});
  const IntVector fine = MakeInts({2, 3});
  // Three values fit neither use below: compressing with two positions needs 2, and uncompressing
  // to a padded length of 3 needs 4.
  NCDataVector<float> wrongSize(3, 0.0f);
  EXPECT_EQ(W::CompressVector(nullptr, &fine, nullptr), nullptr);
  EXPECT_EQ(W::CompressVector(&c, nullptr, nullptr), nullptr);
  EXPECT_EQ(W::CompressVector(&c, &tooMany, nullptr), nullptr);
  EXPECT_EQ(W::CompressVector(&c, &outside, nullptr), nullptr);
  EXPECT_EQ(W::CompressVector(&c, &zero, nullptr), nullptr);
  EXPECT_EQ(W::CompressVector(&c, &fine, &wrongSize), nullptr);

  const NCDataVector<float> two = MakeVector({7, 8});
  EXPECT_EQ(W::UncompressVector(nullptr, &fine, 3, nullptr, false), nullptr);
  EXPECT_EQ(W::UncompressVector(&two, nullptr, 3, nullptr, false), nullptr);
  EXPECT_EQ(W::UncompressVector(&two, &fine, 1, nullptr, false), nullptr);      // more kept than positions
  EXPECT_EQ(W::UncompressVector(&c, &fine, 3, nullptr, false), nullptr);        // kept count differs
  EXPECT_EQ(W::UncompressVector(&two, &outside, 3, nullptr, false), nullptr);   // position 4 of 3
  EXPECT_EQ(W::UncompressVector(&two, &fine, 3, &wrongSize, true), nullptr);    // 4 expected
  std::unique_ptr<NCDataVector<float>> padded(W::UncompressVector(&two, &outside, 3, nullptr, true));
  EXPECT_NE(padded, nullptr) << "position 4 exists once the length is padded to 4";
}

// With a count the suffix runs from 1 upwards. With a list it is the stored position itself, so
// {17, 2} gives Coef_17 and Coef_2 and a kept coefficient can be traced back to its place.
TEST(WaveletCompression, VariableNames) {
  std::unique_ptr<NCStringVector> names(W::MakeVarNames("W", 3));
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Size(), 3);
  EXPECT_STREQ((*names)[1].GetString(), "W_1");
  EXPECT_STREQ((*names)[3].GetString(), "W_3");

  const IntVector positions = MakeInts({17, 2});
  names.reset(W::MakeVarNames("Coef", &positions));
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Size(), 2);
  EXPECT_STREQ((*names)[1].GetString(), "Coef_17");
  EXPECT_STREQ((*names)[2].GetString(), "Coef_2");

  // A long prefix, or one holding format characters, is kept as it is.
  const std::string longPrefix = std::string(3000, 'p') + "%s%n";
  names.reset(W::MakeVarNames(longPrefix.c_str(), 1));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(std::string((*names)[1].GetString()), longPrefix + "_1");

  // A null prefix or list is a failure and gives null, whereas a count of 0 is a valid request and
  // gives an empty vector.
  EXPECT_EQ(W::MakeVarNames(nullptr, 2), nullptr);
  EXPECT_EQ(W::MakeVarNames("W", static_cast<const IntVector*>(nullptr)), nullptr);
  names.reset(W::MakeVarNames("W", 0));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Size(), 0);
}

// ---------------------------------------------------------------------------
// Energy

TEST(WaveletEnergy, SharesPerLevel) {
  struct Case {
    const char* what;
    int columns;
    std::vector<std::pair<int, float>> cells;  // column, value (in every row)
    // One share per level, finest level first, as a fraction of the energy in the levels.
    std::vector<float> shares;
  };
  // Energy is the sum of squares. In the first case level 1 has 1 + 1 = 2 and level 2 has 2 * 2 =
  // 4, so the shares are 2/6 and 4/6, and the 100 in column 1 does not count. In the second the
  // energies are 2, 1 and 4 out of 7. With no detail energy at all the shares must be 0 and not
  // the result of dividing by zero.
  const Case cases[] = {
      // Level 1 holds columns 5..8, level 2 columns 3..4, level 3 column 2.
      {"power of two", 8, {{1, 100.0f}, {5, 1.0f}, {8, 1.0f}, {3, 2.0f}}, {1.0f / 3, 2.0f / 3, 0.0f}},
      // Unpadded 10: level 1 is column 5 (left in place) and 6..10.
      {"unpadded even", 10, {{5, 1.0f}, {6, 1.0f}, {3, 1.0f}, {2, 2.0f}}, {2.0f / 7, 1.0f / 7, 4.0f / 7}},
      // Unpadded 11: the last column lies in no level.
      {"unpadded odd", 11, {{11, 50.0f}, {6, 1.0f}, {4, 1.0f}}, {0.5f, 0.5f, 0.0f}},
      {"only the approximation", 8, {{1, 3.0f}}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both rows hold the same values, which scales the energy of a level and the total alike, so
    // the shares are those of a single row.
    NCDataMatrix<float> m(2, c.columns, 0.0f);
    for (int row = 1; row <= 2; ++row)
      for (const auto& [column, value] : c.cells) m(row, column, value);
    const NCDataVector<float> shares = W::CalcWCEnergy(&m);
    ASSERT_EQ(shares.Size(), static_cast<int>(c.shares.size()));
    for (int k = 1; k <= shares.Size(); ++k)
      EXPECT_NEAR(shares[k], c.shares[static_cast<std::size_t>(k - 1)], 1e-6) << "level " << k;
  }
}

// Level 1 is columns 3 and 4, level 2 is column 2. One value of 2 in each gives energies of 4 and
// 4, hence halves. A -99 taken as a number would add 9801 to level 1 and push its share close to
// 1.
TEST(WaveletEnergy, MissingCellsAreSkipped) {
  NCDataMatrix<float> m(2, 4, 0.0f);
  m(1, 3, 2.0f);
  m(2, 3, -99.0f);
  m(1, 2, 2.0f);
  m(2, 4, -99.0f);
  const NCDataVector<float> shares = W::CalcWCEnergy(&m);
  ASSERT_EQ(shares.Size(), 2);
  EXPECT_NEAR(shares[1], 0.5f, 1e-6);
  EXPECT_NEAR(shares[2], 0.5f, 1e-6);
}

TEST(WaveletEnergy, Failures) {
  NCDataMatrix<float> oneColumn(3, 1, 1.0f);
  try {
    // One column holds only the approximation, so there is no level to share energy between, and
    // this is reported by an exception. ADD_FAILURE is reached only if the call returns normally.
    W::CalcWCEnergy(&oneColumn);
    ADD_FAILURE() << "no exception";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(),
                 "Wavelet energy can not be calculated because the vector only contains one element");
  }
  NCDataMatrix<float> huge(1, 4, 0.0f);
  // 1e25 fits in a float, but its square of 1e50 is far above the float limit of about 3.4e38, and
  // this has to surface as an error and not as an infinite share.
  huge(1, 3, 1e25f);
  huge(1, 4, 1e25f);
  try {
    W::CalcWCEnergy(&huge);
    ADD_FAILURE() << "no exception";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "Wavelet energy calculations overflowed.");
  }
  // Unlike a single column, no columns or no matrix is not an error and gives an empty vector.
  NCDataMatrix<float> noColumns(3, 0, 0.0f);
  EXPECT_EQ(W::CalcWCEnergy(&noColumns).Size(), 0);
  EXPECT_EQ(W::CalcWCEnergy(nullptr).Size(), 0);
}

TEST(WaveletEnergy, PowerSpectrumPicture) {
  // One finest-level detail (position N/2 + 1) covers the first two samples.
  NCDataVector<float> c(16, 0.0f);
  c(9, 3.0f);
  c(1, 50.0f);  // the approximation is left out
  std::unique_ptr<NCDataMatrix<float>> picture(W::PowerSpectrum(&c, false, nullptr));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->SizeRows(), 9);
  ASSERT_EQ(picture->SizeColumns(), 16);
  for (int row = 1; row <= 9; ++row)
    for (int column = 1; column <= 16; ++column) {
      const float expected = (row == 2 && column <= 2) ? 100.0f : 0.0f;
      EXPECT_NEAR((*picture)[row][column], expected, 1e-4)
          << "row " << row << " column " << column;
    }

  // Two coarse details of equal weight: the coarsest (row 2J) spans all
  // samples, the next covers the left half; weights follow the levels.
  NCDataVector<float> d(8, 0.0f);
  // With eight coefficients position 2 is the single detail of level 3, drawn in row 6, and
  // position 3 is the first of two details of level 2, drawn in row 4.
  d(2, 1.0f);
  d(3, 1.0f);
  picture.reset(W::PowerSpectrum(&d, false, nullptr));
  ASSERT_NE(picture, nullptr);
  // Weights 1/sqrt(2)^3 and 1/sqrt(2)^2, normalised: 1/3 and 2/3.
  EXPECT_NEAR((*picture)[6][8], 100.0 / 3.0, 1e-3);
  // The weights act on the coefficients before squaring, so the energies are 1/8 and 1/4. Divided
  // by their sum of 3/8 they become 1/3 and 2/3, shown as percentages. Column 8 of this row lies
  // in the right half, which the detail does not cover.
  EXPECT_NEAR((*picture)[4][1], 200.0 / 3.0, 1e-3);
  EXPECT_NEAR((*picture)[4][8], 0.0, 1e-6);

  NCDataVector<float> big(1024, 0.0f);
  big(600, 1.0f);
  NCDataMatrix<float> out;
  // 1024 coefficients have ten levels, hence 21 rows. With the flag set the picture is 256 columns
  // wide instead of 1024, and the empty matrix passed in is resized to fit.
  EXPECT_EQ(W::PowerSpectrum(&big, true, &out), &out);
  EXPECT_EQ(out.SizeRows(), 21);
  EXPECT_EQ(out.SizeColumns(), 256);

  // The picture needs a power of two, so the unpadded layout of 12 coefficients is refused with
  // null.
  NCDataVector<float> twelve(12, 1.0f);
  EXPECT_EQ(W::PowerSpectrum(&twelve, false, nullptr), nullptr);
  EXPECT_EQ(W::PowerSpectrum(nullptr, false, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Matrix transforms

TEST(WaveletMatrix, RowsAndColumnsAreTransformedLikeVectors) {
  FilterHolder dec(W::GetDecompositionFilter(W::Symmlet, 1));
  const int R = 3, Q = 12;
  NCDataMatrix<float> X(R, Q, 0.0f);
  // The term i gives the rows different offsets, 0.3 * j gives them a slope, and the sine is
  // something no straight line can remove, so coefficients are left to compare after detrending.
  for (int i = 1; i <= R; ++i)
    for (int j = 1; j <= Q; ++j) X(i, j, static_cast<float>(std::sin(0.5 * i * j) + 0.3 * j + i));
  // Column i of Xt is row i of X, so the row-wise and the column-wise transform can both be
  // checked against ForwardTransform of the same vector.
  NCDataMatrix<float> Xt(Q, R, 0.0f);
  for (int i = 1; i <= R; ++i)
    for (int j = 1; j <= Q; ++j) Xt(j, i, X[i][j]);

  for (bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "padded" : "unpadded");
    // The pointers are passed by reference. Null asks the call to create the vectors, and these
    // then belong to the caller.
    NCDataVector<float>* offsets = nullptr;
    NCDataVector<float>* slopes = nullptr;
    std::unique_ptr<NCDataMatrix<float>> obs(
        W::ForwardTransformObswise(&X, dec.filters, W::DetrendLinear, offsets, slopes, nullptr, pad));
    // Takes ownership before the first assert, because a failed assert returns from the test and
    // would leave the two vectors undeleted.
    std::unique_ptr<NCDataVector<float>> ownOffsets(offsets), ownSlopes(slopes);
    ASSERT_NE(obs, nullptr);
    ASSERT_NE(offsets, nullptr);
    ASSERT_NE(slopes, nullptr);
    const int width = pad ? 16 : 12;
    ASSERT_EQ(obs->SizeRows(), R);
    ASSERT_EQ(obs->SizeColumns(), width);
    for (int i = 1; i <= R; ++i) {
      double offset = 0.0, slope = 0.0;
      std::unique_ptr<NCDataVector<float>> row(
          W::ForwardTransform(&X[i], dec.filters, W::DetrendLinear, offset, slope, nullptr, pad));
      EXPECT_LT(RelativeDifference((*obs)[i], *row), 1e-7);
      // The matrix call stores its offsets and slopes as float, so the double from the vector call
      // is narrowed before comparing.
      EXPECT_FLOAT_EQ((*offsets)[i], static_cast<float>(offset));
      EXPECT_FLOAT_EQ((*slopes)[i], static_cast<float>(slope));
    }

    NCDataVector<float>* varOffsets = nullptr;
    NCDataVector<float>* varSlopes = nullptr;
    std::unique_ptr<NCDataMatrix<float>> var(
        W::ForwardTransformVarwise(&Xt, dec.filters, W::DetrendMean, varOffsets, varSlopes, nullptr, pad));
    std::unique_ptr<NCDataVector<float>> ownVarOffsets(varOffsets);
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(varSlopes, nullptr) << "Mean removes no slope";
    ASSERT_NE(varOffsets, nullptr);
    // One offset per transformed series, which here is a column of Xt, so the count is R and not
    // Q.
    ASSERT_EQ(varOffsets->Size(), R);
    ASSERT_EQ(var->SizeRows(), width);
    ASSERT_EQ(var->SizeColumns(), R);
    for (int i = 1; i <= R; ++i) {
      double offset = 0.0, slope = 0.0;
      std::unique_ptr<NCDataVector<float>> row(
          W::ForwardTransform(&X[i], dec.filters, W::DetrendMean, offset, slope, nullptr, pad));
      EXPECT_LT(RelativeDifference(var->GetColumn(i), *row), 1e-7);
      EXPECT_NEAR((*varOffsets)[i], offset, 1e-5);
    }
  }
}

TEST(WaveletMatrix, FailuresDeleteWhatTheCallCreated) {
  FilterHolder dec(W::GetDecompositionFilter(W::Daubechies, 1));
  NCDataMatrix<float> X(3, 8, 1.0f);
  for (int j = 1; j <= 8; ++j) X(2, j, -99.0f);  // row 2 cannot be transformed

  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  EXPECT_EQ(W::ForwardTransformObswise(&X, dec.filters, W::DetrendLinear, offsets, slopes, nullptr, false), nullptr);
  // The caller gets null pointers back and so has nothing to delete, even though the first row
  // could be transformed before the second one failed.
  EXPECT_EQ(offsets, nullptr);
  EXPECT_EQ(slopes, nullptr);

  // A given offsets vector of the wrong length.
  NCDataVector<float> shortOffsets(2, 0.0f);
  // Three rows need three offsets, so a vector of two is refused. The pointer must still name the
  // caller's vector, and no slopes may have been created along the way.
  NCDataVector<float>* given = &shortOffsets;
  NCDataMatrix<float> good(3, 8, 2.0f);
  EXPECT_EQ(W::ForwardTransformObswise(&good, dec.filters, W::DetrendMean, given, slopes, nullptr, false), nullptr);
  EXPECT_EQ(given, &shortOffsets);
  EXPECT_EQ(slopes, nullptr);

  // Given objects survive a failure and the result matrix is resized.
  NCDataVector<float> myOffsets(3, 5.0f);
  NCDataVector<float>* mine = &myOffsets;
  NCDataMatrix<float> result(1, 1, 0.0f);
  EXPECT_EQ(W::ForwardTransformObswise(&X, dec.filters, W::DetrendMean, mine, slopes, &result, false), nullptr);
  EXPECT_EQ(mine, &myOffsets);
  // The same vector and matrix are used again after the failure. The 1 by 1 result grows to 3 by
  // 8; padding adds nothing because 8 is already a power of two.
  EXPECT_EQ(W::ForwardTransformObswise(&good, dec.filters, W::DetrendMean, mine, slopes, &result, true), &result);
  EXPECT_EQ(result.SizeRows(), 3);
  EXPECT_EQ(result.SizeColumns(), 8);
  // Row 2 holds only the value 2, so its mean has replaced the 5 put there at the start.
  EXPECT_FLOAT_EQ(myOffsets[2], 2.0f);

  // None leaves offsets and slopes alone.
  NCDataVector<float>* none = nullptr;
  std::unique_ptr<NCDataMatrix<float>> plain(
      W::ForwardTransformVarwise(&good, dec.filters, W::DetrendNone, none, slopes, nullptr, false));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->SizeRows(), 3) << "unpadded columns keep their length";
  // The columns have three values, so padding makes four rows, against three in the unpadded call
  // above. The offsets pointer must stay null in both, as None has nothing to report.
  plain.reset(W::ForwardTransformVarwise(&good, dec.filters, W::DetrendNone, none, slopes, nullptr, true));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(plain->SizeRows(), 4);

  EXPECT_EQ(W::ForwardTransformObswise(nullptr, dec.filters, W::DetrendNone, none, slopes, nullptr, false), nullptr);
}

}  // namespace
