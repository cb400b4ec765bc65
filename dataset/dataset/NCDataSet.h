#pragma once
// One table of measured values of a project: rows are observations and
// columns variables, each identified by the unique ID of its descriptor in
// the project's lists. Changes of shape or values are announced through the
// object registry first, so that listeners can prepare or veto them.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/project/NCDataContainerBase.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "dataset/dataset/TrimdVarStruct.h"

class BatchInfoVector;
class ClassInfo;
class DatasetComponents;
class DSGenVarData;
struct DataSetMergeRecord;
class InfosByUserID;
class LocalCenteringInfo;
class NCStringVector;
class ObservationInfo;
class SyncClass;
template <class T>
class NCDataMatrix;
template <class T>
class NCDataVector;

class NCDataSet : public ConstructDestructMessage, public NCDataContainerBase, public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Messages sent to the listeners of the class.
  // ValuesReleased goes out when the values leave memory (ReleaseValues),
  // so that holders of copies that share their storage let go as well.
  enum Message : std::uint32_t { ValueChanged = 4, Merged = 8, Added = 16, Removed = 32, ValuesReleased = 64 };

  // The cell a message 4 is about; the message's parameter is the row.
  struct ChangedCell {
    unsigned long observationID;
    unsigned long variableID;
  };

  NCDataSet(NCProjectBase* project, int number);
  NCDataSet(NCProjectBase* project, const char* name, int number, const NCDataMatrix<float>* values,
            const NCIntegralVector<unsigned long, 0>* observationIDs,
            const NCIntegralVector<unsigned long, 0>* variableIDs, const char* importLog,
            const BatchInfoVector* batches, const std::vector<OvPointer<ClassInfo>>* phases, bool temporary);
  NCDataSet(const NCDataSet&) = delete;
  NCDataSet& operator=(const NCDataSet&) = delete;

  // Registry identity.
  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;
  virtual const NCProjectBase* GetProject() const { return m_project; }
  NCProjectBase* GetProject() { return m_project; }

  // Container interface.
  int SizeObservations() const override;
  int SizeVariables() const override { return SizeVariables(-1); }
  int GetNumber() const override { return m_number; }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return m_observationIDs; }
  const NCIntegralVector<unsigned long, 0>* GetVarIDs() const override { return m_variableIDs; }
  const NCProjectBase* GetProjectBase() const override { return m_project; }
  const ObservationInfo* GetObservationInfo(int row) const override;
  const char* GetVariableID(int column, int n) const override { return GetVariableID(column, n, -1); }
  const char* GetObservationID(int row, int n) const override;
  CString GetObservationIDLabel(int n, bool description) const override;
  CString GetVariableIDLabel(int n, bool description) const override;
  // The values, read back first when they were released.
  const NCDataMatrix<float>* GetData() const override { return &Values(); }
  const BatchInfoVector* GetBatchInfoVector() const override;
  NCStringVector* GetNewBCVariableNames() const override;
  int GetDSSource(int) const override { return m_number; }

  // Name, log, state.
  const CString& GetName() const { return m_name; }
  void SetName(const CString& name);
  const CString& GetImportLog() const { return m_importLog; }
  void SetImportLog(const char* log);
  void SetICVariableNames(const NCStringVector*) {}
  bool IsDirty() const { return !m_temporary && m_changed; }
  // The project is closed without saving: the changes in memory go with
  // the dataset instead of being written when its last holder lets go.
  // The values stay in memory, since the record no longer holds them.
  void DiscardChanges() {
    m_changed = false;
    m_valuesAsStored = false;
  }
  bool IsTemporary() const { return m_temporary; }
  void ProjectDestroyed() { m_project = nullptr; }
  int GetUseCount() const { return m_useCount; }

  void IncrementUseCount() const { ++m_useCount; }
  void DecrementUseCount() const;
  bool Save() const;

  // Sizes, IDs, descriptors. A model number of 0 or more appends the
  // auxiliary variables of that model; -1 means the dataset alone.
  int SizeVariables(int model) const;
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const { return m_observationIDs; }
  NCIntegralVector<unsigned long, 0> GetVariableIDs(int model) const;
  static NCIntegralVector<unsigned long, 0> GetVariableIDs(const NCProjectBase* project, int number);
  // The row and column IDs of a dataset from its stream, without making a
  // dataset of it (the value table is passed over); false when the stream does not hold a readable dataset.
  static bool ReadStoredIDs(std::istream& is, NCIntegralVector<unsigned long, 0>& observationIDs,
                            NCIntegralVector<unsigned long, 0>& variableIDs);
  // The row IDs of a dataset from its stream and the columns of the given
  // variables (in that order; all missing for a variable the dataset does
  // not have), without the rest of its value table or a dataset made of it;
  // false when the stream does not hold a readable dataset.
  static bool ReadStoredColumns(std::istream& is, const std::vector<unsigned long>& variables,
                                NCIntegralVector<unsigned long, 0>& observationIDs, NCDataMatrix<float>& columns);
  int GetVariableNumIDs() const;
  int GetObservationNumIDs() const;
  const VariableInfo* GetVariableInfo(int column, int model) const;
  const char* GetVariableID(int column, int n, int model) const;
  NCIntegralVector<int, -99>* GetXVariables(const char* phase) const;
  NCIntegralVector<int, -99>* GetYVariables(const char* phase) const;
  static bool HasGeneratedVariables(const NCProjectBase* project, const NCIntegralVector<unsigned long, 0>& ids);
  static std::list<DSGenVarData>* GetGenVarList(const NCProjectBase* project,
                                                const NCIntegralVector<unsigned long, 0>& ids);

  // Values.
  // Lets the value matrix go while the dataset's stored record holds exactly
  // these values (read from it or written to it since the last change, not
  // temporary, no unsaved change, the record still in the project's
  // source); the first use afterwards reads them back from that record.
  // False when the values stay in memory.
  bool ReleaseValues();
  // Asks that the values go, as ReleaseValues lets them, once a pipe's front
  // holds its table (ValuesPiped): a table it shares with the dataset then
  // stands alone, and the pipe's scaling changes it where it is instead of
  // copying it beside the dataset's.
  void LetValuesGoOncePiped(bool ask) const { m_letGoOncePiped = ask; }
  // Called by a pipe's front once it holds its table: lets the values go if
  // that was asked for (once); true when they left memory.
  bool ValuesPiped() const;
  bool HasValuesInMemory() const { return !m_valuesReleased.load(std::memory_order_acquire); }
  NCDataMatrix<float> GetDataMatrix(int model) const;
  CString GetStrValue(int row, int column, int model) const;
  bool SetValue(int row, int column, float value, bool recordTrim, bool ask);
  bool SetValue(int row, int column, const char* text, bool recordTrim, bool ask);
  bool SetValues(NCDataMatrix<float>* values);
  bool SetColValues(const float* values, int column);
  bool SetColValues(NCIntegralVector<int, -99> values, int column);
  // The cell of the last message 4, for its listeners.
  const ChangedCell& GetChangedCell() const { return m_changedCell; }

  // Shape.
  void AddObservations(const NCIntegralVector<unsigned long, 0>* ids, int position, bool announce);
  void AddVariables(const NCIntegralVector<unsigned long, 0>* ids, int position, bool announce);
  void AddObservations(int count);
  void AddVariables(int count, const char* name, bool announce, bool forceNew);
  void ChangeVarID(unsigned long id, int column);
  void ReserveVars(int count);
  void RemoveObservation(NCIntegralVector<int, -99>* rows, bool ask, bool keepModels);
  void RemoveVariable(NCIntegralVector<int, -99>* columns, bool ask, bool keepModels);
  void RemoveObservationID(int);
  void clear();

  // Auxiliary data.
  AuxiliaryData* GetAuxiliaryData() const { return m_auxiliary; }
  unsigned long AddAuxiliaryData(int model, const char* name, const NCDataVector<float>* values, int component,
                                 VariableInfo::EVariableType type, int sourceModel, InfosByUserID* names);
  void RemoveAuxiliaryData(int model, VarTypeE::VarType type);
  bool FindAuxiliaryData(int model, unsigned long id, bool& isScore, short& component, int& sourceModel) const;

  // Batches, phases, local centring.
  static OvPointer<BatchInfoVector> GetBatchInfoVector(NCProjectBase* project, int number);
  void SetBatchInfoVector(const BatchInfoVector* batches);
  void SetBatchInfoVecDirty() { m_batchListStale = true; }
  bool IsBatchInfoVecDirty() const { return m_batchListStale; }
  const std::vector<OvPointer<ClassInfo>>* GetPhaseInfoVector() const { return m_phases; }
  void SetPhaseInfoVector(const std::vector<OvPointer<ClassInfo>>* phases);
  const LocalCenteringInfo* GetLocalCenteringInfo() const { return m_localCentring.Get(); }
  void SetLocalCenteringInfo(const LocalCenteringInfo* info);

  // Trim records (filled by trimming).
  const std::map<unsigned long, unsigned long>& GetTrimmedVariables() const { return m_trimmedVariables; }
  bool GetIsTrimmed() const { return !m_trimmedVariables.empty(); }
  void SetTrimValues(int column, float value);
  void GetTrimmedIndex(NCIntegralVector<int, -99>* columns, NCIntegralVector<int, -99>* rows);
  bool ResetDatasetFromTrimming(bool all, int column);

  // Sorting.
  NCIntegralVector<int, -99> GetSortOrder(int index, bool byID, bool observations, bool descending) const;
  bool SortDataset(int index, bool byID, bool observations, bool descending, NCIntegralVector<int, -99>* order);
  bool SortDataset(const NCIntegralVector<unsigned long, 0>& ids, bool observations);

  // Merging (message 8). A merge that cannot be made throws Exception and
  // leaves the dataset as it was.
  void Merge(DatasetComponents* components);
  void Merge(const NCDataSet* other, bool addObservations, bool keepIDs);
  // The record of the merge being announced; null outside a merge.
  const DataSetMergeRecord* GetMergeRecord() const { return m_mergeRecord; }


protected:
  ~NCDataSet() override;

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  friend class NCDataSetStream;

  // Every access to the value matrix goes through these: both read released
  // values back first (an NCError when the record cannot give them), and a
  // writable access marks the values as no longer those of the record.
  const NCDataMatrix<float>& Values() const;
  NCDataMatrix<float>& WritableValues();
  void ReadBackValues() const;
  // Marks the dataset changed, its values back in memory first: a changed
  // dataset is written from memory the next time it is saved, while its
  // record, which a read-back would read, is being replaced.
  void MarkChanged();

  bool Announce(SyncClass& sync, std::uint32_t message, std::int32_t value);
  bool AskQuestion(const char* question) const;
  bool IsFirstWithModels() const;
  void RecordTrim(int row, int column);
  void RemoveColumns(NCIntegralVector<int, -99>& columns, bool keepModels);
  void RemoveRows(NCIntegralVector<int, -99>& rows, bool keepModels);
  void ClearSortedness() { m_sortednessKnown = false; }
  void ClearTrimRecords();
  void MakeSortednessKnown();
  int FindRow(unsigned long observationID) const;
  int FindColumn(unsigned long variableID) const;
  bool IsTrimValue(unsigned long slot, float value) const;
  void RebuildBatchList();
  // Adds the observation IDs that the project's other datasets use, those
  // in memory as they are now and the others as they are stored; false when
  // a stored dataset cannot be read, so that what it uses is not known.
  bool CollectObservationIDsOfOtherDataSets(std::set<unsigned long>& inUse) const;
  // The row and column IDs and the value matrix of a dataset from its
  // stream; false when the stream does not hold a readable dataset.
  static bool ReadStoredValues(std::istream& is, NCIntegralVector<unsigned long, 0>& observationIDs,
                               NCIntegralVector<unsigned long, 0>& variableIDs, NCDataMatrix<float>& values);
  bool ReadStreamDirectory(std::istream& is);
  bool ReadOldBody(std::istream& is, short version, NCStringVector*& names);

  bool m_started = false;
  // Reached only through Values() and WritableValues(), and by the stream
  // code that reads or writes the whole record.
  NCDataMatrix<float>* m_table;
  // The table equals the values of the stored record (set by a whole
  // read or write of the record, cleared by any writable access).
  bool m_valuesAsStored = false;
  mutable std::atomic<bool> m_valuesReleased{false};
  mutable bool m_letGoOncePiped = false;
  // What the released table was, checked against what is read back.
  struct ReleasedShape {
    int rows = 0;
    int columns = 0;
    int missing = 0;
    std::vector<int> columnMissing;
    std::uint64_t observations = 0;  // fingerprints of the IDs
    std::uint64_t variables = 0;
  };
  ReleasedShape m_releasedShape;
  std::vector<std::map<unsigned long, float>> m_valuesBeforeTrim;
  std::map<unsigned long, unsigned long> m_trimmedVariables;
  std::vector<OvPointer<TrimdVarStruct>> m_trimValues;
  bool m_varIDsSorted = false;
  bool m_obsIDsSorted = false;
  bool m_sortednessKnown = false;
  NCIntegralVector<unsigned long, 0>* m_variableIDs;
  NCIntegralVector<unsigned long, 0>* m_observationIDs;
  NCProjectBase* m_project;
  AuxiliaryData* m_auxiliary;
  CString m_name;
  CString m_importLog;
  mutable int m_useCount = 1;
  int m_number;
  bool m_changed = false;
  OvPointer<LocalCenteringInfo> m_localCentring;
  OvPointer<BatchInfoVector> m_batches;
  bool m_batchListStale = false;
  std::vector<OvPointer<ClassInfo>>* m_phases = nullptr;
  bool m_temporary = false;
  ChangedCell m_changedCell{0, 0};
  const DataSetMergeRecord* m_mergeRecord = nullptr;
};

