// Maturity smoothing: hat matrices, gap filling, the minimum step, the
// moving-window fit (against least-squares fits computed independently) and
// the names and messages of the derived variables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/smoothing/Smooth.h"
#include "platform/ncutil/NCError.h"

namespace {

// Missing-value marker. -99 is exact in a float, so results can be compared with it by EXPECT_EQ
// rather than with a tolerance.
const float M = -99.0f;

// One segment to smooth: start and stop are the expected end values, and their order gives the
// direction. The length is read separately from the number of values, because it only chooses the
// hat matrix.
struct ReferenceCase {
  std::string name;
  float start = 0, stop = 0;
  int length = 0;
  std::vector<float> values, smoothed;
};

// One window of w values with the least-squares fit at each of its positions, by a parabola if
// quadratic is set and by a straight line otherwise.
struct ReferenceWindow {
  int w = 0;
  bool quadratic = false;
  std::vector<float> values, fitted;
};

// Reads n numbers, not a line: operator>> skips line ends, so values may wrap over several lines,
// and the line end after the last number stays unread. If the file ends early, the remaining
// values are 0.
std::vector<float> ReadLine(std::istream& in, int n) {
  std::vector<float> v(n);
  for (float& x : v) in >> x;
  return v;
}

// Returns void because ASSERT_TRUE needs a void function. A file that can't be opened ends only
// this helper and leaves both lists empty. Callers that loop over the lists would then pass
// without testing anything, unless they check the list sizes first.
void ReadReference(std::vector<ReferenceCase>& cases, std::vector<ReferenceWindow>& windows) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/smoothing/reference.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream head(line);
    std::string name;
    head >> name;
    if (name == "window") {
      ReferenceWindow w;
      int degree = 0;
      head >> w.w >> degree;
      // Only degree 2 selects the parabola; any other degree in the file counts as a straight
      // line.
      w.quadratic = degree == 2;
      w.values = ReadLine(in, w.w);
      w.fitted = ReadLine(in, w.w);
      windows.push_back(w);
    } else {
      ReferenceCase c;
      int n = 0;
      c.name = name;
      head >> c.start >> c.stop >> c.length >> n;
      c.values = ReadLine(in, n);
      c.smoothed = ReadLine(in, n);
      cases.push_back(c);
    }
    // Blanks left after the last value would otherwise not count as an empty line, and would be
    // read as a head line with no name.
    std::getline(in, line);  // rest of the last value line
  }
}

// Builds the library vector, whose positions start at 1: values[0] goes to position 1.
NCDataVector<float> Vector(const std::vector<float>& values) {
  NCDataVector<float> v(static_cast<int>(values.size()));
  for (int i = 1; i <= static_cast<int>(values.size()); ++i) v(i, values[i - 1]);
  return v;
}

// The result counts from 0 again, so observation k of the library vector is element k - 1.
std::vector<float> ToStdVector(const NCDataVector<float>& v) { return std::vector<float>(v.begin(), v.end()); }

// SmoothSegment works on positions 1 to n, so the values are shifted up by one behind an unused
// element 0, and that element is dropped from the result. Because y is a copy, the caller's values
// can be used again for a second smoothing.
std::vector<float> Segment(const std::vector<float>& values, float a, float b, const NCDataMatrix<float>& hat) {
  std::vector<float> y(values.size() + 1, 0.0f);
  std::copy(values.begin(), values.end(), y.begin() + 1);
  std::vector<float> r = Smooth::SmoothSegment(y, static_cast<int>(values.size()), a, b, hat);
  return std::vector<float>(r.begin() + 1, r.end());
}

// The tolerance is relative above 1 and absolute below it: with 1e-4, an expected 200 may be off
// by 0.02 and an expected 0.5 by 0.0001. A size mismatch ends only this helper, and the calling
// test goes on.
void ExpectNear(const std::vector<float>& expected, const std::vector<float>& actual, float tolerance,
                const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], tolerance * std::max(1.0f, std::fabs(expected[i])))
        << what << " position " << i + 1;
}

}  // namespace

TEST(SmoothingHatMatrixTest, WindowFitsEqualLeastSquaresFits) {
  std::vector<ReferenceCase> cases;
  std::vector<ReferenceWindow> windows;
  ReadReference(cases, windows);
  // Guards against a reference file that is missing or has no windows, with which the loop below
  // would pass without checking a single fit.
  ASSERT_FALSE(windows.empty());
  for (const ReferenceWindow& w : windows) {
    const NCDataMatrix<float> hat = Smooth::GetHatMatrix(w.w, w.quadratic);
    ASSERT_EQ(w.w, hat.SizeRows());
    ASSERT_EQ(w.w, hat.SizeColumns());
    // The hat matrix has no constant term, so it is applied to deviations from the mean and the
    // mean is added back afterwards. Multiplying the raw values by it would not give the
    // least-squares fit.
    float mean = 0;
    for (float x : w.values) mean += x;
    mean /= static_cast<float>(w.w);
    std::vector<float> fitted(w.w);
    for (int k = 1; k <= w.w; ++k) {
      float sum = 0;
      for (int l = 1; l <= w.w; ++l) sum += hat[k][l] * (w.values[l - 1] - mean);
      fitted[k - 1] = mean + sum;
    }
    ExpectNear(w.fitted, fitted, 1e-4f, "window " + std::to_string(w.w));
  }
}

TEST(SmoothingHatMatrixTest, EvenWindowsUseUncentredPositions) {
  // Positions -1, 0, 1, 2 over their length sqrt(6).
  const NCDataMatrix<float> hat = Smooth::GetHatMatrix(4, false);
  // These positions add up to 2, not 0, which is what uncentred means. Each element is the product
  // of two positions over 1 + 0 + 1 + 4 = 6, so hat[4][4] is 4/6 and hat[1][4] is -2/6.
  const float x[] = {-1, 0, 1, 2};
  for (int k = 1; k <= 4; ++k)
    for (int l = 1; l <= 4; ++l) EXPECT_NEAR(x[k - 1] * x[l - 1] / 6.0f, hat[k][l], 1e-6f) << k << "," << l;
  // The smallest windows: a width of 1 still gives a 1 by 1 matrix, and a width of 0 gives an
  // empty one instead of failing.
  EXPECT_EQ(1, Smooth::GetHatMatrix(1, false).SizeRows());
  EXPECT_EQ(0, Smooth::GetHatMatrix(0, true).SizeRows());
}

TEST(SmoothingHatMatrixTest, WindowFollowsThePhaseLength) {
  // The window is the whole part of sqrt(length) + 0.49999, raised to the next odd number if even.
  // Length 30 gives 5.977, so 5; length 36 gives 6.49999, so 6 and then 7. Lengths 30 and 31 stand
  // on either side of the change from a line to a parabola.
  const struct {
    int length, window;
    bool quadratic;
  } cases[] = {{31, 7, true}, {36, 7, true}, {100, 11, true}, {30, 5, false}, {3, 3, false}, {40, 7, true}};
  for (const auto& c : cases) {
    // With one argument the length chooses both the width and the degree; with two arguments they
    // are given directly. Equal matrices show that both choices were made as expected.
    const NCDataMatrix<float> hat = Smooth::GetHatMatrix(c.length);
    EXPECT_EQ(c.window, hat.SizeRows()) << c.length;
    EXPECT_TRUE(hat == Smooth::GetHatMatrix(c.window, c.quadratic)) << c.length;
  }
}

TEST(SmoothingSegmentTest, SegmentsMatchTheReferenceSmoothing) {
  std::vector<ReferenceCase> cases;
  std::vector<ReferenceWindow> windows;
  ReadReference(cases, windows);
  // An exact count, so that a reference file read only in part fails instead of testing fewer
  // segments.
  ASSERT_EQ(5u, cases.size());
  for (const ReferenceCase& c : cases) {
    const NCDataMatrix<float> hat = Smooth::GetHatMatrix(c.length);
    ExpectNear(c.smoothed, Segment(c.values, c.start, c.stop, hat), 2e-4f, c.name);
    // The same through SmoothVector with one segment and the input untouched.
    const NCDataVector<float> input = Vector(c.values);
    // Without phase starts the whole vector is one segment. The result comes back as a new vector,
    // which lets the check below compare the input with the original values.
    const NCDataVector<float> result = Smooth::SmoothVector(&input, nullptr, c.start, c.stop, &hat);
    ExpectNear(c.smoothed, ToStdVector(result), 2e-4f, c.name + " vector");
    EXPECT_EQ(c.values, ToStdVector(input)) << c.name;
  }
}

TEST(SmoothingSegmentTest, ResultsKeepTheMinimumStepInTheDirection) {
  std::vector<ReferenceCase> cases;
  std::vector<ReferenceWindow> windows;
  ReadReference(cases, windows);
  for (const ReferenceCase& c : cases) {
    const std::vector<float> r = Segment(c.values, c.start, c.stop, Smooth::GetHatMatrix(c.length));
    // Multiplying a step by d makes it positive when it goes the expected way, so one comparison
    // serves both rising and falling segments.
    const float d = c.start < c.stop ? 1.0f : -1.0f;
    // A step from a missing value is skipped, since the jump from -99 to the first real value says
    // nothing about the minimum step.
    for (std::size_t i = 1; i < r.size(); ++i)
      if (r[i - 1] != M) {
        EXPECT_GT(d * (r[i] - r[i - 1]), 0.0f) << c.name << " position " << i + 1;
      }
  }
}

TEST(SmoothingSegmentTest, SoundSegmentsOnlyGetTheirGapsFilled) {
  // The segments below already step in their direction, so no fit takes place and the matrix
  // leaves no trace in the expected values. If a fit did happen, these exact numbers would change.
  const NCDataMatrix<float> hat5 = Smooth::GetHatMatrix(5, false);
  // Gaps are filled from neighbouring values, not from a and b. In the inner gap the rise from 1
  // to 7 is shared by three steps of 2, giving 3 and 5. The trailing gap goes on with the last
  // slope, 4 - 3 = 1, giving 5 and 6.
  const struct {
    const char* name;
    std::vector<float> values;
    float a, b;
    std::vector<float> expected;
  } cases[] = {
      {"rising, no gaps", {1, 2, 4, 5, 7, 8, 10}, 1, 10, {1, 2, 4, 5, 7, 8, 10}},
      // Leading gap filled with the first slope (used for the steps), then set back to missing.
      {"leading gap", {M, M, 3, 4, 6, 7}, 0, 10, {M, M, 3, 4, 6, 7}},
      {"inner gap", {1, M, M, 7, 8}, 0, 10, {1, 3, 5, 7, 8}},
      {"trailing gap", {1, 3, 4, M, M}, 0, 10, {1, 3, 4, 5, 6}},
      {"falling with a gap", {9, 7, M, 3, 1}, 9, 1, {9, 7, 5, 3, 1}},
      // Start equal to stop means a rising phase of the segment's length.
      {"equal ends", {1, 2, 3, M}, 5, 5, {1, 2, 3, 4}},
      {"no value at all", {M, M, M}, 0, 3, {M, M, M}},
  };
  for (const auto& c : cases) ExpectNear(c.expected, Segment(c.values, c.a, c.b, hat5), 1e-6f, c.name);
}

TEST(SmoothingSegmentTest, FillingFollowsNeighboursAndDirection) {
  // Calls the filling step alone, so leading gaps keep their filled values, which SmoothSegment
  // sets back to missing. The average slope is (b - a) / n = 8 / 4 = 2: a single 4 at position 3
  // gives 0, 2, 4, 6. A slope of 3 - 5 = -2 in a rising segment is replaced by 0, so the ends
  // repeat 5 and 3.
  const struct {
    const char* name;
    std::vector<float> values;
    float a, b;
    int d;
    std::vector<float> expected;
  } cases[] = {
      {"single value leads with the average slope", {M, M, 4, M}, 0, 8, 1, {0, 2, 4, 6}},
      {"only missing ends at b", {M, M, M, M}, 0, 8, 1, {2, 4, 6, 8}},
      {"slope against the direction becomes flat", {M, 5, 3, M}, 0, 8, 1, {5, 5, 3, 3}},
      {"inner gaps share the rise", {2, M, M, M, 10}, 0, 8, 1, {2, 4, 6, 8, 10}},
  };
  for (const auto& c : cases) {
    std::vector<float> y(c.values.size() + 1, 0.0f);
    std::copy(c.values.begin(), c.values.end(), y.begin() + 1);
    // Fills y in place over positions 1 to n. The direction d is passed in and not worked out from
    // a and b.
    Smooth::FillMissingInSegment(y, static_cast<int>(c.values.size()), c.a, c.b, c.d);
    ExpectNear(c.expected, std::vector<float>(y.begin() + 1, y.end()), 1e-6f, c.name);
  }
}

TEST(SmoothingSegmentTest, PhasesAreSmoothedSeparately) {
  const std::vector<float> first = {1.0, 3.5, 2.0, 6.0, 5.0, 9.0, 8.5};
  const std::vector<float> second = {M, 2, 1, 4, 6};
  std::vector<float> all(first);
  all.insert(all.end(), second.begin(), second.end());
  const NCDataVector<float> input = Vector(all);
  NCIntegralVector<int, -99> starts;
  // The starts are the one-based first observations of the phases. The first phase has 7 values,
  // so the second one begins at observation 8.
  starts.InsertValues(1, 1, 1);
  starts.InsertValues(2, 1, 8);
  const NCDataMatrix<float> hat = Smooth::GetHatMatrix(7);
  // Both phases use the same end values and the same matrix. The expected result is therefore just
  // the two segments smoothed on their own and joined, and any value taken across the border would
  // show up.
  const std::vector<float> result = ToStdVector(Smooth::SmoothVector(&input, &starts, 0, 10, &hat));
  std::vector<float> expected = Segment(first, 0, 10, hat);
  const std::vector<float> tail = Segment(second, 0, 10, hat);
  expected.insert(expected.end(), tail.begin(), tail.end());
  ExpectNear(expected, result, 1e-6f, "two phases");
  // Element 7 is observation 8, the missing first value of the second phase. It stays missing as a
  // leading gap and is not bridged from the last value of the first phase.
  EXPECT_EQ(M, result[7]);
}

TEST(SmoothingPhaseTest, OLSmoothPhaseRaisesBackwardStepsAndFitsTheFirstWindow) {
  // OLSmoothPhase takes plain arrays counted from 0 and corrects the values in place before
  // fitting, so they can't be const.
  float values[] = {1, 3, 2, 5, 6, 7};
  float out[6] = {0, 0, 0, 0, 0, 0};
  const NCDataMatrix<float> hat = Smooth::GetHatMatrix(5, false);
  // Direction 1 with a step of 0.5: the 2 after the 3 goes back and becomes 3 + 0.5 = 3.5. The
  // later values already rise by enough and stay.
  Smooth::OLSmoothPhase(values, out, 6, 1, 0.5f, &hat);
  EXPECT_FLOAT_EQ(3.5f, values[2]);  // raised to the previous plus the step
  // Least-squares line through 1, 3, 3.5, 5, 6: slope 1.2, centre 3.7.
  const float expected[] = {1.3f, 2.5f, 3.7f, 4.9f, 6.1f};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(expected[k], out[k], 1e-5f) << k;
  // Six values but a window of five: only the first window is written, so the last output element
  // still holds its initial 0.
  EXPECT_EQ(0.0f, out[5]);

  // A phase shorter than the window is handed back unfitted, without reading past it.
  float shortValues[] = {5, 4, 3};
  float shortOut[3] = {0, 0, 0};
  // Three values against a matrix of five rows. They already fall and the step is 0, so nothing is
  // corrected and the last output is simply the last input.
  Smooth::OLSmoothPhase(shortValues, shortOut, 3, -1, 0.0f, &hat);
  EXPECT_EQ(3.0f, shortOut[2]);
}

TEST(SmoothingPhaseTest, SmoothedYForPhase) {
  QuantitativeVariableInfo level(CString("Level"), CString(), -1, -1, VariableInfo::Ordinary);
  // Both descriptors are built with the same arguments except the name, so the name alone makes
  // this one a time variable.
  QuantitativeVariableInfo time(CString("$TIME"), CString(), -1, -1, VariableInfo::Ordinary);
  const std::vector<float> values = {M, 1.0, 3.5, 2.0, 6.0, 5.0, 9.0, 8.5, M};

  // Filled by the call with the smoothed values made relative. It is preset to missing, with one
  // element per observation; callers that don't need it pass nullptr.
  NCDataVector<float> relative(9, M);
  const NCDataVector<float> input = Vector(values);
  // The caller owns the returned vector, hence the unique_ptr. The last argument says whether the
  // phase is expected to rise.
  std::unique_ptr<NCDataVector<float>> smoothed(Smooth::CreateSmoothedYForPhase(&input, &level, 9, &relative, true));
  ASSERT_NE(nullptr, smoothed);
  // The end values are the first and last values that aren't missing, 1.0 and 8.5, and the seven
  // values between the gaps get a straight-line window of 5.
  const std::vector<float> expected = Segment(values, 1.0f, 8.5f, Smooth::GetHatMatrix(5, false));
  ExpectNear(expected, ToStdVector(*smoothed), 1e-6f, "smoothed");
  EXPECT_EQ(M, relative[1]);
  EXPECT_FLOAT_EQ(0.0f, relative[2]);
  // Relative values are counted from the first smoothed value. That is observation 2, element 1 of
  // expected, while observation 8 is element 7.
  EXPECT_FLOAT_EQ(expected[7] - expected[1], relative[8]);
  EXPECT_EQ(M, relative[9]);  // after the last value

  // A time variable is not fitted: a backward step only gets the minimum step.
  std::unique_ptr<NCDataVector<float>> timed(Smooth::CreateSmoothedYForPhase(&input, &time, 9, nullptr, true));
  ASSERT_NE(nullptr, timed);
  // The 3.5 before the backward step keeps its exact value, which a fit would not guarantee. The
  // 2.0 after it is lifted just above 3.5.
  EXPECT_FLOAT_EQ(3.5f, (*timed)[3]);
  EXPECT_GT((*timed)[4], 3.5f);
  EXPECT_LT((*timed)[4], 3.7f);

  // With fewer than two values there are no two ends to smooth between, so nullptr is returned, as
  // it is for a null input.
  const NCDataVector<float> one = Vector({M, 4, M});
  EXPECT_EQ(nullptr, Smooth::CreateSmoothedYForPhase(&one, &level, 3, nullptr, true));
  EXPECT_EQ(nullptr, Smooth::CreateSmoothedYForPhase(nullptr, &level, 3, nullptr, true));
}

TEST(SmoothingPhaseTest, ALongPhaseTakesTheRootOfItsLengthPlusAHalfAsItsWindow) {
  // 35 values that step back now and then, so that they need smoothing.
  std::vector<float> values;
  // Multiples of 3 lose 1.7 and other odd numbers gain 0.4, so the series begins 1.4, 2, 1.3, 4,
  // 5.4, 4.3 and steps back at each multiple of 3.
  for (int i = 1; i <= 35; ++i) values.push_back(static_cast<float>(i) + (i % 3 == 0 ? -1.7f : 0.4f * (i % 2)));
  const NCDataVector<float> input = Vector(values);
  QuantitativeVariableInfo level(CString("Level"), CString(), -1, -1, VariableInfo::Ordinary);
  std::unique_ptr<NCDataVector<float>> smoothed(Smooth::CreateSmoothedYForPhase(&input, &level, 35, nullptr, true));
  ASSERT_NE(nullptr, smoothed);
  // sqrt(35 + 0.49999) = 5.958: a quadratic window of 5, where the length
  // rule of GetHatMatrix (sqrt(35) + 0.49999 = 6.416, made odd) gives 7.
  ASSERT_EQ(Smooth::GetHatMatrix(35).SizeRows(), 7);
  const std::vector<float> five = Segment(values, values.front(), values.back(), Smooth::GetHatMatrix(5, true));
  const std::vector<float> seven = Segment(values, values.front(), values.back(), Smooth::GetHatMatrix(7, true));
  ExpectNear(five, ToStdVector(*smoothed), 1e-6f, "window 5");
  // Compares the two candidate fits with each other. If they were nearly equal, the check above
  // would pass whichever window had been used.
  float largest = 0.0f;
  for (std::size_t i = 0; i < five.size(); ++i) largest = std::max(largest, std::fabs(five[i] - seven[i]));
  EXPECT_GT(largest, 0.01f) << "the two windows must give different fits for this check to mean anything";
}

TEST(SmoothingPhaseTest, EndsAgainstTheDirectionAreMovedApartByAThousandth) {
  // Rising expected but the ends fall (5 to 4): the stop becomes
  // 5 + 0.001 * 5 = 5.005; falling expected but the ends rise: 4 - 0.004.
  QuantitativeVariableInfo level(CString("Level"), CString(), -1, -1, VariableInfo::Ordinary);
  const struct {
    std::vector<float> values;
    bool increasing;
    // The end value that the smoothing should use in place of the last value. The start keeps the
    // first value.
    float stop;
  } cases[] = {
      {{5.0f, 6.0f, 4.5f, 4.0f}, true, 5.005f},
      {{4.0f, 3.0f, 4.5f, 5.0f}, false, 3.996f},
  };
  for (const auto& c : cases) {
    const NCDataVector<float> input = Vector(c.values);
    std::unique_ptr<NCDataVector<float>> smoothed(
        Smooth::CreateSmoothedYForPhase(&input, &level, 4, nullptr, c.increasing));
    ASSERT_NE(nullptr, smoothed);
    // The expected result uses the corrected stop and, for four values, a straight-line window of
    // all four.
    ExpectNear(Segment(c.values, c.values.front(), c.stop, Smooth::GetHatMatrix(4, false)), ToStdVector(*smoothed),
               1e-6f, c.increasing ? "rising" : "falling");
  }
}

TEST(SmoothingNamesTest, TreatmentOfNames) {
  // A name needs the leading "$" to be treated at all, and case matters: "$Time" gives 1 but
  // "$time" gives 0. The suffix in brackets then decides between 2, 3 and 4, and anything else,
  // including an empty or null name, gives 0.
  const struct {
    const char* name;
    int treatment;
  } cases[] = {{"$Time", 1},          {"$time", 0},          {"Level", 0},
               {"$Level [smoothed]", 2}, {"$Level [Relative]", 3}, {"$Level [Rel.smoothed]", 4},
               {"$Level", 0},         {"Level [smoothed]", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.treatment, Smooth::GetVariableTreatment(c.name)) << c.name;
  EXPECT_EQ(0, Smooth::GetVariableTreatment(nullptr));
}

TEST(SmoothingNamesTest, MessageListsEveryCreatedVariable) {
  // No created variables means no message at all, not a heading without entries. The heading below
  // changes between singular and plural with the number of names, and the suffix of each name
  // picks its description.
  EXPECT_EQ(std::string(), Smooth::FormatSmoothedVarsMessage({}, true).GetString());
  EXPECT_EQ(std::string("The following variable has been created:\n\n"
                        "$Time - relative time starting at 0, interval 1, by phase.\n"),
            Smooth::FormatSmoothedVarsMessage({CString("$Time")}, false).GetString());
  EXPECT_EQ(std::string("The following variables have been created:\n\n"
                        "$L [smoothed] - Input maturity variable smoothed.\n"
                        "$L [Relative] - Input time or maturity variable made relative (start at 0, by phase).\n"
                        "$L [Rel.smoothed] - Input maturity variable smoothed and made relative (start at 0, by "
                        "phase).\n"),
            Smooth::FormatSmoothedVarsMessage(
                {CString("$L [smoothed]"), CString("$L [Relative]"), CString("$L [Rel.smoothed]")}, true)
                .GetString());
}

namespace {
// Appends by inserting one copy at Size() + 1, because positions start at 1.
NCIntegralVector<int, -99> IntVector(const std::vector<int>& values) {
  NCIntegralVector<int, -99> v;
  for (int x : values) v.InsertValues(v.Size() + 1, 1, x);
  return v;
}
}  // namespace

TEST(SmoothingPhaseTest, PhaseSegmentsTakeTheFirstStretchOfEachBatch) {
  // Batch 1: observations 1-5 with phases 1 1 2 2 2; batch 2: 6-9 with 2 2 1 1 (no phase 1 first);
  // batch 3: 10-11 with phase 2 only.
  const NCIntegralVector<int, -99> phases = IntVector({1, 1, 2, 2, 2, 2, 2, 1, 1, 2, 2});
  const NCIntegralVector<int, -99> batches = IntVector({1, 6, 10});
  // The starts combine the batch starts 1, 6 and 10 with the phase changes inside batches at 3 and
  // 8. A stretch ends just before the next start, or at the last observation, 11.
  const NCIntegralVector<int, -99> starts = IntVector({1, 3, 6, 8, 10});
  using Segments = std::vector<std::pair<int, int>>;
  // Batch 3 has no phase 1 and adds no segment, and batch 2 adds 8-9 although its phase 1 comes
  // second. Segments are pairs of one-based first and last observations, both included.
  EXPECT_EQ((Segments{{1, 2}, {8, 9}}), Smooth::CollectPhaseSegments(11, &phases, &batches, &starts, 1));
  EXPECT_EQ((Segments{{3, 5}, {6, 7}, {10, 11}}), Smooth::CollectPhaseSegments(11, &phases, &batches, &starts, 2));
  EXPECT_TRUE(Smooth::CollectPhaseSegments(11, &phases, &batches, &starts, 3).empty());
  // Without phase numbers each batch is one stretch up to the next start.
  const NCIntegralVector<int, -99> batchOnly = IntVector({1, 6, 10});
  EXPECT_EQ((Segments{{1, 5}, {6, 9}, {10, 11}}),
            Smooth::CollectPhaseSegments(11, nullptr, &batches, &batchOnly, 1));
  // A first observation of the phase that does not start a phase stops the smoothing.
  const NCIntegralVector<int, -99> missingStart = IntVector({1, 6, 8, 10});
  EXPECT_THROW(Smooth::CollectPhaseSegments(11, &phases, &batches, &missingStart, 2), NCError);
}

TEST(SmoothingPhaseTest, MedianEndValuesSkipSegmentsWithFewerThanTwoValues) {
  // The marks separate the five segments below. First and last values are taken past missing ones,
  // so M, 1, 5 gives 1 and 5, and 3, 9, M gives 3 and 9.
  const NCDataVector<float> values = Vector({M, 1, 5, /**/ 3, 9, M, /**/ 2, 7, /**/ M, 4, M, /**/ 0, 11});
  const std::vector<std::pair<int, int>> segments = {{1, 3}, {4, 6}, {7, 8}, {9, 11}, {12, 13}};
  float start = -1, stop = -1;
  // Segment 9-11 has the single value 4 and must not count. With it, the medians would be 2 and 7
  // instead of 1.5 and 8.
  ASSERT_TRUE(Smooth::GetMedianEndValues(segments, values, start, stop));
  EXPECT_FLOAT_EQ(1.5f, start);  // median of 1 3 2 0
  EXPECT_FLOAT_EQ(8.0f, stop);   // median of 5 9 7 11
  start = stop = -1;
  // If no segment has two values the call returns false and leaves the outputs alone, so start
  // still has the -1 set before the call.
  EXPECT_FALSE(Smooth::GetMedianEndValues({{9, 11}}, values, start, stop));
  EXPECT_EQ(-1.0f, start);
}
