/*
 * Copies, resets, queries and streams the batch settings. Writing runs from UStreamableStartWrite
 * through the class record and the base class to a directory of 13 entries. Reading follows the
 * same order, empties the object and then branches on the version to ReadStreamDirectory or
 * ReadSequential, which share the two list readers at the top. The start calls and
 * UStreamableReset work together through m_started, so one pass handles the object once. A read
 * that returns false leaves the fields it had already filled as they are.
 */
#include "dataset/batch/BatchImportSettings.h"

#include <istream>
#include <ostream>

#include "dataset/batch/OptionalObjectList.h"
#include "dataset/descriptors/DefaultVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

// Directory of version 2:
//   0 project type (i16)            7 smoothed variables: u32 n, n pairs of u32
//   1 batch ID import column (i32)  8 default phase list (only when there is one)
//   2 phase ID import column (i32)  9 column concatenations: u32 n, n "CCI"
//   3 batch-level phase names       10 has been downsized (byte, optional)
//   4 batch names                   11 downsize header (i32, optional)
//   5 batch ID (i32)                12 downsize interval (i32, optional)
//   6 phase ID (i32)
OV_DEFINE_USTREAMABLE_DATA(BatchImportSettings, 2, "WSINFO")

namespace {

// Pairs (smoothed variable, source variable), a later pair with the same
// first ID replacing the earlier. Read pair by pair so that a damaged count
// costs no more than the stream holds.
bool ReadSmoothedPairs(std::istream& is, std::map<unsigned long, unsigned long>& out) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t pair[2];
    if (!ReadFourBytes(pair, 2, is)) return false;
    out[pair[0]] = pair[1];
  }
  return is.good();
}

// Adds to out without clearing it, so the caller must pass an empty vector. A record is appended
// only after it was read in full.
bool ReadConcatenations(std::istream& is, std::vector<ColumnConcatenateInfo>& out) {
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    ColumnConcatenateInfo info;
    is >> info;
    // Tested for each record because a failed stream would otherwise let the loop run on to the
    // stored count, which can be as large as 32 bits allow.
    if (!is.good()) return false;
    out.push_back(info);
  }
  return is.good();
}

}  // namespace

BatchImportSettings::BatchImportSettings() = default;

// The base is built fresh and CopyFrom leaves m_started alone, so a copy made in the middle of a
// stream pass starts outside that pass.
BatchImportSettings::BatchImportSettings(const BatchImportSettings& other) : UStreamBase() { CopyFrom(other); }

BatchImportSettings& BatchImportSettings::operator=(const BatchImportSettings& other) {
  // Without this test, assigning an object to itself would empty the source in Reset before
  // CopyFrom reads it.
  if (this != &other) {
    Reset(false);
    CopyFrom(other);
  }
  return *this;
}

BatchImportSettings::~BatchImportSettings() { Reset(false); }

void BatchImportSettings::CopyFrom(const BatchImportSettings& other) {
  m_batchID = other.m_batchID;
  m_phaseID = other.m_phaseID;
  m_batchIDImportColumn = other.m_batchIDImportColumn;
  m_phaseIDImportColumn = other.m_phaseIDImportColumn;
  m_smoothedVariables = other.m_smoothedVariables;
  m_columnConcatenations = other.m_columnConcatenations;
  m_hasBeenDownSized = other.m_hasBeenDownSized;
  m_downSizeHeader = other.m_downSizeHeader;
  m_downSizeInterval = other.m_downSizeInterval;
  m_projectType = other.m_projectType;
  // The list is new but its OvPointer elements are copied, so both settings refer to the same
  // ClassInfo objects; a change to a phase through one shows in the other.
  m_defaultPhases.reset(other.m_defaultPhases ? new PhaseList(*other.m_defaultPhases) : nullptr);
  m_blPhaseNames = other.m_blPhaseNames;
  m_batchNames = other.m_batchNames;
}

// Sets -1 for "no column", which IsBatch and HasPhases recognise by testing for values above 0. It
// does not touch m_started, because UStreamableRead calls it while a read pass is under way.
void BatchImportSettings::Reset(bool keepTypeAndConcatenations) {
  m_batchID = -1;
  m_phaseID = -1;
  m_batchIDImportColumn = -1;
  m_phaseIDImportColumn = -1;
  m_batchNames.Clear();
  m_blPhaseNames.Clear();
  m_defaultPhases.reset();
  m_smoothedVariables.clear();
  m_hasBeenDownSized = false;
  m_downSizeHeader = 1;
  m_downSizeInterval = 1;
  if (!keepTypeAndConcatenations) {
    m_projectType = ProjectTypeNone;
    m_columnConcatenations.clear();
  }
}

void BatchImportSettings::SetBLPhaseNames(const NCStringVector* names) {
  // Null leaves the present names in place; an empty vector is what clears them.
  if (names != nullptr) m_blPhaseNames = *names;
}

BatchImportSettings::PhaseList* BatchImportSettings::GetDefaultClassInfoVector(bool onlyWithPhases) {
  // Tests the phase column alone, whereas HasPhases also requires a batch project, so a list can
  // be returned although HasPhases is false.
  if (onlyWithPhases && m_phaseID <= 0) return nullptr;
  return m_defaultPhases.get();
}

const BatchImportSettings::PhaseList* BatchImportSettings::GetDefaultClassInfoVector(bool onlyWithPhases) const {
  if (onlyWithPhases && m_phaseID <= 0) return nullptr;
  return m_defaultPhases.get();
}

void BatchImportSettings::SetDefaultClassInfoVector(const PhaseList* phases) {
  // Keeps the list object itself when handed its own pointer, so pointers obtained earlier from
  // GetDefaultClassInfoVector stay valid. Any other argument destroys the old list.
  if (phases == m_defaultPhases.get()) return;
  m_defaultPhases.reset(phases != nullptr ? new PhaseList(*phases) : nullptr);
}

unsigned long BatchImportSettings::GetSmoothed(unsigned long sourceID) const {
  // The map is keyed by the smoothed ID, so finding a source means a scan over the values. Keys
  // ascend, which makes the first hit the smallest: with 12 made from 3 and 15 made from 3, source
  // 3 gives 12.
  for (const auto& [smoothed, source] : m_smoothedVariables)
    if (source == sourceID) return smoothed;
  return NCNoUniqueID;
}

bool BatchImportSettings::IsSmoothed(unsigned long sourceID) const { return GetSmoothed(sourceID) != NCNoUniqueID; }

const ColumnConcatenateInfo* BatchImportSettings::GetColumnConcatInfo(int n) const {
  // Positions count from 1, so with two concatenations 1 and 2 are valid and map to elements 0 and
  // 1. The pointer refers into the vector and does not outlive a change to it, such as
  // PushBackColumnConcatInfo.
  if (n < 1 || n > SizeColumnConcatInfos()) return nullptr;
  return &m_columnConcatenations[static_cast<std::size_t>(n - 1)];
}

// ---------------------------------------------------------------------------
// Persistence

bool BatchImportSettings::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  // Set before the work and kept even if it fails; further start calls then return true without
  // writing until UStreamableReset clears it.
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool BatchImportSettings::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void BatchImportSettings::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool BatchImportSettings::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool BatchImportSettings::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool BatchImportSettings::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 13);
  const std::int16_t projectType = m_projectType;
  WriteTwoBytes(&projectType, 1, dir.GetOutput(0));
  WriteFourBytes(&m_batchIDImportColumn, 1, dir.GetOutput(1));
  WriteFourBytes(&m_phaseIDImportColumn, 1, dir.GetOutput(2));
  dir.GetOutput(3) << m_blPhaseNames;
  dir.GetOutput(4) << m_batchNames;
  WriteFourBytes(&m_batchID, 1, dir.GetOutput(5));
  WriteFourBytes(&m_phaseID, 1, dir.GetOutput(6));
  std::ostream& smoothed = dir.GetOutput(7);
  const std::uint32_t smoothedCount = static_cast<std::uint32_t>(m_smoothedVariables.size());
  WriteFourBytes(&smoothedCount, 1, smoothed);
  for (const auto& [id, source] : m_smoothedVariables) {
    // IDs are stored as 32 bits whatever the width of unsigned long on the platform, matching what
    // ReadSmoothedPairs expects.
    const std::uint32_t pair[2] = {static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(source)};
    WriteFourBytes(pair, 2, smoothed);
  }
  // The entry's absence is what records a null list, so reading can tell it from a list that
  // exists.
  if (m_defaultPhases) WriteOptionalObjectList(*m_defaultPhases, dir.GetOutput(8));
  std::ostream& concatenations = dir.GetOutput(9);
  const std::uint32_t concatenationCount = static_cast<std::uint32_t>(m_columnConcatenations.size());
  WriteFourBytes(&concatenationCount, 1, concatenations);
  for (const ColumnConcatenateInfo& info : m_columnConcatenations) concatenations << info;
  const std::uint8_t downSized = m_hasBeenDownSized ? 1 : 0;
  WriteBytes(&downSized, 1, dir.GetOutput(10));
  WriteFourBytes(&m_downSizeHeader, 1, dir.GetOutput(11));
  WriteFourBytes(&m_downSizeInterval, 1, dir.GetOutput(12));
  dir.Close();
  return os.good();
}

bool BatchImportSettings::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // Needed because the readers add to the containers: with two concatenations held and three in
  // the stream, five would result. It also supplies the defaults for whatever the record lacks.
  Reset(false);
  const short version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(is);
  if (version == 1) return ReadSequential(is);
  return false;
}

bool BatchImportSettings::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    std::int16_t projectType = 0;
    ReadDirEntryInt16(projectType, dir, 0, true);
    m_projectType = static_cast<EProjectType>(projectType);
    ReadDirEntryInt32(m_batchIDImportColumn, dir, 1, true);
    ReadDirEntryInt32(m_phaseIDImportColumn, dir, 2, true);
    ReadDirEntryObject(m_blPhaseNames, dir, 3, true);
    ReadDirEntryObject(m_batchNames, dir, 4, true);
    ReadDirEntryInt32(m_batchID, dir, 5, true);
    ReadDirEntryInt32(m_phaseID, dir, 6, true);
    std::istream* smoothed = GetDirEntry(dir, 7, true);
    FinishDirEntry(ReadSmoothedPairs(*smoothed, m_smoothedVariables), *smoothed, true);
    if (std::istream* phases = dir.GetInput(8)) {
      auto list = std::make_unique<PhaseList>();
      // Each phase is created with an empty name and then filled from the stream.
      const bool ok = ReadOptionalObjectList(*list, *phases, [] { return new ClassInfo(""); });
      m_defaultPhases = std::move(list);
      FinishDirEntry(ok, *phases, true);
    }
    std::istream* concatenations = GetDirEntry(dir, 9, true);
    FinishDirEntry(ReadConcatenations(*concatenations, m_columnConcatenations), *concatenations, true);
    std::uint8_t downSized = 0;
    // Entries 10 to 12 may be missing; without entry 10 the flag stays false as Reset left it.
    if (ReadDirEntryByte(downSized, dir, 10, false)) m_hasBeenDownSized = downSized != 0;
    ReadDirEntryInt32(m_downSizeHeader, dir, 11, false);
    ReadDirEntryInt32(m_downSizeInterval, dir, 12, false);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool BatchImportSettings::ReadSequential(std::istream& is) {
  // Version 1 holds the project type in four bytes, version 2 in two, so the two readers need
  // different types here.
  std::int32_t projectType = 0;
  if (!ReadFourBytes(&projectType, 1, is) || !ReadFourBytes(&m_batchIDImportColumn, 1, is) ||
      !ReadFourBytes(&m_phaseIDImportColumn, 1, is))
    return false;
  m_projectType = static_cast<EProjectType>(projectType);
  is >> m_blPhaseNames;
  if (!is.good()) return false;
  is >> m_batchNames;
  if (!is.good()) return false;
  if (!ReadFourBytes(&m_batchID, 1, is) || !ReadFourBytes(&m_phaseID, 1, is)) return false;
  if (!ReadSmoothedPairs(is, m_smoothedVariables)) return false;

  std::uint32_t phaseCount = 0;
  if (!ReadFourBytes(&phaseCount, 1, is)) return false;
  // A count of zero leaves the list null, since this layout has no separate mark for a missing
  // list.
  if (phaseCount > 0) {
    m_defaultPhases = std::make_unique<PhaseList>();
    for (std::uint32_t i = 0; i < phaseCount; ++i) {
      m_defaultPhases->push_back(OvPointer<ClassInfo>(new ClassInfo("")));
      is >> *m_defaultPhases->back();
      if (!is.good()) return false;
    }
  }

  // Default variable records of old settings: read past, nothing kept.
  std::uint32_t defaultVariableCount = 0;
  // These records must still be read one by one: the layout has no offsets, and the concatenations
  // start only where the last of them ends.
  if (!ReadFourBytes(&defaultVariableCount, 1, is)) return false;
  for (std::uint32_t i = 0; i < defaultVariableCount; ++i) {
    DefaultVariableInfo skipped;
    is >> skipped;
    if (!is.good()) return false;
  }
  // Version 1 ends here and carries no downsizing data, so those fields keep Reset's values: not
  // downsized, header 1 and interval 1.
  return ReadConcatenations(is, m_columnConcatenations);
}
