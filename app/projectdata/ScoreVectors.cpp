/*
 * Registers the vectors that run along the X observations and computes each of them on demand. A
 * GetData call sets up a Context for the project and active model, checks the component parameters
 * with Validate, resolves them to real numbers and passes them to a GetProjectData accessor that
 * builds the series. The variants for a prediction set also fetch the predictions and hand them to
 * the accessor. Validate has to come before the resolving, because ResolveComponent cuts a number
 * that is too high and lets other illegal values through.
 */
#include "app/projectdata/ScoreVectors.h"

#include "app/projectdata/VectorSupport.h"
#include "model/predictions/NCPredictions.h"

using namespace ozvectors;

namespace scorevectors_local {
// Initialising this constant is what puts the prototypes in the registry at start-up. The && chain
// runs from top to bottom and stops at the first false, so a registration that fails leaves out
// the ones after it.
const bool registered = RegisterPrototype<ProjectTVector>(1, VECT_X_OBS, 5, kC1) &&
                        RegisterPrototype<ProjectTPSVector>(1, VECT_X_OBS, 5, kC1 | kPS) &&
                        RegisterPrototype<ProjectTcvVector>(1, VECT_X_OBS, 5, kC1 | kCV) &&
                        RegisterPrototype<ProjectTPScvVector>(1, VECT_X_OBS, 5, kC1 | kCV | kPS) &&
                        RegisterPrototype<ProjectDModXVector>(1, VECT_X_OBS, 5, kC1) &&
                        RegisterPrototype<ProjectDModXPSVector>(1, VECT_X_OBS, 5, kC1 | kPS) &&
                        RegisterPrototype<ProjectDModXPlusPSVector>(1, VECT_X_OBS, 5, kC1 | kPS) &&
                        RegisterPrototype<ProjectPModXPSVector>(1, VECT_X_OBS, 5, kC1 | kPS) &&
                        RegisterPrototype<ProjectT2RangeVector>(1, VECT_X_OBS, 5, kC1 | kC2) &&
                        RegisterPrototype<ProjectT2RangePSVector>(1, VECT_X_OBS, 5, kC1 | kC2 | kPS) &&
                        RegisterPrototype<ProjectUVector>(1, VECT_X_OBS, 5, kC1, true);
}  // namespace scorevectors_local
using namespace scorevectors_local;

// These names are the keys that Create looks up, compared with case, so each must be unique among
// all registered vectors.
OZ_VECTOR_NAME(ProjectTVector, "t")
OZ_VECTOR_NAME(ProjectTPSVector, "tPS")
OZ_VECTOR_NAME(ProjectTcvVector, "tcv")
OZ_VECTOR_NAME(ProjectTPScvVector, "tPScv")
OZ_VECTOR_NAME(ProjectDModXVector, "DModX")
OZ_VECTOR_NAME(ProjectDModXPSVector, "DModXPS")
OZ_VECTOR_NAME(ProjectDModXPlusPSVector, "DModXPS+")
OZ_VECTOR_NAME(ProjectPModXPSVector, "PModXPS")
OZ_VECTOR_NAME(ProjectT2RangeVector, "T2Range")
OZ_VECTOR_NAME(ProjectT2RangePSVector, "T2RangePS")
OZ_VECTOR_NAME(ProjectUVector, "u")
OZ_SINGLE_INDEX_NONE(ProjectTVector)
OZ_SINGLE_INDEX_NONE(ProjectTPSVector)
OZ_SINGLE_INDEX_NONE(ProjectTcvVector)
OZ_SINGLE_INDEX_NONE(ProjectTPScvVector)
OZ_SINGLE_INDEX_NONE(ProjectDModXVector)
OZ_SINGLE_INDEX_NONE(ProjectDModXPSVector)
OZ_SINGLE_INDEX_NONE(ProjectDModXPlusPSVector)
OZ_SINGLE_INDEX_NONE(ProjectPModXPSVector)
OZ_SINGLE_INDEX_NONE(ProjectT2RangeVector)
OZ_SINGLE_INDEX_NONE(ProjectT2RangePSVector)
OZ_SINGLE_INDEX_NONE(ProjectUVector)

std::unique_ptr<ProjectData> ProjectTVector::GetData() {
  // Orthogonal components are tried first because they come from another accessor call and count
  // from 1 again. With 1 predictive and 2 orthogonal components, component 3 asks GetTo for number
  // 2, while component 1 goes on to GetT.
  Context context(*this, kLookup);
  int orthogonal = 0;
  if (GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal)) {
    const std::list<int> list = One(ResolveComponent(orthogonal));
    return GetProjectData(context.project, nullptr).GetTo(context.activeModel, &list);
  }
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetT(context.activeModel, &list, -1);
}

// Makes the same choice between orthogonal and predictive scores as ProjectTVector, but for a
// prediction set. The choice is made up front, since it decides whether Validate applies.
std::unique_ptr<ProjectData> ProjectTPSVector::GetData() {
  Context context(*this, kLookup);
  int orthogonal = 0;
  const bool isOrthogonal = GetOrthogonalComponent(context.TakeModel(), miComponent1, orthogonal);
  if (!isOrthogonal) Validate(1);
  // Fetched after the check, so a bad component throws before a prediction set is loaded and a use
  // of it taken.
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  if (isOrthogonal) {
    const std::list<int> list = One(ResolveComponent(orthogonal));
    return accessor.GetToPS(context.activeModel, &list);
  }
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetTPS(context.activeModel, &list, -1);
}

std::unique_ptr<ProjectData> ProjectTcvVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  // The round goes in as stored, so a -1 reaches the accessor unresolved, whereas the component is
  // resolved first.
  const std::list<int> rounds = One(miCVRounds);
  return GetProjectData(context.project, nullptr).GetTcv(context.activeModel, ResolveComponent(miComponent1), &rounds);
}

// Combines the cross-validated form of ProjectTcvVector with a prediction set; here too the
// component is a single number and the rounds are a list.
std::unique_ptr<ProjectData> ProjectTPScvVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  const std::list<int> rounds = One(miCVRounds);
  return accessor.GetTcvPS(context.activeModel, ResolveComponent(miComponent1), &rounds);
}

std::unique_ptr<ProjectData> ProjectDModXVector::GetData() {
  Context context(*this, kLookup);
  // The minimum of 0 lets a model without components through: there -1 resolves to 0, which the
  // score vectors refuse with their minimum of 1.
  Validate(0);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr)
      .GetDModX(context.activeModel, &list, TriState::State(2), TriState::State(2), -1);
}

// Component 0 is allowed as in ProjectDModXVector, and an index outside the project's prediction
// sets throws in GetPredictions.
std::unique_ptr<ProjectData> ProjectDModXPSVector::GetData() {
  Context context(*this, kLookup);
  Validate(0);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetDModXPS(context.activeModel, &list, TriState::State(2), TriState::State(2), -1);
}

// Differs from ProjectDModXPSVector only in the accessor call, which takes no trailing -1.
std::unique_ptr<ProjectData> ProjectDModXPlusPSVector::GetData() {
  Context context(*this, kLookup);
  Validate(0);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetDModXPSCombined(context.activeModel, &list, TriState::State(2), TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectPModXPSVector::GetData() {
  Context context(*this, kLookup);
  Validate(0);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return accessor.GetPModXPS(context.activeModel, &list);
}

std::unique_ptr<ProjectData> ProjectT2RangeVector::GetData() {
  // The range is checked before anything else is looked up.
  Validate(1);
  Context context(*this, kLookup);
  // The two ends are resolved separately: with 3 predictive components, 2 and -1 ask for the range
  // from 2 to 3.
  return GetProjectData(context.project, nullptr)
      .GetT2Range(context.activeModel, ResolveComponent(miComponent1), ResolveComponent(miComponent2), -1);
}

// Here the lookup comes before the check, but the predictions are still fetched last, so an
// illegal range loads nothing.
std::unique_ptr<ProjectData> ProjectT2RangePSVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetT2RangePS(context.activeModel, ResolveComponent(miComponent1), ResolveComponent(miComponent2),
                               -1);
}

// There is no orthogonal branch as in ProjectTVector; the resolved number goes straight to GetU.
std::unique_ptr<ProjectData> ProjectUVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  const std::list<int> list = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetU(context.activeModel, &list);
}
