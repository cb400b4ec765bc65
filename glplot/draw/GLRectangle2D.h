#pragma once
// A filled, optionally shaded and framed 2D rectangle: the background of
// legends and plot areas. Drawn straight into OpenGL (also into display
// lists) or through a drawing context.

#include "glplot/base/OvGeometry.h"
#include "glplot/draw/GLObject.h"
#include "glplot/draw/StyleEnums.h"

namespace OvPlot {

class GLRectangle2D : public GLObject {
public:
  GLRectangle2D() = default;

  void Draw() const override { DrawToCache(); }
  void DrawToCache() const override;
  void DrawToGLContext(GLContext& context) const override;

  const OvRectF& GetPosition() const { return position_; }
  void SetPosition(const OvRectF& r) { position_ = r; }
  float GetTransparency() const { return transparency_; }
  void SetTransparency(float alpha) { transparency_ = alpha; }
  float GetBorderWidth() const { return borderWidth_; }
  void SetBorderWidth(float w) { borderWidth_ = w; }
  unsigned GetColor() const { return color_; }
  void SetColor(unsigned c) { color_ = c; }
  unsigned GetSecondaryColor() const { return secondaryColor_; }
  void SetSecondaryColor(unsigned c) { secondaryColor_ = c; }
  unsigned GetBorderColor() const { return borderColor_; }
  void SetBorderColor(unsigned c) { borderColor_ = c; }
  bool IsBorderVisible() const { return borderVisible_; }
  void SetBorderVisible(bool on) { borderVisible_ = on; }
  bool HasHorisontalShading() const { return horisontalShading_; }
  void SetHorisontalShading(bool on) { horisontalShading_ = on; }
  LineStyleEnum::LineStyle GetLineStyle() const { return lineStyle_; }
  void SetLineStyle(LineStyleEnum::LineStyle s) { lineStyle_ = s; }

  // The four corner colours of the fill, in the order the quad is emitted:
  // (left, top), (right, top), (right, bottom), (left, bottom) of the ordered
  // rectangle, "top" being the smaller y.
  void CornerColors(unsigned colors[4]) const;

private:
  OvRectF position_;
  float transparency_ = 1.0f;
  float borderWidth_ = 2.0f;
  unsigned color_ = 0xFFFFFFu;
  unsigned secondaryColor_ = 0xFFFFFFFFu;
  unsigned borderColor_ = 0x000000u;
  bool borderVisible_ = true;
  bool horisontalShading_ = false;
  LineStyleEnum::LineStyle lineStyle_ = LineStyleEnum::Solid;
};

}  // namespace OvPlot
