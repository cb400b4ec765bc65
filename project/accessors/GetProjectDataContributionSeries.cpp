// Contributions of batch points to the distances to the model (DModX) and
// to the responses (DModY). The batch names come from the project's data:
// the label is put together from pieces and never read as a format.
#include <string>

#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/utilities/BatchConversion.h"

namespace {

using DistanceContributionWeight = WeightTypeE::WeightType;

// "M2.DModXContrib[3]({B7:0.5:0.75}), Weight=p3": the head, the points as
// the project shows them, then the weight's name and the component.
CString DistanceContributionLabel(const NCProject& project, int n, const char* series, int component,
                                  const GetProjectData::BatchPoints& points, DistanceContributionWeight weight) {
  // The number in brackets is the component the distance is taken at; the same number returns at
  // the end behind the weight's name, unless there is no weight.
  std::string label = "M" + std::to_string(n) + "." + series + "[" + std::to_string(component) + "]";
  // An empty reference is passed because a distance is measured to the model and not against other
  // points: only the examined points appear in the text.
  const GetProjectData::BatchPoints none;
  label += static_cast<const char*>(ProjectUtilities::AddContributionBatchPoints(project, n, none, points));
  // Without a weight the text ends in ", Weight=None" and carries no component, since none takes
  // part in the weighing.
  if (weight == WeightTypeE::None) {
    label += ", Weight=None";
  } else {
    const char* name = WeightTypeE::GetWeightName(weight);
    label += ", Weight=";
    // A weight type without a name adds nothing, so the label still gets its component and no null
    // pointer reaches the string.
    label += name != nullptr ? name : "";
    label += std::to_string(component);
  }
  return CString(label.c_str());
}

// The distance to the responses is weighed by nothing or by RYCum only.
void RefuseDistanceYWeight(DistanceContributionWeight weight, const char* text) {
  // The caller supplies the text, so that the error names the method that was called and not this
  // helper.
  if (weight != WeightTypeE::None && weight != WeightTypeE::RYCum) throw NCError(CString(text));
}

}  // namespace

// Label and values are made from the same points, weight and component. yCol goes to the matrix
// alone, so two calls that differ only in yCol carry the same label.
GetProjectData::Table GetProjectData::GetContributionDModX(int n, const BatchPoints& points,
                                                           WeightTypeE::WeightType weight, int component, int yCol,
                                                           TriState::State tri) {
  const auto model = matrices->GetPLSModel(n);
  const ColumnIDs columns = GetContributionDModXColumnIDs(n, tri);
  const CString label = DistanceContributionLabel(*project, n, "DModXContrib", component, points, weight);
  const auto values = matrices->GetContributionDModXMatrix(n, points, weight, component, yCol, tri, model.Get());
  return SingleRowTable(label, columns, *values);
}

GetProjectData::Table GetProjectData::GetContributionDModXPS(int n, const BatchPoints& points,
                                                             WeightTypeE::WeightType weight, int component, int yCol,
                                                             TriState::State tri) {
  // The prediction set supplies the points and the model the distances, so both handles are held
  // until the matrix has been calculated from their raw pointers.
  const auto predictionSet = matrices->GetPredictions(n, true);
  const auto model = matrices->GetProjectionModel(n);
  // The same columns as in the workset form, because a contribution is given per X variable
  // wherever the observation comes from.
  const ColumnIDs columns = GetContributionDModXColumnIDs(n, tri);
  const CString label = DistanceContributionLabel(*project, n, "DModXContribPS", component, points, weight);
  const auto values = matrices->GetContributionDModXPSMatrix(n, points, weight, component, yCol, tri, model.Get(),
                                                             predictionSet.Get());
  return SingleRowTable(label, columns, *values);
}

GetProjectData::Table GetProjectData::GetContributionDModY(int n, const BatchPoints& points,
                                                           WeightTypeE::WeightType weight, int component) {
  const auto model = matrices->GetPLSModel(n);
  const ColumnIDs columns = GetContributionDModYColumnIDs(n);
  // Checked before the label and the matrix are made, so a refused weight costs no calculation and
  // leaves no half-built table.
  RefuseDistanceYWeight(weight, "Internal error.\nWrong weight type in GetProjectData::GetContributionDModY.\nSorry.");
  const CString label = DistanceContributionLabel(*project, n, "DModYContrib", component, points, weight);
  const auto values = matrices->GetContributionDModYMatrix(n, points, weight, component, model.Get());
  return SingleRowTable(label, columns, *values);
}

// No separate model is fetched: the predictions object is all the matrix needs, and it also has
// its own column builder, apart from the one for the workset form.
GetProjectData::Table GetProjectData::GetContributionDModYPS(int n, const BatchPoints& points,
                                                             WeightTypeE::WeightType weight, int component) {
  const auto predictionSet = matrices->GetPLSPredictions(n);
  const ColumnIDs columns = GetContributionDModYPSColumnIDs(n);
  RefuseDistanceYWeight(weight,
                        "Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry.");
  const CString label = DistanceContributionLabel(*project, n, "DModYContribPS", component, points, weight);
  // There is no yCol and no wavelet setting here, as the contributions run over the responses and
  // not over the X variables.
  const auto values = matrices->GetContributionDModYPSMatrix(n, points, weight, component, predictionSet.Get());
  return SingleRowTable(label, columns, *values);
}
