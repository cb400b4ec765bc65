#pragma once
// The binary tree of a hierarchical clustering. A leaf holds one or more item
// numbers; an internal node joins two subtrees at a merge height. Every node
// also carries its horizontal layout figure (where its vertical line stands
// within the span of its subtree), so that reordering a tree moves its
// drawing without a separate layout pass.
//
// A tree owns all its nodes and is released with Destroy() on its root; the
// destructor is private so that no code deletes a single node of a tree.
// Single linkage builds chains as deep as the tree has leaves, so no
// operation on a whole tree recurses: every walk keeps an explicit stack.
//
// Stored as the record "Dendro" version 1: tag, base record, then one node
// record per node in pre-order (leaf flag byte, xOffset; a leaf's item count
// and items, or an internal node's height and leaf count; the model number).
#include <cstdint>
#include <iosfwd>
#include <list>
#include <vector>

#include "streams/persist/UStreamBase.h"

namespace DendroGram {

class DendroGramNode : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // A leaf without items: the target of a stream read.
  DendroGramNode();
  // A leaf holding the single item.
  explicit DendroGramNode(int item);
  // A leaf holding the items, sorted ascending.
  explicit DendroGramNode(std::vector<int> items);
  // An internal node over two separate roots, which become its children.
  DendroGramNode(float height, DendroGramNode* left, DendroGramNode* right);
  // A deep copy of other's subtree; the copy is a root.
  DendroGramNode(const DendroGramNode& other);

  // Deletes this node and every node below it.
  void Destroy();
  // This node's subtree becomes a deep copy of other's; the subtree it held
  // before is released. The node keeps its place in its own tree, and the
  // nodes above it take over the new leaf count and layout.
  DendroGramNode& operator=(const DendroGramNode& other);
  // Exchanges every field of the two nodes, parent links included, and
  // points each node's new children at it.
  void swap(DendroGramNode& other);

  bool IsLeaf() const { return isLeaf; }
  const DendroGramNode* GetLeft() const { return isLeaf ? nullptr : left; }
  const DendroGramNode* GetRight() const { return isLeaf ? nullptr : right; }
  const DendroGramNode* GetParent() const { return parent; }
  float Height() const { return isLeaf ? 0.0f : height; }
  float GetXOffset() const { return xOffset; }
  int SizeLeafs() const { return isLeaf ? 1 : leafCount; }
  const std::vector<int>* Items() const { return isLeaf ? &items : nullptr; }
  int SizeItems() const { return isLeaf ? static_cast<int>(items.size()) : 0; }
  int GetModel() const { return model; }
  void SetModel(int number) { model = number; }

  // Reorderings of the children below this node; the layout figures of the
  // subtree and of every node above it stay consistent. They change only
  // the order of children, which is why they are offered on constant trees.
  void SortBySize() const;    // fewer leaf nodes on the left
  void SortByHeight() const;  // lower child on the left
  void SortByIndex() const;   // smallest item number on the left (a leaf without items counts as largest)
  void MirrorImage() const;

  // Appends the items of every leaf, leaves from left to right.
  void GetLeafs(std::list<int>& out) const;
  // Appends the smallest set of subtree roots covering exactly the leaves
  // whose items all occur in items (ascending).
  void GetNodes(const std::vector<int>& items, std::list<const DendroGramNode*>& out) const;
  // The same as a new list owned by the caller.
  std::list<const DendroGramNode*>* GetNodes(const std::vector<int>& items) const;
  // Replaces sibling entries by their parent and drops duplicates until no
  // two entries are siblings. Roots of different trees are never siblings.
  static void ReLink(std::list<const DendroGramNode*>& nodes);
  // Whether node is this node or lies below it.
  bool IsSubNode(const DendroGramNode* node) const;
  // Divides every internal height of the subtree by this node's height.
  // Nothing happens on a leaf or when that height is 0 or not finite.
  void Normalise();
  // Turns this leaf into an internal node at height with a new left leaf
  // holding the listed items and a new right leaf holding the rest. Throws
  // NCError and leaves the leaf unchanged when it cannot be done.
  void Split(const std::list<int>& items, float height);

  bool operator==(const DendroGramNode& other) const;
  bool operator!=(const DendroGramNode& other) const { return !(*this == other); }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);

private:
  ~DendroGramNode() override;

  static int Leaves(const DendroGramNode* node) { return node->isLeaf ? 1 : node->leafCount; }
  void SetXOffset();
  void SwapLeftAndRigth();
  // Layout figures of every node above this one, bottom up.
  void UpdateUpwards();
  // Layout figures of every internal node of the subtree, children first,
  // then of every node above it.
  void RelayoutSubtree();
  void CopyLocalData(const DendroGramNode& other);
  bool Serialize(std::ostream& os) const;
  bool DeSerialize(std::istream& is);
  // Whether the counts and figures of a tree just read are those a tree
  // built in memory would have.
  bool IsConsistent() const;
  static void DestroyNode(DendroGramNode* node);

  void PrivateSortBySize();
  void PrivateSortByHeight();
  void PrivateMirrorImage();

  template <class Visit>
  friend void WalkTree(DendroGramNode* start, Visit visit);

  bool streamed = false;
  bool isLeaf = true;
  std::vector<int> items;
  DendroGramNode* left = nullptr;
  DendroGramNode* right = nullptr;
  float height = -0.5f;
  std::int32_t leafCount = 0;
  float xOffset = 0.5f;
  DendroGramNode* parent = nullptr;
  std::int32_t model = 0;
};

}  // namespace DendroGram
