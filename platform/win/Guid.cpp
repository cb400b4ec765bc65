/*
 * Converts identifiers between libuuid's bytes, the GUID structure and text. Creation and parsing
 * both produce 16 bytes in text order and share one routine to fill the structure, so byte order
 * is settled in one place.
 */
#include "platform/win/Guid.h"

#include <cstdio>
#include <cstring>
#include <uuid/uuid.h>

namespace {

// libuuid keeps the 16 bytes in the order of the text form, which is the
// big-endian order of the three numbers.
void FromBytes(const unsigned char* b, GUID* guid) {
  // Built by shifts, so the host's byte order does not matter: bytes 00 11 22 33 give 0x00112233.
  guid->Data1 = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                (std::uint32_t{b[2]} << 8) | b[3];
  guid->Data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
  guid->Data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
  std::memcpy(guid->Data4, b + 8, 8);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void OvUuidCreate(GUID* guid) {
  uuid_t bytes;
  uuid_generate(bytes);
  FromBytes(bytes, guid);
}

bool OvUuidFromString(const char* text, GUID* guid) {
  // Cleared first; the structure is filled only after all digits have passed, so a failure never
  // leaves half an identifier.
  std::memset(guid, 0, sizeof *guid);
  if (!text || std::strlen(text) != 36) return false;
  unsigned char bytes[16];
  int n = 0;
  for (int i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return false;
      ++i;
      continue;
    }
    // Each group has an even number of digits, so a pair never straddles a hyphen, and i + 1 is at
    // most 35.
    const int high = HexValue(text[i]), low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[n++] = static_cast<unsigned char>(high * 16 + low);
    i += 2;
  }
  FromBytes(bytes, guid);
  return true;
}

void OvUuidToString(const GUID* guid, char text[37]) {
  std::snprintf(text, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned>(guid->Data1), static_cast<unsigned>(guid->Data2),
                static_cast<unsigned>(guid->Data3), guid->Data4[0], guid->Data4[1], guid->Data4[2],
                guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
}

// Compares fields as numbers, because a memcmp of the whole structure would depend on byte order.
int OvUuidCompare(const GUID* a, const GUID* b) {
  if (a->Data1 != b->Data1) return a->Data1 < b->Data1 ? -1 : 1;
  if (a->Data2 != b->Data2) return a->Data2 < b->Data2 ? -1 : 1;
  if (a->Data3 != b->Data3) return a->Data3 < b->Data3 ? -1 : 1;
  const int c = std::memcmp(a->Data4, b->Data4, 8);
  // memcmp promises only a sign, so it is reduced to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
