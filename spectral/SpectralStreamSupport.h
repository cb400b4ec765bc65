#pragma once
// Readers and writers of the stream-directory entries that the filter
// records share. A required entry that is missing raises OvStreamError
// "ReadFromStreamDir failed", one that cannot be read "Error when reading
// from stream"; the directory readers of the filters catch both and report
// false. An optional entry that is missing or unreadable answers false and
// leaves the destination alone.
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

#include "numeric/containers/ReadFromStreamDir.h"
#include "platform/classlib/CString.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

namespace SpectralStream {

inline std::istream* Entry(InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr && required) throw OvStreamError(CString("ReadFromStreamDir failed"));
  return in;
}

inline bool Fail(bool required) {
  if (required) throw OvStreamError(CString("Error when reading from stream"));
  return false;
}

inline bool ReadFlag(bool& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  unsigned char byte = 0;
  if (!ReadBytes(&byte, 1, *in)) return Fail(required);
  value = byte != 0;
  return true;
}

inline bool ReadInt16(int& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  std::int16_t v = 0;
  if (!ReadTwoBytes(&v, 1, *in)) return Fail(required);
  value = v;
  return true;
}

inline bool ReadInt32(int& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  std::int32_t v = 0;
  if (!ReadFourBytes(&v, 1, *in)) return Fail(required);
  value = v;
  return true;
}

inline bool ReadFloat(float& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  float v = 0;
  if (!ReadFourBytes(&v, 1, *in)) return Fail(required);
  value = v;
  return true;
}

inline bool ReadDouble(double& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  double v = 0;
  if (!ReadEightBytes(&v, 1, *in)) return Fail(required);
  value = v;
  return true;
}

inline bool ReadText(CString& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  CString v;
  if (!ReadBinaryString(v, *in)) return Fail(required);
  value = v;
  return true;
}

// A persistent object's record, read in place.
inline bool ReadObject(UStreamBase& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = Entry(dir, id, required);
  if (in == nullptr) return false;
  *in >> value;
  if (!in->good()) return Fail(required);
  return true;
}

inline bool WriteFlag(bool value, std::ostream& os) {
  const unsigned char byte = value ? 1 : 0;
  return WriteBytes(&byte, 1, os);
}
inline bool WriteInt16(int value, std::ostream& os) {
  const std::int16_t v = static_cast<std::int16_t>(value);
  return WriteTwoBytes(&v, 1, os);
}
inline bool WriteInt32(int value, std::ostream& os) {
  const std::int32_t v = value;
  return WriteFourBytes(&v, 1, os);
}
inline bool WriteFloat(float value, std::ostream& os) { return WriteFourBytes(&value, 1, os); }
inline bool WriteDouble(double value, std::ostream& os) { return WriteEightBytes(&value, 1, os); }

}  // namespace SpectralStream
