#include "workset/spec/PhaseAndVarID.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <strings.h>

#include "utilities/bytestream/ByteStream.h"

bool PhaseAndVarID::operator<(const PhaseAndVarID& other) const {
  const int names = strcasecmp(phase.GetString(), other.phase.GetString());
  if (names != 0) return names < 0;
  return variable < other.variable;
}

bool PhaseAndVarID::operator==(const PhaseAndVarID& other) const {
  return variable == other.variable && strcasecmp(phase.GetString(), other.phase.GetString()) == 0;
}

bool PhaseAndVarID::WriteObject(std::ostream& os) const {
  const std::uint32_t id = static_cast<std::uint32_t>(variable);
  return WriteBinaryString(phase.GetString(), os) && WriteFourBytes(&id, 1, os);
}

bool PhaseAndVarID::ReadObject(std::istream& is) {
  CString name;
  std::uint32_t id = 0;
  if (!ReadBinaryString(name, is) || !ReadFourBytes(&id, 1, is)) return false;
  phase = name;
  variable = id;
  return is.good();
}
