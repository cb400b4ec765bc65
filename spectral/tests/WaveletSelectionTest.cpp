// Choosing wavelet coefficients by detail level and by variance.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/scaling/NCTransform.h"
#include "platform/ncutil/NCError.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/WCSDetailsCalculations.h"
#include "spectral/WCSVarianceCalculations.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using spectraltest::Matrix;

// Hands out fixed X and Y blocks and records the filter argument.
class FixedSelectionSource : public OSCDataSourceAdapter {
public:
  FixedSelectionSource(NCDataMatrix<float> x, NCDataMatrix<float> y) : x(std::move(x)), y(std::move(y)) {}
  // The index is ignored: one selection serves each request, and the pointer stays valid only as
  // long as this source does.
  OSCDataSelected* GetSelection(int) override { return &selection; }
  void GetSelectedXY(NCDataMatrix<float>& outX, NCDataMatrix<float>& outY, int filterType) override {
    outX = x;
    outY = y;
    lastFilter = filterType;
  }
  NCDataMatrix<float> x, y;
  OSCDataSelected selection;
  // A time-series run passes -1, so the start value has to be another one: -2 means that no data
  // were asked for yet.
  int lastFilter = -2;
};

// Makes CalcWC callable from the tests and fixes the order of the steps in Run. The chooser is
// given bare pointers, so the tests keep source and options alive beside it.
class LevelChooser : public WCSDetailsCalculations {
public:
  LevelChooser(OSCDataSourceAdapter* source, WaveletOptions* options) : WCSDetailsCalculations(source, options) {}
  using WCSDetailsCalculations::CalcWC;
  // Transforms, measures, marks the given levels and compresses.
  void Run(SpectralModel::EFilterType type, const std::vector<int>& levels) {
    // Without a selection the data come through the source's GetSelectedXY, which is how
    // lastFilter gets its value.
    CalcWC(type, nullptr, true);
    CalcWCEnergy(type);
    // Marks go in after the measuring and before Compress, which chooses by them. The level number
    // is the index itself, not shifted by one.
    for (int level : levels) (*GetLevelMarks())[static_cast<size_t>(level)] = 1;
    Compress(type);
  }
};

// The same arrangement for choosing by a number of coefficients; the time-series steps are
// separate methods here, not another filter type.
class CountChooser : public WCSVarianceCalculations {
public:
  CountChooser(OSCDataSourceAdapter* source, WaveletOptions* options) : WCSVarianceCalculations(source, options) {}
  using WCSVarianceCalculations::CalcWC;
  // The count includes the approximation at position 1: a count of 3 leaves room for two detail
  // positions.
  void Run(SpectralModel::EFilterType type, int count) {
    CalcWC(type, nullptr, true);
    CalcWCVariance(type);
    Compress(count);
  }
  void RunTimeSeries(int count) {
    CalcWC_WCTS();
    CalcWCVariance_WCTS();
    Compress_WCTS(count);
  }
};

// Copies the 1-based vector into a std::vector that can be compared in one expectation. A null
// pointer gives an empty result, so the two cases look alike to the caller.
std::vector<int> KeptPositions(const NCIntegralVector<int, -99>* kept) {
  std::vector<int> out;
  if (kept != nullptr)
    for (int k = 1; k <= kept->Size(); ++k) out.push_back((*kept)[k]);
  return out;
}

// Both ends are included: 2 to 8 gives seven positions. A last below first gives none.
std::vector<int> PositionRange(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// Repeatable data with 1-based cells. The sine depends on row and column together, so rows differ
// in shape and not just by the offset r; otherwise no detail coefficient would vary between rows.
// Cell (1, 1) is sin(0.7) + 0.1 + 1, about 1.74.
NCDataMatrix<float> SelectionSpectra(int rows, int columns) {
  NCDataMatrix<float> m(rows, columns, 0.0f);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c)
      m(r, c, static_cast<float>(std::sin(0.7 * c * r) + 0.1 * c * c + r));
  return m;
}

// Daubechies of order 1 is the Haar wavelet, which works on pairs. Eight columns then give 4, 2
// and 1 details on levels 1, 2 and 3, and one approximation.
WaveletOptions SelectionHaarOptions(bool pad) {
  WaveletOptions options;
  options.SetWaveletFunction(Wavelet::Daubechies);
  options.SetWaveletOrder(1);
  options.SetDetrend(Wavelet::DetrendNone);
  options.SetUsePadding(pad);
  options.SetTargetVariable(1);
  return options;
}

}  // namespace

// With eight coefficients position 1 is the approximation, 2 is level 3, 3 and 4 are level 2, and
// 5 to 8 are level 1. Marking levels 2 and 3 therefore keeps 1 to 4, and marking nothing still
// keeps position 1.
TEST(WaveletLevelSelectionTest, KeepsTheCoefficientsOfTheMarkedLevels) {
  struct Case {
    const char* what;
    std::vector<int> levels;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {"coarsest level only", {3}, {1, 2}},
      {"levels 2 and 3", {2, 3}, {1, 2, 3, 4}},
      {"all levels", {1, 2, 3}, PositionRange(1, 8)},
      {"no level", {}, {1}},
  };
  FixedSelectionSource source(SelectionSpectra(5, 8), NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new chooser for each case, so that marks set for one case cannot reach the next.
    LevelChooser chooser(&source, &options);
    chooser.Run(SpectralModel::FilterWCS, c.levels);
    EXPECT_EQ(source.lastFilter, SpectralModel::FilterWCS);
    EXPECT_EQ(chooser.GetNumLevels(), 3);
    EXPECT_EQ(KeptPositions(chooser.GetKeptCoefficients()), c.kept);
    // Every row's kept coefficients, in kept order.
    const NCDataMatrix<float>& W = *chooser.GetXCoefficients();
    const NCDataMatrix<float>& C = *chooser.GetCompressedData();
    ASSERT_EQ(C.SizeRows(), 5);
    ASSERT_EQ(C.SizeColumns(), static_cast<int>(c.kept.size()));
    // Compared exactly, without a tolerance: compression must pick the values out, not compute
    // them again. For levels 2 and 3, column 4 of C is position 4 of W.
    for (int r = 1; r <= 5; ++r)
      for (int k = 1; k <= C.SizeColumns(); ++k) EXPECT_EQ(C[r][k], W[r][c.kept[static_cast<size_t>(k - 1)]]);
    ASSERT_NE(chooser.GetLevelsUsed(), nullptr);
    // One entry more than there are levels, so this size must not be taken for the level count.
    EXPECT_EQ(chooser.GetLevelsUsed()->size(), 4u);
  }
}

// The energies are shares of the detail energy alone, so the approximation at position 1 stays out
// of the total. No level is marked, which shows that the shares do not depend on the marks.
TEST(WaveletLevelSelectionTest, EnergiesShareTheDetailEnergyFinestLevelFirst) {
  FixedSelectionSource source(SelectionSpectra(4, 8), NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  LevelChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCS, {});
  const NCDataVector<float>& e = *chooser.GetDetailEnergies();
  ASSERT_EQ(e.Size(), 3);
  // Level 1 is the last half of the coefficients.
  const NCDataMatrix<float>& W = *chooser.GetXCoefficients();
  double level1 = 0, total = 0;
  for (int r = 1; r <= W.SizeRows(); ++r)
    for (int p = 2; p <= 8; ++p) {
      const double sq = static_cast<double>(W[r][p]) * W[r][p];
      total += sq;
      if (p >= 5) level1 += sq;
    }
  EXPECT_NEAR(e[1], level1 / total, 1e-5);
  EXPECT_NEAR(e[1] + e[2] + e[3], 1.0, 1e-5);
}

// Unlike the spectral case, position 1 is dropped even with all levels marked, which leaves
// positions 2 to 8.
TEST(WaveletLevelSelectionTest, TimeSeriesCompressionLeavesOutTheApproximation) {
  // Columns are variables; each becomes a row of coefficients, Y after X.
  NCDataMatrix<float> X = SelectionSpectra(8, 2);
  NCDataMatrix<float> Y = SelectionSpectra(8, 1);
  FixedSelectionSource source(X, Y);
  WaveletOptions options = SelectionHaarOptions(true);
  LevelChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCTS, {1, 2, 3});
  // Time-series runs ask the source with -1 instead of passing on their own filter type.
  EXPECT_EQ(source.lastFilter, -1);
  EXPECT_EQ(KeptPositions(chooser.GetKeptCoefficients()), PositionRange(2, 8));
  ASSERT_EQ(chooser.GetCompressedData()->SizeRows(), 3);
  // Row 3 is Y's only variable, after the two of X. Column 1 holds position 2 because the
  // approximation is gone.
  EXPECT_EQ((*chooser.GetCompressedData())[3][1], (*chooser.GetYCoefficients())[1][2]);
  // Means and standard deviations of X then Y, as the data had them.
  ASSERT_EQ(chooser.GetVariableMeans()->Size(), 3);
  EXPECT_NEAR((*chooser.GetVariableMeans())[3], Y.GetColumn(1).GetMean(), 1e-4);
  EXPECT_NEAR((*chooser.GetVariableStdDevs())[1], X.GetColumn(1).GetStdDev(), 1e-4);
}

// Seven columns without padding give seven coefficients on two levels. Position 7 is kept even
// with no level marked, just like position 1; marking both levels adds 2 to 6.
TEST(WaveletLevelSelectionTest, AnOddCountKeepsItsLastPosition) {
  FixedSelectionSource source(SelectionSpectra(3, 7), NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(false);
  LevelChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCS, {});
  ASSERT_EQ(chooser.GetNumCoefficients(), 7);
  EXPECT_EQ(KeptPositions(chooser.GetKeptCoefficients()), (std::vector<int>{1, 7}));
  LevelChooser all(&source, &options);
  all.Run(SpectralModel::FilterWCS, {1, 2});
  EXPECT_EQ(KeptPositions(all.GetKeptCoefficients()), PositionRange(1, 7));
}

TEST(WaveletLevelSelectionTest, CopiesShareTheResults) {
  FixedSelectionSource source(SelectionSpectra(3, 8), NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  LevelChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCS, {3});
  LevelChooser copy(chooser);
  // These compare addresses, not contents: the copy must point to the very same result objects.
  EXPECT_EQ(copy.GetKeptCoefficients(), chooser.GetKeptCoefficients());
  EXPECT_EQ(copy.GetCompressedData(), chooser.GetCompressedData());
}

// Finds the two most varying detail positions independently and expects them beside position 1,
// which is kept whatever its variance.
TEST(WaveletVarianceSelectionTest, KeepsTheMostVaryingPositionsAndTheApproximation) {
  FixedSelectionSource source(SelectionSpectra(6, 8), NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  CountChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCS, 3);
  // The two largest variances, computed here from the coefficients.
  const NCDataMatrix<float>& W = *chooser.GetCoefficients();
  int first = 0, second = 0;
  // Below any possible variance, so that the first position looked at is taken even if its
  // variance is 0.
  double v1 = -1, v2 = -1;
  for (int p = 2; p <= 8; ++p) {
    const double v = W.GetColumn(p).GetVariance();
    // On a tie for the last place this loop keeps the lower position while the chooser prefers the
    // higher one, so the data need distinct variances there.
    if (v > v1) {
      // The old leader moves down to second place before it is overwritten.
      second = first, v2 = v1;
      first = p, v1 = v;
    } else if (v > v2) {
      second = p, v2 = v;
    }
  }
  // Kept positions come in ascending order, not by rank, hence the min and max.
  std::vector<int> expected{1, std::min(first, second), std::max(first, second)};
  EXPECT_EQ(KeptPositions(chooser.GetKeptCoefficients()), expected);
  // The measure is left sorted, the approximation last.
  const NCDataVector<float>& m = *chooser.GetCoefficientMeasure();
  for (int i = 2; i <= m.Size(); ++i) EXPECT_GE(m[i - 1], m[i]);
  EXPECT_EQ((*chooser.GetCoefficientOrder())[8], 1);
}

TEST(WaveletVarianceSelectionTest, EqualMeasuresRankTheHigherPositionFirst) {
  // Identical rows: every coefficient has variance 0.
  NCDataMatrix<float> X(4, 8, 0.0f);
  // The value depends on the column alone, so the ranking is decided entirely by the rule for
  // ties.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 8; ++c) X(r, c, static_cast<float>(c * c));
  FixedSelectionSource source(X, NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  CountChooser chooser(&source, &options);
  chooser.Run(SpectralModel::FilterWCS, 3);
  EXPECT_EQ((*chooser.GetCoefficientOrder())[1], 8);
  EXPECT_EQ((*chooser.GetCoefficientOrder())[2], 7);
  // Positions 8 and 7 rank first and fill the two places beside the approximation; the kept list
  // is then in ascending order.
  EXPECT_EQ(KeptPositions(chooser.GetKeptCoefficients()), (std::vector<int>{1, 7, 8}));
}

TEST(WaveletVarianceSelectionTest, DenoisingRanksByTheUncentredSumOfSquares) {
  // A constant offset on every row: large sums of squares, no variance.
  NCDataMatrix<float> X = SelectionSpectra(5, 8);
  FixedSelectionSource source(X, NCDataMatrix<float>());
  WaveletOptions options = SelectionHaarOptions(true);
  CountChooser denoise(&source, &options);
  // A count of 8 keeps every position, so only the ranking is under test.
  denoise.Run(SpectralModel::FilterWDS, 8);
  const NCDataMatrix<float>& W = *denoise.GetCoefficients();
  const int top = (*denoise.GetCoefficientOrder())[1];
  for (int p = 2; p <= 8; ++p) EXPECT_GE(W.GetColumn(top).GetSS() + 1e-3, W.GetColumn(p).GetSS());
  // The tolerance is relative, since sums of squares grow with the offset of the data and a fixed
  // one would not fit their size.
  EXPECT_NEAR((*denoise.GetCoefficientMeasure())[1], W.GetColumn(top).GetSS(), 1e-3 * W.GetColumn(top).GetSS());
  CountChooser compress(&source, &options);
  compress.Run(SpectralModel::FilterWCS, 8);
  const int topVariance = (*compress.GetCoefficientOrder())[1];
  // W comes from the denoising chooser. It can serve here because both choosers transform the same
  // data with the same options.
  EXPECT_NEAR((*compress.GetCoefficientMeasure())[1], W.GetColumn(topVariance).GetVariance(), 1e-3);
  // There are only eight coefficients, so a count of 9 is refused with an exception.
  EXPECT_THROW(compress.Run(SpectralModel::FilterWCS, 9), NCError);
}

// The result has variables as columns, and its rows are the kept coefficients. Each column must
// have the mean and standard deviation of its original variable, although four values now stand
// for eight.
TEST(WaveletVarianceSelectionTest, TimeSeriesCompressionRestoresEachVariablesLevelAndSpread) {
  NCDataMatrix<float> X = SelectionSpectra(8, 2);
  NCDataMatrix<float> Y(8, 1, 0.0f);
  // The remainder term bends the otherwise straight line: rows 1, 2 and 3 give 14, 18 and 19.
  for (int r = 1; r <= 8; ++r) Y(r, 1, static_cast<float>(10 + 3 * r + (r % 3)));
  FixedSelectionSource source(X, Y);
  WaveletOptions options = SelectionHaarOptions(true);
  CountChooser chooser(&source, &options);
  chooser.RunTimeSeries(4);
  const NCIntegralVector<int, -99>& kept = *chooser.GetKeptCoefficients();
  ASSERT_EQ(kept.Size(), 4);
  // Strictly ascending, which also rules out a position kept twice.
  for (int k = 2; k <= 4; ++k) EXPECT_LT(kept[k - 1], kept[k]);
  const NCDataMatrix<float>& C = *chooser.GetCompressedData();
  ASSERT_EQ(C.SizeRows(), 4);
  ASSERT_EQ(C.SizeColumns(), 3);
  for (int j = 1; j <= 3; ++j) {
    const NCDataVector<float> original = j <= 2 ? X.GetColumn(j) : Y.GetColumn(1);
    const NCDataVector<float> column = C.GetColumn(j);
    EXPECT_NEAR(column.GetMean(), original.GetMean(), 1e-3);
    EXPECT_NEAR(column.GetStdDev(), original.GetStdDev(), 1e-3);
  }
  // A single kept value has no spread that could be matched to the original's.
  EXPECT_THROW(chooser.RunTimeSeries(1), NCError);
}

// Selected data whose transformation fails in 150 cells: one message with
// the first 100 cells, then the mark that there are more; the work goes on.
TEST(WaveletSelectionTransformErrors, AreListedOnceUpToAHundredCells) {
  NCDataMatrix<float> spectra = SelectionSpectra(150, 8);
  for (int r = 1; r <= 150; ++r) spectra(r, 1, -1.0f);  // no logarithm
  FixedSelectionSource source(spectra, NCDataMatrix<float>());
  auto* logOfFirst = new NCTransform(8);  // the selection owns it
  (*logOfFirst)[1].SetTransform(TransformE::Log);
  (*logOfFirst)[1].SetConstant(1, 1.0f);
  (*logOfFirst)[1].SetConstant(2, 0.0f);
  // Set before either chooser runs, and shared by both cases; the test must not delete it itself.
  source.selection.m_xTransform = logOfFirst;
  WaveletOptions options = SelectionHaarOptions(true);

  struct Case {
    const char* heading;
    bool byLevels;
  };
  // The two classes word the heading differently, in the full stops and in where the line breaks.
  for (const Case& c : {Case{"Unable to transform all values. The matrix might be partly transformed.\n", true},
                        Case{"Unable to transform all values\nThe matrix might be partly transformed\n", false}}) {
    SCOPED_TRACE(c.byLevels);
    auto* comm = new ScriptedUserComm();
    UserComm* previous = UserComm::SetUserComm(comm);
    const NCDataMatrix<float>* coefficients = nullptr;
    // Both choosers live outside the branches because coefficients points into the one that ran
    // and is read at the end.
    LevelChooser levels(&source, &options);
    CountChooser counts(&source, &options);
    if (c.byLevels) {
      levels.CalcWC(SpectralModel::FilterWCS, &source.selection, false);
      coefficients = levels.GetXCoefficients();
    } else {
      counts.CalcWC(SpectralModel::FilterWCS, &source.selection, false);
      coefficients = counts.GetCoefficients();
    }
    // The previous object is put back before the first assertion, since a failing ASSERT leaves
    // the test at once and would otherwise leave this one installed.
    UserComm::SetUserComm(previous);
    ASSERT_EQ(comm->GetEntries().size(), 1u);
    // Copied, because the list of entries goes away with comm on the next line.
    const ScriptedUserComm::Entry entry = comm->GetEntries().front();
    delete comm;
    EXPECT_EQ(entry.kind, ScriptedUserComm::Entry::Inform);
    EXPECT_STREQ(entry.caption.GetString(), "Transform");
    const std::string text = entry.text.GetString();
    const std::string heading = c.heading;
    // This has to be an ASSERT: the substr calls below start at the heading's length and would
    // throw on a shorter text.
    ASSERT_EQ(text.substr(0, heading.size()), heading);
    std::size_t lines = 0;
    for (std::size_t at = text.find("row:"); at != std::string::npos; at = text.find("row:", at + 1)) ++lines;
    EXPECT_EQ(lines, 100u);
    EXPECT_EQ(text.substr(heading.size(), 16), "row:1, column:1 ");
    EXPECT_NE(text.find("row:100, column:1 "), std::string::npos);
    // Row 101 is the first failing cell beyond the limit. The comma ends the number, so only that
    // exact row matches.
    EXPECT_EQ(text.find("row:101,"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 12), "............");
    // The partly transformed data are transformed all the same.
    ASSERT_NE(coefficients, nullptr);
    // All 150 rows are there, those with a failed cell included.
    EXPECT_EQ(coefficients->SizeRows(), 150);
  }
}
