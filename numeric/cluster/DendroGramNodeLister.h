#pragma once
// A dendrogram rendered sideways into a grid of cells, as a list or a
// worksheet shows it: one row per item, leaves in column 0 (which holds no
// cells) and one column per merge level up to the root's. A cell carries
// border bits (1: a horizontal connector runs through it; 2: a vertical
// connector joins it to the cell above) and, where a merge stands, its
// height.
//
// The grid is computed once, when the lister is made; a tree changed
// afterwards needs a new lister. The connectors are kept as runs of cells
// rather than cell by cell: a chain of n leaves has connectors of about n^2/2
// cells in all, which runs hold in memory proportional to n.
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace DendroGram {

class DendroGramNode;

class DendroGramNodeLister {
public:
  explicit DendroGramNodeLister(const DendroGramNode* root);
  DendroGramNodeLister(const DendroGramNodeLister& other);
  DendroGramNodeLister& operator=(const DendroGramNodeLister& other);
  ~DendroGramNodeLister();

  int SizeRows() const { return rows; }
  int SizeCols() const { return cols; }
  // The item shown in row (1 to SizeRows()); -99 outside that range.
  int GetRowID(int row) const;
  // The merge height of the cell; -99 where no merge stands.
  float GetCellValue(int row, int column) const;
  // The border bits of the cell; 0 where there is no cell.
  int GetCellBorders(int row, int column) const;
  // Whether row is the last row of a leaf.
  bool IsBreak(int row) const;

private:
  // Lists the tree below root in post-order without recursion.
  void ListNode(const DendroGramNode* root);
  void AddHorizontal(int row, int fromColumn, int toColumn);
  void AddVertical(int column, int fromRow, int toRow);

  // Merge heights by (row, column).
  std::map<std::pair<int, int>, float> values;
  // Runs of cells with bit 1, per row, and with bit 2, per column: closed
  // ranges of columns and of rows.
  std::map<int, std::vector<std::pair<int, int>>> horizontal;
  std::map<int, std::vector<std::pair<int, int>>> vertical;
  int rows = 0;
  int cols = 0;
  std::vector<int> rowIDs;
  std::set<int> breaks;
};

}  // namespace DendroGram
