#pragma once
// OPLS: an X and a Y block measured on the same observations, with X split
// into a predictive part (A components whose scores predict Y) and a
// Y-orthogonal part (orthogonal components that belong to the whole model).
//
// The fit grows one step at a time: the first NextComponent fits the
// predictive components only; every further call removes one more
// orthogonal component from X (and its Y loadings from Y) and refits the
// predictive components on what is left. Every refit is kept, so entry k of
// the weight, loading and Y-loading lists belongs to the model with k
// orthogonal components (entry 0 first). Missing values (-99) are allowed
// in both blocks. Score, weight and loading matrices hold one component per
// row.
#include <set>
#include <utility>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCProgress;

class NCOPLS {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef std::vector<Matrix> MatrixList;

  // Copies both blocks; nothing is fitted. predictiveComponents above 0 is
  // cut to min(n, M); 0 or less asks for an automatic choice at the first
  // fit. Null blocks or blocks of different numbers of observations raise
  // NCError.
  NCOPLS(const Matrix* X, const Matrix* Y, int predictiveComponents, int iterationLimit);
  // A fitted model rebuilt from its stored lists and orthogonal matrices;
  // the stored orthogonal parts are removed from the blocks again. W and P
  // need an entry for every number of orthogonal components up to the rows
  // of Wo, and shapes that do not fit the blocks raise NCError.
  NCOPLS(const Matrix* X, const Matrix* Y, const MatrixList* W, const MatrixList* P, const MatrixList* C,
         const Matrix* Wo, const Matrix* Po, const Matrix* Co, int predictiveComponents, int iterationLimit);
  NCOPLS(const NCOPLS&) = default;
  NCOPLS& operator=(const NCOPLS&) = default;
  ~NCOPLS();

  // The predictive components when none are fitted yet, otherwise one more
  // orthogonal component and a refit of the predictive ones. progress may
  // be null. A refused progress call raises NCError of level 2.
  void NextComponent(NCProgress* progress);

  const Matrix* GetTprim() const { return &Tprim; }
  const Matrix* GetUprim() const { return &Uprim; }
  const Matrix* GetTOprim() const { return &TOprim; }
  const Matrix* GetPOprim() const { return &POprim; }
  const Matrix* GetCOprim() const { return &COprim; }
  const Matrix* GetWOprim() const { return &WOprim; }
  const Matrix* GetUOprim() const { return &UOprim; }
  const MatrixList* GetWMatrices() const { return &WMatrices; }
  const MatrixList* GetPMatrices() const { return &PMatrices; }
  const MatrixList* GetCMatrices() const { return &CMatrices; }
  // The latest entry of each list; NCError before the first fit.
  const Matrix* GetWprim() const;
  const Matrix* GetPprim() const;
  const Matrix* GetCprim() const;
  int SizeComponents() const { return Tprim.SizeRows(); }
  int SizeOrthogonalComponents() const { return TOprim.SizeRows(); }
  int GetPasses() const { return passes; }
  int GetPredictiveComponents() const { return predictiveComponents; }

  // Residuals of the whole model: the blocks without their orthogonal parts
  // and without T P' (T C') of the latest predictive fit.
  Matrix GetXResiduals() const;
  Matrix GetYResiduals() const;

  // Sign changes, for aligning models with each other. The Y scores are
  // left as they are. A component that does not exist raises NCError.
  void NegateOComp(int a);
  void NegatePredictiveComp(int a);

 private:
  typedef std::set<std::pair<int, int>> CellSet;

  void CalcOPLS(NCProgress* progress);
  void CatchUp();
  static void FillMatrix(Matrix& m, const CellSet& cells, float value);
  static void FindMissingValue(const Matrix& m, CellSet& cells);
  // The weights of the cross-product S: A rows of unit length.
  Matrix WeightsFromCrossProduct(const Matrix& S, const Matrix* previousW);

  Matrix X;
  Matrix Y;
  MatrixList WMatrices;
  Matrix Tprim;
  Matrix Uprim;
  MatrixList PMatrices;
  MatrixList CMatrices;
  Matrix TWprim;
  Matrix TOprim;
  Matrix POprim;
  Matrix COprim;
  Matrix WOprim;
  Matrix UOprim;
  CellSet xMissingCells;
  CellSet yMissingCells;
  int iterationLimit = 0;
  int passes = 0;
  int predictiveComponents = 0;
};
