/*
 * Builds the tree recursively, one level per dimension, and walks down it for both reads and
 * writes. Get and Set share Slot, which checks each index before following it, so a failed Set
 * changes nothing.
 */
#include "numeric/linalg/NDimensionalMatrix.h"

#include "utilities/Exception.h"

namespace {

[[noreturn]] void DimensionError() {
  throw Exception(CString("dimension error"));
}

}  // namespace

NDimensionalMatrix::NDimensionalMatrix(const DimensionList& dimensions, int value, int level) {
  const int count = static_cast<int>(dimensions.size());
  if (count == 0) DimensionError();
  if (level <= 0) level = count;
  if (level > count) DimensionError();
  const int size = dimensions[static_cast<std::size_t>(level - 1)];
  if (size < 0) DimensionError();
  if (level == 1) {
    leaves = std::make_shared<LeafList>(static_cast<std::size_t>(size), value);
    return;
  }
  children = std::make_shared<ChildList>();
  children->reserve(static_cast<std::size_t>(size));
  for (int c = 0; c < size; ++c)
    children->push_back(std::make_shared<NDimensionalMatrix>(dimensions, value, level - 1));
}

int& NDimensionalMatrix::Slot(const IndexList& index, int level) const {
  if (level < 0) level = static_cast<int>(index.size());
  if (level > static_cast<int>(index.size())) DimensionError();
  const NDimensionalMatrix* node = this;
  while (level >= 2 && node->children) {
    // The outermost index comes last: with dimensions {3, 2}, the index {3, 1} takes child 0, then
    // value 2.
    const int k = index[static_cast<std::size_t>(level - 1)];
    if (k < 1 || k > static_cast<int>(node->children->size())) DimensionError();
    node = (*node->children)[static_cast<std::size_t>(k - 1)].get();
    --level;
  }
  // An index list that is too short stops at an inner node without leaves, one too long stops with
  // level still above 1, an empty one has level 0; all fail here, before index[0] is read.
  if (level != 1 || !node->leaves) DimensionError();
  const int k = index[0];
  if (k < 1 || k > static_cast<int>(node->leaves->size())) DimensionError();
  return (*node->leaves)[static_cast<std::size_t>(k - 1)];
}

int NDimensionalMatrix::Get(const IndexList& index, int level) const {
  return Slot(index, level);
}

void NDimensionalMatrix::Set(const IndexList& index, int value, int level) {
  Slot(index, level) = value;
}
