#pragma once
// The one-component fits of PLS cross-validation rounds, all rounds at once
// on a table without missing cells: every pass over the X residuals serves
// every round still iterating (each round's vector is zero on the rows it
// leaves out), so the table is read a few times per component instead of a
// few times per round. A round leaves the passes once it has converged.
//
// The iteration, its start, normalisation, convergence test and limit are
// those of NCPLS::NextComponent on the round's training rows; the outputs
// are those of PLSCrossValidation's round fits (training and test scores,
// weights, Y weights, loadings, predictions, sums of squares), equal to them
// up to rounding. Sums are formed by blocks of rows fixed by the table's
// shape and added in block order, so any number of threads gives the same
// bits.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

struct PLSRoundData;

class PLSLockstepRounds {
 public:
  typedef NCDataMatrix<float> Matrix;
  typedef NCDataVector<float> Vector;

  // Whether the tables can take this way: no missing cell in E, F or start.
  static bool Applies(const Matrix& E, const Matrix& F, const Vector& start);

  // The first pass of single-response rounds made on the rows another
  // pass over E reads (NCPLS::NextComponent's), so that the rounds need no
  // read of E of their own: PrepareFirstPass forms the rounds' first
  // weights (from the groups' sums) and gives what is to be shown E's rows
  // (Visitor); null where the rounds cannot take this way.
  class FirstPass;
  struct FirstPassDeleter {
    void operator()(FirstPass* pass) const;
  };
  typedef std::unique_ptr<FirstPass, FirstPassDeleter> FirstPassPtr;
  static FirstPassPtr PrepareFirstPass(const Matrix& E, const Matrix& F, const int* groupOf, int groups,
                                       const Vector& start, const std::vector<double>& groupSums);
  static Matrix::RowVisitor* Visitor(FirstPass* pass);

  // Fits round g (0 .. groups - 1) on the rows i whose groupOf[i] differs
  // from g and predicts those where it equals g. rounds gets groups
  // entries. False, with rounds left unusable, when a value the fits form
  // is not finite or a sum of squares vanishes: the caller then fits the
  // rounds one by one, which handles those cases. groupSums, with a single
  // response, may hold the groups' sums of F times E already
  // (NCPLS::GetStartGroupSums), which saves a pass over E. first's scores
  // and loadings are taken, once, where every row of the same E, unchanged,
  // was shown and they are what Fit would form itself, bit for bit; Fit
  // makes its own pass otherwise.
  static bool Fit(const Matrix& E, const Matrix& F, const int* groupOf, int groups, const Vector& start,
                  int iterationLimit, std::vector<PLSRoundData>& rounds,
                  const std::vector<double>* groupSums = nullptr, FirstPass* first = nullptr);
};
