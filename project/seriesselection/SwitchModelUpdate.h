#pragma once
// Re-targets one series at another model: its series type, components,
// X and Y terms, observation, batch and contribution settings are looked up
// again in the target model. What the target's predictions and prediction
// batches are is fetched on the first prediction-set series and kept.
#include <memory>

#include "numeric/containers/NCIntegralVector.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "utilities/OvPointer.h"

class NCPredictions;
class NCProject;
class ProjectionModel;

namespace DataSeriesUtilities {

class UpdateProjectVector;

class SwitchModelUpdate : public ModelSwitcher::UpdateProjectData {
public:
  // project is borrowed and must outlive the functor; target is the record
  // of the model the series move to. With fallback a series whose item the
  // target lacks takes the target's default item instead of being left as
  // it was. Throws as the project does for a target it does not have.
  SwitchModelUpdate(NCProject* project, const ProjectVectorData::ModelInfoPtr& target, bool fallback);
  SwitchModelUpdate(const SwitchModelUpdate&) = delete;
  SwitchModelUpdate& operator=(const SwitchModelUpdate&) = delete;
  ~SwitchModelUpdate() override;

  // False leaves the series as it was: an item the target lacks (without
  // the fallback), a contribution the target cannot break down, or a
  // series type the target has no form of.
  bool operator()(ProjectVectorData& data) const override;

private:
  using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
  using PredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;

  void LoadPredictions() const;
  bool SwitchItems(ProjectVectorData& data, const ProjectionModel& source) const;
  bool SwitchBatch(ProjectVectorData& data, const ProjectionModel& source) const;
  bool SwitchContribution(ProjectVectorData& data, const ProjectionModel& source) const;
  void UseDefaultItem(ProjectVectorData& data) const;

  NCProject* project;
  ModelHold targetModel;
  mutable PredictionsHold predictions;
  // Per batch of the target's predictions, the position of its name among
  // the prediction set's batch names.
  mutable NCIntegralVector<int, -99> predictionBatches;
  ProjectVectorData::ModelInfoPtr target;
  mutable bool predictionsLoaded = false;
  bool fallback;
  std::unique_ptr<UpdateProjectVector> reresolve;
};

}  // namespace DataSeriesUtilities
