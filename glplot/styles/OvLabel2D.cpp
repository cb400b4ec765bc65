/*
 * Draws texts beside points in window coordinates through a GLContext. Layout finds the offset and
 * the unrotated text box around a point taken as the origin; FastRenderToGLContext and
 * GetLabelRect both turn that result by the same angle and then add the point.
 * BeginRenderToGLContext pushes the font, attributes and colour for a run of fast calls and
 * EndRenderToGLContext pops them, while RenderToGLContext does all three steps for a single text.
 * Layout measures with the context's current font, so GetLabelRect too depends on the label's font
 * being selected there.
 */
#include "glplot/styles/OvLabel2D.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {

// Turns (x, y) by the angle a (radians) in the window's y-down frame.
void Turn(float a, float& x, float& y) {
  const float c = std::cos(a), s = std::sin(a);
  // Both results are worked out before either is stored, since ny still needs the old x.
  const float nx = x * c - y * s, ny = x * s + y * c;
  x = nx;
  y = ny;
}

// Taking the angle from 360 makes positive rotations run counter-clockwise on a y-down window: 90
// becomes 270 degrees, and Turn then sends (10, 0) to (0, -10), which is up.
float TurnAngle(float rotation) { return (360.0f - rotation) * float(M_PI) / 180.0f; }

}  // namespace

// font_ is left empty, so the copy makes its own font on first use.
OvLabel2D::OvLabel2D(const OvLabel2D& o)
    : OvLabelStyle(o), rotation_(o.rotation_), distance_(o.distance_), lineStyle_(o.lineStyle_),
      connected_(o.connected_) {}

OvLabel2D& OvLabel2D::operator=(const OvLabel2D& o) {
  if (this == &o) return *this;
  OvLabelStyle::operator=(o);
  rotation_ = o.rotation_;
  distance_ = o.distance_;
  lineStyle_ = o.lineStyle_;
  connected_ = o.connected_;
  return *this;
}

OvLabel2D::~OvLabel2D() = default;

void OvLabel2D::SetFontInfo(const FontInfo& info) {
  OvLabelStyle::SetFontInfo(info);
  font_.reset();
}

void OvLabel2D::InitFromConfig(const ConfigNode& node) {
  const FontInfo before = GetFontInfo();
  OvLabelStyle::InitFromConfig(node);
  if (GetFontInfo() != before) font_.reset();
  if (node.HasAttribute("Rotation")) rotation_ = node.GetFloatAttribute("Rotation");
  // This is a plain number in an attribute; the base class reads its own 3D distance from a child
  // node of the same name.
  if (node.HasAttribute("Distance")) distance_ = node.GetFloatAttribute("Distance");
  if (node.HasChild("ShapeStyle")) lineStyle_.InitFromConfig(node.GetChild("ShapeStyle"));
  if (node.HasAttribute("Connected")) connected_ = node.GetBoolAttribute("Connected");
}

void OvLabel2D::SaveToConfig(ConfigNode& node) const {
  OvLabelStyle::SaveToConfig(node);
  node.SetFloatAttribute("Rotation", rotation_);
  node.SetFloatAttribute("Distance", distance_);
  ConfigNode shape = GetOrAddChild(node, "ShapeStyle");
  lineStyle_.SaveToConfig(shape);
  // Last, so the element's "Connected" is the flag the connector is drawn by.
  node.SetBoolAttribute("Connected", connected_);
}

// The context matters only on the call that makes the font; later calls return the cached one
// whatever context they pass. The result is null when the default font cannot be made either.
boost::shared_ptr<OvFont> OvLabel2D::GetFont(const GLContext* context) const {
  if (font_) return font_;
  font_.reset(MakeFontOrDefault([context](const FontInfo& info) {
    return context ? context->CreateFontA(info) : FTHandler::Instance()->GetFont(info, nullptr, 0);
  }));
  return font_;
}

// Everything returned is relative to the point, y down and before rotation. Attached Right with d
// = 5 and a text of 40 by 12, dx is -5, left is -45 and top is -6, so the box ends 5 short of the
// point and is centred on its height.
void OvLabel2D::Layout(GLContext& context, const std::string& text, float& dx, float& dy, float& left, float& top,
                       float& w, float& h) const {
  const float d = context.LPtoDP(distance_);
  const float s = std::sqrt(2.0f);
  const AttachEnum::AttachPoint a = GetAttachPoint();
  switch (a) {
    case AttachEnum::TopLeft: dx = d * s, dy = d * s; break;
    case AttachEnum::TopRight: dx = -d * s, dy = d * s; break;
    case AttachEnum::BottomLeft: dx = d * s, dy = -d * s; break;
    case AttachEnum::BottomRight: dx = -d * s, dy = -d * s; break;
    case AttachEnum::Left: dx = d, dy = 0; break;
    case AttachEnum::Right: dx = -d, dy = 0; break;
    case AttachEnum::Top: dx = 0, dy = d; break;
    case AttachEnum::Bottom: dx = 0, dy = -d; break;
    default: dx = dy = 0; break;
  }
  w = h = 0;
  const_cast<OvFont&>(context.GetFont()).GetTextSize(text, w, h);
  top = AttachEnum::IsAttachedSouth(a) ? dy - h : AttachEnum::IsAttachedNorth(a) ? dy : dy - h / 2;
  left = AttachEnum::IsAttachedEast(a) ? dx - w : AttachEnum::IsAttachedWest(a) ? dx : dx - w / 2;
}

// Needed before FastRenderToGLContext, which sets neither font nor text colour itself. The pushes
// are undone in reverse order by EndRenderToGLContext.
void OvLabel2D::BeginRenderToGLContext(GLContext& context) const {
  context.PushFont(GetFont(&context));
  context.PushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
  context.SetColor(GetColor(), 1.0f);
}

void OvLabel2D::EndRenderToGLContext(GLContext& context) const {
  context.PopAttrib();
  context.PopFont();
}

void OvLabel2D::FastRenderToGLContext(GLContext& context, const OvPointF& point, const std::string& text) const {
  float dx, dy, left, top, w, h;
  Layout(context, text, dx, dy, left, top, w, h);
  const float a = TurnAngle(rotation_);
  // The lower left corner of the box is what gets turned, as the string is drawn from there.
  float ox = left, oy = top + h;
  Turn(a, ox, oy);
  ox += point.x;
  oy += point.y;
  // This shift comes after the turn, so it goes straight up the window whatever the rotation.
  if (!AttachEnum::IsAttachedSouth(context.GetDefaultTextAttach())) oy -= h;
  context.DrawString(ox, oy, 0.0f, text, rotation_);
  if (connected_ && GetAttachPoint() != AttachEnum::Center && !text.empty()) {
    context.SetLineWidth(lineStyle_.GetLineWidth());
    context.SetLineStipple(lineStyle_.GetLineStyle());
    // The connector ends at the offset itself, the spot where the text box is attached, turned
    // with the text so that the two stay joined.
    float ex = dx, ey = dy;
    Turn(a, ex, ey);
    context.DrawLine(point.x, point.y, 0.0f, point.x + ex, point.y + ey, 0.0f);
  }
}

void OvLabel2D::RenderToGLContext(GLContext& context, const OvPointF& point, const std::string& text) const {
  BeginRenderToGLContext(context);
  FastRenderToGLContext(context, point, text);
  EndRenderToGLContext(context);
}

// Turns all four corners and takes their extremes, giving an upright rectangle. A centred text of
// 40 by 12 at 90 degrees yields one about 12 wide and 40 high.
void OvLabel2D::GetLabelRect(GLContext& context, const OvPointF& point, const std::string& text,
                             OvRectF& rect) const {
  float dx, dy, left, top, w, h;
  Layout(context, text, dx, dy, left, top, w, h);
  const float a = TurnAngle(rotation_);
  float xs[4] = {left, left + w, left + w, left}, ys[4] = {top, top, top + h, top + h};
  for (int i = 0; i < 4; ++i) Turn(a, xs[i], ys[i]);
  const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  rect = OvRectF(point.x + minX, point.y + minY, maxX - minX, maxY - minY);
}

}  // namespace OvPlot
