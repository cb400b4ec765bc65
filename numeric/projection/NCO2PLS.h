#pragma once
// O2PLS of two blocks measured on the same observations: a joint
// (predictive) part that X and Y share, a part of X unrelated to Y (the
// Y-orthogonal X components) and a part of Y unrelated to X (the
// X-orthogonal Y components). A pure in-memory computation; not persistent.
//
// Every result matrix holds one component per row: scores are
// components x observations, weights and loadings components x columns.
// The model library calls Fit; the cross-validation drives the same steps
// one at a time (orthogonal components, then the predictive extraction,
// then Finalise).
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"

// Too many components for the data: carries how many fit, so that the
// caller can fit again with those numbers.
class NCO2PLSDimensionalityException : public NCError {
 public:
  enum Flags { XSide = 1, YSide = 2 };

  // flags: XSide, YSide or both; the counts are the predictive components
  // and the dimensions of X unrelated to Y and of Y unrelated to X.
  NCO2PLSDimensionalityException(int flags, int predictive, int xOrthogonal, int yOrthogonal);
  NCO2PLSDimensionalityException(const NCO2PLSDimensionalityException& other);
  NCO2PLSDimensionalityException& operator=(const NCO2PLSDimensionalityException& other);
  ~NCO2PLSDimensionalityException() override;
  // A full copy, so that a cloned exception still carries its counts.
  NCO2PLSDimensionalityException* Clone() const override;

  int GetFlags() const { return m_flags; }
  int GetPredictiveComponents() const { return m_predictive; }
  int GetXSideOrthoComponents() const { return m_xOrthogonal; }
  int GetYSideOrthoComponents() const { return m_yOrthogonal; }

  static CString ComposeMessage(int flags, int xOrthogonal, int yOrthogonal);

 private:
  int m_flags;
  int m_predictive;
  int m_xOrthogonal;
  int m_yOrthogonal;
};

class NCO2PLS {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  NCO2PLS();
  // Copies the blocks. Different row counts or any missing value raise
  // NCError; nothing is kept.
  NCO2PLS(const Matrix& X, const Matrix& Y, bool checkDimensions, int iterationLimit);
  NCO2PLS(const NCO2PLS& other);
  NCO2PLS& operator=(NCO2PLS other);
  ~NCO2PLS();
  void swap(NCO2PLS& other);

  // The whole fit with A predictive, aX Y-orthogonal X and aY X-orthogonal
  // Y components; starts from scratch on a fitted model.
  void Fit(int A, int aX, int aY);
  // Back to the constructed state with the same blocks and settings.
  void UnFit();
  // Releases the working residuals.
  void EndFit();
  // One more orthogonal component on the X side (xSide) or the Y side,
  // given A predictive components. Empties the working residuals, so the
  // predictive components must be extracted again afterwards.
  void NextOrthogonalComponent(bool xSide, int A);

  // The predictive extraction, also used one step at a time.
  void InitPredCompCalculation();
  void NextPredictiveComp();
  void SubtractLastPredictiveComp();
  void CalculatePredictiveComps(int A);
  // Inner relations, R and S, and the test of the orthogonal parts.
  void Finalise();

  const Matrix& GetX() const { return X; }
  const Matrix& GetY() const { return Y; }
  Matrix GetT() const { return T; }
  Matrix GetU() const { return U; }
  Matrix GetP() const { return P; }
  Matrix GetW() const { return W; }
  Matrix GetC() const { return C; }
  Matrix GetQ() const { return Q; }
  Matrix GetTo() const { return To; }
  Matrix GetUo() const { return Uo; }
  Matrix GetPo() const { return Po; }
  Matrix GetWo() const { return Wo; }
  Matrix GetCo() const { return Co; }
  Matrix GetQo() const { return Qo; }
  Matrix GetLambda() const { return Lambda; }
  Matrix GetXLambda() const { return XLambda; }
  Matrix GetR() const { return R; }
  Matrix GetS() const { return S; }

  int SizePredComps() const { return T.SizeRows(); }
  int SizeXSideOrthoComps() const { return To.SizeRows(); }
  int SizeYSideOrthoComps() const { return Uo.SizeRows(); }
  int SizeXColumns() const { return X.SizeColumns(); }
  int SizeYColumns() const { return Y.SizeColumns(); }

  // Sign changes; element i-1 of a list flags component i.
  void FlipPredictiveModel(const std::vector<bool>& tSide, const std::vector<bool>& uSide);
  void FlipXSideModel(const std::vector<bool>& flags);
  void FlipYSideModel(const std::vector<bool>& flags);

  // The K x M coefficients B that predict Y from new X rows as X B.
  static Matrix GetCoefficients(const Matrix& W, const Matrix& P, const Matrix& Wo, const Matrix& Po,
                                const Matrix& Lambda, const Matrix& S, const Matrix& Q);

  // The loading of the first NIPALS principal component of D (one entry per
  // column of D), with the given iteration limit.
  static Vector FirstPCALoading(const Matrix& D, int iterationLimit);

 private:
  static void CalculateOrthogonalComp(const Matrix& M1, const Matrix& M2, Matrix& scores, Matrix& weights,
                                      Matrix& loadings, int A, int iterationLimit);
  void CalculateInnerRelations();

  Matrix X;
  Matrix Y;
  int iterationLimit = 0;
  Matrix T;
  Matrix U;
  Matrix P;
  Matrix W;
  Matrix C;
  Matrix Q;
  Matrix To;
  Matrix Wo;
  Matrix Po;
  Matrix Uo;
  Matrix Co;
  Matrix Qo;
  Matrix R;
  Matrix S;
  Matrix Lambda;
  Matrix XLambda;
  Matrix E;
  Matrix F;
  float ssX = 0.0f;
  float ssY = 0.0f;
  bool checkDimensions = false;
};

inline void swap(NCO2PLS& a, NCO2PLS& b) { a.swap(b); }
