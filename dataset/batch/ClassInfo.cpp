/*
 * Keeps the data of one phase, answers which variables take part in it, and saves and restores it
 * as a versioned record. Participation is stored by exception: the list holds excluded IDs alone,
 * so with an empty list every variable takes part. Writing puts out the tag, the base part and
 * then the fields; reading follows the same order and picks a layout by the version found. The
 * start methods share a flag that lets the record pass once per run, and UStreamableReset must
 * clear it before the object can be streamed again.
 */
#include "dataset/batch/ClassInfo.h"

#include <istream>
#include <ostream>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

// UStreamableRead accepts versions 1 to 4 only, so a higher number here needs a matching branch
// there.
OV_DEFINE_USTREAMABLE_DATA(ClassInfo, 4, "DPINFO")

ClassInfo::ClassInfo(const char* name)
    : m_originalName(name), m_phaseName(name), m_yVariableID(static_cast<std::uint32_t>(NCNoUniqueID)) {}

// m_started is left out, so the copy begins with false and can be streamed even while the source
// is in the middle of a run. A new member has to be added both here and in the assignment, or
// copies will not carry it.
ClassInfo::ClassInfo(const ClassInfo& other)
    : UStreamBase(),
      m_originalName(other.m_originalName),
      m_phaseName(other.m_phaseName),
      m_yVariableID(other.m_yVariableID),
      m_numObs(other.m_numObs),
      m_averageLength(other.m_averageLength),
      m_included(other.m_included),
      m_excludedVariables(other.m_excludedVariables),
      m_phaseStatus(other.m_phaseStatus) {}

ClassInfo& ClassInfo::operator=(const ClassInfo& other) {
  if (this != &other) {
    m_originalName = other.m_originalName;
    m_phaseName = other.m_phaseName;
    m_yVariableID = other.m_yVariableID;
    m_numObs = other.m_numObs;
    m_averageLength = other.m_averageLength;
    m_included = other.m_included;
    m_excludedVariables = other.m_excludedVariables;
    m_phaseStatus = other.m_phaseStatus;
  }
  return *this;
}

ClassInfo::~ClassInfo() = default;

bool ClassInfo::IsIncluded(unsigned long variableID) const {
  // Positions count from 1, so a result below 1 means the ID is not listed.
  return m_excludedVariables.Find(variableID, Unsorted, 1, -1) < 1;
}

void ClassInfo::SetIncluded(unsigned long variableID, bool include) {
  const int position = m_excludedVariables.Find(variableID, Unsorted, 1, -1);
  if (include) {
    // Taking out one occurrence is enough as long as the list changes through this method, because
    // the other branch appends an ID only when it is absent.
    if (position >= 1) m_excludedVariables.RemoveValues(position, 1);
  } else if (position < 1) {
    m_excludedVariables.push_back(variableID);
  }
}

// ---------------------------------------------------------------------------
// Persistence

bool ClassInfo::UStreamableStartWrite(std::ostream& os) {
  // A virtual base can be reached along several inheritance paths; a repeated call reports success
  // and writes nothing.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool ClassInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // The base part is not read here but at the start of UStreamableRead, which keeps the order used
  // for writing.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void ClassInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool ClassInfo::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool ClassInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool ClassInfo::UStreamableWrite(std::ostream& os) {
  // The entry numbers 1 to 7 have to agree with those in ReadStreamDirectory. m_phaseStatus gets
  // no entry.
  OutputStreamDirectory dir(os, 7);
  WriteFourBytes(&m_averageLength, 1, dir.GetOutput(1));
  WriteBinaryString(m_originalName.GetString(), dir.GetOutput(2));
  WriteBinaryString(m_phaseName.GetString(), dir.GetOutput(3));
  WriteFourBytes(&m_yVariableID, 1, dir.GetOutput(4));
  WriteFourBytes(&m_numObs, 1, dir.GetOutput(5));
  // The size of bool is up to the compiler, so the flag is stored as one byte, 0 or 1.
  const std::uint8_t included = m_included ? 1 : 0;
  WriteBytes(&included, 1, dir.GetOutput(6));
  dir.GetOutput(7) << m_excludedVariables;
  dir.Close();
  return os.good();
}

bool ClassInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // Version 1 holds no average length; without this reset an object that is read again would keep
  // its earlier value.
  m_averageLength = -1;
  const short version = GetUStreamVersionNumber();
  if (version == 4) return ReadStreamDirectory(is);
  if (version >= 1 && version <= 3) return ReadSequential(is, version);
  return false;
}

bool ClassInfo::ReadStreamDirectory(std::istream& is) {
  // An OvStreamError becomes a false result, but fields read before it keep their new values.
  try {
    InputStreamDirectory dir(is);
    std::int32_t averageLength = -1;
    ReadDirEntryInt32(averageLength, dir, 1, true);
    m_averageLength = averageLength;
    ReadDirEntryString(m_originalName, dir, 2, true);
    ReadDirEntryString(m_phaseName, dir, 3, true);
    std::uint32_t yID = 0;
    ReadDirEntryUInt32(yID, dir, 4, true);
    m_yVariableID = yID;
    std::int32_t numObs = 0;
    ReadDirEntryInt32(numObs, dir, 5, true);
    m_numObs = numObs;
    std::uint8_t included = 1;
    ReadDirEntryByte(included, dir, 6, true);
    m_included = included != 0;
    ReadDirEntryObject(m_excludedVariables, dir, 7, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool ClassInfo::ReadSequential(std::istream& is, short version) {
  if (version == 3) {
    // A list of triples that later versions no longer keep.
    std::uint32_t count = 0;
    if (!ReadFourBytes(&count, 1, is)) return false;
    // The triples are read just to move past them: a count of 2 skips 24 bytes, and only then does
    // the average length follow.
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int32_t triple[3];
      if (!ReadFourBytes(triple, 3, is)) return false;
    }
  }
  if (version >= 2) {
    std::int32_t averageLength = -1;
    if (!ReadFourBytes(&averageLength, 1, is)) return false;
    m_averageLength = averageLength;
  }
  if (!ReadBinaryString(m_originalName, is) || !ReadBinaryString(m_phaseName, is)) return false;
  std::uint32_t yID = 0;
  std::int32_t numObs = 0;
  std::uint8_t included = 1;
  if (!ReadFourBytes(&yID, 1, is) || !ReadFourBytes(&numObs, 1, is) || !ReadBytes(&included, 1, is))
    return false;
  // These three change only after all of them were read; the names and the average length are
  // already replaced if that read fails.
  m_yVariableID = yID;
  m_numObs = numObs;
  m_included = included != 0;
  is >> m_excludedVariables;
  return is.good();
}
