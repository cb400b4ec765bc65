// Axis annotation: number-format texts as the chart layer builds them,
// times, and the ticks of logarithmic axes.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartAnnotation2D.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

// With an empty format the precision sets the decimals. A format sets them itself, so 3.14159 with
// precision 0 and "0.000" still gives 3.142. The part after a semicolon serves negative values, as
// -1234.6 becoming -$1,235 shows.
TEST(ChartAnnotation, NumberFormatTexts) {
  struct Case {
    double value;
    int precision;
    const char* format;
    const char* expected;
  };
  // 1.25 is exact in binary, so its tie goes to the even digit, 1.2; -0.0001 rounds to zero and
  // loses its minus sign. Bracketed parts of a format leave no text in the result.
  const Case cases[] = {
      {1.25, 1, "", "1.2"},
      {-0.0001, 2, "", "0.00"},
      {3.14159, 0, "0", "3"},
      {3.14159, 0, "0.000", "3.142"},
      {1234567.5, 0, "$#,##0.00;-$#.##0.00", "$1,234,567.50"},
      {-1234.6, 0, "$* #,##0;-$* #,##0", "-$1,235"},
      {0.256, 0, "0.0%;-0.0", "25.6%"},
      {0.5, 0, "0%;-0%", "50%"},
      {12345.678, 0, "0.00E+00", "1.23E+04"},
      {0.00123, 0, "0.0[hide]E[show][height 75%][align top(0)]-00[height 100%]", "1.2E-03"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ovch::FormatAxisNumber(c.value, c.precision, c.format), c.expected) << c.format;
}

// The numbers of an axis whose spacing the caller fixed (as the axis
// dialog's increment does) or the range gives, in the order drawn, each with
// the decimals its spacing needs: a spacing finer than the range's own (2
// for -6 .. 6) must not write 0.5 steps as whole numbers.
struct SpacingCase {
  double min, max, spacing;  // spacing -99: the range's own
  const char* texts;         // with a decimal point, one space between
};

// 0.1 and 1e-3 have no exact binary value, yet the last mark must not be lost to rounding: 0 .. 5
// by 0.1 expects 51 texts, ending in 5.0.
const SpacingCase kSpacingCases[] = {
    {-6, 6, 0.5,
     "-6.0 -5.5 -5.0 -4.5 -4.0 -3.5 -3.0 -2.5 -2.0 -1.5 -1.0 -0.5 0.0 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0 4.5 5.0 5.5 "
     "6.0"},
    {0, 2, 0.25, "0.00 0.25 0.50 0.75 1.00 1.25 1.50 1.75 2.00"},
    {0, 5, 0.1,
     "0.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2 2.3 2.4 2.5 2.6 "
     "2.7 2.8 2.9 3.0 3.1 3.2 3.3 3.4 3.5 3.6 3.7 3.8 3.9 4.0 4.1 4.2 4.3 4.4 4.5 4.6 4.7 4.8 4.9 5.0"},
    {0, 10, 2.5, "0.0 2.5 5.0 7.5 10.0"},
    {0, 0.05, 1e-3,
     "0.000 0.001 0.002 0.003 0.004 0.005 0.006 0.007 0.008 0.009 0.010 0.011 0.012 0.013 0.014 0.015 0.016 0.017 0.018 0.019 0.020 0.021 0.022 0.023 0.024 0.025 "
     "0.026 0.027 0.028 0.029 0.030 0.031 0.032 0.033 0.034 0.035 0.036 0.037 0.038 0.039 0.040 0.041 0.042 0.043 0.044 0.045 0.046 0.047 0.048 0.049 0.050"},
    {0, 2.5, -99, "0.00 0.25 0.50 0.75 1.00 1.25 1.50 1.75 2.00 2.25 2.50"},
    {-6, 6, 3, "-6 -3 0 3 6"},
};

// The chart must be a live handle, as the control found is dereferenced at once. Axis 0 is x, 1 is
// y.
std::string AxisTexts(int chart, int axis) {
  ovch::Chart2DControl* control = ovch::FindChart2D(chart);
  std::string joined;
  for (const auto& mark : control->AxisMarks(control->Geometry(), axis)) joined += (joined.empty() ? "" : " ") + mark.second;
  return joined;
}

// Each row gets a chart of its own, so a fixed spacing cannot carry over into a -99 row. A failed
// ASSERT returns from this function only, so the comma test still goes on to restore the locale.
void ExpectSpacedTexts(char separator) {
  for (const SpacingCase& c : kSpacingCases) {
    const int chart = XrtCreateWindow("", 0, 0, 600, 400, nullptr, nullptr);
    ASSERT_GT(chart, 0);
    // Both axes get the same range, so one expected text serves x and y.
    ASSERT_EQ(XrtSetValues(chart, 1814, c.min, 1811, c.max, 1815, c.min, 1812, c.max, 0), 1);
    if (c.spacing != -99) {
      ASSERT_EQ(XrtSetValues(chart, 1798, c.spacing, 1799, c.spacing, 0), 1);
    }
    std::string expected = c.texts;
    for (char& ch : expected)
      if (ch == '.') ch = separator;
    EXPECT_EQ(AxisTexts(chart, 0), expected) << "x, spacing " << c.spacing;
    EXPECT_EQ(AxisTexts(chart, 1), expected) << "y, spacing " << c.spacing;
    XrtDestroy(chart);
  }
}

TEST(ChartAnnotation, NumbersShowTheDecimalsOfTheirSpacing) { ExpectSpacedTexts('.'); }

TEST(ChartAnnotation, NumbersShowTheDecimalsOfTheirSpacingUnderADecimalComma) {
  const std::string comma = commalocale::CommaLocaleName();
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  // Copied into a string because a later setlocale may overwrite the text its returned pointer
  // refers to.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(std::setlocale(LC_NUMERIC, comma.c_str()), nullptr);
  ExpectSpacedTexts(',');
  // The locale belongs to the whole process; left on the comma, it would reach tests run
  // afterwards that expect a point.
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(ChartAnnotation, Times) {
  EXPECT_EQ(ovch::FormatAxisTime(0, "", 1), "00:00:00");
  // 1970 has 365 days, so this many seconds after the epoch is midnight of 1 January 1971.
  EXPECT_EQ(ovch::FormatAxisTime(86400LL * 365, "", 4), "1971-01-01");
  EXPECT_EQ(ovch::FormatAxisTime(1700000000LL, "%Y/%m/%d %H:%M", 1), "2023/11/14 22:13");
}

TEST(ChartAnnotation, LogarithmicTicks) {
  ovch::AxisScale wide;
  wide.min = 0.01;
  wide.max = 1000;
  wide.logarithmic = true;
  // Five decades show powers of ten only; the two decades below have room for 2 and 5 as well. The
  // doubles are compared exactly.
  EXPECT_EQ(ovch::AxisTicks(wide), (std::vector<double>{0.01, 0.1, 1, 10, 100, 1000}));
  ovch::AxisScale narrow;
  narrow.min = 1;
  narrow.max = 100;
  narrow.logarithmic = true;
  EXPECT_EQ(ovch::AxisTicks(narrow), (std::vector<double>{1, 2, 5, 10, 20, 50, 100}));
  ovch::AxisScale nonPositive = narrow;
  // The copy is still marked logarithmic, but -1 has no logarithm, so the ticks must equal the
  // linear ones.
  nonPositive.min = -1;
  EXPECT_EQ(ovch::AxisTicks(nonPositive), ovch::TickValues(nonPositive)) << "a range through zero keeps linear ticks";
}

}  // namespace
