#pragma once
// Shared pieces of the tests of stored records and stream directories:
// byte layouts written as lists of byte values, and a binary stream to
// write them to or read them from.
#include <sstream>
#include <string>

#include "utilities/tests/ByteTestSupport.h"

namespace persisttest {

using bytetest::Bytes;

// A binary stream holding the bytes, positioned at their start.
inline std::stringstream Stream(const std::string& bytes = std::string()) {
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  ss << bytes;
  ss.seekg(0);
  return ss;
}

}  // namespace persisttest
