#pragma once
// The prediction-set state of the open project: the predictions of the
// active model for each dataset once computed (index 1 the primary dataset,
// 2 and up the prediction sets), which of them are active for plots and
// lists, whether the workset (0) is among them, and predictions of other
// models keyed by model number. The project object replaces the whole state
// when another model becomes active. User-interface thread only.
#include <map>
#include <memory>
#include <vector>

#include "model/predictions/NCPredictions.h"
#include "utilities/OvPointer.h"

class NCProject;

class PredictionSetSource {
public:
  typedef OvPointer<NCPredictions, MemberFuncDeleter<NCPredictions>> PredictionsPtr;

  PredictionSetSource(const PredictionsPtr& predictions, NCProject* project, int datasetNumber)
      : predictions(predictions), project(project), datasetNumber(datasetNumber) {}

  PredictionsPtr predictions;
  NCProject* project;  // not owned
  int datasetNumber;
  bool active = false;
};

class OzmiraPredictions {
public:
  typedef std::shared_ptr<PredictionSetSource> SourcePtr;

  // `count` empty positions for `model`; the workset starts active.
  OzmiraPredictions(int count, int model);
  ~OzmiraPredictions();

  // Takes over one use of predictions; index is 1-based. Another model's
  // sources go to its own list.
  SourcePtr Store(NCPredictions* predictions, NCProject* project, int index, int model);
  // Null when not computed; model 0 is this state's own model.
  PredictionSetSource* Find(int index, int model) const;
  // 0 first when the workset is active, then the active indexes ascending.
  std::vector<int> GetActive() const;
  // Indexes without a computed source are ignored.
  void SetActive(const std::vector<int>& indexes);
  // Drops the given indexes (never index 1); later sources move down.
  void Remove(const std::vector<int>& indexes);

  int GetModelNumber() const { return modelNumber_; }
  int GetCount() const { return static_cast<int>(sources_.size()); }

  OzmiraPredictions(const OzmiraPredictions&) = delete;
  OzmiraPredictions& operator=(const OzmiraPredictions&) = delete;

private:
  std::map<int, std::vector<SourcePtr>> otherModels_;
  std::vector<SourcePtr> sources_;
  bool worksetActive_ = true;
  int modelNumber_;
};
