/*
 * Draws the three axes of a 3D plot on those edges of its box that form the outline for the
 * current camera. The box bounds feed two tables, edge placements and side corners;
 * GetOutlineEdges compares the corners with the eye and picks edges, and the placement of an edge
 * tells the drawing code where its line, ticks and numbers go. Drawing exists twice, straight to
 * OpenGL and through a GLContext, with shared geometry and text selection. A drawing pass clears
 * drawnAnnotations_, notes the title boxes there, then adds the numbers edge by edge, so that
 * later numbers give way to texts already placed. That order must be kept.
 */
#include "glplot/axes/GLAxis3D.h"

#include "glplot/axes/PlotTitles.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/styles/OvLabel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace OvPlot {

namespace {

// Unit normals pointing into the box, by side index: y max, y min, z max, z min, x min, x max.
// kSideAxis, the bound array in UpdateEdgePlacements and the corner table use the same order.
const float kInward[6][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};
// The coordinate each side's plane fixes.
const int kSideAxis[6] = {1, 1, 2, 2, 0, 0};
// How far an axis title stands off its arrow's tip.
const float kTitleDistance = 0.02f;

// All ordered pairs of sides that meet: six sides with four neighbours make 24. An edge stands
// here twice, as (a, b) and (b, a), because the first side plays a different part from the second.
// The order also fixes the drawing order and the pick names.
const int kEdgeOrder[24][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4}, {1, 5},
                               {2, 0}, {2, 1}, {2, 4}, {2, 5}, {3, 0}, {3, 1}, {3, 4}, {3, 5},
                               {4, 0}, {4, 1}, {4, 2}, {4, 3}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};

// A dimension outside 0 to 2 gives the zero vector.
Vector3D Unit(int dimension) {
  return Vector3D(dimension == 0 ? 1.0f : 0.0f, dimension == 1 ? 1.0f : 0.0f, dimension == 2 ? 1.0f : 0.0f);
}

// Measuring and drawing both take their text from here, so a box always belongs to the text that
// is shown. The stream's default of six significant digits applies.
std::string TickText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// Edges carry their sides as floats, so the match is exact: 3.0 gives side 3, while 2.5, 6 or NaN
// fall through to YMaxSide.
CubeEdges::CubeSide CubeEdges::SideFromValue(float value) {
  for (int s = 0; s < 6; ++s)
    if (value == float(s)) return CubeSide(s);
  return YMaxSide;
}

// Points into a static table of three floats per side and stays valid. The index is not checked,
// so side must be 0 to 5.
const float* CubeEdges::InwardNormal(CubeSide side) { return kInward[side]; }

// The camera may be null; GetOutlineEdges then returns no edges. Both tables are filled here
// because drawing reads them without building them.
GLAxis3D::GLAxis3D(Camera* camera) : Axis(3), camera_(camera) {
  UpdateEdgePlacements();
  UpdateSideCorners();
}

// The tables are computed again from the copied bounds. The font cache is not copied, so the new
// object fetches its own font on first use.
GLAxis3D::GLAxis3D(const GLAxis3D& o)
    : Axis(o), xmin(o.xmin), xmax(o.xmax), ymin(o.ymin), ymax(o.ymax), zmin(o.zmin), zmax(o.zmax),
      camera_(o.camera_) {
  UpdateEdgePlacements();
  UpdateSideCorners();
}

GLAxis3D::~GLAxis3D() = default;

// Drops the font made from the old info; GetAnnotationFont fetches a new one when next asked.
void GLAxis3D::SetFontInfo(const FontInfo& info) {
  Axis::SetFontInfo(info);
  annotationFont_.reset();
}

// The proportions are half lengths around the origin: 1, 1, 0.5 gives a box from -1 to 1 in x and
// y and from -0.5 to 0.5 in z. Both tables depend on the bounds and are rebuilt before AxisChanged
// is called.
void GLAxis3D::SetAxisProportions(float x, float y, float z) {
  Axis::SetAxisProportions(x, y, z);
  xmin = -x, xmax = x, ymin = -y, ymax = y, zmin = -z, zmax = z;
  UpdateEdgePlacements();
  UpdateSideCorners();
  AxisChanged();
}

// Fetched on first use and kept. The result can be null, and the callers test for that.
boost::shared_ptr<OvFont> GLAxis3D::GetAnnotationFont() const {
  if (!annotationFont_) annotationFont_.reset(FTHandler::Instance()->GetFont(GetFontInfo(), nullptr, 0));
  return annotationFont_;
}

// Fills one entry for each ordered pair of sides that meet. Side a is the wall the ticks can lie
// on, side b the one the edge borders; GetOutlineEdges supplies them as far side and near side.
void GLAxis3D::UpdateEdgePlacements() {
  const float bound[6] = {ymax, ymin, zmax, zmin, xmin, xmax};
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      EdgePlacement& p = placements_[a][b];
      p = EdgePlacement();
      if (kSideAxis[a] == kSideAxis[b]) continue;  // equal or opposite sides meet nowhere
      // The three dimensions add up to 3, so the one the edge runs along is what the two sides
      // leave: y (1) and z (2) leave 0, an edge along x.
      const int ax = kSideAxis[a], bx = kSideAxis[b], dim = 3 - ax - bx;
      p.dimension = dim;
      p.origin[dim] = 0.0f;
      // Moves the edge slightly into the box from wall a, so that its line does not lie in the
      // wall's own plane.
      p.origin[ax] = bound[a] + 0.001f * kInward[a][ax];
      p.origin[bx] = bound[b];
      // OrientAnnotationLabel uses this normal to tell on which side of the edge the eye is; it is
      // perpendicular to the edge in both cases.
      if (dim == 2)
        p.facingNormal[0] = 1;
      else
        p.facingNormal[2] = 1;
      const bool atXMin = a == 4 || b == 4, atYMax = a == 0 || b == 0;
      if (dim == 1)
        p.upReference[0] = atXMin ? -1.0f : 1.0f;
      else
        p.upReference[1] = 1;
      p.labelSense = (dim == 1 ? atXMin : atYMax) ? DirectionTypeEnum::Up : DirectionTypeEnum::Down;
      // The inward normal of b lies within wall a, so an unturned tick runs from the edge along
      // that wall.
      for (int k = 0; k < 3; ++k) p.tickDirection[k] = kInward[b][k];
      // A quarter turn about the axis (u x t) must bring the tick onto the
      // outward normal of side a for "Up"; the edge (4, 0) is the exception
      // the stored settings have always shown.
      const Vector3D u = Unit(dim);
      const Vector3D t(p.tickDirection[0], p.tickDirection[1], p.tickDirection[2]);
      // The cross product of u and t is t after a quarter turn about the edge. For a = 0, b = 2
      // the edge runs along x and t is (0, 0, -1), which turns into (0, 1, 0). That is the outward
      // normal of the y max side, so the sense is Up.
      const Vector3D turned(u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x);
      const bool upIsOutward =
          turned.x == -kInward[a][0] && turned.y == -kInward[a][1] && turned.z == -kInward[a][2];
      p.tickSense = upIsOutward ? DirectionTypeEnum::Up : DirectionTypeEnum::Down;
      if (a == 4 && b == 0) p.tickSense = DirectionTypeEnum::Up;
    }
}

void GLAxis3D::UpdateSideCorners() {
  // The four corners of a side share its fixed coordinate. GetOutlineEdges uses the first one as a
  // point on the side's plane, so a wrong sign there would change which edges are chosen.
  const float c[6][4][3] = {
      {{xmax, ymax, zmin}, {xmin, ymax, zmin}, {xmin, ymax, zmax}, {xmax, ymax, zmax}},
      {{xmax, ymin, zmax}, {xmin, ymin, zmax}, {xmin, ymin, zmin}, {xmax, ymin, zmin}},
      {{xmax, ymax, zmax}, {xmin, ymax, zmax}, {xmin, ymin, zmax}, {xmax, ymin, zmax}},
      {{xmax, ymin, zmin}, {xmin, ymin, zmin}, {xmin, ymax, zmin}, {xmax, ymax, zmin}},
      {{xmin, ymax, zmax}, {xmin, ymax, zmin}, {xmin, ymin, zmin}, {xmin, ymin, zmax}},
      {{xmax, ymax, zmin}, {xmax, ymax, zmax}, {xmax, ymin, zmax}, {xmax, ymin, zmin}}};
  for (int s = 0; s < 6; ++s)
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) corners_[s][i][k] = c[s][i][k];
}

// Returns the edges between a side seen from within and one seen from outside, the far side first.
// With a box from -1 to 1 and the eye at (0, 0, 5) just the z max side is near, so its four edges
// are returned. An eye inside the box sees all sides from within and gets no edges, as does a
// missing camera.
std::vector<CubeEdges::Edge> GLAxis3D::GetOutlineEdges() const {
  std::vector<CubeEdges::Edge> edges;
  if (!camera_) return edges;
  const Vector3D P = camera_->Position();
  bool far[6];
  for (int s = 0; s < 6; ++s) {
    const float* q = corners_[s][0];
    // Signed distance of the eye from the side along the inward normal. Above zero the eye looks
    // at the inner face; an eye exactly in the plane counts as near.
    far[s] = kInward[s][0] * (P.x - q[0]) + kInward[s][1] * (P.y - q[1]) + kInward[s][2] * (P.z - q[2]) > 0;
  }
  for (const auto& e : kEdgeOrder)
    if (far[e[0]] && !far[e[1]]) edges.push_back({float(e[0]), float(e[1])});
  return edges;
}

// Maps a scale value to a box coordinate: on a scale of 0 to 10 and a box from -1 to 1 the value
// 2.5 lands on -0.5. Values outside the scale are carried on beyond the box, and an unknown
// dimension returns -99.
float GLAxis3D::ValueToCube(int dimension, const AxisScale& scale, float value) const {
  float cmin, cmax;
  switch (dimension) {
    case 0: cmin = xmin, cmax = xmax; break;
    case 1: cmin = ymin, cmax = ymax; break;
    case 2: cmin = zmin, cmax = zmax; break;
    default: return -99.0f;
  }
  const float span = scale.GetMax() - scale.GetMin();
  // An empty scale has no position along the edge: its values sit at the middle.
  if (span == 0.0f) return (cmin + cmax) / 2;
  return cmin + (cmax - cmin) * (value - scale.GetMin()) / span;
}

// Degrees by which the numbers are swung about their edge. ShownAnnotations and DrawAnnotations
// both read the angle here, so the measured boxes stay where the texts are drawn.
float GLAxis3D::RotateAboutDimension(int sense) {
  switch (sense) {
    case 0: return 270.0f;
    case 2: return 180.0f;
    case 3: return 0.0f;
    default: return 90.0f;
  }
}

// Angle that turns the stored tick direction about the edge. At 0 a tick lies on the far wall, at
// 180 it points away from the box. Up and Down stand across the wall, and tickSense chooses
// between 90 and 270 because a quarter turn leads outwards on some edges and inwards on others.
float GLAxis3D::TickAngle(const EdgePlacement& p) const {
  const bool senseUp = p.tickSense == DirectionTypeEnum::Up;
  switch (GetTickRotation()) {
    case DirectionTypeEnum::Out: return 180.0f;
    case DirectionTypeEnum::In: return 0.0f;
    case DirectionTypeEnum::Down: return senseUp ? 270.0f : 90.0f;
    case DirectionTypeEnum::Up: return senseUp ? 90.0f : 270.0f;
    default: return 0.0f;
  }
}

unsigned GLAxis3D::AnnotationColor() const {
  return GetAnnotationColor() == 0xFFFFFFFFu ? GetColor() : GetAnnotationColor();
}

// Turns a number so that it can be read from the eye's side. r is the eye's signed distance from
// the plane through the edge and t tells whether the camera's up vector agrees with the edge's
// reference; a change of sign in either flips the text by half a turn. Without a camera the label
// stays unrotated and attached at the bottom.
void GLAxis3D::OrientAnnotationLabel(const EdgePlacement& p, OvLabel& label) const {
  label.SetAttachPoint(AttachEnum::Bottom);
  label.SetXRotation(OvLabel::Rotation0);
  label.SetYRotation(OvLabel::Rotation0);
  label.SetZRotation(OvLabel::Rotation0);
  if (!camera_) return;
  const Vector3D P = camera_->Position(), up = camera_->UpVector();
  const float r = p.facingNormal[0] * (P.x - p.origin[0]) + p.facingNormal[1] * (P.y - p.origin[1]) +
                  p.facingNormal[2] * (P.z - p.origin[2]);
  const float t = up.x * p.upReference[0] + up.y * p.upReference[1] + up.z * p.upReference[2];
  const bool down = p.labelSense == DirectionTypeEnum::Down, upSense = p.labelSense == DirectionTypeEnum::Up;
  switch (p.dimension) {
    case 1:
      if ((r > 0 && down) || (r < 0 && upSense)) label.SetXRotation(OvLabel::Rotation180);
      label.SetZRotation(t < 0 ? OvLabel::Rotation270 : OvLabel::Rotation90);
      break;
    case 2:
      label.SetYRotation(((r < 0 && upSense) || (r > 0 && down)) ? OvLabel::Rotation270 : OvLabel::Rotation90);
      if ((t < 0 && upSense) || (t > 0 && down)) label.SetZRotation(OvLabel::Rotation180);
      break;
    default:
      if (!((r < 0 && upSense) || (r > 0 && down))) label.SetYRotation(OvLabel::Rotation180);
      label.SetXRotation(OvLabel::Rotation180);
      if ((t > 0 && upSense) || (t < 0 && down)) label.SetZRotation(OvLabel::Rotation180);
      break;
  }
}

// ---- drawing ---------------------------------------------------------------------------

void GLAxis3D::Draw(PlotTitles* titles) const {
  const auto edges = GetOutlineEdges();
  // Boxes from an earlier view would suppress numbers in this one, so the list starts empty on
  // each pass.
  drawnAnnotations_.clear();
  DrawArrowsAndTitles(titles);
  const auto font = GetAnnotationFont();
  // The title boxes go in before the first edge, which makes the numbers give way to the titles.
  NoteTitleBoxes(titles, font.get(), font && font->Is3D());
  for (const auto& e : edges) DrawEdgeAxis(placements_[e.GetSide1()][e.GetSide2()]);
}

void GLAxis3D::DrawToGLContext(GLContext& context, PlotTitles* titles) const {
  const auto edges = GetOutlineEdges();
  drawnAnnotations_.clear();
  // The context measures and draws with its current font, so it is set to the annotation font
  // before any text is placed.
  if (const auto font = GetAnnotationFont()) context.SetFont(font->GetFontInfo());
  DrawArrowsAndTitlesToGLContext(context, titles);
  NoteTitleBoxes(titles, &const_cast<OvFont&>(context.GetFont()), context.GetFont().Is3D());
  for (const auto& e : edges) DrawEdgeAxisToGLContext(context, placements_[e.GetSide1()][e.GetSide2()]);
}

// Draws for OpenGL picking. The arrows and titles get the name first, the edges the names after it
// in outline order, and the next free name is returned: first 10 with 6 edges uses 10 to 16 and
// returns 17. glLoadName replaces the top of the name stack, so the caller must have pushed a
// name.
unsigned GLAxis3D::DrawWithNames(PlotTitles* titles, unsigned first) const {
  const auto edges = GetOutlineEdges();
  drawnAnnotations_.clear();
  glLoadName(first);
  DrawArrowsAndTitles(titles);
  const auto font = GetAnnotationFont();
  NoteTitleBoxes(titles, font.get(), font && font->Is3D());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    glLoadName(first + 1 + unsigned(i));
    DrawEdgeAxis(placements_[edges[i].GetSide1()][edges[i].GetSide2()]);
  }
  return first + 1 + unsigned(edges.size());
}

// Translates a name back by computing the outline again. The camera and the box must be as they
// were in DrawWithNames, or the same number stands for another edge. With first 10 the name 12
// means the second edge. The sum with the dimension needs the X, Y and Z parts to have consecutive
// values.
PlotPartEnum::Part GLAxis3D::GetPickedPart(unsigned first, unsigned picked) const {
  if (picked == first) return PlotPartEnum::AxisPart;
  const auto edges = GetOutlineEdges();
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (first + 1 + unsigned(i) == picked)
      return PlotPartEnum::Part(PlotPartEnum::AxisX + placements_[edges[i].GetSide1()][edges[i].GetSide2()].dimension);
  return PlotPartEnum::Nothing;
}

namespace {

std::string TitleOf(const AxisScale& s, PlotTitles* titles, int dimension) {
  std::string text = s.GetTitle();
  if (text.empty() && titles) text = titles->GetAxisTitle(dimension);
  return text;
}

}  // namespace

// The arrows start at the corner of the three minima, so a tip differs from that corner in one
// coordinate only.
Vector3D GLAxis3D::ArrowTip(int dimension) const {
  switch (dimension) {
    case 0: return Vector3D(xmax + arrowExtension_, ymin, zmin);
    case 1: return Vector3D(xmin, ymax + arrowExtension_, zmin);
    default: return Vector3D(xmin, ymin, zmax + arrowExtension_);
  }
}

void GLAxis3D::NoteTitleBoxes(PlotTitles* titles, OvFont* font, bool geometric) const {
  // Boxes are noted under the same conditions as the titles are drawn, or numbers would avoid a
  // title that is not there. The camera is needed for the projection.
  if (!IsAxisArrowsVisible() || !font || !camera_) return;
  for (int d = 0; d < 3; ++d) {
    const AxisScale& s = GetAxis(d);
    const std::string text = TitleOf(s, titles, d);
    if (!s.IsVisible() || !s.IsTitleVisible() || text.empty()) continue;
    const Vector3D tip = ArrowTip(d);
    // Bitmap and billboarded texts face the viewer and hang beside their anchor; another text is
    // taken as centred on it.
    const bool facing = !geometric || GetFontInfo().billboarded;
    const AttachEnum::AttachPoint attach = facing ? OvLabel::CalculateQuadrant(camera_, tip) : AttachEnum::Center;
    drawnAnnotations_.push_back(TextBoxOnScreen(text, tip, attach, kTitleDistance, *font, geometric));
  }
}

void GLAxis3D::DrawArrowsAndTitles(PlotTitles* titles) const {
  if (!IsAxisArrowsVisible()) return;
  // The saved groups bring back the polygon mode, blending, lighting and depth test. The current
  // colour is not among them, so the edges set their own.
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glPushMatrix();
  glTranslatef(xmin, ymin, zmin);
  const unsigned c = GetAxisArrowsColor();
  // The lengths run from the minimum corner the matrix was moved to: xmin + (xmax - xmin +
  // arrowExtension_) is the x that ArrowTip returns, so the titles meet the drawn tips.
  OvPlot::DrawAxis(Vector3D(xmax - xmin + arrowExtension_, ymax - ymin + arrowExtension_, zmax - zmin + arrowExtension_),
                   c, GetAxis(0).IsVisible(), c, GetAxis(1).IsVisible(), c, GetAxis(2).IsVisible());
  glPopMatrix();
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  // The titles hang off the arrows' tips, outside the cube: after a turn a
  // tip lies behind the walls, and a depth-tested title went with it.
  glDisable(GL_DEPTH_TEST);
  glSetColor(AnnotationColor(), 1.0f);
  OvLabel label;
  label.SetDistance(Vector3D(kTitleDistance, 0, 0));
  label.SetFontInfo(GetFontInfo());
  label.SetFont(GetAnnotationFont());
  for (int d = 0; d < 3; ++d) {
    const AxisScale& s = GetAxis(d);
    const std::string text = TitleOf(s, titles, d);
    if (!s.IsVisible() || !s.IsTitleVisible() || text.empty()) continue;
    const Vector3D tip = ArrowTip(d);
    // The attach point depends on where the tip is seen, so it is worked out for each title before
    // it is rendered.
    label.SetAttachPoint(OvLabel::CalculateQuadrant(camera_, tip));
    label.Render(text, tip, GetFontScaleFactor(), camera_);
  }
  glPopAttrib();
}

// Counterpart of DrawArrowsAndTitles for a GLContext. A change to positions, conditions or state
// belongs in both, and NoteTitleBoxes must agree with them.
void GLAxis3D::DrawArrowsAndTitlesToGLContext(GLContext& context, PlotTitles* titles) const {
  if (!IsAxisArrowsVisible()) return;
  context.PushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  context.PushMatrix();
  context.Translate(xmin, ymin, zmin);
  const unsigned c = GetAxisArrowsColor();
  context.DrawAxis(Vector3D(xmax - xmin + arrowExtension_, ymax - ymin + arrowExtension_, zmax - zmin + arrowExtension_),
                   c, GetAxis(0).IsVisible(), c, GetAxis(1).IsVisible(), c, GetAxis(2).IsVisible());
  context.PopMatrix();
  context.Disable(GL_BLEND);
  context.Disable(GL_LIGHTING);
  context.Disable(GL_DEPTH_TEST);
  context.SetColor(AnnotationColor(), 1.0f);
  OvLabel label;
  label.SetDistance(Vector3D(kTitleDistance, 0, 0));
  label.SetFontInfo(GetFontInfo());
  for (int d = 0; d < 3; ++d) {
    const AxisScale& s = GetAxis(d);
    const std::string text = TitleOf(s, titles, d);
    if (!s.IsVisible() || !s.IsTitleVisible() || text.empty()) continue;
    const Vector3D tip = ArrowTip(d);
    label.SetAttachPoint(OvLabel::CalculateQuadrant(camera_, tip));
    label.RenderToGLContext(context, text, tip, GetFontScaleFactor(), camera_);
  }
  context.PopAttrib();
}

void GLAxis3D::TickSegments(const EdgePlacement& p, std::vector<float>& points) const {
  if (!IsTicksVisible()) return;
  const AxisScale& s = GetAxis(p.dimension);
  const Vector3D u = Unit(p.dimension);
  auto add = [&](const std::vector<float>& ticks, float size) {
    for (float v : ticks) {
      const float w = ValueToCube(p.dimension, s, v);
      const float a[3] = {w * u.x, w * u.y, w * u.z};
      for (int k = 0; k < 3; ++k) points.push_back(a[k]);
      for (int k = 0; k < 3; ++k) points.push_back(a[k] + size * p.tickDirection[k]);
    }
  };
  add(s.GetScaleDivision().MajorTicks(), GetTickSize());
  if (IsMinorTicksVisible()) add(s.GetScaleDivision().MinorTicks(), GetMinorTickSize());
}

void GLAxis3D::DrawEdgeAxis(const EdgePlacement& p) const {
  const AxisScale& s = GetAxis(p.dimension);
  if (!s.IsVisible()) return;
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glLineWidth(GetLineWidth());
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glSetColor(GetColor(), 1.0f);
  const Vector3D u = Unit(p.dimension);
  glPushMatrix();
  glTranslatef(p.origin[0], p.origin[1], p.origin[2]);
  const float lo = ValueToCube(p.dimension, s, s.GetMin()), hi = ValueToCube(p.dimension, s, s.GetMax());
  glBegin(GL_LINES);
  glVertex3f(lo * u.x, lo * u.y, lo * u.z);
  glVertex3f(hi * u.x, hi * u.y, hi * u.z);
  glEnd();
  // Turns just the ticks; the axis line lies on the rotation axis and has been drawn already.
  glRotatef(TickAngle(p), u.x, u.y, u.z);
  std::vector<float> points;
  TickSegments(p, points);
  if (!points.empty()) {
    glBegin(GL_LINES);
    for (std::size_t i = 0; i + 2 < points.size() + 0; i += 3) glVertex3f(points[i], points[i + 1], points[i + 2]);
    glEnd();
  }
  // The edge's matrix goes before the numbers are drawn, because DrawAnnotations applies the
  // origin and its own angle itself.
  glPopMatrix();
  glSetColor(GetAnnotationColor(), 1.0f);
  DrawAnnotations(p, nullptr);
  glPopAttrib();
}

// Counterpart of DrawEdgeAxis for a GLContext, with the same order of line, turn, ticks and
// numbers.
void GLAxis3D::DrawEdgeAxisToGLContext(GLContext& context, const EdgePlacement& p) const {
  const AxisScale& s = GetAxis(p.dimension);
  if (!s.IsVisible()) return;
  context.PushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  context.Disable(GL_BLEND);
  context.Disable(GL_LINE_STIPPLE);
  context.Disable(GL_CULL_FACE);
  context.Disable(GL_LIGHTING);
  context.SetLineWidth(GetLineWidth());
  context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  context.SetColor(GetColor(), 1.0f);
  const Vector3D u = Unit(p.dimension);
  context.PushMatrix();
  context.Translate(p.origin[0], p.origin[1], p.origin[2]);
  const float lo = ValueToCube(p.dimension, s, s.GetMin()), hi = ValueToCube(p.dimension, s, s.GetMax());
  context.DrawLine(lo * u.x, lo * u.y, lo * u.z, hi * u.x, hi * u.y, hi * u.z);
  context.Rotate(TickAngle(p), u.x, u.y, u.z);
  std::vector<float> points;
  TickSegments(p, points);
  if (!points.empty()) {
    const int count = int(points.size() / 3);
    std::vector<unsigned> pairs;
    // Points 2k and 2k + 1 form one tick, so count points make count / 2 lines.
    for (int k = 0; k < count / 2; ++k) pairs.push_back(unsigned(2 * k)), pairs.push_back(unsigned(2 * k + 1));
    auto* pts = reinterpret_cast<float(*)[3]>(points.data());
    context.LPtoDP(pts, count);
    context.DrawLines(pts, reinterpret_cast<unsigned(*)[2]>(pairs.data()), count / 2);
  }
  context.PopMatrix();
  context.SetColor(GetAnnotationColor(), 1.0f);
  DrawAnnotations(p, &context);
  context.PopAttrib();
}

namespace {

// A tick number's anchor relative to its edge's origin, before the edge's
// turn about its own axis.
Vector3D AnnotationOffset(int dimension, float along, float distance) {
  // The distance is laid off at right angles to the edge. A turn about the edge then swings the
  // number around it and does not slide it along.
  switch (dimension) {
    case 0: return Vector3D(along, distance, 0);
    case 1: return Vector3D(-distance, along, 0);
    default: return Vector3D(0, distance, along);
  }
}

// v turned by degrees about the unit axis u (as glRotate turns it).
Vector3D TurnedAbout(const Vector3D& v, const Vector3D& u, float degrees) {
  // Splits v into its part along u, which stays, and the rest, which turns. (0, 1, 0) turned by 90
  // degrees about (1, 0, 0) gives (0, 0, 1).
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
  const double cx = u.y * v.z - u.z * v.y, cy = u.z * v.x - u.x * v.z, cz = u.x * v.y - u.y * v.x;
  return Vector3D(float(v.x * c + cx * s + u.x * dot * (1 - c)), float(v.y * c + cy * s + u.y * dot * (1 - c)),
                  float(v.z * c + cz * s + u.z * dot * (1 - c)));
}

// Boxes meet when they overlap in both directions after being widened by the clearance. A gap of
// exactly the clearance is enough: spans 0 to 10 and 12 to 20 stay apart at clearance 2 and meet
// at 3.
bool Meet(const GLAxis3D::ScreenBox& a, const GLAxis3D::ScreenBox& b, float clearance) {
  return a.left < b.right + clearance && b.left < a.right + clearance && a.bottom < b.top + clearance &&
         b.bottom < a.top + clearance;
}

}  // namespace

// Estimates the window rectangle a text will cover. The camera is used without a check, so callers
// must have tested it.
GLAxis3D::ScreenBox GLAxis3D::TextBoxOnScreen(const std::string& text, const Vector3D& at,
                                              AttachEnum::AttachPoint attach, float distance, OvFont& font,
                                              bool geometric) const {
  float w = 0, h = 0;
  font.GetTextSize(text, w, h);
  const Vector3D win = camera_->ProjectedCoordinatesOf(at);
  const float perPixel = camera_->PixelGLRatio(at);
  // The label's distance from its anchor, across the screen: away from the
  // anchor on the east side, towards the east otherwise.
  const float shift = attach == AttachEnum::Center || perPixel <= 0 ? 0.0f
                      : AttachEnum::IsAttachedEast(attach)           ? -distance / perPixel
                                                                     : distance / perPixel;
  if (geometric) {
    // The text is scaled into the scene: its size on the screen shrinks
    // with its distance from the eye.
    const float scale = GetFontScaleFactor() != 0.0f ? GetFontScaleFactor() : 1.0f;
    // perPixel is the scene length of one pixel at the anchor. A text 20 wide at scale 0.01 is 0.2
    // long in the scene and covers 40 pixels where a pixel is 0.005.
    if (perPixel > 0) w = w * scale / perPixel, h = h * scale / perPixel;
  }
  // A text facing the viewer hangs from its anchor by its attach point: its
  // box lies beside the anchor, not around it. Window rows run down the
  // screen.
  const float across = AttachEnum::IsAttachedWest(attach) ? 0.5f : AttachEnum::IsAttachedEast(attach) ? -0.5f : 0.0f;
  const float down = AttachEnum::IsAttachedNorth(attach) ? 0.5f : AttachEnum::IsAttachedSouth(attach) ? -0.5f : 0.0f;
  // A text attached at its west side begins at the anchor: anchor 100 and width 40 put the centre
  // at 120 and the box from 100 to 140.
  const float cx = win.x + shift + across * w, cy = win.y + down * h;
  // Meet needs the two bounds of a direction in rising order, so the smaller window row goes in as
  // the bottom.
  return ScreenBox{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

// Returns one flag per major tick and adds the boxes of the shown numbers to taken. Without a
// camera nothing can be projected: all numbers are shown and none is noted.
std::vector<bool> GLAxis3D::ShownAnnotations(const EdgePlacement& p, OvFont& font, bool geometric,
                                             std::vector<ScreenBox>& taken) const {
  const AxisScale& s = GetAxis(p.dimension);
  const auto& majors = s.GetScaleDivision().MajorTicks();
  const std::size_t n = majors.size();
  std::vector<bool> shown(n, true);
  if (!camera_ || n == 0) return shown;
  const Vector3D origin(p.origin[0], p.origin[1], p.origin[2]);
  const Vector3D u = Unit(p.dimension);
  const float angle = RotateAboutDimension(p.labelSense);
  // A number facing the viewer hangs from its anchor by the edge's attach
  // point, as DrawAnnotations places it (away from the scene's centre). A
  // text in a fixed orientation is taken as centred on its anchor.
  const bool facing = !geometric || GetFontInfo().billboarded;
  const AttachEnum::AttachPoint attach = facing ? OvLabel::CalculateQuadrant(camera_, origin) : AttachEnum::Center;
  std::vector<ScreenBox> boxes(n);
  float height = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Vector3D o = AnnotationOffset(p.dimension, ValueToCube(p.dimension, s, majors[i]), GetAnnotationDistance());
    // Geometric numbers are drawn in the edge's turned frame, so the anchor is turned the same way
    // here before it is projected.
    if (geometric) o = TurnedAbout(o, u, angle);
    const Vector3D at(origin.x + o.x, origin.y + o.y, origin.z + o.z);
    boxes[i] = TextBoxOnScreen(TickText(majors[i]), at, attach, 0.0f, font, geometric);
    height = std::max(height, boxes[i].top - boxes[i].bottom);
  }
  // Numbers closer than a third of their height (two pixels at least) read
  // as one: "-20" beside "0" read "200".
  const float gap = std::max(2.0f, height / 3.0f);
  // Where the edge is seen short (end-on, or far off in perspective) its
  // numbers are thinned evenly, every second, third... one, never by
  // leaving out single ones: "-3 -1 1 2 3" reads as a fault of the scale.
  // Of the ways to take every k-th, the one with most numbers, then the one
  // through 0.
  std::vector<bool> best;
  // Tries every number first, then every second, and so on. A step of n leaves single numbers,
  // which have no neighbour to meet, so best is filled at the latest then. With -2 to 3 and a step
  // of 2, the picks -2 0 2 and -1 1 3 count the same and the one through 0 wins.
  for (std::size_t k = 1; k <= n && best.empty(); ++k) {
    std::size_t bestCount = 0;
    bool bestHasZero = false;
    for (std::size_t r = 0; r < k; ++r) {
      std::vector<bool> pick(n, false);
      bool clear = true, hasZero = false;
      // n serves as the mark for no number picked yet, since it is not a valid index.
      std::size_t count = 0, last = n;
      for (std::size_t i = r; i < n && clear; i += k) {
        // Comparing with the last picked number is enough along an edge, where neighbours are the
        // closest.
        if (last != n && Meet(boxes[last], boxes[i], gap)) clear = false;
        pick[i] = true, last = i, ++count;
        hasZero |= majors[i] == 0.0f;
      }
      if (!clear) continue;
      if (best.empty() || count > bestCount || (count == bestCount && hasZero && !bestHasZero))
        best = pick, bestCount = count, bestHasZero = hasZero;
    }
  }
  // The numbers of the edges drawn before stand a whole number's height
  // off: where two edges' columns meet at a corner, "3 4" and "3 2 1" ran
  // on as one column "3 4 3 2 1". The end of this edge gives way.
  const float apart = std::max(gap, height);
  // Taken before this edge adds its own boxes: they were already spaced by the smaller gap and
  // must not be tested against the wider one.
  const std::size_t before = taken.size();
  for (std::size_t i = 0; i < n; ++i) {
    shown[i] = best[i];
    for (std::size_t j = 0; j < before && shown[i]; ++j)
      if (Meet(boxes[i], taken[j], apart)) shown[i] = false;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (shown[i]) taken.push_back(boxes[i]);
  return shown;
}

// Draws the numbers of one edge, through the context or, when it is null, straight to OpenGL.
// Bitmap texts get a full scene position and the camera; geometric texts are placed in a frame
// that is moved and turned with the edge.
void GLAxis3D::DrawAnnotations(const EdgePlacement& p, GLContext* context) const {
  const AxisScale& s = GetAxis(p.dimension);
  const auto& majors = s.GetScaleDivision().MajorTicks();
  if (majors.empty()) return;
  const auto font = GetAnnotationFont();
  OvLabel label;
  label.SetFontInfo(GetFontInfo());
  label.SetFont(font);
  const float d = GetAnnotationDistance();
  auto offset = [&](float w) { return AnnotationOffset(p.dimension, w, d); };
  const Vector3D origin(p.origin[0], p.origin[1], p.origin[2]);
  const bool geometric = context ? context->GetFont().Is3D() : (font && font->Is3D());
  OvFont* measuring = context ? &const_cast<OvFont&>(context->GetFont()) : font.get();
  // Without a font to measure there are no boxes, so every number is shown. Otherwise this call
  // also extends drawnAnnotations_ for the edges still to come.
  const std::vector<bool> shown =
      measuring ? ShownAnnotations(p, *measuring, geometric, drawnAnnotations_) : std::vector<bool>(majors.size(), true);
  std::size_t index = 0;
  if (!geometric) {
    label.SetAttachPoint(OvLabel::CalculateQuadrant(camera_, origin));
    for (float v : majors) {
      // The index advances for skipped numbers too, which keeps the flags in step with the ticks.
      if (!shown[index++]) continue;
      const Vector3D o = offset(ValueToCube(p.dimension, s, v));
      const Vector3D at(origin.x + o.x, origin.y + o.y, origin.z + o.z);
      if (context)
        label.RenderToGLContext(*context, TickText(v), at, GetFontScaleFactor(), camera_);
      else
        label.Render(TickText(v), at, GetFontScaleFactor(), camera_);
    }
    return;
  }
  OrientAnnotationLabel(p, label);
  // Must follow OrientAnnotationLabel, which sets the attach point to the bottom. ShownAnnotations
  // assumes the point chosen here for billboarded texts.
  if (GetFontInfo().billboarded) label.SetAttachPoint(OvLabel::CalculateQuadrant(camera_, origin));
  const Vector3D u = Unit(p.dimension);
  const float angle = RotateAboutDimension(p.labelSense);
  if (context) {
    context->PushMatrix();
    context->Translate(origin.x, origin.y, origin.z);
    context->Rotate(angle, u.x, u.y, u.z);
  } else {
    glPushMatrix();
    glTranslatef(origin.x, origin.y, origin.z);
    glRotatef(angle, u.x, u.y, u.z);
  }
  for (float v : majors) {
    if (!shown[index++]) continue;
    const Vector3D o = offset(ValueToCube(p.dimension, s, v));
    if (context) {
      context->PushMatrix();
      // The matrix already holds the origin and the turn, so the offset alone is passed, and no
      // camera with it.
      label.RenderToGLContext(*context, TickText(v), o, GetFontScaleFactor(), nullptr);
      // A push and pop around each number keep matrix changes made by one label from reaching the
      // next.
      context->PopMatrix();
    } else {
      glPushMatrix();
      label.Render(TickText(v), o, GetFontScaleFactor(), nullptr);
      glPopMatrix();
    }
  }
  if (context)
    context->PopMatrix();
  else
    glPopMatrix();
}

}  // namespace OvPlot
