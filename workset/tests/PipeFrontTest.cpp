// The pipe front: lags, batch boundaries, qualitative indicators, fixed data
// and value exclusions; and the exclusions themselves.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ncutil/NCProgress.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Column;
using worksettest::M;
using worksettest::Ints;
using worksettest::Matrix;
using worksettest::Term;

namespace {

// A front over the given terms and a data matrix whose column c holds
// variable ID c.
struct FrontCase {
  // The front built in Load points at this list, so a test appends its terms first; a front
  // without terms loads no block.
  ColumnTerms terms;
  NCDataMatrix<float> data;
  std::map<unsigned int, int> columns;

  explicit FrontCase(const NCDataMatrix<float>& values) : data(values) {
    // Keys are variable IDs and values are column numbers, both counted from 1, so an ID above the
    // column count, such as 77, has no entry and stands for an unknown variable.
    for (int c = 1; c <= data.SizeColumns(); ++c) columns[static_cast<unsigned int>(c)] = c;
  }
  // Every argument is optional, and the order differs from that of PipeFront::Load: rows and
  // exclusions come first here because the tests use them most freely. The caller owns the block,
  // and the pointer is empty when the front gives none.
  std::unique_ptr<BlockData> Load(const NCIntegralVector<int, -99>* rows = nullptr,
                                  const VariableExcludeStructVecMap* exclusions = nullptr,
                                  const NCProjectBase* project = nullptr,
                                  const NCIntegralVector<unsigned long, 0>* ids = nullptr, int* minimumLag = nullptr,
                                  const PipeFrontFixedData* fixed = nullptr, const ColumnTerms* fixedTerms = nullptr) {
    // The front lives for this call alone, so terms appended between two calls take part in the
    // next one, and the returned block is read after the front is gone.
    const PipeFront front(&terms);
    return std::unique_ptr<BlockData>(front.Load(&data, &columns, nullptr, ids, rows, project, nullptr, exclusions,
                                                 fixed, fixedTerms, minimumLag));
  }
};

// The limits are given low before high but the actions high before low, so swapping two arguments
// still compiles. One replacement serves both sides, and the low limit is absolute here.
ExcludeStruct Limits(unsigned long variable, float low, float high, ExcludeStruct::Type highAction,
                     ExcludeStruct::Type lowAction, float replacement = -99.0f,
                     ExcludeStruct::Type highType = ExcludeStruct::Absolute) {
  // The constructor changes its order of sides: limits and shares go low then high, while
  // replacements, types and actions go high then low. The pointer after the actions names the
  // observations to treat, with null for no restriction.
  return ExcludeStruct(Term({variable}), low, high, 0, 0, replacement, replacement, highType, ExcludeStruct::Absolute,
                       highAction, lowAction, nullptr, 0, -1, -1);
}

}  // namespace

TEST(PipeFrontTest, LagReachesBackInDatasetOrder) {
  FrontCase f(Matrix({{1}, {2}, {3}, {4}, {5}}));
  // The first braces hold the variable and the second its lag, so this is variable 1 two rows
  // back: row 3 gets row 1's value 1, while rows 1 and 2 have nothing to reach and are missing.
  f.terms.AppendTerm(Term({1}, {2}));
  // Starting at -1, a value no lag here gives, shows that Load writes the result itself.
  int minimumLag = -1;
  auto block = f.Load(nullptr, nullptr, nullptr, nullptr, &minimumLag);
  ASSERT_TRUE(block);
  EXPECT_EQ(Column(block->values, 1), (std::vector<float>{M, M, 1, 2, 3}));
  EXPECT_EQ(minimumLag, 2);

  // The lag counts rows of the data, not of the selection: rows 3 and 5 with lag 1 give 2 and 4,
  // from rows that are not selected. Lagging within the selection would give a missing value and
  // then 3.
  const NCIntegralVector<int, -99> rows = Ints({3, 5});
  FrontCase g(Matrix({{1}, {2}, {3}, {4}, {5}}));
  g.terms.AppendTerm(Term({1}, {1}));
  g.terms.AppendTerm(Term({1}));
  auto subset = g.Load(&rows, nullptr, nullptr, nullptr, &minimumLag);
  EXPECT_EQ(Column(subset->values, 1), (std::vector<float>{2, 4}));
  // The unlagged second term counts as lag 0, so the minimum over lags 1 and 0 is 0.
  EXPECT_EQ(minimumLag, 0);
}

TEST(PipeFrontTest, LagStopsAtBatchStartsOfObservationLevelBatchProjects) {
  MemoryProject project;
  BatchImportSettings settings;
  // The IDs tie rows 1 to 3 to batch b1 and rows 4 and 5 to b2; Load needs them together with the
  // project to see where a batch starts.
  const NCIntegralVector<unsigned long, 0> ids =
      worksettest::AddBatchRows(project, settings, {"b1", "b1", "b1", "b2", "b2"});
  FrontCase f(Matrix({{1}, {2}, {3}, {4}, {5}}));
  f.terms.AppendTerm(Term({1}, {1}));
  // Row 4 opens b2, so its lag must not take row 3's value 3 from b1 and is missing; row 5 takes
  // row 4's 4.
  EXPECT_EQ(Column(f.Load(nullptr, nullptr, &project, &ids)->values, 1), (std::vector<float>{M, 1, 2, M, 4}));
  // On the upper level the batch boundary no longer counts, so row 4 gets 3 again. The plain
  // project below gives the same, although the same IDs are passed.
  project.upperLevel = true;
  EXPECT_EQ(Column(f.Load(nullptr, nullptr, &project, &ids)->values, 1), (std::vector<float>{M, 1, 2, 3, 4}));
  MemoryProject plain;
  EXPECT_EQ(Column(f.Load(nullptr, nullptr, &plain, &ids)->values, 1), (std::vector<float>{M, 1, 2, 3, 4}));
}

TEST(PipeFrontTest, QualitativeIndicatorFixedDataAndUnknownVariables) {
  // The value 1.99995 tests the tolerance of the level match: it counts as level 2, whereas 1 and
  // 3 give 0. A missing cell stays missing instead of becoming 0.
  FrontCase f(Matrix({{2, 7}, {1.99995f, 8}, {1, 9}, {3, 10}, {M, 11}}));
  f.terms.AppendTerm(Term({1}, {}, {2}));
  f.terms.AppendTerm(Term({2}));
  // Variable 77 has neither a data column nor a fixed value, so its column exists but is missing
  // in all five rows.
  f.terms.AppendTerm(Term({77}));
  ColumnTerms fixedTerms;
  // Fixed values are found by term: 55 is not in the front, so its 100 is not used, and variable 2
  // takes 42 from position 2 in place of its data 7 to 11.
  fixedTerms.AppendTerm(Term({55}));
  fixedTerms.AppendTerm(Term({2}));
  NCDataVector<float> values(2, 0.0f);
  values(1, 100.0f);
  values(2, 42.0f);
  const PipeFrontFixedVectorData vectorData(values);
  auto block = f.Load(nullptr, nullptr, nullptr, nullptr, nullptr, &vectorData, &fixedTerms);
  EXPECT_EQ(Column(block->values, 1), (std::vector<float>{1, 1, 0, 0, M}));
  EXPECT_EQ(Column(block->values, 2), (std::vector<float>(5, 42.0f)));
  EXPECT_EQ(Column(block->values, 3), (std::vector<float>(5, M)));
}

TEST(PipeFrontTest, ExclusionsReplaceOrRemove) {
  FrontCase f(Matrix({{1, 10}, {9, 20}, {3, 30}, {M, 40}, {8, 50}}));
  f.terms.AppendTerm(Term({1}));
  f.terms.AppendTerm(Term({2}));
  f.terms.AppendTerm(Term({1}, {1}));
  VariableExcludeStructVecMap map;
  // With a high limit of 5, row 2's 9 becomes the last good value 1, and row 5's 8 becomes 3 from
  // row 3, because the missing cell in row 4 does not replace the last good value.
  map[1].push_back(Limits(1, -99.0f, 5.0f, ExcludeStruct::LastGood, ExcludeStruct::Off));
  auto replaced = f.Load(nullptr, &map);
  EXPECT_EQ(Column(replaced->values, 1), (std::vector<float>{1, 1, 3, M, 3}));
  // Lagged columns of the variable are treated after lagging.
  EXPECT_EQ(Column(replaced->values, 3), (std::vector<float>{M, 1, 1, 3, M}));

  // Removal keeps the block at five rows and marks the row missing instead, also in column 2,
  // which has no limits of its own. Rows 2 and 5 go for their 9 and 8; row 4 stays, since a
  // missing value does not break the limit.
  map[1][0] = Limits(1, -99.0f, 5.0f, ExcludeStruct::Remove, ExcludeStruct::Off);
  auto removed = f.Load(nullptr, &map);
  // Row 3 goes too: its lagged column holds row 2's 9.
  EXPECT_EQ(Column(removed->values, 2), (std::vector<float>{10, M, M, 40, M}));

  // A map without entries must act like no map at all, leaving 9 and 8 as they are.
  const VariableExcludeStructVecMap empty;
  EXPECT_EQ(Column(f.Load(nullptr, &empty)->values, 1), (std::vector<float>{1, 9, 3, M, 8}));
}

TEST(PipeFrontTest, EmptyFrontAndStreamVersions) {
  FrontCase f(Matrix({{1}}));
  // One row of data is there, but no term asks for it, so the result is null and not a block
  // without columns.
  EXPECT_EQ(f.Load(), nullptr);

  ColumnTerms terms;
  terms.AppendTerm(Term({3}, {1}, {2}));
  const PipeFront front(&terms);
  PipeFront back;
  const std::string bytes = worksettest::Bytes(front);
  ASSERT_TRUE(worksettest::ReadBytes(bytes, back));
  EXPECT_EQ(*back.GetColumnTerms(), terms);
  auto lagged = back.GetLagedVariables();
  ASSERT_EQ(lagged->size(), 1u);
  // The three numbers are variable, lag and level, in the order of the term's braces above.
  EXPECT_EQ(*lagged->begin(), (VariableLag{3, 1, 2}));

  std::string v3 = bytes;
  // Two length bytes and nine letters fill indexes 0 to 10, so index 11 is the first byte of the
  // version. Any change to the header's layout moves this index.
  v3[11] = 3;  // 09 00 "PipeFront" then the version
  PipeFront refused;
  EXPECT_FALSE(worksettest::ReadBytes(v3, refused));

  // A version 1 stream holds just the head and the terms, and it must still load.
  std::ostringstream v1(std::ios::binary);
  worksettest::WriteHead(v1, "PipeFront", 1);
  v1 << terms;
  PipeFront old;
  ASSERT_TRUE(worksettest::ReadBytes(v1.str(), old));
  EXPECT_EQ(*old.GetColumnTerms(), terms);
}

TEST(ExcludeStructTest, TrimValueCases) {
  struct Case {
    ExcludeStruct exclusion;
    std::vector<float> in;
    std::vector<float> out;
    std::vector<bool> removed;
  };
  // For type Range the limits 3 and 5 are row positions, both included, and the high action
  // decides what happens; the values themselves are not compared.
  const ExcludeStruct range(Term({1}), 3, 5, 0, 0, 0, -99, ExcludeStruct::Range, ExcludeStruct::Absolute,
                            ExcludeStruct::Remove, ExcludeStruct::Off, nullptr, 0, -1, -1);
  const ExcludeStruct rangeReplace(Term({1}), 3, 5, 0, 0, 0, -99, ExcludeStruct::Range, ExcludeStruct::Absolute,
                                   ExcludeStruct::Absolute, ExcludeStruct::Off, nullptr, 0, -1, -1);
  // In order: limits that are both 0 trim nothing; a low limit of -99 is no limit, so -50 passes;
  // a low value before the first good one becomes missing, later ones take the 4 carried over the
  // missing row. A removing range sets the value missing and raises the flag, while a replacing
  // range writes 0 and leaves it down.
  const std::vector<Case> cases = {
      {Limits(1, 0, 0, ExcludeStruct::Absolute, ExcludeStruct::Absolute, 1), {7, -7}, {7, -7}, {false, false}},
      {Limits(1, -99, 5, ExcludeStruct::Absolute, ExcludeStruct::Absolute, 0), {-50, 6, M}, {-50, 0, M},
       {false, false, false}},
      {Limits(1, 2, -99, ExcludeStruct::Off, ExcludeStruct::LastGood), {1, 4, M, 1}, {M, 4, M, 4},
       {false, false, false, false}},
      {range, {1, 2, 3, 4, 5, 6}, {1, 2, M, M, M, 6}, {false, false, true, true, true, false}},
      {rangeReplace, {1, 2, 3, 4, 5, 6}, {1, 2, 0, 0, 0, 6}, {false, false, false, false, false, false}},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    // TrimValue carries the last good value from row to row through this variable, so rows must be
    // passed in ascending order and each case must start afresh.
    float lastGood = M;
    for (std::size_t r = 0; r < cases[k].in.size(); ++r) {
      float value = cases[k].in[r];
      bool remove = false;
      // Rows count from 1, hence r + 1; with r itself the range cases would hit one row too late.
      cases[k].exclusion.TrimValue(value, lastGood, static_cast<int>(r) + 1, remove);
      EXPECT_EQ(value, cases[k].out[r]) << "case " << k << " row " << r + 1;
      EXPECT_EQ(remove, cases[k].removed[r]) << "case " << k << " row " << r + 1;
    }
  }
}

TEST(ExcludeStructTest, SubsetMapsToBlockRows) {
  const NCIntegralVector<int, -99> subset = Ints({2, 5, 9});
  ExcludeStruct e(Term({1}), -99, 0.5f, 0, 0, -99, -99, ExcludeStruct::Absolute, ExcludeStruct::Absolute,
                  ExcludeStruct::Remove, ExcludeStruct::Off, &subset, 0, -1, -1);
  const NCIntegralVector<int, -99> rows = Ints({1, 2, 5, 7});
  // Dataset rows become positions in the block: rows 2 and 5 stand at positions 2 and 3 of {1, 2,
  // 5, 7}. Row 9 is not in the block and is dropped.
  e.TransformObsVectorByDSAndWSIndex(&rows, false);
  EXPECT_EQ(*e.GetObservations(), Ints({2, 3}));
  // The way back turns positions 2 and 3 into rows 2 and 5, but 9 does not return, so the pair of
  // calls does not restore every subset.
  e.TransformObsVectorByDSAndWSIndex(&rows, true);
  EXPECT_EQ(*e.GetObservations(), Ints({2, 5}));

  // Only the rows of the subset are treated; a range counts positions in it.
  const NCIntegralVector<int, -99> rowsTwoAndThree = Ints({2, 3});
  const ExcludeStruct limited(Term({1}), -99, 5, 0, 0, 0, -99, ExcludeStruct::Absolute, ExcludeStruct::Absolute,
                              ExcludeStruct::Absolute, ExcludeStruct::Off, &rowsTwoAndThree, 0, -1, -1);
  // The range 2 to 2 means the second entry of {2, 3}, which is row 3, so row 2 keeps its 9.
  const ExcludeStruct range(Term({1}), 2, 2, 0, 0, 0, -99, ExcludeStruct::Range, ExcludeStruct::Absolute,
                            ExcludeStruct::Absolute, ExcludeStruct::Off, &rowsTwoAndThree, 0, -1, -1);
  std::vector<float> limitedOut, rangeOut;
  // Each exclusion needs a last good value of its own, or one would hand its state to the other.
  float lastA = M, lastB = M;
  for (int row = 1; row <= 4; ++row) {
    float a = 9, b = 9;
    bool remove = false;
    limited.TrimValue(a, lastA, row, remove);
    range.TrimValue(b, lastB, row, remove);
    limitedOut.push_back(a);
    rangeOut.push_back(b);
  }
  EXPECT_EQ(limitedOut, (std::vector<float>{9, 0, 0, 9}));
  EXPECT_EQ(rangeOut, (std::vector<float>{9, 9, 0, 9}));
}

TEST(ExcludeStructTest, ContainerSplitsRemovingAndReplacing) {
  ExcludeValuesContainer container;
  const ExcludeStruct both = Limits(4, 1, 9, ExcludeStruct::Remove, ExcludeStruct::Absolute, 0);
  // An exclusion that removes on one side and replaces on the other is stored as two entries, the
  // replacing one first, each with its other side switched off. One that only removes, as below,
  // stays a single entry.
  container.AppendExcludedValues(&both);
  ASSERT_EQ(container.Size(), 2);
  EXPECT_EQ(container[1]->GetHighAction(), ExcludeStruct::Off);
  EXPECT_EQ(container[1]->GetLowAction(), ExcludeStruct::Absolute);
  EXPECT_EQ(container[2]->GetHighAction(), ExcludeStruct::Remove);
  EXPECT_EQ(container[2]->GetLowAction(), ExcludeStruct::Off);
  // Positions count from 1, and one past the end gives null.
  EXPECT_EQ(container[3], nullptr);
  const ExcludeStruct removeOnly = Limits(5, 1, 9, ExcludeStruct::Remove, ExcludeStruct::Off);
  container.AppendExcludedValues(&removeOnly);
  EXPECT_EQ(container.Size(), 3);
  const ColumnTerm four = Term({4});
  EXPECT_EQ(container.FindLimit(&four), container[1]);
  EXPECT_EQ(container.FindExclude(&four), container[2]);
  // The lookup compares the whole term, so variable 4 with lag 1 does not find the entry for plain
  // variable 4.
  const ColumnTerm lagged = Term({4}, {1});
  EXPECT_EQ(container.FindLimit(&lagged), nullptr);

  ExcludeValuesContainer back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(container), back));
  ASSERT_EQ(back.Size(), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(*back[k] == *container[k]);
  // RemoveLimit takes the replacing entry alone, from 3 entries to 2; RemoveAll then takes the
  // removing one as well, and just variable 5 is left.
  EXPECT_TRUE(container.RemoveLimit(&four));
  EXPECT_EQ(container.Size(), 2);
  EXPECT_TRUE(container.RemoveAll(&four));
  EXPECT_EQ(container.Size(), 1);
}

TEST(ExcludeStructTest, HighLimitFromShare) {
  NCDataVector<float> values(20, 0.0f);
  for (int i = 1; i <= 20; ++i) values(i, static_cast<float>(i));
  // Ten percent of 20 values are the two largest, 19 and 20, so the limit falls halfway between 18
  // and 19, at 18.5.
  ExcludeStruct tenPercent(Term({1}), -99, -99, 0, 10, -99, -99, ExcludeStruct::Percent, ExcludeStruct::Absolute,
                           ExcludeStruct::Absolute, ExcludeStruct::Absolute, nullptr, 0, -1, -1);
  // The flag describes the order of this one vector and goes with it through all three calls.
  bool sorted = false;
  tenPercent.ReCalculateLimits(values, ExcludeStruct::HighLimit, sorted, nullptr, true);
  EXPECT_FLOAT_EQ(tenPercent.GetHighLimit(), 18.5f);
  // With a share of 0 no value may be over the limit, so it lands just above the largest value,
  // 20, not on it.
  ExcludeStruct zero(Term({1}), -99, -99, 0, 0, -99, -99, ExcludeStruct::Percent, ExcludeStruct::Absolute,
                     ExcludeStruct::Absolute, ExcludeStruct::Absolute, nullptr, 0, -1, -1);
  zero.ReCalculateLimits(values, ExcludeStruct::HighLimit, sorted, nullptr, true);
  EXPECT_GT(zero.GetHighLimit(), 20.0f);
  EXPECT_LT(zero.GetHighLimit(), 20.01f);
  // Asked for the share, the call returns the count of values above 18.5, which is 2.
  EXPECT_EQ(tenPercent.ReCalculateLimits(values, ExcludeStruct::HighShare, sorted, nullptr, true), 2);
}

// Limits in standard deviations become absolute about the mean: the sample
// spread below five values, from the quartile ranks of the descending values
// at five or more (reference/exclusion_spread_cases.py). The high side and
// both replacements add, only the low limit subtracts; missing values take
// no part and sort last.
TEST(ExcludeStructTest, LimitsInStandardDeviationsBecomeAbsolute) {
  struct Case {
    const char* what;
    std::vector<float> values;
    double high, low, lowReplacement, highShare;
    float largest;
  };
  // Worked for the first case: descending, the values are 32, 16, 8, 5, 4, 3, 2, 1 with mean 8.875
  // and spread (16 + 8 - 2 - 3) / 2.15 = 8.8372. Two spreads up give 26.5494, one down gives
  // 0.0378, and the low replacement is half a spread above the mean, 13.2936.
  const Case cases[] = {
      {"eight values, n mod 4 = 0: (x2 + x3 - x7 - x6) / 2.15", {1, 2, M, 4, 8, 16, 32, 3, 5}, 26.5494186,
       0.0377906977, 13.2936047, 18.75, 32},
      {"six values, n mod 4 = 2: (x1 - x6) / 1.075", {1, 2, 4, 8, 16, 32}, 68.1744186, -18.3372093, 24.9186047, 0, 32},
      {"three values: the standard deviation", {1, 2, M, 6}, 8.29150262, 0.354248689, 4.32287566, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NCDataVector<float> values(static_cast<int>(c.values.size()), 0.0f);
    for (int i = 1; i <= values.Size(); ++i) values(i, c.values[static_cast<std::size_t>(i - 1)]);
    // Low 1, high 2 and low replacement 0.5 are counts of deviations, and the call must turn them
    // and their types into absolute ones.
    ExcludeStruct e(Term({1}), 1, 2, -99, -99, -99, 0.5f, ExcludeStruct::StdDev, ExcludeStruct::StdDev,
                    ExcludeStruct::Absolute, ExcludeStruct::StdDev, nullptr, 0, -1, -1);
    bool sorted = false;
    NCIntegralVector<int, -99> order;
    e.CalculateValuesFromStdDevs(values, sorted, &order);
    EXPECT_NEAR(e.GetHighLimit(), c.high, 1e-4);
    EXPECT_NEAR(e.GetLowLimit(), c.low, 1e-4);
    EXPECT_NEAR(e.GetLowReplacement(), c.lowReplacement, 1e-4);
    // The high action is absolute from the start, so its replacement is no count of deviations and
    // stays as it was.
    EXPECT_EQ(e.GetHighReplacement(), -99.0f);
    EXPECT_EQ(e.GetHighLimitType(), ExcludeStruct::Absolute);
    EXPECT_EQ(e.GetLowLimitType(), ExcludeStruct::Absolute);
    EXPECT_EQ(e.GetLowAction(), ExcludeStruct::Absolute);
    EXPECT_NEAR(e.GetHighShare(), c.highShare, 1e-4);
    // In each case the low limit lies below the smallest value, for example 0.354 against 1, so no
    // value falls under it.
    EXPECT_EQ(e.GetLowShare(), 0.0f);
    EXPECT_TRUE(sorted);
    EXPECT_EQ(order.Size(), values.Size());
    // The vector is sorted in place, largest first, so a caller who needs the old order must keep
    // a copy or use the order vector, which has an entry for missing values too.
    EXPECT_EQ(values[1], c.largest);
    // The case of six has no missing value, so its last entry is the smallest number.
    if (c.values.size() != 6) {
      EXPECT_EQ(values[values.Size()], M);
    }
  }
}

TEST(ExcludeStructTest, Texts) {
  MemoryProject project;
  // The angle brackets in the name test the escaping in the HTML below.
  const unsigned long a = datasettest::AddVariable(project, "A<1>");
  const ExcludeStruct range(Term({a}), 3, 5, -99, -99, -99, -99, ExcludeStruct::Range, ExcludeStruct::Absolute,
                            ExcludeStruct::Remove, ExcludeStruct::Off, nullptr, 0, -1, -1);
  EXPECT_STREQ(range.BuildLimitsText(&project.variables), "Delete the observations from no. 3 to no. 5.");
  // The 2 near the end is the count for the low side and appears before "Values < 1"; the -1 for
  // the high side prints no count.
  const ExcludeStruct limits(Term({a}), 1, 5, -99, -99, 9, -99, ExcludeStruct::Absolute, ExcludeStruct::Absolute,
                             ExcludeStruct::Absolute, ExcludeStruct::LastGood, nullptr, 0, 2, -1);
  EXPECT_STREQ(limits.BuildLimitsText(&project.variables),
               "Values > 5 : Replace by 9 \n2 Values < 1 :\tReplace by the last good value");
  ExcludeValuesContainer container;
  EXPECT_STREQ(container.ToHTML(&project.variables, "b class=x"), "<p></p>");
  container.AppendExcludedValues(&range);
  // The opening tag takes the given text whole, but the closing tag takes its first word, so "b
  // class=x" is closed by "b".
  EXPECT_STREQ(container.ToHTML(&project.variables, "b class=x"),
               "<p><b class=x>A&lt;1&gt;</b><li>Delete the observations from no. 3 to no. 5.</li></p>");
}

TEST(PipeFrontTest, MatrixFixedDataGivesOneValuePerRow) {
  FrontCase f(Matrix({{1}, {2}}));
  f.terms.AppendTerm(Term({1}));
  ColumnTerms fixedTerms;
  fixedTerms.AppendTerm(Term({1}));
  // Unlike the vector, which repeats one value down the column, the matrix has its own value for
  // each row, so 7 and 8 replace the data 1 and 2.
  const PipeFrontFixedMatrixData fixed(Matrix({{7}, {8}}));
  auto block = f.Load(nullptr, nullptr, nullptr, nullptr, nullptr, &fixed, &fixedTerms);
  EXPECT_EQ(Column(block->values, 1), (std::vector<float>{7, 8}));
  // Clone returns a new object that the caller must delete.
  std::unique_ptr<PipeFrontFixedData> clone(fixed.Clone());
  EXPECT_EQ(clone->Get(2, 1), 8.0f);
  PipeFrontFixedMatrixData back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(fixed), back));
  EXPECT_EQ(back.Get(1, 1), 7.0f);
  // Row 3 is beyond the two stored rows, and reading it gives a missing value.
  EXPECT_EQ(back.Get(3, 1), M);
}

TEST(PipeFrontTest, BreakCancelsTheLoad) {
  FrontCase f(Matrix({{1}, {2}}));
  for (int k = 1; k <= 12; ++k) f.terms.AppendTerm(Term({1}, {k}));
  // The front is built by hand because the Load helper passes no progress object.
  const PipeFront front(&f.terms);
  NCProgress progress("Loading", 0, 12);
  NCProgress::RequestBreak();
  int minimumLag = -1;
  std::unique_ptr<BlockData> block(front.Load(&f.data, &f.columns, nullptr, nullptr, nullptr, nullptr, &progress,
                                              nullptr, nullptr, nullptr, &minimumLag));
  // The break is requested through a static call and not on this progress object, so it is cleared
  // before the checks, lest it reach later tests.
  NCProgress::ClearBreak();
  EXPECT_EQ(block, nullptr);
  // A cancelled load reports 0, neither the starting -1 nor 1, the smallest lag of the terms.
  EXPECT_EQ(minimumLag, 0);
}

// Plain columns of the data, with missing cells: a run of adjacent data
// columns in their order (taken from the data row as it stands), and the
// orders that must be gathered cell by cell (a gap, a reversal, a column
// without data), on all rows and on a subset; each gives the data's cells
// and the missing counts of the cells it holds.
TEST(PipeFrontTest, PlainColumnsCopyTheirDataCellsWithTheirMissingCounts) {
  const NCDataMatrix<float> data =
      Matrix({{1, 2, 3, 4, 5}, {M, 7, M, 9, 10}, {11, M, 13, M, 15}, {16, 17, 18, 19, M}});
  struct Case {
    const char* name;
    std::vector<unsigned long> variables;  // 0: a variable the data lacks
  };
  const std::vector<Case> cases = {
      {"adjacent from the first", {1, 2, 3}},    {"adjacent, shifted", {2, 3, 4, 5}},
      {"one column, last", {5}},                 {"every column", {1, 2, 3, 4, 5}},
      {"a gap", {1, 3, 4}},                      {"reversed", {3, 2}},
      {"a column without data", {2, 0, 3}},
  };
  NCIntegralVector<int, -99> subset;
  // The rows are out of order on purpose, so the block must follow the order of the selection.
  for (int r : {3, 1, 4}) subset.push_back(r);
  for (const Case& c : cases) {
    // The casts give both list entries the same pointer type; a bare nullptr beside a pointer
    // would leave the loop's list without a deducible type.
    for (const NCIntegralVector<int, -99>* rows : {static_cast<const NCIntegralVector<int, -99>*>(nullptr),
                                                   static_cast<const NCIntegralVector<int, -99>*>(&subset)}) {
      SCOPED_TRACE(std::string(c.name) + (rows != nullptr ? ", rows 3, 1, 4" : ", all rows"));
      FrontCase f(data);
      // ID 99 lies outside the five columns, so it has no entry in the column map.
      for (unsigned long v : c.variables) f.terms.AppendTerm(Term({v == 0 ? 99ul : v}));
      const auto block = f.Load(rows);
      ASSERT_NE(block, nullptr);
      const NCDataMatrix<float>& values = block->values;
      const int n = rows != nullptr ? rows->Size() : data.SizeRows();
      ASSERT_EQ(values.SizeRows(), n);
      ASSERT_EQ(values.SizeColumns(), static_cast<int>(c.variables.size()));
      int missing = 0;
      for (int t = 1; t <= values.SizeColumns(); ++t) {
        const unsigned long v = c.variables[static_cast<std::size_t>(t - 1)];
        int columnMissing = 0;
        for (int i = 1; i <= n; ++i) {
          // Block row i comes from data row r: in the subset, block row 1 is data row 3.
          const int r = rows != nullptr ? (*rows)[i] : i;
          const float expected = v == 0 ? M : data[r][static_cast<int>(v)];
          EXPECT_EQ(values[i][t], expected) << "row " << i << ", column " << t;
          columnMissing += expected == M ? 1 : 0;
        }
        // Counts must belong to the block, not to the data: column 1 of the data has one missing
        // cell, in row 2, so the count is 1 on all rows but 0 on rows 3, 1, 4.
        EXPECT_EQ(values.GetColumnMisVal(t), columnMissing) << "column " << t;
        missing += columnMissing;
      }
      EXPECT_EQ(values.GetNumMisVal(), missing);
      for (int i = 1; i <= n; ++i) {
        int rowMissing = 0;
        for (int t = 1; t <= values.SizeColumns(); ++t) rowMissing += values[i][t] == M ? 1 : 0;
        // Each row carries its own count as well, so a copy of whole rows must adjust it to the
        // chosen columns: data row 2 has two missing cells, but one in columns 2 to 5.
        EXPECT_EQ(values[i].GetNumMisVal(), rowMissing) << "row " << i;
      }
    }
  }
}
