/*
 * Copies, joins and streams a block of values with its column terms. The matrix and the term list
 * have to change together, since column i belongs to term i.
 */
#include "workset/pipes/BlockData.h"

#include <cstdint>

#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(BlockData, 2, "BlockData")

BlockData::BlockData() = default;

BlockData::BlockData(const BlockData& other)
    : UStreamBase(), values(other.values), terms(other.terms), centered(other.centered) {
  // Detaches the matrix from the source, so that a later change to one block does not show in the
  // other.
  values.ForceUnlink();
}

BlockData& BlockData::operator=(const BlockData& other) {
  if (this != &other) {
    values = other.values;
    values.ForceUnlink();
    terms = other.terms;
    centered = other.centered;
  }
  return *this;
}

BlockData::~BlockData() = default;

// Both lists grow at the end in the same order: joining 2 columns to 3 makes the other block's
// first column and first term number 4.
void BlockData::Concat(const BlockData& other) {
  values.ConcatColumns(other.values);
  terms.Concat(other.terms);
  centered = centered && other.centered;
}

OZ_WORKSET_STREAM_PROTOCOL(BlockData, m_started)

bool BlockData::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  dir.GetOutput(0) << values;
  dir.GetOutput(1) << terms;
  WorksetStream::WriteByte(centered, dir.GetOutput(2));
  dir.Close();
  return s.good();
}

bool BlockData::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  const int version = GetUStreamVersionNumber();
  // Version 1 has the three parts one after another with no directory, so they must be read in
  // exactly this order.
  if (version == 1) {
    s >> values;
    if (s.good()) s >> terms;
    std::uint8_t flag = 0;
    if (s.good() && WorksetStream::ReadByte(flag, s)) centered = flag != 0;
    return s.good();
  }
  if (version != 2) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(values), dir, 0, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(terms), dir, 1, true);
    std::uint8_t flag = 0;
    WorksetStream::ReadByteEntry(flag, dir, 2, true);
    centered = flag != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
