/*
 * Walks a dendrogram once in post-order, recording where its rows, connectors and merge heights
 * fall in a grid, then answers lookups from those records without touching the tree again.
 * ListNode fills the maps, row numbers and breaks; the query methods search them and report a
 * missing value, zero or false when nothing is recorded. Rows and merge columns count from 1, and
 * the left-to-right order of the leaves fixes the order of the rows.
 */
#include "numeric/cluster/DendroGramNodeLister.h"

#include <algorithm>

#include "numeric/cluster/DendroGramNode.h"
#include "numeric/containers/MissingValue.h"

namespace DendroGram {

DendroGramNodeLister::DendroGramNodeLister(const DendroGramNode* root) {
  if (root != nullptr) ListNode(root);
}

DendroGramNodeLister::DendroGramNodeLister(const DendroGramNodeLister& other) = default;
DendroGramNodeLister& DendroGramNodeLister::operator=(const DendroGramNodeLister& other) = default;
DendroGramNodeLister::~DendroGramNodeLister() = default;

int DendroGramNodeLister::GetRowID(int row) const {
  if (row < 1 || row > static_cast<int>(rowIDs.size())) return NCMisValInt;
  return rowIDs[static_cast<std::size_t>(row - 1)];
}

float DendroGramNodeLister::GetCellValue(int row, int column) const {
  auto found = values.find({row, column});
  return found == values.end() ? NCMisVal<float> : found->second;
}

int DendroGramNodeLister::GetCellBorders(int row, int column) const {
  auto covers = [](const std::vector<std::pair<int, int>>& runs, int at) {
    return std::any_of(runs.begin(), runs.end(), [at](const auto& run) { return run.first <= at && at <= run.second; });
  };
  int bits = 0;
  auto h = horizontal.find(row);
  if (h != horizontal.end() && covers(h->second, column)) bits |= 1;
  auto v = vertical.find(column);
  if (v != vertical.end() && covers(v->second, row)) bits |= 2;
  return bits;
}

bool DendroGramNodeLister::IsBreak(int row) const { return breaks.count(row) != 0; }

// A reversed range is dropped, so ListNode need not test for empty connectors: the child right
// beside the merge column passes c as start and c - 1 as end.
void DendroGramNodeLister::AddHorizontal(int row, int fromColumn, int toColumn) {
  if (fromColumn <= toColumn) horizontal[row].emplace_back(fromColumn, toColumn);
}

void DendroGramNodeLister::AddVertical(int column, int fromRow, int toRow) {
  if (fromRow <= toRow) vertical[column].emplace_back(fromRow, toRow);
}

void DendroGramNodeLister::ListNode(const DendroGramNode* root) {
  // One frame per node on the way down; a frame is revisited after each of
  // its children, whose column and row come back in (column, row).
  struct Frame {
    const DendroGramNode* node;
    int stage;
    int leftColumn;
    int leftRow;
  };
  std::vector<Frame> stack{{root, 0, 0, 0}};
  int used = 0;  // rows used so far
  int column = 0;
  int row = 0;  // column and row of the node listed last
  while (!stack.empty()) {
    // An index rather than a reference, since push_back may move the frames.
    const std::size_t top = stack.size() - 1;
    const DendroGramNode* node = stack[top].node;
    if (node->IsLeaf()) {
      const std::vector<int>& items = *node->Items();
      const int k = static_cast<int>(items.size());
      rowIDs.insert(rowIDs.end(), items.begin(), items.end());
      // The connector leaves a leaf at its middle row, the upper one of two: 4 items after 3 used
      // rows fill rows 4 to 7 and give row 5.
      row = used + (k + 1) / 2;
      used += k;
      breaks.insert(used);
      column = 0;
      stack.pop_back();
      continue;
    }
    if (stack[top].stage == 0) {
      stack[top].stage = 1;
      stack.push_back({node->GetLeft(), 0, 0, 0});
      continue;
    }
    if (stack[top].stage == 1) {
      stack[top].stage = 2;
      // Saved here because listing the right subtree overwrites column and row.
      stack[top].leftColumn = column;
      stack[top].leftRow = row;
      stack.push_back({node->GetRight(), 0, 0, 0});
      continue;
    }
    const int cL = stack[top].leftColumn;
    const int rL = stack[top].leftRow;
    const int cR = column;
    const int rR = row;
    const int c = std::max(cL, cR) + 1;
    AddHorizontal(rL, cL + 1, c - 1);
    AddHorizontal(rR, cR + 1, c - 1);
    // Starts below rL because bit 2 joins a cell to the one above it.
    AddVertical(c, rL + 1, rR);
    // Rounding up keeps the merge on the vertical run: children at rows 1 and 2 give 2, the run's
    // one cell.
    const int r = (rL + rR + 1) / 2;
    AddHorizontal(r, c, c);
    values[{r, c}] = NCFiniteOrMisVal<float>(node->Height());
    column = c;
    row = r;
    stack.pop_back();
  }
  rows = used;
  cols = column;
}

}  // namespace DendroGram
