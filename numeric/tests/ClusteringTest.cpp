// Hierarchical clustering: merge heights against an independent
// implementation, the shape of small results, the checks of data with
// missing values, the cache of finished trees, progress and break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "numeric/cluster/ClusterDistanceCalculator.h"
#include "numeric/cluster/CreateMergeData.h"
#include "numeric/cluster/GetDendroGram.h"
#include "numeric/cluster/SingleLinkageDistanceCalculator.h"
#include "numeric/cluster/WardDistanceCalculator.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/tests/ClusteringTestSupport.h"
#include "numeric/tests/DendroGramTestSupport.h"

using clustertest::Fixture;
using clustertest::LoadFixture;
using clustertest::Message;
using clustertest::MemoryStreamSource;
using clustertest::ProgressRecorder;
using dendrotest::DendroGramNode;
using dendrotest::ExpectConsistent;
using dendrotest::LeafItems;
using dendrotest::Tree;
using DendroGram::GetDendroGram;
using DendroGram::SingleLinkageDistanceCalculator;
using DendroGram::WardDistanceCalculator;

namespace {

// The merge heights of a tree in the order of the merge table.
std::vector<double> Heights(const DendroGramNode& root) {
  // CreateMergeData fills all its output tables at once; only the heights are wanted here. They
  // are read with indices 1 to Size() and come back in a vector that starts at 0. A tree that is a
  // single leaf has no merge and gives an empty list.
  NCDataVector<float> heights;
  NCIntegralVector<unsigned long, 0> first, second, merged;
  DendroGram::CreateMergeData(&root, heights, first, second, merged, nullptr, nullptr);
  std::vector<double> out;
  for (int i = 1; i <= heights.Size(); ++i) out.push_back(heights[i]);
  return out;
}

// Takes both lists by value so that it can sort them: only the set of heights counts, not the
// order of the merges. The tolerance is relative for heights above 1 and absolute below: with
// 2e-5, an expected 10 may be off by 2e-4 and an expected 0.06 by 2e-5. A wrong count ends this
// helper, not the test that called it.
void ExpectHeightsNear(std::vector<double> actual, std::vector<double> expected, double relative) {
  std::sort(actual.begin(), actual.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k)
    EXPECT_NEAR(actual[k], expected[k], relative * std::max(1.0, std::fabs(expected[k]))) << "merge " << k + 1;
}

// Children sorted by size at every node: fewer leaf nodes on the left.
void ExpectSortedBySize(const DendroGramNode& root) {
  // An explicit stack in place of recursion, so a chain-like tree, which single linkage readily
  // produces, does not deepen the call stack. Each inner node is compared once; children of equal
  // size pass in either order.
  std::vector<const DendroGramNode*> pending{&root};
  while (!pending.empty()) {
    const DendroGramNode* node = pending.back();
    pending.pop_back();
    if (node->IsLeaf()) continue;
    EXPECT_LE(node->GetLeft()->SizeLeafs(), node->GetRight()->SizeLeafs());
    pending.push_back(node->GetLeft());
    pending.push_back(node->GetRight());
  }
}

// Tells a computed tree from one taken out of the cache: the count rises only when the clustering
// really initialises its calculator.
class CountingSingleLinkage : public SingleLinkageDistanceCalculator {
public:
  void Init(const NCDataMatrix<float>& data, NCProgress* progress) override {
    ++inits;
    SingleLinkageDistanceCalculator::Init(data, progress);
  }
  int inits = 0;
};

// Threading on and off, several workers or one: the same distances.
class ThreadingRestorer {
public:
  // The threading settings are static and would carry over into later tests. Resetting them in a
  // destructor also covers a test that leaves early through a failed assertion or an exception.
  ~ThreadingRestorer() { NCMultiThreading::ThreadingControl::Reset(); }
};

}  // namespace

TEST(Clustering, SingleLinkageHeightsMatchTheReference) {
  const Fixture f = LoadFixture("single_random.txt");
  ThreadingRestorer restore;
  for (int processors : {1, 3, 8}) {
    SCOPED_TRACE(processors);
    // One processor runs with threading off, three and eight with it on. All three passes are held
    // to the same reference heights, so the result may not depend on how the rows are divided
    // among workers.
    NCMultiThreading::ThreadingControl::SetNumberOfProcessors(processors);
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(processors > 1);
    SingleLinkageDistanceCalculator calculator;
    Tree tree(GetDendroGram(f.data, calculator, nullptr, nullptr));
    EXPECT_EQ(tree->SizeLeafs(), f.data.SizeRows());
    ExpectHeightsNear(Heights(*tree), f.heights, 2e-6);
    ExpectSortedBySize(*tree);
    ExpectConsistent(*tree);
    // Sorted, the items must read 1, 2, ... up to the number of rows. Together with the leaf count
    // above, this shows that no row was lost or put into two leaves.
    std::vector<int> items = LeafItems(*tree);
    std::sort(items.begin(), items.end());
    for (int k = 1; k <= f.data.SizeRows(); ++k) EXPECT_EQ(items[static_cast<std::size_t>(k - 1)], k);
  }
}

TEST(Clustering, WardHeightsMatchTheReference) {
  for (const char* name : {"ward_random.txt", "ward_groups.txt"}) {
    SCOPED_TRACE(name);
    const Fixture f = LoadFixture(name);
    WardDistanceCalculator increase(WardDistanceCalculator::ErrorSSIncrease);
    Tree tree(GetDendroGram(f.data, increase, nullptr, nullptr));
    ExpectHeightsNear(Heights(*tree), f.heights, 2e-5);
    ExpectSortedBySize(*tree);

    // The root type must make the same merges and report the square root of each height, since the
    // root keeps the order of non-negative numbers. The expected values therefore come from the
    // same fixture: an increase of 12.5 becomes about 3.536.
    WardDistanceCalculator root(WardDistanceCalculator::RootErrorSSIncrease);
    Tree rooted(GetDendroGram(f.data, root, nullptr, nullptr));
    std::vector<double> roots;
    for (double h : f.heights) roots.push_back(std::sqrt(h));
    ExpectHeightsNear(Heights(*rooted), roots, 2e-5);
  }
}

TEST(Clustering, AJoinedClustersPairIsRecomputedBeforeAnyFartherPairIsTaken) {
  // On these twelve points the joined cluster's distance to another cluster
  // falls below pairs that lie between its two old distances. Were its record
  // left where the pair with the first cluster stood, those pairs would be
  // merged first and the fourth height would be 0.476 instead of 0.390.
  // Reference: scipy's Ward linkage, as increases of the error sum of squares.
  const NCDataMatrix<float> data = clustertest::Matrix({{0.511536419f, -0.420857012f},
                                                        {-0.228535369f, 0.425148726f},
                                                        {0.282415837f, -1.15929675f},
                                                        {0.833342612f, -0.590434968f},
                                                        {-1.05607891f, -0.900475085f},
                                                        {-0.390545338f, 1.62730026f},
                                                        {-1.17553592f, 0.160075888f},
                                                        {-2.1378243f, -0.00156693312f},
                                                        {0.899566412f, -0.236663327f},
                                                        {-0.629354954f, 0.231511071f},
                                                        {0.700151742f, 0.663657546f},
                                                        {1.97247386f, 0.209167466f}});
  // Twelve points give eleven merges. The fourth value is the one that tells the two orders apart;
  // the gap between 0.390 and 0.476 is thousands of times the tolerance used below.
  const std::vector<double> want = {0.0647699831, 0.0840135048, 0.0990759403, 0.390471446,
                                    0.577064327,  0.912682403,  0.989104473,  1.43902081,
                                    2.09915979,   2.81320917,   10.5399733};
  WardDistanceCalculator ward(WardDistanceCalculator::ErrorSSIncrease);
  Tree tree(GetDendroGram(data, ward, nullptr, nullptr));
  ExpectHeightsNear(Heights(*tree), want, 2e-5);
}

TEST(Clustering, WardSeparatesWellSeparatedGroups) {
  const Fixture f = LoadFixture("ward_groups.txt");
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/clustering/ward_groups_labels.txt");
  // Starts with one unused element, so that the items of the leaves, which count from 1, index the
  // labels directly.
  std::vector<int> label(1);
  for (int g; in >> g;) label.push_back(g);
  // A labels file that cannot be opened yields no labels and stops the test here, before the
  // lookups below could run past the end of the vector.
  ASSERT_EQ(static_cast<int>(label.size()), f.data.SizeRows() + 1);

  WardDistanceCalculator calculator(WardDistanceCalculator::ErrorSSIncrease);
  Tree tree(GetDendroGram(f.data, calculator, nullptr, nullptr));
  // The root joins one group with the other two, which the larger child
  // joins; sorted by size, the smaller child (one group) is on the left.
  const DendroGramNode* one = tree->GetLeft();
  const DendroGramNode* two = tree->GetRight();
  // These sizes must hold before going on: the loop below takes the children of the right node,
  // which a leaf would not have.
  ASSERT_EQ(one->SizeLeafs(), 8);
  ASSERT_EQ(two->SizeLeafs(), 16);
  // Eight leaves with a single label among them mean that the cluster was completed before
  // anything from another group joined it.
  for (const DendroGramNode* cluster : {one, two->GetLeft(), two->GetRight()}) {
    std::set<int> labels;
    for (int item : LeafItems(*cluster)) labels.insert(label[static_cast<std::size_t>(item)]);
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(cluster->SizeLeafs(), 8);
  }
  // The merges inside the groups are far below the merges between them.
  EXPECT_GT(two->Height(), 10 * std::max(one->Height(), std::max(two->GetLeft()->Height(), two->GetRight()->Height())));
}

TEST(Clustering, SmallMatrices) {
  const NCDataMatrix<float> one = clustertest::Matrix({{1, 2}});
  const NCDataMatrix<float> two = clustertest::Matrix({{1, 2}, {4, 6}});
  struct Case {
    const char* name;
    const NCDataMatrix<float>* data;
    DendroGram::ClusterDistanceCalculator* calculator;
    // The expected heights, compared exactly. The rows (1, 2) and (4, 6) differ by 3 and 4: the
    // distance is 5, and Ward's increase is half of 25, which is 12.5. Both are exact in float.
    // The root is taken of a float, so that it is rounded as a float before it is widened to
    // double.
    std::vector<double> heights;
  };
  SingleLinkageDistanceCalculator s1, s2;
  WardDistanceCalculator w1(WardDistanceCalculator::ErrorSSIncrease), w2(WardDistanceCalculator::ErrorSSIncrease),
      w3(WardDistanceCalculator::RootErrorSSIncrease);
  Case cases[] = {
      {"one row, single linkage", &one, &s1, {}},
      {"one row, Ward", &one, &w1, {}},
      {"two rows, single linkage", &two, &s2, {5.0}},
      {"two rows, Ward", &two, &w2, {12.5}},
      {"two rows, root Ward", &two, &w3, {std::sqrt(12.5f)}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree(GetDendroGram(*c.data, *c.calculator, nullptr, nullptr));
    EXPECT_EQ(Heights(*tree), c.heights);
    // One row leaves nothing to merge: the tree is then a lone leaf that holds item 1.
    if (c.heights.empty()) {
      ASSERT_TRUE(tree->IsLeaf());
      EXPECT_EQ(*tree->Items(), std::vector<int>{1});
    }
  }

  // The first Ward merge is half the squared distance of the closest pair.
  const NCDataMatrix<float> three = clustertest::Matrix({{0, 0, 0}, {1, 1, 0}, {9, 9, 9}});
  WardDistanceCalculator ward(WardDistanceCalculator::ErrorSSIncrease);
  // Drives the calculator directly, without GetDendroGram: Init has to come first, then each call
  // of FindNearestAndMerge performs one merge and returns its height.
  ward.Init(three, nullptr);
  // Both are set by the call. They start at -1, which is no valid index, so a value left untouched
  // cannot pass. The indices count from 0, whereas GetErrorSS below takes row numbers from 1.
  int a = -1, b = -1;
  EXPECT_FLOAT_EQ(ward.FindNearestAndMerge(a, b), 1.0f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // The joined cluster {1, 2} against {3}: the increase of the error sum of
  // squares, computed afresh.
  const float expected = ward.GetErrorSS({1, 2}, {3});
  EXPECT_FLOAT_EQ(ward.FindNearestAndMerge(a, b), expected);
  // By hand: the centre of rows 1 and 2 is (0.5, 0.5, 0), which differs from (9, 9, 9) by 8.5, 8.5
  // and 9. The squares add up to 225.5, and the weight for sizes 2 and 1 is 2 * 1 / (2 + 1),
  // giving about 150.33.
  EXPECT_NEAR(expected, 2.0 / 3.0 * (8.5 * 8.5 * 2 + 81), 1e-3);
}

TEST(Clustering, MissingValuesScaleTheDistance) {
  // Shared columns 1 and 2 of 4: sqrt(4 / 2 * ((1 - 3)^2 + 0)).
  const NCDataMatrix<float> data = clustertest::Matrix({{1, 2, -99, -99}, {3, 2, 5, 5}});
  SingleLinkageDistanceCalculator calculator;
  Tree tree(GetDendroGram(data, calculator, nullptr, nullptr));
  EXPECT_FLOAT_EQ(tree->Height(), std::sqrt(8.0f));

  // Ward scales the initial distance the same way.
  WardDistanceCalculator ward(WardDistanceCalculator::ErrorSSIncrease);
  Tree wardTree(GetDendroGram(data, ward, nullptr, nullptr));
  // The squared distance over the shared columns is 4, scaled by 4 / 2 to 8; Ward's first height
  // is half of that.
  EXPECT_FLOAT_EQ(wardTree->Height(), 4.0f);
}

TEST(Clustering, DataWithMissingValuesIsChecked) {
  const std::string fifty = "Cluster analysis can not be performed on data that has rows with more than 50% missing values";
  const std::string shared =
      "Cluster analysis can not be performed on data where two rows have less than\nthe square root of the number "
      "of columns common non-missing elements.";
  const float M = -99;
  struct Case {
    const char* name;
    NCDataMatrix<float> data;
    std::string error;
  };
  // The cases sit on both sides of each limit. Two of four cells missing is still accepted, three
  // of four is not. That second case also shares only one column with its neighbours, yet the
  // error is the one about the row, so this check comes first. In the ten-column cases five cells
  // are missing, exactly half, so that only the number of shared columns decides.
  const Case cases[] = {
      {"exactly half missing", clustertest::Matrix({{1, 2, M, M}, {3, 2, 5, 5}, {0, 1, 2, 3}}), "no error"},
      {"one cell more than half", clustertest::Matrix({{1, M, M, M}, {3, 2, 5, 5}, {0, 1, 2, 3}}), fifty},
      // Ten columns: at least trunc(sqrt(10) + 0.5) = 3 shared columns.
      {"two shared columns of ten",
       clustertest::Matrix({{1, 2, 3, 4, 5, M, M, M, M, M}, {M, M, M, 4, 5, 6, 7, 8, 9, 10}}), shared},
      {"three shared columns of ten",
       clustertest::Matrix({{1, 2, 3, 4, 5, M, M, M, M, M}, {M, M, 3, 4, 5, 6, 7, 8, 9, 10}}), "no error"},
      {"one column, nothing missing", clustertest::Matrix({{1}, {2}, {4}}), "no error"},
      {"no columns", NCDataMatrix<float>(3, 0, 0.0f),
       "Cluster analysis can not be performed on data without rows or columns."},
      {"no rows", NCDataMatrix<float>(0, 3, 0.0f),
       "Cluster analysis can not be performed on data without rows or columns."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SingleLinkageDistanceCalculator calculator;
    EXPECT_EQ(Message([&] { Tree(GetDendroGram(c.data, calculator, nullptr, nullptr)); }), c.error);
  }
}

TEST(Clustering, TooManyItemsIsRefusedBeforeAnyAllocation) {
  const NCDataMatrix<float> data(65536, 1, 1.0f);
  for (bool ward : {false, true}) {
    SingleLinkageDistanceCalculator single;
    WardDistanceCalculator wardCalculator(WardDistanceCalculator::ErrorSSIncrease);
    // The cast gives the conditional the base class as its type; the two calculators are otherwise
    // unrelated types and could not be its two branches.
    DendroGram::ClusterDistanceCalculator& calculator =
        ward ? static_cast<DendroGram::ClusterDistanceCalculator&>(wardCalculator) : single;
    // The handlers are tried in order, so a ClusterAllocationError is caught by the first one even
    // if it is an NCError as well. At 65536 rows there would be 65536 * 65535 / 2 = 2147450880
    // pairs.
    try {
      Tree(GetDendroGram(data, calculator, nullptr, nullptr));
      ADD_FAILURE() << "no error";
    } catch (const DendroGram::ClusterAllocationError&) {
      ADD_FAILURE() << "no fallback is possible at this size";
    } catch (const NCError& e) {
      EXPECT_EQ(e.Why().str(), DendroGram::DistanceMemoryMessage(65536).str());
      EXPECT_NE(e.Why().str().find("(N=65536). "), std::string::npos);
    }
  }
}

TEST(Clustering, WardPassesTheAllocationErrorOn) {
  // A Ward list that does not fit raises the allocation error itself.
  const NCDataMatrix<float> data = clustertest::Matrix({{1}, {2}, {4}});
  std::vector<DendroGram::DistanceAndIndex> list;
  // The first function gives the contribution of one column, the second is applied to the sum. As
  // the identity it leaves the distances squared.
  const DendroGram::DistanceDefinition definition{[](float a, float b) { return (a - b) * (a - b); },
                                                  [](double x) { return x; }};
  // Three rows make three pairs. A limit of 2 is one too few and must throw; the limit of 3 below
  // is just enough.
  EXPECT_THROW(DendroGram::CalculateInitialDistances(data, list, definition, nullptr, 2),
               DendroGram::ClusterAllocationError);
  DendroGram::CalculateInitialDistances(data, list, definition, nullptr, 3);
  ASSERT_EQ(list.size(), 3u);
  // The pairs lie 1, 4 and 9 apart, squared. The list runs from the farthest to the nearest, so
  // the next pair to merge is at its back.
  EXPECT_EQ(list.back().distance, 1.0f);
  EXPECT_EQ(list.front().distance, 9.0f);
}

TEST(Clustering, RowPartitionsBalancePairs) {
  struct Case {
    int processors, n;
    // Each bound is the row after the segment's last one, and the first segment starts at row 1.
    // Row r is paired with the n - r rows after it, so the last row holds no pairs and the final
    // bound is n itself.
    std::vector<int> bounds;
  };
  const Case cases[] = {
      {1, 10, {10}},
      {2, 10, {4, 10}},  // rows 1-3 hold 24 pairs, rows 4-9 hold 21
      {4, 3, {2, 3}},    // short matrices get fewer segments
      {8, 2, {2}},
      {3, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.processors << " x " << c.n);
    EXPECT_EQ(DendroGram::PartitionRows(c.processors, c.n), c.bounds);
  }
  // Large: every segment within a few percent of an even share of pairs.
  const int n = 5000;
  const std::vector<int> bounds = DendroGram::PartitionRows(4, n);
  ASSERT_EQ(bounds.size(), 4u);
  int first = 1;
  // An even share is 5000 * 4999 / 8 = 3124375 pairs. No row holds more than 4999, about 0.16 % of
  // that, so rounding to whole rows stays well within the 1 % allowed.
  const double share = static_cast<double>(n) * (n - 1) / 2 / 4;
  for (int bound : bounds) {
    double pairs = 0;
    for (int row = first; row < bound; ++row) pairs += n - row;
    EXPECT_NEAR(pairs / share, 1.0, 0.01);
    first = bound;
  }
}

TEST(Clustering, CacheKeepsFinishedTrees) {
  const NCDataMatrix<float> data = clustertest::Matrix({{1, 2}, {4, 6}, {0, 1}});
  MemoryStreamSource cache;
  CountingSingleLinkage first;
  Tree tree(GetDendroGram(data, first, nullptr, &cache));
  EXPECT_EQ(first.inits, 1);
  ASSERT_EQ(cache.streams.size(), 1u);
  const std::string name = cache.streams.begin()->first;
  EXPECT_EQ(name, DendroGram::GetCacheStreamName(data, first).str());
  // The name begins with the numbers of rows and columns. Searching backwards from position 0 can
  // match only at the start, which makes this a prefix test.
  EXPECT_EQ(name.rfind("Dendro_3_2_", 0), 0u);
  EXPECT_EQ(name.size(), std::string("Dendro_3_2_").size() + 32);

  CountingSingleLinkage second;
  Tree again(GetDendroGram(data, second, nullptr, &cache));
  // No initialisation means that the tree was read from the cache; the comparison after it shows
  // that it survived storing and reading.
  EXPECT_EQ(second.inits, 0);
  EXPECT_EQ(*again, *tree);

  // Another cell, another Ward type or another calculator: another name.
  NCDataMatrix<float> changed = data;
  changed(2, 2, 6.5f);
  WardDistanceCalculator w0(WardDistanceCalculator::ErrorSSIncrease);
  WardDistanceCalculator w1(WardDistanceCalculator::RootErrorSSIncrease);
  const std::set<std::string> names{name, DendroGram::GetCacheStreamName(changed, first).str(),
                                    DendroGram::GetCacheStreamName(data, w0).str(),
                                    DendroGram::GetCacheStreamName(data, w1).str()};
  // A set drops duplicates, so four entries mean that all four names differ.
  EXPECT_EQ(names.size(), 4u);
  CountingSingleLinkage third;
  Tree other(GetDendroGram(changed, third, nullptr, &cache));
  EXPECT_EQ(third.inits, 1);
  // Only the changed data was clustered in addition; asking for a name stores nothing.
  EXPECT_EQ(cache.streams.size(), 2u);

  // A stored tree that cannot be read is computed anew and stored again.
  cache.streams[name] = "damaged";
  CountingSingleLinkage fourth;
  Tree fresh(GetDendroGram(data, fourth, nullptr, &cache));
  EXPECT_EQ(fourth.inits, 1);
  EXPECT_EQ(*fresh, *tree);
  EXPECT_NE(cache.streams[name], "damaged");
}

TEST(Clustering, ProgressReportsEveryTenthMerge) {
  // With 21 rows the twentieth merge is the last one, with 25 four more follow. Both must give the
  // same three reports.
  for (int n : {21, 25}) {
    SCOPED_TRACE(n);
    NCDataMatrix<float> data(n, 1, 0.0f);
    // Squares have gaps of 3, 5, 7 and so on, so no two neighbours are equally far apart and the
    // order of the merges is fixed.
    for (int i = 1; i <= n; ++i) data(i, 1, static_cast<float>(i * i));
    ProgressRecorder recorder;
    NCProgress progress("Clustering", 0, 10);
    SingleLinkageDistanceCalculator calculator;
    Tree tree(GetDendroGram(data, calculator, &progress, nullptr));
    // Merges 10 and 20 within [5, 10], then the end of the sub-range.
    const std::vector<float> expected{5.0f + 5.0f * 10 / n, 5.0f + 5.0f * 20 / n, 10.0f};
    // Stops here on a wrong count, since the loop below indexes the recorded values by the
    // expected ones.
    ASSERT_EQ(recorder.mergingValues.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(recorder.mergingValues[k], expected[k], 1e-4);
    EXPECT_NE(std::find(recorder.texts.begin(), recorder.texts.end(), "Sorting"), recorder.texts.end());
    // The sub-range opened for the clustering has to be closed again, or the caller's later
    // progress would be scaled into it.
    EXPECT_EQ(progress.GetSubRangeDepth(), 0);
  }
}

TEST(Clustering, BreakStopsTheClusteringAndStoresNothing) {
  const Fixture f = LoadFixture("single_random.txt");
  // Breaks once during the merging and once during the sorting, so both stages have to notice the
  // request. Cache, recorder and calculator are new for each pass.
  for (const char* at : {"Merging clusters", "Sorting"}) {
    SCOPED_TRACE(at);
    MemoryStreamSource cache;
    ProgressRecorder recorder;
    recorder.breakAt = at;
    NCProgress progress("Clustering", 0, 10);
    WardDistanceCalculator calculator(WardDistanceCalculator::ErrorSSIncrease);
    EXPECT_EQ(Message([&] { Tree(GetDendroGram(f.data, calculator, &progress, &cache)); }),
              "Cluster analysis aborted.");
    // A stored partial tree would be taken for a finished one by the next run with the same data.
    // The number of writes is checked too, because a stream written and then removed would leave
    // the cache empty as well.
    EXPECT_TRUE(cache.streams.empty());
    EXPECT_EQ(cache.writes, 0);
  }
}
