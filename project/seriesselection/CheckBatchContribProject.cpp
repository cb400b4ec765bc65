/*
 * Loads a target model once at construction and then tests series against it by building two
 * lists, the maturity values and the batch names the target offers, and looking up each reference
 * and group point in both. The batch names of a predicted series come from the target's
 * predictions, which are loaded lazily and cached in mutable members; other series use the names
 * the project gives for the model.
 */
#include "project/seriesselection/CheckBatchContribProject.h"

#include <algorithm>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchImportSettings.h"
#include "model/batch/NCBatchModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SwitchingSupport.h"

namespace DataSeriesUtilities {

// With a null project the target stays empty, the cast in the call operator then yields null, and
// each series is accepted without the project being touched.
CheckBatchContribProject::CheckBatchContribProject(NCProject* project, int targetModel) : project(project) {
  if (project == nullptr) return;
  target = ModelHold(static_cast<const NCProject*>(project)->GetModel(targetModel));
  if (const auto* batchModel = dynamic_cast<const NCBatchModel*>(target.Get())) targetBatches = batchModel->GetBatchIndexes();
}

CheckBatchContribProject::~CheckBatchContribProject() = default;

void CheckBatchContribProject::LoadPredictions() const {
  if (predictionsLoaded) return;
  // Set before the attempt, so a failed load is not repeated for each later series.
  predictionsLoaded = true;
  try {
    predictions = PredictionsHold(static_cast<const NCProject*>(project)->GetPredictions(target->GetModelNumber(), true));
    if (predictions.Get() != nullptr) predictionBatches = switching::PredictionBatchPositions(*project, *predictions);
  } catch (const NCError&) {
    // The failure may come after the predictions were stored, while their batch positions were
    // being worked out; emptying the hold makes the caller skip those positions.
    predictions.Reset();
  }
}

bool CheckBatchContribProject::operator()(const ProjectVectorData& data) const {
  const auto* batchModel = dynamic_cast<const NCBatchModel*>(target.Get());
  if (batchModel == nullptr) return true;
  if (data.referenceItems.empty() && data.groupItems.empty()) return true;

  std::vector<double> maturity;
  if (data.alignedMaturity1) {
    const BatchAligner* aligner = batchModel->GetBatchAligner();
    const NCDataVector<float>* values = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
    if (values != nullptr)
      for (int i = 1; i <= values->Size(); ++i) maturity.push_back((*values)[i]);
  } else {
    // Without aligned maturity the points are matched against the treated values of the model's
    // batch Y variable instead.
    const NCDataVector<float> values = batchModel->GetBatchYVarTreatedValues();
    for (int i = 1; i <= values.Size(); ++i) maturity.push_back(values[i]);
  }

  std::vector<CString> known;
  const ProjectVector* type = data.GetProjectVector();
  if (type != nullptr && type->GetObsPredType() == ProjectVector::Predicted) {
    LoadPredictions();
    if (predictions.Get() != nullptr) {
      const NCStringVector names = switching::PredictionSetBatchNames(*project);
      for (const int position : predictionBatches) known.push_back(switching::NameAt(names, position));
    }
  } else {
    known = switching::ProjectBatchNames(*project, *batchModel);
  }

  // Name and maturity are looked up independently, so a point passes when both exist somewhere in
  // the target, not necessarily together. With no maturity values, any point fails.
  auto passes = [&](const ProjectVectorData::NamedWeight& item, bool averageAllowed) {
    if (!(averageAllowed && item.first.IsEmpty()) &&
        std::none_of(known.begin(), known.end(), [&item](const CString& name) { return name.Compare(item.first) == 0; }))
      return false;
    return std::any_of(maturity.begin(), maturity.end(),
                       [&item](double value) { return switching::SameValue(value, item.second); });
  };
  for (const auto& item : data.referenceItems)
    if (!passes(item, true)) return false;
  // Group points need a batch name that is known; an empty one gets no exemption here.
  for (const auto& item : data.groupItems)
    if (!passes(item, false)) return false;
  return true;
}

}  // namespace DataSeriesUtilities
