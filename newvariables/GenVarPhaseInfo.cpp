/*
 * Splits the observations, numbered from 1, into contiguous batch-and-phase segments and keeps a
 * mask of the ones a formula may work on. Update must run first: it reads the layout from the
 * default variable source and starts with everything selected. SelectPhase then narrows the mask,
 * SelectAllObservations opens it again, and the query methods only read. Without batches there are
 * no segments, and the queries treat the data as one fully selected group. The free functions at
 * the end work on a single shared instance.
 */
#include "newvariables/GenVarPhaseInfo.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/VariableSource.h"

void GenVarPhaseInfo::Clear() {
  segmentStarts.clear();
  segmentPhases.clear();
  observationCount = 0;
  selected.clear();
  phaseCount = 0;
  selectedPhases.clear();
  isBatch = false;
  hasPhases = false;
  source = nullptr;
}

// The layout comes from the default variable source; the argument is only stored. Without a
// default source the object stays in its cleared state, with no batches and zero observations.
void GenVarPhaseInfo::Update(const VariableSource* s) {
  Clear();
  const VariableSource* def = VariableSource::GetDefaultVariableSource();
  if (def == nullptr) {
    source = s;
    return;
  }
  isBatch = def->IsBatchProject();
  observationCount = std::max(0, def->SizeTargetValues());
  if (!isBatch) {
    source = s;
    return;
  }
  int phases = 0;
  const NCIntegralVector<int, -99> starts = def->GetPhaseInfo(phases);
  // Starts outside the observations or out of order would make segments
  // of negative length: such entries are dropped.
  for (int i = 1; i <= starts.Size(); ++i) {
    const int start = starts[i];
    if (start < 1 || start > observationCount) continue;
    // Equal starts go too, so each kept segment has at least one row. With 10 observations, starts
    // 1, 5, 5, 12 leave 1 and 5, which gives segments 1-4 and 5-10.
    if (!segmentStarts.empty() && start <= segmentStarts.back()) continue;
    segmentStarts.push_back(start);
  }
  phaseCount = phases;
  hasPhases = phases >= 1;
  // Slot 0 is a filler, so the mask can be indexed directly by the observation number.
  selected.assign(static_cast<std::size_t>(observationCount) + 1, true);
  // Runs parallel to segmentStarts; the phase of a segment is read at its first observation.
  for (int start : segmentStarts) segmentPhases.push_back(def->GetObservationPhase(start));
  source = s;
}

bool GenVarPhaseInfo::IsAllSelected() const {
  // An empty list means that no phase restriction was set since the last Clear.
  return selectedPhases.empty() || static_cast<int>(selectedPhases.size()) == phaseCount;
}

int GenVarPhaseInfo::GetSegmentPhase(int s) const {
  return s >= 1 && s <= SizeBatchesTimesPhases() ? segmentPhases[static_cast<std::size_t>(s) - 1] : 0;
}

bool GenVarPhaseInfo::IsPhaseSelected(int s) const {
  if (!hasPhases) return true;
  if (s < 1 || s > SizeBatchesTimesPhases()) return false;
  if (IsAllSelected()) return true;
  // The binary search needs ascending numbers, which holds because SelectPhase copies the list
  // from a std::set.
  return std::binary_search(selectedPhases.begin(), selectedPhases.end(), GetSegmentPhase(s));
}

bool GenVarPhaseInfo::GetPhaseOffsetAndLength(int s, int& offset, int& length) const {
  // On false the output arguments are left untouched.
  if (s < 1 || s > SizeBatchesTimesPhases()) return false;
  offset = segmentStarts[static_cast<std::size_t>(s) - 1];
  // The last segment has no successor, so one past the last observation stands in for the next
  // start. With starts 1 and 5 and 10 observations, segment 2 has length 11 - 5 = 6.
  const int next = s < SizeBatchesTimesPhases() ? segmentStarts[static_cast<std::size_t>(s)] : observationCount + 1;
  length = next - offset;
  return true;
}

bool GenVarPhaseInfo::GetObservationGroupStartAndEnd(int g, int& first, int& last) const {
  // The group number is ignored without batches. With zero observations the range is 1 to 0, so
  // the final test returns false.
  if (!isBatch) {
    first = 1;
    last = observationCount;
  } else if (g >= 1 && g <= SizeBatchesTimesPhases()) {
    int length = 0;
    GetPhaseOffsetAndLength(g, first, length);
    last = first + length - 1;
  } else {
    first = 0;
    last = -1;
  }
  return last >= first;
}

bool GenVarPhaseInfo::IsObsSelected(int i) const {
  if (!isBatch) return true;
  if (i < 1 || i > observationCount || static_cast<std::size_t>(i) >= selected.size()) return false;
  return selected[static_cast<std::size_t>(i)];
}

// Leaves selectedPhases alone. SelectPhase depends on that, because it stores its new list before
// calling this.
void GenVarPhaseInfo::SelectAllObservations() {
  if (!isBatch) return;
  std::fill(selected.begin(), selected.end(), true);
}

bool GenVarPhaseInfo::SelectPhase(const std::set<int>* phases, bool) {
  if (!isBatch) return true;
  if (!hasPhases) {
    SelectAllObservations();
    return true;
  }
  selectedPhases.clear();
  if (phases == nullptr || phases->empty()) {
    ReportFormulaError("Function Phase(...) was called with no phases specified.");
    return false;
  }
  selectedPhases.assign(phases->begin(), phases->end());
  // Starting from a full mask makes a second call replace the first selection instead of
  // intersecting with it.
  SelectAllObservations();
  for (int s = 1; s <= SizeBatchesTimesPhases(); ++s) {
    if (std::binary_search(selectedPhases.begin(), selectedPhases.end(), GetSegmentPhase(s))) continue;
    int offset = 0, length = 0;
    GetPhaseOffsetAndLength(s, offset, length);
    // With segments 1-4 in phase 1 and 5-10 in phase 2, selecting phase 1 clears observations 5 to
    // 10.
    for (int r = offset; r < offset + length; ++r) selected[static_cast<std::size_t>(r)] = false;
  }
  return true;
}

NCIntegralVector<int, -99>* GenVarPhaseInfo::GetBatchBeginnings() const {
  if (!isBatch) return nullptr;
  const VariableSource* def = VariableSource::GetDefaultVariableSource();
  const NCProjectBase* project = def != nullptr ? def->GetProject() : nullptr;
  const BatchImportSettings* settings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  if (settings != nullptr) {
    NCIntegralVector<int, -99>* starts = settings->GetBatchBeginnings(project->GetObservations(), def->GetObservationIDs());
    if (starts != nullptr) return starts;
  }
  // Without batch settings the whole table is one batch.
  auto* one = new NCIntegralVector<int, -99>();
  one->push_back(1);
  return one;
}

// Looks at all segments that share the phase of segment s. startMean averages their first present
// cells, endMean their last present cells, and length is a typical segment length.
bool GenVarPhaseInfo::GetAveragePhaseLenghtAndMaturity(const GenVarMatrixStruct* m, int column, int s,
                                                       float& startMean, float& endMean, int& length) const {
  if (s < 1 || s > SizeBatchesTimesPhases() || m == nullptr || column < 1 || column > m->columnCount) return false;
  const int phase = GetSegmentPhase(s);
  std::vector<int> lengths;
  double startSum = 0, endSum = 0;
  int startCount = 0, endCount = 0;
  for (int k = 1; k <= SizeBatchesTimesPhases(); ++k) {
    if (GetSegmentPhase(k) != phase) continue;
    int a = 0, n = 0;
    GetPhaseOffsetAndLength(k, a, n);
    const int b = a + n - 1;
    // A segment that reaches beyond the rows of the matrix is left out of the means and of the
    // length.
    if (n <= 0 || b > m->rowCount) continue;
    lengths.push_back(n);
    const float* cells = m->columns[column];
    // Each search stops at the middle of the segment, so a start value never comes from the late
    // half. For rows 1 to 6 the forward search ends at row 3 and the backward one at row 4.
    int i = a;
    while (i < b - n / 2 && cells[i] == kGenVarMissing) ++i;
    if (cells[i] != kGenVarMissing) {
      startSum += cells[i];
      ++startCount;
    }
    int j = b;
    while (j > a + n / 2 && cells[j] == kGenVarMissing) --j;
    if (cells[j] != kGenVarMissing) {
      endSum += cells[j];
      ++endCount;
    }
  }
  // A mean over no segment has no value.
  startMean = startCount > 0 ? static_cast<float>(startSum / startCount) : kGenVarMissing;
  endMean = endCount > 0 ? static_cast<float>(endSum / endCount) : kGenVarMissing;
  if (startCount == 0 && endCount == 0) endMean = 1;
  if (lengths.empty()) {
    length = static_cast<int>(kGenVarMissing);
    return true;
  }
  std::sort(lengths.begin(), lengths.end());
  const std::size_t c = lengths.size();
  const int median = c % 2 == 1 ? lengths[c / 2] : (lengths[c / 2 - 1] + lengths[c / 2]) / 2;
  long long total = 0;
  for (int n : lengths) total += n;
  // Takes the smaller of median and mean, both in whole rows. Lengths 3, 10, 11 have median 10 and
  // mean 8, so the result is 8.
  length = std::min(median, static_cast<int>(total / static_cast<long long>(c)));
  return true;
}

namespace {
std::unique_ptr<GenVarPhaseInfo>& GenVarPhaseInfoHolder() {
  static std::unique_ptr<GenVarPhaseInfo> holder;
  return holder;
}
}  // namespace

GenVarPhaseInfo& CurrentGenVarPhaseInfo() {
  auto& holder = GenVarPhaseInfoHolder();
  if (!holder) holder = std::make_unique<GenVarPhaseInfo>();
  return *holder;
}

bool IsObservationNotSelected(int obs) { return !CurrentGenVarPhaseInfo().IsObsSelected(obs); }

void SelectAllGenVarObservations() { CurrentGenVarPhaseInfo().SelectAllObservations(); }
