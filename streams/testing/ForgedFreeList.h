#pragma once
// The file streams/tests/data/forged-free-list.otp (written by
// streams/tests/reference/make_forged_free_list.py from the block layout):
// two streams, "alpha" and "beta", and a stored free list whose directory
// digest is valid but whose map marks every block of both streams free. A
// writer that trusts the list puts its first new blocks over them.
//
// For the tests of any library: OZ_TEST_DATA_DIR is the library's
// tests/data folder, three levels below the repository root.
#include <fstream>
#include <sstream>
#include <string>

#include "streams/source/PureCompoundFileStreamSource.h"

namespace forgedfreelist {

inline std::string FixturePath() {
  return std::string(OZ_TEST_DATA_DIR) + "/../../../streams/tests/data/forged-free-list.otp";
}

// The two streams as the script wrote them.
inline std::string Alpha() {
  std::string bytes(2500, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((31 * i + 7) % 251);
  return bytes;
}

inline std::string Beta() {
  std::string bytes(1500, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((17 * i + 3) % 253);
  return bytes;
}

// A copy of the fixture at path; false when it could not be made.
inline bool CopyFixtureTo(const std::string& path) {
  std::ifstream in(FixturePath(), std::ios::binary);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  return static_cast<bool>(out.flush());
}

// A stream of the compound file at path, read through a read-only direct
// source; "<missing>" when there is none.
inline std::string ReadStreamOf(const std::string& path, const char* name) {
  PureCompoundFileStreamSource source;
  if (!source.Open(path.c_str(), true)) return "<not a compound file>";
  std::istream* in = source.GetIStream(name);
  if (in == nullptr) return "<missing>";
  std::ostringstream bytes;
  bytes << in->rdbuf();
  delete in;
  return bytes.str();
}

}  // namespace forgedfreelist
