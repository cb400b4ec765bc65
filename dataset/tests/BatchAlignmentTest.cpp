// The batch aligner: the common maturity axis it builds from all batches,
// the alignment of single batches onto it (checked against plain linear
// interpolation with held ends, computed by numpy), its failure cases and
// its stored form in both layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"

namespace {

using recordtest::Base;
using recordtest::F32;
using recordtest::ReadFrom;
using recordtest::Tag;
using recordtest::U32;
using recordtest::U8;
using recordtest::Written;

// Positions in NCDataVector are one-based, so element i of the list goes to position i + 1. The
// two-argument call form writes the value; an empty list gives a vector of size 0.
NCDataVector<float> Vec(const std::vector<float>& values) {
  NCDataVector<float> v(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v(static_cast<int>(i) + 1, values[i]);
  return v;
}

// The second template argument is the missing marker of this vector type. The elements start as 0
// and are then overwritten one by one, again at one-based positions.
NCIntegralVector<int, -99> Ints(const std::vector<int>& values) {
  NCIntegralVector<int, -99> v(static_cast<int>(values.size()), 0);
  for (std::size_t i = 0; i < values.size(); ++i) v(static_cast<int>(i) + 1) = values[i];
  return v;
}

std::vector<float> Std(const NCDataVector<float>& v) { return std::vector<float>(v.begin(), v.end()); }

// Maturity of consecutive batches of the given lengths, rising 1, 2, ...
// inside each batch.
NCIntegralVector<int, -99> BeginningsOf(const std::vector<int>& lengths, NCDataVector<float>& maturity) {
  // Lengths {10, 12, 20} give beginnings 1, 11 and 23 and a maturity of 42 rows that starts again
  // from 1 at rows 11 and 23.
  std::vector<int> beginnings;
  std::vector<float> values;
  for (int length : lengths) {
    // Taken before the rows of this batch are added, so the size so far plus one is its first row,
    // counted from one.
    beginnings.push_back(static_cast<int>(values.size()) + 1);
    for (int i = 1; i <= length; ++i) values.push_back(static_cast<float>(i));
  }
  maturity = Vec(values);
  return Ints(beginnings);
}

// An aligner whose axis is exactly the given points: one batch whose
// maturity is those points gives an estimate of its own length and a
// stride of one.
void InitWithAxis(BatchAligner& aligner, const std::vector<float>& points) {
  // Both vectors are gone once this helper returns, while the callers go on aligning with the same
  // aligner.
  NCDataVector<float> maturity = Vec(points);
  NCIntegralVector<int, -99> beginnings = Ints({1});
  aligner.Init(&maturity, &beginnings, false);
  // A fatal assertion ends only this helper, not the calling test. It still has to come before the
  // next line, which dereferences the axis.
  ASSERT_NE(aligner.GetTimeMaturityVector(), nullptr);
  ASSERT_EQ(Std(*aligner.GetTimeMaturityVector()), points);
}

// Runs the array form of Align and returns its output. The row count is taken from values alone,
// so maturity must hold at least as many elements.
std::vector<float> AlignArrays(const BatchAligner& aligner, const std::vector<float>& values,
                               const std::vector<float>& maturity) {
  // An aligner that was never given an axis returns null here, and the output then starts with
  // size 0.
  NCDataVector<float> out(aligner.GetTimeMaturityVector() ? aligner.GetTimeMaturityVector()->Size() : 0);
  aligner.Align(values.data(), maturity.data(), static_cast<int>(values.size()), out);
  return Std(out);
}

// ---------------------------------------------------------------------------
// Reference sets

struct ReferenceSet {
  std::string name;
  bool ascending = true;
  std::vector<float> maturity, values, axis;
  std::vector<int> beginnings;
  // Keyed by the batch number counted from one, the same number the reference test uses in its
  // loop.
  std::map<int, std::vector<float>> aligned;
};

// Reads a count followed by that many numbers, so "3 1 2 5" gives {1, 2, 5}. A missing count gives
// an empty vector, and numbers missing at the end of the line stay 0.
std::vector<float> ReadFloats(std::istringstream& line) {
  int n = 0;
  line >> n;
  std::vector<float> values(static_cast<std::size_t>(n));
  for (float& v : values) line >> v;
  return values;
}

// Reads a text file in which the first word of a line says what the rest holds. A "set" line opens
// a new record and the lines after it fill that record; lines with an unknown word are passed
// over. A file that can't be opened gives an empty list, which the caller notices by the number of
// sets.
std::vector<ReferenceSet> LoadReference() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/batchalignment/reference.txt");
  std::vector<ReferenceSet> sets;
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream line(text);
    std::string key;
    line >> key;
    if (key == "set") {
      sets.emplace_back();
      int ascending = 1;
      // The direction follows the name as a number, 0 for falling; a line without it would not
      // count as rising by default, since a failed read after the name may leave or clear the 1.
      line >> sets.back().name >> ascending;
      sets.back().ascending = ascending != 0;
    } else if (sets.empty()) {
      // Lines before the first "set" have no record to go to, and back() on an empty vector is
      // undefined.
      continue;
    } else if (key == "maturity") {
      sets.back().maturity = ReadFloats(line);
    } else if (key == "values") {
      sets.back().values = ReadFloats(line);
    } else if (key == "axis") {
      sets.back().axis = ReadFloats(line);
    } else if (key == "beginnings") {
      int n = 0;
      line >> n;
      sets.back().beginnings.resize(static_cast<std::size_t>(n));
      for (int& p : sets.back().beginnings) line >> p;
    } else if (key == "aligned") {
      int batch = 0;
      line >> batch;
      sets.back().aligned[batch] = ReadFloats(line);
    }
  }
  return sets;
}

// The tolerance is relative for large values and absolute for small ones: an expected 250 allows
// 0.0025, an expected 0.2 allows 0.00001. The sizes are compared first because the loop indexes
// both vectors with one counter.
void ExpectClose(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0f, std::fabs(expected[i]))) << what << " point " << i + 1;
}

TEST(BatchAlignmentReference, AxisAndBatchesMatchLinearInterpolationWithHeldEnds) {
  const std::vector<ReferenceSet> sets = LoadReference();
  ASSERT_EQ(sets.size(), 2u);
  for (const ReferenceSet& set : sets) {
    SCOPED_TRACE(set.name);
    NCDataVector<float> maturity = Vec(set.maturity);
    NCDataVector<float> values = Vec(set.values);
    NCIntegralVector<int, -99> beginnings = Ints(set.beginnings);
    BatchAligner aligner;
    aligner.Init(&maturity, &beginnings, false);
    // The direction isn't passed to Init; the aligner has to find it from the maturity itself.
    EXPECT_EQ(aligner.IsAscending(), set.ascending);
    ASSERT_NE(aligner.GetTimeMaturityVector(), nullptr);
    // The axis is compared exactly, without the tolerance used for aligned values, so its points
    // must be the very floats of the reference file.
    EXPECT_EQ(Std(*aligner.GetTimeMaturityVector()), set.axis);

    const int batches = static_cast<int>(set.beginnings.size());
    for (int b = 1; b <= batches; ++b) {
      const int first = set.beginnings[static_cast<std::size_t>(b - 1)];
      // A batch ends just before the next beginning, and the last one just after the final row.
      // With beginnings 1 and 5 over 8 rows, the second batch has first 5, end 9 and so 4 rows.
      const int end = b < batches ? set.beginnings[static_cast<std::size_t>(b)] : maturity.Size() + 1;
      const int n = end - first;
      // Callers pass each batch as the stretch starting at its beginning.
      NCDataVector<float> out(aligner.GetTimeMaturityVector()->Size());
      // The beginning is counted from one while begin() already stands on the first row, hence the
      // minus one for both arrays.
      aligner.Align(values.begin() + (first - 1), maturity.begin() + (first - 1), n, out);
      ExpectClose(Std(out), set.aligned.at(b), "batch " + std::to_string(b));

      // The matrix form aligns each column the same way.
      NCDataMatrix<float> batch(n, 2, -99.0f);
      NCDataVector<float> batchMaturity(n);
      // With r = 1 the source row is first itself. The second column holds twice the first, so a
      // mix-up of columns would show in the result.
      for (int r = 1; r <= n; ++r) {
        batch(r, 1, values[first + r - 1]);
        batch(r, 2, 2.0f * values[first + r - 1]);
        batchMaturity(r, maturity[first + r - 1]);
      }
      // Align hands back a new matrix that the caller must delete, which the unique_ptr takes care
      // of.
      std::unique_ptr<NCDataMatrix<float>> matrix(aligner.Align(batch, batchMaturity));
      ASSERT_EQ(matrix->SizeRows(), aligner.GetTimeMaturityVector()->Size());
      // Interpolation and held ends both scale with the data, so twice the input gives twice the
      // output. The missing marker does not scale: -99 would become -198, an ordinary value, so a
      // reference set with missing results would not fit this check.
      std::vector<float> doubled = set.aligned.at(b);
      for (float& v : doubled) v *= 2.0f;
      ExpectClose(Std(matrix->GetColumn(1)), set.aligned.at(b), "column 1 of batch " + std::to_string(b));
      ExpectClose(Std(matrix->GetColumn(2)), doubled, "column 2 of batch " + std::to_string(b));
    }
  }
}

// ---------------------------------------------------------------------------
// The axis

TEST(BatchAlignmentAxis, SizeEstimateIsTheSmallerOfMedianAndAverageLength) {
  struct Case {
    std::vector<int> lengths;
    int expected;
  };
  // The average is cut to a whole number: 205 rows in three batches give 68.33 and count as 68.
  // For {4, 6} the average is 5, so only the lower middle, 4, explains the expected result.
  const Case cases[] = {
      {{10, 12, 20}, 12},  // median 12, average 14
      {{10, 20, 30}, 20},  // both 20
      {{4, 6}, 4},         // lower middle of an even count
      {{30, 2, 2, 2}, 2},  // median below the average
      {{5, 100, 100}, 68}, // average 68 below the median 100
      {{7}, 7},
  };
  for (const Case& c : cases) {
    NCDataVector<float> maturity;
    NCIntegralVector<int, -99> beginnings = BeginningsOf(c.lengths, maturity);
    // Starts as the opposite of the expected direction, so the check below fails if the call
    // leaves it untouched.
    bool ascending = false;
    EXPECT_EQ(BatchAligner::EstimateTimeMaturityVectorSize(&maturity, &beginnings, &ascending), c.expected)
        << c.lengths.size() << " batches, first length " << c.lengths[0];
    EXPECT_TRUE(ascending);
    // The direction output is optional; passing null must not change the estimate.
    EXPECT_EQ(BatchAligner::EstimateTimeMaturityVectorSize(&maturity, &beginnings, nullptr), c.expected);
  }
}

TEST(BatchAlignmentAxis, RepeatedMaturityValuesGiveFewerPoints) {
  // Two batches of 6 rows over only three distinct maturity values.
  NCDataVector<float> maturity = Vec({1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3});
  NCIntegralVector<int, -99> beginnings = Ints({1, 7});
  // The estimate counts rows rather than distinct values: both batches have 6 rows, so it is 6,
  // although the finished axis has only 3 points.
  ASSERT_EQ(BatchAligner::EstimateTimeMaturityVectorSize(&maturity, &beginnings, nullptr), 6);
  BatchAligner aligner;
  aligner.Init(&maturity, &beginnings, false);
  ASSERT_NE(aligner.GetTimeMaturityVector(), nullptr);
  EXPECT_EQ(Std(*aligner.GetTimeMaturityVector()), (std::vector<float>{1, 2, 3}));
  EXPECT_FLOAT_EQ(aligner.GetStartValue(), 1.0f);
  EXPECT_FLOAT_EQ(aligner.GetEndValue(), 3.0f);
}

TEST(BatchAlignmentAxis, DescendingMaturityGivesAFallingAxisAndSwappedEnds) {
  NCDataVector<float> maturity = Vec({10, 8, 6, 4, 9, 7, 5, 3});
  NCIntegralVector<int, -99> beginnings = Ints({1, 5});
  BatchAligner aligner;
  aligner.Init(&maturity, &beginnings, false);
  EXPECT_FALSE(aligner.IsAscending());
  // Start and end cover all batches together: 10 comes from the first batch and 3 from the second.
  // On a falling axis the start is the larger of the two.
  EXPECT_FLOAT_EQ(aligner.GetStartValue(), 10.0f);
  EXPECT_FLOAT_EQ(aligner.GetEndValue(), 3.0f);
  // 8 rows onto 4 points: stride 2, offset 1 into 10 9 8 7 6 5 4 3.
  EXPECT_EQ(Std(*aligner.GetTimeMaturityVector()), (std::vector<float>{9, 7, 5, 3}));
}

TEST(BatchAlignmentAxis, MissingMaturityNeverBecomesAPoint) {
  struct Case {
    const char* name;
    std::vector<float> maturity;
    std::vector<float> expected;
  };
  // Taken as a number, -99 would sort below 1 and become the first point of the rising axis or the
  // last point of the falling one. The six rows therefore give five points.
  const Case cases[] = {
      {"rising", {1, 2, -99, 4, 5, 6}, {1, 2, 4, 5, 6}},
      {"falling", {6, 5, 4, -99, 2, 1}, {6, 5, 4, 2, 1}},
  };
  for (const Case& c : cases) {
    NCDataVector<float> maturity = Vec(c.maturity);
    NCIntegralVector<int, -99> beginnings = Ints({1});
    BatchAligner aligner;
    aligner.Init(&maturity, &beginnings, false);
    ASSERT_NE(aligner.GetTimeMaturityVector(), nullptr) << c.name;
    EXPECT_EQ(Std(*aligner.GetTimeMaturityVector()), c.expected) << c.name;
  }
}

TEST(BatchAlignmentAxis, MedianEndsReplaceTheFirstAndLastPoint) {
  // Batch starts 0, 2, 1 and ends 10, 14, 12.
  NCDataVector<float> maturity = Vec({0, 5, 10, 2, 8, 14, 1, 6, 12});
  // The last row of a batch is found from the next beginning: rows 3 and 6 close the first two
  // batches, and row 9, the end of the data, closes the third.
  NCIntegralVector<int, -99> beginnings = Ints({1, 4, 7});
  EXPECT_FLOAT_EQ(BatchAligner::GetMedianStartPoint(&maturity, &beginnings), 1.0f);
  EXPECT_FLOAT_EQ(BatchAligner::GetMedianEndPoint(&maturity, &beginnings), 12.0f);

  // The two aligners differ only in the last argument of Init. Putting the medians into the plain
  // axis by hand also shows that the inner points stay the same.
  BatchAligner plain, medians;
  plain.Init(&maturity, &beginnings, false);
  medians.Init(&maturity, &beginnings, true);
  std::vector<float> expected = Std(*plain.GetTimeMaturityVector());
  // With two points or more, front and back are separate elements and neither median overwrites
  // the other.
  ASSERT_GE(expected.size(), 2u);
  expected.front() = 1.0f;
  expected.back() = 12.0f;
  EXPECT_EQ(Std(*medians.GetTimeMaturityVector()), expected);
}

TEST(BatchAlignmentAxis, UnusableBatchBeginningsGiveAnEmptyAxis) {
  NCDataVector<float> maturity = Vec({1, 2, 3, 4});
  // Over 4 rows these are: no batch at all, a beginning below 1, one past the last row, a falling
  // pair and a repeated beginning, which would leave a batch without rows.
  const std::vector<std::vector<int>> bad = {{}, {0}, {1, 5}, {3, 2}, {1, 1}};
  for (const std::vector<int>& list : bad) {
    NCIntegralVector<int, -99> beginnings = Ints(list);
    EXPECT_EQ(BatchAligner::EstimateTimeMaturityVectorSize(&maturity, &beginnings, nullptr), 0);
    EXPECT_FLOAT_EQ(BatchAligner::GetMedianStartPoint(&maturity, &beginnings), -99.0f);
    EXPECT_FLOAT_EQ(BatchAligner::GetMedianEndPoint(&maturity, &beginnings), -99.0f);
    BatchAligner aligner;
    aligner.Init(&maturity, &beginnings, true);
    // After Init the axis exists with size 0. That differs from an aligner that was never
    // initialised, whose axis is null.
    ASSERT_NE(aligner.GetTimeMaturityVector(), nullptr);
    EXPECT_EQ(aligner.GetTimeMaturityVector()->Size(), 0);
    EXPECT_TRUE(AlignArrays(aligner, {1, 2}, {1, 2}).empty());
  }
}

// ---------------------------------------------------------------------------
// Aligning one batch

TEST(BatchAlignmentBatch, TargetsInsideAndOutsideTheBatch) {
  const float M = -99.0f;
  struct Case {
    const char* name;
    std::vector<float> axis, values, maturity, expected;
  };
  // Some cases traced: 6.5 lies halfway between maturity 5 and 8, so 50 and 80 give 65. With the
  // value at 3 missing, 10 and 30 around it give 20. Where no present value lies before the
  // target, as for 2.5, the result is missing and not the held 30. Of two rows with maturity 3,
  // the first one gives the value, 15.
  const Case cases[] = {
      {"ends are held, not extrapolated", {0, 10}, {20, 50, 80}, {2, 5, 8}, {20, 80}},
      {"exact hits take the row's value", {2, 5, 8}, {20, 50, 80}, {2, 5, 8}, {20, 50, 80}},
      {"a hit within the relative tolerance", {5.0000003f}, {20, 50, 80}, {2, 5, 8}, {50}},
      {"between rows", {3, 6.5f}, {20, 50, 80}, {2, 5, 8}, {30, 65}},
      {"a missing value is bridged", {3, 4}, {10, M, 30}, {2, 3, 4}, {20, 30}},
      {"missing values at the start widen to the first present one", {2.5f}, {M, M, 30, 40}, {2, 3, 4, 5}, {M}},
      {"every value missing", {2, 3, 4}, {M, M, M}, {2, 3, 4}, {M, M, M}},
      {"rows without maturity are dropped", {3, 5}, {10, 99, 30, 50}, {2, M, 4, 6}, {20, 40}},
      {"one row with a maturity", {1, 2}, {10, 20, 30}, {M, 2, M}, {M, M}},
      {"equal neighbours are allowed", {2, 3, 5}, {10, 15, 30, 50}, {2, 3, 3, 5}, {10, 15, 50}},
      {"falling maturity", {8, 6.5f, 2, 0}, {80, 50, 20}, {8, 5, 2}, {80, 65, 20, 20}},
  };
  for (const Case& c : cases) {
    BatchAligner aligner;
    // The axis also sets the direction, so the falling case needs its axis listed from high to low
    // like its maturity.
    InitWithAxis(aligner, c.axis);
    const std::vector<float> out = AlignArrays(aligner, c.values, c.maturity);
    ASSERT_EQ(out.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-4) << c.name << " " << i;
  }
}

TEST(BatchAlignmentBatch, TooFewRowsOrNoAxisGiveMissingValues) {
  BatchAligner empty;
  // Filled with 7 and sized 3 beforehand, so the test can tell that Align really resized it.
  NCDataVector<float> out(3, 7.0f);
  empty.Align(nullptr, nullptr, 0, out);
  EXPECT_EQ(out.Size(), 0);
  // Without an axis the vector form still returns an object, an empty one, and not null.
  std::unique_ptr<NCDataVector<float>> none(empty.Align(Vec({1, 2}), Vec({1, 2})));
  EXPECT_EQ(none->Size(), 0);

  BatchAligner aligner;
  InitWithAxis(aligner, {1, 2, 3});
  // The 7s must all be replaced by the missing marker; leftovers from the caller would otherwise
  // pass for results.
  NCDataVector<float> filled(3, 7.0f);
  aligner.Align(nullptr, nullptr, 0, filled);
  EXPECT_EQ(Std(filled), (std::vector<float>{-99, -99, -99}));
  // A single row is too little to interpolate, even though its maturity 2 is exactly a point of
  // the axis.
  EXPECT_EQ(AlignArrays(aligner, {5}, {2}), (std::vector<float>{-99, -99, -99}));
}

TEST(BatchAlignmentBatch, MaturityAgainstTheDirectionIsRefused) {
  struct Case {
    std::vector<float> axis, maturity;
  };
  // Each maturity sets out in the direction of its axis and turns at the last row, 3 to 2 on the
  // rising axis and 1 to 2 on the falling one.
  const Case cases[] = {{{1, 2, 3}, {1, 3, 2}}, {{3, 2, 1}, {3, 1, 2}}};
  for (const Case& c : cases) {
    BatchAligner aligner;
    InitWithAxis(aligner, c.axis);
    NCDataVector<float> out(3, 7.0f);
    const std::vector<float> values = {1, 2, 3};
    // Caught by hand rather than with EXPECT_THROW because the message text is compared too.
    try {
      aligner.Align(values.data(), c.maturity.data(), 3, out);
      ADD_FAILURE() << "no error for a maturity that is not monotone";
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "Data can not be aligned since the maturity isn't monotone.");
    }
  }
}

TEST(BatchAlignmentBatch, VectorAndMatrixFormsUseOnlyRowsWithAMaturity) {
  BatchAligner aligner;
  InitWithAxis(aligner, {1, 2, 3});
  // The maturity is shorter than the values: only its rows are aligned.
  std::unique_ptr<NCDataVector<float>> out(aligner.Align(Vec({10, 20, 30, 40}), Vec({1, 3})));
  // The rows used are 10 at maturity 1 and 20 at maturity 3, so point 2 lies halfway and gives 15.
  EXPECT_EQ(Std(*out), (std::vector<float>{10, 15, 20}));

  // The axis has 3 points, so the output matrix would need 3 rows. A matrix of the wrong shape is
  // refused with an error, while the vector output above was resized.
  NCDataMatrix<float> wrongShape(2, 1, 0.0f);
  NCDataMatrix<float> values(3, 1, 1.0f);
  EXPECT_THROW(aligner.Align(values, Vec({1, 2, 3}), wrongShape), NCError);
}

// ---------------------------------------------------------------------------
// Stored form

TEST(BatchAlignmentStream, RoundTripWithAndWithoutAxis) {
  BatchAligner source;
  NCDataVector<float> maturity = Vec({9, 7, 5, 3, 1});
  NCIntegralVector<int, -99> beginnings = Ints({1});
  source.Init(&maturity, &beginnings, false);
  const std::string bytes = Written(source);
  {
    // Only the tag, the version and the base part are compared byte by byte; the content after
    // them is checked by reading it back.
    std::ostringstream head(std::ios::binary);
    Tag(head, "Aligner", 2);
    Base(head);
    EXPECT_EQ(bytes.substr(0, head.str().size()), head.str());
  }
  BatchAligner read;
  ASSERT_TRUE(ReadFrom(bytes, read));
  ASSERT_NE(read.GetTimeMaturityVector(), nullptr);
  EXPECT_EQ(Std(*read.GetTimeMaturityVector()), Std(*source.GetTimeMaturityVector()));
  EXPECT_FALSE(read.IsAscending());
  EXPECT_FLOAT_EQ(read.GetStartValue(), 9.0f);
  EXPECT_FLOAT_EQ(read.GetEndValue(), 1.0f);

  // An aligner without an axis writes no entry 0 and reads back without one,
  // replacing the axis the reader had.
  BatchAligner empty;
  // Reuses the reader that still holds the five-point axis, so the null below proves that it was
  // dropped.
  ASSERT_TRUE(ReadFrom(Written(empty), read));
  EXPECT_EQ(read.GetTimeMaturityVector(), nullptr);
  // With no axis stored, the direction reads back as rising and the start as missing, in place of
  // the falling 9 to 1 held before.
  EXPECT_TRUE(read.IsAscending());
  EXPECT_FLOAT_EQ(read.GetStartValue(), -99.0f);
}

// Builds the bytes of version 1 by hand. The fields follow one another without a directory, so
// their order and widths are the layout: moving or leaving out one would shift the fields behind
// it.
std::string Version1(bool withAxis, float start, float end, bool ascending) {
  std::ostringstream os(std::ios::binary);
  Tag(os, "Aligner", 1);
  Base(os);
  U8(os, withAxis ? 1 : 0);
  if (withAxis) os << Vec({1, 2, 3});
  // The tests compare nothing with this number, but it has to stand here, since start and end are
  // read after it.
  U32(os, 12345);
  F32(os, start);
  F32(os, end);
  U8(os, ascending ? 1 : 0);
  return os.str();
}

TEST(BatchAlignmentStream, OlderSequentialLayoutIsRead) {
  BatchAligner read;
  // Start 4, end 2 and the falling direction arrive without an axis, so they can only come from
  // the stream and not from axis points.
  ASSERT_TRUE(ReadFrom(Version1(false, 4.0f, 2.0f, false), read));
  EXPECT_EQ(read.GetTimeMaturityVector(), nullptr);
  EXPECT_FLOAT_EQ(read.GetStartValue(), 4.0f);
  EXPECT_FLOAT_EQ(read.GetEndValue(), 2.0f);
  EXPECT_FALSE(read.IsAscending());

  ASSERT_TRUE(ReadFrom(Version1(true, 1.0f, 3.0f, true), read));
  ASSERT_NE(read.GetTimeMaturityVector(), nullptr);
  EXPECT_EQ(Std(*read.GetTimeMaturityVector()), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(read.IsAscending());
}

TEST(BatchAlignmentStream, DamagedOrUnknownStreamsFailAndDropTheAxis) {
  BatchAligner source;
  InitWithAxis(source, {1, 2, 3});
  const std::string good = Written(source);
  std::string newer = good;
  {
    // Same layout, but a version this program does not know.
    std::ostringstream head(std::ios::binary);
    // The old and the new head differ only in the version passed to Tag. The old one gives the
    // length to cut out, and the bytes after it stay as they were.
    Tag(head, "Aligner", 2);
    std::ostringstream other(std::ios::binary);
    Tag(other, "Aligner", 3);
    newer.replace(0, head.str().size(), other.str());
  }
  const std::string version1 = Version1(true, 1.0f, 3.0f, true);
  // Cutting 2 bytes from the older layout removes the direction byte and the last byte of the end
  // value. "Alignex" is as long as the real tag, so the rest of the stream keeps its place.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unknown version", newer},
      {"truncated directory", good.substr(0, good.size() - 3)},
      {"truncated older layout", version1.substr(0, version1.size() - 2)},
      {"wrong tag", std::string(good).replace(good.find("Aligner"), 7, "Alignex")},
  };
  for (const auto& c : cases) {
    BatchAligner read;
    // The reader starts with an axis, since a null axis after the failed read would prove nothing
    // on a fresh aligner.
    InitWithAxis(read, {5, 6});
    EXPECT_FALSE(ReadFrom(c.second, read)) << c.first;
    // For a wrong tag only the failed read is checked; what becomes of the reader's axis is left
    // open.
    if (std::string(c.first) != "wrong tag") {
      EXPECT_EQ(read.GetTimeMaturityVector(), nullptr) << c.first;
    }
  }
}

}  // namespace
