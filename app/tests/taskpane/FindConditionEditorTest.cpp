#include <gtest/gtest.h>

#include <string>

#include "app/taskpane/find/FindConditionEditor.h"

namespace {

TEST(FindConditionEditorTest, FieldsStartAtTheirDefaultOperator) {
  const struct {
    int kind;
    bool isText;
    int op;
  } cases[] = {{FindObservationIdColumn, true, FindOpBeginsWith}, {FindVariableIdRow, true, FindOpBeginsWith},
               {FindVariableValues, false, FindOpGreaterEqual},   {FindVariableValues, true, FindOpEqual},
               {FindObservationValues, false, FindOpGreaterEqual}};
  for (const auto& c : cases) {
    FindConditionEditor editor;
    editor.SetValue1("old");
    editor.ChooseOperator2(FindOpLess);
    editor.ChooseField("F", c.kind, 2, c.isText);
    EXPECT_EQ(editor.Condition.Operator1, c.op) << c.kind;
    EXPECT_EQ(editor.Condition.Operator2, FindOpNone);
    EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionNone);
    EXPECT_TRUE(editor.Condition.Value1.IsEmpty());
    EXPECT_FALSE(editor.OrChecked);
  }
}

TEST(FindConditionEditorTest, SecondConditionAndConjunction) {
  FindConditionEditor editor;
  editor.ChooseField("Temperature", FindVariableValues, 1, false);
  editor.SetValue1("80");
  // Typing a second value after ">=" asks for the lower tail.
  editor.SetValue2(" 20 ");
  EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionOr);
  EXPECT_EQ(editor.Condition.Operator2, FindOpLessEqual);
  EXPECT_TRUE(editor.OrChecked);
  editor.Condition.Value2 = "20";
  EXPECT_EQ(std::string(editor.Condition.GetSummary()), "Temperature >= 80 or <= 20");
  editor.ClickAnd();
  EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionAnd);
  EXPECT_FALSE(editor.OrChecked);
  // The empty second operator clears the second value and both buttons.
  editor.ChooseOperator2(FindOpNone);
  EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionNone);
  EXPECT_TRUE(editor.Condition.Value2.IsEmpty());
  EXPECT_FALSE(editor.AndChecked || editor.OrChecked);
  // "and" or "or" without a second operator does nothing.
  editor.ClickOr();
  EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionNone);
  // A second operator with no button checked selects "or".
  editor.ChooseOperator2(FindOpGreater);
  EXPECT_EQ(editor.Condition.Conjunction, FindConjunctionOr);
  EXPECT_TRUE(editor.OrChecked);
  // Blanks alone are no value.
  FindConditionEditor blank;
  blank.ChooseField("Temperature", FindVariableValues, 1, false);
  blank.SetValue2("  ");
  EXPECT_EQ(blank.Condition.Conjunction, FindConjunctionNone);
  // Missing-value operators take no value.
  blank.ChooseOperator1(FindOpMissing);
  EXPECT_FALSE(blank.IsValue1Enabled());
  EXPECT_TRUE(blank.Condition.IsComplete());
}

}  // namespace
