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
