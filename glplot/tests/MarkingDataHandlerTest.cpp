#include "glplot/tools/MarkingDataHandler.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace OvPlot;

namespace {

using Levels = std::vector<std::pair<unsigned, int>>;

// Every marked point with its level, in point order.
Levels Marked(const MarkingDataHandler& h) {
  std::vector<unsigned> points;
  h.GetMarkedPoints(-1, points);
  Levels out;
  for (unsigned p : points) out.emplace_back(p, h.GetMarkedIndex(p));
  return out;
}

}  // namespace

// Each step of a marking session and the levels it leaves, with the default
// two levels.
TEST(MarkingDataHandler, MarkingLevelsStepByStep) {
  struct Step {
    MarkingDataHandler::MarkType type;
    std::vector<unsigned> points;
    Levels after;
  };
  const Step steps[] = {
      {MarkingDataHandler::MarkNew, {3, 5}, {{3, 0}, {5, 0}}},
      {MarkingDataHandler::MarkNew, {7}, {{3, 1}, {5, 1}, {7, 0}}},
      {MarkingDataHandler::MarkNew, {9}, {{7, 1}, {9, 0}}},
      // Toggling moves an older point to the current level and unmarks a current one.
      {MarkingDataHandler::MarkToggle, {7, 9}, {{7, 0}}},
      {MarkingDataHandler::MarkToggle, {2, 2}, {{7, 0}}},
      {MarkingDataHandler::MarkNew, {4, 8, 4}, {{7, 1}, {8, 0}}},
      // Intersecting keeps only given points that are marked, all at level 0.
      {MarkingDataHandler::MarkIntersect, {7, 11, 7}, {{7, 0}}},
      // Any other type toggles.
      {MarkingDataHandler::MarkType(9), {1}, {{1, 0}, {7, 0}}},
      {MarkingDataHandler::MarkNew, {}, {{1, 1}, {7, 1}}},
  };
  MarkingDataHandler h;
  int signals = 0;
  h.MarkedPointsChanged.connect([&](const MarkingDataHandler& sender) {
    EXPECT_EQ(&sender, &h);
    ++signals;
  });
  int n = 0;
  for (const Step& s : steps) {
    h.MarkValues(s.type, s.points);
    EXPECT_EQ(Marked(h), s.after) << "step " << n;
    EXPECT_EQ(signals, ++n);
  }
  EXPECT_EQ(h.GetMarkedIndex(6), -1);
  EXPECT_FALSE(h.IsMarked(6));
  EXPECT_TRUE(h.IsMarked(7));
  EXPECT_EQ(h.GetMaxMarkingIndex(), 1);
}

TEST(MarkingDataHandler, ClearingAndLevelLimitsSendNoSignal) {
  MarkingDataHandler h;
  h.SetMaxLevels(3);
  h.MarkValues(MarkingDataHandler::MarkNew, {1});
  h.MarkValues(MarkingDataHandler::MarkNew, {2});
  h.MarkValues(MarkingDataHandler::MarkNew, {3});
  EXPECT_EQ(Marked(h), (Levels{{1, 2}, {2, 1}, {3, 0}}));
  int signals = 0;
  h.MarkedPointsChanged.connect([&](const MarkingDataHandler&) { ++signals; });
  h.HighlightedPointsChanged.connect([&](const std::vector<unsigned>&) { ++signals; });

  // An empty intersection leaves nothing and still signals.
  MarkingDataHandler empty;
  int emptySignals = 0;
  empty.MarkedPointsChanged.connect([&](const MarkingDataHandler&) { ++emptySignals; });
  empty.MarkValues(MarkingDataHandler::MarkIntersect, {1, 2});
  EXPECT_FALSE(empty.HasMarked());
  EXPECT_EQ(emptySignals, 1);

  std::vector<unsigned> out{42};
  h.GetMarkedPoints(1, out);
  EXPECT_EQ(out, (std::vector<unsigned>{42, 2}));

  // Clearing the current level leaves the older ones at their levels.
  h.ClearMarkedPoints(0);
  EXPECT_EQ(Marked(h), (Levels{{1, 2}, {2, 1}}));
  EXPECT_EQ(h.GetMaxMarkingIndex(), 2);
  h.SetMaxLevels(2);
  EXPECT_EQ(Marked(h), (Levels{}));
  EXPECT_EQ(h.GetMaxLevels(), 2u);
  h.MarkValues(MarkingDataHandler::MarkNew, {5});
  signals = 0;
  h.SetMaxLevels(0);
  EXPECT_FALSE(h.HasMarked());
  h.ClearMarkedPoints(-1);
  h.ClearHighlightedPoints();
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(h.GetMaxMarkingIndex(), -1);
}

TEST(MarkingDataHandler, HighlightingTogglesRepeatedPoints) {
  MarkingDataHandler h;
  std::vector<std::vector<unsigned>> heard;
  h.HighlightedPointsChanged.connect([&](const std::vector<unsigned>& p) { heard.push_back(p); });
  h.HighlightPoints({4, 2, 4});
  EXPECT_EQ(h.GetHighlightedPoints(), (std::vector<unsigned>{2}));
  h.HighlightPoints({9, 1, 5});
  EXPECT_EQ(h.GetHighlightedPoints(), (std::vector<unsigned>{1, 5, 9}));
  EXPECT_TRUE(h.IsHighlighted(5));
  EXPECT_FALSE(h.IsHighlighted(2));
  h.HighlightPoint(7);
  EXPECT_EQ(h.GetHighlightedPoints(), (std::vector<unsigned>{7}));
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1], (std::vector<unsigned>{1, 5, 9}));
}
