/*
 * Draws a marker as one or two lines across a plot area, tests whether the mouse is on it, and
 * loads and saves its line style. Drawing and hit testing both work on a position already turned
 * into pixels and both branch on type_, so a new marker type has to be handled in each. The
 * configuration carries neither type nor position.
 */
#include "glplot/draw/GLMarker.h"

#include "glplot/base/Quaternion.h"
#include "glplot/draw/GLContext.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

namespace OvPlot {

namespace {

// The tolerance of a float: a mouse pixel "on" the line is the same pixel.
constexpr double kPixelTolerance = 1.1920928955078125e-7;

bool SameCoordinate(double a, double b) { return CompareDoubles(a, b, kPixelTolerance) == 0; }

}  // namespace

GLMarker::GLMarker() = default;

// An absent attribute leaves its member as it was, so loading a partial node into a used marker
// overlays its style and does not reset it.
void GLMarker::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("LineColor")) lineColor_ = GetAttributeColor(node, "LineColor");
  if (node.HasAttribute("LineWidth")) lineWidth_ = node.GetFloatAttribute("LineWidth");
  if (node.HasAttribute("LineStyle"))
    lineStyle_ = static_cast<LineStyleEnum::LineStyle>(node.GetIntAttribute("LineStyle"));
  if (node.HasAttribute("ShapeVisible")) visible_ = node.GetBoolAttribute("ShapeVisible");
}

void GLMarker::SaveToConfig(ConfigNode& node) const {
  SetAttributeColor(node, "LineColor", lineColor_);
  node.SetFloatAttribute("LineWidth", lineWidth_);
  // The enumerator's number is what gets stored, so renumbering LineStyle would change the meaning
  // of saved configurations.
  node.SetIntAttribute("LineStyle", int(lineStyle_));
  node.SetBoolAttribute("ShapeVisible", visible_);
}

void GLMarker::DrawToGLContext(GLContext& context, const OvRectF& area, const OvPointF& pixel) {
  context.PushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  context.SetColor(lineColor_, 1.0f);
  context.SetLineWidth(lineWidth_);
  context.SetLineStipple(lineStyle_);
  // The far edges are excluded, so a marker on the right or bottom edge of
  // one area is not drawn again by the neighbouring one.
  const bool inRows = area.Top() <= pixel.y && pixel.y < area.Top() + area.Height();
  const bool inColumns = area.Left() <= pixel.x && pixel.x < area.Left() + area.Width();
  const bool horizontal = type_ == MarkerTypeEnum::Horizontal || type_ == MarkerTypeEnum::Both;
  const bool vertical = type_ == MarkerTypeEnum::Vertical || type_ == MarkerTypeEnum::Both;
  // A single line needs only its own coordinate inside the area: a horizontal marker is drawn even
  // when x lies outside. A cross-hair needs the whole point inside before either line is
  // considered.
  if (type_ != MarkerTypeEnum::Both || area.Contains(pixel)) {
    if (horizontal && inRows) context.DrawLine(area.Left(), pixel.y, 0.0f, area.Left() + area.Width(), pixel.y, 0.0f);
    if (vertical && inColumns) context.DrawLine(pixel.x, area.Top(), 0.0f, pixel.x, area.Top() + area.Height(), 0.0f);
  }
  context.PopAttrib();
}

std::string GLMarker::GetAreaStringAtPixel(const OvPoint& mouse, float markerX, float markerY) const {
  const bool onRow = SameCoordinate(mouse.y, markerY);
  const bool onColumn = SameCoordinate(mouse.x, markerX);
  bool hit = false;
  switch (type_) {
    case MarkerTypeEnum::Horizontal: hit = onRow; break;
    case MarkerTypeEnum::Vertical: hit = onColumn; break;
    // Only the crossing point counts for a cross-hair; elsewhere on its lines the result is the
    // empty string.
    case MarkerTypeEnum::Both: hit = onRow && onColumn; break;
  }
  return hit ? "Marker" : "";
}

}  // namespace OvPlot
