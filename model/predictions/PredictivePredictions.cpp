/*
 * Turns raw Y predictions into the values shown for a prediction set: predictions and residuals in
 * the chosen units, prediction error, intervals, standard errors and Y distances. Most methods
 * start from GetRawYPredictions or GetYPredCV, which derived classes supply in the model's scaled
 * units or per round, and go back to other units through the project's pipe, held only for the
 * call. An interval or error is never taken back alone: it is put around the prediction, both are
 * taken back, and their difference is returned. GetYPred, GetRMSEP and the fully back-transformed
 * residuals share the matrix cache of the base class.
 */
#include "model/predictions/PredictivePredictions.h"

#include <cmath>

#include "model/options/NCModelOptions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

const OvStringResource kPredictivePredictionStrings[] = {
    {10193, "Predictions are not available."},
    {10195, "Could not unscale/backtransform standard errors."},
    {10196, "Could not unscale/backtransform predictions."},
    {10199, "Could not unscale/backtransform standard deviations."},
    {10200, "Could not unscale/backtransform standard deviations."},
    {10201, "Could not unscale/backtransform predictions."},
};
// Registration runs when this static object is constructed. The count comes from the table itself,
// so a new row needs no other change.
const OvStringResourceRegistrar kRegisterPredictivePredictionStrings(
    kPredictivePredictionStrings, sizeof kPredictivePredictionStrings / sizeof kPredictivePredictionStrings[0]);

// The model's pipe for the duration of a call; NCError with the given
// language string when there is none.
class PredictionPipeUse {
public:
  PredictionPipeUse(const ModelProject* project, int modelNumber, unsigned failure)
      : m_pipe(project != nullptr ? project->GetPSPipe(modelNumber) : nullptr) {
    // A throw here means the destructor does not run, so an object that exists has a pipe and the
    // other members need no null test.
    if (m_pipe == nullptr) throw NCError(CString(LanguageString::Get(failure)));
  }
  // Gives back the use that came with GetPSPipe, also when the caller leaves by an exception.
  ~PredictionPipeUse() { m_pipe->DecrementUseCount(); }
  PredictionPipeUse(const PredictionPipeUse&) = delete;
  PredictionPipeUse& operator=(const PredictionPipeUse&) = delete;
  const PSPipe* operator->() const { return m_pipe; }

private:
  const PSPipe* m_pipe;
};

// a - b where both are present, else missing.
float PredictedDifference(float a, float b) {
  // The subtraction is done in double, and a result that is not finite becomes missing.
  return IsNCMisVal(a) || IsNCMisVal(b) ? NCMisVal<float> : NCFiniteOrMisVal<float>(static_cast<double>(a) - b);
}

NCDataMatrix<float> PredictedDifference(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b) {
  // The result has the shape of a. Cells that b does not cover keep the missing value they start
  // with.
  NCDataMatrix<float> result(a.SizeRows(), a.SizeColumns(), NCMisVal<float>);
  for (int i = 1; i <= a.SizeRows() && i <= b.SizeRows(); ++i)
    for (int k = 1; k <= a.SizeColumns() && k <= b.SizeColumns(); ++k)
      result(i, k, PredictedDifference(a[i][k], b[i][k]));
  return result;
}

// Column k times 1 / its standard deviation with the divisor given for it;
// missing when the divisor is not above 0 or the deviation is 0.
template <class Divisor>
void StandardisePredictedY(NCDataMatrix<float>& m, Divisor divisorOf) {
  for (int k = 1; k <= m.SizeColumns(); ++k) {
    // The divisor is asked for while column k still holds its unscaled values. GetYResiduals
    // depends on this, because its divisor counts the missing values of the very matrix being
    // changed.
    const float divisor = divisorOf(k);
    const double sd = m.GetColumnStdDev(k, divisor);
    // A deviation that equals the missing mark once it is a float is turned down as well, so the
    // mark is never used as a number.
    const bool usable = std::isfinite(sd) && sd > 0 && !IsNCMisVal(static_cast<float>(sd));
    for (int i = 1; i <= m.SizeRows(); ++i) {
      const float v = m[i][k];
      m(i, k, !usable || IsNCMisVal(v) ? NCMisVal<float> : NCFiniteOrMisVal<float>(v / sd));
    }
  }
}

}  // namespace

// The base class is built first, so SizeObservations already gives the size of the prediction set
// when the body runs. Y comes from the data when it has a Y block; otherwise a matrix of missing
// values with the model's Y terms takes its place, so residuals and errors come out missing and
// need no special case.
PredictivePredictions::PredictivePredictions(const PredictiveModel* predictive, int number, const PSData* data,
                                             ModelProject* owner, const NCPredictionOptions* givenOptions,
                                             const char* givenTitle)
    : NCPredictions(predictive->GetProjectionModel(), number, data, owner, givenOptions, givenTitle),
      model(predictive) {
  const BlockData* y = data != nullptr ? data->GetYData() : nullptr;
  const BlockData* x = data != nullptr ? data->GetXData() : nullptr;
  if (y != nullptr) {
    observedY = y->values;
    yTerms = std::make_unique<ColumnTerms>(y->terms);
    yCentered = y->centered;
  } else {
    // Without observed Y every value is unknown.
    const int M = predictive->SizeYTerms();
    observedY = NCDataMatrix<float>(SizeObservations(), M, NCMisVal<float>);
    // The terms are copied, so the predictions own their list whichever source it came from.
    yTerms = std::make_unique<ColumnTerms>(predictive->GetYTerms() != nullptr ? *predictive->GetYTerms()
                                                                              : ColumnTerms());
    yCentered = predictive->IsYCentered();
  }
  if (x != nullptr) xData = x->values;
}

// The Y terms are cloned because each object owns its list, while the model pointer is shared.
PredictivePredictions::PredictivePredictions(const PredictivePredictions& other)
    : NCPredictions(other),
      observedY(other.observedY),
      xData(other.xData),
      yTerms(other.yTerms ? std::make_unique<ColumnTerms>(*other.yTerms) : nullptr),
      yCentered(other.yCentered),
      model(other.model) {}

PredictivePredictions& PredictivePredictions::operator=(const PredictivePredictions& other) {
  // Nothing is left to copy when an object is assigned to itself.
  if (this == &other) return *this;
  NCPredictions::operator=(other);
  observedY = other.observedY;
  xData = other.xData;
  yTerms = other.yTerms ? std::make_unique<ColumnTerms>(*other.yTerms) : nullptr;
  yCentered = other.yCentered;
  model = other.model;
  return *this;
}

// Defined here because the header only declares ColumnTerms, and the unique_ptr needs the complete
// type to delete it.
PredictivePredictions::~PredictivePredictions() = default;

NCDataMatrix<float> PredictivePredictions::GetYVariables(bool unscaled, bool untransformed) const {
  return GetYVariables(unscaled, untransformed, TriState::No);
}

NCDataMatrix<float> PredictivePredictions::GetYVariables(bool unscaled, bool untransformed,
                                                         TriState::State standardized) const {
  // Works on a copy, so observedY stays in the units it was delivered in and can serve the
  // residuals.
  NCDataMatrix<float> Y = observedY;
  BackPipeVariables(Y, project, BlockE::YBlock, GetModelNumber(), yTerms.get(), unscaled, untransformed, nullptr);
  // Standardising comes after the change of units, so the deviation is that of the values
  // returned. The divisor of -1 is not a number of degrees of freedom; it leaves the count of
  // values as the divisor.
  if (TriState::Resolve(standardized, !projectionModel->GetModelOptions()->IsRawResiduals()))
    StandardisePredictedY(Y, [](int) { return -1.0f; });
  return Y;
}

NCDataMatrix<float> PredictivePredictions::GetYPred(int a, TriState::State unscaledState,
                                                    TriState::State untransformedState) const {
  const bool u = ResolveUntransformed(untransformedState), s = ResolveUnscaled(unscaledState);
  // The cache key follows the units. Untransformed wins over unscaled, because the pipe below is
  // told only about u: asking for u gives the same matrix whether or not s is set.
  const MatrixID id(a, u ? MatrixID::PredictedYBackTransformed : s ? MatrixID::PredictedYUnscaled
                                                                    : MatrixID::PredictedY,
                    0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> P = GetRawYPredictions(a);
  if (u || s) {
    PredictionPipeUse pipe(project, GetModelNumber(), 10193);
    // Back changes P in place. A refusal throws before the matrix is cached, so a partly converted
    // matrix is never kept.
    if (!pipe->Back(&P, yTerms.get(), u, BlockE::YBlock, nullptr, nullptr))
      throw NCError(CString(LanguageString::Get(10193)));
  }
  CacheMatrix(&P, id);
  return P;
}

NCDataMatrix<float> PredictivePredictions::GetYResiduals(int a, bool unscaled, bool untransformed,
                                                         TriState::State standardized) const {
  NCDataMatrix<float> E;
  // In original units the observed and predicted values are taken back first and then subtracted,
  // since a transformation need not preserve differences. With a base 10 logarithm, observed 2 and
  // predicted 1 give 100 - 10 = 90, whereas taking the difference 1 back would give 10.
  if (unscaled && untransformed) {
    const MatrixID id(a, MatrixID::PredictionYResiduals, 0);
    if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) {
      E = *cached;
    } else {
      E = PredictedDifference(GetYVariables(true, true, TriState::No), GetYPred(a, TriState::Yes, TriState::Yes));
      // Cached before any standardising, so one entry serves both the plain and the standardised
      // request.
      CacheMatrix(&E, id);
    }
  } else {
    // In other units the residual is formed in the model's units and then converted as a residual.
    // Without components the observed Y is itself the residual.
    E = a <= 0 ? observedY : PredictedDifference(observedY, GetRawYPredictions(a));
    BackPipeResiduals(E, project, BlockE::YBlock, GetModelNumber(), yTerms.get(), unscaled, untransformed, nullptr);
  }
  if (TriState::Resolve(standardized, !projectionModel->GetModelOptions()->IsRawResiduals())) {
    const int centred = yCentered ? 1 : 0;
    StandardisePredictedY(E, [&](int k) {
      // Degrees of freedom of column k: 10 rows, centred Y, 2 components and 1 missing value leave
      // 10 - 1 - 2 - 1 = 6.
      const float d = static_cast<float>(E.SizeRows() - centred - a - E.GetColumnMisVal(k));
      // A divisor that is not positive would mean the count of values.
      return d > 0 ? d : 0.0f;
    });
    // Blanks the columns without degrees of freedom. The 0 returned above would otherwise let them
    // be scaled by the count of values.
    for (int k = 1; k <= E.SizeColumns(); ++k)
      if (E.SizeRows() - centred - a - E.GetColumnMisVal(k) <= 0) E.SetColumn(k, NCMisVal<float>);
  }
  return E;
}

// Root mean square of observed minus predicted, in the units set by the prediction options. Errors
// of 3 and 4 in a column give sqrt(25 / 2), about 3.54.
NCDataVector<float> PredictivePredictions::GetRMSEP(int a) const {
  const MatrixID id(a, MatrixID::RMSEP, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return cached->SizeRows() > 0 ? (*cached)[1] : NCDataVector<float>();
  const bool u = !options.IsScaled(), t = options.IsUntransformed();
  const NCDataMatrix<float> E = PredictedDifference(
      GetYVariables(u, t, TriState::No), GetYPred(a, u ? TriState::Yes : TriState::No, t ? TriState::Yes : TriState::No));
  NCDataVector<float> rmsep(E.SizeColumns(), NCMisVal<float>);
  for (int k = 1; k <= E.SizeColumns(); ++k) {
    double ss = 0;
    int n = 0;
    for (int i = 1; i <= E.SizeRows(); ++i) {
      // The model's own observations were used in the fit, so their errors say nothing about
      // prediction and are left out.
      if (i <= inModel.Size() && inModel[i]) continue;
      const float e = E[i][k];
      if (IsNCMisVal(e)) continue;
      ss += static_cast<double>(e) * e;
      ++n;
    }
    if (n > 0) rmsep(k, NCFiniteOrMisVal<float>(std::sqrt(ss / n)));
  }
  // The cache stores matrices, so the vector is kept as the single row of one. The cached branch
  // above reads row 1 back.
  NCDataMatrix<float> stored(0, rmsep.Size(), 0.0f);
  stored.push_back(rmsep);
  CacheMatrix(&stored, id);
  return rmsep;
}

// Jackknife spread of one Y term's predictions over the rounds. For 4 rounds predicting 1, 2, 3
// and 4 the mean is 2.5, the sum of squares 5, and the result sqrt(3/4 * 5), about 1.94.
NCDataVector<float> PredictivePredictions::GetYPredCVStdDev(int a, int y, TriState::State unscaled,
                                                            TriState::State untransformed) const {
  const NCDataMatrix<float> P = GetYPredCV(a, y, unscaled, untransformed);
  const int R = P.SizeColumns();
  NCDataVector<float> sd(P.SizeRows(), NCMisVal<float>);
  if (R < 1) return sd;
  for (int i = 1; i <= P.SizeRows(); ++i) {
    double sum = 0;
    int n = 0;
    for (int r = 1; r <= R; ++r)
      if (!IsNCMisVal(P[i][r])) {
        sum += P[i][r];
        ++n;
      }
    if (n == 0) continue;
    const double mean = sum / n;
    double ss = 0;
    for (int r = 1; r <= R; ++r)
      if (!IsNCMisVal(P[i][r])) ss += (P[i][r] - mean) * (P[i][r] - mean);
    // The mean uses the n rounds present, but the factor uses R, the number of columns, even when
    // some rounds are missing.
    sd(i, NCFiniteOrMisVal<float>(std::sqrt(static_cast<double>(R - 1) / R * ss)));
  }
  return sd;
}

NCDataVector<float> PredictivePredictions::BackYColumn(const NCDataVector<float>& values, int y, bool untransform,
                                                       unsigned failure) const {
  // The caller's column is left alone, and only the copy goes through the pipe. A y outside the Y
  // terms fails with the same message as a refusal by the pipe.
  NCDataVector<float> v = values;
  if (!yTerms || y < 1 || y > yTerms->Size()) throw NCError(CString(LanguageString::Get(failure)));
  PredictionPipeUse pipe(project, GetModelNumber(), failure);
  if (!pipe->Back(&v, &(*yTerms)[y], untransform, BlockE::YBlock, nullptr, nullptr))
    throw NCError(CString(LanguageString::Get(failure)));
  return v;
}

// The half-width is Student's t times the jackknife deviation, worked out in the model's units.
// For other units the limits are placed around the prediction and taken back with it, so the two
// rows may differ in size. With a base 10 logarithm, prediction 1 and half-width 1 give limits 1
// and 100 around 10, hence -9 and 90.
NCDataMatrix<float> PredictivePredictions::GetYPredCVStdDevConfInt(int a, int y, TriState::State unscaledState,
                                                                   TriState::State untransformedState) const {
  const bool u = ResolveUntransformed(untransformedState), s = ResolveUnscaled(unscaledState);
  const NCDataVector<float> sd = GetYPredCVStdDev(a, y, TriState::No, TriState::No);
  const int df = GetCVStdDevDF(a);
  // Without degrees of freedom t is missing, and so is every limit.
  const float t = df > 0 ? Sta::GetStudentsT(projectionModel->GetModelOptions()->GetParameterConfidenceLevel(),
                                             static_cast<float>(df), true)
                         : NCMisVal<float>;
  NCDataMatrix<float> result(2, sd.Size(), NCMisVal<float>);
  for (int i = 1; i <= sd.Size(); ++i) {
    if (IsNCMisVal(sd[i]) || IsNCMisVal(t)) continue;
    result(1, i, NCFiniteOrMisVal<float>(-static_cast<double>(t) * sd[i]));
    result(2, i, NCFiniteOrMisVal<float>(static_cast<double>(t) * sd[i]));
  }
  if (!(u || s)) return result;
  // The explicit No matters: the default state would follow the options and could return values
  // already taken back, which would then be converted twice.
  const NCDataMatrix<float> predicted = GetYPred(a, TriState::No, TriState::No);
  const NCDataVector<float> F = y >= 1 && y <= predicted.SizeColumns() ? predicted.GetColumn(y)
                                                                        : NCDataVector<float>(sd.Size(), NCMisVal<float>);
  NCDataVector<float> lower = result[1], upper = result[2];
  for (int i = 1; i <= sd.Size() && i <= F.Size(); ++i) {
    lower(i, IsNCMisVal(lower[i]) || IsNCMisVal(F[i]) ? NCMisVal<float> : lower[i] + F[i]);
    upper(i, IsNCMisVal(upper[i]) || IsNCMisVal(F[i]) ? NCMisVal<float> : upper[i] + F[i]);
  }
  lower = BackYColumn(lower, y, u, 10199);
  upper = BackYColumn(upper, y, u, 10200);
  const NCDataVector<float> back = BackYColumn(F, y, u, 10201);
  for (int i = 1; i <= sd.Size(); ++i) {
    result(1, i, i <= lower.Size() && i <= back.Size() ? PredictedDifference(lower[i], back[i]) : NCMisVal<float>);
    result(2, i, i <= upper.Size() && i <= back.Size() ? PredictedDifference(upper[i], back[i]) : NCMisVal<float>);
  }
  return result;
}

NCDataVector<float> PredictivePredictions::GetSerrL(int a, int y, TriState::State unscaled,
                                                    TriState::State untransformed) const {
  return GetSerr(a, y, unscaled, untransformed, false);
}

NCDataVector<float> PredictivePredictions::GetSerrU(int a, int y, TriState::State unscaled,
                                                    TriState::State untransformed) const {
  return GetSerr(a, y, unscaled, untransformed, true);
}

// Standard error of the predictions on one side. In the model's units both sides are the same SE.
// In other units prediction plus or minus SE is taken back and the prediction taken back is
// subtracted, so the lower side carries the sign of that difference.
NCDataVector<float> PredictivePredictions::GetSerr(int a, int y, TriState::State unscaledState,
                                                   TriState::State untransformedState, bool upper) const {
  const bool u = ResolveUntransformed(untransformedState), s = ResolveUnscaled(unscaledState);
  NCDataVector<float> variance;
  projectionModel->GetTVariance(variance, nullptr, nullptr);
  const NCDataVector<float> s2 = model->GetS2VarY(a);
  const float s2y = y >= 1 && y <= s2.Size() ? s2[y] : NCMisVal<float>;
  NCDataVector<float> SE(SizeObservations(), NCMisVal<float>);
  // The number of observations, score variances and score means are those of the model, because
  // the error depends on where a new score lies relative to the data the model was fitted to.
  if (!IsNCMisVal(s2y))
    SE = GetSErr(a, projectionModel->SizeObservations(), tPrim, variance, *projectionModel->GetTMean(), s2y);
  if (!(u || s)) return SE;
  const NCDataMatrix<float> predicted = GetYPred(a, TriState::No, TriState::No);
  const NCDataVector<float> F = y >= 1 && y <= predicted.SizeColumns() ? predicted.GetColumn(y)
                                                                        : NCDataVector<float>(SE.Size(), NCMisVal<float>);
  NCDataVector<float> L(SE.Size(), NCMisVal<float>);
  for (int i = 1; i <= SE.Size() && i <= F.Size(); ++i)
    if (!IsNCMisVal(SE[i]) && !IsNCMisVal(F[i])) L(i, upper ? F[i] + SE[i] : F[i] - SE[i]);
  const NCDataVector<float> backL = BackYColumn(L, y, u, 10195);
  const NCDataVector<float> backF = BackYColumn(F, y, u, 10196);
  NCDataVector<float> result(SE.Size(), NCMisVal<float>);
  for (int i = 1; i <= result.Size() && i <= backL.Size() && i <= backF.Size(); ++i)
    result(i, PredictedDifference(backL[i], backF[i]));
  return result;
}

NCDataVector<float> PredictivePredictions::DModYWithNormalisation(int a, bool normalise) const {
  const int obs = SizeObservations();
  NCDataVector<float> d(obs, NCMisVal<float>);
  const NCDataMatrix<float> E = GetYResiduals(a, false, false, TriState::No);
  const int N = projectionModel->SizeObservations();
  const int dueToComponents = projectionModel->GetDFDueToComp(a);
  // Degrees of freedom left in the model per Y term. When none are left every distance is missing.
  const int df = N - dueToComponents - (yCentered ? 1 : 0);
  if (df <= 0) return d;
  const int M = E.SizeColumns();
  for (int i = 1; i <= obs && i <= E.SizeRows(); ++i) {
    double ss = 0;
    int present = 0;
    for (int k = 1; k <= M; ++k)
      if (!IsNCMisVal(E[i][k])) {
        ss += static_cast<double>(E[i][k]) * E[i][k];
        ++present;
      }
    if (present == 0) continue;
    // This comes to present - a and is kept at 1 or more: 5 Y terms with 1 missing and 2
    // components give 2.
    int h = M - (M - present) - a;
    if (h <= 1) h = 1;
    // The model's own observations lie closer to it because they were fitted, so their distances
    // are enlarged. With N = 20, 2 degrees of freedom due to components and centred Y, the factor
    // is sqrt(20 / 17), about 1.08.
    const double g = i <= inModel.Size() && inModel[i] ? std::sqrt(static_cast<double>(N) / df) : 1.0;
    d(i, NCFiniteOrMisVal<float>(std::sqrt(ss / h) * g));
  }
  if (normalise) {
    // Normalising divides by the model's residual standard deviation. If the variance is missing
    // or not positive, every distance becomes missing.
    const float V = model->GetYResidualVariance(a);
    const bool usable = !IsNCMisVal(V) && V > 0;
    for (int i = 1; i <= d.Size(); ++i)
      d(i, !usable || IsNCMisVal(d[i]) ? NCMisVal<float> : NCFiniteOrMisVal<float>(d[i] / std::sqrt(V)));
  }
  return d;
}

NCDataVector<float> PredictivePredictions::GetDModY(int a, TriState::State normalized) const {
  return DModYWithNormalisation(a, TriState::Resolve(normalized, projectionModel->GetModelOptions()->IsNormalizedDModX()));
}

NCDataVector<float> PredictivePredictions::GetPModY(int a) const {
  const int obs = SizeObservations();
  NCDataVector<float> p(obs, NCMisVal<float>);
  const NCDataMatrix<float> E = GetYResiduals(a, false, false, TriState::No);
  const float V = model->GetYResidualVariance(a);
  // The absolute distances, whatever the option of normalised distances says.
  const NCDataVector<float> d = DModYWithNormalisation(a, false);
  const int M = E.SizeColumns();
  const int dueToComponents = projectionModel->GetDFDueToComp(a);
  // Degrees of freedom of V: 60 values present, 3 Y terms, 2 due to components and centred Y give
  // 60 - 3 * 3 = 51. The floor of 1 keeps the test defined.
  float f = static_cast<float>(model->SizeNonMissingY() - M * (dueToComponents + (yCentered ? 1 : 0)));
  if (f < 1) f = 1;
  if (IsNCMisVal(V)) return p;
  for (int i = 1; i <= obs && i <= d.Size() && i <= E.SizeRows(); ++i) {
    if (IsNCMisVal(d[i])) continue;
    int g = M - E[i].GetNumMisVal() - dueToComponents;
    if (g <= 1) g = 1;
    // The squared distance acts as a variance with g degrees of freedom and is compared with V,
    // which has f.
    p(i, NCFiniteOrMisVal<float>(Sta::PFTest(d[i] * d[i], static_cast<float>(g), V, f)));
  }
  return p;
}
