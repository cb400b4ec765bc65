// Model summaries: fit statistics per component, per component and term,
// and the root mean square errors per term.
#include <vector>

#include "model/options/NCModelOptions.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

// ------------------------------------------------------------------ one row per model

// Each row member asks for its model kind, builds its own columns and takes
// the matrix getter's one row.
#define OZ_SUMMARY_ROW(member, getter, label, matrixGetter, model)    \
  GetProjectData::Table GetProjectData::member(int n) {               \
    const auto held = matrices->getter(n);                            \
    const ColumnIDs columns = member##ColumnIDs(n);                   \
    const auto values = matrices->matrixGetter(n, model);             \
    return SingleRowTable(FormatLabel(label, {n}), columns, *values); \
  }

OZ_SUMMARY_ROW(GetR2X, GetProjectionModel, "M%i.R2X", GetR2XMatrix, held.Get())
OZ_SUMMARY_ROW(GetR2XAdj, GetProjectionModel, "M%i.R2XAdj", GetR2XAdjMatrix, held.Get())
OZ_SUMMARY_ROW(GetR2XCum, GetProjectionModel, "M%i.R2X(cum)", GetR2XCumMatrix, held.Get())
OZ_SUMMARY_ROW(GetR2XAdjCum, GetProjectionModel, "M%i.R2XAdj(cum)", GetR2XAdjCumMatrix, held.Get())
OZ_SUMMARY_ROW(GetR2Y, GetPredictiveModel, "M%i.R2Y", GetR2YMatrix, held.model)
OZ_SUMMARY_ROW(GetR2YCum, GetPredictiveModel, "M%i.R2Y(cum)", GetR2YCumMatrix, held.model)
OZ_SUMMARY_ROW(GetR2YAdj, GetPredictiveModel, "M%i.R2YAdj", GetR2YAdjMatrix, held.model)
OZ_SUMMARY_ROW(GetR2YAdjCum, GetPredictiveModel, "M%i.R2YAdj(cum)", GetR2YAdjCumMatrix, held.model)
OZ_SUMMARY_ROW(GetQ2, GetProjectionModel, "M%i.Q2", GetQ2Matrix, held.Get())
OZ_SUMMARY_ROW(GetQ2Cum, GetProjectionModel, "M%i.Q2(cum)", GetQ2CumMatrix, held.Get())
OZ_SUMMARY_ROW(GetSDT, GetProjectionModel, "M%i.SDt", GetSDTMatrix, held.Get())
OZ_SUMMARY_ROW(GetSDU, GetPredictiveModel, "M%i.SDu", GetSDUMatrix, held.model)
OZ_SUMMARY_ROW(GetS2X, GetProjectionModel, "M%i.S2X", GetS2XMatrix, held.Get())
OZ_SUMMARY_ROW(GetSSX, GetProjectionModel, "M%i.SSX", GetSSXMatrix, held.Get())
OZ_SUMMARY_ROW(GetS2Y, GetPredictiveModel, "M%i.S2Y", GetS2YMatrix, held.model)
OZ_SUMMARY_ROW(GetSSY, GetPredictiveModel, "M%i.SSY", GetSSYMatrix, held.model)

#undef OZ_SUMMARY_ROW

// ------------------------------------------------------------------ component rows

GetProjectData::Table GetProjectData::GetQ2VX(int n, const List* list) {
  const auto model = matrices->GetPCModel(n);
  const ColumnIDs columns = GetQ2VXColumnIDs(n);
  const auto values = matrices->GetQ2VXMatrix(n, list, model.Get());
  return ComponentTable(list, model->GetComponents(), "M%i.Q2VX[%i]", n, PredictiveCount(model.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetQ2VXCum(int n, const List* list) {
  const auto model = matrices->GetPCModel(n);
  const ColumnIDs columns = GetQ2VXCumColumnIDs(n);
  const auto values = matrices->GetQ2VXCumMatrix(n, list, model.Get());
  return ComponentTable(list, model->GetComponents(), "M%i.Q2VX[%i](cum)", n, PredictiveCount(model.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetQ2VY(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetQ2VYColumnIDs(n);
  const auto values = matrices->GetQ2VYMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.Q2VY[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetQ2VYCum(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetQ2VYCumColumnIDs(n);
  const auto values = matrices->GetQ2VYCumMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.Q2VY[%i](cum)", n, PredictiveCount(model.owner.Get()),
                        columns, *values);
}

GetProjectData::Table GetProjectData::GetOLevY(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetOLevYColumnIDs(n);
  const auto values = matrices->GetOLevYMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.OLevY[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

// ------------------------------------------------------------------ term rows

#define OZ_SUMMARY_X_TERMS(member, getter, label, matrixGetter)                                    \
  GetProjectData::Table GetProjectData::member(int n, const ColumnTerms* terms) {                  \
    const auto model = matrices->getter(n);                                                        \
    const ColumnIDs columns = member##ColumnIDs(n);                                                \
    const auto values = matrices->matrixGetter(n, terms, model.Get());                             \
    return TermTable(terms != nullptr ? *terms : *model->GetXTerms(), label, n, columns, *values); \
  }
#define OZ_SUMMARY_Y_TERMS(member, label, matrixGetter)                                            \
  GetProjectData::Table GetProjectData::member(int n, const ColumnTerms* terms) {                  \
    const auto model = matrices->GetPredictiveModel(n);                                            \
    const ColumnIDs columns = member##ColumnIDs(n);                                                \
    const auto values = matrices->matrixGetter(n, terms, model.model);                             \
    return TermTable(terms != nullptr ? *terms : *model->GetYTerms(), label, n, columns, *values); \
  }

OZ_SUMMARY_X_TERMS(GetR2VXPerComponent, GetProjectionModel, "M%i.R2VX(%%s)", GetR2VXPerComponentMatrix)
OZ_SUMMARY_X_TERMS(GetR2VXCumPerComponent, GetProjectionModel, "M%i.R2VX(%%s)(cum)", GetR2VXCumPerComponentMatrix)
OZ_SUMMARY_X_TERMS(GetR2VXAdjCumPerComponent, GetProjectionModel, "M%i.R2VXAdj(%%s)(cum)",
                   GetR2VXAdjCumPerComponentMatrix)
OZ_SUMMARY_X_TERMS(GetQ2VXPerComponent, GetPCModel, "M%i.Q2VX(%%s)", GetQ2VXPerComponentMatrix)
OZ_SUMMARY_X_TERMS(GetQ2VXCumPerComponent, GetPCModel, "M%i.Q2VX(%%s)(cum)", GetQ2VXCumPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetR2VYPerComponent, "M%i.R2VY(%%s)", GetR2VYPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetR2VYCumPerComponent, "M%i.R2VY(%%s)(cum)", GetR2VYCumPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetR2VYAdjCumPerComponent, "M%i.R2VYAdj(%%s)(cum)", GetR2VYAdjCumPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetQ2VYPerComponent, "M%i.Q2VY(%%s)", GetQ2VYPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetQ2VYCumPerComponent, "M%i.Q2VY(%%s)(cum)", GetQ2VYCumPerComponentMatrix)
OZ_SUMMARY_Y_TERMS(GetRMSEcvPerComponent, "M%i.RMSEcv(%%s)", GetRMSEcvPerComponentMatrix)

#undef OZ_SUMMARY_X_TERMS
#undef OZ_SUMMARY_Y_TERMS

GetProjectData::Table GetProjectData::GetRMSEPPerComponent(int n, const ColumnTerms* terms) {
  const auto predictions = matrices->GetPLSPredictions(n);
  const ColumnIDs columns = GetRMSEPPerComponentColumnIDs(n);
  const ProjectionModel* model = predictions->GetModel();
  const NCModelOptions* options = model != nullptr ? model->GetModelOptions() : nullptr;
  const char* suffix = "";
  if (options != nullptr && !options->IsUntransformed()) suffix = options->IsScaled() ? "(as WS)" : "(trans)";
  const ColumnTerms* resolved = terms != nullptr ? terms : predictions->GetYTerms();
  const ColumnTerms& names = resolved != nullptr ? *resolved : ColumnTerms::GetEmptyTerms();
  std::vector<CString> labels;
  for (int i = 1; i <= names.Size(); ++i) {
    // The term's name is copied, never read as a format.
    CString label = FormatLabel("M%i.RMSEP(", {n});
    const char* name = names[i].GetName(project->GetVariables(), 1);
    label += name != nullptr ? name : "";
    label += ")";
    label += suffix;
    labels.push_back(label);
  }
  const auto values = matrices->GetRMSEPPerComponentMatrix(n, &names, predictions.Get());
  return NamedTable(NCStringVector(labels), columns, *values);
}
