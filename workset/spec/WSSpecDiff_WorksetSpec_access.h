#pragma once
// The workset operations that only the workset difference record calls.
// WorksetSpec implements them privately; the record reaches them through
// this base so that they stay out of the workset's public interface.
#include <map>
#include <vector>

#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/PhaseAndVarID.h"

// One phase trim as the difference record compares and re-applies it. Two
// trims that differ only in their sampling rate count as the same.
struct WSSpecDiffTrim {
  unsigned long var = 0xC271D501ul;
  int type = 1;
  int op = 0;
  float limit1 = -99.0f;
  float limit2 = -99.0f;
  int numInBeg = 0;
  int numInEnd = 0;
  int samplingRate = 1;

  bool operator<(const WSSpecDiffTrim& other) const;
  bool operator==(const WSSpecDiffTrim& other) const;
  bool operator!=(const WSSpecDiffTrim& other) const { return !(*this == other); }
};

// Phase number -> the phase's trims in their stored order.
typedef std::map<int, std::vector<WSSpecDiffTrim>> WSSpecDiffTrimMap;
typedef std::map<PhaseAndVarID, ScaleStruct> PhaseAndVarIDToScaleStructMap;

class WSSpecDiff_WorksetSpec_access {
public:
  WSSpecDiff_WorksetSpec_access() = default;
  WSSpecDiff_WorksetSpec_access(const WSSpecDiff_WorksetSpec_access&) = default;
  WSSpecDiff_WorksetSpec_access& operator=(const WSSpecDiff_WorksetSpec_access&) = default;
  virtual ~WSSpecDiff_WorksetSpec_access() = default;

  virtual const PhaseAndVarIDToScaleStructMap& GetPhaseAndVarIDToScaleStructMap() const = 0;
  // The workset takes over the content; the argument is left empty.
  virtual void SetPhaseAndVarIDToScaleStructMap(PhaseAndVarIDToScaleStructMap& map) = 0;

  // The workset's phase trims, and their replacement as a whole (a phase
  // without trims is dropped).
  virtual WSSpecDiffTrimMap GetPhaseTrimsForDiff() const = 0;
  virtual void SetPhaseTrimsForDiff(const WSSpecDiffTrimMap& trims) = 0;
};
