#pragma once
// Helpers of the tests of stored records: an object's record as bytes, a
// record read back, hand-made tag headers and a damaged directory end.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

namespace recordtest {

template <class T>
std::string Bytes(const T& object) {
  std::ostringstream os;
  os << object;
  EXPECT_TRUE(os.good());
  return os.str();
}

template <class T>
bool ReadInto(T& object, const std::string& bytes) {
  std::istringstream is(bytes);
  is >> object;
  return !is.fail() && !is.bad();
}

// The class tag with its version, then the base record "USB" version 1.
inline void WriteHeader(std::ostream& os, const char* tag, std::int16_t version) {
  WriteBinaryString(tag, os);
  WriteTwoBytes(&version, 1, os);
  const std::int16_t baseVersion = 1;
  WriteBinaryString("USB", os);
  WriteTwoBytes(&baseVersion, 1, os);
}

// The record with the end offset of its directory (which follows a header
// of headerLength bytes and has the given capacity) pointing far beyond it:
// every entry reads, yet the record as a whole is damaged.
inline std::string BadDirectoryEnd(std::string bytes, std::size_t headerLength, std::size_t capacity) {
  const std::size_t at = headerLength + 6 + capacity * 6;
  const std::string end("\xff\xff\xff\x7f", 4);
  bytes.replace(at, 4, end);
  return bytes;
}

// The record an object writes, as bytes.
inline std::string Written(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  EXPECT_TRUE(out.good());
  return out.str();
}

// Reads v from bytes; false when the stream failed.
template <class V>
bool ReadFrom(const std::string& bytes, V& v) {
  std::istringstream in(bytes, std::ios::binary);
  in >> v;
  return !in.bad() && !in.fail();
}

// A class tag with its version, as a record starts.
inline std::string TagRecord(const char* tag, short version) {
  std::ostringstream out(std::ios::binary);
  WriteBinaryString(tag, out);
  WriteTwoBytes(&version, 1, out);
  return out.str();
}

}  // namespace recordtest
