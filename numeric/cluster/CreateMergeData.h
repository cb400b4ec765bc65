#pragma once
// A dendrogram as a merge table, the usual tabular form of a hierarchical
// clustering: one row per merge with its height, the two clusters joined
// and the cluster made. Leaves are clusters 1 to n in order of their
// smallest item; merge i makes cluster n + i.
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

namespace DendroGram {

class DendroGramNode;

// heights, first, second and merged get n - 1 entries (1-based). When
// firstItems and secondItems are given (both or neither), entry i - 1 of
// each receives the items of merge i's left or right child when that child
// is a leaf, and stays empty otherwise. Merges are ordered by height, a
// merge of fewer leaf nodes first at equal heights, and never before the
// merges that form its two clusters. Throws NCError, changing nothing, when
// only one of the item outputs is given.
void CreateMergeData(const DendroGramNode* root, NCDataVector<float>& heights,
                     NCIntegralVector<unsigned long, 0>& first, NCIntegralVector<unsigned long, 0>& second,
                     NCIntegralVector<unsigned long, 0>& merged,
                     std::vector<std::vector<unsigned long>>* firstItems,
                     std::vector<std::vector<unsigned long>>* secondItems);

}  // namespace DendroGram
