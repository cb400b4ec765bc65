/*
 * Holds the import settings with two owned arrays of interval bounds, and moves them to and from a
 * binary stream. Copying, assignment and Read share the same deep-copy helper, so no two records
 * share an array. Read collects everything in locals and stores it at the end, while Write emits
 * the same sequence of fields that Read expects.
 */
#include "fileimport/spectral/USDConstraints.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "utilities/bytestream/ByteStream.h"
#include "utilities/typedstream/StreamException.h"

namespace {

// The caller owns the result and frees it with delete[]. Null or a count of 0 or less gives null,
// which the class uses as its "no intervals" state.
float* CopyFloatArray(const float* values, int count) {
  if (!values || count <= 0) return nullptr;
  float* copy = new float[count];
  std::copy(values, values + count, copy);
  return copy;
}

// The bytes left between the read position and the end, or -1 when the
// stream cannot tell (then the reads themselves find a short block).
long long RemainingStreamBytes(std::istream& is) {
  const std::istream::pos_type here = is.tellg();
  if (here == std::istream::pos_type(-1)) return -1;
  is.seekg(0, std::ios::end);
  const std::istream::pos_type end = is.tellg();
  is.seekg(here);
  if (end == std::istream::pos_type(-1) || !is) {
    // A failed seek leaves the stream in an error state in which further reads would fail too, so
    // it is cleared and the position restored before the caller goes on.
    is.clear();
    is.seekg(here);
    return -1;
  }
  return static_cast<long long>(end - here);
}

}  // namespace

USDConstraints::USDConstraints(const USDConstraints& other)
    : includeOrdinalValues(other.includeOrdinalValues),
      useAllPoints(other.useAllPoints),
      intervalStarts(CopyFloatArray(other.intervalStarts, other.numIntervals)),
      intervalEnds(CopyFloatArray(other.intervalEnds, other.numIntervals)),
      numIntervals(other.numIntervals > 0 ? other.numIntervals : 0),
      averageCount(other.averageCount) {}

USDConstraints& USDConstraints::operator=(const USDConstraints& other) {
  if (this != &other) {
    includeOrdinalValues = other.includeOrdinalValues;
    useAllPoints = other.useAllPoints;
    averageCount = other.averageCount;
    SetIntervals(other.intervalStarts, other.intervalEnds, other.numIntervals);
  }
  return *this;
}

USDConstraints::~USDConstraints() {
  delete[] intervalStarts;
  delete[] intervalEnds;
}

void USDConstraints::SetIntervals(const float* starts, const float* ends, int count) {
  // The new copies exist before the old arrays are freed, so the record's own arrays may be passed
  // in. The unique_ptr frees the first copy if allocating the second throws, and the record then
  // keeps its old intervals.
  std::unique_ptr<float[]> newStarts(CopyFloatArray(starts, count));
  std::unique_ptr<float[]> newEnds(CopyFloatArray(ends, count));
  delete[] intervalStarts;
  delete[] intervalEnds;
  intervalStarts = newStarts.release();
  intervalEnds = newEnds.release();
  numIntervals = intervalStarts && intervalEnds ? count : 0;
}

void USDConstraints::Read(std::istream& is) {
  unsigned char flags[2] = {0, 0};
  std::int32_t counts[2] = {0, 0};
  if (!ReadBytes(flags, 2, is) || !ReadFourBytes(counts, 2, is))
    throw StreamException(CString("The import options are incomplete."));
  const std::int32_t count = counts[0];
  if (count < 0) throw StreamException(CString("The import options hold a negative number of intervals."));
  const long long remaining = RemainingStreamBytes(is);
  // The product is formed in 64 bits because 8 * count can exceed an int32. A count of 3 needs 24
  // more bytes; extra bytes after the pairs are accepted.
  if (remaining >= 0 && remaining < 8LL * count)
    throw StreamException(CString("The import options hold more intervals than their length allows."));
  // Pair by pair, so a stream that cannot tell its length still allocates
  // no more than the bytes it really holds.
  std::vector<float> starts, ends;
  // The declared count is still unproven if the stream gave no length, so it reserves at most 4096
  // entries; beyond that the vectors grow with the pairs read.
  starts.reserve(std::min<std::int32_t>(count, 4096));
  ends.reserve(std::min<std::int32_t>(count, 4096));
  for (std::int32_t i = 0; i < count; ++i) {
    float pair[2];
    if (!ReadFourBytes(pair, 2, is)) throw StreamException(CString("The import options are incomplete."));
    starts.push_back(pair[0]);
    ends.push_back(pair[1]);
  }
  includeOrdinalValues = flags[0] != 0;
  useAllPoints = flags[1] != 0;
  averageCount = counts[1];
  SetIntervals(starts.data(), ends.data(), count);
}

void USDConstraints::Write(std::ostream& os) const {
  const unsigned char flags[2] = {static_cast<unsigned char>(includeOrdinalValues ? 1 : 0),
                                  static_cast<unsigned char>(useAllPoints ? 1 : 0)};
  // The stored count is 0 when either array is missing, so it matches the pairs that follow. Two
  // intervals give 10 + 2 * 8 = 26 bytes.
  const int count = intervalStarts && intervalEnds && numIntervals > 0 ? numIntervals : 0;
  const std::int32_t counts[2] = {count, averageCount};
  bool good = WriteBytes(flags, 2, os) && WriteFourBytes(counts, 2, os);
  for (int i = 0; good && i < count; ++i) {
    const float pair[2] = {intervalStarts[i], intervalEnds[i]};
    good = WriteFourBytes(pair, 2, os);
  }
  if (!good) throw StreamException(CString("The import options could not be written."));
}
