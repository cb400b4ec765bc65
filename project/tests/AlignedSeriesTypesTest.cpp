// The aligned batch series types: their catalogue rows, the registry handing
// out the aligned type for vector type 5, every type's table from its text
// equal to the accessor it names (rows, labels, values, and the aligned
// columns with the batch names they carry), the rows the batch index
// selects, and the texts that name no series.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using AlignedTypeList = GetProjectData::List;

const char* const kAlignedIds[] = {"t",     "tPS",    "DModX", "DModXPS", "YPred",   "YPredPS",
                                   "YVar",  "YVarPS", "XVar",  "XVarPS",  "T2Range", "T2RangePS"};

TEST(AlignedSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Aligned"); }

// Every aligned id is also an ordinary series: the vector type picks.
TEST(AlignedSeriesTypesTest, TheVectorTypeSeparatesAlignedTypesFromTheirNamesakes) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ModelInfo pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  for (const char* id : kAlignedIds) {
    SCOPED_TRACE(id);
    const auto aligned = registry->Find(id, ProjectVector::AlignedVectors, ProjectVector::Model, &pls);
    ASSERT_NE(aligned, registry->end());
    EXPECT_EQ((*aligned)->GetType(), ProjectVector::AlignedVectors);
    EXPECT_FALSE(IsAvgStdDevVector(*aligned));
    const auto ordinary = registry->Find(id, ProjectVector::VariablesAndScores, ProjectVector::Model, &pls);
    if (ordinary != registry->end()) {
      EXPECT_NE(*ordinary, *aligned);
    }
  }
}

class AlignedSeriesTypesTextTest : public projecttest::BatchModelFixture {
protected:
  struct Case {
    const char* id;
    std::string rest;  // the text after "M<n>,"
    std::function<GetProjectData::Table(GetProjectData&)> expected;
  };

  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
    // The project's cached predictions keep a use of their model.
    ASSERT_TRUE(projecttest::CachePredictions(*project, number));
  }

  std::string Text(const std::string& rest) const { return "M" + std::to_string(number) + "," + rest; }
  std::string Label(const std::string& rest) const { return "M" + std::to_string(number) + "." + rest; }
  const ColumnTerm& Maturity() const { return (*model->GetYTerms())[1]; }
  const ColumnTerm& X2() const { return (*model->GetXTerms())[2]; }

  const ProjectVector& Type(const char* id) const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, ProjectVector::AlignedVectors, number);
    EXPECT_NE(type, nullptr) << id;
    return type != nullptr ? *type : *ProjectVectorHandler::Instance()->GetNumVector(5);
  }

  // The case's table from its text equals the accessor's, and the column
  // builder gives the same maturity points carrying the same batch names.
  void ExpectAsAccessor(const Case& c) {
    SCOPED_TRACE(std::string(c.id) + " " + c.rest);
    const ProjectVector& type = Type(c.id);
    std::unique_ptr<ProjectData> table, expected;
    ColumnIDs columns(nullptr);
    const std::string raised = projecttest::RaisedText([&] {
      table = projecttest::SeriesFromText(*project, type, Text(c.rest));
      columns = type.CreateColumnIDsRaw(*project, Text(c.rest).c_str());
      GetProjectData access(project.Get(), nullptr);
      expected = c.expected(access);
    });
    ASSERT_EQ(raised, "(no error)");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(expected, nullptr);
    projecttest::ExpectSameSeriesTable(*table, *expected);
    EXPECT_EQ(columns.GetNameSource(), ColumnIDs::AlignedSource);
    EXPECT_TRUE(columns.GetAlignmentObjects() == table->GetColumnIDs().GetAlignmentObjects());
    EXPECT_TRUE(columns.GetAlignmentObjects() == expected->GetColumnIDs().GetAlignmentObjects());
  }
};

TEST_F(AlignedSeriesTypesTextTest, FindGivesTheAlignedTypeForTheBatchModel) {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
  ASSERT_NE(info, nullptr);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto aligned = registry->Find("DModX", ProjectVector::AlignedVectors, ProjectVector::Model, info.get());
  ASSERT_NE(aligned, registry->end());
  EXPECT_EQ((*aligned)->GetType(), ProjectVector::AlignedVectors);
  EXPECT_EQ((*aligned)->GetNumberType(), ProjectVector::BatchOnly);
  const auto ordinary = registry->Find("DModX", ProjectVector::VariablesAndScores, ProjectVector::Model, info.get());
  ASSERT_NE(ordinary, registry->end());
  EXPECT_NE(*ordinary, *aligned);
}

// -1 the average row and 0 the standard-deviation row, both from the
// average-and-standard-deviation accessor; -2 the list that follows; any
// other index that one batch.
TEST_F(AlignedSeriesTypesTextTest, TheBatchIndexChoosesTheRows) {
  const ProjectVector& t = Type("t");
  struct Rows {
    std::string rest;
    std::vector<std::string> labels;
  };
  const std::string aligned = Label("t[1] (Aligned)");
  const std::vector<Rows> cases = {
      {"1,0,0,-1", {Label("t[1] (Avg)")}},
      {"1,0,0,0", {Label("t[1] (Std. Dev.)")}},
      {"1,0,0,-2,1,2,-1", {aligned + ": B1", aligned + ": B2", aligned + " (Avg)"}},
      {"1,0,0,3", {aligned + ": B3"}},
  };
  for (const Rows& c : cases) {
    SCOPED_TRACE(c.rest);
    const auto table = projecttest::SeriesFromText(*project, t, Text(c.rest));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), c.labels);
  }

  // The average trajectory is the mean of the batches' trajectories where
  // every batch has a value.
  const auto average = projecttest::SeriesFromText(*project, t, Text("1,0,0,-1"));
  const auto batches = projecttest::SeriesFromText(*project, t, Text("1,0,0,-2,1,2,3"));
  ASSERT_NE(average, nullptr);
  ASSERT_NE(batches, nullptr);
  ASSERT_EQ(batches->SizeRows(), 3);
  ASSERT_EQ(average->SizeColumns(), batches->SizeColumns());
  int compared = 0;
  for (int j = 1; j <= batches->SizeColumns(); ++j) {
    double sum = 0;
    bool all = true;
    for (int i = 1; i <= 3; ++i) {
      const float value = batches->GetData(i, j);
      all = all && value != -99.0f;
      sum += value;
    }
    if (!all) continue;
    ++compared;
    EXPECT_NEAR(average->GetData(1, j), sum / 3, 1e-4) << j;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(AlignedSeriesTypesTextTest, EveryTypeFromItsTextEqualsItsAccessor) {
  const int n = number;
  const AlignedTypeList listed{1, 2, -1}, three{3}, first{1}, second{2}, spread{0, 2};
  const ColumnTerm& y = Maturity();
  const ColumnTerm& x2 = X2();
  const std::vector<Case> cases = {
      {"t", "1,0,0,-1", [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 1, true, false); }},
      {"t", "2,0,0,0", [&](GetProjectData& a) { return a.GetAlignedTStdDevAndAverage(n, 2, false, true); }},
      {"t", "1,0,0,-2,1,2,-1", [&](GetProjectData& a) { return a.GetAlignedT(n, 1, &listed); }},
      {"t", "1,0,0,3", [&](GetProjectData& a) { return a.GetAlignedT(n, 1, &three); }},
      {"tPS", "2,0,0,-1", [&](GetProjectData& a) { return a.GetAlignedTPSStdDevAndAverage(n, 2, true, false); }},
      {"tPS", "1,0,0,-2,0,2", [&](GetProjectData& a) { return a.GetAlignedTPS(n, 1, &spread); }},
      // The model without components has a DModX too.
      {"DModX", "0,0,0,1", [&](GetProjectData& a) { return a.GetAlignedDModX(n, 0, &first); }},
      {"DModX", "2,0,0,0", [&](GetProjectData& a) { return a.GetAlignedDModXStdDevAndAverage(n, 2, false, true); }},
      {"DModXPS", "1,0,0,2", [&](GetProjectData& a) { return a.GetAlignedDModXPS(n, 1, &second); }},
      {"DModXPS", "2,0,0,-1",
       [&](GetProjectData& a) { return a.GetAlignedDModXPSStdDevAndAverage(n, 2, true, false); }},
      // The flags in the text's order: unscaled, then back-transformed.
      {"YPred", "2,1,0,1,0,-1",
       [&](GetProjectData& a) { return a.GetAlignedYPredStdDevAndAverage(n, 2, true, false, y, true, false); }},
      {"YPred", "1,1,0,0,1,2", [&](GetProjectData& a) { return a.GetAlignedYPred(n, 1, false, true, y, &second); }},
      {"YPredPS", "1,1,0,1,1,-2,1,2,-1",
       [&](GetProjectData& a) { return a.GetAlignedYPredPS(n, 1, true, true, y, &listed); }},
      {"YPredPS", "2,1,0,0,0,0",
       [&](GetProjectData& a) { return a.GetAlignedYPredPSStdDevAndAverage(n, 2, false, false, y, false, true); }},
      // The component is not read, -1 included.
      {"YVar", "-1,1,0,1,1,3", [&](GetProjectData& a) { return a.GetAlignedYVar(n, true, true, y, &three); }},
      {"YVar", "0,1,0,1,0,-1",
       [&](GetProjectData& a) { return a.GetAlignedYVarStdDevAndAverage(n, true, false, y, true, false); }},
      {"YVarPS", "5,1,0,0,0,-2,1,2,-1",
       [&](GetProjectData& a) { return a.GetAlignedYVarPS(n, false, false, y, &listed); }},
      {"XVar", "0,2,0,1,0,1", [&](GetProjectData& a) { return a.GetAlignedXVar(n, true, false, x2, &first); }},
      // Unscaled with the average row: the columns carry one empty batch name.
      {"XVar", "0,2,0,1,0,-1",
       [&](GetProjectData& a) { return a.GetAlignedXVarStdDevAndAverage(n, true, false, x2, true, false); }},
      {"XVarPS", "0,2,0,1,1,0",
       [&](GetProjectData& a) { return a.GetAlignedXVarPSStdDevAndAverage(n, true, true, x2, false, true); }},
      {"XVarPS", "0,2,0,0,0,-2,1,2,-1",
       [&](GetProjectData& a) { return a.GetAlignedXVarPS(n, false, false, x2, &listed); }},
      // The ends go to the accessor as written.
      {"T2Range", "0,2,0,1,2", [&](GetProjectData& a) { return a.GetAlignedT2Range(n, 2, 1, &second); }},
      {"T2Range", "0,1,0,2,-1",
       [&](GetProjectData& a) { return a.GetAlignedT2RangeStdDevAndAverage(n, 1, 2, true, false); }},
      {"T2Range", "0,1,0,2,0",
       [&](GetProjectData& a) { return a.GetAlignedT2RangeStdDevAndAverage(n, 1, 2, false, true); }},
      {"T2RangePS", "0,2,0,1,-2,1,2,-1",
       [&](GetProjectData& a) { return a.GetAlignedT2RangePS(n, 2, 1, &listed); }},
      {"T2RangePS", "0,1,0,1,-1",
       [&](GetProjectData& a) { return a.GetAlignedT2RangePSStdDevAndAverage(n, 1, 1, true, false); }},
  };
  const int uses = Uses();
  for (const Case& c : cases) ExpectAsAccessor(c);
  EXPECT_EQ(Uses(), uses);
}

// Batch indices outside the model's batches are the accessors' to answer:
// a row of missing values, never an access outside the batches.
TEST_F(AlignedSeriesTypesTextTest, BatchIndicesOutsideTheBatchesGiveMissingRows) {
  for (const char* rest : {"1,0,0,99", "1,0,0,-5", "1,0,0,-2,4,-7"}) {
    SCOPED_TRACE(rest);
    const auto table = projecttest::SeriesFromText(*project, Type("t"), Text(rest));
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->SizeRows(), 1);
    for (int i = 1; i <= table->SizeRows(); ++i)
      for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(i, j), -99.0f) << i << "," << j;
  }
}

// Nothing computed, nothing reported, and every model hold released.
TEST_F(AlignedSeriesTypesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const int uses = Uses();
  struct Case {
    const char* id;
    std::string text;
  };
  const std::vector<Case> cases = {
      // Below the first component.
      {"t", Text("0,0,0,1")},
      {"tPS", Text("0,0,0,-1")},
      {"YPred", Text("0,1,0,1,1,1")},
      {"YPredPS", Text("-1,1,0,1,1,1")},
      {"DModX", Text("-1,0,0,1")},
      // Variables that are not there: -1, 0 and past the end.
      {"XVar", Text("0,-1,0,1,1,1")},
      {"XVar", Text("0,0,0,1,1,1")},
      {"XVar", Text("0,4,0,1,1,1")},
      {"XVarPS", Text("0,-1,0,1,1,1")},
      {"XVarPS", Text("0,-5,0,1,1,-1")},
      {"XVarPS", Text("0,9,0,1,1,-1")},
      {"YVar", Text("0,0,0,1,1,1")},
      {"YVar", Text("0,2,0,1,1,-1")},
      {"YPredPS", Text("1,-1,0,1,1,-1")},
      // A range end below 1.
      {"T2Range", Text("0,0,0,2,1")},
      {"T2RangePS", Text("0,1,0,0,1")},
      {"T2Range", Text("0,-1,0,2,1")},
      // Sources that name no model.
      {"t", "M99,1,0,0,1"},
      {"t", "M,1,0,0,1"},
      {"DModXPS", "DS1,1,0,0,1"},
      {"XVar", "BM1,0,1,0,1,1,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Type(c.id).CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id << " " << c.text;
  EXPECT_EQ(Uses(), uses);
}

// Texts that stop before the batch index, or a -2 without its list: no
// series and no columns, rather than a batch index read from nowhere.
TEST_F(AlignedSeriesTypesTextTest, TextsWithoutTheirBatchIndexGiveNoSeriesAndNoColumns) {
  struct Case {
    const char* id;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"t", Text("1,0,0")},          {"t", Text("1,0")},           {"t", ""},
      {"DModX", Text("1,0,0,-2")},   {"DModX", Text("1,0,0,-2,")}, {"YPred", Text("1,1,0,1")},
      {"YVarPS", Text("0,1,0,1,1")}, {"XVar", Text("0,1,0,1")},    {"XVar", Text("0,1,0,1,1,-2")},
      {"T2Range", Text("0,1,0,2")},  {"T2RangePS", Text("0,1,0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector& type = Type(c.id);
    EXPECT_EQ(type.CreateVectorRaw(*project, c.text.c_str()), nullptr);
    ColumnIDs columns(nullptr);
    EXPECT_EQ(projecttest::RaisedText([&] { columns = type.CreateColumnIDsRaw(*project, c.text.c_str()); }),
              "(no error)");
    EXPECT_EQ(columns.Size(), 0);
  }
}

// A source that is no model: no values, while the column builder, which
// does not resolve it, meets the project's error for model -1 (the
// prediction-set builders take -1 for the active model).
TEST_F(AlignedSeriesTypesTextTest, ASourceThatIsNoModelGivesNoValuesWhileTheColumnsFail) {
  for (const char* id : kAlignedIds) {
    SCOPED_TRACE(id);
    const ProjectVector& type = Type(id);
    const std::string text = std::string("M99,1,1,0,") + (type.UseUnscalingTransform() ? "1,1," : "") +
                             (type.UseNumberID2() ? "1," : "") + "1";
    EXPECT_EQ(type.CreateVectorRaw(*project, text.c_str()), nullptr);
    if (type.GetObsPredType() == ProjectVector::Observed) {
      EXPECT_EQ(projecttest::RaisedText([&] { type.CreateColumnIDsRaw(*project, text.c_str()); }),
                "Model -1 does not exist.");
    }
  }
}

// The accessors' errors pass through: a model that is not a batch model
// (the batch level's PLS model).
class AlignedSeriesTypesOnBatchLevelTest : public projecttest::BatchLevelFixture {};

TEST_F(AlignedSeriesTypesOnBatchLevelTest, AModelThatIsNoBatchModelFailsInTheAccessor) {
  ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
  const std::string M = "M" + std::to_string(pls);
  const std::string expected = "Model " + std::to_string(pls) + " is not a batch model.";
  for (const char* id : {"t", "DModX", "YPred", "XVar", "T2Range"}) {
    SCOPED_TRACE(id);
    const ProjectVector* type = projecttest::SeriesTypeFor(*upper, id, ProjectVector::AlignedVectors, pls);
    ASSERT_NE(type, nullptr);
    const std::string text =
        M + ",1,1,0," + (type->UseUnscalingTransform() ? "1,1," : "") + (type->UseNumberID2() ? "2," : "") + "1";
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*upper, text.c_str()); }), expected);
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateColumnIDsRaw(*upper, text.c_str()); }), expected);
  }
}

}  // namespace
