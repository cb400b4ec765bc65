#include "project/seriesselection/BatchStepping.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/BatchColumns.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "utilities/OvPointer.h"

namespace DataSeriesUtilities {

namespace {

using BatchDataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;

bool CanStepBatches(const SelectDataSeriesData& selection) {
  const ProjectVector::VectorTypeEnum vectorType = selection.GetVectorType();
  if (vectorType != ProjectVector::VariablesAndScores && vectorType != ProjectVector::AlignedVectors) return false;
  const TransformationData::TransformationType type = selection.GetTransformationData().GetTransformationType();
  return type == TransformationData::NoTransformation || type == TransformationData::SubtractVector ||
         type == TransformationData::SubtractAndDivideVector;
}

bool IsSteppableBatchSeries(const ProjectVectorData& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->UseBatchIx() && data.batchIndex >= 1;
}

int CountBatchBeginnings(const NCProject& project, const NCIntegralVector<unsigned long, 0>* observationIDs) {
  if (observationIDs == nullptr) return 0;
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings(
      project.GetBatchImportSettings()->GetBatchBeginnings(project.GetObservations(), observationIDs));
  return beginnings ? beginnings->Size() : 0;
}

// The number of batches each source of batch series holds: the predictions
// of a model, a model, or a dataset. Worked out once per source, so that
// series of different models each keep within their own batches.
class BatchCounts {
public:
  explicit BatchCounts(const NCProject& project) : project(project) {}

  // False when a predicted series names no model.
  bool Count(const ProjectVectorData& data, int& count) {
    const bool predicted = data.GetProjectVector()->GetObsPredType() != ProjectVector::Observed;
    const bool model = data.GetModelInfo() != nullptr;
    if (predicted && !model) return false;
    const Key key{predicted ? 2 : (model ? 1 : 0), model ? data.GetModelNumber() : data.GetDataSet()};
    const auto found = counts.find(key);
    if (found != counts.end()) {
      count = found->second;
      return true;
    }
    if (predicted) {
      // A deleted model has no batches to step through, and asking the
      // project would tell the user that it does not exist.
      const pvdetail::PredictionsHold predictions(pvdetail::LoadPredictions(project, data.GetModelNumber(), true));
      count = predictions.Get() != nullptr ? CountBatchBeginnings(project, predictions->GetObsIDs()) : 0;
    } else if (model) {
      const pvdetail::ModelHold held(pvdetail::LoadModel(project, data.GetModelNumber()));
      count = held.Get() != nullptr ? CountBatchBeginnings(project, held->GetObsIDs()) : 0;
    } else {
      const BatchDataSetHold dataSet(project.GetDataSet(data.GetDataSet()));
      count = dataSet.Get() != nullptr ? CountBatchBeginnings(project, dataSet->GetObsIDs()) : 0;
    }
    counts[key] = count;
    return true;
  }

private:
  using Key = std::pair<int, int>;
  const NCProject& project;
  std::map<Key, int> counts;
};

// Moves every batch series by step (+1 or -1) within its batches; the
// changes are stored only when every series could be counted. Whether
// there was a batch series.
bool StepBatchSeries(SelectDataSeriesData& selection, int step) {
  const NCProject* project = selection.GetProject();
  std::vector<std::pair<int, ProjectVectorData>> changed;
  bool found = false;
  BatchCounts counts(*project);
  for (int p = selection.NumberOfSeries(); p >= 1; --p) {
    const ProjectVectorData& data = selection.GetSeries(p);
    if (!IsSteppableBatchSeries(data)) continue;
    found = true;
    if (step > 0) {
      int count = 0;
      if (!counts.Count(data, count)) return true;
      if (data.batchIndex >= count) continue;
    } else if (data.batchIndex < 2) {
      continue;
    }
    ProjectVectorData moved(data);
    moved.batchIndex += step;
    changed.emplace_back(p, moved);
  }
  for (const auto& [position, data] : changed) selection.SetSeries(position, data);
  return found;
}

// Moves the selected batches by step, each kept within 1..the number of
// batches among the columns.
void StepSelectedBatches(SelectDataSeriesData& selection, int step) {
  const BatchColumns layout(selection.GetProject(), selection.GetColumnIDs());
  const int n = layout.SizeBatches();
  std::vector<int> batches;
  const bool byPhase = selection.GetSelectedBatches(batches);
  if (batches.empty() || n == 0) return;
  for (int& b : batches) b = std::clamp(b + step, 1, n);
  std::sort(batches.begin(), batches.end());
  batches.erase(std::unique(batches.begin(), batches.end()), batches.end());
  selection.SelectBatches(batches, byPhase);
}

void StepBatches(SelectDataSeriesData* selection, int step) {
  if (selection == nullptr || selection->GetProject() == nullptr || !CanStepBatches(*selection)) return;
  const bool batchSeries = StepBatchSeries(*selection, step);
  if (!batchSeries && selection->GetVectorType() == ProjectVector::VariablesAndScores)
    StepSelectedBatches(*selection, step);
}

}  // namespace

void SelectNextBatch::operator()(SelectDataSeriesData* selection) const { StepBatches(selection, 1); }

void SelectPrevBatch::operator()(SelectDataSeriesData* selection) const { StepBatches(selection, -1); }

}  // namespace DataSeriesUtilities
