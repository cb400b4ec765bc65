#pragma once
// Principal components by the NIPALS iteration, one at a time, on a matrix
// with missing values (-99); and the scoring of new observations on fitted
// loadings.
//
// The caller drives the fit: NextComponent finds a component while the
// residual matrix still holds it (so that it can be cross-validated on it),
// CalculateResiduals removes it. Loadings and scores hold one component per
// row.
//
// Stored as the record "NCPCA" version 2: tag, base record, then a stream
// directory with P', T' and E ("NCDM" records, entries 0 to 2), the
// iteration limit (3) and the iterations used (4).
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

class NCProgress;

class NCPCA : public virtual UStreamBase {
 public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;
  typedef NCIntegralVector<int, -99> Groups;

  NCPCA();
  NCPCA(const Matrix* X, int iterationLimit);
  // A fitted state, copied; shapes that do not fit together raise NCError.
  NCPCA(const Matrix* E, const Matrix* Pprim, const Matrix* Tprim, int iterationLimit);
  // Copies duplicate the matrices.
  NCPCA(const NCPCA& other);
  NCPCA& operator=(const NCPCA& other);
  ~NCPCA() override;

  // One more component. The variables whose entry of groups (one per
  // variable; null: none) equals group are left out of it. start (N values)
  // starts the scores; null takes the NIPALS start column of the residuals.
  // Returns true; failures raise NCError.
  bool NextComponent(NCProgress* progress, const Groups* groups, int group, const Vector* start);
  // The same without any progress object, for a fit that runs as one of
  // several parallel tasks whose caller reports for them: a break request
  // ends it with the error a progress object's break gives.
  bool NextComponentQuietly(const Groups* groups, int group, const Vector* start);
  // Removes the newest component from the residuals.
  virtual void CalculateResiduals();
  // Whether removing a component from complete residuals also sums the
  // squares of what is left by row and by column from the same read
  // (NCDataMatrix::Squares, with GetColumnsAndRowsSS's bits); off by
  // default. The sums stand while the residuals are those they were
  // formed from; null otherwise.
  void SetFormResidualSquares(bool form) { m_formSquares = form; }
  const Matrix::Squares* GetResidualSquares() const { return m_squaresValid ? &m_squares : nullptr; }
  // Moves the rows' sums into rows (swapped), for a reader that keeps them
  // while the fitter needs them no more; GetResidualSquares then holds the
  // columns' alone. False, with nothing moved, where there are none.
  bool TakeResidualRowSquares(std::vector<double>& rows) {
    if (!m_squaresValid || m_squares.rows.empty()) return false;
    rows.swap(m_squares.rows);
    std::vector<double>().swap(m_squares.rows);
    return true;
  }
  // Lets the sums go once they have been read (a row's worth of doubles).
  void ForgetResidualSquares() {
    m_squaresValid = false;
    std::vector<double>().swap(m_squares.rows);
    std::vector<double>().swap(m_squares.columns);
  }

  // How components of complete tables are extracted: by the direct
  // iteration over the residuals, or by the same iteration carried out on
  // the observations' kernel matrix (residuals times their transpose, N x N),
  // which costs O(N^2) instead of O(N K) per iteration once the matrix is
  // formed. The results agree to rounding. Automatic takes the kernel matrix
  // for complete tables with many more variables than observations where it
  // is the faster; Always takes it for every complete table (for tests),
  // Never not at all. Tables with missing cells, left-out variables or a
  // start vector with missing values always take the direct iteration.
  // Process-wide.
  enum class WidePath { Automatic, Never, Always };
  static void SetWidePath(WidePath path);
  static WidePath GetWidePath();
  // How components of complete tables with many more observations than
  // variables are extracted: by the direct iteration, or by the same
  // iteration carried out on the variables' Gram matrix (residuals'
  // transpose times the residuals, K x K; PCAGramIteration.h), formed with
  // one read of the residuals per component, after which an iteration
  // reads them no more. The results agree to rounding. Automatic takes it
  // for the tables PCAGramIteration::Suits names, Always for every complete
  // table (for tests), Never not at all. Tables with missing cells or
  // left-out variables take the direct iteration. Process-wide.
  enum class TallPath { Automatic, Never, Always };
  static void SetTallPath(TallPath path);
  static TallPath GetTallPath();
  // Whether a component of a complete table without a given start starts
  // from the scores of a few rounds of block power iteration (see
  // PCABlockStart.h; on by default) instead of the NIPALS start column.
  // The converged components agree to the iteration's tolerance; their
  // signs follow the start column either way. Process-wide.
  static void SetBlockStart(bool on);
  static bool GetBlockStart();

  // The observation groups (0 .. G - 1, one per observation) of a
  // cross-validation that follows each component. A component taken from
  // the Gram matrix then forms it as the sum of the groups' Gram matrices,
  // and they stay for the rounds (GroupGrams) until the residuals change,
  // so that the rounds need not read the residuals for them again. Groups
  // that do not fit the residuals, or G below 2, forget them.
  void SetGramObservationGroups(const Groups& groups, int G);
  // The groups' Gram matrices of the current residuals (G blocks of K x K,
  // as NCColumnGramsByGroup forms them), where the newest component formed
  // them for these very groups; null otherwise.
  const std::vector<double>* GroupGrams(const Groups& groups, int G) const;

  // Whether the newest component came from the kernel matrix, or from the
  // variables' Gram matrix.
  bool UsedKernelMatrix() const { return m_usedKernel; }
  bool UsedGramMatrix() const { return m_usedGram; }

  int GetComponents() const { return m_components; }
  int GetIterations() const { return m_iterations; }
  int GetIterationLimit() const { return m_iterationLimit; }
  const Matrix* GetPprim() const { return m_Pprim.get(); }
  const Matrix* GetTprim() const { return m_Tprim.get(); }
  const Matrix* GetResiduals() const { return m_E.get(); }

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
  bool Extract(NCProgress* progress, bool quiet, const Groups* groups, int group, const Vector* start);
  bool ChooseKernelMatrix(const Groups* groups, const Vector& t) const;
  bool ChooseTallPath(const Groups* groups, const Vector& t) const;
  // The component from the Gram matrix, starting from the scores t; false,
  // with nothing changed, where the direct iteration is to decide.
  bool ExtractFromGram(Vector& t, const std::function<void(int, double)>& afterIteration, Vector& p);

  bool m_written = false;
  std::unique_ptr<Matrix> m_Pprim;
  std::unique_ptr<Matrix> m_Tprim;
  std::unique_ptr<Matrix> m_E;
  int m_components = 0;
  int m_iterationLimit = 0;
  int m_iterations = 0;
  // The observations' kernel matrix of the current residuals, formed when
  // a component first needs it and deflated with them; dropped whenever the
  // residuals change otherwise.
  struct KernelMatrix;
  std::unique_ptr<KernelMatrix> m_kernel;
  bool m_usedKernel = false;
  bool m_usedGram = false;
  bool m_newestPlain = false;  // the newest component used every variable
  // Start scores for the components from m_blockBase + 1 on, made from the
  // residuals as they were after m_blockBase components; tried once.
  bool StartFromBlock(int a, Vector& t);
  std::vector<Vector> m_blockStarts;
  int m_blockBase = 0;
  bool m_blockTried = false;
  // SetGramObservationGroups: the groups, and the Gram matrices the newest
  // component formed by them while they are those of the residuals.
  std::vector<int> m_gramGroupOf;
  int m_gramGroupCount = 0;
  std::vector<double> m_groupGrams;
  bool m_groupGramsCurrent = false;
  Matrix::Squares m_squares;
  bool m_formSquares = false;
  bool m_squaresValid = false;
  // The columns' sums of squares of the residuals as the last removal left
  // them (summed in its read), for the next component's start column;
  // empty when unknown.
  std::vector<double> m_startSquares;
};

// Scores of new observations on fitted loadings, and their residuals with
// the components peeled off one at a time.
class NCPCAPred {
 public:
  typedef NCDataMatrix<float> Matrix;

  // Copies X (N x K) and the loadings (A x K) and scores every observation
  // at once: an observation missing more than the fraction tolerance of its
  // values gets -99 for every score. Loadings without X's columns raise
  // NCError.
  NCPCAPred(const Matrix* X, const Matrix* Pprim, int iterationLimit, float tolerance);

  const Matrix& GetTPredPrim() const { return m_TPredPrim; }
  const Matrix& GetXResiduals() const { return m_XResiduals; }
  int GetResidualsCompComputed() const { return m_computed; }
  int GetMaxComp() const { return m_Pprim.SizeRows(); }
  int SizeObservations() const { return m_XResiduals.SizeRows(); }

  // Removes the next component from the residuals; beyond the last one it
  // raises NCError.
  void CalcNextResidual();

 private:
  void CalculateScores(int iterationLimit);

  Matrix m_XResiduals;
  Matrix m_TPredPrim;
  Matrix m_Pprim;
  int m_computed = 0;
  float m_tolerance;
};
