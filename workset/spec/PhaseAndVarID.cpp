/*
 * Orders, compares and stores pairs of a phase name and a variable number. Both operators ignore
 * the case of the phase, so "Heat" and "HEAT" with the same variable count as one key in sorted
 * containers.
 */
#include "workset/spec/PhaseAndVarID.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <strings.h>

#include "utilities/bytestream/ByteStream.h"

bool PhaseAndVarID::operator<(const PhaseAndVarID& other) const {
  const int order = strcasecmp(phase.GetString(), other.phase.GetString());
  if (order != 0) return order < 0;
  return variable < other.variable;
}

bool PhaseAndVarID::operator==(const PhaseAndVarID& other) const {
  return strcasecmp(phase.GetString(), other.phase.GetString()) == 0 && variable == other.variable;
}

bool PhaseAndVarID::WriteObject(std::ostream& s) const {
  WriteBinaryString(phase.GetString(), s);
  const std::uint32_t id = static_cast<std::uint32_t>(variable);
  WriteFourBytes(&id, 1, s);
  return s.good();
}

// Both members are set only after both reads succeed, so a failure changes nothing.
bool PhaseAndVarID::ReadObject(std::istream& s) {
  CString name;
  if (!ReadBinaryString(name, s) || !s.good()) return false;
  std::uint32_t id = 0;
  if (!ReadFourBytes(&id, 1, s) || !s.good()) return false;
  phase = name;
  variable = id;
  return true;
}
