/*
 * Fits an OPLS model one step at a time: a predictive fit first, then on each further call one
 * orthogonal component followed by a new predictive fit. X and Y are working copies that lose each
 * orthogonal component as it is found, so the predictive fits run on what is left. The lists of W,
 * P and C keep one entry per fit, and entry k belongs to the model with k orthogonal components. A
 * model can also be rebuilt from stored matrices, in which case CatchUp replays the deflations to
 * recover the scores. Missing cells are remembered by position, because matrix products need them
 * as zeros while regressions need them marked missing.
 */
#include "numeric/projection/NCOPLS.h"

#include <algorithm>
#include <cmath>

#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/ProjectionKernels.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

[[noreturn]] void ThrowOPLSAborted() { throw NCError(CString("OPLS component aborted."), 2); }

[[noreturn]] void ThrowOPLSShape(const char* what) {
  throw NCError(CString("OPLS: the shapes of the matrices do not fit together (") + what + ").");
}

// One value per row: the row regressed on v over its present cells.
Vector RegressRows(const Matrix& m, const Vector& v) { return m.SpecialNipalsRegressRowsFix(v); }
// One value per column: the column regressed on t over its present cells.
Vector RegressColumns(const Matrix& m, const Vector& t) { return m.SpecialNipalsRegressColumnsFix(t); }

void Append(Matrix& m, const Vector& v) { ProjectionKernels::AppendRow(m, v); }

// A sum of squares that could not be formed counts as none.
double SS(const Vector& v) {
  const double s = v.GetSS();
  return s == -99.0 ? 0.0 : s;
}

}  // namespace

NCOPLS::NCOPLS(const Matrix* X_, const Matrix* Y_, int predictiveComponents_, int iterationLimit_)
    : iterationLimit(iterationLimit_), predictiveComponents(predictiveComponents_) {
  if (X_ == nullptr || Y_ == nullptr) ThrowOPLSShape("no data");
  if (X_->SizeRows() != Y_->SizeRows()) ThrowOPLSShape("X and Y observations");
  X = *X_;
  Y = *Y_;
  // A request above the smaller of the observations and the Y columns is cut down: 5 components
  // with 10 observations and 3 Y columns become 3. Zero or a negative number passes through and
  // selects the automatic count in WeightsFromCrossProduct.
  const int cap = std::min(X.SizeRows(), Y.SizeColumns());
  if (predictiveComponents > 0 && predictiveComponents > cap) predictiveComponents = cap;
  FindMissingValue(X, xMissingCells);
  FindMissingValue(Y, yMissingCells);
}

NCOPLS::NCOPLS(const Matrix* X_, const Matrix* Y_, const MatrixList* W, const MatrixList* P, const MatrixList* C,
               const Matrix* Wo, const Matrix* Po, const Matrix* Co, int predictiveComponents_, int iterationLimit_)
    : iterationLimit(iterationLimit_), predictiveComponents(predictiveComponents_) {
  if (X_ == nullptr || Y_ == nullptr || W == nullptr || P == nullptr || C == nullptr || Wo == nullptr ||
      Po == nullptr || Co == nullptr)
    ThrowOPLSShape("no data");
  if (X_->SizeRows() != Y_->SizeRows()) ThrowOPLSShape("X and Y observations");
  X = *X_;
  Y = *Y_;
  WMatrices = *W;
  PMatrices = *P;
  CMatrices = *C;
  WOprim = *Wo;
  POprim = *Po;
  COprim = *Co;
  // The first stored fit decides the component count and overrides the argument, so later fits
  // keep the size of the stored ones.
  if (!WMatrices.empty()) predictiveComponents = WMatrices.front().SizeRows();
  const int cap = std::min(X.SizeRows(), Y.SizeColumns());
  if (predictiveComponents > 0 && predictiveComponents > cap) predictiveComponents = cap;

  // Stored matrices come from a project file: check them before use.
  const int K = X.SizeColumns();
  const int M = Y.SizeColumns();
  const int ao = WOprim.SizeRows();
  // There is one fit before any orthogonal component and one after each, so 2 orthogonal
  // components need at least 3 entries. CatchUp indexes the lists on that basis.
  if (static_cast<int>(WMatrices.size()) < ao + 1 || static_cast<int>(PMatrices.size()) < ao + 1)
    ThrowOPLSShape("too few predictive fits for the orthogonal components");
  if (POprim.SizeRows() != ao || COprim.SizeRows() != ao) ThrowOPLSShape("orthogonal matrices");
  if (ao > 0 && (WOprim.SizeColumns() != K || POprim.SizeColumns() != K || COprim.SizeColumns() != M))
    ThrowOPLSShape("orthogonal matrices and blocks");
  for (std::size_t k = 0; k < WMatrices.size(); ++k) {
    const Matrix& w = WMatrices[k];
    if (w.SizeRows() > 0 && w.SizeColumns() != K) ThrowOPLSShape("weights and X");
    if (k < PMatrices.size()) {
      const Matrix& p = PMatrices[k];
      if (p.SizeRows() != w.SizeRows() || (p.SizeRows() > 0 && p.SizeColumns() != K)) ThrowOPLSShape("loadings");
    }
  }
  for (const Matrix& c : CMatrices)
    if (c.SizeRows() > 0 && c.SizeColumns() != M) ThrowOPLSShape("Y loadings and Y");

  FindMissingValue(X, xMissingCells);
  FindMissingValue(Y, yMissingCells);
  CatchUp();
}

NCOPLS::~NCOPLS() = default;

const Matrix* NCOPLS::GetWprim() const {
  if (WMatrices.empty()) throw NCError(CString("OPLS: no predictive fit yet."));
  return &WMatrices.back();
}

const Matrix* NCOPLS::GetPprim() const {
  if (PMatrices.empty()) throw NCError(CString("OPLS: no predictive fit yet."));
  return &PMatrices.back();
}

const Matrix* NCOPLS::GetCprim() const {
  if (CMatrices.empty()) throw NCError(CString("OPLS: no predictive fit yet."));
  return &CMatrices.back();
}

// Collects the 1-based positions of the missing cells. They must be taken before anything is
// filled, since a zeroed cell can no longer be told from a real zero.
void NCOPLS::FindMissingValue(const Matrix& m, CellSet& cells) {
  if (m.GetNumMisVal() < 1 || m.SizeRows() < 1) return;
  for (int i = 1; i <= m.SizeRows(); ++i) {
    const Vector& row = m[i];
    if (row.GetNumMisVal() <= 0) continue;
    for (int j = 1; j <= m.SizeColumns(); ++j)
      if (IsNCMisVal(row[j])) cells.insert({i, j});
  }
}

void NCOPLS::FillMatrix(Matrix& m, const CellSet& cells, float value) {
  for (const auto& cell : cells) m(cell.first, cell.second, value);
}

// The first call makes only the predictive fit, recognised by the empty Tprim. Three calls on a
// fresh object therefore give 2 orthogonal components and 3 predictive fits.
void NCOPLS::NextComponent(NCProgress* progress) {
  if (Tprim.SizeRows() == 0) {
    CalcOPLS(progress);
    return;
  }
  if (progress != nullptr) {
    progress->SetRange(0, 10);
    if (progress->IsBreakPressed()) ThrowOPLSAborted();
  }
  const int n = X.SizeRows();
  const int M = Y.SizeColumns();

  // The working X without its predictive part, taken out with the weights.
  Matrix E(X);
  const Matrix& W = WMatrices.back();
  for (int a = 1; a <= W.SizeRows(); ++a) E.AddVprimV(TWprim[a], W[a], -1.0f);

  // A missing marker would enter the product below as a number, so these cells count as zero until
  // the product and the weight are done.
  FillMatrix(E, xMissingCells, 0.0f);
  const Matrix G = TWprim.MatrixMultiply(E, false, false);
  Vector wo;
  // With one predictive component G is a single row, and its direction is already the weight. With
  // more, the first principal loading of G gives the one direction that best sums up its rows.
  if (G.SizeRows() < 2) {
    wo = G[1];
    wo.Normalise();
  } else {
    NCPCA pca(&G, iterationLimit);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    wo = (*pca.GetPprim())[1];
  }
  // The markers go back so that the regression for the scores skips these cells instead of
  // treating them as measured zeros.
  FillMatrix(E, xMissingCells, NCMisVal<float>);

  const Vector to = RegressRows(E, wo);
  const Vector co = RegressColumns(Y, to);
  // The loading is regressed on X, not on E, because it is X that gets deflated with it. These
  // regressions, and the one for uo, need X and Y as they stand before the deflation.
  const Vector po = RegressColumns(X, to);
  Vector uo = RegressRows(Y, co);

  // An orthogonal component that carries no Y variation has no Y scores.
  const double r = std::sqrt(SS(to)) * std::sqrt(SS(co)) / std::sqrt(Y.GetSS() == -99.0 ? 0.0 : Y.GetSS());
  // r compares the size of the part removed from Y with Y itself; with M = 4 the limit is 5e-7. A
  // Y without variation gives a non-finite r and is caught here too. The replacement keeps n
  // entries, so UOprim still gains one row per component.
  if (!std::isfinite(r) || std::fpclassify(r) == FP_SUBNORMAL || r < 1e-6 / std::sqrt(static_cast<double>(M)))
    uo = Vector(n);

  X.AddVprimV(to, po, -1.0f);
  Y.AddVprimV(to, co, -1.0f);
  Append(TOprim, to);
  Append(POprim, po);
  Append(COprim, co);
  Append(WOprim, wo);
  Append(UOprim, uo);

  if (progress != nullptr && !progress->PushSubRange(1, 10)) ThrowOPLSAborted();
  CalcOPLS(progress);
  if (progress != nullptr && !progress->PopSubRange()) ThrowOPLSAborted();
}

// Turns the M x K cross-product of Y and X into weights, one component per row. One Y column needs
// no decomposition: its row, scaled to unit length, is the weight.
Matrix NCOPLS::WeightsFromCrossProduct(const Matrix& S, const Matrix* previousW) {
  if (S.SizeRows() < 2) {
    Vector w = S[1];
    w.Normalise();
    Matrix W;
    Append(W, w);
    return W;
  }
  const int M = S.SizeRows();
  NCPCA pca(&S, iterationLimit);
  // A count already settled wins, then that of the previous pass, then that of the first fit. Only
  // when none exists does the data decide.
  int A = 0;
  if (predictiveComponents > 0)
    A = predictiveComponents;
  else if (previousW != nullptr)
    A = previousW->SizeRows();
  else if (!WMatrices.empty())
    A = WMatrices.front().SizeRows();
  if (A > 0) {
    A = std::min(A, M);
    for (int a = 1; a <= A; ++a) {
      if (a > 1) pca.CalculateResiduals();
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
    }
    return *pca.GetPprim();
  }
  // Automatic count: components while their score sum of squares stays
  // above one percent of the first one's.
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  const double s1 = SS((*pca.GetTprim())[1]);
  double s = s1;
  // With score sums of squares 100, 40 and 0.5 the loop stops at the third component, which is
  // below 1 and is dropped, leaving 2. One at exactly 1 also stops the loop but is kept.
  while (pca.GetComponents() < M && s > 0.01 * s1) {
    pca.CalculateResiduals();
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    s = SS((*pca.GetTprim())[pca.GetComponents()]);
  }
  Matrix W = *pca.GetPprim();
  if (s < 0.01 * s1) W = W.GetRowSubMatrix(1, pca.GetComponents() - 1);
  // Storing the count fixes it for later passes and fits, so components keep their meaning from
  // one fit to the next.
  predictiveComponents = W.SizeRows();
  return W;
}

// Finds the weights, then the scores and loadings of one predictive fit, and adds the fit to the
// lists. With missing cells in X the weights are refined over several passes: each adds the
// cross-product of Y with what the current weights leave of X. Without them a single pass is
// enough.
void NCOPLS::CalcOPLS(NCProgress* progress) {
  if (X.SizeRows() < 1 || X.SizeColumns() < 1 || Y.SizeColumns() < 1)
    throw NCError(CString("OPLS: the X and Y blocks must not be empty."));
  if (progress != nullptr) {
    progress->SetRange(0, 10);
    if (!progress->PushSubRange(0, 9)) ThrowOPLSAborted();
    progress->SetRange(0, 1);
  }
  passes = 0;
  // Y itself is filled, not a copy, so each way out of the loop has to restore its markers; the
  // catch block does that when a pass throws or the user aborts.
  FillMatrix(Y, yMissingCells, 0.0f);
  Matrix D(X);
  Matrix S, W;
  bool haveW = false;
  double m0 = 0.0, mprev = 0.0;
  try {
    do {
      FillMatrix(D, xMissingCells, 0.0f);
      const Matrix B = Y.MatrixMultiply(D, true, false);
      const double ssB = B.GetSS();
      const double m = std::sqrt(ssB == -99.0 ? 0.0 : ssB);
      if (passes == 0) {
        m0 = m;
        mprev = m;
        S = B;
      } else {
        if (progress != nullptr) {
          // Progress rises as the remainder shrinks: with m at half of m0, v is 1 - 0.49 = 0.51.
          // The negated test below also turns the NaN of 0 / 0, when m0 is zero, into 0.
          double v = m <= mprev ? 1.0 - (m - 0.01 * m0) / m0 : 1.0;
          if (!(v >= 0.0)) v = 0.0;
          if (!progress->SetValue(static_cast<float>(v))) ThrowOPLSAborted();
        }
        // Stops once the remainder is under one percent of the first norm or starts to grow. The
        // break comes before S is updated, so W and TWprim stay those of the last accepted pass.
        if (m < 0.01 * m0 || m > mprev) break;
        mprev = m;
        S += B;
      }
      W = WeightsFromCrossProduct(S, haveW ? &W : nullptr);
      haveW = true;

      // Restarting from X brings back the missing markers. These scores deflate with the weights,
      // not the loadings, and NextComponent relies on that pairing of TWprim and W.
      D = X;
      TWprim = Matrix();
      for (int a = 1; a <= W.SizeRows(); ++a) {
        const Vector t = RegressRows(D, W[a]);
        D.AddVprimV(t, W[a], -1.0f);
        Append(TWprim, t);
      }
      ++passes;
    } while (X.GetNumMisVal() > 0 && passes < iterationLimit);
  } catch (...) {
    FillMatrix(Y, yMissingCells, NCMisVal<float>);
    throw;
  }
  FillMatrix(Y, yMissingCells, NCMisVal<float>);
  if (progress != nullptr && !progress->PopSubRange()) ThrowOPLSAborted();

  // The final scores start again from X and deflate with the loadings p, so from the second
  // component on they can differ from TWprim. Each u is taken before F loses its component.
  D = X;
  Matrix F(Y), P, C;
  Tprim = Matrix();
  Uprim = Matrix();
  for (int a = 1; a <= W.SizeRows(); ++a) {
    const Vector t = RegressRows(D, W[a]);
    const Vector p = RegressColumns(D, t);
    const Vector c = RegressColumns(F, t);
    const Vector u = RegressRows(F, c);
    D.AddVprimV(t, p, -1.0f);
    F.AddVprimV(t, c, -1.0f);
    Append(Tprim, t);
    Append(P, p);
    Append(C, c);
    Append(Uprim, u);
  }
  WMatrices.push_back(W);
  PMatrices.push_back(P);
  CMatrices.push_back(C);
  if (progress != nullptr && !progress->SetValue(10)) ThrowOPLSAborted();
}

// Repeats the steps of the original fit with stored weights and loadings, so nothing is estimated
// again except the scores. Component i uses the weights of fit i - 1, the one in force when it was
// extracted.
void NCOPLS::CatchUp() {
  for (int i = 1; i <= WOprim.SizeRows(); ++i) {
    Matrix E(X);
    const Matrix& W = WMatrices[static_cast<std::size_t>(i - 1)];
    for (int a = 1; a <= W.SizeRows(); ++a) {
      const Vector t = RegressRows(E, W[a]);
      E.AddVprimV(t, W[a], -1.0f);
    }
    const Vector to = RegressRows(E, WOprim[i]);
    const Vector uo = RegressRows(Y, COprim[i]);
    X.AddVprimV(to, POprim[i], -1.0f);
    Y.AddVprimV(to, COprim[i], -1.0f);
    Append(TOprim, to);
    Append(UOprim, uo);
  }
  // The list counts from zero, so the number of orthogonal components is also the index of the fit
  // made after the last of them.
  const std::size_t k = static_cast<std::size_t>(TOprim.SizeRows());
  const Matrix& W = WMatrices[k];
  const Matrix& P = PMatrices[k];
  Matrix D(X);
  TWprim = Matrix();
  for (int a = 1; a <= W.SizeRows(); ++a) {
    const Vector t = RegressRows(D, W[a]);
    Append(TWprim, t);
    D.AddVprimV(t, W[a], -1.0f);
  }
  D = X;
  Tprim = Matrix();
  for (int a = 1; a <= W.SizeRows(); ++a) {
    const Vector t = RegressRows(D, W[a]);
    D.AddVprimV(t, P[a], -1.0f);
    Append(Tprim, t);
  }
}

// X has already lost its orthogonal parts, so only the predictive parts of the latest fit remain
// to be removed. Before any fit the working X comes back unchanged.
Matrix NCOPLS::GetXResiduals() const {
  Matrix E(X);
  if (PMatrices.empty()) return E;
  const Matrix& P = PMatrices.back();
  for (int a = 1; a <= std::min(P.SizeRows(), Tprim.SizeRows()); ++a) E.AddVprimV(Tprim[a], P[a], -1.0f);
  return E;
}

Matrix NCOPLS::GetYResiduals() const {
  Matrix F(Y);
  if (CMatrices.empty()) return F;
  const Matrix& C = CMatrices.back();
  for (int a = 1; a <= std::min(C.SizeRows(), Tprim.SizeRows()); ++a) F.AddVprimV(Tprim[a], C[a], -1.0f);
  return F;
}

void NCOPLS::NegateOComp(int a) {
  if (a < 1 || a > WOprim.SizeRows() || a > TOprim.SizeRows())
    throw NCError(CString("OPLS: there is no such orthogonal component."));
  WOprim.MultiplyRow(a, -1.0, a);
  POprim.MultiplyRow(a, -1.0, a);
  COprim.MultiplyRow(a, -1.0, a);
  TOprim.MultiplyRow(a, -1.0, a);
}

// Only the latest fit is changed. Scores and loadings flip together, so a product such as t p'
// keeps its value, and TWprim must follow W because NextComponent subtracts their product from X.
void NCOPLS::NegatePredictiveComp(int a) {
  if (WMatrices.empty() || a < 1 || a > WMatrices.back().SizeRows() || a > Tprim.SizeRows() ||
      a > TWprim.SizeRows())
    throw NCError(CString("OPLS: there is no such predictive component."));
  WMatrices.back().MultiplyRow(a, -1.0, a);
  PMatrices.back().MultiplyRow(a, -1.0, a);
  CMatrices.back().MultiplyRow(a, -1.0, a);
  Tprim.MultiplyRow(a, -1.0, a);
  TWprim.MultiplyRow(a, -1.0, a);
}
