#pragma once
// Shared pieces of the tests of stored records and stream directories:
// byte layouts written as lists of byte values, and a binary stream to
// write them to or read them from.
#include <initializer_list>
#include <sstream>
#include <string>

namespace persisttest {

// The bytes with the given values, in order.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A binary stream holding the bytes, positioned at their start.
inline std::stringstream Stream(const std::string& bytes = std::string()) {
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  ss << bytes;
  ss.seekg(0);
  return ss;
}

}  // namespace persisttest
