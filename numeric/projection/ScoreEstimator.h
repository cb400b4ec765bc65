#pragma once
// Scores of one new observation from a set of PCA loadings. A complete
// observation is projected on the loadings one component after the other;
// one with missing values gets its scores from a small PLS regression of
// its present values on the loadings of those variables, so that they stay
// defined however many values are missing.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class ScoreEstimator {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  // Pprim: A x K loadings, one component per row.
  ScoreEstimator(const Matrix& Pprim, int iterationLimit);

  // Writes the A scores of x (K values) into column `column` of Tprim (A
  // rows). Nothing happens when there are no loadings. Never throws for a
  // bad observation: a failed inner fit gives the scores found so far, and
  // no fitted component gives scores of 0. A shape that does not fit raises
  // NCError.
  void GetT(Matrix& Tprim, int column, const Vector& x) const;

  // The scores of every row of X (N x K) into the columns of Tprim (A x N):
  // the same numbers, bit for bit, as GetT row by row. A row whose share of
  // missing values is above tolerance keeps what Tprim holds. Complete rows
  // are projected eight at a time over contiguous memory, by blocks of rows
  // on the process's threads; rows with missing values then go one by one
  // on the calling thread (their inner fit copies the loadings, whose use
  // counts are not shared safely between threads).
  void GetTOfRows(Matrix& Tprim, const Matrix& X, float tolerance) const;

  int GetIterationLimit() const { return m_iterationLimit; }

 private:
  void EstimateWhitoutMisVal(Matrix& Tprim, int column, const Vector& x) const;
  void EstimateWhitMisVal(Matrix& Tprim, int column, const Vector& x) const;

  Matrix m_P;  // K x A: one row per variable
  // The same loadings one component after the other (A runs of K), so that
  // a complete observation, the report's common case over every row of a
  // table, is projected over contiguous memory.
  std::vector<float> m_components;
  int m_iterationLimit;
};
