#pragma once
// The editor through which the program and the import change a project's
// prediction set: on the project's set itself, on a private copy of it, or
// on a new empty set. It keeps its own change flag, caches per dataset the
// lookups that insert a dataset's observations in the dataset's order, and
// hands the set to the project with Save.
#include <map>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class BatchInfoVector;
class NCDataSet;
class NCPredSet;
class NCProject;
class ObservationInfo;
class VariableInfo;
template <typename T>
class NCDataVector;
template <typename T>
class NCDataMatrix;

class PredSetManipulator {
public:
  // A new empty set of those columns, owned by the editor.
  PredSetManipulator(NCProject* project, const NCIntegralVector<unsigned long, 0>* varIDs);
  // With copy, a copy of set (the caller keeps its use); without, set
  // itself, taking over one use the caller took for it.
  PredSetManipulator(NCProject* project, NCPredSet* set, bool copy);
  // Both copy the set and the lookups.
  PredSetManipulator(const PredSetManipulator& other);
  PredSetManipulator& operator=(const PredSetManipulator& other);
  ~PredSetManipulator();

  // ---- the set's answers
  CString GetStrValue(int row, int column) const;
  const ObservationInfo* GetObservationInfo(int row) const;
  const char* GetObservationID(int row, int k) const;
  unsigned long GetObservationID(int row) const;
  const VariableInfo* GetVariableInfo(int column) const;
  const char* GetVariableID(int column, int k) const;
  CString GetTitle() const;
  int SizeObservations() const;
  int SizeVariables() const;
  int GetDSSource(int row) const;
  NCPredSet* GetPredSet() const { return editedSet; }
  bool IsDirty() const { return isDirty; }

  // ---- changes through the set
  void SetTitle(const char* text);
  void ResetProject();
  void Clear();
  void SetObservationID(int row, int k, const char* text);
  bool SetValue(int row, int column, const char* text);
  bool SetValue(int row, int column, float value);
  bool UpdateValue(int row, int column, float value);
  void RemoveObservation(int row);
  void SetCentering(const std::map<unsigned long, float>& values);
  NCIntegralVector<int, -99> Sort(int key, bool byIdentifier, bool descending);
  void Reduce(const NCIntegralVector<int, -99>& rows);

  // ---- own operations
  // Adds info to the project's observations (which take it over) and
  // appends a row for it.
  void AppendObservation(ObservationInfo* info, const NCDataVector<float>* values);
  // The same for an observation already in the project.
  void AppendObservation(const ObservationInfo* info, const NCDataVector<float>* values, bool);
  // An observation of dataset n placed where it keeps the dataset's order;
  // nothing when it is already in the set. Each column takes the dataset's
  // value of its variable, -99 where the dataset lacks it.
  void InsertObservation(int dataSetNumber, unsigned long observationID);
  void CreateFromDataset(int dataSetNumber);
  // Hands the set to the project; NCError for a set without observations.
  void Save();
  // A new dataset of the project made from the set; its number. NCError
  // for a set without observations, which would make an empty dataset.
  int SaveAsDataset(const char* name) const;

protected:
  struct DSData {
    NCIntegralVector<int, -99>* columnMap = nullptr;  // null for dataset 1
    std::map<unsigned long, int>* rowOfObservation = nullptr;
    NCDataSet* dataSet = nullptr;
  };
  using DSDataMap = std::map<int, DSData*>;

  DSData* GetDSData(int dataSetNumber);
  static DSDataMap* CopyDSDataMap(const DSDataMap& map);
  static void DestroyDSDataMap(DSDataMap& map);

private:
  DSDataMap* dsDataCache;
  NCProject* project;
  NCPredSet* editedSet;
  bool isDirty = false;
};
