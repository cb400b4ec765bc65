#pragma once
// Small helpers the PCA and PLS fitters share: dot products over present
// pairs, selecting rows, growing and shrinking the per-component matrices.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class ProjectionKernels {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // m', as a new matrix.
  static Matrix Transposed(const Matrix& m);

  // a'b over the positions where both are present; present tells whether
  // there was such a position (the sum is 0 when not).
  static double DotPresent(const Vector& a, const Vector& b, bool* present = nullptr);
  // The rows of m whose group equals (keep true) or differs from (keep
  // false) group, in their order; rows share their storage with m.
  static Matrix SelectRows(const Matrix& m, const Groups& groups, int group, bool keep,
                           std::vector<int>* positions = nullptr);
  // Appends v as the last row of m; an empty m takes v's length.
  static void AppendRow(Matrix& m, const Vector& v);
  // Removes every row of m, keeping its column count.
  static void ClearRows(Matrix& m);
  // Multiplies the last row of m by -1.
  static void NegateLastRow(Matrix& m);
  // The first n rows of m.
  static Matrix FirstRows(const Matrix& m, int n);
};
