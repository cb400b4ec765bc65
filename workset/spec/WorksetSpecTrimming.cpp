// Phase trimming of a batch workset, and the exclusion and inclusion of a
// whole phase in every batch. Positions are dataset observation numbers.
#include <algorithm>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

// Trims a workset's selection of observations by phase, by removing dataset observation numbers
// from a copy of m_observations. TrimPhase records the specification or the excluded phase, hands
// the copy by reference through the range helpers, and stores it once with SetObservations. The
// helpers run per batch, or per run of equal phase numbers when the project has phases but no
// batches. Without a phase column the phase number becomes 0, which stands for a batch's whole
// range. IncludePhase goes the other way: it drops the recorded exclusion and specification and
// puts the phase's rows back.
int WorksetSpec::PhaseInUse(int phase) const {
  const NCProjectBase* project = GetProject();
  const NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
  return observations != nullptr && observations->GetPhaseID() >= 1 ? phase : 0;
}

// Gives the first position at or after start that holds the phase, or -1 when there is none. Phase
// 0 matches anywhere, so start comes back unchanged and unchecked.
int WorksetSpec::FindNextPhase(int phase, int start) const {
  if (phase == 0) return start;
  const NCIntegralVector<int, -99>* phases = m_observationPhases.Get();
  if (phases == nullptr) return -1;
  for (int i = std::max(start, 1); i <= phases->Size(); ++i)
    if ((*phases)[i] == phase) return i;
  return -1;
}

// Expects start to lie inside the phase and gives -1 otherwise. With phases 1,1,2,2,2,1 a start of
// 3 in phase 2 gives 5. Phase 0 has no special meaning here, so callers take the batch's end for
// it instead.
int WorksetSpec::FindLastInPhase(int phase, int start) const {
  const NCIntegralVector<int, -99>* phases = m_observationPhases.Get();
  if (phases == nullptr || start < 1 || start > phases->Size() || (*phases)[start] != phase) return -1;
  int last = start;
  while (last < phases->Size() && (*phases)[last + 1] == phase) ++last;
  return last;
}

// Both bounds are inclusive and compare the stored observation numbers, not their places in the
// list, so gaps in the list do no harm.
void WorksetSpec::ExcludeValuesBetween(NCIntegralVector<int, -99>* list, int first, int last) {
  if (list == nullptr || last < first || list->Size() == 0) return;
  NCIntegralVector<int, -99> kept;
  for (int i = 1; i <= list->Size(); ++i)
    if ((*list)[i] < first || (*list)[i] > last) kept.push_back((*list)[i]);
  // The same size means that nothing was dropped, so the assignment can be skipped.
  if (kept.Size() != list->Size()) *list = kept;
}

bool WorksetSpec::HasPhasesWithoutBatches() const {
  const NCProjectBase* project = GetProject();
  const NCObservations* observations = project != nullptr ? project->GetObservations() : nullptr;
  return project != nullptr && !project->IsBatchProject() && observations != nullptr &&
         observations->GetPhaseID() >= 1 && GetDataSet() != nullptr;
}

// A batch without a range leaves the selection as it was.
void WorksetSpec::TrimValuesInPhaseInBatch(int phase, int batch, bool wholePhase, int firstCount, int lastCount,
                                           NCIntegralVector<int, -99>& selection, int samplingRate) const {
  int batchFirst = 0, batchLast = 0;
  if (!GetBatchRange(batch, batchFirst, batchLast)) return;
  TrimValuesInPhaseInRange(phase, batchFirst, batchLast, wholePhase, firstCount, lastCount, selection, samplingRate);
}

void WorksetSpec::TrimValuesInPhaseInRange(int phase, int batchFirst, int batchLast, bool wholePhase,
                                           int firstCount, int lastCount, NCIntegralVector<int, -99>& selection,
                                           int samplingRate) const {
  const int first = FindNextPhase(phase, batchFirst);
  if (first < 1) return;
  const int last = phase <= 0 ? batchLast : FindLastInPhase(phase, first);
  if (last < first) return;
  if (wholePhase) {
    ExcludeValuesBetween(&selection, first, last);
    return;
  }
  // Counts and rates from stored files may be anything: a negative count
  // drops nothing and a rate below 2 keeps every observation.
  const int begin = std::max(firstCount, 0), end = std::max(lastCount, 0);
  // e is the last observation dropped at the beginning. With first 11, last 20 and a count of 3 it
  // is 13; with a count of 0 it is first - 1, so the sampling below covers the whole phase. The
  // long long sum keeps a huge count from overflowing before it is capped at last.
  const int e = static_cast<int>(std::min<long long>(last, static_cast<long long>(first) + begin - 1));
  if (begin > 0) ExcludeValuesBetween(&selection, first, e);
  if (samplingRate > 1) {
    // Every samplingRate-th observation counted in dataset numbers from the
    // first one kept, whatever is already unselected.
    NCIntegralVector<int, -99> kept;
    for (int i = 1; i <= selection.Size(); ++i) {
      const int v = selection[i];
      // Continuing the example, a rate of 3 keeps 14, 17 and 20. Numbers outside e + 1 to last
      // belong to other phases or batches and pass through.
      if (v > e && v <= last && (v - first - begin) % samplingRate != 0) continue;
      kept.push_back(v);
    }
    if (kept.Size() != selection.Size()) selection = kept;
  }
  // The end count is also in dataset numbers, not in observations left by the sampling: a count of
  // 2 removes 19 and 20, which leaves 14 and 17. A count longer than the phase stops at first.
  if (end > 0) ExcludeValuesBetween(&selection, std::max(first, last - end + 1), last);
}

void WorksetSpec::TrimValuesInPhaseInBatchByValue(int phase, int batch, int op, float limit1, float limit2,
                                                  unsigned long variable,
                                                  NCIntegralVector<int, -99>& selection) const {
  int batchFirst = 0, batchLast = 0;
  if (!GetBatchRange(batch, batchFirst, batchLast)) return;
  TrimValuesInPhaseInRangeByValue(phase, batchFirst, batchLast, op, limit1, limit2, variable, selection);
}

// Drops the observations of the phase whose value of the variable meets the criterion. An unknown
// variable, a missing data set or an absent phase leaves the selection unchanged.
void WorksetSpec::TrimValuesInPhaseInRangeByValue(int phase, int batchFirst, int batchLast, int op, float limit1,
                                                  float limit2, unsigned long variable,
                                                  NCIntegralVector<int, -99>& selection) const {
  const NCDataSet* dataSet = GetDataSet();
  if (dataSet == nullptr) return;
  const int first = FindNextPhase(phase, batchFirst);
  if (first < 1) return;
  const NCIntegralVector<unsigned long, 0> ids = dataSet->GetVariableIDs(-1);
  // Columns count from 1, so 0 means not found; the position in the ID list is used as the matrix
  // column.
  int column = 0;
  for (int c = 1; c <= ids.Size() && column == 0; ++c)
    if (ids[c] == variable) column = c;
  if (column == 0) return;
  const int last = phase < 1 ? batchLast : FindLastInPhase(phase, first);
  if (last < first) return;
  const NCDataMatrix<float> values = dataSet->GetDataMatrix(-1);
  if (column > values.SizeColumns()) return;
  NCIntegralVector<int, -99> kept;
  for (int i = 1; i <= selection.Size(); ++i) {
    const int v = selection[i];
    // The row test comes before the matrix access, so an observation number beyond the matrix is
    // kept rather than read.
    if (v >= first && v <= last && v <= values.SizeRows() &&
        TrimPhasSpecs::MeetsCriterion(op, values[v][column], limit1, limit2))
      continue;
    kept.push_back(v);
  }
  if (kept.Size() != selection.Size()) selection = kept;
}

// Returns false only when there is nothing to do: a specification of type 0, or none that differs
// from the default, without wholePhase.
bool WorksetSpec::TrimPhase(int phase, const TrimPhasSpecs* spec, bool wholePhase) {
  const TrimPhasSpecs defaults;
  const TrimPhasSpecs& trim = spec != nullptr ? *spec : defaults;
  if (trim.GetType() == 0 && !wholePhase) return false;
  InitBatchData();
  NCIntegralVector<int, -99> selection = m_observations;
  const int q = PhaseInUse(phase);
  if (wholePhase) {
    bool listed = false;
    // A phase is listed once however often it is excluded.
    for (int i = 1; i <= m_excludedPhases.Size() && !listed; ++i) listed = m_excludedPhases[i] == q;
    if (!listed) m_excludedPhases.push_back(q);
  } else {
    // Comes before the null test and the change, as for the other edits of m_trimPhaseSpecs here.
    DetachWhenShared();
    if (m_trimPhaseSpecs == nullptr) m_trimPhaseSpecs = new TrimPhaseSpecsVector;
    m_trimPhaseSpecs->Add(&trim, q);
  }
  if (HasPhasesWithoutBatches()) {
    // No batches: each run of the phase in the table is trimmed as the
    // phase of a batch would be, and an excluded phase leaves no row.
    for (int first = FindNextPhase(q, 1); first >= 1;) {
      const int last = FindLastInPhase(q, first);
      // Without this break a failed search would never advance first and the loop would not end.
      if (last < first) break;
      TrimValuesInPhaseInRange(q, first, last, wholePhase, trim.GetNumInBeg(), trim.GetNumInEnd(), selection,
                               trim.GetSamplingRate());
      if ((trim.GetType() & TrimPhasSpecs::TrimByValue) != 0 && !wholePhase)
        TrimValuesInPhaseInRangeByValue(q, first, last, trim.GetOperator(), trim.GetLimit1(), trim.GetLimit2(),
                                        trim.GetVar(), selection);
      first = FindNextPhase(q, last + 1);
    }
    SetObservations(&selection);
    return true;
  }
  const int batches = m_batchBeginnings.Get() != nullptr ? m_batchBeginnings->Size() : 0;
  for (int b = 1; b <= batches; ++b)
    TrimValuesInPhaseInBatch(q, b, wholePhase, trim.GetNumInBeg(), trim.GetNumInEnd(), selection,
                             trim.GetSamplingRate());
  // Value trimming can follow in a second pass because both kinds decide on the observation number
  // alone, not on what is still selected.
  if ((trim.GetType() & TrimPhasSpecs::TrimByValue) != 0 && !wholePhase)
    for (int b = 1; b <= batches; ++b)
      TrimValuesInPhaseInBatchByValue(q, b, trim.GetOperator(), trim.GetLimit1(), trim.GetLimit2(), trim.GetVar(),
                                      selection);
  SetObservations(&selection);
  return true;
}

bool WorksetSpec::ExcludePhase(int phase) {
  const NCProjectBase* project = GetProject();
  if (project == nullptr || (!project->IsBatchProject() && !HasPhasesWithoutBatches())) return true;
  // Its counts are passed on but never used, since the range helper returns on wholePhase before
  // it looks at them.
  const TrimPhasSpecs whole;
  return TrimPhase(phase, &whole, true);
}

bool WorksetSpec::IncludePhase(int phase) {
  const NCProjectBase* project = GetProject();
  const NCDataSet* dataSet = GetDataSet();
  if (project == nullptr || dataSet == nullptr || (!project->IsBatchProject() && !HasPhasesWithoutBatches()))
    return true;
  InitBatchData();
  const auto dropExcludedPhase = [this](int p) {
    NCIntegralVector<int, -99> remaining;
    for (int i = 1; i <= m_excludedPhases.Size(); ++i)
      if (m_excludedPhases[i] != p) remaining.push_back(m_excludedPhases[i]);
    m_excludedPhases = remaining;
  };
  const NCObservations* observations = project->GetObservations();
  // Without a phase column, including a phase means selecting all observations, and the entry to
  // drop is the 0 that PhaseInUse gave when it was excluded.
  if (observations == nullptr || observations->GetPhaseID() < 1) {
    NCIntegralVector<int, -99> all;
    for (int i = 1; i <= dataSet->SizeObservations(); ++i) all.push_back(i);
    dropExcludedPhase(0);
    DetachWhenShared();
    if (m_trimPhaseSpecs != nullptr) m_trimPhaseSpecs->Remove(0);
    SetObservations(&all);
    return true;
  }
  // The search below needs a sorted list, while selection gets rows appended out of order, so
  // membership is tested against this untouched copy.
  const NCIntegralVector<int, -99> before = m_observations;
  NCIntegralVector<int, -99> selection = m_observations;
  NCIntegralVector<int, -99> classes;
  if (m_observationClasses != nullptr)
    classes = *m_observationClasses;
  else
    classes.SetNumValues(dataSet->SizeObservations(), 0);
  dropExcludedPhase(phase);
  DetachWhenShared();
  if (m_trimPhaseSpecs != nullptr) m_trimPhaseSpecs->Remove(phase);
  const int batchColumn = observations->GetBatchID();
  for (int i = FindNextPhase(phase, 1); i >= 1; i = FindNextPhase(phase, i + 1)) {
    const char* batch = batchColumn >= 1 ? dataSet->GetObservationID(i, batchColumn) : "";
    // Rows of an excluded batch stay out of the selection, but they still get the phase as their
    // class below.
    const bool batchExcluded = batch != nullptr && m_excludedBatches.FindString(batch, false, 1) >= 1;
    if (!batchExcluded && !std::binary_search(before.begin(), before.end(), i)) selection.push_back(i);
    if (i <= classes.Size()) classes(i) = phase;
  }
  // Restores ascending order, which the binary search of a later call relies on.
  std::vector<int> sorted(selection.begin(), selection.end());
  std::sort(sorted.begin(), sorted.end());
  selection = NCIntegralVector<int, -99>();
  for (int row : sorted) selection.push_back(row);
  SetClasses(&classes);
  SetObservations(&selection);
  return true;
}

// Never gives null: an empty vector is created on first use, and the workset keeps the pointer.
TrimPhaseSpecsVector* WorksetSpec::GetTrimPhaseSpecsVectorToEdit() {
  DetachWhenShared();
  if (m_trimPhaseSpecs == nullptr) m_trimPhaseSpecs = new TrimPhaseSpecsVector;
  return m_trimPhaseSpecs;
}
