#pragma once
// The workset operations that the workset difference record calls.
// WorksetSpec implements them; the record reaches them through this base,
// and the editing of the trims stays out of the workset's public interface.
#include <map>

#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/PhaseAndVarID.h"

class TrimPhaseSpecsVector;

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

  // The workset's own phase trims to change in place: no longer shared with
  // a copy, and made empty when the workset has none.
  virtual TrimPhaseSpecsVector* GetTrimPhaseSpecsVectorToEdit() = 0;
};
