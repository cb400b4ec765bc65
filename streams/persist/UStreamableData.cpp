#include "streams/persist/UStreamableData.h"

#include <istream>
#include <ostream>
#include <string>

#include "utilities/bytestream/ByteStream.h"

namespace {

// Scratch text for the stored tags; it keeps the capacity of the longest tag
// read so far, so that tag checks stop allocating. One per thread, so that
// objects may be read on several threads at once.
thread_local std::string t_storedTag;

}  // namespace

bool UStreamableData::Write(std::ostream& os) const {
  if (!WriteBinaryString(m_magic, os)) return false;
  WriteTwoBytes(&m_version, 1, os);
  return os.good();
}

bool UStreamableData::Check(std::istream& is) {
  std::string& stored = t_storedTag;
  if (!ReadBinaryString(stored, is)) return false;
  // Byte for byte over the whole stored length: a stored tag with a zero byte
  // inside is not the tag made of its leading characters.
  const char* magic = m_magic ? m_magic : "";
  if (stored != magic) return false;
  std::int16_t version = 0;
  if (!ReadTwoBytes(&version, 1, is)) return false;
  m_versionRead = version;
  return true;
}
