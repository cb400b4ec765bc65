// The settings pane follows the plot windows opened on the linnerud
// project: which rows each window gets, the custom actions of observation
// plots, and the updating flag that keeps the pane still while a control
// applies its choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/plotviews/OpenSeriesWindow.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/taskpane/settings/PredictionSetChoice.h"
#include "app/taskpane/CustomActions.h"
#include "app/taskpane/settings/PlotTaskPane.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"

namespace {

using dataseriestest::Vector;

std::vector<int> PaneIds(const PlotTaskPane& pane, int group) {
  std::vector<int> ids;
  for (const PlotTaskRow& r : pane.GetRows(group))
    if (r.Id != 0) ids.push_back(r.Id);
  return ids;
}

bool PaneHas(const PlotTaskPane& pane, int id) {
  for (const PlotTaskRow& r : pane.GetRows())
    if (r.Id == id) return true;
  return false;
}

class PlotTaskPaneTest : public plotwindowtest::PlotWindowTest {
protected:
  void TearDown() override {
    CustomActionRegistry::Instance().Clear();
    CustomActionRegistry::Instance().SetClickCallback(nullptr);
    PlotWindowTest::TearDown();
  }
  OzmiraPlotView* Open(OzProjectData* y, OzProjectData* x, const char* title, int kind = OzDataSeries::Scatter) {
    auto* series = new OzDataSeries(kind, nullptr);
    series->AddSeries(y, 0);
    if (x) series->SetXAxisSeries(0, x);
    series->SetPredictions({0});
    // The new window comes to the front and its view tells the pane.
    return dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), title, nullptr));
  }
  PlotTaskPane pane;
};

TEST_F(PlotTaskPaneTest, RowsFollowTheActiveWindow) {
  EXPECT_EQ(pane.GetHolder(), nullptr);
  OzmiraPlotView* scores = Open(Vector("t", 2), Vector("t", 1), "Scores");
  ASSERT_NE(scores, nullptr);
  // The pane follows the activated window.
  EXPECT_EQ(pane.GetHolder(), scores);
  EXPECT_TRUE(PaneHas(pane, PlotTaskXComponentCombo));
  EXPECT_TRUE(PaneHas(pane, PlotTaskYComponentCombo));
  EXPECT_TRUE(PaneHas(pane, PlotTaskShowLegend));
  EXPECT_TRUE(PaneHas(pane, PlotTaskLabelCombo));
  EXPECT_TRUE(PaneIds(pane, PlotTaskTasksGroup).empty());

  // An S-plot: no component combos, but the way back to its default axis.
  OzmiraPlotView* splot = Open(Vector("PCorr", 1), Vector("p", 1), "S-Plot");
  ASSERT_NE(splot, nullptr);
  EXPECT_EQ(pane.GetHolder(), splot);
  EXPECT_FALSE(PaneHas(pane, PlotTaskXComponentCombo));
  EXPECT_FALSE(PaneHas(pane, PlotTaskYComponentCombo));
  EXPECT_EQ(PaneIds(pane, PlotTaskTasksGroup), (std::vector<int>{PlotTaskSelectDefault}));
  // The same vectors under another title keep their component choices.
  splot->SetTitle("Loadings");
  pane.Update(splot);
  EXPECT_TRUE(PaneHas(pane, PlotTaskYComponentCombo));

  // A series shown as a list has no legend to show.
  OzmiraPlotView* listed = Open(Vector("t", 1), nullptr, "Scores list", OzDataSeries::List);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(pane.GetHolder(), listed);
  EXPECT_FALSE(PaneHas(pane, PlotTaskShowLegend));

  // Back to the first window.
  main->MDIActivate(scores->GetParent());
  EXPECT_EQ(pane.GetHolder(), scores);
  // Deactivating while plot windows remain keeps the pane; with none left
  // it empties.
  ApplicationSignals::Instance().ViewActivated(nullptr);
  EXPECT_EQ(pane.GetHolder(), scores);
  for (OzmiraPlotView* view : PlotViews()) view->GetParent()->DestroyWindow();
  ApplicationSignals::Instance().ViewActivated(nullptr);
  EXPECT_EQ(pane.GetHolder(), nullptr);
  ASSERT_EQ(pane.GetRows().size(), 1u);
  EXPECT_EQ(std::string(pane.GetRows()[0].Caption), "There are no settings to change.");
}

TEST_F(PlotTaskPaneTest, AWindowBehindTheFrontOneRefreshesWithoutTakingThePane) {
  OzmiraPlotView* distances = Open(Vector("DModX", -1), Vector("Num", 0), "Distance to Model", OzDataSeries::Column);
  ASSERT_NE(distances, nullptr);
  OzmiraPlotView* scores = Open(Vector("t", 2), Vector("t", 1), "Scores");
  ASSERT_NE(scores, nullptr);
  ASSERT_EQ(pane.GetHolder(), scores);
  const bool scoresHadComponents = PaneHas(pane, PlotTaskXComponentCombo);
  EXPECT_TRUE(scoresHadComponents);
  // As after Exclude and Refit: every window is refreshed, the one behind
  // last.
  scores->Refresh();
  distances->Refresh();
  EXPECT_EQ(pane.GetHolder(), scores);
  EXPECT_TRUE(PaneHas(pane, PlotTaskXComponentCombo));
  // The front window's own refresh still rebuilds the pane for it.
  main->MDIActivate(distances->GetParent());
  EXPECT_EQ(pane.GetHolder(), distances);
  distances->Refresh();
  EXPECT_EQ(pane.GetHolder(), distances);
  EXPECT_FALSE(PaneHas(pane, PlotTaskXComponentCombo));
}

TEST_F(PlotTaskPaneTest, CustomActionsShowOnObservationPlotsAndFireOnce) {
  CustomActionRegistry& registry = CustomActionRegistry::Instance();
  std::vector<int> fired;
  registry.SetClickCallback([&](int id) { fired.push_back(id); });
  registry.AddAction("ScoresPlot", 3, "Send to LIMS\nSends the marked observations");
  registry.AddAction("ScoresPlot", 4, "Flag");
  OzmiraPlotView* scores = Open(Vector("t", 2), Vector("t", 1), "Scores");
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(std::string(pane.GetActionsCaption()), "Custom Actions");
  const auto actions = pane.GetRows(PlotTaskActionsGroup);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(std::string(actions[0].Caption), "Send to LIMS");
  EXPECT_EQ(actions[1].Id, PlotTaskFirstAction + 4);
  EXPECT_TRUE(pane.Click(PlotTaskFirstAction + 3));
  EXPECT_EQ(fired, (std::vector<int>{3}));
  EXPECT_FALSE(pane.Click(PlotTaskShowLegend));
  EXPECT_EQ(fired.size(), 1u);

  // A variable plot offers none of the scores plots' actions.
  registry.SetGroupName("LIMS");
  OzmiraPlotView* loadings = Open(Vector("p", 2), Vector("p", 1), "Loadings");
  ASSERT_NE(loadings, nullptr);
  EXPECT_TRUE(pane.GetRows(PlotTaskActionsGroup).empty());
  EXPECT_FALSE(pane.Click(PlotTaskFirstAction + 3));
  pane.Update(scores);
  EXPECT_EQ(std::string(pane.GetActionsCaption()), "LIMS");
  EXPECT_EQ(pane.GetRows(PlotTaskActionsGroup).size(), 2u);
}

TEST_F(PlotTaskPaneTest, TheUpdatingFlagHoldsTheRebuild) {
  OzmiraPlotView* scores = Open(Vector("t", 2), Vector("t", 1), "Scores");
  ASSERT_NE(scores, nullptr);
  const int builds = pane.GetBuildCount();
  {
    PlotTasksUpdateGuard guard(&pane);
    ApplicationSignals::Instance().DataSeriesChanged(scores);
    ApplicationSignals::Instance().MarkingChanged(nullptr);
  }
  EXPECT_EQ(pane.GetBuildCount(), builds);
  EXPECT_FALSE(pane.Updating);
  // The next signal after the change rebuilds.
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  EXPECT_EQ(pane.GetBuildCount(), builds + 1);
}

TEST_F(PlotTaskPaneTest, ChoosingADataSourceChangesTheSeriesOnce) {
  OzmiraPlotView* scores = Open(Vector("t", 2), Vector("t", 1), "Scores");
  ASSERT_NE(scores, nullptr);
  OzDataSeries* series = scores->GetDataSeries();
  series->SetPredictions({1});
  OzmiraProject* project = GetCurrentProject(false);
  ASSERT_NE(project, nullptr);
  const std::vector<CString> items = GetPredictionSetItems(*project);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(GetCheckedPredictionItems({1}, {}, items, items), (std::vector<int>{0}));
  int changed = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().DataSeriesChanged.connect([&](OzDataSeriesHolder* h) {
        ++changed;
        EXPECT_EQ(h, scores);
      });
  // The first dataset is stored as the workset itself, not as dataset 1.
  CString error;
  ASSERT_TRUE(ApplyPredictionSets(*scores, PredictionsFromCheckedItems({0}), &error)) << error.GetString();
  EXPECT_EQ(series->Predictions, (std::list<int>{0}));
  EXPECT_EQ(changed, 1);
  // The pane rebuilt for the window that changed.
  EXPECT_EQ(pane.GetHolder(), scores);
}

TEST(PredictionSetChoiceTest, ItemsAndListsMapBothWays) {
  const std::vector<CString> names = {"Linnerud", "Pred A", "Pred B"};
  const std::vector<CString> items = names;
  const struct {
    std::list<int> predictions;
    std::vector<int> active, checked;
  } cases[] = {
      {{0}, {}, {0}},         {{0, 3}, {}, {0, 2}}, {{}, {2}, {1}},
      {{}, {}, {0}},          {{7}, {}, {}},        {{1, 0}, {}, {0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetCheckedPredictionItems(c.predictions, c.active, items, names), c.checked);
  EXPECT_EQ(PredictionsFromCheckedItems({}), (std::list<int>{0}));
  EXPECT_EQ(PredictionsFromCheckedItems({0, 2}), (std::list<int>{0, 3}));
  EXPECT_EQ(PredictionsFromSingleItem(0), (std::list<int>{0}));
  EXPECT_EQ(PredictionsFromSingleItem(1), (std::list<int>{2}));
}

}  // namespace
