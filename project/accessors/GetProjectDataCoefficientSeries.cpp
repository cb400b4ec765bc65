// VIP, the values of one lagged X variable over its lags, and its finite
// impulse response. Labels are built in growable strings; the names of
// terms are copied in after every format has been applied, or with their
// percent signs doubled where the row formats the label once more.
#include <string>
#include <vector>

#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

std::string LagSeriesTermName(const ColumnTerm& term, const NCProject* project) {
  const char* name = term.GetName(project->GetVariables(), 1);
  return name != nullptr ? name : "";
}

// One row named after x: pattern holds "%s" where the row puts x's name.
std::unique_ptr<ProjectData> LagSeriesTable(const ColumnTerm& x, const CString& pattern, const NCProject* project,
                                            const ColumnIDs& columns, const NCDataMatrix<float>& values) {
  ColumnTerms only;
  only.AppendTerm(x);
  const RowIDs rows(only, project, pattern, nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}

// "M1.CoeffCSLag[2](%s) Y=Yield": the response's name stays as it is when
// the row puts x's name in.
CString CoefficientLagPattern(const char* format, int n, int a, const ColumnTerm& yTerm, const NCProject* project) {
  CString pattern = GetProjectData::FormatLabel(format, {n, a});
  pattern += GetProjectData::EscapeForLabel(LagSeriesTermName(yTerm, project).c_str());
  return pattern;
}

}  // namespace

// ------------------------------------------------------------ VIP

GetProjectData::Table GetProjectData::GetVIPcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetVIPcvSEColumnIDs(n, tri);
  const auto values = matrices->GetVIPcvSEMatrix(n, a, tri, model.model);
  return SingleRowTable(FormatLabel("M%i.VIP[%i]cvSE", {n, a}), columns, *values);
}

GetProjectData::Table GetProjectData::GetVIP(int n, const List* comps, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  // Labels and value rows come from the same list, made here when none is
  // given, so they always agree.
  const auto listed = GetProjectDataMatrix::ListOrRange(1, model->GetComponents(), comps);
  const ColumnIDs columns = GetVIPColumnIDs(n, tri);
  const auto values = matrices->GetVIPMatrix(n, listed.get(), tri, model.model);
  return ComponentTable(listed.get(), 0, "M%i.VIP[%i]", n, -1, columns, *values);
}

// ------------------------------------------------------------ lags of one X variable

GetProjectData::Table GetProjectData::GetVIPLag(int n, int a, const ColumnTerm& x) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoeffCSLagColumnIDs(n, x);
  const auto values = matrices->GetVIPLagMatrix(n, a, x, model.model);
  return LagSeriesTable(x, FormatLabel("M%i.VIPLag[%i](%%s)", {n, a}), project, columns, *values);
}

GetProjectData::Table GetProjectData::GetWLag(int n, int a, const ColumnTerm& x) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoeffCSLagColumnIDs(n, x);
  const auto values = matrices->GetWLagMatrix(n, a, x, model.model);
  return LagSeriesTable(x, FormatLabel("M%i.wLag[%i](%%s)", {n, a}), project, columns, *values);
}

GetProjectData::Table GetProjectData::GetWStarLag(int n, int a, const ColumnTerm& x) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoeffCSLagColumnIDs(n, x);
  const auto values = matrices->GetWStarLagMatrix(n, a, x, model.model);
  return LagSeriesTable(x, FormatLabel("M%i.w*Lag[%i](%%s)", {n, a}), project, columns, *values);
}

GetProjectData::Table GetProjectData::GetPLag(int n, int a, const ColumnTerm& x) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetCoeffCSLagColumnIDs(n, x);
  const auto values = matrices->GetPLagMatrix(n, a, x, model.Get());
  return LagSeriesTable(x, FormatLabel("M%i.pLag[%i](%%s)", {n, a}), project, columns, *values);
}

GetProjectData::Table GetProjectData::GetCoeffCSLag(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoeffCSLagColumnIDs(n, x);
  const auto values = matrices->GetCoeffCSLagMatrix(n, a, x, yTerm, model.model);
  return LagSeriesTable(x, CoefficientLagPattern("M%i.CoeffCSLag[%i](%%s) Y=", n, a, yTerm, project), project,
                        columns, *values);
}

GetProjectData::Table GetProjectData::GetCoeffCScvSELag(int n, int a, const ColumnTerm& x, const ColumnTerm& yTerm,
                                                        TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoeffCScvSELagColumnIDs(n, x, tri);
  const auto values = matrices->GetCoeffCScvSELagMatrix(n, a, x, yTerm, tri, model.model);
  return LagSeriesTable(x, CoefficientLagPattern("M%i.CoeffCSLagcvSE[%i](%%s) Y=", n, a, yTerm, project), project,
                        columns, *values);
}

// ------------------------------------------------------------ impulse response

ColumnIDs GetProjectData::GetImpulseResponseColumnIDs(int n, int endLag, const ColumnTerm& x) {
  const ColumnIDs all = GetCoeffCSLagColumnIDs(n, x);
  ColumnIDs::Positions kept;
  // The model's response accumulates the lags in term order, which it
  // takes to ascend: everything from the first lag past the end is cut.
  if (const ColumnIDs::Positions* lags = all.GetLags())
    for (int i = 1; i <= lags->Size() && (*lags)[i] <= endLag; ++i) kept.push_back((*lags)[i]);
  return ColumnIDs(kept, project, n);
}

GetProjectData::Table GetProjectData::GetImpulseResponse(int n, int a, const ColumnTerm& x, int startLag, int endLag,
                                                         const List* yIndexes) {
  const auto model = matrices->GetPLSModel(n);
  const PredictiveModel& predictive = *model;
  const auto listed = GetProjectDataMatrix::ListOrRange(1, predictive.SizeYTerms(), yIndexes);
  const auto values = matrices->GetImpulseResponseMatrix(n, a, x, startLag, endLag, listed.get(), model.Get());
  const ColumnTerms* yTerms = predictive.GetYTerms();
  const std::string head = "M" + std::to_string(n) + ".Finite Impulse-Response[" + std::to_string(a) + "] " +
                           LagSeriesTermName(x, project) + " (Y=";
  const std::string tail = ", Start lag=" + std::to_string(startLag) + ", End lag=" + std::to_string(endLag) + ") ";
  std::vector<CString> names;
  for (int y : *listed) {
    // The matrix accessor refused positions outside the responses already.
    const std::string response =
        yTerms != nullptr && y >= 1 && y <= yTerms->Size() ? LagSeriesTermName((*yTerms)[y], project) : "";
    names.emplace_back((head + response + tail).c_str());
  }
  const ColumnIDs columns = GetImpulseResponseColumnIDs(n, endLag, x);
  return NamedTable(NCStringVector(names), columns, *values);
}
