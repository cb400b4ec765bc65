#pragma once
// Stream positions as the stream directories store them.
#include <cstdint>
#include <ios>
#include <limits>

namespace streamdirectory {

// A stream position as stored: 32-bit. False when the stream cannot tell
// where it stands or stands beyond what a directory can record.
template <typename Pos>
bool StoredPosition(Pos pos, std::uint32_t& stored) {
  const std::streamoff off = static_cast<std::streamoff>(pos);
  if (off < 0 || off > static_cast<std::streamoff>(std::numeric_limits<std::uint32_t>::max()))
    return false;
  stored = static_cast<std::uint32_t>(off);
  return true;
}

}  // namespace streamdirectory
