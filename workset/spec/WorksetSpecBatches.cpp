// Excluding and including whole batches of a batch project.
#include <algorithm>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

// Takes whole batches out of a workset's selection of data set rows and puts them back with their
// classes and trims. InitBatchData fills two caches when they are first needed, the phase of each
// row and the first row of each batch; GetBatchRange calls it and turns a batch number into a
// range of rows. ExcludeBatch and IncludeBatch both start from that range, keep the list of
// excluded batch names in step and pass the new selection to SetObservations. For a batch without
// a range both change nothing and still return true.
void WorksetSpec::InitBatchData() const {
  const NCProjectBase* project = GetProject();
  const NCDataSet* dataSet = GetDataSet();
  if (project == nullptr || dataSet == nullptr) return;
  if (!project->IsBatchProject()) {
    // Phases without batches: the phase of each row is its observation's
    // default class, as in a batch project; there are no batch starts.
    const NCObservations* observations = project->GetObservations();
    const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObsIDs();
    if (m_observationPhases.Get() != nullptr || !HasPhasesWithoutBatches() || ids == nullptr) return;
    auto* phases = new NCIntegralVector<int, -99>(ids->Size(), 0);
    for (int i = 1; i <= ids->Size(); ++i) {
      const auto* info = (*observations)[(*ids)[i]];
      (*phases)(i) = info != nullptr ? info->GetDefaultClass() : 0;
    }
    m_observationPhases.Reset(phases);
    return;
  }
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const NCObservations* observations = project->GetObservations();
  const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetObsIDs();
  if (settings == nullptr || observations == nullptr || ids == nullptr) return;
  if (m_observationPhases.Get() == nullptr) {
    int phases = 0;
    m_observationPhases.Reset(settings->GetObsPhases(phases, observations, *ids));
  }
  if (m_batchBeginnings.Get() == nullptr) m_batchBeginnings.Reset(settings->GetBatchBeginnings(observations, ids));
}

// Gives the first and last data set row of a 1-based batch. A batch ends one row before the next
// one starts, and the last one runs to the end of the data set: with starts 1, 51 and 120 in 150
// rows, batch 2 is 51 to 119 and batch 3 is 120 to 150. An empty range gives false too.
bool WorksetSpec::GetBatchRange(int batch, int& first, int& last) const {
  InitBatchData();
  const NCIntegralVector<int, -99>* starts = m_batchBeginnings.Get();
  const NCDataSet* dataSet = GetDataSet();
  if (starts == nullptr || dataSet == nullptr || batch < 1 || batch > starts->Size()) return false;
  first = (*starts)[batch];
  last = batch < starts->Size() ? (*starts)[batch + 1] - 1 : dataSet->SizeObservations();
  return first >= 1 && last >= first;
}

namespace {

const NCStringVector* BatchNamesOf(const NCProjectBase* project) {
  const BatchImportSettings* settings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  return settings != nullptr ? settings->GetBatchNames() : nullptr;
}

}  // namespace

bool WorksetSpec::ExcludeBatch(int batch) {
  int first = 0, last = 0;
  if (!GetBatchRange(batch, first, last)) return true;
  NCStringVector excluded = m_excludedBatches;
  const NCStringVector* names = BatchNamesOf(GetProject());
  // A result below 1 means the name is not listed yet, so a batch excluded twice still has one
  // entry.
  if (names != nullptr && batch <= names->Size() && excluded.FindString((*names)[batch], false, 1) < 1)
    excluded.push_back((*names)[batch]);
  NCIntegralVector<int, -99> kept;
  for (int i = 1; i <= m_observations.Size(); ++i)
    if (m_observations[i] < first || m_observations[i] > last) kept.push_back(m_observations[i]);
  m_excludedBatches = excluded;
  SetObservations(&kept);
  return true;
}

bool WorksetSpec::IncludeBatch(int batch) {
  int first = 0, last = 0;
  if (!GetBatchRange(batch, first, last)) return true;
  const NCProjectBase* project = GetProject();
  const NCDataSet* dataSet = GetDataSet();
  // Classes are edited in a copy. Without stored classes, but with a phase ID, the copy starts
  // with 0 for each row; otherwise it stays empty and the class steps below are skipped.
  NCIntegralVector<int, -99> classes;
  if (m_observationClasses != nullptr)
    classes = *m_observationClasses;
  else if (project->GetObservations() != nullptr && project->GetObservations()->GetPhaseID() >= 1)
    classes.SetNumValues(dataSet->SizeObservations(), 0);
  const NCStringVector* names = BatchNamesOf(project);
  if (names != nullptr && batch <= names->Size()) {
    NCStringVector remaining;
    for (int i = 1; i <= m_excludedBatches.Size(); ++i)
      if (m_excludedBatches[i].CompareNoCase((*names)[batch]) != 0) remaining.push_back(m_excludedBatches[i]);
    m_excludedBatches = remaining;
  }
  // Part of the batch may still be selected, so the old selection and the full range are merged:
  // 3, 4, 9 and a batch of 4 to 6 give 3, 4, 5, 6, 9. std::unique drops only neighbouring
  // duplicates and so needs the sort first.
  std::vector<int> rows;
  for (int i = 1; i <= m_observations.Size(); ++i) rows.push_back(m_observations[i]);
  for (int row = first; row <= last; ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const NCIntegralVector<int, -99>* phases = m_observationPhases.Get();
  if (classes.Size() > 0 && phases != nullptr)
    for (int row = first; row <= last && row <= classes.Size() && row <= phases->Size(); ++row)
      classes(row) = (*phases)[row];
  if (classes.Size() > 0) SetClasses(&classes);
  NCIntegralVector<int, -99> selection;
  for (int row : rows) selection.push_back(row);
  // The stored trims and phase exclusions hold for a batch that comes back.
  if (m_trimPhaseSpecs != nullptr)
    for (const auto& [phase, list] : *m_trimPhaseSpecs->Get()) {
      if (list == nullptr) continue;
      for (const TrimPhasSpecs* spec : *list) {
        TrimValuesInPhaseInBatch(phase, batch, false, spec->GetNumInBeg(), spec->GetNumInEnd(), selection,
                                 spec->GetSamplingRate());
        if ((spec->GetType() & TrimPhasSpecs::TrimByValue) != 0)
          TrimValuesInPhaseInBatchByValue(phase, batch, spec->GetOperator(), spec->GetLimit1(), spec->GetLimit2(),
                                          spec->GetVar(), selection);
      }
    }
  SetObservations(&selection);
  // The loop runs over a copy, so it does not depend on what TrimPhase does to the member.
  const NCIntegralVector<int, -99> excludedPhases = m_excludedPhases;
  const TrimPhasSpecs whole;
  for (int i = 1; i <= excludedPhases.Size(); ++i) TrimPhase(excludedPhases[i], &whole, true);
  return true;
}
