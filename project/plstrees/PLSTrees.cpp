#include "project/plstrees/PLSTrees.h"

#include <algorithm>
#include <cmath>

#include "numeric/signal/Derivate.h"
#include "numeric/stats/Sta.h"
#include "utilities/Exception.h"

namespace {

constexpr float kTreeMissing = -99.0f;

const char* const kTooFewObservations = "The model contains too few observations.";
const char* const kNoSignificantMinimum = "There was no significant minimum where the model could be split.";

// Position (1-based) of the first smallest non-missing value; 0 for none.
int FirstSmallest(const NCDataVector<float>& values) {
  int best = 0;
  for (int i = 1; i <= values.Size(); ++i)
    if (values[i] != kTreeMissing && (best == 0 || values[i] < values[best])) best = i;
  return best;
}

}  // namespace

PLSTrees::PLSTrees(NCProject* project, const PLSTreeProperties* properties) : project(project) {
  if (properties != nullptr) this->properties = *properties;
}

float PLSTrees::GetMean(const NCDataMatrix<float>& m, int c1, int c2) const {
  double sum = 0.0;
  int n = 0;
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = std::max(c1, 1); c <= std::min(c2, m.SizeColumns()); ++c) {
      const float value = m[r][c];
      if (value == kTreeMissing) continue;
      sum += value;
      ++n;
    }
  return n == 0 ? kTreeMissing : static_cast<float>(sum / n);
}

float PLSTrees::GetVariance(const NCDataMatrix<float>& m, int c1, int c2, int kind) const {
  const float mean = GetMean(m, c1, c2);
  if (mean == kTreeMissing) return kTreeMissing;
  double sum = 0.0;
  int n = 0;
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = std::max(c1, 1); c <= std::min(c2, m.SizeColumns()); ++c) {
      const float value = m[r][c];
      if (value == kTreeMissing) continue;
      sum += (value - mean) * static_cast<double>(value - mean);
      ++n;
    }
  if (n < 2) return 0.0f;
  double result = sum;
  if (kind == 2) {
    result = sum / (n - 1);
  } else if (kind == 1) {
    const int df = m.SizeRows() * m.SizeColumns() - m.GetNumMisVal() - 1;
    result = df > 0 ? sum / df : kTreeMissing;
  }
  return std::isfinite(result) ? static_cast<float>(result) : kTreeMissing;
}

float PLSTrees::CalculateCutVeight(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int a, float vy,
                                   float vt) const {
  const int n = t.SizeColumns();
  const int nLeft = a - 1;
  const int nRight = n - a + 1;
  if (nLeft <= 1 || nRight <= 1) return kTreeMissing;
  const float vtLeft = GetVariance(t, 1, a - 1, varianceKind);
  const float vtRight = GetVariance(t, a, n, varianceKind);
  const float vyLeft = GetVariance(y, 1, a - 1, varianceKind);
  const float vyRight = GetVariance(y, a, n, varianceKind);
  if (vtLeft == kTreeMissing || vtRight == kTreeMissing || vyLeft == kTreeMissing || vyRight == kTreeMissing ||
      vy == kTreeMissing || vt == kTreeMissing)
    return kTreeMissing;
  const double alpha = properties.GetAlpha();
  const double beta = properties.GetBeta();
  const double unequal = static_cast<double>(nLeft - nRight) * (nLeft - nRight) / (static_cast<double>(n) * n);
  const double weight =
      (1.0 - beta) * (alpha * (vyLeft + vyRight) / vy + (1.0 - alpha) * (vtLeft + vtRight) / vt) + beta * unequal;
  // A whole Y or score without spread gives no usable weight.
  return std::isfinite(weight) ? static_cast<float>(weight) : kTreeMissing;
}

NCDataVector<float> PLSTrees::GetAllCutWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                               int kind) const {
  const int n = y.SizeColumns();
  NCDataVector<float> weights(n);  // all missing
  const float vt = GetVariance(t, 1, t.SizeColumns(), kind);
  const float vy = GetVariance(y, 1, n, kind);
  const int m = properties.GetMinNumObservations();
  for (int a = std::max(m, 1); a <= n - m + 1; ++a) weights(a, CalculateCutVeight(y, t, a, vy, vt));
  return weights;
}

NCDataVector<float> PLSTrees::WindowWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                            int first, int step, int count, float vy, float vt) const {
  NCDataVector<float> weights(count);
  for (int i = 0; i < count; ++i) weights(i + 1, CalculateCutVeight(y, t, first + i * step, vy, vt));
  return weights;
}

PLSTrees::SearchPlan PLSTrees::PlanWindowedSearch(int x) {
  SearchPlan plan;
  int g = static_cast<int>(std::sqrt(static_cast<float>(x)));
  g = std::min(g, 11);
  if (g % 2 == 0) --g;
  plan.g = g;
  if (g <= 3) return plan;
  int p = std::min(2 * (x / g) - 1, 7);
  const int h = (p + 1) / 2;
  const int u = x / h;
  if (x % h > u / 2) ++p;
  plan.p = p;
  plan.u = u;
  plan.v = u / g;
  return plan;
}

int PLSTrees::FindOptimalCutByPolynom(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t) const {
  const int n = t.SizeColumns();
  const int m = properties.GetMinNumObservations();
  const int x = n - 2 * m + 1;
  if (x < 3) throw Exception(CString(kTooFewObservations));
  const float vt = GetVariance(t, 1, n, varianceKind);
  const float vy = GetVariance(y, 1, y.SizeColumns(), varianceKind);

  int cut = 0;
  if (x < 36) {
    cut = FirstSmallest(GetAllCutWeights(y, t, varianceKind));
    if (cut <= m || cut > n - m) cut = -1;
    return TestCut(y, cut, vy);
  }

  const SearchPlan plan = PlanWindowedSearch(x);
  if (plan.g <= 3) throw Exception(CString(kTooFewObservations));
  const Derivate<float> fit(Derivate<float>::Quadratic, plan.g);
  int v = std::max(plan.v, 1);
  float best = 3.4028235e38f;
  // A minimum on the border between two windows gives neither a vertex
  // inside it; the smallest weight evaluated then stands in for the vertex.
  int smallestSeen = 0;
  float smallestWeight = 0.0f;
  for (int k = 0; k < plan.p; ++k) {
    const int start = m + 1 + (k * plan.u) / 2;
    const NCDataVector<float> weights = WindowWeights(y, t, start, v, plan.g, vy, vt);
    const int smallest = FirstSmallest(weights);
    if (smallest > 0 && (smallestSeen == 0 || weights[smallest] < smallestWeight)) {
      smallestSeen = start + (smallest - 1) * v;
      smallestWeight = weights[smallest];
    }
    float fitted = 0.0f;
    const float q = fit.GetOptima(weights, static_cast<float>(v), true, true, fitted);
    if (q == kTreeMissing) continue;
    if (fitted < best) {
      best = fitted;
      cut = static_cast<int>(q + 0.5f) + start - 1;
    }
  }
  if (cut == 0 && smallestSeen > m && smallestSeen <= n - m) cut = smallestSeen;
  if (cut > 1 && v > 1) {
    const int r = (plan.g - 1) / 2;
    while (v != 1) {
      v = v / 4;
      if (v <= 1) v = 1;
      const int c0 = std::max(cut - r * v, m + 1);
      const NCDataVector<float> weights = WindowWeights(y, t, c0, v, plan.g, vy, vt);
      if (v == 1) {
        const int smallest = FirstSmallest(weights);
        if (smallest > 0) cut = c0 + smallest - 1;
      } else {
        float fitted = 0.0f;
        const float q = fit.GetOptima(weights, static_cast<float>(v), true, true, fitted);
        if (q == kTreeMissing) return cut;
        cut = static_cast<int>(q + 0.5f) + c0 - 1;
      }
    }
  }
  return TestCut(y, cut, vy);
}

int PLSTrees::TestCut(const NCDataMatrix<float>& y, int cut, float vy) const {
  if (cut <= 0) throw Exception(CString(kNoSignificantMinimum));
  if (cut == 1) return cut;
  const int n = y.SizeColumns();
  const float vyLeft = GetVariance(y, 1, cut - 1, varianceKind);
  const float vyRight = GetVariance(y, cut, n, varianceKind);
  if (vyLeft == kTreeMissing || vyRight == kTreeMissing) throw Exception(CString(kNoSignificantMinimum));
  const float pRight = Sta::PFTest(vy, static_cast<float>(n), vyRight, static_cast<float>(n - cut + 1));
  const float pLeft = Sta::PFTest(vy, static_cast<float>(n), vyLeft, static_cast<float>(cut - 1));
  if (pRight > 0.85f && pLeft > 0.85f) throw Exception(CString(kNoSignificantMinimum));
  return cut;
}
