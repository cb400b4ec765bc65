#include "numeric/projection/PLSMissingValueEstimator.h"

#include <cmath>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/projection/ProjectionKernels.h"
#include "platform/ncutil/NCError.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;
constexpr int kGroups = 7;

// Sum of squares of every column of m (0 for a column without values).
std::vector<double> ColumnSS(const Matrix& m) {
  std::vector<double> ss(static_cast<std::size_t>(m.SizeColumns()) + 1, 0.0);
  for (int j = 1; j <= m.SizeColumns(); ++j) {
    const double s = m.GetColumnSS(j, 0.0);
    ss[static_cast<std::size_t>(j)] = s == -99.0 ? 0.0 : s;
  }
  return ss;
}

// The number of components worth using, fitting them on fit.
int ChooseComponents(NCPLS& fit) {
  const int M = fit.GetYResiduals()->SizeColumns();
  const std::vector<double> reference = ColumnSS(*fit.GetYResiduals());
  double total = 0.0;
  Vector referenceVector(M, 0.0f);
  for (int m = 1; m <= M; ++m) {
    total += reference[static_cast<std::size_t>(m)];
    referenceVector(m, NCFiniteOrMisVal<float>(reference[static_cast<std::size_t>(m)]));
  }
  std::vector<double> previous = reference;
  double previousTotal = total;
  try {
    fit.NextComponent(nullptr, nullptr, false, true);
    PLSCrossValidation cv(&fit, kGroups, nullptr);
    for (;;) {
      const int a = fit.GetComponents();
      const Vector w = (*fit.GetWprim())[a];
      cv.NextComponent(&w, ProjectionKernels::kIterationLimit, referenceVector, nullptr, false);
      if (cv.GetQ2Tot() <= cv.GetQ2Lim()) break;
      fit.CalculateResiduals();
      const std::vector<double> now = ColumnSS(*fit.GetYResiduals());
      int gaining = 0;
      double nowTotal = 0.0;
      for (int m = 1; m <= M; ++m) {
        const std::size_t i = static_cast<std::size_t>(m);
        if (reference[i] > 0.0 && (previous[i] - now[i]) / reference[i] > 0.03) ++gaining;
        previous[i] = now[i];
        nowTotal += now[i];
      }
      // Without anything left to explain there is no gain to wait for.
      const double gain = total > 0.0 ? (previousTotal - nowTotal) / total : 0.0;
      if (gain < 0.01 && gaining == 0) break;
      previousTotal = nowTotal;
      fit.NextComponent(nullptr, nullptr, false, true);
    }
  } catch (const NCError& error) {
    if (error.GetLevel() != 1) throw;
    // No further component can be computed: every one fitted is used.
    return fit.GetComponents();
  }
  // The last component failed a test.
  return fit.GetComponents() - 1;
}

}  // namespace

void PLSMissingValueEstimator(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, bool both) {
  if (X.GetNumMisVal() > 0) {
    NCPLS fit(&X, &Y, ProjectionKernels::kIterationLimit);
    const int used = ChooseComponents(fit);
    const Matrix& T = *fit.GetTprim();
    const Matrix& P = *fit.GetPprim();
    for (int j = 1; j <= X.SizeRows(); ++j) {
      if (X[j].GetNumMisVal() == 0) continue;
      for (int i = 1; i <= X.SizeColumns(); ++i) {
        if (X[j][i] != NCMisVal<float>) continue;
        float estimate = 0.0f;
        for (int a = 1; a <= used; ++a) {
          const float t = T[a][j];
          const float p = P[a][i];
          if (t != NCMisVal<float> && p != NCMisVal<float>) estimate += t * p;
        }
        // An estimate that lands on the marker exactly stays a value.
        X(j, i, estimate == NCMisVal<float> ? std::nextafter(NCMisVal<float>, -1000.0f) : estimate);
      }
    }
  }
  if (both) PLSMissingValueEstimator(Y, X, false);
}
