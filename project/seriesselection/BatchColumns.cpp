/*
 * Finds where batches and phases begin in a row of observation columns and answers questions about
 * them. The constructor fetches the batch beginnings at once, while the phase beginnings wait for
 * the first phase question and are then kept. Positions are counted from 1 but stored in vectors
 * counted from 0, so accessors shift by one. No range end is stored: it follows from the next
 * beginning or the column count.
 */
#include "project/seriesselection/BatchColumns.h"

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"

namespace DataSeriesUtilities {

// An early return leaves the column count at 0 and the beginnings empty, so later questions find
// no batches.
BatchColumns::BatchColumns(const NCProject* project, const ColumnIDs* columns) {
  if (project == nullptr || columns == nullptr || columns->GetNameSource() != ColumnIDs::ObsDSSource) return;
  settings = project->GetBatchImportSettings();
  observations = project->GetObservations();
  if (settings == nullptr || observations == nullptr) return;
  observationIDs = columns->GetColumnIDs();
  if (!observationIDs) return;
  columnCount = observationIDs->Size();
  const std::unique_ptr<NCIntegralVector<int, -99>> found(
      settings->GetBatchBeginnings(observations, observationIDs.get()));
  batchBegins = Checked(found.get());
}

BatchColumns::~BatchColumns() = default;

// With 10 columns, found beginnings 1, 4, 4, 12, 7 become 1, 4, 7: the second 4 does not ascend
// and 12 lies beyond the columns.
std::vector<int> BatchColumns::Checked(const NCIntegralVector<int, -99>* found) const {
  std::vector<int> begins;
  if (found == nullptr || columnCount == 0) return begins;
  for (int i = 1; i <= found->Size(); ++i) {
    const int position = (*found)[i];
    if (position < 1 || position > columnCount) continue;
    if (!begins.empty() && position <= begins.back()) continue;
    begins.push_back(position);
  }
  return begins;
}

// Element k, counted from 0, is the beginning of batch k + 1. With beginnings 1, 4, 7 and 10
// columns, batch 1 ends at 3 and batch 3 at 10.
int BatchColumns::BatchLast(int k) const {
  return k < SizeBatches() ? batchBegins[static_cast<std::size_t>(k)] - 1 : columnCount;
}

// Columns ahead of the first beginning belong to no batch and give 0.
int BatchColumns::BatchOfColumn(int column) const {
  if (column < 1 || column > columnCount) return 0;
  int batch = 0;
  for (int k = 1; k <= SizeBatches() && BatchFirst(k) <= column; ++k) batch = k;
  return batch;
}

void BatchColumns::LoadPhases() const {
  if (phasesLoaded) return;
  // Set before the fetch, so that a row without phases is not asked about again.
  phasesLoaded = true;
  if (!observationIDs || settings == nullptr) return;
  const std::unique_ptr<NCIntegralVector<int, -99>> found(
      settings->GetPhaseBeginnings(observations, observationIDs.get()));
  phaseBegins = Checked(found.get());
}

int BatchColumns::SizePhases() const {
  LoadPhases();
  return static_cast<int>(phaseBegins.size());
}

int BatchColumns::PhaseFirst(int p) const {
  LoadPhases();
  return phaseBegins[static_cast<std::size_t>(p - 1)];
}

int BatchColumns::PhaseLast(int p) const {
  LoadPhases();
  return p < SizePhases() ? phaseBegins[static_cast<std::size_t>(p)] - 1 : columnCount;
}

int BatchColumns::PhaseStartingAt(int column) const {
  LoadPhases();
  for (int p = 1; p <= SizePhases(); ++p)
    if (phaseBegins[static_cast<std::size_t>(p - 1)] == column) return p;
  return 0;
}

CString BatchColumns::Identifier(int column, int alias) const {
  if (!observationIDs || column < 1 || column > columnCount) return CString();
  const ObservationInfo* info = (*observations)[(*observationIDs)[column]];
  return info != nullptr ? CString(info->GetUserID(alias)) : CString();
}

// A range with last below first counts as NoneSelected, since nothing is counted.
BatchColumns::Coverage BatchColumns::Covered(const BoolVector& flags, int first, int last) {
  int selected = 0;
  for (int i = first; i <= last; ++i)
    if (i <= flags.Size() && flags[i]) ++selected;
  if (selected == 0) return NoneSelected;
  return selected == last - first + 1 ? AllSelected : PartlySelected;
}

BoolVector BatchColumns::NoneFlags() const { return BoolVector(columnCount, false); }

int BatchColumns::FirstSelected(const BoolVector& flags) {
  for (int i = 1; i <= flags.Size(); ++i)
    if (flags[i]) return i;
  return 0;
}

}  // namespace DataSeriesUtilities
