#pragma once
// What a batch-level dataset is made of: the batch models of the
// observation-level project that give its columns (one recipe each), the
// further datasets that become secondary batch-level datasets, where the new
// project goes and what its primary dataset is called. It also works out
// which dataset variables no source model uses, so that they can be added as
// "excluded variables".
//
// The record holds one use of every model of `models` and owns the lists of
// `availableExcludedVariables`; it cannot be copied, so that no two records
// release the same uses.
#include <vector>

#include "dataset/batch/BatchLevelComponent.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class OvStreamSource;
class ProjectionModel;

class CreateBatchLevelComponents {
public:
  CreateBatchLevelComponents() = default;
  CreateBatchLevelComponents(const CreateBatchLevelComponents&) = delete;
  CreateBatchLevelComponents& operator=(const CreateBatchLevelComponents&) = delete;
  virtual ~CreateBatchLevelComponents();

  // Appends one list per model: the 1-based positions in dataset 1's
  // variable list of the quantitative, non-system variables that no source
  // model has among its X or Y terms. NCError without models.
  void InitAvailableExcludedVariables();
  // One default recipe per model: duration, end point (unless the model's
  // maturity is "$Time"), the requested type for all (a summary gets
  // summaryMask, or mean and standard deviation for 0) and, when asked, all
  // excluded variables. NCError without models.
  void InitDefaultUpperLevelProject(BatchLevelComponent::EType type, bool addExcludedVariables, int summaryMask);
  // The excluded-variable lists and, withDefaults, recipes of all scores.
  void InitialiseFromModels(bool withDefaults);

  // Releases the held model uses and empties `models`.
  void ReleaseModels();

  std::vector<NCIntegralVector<int, -99>*> availableExcludedVariables;
  std::vector<CreateBatchLevelInfo> levelInfos;
  std::vector<int> secondaryDatasets;
  // The caller hands over one use of each.
  std::vector<ProjectionModel*> models;
  OvStreamSource* targetSource = nullptr;  // not owned
  CString datasetName;
  bool keepSecondaryVariableIDs = false;
};
