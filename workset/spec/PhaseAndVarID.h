#pragma once
// The key of a workset's phase-specific scaling: a phase name (empty for
// every phase) and a variable ID, ordered and compared with the names
// taken without case; and the frozen weight and centre set from outside.
#include <iosfwd>

#include "platform/classlib/CString.h"

struct PhaseAndVarID {
  CString phase;
  unsigned long variable = 0;

  PhaseAndVarID() = default;
  PhaseAndVarID(const CString& phaseName, unsigned long variableID) : phase(phaseName), variable(variableID) {}

  bool operator<(const PhaseAndVarID& other) const;
  bool operator==(const PhaseAndVarID& other) const;
  // The name as a binary string, then the ID in 4 bytes; both return
  // whether the stream is still good.
  bool WriteObject(std::ostream& s) const;
  bool ReadObject(std::istream& s);
};

// -99 in either field means not frozen.
struct WeightAndCenter {
  double weight = -99.0;
  double center = -99.0;
};
