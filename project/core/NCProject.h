#pragma once
// The in-memory project of one project file. It owns the project's variable
// and observation lists, knows the stream source of the file, keeps the
// small per-project state (name, identity, options, batch import settings,
// class and batch names, the connected project) and hands out datasets,
// loading each from its stream on first use and writing it back on Save.
// The models come from ProjectModels; datasets, pipes and models call back
// through NCProjectBase and ModelProject.
//
// Every open project is listed once in a process-wide list; a project is
// reference counted and deleted by its last DecrementUseCount. Changes are
// broadcast from the project's registered part (see Broadcasts).
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "model/project/ProjectModels.h"
#include "platform/classlib/CString.h"
#include "project/options/NCProjectOptions.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"

template <typename T>
class NCDataMatrix;
class ConfigurationSection;
class NCDataSetInfo;
class WSSpecDiff;
class CVGroups;
class NCPredictions;
class NCPredSet;
class PredSetManipulator;
class PredictiveModel;
class PipeFrontFixedData;
class ColumnTerms;
class NCStringVector;
class AdaptiveModelOptions;
class AdaptivePipe;
class PSData;

class NCProject : public ProjectModels, public ConstructDestructMessage, public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Messages of the project, beside those of the model list.
  enum ProjectBroadcasts : std::uint32_t {
    PredictionsInvalid = 64,
    DataSetAboutToBeDeleted = 0x80,
    DataSetAdded = 0x100,
    ProjectInitialized = 0x200,
    ProjectSaved = 0x400,
    PrimaryDataSetTransposed = 0x800,
    ProjectMadeActive = 0x1000,
    ProjectClosing = 0x2000,
    ConnectedProjectAboutToOpen = 0x4000,
    ProjectOptionsChanged = 0x8000,
    PredictionSetChanged = 0x10000,
    ProjectOpened = 0x20000
  };

  // The identifier that means none.
  static constexpr unsigned long NoIdentifier = 0xC271D501ul;

  // Neither announced nor listed; one use for the creator.
  NCProject();
  NCProject(const NCProject&) = delete;
  NCProject& operator=(const NCProject&) = delete;

  // ---- opening, the list of open projects, use counts
  // A new, announced and listed project on a source that holds a project
  // file; the caller owns one use. Throws NCError when it cannot be
  // initialised (the source is cleaned up).
  static NCProject* GetProject(OvStreamSource* source, bool announce);
  // An open project of that identity (and path), with one more use, or the
  // connected project's file opened: the given path first, then the file of
  // that name in this project's folder. Null with onlyIfOpen, when a
  // listener refuses or no source can be made. Throws NCError when the file
  // is missing or holds another project.
  NCProject* GetProject(const char* path, unsigned long id, bool unused, bool onlyIfOpen) const;
  // Binds the project to source and reads (create false) or writes (create
  // true) its basic streams; false after telling the user on failure.
  bool Init(OvStreamSource* source, bool create);
  // Why the last Init failed (empty when it did not); for a write, with the
  // system's reason (a full disk, a lost device).
  const CString& GetInitFailure() const { return initFailure; }
  // Reads only the project stream and the version record.
  bool ReadHeadersAndVersion(OvStreamSource* source);
  // 0 for a complete project file; see ProjectFileChecks.
  static int IsOnlineProject(const OvStreamSource* source);

  static const std::vector<NCProject*>* GetProjects();
  void AddProject();
  void RemoveProject();
  // Before the project is closed without saving: no live dataset of it
  // writes its unsaved changes when it is let go.
  void DiscardDataSetChanges();
  void IncrementUseCount() const { ++useCount; }
  void DecrementUseCount() const;

  // ---- identity and messages
  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;
  void SetActiveProject();
  // The data of the message being broadcast, for its listeners: what the
  // message's table says its parameter points to (null for none).
  const void* GetBroadcastData() const { return broadcastData; }

  // ---- name and simple state
  // The title of the project file; remembered when it changed.
  CString GetName() const;
  void SetName(const char* text) const { name = text != nullptr ? text : ""; }
  const std::vector<CString>& GetDataSetNames() const { return dataSetNames; }
  // Throws InvalidArgument outside 1 .. the number of names.
  CString GetDataSetName(int number) const;
  const std::map<unsigned long, CString>& GetBatchNames() const { return batchNames; }
  const std::list<OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>>& GetTemporaryDataSetList() const {
    return temporaryDataSets;
  }
  const NCProjectOptions* GetProjectOptions() const { return &projectOptions; }
  void GetProjectOptions(NCProjectOptions* copy) const;
  void SetProjectOptions(const NCProjectOptions& options);
  void SetBatchInfoDirty(bool dirty) const { batchInfoDirty = dirty; }
  bool GetIsBatchInfoDirty() const { return batchInfoDirty; }
  void SetCheckPredictionsetMissing(bool check) { checkPredictionsetMissing = check; }
  bool IsWSCProject() const { return isWSCProject; }
  int GetCreatorProjectVersion() const { return creatorProjectVersion; }
  CString GetConnectedProjectPath() const { return connectedProjectPath; }
  // Whether Save has anything to write beyond the records it always writes.
  bool IsDirty() const override;

  // ---- NCProjectBase
  void DeleteAllModels(const NCIntegralVector<unsigned long, 0>* variableIDs) override;
  void DumpCachedPredictions(int model) const override;
  void DeletePredictionset() override;
  bool GetCacheState() const override { return projectOptions.cacheState; }
  const std::vector<CString>& GetClassNames() const override { return classNames; }
  void SetClassNames(const std::vector<CString>& names) override;
  const NCDataSet* GetDataSet(int number) const override;
  OvStreamSource* GetDataSource() override { return dataSource; }
  OvStreamSource* GetDataSource() const { return dataSource; }
  const NCVariables* GetVariables() const override { return variables.get(); }
  NCVariables* GetVariables() override { return variables.get(); }
  const NCObservations* GetObservations() const override { return observations.get(); }
  NCObservations* GetObservations() override { return observations.get(); }
  const BatchImportSettings* GetBatchImportSettings() const override { return &batchImportSettings; }
  void SetBatchImportSettings(const BatchImportSettings* settings) override;
  CString GetStreamName(StreamTypes type, int number) const override;
  bool IsUpperLevel() const override;
  bool IsBatchProject() const override;
  bool Save() const override;
  bool SaveDataSet(const NCDataSet* dataSet) const override;
  void SetIsDirty(bool dirty) override { isDirty = dirty; }
  int GetTransformState() override { return transformState; }
  void SetTransformState(int state) override { transformState = state; }
  SpectralModel* GetSpectralModel(StreamTypes& type) const override;
  bool SaveSpectralModel(const SpectralModel* model, StreamTypes type) override;
  void SetConnectedProjectPathAndID(unsigned long id, const char* path, int numberOfModels) override;
  unsigned long GetObservationLevelProjectID() const override {
    return IsBatchProject() ? NoIdentifier : connectedProjectID;
  }
  CString GetObservationLevelProjectPath() const override {
    return IsBatchProject() ? CString() : connectedProjectPath;
  }
  ConfigurationSection* GetProjectSettings(const char* sectionName) override;
  const ConfigurationSection* GetProjectSettings(const char* sectionName) const;
  int GetNumObservationLevelModels() const override { return numObservationLevelModels; }
  void ConnectedProjectChanged(unsigned long oldID, unsigned long newID, const char* path, bool flag) override;
  unsigned long GetProjectID() const override { return projectID; }
  NCDataSet* CreateDataset(DatasetComponents* components, bool temporary) override;

  // ---- datasets
  // Dataset number with one use for the caller; null when there is none.
  NCDataSet* GetDataSet(int number);
  // The primary dataset kept loaded for the next GetDataSet(1) is let go
  // (read again when next asked for), unless it holds unsaved edits. When
  // others still hold it, its values leave memory while its stored record
  // holds them (NCDataSet::ReleaseValues) and come back on first use.
  void ReleaseKeptPrimaryDataSet() const;
  // Asks the primary dataset, when in memory, to let its values go once a
  // pipe's front holds its table (NCDataSet::LetValuesGoOncePiped).
  void LetPrimaryValuesGoOncePiped(bool ask) const;
  // Deletes dataset number and its streams once the listeners agreed;
  // the observation descriptions stay with keepObservationInfos.
  void DeleteDataSet(int number, bool keepObservationInfos);
  void DeleteAllTemporaryDataSets();
  int GetNumDataSets() const;
  int SearchNumDataSets() const;
  // The number at a 1-based position among stored and temporary datasets,
  // ascending; -1 past the end.
  int GetDataSetNumber(int position) const;
  int GetDataSetNumberNoTemps(int position) const;
  CString GetDataSetStreamName(const NCDataSet* dataSet) const;
  // The summary of dataset number, owned by the caller; null for none.
  NCDataSetInfo* GetDataSetInfo(int number) const;
  // The rows and columns of dataset number without reading its values: a
  // dataset in memory counts as it is now, a stored one by the summary
  // written with it. False when neither is at hand.
  bool GetDataSetShape(int number, int& rows, int& columns) const;
  // The observations' and variables' IDs of dataset number without reading
  // its values: a dataset in memory gives its own, a stored one those of its
  // record (the value table passed over). False when neither is at hand.
  bool GetDataSetIDs(int number, NCIntegralVector<unsigned long, 0>& observationIDs,
                     NCIntegralVector<unsigned long, 0>& variableIDs) const;
  // A few columns of dataset number: a dataset whose values are in memory
  // gives them from there, one whose values are not (a stored dataset not
  // loaded, or one that let them go) from its record, only those columns
  // read, not the whole table and no dataset made of it.
  bool GetDataSetColumns(int number, const std::vector<unsigned long>& variables,
                         NCIntegralVector<unsigned long, 0>& observationIDs,
                         NCDataMatrix<float>& columns) const override;
  // Throws NCError when the summary cannot be written.
  void SaveDataSetInfo(const NCDataSetInfo* info) const;
  CString GetFirstFreeDataSetStreamName() const;
  // Swaps the roles of the primary dataset's variables and observations;
  // the other datasets go. Models and the prediction set cannot be removed
  // by the project yet: while there are any, NCError refuses the change.
  void TransposePrimaryDataSet();

  // Why GetModel gave no model: "Model %i does not exist." for a number the
  // project does not list, "Model %i could not be read. The project file
  // seems to be corrupt." for a listed model that did not load.
  CString GetModelUnavailableText(int number) const;

  // ---- deleting models
  // Deletes model number, with the models that use its results, once the
  // listeners and the user agreed; a negative number deletes the class
  // group of that mother. asked is shared by the deletions of one user
  // operation, so that the question about connected batch-level projects
  // is put once. False when the deletion was refused.
  bool DeleteModel(int number, bool& asked);
  // Deletes the class models of number's group one by one; an orphaned
  // mother workset goes without questions. False at the first refusal.
  bool DeleteModelGroup(int number, bool& asked);
  // What DeleteModel(number, asked) would ask about the connected
  // batch-level projects of number and the models going with it, asked
  // before a caller lets go of anything of the model: true when nothing
  // needed asking or the user agreed (asked is then set when the question
  // was put, so the deletion does not put it again).
  bool ConfirmDeleteModel(int number, bool& asked);
  // The class models of number's group, ascending: for a negative number
  // the group of that mother; for a positive number the class models that
  // share its workset (withSelf puts number in, also when it is no class
  // model).
  std::vector<int> ClassGroupModels(int number, bool withSelf) const;

  // ---- connected projects (NCProjectConnectedProjects.cpp)
  // In an observation-level (batch) project: the active batch-level
  // project; empty / NoIdentifier in any other project.
  CString GetActiveBatchLevelProjectPath() const;
  unsigned long GetActiveBatchLevelLevelProjectID() const;
  // Makes model the final model and path the active batch-level project.
  void SetActiveBatchLevelProject(int model, const char* path, unsigned long id);
  // Called before the project file path is deleted: drops the links to it,
  // asking first when this project loses its observation-level project
  // (confirmed: asked already in this operation). False when the user
  // declined; nothing changed then.
  bool TryRemoveConnectedProject(const char* path, bool& confirmed);

  // ---- hierarchical models (NCProjectHierarchicalModels.cpp)
  // Makes model number export kind (flags of the record's hierarchical base
  // type; 0 ends the export). The top models reading the present export go
  // first, after one question. True when the model now exports kind; NCError
  // when the primary dataset cannot be loaded.
  bool SetHierarchicalBaseModel(int number, int kind);

  // ---- class-model groups (NCProjectModelGroups.cpp)
  // Makes a group (target NoIdentifier: a new one with its own mother
  // workset) from the models of the group of source, each changed by diff
  // (null: unchanged); type 255 keeps each model's type. made (may be null)
  // receives the new model numbers. True when a model was made; NCError
  // when the new mother cannot be stored.
  bool CopyModelGroup(unsigned long source, unsigned long target, std::list<int>* made, const WSSpecDiff* diff,
                      ModelTypeE::CombinedType type);
  // Carries the change of one workset over to every model of the group;
  // a change of the class list rebuilds the group from its mother. changed
  // receives the models made or changed.
  void ApplyDiffToModelGroup(unsigned long worksetID, const WSSpecDiff* diff, std::list<int>* changed,
                             ModelTypeE::CombinedType type);

  // ---- classes, phases
  bool HasPhases() const;
  int GetNumberOfPhases() const;
  CString GetClassPhaseName(int number) const;
  int GetClassPhaseNumber(const CString& text) const;
  // Removes the rows the model's phase trimming excludes; worksets carry no
  // trimming yet, so the data stay as they are.
  void TrimPhase(int phase, int model, NCIntegralVector<unsigned long, 0>& observationIDs,
                 NCIntegralVector<unsigned long, 0> variableIDs, NCDataMatrix<float>& data) const;
  bool IsPhaseTrimmed(int phase, int model) const;

  // ---- identifiers
  // Identifier columns of the lists; each marks the project changed.
  void AddSecondaryObservationID(const char* label);
  void RemoveSecondaryObservationID(const char* label);
  void AddSecondaryVariableID(const char* label);
  // Removes descriptions that no stored or temporary dataset refers to,
  // when the lists have grown well beyond what is in use, and saves.
  void GarbageColectVarObsIDs();

  // ---- cross-validation groups (NCProjectCVGroups.cpp)
  // Applies the settings to unfitted model number and stores them; NCError
  // for a fitted or missing model, settings that give one group, or a
  // failed write.
  void SetCVGroups(int model, const CVGroups& groups);
  // The stored settings of the model, else the defaults of its record
  // (fitted) or of the project options.
  CVGroups GetCVGroups(int model) const;
  // The group of each observation of the model, fitted or not; groups is
  // the number of groups.
  NCIntegralVector<int, -99> GetCVGroupsVector(int model, int& groups) const;

  // ---- predictions and the prediction set (NCProjectPredictions.cpp)
  // Predictions of the model for the prediction set, cached under the model
  // number (-number when trimmed to a batch model's phase); one use for the
  // caller. Null when the model cannot predict.
  const NCPredictions* GetPredictions(int model, bool trimToPhase) const;
  // Predictions of the model for the given data, never cached; the data and
  // variable IDs may grow by the class columns of a discriminant model.
  // With rows, the predictions are those of the rows of data it names (in
  // ascending order), as if they were the data: the observation IDs, offsets and
  // texts name the picked rows, and a part of a large table is predicted
  // without a copy of its rows, its trimming counting their places in data.
  const NCPredictions* GetPredictions(int model, NCDataMatrix<float>* data,
                                      NCIntegralVector<unsigned long, 0>* variableIDs,
                                      const NCIntegralVector<unsigned long, 0>* observationIDs,
                                      float missingTolerance, bool applyTrimming, const PipeFrontFixedData* fixed,
                                      const ColumnTerms* terms, const char* title,
                                      std::map<int, OvPointer<const NCPredictions>>* hierarchical,
                                      const NCDataMatrix<float>* offsets, const ColumnTerms* offsetTerms,
                                      std::map<unsigned long, float>* centring, const NCStringVector* texts,
                                      const NCIntegralVector<int, -99>* rows = nullptr) const;
  // Predictions of the model for the data set at that position (1 the
  // dataset, 2 on the sets imported for prediction, GetDataSetNumber),
  // never cached; the rows are kept to the model's batch phase as
  // TrimPredictionData does. Null when the set or the model is missing or
  // no row is left.
  const NCPredictions* GetDataSetPredictions(int model, int position, bool trimToPhase) const;
  // Keeps the rows of the model's batch phase and trims them as the phase.
  void TrimPredictionData(int model, bool trimToPhase, NCIntegralVector<unsigned long, 0>& observationIDs,
                          NCIntegralVector<unsigned long, 0>& variableIDs, NCDataMatrix<float>& data) const;
  // The project's prediction set, read or built from dataset 1 on first
  // use; one use for the caller. A stored set that shares no variable with
  // dataset 1 is rebuilt from it (the user is told; the stored set stays).
  NCPredSet* GetPredSet();
  const NCPredSet* GetPredSet() const;
  // A new editor (owned by the caller) on the set or, with ownCopy, on a
  // private copy of it.
  PredSetManipulator* GetPredSetManipulator(bool ownCopy);
  // The editor's set becomes the project's and is stored when changed; a
  // null editor deletes the stored set.
  void SavePredSet(const PredSetManipulator* editor, bool noWrite);
  void UpdatedPredSet(const PredSetManipulator* editor);

  // ---- adaptive predictions (NCProjectAdaptivePredictions.cpp)
  // The model's options as kept, stored or, for a model without any, the
  // defaults adapting all its X terms; owned by the caller, null when the
  // model does not exist.
  AdaptiveModelOptions* GetAdaptiveModelOptions(int model) const;
  // Replaces the model's options (null: forgets them) and stores a copy;
  // a pipe adapted so far is dropped.
  void SetAdaptiveModelOptions(const AdaptiveModelOptions* options, int model);
  // Predictions of the model adapt from now on. Without restart the pipe
  // adapted so far (kept or stored) goes on; with restart a new one starts
  // and the stored state goes. False when the model does not exist or the
  // stored state cannot be read; NCError in a batch project.
  bool AdaptivePredictionsOn(int model, bool restart);
  // Off, keeping options and pipe for a later On; forget drops both.
  void AdaptivePredictionsOff(int model, bool forget);
  bool IsUsingAdaptivePredictions(int model) const;
  // The model's adaptive pipe, kept also while switched off; not owned by
  // the caller.
  AdaptivePipe* GetAdaptivePipe(int model) const;
  // Stores the state of the model's adaptive pipe; true when there is none.
  bool SaveAdaptivePipe(int model);

  // ---- the memory lock
  void LockModelsAndDatasetsInMemory() const { ++lockCount; }
  void ReleaseLockedModelsAndDatasets() const;

  // ---- the project stream
  // Both throw NCError with the reason when the stream cannot be read or
  // written.
  virtual void ReadState();
  virtual void SaveState() const;

protected:
  ~NCProject() override;

  // ProjectModels hooks.
  void Announce(Broadcasts message, const void* what) override;
  bool IsMemoryLocked() const override { return lockCount > 0; }
  // The model object of a record's model type (NCProjectModelTypes.cpp).
  ProjectionModel* CreateModel(const ModelInfo& info, int number) override;
  // A replaced workset's model and a model depending on a changed one go
  // through the listeners like any deletion.
  bool DeleteModelForReplacement(int number, const char* caption) override;
  bool DeleteDependentModel(int number, bool& asked) override;
  // The stored groups of an unfitted model just loaded; one group is
  // accepted here.
  void ApplyCVGroups(ProjectionModel& model, int number) override;

  // Messages of datasets (NCProjectBatchConditions.cpp): the project hears
  // of merges, so that an upper-level project can carry new variables of
  // its primary dataset down as batch conditions.
  void InitBroadCastMap();
  bool HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper, bool registerOnly);
  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override;
  // Queues the propagation on sync when a merge adds variables to dataset 1
  // of this upper-level project.
  void OnBCMergeDataSets(NCDataSet* dataSet, long parameter, SyncClass* sync);

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }
  bool UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool ReadStreamDirectory(std::istream& is);

private:
  typedef OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> DataSetHold;
  typedef OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>> PredictionsHold;

  // Broadcasts a message with its data for the listeners.
  void Send(std::uint32_t message, std::int32_t value, const void* what, SyncClass* sync) const;
  void InitDatasets();
  // The identifiers the opened project holds (its own, its variables',
  // observations' and batches', its models' worksets') are not handed out
  // again by this run, whichever run made them.
  void ReserveStoredIdentifiers() const;
  // One object from or to a named stream; the bool false is thrown on
  // failure, and a read that fails leaves its reason in readFailure.
  void TryToRead(UStreamBase& object, const char* streamName) const;
  void TryToWrite(const UStreamBase& object, const char* streamName) const;
  // The project stream and a dataset summary as the members above them
  // read and write them: the bool false is thrown on failure.
  void ReadProjectStream() { TryToRead(*this, GetStreamName(ProjectStream, 0).GetString()); }
  void WriteProjectStream() const { TryToWrite(*this, GetStreamName(ProjectStream, 0).GetString()); }
  void WriteDataSetInfo(const NCDataSetInfo* info) const;
  bool ReadOldLayout(std::istream& is, int version);
  std::vector<int> StoredDataSetNumbers() const;
  std::vector<int> TemporaryDataSetNumbers() const;
  NCDataSet* FindLiveDataSet(int number) const;
  void KeepLocked(NCDataSet* dataSet) const;
  NCDataSet* BuildDataSet(DatasetComponents& components, bool temporary, bool secondary, bool modelsButNoDataSet,
                          std::size_t& namedIndex);
  // The question's details: which top models go when number's export changes.
  static CString HierarchicalDependantsText(int number, const std::vector<int>& dependants);
  // Appends to data the exported variables of the top model's base models
  // that it uses, predicted for the new rows; the base models' predictions
  // go into kept when given. False when a base model cannot predict.
  bool AddHierarchicalData(const ProjectionModel* top, const ModelInfo* info, NCDataMatrix<float>* data,
                           NCIntegralVector<unsigned long, 0>* variableIDs,
                           const NCIntegralVector<unsigned long, 0>* observationIDs, float missingTolerance,
                           bool applyTrimming, const PipeFrontFixedData* fixed, const ColumnTerms* terms,
                           std::map<int, PredictionsHold>* kept) const;
  // Batch conditions (NCProjectBatchConditions.cpp). Runs after a merge:
  // the variables dataset 1 gained since variableCountBefore become batch
  // conditions of the observation-level project; failures are told to the
  // user, the merge stays.
  void PropagateBatchConditions(int variableCountBefore);
  // On the observation-level project: the last newVariableCount variables
  // of the upper-level dataset become batch conditions, their values taken
  // by batch name. True when one was added; NCError when dataset 1 or its
  // batch list cannot be had or the dataset cannot be saved.
  bool AddBatchConditions(const NCDataSet* upperLevelDataset, int newVariableCount);
  // The batch-level links of the models to oldID renamed or copied; true
  // when a record changed.
  bool UpdateBatchLevelLinks(unsigned long oldID, unsigned long newID, const char* path, bool add);
  // Deleting models (NCProjectDeleteModels.cpp).
  bool PrivateDeleteModel(int number, const char* caption, bool& asked);
  // Asks once per operation whether models with connected batch-level
  // projects may go; true when none has any or the user agreed.
  bool CheckDeleteModel(const std::vector<int>& models, bool& asked);
  // Removes the model's streams, record and cached results, no questions.
  void UnconditionallyDeleteModel(int number);
  // Models using results of number, directly or indirectly, and the nodes
  // of the PLS tree below it.
  void CollectDeletionDependants(int number, std::set<int>& dependants) const;
  void CollectTreeDependants(int number, std::set<int>& dependants) const;
  // Takes the live object of that class and number out of the registry.
  bool ForgetLiveObject(ClassID* cls, int number) const;
  void DeleteModelStream(StreamTypes type, int number) const;

  // The data piped through the model's adaptive pipe (owned by the caller;
  // null when nothing was piped), with the offsets after each row and the
  // adapted terms; asks the options' creator for the offset project once.
  PSData* LoadAdaptively(int model, const NCDataMatrix<float>* data,
                         const NCIntegralVector<unsigned long, 0>* variableIDs,
                         const NCIntegralVector<unsigned long, 0>* observationIDs, float missingTolerance,
                         bool applyTrimming, const PipeFrontFixedData* fixed, const ColumnTerms* terms,
                         NCDataMatrix<float>& offsets, std::unique_ptr<ColumnTerms>& offsetTerms) const;
  // A deleted model's adaptive entry and stored options and pipe state.
  void ForgetAdaptivePredictions(int model);
  void CachePredictions(const NCPredictions* predictions, int key) const;
  const NCPredictions* GetCachedPredictions(int key) const;
  void RemovedCachedPredictions(int model) const;
  void ClearPredictionCache() const;
  // Every cache that depends on the project's data or options: the live
  // models' and predictions' matrices, the prediction cache and the kept
  // primary dataset.
  void CacheClear() const;
  void AddPLSDAData(const PredictiveModel& model, NCDataMatrix<float>& data,
                    const NCIntegralVector<unsigned long, 0>& observationIDs,
                    NCIntegralVector<unsigned long, 0>& variableIDs) const;
  void WritePredSet(const NCPredSet& set) const;
  // Drops the cache and the set; sets still held elsewhere forget the
  // project.
  void ReleasePredictionsAndPredSet() const;
  // The final models as stored until the model list changes them.
  NCIntegralVector<int, -99> FinalModelsToWrite() const;

  std::unique_ptr<NCVariables> variables;
  std::unique_ptr<NCObservations> observations;
  OvStreamSource* dataSource = nullptr;
  mutable CString name;
  // Why the last TryToRead failed, and why the last Init failed.
  mutable CString readFailure;
  CString initFailure;
  // Why the last TryToWrite failed, with the system's reason.
  mutable CString writeFailure;
  mutable int numDataSets = -1;
  int transformState = 0;
  std::vector<CString> dataSetNames;
  std::vector<CString> classNames;
  std::map<unsigned long, CString> batchNames;
  mutable std::unique_ptr<NCDataSetInfo> primaryDataSetInfo;
  mutable DataSetHold primaryDataSetHold;
  mutable bool isDirty = false;
  mutable bool batchInfoDirty = false;
  unsigned long projectID;
  unsigned long connectedProjectID = NoIdentifier;
  int numObservationLevelModels = 0;
  mutable int useCount = 1;
  CString connectedProjectPath;
  NCProjectOptions projectOptions;
  OvPointer<ConfigurationSection> projectSettings;
  BatchImportSettings batchImportSettings;
  int creatorProjectVersion = 0;
  bool checkPredictionsetMissing = true;
  std::list<DataSetHold> temporaryDataSets;
  bool isWSCProject = false;
  mutable std::set<NCDataSet*> lockedDataSets;
  // Datasets whose stored observation list names observations the project
  // does not hold: reported once, then refused quietly.
  mutable std::set<int> damagedDataSetsReported;
  mutable int lockCount = 0;

  // The model list is rebuilt after the project stream is read, so the
  // stored active and final models wait here until it is.
  int storedActiveModel = 0;
  NCIntegralVector<int, -99> storedFinalModels;
  NCIntegralVector<int, -99> finalModelsAtRead;
  mutable const void* broadcastData = nullptr;
  mutable bool projectStarted = false;
  // Each entry holds one use of its predictions.
  mutable std::map<int, const NCPredictions*> predictionCache;
  // One use of the project's prediction set once loaded.
  mutable NCPredSet* predSet = nullptr;
  // Adaptive predictions set up since opening, by model number.
  struct AdaptiveEntry {
    std::shared_ptr<AdaptiveModelOptions> options;
    std::shared_ptr<AdaptivePipe> pipe;
    bool active = false;  // made with a pipe and not switched off
    bool isAuto = false;  // the pipe re-estimates lambda
  };
  std::map<int, AdaptiveEntry> adaptiveModelOptions;
};

// Keeps every model and dataset the project hands out loaded while alive.
class ModelAndDatsetMemoryLock {
public:
  explicit ModelAndDatsetMemoryLock(const NCProject& project) : project(project) {
    project.LockModelsAndDatasetsInMemory();
  }
  ~ModelAndDatsetMemoryLock() { project.ReleaseLockedModelsAndDatasets(); }
  ModelAndDatsetMemoryLock(const ModelAndDatsetMemoryLock&) = delete;
  ModelAndDatsetMemoryLock& operator=(const ModelAndDatsetMemoryLock&) = delete;

private:
  const NCProject& project;
};
