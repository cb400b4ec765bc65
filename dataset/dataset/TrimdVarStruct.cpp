/*
 * Persists a set of floats as a one-entry stream directory: a four-byte count, then that many
 * four-byte values in ascending order. Write and read both handle the tag record and the
 * UStreamBase layer before the directory. Once m_started is set, a further start call returns true
 * without touching the stream, until UStreamableReset clears it.
 */
#include "dataset/dataset/TrimdVarStruct.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(TrimdVarStruct, 1, "TVS")

TrimdVarStruct::~TrimdVarStruct() = default;

bool TrimdVarStruct::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Write(os) || !UStreamBase::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 1);
  std::ostream& out = dir.GetOutput(0);
  const std::uint32_t count = static_cast<std::uint32_t>(values.size());
  WriteFourBytes(&count, 1, out);
  for (float value : values) WriteFourBytes(&value, 1, out);
  dir.Close();
  return os.good();
}

bool TrimdVarStruct::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Check(is) || !UStreamBase::UStreamableStartRead(is)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  // Dropped before the directory is opened, so a later failure leaves the set empty or partly
  // filled, not with its old values.
  values.clear();
  try {
    InputStreamDirectory dir(is);
    std::istream* in = dir.GetInput(0);
    if (in == nullptr) return false;
    std::uint32_t count = 0;
    if (!ReadFourBytes(&count, 1, *in)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      float value = 0;
      if (!ReadFourBytes(&value, 1, *in)) return false;
      // Equal values collapse in the set, so it can end up smaller than count.
      values.insert(value);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

void TrimdVarStruct::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}
