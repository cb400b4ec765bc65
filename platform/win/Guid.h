#pragma once
// 16-byte globally unique identifiers in the platform's structure layout,
// made and parsed with libuuid.
#include <cstdint>

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

// A new random identifier.
void OvUuidCreate(GUID* guid);
// The standard 36-character form (8-4-4-4-12 hexadecimal digits, no
// braces, either case). False, with the nil identifier, for anything else.
bool OvUuidFromString(const char* text, GUID* guid);
// Writes the 36-character lower-case form and a terminator into text.
void OvUuidToString(const GUID* guid, char text[37]);
// -1, 0 or 1: Data1, Data2, Data3 as unsigned numbers, then Data4 in order.
int OvUuidCompare(const GUID* a, const GUID* b);
