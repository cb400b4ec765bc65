#include "app/projectdata/ContributionVectors.h"

#include <bit>
#include <cstdint>

#include "app/projectdata/VectorSupport.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/reconstruction/WeightTypeE.h"
#include "model/utilities/ModelUtilities.h"

using namespace ozvectors;
using contributions::BatchPoints;

namespace contributionvectors_local {
const std::uint32_t kContScoresSettings = OzProjectData::UsesIndex1 | OzProjectData::UsesIndexes1 |
                                          OzProjectData::UsesIndexes2 | OzProjectData::UsesType |
                                          OzProjectData::UsesComponents | OzProjectData::UsesPhaseNumber;
const std::uint32_t kContScoresPSSettings = OzProjectData::UsesIndex1 | OzProjectData::UsesPredictionSet |
                                            OzProjectData::UsesIndexes1 | OzProjectData::UsesIndexes2 |
                                            OzProjectData::UsesType | OzProjectData::UsesComponents;
const std::uint32_t kContDModXSettings = OzProjectData::UsesComponent1 | OzProjectData::UsesIndex1 |
                                         OzProjectData::UsesIndexes1 | OzProjectData::UsesIndexes2 |
                                         OzProjectData::UsesType;
const std::uint32_t kContDModXPSSettings = OzProjectData::UsesComponent1 | OzProjectData::UsesIndex1 |
                                           OzProjectData::UsesPredictionSet | OzProjectData::UsesIndexes1 |
                                           OzProjectData::UsesType;
const bool registered = RegisterPrototype<ProjectContScoresVector>(2, VECT_X_VAR, 5, kContScoresSettings) &&
                        RegisterPrototype<ProjectContScoresPSVector>(2, VECT_X_VAR, 5, kContScoresPSSettings) &&
                        RegisterPrototype<ProjectContDModXVector>(2, VECT_X_VAR, 5, kContDModXSettings) &&
                        RegisterPrototype<ProjectContDModXPSVector>(2, VECT_X_VAR, 5, kContDModXPSSettings);

// The model's own setting for the weights' rescaling.
const TriState::State kOwnSetting = TriState::FollowOptions;

CString BatchName(const BatchInfoVector& batches, int number) {
  if (number < 1 || number > batches.size()) throw Exception("Batch index is out of range.");
  return batches[number - 1]->GetBatchName();
}

// One use of a dataset, held for its batch list: the primary dataset's,
// or for the marks of a prediction set's batch chart the prediction set's,
// which numbers its batches as that chart does.
class PrimaryBatches {
public:
  explicit PrimaryBatches(NCProject* project, int position = 1)
      : dataSet(project->GetDataSet(project->GetDataSetNumber(position < 1 ? 1 : position))) {
    if (dataSet == nullptr || dataSet->GetBatchInfoVector() == nullptr) {
      if (dataSet != nullptr) dataSet->DecrementUseCount();
      throw Exception("The project has no batches.");
    }
  }
  ~PrimaryBatches() { dataSet->DecrementUseCount(); }
  PrimaryBatches(const PrimaryBatches&) = delete;
  PrimaryBatches& operator=(const PrimaryBatches&) = delete;
  const BatchInfoVector& List() const { return *dataSet->GetBatchInfoVector(); }

private:
  NCDataSet* dataSet;
};

// Reference and point pairs of an aligned batch plot: one position per
// batch (mIndexes1) and batch-level variable (mIndexes2) of the connected
// project, whose time is the variable's third identifier. The model
// becomes the observation-level model of the last variable's phase.
struct AlignedPoints {
  BatchPoints reference, points;
  std::list<int> components;
  int model = 0;
};

AlignedPoints BuildAligned(OzProjectData& request, NCProject* connected, bool oneForMissingComponent) {
  request.mbConnectedProject = false;
  Context own(request, kLookup);
  if (request.mIndexes2.size() < request.mIndexes1.size())
    throw Exception("Each batch of an aligned plot needs its variable.");
  const NCVariables* variables = connected->GetVariables();
  if (variables == nullptr) throw Exception("Variable index is out of range.");
  const PrimaryBatches batches(own.project);
  AlignedPoints out;
  out.model = own.activeModel;
  for (size_t k = 0; k < request.mIndexes1.size(); ++k) {
    // Unique IDs travel bit for bit in the int entries: above 2^31 they are
    // negative there.
    const VariableInfo* v = (*variables)[static_cast<std::uint32_t>(request.mIndexes2[k])];
    if (v == nullptr) throw Exception("Variable index is out of range.");
    const float time = v->GetUserFloatID(3);
    out.reference.emplace_back(CString(), time);
    out.points.emplace_back(BatchName(batches.List(), request.mIndexes1[k]), time);
    const int component = v->GetComponent();
    out.components.push_back(component == -1 && oneForMissingComponent ? 1 : component);
    out.model = ModelUtilities::GetBatchLevelSourceModel(own.project, connected->GetProjectID(), v->GetUserID(2));
  }
  return out;
}

// The components of a score contribution: its list or, for a request given
// none (the automation sets only the two single components), those two as
// an older file's keys are read; with neither, component 0, which the
// unweighted contribution takes, as a series name without components does.
std::vector<int> ScoreComponents(const OzProjectData& request) {
  if (!request.mComponents.empty()) return request.mComponents;
  std::vector<int> components;
  for (int component : {request.miComponent1, request.miComponent2})
    if (component != 0) components.push_back(component);
  if (components.empty()) components.push_back(0);
  return components;
}

// The points of a DModX batch plot, named from the batches of the dataset
// at position (the primary dataset's for 1).
BatchPoints PointsOfBatchPlot(NCProject* project, const std::vector<int>& pairs, int position = 1);

// An observation list of the request without range checks: prediction-set
// observation numbers are checked by the accessors.
std::list<int> AsList(const std::vector<int>& numbers) { return std::list<int>(numbers.begin(), numbers.end()); }

}  // namespace contributionvectors_local

using namespace contributionvectors_local;

void contributions::AppendBatchPoints(const BatchInfoVector& batches, const std::vector<int>& pairs,
                                      BatchPoints& points, BatchPoints* reference) {
  if (pairs.size() % 2 != 0) throw Exception("Batch index is out of range.");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    // The time travels as the bit pattern of a float in an int entry.
    const float time = std::bit_cast<float>(pairs[i + 1]);
    const CString name = BatchName(batches, pairs[i]);
    if (reference != nullptr) reference->emplace_back(CString(), time);
    points.emplace_back(name, time);
  }
}

BatchPoints contributionvectors_local::PointsOfBatchPlot(NCProject* project, const std::vector<int>& pairs,
                                                         int position) {
  BatchPoints points;
  const PrimaryBatches batches(project, position);
  contributions::AppendBatchPoints(batches.List(), pairs, points, nullptr);
  return points;
}

OZ_VECTOR_NAME(ProjectContScoresVector, "ContScores")
OZ_SINGLE_INDEX_NONE(ProjectContScoresVector)
OZ_VECTOR_NAME(ProjectContScoresPSVector, "ContScoresPS")
OZ_SINGLE_INDEX_NONE(ProjectContScoresPSVector)
OZ_VECTOR_NAME(ProjectContDModXVector, "ContDModX")
OZ_SINGLE_INDEX_NONE(ProjectContDModXVector)
OZ_VECTOR_NAME(ProjectContDModXPSVector, "ContDModXPS")
OZ_SINGLE_INDEX_NONE(ProjectContDModXPSVector)

std::unique_ptr<ProjectData> ProjectContScoresVector::GetData() {
  const WeightTypeE::WeightType weight = WeightTypeE::GetWeightType(mType);
  if (mbAligned) mbConnectedProject = true;
  Context context(*this, kLookup);
  const int model = miPhaseNumber > 0 ? miPhaseNumber : context.activeModel;
  // An aligned request takes each point's component from its batch-level
  // variable, so it carries none of its own.
  if (mbAligned) {
    AlignedPoints aligned = BuildAligned(*this, context.project, true);
    Context own(*this, kLookup);
    const int component = aligned.components.empty() ? 0 : aligned.components.front();
    return GetProjectData(own.project, nullptr)
        .GetContributionScoresSingleWeight(aligned.model, aligned.reference, aligned.points, weight, component,
                                           miIndex1, kOwnSetting, false);
  }
  std::list<int> components = BuildComponentList(ScoreComponents(*this));
  GetProjectData data(context.project, nullptr);
  if (mbFromBatchPlot) {
    const PrimaryBatches batches(context.project);
    BatchPoints reference, points;
    contributions::AppendBatchPoints(batches.List(), mIndexes1, points, mIndexes2.empty() ? &reference : nullptr);
    contributions::AppendBatchPoints(batches.List(), mIndexes2, reference, nullptr);
    if (components.size() >= 2)
      return data.GetContributionScoresMultiWeight(model, reference, points, weight, &components, kOwnSetting, false);
    return data.GetContributionScoresSingleWeight(model, reference, points, weight, components.front(), miIndex1,
                                                  kOwnSetting, false);
  }
  const std::list<int> first = BuildObservationList(mIndexes1, false);
  const std::list<int> second = BuildObservationList(mIndexes2, false);
  if (components.size() >= 2 && weight != 0)
    return data.GetContributionScoresMultiWeight(model, first, second, weight, &components, TriState::No);
  return data.GetContributionScoresSingleWeight(model, first, second, weight, components.front(), miIndex1,
                                                TriState::No);
}

std::unique_ptr<ProjectData> ProjectContScoresPSVector::GetData() {
  // As for the workset's contributions, an aligned request takes each
  // point's component from its batch-level variable and carries none.
  std::list<int> components;
  if (!mbAligned) components = BuildComponentList(ScoreComponents(*this));
  const WeightTypeE::WeightType weight = WeightTypeE::GetWeightType(mType);
  Context context(*this, kLookup);
  const int model = miPhaseNumber > 0 ? miPhaseNumber : context.activeModel;
  if (mbAligned) {
    AlignedPoints aligned = BuildAligned(*this, context.project, false);
    Context own(*this, kLookup);
    const int component = aligned.components.empty() ? 0 : aligned.components.front();
    GetProjectData data(own.project, GetPredictions(miPredictionSet));
    return data.GetContributionScoresPSSingleWeight(aligned.model, aligned.reference, aligned.points, weight,
                                                    component, miIndex1, kOwnSetting, false);
  }
  if (mbFromBatchPlot) {
    BatchPoints reference, points;
    {
      const PrimaryBatches batches(context.project, miPredictionSet);
      contributions::AppendBatchPoints(batches.List(), mIndexes1, points, mIndexes2.empty() ? &reference : nullptr);
      contributions::AppendBatchPoints(batches.List(), mIndexes2, reference, nullptr);
    }
    GetProjectData data(context.project, GetPredictions(miPredictionSet));
    if (components.size() >= 2)
      return data.GetContributionScoresPSMultiWeight(model, reference, points, weight, &components, kOwnSetting,
                                                     false);
    return data.GetContributionScoresPSSingleWeight(model, reference, points, weight, components.front(), miIndex1,
                                                    kOwnSetting, false);
  }
  GetProjectData data(context.project, GetPredictions(miPredictionSet));
  const std::list<int> first = AsList(mIndexes1), second = AsList(mIndexes2);
  if (components.size() >= 2 && weight != 0)
    return data.GetContributionScoresPSMultiWeight(model, first, second, weight, &components, kOwnSetting);
  return data.GetContributionScoresPSSingleWeight(model, first, second, weight, components.front(), miIndex1,
                                                  kOwnSetting);
}

std::unique_ptr<ProjectData> ProjectContDModXVector::GetData() {
  Context context(*this, kLookup);
  const WeightTypeE::WeightType weight = WeightTypeE::GetWeightType(mType);
  GetProjectData data(context.project, nullptr);
  if (mbFromBatchPlot) {
    const BatchPoints points = PointsOfBatchPlot(context.project, mIndexes1);
    return data.GetContributionDModX(context.activeModel, points, weight, ResolveComponent(miComponent1), miIndex1,
                                     kOwnSetting);
  }
  const std::list<int> observations = BuildObservationList(mIndexes1, false);
  return data.GetContributionDModX(context.activeModel, observations, weight, ResolveComponent(miComponent1),
                                   miIndex1, kOwnSetting);
}

std::unique_ptr<ProjectData> ProjectContDModXPSVector::GetData() {
  Context context(*this, kLookup);
  const WeightTypeE::WeightType weight = WeightTypeE::GetWeightType(mType);
  // The prediction set is checked before anything is computed.
  GetProjectData data(context.project, GetPredictions(miPredictionSet));
  if (mbFromBatchPlot) {
    const BatchPoints points = PointsOfBatchPlot(context.project, mIndexes1, miPredictionSet);
    return data.GetContributionDModXPS(context.activeModel, points, weight, ResolveComponent(miComponent1), miIndex1,
                                       kOwnSetting);
  }
  const std::list<int> observations = BuildObservationList(mIndexes1, false);
  return data.GetContributionDModXPS(context.activeModel, observations, weight, ResolveComponent(miComponent1),
                                     miIndex1, kOwnSetting);
}
