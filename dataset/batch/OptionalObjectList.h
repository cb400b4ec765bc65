#pragma once
// Lists of shared objects stored as a 32-bit count followed, per element,
// by one byte 1 and the element's object stream, or one byte 0 for an
// element without object.
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "utilities/bytestream/ByteStream.h"

template <class T>
bool WriteOptionalObjectList(const std::vector<OvPointer<T>>& list, std::ostream& os) {
  const std::uint32_t count = static_cast<std::uint32_t>(list.size());
  WriteFourBytes(&count, 1, os);
  for (const OvPointer<T>& element : list) {
    const std::uint8_t present = element.Get() != nullptr ? 1 : 0;
    WriteBytes(&present, 1, os);
    if (present) os << *element;
  }
  return os.good();
}

// Replaces list with the stored elements, each present one made by make()
// and read. The list grows only with elements the stream really holds, so
// a damaged count costs no more than the stream's bytes; after a failure
// the list keeps the elements read so far (a partly read one included).
template <class T, class Make>
bool ReadOptionalObjectList(std::vector<OvPointer<T>>& list, std::istream& is, Make make) {
  list.clear();
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, is)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t present = 0;
    if (!ReadBytes(&present, 1, is)) return false;
    if (present == 0) {
      list.push_back(OvPointer<T>());
      continue;
    }
    if (present != 1) {
      is.setstate(std::ios::failbit);
      return false;
    }
    list.push_back(OvPointer<T>(make()));
    is >> *list.back();
    if (!is.good()) return false;
  }
  return is.good();
}
