#pragma once
// Orthogonal signal correction: removes from X, one component at a time,
// directions of large X variation that are orthogonal to Y. Y is first
// reduced to its principal component scores T_y; each component is found by
// iterating between an X score, its part orthogonal to T_y, and a PLS
// regression of that part on X whose coefficient vector becomes the new
// weight. The fitted weights and loadings then filter new data.
//
// Stored as the record "YOPLS" version 2: tag, base record, then a stream
// directory with P'o, W'o, T'o and E ("NCDM" records, entries 0 to 3), T_y
// and (T_y' T_y)^-1 (4 and 5, only once the Y scores are set up), the
// component count (6) and the iteration limit (7). Version 1 (the same
// fields in a row, with 2-byte flags before the optional matrices) is read.
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/projection/NCComponentValidator.h"

class NCPLS;

class NCYOrthogonalPLS : public virtual UStreamBase {
 public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  NCYOrthogonalPLS();
  // Checks that X and Y have the same rows and that no row of either is
  // entirely missing (NCError otherwise). innerCap limits the components of
  // the inner PLS regression (-1: none).
  NCYOrthogonalPLS(const Matrix* X, const Matrix* Y, int iterationLimit, int innerCap = -1);
  NCYOrthogonalPLS(const NCYOrthogonalPLS& other);
  NCYOrthogonalPLS& operator=(const NCYOrthogonalPLS& other);
  ~NCYOrthogonalPLS() override;

  // One more orthogonal component; flag goes to the progress display. An
  // error leaves the fitted components and E as they were.
  void NextComponent(bool flag);
  // The angle in degrees between v (N values) and the space of the Y
  // scores: 90 for a vector orthogonal to every Y score, towards 0 as it
  // approaches their span; -99 for a vector without length.
  double GetYAngle(const Vector* v);
  // Takes the newest component back into E; nothing without a component.
  void RemoveComponent();
  // Removes every fitted component from new rows M (K columns), in place.
  void CalculateResiduals(Matrix* M) const;
  Matrix GetWStarPrim() const;

  const Matrix* GetPprim() const { return m_Pprim.get(); }
  const Matrix* GetWprim() const { return m_Wprim.get(); }
  const Matrix* GetTprim() const { return m_Tprim.get(); }
  const Matrix* GetXResiduals() const { return m_E.get(); }
  const Matrix* GetY() const { return m_Y.get(); }
  const Matrix* GetYScores() const { return m_Ty.get(); }
  const Matrix* GetYScoresInverse() const { return m_TyInverse.get(); }
  int GetComponents() const { return m_components; }
  int GetIterationLimit() const { return m_iterationLimit; }
  int GetInnerCap() const { return m_innerCap; }

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

 private:
  struct State;
  void SetupYPCA();
  Vector Orthogonalise(const Vector& v) const;
  void Adopt(State& state);
  bool ReadVersion1(std::istream& s);
  bool ReadVersion2(std::istream& s);

  bool m_written = false;
  std::unique_ptr<Matrix> m_Pprim;
  std::unique_ptr<Matrix> m_Wprim;
  std::unique_ptr<Matrix> m_Tprim;
  std::unique_ptr<Matrix> m_E;
  std::unique_ptr<Matrix> m_Y;
  std::unique_ptr<Matrix> m_Ty;
  std::unique_ptr<Matrix> m_TyInverse;
  int m_components = 0;
  int m_iterationLimit = 0;
  int m_innerCap = -1;
};

// How many components the inner PLS regression of the orthogonal signal
// correction takes: while fewer than the limit and while the X residuals
// keep more than a ten-thousandth of the sum of squares they started with.
class OSCPLSComponentValidator : public NCComponentValidator {
 public:
  OSCPLSComponentValidator(NCPLS* model, int cap);

  bool IsPreComponentValidator() const override { return true; }
  bool IsValid() override;

  float GetFloor() const { return m_floor; }
  int GetLimit() const { return m_limit; }

 private:
  NCPLS* m_model;
  float m_floor;
  int m_limit;
};
