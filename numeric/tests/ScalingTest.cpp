// Column scaling: learned centres and weights against numpy, the stored
// model applied to new data, the failures of single columns and of the whole
// matrix, display names and the "NCS" record in its current and older forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/RecordTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"

using matrixtest::M;
using matrixtest::Make;
using matrixtest::Table;

namespace {

using recordtest::BadDirectoryEnd;
using recordtest::Bytes;
using recordtest::ReadInto;
using recordtest::WriteHeader;

// Gives each column another way of scaling, so that one matrix runs through all four. Nothing is
// learned yet: that takes a ScaleMatrix call with true.
NCScale FourCodes() {
  NCScale scale(4);
  scale.SetType(1, NCScale::ScaleNone);
  scale.SetType(2, NCScale::ScaleCenter);
  scale.SetType(3, NCScale::ScalePareto);
  scale.SetType(4, NCScale::ScaleUnitVariance);
  return scale;
}

// Columns 1 to 3 miss one cell each, in different rows, so a mean must divide by the values
// present and not by the rows: column 2 gives (2 + 4 + 5.5 + 7) / 4 = 4.625.
NCDataMatrix<float> Training() {
  return Make<float>({{1.5f, 2.0f, 10.0f, 0.25f},
                      {2.5f, M, 12.5f, 0.75f},
                      {3.0f, 4.0f, M, 1.50f},
                      {M, 5.5f, 9.0f, 2.00f},
                      {4.5f, 7.0f, 11.0f, -0.50f}});
}

// Missing cells must equal the marker exactly, while values get a tolerance of 2e-6, relative
// above magnitude 1 and absolute below it. The size checks guard the indexing; a failed one leaves
// only this helper, and the calling test goes on.
void ExpectTableNear(const NCDataMatrix<float>& m, const std::vector<std::vector<float>>& expected) {
  const auto got = Table(m);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), expected[i].size());
    for (std::size_t j = 0; j < got[i].size(); ++j) {
      if (expected[i][j] == M)
        EXPECT_EQ(got[i][j], M) << "row " << i + 1 << " column " << j + 1;
      else
        EXPECT_NEAR(got[i][j], expected[i][j], 2e-6 * std::max(1.0f, std::fabs(expected[i][j])))
            << "row " << i + 1 << " column " << j + 1;
    }
  }
  matrixtest::ExpectCountsExact(m);
}

// Runs a learning scale on a one-column matrix and returns the error.
NCScaleError LearnError(NCScale::Scaling code, std::initializer_list<float> column) {
  NCDataMatrix<float> m(static_cast<int>(column.size()), 1, 0.0f);
  int i = 0;
  for (float x : column) m(++i, 1, x);
  NCScale scale(1);
  scale.SetType(1, code);
  try {
    scale.ScaleMatrix(&m, true);
  } catch (const NCScaleError& e) {
    return e;
  }
  return NCScaleError();
}

NCDataVector<float> FloatVector(std::initializer_list<float> values) { return matrixtest::Vec<float>(values); }

}  // namespace

// ---------------------------------------------------------------------------
// Learning and applying

TEST(ScalingLearn, CentresWeightsAndScaledValuesMatchNumpy) {
  NCScale scale = FourCodes();
  NCDataMatrix<float> m = Training();
  scale.ScaleMatrix(&m, true);

  // Weights rest on the sample variance, which divides by n - 1. Column 4 has 3.925 / 4 = 0.98125,
  // so unit variance gives 1 / sqrt(0.98125) = 1.0095. Pareto takes the root of the standard
  // deviation instead: column 3 has 6.6875 / 3 = 2.2292, a deviation of 1.4930 and the weight 1 /
  // sqrt(1.4930) = 0.8184. What a code does not learn stays at the missing marker.
  const float centres[] = {M, 4.625f, 10.625f, 0.800000012f};
  const float weights[] = {M, M, 0.818397641f, 1.00950897f};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_FLOAT_EQ(scale.GetCentre(j), centres[j - 1]) << j;
    EXPECT_FLOAT_EQ(scale.GetWeight(j), weights[j - 1]) << j;
  }
  // A value becomes (value - centre) * weight, and a missing centre or weight is left out: the
  // first row gives 2 - 4.625 = -2.625 in column 2 and (10 - 10.625) * 0.8184 = -0.5115 in column
  // 3.
  ExpectTableNear(m, {{1.5f, -2.625f, -0.511498511f, -0.555229962f},
                      {2.5f, M, 1.53449559f, -0.0504754595f},
                      {3.0f, -0.625f, M, 0.706656277f},
                      {M, 0.875f, -1.32989621f, 1.21141076f},
                      {4.5f, 2.375f, 0.30689913f, -1.3123616f}});
}

TEST(ScalingLearn, StoredModelScalesPredictionDataLikeTheTrainingData) {
  NCScale scale = FourCodes();
  NCDataMatrix<float> training = Training();
  scale.ScaleMatrix(&training, true);

  NCDataMatrix<float> m = Make<float>({{2.0f, 3.0f, 10.5f, 1.0f}, {M, 6.0f, 8.0f, M}});
  // With false nothing is learned: 3 - 4.625 = -1.625 uses the training mean, where the new
  // column's own mean, 4.5, would give -1.5.
  scale.ScaleMatrix(&m, false);
  ExpectTableNear(m, {{2.0f, -1.625f, -0.102299705f, 0.201901779f}, {M, 1.375f, -2.14829373f, M}});

  // A copy scales the same way and owns its values: relearning the original
  // on other data leaves the copy's model alone.
  NCScale copy(scale);
  // Columns 3 and 4 need two different values here, since a constant column would make the
  // relearning throw. Column 2 now has the mean 0.5, so a centre shared with the copy would show.
  NCDataMatrix<float> other = Make<float>({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 2.0f, 3.0f}});
  scale.ScaleMatrix(&other, true);
  EXPECT_FLOAT_EQ(copy.GetCentre(2), 4.625f);
  EXPECT_FLOAT_EQ(copy.GetWeight(4), 1.00950897f);
  NCScale assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Size(), 4);
  EXPECT_EQ(assigned.GetScaleType(3), NCScale::ScalePareto);
  EXPECT_FLOAT_EQ(assigned.GetCentre(3), 10.625f);
}

TEST(ScalingLearn, WeightsOfTwoValues) {
  struct Case {
    NCScale::Scaling code;
    double weight;
  };
  // The values 1 and 3 have the mean 2 and the sample variance (1 + 1) / 1 = 2. Unit variance
  // gives 1 / sqrt(2) = 0.7071, Pareto 1 / 2^0.25 = 0.8409. The centred values are -1 and 1, so
  // the scaled cells are the weight itself with either sign.
  const Case cases[] = {{NCScale::ScalePareto, 1.0 / std::pow(2.0, 0.25)}, {NCScale::ScaleUnitVariance, 1.0 / std::sqrt(2.0)}};
  for (const Case& c : cases) {
    NCDataMatrix<float> m = Make<float>({{1.0f}, {3.0f}});
    NCScale scale(1);
    scale.SetType(1, c.code);
    scale.ScaleMatrix(&m, true);
    EXPECT_FLOAT_EQ(scale.GetCentre(1), 2.0f);
    EXPECT_FLOAT_EQ(scale.GetWeight(1), static_cast<float>(c.weight));
    EXPECT_FLOAT_EQ(m[1][1], static_cast<float>(-c.weight));
    EXPECT_FLOAT_EQ(m[2][1], static_cast<float>(c.weight));
  }
}

TEST(ScalingLearn, ColumnsThatCannotBeWeightedStillCentre) {
  // A single value under centring is centred to 0; an all-missing column is
  // left as it is and not centred.
  NCDataMatrix<float> m = Make<float>({{M, 5.0f, M}, {M, M, 7.0f}, {M, M, 9.0f}});
  NCScale scale(3);
  for (int j = 1; j <= 3; ++j) scale.SetType(j, NCScale::ScaleCenter);
  scale.ScaleMatrix(&m, true);
  EXPECT_EQ(scale.GetCentre(1), M);
  EXPECT_FLOAT_EQ(scale.GetCentre(2), 5.0f);
  EXPECT_EQ(Table(m), (std::vector<std::vector<float>>{{M, 0.0f, M}, {M, M, -1.0f}, {M, M, 1.0f}}));
  matrixtest::ExpectCountsExact(m);
}

TEST(ScalingLearn, AMatrixWithoutRowsIsCentredOnZero) {
  // No rows: the centre is 0, not the missing marker, and there is nothing
  // to weight under plain centring.
  NCDataMatrix<float> m(0, 2, 0.0f);
  NCScale scale(2);
  scale.SetType(1, NCScale::ScaleCenter);
  scale.SetType(2, NCScale::ScaleNone);
  scale.ScaleMatrix(&m, true);
  EXPECT_EQ(scale.GetCentre(1), 0.0f);
  EXPECT_EQ(scale.GetCentre(2), M);
  EXPECT_EQ(scale.GetWeight(1), M);
  EXPECT_EQ(m.SizeRows(), 0);
  // Under unit variance the empty column has too few values.
  NCScale uv(1);
  uv.SetType(1, NCScale::ScaleUnitVariance);
  NCDataMatrix<float> one(0, 1, 0.0f);
  try {
    uv.ScaleMatrix(&one, true);
    ADD_FAILURE() << "no error";
  } catch (const NCScaleError& e) {
    EXPECT_EQ(e.GetError(), NCScaleError::TooFewValues);
    EXPECT_EQ(e.GetColumn(), 1);
  }
  // The centre is learned before the weight is refused, so it stays set after the error.
  EXPECT_EQ(uv.GetCentre(1), 0.0f);
}

TEST(ScalingLearn, MeansAndValuesThatLandOnTheMissingMarkerStayValues) {
  // Column 1 has the mean -99 itself; in column 2 the centred first value is
  // exactly -99. Neither may turn into a missing cell.
  NCDataMatrix<float> m = Make<float>({{-98.0f, 0.0f}, {-100.0f, 198.0f}});
  NCScale scale(2);
  scale.SetType(1, NCScale::ScaleCenter);
  scale.SetType(2, NCScale::ScaleCenter);
  scale.ScaleMatrix(&m, true);
  // A stored centre equal to the marker would read as no centre at all, so it has to lie beside
  // it. The shift must stay below 1e-4 to keep the scaled values at 1 and -1 within that bound.
  EXPECT_NE(scale.GetCentre(1), M);
  EXPECT_NEAR(scale.GetCentre(1), -99.0f, 1e-4);
  EXPECT_NEAR(m[1][1], 1.0f, 1e-4);
  EXPECT_NEAR(m[2][1], -1.0f, 1e-4);
  EXPECT_NE(m[1][2], M);
  EXPECT_NEAR(m[1][2], -99.0f, 1e-4);
  EXPECT_EQ(m.GetNumMisVal(), 0);
  matrixtest::ExpectCountsExact(m);
}

TEST(ScalingLearn, SetTypeForgetsOnlyWhenTheCodeChanges) {
  NCScale scale = FourCodes();
  NCDataMatrix<float> m = Training();
  scale.ScaleMatrix(&m, true);

  scale.SetType(4, NCScale::ScaleUnitVariance);
  EXPECT_FLOAT_EQ(scale.GetCentre(4), 0.8f);
  EXPECT_FLOAT_EQ(scale.GetWeight(4), 1.00950897f);

  scale.SetType(4, NCScale::ScaleCenter);
  EXPECT_EQ(scale.GetScaleType(4), NCScale::ScaleCenter);
  EXPECT_EQ(scale.GetCentre(4), M);
  EXPECT_EQ(scale.GetWeight(4), M);

  // Columns outside the model are ignored, not written.
  scale.SetType(0, NCScale::ScaleCenter);
  scale.SetType(5, NCScale::ScaleCenter);
  EXPECT_EQ(scale.GetScaleType(5), NCScale::ScaleUndefined);
  EXPECT_EQ(scale.Size(), 4);
}

TEST(ScalingLearn, UndefinedCodeKeepsWhatIsStored) {
  // Code 0 learns nothing and applies whatever centre and weight the column
  // already has: here the ones learned under unit variance.
  NCDataMatrix<float> m = Make<float>({{1.0f}, {3.0f}});
  NCScale scale(1);
  scale.SetType(1, NCScale::ScaleUnitVariance);
  scale.ScaleMatrix(&m, true);
  NCScale undefined(scale);
  // The same code does not reach SetType's forgetting path; force code 0 by
  // reading the record back with a patched code.
  std::string bytes = Bytes(undefined);
  const std::string code4(4, '\0');
  std::string four = bytes.substr(bytes.size() - 4);
  // The record ends with the code list, four bytes a code and the low byte first, so the last four
  // bytes belong to the only column. This check stops the test before the patch could overwrite
  // anything else.
  ASSERT_EQ(four, std::string("\x04\0\0\0", 4));
  bytes.replace(bytes.size() - 4, 4, code4);
  ASSERT_TRUE(ReadInto(undefined, bytes));
  ASSERT_EQ(undefined.GetScaleType(1), NCScale::ScaleUndefined);

  NCDataMatrix<float> n = Make<float>({{10.0f}, {20.0f}});
  undefined.ScaleMatrix(&n, true);
  // Learning was asked for, yet the centre stays 2 and does not become 15, the mean of the new
  // column. The stored weight is applied as well: (10 - 2) / sqrt(2) = 5.657.
  EXPECT_FLOAT_EQ(undefined.GetCentre(1), 2.0f);
  EXPECT_FLOAT_EQ(n[1][1], static_cast<float>(8.0 / std::sqrt(2.0)));
}

// ---------------------------------------------------------------------------
// Failures

TEST(ScalingErrors, ColumnFailuresNameTheColumnAndTheCause) {
  struct Case {
    const char* what;
    NCScale::Scaling code;
    std::vector<float> column;
    NCScaleError::Error error;
    const char* message;
  };
  // A weight needs two values, and missing cells do not count towards them. Both 1e36 and 1e-36
  // fit a float, so those cases fail on the spread and not on the input; a spread that is too
  // small is reported like a constant column.
  const Case cases[] = {
      {"constant column", NCScale::ScaleUnitVariance, {4.0f, 4.0f, 4.0f}, NCScaleError::TooLittleVariance,
       "Could not scale matrix. Too little variance."},
      {"one value, Pareto", NCScale::ScalePareto, {M, 4.0f, M}, NCScaleError::TooFewValues,
       "Could not scale matrix. Too few non missing values."},
      {"one value, unit variance", NCScale::ScaleUnitVariance, {4.0f}, NCScaleError::TooFewValues,
       "Could not scale matrix. Too few non missing values."},
      {"all missing, unit variance", NCScale::ScaleUnitVariance, {M, M}, NCScaleError::TooFewValues,
       "Could not scale matrix. Too few non missing values."},
      {"spread 1e36", NCScale::ScaleUnitVariance, {1e36f, -1e36f, 1e36f, -1e36f}, NCScaleError::ValuesTooLarge,
       "Could not scale matrix. The values are too large."},
      {"spread 1e-36", NCScale::ScaleUnitVariance, {1e-36f, -1e-36f}, NCScaleError::TooLittleVariance,
       "Could not scale matrix. Too little variance."},
  };
  for (const Case& c : cases) {
    // The failing column is the second; the first is sound and comes first.
    NCDataMatrix<float> m(static_cast<int>(c.column.size()), 2, 0.0f);
    for (int i = 1; i <= m.SizeRows(); ++i) {
      m(i, 1, static_cast<float>(i));
      m(i, 2, c.column[static_cast<std::size_t>(i - 1)]);
    }
    if (m.SizeRows() == 1) m(1, 1, 1.0f);
    NCScale scale(2);
    scale.SetType(1, NCScale::ScaleCenter);
    scale.SetType(2, c.code);
    try {
      scale.ScaleMatrix(&m, true);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const NCScaleError& e) {
      EXPECT_EQ(e.GetColumn(), 2) << c.what;
      EXPECT_EQ(e.GetError(), c.error) << c.what;
      EXPECT_STREQ(e.Why().GetString(), c.message) << c.what;
    }
  }
}

TEST(ScalingErrors, FirstFailingColumnInAscendingOrderIsReported) {
  NCDataMatrix<float> m = Make<float>({{1.0f, 5.0f, 7.0f}, {2.0f, 5.0f, M}});
  NCScale scale(3);
  scale.SetType(1, NCScale::ScaleUnitVariance);
  scale.SetType(2, NCScale::ScaleUnitVariance);
  scale.SetType(3, NCScale::ScaleUnitVariance);
  try {
    scale.ScaleMatrix(&m, true);
    FAIL() << "no error";
  } catch (const NCScaleError& e) {
    EXPECT_EQ(e.GetColumn(), 2);
    EXPECT_EQ(e.GetError(), NCScaleError::TooLittleVariance);
  }
  // The earlier column keeps its new weight, every centre was learned.
  EXPECT_FLOAT_EQ(scale.GetWeight(1), static_cast<float>(1.0 / std::sqrt(0.5)));
  // Centres are learned for the whole matrix before the first weight, so column 3 has its mean 7
  // although the weights stopped at column 2. A failed learning run therefore leaves a partly
  // updated model.
  EXPECT_FLOAT_EQ(scale.GetCentre(3), 7.0f);
  EXPECT_EQ(scale.GetWeight(3), M);
}

TEST(ScalingErrors, WrongWidthFailsForTheWholeMatrixAndChangesNothing) {
  // The width must be checked ahead of both learning and applying, so that neither the data nor
  // the stored centres have changed when the error arrives. Column 0 marks an error of the whole
  // matrix, as real columns count from 1.
  for (bool recompute : {false, true}) {
    NCScale scale = FourCodes();
    NCDataMatrix<float> training = Training();
    scale.ScaleMatrix(&training, true);
    NCDataMatrix<float> m = Make<float>({{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {2.0f, 3.0f, 4.0f, 5.0f, 6.0f}});
    const auto before = Table(m);
    try {
      scale.ScaleMatrix(&m, recompute);
      ADD_FAILURE() << "no error";
    } catch (const NCScaleError& e) {
      EXPECT_EQ(e.GetColumn(), 0);
      EXPECT_EQ(e.GetError(), NCScaleError::WrongNumberOfColumns);
      EXPECT_STREQ(e.Why().GetString(), "Could not scale matrix. The matrix has the wrong number of columns.");
    }
    EXPECT_EQ(Table(m), before);
    EXPECT_FLOAT_EQ(scale.GetCentre(2), 4.625f);
  }
}

TEST(ScalingErrors, ErrorIsANumericErrorThatClonesItsFields) {
  const NCScaleError e = LearnError(NCScale::ScaleUnitVariance, {3.0f, 3.0f});
  const NCError& base = e;
  // Clone hands over a new object that the caller must delete, here through the base pointer. The
  // cast below shows that the copy keeps its full type, so column and cause survive handling as a
  // plain NCError.
  std::unique_ptr<NCError> clone(base.Clone());
  auto* copy = dynamic_cast<NCScaleError*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetColumn(), 1);
  EXPECT_EQ(copy->GetError(), NCScaleError::TooLittleVariance);
  EXPECT_EQ(copy->Why(), e.Why());
}

// ---------------------------------------------------------------------------
// Names

TEST(ScalingNames, DisplayTextsByCode) {
  EXPECT_EQ(NCScale::GetScaleString(NCScale::ScaleUndefined), nullptr);
  EXPECT_STREQ(NCScale::GetScaleString(NCScale::ScaleNone), "None");
  EXPECT_STREQ(NCScale::GetScaleString(NCScale::ScaleCenter), "Center");
  EXPECT_STREQ(NCScale::GetScaleString(NCScale::ScalePareto), "Pareto");
  EXPECT_STREQ(NCScale::GetScaleString(NCScale::ScaleUnitVariance), "Unit Variance");
  EXPECT_EQ(NCScale::GetScaleString(static_cast<NCScale::Scaling>(5)), nullptr);
  EXPECT_EQ(NCScale::GetScaleString(static_cast<NCScale::Scaling>(-1)), nullptr);

  // The lookups above run before this test calls Initialize, the table itself is read after it.
  // Entry 0 is null even then, so a caller must expect a null name for the undefined code.
  OvLanguageStringVector::Initialize();
  EXPECT_EQ(NCScale::szScaleStrings[0], nullptr);
  EXPECT_STREQ(NCScale::szScaleStrings[4], "Unit Variance");
  EXPECT_STREQ(NCScale::GetScaleString(NCScale::ScaleCenter), "Center");
}

// ---------------------------------------------------------------------------
// The "NCS" record

TEST(ScalingStream, RoundTripKeepsCodesCentresAndWeights) {
  NCScale scale = FourCodes();
  NCDataMatrix<float> m = Training();
  scale.ScaleMatrix(&m, true);

  const std::string bytes = Bytes(scale);
  ASSERT_GE(bytes.size(), 7u);
  // The tag's length in two bytes, low byte first, then its three letters and the version in two
  // bytes: 2 + 3 + 2 = 7.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x03\0NCS\x02\0", 7));

  // Starting with two columns shows that reading replaces the size and does not just fill the
  // columns at hand.
  NCScale back(2);
  ASSERT_TRUE(ReadInto(back, bytes));
  // This number is static and follows the record read last: 2 here, 1 after the version 1 record
  // of the next test. It has to be asked before another read.
  EXPECT_EQ(NCScale::GetUStreamVersionNumber(), 2);
  ASSERT_EQ(back.Size(), 4);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(back.GetScaleType(j), scale.GetScaleType(j)) << j;
    EXPECT_EQ(back.GetCentre(j), scale.GetCentre(j)) << j;
    EXPECT_EQ(back.GetWeight(j), scale.GetWeight(j)) << j;
  }
  NCDataMatrix<float> p = Make<float>({{2.0f, 3.0f, 10.5f, 1.0f}});
  back.ScaleMatrix(&p, false);
  EXPECT_NEAR(p[1][3], -0.102299705f, 1e-6);

  // An empty scaling round-trips as empty.
  NCScale empty;
  NCScale emptyBack(3);
  ASSERT_TRUE(ReadInto(emptyBack, Bytes(empty)));
  EXPECT_EQ(emptyBack.Size(), 0);
}

TEST(ScalingStream, ReadsVersionOneAndWritesVersionTwo) {
  std::ostringstream os;
  WriteHeader(os, "NCS", 1);
  // Version 1 has no directory: centres, weights and codes follow the header directly. The codes
  // are written without a count, so their number has to come from the length of the vectors.
  NCDataVector<float> centres = FloatVector({2.0f, M});
  NCDataVector<float> weights = FloatVector({0.5f, M});
  os << centres << weights;
  const std::int32_t codes[] = {4, 1};
  WriteFourBytes(codes, 2, os);

  NCScale scale;
  ASSERT_TRUE(ReadInto(scale, os.str()));
  EXPECT_EQ(NCScale::GetUStreamVersionNumber(), 1);
  ASSERT_EQ(scale.Size(), 2);
  EXPECT_EQ(scale.GetScaleType(1), NCScale::ScaleUnitVariance);
  EXPECT_EQ(scale.GetScaleType(2), NCScale::ScaleNone);
  EXPECT_EQ(scale.GetCentre(1), 2.0f);
  EXPECT_EQ(scale.GetWeight(1), 0.5f);

  // Written again it is a version 2 record with a three-entry directory.
  const std::string bytes = Bytes(scale);
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x03\0NCS\x02\0", 7));
  std::istringstream is(bytes);
  is.seekg(7 + 7);  // tag record and base record
  InputStreamDirectory dir(is);
  ASSERT_TRUE(is.good());
  EXPECT_NE(dir.GetInput(0), nullptr);
  EXPECT_NE(dir.GetInput(1), nullptr);
  EXPECT_NE(dir.GetInput(2), nullptr);
  EXPECT_EQ(dir.GetInput(3), nullptr);
}

TEST(ScalingStream, DamagedOrForeignRecordsFailAndLeaveTheScalingAlone) {
  NCScale source = FourCodes();
  NCDataMatrix<float> m = Training();
  source.ScaleMatrix(&m, true);
  const std::string good = Bytes(source);

  // The version sits in bytes 5 and 6, after two length bytes and three letters, low byte first:
  // version 3 becomes the bytes 3 and 0.
  auto withVersion = [&](std::int16_t version) {
    std::string bytes = good;
    bytes[5] = static_cast<char>(version & 0xff);
    bytes[6] = static_cast<char>(version >> 8);
    return bytes;
  };
  // Entry 0 holds the centres, 1 the weights and 2 the codes. The directory has room for all
  // three, but the dropped one is never asked for, so the record lacks just that part.
  auto missingEntry = [](unsigned short dropped) {
    std::ostringstream os;
    WriteHeader(os, "NCS", 2);
    NCDataVector<float> v = FloatVector({1.0f});
    OutputStreamDirectory dir(os, 3);
    if (dropped != 0) dir.GetOutput(0) << v;
    if (dropped != 1) dir.GetOutput(1) << v;
    if (dropped != 2) {
      const std::int32_t code = 2;
      WriteFourBytes(&code, 1, dir.GetOutput(2));
    }
    dir.Close();
    return os.str();
  };
  auto mismatchedVectors = [] {
    std::ostringstream os;
    WriteHeader(os, "NCS", 2);
    NCDataVector<float> centres = FloatVector({1.0f, 2.0f});
    NCDataVector<float> weights = FloatVector({1.0f});
    OutputStreamDirectory dir(os, 3);
    dir.GetOutput(0) << centres;
    dir.GetOutput(1) << weights;
    const std::int32_t codes[] = {2, 2};
    WriteFourBytes(codes, 2, dir.GetOutput(2));
    dir.Close();
    return os.str();
  };
  // Three columns need 12 bytes of codes and only 4 follow, so the stream ends within the list.
  auto shortCodesV1 = [] {
    std::ostringstream os;
    WriteHeader(os, "NCS", 1);
    NCDataVector<float> v = FloatVector({1.0f, 2.0f, 3.0f});
    os << v << v;
    const std::int32_t code = 2;
    WriteFourBytes(&code, 1, os);
    return os.str();
  };

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"newer version 3", withVersion(3)},
      {"version 0", withVersion(0)},
      {"other tag", std::string("\x03\0NCT", 5) + good.substr(5)},
      {"missing centres", missingEntry(0)},
      {"missing weights", missingEntry(1)},
      {"missing codes", missingEntry(2)},
      {"centres and weights of different length", mismatchedVectors()},
      {"version 1 with a short code list", shortCodesV1()},
      {"directory end beyond the record", BadDirectoryEnd(good, 14, 3)},
  };
  // The cuts at 0, 3, 6 and so on stay below the full length, so none of them is the whole record.
  // They share one label; the byte count in the message tells them apart.
  for (std::size_t cut = 0; cut < good.size(); cut += 3)
    cases.push_back({"cut record", good.substr(0, cut)});

  for (const Case& c : cases) {
    // The single Pareto column differs from what the records hold, so a partly applied read shows
    // in the size or the code. A reader must therefore gather and check everything before it
    // changes the object.
    NCScale target(1);
    target.SetType(1, NCScale::ScalePareto);
    EXPECT_FALSE(ReadInto(target, c.bytes)) << c.what << " (" << c.bytes.size() << " bytes)";
    EXPECT_EQ(target.Size(), 1) << c.what;
    EXPECT_EQ(target.GetScaleType(1), NCScale::ScalePareto) << c.what;
  }
}

TEST(ComputedValueTest, KeepsRealResultsOffTheMissingMarker) {
  EXPECT_EQ(NCComputedValue<float>(2.5), 2.5f);
  // The result must differ from the marker yet stay close: floats near 99 are about 7.6e-6 apart,
  // so the bound of 0.0001 allows some 13 steps.
  EXPECT_LT(NCComputedValue<float>(-99.0), -99.0f);
  EXPECT_GT(NCComputedValue<float>(-99.0), -99.0001f);
  // A result that overflows a float, is not a number or is infinite becomes a missing value, so it
  // cannot spread through later sums.
  EXPECT_EQ(NCComputedValue<float>(1e300), NCMisVal<float>);
  EXPECT_EQ(NCComputedValue<float>(std::nan("")), NCMisVal<float>);
  EXPECT_EQ(NCComputedValue<float>(-HUGE_VAL), NCMisVal<float>);
}
