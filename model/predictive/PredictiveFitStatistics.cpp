// How well a regression model fits and predicts Y: explained variation,
// residual variances, RMSEE and RMSEcv, cross-validated prediction errors in
// any units, observation risk, the distance to the model in Y and the
// standard errors of the fitted Y.
#include <cmath>
#include <memory>

#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The choices of the Y accessors: unscaled follows "predictions are not
// scaled", untransformed "predictions are not transformed".
bool FitUnscaled(TriState::State state, const NCModelOptions& options) {
  // IsScaled() has the opposite sense to this function, so it is negated; an explicit Yes or No
  // ignores the options.
  return state == TriState::FollowOptions ? !options.IsScaled() : state == TriState::Yes;
}
// Same resolution as FitUnscaled but without the negation, because IsUntransformed() already has
// the sense that is returned.
bool FitUntransformed(TriState::State state, const NCModelOptions& options) {
  return state == TriState::FollowOptions ? options.IsUntransformed() : state == TriState::Yes;
}

// Sum of squares of a row's present values; -99 when there are none.
float FitRowSS(const NCDataVector<float>& row) {
  // Summed in double so that many small squares are not lost to float rounding; the containers are
  // indexed from 1.
  double ss = 0;
  int n = 0;
  for (int j = 1; j <= row.Size(); ++j)
    if (!IsNCMisVal(row[j])) {
      ss += static_cast<double>(row[j]) * row[j];
      ++n;
    }
  // The count separates a row that fits exactly (sum 0) from a row with no data (missing).
  return n > 0 ? static_cast<float>(ss) : NCMisVal<float>;
}

// Callers subtract this from the number of Y terms, so that a row with gaps gets fewer degrees of
// freedom.
int FitRowMissing(const NCDataVector<float>& row) {
  int n = 0;
  for (int j = 1; j <= row.Size(); ++j)
    if (IsNCMisVal(row[j])) ++n;
  return n;
}

// Element-wise a / b; a missing operand or a zero divisor gives -99.
float FitDivide(float a, float b) {
  // Missing is the ordinary number -99, so it has to be caught before the division or it would
  // yield a plausible quotient.
  if (IsNCMisVal(a) || IsNCMisVal(b) || b == 0.0f) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>(static_cast<double>(a) / b);
}

// Holds a project's pipe for one scope and gives up its use count on exit, also when an NCError is
// thrown. The pipe is null when there is no project or GetPSPipe returns null, so users test it
// before calling Back.
struct FitHeldPipe {
  const PSPipe* pipe;
  FitHeldPipe(const ModelProject* project, int model)
      : pipe(project != nullptr ? project->GetPSPipe(model) : nullptr) {}
  ~FitHeldPipe() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
  // A copy would decrement the use count a second time for a single GetPSPipe call.
  FitHeldPipe(const FitHeldPipe&) = delete;
  FitHeldPipe& operator=(const FitHeldPipe&) = delete;
};

}  // namespace

// Share of the total Y sum of squares removed by component a alone. With GetSSY of 100, 60 and 45
// for 0, 1 and 2 components, a = 2 gives (60 - 45) / 100 = 0.15.
float PredictiveModel::GetR2Y(int a) const {
  const float ss0 = GetSSY(0);
  // With no variation to explain the answer is 0, not missing; a missing sum further on does give
  // missing.
  if (ss0 == 0.0f || IsNCMisVal(ss0)) return 0.0f;
  const float before = GetSSY(a - 1), after = GetSSY(a);
  if (IsNCMisVal(before) || IsNCMisVal(after)) return NCMisVal<float>;
  return (before - after) / ss0;
}

// Share removed by the first a components together: with sums of 100, 60 and 45, a = 2 gives 0.55,
// the sum of the GetR2Y values 0.40 and 0.15.
float PredictiveModel::GetR2YCum(int a) const {
  const float ss0 = GetSSY(0);
  if (ss0 == 0.0f || IsNCMisVal(ss0)) return 0.0f;
  const float after = GetSSY(a);
  if (IsNCMisVal(after)) return NCMisVal<float>;
  return (ss0 - after) / ss0;
}

// Residual sum of squares pooled over the Y terms, divided by its degrees of freedom. df is
// optional and is left unwritten when a is out of range, but is set even if the sum of squares
// turns out missing.
float PredictiveModel::GetYResidualVariance(int a, float* df) const {
  if (a < 0 || a > GetComponents()) return NCMisVal<float>;
  // Each Y term pays for the components and, if centred, for its mean: 40 present values, 2 terms,
  // 3 component degrees and centring give 40 - 2 * (3 + 1) = 32.
  int d = nonMissingY - SizeYTerms() * (GetDModYDFDueToComp(a) + (yCentered ? 1 : 0));
  // Keeps the divisor positive in small or heavily fitted data sets, so a variance is still
  // returned.
  if (d <= 0) d = 1;
  if (df != nullptr) *df = static_cast<float>(d);
  const float ss = GetSSY(a);
  if (IsNCMisVal(ss)) return NCMisVal<float>;
  return ss / static_cast<float>(d);
}

// Like GetR2Y but on variances, so a component that costs more degrees of freedom than it explains
// can come out negative. Variances of 2.0, 1.0 and 0.8 give 0.5 for a = 1 and (1.0 - 0.8) / 2.0 =
// 0.1 for a = 2.
float PredictiveModel::GetR2YAdj(int a) const {
  if (a == 0) return 0.0f;
  if (a < 0 || a > GetComponents()) return NCMisVal<float>;
  const float v0 = GetYResidualVariance(0), va = GetYResidualVariance(a);
  if (a == 1) {
    const float q = FitDivide(va, v0);
    return IsNCMisVal(q) ? q : 1.0f - q;
  }
  const float vb = GetYResidualVariance(a - 1);
  // Tested before subtracting: FitDivide sees only the difference and could not tell that a -99
  // went into it.
  if (IsNCMisVal(vb) || IsNCMisVal(va)) return NCMisVal<float>;
  return FitDivide(vb - va, v0);
}

// Compares the variance after a components with that of the empty model; 2.0 falling to 0.8 gives
// 1 - 0.4 = 0.6.
float PredictiveModel::GetR2YAdjCum(int a) const {
  if (a == 0) return 0.0f;
  if (a < 0 || a > GetComponents()) return NCMisVal<float>;
  const float q = FitDivide(GetYResidualVariance(a), GetYResidualVariance(0));
  return IsNCMisVal(q) ? q : 1.0f - q;
}

// Residual variance of each Y column on its own, with its own count of present values. The
// adjusted per-variable figures and the single-variable ORisk build on it.
NCDataVector<float> PredictiveModel::GetS2VarY(int a) const {
  const NCDataVector<float> ss = GetSSVarY(a);
  const NCIntegralVector<int, -99>& present = GetNonMissingInYCol();
  NCDataVector<float> result(ss.Size(), NCMisVal<float>);
  const int dfa = owner->GetDFDueToComp(a);
  for (int j = 1; j <= ss.Size(); ++j) {
    if (IsNCMisVal(ss[j])) continue;
    // 20 present values, centring and 2 component degrees leave 20 - 1 - 2 = 17. A column beyond
    // the end of the counts is taken as having 0 present and ends at the floor of 1.
    int d = (j <= present.Size() ? present[j] : 0) - (yCentered ? 1 : 0) - dfa;
    if (d <= 0) d = 1;
    result(j, ss[j] / static_cast<float>(d));
  }
  return result;
}

// Per-variable counterpart of GetR2YAdj. Columns without a usable variance stay missing, and the
// result has one element per Y term even when a is out of range.
NCDataVector<float> PredictiveModel::GetR2VYAdj(int a) const {
  const int M = SizeYTerms();
  if (a == 0) return NCDataVector<float>(M, 0.0f);
  if (a < 0 || a > GetComponents()) return NCDataVector<float>(M, NCMisVal<float>);
  const NCDataVector<float> s0 = GetS2VarY(0), sa = GetS2VarY(a);
  NCDataVector<float> result(M, NCMisVal<float>);
  const NCDataVector<float> sb = a > 1 ? GetS2VarY(a - 1) : s0;
  for (int j = 1; j <= M && j <= s0.Size() && j <= sa.Size(); ++j) {
    if (a == 1) {
      const float q = FitDivide(sa[j], s0[j]);
      result(j, IsNCMisVal(q) ? q : 1.0f - q);
    } else if (!IsNCMisVal(sb[j]) && !IsNCMisVal(sa[j])) {
      result(j, FitDivide(sb[j] - sa[j], s0[j]));
    }
  }
  return result;
}

// Per-variable counterpart of GetR2YAdjCum, always measured against the variance with no
// components.
NCDataVector<float> PredictiveModel::GetR2VYAdjCum(int a) const {
  const int M = SizeYTerms();
  if (a == 0) return NCDataVector<float>(M, 0.0f);
  if (a < 0 || a > GetComponents()) return NCDataVector<float>(M, NCMisVal<float>);
  const NCDataVector<float> s0 = GetS2VarY(0), sa = GetS2VarY(a);
  NCDataVector<float> result(M, NCMisVal<float>);
  for (int j = 1; j <= M && j <= s0.Size() && j <= sa.Size(); ++j) {
    const float q = FitDivide(sa[j], s0[j]);
    result(j, IsNCMisVal(q) ? q : 1.0f - q);
  }
  return result;
}

NCDataVector<float> PredictiveModel::GetRMSEE(int a) const {
  // -1 asks for all components; it is replaced before the cache key is built, so both ways of
  // asking share one entry.
  if (a == -1) a = GetComponents();
  const MatrixID id(a, MatrixID::RMSEE, 0);
  if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id))
    if (cached->SizeRows() == 1) return (*cached)[1];
  const NCModelOptions& options = *owner->GetModelOptions();
  const bool unscaled = !options.IsScaled(), untransformed = options.IsUntransformed();
  // The units are passed to both calls explicitly, since a residual is only meaningful when
  // observed and predicted Y are in the same units.
  const NCDataMatrix<float> E =
      GetYVariables(unscaled, untransformed) -
      GetYPred(a, unscaled ? TriState::Yes : TriState::No, untransformed ? TriState::Yes : TriState::No);
  const int N = owner->SizeObservations(), dfa = owner->GetDFDueToComp(a);
  NCDataVector<float> result(E.SizeColumns(), NCMisVal<float>);
  for (int j = 1; j <= E.SizeColumns(); ++j) {
    // 20 observations, 2 missing and 3 component degrees leave 20 - 2 - 3 - 1 = 14; a sum of
    // squares of 56 then gives sqrt(56 / 14) = 2.
    const int d = N - E.GetColumnMisVal(j) - dfa - 1;
    const double ss = E.GetColumnSS(j, 0);
    // Too few degrees of freedom leave the column missing here, where the residual variances above
    // use a divisor of 1 instead.
    if (d > 0 && !IsNCMisVal(static_cast<float>(ss)) && E.GetColumnMisVal(j) < E.SizeRows())
      result(j, NCFiniteOrMisVal<float>(std::sqrt(ss / d)));
  }
  NCDataMatrix<float> row;
  row.push_back(result);
  owner->CacheMatrix(&row, id);
  return result;
}

NCDataMatrix<float> PredictiveModel::GetCVPredictionErrors(int a, TriState::State unscaledState,
                                                           TriState::State untransformedState) const {
  const NCModelOptions& options = *owner->GetModelOptions();
  const bool u = FitUntransformed(untransformedState, options);
  // Untransformed values imply unscaled ones, so asking for untransformed overrides a request for
  // scaled.
  const bool s = u || FitUnscaled(unscaledState, options);
  // The units are part of the key so that each form has its own entry: 0 for scaled, 2 for
  // unscaled and 3 for untransformed as well.
  const MatrixID id(a, MatrixID::CVPredictionErrors, (u ? 1 : 0) + 2 * (s ? 1 : 0));
  if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> E = GetRawCVPredictionErrors(a);
  if (u || s) {
    NCDataMatrix<float> X, Y;
    GetWSData(X, Y, GetOwnerProject(), GetModelNumber());
    // An error cannot be back-transformed by itself when the transform is not linear, so the
    // prediction is rebuilt as Y - E first. With a base 10 logarithm, Y = 2 and P = 1 become 100
    // and 10, an error of 90, whereas the error 1 alone would become 10.
    NCDataMatrix<float> P = Y - E;
    FitHeldPipe held(GetOwnerProject(), GetModelNumber());
    if (held.pipe == nullptr || !held.pipe->Back(&P, yTerms.get(), u, BlockE::YBlock, nullptr, nullptr))
      throw NCError(CString(LanguageString::Get(10181)));
    {
      MuteUserCommScope mute;
      if (!held.pipe->Back(&Y, yTerms.get(), u, BlockE::YBlock, nullptr, nullptr))
        throw NCError(CString(LanguageString::Get(10182)));
    }
    // Both operands have been converted in place by now, so the difference is in the requested
    // units. Caching follows this, so a failed conversion stores nothing.
    E = Y - P;
  }
  owner->CacheMatrix(&E, id);
  return E;
}

// Root mean square of the cross-validated errors in original units. It divides by the number of
// present errors with no correction for components: 10 errors with a sum of squares of 40 give 2.
NCDataVector<float> PredictiveModel::GetRMSEcv(int a) const {
  const NCDataMatrix<float> E = GetCVPredictionErrors(a, TriState::Yes, TriState::Yes);
  NCDataVector<float> result(E.SizeColumns(), NCMisVal<float>);
  for (int j = 1; j <= E.SizeColumns(); ++j) {
    const int n = E.SizeRows() - E.GetColumnMisVal(j);
    if (n <= 0) continue;
    result(j, NCFiniteOrMisVal<float>(std::sqrt(E.GetColumnSS(j, 0) / n)));
  }
  return result;
}

// Compares each observation's error when it is predicted in cross-validation with its error when
// it is fitted. Equal sums give 1; 8 against 2 with V = 1 gives sqrt(9 / 3), about 1.73. Adding V
// to both sides damps the ratio for rows that are fitted almost exactly.
NCDataVector<float> PredictiveModel::GetORisk(int a) const {
  const int N = owner->SizeObservations();
  NCDataVector<float> result(N, NCMisVal<float>);
  const float V = GetYResidualVariance(a);
  if (IsNCMisVal(V)) return result;
  const NCDataMatrix<float> press = GetRawCVPredictionErrors(a), rss = GetRawYResiduals(a);
  for (int i = 1; i <= N && i <= press.SizeRows() && i <= rss.SizeRows(); ++i) {
    const float p = FitRowSS(press[i]), r = FitRowSS(rss[i]);
    if (IsNCMisVal(p) || IsNCMisVal(r) || r + V == 0.0f) continue;
    result(i, NCFiniteOrMisVal<float>(std::sqrt((static_cast<double>(p) + V) / (static_cast<double>(r) + V))));
  }
  return result;
}

// The same ratio for a single Y variable, using that column's variance and squared errors. An
// index y out of range gives an all-missing vector.
NCDataVector<float> PredictiveModel::GetORisk(int a, int y) const {
  const int N = owner->SizeObservations();
  NCDataVector<float> result(N, NCMisVal<float>);
  const NCDataVector<float> s2 = GetS2VarY(a);
  if (y < 1 || y > s2.Size() || IsNCMisVal(s2[y])) return result;
  const double s = s2[y];
  const NCDataMatrix<float> press = GetRawCVPredictionErrors(a), rss = GetRawYResiduals(a);
  for (int i = 1; i <= N && i <= press.SizeRows() && i <= rss.SizeRows(); ++i) {
    const float e = y <= press.SizeColumns() ? press[i][y] : NCMisVal<float>;
    const float f = y <= rss.SizeColumns() ? rss[i][y] : NCMisVal<float>;
    if (IsNCMisVal(e) || IsNCMisVal(f)) continue;
    const double p = static_cast<double>(e) * e, r = static_cast<double>(f) * f;
    if (s + r == 0.0) continue;
    result(i, NCFiniteOrMisVal<float>(std::sqrt((s + p) / (s + r))));
  }
  return result;
}

NCDataVector<float> PredictiveModel::GetDModY(int a, TriState::State normalized) const {
  // The option that governs normalising for DModX also decides it here when the caller leaves the
  // choice open.
  const bool n = TriState::Resolve(normalized, owner->GetModelOptions()->IsNormalizedDModX());
  const int N = owner->SizeObservations(), M = SizeYTerms();
  const int b = GetDModYDFDueToComp(a);
  NCDataVector<float> result(N, NCMisVal<float>);
  const int df = N - b - (yCentered ? 1 : 0);
  if (df <= 0) return result;
  const NCDataMatrix<float> R = GetRawYResiduals(a);
  // Correction for the degrees of freedom the model has used: N = 20, b = 3 and centring leave df
  // = 16, so f = sqrt(20 / 16), about 1.118.
  const double f = std::sqrt(static_cast<double>(N) / df);
  for (int i = 1; i <= N && i <= R.SizeRows(); ++i) {
    const float ss = FitRowSS(R[i]);
    if (IsNCMisVal(ss)) continue;
    // Row degrees of freedom: 5 Y terms, 1 missing and b = 2 leave 2, so a row sum of 8 gives
    // sqrt(8 / 2) * 1.118, about 2.24.
    int g = M - FitRowMissing(R[i]) - b;
    // With a single Y variable the subtraction soon reaches zero or below; the floor of 1 keeps
    // the distance defined.
    if (g <= 1) g = 1;
    result(i, NCFiniteOrMisVal<float>(std::sqrt(ss / static_cast<double>(g)) * f));
  }
  // Normalising divides by the pooled residual standard deviation; without a usable variance the
  // distances become missing rather than staying in raw units.
  if (n) {
    const float V = GetYResidualVariance(a);
    for (int i = 1; i <= N; ++i) {
      if (IsNCMisVal(result[i])) continue;
      result(i, (IsNCMisVal(V) || V == 0.0f) ? NCMisVal<float>
                                              : NCFiniteOrMisVal<float>(result[i] / std::sqrt(static_cast<double>(V))));
    }
  }
  return result;
}

NCDataVector<float> PredictiveModel::GetPModY(int a) const {
  const int N = owner->SizeObservations(), M = SizeYTerms();
  NCDataVector<float> result(N, NCMisVal<float>);
  const float V = GetYResidualVariance(a);
  // The raw distance: the same as asking with the normalising option off,
  // without touching the owner's options.
  const NCDataVector<float> d = GetDModY(a, TriState::No);
  // The test needs the raw distance because V is handed to it separately; a normalised one would
  // already have been divided by its root.
  const int dfy = GetDModYDFDueToComp(a);
  const float f = static_cast<float>(nonMissingY - M * (dfy + (yCentered ? 1 : 0)));
  // Unlike in GetYResidualVariance, f is not raised to 1: with no residual degrees of freedom
  // left, every probability is missing.
  if (IsNCMisVal(V) || !(f > 0)) return result;
  const NCDataMatrix<float> R = GetRawYResiduals(GetComponents());
  for (int i = 1; i <= N && i <= d.Size(); ++i) {
    if (IsNCMisVal(d[i])) continue;
    int g = M - (i <= R.SizeRows() ? FitRowMissing(R[i]) : 0) - dfy;
    if (g <= 1) g = 1;
    result(i, NCFiniteOrMisVal<float>(Sta::PFTest(d[i] * d[i], static_cast<float>(g), V, f)));
  }
  return result;
}

// Leverages of the observations computed from the Y scores U. It takes no component argument, so
// the key has 0 in that place and one entry serves every call.
NCDataMatrix<float> PredictiveModel::GetOLevY() const {
  const MatrixID id(0, MatrixID::YLeverages, 0);
  if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> lev = PredictionModelCalculations::GetOLev(GetU());
  owner->CacheMatrix(&lev, id);
  return lev;
}

// Standard error of the fitted Y for one variable. In scaled units it comes straight from GetSErr;
// otherwise the fitted value and the chosen bound are both back-transformed and subtracted, since
// a nonlinear transform makes the two sides unequal.
NCDataVector<float> PredictiveModel::CalculateSerr(int a, int y, TriState::State unscaledState,
                                                   TriState::State untransformedState, bool upper) const {
  const int N = owner->SizeObservations();
  if (GetComponents() == 0) return NCDataVector<float>(N, NCMisVal<float>);
  const NCModelOptions& options = *owner->GetModelOptions();
  const bool u = FitUntransformed(untransformedState, options);
  const bool s = FitUnscaled(unscaledState, options);
  const NCDataVector<float> s2 = GetS2VarY(a);
  const float variance = y >= 1 && y <= s2.Size() ? s2[y] : NCMisVal<float>;
  const NCDataMatrix<float> T = owner->GetT();
  NCDataVector<float> spread;
  owner->GetTVariance(spread, nullptr, nullptr);
  NCDataVector<float> SE = PredictionModelCalculations::GetSErr(a, N, T, spread, *owner->GetTMean(), variance);
  // Beyond this point y is known to be a valid column, because the variance is missing for any
  // other index.
  if (!(s || u) || IsNCMisVal(variance)) return SE;
  // Fitted Y in model units, built as the sum over components of Y weight times score.
  NCDataVector<float> F(N, 0.0f);
  for (int i = 1; i <= a && i <= T.SizeRows() && i <= yWeights.SizeRows(); ++i)
    for (int j = 1; j <= N; ++j) F(j, F[j] + yWeights[i][y] * T[i][j]);
  // The bound must be formed while F is still in model units, because Back below overwrites both
  // vectors. With a base 10 logarithm, F = 1 and SE = 0.301 give an upper bound of 20 and a lower
  // one of about 5 around a fitted value of 10.
  NCDataVector<float> L(N, NCMisVal<float>);
  for (int j = 1; j <= N; ++j)
    if (!IsNCMisVal(SE[j])) L(j, upper ? F[j] + SE[j] : F[j] - SE[j]);
  FitHeldPipe held(GetOwnerProject(), GetModelNumber());
  const ColumnTerm* term = yTerms && y >= 1 && y <= yTerms->Size() ? &(*yTerms)[y] : nullptr;
  if (held.pipe == nullptr || term == nullptr || !held.pipe->Back(&L, term, u, BlockE::YBlock, nullptr, nullptr))
    throw NCError(CString(LanguageString::Get(10188)));
  if (!held.pipe->Back(&F, term, u, BlockE::YBlock, nullptr, nullptr))
    throw NCError(CString(LanguageString::Get(10189)));
  NCDataVector<float> result(N, NCMisVal<float>);
  for (int j = 1; j <= N; ++j)
    if (!IsNCMisVal(L[j]) && !IsNCMisVal(F[j])) result(j, L[j] - F[j]);
  return result;
}

NCDataVector<float> PredictiveModel::GetSerrL(int a, int y, TriState::State unscaled,
                                              TriState::State untransformed) const {
  const MatrixID id(a, MatrixID::LowerStdErrorBounds, y);
  if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id))
    if (cached->SizeRows() == 1) return (*cached)[1];
  const NCDataVector<float> v = CalculateSerr(a, y, unscaled, untransformed, false);
  NCDataMatrix<float> row;
  // The cache holds matrices, so the vector is stored as a single row, which is what the row count
  // test on lookup expects.
  row.push_back(v);
  owner->CacheMatrix(&row, id);
  return v;
}

// Works as GetSerrL does, with the bound taken above the fitted value and its own kind of cache
// entry, so the two sides cannot be mixed up.
NCDataVector<float> PredictiveModel::GetSerrU(int a, int y, TriState::State unscaled,
                                              TriState::State untransformed) const {
  const MatrixID id(a, MatrixID::UpperStdErrorBounds, y);
  if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id))
    if (cached->SizeRows() == 1) return (*cached)[1];
  const NCDataVector<float> v = CalculateSerr(a, y, unscaled, untransformed, true);
  NCDataMatrix<float> row;
  row.push_back(v);
  owner->CacheMatrix(&row, id);
  return v;
}
