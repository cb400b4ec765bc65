#include "app/projectdata/FitSummaryVectors.h"

#include "app/projectdata/VectorSupport.h"

using namespace ozvectors;

namespace fitsummaryvectors_local {
const bool registered = RegisterPrototype<ProjectR2XVector>(3, VECT_NOT_SET, 5, 0) &&
                        RegisterPrototype<ProjectR2XCumVector>(3, VECT_NOT_SET, 5, 0) &&
                        RegisterPrototype<ProjectR2YVector>(3, VECT_NOT_SET, 5, 0, true) &&
                        RegisterPrototype<ProjectR2YCumVector>(3, VECT_NOT_SET, 5, 0, true) &&
                        RegisterPrototype<ProjectR2XCumOrR2YCumVector>(3, VECT_NOT_SET, 5, 0) &&
                        RegisterPrototype<ProjectQ2CumVector>(3, VECT_NOT_SET, 5, 0) &&
                        RegisterPrototype<ProjectSSYVector>(3, VECT_NOT_SET, 5, 0, true) &&
                        RegisterPrototype<ProjectVIPVector>(2, VECT_X_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectVIPCIVector>(2, VECT_X_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectR2VXCumVector>(2, VECT_X_VAR, 5, kC1) &&
                        RegisterPrototype<ProjectQ2VXCumVector>(2, VECT_X_VAR, 5, kC1) &&
                        RegisterPrototype<ProjectR2VYCumVector>(2, VECT_Y_VAR, 5, kC1, true) &&
                        RegisterPrototype<ProjectQ2VYCumVector>(2, VECT_Y_VAR, 5, kC1, true);

typedef GetProjectData::Table (GetProjectData::*Summary)(int);
typedef GetProjectData::Table (GetProjectData::*PerVariable)(int, const GetProjectData::List*);

std::unique_ptr<ProjectData> SummaryOf(const OzProjectData& request, Summary accessor) {
  Context context(request, kLookup);
  GetProjectData data(context.project, nullptr);
  return (data.*accessor)(context.activeModel);
}

std::unique_ptr<ProjectData> PerVariableOf(const OzProjectData& request, PerVariable accessor) {
  Context context(request, kLookup);
  request.Validate(1);
  const std::list<int> components = One(request.ResolveComponent(request.miComponent1));
  GetProjectData data(context.project, nullptr);
  return (data.*accessor)(context.activeModel, &components);
}
}  // namespace fitsummaryvectors_local
using namespace fitsummaryvectors_local;

OZ_VECTOR_NAME(ProjectR2XVector, "R2X")
OZ_VECTOR_NAME(ProjectR2XCumVector, "R2XCum")
OZ_VECTOR_NAME(ProjectR2YVector, "R2Y")
OZ_VECTOR_NAME(ProjectR2YCumVector, "R2YCum")
OZ_VECTOR_NAME(ProjectR2XCumOrR2YCumVector, "R2XCumOrR2YCum")
OZ_VECTOR_NAME(ProjectQ2CumVector, "Q2Cum")
OZ_VECTOR_NAME(ProjectSSYVector, "SSY")
OZ_VECTOR_NAME(ProjectVIPVector, "VIP")
OZ_VECTOR_NAME(ProjectVIPCIVector, "VIPCI")
OZ_VECTOR_NAME(ProjectR2VXCumVector, "R2VXCum")
OZ_VECTOR_NAME(ProjectQ2VXCumVector, "Q2VXCum")
OZ_VECTOR_NAME(ProjectR2VYCumVector, "R2VYCum")
OZ_VECTOR_NAME(ProjectQ2VYCumVector, "Q2VYCum")
OZ_SINGLE_INDEX_NONE(ProjectR2XVector)
OZ_SINGLE_INDEX_NONE(ProjectR2XCumVector)
OZ_SINGLE_INDEX_NONE(ProjectR2YVector)
OZ_SINGLE_INDEX_NONE(ProjectR2YCumVector)
OZ_SINGLE_INDEX_NONE(ProjectR2XCumOrR2YCumVector)
OZ_SINGLE_INDEX_NONE(ProjectQ2CumVector)
OZ_SINGLE_INDEX_NONE(ProjectSSYVector)
OZ_SINGLE_INDEX_NONE(ProjectVIPVector)
OZ_SINGLE_INDEX_NONE(ProjectVIPCIVector)
OZ_SINGLE_INDEX_NONE(ProjectR2VXCumVector)
OZ_SINGLE_INDEX_NONE(ProjectQ2VXCumVector)
OZ_SINGLE_INDEX_NONE(ProjectR2VYCumVector)
OZ_SINGLE_INDEX_NONE(ProjectQ2VYCumVector)

std::unique_ptr<ProjectData> ProjectR2XVector::GetData() { return SummaryOf(*this, &GetProjectData::GetR2X); }
std::unique_ptr<ProjectData> ProjectR2XCumVector::GetData() { return SummaryOf(*this, &GetProjectData::GetR2XCum); }
std::unique_ptr<ProjectData> ProjectR2YVector::GetData() { return SummaryOf(*this, &GetProjectData::GetR2Y); }
std::unique_ptr<ProjectData> ProjectR2YCumVector::GetData() { return SummaryOf(*this, &GetProjectData::GetR2YCum); }
std::unique_ptr<ProjectData> ProjectQ2CumVector::GetData() { return SummaryOf(*this, &GetProjectData::GetQ2Cum); }
std::unique_ptr<ProjectData> ProjectSSYVector::GetData() { return SummaryOf(*this, &GetProjectData::GetSSY); }

std::unique_ptr<ProjectData> ProjectR2XCumOrR2YCumVector::GetData() {
  // Chosen on every call, so the request follows a change of the active model.
  Context context(*this, kLookupStop);
  const ProjectionModel* model = context.TakeModel();
  GetProjectData data(context.project, nullptr);
  if (model != nullptr && model->SizeYTerms() != 0) return data.GetR2YCum(context.activeModel);
  return data.GetR2XCum(context.activeModel);
}

std::unique_ptr<ProjectData> ProjectVIPVector::GetData() {
  Context context(*this, kLookupStop);
  context.Predictive();
  Validate(1);
  const std::list<int> components = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetVIP(context.activeModel, &components, TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectVIPCIVector::GetData() {
  Context context(*this, kLookup);
  Validate(1);
  return GetProjectData(context.project, nullptr)
      .GetVIPCI(context.activeModel, ResolveComponent(miComponent1), TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectR2VXCumVector::GetData() {
  return PerVariableOf(*this, &GetProjectData::GetR2VXCum);
}
std::unique_ptr<ProjectData> ProjectQ2VXCumVector::GetData() {
  return PerVariableOf(*this, &GetProjectData::GetQ2VXCum);
}
std::unique_ptr<ProjectData> ProjectR2VYCumVector::GetData() {
  return PerVariableOf(*this, &GetProjectData::GetR2VYCum);
}
std::unique_ptr<ProjectData> ProjectQ2VYCumVector::GetData() {
  return PerVariableOf(*this, &GetProjectData::GetQ2VYCum);
}
