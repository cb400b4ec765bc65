#include "project/seriesselection/DendroGramData.h"

#include <algorithm>
#include <map>
#include <vector>

#include "numeric/cluster/DendroGramNode.h"
#include "platform/ncutil/NCError.h"

using DendroGram::DendroGramNode;

void DendroGramData::TreeRelease::operator()(DendroGramNode* node) const {
  if (node != nullptr) node->Destroy();
}

DendroGramData::Tree DendroGramData::CopyTree(const DendroGramNode& node) {
  return Tree(new DendroGramNode(node));
}

DendroGramData::DendroGramData(const CString& title, DendroGramNode* root, const ColumnIDs* columns)
    : root(root),
      columnIDs(columns != nullptr ? ColumnIDs(*columns) : ColumnIDs(static_cast<const NCProject*>(nullptr))),
      title(title) {
  if (this->root == nullptr) throw NCError(CString("Internal error. A dendrogram was made without a tree."));
}

DendroGramData::DendroGramData(const DendroGramData& other)
    : root(CopyTree(*other.root)),
      columnIDs(other.columnIDs),
      title(other.title),
      sort(other.sort),
      mirrored(other.mirrored) {}

DendroGramData& DendroGramData::operator=(const DendroGramData& other) {
  if (this == &other) return *this;
  // The new tree is complete before the old one goes, so a failed copy
  // leaves this object with the tree it had.
  Tree fresh = CopyTree(*other.root);
  columnIDs = other.columnIDs;
  title = other.title;
  sort = other.sort;
  mirrored = other.mirrored;
  root = std::move(fresh);
  return *this;
}

DendroGramData::~DendroGramData() = default;

void DendroGramData::Sort(SortType type) {
  sort = type;
  mirrored = false;
  switch (type) {
    case SortBySize:
      root->SortBySize();
      break;
    case SortByHeight:
      root->SortByHeight();
      break;
    case SortByIndex:
      root->SortByIndex();
      break;
    default:
      break;
  }
}

void DendroGramData::MirrorImage() {
  mirrored = !mirrored;
  root->MirrorImage();
}

std::unique_ptr<std::list<const DendroGramNode*>> DendroGramData::GetNodes(const ColumnIDs& selected) const {
  // The lookup sorts the identifiers it runs on; it runs on a copy and
  // reports positions before sorting, because the leaves name columns by
  // their place in the unsorted identifiers.
  ColumnIDs lookup(columnIDs);
  const std::unique_ptr<std::map<int, int>> found = lookup.FindIndexMap(selected, true);
  std::vector<int> leaves;
  leaves.reserve(found->size());
  for (const auto& [selectedPosition, position] : *found)
    if (position >= 1 && position <= columnIDs.Size()) leaves.push_back(position);
  std::sort(leaves.begin(), leaves.end());
  leaves.erase(std::unique(leaves.begin(), leaves.end()), leaves.end());
  if (leaves.empty()) return std::make_unique<std::list<const DendroGramNode*>>();
  return std::unique_ptr<std::list<const DendroGramNode*>>(root->GetNodes(leaves));
}
