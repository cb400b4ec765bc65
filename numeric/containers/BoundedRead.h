#pragma once
// Reading a run of stored items whose count comes from the stream itself.
// A damaged record may claim any count; the run is read in slices and the
// storage grows only with the items that were really there, so a claim the
// stream cannot back costs no more memory than the stream's own bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

#include "utilities/bytestream/ByteStream.h"

// Reads count items of sizeof(Stored) bytes each and appends them to out,
// converted by convert. False (out unspecified) when the stream runs dry.
template <class Stored, class T, class Convert>
bool ReadBoundedArray(std::istream& s, std::int64_t count, std::vector<T>& out, Convert convert) {
  constexpr std::int64_t kSlice = 1 << 16;
  if (count < 0) return false;
  std::vector<Stored> slice;
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t n = std::min(kSlice, count - done);
    slice.resize(static_cast<std::size_t>(n));
    if (!ReadArray(slice.data(), static_cast<int>(sizeof(Stored)), static_cast<int>(n), s)) return false;
    const std::size_t at = out.size();
    out.resize(at + slice.size());
    std::transform(slice.begin(), slice.end(), out.begin() + static_cast<std::ptrdiff_t>(at), convert);
    done += n;
  }
  return s.good();
}
