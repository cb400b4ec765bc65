// How well the components fit and predict each variable: explained and
// residual variation per X or Y variable, and the root mean square errors
// of each response, one row per component.
#include "model/pca/NCPCModel.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"

using seriesmatrix::ComponentCells;
using seriesmatrix::ComponentRows;

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetS2VXMatrix(int n, const List* comps,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeXTerms(), [&](int c) { return held->GetS2VarX(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetS2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetS2VarY(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXMatrix(int n, const List* comps,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeXTerms(),
                        [&](int c, int k) { return held->GetR2VX(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXCumMatrix(int n, const List* comps,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeXTerms(),
                        [&](int c, int k) { return held->GetR2VXCum(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeYTerms(),
                        [&](int c, int k) { return held->GetR2VY(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYCumMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeYTerms(),
                        [&](int c, int k) { return held->GetR2VYCum(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXAdjMatrix(int n, const List* comps,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeXTerms(), [&](int c) { return held->GetR2VXAdj(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXAdjCumMatrix(int n, const List* comps,
                                                                          const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeXTerms(),
                       [&](int c) { return held->GetR2VXAdjCum(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYAdjMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetR2VYAdj(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYAdjCumMatrix(int n, const List* comps,
                                                                          const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(),
                       [&](int c) { return held->GetR2VYAdjCum(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEEMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetRMSEE(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEcvMatrix(int n, const List* comps,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetRMSEcv(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEPMatrix(int n, const List* comps,
                                                                     const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const int last = held->GetComponents();
  // The width of a row is that of the prediction set's own error vectors.
  const int columns = last >= 1 ? held->GetRMSEP(1).Size() : 0;
  return ComponentRows(comps, 1, last, columns, [&](int c) { return held->GetRMSEP(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXMatrix(int n, const List* comps,
                                                                    const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VX(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXCumMatrix(int n, const List* comps,
                                                                       const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VXCum(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VY(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYCumMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VYCum(), comps));
}
