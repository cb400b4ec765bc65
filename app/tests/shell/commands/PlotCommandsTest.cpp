// The plot commands of the main window: the series each command id asks
// for, on fitted models of several kinds, and the rules that enable them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "model/batch/NCBatchModel.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/SystemServices.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using commandtest::CommandRecorder;

// D and E, the last two terms, as the Y block (a moved term may change
// its place, so the last X term is looked for afresh each time).
void PlotCmdTestTwoY(WorksetSpec& spec) {
  // Each pass moves one term, scanning from the highest number down to the first that is not yet
  // in the Y block. With five X terms and no reordering, pass one takes term 5 and pass two skips
  // it and takes term 4. If no such term is left, a pass changes nothing.
  for (int moved = 0; moved < 2; ++moved)
    for (int n = spec.SizeTerms(); n >= 1; --n)
      if (spec.GetBlock(n) != BlockE::YBlock) {
        spec.SetBlock(n, BlockE::YBlock);
        // Leaves the inner scan alone, so the outer loop still gets its second pass. Without it
        // the first pass would go on and turn all the terms into Y.
        break;
      }
}

// A PCA of 2 and one of 3 components, a PLS of two Y and an O2PLS model.
class PlotCommandsTest : public MainFrameProjectFixture {
protected:
  PlotCommandsTest() : MainFrameProjectFixture("OzmiraPlotCommandsTest") {}

  void SetUp() override {
    MainFrameProjectFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so control still arrives
    // here. Without this check the models would be built on a fixture that is half set up.
    if (HasFatalFailure()) return;
    // The numbers AddModel returns are kept in the members, so the tests name a model by its
    // member and do not depend on the order of these calls.
    ASSERT_NO_FATAL_FAILURE(Build([this](modeltest::Builder& b) {
      pca2 = b.AddModel(ModelTypeE::PCA_X, 2);
      pca3 = b.AddModel(ModelTypeE::PCA_X, 3);
      // The two responses matter to the Ctrl test, which expects one coefficient window for each
      // of them.
      pls = b.AddModel(ModelTypeE::PLSModel, 2, &PlotCmdTestTwoY);
      o2pls = b.AddModel(ModelTypeE::O2PLSModel, 2, &modeltest::EAsY);
    }));
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
  }

  void TearDown() override {
    // The key state is set through a free function and not held by the fixture. A test that stops
    // at a failed ASSERT while Ctrl is down never reaches its own release, but TearDown still
    // runs, so the key does not stay down for the next test.
    ui::SetKeyDown(VK_CONTROL, false);
    MainFrameProjectFixture::TearDown();
  }

  // The command sent to the frame as the ribbon sends it, on model n.
  std::vector<commandtest::RecordedSeries> Run(int model, UINT id) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. After a failure the command is still sent, so later mismatches
    // may just follow from this one.
    EXPECT_TRUE(program->SetActiveModel(model)) << model;
    // Made after the model is activated and before the command is sent, so the result holds what
    // the command shows and nothing from the activation.
    CommandRecorder recorder;
    frame->SendMessage(WM_COMMAND, id, 0);
    // The list is a member of a local object, which a plain return would copy; the explicit move
    // avoids that.
    return std::move(recorder.shown);
  }

  // The enabled state the frame's update pass gives id on model n.
  bool Enabled(int model, UINT id) {
    EXPECT_TRUE(program->SetActiveModel(model)) << model;
    CCmdUI ui;
    ui.m_nID = id;
    // The return value tells whether the id was handled at all, which is separate from the state
    // read below: a disabled command must still be handled.
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.GetEnabledState() != 0;
  }

  // Model numbers, zero until SetUp has built the models.
  int pca2 = 0, pca3 = 0, pls = 0, o2pls = 0;
};

TEST_F(PlotCommandsTest, EachCommandAsksForItsVectorsUnderItsTitle) {
  struct Case {
    // Points at a fixture member, which is read when the case runs.
    int* model;
    UINT id;
    const char* title;
    bool threeD;
    // The whole recorded text, compared exactly. Groups are g0, g1 and so on; each axis letter is
    // followed by its vector with an index in brackets, and qualifiers such as c2=, i1= or set=
    // follow the vector they belong to.
    const char* series;
  };
  // The same id is listed for several models where the answer depends on the model. The 3D scores
  // of the three-component PCA take t[1], t[2] and t[3], while the two-component one has no third
  // vector and gets Num[0] on X. The loadings are p for PCA, WStar with c for PLS, and p with c
  // for O2PLS.
  const std::vector<Case> cases = {
      {&pca2, PlotCommands::kScores3D, "Scores", true, "kind 2 | g0: X Num[0] Z t[1] Y t[2]"},
      {&pca3, PlotCommands::kScores3D, "Scores", true, "kind 2 | g0: X t[1] Z t[2] Y t[3]"},
      {&pca3, PlotCommands::kLoadings3D, "Loadings", true, "kind 2 | g0: X p[1] Z p[2] Y p[3]"},
      {&pls, PlotCommands::kLoadings3D, "Loadings", true, "kind 2 | g0: X Num[0] Z WStarC[1] Y WStarC[2]"},
      {&pca2, PlotCommands::kLoadings, "Loadings", false, "kind 2 | g0: X p[1] Y p[2]"},
      {&pls, PlotCommands::kLoadings, "Loadings", false, "kind 2 | g0: X WStar[1] Y WStar[2] | g1: X c[1] Y c[2]"},
      {&o2pls, PlotCommands::kLoadings, "Loadings", false, "kind 2 | g0: X p[1] Y p[2] | g1: X c[1] Y c[2]"},
      {&pca2, PlotCommands::kLoadingsComp1, "Loadings", false, "kind 2 | g0: X Num[0] Y p[1]"},
      {&pls, PlotCommands::kLoadingsComp1, "Loadings", false, "kind 2 | g0: X Num[0] Y WStar[1]"},
      {&o2pls, PlotCommands::kLoadingsComp1, "Loadings", false, "kind 2 | g0: X Num[0] Y p[1]"},
      {&pls, PlotCommands::kBiPlot, "Loadings Bi Plot", false,
       "kind 2 | g0: X TCorr[1],c2=2 Y TCorr[2],c2=1 | g1: X PCorr[1] Y PCorr[2] | g2: X CCorr[1] Y CCorr[2]"},
      {&o2pls, PlotCommands::kBiPlot, "Loadings Bi Plot", false,
       "kind 2 | g0: X TCorr[1],c2=2 Y TCorr[2],c2=1 | g1: X PCorr[1] Y PCorr[2]"},
      {&pca2, PlotCommands::kHotellingRange, "Hotelling's T2 Range", false, "kind 2 | g0: X Num[0] Y T2Range[1],c2=-1"},
      {&pls, PlotCommands::kCoefficientsVsVip, "Coefficients vs. VIP", false,
       "kind 0 | g0: X CoeffCS[-1],i1=1 Y VIP[-1],i1=1"},
      {&o2pls, PlotCommands::kSPlot, "S-Plot", false, "kind 0 | g0: X p[1] Y PCorr[1]"},
      {&pls, PlotCommands::kObservedVsPredicted, "Observed vs. Predicted", false,
       "kind 2 | g0: X YPred[-1],i1=1 Y YVar[0],i1=1"},
      {&pls, PlotCommands::kCoefficients, "Coefficients", false, "kind 2 | g0: X Num[0] Y CoeffCS[-1],i1=1"},
      {&pca2, PlotCommands::kGoodnessOfFit, "Goodness of Fit", false,
       "kind 3 | g0: X Num[0] Y R2XCumOrR2YCum[0] Y Q2Cum[0]"},
      {&pca2, PlotCommands::kOverview, "X/Y Overview", false, "kind 3 | g0: X Num[0] Y R2VXCum[-1] Y Q2VXCum[-1]"},
      {&pls, PlotCommands::kOverview, "X/Y Overview", false, "kind 3 | g0: X Num[0] Y R2VYCum[-1] Y Q2VYCum[-1]"},
      {&pca2, PlotCommands::kVariableTrend, "Variable Trend", false, "kind 1 | g0: X Num[0] Y XVar[0],i1=1"},
      {&pca2, PlotCommands::kFilteredSpectrum, "Spectrum", false, "kind 1 | g0: X Num[0] Y XObs[0],set=1"},
      {&pls, PlotCommands::kYVariance, "Y Variance", false, "kind 3 | g0: X Num[0] Y SSY[0]"},
      {&pls, PlotCommands::kYResiduals, "Residuals", false, "kind 1 | g0: X Num[0] Y YVarRes[0],i1=1"},
      {&pls, PlotCommands::kNormalProbability, "Normal Probability Plot", false,
       "kind 0 | g0: X Num[0] Y YVarRes[0],i1=1"},
      {&pca2, 2376, "Wavelength Correlation", false, "kind 4 | g0: X Num[0] Y WaveCorr[0],set=3"},
  };
  for (const Case& c : cases) {
    const auto shown = Run(*c.model, c.id);
    // Guards shown[0] below. A wrong count ends the whole test, so later cases are not run; the
    // EXPECT checks let the loop go on.
    ASSERT_EQ(shown.size(), 1u) << c.id << " on model " << *c.model;
    EXPECT_EQ(shown[0].title, c.title) << c.id;
    EXPECT_EQ(shown[0].threeD, c.threeD) << c.id;
    EXPECT_EQ(shown[0].text, c.series) << c.id << " on model " << *c.model;
  }
}

TEST_F(PlotCommandsTest, SeriesSettingsOfTheCommandsFollowTheirPlot) {
  // VIP is sorted on data without spectral filtering.
  auto vip = Run(pls, PlotCommands::kVariableImportance);
  ASSERT_EQ(vip.size(), 1u);
  EXPECT_EQ(vip[0].text, "kind 2 | g0: X Num[0] Y VIP[-1]");
  // Settings like this one are not part of the compared text, so this test reads them from the
  // recorded series itself.
  EXPECT_EQ(vip[0].series->SortData, 2);
  // The normal probability plot says so; the residual line does not.
  auto probability = Run(pls, PlotCommands::kNormalProbability);
  ASSERT_EQ(probability.size(), 1u);
  // Both this command and the residual line plot YVarRes[0],i1=1 against Num[0], so the vectors
  // cannot tell them apart; this flag does.
  EXPECT_TRUE(probability[0].series->MakeNormalProbabilityPlot);
  auto residuals = Run(pls, PlotCommands::kYResiduals);
  ASSERT_EQ(residuals.size(), 1u);
  EXPECT_FALSE(residuals[0].series->MakeNormalProbabilityPlot);
  // Spectra are not coloured; the overview names variables by their first
  // identifier; a wavelength correlation is computed on its own set.
  auto spectrum = Run(pca2, PlotCommands::kFilteredSpectrum);
  ASSERT_EQ(spectrum.size(), 1u);
  EXPECT_EQ(spectrum[0].series->ColorBy, -1);
  auto overview = Run(pca2, PlotCommands::kOverview);
  ASSERT_EQ(overview.size(), 1u);
  EXPECT_EQ(overview[0].series->VariableLabelChoice.Column, 1);
  auto correlation = Run(pca2, PlotCommands::kWaveCorrelationFirst);
  ASSERT_EQ(correlation.size(), 1u);
  EXPECT_EQ(correlation[0].series->Predictions, (std::list<int>{1}));
}

TEST_F(PlotCommandsTest, CoefficientsWithCtrlOpenOneWindowPerResponse) {
  // Must be down before Run, since the key is looked at when the command is carried out.
  ui::SetKeyDown(VK_CONTROL, true);
  const auto shown = Run(pls, PlotCommands::kCoefficients);
  ASSERT_EQ(shown.size(), 2u) << "D and E";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].title, "Coefficients");
    // The windows come in response order: i = 0 expects i1=1 and i = 1 expects i1=2.
    EXPECT_EQ(shown[i].text, "kind 2 | g0: X Num[0] Y CoeffCS[-1],i1=" + std::to_string(i + 1));
  }
  // A model without responses opens none.
  EXPECT_TRUE(Run(pca2, PlotCommands::kCoefficients).empty());
  ui::SetKeyDown(VK_CONTROL, false);
  // Same model and command with the key up: one window, so the split above comes from Ctrl.
  EXPECT_EQ(Run(pls, PlotCommands::kCoefficients).size(), 1u);
}

TEST_F(PlotCommandsTest, TheRawSpectrumNeedsTheUnfilteredProject) {
  // No raw-data project beside this one: nothing opens.
  EXPECT_TRUE(Run(pca2, PlotCommands::kRawSpectrum).empty());
}

TEST_F(PlotCommandsTest, UpdateRulesFollowTheActiveModel) {
  // One component at least; a model exists; batch charts only for batch
  // models.
  EXPECT_TRUE(Enabled(pca2, 32890));
  EXPECT_TRUE(Enabled(pca2, PlotCommands::kGoodnessOfFit));
  EXPECT_TRUE(Enabled(pca2, PlotCommands::kVariableTrend));
  EXPECT_FALSE(Enabled(pca2, PlotCommands::kBatchScores));
  // An id inside the wavelength correlation range, to show that the rule covers more than the
  // first id.
  EXPECT_TRUE(Enabled(pca2, PlotCommands::kWaveCorrelationFirst + 3));
  EXPECT_TRUE(Enabled(pls, PlotCommands::kNormalProbability));
  program->Close();
  // From here on Run and Enabled must not be called, as both go through program. The frame
  // outlives it and is asked directly.
  program.reset();
  CCmdUI ui;
  ui.m_nID = PlotCommands::kOverview;
  ASSERT_TRUE(frame->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr));
  EXPECT_EQ(ui.GetEnabledState(), 0) << "no project";
  // True means that the id was recognised, not that a plot was opened.
  EXPECT_TRUE(PlotCommands::RunPlotCommand(PlotCommands::kScores3D)) << "taken, and nothing to show";
}

// Three batches of a batch PLS model of two components.
class BatchPlotCommandsTest : public linnerudtest::BatchPLSProjectTest {};

TEST_F(BatchPlotCommandsTest, ControlChartsCarryTheFirstBatchAndBatchZeroForThePhase) {
  ASSERT_TRUE(project.GetActiveModel());
  ASSERT_TRUE(project.GetActiveModel()->IsBatchModel());
  // The first batch and the phase are read from the project, so the expected texts do not depend
  // on how its batches are numbered.
  const std::vector<int> batches = project.GetBatchIndexes(model, 1);
  ASSERT_FALSE(batches.empty());
  const std::string first = std::to_string(batches.front());
  const std::string phase = std::to_string(project.GetActiveModel()->GetPhaseNumber());
  struct Case {
    UINT id;
    const char* title;
    // A std::string, so that the expected text can be joined with + from literals and this field.
    std::string fields;
  };
  const std::vector<Case> cases = {
      {PlotCommands::kBatchScores, "Scores Control Chart", "BatchScores[1]"},
      {PlotCommands::kBatchT2Range, "Hotelling's T2 Range Control Chart", "BatchT2Range[1],c2=-1"},
      {PlotCommands::kBatchDModX, "Distance to Model Control Chart", "BatchDModX[-1]"},
      {PlotCommands::kBatchObservedVsPredicted, "Observed vs. Predicted Time/Maturity Control Chart",
       "BatchObsVSTimeMat[-1],c2=-1,i1=1"},
      {PlotCommands::kBatchVariable, "Variable Trend Control Chart", "BatchVariable[0],i1=1"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case; a shared one would hold two series by the second case and fail
    // the count.
    CommandRecorder recorder;
    ASSERT_TRUE(PlotCommands::RunPlotCommand(c.id));
    ASSERT_EQ(recorder.shown.size(), 1u) << c.id;
    EXPECT_EQ(recorder.shown[0].title, c.title);
    // The same vector is expected twice on Y, first for the batch and then for batch 0, both with
    // the phase. With first batch 1 and phase 1, the scores end in BatchScores[1],I1={1},I2={1} Y
    // BatchScores[1],I1={0},I2={1}.
    EXPECT_EQ(recorder.shown[0].text, "kind 1 | g0: X Num[0] Y " + c.fields + ",I1={" + first + "},I2={" + phase +
                                          "} Y " + c.fields + ",I1={0},I2={" + phase + "}")
        << c.id;
  }
}

TEST_F(BatchPlotCommandsTest, BatchVariableImportanceNeedsBothLevels) {
  // Records the message box, and has to exist before the command raises it.
  ui::test::Driver driver;
  CommandRecorder recorder;
  ASSERT_TRUE(PlotCommands::RunPlotCommand(PlotCommands::kBatchVariableImportance));
  EXPECT_TRUE(recorder.shown.empty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "This command is only available when both observation level and batch level projects exists.");
}

}  // namespace

namespace {

// Apart from PlotCommandsTest, whose SetUp already builds four models; here the test builds its
// own.
class UnfittedPlotCommandsTest : public MainFrameProjectFixture {
protected:
  UnfittedPlotCommandsTest() : MainFrameProjectFixture("OzmiraUnfittedPlotCommandsTest") {}
};

TEST_F(UnfittedPlotCommandsTest, PlotsOfAModelWithoutComponentsAreDisabled) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    const int n = b.AddModel(ModelTypeE::PLSModel, 0, &modeltest::EAsY);
    modeltest::ModelPtr model(b.project.GetModel(n));
    // Returns from the lambda alone; the ASSERT_NO_FATAL_FAILURE around Build is what ends the
    // test.
    ASSERT_NE(nullptr, model.Get());
    OzmiraModelUtilities::FitNextComponent(model.Get());
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ASSERT_TRUE(Active());
  // Its one component taken away again.
  OzmiraModelUtilities::DeleteComponent(Active()->GetModel());
  // The precondition of the checks below: the model is still there, but with no components.
  ASSERT_EQ(OzmiraModelUtilities::GetComponents(Active()->GetModel()), 0);
  // 32890 is also in UpdateRulesFollowTheActiveModel, where it is enabled on a two-component
  // model, so the missing components make the difference.
  for (UINT id : {32899u, 32878u, 32887u, 32890u, 32880u}) {
    CCmdUI ui;
    ui.m_nID = id;
    ASSERT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    EXPECT_EQ(ui.GetEnabledState(), 0) << id;
  }
  // A model exists: its distance and trend plots can be asked for.
  CCmdUI trend;
  trend.m_nID = PlotCommands::kVariableTrend;
  ASSERT_TRUE(frame->OnCmdMsg(trend.m_nID, CN_UPDATE_COMMAND_UI, &trend, nullptr));
  EXPECT_NE(trend.GetEnabledState(), 0);
}

}  // namespace
