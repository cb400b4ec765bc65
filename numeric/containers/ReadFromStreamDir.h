#pragma once
// Readers of the numbered entries of a stream directory, used by every
// persistent class of the numeric library. An absent or unreadable entry
// answers false, or raises OvStreamError when the entry is required; the
// destination is written only when its read succeeded.
#include <cstring>
#include <istream>
#include <type_traits>

#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

// A 4-byte value (int32_t, float, a 4-byte enumeration ...).
template <class T>
  requires(sizeof(T) == 4 && std::is_trivially_copyable_v<T> && !std::is_base_of_v<UStreamBase, T>)
bool ReadFromStream(T& destination, std::istream& s, bool required) {
  unsigned char bytes[4];
  ReadFourBytes(bytes, 1, s);
  if (s.good()) {
    std::memcpy(&destination, bytes, 4);
    return true;
  }
  if (required) throw OvStreamError(CString("Error when reading from stream"));
  return false;
}

// A persistent object, read with the object input operator.
inline bool ReadFromStream(UStreamBase& destination, std::istream& s, bool required) {
  s >> destination;
  if (s.good()) return true;
  if (required) throw OvStreamError(CString("Error when reading from stream"));
  return false;
}

template <class D>
bool ReadFromStreamDir(D& destination, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) {
    if (required) throw OvStreamError(CString("ReadFromStreamDir failed"));
    return false;
  }
  return ReadFromStream(destination, *in, required);
}
