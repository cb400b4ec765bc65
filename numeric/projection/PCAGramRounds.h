#pragma once
// The cross-validation rounds of a PCA component on a complete residual
// matrix with many more observations than variables, iterated on Gram
// matrices (PCAGramIteration.h): one read of the matrix gives the Gram
// matrix of every group of observations, a rows round takes the sum of the
// others' and a columns round the whole one with its group's variables left
// out, and a second read gives the columns rounds' scores. The rounds are
// those of PCALockstepRounds, with its starts, stop test, limit and
// conditions (Applies); the numbers agree with it to rounding and do not
// depend on the number of threads. Which tables they pay on is the
// caller's choice (PCAGramIteration::Suits).
#include "numeric/projection/PCALockstepRounds.h"

class PCAGramRounds : public PCALockstepRounds {
 public:
  // groupGrams, where given, are the observation groups' Gram matrices of
  // E (NCPCA::GroupGrams), formed already; the rounds then read E only for
  // their scores and their start.
  PCAGramRounds(const Matrix& E, const Groups& observationGroups, const Groups& variableGroups, int G,
                const Vector& pFull, const Vector& tFull, int limit,
                const std::vector<double>* groupGrams = nullptr)
      : PCALockstepRounds(E, observationGroups, variableGroups, G, pFull, tFull, limit), m_groupGrams(groupGrams) {}

  // As PCALockstepRounds::Run, on the Gram matrices; shown moves to G / 2
  // as the rounds' iterations end, and on to G with the read for the
  // scores.
  bool Run(std::vector<Vector>& loadings, std::vector<Vector>& scores, CVRoundProgress* shown) const;
  // The part of Run that does not read E for the scores: the rows rounds'
  // loadings, and the columns rounds' last loadings with their p'p, from
  // which Run forms the columns rounds' scores E p / p'p. False as Run is.
  // shown ends at G / 2.
  bool RunLoadings(std::vector<Vector>& loadings, std::vector<Vector>& columnLoadings, std::vector<double>& pp,
                   CVRoundProgress* shown) const;

 private:
  const std::vector<double>* m_groupGrams;
};
