// Batch-aligned series and the batch variable importance as labelled
// tables. Values are the matrix accessor's (tested against references
// there); these tests hold the labels, the aligned columns with their batch
// names, the statistic rows, the errors and the use counts.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using AlignedSeriesMatrix = NCDataMatrix<float>;
using AlignedSeriesTable = std::unique_ptr<ProjectData>;

// Goes by the row IDs and not by the matrix, so a table whose IDs and values disagree in number
// shows up as a wrong list of names. The names are copied and stay valid after the table is gone.
std::vector<std::string> AlignedSeriesRowNames(const ProjectData& table) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i)
    names.emplace_back(static_cast<const char*>(table.GetRowName(i, 1)));
  return names;
}

// The batch names every aligned column carries; all columns carry the same.
std::vector<std::string> AlignedSeriesBatchNames(const ColumnIDs& columns) {
  std::vector<std::string> names;
  const auto& points = columns.GetAlignmentObjects();
  // Guards the front() below. The empty list returned here differs from {""}, the single blank
  // name that columns over all batches carry, so columns without alignment points cannot pass for
  // those.
  if (points.empty()) return names;
  for (const CString& name : points.front().batches) names.emplace_back(name.GetString());
  // Only the first point's names are returned, so the others are compared with it here; a
  // difference fails the test even when the first point is right.
  for (const auto& point : points) EXPECT_TRUE(point.batches == points.front().batches);
  return names;
}

// The batch model of three batches (B1..B3 of 6, 7 and 5 observations)
// with two components.
class GetProjectDataAlignedSeriesTest : public projecttest::BatchModelFixture {
protected:
  std::string M() const { return "M" + std::to_string(number); }
  // The fixture's maturity is the first Y term, and terms count from 1.
  const ColumnTerm& Maturity() const { return (*model->GetYTerms())[1]; }
  // The maturity grid the aligned columns follow.
  const NCDataVector<float>& Grid() const { return *model->GetBatchAligner()->GetTimeMaturityVector(); }

  // Holds the columns to the model's own aligner: same model, same direction, and one point per
  // grid value. As a helper it can end only itself with ASSERT_EQ, and the calling test then goes
  // on to its next check.
  void ExpectAlignedColumns(const ColumnIDs& columns, const std::vector<std::string>& batches) const {
    EXPECT_EQ(columns.GetNameSource(), ColumnIDs::AlignedSource);
    EXPECT_EQ(columns.GetModelNumber(), number);
    EXPECT_EQ(columns.IsAlignmentAscending(), model->GetBatchAligner()->IsAscending());
    ASSERT_EQ(static_cast<int>(columns.GetAlignmentObjects().size()), Grid().Size());
    // The grid counts from 1 and the alignment points from 0, hence the shift by one. The size was
    // asserted just before, so the index stays inside both.
    for (int i = 1; i <= Grid().Size(); ++i)
      EXPECT_EQ(columns.GetAlignmentObjects()[static_cast<std::size_t>(i - 1)].value, Grid()[i]) << i;
    EXPECT_EQ(AlignedSeriesBatchNames(columns), batches);
  }

  // Observations 7-13 (batch 2) renamed.
  void RenameSecondBatch(const char* name) {
    // Batch 1 has 6 observations and batch 2 has 7, so batch 2 covers 6 + 1 = 7 to 6 + 7 = 13. The
    // model's positions are first turned into observation IDs, which are what the project's
    // records are looked up by.
    NCObservations& records = *project->GetObservations();
    for (int o = 7; o <= 13; ++o) records[(*model->GetObsIDs())[o]]->SetUserID(CString(name), 2, &records);
  }
};

TEST_F(GetProjectDataAlignedSeriesTest, BatchRowsOverTheMaturityGrid) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // The project's cached predictions keep a use of their model.
  series.GetAlignedPSColumnIDs(number, nullptr);
  // Taken only after the predictions exist; read earlier, the use they keep would look like one
  // the accessors had failed to give back.
  const int uses = Uses();
  const std::string m = M();
  // Positive entries are batch numbers, -1 asks for the average row and 0 for the standard
  // deviation row. {2, -1} gives the rows ": B2" and " (Avg)", and {3, 3, 0} gives ": B3" twice
  // and " (Std. Dev.)".
  const std::list<int> second{2, -1};
  const std::list<int> twice{3, 3, 0};
  // A null list stands for every batch, which yields one row per batch but a single blank batch
  // name on the columns. A statistic entry likewise adds a blank name, placed before the real
  // ones, as in {"", "B2"}.
  const std::vector<std::string> allRows = {": B1", ": B2", ": B3"};
  struct Case {
    AlignedSeriesTable table;
    std::string label;  // the rows are label + suffix
    std::vector<std::string> suffixes;
    std::vector<std::string> batches;  // the columns' batch names
    AlignedSeriesMatrix expected;
  };
  // A plain array, since each case owns its table through a unique_ptr: a vector filled from a
  // braced list would have to copy the cases. The tables and the expected matrices are all built
  // before the first comparison.
  Case cases[] = {
      {series.GetAlignedT(number, 1, nullptr), m + ".t[1] (Aligned)", allRows, {""},
       matrices.GetAlignedTMat(number, 1, nullptr)},
      {series.GetAlignedT(number, 2, &second), m + ".t[2] (Aligned)", {": B2", " (Avg)"}, {"", "B2"},
       matrices.GetAlignedTMat(number, 2, &second)},
      // One batch listed twice: two equal rows, its name once.
      {series.GetAlignedT2(number, 2, &twice), m + ".T2[2] (Aligned)", {": B3", ": B3", " (Std. Dev.)"},
       {"", "B3"}, matrices.GetAlignedT2Mat(number, 2, &twice)},
      {series.GetAlignedDModX(number, 1, nullptr), m + ".DModX[1] (Aligned)", allRows, {""},
       matrices.GetAlignedDModXMat(number, 1, TriState::FollowOptions, TriState::FollowOptions, nullptr)},
      // The smaller component first.
      {series.GetAlignedT2Range(number, 2, 1, nullptr), m + ".T2Range[1 - 2] (Aligned)", allRows, {""},
       matrices.GetAlignedT2RangeMat(number, 1, 2, nullptr)},
      {series.GetAlignedTPS(number, 1, nullptr), m + ".tPS[1] (Aligned)", allRows, {""},
       matrices.GetAlignedTPSMat(number, 1, nullptr)},
      {series.GetAlignedT2PS(number, 2, &second), m + ".T2PS[2] (Aligned)", {": B2", " (Avg)"}, {"", "B2"},
       matrices.GetAlignedT2PSMat(number, 2, &second)},
      {series.GetAlignedDModXPS(number, 2, nullptr), m + ".DModXPS[2] (Aligned)", allRows, {""},
       matrices.GetAlignedDModXPSMat(number, 2, nullptr)},
      {series.GetAlignedT2RangePS(number, 2, 1, nullptr), m + ".T2RangePS[1 - 2] (Aligned)", allRows, {""},
       matrices.GetAlignedT2RangePSMat(number, 1, 2, nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(c.table, nullptr);
    std::vector<std::string> rows;
    for (const std::string& suffix : c.suffixes) rows.push_back(c.label + suffix);
    EXPECT_EQ(AlignedSeriesRowNames(*c.table), rows);
    EXPECT_EQ(c.table->GetRowIDs().GetType(), RowIDs::NamedRows);
    ExpectAlignedColumns(c.table->GetColumnIDs(), c.batches);
    // Exact equality is meant: the table must pass on the matrix accessor's values unchanged, so
    // no tolerance is given.
    EXPECT_TRUE(c.table->GetMatrix() == c.expected);
  }
  // The listed batch twice gives the same row twice.
  for (int j = 1; j <= Grid().Size(); ++j) EXPECT_EQ(cases[2].table->GetData(1, j), cases[2].table->GetData(2, j));
  // Counted while the tables are still alive, which shows that a finished table keeps no use of
  // the model.
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataAlignedSeriesTest, VariableRowsShowTheDataSpaceAndTheTerm) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  series.GetAlignedPSColumnIDs(number, nullptr);
  const int uses = Uses();
  const std::string m = M();
  const ColumnTerm& x1 = X1();
  const ColumnTerm& y = Maturity();
  const std::list<int> first{1};
  // The accessor reports success by its return value and fills the matrix it is given, so the
  // result is checked here and the values handed on. On a failure the matrix stays as the accessor
  // left it and the comparison below would most likely fail too.
  const auto xVar = [&](bool unscale, bool untransform) {
    AlignedSeriesMatrix values;
    EXPECT_TRUE(matrices.GetAlignedXVarMatrix(model, unscale, untransform, x1, values, nullptr, &first));
    return values;
  };
  const auto yVar = [&](bool unscale, bool untransform) {
    AlignedSeriesMatrix values;
    EXPECT_TRUE(matrices.GetAlignedYVarMatrix(model, unscale, untransform, y, values, nullptr, &first));
    return values;
  };
  struct Case {
    AlignedSeriesTable table;
    std::string row;
    AlignedSeriesMatrix expected;
  };
  // The two flags choose the data space and its label: both false is "(as WS)", unscaling alone is
  // "(trans)", and both true leaves the part empty. For XVar and YVar the blanks around the empty
  // part remain, hence the two blanks in "XVar(X1)  (Aligned)".
  Case cases[] = {
      {series.GetAlignedXVar(number, false, false, x1, &first), m + ".XVar(X1) (as WS) (Aligned): B1",
       xVar(false, false)},
      {series.GetAlignedXVar(number, true, false, x1, &first), m + ".XVar(X1) (trans) (Aligned): B1",
       xVar(true, false)},
      {series.GetAlignedXVar(number, true, true, x1, &first), m + ".XVar(X1)  (Aligned): B1", xVar(true, true)},
      {series.GetAlignedYVar(number, true, true, y, &first), m + ".YVar(Maturity)  (Aligned): B1",
       yVar(true, true)},
      {series.GetAlignedYPred(number, 2, true, false, y, &first), m + ".YPred[2](Maturity)(trans)(Aligned): B1",
       matrices.GetAlignedYPredMat(number, 2, TriState::Yes, TriState::No, &first)},
      // The parts follow each other without blanks.
      {series.GetAlignedXVarPS(number, true, false, x1, &first), m + ".XVarPS(X1)(trans)(Aligned): B1",
       matrices.GetAlignedXVarPSMat(number, true, false, x1, &first)},
      {series.GetAlignedYVarPS(number, false, false, y, &first), m + ".YVarPS(Maturity)(as WS)(Aligned): B1",
       matrices.GetAlignedYVarPSMat(number, false, false, &first)},
      {series.GetAlignedYPredPS(number, 1, true, true, y, &first), m + ".YPredPS[1](Maturity)(Aligned): B1",
       matrices.GetAlignedYPredPSMat(number, 1, true, true, &first)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_NE(c.table, nullptr);
    EXPECT_EQ(AlignedSeriesRowNames(*c.table), std::vector<std::string>{c.row});
    // Rows of one variable carry its term, a different kind of row ID from the NamedRows of the
    // score and distance tables.
    EXPECT_EQ(c.table->GetRowIDs().GetType(), RowIDs::SingleTermRows);
    ExpectAlignedColumns(c.table->GetColumnIDs(), {"B1"});
    EXPECT_TRUE(c.table->GetMatrix() == c.expected);
  }
  // A term the batch model lacks: no table; the prediction set refuses it.
  EXPECT_EQ(series.GetAlignedXVar(number, true, true, y, nullptr), nullptr);
  // The terms are swapped on purpose: the maturity is no X variable and X1 is no Y variable. Both
  // exist in the model, so each must be looked for on its own side only.
  EXPECT_EQ(series.GetAlignedYVar(number, true, true, x1, nullptr), nullptr);
  EXPECT_EQ(Message([&] { series.GetAlignedXVarPS(number, true, true, y, nullptr); }),
            "The selected variable was not found in the model");
  EXPECT_EQ(Message([&] { series.GetAlignedXVarPSStdDevAndAverage(number, true, true, y, true, true); }),
            "The selected variable was not found in the model");
  // Also covers the calls just made that returned null or raised an error; a use taken before the
  // refusal and not given back would show here.
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataAlignedSeriesTest, PercentInABatchNameShowsAsItself) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  // The name contains what a printf-style format takes for conversions. It has to reach the label
  // as plain data: used as part of a format string, %s and %n would each look for an argument that
  // was never passed. The renaming comes after the build, so the labels must take the name from
  // the observations as they are now.
  RenameSecondBatch("B%s%n");
  GetProjectData series(project.Get(), nullptr);
  const std::string m = M();
  const std::list<int> second{2};
  const AlignedSeriesTable t = series.GetAlignedT(number, 1, &second);
  EXPECT_EQ(AlignedSeriesRowNames(*t), std::vector<std::string>{m + ".t[1] (Aligned): B%s%n"});
  ExpectAlignedColumns(t->GetColumnIDs(), {"B%s%n"});
  // The three accessors cover three shapes of label: component only, variable with blanks between
  // the parts, and variable with component and no blanks. Each is expected to carry the name
  // unchanged.
  const AlignedSeriesTable x = series.GetAlignedXVar(number, true, false, X1(), &second);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(AlignedSeriesRowNames(*x), std::vector<std::string>{m + ".XVar(X1) (trans) (Aligned): B%s%n"});
  const AlignedSeriesTable ps = series.GetAlignedYPredPS(number, 1, false, false, Maturity(), &second);
  EXPECT_EQ(AlignedSeriesRowNames(*ps), std::vector<std::string>{m + ".YPredPS[1](Maturity)(as WS)(Aligned): B%s%n"});
}

TEST_F(GetProjectDataAlignedSeriesTest, AverageAndStandardDeviationRows) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  series.GetAlignedPSColumnIDs(number, nullptr);
  const int uses = Uses();
  const std::string m = M();
  const int G = Grid().Size();
  // Only statistic entries and no batch: the list form of asking for the average and then the
  // standard deviation over all batches.
  const std::list<int> both{-1, 0};

  // The model's cached rows, average above standard deviation.
  const AlignedSeriesTable t = series.GetAlignedTStdDevAndAverage(number, 1, true, true);
  EXPECT_EQ(AlignedSeriesRowNames(*t), (std::vector<std::string>{m + ".t[1] (Avg)", m + ".t[1] (Std. Dev.)"}));
  ExpectAlignedColumns(t->GetColumnIDs(), {""});
  // Each cached statistic is a matrix whose row 1 is read. In the table they are stacked, so the
  // standard deviation is row 2 there but row 1 in its own matrix.
  const auto tAverage = matrices.GetAlignedTAverageBatch(number, 1);
  const auto tStdDev = matrices.GetAlignedTStdDevBatch(number, 1);
  ASSERT_EQ(t->GetMatrix().SizeColumns(), G);
  for (int j = 1; j <= G; ++j) {
    EXPECT_EQ(t->GetData(1, j), (*tAverage)[1][j]) << j;
    EXPECT_EQ(t->GetData(2, j), (*tStdDev)[1][j]) << j;
  }
  // With the average left out the standard deviation moves up to be the only row. With both left
  // out, the next check expects a table with no rows, not a null pointer.
  const AlignedSeriesTable onlySpread = series.GetAlignedTStdDevAndAverage(number, 2, false, true);
  EXPECT_EQ(AlignedSeriesRowNames(*onlySpread), std::vector<std::string>{m + ".t[2] (Std. Dev.)"});
  EXPECT_EQ(series.GetAlignedTStdDevAndAverage(number, 1, false, false)->GetMatrix().SizeRows(), 0);
  const AlignedSeriesTable dmodx = series.GetAlignedDModXStdDevAndAverage(number, 2, true, false);
  EXPECT_EQ(AlignedSeriesRowNames(*dmodx), std::vector<std::string>{m + ".DModX[2] (Avg)"});

  // Through the list-taking series.
  const AlignedSeriesTable x = series.GetAlignedXVarStdDevAndAverage(number, true, true, X1(), true, true);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(AlignedSeriesRowNames(*x),
            (std::vector<std::string>{m + ".XVar(X1)  (Aligned) (Avg)", m + ".XVar(X1)  (Aligned) (Std. Dev.)"}));
  // Both flags set must equal the list {-1, 0}. Series made this way keep "(Aligned)" in the
  // label, while the t, T2 and DModX statistics are labelled without it.
  EXPECT_TRUE(x->GetMatrix() == series.GetAlignedXVar(number, true, true, X1(), &both)->GetMatrix());
  const AlignedSeriesTable range = series.GetAlignedT2RangeStdDevAndAverage(number, 2, 1, false, true);
  EXPECT_EQ(AlignedSeriesRowNames(*range), std::vector<std::string>{m + ".T2Range[1 - 2] (Aligned) (Std. Dev.)"});

  // Aligned here over all batches of the model or of the prediction set.
  const AlignedSeriesMatrix t2Rows = matrices.CreateAlignedComponentAverageProjectDataMat(
      matrices.GetAlignedT2Mat(number, 1, nullptr), true, true);
  const AlignedSeriesTable t2 = series.GetAlignedT2StdDevAndAverage(number, 1, true, true);
  EXPECT_EQ(AlignedSeriesRowNames(*t2), (std::vector<std::string>{m + ".T2[1] (Avg)", m + ".T2[1] (Std. Dev.)"}));
  EXPECT_TRUE(t2->GetMatrix() == t2Rows);
  struct Case {
    AlignedSeriesTable table;
    std::vector<std::string> rows;
    AlignedSeriesMatrix aligned;  // every batch, before the statistics
  };
  // The expected labels differ by family: scores and distances show the component in brackets, as
  // in "tPS[2] (Avg)", while variables follow a colon, as in "YVarPS:Maturity(trans) (Avg)". The
  // YPred and YPredPS rows do not show the number of components, although it is passed and changes
  // the values.
  Case cases[] = {
      {series.GetAlignedTPSStdDevAndAverage(number, 2, true, true),
       {m + ".tPS[2] (Avg)", m + ".tPS[2] (Std. Dev.)"},
       matrices.GetAlignedTPSMat(number, 2, nullptr)},
      {series.GetAlignedT2PSStdDevAndAverage(number, 1, true, false),
       {m + ".T2PS[1] (Avg)"},
       matrices.GetAlignedT2PSMat(number, 1, nullptr)},
      {series.GetAlignedDModXPSStdDevAndAverage(number, 2, false, true),
       {m + ".DModXPS[2] (Std. Dev.)"},
       matrices.GetAlignedDModXPSMat(number, 2, nullptr)},
      {series.GetAlignedT2RangePSStdDevAndAverage(number, 2, 1, true, true),
       {m + ".T2RangePS[1 - 2] (Avg)", m + ".T2RangePS[1 - 2] (Std. Dev.)"},
       matrices.GetAlignedT2RangePSMat(number, 1, 2, nullptr)},
      {series.GetAlignedYVarPSStdDevAndAverage(number, true, false, Maturity(), true, true),
       {m + ".YVarPS:Maturity(trans) (Avg)", m + ".YVarPS:Maturity(trans) (Std. Dev.)"},
       matrices.GetAlignedYVarPSMat(number, true, false, nullptr)},
      {series.GetAlignedYPredPSStdDevAndAverage(number, 1, true, true, Maturity(), true, false),
       {m + ".YPredPS:Maturity (Avg)"},
       matrices.GetAlignedYPredPSMat(number, 1, true, true, nullptr)},
      {series.GetAlignedXVarPSStdDevAndAverage(number, false, false, X1(), false, true),
       {m + ".XVarPS:X1(as WS) (Std. Dev.)"},
       matrices.GetAlignedXVarPSMat(number, false, false, X1(), nullptr)},
      {series.GetAlignedYPredStdDevAndAverage(number, 2, true, true, Maturity(), true, true),
       {m + ".YPred:Maturity (Avg)", m + ".YPred:Maturity (Std. Dev.)"},
       matrices.GetAlignedYPredMat(number, 2, TriState::Yes, TriState::Yes, nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    ASSERT_NE(c.table, nullptr);
    EXPECT_EQ(AlignedSeriesRowNames(*c.table), c.rows);
    ExpectAlignedColumns(c.table->GetColumnIDs(), {""});
    // The statistics to expect are read from the labels, so a case cannot name one row and compare
    // another. With a single row, front and back are the same string: "T2PS[1] (Avg)" gives
    // average true and spread false. The list of rows must not be empty.
    const bool average = c.rows.front().find("(Avg)") != std::string::npos;
    const bool spread = c.rows.back().find("(Std. Dev.)") != std::string::npos;
    const AlignedSeriesMatrix expected =
        matrices.CreateAlignedComponentAverageProjectDataMat(c.aligned, average, spread);
    // Asserted before the loop, which takes its row count from the expected matrix and would
    // otherwise read past a shorter table.
    ASSERT_EQ(c.table->GetMatrix().SizeRows(), expected.SizeRows());
    for (int i = 1; i <= expected.SizeRows(); ++i)
      for (int j = 1; j <= G; ++j) EXPECT_NEAR(c.table->GetData(i, j), expected[i][j], 1e-4) << i << "," << j;
  }
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataAlignedSeriesTest, TheMaturityGridAsOneRow) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  const std::string m = M();
  // The grid itself as a series. It is one row whatever the number of batches, so its label names
  // neither a batch nor a statistic.
  const AlignedSeriesTable time = series.GetAlignedTimeMaturity(number);
  EXPECT_EQ(AlignedSeriesRowNames(*time), std::vector<std::string>{m + ".Time/Maturity (Aligned)"});
  EXPECT_EQ(time->GetRowIDs().GetType(), RowIDs::FixedTextRows);
  EXPECT_FALSE(time->GetRowIDs().IsDecodeTime(1));
  const AlignedSeriesTable timePS = series.GetAlignedTimeMaturityPS(number);
  EXPECT_EQ(AlignedSeriesRowNames(*timePS), std::vector<std::string>{m + ".TimeMaturityPS (Aligned)"});
  // Both tables are held to the model's grid, which means that the prediction set must be aligned
  // to the same maturity points as the model. The loop borrows plain pointers and the unique_ptrs
  // keep the tables.
  for (const ProjectData* table : {time.get(), timePS.get()}) {
    ExpectAlignedColumns(table->GetColumnIDs(), {""});
    ASSERT_EQ(table->GetMatrix().SizeRows(), 1);
    for (int j = 1; j <= Grid().Size(); ++j) EXPECT_EQ(table->GetData(1, j), Grid()[j]) << j;
  }
}

TEST_F(GetProjectDataAlignedSeriesTest, ErrorsLeaveTheUseCountsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  series.GetAlignedPSColumnIDs(number, nullptr);
  const int uses = Uses();
  const std::string missing = "Model 99 does not exist.";
  // The calls are stored unevaluated, so each error is raised inside Message and not while the
  // list is being built. An unknown model gives one text where the model is fetched directly and
  // another where its prediction set is asked for first, as with GetAlignedTPS.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { series.GetAlignedT(99, 1, nullptr); }, missing},
      {[&] { series.GetAlignedColumnIDs(99, nullptr); }, missing},
      {[&] { series.GetAlignedTStdDevAndAverage(99, 1, true, true); }, missing},
      {[&] { series.GetAlignedXVar(99, true, true, X1(), nullptr); }, missing},
      {[&] { series.GetAlignedTPS(99, 1, nullptr); }, "The predictionset was not/could not be calculated for model 99."},
  };
  for (const auto& [call, text] : cases) EXPECT_EQ(Message(call), text);
  // Compared after all the failed calls, so a use leaked on any of these error paths would add up
  // here.
  EXPECT_EQ(Uses(), uses);
}

// The batch level above the fixture's batch project: its phase "Phase A"
// comes from the batch model.
class GetProjectDataBatchImportanceSeriesTest : public projecttest::BatchLevelFixture {};

TEST_F(GetProjectDataBatchImportanceSeriesTest, OneRowNamedAfterThePhase) {
  ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
  GetProjectData series(upper.Get(), nullptr);
  // The observation level is found among the open projects only.
  EXPECT_EQ(Message([&] { series.GetBatchVariableImportance(pca, 2, nullptr, 2); }).rfind("The project Observations", 0),
            0u);
  // Adds the observation level to the open projects, after which the call that just failed
  // succeeds. The failing call must therefore come first, and the use count is read only after
  // this step.
  project->AddProject();
  const int uses = Uses();
  const AlignedSeriesTable table = series.GetBatchVariableImportance(pca, 2, nullptr, 2);
  ASSERT_NE(table, nullptr);
  // Phase number 2 is the one named "Phase A" and taken from the batch model, so the row is
  // labelled by the phase's name and not by its number.
  EXPECT_EQ(AlignedSeriesRowNames(*table), std::vector<std::string>{"M" + std::to_string(pca) + ".VIP[2]_Phase A"});
  EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::ColumnTermSource);
  EXPECT_EQ(table->GetColumnIDs().Size(), 3);
  GetProjectDataMatrix matrices(upper.Get(), nullptr, false);
  // The matrix accessor is handed the observation level project, while the series accessor has to
  // find it by itself. Equal matrices show that it found the same one.
  EXPECT_TRUE(table->GetMatrix() == matrices.GetBatchVariableImportanceMat(pca, 2, nullptr, 2, project.Get()));
  // The numbers on either side of the valid phase 2. Both must be refused with an error, not
  // answered with a null or empty table.
  for (int phase : {1, 3})
    EXPECT_EQ(Message([&] { series.GetBatchVariableImportance(pca, 2, nullptr, phase); }),
              "Unable to find the requested phase")
        << phase;
  EXPECT_EQ(Uses(), uses);
}

}  // namespace
