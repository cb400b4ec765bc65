/*
 * Keeps range, step and tick division of one dimension consistent. The range and step setters end
 * in Divide, most of them by way of AutoScaleTicks, where the scaling mode decides what the engine
 * may change. Tick limits read from a configuration take effect at the next such call.
 */
#include "glplot/axes/AxisScale.h"

#include "glplot/base/OvValues.h"
#include "glplot/settings/ConfigObj.h"

namespace OvPlot {

// The comparison is exact, so a real data limit of -99 also counts as missing.
bool IsMissingValue(float v) { return v == kMissingValue; }

// Scaling at once gives even a default scale a valid step and division.
AxisScale::AxisScale() : engine_(std::make_unique<ScaleEngine>()) { AutoScaleTicks(false); }

// The copy gets its own engine and an unconnected ScaleChanged, so listeners of the source do not
// hear it.
AxisScale::AxisScale(const AxisScale& o)
    : min_(o.min_),
      max_(o.max_),
      dataMin_(o.dataMin_),
      dataMax_(o.dataMax_),
      visible_(o.visible_),
      engine_(std::make_unique<ScaleEngine>(*o.engine_)),
      division_(o.division_),
      maxMajor_(o.maxMajor_),
      maxMinor_(o.maxMinor_),
      step_(o.step_),
      autoScale_(o.autoScale_),
      title_(o.title_),
      titleVisible_(o.titleVisible_) {}

// Listeners of this scale stay connected but are not notified.
AxisScale& AxisScale::operator=(const AxisScale& o) {
  if (this == &o) return *this;
  min_ = o.min_;
  max_ = o.max_;
  dataMin_ = o.dataMin_;
  dataMax_ = o.dataMax_;
  visible_ = o.visible_;
  *engine_ = *o.engine_;
  division_ = o.division_;
  maxMajor_ = o.maxMajor_;
  maxMinor_ = o.maxMinor_;
  step_ = o.step_;
  autoScale_ = o.autoScale_;
  title_ = o.title_;
  titleVisible_ = o.titleVisible_;
  return *this;
}

AxisScale::~AxisScale() = default;

void AxisScale::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("Visible")) visible_ = node.GetBoolAttribute("Visible");
  node.TryGetInt("MaxMinor", maxMinor_);
  node.TryGetInt("MaxMajor", maxMajor_);
  if (node.HasAttribute("TitleVisible")) titleVisible_ = node.GetBoolAttribute("TitleVisible");
}

void AxisScale::SaveToConfig(ConfigNode& node) const {
  node.SetBoolAttribute("Visible", visible_);
  node.SetIntAttribute("MaxMinor", maxMinor_);
  node.SetIntAttribute("MaxMajor", maxMajor_);
  node.SetBoolAttribute("TitleVisible", titleVisible_);
}

void AxisScale::Divide() { division_ = engine_->DivideScale(min_, max_, maxMajor_, maxMinor_, step_); }

// Full mode lets the engine change both bounds and the step, step mode keeps the bounds, and none
// keeps all three. Only full mode heeds notify.
void AxisScale::AutoScaleTicks(bool notify) {
  if (autoScale_ == AutoScaleFull) {
    engine_->AutoScale(maxMajor_, min_, max_, step_);
    if (notify) ScaleChanged();
  } else if (autoScale_ == AutoScaleStep) {
    step_ = engine_->DivideInterval(max_ - min_, maxMajor_);
  }
  Divide();
}

void AxisScale::SetMin(float min) {
  min_ = min;
  if (autoScale_ != AutoScaleNone)
    AutoScaleTicks(false);
  else
    Divide();
  ScaleChanged();
}

void AxisScale::SetMax(float max) {
  max_ = max;
  AutoScaleTicks(false);
  ScaleChanged();
}

void AxisScale::SetRange(float min, float max, bool notify) {
  min_ = min;
  max_ = max;
  AutoScaleTicks(false);
  if (notify) ScaleChanged();
}

void AxisScale::SetStepSize(float step) {
  step_ = step;
  // Switched off before dividing, so that no later range change replaces the given step.
  autoScale_ = AutoScaleNone;
  Divide();
}

void AxisScale::SetAutoScale(AutoScaleType type) {
  // Choosing none, or the mode already set, recomputes nothing: range, step and ticks stay as they
  // are.
  if (type != AutoScaleNone && type != autoScale_) {
    autoScale_ = type;
    AutoScaleTicks(true);
    return;
  }
  autoScale_ = type;
}

}  // namespace OvPlot
