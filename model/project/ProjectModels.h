#pragma once
// The models of a project: numbering, the information records kept for
// every model, loading a model from its streams on first use and sharing
// the live one, the active model, the display order of models and class
// groups, and storing a workset (with its pipe, piped data, record and
// default cross-validation groups) as a new or replacing model, with the
// mother workset of a class group and partial models on the way.
//
// Each model lives in the project's streams named by a base name and the
// model number: "ncwsspec", "ncmodelinfo", "ncwsdata", "ncpspipe",
// "ncCVgroups" and, once fitted, "ncmodel". A negative number names the
// mother workset of a class group (its "ncwsspec" and "ncmodelinfo" only).
//
// The project object derives from this class and supplies the dataset-level
// operations; what belongs to later layers (the kinds of model, deleting a
// model, announcing changes, the models built on a model's exported
// results, cross-validation groups, memory locks) comes through the
// virtual hooks at the end.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/options/NCModelOptions.h"
#include "model/project/ModelProject.h"
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ModelTypeE.h"

class ModelInfo;
class ModelTerm;
template <typename T>
class NCDataVector;
class ProjectionModel;

class ProjectModels : public ModelProject {
public:
  // Messages to the objects registered with the project.
  enum Broadcasts : std::uint32_t {
    ModelAboutToBeDeleted = 4,
    ActiveModelChanged = 8,
    NewModelRecord = 16,
    ModelRecordSaved = 32
  };

  ProjectModels();
  ~ProjectModels() override;

  // Reads every "ncmodelinfo" stream and rebuilds the model list and the
  // display order; run when the project opens and after every change of
  // the set of models.
  void InitModels();

  // NCProjectBase.
  int GetNumModels() const override;
  int GetNextFreeModelNumber() const override;
  void SetActiveModel(int number, bool group) override;
  void ComponentsChanged(int number) override;

  // ModelProject.
  PSData* GetPSData(int number) const override;
  const PSPipe* GetPSPipe(int number) const override;
  void SaveModelInfo(const ModelInfo* info, ModelChangeInfo::Changed change) override;
  ModelInfo* GetModelInfo(int number) const override;
  const ProjectionModel* GetModel(int number) const override;
  ProjectionModel* GetModel(int number) override;
  bool IsModelFitted(int number) const override;
  int GetModelNumber(int index) const override;
  const WorksetSpec* GetWSSpec(int number) const override;

  int GetModelIndex(int number) const;
  // 1 plus the largest mother number of the class models' records.
  int GetNextFreeMotherModelNumber() const;
  ModelInfo* GetMotherModelInfo(const ModelInfo* info) const;
  // The mother of the group whose models share the workset ID; 0 for none.
  int GetMotherWorksetNumber(unsigned long worksetID) const;
  int GetNumComponents(int number) const;
  int GetActiveModel() const { return activeModel; }
  // Lets go the project's own hold on the active model's object, which
  // keeps it loaded between uses: it then goes with its last other holder
  // and is read from its record again when next asked for.
  void ReleaseActiveModelHold();
  bool IsModelGroupSelected() const { return modelGroupSelected; }
  // Models by number; a class group as its mother's negative number
  // followed by its models; mothers no model refers to last. Null without
  // models and mothers.
  const NCIntegralVector<int, -99>* GetGroupedModels() const { return groupedModels.get(); }
  void SetModelName(const char* name, int number);
  void SetModelDescription(const char* description, int number);
  // The final models of a batch project: the batch models of number's
  // group (none when number is no batch model); the previous ones lose the
  // mark.
  void SetFinalModels(int number);
  NCIntegralVector<int, -99> GetFinalModels() const { return finalModels; }
  // The mother workset of the record's class group, created (and stored,
  // unless the project is read-only) when missing; null for a record of no
  // group. The caller releases it.
  const WorksetSpec* GetMotherWSSpec(ModelInfo* info);
  // The identifiers of the primary dataset's observations the model uses,
  // in the model's order; empty when the workset, record or dataset is
  // missing.
  NCIntegralVector<unsigned long, 0> GetObsIDsForModel(int number) const;
  // Whether a model of the type (and class) can be made from the workset
  // of model number.
  bool CanSetModelType(int number, ModelTypeE::CombinedType type, int classNumber) const;

  // Stores the workset as a model: its pipe and piped data (both may be
  // null for a mother workset), partialModels > 0 derives that many partial
  // models, null name and description take defaults, type 255 is derived
  // from the pipe, batch lets the record become a batch model, plsTreeParent
  // marks a node of a PLS tree. The workset's number is set. False when
  // nothing was stored; a failed write leaves the project as it was.
  bool SaveWorkSet(WorksetSpec* spec, const PSPipe* pipe, const PSData* data, int partialModels, const char* name,
                   const char* description, ModelTypeE::CombinedType type, bool batch, int plsTreeParent);

  // Sets the X centring offsets of model number's pipe, one per X term of
  // the model; the changed pipe waits among the pending pipes for the next
  // save. NCError when the pipe or model cannot be loaded or the count
  // differs.
  void SetModelXOffset(int number, const NCDataVector<float>& offsets);
  // Pipes changed since the last save, one per model number, each with one
  // use held by the project.
  void QueuePendingPipe(const PSPipe* pipe);
  bool HasPendingPipes() const { return !pendingPipes.empty(); }
  // Writes the pending pipes to their streams in order; false at the first
  // stream that cannot be opened, keeping the pipes not yet written.
  bool WritePendingPipes();

  // For projects written by version 4 or older: gives class groups without
  // a mother a mother number, and the phase models of a batch project the
  // project's class names. Only the records in memory change.
  void UpdateModelInfos();

  // The options every new model starts with.
  const NCModelOptions* GetProjectModelOptions() const { return &projectModelOptions; }
  void SetProjectModelOptions(const NCModelOptions& options) { projectModelOptions = options; }

protected:
  // Whether the project has changes not yet saved; a workset is stored only
  // after they are.
  virtual bool IsDirty() const { return HasPendingPipes(); }
  // The model object for a record's type, constructed on (number, this,
  // the project's model options); null for a type the project cannot make.
  virtual ProjectionModel* CreateModel(const ModelInfo& info, int number);
  // Tells the objects registered with the project; what is a pointer to
  // the message's data.
  virtual void Announce(Broadcasts message, const void* what);
  // Removes model number before a workset replaces it; false when the
  // removal is refused. Here: its streams and its record go.
  virtual bool DeleteModelForReplacement(int number, const char* caption);
  // Deletes model number, which depends on a model being changed; asked is
  // shared by the deletions of one user operation. False when the deletion
  // is refused. Here: as DeleteModelForReplacement.
  virtual bool DeleteDependentModel(int number, bool& asked);
  // Adds to dependants the models that use results of model number,
  // directly or through other models. Here: from the records' source
  // models.
  virtual void CollectModelDependencies(int number, std::set<int>& dependants) const;
  // Lets model number export the results of kind (flags of the record's
  // hierarchical base type; 0 exports nothing) as variables of the primary
  // dataset; false when it cannot. Here: the model exports, and the
  // dataset, the record and the model are stored.
  virtual bool ExportHierarchicalData(int number, int kind);
  // Gives an unfitted model just loaded the project's cross-validation
  // groups; NCError when they cannot be applied. Here: nothing, the model
  // keeps its default groups, which are the ones a save stores.
  virtual void ApplyCVGroups(ProjectionModel& model, int number);
  // Whether a memory lock of the project is alive: while one is, every
  // model GetModel hands out is also held by the project until
  // ReleaseLockedModels.
  virtual bool IsMemoryLocked() const { return false; }
  // Drops the holds taken while memory locks were alive; the project calls
  // it when its last lock ends.
  void ReleaseLockedModels() const;

  // A class group of a batch project is either all batch models, with a
  // mother named "BM", or none, with a mother named "CM": the records of
  // the group of mother number (positive) are brought back to one of the
  // two after a model joined it.
  void UpdateBatchGroupRecords(int mother);

  // Forgets the record of a model whose streams were deleted (the final
  // models go with it when it was one of them) and rebuilds the model
  // list; the active model is cleared when it was this one.
  void ForgetDeletedModel(int number);

private:
  struct StreamBackup;

  bool StreamOfModelExists(StreamTypes type, int number) const;
  CString StreamOf(StreamTypes type, int number) const;
  // Writes the object to the stream; false when it could not be opened or
  // written.
  bool WriteStream(StreamTypes type, int number, const UStreamBase& object);
  bool WriteDefaultCVGroups(int number);
  void DeleteStreamsOf(int number);
  bool SaveWorkSetStreams(WorksetSpec* spec, const PSPipe* pipe, const PSData* data, int partialModels,
                          const char* name, const char* description, ModelTypeE::CombinedType type, bool batch,
                          int plsTreeParent, std::vector<int>& partialNumbers);
  // Phase mode: a batch-level project of an observation-level project with
  // more than one model, whose batch-level phases are more than one.
  bool IsPhaseMode() const;
  void SavePartialModels(const WorksetSpec& full, const std::vector<int>& numbers, ModelTypeE::CombinedType type,
                         bool batch);
  // Range mode: each pass removes the terms whose variables' numeric third
  // identifier lies beyond a threshold that moves down the sorted values.
  void SavePartialRanges(const WorksetSpec& copy, int k, int fullNumber,
                         std::vector<std::function<bool(const ModelTerm&)>>& removes,
                         std::vector<CString>& descriptions) const;
  // The models of a class group, itself included, ascending.
  std::vector<int> GroupOf(const ModelInfo& info) const;
  ProjectionModel* FindLiveModel(int number) const;
  ProjectionModel* LoadModel(int number);
  void KeepModelLocked(ProjectionModel* model);
  // Removes model number's streams and record, taking a loaded model of it
  // out of the registry so that its holders keep it but nobody finds it.
  void RemoveModel(int number);
  void ReportModelFailure(const CString& text) const;

  std::unique_ptr<NCIntegralVector<int, -99>> modelNumbers;
  std::map<int, OvPointer<ModelInfo>> modelInfos;
  std::unique_ptr<NCIntegralVector<int, -99>> groupedModels;
  int activeModel = 0;
  bool modelGroupSelected = false;
  // Keeps the active model loaded.
  ProjectionModel* activeModelHold = nullptr;
  // One use held on each while memory locks are alive.
  mutable std::set<ProjectionModel*> lockedModels;
  NCIntegralVector<int, -99> finalModels;
  std::vector<const PSPipe*> pendingPipes;
  NCModelOptions projectModelOptions;
  // The piped data of the workset stored last, sharing its values with the
  // caller's, for the first GetPSData of that model: the fit that mostly
  // follows takes it instead of reading back what was just written, tens of
  // milliseconds and a fresh copy of the table for a large workset. Taken by
  // that call, and dropped by the next save and when the model's streams go.
  mutable std::unique_ptr<PSData> handedData;
  mutable CString handedDataStream;
  void DropHandedData() const;
};
