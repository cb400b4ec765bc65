// The batch control series types: their catalogue rows, the five limit
// prototypes known by identity, limit rows (average + multiplier x standard
// deviation) and out-of-control percentages from series texts on a batch
// model, against the accessors and against an independent computation
// (reference/batchcontrol_seriestypes.py), multipliers read with "." as
// decimal point in any locale, and texts that name no series.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "utilities/tests/CommaLocaleSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using BatchControlTable = std::unique_ptr<ProjectData>;
using BatchControlMatrix = NCDataMatrix<float>;

// The complete list, not a sample: the identity test compares it with what the whole registry
// yields, so a new limit prototype has to be added here too.
const char* const kBatchControlLimitIds[] = {"tstddev", "DModXstddev", "XVarstddev", "YPredstddev", "T2Rangestddev"};
// Five quantities, each with a plain and a PS form. They are registered as batch vectors, while
// the limits above are aligned vectors, so the two lists need different vector types when looked
// up.
const char* const kBatchControlSummaryIds[] = {
    "TAlignedOOCSum",    "TPSAlignedOOCSum",     "DModXAlignedOOCSum", "DModXPSAlignedOOCSum",
    "XVarAlignedOOCSum", "XVarPSAlignedOOCSum",  "YPredAlignedOOCSum", "YPredPSAlignedOOCSum",
    "T2RangeAlignedOOCSum", "T2RangePSAlignedOOCSum"};

// The prototype of the id for a PLS model.
const ProjectVector* BatchControlPrototype(const char* id, int vectorType) {
  // The model information is needed only for the lookup and ends with this function. What is
  // returned is the registry's own pointer, not a copy, which the identity test depends on. Null
  // when the registry has no match.
  const ModelInfo info = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType),
                                    ProjectVector::Model, &info);
  return found == registry->end() ? nullptr : *found;
}

// Rows count from 1, and each label is the name under the first row ID. Comparing the whole vector
// checks the number of rows as well as their texts.
std::vector<std::string> BatchControlRowLabels(const ProjectData& table) {
  std::vector<std::string> labels;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i)
    labels.emplace_back(static_cast<const char*>(table.GetRowName(i, 1)));
  return labels;
}

// The checks live in the shared catalogue support; this test only picks the family by its name.
TEST(BatchControlSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("BatchControl"); }

// Identity, not ids: a copy of a limit prototype is a plain series type.
TEST(BatchControlSeriesTypesTest, TheFiveLimitPrototypesAreKnownByIdentity) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // A multiset, so that a second prototype under one of the five ids would make the comparison
  // fail instead of vanishing as a duplicate.
  std::multiset<std::string> limits;
  for (auto at = registry->begin(); at != registry->end(); ++at)
    if (IsAvgStdDevVector(*at)) limits.insert((*at)->GetName());
  EXPECT_EQ(limits, std::multiset<std::string>(std::begin(kBatchControlLimitIds), std::end(kBatchControlLimitIds)));

  for (const char* id : kBatchControlLimitIds) {
    SCOPED_TRACE(id);
    const ProjectVector* prototype = BatchControlPrototype(id, ProjectVector::AlignedVectors);
    ASSERT_NE(prototype, nullptr);
    EXPECT_TRUE(IsAvgStdDevVector(prototype));
    EXPECT_TRUE(prototype->HasMultiplier());
    const ProjectVector copy(*prototype);
    EXPECT_FALSE(IsAvgStdDevVector(&copy));
    // The copy keeps its name, so the refusal just above cannot come from a lost id.
    EXPECT_STREQ(copy.GetName(), id);
  }
  // Only the T2 summaries, judged against a critical value, take no multiplier.
  for (const char* id : kBatchControlSummaryIds) {
    SCOPED_TRACE(id);
    const ProjectVector* prototype = BatchControlPrototype(id, ProjectVector::BatchVectors);
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(IsAvgStdDevVector(prototype));
    // rfind with position 0 gives 0 only when the id starts with "T2Range". For "TAlignedOOCSum"
    // it gives npos, so a multiplier is expected; for "T2RangeAlignedOOCSum" it gives 0, so none
    // is.
    EXPECT_EQ(prototype->HasMultiplier(), std::string(id).rfind("T2Range", 0) != 0);
  }
}

// Sets the run-time library's locale for the scope and restores it.
class BatchControlLocale {
public:
  // Passing null to setlocale only asks for the current name. That name is copied into a string at
  // once, because a later setlocale call may overwrite the text it points to. The member is
  // initialised before the body runs, so it holds the locale from before the change.
  explicit BatchControlLocale(const std::string& name) : before(std::setlocale(LC_ALL, nullptr)) {
    // An unknown locale name makes setlocale return null and leaves the locale as it was. The
    // caller must look at set, or it could go on testing under the old locale.
    set = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  // The locale belongs to the whole process, so without this every later test would run under the
  // changed one.
  ~BatchControlLocale() { std::setlocale(LC_ALL, before.c_str()); }
  // A copy would restore the locale a second time, at a moment of its own.
  BatchControlLocale(const BatchControlLocale&) = delete;
  BatchControlLocale& operator=(const BatchControlLocale&) = delete;

  bool set = false;

private:
  std::string before;
};

// The three-batch model (B1..B3 of 6, 7 and 5 observations, X1..X3 against
// the maturity) of reference/seriesmatrix_batches.py.
class BatchControlSeriesOnABatchModel : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    // A fatal failure in the base class's SetUp ends only that function, so it has to be checked
    // for here before a model is built on a broken fixture.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
    // The project's cached predictions keep a use of their model.
    GetProjectData access(project.Get(), nullptr);
    // The result is dropped; the call is made to fill the cache now. Tests compare Uses() at their
    // start and end, and a cache first filled in between would look like a use that was never
    // given back.
    access.GetPSOOCBatchSumsColumnIDs(number);
  }

  std::string M() const { return "M" + std::to_string(number); }
  // With model number 1, Text("1,0,0,3,-99") becomes "M1,1,0,0,3,-99": the source first, then the
  // fields of the series type.
  std::string Text(const std::string& rest) const { return M() + "," + rest; }
  // Positions count from 1, as the variable fields in the texts do, so X(2) is the variable meant
  // by a 2 there.
  const ColumnTerm& X(int position) const { return (*model->GetXTerms())[position]; }
  const ColumnTerm& Maturity() const { return (*model->GetYTerms())[1]; }

  // The series of the text on model n as the series tables would compute
  // it (its columns checked equal to CreateColumnIDsRaw's); null for none.
  BatchControlTable Series(const char* id, int vectorType, const std::string& text, int n = 0) const {
    // The argument n, with 0 standing for the fixture's model, only selects the model for which
    // the type is looked up. The text carries its own source, so a caller using another model must
    // name it in both places.
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, vectorType, n == 0 ? number : n);
    EXPECT_NE(type, nullptr) << id;
    // A function that returns a value cannot use ASSERT, so the missing type is recorded by the
    // EXPECT and left by hand. Tests that expect null still fail in that case.
    if (type == nullptr) return nullptr;
    return projecttest::SeriesFromText(*project, *type, text);
  }
  // Limits are looked up as aligned vectors and Summary's types as batch vectors; with the wrong
  // one of the two helpers the type would be sought under the wrong kind.
  BatchControlTable Limit(const char* id, const std::string& rest) const {
    return Series(id, ProjectVector::AlignedVectors, Text(rest));
  }
  BatchControlTable Summary(const char* id, const std::string& rest) const {
    return Series(id, ProjectVector::BatchVectors, Text(rest));
  }

  // The limit row: average + multiplier x standard deviation at each
  // point, in single precision, missing where either is.
  static void ExpectLimitRow(const ProjectData& limit, const ProjectData& statistics, double multiplier) {
    // The accessors give the average in row 1 and the standard deviation in row 2. The limit is a
    // single row over the same columns.
    ASSERT_EQ(statistics.SizeRows(), 2);
    ASSERT_EQ(limit.SizeRows(), 1);
    ASSERT_EQ(limit.SizeColumns(), statistics.SizeColumns());
    EXPECT_TRUE(limit.GetColumnIDs().HasSameColumnsInOrder(statistics.GetColumnIDs()));
    for (int j = 1; j <= limit.SizeColumns(); ++j) {
      const float average = statistics.GetData(1, j), spread = statistics.GetData(2, j);
      // -99 marks a missing value. It has to be caught before the arithmetic, which would
      // otherwise turn it into an ordinary number.
      if (average == -99.0f || spread == -99.0f) {
        EXPECT_EQ(limit.GetData(1, j), -99.0f) << j;
        continue;
      }
      // The product is formed in double precision and rounded to float before the sum. An average
      // of 2 and a spread of 0.5 with multiplier -3 give 2 + (-1.5) = 0.5. The tolerance is
      // relative for limits larger than 1 in size and a fixed 1e-5 below that.
      const float expected = average + static_cast<float>(spread * multiplier);
      EXPECT_NEAR(limit.GetData(1, j), expected, 1e-5 * std::max(1.0f, std::fabs(expected))) << j;
    }
  }

  static void ExpectSameTable(const ProjectData& actual, const ProjectData& expected) {
    EXPECT_EQ(BatchControlRowLabels(actual), BatchControlRowLabels(expected));
    EXPECT_TRUE(actual.GetColumnIDs().HasSameColumnsInOrder(expected.GetColumnIDs()));
    // Exact equality with no tolerance: both tables should come from the same calculation, so even
    // a rounding difference counts.
    EXPECT_TRUE(actual.GetMatrix() == expected.GetMatrix());
  }
};

TEST_F(BatchControlSeriesOnABatchModel, LimitRowsAreTheAveragePlusAMultipleOfTheStandardDeviation) {
  // Compared again at the end: reading series and statistics must not leave the model with more
  // uses than before.
  const int uses = Uses();
  using Statistics = std::function<GetProjectData::Table(GetProjectData&)>;
  struct Case {
    const char* id;
    std::string rest;
    double multiplier;
    std::string label;
    // Stored as a function so that the statistics are fetched in the loop, through an accessor
    // that lives for one case only. The lambdas capture by reference and so must not outlive this
    // test.
    Statistics statistics;
  };
  const int n = number;
  // The component is field 1 for tstddev, DModXstddev and YPredstddev. XVarstddev and YPredstddev
  // take the variable from field 2 and two flags from fields 4 and 5, and T2Rangestddev takes its
  // range from fields 2 and 4. The multipliers come last. In "0,2,0,1,1,3,-99", XVarstddev thus
  // reads X(2), both flags set, and multiplier 3.
  const std::vector<Case> cases = {
      {"tstddev", "1,0,0,3,-99", 3, "+3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 1, true, true); }},
      {"tstddev", "2,0,0,-3,-99", -3, "-3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 2, true, true); }},
      // The average itself.
      {"tstddev", "1,0,0,0,-99", 0, "0 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 1, true, true); }},
      // Only the first multiplier counts, read up to its comma: never 3.2.
      {"tstddev", "1,0,0,3,2", 3, "+3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 1, true, true); }},
      {"tstddev", "1,0,0,2.5,-2.5", 2.5, "+2.5 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 1, true, true); }},
      // A component the model lacks: every point missing.
      {"tstddev", "5,0,0,3,-99", 3, "+3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 5, true, true); }},
      // DModX exists before the first component.
      {"DModXstddev", "0,0,0,2,-99", 2, "+2 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedDModXStdDevAndAverage(n, 0, true, true); }},
      {"DModXstddev", "2,0,0,1.5,-99", 1.5, "+1.5 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedDModXStdDevAndAverage(n, 2, true, true); }},
      // The flags in text order: unscaled, then back-transformed.
      {"XVarstddev", "0,2,0,1,1,3,-99", 3, "+3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedXVarStdDevAndAverage(n, true, true, X(2), true, true); }},
      {"XVarstddev", "0,3,0,1,0,-2,-99", -2, "-2 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedXVarStdDevAndAverage(n, true, false, X(3), true, true); }},
      {"YPredstddev", "2,1,0,1,1,2,-99", 2, "+2 Std.Dev",
       [&](GetProjectData& a) {
         // From "2,1,0,1,1,2,-99": component 2, Y term 1, both flags on. The 2 after the flags is
         // the multiplier, not a component.
         return a.GetAlignedYPredStdDevAndAverage(n, 2, true, true, Maturity(), true, true);
       }},
      {"YPredstddev", "1,1,0,0,0,1,-99", 1, "+1 Std.Dev",
       [&](GetProjectData& a) {
         // From "1,1,0,0,0,1,-99": the counterpart with both flags off.
         return a.GetAlignedYPredStdDevAndAverage(n, 1, false, false, Maturity(), true, true);
       }},
      {"T2Rangestddev", "0,2,0,1,3,-99", 3, "+3 Std.Dev",
       [&](GetProjectData& a) { return a.GetAlignedT2RangeStdDevAndAverage(n, 2, 1, true, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.rest);
    const BatchControlTable limit = Limit(c.id, c.rest);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(BatchControlRowLabels(*limit), std::vector<std::string>{c.label});
    GetProjectData access(project.Get(), nullptr);
    const GetProjectData::Table statistics = c.statistics(access);
    ASSERT_NE(statistics, nullptr);
    ExpectLimitRow(*limit, *statistics, c.multiplier);
  }
  // The missing case above is missing throughout.
  const BatchControlTable none = Limit("tstddev", "5,0,0,3,-99");
  ASSERT_NE(none, nullptr);
  // ExpectLimitRow asks for a missing limit only where the statistics are missing. This demands it
  // at every point, so the case cannot pass on ordinary values.
  EXPECT_TRUE(none->GetMatrix() == BatchControlMatrix(1, none->SizeColumns(), -99.0f));
  EXPECT_EQ(Uses(), uses);
}

TEST_F(BatchControlSeriesOnABatchModel, LimitRowsOfAVariableEqualAnIndependentComputation) {
  const auto ref = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("batchcontrol_seriestypes.txt"));
  // Checked before at(), which would throw on an absent name and end the test without saying which
  // matrix was lacking.
  ASSERT_EQ(ref.count("X1_LIMITS"), 1u);
  const BatchControlMatrix& expected = ref.at("X1_LIMITS");
  const char* multipliers[] = {"3", "-2", "0"};  // the script's order
  // Reference rows count from 1 and the array from 0. For r = 2 the text is "0,1,0,1,1,-2,-99",
  // compared with row 2.
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(multipliers[r - 1]);
    const BatchControlTable limit = Limit("XVarstddev", std::string("0,1,0,1,1,") + multipliers[r - 1] + ",-99");
    ASSERT_NE(limit, nullptr);
    projecttest::ExpectMatrixNear(limit->GetMatrix(), projecttest::RowsOf(expected, {r}), 1e-5);
  }
}

// The one exception to "no series": a range not chosen yet.
TEST_F(BatchControlSeriesOnABatchModel, AnUnsetT2RangeShowsItsLabelOverMissingValues) {
  GetProjectData access(project.Get(), nullptr);
  // The expected columns are fetched apart from the limit, so the row can be checked for covering
  // the full aligned grid although it has no values.
  const ColumnIDs grid = access.GetAlignedColumnIDs(number, nullptr);
  // With an empty grid the matrix comparison below would hold without checking a single value.
  ASSERT_GT(grid.Size(), 0);
  struct Case {
    const char* rest;
    const char* label;
  };
  // One unset end is enough: the first case has -1 in field 2, the second in field 4. The label
  // still follows the multiplier, including its sign and decimals.
  for (const Case& c : {Case{"0,-1,0,2,3,-99", "+3 Std.Dev"}, Case{"0,1,0,-1,-1.5,-99", "-1.5 Std.Dev"}}) {
    SCOPED_TRACE(c.rest);
    const BatchControlTable limit = Limit("T2Rangestddev", c.rest);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(BatchControlRowLabels(*limit), std::vector<std::string>{c.label});
    EXPECT_TRUE(limit->GetColumnIDs().HasSameColumnsInOrder(grid));
    EXPECT_TRUE(limit->GetMatrix() == BatchControlMatrix(1, grid.Size(), -99.0f));
  }
}

TEST_F(BatchControlSeriesOnABatchModel, OutOfControlSummariesAreTheAccessorsTables) {
  const int uses = Uses();
  using Expected = std::function<GetProjectData::Table(GetProjectData&)>;
  struct Case {
    const char* id;
    std::string rest;
    Expected expected;
  };
  const int n = number;
  // The texts follow the layout of the limit series, but here both multipliers count:
  // "1,0,0,0.5,-0.5" gives limits at 0.5 and -0.5. A second multiplier of -99 means there is none,
  // which is why the text that leaves it out is compared with a call that passes -99. The T2Range
  // texts end after the range.
  const std::vector<Case> cases = {
      {"TAlignedOOCSum", "1,0,0,3,-99", [&](GetProjectData& a) { return a.GetTAlignedOOCBatchSums(n, 1, 3, -99); }},
      {"TAlignedOOCSum", "1,0,0,0.5,-0.5",
       [&](GetProjectData& a) { return a.GetTAlignedOOCBatchSums(n, 1, 0.5, -0.5); }},
      // Without a second multiplier there is one limit.
      {"TAlignedOOCSum", "2,0,0,0.5", [&](GetProjectData& a) { return a.GetTAlignedOOCBatchSums(n, 2, 0.5, -99); }},
      {"TPSAlignedOOCSum", "2,0,0,0.5,-0.5",
       [&](GetProjectData& a) { return a.GetTPSAlignedOOCBatchSums(n, 2, 0.5, -0.5); }},
      // DModX takes one upper limit; the second multiplier is not used.
      {"DModXAlignedOOCSum", "2,0,0,0.2,5", [&](GetProjectData& a) { return a.GetDModXAlignedOOCBatchSums(n, 2, 0.2); }},
      {"DModXAlignedOOCSum", "0,0,0,0.2,-99",
       [&](GetProjectData& a) { return a.GetDModXAlignedOOCBatchSums(n, 0, 0.2); }},
      {"DModXPSAlignedOOCSum", "2,0,0,1.25,-99",
       [&](GetProjectData& a) { return a.GetDModXPSAlignedOOCBatchSums(n, 2, 1.25); }},
      {"XVarAlignedOOCSum", "0,1,0,1,1,0.5,-0.5",
       [&](GetProjectData& a) { return a.GetXVarAlignedOOCBatchSums(n, true, true, X(1), 0.5, -0.5); }},
      {"XVarAlignedOOCSum", "0,2,0,1,0,3,-99",
       [&](GetProjectData& a) { return a.GetXVarAlignedOOCBatchSums(n, true, false, X(2), 3, -99); }},
      {"XVarPSAlignedOOCSum", "0,1,0,1,1,0.5,-0.5",
       [&](GetProjectData& a) { return a.GetXVarPSAlignedOOCBatchSums(n, true, true, X(1), 0.5, -0.5); }},
      {"YPredAlignedOOCSum", "2,1,0,1,1,0.5,-0.5",
       [&](GetProjectData& a) { return a.GetYPredAlignedOOCBatchSums(n, 2, true, true, Maturity(), 0.5, -0.5); }},
      {"YPredPSAlignedOOCSum", "1,1,0,0,0,0.5,-99",
       [&](GetProjectData& a) { return a.GetYPredPSAlignedOOCBatchSums(n, 1, false, false, Maturity(), 0.5, -99); }},
      {"T2RangeAlignedOOCSum", "0,2,0,1", [&](GetProjectData& a) { return a.GetT2RangeAlignedOOCBatchSums(n, 2, 1); }},
      {"T2RangePSAlignedOOCSum", "0,1,0,2",
       [&](GetProjectData& a) { return a.GetT2RangePSAlignedOOCBatchSums(n, 1, 2); }},
  };
  // Collected over all cases, because tables of nothing but zeros would also equal each other. At
  // least one case must put some part of a batch outside its limits.
  bool anyOutside = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.rest);
    const BatchControlTable table = Summary(c.id, c.rest);
    ASSERT_NE(table, nullptr);
    GetProjectData access(project.Get(), nullptr);
    const GetProjectData::Table expected = c.expected(access);
    ASSERT_NE(expected, nullptr);
    ExpectSameTable(*table, *expected);
    // One column for each batch, B1 to B3.
    ASSERT_EQ(table->SizeColumns(), 3);
    for (int b = 1; b <= 3; ++b) anyOutside = anyOutside || table->GetData(1, b) > 0;
  }
  EXPECT_TRUE(anyOutside);
  // DModX with a second multiplier gives what it gives without one.
  EXPECT_TRUE(Summary("DModXAlignedOOCSum", "2,0,0,2,5")->GetMatrix() ==
              Summary("DModXAlignedOOCSum", "2,0,0,2,-99")->GetMatrix());
  // Covers the PS summaries too, whose predictions were cached in SetUp and so add no use here.
  EXPECT_EQ(Uses(), uses);
}

TEST_F(BatchControlSeriesOnABatchModel, OutOfControlPercentagesEqualAnIndependentComputation) {
  const auto ref = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("batchcontrol_seriestypes.txt"));
  ASSERT_EQ(ref.count("X1_OOC"), 1u);
  ASSERT_EQ(ref.count("T1_OOC"), 1u);
  struct Case {
    const char* id;
    std::string rest;
    const char* reference;
    // Row of the named reference matrix, counted from 1. Both matrices start again at 1, so it has
    // to be read together with the reference name.
    int row;
  };
  // The script's cases in its order; the scores' limits are symmetric, so
  // the direction of the component does not matter.
  const std::vector<Case> cases = {
      {"XVarAlignedOOCSum", "0,1,0,1,1,0.5,-0.5", "X1_OOC", 1},
      {"XVarAlignedOOCSum", "0,1,0,1,1,0.5,-99", "X1_OOC", 2},
      {"XVarAlignedOOCSum", "0,1,0,1,1,-0.5,-99", "X1_OOC", 3},
      {"XVarAlignedOOCSum", "0,1,0,1,1,3,-3", "X1_OOC", 4},
      {"TAlignedOOCSum", "1,0,0,0.5,-0.5", "T1_OOC", 1},
      {"TAlignedOOCSum", "1,0,0,3,-3", "T1_OOC", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.rest);
    const BatchControlTable table = Summary(c.id, c.rest);
    ASSERT_NE(table, nullptr);
    // Cutting out a single row gives a matrix whose only row is number 1, whatever c.row was. That
    // is why the zero check below reads expected[1].
    const BatchControlMatrix expected = projecttest::RowsOf(ref.at(c.reference), {c.row});
    projecttest::ExpectMatrixNear(table->GetMatrix(), expected, 1e-4);
    // A batch inside the limits is exactly 0.
    for (int b = 1; b <= 3; ++b)
      if (expected[1][b] == 0.0f) {
        // The tolerance above would let a tiny nonzero percentage through; a batch with nothing
        // outside has to give 0 itself.
        EXPECT_EQ(table->GetData(1, b), 0.0f) << b;
      }
  }
}

TEST_F(BatchControlSeriesOnABatchModel, TextsThatNameNoSeries) {
  const int uses = Uses();
  struct Case {
    const char* id;
    int vectorType;
    std::string text;
  };
  // Each case states its vector type because limits and summaries share the table, and Series
  // needs the right one to find the type at all.
  const int aligned = ProjectVector::AlignedVectors, batches = ProjectVector::BatchVectors;
  const std::vector<Case> cases = {
      // Leading fields, source, multiplier group.
      {"tstddev", aligned, Text("1,0,0")},
      {"tstddev", aligned, "M99,1,0,0,3,-99"},
      {"tstddev", aligned, "M,1,0,0,3,-99"},
      {"TAlignedOOCSum", batches, Text("1,0,0")},
      {"TAlignedOOCSum", batches, "BM1,1,0,0,3,-99"},
      // No first multiplier: no limit to judge by.
      {"TAlignedOOCSum", batches, Text("1,0,0,x,3")},
      {"DModXAlignedOOCSum", batches, Text("2,0,0,")},
      // Components.
      {"tstddev", aligned, Text("0,0,0,3,-99")},
      {"DModXstddev", aligned, Text("-1,0,0,3,-99")},
      {"YPredstddev", aligned, Text("-1,1,0,1,1,3,-99")},
      {"TAlignedOOCSum", batches, Text("0,0,0,3,-99")},
      {"TPSAlignedOOCSum", batches, Text("-1,0,0,3,-99")},
      {"DModXAlignedOOCSum", batches, Text("-1,0,0,3,-99")},
      {"DModXPSAlignedOOCSum", batches, Text("-2,0,0,3,-99")},
      {"T2RangeAlignedOOCSum", batches, Text("0,1,0,0")},
      {"T2RangeAlignedOOCSum", batches, Text("0,0,0,2")},
      {"T2RangePSAlignedOOCSum", batches, Text("0,-1,0,2")},
      {"T2Rangestddev", aligned, Text("0,1,0,2")},
      // Variables outside the model's three X terms and one Y term.
      {"XVarstddev", aligned, Text("0,-1,0,1,1,3,-99")},
      {"XVarstddev", aligned, Text("0,0,0,1,1,3,-99")},
      {"XVarstddev", aligned, Text("0,4,0,1,1,3,-99")},
      {"XVarstddev", aligned, Text("0,1,0,1,1")},
      {"YPredstddev", aligned, Text("1,0,0,1,1,3,-99")},
      {"YPredstddev", aligned, Text("1,2,0,1,1,3,-99")},
      {"YPredstddev", aligned, Text("1,1,0,1,1")},
      {"XVarAlignedOOCSum", batches, Text("0,0,0,1,1,3,-99")},
      {"XVarAlignedOOCSum", batches, Text("0,4,0,1,1,3,-99")},
      {"XVarPSAlignedOOCSum", batches, Text("0,-1,0,1,1,3,-99")},
      {"XVarAlignedOOCSum", batches, Text("0,1,0,1,1")},
      {"YPredAlignedOOCSum", batches, Text("1,0,0,1,1,3,-99")},
      {"YPredPSAlignedOOCSum", batches, Text("1,2,0,1,1,3,-99")},
      {"YPredAlignedOOCSum", batches, Text("1,1,0,1,1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    // Two things are required: the result is null and nothing is raised. If an error were raised,
    // the inner check would be skipped, but the returned text would then differ from "(no error)".
    // A type that cannot be found fails inside Series, so null here has to come from the text.
    EXPECT_EQ(projecttest::RaisedText([&] { EXPECT_EQ(Series(c.id, c.vectorType, c.text), nullptr); }),
              "(no error)");
  }
  EXPECT_EQ(Uses(), uses);
}

// Predicted Y needs a predictive model: the limit series gives none, the
// summary names the fault.
TEST_F(BatchControlSeriesOnABatchModel, PredictedYOnAModelWithoutPredictions) {
  projecttest::DataSetHold dataSet(project->GetDataSet(1));
  // A second model on the same dataset, of a type without Y. The fixture's own model stays the
  // current one, so the helpers Text, Limit and Summary would still address that one.
  const int pca = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  // Written out for the reason above; the same number is also passed to Series, so that the type
  // is looked up for this model too.
  const std::string source = "M" + std::to_string(pca) + ",";
  EXPECT_EQ(Series("YPredstddev", ProjectVector::AlignedVectors, source + "1,1,0,1,1,3,-99", pca), nullptr);
  // The same fields as in the line above, yet the summary raises an error where the limit gives
  // null. Callers have to be ready for both outcomes.
  EXPECT_EQ(Message([&] { Series("YPredAlignedOOCSum", ProjectVector::BatchVectors, source + "1,1,0,1,1,3,-99", pca); }),
            "Model " + std::to_string(pca) + " is not a predictive model");
  // A model that is no batch model passes the accessors' error on.
  EXPECT_EQ(Message([&] { Series("tstddev", ProjectVector::AlignedVectors, source + "1,0,0,3,-99", pca); }),
            "Model " + std::to_string(pca) + " is not a batch model.");
}

// Multipliers read and print with "." whatever the locale.
TEST_F(BatchControlSeriesOnABatchModel, MultipliersUseADecimalPointInADecimalCommaLocale) {
  // Computed under the locale the test started in, as the standard for the matrix comparison at
  // the end.
  const BatchControlTable tBefore = Summary("TAlignedOOCSum", "1,0,0,0.5,-0.5");
  ASSERT_NE(tBefore, nullptr);
  const std::string comma = commalocale::CommaLocaleName();
  // Not each system has such a locale installed. Skipping reports that, where a plain return would
  // count as a pass.
  if (comma.empty()) GTEST_SKIP() << "no decimal-comma locale available";
  // Declared outside the block so that the tables outlast the changed locale and are checked after
  // it has been restored.
  BatchControlTable limit, summary;
  {
    BatchControlLocale locale(comma);
    ASSERT_TRUE(locale.set);
    // A reader that follows the locale would stop at the point and take 3 for 3.5. The label and
    // the values would then both be off, and both are checked below.
    limit = Limit("tstddev", "1,0,0,3.5,-99");
    summary = Summary("TAlignedOOCSum", "1,0,0,0.5,-0.5");
  }
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(BatchControlRowLabels(*limit), std::vector<std::string>{"+3.5 Std.Dev"});
  GetProjectData access(project.Get(), nullptr);
  // The statistics table is a temporary that lives until the end of this statement, long enough
  // for the call that reads it.
  ExpectLimitRow(*limit, *access.GetAlignedTStdDevAndAverage(number, 1, true, true), 3.5);
  ASSERT_NE(summary, nullptr);
  // The label prints both multipliers, so this covers writing numbers as well as reading them: a
  // decimal comma would give "0,5, -0,5".
  EXPECT_EQ(BatchControlRowLabels(*summary),
            std::vector<std::string>{M() + ".T[1] Aligned percent of area outside 0.5, -0.5 sigma"});
  // Exact equality, since a change of locale must not alter the percentages at all.
  EXPECT_TRUE(summary->GetMatrix() == tBefore->GetMatrix());
}

}  // namespace
