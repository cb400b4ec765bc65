// The dendrogram tree: joins and their layout figures, reordering, covering
// node sets, splitting, copying and assignment, equality and the stored
// record, also for chains far deeper than the call stack would allow.
#include <gtest/gtest.h>

#include <sstream>

#include "numeric/tests/DendroGramTestSupport.h"
#include "numeric/tests/RecordTestSupport.h"
#include "platform/ncutil/NCError.h"

using dendrotest::Chain;
using dendrotest::DendroGramNode;
using dendrotest::ExpectConsistent;
using dendrotest::Join;
using dendrotest::Leaf;
using dendrotest::LeafItems;
using dendrotest::MultiLeaf;
using dendrotest::ReadTree;
using dendrotest::Tree;
using dendrotest::TreeBytes;
using recordtest::Bytes;

namespace {

// ((1, 2) at 1, (3, (4, 5) at 0.5) at 2) at 3 -- five leaves, mixed sizes.
DendroGramNode* Five() {
  // The caller owns the returned root and must hand it to a Tree or a Join. The order is already
  // sorted by leaf count, by height and by smallest item.
  return Join(3.0f, Join(1.0f, Leaf(1), Leaf(2)), Join(2.0f, Leaf(3), Join(0.5f, Leaf(4), Leaf(5))));
}

}  // namespace

TEST(DendroGramTree, LeavesAndJoinsCarryCountsParentsAndLayout) {
  Tree leaf(Leaf(7));
  EXPECT_TRUE(leaf->IsLeaf());
  EXPECT_EQ(leaf->SizeLeafs(), 1);
  EXPECT_EQ(leaf->Height(), 0.0f);
  EXPECT_EQ(leaf->GetLeft(), nullptr);
  EXPECT_EQ(leaf->GetRight(), nullptr);
  EXPECT_FLOAT_EQ(leaf->GetXOffset(), 0.5f);
  ASSERT_NE(leaf->Items(), nullptr);
  EXPECT_EQ(*leaf->Items(), std::vector<int>{7});
  EXPECT_EQ(leaf->GetModel(), 0);

  DendroGramNode* a = Leaf(1);
  DendroGramNode* b = Leaf(2);
  Tree pair(Join(2.0f, a, b));
  EXPECT_EQ(pair->SizeLeafs(), 2);
  // By the layout formula, two single leaves give 0.5 * ((0.5 + 1) / 2 + 0.5 / 2) = 0.5.
  EXPECT_FLOAT_EQ(pair->GetXOffset(), 0.5f);
  EXPECT_EQ(a->GetParent(), pair.get());
  EXPECT_EQ(b->GetParent(), pair.get());
  // An inner node has no item list at all, so callers must test for null before using Items(),
  // while SizeItems() answers 0.
  EXPECT_EQ(pair->Items(), nullptr);
  EXPECT_EQ(pair->SizeItems(), 0);
  EXPECT_EQ(pair->Height(), 2.0f);

  Tree three(Join(3.0f, Leaf(3), Join(1.0f, Leaf(1), Leaf(2))));
  EXPECT_EQ(three->SizeLeafs(), 3);
  // One leaf on the left and a pair on the right give 0.5 * ((0.5 * 2 + 1) / 3 + 0.5 / 3) = 5/12.
  EXPECT_NEAR(three->GetXOffset(), 5.0 / 12.0, 1e-7);
  ExpectConsistent(*three);
}

TEST(DendroGramTree, ALeafOfSeveralItemsHoldsThemSorted) {
  Tree built(new DendroGramNode(std::vector<int>{9, 2, 5}));
  ASSERT_TRUE(built->IsLeaf());
  EXPECT_EQ(*built->Items(), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(built->SizeLeafs(), 1);
  Tree stored(MultiLeaf({2, 5, 9}));
  // Equality compares items in their stored order, so a leaf built from 9, 2, 5 equals the stored
  // one only because the constructor sorts.
  EXPECT_TRUE(*built == *stored);
  Tree none(new DendroGramNode(std::vector<int>()));
  EXPECT_EQ(none->SizeItems(), 0);
}

TEST(DendroGramTree, ReorderingsKeepLayoutConsistent) {
  struct Case {
    const char* name;
    // The reorderings are const methods although they swap children, hence the const in the
    // pointer type.
    void (DendroGramNode::*op)() const;
    std::vector<int> order;
  };
  // Five() already satisfies the three sort orders, so these cases show that sorting leaves a
  // sorted tree alone; only the mirror changes it.
  const Case cases[] = {
      {"size", &DendroGramNode::SortBySize, {1, 2, 3, 4, 5}},
      {"height", &DendroGramNode::SortByHeight, {1, 2, 3, 4, 5}},
      {"mirror", &DendroGramNode::MirrorImage, {5, 4, 3, 2, 1}},
      {"index", &DendroGramNode::SortByIndex, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree(Five());
    (tree.get()->*c.op)();
    EXPECT_EQ(LeafItems(*tree), c.order);
    ExpectConsistent(*tree);
  }

  // Size: fewer leaf nodes go left; height: the lower child goes left.
  Tree bySize(Join(5.0f, Join(1.0f, Leaf(1), Leaf(2)), Leaf(3)));
  bySize->SortBySize();
  EXPECT_EQ(LeafItems(*bySize), (std::vector<int>{3, 1, 2}));
  ExpectConsistent(*bySize);
  // The right pair at height 1 moves before the left pair at 4. Within each pair both leaves have
  // height 0 and keep their order.
  Tree byHeight(Join(5.0f, Join(4.0f, Leaf(1), Leaf(2)), Join(1.0f, Leaf(3), Leaf(4))));
  byHeight->SortByHeight();
  EXPECT_EQ(LeafItems(*byHeight), (std::vector<int>{3, 4, 1, 2}));
  // Each subtree is ranked by its smallest item. The pairs become (4, 9) and (2, 7), and since 2
  // is below 4 the second pair goes left.
  Tree byIndex(Join(5.0f, Join(4.0f, Leaf(9), Leaf(4)), Join(1.0f, Leaf(7), Leaf(2))));
  byIndex->SortByIndex();
  EXPECT_EQ(LeafItems(*byIndex), (std::vector<int>{2, 7, 4, 9}));
  ExpectConsistent(*byIndex);

  // Equal leaf counts keep their order.
  Tree equal(Join(5.0f, Join(1.0f, Leaf(4), Leaf(3)), Join(1.0f, Leaf(2), Leaf(1))));
  equal->SortBySize();
  EXPECT_EQ(LeafItems(*equal), (std::vector<int>{4, 3, 2, 1}));
}

TEST(DendroGramTree, MirrorTwiceRestoresAndFlipsTheRootFigure) {
  Tree tree(Join(3.0f, Join(1.0f, Leaf(1), Leaf(2)), Leaf(3)));
  // MirrorImage() works in place, so a deep copy is kept to compare with.
  Tree original(new DendroGramNode(*tree));
  const float before = tree->GetXOffset();
  tree->MirrorImage();
  // With two leaves on the left and one on the right the figure is 7/12; mirrored, it is 5/12.
  EXPECT_NEAR(tree->GetXOffset(), 1.0f - before, 1e-6);
  EXPECT_NE(*tree, *original);
  tree->MirrorImage();
  EXPECT_EQ(*tree, *original);
}

TEST(DendroGramTree, ReorderingASubtreeUpdatesTheNodesAbove) {
  DendroGramNode* inner = Join(1.0f, Join(0.5f, Leaf(1), Leaf(2)), Leaf(3));
  Tree tree(Join(2.0f, inner, Leaf(4)));
  // The call starts at an inner node, yet the root's figure depends on it. The inner figure goes
  // from 7/12 to 5/12, so the root's must go from 0.65625 to 0.59375. The raw pointer stays valid
  // because nodes are rearranged, not rebuilt.
  inner->MirrorImage();
  EXPECT_EQ(LeafItems(*tree), (std::vector<int>{3, 2, 1, 4}));
  ExpectConsistent(*tree);
}

TEST(DendroGramTree, CoveringNodesOfItemSets) {
  DendroGramNode* multi = MultiLeaf({6, 8});
  Tree tree(Join(4.0f, Five(), multi));
  const DendroGramNode* left = tree->GetLeft();
  const DendroGramNode* pair12 = left->GetLeft();
  const DendroGramNode* sub345 = left->GetRight();
  const DendroGramNode* pair45 = sub345->GetRight();
  struct Case {
    std::vector<int> items;
    std::vector<const DendroGramNode*> expected;
  };
  // A parent replaces its children only when both are covered. For 1, 2, 4, 5 the two pairs form,
  // but leaf 3 is absent, so the climb stops there; for 1, 3 neither leaf has its sibling and both
  // stay single.
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 8}, {tree.get()}},
      {{3, 4, 5}, {sub345}},
      {{4, 5}, {pair45}},
      {{1, 2, 4, 5}, {pair12, pair45}},
      {{1, 3}, {pair12->GetLeft(), sub345->GetLeft()}},
      {{6}, {}},               // a leaf is taken only with all of its items
      {{6, 8}, {multi}},
      {{10, 11}, {}},          // items no leaf holds
      {{1, 2, 3, 4, 5}, {left}},
  };
  for (const Case& c : cases) {
    // This overload returns a new list that the caller must delete. The nodes in it still belong
    // to the tree.
    auto* nodes = tree->GetNodes(c.items);
    EXPECT_EQ(std::vector<const DendroGramNode*>(nodes->begin(), nodes->end()), c.expected);
    delete nodes;
  }

  // Entries already in the list take part; duplicates collapse.
  std::list<const DendroGramNode*> out{pair45->GetLeft()};
  tree->GetNodes({4, 5}, out);
  EXPECT_EQ(std::vector<const DendroGramNode*>(out.begin(), out.end()),
            std::vector<const DendroGramNode*>{pair45});
}

TEST(DendroGramTree, ReLinkMergesSiblingsAndDropsDuplicates) {
  Tree tree(Five());
  Tree other(Join(1.0f, Leaf(8), Leaf(9)));
  const DendroGramNode* pair12 = tree->GetLeft();
  const DendroGramNode* sub345 = tree->GetRight();
  // The entries are leaves 1, 5, 1, 3, 2, 4, so siblings are not adjacent and one is repeated.
  // They collapse step by step: 1 and 2, then 4 and 5, then 3 with that pair, and finally the
  // root.
  std::list<const DendroGramNode*> nodes{pair12->GetLeft(), sub345->GetRight()->GetRight(), pair12->GetLeft(),
                                         sub345->GetLeft(), pair12->GetRight(), sub345->GetRight()->GetLeft()};
  DendroGramNode::ReLink(nodes);
  EXPECT_EQ(std::vector<const DendroGramNode*>(nodes.begin(), nodes.end()),
            std::vector<const DendroGramNode*>{tree.get()});

  // Two roots of different trees stay apart; a root twice is one entry.
  std::list<const DendroGramNode*> roots{tree.get(), other.get(), tree.get()};
  DendroGramNode::ReLink(roots);
  EXPECT_EQ(std::vector<const DendroGramNode*>(roots.begin(), roots.end()),
            (std::vector<const DendroGramNode*>{tree.get(), other.get()}));
}

TEST(DendroGramTree, SubNodeContainment) {
  Tree tree(Five());
  Tree other(Leaf(1));
  const DendroGramNode* sub345 = tree->GetRight();
  const DendroGramNode* leaf4 = sub345->GetRight()->GetLeft();
  EXPECT_TRUE(tree->IsSubNode(tree.get()));
  EXPECT_TRUE(tree->IsSubNode(leaf4));
  EXPECT_TRUE(sub345->IsSubNode(leaf4));
  EXPECT_TRUE(leaf4->IsSubNode(leaf4));
  EXPECT_FALSE(sub345->IsSubNode(tree.get()));
  EXPECT_FALSE(tree->GetLeft()->IsSubNode(leaf4));
  // The other tree's leaf holds item 1, as a leaf of this tree does. Containment goes by the node
  // itself, not by equal contents.
  EXPECT_FALSE(tree->IsSubNode(other.get()));
  EXPECT_FALSE(tree->IsSubNode(nullptr));

  // A tree built by a caller need not grow in height towards the root: a
  // child standing higher than its parent still lies below it.
  Tree uneven(Join(1.0f, Join(5.0f, Leaf(1), Leaf(2)), Leaf(3)));
  // The child stands at 5 and its parent at 1, so a search that gave up on comparing heights would
  // miss it.
  EXPECT_TRUE(uneven->IsSubNode(uneven->GetLeft()));
  EXPECT_TRUE(uneven->IsSubNode(uneven->GetLeft()->GetRight()));
  EXPECT_FALSE(uneven->GetLeft()->IsSubNode(uneven->GetRight()));
}

TEST(DendroGramTree, NormaliseDividesInternalHeightsByTheTop) {
  Tree tree(Five());
  // The top is 3, so the heights 1 and 0.5 become 1/3 and 1/6. The leaves stay at 0.
  tree->Normalise();
  EXPECT_FLOAT_EQ(tree->Height(), 1.0f);
  EXPECT_FLOAT_EQ(tree->GetLeft()->Height(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(tree->GetRight()->GetRight()->Height(), 0.5f / 3.0f);
  EXPECT_EQ(tree->GetLeft()->GetLeft()->Height(), 0.0f);

  // A top at height 0 leaves the tree as it is rather than filling it with
  // infinities.
  Tree flat(Join(0.0f, Join(0.0f, Leaf(1), Leaf(2)), Leaf(3)));
  flat->Normalise();
  EXPECT_EQ(flat->Height(), 0.0f);
  EXPECT_EQ(flat->GetLeft()->Height(), 0.0f);
}

TEST(DendroGramTree, SplitTurnsALeafIntoAJoin) {
  DendroGramNode* leaf = MultiLeaf({1, 2, 3});
  Tree tree(Join(5.0f, leaf, Leaf(4)));
  // The listed items go to the left child and the rest to the right, both sorted. The leaf keeps
  // its address and becomes the inner node, so the link from its parent holds, but the counts and
  // layout above it must be updated: the tree grows from two leaves to three.
  leaf->Split({3, 1}, 2.5f);
  ASSERT_FALSE(leaf->IsLeaf());
  EXPECT_EQ(leaf->Height(), 2.5f);
  EXPECT_EQ(*leaf->GetLeft()->Items(), (std::vector<int>{1, 3}));
  EXPECT_EQ(*leaf->GetRight()->Items(), (std::vector<int>{2}));
  EXPECT_EQ(tree->SizeLeafs(), 3);
  ExpectConsistent(*tree);
}

TEST(DendroGramTree, FailedSplitsLeaveTheLeafAsItWas) {
  struct Case {
    const char* name;
    std::list<int> items;
  };
  // Every list must be checked in full before anything moves. In the third case item 2 is held and
  // 4 is not, so taking out 2 at once would leave a damaged leaf. Both children need items, which
  // rules out the full and the empty list.
  const Case cases[] = {
      {"would empty the leaf", {1, 2, 3}},
      {"item not held", {4}},
      {"held item then a foreign one", {2, 4}},
      {"item listed twice", {2, 2}},
      {"empty list", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree leaf(MultiLeaf({1, 2, 3}));
    try {
      leaf->Split(c.items, 1.0f);
      ADD_FAILURE() << "no error";
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "Internal error in DendroGramNode::Split");
    }
    EXPECT_TRUE(leaf->IsLeaf());
    EXPECT_EQ(*leaf->Items(), (std::vector<int>{1, 2, 3}));
  }
  // An inner node has no items of its own to divide, so it is refused too.
  Tree inner(Join(1.0f, Leaf(1), Leaf(2)));
  EXPECT_THROW(inner->Split({1}, 1.0f), NCError);
}

TEST(DendroGramTree, CopiesAreDeepAndCompareEqual) {
  Tree tree(Five());
  tree->SetModel(4);
  // A copy of an inner node is a root of its own.
  Tree part(new DendroGramNode(*tree->GetRight()));
  EXPECT_EQ(part->GetParent(), nullptr);
  EXPECT_EQ(*part, *tree->GetRight());
  EXPECT_EQ(LeafItems(*part), (std::vector<int>{3, 4, 5}));
  ExpectConsistent(*part);

  Tree copy(new DendroGramNode(*tree));
  // Equality ignores the model number, so the copy's has to be checked by itself.
  EXPECT_EQ(copy->GetModel(), 4);
  EXPECT_EQ(*copy, *tree);
  // Changing a subtree of the copy would show in the original if the two shared any nodes there.
  copy->GetRight()->MirrorImage();
  EXPECT_NE(*copy, *tree);
  EXPECT_EQ(LeafItems(*tree), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(DendroGramTree, EqualityLooksAtShapeHeightsItemsAndLayout) {
  Tree base(Five());
  struct Case {
    const char* name;
    DendroGramNode* other;
    bool equal;
  };
  // The case of another shape has the same items in the same order and the same set of heights, so
  // the nesting has to be noticed. Each tree here is raw and is released by the holder made in the
  // loop.
  Case cases[] = {
      {"same", Five(), true},
      {"other height",
       Join(3.0f, Join(1.5f, Leaf(1), Leaf(2)), Join(2.0f, Leaf(3), Join(0.5f, Leaf(4), Leaf(5)))), false},
      {"other item", Join(3.0f, Join(1.0f, Leaf(1), Leaf(9)), Join(2.0f, Leaf(3), Join(0.5f, Leaf(4), Leaf(5)))),
       false},
      {"other shape",
       Join(3.0f, Join(2.0f, Join(1.0f, Leaf(1), Leaf(2)), Leaf(3)), Join(0.5f, Leaf(4), Leaf(5))), false},
      {"fewer leaves", Join(3.0f, Leaf(1), Leaf(2)), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree other(c.other);
    // Both operators are checked, as each must give the opposite of the other.
    EXPECT_EQ(*base == *other, c.equal);
    EXPECT_EQ(*base != *other, !c.equal);
  }
  // Model numbers are not compared.
  Tree modelled(Five());
  modelled->SetModel(3);
  EXPECT_EQ(*base, *modelled);
}

TEST(DendroGramTree, AssignmentReplacesAndReleasesTheSubtree) {
  Tree tree(Five());
  Tree source(Join(7.0f, Join(6.0f, Leaf(10), Leaf(11)), Leaf(12)));
  source->SetModel(9);
  // Only a const pointer to the child is available. Casting the const away is allowed because the
  // node was not created const.
  DendroGramNode* target = const_cast<DendroGramNode*>(tree->GetLeft());
  *target = *source;
  // Assignment replaces what the node holds but not its place: its address and its parent link
  // stay. The subtree grows from two leaves to three, so the root must count six and refresh its
  // layout.
  EXPECT_EQ(target->GetParent(), tree.get());
  EXPECT_EQ(tree->GetLeft(), target);
  EXPECT_EQ(*target, *source);
  EXPECT_EQ(target->GetModel(), 9);
  EXPECT_EQ(tree->SizeLeafs(), 6);
  EXPECT_EQ(LeafItems(*tree), (std::vector<int>{10, 11, 12, 3, 4, 5}));
  ExpectConsistent(*tree);

  // Assigning a tree a part of itself keeps the copy of that part.
  Tree self(Five());
  *self = *self->GetRight();
  // The source lies below the target, so it has to be copied before the old children are released;
  // otherwise the copy would read freed nodes.
  EXPECT_EQ(LeafItems(*self), (std::vector<int>{3, 4, 5}));
  ExpectConsistent(*self);

  // Swapping whole roots.
  Tree a(Join(1.0f, Leaf(1), Leaf(2)));
  Tree b(Leaf(3));
  // The nodes trade contents while the holders keep their pointers. The children that move must
  // have their parent link turned to the new owner, or b's child would still point to a.
  a->swap(*b);
  EXPECT_TRUE(a->IsLeaf());
  EXPECT_EQ(LeafItems(*b), (std::vector<int>{1, 2}));
  EXPECT_EQ(b->GetLeft()->GetParent(), b.get());
}

TEST(DendroGramTree, StoredRecordRoundTrips) {
  Tree tree(Join(4.0f, Five(), MultiLeaf({6, 8})));
  const_cast<DendroGramNode*>(tree->GetRight())->SetModel(-3);
  tree->SetModel(12);
  // Sorting moves the leaf of 6 and 8, at height 0, to the left of the subtree at 3. The record
  // must keep this order, and the model number -3 is then found on the left after reading.
  tree->SortByHeight();
  const std::string bytes = Bytes(*tree);
  bool ok = false;
  Tree back = ReadTree(bytes, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(*back, *tree);
  EXPECT_EQ(back->GetModel(), 12);
  EXPECT_EQ(back->GetLeft()->GetModel(), -3);
  ExpectConsistent(*back);

  // Reading into a tree that had nodes replaces them.
  Tree target(Five());
  std::istringstream in(bytes);
  in >> *target;
  // The stream is still good only if the reader stopped exactly at the last byte and did not try
  // to read beyond it.
  EXPECT_TRUE(in.good());
  EXPECT_EQ(*target, *tree);

  // One leaf: the header and one leaf record, byte for byte.
  Tree leaf(Leaf(7));
  EXPECT_EQ(Bytes(*leaf), TreeBytes().LeafRecord({7}).text);
}

TEST(DendroGramTree, DamagedRecordsFailCleanly) {
  const std::string header = TreeBytes().text;
  // An inner record comes before its children, the left one first. The leaf count in it must match
  // the leaves that follow.
  const std::string two = TreeBytes().InnerRecord(1.0f, 2, 0.5f).LeafRecord({1}).LeafRecord({2}).text;
  std::string version2 = two;
  // The header starts with a two-byte length and the six letters of the tag, so offset 8 is the
  // first byte of the version number and offset 2 the first letter of the tag.
  version2[8] = 2;
  std::string badTag = two;
  badTag[2] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cut leaf record lacks the last three bytes of its model number. The item count case gives
  // the string's length explicitly, because the bytes contain zeros at which a plain literal would
  // end.
  const Case cases[] = {
      {"version 2", version2},
      {"other tag", badTag},
      {"header only", header},
      {"cut after an internal record", TreeBytes().InnerRecord(1.0f, 2, 0.5f).text},
      {"cut inside a leaf record", two.substr(0, two.size() - 3)},
      {"leaf count that is not the tree's", TreeBytes().InnerRecord(1.0f, 1000000, 0.5f).LeafRecord({1}).LeafRecord({2}).text},
      {"negative leaf count", TreeBytes().InnerRecord(1.0f, -5, 0.5f).LeafRecord({1}).LeafRecord({2}).text},
      {"item count far beyond the stream", TreeBytes().Raw(std::string("\x01\0\0\0\x3f\xff\xff\xff\x7f", 9)).text},
      {"height not a number", TreeBytes().InnerRecord(std::nanf(""), 2, 0.5f).LeafRecord({1}).LeafRecord({2}).text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as true so that a false can only come from ReadTree().
    bool ok = true;
    Tree tree = ReadTree(c.bytes, &ok);  // released whatever was attached
    EXPECT_FALSE(ok);
  }

  // What was read before the stream broke off stays attached.
  bool ok = true;
  // The records announce three leaves, but the stream ends after the first. The root, its left
  // child and that child's left leaf exist with their parent links set, while the right sides were
  // never read. A holder must still be able to release such a tree.
  Tree partial = ReadTree(TreeBytes().InnerRecord(2.0f, 3, 0.5f).InnerRecord(1.0f, 2, 0.5f).LeafRecord({1}).text, &ok);
  EXPECT_FALSE(ok);
  ASSERT_FALSE(partial->IsLeaf());
  ASSERT_NE(partial->GetLeft(), nullptr);
  EXPECT_EQ(partial->GetLeft()->GetParent(), partial.get());
  EXPECT_EQ(*partial->GetLeft()->GetLeft()->Items(), std::vector<int>{1});
}

TEST(DendroGramTree, DeepChainsNeedNoRecursion) {
  // A call per level would need up to 99,999 nested calls here, so copying, comparing, writing,
  // reading, sorting and releasing all have to loop instead.
  constexpr int n = 100000;
  Tree chain(Chain(n));
  EXPECT_EQ(chain->SizeLeafs(), n);
  Tree copy(new DendroGramNode(*chain));
  EXPECT_EQ(*copy, *chain);

  const std::string bytes = Bytes(*chain);
  bool ok = false;
  Tree back = ReadTree(bytes, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(*back, *chain);

  // Each join above the lowest has one leaf on the right and more on the left, so the sides swap
  // and leaf n comes first. The lowest pair ties and stays as 1, 2.
  copy->SortBySize();
  EXPECT_EQ(copy->GetLeft()->SizeLeafs(), 1);
  EXPECT_EQ(LeafItems(*copy).front(), n);
  ExpectConsistent(*copy);
  back->MirrorImage();
  // Every left subtree of the original chain contains item 1, the smallest, so sorting by index
  // puts it back on the left and undoes the mirror exactly.
  back->SortByIndex();
  EXPECT_EQ(*back, *chain);

  std::list<int> items;
  chain->GetLeafs(items);
  EXPECT_EQ(static_cast<int>(items.size()), n);
  std::vector<int> all(items.begin(), items.end());
  std::sort(all.begin(), all.end());
  // Covering all items makes n - 1 merges of siblings, ending in the root alone.
  auto* cover = chain->GetNodes(all);
  EXPECT_EQ(cover->size(), 1u);
  EXPECT_EQ(cover->front(), chain.get());
  delete cover;
  const DendroGramNode* deepest = chain.get();
  while (!deepest->IsLeaf()) deepest = deepest->GetLeft();
  // The leftmost leaf lies n - 1 levels below the root, the longest climb this tree offers.
  EXPECT_TRUE(chain->IsSubNode(deepest));
  chain->Normalise();
  EXPECT_EQ(chain->Height(), 1.0f);

  // Destroying the three trees (by the holders) must not recurse either.
}
