/*
 * Draws a text tied to a 3D point, straight to OpenGL in Render or through a GLContext in
 * RenderToGLContext. Both take one of three paths: window coordinates at the projected anchor for
 * fonts that are not 3D, and for the others either a billboard or a fixed orientation. The two
 * methods repeat the same placement arithmetic, so a change to one belongs in the other as well.
 * BeginRender and EndRender bracket a run of Render calls, with rendering_ telling Render that the
 * screen coordinate system is already set up. The font is made on demand and dropped when the font
 * settings change.
 */
#include "glplot/styles/OvLabel.h"

#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

namespace OvPlot {

namespace {

bool North(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedNorth(p); }
bool South(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedSouth(p); }
bool East(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedEast(p); }
bool West(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedWest(p); }
bool CenterH(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedCenterHorisontal(p); }
bool CenterV(AttachEnum::AttachPoint p) { return AttachEnum::IsAttachedCenterVertical(p); }

// The enum counts quarter turns, so Rotation270, which is 3, gives 270 degrees.
float Degrees(int rotation) { return 90.0f * float(rotation); }

// The rotation part of the model-view matrix becomes the identity, so what
// follows faces the viewer. Paired with a glPopMatrix.
void FaceTheViewer() {
  glPushMatrix();
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // GL stores the matrix by columns, hence c * 4 + r. Elements 12 to 14, the translation, are
  // kept, so the text stays at its anchor. Any scale in the upper 3x3 part is lost with the
  // rotation, so scaling has to follow this call.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c * 4 + r] = c == r ? 1.0f : 0.0f;
  glLoadMatrixf(m);
}

// A value outside 0 to 3 is refused, not wrapped: 4 leaves the current rotation in place.
int ReadRotation(const ConfigNode& node, const char* name, int current) {
  int v = current;
  if (node.TryGetInt(name, v) && v >= 0 && v <= 3) return v;
  return current;
}

}  // namespace

// rendering_ is not copied either: a copy taken between BeginRender and EndRender starts outside
// the batch.
OvLabel::OvLabel(const OvLabel& o)
    : OvLabelStyle(o), xRotation_(o.xRotation_), yRotation_(o.yRotation_), zRotation_(o.zRotation_) {}

OvLabel& OvLabel::operator=(const OvLabel& o) {
  if (this == &o) return *this;
  OvLabelStyle::operator=(o);
  xRotation_ = o.xRotation_;
  yRotation_ = o.yRotation_;
  zRotation_ = o.zRotation_;
  return *this;
}

OvLabel::~OvLabel() = default;

void OvLabel::SetFontInfo(const FontInfo& info) {
  OvLabelStyle::SetFontInfo(info);
  // The cached font was made from the old settings. A font handed in through SetFont is dropped
  // here too.
  font_.reset();
}

// Only a local copy of the settings gets the default name, so the style goes on holding, and
// saving, the family that was asked for. If the default font fails as well, font_ stays empty, the
// caller gets a null pointer and the next call tries again.
boost::shared_ptr<OvFont> OvLabel::GetFont() const {
  if (!font_) {
    FTHandler* fonts = FTHandler::Instance();
    OvFont* f = fonts->GetFont(GetFontInfo(), nullptr, 0);
    if (!f) {
      FontInfo fallback = GetFontInfo();
      fallback.name = FTHandler::GetDefaultFontName();
      f = fonts->GetFont(fallback, nullptr, 0);
    }
    font_.reset(f);
  }
  return font_;
}

// The font actually in use decides, as a fallback or one set through SetFont may differ from the
// settings; the type in the settings counts only when there is no font.
bool OvLabel::IsGeometric() const {
  const auto f = GetFont();
  return f ? f->Is3D() : !FontInfo::Is2DFont(GetFontInfo().type);
}

void OvLabel::InitFromConfig(const ConfigNode& node) {
  OvLabelStyle::InitFromConfig(node);
  xRotation_ = LabelRotation(ReadRotation(node, "XRotation", xRotation_));
  yRotation_ = LabelRotation(ReadRotation(node, "YRotation", yRotation_));
  zRotation_ = LabelRotation(ReadRotation(node, "ZRotation", zRotation_));
  font_.reset();
}

void OvLabel::SaveToConfig(ConfigNode& node) const {
  OvLabelStyle::SaveToConfig(node);
  node.SetIntAttribute("XRotation", int(xRotation_));
  node.SetIntAttribute("YRotation", int(yRotation_));
  node.SetIntAttribute("ZRotation", int(zRotation_));
}

// Call EndRender afterwards with the font unchanged: it asks IsGeometric again to decide whether
// to undo the screen coordinates and the attribute push, and a different answer would leave the GL
// stacks unbalanced.
void OvLabel::BeginRender() const {
  const auto f = GetFont();
  if (!IsGeometric()) {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    StartScreenCoordinatesSystem(-1, -1, false);
  }
  if (f) f->BeginRender();
  rendering_ = true;
}

void OvLabel::EndRender() const {
  const auto f = GetFont();
  if (f) f->EndRender();
  if (!IsGeometric()) {
    StopScreenCoordinatesSystem();
    glPopAttrib();
  }
  rendering_ = false;
}

// Subtracting the mapped origin leaves just the offset in window units. One stored distance serves
// all attach points, mirrored in y for North and in x for East, and Center takes none. Without a
// camera the offset is zero.
Vector3D OvLabel::ScreenOffset(const Camera* camera) const {
  Vector3D o(0, 0, 0);
  if (camera) {
    const Vector3D a = camera->GetBillboardedCoordinates(GetDistance());
    const Vector3D b = camera->GetBillboardedCoordinates(Vector3D(0, 0, 0));
    o = Vector3D(a.x - b.x, a.y - b.y, 0);
  }
  const auto p = GetAttachPoint();
  if (North(p)) o.y = -o.y;
  if (East(p)) o.x = -o.x;
  if (p == AttachEnum::Center) o = Vector3D(0, 0, 0);
  return o;
}

// Draws nothing when the label is hidden or has no font. The camera matters only for fonts that
// are not 3D, which need it to project the anchor.
void OvLabel::Render(const std::string& text, const Vector3D& anchor, float scale, const Camera* camera) const {
  if (!IsVisible()) return;
  const auto font = GetFont();
  if (!font) return;
  const auto p = GetAttachPoint();
  const bool connect = IsConnected() && p != AttachEnum::Center;
  float w = 0, h = 0;
  if (!IsGeometric()) {
    if (!camera) return;
    // Inside a BeginRender batch the system is already in place; the same test guards the matching
    // stop below.
    if (!rendering_) StartScreenCoordinatesSystem(-1, -1, false);
    font->GetTextSize(text, w, h);
    glSetColor(GetColor(), 1.0f);
    const Vector3D win = camera->ProjectedCoordinatesOf(anchor);
    const Vector3D off = ScreenOffset(camera);
    const float lx = win.x + off.x, ly = win.y + off.y;
    if (connect) {
      // The line goes over the labels drawn before it, as they were drawn.
      font->FlushRender();
      glPushMatrix();
      glPushAttrib(GL_LINE_BIT | GL_ENABLE_BIT);
      glLineWidth(1);
      glDisable(GL_LINE_STIPPLE);
      glBegin(GL_LINES);
      glVertex3f(win.x, win.y, win.z);
      glVertex3f(lx, ly, win.z);
      glEnd();
      glPopAttrib();
      glPopMatrix();
    }
    // The raster position is the lower left end of the text and y grows downwards. With lx = 100,
    // ly = 50 and a text of 40 by 12, North and East together give x = 60 and y = 62, so the
    // text's top right corner sits at (100, 50). West and South need no shift.
    float x = lx, y = ly;
    if (East(p)) x -= w;
    if (CenterH(p)) x -= w / 2;
    if (North(p)) y += h;
    if (CenterV(p)) y += h / 2;
    // GL latches the current colour into the raster position, so the colour has to be set before
    // this call.
    glRasterPos3f(x, y, win.z);
    font->Render(text);
    if (!rendering_) StopScreenCoordinatesSystem();
    return;
  }
  const Vector3D& d = GetDistance();
  const bool billboarded = GetFontInfo().billboarded;
  // The current colour is not among the saved groups.
  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
  if (!billboarded || GetFontInfo().type == Texture)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
  glDisable(GL_LINE_STIPPLE);
  glLineWidth(1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  glSetColor(GetColor(), 1.0f);
  glPushMatrix();
  glTranslatef(anchor.x, anchor.y, anchor.z);
  // Guards the divisions below against a scale of 0; glScalef still receives the scale as given.
  const float s = scale != 0.0f ? scale : 1.0f;
  if (billboarded) {
    FaceTheViewer();
    glScalef(scale, scale, scale);
    font->GetTextSize(text, w, h);
    // Dividing by the scale cancels the glScalef above, so the distance does not grow with the
    // text: 6 at a scale of 2 becomes 3 and is drawn as 6 again.
    Vector3D o(d.x / s, d.y / s, d.z / s);
    if (North(p)) o.y = -o.y;
    if (East(p)) o.x = -o.x;
    if (p == AttachEnum::Center) o = Vector3D(0, 0, 0);
    if (connect) {
      glBegin(GL_LINES);
      glVertex3f(0, 0, 0);
      glVertex3f(o.x, o.y, o.z);
      glEnd();
    }
    // o becomes the middle of the text, and the translation below steps back to its lower left
    // corner. For a width of 10, West with o.x = 3 starts the text at 3, while East with o.x = -3
    // runs it from -13 to -3. Here y grows upwards, so North moves the text down.
    if (West(p)) o.x += w / 2;
    if (East(p)) o.x -= w / 2;
    if (North(p)) o.y -= h / 2;
    if (South(p)) o.y += h / 2;
    glTranslatef(o.x - w / 2, o.y - h / 2, o.z);
    font->Render(text);
    // Takes off the matrix pushed by FaceTheViewer; the one holding the anchor's translation is
    // popped at the end.
    glPopMatrix();
  } else {
    const float k = d.x / s;
    Vector3D o(d.x + k, d.y + k, d.z + k);
    glScalef(scale, scale, scale);
    font->GetTextSize(text, w, h);
    if (zRotation_ == Rotation0 || zRotation_ == Rotation180) {
      if (West(p)) o.x += w / 2;
      if (East(p)) o.x -= w / 2;
      if (North(p)) o.y -= h / 2;
      if (South(p)) o.y += h / 2;
    } else {
      // At 90 degrees about z the text runs along y with its top towards negative x, so half the
      // width moves o.y and half the height moves o.x.
      if (West(p)) o.y += w / 2;
      if (East(p)) o.y -= w / 2;
      if (North(p)) o.x += h / 2;
      if (South(p)) o.x -= h / 2;
    }
    if (connect) {
      glBegin(GL_LINES);
      glVertex3f(0, 0, 0);
      glVertex3f(o.x - w / 2, o.y - h / 2, o.z);
      glEnd();
    }
    // GL applies the last transform first: the text is centred on its origin, turned about z, then
    // y, then x, and finally moved by o. It therefore turns about its own middle, and another
    // order would swing it away.
    glTranslatef(o.x, o.y, o.z);
    if (xRotation_ != Rotation0) glRotatef(Degrees(xRotation_), 1, 0, 0);
    if (yRotation_ != Rotation0) glRotatef(Degrees(yRotation_), 0, 1, 0);
    if (zRotation_ != Rotation0) glRotatef(Degrees(zRotation_), 0, 0, 1);
    glTranslatef(-w / 2, -h / 2, 0);
    font->Render(text);
  }
  glPopMatrix();
  glPopAttrib();
}

// The text is measured with the context's current font, not the one from GetFont, so the caller
// has to select the font first. That font also picks between window coordinates and geometry,
// while the billboard flag still comes from the label's own settings.
void OvLabel::RenderToGLContext(GLContext& context, const std::string& text, const Vector3D& anchor, float scale,
                                const Camera* camera) const {
  if (!IsVisible()) return;
  OvFont& font = const_cast<OvFont&>(context.GetFont());
  const auto p = GetAttachPoint();
  const bool connect = IsConnected() && p != AttachEnum::Center;
  float w = 0, h = 0;
  if (!font.Is3D()) {
    if (!camera) return;
    if (!rendering_) context.StartScreenCoordinatesSystem(-1, -1, false);
    font.GetTextSize(text, w, h);
    context.SetColor(GetColor(), 1.0f);
    const Vector3D win = camera->ProjectedCoordinatesOf(anchor);
    const Vector3D off = ScreenOffset(camera);
    const float lx = win.x + off.x, ly = win.y + off.y;
    if (connect) {
      context.PushMatrix();
      context.SetLineWidth(1);
      context.SetLineStipple(LineStyleEnum::Solid);
      context.DrawLine(win.x, win.y, win.z, lx, ly, win.z);
      context.PopMatrix();
    }
    float x = lx, y = ly;
    if (East(p)) x -= w;
    if (CenterH(p)) x -= w / 2;
    if (North(p)) y += h;
    if (CenterV(p)) y += h / 2;
    context.DrawString(x, y, win.z, text, 0);
    if (!rendering_) context.StopScreenCoordinatesSystem();
    return;
  }
  const Vector3D& d = GetDistance();
  const bool billboarded = GetFontInfo().billboarded;
  const float s = scale != 0.0f ? scale : 1.0f;
  context.PushAttrib(GL_ENABLE_BIT);
  if (!billboarded || GetFontInfo().type == Texture)
    context.Enable(GL_TEXTURE_2D);
  else
    context.Disable(GL_TEXTURE_2D);
  context.Disable(GL_LINE_STIPPLE);
  context.SetLineWidth(1);
  context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  context.Disable(GL_CULL_FACE);
  context.SetColor(GetColor(), 1.0f);
  context.PushMatrix();
  context.Translate(anchor.x, anchor.y, anchor.z);
  if (billboarded) {
    context.BeginSphericalBillboard();
    context.Scale(scale, scale, scale);
    font.GetTextSize(text, w, h);
    Vector3D o(d.x / s, d.y / s, d.z / s);
    if (North(p)) o.y = -o.y;
    if (East(p)) o.x = -o.x;
    if (p == AttachEnum::Center) o = Vector3D(0, 0, 0);
    if (connect) {
      // Both ends pass through LPtoDP while the billboard is in force, and the index pair then
      // joins them.
      float v[2][3] = {{0, 0, 0}, {o.x, o.y, o.z}};
      context.LPtoDP(v, 2);
      unsigned pair[1][2] = {{0, 1}};
      context.DrawLines(v, pair, 1);
    }
    if (West(p)) o.x += w / 2;
    if (East(p)) o.x -= w / 2;
    if (North(p)) o.y -= h / 2;
    if (South(p)) o.y += h / 2;
    // The lower left corner goes straight into the call, where Render translates to it.
    context.DrawString(o.x - w / 2, o.y - h / 2, o.z, text, 0);
    context.EndSphericalBillboard();
  } else {
    const float k = d.x / s;
    Vector3D o(d.x + k, d.y + k, d.z + k);
    context.Scale(scale, scale, scale);
    font.GetTextSize(text, w, h);
    if (zRotation_ == Rotation0 || zRotation_ == Rotation180) {
      if (West(p)) o.x += w / 2;
      if (East(p)) o.x -= w / 2;
      if (North(p)) o.y -= h / 2;
      if (South(p)) o.y += h / 2;
    } else {
      if (West(p)) o.y += w / 2;
      if (East(p)) o.y -= w / 2;
      if (North(p)) o.x += h / 2;
      if (South(p)) o.x -= h / 2;
    }
    if (connect) context.DrawLine(0, 0, 0, o.x - w / 2, o.y - h / 2, o.z);
    context.Translate(o.x, o.y, o.z);
    if (xRotation_ != Rotation0) context.Rotate(Degrees(xRotation_), 1, 0, 0);
    if (yRotation_ != Rotation0) context.Rotate(Degrees(yRotation_), 0, 1, 0);
    if (zRotation_ != Rotation0) context.Rotate(Degrees(zRotation_), 0, 0, 1);
    // Starting half the size back puts the middle of the text at the origin the rotations turn
    // about.
    context.DrawString(-w / 2, -h / 2, 0, text, 0);
  }
  context.PopMatrix();
  context.PopAttrib();
}

// Window y grows downwards. With the centre at (400, 300) and the point at (500, 350) the result
// is TopLeft: the label's top left corner is tied to the point and the text runs right and down,
// away from the centre. Equal heights count as not below, so they give one of the Bottom values.
// Without a camera the answer is BottomLeft.
AttachEnum::AttachPoint OvLabel::CalculateQuadrant(const Camera* camera, const Vector3D& point) {
  if (!camera) return AttachEnum::BottomLeft;
  const Vector3D p = camera->ProjectedCoordinatesOf(point);
  const Vector3D c = camera->ProjectedCoordinatesOf(camera->SceneCenter());
  const bool below = c.y < p.y;
  if (c.x == p.x) return below ? AttachEnum::Top : AttachEnum::Bottom;
  if (c.x < p.x) return below ? AttachEnum::TopLeft : AttachEnum::BottomLeft;
  return below ? AttachEnum::TopRight : AttachEnum::BottomRight;
}

}  // namespace OvPlot
