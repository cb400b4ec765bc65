// The statistics every projection model offers from its stored results:
// explained variation, residual variances and their degrees of freedom,
// eigenvalues, Hotelling's T2 and its limit, the DModX limit, modelling
// power, leverages, correlation-scaled loadings and scores, and the
// jack-knife standard deviations of cross-validation.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Shared marker for a statistic that cannot be computed; callers test for it with IsNCMisVal
// instead of handling errors.
constexpr float kStatMissing = NCMisVal<float>;

// Share of total that is lost between before and after. Any missing input makes the result
// missing, while a zero total gives 0, so data without variation do not cause a division by zero.
// The cast makes both the subtraction and the division run in double.
float RelativeDrop(float before, float after, float total) {
  if (IsNCMisVal(before) || IsNCMisVal(after) || IsNCMisVal(total)) return kStatMissing;
  if (total == 0.0f) return 0.0f;
  return NCFiniteOrMisVal<float>((static_cast<double>(before) - after) / total);
}

// Bounds-checked read with 1-based indices; a row or column outside the matrix yields missing.
float RowElement(const NCDataMatrix<float>& m, int row, int column) {
  if (row < 1 || row > m.SizeRows() || column < 1 || column > m.SizeColumns()) return kStatMissing;
  return m[row][column];
}

}  // namespace

// Component a's own share of the X variation. With sums of squares 100, 60 and 45 after 0, 1 and 2
// components, GetR2X(2) is (60 - 45) / 100 = 0.15 and GetR2XCum(2) is 0.55.
float ProjectionModel::GetR2X(int a) const {
  if (a < 1 || a > components) return kStatMissing;
  return RelativeDrop(GetSSX(a - 1), GetSSX(a), GetSSX(0));
}

float ProjectionModel::GetR2XCum(int a) const {
  if (a < 0 || a > components) return kStatMissing;
  return RelativeDrop(GetSSX(0), GetSSX(a), GetSSX(0));
}

// ssVarX has the uncomponented sums of squares in row 1, so the state after component a is in row
// a + 1 and the state before it in row a.
float ProjectionModel::GetR2VX(int a, int k) const {
  if (a < 1 || a > components) return kStatMissing;
  return RelativeDrop(RowElement(ssVarX, a, k), RowElement(ssVarX, a + 1, k), RowElement(ssVarX, 1, k));
}

float ProjectionModel::GetR2VXCum(int a, int k) const {
  if (a < 0 || a > components) return kStatMissing;
  return RelativeDrop(RowElement(ssVarX, 1, k), RowElement(ssVarX, a + 1, k), RowElement(ssVarX, 1, k));
}

// Residual sum of squares divided by its degrees of freedom. An a out of range returns before df
// is touched, so callers should initialise it.
float ProjectionModel::GetXResidualVariance(int a, float* df) const {
  if (a < 0 || a > components) return kStatMissing;
  const int N = SizeObservations(), K = SizeXTerms(), d = GetDFDueToComp(a), c = xCentered ? 1 : 0;
  // Each component costs a row and a column, centring costs one row, and each missing cell costs
  // one more. With N = 20, K = 10, d = 2, centring and 195 of 200 cells present, D is 17 * 8 + 195
  // - 200 = 131. The casts keep the products out of int arithmetic.
  double D = static_cast<double>(N - d - c) * (K - d) + nonMissingX - static_cast<double>(K) * N;
  if (D < 1) D = 1;
  // Stored before the sum of squares is tested, so the caller gets the degrees of freedom even
  // when the variance itself is missing.
  if (df != nullptr) *df = static_cast<float>(D);
  const float ss = GetSSX(a);
  if (IsNCMisVal(ss)) return kStatMissing;
  return NCFiniteOrMisVal<float>(ss / D);
}

// Same drop as GetR2X but on residual variances. It can be negative: when a component lowers the
// sum of squares less than it costs in degrees of freedom, the variance after it is larger than
// before.
float ProjectionModel::GetR2XAdj(int a) const {
  if (a == 0) return 0.0f;
  if (a < 0 || a > components) return kStatMissing;
  const float v0 = GetXResidualVariance(0), before = GetXResidualVariance(a - 1), after = GetXResidualVariance(a);
  return RelativeDrop(before, after, v0);
}

float ProjectionModel::GetR2XAdjCum(int a) const {
  if (a == 0) return 0.0f;
  if (a < 0 || a > components) return kStatMissing;
  const float v0 = GetXResidualVariance(0), va = GetXResidualVariance(a);
  // A zero starting variance gives missing here, whereas the per-component version gets 0 from
  // RelativeDrop.
  if (IsNCMisVal(v0) || IsNCMisVal(va) || v0 == 0.0f) return kStatMissing;
  return NCFiniteOrMisVal<float>(1.0 - static_cast<double>(va) / v0);
}

// Residual variance of each X column, made by dividing the column sums of squares in place by that
// column's own degrees of freedom.
NCDataVector<float> ProjectionModel::GetS2VarX(int a) const {
  NCDataVector<float> s2 = GetSSVarX(a);
  if (s2.Size() == 0) return s2;
  // Fetched only for its row count and for the number of missing values in each column.
  const NCDataMatrix<float> E0 = GetRawXResiduals(0);
  const int d = GetDFDueToComp(a), c = xCentered ? 1 : 0;
  for (int k = 1; k <= s2.Size(); ++k) {
    if (IsNCMisVal(s2[k])) continue;
    const int missing = k <= E0.SizeColumns() ? E0.GetColumnMisVal(k) : 0;
    // With 20 rows, 2 components' worth of degrees of freedom, centring and 3 missing values, the
    // divisor is 20 - 2 - 1 - 3 = 14. A column with nothing left over becomes missing.
    const int D = std::max(E0.SizeRows() - d - c - missing, 0);
    s2(k, D > 0 ? NCFiniteOrMisVal<float>(static_cast<double>(s2[k]) / D) : kStatMissing);
  }
  return s2;
}

NCDataVector<float> ProjectionModel::GetR2VXAdj(int a) const {
  const int K = SizeXTerms();
  if (a == 0) return NCDataVector<float>(K, 0.0f);
  if (a < 0 || a > components) return NCDataVector<float>(K, kStatMissing);
  const NCDataVector<float> s0 = GetS2VarX(0), before = GetS2VarX(a - 1), after = GetS2VarX(a);
  NCDataVector<float> result(K, kStatMissing);
  // The loop is bounded by s0 alone, so the variances for a - 1 and a must have at least as many
  // columns as s0. Terms beyond s0 stay missing.
  for (int k = 1; k <= K && k <= s0.Size(); ++k) result(k, RelativeDrop(before[k], after[k], s0[k]));
  return result;
}

NCDataVector<float> ProjectionModel::GetR2VXAdjCum(int a) const {
  const int K = SizeXTerms();
  if (a == 0) return NCDataVector<float>(K, 0.0f);
  if (a < 0 || a > components) return NCDataVector<float>(K, kStatMissing);
  const NCDataVector<float> s0 = GetS2VarX(0), after = GetS2VarX(a);
  NCDataVector<float> result(K, kStatMissing);
  for (int k = 1; k <= K && k <= s0.Size(); ++k)
    if (!IsNCMisVal(s0[k]) && !IsNCMisVal(after[k]) && s0[k] != 0.0f)
      result(k, NCFiniteOrMisVal<float>(1.0 - static_cast<double>(after[k]) / s0[k]));
  return result;
}

// One minus the ratio of residual to initial standard deviation for each column. A variance that
// falls from 1.0 to 0.25 gives 1 - 0.5 = 0.5.
NCDataVector<float> ProjectionModel::GetModelingPower(int a) const {
  const NCDataVector<float> s0 = GetS2VarX(0), sa = GetS2VarX(a);
  NCDataVector<float> result(std::min(s0.Size(), sa.Size()), kStatMissing);
  for (int k = 1; k <= result.Size(); ++k) {
    if (IsNCMisVal(s0[k]) || IsNCMisVal(sa[k])) continue;
    const float power = NCFiniteOrMisVal<float>(1.0 - std::sqrt(static_cast<double>(sa[k]) / s0[k]));
    // The residual variance can exceed the initial one, since degrees of freedom shrink too; such
    // a negative power is reported as 0.
    result(k, IsNCMisVal(power) ? kStatMissing : (power > 0.0f ? power : 0.0f));
  }
  return result;
}

// Both pointers are optional shortcuts for a caller that already has the values; they must then
// belong to the same a, as nothing here checks it.
float ProjectionModel::GetMpowWeightedXResidualVariance(int a, const NCDataVector<float>* mpow,
                                                        const NCDataMatrix<float>* residuals) const {
  if (a < 0 || a > components) return kStatMissing;
  // Declared at function level because mpow and residuals may point to them until the sum is
  // taken.
  NCDataVector<float> ownPower;
  NCDataMatrix<float> ownResiduals;
  if (mpow == nullptr) {
    ownPower = GetModelingPower(a);
    mpow = &ownPower;
  }
  if (residuals == nullptr) {
    ownResiduals = GetXResiduals(a, false, false, TriState::No, TriState::No);
    residuals = &ownResiduals;
  }
  const double sum = GetMPowWeightedSumOfSquares(*residuals, *mpow);
  float D = 1.0f;
  // Called only for the degrees of freedom. The returned variance is ignored, and D is written
  // even if that variance is missing.
  GetXResidualVariance(a, &D);
  return NCFiniteOrMisVal<float>(sum / D);
}

float ProjectionModel::GetTStandardDeviation(int a, float* df) const {
  // At least 1, so a single observation does not divide by zero.
  const int divisor = std::max(SizeObservations() - 1, 1);
  if (df != nullptr) *df = static_cast<float>(divisor);
  const float ss = ElementOr(tSS, a);
  if (IsNCMisVal(ss)) return kStatMissing;
  return NCFiniteOrMisVal<float>(std::sqrt(static_cast<double>(ss) / divisor));
}

// Fills one entry per component held in tSS. The df and centre outputs are optional.
void ProjectionModel::GetTVariance(NCDataVector<float>& variance, NCDataVector<float>* df,
                                   NCDataVector<float>* centre) const {
  const int n = tSS.Size(), N = SizeObservations();
  variance = NCDataVector<float>(n, kStatMissing);
  for (int a = 1; a <= n; ++a)
    if (!IsNCMisVal(tSS[a])) variance(a, NCFiniteOrMisVal<float>(static_cast<double>(tSS[a]) / (N - 1)));
  if (df != nullptr) *df = NCDataVector<float>(n, static_cast<float>(N - 1));
  if (centre != nullptr) {
    *centre = NCDataVector<float>(n, 0.0f);
    // For a centred X the centre stays zero; otherwise it is the mean of each score row, one row
    // per component.
    if (!xCentered)
      for (int a = 1; a <= n && a <= xScores.SizeRows(); ++a)
        (*centre)(a, NCFiniteOrMisVal<float>(xScores[a].GetMean()));
  }
}

NCDataVector<float> ProjectionModel::GetT2(int a) const {
  NCDataVector<float> t2(SizeObservations(), 0.0f);
  // The component count is capped at what the model has, so a larger a gives the same result as
  // the full model.
  CalculateT2(t2, std::min(a, components), GetT(), tMean, tSS, static_cast<long double>(SizeObservations() - 1),
              options.GetT2RangeCenter());
  return t2;
}

// T2 for components a to b, taken as a difference of cumulative values: components 2 to 3 are
// GetT2(3) minus GetT2(1). This relies on T2 being a sum over components.
NCDataVector<float> ProjectionModel::GetT2Range(int a, int b) const {
  NCDataVector<float> result = GetT2(b);
  if (a <= 1) return result;
  const NCDataVector<float> before = GetT2(a - 1);
  for (int i = 1; i <= result.Size() && i <= before.Size(); ++i)
    result(i, IsNCMisVal(result[i]) || IsNCMisVal(before[i]) ? kStatMissing : result[i] - before[i]);
  return result;
}

float ProjectionModel::GetT2Crit(int a, float alpha) const {
  const int N = SizeObservations();
  if (a < 1 || N - a < 1) return kStatMissing;
  const float F = Sta::FFTest(static_cast<float>(a), static_cast<float>(N - a), alpha);
  if (F < 0.0f) return kStatMissing;
  // Turns the F quantile into a T2 limit. With a = 2 and N = 20 the factor is 2 * 19 / 18, about
  // 2.11. The earlier test on N - a keeps this divisor positive.
  return NCFiniteOrMisVal<float>(static_cast<double>(F) * a * (N - 1) / (N - a));
}

// Drop in eigenSS caused by component a, scaled by the smaller dimension of X. A fall from 100 to
// 60 with 10 terms and 20 observations gives 40 * 10 / 100 = 4. Element 1 is the state before any
// component.
float ProjectionModel::CalculateEigenValue(int a) const {
  const float first = ElementOr(eigenSS, 1), before = ElementOr(eigenSS, a), after = ElementOr(eigenSS, a + 1);
  if (IsNCMisVal(first) || IsNCMisVal(before) || IsNCMisVal(after) || first == 0.0f) return kStatMissing;
  const int size = std::min(SizeXTerms(), SizeObservations());
  return NCFiniteOrMisVal<float>((static_cast<double>(before) - after) * size / first);
}

// Degrees of freedom of the model's pooled residual, never below 1. With N = 20, K = 10, d = 2 and
// centring it is sqrt(17 * 8), about 11.66, then reduced by the fraction of missing cells.
float ProjectionModel::GetDModModelDF(int d) const {
  const int N = SizeObservations(), K = SizeXTerms(), c = xCentered ? 1 : 0;
  // Terms beyond 100 add nothing here; GetDModXCrit uses the same cap.
  const int K100 = std::min(K, 100);
  double r = std::sqrt(std::max(0.0, static_cast<double>(N - c - d) * (K100 - d)));
  if (r < 1) r = 1;
  // Must stay ahead of the division by K * N below.
  if (K == 0 || N == 0) return 1.0f;
  double result = nonMissingX * r / (static_cast<double>(K) * N);
  if (result < 1) result = 1;
  return static_cast<float>(result);
}

// Limit for an observation's distance to the model, from an F quantile with df1 for the
// observation and DFm for the model. For N = 20, K = 10, d = 2 and centring, M is 10, Q is 8, R is
// 20 / 17 and df1 is 6.8.
float ProjectionModel::GetDModXCrit(int a, float level, TriState::State normalizedState) const {
  const bool normalized = TriState::Resolve(normalizedState, options.IsNormalizedDModX());
  const int N = SizeObservations(), K = SizeXTerms(), c = xCentered ? 1 : 0;
  const int d = GetDFDueToComp(a);
  const float DFm = GetDModModelDF(d);
  const float K100 = static_cast<float>(std::min(K, 100));
  const float R = static_cast<float>(N) / static_cast<float>(std::max(N - c - d, 1));
  float M = std::min(DFm, K100);
  // Terms in excess of DFm count only by their square root: with DFm = 50 and K = 150, M becomes
  // 50 + sqrt(100) = 60.
  if (static_cast<float>(K) > DFm) M += std::sqrt(static_cast<float>(K) - DFm);
  float Q = M - static_cast<float>(std::max(d, 0));
  if (Q < 1.0f) Q = 1.0f;
  const float df1 = Q / R;
  // A missing level means the caller leaves the choice to the model's options.
  if (IsNCMisVal(level)) level = options.GetProbabilityLevel();
  double F = Sta::FFTest(df1, DFm, 1.0f - level);
  if (F < 0) return kStatMissing;
  if (!normalized) {
    const float variance = GetDModXResidualVariance(a);
    if (IsNCMisVal(variance)) return kStatMissing;
    // The F quantile is a ratio to the model's residual variance; multiplying by that variance
    // puts the limit in absolute units. The square root below then turns a variance into a
    // distance.
    F *= variance;
  }
  return NCFiniteOrMisVal<float>(std::sqrt(F));
}

// The cache key is the same on every call, so a cached matrix is returned whatever the scores are
// now; it must be dropped when they change.
NCDataMatrix<float> ProjectionModel::GetOLevX() const {
  const MatrixID id(0, MatrixID::XLeverages, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  const NCDataMatrix<float> leverages = GetOLev(GetT());
  CacheMatrix(&leverages, id);
  return leverages;
}

NCDataMatrix<float> ProjectionModel::GetPCorr() const {
  const MatrixID id(modelNumber, MatrixID::PCorrelation, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  const NCDataMatrix<float> T = GetT();
  // Residuals after zero components are X itself as the model sees it, so each result row
  // correlates one component's scores with every X column.
  const NCDataMatrix<float> E0 = GetXResiduals(0, false, false, TriState::No, TriState::No);
  NCDataMatrix<float> result(T.SizeRows(), E0.SizeColumns(), kStatMissing);
  for (int a = 1; a <= T.SizeRows(); ++a) result.SetRow(a, E0.GetColumnCorrelation(T[a]));
  CacheMatrix(&result, id);
  return result;
}

NCDataMatrix<float> ProjectionModel::GetTCorr(const std::list<int>* componentList,
                                              const std::vector<bool>* selection) const {
  // Only a null selection or one that is true throughout is accepted; a subset of observations is
  // refused.
  if (selection != nullptr && std::find(selection->begin(), selection->end(), false) != selection->end())
    throw NCError(CString("Internal error in ProjectionModel::GetTCorr"));
  return GetScoresCorr(componentList, GetT(), GetPCorr());
}

// Scales scores to the size of the correlation loadings so both fit one plot. A single factor is
// used for all components, which keeps the relative positions of the observations.
NCDataMatrix<float> ProjectionModel::GetScoresCorr(const std::list<int>* componentList,
                                                   const NCDataMatrix<float>& T, const NCDataMatrix<float>& pCorr) {
  std::list<int> all;
  if (componentList == nullptr) {
    for (int a = 1; a <= T.SizeRows(); ++a) all.push_back(a);
    componentList = &all;
  }
  // Captures the pointer by value, so it must come after a null list has been replaced by the full
  // one.
  auto largestColumnSS = [componentList](const NCDataMatrix<float>& m) {
    double largest = 0;
    for (int i = 1; i <= m.SizeColumns(); ++i) {
      double s = 0;
      for (int r : *componentList) {
        if (r < 1 || r > m.SizeRows() || IsNCMisVal(m[r][i])) continue;
        s += static_cast<double>(m[r][i]) * m[r][i];
      }
      largest = std::max(largest, s);
    }
    return largest;
  };
  const double sT = largestColumnSS(T), sP = largestColumnSS(pCorr);
  // Matches the largest squared lengths: sT = 16 and sP = 0.81 give a factor of 0.225. Scores that
  // are all zero or missing get factor 0.
  const double f = sT > 0 ? std::sqrt(sP / sT) : 0.0;
  NCDataMatrix<float> result(0, T.SizeColumns(), 0.0f);
  // Rows follow the order of the list, not the component number; numbers out of range are dropped,
  // so the result can have fewer rows than the list.
  for (int r : *componentList) {
    if (r < 1 || r > T.SizeRows()) continue;
    NCDataVector<float> row = T[r];
    for (int i = 1; i <= row.Size(); ++i)
      if (!IsNCMisVal(row[i])) row(i, static_cast<float>(row[i] * f));
    result.push_back(row);
  }
  return result;
}

const NCDataMatrix<float>* ProjectionModel::GetTCVSet(int a) const {
  if (!tCVSets || a < 1 || a > static_cast<int>(tCVSets->size())) return nullptr;
  const std::size_t i = static_cast<std::size_t>(a - 1);
  {
    // Sets are parked by the fit of the kinds of model that park them, and
    // by every model read from its stream. The one change a reader makes:
    // plots of a model may be drawn on several threads at once. A set that
    // cannot be brought back is not available.
    static std::mutex bringing;
    // The mutex is static and so shared by all models. Testing and bringing back under one lock
    // keeps two threads from restoring the same set together.
    const std::lock_guard<std::mutex> lock(bringing);
    if (parkedTCVSets.IsParked(i) && !parkedTCVSets.Bring(i, *(*tCVSets)[i])) return nullptr;
  }
  return (*tCVSets)[i].Get();
}

NCDataMatrix<float> ProjectionModel::GetPCVSet(int a, TriState::State reconstruct) const {
  if (!pCVSets || a < 1 || a > static_cast<int>(pCVSets->size())) return NCDataMatrix<float>();
  const NCDataMatrix<float>& set = *(*pCVSets)[static_cast<std::size_t>(a - 1)];
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(set, 0, false, false) : set;
}

NCDataVector<float> ProjectionModel::GetPCVStdDev(int a, TriState::State reconstruct) const {
  if (!pCVSets) return NCDataVector<float>();
  const NCDataMatrix<float> set = GetPCVSet(a, reconstruct);
  const int R = set.SizeRows();
  if (R < 2) return NCDataVector<float>(set.SizeColumns(), kStatMissing);
  // One row per cross-validation round; with 7 rounds the factor passed on is 7 / 6. The test
  // above keeps R - 1 from being zero.
  return CalcColumnStdDev(&set, static_cast<float>(R) / static_cast<float>(R - 1));
}

NCDataVector<float> ProjectionModel::GetTCVStdDev(int a) const {
  const NCDataMatrix<float>* set = GetTCVSet(a);
  if (set == nullptr) return NCDataVector<float>();
  // The round count comes from the loading set of the same component, not from the score set;
  // reconstruction is turned off because only the number of rows matters.
  const int R = GetPCVSet(a, TriState::No).SizeRows();
  if (R < 2) return NCDataVector<float>(set->SizeColumns(), kStatMissing);
  return CalcColumnStdDev(set, static_cast<float>(R) / static_cast<float>(R - 1));
}

// The component argument is ignored; the first loading set speaks for all.
int ProjectionModel::GetCVStdDevDF(int) const {
  if (!pCVSets || pCVSets->empty()) return 0;
  return pCVSets->front()->SizeRows();
}

int ProjectionModel::NumberOfQuantitativeVars(const NCVariables* variables) const {
  if (!xTerms || variables == nullptr) return 0;
  int count = 0;
  for (int i = 1; i <= xTerms->Size(); ++i) {
    const ColumnTerm& term = (*xTerms)[i];
    // Counting ends at the first lagged or higher-order term, so it relies on simple terms coming
    // first. For quantitative, qualitative, quantitative, square, the result is 2.
    if (term.HasLags() || term.GetTermOrder() > 1) break;
    if (dynamic_cast<const QualitativeVariableInfo*>((*variables)[term.GetMotherVariable(1)]) == nullptr) ++count;
  }
  return count;
}
