#pragma once
// A small project for tests of the layers that reach their project through
// NCProjectBase: it owns a variable and an observation list and a source of
// streams in memory, names streams as project files do, and records the
// calls that ask it to change or save things so that tests can check them.
// Datasets are not loaded: GetDataSet gives what a test registered.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "numeric/containers/NCIntegralVector.h"

class MemoryProject : public NCProjectBase {
public:
  MemoryProject() = default;
  ~MemoryProject() override = default;

  // What the project was asked to do.
  struct Calls {
    int deleteAllModels = 0;
    std::vector<unsigned long> deletedModelVariables;  // IDs passed to DeleteAllModels
    int deletePredictionSet = 0;
    int save = 0;
    std::vector<const NCDataSet*> savedDataSets;
    int componentsChanged = 0;
  };

  void DeleteAllModels(const NCIntegralVector<unsigned long, 0>* variableIDs) override {
    ++calls.deleteAllModels;
    if (variableIDs != nullptr)
      for (int k = 1; k <= variableIDs->Size(); ++k) calls.deletedModelVariables.push_back((*variableIDs)[k]);
    numModels = 0;
  }
  void DumpCachedPredictions(int) const override {}
  void DeletePredictionset() override { ++calls.deletePredictionSet; }
  bool GetCacheState() const override { return false; }
  const std::vector<CString>& GetClassNames() const override { return classNames; }
  void SetClassNames(const std::vector<CString>& names) override { classNames = names; }
  // Hands out a registered dataset with a use count for the caller, as a
  // project does.
  const NCDataSet* GetDataSet(int number) const override {
    auto found = dataSets.find(number);
    if (found == dataSets.end() || found->second == nullptr) return nullptr;
    found->second->IncrementUseCount();
    return found->second;
  }
  OvStreamSource* GetDataSource() override { return &source; }
  const NCVariables* GetVariables() const override { return &variables; }
  NCVariables* GetVariables() override { return &variables; }
  const NCObservations* GetObservations() const override { return &observations; }
  NCObservations* GetObservations() override { return &observations; }
  int GetNumModels() const override { return numModels; }
  const BatchImportSettings* GetBatchImportSettings() const override { return batchImportSettings; }
  // Keeps a copy, as a project does: callers pass settings that live only
  // as long as the call. A test that wants to keep changing the settings
  // the project sees sets batchImportSettings directly.
  void SetBatchImportSettings(const BatchImportSettings* settings) override {
    ownSettings.reset(settings != nullptr ? new BatchImportSettings(*settings) : nullptr);
    batchImportSettings = ownSettings.get();
    dirty = true;
  }
  CString GetStreamName(StreamTypes type, int number) const override {
    static const char* const kPrefixes[] = {
        "ncvariables",     "ncobservations",  "ncdataset",         "ncdsinfo",
        "ncproject",       "ncmodelinfo",     "ncwsspec",          "ncpspipe",
        "ncwsdata",        "ncmodel",         "ncpredset",         "ncpredsetdata",
        "ncauxiliarydata", "ncOSCModel",      "ncSNVModel",        "ncMSCModel",
        "ncWCSModel",      "ncWOSCModel",     "ncOSCWModel",       "ncWDSModel",
        "ncDerivate",      "ncWCTSModel",     "ncWDTSModel",       "ncChainedModel",
        "ncLocalCenteringInfo", "ncAdaptiveModelOptions", "ncDataSetVariables", "ncModelXAverages",
        "ncAdaptivePipe",  "ncCVgroups",      "ncROTPData"};
    static const bool kNumbered[] = {false, false, true,  true,  false, true,  true,  true,
                                     true,  true,  true,  false, true,  false, false, false,
                                     false, false, false, false, false, false, false, false,
                                     true,  true,  true,  true,  true,  true,  false};
    const int t = static_cast<int>(type);
    if (t < 0 || t > 30) return CString();
    std::string name = kPrefixes[t];
    if (kNumbered[t]) name += std::to_string(number);
    return CString(name.c_str());
  }
  bool IsUpperLevel() const override { return upperLevel; }
  bool IsBatchProject() const override { return observations.GetBatchID() >= 1; }
  bool Save() const override {
    ++calls.save;
    return true;
  }
  bool SaveDataSet(const NCDataSet* dataSet) const override {
    calls.savedDataSets.push_back(dataSet);
    return saveSucceeds;
  }
  void SetIsDirty(bool value) override { dirty = value; }
  void ComponentsChanged(int) override { ++calls.componentsChanged; }
  int GetTransformState() override { return transformState; }
  void SetTransformState(int state) override { transformState = state; }
  SpectralModel* GetSpectralModel(StreamTypes&) const override { return nullptr; }
  bool SaveSpectralModel(const SpectralModel*, StreamTypes) override { return false; }
  void SetConnectedProjectPathAndID(unsigned long id, const char* path, int numberOfModels) override {
    connectedID = path != nullptr ? id : 0xC271D501ul;
    connectedPath = path != nullptr ? path : "";
    connectedModels = path != nullptr ? numberOfModels : 0;
  }
  unsigned long GetObservationLevelProjectID() const override { return connectedID; }
  CString GetObservationLevelProjectPath() const override { return connectedPath; }
  ConfigurationSection* GetProjectSettings(const char*) override { return nullptr; }
  int GetNumObservationLevelModels() const override { return connectedModels; }
  void ConnectedProjectChanged(unsigned long, unsigned long, const char*, bool) override {}
  unsigned long GetProjectID() const override { return projectID; }
  NCDataSet* CreateDataset(DatasetComponents*, bool) override { return nullptr; }
  int GetNextFreeModelNumber() const override { return numModels + 1; }
  void SetActiveModel(int model, bool) override { activeModel = model; }

  // State a test sets or reads directly.
  NCVariables variables;
  NCObservations observations;
  MemoryStreamSource source;
  std::vector<CString> classNames;
  std::map<int, const NCDataSet*> dataSets;
  const BatchImportSettings* batchImportSettings = nullptr;
  std::unique_ptr<BatchImportSettings> ownSettings;  // the copy SetBatchImportSettings keeps
  int numModels = 0;
  bool upperLevel = false;
  bool saveSucceeds = true;
  bool dirty = false;
  int transformState = 0;
  int activeModel = -1;
  unsigned long projectID = 1;
  unsigned long connectedID = 0xC271D501ul;
  CString connectedPath;
  int connectedModels = 0;
  mutable Calls calls;
};
