// The results of a fitted O2PLS model computed from its stored matrices:
// residuals and sums of squares after any combination of components, R2,
// eigenvalues, distances to the model, statistics of the X-side orthogonal
// scores and the cross-validation sets.
#include <algorithm>
#include <cmath>

#include "model/cache/MatrixCache.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "numeric/containers/MissingValue.h"
#include "model/statistics/PredictionModelCalculations.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"

namespace {

// A sum of -99.0 is taken as no value and counted as 0, which keeps a negative number out of the
// caches and the ratios built on them.
double O2PLSStatSS(const NCDataMatrix<float>& m) {
  const double ss = m.GetSS();
  return ss == -99.0 ? 0.0 : ss;
}

NCDataVector<float> O2PLSStatColumnSS(const NCDataMatrix<float>& m) {
  const std::vector<double> sums = m.GetColumnsSS(0);
  NCDataVector<float> ss(m.SizeColumns(), NCMisVal<float>);
  for (int k = 1; k <= m.SizeColumns(); ++k) ss(k, NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(k)]));
  return ss;
}

// Reads element i, counted from 1. An index outside the vector gives missing, so the R2 methods
// can pass a variable number on without a check of their own.
float O2PLSElement(const NCDataVector<float>& v, int i) { return i >= 1 && i <= v.Size() ? v[i] : NCMisVal<float>; }

// Component k counts from 1. The returned pointer still belongs to the set vector and must not be
// deleted; an absent vector, index or entry gives null.
const NCDataMatrix<float>* O2PLSSetAt(const PredictiveModel::MatrixVector* sets, int k) {
  if (sets == nullptr || k < 1 || k > static_cast<int>(sets->size())) return nullptr;
  return (*sets)[static_cast<std::size_t>(k - 1)].Get();
}

}  // namespace

// Starts from the X block and subtracts one score-loading product per component; scores and
// loadings are stored with a row per component. The counts a, b and c are independent, so one kind
// of component can be removed without the others.
NCDataMatrix<float> NCO2PLSModel::GetRawXResiduals(int a, int b, int c) const {
  if (a == 0 && b == 0 && c == 0) return xBlock;
  if (a < 0 || a > GetComponents() || b < 0 || b > xOrthogonal || c < 0 || c > yOrthogonal)
    throw NCError(CString("Component number out of range in NCO2PLSModel::GetRawXResiduals"));
  NCDataMatrix<float> E = xBlock;
  for (int k = 1; k <= b; ++k) E.AddVprimV(To[k], Po[k], -1.0f);
  for (int i = 1; i <= a; ++i) E.AddVprimV(xScores[i], xLoadings[i], -1.0f);
  for (int k = 1; k <= c; ++k) E.AddVprimV(Uo[k], R[k], -1.0f);
  return E;
}

NCDataMatrix<float> NCO2PLSModel::GetRawYResiduals(int a, int b, int c) const {
  if (a == 0 && b == 0 && c == 0) return yBlock;
  if (a < 0 || a > GetComponents() || b < 0 || b > xOrthogonal || c < 0 || c > yOrthogonal)
    throw NCError(CString("Component index out of range in NCO2PLSModel::GetRawYResiduals"));
  NCDataMatrix<float> F = yBlock;
  for (int k = 1; k <= c; ++k) F.AddVprimV(Uo[k], Qo[k], -1.0f);
  if (a > 0) {
    // Q goes with scores carried over to the Y side by Lambda, whereas the X loadings go with the
    // raw xScores. The whole score matrix is passed in even for a smaller a, because a row of Ty
    // can combine several components.
    const NCDataMatrix<float> Ty = LambdaPrimeT(Lambda, xScores);
    for (int i = 1; i <= a; ++i) F.AddVprimV(Ty[i], Q[i], -1.0f);
  }
  for (int k = 1; k <= b; ++k) F.AddVprimV(To[k], S[k], -1.0f);
  return F;
}

// Accepts 0 or the full count, and the full model includes the X-side orthogonal components.
// GetRawYResiduals(a) below also takes the numbers in between.
NCDataMatrix<float> NCO2PLSModel::GetRawXResiduals(int a) const {
  if (a == 0) return GetRawXResiduals(0, 0, 0);
  if (a == GetComponents()) return GetRawXResiduals(a, xOrthogonal, 0);
  throw NCError(CString("X residuals for O2PLS models can only be obtained for the full model."));
}

NCDataMatrix<float> NCO2PLSModel::GetRawYResiduals(int a) const {
  return a <= 0 ? GetRawYResiduals(0, 0, 0) : GetRawYResiduals(a, xOrthogonal, 0);
}

// Residual sums of squares are remembered per (a, b, c). SaveSSXandSSY fills the common keys
// beforehand, and other combinations are worked out here on first use. Entries are not refreshed,
// so the cache has to be emptied whenever the scores or loadings change.
float NCO2PLSModel::GetSSX(int a, int b, int c) const {
  const ComponentKey key(a, b, c);
  const auto found = ssXCache.find(key);
  if (found != ssXCache.end()) return found->second;
  const float value = NCFiniteOrMisVal<float>(O2PLSStatSS(GetRawXResiduals(a, b, c)));
  ssXCache.emplace(key, value);
  return value;
}

float NCO2PLSModel::GetSSY(int a, int b, int c) const {
  const ComponentKey key(a, b, c);
  const auto found = ssYCache.find(key);
  if (found != ssYCache.end()) return found->second;
  const float value = NCFiniteOrMisVal<float>(O2PLSStatSS(GetRawYResiduals(a, b, c)));
  ssYCache.emplace(key, value);
  return value;
}

NCDataVector<float> NCO2PLSModel::GetSSVarY(int a, int b, int c) const {
  const ComponentKey key(a, b, c);
  const auto found = ssVarYCache.find(key);
  if (found != ssVarYCache.end()) return found->second;
  const NCDataVector<float> value = O2PLSStatColumnSS(GetRawYResiduals(a, b, c));
  ssVarYCache.emplace(key, value);
  return value;
}

float NCO2PLSModel::GetSSY(int a) const { return a <= 0 ? GetSSY(0, 0, 0) : GetSSY(a, xOrthogonal, 0); }

NCDataVector<float> NCO2PLSModel::GetSSVarY(int a) const {
  return a <= 0 ? GetSSVarY(0, 0, 0) : GetSSVarY(a, xOrthogonal, 0);
}

// Entry i is what remains after components 1 to i together, not the share of component i, and the
// total before the first one is not included. The orthogonal-only lists below work the same way.
NCDataVector<float> NCO2PLSModel::GetSSXPredictiveOnly() const {
  NCDataVector<float> v;
  for (int i = 1; i <= GetComponents(); ++i) v.push_back(GetSSX(i, 0, 0));
  return v;
}

NCDataVector<float> NCO2PLSModel::GetSSYPredictiveOnly() const {
  NCDataVector<float> v;
  for (int i = 1; i <= GetComponents(); ++i) v.push_back(GetSSY(i, 0, 0));
  return v;
}

NCDataVector<float> NCO2PLSModel::GetSSXXSideOrthogonalOnly() const {
  NCDataVector<float> v;
  for (int i = 1; i <= xOrthogonal; ++i) v.push_back(GetSSX(0, i, 0));
  return v;
}

NCDataVector<float> NCO2PLSModel::GetSSYXSideOrthogonalOnly() const {
  NCDataVector<float> v;
  for (int i = 1; i <= xOrthogonal; ++i) v.push_back(GetSSY(0, i, 0));
  return v;
}

NCDataVector<float> NCO2PLSModel::GetSSYYSideOrthogonalOnly() const {
  NCDataVector<float> v;
  for (int i = 1; i <= yOrthogonal; ++i) v.push_back(GetSSY(0, 0, i));
  return v;
}

// Fills the caches with running deflations: a residual matrix loses one component at a time and
// its sum of squares is stored after each step, where GetSSX and GetSSY would start from the block
// again for each key. It reads eigenSS and the fitted matrices, so those must be in place first.
// An existing entry is kept by emplace, which also covers xOrthogonal = 0, when (i, 0, 0) and (i,
// xOrthogonal, 0) are the same key.
void NCO2PLSModel::SaveSSXandSSY() {
  const int A = GetComponents(), K = SizeXTerms(), N = SizeObservations(), M = PredictiveModel::SizeYTerms();
  ssXCache.emplace(ComponentKey(0, 0, 0), static_cast<float>(O2PLSStatSS(xBlock)));
  ssYCache.emplace(ComponentKey(0, 0, 0), static_cast<float>(O2PLSStatSS(yBlock)));
  NCDataMatrix<float> E = xBlock;
  for (int i = 1; i <= A; ++i) {
    E.AddVprimV(xScores[i], xLoadings[i], -1.0f);
    ssXCache.emplace(ComponentKey(i, 0, 0), static_cast<float>(O2PLSStatSS(E)));
  }
  E = xBlock;
  const double ssx0 = O2PLSElement(eigenSS, 1);
  double previous = ssx0;
  xOrthoEigenValues.Clear();
  for (int k = 1; k <= xOrthogonal; ++k) {
    E.AddVprimV(To[k], Po[k], -1.0f);
    ssXCache.emplace(ComponentKey(0, k, 0), static_cast<float>(O2PLSStatSS(E)));
    const double c = E.GetSSAroundColumnMeans();
    // Share of the starting variation removed by this component, times the smaller dimension. With
    // ssx0 = 200, a fall from 200 to 150, K = 10 and N = 20, the eigenvalue is 50 * 10 / 200 =
    // 2.5.
    xOrthoEigenValues.push_back(
        ssx0 != 0.0 && ssx0 != -99.0 ? NCFiniteOrMisVal<float>((previous - c) * std::min(K, N) / ssx0)
                                     : NCMisVal<float>);
    previous = c;
  }
  // E still lacks the orthogonal components removed in the loop above, which is what the keys (i,
  // xOrthogonal, 0) stand for. Resetting it here would store the sums of (i, 0, 0) under them.
  for (int i = 1; i <= A; ++i) {
    E.AddVprimV(xScores[i], xLoadings[i], -1.0f);
    ssXCache.emplace(ComponentKey(i, xOrthogonal, 0), static_cast<float>(O2PLSStatSS(E)));
  }
  const NCDataMatrix<float> Ty = LambdaPrimeT(Lambda, xScores);
  NCDataMatrix<float> F = yBlock;
  for (int k = 1; k <= xOrthogonal; ++k) {
    F.AddVprimV(To[k], S[k], -1.0f);
    ssYCache.emplace(ComponentKey(0, k, 0), static_cast<float>(O2PLSStatSS(F)));
  }
  for (int i = 1; i <= A; ++i) {
    F.AddVprimV(Ty[i], Q[i], -1.0f);
    ssYCache.emplace(ComponentKey(i, xOrthogonal, 0), static_cast<float>(O2PLSStatSS(F)));
  }
  F = yBlock;
  for (int i = 1; i <= A; ++i) {
    F.AddVprimV(Ty[i], Q[i], -1.0f);
    ssYCache.emplace(ComponentKey(i, 0, 0), static_cast<float>(O2PLSStatSS(F)));
  }
  F = yBlock;
  const double ssy0c = F.GetSSAroundColumnMeans();
  previous = ssy0c;
  yOrthoEigenValues.Clear();
  for (int k = 1; k <= yOrthogonal; ++k) {
    F.AddVprimV(Uo[k], Qo[k], -1.0f);
    ssYCache.emplace(ComponentKey(0, 0, k), static_cast<float>(O2PLSStatSS(F)));
    const double c = F.GetSSAroundColumnMeans();
    yOrthoEigenValues.push_back(ssy0c != 0.0 && ssy0c != -99.0
                                    ? NCFiniteOrMisVal<float>((previous - c) * std::min(M, N) / ssy0c)
                                    : NCMisVal<float>);
    previous = c;
  }
}

// For component 1 the starting point is X after the orthogonal components, so their share is not
// credited to it. With a total of 100, 70 after the orthogonal ones and 40 after component 1, the
// result is 0.3, not 0.6.
float NCO2PLSModel::GetR2X(int a) const {
  if (a != 1) return ProjectionModel::GetR2X(a);
  const float ss0 = ProjectionModel::GetSSX(0), ss1 = ProjectionModel::GetSSX(1);
  if (ss0 == 0.0f || IsNCMisVal(ss0)) return 0.0f;
  return NCFiniteOrMisVal<float>((static_cast<double>(GetSSX(0, xOrthogonal, 0)) - ss1) / ss0);
}

float NCO2PLSModel::GetR2Y(int a) const {
  const float ss0 = GetSSY(0);
  if (ss0 == 0.0f || IsNCMisVal(ss0)) return 0.0f;
  // GetSSY(a) includes the orthogonal components for a > 0, so from the second component on
  // neighbouring sums can be compared directly. The first has to start from (0, xOrthogonal, 0),
  // because GetSSY(0) is the untouched Y.
  if (a == 1) return NCFiniteOrMisVal<float>((static_cast<double>(GetSSY(0, xOrthogonal, 0)) - GetSSY(1)) / ss0);
  if (a > 1) return NCFiniteOrMisVal<float>((static_cast<double>(GetSSY(a - 1)) - GetSSY(a)) / ss0);
  return 0.0f;
}

float NCO2PLSModel::GetR2VY(int a, int j) const {
  if (a == 0) return 0.0f;
  const float s0 = O2PLSElement(GetSSVarY(0), j);
  // A variable with no variation gives 0 rather than a division by zero. A variable number out of
  // range reads as missing, passes this test and gives missing below.
  if (s0 == 0.0f) return 0.0f;
  const float sa = O2PLSElement(GetSSVarY(a), j);
  const float before = a == 1 ? O2PLSElement(GetSSVarY(0, xOrthogonal, 0), j) : O2PLSElement(GetSSVarY(a - 1), j);
  if (IsNCMisVal(sa) || IsNCMisVal(before) || IsNCMisVal(s0)) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>((static_cast<double>(before) - sa) / s0);
}

// Measured from the untouched Y, so the X-side orthogonal share is included and the value can
// exceed the sum of GetR2VY. With 10 at the start, 8 after the orthogonal components and 2 after
// component 1, GetR2VY gives 0.6 and this gives 0.8.
float NCO2PLSModel::GetR2VYCum(int a, int j) const {
  if (a == 0) return 0.0f;
  const float b = O2PLSElement(GetSSVarY(0), j);
  if (b == 0.0f) return 0.0f;
  const float c = O2PLSElement(GetSSVarY(a), j);
  if (IsNCMisVal(c) || IsNCMisVal(b)) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>((static_cast<double>(b) - c) / b);
}

float NCO2PLSModel::CalculateEigenValue(int a) const {
  if (a != 1) return ProjectionModel::CalculateEigenValue(a);
  const float ssx0 = O2PLSElement(eigenSS, 1);
  if (IsNCMisVal(ssx0) || ssx0 == 0.0f) return NCMisVal<float>;
  // The orthogonal components are left in X here, unlike in GetR2X(1), so the fall is measured
  // from the full total in eigenSS.
  const double c = GetRawXResiduals(1, 0, 0).GetSSAroundColumnMeans();
  return NCFiniteOrMisVal<float>((ssx0 - c) * std::min(SizeXTerms(), SizeObservations()) / ssx0);
}

// Two routes: weighting by modelling power recomputes the distances from the residuals, otherwise
// they come from dModXStore. Normalising divides by a residual standard deviation on both routes,
// taken from the weighted variance on the first.
NCDataVector<float> NCO2PLSModel::GetDModX(int a, TriState::State weighted, TriState::State normalized) const {
  if (a != 0 && a != GetComponents())
    throw NCError(CString(
        "DModX for OPLS/O2PLS models can only be calculated for 0 components or the full model (all components)."));
  const bool weigh = TriState::Resolve(weighted, options.IsDModXWeightedByModelingPower());
  const bool normalise = TriState::Resolve(normalized, options.IsNormalizedDModX());
  const int N = SizeObservations();
  NCDataVector<float> d;
  if (weigh) {
    const NCDataVector<float> mpow = GetModelingPower(a);
    const NCDataMatrix<float> E = ProjectionModel::GetXResiduals(a, false, false, TriState::No, TriState::No);
    d = CalculateDMod(E, a, IsXCentered(), N, nullptr, &mpow);
    if (normalise) {
      const float s = GetMpowWeightedXResidualVariance(a, &mpow, &E);
      const double f = s > 0.0f && !IsNCMisVal(s) ? 1.0 / std::sqrt(s) : NCMisVal<float>;
      for (int i = 1; i <= d.Size(); ++i)
        d(i, IsNCMisVal(d[i]) || f == NCMisVal<float> ? NCMisVal<float> : NCFiniteOrMisVal<float>(d[i] * f));
    }
    return d;
  }
  // Row 1 of dModXStore is for no components and row 2 for the full model. If the needed row is
  // absent, the distances are returned as missing.
  const int row = a == 0 ? 1 : 2;
  if (row > dModXStore.SizeRows()) return NCDataVector<float>(N, NCMisVal<float>);
  d = dModXStore[row];
  if (normalise) {
    const float s = GetXResidualVariance(a);
    for (int i = 1; i <= d.Size(); ++i)
      d(i, IsNCMisVal(d[i]) || !(s > 0.0f) ? NCMisVal<float> : NCFiniteOrMisVal<float>(d[i] / std::sqrt(s)));
  }
  return d;
}

// Probability from an F test of each squared distance against the model's residual variance s0. It
// uses the stored distances without normalising them, because s0 enters the test as an argument of
// its own.
NCDataVector<float> NCO2PLSModel::GetPModX(int a) const {
  if (a != 0 && a != GetComponents())
    throw NCError(CString(
        "PModX for OPLS/O2PLS models can only be calculated for 0 components or the full model (all components)."));
  const int N = SizeObservations();
  NCDataVector<float> result(N, NCMisVal<float>);
  const float dfModel = GetDModModelDF(a + xOrthogonal);
  const float s0 = GetXResidualVariance(a);
  const int row = a == 0 ? 1 : 2;
  if (IsNCMisVal(s0) || !(dfModel > 0.0f) || row > dModXStore.SizeRows()) return result;
  const NCDataMatrix<float> E = GetRawXResiduals(a);
  for (int i = 1; i <= N && i <= dModXStore.SizeColumns() && i <= E.SizeRows(); ++i) {
    const float d = dModXStore[row][i];
    // Missing cells give an observation fewer degrees of freedom, so the present ones are counted
    // per row: 10 X variables with 2 missing leave 8.
    const int present = E.SizeColumns() - static_cast<int>(std::count(E[i].begin(), E[i].end(), NCMisVal<float>));
    const float df = GetDModDF_F(a + xOrthogonal, present, true, N, IsXCentered(), dfModel);
    if (!IsNCMisVal(d) && df > 0.0f) result(i, Sta::PFTest(d * d, df, s0, dfModel));
  }
  return result;
}

// Variance and, on request, degrees of freedom and mean of each X-side orthogonal score. The
// cached matrix keeps the variances in row 1 and the means in row 2; df and mean may be null.
void NCO2PLSModel::GetToVariance(NCDataVector<float>& variance, NCDataVector<float>* df,
                                 NCDataVector<float>* mean) const {
  const MatrixID id(0, MatrixID::O2PLSOrthoScoreStatistics, 0);
  const int N = SizeObservations(), centred = IsXCentered() ? 1 : 0;
  const NCDataMatrix<float>* cached = GetCachedMatrix(id);
  NCDataMatrix<float> stats;
  if (cached != nullptr && cached->SizeRows() == 2) {
    stats = *cached;
  } else {
    stats = NCDataMatrix<float>(2, To.SizeRows(), NCMisVal<float>);
    for (int k = 1; k <= To.SizeRows(); ++k) {
      const double m = To[k].GetMean();
      stats(2, k, NCFiniteOrMisVal<float>(m));
      // Centring costs one degree of freedom, so 20 centred observations divide by 19. With none
      // left the variance stays missing, but the mean is still stored.
      if (N - centred > 0) stats(1, k, NCFiniteOrMisVal<float>(To[k].GetSS(m) / (N - centred)));
    }
    CacheMatrix(&stats, id);
  }
  variance = stats[1];
  if (df != nullptr) *df = NCDataVector<float>(xOrthogonal, static_cast<float>(N - centred));
  if (mean != nullptr) *mean = stats[2];
}

NCDataVector<float> NCO2PLSModel::GetToMean() const {
  NCDataVector<float> variance, mean;
  GetToVariance(variance, nullptr, &mean);
  return mean;
}

const NCDataMatrix<float>* NCO2PLSModel::GetToCVSet(int k) const { return O2PLSSetAt(toSets.get(), k); }
const NCDataMatrix<float>* NCO2PLSModel::GetCoCVSet(int k) const { return O2PLSSetAt(coSets.get(), k); }
const NCDataMatrix<float>* NCO2PLSModel::GetQoCVSet(int k) const { return O2PLSSetAt(qoSets.get(), k); }

// Returned by value, since the result may be a reconstruction instead of the stored set. An empty
// matrix stands for a set that does not exist, and GetPoCVStdDev relies on that.
NCDataMatrix<float> NCO2PLSModel::GetPoCVSet(int k, TriState::State reconstruct) const {
  const NCDataMatrix<float>* set = O2PLSSetAt(poSets.get(), k);
  if (set == nullptr) return NCDataMatrix<float>();
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(*set, 0, false, false) : *set;
}

NCDataMatrix<float> NCO2PLSModel::GetWoCVSet(int k, TriState::State reconstruct) const {
  const NCDataMatrix<float>* set = O2PLSSetAt(woSets.get(), k);
  if (set == nullptr) return NCDataMatrix<float>();
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(*set, 1, false, false) : *set;
}

// Adjusted and per-variable R2: the first component starts from the X (Y)
// left after the X-side orthogonal components.

float NCO2PLSModel::GetR2XAdj(int a) const {
  if (a != 1) return ProjectionModel::GetR2XAdj(a);
  const int K = SizeXTerms(), N = SizeObservations(), centred = IsXCentered() ? 1 : 0;
  // Size of X left after the orthogonal components: K = 10, N = 20, xOrthogonal = 2 and centred X
  // give 8 * 17 = 136. The floor of 1 prevents a division by zero.
  const int df = std::max(1, (K - xOrthogonal) * (N - xOrthogonal - centred));
  const float v1 = GetXResidualVariance(1), v0 = GetXResidualVariance(0);
  if (IsNCMisVal(v1) || IsNCMisVal(v0) || v0 == 0.0f) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>((static_cast<double>(GetSSX(0, xOrthogonal, 0)) / df - v1) / v0);
}

float NCO2PLSModel::GetR2VX(int a, int k) const {
  if (a != 1) return ProjectionModel::GetR2VX(a, k);
  const float s0 = O2PLSElement(GetSSVarX(0), k), s1 = O2PLSElement(GetSSVarX(1), k);
  if (s0 == 0.0f) return 0.0f;
  const float before = O2PLSElement(O2PLSStatColumnSS(GetRawXResiduals(0, xOrthogonal, 0)), k);
  if (IsNCMisVal(s0) || IsNCMisVal(s1) || IsNCMisVal(before)) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>((static_cast<double>(before) - s1) / s0);
}

NCDataVector<float> NCO2PLSModel::GetR2VXAdj(int a) const {
  if (a != 1) return ProjectionModel::GetR2VXAdj(a);
  const NCDataMatrix<float> E = GetRawXResiduals(0, xOrthogonal, 0);
  NCDataVector<float> v = O2PLSStatColumnSS(E);
  const int N = SizeObservations(), used = (IsXCentered() ? 1 : 0) + xOrthogonal;
  for (int j = 1; j <= v.Size(); ++j) {
    const int df = std::max(0, N - used - E.GetColumnMisVal(j));
    // No degrees of freedom left: nothing to compare.
    if (!IsNCMisVal(v[j])) v(j, df > 0 ? NCFiniteOrMisVal<float>(v[j] / df) : NCMisVal<float>);
  }
  return (v - GetS2VarX(1)).DotDivide(GetS2VarX(0));
}

float NCO2PLSModel::GetR2YAdj(int a) const {
  if (a != 1) return PredictiveModel::GetR2YAdj(a);
  const int M = PredictiveModel::SizeYTerms();
  // Starts from the Y cells present and takes off one per Y variable for the centring and for each
  // orthogonal component: 58 cells, M = 3, xOrthogonal = 2 and centred Y leave 58 - 9 = 49.
  const int df = std::max(1, SizeNonMissingY() - M * (xOrthogonal + (IsYCentered() ? 1 : 0)));
  const float v1 = GetYResidualVariance(1), v0 = GetYResidualVariance(0);
  if (IsNCMisVal(v1) || IsNCMisVal(v0) || v0 == 0.0f) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>((static_cast<double>(GetSSY(0, xOrthogonal, 0)) / df - v1) / v0);
}

NCDataVector<float> NCO2PLSModel::GetR2VYAdj(int a) const {
  if (a != 1) return PredictiveModel::GetR2VYAdj(a);
  NCDataVector<float> v = O2PLSStatColumnSS(GetRawYResiduals(0, xOrthogonal, 0));
  const NCIntegralVector<int, -99>& present = GetNonMissingInYCol();
  const int used = xOrthogonal + (IsYCentered() ? 1 : 0);
  for (int j = 1; j <= v.Size(); ++j) {
    const int df = std::max(0, (j <= present.Size() ? present[j] : 0) - used);
    if (!IsNCMisVal(v[j])) v(j, df > 0 ? NCFiniteOrMisVal<float>(v[j] / df) : NCMisVal<float>);
  }
  return (v - GetS2VarY(1)).DotDivide(GetS2VarY(0));
}

// Correlations, rotations and profiles.

NCDataMatrix<float> NCO2PLSModel::GetPoCorr() const {
  const MatrixID id(modelNumber, MatrixID::O2PLSOrthoPCorrelation, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  // Zero components are asked for, so the scores are correlated with the X block itself and not
  // with what is left after the model.
  const NCDataMatrix<float> X = GetRawXResiduals(0);
  NCDataMatrix<float> result(0, X.SizeColumns(), 0.0f);
  for (int k = 1; k <= xOrthogonal && k <= To.SizeRows(); ++k) result.push_back(X.GetColumnCorrelation(To[k]));
  CacheMatrix(&result, id);
  return result;
}

// Score correlations for a mixed choice of components: entry i of predictive tells whether entry i
// of components numbers a predictive or an X-side orthogonal component. Scores and correlation
// loadings are collected in that order in two parallel matrices for GetScoresCorr.
NCDataMatrix<float> NCO2PLSModel::GetToTCorr(const std::list<int>* components,
                                             const std::vector<bool>* predictive) const {
  if (components == nullptr || predictive == nullptr || components->size() != predictive->size())
    throw NCError(CString("Internal error in NCO2PLSModel::GetToTCorr"));
  NCDataMatrix<float> scores, loadings;
  std::list<int> positions;
  const NCDataMatrix<float> pCorr = GetPCorr();
  NCDataMatrix<float> poCorr;
  std::size_t index = 0;
  for (int c : *components) {
    const bool isPredictive = (*predictive)[index++];
    if (isPredictive) {
      if (c < 1 || c > xLoadings.SizeRows() || c > xScores.SizeRows() || c > pCorr.SizeRows())
        throw NCError(CString("Internal error in NCO2PLSModel::GetToTCorr.\nPredictive component out of range."));
      scores.push_back(xScores[c]);
      loadings.push_back(pCorr[c]);
    } else {
      if (poCorr.SizeRows() == 0) poCorr = GetPoCorr();
      if (c < 1 || c > Po.SizeRows() || c > To.SizeRows() || c > poCorr.SizeRows())
        throw NCError(CString("Internal error in NCO2PLSModel::GetToTCorr.\nOrthogonal component out of range."));
      scores.push_back(To[c]);
      loadings.push_back(poCorr[c]);
    }
    // The index has already been raised, so this is the row within the collected matrices, not the
    // component number: predictive 2 followed by orthogonal 1 gives positions 1 and 2.
    positions.push_back(static_cast<int>(index));
  }
  return GetScoresCorr(&positions, scores, loadings);
}

NCDataMatrix<float> NCO2PLSModel::GetTCorr(const std::list<int>* components,
                                           const std::vector<bool>* predictive) const {
  if (predictive == nullptr || predictive->empty() || !predictive->front())
    throw NCError(CString("Internal error in NCO2PLSModel::GetTCorr"));
  return GetToTCorr(components, predictive);
}

NCDataMatrix<float> NCO2PLSModel::GetToCorr(const std::list<int>* components,
                                            const std::vector<bool>* predictive) const {
  if (predictive == nullptr || predictive->empty() || predictive->front())
    throw NCError(CString("Internal error in NCO2PLSModel::GetToCorr"));
  return GetToTCorr(components, predictive);
}

// The Y weights and, below, the Y scores are multiplied by the transpose of XLambda, while
// GetQRotated applies its inverse to Q. With an invertible XLambda the product of Y scores and Q
// is therefore unchanged by the rotation.
NCDataMatrix<float> NCO2PLSModel::GetCRotated() const { return XLambda.MatrixMultiply(yWeights, true, false); }

NCDataMatrix<float> NCO2PLSModel::GetURotated() const { return XLambda.MatrixMultiply(yScores, true, false); }

// Least-squares solution B of L * B = Y, that is inverse(L'L) * L'Y, which equals inverse(L) * Y
// for a square invertible L. With L = 2 and Y = 6 it gives 2 * 6 / 4 = 3. If L'L cannot be
// inverted, the result has the right size but is missing throughout.
NCDataMatrix<float> NCO2PLSModel::CalculateQRotated(const NCDataMatrix<float>& Y, const NCDataMatrix<float>& L) {
  NCDataMatrix<float> inverse = L.MatrixMultiply(L, true, false);
  if (!inverse.TransformToInverse())
    return NCDataMatrix<float>(L.SizeColumns(), Y.SizeColumns(), NCMisVal<float>);
  return L.MatrixMultiply(inverse, false, false).MatrixMultiply(Y, true, false);
}

NCDataMatrix<float> NCO2PLSModel::GetQRotated() const {
  if (Q.SizeRows() == 0) return Q;
  return CalculateQRotated(Q, XLambda);
}

NCDataMatrix<float> NCO2PLSModel::GetYRelatedProfiles() const {
  if (GetComponents() == 0)
    throw NCError(CString("Y-related profiles can not be calculated because the model doesn't have any components."));
  const NCDataMatrix<float> wStar = NCPLS::GetWStarPrim(xWeights, xLoadings);
  // The weights are carried through Lambda before meeting Q, giving X terms by Y terms. The
  // orthogonal weights and loadings are not used here, in contrast to GetRawCoefficients.
  NCDataMatrix<float> M = Lambda.MatrixMultiply(wStar, true, false).MatrixMultiply(Q, true, false);
  RotateCoefficients(M);
  return M;
}

namespace {

// One set per component from per-round matrices of all components.
std::unique_ptr<PredictiveModel::MatrixVector> RotatedO2PLSSets(const PredictiveModel::MatrixVector* sets,
                                                               const PredictiveModel::MatrixVector* lambdas,
                                                               bool qSide) {
  // The rotation mixes components within a round, but the sets are stored per component with a row
  // per round. So a round's rows are gathered, rotated together and dealt out again: for two
  // components, row 3 of both sets forms the matrix of round 3, whose rotated rows go to the first
  // and second result.
  if (sets == nullptr || sets->empty() || lambdas == nullptr) return nullptr;
  const int A = static_cast<int>(sets->size());
  const int rounds = (*sets)[0].Get() != nullptr ? (*sets)[0]->SizeRows() : 0;
  auto result = std::make_unique<PredictiveModel::MatrixVector>();
  for (int i = 0; i < A; ++i) result->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>()));
  for (int r = 1; r <= rounds && r <= static_cast<int>(lambdas->size()); ++r) {
    const NCDataMatrix<float>* L = (*lambdas)[static_cast<std::size_t>(r - 1)].Get();
    // A skipped round adds no row, so later rounds move up and a row number in the result need not
    // equal the round.
    if (L == nullptr) continue;
    NCDataMatrix<float> rows;
    for (int i = 0; i < A; ++i) {
      const NCDataMatrix<float>* set = (*sets)[static_cast<std::size_t>(i)].Get();
      // A round needs the row of each component, so one incomplete set gives up the whole
      // rotation. The caller then holds null and tries again on its next call.
      if (set == nullptr || r > set->SizeRows()) return nullptr;
      rows.push_back((*set)[r]);
    }
    const NCDataMatrix<float> rotated =
        qSide ? NCO2PLSModel::CalculateQRotated(rows, *L) : L->MatrixMultiply(rows, true, false);
    for (int i = 1; i <= A && i <= rotated.SizeRows(); ++i) (*result)[static_cast<std::size_t>(i - 1)]->push_back(rotated[i]);
  }
  return result;
}

NCDataVector<float> O2PLSSetStdDev(const NCDataMatrix<float>* set) {
  if (set == nullptr || set->SizeRows() < 2) return NCDataVector<float>();
  const float n = static_cast<float>(set->SizeRows());
  return PredictionModelCalculations::CalcColumnStdDev(set, n / (n - 1.0f));
}

}  // namespace

const NCDataMatrix<float>* NCO2PLSModel::GetQRotatedCVSet(int k) const {
  // Built on first use and kept, so returned pointers stay valid for as long as rotatedQSets is
  // left alone.
  if (!rotatedQSets) rotatedQSets = RotatedO2PLSSets(qSets.get(), xLambdaPerRound.get(), true);
  return O2PLSSetAt(rotatedQSets.get(), k);
}

const NCDataMatrix<float>* NCO2PLSModel::GetCRotatedCVSet(int k) const {
  if (!rotatedCSets) rotatedCSets = RotatedO2PLSSets(cCVSets.get(), xLambdaPerRound.get(), false);
  return O2PLSSetAt(rotatedCSets.get(), k);
}

NCDataVector<float> NCO2PLSModel::GetToCVStdDev(int k) const { return O2PLSSetStdDev(GetToCVSet(k)); }
NCDataVector<float> NCO2PLSModel::GetCoCVStdDev(int k) const { return O2PLSSetStdDev(GetCoCVSet(k)); }
NCDataVector<float> NCO2PLSModel::GetQoCVStdDev(int k) const { return O2PLSSetStdDev(GetQoCVSet(k)); }
NCDataVector<float> NCO2PLSModel::GetQRotatedCVStdDev(int k) const { return O2PLSSetStdDev(GetQRotatedCVSet(k)); }
NCDataVector<float> NCO2PLSModel::GetCRotatedCVStdDev(int k) const { return O2PLSSetStdDev(GetCRotatedCVSet(k)); }

NCDataVector<float> NCO2PLSModel::GetPoCVStdDev(int k, TriState::State reconstruct) const {
  // The set has to live in a local variable, because its address is passed on. An empty one is
  // passed as null and gives an empty vector.
  const NCDataMatrix<float> set = GetPoCVSet(k, reconstruct);
  return O2PLSSetStdDev(set.SizeRows() > 0 ? &set : nullptr);
}

NCDataVector<float> NCO2PLSModel::GetWoCVStdDev(int k, TriState::State reconstruct) const {
  const NCDataMatrix<float> set = GetWoCVSet(k, reconstruct);
  return O2PLSSetStdDev(set.SizeRows() > 0 ? &set : nullptr);
}

// Collects for each observation its X-side orthogonal scores from the cross-validation round of
// its own group, with a row per component. It throws when the fit ran without cross-validation.
NCDataMatrix<float> NCO2PLSModel::GetTocvExcluded() const {
  if (!options.IsCVWhenFitting() || options.GetCVRounds() == 0) throw NCError(CString("Tocv is not available."));
  const int N = SizeObservations();
  NCDataMatrix<float> result(xOrthogonal, N, NCMisVal<float>);
  const NCIntegralVector<int, -99> groups = GetObservationCVGroupsVector();
  for (int k = 1; k <= xOrthogonal; ++k) {
    const NCDataMatrix<float>* set = GetToCVSet(k);
    if (set == nullptr) continue;
    for (int j = 1; j <= N && j <= groups.Size(); ++j) {
      // Groups count from 0 and set rows from 1, so group 2 reads row 3. A group that leads
      // outside the set leaves the score missing.
      const int row = groups[j] + 1;
      if (row >= 1 && row <= set->SizeRows() && j <= set->SizeColumns()) result(k, j, (*set)[row][j]);
    }
  }
  return result;
}
