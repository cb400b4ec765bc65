/*
 * Copies, compares and stores four prediction options on top of the workset options of the base
 * class. A current record is the tag, the base class's record and a directory of numbered entries;
 * OldRead takes a bare run of bytes instead. Either reader fills locals first, so an incomplete
 * record leaves the four fields as they were. streamStarted marks the object as done for the
 * current pass until UStreamableReset clears it.
 */
#include "model/options/NCPredictionOptions.h"

#include <istream>
#include <ostream>

#include "model/tags/ModelStreamTags.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCPredictionOptions, ModelStreamTags::PredictionOptionsTag.version,
                           ModelStreamTags::PredictionOptionsTag.magic)

NCPredictionOptions::NCPredictionOptions() = default;

NCPredictionOptions::NCPredictionOptions(const NCPredictionOptions& other) : UStreamBase(), NCWSOptions() {
  *this = other;
}

// streamStarted stays out, as it describes the target's own pass and not its options.
NCPredictionOptions& NCPredictionOptions::operator=(const NCPredictionOptions& other) {
  NCWSOptions::operator=(other);
  untransformed = other.untransformed;
  scaled = other.scaled;
  iterationLimit = other.iterationLimit;
  trimmedAsWorkset = other.trimmedAsWorkset;
  return *this;
}

NCPredictionOptions::~NCPredictionOptions() = default;

bool NCPredictionOptions::operator==(const NCPredictionOptions& other) const {
  return NCWSOptions::operator==(other) && untransformed == other.untransformed && scaled == other.scaled &&
         iterationLimit == other.iterationLimit && trimmedAsWorkset == other.trimmedAsWorkset;
}

// Starts directly with this class's flags and leaves the NCWSOptions part unchanged. The second
// four-byte value is read only to reach the trimming flag behind it.
std::istream& NCPredictionOptions::OldRead(std::istream& s) {
  std::uint8_t flags[2] = {1, 0};
  std::int32_t limit = 200;
  std::int32_t discarded = 0;
  std::uint8_t trimmed = 0;
  ReadBytes(flags, 2, s);
  ReadFourBytes(&limit, 1, s);
  ReadFourBytes(&discarded, 1, s);
  ReadBytes(&trimmed, 1, s);
  if (!s.good()) return s;
  untransformed = flags[0] != 0;
  scaled = flags[1] != 0;
  iterationLimit = limit;
  trimmedAsWorkset = trimmed != 0;
  return s;
}

// Returning true on a repeated call lets the object be reached twice in one pass while its record
// is written once.
bool NCPredictionOptions::UStreamableStartWrite(std::ostream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPredictionOptions::UStreamableStartRead(std::istream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPredictionOptions::UStreamableReset() {
  streamStarted = false;
  NCWSOptions::UStreamableReset();
}

bool NCPredictionOptions::UStreamableWriteBases(std::ostream& s) { return NCWSOptions::UStreamableStartWrite(s); }

bool NCPredictionOptions::UStreamableReadBases(std::istream& s) { return NCWSOptions::UStreamableStartRead(s); }

// Id 3 is used neither here nor in UStreamableRead; the other ids must stay the same in both.
bool NCPredictionOptions::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 4);
  WorksetStream::WriteByte(untransformed, dir.GetOutput(0));
  WorksetStream::WriteByte(scaled, dir.GetOutput(1));
  WorksetStream::WriteInt(iterationLimit, dir.GetOutput(2));
  WorksetStream::WriteByte(trimmedAsWorkset, dir.GetOutput(4));
  dir.Close();
  return s.good();
}

bool NCPredictionOptions::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Another version is refused before the directory is opened; the base class has read its part by
  // then.
  if (GetUStreamVersionNumber() != 1) return false;
  // The fields change only when the whole record reads.
  std::uint8_t untransformedRead = 1, scaledRead = 0, trimmedRead = 0;
  std::int32_t limitRead = 200;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    WorksetStream::ReadByteEntry(untransformedRead, dir, 0, true);
    WorksetStream::ReadByteEntry(scaledRead, dir, 1, true);
    ReadFromStreamDir(limitRead, dir, 2, true);
    WorksetStream::ReadByteEntry(trimmedRead, dir, 4, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  // Stops on a stream that failed without an exception, before the four fields are assigned.
  if (!s.good()) return false;
  untransformed = untransformedRead != 0;
  scaled = scaledRead != 0;
  iterationLimit = limitRead;
  trimmedAsWorkset = trimmedRead != 0;
  return true;
}
