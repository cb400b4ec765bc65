/*
 * Fits the displayed range of each dimension to the plot's data and lets zooming override it for a
 * while. AutoScaleAxes replaces the stored data limits and UpdateAutoScaleAxes widens them; both
 * then reach AutoScaleAdjust, unless automatic scaling is off and the shown ranges still meet the
 * data. ZoomScale saves the current ranges before narrowing them, and ZoomBack restores the newest
 * saved set. The look shared by all dimensions travels separately, through CopySettings and the
 * configuration nodes.
 */
#include "glplot/axes/Axis.h"

#include "glplot/fonts/FTHandler.h"
#include "glplot/settings/ConfigObj.h"

#include <cmath>
#include <string>

namespace OvPlot {

namespace {

// Equal within 0.0001 x 2^e, e the binary exponent of the larger magnitude.
bool NearlyEqual(float a, float b) {
  // For 100 and 100.01 the exponent is 7, as 100 lies between 64 and 128, so the tolerance is
  // 0.0128 and they count as equal. Two zeros leave e at 0 and are equal too.
  int e = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &e);
  return std::fabs(double(a) - double(b)) <= std::ldexp(0.0001, e);
}

// Names count from zero: "Axis0", "Axis1". Loading and saving both build them here, so a change
// would leave stored scale settings unread.
std::string ScaleNodeName(unsigned dimension) { return "Axis" + std::to_string(dimension); }

}  // namespace

// With factor 1.08 the range 0..10 has d = 0.08 x 10 x 0.5 = 0.4 and becomes -0.4..10.4. A factor
// of 1 leaves the range as it is.
void ExtendRange(float& min, float& max, float factor) {
  float span = max - min;
  if (NearlyEqual(max, min)) {
    // A single value would give a span of zero and no widening. At 50 the span is 0.5; at 5 it
    // would be 0.05 and is raised to 0.1, which also covers a value of 0.
    span = std::fabs(max) * 0.01f;
    if (!(span > 0.1f)) span = 0.1f;
  }
  const float d = (factor - 1.0f) * span * 0.5f;
  max += d;
  min -= d;
}

// ---- per-dimension settings ---------------------------------------------------------

void AxisSettings::InitFromConfig(const ConfigNode& node) {
  node.TryGetInt("RotationType", rotation_);
  node.TryGetInt("TitlePosition", titlePosition_);
  // An absent attribute keeps the current value, so a partial node changes only what it names.
  if (node.HasAttribute("ShowGridLine")) gridVisible_ = node.GetBoolAttribute("ShowGridLine");
  node.TryGetEnum("LineStyle", LineStyleEnum::kCount, gridStyle_);
  if (node.HasAttribute("GridLineColor")) gridColor_ = GetAttributeColor(node, "GridLineColor");
  node.TryGetFloat("GridLineWidth", gridWidth_);
}

// The attribute names must stay the same as in InitFromConfig, or saved settings are not found
// again.
void AxisSettings::SaveToConfig(ConfigNode& node) const {
  node.SetIntAttribute("RotationType", rotation_);
  node.SetIntAttribute("TitlePosition", titlePosition_);
  node.SetBoolAttribute("ShowGridLine", gridVisible_);
  node.SetIntAttribute("LineStyle", int(gridStyle_));
  SetAttributeColor(node, "GridLineColor", gridColor_);
  node.SetFloatAttribute("GridLineWidth", gridWidth_);
}

// ---- axis ----------------------------------------------------------------------------

Axis::Axis(int dimensions) {
  for (int i = 0; i < dimensions; ++i) scales_.emplace_back(new AxisScale);
  font_.name = DefaultFontName();
  font_.style = Regular;
  font_.billboarded = true;
  font_.depth = 0.0f;
  // Three dimensions get a polygonal font of size 20, every other count a pixmap font of size 12.
  font_.type = dimensions == 3 ? Polygonal : Pixmap;
  font_.size = dimensions == 3 ? 20 : 12;
}

Axis::Axis(const Axis& o) {
  // The new axis gets its own scales, as many as the source has, so the two never share one.
  // CopySettings does not touch them.
  for (unsigned i = 0; i < o.SizeDimensions(); ++i) scales_.emplace_back(new AxisScale);
  CopySettings(o);
}

Axis& Axis::operator=(const Axis& o) {
  // This axis keeps its own scales, their ranges and its zoom history, even when the other has a
  // different number of dimensions.
  if (this != &o) CopySettings(o);
  return *this;
}

Axis::~Axis() = default;

// Both the copy constructor and the assignment rely on this list, so a new setting must be added
// here or copies silently keep its default or old value.
void Axis::CopySettings(const Axis& o) {
  autoAdjust_ = o.autoAdjust_;
  color_ = o.color_;
  annotationColor_ = o.annotationColor_;
  lineWidth_ = o.lineWidth_;
  tickSize_ = o.tickSize_;
  minorTickSize_ = o.minorTickSize_;
  tickRotation_ = o.tickRotation_;
  minorTicksVisible_ = o.minorTicksVisible_;
  ticksVisible_ = o.ticksVisible_;
  fontScale_ = o.fontScale_;
  annotationDistance_ = o.annotationDistance_;
  autoScale_ = o.autoScale_;
  arrowsColor_ = o.arrowsColor_;
  arrowsVisible_ = o.arrowsVisible_;
  font_ = o.font_;
  for (int i = 0; i < 3; ++i) proportions_[i] = o.proportions_[i];
}

void Axis::SetAxisProportions(float x, float y, float z) {
  proportions_[0] = x;
  proportions_[1] = y;
  proportions_[2] = z;
}

void Axis::InitFromConfig(const ConfigNode& node) {
  if (node.HasChild("Font")) {
    // Reading into a copy of the current font leaves font_ untouched when the read fails. The
    // result goes through the virtual SetFontInfo, so an override in a subclass sees the change.
    FontInfo info = font_;
    if (InitFontInfoFromConfig(node.GetChild("Font"), info)) SetFontInfo(info);
  }
  node.TryGetFloat("AutoAdjust", autoAdjust_);
  if (node.HasAttribute("AxisColor")) color_ = GetAttributeColor(node, "AxisColor");
  if (node.HasAttribute("AnnotationColor")) annotationColor_ = GetAttributeColor(node, "AnnotationColor");
  node.TryGetFloat("LineWidth", lineWidth_);
  node.TryGetFloat("TickSize", tickSize_);
  node.TryGetFloat("MinorTickSize", minorTickSize_);
  node.TryGetEnum("TickRotation", DirectionTypeEnum::kCount, tickRotation_);
  if (node.HasAttribute("MinorTicksVisible")) minorTicksVisible_ = node.GetBoolAttribute("MinorTicksVisible");
  if (node.HasAttribute("TicksVisible")) ticksVisible_ = node.GetBoolAttribute("TicksVisible");
  node.TryGetFloat("FontScale", fontScale_);
  node.TryGetFloat("AnnotationDistance", annotationDistance_);
  if (node.HasAttribute("AutoScale")) autoScale_ = node.GetBoolAttribute("AutoScale");
  if (node.HasAttribute("AxisArrowsColor")) arrowsColor_ = GetAttributeColor(node, "AxisArrowsColor");
  if (node.HasAttribute("ShowAxisArrows")) arrowsVisible_ = node.GetBoolAttribute("ShowAxisArrows");
  for (unsigned i = 0; i < SizeDimensions(); ++i)
    if (node.HasChild(ScaleNodeName(i))) scales_[i]->InitFromConfig(node.GetChild(ScaleNodeName(i)));
}

// Ranges, steps, data limits and zoom history are not written: the scales store only visibility
// and tick limits.
void Axis::SaveToConfig(ConfigNode& node) const {
  ConfigNode font = GetOrAddChild(node, "Font");
  SaveFontInfoToConfig(font, font_);
  node.SetFloatAttribute("AutoAdjust", autoAdjust_);
  SetAttributeColor(node, "AxisColor", color_);
  SetAttributeColor(node, "AnnotationColor", annotationColor_);
  node.SetFloatAttribute("LineWidth", lineWidth_);
  node.SetFloatAttribute("TickSize", tickSize_);
  node.SetFloatAttribute("MinorTickSize", minorTickSize_);
  node.SetIntAttribute("TickRotation", int(tickRotation_));
  node.SetBoolAttribute("MinorTicksVisible", minorTicksVisible_);
  node.SetBoolAttribute("TicksVisible", ticksVisible_);
  node.SetFloatAttribute("FontScale", fontScale_);
  node.SetFloatAttribute("AnnotationDistance", annotationDistance_);
  node.SetBoolAttribute("AutoScale", autoScale_);
  SetAttributeColor(node, "AxisArrowsColor", arrowsColor_);
  node.SetBoolAttribute("ShowAxisArrows", arrowsVisible_);
  for (unsigned i = 0; i < SizeDimensions(); ++i) {
    ConfigNode child = GetOrAddChild(node, ScaleNodeName(i));
    scales_[i]->SaveToConfig(child);
  }
}

// The interval lists come from the plots' data; a short list only reaches
// the dimensions it covers.
void Axis::SetDataLimits(const std::vector<Interval>& limits) {
  for (std::size_t i = 0; i < scales_.size() && i < limits.size(); ++i) {
    // The limits are replaced without a test for the missing marker, so a missing bound erases an
    // earlier one. AutoScaleAdjust then falls back on the displayed bound.
    scales_[i]->SetDataMin(limits[i].min);
    scales_[i]->SetDataMax(limits[i].max);
  }
}

bool Axis::ShouldResetScales(const std::vector<Interval>& limits) const {
  if (limits.empty()) return true;
  // One dimension whose data lies wholly outside its shown range is enough, such as data 20..30 on
  // a scale showing 0..10.
  for (std::size_t i = 0; i < limits.size() && i < scales_.size(); ++i)
    if (!limits[i].Intersects(Interval(scales_[i]->GetMin(), scales_[i]->GetMax()))) return true;
  return false;
}

void Axis::AutoScaleAxes(const std::vector<Interval>& limits) {
  // The limits are stored before the early return, so they are current even when the displayed
  // ranges are kept.
  SetDataLimits(limits);
  if (!autoScale_ && !ShouldResetScales(limits)) return;
  autoScale_ = true;
  // Fixed scales become fully automatic here, while those in step mode stay so and are passed over
  // by AutoScaleAdjust.
  for (auto& s : scales_)
    if (s->GetAutoScaleType() == AxisScale::AutoScaleNone) s->SetAutoScale(AxisScale::AutoScaleFull);
  AutoScaleAdjust();
}

void Axis::UpdateAutoScaleAxes(const std::vector<Interval>& limits) {
  for (std::size_t i = 0; i < scales_.size() && i < limits.size(); ++i) {
    AxisScale& s = *scales_[i];
    // Limits only grow here: stored 0..10 and new 5..12 give 0..12. Missing bounds are skipped, so
    // the marker never enters as a value.
    if (!IsMissingValue(limits[i].min) && limits[i].min < s.GetDataMin()) s.SetDataMin(limits[i].min);
    if (!IsMissingValue(limits[i].max) && limits[i].max > s.GetDataMax()) s.SetDataMax(limits[i].max);
  }
  if (!autoScale_ && !ShouldResetScales(limits)) return;
  autoScale_ = true;
  // Unlike AutoScaleAxes, this also takes scales out of step mode, so a zoomed dimension follows
  // the data again.
  for (auto& s : scales_) s->SetAutoScale(AxisScale::AutoScaleFull);
  AutoScaleAdjust();
}

void Axis::AutoScaleAdjust() {
  for (auto& sp : scales_) {
    AxisScale& s = *sp;
    const AxisScale::AutoScaleType t = s.GetAutoScaleType();
    // Step mode marks a range that was chosen by zooming and must not be replaced by the data's.
    if (t == AxisScale::AutoScaleStep) continue;
    // While a scale is fully automatic, SetRange would let the engine change the bounds at once.
    // Switching to none first stores the widened range as given; restoring the type below then
    // runs the engine on it.
    if (t != AxisScale::AutoScaleNone) s.SetAutoScale(AxisScale::AutoScaleNone);
    float lo = IsMissingValue(s.GetDataMin()) ? s.GetMin() : s.GetDataMin();
    float hi = IsMissingValue(s.GetDataMax()) ? s.GetMax() : s.GetDataMax();
    ExtendRange(lo, hi, autoAdjust_);
    // Only a fixed scale announces the change here. For an automatic one the SetAutoScale call
    // that follows does it, so listeners hear of it once.
    s.SetRange(lo, hi, t == AxisScale::AutoScaleNone);
    if (t != AxisScale::AutoScaleNone) s.SetAutoScale(t);
  }
}

// Answers what an automatic range would be without changing the scale. Data limits come first,
// then the range saved before the first zoom, then the displayed range. The margin of autoAdjust_
// is not added, and the step the engine finds is dropped.
void Axis::GetAutoScaleRange(int dimension, float& min, float& max, AxisScale::AutoScaleType type) const {
  const AxisScale& s = *scales_[dimension];
  if (!IsMissingValue(s.GetDataMin())) {
    min = s.GetDataMin();
    max = s.GetDataMax();
    if (type == AxisScale::AutoScaleFull) {
      float step = 0;
      s.GetScaleEngine().AutoScale(s.GetMaxMajorTicks(), min, max, step);
    }
  } else if (!zoomHistory_.empty() && std::size_t(dimension) < zoomHistory_.front().size()) {
    min = zoomHistory_.front()[dimension].min;
    max = zoomHistory_.front()[dimension].max;
  } else {
    min = s.GetMin();
    max = s.GetMax();
  }
}

// With push false neither the history nor the scaling modes change, only the ranges.
void Axis::ZoomScale(const std::vector<Interval>& ranges, bool push) {
  if (push) {
    std::vector<Interval> entry;
    // The ranges of all dimensions are saved before any is changed, so one ZoomBack undoes the
    // whole zoom. Automatic scales then go to step mode, which keeps the zoomed bounds exact and
    // recomputes only the step.
    for (auto& s : scales_) entry.emplace_back(s->GetMin(), s->GetMax());
    zoomHistory_.push_back(entry);
    for (auto& s : scales_)
      if (s->GetAutoScaleType() != AxisScale::AutoScaleNone) s->SetAutoScale(AxisScale::AutoScaleStep);
  }
  for (std::size_t i = 0; i < scales_.size() && i < ranges.size(); ++i) {
    AxisScale& s = *scales_[i];
    // A missing bound keeps the displayed one, so a zoom can move a single side or leave a
    // dimension alone.
    const float hi = IsMissingValue(ranges[i].max) ? s.GetMax() : ranges[i].max;
    const float lo = IsMissingValue(ranges[i].min) ? s.GetMin() : ranges[i].min;
    s.SetRange(lo, hi, true);
  }
}

void Axis::ZoomBack() {
  if (zoomHistory_.empty()) return;
  const std::vector<Interval>& entry = zoomHistory_.back();
  for (std::size_t i = 0; i < entry.size() && i < scales_.size(); ++i)
    scales_[i]->SetRange(entry[i].min, entry[i].max, true);
  // The entry is a reference into the history, so it may be removed only after the loop has used
  // it.
  zoomHistory_.pop_back();
}

}  // namespace OvPlot
