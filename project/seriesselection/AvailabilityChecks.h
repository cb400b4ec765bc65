#pragma once
// Whether a series can follow its plot to another model or to another
// prediction set. Each check is built for one project and one target,
// applied to the series of one selection and thrown away; what it fetches
// on the way (predictions, batch lists) is fetched at most once.
//
// An item a series leaves at its default (a stored -1) is found in every
// model: it is resolved against the target when the series is used there.
#include <memory>

#include "numeric/containers/NCIntegralVector.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "utilities/OvPointer.h"

class ModelInfo;
class NCPredictions;
class NCProject;
class ProjectionModel;
class ProjectVectorData;

namespace DataSeriesUtilities {

namespace availability {
using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using PredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;
}  // namespace availability

// The kinds of components a series is chosen by exist in the target, unless
// the series exists before the first component.
class CheckIfComponentIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  // project is borrowed; an unknown target has no components.
  CheckIfComponentIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfComponentIsAvailable() override;
  CheckIfComponentIsAvailable(const CheckIfComponentIsAvailable&) = delete;
  CheckIfComponentIsAvailable& operator=(const CheckIfComponentIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  std::unique_ptr<ModelInfo> target;
};

// Both kinds of a pair of components exist in the target.
class CheckIfDoubleCompAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfDoubleCompAvailable(const NCProject* project, int targetModel);
  ~CheckIfDoubleCompAvailable() override;
  CheckIfDoubleCompAvailable(const CheckIfDoubleCompAvailable&) = delete;
  CheckIfDoubleCompAvailable& operator=(const CheckIfDoubleCompAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  std::unique_ptr<ModelInfo> target;
};

// The X term a series shows is an X term of the target; lag series compare
// the unlagged mothers of the lagged terms.
class CheckIfXVarIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfXVarIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfXVarIsAvailable() override;
  CheckIfXVarIsAvailable(const CheckIfXVarIsAvailable&) = delete;
  CheckIfXVarIsAvailable& operator=(const CheckIfXVarIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  const NCProject* project;
  availability::ModelHold target;
};

// The Y term a series shows is a Y term of the target. Series of a phase's
// Y variable are not asked.
class CheckIfYVarIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfYVarIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfYVarIsAvailable() override;
  CheckIfYVarIsAvailable(const CheckIfYVarIsAvailable&) = delete;
  CheckIfYVarIsAvailable& operator=(const CheckIfYVarIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  const NCProject* project;
  availability::ModelHold target;
};

// The observation a model series shows is one of the target's (of its
// predictions for prediction-set series; none when they cannot be made).
class CheckIfObsIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfObsIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfObsIsAvailable() override;
  CheckIfObsIsAvailable(const CheckIfObsIsAvailable&) = delete;
  CheckIfObsIsAvailable& operator=(const CheckIfObsIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  const NCProject* project;
  availability::ModelHold target;
  mutable availability::PredictionsHold predictions;
  std::unique_ptr<ModelInfo> targetInfo;
  mutable bool predictionsFetched = false;
};

// The batch a batch series shows is one of the target's batches (of the
// prediction set's batches the target predicts, for prediction-set series);
// a series of all batches needs a target with batches.
class CheckIfBatchIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfBatchIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfBatchIsAvailable() override;
  CheckIfBatchIsAvailable(const CheckIfBatchIsAvailable&) = delete;
  CheckIfBatchIsAvailable& operator=(const CheckIfBatchIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  void FetchPredictionBatches() const;

  const NCProject* project;
  availability::ModelHold target;
  mutable availability::PredictionsHold predictions;
  // Per batch of the target's predictions, the position of its name among
  // the prediction set's batch names.
  mutable NCIntegralVector<int, -99> predictionBatches;
  // Per batch of the target, the position of its name among the project's.
  NCIntegralVector<int, -99> targetBatches;
  mutable bool predictionBatchesDone = false;
};

// A contribution can be computed with the target: its weights exist there,
// its Y variable, its observations and some of its components too.
class CheckIfContribVectorIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  CheckIfContribVectorIsAvailable(const NCProject* project, int targetModel);
  ~CheckIfContribVectorIsAvailable() override;
  CheckIfContribVectorIsAvailable(const CheckIfContribVectorIsAvailable&) = delete;
  CheckIfContribVectorIsAvailable& operator=(const CheckIfContribVectorIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  availability::ModelHold target;
  mutable availability::PredictionsHold predictions;
  const NCProject* project;
  mutable bool predictionsLoaded = false;
  std::unique_ptr<ModelInfo> targetInfo;
};

// Whether one series of a selection can follow the project to another
// prediction set (the project's current one when asked): series of the
// prediction set's variables need their variable in the set, series of a
// model's predictions the model's predictions too; aligned series and
// predicted contributions cannot follow. Predictions are fetched once per
// model and kept for the following series. What the whole selection needs
// besides (that it shows predictions at all, and is not of aligned series)
// is the caller's to ask.
class CheckIfPredSetChangeIsAvailable : public ModelSwitcher::CheckProjectData {
public:
  explicit CheckIfPredSetChangeIsAvailable(const NCProject* project);
  ~CheckIfPredSetChangeIsAvailable() override;
  CheckIfPredSetChangeIsAvailable(const CheckIfPredSetChangeIsAvailable&) = delete;
  CheckIfPredSetChangeIsAvailable& operator=(const CheckIfPredSetChangeIsAvailable&) = delete;

  bool operator()(const ProjectVectorData& data) const override;

private:
  const NCProject* project;
  mutable availability::PredictionsHold predictions;
  mutable int predictionsModel = 0;
};

}  // namespace DataSeriesUtilities
