/*
 * Fits partial least squares one component at a time and applies the fitted weights to new rows.
 * NextComponent reads the residual matrices E and F and appends one row to each of W', P', T', U'
 * and C'; CalculateResiduals must follow before the next component, since it takes the newest one
 * out of E and F. With a single response, sums formed during one read of E are kept in m_next,
 * m_groupSums and m_firstPass to save later reads, so code that changes E or F has to drop them.
 * The stream functions read into a separate State and swap it in once its shapes agree.
 * NCPLSResiduals and NCPLSPred repeat the removal on new X values and add up the Y predictions.
 * Rows, columns and components count from 1.
 */
#include "numeric/projection/NCPLS.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

OV_DEFINE_USTREAMABLE_DATA(NCPLS, 2, "NCPLS")

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

[[noreturn]] void ThrowPLSShape(const char* what) {
  throw NCError(CString("PLS: the shapes of the matrices do not fit together (") + what + ").");
}

// Multiplies row a of m by -1.
void NegateRow(Matrix& m, int a) { m.MultiplyRow(a, -1.0, a); }

}  // namespace

// The fitted state read from a stream, taken only when whole and consistent.
struct NCPLS::State {
  Matrix Cprim, Pprim, Wprim, Uprim, Tprim, E, F;
  std::int32_t limit = 0;
  std::int32_t iterations = 0;

  // With a components, N rows, K X columns and M Y columns, this demands W' and P' as a x K, C' as
  // a x M, and U' and T' as a x N. With a = 0 the column counts are not compared, so empty
  // matrices of any width pass.
  bool Consistent() const {
    const int a = Pprim.SizeRows();
    const int n = E.SizeRows();
    const int k = E.SizeColumns();
    const int m = F.SizeColumns();
    return F.SizeRows() == n && Cprim.SizeRows() == a && Wprim.SizeRows() == a && Uprim.SizeRows() == a &&
           Tprim.SizeRows() == a &&
           (a == 0 || (Pprim.SizeColumns() == k && Wprim.SizeColumns() == k && Cprim.SizeColumns() == m &&
                       Uprim.SizeColumns() == n && Tprim.SizeColumns() == n));
  }
};

NCPLS::NCPLS()
    : m_Cprim(std::make_unique<Matrix>()),
      m_Pprim(std::make_unique<Matrix>()),
      m_Wprim(std::make_unique<Matrix>()),
      m_Uprim(std::make_unique<Matrix>()),
      m_Tprim(std::make_unique<Matrix>()),
      m_E(std::make_unique<Matrix>()),
      m_F(std::make_unique<Matrix>()) {}

// Delegates to the default constructor first, so that every matrix pointer is set before the
// blocks are copied into E and F.
NCPLS::NCPLS(const Matrix* X, const Matrix* Y, int iterationLimit) : NCPLS() {
  if (X == nullptr || Y == nullptr) ThrowPLSShape("no X or Y block");
  if (X->SizeRows() != Y->SizeRows()) ThrowPLSShape("X and Y rows");
  *m_E = *X;
  *m_F = *Y;
  // The component matrices start without rows but with the width their rows will have: M for C', K
  // for P' and W', N for U' and T'.
  m_Cprim = ProjectionKernels::EmptyMatrix(Y->SizeColumns());
  m_Pprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Wprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Uprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_Tprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_iterationLimit = iterationLimit;
}

NCPLS::NCPLS(const Matrix* X, const Vector* y, int iterationLimit) : NCPLS() {
  if (X == nullptr || y == nullptr) ThrowPLSShape("no X or Y block");
  if (X->SizeRows() != y->size()) ThrowPLSShape("X rows and y");
  *m_E = *X;
  // The response becomes an N x 1 matrix, so the fit has one code path and recognises a single
  // response by F having one column.
  m_F->SetSize(y->size(), 1);
  m_F->SetColumn(1, *y);
  m_Cprim = ProjectionKernels::EmptyMatrix(1);
  m_Pprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Wprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Uprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_Tprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_iterationLimit = iterationLimit;
}

NCPLS::NCPLS(const Matrix* E, const Matrix* F, const Matrix* Cprim, const Matrix* Pprim, const Matrix* Wprim,
             const Matrix* Uprim, const Matrix* Tprim, int iterationLimit)
    : m_Cprim(ProjectionKernels::CopyOf(Cprim)),
      m_Pprim(ProjectionKernels::CopyOf(Pprim)),
      m_Wprim(ProjectionKernels::CopyOf(Wprim)),
      m_Uprim(ProjectionKernels::CopyOf(Uprim)),
      m_Tprim(ProjectionKernels::CopyOf(Tprim)),
      m_E(ProjectionKernels::CopyOf(E)),
      m_F(ProjectionKernels::CopyOf(F)),
      m_components(m_Pprim->SizeRows()),
      m_iterationLimit(iterationLimit) {
  // The members are copied into a State so that a state passed in and one read from a stream meet
  // the same test.
  State check;
  check.Cprim = *m_Cprim;
  check.Pprim = *m_Pprim;
  check.Wprim = *m_Wprim;
  check.Uprim = *m_Uprim;
  check.Tprim = *m_Tprim;
  check.E = *m_E;
  check.F = *m_F;
  if (!check.Consistent()) ThrowPLSShape("fitted state");
}

// Takes over the fitted state and the counters. The groups, the squares and anything prepared for
// the next component start out empty and have to be set or formed again on the copy.
NCPLS::NCPLS(const NCPLS& other)
    : UStreamBase(other),
      m_Cprim(ProjectionKernels::CopyOf(other.m_Cprim.get())),
      m_Pprim(ProjectionKernels::CopyOf(other.m_Pprim.get())),
      m_Wprim(ProjectionKernels::CopyOf(other.m_Wprim.get())),
      m_Uprim(ProjectionKernels::CopyOf(other.m_Uprim.get())),
      m_Tprim(ProjectionKernels::CopyOf(other.m_Tprim.get())),
      m_E(ProjectionKernels::CopyOf(other.m_E.get())),
      m_F(ProjectionKernels::CopyOf(other.m_F.get())),
      m_components(other.m_components),
      m_iterationLimit(other.m_iterationLimit),
      m_iterations(other.m_iterations) {}

NCPLS& NCPLS::operator=(const NCPLS& other) {
  // Assigning the matrices' contents keeps the matrix objects themselves, so pointers given out by
  // the getters still point at this object's matrices afterwards.
  if (this == &other) return *this;
  *m_Cprim = *other.m_Cprim;
  *m_Pprim = *other.m_Pprim;
  *m_Wprim = *other.m_Wprim;
  *m_Uprim = *other.m_Uprim;
  *m_Tprim = *other.m_Tprim;
  *m_E = *other.m_E;
  *m_F = *other.m_F;
  // The squares and the prepared sums describe the E and F that have just been overwritten.
  m_squaresValid = false;
  m_components = other.m_components;
  m_iterationLimit = other.m_iterationLimit;
  m_iterations = other.m_iterations;
  DropNextStart();
  return *this;
}

NCPLS::~NCPLS() = default;

// Runs the NIPALS cycle: w from E and u, t from E and w, c from F and t, then a new u from F and
// c, until u settles. E and F are only read. The rows are appended after the last point where this
// function throws, so a refused or aborted component leaves the five matrices and the component
// count as they were.
void NCPLS::NextComponent(NCProgress* progress, const Vector* start, bool silent, bool strict) {
  const Matrix& E = *m_E;
  const Matrix& F = *m_F;
  const int K = E.SizeColumns();
  const int M = F.SizeColumns();
  if (F.SizeRows() != E.SizeRows()) ThrowPLSShape("X and Y rows");

  // The deflation may already have read what the first pass needs.
  NextStart next;
  // Swapping empties m_next at once, so a prepared start is used for one component at most, even
  // if this call ends in an error.
  std::swap(next, m_next);
  // A prepared start counts only for a single response and only if its u and w still have the
  // lengths of E's rows and columns.
  bool prepared = next.valid && M == 1 && next.u.size() == E.SizeRows() && next.w.size() == K;
  // A first start formed before the groups changed has no sums for the
  // ones now set: it is formed again with them, so that the rounds still
  // ride on the component's reads.
  if (prepared && m_components == 0 && m_groups > 0 && m_groupSums.empty()) prepared = false;
  // Where none did (the first component), a single response's start, E's
  // sum of squares and the groups' sums come from one read of E as well,
  // when the covariance test or the rounds want them.
  if (!prepared && M == 1 && (strict || m_groups > 0)) prepared = FormStart(next);

  // Only the covariance test needs the size of X.
  const double sE = strict ? std::sqrt(prepared ? next.ssE : E.GetSS()) : 0.0;

  Vector u;
  if (prepared) {
    u = next.u;
  } else if (start != nullptr && M != 1) {
    // The K start values act as provisional X weights: they give scores t0, those give Y weights
    // c0, and F regressed on c0 gives the starting u. For a single response start is ignored.
    if (start->size() != K) ThrowPLSShape("start vector");
    const Vector t0 = E.SpecialNipalsRegressRowsFix(*start);
    const Vector c0 = F.SpecialNipalsRegressColumnsFix(t0);
    u = F.SpecialNipalsRegressRowsFix(c0);
  } else {
    u = F.GetNIPALSStartColumn();
  }

  const int a = m_components + 1;
  std::unique_ptr<NCProgress> own;
  NCProgress* shown = progress;
  Vector w, t, c, pOfT;
  int r = 0;
  double h = 0.0;
  do {
    // u is overwritten below, and the convergence test needs the value from before the pass.
    const Vector uOld(u);
    // The prepared w is E regressed on the starting u, so it holds for the first pass only.
    w = prepared && r == 0 ? next.w : E.SpecialNipalsRegressColumnsFix(u);
    // The lengths of w and u relative to that of E measure the covariance left between X and Y.
    // The limit shrinks with the number of columns: for K = 100 it is 1e-6 / 10 = 1e-7. A sum of
    // squares of -99 means missing and leaves m as NaN, and an E of all zeros makes the division
    // non-finite, so both end in the error.
    if (strict) {
      const double ssw = w.GetSS();
      const double ssu = u.GetSS();
      double m = std::numeric_limits<double>::quiet_NaN();
      if (ssw != -99.0 && ssu != -99.0) m = std::sqrt(ssw) * std::sqrt(ssu) / sE;
      if (!std::isfinite(m) || std::fpclassify(m) == FP_SUBNORMAL || m < 1e-6 / std::sqrt(static_cast<double>(K)))
        throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::XYCorrelationZero)), 1);
    }
    // Must come after the covariance test, which needs the length w had before scaling.
    w.Normalise();
    if (M < 2) {
      // The only iteration: the loadings come from the same read of E as
      // the scores, and so do the cross-validation rounds' first scores
      // and loadings when the last deflation formed their groups' sums.
      m_firstPass.reset();
      if (prepared && !m_groupSums.empty())
        m_firstPass = PLSLockstepRounds::PrepareFirstPass(E, F, m_groupOf.data(), m_groups, w, m_groupSums);
      // From the last rows to the first (the same bits): the deflation
      // before it wrote the last rows last, and they may still be cached.
      E.SpecialNipalsRegressRowsThenColumnsFix(w, nullptr, -1, t, pOfT, PLSLockstepRounds::Visitor(m_firstPass.get()),
                                               true);
    } else {
      t = E.SpecialNipalsRegressRowsFix(w);
    }
    c = F.SpecialNipalsRegressColumnsFix(t);
    u = F.SpecialNipalsRegressRowsFix(c);
    ++r;
    if (M < 2) {
      h = 0.0;  // a single response is found in one iteration
    } else {
      // h is positive while the difference is above 1e-10: a difference of 1e-4 gives 10 * (-4 +
      // 10) = 60, and 1e-10 gives 0, which ends the loop. Differences below 1e-30 get -1 directly,
      // which keeps log10 away from zero. Reaching the iteration limit also ends the loop, without
      // an error, and the body runs once even for a limit of 0.
      const double d = u.Difference(uOld);
      h = d < 1e-30 ? -1.0 : 10.0 * (std::log10(d) + 10.0);
    }
    if (!silent) {
      // The scale can be set only now, because the first h is its far end. Progress is shown as
      // -h, so a first h of 60 gives a range from -60 up to 0. A single response has h = 0 and
      // gets 1 as its start instead, to avoid an empty range. After this block shown is not null,
      // which the SetValue call relies on.
      if (r == 1) {
        if (shown != nullptr) {
          shown->SetRange(h == 0.0 ? 1.0f : static_cast<float>(-h), 0.0f);
        } else {
          const CString text = ProjectionStrings::FormatComponentText(ProjectionStrings::PLSComponent, a);
          own =
              std::make_unique<NCProgress>(text.GetString(), static_cast<float>(-h), 0.0f, false, false, true, nullptr);
          shown = own.get();
        }
      }
      if (strict && !shown->SetValue(static_cast<float>(-h)))
        throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PLSComponentAborted)), 2);
    }
  } while (h > 0.0 && r < m_iterationLimit);

  if (strict && shown != nullptr && shown->IsBreakPressed())
    throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PLSComponentBroken)), 0);

  // With several responses the loadings need the final t, hence another read of E after the loop.
  const Vector p = M < 2 ? pOfT : E.SpecialNipalsRegressColumnsFix(t);
  ProjectionKernels::AppendRow(*m_Wprim, w);
  ProjectionKernels::AppendRow(*m_Pprim, p);
  ProjectionKernels::AppendRow(*m_Tprim, t);
  ProjectionKernels::AppendRow(*m_Uprim, u);
  ProjectionKernels::AppendRow(*m_Cprim, c);
  m_components = a;
  m_iterations = r;
}

// Subtracts t p' from E and t c' from F for the newest component. Calling it twice for one
// component would subtract it twice, as nothing records that it has been done.
void NCPLS::CalculateResiduals() {
  const int a = m_components;
  if (a < 1 || m_Tprim->SizeRows() < a) throw NCError(CString("PLS: there is no component to remove."));
  const Vector& t = (*m_Tprim)[a];
  // Dropped before F and E change, so that no return path below leaves sums of the old matrices
  // behind.
  DropNextStart();
  m_squaresValid = false;
  m_F->AddVprimV(t, (*m_Cprim)[a], -1.0f);
  if (m_F->SizeColumns() != 1) {
    m_E->AddVprimV(t, (*m_Pprim)[a], -1.0f);
    return;
  }
  // With a single response the next component starts from F itself, so
  // its first regression on E can be formed while E is deflated, and so can
  // the cross-validation groups' sums.
  NextStart next;
  // F was deflated above, so this is already the start of the next component. E has to come second
  // because its deflation forms the sums with this u.
  next.u = m_F->GetNIPALSStartColumn();
  Matrix::SlotSums bySlot;
  const bool grouped = GroupSlots(bySlot);
  // Results are kept only when the call reports success. Otherwise m_next stays invalid, and the
  // next component forms its own start or does without one.
  if (m_E->AddVprimVThenSums(t, (*m_Pprim)[a], -1.0f, next.u, next.ssE, next.w, grouped ? &bySlot : nullptr,
                             m_formSquares ? &m_squares : nullptr)) {
    m_squaresValid = m_formSquares;
    next.valid = true;
    m_next = std::move(next);
    if (grouped) m_groupSums.swap(bySlot.sums);
  }
}

// m_groupOf has an unused entry 0, so the slots are passed from entry 1 on, which belongs to row
// 1. There is one slot more than groups: 7 groups give slots 0 to 7, with 7 for rows in no group.
// The length test catches groups set while E had another number of rows.
bool NCPLS::GroupSlots(Matrix::SlotSums& bySlot) const {
  if (m_groups <= 0 || static_cast<int>(m_groupOf.size()) != m_E->SizeRows() + 1) return false;
  bySlot.slot = m_groupOf.data() + 1;
  bySlot.slots = m_groups + 1;
  return true;
}

// Stores the start in m_next, where NextComponent looks for it. The squares go through a local and
// are stored only on success, so a refusal leaves the earlier ones and their flag alone.
bool NCPLS::FormFirstStart() {
  if (m_components != 0 || m_F->SizeColumns() != 1 || m_F->SizeRows() != m_E->SizeRows()) return false;
  NextStart next;
  Matrix::Squares squares;
  if (!FormStart(next, m_formSquares ? &squares : nullptr)) return false;
  m_next = std::move(next);
  if (m_formSquares) {
    m_squares = std::move(squares);
    m_squaresValid = true;
  }
  return true;
}

// Builds the start in a local and hands it over only on success, so on false neither start nor
// m_groupSums has changed.
bool NCPLS::FormStart(NextStart& start, Matrix::Squares* squares) {
  NextStart formed;
  formed.u = m_F->GetNIPALSStartColumn();
  Matrix::SlotSums bySlot;
  const bool grouped = GroupSlots(bySlot);
  if (!m_E->SumsForRegressionOn(formed.u, formed.ssE, formed.w, grouped ? &bySlot : nullptr, squares)) return false;
  formed.valid = true;
  start = std::move(formed);
  if (grouped) m_groupSums.swap(bySlot.sums);
  return true;
}

// Belongs after or before every change to E or F. The squares are not cleared here because they
// depend on E alone and have their own flag: reordering F's rows, for example, leaves them valid.
void NCPLS::DropNextStart() {
  m_next = NextStart();
  m_groupSums.clear();
  m_firstPass.reset();
}

void NCPLS::SetCrossValidationGroups(const int* groupOf, int groups) {
  const int n = m_E->SizeRows();
  // Setting the same groups again must not discard sums already formed for them.
  if (SameGroups(groupOf, groups)) return;
  // What was formed for other groups is of no use to these.
  m_groupSums.clear();
  m_firstPass.reset();
  if (groupOf == nullptr || groups < 1) {
    m_groupOf.clear();
    m_groups = 0;
    return;
  }
  // The rows in no group share the slot after the last group's.
  m_groupOf.assign(static_cast<std::size_t>(n) + 1, groups);
  for (int i = 1; i <= n; ++i) {
    const int g = groupOf[i];
    if (g >= 0 && g < groups) m_groupOf[static_cast<std::size_t>(i)] = g;
  }
  m_groups = groups;
}

// Compares after the same mapping that SetCrossValidationGroups applies, so two arrays that mark
// an ungrouped row with different out-of-range values, such as -1 and 5 for 2 groups, count as the
// same.
bool NCPLS::SameGroups(const int* groupOf, int groups) const {
  const int n = m_E->SizeRows();
  if (groupOf == nullptr || groups < 1 || groups != m_groups || static_cast<int>(m_groupOf.size()) != n + 1)
    return false;
  for (int i = 1; i <= n; ++i) {
    const int g = groupOf[i];
    if (m_groupOf[static_cast<std::size_t>(i)] != (g >= 0 && g < groups ? g : groups)) return false;
  }
  return true;
}

// The size test tells whether sums exist for this many groups: 7 groups and 100 columns need 8 *
// 100 = 800 values, while a cleared vector has none. The pointer refers to the member and goes
// stale when the sums are dropped or formed again.
const std::vector<double>* NCPLS::GetStartGroupSums(const int* groupOf, int groups) const {
  if (m_groupSums.size() != static_cast<std::size_t>(groups + 1) * static_cast<std::size_t>(m_E->SizeColumns()) ||
      !SameGroups(groupOf, groups))
    return nullptr;
  return &m_groupSums;
}

// The object stays owned by this one and is destroyed by the next single-response component, by a
// change of groups or by a change of E or F.
PLSLockstepRounds::FirstPass* NCPLS::GetRoundsFirstPass(const int* groupOf, int groups) const {
  return m_firstPass && SameGroups(groupOf, groups) ? m_firstPass.get() : nullptr;
}

// All five rows have to change together: the signs then cancel in t p' and t c', so the component
// removes the same amounts from E and F whether it is flipped before or not.
void NCPLS::FlipComponent(int a) {
  if (a < 1 || a > m_components) throw NCError(CString("PLS: there is no such component."));
  NegateRow(*m_Cprim, a);
  NegateRow(*m_Pprim, a);
  NegateRow(*m_Wprim, a);
  NegateRow(*m_Uprim, a);
  NegateRow(*m_Tprim, a);
}

void NCPLS::ShuffleYResiduals(const int* order) {
  const CString refused(ProjectionStrings::Get(ProjectionStrings::PLSUnableToPermute));
  // Once a component exists, its scores and F's residuals belong to the present row order, so
  // reordering is refused.
  if (m_components > 0 || order == nullptr) throw NCError(refused);
  const Matrix& F = *m_F;
  const int n = F.SizeRows();
  // Anything but a permutation of 1..N would lose or duplicate rows.
  std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
  // N entries that all lie in 1..N without a repeat form a permutation. For N = 3, an order of 2,
  // 2, 1 is refused at the second entry, before F has been touched.
  for (int k = 1; k <= n; ++k) {
    const int from = order[k];
    if (from < 1 || from > n || seen[static_cast<std::size_t>(from)]) throw NCError(refused);
    seen[static_cast<std::size_t>(from)] = 1;
  }
  // Built as a separate matrix because rows moved in place would overwrite others that are still
  // to be read.
  Matrix shuffled;
  shuffled.SetSize(0, F.SizeColumns());
  shuffled.ReserveRows(n);
  for (int k = 1; k <= n; ++k) shuffled.push_back(F[order[k]]);
  *m_F = shuffled;
  DropNextStart();
}

// Uses the recursion w*_a = w_a - sum over j < a of (p_j . w_a) w*_j, which needs no matrix
// inverse. With w_1 = (1, 0), p_1 = (1, 0.5) and w_2 = (0.6, 0.8), the product is 0.6 + 0.4 = 1,
// so w*_2 = (-0.4, 0.8), which is orthogonal to p_1.
Matrix NCPLS::GetWStarPrim(const Matrix& Wprim, const Matrix& Pprim) {
  const int A = Wprim.SizeRows();
  const int K = Wprim.SizeColumns();
  Matrix result;
  result.SetSize(0, K);
  if (A == 0) return result;
  if (Pprim.SizeRows() < A || Pprim.SizeColumns() != K) ThrowPLSShape("W' and P'");
  // Row 1 of W* equals row 1 of W', so the loop starts at 2. The rows below a are already final
  // when row a uses them.
  result = Wprim;
  for (int a = 2; a <= A; ++a) {
    const Vector& wa = Wprim[a];
    Vector star(wa);
    for (int j = 1; j < a; ++j) {
      // The product takes the original w_a and not the partly reduced star, as the recursion
      // requires.
      const double d = ProjectionKernels::DotPresent(Pprim[j], wa);
      star.TransformTo_Sub_d_x_Vt(d, result[j]);
    }
    result.SetRow(a, star);
  }
  return result;
}

Matrix NCPLS::GetWStarPrim() const { return GetWStarPrim(*m_Wprim, *m_Pprim); }

Matrix NCPLS::GetRegressionCoefficients(const Matrix& Pprim, const Matrix& Wprim, const Matrix& Cprim) {
  const int A = Wprim.SizeRows();
  if (Cprim.SizeRows() != A) ThrowPLSShape("W' and C'");
  if (A == 0) return Matrix(Wprim.SizeColumns(), Cprim.SizeColumns(), NCMisVal<float>);
  const Matrix star = GetWStarPrim(Wprim, Pprim);
  // W* is held as A x K, so it is transposed here: (K x A) times (A x M) gives the K x M
  // coefficients.
  return star.MatrixMultiply(Cprim, true, false);
}

// Using the leading rows is enough for fewer components, because row a of W* depends on no later
// row.
Matrix NCPLS::GetRegressionCoefficients(int a) const {
  if (a == -1 || a == m_components) return GetRegressionCoefficients(*m_Pprim, *m_Wprim, *m_Cprim);
  if (a < 0 || a > m_components) throw NCError(CString("PLS: there is no such component."));
  return GetRegressionCoefficients(ProjectionKernels::FirstRows(*m_Pprim, a), ProjectionKernels::FirstRows(*m_Wprim, a),
                                   ProjectionKernels::FirstRows(*m_Cprim, a));
}

// ---------------------------------------------------------------------------
// Stream format

bool NCPLS::UStreamableStartWrite(std::ostream& s) {
  // One flag serves both writing and reading: until UStreamableReset clears it, a second call
  // returns true without touching the stream, even if the first one was of the other kind.
  if (m_written) return true;
  m_written = true;
  // The order is the stored format: tag, base record, own data. A failure stops the steps after
  // it.
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPLS::UStreamableStartRead(std::istream& s) {
  if (m_written) return true;
  m_written = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPLS::UStreamableReset() {
  m_written = false;
  UStreamBase::UStreamableReset();
}

bool NCPLS::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool NCPLS::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCPLS::UStreamableWrite(std::ostream& s) {
  // Copied into 32-bit variables because the entries are written as exactly four bytes. The number
  // of components is not written, as reading takes it from the rows of P'.
  const std::int32_t limit = m_iterationLimit;
  const std::int32_t iterations = m_iterations;
  OutputStreamDirectory dir(s, 9);
  dir.GetOutput(0) << *m_Cprim;
  dir.GetOutput(1) << *m_Pprim;
  dir.GetOutput(2) << *m_Wprim;
  dir.GetOutput(3) << *m_Uprim;
  dir.GetOutput(4) << *m_Tprim;
  dir.GetOutput(5) << *m_E;
  dir.GetOutput(6) << *m_F;
  WriteFourBytes(&limit, 1, dir.GetOutput(7));
  WriteFourBytes(&iterations, 1, dir.GetOutput(8));
  // Closed before the stream state is tested, so that a failure while closing is reported too.
  dir.Close();
  return !s.fail();
}

// Expects a state that has passed Consistent. The contents are swapped, so the matrix objects stay
// the same and state is left holding the old matrices.
void NCPLS::Adopt(State& state) {
  m_Cprim->swap(state.Cprim);
  m_Pprim->swap(state.Pprim);
  m_Wprim->swap(state.Wprim);
  m_Uprim->swap(state.Uprim);
  m_Tprim->swap(state.Tprim);
  m_E->swap(state.E);
  m_F->swap(state.F);
  m_squaresValid = false;
  m_iterationLimit = state.limit;
  m_iterations = state.iterations;
  m_components = m_Pprim->SizeRows();
  DropNextStart();
}

bool NCPLS::ReadStreamDirectory(std::istream& s) {
  InputStreamDirectory dir(s);
  // Everything is read into a local first, so a damaged or inconsistent record returns false with
  // the fitted matrices unchanged.
  State state;
  try {
    ReadFromStreamDir(state.Cprim, dir, 0, true);
    ReadFromStreamDir(state.Pprim, dir, 1, true);
    ReadFromStreamDir(state.Wprim, dir, 2, true);
    ReadFromStreamDir(state.Uprim, dir, 3, true);
    ReadFromStreamDir(state.Tprim, dir, 4, true);
    ReadFromStreamDir(state.E, dir, 5, true);
    ReadFromStreamDir(state.F, dir, 6, true);
    ReadFromStreamDir(state.limit, dir, 7, true);
    ReadFromStreamDir(state.iterations, dir, 8, true);
  } catch (const OvStreamError&) {
    return false;
  }
  dir.Close();
  if (s.fail() || !state.Consistent()) return false;
  Adopt(state);
  return true;
}

// Version 1 has no directory: the matrices follow one another in a fixed order, then come the two
// integers. Changing the order of the reads would break old records.
bool NCPLS::ReadVersion1(std::istream& s) {
  State state;
  s >> state.Cprim >> state.Pprim >> state.Wprim >> state.Uprim >> state.Tprim >> state.E >> state.F;
  if (!s.good()) return false;
  ReadFourBytes(&state.limit, 1, s);
  ReadFourBytes(&state.iterations, 1, s);
  if (s.fail() || !state.Consistent()) return false;
  Adopt(state);
  return true;
}

bool NCPLS::UStreamableRead(std::istream& s) {
  // The base record precedes the data in both versions, so it is read before the version decides
  // how to go on.
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      return ReadVersion1(s);
    case 2:
      return ReadStreamDirectory(s);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Predictions

NCPLSResiduals::NCPLSResiduals(Matrix* X, const Matrix& Wprim, const Matrix& Pprim, float tolerance)
    : m_Wprim(Wprim), m_Pprim(Pprim), m_X(X), m_tolerance(tolerance) {
  // Check has to run first, since the next line dereferences X.
  Check();
  m_t = Vector(X->SizeRows());
}

// m_X is declared before m_ownedX and so takes the raw pointer before the ownership is moved out
// of X. Swapping the two declarations would leave m_X null.
NCPLSResiduals::NCPLSResiduals(std::unique_ptr<Matrix> X, const Matrix& Wprim, const Matrix& Pprim, float tolerance)
    : m_Wprim(Wprim), m_Pprim(Pprim), m_X(X.get()), m_tolerance(tolerance), m_ownedX(std::move(X)) {
  Check();
  m_t = Vector(m_X->SizeRows());
}

NCPLSResiduals::~NCPLSResiduals() = default;

void NCPLSResiduals::Check() const {
  if (m_X == nullptr) ThrowPLSShape("no X block");
  if (m_Wprim.SizeRows() != m_Pprim.SizeRows()) ThrowPLSShape("W' and P'");
  // Without components the weight matrices may have no columns at all, so their width is compared
  // only when there are rows.
  if (m_Pprim.SizeRows() > 0 &&
      (m_Wprim.SizeColumns() != m_X->SizeColumns() || m_Pprim.SizeColumns() != m_X->SizeColumns()))
    ThrowPLSShape("X and the weights");
}

void NCPLSResiduals::CalcNextComponent() {
  if (m_computed >= GetMaxComp()) throw NCError(CString("PLS: every fitted component has been removed."));
  Matrix& X = *m_X;
  const int K = X.SizeColumns();
  // For component c this lets a row miss at most K - c values, so it needs at least c present
  // ones; the tolerance may lower that further. With K = 10 and a tolerance of 0.5 the limit is 5
  // for components 1 to 5 and 4 for component 6.
  int limit = K - m_computed - 1;
  const int byTolerance = static_cast<int>(static_cast<float>(K) * m_tolerance);
  if (byTolerance < limit) limit = byTolerance;
  const int c = ++m_computed;
  Vector t = X.SpecialNipalsRegressRowsFix(m_Wprim[c]);
  // Rows missing too much lose their score before the removal below, so that the deflation and
  // GetTPred both use the missing value.
  for (int j = 1; j <= X.SizeRows(); ++j)
    if (X[j].GetNumMisVal() > limit) t(j, NCMisVal<float>);
  X.AddVprimV(t, m_Pprim[c], -1.0f);
  m_t = t;
}

// Null pointers are replaced by empty matrices, so the shape checks, not a null access, decide
// what happens to them.
NCPLSPred::NCPLSPred(const Matrix* X, const Matrix* Wprim, const Matrix* Pprim, const Matrix* Cprim, float tolerance)
    : NCPLSResiduals(std::make_unique<Matrix>(X != nullptr ? *X : Matrix()), Wprim != nullptr ? *Wprim : Matrix(),
                     Pprim != nullptr ? *Pprim : Matrix(), tolerance),
      m_ownedYpred(std::make_unique<Matrix>()),
      m_Ypred(m_ownedYpred.get()),
      m_Cprim(Cprim != nullptr ? *Cprim : Matrix()),
      m_owns(true) {
  Init();
}

NCPLSPred::NCPLSPred(const Matrix& X, const Matrix& Wprim, const Matrix& Pprim, const Matrix& Cprim, float tolerance)
    : NCPLSPred(&X, &Wprim, &Pprim, &Cprim, tolerance) {}

NCPLSPred::NCPLSPred(bool, Matrix* X, Matrix* Ypred, const Matrix& Wprim, const Matrix& Pprim, const Matrix& Cprim,
                     float tolerance)
    : NCPLSResiduals(X, Wprim, Pprim, tolerance), m_Ypred(Ypred), m_Cprim(Cprim), m_owns(false) {
  // Has to precede Init, which resizes the caller's matrix through this pointer.
  if (Ypred == nullptr) ThrowPLSShape("no Y prediction matrix");
  Init();
}

NCPLSPred::~NCPLSPred() = default;

// The predictions begin at zero because each component adds its share to them. C' needs a row for
// every component of P', as both are indexed by the same number.
void NCPLSPred::Init() {
  if (m_Cprim.SizeRows() != m_Pprim.SizeRows()) ThrowPLSShape("C' and P'");
  m_Ypred->SetSize(m_X->SizeRows(), m_Cprim.SizeColumns());
  m_Ypred->SetAllValues(0.0f);
}

void NCPLSPred::CalcNextComponent() {
  // The base call comes first because it advances m_computed and fills m_t, so the line below
  // pairs the new scores with the same component's row of C'. If it throws after the last
  // component, the predictions stay as they are. A score of 2 with a Y weight of 0.5 adds 1 to
  // that cell.
  NCPLSResiduals::CalcNextComponent();
  m_Ypred->AddVprimV(m_t, m_Cprim[m_computed], 1.0f);
}
