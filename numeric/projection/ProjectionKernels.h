#pragma once
// Small helpers the PCA and PLS fitters share: dot products over present
// pairs, selecting rows, growing and shrinking the per-component matrices.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class ProjectionKernels {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // Ten times the smallest normal float: below it a sum of squares does not
  // divide.
  static constexpr double kTinySS = 1.1754944e-37;
  // The iteration limit of the fits the library starts on its own: the
  // cross-validation rounds, the missing-value estimation and the O2PLS
  // loadings.
  static constexpr int kIterationLimit = 200;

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
  // A matrix without rows, of the given number of columns, with room
  // reserved for reserve rows.
  static Matrix EmptyRows(int columns, int reserve);
  // A new matrix without rows, of the given number of columns.
  static std::unique_ptr<Matrix> EmptyMatrix(int columns);
  // A new copy of m, or a new empty matrix when m is null.
  static std::unique_ptr<Matrix> CopyOf(const Matrix* m);

  // The sum of squares of y - t c' (float, one-component residuals), with
  // the bits of y.AddVprimV(t, c, -1) followed by GetSS() on a copy, but
  // without forming the copy: the cross-validation rounds need only the
  // sum, and read y while other rounds read it too.
  static double ResidualSS(const Matrix& y, const Vector& t, const Vector& c);
  // What an NCPLSPred on x with the one-component weights w, loadings c and
  // the tolerance gives after its first CalcNextComponent: the scores t
  // and the Y predictions (row-major, x's rows times c's length), with the
  // same bits; x is only read, its residuals are not formed.
  static void PredictFirstComponent(const Matrix& x, const Vector& w, const Vector& c, float tolerance, Vector& t,
                                    std::vector<float>& yHat);

  // 1 - part / whole as a float, or missing where whole is not positive or
  // the quotient is no finite number (a block or a cross-product without
  // variation).
  static float OneMinusRatio(double part, double whole);
};
