// How the X variables act on the responses: regression coefficients of every
// kind with their rounds, jack-knife errors and intervals, VIP, the scaling
// weights and offsets, the values of the lagged copies of one variable and
// its finite impulse response.
#include <memory>
#include <vector>

#include "model/o2pls/NCO2PLSModel.h"
#include "model/options/NCModelOptions.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/stats/Sta.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "workset/spec/ColumnTerms.h"

using seriesmatrix::kMissingValue;
using seriesmatrix::NewMatrix;
using seriesmatrix::NewRowMatrix;

namespace {

// One row per listed response (all of the model's without a list): column k
// of the result is row k of the model's matrix, which holds one column per
// Y term; a term the model lacks keeps its row missing.
std::unique_ptr<NCDataMatrix<float>> CoefficientRowsOfResponses(const NCDataMatrix<float>& full,
                                                                const ColumnTerms* modelYTerms,
                                                                const ColumnTerms* listed) {
  const ColumnTerms* wanted = listed != nullptr ? listed : modelYTerms;
  const int rows = wanted != nullptr ? wanted->Size() : 0;
  const int K = full.SizeRows();
  auto result = std::make_unique<NCDataMatrix<float>>(rows, K, kMissingValue);
  for (int i = 1; i <= rows; ++i) {
    const int y = modelYTerms != nullptr ? (*modelYTerms)[(*wanted)[i]] : 0;
    if (y < 1 || y > full.SizeColumns()) continue;
    for (int k = 1; k <= K; ++k) (*result)(i, k, full[k][y]);
  }
  return result;
}

// The position of the response among the model's Y terms, 0 when absent.
int ResponsePosition(const PredictiveModel& model, const ColumnTerm& yTerm) {
  const ColumnTerms* terms = model.GetYTerms();
  return terms != nullptr ? (*terms)[yTerm] : 0;
}

// The t of the intervals, or false when the model shows none: it must be
// cross-validated when fitted, with rounds and a confidence level.
bool IntervalQuantile(const ProjectionModel& model, int a, float* t) {
  const NCModelOptions* options = model.GetModelOptions();
  if (options == nullptr) return false;
  const float level = options->GetParameterConfidenceLevel();
  if (!options->IsCVWhenFitting() || options->GetCVRounds() < 1 || level == 0.0f) return false;
  const float df = static_cast<float>(model.GetCVStdDevDF(a));
  *t = Sta::GetStudentsT(level, df, true);
  return true;
}

// t times each standard error into row i of the result; a missing error
// stays missing.
void PutHalfWidths(NCDataMatrix<float>& result, int i, const NCDataVector<float>& se, float t) {
  for (int j = 1; j <= se.Size() && j <= result.SizeColumns(); ++j)
    result(i, j, se[j] == kMissingValue ? kMissingValue : t * se[j]);
}

// One row with a column per lagged copy of x among the model's X terms,
// column l taken from valueAt(position of the l-th copy).
template <class ValueAt>
std::unique_ptr<NCDataMatrix<float>> LagRow(const ProjectionModel& model, const ColumnTerm& x, ValueAt valueAt) {
  const ColumnTerms* terms = model.GetXTerms();
  std::unique_ptr<std::list<int>> lagged = terms != nullptr ? terms->GetLaggedTerms(x) : nullptr;
  const int L = lagged ? static_cast<int>(lagged->size()) : 0;
  auto result = std::make_unique<NCDataMatrix<float>>(1, L, kMissingValue);
  int l = 0;
  if (lagged)
    for (int position : *lagged) (*result)(1, ++l, valueAt(position));
  return result;
}

float MatrixCell(const NCDataMatrix<float>& m, int i, int j) {
  return i >= 1 && i <= m.SizeRows() && j >= 1 && j <= m.SizeColumns() ? m[i][j] : kMissingValue;
}

float VectorCell(const NCDataVector<float>& v, int i) { return i >= 1 && i <= v.Size() ? v[i] : kMissingValue; }

}  // namespace

// -------------------------------------------------------- coefficients

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                            TriState::State reconstruct,
                                                                            const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return CoefficientRowsOfResponses(
      held->GetRegressionCoefficients(a, PredictiveModel::Unscaled, reconstruct, TriState::No), held->GetYTerms(),
      yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsCenterdMatrix(int n, int a,
                                                                                   const ColumnTerms* yTerms,
                                                                                   TriState::State reconstruct,
                                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return CoefficientRowsOfResponses(
      held->GetRegressionCoefficients(a, PredictiveModel::Centered, reconstruct, TriState::No), held->GetYTerms(),
      yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsCenterdScaledMatrix(
    int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct, TriState::State resolve,
    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return CoefficientRowsOfResponses(
      held->GetRegressionCoefficients(a, PredictiveModel::CenteredScaled, reconstruct, resolve), held->GetYTerms(),
      yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsMLRMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                               TriState::State reconstruct,
                                                                               const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return CoefficientRowsOfResponses(held->GetRegressionCoefficients(a, PredictiveModel::MLR, reconstruct, TriState::No),
                                    held->GetYTerms(), yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsRotatedMatrix(int n, int a,
                                                                                   const ColumnTerms* yTerms,
                                                                                   TriState::State reconstruct,
                                                                                   const PredictiveModel* model,
                                                                                   int kind) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return CoefficientRowsOfResponses(
      held->GetRegressionCoefficientsRotated(a, static_cast<PredictiveModel::CoefficientType>(kind), reconstruct),
      held->GetYTerms(), yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYRelatedProfilesMatrix(int n, const ColumnTerms* yTerms,
                                                                                const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return CoefficientRowsOfResponses(held->GetYRelatedProfiles(), held->GetYTerms(), yTerms);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsCenterdScaledcvMatrix(
    int n, int a, const ColumnTerm& yTerm, const List* rounds, TriState::State reconstruct,
    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const int y = ResponsePosition(*held.model, yTerm);
  if (y < 1) {
    // Nothing of the model is read for a term it does not have.
    const ProjectionModel& owner = *held->GetProjectionModel();
    const int R = owner.GetCVStdDevDF(a);
    return NewMatrix(FillMatrix(NCDataMatrix<float>(R, owner.SizeXTerms() + 1, kMissingValue), rounds));
  }
  return NewMatrix(FillMatrix(held->GetRegressionCoefficientCVSet(a, y, reconstruct), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsCenterdScaledcvSEMatrix(
    int n, int a, const ColumnTerm& yTerm, TriState::State reconstruct, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const int y = ResponsePosition(*held.model, yTerm);
  if (y < 1) {
    const int K = held->GetProjectionModel()->SizeXTerms() + 1;
    return NewRowMatrix(NCDataVector<float>(K, kMissingValue));
  }
  return NewRowMatrix(held->GetRegressionCoefficientCVStdDev(a, y, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoefficientsCenterdScaledCIMatrix(
    int n, int a, const ColumnTerms* yTerms, TriState::State reconstruct, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  float t = 0.0f;
  if (!IntervalQuantile(*held->GetProjectionModel(), a, &t)) return nullptr;
  const ColumnTerms* wanted = yTerms != nullptr ? yTerms : held->GetYTerms();
  const int rows = wanted != nullptr ? wanted->Size() : 0;
  MatrixPtr result;
  for (int i = 1; i <= rows; ++i) {
    const MatrixPtr se = GetCoefficientsCenterdScaledcvSEMatrix(n, a, (*wanted)[i], reconstruct, held.model);
    if (!result) result = std::make_unique<Matrix>(rows, se->SizeColumns(), kMissingValue);
    if (se->SizeRows() >= 1) PutHalfWidths(*result, i, (*se)[1], t);
  }
  return result;
}

// ------------------------------------------------- weights and offsets

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXWeightsMatrix(int n, const ProjectionModel* model,
                                                                        TriState::State reconstruct) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return NewRowMatrix(held->GetXScalingWeights(reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYWeightsMatrix(int n, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewRowMatrix(held->GetYScalingWeights());
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXOffsetsMatrix(int n, const ProjectionModel* model,
                                                                        TriState::State reconstruct) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return NewRowMatrix(held->GetXOffsets(reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYOffsetsMatrix(int n, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewRowMatrix(held->GetYOffsets());
}

// ------------------------------------------------------------------ VIP

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVIPMatrix(int n, const List* comps,
                                                                   TriState::State reconstruct,
                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const int A = held->GetComponents();
  // Reconstructed VIP are as wide as the original variables, not the terms:
  // the first computed row sets the width.
  std::vector<NCDataVector<float>> rows;
  int width = -1;
  const std::shared_ptr<const List> walk = ListOrRange(1, A, comps);
  for (int a : *walk) {
    if (a < 1 || a > A) {
      rows.emplace_back();
      continue;
    }
    rows.push_back(held->GetVIP(a, reconstruct));
    if (width < 0) width = rows.back().Size();
  }
  if (width < 0) width = held->GetProjectionModel()->SizeXTerms();
  auto result = std::make_unique<Matrix>(0, width, kMissingValue);
  for (const NCDataVector<float>& row : rows)
    result->InsertRow(result->SizeRows() + 1,
                      row.Size() == width && width > 0 ? row : NCDataVector<float>(width, kMissingValue));
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVIPcvMatrix(int n, int a, const List* rounds,
                                                                     TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetVIPCVSet(a, reconstruct), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVIPcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewRowMatrix(held->GetVIPCVSetStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVIPCIMatrix(int n, int a, TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  if (a == 0) a = held->GetComponents();
  float t = 0.0f;
  if (!IntervalQuantile(*held->GetProjectionModel(), a, &t)) return nullptr;
  const MatrixPtr se = GetVIPcvSEMatrix(n, a, reconstruct, held.model);
  auto result = std::make_unique<Matrix>(1, se->SizeColumns(), kMissingValue);
  if (se->SizeRows() >= 1) PutHalfWidths(*result, 1, (*se)[1], t);
  return result;
}

// ----------------------------------------------------------------- lags

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVIPLagMatrix(int n, int a, const ColumnTerm& x,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const NCDataVector<float> vip = held->GetVIP(a, TriState::No);
  return LagRow(*held->GetProjectionModel(), x, [&](int k) { return VectorCell(vip, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWLagMatrix(int n, int a, const ColumnTerm& x,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const NCDataMatrix<float> w = held->GetW(TriState::No);
  return LagRow(*held->GetProjectionModel(), x, [&](int k) { return MatrixCell(w, a, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarLagMatrix(int n, int a, const ColumnTerm& x,
                                                                        const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const NCDataMatrix<float> wStar = held->GetWStar(TriState::No);
  return LagRow(*held->GetProjectionModel(), x, [&](int k) { return MatrixCell(wStar, a, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPLagMatrix(int n, int a, const ColumnTerm& x,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const NCDataMatrix<float> p = held->GetP(TriState::No);
  return LagRow(*held, x, [&](int k) { return MatrixCell(p, a, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoeffCSLagMatrix(int n, int a, const ColumnTerm& x,
                                                                          const ColumnTerm& yTerm,
                                                                          const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const int y = ResponsePosition(*held.model, yTerm);
  NCDataMatrix<float> B;
  if (y >= 1) B = held->GetRegressionCoefficients(a, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
  // Row 1 holds the constant.
  return LagRow(*held->GetProjectionModel(), x, [&](int k) { return MatrixCell(B, k + 1, y); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoeffCScvSELagMatrix(int n, int a, const ColumnTerm& x,
                                                                              const ColumnTerm& yTerm,
                                                                              TriState::State reconstruct,
                                                                              const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const int y = ResponsePosition(*held.model, yTerm);
  NCDataVector<float> se;
  if (y >= 1) se = held->GetRegressionCoefficientCVStdDev(a, y, reconstruct);
  return LagRow(*held->GetProjectionModel(), x, [&](int k) { return VectorCell(se, k + 1); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetImpulseResponseMatrix(int n, int a, const ColumnTerm& x,
                                                                               int startLag, int endLag,
                                                                               const List* yIndexes,
                                                                               const NCPLSModel* model) const {
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  const std::shared_ptr<const List> walk = ListOrRange(1, held->SizeYTerms(), yIndexes);
  MatrixPtr result;
  for (int y : *walk) {
    const NCDataVector<float> row = held->GetImpulseResponse(a, x, y, startLag, endLag);
    if (!result) result = std::make_unique<Matrix>(0, row.Size(), kMissingValue);
    result->InsertRow(result->SizeRows() + 1, row);
  }
  if (!result) result = std::make_unique<Matrix>(0, 0, kMissingValue);
  return result;
}
