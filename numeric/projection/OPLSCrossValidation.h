#pragma once
// Cross-validation of an OPLS model, component by component. The
// observations are divided into R groups; in round r the observations of
// group r are left out, an OPLS model is fitted to the others and the
// left-out observations are predicted with it. From the predictions of all
// rounds come the cumulative Q2 of the whole Y block and of every Y column.
//
// The first cross-validation fits the predictive components in every round;
// every later step adds one orthogonal component in every round, continuing
// from the round models kept in OPLSCrossvalidationData, so no round model
// is ever refitted from scratch.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/projection/OPLSCrossvalidationData.h"

class NCOPLS;
class NCProgress;

class OPLSCrossValidation {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  // The first cross-validation: predictive components in every round.
  // progress and groups may be null (groups: observation i in group i mod
  // R). A predictive count or a number of rounds below 1, or a group vector
  // shorter than the observations, raises NCError.
  OPLSCrossValidation(const Matrix* X, const Matrix* Y, int predictiveComponents, int rounds, NCProgress* progress,
                      Groups* groups);
  // A continuation from stored round models; fits nothing. Stored data that
  // does not fit the blocks raises NCError.
  OPLSCrossValidation(const Matrix* X, const Matrix* Y, const OPLSCrossvalidationData* data, Groups* groups);
  OPLSCrossValidation(const OPLSCrossValidation&) = default;
  OPLSCrossValidation& operator=(const OPLSCrossValidation&) = default;
  ~OPLSCrossValidation();

  // One more orthogonal component in every round; predictions and Q2 anew.
  void NextComponent(NCProgress* progress);

  const OPLSCrossvalidationData* GetData() const { return &data; }
  const Vector* GetQ2YVarCum() const { return &Q2YVarCum; }
  const Vector* GetSSYcv() const { return &SSYcv; }
  const Vector* GetSSYcvOriginal() const { return &SSYcvOriginal; }
  const std::vector<Matrix>* GetTSets() const { return &TSets; }
  const Matrix* GetToSet() const { return &ToSet; }
  const Matrix* GetYPred() const { return &YPred; }
  const Groups* GetGroups() const { return &groups; }
  float GetQ2TotCum() const { return Q2TotCum; }
  int SizeCVRounds() const { return cvRounds; }
  Matrix GetYPredResiduals() const;
  // Orthogonal components of the round models; -1 before any fit.
  int SizeOComponents() const;
  float GetQ2Lim() const;

 private:
  void Setup(const Matrix* X, const Matrix* Y, Groups* groups);
  void RunRounds(NCProgress* progress, bool first);
  void GetGroupMatrices(int r, Matrix& trainX, Matrix& trainY, Matrix& leftOutX, std::vector<int>& leftOut,
                        std::vector<int>& training) const;
  void SaveModelMatrices(NCOPLS& model, int r);
  void SaveGroupResults(NCOPLS& model, const Matrix& leftOutX, const std::vector<int>& leftOut,
                        const std::vector<int>& training, int r);
  void CalculateQ2();

  Matrix X;
  Matrix Y;
  OPLSCrossvalidationData data;
  int cvRounds = 0;
  Matrix YPred;
  int predictiveComponents = 0;
  Vector SSYcv;
  std::vector<Matrix> TSets;
  Matrix ToSet;
  Vector SSYcvOriginal;
  float Q2TotCum = -99.0f;
  Vector Q2YVarCum;
  Groups groups;
};
