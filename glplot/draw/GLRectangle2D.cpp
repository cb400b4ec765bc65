/*
 * Fills a rectangle as one quad with a colour per corner, then outlines it. DrawToCache issues
 * plain GL state calls, while DrawToGLContext sends state and border through the context and also
 * enables blending. The two otherwise follow the same steps, so a change to one probably belongs
 * in the other.
 */
#include "glplot/draw/GLRectangle2D.h"

#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"

#include <GL/gl.h>

#include <algorithm>

namespace OvPlot {

namespace {

// As color_ this drops the fill altogether, leaving at most the border; as secondaryColor_ it
// gives a flat fill in color_.
constexpr unsigned kNoColor = 0xFFFFFFFFu;
// The border pass switches the polygon mode to lines; GL_POLYGON_BIT is what keeps later fills
// from turning into outlines.
constexpr unsigned kSavedState = GL_HINT_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT;

struct Ordered {
  float x0, x1, y0, y1;
};

// Negative sizes are put right here: Left 10 with Width -4 gives x0 = 6 and x1 = 10, so the
// shading direction does not depend on how the rectangle was given.
Ordered Order(const OvRectF& r) {
  const float a = r.Left(), b = r.Left() + r.Width();
  const float c = r.Top(), d = r.Top() + r.Height();
  return {std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)};
}

}  // namespace

// Without horizontal shading, color_ 0x0000FF and second colour 0x00FF00 put 0x00FF00 on both
// corners at y0 and 0x0000FF on both at y1.
void GLRectangle2D::CornerColors(unsigned colors[4]) const {
  // A missing second colour leaves the first one on every corner.
  const unsigned second = secondaryColor_ == kNoColor ? color_ : secondaryColor_;
  if (horisontalShading_) {
    // Smaller x in the first colour.
    colors[0] = color_;
    colors[1] = second;
    colors[2] = second;
    colors[3] = color_;
  } else {
    // Larger y in the first colour.
    colors[0] = second;
    colors[1] = second;
    colors[2] = color_;
    colors[3] = color_;
  }
}

void GLRectangle2D::DrawToCache() const {
  const Ordered o = Order(position_);
  glPushAttrib(kSavedState);
  glDisable(GL_LIGHTING);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glSetLineStyle(lineStyle_);
  if (color_ != kNoColor) {
    unsigned c[4];
    CornerColors(c);
    glBegin(GL_QUADS);
    glSetColor(c[0], transparency_);
    glVertex2f(o.x0, o.y0);
    glSetColor(c[1], transparency_);
    glVertex2f(o.x1, o.y0);
    glSetColor(c[2], transparency_);
    glVertex2f(o.x1, o.y1);
    glSetColor(c[3], transparency_);
    glVertex2f(o.x0, o.y1);
    glEnd();
  }
  // glLineWidth rejects a width of zero or less with GL_INVALID_VALUE, so such a width means no
  // border.
  if (borderVisible_ && borderWidth_ > 0.0f) {
    glSetColor(borderColor_, transparency_);
    glLineWidth(borderWidth_);
    glPointSize(borderWidth_);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glRectf(position_.Left(), position_.Top(), position_.Left() + position_.Width(),
            position_.Top() + position_.Height());
  }
  glPopAttrib();
}

void GLRectangle2D::DrawToGLContext(GLContext& context) const {
  const Ordered o = Order(position_);
  context.PushAttrib(kSavedState);
  context.Disable(GL_LIGHTING);
  context.Enable(GL_BLEND);
  context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  context.SetLineStipple(lineStyle_);
  if (color_ != kNoColor) {
    unsigned c[4];
    CornerColors(c);
    glBegin(GL_QUADS);
    context.SetColor(c[0], transparency_);
    glVertex2f(o.x0, o.y0);
    context.SetColor(c[1], transparency_);
    glVertex2f(o.x1, o.y0);
    context.SetColor(c[2], transparency_);
    glVertex2f(o.x1, o.y1);
    context.SetColor(c[3], transparency_);
    glVertex2f(o.x0, o.y1);
    glEnd();
  }
  if (borderVisible_ && borderWidth_ > 0.0f) {
    context.SetColor(borderColor_, transparency_);
    context.SetLineWidth(borderWidth_);
    context.SetPointSize(borderWidth_);
    context.SetPolygonMode(SymbolDrawStyleEnum::Wireframe);
    context.DrawRectangle(position_);
  }
  context.PopAttrib();
}

}  // namespace OvPlot
