#pragma once
// The line and fill look of a 2D shape (a label's connector, plot markers).

#include "glplot/styles/StyleEnums.h"

namespace OvPlot {

class ConfigNode;

class ShapeStyle {
public:
  ShapeStyle() = default;
  ShapeStyle(const ShapeStyle&) = default;
  ShapeStyle& operator=(const ShapeStyle&) = default;
  virtual ~ShapeStyle() = default;

  // Reads only the attributes present.
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;

  unsigned GetLineColor() const { return lineColor_; }
  void SetLineColor(unsigned c) { lineColor_ = c; }
  float GetLineWidth() const { return lineWidth_; }
  void SetLineWidth(float w) { lineWidth_ = w; }
  LineStyleEnum::LineStyle GetLineStyle() const { return lineStyle_; }
  void SetLineStyle(LineStyleEnum::LineStyle s) { lineStyle_ = s; }
  float GetTransparency() const { return transparency_; }
  void SetTransparency(float t) { transparency_ = t; }
  FillStyleEnum::FillStyle GetFillStyle() const { return fillStyle_; }
  void SetFillStyle(FillStyleEnum::FillStyle s) { fillStyle_ = s; }
  unsigned GetFillColor() const { return fillColor_; }
  void SetFillColor(unsigned c) { fillColor_ = c; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }

private:
  unsigned lineColor_ = 0x000000;
  float lineWidth_ = 1.0f;
  LineStyleEnum::LineStyle lineStyle_ = LineStyleEnum::Solid;
  float transparency_ = 1.0f;
  FillStyleEnum::FillStyle fillStyle_ = FillStyleEnum::SolidFill;
  // A shape nobody coloured fills white, the plot background.
  unsigned fillColor_ = 0xFFFFFF;
  bool visible_ = true;
};

}  // namespace OvPlot
