#pragma once
// How many bytes a stream holds from where it stands, for a reader that
// sizes its room by them instead of by a count the stream claims.
#include <cstdint>
#include <ios>
#include <istream>

// The bytes from the stream's position to its end, or -1 where it cannot
// tell; the stream is left where it stood (-1 and failbit where it could
// not go back there).
inline std::int64_t BytesLeft(std::istream& is) {
  const std::streampos at = is.tellg();
  if (at == std::streampos(-1)) return -1;
  const std::streampos end = is.seekg(0, std::ios::end) ? is.tellg() : std::streampos(-1);
  is.clear(is.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
  if (!is.seekg(at)) return -1;
  return end == std::streampos(-1) || end < at ? -1 : static_cast<std::int64_t>(end - at);
}
