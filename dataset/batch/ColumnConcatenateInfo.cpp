/*
 * Carries a list of column numbers and a separator text, and streams the two as a plain sequence
 * behind the tag and the base part. With no entry numbers in the record, position alone tells the
 * parts apart, so writer and reader must keep the same order. As the start methods pass the record
 * once, UStreamableReset has to come before another run.
 */
#include "dataset/batch/ColumnConcatenateInfo.h"

#include <istream>
#include <ostream>

#include "utilities/bytestream/ByteStream.h"

OV_DEFINE_USTREAMABLE_DATA(ColumnConcatenateInfo, 2, "CCI")

ColumnConcatenateInfo::ColumnConcatenateInfo() = default;

ColumnConcatenateInfo::ColumnConcatenateInfo(const NCIntegralVector<int, -99>& columns, const char* separator)
    : m_columns(columns), m_separator(separator) {}

// The streaming flag is not copied; the new object starts with its own, set to false.
ColumnConcatenateInfo::ColumnConcatenateInfo(const ColumnConcatenateInfo& other)
    : UStreamBase(), m_columns(other.m_columns), m_separator(other.m_separator) {}

ColumnConcatenateInfo& ColumnConcatenateInfo::operator=(const ColumnConcatenateInfo& other) {
  if (this != &other) {
    m_columns = other.m_columns;
    m_separator = other.m_separator;
  }
  return *this;
}

ColumnConcatenateInfo::~ColumnConcatenateInfo() = default;

bool ColumnConcatenateInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool ColumnConcatenateInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void ColumnConcatenateInfo::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool ColumnConcatenateInfo::UStreamableWriteBases(std::ostream& os) {
  return UStreamBase::UStreamableStartWrite(os);
}

bool ColumnConcatenateInfo::UStreamableReadBases(std::istream& is) {
  return UStreamBase::UStreamableStartRead(is);
}

bool ColumnConcatenateInfo::UStreamableWrite(std::ostream& os) {
  os << m_columns;
  WriteBinaryString(m_separator.GetString(), os);
  return os.good();
}

bool ColumnConcatenateInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // A version above the current one may have another layout and is refused; lower ones pass.
  if (GetUStreamVersionNumber() > GetMyUStreamVersionNumber()) return false;
  is >> m_columns;
  // Stops before the separator if the list is damaged; m_columns may have changed by then.
  if (!is.good()) return false;
  return ReadBinaryString(m_separator, is);
}
