// Trimming records, sorting of rows or columns of a dataset.
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/dataset/DataSetStrings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/CompareWithTolerance.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Texts for the progress display and the questions below, fetched by number through DataSetText.
const OvStringResource kTrimSortStrings[] = {
    {10140, "Finding trimmed observations..."},
    {10141, "All models will be deleted if you reset the dataset.\nDo you want to do it anyway?"},
    {10145, "All models will be deleted if you sort the dataset.\nDo you want to sort anyway?"},
    {10146, "Do you really want to sort the dataset?"},
};

// The object's constructor registers the texts during static initialisation. The count comes from
// the array itself, so a new row needs no further change.
const OvStringResourceRegistrar kRegisterTrimSortStrings(kTrimSortStrings,
                                                         sizeof kTrimSortStrings / sizeof kTrimSortStrings[0]);

// Relative tolerance within which a cell still holds a trim value.
constexpr double kTrimTolerance = 0.00005;

// Fills a float key vector from positions 1..n, for sorting by value.
NCIntegralVector<int, -99> SortByValue(NCDataVector<float> keys, bool descending) {
  // The result is an order, not the sorted values: element i is the old position of what comes
  // i-th. Keys 5, 2, 9 in ascending order give 2, 1, 3. The keys are passed by value, so the
  // caller's data keep their order.
  const int n = keys.Size();
  // The vector's sort hands back nothing for a single element.
  if (n == 1) return NCIntegralVector<int, -99>(1, 1);
  if (n == 0) return NCIntegralVector<int, -99>();
  return keys.Sort(nullptr, descending);
}

}  // namespace

// ------------------------------------------------------------------ trimming

void NCDataSet::MakeSortednessKnown() {
  // The two sorted flags mean something only while m_sortednessKnown is set. They stand for
  // ascending order alone, so a descending list counts as unsorted.
  if (m_sortednessKnown) return;
  m_varIDsSorted = m_variableIDs->IsSorted(true);
  m_obsIDsSorted = m_observationIDs->IsSorted(true);
  m_sortednessKnown = true;
}

// Gives the row counted from 1, or 0 if the ID is absent. Being const, it cannot work out the
// sorted flag itself, so callers run MakeSortednessKnown first; a flag left true for an unsorted
// list could make the search miss IDs.
int NCDataSet::FindRow(unsigned long observationID) const {
  const int found = m_observationIDs->Find(observationID, m_obsIDsSorted ? Ascending : Unsorted, 1, -1);
  return found >= 1 ? found : 0;
}

int NCDataSet::FindColumn(unsigned long variableID) const {
  const int found = m_variableIDs->Find(variableID, m_varIDsSorted ? Ascending : Unsorted, 1, -1);
  return found >= 1 ? found : 0;
}

// Tells whether a cell still holds what trimming put there. A cell edited since then no longer
// matches and is left alone by the reset. With a trim value of 100, 100.001 matches and 100.1 does
// not.
bool NCDataSet::IsTrimValue(unsigned long slot, float value) const {
  if (slot >= m_trimValues.size() || m_trimValues[slot].Get() == nullptr) return false;
  for (float t : m_trimValues[slot]->values)
    if (CompareWithTolerance(t, value, kTrimTolerance) == 0) return true;
  return false;
}

// Adds a value to the set of a variable that already has a trim record; for any other variable or
// an invalid column nothing happens. A null slot gets its set here, on first use.
void NCDataSet::SetTrimValues(int column, float value) {
  if (column < 1 || column > m_variableIDs->Size()) return;
  const auto slot = m_trimmedVariables.find((*m_variableIDs)[column]);
  if (slot == m_trimmedVariables.end() || slot->second >= m_trimValues.size()) return;
  if (m_trimValues[slot->second].Get() == nullptr) m_trimValues[slot->second] = OvPointer<TrimdVarStruct>(new TrimdVarStruct);
  m_trimValues[slot->second]->values.insert(value);
}

// The two lists run in parallel: columns[i] and rows[i] together name one trimmed cell. If either
// pointer is null, the other list is just emptied.
void NCDataSet::GetTrimmedIndex(NCIntegralVector<int, -99>* columns, NCIntegralVector<int, -99>* rows) {
  MakeSortednessKnown();
  if (columns != nullptr) columns->RemoveValues(1, columns->Size());
  if (rows != nullptr) rows->RemoveValues(1, rows->Size());
  if (columns == nullptr || rows == nullptr) return;
  const int count = static_cast<int>(m_trimmedVariables.size());
  NCProgress progress(DataSetText(10140), 1.0f, static_cast<float>(count > 0 ? count : 1), true, true, true);
  // Keeps the spinner to about 100 moves at most: 250 variables give a move every 3rd step, 40
  // variables one at every step.
  const int spinEvery = count / 100 + 1;
  int step = 0;
  for (const auto& [variableID, slot] : m_trimmedVariables) {
    ++step;
    // A false result ends the search early, and the lists then keep the cells found so far.
    if (!progress.SetValue(static_cast<float>(step))) break;
    if (step % spinEvery == 0) progress.NextSpin();
    const int column = FindColumn(variableID);
    if (column == 0 || slot >= m_valuesBeforeTrim.size()) continue;
    for (const auto& entry : m_valuesBeforeTrim[slot]) {
      const int row = FindRow(entry.first);
      // Skips observations no longer in the dataset and cells whose value has changed since the
      // trimming.
      if (row == 0 || !IsTrimValue(slot, Values()[row][column])) continue;
      columns->push_back(column);
      rows->push_back(row);
    }
  }
}

bool NCDataSet::ResetDatasetFromTrimming(bool all, int column) {
  if (!all) {
    if (column < 1 || column > m_variableIDs->Size()) return false;
    // The lookup further down uses its result without testing it and relies on this check.
    if (m_trimmedVariables.count((*m_variableIDs)[column]) == 0) return false;
  }
  if (IsFirstWithModels()) {
    if (!AskQuestion(DataSetText(10141))) return false;
    if (all) {
      m_project->DeleteAllModels(nullptr);
    } else {
      // For a single column the deletion is given just that variable's ID, while a reset of the
      // whole dataset passes null.
      NCIntegralVector<unsigned long, 0> ids(1, (*m_variableIDs)[column]);
      m_project->DeleteAllModels(&ids);
    }
  }
  MakeSortednessKnown();
  if (all) {
    for (const auto& [variableID, slot] : m_trimmedVariables) {
      const int c = FindColumn(variableID);
      if (c == 0 || slot >= m_valuesBeforeTrim.size()) continue;
      for (const auto& [observationID, before] : m_valuesBeforeTrim[slot]) {
        const int row = FindRow(observationID);
        if (row != 0 && IsTrimValue(slot, Values()[row][c])) WritableValues()(row, c, before);
      }
    }
    ClearTrimRecords();
    // The restored values have to reach the project file.
    m_changed = true;
    return true;
  }
  const auto found = m_trimmedVariables.find((*m_variableIDs)[column]);
  const unsigned long slot = found->second;
  // The single column goes through SetValue, cell by cell, unlike the full reset above, which
  // writes to the matrix directly and therefore sets m_changed itself.
  if (slot < m_valuesBeforeTrim.size()) {
    // Copy: SetValue's listeners may look at the records.
    const std::map<unsigned long, float> before = m_valuesBeforeTrim[slot];
    for (const auto& [observationID, value] : before) {
      const int row = FindRow(observationID);
      if (row != 0 && IsTrimValue(slot, Values()[row][column])) SetValue(row, column, value, false, false);
    }
    m_valuesBeforeTrim.erase(m_valuesBeforeTrim.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  if (slot < m_trimValues.size()) m_trimValues.erase(m_trimValues.begin() + static_cast<std::ptrdiff_t>(slot));
  m_trimmedVariables.erase(found);
  // Erasing a slot moves all later ones down by one, so the numbers stored for them must follow.
  // With A: 0, B: 1, C: 2, resetting B leaves A: 0, C: 1.
  for (auto& entry : m_trimmedVariables)
    if (entry.second > slot) --entry.second;
  return true;
}

// ------------------------------------------------------------------- sorting

NCIntegralVector<int, -99> NCDataSet::GetSortOrder(int index, bool byID, bool observations, bool descending) const {
  const int n = observations ? SizeObservations() : m_variableIDs->Size();
  if (!byID) {
    if (observations) {
      if (index < 1 || index > Values().SizeColumns()) throw Exception("Invalid variable number");
      return SortByValue(Values().GetColumn(index), descending);
    }
    if (index < 1 || index > Values().SizeRows()) throw Exception("Invalid observation number");
    return SortByValue(Values()[index], descending);
  }
  if (m_project == nullptr) throw Exception("Invalid ID");
  const VarObs* list = observations ? static_cast<const VarObs*>(m_project->GetObservations())
                                    : static_cast<const VarObs*>(m_project->GetVariables());
  const NCIntegralVector<unsigned long, 0>& ids = observations ? *m_observationIDs : *m_variableIDs;
  if (list == nullptr || index < 0 || index > list->GetNumVarObsIDs()) throw Exception("Invalid ID");
  if (index > 0 && list->IsIDNumeral(index)) {
    // Items for which the project's list has no entry keep the key -99 and are sorted by it.
    NCDataVector<float> keys(n, -99.0f);
    for (int i = 1; i <= n; ++i) {
      const VarObsInfo* info = (*list)[ids[i]];
      if (info != nullptr) keys(i, info->GetUserFloatID(index));
    }
    return SortByValue(keys, descending);
  }
  NCStringVector texts(n);
  for (int i = 1; i <= n; ++i) {
    const VarObsInfo* info = (*list)[ids[i]];
    texts(i, CString(info != nullptr ? info->GetUserID(index) : ""));
  }
  // Sorting the texts does not yield an order, so each sorted text is looked up again in the
  // unsorted list. Texts b, a, b sort to a, b, b and give 2, 1, 3; the used marks stop both b from
  // getting position 1.
  NCStringVector sorted(texts);
  sorted.Sort(!descending, true, true);
  NCIntegralVector<int, -99> result(n, -99);
  std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
  for (int i = 1; i <= n; ++i) {
    // Equal texts keep their old relative order: take the first unused one.
    int at = texts.FindString(sorted[i].GetString(), true, 1);
    while (at >= 1 && used[static_cast<std::size_t>(at)]) at = at < n ? texts.FindString(sorted[i].GetString(), true, at + 1) : 0;
    // Raises if no exactly equal text is left, so that no incomplete order gets out.
    if (at < 1 || texts[at] != sorted[i]) throw Exception();
    used[static_cast<std::size_t>(at)] = true;
    result(i) = at;
  }
  return result;
}

// A given order replaces the computed one, and index, byID and descending then have no effect.
// False means that nothing was sorted.
bool NCDataSet::SortDataset(int index, bool byID, bool observations, bool descending,
                            NCIntegralVector<int, -99>* order) {
  m_batchListStale = true;
  if (m_project != nullptr && m_project->GetObservations() != nullptr &&
      m_project->GetObservations()->GetBatchID() >= 1) {
    UserComm::GetUserComm()->InformUser("Sorting of batch datasets are not allowed", "Sort Dataset", 0);
    return false;
  }
  const int n = observations ? SizeObservations() : m_variableIDs->Size();
  NCIntegralVector<int, -99> permutation;
  try {
    permutation = order != nullptr ? *order : GetSortOrder(index, byID, observations, descending);
  } catch (const Exception&) {
    return false;
  }
  // A wrong order would lose or duplicate rows or columns: refuse it.
  if (permutation.Size() != n) return false;
  {
    // One element more than n, because positions count from 1. For n = 3 the order 1, 3, 3 is
    // refused at the second 3.
    std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i) {
      const int p = permutation[i];
      if (p < 1 || p > n || seen[static_cast<std::size_t>(p)]) return false;
      seen[static_cast<std::size_t>(p)] = true;
    }
  }
  Values();
  SyncClass sync(DataSetText(10144));
  const bool withModels = IsFirstWithModels();
  if (!AskQuestion(DataSetText(withModels ? 10145 : 10146))) return false;
  if (!Announce(sync, Removed, m_number)) return false;
  // Only once the listeners agreed, so that a veto keeps the models.
  if (withModels) m_project->DeleteAllModels(nullptr);
  if (observations) {
    m_observationIDs->Reduce(permutation);
    NCDataMatrix<float>& table = WritableValues();
    // The copy is needed because rows are overwritten in turn: with the order 2, 1, row 1 takes
    // old row 2, and row 2 then needs old row 1, which is already gone from the table.
    const NCDataMatrix<float> old(table);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= old.SizeColumns(); ++c) table(r, c, old[permutation[r]][c]);
    // The auxiliary data must follow the same order as the rows, or they would belong to other
    // observations. Sorting the columns does not touch them.
    m_auxiliary->Reduce(permutation);
  } else {
    m_variableIDs->Reduce(permutation);
    WritableValues().ReduceColumns(permutation);
  }
  m_changed = true;
  // The flags describe the order before the sort; if kept, FindRow and FindColumn could search an
  // unsorted list as an ascending one.
  ClearSortedness();
  sync.SyncDone();
  return true;
}

// Takes the wanted sequence of IDs and turns it into positions: own IDs 10, 20, 30 and the request
// 30, 10, 20 give 3, 1, 2. An unknown ID is refused here, while a repeated one gives the same
// position twice and fails the check in the other overload.
bool NCDataSet::SortDataset(const NCIntegralVector<unsigned long, 0>& ids, bool observations) {
  const NCIntegralVector<unsigned long, 0>& own = observations ? *m_observationIDs : *m_variableIDs;
  if (own.Size() != ids.Size()) return false;
  // Tells Find how the list is ordered, so descending lists are recognised here as well.
  const SortType type = own.IsSorted(true) ? Ascending : own.IsSorted(false) ? Descending : Unsorted;
  NCIntegralVector<int, -99> order(ids.Size(), -99);
  for (int i = 1; i <= ids.Size(); ++i) {
    const int at = own.Find(ids[i], type, 1, -1);
    if (at < 1) return false;
    order(i) = at;
  }
  return SortDataset(1, true, observations, true, &order);
}
