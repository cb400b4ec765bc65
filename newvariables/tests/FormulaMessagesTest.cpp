// What the user is shown when a formula fails, and the scanner's and
// parser's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newvariables/FormulaReporting.h"
#include "newvariables/tests/GenVarTestSupport.h"

namespace {

using genvartest::FormulaProject;

constexpr const char* kNotValid = "The formula is not a valid expression for new variables.";

FormulaProject PlainProject() { return FormulaProject({{1, 2, 3, 4}, {4, 0, 2, -99}}, false); }

TEST(FormulaMessagesTest, EachFailureShowsItsTextOnce) {
  struct Case {
    const char* formula;
    std::string shown;
  };
  const Case cases[] = {
      {"v1+", kNotValid},
      {"", kNotValid},
      {"2+3", kNotValid},
      {"v1 & 2", kNotValid},
      {"Smooth(v1)", kNotValid},
      {"Lag(v2, [1])", kNotValid},
      {"Bins(v1, -3)", kNotValid},
      {"M1:C2:T3", kNotValid},
      {"v1 $ v2", "Parse error: unrecognized function name or argument type found.\n\nv1    [fail location]   $ v2"},
      {"abc", "Parse error: unrecognized function name or argument type found.\n\n   [fail location]   abc"},
      {"v1/0", "Division by zero!"},
      {"v1*(1/0)", "Division by zero."},
      {"v[1/0]", "Division by zero."},
      {"v1*2^1000", "Illegal exponantiation."},
      {"v1^100", "Illegal exponentiation."},
      {"v2^v1 + v1^(v1*30)", "Illegal exponentiation."},
      {"v3", "Could not obtain selected variable(s)."},
      {"v0", "Could not obtain selected variable(s)."},
      {"v[3:2]", "The first value in a range must be less than the second value."},
      {"(v1&v2) + (v1&v2&v1)",
       "The arguments to a '+' operator must either have\nthe same number of columns or the second argument\nmust have "
       "one column."},
      {"v1 * (v1&v2)", "The second operand to a '*' operator can not be a matrix."},
      {"Stdev(v1)", "The stdev function requires a matrix with at least two columns."},
      {"Lag(v1, 4)", "The absolute value of the integer arguments to the Lag function must be less than the number of "
                     "rows in the matrix."},
      {"Delta(v1, 0)", "The value of the integer argument(s) to the Delta function cannot be zero."},
      {"EWMA(v1, 1.5)", "The second parameter (lambda) in EWMA must be a value between 0 and 1."},
      {"EWMA(v1, 0.2, 2)", "The subgroup size in EWMA must be a equal to 1."},
      {"Log10(v1 - 1)", "Illegal value in Log10()!"},
      {"Sqrt(v1 - 2)", "Sqrt() was called with a negative value."},
      {"Exp(v1 * 89)", "Numerical overflow in Exp()."},
      {"Bins(Ones(), 2)", "Bins: Too little variance in Ones()"},
      {"Bins(v1, 0)", "The number of bins in Bins must be at least 1."},
      {"Bin(v1&v2, 1, 2)", "The function Bin takes a single variable."},
      {"IndexByBatch()", "The dataset has no batches/phases. The 'IndexByBatch' function cannot be used."},
      {"Phase(v1, 2)", "The dataset has no phases. The 'Phase' function cannot be used."},
      {"M1:VarSC[2, 5]", "You have selected to use variable no 5 but there are only 2 variables in the dataset."},
      {"M1:C2:SerrL3", "You have selected to use variable no 3 but there are only 2 variables in the dataset."},
      {"M1:VarSC2", "Unable to get model 1."},
      {"M1:T2Range(1,3)", "Incorrect model number (1)."},
      {"f:Clean(v1)", "The user defined function Clean could not be found.\n\nPlease check the spelling and make sure "
                      "that the plugin dll containing this function can be found in the directory ."},
      {"f:Clean", "Missing left parenthesis."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    FormulaProject p = PlainProject();
    EXPECT_EQ(p.Evaluate(c.formula), nullptr);
    const std::vector<std::string> shown = p.Shown();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.shown);
    // "f:Clean" without "(" is dropped and the rest is a syntax error; a
    // model vector the retrieval could not give adds the item's own text.
    if (std::string(c.formula) == "M1:T2Range(1,3)") {
      EXPECT_EQ(shown, (std::vector<std::string>{c.shown, "Could not obtain T2Range number 1 for model 1."}));
    } else if (std::string(c.formula) != "f:Clean") {
      EXPECT_EQ(shown.size(), 1u);
    }
    for (const auto& e : p.comm->GetEntries()) EXPECT_STREQ(e.caption.GetString(), "Generate Variables");
  }
}

TEST(FormulaMessagesTest, QuietFlagSilencesFormulaErrors) {
  FormulaProject p = PlainProject();
  MakeNewVar::SetQuiet(true);
  for (const char* formula : {"v1+", "v1 $ v2", "v1/0", "Lag(v1, 9)"}) EXPECT_EQ(p.Evaluate(formula), nullptr);
  MakeNewVar::SetQuiet(false);
  EXPECT_TRUE(p.Shown().empty());
  EXPECT_EQ(p.Evaluate("v1+"), nullptr);
  EXPECT_EQ(p.Shown().size(), 1u);
}

TEST(FormulaMessagesTest, ScannerAndParserLimitsEndTheFormulaOnly) {
  FormulaProject p = PlainProject();
  // A token of 8192 characters.
  EXPECT_EQ(p.Evaluate("v" + std::string(8192, '1')), nullptr);
  // Nesting beyond the parser's stack of 10000 entries.
  EXPECT_EQ(p.Evaluate(std::string(10001, '(') + "v1" + std::string(10001, ')')), nullptr);
  ASSERT_EQ(p.Shown().size(), 2u);
  EXPECT_EQ(p.Shown()[0], "token too large, exceeds YYLMAX\n");
  EXPECT_EQ(p.Shown()[1], "yacc stack overflow");
  // Values left on the stack are freed; the next formula works.
  EXPECT_EQ(p.Evaluate(std::string(5000, '(') + "v1 + (v2" + std::string(5001, ')') + " $"), nullptr);
  genvartest::MatrixHolder m = p.Evaluate(std::string(3000, '(') + "v1" + std::string(3000, ')'));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(genvartest::Column(m.get(), 1), (std::vector<float>{1, 2, 3, 4}));
}

TEST(FormulaMessagesTest, NumberOutOfRangeIsRefusedByName) {
  // Taken as -99 it would make v1*1e400 a column of v1 * -99.
  FormulaProject p = PlainProject();
  EXPECT_EQ(p.Evaluate("v1*1e400"), nullptr);
  EXPECT_EQ(p.Evaluate("1.5e999 + v1"), nullptr);
  EXPECT_EQ(p.Shown(),
            (std::vector<std::string>{"The number '1e400' is too large.", "The number '1.5e999' is too large."}));
  // Beyond a float but within a double the number is held (as infinity) and
  // the cells it makes overflow; a number too small to hold is 0.
  genvartest::MatrixHolder m = p.Evaluate("v1*1e-400 + 1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(genvartest::Column(m.get(), 1), (std::vector<float>{1, 1, 1, 1}));
  MakeNewVar::SetQuiet(true);
  EXPECT_EQ(p.Evaluate("v1 - 9e9999"), nullptr);
  MakeNewVar::SetQuiet(false);
  EXPECT_EQ(p.Shown().size(), 2u);
}

TEST(FormulaMessagesTest, FormulasThatAskForMoreThanTheDataAllowAreRefusedBeforeTheyExpand) {
  std::vector<std::vector<float>> columns(2, std::vector<float>(10000));
  for (int r = 0; r < 10000; ++r) columns[0][r] = columns[1][r] = static_cast<float>(r);
  FormulaProject p(columns, false);
  const std::string lagBound =
      "The absolute value of the integer arguments to the Lag function must be less than the number of rows in the "
      "matrix.";
  const std::string cellCap = "The formula asks for more than " + std::to_string(MakeNewVar::MaxNewCells) +
                              " new cells (rows times columns), the most one formula may create.";
  struct Case {
    const char* formula;
    std::string shown;
  };
  const Case cases[] = {
      // 100,000 lags of 10,000 rows would be 4 GB of columns, every one but
      // the first 9,999 refused afterwards.
      {"Lag(v2, 1:100000)", lagBound},
      {"Lag(v2, -10000, 0)", lagBound},
      {"Delta(v1&v2, 1:10000)",
       "The absolute value of the integer argument(s) to the Delta function must be less than the number of rows in "
       "the matrix."},
      // Within the rows, but 2 x 4,999 x 10,000 new cells.
      {"Lag(v[1:2], 1:5000)", cellCap},
      // The budget is the formula's, not one built-in's.
      {"Lag(v1, 1:1500) & Lag(v2, 1:1500)", cellCap},
      {"Bins(v1, 2500)", cellCap},
      {"Lag(v1, 1:1000000)", "The range is too large."},
      {"Lag(v1, 1:100000, 200000:290000)", "The range is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    const std::size_t before = p.Shown().size();
    EXPECT_EQ(p.Evaluate(c.formula), nullptr);
    ASSERT_EQ(p.Shown().size(), before + 1);
    EXPECT_EQ(p.Shown().back(), c.shown);
  }
  // Up to the cap a formula works, and the next formula has its own budget.
  genvartest::MatrixHolder m = p.Evaluate("Lag(v1, 1:1500)");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->columnCount, 1500);
  EXPECT_EQ(m->columns[1500][1501], 0.0f);
  EXPECT_EQ(m->columns[1500][1500], -99.0f);
  m = p.Evaluate("Lag(v2, 1:1500)");
  EXPECT_NE(m, nullptr);
}

TEST(FormulaMessagesTest, LagBoundsHoldInEveryBatchSegment) {
  // Segments of 2, 3, 3 and 2 rows: a lag of 2 fails in the first before
  // any column is repeated; inside Phase(..., 2) the segments of 3 and 2.
  FormulaProject p(genvartest::ReferenceColumns(), true);
  EXPECT_EQ(p.Evaluate("Lag(v1, 0:2)"), nullptr);
  EXPECT_NE(genvartest::MatrixHolder(p.Evaluate("Lag(v1, -1:1)")), nullptr);
  EXPECT_EQ(p.Evaluate("Lag(Phase(v1, 2), 2)"), nullptr);
  EXPECT_NE(genvartest::MatrixHolder(p.Evaluate("Lag(Phase(v1, 1), 1)")), nullptr);
  ASSERT_EQ(p.Shown().size(), 2u);
}

TEST(FormulaMessagesTest, IndexListsAreWrittenAsTheirSingleNumberOrBracketed) {
  EXPECT_EQ(FormatIndexList({5}), "5");
  EXPECT_EQ(FormatIndexList({7, 1, 2}), "[1, 2, 7]");
}

}  // namespace
