#pragma once
// The prediction set of a project: the observations the models are applied
// to, one row per observation and one column per variable (normally the
// variables of dataset 1), -99 for a missing value. It keeps no
// descriptions of its own: columns name variables and rows observations of
// the project's lists by ID. A row either comes from a dataset, sharing the
// dataset's observation description (its source is the dataset's number),
// or is the set's own (source 0). A row from a dataset whose value or
// identifier is changed gets a description of its own first, so that the
// dataset's observation stays as it is. Stored as the record "NCPredSet"
// version 3. Reference counted; only DecrementUseCount deletes it.
#include <cstdint>
#include <iosfwd>
#include <map>

#include "dataset/project/NCDataContainerBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"

class BatchInfo;
class BatchInfoVector;
class DatasetComponents;
class NCDataSet;
class NCProject;
class SyncClass;
class VariableInfo;

class NCPredSet : public virtual UStreamBase, public NCDataContainerBase, public ConstructDestructMessage {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // An empty set of the project; with variable IDs, 0 rows of those columns.
  NCPredSet(NCProject* project, const NCIntegralVector<unsigned long, 0>* varIDs);
  // The rows of the dataset over the columns of dataset 1; changed.
  NCPredSet(const NCDataSet* dataSet, NCProject* project);
  // Every member; one use; the batch information only when it is valid.
  NCPredSet(const NCPredSet& other);
  NCPredSet& operator=(const NCPredSet&) = delete;

  void IncrementUseCount() const { ++useCount; }
  void DecrementUseCount() const;

  // ---- NCDataContainerBase
  int SizeObservations() const override { return obsIDs.Size(); }
  int SizeVariables() const override { return varIDs.Size(); }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return &obsIDs; }
  const NCIntegralVector<unsigned long, 0>* GetVarIDs() const override { return &varIDs; }
  const NCProjectBase* GetProjectBase() const override;
  const ObservationInfo* GetObservationInfo(int row) const override;
  const char* GetVariableID(int column, int k) const override;
  // "" for a row outside the set or an unknown observation.
  const char* GetObservationID(int row, int k) const override;
  CString GetObservationIDLabel(int k, bool description) const override;
  CString GetVariableIDLabel(int k, bool description) const override;
  const NCDataMatrix<float>* GetData() const override { return &data; }
  const BatchInfoVector* GetBatchInfoVector() const override;
  NCStringVector* GetNewBCVariableNames() const override;
  // -99 outside the set.
  int GetDSSource(int row) const override;

  // ---- simple state
  NCProject* GetProject() const { return project; }
  void ResetProject() { project = nullptr; }
  bool IsDirty() const { return isDirty; }
  void SetDirty(bool dirty) { isDirty = dirty; }
  // "Untitled" while there is no title.
  CString GetTitle() const;
  void SetTitle(const char* text);
  bool IsUntitled() const { return title.IsEmpty(); }
  // Null when there is no centring value.
  const std::map<unsigned long, float>* GetCentering() const { return centering.empty() ? nullptr : &centering; }
  void SetCentering(const std::map<unsigned long, float>& values);
  // Every row from dataset 1 (also for an empty set).
  bool IsFromPrimaryDataset() const;

  const VariableInfo* GetVariableInfo(int column) const;
  // The text of a cell through the column variable's Decode.
  CString GetStrValue(int row, int column) const;

  // ---- changes
  void CreateFromDataSet(const NCDataSet* dataSet);
  // Every row goes; the columns and the title stay.
  void Clear();
  // Inserts a row at position (1 .. rows + 1; beyond that, at the end).
  // With a column map, cell j takes values[columnMap[j]] where that is at
  // least 1, else -99.
  void AddObservation(int position, unsigned long observationID, const NCDataVector<float>* values,
                      const NCIntegralVector<int, -99>* columnMap, int source);
  void RemoveObservation(int row);
  void UpdateObservation(int row, const NCDataVector<float>* values, const NCIntegralVector<int, -99>* columnMap);
  // False for the largest float (a text that names no setting) or a cell
  // outside the set. UpdateValue leaves a dataset row attached.
  bool UpdateValue(int row, int column, float value);
  bool SetValue(int row, int column, float value);
  // A blank text stores -99.
  bool SetValue(int row, int column, const char* text);
  void SetObservationID(int row, int k, const char* text);
  // Asks the user first; element i of the result is the former row of new
  // row i, empty when nothing moved.
  NCIntegralVector<int, -99> Sort(int key, bool byIdentifier, bool descending);
  // Keeps the listed rows in the listed order.
  void Reduce(const NCIntegralVector<int, -99>& rows);
  // Rows of datasets that no longer exist become own rows.
  void UpdateDatasetSource();

  // ---- batch information (NCPredSetBatchInfo.cpp)
  // Puts info in place of the batch of the same name, building the batch
  // information first when it is out of date; false (the caller keeps
  // info) when no batch has that name.
  bool UpdateBatchInfo(BatchInfo* info);
  // Appends the rows of one batch, with a column map as AddObservation, and
  // takes info over as its batch information. NCError when the numbers of
  // IDs and value rows differ (nothing changes; the caller keeps info). The
  // change flag is left alone.
  void AppendBatch(const NCIntegralVector<unsigned long, 0>& observationIDs, const NCDataMatrix<float>& values,
                   BatchInfo* info, const NCIntegralVector<int, -99>* columnMap, int source);

  // ---- datasets (NCPredSetDatasets.cpp)
  // Fills a new set with the rows of an imported table: its variables and
  // observations join the project's lists (a name the project has takes the
  // existing description; qualitative settings it lacks are appended) and
  // every row is the set's own. NCError, after telling the user, for a
  // variable of another kind than the project's of that name.
  void CreateFromDatasetComponents(DatasetComponents* components);
  // Stores the set as a new dataset of the project, its observations named
  // "P_" after the rows (batch names likewise); the new dataset's number, 0
  // when the project made none.
  int SaveAsDataSet(const char* name) const;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

protected:
  ~NCPredSet() override;

  void InitBroadCastMap();
  bool HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper,
                     bool registerOnly);
  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override;
  void OnBCDataSetDeleted(NCProject* sender, long number, SyncClass* sync);

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  // Merges the components' variables into the project's list and appends
  // the IDs of the columns to ids.
  void AddVariableIDs(DatasetComponents* components, NCIntegralVector<unsigned long, 0>& ids);
  bool ReadStreamDirectory(std::istream& s);
  void DeleteBatchInfo();
  // A new batch list of the current rows, owned by the caller: a batch
  // whose rows are the whole batch of one dataset is that dataset's batch,
  // any other is built from the rows' batch and phase identifiers.
  BatchInfoVector* CreateBatchInfoVector() const;
  // The batch information of the rows, built when out of date; the holder
  // is never left empty.
  BatchInfoVector& ValidBatchInfo();
  bool IsCellInside(int row, int column) const;
  // Gives a row from a dataset a description of its own with the same
  // identifiers, the primary one made unique; the row becomes an own row.
  void DetachRow(int row, int k, const char* text);

  bool streamPassDone = false;
  NCDataMatrix<float> data;
  NCIntegralVector<unsigned long, 0> varIDs;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<int, -99> dsSources;
  NCProject* project = nullptr;
  bool isDirty = false;
  CString title;
  bool batchInfoValid = false;
  OvPointer<BatchInfoVector> batchInfo;
  mutable int useCount = 1;
  std::map<unsigned long, float> centering;
};
