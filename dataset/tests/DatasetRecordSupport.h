/*
 * Turns objects into byte strings and back, and writes the pieces of a record by hand, so that a
 * record can be compared, cut or patched as a plain std::string. The small writers append to a
 * stream the caller owns, so the order of the calls is the order in which a reader meets the
 * pieces. Two hex functions convert between byte strings and readable dumps.
 */
#pragma once
// Helpers of the record tests: objects to bytes and back, and the pieces of
// hand-made records (tags, numbers, binary strings).
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

namespace recordtest {

inline std::string Written(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  out << object;
  return out.good() ? out.str() : std::string("<write failed>");
}

inline bool ReadFrom(const std::string& bytes, UStreamBase& object) {
  std::istringstream in(bytes, std::ios::binary);
  in >> object;
  // good() is also false once a read has run past the end, so a record that claims more bytes than
  // the string holds counts as failed. Bytes left over behind the record do not.
  return in.good();
}

// Written as a polymorphic object: class name, then the record.
inline std::string WrittenByName(const UStreamBase& object) {
  std::ostringstream out(std::ios::binary);
  WriteObjectToStream(&object, out);
  return out.str();
}

// The object read back by its class name; null when it could not be read.
template <class T>
T* ReadByName(const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  UStreamBase* object = ReadObjectFromStream(in);
  if (object == nullptr) return nullptr;
  T* typed = dynamic_cast<T*>(object);
  // An object of another class, or one from a stream that failed, is deleted here; otherwise the
  // caller owns the result.
  if (typed == nullptr || !in.good()) {
    delete object;
    return nullptr;
  }
  return typed;
}

inline void Tag(std::ostream& os, const char* tag, std::int16_t version) {
  WriteBinaryString(tag, os);
  WriteTwoBytes(&version, 1, os);
}
inline void Base(std::ostream& os) { Tag(os, "USB", 1); }
inline void U32(std::ostream& os, std::uint32_t v) { WriteFourBytes(&v, 1, os); }
inline void I32(std::ostream& os, std::int32_t v) { WriteFourBytes(&v, 1, os); }
inline void I16(std::ostream& os, std::int16_t v) { WriteTwoBytes(&v, 1, os); }
inline void F32(std::ostream& os, float v) { WriteFourBytes(&v, 1, os); }
inline void U8(std::ostream& os, std::uint8_t v) { WriteBytes(&v, 1, os); }
inline void Str(std::ostream& os, const char* text) { WriteBinaryString(text, os); }

// Characters that are no hex digits are skipped, so spaces may group the text. "4F" gives 4, then
// 4 * 16 + 15 = 79; a single digit left at the end is dropped.
inline std::string FromHex(const char* hex) {
  std::string bytes;
  unsigned value = 0;
  int digits = 0;
  for (const char* p = hex; *p; ++p) {
    int d = -1;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    if (d < 0) continue;
    value = value * 16 + static_cast<unsigned>(d);
    if (++digits == 2) {
      bytes.push_back(static_cast<char>(value));
      value = 0;
      digits = 0;
    }
  }
  return bytes;
}

inline std::string ToHex(const std::string& bytes) {
  std::string hex;
  // Two digits, a space and the closing zero fill the four chars.
  char buffer[4];
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", c);
    hex += buffer;
  }
  return hex;
}

}  // namespace recordtest
