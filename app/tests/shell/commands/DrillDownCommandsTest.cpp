// The main window's commands on marks with plot windows open: the default
// action opens the comparison of red with blue marks, the variable average
// opens from marked variables, "Exclude and Refit" rebuilds the model,
// "Add to report" marks the view as added and the enable rules follow.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/ActivePlotInfo.h"
#include "app/plotviews/DrillDownActions.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/project/OzmiraModel.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "plot/factory/PlotFactory.h"

namespace {

using plotwindowtest::PlotWindowTest;

std::vector<std::string> drillBoxes;
int AnswerDrillBox(CWnd*, const char* text, const char*, UINT) {
  drillBoxes.emplace_back(text);
  return IDYES;
}

class DrillDownCommandsTest : public PlotWindowTest {
protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    if (HasFatalFailure()) return;
    previousBox = OvSetMessageBoxHandler(&AnswerDrillBox);
    drillBoxes.clear();
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previousBox);
    PlotWindowTest::TearDown();
  }
  void Send(UINT id) { main->SendMessage(WM_COMMAND, id, 0); }
  bool Enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(main->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.GetEnabledState() != 0;
  }
  OzmiraPlotView* OpenScores() {
    ShowVectorPlot("t", "t", 1, 2, "Scores", OzDataSeries::NotSet);
    const std::vector<OzmiraPlotView*> views = PlotViews();
    return views.empty() ? nullptr : views.back();
  }
  OvMessageBoxHandler previousBox = nullptr;
};

TEST_F(DrillDownCommandsTest, TheDefaultActionComparesRedWithBlueMarks) {
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  SelectedItems& marks = project.GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(0, {2, 5, 7}, model);
  marks.MoveObservationToSecondary(0, 7, model);
  EXPECT_TRUE(Enabled(PlotCommands::kDefaultAction));
  Send(PlotCommands::kDefaultAction);
  // No question and no failure: default settings that hold no look for
  // the contribution plot leave it with its built-in one.
  EXPECT_TRUE(drillBoxes.empty()) << drillBoxes.front();
  const std::vector<OzmiraPlotView*> views = PlotViews();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(std::string(FrameTitle(*views.back()).GetString()).find("Score Contribution"), 0u)
      << FrameTitle(*views.back()).GetString();
  OzDataSeries* opened = views.back()->GetDataSeries();
  ASSERT_NE(opened, nullptr);
  OzProjectData* request = opened->GetSeries(0, 0);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->GetName(), "ContScores");
  EXPECT_EQ(request->mIndexes2, (std::vector<int>{2, 5}));
  EXPECT_EQ(request->mIndexes1, (std::vector<int>{7}));
}

TEST_F(DrillDownCommandsTest, MarkedVariablesOpenTheirAverage) {
  PlotViews();
  ShowVectorPlot("WStar", "WStar", 1, 2, "Loadings", OzDataSeries::NotSet);
  ASSERT_EQ(PlotViews().size(), 1u);
  EXPECT_FALSE(Enabled(PlotCommands::kVariableAverage)) << "nothing marked";
  project.GetMarkedItems().SetMarkedVariables({1, 3});
  EXPECT_TRUE(Enabled(PlotCommands::kVariableAverage));
  Send(PlotCommands::kVariableAverage);
  const std::vector<OzmiraPlotView*> views = PlotViews();
  ASSERT_EQ(views.size(), 2u);
  OzDataSeries* opened = views.back()->GetDataSeries();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetSeries(0, 0)->GetName(), "VarAvg");
  EXPECT_EQ(opened->GetSeries(0, 0)->mIndexes1, (std::vector<int>{1, 3}));
}

TEST_F(DrillDownCommandsTest, ExcludeAndRefitFromTheScoresPlotRebuildsTheModel) {
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  ASSERT_EQ(project.GetActiveModel()->GetNumObservations(), 20);
  EXPECT_FALSE(Enabled(ModelCommands::kExcludeAndRefit)) << "nothing marked";
  int model = 0;
  project.GetMarkedItems().SetMarkedObservations(0, {4, 9}, model);
  EXPECT_TRUE(Enabled(ModelCommands::kExcludeAndRefit));
  EXPECT_TRUE(Enabled(ModelCommands::kGroupDifferences));
  Send(ModelCommands::kExcludeAndRefit);
  ASSERT_EQ(drillBoxes.size(), 1u);
  EXPECT_EQ(drillBoxes[0],
            "Are you sure you want to exclude the marked points and refit the model?");
  EXPECT_EQ(project.GetActiveModel()->GetNumObservations(), 18);
  EXPECT_FALSE(project.GetMarkedItems().HasAnyMarkedObservations());
  EXPECT_TRUE(Enabled(ModelCommands::kReincludeObservations));
}

TEST_F(DrillDownCommandsTest, AddToReportTakesTheActivePlot) {
  EXPECT_FALSE(Enabled(PlotCommands::kAddToReport)) << "no plot";
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->GetReportState(), 0);
  Send(PlotCommands::kAddToReport);
  EXPECT_EQ(scores->GetReportState(), 2);
}

// A plot description may be shown by the plot layer's own view, which holds
// no series: the command is offered for it too.
TEST_F(DrillDownCommandsTest, AddToReportIsOfferedForAPlotInAPlainPlotView) {
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::NotSet, nullptr);
  OzProjectData* x = OzProjectDataRegistry::Instance().Create("t");
  OzProjectData* y = OzProjectDataRegistry::Instance().Create("t");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  x->miComponent1 = 1;
  series->SetXAxisSeries(0, x);
  y->miComponent1 = 2;
  series->AddSeries(y, 0);
  auto* info = new OzmiraPlotInfo(series.release());
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", info, 0));
  ASSERT_TRUE(PlotViews().empty()) << "a plain plot view, not the program's";
  EXPECT_EQ(GetActivePlotInfo(nullptr), info);
  EXPECT_TRUE(Enabled(PlotCommands::kAddToReport));
}

TEST_F(DrillDownCommandsTest, TheDefaultActionSaysWhatItWillCompare) {
  ASSERT_NE(OpenScores(), nullptr);
  SelectedItems& marks = project.GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(0, {1, 2, 3, 4}, model);
  for (int obs : {2, 3, 4}) marks.MoveObservationToSecondary(0, obs, model);
  auto* control = new CXTPControlButton;
  control->SetVisible(FALSE);
  UpdateDefaultAction(control);
  EXPECT_EQ(control->GetCaption(), "Point to Group Comparison");
  EXPECT_EQ(control->GetTooltip(), "Point to Group Comparison");
  EXPECT_EQ(control->GetIconId(), 32786);
  EXPECT_TRUE(control->IsVisible());

  // Red marks alone on the scores plot compare with the average.
  marks.ClearAll();
  model = 0;
  marks.SetMarkedObservations(0, {5, 6}, model);
  UpdateDefaultAction(control);
  EXPECT_EQ(control->GetCaption(), "Group to Average Comparison");
  EXPECT_EQ(control->GetIconId(), 32774);
  // The observation trend needs a spectrally filtered project.
  auto* trend = new CXTPControlButton;
  UpdateObservationTrend(trend);
  EXPECT_FALSE(trend->IsVisible());
  trend->InternalRelease();

  // The same two groups on a distance plot offer no comparison.
  ShowVectorPlot("DModX", "Num", 0, -1, "DModX", OzDataSeries::NotSet);
  ASSERT_EQ(PlotViews().size(), 2u);
  model = 0;
  marks.SetMarkedObservations(0, {1, 2}, model);
  marks.MoveObservationToSecondary(0, 2, model);
  UpdateDefaultAction(control);
  EXPECT_FALSE(control->IsVisible());
  control->InternalRelease();
}

// Marked variables on a loadings plot: the default action offers their
// trend and names them (X positions first, then the Y variables), up to
// nine; more are "the selected points". One variable has its own icon.
TEST_F(DrillDownCommandsTest, TheDefaultActionNamesTheMarkedVariables) {
  ShowVectorPlot("WStar", "WStar", 1, 2, "Loadings", OzDataSeries::NotSet);
  ASSERT_EQ(PlotViews().size(), 1u);
  struct Case {
    std::set<int> marked;
    const char* description;
    int icon;
  };
  const Case cases[] = {
      {{2}, "Create a trend plot for Situps.", 32792},
      {{1, 3}, "Create a trend plot for Chins and Jumps.", 32793},
      {{1, 2, 5}, "Create a trend plot for Chins, Situps and Waist.", 32793},
      // A position beyond both variable lists names nothing.
      {{3, 40}, "Create a trend plot for Jumps.", 32793},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "Create a trend plot of the selected points.", 32793},
  };
  auto* control = new CXTPControlButton;
  control->SetVisible(FALSE);
  for (const Case& c : cases) {
    project.GetMarkedItems().SetMarkedVariables(c.marked);
    UpdateDefaultAction(control);
    EXPECT_EQ(control->GetCaption(), "Variable Trend") << c.description;
    EXPECT_EQ(control->GetTooltip(), "Variable Trend") << c.description;
    EXPECT_EQ(control->GetDescription(), c.description);
    EXPECT_EQ(control->GetIconId(), c.icon) << c.description;
    EXPECT_TRUE(control->IsVisible()) << c.description;
  }
  // Without marks the control goes.
  project.GetMarkedItems().ClearAll();
  UpdateDefaultAction(control);
  EXPECT_FALSE(control->IsVisible());
  control->InternalRelease();
}

}  // namespace
