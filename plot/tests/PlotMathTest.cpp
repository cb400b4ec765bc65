// The numeric plot helpers against scipy (normal distribution, natural
// cubic spline; numbers in tests/data from make_plot2d_reference.py), and
// the text lists handed to the chart controls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/chart/TextLists.h"
#include "plot/window/FooterFormatter.h"
#include "plot/tests/PlotTestSupport.h"
#include "plot/views/PlotMath.h"
#include "plot/views/PlotTextHelpers.h"
#include "utilities/Exception.h"

namespace {

// One line of a reference file. The tag decides what the numbers mean: "q" rows hold a probability
// and its quantile, "p" rows a spline input point, and the tests take a row with another tag as a
// z and its probability or as an expected curve point.
struct Row {
  std::string tag;
  double a, b;
};

// Lines that do not parse as a word and two numbers are skipped, and a file that cannot be opened
// gives an empty vector. Callers therefore check the row count first, or their loops would pass
// without comparing anything.
std::vector<Row> ReadRows(const char* name) {
  std::vector<Row> rows;
  std::ifstream in(plottest::DataFile(name));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Row r;
    if (fields >> r.tag >> r.a >> r.b) rows.push_back(r);
  }
  return rows;
}

}  // namespace

TEST(AdjustRange, WidensAndNarrowsAroundTheCentre) {
  // Half the width is multiplied by the factor about the centre: -2..4 has centre 1 and half width
  // 3, so 1.1 gives 1 ± 3.3, or -2.3..4.3. Equal limits still open up, and -99 as either limit
  // leaves both as they were.
  struct Case {
    double min, max, factor, wantMin, wantMax;
  } cases[] = {
      {0, 10, 0.5, 2.5, 7.5},       {0, 10, 2, -5, 15},          {5, 5, 2, 4.95, 5.05},
      {1000, 1000, 2, 995, 1005},   {0, 10, 1, 0, 10},           {-99, 10, 2, -99, 10},
      {3, -99, 2, 3, -99},          {-2, 4, 1.1, -2.3, 4.3},
  };
  for (const Case& c : cases) {
    // AdjustRange writes its result into its arguments, so it gets copies and the messages can
    // still print the input.
    double lo = c.min, hi = c.max;
    OvPlot::AdjustRange(lo, hi, c.factor);
    EXPECT_NEAR(lo, c.wantMin, 1e-12) << c.min << " " << c.max << " " << c.factor;
    EXPECT_NEAR(hi, c.wantMax, 1e-12) << c.min << " " << c.max << " " << c.factor;
  }
}

TEST(NormalDistribution, MatchesScipy) {
  const std::vector<Row> rows = ReadRows("normal_reference.txt");
  ASSERT_EQ(rows.size(), 999u + 121u);
  int quantiles = 0, probabilities = 0;
  for (const Row& r : rows) {
    if (r.tag == "q") {
      // The looser tolerance is the step at which the bisection stops; probabilities are held to
      // 1e-7.
      EXPECT_NEAR(NormalQuantile(r.a), r.b, 0.001) << "p = " << r.a;
      ++quantiles;
    } else {
      EXPECT_NEAR(NormalProbability(r.a), r.b, 1e-7) << "z = " << r.a;
      ++probabilities;
    }
  }
  // The total alone would not show a mistyped tag, because a tag other than "q" is counted as a
  // probability.
  EXPECT_EQ(quantiles, 999);
  EXPECT_EQ(probabilities, 121);
}

TEST(NormalDistribution, ExactValuesOfTheRule) {
  EXPECT_EQ(NormalProbability(0), 0.5);
  // The true tail beyond 6 is about 1e-9, which a double can still tell from 0 and 1, so equality
  // here demands a cut to the exact limits.
  EXPECT_EQ(NormalProbability(6), 1.0);
  EXPECT_EQ(NormalProbability(-6), 0.0);
  // This is 3/8192, near the true 0 but not on it. Comparing it exactly pins the halving steps:
  // another start interval or stop width could pass the scipy test and still fail here.
  EXPECT_DOUBLE_EQ(NormalQuantile(0.5), 0.0003662109375) << "the bisection does not stop on the exact value";
  EXPECT_DOUBLE_EQ(NormalQuantile(0.975), 1.9603271484375);
  // The quantiles at 0 and 1 are infinite, yet these inputs give a plain 0, with no infinity, NaN
  // or exception to warn the caller.
  EXPECT_EQ(NormalQuantile(0), 0.0);
  EXPECT_EQ(NormalQuantile(1), 0.0);
  EXPECT_EQ(NormalQuantile(std::nan("")), 0.0) << "not a probability";
}

TEST(Spline, NaturalSplineMatchesScipyCubicSpline) {
  const std::vector<Row> rows = ReadRows("spline_reference.txt");
  std::vector<float> x, y;
  std::vector<Row> samples;
  for (const Row& r : rows) {
    if (r.tag == "p") {
      x.push_back(static_cast<float>(r.a));
      y.push_back(static_cast<float>(r.b));
    } else {
      samples.push_back(r);
    }
  }
  ASSERT_EQ(x.size(), 6u);
  ASSERT_EQ(samples.size(), 50u);
  // The curve function gets bare pointers and counts, so both output arrays must have room for the
  // 50 points asked for.
  std::vector<float> xOut(50), yOut(50);
  ASSERT_TRUE(MakeSplineCurve(x.data(), y.data(), 6, 50, 1e30, 1e30, xOut.data(), yOut.data()));
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_NEAR(xOut[i], samples[i].a, 1e-5) << i;
    EXPECT_NEAR(yOut[i], samples[i].b, 1e-5) << i;
  }
  // Compared exactly, so an end point reached by adding up rounded steps would fail.
  EXPECT_EQ(xOut[49], x[5]) << "the last output point is the last input point";
  EXPECT_EQ(yOut[49], y[5]);
}

TEST(Spline, UnsortedPointsAreSortedAndBadInputMakesNoCurve) {
  // The points lie on y = x * x. Each y must move with its x: sorting x alone would leave 4 as the
  // last y instead of 9.
  const float x[] = {3, 0, 1, 2}, y[] = {9, 0, 1, 4};
  std::vector<float> xOut(7, -1), yOut(7, -1);
  ASSERT_TRUE(MakeSplineCurve(x, y, 4, 7, 1e30, 1e30, xOut.data(), yOut.data()));
  EXPECT_EQ(xOut[0], 0);
  EXPECT_EQ(xOut[6], 3);
  EXPECT_EQ(yOut[6], 9);

  const float twoX[] = {0, 2}, twoY[] = {1, 5};
  ASSERT_TRUE(MakeSplineCurve(twoX, twoY, 2, 5, 1e30, 1e30, xOut.data(), yOut.data()));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(yOut[i], 1 + 2 * xOut[i], 1e-6) << "two points give a straight line";

  const float repeated[] = {0, 1, 1}, ry[] = {0, 1, 2};
  // Refused in turn are a repeated x, a single input point and a single output point. One vector
  // can serve as both outputs because a refused call writes nothing, which the -7 fill proves.
  std::vector<float> untouched(5, -7);
  EXPECT_FALSE(MakeSplineCurve(repeated, ry, 3, 5, 1e30, 1e30, untouched.data(), untouched.data()));
  EXPECT_FALSE(MakeSplineCurve(twoX, twoY, 1, 5, 1e30, 1e30, untouched.data(), untouched.data()));
  EXPECT_FALSE(MakeSplineCurve(twoX, twoY, 2, 1, 1e30, 1e30, untouched.data(), untouched.data()));
  for (float v : untouched) EXPECT_EQ(v, -7);
}

TEST(TextLists, SplitAndJoin) {
  // "\r\n" is one break, but a lone "\r" counts too, so "a\r\r\nb" has an empty line in the
  // middle. A break at the end adds an empty last line, while empty text has no lines at all.
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},     {"a\nb", {"a", "b"}},       {"a\r\r\nb", {"a", "", "b"}},
      {"end\n", {"end", ""}},      {"", {}},                   {"one", {"one"}},
  };
  for (const Case& c : cases) {
    char** lines = SplitLines(c.text);
    ASSERT_NE(lines, nullptr);
    std::vector<std::string> got;
    // A null pointer ends the list. The texts are copied out because FreeLines releases them.
    for (int i = 0; lines[i]; ++i) got.emplace_back(lines[i]);
    EXPECT_EQ(got, c.lines) << c.text;
    FreeLines(lines);
  }
  char** lf = SplitLines("x\ny");
  // Joining writes "\r\n" whatever break the text came with, so a split and join does not give
  // "\n" text back unchanged.
  EXPECT_STREQ(static_cast<const char*>(JoinLines(lf)), "x\r\ny");
  FreeLines(lf);
  EXPECT_TRUE(JoinLines(nullptr).IsEmpty());
  FreeLines(nullptr);
  // Null text still gives a list, holding just the end marker, and it has to be freed like the
  // others.
  char** none = SplitLines(nullptr);
  EXPECT_EQ(none[0], nullptr);
  FreeLines(none);
}

TEST(TextLists, MoreThanAHundredLinesKeepTheFirstHundred) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "l" + std::to_string(i) + "\n";
  char** lines = SplitLines(text.c_str());
  int count = 0;
  while (lines[count]) ++count;
  // The text splits into 151 lines, counting the empty one after the last break. Those past the
  // hundredth are dropped without an error.
  EXPECT_EQ(count, 100);
  EXPECT_STREQ(lines[99], "l99");
  FreeLines(lines);
}

TEST(TextLists, BuiltListsAndRepeats) {
  char** list = MakeTextList({"a", "", "c"});
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list[0], nullptr) << "the placeholder";
  // The texts start at index 1, after the placeholder. An empty text is a real entry; the list
  // ends at the null pointer.
  EXPECT_STREQ(list[1], "a");
  EXPECT_STREQ(list[2], "");
  EXPECT_STREQ(list[3], "c");
  EXPECT_EQ(list[4], nullptr);
  FreeTextList(list);
  EXPECT_STREQ(static_cast<const char*>(RepeatText("ab", 3)), "ababab");
  EXPECT_TRUE(RepeatText("ab", 0).IsEmpty());
  EXPECT_TRUE(RepeatText("ab", -2).IsEmpty());
}

// A built list reaches the footer text by text, empty ones included, and
// the footer keeps its own column width.
TEST(TextLists, BuiltListGoesIntoTheFooterAsItIs) {
  FooterFormatter footer;
  footer.AddColumn("abc");
  char** list = MakeTextList({"x", "", "y"});
  ASSERT_NE(list, nullptr);
  AddListToFooter(list, footer);
  // Freed before the footer is formatted, so the footer must not depend on the list's memory.
  FreeTextList(list);
  EXPECT_EQ(footer.GetColumnWidth(), 3);
  // Every column is padded to 3 and followed by a space: "abc ", "x   ", four blanks for the empty
  // text, then "y   ".
  EXPECT_STREQ(static_cast<const char*>(footer.FormatFooter()), "abc x       y   \r\n");
  FooterFormatter untouched;
  AddListToFooter(nullptr, untouched);
  char** empty = MakeTextList({});
  AddListToFooter(empty, untouched);
  FreeTextList(empty);
  EXPECT_TRUE(untouched.FormatFooter().IsEmpty());
}

TEST(TimeFormatCheck, RejectsUnknownConversions) {
  EXPECT_TRUE(OvPlot::IsValidTimeFormat("%Y-%m-%d %H:%M:%S"));
  EXPECT_TRUE(OvPlot::IsValidTimeFormat("100%% at %Ec"));
  EXPECT_FALSE(OvPlot::IsValidTimeFormat("%Q"));
  EXPECT_FALSE(OvPlot::IsValidTimeFormat("ends with %"));
  try {
    // The checking form throws where IsValidTimeFormat returns false.
    OvPlot::CheckDateTimeFormat("%Y %K");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(static_cast<const char*>(e.Why()), "Invalid date/time format.");
  }
}
