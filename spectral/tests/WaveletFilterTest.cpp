/*
 * Checks the wavelet filters mostly by keeping every coefficient: the transform and its inverse
 * must then give the input again, so an error in padding or position shows as a difference.
 * WCSModel turns rows into the kept coefficients and back, WDSModel returns denoised rows and
 * WDTSModel denoises columns. The other tests cover coefficient names, missing values, and records
 * that are written, read and written again. Positions count from 1 up to the padded length, not up
 * to the number of variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataVector.h"
#include "spectral/WCSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/Exception.h"

namespace {

using spectraltest::Write;

// Each row gets its own level r, its own sine frequency and a slight curve, so swapped rows or a
// lost mean cannot pass unnoticed.
NCDataMatrix<float> Spectra(int rows, int columns) {
  NCDataMatrix<float> m(rows, columns, 0.0f);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c)
      m(r, c, static_cast<float>(r + std::sin(0.3 * c * r) + 0.02 * c * c / columns));
  return m;
}

// n must be the length after padding: 20 columns need 32 positions, and a shorter list would drop
// coefficients.
NCIntegralVector<int, -99> AllPositions(int n) {
  NCIntegralVector<int, -99> kept;
  for (int k = 1; k <= n; ++k) kept.push_back(k);
  return kept;
}

TEST(WaveletFilters, CompressionKeepingEveryPositionReconstructsTheRow) {
  for (bool padding : {false, true}) {
    SCOPED_TRACE(padding);
    // 24 columns are filled up to 32, while 32 is a power of two already and needs no padding;
    // both cases give 32 coefficients.
    const int columns = padding ? 24 : 32;
    const NCDataMatrix<float> data = Spectra(3, columns);
    WaveletOptions options;
    options.SetDetrend(Wavelet::DetrendNone);
    options.SetUsePadding(padding);
    const NCIntegralVector<int, -99> kept = AllPositions(32);
    const WCSModel wcs(columns, &kept, nullptr, &options, nullptr, nullptr, 100.0);
    const NCDataMatrix<float> coefficients = wcs.Transform(&data);
    ASSERT_EQ(coefficients.SizeRows(), 3);
    ASSERT_EQ(coefficients.SizeColumns(), 32);
    for (int r = 1; r <= 3; ++r) {
      std::unique_ptr<NCDataVector<float>> row(wcs.BackwardTransform(&coefficients[r]));
      // The padding is cut off again: in the padded case 32 coefficients come back as 24 values.
      // The filter takes this length from its first constructor argument.
      ASSERT_EQ(row->Size(), columns);
      for (int c = 1; c <= columns; ++c) EXPECT_NEAR((*row)[c], data[r][c], 1e-4) << r << "," << c;
    }
  }
}

TEST(WaveletFilters, CompressionNamesCoefficientsByPosition) {
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  for (int k : {2, 17, 40}) kept.push_back(k);
  // With -99 as the energy, the summary gives the number of coefficients but no line on retained
  // energy.
  const WCSModel wcs(100, &kept, nullptr, &options, nullptr, nullptr, -99);
  // The argument is the position of a coefficient, not its index among the kept ones: 17 is the
  // second of three here.
  EXPECT_EQ(std::string(wcs.GetTransformedVariablePreefix(17)), "$WC_17");
  EXPECT_EQ(std::string(WCSModel::GetVarName(5)), "WC_5");
  const std::string page = wcs.GetModelSummary(nullptr);
  EXPECT_NE(page.find("<p>3 wavelet coefficients were used.</p>\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("Energy retained"), std::string::npos);
  // A vector of zeros reconstructs to zeros on 100 variables.
  const NCDataVector<float> zeros(3, 0.0f);
  std::unique_ptr<NCDataVector<float>> back(wcs.BackwardTransform(&zeros));
  ASSERT_EQ(back->Size(), 100);
  for (int i = 1; i <= 100; ++i) EXPECT_EQ((*back)[i], 0.0f);
}

TEST(WaveletFilters, CompressionRecordRoundTrip) {
  WaveletOptions options;
  options.SetWaveletFunction(Wavelet::Symmlet);
  options.SetWaveletOrder(2);
  NCIntegralVector<int, -99> kept;
  for (int k : {1, 3, 9}) kept.push_back(k);
  NCIntegralVector<int, -99> levels;
  levels.push_back(4);
  // 91.25 has an exact binary form, so the check after reading can demand equality.
  WCSModel wcs(16, &kept, nullptr, &options, nullptr, &levels, 91.25);
  wcs.SetUniqieOriginalVars(spectraltest::IDs({8, 9}));
  const std::string bytes = Write(wcs);
  std::istringstream in(bytes, std::ios::binary);
  const WCSModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back.GetLength(), 16);
  EXPECT_EQ(back.GetWaveletFunction(), Wavelet::Symmlet);
  EXPECT_EQ(back.GetEnergy(), 91.25);
  ASSERT_NE(back.GetDetailLevels(), nullptr);
  EXPECT_EQ(spectraltest::Values(*back.GetWCSOriginalVarVec(true)), (std::vector<unsigned long>{8, 9}));
  // Equal bytes also cover written fields that have no check of their own here, such as the kept
  // positions.
  EXPECT_EQ(Write(back), bytes);
  EXPECT_NE(back.GetModelSummary(nullptr).find("These detail levels contained 3 wavelet coefficients that retained "
                                               "91.25% of the total energy"),
            std::string::npos);
}

TEST(WaveletFilters, DenoisingKeepingEveryPositionReturnsTheRow) {
  const NCDataMatrix<float> data = Spectra(2, 20);
  WaveletOptions options;
  options.SetDetrend(Wavelet::DetrendNone);
  const NCIntegralVector<int, -99> kept = AllPositions(32);
  const WDSModel wds(&kept, nullptr, &options, -99, nullptr);
  const NCDataMatrix<float> out = wds.Transform(&data);
  ASSERT_EQ(out.SizeColumns(), 20);
  EXPECT_LT(spectraltest::MaxAbsDifference(out, data), 1e-4);
  // A row without values cannot be denoised.
  const NCDataMatrix<float> empty(1, 20, -99.0f);
  EXPECT_THROW(wds.Transform(&empty), Exception);

  // Missing values are filled in before the transform: the row comes back
  // whole, an inner gap between its neighbours.
  NCDataMatrix<float> gaps(data);
  // The gaps go into a copy, because data stays the reference. Both have neighbours on either
  // side, so the expected fill is the midpoint: column 5 from columns 4 and 6.
  gaps(1, 5, -99.0f);
  gaps(2, 11, -99.0f);
  const NCDataMatrix<float> filled = wds.Transform(&gaps);
  EXPECT_EQ(filled.GetNumMisVal(), 0);
  EXPECT_NEAR(filled[1][5], 0.5f * (data[1][4] + data[1][6]), 1e-3);
  EXPECT_NEAR(filled[2][11], 0.5f * (data[2][10] + data[2][12]), 1e-3);
  EXPECT_NEAR(filled[1][4], data[1][4], 1e-4);

  // With the mean removed first, every position kept gives the row less
  // its mean.
  WaveletOptions meanOptions;
  meanOptions.SetDetrend(Wavelet::DetrendMean);
  const WDSModel centring(&kept, nullptr, &meanOptions, -99, nullptr);
  const NCDataMatrix<float> centred = centring.Transform(&data);
  for (int r = 1; r <= 2; ++r) {
    double mean = 0;
    // The mean is taken over the 20 real columns; points added by padding have no part in it.
    for (int c = 1; c <= 20; ++c) mean += data[r][c] / 20.0;
    for (int c = 1; c <= 20; ++c) EXPECT_NEAR(centred[r][c], data[r][c] - mean, 1e-3) << r << "," << c;
  }
}

// A wavelet-packet basis always works on the next power of two: the
// coefficients of a 20-variable row are 32 whether padding is asked for or
// not, and all of them kept give the row back.
TEST(WaveletFilters, BestBasisDenoisingKeepsEveryPositionWithOrWithoutPadding) {
  const NCDataMatrix<float> data = Spectra(2, 20);
  const BoolVector basis(31, true);
  const NCIntegralVector<int, -99> kept = AllPositions(32);
  for (bool padding : {true, false}) {
    SCOPED_TRACE(padding);
    WaveletOptions options;
    options.SetDetrend(Wavelet::DetrendNone);
    options.SetUsePadding(padding);
    const WDSModel wds(&kept, &basis, &options, -99, nullptr);
    const NCDataMatrix<float> out = wds.Transform(&data);
    ASSERT_EQ(out.SizeRows(), 2);
    ASSERT_EQ(out.SizeColumns(), 20);
    EXPECT_LT(spectraltest::MaxAbsDifference(out, data), 1e-4);
  }
}

TEST(WaveletFilters, DenoisingTimeSeriesWorksOnColumns) {
  const NCDataMatrix<float> data = Spectra(50, 3);
  WaveletOptions options;
  options.SetDetrend(Wavelet::DetrendNone);
  // The series runs over the 50 observations, so the padded length of 64 comes from the rows and
  // not from the three columns.
  const NCIntegralVector<int, -99> kept = AllPositions(64);
  // The 3 appears in the summary as 2 of every 3 observations removed, yet Transform still returns
  // all 50 rows. The null last argument keeps the target variable out of the page.
  const WDTSModel wdts(&kept, nullptr, &options, -99, nullptr, 3, nullptr);
  const NCDataMatrix<float> out = wdts.Transform(&data);
  ASSERT_EQ(out.SizeRows(), 50);
  ASSERT_EQ(out.SizeColumns(), 3);
  EXPECT_LT(spectraltest::MaxAbsDifference(out, data), 1e-4);
  const std::string page = wdts.GetModelSummary(nullptr);
  EXPECT_NE(page.find("removing 2 out of every 3 observations."), std::string::npos);
  EXPECT_EQ(page.find("target variable"), std::string::npos);
}

TEST(WaveletFilters, OptionsRecordAndComparison) {
  WaveletOptions options;
  options.SetDetrend(Wavelet::DetrendLinear);
  options.SetTargetVariable(3);
  options.SetIsFastPlot(false);
  std::istringstream in(Write(options), std::ios::binary);
  WaveletOptions back;
  in >> back;
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back.GetDetrend(), Wavelet::DetrendLinear);
  EXPECT_EQ(back.GetTargetVariable(), 3);
  EXPECT_FALSE(back.GetIsFastPlot());
  EXPECT_TRUE(back == options);
  WaveletOptions padded(options);
  // Equality leaves out padding and fast plot, so these two changes do not count; the wavelet
  // order does.
  padded.SetUsePadding(false);
  padded.SetIsFastPlot(true);
  EXPECT_TRUE(padded == options);
  padded.SetWaveletOrder(3);
  EXPECT_TRUE(padded != options);
  EXPECT_TRUE(WaveletOptions() == WaveletOptions());

  // A detrending mode beyond 16 bits does not survive its field.
  WaveletOptions wide;
  // 40000 is above 32767, the largest signed 16-bit value. Its low 16 bits are read back as
  // signed, which gives 40000 - 65536 = -25536, while the stream stays good.
  wide.SetDetrend(Wavelet::DetrendMode(40000));
  std::istringstream wideIn(Write(wide), std::ios::binary);
  WaveletOptions wideBack;
  wideIn >> wideBack;
  ASSERT_TRUE(wideIn.good());
  EXPECT_EQ(static_cast<int>(wideBack.GetDetrend()), 40000 - 65536);
}

}  // namespace

namespace {

TEST(WaveletFilters, OptionsVersionOneRecordReadsTheSameValues) {
  WaveletOptions options;
  options.SetDSCalc(WaveletOptions::Variablewise);
  options.SetDetrend(Wavelet::DetrendLinear);
  options.SetWaveletFunction(Wavelet::Coiflet);
  options.SetWaveletOrder(3);
  options.SetIsBestBasis(true);
  options.SetTargetVariable(4);
  options.SetUsePadding(false);
  const std::string v2 = Write(options);
  // Tag (2 + 14 bytes), version, then the "USB" base record (2 + 3 + 2).
  ASSERT_EQ(v2.substr(2, 14), "WaveletOptions");
  // Keeps the first 25 bytes (tag 16, version 2, base 7) and drops the version 2 fields behind
  // them, so that the old layout can be appended by hand.
  std::string v1 = v2.substr(0, 16 + 2 + 7);
  // Byte 16 is the low byte of the version number; the byte after it is zero already, so this
  // makes it version 1.
  v1[16] = 1;
  const std::int16_t shorts[3] = {0, 2, 1};
  const std::int32_t order = 3, target = 4;
  const unsigned char byDetails = 0, bestBasis = 1, fastPlot = 1, padding = 0;
  // The appended bytes carry no field names, so order and widths must be exactly what the reader
  // expects. Three 16-bit values, two 32-bit numbers and four one-byte flags make 18 bytes.
  v1.append(reinterpret_cast<const char*>(shorts), 6);
  v1.append(reinterpret_cast<const char*>(&order), 4);
  v1.append(reinterpret_cast<const char*>(&byDetails), 1);
  v1.append(reinterpret_cast<const char*>(&bestBasis), 1);
  v1.append(reinterpret_cast<const char*>(&target), 4);
  v1.append(reinterpret_cast<const char*>(&fastPlot), 1);
  v1.append(reinterpret_cast<const char*>(&padding), 1);
  std::istringstream in(v1, std::ios::binary);
  WaveletOptions back;
  in >> back;
  ASSERT_TRUE(in.good());
  EXPECT_TRUE(back == options);
  // Checked on its own because the comparison above ignores padding.
  EXPECT_FALSE(back.GetUsePadding());
  // A version 1 record is written again as version 2.
  EXPECT_EQ(Write(back), v2);
}

TEST(WaveletFilters, OriginalNamesReplaceTheCoefficientBlock) {
  spectraltest::ProjectFixture fixture(1, 5);  // V1..V5 are the originals
  const unsigned long a = fixture.NewVariable("A"), b = fixture.NewVariable("B");
  const unsigned long c1 = fixture.NewVariable("C1"), c2 = fixture.NewVariable("C2"), c3 = fixture.NewVariable("C3");
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  for (int k : {1, 2, 3}) kept.push_back(k);
  WCSModel wcs(5, &kept, nullptr, &options, nullptr, nullptr, -99);
  wcs.SetTransformedIDs(new SpectralModel::IDVector(spectraltest::IDs({c1, c2, c3})));
  wcs.SetOriginalIDs(new SpectralModel::IDVector(fixture.varIDs));
  const SpectralModel::IDVector ids = spectraltest::IDs({a, c1, c2, c3, b});
  std::unique_ptr<NCStringVector> names(wcs.GetOriginalVarIDs(&fixture.project.variables, &ids, 1, nullptr));
  ASSERT_NE(names, nullptr);
  std::vector<std::string> got;
  for (int i = 1; i <= names->Size(); ++i) got.push_back((*names)[i].GetString());
  // Five names take the place of the three coefficients, so the list grows from 5 to 7 entries
  // while A and B keep their places around it.
  EXPECT_EQ(got, (std::vector<std::string>{"A", "V1", "V2", "V3", "V4", "V5", "B"}));
  EXPECT_EQ(wcs.GetOriginalVarIDs(&fixture.project.variables, &ids, 9, nullptr), nullptr);

  const NCDataVector<float> values(std::vector<float>{5, 6, 7}.size(), 0.0f);
  NCDataVector<float> given(3, 0.0f);
  given(1, 6);
  given(2, 7);
  given(3, 8);
  // The IDs tell whose value is whose: C3 has 6, A has 7, C1 has 8. The result follows the
  // filter's order C1, C2, C3, so it is [8, 0, 6] and A's 7 is dropped.
  const SpectralModel::IDVector partial = spectraltest::IDs({c3, a, c1});
  std::unique_ptr<NCDataVector<float>> picked(wcs.GetTransformedVector(&given, &partial));
  ASSERT_EQ(picked->Size(), 3);
  EXPECT_EQ((*picked)[1], 8);
  EXPECT_EQ((*picked)[2], 0);  // C2 is not among the given IDs
  EXPECT_EQ((*picked)[3], 6);
  (void)values;
}

}  // namespace

namespace {

TEST(WaveletFilters, CompressionRefusesARowWithoutValues) {
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  kept.push_back(1);
  const WCSModel wcs(8, &kept, nullptr, &options, nullptr, nullptr, -99);
  // Row 1 is complete and only row 2 is all missing, so one such row is enough to refuse the whole
  // matrix.
  NCDataMatrix<float> data(2, 8, 1.0f);
  for (int c = 1; c <= 8; ++c) data(2, c, -99.0f);
  try {
    wcs.Transform(&data);
    FAIL() << "transformed";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "One or more observations contain only missing values!");
  }
}

}  // namespace
