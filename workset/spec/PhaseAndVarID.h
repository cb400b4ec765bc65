#pragma once
// The key of a phase-specific scaling: the phase name (empty: every phase)
// and the variable ID. Names compare without regard to case.
#include <iosfwd>

#include "platform/classlib/CString.h"

struct PhaseAndVarID {
  CString phase;
  unsigned long variable = 0;

  PhaseAndVarID() = default;
  PhaseAndVarID(const CString& phaseName, unsigned long variableID) : phase(phaseName), variable(variableID) {}

  bool operator<(const PhaseAndVarID& other) const;
  bool operator==(const PhaseAndVarID& other) const;
  bool operator!=(const PhaseAndVarID& other) const { return !(*this == other); }

  // The name as a binary string, then the ID in 4 bytes; true while the
  // stream is good.
  bool WriteObject(std::ostream& os) const;
  bool ReadObject(std::istream& is);
};
