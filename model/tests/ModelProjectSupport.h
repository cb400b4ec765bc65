/*
 * Lets tests run the real model list against a real project file while recording what the list
 * asks of its project and making chosen steps fail. The project class inherits the list's logic,
 * forwards most project services to a FileProject, and puts recording and switches in front of a
 * few hooks. Its data source can be replaced by the refusing source, which hands out null output
 * streams on demand and otherwise passes calls to the source it wraps. Tests set the public
 * switches before an operation and read the recorded lists after it. Nothing here owns the wrapped
 * objects, so they must outlive the wrappers.
 */
#pragma once
// A project with models for tests: the model list of ProjectModels over a
// FileProject (a real project file) that supplies the variables,
// observations, datasets and streams. Models are made as ReferenceModel.
// Also a stream source that refuses chosen writes once, to show what a
// failed save leaves behind.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataset/testing/FileProject.h"
#include "model/info/ModelInfo.h"
#include "model/project/ProjectModels.h"
#include "model/tests/ReferenceModelSupport.h"
#include "platform/ncutil/NCError.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace modeltest {

// Passes everything to the source under it; the output stream of a name in
// failOnce is refused the first time it is asked for.
class FailingStreamSource : public OvStreamSource {
public:
  // The inner source is only pointed to and is never deleted here. It must not be null, since the
  // forwarding calls use it unchecked.
  explicit FailingStreamSource(OvStreamSource* inner) : m_inner(inner) {}

  std::set<std::string> failOnce;
  // Refuses each call of GetOStream for as long as it is set. Temporary streams and input/output
  // streams still come from the inner source.
  bool failAll = false;

  void DeleteSource(const char* name) const override { m_inner->DeleteSource(name); }
  bool StreamExists(const char* name) const override { return m_inner->StreamExists(name); }
  std::istream* GetIStream(const char* name) const override { return m_inner->GetIStream(name); }
  std::iostream* GetIOStream(const char* name) const override { return m_inner->GetIOStream(name); }
  bool CleanUp() override { return m_inner->CleanUp(); }
  OvStreamSource* GetStreamSource(const char* name) const override { return m_inner->GetStreamSource(name); }
  std::iostream* GetTempIOStream(const char* name) const override { return m_inner->GetTempIOStream(name); }
  std::ostream* GetTempOStream(const char* name) const override { return m_inner->GetTempOStream(name); }
  // A refusal is a null stream, and the inner source is not asked. With "A" in failOnce, the first
  // request for "A" gives null and removes the name, the second reaches the inner source, and a
  // request for "B" is not affected.
  std::ostream* GetOStream(const char* name) const override {
    // Tested first, so names in failOnce are not used up while everything is refused.
    if (failAll) return nullptr;
    auto found = const_cast<FailingStreamSource*>(this)->failOnce.find(name);
    if (found != failOnce.end()) {
      // The interface makes this method const, yet the name has to go so that a retry can succeed.
      // The cast is valid only if the object itself was not defined as const.
      const_cast<FailingStreamSource*>(this)->failOnce.erase(found);
      return nullptr;
    }
    return m_inner->GetOStream(name);
  }
  const char* GetFirstStreamName() const override { return m_inner->GetFirstStreamName(); }
  const char* GetNextStreamName() const override { return m_inner->GetNextStreamName(); }
  const char* GetStreamFileName() const override { return m_inner->GetStreamFileName(); }
  CString GetSourceFileName() const override { return m_inner->GetSourceFileName(); }
  bool IsReadOnly() const override { return m_inner->IsReadOnly(); }

private:
  OvStreamSource* m_inner;
};

class ModelFileProject : public ProjectModels {
public:
  // Keeps a reference, so the base project has to live longer than this object.
  explicit ModelFileProject(FileProject& base) : m_base(base) {}
  ~ModelFileProject() override = default;

  // The models made so far (none while only records are read).
  int modelsCreated = 0;
  // Messages in the order they were announced. They are only recorded: the override does not call
  // the inherited form.
  std::vector<Broadcasts> announced;
  OvStreamSource* source = nullptr;  // null: the base's

  // The hooks a project fills, recorded; unless told otherwise the model
  // list's own forms still run.
  bool memoryLocked = false;
  std::vector<int> dependentDeletions;
  // The addresses of the flags passed in, which tell whether several deletions shared one flag.
  // Use them only for comparison, as a flag may be gone once the call is over.
  std::vector<const bool*> deletionAskedFlags;
  // The number of the one model whose deletion is refused; 0 refuses none as long as no model has
  // that number.
  int refuseDeletionOf = 0;
  std::vector<std::pair<int, int>> exports;
  bool exportFails = false;
  std::vector<int> cvGroupsApplied;
  bool cvGroupsFail = false;

  using ProjectModels::CollectModelDependencies;
  using ProjectModels::ReleaseLockedModels;
  using ProjectModels::UpdateBatchGroupRecords;

  bool IsMemoryLocked() const override { return memoryLocked; }
  bool DeleteDependentModel(int number, bool& asked) override {
    // Recorded before the refusal is decided, so the list also holds the number that was turned
    // down.
    dependentDeletions.push_back(number);
    deletionAskedFlags.push_back(&asked);
    if (number == refuseDeletionOf) return false;
    return ProjectModels::DeleteDependentModel(number, asked);
  }
  bool ExportHierarchicalData(int number, int kind) override {
    exports.emplace_back(number, kind);
    // With exportFails set, the inherited export does not run at all, but the attempt is already
    // in the list.
    return !exportFails && ProjectModels::ExportHierarchicalData(number, kind);
  }
  void ApplyCVGroups(ProjectionModel& model, int number) override {
    cvGroupsApplied.push_back(number);
    // Thrown after the number is recorded and before the inherited form runs, so the model has not
    // been given its groups by this call.
    if (cvGroupsFail) throw NCError(CString("The cross-validation groups do not fit the model."));
    ProjectModels::ApplyCVGroups(model, number);
  }

  void DeleteAllModels(const NCIntegralVector<unsigned long, 0>* ids) override { m_base.DeleteAllModels(ids); }
  void DumpCachedPredictions(int model) const override { m_base.DumpCachedPredictions(model); }
  void DeletePredictionset() override { m_base.DeletePredictionset(); }
  // A fixed answer that does not ask the base project.
  bool GetCacheState() const override { return true; }
  const std::vector<CString>& GetClassNames() const override { return m_base.GetClassNames(); }
  void SetClassNames(const std::vector<CString>& names) override { m_base.SetClassNames(names); }
  const NCDataSet* GetDataSet(int number) const override { return m_base.GetDataSet(number); }
  // The replacement is seen only by code that asks this object for its source. Save and
  // SaveDataSet go straight to the base project, which knows nothing of it.
  OvStreamSource* GetDataSource() override { return source != nullptr ? source : m_base.GetDataSource(); }
  const NCVariables* GetVariables() const override { return m_base.GetVariables(); }
  NCVariables* GetVariables() override { return m_base.GetVariables(); }
  const NCObservations* GetObservations() const override { return m_base.GetObservations(); }
  NCObservations* GetObservations() override { return m_base.GetObservations(); }
  const BatchImportSettings* GetBatchImportSettings() const override { return m_base.GetBatchImportSettings(); }
  void SetBatchImportSettings(const BatchImportSettings* s) override { m_base.SetBatchImportSettings(s); }
  CString GetStreamName(StreamTypes type, int number) const override { return m_base.GetStreamName(type, number); }
  bool IsUpperLevel() const override { return m_base.IsUpperLevel(); }
  bool IsBatchProject() const override { return m_base.IsBatchProject(); }
  bool Save() const override { return m_base.Save(); }
  bool SaveDataSet(const NCDataSet* dataSet) const override { return m_base.SaveDataSet(dataSet); }
  void SetIsDirty(bool dirty) override { m_base.SetIsDirty(dirty); }
  int GetTransformState() override { return m_base.GetTransformState(); }
  void SetTransformState(int state) override { m_base.SetTransformState(state); }
  SpectralModel* GetSpectralModel(StreamTypes& type) const override { return m_base.GetSpectralModel(type); }
  bool SaveSpectralModel(const SpectralModel* model, StreamTypes type) override {
    return m_base.SaveSpectralModel(model, type);
  }
  void SetConnectedProjectPathAndID(unsigned long id, const char* path, int models) override {
    m_base.SetConnectedProjectPathAndID(id, path, models);
  }
  unsigned long GetObservationLevelProjectID() const override { return m_base.GetObservationLevelProjectID(); }
  CString GetObservationLevelProjectPath() const override { return m_base.GetObservationLevelProjectPath(); }
  ConfigurationSection* GetProjectSettings(const char* name) override { return m_base.GetProjectSettings(name); }
  int GetNumObservationLevelModels() const override { return m_base.GetNumObservationLevelModels(); }
  void ConnectedProjectChanged(unsigned long a, unsigned long b, const char* path, bool flag) override {
    m_base.ConnectedProjectChanged(a, b, path, flag);
  }
  unsigned long GetProjectID() const override { return m_base.GetProjectID(); }
  NCDataSet* CreateDataset(DatasetComponents* components, bool flag) override {
    return m_base.CreateDataset(components, flag);
  }

protected:
  // The model information is ignored and a ReferenceModel is made whatever it says. The model gets
  // this object as its project, not the base, so its calls come through the hooks above. The
  // caller receives a raw pointer from new.
  ProjectionModel* CreateModel(const ModelInfo&, int number) override {
    // Counts creations only and is not lowered when a model is deleted.
    ++modelsCreated;
    return new ReferenceModel(number, this, GetProjectModelOptions());
  }
  void Announce(Broadcasts message, const void*) override { announced.push_back(message); }

private:
  FileProject& m_base;
};

}  // namespace modeltest
