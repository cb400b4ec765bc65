#include "glplot/styles/ColorByDataStyleMapper.h"

#include "glplot/base/OvRGB.h"
#include "glplot/base/OvValues.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/ColorLegendItems.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"

#include <algorithm>
#include <cmath>

namespace OvPlot {

void ColorData::GetMinMaxValue(float& minimum, float& maximum) const {
  minimum = maximum = kMissingValue;
  for (unsigned i = 0; i < SizeColorData(); ++i) {
    const float v = GetColorValue(i);
    if (v == kMissingValue || std::isnan(v)) continue;
    if (minimum == kMissingValue || v < minimum) minimum = v;
    if (maximum == kMissingValue || v > maximum) maximum = v;
  }
}

float VectorColorData::GetColorValue(unsigned row) const {
  return values_.empty() ? kMissingValue : values_[row % values_.size()];
}

void VectorColorData::GetMinMaxValue(float& minimum, float& maximum) const {
  const std::pair<float, float> r = GetValidMinMax(values_);
  minimum = r.first;
  maximum = r.second;
}

bool VectorColorData::HasMissing() const {
  return std::find(values_.begin(), values_.end(), kMissingValue) != values_.end();
}

void VectorColorData::SetData(unsigned index, float value) {
  if (index >= values_.size()) values_.resize(size_t(index) + 1, kMissingValue);
  values_[index] = value;
}

ColorByDataStyleMapper::ColorByDataStyleMapper() : engine_(new ScaleEngine), division_(new ScaleDivision) {}

ColorByDataStyleMapper::ColorByDataStyleMapper(const ColorByDataStyleMapper& o)
    : DataToStyleMapper(o),
      begin_(o.begin_),
      end_(o.end_),
      missing_(o.missing_),
      percentRange_(o.percentRange_),
      scaleMin_(o.scaleMin_),
      scaleMax_(o.scaleMax_),
      scaleStep_(o.scaleStep_),
      divisions_(o.divisions_),
      engine_(new ScaleEngine(*o.engine_)),
      division_(new ScaleDivision(*o.division_)),
      initialised_(o.initialised_) {}

ColorByDataStyleMapper::~ColorByDataStyleMapper() = default;

void ColorByDataStyleMapper::SetColorData(const boost::shared_ptr<ColorData>& data) {
  data_ = data;
  float minimum = kMissingValue, maximum = kMissingValue, step = 0;
  if (data_) data_->GetMinMaxValue(minimum, maximum);
  if (minimum == kMissingValue && maximum == kMissingValue) {
    // Nothing but missing values: a unit scale keeps the colours defined.
    minimum = 0, maximum = 1;
  }
  engine_->AutoScale(divisions_, minimum, maximum, step);
  scaleMin_ = minimum, scaleMax_ = maximum, scaleStep_ = step;
  *division_ = engine_->DivideScale(minimum, maximum, divisions_, 0, step);
}

float ColorByDataStyleMapper::Fraction(float v) const {
  const float span = scaleMax_ - scaleMin_;
  // A scale of equal bounds puts every value at its start.
  if (!(std::fabs(span) > 0) || !std::isfinite(span)) return 0.0f;
  return (v - scaleMin_) / span;
}

unsigned ColorByDataStyleMapper::GetObjectColor(unsigned row) const {
  const float v = data_ ? data_->GetColorValue(row) : kMissingValue;
  if (v == kMissingValue || std::isnan(v)) return missing_;
  const float t = std::clamp(Fraction(v), 0.0f, 1.0f);
  return OvRGB::InterpolateColor(begin_, end_, t);
}

unsigned ColorByDataStyleMapper::GetStyleIndex(unsigned row) const {
  const unsigned n = data_ ? data_->SizeColorData() : 0;
  return n == 0 ? 0 : row / n;
}

DataToStyleMapper::StylePtr ColorByDataStyleMapper::GetDefaultStyle(unsigned row) const {
  const boost::shared_ptr<Plot3DStyles>& styles = GetStyles();
  if (!styles || styles->size() == 0) return StylePtr();
  // More series than styles reuse the styles from the start.
  return styles->GetStyleIndex(GetStyleIndex(row) % styles->size());
}

ColorByDataStyleMapper::ColorStyleMap& ColorByDataStyleMapper::GetColorStyleMap(unsigned row) const {
  const unsigned index = GetStyleIndex(row);
  while (maps_.size() <= index) maps_.emplace_back(CompareWithRange{percentRange_});
  return maps_[index];
}

DataToStyleMapper::StylesHolder& ColorByDataStyleMapper::GetStylesHolder(unsigned row) const {
  unsigned k = GetSpecialStyleIndex(row);
  if (k == 0) k = GetStyleIndex(row);
  const float v = data_ ? data_->GetColorValue(row) : kMissingValue;
  const float f = Fraction(v);
  ColorStyleMap& map = GetColorStyleMap(row);
  const std::pair<float, unsigned> key(f, k);
  auto it = map.lower_bound(key);
  const double r = map.key_comp().range;
  if (it != map.end() && it->first.second == k && it->first.first - r / 2 <= f && f <= it->first.first + r / 2)
    return it->second;
  return map.emplace_hint(it, key, StylesHolder())->second;
}

GLCachedObject& ColorByDataStyleMapper::GetGLCachedObject(StyleType type, unsigned row, int markedIndex, float size,
                                                          bool useDefaultSize) const {
  return GetStylesHolder(row).GetCachedObject(type, markedIndex, useDefaultSize, size);
}

const GLObject& ColorByDataStyleMapper::GetGLObject(unsigned row) const {
  int markedIndex = -1;
  const StyleType type = GetStyleType(row, markedIndex);
  float size = 1.0f;
  bool useDefaultSize = true;
  if (auto sizes = GetSizeMapper()) size = sizes->GetSize(row), useDefaultSize = false;
  const StylePtr style = GetStyle(row);
  StylesHolder& holder = GetStylesHolder(row);
  if (!style) return holder.GetCachedObject(type, markedIndex, useDefaultSize, size);
  GLCachedObject& object = holder.GetCachedObject(type, markedIndex, useDefaultSize, size);
  // A hidden style leaves its rows uncached, so that they are looked at
  // again on the next call: a style shown again without a change signal
  // (this mapper follows none) appears at once.
  if (!object.IsCached() && !style->IsVisible()) {
    object.SetVisible(false);
    return object;
  }
  return BuildObject(holder, *style, type, markedIndex, useDefaultSize, size, GetObjectColor(row), true);
}

void ColorByDataStyleMapper::ClearStyles(int types) {
  for (ColorStyleMap& map : maps_)
    for (auto& entry : map) entry.second.ClearStyles(types);
}

void ColorByDataStyleMapper::SetLegend(const boost::shared_ptr<OvLegend>& legend) {
  if (!legend) return;
  legend->clear();
  legend->SetLegendTitle(data_ ? data_->GetColorName() : std::string());
  auto scale = boost::shared_ptr<ColoredLegendItem>(new ColoredLegendItem);
  legend->AddLegendItem(scale);
  if (begin_ != 0xFFFFFFFF) scale->SetBeginColor(begin_);
  if (end_ != 0xFFFFFFFF) scale->SetEndColor(end_);
  scale->SetColorRange(scaleMin_, scaleMax_, scaleStep_);
  if (data_ && data_->HasMissing()) {
    auto item = boost::shared_ptr<ColorLegendItem>(new ColorLegendItem);
    legend->AddLegendItem(item);
    if (missing_ != 0xFFFFFFFF) item->SetItemColor(missing_);
    item->SetText("Missing");
    item->SetHorisontalAttachPoint(AttachEnum::TopLeft);
  }
  AddRegionStyleInformation(legend);
}

void ColorByDataStyleMapper::InitFromConfig(const ConfigNode& node) {
  DataToStyleMapper::InitFromConfig(node);
  if (!initialised_) {
    if (node.HasAttribute("BeginColor")) begin_ = GetAttributeColor(node, "BeginColor");
    if (node.HasAttribute("EndColor")) end_ = GetAttributeColor(node, "EndColor");
    if (node.HasAttribute("MissingColor")) missing_ = GetAttributeColor(node, "MissingColor");
    node.TryGetDouble("PercentRange", percentRange_);
    node.TryGetInt("Divisions", divisions_);
  }
  initialised_ = true;
}

void ColorByDataStyleMapper::SaveToConfig(ConfigNode& node) const {
  DataToStyleMapper::SaveToConfig(node);
  SetAttributeColor(node, "BeginColor", begin_);
  SetAttributeColor(node, "EndColor", end_);
  SetAttributeColor(node, "MissingColor", missing_);
  node.SetDoubleAttribute("PercentRange", percentRange_);
  node.SetIntAttribute("Divisions", divisions_);
}

}  // namespace OvPlot
