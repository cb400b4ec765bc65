/*
 * Maps a phase text and a variable ID to one default centre, and streams that table together with
 * the phases flag. The map's own ordering ignores ASCII case, so lookup, replacement and duplicate
 * handling all follow it. Both stored versions share one entry reader, which version 2 applies
 * inside a directory and version 1 directly on the stream. The flag steers lookups only and does
 * not alter keys as they are entered.
 */
#include "dataset/centring/AVGLocalCenteringInfo.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "dataset/descriptors/DirectoryEntries.h"
#include "dataset/lists/AsciiCase.h"
#include "platform/classlib/CString.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(AVGLocalCenteringInfo, 2, "LCI")

namespace {

// Compares the folded bytes over the shared length, then lets the shorter text come first: "Fill"
// and "FILL2" agree in four bytes, and 4 < 5 gives -1.
int CompareKeysNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast to unsigned char keeps bytes above 127 from turning negative where char is signed,
    // which would change the sort order.
    const unsigned char x = FoldLower(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldLower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool AVGLocalCenteringInfo::KeyLess::operator()(const std::pair<std::string, std::uint32_t>& a,
                                                 const std::pair<std::string, std::uint32_t>& b) const {
  const int c = CompareKeysNoCase(a.first, b.first);
  if (c != 0) return c < 0;
  // The ID decides only between equal phase texts. ("Fill", 7) and ("FILL", 7) are thus one key to
  // the map, while ("Fill", 8) is another.
  return a.second < b.second;
}

AVGLocalCenteringInfo::AVGLocalCenteringInfo(bool hasPhases) : m_hasPhases(hasPhases) {}

AVGLocalCenteringInfo::AVGLocalCenteringInfo(const AVGLocalCenteringInfo& other)
    : UStreamBase(), m_centres(other.m_centres), m_hasPhases(other.m_hasPhases) {}

AVGLocalCenteringInfo& AVGLocalCenteringInfo::operator=(const AVGLocalCenteringInfo& other) {
  if (this != &other) {
    m_centres = other.m_centres;
    m_hasPhases = other.m_hasPhases;
  }
  return *this;
}

AVGLocalCenteringInfo::~AVGLocalCenteringInfo() = default;

void AVGLocalCenteringInfo::AddData(const char* phase, unsigned long variableID, float centre) {
  // Replacing a centre keeps the spelling of the phase that was entered first. The phase is stored
  // even when m_hasPhases is false, so in such a table only entries added with a null or empty
  // phase can be found by GetData.
  m_centres[std::make_pair(std::string(phase != nullptr ? phase : ""), static_cast<std::uint32_t>(variableID))] =
      centre;
}

float AVGLocalCenteringInfo::GetData(const char* phase, unsigned long variableID) const {
  const std::string key = m_hasPhases && phase != nullptr ? phase : "";
  auto found = m_centres.find(std::make_pair(key, static_cast<std::uint32_t>(variableID)));
  // A centre stored as -99 cannot be told from a missing one.
  return found != m_centres.end() ? found->second : -99.0f;
}

// ---------------------------------------------------------------------------
// Persistence

bool AVGLocalCenteringInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool AVGLocalCenteringInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void AVGLocalCenteringInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool AVGLocalCenteringInfo::UStreamableWriteBases(std::ostream& os) {
  return UStreamBase::UStreamableStartWrite(os);
}

bool AVGLocalCenteringInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool AVGLocalCenteringInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 2);
  std::ostream& entries = dir.GetOutput(0);
  const std::uint32_t n = static_cast<std::uint32_t>(m_centres.size());
  WriteFourBytes(&n, 1, entries);
  for (const auto& entry : m_centres) {
    // The key goes out as a C string, so it ends at its first zero byte.
    WriteBinaryString(entry.first.first.c_str(), entries);
    WriteFourBytes(&entry.first.second, 1, entries);
    WriteFourBytes(&entry.second, 1, entries);
  }
  const std::uint8_t phases = m_hasPhases ? 1 : 0;
  WriteBytes(&phases, 1, dir.GetOutput(1));
  dir.Close();
  return os.good();
}

bool AVGLocalCenteringInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      // Version 1 carries no phases flag, so m_hasPhases keeps the value it had before the read.
      return ReadIndexToDataMap(is);
    case 2:
      return ReadStreamDirectory(is);
    default:
      return false;
  }
}

bool AVGLocalCenteringInfo::ReadIndexToDataMap(std::istream& is) {
  m_centres.clear();
  std::uint32_t n = 0;
  if (!ReadFourBytes(&n, 1, is)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    // The phase ends at its first zero byte, as it is written: keys that
    // differed only behind one would merge on the next save.
    CString phase;
    std::uint32_t id = 0;
    float centre = 0.0f;
    // The entries are read one at a time with nothing reserved from n, so a count that is too
    // large ends at the first failed read. Entries before it stay in the table.
    if (!ReadBinaryString(phase, is) || !ReadFourBytes(&id, 1, is) || !ReadFourBytes(&centre, 1, is)) return false;
    m_centres.emplace(std::make_pair(phase.str(), id), centre);
  }
  return is.good();
}

bool AVGLocalCenteringInfo::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    std::istream* in = GetDirEntry(dir, 0, true);
    FinishDirEntry(ReadIndexToDataMap(*in), *in, true);
    // Starts at 1, so phases are assumed unless the entry supplies another value.
    std::uint8_t phases = 1;
    ReadDirEntryByte(phases, dir, 1, false);
    m_hasPhases = phases != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
