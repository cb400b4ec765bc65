#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/BatchVectors.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/core/ProgramRunner.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/batch/NCBatchModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/config/XMLSection.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/reconstruction/WeightTypeE.h"
#include "model/project/ModelChangeInfo.h"

namespace {

// Three batches of 6, 7 and 5 observations; a batch PLS model of X1..X3
// against the maturity with two components.
class BatchVectorsTest : public linnerudtest::BatchPLSProjectTest {
protected:
  std::unique_ptr<OzProjectData> Make(const char* name, std::vector<int> batches = {}) {
    std::unique_ptr<OzProjectData> r(OzProjectDataRegistry::Instance().Create(name));
    EXPECT_TRUE(r) << name;
    if (!r) return r;
    r->miComponent1 = 1;
    r->miComponent2 = 2;
    r->mIndexes1 = std::move(batches);
    return r;
  }

  static void ExpectRow(const ProjectData& table, int row, const ProjectData& expected, int expectedRow,
                        const char* what) {
    ASSERT_EQ(table.SizeColumns(), expected.SizeColumns()) << what;
    for (int j = 1; j <= table.SizeColumns(); ++j)
      EXPECT_NEAR(table.GetData(row, j), expected.GetData(expectedRow, j), 1e-5) << what << " column " << j;
  }
};

TEST_F(BatchVectorsTest, AFreshRequestShowsTheFirstBatchOnTheAlignedAxis) {
  auto scores = Make("BatchScores");
  EXPECT_TRUE(scores->mbAligned);
  scores->miPhaseNumber = 99;  // replaced by the phase model
  const std::unique_ptr<ProjectData> table = scores->GetData();
  ASSERT_TRUE(table);
  EXPECT_EQ(scores->mIndexes2, std::vector<int>{model});
  EXPECT_EQ(scores->mIndexes1, std::vector<int>{1});
  EXPECT_EQ(scores->miPhaseNumber, model);
  EXPECT_FALSE(scores->mbConnectedProject);
  GetProjectData data(project.GetProject(), nullptr);
  const std::list<int> first{1};
  const GetProjectData::Table expected = data.GetAlignedT(model, 1, &first);
  ExpectRow(*table, 1, *expected, 1, "aligned scores");

  // As measured: every observation of the model.
  scores->mbAligned = false;
  const std::unique_ptr<ProjectData> measured = scores->GetData();
  ASSERT_TRUE(measured);
  EXPECT_EQ(measured->SizeColumns(), 18);

  // Every batch, and none the model holds.
  auto all = Make("BatchDModX", {-1});
  ASSERT_TRUE(all->GetData());
  EXPECT_EQ(all->mIndexes1, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Make("BatchScores", {7})->GetData(), nullptr);
}

TEST_F(BatchVectorsTest, TheLimitsFormAddsStandardDeviationRows) {
  GetProjectData data(project.GetProject(), nullptr);
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GetProjectData::Table limits;
  };
  Case cases[] = {
      {"BatchScores", {"", "+3 Std. Dev.", "-3 Std. Dev."}, data.GetAlignedTStdDevAndAverage(model, 1, true, true)},
      {"BatchDModX", {"", "+3 Std. Dev."}, data.GetAlignedDModXStdDevAndAverage(model, 1, true, true)},
      {"BatchT2Range", {""}, data.GetAlignedT2RangeStdDevAndAverage(model, 1, 2, true, false)},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.limits) << c.name;
    const std::unique_ptr<ProjectData> table = Make(c.name, {0})->GetData();
    ASSERT_TRUE(table) << c.name;
    ASSERT_EQ(table->SizeRows(), static_cast<int>(c.rows.size())) << c.name;
    EXPECT_EQ(std::string(table->GetRowName(1, 2)), std::string(c.limits->GetRowName(1, 2))) << c.name;
    for (int i = 2; i <= table->SizeRows(); ++i)
      EXPECT_EQ(std::string(table->GetRowName(i, 1)), c.rows[i - 1]) << c.name;
    ExpectRow(*table, 1, *c.limits, 1, c.name);
    for (int i = 2; i <= table->SizeRows(); ++i) {
      const float sign = i == 2 ? 3.0f : -3.0f;
      for (int j = 1; j <= table->SizeColumns(); ++j)
        EXPECT_NEAR(table->GetData(i, j), c.limits->GetData(1, j) + sign * c.limits->GetData(2, j), 1e-4)
            << c.name << " row " << i << " column " << j;
    }
  }
  // A prediction set shows the model's limits.
  auto own = Make("BatchScores", {0});
  auto ps = Make("BatchScoresPS", {0});
  ps->miPredictionSet = 5;
  const std::unique_ptr<ProjectData> a = own->GetData(), b = ps->GetData();
  ASSERT_TRUE(a && b);
  for (int i = 1; i <= a->SizeRows(); ++i) ExpectRow(*b, i, *a, i, "PS limits");
}

TEST_F(BatchVectorsTest, TheYTermIsClampedAndKept) {
  auto time = Make("BatchObsVSTimeMat", {1});
  time->miIndex1 = 0;
  ASSERT_TRUE(time->GetData());
  EXPECT_EQ(time->miIndex1, 1);
  time->miIndex1 = 9;  // the model has one Y term
  ASSERT_TRUE(time->GetData());
  EXPECT_EQ(time->miIndex1, 1);

  auto variable = Make("BatchVariable", {2});
  variable->miIndex1 = 7;
  ASSERT_TRUE(variable->GetData());
  EXPECT_EQ(variable->miIndex1, 3);
  variable->miIndex1 = 0;
  EXPECT_EQ(projectobjecttest::RaisedText([&] { variable->GetData(); }), "Variable index is out of range.");
}

TEST_F(BatchVectorsTest, AsMeasuredSeriesAreShownBatchByBatch) {
  auto request = Make("BatchScores", {3, 1});
  request->mbAligned = false;
  auto measured = Make("BatchScores", {1});
  measured->mbAligned = false;
  const std::unique_ptr<ProjectData> all = measured->GetData();
  ASSERT_TRUE(all);

  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(request.release(), 0);
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  // Batches 3 (5 points, from observation 14) and 1 (6 points), the longest
  // giving the columns, then the point-number row.
  ASSERT_GE(table->SizeRows(), 2);
  ASSERT_EQ(table->SizeColumns(), 6);
  const std::string row = static_cast<const char*>(all->GetRowName(1, 1));
  EXPECT_EQ(std::string(table->GetRowName(1, 1)), row + ": B3");
  EXPECT_EQ(std::string(table->GetRowName(2, 1)), row + ": B1");
  EXPECT_EQ(std::string(table->GetColumnName(1, 1)), "0");
  EXPECT_EQ(std::string(table->GetColumnName(6, 1)), "5");
  for (int t = 1; t <= 5; ++t) EXPECT_FLOAT_EQ(table->GetData(1, t), all->GetData(1, 13 + t)) << t;
  EXPECT_EQ(table->GetData(1, 6), -99.0f);
  for (int t = 1; t <= 6; ++t) EXPECT_FLOAT_EQ(table->GetData(2, t), all->GetData(1, t)) << t;
}

// The batch level of the batch project: six batches over score summaries
// of two phases ("Phase A" the batch model's, "Phase B" none's), a batch
// condition and a response, with a PCA model of two components; the batch
// model is the source of its phase "Phase A". Opened as the connected
// project, as the program opens a batch level beside its observation level.
class BatchVIPVectorTest : public BatchVectorsTest {
protected:
  void SetUp() override {
    BatchVectorsTest::SetUp();
    if (HasFatalFailure()) return;
    NCProject& lower = *project.GetProject();
    const unsigned long lowerID = lower.GetProjectID();
    const std::string upperPath = PathOf("level.otp");
    ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(upperPath, folder, [&](NCProject& nc) {
      auto parts = projecttest::BatchLevelParts();
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      projecttest::SetBatchLevelPhaseNames(nc);
      nc.SetConnectedProjectPathAndID(lowerID, "batches.otp", 1);
      pca = projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X);
      ASSERT_GT(pca, 0);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, pca, 2));
      nc.SetActiveModel(pca, false);
    }));
    ASSERT_EQ(projectobjecttest::RaisedText([&] { ASSERT_TRUE(upper.Open(upperPath.c_str())); }), "(no error)");
    upperOpen = true;
    ASSERT_TRUE(upper.GetProject()->IsUpperLevel());
    std::unique_ptr<ModelInfo> info(lower.GetModelInfo(model));
    ASSERT_TRUE(info);
    info->name = CString("Phase A");
    info->batchLevelProjectIDs.push_back(upper.GetProject()->GetProjectID());
    lower.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    // As the document keeps both levels: each finds the other open.
    lower.AddProject();
    upper.GetProject()->AddProject();
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? &upper : &project; };
    InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override {
    if (upperOpen) upper.Close();
    BatchVectorsTest::TearDown();
  }

  OzmiraProject upper{true};
  bool upperOpen = false;
  int pca = 0;
};

// Against reference/seriesmatrix_batchimportance.py (numpy) of the same two
// levels: the importance of each variable of the phase model of "Phase A"
// (phase 2) after the batch level's component 2, for the variables asked.
TEST_F(BatchVIPVectorTest, TheImportanceOfAPhasesVariablesEqualsAnIndependentComputation) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/../../../project/tests/data/seriesmatrix_batchimportance.txt");
  std::vector<double> reference;
  for (std::string name; in >> name;) {
    int rows = 0, columns = 0;
    in >> rows >> columns;
    std::vector<double> values(static_cast<std::size_t>(rows * columns));
    for (double& v : values) in >> v;
    if (name == "IMPORTANCE") reference = values;
  }
  ASSERT_EQ(reference.size(), 3u);
  const struct {
    std::vector<int> variables;
  } cases[] = {{{1, 2, 3}}, {{3, 1}}};
  for (const auto& c : cases) {
    auto vip = Make("BatchVIP", c.variables);
    ASSERT_TRUE(vip);
    vip->miComponent1 = 2;
    vip->mIndexes2 = {2};
    std::unique_ptr<ProjectData> table;
    EXPECT_EQ(projectobjecttest::RaisedText([&] { table = vip->GetData(); }), "(no error)");
    ASSERT_TRUE(table);
    EXPECT_TRUE(vip->mbConnectedProject) << "a batch-level series";
    ASSERT_EQ(table->SizeRows(), 1);
    ASSERT_EQ(table->SizeColumns(), static_cast<int>(c.variables.size()));
    for (std::size_t k = 0; k < c.variables.size(); ++k)
      EXPECT_NEAR(table->GetData(1, static_cast<int>(k) + 1), reference[static_cast<std::size_t>(c.variables[k] - 1)],
                  1e-3)
          << "variable " << c.variables[k];
  }
  // The phase must be given, and the variables be the phase model's.
  const struct {
    std::vector<int> variables, phase;
    const char* error;
  } refused[] = {
      {{1}, {}, "The phase of the batch variable importance is not set."},
      {{4}, {2}, "Variable index is out of range."},
      {{1}, {1}, "Unable to find the requested phase"},
  };
  for (const auto& r : refused) {
    auto vip = Make("BatchVIP", r.variables);
    ASSERT_TRUE(vip);
    vip->miComponent1 = 2;
    vip->mIndexes2 = r.phase;
    EXPECT_EQ(projectobjecttest::RaisedText([&] { vip->GetData(); }), r.error);
  }
}

class BatchVectorsOnPlainProjectTest : public linnerudtest::LinnerudProjectTest {};

TEST_F(BatchVectorsOnPlainProjectTest, ScoresNeedABatchProjectTheOthersABatchModel) {
  std::unique_ptr<OzProjectData> scores(OzProjectDataRegistry::Instance().Create("BatchScores"));
  scores->miComponent1 = 1;
  EXPECT_EQ(projectobjecttest::RaisedText([&] { scores->GetData(); }), "The model is not a batch project");
  std::unique_ptr<OzProjectData> range(OzProjectDataRegistry::Instance().Create("BatchT2Range"));
  range->miComponent1 = 1;
  EXPECT_EQ(projectobjecttest::RaisedText([&] { range->GetData(); }), "Selected model is not a batch model.");
  std::unique_ptr<OzProjectData> dmodx(OzProjectDataRegistry::Instance().Create("BatchDModXPS"));
  EXPECT_EQ(projectobjecttest::RaisedText([&] { dmodx->GetData(); }), "Selected model is not a batch model!");
}

// A batch project made by the program from the three batches of the batch
// road tests, with a prediction set of four new batches added as "/p" adds
// it: more batches than the model has. The prediction set's control
// charts number their batches as the prediction set lists them.
class BatchPredictionSetVectorsTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    const std::string data = std::string(OZ_TEST_DATA_DIR) + "/../projectcreation/data/";
    std::ifstream in(data + "batch_new.csv");
    std::string header, line;
    std::getline(in, header);
    std::vector<std::string> rows;
    while (std::getline(in, line)) rows.push_back(line.substr(line.find(',') + 1));
    {
      // Four batches N1..N4 of the new batch's rows, each a little apart.
      std::ofstream out(PathOf("new.csv"));
      out << "Obs,$BatchID,Time,X1,X2,X3\n";
      for (int b = 1; b <= 4; ++b)
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const std::string rest = rows[i].substr(rows[i].find(',') + 1);
          out << "n" << b << "_" << i + 1 << ",N" << b << "," << rest.substr(0, rest.find(',')) << ","
              << 1.0 + 0.1 * b + 0.05 * static_cast<double>(i) << rest.substr(rest.find(',', rest.find(',') + 1)) << "\n";
        }
    }
    {
      std::ofstream out(PathOf("t.oztemplate"));
      out << "<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings Description=\"\" "
             "Application=\"\" IsGeneric=\"0\"/><ProjectSettings><ModelSettings UseOPLS=\"0\" "
             "AutoFitMaxNumComponents=\"-1\"><Variables Qualitative=\"\" ID=\"Obs\" YVariables=\"Time\" "
             "Excluded=\"\"/></ModelSettings></ProjectSettings></Configuration>--></head><body></body></html>\n";
    }
    path = PathOf("batches.otp");
    programrunner::RunFolders folders = programrunner::FoldersBelow(folder);
    folders.workDir = folder;
    const auto made = programrunner::RunWithoutDisplay(
        OZ_OZMIRA_PROGRAM, {"/i", data + "batch_header.csv", "/o", path, "/a", PathOf("t.oztemplate"), "/hide"}, folders);
    ASSERT_EQ(made.status, 0) << made.err;
    const auto added = programrunner::RunWithoutDisplay(OZ_OZMIRA_PROGRAM, {"/u", path, "/p", PathOf("new.csv"), "/hide"},
                                                        folders);
    ASSERT_EQ(added.status, 0) << added.err;
    ASSERT_EQ(projectobjecttest::RaisedText([&] { ASSERT_TRUE(project.Open(path.c_str())); }), "(no error)");
    open = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : (open ? &project : nullptr); };
    InstallCurrentObjectHooks(hooks);
    ASSERT_EQ(project.GetNumPredictionSets(), 2) << "the dataset and the new batches";
  }

  std::unique_ptr<OzProjectData> Chart(const char* name, std::vector<int> batches) {
    std::unique_ptr<OzProjectData> r(OzProjectDataRegistry::Instance().Create(name));
    r->miComponent1 = 1;
    r->miComponent2 = -1;  // the range up to the last component
    r->miPredictionSet = 2;
    r->mIndexes1 = std::move(batches);
    return r;
  }
};

TEST_F(BatchPredictionSetVectorsTest, EveryBatchOfThePredictionSetIsItsOwnRow) {
  // All batches: the four of the prediction set, in its order, each row
  // the batch it names (they were the model's three batch numbers, so the
  // fourth was left out).
  for (const char* name : {"BatchScoresPS", "BatchDModXPS", "BatchT2RangePS"}) {
    SCOPED_TRACE(name);
    auto all = Chart(name, {-1});
    std::unique_ptr<ProjectData> table;
    ASSERT_EQ(projectobjecttest::RaisedText([&] { table = all->GetData(); }), "(no error)");
    ASSERT_TRUE(table);
    EXPECT_EQ(all->mIndexes1, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(table->SizeRows(), 4);
    for (int b = 1; b <= 4; ++b) {
      const std::string row = table->GetRowName(b, 1).GetString();
      EXPECT_EQ(row.substr(row.size() - 4), ": N" + std::to_string(b)) << row;
    }
    // One batch past the model's three: its own row, the one of the list.
    auto fourth = Chart(name, {4});
    std::unique_ptr<ProjectData> one;
    ASSERT_EQ(projectobjecttest::RaisedText([&] { one = fourth->GetData(); }), "(no error)");
    ASSERT_TRUE(one) << "the fourth batch has no chart";
    ASSERT_EQ(one->SizeRows(), 1);
    for (int j = 1; j <= one->SizeColumns(); ++j) EXPECT_FLOAT_EQ(one->GetData(1, j), table->GetData(4, j)) << j;
  }
}

// Marks on a prediction set's batch line name its batch as the chart
// numbers it, by the prediction set's own list: the contributions of the
// fourth new batch at a time are those of N4 there, and the distance
// contributions are its too (the workset has three batches only).
TEST_F(BatchPredictionSetVectorsTest, ContributionsOfAMarkedBatchAreThoseOfThePredictionSetsBatch) {
  const float time = 0.25f;
  const std::vector<int> marked{4, std::bit_cast<int>(time)};
  std::unique_ptr<OzProjectData> scores(OzProjectDataRegistry::Instance().Create("ContScoresPS"));
  scores->mbFromBatchPlot = true;
  scores->mIndexes1 = marked;
  scores->mComponents = {1};
  scores->mType = "p";
  scores->miPredictionSet = 2;
  std::unique_ptr<OzProjectData> distance(OzProjectDataRegistry::Instance().Create("ContDModXPS"));
  distance->mbFromBatchPlot = true;
  distance->mIndexes1 = marked;
  distance->miComponent1 = -1;
  distance->mType = "None";
  distance->miPredictionSet = 2;
  std::unique_ptr<ProjectData> ownScores, ownDistance;
  ASSERT_EQ(projectobjecttest::RaisedText([&] { ownScores = scores->GetData(); }), "(no error)");
  ASSERT_EQ(projectobjecttest::RaisedText([&] { ownDistance = distance->GetData(); }), "(no error)");
  ASSERT_TRUE(ownScores && ownDistance);

  const int model = project.GetActiveModelNumber();
  PredictionSetSource* source = project.GetPredictions(0, 2, true);
  ASSERT_TRUE(source != nullptr && source->predictions.Get() != nullptr);
  source->predictions.Get()->IncrementUseCount();
  GetProjectData accessor(project.GetProject(), source->predictions.Get());
  const GetProjectData::BatchPoints points{{CString("N4"), time}}, reference{{CString(), time}};
  const GetProjectData::Table expectedScores = accessor.GetContributionScoresPSSingleWeight(
      model, reference, points, WeightTypeE::GetWeightType("p"), 1, -1, TriState::FollowOptions, false);
  const GetProjectData::Table expectedDistance = accessor.GetContributionDModXPS(
      model, points, WeightTypeE::GetWeightType("None"), scores->ResolveComponent(-1), -1, TriState::FollowOptions);
  ASSERT_TRUE(expectedScores && expectedDistance);
  for (const auto& [own, expected] : {std::pair{ownScores.get(), expectedScores.get()},
                                      std::pair{ownDistance.get(), expectedDistance.get()}}) {
    ASSERT_EQ(own->SizeRows(), 1);
    ASSERT_EQ(own->SizeColumns(), expected->SizeColumns());
    for (int j = 1; j <= own->SizeColumns(); ++j) EXPECT_FLOAT_EQ(own->GetData(1, j), expected->GetData(1, j)) << j;
  }
}

// The contribution plot of those marks names the prediction set's batch
// on its axis as its values are that batch's.
TEST_F(BatchPredictionSetVectorsTest, TheContributionOfAMarkedBatchIsTitledByThePredictionSetsBatch) {
  OzDataSeries series(OzDataSeries::Default, nullptr);
  series.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  OzProjectData* request = OzProjectDataRegistry::Instance().Create("ContScores");
  request->mbFromBatchPlot = true;
  request->mIndexes1 = {4, std::bit_cast<int>(0.25f)};
  request->mComponents = {1};
  request->mType = "p";
  series.AddSeries(request, 0);
  series.SetPredictions({2});
  std::shared_ptr<ProjectData> table;
  ASSERT_EQ(projectobjecttest::RaisedText([&] { series.GetGroupData(table, 0, 0, false, false); }), "(no error)");
  ASSERT_TRUE(table);
  CString title;
  series.GetYAxisTitle(title, {table});
  EXPECT_EQ(std::string(title), "Scores Contribution (N4:0 - Avg:0), Weight = p[1]");
}

// A prediction set's chart as measured shows each of its batches on its
// own row, named by the prediction set's list, from that batch's first
// observation.
TEST_F(BatchPredictionSetVectorsTest, AsMeasuredAPredictionSetIsShownBatchByBatch) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  auto chart = Chart("BatchScores", {2, 4});
  chart->mbAligned = false;
  chart->miPredictionSet = 0;
  series.AddSeries(chart.release(), 0);
  series.SetPredictions({2});
  std::shared_ptr<ProjectData> table;
  ASSERT_EQ(projectobjecttest::RaisedText([&] { series.GetGroupData(table, 0, 0, false, false); }), "(no error)");
  ASSERT_TRUE(table);
  auto all = Chart("BatchScoresPS", {1});
  all->mbAligned = false;
  const std::unique_ptr<ProjectData> measured = all->GetData();
  ASSERT_TRUE(measured);
  const int perBatch = measured->SizeColumns() / 4;
  ASSERT_EQ(perBatch * 4, measured->SizeColumns()) << "four batches of the same rows";
  ASSERT_GE(table->SizeRows(), 2);
  const std::string row = static_cast<const char*>(measured->GetRowName(1, 1));
  EXPECT_EQ(std::string(table->GetRowName(1, 1)), row + ": N2");
  EXPECT_EQ(std::string(table->GetRowName(2, 1)), row + ": N4");
  ASSERT_EQ(table->SizeColumns(), perBatch);
  for (int t = 1; t <= perBatch; ++t) {
    EXPECT_FLOAT_EQ(table->GetData(1, t), measured->GetData(1, perBatch + t)) << t;
    EXPECT_FLOAT_EQ(table->GetData(2, t), measured->GetData(1, 3 * perBatch + t)) << t;
  }
}

// A saved chart of a prediction set's fourth batch (past the workset's
// three) reads back as that batch.
TEST_F(BatchPredictionSetVectorsTest, ASavedChartOfAPredictionSetsBatchKeepsItsBatch) {
  const int model = project.GetActiveModelNumber();
  for (const auto& [predictions, kept] : {std::pair{std::string(" Predictions=\"2\""), std::vector<int>{4}},
                                          std::pair{std::string(), std::vector<int>{1}}}) {
    SCOPED_TRACE(predictions);
    const std::string text = "<Plot" + predictions + "><Group><Series Name=\"BatchScores\" component1=\"1\" "
                             "Indexes1=\"4\" Indexes2=\"" + std::to_string(model) + "\" Aligned=\"1\"/></Group></Plot>";
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text.c_str()));
    ASSERT_TRUE(xml && xml->ChangeSubSection("Plot"));
    OzDataSeries series(OzDataSeries::Default, nullptr);
    ASSERT_TRUE(series.ReadXML(*xml));
    EXPECT_EQ(series.GetSeries(0, 0)->mIndexes1, kept);
  }
}

}  // namespace
