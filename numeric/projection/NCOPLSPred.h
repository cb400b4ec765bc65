#pragma once
// Applies a fitted OPLS model to new observations: their orthogonal scores
// one orthogonal component at a time, each orthogonal part removed from the
// new rows, then their predictive scores and the prediction of Y. After
// construction the prediction is that of the model without orthogonal
// components; every CalcNextComponent brings it to the model with one more.
// The object copies what it needs and keeps no pointer to the model.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCOPLS;

class NCOPLSPred {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef std::vector<Matrix> MatrixList;

  // New rows X (N x K) and a fitted model.
  NCOPLSPred(const Matrix* X, NCOPLS* model);
  // The same from stored matrices. The C list must not be empty, and shapes
  // that do not fit the new rows raise NCError.
  NCOPLSPred(const Matrix* X, const MatrixList* W, const MatrixList* P, const MatrixList* C, const Matrix* Wo,
             const Matrix* Po, const Matrix* Co);
  NCOPLSPred(const NCOPLSPred&) = default;
  NCOPLSPred& operator=(const NCOPLSPred&) = default;
  ~NCOPLSPred();

  // Applies the next orthogonal component; beyond GetMaxComp it raises
  // NCError and changes nothing.
  void CalcNextComponent();

  const Matrix& GetXOrthoResiduals() const { return XOrtho; }
  const Matrix* GetYPred() const { return &YPred; }
  const Matrix* GetTPred() const { return &TPred; }
  const Matrix* GetTOPred() const { return &TOPred; }
  int GetMaxComp() const { return WOprim.SizeRows(); }
  int SizePComps() const { return TPred.SizeRows(); }
  int SizeOComps() const { return TOPred.SizeRows(); }

 private:
  void Init();
  void Finalise();

  Matrix XOrtho;
  Matrix YPred;
  MatrixList WMatrices;
  MatrixList PMatrices;
  MatrixList CMatrices;
  Matrix WOprim;
  Matrix POprim;
  Matrix COprim;
  Matrix TPred;
  Matrix TOPred;
};
