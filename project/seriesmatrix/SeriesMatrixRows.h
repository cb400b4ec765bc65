#pragma once
// Row builders shared by the component-wise matrices of GetProjectDataMatrix.
#include <list>
#include <memory>

#include "numeric/containers/NCDataMatrix.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"

namespace seriesmatrix {

constexpr float kMissingValue = -99.0f;

// One row per listed component k (first..last without a list); a component
// outside first..last is never asked for and gives a row of -99 as wide as
// columns.
template <class RowOf>
std::unique_ptr<NCDataMatrix<float>> ComponentRows(const std::list<int>* comps, int first, int last, int columns,
                                                   RowOf rowOf) {
  const std::shared_ptr<const std::list<int>> walk = GetProjectDataMatrix::ListOrRange(first, last, comps);
  auto result = std::make_unique<NCDataMatrix<float>>(0, columns, kMissingValue);
  result->ReserveRows(static_cast<int>(walk->size()));
  for (int k : *walk) {
    if (k >= first && k <= last)
      result->InsertRow(result->SizeRows() + 1, rowOf(k));
    else
      result->InsertRow(result->SizeRows() + 1, NCDataVector<float>(columns, kMissingValue));
  }
  return result;
}

// As ComponentRows, cell by cell: cell (r, k) is cellOf(component, k).
template <class CellOf>
std::unique_ptr<NCDataMatrix<float>> ComponentCells(const std::list<int>* comps, int first, int last, int columns,
                                                    CellOf cellOf) {
  const std::shared_ptr<const std::list<int>> walk = GetProjectDataMatrix::ListOrRange(first, last, comps);
  auto result = std::make_unique<NCDataMatrix<float>>(static_cast<int>(walk->size()), columns, kMissingValue);
  int r = 0;
  for (int c : *walk) {
    ++r;
    if (c < first || c > last) continue;
    for (int k = 1; k <= columns; ++k) (*result)(r, k, cellOf(c, k));
  }
  return result;
}

}  // namespace seriesmatrix
