/*
 * Copies, compares and streams the options of a project on top of the model options it inherits.
 * The current format nests the base record between the header and a directory of numbered entries,
 * while OldRead takes the same values from a flat sequence. Both readers collect the six options
 * and the cache flag in locals first, so these change together or not at all. A flag shared by the
 * start methods limits each pass to one record until the reset.
 */
#include "project/options/NCProjectOptions.h"

#include <istream>
#include <ostream>

#include "numeric/containers/ReadFromStreamDir.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/streamsource/OvStreamError.h"
#include "workset/spec/NCWSOptions.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCProjectOptions, 1, "PO")

NCProjectOptions::NCProjectOptions() = default;

// UStreamBase is a virtual base, so this constructor initialises it itself. The started flag is
// not copied and begins as false.
NCProjectOptions::NCProjectOptions(const NCProjectOptions& other) : UStreamBase(), NCModelOptions(other) {
  CopyProjectOptions(other);
}

NCProjectOptions& NCProjectOptions::operator=(const NCProjectOptions& other) {
  NCModelOptions::operator=(other);
  CopyProjectOptions(other);
  return *this;
}

NCProjectOptions::~NCProjectOptions() = default;

// A new option has to be added here, in operator== and in the write and read methods alike, or it
// gets lost in one of them.
void NCProjectOptions::CopyProjectOptions(const NCProjectOptions& other) {
  option1 = other.option1;
  option2 = other.option2;
  option3 = other.option3;
  option4 = other.option4;
  option5 = other.option5;
  option6 = other.option6;
  observationLabelID = other.observationLabelID;
  variableLabelID = other.variableLabelID;
  cacheState = other.cacheState;
  option7 = other.option7;
}

bool NCProjectOptions::operator==(const NCProjectOptions& other) const {
  return NCModelOptions::operator==(other) && option1 == other.option1 && option2 == other.option2 &&
         option3 == other.option3 && option4 == other.option4 && option5 == other.option5 &&
         option6 == other.option6 && observationLabelID == other.observationLabelID &&
         variableLabelID == other.variableLabelID && cacheState == other.cacheState && option7 == other.option7;
}

bool NCProjectOptions::UStreamableStartWrite(std::ostream& s) {
  if (projectOptionsStarted) return true;
  projectOptionsStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCProjectOptions::UStreamableStartRead(std::istream& s) {
  if (projectOptionsStarted) return true;
  projectOptionsStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCProjectOptions::UStreamableReset() {
  projectOptionsStarted = false;
  NCModelOptions::UStreamableReset();
}

bool NCProjectOptions::UStreamableWriteBases(std::ostream& s) { return NCModelOptions::UStreamableStartWrite(s); }

bool NCProjectOptions::UStreamableReadBases(std::istream& s) { return NCModelOptions::UStreamableStartRead(s); }

bool NCProjectOptions::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 10);
  const std::int32_t options[] = {option1, option2, option3, option4, option5, option6};
  // Option n is stored under id n - 1, for example option3 under 2. The ids are the file format
  // and must match those in UStreamableRead; 9 is not used.
  for (unsigned short id = 0; id < 6; ++id) WorksetStream::WriteInt(options[id], dir.GetOutput(id));
  WorksetStream::WriteByte(cacheState, dir.GetOutput(6));
  WorksetStream::WriteInt(observationLabelID, dir.GetOutput(7));
  WorksetStream::WriteInt(variableLabelID, dir.GetOutput(8));
  WorksetStream::WriteByte(option7, dir.GetOutput(10));
  dir.Close();
  return s.good();
}

bool NCProjectOptions::UStreamableRead(std::istream& s) {
  // Fetched before the base record is read, so that reading that record cannot influence the
  // number tested below.
  const std::int16_t version = GetUStreamVersionNumber();
  if (!UStreamableReadBases(s)) return false;
  try {
    InputStreamDirectory dir(s);
    if (version != 1) {
      dir.Close();
      return false;
    }
    std::int32_t* const required[] = {&option1, &option2, &option3, &option4, &option5, &option6};
    // An OvStreamError among these entries leaves the six options and the cache flag as they were,
    // although the inherited model options have been replaced by then.
    std::int32_t read[6] = {};
    for (unsigned short id = 0; id < 6; ++id) ReadFromStreamDir(read[id], dir, id, true);
    std::uint8_t cache = 0;
    WorksetStream::ReadByteEntry(cache, dir, 6, true);
    for (int i = 0; i < 6; ++i) *required[i] = read[i];
    cacheState = cache != 0;
    ReadFromStreamDir(observationLabelID, dir, 7, false);
    ReadFromStreamDir(variableLabelID, dir, 8, false);
    // Without entry 10 the option ends as true, whatever the object held before.
    option7 = true;
    std::uint8_t seventh = 1;
    if (WorksetStream::ReadByteEntry(seventh, dir, 10, false)) option7 = seventh != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

std::istream& NCProjectOptions::OldRead(std::istream& s) {
  NCModelOptions::OldRead(s);
  if (!s.good()) return s;
  NCWSOptions worksetOptions;
  // The flat layout has no directory to look values up in, so these options must be read to bring
  // the stream to the six values behind them.
  worksetOptions.OldRead(s);
  if (!s.good()) return s;
  std::int32_t read[6] = {};
  for (std::int32_t& value : read) WorksetStream::ReadInt(value, s);
  std::uint8_t cache = 0;
  WorksetStream::ReadByte(cache, s);
  // One test covers all seven reads, since a failed stream stays failed; a stream that ends early
  // changes none of the fields below.
  if (!s.good()) return s;
  std::int32_t* const targets[] = {&option1, &option2, &option3, &option4, &option5, &option6};
  for (int i = 0; i < 6; ++i) *targets[i] = read[i];
  cacheState = cache != 0;
  return s;
}
