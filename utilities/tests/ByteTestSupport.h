#pragma once
// Stored byte layouts written out in tests as lists of byte values.
#include <initializer_list>
#include <string>

namespace bytetest {

// The bytes with the given values, in order.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace bytetest
