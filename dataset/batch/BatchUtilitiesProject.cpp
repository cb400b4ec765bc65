// The batch utilities that reach the project for its observation and
// variable lists and its batch import settings.
#include <algorithm>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"

namespace {

typedef NCIntegralVector<int, -99> Positions;
typedef NCIntegralVector<unsigned long, 0> IDs;

// Gives the 1-based first positions of the phase or batch segments and takes ownership of the
// vector the settings return. Null means that the project, the observations or the settings are
// absent; each caller turns that into its own empty or zero answer.
std::unique_ptr<Positions> Beginnings(const NCProjectBase* project, const IDs* observations, bool phases) {
  if (project == nullptr || observations == nullptr) return nullptr;
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  if (settings == nullptr) return nullptr;
  const NCObservations* list = project->GetObservations();
  return std::unique_ptr<Positions>(phases ? settings->GetPhaseBeginnings(list, observations)
                                           : settings->GetBatchBeginnings(list, observations));
}

// The last position of segment s (1-based) of the beginnings.
int SegmentEnd(const Positions& beginnings, int s, int rows) {
  // With beginnings 1, 4, 9 and 10 rows, segment 1 ends at 4 - 1 = 3, segment 2 at 9 - 1 = 8, and
  // segment 3, which has no successor, at 10.
  return s < beginnings.Size() ? beginnings[s + 1] - 1 : rows;
}

// The position is a 1-based place in observations, not an ID, and must lie within it; the column
// is a user ID number.
CString Identifier(const NCObservations* list, const IDs& observations, int position, int column) {
  if (list == nullptr || column < 1) return CString();
  return CString((*list)[observations[position]]->GetUserID(column));
}

// The included batches' names of the list, or the project's batch names.
NCStringVector BatchNameList(const NCProjectBase* project, const BatchInfoVector* batches) {
  if (batches != nullptr) {
    // GetBatchNames hands over a new vector, so it is held here and freed once the return value
    // has been copied from it.
    std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(batches, true));
    return *names;
  }
  // The project is used without a test, so callers must rule out null before they come here.
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  return settings != nullptr ? *settings->GetBatchNames() : NCStringVector();
}

}  // namespace

namespace BatchUtilities {

int IsMonotonic(const NCProjectBase* project, const NCDataVector<float>* values, const IDs* observations) {
  if (values == nullptr) return 0;
  const std::unique_ptr<Positions> beginnings = Beginnings(project, observations, false);
  if (!beginnings) return 0;
  // There may be fewer values than observations; rows beyond the last value take no part.
  const int rows = std::min(observations->Size(), values->Size());
  for (int b = 1; b <= beginnings->Size(); ++b) {
    const int first = (*beginnings)[b];
    const int last = std::min(rows, SegmentEnd(*beginnings, b, observations->Size()));
    // A segment of one row has no direction, and one that begins past the shortened end has no
    // values; both are passed over.
    if (first < 1 || first >= last) continue;
    // Multiplying by the direction lets one test serve rising and falling batches. For 1, 3, 2, 4
    // the direction is 1 and the step from 3 to 2 gives 2 < 3, so the batch is returned. Equal
    // neighbours pass. When first and last are equal the direction is -1, so 5, 5, 5 passes but 1,
    // 2, 1 does not.
    const float direction = (*values)[last] > (*values)[first] ? 1.0f : -1.0f;
    for (int j = first; j < last; ++j)
      if (direction * (*values)[j + 1] < direction * (*values)[j]) return b;
  }
  return 0;
}

Positions* GetBatchLength(const NCProjectBase* project, const IDs* observations) {
  auto* lengths = new Positions;
  const std::unique_ptr<Positions> beginnings = Beginnings(project, observations, false);
  if (!beginnings) return lengths;
  lengths->reserve(beginnings->Size());
  // Beginnings 1, 4, 9 over 10 rows give the lengths 3, 5 and 2.
  for (int b = 1; b <= beginnings->Size(); ++b)
    lengths->push_back(SegmentEnd(*beginnings, b, observations->Size()) - (*beginnings)[b] + 1);
  return lengths;
}

Positions GetBatchIndexes(const NCProjectBase* project, const IDs* observations, const BatchInfoVector* batches) {
  Positions indexes;
  const std::unique_ptr<Positions> beginnings = Beginnings(project, observations, false);
  if (!beginnings) return indexes;
  const NCStringVector names = BatchNameList(project, batches);
  const NCObservations* list = project->GetObservations();
  const int column = list != nullptr ? list->GetBatchID() : -1;
  indexes.reserve(beginnings->Size());
  // There is one entry per segment, not per name, so the result runs parallel to GetBatchLength,
  // and a batch split over two segments gives its index twice.
  for (int b = 1; b <= beginnings->Size(); ++b) {
    const CString name = Identifier(list, *observations, (*beginnings)[b], column);
    indexes.push_back(names.FindString(name.GetString(), false, 1));
  }
  return indexes;
}

Positions* FindBatchPhaseIndexes(const NCProjectBase* project, const IDs& observations, int batch, int phase,
                                 const BatchInfoVector* batches) {
  auto* positions = new Positions;
  const int rows = observations.Size();
  // Without a filter the project is not needed, so this comes before its null test; 4 rows give 1,
  // 2, 3, 4.
  if (batch == 0 && phase == 0) {
    positions->reserve(rows);
    for (int i = 1; i <= rows; ++i) positions->push_back(i);
    return positions;
  }
  if (project == nullptr) return positions;
  CString wanted;
  const NCStringVector names = BatchNameList(project, batches);
  if (batch != 0) {
    // Batch numbers are 1-based positions in the name list that GetBatchIndexes searches too, so
    // the numbers agree only if both calls get the same batches argument.
    if (batch < 1 || batch > names.Size()) return positions;
    wanted = names[batch];
  }
  // Once a phase is asked for, the finer phase segments are needed, because one batch can run
  // through several phases.
  const std::unique_ptr<Positions> segments = Beginnings(project, &observations, phase != 0);
  if (!segments) return positions;
  const NCObservations* list = project->GetObservations();
  if (list == nullptr) return positions;
  const int batchColumn = list->GetBatchID();
  for (int s = 1; s <= segments->Size(); ++s) {
    const int first = (*segments)[s];
    // Only the first row of a segment is tested for batch and phase, and then all its rows are
    // taken, so a segment must not mix values of what is being filtered. This comparison is
    // case-sensitive, unlike the lookup in GetBatchIndexes.
    if (!wanted.IsEmpty() && wanted.Compare(Identifier(list, observations, first, batchColumn).GetString()) != 0)
      continue;
    if (phase != 0 && (*list)[observations[first]]->GetDefaultClass() != phase) continue;
    const int last = SegmentEnd(*segments, s, rows);
    if (positions->Capacity() == 0) {
      // Room for as many segments of this length as can match.
      const int batchFactor = batch != 0 ? 1 : std::max(1, names.Size());
      const int phaseFactor = phase != 0 ? 1 : std::max<int>(1, static_cast<int>(project->GetClassNames().size()));
      // Worked out in long long so that a product beyond the int range survives until it is capped
      // at the row count. A first match of 20 rows, with a given phase, any batch and 5 batch
      // names, makes 20 * 5 * 1 = 100.
      const long long room = static_cast<long long>(last - first + 1) * batchFactor * phaseFactor;
      positions->reserve(static_cast<int>(std::min<long long>(room, rows)));
    }
    for (int i = first; i <= last; ++i) positions->push_back(i);
  }
  return positions;
}

Positions* GetBlockVariables(const NCProjectBase* project, const IDs* variables, bool yBlock,
                             const char* phaseName) {
  auto* positions = new Positions;
  if (project == nullptr || variables == nullptr || project->GetVariables() == nullptr) return positions;
  const NCVariables& list = *project->GetVariables();
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const PhaseList* phases = settings != nullptr ? settings->GetDefaultClassInfoVector(false) : nullptr;

  // The flag is separate from the pointer because filtering with a null phase has a meaning: an
  // unknown name must give no variables, not all of them. Without a name, a sole phase still
  // filters, while several phases leave the block unfiltered. If the project has no phases, the
  // name is ignored.
  bool filter = false;
  const ClassInfo* phase = nullptr;
  if (phases != nullptr && !phases->empty()) {
    if (phaseName != nullptr) {
      filter = true;
      phase = FindPhase(phases, phaseName, false);
    } else if (phases->size() == 1) {
      filter = true;
      phase = phases->front().Get();
    }
  }
  for (int i = 1; i <= variables->Size(); ++i) {
    const VariableInfo* variable = list[(*variables)[i]];
    // IDs without a descriptor are skipped, and a variable that is neither X nor Y lands in
    // neither block.
    if (variable == nullptr || (yBlock ? !variable->IsY() : !variable->IsX())) continue;
    if (filter && (phase == nullptr || !phase->IsIncluded(variable->GetUniqueID()))) continue;
    // Stores the place in variables, not the unique ID.
    positions->push_back(i);
  }
  return positions;
}

bool GetBatchConditionQualitativeSettings(const BatchInfoVector* batches, const CString& name,
                                          std::vector<CString>& settings, const NCProjectBase* project) {
  if (batches == nullptr || project == nullptr || project->GetVariables() == nullptr) return false;
  const NCVariables& list = *project->GetVariables();
  const IDs& ids = batches->GetBCVariableIDs();
  for (int i = 1; i <= ids.Size(); ++i) {
    const VariableInfo* variable = list[ids[i]];
    // Names are compared case-sensitively with the first user ID. The first match decides, so a
    // quantitative variable of that name ends the search with false.
    if (variable == nullptr || name.Compare(variable->GetUserID(1)) != 0) continue;
    const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(variable);
    if (qualitative == nullptr || !variable->IsQualitative()) return false;
    // Cleared only once the variable has qualified, so the caller's list is untouched whenever
    // false is returned. A qualitative variable without settings gives true and an empty list.
    settings.clear();
    if (qualitative->GetSettings() != nullptr) NCStringVector::Convert(*qualitative->GetSettings(), settings);
    return true;
  }
  return false;
}

PhaseList* CreatePhaseInfoVector(const NCProjectBase* project, const IDs* observations) {
  if (project == nullptr || observations == nullptr || project->GetObservations() == nullptr) return nullptr;
  const NCObservations* list = project->GetObservations();
  const int column = list->GetPhaseID();
  if (column < 1) return nullptr;
  auto* phases = new PhaseList;
  const std::unique_ptr<Positions> segments = Beginnings(project, observations, true);
  // An empty list, unlike the null above, means that a phase identifier exists but the segments
  // could not be had.
  if (!segments) return phases;
  for (int s = 1; s <= segments->Size(); ++s) {
    const int first = (*segments)[s];
    const int length = SegmentEnd(*segments, s, observations->Size()) - first + 1;
    const CString name = Identifier(list, *observations, first, column);
    // Segments of one phase are merged without regard to case: A with 10 rows, B with 20 and a
    // with 15 give A 25 and B 20, in order of first appearance and with the first spelling.
    const int index = FindPhaseIndex(phases, name.GetString());
    if (index >= 0) {
      ClassInfo& phase = *(*phases)[static_cast<std::size_t>(index)];
      phase.SetNumObs(phase.GetNumObs() + length);
    } else {
      auto* phase = new ClassInfo(name.GetString());
      phase->SetNumObs(length);
      phases->push_back(OvPointer<ClassInfo>(phase));
    }
  }
  return phases;
}

}  // namespace BatchUtilities
