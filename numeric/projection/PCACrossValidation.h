#pragma once
// Cross-validation of the newest component of a PCA fit. Each group is left
// out twice: as a group of observations (loadings estimated without them)
// and as a group of variables (scores estimated without them), so that
// every residual cell is predicted from a loading and a score that never
// saw it. Gives PRESS, Q2 per variable and in total, the cumulative Q2 and
// the significance limit of the component.
//
// Made after NCPCA::NextComponent and before NCPCA::CalculateResiduals, so
// that the residuals still hold the component. The fit is not owned.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCPCA;
class CVRoundProgress;
class PCAGramRounds;
class NCProgress;

class PCACrossValidation {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // G = the smallest of groups, N and K. A null group vector is replaced by
  // the default one (element i in group i mod G). A group vector that does
  // not give every observation (variable) a group from 0 to G - 1 raises
  // NCError, and so does a group that holds every observation or every
  // variable: nothing would be left to fit on.
  PCACrossValidation(NCPCA* model, int groups, const Groups* observationGroups, const Groups* variableGroups);
  // For a later component: the cumulative values continue from the given
  // ones of the previous component.
  PCACrossValidation(NCPCA* model, float previousQ2TotCum, const Vector& previousQ2XVarCum, int groups,
                     const Groups* observationGroups, const Groups* variableGroups);

  // Cross-validates the model's newest component. reference holds one value
  // per variable: it decides the cumulative Q2 of a variable with nothing
  // left to predict. A break request, polled before every round and by
  // the rounds' fits, gives NCError "PC component aborted."; the object is
  // then incomplete.
  void NextComponent(const Vector& reference, NCProgress* progress);

  // How the rounds of a complete residual matrix are run: on Gram matrices
  // of the variables where the table is tall and narrow enough
  // (PCAGramRounds, PCAGramIteration::Suits), otherwise side by side,
  // sharing each read of the matrix among them (PCALockstepRounds), or one
  // fit per round as for tables with missing cells. Side by side, the
  // shared products sum in float over short runs (Automatic, SideBySide)
  // or in double throughout (SideBySideDouble). Gram takes the Gram
  // matrices for every complete table, SideBySide never. The numbers agree
  // to rounding; the paths besides Automatic are there for comparison.
  // Process-wide.
  enum class RoundPath { Automatic, PerRound, SideBySideDouble, SideBySide, Gram };
  static void SetRoundPath(RoundPath path);
  static RoundPath GetRoundPath();
  // Whether the newest component's rounds ran side by side.
  bool UsedSharedPasses() const { return m_sharedPasses; }
  // Whether they ran on Gram matrices.
  bool UsedGramMatrices() const { return m_gramRounds; }
  // Whether the prediction's sums came from the read that formed the
  // rounds' scores (Gram rounds without the residuals).
  bool PredictedInRounds() const { return m_predictedInRounds; }

  // The significance limit of component a; N and K are those of the
  // model's residuals now.
  float GetQ2Lim(int a, bool flag) const;

  const Matrix& GetPSet() const { return m_PSet; }
  const Matrix& GetTSet() const { return m_TSet; }
  const Vector& GetQ2XVar() const { return m_Q2XVar; }
  const Vector& GetQ2XVarCum() const { return m_Q2XVarCum; }
  // N x K; every cell missing until a component has been cross-validated.
  const Matrix& GetXPredResiduals() const;
  // Whether NextComponent forms the prediction residuals (on by default); a
  // caller that needs only the Q2 figures spares a table's worth of rows.
  // Off, GetXPredResiduals has every cell missing.
  void SetFormResiduals(bool on);
  NCPCA* GetModel() const { return m_model; }
  int GetGroups() const { return m_groupCount; }
  float GetQ2Tot() const { return m_Q2Tot; }
  float GetQ2TotCum() const { return m_Q2TotCum; }
  const Groups& GetObservationGroups() const { return m_observationGroups; }
  const Groups& GetVariableGroups() const { return m_variableGroups; }

 private:
  // The rounds of every group: loadings without its observations into
  // PSet, scores without its variables into TSet.
  void RoundsInOrder(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown);
  void RoundsInParallel(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown);
  // The same rounds side by side on a complete matrix; false, with nothing
  // stored, where they do not apply.
  bool RoundsInLockstep(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown);
  // Sums of squares and PRESS of every variable over the cells with both
  // estimates, and the prediction residuals.
  void Predict(std::vector<double>& ss, std::vector<double>& press);
  // The Gram rounds' scores, their signs and scale, and Predict's sums
  // (without the residuals) from one read of E instead of two: TSet and
  // PSet as RoundsInLockstep makes them, the sums in m_roundSS and
  // m_roundPress, with the bits of the separate passes. False, with
  // nothing stored, where a value leaves the range or a sign is too close
  // to call without the separate passes.
  bool ScoresAndPredictionInOneRead(const PCAGramRounds& rounds, const Vector& pFull, const Vector& tFull,
                                    CVRoundProgress& shown);

  Matrix m_PSet;
  Matrix m_TSet;
  Vector m_Q2XVar;
  Vector m_Q2XVarCum;
  // Formed by Predict; before that, on the first request (so that a
  // cross-validation made and used for one component allocates it once).
  mutable Matrix m_XPredResiduals;
  // Predict's sums where the rounds formed them (ScoresAndPredictionInOneRead).
  bool m_predictedInRounds = false;
  std::vector<double> m_roundSS, m_roundPress;
  bool m_formResiduals = true;
  bool m_gramRounds = false;
  NCPCA* m_model;
  int m_groupCount = 0;
  int m_rows = 0;     // N and K of the residuals when made
  int m_columns = 0;
  float m_Q2Tot = 0.0f;
  float m_Q2TotCum = 0.0f;
  bool m_sharedPasses = false;
  Groups m_observationGroups;
  Groups m_variableGroups;
};
