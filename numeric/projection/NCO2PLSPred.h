#pragma once
// Predictions of an O2PLS model for new observations, in both directions:
// NCO2PLSYPred predicts Y (and the scores) from new X rows, NCO2PLSXPred
// predicts X from new Y rows. NCO2PLSPred is the engine both run, with the
// roles of the two blocks exchanged. The whole prediction is made by the
// constructor; the objects keep copies of the model's matrices and do not
// refer to the model afterwards.
#include "numeric/containers/NCDataMatrix.h"

class NCO2PLS;

class NCO2PLSPred {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  NCO2PLSPred(const NCO2PLSPred& other);
  ~NCO2PLSPred();

 protected:
  // In the Y direction: P, W, Q, Wo, Po, S and Lambda (one component per
  // row); the X direction passes Q, C, P, Co, Qo, R and XLambda.
  NCO2PLSPred(const Matrix& sourceLoadings, const Matrix& sourceWeights, const Matrix& targetLoadings,
              const Matrix& orthoWeights, const Matrix& orthoLoadings, const Matrix& orthoTargetLoadings,
              const Matrix& inner);
  // Scores the new rows (member m_source, deflated in place to their
  // residual) and fills the prediction with columns columns. Shapes that
  // do not fit together raise NCError.
  void Predict(int columns);

  Matrix m_sourceLoadings;
  Matrix m_sourceWeights;
  Matrix m_targetLoadings;
  Matrix m_orthoWeights;
  Matrix m_orthoLoadings;
  Matrix m_orthoTargetLoadings;
  Matrix m_inner;
  Matrix m_scores;       // A x m
  Matrix m_orthoScores;  // orthogonal components x m
  Matrix m_source;       // the new rows; their residual after Predict
  Matrix m_prediction;   // m x columns

 private:
  void CheckShapes(int columns) const;
};

class NCO2PLSYPred : public NCO2PLSPred {
 public:
  NCO2PLSYPred(const Matrix* newX, const NCO2PLS* model);
  NCO2PLSYPred(const Matrix* newX, const Matrix& P, const Matrix& W, const Matrix& Q, const Matrix& Wo,
               const Matrix& Po, const Matrix& S, const Matrix& Lambda, int columns);
  NCO2PLSYPred(const NCO2PLSYPred& other);
  ~NCO2PLSYPred();

  Matrix GetYPred() const { return m_prediction; }
  Matrix GetT() const { return m_scores; }
  Matrix GetTo() const { return m_orthoScores; }
  // The new X rows without their orthogonal and joint parts.
  const Matrix& GetXResiduals() const { return m_source; }
};

class NCO2PLSXPred : public NCO2PLSPred {
 public:
  NCO2PLSXPred(const Matrix* newY, const NCO2PLS* model);
  NCO2PLSXPred(const Matrix* newY, const Matrix& Q, const Matrix& C, const Matrix& P, const Matrix& Co,
               const Matrix& Qo, const Matrix& R, const Matrix& XLambda, int columns);
  NCO2PLSXPred(const NCO2PLSXPred& other);
  ~NCO2PLSXPred();

  Matrix GetXPred() const { return m_prediction; }
  Matrix GetU() const { return m_scores; }
  Matrix GetUo() const { return m_orthoScores; }
  const Matrix& GetYResiduals() const { return m_source; }
};
