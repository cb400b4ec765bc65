#pragma once
// Builds the datasets of a batch-level project from an observation-level
// batch project: one row per batch, and per source batch model (usually one
// per phase) the columns its recipe asks for: batch conditions, duration,
// end point, scores and raw values at each point of the model's aligned
// maturity grid, and per-batch summaries of its variables.
//
// The builder reads the selection record and the projects without owning
// them. The column builders (CreateBatchLevel.cpp, the simple columns and
// the per-model cache; CreateBatchLevelTrajectories.cpp, the trajectory and
// summary columns) append at the right end of the dataset being assembled;
// CreateBatchLevelProject.cpp creates the project and
// CreateBatchLevelSecondary.cpp adds datasets to an existing one.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class BatchInfoVector;
class CreateBatchLevelCallback;
class CreateBatchLevelComponents;
class CreateBatchLevelInfo;
class DatasetComponents;
class ModelInfo;
class ModelPredictionBase;
class NCBatchModel;
class NCDataContainerBase;
class NCDataSet;
class NCPredictions;
class NCProject;
class NCProjectOptions;
class ObservationInfo;
class OvStreamSource;
class PredSetManipulator;
class VariableInfo;

class CreateBatchLevel {
public:
  // For a new batch-level project (Execute).
  CreateBatchLevel(NCProject* obsProject, CreateBatchLevelComponents* components);
  // For datasets added to the existing batch-level project levelProject:
  // the record's models become levelProject's source models.
  CreateBatchLevel(NCProject* obsProject, NCProject* levelProject, CreateBatchLevelComponents* components);
  CreateBatchLevel(const CreateBatchLevel&) = delete;
  CreateBatchLevel& operator=(const CreateBatchLevel&) = delete;
  virtual ~CreateBatchLevel();

  void SetCallback(CreateBatchLevelCallback* callback) { this->callback = callback; }

  // Creates the batch-level project on the record's target source, saves
  // it and records it in every source model; the caller owns the result.
  // NCError on failure; a failure before the new project is saved leaves
  // the target source as it was given and no source model changed. When
  // only the final save of the observation level fails, the new project is
  // complete and linked on its target, released here, and NCError says so.
  NCProject* Execute(const NCProjectOptions* options);

  // Two-project builder only. Fills parts with the batch-level dataset of
  // the observation-level data in container (a dataset or a prediction
  // set), each source model running its recipe as stored for this
  // batch-level project, on predictions for the container's observations.
  void ExecutePredictionSet(DatasetComponents& parts, const NCDataContainerBase* container);
  // Adds the batch-level dataset of observation-level dataset number to the
  // batch-level project under name (null or empty: the record's name, else
  // a free name made from the dataset's own), filtered as the batch-level
  // project filters and with its generated variables; flag goes to
  // NCProject::CreateDataset. NCError for a number the observation level
  // lacks and when the dataset cannot be made.
  void CreateBatchLevelSecondaryDataset(int number, const char* name, bool flag);
  // The same for the observation-level project's prediction set, named by
  // the record.
  void ExecutePredictionSet();

  // One statistic (its mask bit) over the present values; -99 when it
  // cannot be formed (the slope against the positions 1, 2, 3, ...).
  static float SummaryStatistic(const NCDataVector<float>& values, int bit);
  // The maturity as it stands in column names: "%g" with a point.
  static CString MaturityText(float maturity);

private:
  using Matrix = NCDataMatrix<float>;
  using Descriptors = std::vector<VariableInfo*>;
  using Observations = std::vector<ObservationInfo*>;

  void SetUpComponents(DatasetComponents& parts) const;
  // The columns of one model's recipe (after its cache is filled).
  void AddModelColumns(DatasetComponents& parts, const NCDataContainerBase& container, const NCBatchModel& model,
                       const CreateBatchLevelInfo& recipe, const ModelPredictionBase* prediction,
                       const PredSetManipulator* editor);
  // Filter and generated variables of the batch-level project for a new
  // dataset of it.
  void CompleteSecondaryDataset(NCDataSet* created) const;
  // Predictions (one use for the caller) of the model for the editor's set
  // trimmed to the model's phase; droppedBatches gets the batches trimming
  // removed. Null with refused when the trimming refused the data, with
  // emptied when it left no observation.
  const NCPredictions* PredictEditedSet(const NCBatchModel& model, const PredSetManipulator& editor,
                                        const BatchInfoVector* batches, bool& refused, bool& emptied);
  CString FreeDatasetName(const CString& wanted) const;
  void AddBatches(Matrix& matrix, Observations& observations, const NCDataContainerBase& container);
  void CacheModelData(const ModelPredictionBase* prediction, const NCDataContainerBase& container, const NCBatchModel& model);
  void AddBatchConditions(Matrix& matrix, Descriptors& descriptors, const NCDataContainerBase& container, int block);
  void AddDuration(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction);
  void AddEndPoint(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                   const PredSetManipulator* predSetEditor);
  void AddScores(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction, int component);
  void AddVariables(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction, int term,
                    const NCBatchModel& model);
  void AddExclVariables(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                        int position, const NCDataContainerBase& container, const NCBatchModel& model);
  void AddExclVariable(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                       int position, const NCDataContainerBase& container, const NCBatchModel& model);
  void AddSummary(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction, int summaryMask,
                  int term, const NCBatchModel& model);
  int TranslateVarIndex(int position, const NCDataContainerBase& container) const;

  void CreateProject(OvStreamSource* source, NCProject*& project, const NCProjectOptions* options);
  void SetLogText(NCDataSet* dataSet);
  // Builds dataset number (1 or a secondary dataset) of the observation
  // level into project; the editor works on its own prediction set.
  void BuildDataset(NCProject& project, int number, PredSetManipulator& editor);
  // Checks made before anything is created (datasets and recipes).
  void CheckBeforeCreation() const;
  void RecordInSourceModels(const NCProject& created);

  // Cache helpers: the row of model batch i (from 1), 0 when the batch has
  // no row; identifiers of a new column with the carried ones left empty.
  int RowOfModelBatch(int i) const;
  // Appends n missing columns; the first new column's index.
  static int AppendMissingColumns(Matrix& matrix, int n);
  std::vector<CString> NewColumnIDs(const CString& name, const CString& phase, const CString& maturity,
                                 const CString& source) const;
  bool Fills(bool (CreateBatchLevelCallback::*question)(int)) const;
  int CurrentModelNumber() const;
  CString ObservationProjectPath() const;

  NCProject* obsProject;
  NCProject* levelProject;
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataset;
  NCIntegralVector<int, -99> batchRows;
  int secondaryIDCount = 0;
  CreateBatchLevelComponents* components;
  std::unique_ptr<ModelInfo> modelInfo;
  std::unique_ptr<NCIntegralVector<int, -99>> batchLengths;
  NCIntegralVector<int, -99> modelBatches;
  NCIntegralVector<int, -99> uncoveredRows;
  NCIntegralVector<int, -99> droppedBatches;
  CString phaseName;
  const NCDataVector<float>* maturityGrid = nullptr;
  Matrix modelData;
  std::unique_ptr<NCIntegralVector<int, -99>> batchStarts;
  CreateBatchLevelCallback* callback = nullptr;
};
