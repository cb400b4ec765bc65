// Values and names of formulas on small plain tables: precedence, the
// operators' naming rules and the built-ins' edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "newvariables/DummyVariableSource.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "newvariables/tests/GenVarTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/stats/ControlChart.h"
#include "utilities/locale/Locales.h"
#include "utilities/tests/CommaLocaleSupport.h"
#include "utilities/usercomm/UserComm.h"

namespace {

using genvartest::Column;
using genvartest::FormulaProject;

// One formula with the names and cells expected of its result. The columns may be fewer than the
// names: a result column without an entry here has only its name checked, so Lag(v2, 1:3, 5 - 5)
// states four names but the cells of lag 0 alone. Missing cells are written as -99.
struct ValueCase {
  const char* formula;
  std::vector<std::string> names;
  std::vector<std::vector<float>> columns;
};

// Evaluates the formula in p and compares the result column by column. An ASSERT that fails leaves
// just this helper, so a caller's loop goes on to the next formula, and the trace puts the formula
// into the failure text. Columns count from 1 in the matrix and from 0 in the case, hence the col
// - 1.
void ExpectFormulaValues(FormulaProject& p, const ValueCase& c) {
  SCOPED_TRACE(c.formula);
  genvartest::MatrixHolder m = p.Evaluate(c.formula);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->columnCount, static_cast<int>(c.names.size()));
  for (int col = 1; col <= m->columnCount; ++col) {
    EXPECT_EQ(GetGenVarColumnName(m.get(), col), c.names[col - 1]);
    if (static_cast<std::size_t>(col) > c.columns.size()) continue;
    const std::vector<float> actual = Column(m.get(), col);
    ASSERT_EQ(actual.size(), c.columns[col - 1].size());
    for (std::size_t r = 0; r < actual.size(); ++r) {
      const float e = c.columns[col - 1][r];
      // NaN is unequal even to itself, so an expected NaN needs its own test. Otherwise the
      // tolerance is 1e-5 up to a magnitude of 1 and relative above it: about 0.02 for 2048, about
      // 0.001 for the -99 of a missing cell.
      if (std::isnan(e))
        EXPECT_TRUE(std::isnan(actual[r])) << "row " << r + 1;
      else
        EXPECT_NEAR(actual[r], e, 1e-5 * std::max(1.0f, std::fabs(e))) << "row " << r + 1 << " column " << col;
    }
  }
}

TEST(FormulaValuesTest, OperatorsAndBuiltinsOnAPlainTable) {
  // v1 = 1..4, v2 = 1, 4, 9, 16, v3 = 1, -99, 2, 3, v4 = 4, 1, 3, 2
  FormulaProject p({{1, 2, 3, 4}, {1, 4, 9, 16}, {1, -99, 2, 3}, {4, 1, 3, 2}, {2, 4, 0, 0}}, false);
  // Some results traced: powers group from the right, so 2^3^2 is 2^9 = 512; v[3, 1, 3] is sorted
  // and loses its duplicate; a zero divisor gives -99; CuSum carries its total 1 over the missing
  // second row. EWMA starts at the column mean 2.5, and a row shows the value before its own cell
  // enters: row 2 is 0.2*1 + 0.8*2.5 = 2.2, row 3 is 0.2*2 + 0.8*2.2 = 2.16. Lag(v3, 1) is missing
  // in row 2 for its own cell and in row 3 for the lagged one.
  const ValueCase cases[] = {
      {"v1 - -2", {"v1+2"}, {{3, 4, 5, 6}}},
      {"v1--v2", {"v1--v2"}, {{2, 6, 12, 20}}},
      {"exp(v1) - ^(v1)", {"Exp(v1)-Exp(v1)"}, {{0, 0, 0, 0}}},
      {"v1 Exp 2", {"v1^2"}, {{1, 4, 9, 16}}},
      {"2^3^2*v1", {"v1*512"}, {{512, 1024, 1536, 2048}}},
      {"v[3, 1, 3]", {"v1", "v3"}, {{1, 2, 3, 4}, {1, -99, 2, 3}}},
      {"v1 * -1", {"-v1"}, {{-1, -2, -3, -4}}},
      {"v1 / -1", {"-v1"}, {{-1, -2, -3, -4}}},
      {"v1 + 0", {"v1+0"}, {{1, 2, 3, 4}}},
      {"v1 - 2", {"v1-2"}, {{-1, 0, 1, 2}}},
      {"2 - v1", {"-v1+2"}, {{1, 0, -1, -2}}},
      {"v1 / 3", {"v1/3"}, {{1 * 0.33333334f, 2 * 0.33333334f, 3 * 0.33333334f, 4 * 0.33333334f}}},
      {"2 / v5", {"2/v5"}, {{1, 0.5f, -99, -99}}},
      {"v1 / v5", {"v1/v5"}, {{0.5f, 0.5f, -99, -99}}},
      {"(v1&v2&v4) + v3", {"(v1)+v3", "(v2)+v3", "(v4)+v3"}, {{2, -99, 5, 7}, {2, -99, 11, 19}, {5, -99, 5, 5}}},
      {"(v1)", {"(v1)"}, {{1, 2, 3, 4}}},
      // Negative cells have no real root: missing, with one note at the end.
      {"(v1 - 3) ^ 0.5", {"(v1-3)^0.5"}, {{-99, -99, 0, 1}}},
      {"Index(0)", {"Index()"}, {{0, 1, 2, 3}}},
      {"Ones(2.5)", {"Ones()"}, {{2.5f, 2.5f, 2.5f, 2.5f}}},
      // Leading zeros keep a whole number decimal (not octal 10).
      {"Ones(00012)", {"Ones()"}, {{12, 12, 12, 12}}},
      {"Ones(CAvg(v3))", {"Ones()"}, {{2, 2, 2, 2}}},
      {"Avg(v1&v3&v4)", {"Avg(v1&v3&v4)"}, {{2, 1.5f, 2.6666667f, 3}}},
      {"Median(v[1:4])", {"Median(v1&v2&v3&v4)"}, {{1, 2, 3, 3.5f}}},
      {"Min(v3&v4)", {"Min(v3&v4)"}, {{1, 1, 2, 2}}},
      {"Max(v3&v4)", {"Max(v3&v4)"}, {{4, 1, 3, 3}}},
      {"Sum(v3&v4)", {"Sum(v3&v4)"}, {{5, 1, 5, 5}}},
      {"Stdev(v3&v4)", {"Stdev(v3&v4)"}, {{2.1213203f, -99, 0.70710677f, 0.70710677f}}},
      {"Lag(v1, 1)", {"Lag(v1,1)"}, {{-99, 1, 2, 3}}},
      {"Lag(v1, -1)", {"Lag(v1,-1)"}, {{2, 3, 4, -99}}},
      {"Lag(v1&v2, 2, 1)", {"Lag(v1,1)", "Lag(v1,2)", "Lag(v2,1)", "Lag(v2,2)"},
       {{-99, 1, 2, 3}, {-99, -99, 1, 2}, {-99, 1, 4, 9}, {-99, -99, 1, 4}}},
      {"Lag(v2, 1:3, 5 - 5)", {"Lag(v2,0)", "Lag(v2,1)", "Lag(v2,2)", "Lag(v2,3)"}, {{1, 4, 9, 16}}},
      {"Lag(v3, 1)", {"Lag(v3,1)"}, {{-99, -99, -99, 2}}},
      {"Delta(v2, 1)", {"Delta(v2,1)"}, {{-99, 3, 5, 7}}},
      {"Diff1(v2)", {"Diff1(v2)"}, {{-99, 3, 5, 7}}},
      {"Diff2(v2)", {"Diff2(v2)"}, {{-99, -99, 2, 2}}},
      {"CuSum(v3)", {"CuSum(v3)"}, {{1, 1, 3, 6}}},
      {"CumSum(v3)", {"CuSum(v3)"}, {{1, 1, 3, 6}}},
      {"EWMA(v1)", {"EWMA(v1, 0.2, 1)"}, {{2.5f, 2.2f, 2.16f, 2.328f}}},
      {"Log10(v2)", {"Log10(v2)"}, {{0, 0.60206f, 0.9542425f, 1.20412f}}},
      {"Exp(v1 - 201)", {"Exp(v1-201)"}, {{0, 0, 0, 0}}},
      {"Abs(v1 - 3)", {"Abs(v1-3)"}, {{2, 1, 0, 1}}},
      {"Shift(v1 + 4)", {"Shift(v1+4)"}, {{0, 1, 2, 3}}},
      {"Shift(v1 - 1)", {"Shift(v1-1)"}, {{0, 1, 2, 3}}},
      {"Norm(v2)", {"Norm(v2)"}, {{0, 0.2f, 0.5333333f, 1}}},
      {"Norm(Ones(3))", {"Norm(Ones())"}, {{0, 0, 0, 0}}},
  };
  // The cases share one project, so its messages pile up, and the exact list below also proves
  // that the other formulas stayed silent. v1 - 3 is negative in rows 1 and 2, which makes the two
  // values of the note; the divisions by the zeros of v5 and the underflow of Exp(v1 - 201) to 0
  // add none.
  for (const ValueCase& c : cases) ExpectFormulaValues(p, c);
  EXPECT_EQ(p.Shown(), (std::vector<std::string>{
                           "2 value(s) of the formula overflowed or had no real value (such as a negative number to a "
                           "fractional power); they were set to the missing value -99."}));
}

// A formula's numbers have a decimal point whatever the user's numeric
// locale: under a decimal comma 0.5 stays a half, not 0.
TEST(FormulaValuesTest, DecimalNumbersKeepTheirFractionUnderADecimalComma) {
  // With no decimal comma to be had in either way the formulas would be read under a point, which
  // proves nothing here.
  if (!Locales::HasCommaRuntimeLocale() && commalocale::CommaLocaleName().empty())
    GTEST_SKIP() << "no locale with a decimal comma on this system";
  // The comma has to be in force before the formulas are evaluated, as their text is turned into
  // numbers there.
  Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  FormulaProject p({{1, 2, 3, 4}, {1, 4, 9, 16}, {1, -99, 2, 3}, {4, 1, 3, 2}, {2, 4, 0, 0}}, false);
  // A reader that stopped at the point would take 1.5e1 as 1 and 2.5 as 2. With a weight of 0.5
  // the EWMA runs 2.5, then 0.5*1 + 0.5*2.5 = 1.75, 0.5*2 + 0.5*1.75 = 1.875 and 0.5*3 + 0.5*1.875
  // = 2.4375.
  const ValueCase cases[] = {
      {"(v1 - 3) ^ 0.5", {"(v1-3)^0.5"}, {{-99, -99, 0, 1}}},
      {"Ones(2.5)", {"Ones()"}, {{2.5f, 2.5f, 2.5f, 2.5f}}},
      {"v1 * 1.5e1", {"v1*15"}, {{15, 30, 45, 60}}},
      {"EWMA(v1, 0.5, 1)", {"EWMA(v1, 0.5, 1)"}, {{2.5f, 1.75f, 1.875f, 2.4375f}}},
  };
  for (const ValueCase& c : cases) ExpectFormulaValues(p, c);
}

// Bins cuts the range from the smallest to the largest value into equal widths and gives one 0/1
// column per bin; Bin returns a single one of them. Bins asks before it goes on when a bin holds
// fewer than 5 values, and the answer No gives a null result.
TEST(FormulaValuesTest, BinsAsksAboutSparseBinsAndNoEndsTheFormulaSilently) {
  FormulaProject p({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, -99}}, false);
  // The range 0 to 9 splits at 4.5 and leaves exactly five values on each side, just enough for no
  // question.
  ExpectFormulaValues(p, {"Bins(v1, 2)", {"bin(v1,1,2)", "bin(v1,2,2)"},
                          {{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}}});
  EXPECT_EQ(p.comm->QuestionsAsked(), 0u);
  // The missing tenth row does not count for the range, so 0 to 8 in three bins splits near 2.67
  // and 5.33. That row is expected as -99 in bin 1 and as 0 in bin 2. Bin asks nothing about its
  // three values: the first entry recorded below comes from Bins.
  ExpectFormulaValues(p, {"Bin(v2, 1, 3)", {"bin(v2,1,3)"}, {{1, 1, 1, 0, 0, 0, 0, 0, 0, -99}}});
  ExpectFormulaValues(p, {"Bin(v2, 2, 3)", {"bin(v2,2,3)"}, {{0, 0, 0, 1, 1, 1, 0, 0, 0, 0}}});
  // The answers are the user communication's own codes, Yes preselected.
  p.comm->AddAnswer(UserComm::AnswerNo);
  // The splits are 3 and 6, and a value on a split belongs to the lower bin: 0 to 3 are the four
  // values of bin 1, and the other two bins hold three each.
  EXPECT_EQ(p.Evaluate("Bins(v1, 3)"), nullptr);
  ASSERT_EQ(p.comm->GetEntries().size(), 1u);
  EXPECT_EQ(p.comm->GetEntries()[0].defaultAnswer, UserComm::AnswerYes);
  // Every bin is small: one question names how many, and the first.
  EXPECT_STREQ(p.comm->GetEntries()[0].text.GetString(),
               "Fewer than 5 values fell in 3 of the 3 bins (the first: 4 values in bin 1 for variable 'v1'). Do you "
               "want to continue?");
  // One small bin is asked about as before.
  p.comm->AddAnswer(UserComm::AnswerNo);
  // The squares 0 to 81 split at 40.5: seven values up to 36 lie in bin 1, and 49, 64 and 81 in
  // bin 2. With a single small bin the question has another wording, with that bin's number and
  // count.
  EXPECT_EQ(p.Evaluate("Bins(v1*v1, 2)"), nullptr);
  ASSERT_EQ(p.comm->GetEntries().size(), 2u);
  EXPECT_STREQ(p.comm->GetEntries()[1].text.GetString(),
               "Only 3 values fell in bin 2 for variable 'v1*v1'. Do you want to continue?");
  // Questions are recorded apart from shown messages, so the two refusals leave this list empty.
  EXPECT_TRUE(p.Shown().empty());
}

TEST(FormulaValuesTest, BinsSplitTheValuesOwnRangeBeyondTheIntegerBounds) {
  // 3e10 ... 12e10: a minimum starting at 2^31 would put the split near
  // 6.1e10 and leave four values in the first bin.
  FormulaProject p({{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, false);
  // The range splits at 7.5e10, between the fifth and the sixth row. The names carry the number as
  // it is formatted anew, 1e+10 for the 1e10 of the formula.
  ExpectFormulaValues(p, {"Bins(v1*1e10, 2)", {"bin(v1*1e+10,1,2)", "bin(v1*1e+10,2,2)"},
                          {{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}}});
  EXPECT_EQ(p.comm->QuestionsAsked(), 0u);
}

// The 40 values run from 2.5 to 22 in steps of 0.5. With 100000 bins over a range of 19.5 one step
// spans about 2564 bins, so no two values share a bin and each bin holds one value or none. All
// bins are small, yet one question must do for them.
TEST(FormulaValuesTest, BinsAsksOnceForAllItsSmallBins) {
  std::vector<float> values(40);
  for (int r = 0; r < 40; ++r) values[r] = 2.5f + 0.5f * r;
  FormulaProject p({values}, false);
  p.comm->AddAnswer(UserComm::AnswerYes);
  genvartest::MatrixHolder m = p.Evaluate("Bins(v1, 100000)");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->columnCount, 100000);
  EXPECT_EQ(p.comm->QuestionsAsked(), 1u);
  ASSERT_EQ(p.comm->GetEntries().size(), 1u);
  EXPECT_STREQ(p.comm->GetEntries()[0].text.GetString(),
               "Fewer than 5 values fell in 100000 of the 100000 bins (the first: 1 values in bin 1 for variable "
               "'v1'). Do you want to continue?");
  // Each value lies in its own bin, the last one in the last.
  int ones = 0;
  for (int c = 1; c <= m->columnCount; ++c)
    for (int r = 1; r <= 40; ++r) ones += m->columns[c][r] == 1.0f;
  EXPECT_EQ(ones, 40);
  EXPECT_EQ(m->columns[100000][40], 1.0f);
  EXPECT_TRUE(p.Shown().empty());
}

// The expected cells show that phase 2 is rows 3 to 5, 9 and 10. Built-ins differ in what they do
// with the rows outside the selection: Log10 and Lag pass the cell through, Avg writes -99 and
// Median computes them like the others.
TEST(FormulaValuesTest, PhaseSelectionNarrowsTheFollowingBuiltins) {
  FormulaProject p(genvartest::ReferenceColumns(), true);
  // Log10 keeps the selection; Avg then works on phase 2 only.
  ExpectFormulaValues(p, {"Log10(Phase(v1, 2)) & v2", {"Log10(Phase(v1, 2))", "v2"},
                          {{1, 2, -99, 0.60206f, 0.69897f, 6, 7, 8, 0.9542425f, 1}}});
  // The phase argument is itself evaluated, so 1+1 stands as 2 in the name. Row 3 is the 3 of v2
  // alone, because v1 is missing there.
  ExpectFormulaValues(p, {"Avg(Phase(v1&v2, 1+1))", {"Avg(Phase(v1, 2)&Phase(v2, 2))"},
                          {{-99, -99, 3, 4.5f, 5, -99, -99, -99, 8.5f, 5.5f}}});
  // The median of two values is their mean, so these cells equal those of the plain Avg(v1&v2)
  // that ends the test.
  ExpectFormulaValues(p, {"Median(Phase(v1&v2, 2))", {"Median(Phase(v1, 2)&Phase(v2, 2))"},
                          {{1.5f, 1.5f, 3, 4.5f, 5, 4, 5.5f, 7, 8.5f, 5.5f}}});
  // Row 2 takes the 2 of row 1, and rows 7 and 8 take 2 and 4 from the row above. Row 6 is missing
  // and does not get the 1 of row 2, the last row of phase 1 before it. The rows of phase 2 are
  // v2's own cells.
  ExpectFormulaValues(p, {"Lag(Phase(v2, 1), 1)", {"Lag(Phase(v2, 1),1)"},
                          {{-99, 2, 3, 5, -99, -99, 2, 4, 8, 1}}});
  EXPECT_EQ(p.Evaluate("Bins(Phase(v1, 1), 2)"), nullptr);
  EXPECT_EQ(p.Evaluate("Bin(Phase(v1, 1), 1, 2)"), nullptr);
  // Exactly two messages: the phase formulas before the refused ones gave none.
  ASSERT_EQ(p.Shown().size(), 2u);
  EXPECT_EQ(p.Shown()[0], "The function Bins cannot be applied per phase.");
  EXPECT_EQ(p.Shown()[1], "The function Bin cannot be applied per phase.");
  // Each formula starts with every observation selected.
  ExpectFormulaValues(p, {"Avg(v1&v2)", {"Avg(v1&v2)"}, {{1.5f, 1.5f, 3, 4.5f, 5, 4, 5.5f, 7, 8.5f, 5.5f}}});
}

TEST(FormulaValuesTest, EwmaIsTheControlChartsSeriesToTheLastDigit) {
  // Smoothing in float arithmetic of its own parts from the chart's in the
  // last digit of the fourth row here (56.748123 against 56.748127).
  const std::vector<float> values = {74.6f, 98.5f, 16.8f, 44.0f};
  FormulaProject p({values, {2, -99, -99, 6}, {-99, -99, -99, -99}}, false);
  genvartest::MatrixHolder m = p.Evaluate("EWMA(v1&v2&v3, 0.3)");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->columnCount, 3);
  // The third column has no values and so no series to compare with; it is checked by itself at
  // the end.
  const std::vector<float> chartInput[] = {values, {2, -99, -99, 6}};
  for (int col = 1; col <= 2; ++col) {
    SCOPED_TRACE(col);
    NCDataVector<float> series(4);
    for (int r = 1; r <= 4; ++r) series(r, chartInput[col - 1][r - 1]);
    ControlChart chart(ControlChart::EWMA, series, 1);
    chart.SetEWMALambda(0.3f);
    const NCDataVector<float>& expected = *chart.GetEWMA();
    const std::vector<float> actual = Column(m.get(), col);
    ASSERT_EQ(expected.Size(), 4);
    // Equality and no tolerance: the difference in row 4 is about 4e-6, which the relative 1e-5 of
    // ExpectFormulaValues would let pass. The first series runs from the mean 58.475 over 63.3125
    // and 73.86875 to about 56.748125.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(actual[r - 1], expected[r]) << "row " << r;
  }
  // Missing rows repeat the running value; a column without values stays missing.
  const std::vector<float> withGaps = Column(m.get(), 2);
  // The mean of 2 and 6 is 4, and row 2 is 0.3*2 + 0.7*4 = 3.4. The 6 of row 4 would show only in
  // a row after it.
  ASSERT_EQ(withGaps.size(), 4u);
  EXPECT_FLOAT_EQ(withGaps[0], 4);
  for (int r = 1; r < 4; ++r) EXPECT_FLOAT_EQ(withGaps[static_cast<std::size_t>(r)], 3.4f) << "row " << r + 1;
  EXPECT_EQ(Column(m.get(), 3), (std::vector<float>{-99, -99, -99, -99}));
}

// Three phases of five observations give 15 rows. Phases and offsets count from 1, so phase 3
// starts at 5 + 5 + 1 = 11, and asking for a phase 4 returns false.
TEST(FormulaValuesTest, PhaseInformationOfADummySource) {
  DummyVariableSource source(10, 3);
  VariableSource::SetDefaultVariableSource(&source);
  GenVarPhaseInfo info;
  info.Update(&source);
  EXPECT_EQ(info.SizeObservations(), 15);
  EXPECT_EQ(source.GetObservationPhase(6), 2);
  ASSERT_EQ(info.SizeBatchesTimesPhases(), 3);
  int offset = 0, length = 0;
  ASSERT_TRUE(info.GetPhaseOffsetAndLength(3, offset, length));
  EXPECT_EQ(offset, 11);
  EXPECT_EQ(length, 5);
  EXPECT_FALSE(info.GetPhaseOffsetAndLength(4, offset, length));
  std::set<int> phase2{2};
  ASSERT_TRUE(info.SelectPhase(&phase2, false));
  EXPECT_FALSE(info.IsObsSelected(5));
  EXPECT_TRUE(info.IsObsSelected(6));
  EXPECT_FALSE(info.IsAllSelected());
  // A set that names all three phases has to count as everything selected.
  std::set<int> all{1, 2, 3};
  ASSERT_TRUE(info.SelectPhase(&all, false));
  EXPECT_TRUE(info.IsAllSelected());
  genvartest::MatrixHolder m(source.GetVar({1, 2}, -1));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rowCount, 15);
  EXPECT_EQ(m->columnCount, 2);
  EXPECT_EQ(m->columns[2][15], -99.0f);
  // Variable numbers run from 1 to 10; the numbers next to both ends give null.
  EXPECT_EQ(source.GetVar({0}, -1), nullptr);
  EXPECT_EQ(source.GetVar({11}, -1), nullptr);
  // The source is a local object, so the static default must not point at it after the test.
  VariableSource::SetDefaultVariableSource(nullptr);
}

// The argument counts the extra copies and not the total: 2 turns two columns into 2 * 3 = 6. Old
// column c fills the new columns 3c - 2 to 3c, with its name and its cells.
TEST(FormulaValuesTest, RepeatColumnsDuplicatesEachColumnInPlace) {
  genvartest::MatrixHolder m(NewGenVarMatrix(2, 2));
  SetGenVarColumnName(m.get(), 1, "A");
  SetGenVarColumnName(m.get(), 2, "B");
  m->columns[1][1] = 1;
  m->columns[2][1] = 2;
  RepeatColumns(m.get(), 2);
  ASSERT_EQ(m->columnCount, 6);
  const char* names[] = {"A", "A", "A", "B", "B", "B"};
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(GetGenVarColumnName(m.get(), c), names[c - 1]);
    EXPECT_EQ(m->columns[c][1], c <= 3 ? 1.0f : 2.0f);
  }
  DeleteGenVarMatrix(nullptr);
}

}  // namespace

namespace {

TEST(FormulaValuesTest, QualitativeVariablesExpandInTheSourceButNotInFormulas) {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> obsIDs, varIDs;
  varIDs.push_back(datasettest::AddVariable(project, "X1"));
  auto* levels = new QualitativeVariableInfo();
  for (const char* level : {"low", "mid", "high"}) levels->AppendSetting(level);
  varIDs.push_back(project.variables.Add(levels, nullptr)->GetUniqueID());
  for (const char* name : {"o1", "o2", "o3"}) obsIDs.push_back(datasettest::AddObservation(project, name));
  NCDataMatrix<float> values(3, 2, 0.0f);
  // X2 holds level numbers counted from 1, so 3 is high and 1 is low. Row o1 therefore gives 0 in
  // v2_1 and 1 in v2_3, and the missing row o2 gives -99 in both.
  const float cells[3][2] = {{1, 3}, {2, -99}, {3, 1}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) values(r, c, cells[r - 1][c - 1]);
  datasettest::DataSetHolder dataSet(
      new NCDataSet(&project, "Data", 1, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false));
  DatasetVariableSource source(dataSet.get());
  EXPECT_EQ(source.SizeSettings(2), 3);
  genvartest::MatrixHolder m(source.GetVar({1, 2}, -1));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->columnCount, 4);
  const char* names[] = {"v1", "v2_1", "v2_2", "v2_3"};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(GetGenVarColumnName(m.get(), c), names[c - 1]);
  EXPECT_EQ(Column(m.get(), 2), (std::vector<float>{0, -99, 1}));
  EXPECT_EQ(Column(m.get(), 4), (std::vector<float>{1, -99, 0}));
  // One bad number refuses the whole request. Numbers count variables and not expanded columns, so
  // 3 is out of range although the matrix above has four columns.
  EXPECT_EQ(source.GetVar({0, 1}, -1), nullptr);
  EXPECT_EQ(source.GetVar({3}, -1), nullptr);

  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  VariableSource::SetDefaultVariableSource(&source);
  // The refusal belongs to the formula evaluation: the same source has just delivered v2 as level
  // columns.
  EXPECT_EQ(MakeNewVar::GetNewVar("v1 + v2"), nullptr);
  VariableSource::SetDefaultVariableSource(nullptr);
  ASSERT_EQ(comm->GetEntries().size(), 1u);
  EXPECT_STREQ(comm->GetEntries()[0].text.GetString(), "Qualitative variables cannot be used in generating new variables.");
}

}  // namespace
