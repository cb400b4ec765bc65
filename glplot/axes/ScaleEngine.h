#pragma once
// Turns a numeric range into a readable scale: steps of 1, 2 or 5 times a
// power of ten, ranges widened to multiples of the step, major ticks and the
// minor ticks between them.

#include "glplot/base/Interval.h"

#include <vector>

namespace OvPlot {

class ScaleDivision {
public:
  // The empty division: bounds 0 and 0, not valid, no ticks.
  ScaleDivision() = default;
  ScaleDivision(const Interval& interval, const std::vector<float>& minorTicks, const std::vector<float>& majorTicks)
      : lower_(interval.min), upper_(interval.max), valid_(true), minor_(minorTicks), major_(majorTicks) {}

  float LowerBound() const { return lower_; }
  float UpperBound() const { return upper_; }
  bool IsValid() const { return valid_; }
  const std::vector<float>& MinorTicks() const { return minor_; }
  const std::vector<float>& MajorTicks() const { return major_; }
  // Swaps the bounds; the tick lists then run downwards.
  void Invert();

  bool operator==(const ScaleDivision&) const = default;

private:
  float lower_ = 0.0f;
  float upper_ = 0.0f;
  bool valid_ = false;
  std::vector<float> minor_;
  std::vector<float> major_;
};

class ScaleEngine {
public:
  enum Attribute { ExtendToReference = 1, SymmetricAroundReference = 2, KeepBoundsUnaligned = 4, InvertScale = 8 };
  // A runaway range never gives more major ticks than this.
  static constexpr int kMaxMajorTicks = 10000;

  ScaleEngine() = default;
  ScaleEngine(const ScaleEngine&) = default;
  ScaleEngine& operator=(const ScaleEngine&) = default;
  virtual ~ScaleEngine() = default;

  void SetAttribute(Attribute attribute, bool on);
  bool CheckAttribute(Attribute attribute) const { return (attributes_ & int(attribute)) > 0; }
  float LowMargin() const { return lowMargin_; }
  float HighMargin() const { return highMargin_; }
  float Reference() const { return reference_; }
  void SetReference(float reference) { reference_ = reference; }

  // A nice step that divides `width` into at most `steps` steps (0 for no
  // steps or no width).
  float DivideInterval(float width, int steps) const;
  virtual void AutoScale(int maxSteps, float& x1, float& x2, float& step) const;
  virtual ScaleDivision DivideScale(float x1, float x2, int maxMajorSteps, int maxMinorSteps, float step) const;
  bool Contains(const Interval& interval, float x) const;
  Interval Align(const Interval& interval, float step) const;
  std::vector<float> RemoveOutside(const std::vector<float>& ticks, const Interval& interval) const;

private:
  Interval BuildInterval(float v) const;
  void BuildTicks(const Interval& interval, float step, int maxMinorSteps, std::vector<float>& major,
                  std::vector<float>& minor) const;
  std::vector<float> BuildMajorTicks(const Interval& interval, float step) const;
  void BuildMinorTicks(const std::vector<float>& major, int maxMinorSteps, float step,
                       std::vector<float>& minor) const;

  int attributes_ = 0;
  float lowMargin_ = 0.0f;
  float highMargin_ = 0.0f;
  float reference_ = 0.0f;
};

}  // namespace OvPlot
