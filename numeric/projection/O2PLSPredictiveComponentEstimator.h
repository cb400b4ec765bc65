#pragma once
// How many joint (predictive) components an O2PLS model of X and Y should
// have, judged on the cross-product Y'X alone: components are direction
// pairs taken from Y'X, and their number is chosen by how well the
// components of each cross-validation group's training rows reproduce Y'X.
// Also gives the per-block Q2 and R2. Everything runs in the constructor.
#include "numeric/containers/NCDataMatrix.h"

class O2PLSPredictiveComponentEstimator {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // X and Y: the same rows and no missing values (otherwise NCError).
  // groups: one group number per observation, or null for the default
  // grouping into groupCount groups (a vector of another length raises
  // NCError). components: 0 computes nothing, < 0 chooses the number,
  // > 0 computes exactly that many.
  O2PLSPredictiveComponentEstimator(const Matrix* X, const Matrix* Y, int groupCount, const Groups* groups,
                                    int components);
  O2PLSPredictiveComponentEstimator(const O2PLSPredictiveComponentEstimator& other);
  O2PLSPredictiveComponentEstimator& operator=(const O2PLSPredictiveComponentEstimator& other);
  ~O2PLSPredictiveComponentEstimator();

  int GetNumberOfPredictiveComponents() const { return m_components; }
  Vector GetQ2() const { return m_Q2; }
  Vector GetQ2X() const { return m_Q2X; }
  Vector GetQ2Y() const { return m_Q2Y; }
  Vector GetR2() const { return m_R2; }
  Vector GetR2X() const { return m_R2X; }
  Vector GetR2Y() const { return m_R2Y; }
  Groups GetSignificance() const { return m_significance; }

  // The smallest gain in Q2 that makes a component significant.
  static float GetQ2Lim();

 private:
  void CrossValidate(const Matrix& X, const Matrix& Y, const Groups& groups, int requested);
  void FitWholeData(const Matrix& X, const Matrix& Y);
  void CutTo(int length);

  Vector m_Q2;
  Vector m_Q2X;
  Vector m_Q2Y;
  Vector m_R2;
  Vector m_R2X;
  Vector m_R2Y;
  int m_components = 0;
  Groups m_significance;
};
