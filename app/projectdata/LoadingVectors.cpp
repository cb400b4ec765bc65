#include "app/projectdata/LoadingVectors.h"

#include <vector>

#include "app/projectdata/VectorSupport.h"
#include "model/options/NCModelOptions.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/stats/Sta.h"

using namespace ozvectors;

namespace loadingvectors_local {
const bool registered = RegisterPrototype<ProjectCoeffCSVector>(2, VECT_X_VAR, 1, kC1 | kI1, true) &&
                        RegisterPrototype<ProjectCoeffCSCIVector>(2, VECT_X_VAR, 1, kC1 | kI1, true) &&
                        RegisterPrototype<ProjectPVector>(2, VECT_X_VAR, 5, kC1) &&
                        RegisterPrototype<ProjectPCIVector>(2, VECT_X_VAR, 5, kC1) &&
                        RegisterPrototype<ProjectCVector>(2, VECT_Y_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectWStarVector>(2, VECT_X_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectWStarCIVector>(2, VECT_X_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectWStarCVector>(2, VECT_X_AND_Y, 5, kC1, true) &&
                        RegisterPrototype<ProjectWStarCCIVector>(2, VECT_X_AND_Y, 5, kC1, true) &&
                        RegisterPrototype<ProjectTCorrVector>(1, VECT_X_OBS, 5, kC1 | kC2 | kI1, true) &&
                        RegisterPrototype<ProjectPCorrVector>(2, VECT_X_VAR, 5, kC1) &&
                        RegisterPrototype<ProjectCCorrVector>(2, VECT_Y_VAR, 5, kC1);

// The standard errors of the accessor scaled by Student's t at the model's
// confidence level: the half widths of the intervals.
std::unique_ptr<ProjectData> ScaledByStudentsT(std::unique_ptr<ProjectData> errors, const ProjectionModel* model,
                                               int component) {
  if (!errors || model == nullptr) return errors;
  NCDataMatrix<float> values(errors->GetMatrix());
  const float level = model->GetModelOptions()->GetParameterConfidenceLevel();
  const double t = Sta::GetStudentsT(level, static_cast<float>(model->GetCVStdDevDF(component)), false);
  for (int r = 1; r <= values.SizeRows(); ++r) values.MultiplyRow(r, t, r);
  return std::make_unique<ProjectData>(errors->GetRowIDs(), errors->GetColumnIDs(), values);
}

// The Y term list of CoeffCS and CoeffCSCI; miIndex1 is lowered to the
// number of Y terms.
std::unique_ptr<ColumnTerms> CoefficientTerms(OzProjectData& request, const PredictiveModel* predictive) {
  const ColumnTerms* yTerms = predictive->GetYTerms();
  const int count = yTerms != nullptr ? yTerms->Size() : 0;
  if (request.miIndex1 > count) request.miIndex1 = count;
  return request.miIndex1 > 0 ? OneTerm(yTerms, request.miIndex1) : nullptr;
}
}  // namespace loadingvectors_local
using namespace loadingvectors_local;

OZ_VECTOR_NAME(ProjectCoeffCSVector, "CoeffCS")
OZ_VECTOR_NAME(ProjectCoeffCSCIVector, "CoeffCSCI")
OZ_VECTOR_NAME(ProjectPVector, "p")
OZ_VECTOR_NAME(ProjectPCIVector, "pCI")
OZ_VECTOR_NAME(ProjectCVector, "c")
OZ_VECTOR_NAME(ProjectWStarVector, "WStar")
OZ_VECTOR_NAME(ProjectWStarCIVector, "WStarCI")
OZ_VECTOR_NAME(ProjectWStarCVector, "WStarC")
OZ_VECTOR_NAME(ProjectWStarCCIVector, "WStarCCI")
OZ_VECTOR_NAME(ProjectTCorrVector, "TCorr")
OZ_VECTOR_NAME(ProjectPCorrVector, "PCorr")
OZ_VECTOR_NAME(ProjectCCorrVector, "CCorr")
OZ_SINGLE_INDEX_INDEX1(ProjectCoeffCSVector)
OZ_SINGLE_INDEX_INDEX1(ProjectCoeffCSCIVector)
OZ_SINGLE_INDEX_NONE(ProjectPVector)
OZ_SINGLE_INDEX_NONE(ProjectPCIVector)
OZ_SINGLE_INDEX_NONE(ProjectCVector)
OZ_SINGLE_INDEX_NONE(ProjectWStarVector)
OZ_SINGLE_INDEX_NONE(ProjectWStarCIVector)
OZ_SINGLE_INDEX_NONE(ProjectWStarCVector)
OZ_SINGLE_INDEX_NONE(ProjectWStarCCIVector)
OZ_SINGLE_INDEX_NONE(ProjectTCorrVector)
OZ_SINGLE_INDEX_NONE(ProjectPCorrVector)
OZ_SINGLE_INDEX_NONE(ProjectCCorrVector)

std::unique_ptr<ProjectData> ProjectCoeffCSVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  Validate(1);
  const std::unique_ptr<ColumnTerms> terms = CoefficientTerms(*this, predictive);
  return GetProjectData(context.project, nullptr)
      .GetCoefficientsCenterdScaled(context.activeModel, ResolveComponent(miComponent1), terms.get(),
                                    TriState::State(2), TriState::State(0));
}

std::unique_ptr<ProjectData> ProjectCoeffCSCIVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  Validate(1);
  const std::unique_ptr<ColumnTerms> terms = CoefficientTerms(*this, predictive);
  return GetProjectData(context.project, nullptr)
      .GetCoefficientsCenterdScaledCI(context.activeModel, ResolveComponent(miComponent1), terms.get(),
                                      TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectPVector::GetData() {
  Context context(*this, kLookup);
  int orthogonal = 0;
  GetProjectData accessor(context.project, nullptr);
  if (GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal)) {
    const std::list<int> list = One(ResolveComponent(orthogonal));
    return accessor.GetPo(context.activeModel, &list, TriState::State(2));
  }
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetP(context.activeModel, &list, TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectPCIVector::GetData() {
  Context context(*this, kLookup);
  int orthogonal = 0;
  GetProjectData accessor(context.project, nullptr);
  std::unique_ptr<ProjectData> errors;
  if (GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal))
    errors = accessor.GetPocvSE(context.activeModel, orthogonal, TriState::State(0));
  else
    errors = accessor.GetPcvSE(context.activeModel, ResolveComponent(miComponent1), TriState::State(0));
  return ScaledByStudentsT(std::move(errors), context.TakeModel(), miComponent1);
}

std::unique_ptr<ProjectData> ProjectCVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetC(context.activeModel, &list);
}

std::unique_ptr<ProjectData> ProjectWStarVector::GetData() {
  Context context(*this, kLookup);
  int orthogonal = 0;
  GetProjectData accessor(context.project, nullptr);
  if (GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal)) {
    const std::list<int> list = One(ResolveComponent(orthogonal));
    return accessor.GetWo(context.activeModel, &list, TriState::State(0));
  }
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetWStar(context.activeModel, &list, TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectWStarCIVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  std::unique_ptr<ProjectData> errors = GetProjectData(context.project, nullptr)
                                            .GetWStarcvSE(context.activeModel, ResolveComponent(miComponent1),
                                                          TriState::State(0));
  return ScaledByStudentsT(std::move(errors), context.TakeModel(), miComponent1);
}

std::unique_ptr<ProjectData> ProjectWStarCVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetWStarC(context.activeModel, &list, TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectWStarCCIVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  std::unique_ptr<ProjectData> errors = GetProjectData(context.project, nullptr)
                                            .GetWStarCcvSE(context.activeModel, ResolveComponent(miComponent1),
                                                           TriState::State(0));
  return ScaledByStudentsT(std::move(errors), context.TakeModel(), miComponent1);
}

std::unique_ptr<ProjectData> ProjectTCorrVector::GetData() {
  Context context(*this, kLookupStop);
  const ProjectionModel* model = context.TakeModel();
  std::list<int> components;
  std::vector<bool> predictive;
  bool firstOrthogonal = false;
  const auto add = [&](int value, bool first) {
    int orthogonal = 0;
    if (GetOrthogonalComponent(model, value, orthogonal)) {
      components.push_back(ResolveComponent(orthogonal));
      predictive.push_back(false);
      if (first) firstOrthogonal = true;
    } else {
      components.push_back(ResolveComponent(value));
      predictive.push_back(true);
    }
  };
  add(miComponent1, true);
  if (miComponent2 != 0) add(miComponent2, false);
  if (miIndex1 != 0) add(miIndex1, false);
  GetProjectData accessor(context.project, nullptr);
  return firstOrthogonal ? accessor.GetToCorr(context.activeModel, components, predictive)
                         : accessor.GetTCorrExt(context.activeModel, components, predictive);
}

std::unique_ptr<ProjectData> ProjectPCorrVector::GetData() {
  Context context(*this, kLookup);
  int orthogonal = 0;
  GetProjectData accessor(context.project, nullptr);
  if (GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal)) {
    const std::list<int> list = One(ResolveComponent(orthogonal));
    return accessor.GetPoCorr(context.activeModel, &list);
  }
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetPCorr(context.activeModel, &list);
}

std::unique_ptr<ProjectData> ProjectCCorrVector::GetData() {
  Context context(*this, kLookup);
  context.Predictive();
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetCCorr(context.activeModel, &list);
}
