// Axis annotation: number-format texts as the chart layer builds them,
// times, and the ticks of logarithmic axes.
#include <gtest/gtest.h>

#include <string>

#include "platform/charts/ch2d/ChartAnnotation2D.h"

namespace {

TEST(ChartAnnotation, NumberFormatTexts) {
  struct Case {
    double value;
    int precision;
    const char* format;
    const char* expected;
  };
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

TEST(ChartAnnotation, Times) {
  EXPECT_EQ(ovch::FormatAxisTime(0, "", 1), "00:00:00");
  EXPECT_EQ(ovch::FormatAxisTime(86400LL * 365, "", 4), "1971-01-01");
  EXPECT_EQ(ovch::FormatAxisTime(1700000000LL, "%Y/%m/%d %H:%M", 1), "2023/11/14 22:13");
}

TEST(ChartAnnotation, LogarithmicTicks) {
  ovch::AxisScale wide;
  wide.min = 0.01;
  wide.max = 1000;
  wide.logarithmic = true;
  EXPECT_EQ(ovch::AxisTicks(wide), (std::vector<double>{0.01, 0.1, 1, 10, 100, 1000}));
  ovch::AxisScale narrow;
  narrow.min = 1;
  narrow.max = 100;
  narrow.logarithmic = true;
  EXPECT_EQ(ovch::AxisTicks(narrow), (std::vector<double>{1, 2, 5, 10, 20, 50, 100}));
  ovch::AxisScale nonPositive = narrow;
  nonPositive.min = -1;
  EXPECT_EQ(ovch::AxisTicks(nonPositive), ovch::TickValues(nonPositive)) << "a range through zero keeps linear ticks";
}

}  // namespace
