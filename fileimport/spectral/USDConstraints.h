#pragma once
// The interval and averaging settings of one spectral or chromatogram
// import, and their options-block form: little-endian, no header, no
// version: include-ordinals byte, use-all byte, int32 interval count, int32
// averaging count, then a (start, end) float pair per interval.
#include <iosfwd>

class USDConstraints {
public:
  USDConstraints() = default;
  USDConstraints(const USDConstraints& other);
  USDConstraints& operator=(const USDConstraints& other);
  ~USDConstraints();

  // Replaces the intervals with copies of count (start, end) pairs; a count
  // of 0 or less leaves none.
  void SetIntervals(const float* starts, const float* ends, int count);

  // Throws StreamException on a short or unreadable block, and on a count
  // that is negative or that the rest of the stream cannot hold (checked
  // before anything is allocated). Leaves the record unchanged then.
  void Read(std::istream& is);
  // Throws StreamException when the stream fails.
  void Write(std::ostream& os) const;

  // The byte size of the stored form of `intervals` intervals.
  static constexpr long long StoredSize(long long intervals) { return 10 + 8 * intervals; }

  bool includeOrdinalValues = true;
  bool useAllPoints = true;
  float* intervalStarts = nullptr;
  float* intervalEnds = nullptr;
  int numIntervals = 0;
  int averageCount = 0;
};
