#pragma once
// Cross-validation of O2PLS: chooses the numbers of predictive components,
// Y-orthogonal X components and X-orthogonal Y components (or validates
// the numbers the caller fixed), and keeps the cross-validated results the
// model library stores with the model: Q2 values, significance codes, and
// the scores, weights and loadings of every group model, sign-aligned
// across groups. Everything is computed in the constructor, on the calling
// thread.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCProgress;
class NCO2PLS;

// The results the model keeps. Score matrices (Tcv, Ucv, Tocv, Uocv) have
// one row per group and one column per observation: row g+1 holds the
// predicted scores of the observations of group g and the fitted scores of
// the others in the model of group g. Loading and weight lists hold one
// matrix per component with one row per group.
class O2PLSCVResults {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Codes;
  typedef std::vector<Matrix> MatrixList;

  O2PLSCVResults();
  O2PLSCVResults(const O2PLSCVResults& other);
  O2PLSCVResults& operator=(const O2PLSCVResults& other);
  virtual ~O2PLSCVResults();

  // After the model library flipped predictive components of its model:
  // one flag per predictive component for the T side (T, P, W) and one for
  // the U side (U, C, Q). Every stored quantity of a flagged component
  // takes the flipped sign, and each group's inner relations follow.
  void FlipPredictiveModel(const std::vector<bool>& tSide, const std::vector<bool>& uSide);

  Vector Q2Cum;
  Matrix Q2YVarCum;
  Vector Q2XSideOrtho;
  Vector Q2YSideOrtho;
  int PredComps = -1;
  int XSideOrthoComps = -1;
  int YSideOrthoComps = -1;
  MatrixList Tcv;
  MatrixList Ucv;
  MatrixList Pcv;
  MatrixList Wcv;
  MatrixList Ccv;
  MatrixList Qcv;
  MatrixList Scv;
  MatrixList Rcv;
  MatrixList Tocv;
  MatrixList Pocv;
  MatrixList Wocv;
  MatrixList Uocv;
  MatrixList Cocv;
  MatrixList Qocv;
  MatrixList Lambdacv;
  MatrixList XLambdacv;
  Codes PredSignificance;
  Codes XSideOrthoSignificance;
  Codes YSideOrthoSignificance;
  Matrix PressByGroup;
};

class O2PLSCrossValidation : public O2PLSCVResults {
 public:
  typedef NCIntegralVector<int, -99> Groups;

  // A, aX, aY: fixed numbers when >= 0, chosen when negative; all or none
  // must be fixed. groups: one group number per observation, or null for
  // the default grouping into groupCount groups. progress may be null.
  O2PLSCrossValidation(const Matrix* X, const Matrix* Y, int groupCount, NCProgress* progress, const Groups* groups,
                       int iterationLimit, int A, int aX, int aY);
  O2PLSCrossValidation(const O2PLSCrossValidation& other);
  O2PLSCrossValidation& operator=(const O2PLSCrossValidation& other);
  ~O2PLSCrossValidation() override;

  const O2PLSCVResults& GetResults() const { return *this; }

  // The gain in Q2 a component must bring; the arguments are not used.
  static float GetQ2Lim(int observations, int components);

 private:
  struct CVData;
  class Calculation;

  int iterationLimit;
  int numberOfObservations;
};
