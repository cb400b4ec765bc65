/*
 * Edits one prediction set through a pointer held under a use count, with answers and simple
 * changes forwarded straight to that set. The editor's own work is placing observations:
 * InsertObservation takes a dataset's lookups from GetDSData, finds the position that fits the
 * dataset's row order and maps the values onto the set's columns. GetDSData builds those lookups
 * once per dataset number and keeps them, with a use of the dataset, until the editor is destroyed
 * or assigned to. Rows, columns and positions count from 1, so 0 can stand for "none". Edits that
 * set the change flag leave it set until Save hands the editor to the project.
 */
#include "project/predset/PredSetManipulator.h"

#include <climits>
#include <map>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"

namespace {

// Order counts as well as content: {4, 7} and {7, 4} differ, because a column map is positional
// and fits only a set whose columns stand in the same order.
bool SameIDs(const NCIntegralVector<unsigned long, 0>& a, const NCIntegralVector<unsigned long, 0>& b) {
  if (a.Size() != b.Size()) return false;
  for (int j = 1; j <= a.Size(); ++j)
    if (a[j] != b[j]) return false;
  return true;
}

// Element j: the column of from that holds variable columns(j), 0 when from
// lacks it.
NCIntegralVector<int, -99> ColumnsOfVariables(const NCIntegralVector<unsigned long, 0>& columns,
                                              const NCIntegralVector<unsigned long, 0>& from) {
  std::map<unsigned long, int> columnOf;
  // Runs backwards so that the lowest column wins for a repeated variable: with from {7, 9, 7}, 7
  // is first stored as column 3 and then overwritten with 1. Columns {9, 4} then give {2, 0}.
  for (int c = from.Size(); c >= 1; --c) columnOf[from[c]] = c;
  NCIntegralVector<int, -99> map(columns.Size(), 0);
  for (int j = 1; j <= columns.Size(); ++j) {
    auto found = columnOf.find(columns[j]);
    if (found != columnOf.end()) map(j) = found->second;
  }
  return map;
}

}  // namespace

PredSetManipulator::PredSetManipulator(NCProject* owner, const NCIntegralVector<unsigned long, 0>* varIDs)
    : dsDataCache(new DSDataMap), project(owner), editedSet(new NCPredSet(owner, varIDs)) {}

// Without copy the use count is not raised here, yet the destructor gives one use back, so the
// caller must not release the use it handed over.
PredSetManipulator::PredSetManipulator(NCProject* owner, NCPredSet* set, bool copy)
    : dsDataCache(new DSDataMap), project(owner), editedSet(copy ? new NCPredSet(*set) : set) {}

PredSetManipulator::PredSetManipulator(const PredSetManipulator& other)
    : dsDataCache(CopyDSDataMap(*other.dsDataCache)),
      project(other.project),
      editedSet(new NCPredSet(*other.editedSet)),
      isDirty(other.isDirty) {}

PredSetManipulator& PredSetManipulator::operator=(const PredSetManipulator& other) {
  if (this == &other) return *this;
  // Deep, as the copy constructor: two editors never share a cache or a
  // use of one set.
  DSDataMap* cache = CopyDSDataMap(*other.dsDataCache);
  // Both copies exist before anything old is released, so an exception while copying leaves this
  // editor with its former set and lookups.
  NCPredSet* set = new NCPredSet(*other.editedSet);
  DestroyDSDataMap(*dsDataCache);
  delete dsDataCache;
  editedSet->DecrementUseCount();
  dsDataCache = cache;
  editedSet = set;
  project = other.project;
  isDirty = other.isDirty;
  return *this;
}

PredSetManipulator::~PredSetManipulator() {
  // The cache must be emptied through DestroyDSDataMap, since its entries are raw pointers that
  // each hold a use of a dataset. The set is not deleted here; only this editor's use of it is
  // given back.
  DestroyDSDataMap(*dsDataCache);
  delete dsDataCache;
  editedSet->DecrementUseCount();
}

// ------------------------------------------------------------ answers

CString PredSetManipulator::GetStrValue(int row, int column) const { return editedSet->GetStrValue(row, column); }
const ObservationInfo* PredSetManipulator::GetObservationInfo(int row) const {
  return editedSet->GetObservationInfo(row);
}
const char* PredSetManipulator::GetObservationID(int row, int k) const { return editedSet->GetObservationID(row, k); }
unsigned long PredSetManipulator::GetObservationID(int row) const {
  // A row outside 1 to SizeObservations gives 0 instead of reaching into the id vector.
  return row >= 1 && row <= editedSet->SizeObservations() ? (*editedSet->GetObsIDs())[row] : 0;
}
const VariableInfo* PredSetManipulator::GetVariableInfo(int column) const {
  return editedSet->GetVariableInfo(column);
}
const char* PredSetManipulator::GetVariableID(int column, int k) const { return editedSet->GetVariableID(column, k); }
CString PredSetManipulator::GetTitle() const { return editedSet->GetTitle(); }
int PredSetManipulator::SizeObservations() const { return editedSet->SizeObservations(); }
int PredSetManipulator::SizeVariables() const { return editedSet->SizeVariables(); }
int PredSetManipulator::GetDSSource(int row) const { return editedSet->GetDSSource(row); }

// ------------------------------------------------------------ changes

void PredSetManipulator::SetTitle(const char* text) {
  // Setting the title the set already has leaves the change flag alone.
  if (editedSet->GetTitle() == CString(text != nullptr ? text : "")) return;
  editedSet->SetTitle(text);
  isDirty = true;
}

// Afterwards only datasets already in the cache can be looked up; GetDSData and CreateFromDataset
// throw for others, and the AppendObservation that hands over an object does nothing.
void PredSetManipulator::ResetProject() {
  project = nullptr;
  editedSet->ResetProject();
}

void PredSetManipulator::Clear() {
  editedSet->Clear();
  isDirty = true;
}

void PredSetManipulator::SetObservationID(int row, int k, const char* text) {
  editedSet->SetObservationID(row, k, text);
  isDirty = true;
}

bool PredSetManipulator::SetValue(int row, int column, const char* text) {
  // The flag is set before the set answers, so it says that a change was attempted, whatever the
  // returned bool is.
  isDirty = true;
  return editedSet->SetValue(row, column, text);
}

bool PredSetManipulator::SetValue(int row, int column, float value) {
  isDirty = true;
  return editedSet->SetValue(row, column, value);
}

bool PredSetManipulator::UpdateValue(int row, int column, float value) {
  isDirty = true;
  return editedSet->UpdateValue(row, column, value);
}

void PredSetManipulator::RemoveObservation(int row) {
  editedSet->RemoveObservation(row);
  isDirty = true;
}

void PredSetManipulator::SetCentering(const std::map<unsigned long, float>& values) {
  editedSet->SetCentering(values);
}

NCIntegralVector<int, -99> PredSetManipulator::Sort(int key, bool byIdentifier, bool descending) {
  return editedSet->Sort(key, byIdentifier, descending);
}

void PredSetManipulator::Reduce(const NCIntegralVector<int, -99>& rows) { editedSet->Reduce(rows); }

// ------------------------------------------------------------ own operations

void PredSetManipulator::AppendObservation(ObservationInfo* info, const NCDataVector<float>* values) {
  if (info == nullptr || project == nullptr) return;
  // The id comes from the object Add returns, since info belongs to the project's observations
  // from this call on. The closing 0 in the next call takes the place where InsertObservation
  // passes its dataset number.
  const ObservationInfo* added = project->GetObservations()->Add(info, nullptr);
  editedSet->AddObservation(editedSet->SizeObservations() + 1, added->GetUniqueID(), values, nullptr, 0);
  isDirty = true;
}

// The bool is not read. It keeps this call apart from the overload that hands the object over,
// which a non-const pointer and two arguments would select.
void PredSetManipulator::AppendObservation(const ObservationInfo* info, const NCDataVector<float>* values, bool) {
  if (info == nullptr) return;
  editedSet->AddObservation(editedSet->SizeObservations() + 1, info->GetUniqueID(), values, nullptr, 0);
  isDirty = true;
}

PredSetManipulator::DSData* PredSetManipulator::GetDSData(int n) {
  auto found = dsDataCache->find(n);
  if (found != dsDataCache->end()) return found->second;
  NCDataSet* dataSet = project != nullptr ? project->GetDataSet(n) : nullptr;
  if (dataSet == nullptr) {
    CString text;
    text.Format("Dataset %i could not be loaded.", n);
    throw NCError(text);
  }
  auto entry = new DSData;
  // The entry keeps the use obtained from GetDataSet; DestroyDSDataMap gives it back.
  entry->dataSet = dataSet;
  entry->rowOfObservation = new std::map<unsigned long, int>;
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObservationIDs();
  // An id that occurs twice keeps its first row, because emplace does not overwrite.
  for (int i = 1; ids != nullptr && i <= ids->Size(); ++i) entry->rowOfObservation->emplace((*ids)[i], i);
  if (n != 1) {
    const NCIntegralVector<unsigned long, 0> primary = NCDataSet::GetVariableIDs(project, 1);
    const NCIntegralVector<unsigned long, 0> own = dataSet->GetVariableIDs(-1);
    // Element j is this dataset's column for variable j of dataset 1, and stays 0 if there is
    // none. With primary {11, 12, 13} and own {13, 11} the map becomes {2, 0, 1}.
    entry->columnMap = new NCIntegralVector<int, -99>(primary.Size(), 0);
    for (int j = 1; j <= primary.Size(); ++j)
      for (int c = 1; c <= own.Size(); ++c)
        if (own[c] == primary[j]) {
          (*entry->columnMap)(j) = c;
          break;
        }
  }
  (*dsDataCache)[n] = entry;
  return entry;
}

void PredSetManipulator::InsertObservation(int n, unsigned long id) {
  DSData* lookups = GetDSData(n);
  auto own = lookups->rowOfObservation->find(id);
  if (own == lookups->rowOfObservation->end()) {
    isDirty = true;
    return;
  }
  const int r = own->second;
  const NCDataMatrix<float> values = lookups->dataSet->GetDataMatrix(-1);
  const NCIntegralVector<unsigned long, 0>& rows = *editedSet->GetObsIDs();
  // Tracks the nearest neighbours in dataset order. The starting values 0 and INT_MAX lie outside
  // the dataset's rows, so the first row found on either side is accepted.
  int preceding = 0, precedingRow = 0;  // set row, dataset row
  int following = 0, followingRow = INT_MAX;
  for (int i = 1; i <= rows.Size(); ++i) {
    if (rows[i] == id) return;
    auto at = lookups->rowOfObservation->find(rows[i]);
    if (at == lookups->rowOfObservation->end()) {
      // Rows from elsewhere are skipped until the first row of this dataset is met; after that,
      // one of them ends the search, which keeps the new row within that block.
      if (preceding != 0 || following != 0) break;
      continue;
    }
    const int dataSetRow = at->second;
    if (dataSetRow < r) {
      if (dataSetRow > precedingRow) {
        preceding = i;
        precedingRow = dataSetRow;
      }
    } else {
      // Dataset rows that stop descending above r bring no closer follower, so the scan can end.
      if (dataSetRow >= followingRow) break;
      following = i;
      followingRow = dataSetRow;
    }
  }
  // With set rows from dataset rows 2, 5 and 9, inserting dataset row 6 finds preceding 2 and
  // gives position 3. Dataset row 1 finds only a follower, at 1, and takes its place. Without
  // neighbours the row goes last.
  const int position = preceding != 0 ? preceding + 1 : (following != 0 ? following : rows.Size() + 1);
  // The row number comes from the cached lookup while the matrix is fetched on each call, so a row
  // beyond the matrix yields an empty vector instead of an invalid access.
  const NCDataVector<float> row = r <= values.SizeRows() ? values[r] : NCDataVector<float>();
  // The lookups map onto dataset 1's columns. A set imported with other
  // columns (new samples without their responses, with a column more or
  // less) takes each value by its variable instead.
  const NCIntegralVector<unsigned long, 0> primary = NCDataSet::GetVariableIDs(project, 1);
  if (SameIDs(*editedSet->GetVarIDs(), primary)) {
    editedSet->AddObservation(position, id, &row, lookups->columnMap, n);
  } else {
    const NCIntegralVector<int, -99> byVariable =
        ColumnsOfVariables(*editedSet->GetVarIDs(), lookups->dataSet->GetVariableIDs(-1));
    editedSet->AddObservation(position, id, &row, &byVariable, n);
  }
  isDirty = true;
}

void PredSetManipulator::CreateFromDataset(int n) {
  NCDataSet* dataSet = project != nullptr ? project->GetDataSet(n) : nullptr;
  if (dataSet == nullptr) throw NCError(CString("Internal error.\nUnknown dataset in PredSetManipulator::CreateFromDataset"));
  // GetDataSet gave this method a use of the dataset, which is returned on both paths, also when
  // filling the set throws.
  try {
    editedSet->CreateFromDataSet(dataSet);
  } catch (...) {
    dataSet->DecrementUseCount();
    throw;
  }
  isDirty = true;
  dataSet->DecrementUseCount();
}

void PredSetManipulator::Save() {
  if (editedSet->SizeObservations() == 0) throw NCError(CString("There are no observations in the predictionset."));
  // Cleared before the call, so the project receives an editor that already reports no changes.
  isDirty = false;
  if (project != nullptr) project->SavePredSet(this, false);
}

int PredSetManipulator::SaveAsDataset(const char* name) const {
  if (editedSet->SizeObservations() == 0) throw NCError(CString("There are no observations in the predictionset."));
  return editedSet->SaveAsDataSet(name);
}

// ------------------------------------------------------------ lookups

PredSetManipulator::DSDataMap* PredSetManipulator::CopyDSDataMap(const DSDataMap& map) {
  auto copy = new DSDataMap;
  for (const auto& [number, entry] : map) {
    auto made = new DSData;
    made->columnMap = entry->columnMap != nullptr ? new NCIntegralVector<int, -99>(*entry->columnMap) : nullptr;
    made->rowOfObservation = new std::map<unsigned long, int>(*entry->rowOfObservation);
    made->dataSet = entry->dataSet;
    // The copy has its own maps but shares the dataset, so it needs its own use: DestroyDSDataMap
    // releases one per entry, and the original and the copy are destroyed separately.
    made->dataSet->IncrementUseCount();
    (*copy)[number] = made;
  }
  return copy;
}

// Empties the map but does not delete it; the callers do that. The use of the dataset must be
// given back before the entry holding its pointer is deleted.
void PredSetManipulator::DestroyDSDataMap(DSDataMap& map) {
  for (auto& [number, entry] : map) {
    entry->dataSet->DecrementUseCount();
    delete entry->columnMap;
    delete entry->rowOfObservation;
    delete entry;
  }
  map.clear();
}
