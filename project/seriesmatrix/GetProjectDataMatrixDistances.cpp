// Distances to the model, probabilities of belonging to it, Hotelling's T2,
// leverages, modelling power and outlier risk, one row per component.
#include <utility>

#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using seriesmatrix::ComponentRows;

// Turns the diagnostics of a fitted model or a prediction set into matrices that the caller owns.
// Most methods resolve the object to read from n and an optional pointer, keep it in a local
// holder, and give ComponentRows the component list, the component bounds, the column count and a
// callback that fetches one row. The leverage methods instead pick from a ready matrix through
// FillMatrix, and the T2 range methods check their limits and return a single row. The value -99
// marks cells that have no result.
constexpr float kDistanceMissing = -99.0f;

// Starts with zero rows and as many columns as there are values, then inserts the values as row 1,
// so three values give a 1 by 3 matrix. Rows count from 1.
std::unique_ptr<NCDataMatrix<float>> SingleRow(const NCDataVector<float>& values) {
  auto result = std::make_unique<NCDataMatrix<float>>(0, values.Size(), kDistanceMissing);
  result->InsertRow(1, values);
  return result;
}

// A model fitted as a batch model takes its T2 range from aligned scores.
bool IsBatchModelNumber(const NCProject* project, int n) {
  // The info object is owned here and freed on return. A null project or a null info yields false,
  // which sends the T2 range methods down the ordinary GetT2Range path.
  const std::unique_ptr<ModelInfo> info(project == nullptr ? nullptr : project->GetModelInfo(n));
  return info != nullptr && info->batchModel;
}

}  // namespace

// Component 0 is within the bounds here, as in the other distance and probability methods;
// modelling power, outlier risk and T2 start at 1. The callback captures held by reference, so
// ComponentRows has to finish with it before this method returns.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModXMatrix(int n, const List* comps,
                                                                     TriState::State normalised,
                                                                     TriState::State weighted,
                                                                     const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The model takes weighted before normalised, the reverse of this method's parameters. Both have
  // the same type, so a swapped pair would still compile and silently ask for the wrong kind of
  // distance.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetDModX(k, weighted, normalised); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModXPSMatrix(int n, const List* comps,
                                                                       TriState::State normalised,
                                                                       TriState::State weighted,
                                                                       const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // Component bounds and column count are read from the prediction set, so the width can differ
  // from that of GetDModXMatrix for the same n.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetDModX(k, weighted, normalised); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModXPSCombinedMatrix(int n, const List* comps,
                                                                               TriState::State normalised,
                                                                               TriState::State weighted,
                                                                               const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // Differs from GetDModXPSMatrix only in calling GetDModXCombined; the bounds, the columns and
  // the order of weighted and normalised must stay in step with it.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetDModXCombined(k, weighted, normalised); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModYMatrix(int n, const List* comps,
                                                                     TriState::State normalised,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The arrow on held reaches the predictive side of the model, while the observation count is
  // read through held.owner. Y distances take no weighted choice.
  return ComponentRows(comps, 0, held->GetComponents(), held.owner->SizeObservations(),
                       [&](int k) { return held->GetDModY(k, normalised); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModYPSMatrix(int n, const List* comps,
                                                                       TriState::State normalised,
                                                                       const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetDModY(k, normalised); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPModXMatrix(int n, const List* comps,
                                                                     const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Rows and columns match those of GetDModXMatrix for the same model and comps, so a probability
  // can be set against its distance cell by cell.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetPModX(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPModXPSMatrix(int n, const List* comps,
                                                                       const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetPModX(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPModXPSCombinedMatrix(int n, const List* comps,
                                                                               const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // Has the same shape as GetDModXPSCombinedMatrix for the same predictions and comps.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetPModXCombined(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPModYMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 0, held->GetComponents(), held.owner->SizeObservations(),
                       [&](int k) { return held->GetPModY(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPModYPSMatrix(int n, const List* comps,
                                                                       const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetPModY(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetMPowXMatrix(int n, const List* comps,
                                                                     const ProjectionModel* model) const {
  // Only n = -1 together with no model is replaced by the active model's number; a given model
  // leaves n as it is. This has to come before the lookup, which receives the final n.
  if (n == -1 && model == nullptr) n = project->GetActiveModel();
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Columns are X terms here, not observations, so this matrix can't be lined up by column with
  // the distance matrices.
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeXTerms(),
                       [&](int k) { return held->GetModelingPower(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetORiskPooledMatrix(int n, const List* comps,
                                                                           const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Calls GetORisk without a Y index, giving one pooled figure per observation; GetORiskMatrix
  // passes the index of a single Y term as well.
  return ComponentRows(comps, 1, held->GetComponents(), held.owner->SizeObservations(),
                       [&](int k) { return held->GetORisk(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetORiskMatrix(int n, const ColumnTerm& yTerm, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Position of the term among the model's Y terms, where anything below 1 counts as not found. It
  // doesn't depend on the component, so it is looked up once, outside the callback.
  const int y = (*held->GetYTerms())[yTerm];
  const int columns = held.owner->SizeObservations();
  // A term the model lacks is never passed on: its rows are missing.
  return ComponentRows(comps, 1, held->GetComponents(), columns, [&](int k) {
    // With 50 observations and y = 0, each requested row is 50 cells of -99, so the result keeps
    // its usual width.
    return y < 1 ? NCDataVector<float>(columns, kDistanceMissing) : held->GetORisk(k, y);
  });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2Matrix(int n, const List* comps) const {
  // No model can be passed in, so n alone decides which one is read.
  Held<ProjectionModel> held = GetProjectionModel(n);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetT2(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2PSMatrix(int n, const List* comps) const {
  Held<NCPredictions> held = GetPredictions(n, true);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeObservations(),
                       [&](int k) { return held->GetT2(k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOLevXMatrix(int n, const List* comps,
                                                                     const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The leverages come as a whole matrix from one call, so there is no callback and no component
  // bound here; comps goes straight to FillMatrix.
  return std::make_unique<Matrix>(FillMatrix(held->GetOLevX(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOLevYMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetOLevY(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2RangeMatrix(int n, int first, int last,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Must precede the limit test, which checks first only from below and last only from above. With
  // 3 components, an unswapped 5 to 1 would pass both checks; swapped to 1 to 5, it fails on last.
  if (first > last) std::swap(first, last);
  // Limits outside the model give a full-width row of -99, not a null pointer, so the caller still
  // gets one cell per observation.
  if (first < 1 || last > held->GetComponents())
    return SingleRow(NCDataVector<float>(held->SizeObservations(), kDistanceMissing));
  if (IsBatchModelNumber(project, n)) return SingleRow(ObservationBatchT2Range(first, last, held.Get()));
  return SingleRow(held->GetT2Range(first, last));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2RangePSMatrix(int n, int first, int last,
                                                                         const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  if (first > last) std::swap(first, last);
  // Same rule as in GetT2RangeMatrix, but the component and observation counts are those of the
  // predictions.
  if (first < 1 || last > held->GetComponents())
    return SingleRow(NCDataVector<float>(held->SizeObservations(), kDistanceMissing));
  // The model number comes from the held predictions, so the batch test follows the object whose
  // values are returned, whatever n was.
  if (IsBatchModelNumber(project, held->GetModelNumber()))
    return SingleRow(ObservationBatchT2Range(first, last, held.Get()));
  return SingleRow(held->GetT2Range(first, last));
}
