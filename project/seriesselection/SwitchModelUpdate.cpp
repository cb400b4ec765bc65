/*
 * Carries one data series over to a target model by translating each number it stores (component,
 * term, observation, batch, contribution lists) into what stands for the same thing in the target.
 * The call operator first re-resolves the series type, then caps components, then hands over to
 * SwitchItems and, for contributions, SwitchContribution. Matching goes by identity, such as a
 * term, a batch name or an observation number, since positions differ between models. The target's
 * predictions are loaded at the first predicted series and shared by the later steps and calls.
 * The series keeps its own model record throughout, because the source model and its predictions
 * are looked up through it.
 */
#include "project/seriesselection/SwitchModelUpdate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchUtilities.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriesselection/SwitchingSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {


// With a null project or target, targetModel stays empty and the call operator turns down every
// series that depends on a model. The re-resolving functor only borrows the target record, so that
// record has to stay alive as long as this object.
SwitchModelUpdate::SwitchModelUpdate(NCProject* project, const ProjectVectorData::ModelInfoPtr& target, bool fallback)
    : project(project), target(target), fallback(fallback), reresolve(new UpdateProjectVector(target.Get())) {
  if (project != nullptr && target.Get() != nullptr)
    targetModel = ModelHold(static_cast<const NCProject*>(project)->GetModel(target->modelNumber));
}

SwitchModelUpdate::~SwitchModelUpdate() = default;

void SwitchModelUpdate::LoadPredictions() const {
  if (predictionsLoaded) return;
  // Set before the attempt, so a failed load is not repeated for each further predicted series.
  predictionsLoaded = true;
  try {
    predictions = PredictionsHold(static_cast<const NCProject*>(project)->GetPredictions(target->modelNumber, true));
    // Batch positions are filled only for a batch model; for other targets predictionBatches stays
    // as it was.
    if (predictions.Get() != nullptr && dynamic_cast<const NCBatchModel*>(targetModel.Get()) != nullptr)
      predictionBatches = switching::PredictionBatchPositions(*project, *predictions);
  } catch (const NCError&) {
    // The target cannot predict the prediction set: its series find nothing.
    predictions.Reset();
  }
}

void SwitchModelUpdate::UseDefaultItem(ProjectVectorData& data) const {
  // The default is the target's; the series keeps its own record until the
  // whole selection moves.
  const ProjectVectorData::ModelInfoPtr own = data.GetModelInfoPtr();
  data.SetModelInfoPtr(target);
  data.SetDefaultNumberID(*project);
  data.SetModelInfoPtr(own);
}

// True means the series can be stored, either carried over or left untouched because it has no
// model, no type or is a number series. On false, data may already hold some of the target's
// numbers, since the steps write into it as they go.
bool SwitchModelUpdate::operator()(ProjectVectorData& data) const {
  if (data.GetModelInfo() == nullptr || data.GetProjectVector() == nullptr || data.GetProjectVector()->IsNumVector())
    return true;
  if (project == nullptr || target.Get() == nullptr || targetModel.Get() == nullptr) return false;
  // A series whose model has since been deleted has nothing to carry over.
  const ModelHold source(pvdetail::LoadModel(*project, data.GetModelNumber()));
  if (source.Get() == nullptr) return false;

  (*reresolve)(data);
  // Read only after the re-resolve, which may have replaced the type or left none.
  const ProjectVector* type = data.GetProjectVector();
  // No form of the series for the target: nothing sensible to store.
  if (type == nullptr) return false;
  // Has to come before SwitchItems and SwitchContribution: they read predictions and
  // predictionBatches without loading them, and would find nothing for a predicted series.
  if (type->GetObsPredType() == ProjectVector::Predicted) LoadPredictions();

  // A component the target does not have becomes its last one.
  for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
    if ((type->GetComponentType() & kind) != 0 && data.GetComponent(kind, false) > switching::ComponentCount(kind, *target))
      data.SetComponent(kind, -1);
  const int numberType = type->GetNumberType();
  if (numberType == ProjectVector::ComponentRange || numberType == ProjectVector::ComponentRangeInBatch) {
    // A pair of components keeps its numbers, as near as the target allows.
    for (const int position : {1, 2}) {
      // Each number is capped by the count for its own component type. With three components of
      // both types, the pair 2 and 5 becomes 2 and 3. Default numbers stay default, and with no
      // such component the number is left alone.
      const int largest = switching::ComponentCount(type->GetDoubleCompComponentType(position), *target);
      ProjectVectorData::Number& value = position == 1 ? data.number : data.numberID2;
      if (largest >= 1 && value != ProjectVectorData::DefaultNumber && value > static_cast<ProjectVectorData::Number>(largest))
        value = static_cast<ProjectVectorData::Number>(largest);
    }
  }

  if (!SwitchItems(data, *source)) return false;
  if (type->IsContribution() && !SwitchContribution(data, *source)) return false;
  return true;
}

// Translates the term, observation and batch numbers. An item the target lacks only sets missing,
// so that the fallback to the target's default item is decided once, at the end; a Y series whose
// source has no Y terms is refused even with fallback.
bool SwitchModelUpdate::SwitchItems(ProjectVectorData& data, const ProjectionModel& source) const {
  const ProjectVector* type = data.GetProjectVector();
  const int numberType = type->GetNumberType();
  bool missing = false;

  if (type->IsXVector() && data.number != ProjectVectorData::DefaultNumber) {
    // Lag series count the unlagged mothers of the lagged terms.
    const bool lags = type->GetType() == ProjectVector::FLag;
    // These own the mother lists that from and to point to for a lag series, so they must live
    // until FindTerm has run.
    std::unique_ptr<ColumnTerms> sourceMothers, targetMothers;
    const ColumnTerms* from = source.GetXTerms();
    const ColumnTerms* to = targetModel->GetXTerms();
    if (lags) {
      if (from != nullptr) sourceMothers = from->GetLaggedColumnTermMothers();
      if (to != nullptr) targetMothers = to->GetLaggedColumnTermMothers();
      from = sourceMothers.get();
      to = targetMothers.get();
    }
    const int position = switching::FindTerm(from, to, data.number);
    if (position < 1)
      missing = true;
    else
      data.number = static_cast<ProjectVectorData::Number>(position);
  }

  if (type->IsYVector()) {
    const ColumnTerms* from = source.GetYTerms();
    if (from == nullptr || from->Size() == 0) return false;
    // A LagTermAndY series keeps its Y term in numberID2, because number is taken by the other
    // half of the pair.
    ProjectVectorData::Number& value = numberType == ProjectVector::LagTermAndY ? data.numberID2 : data.number;
    if (value != ProjectVectorData::DefaultNumber) {
      const int position = switching::FindTerm(from, targetModel->GetYTerms(), value);
      if (position < 1)
        missing = true;
      else
        value = static_cast<ProjectVectorData::Number>(position);
    }
  }

  if (type->GetType() == ProjectVector::ObservationsAndLoadings &&
      (numberType == ProjectVector::ItemNumber || numberType == ProjectVector::UnusedBatchNumber) &&
      data.number != ProjectVectorData::DefaultNumber) {
    // The number names the observation; it stays when the target has it.
    const NCIntegralVector<unsigned long, 0>* ids = nullptr;
    if (type->GetObsPredType() == ProjectVector::Predicted)
      ids = predictions.Get() != nullptr ? predictions->GetObsIDs() : nullptr;
    else
      ids = targetModel->GetObsIDs();
    // Only presence is tested. The stored value is an observation number, not a position, so it
    // needs no translation.
    if (ids == nullptr || ids->Find(data.number, Unsorted, 1, -1) < 1) missing = true;
  }

  if (type->UseBatchIx() && !SwitchBatch(data, source)) missing = true;

  if (!missing) return true;
  if (!fallback) return false;
  UseDefaultItem(data);
  return true;
}

// Finds the batch of the same name in the target and stores its 1-based index there. False means
// no match, which SwitchItems treats as a missing item.
bool SwitchModelUpdate::SwitchBatch(ProjectVectorData& data, const ProjectionModel& source) const {
  const auto* from = dynamic_cast<const NCBatchModel*>(&source);
  const auto* to = dynamic_cast<const NCBatchModel*>(targetModel.Get());
  // The average and the standard deviation exist for every batch model.
  if (from == nullptr || to == nullptr || data.batchIndex <= 0) return true;
  const int k = data.batchIndex;
  if (data.GetProjectVector()->GetObsPredType() == ProjectVector::Predicted) {
    // A predicted series' index leads to a position in the prediction set, and that to a name. For
    // example, index 2 with source positions 1 and 4 means the fourth name; if the target's
    // positions are 4 and 6, the new index is 1.
    const NCStringVector names = switching::PredictionSetBatchNames(*project);
    NCIntegralVector<int, -99> sourceBatches;
    try {
      const PredictionsHold own(static_cast<const NCProject*>(project)->GetPredictions(data.GetModelNumber(), true));
      if (own.Get() != nullptr) sourceBatches = switching::PredictionBatchPositions(*project, *own);
    } catch (const NCError&) {
      return false;
    }
    if (k > sourceBatches.Size()) return false;
    const CString name = switching::NameAt(names, sourceBatches[k]);
    // An empty name is refused because it would otherwise match the first unnamed batch of the
    // target.
    if (name.IsEmpty()) return false;
    for (int j = 1; j <= predictionBatches.Size(); ++j)
      if (switching::NameAt(names, predictionBatches[j]).Compare(name) == 0) {
        data.batchIndex = j;
        return true;
      }
    return false;
  }
  const CString name = from->GetBatchName(k);
  if (name.IsEmpty()) return false;
  const int count = to->GetBatchIndexes().Size();
  for (int j = 1; j <= count; ++j)
    if (to->GetBatchName(j).Compare(name) == 0) {
      data.batchIndex = j;
      return true;
    }
  return false;
}

// Translates what a contribution stores beyond its item: the Y variable of coefficient weights,
// the component list, and the batches or observations it compares. False means that a needed part
// has no counterpart in the target; the fallback to a default item does not apply here.
bool SwitchModelUpdate::SwitchContribution(ProjectVectorData& data, const ProjectionModel& source) const {
  const ProjectVector* type = data.GetProjectVector();
  const bool predicted = type->GetObsPredType() == ProjectVector::Predicted;

  if (data.weightType == ProjectVectorData::AbsCoeffCS || data.weightType == ProjectVectorData::CoeffCS) {
    const ColumnTerms* from = source.GetYTerms();
    const ColumnTerms* to = targetModel->GetYTerms();
    const int y = data.GetYVar(project);
    if (from == nullptr || to == nullptr || y < 1 || y > from->Size()) return false;
    // Y terms are matched by their first mother variable alone, and the first target term that
    // shares it wins.
    const unsigned long mother = (*from)[y].GetMotherVariable(1);
    int found = -1;
    for (int j = 1; j <= to->Size() && found < 0; ++j)
      if ((*to)[j].GetMotherVariable(1) == mother) found = j;
    if (found < 0) return false;
    data.SetYVar(found);
  }

  if (!data.componentList.empty()) {
    const int count = target->SizeComponents();
    std::vector<int>& list = data.componentList;
    // Components beyond the target's count are dropped; if none remains, the last one stands in.
    // With a count of 3, the list 2, 4, 5 becomes 2, and the list 4, 5 becomes 3. A list that was
    // empty from the start stays empty.
    list.erase(std::remove_if(list.begin(), list.end(), [count](int a) { return a > count; }), list.end());
    if (list.empty()) {
      if (count < type->GetFirstComponent()) return false;
      list.push_back(count);
    }
  }

  if (dynamic_cast<const NCBatchModel*>(targetModel.Get()) != nullptr) {
    std::vector<CString> known;
    if (predicted) {
      const NCStringVector names = switching::PredictionSetBatchNames(*project);
      for (const int position : predictionBatches) known.push_back(switching::NameAt(names, position));
    } else {
      known = switching::ProjectBatchNames(*project, *static_cast<const NCBatchModel*>(targetModel.Get()));
    }
    auto isKnown = [&known](const CString& name) {
      return std::any_of(known.begin(), known.end(), [&name](const CString& k) { return k.Compare(name) == 0; });
    };
    // Removes batches the target does not know. A list that was already empty passes, but one
    // emptied by the filter fails, so that losing every batch is not mistaken for having chosen
    // none. An entry without a name survives only among the reference items.
    auto filter = [&](std::vector<ProjectVectorData::NamedWeight>& items, bool emptyNameKept) {
      if (items.empty()) return true;
      items.erase(std::remove_if(items.begin(), items.end(),
                                 [&](const ProjectVectorData::NamedWeight& item) {
                                   return !((emptyNameKept && item.first.IsEmpty()) || isKnown(item.first));
                                 }),
                  items.end());
      return !items.empty();
    };
    if (!filter(data.referenceItems, true)) return false;
    if (!filter(data.groupItems, false)) return false;
    return true;
  }

  // Observation lists hold positions: carried over by observation number.
  const NCIntegralVector<unsigned long, 0>* from = nullptr;
  // Declared outside the branch so that the source predictions are still held while the loop below
  // reads their observation numbers through from.
  PredictionsHold own;
  if (predicted) {
    try {
      own = PredictionsHold(static_cast<const NCProject*>(project)->GetPredictions(data.GetModelNumber(), true));
    } catch (const NCError&) {
      own.Reset();
    }
    from = own.Get() != nullptr ? own->GetObsIDs() : nullptr;
  } else {
    from = source.GetObsIDs();
  }
  const NCIntegralVector<unsigned long, 0>* to =
      predicted ? (predictions.Get() != nullptr ? predictions->GetObsIDs() : nullptr) : targetModel->GetObsIDs();
  // Position 3 holding observation 17 becomes position 5 if the target has 17 there. Observations
  // the target lacks are left out, and without numbers on either side both lists end up empty;
  // neither case makes the switch fail.
  for (std::vector<int>* list : {&data.firstObservations, &data.secondObservations}) {
    std::vector<int> moved;
    for (const int position : *list) {
      if (from == nullptr || to == nullptr || position < 1 || position > from->Size()) continue;
      const int found = to->Find((*from)[position], Unsorted, 1, -1);
      if (found >= 1) moved.push_back(found);
    }
    *list = moved;
  }
  return true;
}

}  // namespace DataSeriesUtilities
