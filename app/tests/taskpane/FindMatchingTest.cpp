// Conditions of the find pane matched against data/find_cases.csv; the
// expected numbers come from find_cases_reference.py, plain row filters
// written apart from the matching code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/find/FindArguments.h"
#include "app/taskpane/find/FindMatching.h"
#include "app/tests/taskpane/CsvFindSource.h"

namespace {

// Field numbers of the fixture: ID columns Obs 1, Code 2; variables
// Temperature 1, Pressure 2, Colour 3 (qualitative).
FindArguments FindCond(int kind, int index, const char* name, bool isText, int op1, const char* v1, int conj = 0,
                       int op2 = 0, const char* v2 = "") {
  // With the last three arguments left out, the condition has one operator and one value.
  FindArguments a;
  a.FieldKind = kind;
  a.FieldIndex = index;
  a.FieldName = name;
  a.IsText = isText;
  a.Operator1 = op1;
  a.Value1 = v1;
  a.Conjunction = conj;
  a.Operator2 = op2;
  a.Value2 = v2;
  return a;
}

FindArguments CodeCond(int op, const char* v) { return FindCond(FindObservationIdColumn, 2, "Code", true, op, v); }
FindArguments PressureCond(int op, const char* v) {
  return FindCond(FindVariableValues, 2, "Pressure", false, op, v);
}

// The expected numbers count from 1 and are in ascending order, as the whole lists are compared.
struct FindCase {
  const char* name;
  std::vector<FindArguments> conditions;
  std::vector<int> expected;
};

class FindMatchingTest : public ::testing::Test {
protected:
  // Each test gets a new fixture object, so the table is read afresh for every one.
  CsvFindSource source{std::string(OZ_TEST_DATA_DIR) + "/find_cases.csv"};
};

TEST_F(FindMatchingTest, ObservationCasesMatchTheReferenceFilters) {
  // A file that cannot be opened gives a source with no rows; this stops the test here instead of
  // failing every case below.
  ASSERT_EQ(source.GetNumObservations(), 8);
  const FindArguments temperatureTails =
      FindCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "80", FindConjunctionOr, FindOpLess,
               "20");
  // Text equality ignores case: abc finds ABC and abc, items 1 and 7. For > 10 the identifiers
  // count as numbers, so 17, 27 and 11 match and ABC does not. Item 2 has no pressure: it is found
  // by != 5 but not by < 5, although its stored code -99 is lower. Several conditions narrow the
  // result one after another.
  const std::vector<FindCase> cases = {
      {"code = abc", {CodeCond(FindOpEqual, "abc")}, {1, 7}},
      {"code contains 7", {CodeCond(FindOpContains, "7")}, {2, 3, 8}},
      {"pressure < 5", {PressureCond(FindOpLess, "5")}, {5, 7}},
      {"pressure != 5", {PressureCond(FindOpNotEqual, "5")}, {2, 3, 5, 6, 7, 8}},
      {"pressure is missing", {PressureCond(FindOpMissing, "")}, {2}},
      {"code > 10", {CodeCond(FindOpGreater, "10")}, {2, 3, 6}},
      {"temperature >= 80 or < 20", {temperatureTails}, {1, 2, 3, 5, 8}},
      {"temperature >= 10 and <= 2",
       {FindCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "10", FindConjunctionAnd,
                 FindOpLessEqual, "2")},
       {}},
      {"colour = RED", {FindCond(FindVariableValues, 3, "Colour", true, FindOpEqual, "RED")}, {1, 3, 6}},
      {"colour is missing", {FindCond(FindVariableValues, 3, "Colour", true, FindOpMissing, "")}, {7}},
      {"obs begins with o and temperature > 50",
       {FindCond(FindObservationIdColumn, 1, "Obs", true, FindOpBeginsWith, "o"),
        FindCond(FindVariableValues, 1, "Temperature", false, FindOpGreater, "50")},
       {1, 5, 8}},
  };
  // The last argument chooses what is searched: true for observations, false for variables.
  for (const FindCase& c : cases)
    EXPECT_EQ(FindMatchingItems(c.conditions, source, true), c.expected) << c.name;
}

// A typed number compares as a number: <= 11 finds 9 and 11, though as text 9 would come after 11.
// A typed -99 compares as text instead, and its minus sign sorts before digits and letters, so no
// identifier is below it and all eight are above.
TEST_F(FindMatchingTest, TextOperatorsOnIdentifiers) {
  // Identifiers ABC 17 27 A 9 11 abc X7.
  const std::vector<std::pair<FindArguments, std::vector<int>>> cases = {
      {CodeCond(FindOpBeginsWith, "a"), {1, 4, 7}},
      {CodeCond(FindOpEndsWith, "7"), {2, 3, 8}},
      {CodeCond(FindOpNotContains, "7"), {1, 4, 5, 6, 7}},
      {CodeCond(FindOpNotEqual, "ABC"), {2, 3, 4, 5, 6, 8}},
      // Not a number: the texts are compared ignoring case.
      {CodeCond(FindOpGreaterEqual, "abc"), {1, 7, 8}},
      {CodeCond(FindOpLessEqual, "11"), {5, 6}},
      // The missing-value code typed on a text field is a text like any
      // other, not "no value" (which would keep or drop everything alike).
      {CodeCond(FindOpLess, "-99"), {}},
      {CodeCond(FindOpGreater, "-99"), {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& [condition, expected] : cases)
    EXPECT_EQ(FindMatchingItems({condition}, source, true), expected)
        << condition.GetSummary().GetString() << " (" << condition.Value1.GetString() << ")";
}

TEST_F(FindMatchingTest, VariableModeMatchesNamesAndRowValues) {
  // Temperature and Pressure contain "ure" and Colour does not. The last check adds a condition
  // for observations that no code meets, and the result must still be these two.
  const FindArguments name = FindCond(FindVariableIdRow, 1, "Primary ID", true, FindOpContains, "ure");
  EXPECT_EQ(FindMatchingItems({name}, source, false), (std::vector<int>{1, 2}));
  // Observation 1's values 85, 5, red: "> 10" compares the numbers only.
  const FindArguments row = FindCond(FindObservationValues, 1, "O1", false, FindOpGreater, "10");
  EXPECT_EQ(FindMatchingItems({row}, source, false), (std::vector<int>{1}));
  // A condition of the other mode ends the narrowing.
  EXPECT_EQ(FindMatchingItems({name, CodeCond(FindOpEqual, "zzz")}, source, false), (std::vector<int>{1, 2}));
}

TEST_F(FindMatchingTest, TwoGroupsGiveGroupOneWithoutGroupTwo) {
  const std::vector<FindArguments> groups = {
      FindCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "50"),
      FindCond(FindVariableValues, 3, "Colour", true, FindOpEqual, "blue")};
  // Items 5 and 8 meet both conditions, being above 50 and blue. They go to the second group only,
  // which leaves 1 and 6 in the first.
  std::vector<int> g1, g2;
  FindTwoGroups(groups, source, g1, g2);
  EXPECT_EQ(g1, (std::vector<int>{1, 6}));
  EXPECT_EQ(g2, (std::vector<int>{2, 5, 8}));
  // The vectors still hold the earlier groups, so a single condition must empty them, not just
  // leave them alone.
  FindTwoGroups({groups[0]}, source, g1, g2);
  EXPECT_TRUE(g1.empty());
  EXPECT_TRUE(g2.empty());
}

TEST(FindArgumentsTest, CompletenessAndSummary) {
  FindArguments tails =
      FindCond(FindVariableValues, 1, "Temperature", false, FindOpGreaterEqual, "80", FindConjunctionOr, FindOpLess,
               "20");
  EXPECT_TRUE(tails.IsComplete());
  EXPECT_EQ(std::string(tails.GetSummary()), "Temperature >= 80 or < 20");
  EXPECT_EQ(std::string(FindCond(2, 1, "Primary ID", true, FindOpBeginsWith, "A").GetSummary()),
            "Primary ID begins with A");
  EXPECT_EQ(std::string(PressureCond(FindOpMissing, "").GetSummary()), "Pressure is missing");

  struct Incomplete {
    const char* why;
    FindArguments a;
  };
  // Apart from the pressure cases, each entry is the condition T = 1 with a part left out or a
  // second half begun but not finished.
  const std::vector<Incomplete> incomplete = {
      {"no field", FindCond(4, 1, "", false, FindOpEqual, "1")},
      {"no operator", FindCond(4, 1, "T", false, FindOpNone, "1")},
      {"no value", FindCond(4, 1, "T", false, FindOpEqual, "")},
      {"conjunction without second operator", FindCond(4, 1, "T", false, FindOpEqual, "1", FindConjunctionOr)},
      {"second value missing", FindCond(4, 1, "T", false, FindOpEqual, "1", FindConjunctionOr, FindOpLess, "")},
      // A word on a numeric field would read as the missing-value code and
      // find every missing value.
      {"word on a numeric field", PressureCond(FindOpEqual, "abc")},
      {"word as second numeric value",
       FindCond(4, 2, "Pressure", false, FindOpEqual, "1", FindConjunctionOr, FindOpLess, "x")},
  };
  for (const Incomplete& c : incomplete) {
    EXPECT_FALSE(c.a.IsComplete()) << c.why;
    // An incomplete condition has an empty summary instead of a partial one.
    EXPECT_TRUE(c.a.GetSummary().IsEmpty()) << c.why;
  }
  // The same word was refused on the numeric field above; on a text field it is an ordinary value.
  EXPECT_TRUE(CodeCond(FindOpEqual, "abc").IsComplete());
  EXPECT_TRUE(PressureCond(FindOpNotMissing, "").IsComplete());
}

TEST(FindArgumentsTest, OperatorListsDefaultsAndMirror) {
  EXPECT_EQ(GetOperatorItems(true, false).size(), 12u);
  const auto numeric = GetOperatorItems(false, true);
  ASSERT_EQ(numeric.size(), 9u);
  EXPECT_EQ(numeric[0].Code, 0);
  EXPECT_STREQ(numeric[7].Text, "is missing value");
  EXPECT_EQ(GetDefaultOperator(true, FindObservationIdColumn), FindOpBeginsWith);
  EXPECT_EQ(GetDefaultOperator(false, FindVariableValues), FindOpGreaterEqual);
  // For text the default depends on the kind of field as well: an identifier starts with "begins
  // with", a variable's values with "equal".
  EXPECT_EQ(GetDefaultOperator(true, FindVariableValues), FindOpEqual);
  // Codes 2 and 4 change places, as do 3 and 5, while 1 and 9 stay as they are. Mirroring any of
  // these twice gives the first code back.
  const std::vector<std::pair<int, int>> mirror = {{2, 4}, {3, 5}, {4, 2}, {5, 3}, {1, 1}, {9, 9}};
  for (auto [op, expected] : mirror) EXPECT_EQ(MirrorOperator(op), expected) << op;
}

// Matching ignores case, yet abc and ABC count as different searches. The field is told apart by
// kind and index, so another display name changes nothing.
TEST(FindArgumentsTest, SameSearchIgnoresTheNameButNotTheValueCase) {
  FindArguments a = CodeCond(FindOpEqual, "abc"), b = a;
  b.FieldName = "Other";
  EXPECT_TRUE(SameSearches({a}, {b}));
  b.Value1 = "ABC";
  EXPECT_FALSE(SameSearches({a}, {b}));
  // Lists of different length are different searches, even when the extra condition repeats the
  // first.
  EXPECT_FALSE(SameSearches({a}, {a, a}));
}

}  // namespace
