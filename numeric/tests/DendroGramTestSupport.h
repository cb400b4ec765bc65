#pragma once
// Shared helpers of the dendrogram tests: trees held by a pointer that
// releases them with Destroy(), small trees written as nested joins, and a
// check of every count, parent link and layout figure of a tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/cluster/DendroGramNode.h"

namespace dendrotest {

using DendroGram::DendroGramNode;

struct TreeDeleter {
  void operator()(DendroGramNode* root) const {
    if (root != nullptr) root->Destroy();
  }
};
using Tree = std::unique_ptr<DendroGramNode, TreeDeleter>;

inline DendroGramNode* Leaf(int item) { return new DendroGramNode(item); }
inline DendroGramNode* Join(float height, DendroGramNode* left, DendroGramNode* right) {
  return new DendroGramNode(height, left, right);
}
// Stored bytes of a tree written by hand: the header, then node records.
class TreeBytes {
public:
  TreeBytes() {
    Short(6);
    text += "Dendro";
    Short(1);
    Short(3);
    text += "USB";
    Short(1);
  }
  TreeBytes& LeafRecord(std::initializer_list<int> items, float xOffset = 0.5f, int model = 0) {
    text += '\x01';
    Four(&xOffset);
    const std::uint32_t count = static_cast<std::uint32_t>(items.size());
    Four(&count);
    for (int item : items) Four(&item);
    Four(&model);
    return *this;
  }
  TreeBytes& InnerRecord(float height, int leafCount, float xOffset, int model = 0) {
    text += '\x00';
    Four(&xOffset);
    Four(&height);
    Four(&leafCount);
    Four(&model);
    return *this;
  }
  TreeBytes& Raw(const std::string& bytes) {
    text += bytes;
    return *this;
  }
  std::string text;

private:
  void Short(std::uint16_t v) { text.append(reinterpret_cast<const char*>(&v), 2); }
  void Four(const void* v) { text.append(static_cast<const char*>(v), 4); }
};

// Reads a tree from bytes; ok tells whether the stream stayed good.
inline Tree ReadTree(const std::string& bytes, bool* ok = nullptr) {
  std::istringstream in(bytes);
  Tree tree(new DendroGramNode());
  in >> *tree;
  if (ok != nullptr) *ok = !in.fail() && !in.bad();
  return tree;
}

// A leaf holding several items (only a stream can make one directly).
inline DendroGramNode* MultiLeaf(std::initializer_list<int> items) {
  return ReadTree(TreeBytes().LeafRecord(items).text).release();
}

// A chain of n leaves: each join takes the tree so far on the left and a new
// leaf on the right, one level higher.
inline DendroGramNode* Chain(int n) {
  DendroGramNode* root = Leaf(1);
  for (int k = 2; k <= n; ++k) root = Join(static_cast<float>(k), root, Leaf(k));
  return root;
}

// The left-to-right items of a tree.
inline std::vector<int> LeafItems(const DendroGramNode& root) {
  std::list<int> items;
  root.GetLeafs(items);
  return std::vector<int>(items.begin(), items.end());
}

// Every parent link, leaf count and layout figure of the subtree agrees with
// the tree's shape. Iterative, so that it can check chains.
inline void ExpectConsistent(const DendroGramNode& root) {
  std::vector<const DendroGramNode*> order;
  std::vector<const DendroGramNode*> pending{&root};
  while (!pending.empty()) {
    const DendroGramNode* node = pending.back();
    pending.pop_back();
    order.push_back(node);
    if (!node->IsLeaf()) {
      pending.push_back(node->GetRight());
      pending.push_back(node->GetLeft());
    }
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const DendroGramNode* node = *it;
    if (node->IsLeaf()) {
      ASSERT_FLOAT_EQ(node->GetXOffset(), 0.5f);
      continue;
    }
    const DendroGramNode* l = node->GetLeft();
    const DendroGramNode* r = node->GetRight();
    ASSERT_EQ(l->GetParent(), node);
    ASSERT_EQ(r->GetParent(), node);
    const int nL = l->SizeLeafs();
    const int nR = r->SizeLeafs();
    ASSERT_EQ(node->SizeLeafs(), nL + nR);
    const double n = nL + nR;
    const double expected = 0.5 * ((r->GetXOffset() * nR + nL) / n + l->GetXOffset() * nL / n);
    ASSERT_NEAR(node->GetXOffset(), expected, 1e-6);
  }
}

}  // namespace dendrotest
