// Drawing a dendrogram: the segments and labels sent to the output, label
// fitting, hit tests, ranges of leaves and cuts at a height.
#include <gtest/gtest.h>

#include <tuple>

#include "numeric/cluster/DendroGramDrawer.h"
#include "numeric/tests/DendroGramTestSupport.h"

using dendrotest::DendroGramNode;
using dendrotest::Join;
using dendrotest::Leaf;
using dendrotest::MultiLeaf;
using dendrotest::Tree;
using DendroGram::DendroGramDrawer;
using DendroGram::DendroGramDrawOutput;

namespace {

struct Segment {
  float x1, y1, x2, y2;
  const DendroGramNode* node;
  bool operator==(const Segment& o) const {
    return std::tie(x1, y1, x2, y2, node) == std::tie(o.x1, o.y1, o.x2, o.y2, o.node);
  }
};

struct Label {
  std::vector<int> items;
  float x, y;
  bool operator==(const Label& o) const { return std::tie(items, x, y) == std::tie(o.items, o.x, o.y); }
};

std::ostream& operator<<(std::ostream& os, const Segment& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}
std::ostream& operator<<(std::ostream& os, const Label& l) { return os << "label@(" << l.x << "," << l.y << ")"; }

// Records what is drawn; labels are boxes of a fixed size hanging below
// their anchor.
class Recorder : public DendroGramDrawOutput {
public:
  void DrawLine(float x1, float y1, float x2, float y2, const DendroGramNode* node) override {
    segments.push_back({x1, y1, x2, y2, node});
  }
  void DrawLabel(const std::vector<int>* items, float x, float y) override { labels.push_back({*items, x, y}); }
  bool GetLabelRect(const std::vector<int>* items, float x, float y, float* left, float* top, float* width,
                    float* height) override {
    if (items->empty()) return false;
    *left = x - 1.0f;
    *top = y;
    *width = 2.0f;
    *height = labelHeight * static_cast<float>(items->size());
    return true;
  }
  std::vector<Segment> segments;
  std::vector<Label> labels;
  float labelHeight = 8.0f;
};

std::vector<const DendroGramNode*> NodeVector(std::list<const DendroGramNode*>* list) {
  std::vector<const DendroGramNode*> v(list->begin(), list->end());
  delete list;
  return v;
}

// (1, 2) at 2 joined with 3 at 4: drawn into [0, 60] x [0, 100], the leaves
// stand at x 10, 30 and 50, the pair's bar at y 50 and the root's at 0.
DendroGramNode* Three() { return Join(4.0f, Join(2.0f, Leaf(1), Leaf(2)), Leaf(3)); }

}  // namespace

TEST(DendroGramDraw, OneLeafIsALabelAlone) {
  Tree leaf(Leaf(4));
  Recorder out;
  DendroGramDrawer(leaf.get()).Draw(out, 0, 10, 0, 100);
  EXPECT_TRUE(out.segments.empty());
  EXPECT_EQ(out.labels, (std::vector<Label>{{{4}, 5.0f, 100.0f}}));
}

TEST(DendroGramDraw, TwoLeavesMakeABarAndTwoConnectors) {
  Tree tree(Join(2.0f, Leaf(1), Leaf(2)));
  Recorder out;
  DendroGramDrawer(tree.get()).Draw(out, 0, 10, 0, 100);
  const DendroGramNode* a = tree->GetLeft();
  const DendroGramNode* b = tree->GetRight();
  EXPECT_EQ(out.segments, (std::vector<Segment>{{2.5f, 0.0f, 7.5f, 0.0f, tree.get()},
                                                {2.5f, 100.0f, 2.5f, 0.0f, a},
                                                {7.5f, 100.0f, 7.5f, 0.0f, b}}));
  EXPECT_EQ(out.labels, (std::vector<Label>{{{1}, 2.5f, 100.0f}, {{2}, 7.5f, 100.0f}}));

  // Labels off: the same segments, no label.
  Recorder quiet;
  DendroGramDrawer drawer(tree.get());
  drawer.DisplayLabels(false);
  drawer.Draw(quiet, 0, 10, 0, 100);
  EXPECT_EQ(quiet.segments, out.segments);
  EXPECT_TRUE(quiet.labels.empty());
}

TEST(DendroGramDraw, ADrawerOnAnInnerNodeDrawsItAsAWholeTree) {
  // The pair's parent lies outside the drawing: its own height is the top,
  // and no connector leaves the rectangle towards the parent's level.
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  Recorder out;
  DendroGramDrawer(pair).Draw(out, 0, 10, 0, 100);
  EXPECT_EQ(out.segments, (std::vector<Segment>{{2.5f, 0.0f, 7.5f, 0.0f, pair},
                                                {2.5f, 100.0f, 2.5f, 0.0f, pair->GetLeft()},
                                                {7.5f, 100.0f, 7.5f, 0.0f, pair->GetRight()}}));
}

TEST(DendroGramDraw, ARootAtHeightZeroHasNoLevel) {
  Tree tree(Join(0.0f, Leaf(1), Leaf(2)));
  Recorder out;
  DendroGramDrawer(tree.get()).Draw(out, 0, 10, 0, 100);
  ASSERT_EQ(out.segments.size(), 3u);
  EXPECT_EQ(out.segments[0].y1, -99.0f);
  EXPECT_EQ(out.segments[0].y2, -99.0f);
}

TEST(DendroGramDraw, LayoutFollowsTheTreesOrderAndFigures) {
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  Recorder out;
  DendroGramDrawer drawer(tree.get());
  drawer.DisplayLabels(false);
  drawer.Draw(out, 0, 60, 0, 100);
  // Root bar from the pair's centre (20) to leaf 3 (50) at the top; the
  // pair's bar at half height from 10 to 30.
  ASSERT_EQ(out.segments.size(), 6u);
  EXPECT_EQ(out.segments[0], (Segment{20.0f, 0.0f, 50.0f, 0.0f, tree.get()}));
  EXPECT_EQ(out.segments[1], (Segment{10.0f, 50.0f, 30.0f, 50.0f, pair}));
  EXPECT_EQ(out.segments[2], (Segment{20.0f, 50.0f, 20.0f, 0.0f, pair}));
  EXPECT_EQ(out.segments[5], (Segment{50.0f, 100.0f, 50.0f, 0.0f, tree->GetRight()}));

  // Mirrored, the same drawer draws the new order.
  tree->MirrorImage();
  Recorder mirrored;
  drawer.Draw(mirrored, 0, 60, 0, 100);
  EXPECT_EQ(mirrored.segments[0], (Segment{10.0f, 0.0f, 40.0f, 0.0f, tree.get()}));
}

TEST(DendroGramDraw, ExcludedAndDrawnSubtrees) {
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  const DendroGramNode* leaf3 = tree->GetRight();
  DendroGramDrawer drawer(tree.get());

  drawer.AddExcluded(pair);
  Recorder out;
  drawer.Draw(out, 0, 60, 0, 100);
  for (const Segment& s : out.segments) EXPECT_TRUE(s.node == tree.get() || s.node == leaf3);
  EXPECT_EQ(out.labels, (std::vector<Label>{{{3}, 50.0f, 100.0f}}));

  drawer.ClearExcluded();
  drawer.AddDrawn(pair);
  Recorder part;
  drawer.Draw(part, 0, 60, 0, 100);
  // The pair where it stands in the whole tree, with its connector up to the
  // root's level; nothing of the root or of leaf 3.
  EXPECT_EQ(part.segments.size(), 4u);
  for (const Segment& s : part.segments) EXPECT_TRUE(pair->IsSubNode(s.node));
  EXPECT_EQ(part.segments[1], (Segment{20.0f, 50.0f, 20.0f, 0.0f, pair}));
  EXPECT_EQ(part.labels, (std::vector<Label>{{{1}, 10.0f, 100.0f}, {{2}, 30.0f, 100.0f}}));
  drawer.ClearDrawn();
  Recorder all;
  drawer.Draw(all, 0, 60, 0, 100);
  EXPECT_EQ(all.segments.size(), 6u);
}

TEST(DendroGramDraw, LabelsThatReachPastTheBottomMoveItUp) {
  Tree tree(Join(2.0f, MultiLeaf({1, 2}), Leaf(3)));
  DendroGramDrawer drawer(tree.get());
  Recorder out;
  float left = 0, right = 10, top = 0, bottom = 100;
  drawer.AdjustForLabels(out, left, right, top, bottom);
  // The tallest label (two items) reaches 16 below the bottom.
  EXPECT_EQ(bottom, 84.0f);
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(right, 10.0f);
  EXPECT_EQ(top, 0.0f);

  // Labels off, or labels that cover nothing: nothing moves.
  drawer.DisplayLabels(false);
  bottom = 100;
  drawer.AdjustForLabels(out, left, right, top, bottom);
  EXPECT_EQ(bottom, 100.0f);
  drawer.DisplayLabels(true);
  Tree empty(new DendroGramNode());
  bottom = 100;
  DendroGramDrawer(empty.get()).AdjustForLabels(out, left, right, top, bottom);
  EXPECT_EQ(bottom, 100.0f);

  // An excluded leaf's label does not count.
  drawer.AddExcluded(tree->GetLeft());
  bottom = 100;
  drawer.AdjustForLabels(out, left, right, top, bottom);
  EXPECT_EQ(bottom, 92.0f);
}

TEST(DendroGramDraw, HitTests) {
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  const DendroGramNode* leaf1 = pair->GetLeft();
  DendroGramDrawer drawer(tree.get());
  struct Case {
    const char* name;
    float x, y, tolerance;
    bool closestOnly;
    std::vector<const DendroGramNode*> expected;
  };
  const Case cases[] = {
      // Lower half of leaf 1's connector (10, 100)-(10, 50).
      {"on a leaf connector", 10.0f, 90.0f, 2.0f, true, {leaf1}},
      {"far from everything", 35.0f, 90.0f, 2.0f, false, {}},
      // The pair's bar and leaf 1's connector meet near (10, 50): the pair
      // is above the leaf, so the leaf goes.
      {"a node and one below it", 10.5f, 51.0f, 2.0f, false, {pair}},
      {"root bar", 30.0f, 1.0f, 2.0f, true, {tree.get()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NodeVector(drawer.HitTest(0, 60, 0, 100, c.x, c.y, c.tolerance, c.tolerance, c.closestOnly)), c.expected);
  }

  // Excluded subtrees cannot be hit.
  drawer.AddExcluded(pair);
  EXPECT_TRUE(NodeVector(drawer.HitTest(0, 60, 0, 100, 10.0f, 90.0f, 2.0f, 2.0f, true)).empty());
}

TEST(DendroGramDraw, WidthHitTestFindsTheSubtreesInARange) {
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  DendroGramDrawer drawer(tree.get());
  struct Case {
    const char* name;
    float a, b;
    std::vector<const DendroGramNode*> expected;
  };
  const Case cases[] = {
      {"whole width", 0, 60, {tree.get()}},
      {"reversed bounds", 60, 0, {tree.get()}},
      {"one leaf slot centre", 9, 11, {pair->GetLeft()}},
      {"between two centres", 11, 19, {}},
      {"the pair", 5, 35, {pair}},
      {"leaf 2 and leaf 3", 15, 55, {pair->GetRight(), tree->GetRight()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NodeVector(drawer.WidthHitTest(0, 60, c.a, c.b)), c.expected);
  }
}

TEST(DendroGramDraw, SplitByHeightCutsClusters) {
  Tree tree(Three());
  const DendroGramNode* pair = tree->GetLeft();
  DendroGramDrawer drawer(tree.get());
  struct Case {
    const char* name;
    float cut;
    std::vector<const DendroGramNode*> expected;
  };
  // Top 0 and bottom 100 for heights 4 to 0: height h lies at 100 - 25 h.
  const Case cases[] = {
      {"above the root", -10.0f, {tree.get()}},
      {"between pair and root", 25.0f, {pair, tree->GetRight()}},
      {"exactly at the pair's height", 50.0f, {pair->GetLeft(), pair->GetRight(), tree->GetRight()}},
      {"at the leaves", 100.0f, {}},
      {"below the leaves", 120.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NodeVector(drawer.SplitByHeight(0, 100, c.cut)), c.expected);
  }
}
