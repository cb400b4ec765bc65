// How much of X and Y each component explains and predicts, the residual
// variances and sums of squares, one row with one column per component.
#include <cmath>

#include "model/opls/NCOPLSModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"

namespace {

// Builds the fit statistics of a model as matrices whose columns stand for components. Two macros
// stamp out the simple methods: each resolves its model and lets StatisticRow evaluate one
// expression per column. GetOPLSR2Q2OverviewMatrix instead walks the components in order, carries
// running sums and writes six rows, adding two summary columns when there are orthogonal
// components. The value -99 means missing, both in model values and in cells left unfilled.
constexpr float kFitMissing = -99.0f;

// Column j holds valueOf(j + shift) for j = 1..columns.
template <class ValueOf>
std::unique_ptr<NCDataMatrix<float>> StatisticRow(int columns, int shift, ValueOf valueOf) {
  auto result = std::make_unique<NCDataMatrix<float>>(1, columns, kFitMissing);
  // With 3 components, one extra column and a shift of -1, the four cells hold valueOf(0) to
  // valueOf(3).
  for (int j = 1; j <= columns; ++j) (*result)(1, j, valueOf(j + shift));
  return result;
}

}  // namespace

// Expression is pasted into the lambda, so it has to use the names held and a. An Extra of 1 needs
// a Shift of -1, or the index runs past the last component.
#define OZ_PROJECTION_STATISTIC(Name, Extra, Shift, Expression)                                           \
  GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::Name(int n, const ProjectionModel* model) const { \
    Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);                                   \
    return StatisticRow(held->GetComponents() + (Extra), Shift, [&](int a) { return Expression; });       \
  }

OZ_PROJECTION_STATISTIC(GetR2XMatrix, 0, 0, held->GetR2X(a))
OZ_PROJECTION_STATISTIC(GetR2XCumMatrix, 0, 0, held->GetR2XCum(a))
OZ_PROJECTION_STATISTIC(GetR2XAdjMatrix, 0, 0, held->GetR2XAdj(a))
OZ_PROJECTION_STATISTIC(GetR2XAdjCumMatrix, 0, 0, held->GetR2XAdjCum(a))
OZ_PROJECTION_STATISTIC(GetQ2Matrix, 0, 0, held->GetQ2(a))
OZ_PROJECTION_STATISTIC(GetQ2CumMatrix, 0, 0, held->GetQ2Cum(a))
OZ_PROJECTION_STATISTIC(GetS2XMatrix, 1, -1, held->GetXResidualVariance(a))
OZ_PROJECTION_STATISTIC(GetSDTMatrix, 0, 0, held->GetTStandardDeviation(a))
OZ_PROJECTION_STATISTIC(GetSSXMatrix, 1, -1, held->GetSSX(a))
OZ_PROJECTION_STATISTIC(GetEigenValuesMatrix, 0, 0, held->GetEigenValue(a))
OZ_PROJECTION_STATISTIC(GetIterationsMatrix, 0, 0, static_cast<float>(held->GetIterations(a)))

#undef OZ_PROJECTION_STATISTIC

#define OZ_PREDICTIVE_STATISTIC(Name, Extra, Shift, Expression)                                           \
  GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::Name(int n, const PredictiveModel* model) const { \
    HeldPredictive held = GetPredictiveModelOrDefault(n, model);                                          \
    return StatisticRow(held->GetComponents() + (Extra), Shift, [&](int a) { return Expression; });       \
  }

OZ_PREDICTIVE_STATISTIC(GetR2YMatrix, 0, 0, held->GetR2Y(a))
OZ_PREDICTIVE_STATISTIC(GetR2YCumMatrix, 0, 0, held->GetR2YCum(a))
OZ_PREDICTIVE_STATISTIC(GetR2YAdjMatrix, 0, 0, held->GetR2YAdj(a))
OZ_PREDICTIVE_STATISTIC(GetR2YAdjCumMatrix, 0, 0, held->GetR2YAdjCum(a))
OZ_PREDICTIVE_STATISTIC(GetS2YMatrix, 1, -1, held->GetYResidualVariance(a))
OZ_PREDICTIVE_STATISTIC(GetSDUMatrix, 0, 0, held->GetUStandardDeviation(a, nullptr))
OZ_PREDICTIVE_STATISTIC(GetSSYMatrix, 1, -1, held->GetSSY(a))

#undef OZ_PREDICTIVE_STATISTIC

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOPLSR2Q2OverviewMatrix(int n, const NCPLSModel* model) const {
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  const auto* opls = dynamic_cast<const NCOPLSModel*>(held.Get());
  // Any other kind of model gives a null result, not an empty matrix, so callers must test for it.
  if (opls == nullptr) return nullptr;
  const int ap = opls->SizePredictiveComponents();
  const int ao = opls->SizeOrthogonalComponents();
  const int a = opls->GetComponents();
  // With ap = 1 and ao = 2 there are 5 columns: predictive component 1, its summary, orthogonal
  // components 3 and 4, and the total in 5.
  auto result = std::make_unique<Matrix>(6, ao > 0 ? ap + ao + 2 : ap, kFitMissing);
  const NCDataVector<float>& predictiveSSX = opls->GetSSXPredictiveOnly();
  // The X sum of squares when predictive component k was added.
  auto predictiveOnly = [&](int k) {
    if (k == 0) return opls->GetSSX(0);
    return k <= predictiveSSX.Size() ? predictiveSSX[k] : kFitMissing;
  };
  const float ssx0 = opls->GetSSX(0);
  const float ssy0 = opls->GetSSYAfterComp(0);
  int f = 1;
  float sumX = 0.0f, sumY = 0.0f;
  for (int i = 1; i <= a; ++i) {
    // Skips column ap + 1, kept for the predictive summary. With ap = 1, components 1, 2 and 3
    // land in columns 1, 3 and 4.
    if (i == ap + 1) ++f;
    const float q2 = opls->GetQ2(i);
    // A missing Q2 leaves the whole column at -99, but f still advances below, so later components
    // keep their places.
    if (q2 != kFitMissing) {
      (*result)(5, f, q2);
      (*result)(6, f, i <= ap ? opls->GetQ2Cum(i) : opls->GetQ2Cum(i) - opls->GetQ2Cum(ap));
      if (i == ap + 1) sumX = sumY = 0.0f;
      if (opls->GetSSX(i - 1) != kFitMissing && opls->GetSSX(i) != kFitMissing) {
        // Predictive components are measured on the predictive-only series: a fall from 200 to 150
        // with ssx0 = 200 gives 0.25.
        float m = i <= ap ? (predictiveOnly(i - 1) - predictiveOnly(i)) / ssx0
                          : (opls->GetSSX(i - 1) - opls->GetSSX(i)) / ssx0;
        // Rounding noise is zeroed before it reaches the running sum. The Y limit below is ten
        // times wider, so 0.00005 is kept for X and dropped for Y.
        if (std::fabs(m) < 0.00001f) m = 0.0f;
        (*result)(1, f, m);
        sumX += m;
        (*result)(2, f, sumX);
      }
      const float before = opls->GetSSYAfterComp(i - 1), after = opls->GetSSYAfterComp(i);
      if (before != kFitMissing && after != kFitMissing) {
        float m = static_cast<float>((static_cast<double>(before) - after) / ssy0);
        if (std::fabs(m) < 0.0001f) m = 0.0f;
        (*result)(3, f, m);
        sumY += m;
        (*result)(4, f, sumY);
      }
    }
    ++f;
  }
  // The same condition widened the matrix above; without orthogonal components, columns e and d
  // don't exist.
  if (ao > 0) {
    const int e = ap + 1, d = ap + ao + 2;
    const PredictiveModel& predictive = *opls;
    const double ssyFirst = predictive.GetSSY(0);
    // Both summary columns share this Y fraction, taken over all components. Rows 3 and 5 stay
    // missing in both, and row 1 in the total.
    const float r = static_cast<float>((ssyFirst - predictive.GetSSY(a)) / ssyFirst);
    (*result)(1, e, (predictiveOnly(ap) - opls->GetSSX(ap)) / ssx0);
    (*result)(2, e, (ssx0 - opls->GetSSX(ap)) / ssx0);
    (*result)(4, e, r);
    (*result)(6, e, opls->GetQ2Cum(a));
    (*result)(2, d, (ssx0 - opls->GetSSX(a)) / ssx0);
    (*result)(4, d, r);
    (*result)(6, d, opls->GetQ2Cum(a));
  }
  return result;
}
