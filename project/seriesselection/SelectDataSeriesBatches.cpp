// Whole batches, and one phase within batches, chosen among the columns of
// a selection over observations (or batch names), and the batches a
// selection shows.
#include <algorithm>
#include <set>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/BatchColumns.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/utilities/BatchConversion.h"

using DataSeriesUtilities::BatchColumns;

namespace {

bool IsAmongNames(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&](const CString& each) { return each.Compare(name) == 0; });
}

void SelectColumnRange(BoolVector& flags, int first, int last) {
  for (int i = std::max(first, 1); i <= last && i <= flags.Size(); ++i) flags(i) = true;
}

}  // namespace

void SelectDataSeriesData::SelectBatches(const std::vector<int>& batches, bool byPhase) {
  const ColumnIDs* columns = GetColumnIDs();
  if (project == nullptr || columns == nullptr || columns->GetNameSource() != ColumnIDs::ObsDSSource) return;
  const BatchColumns layout(project, columns);
  if (!layout.IsObservations()) return;

  // The phase to keep is the one the selection shows now.
  CString phase;
  if (byPhase) {
    const int first = BatchColumns::FirstSelected(selectObjects);
    if (first > 0) phase = layout.Identifier(first, layout.GetObservations()->GetPhaseID());
  }
  const int phaseID = layout.GetObservations()->GetPhaseID();

  BoolVector flags = layout.NoneFlags();
  for (int b : batches) {
    // Batch numbers may come from stored settings.
    if (b < 1 || b > layout.SizeBatches()) continue;
    const int first = layout.BatchFirst(b);
    const int last = layout.BatchLast(b);
    if (!byPhase) {
      SelectColumnRange(flags, first, last);
      continue;
    }
    const int j = layout.PhaseStartingAt(first);
    // Phases that do not begin with the batch do not follow the batches.
    if (j == 0) break;
    const int next = layout.PhaseStartingAt(last + 1);
    const int k = next > 0 ? next - 1 : layout.SizePhases();
    for (int p = j; p <= k; ++p) {
      if (layout.Identifier(layout.PhaseFirst(p), phaseID).Compare(phase) != 0) continue;
      SelectColumnRange(flags, layout.PhaseFirst(p), layout.PhaseLast(p));
      break;
    }
  }
  selectObjects = flags;
}

SelectDataSeriesData::SelectedType SelectDataSeriesData::SelectBatches(const std::vector<CString>& names) {
  const ColumnIDs* columns = GetColumnIDs();
  if (columns == nullptr) return NothingSelected;
  if (columns->GetNameSource() == ColumnIDs::ObsDSSource) {
    // Series that step batches by their own index do not show batches as
    // columns.
    bool byIndex = std::any_of(series.begin(), series.end(), seriesdetail::UsesBatchIndex);
    if (UsesXAxis() && seriesdetail::UsesBatchIndex(xAxis)) byIndex = true;
    if (UsesYAxis() && seriesdetail::UsesBatchIndex(yAxis)) byIndex = true;
    if (byIndex) return SelectedByBatchIndex;
    const BatchColumns layout(project, columns);
    if (!layout.IsObservations()) return NothingSelected;
    BoolVector flags = layout.NoneFlags();
    SelectedType result = NothingSelected;
    const int batchID = layout.GetObservations()->GetBatchID();
    for (int k = 1; k <= layout.SizeBatches(); ++k) {
      if (!IsAmongNames(names, layout.Identifier(layout.BatchFirst(k), batchID))) continue;
      SelectColumnRange(flags, layout.BatchFirst(k), layout.BatchLast(k));
      result = SelectedBatches;
    }
    selectObjects = flags;
    return result;
  }
  if (columns->GetNameSource() == ColumnIDs::BatchStrSource) {
    BoolVector flags(columns->Size(), false);
    SelectedType result = NothingSelected;
    for (int i = 1; i <= columns->Size(); ++i) {
      if (!IsAmongNames(names, columns->GetName(i, 1))) continue;
      flags(i) = true;
      result = SelectedBatches;
    }
    selectObjects = flags;
    return result;
  }
  return NothingSelected;
}

void SelectDataSeriesData::GetSelectedBatches(std::vector<CString>& names) const {
  if (vectorType == ProjectVector::AlignedVectors) {
    std::set<int> indexes;
    bool predicted = false;
    for (const ProjectVectorData& data : series) {
      if (!seriesdetail::UsesBatchIndex(data) || data.batchIndex <= 0) continue;
      indexes.insert(data.batchIndex);
      predicted = data.GetProjectVector()->GetObsPredType() == ProjectVector::Predicted;
    }
    // The batch names are those of the first series' model.
    if (project == nullptr || series.empty() || series.front().GetModelInfo() == nullptr || indexes.empty()) return;
    const ProjectUtilities::BatchConverter converter(*project, series.front().GetModelNumber(), predicted);
    converter.FromIndexToBatch(std::vector<int>(indexes.begin(), indexes.end()), names);
    return;
  }
  const ColumnIDs* columns = GetColumnIDs();
  if (columns == nullptr) return;
  if (columns->GetNameSource() == ColumnIDs::ObsDSSource) {
    const BatchColumns layout(project, columns);
    if (!layout.IsObservations()) return;
    const int batchID = layout.GetSettings()->GetBatchID();
    if (batchID < 1) return;
    for (int k = 1; k <= layout.SizeBatches(); ++k)
      if (BatchColumns::Covered(selectObjects, layout.BatchFirst(k), layout.BatchLast(k)) == BatchColumns::AllSelected)
        names.push_back(layout.Identifier(layout.BatchFirst(k), batchID));
    return;
  }
  if (columns->GetNameSource() == ColumnIDs::BatchStrSource) {
    for (int i = 1; i <= columns->Size() && i <= selectObjects.Size(); ++i)
      if (selectObjects[i]) names.push_back(columns->GetName(i, 1));
  }
}

bool SelectDataSeriesData::GetSelectedBatches(std::vector<int>& batches) const {
  batches.clear();
  if (vectorType == ProjectVector::AlignedVectors) {
    for (const ProjectVectorData& data : series)
      if (seriesdetail::UsesBatchIndex(data) && data.batchIndex > 0) batches.push_back(data.batchIndex);
    return false;
  }
  const ColumnIDs* columns = GetColumnIDs();
  if (columns == nullptr || columns->GetNameSource() != ColumnIDs::ObsDSSource) return false;
  const BatchColumns layout(project, columns);
  for (int k = 1; k <= layout.SizeBatches(); ++k)
    if (BatchColumns::Covered(selectObjects, layout.BatchFirst(k), layout.BatchLast(k)) == BatchColumns::AllSelected)
      batches.push_back(k);
  if (!batches.empty() || layout.SizeBatches() == 0 || layout.GetSettings()->GetPhaseID() <= 0) return false;

  // No whole batch: perhaps one phase of one batch.
  if (layout.SizePhases() <= layout.SizeBatches()) return false;
  int selectedPhase = 0;
  for (int p = 1; p <= layout.SizePhases(); ++p) {
    if (BatchColumns::Covered(selectObjects, layout.PhaseFirst(p), layout.PhaseLast(p)) != BatchColumns::AllSelected)
      continue;
    if (selectedPhase != 0) return false;
    selectedPhase = p;
  }
  if (selectedPhase == 0) return false;
  batches.push_back(layout.BatchOfColumn(layout.PhaseFirst(selectedPhase)));
  return true;
}
