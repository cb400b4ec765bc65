// The plots drilled down from marks, on the linnerud project (PLS model 1,
// O2PLS model 2) and the model tests' PCA: what each contribution or trend
// series asks for, the refusals, and the values of a score contribution
// against the series accessor of the project layer.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/DrillDownPlots.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/batch/NCBatchModel.h"
#include "model/projection/TriState.h"
#include "model/reconstruction/WeightTypeE.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "utilities/Exception.h"

namespace {

OzProjectData* DrillRequest(const char* name, int component) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  request->miComponent1 = component;
  return request;
}

std::unique_ptr<OzDataSeries> DrillScores(int x, int y, std::list<int> sources = {0}) {
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  series->SetXAxisSeries(0, DrillRequest("t", x));
  series->AddSeries(DrillRequest("t", y), 0);
  series->SetPredictions(sources);
  return series;
}

CString DrillRaised(const std::function<void()>& run) {
  try {
    run();
  } catch (const Exception& error) {
    return error.Why();
  }
  return "(no error)";
}

class DrillDownPlotsTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(project.SetActiveModel(1));
  }
  // Red marks red, blue marks blue, of the work set.
  void Mark(const std::set<int>& red, const std::set<int>& blue) {
    SelectedItems& marks = project.GetMarkedItems();
    marks.ClearAll();
    std::set<int> all = red;
    all.insert(blue.begin(), blue.end());
    int model = 0;
    marks.SetMarkedObservations(0, all, model);
    for (int obs : blue) marks.MoveObservationToSecondary(0, obs, model);
  }
};

TEST_F(DrillDownPlotsTest, RedAndBlueMarksMakeOneScoreContributionOverBothGroups) {
  Mark({2, 5}, {7, 9});
  std::unique_ptr<OzDataSeries> scores = DrillScores(1, 2);
  std::unique_ptr<OzDataSeries> made = MakeScoreContributionSeries(scores.get(), false, nullptr, false);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->GetGroupCount(), 1);
  ASSERT_EQ(made->GetSeriesCount(0), 1);
  EXPECT_EQ(made->GetXAxisSeries(0)->GetName(), "Num");
  EXPECT_EQ(made->Predictions, std::list<int>{0});
  OzProjectData* request = made->GetSeries(0, 0);
  EXPECT_EQ(request->GetName(), "ContScores");
  EXPECT_EQ(request->mIndexes2, (std::vector<int>{2, 5})) << "red: the observations";
  EXPECT_EQ(request->mIndexes1, (std::vector<int>{7, 9})) << "blue: the reference";
  EXPECT_EQ(request->mComponents, (std::vector<int>{1, 2}));
  EXPECT_EQ(request->mType, "w*") << "a model with Y weighs by w*";
  EXPECT_EQ(request->miIndex1, -1);

  // The values are the project layer's contributions of the same lists.
  std::unique_ptr<ProjectData> values = request->GetData();
  ASSERT_TRUE(values);
  GetProjectData data(project.GetProject(), nullptr);
  const GetProjectData::List components{1, 2};
  GetProjectData::Table expected = data.GetContributionScoresMultiWeight(
      1, {7, 9}, {2, 5}, WeightTypeE::GetWeightType("w*"), &components, TriState::No);
  ASSERT_TRUE(expected);
  ASSERT_EQ(values->SizeRows(), expected->SizeRows());
  ASSERT_EQ(values->SizeColumns(), expected->SizeColumns());
  for (int i = 1; i <= values->SizeRows(); ++i)
    for (int j = 1; j <= values->SizeColumns(); ++j)
      EXPECT_FLOAT_EQ(values->GetData(i, j), expected->GetData(i, j)) << i << "," << j;
}

TEST_F(DrillDownPlotsTest, TowardsTheAverageTheBlueMarksAreLeftOut) {
  Mark({2, 5}, {7});
  std::unique_ptr<OzDataSeries> scores = DrillScores(1, 2);
  std::unique_ptr<OzDataSeries> made = MakeScoreContributionSeries(scores.get(), true, nullptr, false);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->GetSeries(0, 0)->mIndexes1.empty());
  EXPECT_EQ(made->GetSeries(0, 0)->mIndexes2, (std::vector<int>{2, 5}));
}

TEST_F(DrillDownPlotsTest, NothingMarkedMakesNothing) {
  project.GetMarkedItems().ClearAll();
  std::unique_ptr<OzDataSeries> scores = DrillScores(1, 2);
  EXPECT_FALSE(MakeScoreContributionSeries(scores.get(), false, nullptr, false));
  EXPECT_FALSE(MakeDModXContributionSeries(scores.get(), nullptr));
  EXPECT_EQ(SelectContributionSource(scores.get()), -1);
}

TEST_F(DrillDownPlotsTest, YTypeVectorsWeighByCoefficientsOfTheirResponse) {
  Mark({3}, {});
  auto observed = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  observed->SetXAxisSeries(0, DrillRequest("YPred", -1));
  OzProjectData* y = DrillRequest("YVar", 0);
  y->miIndex1 = 2;
  observed->AddSeries(y, 0);
  observed->SetPredictions({0});
  std::unique_ptr<OzDataSeries> made = MakeScoreContributionSeries(observed.get(), true, nullptr, false);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetSeries(0, 0)->mType, "CoeffCS");
  EXPECT_EQ(made->GetSeries(0, 0)->miIndex1, 2);
}

TEST_F(DrillDownPlotsTest, VariableTrendSplitsMarkedPositionsIntoXAndY) {
  project.GetMarkedItems().SetMarkedVariables({2, 5});  // Situps (X 2), Waist (Y 2)
  const char* title = nullptr;
  std::unique_ptr<OzDataSeries> made = MakeVariableTrendSeries(nullptr, nullptr, title);
  ASSERT_TRUE(made);
  EXPECT_STREQ(title, "Variable Trend");
  EXPECT_EQ(made->ViewType, OzDataSeries::Line);
  ASSERT_EQ(made->GetSeriesCount(0), 2);
  EXPECT_EQ(made->GetSeries(0, 0)->GetName(), "XVar");
  EXPECT_EQ(made->GetSeries(0, 0)->miIndex1, 2);
  EXPECT_EQ(made->GetSeries(0, 1)->GetName(), "YVar");
  EXPECT_EQ(made->GetSeries(0, 1)->miIndex1, 2);
  EXPECT_EQ(made->ColorBy, -1);

  std::unique_ptr<OzDataSeries> average = MakeVariableAverageSeries();
  ASSERT_TRUE(average);
  EXPECT_EQ(average->ViewType, OzDataSeries::Column);
  EXPECT_EQ(average->GetSeries(0, 0)->GetName(), "VarAvg");
  EXPECT_EQ(average->GetSeries(0, 0)->mIndexes1, (std::vector<int>{2, 5}));
  EXPECT_EQ(average->VariableLabelChoice.Column, 1);
}

TEST_F(DrillDownPlotsTest, ObservationTrendOfTheMarkedSource) {
  SelectedItems& marks = project.GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(2, {1, 3}, model);
  std::unique_ptr<OzDataSeries> scores = DrillScores(1, 2, {0, 2});
  std::unique_ptr<OzDataSeries> made = MakeObservationTrendSeries(scores.get(), nullptr);
  ASSERT_TRUE(made);
  OzProjectData* request = made->GetSeries(0, 0);
  EXPECT_EQ(request->GetName(), "XObs");
  EXPECT_EQ(request->miPredictionSet, 2);
  EXPECT_EQ(request->mIndexes1, (std::vector<int>{1, 3}));
  EXPECT_EQ(made->Predictions, std::list<int>{2});
}

// The model tests' PCA: one predictive block, no Y.
class DrillDownPcaTest : public modeltest::ProjectFixture {};

TEST_F(DrillDownPcaTest, DModXContributionOfAPcaWeighsByRXCum) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  int model = 0;
  program->GetMarkedItems().SetMarkedObservations(0, {4, 6}, model);
  auto dmodx = std::make_unique<OzDataSeries>(OzDataSeries::Line, nullptr);
  dmodx->SetXAxisSeries(0, DrillRequest("Num", 0));
  dmodx->AddSeries(DrillRequest("DModX", -1), 0);
  dmodx->SetPredictions({0});
  std::unique_ptr<OzDataSeries> made = MakeDModXContributionSeries(dmodx.get(), nullptr);
  ASSERT_TRUE(made);
  OzProjectData* request = made->GetSeries(0, 0);
  EXPECT_EQ(request->GetName(), "ContDModX");
  EXPECT_EQ(request->mType, "RXCum");
  EXPECT_EQ(request->miComponent1, -1);
  EXPECT_EQ(request->mIndexes1, (std::vector<int>{4, 6}));
  ASSERT_TRUE(request->GetData());

  // Score contributions of a model without Y weigh by p.
  auto scores = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  scores->SetXAxisSeries(0, DrillRequest("t", 1));
  scores->AddSeries(DrillRequest("t", 2), 0);
  scores->SetPredictions({0});
  std::unique_ptr<OzDataSeries> contributions = MakeScoreContributionSeries(scores.get(), true, nullptr, false);
  ASSERT_TRUE(contributions);
  EXPECT_EQ(contributions->GetSeries(0, 0)->mType, "p");
}

TEST_F(DrillDownPcaTest, OrthogonalComponentsHaveNoScoreContribution) {
  // One Y: one predictive component, the second is to[1].
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::OPLSModel, 2, modeltest::EAsY); }));
  ASSERT_TRUE(Active());
  const int base = Active()->GetModelType(false) & 0x0F;
  ASSERT_TRUE(base == 4 || base == 8) << base;
  int model = 0;
  program->GetMarkedItems().SetMarkedObservations(0, {2, 5}, model);
  auto scores = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  scores->SetXAxisSeries(0, DrillRequest("t", 1));
  scores->AddSeries(DrillRequest("t", 2), 0);
  scores->SetPredictions({0});
  EXPECT_EQ(DrillRaised([&] { MakeScoreContributionSeries(scores.get(), false, nullptr, false); }),
            "Score contribution plots do not support orthogonal components.");
  auto predictive = std::make_unique<OzDataSeries>(OzDataSeries::Line, nullptr);
  predictive->SetXAxisSeries(0, DrillRequest("Num", 0));
  predictive->AddSeries(DrillRequest("t", 1), 0);
  predictive->SetPredictions({0});
  std::unique_ptr<OzDataSeries> made;
  EXPECT_EQ(DrillRaised([&] { made = MakeScoreContributionSeries(predictive.get(), true, nullptr, false); }),
            "(no error)");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetSeries(0, 0)->mComponents, std::vector<int>{1});
  EXPECT_EQ(made->GetSeries(0, 0)->mType, "w*");
}

}  // namespace

namespace {

// Three batches of 6, 7 and 5 observations with their maturities; a batch
// PLS model of two components (one phase).
class DrillDownBatchTest : public linnerudtest::BatchPLSProjectTest {
protected:
  void SetUp() override {
    BatchPLSProjectTest::SetUp();
    if (HasFatalFailure()) return;
    batches = project.GetBatchIndexes(model, 1);
    ASSERT_FALSE(batches.empty());
  }
  // The scores control chart of the first batch as the plot command opens
  // it, as measured (not aligned) or on the aligned maturity axis.
  std::unique_ptr<OzDataSeries> Evolution(const char* name, bool aligned) {
    auto series = std::make_unique<OzDataSeries>(OzDataSeries::Line, nullptr);
    series->SetXAxisSeries(0, DrillRequest("Num", -1));
    OzProjectData* request = DrillRequest(name, 1);
    request->mIndexes1 = {batches.front()};
    request->mIndexes2 = {model};
    request->mbAligned = aligned;
    request->miPhaseNumber = model;
    series->AddSeries(request, 0);
    return series;
  }
  // Red marks on points of the first batch's line.
  void Mark(const std::set<int>& points) {
    SelectedItems& marks = project.GetMarkedItems();
    marks.ClearAll();
    int phase = model;
    marks.SetMarkedObservations(0, points, phase);
    marks.PrimaryMarkTag = batches.front();
  }
  static std::vector<float> Times(const std::vector<int>& pairs, int tag) {
    std::vector<float> out;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      EXPECT_EQ(pairs[i], tag);
      out.push_back(std::bit_cast<float>(pairs[i + 1]));
    }
    return out;
  }
  std::vector<int> batches;
};

TEST_F(DrillDownBatchTest, MarksOnABatchEvolutionPlotGiveContributionsAtTheirTimes) {
  Mark({2, 4});
  std::unique_ptr<OzDataSeries> evolution = Evolution("BatchScores", false);
  std::unique_ptr<OzDataSeries> made = MakeScoreContributionSeries(evolution.get(), true, nullptr, false);
  ASSERT_TRUE(made) << "no longer refused";
  OzProjectData* request = made->GetSeries(0, 0);
  EXPECT_EQ(request->GetName(), "ContScores");
  EXPECT_TRUE(request->mbFromBatchPlot);
  EXPECT_EQ(request->miPhaseNumber, model);
  EXPECT_EQ(request->mType, "p") << "a batch plot weighs by p";
  // Observations 2 and 4 of the first batch are at its maturities 1 and 3.
  EXPECT_EQ(Times(request->mIndexes1, batches.front()), (std::vector<float>{1, 3}));
  EXPECT_TRUE(request->mIndexes2.empty()) << "towards the average";
  std::unique_ptr<ProjectData> values = request->GetData();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->SizeColumns(), 3) << "one contribution per X variable";

  std::unique_ptr<OzDataSeries> distance = MakeDModXContributionSeries(Evolution("BatchDModX", false).get(), nullptr);
  ASSERT_TRUE(distance);
  OzProjectData* dmodx = distance->GetSeries(0, 0);
  EXPECT_EQ(dmodx->GetName(), "ContDModX");
  EXPECT_TRUE(dmodx->mbFromBatchPlot);
  EXPECT_EQ(Times(dmodx->mIndexes1, batches.front()), (std::vector<float>{1, 3}));
  std::unique_ptr<ProjectData> distances = dmodx->GetData();
  ASSERT_TRUE(distances);
  EXPECT_EQ(distances->SizeColumns(), 3);
  // The titles name the points by batch and time: two marked points of the
  // batch are its group, compared with the average trajectory.
  // (The fixture's first batch is B1.)
  EXPECT_EQ(made->GetPlotTitle(), "Scores Contribution (B1:Group - Avg:Group) for the Observation Level");
  EXPECT_EQ(distance->GetPlotTitle(), "DModX Contribution (B1:Group) for the Observation Level");
  // Their Y axes say the same with the weighting.
  CString axis;
  made->GetYAxisTitle(axis, {std::shared_ptr<ProjectData>(std::move(values))});
  EXPECT_EQ(axis, "Scores Contribution (B1:Group - Avg:Group), Weight = p[1]");
  distance->GetYAxisTitle(axis, {std::shared_ptr<ProjectData>(std::move(distances))});
  EXPECT_EQ(axis, "DModX Contribution (B1:Group), Weight = RXCum[1]");
}

TEST_F(DrillDownBatchTest, WithoutABatchLineMarkedNothingOpensAndResolvingIsRefusedByName) {
  Mark({2});
  project.GetMarkedItems().PrimaryMarkTag = -1;
  std::unique_ptr<OzDataSeries> evolution = Evolution("BatchScores", false);
  EXPECT_FALSE(MakeScoreContributionSeries(evolution.get(), true, nullptr, false));
  EXPECT_EQ(std::string(DrillRaised([&] { MakeScoreContributionSeries(evolution.get(), true, nullptr, true); })
                            .GetString()),
            "Batch level contributions cannot be resolved to observation level contributions in this version.");
}

}  // namespace
