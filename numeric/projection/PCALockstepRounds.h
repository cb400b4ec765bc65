#pragma once
// The cross-validation rounds of a PCA component on a complete residual
// matrix, iterated side by side: every round still iterating takes part in
// one shared pass E P for its scores and one shared pass E' T for its next
// loadings, so the matrix is read for all of them rather than once per
// round (FloatSkinnyProducts.h); on a narrow matrix (a few thousand
// columns) both products come from one read per iteration.
//
// A rows round of group g fits on the observations outside g, starting
// from the scores of the full component's loadings; a columns round of
// group g fits on every observation with the variables of g left out,
// starting from the full component's scores. Each round takes the
// iteration, normalisation, convergence test and limit of NCPCA; a round
// that has converged leaves the later passes. The numbers agree with
// separate fits to rounding; they do not depend on the number of threads.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class CVRoundProgress;

class PCALockstepRounds {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // How the shared products sum: in float over short runs before double
  // sums, as the fit's one-read iteration does (FloatSkinnyProducts.h), or
  // in double throughout.
  enum class Sums { Float, Double };

  // E is N x K; groups give every observation and variable a group from 0
  // to G - 1; pFull (K) and tFull (N) are the full component.
  PCALockstepRounds(const Matrix& E, const Groups& observationGroups, const Groups& variableGroups, int G,
                    const Vector& pFull, const Vector& tFull, int limit, Sums sums = Sums::Float);

  // Whether the rounds can be run side by side: a complete matrix and full
  // component, at least two observations in every rows round.
  bool Applies() const;

  // Runs the rounds: loadings[g] is the rows round's loading vector (K),
  // scores[g] the columns round's score vector (N), both as the fits leave
  // them (no sign or scale applied). False, with nothing given, when some
  // round meets a number the iteration cannot form (a zero vector, an
  // overflow): separate fits decide what that gives. shown, when given,
  // moves from 0 to G with every iteration of the rounds (each round's
  // share by the iterations it made of the most it may make, all of it
  // once it ends); a break request raises the error an aborted component
  // gives.
  bool Run(std::vector<Vector>& loadings, std::vector<Vector>& scores, CVRoundProgress* shown) const;

 protected:
  const Matrix& m_E;
  const Groups& m_observationGroups;
  const Groups& m_variableGroups;
  int m_G;
  const Vector& m_pFull;
  const Vector& m_tFull;
  int m_limit;
  Sums m_sums;
};
