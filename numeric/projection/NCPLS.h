#pragma once
// Partial least squares by the NIPALS iteration, one component at a time,
// on an X and a Y block that may both hold missing values (-99); and the
// application of fitted weights to new observations.
//
// The caller drives the fit: NextComponent finds a component while the
// residual matrices still hold it (so that it can be cross-validated on
// them), CalculateResiduals removes it. Score, weight and loading matrices
// hold one component per row.
//
// Stored as the record "NCPLS" version 2: tag, base record, then a stream
// directory with C', P', W', U', T', E and F ("NCDM" records, entries 0 to
// 6), the iteration limit (7) and the iterations used (8).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/projection/PLSLockstepRounds.h"

class NCProgress;

class NCPLS : public virtual UStreamBase {
 public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  NCPLS();
  // Blocks of different numbers of observations raise NCError.
  NCPLS(const Matrix* X, const Matrix* Y, int iterationLimit);
  NCPLS(const Matrix* X, const Vector* y, int iterationLimit);
  // A fitted state, copied; shapes that do not fit together raise NCError.
  NCPLS(const Matrix* E, const Matrix* F, const Matrix* Cprim, const Matrix* Pprim, const Matrix* Wprim,
        const Matrix* Uprim, const Matrix* Tprim, int iterationLimit);
  // Copies duplicate the matrices.
  NCPLS(const NCPLS& other);
  NCPLS& operator=(const NCPLS& other);
  ~NCPLS() override;

  // One more component. start (K values) starts the Y scores when Y has
  // more than one column. silent: no progress calls at all. strict: a
  // vanishing X-Y covariance is an error (level 1), the progress value is
  // set every iteration (a refusal is an error of level 2) and a break seen
  // after the iteration is an error of level 0.
  void NextComponent(NCProgress* progress, const Vector* start, bool silent, bool strict);
  // Before the first component, with a single response: what that
  // component's first read of E forms (its start, E's sum of squares, the
  // groups' sums when groups are set) formed now, and with it E's squares
  // when they are asked for (GetXResidualSquares), from one read, for a
  // caller that wants E's statistics before the fit. The component then
  // starts from them, with the same bits. False, with nothing formed, where
  // it does not apply (a component made, several responses, missing cells).
  bool FormFirstStart();
  // Removes the newest component from both residual matrices.
  void CalculateResiduals();
  // Changes the sign of component a in C', P', W', U' and T'.
  void FlipComponent(int a);
  // The cross-validation groups of the rows (groupOf[i] for row i = 1..N;
  // a value outside 0..groups - 1 is no group). With a single response the
  // next deflation of E then also forms, per group, the sums over its rows
  // of F times E that the cross-validation rounds start from, from the same
  // read of E; set before the first component, so does that component's
  // first read, and the rounds' first pass rides on its next one.
  void SetCrossValidationGroups(const int* groupOf, int groups);
  // Those sums (groups + 1 slots of K values, the last for the rows in no
  // group; the slot of each row as PLSLockstepRounds takes them), when E's
  // last deflation formed them for exactly these groups; null otherwise.
  const std::vector<double>* GetStartGroupSums(const int* groupOf, int groups) const;
  // The rounds' first pass that the newest component's own read of E also
  // made (from those sums), for exactly these groups; null otherwise.
  PLSLockstepRounds::FirstPass* GetRoundsFirstPass(const int* groupOf, int groups) const;
  // Reorders the rows of F before the first component: row k becomes the
  // old row order[k] (order has N + 1 entries, entry 0 unused, and must be
  // a permutation of 1..N).
  void ShuffleYResiduals(const int* order);

  // W* = W (P'W)^-1, one component per row, computed without an inverse.
  static Matrix GetWStarPrim(const Matrix& Wprim, const Matrix& Pprim);
  Matrix GetWStarPrim() const;
  // B = W* C' (K x M); all missing when there is no component.
  static Matrix GetRegressionCoefficients(const Matrix& Pprim, const Matrix& Wprim, const Matrix& Cprim);
  // Over the first a components; -1 takes all of them.
  Matrix GetRegressionCoefficients(int a) const;

  const Matrix* GetCprim() const { return m_Cprim.get(); }
  const Matrix* GetPprim() const { return m_Pprim.get(); }
  const Matrix* GetWprim() const { return m_Wprim.get(); }
  const Matrix* GetUprim() const { return m_Uprim.get(); }
  const Matrix* GetTprim() const { return m_Tprim.get(); }
  const Matrix* GetXResiduals() const { return m_E.get(); }
  // The squares of the X residuals summed by row and (when the deflation
  // ran on one thread) by column, formed by the deflation that made them
  // from its own read; null when they did not come from one.
  // Only when asked for: a caller with no use for them should not pay for
  // them (off by default).
  const Matrix::Squares* GetXResidualSquares() const { return m_squaresValid ? &m_squares : nullptr; }
  void SetFormXResidualSquares(bool form) { m_formSquares = form; }
  const Matrix* GetYResiduals() const { return m_F.get(); }
  int GetComponents() const { return m_components; }
  int GetIterations() const { return m_iterations; }
  int GetIterationLimit() const { return m_iterationLimit; }

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool ReadStreamDirectory(std::istream& s);

 private:
  struct State;
  void Adopt(State& state);
  bool ReadVersion1(std::istream& s);
  // What the next component's first pass over E would give, formed by the
  // deflation's own read of E; valid until E or F changes otherwise.
  struct NextStart {
    bool valid = false;
    double ssE = 0.0;  // E's sum of squares
    Vector u;          // the Y scores the component starts from
    Vector w;          // E's columns regressed on u
  };

  // The slots of the groups' sums, when groups are set for these rows.
  bool GroupSlots(Matrix::SlotSums& bySlot) const;
  // A single response's start formed from E as it stands (no deflation
  // made it), with the groups' sums (and E's squares, when given); false
  // where the sums do not apply.
  bool FormStart(NextStart& start, Matrix::Squares* squares = nullptr);

  bool m_written = false;
  std::unique_ptr<Matrix> m_Cprim;
  std::unique_ptr<Matrix> m_Pprim;
  std::unique_ptr<Matrix> m_Wprim;
  std::unique_ptr<Matrix> m_Uprim;
  std::unique_ptr<Matrix> m_Tprim;
  std::unique_ptr<Matrix> m_E;
  std::unique_ptr<Matrix> m_F;
  int m_components = 0;
  int m_iterationLimit = 0;
  int m_iterations = 0;
  NextStart m_next;
  Matrix::Squares m_squares;
  bool m_squaresValid = false;
  bool m_formSquares = false;
  // The rows' slots for the groups' sums (row i at i, 0 unused): the
  // group, or m_groups for none.
  std::vector<int> m_groupOf;
  int m_groups = 0;
  // The groups' sums on E as it is (empty when not formed), and the
  // rounds' first pass made with them; unlike m_next they outlast
  // NextComponent, which leaves E as it was.
  std::vector<double> m_groupSums;
  PLSLockstepRounds::FirstPassPtr m_firstPass;
  bool SameGroups(const int* groupOf, int groups) const;
  // Drops what was formed on E and F as they were.
  void DropNextStart();
};

// Removes fitted PLS components from new X values, in place on the
// caller's matrix, one component per CalcNextComponent.
class NCPLSResiduals {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  // X is changed in place and must outlive this object. W' and P' must
  // have X's columns; tolerance is the fraction of missing values a row may
  // have and still be scored.
  NCPLSResiduals(Matrix* X, const Matrix& Wprim, const Matrix& Pprim, float tolerance);
  NCPLSResiduals(const NCPLSResiduals&) = delete;
  NCPLSResiduals& operator=(const NCPLSResiduals&) = delete;
  virtual ~NCPLSResiduals();

  // Scores the rows on the next component and removes it from X. Beyond the
  // last fitted component it raises NCError.
  virtual void CalcNextComponent();

  // The scores of the latest component (-99 before the first).
  const Vector& GetTPred() const { return m_t; }
  int GetCompComputed() const { return m_computed; }
  int GetMaxComp() const { return m_Pprim.SizeRows(); }

 protected:
  // Takes ownership of X.
  NCPLSResiduals(std::unique_ptr<Matrix> X, const Matrix& Wprim, const Matrix& Pprim, float tolerance);

  Vector m_t;
  Matrix m_Wprim;
  Matrix m_Pprim;
  Matrix* m_X;
  int m_computed = 0;
  float m_tolerance;

 private:
  void Check() const;
  std::unique_ptr<Matrix> m_ownedX;
};

// PLS predictions of Y for new observations, built up one component at a
// time while the components are removed from X.
class NCPLSPred : public NCPLSResiduals {
 public:
  // Work on a copy of X; the Y predictions (N x M, starting at 0) belong to
  // the object.
  NCPLSPred(const Matrix* X, const Matrix* Wprim, const Matrix* Pprim, const Matrix* Cprim, float tolerance);
  NCPLSPred(const Matrix& X, const Matrix& Wprim, const Matrix& Pprim, const Matrix& Cprim, float tolerance);
  // Work in place on the caller's X and write into the caller's Y
  // prediction matrix, which is set to N x M zeros; both must outlive this
  // object. The flag is not used.
  NCPLSPred(bool, Matrix* X, Matrix* Ypred, const Matrix& Wprim, const Matrix& Pprim, const Matrix& Cprim,
            float tolerance);
  ~NCPLSPred() override;

  void CalcNextComponent() override;

  const Matrix* GetYPred() const { return m_Ypred; }
  const Matrix* GetXResiduals() const { return m_X; }
  int SizeObservations() const { return m_X->SizeRows(); }

 private:
  void Init();

  std::unique_ptr<Matrix> m_ownedYpred;
  Matrix* m_Ypred;
  Matrix m_Cprim;
  bool m_owns;
};
