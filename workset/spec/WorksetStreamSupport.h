#pragma once
// Pieces of the stream protocol that every persistent class of the workset
// library repeats: the start, reset and base operations, and readers of the
// 1- and 2-byte entries of a stream directory (the 4-byte and object entries
// come from the numeric library's readers).
#include <cstdint>
#include <istream>
#include <ostream>

#include "numeric/containers/ReadFromStreamDir.h"

// Defines the five protocol operations of Class, whose started flag is the
// member flag and whose only streamable base is UStreamBase (directly or
// through an abstract base that adds no record of its own).
#define OZ_WORKSET_STREAM_PROTOCOL(Class, flag)                                            \
  bool Class::UStreamableStartWrite(std::ostream& s) {                                     \
    if (flag) return true;                                                                 \
    flag = true;                                                                           \
    return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);   \
  }                                                                                        \
  bool Class::UStreamableStartRead(std::istream& s) {                                      \
    if (flag) return true;                                                                 \
    flag = true;                                                                           \
    return MyStreamableData.Check(s) && UStreamableRead(s);                                \
  }                                                                                        \
  void Class::UStreamableReset() {                                                         \
    flag = false;                                                                          \
    UStreamBase::UStreamableReset();                                                       \
  }                                                                                        \
  bool Class::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); } \
  bool Class::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

// The protocol declarations that go with the macro above.
#define OZ_WORKSET_STREAM_DECLARATIONS()                 \
protected:                                               \
  bool UStreamableStartWrite(std::ostream& s) override;  \
  bool UStreamableStartRead(std::istream& s) override;   \
  void UStreamableReset() override;                      \
  bool UStreamableWriteBases(std::ostream& s);           \
  bool UStreamableReadBases(std::istream& s);            \
  bool UStreamableWrite(std::ostream& s);                \
  bool UStreamableRead(std::istream& s);

namespace WorksetStream {

// A 1-byte entry.
inline bool ReadByteEntry(std::uint8_t& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) {
    if (required) throw OvStreamError(CString("ReadFromStreamDir failed"));
    return false;
  }
  std::uint8_t read = 0;
  ReadBytes(&read, 1, *in);
  if (!in->good()) {
    if (required) throw OvStreamError(CString("Error when reading from stream"));
    return false;
  }
  value = read;
  return true;
}

// A 2-byte entry, sign-extended into an int.
inline bool ReadShortEntry(int& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) {
    if (required) throw OvStreamError(CString("ReadFromStreamDir failed"));
    return false;
  }
  std::int16_t read = 0;
  ReadTwoBytes(&read, 1, *in);
  if (!in->good()) {
    if (required) throw OvStreamError(CString("Error when reading from stream"));
    return false;
  }
  value = read;
  return true;
}

// An optional object entry: absent gives false; present but unreadable throws.
template <class T>
bool ReadPresentObject(T& object, InputStreamDirectory& dir, unsigned short id) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) return false;
  return ReadFromStream(static_cast<UStreamBase&>(object), *in, true);
}

inline void WriteShort(int value, std::ostream& os) {
  const std::int16_t v = static_cast<std::int16_t>(value);
  WriteTwoBytes(&v, 1, os);
}
inline void WriteInt(std::int32_t value, std::ostream& os) { WriteFourBytes(&value, 1, os); }
inline void WriteFloat(float value, std::ostream& os) { WriteFourBytes(&value, 1, os); }
inline void WriteByte(bool value, std::ostream& os) {
  const std::uint8_t v = value ? 1 : 0;
  WriteBytes(&v, 1, os);
}
inline bool ReadInt(std::int32_t& value, std::istream& is) { return ReadFourBytes(&value, 1, is); }
inline bool ReadByte(std::uint8_t& value, std::istream& is) { return ReadBytes(&value, 1, is); }

}  // namespace WorksetStream
