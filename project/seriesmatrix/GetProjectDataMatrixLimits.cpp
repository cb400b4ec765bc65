// Critical limits drawn beside scores and distances: the score ellipse, the
// critical Hotelling's T2 and the critical distance to the model.
#include <cmath>
#include <memory>
#include <utility>

#include "dataset/batch/BatchUtilities.h"
#include "model/batch/NCBatchModel.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/stats/Sta.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"

namespace {

// The same -99 has two roles: as a result it says that there is no limit, and as the p or alpha
// argument it asks for the model's own probability level. Callers must pass it exactly, because it
// is compared with ==.
constexpr float kNoLimit = -99.0f;

bool IsLevel(float level) {
  return level > 0.0f && level < 1.0f;
}

// The F quantile, or no limit where the distribution gives none.
float LimitQuantile(float df1, float df2, float upperTail) {
  // Bad arguments are turned away before Sta::FFTest sees them, so a caller can pass degrees of
  // freedom it has not checked itself.
  if (!IsLevel(upperTail) || df1 <= 0.0f || df2 <= 0.0f) return kNoLimit;
  const float f = Sta::FFTest(df1, df2, upperTail);
  return f < 0.0f || !std::isfinite(f) ? kNoLimit : f;
}

// Half-axis along a component of the ellipse inside which Hotelling's T2 of
// two components stays below its critical value, from the component's score
// variance; N - 2 is a divisor and a degree of freedom.
float EllipseHalfAxis(int observations, const NCDataVector<float>& variance, int comp, float p) {
  if (observations <= 2 || !IsLevel(p)) return kNoLimit;
  // Components count from 1, so 0 and anything past the variance vector give no limit. A variance
  // of -99 means missing and must not reach the square root.
  if (comp < 1 || comp > variance.Size() || variance[comp] == kNoLimit) return kNoLimit;
  // p is a confidence level but the quantile takes the upper tail, so p = 0.95 asks for a tail of
  // 0.05.
  const float f = LimitQuantile(2.0f, static_cast<float>(observations - 2), 1.0f - p);
  if (f == kNoLimit) return kNoLimit;
  const double n1 = observations - 1, n2 = observations - 2;
  // With 12 observations, a variance of 4 and F = 4.1 this is sqrt(4.1 * 4 * 2 * 11 / 10), about
  // 6.0.
  return static_cast<float>(std::sqrt(f * static_cast<double>(variance[comp]) * 2.0 * n1 / n2));
}

}  // namespace

float GetProjectDataMatrix::GetDefaultProbabilityLevel(int n) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  return model->GetModelOptions()->GetProbabilityLevel();
}

float GetProjectDataMatrix::GetTCrit(int n, int comp, float p) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  if (p == kNoLimit) p = model->GetModelOptions()->GetProbabilityLevel();
  NCDataVector<float> variance;
  model->GetTVariance(variance, nullptr, nullptr);
  return EllipseHalfAxis(model->SizeObservations(), variance, comp, p);
}

float GetProjectDataMatrix::GetToCrit(int n, int comp, float p) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(model.Get());
  // A model of another kind has no orthogonal scores to limit, which is answered with -99 and not
  // with an error.
  if (o2pls == nullptr) return kNoLimit;
  if (p == kNoLimit) p = model->GetModelOptions()->GetProbabilityLevel();
  // Here -1 stands for the last orthogonal component on the X side. If the model has none, comp
  // becomes 0 and EllipseHalfAxis returns -99.
  if (comp == -1) comp = o2pls->GetXSideOrthogonalComponents();
  NCDataVector<float> variance;
  o2pls->GetToVariance(variance, nullptr, nullptr);
  return EllipseHalfAxis(model->SizeObservations(), variance, comp, p);
}

float GetProjectDataMatrix::GetT2Crit(int n, int comps, float alpha) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  // alpha is an upper tail while the model stores a confidence level, hence the complement: a
  // level of 0.95 gives about 0.05.
  if (alpha == kNoLimit) alpha = 1.0f - model->GetModelOptions()->GetProbabilityLevel();
  if (!IsLevel(alpha) || comps < 1) return kNoLimit;
  // The observation count bounds the components for ordinary models. A batch model is exempt and
  // leaves the matter to its own GetT2Crit.
  if (dynamic_cast<const NCBatchModel*>(model.Get()) == nullptr && comps >= model->SizeObservations()) return kNoLimit;
  const float limit = model->GetT2Crit(comps, alpha);
  return std::isfinite(limit) && limit >= 0.0f ? limit : kNoLimit;
}

float GetProjectDataMatrix::GetT2RangeCrit(int n, int first, int last, float alpha) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  int count = model->SizeObservations();
  if (dynamic_cast<const NCBatchModel*>(model.Get()) != nullptr) {
    // For a batch model the sample size is the number of entries in the batch length vector, not
    // the number of observation rows. The pointer returned is owned and freed here.
    const std::unique_ptr<NCIntegralVector<int, -99>> lengths(
        BatchUtilities::GetBatchLength(project, model->GetObsIDs()));
    // A null vector counts as 0, which the count <= d test below turns into -99.
    count = lengths == nullptr ? 0 : lengths->Size();
  }
  // The ends may come in either order: 5 and 2 cover the same four components as 2 and 5.
  if (first > last) std::swap(first, last);
  const int d = last - first + 1;
  if (alpha == kNoLimit) alpha = 1.0f - model->GetModelOptions()->GetProbabilityLevel();
  // count - d is both a degree of freedom and a divisor, so it has to stay positive.
  if (count <= d) return kNoLimit;
  const float f = LimitQuantile(static_cast<float>(d), static_cast<float>(count - d), alpha);
  if (f == kNoLimit) return kNoLimit;
  // For d = 2 and count = 12 the factor on F is 2 * 11 / 10 = 2.2. The cast to double keeps the
  // division from being done in integers.
  return static_cast<float>(f * (static_cast<double>(d) * (count - 1) / (count - d)));
}

float GetProjectDataMatrix::GetTStandardDeviation(int n, int comp, float* df) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  return model->GetTStandardDeviation(comp, df);
}

float GetProjectDataMatrix::GetDModXCrit(int n, int comp, float p, TriState::State normalised) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  if (p == kNoLimit) p = model->GetModelOptions()->GetProbabilityLevel();
  // The level is tested after the default is filled in, so an unusable level stored in the model
  // also gives -99.
  if (!IsLevel(p)) return kNoLimit;
  const float limit = model->GetDModXCrit(comp, p, normalised);
  return std::isfinite(limit) && limit >= 0.0f ? limit : kNoLimit;
}
