#pragma once
// Cross-validation of the newest component of a PLS fit: the observations
// are split into groups, and for each group a one-component PLS fitted on
// the other observations' current residuals predicts the left-out ones.
// Gives PRESS, Q2 per response and in total, the cumulative Q2, and the
// per-group weights, loadings, Y weights and scores.
//
// Made after NCPLS::NextComponent and before NCPLS::CalculateResiduals, so
// that the residuals still hold the component. The fit is not owned.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCPLS;
class NCProgress;

// What one group's round gives: its fit on the other observations and the
// predictions of its own. Rounds fitted in shared passes leave trainRows
// and trainT empty: merging a round does not read them.
struct PLSRoundData {
  std::vector<int> testRows, trainRows;
  NCDataVector<float> trainT, testT, w, c, p;
  NCDataVector<float> scores;  // the TSet row: trainT at the training rows, testT at the test rows
  std::vector<float> yHat;  // test row r, response m at (r - 1) * M + m - 1
  double ssyOriginal = 0.0;  // training Y before the fit
  double ssy = 0.0;          // and after
};

class PLSCrossValidation : public virtual UStreamBase {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // G = the smaller of groups and N. A null group vector is replaced by
  // the default one (observation i in group i mod G). Fewer than one group,
  // or a group vector that does not give every observation a group, raise
  // NCError.
  PLSCrossValidation(NCPLS* model, int groups, const Groups* observationGroups);
  // For a later component: the cumulative values continue from the given
  // ones of the previous component.
  PLSCrossValidation(NCPLS* model, float previousQ2TotCum, const Vector& previousQ2YVarCum, int groups,
                     const Groups* observationGroups);

  // Cross-validates the model's newest component. w is its weight vector:
  // it starts every group's fit and gives the sign of its results.
  // reference holds one value per Y variable: it decides the cumulative Q2
  // of a variable with nothing left to predict. A group whose other
  // observations are none cannot be fitted: NCError. A break request is
  // polled between the rounds (not inside a group's fit) and gives NCError
  // "PLS component aborted." of level 2; the object is then incomplete.
  void NextComponent(const Vector* w, int iterationLimit, const Vector& reference, NCProgress* progress, bool silent);

  // On (the default), a table without missing cells has all its rounds
  // fitted together, sharing every read of the X residuals; off, or with
  // missing cells, the rounds are fitted one by one. Both give the same
  // results up to rounding.
  void SetSharedPasses(bool on) { m_sharedPasses = on; }

  // 0.05 up to 100 observations, else 0.
  float GetQ2Lim() const;

  // Made on each call from the residuals kept as columns: the fit itself
  // needs only their sums of squares, and a tall matrix costs an
  // allocation per row. All missing before NextComponent.
  Matrix GetYPredResiduals() const;
  const Matrix& GetWSet() const { return m_WSet; }
  const Matrix& GetCSet() const { return m_CSet; }
  const Matrix& GetPSet() const { return m_PSet; }
  const Vector& GetTPred() const { return m_TPred; }
  const Matrix& GetTSet() const { return m_TSet; }
  const Vector& GetQ2YVar() const { return m_Q2YVar; }
  const Vector& GetQ2YVarCum() const { return m_Q2YVarCum; }
  const Vector& GetSSY() const { return m_SSY; }
  const Vector& GetSSYOriginal() const { return m_SSYOriginal; }
  NCPLS* GetModel() const { return m_model; }
  int GetGroups() const { return m_groupCount; }
  float GetQ2Tot() const { return m_Q2Tot; }
  float GetQ2TotCum() const { return m_Q2TotCum; }
  const Groups& GetObservationGroups() const { return m_observationGroups; }

 private:
  // One group's fit and prediction. Only reads the three matrices, so they
  // may share their rows with the model's residuals and with other rounds
  // running at the same time.
  static void FitRound(PLSRoundData& round, const Matrix& trainX, const Matrix& trainY, const Matrix& testX,
                       const Vector* w, int iterationLimit, NCProgress* shown, bool silent);
  // Takes a round's results into the sets, in group order. The round's
  // scores of its own observations go into tPred (index = observation).
  void MergeRound(int g, const PLSRoundData& round, const Vector& w, bool firstComponent, std::vector<float>& tPred);
  // Every round's prediction residuals of its own observations, response m
  // of observation i at (m - 1) * (N + 1) + i; the other entries stay as
  // they are. Blocks of observations run as tasks.
  void PredictionResiduals(const std::vector<const PLSRoundData*>& rounds, std::vector<float>& residuals) const;

  // Response m of observation i at (m - 1) * (N + 1) + i; empty before
  // NextComponent.
  std::vector<float> m_predictionResiduals;
  int m_rows = 0;
  int m_responses = 0;
  Matrix m_WSet;
  Matrix m_CSet;
  Matrix m_PSet;
  Vector m_TPred;
  Matrix m_TSet;
  Vector m_Q2YVar;
  Vector m_Q2YVarCum;
  Vector m_SSY;
  Vector m_SSYOriginal;
  NCPLS* m_model;
  int m_groupCount = 0;
  float m_Q2Tot = 0.0f;
  float m_Q2TotCum = 0.0f;
  bool m_sharedPasses = true;
  Groups m_observationGroups;
};
