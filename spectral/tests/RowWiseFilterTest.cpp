/*
 * Runs the MSC, SNV, row-centring and EWMA filters on small matrices whose results can be worked
 * out by hand, and MSC and SNV also on gasoline spectra with stored results. MSC takes a reference
 * from fitting data in its constructor and corrects rows against it later, while the others work
 * from the row alone. Filters are also written to a string and read back through their stream
 * constructors, where the state of the stream tells whether the record was accepted. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "numeric/containers/NCDataVector.h"
#include "spectral/EWMATransform.h"
#include "streams/persist/StreamDirectory.h"
#include "spectral/MSCModel.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/Exception.h"

namespace {

using spectraltest::Matrix;
using spectraltest::Row;
using spectraltest::Write;

// Marks a missing value. A float holds -99 exactly, so results can be compared with it by plain
// equality.
constexpr float M = -99.0f;

TEST(RowWiseFilters, MscMatchesIndependentFitOnGasolineSpectra) {
  const NCDataMatrix<float> nir = spectraltest::ReadCsv("gasoline_nir.csv");
  const NCDataMatrix<float> expected = spectraltest::ReadCsv("gasoline_msc.csv");
  ASSERT_EQ(nir.SizeRows(), 20);
  ASSERT_EQ(nir.SizeColumns(), 101);
  // With null row and column lists the fit uses the whole matrix. The model is then applied to the
  // same spectra it was fitted on.
  const MSCModel msc(nullptr, nullptr, &nir);
  const NCDataMatrix<float> out = msc.Transform(&nir);
  ASSERT_EQ(out.SizeRows(), expected.SizeRows());
  ASSERT_EQ(out.SizeColumns(), expected.SizeColumns());
  EXPECT_LT(spectraltest::MaxAbsDifference(out, expected), 1e-5);
}

TEST(RowWiseFilters, SnvMatchesNumpyOnGasolineSpectra) {
  const NCDataMatrix<float> nir = spectraltest::ReadCsv("gasoline_nir.csv");
  const NCDataMatrix<float> expected = spectraltest::ReadCsv("gasoline_snv.csv");
  const NCDataMatrix<float> out = SNVModel().Transform(&nir);
  EXPECT_LT(spectraltest::MaxAbsDifference(out, expected), 1e-5);
}

// Each row has its mean subtracted and is divided by its standard deviation with n - 1 in the
// denominator. For 1, 2, 3 the mean is 2 and the deviation 1, giving -1, 0, 1. In the last row the
// two present values have mean 3 and deviation sqrt(2), and the gap stays missing.
TEST(RowWiseFilters, SnvRows) {
  const NCDataMatrix<float> data = Matrix({{1, 2, 3}, {5, M, 5}, {M, 4, M}, {2, M, 4}});
  const NCDataMatrix<float> out = SNVModel().Transform(&data);
  EXPECT_EQ(Row(out, 1), (std::vector<float>{-1, 0, 1}));
  EXPECT_EQ(Row(out, 2), (std::vector<float>{M, M, M}));  // no spread
  EXPECT_EQ(Row(out, 3), (std::vector<float>{M, M, M}));  // one value
  const float s = std::sqrt(2.0f);
  EXPECT_NEAR(Row(out, 4)[0], -1 / s, 1e-6);
  EXPECT_EQ(Row(out, 4)[1], M);
  EXPECT_NEAR(Row(out, 4)[2], 1 / s, 1e-6);
}

TEST(RowWiseFilters, MscCorrectsEachRowAgainstTheReference) {
  // Reference (column means) = [2, 4, 6, 8].
  const NCDataMatrix<float> fit = Matrix({{1, 3, 5, 7}, {3, 5, 7, 9}});
  const MSCModel msc(nullptr, nullptr, &fit);
  ASSERT_EQ(msc.GetReference().Size(), 4);
  // A row is fitted as x = a + b r against the reference and corrected to (x - a) / b. The last
  // row repeats the second with a gap, so three pairs must give the same line, and 9 becomes (9 -
  // 1) / 2 = 4.
  const NCDataMatrix<float> data = Matrix({{2, 4, 6, 8}, {5, 9, 13, 17}, {M, M, M, M}, {5, 9, M, 17}});
  const NCDataMatrix<float> out = msc.Transform(&data);
  EXPECT_EQ(Row(out, 1), (std::vector<float>{2, 4, 6, 8}));  // equal to the reference
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(Row(out, 2)[c], 2 * (c + 1), 1e-5);  // x = 1 + 2 r
  EXPECT_EQ(Row(out, 3), (std::vector<float>{M, M, M, M}));  // no usable pair
  EXPECT_NEAR(Row(out, 4)[1], 4, 1e-5);
  EXPECT_EQ(Row(out, 4)[2], M);
}

TEST(RowWiseFilters, MscCorrectsValuesWhereTheReferenceIsMissing) {
  const NCDataMatrix<float> fit = Matrix({{1, 3, M}, {3, 5, M}});  // reference [2, 4, -99]
  const MSCModel msc(nullptr, nullptr, &fit);
  EXPECT_EQ(msc.GetReference()[3], M);
  // The third column has no reference and takes no part in the fit, but its value is still
  // corrected with the line found from the others: (11 - 1) / 2 = 5.
  const NCDataMatrix<float> data = Matrix({{5, 9, 11}});  // slope 2, intercept 1 from the pairs
  const NCDataMatrix<float> out = msc.Transform(&data);
  EXPECT_NEAR(out[1][3], 5.0f, 1e-5);
}

TEST(RowWiseFilters, MscFitFailsWithoutSpreadInTheColumnMeans) {
  // The cases are a single column, two columns that both average 2, and no values at all. Without
  // spread in the reference no slope can be determined, so the constructor has to throw.
  for (const NCDataMatrix<float>& data : {Matrix({{1}, {3}}), Matrix({{1, 3}, {3, 1}}), Matrix({{M, M}, {M, M}})}) {
    try {
      MSCModel msc(nullptr, nullptr, &data);
      FAIL() << "fitted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.Why(), "Unable to perform MSC, every column has the same average.");
    }
  }
}

TEST(RowWiseFilters, MscFitsOnListedRowsAndColumns) {
  const NCDataMatrix<float> data = Matrix({{1, 2, 3}, {3, 4, 5}, {100, 100, 100}});
  NCIntegralVector<int, -99> rows;
  rows.push_back(1);
  rows.push_back(2);
  NCIntegralVector<int, -99> columns;
  // The columns are listed out of order on purpose, as the reference must follow the list: column
  // 3 gives (3 + 5) / 2 = 4 and then column 1 gives 2. Had the third row been used, the first mean
  // would be 36.
  columns.push_back(3);
  columns.push_back(1);
  const MSCModel msc(&rows, &columns, &data);
  ASSERT_EQ(msc.GetReference().Size(), 2);
  EXPECT_FLOAT_EQ(msc.GetReference()[1], 4);
  EXPECT_FLOAT_EQ(msc.GetReference()[2], 2);
}

TEST(RowWiseFilters, RowCentring) {
  // The mean is taken over the values present, so the last row has mean 3 and becomes -1, missing,
  // 1.
  const NCDataMatrix<float> data = Matrix({{1, 2, 6}, {-1, 0, 1}, {M, M, M}, {2, M, 4}});
  const NCDataMatrix<float> out = RowCenterTransform().Transform(&data);
  EXPECT_EQ(Row(out, 1), (std::vector<float>{-2, -1, 3}));
  EXPECT_EQ(Row(out, 2), (std::vector<float>{-1, 0, 1}));  // mean 0: unchanged
  EXPECT_EQ(Row(out, 3), (std::vector<float>{M, M, M}));
  EXPECT_EQ(Row(out, 4), (std::vector<float>{-1, M, 1}));
}

TEST(RowWiseFilters, EwmaSeries) {
  const NCDataMatrix<float> data = Matrix({{2, 4, 6}});
  const NCDataMatrix<float> one = EWMATransform(1.0f).Transform(&data);
  EXPECT_EQ(Row(one, 1), (std::vector<float>{4, 2, 4}));  // z1 = mean, then the previous value
  const float lambda = 0.25f;
  const NCDataMatrix<float> quarter = EWMATransform(lambda).Transform(&data);
  // Each result moves from the previous one towards the previous value by lambda: 4 + 0.25 * (2 -
  // 4) = 3.5, then 3.5 + 0.25 * (4 - 3.5) = 3.625. The last value, 6, counts only through the
  // mean.
  const float z2 = 4 - 2 * lambda;
  EXPECT_FLOAT_EQ(quarter[1][1], 4);
  EXPECT_FLOAT_EQ(quarter[1][2], z2);
  EXPECT_FLOAT_EQ(quarter[1][3], z2 + lambda * (4 - z2));
  const NCDataMatrix<float> empty = Matrix({{M, M, M}});
  EXPECT_EQ(Row(EWMATransform(0.5f).Transform(&empty), 1), (std::vector<float>{M, M, M}));
}

TEST(RowWiseFilters, RecordsRoundTrip) {
  const NCDataMatrix<float> fit = Matrix({{1, 3, 5}, {3, 5, 9}});
  MSCModel msc(nullptr, nullptr, &fit);
  std::istringstream mscIn(Write(msc), std::ios::binary);
  MSCModel mscBack(mscIn);
  ASSERT_TRUE(mscIn.good());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(mscBack.GetReference()[i], msc.GetReference()[i]);

  // A default filter has no lambda yet. The missing marker has to survive the round trip, and the
  // summary shows it as "Estimated".
  EWMATransform ewma;
  std::istringstream ewmaIn(Write(ewma), std::ios::binary);
  EWMATransform ewmaBack(ewmaIn);
  ASSERT_TRUE(ewmaIn.good());
  EXPECT_EQ(ewmaBack.GetLambda(), -99);
  EXPECT_EQ(ewmaBack.GetTarget(), -99);
  EXPECT_EQ(ewmaBack.GetSubgroupSize(), 1);
  EXPECT_NE(ewmaBack.GetModelSummary(nullptr).find("Lambda: Estimated<br>"), std::string::npos);

  SNVModel snv;
  std::istringstream snvIn(Write(snv), std::ios::binary);
  SNVModel snvBack(snvIn);
  EXPECT_TRUE(snvIn.good());
  RowCenterTransform rc;
  std::istringstream rcIn(Write(rc), std::ios::binary);
  RowCenterTransform rcBack(rcIn);
  EXPECT_TRUE(rcIn.good());
}

TEST(RowWiseFilters, SnvVersionOneRecordHasNoDirectory) {
  SNVModel snv;
  std::string bytes = Write(snv);
  // Version 2 ends with an empty directory; version 1 has nothing after the
  // base record.
  // An empty directory of capacity 1: magic, capacity, count, one id, one
  // offset and the end offset (the offsets are absolute positions).
  const std::size_t emptyDirectory = 2 + 2 + 2 + 2 + 4 + 4;
  ASSERT_GE(bytes.size(), emptyDirectory);
  // Makes sure that the 16 bytes about to be cut off really start with the directory's magic.
  ASSERT_EQ(bytes.substr(bytes.size() - emptyDirectory, 2), "xA");
  // The whole record's tag comes first: "SNVMODEL" as a binary string, then
  // the version.
  ASSERT_EQ(bytes.substr(2, 8), "SNVMODEL");
  std::string v1 = bytes.substr(0, bytes.size() - emptyDirectory);
  // The name's two length bytes and eight characters fill positions 0 to 9, so the low byte of the
  // version is at 10.
  v1[10] = 1;
  std::istringstream in(v1, std::ios::binary);
  SNVModel back(in);
  EXPECT_TRUE(in.good());
  v1[10] = 3;  // no such version
  std::istringstream unknown(v1, std::ios::binary);
  // An unknown version is refused by leaving the stream in a failed state, not by an exception, so
  // callers have to check the stream after construction.
  SNVModel refused(unknown);
  EXPECT_FALSE(unknown.good());
}

TEST(RowWiseFilters, SummariesNameTheVariables) {
  spectraltest::ProjectFixture fixture(3, 3);
  const NCDataMatrix<float> fit = Matrix({{1, 3, 5}, {3, 5, 9}});
  MSCModel msc(nullptr, nullptr, &fit);
  msc.SetOriginalIDs(new SpectralModel::IDVector(fixture.varIDs));
  msc.SetProject(&fixture.project);
  const std::string page = msc.GetModelSummary(nullptr);
  // The second reference value is (3 + 5) / 2 = 4, listed under the name the project has for the
  // second ID.
  EXPECT_NE(page.find("<tr><th>V2<td>4</tr>\n"), std::string::npos) << page;
  SNVModel snv;
  snv.SetOriginalIDs(new SpectralModel::IDVector(fixture.varIDs));
  snv.SetProject(&fixture.project);
  EXPECT_NE(snv.GetModelSummary(nullptr).find("SNV:ed:<br>\nV1, V2, V3<p>"), std::string::npos);
}

}  // namespace

namespace {

TEST(RowWiseFilters, CopiesAndAssignmentsOwnTheirParts) {
  const NCDataMatrix<float> fit = spectraltest::Matrix({{1, 3, 5}, {3, 5, 9}});
  MSCModel fitted(nullptr, nullptr, &fit);
  fitted.SetOriginalIDs(new SpectralModel::IDVector(spectraltest::IDs({4, 5, 6})));
  // Gives the source a use count unlike that of a new filter. The count belongs to the object and
  // not its content, so assignment must leave the target's own count at 1.
  fitted.IncrementUseCount();
  MSCModel assigned;
  assigned = fitted;
  EXPECT_EQ(assigned.GetUseCount(), 1);
  ASSERT_EQ(assigned.GetReference().Size(), 3);
  EXPECT_EQ(assigned.GetReference()[3], 7.0f);
  ASSERT_NE(assigned.GetOriginalVarVec(), fitted.GetOriginalVarVec());
  EXPECT_EQ(spectraltest::Values(*assigned.GetOriginalVarVec()), (std::vector<unsigned long>{4, 5, 6}));
  // Dropping the source's list shows that the assigned filter holds a list of its own and not a
  // pointer to this one.
  fitted.SetOriginalIDs(nullptr);
  EXPECT_EQ(spectraltest::Values(*assigned.GetOriginalVarVec()), (std::vector<unsigned long>{4, 5, 6}));
  const MSCModel copy(assigned);
  EXPECT_EQ(copy.GetReference()[1], 2.0f);
}

}  // namespace
