#pragma once
// Cursor resources for tests, made as the program's are compiled in (the
// hot spot's two 16-bit words, then a PNG picture), and the side of the
// picture the pointer shows, which tells such cursors apart.
#include <cstdint>
#include <map>
#include <string>

#include "platform/win/ModuleResources.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"

// The PNG of a transparent square of the given side (at most 100), with
// its pixel rows stored uncompressed, behind the hot spot (1, 1).
inline std::string OzCursorResourceBytes(int side) {
  auto crc = [](const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto word = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  auto chunk = [&](const std::string& kind, const std::string& data) {
    return word(static_cast<std::uint32_t>(data.size())) + kind + data + word(crc(kind + data));
  };
  const std::string rows(static_cast<std::size_t>(side) * (1 + 4 * side), '\0');
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : rows) a = (a + byte) % 65521, b = (b + a) % 65521;
  const auto length = static_cast<std::uint16_t>(rows.size());
  const std::string deflated = std::string("\x78\x01\x01", 3) + char(length & 0xFF) + char(length >> 8) +
                               char(~length & 0xFF) + char((~length >> 8) & 0xFF) + rows + word((b << 16) | a);
  const std::string header = word(side) + word(side) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x01\x00\x01\x00", 4) + "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", deflated) +
         chunk("IEND", "");
}

// Registers cursor resource id of the program as a square of that side,
// once; the bytes live as long as the program, as resources do.
inline void OzRegisterCursorPicture(unsigned id, int side) {
  static std::map<unsigned, int> registered;
  if (!registered.emplace(id, side).second) return;
  auto* bytes = new std::string(OzCursorResourceBytes(side));
  auto* row = new OvResource{RT_GROUP_CURSOR, id, nullptr, bytes->data(), bytes->size()};
  OvRegisterResources(nullptr, row, 1);
}

// The side of the picture the pointer shows; 0 for a standard pointer.
inline int OzShownCursorSide() {
  SIZE size{0, 0};
  POINT hot{0, 0};
  return OvGetCursorImage(GetCursor(), &hot, &size) ? static_cast<int>(size.cx) : 0;
}
