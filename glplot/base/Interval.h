#pragma once
// A float interval (axis and zoom ranges). Proper when max > min; most
// operations treat other intervals specially.

namespace OvPlot {

struct Interval {
  float min = 0.0f;
  float max = 0.0f;

  Interval() = default;
  Interval(float a, float b) : min(a), max(b) {}

  bool IsProper() const { return max > min; }
  bool Contains(float v) const { return min <= v && v <= max; }
  Interval Invert() const { return Interval(max, min); }
  Interval Normalized() const { return max > min ? *this : Interval(max, min); }
  void Normalize() { *this = Normalized(); }
  bool Intersects(const Interval& o) const;
  Interval Symmetrize(float centre) const;
  Interval Limit(float low, float high) const;
  Interval Extend(float v) const;
  Interval Unite(const Interval& o) const;

  bool operator==(const Interval&) const = default;
};

}  // namespace OvPlot
