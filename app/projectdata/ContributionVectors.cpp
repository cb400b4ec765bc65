#include "app/projectdata/ContributionVectors.h"

#include "app/projectdata/VectorSupport.h"
#include "model/reconstruction/WeightTypeE.h"

using namespace ozvectors;

namespace contributionvectors_local {
const std::uint32_t kContScoresSettings = OzProjectData::UsesIndex1 | OzProjectData::UsesIndexes1 |
                                          OzProjectData::UsesIndexes2 | OzProjectData::UsesType |
                                          OzProjectData::UsesComponents | OzProjectData::UsesPhaseNumber;
const bool registered = RegisterPrototype<ProjectContScoresVector>(2, VECT_X_VAR, 5, kContScoresSettings);
}  // namespace contributionvectors_local

OZ_VECTOR_NAME(ProjectContScoresVector, "ContScores")
OZ_SINGLE_INDEX_NONE(ProjectContScoresVector)

std::unique_ptr<ProjectData> ProjectContScoresVector::GetData() {
  const std::list<int> components = BuildComponentList(mComponents);
  const WeightTypeE::WeightType weight = WeightTypeE::GetWeightType(mType);
  if (mbAligned) mbConnectedProject = true;
  Context context(*this, kLookup);
  const int model = miPhaseNumber > 0 ? miPhaseNumber : context.activeModel;
  if (mbAligned || mbFromBatchPlot) {
    // The batch forms name their groups by batch and time; the series
    // accessors offer no such form yet.
    mbConnectedProject = false;
    throw Exception("Contributions of batch plots are not available.");
  }
  const std::list<int> first = BuildObservationList(mIndexes1, false);
  const std::list<int> second = BuildObservationList(mIndexes2, false);
  GetProjectData data(context.project, nullptr);
  if (components.size() >= 2 && weight != 0)
    return data.GetContributionScoresMultiWeight(model, first, second, weight, &components, TriState::No);
  return data.GetContributionScoresSingleWeight(model, first, second, weight, components.front(), miIndex1,
                                                TriState::No);
}
