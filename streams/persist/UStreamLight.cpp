/*
 * Writes and checks a tag of length, characters and version, with a null magic treated as the
 * empty tag.
 */
#include "streams/persist/UStreamLight.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "utilities/bytestream/ByteStream.h"

bool UStreamLight::WriteMagicStringAndVersionNumber(std::ostream& os, std::uint16_t version,
                                                    const char* magic) {
  const std::size_t full = magic ? std::strlen(magic) : 0;
  // The length field and the bytes that follow it always agree.
  const std::uint16_t length = static_cast<std::uint16_t>(full);
  WriteTwoBytes(&length, 1, os);
  if (length != 0) WriteBytes(magic, length, os);
  WriteTwoBytes(&version, 1, os);
  return os.good();
}

bool UStreamLight::CheckMagicStringAndVersionNumber(std::istream& is, std::uint16_t& version,
                                                    const char* magic) {
  std::uint16_t length = 0;
  if (!ReadTwoBytes(&length, 1, is)) return false;
  const char* expected = magic ? magic : "";
  std::uint32_t read = 0;
  // Stops at the shorter of the two tags. Stored "AB" against "ABC" ends with expected at 'C';
  // stored "ABC" against "AB" ends with read 2 of 3, the third character still unread.
  while (read < length && *expected != '\0') {
    char stored = 0;
    if (!ReadBytes(&stored, 1, is)) return false;
    ++read;
    if (stored != *expected) return false;
    ++expected;
  }
  if (!is.good()) return false;
  if (*expected != '\0') return false;  // the stored tag is shorter
  if (read < length) return false;       // the stored tag is longer
  // Read into a local first, so the caller's version changes only when the whole check succeeds.
  std::uint16_t stored = 0;
  if (!ReadTwoBytes(&stored, 1, is)) return false;
  version = stored;
  return true;
}
