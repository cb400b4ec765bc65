/*
 * Streams a fixed run of fields straight to and from the stream, so their order and widths are the
 * whole format and both directions must change together. The start methods handle the tag record,
 * then the UStreamBase layer, then the fields. m_started turns a repeated start into a success
 * that does nothing, until the reset.
 */
#include "dataset/descriptors/DefaultVariableInfo.h"

#include <istream>
#include <ostream>

#include "utilities/bytestream/ByteStream.h"

OV_DEFINE_USTREAMABLE_DATA(DefaultVariableInfo, 1, "DVINFO")

DefaultVariableInfo::DefaultVariableInfo() = default;

DefaultVariableInfo::~DefaultVariableInfo() = default;

bool DefaultVariableInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool DefaultVariableInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void DefaultVariableInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool DefaultVariableInfo::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool DefaultVariableInfo::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool DefaultVariableInfo::UStreamableWrite(std::ostream& os) {
  // Written in place of a member; UStreamableRead reads past these four bytes and keeps nothing of
  // them.
  const std::int32_t one = 1;
  WriteBinaryString(m_name.GetString(), os);
  WriteFourBytes(&m_first, 1, os);
  WriteFourBytes(&one, 1, os);
  WriteBytes(&m_flag, 1, os);
  WriteFourBytes(&m_second, 1, os);
  WriteFourBytes(&m_third, 1, os);
  return os.good();
}

bool DefaultVariableInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  std::int32_t skipped = 0;
  // Stops at the first failed read, leaving the earlier fields already overwritten.
  return ReadBinaryString(m_name, is) && ReadFourBytes(&m_first, 1, is) && ReadFourBytes(&skipped, 1, is) &&
         ReadBytes(&m_flag, 1, is) && ReadFourBytes(&m_second, 1, is) && ReadFourBytes(&m_third, 1, is);
}
