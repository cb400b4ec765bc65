#pragma once
// An n-dimensional array of int built as a tree: an inner node holds its
// children, a bottom node its values. A dimension list gives the shape, the
// innermost dimension first; an index list holds one 1-based index per
// dimension in the same order.
//
// Copies share the nodes: a value set through one copy is seen by all.
// Shape mismatches and indices outside their dimension raise Exception
// with "dimension error".
#include <memory>
#include <vector>

class NDimensionalMatrix {
public:
  typedef std::vector<int> DimensionList;
  typedef std::vector<int> IndexList;

  // A node of `level` dimensions (all of them when level <= 0), every value
  // set to value.
  NDimensionalMatrix(const DimensionList& dimensions, int value, int level = 0);
  NDimensionalMatrix(const NDimensionalMatrix& other) = default;
  NDimensionalMatrix& operator=(const NDimensionalMatrix& other) = default;
  ~NDimensionalMatrix() = default;

  // level < 0 means the length of the index list.
  int Get(const IndexList& index, int level = -1) const;
  void Set(const IndexList& index, int value, int level = -1);

private:
  typedef std::vector<std::shared_ptr<NDimensionalMatrix>> ChildList;
  typedef std::vector<int> LeafList;

  // The value slot at the index, or an error.
  int& Slot(const IndexList& index, int level) const;

  std::shared_ptr<ChildList> children;
  std::shared_ptr<LeafList> leaves;
};
