/*
 * Checks the input and then works in a fixed order: CrossValidate fills the Q2 values and codes
 * and settles m_components, after which FitWholeData extracts that many components from all rows
 * to fill the R2 values. Both take one direction pair at a time from the current Y'X, subtract it
 * from their working copies, and compare the rebuilt cross-product with the original Y'X. An
 * NCError raised in either step is not passed on; the results are cut back to the components for
 * which everything was computed.
 */
#include "numeric/projection/O2PLSPredictiveComponentEstimator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/SignificanceE.h"
#include "platform/ncutil/NCError.h"

namespace {

typedef O2PLSPredictiveComponentEstimator::Matrix Matrix;
typedef O2PLSPredictiveComponentEstimator::Vector Vector;
typedef O2PLSPredictiveComponentEstimator::Groups Groups;

// A cross-product estimate of Y'X, accumulated in double.
class CrossProduct {
 public:
  // The row count is widened before the multiplication, so the number of cells is not formed in
  // int.
  CrossProduct(int rows, int columns)
      : m_rows(rows), m_columns(columns), m_cells(static_cast<std::size_t>(rows) * columns, 0.0) {}
  // += factor c w'.
  void Add(double factor, const Vector& c, const Vector& w) {
    for (int i = 1; i <= m_rows; ++i) {
      // A missing entry adds nothing; the cells of its row, or below of its column, keep what they
      // had.
      if (IsNCMisVal(c[i])) continue;
      const double ci = factor * c[i];
      for (int j = 1; j <= m_columns; ++j)
        if (!IsNCMisVal(w[j])) m_cells[Index(i, j)] += ci * w[j];
    }
  }
  // The sum of |D - this| over the cells.
  double AbsoluteDifference(const Matrix& D) const {
    double s = 0.0;
    for (int i = 1; i <= m_rows; ++i)
      for (int j = 1; j <= m_columns; ++j) s += std::fabs(static_cast<double>(D[i][j]) - m_cells[Index(i, j)]);
    return s;
  }

 private:
  // Cells lie row by row behind 1-based indices: with 3 columns, cell (2, 1) is at 1 * 3 + 0 = 3.
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i - 1) * m_columns + (j - 1); }
  int m_rows, m_columns;
  std::vector<double> m_cells;
};

// The denominator that goes with AbsoluteDifference: both sum absolute values, not squares, so
// their ratio is 1 when the estimate is still all zero.
double AbsoluteSum(const Matrix& D) {
  double s = 0.0;
  for (int i = 1; i <= D.SizeRows(); ++i)
    for (int j = 1; j <= D.SizeColumns(); ++j) s += std::fabs(static_cast<double>(D[i][j]));
  return s;
}

// What one cross-validation group carries from pass to pass: its rows with
// the earlier components removed, and the test scores and weights of those
// components.
struct GroupState {
  // r marks the training rows and t the left-out rows; each pass subtracts its component from all
  // four.
  Matrix Xr, Xt, Yr, Yt;
  // Entry k - 1 belongs to component k. The four lists grow together, because every pass pairs all
  // of them again.
  std::vector<Vector> tt, ut, c, w;
};

}  // namespace

float O2PLSPredictiveComponentEstimator::GetQ2Lim() {
  static const float limit = 0.01f;
  return limit;
}

O2PLSPredictiveComponentEstimator::O2PLSPredictiveComponentEstimator(const Matrix* X, const Matrix* Y,
                                                                     int groupCount, const Groups* groups,
                                                                     int components) {
  // The input checks stand before the return for zero components, so bad input raises NCError even
  // when nothing is to be computed.
  if (X == nullptr || Y == nullptr || X->SizeRows() != Y->SizeRows())
    throw NCError(CString("O2PLS component estimation: X and Y must have the same observations."));
  if (X->GetNumMisVal() != 0 || Y->GetNumMisVal() != 0)
    throw NCError(CString("O2PLS component estimation: X and Y can not contain missing values."));
  const int n = X->SizeRows();
  if (groups != nullptr && groups->size() != n)
    throw NCError(CString("O2PLS component estimation: the group vector does not match the observations."));
  if (components == 0) return;
  // groupCount matters only without a group vector. This stands outside the try block, so an error
  // raised here reaches the caller.
  const Groups usedGroups = groups != nullptr ? *groups : GetDeafultCVGroupsVector(n, groupCount);
  try {
    CrossValidate(*X, *Y, usedGroups, components);
    FitWholeData(*X, *Y);
  } catch (const NCError&) {
    // If CrossValidate failed, m_components is still 0 and everything is emptied. If FitWholeData
    // failed in its third component, the R2 vectors hold at least two entries and the shortest one
    // sets the common length.
    int length = m_components;
    for (const Vector* v : {&m_Q2, &m_Q2X, &m_Q2Y, &m_R2, &m_R2X, &m_R2Y}) length = std::min(length, v->size());
    length = std::min(length, m_significance.size());
    CutTo(length);
  }
}

O2PLSPredictiveComponentEstimator::O2PLSPredictiveComponentEstimator(
    const O2PLSPredictiveComponentEstimator& other) = default;
O2PLSPredictiveComponentEstimator& O2PLSPredictiveComponentEstimator::operator=(
    const O2PLSPredictiveComponentEstimator& other) = default;
O2PLSPredictiveComponentEstimator::~O2PLSPredictiveComponentEstimator() = default;

void O2PLSPredictiveComponentEstimator::CutTo(int length) {
  m_components = length;
  // Only ever shortens; a vector that is already short enough is left alone.
  for (Vector* v : {&m_Q2, &m_Q2X, &m_Q2Y, &m_R2, &m_R2X, &m_R2Y})
    if (v->size() > length) v->Resize(length, 0.0f);
  if (m_significance.size() > length) m_significance.resize(length, 0);
}

// For each component, every group is fitted on its training rows and its left-out rows are
// projected on the directions found. The groups' left-out parts together estimate the full Y'X.
void O2PLSPredictiveComponentEstimator::CrossValidate(const Matrix& X, const Matrix& Y, const Groups& groups,
                                                      int requested) {
  const int n = X.SizeRows();
  const bool automatic = requested < 0;
  int G = -1;
  // Group numbers count from 0: the numbers 0, 1 and 2 give G = 2 and three states.
  for (int i = 1; i <= groups.size(); ++i) G = std::max(G, groups[i]);
  // One row per Y column and one column per X column. It is formed from the untouched data and
  // stays the yardstick for every pass.
  const Matrix D = Y.MatrixMultiply(X, true, false);
  const double absD = AbsoluteSum(D);
  const double ssX = X.GetSS();
  const double ssY = Y.GetSS();

  std::vector<GroupState> states(static_cast<std::size_t>(G + 1));
  for (int g = 0; g <= G; ++g) {
    GroupState& s = states[static_cast<std::size_t>(g)];
    s.Xt = ProjectionKernels::SelectRows(X, groups, g, true);
    s.Yt = ProjectionKernels::SelectRows(Y, groups, g, true);
    s.Xr = ProjectionKernels::SelectRows(X, groups, g, false);
    s.Yr = ProjectionKernels::SelectRows(Y, groups, g, false);
  }

  const int limitColumns = std::min(X.SizeColumns(), Y.SizeColumns());
  // Starting from 0 makes the first component earn its place too: its own Q2 must exceed the
  // limit.
  float previousQ2 = 0.0f;
  int k = 0;
  int lastCode = SignificanceE::NS;
  for (;;) {
    ++k;
    double pressX = 0.0, pressY = 0.0;
    // Starts from zero in each pass, since the loop below adds the earlier components again along
    // with the new one.
    CrossProduct estimate(D.SizeRows(), D.SizeColumns());
    for (GroupState& s : states) {
      // Both directions come from training rows only; the left-out rows are merely projected on
      // them, which keeps the Q2 a measure of prediction.
      const Vector w =
          NCO2PLS::FirstPCALoading(s.Yr.MatrixMultiply(s.Xr, true, false), ProjectionKernels::kIterationLimit);
      const Vector tr = s.Xr.SpecialNipalsRegressRowsFix(w);
      Vector c = s.Yr.SpecialNipalsRegressColumnsFix(tr);
      c.Normalise();
      const Vector tt = s.Xt.SpecialNipalsRegressRowsFix(w);
      const Vector ur = s.Yr.SpecialNipalsRegressRowsFix(c);
      const Vector ut = s.Yt.SpecialNipalsRegressRowsFix(c);
      s.tt.push_back(tt);
      s.ut.push_back(ut);
      s.c.push_back(c);
      s.w.push_back(w);
      // The scores are taken before this subtraction. What remains of the left-out rows is their
      // prediction error, summed over the groups.
      s.Xt.TransformToSub_V_x_Vt(tt, w);
      s.Yt.TransformToSub_V_x_Vt(ut, c);
      pressX += s.Xt.GetSS();
      pressY += s.Yt.GetSS();
      // The training rows lose the component for the next pass.
      s.Xr.TransformToSub_V_x_Vt(tr, w);
      s.Yr.TransformToSub_V_x_Vt(ur, c);
      // Every pair of this group's components: c_i (ut_i . tt_j) w_j'.
      for (std::size_t i = 0; i < s.c.size(); ++i)
        for (std::size_t j = 0; j < s.w.size(); ++j)
          estimate.Add(ProjectionKernels::DotPresent(s.ut[i], s.tt[j]), s.c[i], s.w[j]);
    }
    const float q2 = ProjectionKernels::OneMinusRatio(estimate.AbsoluteDifference(D), absD);
    m_Q2.push_back(q2);
    m_Q2X.push_back(ProjectionKernels::OneMinusRatio(pressX, ssX));
    m_Q2Y.push_back(ProjectionKernels::OneMinusRatio(pressY, ssY));

    int code;
    // With n = 7, components 1 to 3 are tested for gain and the fourth gets N3. A missing Q2, now
    // or in the pass before, counts as no gain.
    if (k < n - 3) {
      const bool gain = !IsNCMisVal(q2) && !IsNCMisVal(previousQ2) &&
                        static_cast<double>(q2) - previousQ2 > GetQ2Lim();
      code = gain ? SignificanceE::R1 : SignificanceE::NS;
    } else {
      code = SignificanceE::N3;
    }
    m_significance.push_back(code);
    lastCode = code;
    previousQ2 = q2;

    bool more;
    if (!automatic) {
      more = k < requested;
    } else {
      const float q2x = m_Q2X[k], q2y = m_Q2Y[k];
      // Automatic mode goes on only after a significant component, while the narrower block still
      // has columns, and while neither block is already fully predicted.
      more = k < limitColumns && code == SignificanceE::R1 && std::fabs(q2x - 1.0f) > 1e-6f &&
             std::fabs(q2y - 1.0f) > 1e-6f;
    }
    if (!more) break;
  }
  m_components = k;
  // The rejected last component is not counted, but its Q2 entries and code stay. Q2 values of
  // 0.40 and 0.405 differ by less than 0.01, so m_components becomes 1 while m_Q2 holds two
  // entries.
  if (automatic && lastCode != SignificanceE::R1) m_components = k - 1;
}

// Needs m_components from CrossValidate; with 0 the loop does not run and the R2 vectors stay
// empty.
void O2PLSPredictiveComponentEstimator::FitWholeData(const Matrix& X, const Matrix& Y) {
  Matrix x(X), y(Y);
  const Matrix D = Y.MatrixMultiply(X, true, false);
  const double absD = AbsoluteSum(D);
  const double ssX = X.GetSS();
  const double ssY = Y.GetSS();
  CrossProduct estimate(D.SizeRows(), D.SizeColumns());
  for (int j = 1; j <= m_components; ++j) {
    // Nothing has been subtracted before the first component, so D serves without a second
    // multiplication.
    const Matrix Z = j == 1 ? D : y.MatrixMultiply(x, true, false);
    const Vector w = NCO2PLS::FirstPCALoading(Z, ProjectionKernels::kIterationLimit);
    const Vector t = x.SpecialNipalsRegressRowsFix(w);
    Vector c = y.SpecialNipalsRegressColumnsFix(t);
    c.Normalise();
    const Vector u = y.SpecialNipalsRegressRowsFix(c);
    x.TransformToSub_V_x_Vt(t, w);
    y.TransformToSub_V_x_Vt(u, c);
    // Here the estimate is kept across components and gains one matching pair each time, unlike
    // the rebuild over all pairs in CrossValidate.
    estimate.Add(ProjectionKernels::DotPresent(u, t), c, w);
    m_R2.push_back(ProjectionKernels::OneMinusRatio(estimate.AbsoluteDifference(D), absD));
    m_R2Y.push_back(ProjectionKernels::OneMinusRatio(y.GetSS(), ssY));
    m_R2X.push_back(ProjectionKernels::OneMinusRatio(x.GetSS(), ssX));
  }
}
