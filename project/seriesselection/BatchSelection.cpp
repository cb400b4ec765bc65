/*
 * Translates between column flags or series and the batches and phases they stand for. Observation
 * columns are judged through BatchColumns, which compares the flags with each batch's range.
 * Aligned series carry their batch in the series data and are gathered from there instead. Phases
 * of batch-level variables are found as runs of columns by PhaseRuns, used both to read the
 * selected phase and to select one.
 */
#include "project/seriesselection/BatchSelection.h"

#include <algorithm>

#include "dataset/batch/BatchImportSettings.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/BatchColumns.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/utilities/ProjectQueries.h"

namespace DataSeriesUtilities {

namespace {

// The names of the batches whose columns the flags cover as asked; null
// when a batch is partly selected or none qualifies.
std::unique_ptr<ColumnIDs> BatchesCovered(const NCProject* project, const ColumnIDs* ids, const BoolVector& selected,
                                          BatchColumns::Coverage wanted) {
  const BatchColumns layout(project, ids);
  if (!layout.IsObservations()) return nullptr;
  // The settings can be used unchecked here: BatchColumns gets its observation IDs only after it
  // has found both settings and observations.
  const int batchID = layout.GetSettings()->GetBatchID();
  std::vector<CString> names;
  for (int k = 1; k <= layout.SizeBatches(); ++k) {
    const BatchColumns::Coverage coverage = BatchColumns::Covered(selected, layout.BatchFirst(k), layout.BatchLast(k));
    // One partly selected batch voids the whole answer, also when unselected batches are wanted.
    // With batches at columns 1-3 and 4-6 and flags on 1-4, the first is covered but the second is
    // not, so the result is null.
    if (coverage == BatchColumns::PartlySelected) return nullptr;
    // The batch is named by the identifier of its first column.
    if (coverage == wanted) names.push_back(layout.Identifier(layout.BatchFirst(k), batchID));
  }
  if (names.empty()) return nullptr;
  return std::make_unique<ColumnIDs>(NCStringVector(names), "Batches", project, ColumnIDs::BatchStrSource,
                                     ids->GetModelNumber());
}

// Runs of columns sharing identifier 2 between the special batch-level
// variables at either end; each run from its first to its last column.
struct PhaseRuns {
  explicit PhaseRuns(const ColumnIDs* ids) {
    // Null or empty columns leave no runs. Callers test Size() before they use ids, which covers
    // the null case for them too.
    if (ids == nullptr || ids->Size() == 0) return;
    int first = 1;
    lastColumn = -1;
    // The bounds must be settled before the search, which takes them, and before the filter below,
    // which drops beginnings outside them.
    ProjectUtilities::SkipSpecialVariables(*ids, first, lastColumn);
    const NCIntegralVector<int, -99> found = ProjectUtilities::GetIDBeginnings(*ids, 2, first, lastColumn);
    for (int i = 1; i <= found.Size(); ++i) {
      const int position = found[i];
      // Strictly ascending beginnings keep each run at least one column long, as Last() is derived
      // from the next beginning.
      if (position < first || position > lastColumn || (!begins.empty() && position <= begins.back())) continue;
      begins.push_back(position);
    }
  }
  int Size() const { return static_cast<int>(begins.size()); }
  int First(int p) const { return begins[static_cast<std::size_t>(p - 1)]; }
  // The last run ends at lastColumn and not at the number of columns, so special variables at the
  // end stay outside it.
  int Last(int p) const { return p < Size() ? begins[static_cast<std::size_t>(p)] - 1 : lastColumn; }
  bool HoldsSelected(int p, const BoolVector& flags) const {
    return BatchColumns::Covered(flags, First(p), Last(p)) != BatchColumns::NoneSelected;
  }

  std::vector<int> begins;
  int lastColumn = 0;
};

}  // namespace

std::unique_ptr<ColumnIDs> GetSelectedBatches(const NCProject* project, const ColumnIDs* ids,
                                              const BoolVector& selected) {
  return BatchesCovered(project, ids, selected, BatchColumns::AllSelected);
}

std::unique_ptr<ColumnIDs> GetUnselectedBatches(const NCProject* project, const ColumnIDs* ids,
                                                const BoolVector& selected) {
  return BatchesCovered(project, ids, selected, BatchColumns::NoneSelected);
}

// Only a partly selected batch gives false. Batches without a selected column pass, so a row with
// batches and no selection at all gives true.
bool IsWholeBatchesSelected(const SelectDataSeriesData* selection) {
  if (selection == nullptr) return false;
  const ColumnIDs* ids = selection->GetColumnIDs();
  const BatchColumns layout(selection->GetProject(), ids);
  if (layout.SizeBatches() == 0) return false;
  const BoolVector& flags = selection->GetSelectObjects();
  for (int k = 1; k <= layout.SizeBatches(); ++k)
    if (BatchColumns::Covered(flags, layout.BatchFirst(k), layout.BatchLast(k)) == BatchColumns::PartlySelected)
      return false;
  return true;
}

// The output is cleared first, so a null selection also leaves it empty. For aligned vectors the
// batches come in series order, and a batch shown by several series is repeated.
bool GetAllSelectedBatches(const SelectDataSeriesData* selection, std::vector<int>& batches) {
  batches.clear();
  if (selection == nullptr) return false;
  if (selection->GetVectorType() == ProjectVector::AlignedVectors) {
    for (int p = 1; p <= selection->NumberOfSeries(); ++p) {
      const ProjectVectorData& data = selection->GetSeries(p);
      if (seriesdetail::UsesBatchIndex(data)) batches.push_back(data.batchIndex);
    }
  } else {
    selection->GetSelectedBatches(batches);
  }
  return !batches.empty();
}

// Adds to the map without clearing it, so the caller passes an empty one to get this selection
// alone. True means the selection is of the right kind; the map may still be empty.
bool GetSelectedAlignedBatches(const SelectDataSeriesData* selection, std::map<CString, std::vector<int>>& batches) {
  if (selection == nullptr || selection->GetProject() == nullptr || !selection->GetProject()->IsBatchProject() ||
      selection->GetVectorType() != ProjectVector::AlignedVectors)
    return false;
  for (int p = 1; p <= selection->NumberOfSeries(); ++p) {
    const ProjectVectorData& data = selection->GetSeries(p);
    if (!seriesdetail::UsesBatchIndex(data)) continue;
    // Series whose vectors share a name share one entry, created when the first of them is met.
    std::vector<int>& shown = batches[CString(data.GetProjectVector()->GetName())];
    // Each list is kept sorted and without duplicates: series showing batches 5, 2, 5 give 2, 5.
    // HasSameBatchesInAllSeries relies on this when it compares lists directly.
    const auto place = std::lower_bound(shown.begin(), shown.end(), data.batchIndex);
    if (place == shown.end() || *place != data.batchIndex) shown.insert(place, data.batchIndex);
  }
  return true;
}

bool HasSameBatchesInAllSeries(const SelectDataSeriesData* selection) {
  if (selection == nullptr) return false;
  if (selection->GetVectorType() == ProjectVector::VariablesAndScores) return true;
  std::map<CString, std::vector<int>> batches;
  if (!GetSelectedAlignedBatches(selection, batches)) return false;
  // With no vector or just one there is nothing to differ from.
  if (batches.size() < 2) return true;
  const std::vector<int>& first = batches.begin()->second;
  // Batches 3, 1 for one vector and 1, 3 for another agree, as both are stored as 1, 3. Batches 1,
  // 3 against 1 do not.
  return std::all_of(batches.begin(), batches.end(), [&](const auto& entry) { return entry.second == first; });
}

CString GetSelectedULPhaseVariable(const SelectDataSeriesData* selection) {
  if (selection == nullptr) return CString();
  const ColumnIDs* ids = selection->GetColumnIDs();
  const PhaseRuns runs(ids);
  if (runs.Size() == 0) return CString();
  const BoolVector& flags = selection->GetSelectObjects();
  // The first phase is the answer when no run holds a selected column. Otherwise the last such run
  // wins, as later ones overwrite the choice: with runs 1-4, 5-8 and 9-12 and flags on 3 and 6,
  // the second phase is named.
  int chosen = 1;
  for (int p = 1; p <= runs.Size(); ++p)
    if (runs.HoldsSelected(p, flags)) chosen = p;
  return ids->GetName(runs.First(chosen), 2);
}

void SelectULPhaseVariables(SelectDataSeriesData* selection, const CString& phase) {
  if (selection == nullptr || selection->GetVectorType() != ProjectVector::ObservationsAndLoadings) return;
  const ColumnIDs* ids = selection->GetColumnIDs();
  const PhaseRuns runs(ids);
  if (runs.Size() == 0) return;
  const BoolVector& flags = selection->GetSelectObjects();
  int chosen = 0;
  for (int p = 1; p <= runs.Size() && chosen == 0; ++p) {
    // An empty phase name means keeping to the current selection: the first run holding a selected
    // column is taken, unlike in GetSelectedULPhaseVariable, which takes the last. A given name
    // must equal identifier 2 of a run's first column.
    const bool fits = phase.IsEmpty() ? runs.HoldsSelected(p, flags) : ids->GetName(runs.First(p), 2).Compare(phase) == 0;
    if (fits) chosen = p;
  }
  // An unknown name, or an empty one with nothing selected, falls back to the first phase.
  if (chosen == 0) chosen = 1;
  int first = runs.First(chosen);
  int last = runs.Last(chosen);
  ProjectUtilities::SkipSpecialVariables(*ids, first, last);
  // The flags start out all false, so columns selected outside the chosen run are not carried
  // over.
  BoolVector chosenFlags(ids->Size(), false);
  for (int i = first; i <= last; ++i) chosenFlags(i) = true;
  selection->SetSelectObjects(chosenFlags);
}

}  // namespace DataSeriesUtilities
