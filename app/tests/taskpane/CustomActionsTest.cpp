/*
 * Runs the shared action registry through adding, replacing, clicking and removing actions, which
 * are listed per plot kind. The registry outlives the test, so it is cleared at both ends, and the
 * callback is taken out because it refers to the local list of fired ids.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/taskpane/CustomActions.h"

namespace {

TEST(CustomActionsTest, ActionsPerPlotKindAndClicks) {
  CustomActionRegistry& registry = CustomActionRegistry::Instance();
  registry.Clear();
  std::vector<int> fired;
  EXPECT_FALSE(registry.Click(7));  // nobody listens yet
  registry.SetClickCallback([&](int id) { fired.push_back(id); });
  registry.AddAction("ScoresPlot", 7, "Send to LIMS");
  registry.AddAction("ScoresPlot", 8, "Flag");
  registry.AddAction("LoadingsPlot", 9, "Other");
  // Id 7 keeps its first place, so ScoresPlot still has two actions.
  registry.AddAction("ScoresPlot", 7, "Send");  // same id: new text
  const auto scores = registry.GetActions("ScoresPlot");
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].Text, "Send");
  EXPECT_EQ(registry.GetActions("LoadingsPlot").size(), 1u);
  EXPECT_TRUE(registry.GetActions("List").empty());
  EXPECT_EQ(registry.GetGroupName(), "Custom Actions");
  EXPECT_TRUE(registry.Click(8));
  EXPECT_FALSE(registry.Click(42));
  // The click on the unknown id 42 must not have reached the callback.
  EXPECT_EQ(fired, (std::vector<int>{8}));
  registry.RemoveAction("ScoresPlot", 8);
  EXPECT_FALSE(registry.Click(8));
  registry.Clear();
  registry.SetClickCallback(nullptr);
}

}  // namespace
