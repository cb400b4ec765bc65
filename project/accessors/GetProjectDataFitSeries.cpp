// Fit statistics series: eigenvalues and iterations over the components,
// and per component the residual variances, explained variations and root
// mean square errors of each X or Y term.
#include <list>
#include <vector>

#include "model/options/NCModelOptions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/seriestables/ProjectData.h"

namespace {

// The caller's list, or first..count made here; labels and value rows are
// then made from the same list, so they correspond one to one.
const std::list<int>* FitSeriesComponents(const std::list<int>* given, int first, int count,
                                          std::list<int>& made) {
  if (given != nullptr) return given;
  for (int c = first; c <= count; ++c) made.push_back(c);
  return &made;
}

// The RMSE label as the model's predictions are shown: plain when they are
// back in the data's units, else marked as transformed or workset-scaled.
CString FitSeriesRMSEFormat(const char* base, const ProjectionModel* model) {
  CString format(base);
  const NCModelOptions* options = model != nullptr ? model->GetModelOptions() : nullptr;
  if (options != nullptr && !options->IsUntransformed()) format += options->IsScaled() ? "(as WS)" : "(trans)";
  return format;
}

// One label per list entry, in list order, with n and the component.
NCStringVector FitSeriesLabels(const std::list<int>& list, const char* format, int n) {
  std::vector<CString> labels;
  labels.reserve(list.size());
  for (int c : list) labels.push_back(GetProjectData::FormatLabel(format, {n, c}));
  return NCStringVector(labels);
}

}  // namespace

GetProjectData::Table GetProjectData::GetEigenValues(int n) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetEigenValuesColumnIDs(n);
  const auto values = matrices->GetEigenValuesMatrix(n, model.Get());
  return SingleRowTable(FormatLabel("M%i.Eig", {n}), columns, *values);
}

GetProjectData::Table GetProjectData::GetIterations(int n) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetIterationsColumnIDs(n);
  const auto values = matrices->GetIterationsMatrix(n, model.Get());
  return SingleRowTable(FormatLabel("M%i.Iter", {n}), columns, *values);
}

// X statistics: the projection model; first is 0 for the residual variance
// (the model before any component), else 1.
#define OZ_FIT_SERIES_X(member, first, label, matrixGetter)                          \
  GetProjectData::Table GetProjectData::member(int n, const List* comps) {           \
    const auto model = matrices->GetProjectionModel(n);                              \
    const ColumnIDs columns = member##ColumnIDs(n);                                  \
    List made;                                                                       \
    const List* list = FitSeriesComponents(comps, first, model->GetComponents(), made); \
    const auto values = matrices->matrixGetter(n, list, model.Get());               \
    return NamedTable(FitSeriesLabels(*list, label, n), columns, *values); \
  }
// Y statistics: the predictive part, its components counted by its owner.
#define OZ_FIT_SERIES_Y(member, first, label, matrixGetter)                                  \
  GetProjectData::Table GetProjectData::member(int n, const List* comps) {                   \
    const auto model = matrices->GetPredictiveModel(n);                                      \
    const ColumnIDs columns = member##ColumnIDs(n);                                          \
    List made;                                                                               \
    const List* list = FitSeriesComponents(comps, first, model.owner->GetComponents(), made); \
    const auto values = matrices->matrixGetter(n, list, model.model);                        \
    return NamedTable(FitSeriesLabels(*list, label, n), columns, *values); \
  }

OZ_FIT_SERIES_X(GetS2VX, 0, "M%i.S2VX[%i]", GetS2VXMatrix)
OZ_FIT_SERIES_Y(GetS2VY, 0, "M%i.S2VY[%i]", GetS2VYMatrix)
OZ_FIT_SERIES_X(GetR2VX, 1, "M%i.R2VX[%i]", GetR2VXMatrix)
OZ_FIT_SERIES_X(GetR2VXCum, 1, "M%i.R2VX[%i](cum)", GetR2VXCumMatrix)
OZ_FIT_SERIES_Y(GetR2VY, 1, "M%i.R2VY[%i]", GetR2VYMatrix)
OZ_FIT_SERIES_Y(GetR2VYCum, 1, "M%i.R2VY[%i](cum)", GetR2VYCumMatrix)
OZ_FIT_SERIES_X(GetR2VXAdj, 1, "M%i.R2VXAdj[%i]", GetR2VXAdjMatrix)
OZ_FIT_SERIES_X(GetR2VXAdjCum, 1, "M%i.R2VXAdj[%i](cum)", GetR2VXAdjCumMatrix)
OZ_FIT_SERIES_Y(GetR2VYAdj, 1, "M%i.R2VYAdj[%i]", GetR2VYAdjMatrix)
OZ_FIT_SERIES_Y(GetR2VYAdjCum, 1, "M%i.R2VYAdj[%i](cum)", GetR2VYAdjCumMatrix)

#undef OZ_FIT_SERIES_X
#undef OZ_FIT_SERIES_Y

GetProjectData::Table GetProjectData::GetRMSEE(int n, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetRMSEEColumnIDs(n);
  const CString format = FitSeriesRMSEFormat("M%i.RMSEE[%i]", model.owner.Get());
  List made;
  const List* list = FitSeriesComponents(comps, 1, model.owner->GetComponents(), made);
  const auto values = matrices->GetRMSEEMatrix(n, list, model.model);
  return NamedTable(FitSeriesLabels(*list, format, n), columns, *values);
}

GetProjectData::Table GetProjectData::GetRMSEcv(int n, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetRMSEcvColumnIDs(n);
  const CString format = FitSeriesRMSEFormat("M%i.RMSEcv[%i]", model.owner.Get());
  List made;
  const List* list = FitSeriesComponents(comps, 1, model.owner->GetComponents(), made);
  const auto values = matrices->GetRMSEcvMatrix(n, list, model.model);
  return NamedTable(FitSeriesLabels(*list, format, n), columns, *values);
}

GetProjectData::Table GetProjectData::GetRMSEP(int n, const List* comps) {
  const auto predictions = matrices->GetPredictivePredictions(n);
  const ColumnIDs columns = GetRMSEPColumnIDs(n);
  // The options are those of the model the set was predicted with.
  const PredictiveModel* predictor = predictions->GetModel();
  const CString format =
      FitSeriesRMSEFormat("M%i.RMSEP[%i]", predictor != nullptr ? predictor->GetProjectionModel() : nullptr);
  List made;
  const List* list = FitSeriesComponents(comps, 1, predictions->GetComponents(), made);
  const auto values = matrices->GetRMSEPMatrix(n, list, predictions.Get());
  return NamedTable(FitSeriesLabels(*list, format, n), columns, *values);
}
