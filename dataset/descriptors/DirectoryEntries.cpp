/*
 * Reads single directory entries into typed destinations under one policy for absence and failure.
 * Each reader gets the entry's stream from GetDirEntry, reads from it, and lets FinishDirEntry
 * choose between success, an exception and false. The numeric readers share ReadFixed and differ
 * only in type and byte reader.
 */
#include "dataset/descriptors/DirectoryEntries.h"

#include <istream>

#include "platform/classlib/CString.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

std::istream* GetDirEntry(InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr && required) throw OvStreamError(CString("ReadFromStreamDir failed"));
  return in;
}

bool FinishDirEntry(bool ok, std::istream& in, bool required) {
  // A reader's own success is not enough: a stream that has also flagged end of file or an error
  // counts as failed.
  ok = ok && in.good();
  if (ok) return true;
  if (required) throw OvStreamError(CString("Error when reading from stream"));
  in.clear();
  return false;
}

namespace {

// Reader takes a void pointer, so the compiler cannot check that its width matches T; each
// instantiation has to pair them correctly.
template <class T, bool (*Reader)(void*, int, std::istream&)>
bool ReadFixed(T& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = GetDirEntry(dir, id, required);
  if (in == nullptr) return false;
  // Read into a temporary, since a read that breaks off could leave value half filled.
  T read{};
  const bool ok = FinishDirEntry(Reader(&read, 1, *in), *in, required);
  if (ok) value = read;
  return ok;
}

}  // namespace

bool ReadDirEntryInt16(std::int16_t& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  return ReadFixed<std::int16_t, ReadTwoBytes>(value, dir, id, required);
}

bool ReadDirEntryInt32(std::int32_t& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  return ReadFixed<std::int32_t, ReadFourBytes>(value, dir, id, required);
}

bool ReadDirEntryUInt32(std::uint32_t& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  return ReadFixed<std::uint32_t, ReadFourBytes>(value, dir, id, required);
}

bool ReadDirEntryFloat(float& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  return ReadFixed<float, ReadFourBytes>(value, dir, id, required);
}

bool ReadDirEntryByte(std::uint8_t& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  return ReadFixed<std::uint8_t, ReadBytes>(value, dir, id, required);
}

bool ReadDirEntryString(CString& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = GetDirEntry(dir, id, required);
  if (in == nullptr) return false;
  CString read;
  const bool ok = FinishDirEntry(ReadBinaryString(read, *in), *in, required);
  if (ok) value = read;
  return ok;
}

bool ReadDirEntryObject(UStreamBase& value, InputStreamDirectory& dir, unsigned short id, bool required) {
  std::istream* in = GetDirEntry(dir, id, required);
  if (in == nullptr) return false;
  *in >> value;
  // The operator's outcome shows only in the stream's state, so true is passed and FinishDirEntry
  // judges by that state. The object is read in place, without a temporary.
  return FinishDirEntry(true, *in, required);
}
