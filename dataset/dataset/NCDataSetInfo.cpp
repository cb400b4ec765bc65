/*
 * Fills a small dataset summary from a live NCDataSet and moves it to and from a stream. Update
 * copies the figures out, the write stores them as numbered directory entries, and the read
 * accepts that layout as well as two older flat ones. Writing and reading share one started flag,
 * so UStreamableReset has to come between two passes over the same object.
 */
#include "dataset/dataset/NCDataSetInfo.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(NCDataSetInfo, 3, "NCDSI")

NCDataSetInfo::NCDataSetInfo(const NCDataSet* dataSet) { Update(dataSet); }

// The started flag is not copied, so a copy taken during a write or read can still be streamed
// itself.
NCDataSetInfo::NCDataSetInfo(const NCDataSetInfo& other)
    : UStreamBase(),
      observations(other.observations),
      variables(other.variables),
      number(other.number),
      name(other.name),
      yVariables(other.yVariables),
      hasBatchConditions(other.hasBatchConditions) {}

NCDataSetInfo& NCDataSetInfo::operator=(const NCDataSetInfo& other) {
  observations = other.observations;
  variables = other.variables;
  number = other.number;
  name = other.name;
  yVariables = other.yVariables;
  hasBatchConditions = other.hasBatchConditions;
  return *this;
}

NCDataSetInfo::~NCDataSetInfo() = default;

void NCDataSetInfo::Update(const NCDataSet* dataSet) {
  // A null dataset leaves the earlier figures standing.
  if (dataSet == nullptr) return;
  observations = dataSet->SizeObservations();
  variables = dataSet->SizeVariables();
  number = dataSet->GetNumber();
  name = dataSet->GetName();
  yVariables = 0;
  // The Y variables are looked up only when there is a project; without one the count stays 0.
  if (dataSet->GetProject() != nullptr) {
    std::unique_ptr<NCIntegralVector<int, -99>> y(dataSet->GetYVariables(nullptr));
    yVariables = y ? y->Size() : 0;
  }
  std::unique_ptr<NCStringVector> names(dataSet->GetNewBCVariableNames());
  hasBatchConditions = names && names->Size() > 0;
}

// The number of Y variables takes no part: summaries that differ only there compare equal.
bool NCDataSetInfo::operator==(const NCDataSetInfo& other) const {
  return observations == other.observations && variables == other.variables && number == other.number &&
         name == other.name && hasBatchConditions == other.hasBatchConditions;
}

bool NCDataSetInfo::UStreamableStartWrite(std::ostream& os) {
  // A repeated call reports success without writing the object twice.
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Write(os) || !UStreamBase::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 6);
  // The position is the entry ID, which the read relies on: 3 Y variables, 100 observations, 12
  // variables and number 2 go out as entries 0 to 3 holding 3, 100, 12, 2.
  const std::int32_t counts[4] = {yVariables, observations, variables, number};
  for (unsigned short id = 0; id < 4; ++id) WriteFourBytes(&counts[id], 1, dir.GetOutput(id));
  WriteBinaryString(name.GetString(), dir.GetOutput(4));
  const std::uint8_t flag = hasBatchConditions ? 1 : 0;
  WriteBytes(&flag, 1, dir.GetOutput(5));
  dir.Close();
  return os.good();
}

bool NCDataSetInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Check(is) || !UStreamBase::UStreamableStartRead(is)) return false;
  const short version = GetUStreamVersionNumber();
  if (version == 3) {
    try {
      InputStreamDirectory dir(is);
      std::int32_t counts[4] = {0, 0, 0, 0};
      for (unsigned short id = 0; id < 4; ++id) ReadDirEntryInt32(counts[id], dir, id, true);
      ReadDirEntryString(name, dir, 4, true);
      yVariables = counts[0];
      observations = counts[1];
      variables = counts[2];
      number = counts[3];
      // Preset from the member, and assigned only if entry 5 is read, so a stream without it keeps
      // the present value.
      std::uint8_t flag = hasBatchConditions ? 1 : 0;
      if (ReadDirEntryByte(flag, dir, 5, false)) hasBatchConditions = flag != 0;
      dir.Close();
    } catch (const OvStreamError&) {
      return false;
    }
    return is.good();
  }
  if (version != 1 && version != 2) return false;
  std::int32_t value = 0;
  // Version 2 puts the Y count ahead of the three counts that version 1 starts with; after a
  // version 1 read yVariables keeps its former value, and neither version sets hasBatchConditions.
  if (version == 2) {
    if (!ReadFourBytes(&value, 1, is)) return false;
    yVariables = value;
  }
  std::int32_t counts[3] = {0, 0, 0};
  if (!ReadFourBytes(counts, 3, is) || !ReadBinaryString(name, is)) return false;
  observations = counts[0];
  variables = counts[1];
  number = counts[2];
  return is.good();
}

void NCDataSetInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}
