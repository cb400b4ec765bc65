/*
 * Removes excluded rows from a dataset bundle, then brings phase names and the batch and phase
 * records in line with what is left. With a batch identifier, a position moves down the rows once
 * while the batch list is walked, cutting out whole batches or single phases by their stored
 * counts. Without one, rows are picked by phase name alone. Each removal takes the same rows from
 * the data and the observation list, because a row's descriptor is found by its position. Renaming
 * comes after removal, since rows are matched by the phase names they arrived with.
 */
#include "dataset/components/ConditionalDeleteBatchAndPhase.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCProgress.h"

namespace {

// An absent descriptor, or an identifier number below 1, reads as an empty text, so callers can
// pass the result to strcmp or a set lookup without a null check.
const char* IdentifierOf(const ObservationInfo* info, int number) {
  if (info == nullptr || number < 1) return "";
  return info->GetUserID(number);
}

// A batch without observations counts as excluded even when its flag says included, so it also
// drops out of the rebuilt batch list.
bool Included(const BatchInfo& batch) { return batch.IsIncluded() && batch.GetNumObs() != 0; }

}  // namespace

ConditionalDeleteBatchAndPhase::ConditionalDeleteBatchAndPhase(DatasetComponents* components)
    : m_components(components) {}

const char* ConditionalDeleteBatchAndPhase::BatchIdentifier(int row) const {
  return IdentifierOf((*m_components->observations)[static_cast<std::size_t>(row - 1)],
                      m_components->batchImportSettings->GetBatchID());
}

const char* ConditionalDeleteBatchAndPhase::PhaseIdentifier(int row) const {
  return IdentifierOf((*m_components->observations)[static_cast<std::size_t>(row - 1)],
                      m_components->batchImportSettings->GetPhaseID());
}

// The order of the steps matters. Both removals compare rows with original phase names, so they
// must run before MergeAndRenamePhases overwrites those texts.
void ConditionalDeleteBatchAndPhase::UpdateDataAccordingToBatchAndPhaseInfo() {
  DatasetComponents* c = m_components;
  // Rows are removed from the data and the observation list together; when
  // the two do not match, removing by position would corrupt one of them.
  if (c == nullptr || c->data == nullptr || c->observations == nullptr || c->batchImportSettings == nullptr ||
      static_cast<int>(c->observations->size()) != c->data->SizeRows())
    return;
  const int batchID = c->batchImportSettings->GetBatchID();
  const int phaseID = c->batchImportSettings->GetPhaseID();
  if (batchID <= 0 && phaseID != 0) DeleteSelectedPhases();
  if (batchID > 0) DeleteSelectedPhasesAndBatches();
  MergeAndRenamePhases();
  RemoveDeletedBatchesAndPhasesFromBatchInfoVector();
  ExcludeDuplicateMergedPhaseInfos();
}

bool ConditionalDeleteBatchAndPhase::DeleteSelectedPhasesAndBatches() {
  DatasetComponents* c = m_components;
  if (c->batchImportSettings->GetBatchID() <= 0) return true;
  if (c->batchInfo == nullptr) return true;
  NCProgress progress("Deleting selected batches and phases...", 1.0f,
                      static_cast<float>(std::max(1, c->batchInfo->size())));
  // The row where the next search starts. It only moves forward, which is why batches and phases
  // must lie in list order. An entry whose rows are not found leaves it unchanged, so the
  // following entries can still be found.
  int position = 1;
  int counter = 0;
  for (const OvPointer<BatchInfo>& batch : *c->batchInfo) {
    if (batch.Get() == nullptr) continue;
    const CString name = batch->GetBatchName();
    if (Included(*batch)) {
      if (const BatchInfo::PhaseList* phases = batch->GetClassVector()) {
        for (const OvPointer<ClassInfo>& phase : *phases) {
          if (phase.Get() == nullptr || phase->IsIncluded()) continue;
          // The rows still carry the names the data came with: renaming comes later.
          position =
              RemovePhase(name.GetString(), phase->GetOriginalName().GetString(), position, phase->GetNumObs());
        }
      }
    } else {
      position = RemoveBatch(name.GetString(), position, batch->GetNumObs(nullptr, true));
    }
    progress.SetValue(static_cast<float>(counter));
    ++counter;
  }
  return true;
}

// Example: with 10 rows, first 8 and count 5, the count is cut to 10 - 8 + 1 = 3. The descriptors
// are deleted before their pointers are erased, because the list holds plain pointers.
void ConditionalDeleteBatchAndPhase::RemoveRows(int first, int count) {
  DatasetComponents* c = m_components;
  // Counts come from stored batch records: never remove past the last row.
  count = std::min(count, c->data->SizeRows() - first + 1);
  if (first < 1 || count <= 0) return;
  c->data->RemoveRows(first, count);
  auto begin = c->observations->begin() + (first - 1);
  auto end = begin + count;
  for (auto it = begin; it != end; ++it) delete *it;
  c->observations->erase(begin, end);
}

// Finds the first row of the batch at or after start and removes count rows from there without
// checking their names. Example: if A, B and C have 10 rows each, removing B returns 11, the row
// where C now begins.
int ConditionalDeleteBatchAndPhase::RemoveBatch(const char* batchName, int start, int count) {
  const int rows = m_components->data->SizeRows();
  for (int row = std::max(start, 1); row <= rows; ++row) {
    if (std::strcmp(BatchIdentifier(row), batchName) != 0) continue;
    RemoveRows(row, count);
    return row;
  }
  return start;
}

// Batch and phase must both match, since the same phase name occurs in many batches. As in
// RemoveBatch, only the first row is compared and the stored count decides how many go.
int ConditionalDeleteBatchAndPhase::RemovePhase(const char* batchName, const char* phaseName, int start, int count) {
  const int rows = m_components->data->SizeRows();
  for (int row = std::max(start, 1); row <= rows; ++row) {
    if (std::strcmp(BatchIdentifier(row), batchName) != 0 || std::strcmp(PhaseIdentifier(row), phaseName) != 0)
      continue;
    RemoveRows(row, count);
    return row;
  }
  return start;
}

// Used when there is no batch identifier. Each row is tested by its own phase text, so the rows of
// an excluded phase may be scattered.
void ConditionalDeleteBatchAndPhase::DeleteSelectedPhases() {
  DatasetComponents* c = m_components;
  if (c->phases == nullptr) return;
  std::set<std::string> excluded;
  for (const OvPointer<ClassInfo>& phase : *c->phases)
    if (phase.Get() != nullptr && !phase->IsIncluded()) excluded.insert(phase->GetOriginalName().str());
  if (excluded.empty()) return;

  const int rows = c->data->SizeRows();
  // Collects row numbers in ascending order while the matrix is still whole, so they all refer to
  // the original numbering. Kept descriptors move to a new list and the others are deleted at
  // once.
  NCIntegralVector<int, -99> removed;
  std::vector<ObservationInfo*> kept;
  kept.reserve(c->observations->size());
  for (int row = 1; row <= rows; ++row) {
    ObservationInfo* info = (*c->observations)[static_cast<std::size_t>(row - 1)];
    if (excluded.count(PhaseIdentifier(row)) != 0) {
      removed.InsertValues(removed.size() + 1, 1, row);
      delete info;
    } else {
      kept.push_back(info);
    }
  }
  if (removed.size() == 0) return;
  // One pass over the row array, recounting the missing cells of what stays.
  c->data->RemoveRows(removed);
  *c->observations = std::move(kept);
}

void ConditionalDeleteBatchAndPhase::MergeAndRenamePhases() {
  DatasetComponents* c = m_components;
  if (c->phases == nullptr || c->data->SizeRows() == 0) return;
  // The comparison ignores case, so a change from "Start" to "START" alone does not count as a
  // renaming and leaves the rows untouched.
  const bool renamed = std::any_of(c->phases->begin(), c->phases->end(), [](const OvPointer<ClassInfo>& phase) {
    return phase.Get() != nullptr && phase->GetOriginalName().CompareNoCase(phase->GetPhaseName().GetString()) != 0;
  });
  if (!renamed) return;
  const int phaseID = c->batchImportSettings->GetPhaseID();
  const int rows = c->data->SizeRows();
  for (int row = 1; row <= rows; ++row) {
    ObservationInfo* info = (*c->observations)[static_cast<std::size_t>(row - 1)];
    if (info == nullptr) continue;
    const ClassInfo* phase = BatchUtilities::FindPhase(static_cast<const DatasetComponents::PhaseList*>(c->phases),
                                                       IdentifierOf(info, phaseID), true);
    // Rows of several original phases that share a new name all receive that one text, which is
    // what merges them. A row whose phase is not found keeps its text.
    if (phase != nullptr) info->SetUserID(phase->GetPhaseName(), phaseID, nullptr);
  }
}

// Builds a new list from copies of the included batches and, within them, the included phases. The
// old list is deleted only after its batch condition variable IDs have been taken over.
void ConditionalDeleteBatchAndPhase::RemoveDeletedBatchesAndPhasesFromBatchInfoVector() {
  DatasetComponents* c = m_components;
  if (c->batchInfo == nullptr || c->batchImportSettings->GetBatchID() <= 0) return;
  auto* rebuilt = new BatchInfoVector();
  for (const OvPointer<BatchInfo>& batch : *c->batchInfo) {
    if (batch.Get() == nullptr || !Included(*batch)) continue;
    auto* copy = new BatchInfo(*batch);
    if (const BatchInfo::PhaseList* phases = batch->GetClassVector()) {
      auto* kept = new BatchInfo::PhaseList();
      for (const OvPointer<ClassInfo>& phase : *phases)
        if (phase.Get() != nullptr && phase->IsIncluded()) kept->push_back(OvPointer<ClassInfo>(new ClassInfo(*phase)));
      copy->SetClassVectorPtr(kept);
    }
    rebuilt->push_back(copy);
  }
  rebuilt->SetBCVariableIDs(c->batchInfo->GetBCVariableIDs());
  delete c->batchInfo;
  c->batchInfo = rebuilt;
}

// Keeps the first included phase of each name and excludes later ones, ignoring case. Example: new
// names Run, run and End leave the first and third included.
void ConditionalDeleteBatchAndPhase::ExcludeDuplicateMergedPhaseInfos() {
  DatasetComponents* c = m_components;
  if (c->phases == nullptr) return;
  DatasetComponents::PhaseList& phases = *c->phases;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (phases[i].Get() == nullptr || !phases[i]->IsIncluded()) continue;
    const CString name = phases[i]->GetPhaseName();
    for (std::size_t j = i + 1; j < phases.size(); ++j)
      if (phases[j].Get() != nullptr && phases[j]->GetPhaseName().CompareNoCase(name.GetString()) == 0)
        phases[j]->SetIncluded(false);
  }
}
