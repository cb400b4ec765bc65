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
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/projection/TriState.h"
#include "model/reconstruction/WeightTypeE.h"
#include "model/utilities/ModelUtilities.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "utilities/Exception.h"

namespace {

// The caller takes over the returned request; the tests hand it to a series through AddSeries or
// SetXAxisSeries. The name has to be one the registry knows, because the result is used at once
// without a null check. A component of 0 or -1 is passed for vectors that are not tied to one
// component.
OzProjectData* DrillRequest(const char* name, int component) {
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  request->miComponent1 = component;
  return request;
}

// Plots score x along the X axis against score y in group 0. The sources are the data the plot
// shows: 0 stands for the workset, other numbers for prediction sets.
std::unique_ptr<OzDataSeries> DrillScores(int x, int y, std::list<int> sources = {0}) {
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  series->SetXAxisSeries(0, DrillRequest("t", x));
  series->AddSeries(DrillRequest("t", y), 0);
  series->SetPredictions(sources);
  return series;
}

// Turns a refusal into text, so that one string comparison covers both outcomes: the reason of an
// Exception, or "(no error)" when the call returned normally. Other exception types pass through
// and fail the test by themselves.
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
    // A failed ASSERT in the base SetUp just returns from that function, so the failure has to be
    // asked for here before the project is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(project.SetActiveModel(1));
  }
  // Red marks red, blue marks blue, of the work set.
  void Mark(const std::set<int>& red, const std::set<int>& blue) {
    SelectedItems& marks = project.GetMarkedItems();
    marks.ClearAll();
    std::set<int> all = red;
    // Blue marks start out as red ones: the union is marked first, then the blue numbers are moved
    // to the secondary set. A number given in both sets therefore ends up blue.
    all.insert(blue.begin(), blue.end());
    int model = 0;
    marks.SetMarkedObservations(0, all, model);
    for (int obs : blue) marks.MoveObservationToSecondary(0, obs, model);
  }
};

// With false as the second argument the blue marks serve as the reference. The plot's axes show
// t[1] and t[2], so both components go into mComponents and the contribution covers the whole
// score plane instead of one axis.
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
  // No single response is involved in a w* weighting. The coefficient weighting tested further
  // down puts its response number in this field.
  EXPECT_EQ(request->miIndex1, -1);

  // The values are the project layer's contributions of the same lists.
  std::unique_ptr<ProjectData> values = request->GetData();
  ASSERT_TRUE(values);
  GetProjectData data(project.GetProject(), nullptr);
  const GetProjectData::List components{1, 2};
  // The argument order is reference first, then the observations, matching mIndexes1 and mIndexes2
  // of the request. Exchanging the two lists would compare the groups the wrong way round.
  GetProjectData::Table expected = data.GetContributionScoresMultiWeight(
      1, {7, 9}, {2, 5}, WeightTypeE::GetWeightType("w*"), &components, TriState::No);
  ASSERT_TRUE(expected);
  // Both sizes have to agree before the loop, which runs to the size of one table and reads the
  // other at the same positions. Rows and columns count from 1.
  ASSERT_EQ(values->SizeRows(), expected->SizeRows());
  ASSERT_EQ(values->SizeColumns(), expected->SizeColumns());
  for (int i = 1; i <= values->SizeRows(); ++i)
    for (int j = 1; j <= values->SizeColumns(); ++j)
      EXPECT_FLOAT_EQ(values->GetData(i, j), expected->GetData(i, j)) << i << "," << j;
}

// The second argument asks for a comparison with the average. An empty mIndexes1 is how the
// request says so, which is why the blue mark 7 must not appear in it.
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
  // The result is a source number, and 0 already means the workset, so "no source has marks" needs
  // the value -1.
  EXPECT_EQ(SelectContributionSource(scores.get()), -1);
}

// Neither axis of an observed against predicted plot holds a score, so there are no components to
// weigh by. The weighting becomes CoeffCS, and the response number 2 set on the YVar request has
// to reach the contribution request.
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
  // Marked positions run through the X variables first and then the Y variables. With three X
  // variables, position 2 stays X variable 2, while position 5 becomes Y variable 5 - 3 = 2.
  project.GetMarkedItems().SetMarkedVariables({2, 5});  // Situps (X 2), Waist (Y 2)
  // MakeVariableTrendSeries sets this pointer through a reference, so it is read after the call.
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

  // Unlike the trend, the average plot does not split the marks into X and Y: a single VarAvg
  // request carries the positions 2 and 5 as they were marked.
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
  // The plot shows sources 0 and 2 but the marks lie in 2 alone. The trend has to follow the
  // marks, so both the request's prediction set and the new series' list become 2, not the first
  // source shown.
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

// A distance contribution has no reference group, so the marked observations go into mIndexes1. In
// a score contribution that list is the reference and the marked observations are in mIndexes2.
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
  // The refusal below depends on the kind of model the builder made, so the test stops here if it
  // is another one.
  ASSERT_TRUE(base == 4 || base == 8) << base;
  int model = 0;
  program->GetMarkedItems().SetMarkedObservations(0, {2, 5}, model);
  auto scores = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
  scores->SetXAxisSeries(0, DrillRequest("t", 1));
  scores->AddSeries(DrillRequest("t", 2), 0);
  scores->SetPredictions({0});
  // The Y axis shows component 2, the orthogonal one, and that is enough to refuse the plot even
  // though the X axis shows the predictive component 1.
  EXPECT_EQ(DrillRaised([&] { MakeScoreContributionSeries(scores.get(), false, nullptr, false); }),
            "Score contribution plots do not support orthogonal components.");
  // The same model accepts a plot of the predictive score alone. Its X axis is the point number,
  // which adds no component, so mComponents holds just the 1 from the Y axis.
  auto predictive = std::make_unique<OzDataSeries>(OzDataSeries::Line, nullptr);
  predictive->SetXAxisSeries(0, DrillRequest("Num", 0));
  predictive->AddSeries(DrillRequest("t", 1), 0);
  predictive->SetPredictions({0});
  // Declared outside the lambda so that the series is still there after DrillRaised returns.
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
    // The helpers below take the front of this list without looking, so an empty list has to stop
    // the test in SetUp.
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
    // There is one phase, so the same model number serves as the entry of mIndexes2 and as the
    // phase number.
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
    // Point numbers do not tell whose line they lie on. The tag names the batch, and without it a
    // mark on a batch chart gives no contribution.
    marks.PrimaryMarkTag = batches.front();
  }
  // Decodes the index list of a batch plot's request, which alternates the batch with the bits of
  // a float time. Points of batch b at maturities 1 and 3 are stored as b, bits of 1.0f, b, bits
  // of 3.0f, and come back as {1, 3}.
  static std::vector<float> Times(const std::vector<int>& pairs, int tag) {
    std::vector<float> out;
    // Comparing i + 1 with the size keeps an empty list out of the loop and never reads past an
    // unpaired last entry.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      EXPECT_EQ(pairs[i], tag);
      // The int holds the float's bit pattern, not its rounded value: 1.0f is stored as
      // 1065353216, so a numeric conversion would give that number instead of 1.
      out.push_back(std::bit_cast<float>(pairs[i + 1]));
    }
    return out;
  }
  std::vector<int> batches;
};

// Follows marks from a batch control chart to requests, values and titles. In a batch request the
// marked points are in mIndexes1 as batch and time pairs, and an empty mIndexes2 means the
// average, the reverse of an ordinary score contribution.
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

  // The temporary chart lives until the end of this statement, long enough for the call. The
  // series made from it is used afterwards and must not depend on the chart.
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
  // The move empties values, so the checks on its size have to come earlier. The same goes for
  // distances below.
  made->GetYAxisTitle(axis, {std::shared_ptr<ProjectData>(std::move(values))});
  EXPECT_EQ(axis, "Scores Contribution (B1:Group - Avg:Group), Weight = p[1]");
  distance->GetYAxisTitle(axis, {std::shared_ptr<ProjectData>(std::move(distances))});
  EXPECT_EQ(axis, "DModX Contribution (B1:Group), Weight = RXCum[1]");
}

TEST_F(DrillDownBatchTest, WithoutABatchLineMarkedNothingOpens) {
  Mark({2});
  // Has to follow Mark, which sets the tag to the first batch. Point 2 is still marked, so the
  // missing batch line alone is what keeps the plot from opening.
  project.GetMarkedItems().PrimaryMarkTag = -1;
  std::unique_ptr<OzDataSeries> evolution = Evolution("BatchScores", false);
  EXPECT_FALSE(MakeScoreContributionSeries(evolution.get(), true, nullptr, false));
}

// The batch project connected to a batch-level project of its three
// batches, as the batch-level road makes one: score variables of the phase
// at maturities 1 and 3 (identifiers name, phase, maturity, source) and a
// batch condition without a maturity; a PCA of them is active there.
class DrillDownResolveTest : public DrillDownBatchTest {
protected:
  void SetUp() override {
    DrillDownBatchTest::SetUp();
    if (HasFatalFailure()) return;
    // The phase name is read from the observation-level model and written into the identifiers of
    // the batch-level variables, so that the names on both levels agree when a variable is traced
    // back.
    const CString phase = ModelUtilities::GetPhaseName(project.GetProject(), model);
    const std::string upperPath = PathOf("upper.otp");
    ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(upperPath, folder, [&](NCProject& nc) {
      // Rows beyond the three batches give the PCA its components.
      std::vector<std::vector<CString>> rows;
      std::vector<std::vector<float>> values;
      for (int b = 1; b <= 12; ++b) {
        rows.push_back({CString(("B" + std::to_string(b)).c_str())});
        // The remainders keep the three columns from being multiples of one another, so that two
        // components can be fitted. Batch 4, for example, gets 4, 16 % 7 = 2 and 20 % 11 = 9.
        values.push_back({static_cast<float>(b), static_cast<float>(b * b % 7), static_cast<float>((b * 5) % 11)});
      }
      auto parts = projecttest::Parts("Batch level", {{"1", {}}, {"2", {}}, {"3", {}}}, rows, values);
      // The list holds plain pointers, and assigning new ones over them frees nothing, so the
      // generated variables are deleted first.
      for (VariableInfo* plain : *parts->variables) delete plain;
      *parts->variables = {
          new QuantitativeVariableInfo({"t[1]_P_1", phase, "1", "$t[1]"}, VariableInfo::BatchEvolutionScore,
                                       CString(), 0, 1, 1.0f),
          new QuantitativeVariableInfo({"t[2]_P_3", phase, "3", "$t[2]"}, VariableInfo::BatchEvolutionScore,
                                       CString(), 0, 2, 3.0f),
          new QuantitativeVariableInfo({"Cond", "", "", "$Batch Condition"}, VariableInfo::BatchCondition, CString(),
                                       -1, -1, -99.0f)};
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      const int pca = projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X);
      ASSERT_GT(pca, 0);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, pca, 2));
      std::unique_ptr<ModelInfo> fitted(nc.GetModelInfo(pca));
      ASSERT_TRUE(fitted);
      ASSERT_EQ(fitted->SizeComponents(), 2);
      nc.SetActiveModel(pca, false);
    }));
    ASSERT_EQ(projectobjecttest::RaisedText([&] { ASSERT_TRUE(upper.Open(upperPath.c_str())); }), "(no error)");
    upperOpen = true;
    // The phase model records the batch-level project it made.
    NCProject& own = *project.GetProject();
    std::unique_ptr<ModelInfo> info(own.GetModelInfo(model));
    ASSERT_TRUE(info);
    // The project's ID, path and creation info are kept in three lists side by side. One entry is
    // added to each, so that the same position in all three describes the same batch-level
    // project.
    info->batchLevelProjectIDs.push_back(upper.GetProject()->GetProjectID());
    info->batchLevelProjectPaths.push_back(CString("upper.otp"));
    info->batchLevelCreationInfos.emplace_back();
    // GetModelInfo handed out an object the test owns, so the new entries count for the project
    // once they are saved back.
    own.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    // Installing empty hooks returns the ones in force. They are put back with just the project
    // lookup replaced: a request for the secondary project gets the batch level, any other the
    // observation level.
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? &upper : &project; };
    InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override {
    // SetUp can stop before the batch-level project was opened, hence the flag. It is closed
    // before the base fixture takes down its own project.
    if (upperOpen) upper.Close();
    DrillDownBatchTest::TearDown();
  }
  // The batch-level contribution plot of batch 2 against the average, and
  // red marks on batches and on bars (variable positions) of it.
  static std::unique_ptr<OzDataSeries> BatchLevelContribution() {
    auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
    series->SetXAxisSeries(0, DrillRequest("Num", -1));
    OzProjectData* request = DrillRequest("ContScores", 0);
    request->mIndexes2 = {2};
    request->mComponents = {1};
    request->mType = "p";
    // Directs the request to the batch level. The rows and components above are therefore batches
    // and components of the PCA there, not of the phase model.
    request->mbConnectedProject = true;
    series->AddSeries(request, 0);
    return series;
  }
  void MarkBatchesAndBars(const std::set<int>& batchRows, const std::set<int>& bars) {
    SelectedItems& marks = project.GetMarkedItems();
    marks.ClearAll();
    int m = model;
    marks.SetMarkedObservations(0, batchRows, m);
    // The bars are stored directly under the phase model's number in the observation-level
    // project, although they are positions of batch-level variables.
    marks.MarkedVariables[model] = bars;
  }
  unsigned long UpperVariableID(int column) {
    NCProject* nc = upper.GetProject();
    NCDataSet* dataSet = nc->GetDataSet(nc->GetDataSetNumber(1));
    // The ID is copied out before the use count is given back, since the dataset need not outlive
    // that call. Columns count from 1, as the marked bars do.
    const unsigned long id = (*dataSet->GetVarIDs())[column];
    dataSet->DecrementUseCount();
    return id;
  }
  OzmiraProject upper;
  bool upperOpen = false;
};

// The last argument asks to resolve the contribution to the observation level. Bar 2 is the
// variable "t[2]_P_3", the second score at maturity 3, and row 2 is batch B2, so the new request
// has to ask for that batch at that time and score.
TEST_F(DrillDownResolveTest, MarkedScoreBarsResolveToTheBatchesObservationLevelContributions) {
  MarkBatchesAndBars({2}, {2});
  std::unique_ptr<OzDataSeries> source = BatchLevelContribution();
  std::unique_ptr<OzDataSeries> made;
  EXPECT_EQ(std::string(DrillRaised([&] { made = MakeScoreContributionSeries(source.get(), true, nullptr, true); })
                            .GetString()),
            "(no error)");
  ASSERT_TRUE(made) << "resolved, not refused";
  OzProjectData* request = made->GetSeries(0, 0);
  EXPECT_EQ(request->GetName(), "ContScores");
  EXPECT_TRUE(request->mbAligned);
  EXPECT_TRUE(request->mbConnectedProject);
  EXPECT_EQ(request->mIndexes1, (std::vector<int>{2})) << "the marked batch";
  // The request keeps the variable's ID rather than its position. IDs are unsigned long and the
  // index lists hold int, hence the cast.
  EXPECT_EQ(request->mIndexes2, (std::vector<int>{static_cast<int>(UpperVariableID(2))}))
      << "the batch-level variable behind the marked bar";
  EXPECT_TRUE(request->mComponents.empty()) << "each point takes its variable's score";
  EXPECT_EQ(request->mType, "p");
  EXPECT_EQ(made->Predictions, (std::list<int>{0}));
  // The request computes the observation level's contributions of batch B2
  // at maturity 3 to its second score.
  std::unique_ptr<ProjectData> values = request->GetData();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->SizeRows(), 1);
  EXPECT_EQ(values->SizeColumns(), 3) << "one contribution per observation-level X variable";
}

// A resolved contribution shown for a prediction set takes its
// components from the batch-level variables as the workset's does: it
// carries none of its own. Predicting the workset's own dataset gives the
// workset's contributions.
TEST_F(DrillDownResolveTest, AResolvedContributionOfAPredictionSetNeedsNoComponentsOfItsOwn) {
  MarkBatchesAndBars({2}, {2});
  std::unique_ptr<OzDataSeries> source = BatchLevelContribution();
  std::unique_ptr<OzDataSeries> made = MakeScoreContributionSeries(source.get(), true, nullptr, true);
  ASSERT_TRUE(made);
  const OzProjectData* workset = made->GetSeries(0, 0);
  ASSERT_TRUE(workset->mComponents.empty());
  project.SetActivePredictionSets({1});
  std::unique_ptr<OzProjectData> predicted(OzProjectDataRegistry::Instance().Create("ContScoresPS"));
  ASSERT_TRUE(predicted);
  predicted->CopySettings(*workset);
  // Set after CopySettings, so that the copied settings cannot put the workset's source back.
  predicted->miPredictionSet = 1;
  std::unique_ptr<ProjectData> own, values;
  EXPECT_EQ(std::string(DrillRaised([&] { own = made->GetSeries(0, 0)->GetData(); }).GetString()), "(no error)");
  EXPECT_EQ(std::string(DrillRaised([&] { values = predicted->GetData(); }).GetString()), "(no error)");
  // Checked after GetData, because the request it was copied from is marked as connected and the
  // change belongs to computing the values.
  EXPECT_FALSE(predicted->mbConnectedProject) << "the observation level is read";
  ASSERT_TRUE(own && values);
  ASSERT_EQ(values->SizeRows(), 1);
  ASSERT_EQ(values->SizeColumns(), own->SizeColumns());
  // The two sides are computed by different requests, one from the workset and one by prediction,
  // so they are compared within 1e-4 and not as equal floats.
  for (int j = 1; j <= own->SizeColumns(); ++j) EXPECT_NEAR(values->GetData(1, j), own->GetData(1, j), 1e-4) << j;
  project.SetActivePredictionSets({});
}

// Separates two outcomes: a marked bar that cannot be resolved raises an error with its reason,
// while having no marks quietly returns no series. Bar 3 is "Cond", whose source is a batch
// condition and not a score.
TEST_F(DrillDownResolveTest, ABarWithoutAScoreSourceIsRefusedAndNoMarksOpenNothing) {
  std::unique_ptr<OzDataSeries> source = BatchLevelContribution();
  MarkBatchesAndBars({2}, {3});
  EXPECT_EQ(std::string(DrillRaised([&] { MakeScoreContributionSeries(source.get(), true, nullptr, true); })
                            .GetString()),
            "Batch level contributions can only be resolved to observation level contribution when the source of "
            "the variable is a score.")
      << "a batch condition has no maturity to resolve to";
  MarkBatchesAndBars({}, {});
  EXPECT_FALSE(MakeScoreContributionSeries(source.get(), true, nullptr, true));
}

}  // namespace
