/*
 * Draws the box of a 3D plot: filled walls, the tick grid on the walls behind the data, then the
 * axes. UpdateSides turns the limits of the axes into the wall corners in corners_, first from
 * SetAxis and again on each AxisChanged signal; GetBackSideValues tests these corners against the
 * camera position, and GridLines makes the lines for the walls it picks. Draw does this with
 * OpenGL calls and DrawToGLContext with a GLContext, so a change to the look of one usually needs
 * the same change in the other. Without a camera neither draws anything.
 */
#include "glplot/plots/GLCube3D.h"

#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

namespace OvPlot {

namespace {

// Normals pointing into the box, by side number: 0 is the ymax wall, 1 ymin, 2 zmax, 3 zmin, 4
// xmin, 5 xmax. The corner table in UpdateSides and the switch in GridLines use the same numbers,
// so the three must change together.
const float kCubeInward[6][3] = {{0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};

const float* WallNormals() {
  static float normals[72];
  // The initialiser of a static runs once, so the table is filled on the first call only. Each
  // normal is repeated for the four corners of its wall: 6 * 4 * 3 = 72 floats, with side 4
  // starting at index 48.
  static const bool filled = [] {
    for (int s = 0; s < 6; ++s)
      for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k) normals[(s * 4 + v) * 3 + k] = kCubeInward[s][k];
    return true;
  }();
  (void)filled;
  return normals;
}

const unsigned* WallIndices() {
  static const unsigned indices[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                       12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  return indices;
}

constexpr unsigned kDefaultSideColor = 0xA0A0A0;

}  // namespace

// ---- settings ---------------------------------------------------------------------------

void Cube3D::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("GridColor")) gridColor_ = GetAttributeColor(node, "GridColor");
  if (node.HasAttribute("SideColor")) sideColor_ = GetAttributeColor(node, "SideColor");
  if (node.HasAttribute("ShowSides")) sidesVisible_ = node.GetBoolAttribute("ShowSides");
  if (node.HasAttribute("GridLinesVisible")) gridVisible_ = node.GetBoolAttribute("GridLinesVisible");
  if (node.HasAttribute("MinorGridLinesVisible"))
    minorGridVisible_ = node.GetBoolAttribute("MinorGridLinesVisible");
  node.TryGetFloat("GridLineWidth", gridWidth_);
  node.TryGetEnum("LineStyle", LineStyleEnum::kCount, gridStyle_);
}

void Cube3D::SaveToConfig(ConfigNode& node) const {
  SetAttributeColor(node, "GridColor", gridColor_);
  SetAttributeColor(node, "SideColor", sideColor_);
  node.SetBoolAttribute("ShowSides", sidesVisible_);
  node.SetBoolAttribute("GridLinesVisible", gridVisible_);
  node.SetBoolAttribute("MinorGridLinesVisible", minorGridVisible_);
  node.SetFloatAttribute("GridLineWidth", gridWidth_);
  node.SetIntAttribute("LineStyle", int(gridStyle_));
}

// ---- drawing ----------------------------------------------------------------------------

GLCube3D::~GLCube3D() { connection_.disconnect(); }

void GLCube3D::SetAxis(const boost::shared_ptr<GLAxis3D>& axes) {
  axes_ = axes;
  UpdateSides();
  if (!axes_) return;
  axes_->SetAnnotationFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(axes_->GetFontInfo(), nullptr, 0)));
  connection_.disconnect();
  // The slot captures this, and axes shared with others may outlive the cube, which is why the
  // destructor disconnects.
  connection_ = axes_->AxisChanged.connect([this] { UpdateSides(); });
}

void GLCube3D::UpdateSides() {
  if (!axes_) return;
  const GLAxis3D& a = *axes_;
  // Moves each wall outward a little, so that its fill does not share a depth with the grid lines:
  // with ymax 0.5 the wall lies at 0.501 and its lines at 0.5.
  const float e = 0.001f;
  const float Y0 = a.ymax + e, Y1 = a.ymin - e, Z2 = a.zmax + e, Z3 = a.zmin - e, X4 = a.xmin - e, X5 = a.xmax + e;
  // Each wall's corners run clockwise seen from inside the box; both draw paths declare clockwise
  // as the front, so another order here would make culling drop the wrong walls.
  const float c[6][4][3] = {
      {{a.xmax, Y0, a.zmin}, {a.xmin, Y0, a.zmin}, {a.xmin, Y0, a.zmax}, {a.xmax, Y0, a.zmax}},
      {{a.xmax, Y1, a.zmax}, {a.xmin, Y1, a.zmax}, {a.xmin, Y1, a.zmin}, {a.xmax, Y1, a.zmin}},
      {{a.xmax, a.ymax, Z2}, {a.xmin, a.ymax, Z2}, {a.xmin, a.ymin, Z2}, {a.xmax, a.ymin, Z2}},
      {{a.xmax, a.ymin, Z3}, {a.xmin, a.ymin, Z3}, {a.xmin, a.ymax, Z3}, {a.xmax, a.ymax, Z3}},
      {{X4, a.ymax, a.zmax}, {X4, a.ymax, a.zmin}, {X4, a.ymin, a.zmin}, {X4, a.ymin, a.zmax}},
      {{X5, a.ymax, a.zmin}, {X5, a.ymax, a.zmax}, {X5, a.ymin, a.zmax}, {X5, a.ymin, a.zmin}}};
  for (int s = 0; s < 6; ++s)
    for (int v = 0; v < 4; ++v)
      for (int k = 0; k < 3; ++k) corners_[(s * 4 + v) * 3 + k] = c[s][v][k];
}

void GLCube3D::GetBackSides(std::vector<CubeEdges::CubeSide>& sides) const {
  std::vector<float> values;
  GetBackSideValues(values);
  for (float v : values) sides.push_back(CubeEdges::SideFromValue(v));
}

void GLCube3D::GetBackSideValues(std::vector<float>& sides) const {
  if (!camera_) return;
  const Vector3D P = camera_->Position();
  for (int s = 0; s < 6; ++s) {
    const float* q = &corners_[s * 12];
    // Positive when the camera is on the inner side of the wall's plane. With walls at y = 0.501
    // and -0.501 and the camera at y = 3, side 0 gives -(3 - 0.501) = -2.499 and is left out,
    // while side 1 gives 3 + 0.501 = 3.501 and is taken. A camera inside the box gets all six.
    if (kCubeInward[s][0] * (P.x - q[0]) + kCubeInward[s][1] * (P.y - q[1]) + kCubeInward[s][2] * (P.z - q[2]) > 0)
      sides.push_back(float(s));
  }
}

unsigned GLCube3D::GridColor() const {
  // 0xFFFFFFFF means no colour of its own: the grid then takes the axes' colour, or black without
  // axes.
  if (GetGridColor() != 0xFFFFFFFFu) return GetGridColor();
  return axes_ ? axes_->GetColor() : 0u;
}

void GLCube3D::GridLines(int side, std::vector<float>& points) const {
  if (!axes_) return;
  const GLAxis3D& a = *axes_;
  auto ticks = [&](int d) {
    const auto& div = a.GetAxis(d).GetScaleDivision();
    std::vector<float> t = div.MajorTicks();
    if (IsMinorGridLinesVisible()) t.insert(t.end(), div.MinorTicks().begin(), div.MinorTicks().end());
    // Brings the ticks from axis values to the box coordinates that xmin to zmax are given in. t
    // is a copy, so the axis keeps its own ticks.
    for (float& v : t) v = a.ValueToCube(d, a.GetAxis(d), v);
    return t;
  };
  auto line = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
    for (float v : {x1, y1, z1, x2, y2, z2}) points.push_back(v);
  };
  // Each wall holds one coordinate fixed and gets a line per tick of the two other axes (0 is x, 1
  // y, 2 z): three x ticks and two z ticks give side 0 five lines, ten points, 30 floats.
  switch (side) {
    case 0:
    case 1: {
      const float y = side == 0 ? a.ymax : a.ymin;
      for (float x : ticks(0)) line(x, y, a.zmin, x, y, a.zmax);
      for (float z : ticks(2)) line(a.xmin, y, z, a.xmax, y, z);
      break;
    }
    case 2:
    case 3: {
      const float z = side == 2 ? a.zmax : a.zmin;
      for (float x : ticks(0)) line(x, a.ymin, z, x, a.ymax, z);
      for (float y : ticks(1)) line(a.xmin, y, z, a.xmax, y, z);
      break;
    }
    default: {
      const float x = side == 4 ? a.xmin : a.xmax;
      for (float z : ticks(2)) line(x, a.ymin, z, x, a.ymax, z);
      for (float y : ticks(1)) line(x, y, a.zmin, x, y, a.zmax);
      break;
    }
  }
}

void GLCube3D::Draw(PlotTitles* titles) {
  if (!camera_) return;
  DrawCube();
  if (axes_) axes_->Draw(titles);
}

void GLCube3D::DrawToGLContext(GLContext& context, PlotTitles* titles) {
  if (!camera_) return;
  DrawCubeToGLContext(context);
  if (axes_) axes_->DrawToGLContext(context, titles);
}

void GLCube3D::DrawCube() {
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  if (IsCubeSidesVisible()) {
    // The walls show their colour as it is set, unlit: lit, they would take
    // the diffuse material the axis arrows leave behind (colour material
    // tracks the ambient colour only), and a vector picture, lit its own
    // way, would show them in another colour again.
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glSetColor(GetSideColor() == 0xFFFFFFFFu ? kDefaultSideColor : GetSideColor(), 1.0f);
    glVertexPointer(3, GL_FLOAT, 0, corners_);
    glNormalPointer(GL_FLOAT, 0, WallNormals());
    glDrawElements(GL_QUADS, 24, GL_UNSIGNED_INT, WallIndices());
    glFrontFace(GL_CCW);
  }
  if (IsGridLinesVisible()) {
    std::vector<float> back;
    GetBackSideValues(back);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glSetColor(GridColor(), 1.0f);
    glLineWidth(GetGridLineWidth());
    glSetLineStyle(GetGridLineStyle());
    for (float s : back) {
      std::vector<float> points;
      GridLines(int(s), points);
      glPushMatrix();
      glBegin(GL_LINES);
      for (std::size_t i = 0; i + 2 < points.size(); i += 3) glVertex3f(points[i], points[i + 1], points[i + 2]);
      glEnd();
      glPopMatrix();
    }
  }
  glPopAttrib();
}

void GLCube3D::DrawCubeToGLContext(GLContext& context) {
  context.PushAttrib(GL_ENABLE_BIT);
  if (IsCubeSidesVisible()) {
    context.Disable(GL_LIGHTING);
    context.Enable(GL_CULL_FACE);
    context.SetPolygonFrontFace(GLContext::Clockwise);
    context.SetPolygonMode(SymbolDrawStyleEnum::Fill);
    context.SetColor(GetSideColor() == 0xFFFFFFFFu ? kDefaultSideColor : GetSideColor(), 1.0f);
    // A flat picture takes the back walls as one polygon each, behind the
    // whole scene; otherwise the walls are drawn and culled as quads.
    std::vector<float> back;
    GetBackSideValues(back);
    // Stays true only when DrawBackdrop accepts each back wall. The first refusal, or no back wall
    // at all, sends all 24 corners to DrawQuads instead.
    bool flat = !back.empty();
    for (float s : back)
      if (!context.DrawBackdrop(reinterpret_cast<const float(*)[3]>(&corners_[int(s) * 12]), 4)) {
        flat = false;
        break;
      }
    if (!flat)
      context.DrawQuads(reinterpret_cast<float(*)[3]>(corners_),
                        reinterpret_cast<float(*)[3]>(const_cast<float*>(WallNormals())),
                        const_cast<unsigned*>(WallIndices()), 24);
    context.SetPolygonFrontFace(GLContext::CounterClockwise);
  }
  if (IsGridLinesVisible()) {
    std::vector<float> back;
    GetBackSideValues(back);
    context.Disable(GL_LIGHTING);
    context.SetPolygonMode(SymbolDrawStyleEnum::Wireframe);
    context.SetColor(GridColor(), 1.0f);
    context.SetLineWidth(GetGridLineWidth());
    context.SetLineStipple(GetGridLineStyle());
    for (float s : back) {
      std::vector<float> points;
      GridLines(int(s), points);
      context.PushMatrix();
      const int count = int(points.size() / 3);
      if (count >= 2) {
        std::vector<unsigned> pairs;
        // Points 0 and 1 make the first line, 2 and 3 the second, so four points give the pairs
        // (0,1) and (2,3).
        for (int k = 0; k < count / 2; ++k) pairs.push_back(unsigned(2 * k)), pairs.push_back(unsigned(2 * k + 1));
        auto* pts = reinterpret_cast<float(*)[3]>(points.data());
        context.LPtoDP(pts, count);
        context.DrawLines(pts, reinterpret_cast<unsigned(*)[2]>(pairs.data()), count / 2);
      }
      context.PopMatrix();
    }
  }
  context.PopAttrib();
}

}  // namespace OvPlot
