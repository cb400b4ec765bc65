// The find pane's search: marks in SelectedItems, the MarkingChanged
// notice, and the automatic search on the test clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/project/SelectedItems.h"
#include "app/taskpane/find/FindSearch.h"
#include "app/tests/taskpane/CsvFindSource.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

FindArguments SearchCond(int kind, int index, const char* name, bool isText, int op, const char* value) {
  FindArguments a;
  a.FieldKind = kind;
  a.FieldIndex = index;
  a.FieldName = name;
  a.IsText = isText;
  a.Operator1 = op;
  a.Value1 = value;
  return a;
}

class FindSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    search.CollectConditions = [this] { return conditions; };
    search.GetSource = [this]() -> FindValueSource* { return &source; };
    search.GetMarks = [this] { return &marks; };
    notices = ApplicationSignals::Instance().MarkingChanged.connect([this](OzDataSeriesHolder* h) {
      ++marked;
      EXPECT_EQ(h, nullptr);
    });
    ASSERT_TRUE(search.Create(nullptr, "find", 0, CRect(0, 0, 10, 10), nullptr, 0));
  }

  ui::test::Driver driver;
  CsvFindSource source{std::string(OZ_TEST_DATA_DIR) + "/find_cases.csv"};
  SelectedItems marks{false};
  FindSearch search;
  std::vector<FindArguments> conditions;
  int marked = 0;
  boost::signals2::scoped_connection notices;
};

TEST_F(FindSearchTest, ObservationSearchMarksTheWorkset) {
  search.FindMode = FindSearch::ObservationMode;
  marks.SecondaryDatasetMarks[0] = {4};
  conditions = {SearchCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "80"),
                FindArguments()};  // the empty "And..." group is left out
  ASSERT_TRUE(search.RunFind(true));
  EXPECT_EQ(marks.PrimaryDatasetMarks[0], (std::set<int>{1, 5, 8}));
  EXPECT_TRUE(marks.SecondaryDatasetMarks.empty());
  EXPECT_EQ(marked, 1);
  // The pane's own notice emptied the conditions before they were kept.
  EXPECT_EQ(search.LastArguments.size(), 1u);
  // Unchanged conditions do not search again unless forced.
  EXPECT_FALSE(search.RunFind(false));
  EXPECT_EQ(marked, 1);
  // Marking from elsewhere makes the next automatic search run.
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  EXPECT_TRUE(search.LastArguments.empty());
  EXPECT_TRUE(search.RunFind(false));
}

TEST_F(FindSearchTest, TwoGroupsMarkGroupOneBlueAndGroupTwoRed) {
  search.FindMode = FindSearch::ObservationMode;
  search.TwoGroups = true;
  conditions = {SearchCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "50"),
                SearchCond(FindVariableValues, 3, "Colour", true, FindOpEqual, "blue")};
  ASSERT_TRUE(search.HasTwoNamedGroups());
  ASSERT_TRUE(search.RunFind(true));
  EXPECT_EQ(marks.SecondaryDatasetMarks[0], (std::set<int>{1, 6}));
  EXPECT_EQ(marks.PrimaryDatasetMarks[0], (std::set<int>{2, 5, 8}));
  // One named group only: an ordinary search.
  conditions[1] = FindArguments();
  EXPECT_FALSE(search.HasTwoNamedGroups());
  ASSERT_TRUE(search.RunFind(true));
  EXPECT_EQ(marks.PrimaryDatasetMarks[0], (std::set<int>{1, 5, 6, 8}));
  EXPECT_TRUE(marks.SecondaryDatasetMarks.empty());
}

TEST_F(FindSearchTest, VariableSearchMarksVariables) {
  marks.MarkedDatasetVariables = {3};
  conditions = {SearchCond(FindVariableIdRow, 1, "Primary ID", true, FindOpEndsWith, "URE")};
  ASSERT_TRUE(search.RunFind(true));
  EXPECT_EQ(marks.MarkedDatasetVariables, (std::set<int>{1, 2}));
}

TEST_F(FindSearchTest, NothingIsSearchedWithoutACompleteConditionOrProject) {
  search.FindMode = FindSearch::ObservationMode;
  marks.PrimaryDatasetMarks[0] = {3};
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "abc")};
  EXPECT_FALSE(search.RunFind(true));
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "5")};
  search.GetSource = []() -> FindValueSource* { return nullptr; };
  EXPECT_FALSE(search.RunFind(true));
  EXPECT_EQ(marks.PrimaryDatasetMarks[0], (std::set<int>{3}));
  EXPECT_EQ(marked, 0);
}

TEST_F(FindSearchTest, AutomaticSearchWaitsForTheLastChange) {
  search.FindMode = FindSearch::ObservationMode;
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "5")};
  search.ConditionChanged();
  driver.AdvanceClock(60);
  search.ConditionChanged();  // typing goes on: the wait starts again
  driver.AdvanceClock(99);
  EXPECT_EQ(marked, 0);
  driver.AdvanceClock(1);
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(marks.PrimaryDatasetMarks[0], (std::set<int>{1, 4}));
  // The timer fires once per change.
  driver.AdvanceClock(1000);
  EXPECT_EQ(marked, 1);
  // A removed group waits longer.
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "7")};
  search.GroupRemoved();
  driver.AdvanceClock(499);
  EXPECT_EQ(marked, 1);
  driver.AdvanceClock(1);
  EXPECT_EQ(marked, 2);
  // Switched off: changes do not search.
  search.AutoFind = false;
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "3")};
  search.ConditionChanged();
  driver.AdvanceClock(1000);
  EXPECT_EQ(marked, 2);
}

std::vector<int>* g_findCursors = nullptr;

// A search that runs shows the wait cursor while it marks and the cursor
// from before after; one that has nothing to do leaves the cursor alone.
TEST_F(FindSearchTest, ASearchMarksUnderTheWaitCursor) {
  search.FindMode = FindSearch::ObservationMode;
  std::vector<int> shown;
  g_findCursors = &shown;
  SetCursor(LoadStandardCursor(IDC_ARROW));
  ui::SetCursorShower([](int id) { g_findCursors->push_back(id); });
  int cursorWhileMarking = 0;
  search.GetMarks = [&] {
    cursorWhileMarking = CursorId(GetCursor());
    return &marks;
  };
  conditions = {SearchCond(FindVariableValues, 2, "Pressure", false, FindOpEqual, "5")};
  EXPECT_TRUE(search.RunFind(false));
  EXPECT_EQ(cursorWhileMarking, IDC_WAIT);
  EXPECT_EQ(shown, (std::vector<int>{IDC_WAIT, IDC_ARROW}));
  shown.clear();
  EXPECT_FALSE(search.RunFind(false));  // the same conditions again
  conditions = {FindArguments()};
  EXPECT_FALSE(search.RunFind(true));  // no complete condition
  ui::SetCursorShower(nullptr);
  g_findCursors = nullptr;
  EXPECT_TRUE(shown.empty());
  SetCursor(nullptr);
}

}  // namespace
