/*
 * Splits two blocks X and Y measured on the same rows into joint components and components
 * particular to one block, and turns the result into regression coefficients. Fit runs the stages
 * in a fixed order: orthogonal components of each side first, then the predictive ones from what
 * is left in E and F, then the inner relations and cross loadings. Scores, weights and loadings
 * are kept one component per matrix row, counted from 1, so the row count of T, To or Uo is also
 * the number of components extracted so far. E and F are working residuals, and an empty E means
 * that no predictive extraction is under way.
 */
#include "numeric/projection/NCO2PLS.h"

#include <algorithm>
#include <utility>

#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/ProjectionKernels.h"

namespace {

typedef NCO2PLS::Matrix Matrix;
typedef NCO2PLS::Vector Vector;

const char kInternalError[] = "Internal error in NCO2PLS";

// m minus scores_i loadings_i' for every row i of scores.
Matrix WithoutComponents(const Matrix& m, const Matrix& scores, const Matrix& loadings) {
  Matrix f(m);
  for (int i = 1; i <= scores.SizeRows(); ++i) f.AddVprimV(scores[i], loadings[i], -1.0f);
  return f;
}

void MakeEmpty(Matrix& m) { m = Matrix(); }

// Component i is read from flags[i - 1]; a vector shorter than count leaves the remaining
// components unset, and entries beyond count are ignored.
bool AnySet(const std::vector<bool>& flags, int count) {
  for (int i = 1; i <= count && i <= static_cast<int>(flags.size()); ++i)
    if (flags[static_cast<std::size_t>(i - 1)]) return true;
  return false;
}

void NegateFlaggedRows(Matrix& m, const std::vector<bool>& flags) {
  for (int i = 1; i <= m.SizeRows() && i <= static_cast<int>(flags.size()); ++i)
    if (flags[static_cast<std::size_t>(i - 1)]) m.MultiplyRow(i, -1.0, i);
}

// The sum of squares of every product r(j) s(l) over present pairs.
double OuterProductSS(const Vector& r, const Vector& s) {
  // The double sum factorises, so no product matrix is formed: r = (1, 2) and s = (3) give 5 * 9 =
  // 45, the same as 3² + 6².
  double rr = 0.0, ss = 0.0;
  for (int j = 1; j <= r.size(); ++j)
    if (!IsNCMisVal(r[j])) rr += static_cast<double>(r[j]) * r[j];
  for (int l = 1; l <= s.size(); ++l)
    if (!IsNCMisVal(s[l])) ss += static_cast<double>(s[l]) * s[l];
  return rr * ss;
}

}  // namespace

// ---------------------------------------------------------------------------
// NCO2PLSDimensionalityException

CString NCO2PLSDimensionalityException::ComposeMessage(int flags, int xOrthogonal, int yOrthogonal) {
  // The flags are tested as bits, so one message can report both sides.
  CString message;
  if (flags & XSide) {
    if (xOrthogonal == 0)
      message += "There are no dimensions in X that are unrelated to Y.\n";
    else if (xOrthogonal == 1)
      message += "There is only 1 dimension in X that is unrelated to Y.\n";
    else
      message.AppendFormat("There are only %i dimensions in X that are unrelated to Y.\n", xOrthogonal);
  }
  if (flags & YSide) {
    if (yOrthogonal == 0)
      message += "There are no dimensions in Y that are unrelated to X.\n";
    else if (yOrthogonal == 1)
      message += "There is only 1 dimension in Y that is unrelated to X.\n";
    else
      message.AppendFormat("There are only %i dimensions in Y that are unrelated to X.\n", yOrthogonal);
  }
  message += "More components can not be calculated.";
  return message;
}

NCO2PLSDimensionalityException::NCO2PLSDimensionalityException(int flags, int predictive, int xOrthogonal,
                                                               int yOrthogonal)
    : NCError(ComposeMessage(flags, xOrthogonal, yOrthogonal)),
      m_flags(flags),
      m_predictive(predictive),
      m_xOrthogonal(xOrthogonal),
      m_yOrthogonal(yOrthogonal) {}

NCO2PLSDimensionalityException::NCO2PLSDimensionalityException(const NCO2PLSDimensionalityException& other) = default;

NCO2PLSDimensionalityException& NCO2PLSDimensionalityException::operator=(
    const NCO2PLSDimensionalityException& other) {
  NCError::operator=(other);
  m_flags = other.m_flags;
  m_predictive = other.m_predictive;
  m_xOrthogonal = other.m_xOrthogonal;
  m_yOrthogonal = other.m_yOrthogonal;
  return *this;
}

NCO2PLSDimensionalityException::~NCO2PLSDimensionalityException() = default;

// The copy is allocated with new and belongs to the caller.
NCO2PLSDimensionalityException* NCO2PLSDimensionalityException::Clone() const {
  return new NCO2PLSDimensionalityException(*this);
}

// ---------------------------------------------------------------------------
// Construction and copying

NCO2PLS::NCO2PLS() = default;

NCO2PLS::NCO2PLS(const Matrix& x, const Matrix& y, bool check, int limit)
    : X(x), Y(y), iterationLimit(limit), checkDimensions(check) {
  // Every later product pairs row i of X with row i of Y, so unequal row counts are refused here,
  // before any fitting.
  if (X.SizeRows() != Y.SizeRows())
    throw NCError(CString(kInternalError) + "\nX and Y matrices have different number of rows.");
  if (X.GetNumMisVal() != 0 || Y.GetNumMisVal() != 0)
    throw NCError(CString(kInternalError) + "\nThe X and Y matrices can not contain missing values.");
  // The totals of the untouched blocks; Finalise measures the cross-explained variation against 5%
  // of them.
  ssX = static_cast<float>(X.GetSS());
  ssY = static_cast<float>(Y.GetSS());
}

NCO2PLS::NCO2PLS(const NCO2PLS& other) = default;

// The argument is taken by value, so the copying is finished before this object changes: a copy
// that throws leaves it as it was, and self-assignment works.
NCO2PLS& NCO2PLS::operator=(NCO2PLS other) {
  swap(other);
  return *this;
}

NCO2PLS::~NCO2PLS() = default;

// Assignment is built on this, so a member added to the class must be added here too, or
// assignment would leave its old value in place.
void NCO2PLS::swap(NCO2PLS& other) {
  X.swap(other.X);
  Y.swap(other.Y);
  std::swap(iterationLimit, other.iterationLimit);
  T.swap(other.T);
  U.swap(other.U);
  P.swap(other.P);
  W.swap(other.W);
  C.swap(other.C);
  Q.swap(other.Q);
  To.swap(other.To);
  Wo.swap(other.Wo);
  Po.swap(other.Po);
  Uo.swap(other.Uo);
  Co.swap(other.Co);
  Qo.swap(other.Qo);
  R.swap(other.R);
  S.swap(other.S);
  Lambda.swap(other.Lambda);
  XLambda.swap(other.XLambda);
  E.swap(other.E);
  F.swap(other.F);
  std::swap(ssX, other.ssX);
  std::swap(ssY, other.ssY);
  std::swap(checkDimensions, other.checkDimensions);
}

// ---------------------------------------------------------------------------
// Fitting

void NCO2PLS::Fit(int A, int aX, int aY) {
  if (A < 0 || aX < 0 || aY < 0)
    throw NCError(CString(kInternalError) + "\nThe numbers of components can not be negative.");
  // Components are appended as rows, so those of an earlier fit must go first or the new ones
  // would be added after them.
  if (T.SizeRows() > 0 || To.SizeRows() > 0 || Uo.SizeRows() > 0) UnFit();
  // The orthogonal components need A in advance, because each one is found after A joint
  // directions have been taken out of its block.
  for (int i = 0; i < aX; ++i) NextOrthogonalComponent(true, A);
  for (int i = 0; i < aY; ++i) NextOrthogonalComponent(false, A);
  CalculatePredictiveComps(A);
  Finalise();
  EndFit();
}

// Drops the fitted matrices only; X, Y, their sums of squares and the settings stay, so the object
// can be fitted again.
void NCO2PLS::UnFit() {
  for (Matrix* m : {&T, &U, &P, &W, &C, &Q, &To, &Wo, &Po, &Uo, &Co, &Qo, &R, &S, &Lambda, &XLambda, &E, &F})
    MakeEmpty(*m);
}

void NCO2PLS::EndFit() {
  MakeEmpty(E);
  MakeEmpty(F);
}

void NCO2PLS::NextOrthogonalComponent(bool xSide, int A) {
  // A further orthogonal component makes these residuals out of date; with E empty,
  // NextPredictiveComp refuses to run until InitPredCompCalculation has rebuilt them.
  MakeEmpty(E);
  MakeEmpty(F);
  // Without a joint direction there is nothing to be orthogonal to: the
  // joint-score matrix of the extraction would be empty.
  if (A < 1)
    throw NCError(CString("Internal error in NCO2PLS::NextOrthogonalComponent.\n"
                          "Orthogonal components need at least one predictive component."));
  if (checkDimensions) {
    const Matrix& block = xSide ? X : Y;
    // Components already extracted on this side. For a block of 20 rows and 5 columns the limit is
    // min(6, 20) = 6, so with A = 2 the call is refused once b reaches 4.
    const int b = xSide ? To.SizeRows() : Uo.SizeRows();
    const int limit = std::min(block.SizeColumns() + 1, block.SizeRows());
    if (A + b >= limit)
      throw NCO2PLSDimensionalityException(xSide ? NCO2PLSDimensionalityException::XSide
                                                 : NCO2PLSDimensionalityException::YSide,
                                           A, To.SizeRows(), Uo.SizeRows());
  }
  // The same extraction serves both sides with the blocks exchanged; the results go to scores,
  // weights and loadings in that order, which for Y are Uo, Co and Qo.
  if (xSide)
    CalculateOrthogonalComp(X, Y, To, Wo, Po, A, iterationLimit);
  else
    CalculateOrthogonalComp(Y, X, Uo, Co, Qo, A, iterationLimit);
}

// The loading has one element per column of D, so callers put the block whose weights they want on
// the column side of the product. It is returned by value because the model holding it ends with
// this call.
NCO2PLS::Vector NCO2PLS::FirstPCALoading(const Matrix& D, int limit) {
  NCPCA pca(&D, limit);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  return (*pca.GetPprim())[1];
}

void NCO2PLS::CalculateOrthogonalComp(const Matrix& M1, const Matrix& M2, Matrix& scores, Matrix& weights,
                                      Matrix& loadings, int A, int limit) {
  // The side's earlier orthogonal components come off from scratch.
  const Matrix withoutOrthogonal = WithoutComponents(M1, scores, loadings);
  // f loses the joint directions below, while withoutOrthogonal stays whole for the loading
  // computed at the end.
  Matrix f(withoutOrthogonal);
  Matrix G;
  for (int a = 1; a <= A; ++a) {
    // M2' f has a row per column of M2 and a column per column of M1, so its first loading is the
    // weight vector in M1's variables that covaries most with M2.
    const Matrix D = M2.MatrixMultiply(f, true, false);
    const Vector w = FirstPCALoading(D, limit);
    const Vector t = f.SpecialNipalsRegressRowsFix(w);
    // Taken off along the weight w rather than along a regression loading, so that only the joint
    // direction itself leaves f and the variation that goes with t in other directions remains to
    // be found.
    f.AddVprimV(t, w, -1.0f);
    ProjectionKernels::AppendRow(G, t);
  }
  // What is left of M1 that varies with the joint scores is orthogonal to
  // the other block.
  const Matrix D = G.MatrixMultiply(f, false, false);
  const Vector wo = FirstPCALoading(D, limit);
  const Vector to = f.SpecialNipalsRegressRowsFix(wo);
  // Regressed on the matrix that still contains the joint part, since WithoutComponents later
  // subtracts this component from the full block, not from f.
  const Vector po = withoutOrthogonal.SpecialNipalsRegressColumnsFix(to);
  // Appended only after all three vectors exist, and together, because row i of each matrix must
  // describe the same component.
  ProjectionKernels::AppendRow(scores, to);
  ProjectionKernels::AppendRow(loadings, po);
  ProjectionKernels::AppendRow(weights, wo);
}

// Must run after the last orthogonal component and before the first predictive one. It clears the
// earlier predictive results but leaves the orthogonal components, which it subtracts to form E
// and F.
void NCO2PLS::InitPredCompCalculation() {
  E = WithoutComponents(X, To, Po);
  F = WithoutComponents(Y, Uo, Qo);
  for (Matrix* m : {&W, &T, &U, &C, &P, &Q, &Lambda, &XLambda}) MakeEmpty(*m);
}

void NCO2PLS::NextPredictiveComp() {
  if (E.SizeRows() == 0)
    throw NCError(CString("Internal error in NCO2PLS::NextPredictiveComp.\nFunction call out of sequence."));
  // F' E has Y's variables as rows and X's as columns, so the loading taken from it is the X
  // weight.
  const Matrix D = F.MatrixMultiply(E, true, false);
  const Vector w = FirstPCALoading(D, iterationLimit);
  ProjectionKernels::AppendRow(W, w);
  const Vector t = E.SpecialNipalsRegressRowsFix(w);
  const Vector p = E.SpecialNipalsRegressColumnsFix(t);
  Vector c = F.SpecialNipalsRegressColumnsFix(t);
  // The scale of c follows that of t; at unit length, the Y scores u computed from it are in the
  // units of F.
  c.Normalise();
  const Vector u = F.SpecialNipalsRegressRowsFix(c);
  const Vector q = F.SpecialNipalsRegressColumnsFix(u);
  ProjectionKernels::AppendRow(T, t);
  ProjectionKernels::AppendRow(P, p);
  ProjectionKernels::AppendRow(C, c);
  ProjectionKernels::AppendRow(U, u);
  ProjectionKernels::AppendRow(Q, q);
}

// To be called once after each NextPredictiveComp that another will follow. Each block is reduced
// by its own scores and loadings, E by t p' and F by u q', so Y is not deflated with the X scores.
void NCO2PLS::SubtractLastPredictiveComp() {
  const int a = T.SizeRows();
  if (a == 0 || E.SizeRows() == 0)
    throw NCError(
        CString("Internal error in NCO2PLS::SubtractLastPredictiveComp.\nFunction call out of sequence."));
  E.AddVprimV(T[a], P[a], -1.0f);
  F.AddVprimV(U[a], Q[a], -1.0f);
}

void NCO2PLS::CalculatePredictiveComps(int A) {
  InitPredCompCalculation();
  for (int i = 1; i <= A; ++i) {
    NextPredictiveComp();
    // The last component stays in E and F, as nothing more is extracted from them; with A = 0 the
    // predictive matrices are simply left empty.
    if (i < A) SubtractLastPredictiveComp();
  }
}

void NCO2PLS::CalculateInnerRelations() {
  if (T.SizeRows() == 0) {
    MakeEmpty(Lambda);
    MakeEmpty(XLambda);
    return;
  }
  // Lambda predicts U from T and serves predictions of Y from X; XLambda is the opposite
  // direction.
  Lambda = T.GetRegressionCoefficients(U);
  XLambda = U.GetRegressionCoefficients(T);
}

// Adds the inner relations and the loadings of each block on the other side's orthogonal scores.
// With checkDimensions on, it also tests that those scores really are unrelated to the other
// block: together they may explain at most 5% of its sum of squares.
void NCO2PLS::Finalise() {
  CalculateInnerRelations();
  int flags = 0;
  int xCount = To.SizeRows();
  int yCount = Uo.SizeRows();
  const int aY = Uo.SizeRows();
  if (aY > 0) {
    MakeEmpty(R);
    float explained = 0.0f;
    for (int i = 1; i <= aY; ++i) {
      const Vector r = X.SpecialNipalsRegressColumnsFix(Uo[i]);
      ProjectionKernels::AppendRow(R, r);
      if (!checkDimensions) continue;
      // The share accumulates over components. With ssX = 200 the bound is 10: components
      // explaining 4 and 7 pass it at the second, so yCount becomes 1, the number accepted before
      // it.
      explained += static_cast<float>(OuterProductSS(r, Uo[i]));
      // Compared without dividing, so that a block without variation
      // (ssX 0) cannot give a quotient that is no number.
      if (explained > 0.05f * ssX) {
        flags |= NCO2PLSDimensionalityException::YSide;
        yCount = i - 1;
        break;
      }
    }
  }
  const int aX = To.SizeRows();
  if (aX > 0) {
    MakeEmpty(S);
    float explained = 0.0f;
    for (int j = 1; j <= aX; ++j) {
      const Vector s = Y.SpecialNipalsRegressColumnsFix(To[j]);
      ProjectionKernels::AppendRow(S, s);
      if (!checkDimensions) continue;
      explained += static_cast<float>(OuterProductSS(s, To[j]));
      if (explained > 0.05f * ssY) {
        flags |= NCO2PLSDimensionalityException::XSide;
        xCount = j - 1;
        break;
      }
    }
  }
  // Thrown only after both sides have been examined, so that one exception can report both. Fit
  // then does not reach EndFit, and the components stay until the next Fit clears them.
  if (flags != 0) throw NCO2PLSDimensionalityException(flags, T.SizeRows(), xCount, yCount);
}

// ---------------------------------------------------------------------------
// Sign changes

void NCO2PLS::FlipPredictiveModel(const std::vector<bool>& tSide, const std::vector<bool>& uSide) {
  const int A = T.SizeRows();
  const bool flipT = AnySet(tSide, A);
  const bool flipU = AnySet(uSide, A);
  if (!flipT && !flipU) return;
  // Scores, loadings and weights of a component change sign together, which leaves the product t
  // p' as it was.
  for (Matrix* m : {&T, &P, &W}) NegateFlaggedRows(*m, tSide);
  for (Matrix* m : {&U, &C, &Q}) NegateFlaggedRows(*m, uSide);
  // T and U may be flipped independently, and a flip on one side alone reverses the sign of its
  // inner relation, so both relations are computed anew.
  CalculateInnerRelations();
}

void NCO2PLS::FlipXSideModel(const std::vector<bool>& flags) {
  // S holds Y's loadings on To, so it must turn with To to keep their product unchanged; R does
  // the same for Uo on the other side.
  for (Matrix* m : {&To, &Wo, &Po, &S}) NegateFlaggedRows(*m, flags);
}

void NCO2PLS::FlipYSideModel(const std::vector<bool>& flags) {
  for (Matrix* m : {&Uo, &Co, &Qo, &R}) NegateFlaggedRows(*m, flags);
}

// ---------------------------------------------------------------------------
// Coefficients

NCO2PLS::Matrix NCO2PLS::GetCoefficients(const Matrix& W, const Matrix& P, const Matrix& Wo, const Matrix& Po,
                                         const Matrix& Lambda, const Matrix& S, const Matrix& Q) {
  // The sizes come from whichever part of the model is present, so a model with only orthogonal or
  // only predictive components still gives a K x M result.
  const int K = W.SizeRows() > 0 ? W.SizeColumns() : (Wo.SizeRows() > 0 ? Wo.SizeColumns() : P.SizeColumns());
  const int M = Q.SizeRows() > 0 ? Q.SizeColumns() : S.SizeColumns();
  Matrix B(K, M, 0.0f);
  Matrix joint(K, M, 0.0f);  // W*' Lambda Q
  if (W.SizeRows() > 0) {
    // These weights give the scores directly from the undeflated matrix, which lets the
    // coefficients apply to X itself.
    const Matrix wStar = NCPLS::GetWStarPrim(W, P);
    joint = wStar.MatrixMultiply(Lambda, true, false).MatrixMultiply(Q, false, false);
    B = joint;
  }
  if (Wo.SizeRows() > 0) {
    const Matrix woStar = NCPLS::GetWStarPrim(Wo, Po);
    // The part of Y predicted through the X-orthogonal scores: To = X Wo*', multiplied by its Y
    // loadings S.
    B += woStar.MatrixMultiply(S, true, false);
    // The joint coefficients apply to X after its orthogonal part is removed, X - X Wo*' Po.
    // Multiplied out, that is X joint - X Wo*' (Po joint), and this line supplies the second term;
    // forming Po joint first keeps the intermediate small, one row per orthogonal component.
    if (W.SizeRows() > 0) B -= woStar.MatrixMultiply(Po.MatrixMultiply(joint, false, false), true, false);
  }
  return B;
}
