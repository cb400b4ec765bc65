/*
 * Holds a table of float values together with the IDs of its rows and columns, and keeps both in
 * step with the project's descriptor lists, models and streams. A typical edit reads released
 * values back, announces itself through a SyncClass so that listeners can veto it, changes table
 * and IDs together, and then reports completion. Reads go through Values and writes through
 * WritableValues, because the table may have been let go to save memory. Changes to rows or
 * columns can make the batch list stale, and it is rebuilt when next asked for. The last release
 * of a changed dataset saves it.
 */
#include "dataset/dataset/NCDataSet.h"

#include <strings.h>

#include <cstdlib>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/batch/RUSPData.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/DataSetStrings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/generated/DSGenVarData.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"

namespace {

constexpr unsigned long kNoID = 0xC271D501ul;

// The numbers of the datasets whose streams the project's source holds. The
// project names the streams: the number's place in the name is where the
// names of datasets 1 and 2 differ, and a name counts as dataset n's only
// when the project gives exactly that name for n.
std::vector<int> StoredDataSetNumbers(const NCProjectBase& project, const OvStreamSource& source) {
  // Example: if the project named datasets 1 and 2 "DS1.x" and "DS2.x", the prefix would be "DS"
  // and the suffix ".x", and "DS12.x" would yield 12.
  std::vector<int> numbers;
  const std::string one = project.GetStreamName(NCProjectBase::DataSetStream, 1).GetString();
  const std::string two = project.GetStreamName(NCProjectBase::DataSetStream, 2).GetString();
  std::size_t at = 0;
  while (at < one.size() && at < two.size() && one[at] == two[at]) ++at;
  if (at >= one.size() || one[at] != '1') return numbers;
  const std::string prefix = one.substr(0, at);
  const std::string suffix = one.substr(at + 1);
  // All names are collected before any is examined, because the source walks its streams with a
  // first/next cursor that other calls in between might disturb.
  std::vector<std::string> names;
  for (const char* name = source.GetFirstStreamName(); name != nullptr; name = source.GetNextStreamName())
    names.emplace_back(name);
  for (const std::string& name : names) {
    if (name.size() <= prefix.size() + suffix.size()) continue;
    if (::strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
    if (::strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0) continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most nine digits keep the number within an int for atoi. A leading zero is refused
    // because the project would not write the number that way. The size test above ensures that
    // digits is not empty.
    if (digits.size() > 9 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const int number = std::atoi(digits.c_str());
    if (::strcasecmp(project.GetStreamName(NCProjectBase::DataSetStream, number), name.c_str()) == 0)
      numbers.push_back(number);
  }
  return numbers;
}

// Removes the listed positions of a container from the last entry to the
// first, so that an ascending list removes exactly the listed positions.
template <class Remove>
void RemoveFromLast(const NCIntegralVector<int, -99>& positions, Remove remove) {
  for (int k = positions.Size(); k >= 1; --k) remove(positions[k]);
}

}  // namespace

OV_DEFINE_USTREAMABLE_DATA(NCDataSet, 4, "NCDS")

ClassID* NCDataSet::GetClassID() {
  // One object for the whole class: its address is the identity by which FindFirstObject and
  // FindNextObject are asked for datasets.
  static ClassID id("NCDataSet");
  return &id;
}

// Level 0 or below answers with this class, and each higher level moves one step up. IsClass(2)
// here becomes IsClass(1) in the base class.
ClassID* NCDataSet::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

NCDataSet::NCDataSet(NCProjectBase* project, int number)
    : m_table(new NCDataMatrix<float>()),
      m_variableIDs(new NCIntegralVector<unsigned long, 0>()),
      m_observationIDs(new NCIntegralVector<unsigned long, 0>()),
      m_project(project),
      m_auxiliary(new AuxiliaryData(project != nullptr ? project->GetVariables() : nullptr)),
      m_number(number) {
  // Joins the registry so that the project finds the datasets it has in
  // memory.
  IAmCreated();
}

// Copies the values and both ID lists, so the caller keeps its own. The dataset starts as changed,
// so unless it is temporary its last release writes it to the project.
NCDataSet::NCDataSet(NCProjectBase* project, const char* name, int number, const NCDataMatrix<float>* values,
                     const NCIntegralVector<unsigned long, 0>* observationIDs,
                     const NCIntegralVector<unsigned long, 0>* variableIDs, const char* importLog,
                     const BatchInfoVector* batches, const std::vector<OvPointer<ClassInfo>>* phases,
                     bool temporary)
    : m_table(values != nullptr ? new NCDataMatrix<float>(*values) : new NCDataMatrix<float>()),
      m_variableIDs(variableIDs != nullptr ? new NCIntegralVector<unsigned long, 0>(*variableIDs)
                                           : new NCIntegralVector<unsigned long, 0>()),
      m_observationIDs(observationIDs != nullptr ? new NCIntegralVector<unsigned long, 0>(*observationIDs)
                                                 : new NCIntegralVector<unsigned long, 0>()),
      m_project(project),
      m_auxiliary(new AuxiliaryData(project != nullptr ? project->GetVariables() : nullptr)),
      m_name(name != nullptr ? name : ""),
      m_importLog(importLog != nullptr ? importLog : ""),
      m_number(number),
      m_changed(true),
      m_temporary(temporary) {
  // Called in the body because it reads m_number and m_project: for dataset 1 a given batch list
  // is also entered in the project's import settings.
  SetBatchInfoVector(batches);
  SetPhaseInfoVector(phases);
  IAmCreated();
}

NCDataSet::~NCDataSet() {
  delete m_table;
  delete m_variableIDs;
  delete m_observationIDs;
  delete m_auxiliary;
  delete m_phases;
}

void NCDataSet::SetName(const CString& name) {
  m_name = name;
  MarkChanged();
}

void NCDataSet::SetImportLog(const char* log) {
  m_importLog = log != nullptr ? log : "";
  MarkChanged();
}

// The last release saves a changed dataset that has a project and is not temporary, then deletes
// the object. A failed save is reported to the user and the object is deleted all the same, so
// callers must not touch the dataset afterwards.
void NCDataSet::DecrementUseCount() const {
  if (--m_useCount > 0) return;
  if (m_project != nullptr && !m_temporary && m_changed) {
    if (!m_project->SaveDataSet(this)) {
      UserComm::GetUserComm()->InformUser(
          OvString::Format("The dataset %s could not be saved.", m_name.GetString()).GetString(),
          OvSystemInfo::GetApplicationName().GetString(), 0);
    }
  }
  delete const_cast<NCDataSet*>(this);
}

// Without a project there is nowhere to save to, and that counts as success.
bool NCDataSet::Save() const {
  if (m_project == nullptr) return true;
  return m_project->SaveDataSet(this);
}

// ---------------------------------------------------------------- sizes, IDs

int NCDataSet::SizeObservations() const { return m_observationIDs->Size(); }

// A negative model counts only the dataset's own columns. With 5 own columns and 2 auxiliary ones
// for the given model the result is 7.
int NCDataSet::SizeVariables(int model) const {
  int size = m_variableIDs->Size();
  if (model >= 0) size += m_auxiliary->SizeModel(model);
  return size;
}

// Own variables come first and the model's auxiliary ones after them. GetVariableInfo, GetStrValue
// and GetDataMatrix number columns the same way, so this order must not change in one of them
// alone.
NCIntegralVector<unsigned long, 0> NCDataSet::GetVariableIDs(int model) const {
  NCIntegralVector<unsigned long, 0> ids(*m_variableIDs);
  if (model >= 0 && m_auxiliary->HasAuxiliaryData(model)) ids.Concat(m_auxiliary->GetAuxiliaryVarIDs(model));
  return ids;
}

// Prefers the dataset object, whose IDs may be newer than the stored ones, and falls back to the
// project's separate stream of variable IDs.
NCIntegralVector<unsigned long, 0> NCDataSet::GetVariableIDs(const NCProjectBase* project, int number) {
  NCIntegralVector<unsigned long, 0> ids;
  if (project == nullptr) return ids;
  if (const NCDataSet* dataSet = project->GetDataSet(number)) {
    ids = dataSet->GetVariableIDs(-1);
    // The IDs are copied first, since giving back the use may delete the dataset.
    dataSet->DecrementUseCount();
    return ids;
  }
  NCProjectBase* mutableProject = const_cast<NCProjectBase*>(project);
  OvStreamSource* source = mutableProject->GetDataSource();
  if (source == nullptr) return ids;
  std::unique_ptr<std::istream> in(
      source->GetIStream(project->GetStreamName(NCProjectBase::DataSetVariablesStream, number)));
  if (!in) return ids;
  *in >> ids;
  // A read that fails part way returns an empty list instead of the IDs read so far.
  if (!in->good()) ids.Clear();
  return ids;
}

int NCDataSet::GetVariableNumIDs() const {
  return m_project != nullptr ? m_project->GetVariables()->GetNumVarObsIDs() : 0;
}

int NCDataSet::GetObservationNumIDs() const {
  return m_project != nullptr ? m_project->GetObservations()->GetNumVarObsIDs() : 0;
}

// Rows count from 1. A row outside the dataset or a missing project gives null, so callers must
// test the result.
const ObservationInfo* NCDataSet::GetObservationInfo(int row) const {
  if (m_project == nullptr || row < 1 || row > SizeObservations()) return nullptr;
  return dynamic_cast<const ObservationInfo*>((*m_project->GetObservations())[(*m_observationIDs)[row]]);
}

const VariableInfo* NCDataSet::GetVariableInfo(int column, int model) const {
  if (m_project == nullptr || column < 1) return nullptr;
  const NCVariables* variables = m_project->GetVariables();
  const int own = m_variableIDs->Size();
  if (column <= own) return dynamic_cast<const VariableInfo*>((*variables)[(*m_variableIDs)[column]]);
  if (model < 0) return nullptr;
  // Columns beyond the dataset's own belong to the model's auxiliary variables. With 5 own
  // columns, column 7 is the second auxiliary variable.
  const NCIntegralVector<unsigned long, 0> aux = m_auxiliary->GetAuxiliaryVarIDs(model);
  if (column - own > aux.Size()) return nullptr;
  return dynamic_cast<const VariableInfo*>((*variables)[aux[column - own]]);
}

const char* NCDataSet::GetVariableID(int column, int n, int model) const {
  const VariableInfo* info = GetVariableInfo(column, model);
  return info != nullptr ? info->GetUserID(n) : "";
}

// A row out of range or a missing project gives an empty text, but an ID the project does not know
// raises NCError. GetVariableID, in contrast, gives an empty text for an unknown variable.
const char* NCDataSet::GetObservationID(int row, int n) const {
  if (row < 1 || row > SizeObservations() || m_project == nullptr) return "";
  // The list's own lookup: the observation list's operator[] hands out
  // placeholders for unknown IDs.
  const VarObs& list = *m_project->GetObservations();
  const VarObsInfo* info = list[(*m_observationIDs)[row]];
  if (info == nullptr)
    throw NCError(OvString::Format("An observation ID in the dataset %s could not be found.", m_name.GetString()),
                  4);
  return info->GetUserID(n);
}

CString NCDataSet::GetObservationIDLabel(int n, bool description) const {
  return m_project != nullptr ? m_project->GetObservations()->GetIDLabel(n, description) : CString();
}

CString NCDataSet::GetVariableIDLabel(int n, bool description) const {
  return m_project != nullptr ? m_project->GetVariables()->GetIDLabel(n, description) : CString();
}

NCIntegralVector<int, -99>* NCDataSet::GetXVariables(const char* phase) const {
  return BatchUtilities::GetBlockVariables(m_project, m_variableIDs, false, phase);
}

NCIntegralVector<int, -99>* NCDataSet::GetYVariables(const char* phase) const {
  return BatchUtilities::GetBlockVariables(m_project, m_variableIDs, true, phase);
}

// A variable counts as generated when its recipe is not empty. IDs that lead to no variable
// descriptor are passed over.
bool NCDataSet::HasGeneratedVariables(const NCProjectBase* project, const NCIntegralVector<unsigned long, 0>& ids) {
  if (project == nullptr) return false;
  const NCVariables* variables = project->GetVariables();
  for (int k = 1; k <= ids.Size(); ++k) {
    const VariableInfo* info = dynamic_cast<const VariableInfo*>((*variables)[ids[k]]);
    if (info != nullptr && !info->GetRecipe().IsEmpty()) return true;
  }
  return false;
}

// Gives null, not an empty list, when none of the variables has a recipe. Otherwise the caller
// owns the list, whose entries pair each recipe with its variable ID in the order of ids.
std::list<DSGenVarData>* NCDataSet::GetGenVarList(const NCProjectBase* project,
                                                  const NCIntegralVector<unsigned long, 0>& ids) {
  if (project == nullptr) return nullptr;
  const NCVariables* variables = project->GetVariables();
  std::unique_ptr<std::list<DSGenVarData>> list(new std::list<DSGenVarData>);
  for (int k = 1; k <= ids.Size(); ++k) {
    const VariableInfo* info = dynamic_cast<const VariableInfo*>((*variables)[ids[k]]);
    if (info != nullptr && !info->GetRecipe().IsEmpty())
      list->push_back(DSGenVarData(info->GetRecipe().GetString(), ids[k]));
  }
  if (list->empty()) return nullptr;
  return list.release();
}

// -------------------------------------------------------------------- values

namespace {

// Read-backs of released values: a getter may run on several threads, and
// the first one reads the record while the others wait for it.
std::mutex& ReadBackMutex() {
  static std::mutex mutex;
  return mutex;
}

// The vector counts from 0 and the matrix from 1, so column j is stored at j - 1. Comparing column
// by column notices missing cells that moved between columns while the total stayed the same.
std::vector<int> ColumnMissingCounts(const NCDataMatrix<float>& values) {
  std::vector<int> counts(static_cast<std::size_t>(values.SizeColumns()));
  for (int j = 1; j <= values.SizeColumns(); ++j) counts[static_cast<std::size_t>(j - 1)] = values.GetColumnMisVal(j);
  return counts;
}

// A fingerprint of a list of IDs (FNV-1a over the values in order), to know
// a record of other rows or columns without keeping a copy of the list.
std::uint64_t IDsFingerprint(const NCIntegralVector<unsigned long, 0>& ids) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int k = 1; k <= ids.Size(); ++k) {
    hash ^= static_cast<std::uint64_t>(ids[k]);
    hash *= 1099511628211ull;
  }
  return hash ^ static_cast<std::uint64_t>(ids.Size());
}

}  // namespace

// The acquire load pairs with the release store in ReadBackValues: a thread that sees the flag
// cleared also sees the restored table. Throws NCError when the read-back fails.
const NCDataMatrix<float>& NCDataSet::Values() const {
  if (m_valuesReleased.load(std::memory_order_acquire)) ReadBackValues();
  return *m_table;
}

// Write to the table only through here. Clearing m_valuesAsStored makes ReleaseValues refuse, so
// edited values are not dropped in favour of the older record. m_changed is not touched.
NCDataMatrix<float>& NCDataSet::WritableValues() {
  if (m_valuesReleased.load(std::memory_order_acquire)) ReadBackValues();
  m_valuesAsStored = false;
  return *m_table;
}

// Reads the record into local objects and swaps it in only when every check passes. After a
// failure the values stay marked as released, so the next access tries again.
void NCDataSet::ReadBackValues() const {
  std::lock_guard<std::mutex> lock(ReadBackMutex());
  // Tested again under the lock, because another thread may have finished the read-back while this
  // one waited.
  if (!m_valuesReleased.load(std::memory_order_acquire)) return;
  const CString failure =
      OvString::Format("The values of the dataset %s could not be read back from the project.", m_name.GetString());
  OvStreamSource* source = m_project != nullptr ? m_project->GetDataSource() : nullptr;
  if (source == nullptr) throw NCError(failure, 4);
  std::unique_ptr<std::istream> in(
      source->GetIStream(m_project->GetStreamName(NCProjectBase::DataSetStream, m_number)));
  NCDataMatrix<float> values;
  NCIntegralVector<unsigned long, 0> observations, variables;
  if (!in || !ReadStoredValues(*in, observations, variables, values)) throw NCError(failure, 4);
  // The record must give back the very table that was let go, of the rows
  // and columns it had.
  const ReleasedShape& shape = m_releasedShape;
  if (values.SizeRows() != shape.rows || values.SizeColumns() != shape.columns ||
      values.GetNumMisVal() != shape.missing || ColumnMissingCounts(values) != shape.columnMissing ||
      IDsFingerprint(observations) != shape.observations || IDsFingerprint(variables) != shape.variables)
    throw NCError(failure, 4);
  // The swap comes before the flag is cleared. In the opposite order another thread could skip the
  // read-back and use the empty table.
  m_table->swap(values);
  m_valuesReleased.store(false, std::memory_order_release);
}

// When the read-back throws, the dataset stays unmarked. Once marked, ReleaseValues refuses, since
// the stored record can no longer stand in for what is in memory.
void NCDataSet::MarkChanged() {
  // Whatever the change is about, the values come back before it is marked.
  Values();
  m_changed = true;
}

// Lets the table's memory go while the project's record can replace it. Refused for a temporary or
// changed dataset, for values that were written to, and when there is no project, source or
// stream. A reference obtained earlier from Values shows an empty table afterwards, so none should
// be held across this call.
bool NCDataSet::ReleaseValues() {
  if (m_valuesReleased.load(std::memory_order_acquire)) return true;
  if (m_temporary || m_changed || !m_valuesAsStored || m_project == nullptr) return false;
  // Only the record's presence is checked here: a source may copy a whole
  // stream out to read it, which the read-back pays for when it is needed.
  OvStreamSource* source = m_project->GetDataSource();
  if (source == nullptr || !source->StreamExists(m_project->GetStreamName(NCProjectBase::DataSetStream, m_number)))
    return false;
  // The shape is noted while the table is still full. ReadBackValues compares the record with it
  // and refuses one that does not match.
  m_releasedShape.observations = IDsFingerprint(*m_observationIDs);
  m_releasedShape.variables = IDsFingerprint(*m_variableIDs);
  m_releasedShape.rows = m_table->SizeRows();
  m_releasedShape.columns = m_table->SizeColumns();
  m_releasedShape.missing = m_table->GetNumMisVal();
  m_releasedShape.columnMissing = ColumnMissingCounts(*m_table);
  {
    // Declared before the lock, so it is destroyed after the lock has been given up and the memory
    // is freed outside the mutex. The block also ends before the broadcast, so a listener that
    // asks for the values does not wait on a mutex held by its own thread.
    NCDataMatrix<float> released;
    std::lock_guard<std::mutex> lock(ReadBackMutex());
    m_table->swap(released);
    m_valuesReleased.store(true, std::memory_order_release);
  }
  // Copies that share the table's storage hold it as long as they live.
  BroadCast(ValuesReleased, m_number, nullptr);
  return true;
}

// Works once per request: the flag is cleared before the release is tried, so a refused release is
// not tried again on the next call. Returns true only when the values are released.
bool NCDataSet::ValuesPiped() const {
  if (!m_letGoOncePiped) return false;
  m_letGoOncePiped = false;
  // The values in memory are a copy of the stored record's: letting them go
  // changes nothing a reader of the dataset can see.
  return const_cast<NCDataSet*>(this)->ReleaseValues();
}

// Returns the table with the model's auxiliary columns to the right of the dataset's own, or the
// own table alone when model is negative.
NCDataMatrix<float> NCDataSet::GetDataMatrix(int model) const {
  NCDataMatrix<float> values(Values());
  if (model < 0) return values;
  NCDataMatrix<float> aux = m_auxiliary->GetAuxiliaryData(model);
  // Auxiliary data hold one row per variable, so they are turned round to line up with the
  // observations.
  aux.Transpose();
  if (aux.SizeColumns() < 1) return values;
  const int rows = SizeObservations();
  // The number of auxiliary rows is fitted to the dataset. With 100 observations, 90 auxiliary
  // rows get 10 more from row 91, and 110 lose the 10 from row 101.
  if (aux.SizeRows() < rows) aux.InsertRows(aux.SizeRows() + 1, rows - aux.SizeRows());
  if (aux.SizeRows() > rows) aux.RemoveRows(rows + 1, aux.SizeRows() - rows);
  // A table without columns has to be given its row count first, or the auxiliary columns would
  // have no matching rows to join.
  if (values.SizeColumns() == 0) values.SetSize(rows, 0);
  values.ConcatColumns(aux);
  return values;
}

CString NCDataSet::GetStrValue(int row, int column, int model) const {
  const VariableInfo* info = GetVariableInfo(column, model);
  if (info == nullptr || row < 1 || row > SizeObservations()) return CString();
  const int own = m_variableIDs->Size();
  float value = NCMisVal<float>;
  if (column <= own) {
    value = Values()[row][column];
  } else {
    // Read without turning round, so the variable is the row index and the observation the column
    // index. Where the auxiliary data do not reach this observation, the missing value set above
    // is decoded instead.
    const NCDataMatrix<float> aux = m_auxiliary->GetAuxiliaryData(model);
    const int r = column - own;
    if (r <= aux.SizeRows() && row <= aux.SizeColumns()) value = aux[r][row];
  }
  return info->Decode(value);
}

bool NCDataSet::AskQuestion(const char* question) const {
  return UserComm::GetUserComm()->AskUserYesNo(question, OvSystemInfo::GetApplicationName().GetString(), 3) == 1;
}

// Picks the stronger question and the deletion of models: in this class only changes to dataset 1
// take models with them.
bool NCDataSet::IsFirstWithModels() const {
  return m_number == 1 && m_project != nullptr && m_project->GetNumModels() > 0;
}

// The registry's parameter is a 32-bit number: messages about the whole
// dataset carry the dataset's number, message 4 the row (the cell itself is
// in GetChangedCell).
bool NCDataSet::Announce(SyncClass& sync, std::uint32_t message, std::int32_t value) {
  BroadCast(message, value, &sync);
  try {
    return sync.AttemptToSynchronize();
  } catch (int) {
    // A preparing operation that throws its code vetoes the change; the
    // operations queued for after it must not run either.
    sync.Abort();
    return false;
  }
}

// Keyed by variable and observation ID instead of position, so rows or columns added later do not
// shift the record. It reads the cell, so it has to run before the new value is written.
void NCDataSet::RecordTrim(int row, int column) {
  if (row < 1 || row > SizeObservations() || column < 1 || column > m_variableIDs->Size()) return;
  const unsigned long variableID = (*m_variableIDs)[column];
  auto slot = m_trimmedVariables.find(variableID);
  if (slot == m_trimmedVariables.end()) {
    // The slot number is the size before the two lists grow, which is the index of the entries
    // appended next. m_valuesBeforeTrim and m_trimValues must therefore always grow together.
    slot = m_trimmedVariables.emplace(variableID, static_cast<unsigned long>(m_valuesBeforeTrim.size())).first;
    m_valuesBeforeTrim.emplace_back();
    m_trimValues.emplace_back(new TrimdVarStruct);
  }
  // The first recorded value is the one before any trimming.
  m_valuesBeforeTrim[slot->second].emplace((*m_observationIDs)[row], Values()[row][column]);
}

bool NCDataSet::SetValue(int row, int column, float value, bool recordTrim, bool ask) {
  if (row < 1 || row > SizeObservations() || column < 1 || column > m_variableIDs->Size()) return false;
  // Read back before anything is announced: a read-back that fails leaves
  // no change half made.
  Values();
  if (recordTrim) RecordTrim(row, column);
  bool answeredYes = false;
  // Only dataset 1 with models leads to a question. When ask is false the models are kept, because
  // they are deleted only after a yes.
  if (ask && IsFirstWithModels()) {
    if (!AskQuestion("All models containing the affected variables will be deleted if you change the "
                     "dataset.\nDo you want to change it anyway?"))
      return false;
    answeredYes = true;
  }
  // Set before the announcement, because message 4 carries only the row and listeners look up the
  // full cell here.
  m_changedCell = ChangedCell{(*m_observationIDs)[row], (*m_variableIDs)[column]};
  SyncClass sync(DataSetText(10028));
  const bool ok = Announce(sync, ValueChanged, row);
  if (ok) {
    if (answeredYes) {
      // Models using this variable go before the value is written, and only once the listeners
      // have agreed.
      NCIntegralVector<unsigned long, 0> ids(1, (*m_variableIDs)[column]);
      m_project->DeleteAllModels(&ids);
    }
    WritableValues()(row, column, value);
    m_changed = true;
  }
  sync.SyncDone();
  return ok;
}

// Encodes the text by the variable's own rules and passes it on. With model -1 only the dataset's
// own columns can be reached.
bool NCDataSet::SetValue(int row, int column, const char* text, bool recordTrim, bool ask) {
  const VariableInfo* info = GetVariableInfo(column, -1);
  if (info == nullptr) return false;
  const float value = info->Encode(text != nullptr ? text : "");
  // This result of Encode is treated as a refusal, and the cell stays as it was.
  if (value == 3.4028235e38f) return false;
  return SetValue(row, column, value, recordTrim, ask);
}

// Replaces the whole table with a copy after the listeners have agreed. The IDs are not adjusted,
// so the new table must have the rows and columns the dataset already has.
bool NCDataSet::SetValues(NCDataMatrix<float>* values) {
  Values();
  SyncClass sync(DataSetText(10143));
  const bool ok = Announce(sync, Removed, m_number);
  if (ok && values != nullptr) WritableValues() = *values;
  sync.SyncDone();
  return ok;
}

// The array must hold at least one value per table row, counted from 0, so row r takes values[r -
// 1]. The column check calls Values, so released values are back before the announcement.
bool NCDataSet::SetColValues(const float* values, int column) {
  if (values == nullptr || column < 1 || column > Values().SizeColumns()) return false;
  SyncClass sync(DataSetText(10143));
  const bool ok = Announce(sync, Removed, m_number);
  if (ok) {
    NCDataMatrix<float>& table = WritableValues();
    for (int r = 1; r <= table.SizeRows(); ++r) table(r, column, values[r - 1]);
  }
  sync.SyncDone();
  return ok;
}

bool NCDataSet::SetColValues(NCIntegralVector<int, -99> values, int column) {
  if (column < 1 || column > Values().SizeColumns()) return false;
  SyncClass sync(DataSetText(10143));
  const bool ok = Announce(sync, Removed, m_number);
  if (ok) {
    NCDataMatrix<float>& table = WritableValues();
    // A shorter list fills only the first rows. With 10 rows and 7 values, rows 8 to 10 keep what
    // they had.
    const int rows = std::min(table.SizeRows(), values.Size());
    for (int r = 1; r <= rows; ++r) table(r, column, static_cast<float>(values[r]));
  }
  sync.SyncDone();
  return ok;
}

// --------------------------------------------------------------------- shape

void NCDataSet::AddObservations(const NCIntegralVector<unsigned long, 0>* ids, int position, bool announce) {
  if (ids == nullptr) return;
  Values();
  std::unique_ptr<SyncClass> sync;
  if (announce) {
    sync.reset(new SyncClass(DataSetText(10126)));
    if (!Announce(*sync, Added, m_number)) return;
  }
  // With 10 rows, position -1 or 15 becomes 11, which appends, and 0 becomes 1.
  if (position == -1 || position > SizeObservations() + 1) position = SizeObservations() + 1;
  if (position < 1) position = 1;
  const int count = ids->Size();
  NCDataMatrix<float>& table = WritableValues();
  // An empty table has no columns to insert rows into, so it is sized from the variable IDs
  // instead.
  if (table.SizeColumns() == 0 && table.SizeRows() == 0) {
    table.SetSize(count, m_variableIDs->Size());
  } else {
    table.InsertRows(position, count);
  }
  m_observationIDs->InsertValues(position, *ids);
  m_auxiliary->AddObservations(position, count);
  m_changed = true;
  m_batchListStale = true;
  ClearSortedness();
  // Completion is reported last, when table, IDs and flags agree again.
  if (sync) sync->SyncDone();
}

// The counterpart of AddObservations for columns, with the same treatment of positions. The batch
// list is not marked stale, since the rows stay as they are.
void NCDataSet::AddVariables(const NCIntegralVector<unsigned long, 0>* ids, int position, bool announce) {
  if (ids == nullptr) return;
  if (position == -1 || position > m_variableIDs->Size() + 1) position = m_variableIDs->Size() + 1;
  if (position < 1) position = 1;
  Values();
  std::unique_ptr<SyncClass> sync;
  if (announce) {
    sync.reset(new SyncClass(DataSetText(10131)));
    if (!Announce(*sync, Added, m_number)) return;
  }
  const int count = ids->Size();
  NCDataMatrix<float>& table = WritableValues();
  if (table.SizeColumns() == 0 && table.SizeRows() == 0) {
    // Variables may be added before any values exist, so the row count comes from the observation
    // IDs.
    table.SetSize(SizeObservations(), count);
  } else {
    table.InsertColumns(position, count);
  }
  m_variableIDs->InsertValues(position, *ids);
  m_changed = true;
  ClearSortedness();
  if (m_number == 1 && m_project != nullptr) m_project->DeletePredictionset();
  if (sync) sync->SyncDone();
}

// Creates new descriptors in the project first and then inserts rows for their IDs.
void NCDataSet::AddObservations(int count) {
  if (m_project == nullptr || count < 1) return;
  NCObservations* observations = m_project->GetObservations();
  boost::shared_ptr<InfosByUserID> index = observations->GetInfosByUserID(1);
  const int k = observations->GetNumVarObsIDs();
  const CString rowText = OvString::Format("%d", SizeObservations() + 1);
  const CString base = DataSetText(10127);
  NCIntegralVector<unsigned long, 0> ids;
  int d = 1;
  for (int i = 0; i < count; ++i) {
    CString name;
    // Looks for the next free name. If New_Obs1 and New_Obs2 are taken, two new rows become
    // New_Obs3 and New_Obs4. The counter is also advanced after a hit, so a name just given is not
    // tried again.
    for (;; ++d) {
      name = base + OvString::Format("%d", d);
      if (index == nullptr || index->GetInfo(name.GetString()) == nullptr) break;
    }
    ++d;
    std::vector<CString> texts(1, name);
    for (int n = 2; n <= k; ++n) texts.push_back(rowText);
    // The list's identifier: it gives a taken one a new one.
    ids.InsertValues(ids.Size() + 1, 1, observations->Add(new ObservationInfo(texts), index.get())->GetUniqueID());
  }
  AddObservations(&ids, -1, true);
}

void NCDataSet::AddVariables(int count, const char* name, bool announce, bool forceNew) {
  if (m_project == nullptr || count < 1) return;
  NCVariables* variables = m_project->GetVariables();
  boost::shared_ptr<InfosByUserID> index = variables->GetInfosByUserID(1);
  const int k = variables->GetNumVarObsIDs();
  int b = SizeVariables() + 1;
  const bool upper = m_project->IsUpperLevel();
  const CString base = name != nullptr ? name : "";
  NCIntegralVector<unsigned long, 0> ids;
  for (int i = 0; i < count; ++i) {
    const VarObsInfo* existing = index != nullptr ? index->GetInfo(base.GetString()) : nullptr;
    // A project variable of that name which this dataset does not yet contain is reused, unless a
    // new one is demanded.
    if (!forceNew && existing != nullptr && m_variableIDs->Find(existing->GetUniqueID(), Unsorted, 1, -1) < 1) {
      ids.InsertValues(ids.Size() + 1, 1, existing->GetUniqueID());
      continue;
    }
    CString text = base;
    // A taken name gets a number, starting one past the present column count. In a dataset of 5
    // columns a taken "T" becomes "T6", or "T7" when "T6" exists too. A free name is used as it is
    // unless forceNew is set.
    if (forceNew || existing != nullptr) {
      do {
        text = base + OvString::Format("%d", b++);
      } while (index != nullptr && index->GetInfo(text.GetString()) != nullptr);
    }
    std::vector<CString> texts(1, text);
    for (int n = 2; n <= k; ++n) texts.push_back(n == 4 && upper ? CString("$Batch Condition") : CString());
    auto* info = new QuantitativeVariableInfo(texts, VariableInfo::Ordinary, "", -1, -1, -99);
    ids.InsertValues(ids.Size() + 1, 1, variables->Add(info, index.get())->GetUniqueID());
  }
  AddVariables(&ids, -1, announce);
}

// Gives a column another variable ID and leaves its values alone. Dataset 1 is refused.
void NCDataSet::ChangeVarID(unsigned long id, int column) {
  if (m_number == 1 || column < 1 || column > m_variableIDs->Size()) return;
  // The trim record of the column is kept under the variable ID: it moves
  // with the column, or the values before trimming could not be restored.
  const auto trimmed = m_trimmedVariables.find((*m_variableIDs)(column));
  // When the new ID already has a trim record, neither record is moved, so the existing one is not
  // overwritten.
  if (trimmed != m_trimmedVariables.end() && trimmed->first != id && m_trimmedVariables.count(id) == 0) {
    // The slot is copied out first, because erasing the entry invalidates the iterator.
    const unsigned long slot = trimmed->second;
    m_trimmedVariables.erase(trimmed);
    m_trimmedVariables.emplace(id, slot);
  }
  (*m_variableIDs)(column) = id;
  MarkChanged();
  ClearSortedness();
  if (m_project != nullptr) m_project->DeletePredictionset();
}

void NCDataSet::ReserveVars(int count) {
  if (count < 0) return;
  WritableValues().ReserveColumns(count);
  m_variableIDs->reserve(count);
}

// Positions must be ascending and without repeats, since they are removed one after another from
// the last entry down. Positions outside the table are ignored.
void NCDataSet::RemoveColumns(NCIntegralVector<int, -99>& columns, bool keepModels) {
  MarkChanged();
  m_batchListStale = true;
  // The IDs are collected while the positions still point at them, because the models to delete
  // are found by variable ID.
  NCIntegralVector<unsigned long, 0> ids;
  for (int k = 1; k <= columns.Size(); ++k)
    if (columns[k] >= 1 && columns[k] <= m_variableIDs->Size())
      ids.InsertValues(ids.Size() + 1, 1, (*m_variableIDs)[columns[k]]);
  if (m_number == 1 && !keepModels && m_project != nullptr) m_project->DeleteAllModels(&ids);
  RemoveFromLast(columns, [this](int column) {
    if (column < 1 || column > m_variableIDs->Size()) return;
    WritableValues().RemoveColumns(column, 1);
    m_variableIDs->RemoveValues(column, 1);
  });
  if (m_number == 1 && m_project != nullptr) m_project->DeletePredictionset();
}

// Unlike RemoveColumns, this accepts positions in any order and with repeats, because they are
// first turned into one flag per row.
void NCDataSet::RemoveRows(NCIntegralVector<int, -99>& rows, bool keepModels) {
  MarkChanged();
  m_batchListStale = true;
  if (m_number == 1 && !keepModels) {
    // Removing rows from dataset 1 takes every model and all auxiliary data with it, unless
    // keepModels is set.
    m_auxiliary->Clear();
    if (m_project != nullptr) m_project->DeleteAllModels(nullptr);
  }
  NCIntegralVector<unsigned long, 0> removed;
  NCIntegralVector<int, -99> keep;
  // One entry more than there are rows, so that rows can be counted from 1 and entry 0 stays
  // unused. Example: 5 rows and the list 4, 2, 4 flag rows 2 and 4, which leaves 1, 3 and 5 in
  // keep.
  std::vector<bool> drop(static_cast<std::size_t>(SizeObservations()) + 1, false);
  RemoveFromLast(rows, [&](int row) {
    if (row < 1 || row > SizeObservations() || drop[static_cast<std::size_t>(row)]) return;
    drop[static_cast<std::size_t>(row)] = true;
  });
  for (int r = 1; r < static_cast<int>(drop.size()); ++r) {
    if (drop[static_cast<std::size_t>(r)])
      removed.InsertValues(removed.Size() + 1, 1, (*m_observationIDs)[r]);
    else
      keep.InsertValues(keep.Size() + 1, 1, r);
  }
  // Goes from the last row to the first so that the flags still match the rows not yet handled.
  // The IDs were saved in removed beforehand, since they are lost here.
  for (int r = static_cast<int>(drop.size()) - 1; r >= 1; --r) {
    if (!drop[static_cast<std::size_t>(r)]) continue;
    WritableValues().RemoveRows(r, 1);
    m_observationIDs->RemoveValues(r, 1);
  }
  // Auxiliary values follow the rows that stay.
  if (!(m_number == 1 && !keepModels)) m_auxiliary->Reduce(keep);
  if (m_project == nullptr || removed.Size() == 0) return;
  // A descriptor that another dataset of the project still uses stays,
  // whether that dataset is in memory or only in the project's file; when a
  // stored dataset cannot be read, every descriptor stays.
  std::set<unsigned long> inUse;
  if (!CollectObservationIDsOfOtherDataSets(inUse)) return;
  NCIntegralVector<unsigned long, 0> unused;
  for (int k = 1; k <= removed.Size(); ++k)
    if (inUse.count(removed[k]) == 0) unused.InsertValues(unused.Size() + 1, 1, removed[k]);
  if (unused.Size() > 0) m_project->GetObservations()->DeleteObsInfos(unused);
}

// Gathers the observation IDs used by the project's other datasets. False means that a stored
// dataset could not be read, so the set is incomplete and must not be used to delete anything.
bool NCDataSet::CollectObservationIDsOfOtherDataSets(std::set<unsigned long>& inUse) const {
  // The datasets in memory count as they are now; their streams may be
  // older.
  std::set<int> loaded;
  // The dataset's own number is skipped because its stream may still list the rows just removed,
  // which would make them look used. A temporary dataset does not stand for the stored one of its
  // number, so that stream is still read.
  if (!m_temporary) loaded.insert(m_number);
  for (ConstructDestructMessage* object = FindFirstObject(GetClassID()); object != nullptr;
       object = FindNextObject(GetClassID(), object)) {
    const NCDataSet* other = dynamic_cast<const NCDataSet*>(object);
    if (other == nullptr || other == this || other->m_project != m_project) continue;
    if (!other->m_temporary) loaded.insert(other->m_number);
    for (int r = 1; r <= other->m_observationIDs->Size(); ++r) inUse.insert((*other->m_observationIDs)[r]);
  }
  OvStreamSource* source = m_project->GetDataSource();
  // Without a source there are no stored datasets to look at, and the ones in memory give the full
  // answer.
  if (source == nullptr) return true;
  for (int number : StoredDataSetNumbers(*m_project, *source)) {
    if (loaded.count(number) != 0) continue;
    std::unique_ptr<std::istream> in(
        source->GetIStream(m_project->GetStreamName(NCProjectBase::DataSetStream, number)));
    NCIntegralVector<unsigned long, 0> observations, variables;
    if (!in || !ReadStoredIDs(*in, observations, variables)) return false;
    for (int r = 1; r <= observations.Size(); ++r) inUse.insert(observations[r]);
  }
  return true;
}

// When the user says no or a listener vetoes, the list is emptied, which tells the caller that
// nothing was removed. With keepModels the question is not asked.
void NCDataSet::RemoveVariable(NCIntegralVector<int, -99>* columns, bool ask, bool keepModels) {
  if (columns == nullptr) return;
  if (ask && !keepModels) {
    if (!AskQuestion(DataSetText(IsFirstWithModels() ? 10132 : 10133))) {
      columns->Clear();
      return;
    }
  }
  Values();
  SyncClass sync(DataSetText(10134));
  if (!Announce(sync, Removed, m_number)) {
    columns->Clear();
    return;
  }
  RemoveColumns(*columns, keepModels);
  sync.SyncDone();
}

// Answering no empties the list, so the caller can see that nothing was removed. The question
// names the loss of all models when dataset 1 has some.
void NCDataSet::RemoveObservation(NCIntegralVector<int, -99>* rows, bool ask, bool keepModels) {
  if (rows == nullptr) return;
  if (ask && !keepModels) {
    if (!AskQuestion(DataSetText(IsFirstWithModels() ? 10128 : 10129))) {
      rows->Clear();
      return;
    }
  }
  Values();
  SyncClass sync(DataSetText(10130));
  if (!Announce(sync, Removed, m_number)) return;
  RemoveRows(*rows, keepModels);
  sync.SyncDone();
}

// Changes no values or IDs here. It marks the dataset changed and the batch list stale, because
// batches and phases are named by observation identifiers.
void NCDataSet::RemoveObservationID(int) {
  SyncClass sync(DataSetText(10134));
  if (!Announce(sync, Removed, m_number)) return;
  MarkChanged();
  m_batchListStale = true;
  sync.SyncDone();
}

// The three are emptied together, because the variable map holds indexes into the other two.
void NCDataSet::ClearTrimRecords() {
  m_valuesBeforeTrim.clear();
  m_trimmedVariables.clear();
  m_trimValues.clear();
}

// Removes all columns and then all rows, each under its own announcement. The first SyncClass is
// gone before the second is made, and a veto skips only the step it was given for.
void NCDataSet::clear() {
  m_batchListStale = true;
  {
    NCIntegralVector<int, -99> columns;
    for (int c = 1; c <= m_variableIDs->Size(); ++c) columns.InsertValues(columns.Size() + 1, 1, c);
    SyncClass sync(DataSetText(10134));
    if (Announce(sync, Removed, m_number)) {
      RemoveColumns(columns, false);
      sync.SyncDone();
    }
  }
  {
    NCIntegralVector<int, -99> rows;
    for (int r = 1; r <= SizeObservations(); ++r) rows.InsertValues(rows.Size() + 1, 1, r);
    SyncClass sync(DataSetText(10130));
    if (Announce(sync, Removed, m_number)) {
      RemoveRows(rows, false);
      sync.SyncDone();
    }
  }
  ClearTrimRecords();
  m_changed = true;
  ClearSortedness();
  // With the changed mark set and the dataset no longer temporary, the last release saves the
  // emptied dataset if it has a project.
  m_temporary = false;
}

// ------------------------------------------------------------ auxiliary data

unsigned long NCDataSet::AddAuxiliaryData(int model, const char* name, const NCDataVector<float>* values,
                                          int component, VariableInfo::EVariableType type, int sourceModel,
                                          InfosByUserID* names) {
  // Marked before the data are added, so a failed read-back throws while the auxiliary data are
  // still as they were.
  MarkChanged();
  return m_auxiliary->AddAuxiliaryData(model, name, values, static_cast<short>(component), type, sourceModel,
                                       names);
}

void NCDataSet::RemoveAuxiliaryData(int model, VarTypeE::VarType type) {
  // The dataset is marked only when something was removed, which avoids a needless save and
  // read-back.
  if (m_auxiliary->RemoveModelData(model, type) > 0) {
    MarkChanged();
  }
}

bool NCDataSet::FindAuxiliaryData(int model, unsigned long id, bool& isScore, short& component,
                                  int& sourceModel) const {
  return m_auxiliary->FindAuxiliaryData(model, id, isScore, component, sourceModel);
}

// ---------------------------------------------------- batches, phases, centring

const BatchInfoVector* NCDataSet::GetBatchInfoVector() const {
  if (m_batchListStale && m_batches.Get() != nullptr && m_project != nullptr)
    const_cast<NCDataSet*>(this)->RebuildBatchList();
  return m_batches.Get();
}

// Derives batches and phases anew from the rows and carries over what the old list knew under the
// same names: inclusion, condition values and phase settings. Without import settings nothing
// happens and the list stays stale.
void NCDataSet::RebuildBatchList() {
  const BatchImportSettings* settings = m_project->GetBatchImportSettings();
  const NCObservations* observations = m_project->GetObservations();
  if (settings == nullptr) return;
  const NCIntegralVector<unsigned long, 0> variables = GetVariableIDs(0);
  std::unique_ptr<NCIntegralVector<int, -99>> lengths(BatchUtilities::GetBatchLength(m_project, m_observationIDs));
  std::unique_ptr<NCIntegralVector<int, -99>> starts(settings->GetBatchBeginnings(observations, m_observationIDs));
  std::unique_ptr<NCIntegralVector<int, -99>> phaseStarts;
  if (observations->GetPhaseID() >= 1)
    phaseStarts.reset(settings->GetPhaseBeginnings(observations, m_observationIDs));
  // Points into the list being replaced, so that list must stay unchanged until SetBatchInfoVector
  // at the end.
  const BatchInfoVector* old = m_batches.Get();
  std::unique_ptr<BatchInfoVector> list(new BatchInfoVector);
  list->SetBCVariableIDs(old->GetBCVariableIDs());
  const NCDataVector<float> noConditions(old->GetBCVariableIDs().Size());
  const int batchColumn = observations->GetBatchID();
  const int phaseColumn = observations->GetPhaseID();
  const int batches = starts ? starts->Size() : 0;
  const int rows = SizeObservations();
  // Not reset per batch: batch and phase beginnings both follow the row order, so one pass over
  // the phases serves all batches.
  int phaseIndex = 1;
  for (int b = 1; b <= batches; ++b) {
    const int first = (*starts)[b];
    if (first < 1 || first > rows) continue;
    // The first row after the batch. With 30 rows and beginnings 1, 11 and 21, it is 21 for the
    // second batch and 31 for the last.
    const int next = b < batches ? (*starts)[b + 1] : rows + 1;
    // Owned from the start: a name that cannot be found below throws.
    std::unique_ptr<BatchInfo> batch(new BatchInfo(GetObservationID(first, batchColumn)));
    batch->SetNumObs(lengths && b <= lengths->Size() ? (*lengths)[b] : next - first);
    batch->SetIncluded(true);
    const BatchInfo* oldBatch = BatchUtilities::FindBatch(old, batch->GetBatchName().GetString());
    if (oldBatch != nullptr) {
      batch->SetBatchConditionValues(oldBatch->GetBatchConditionValues());
      batch->SetIncluded(oldBatch->IsIncluded());
    } else {
      batch->SetBatchConditionValues(&noConditions);
    }
    if (phaseStarts) {
      std::unique_ptr<BatchInfo::PhaseList> phases(new BatchInfo::PhaseList);
      while (phaseIndex <= phaseStarts->Size() && (*phaseStarts)[phaseIndex] < next) {
        const int phaseFirst = (*phaseStarts)[phaseIndex];
        const int phaseNext = phaseIndex < phaseStarts->Size() ? (*phaseStarts)[phaseIndex + 1] : rows + 1;
        ++phaseIndex;
        // Passes over phases that begin before this batch, such as those of a batch skipped above.
        if (phaseFirst < first || phaseFirst > rows) continue;
        // Reset on an empty pointer allocates nothing that could fail after
        // the phase exists.
        OvPointer<ClassInfo> phase;
        phase.Reset(new ClassInfo(GetObservationID(phaseFirst, phaseColumn)));
        // A phase ends at the latest with its batch. Beginning at row 6, with the next phase at 13
        // and the next batch at 11, it has 11 - 6 = 5 rows.
        phase->SetNumObs(std::min(phaseNext, next) - phaseFirst);
        const ClassInfo* oldPhase =
            oldBatch != nullptr ? BatchUtilities::FindPhase(oldBatch->GetClassVector(), phase->GetPhaseName().GetString(),
                                                            false)
                                : nullptr;
        if (oldPhase != nullptr) {
          phase->SetOriginalName(oldPhase->GetOriginalName().GetString());
          // The Y variable and the exclusions are carried over only when the variable is still in
          // the dataset, so the phase names no removed columns.
          if (variables.Find(oldPhase->GetYVariableID(), Unsorted, 1, -1) >= 1)
            phase->SetYVariableID(oldPhase->GetYVariableID());
          const NCIntegralVector<unsigned long, 0>& excluded = oldPhase->GetExcludedVariablesVector();
          for (int e = 1; e <= excluded.Size(); ++e)
            if (variables.Find(excluded[e], Unsorted, 1, -1) >= 1) phase->SetIncluded(excluded[e], false);
        }
        phases->push_back(phase);
      }
      batch->SetClassVectorPtr(phases.release());
    }
    list->push_back(batch.release());
  }
  // Copies the new list over the old one, clears the stale flag and, for dataset 1, updates the
  // project's import settings.
  SetBatchInfoVector(list.get());
}

// Returns a pointer that shares the list, so it stays valid after the dataset has been given back.
OvPointer<BatchInfoVector> NCDataSet::GetBatchInfoVector(NCProjectBase* project, int number) {
  if (project == nullptr) return OvPointer<BatchInfoVector>();
  if (const NCDataSet* dataSet = project->GetDataSet(number)) {
    // Called only so that a stale list is rebuilt before it is shared.
    dataSet->GetBatchInfoVector();
    OvPointer<BatchInfoVector> shared = dataSet->m_batches;
    dataSet->DecrementUseCount();
    return shared;
  }
  OvStreamSource* source = project->GetDataSource();
  if (source == nullptr) return OvPointer<BatchInfoVector>();
  // One record, stored under number 0, serves the whole project, and the dataset's list is picked
  // from it by number.
  std::unique_ptr<std::istream> in(source->GetIStream(project->GetStreamName(NCProjectBase::BatchInfoRecordStream, 0)));
  if (!in) return OvPointer<BatchInfoVector>();
  RUSPData record(project);
  if (record.ReadObject(*in) && in->good()) return record.GetBatchInfoVector(number);
  return OvPointer<BatchInfoVector>();
}

void NCDataSet::SetBatchInfoVector(const BatchInfoVector* batches) {
  // A list given from outside counts as up to date, so the next getter call does not rebuild over
  // it.
  m_batchListStale = false;
  // An existing list is overwritten in place, so holders of the shared pointer see the new
  // contents. Passing the dataset's own list is allowed and skips the copy. Null lets go of this
  // dataset's pointer only.
  if (batches != nullptr) {
    if (m_batches.Get() == nullptr)
      m_batches.Reset(new BatchInfoVector(*batches));
    else if (m_batches.Get() != batches)
      *m_batches = *batches;
    if (m_number == 1 && m_project != nullptr && m_project->GetBatchImportSettings() != nullptr) {
      // The project's settings are copied, given the list and set again, so that the change goes
      // through the project's own setter.
      BatchImportSettings settings(*m_project->GetBatchImportSettings());
      settings.SetBatchInfoVector(m_batches.Get(), false);
      m_project->SetBatchImportSettings(&settings);
    }
  } else {
    m_batches = OvPointer<BatchInfoVector>();
  }
  MarkChanged();
}

// Uses the list as it stands, without a rebuild, and gives null when there is no list or no
// project.
NCStringVector* NCDataSet::GetNewBCVariableNames() const {
  if (m_batches.Get() == nullptr || m_project == nullptr) return nullptr;
  return m_batches->GetNewBCVariableNames(*m_project->GetVariables());
}

// The old vector is deleted before the new one is copied, so the argument must not be the
// dataset's own phase vector. Null leaves the dataset without phases.
void NCDataSet::SetPhaseInfoVector(const std::vector<OvPointer<ClassInfo>>* phases) {
  delete m_phases;
  m_phases = phases != nullptr ? new std::vector<OvPointer<ClassInfo>>(*phases) : nullptr;
  MarkChanged();
}

// Keeps its own copy, so later changes to the caller's object have no effect here. Null removes
// the centring.
void NCDataSet::SetLocalCenteringInfo(const LocalCenteringInfo* info) {
  if (info != nullptr)
    m_localCentring = OvPointer<LocalCenteringInfo>(new LocalCenteringInfo(*info));
  else
    m_localCentring = OvPointer<LocalCenteringInfo>();
  MarkChanged();
}
