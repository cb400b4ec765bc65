// The group names that marked sets of a scores plot propose to Group
// Differences: whole values of an identifier column, or else primary names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"

namespace {

// Converts to std::string so that the assertions compare contents and print readable text on
// failure.
std::vector<std::string> Texts(const std::vector<CString>& texts) {
  std::vector<std::string> out;
  for (const CString& t : texts) out.emplace_back(t.GetString());
  return out;
}

// Observations 1-5 "low", 6-12 "mid", 13-20 "high" in column "Level".
class MarkedGroupLabelsTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so without this check the code
    // below would go on with a project that may not be set up.
    if (HasFatalFailure()) return;
    std::vector<CString> levels;
    for (int i = 1; i <= 20; ++i) levels.emplace_back(i <= 5 ? "low" : i <= 12 ? "mid" : "high");
    level = project.SetObservationIDColumn(1, "Level", levels);
    // Column 1 holds the primary names, so an added identifier column must get number 2 or higher.
    ASSERT_GE(level, 2);
    series.AddSeries(dataseriestest::Vector("t", 2), 0);
    series.SetXAxisSeries(0, dataseriestest::Vector("t", 1));
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  int level = 0;
  OzDataSeries series{OzDataSeries::Scatter, nullptr};
};

TEST_F(MarkedGroupLabelsTest, WholeValuesOfTheLabelColumnOrElsePrimaryNames) {
  struct Case {
    const char* what;
    std::vector<int> red, blue;
    std::vector<std::string> redLabels, blueLabels;
    std::string column;
  };
  // Leaves out 6 to 12, so the set covers "low" and "high" completely. The expected labels come as
  // "high", "low", although the "low" observations are listed first.
  std::vector<int> lowAndHigh = Range(1, 5);
  for (int i : Range(13, 20)) lowAndHigh.push_back(i);
  // A value stands for a set only when every observation carrying it is marked. Red 1 to 4 misses
  // observation 5 of "low" and falls back to m1 to m4, while blue, all of "mid", keeps its value
  // and the column. Blue {6, 7} misses 8 to 12, and then the column name is empty although red is
  // whole.
  const Case cases[] = {
      {"two whole values", Range(1, 5), Range(6, 12), {"low"}, {"mid"}, "Level"},
      {"one set of two values", lowAndHigh, {}, {"high", "low"}, {}, "Level"},
      {"red short of its value", Range(1, 4), Range(6, 12), {"m1", "m2", "m3", "m4"}, {"mid"}, "Level"},
      {"blue short of its value", Range(1, 5), {6, 7}, {"low"}, {"m6", "m7"}, ""},
  };
  series.ObservationLabelChoice.Column = level;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CString> red, blue;
    CString column;
    ASSERT_TRUE(series.GetMarkedGroupLabels(c.red, c.blue, red, blue, column));
    EXPECT_EQ(Texts(red), c.redLabels);
    EXPECT_EQ(Texts(blue), c.blueLabels);
    EXPECT_EQ(std::string(column.GetString()), c.column);
  }
}

TEST_F(MarkedGroupLabelsTest, ThePrimaryNamesNeverMakeAGroupColumn) {
  series.ObservationLabelChoice.Column = 1;
  std::vector<CString> red, blue;
  CString column;
  // The call still succeeds without a group column; an empty column name is a valid answer.
  ASSERT_TRUE(series.GetMarkedGroupLabels({3}, {}, red, blue, column));
  EXPECT_EQ(Texts(red), std::vector<std::string>{"m3"});
  EXPECT_TRUE(column.IsEmpty());
}

}  // namespace
