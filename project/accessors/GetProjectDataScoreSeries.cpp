// Score series: the observation scores of a model or of its prediction set
// by component, by cross-validation round and their standard errors, with
// the orthogonal scores of O2PLS models.
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/seriestables/ProjectData.h"

namespace {

int ScoreRowCount(const std::list<int>* list, int all) {
  return list != nullptr ? static_cast<int>(list->size()) : all;
}

int ScoreXOrthogonal(const NCO2PLSModel& model) { return model.GetXSideOrthogonalComponents(); }

// The correlation-scaled scores name their row after the first component;
// an empty list would leave nothing to name it after.
int FirstScoreComponent(const std::list<int>& comps) {
  if (comps.empty()) throw NCError("No component given for the correlation-scaled scores.");
  return comps.front();
}

}  // namespace

GetProjectData::Table GetProjectData::GetT(int n, const List* comps, int batch) {
  const auto model = matrices->GetProjectionModel(n);
  const int count = ScoreRowCount(comps, model->GetComponents());
  ColumnIDs columns = GetTColumnIDs(n, -1);
  auto values = matrices->GetTMatrix(n, comps, model.Get());
  // The batch name joins this member's own copy of the format, escaped, so
  // it is never read as a conversion.
  CString format("M%i.t[%i]");
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  return ComponentTable(comps, count, format, n, PredictiveCount(model.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetTo(int n, const List* comps) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetToColumnIDs(n);
  const auto values = matrices->GetToMatrix(n, comps, model.Get());
  return OrthogonalTable(comps, ScoreXOrthogonal(*model), "M%i.to[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetToPS(int n, const List* comps) {
  const auto predictions = matrices->GetO2PLSPredictions(n);
  const NCO2PLSModel* model = predictions->GetO2PLSModel();
  const int all = model != nullptr ? ScoreXOrthogonal(*model) : 0;
  const ColumnIDs columns = GetToPSColumnIDs(n);
  const auto values = matrices->GetToPSMatrix(n, comps, predictions.Get());
  return OrthogonalTable(comps, all, "M%i.toPS[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTcvExcluded(int n, const List* comps, int batch) {
  const auto model = matrices->GetPredictiveModel(n);
  const int count = ScoreRowCount(comps, model.owner->GetComponents());
  ColumnIDs columns = GetTcvExcludedColumnIDs(n, -1);
  auto values = matrices->GetTcvExcludedmatrix(n, comps, model.model);
  CString format("M%i.tcv[%i]");
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  return ComponentTable(comps, count, format, n, PredictiveCount(model.owner.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetTocvExcluded(int n, const List* comps) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetTocvExcludedColumnIDs(n);
  const auto values = matrices->GetTocvExcludedmatrix(n, comps, model.Get());
  return OrthogonalTable(comps, ScoreXOrthogonal(*model), "M%i.tocv[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTcv(int n, int a, const List* rounds) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetTcvColumnIDs(n);
  const auto values = matrices->GetTcvMatrix(n, a, rounds, model.Get());
  return RoundTable(rounds, a, "M%%i.t[%i]cv[%%i]", n, PredictiveCount(model.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetTcvPS(int n, int a, const List* rounds) {
  const auto predictions = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetTcvPSColumnIDs(n);
  const auto values = matrices->GetTcvPSMatrix(n, a, rounds, predictions.Get());
  return RoundTable(rounds, a, "M%%i.tPS[%i]cv[%%i]", n, PredictiveCount(predictions->GetModel()), columns, *values);
}

GetProjectData::Table GetProjectData::GetTcvSE(int n, int a) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetTcvSEColumnIDs(n);
  const auto values = matrices->GetTcvSEMatrix(n, a, model.Get());
  return StandardErrorTable(FormatLabel("M%i.t[%i]cvSE", {n, a}),
                            "No set of crossvalidated T's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTcvSEPS(int n, int a) {
  const auto predictions = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetTcvSEPSColumnIDs(n);
  const auto values = matrices->GetTcvSEPSMatrix(n, a, predictions.Get());
  return StandardErrorTable(FormatLabel("M%i.tPS[%i]cvSE", {n, a}),
                            "No set of crossvalidated T's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTocvSE(int n, int a) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetTocvSEColumnIDs(n);
  const auto values = matrices->GetTocvSEMatrix(n, a, model.Get());
  return StandardErrorTable(FormatLabel("M%i.to[%i]cvSE", {n, a}),
                            "No set of crossvalidated To's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTCorrExt(int n, const List& comps, const std::vector<bool>& predictive) {
  const auto model = matrices->GetProjectionModel(n);
  const int first = FirstScoreComponent(comps);
  const ColumnIDs columns = GetTCorrColumnIDs(n);
  const auto values = matrices->GetTCorrMatrixExt(n, comps, predictive, model.Get());
  return SingleRowTable(FormatLabel("M%i.t(corr)[%i]", {n, first}), columns, *values);
}

GetProjectData::Table GetProjectData::GetToCorr(int n, const List& comps, const std::vector<bool>& predictive) {
  const auto model = matrices->GetO2PLSModel(n);
  const int first = FirstScoreComponent(comps);
  const ColumnIDs columns = GetToCorrColumnIDs(n);
  const auto values = matrices->GetToCorrMatrix(n, comps, predictive, model.Get());
  return SingleRowTable(FormatLabel("M%i.to(corr)[%i]", {n, first}), columns, *values);
}
