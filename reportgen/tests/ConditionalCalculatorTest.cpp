/*
 * Checks the condition calculator from text to truth value. A condition is converted once into a
 * postfix list, the test writes numbers into the items of type stTerm, and Evaluate reads that
 * list. Truth does the three steps in one call; tests that need the list between the steps drive
 * the calculator themselves. Conditions that fail to convert are checked by the message they
 * leave.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <map>
#include <string>

#include "reportgen/ConditionalCalculator.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

// Converts, writes the named terms' values, evaluates.
bool Truth(const std::string& condition, const std::map<std::string, float>& terms = {}) {
  // A term missing from the map keeps the value conversion gave it, -99, which is why [Unset] ==
  // -99 holds below. Names are compared without their brackets.
  ConditionalCalculator calculator;
  EXPECT_TRUE(calculator.Convert_From_Infix_To_Postfix(condition)) << condition << ": " << calculator.Error();
  for (PolishGroup& item : calculator.postfix)
    if (item.type == stTerm && terms.count(item.text)) item.value = terms.at(item.text);
  return calculator.Evaluate();
}

TEST(ConditionalCalculatorTest, ConditionsEvaluateAsWritten) {
  const std::map<std::string, float> terms = {{"A", 3}, {"B", 1}, {"X", 0}, {"DModXPS+", 1.5f}, {"DCrit", 1.2f},
                                              {"NumYVariables", 2}};
  // Powers group from the right: 2^3^2 is 2^9 = 512, where grouping from the left would give 64. A
  // number meets a text by its spelling, so 007 equals "007" and 7 does not. An empty or blank
  // condition is true.
  struct Case {
    const char* condition;
    bool truth;
  } cases[] = {
      {"", true},
      {"   ", true},
      {"1 < 2 && \"a\" == \"a\"", true},
      {"\"a\" == \"A\"", false},
      {"2^3+1 == 9", true},
      {"2^3^2 == 512", true},
      {"[X] > -1", true},
      {"-1 < [X]", true},
      {"[A]-[B]>0", true},   // a minus between operands subtracts
      {"[B]-[A]>0", false},
      {"5 - 3 == 2", true},
      {"-(2) == -2", true},
      {"[DModXPS+] > [DCrit] && [NumYVariables] >= 2", true},
      {"1==1 AnD 1==1", true},
      {"1 AnD 1 == 1", false},  // a number and a truth: no logical and
      {"1==1 aNd 2==2", true},
      {"1==2 OR 2==2", true},
      {"(1 < 2) == (3 < 4)", true},
      {"(1 < 2) == 1", false},
      {"7 == \"007\"", false},
      {"007 == \"007\"", true},
      {"'It''s'", false},
      {"!(1 > 2)", true},
      {"10 % 4 == 2", true},
      {"1.2.3 == 1.2", true},
      {"\"a\" + \"b\" == \"ab\"", true},
      {"5 >", false},       // an operator short of operands answers false
      {"2 && 3", false},    // a number is no truth
      {"[Unset] == -99", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Truth(c.condition, terms), c.truth) << c.condition;
}

// A section repeated per observation converts once and evaluates once per
// observation with the distance term rewritten: every evaluation answers
// for the values written last, whatever the evaluations before answered.
TEST(ConditionalCalculatorTest, OneConversionEvaluatesAgainForEveryValueWritten) {
  ConditionalCalculator calculator;
  ASSERT_TRUE(calculator.Convert_From_Infix_To_Postfix(
      "[DModXPS+] > [DCrit] && !([DModXPS+] * 2 > 10) || \"a\" + \"b\" == [T]"));
  // With [DCrit] at 1.2, 1.5 passes because 1.5 > 1.2 and 1.5 * 2 = 3 is not above 10; 6.0 fails
  // because 12 is above 10, and 1.2 fails because it is not greater than itself. [T] is never
  // written, so the text comparison after || does not hold and adds nothing.
  const struct Case {
    float distance;
    bool truth;
  } cases[] = {{1.5f, true}, {0.5f, false}, {6.0f, false}, {1.3f, true}, {1.2f, false}, {4.9f, true}};
  for (const Case& c : cases) {
    for (PolishGroup& item : calculator.postfix) {
      if (item.type != stTerm) continue;
      if (item.text == "DModXPS+") item.value = c.distance;
      if (item.text == "DCrit") item.value = 1.2f;
    }
    EXPECT_EQ(calculator.Evaluate(), c.truth) << c.distance;
  }
}

TEST(ConditionalCalculatorTest, ConditionsThatCannotBeReadSayWhy) {
  struct Case {
    const char* condition;
    const char* error;
  } cases[] = {
      {"\"abc", "Infinite text length."},
      {"[abc", "End of constraint not found."},
      {"1 & 2", "A pair less & operator"},
      {"1 | 2", "A pair less | operator"},
      {"a", "An unknown expression was found"},
      {"x", "Unknown characters found."},
      {"#", "Unknown characters found."},
      {".5", "Unknown characters found."},
      {"1\t< 2", "Unknown characters found."},
      {"1 )", "A unmatched ) operator has been found"},
  };
  for (const Case& c : cases) {
    ConditionalCalculator calculator;
    EXPECT_FALSE(calculator.Convert_From_Infix_To_Postfix(c.condition)) << c.condition;
    EXPECT_EQ(calculator.Error(), c.error) << c.condition;
    // The input string is kept as given even when conversion fails. Blanks are accepted, but the
    // tab in one of the cases is an unknown character.
    EXPECT_EQ(calculator.GetInputString(), c.condition);
  }
}

TEST(ConditionalCalculatorTest, TermsCarryTheirNameAndArgument) {
  ConditionalCalculator calculator;
  ASSERT_TRUE(calculator.Convert_From_Infix_To_Postfix("[Name (3)] > 1"));
  ASSERT_FALSE(calculator.postfix.empty());
  EXPECT_EQ(calculator.postfix[0].type, stTerm);
  EXPECT_EQ(calculator.postfix[0].text, "Name");
  // The part in parentheses is split off as the argument, and the blank before it does not stay in
  // the name.
  EXPECT_EQ(calculator.postfix[0].argument, "3");
  EXPECT_EQ(calculator.postfix[0].value, -99.0f);
  // One postfix list evaluated twice with other values in between.
  calculator.postfix[0].value = 2;
  EXPECT_TRUE(calculator.Evaluate());
  calculator.postfix[0].value = 0;
  EXPECT_FALSE(calculator.Evaluate());
}

TEST(ConditionalCalculatorTest, NumbersReadWithAPointWhateverTheLocaleWhichStaysUntouched) {
  const std::string comma = commalocale::CommaLocaleName();
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma can be had here";
  // Copied into a string because a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, comma.c_str()));
  // 1.5, 1.25 and 2.75 are exact in binary, so the equality fails only if a number is misread,
  // such as 1.5 cut off at its point.
  EXPECT_TRUE(Truth("1.5 + 1.25 == 2.75"));
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), comma.c_str());
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
