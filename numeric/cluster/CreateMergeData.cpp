/*
 * Flattens a dendrogram into merge rows in three stages: a walk lists the nodes, a backward pass
 * over that list gathers leaves and merges with their sort keys, and a final loop fills the
 * outputs in sorted order. A map from node to cluster number links the rows. Leaves are entered
 * before the loop and a merge once its row is filled, so the sort must place a merge after the two
 * clusters it joins.
 */
#include "numeric/cluster/CreateMergeData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "numeric/cluster/DendroGramNode.h"
#include "platform/ncutil/NCError.h"

namespace DendroGram {

void CreateMergeData(const DendroGramNode* root, NCDataVector<float>& heights,
                     NCIntegralVector<unsigned long, 0>& first, NCIntegralVector<unsigned long, 0>& second,
                     NCIntegralVector<unsigned long, 0>& merged,
                     std::vector<std::vector<unsigned long>>* firstItems,
                     std::vector<std::vector<unsigned long>>* secondItems) {
  if ((firstItems == nullptr) != (secondItems == nullptr))
    throw NCError(CString("Internal error in DendroGram::CreateMergeData"));
  if (root == nullptr) throw NCError(CString("Internal error in DendroGram::CreateMergeData"));

  // Pre-order walk with an explicit stack.
  std::vector<const DendroGramNode*> order;
  std::vector<const DendroGramNode*> pending{root};
  while (!pending.empty()) {
    const DendroGramNode* node = pending.back();
    pending.pop_back();
    order.push_back(node);
    if (!node->IsLeaf()) {
      // The right child goes on the stack first so that the left one is popped first; list
      // positions, used below to break ties, therefore run from left to right.
      pending.push_back(node->GetRight());
      pending.push_back(node->GetLeft());
    }
  }

  struct Leaf {
    int smallest;
    std::size_t walk;
    const DendroGramNode* node;
  };
  struct Merge {
    float key;  // the highest height at or below the node
    int leaves;
    std::size_t walk;
    const DendroGramNode* node;
  };
  std::vector<Leaf> leafList;
  std::vector<Merge> merges;
  // Backwards through the pre-order every node comes after its children, so
  // a merge's key can take in theirs: a merge then never sorts before the
  // merges that form its clusters, also where a child stands higher than
  // its parent.
  std::unordered_map<const DendroGramNode*, float> keys;
  for (std::size_t k = order.size(); k-- > 0;) {
    const DendroGramNode* node = order[k];
    if (node->IsLeaf()) {
      const std::vector<int>& items = *node->Items();
      // A leaf without items gets the largest int and so is numbered after the leaves that have
      // smaller items.
      const int smallest = items.empty() ? std::numeric_limits<int>::max()
                                         : *std::min_element(items.begin(), items.end());
      leafList.push_back({smallest, k, node});
      keys[node] = 0.0f;
      continue;
    }
    // NaN compares false with everything and would break the ordering std::sort relies on, so it
    // is keyed as infinity, which also passes up to the ancestors.
    float own = node->Height();
    if (std::isnan(own)) own = std::numeric_limits<float>::infinity();
    // With children keyed 5 and 2 and an own height of 3, the key is 5. Leaves count as 0, so a
    // merge of negative height is keyed 0.
    const float key = std::max({own, keys[node->GetLeft()], keys[node->GetRight()]});
    keys[node] = key;
    merges.push_back({key, node->SizeLeafs(), k, node});
  }
  std::sort(leafList.begin(), leafList.end(), [](const Leaf& a, const Leaf& b) {
    return a.smallest != b.smallest ? a.smallest < b.smallest : a.walk < b.walk;
  });
  // A parent can share its child's key but has more leaves, so the second test puts it later. The
  // walk position settles what remains, as std::sort keeps no order among equals.
  std::sort(merges.begin(), merges.end(), [](const Merge& a, const Merge& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.leaves != b.leaves) return a.leaves < b.leaves;
    return a.walk < b.walk;
  });

  const int n = static_cast<int>(leafList.size());
  std::unordered_map<const DendroGramNode*, unsigned long> cluster;
  for (int k = 0; k < n; ++k) cluster[leafList[static_cast<std::size_t>(k)].node] = static_cast<unsigned long>(k + 1);

  const int count = std::max(n - 1, 0);
  heights.SetSize(count);
  heights.SetAllValues(NCMisVal<float>);
  first = NCIntegralVector<unsigned long, 0>(count, 0);
  second = NCIntegralVector<unsigned long, 0>(count, 0);
  merged = NCIntegralVector<unsigned long, 0>(count, 0);
  if (firstItems != nullptr) {
    firstItems->assign(static_cast<std::size_t>(count), {});
    secondItems->assign(static_cast<std::size_t>(count), {});
  }
  auto itemsOf = [](const DendroGramNode* leaf) {
    return std::vector<unsigned long>(leaf->Items()->begin(), leaf->Items()->end());
  };
  // Bounds the loop by both the rows allocated and the merges found, so neither is indexed past
  // its end.
  const int made = std::min(count, static_cast<int>(merges.size()));
  for (int i = 1; i <= made; ++i) {
    const DendroGramNode* node = merges[static_cast<std::size_t>(i - 1)].node;
    heights(i, NCFiniteOrMisVal<float>(node->Height()));
    first(i) = cluster[node->GetLeft()];
    second(i) = cluster[node->GetRight()];
    // Merge numbers continue after the leaves: three leaves are 1 to 3, so the merges are 4 and 5.
    merged(i) = static_cast<unsigned long>(n + i);
    cluster[node] = merged[i];
    if (firstItems != nullptr) {
      if (node->GetLeft()->IsLeaf()) (*firstItems)[static_cast<std::size_t>(i - 1)] = itemsOf(node->GetLeft());
      if (node->GetRight()->IsLeaf()) (*secondItems)[static_cast<std::size_t>(i - 1)] = itemsOf(node->GetRight());
    }
  }
}

}  // namespace DendroGram
