#pragma once
// The frame and background of a box around text (header, footer, legend):
// where the box goes for a given attach point and how it is drawn.

#include "glplot/styles/StyleEnums.h"

namespace OvPlot {

class ConfigNode;
class GLContext;
class OvRectF;

class OvBorderStyle {
public:
  OvBorderStyle() = default;
  OvBorderStyle(const OvBorderStyle&) = default;
  OvBorderStyle& operator=(const OvBorderStyle&) = default;
  virtual ~OvBorderStyle() = default;

  void InitBorderFromConfig(const ConfigNode& node);
  void SaveBorderToConfig(ConfigNode& node) const;

  float GetBorderMargin() const { return margin_; }
  void SetBorderMargin(float m) { margin_ = m; }
  float GetBorderWidth() const { return width_; }
  void SetBorderWidth(float w) { width_ = w; }
  bool IsBorderVisible() const { return visible_; }
  void SetBorderVisible(bool v) { visible_ = v; }
  unsigned GetBorderColor() const { return borderColor_; }
  void SetBorderColor(unsigned c) { borderColor_ = c; }
  unsigned GetBackgroundColor() const { return background_; }
  void SetBackgroundColor(unsigned c) { background_ = c; }

  // From the content to the middle of the frame line.
  float GetBorderExtent() const { return visible_ ? margin_ + width_ / 2.0f : margin_; }
  // The box around content of the given size attached at (x, y), y down.
  void GetBorderRect(AttachEnum::AttachPoint attach, float x, float y, float contentWidth, float contentHeight,
                     float extent, OvRectF& rect) const;
  void DrawBorder(const OvRectF& rect) const;
  void DrawBorderToGLContext(GLContext& context, const OvRectF& rect) const;

private:
  float margin_ = 5.0f;
  float width_ = 2.0f;
  bool visible_ = true;
  unsigned borderColor_ = 0x000000;
  unsigned background_ = 0xFFFFFFFF;
};

}  // namespace OvPlot
