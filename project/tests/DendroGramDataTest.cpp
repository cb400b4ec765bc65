// A clustering tree held with its column identifiers: sorting and mirroring
// it, copies that are sorted apart, and the nodes that hold selected columns.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "numeric/tests/DendroGramTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesselection/DendroGramData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/tests/SeriesTableTestSupport.h"

namespace {

using dendrotest::Join;
using dendrotest::Leaf;
using dendrotest::LeafItems;
using DendroGram::DendroGramNode;
using seriestest::MakeNumbers;
using seriestest::MakeStrings;
using seriestest::SeriesProject;

// Five leaves, built so that each order of the children gives another
// left-to-right sequence: the higher subtree is the smaller one, and the
// smallest item is not on the left.
//
//            5
//      +-----+------+
//      4            1
//    +-+-+      +---+---+
//    5   2     0.5      4
//             +-+-+
//             3   1
DendroGramNode* FiveLeafTree() {
  return Join(5.0f, Join(4.0f, Leaf(5), Leaf(2)), Join(1.0f, Join(0.5f, Leaf(3), Leaf(1)), Leaf(4)));
}
const std::vector<int> unsortedLeaves{5, 2, 3, 1, 4};
const std::vector<int> mirroredLeaves{4, 1, 3, 2, 5};

ColumnIDs FiveTexts() {
  return ColumnIDs(MakeStrings({"e", "b", "c", "a", "d"}), "Classes", nullptr, ColumnIDs::StringSource, 1);
}

DendroGramData FiveLeafData() {
  const ColumnIDs columns = FiveTexts();
  return DendroGramData(CString("Ward"), FiveLeafTree(), &columns);
}

std::vector<const DendroGramNode*> NodesOf(const DendroGramData& data, const ColumnIDs& selected) {
  const std::unique_ptr<std::list<const DendroGramNode*>> nodes = data.GetNodes(selected);
  EXPECT_NE(nodes, nullptr);
  if (nodes == nullptr) return {};
  return std::vector<const DendroGramNode*>(nodes->begin(), nodes->end());
}

TEST(DendroGramDataTest, TakesTheTreeAsItIsAndNamesLeavesByColumn) {
  SeriesProject series;
  std::vector<unsigned long> numbers;
  for (const char* name : {"o1", "o2", "o3"}) numbers.push_back(series.AddObservation({name}));
  ColumnIDs columns(ColumnIDs::ObsDSSource, MakeNumbers({numbers[2], numbers[0], numbers[1]}), series.Get(), 4);
  ColumnIDs::Positions classes;
  for (const int c : {2, 1, 2}) classes.push_back(c);
  columns.SetClasses(&classes);

  const DendroGramData data(CString("Observations"), Join(2.0f, Leaf(3), Join(1.0f, Leaf(2), Leaf(1))), &columns);
  EXPECT_EQ(data.GetTitle(), CString("Observations"));
  EXPECT_EQ(LeafItems(data.GetDendroGram()), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(data.GetSort(), DendroGramData::SortBySize);
  EXPECT_FALSE(data.IsMirrored());
  ASSERT_EQ(data.SizeColumns(), 3);
  EXPECT_EQ(data.GetNameSource(), ColumnIDs::ObsDSSource);
  EXPECT_EQ(data.GetModelNumber(), 4);
  EXPECT_EQ(data.GetProject(), series.Get());
  // The leftmost leaf is column 3: observation o2 of class 2.
  EXPECT_EQ(data.GetColumnName(3, 1), CString("o2"));
  EXPECT_EQ(data.GetColumnID(3), numbers[1]);
  EXPECT_TRUE(data.HasClasses());
  EXPECT_EQ(data.GetColumnClass(2), 1);
  // The columns were copied: changing the caller's leaves the tree's alone.
  columns.Clear();
  EXPECT_EQ(data.SizeColumns(), 3);

  const ColumnIDs component(ColumnIDs::ComponentSource, MakeNumbers({1}), series.Get(), 4);
  const DendroGramData components(CString(), Leaf(1), &component);
  EXPECT_EQ(components.GetColumnID(1), 0u);

  const DendroGramData noColumns(CString("Empty"), Leaf(1), nullptr);
  EXPECT_EQ(noColumns.SizeColumns(), 0);
  EXPECT_EQ(noColumns.GetNameSource(), ColumnIDs::NoSource);
  EXPECT_THROW(DendroGramData(CString("None"), nullptr, &columns), NCError);
}

TEST(DendroGramDataTest, SortOrdersTheChildrenAndClearsTheMirror) {
  struct Case {
    bool mirrorFirst;
    int type;
    std::vector<int> leaves;
  };
  // Ties keep the order the tree had, so a mirrored tree sorts by size or
  // height into another sequence than the tree as built.
  const Case cases[] = {
      {false, 0, {5, 2, 4, 3, 1}}, {false, 1, {4, 3, 1, 5, 2}}, {false, 2, {1, 3, 4, 2, 5}},
      {false, 7, unsortedLeaves},  {true, 0, {2, 5, 4, 1, 3}},  {true, 1, {4, 1, 3, 2, 5}},
      {true, 2, {1, 3, 4, 2, 5}},  {true, 7, mirroredLeaves},   {true, -1, mirroredLeaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mirror first " << c.mirrorFirst << ", sort " << c.type);
    DendroGramData data = FiveLeafData();
    if (c.mirrorFirst) {
      data.MirrorImage();
      ASSERT_TRUE(data.IsMirrored());
    }
    data.Sort(static_cast<DendroGramData::SortType>(c.type));
    EXPECT_EQ(data.GetSort(), c.type);
    EXPECT_FALSE(data.IsMirrored());
    EXPECT_EQ(LeafItems(data.GetDendroGram()), c.leaves);
    dendrotest::ExpectConsistent(data.GetDendroGram());
  }
}

TEST(DendroGramDataTest, MirroringTwiceRestoresTheTree) {
  DendroGramData data = FiveLeafData();
  data.Sort(DendroGramData::SortByHeight);
  const std::vector<int> sorted = LeafItems(data.GetDendroGram());
  data.MirrorImage();
  EXPECT_TRUE(data.IsMirrored());
  EXPECT_EQ(LeafItems(data.GetDendroGram()), std::vector<int>(sorted.rbegin(), sorted.rend()));
  EXPECT_EQ(data.GetSort(), DendroGramData::SortByHeight);
  data.MirrorImage();
  EXPECT_FALSE(data.IsMirrored());
  EXPECT_EQ(LeafItems(data.GetDendroGram()), sorted);
}

TEST(DendroGramDataTest, CopiesAreSortedApart) {
  DendroGramData source = FiveLeafData();
  source.MirrorImage();

  DendroGramData copy(source);
  EXPECT_NE(&copy.GetDendroGram(), &source.GetDendroGram());
  EXPECT_TRUE(copy.IsMirrored());
  EXPECT_EQ(copy.GetTitle(), CString("Ward"));
  EXPECT_EQ(copy.GetColumnName(1, 1), CString("e"));
  EXPECT_TRUE(copy.GetDendroGram() == source.GetDendroGram());
  copy.Sort(DendroGramData::SortByIndex);
  EXPECT_EQ(LeafItems(copy.GetDendroGram()), (std::vector<int>{1, 3, 4, 2, 5}));
  EXPECT_EQ(LeafItems(source.GetDendroGram()), mirroredLeaves);
  EXPECT_TRUE(source.IsMirrored());
  EXPECT_EQ(source.GetSort(), DendroGramData::SortBySize);

  // Assignment replaces the tree the target held and shares nothing.
  const ColumnIDs one(MakeStrings({"x"}), "Classes", nullptr, ColumnIDs::StringSource, 2);
  DendroGramData assigned(CString("Single"), Leaf(1), &one);
  assigned = source;
  EXPECT_EQ(assigned.SizeColumns(), 5);
  EXPECT_EQ(assigned.GetModelNumber(), 1);
  EXPECT_EQ(assigned.GetTitle(), CString("Ward"));
  EXPECT_TRUE(assigned.IsMirrored());
  assigned.Sort(DendroGramData::SortBySize);
  EXPECT_EQ(LeafItems(assigned.GetDendroGram()), (std::vector<int>{2, 5, 4, 1, 3}));
  EXPECT_EQ(LeafItems(source.GetDendroGram()), mirroredLeaves);
  source.MirrorImage();
  EXPECT_EQ(LeafItems(source.GetDendroGram()), unsortedLeaves);
  EXPECT_EQ(LeafItems(assigned.GetDendroGram()), (std::vector<int>{2, 5, 4, 1, 3}));
  EXPECT_EQ(LeafItems(copy.GetDendroGram()), (std::vector<int>{1, 3, 4, 2, 5}));

  DendroGramData& same = assigned;
  assigned = same;
  EXPECT_EQ(LeafItems(assigned.GetDendroGram()), (std::vector<int>{2, 5, 4, 1, 3}));
  EXPECT_EQ(assigned.GetColumnName(5, 1), CString("d"));
  dendrotest::ExpectConsistent(assigned.GetDendroGram());
}

TEST(DendroGramDataTest, NodesOfSelectedColumns) {
  const DendroGramData data = FiveLeafData();
  const DendroGramNode& root = data.GetDendroGram();
  const DendroGramNode* highLeft = root.GetLeft();
  const DendroGramNode* lowRight = root.GetRight();
  const auto texts = [](std::initializer_list<const char*> names) {
    return ColumnIDs(MakeStrings(names), "Classes", nullptr, ColumnIDs::StringSource, 1);
  };

  // "e", "c" and "a" are columns 1, 3 and 4, which make up the low subtree;
  // their places in the sorted column names (5, 3, 1) would not.
  EXPECT_EQ(NodesOf(data, texts({"a", "c", "e"})), (std::vector<const DendroGramNode*>{lowRight}));
  // Columns 5 and 2 fill the high subtree; column 1 stands alone.
  EXPECT_EQ(NodesOf(data, texts({"d", "b", "e"})),
            (std::vector<const DendroGramNode*>{highLeft, lowRight->GetLeft()->GetRight()}));
  EXPECT_EQ(NodesOf(data, texts({"a", "b", "c", "d", "e", "f"})), (std::vector<const DendroGramNode*>{&root}));
  // The lookup leaves the columns in their order and kind.
  EXPECT_EQ(data.GetColumnName(1, 1), CString("e"));
  EXPECT_FALSE(data.GetColumnIDs()->IsSelectionObject());

  // Columns the tree lacks: other names, another kind, no columns at all.
  EXPECT_TRUE(NodesOf(data, texts({"x", "E"})).empty());
  EXPECT_TRUE(NodesOf(data, ColumnIDs(MakeStrings({"a"}), "Phases", nullptr, ColumnIDs::PhaseStrSource, 1)).empty());
  EXPECT_TRUE(NodesOf(data, ColumnIDs(static_cast<const NCProject*>(nullptr))).empty());

  // The nodes are the tree's own and stay where they are when it is sorted.
  DendroGramData sorted = FiveLeafData();
  sorted.Sort(DendroGramData::SortByIndex);
  const std::vector<const DendroGramNode*> low = NodesOf(sorted, texts({"a", "c", "e"}));
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(LeafItems(*low.front()), (std::vector<int>{1, 3, 4}));
  sorted.MirrorImage();
  EXPECT_EQ(LeafItems(*low.front()), (std::vector<int>{4, 3, 1}));
}

TEST(DendroGramDataTest, NodesOfVariablesInModelOrder) {
  SeriesProject series;
  std::vector<unsigned long> v;
  for (const char* name : {"Temp", "Flow", "Press", "Level"}) v.push_back(series.AddVariable(name));
  // Columns in an order other than the variable numbers', and a fourth
  // column that no leaf holds.
  const ColumnIDs columns(ColumnIDs::VarDSSource, MakeNumbers({v[2], v[0], v[1], v[3]}), series.Get(), 1);
  const DendroGramData data(CString("Variables"), Join(3.0f, Leaf(2), Join(1.0f, Leaf(1), Leaf(3))), &columns);
  const DendroGramNode& root = data.GetDendroGram();

  const auto variables = [&series](std::initializer_list<unsigned long> numbers) {
    return ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers(numbers), series.Get(), 1);
  };
  // Press and Flow are columns 1 and 3: the subtree at 1.
  EXPECT_EQ(NodesOf(data, variables({v[1], v[2]})), (std::vector<const DendroGramNode*>{root.GetRight()}));
  EXPECT_EQ(NodesOf(data, variables({v[0]})), (std::vector<const DendroGramNode*>{root.GetLeft()}));
  EXPECT_TRUE(NodesOf(data, variables({v[3]})).empty());
  EXPECT_EQ(NodesOf(data, variables({v[3], v[0]})), (std::vector<const DendroGramNode*>{root.GetLeft()}));
  // Column terms of the same variables find the same nodes.
  ColumnIDs asTerms(series.Get());
  asTerms.UpdateSelected(variables({v[2], v[1]}), nullptr);
  ASSERT_EQ(asTerms.GetNameSource(), ColumnIDs::ColumnTermSource);
  EXPECT_EQ(NodesOf(data, asTerms), (std::vector<const DendroGramNode*>{root.GetRight()}));

  // The columns are still variables, named as before.
  EXPECT_EQ(data.GetNameSource(), ColumnIDs::VarDSSource);
  EXPECT_EQ(data.GetColumnID(1), v[2]);
  EXPECT_EQ(data.GetColumnName(2, 1), CString("Temp"));
}

}  // namespace
