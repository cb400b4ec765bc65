#pragma once
// The project as the layers below it see it. Datasets, batch helpers,
// worksets and pipes, spectral filters, the expression language and models
// hold an NCProjectBase* to reach the project's variable and observation
// lists, its streams, its models and its batch import settings, and to ask
// the project to save things. The project layer implements it; nothing in
// the dataset library does. The order of the operations is shared by every
// implementation and caller across libraries.
#include "platform/classlib/CString.h"

#include <vector>

template <typename T, T Missing>
class NCIntegralVector;
class BatchImportSettings;
class ConfigurationSection;
class DatasetComponents;
class NCDataSet;
class NCObservations;
class NCVariables;
class OvStreamSource;
class SpectralModel;

class NCProjectBase {
public:
  // The kinds of stream of a project file; the project turns a kind and a
  // number into the stream's name.
  enum StreamTypes : int {
    VariablesStream = 0,
    ObservationsStream = 1,
    DataSetStream = 2,
    DataSetInfoStream = 3,
    ProjectStream = 4,
    ModelInfoStream = 5,
    WorksetSpecStream = 6,
    PipeStream = 7,
    WorksetDataStream = 8,
    ModelStream = 9,
    PredictionSetStream = 10,
    PredictionSetDataStream = 11,
    AuxiliaryDataStream = 12,
    OSCModelStream = 13,
    SNVModelStream = 14,
    MSCModelStream = 15,
    WaveletCompressionStream = 16,
    WaveletOSCStream = 17,
    OSCWaveletStream = 18,
    WaveletDenoisingStream = 19,
    DerivativeFilterStream = 20,
    WaveletCompressionTimeSeriesStream = 21,
    WaveletDenoisingTimeSeriesStream = 22,
    FilterChainStream = 23,
    LocalCenteringInfoStream = 24,
    AdaptiveModelOptionsStream = 25,
    DataSetVariablesStream = 26,
    ModelXAveragesStream = 27,
    AdaptivePipeStream = 28,
    CVGroupsStream = 29,
    BatchInfoRecordStream = 30,
    // Passed to GetSpectralModel to look through every filter stream.
    AnySpectralModelStream = 31
  };

  NCProjectBase() = default;

  // Slot 0: every model when variableIDs is null, else the models whose
  // workset uses one of the variables, with the models that depend on them.
  virtual void DeleteAllModels(const NCIntegralVector<unsigned long, 0>* variableIDs) = 0;
  virtual void DumpCachedPredictions(int model) const = 0;
  // Slot 2: deletes the project's prediction set, if any, and announces it.
  virtual void DeletePredictionset() = 0;
  virtual bool GetCacheState() const = 0;
  virtual const std::vector<CString>& GetClassNames() const = 0;
  virtual void SetClassNames(const std::vector<CString>& names) = 0;
  // Slot 6: dataset number, loaded on first use; the caller holds one use
  // count and releases it with DecrementUseCount. Null when there is none.
  virtual const NCDataSet* GetDataSet(int number) const = 0;
  // Slot 7: the project's named streams; a stream handed out is deleted by
  // the caller, which completes a write.
  virtual OvStreamSource* GetDataSource() = 0;
  virtual const NCVariables* GetVariables() const = 0;
  virtual NCVariables* GetVariables() = 0;
  virtual const NCObservations* GetObservations() const = 0;
  virtual NCObservations* GetObservations() = 0;
  virtual int GetNumModels() const = 0;
  virtual const BatchImportSettings* GetBatchImportSettings() const = 0;
  // Slot 14: replaces them with a copy and marks the project changed.
  virtual void SetBatchImportSettings(const BatchImportSettings* settings) = 0;
  // Slot 15: the name of a stream of that kind and number; empty for a kind
  // the project does not know.
  virtual CString GetStreamName(StreamTypes type, int number) const = 0;
  // Slot 16: a batch-level project that refers to an observation-level one.
  virtual bool IsUpperLevel() const = 0;
  virtual bool IsBatchProject() const = 0;
  virtual bool Save() const = 0;
  // Slot 19: the dataset and its summary to their streams, then the project
  // when it is changed; true without writing for a temporary dataset.
  virtual bool SaveDataSet(const NCDataSet* dataSet) const = 0;
  virtual void SetIsDirty(bool dirty) = 0;
  virtual void ComponentsChanged(int model) = 0;
  virtual int GetTransformState() = 0;
  virtual void SetTransformState(int state) = 0;
  virtual SpectralModel* GetSpectralModel(StreamTypes& type) const = 0;
  virtual bool SaveSpectralModel(const SpectralModel* model, StreamTypes type) = 0;
  // Slot 26: the observation-level project of a batch-level one; a null
  // path clears it.
  virtual void SetConnectedProjectPathAndID(unsigned long id, const char* path, int numberOfModels) = 0;
  virtual unsigned long GetObservationLevelProjectID() const = 0;
  virtual CString GetObservationLevelProjectPath() const = 0;
  virtual ConfigurationSection* GetProjectSettings(const char* sectionName) = 0;
  virtual int GetNumObservationLevelModels() const = 0;
  virtual void ConnectedProjectChanged(unsigned long oldID, unsigned long newID, const char* path, bool flag) = 0;
  virtual unsigned long GetProjectID() const = 0;
  // Slot 33: a dataset of the project built from imported components.
  virtual NCDataSet* CreateDataset(DatasetComponents* components, bool flag) = 0;
  // Slot 34: 1 without models, else the last model number plus 1.
  virtual int GetNextFreeModelNumber() const = 0;
  virtual void SetActiveModel(int model, bool flag) = 0;

protected:
  virtual ~NCProjectBase();

private:
  NCProjectBase(const NCProjectBase&) = delete;
  NCProjectBase& operator=(const NCProjectBase&) = delete;
};
