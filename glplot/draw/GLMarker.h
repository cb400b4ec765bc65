#pragma once
// A marker line through one point of a 2D plot: horizontal, vertical or both
// (a cross-hair), drawn across the plot area in the marker's line style.

#include "glplot/base/OvGeometry.h"
#include "glplot/draw/StyleEnums.h"

#include <string>

namespace OvPlot {

class ConfigNode;
class GLContext;

struct MarkerTypeEnum {
  enum MarkerType { Horizontal = 0, Vertical = 1, Both = 2 };
};

class GLMarker {
public:
  GLMarker();
  virtual ~GLMarker() = default;

  // The line attributes of a shape style: "LineColor", "LineWidth",
  // "LineStyle" and "ShapeVisible", each read only when present.
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;
  virtual void InitGLContext(GLContext&) {}
  // pixel is the marker's position in the area's pixel coordinates.
  virtual void DrawToGLContext(GLContext& context, const OvRectF& area, const OvPointF& pixel);
  // "Marker" when the mouse lies on the marker line(s) drawn at markerPixel.
  virtual std::string GetAreaStringAtPixel(const OvPoint& mouse, float markerX, float markerY) const;

  // The marker's position goes to pixels through the plot's 2D axes
  // (anything with GetPixel(area, point, x, y) -> bool behind a pointer).
  template <class AxesPtr>
  std::string GetAreaString(const OvRectF& area, const OvPoint& mouse, const AxesPtr& axes) const {
    float x = 0.0f, y = 0.0f;
    if (!axes || !axes->GetPixel(area, position_, x, y)) return std::string();
    return GetAreaStringAtPixel(mouse, x, y);
  }

  const OvPointF& GetPosition() const { return position_; }
  void SetPosition(const OvPointF& p) { position_ = p; }
  MarkerTypeEnum::MarkerType GetMarkerType() const { return type_; }
  void SetMarkerType(MarkerTypeEnum::MarkerType t) { type_ = t; }

  unsigned GetLineColor() const { return lineColor_; }
  void SetLineColor(unsigned c) { lineColor_ = c; }
  float GetLineWidth() const { return lineWidth_; }
  void SetLineWidth(float w) { lineWidth_ = w; }
  LineStyleEnum::LineStyle GetLineStyle() const { return lineStyle_; }
  void SetLineStyle(LineStyleEnum::LineStyle s) { lineStyle_ = s; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }

private:
  // Markers belong to one plot; copying is not offered.
  GLMarker(const GLMarker&) = default;
  GLMarker& operator=(const GLMarker&) = default;

  unsigned lineColor_ = 0xFFFFFFu;
  float lineWidth_ = 1.0f;
  LineStyleEnum::LineStyle lineStyle_ = LineStyleEnum::ShortDash;
  bool visible_ = true;
  MarkerTypeEnum::MarkerType type_ = MarkerTypeEnum::Horizontal;
  OvPointF position_;
};

}  // namespace OvPlot
