/*
 * Places, paints and stores the box behind a text. GetBorderRect turns an attach point and a
 * content size into a rectangle, and the two draw methods paint such a rectangle, one straight to
 * OpenGL and one through a GLContext. Both lay the background down before the frame and take the
 * colour 0xFFFFFFFF to mean no background.
 */
#include "glplot/styles/OvBorderStyle.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

namespace OvPlot {

// An attribute the node lacks leaves its field as it was, so a partial node changes only what it
// names.
void OvBorderStyle::InitBorderFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("BorderMargin")) margin_ = node.GetFloatAttribute("BorderMargin");
  if (node.HasAttribute("BorderWidth")) width_ = node.GetFloatAttribute("BorderWidth");
  if (node.HasAttribute("BorderVisible")) visible_ = node.GetBoolAttribute("BorderVisible");
  if (node.HasAttribute("BorderColor")) borderColor_ = GetAttributeColor(node, "BorderColor");
  if (node.HasAttribute("BackgroundColor")) background_ = GetAttributeColor(node, "BackgroundColor");
}

void OvBorderStyle::SaveBorderToConfig(ConfigNode& node) const {
  node.SetFloatAttribute("BorderMargin", margin_);
  node.SetFloatAttribute("BorderWidth", width_);
  node.SetBoolAttribute("BorderVisible", visible_);
  SetAttributeColor(node, "BorderColor", borderColor_);
  SetAttributeColor(node, "BackgroundColor", background_);
}

void OvBorderStyle::GetBorderRect(AttachEnum::AttachPoint attach, float x, float y, float contentWidth,
                                  float contentHeight, float extent, OvRectF& rect) const {
  // The extent is added on both sides. Attached East at x = 200 with content 80 wide and an extent
  // of 6, w is 92 and left is 108, so the right edge lands on 200.
  const float w = contentWidth + 2.0f * extent, h = contentHeight + 2.0f * extent;
  float left = x, top = y;
  if (AttachEnum::IsAttachedEast(attach))
    left = x - contentWidth - 2.0f * extent;
  else if (AttachEnum::IsAttachedCenterHorisontal(attach))
    left = x - contentWidth / 2.0f - extent;
  if (AttachEnum::IsAttachedSouth(attach))
    top = y - contentHeight - 2.0f * extent;
  else if (AttachEnum::IsAttachedCenterVertical(attach))
    top = y - contentHeight / 2.0f - extent;
  rect = OvRectF(left, top, w, h);
}

void OvBorderStyle::DrawBorder(const OvRectF& rect) const {
  const bool frame = visible_ && width_ > 0.0f;
  if (background_ == 0xFFFFFFFF && !frame) return;
  // These groups cover the switches, polygon mode, line width, point size and colour changed
  // below, so the caller gets its own back at glPopAttrib.
  glPushAttrib(GL_HINT_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT |
               GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_LINE_STIPPLE);
  // With culling off the quad shows whichever way its corners wind under the caller's projection.
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (background_ != 0xFFFFFFFF) {
    glSetColor(background_, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(rect.Left(), rect.Top());
    glVertex2f(rect.Left(), rect.Bottom());
    glVertex2f(rect.Right(), rect.Bottom());
    glVertex2f(rect.Right(), rect.Top());
    glEnd();
  }
  // The frame comes second because its line is centred on the rectangle's edge, and the background
  // would cover the inner half.
  if (frame) {
    glSetColor(borderColor_, 1.0f);
    glLineWidth(width_);
    glPointSize(width_);
    glBegin(GL_LINE_LOOP);
    glVertex2f(rect.Left(), rect.Top());
    glVertex2f(rect.Left(), rect.Bottom());
    glVertex2f(rect.Right(), rect.Bottom());
    glVertex2f(rect.Right(), rect.Top());
    glEnd();
  }
  glPopAttrib();
}

void OvBorderStyle::DrawBorderToGLContext(GLContext& context, const OvRectF& rect) const {
  if (background_ != 0xFFFFFFFF) {
    context.SetColor(background_, 1.0f);
    context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
    context.DrawRectangle(rect);
  }
  // As on screen, a frame of width 0 is none: a line width of 0 is no width
  // to GL, which would draw the frame at the width last set.
  if (visible_ && width_ > 0.0f) {
    context.SetColor(borderColor_, 1.0f);
    context.SetLineWidth(width_);
    context.SetPolygonMode(SymbolDrawStyleEnum::Wireframe);
    context.DrawRectangle(rect);
  }
}

}  // namespace OvPlot
