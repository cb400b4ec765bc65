/*
 * Checks the numbers behind the find pane's value sliders and the sorting of its value lists.
 * SetValues drops missing values and sorts the rest, Build then plans rows and headings for an
 * operator, and PickValue turns a slider position back into the text of a value. SetValues has to
 * come first, since ranges, default positions and picks all depend on the values it kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/find/FindArguments.h"
#include "app/taskpane/find/FindValuePicker.h"

namespace {

// Reduces a plan to its row ids, so one comparison covers both which sliders appear and their
// order.
std::vector<int> PickerIds(const FindSliderPlan& plan) {
  std::vector<int> ids;
  for (const FindSliderRow& r : plan.Rows) ids.push_back(r.Id);
  return ids;
}

TEST(FindValuePickerTest, PercentagesAndCountsPickFromTheSortedValues) {
  FindValueSliders sliders;
  // 1 ... 11 in scrambled order with missing values that must not count.
  sliders.SetValues({7, 3, -99, 11, 1, 5, 9, 2, 4, 6, 8, 10, -99});
  ASSERT_EQ(sliders.GetSortedValues().size(), 11u);
  // The sorted values are 1 to 11. Ten percent of eleven is 1.1, which lands one step in from the
  // end: 10 from the top, 2 from the bottom. Counts start at one, so top count 3 gives 9. Full
  // percent stops at the last value instead of running past it. Position 50 of the value slider is
  // halfway from 1 to 11, which is 6. An id raised by FindCaptionOffset picks like its slider.
  const struct {
    int id, position;
    const char* expected;
  } cases[] = {
      {FindSliderTopPercent, 10, "10"},    {FindSliderBottomPercent, 10, "2"},
      {FindSliderTopCount, 3, "9"},        {FindSliderBottomCount, 3, "3"},
      {FindSliderTopPercent, 100, "1"},    {FindSliderBottomPercent, 0, "1"},
      {FindSliderTopCount, 11, "1"},       {FindSliderBottomCount, 1, "1"},
      {FindSliderValue, 50, "6"},          {FindSliderTopCount + FindCaptionOffset, 1, "11"},
  };
  for (const auto& c : cases) {
    CString text;
    ASSERT_TRUE(sliders.PickValue(c.id, c.position, text)) << c.id;
    EXPECT_EQ(std::string(text), c.expected) << c.id << " at " << c.position;
  }
  // Percentage and count positions are remembered for the next popup.
  EXPECT_EQ(sliders.TopCount, 1);
  // The last bottom percentage picked in the table was 0, and it replaced the earlier 10.
  EXPECT_EQ(sliders.BottomPercent, 0);
  CString untouched = "x";
  // An id that PickValue does not handle returns false and leaves the caller's text as it was.
  EXPECT_FALSE(sliders.PickValue(1074, 3, untouched));
  EXPECT_EQ(std::string(untouched), "x");
}

TEST(FindValuePickerTest, CountSlidersStartByTheNumberOfValues) {
  // The pairs sit on both sides of the steps: 19 values start at 5 and 20 at 10, 1000 still at 10
  // and 1001 at 100.
  const std::pair<int, int> cases[] = {{10, 5}, {19, 5}, {20, 10}, {500, 10}, {1000, 10},
                                       {1001, 100}, {5000, 100}, {10000, 100}, {20000, 1000}};
  for (auto [n, expected] : cases) {
    EXPECT_EQ(DefaultFindCount(n), expected) << n;
    FindValueSliders sliders;
    sliders.SetValues(std::vector<float>(n, 1.0f));
    const FindSliderPlan plan = sliders.Build(FindOpEqual, "");
    ASSERT_EQ(plan.Rows.size(), 5u);
    // Row 3 is a count slider, so its range ends at the number of values.
    EXPECT_EQ(plan.Rows[3].Position, std::min(expected, n)) << n;
    EXPECT_EQ(plan.Rows[3].RangeMax, n);
  }
}

TEST(FindValuePickerTest, OperatorDecidesWhichSlidersShow) {
  FindValueSliders sliders;
  sliders.SetValues({1, 2, 3});
  EXPECT_EQ(PickerIds(sliders.Build(FindOpGreater, "")),
            (std::vector<int>{FindSliderValue, FindSliderTopPercent, FindSliderTopCount}));
  EXPECT_EQ(PickerIds(sliders.Build(FindOpLessEqual, "")),
            (std::vector<int>{FindSliderValue, FindSliderBottomPercent, FindSliderBottomCount}));
  const FindSliderPlan all = sliders.Build(FindOpEqual, "2");
  EXPECT_EQ(all.Rows.size(), 5u);
  // The value 2 lies halfway between 1 and 3, hence position 50.
  EXPECT_EQ(all.Rows[0].Position, 50);
  ASSERT_EQ(all.Headings.size(), 3u);
  EXPECT_EQ(std::string(all.Headings[0]), "Select by value (min: 1, max: 3)");
  EXPECT_EQ(std::string(all.Headings[2]), "Select by number of $(Observation;pl) (count: 3)");
}

TEST(FindValuePickerTest, EqualValuesAndNoValuesAreSafe) {
  // With equal ends there is no span to divide by, so the position is 0. Values outside the range
  // are held at 0 or 100.
  EXPECT_EQ(FindValuePosition(4, 4, 4), 0);
  EXPECT_EQ(FindValuePosition(5, 0, 10), 50);
  EXPECT_EQ(FindValuePosition(50, 0, 10), 100);
  EXPECT_EQ(FindValuePosition(-5, 0, 10), 0);
  FindValueSliders equal;
  equal.SetValues({4, 4, 4});
  EXPECT_EQ(equal.Build(FindOpEqual, "4").Rows[0].Position, 0);
  FindValueSliders none;
  // When every value is missing there is nothing to slide over: the plan has no rows and a pick
  // fails.
  none.SetValues({-99, -99});
  const FindSliderPlan plan = none.Build(FindOpEqual, "");
  EXPECT_TRUE(plan.Rows.empty());
  CString text;
  EXPECT_FALSE(none.PickValue(FindSliderTopCount, 1, text));
}

TEST(FindValuePickerTest, IdentifierGallerySortsNumericRunsAndDropsDuplicates) {
  const auto ids = SortFindIdValues({"B1", "A10", "A9", "A9", "a9"});
  ASSERT_EQ(ids.size(), 4u);
  // "A9" and "a9" both stay, because only exact duplicates are dropped. Their order is left open,
  // so just the part after the letter is compared.
  EXPECT_EQ(std::string(ids[0]).substr(1), "9");
  EXPECT_EQ(std::string(ids[2]), "A10");
  EXPECT_EQ(std::string(ids[3]), "B1");
  const auto row = SortFindRowValues({"10", "9", "9"});
  // Unlike the identifier list, row values keep their duplicates; 9 still sorts before 10 by
  // number.
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(std::string(row[0]), "9");
  EXPECT_EQ(std::string(row[2]), "10");
}

}  // namespace
