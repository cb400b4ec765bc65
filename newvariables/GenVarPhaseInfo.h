#pragma once
// The batch and phase segments of the data a formula is evaluated on, and
// the observations the formula currently works on (narrowed by Phase).
#include <set>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"

struct GenVarMatrixStruct;
class VariableSource;

class GenVarPhaseInfo {
public:
  GenVarPhaseInfo() = default;
  GenVarPhaseInfo(const GenVarPhaseInfo&) = default;
  GenVarPhaseInfo& operator=(const GenVarPhaseInfo&) = default;
  ~GenVarPhaseInfo() { Clear(); }

  // Rebuilds everything from the default variable source and lifts any
  // phase restriction.
  void Update(const VariableSource* source);
  void Clear();

  bool IsBatch() const { return isBatch; }
  bool HasPhases() const { return hasPhases; }
  int SizeBatchesTimesPhases() const { return static_cast<int>(segmentStarts.size()); }
  int SizeObservations() const { return observationCount; }
  bool IsAllSelected() const;
  bool IsPhaseSelected(int segment) const;
  bool GetPhaseOffsetAndLength(int segment, int& offset, int& length) const;
  int SizeObservationGroups() const { return isBatch ? SizeBatchesTimesPhases() : 1; }
  bool IsObservationGroupSelected(int group) const { return isBatch ? IsPhaseSelected(group) : true; }
  bool GetObservationGroupStartAndEnd(int group, int& first, int& last) const;
  bool IsObsSelected(int obs) const;
  void SelectAllObservations();
  // Restricts the selection to the observations of the given phases;
  // false (after a report) for an empty set.
  bool SelectPhase(const std::set<int>* phases, bool flag);
  // The first observation of every batch; null without batches. Owned by
  // the caller.
  NCIntegralVector<int, -99>* GetBatchBeginnings() const;
  // The phase number of a segment; 0 outside the segments.
  int GetSegmentPhase(int segment) const;
  bool GetAveragePhaseLenghtAndMaturity(const GenVarMatrixStruct* m, int column, int segment, float& startMean,
                                        float& endMean, int& length) const;

private:
  std::vector<int> segmentStarts;
  std::vector<int> segmentPhases;
  int observationCount = 0;
  std::vector<bool> selected;
  int phaseCount = 0;
  std::vector<int> selectedPhases;
  bool isBatch = false;
  bool hasPhases = false;
  const VariableSource* source = nullptr;
};

// The front end's instance, created on first use.
GenVarPhaseInfo& CurrentGenVarPhaseInfo();
bool IsObservationNotSelected(int obs);
void SelectAllGenVarObservations();
