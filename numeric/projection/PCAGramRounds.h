#pragma once
// The cross-validation rounds of a PCA component on a complete residual
// matrix with many more observations than variables, iterated on Gram
// matrices (PCAGramIteration.h): one read of the matrix gives the Gram
// matrix of every group of observations, a rows round takes the sum of the
// others' and a columns round the whole one with its group's variables left
// out, and a second read gives the columns rounds' scores. The rounds are
// those of PCALockstepRounds, with its starts, stop test and limit; the
// numbers agree with it to rounding and do not depend on the number of
// threads.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCProgress;

class PCAGramRounds {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // E is N x K; groups give every observation and variable a group from 0
  // to G - 1; pFull (K) and tFull (N) are the full component.
  PCAGramRounds(const Matrix& E, const Groups& observationGroups, const Groups& variableGroups, int G,
                const Vector& pFull, const Vector& tFull, int limit);

  // Whether the rounds can be run on Gram matrices: a complete matrix and
  // full component, at least two observations in every rows round. Which
  // tables they pay on is the caller's choice (PCAGramIteration::Suits).
  bool Applies() const;

  // As PCALockstepRounds::Run: loadings[g] the rows round's loadings (K),
  // scores[g] the columns round's scores (N), no sign or scale applied;
  // false, with nothing given, where some number cannot be formed. shown,
  // when given, gets values from 0 to G; a break request raises the error
  // an aborted component gives.
  bool Run(std::vector<Vector>& loadings, std::vector<Vector>& scores, NCProgress* shown) const;

 private:
  const Matrix& m_E;
  const Groups& m_observationGroups;
  const Groups& m_variableGroups;
  int m_G;
  const Vector& m_pFull;
  const Vector& m_tFull;
  int m_limit;
};
