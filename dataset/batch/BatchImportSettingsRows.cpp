// Where batches and phases begin among the rows of a dataset, and the
// bookkeeping of variables that smoothing derives.
#include <map>
#include <set>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/VarObs.h"

// A null list leaves the names held so far in place instead of emptying them. GetBatchNames hands
// over a heap vector, which is copied and then freed here.
void BatchImportSettings::SetBatchInfoVector(const BatchInfoVector* batches, bool onlyIncluded) {
  if (batches == nullptr) return;
  NCStringVector* names = BatchUtilities::GetBatchNames(batches, onlyIncluded);
  m_batchNames = *names;
  delete names;
}

// Walks the rows by 1-based position and records where each section starts. Position 1 goes in
// first, then every position FindNextBatchOrPhase reports, so rows with batches A A A B B give 1
// and 4. The result is never null and belongs to the caller; without observation IDs it is empty.
NCIntegralVector<int, -99>* BatchImportSettings::CollectBeginnings(
    const VarObs* observations, const NCIntegralVector<unsigned long, 0>* observationIDs, bool comparePhases,
    int phaseColumn, int batchColumn, int expected) const {
  auto* beginnings = new NCIntegralVector<int, -99>;
  // expected is only a capacity hint; a wrong estimate costs a reallocation, not a beginning.
  beginnings->reserve(expected);
  if (observationIDs == nullptr || observationIDs->Size() == 0) return beginnings;
  try {
    int position = 1;
    do {
      beginnings->push_back(position);
      const int next = BatchUtilities::FindNextBatchOrPhase(observations, observationIDs, position, comparePhases,
                                                            phaseColumn, batchColumn);
      // Only a strictly larger position goes on. Anything else becomes -1 and ends the loop, so
      // the walk cannot stall on the same row.
      position = next > position ? next : -1;
    } while (position > 0);
  } catch (...) {
    // The vector is a raw pointer until it is returned, so a throw from the search or from
    // push_back has to free it here.
    delete beginnings;
    throw;
  }
  return beginnings;
}

NCIntegralVector<int, -99>* BatchImportSettings::GetBatchBeginnings(
    const VarObs* observations, const NCIntegralVector<unsigned long, 0>* observationIDs) const {
  // Null means that no batch column is set, while an empty vector means that there are no rows.
  // Callers must test for both.
  if (m_batchID < 1) return nullptr;
  return CollectBeginnings(observations, observationIDs, false, m_phaseID, m_batchID, m_batchNames.Size() + 1);
}

NCIntegralVector<int, -99>* BatchImportSettings::GetPhaseBeginnings(
    const VarObs* observations, const NCIntegralVector<unsigned long, 0>* observationIDs) const {
  if (m_phaseID < 1) return GetBatchBeginnings(observations, observationIDs);
  // Room for each batch and phase pair with some to spare: 3 batch names and 2 phase names give 4
  // * 3 + 1 = 13.
  const int expected = (m_batchNames.Size() + 1) * (m_blPhaseNames.Size() + 1) + 1;
  // With a negative batch column the phase column is passed in the place of the batch column, so
  // phases alone divide the rows.
  if (m_batchID < 0) return CollectBeginnings(observations, observationIDs, false, -1, m_phaseID, expected);
  return CollectBeginnings(observations, observationIDs, true, m_phaseID, m_batchID, expected);
}

// Element i of the result is the default class of observation i. phaseCount receives the highest
// class number, not the number of distinct ones: classes 1, 3, 3 give 3. Every ID must lead to an
// observation, since the lookup is dereferenced at once. The caller owns the vector; on a null
// return phaseCount is 0.
NCIntegralVector<int, -99>* BatchImportSettings::GetObsPhases(
    int& phaseCount, const NCObservations* observations, NCIntegralVector<unsigned long, 0> observationIDs) const {
  phaseCount = 0;
  if (m_phaseID <= 0 || observations == nullptr) return nullptr;
  auto* phases = new NCIntegralVector<int, -99>(observationIDs.Size(), 0);
  for (int i = 1; i <= observationIDs.Size(); ++i) {
    const int phase = (*observations)[observationIDs[i]]->GetDefaultClass();
    (*phases)(i) = phase;
    if (phase > phaseCount) phaseCount = phase;
  }
  return phases;
}

// Returns one entry per run of sections with equal batch text, with one [begin, end) range of row
// positions per phase name. Take 10 rows, phase names P1 and P2, and sections at 1 (A, P1), 4 (A,
// P2) and 7 (B, P2). A gets {1,4} and {4,7} and covers 1 to 7; B gets {0,0} and {7,11} and covers
// 7 to 11.
std::vector<BatchImportSettings::BatchIndex> BatchImportSettings::GetBatchAndPhaseIndices(
    const std::vector<CString>& phaseNames, const VarObs* observations,
    const NCIntegralVector<unsigned long, 0>* observationIDs) const {
  std::vector<BatchIndex> result;
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings(GetPhaseBeginnings(observations, observationIDs));
  // This return also covers null observationIDs, for which no beginnings are collected; the code
  // below dereferences the pointer without another test.
  if (!beginnings || beginnings->Size() == 0) return result;

  // The columns are chosen as for the beginnings: without a batch column the phase column
  // identifies the batches, and no phase column remains.
  const int batchColumn = m_batchID > 0 ? m_batchID : m_phaseID;
  const int phaseColumn = m_batchID > 0 ? m_phaseID : -1;
  std::map<std::string, int> phaseNumbers;
  if (phaseColumn <= 0 || phaseNames.empty()) {
    // Without a phase column, identifier returns a default CString; this key matches its text, so
    // such sections fall into slot 1.
    phaseNumbers[std::string()] = 1;
  } else {
    // Numbers start at 1 because 0 stands for an unknown phase below. emplace keeps the first
    // number when a name occurs twice.
    for (std::size_t i = 0; i < phaseNames.size(); ++i)
      phaseNumbers.emplace(phaseNames[i].str(), static_cast<int>(i) + 1);
  }
  const int slotCount = std::max<int>(1, static_cast<int>(phaseNames.size()));
  const int rowCount = observationIDs->Size();

  auto identifier = [&](int position, int column) -> CString {
    if (column <= 0) return CString();
    const VarObsInfo* info = (*observations)[(*observationIDs)[position]];
    return info != nullptr ? CString(info->GetUserID(column)) : CString();
  };

  const int count = beginnings->Size();
  int b = 1;
  while (b <= count) {
    const CString batchText = identifier((*beginnings)[b], batchColumn);
    // Row positions start at 1, so the pair {0, 0} can mark a phase that the batch does not have.
    std::vector<std::pair<int, int>> slots(static_cast<std::size_t>(slotCount), {0, 0});
    // The first pass compares a section with itself and so always advances b, which lets the outer
    // loop end. A batch text that returns after another batch opens a new entry.
    for (; b <= count && identifier((*beginnings)[b], batchColumn).Compare(batchText.GetString()) == 0; ++b) {
      const int begin = (*beginnings)[b];
      // The last section has no successor and ends one past the last row: 11 for 10 rows.
      const int end = b < count ? (*beginnings)[b + 1] : rowCount + 1;
      const auto found = phaseNumbers.find(identifier(begin, phaseColumn).str());
      const int j = found != phaseNumbers.end() ? found->second : 0;
      // Sections whose phase is not among phaseNames are passed over and do not widen the range of
      // the batch.
      if (j >= 1 && j <= slotCount) slots[static_cast<std::size_t>(j - 1)] = {begin, end};
    }
    BatchIndex index;
    bool any = false;
    for (const auto& [first, end] : slots) {
      if (first == end) continue;
      // Slots follow the order of phaseNames, not of the rows, so the outer range needs the
      // minimum and maximum over the filled slots.
      index.first = any ? std::min(index.first, first) : first;
      index.end = any ? std::max(index.end, end) : end;
      any = true;
    }
    index.phases = std::move(slots);
    result.push_back(std::move(index));
  }
  return result;
}

// Follows the link that IncludeNewVar recorded from a derived variable to its source. A source
// that the list no longer holds is reported like an unrecorded one.
unsigned long BatchImportSettings::GetSourceVar(unsigned long id, const NCVariables* variables) const {
  const auto found = m_smoothedVariables.find(id);
  if (found == m_smoothedVariables.end() || variables == nullptr) return NCNoUniqueID;
  return (*variables)[found->second] != nullptr ? found->second : NCNoUniqueID;
}

void BatchImportSettings::ExcludeVar(unsigned long id, NCVariables* variables) {
  VariableInfo* variable = variables != nullptr ? (*variables)[id] : nullptr;
  if (variable != nullptr) {
    variable->SetIncluded(false);
    if (m_phaseID > 0 && m_defaultPhases) {
      for (OvPointer<ClassInfo>& phase : *m_defaultPhases)
        if (phase.Get() != nullptr) phase->SetIncluded(id, false);
    }
  }
  // The link goes even when the variable itself is not found, so GetSourceVar stops reporting a
  // source for this ID.
  m_smoothedVariables.erase(id);
}

// Brings a variable into use, first in the list, then in each default phase, and last takes over
// the properties of its source. Nothing changes when newID is not in the list.
void BatchImportSettings::IncludeNewVar(unsigned long newID, unsigned long sourceID, NCVariables* variables,
                                        bool recordSource, bool include, bool isY) {
  VariableInfo* variable = variables != nullptr ? (*variables)[newID] : nullptr;
  if (variable == nullptr) return;
  variable->SetIncluded(include);

  const bool hasSource = sourceID != NCNoUniqueID;
  if (m_phaseID > 0 && m_defaultPhases) {
    for (OvPointer<ClassInfo>& phase : *m_defaultPhases) {
      if (phase.Get() == nullptr) continue;
      phase->SetIncluded(newID, include);
      if (isY) {
        // A phase without a Y variable takes the new one and includes it whatever include says; a
        // phase that has one leaves the newcomer excluded.
        if (phase->GetYVariableID() == NCNoUniqueID) {
          phase->SetYVariableID(newID);
          phase->SetIncluded(newID, true);
        } else {
          phase->SetIncluded(newID, false);
        }
      } else if (include && hasSource) {
        // The source's flag must be read before the next line clears it. A source included in
        // phase 1 but not in phase 2 leaves the new variable included in phase 1 only.
        phase->SetIncluded(newID, phase->IsIncluded(sourceID));
        phase->SetIncluded(sourceID, false);
        if (phase->GetYVariableID() == sourceID) phase->SetYVariableID(newID);
      }
    }
  }

  if (hasSource) {
    if (VariableInfo* source = (*variables)[sourceID]) {
      // The source steps back only if the new variable takes its place; type and unit carry over
      // either way.
      if (include) source->SetIncluded(false);
      variable->SetVariableType(source->GetVariableType());
      variable->SetUnit(source->GetUnit());
      if (recordSource) m_smoothedVariables[newID] = sourceID;
    }
  } else if (isY) {
    // Only the other variables count: the new one may itself be an
    // included Y already.
    variable->SetVariableBlock(VariableInfo::XExcluded);
    std::set<int> classes;
    variable->SetVariableBlock(variables->IncludedYExsists(classes) ? VariableInfo::YExcluded
                                                                    : VariableInfo::YIncluded);
  }
}
