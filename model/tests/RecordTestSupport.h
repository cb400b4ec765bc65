#pragma once
// Helpers of the tests of the model library's stored records: tag records
// written by hand, and objects written to and read from bytes.
#include <cstdint>
#include <sstream>
#include <string>

#include "streams/persist/UStreamBase.h"

namespace modelrecordtest {

// A class's tag record alone: the tag as a binary string and the version.
inline void WriteTag(std::ostream& out, const std::string& tag, std::uint16_t version) {
  const std::uint16_t length = static_cast<std::uint16_t>(tag.size());
  out.write(reinterpret_cast<const char*>(&length), 2);
  out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
  out.write(reinterpret_cast<const char*>(&version), 2);
}

// The whole record of an object; empty when the write failed.
inline std::string Bytes(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  return out.good() ? out.str() : std::string();
}

// True when the object read from the bytes.
inline bool Read(const std::string& bytes, UStreamBase& object) {
  std::istringstream in(bytes, std::ios::binary);
  in >> object;
  return in.good();
}

}  // namespace modelrecordtest
