#pragma once
// Whether the batch points a contribution series compares (its reference
// and group lists of batch name and maturity) exist in a target batch
// model: the batch must be one of the target's (a reference point without a
// batch name stands for the average trajectory) and the maturity one of its
// maturity values. A target that is not a batch model takes every series.
#include "numeric/containers/NCIntegralVector.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "utilities/OvPointer.h"

class NCPredictions;
class NCProject;
class ProjectionModel;

namespace DataSeriesUtilities {

class CheckBatchContribProject : public ModelSwitcher::CheckProjectData {
public:
  // project is borrowed and must outlive the check. Throws as the project
  // does for a target model it does not have.
  CheckBatchContribProject(NCProject* project, int targetModel);
  CheckBatchContribProject(const CheckBatchContribProject&) = delete;
  CheckBatchContribProject& operator=(const CheckBatchContribProject&) = delete;
  ~CheckBatchContribProject() override;

  // The target's predictions are fetched on the first prediction-set
  // series, once; when they cannot be had, the prediction set counts as
  // having no batches.
  bool operator()(const ProjectVectorData& data) const override;

private:
  using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
  using PredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;

  void LoadPredictions() const;

  ModelHold target;
  mutable PredictionsHold predictions;
  NCProject* project;
  mutable NCIntegralVector<int, -99> predictionBatches;
  NCIntegralVector<int, -99> targetBatches;
  mutable bool predictionsLoaded = false;
};

}  // namespace DataSeriesUtilities
