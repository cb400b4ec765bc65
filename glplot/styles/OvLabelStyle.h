#pragma once
// What every text label shares: visibility, the attach point at its anchor,
// font, colour, an offset, a connector line and line alignment.

#include "glplot/base/Vector3D.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/styles/StyleEnums.h"

#include <functional>

namespace OvPlot {

class ConfigNode;
class OvFont;
class OvRectF;

class OvLabelStyle {
public:
  enum TextAdjust { AdjustLeft = 0, AdjustRight = 1, AdjustCenter = 2 };

  OvLabelStyle() = default;
  OvLabelStyle(const OvLabelStyle&) = default;
  OvLabelStyle& operator=(const OvLabelStyle&) = default;
  virtual ~OvLabelStyle() = default;

  virtual void SetFontInfo(const FontInfo& info) { font_ = info; }
  // An attach point or adjustment outside its table keeps the current one.
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;

  bool IsVisible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  AttachEnum::AttachPoint GetAttachPoint() const { return attach_; }
  void SetAttachPoint(AttachEnum::AttachPoint p) { attach_ = p; }
  unsigned GetColor() const { return color_; }
  void SetColor(unsigned c) { color_ = c; }
  const Vector3D& GetDistance() const { return distance_; }
  void SetDistance(const Vector3D& d) { distance_ = d; }
  bool IsConnected() const { return connected_; }
  void SetConnected(bool c) { connected_ = c; }
  TextAdjust GetTextAdjust() const { return adjust_; }
  void SetTextAdjust(TextAdjust a) { adjust_ = a; }
  const FontInfo& GetFontInfo() const { return font_; }

  // The anchor of a box placed in `rect` (window units, y down) by the
  // attach point; z is left as it is.
  void GetScreenPos(Vector3D& pos, const OvRectF& rect, const Vector3D& offset) const;

protected:
  // The font make gives for the style's font; when that face cannot be had,
  // the one for the default face, which the style keeps from then on.
  OvFont* MakeFontOrDefault(const std::function<OvFont*(const FontInfo&)>& make) const;

private:
  bool visible_ = true;
  AttachEnum::AttachPoint attach_ = AttachEnum::BottomLeft;
  FontInfo font_;
  unsigned color_ = 0xFFFFFFFF;
  Vector3D distance_{0, 0, 0};
  bool connected_ = false;
  TextAdjust adjust_ = AdjustLeft;
};

}  // namespace OvPlot
