/*
 * Stores a flag vector as a tagged record: the tag, the base vector's record, then a directory
 * with nothing in it. The two Start methods are the way in and share one mark, so a further call
 * before UStreamableReset returns true without touching the stream. Reading chooses the layout by
 * version number and also accepts versions 1 and 2.
 */
#include "numeric/containers/BoolVector.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "numeric/containers/BoundedRead.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

OV_DEFINE_USTREAMABLE_DATA(BoolVector, 3, "BoolVector")

BoolVector::BoolVector() : written(false) {}

BoolVector::BoolVector(const BoolVector& other) : UStreamBase(), NCIntegralVector<bool, 0>(other), written(false) {}

BoolVector::BoolVector(int n, bool value) : NCIntegralVector<bool, 0>(n, value), written(false) {}

BoolVector& BoolVector::operator=(const BoolVector& other) {
  NCIntegralVector<bool, 0>::operator=(other);
  return *this;
}

BoolVector::~BoolVector() = default;

bool BoolVector::UStreamableStartWrite(std::ostream& s) {
  if (written) return true;
  // Set before any output, so a write that fails also counts as done until the reset.
  written = true;
  if (!MyStreamableData.Write(s)) return false;
  if (!UStreamableWriteBases(s)) return false;
  return UStreamableWrite(s);
}

bool BoolVector::UStreamableStartRead(std::istream& s) {
  if (written) return true;
  written = true;
  if (!MyStreamableData.Check(s)) return false;
  // The bases are not read here, unlike in the write: version 1 holds no base vector record, so
  // each version's case reads its own.
  return UStreamableRead(s);
}

void BoolVector::UStreamableReset() {
  written = false;
  NCIntegralVector<bool, 0>::UStreamableReset();
}

bool BoolVector::UStreamableWriteBases(std::ostream& s) {
  return NCIntegralVector<bool, 0>::UStreamableStartWrite(s);
}

bool BoolVector::UStreamableReadBases(std::istream& s) {
  return NCIntegralVector<bool, 0>::UStreamableStartRead(s);
}

bool BoolVector::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 0);
  dir.Close();
  return s.good();
}

bool BoolVector::UStreamableRead(std::istream& s) {
  switch (GetUStreamVersionNumber()) {
    case 1: {
      // The oldest form: the flags follow the base record directly, one byte
      // each, any byte other than zero meaning true.
      if (!UStreamBase::UStreamableStartRead(s)) return false;
      Clear();
      std::int32_t count = 0;
      if (!ReadFourBytes(&count, 1, s) || count < 0) return false;
      if (count == 0) return true;
      std::vector<bool> flags;
      if (!ReadBoundedArray<std::uint8_t>(s, count, flags, [](std::uint8_t b) { return b != 0; })) return false;
      // Sized only once all the bytes have arrived, so a false count cannot enlarge the vector.
      // Elements count from 1: with count 3, flags[0] to flags[2] fill elements 1 to 3.
      SetNumValues(count, false);
      for (int i = 1; i <= count; ++i) (*this)(i) = flags[static_cast<std::size_t>(i - 1)];
      return true;
    }
    case 2:
      return UStreamableReadBases(s);
    case 3: {
      if (!UStreamableReadBases(s)) return false;
      InputStreamDirectory dir(s);
      dir.Close();
      if (s.good()) return true;
      // The flags were read but the record's own part is damaged: the
      // record is not read, and none of it stays.
      Clear();
      return false;
    }
    default:
      return false;
  }
}
