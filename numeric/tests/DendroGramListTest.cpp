// Listing a dendrogram as a grid of cells and as a merge table.
#include <gtest/gtest.h>

#include "numeric/cluster/CreateMergeData.h"
#include "numeric/cluster/DendroGramNodeLister.h"
#include "numeric/tests/DendroGramTestSupport.h"
#include "platform/ncutil/NCError.h"

using dendrotest::Chain;
using dendrotest::DendroGramNode;
using dendrotest::Join;
using dendrotest::Leaf;
using dendrotest::MultiLeaf;
using dendrotest::Tree;
using DendroGram::DendroGramNodeLister;

namespace {

// One expected cell, with rows and columns counted from 1. The tests use four border figures: 3
// where a merge stands, the cell that also holds its height; 1 where a line runs along a row to a
// later column; 2 where a vertical line passes; 0 for an empty cell. Any cell without a height has
// the value -99.
struct Cell {
  int row, column, borders;
  float value;
};

void ExpectCells(const DendroGramNodeLister& lister, const std::vector<Cell>& cells) {
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell (" << c.row << ", " << c.column << ")");
    EXPECT_EQ(lister.GetCellBorders(c.row, c.column), c.borders);
    EXPECT_EQ(lister.GetCellValue(c.row, c.column), c.value);
  }
}

// Takes the float and the integral vectors alike and turns them into doubles, so one kind of
// expected list serves both. These vectors are indexed from 1 to Size(), and an empty one gives an
// empty list.
template <class V>
std::vector<double> ListedValues(const V& v) {
  std::vector<double> out;
  for (int i = 1; i <= v.Size(); ++i) out.push_back(static_cast<double>(v[i]));
  return out;
}

}  // namespace

TEST(DendroGramList, TwoLeaves) {
  Tree tree(Join(2.5f, Leaf(7), Leaf(3)));
  DendroGramNodeLister lister(tree.get());
  EXPECT_EQ(lister.SizeRows(), 2);
  EXPECT_EQ(lister.SizeCols(), 1);
  EXPECT_EQ(lister.GetRowID(1), 7);
  EXPECT_EQ(lister.GetRowID(2), 3);
  // Rows outside 1 to 2 answer -99 instead of failing.
  EXPECT_EQ(lister.GetRowID(0), -99);
  EXPECT_EQ(lister.GetRowID(3), -99);
  // A break marks the last row of a leaf. Each leaf has one item here, so both rows are breaks,
  // while row 3 lies outside the list.
  EXPECT_TRUE(lister.IsBreak(1));
  EXPECT_TRUE(lister.IsBreak(2));
  EXPECT_FALSE(lister.IsBreak(3));
  // The leaves stand in rows 1 and 2. Their midpoint 1.5 goes to the lower row, so the merge is at
  // (2, 1).
  ExpectCells(lister, {{2, 1, 3, 2.5f}, {1, 1, 0, -99.0f}, {1, 0, 0, -99.0f}, {5, 5, 0, -99.0f}});

  // A height that is no number is listed as missing.
  Tree odd(Join(std::nanf(""), Leaf(1), Leaf(2)));
  // Only the value becomes -99; the borders stay 3, so the merge is still drawn.
  ExpectCells(DendroGramNodeLister(odd.get()), {{2, 1, 3, -99.0f}});
}

TEST(DendroGramList, LeafOfSeveralItemsTakesItsMiddleRow) {
  Tree leaf(MultiLeaf({4, 5, 6}));
  DendroGramNodeLister alone(leaf.get());
  EXPECT_EQ(alone.SizeRows(), 3);
  // Columns come from merges, so a lone leaf has none, though it fills one row per item.
  EXPECT_EQ(alone.SizeCols(), 0);
  EXPECT_FALSE(alone.IsBreak(1));
  EXPECT_FALSE(alone.IsBreak(2));
  EXPECT_TRUE(alone.IsBreak(3));

  // Joined with a leaf below it: the vertical line starts under row 2, the
  // leaf's row, and the merge stands halfway between rows 2 and 4.
  Tree tree(Join(1.0f, MultiLeaf({4, 5, 6}), Leaf(1)));
  DendroGramNodeLister lister(tree.get());
  EXPECT_EQ(lister.SizeRows(), 4);
  EXPECT_EQ(lister.GetRowID(4), 1);
  ExpectCells(lister, {{2, 1, 0, -99.0f}, {3, 1, 3, 1.0f}, {4, 1, 2, -99.0f}});
}

TEST(DendroGramList, GridOfAMixedTree) {
  // ((1, 2) at 1, (3, (4, 5) at 0.5) at 2) at 3
  Tree tree(Join(3.0f, Join(1.0f, Leaf(1), Leaf(2)), Join(2.0f, Leaf(3), Join(0.5f, Leaf(4), Leaf(5)))));
  // The pair (1, 2) lands at (2, 1) and (4, 5) at (5, 1). Leaf 3 in row 3 joins row 5 at (4, 2),
  // and the root joins rows 2 and 4 at (3, 3). A merge stands one column beyond the higher column
  // of its two children.
  DendroGramNodeLister lister(tree.get());
  EXPECT_EQ(lister.SizeRows(), 5);
  EXPECT_EQ(lister.SizeCols(), 3);
  ExpectCells(lister, {
                          {2, 1, 3, 1.0f},  {5, 1, 3, 0.5f}, {3, 1, 1, -99.0f}, {4, 2, 3, 2.0f},
                          {5, 2, 2, -99.0f}, {2, 2, 1, -99.0f}, {3, 3, 3, 3.0f},  {4, 3, 2, -99.0f},
                          {1, 1, 0, -99.0f}, {1, 3, 0, -99.0f}, {5, 3, 0, -99.0f},
                      });

  // A copy is a grid of its own.
  DendroGramNodeLister copy(lister);
  DendroGramNodeLister other(tree->GetLeft());
  // The assignment must replace the five-row grid with the two rows of the left subtree and leave
  // the source of the first copy untouched.
  copy = other;
  EXPECT_EQ(copy.SizeRows(), 2);
  EXPECT_EQ(lister.SizeRows(), 5);
}

TEST(DendroGramList, ChainsListWithoutRecursionOrQuadraticMemory) {
  constexpr int n = 100000;
  Tree chain(Chain(n));
  // A grid stored cell by cell would need about 10^10 entries here, so the lister has to answer
  // from something smaller.
  DendroGramNodeLister lister(chain.get());
  EXPECT_EQ(lister.SizeRows(), n);
  EXPECT_EQ(lister.SizeCols(), n - 1);
  EXPECT_EQ(lister.GetRowID(n), n);
  // Node k stands at (k, k - 1); leaf k's line runs through columns 1 to k - 2.
  ExpectCells(lister, {{n, n - 1, 3, static_cast<float>(n)}, {n, 1, 1, -99.0f}, {n, n - 2, 1, -99.0f},
                       {n - 1, n - 1, 0, -99.0f}, {n - 1, n - 2, 3, static_cast<float>(n - 1)}});
}

TEST(DendroGramMergeData, MergeTableOfASmallTree) {
  Tree tree(Join(1.0f, Join(0.5f, Leaf(3), Leaf(1)), Leaf(2)));
  NCDataVector<float> heights;
  NCIntegralVector<unsigned long, 0> first, second, merged;
  // The leaves take numbers 1 to 3 and merges continue from 4. The join at 0.5 makes 3 and 1 into
  // 4, then 4 and 2 become 5. The left child is listed first.
  DendroGram::CreateMergeData(tree.get(), heights, first, second, merged, nullptr, nullptr);
  EXPECT_EQ(ListedValues(heights), (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(ListedValues(first), (std::vector<double>{3, 4}));
  EXPECT_EQ(ListedValues(second), (std::vector<double>{1, 2}));
  EXPECT_EQ(ListedValues(merged), (std::vector<double>{4, 5}));

  // The list starts with a stale entry to show that old contents are dropped. Items are given for
  // children that are leaves; a child that is itself a merge gets an empty entry, as the second
  // merge shows for cluster 4.
  std::vector<std::vector<unsigned long>> firstItems{{9}}, secondItems;
  DendroGram::CreateMergeData(tree.get(), heights, first, second, merged, &firstItems, &secondItems);
  EXPECT_EQ(firstItems, (std::vector<std::vector<unsigned long>>{{3}, {}}));
  EXPECT_EQ(secondItems, (std::vector<std::vector<unsigned long>>{{1}, {2}}));
}

TEST(DendroGramMergeData, OrderOfMerges) {
  struct Case {
    const char* name;
    DendroGramNode* tree;
    std::vector<double> heights, first, second, merged;
  };
  // In the first case (1, 2) becomes 6, (3, 4) becomes 7, 7 with 5 becomes 8, and 6 with 8 becomes
  // 9; the two pairs tie and keep left-to-right order. In the third, the smallest items 2, 5 and 7
  // number the leaves 1, 2 and 3, whatever their place in the tree.
  Case cases[] = {
      {"equal heights: fewer leaf nodes first",
       Join(1.0f, Join(1.0f, Leaf(1), Leaf(2)), Join(1.0f, Join(1.0f, Leaf(3), Leaf(4)), Leaf(5))),
       {1, 1, 1, 1},
       {1, 3, 7, 6},
       {2, 4, 5, 8},
       {6, 7, 8, 9}},
      // A child above its parent still forms its cluster first.
      {"child higher than parent", Join(1.0f, Join(2.0f, Leaf(1), Leaf(2)), Leaf(3)), {2, 1}, {1, 4}, {2, 3}, {4, 5}},
      {"leaves numbered by smallest item", Join(2.0f, MultiLeaf({5, 9}), Join(1.0f, Leaf(7), MultiLeaf({2, 8}))),
       {1, 2}, {3, 2}, {1, 4}, {4, 5}},
      {"one leaf", Leaf(1), {}, {}, {}, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree(c.tree);
    // Three old entries make leftovers visible: a single leaf has no merges and must leave the
    // vector empty.
    NCDataVector<float> heights(3, 7.0f);
    NCIntegralVector<unsigned long, 0> first, second, merged;
    DendroGram::CreateMergeData(tree.get(), heights, first, second, merged, nullptr, nullptr);
    EXPECT_EQ(ListedValues(heights), c.heights);
    EXPECT_EQ(ListedValues(first), c.first);
    EXPECT_EQ(ListedValues(second), c.second);
    EXPECT_EQ(ListedValues(merged), c.merged);
  }
}

TEST(DendroGramMergeData, OneItemOutputAloneChangesNothing) {
  Tree tree(Join(1.0f, Leaf(1), Leaf(2)));
  NCDataVector<float> heights(2, 7.0f);
  NCIntegralVector<unsigned long, 0> first(1, 5), second, merged;
  std::vector<std::vector<unsigned long>> items{{4}};
  // The two item lists must be given together or not at all, so each is tried alone. The second
  // pass relies on the first having changed nothing, which requires the check to come before any
  // output is written.
  for (bool firstGiven : {true, false}) {
    try {
      DendroGram::CreateMergeData(tree.get(), heights, first, second, merged, firstGiven ? &items : nullptr,
                                  firstGiven ? nullptr : &items);
      ADD_FAILURE() << "no error";
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "Internal error in DendroGram::CreateMergeData");
    }
    EXPECT_EQ(ListedValues(heights), (std::vector<double>{7, 7}));
    EXPECT_EQ(ListedValues(first), (std::vector<double>{5}));
    EXPECT_EQ(items, (std::vector<std::vector<unsigned long>>{{4}}));
  }
}
