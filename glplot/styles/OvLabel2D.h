#pragma once
// The text of a 2D plot's point label, next to its point in window
// coordinates, through a drawing context: offset by the attach point,
// optionally rotated and joined to the point by a connector line. One label
// serves as the style of many texts.

#include "glplot/styles/OvLabelStyle.h"
#include "glplot/styles/ShapeStyle.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>

namespace OvPlot {

class GLContext;
class OvFont;
struct OvPointF;

class OvLabel2D : public OvLabelStyle {
public:
  OvLabel2D() = default;
  OvLabel2D(const OvLabel2D& o);
  OvLabel2D& operator=(const OvLabel2D& o);
  ~OvLabel2D() override;

  void SetFontInfo(const FontInfo& info) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  float GetRotation() const { return rotation_; }
  void SetRotation(float r) { rotation_ = r; }
  float GetDistance() const { return distance_; }
  void SetDistance(float d) { distance_ = d; }
  // The connector flag the 2D label draws by (not the label style's).
  bool IsConnected() const { return connected_; }
  void SetConnected(bool c) { connected_ = c; }
  ShapeStyle& GetLineStyle() { return lineStyle_; }
  const ShapeStyle& GetLineStyle() const { return lineStyle_; }

  void SetFont(boost::shared_ptr<OvFont> font) { font_ = std::move(font); }
  boost::shared_ptr<OvFont> GetFont(const GLContext* context) const;
  OvFont* GetFontPointer() const { return GetFont(nullptr).get(); }

  void BeginRenderToGLContext(GLContext& context) const;
  void FastRenderToGLContext(GLContext& context, const OvPointF& point, const std::string& text) const;
  void EndRenderToGLContext(GLContext& context) const;
  void RenderToGLContext(GLContext& context, const OvPointF& point, const std::string& text) const;
  // The window rectangle the rotated text of a label at point covers.
  void GetLabelRect(GLContext& context, const OvPointF& point, const std::string& text, OvRectF& rect) const;

private:
  // Offset from the point and the unrotated text box relative to it.
  void Layout(GLContext& context, const std::string& text, float& dx, float& dy, float& left, float& top,
              float& w, float& h) const;

  float rotation_ = 0.0f;
  float distance_ = 5.0f;
  ShapeStyle lineStyle_;
  bool connected_ = false;
  mutable boost::shared_ptr<OvFont> font_;
};

}  // namespace OvPlot
