#pragma once
// Small builders shared by the matrix accessors: a new matrix for the caller,
// one-row matrices, matrices and vectors side by side, and the error texts
// that name the model.
#include <memory>
#include <utility>

#include "numeric/containers/NCDataMatrix.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"

namespace seriesmatrix {

inline std::unique_ptr<NCDataMatrix<float>> NewMatrix(NCDataMatrix<float> values) {
  return std::make_unique<NCDataMatrix<float>>(std::move(values));
}

// The values as a matrix of one row.
inline NCDataMatrix<float> RowMatrix(const NCDataVector<float>& values) {
  NCDataMatrix<float> row(0, values.Size(), -99.0f);
  row.InsertRow(1, values);
  return row;
}

// A new one-row matrix for the caller.
inline std::unique_ptr<NCDataMatrix<float>> NewRowMatrix(const NCDataVector<float>& values) {
  return NewMatrix(RowMatrix(values));
}

// The columns of right appended to left, row by row.
inline NCDataMatrix<float> ColumnsSideBySide(const NCDataMatrix<float>& left, const NCDataMatrix<float>& right) {
  NCDataMatrix<float> joint(left);
  joint.ConcatColumns(right);
  return joint;
}

inline NCDataVector<float> VectorsJoined(const NCDataVector<float>& left, const NCDataVector<float>& right) {
  NCDataVector<float> joint(left);
  for (int i = 1; i <= right.Size(); ++i) joint.push_back(right[i]);
  return joint;
}

// The format holds one %i for the model number.
[[noreturn]] inline void ThrowNamingModel(const char* format, int n) {
  CString text;
  text.Format(format, n);
  throw NCError(text);
}

}  // namespace seriesmatrix
