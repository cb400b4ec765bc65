#include "glplot/axes/GLAxis3D.h"
#include "glplot/base/Quaternion.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/styles/OvLabel.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace OvPlot;

namespace {

Camera AxisCameraAt(Vector3D eye) {
  Camera c;
  c.SetScreenWidthAndHeight(300, 300);
  c.SetSceneCenter(Vector3D(0, 0, 0));
  c.SetPosition(eye);
  c.LookAt(Vector3D(0, 0, 0));
  c.ComputeProjectionMatrix();
  c.ComputeModelViewMatrix();
  return c;
}

std::vector<std::pair<int, int>> Pairs(const std::vector<CubeEdges::Edge>& edges) {
  std::vector<std::pair<int, int>> out;
  for (const auto& e : edges) out.emplace_back(e.GetSide1(), e.GetSide2());
  return out;
}

// The tick direction after the axis' turn about its own dimension.
std::array<float, 3> Turned(const GLAxis3D::EdgePlacement& p, float degrees) {
  const double a = degrees * M_PI / 180.0;
  double u[3] = {0, 0, 0};
  u[p.dimension] = 1;
  const double t[3] = {p.tickDirection[0], p.tickDirection[1], p.tickDirection[2]};
  const double cx = u[1] * t[2] - u[2] * t[1], cy = u[2] * t[0] - u[0] * t[2], cz = u[0] * t[1] - u[1] * t[0];
  return {float(std::round(t[0] * std::cos(a) + cx * std::sin(a))), float(std::round(t[1] * std::cos(a) + cy * std::sin(a))),
          float(std::round(t[2] * std::cos(a) + cz * std::sin(a)))};
}

}  // namespace

TEST(CubeEdges, SideFromValueIsExact) {
  EXPECT_EQ(CubeEdges::SideFromValue(2.0f), CubeEdges::ZMaxSide);
  EXPECT_EQ(CubeEdges::SideFromValue(2.5f), CubeEdges::YMaxSide);
  EXPECT_EQ(CubeEdges::SideFromValue(7.0f), CubeEdges::YMaxSide);
  EXPECT_EQ(CubeEdges::SideFromValue(5.0f), CubeEdges::XMaxSide);
}

TEST(GLAxis3D, OutlineEdgesFromAnEyeInGeneralPosition) {
  Camera cam = AxisCameraAt(Vector3D(2, 3, 4));
  GLAxis3D axis(&cam);
  EXPECT_EQ(Pairs(axis.GetOutlineEdges()),
            (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {3, 0}, {3, 5}, {4, 0}, {4, 2}}));
  // Two edges along each dimension.
  int per[3] = {0, 0, 0};
  for (const auto& e : axis.GetOutlineEdges()) ++per[axis.GetPlacement(e.GetSide1(), e.GetSide2()).dimension];
  EXPECT_EQ(per[0], 2);
  EXPECT_EQ(per[1], 2);
  EXPECT_EQ(per[2], 2);
  // From inside the cube there is no outline.
  Camera inside = AxisCameraAt(Vector3D(0.1f, 0.2f, 0.3f));
  axis.SetCamera(&inside);
  EXPECT_TRUE(axis.GetOutlineEdges().empty());
}

TEST(GLAxis3D, ProportionsMoveThePlacementsAndSignalOnce) {
  GLAxis3D axis(nullptr);
  int changed = 0;
  axis.AxisChanged.connect([&] { ++changed; });
  axis.SetAxisProportions(2, 1, 0.5f);
  EXPECT_EQ(changed, 1);
  const auto& p = axis.GetPlacement(0, 2);
  EXPECT_EQ(p.dimension, 0);
  EXPECT_FLOAT_EQ(p.origin[0], 0.0f);
  EXPECT_FLOAT_EQ(p.origin[1], 0.999f);
  EXPECT_FLOAT_EQ(p.origin[2], 0.5f);
  EXPECT_EQ(axis.xmax, 2.0f);
  EXPECT_EQ(axis.zmin, -0.5f);
  EXPECT_EQ(axis.GetSideCorners(4)[0][0], -2.0f);
  // Equal and opposite sides have no edge.
  EXPECT_EQ(axis.GetPlacement(0, 1).tickSense, 0);
  EXPECT_EQ(axis.GetPlacement(3, 3).dimension, 0);
  std::unique_ptr<Axis> copy(axis.Clone());
  auto* c = dynamic_cast<GLAxis3D*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetPlacement(0, 2).origin[2], 0.5f);
  c->SetAxisProportions(1, 1, 1);
  EXPECT_EQ(changed, 1);
}

TEST(GLAxis3D, TickUpPointsOutOfSideAExceptOnOneEdge) {
  GLAxis3D axis(nullptr);
  int edges = 0;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      const auto& p = axis.GetPlacement(a, b);
      if (p.tickSense == 0) continue;
      ++edges;
      const float* in = CubeEdges::InwardNormal(CubeEdges::CubeSide(a));
      const float upAngle = p.tickSense == DirectionTypeEnum::Up ? 90.0f : 270.0f;
      const auto up = Turned(p, upAngle), down = Turned(p, upAngle == 90.0f ? 270.0f : 90.0f);
      const float sign = (a == 4 && b == 0) ? 1.0f : -1.0f;  // (4, 0) points into the cube
      EXPECT_EQ(up[0], sign * in[0] + 0.0f) << a << "," << b;
      EXPECT_EQ(up[1], sign * in[1] + 0.0f) << a << "," << b;
      EXPECT_EQ(up[2], sign * in[2] + 0.0f) << a << "," << b;
      EXPECT_EQ(down[0], -up[0] + 0.0f);
      // In lies in side a's plane, pointing into side a: along the inward normal of b.
      EXPECT_EQ(p.tickDirection[0], CubeEdges::InwardNormal(CubeEdges::CubeSide(b))[0]);
    }
  EXPECT_EQ(edges, 24);
}

TEST(GLAxis3D, ValueToCubeMapsTheScaleOntoTheExtent) {
  GLAxis3D axis(nullptr);
  axis.GetAxis(0).SetRange(0, 10, false);
  EXPECT_FLOAT_EQ(axis.ValueToCube(0, axis.GetAxis(0), 5), 0.0f);
  EXPECT_FLOAT_EQ(axis.ValueToCube(0, axis.GetAxis(0), 10), 1.0f);
  EXPECT_FLOAT_EQ(axis.ValueToCube(0, axis.GetAxis(0), 20), 3.0f);  // not clipped
  EXPECT_EQ(axis.ValueToCube(3, axis.GetAxis(0), 5), -99.0f);
  EXPECT_EQ(GLAxis3D::RotateAboutDimension(0), 270.0f);
  EXPECT_EQ(GLAxis3D::RotateAboutDimension(2), 180.0f);
  EXPECT_EQ(GLAxis3D::RotateAboutDimension(3), 0.0f);
  EXPECT_EQ(GLAxis3D::RotateAboutDimension(1), 90.0f);
}

TEST(GLAxis3D, PickedNamesTurnIntoAxisParts) {
  Camera cam = AxisCameraAt(Vector3D(2, 3, 4));
  GLAxis3D axis(&cam);
  EXPECT_EQ(axis.GetPickedPart(10, 10), PlotPartEnum::AxisPart);
  // Edges in order (1,2) X, (1,5) Z, (3,0) X, (3,5) Y, (4,0) Z, (4,2) Y.
  const PlotPartEnum::Part want[6] = {PlotPartEnum::AxisX, PlotPartEnum::AxisZ, PlotPartEnum::AxisX,
                                      PlotPartEnum::AxisY, PlotPartEnum::AxisZ, PlotPartEnum::AxisY};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(axis.GetPickedPart(10, 11 + i), want[i]) << i;
  EXPECT_EQ(axis.GetPickedPart(10, 17), PlotPartEnum::Nothing);
}

namespace {

class AxisRender : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  CurrentBitmapGL gl_{300, 300};
};

// Names of the hits of a selection-mode drawing around one window pixel.
std::vector<unsigned> PickAt(const Camera& cam, const GLAxis3D& axis, int x, int yFromTop, unsigned first) {
  GLuint buffer[512];
  glSelectBuffer(512, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A 5-pixel pick window, then the camera's own projection.
  const double w = 5;
  glTranslated((vp[2] - 2 * x) / w, (vp[3] - 2 * (vp[3] - yFromTop)) / w, 0);
  glScaled(vp[2] / w, vp[3] / w, 1);
  cam.LoadProjectionMatrix(false);
  glMatrixMode(GL_MODELVIEW);
  cam.LoadModelViewMatrix(true);
  axis.DrawWithNames(nullptr, first);
  const GLint hits = glRenderMode(GL_RENDER);
  std::vector<unsigned> names;
  GLuint* p = buffer;
  for (GLint h = 0; h < hits; ++h) {
    const GLuint count = *p;
    p += 3;
    for (GLuint k = 0; k < count; ++k) names.push_back(*p++);
  }
  return names;
}

}  // namespace

TEST_F(AxisRender, PickingEachOutlineAxisNamesIt) {
  glViewport(0, 0, 300, 300);
  Camera cam = AxisCameraAt(Vector3D(2, 3, 4));
  GLAxis3D axis(&cam);
  axis.ShowAxisArrows(false);
  // Pixmap tick numbers: Mesa's software renderer fails on polygon glyphs in
  // selection mode.
  FontInfo f = axis.GetFontInfo();
  f.type = Pixmap;
  f.size = 12;
  axis.SetFontInfo(f);
  const auto edges = axis.GetOutlineEdges();
  ASSERT_EQ(edges.size(), 6u);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto& p = axis.GetPlacement(edges[i].GetSide1(), edges[i].GetSide2());
    // A point a quarter along the edge (off the cube corners other edges share).
    Vector3D at(p.origin[0], p.origin[1], p.origin[2]);
    (&at.x)[p.dimension] = -0.5f;
    const Vector3D win = cam.ProjectedCoordinatesOf(at);
    const auto names = PickAt(cam, axis, int(std::lround(win.x)), int(std::lround(win.y)), 100);
    bool found = false;
    for (unsigned n : names)
      if (axis.GetPickedPart(100, n) == PlotPartEnum::Part(PlotPartEnum::AxisX + p.dimension)) found = true;
    EXPECT_TRUE(found) << "edge " << i;
  }
}

TEST_F(AxisRender, DrawsLinesOnTheOutlineEdges) {
  glViewport(0, 0, 300, 300);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera cam = AxisCameraAt(Vector3D(2, 3, 4));
  cam.LoadProjectionMatrix(true);
  cam.LoadModelViewMatrix(true);
  GLAxis3D axis(&cam);
  axis.ShowAxisArrows(false);
  axis.Draw(nullptr);
  glFinish();
  std::vector<unsigned char> px(300 * 300 * 4);
  glReadPixels(0, 0, 300, 300, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (const auto& e : axis.GetOutlineEdges()) {
    const auto& p = axis.GetPlacement(e.GetSide1(), e.GetSide2());
    Vector3D at(p.origin[0], p.origin[1], p.origin[2]);
    (&at.x)[p.dimension] = -0.5f;
    const Vector3D win = cam.ProjectedCoordinatesOf(at);
    bool dark = false;
    const int cx = int(std::lround(win.x)), cy = 299 - int(std::lround(win.y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const unsigned char* q = &px[((cy + dy) * 300 + cx + dx) * 4];
        dark |= q[0] < 100 && q[1] < 100 && q[2] < 100;
      }
    EXPECT_TRUE(dark) << e.GetSide1() << "," << e.GetSide2();
  }
}

namespace {

// Tick numbers in 12-pixel text of the default face.
std::unique_ptr<OvFont> TickNumberFont() {
  FontInfo f;
  f.name = FTHandler::GetDefaultFontName();
  f.type = Pixmap;
  f.size = 12;
  return std::unique_ptr<OvFont>(FTHandler::Instance()->GetFont(f, nullptr));
}

}  // namespace

// The tick numbers of the cube's outline edges in 12-pixel text: on a
// large view only numbers at the ends of edges, where edges meet at a
// corner, run into one drawn before them and are left out; on a small
// view also numbers along an edge are, so fewer are drawn; no two drawn
// numbers overlap.
TEST(GLAxis3D, TickNumbersThatWouldOverlapOnTheScreenAreLeftOut) {
  std::unique_ptr<OvFont> font = TickNumberFont();
  if (!font) GTEST_SKIP() << "no font for the tick numbers";
  std::size_t drawnLarge = 0;
  for (const int screen : {1200, 90}) {
    SCOPED_TRACE(screen);
    Camera cam = AxisCameraAt(Vector3D(2, 3, 4));
    cam.SetScreenWidthAndHeight(screen, screen);
    cam.ComputeProjectionMatrix();
    cam.ComputeModelViewMatrix();
    GLAxis3D axis(&cam);
    for (int d = 0; d < 3; ++d) axis.GetAxis(d).SetRange(0, 100, true);
    std::vector<GLAxis3D::ScreenBox> taken;
    std::size_t numbers = 0, drawn = 0, innerLeftOut = 0;
    for (const auto& e : axis.GetOutlineEdges()) {
      const auto& p = axis.GetPlacement(e.GetSide1(), e.GetSide2());
      const std::vector<bool> shown = axis.ShownAnnotations(p, *font, false, taken);
      ASSERT_EQ(shown.size(), axis.GetAxis(p.dimension).GetScaleDivision().MajorTicks().size());
      ASSERT_GT(shown.size(), 2u);
      numbers += shown.size();
      for (std::size_t i = 0; i < shown.size(); ++i) {
        drawn += shown[i];
        innerLeftOut += !shown[i] && i > 0 && i + 1 < shown.size();
      }
    }
    EXPECT_EQ(taken.size(), drawn);
    EXPECT_GT(drawn, 0u);
    if (screen == 1200) {
      EXPECT_EQ(innerLeftOut, 0u);
      EXPECT_GT(drawn, numbers * 3 / 4);
      drawnLarge = drawn;
    } else {
      EXPECT_GT(innerLeftOut, 0u);
      EXPECT_LT(drawn, drawnLarge);
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
      for (std::size_t j = i + 1; j < taken.size(); ++j) {
        const auto& a = taken[i];
        const auto& b = taken[j];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top)
            << "numbers " << i << " and " << j << " overlap";
      }
  }
}

// An edge seen short is thinned evenly: its numbers drawn are every k-th
// of its ticks, never a run with single ones left out ("-3 -1 1 2 3"),
// from a long view where all are drawn to a short one where few are.
TEST(GLAxis3D, TickNumbersOfAnEdgeSeenShortAreThinnedEvenly) {
  std::unique_ptr<OvFont> font = TickNumberFont();
  if (!font) GTEST_SKIP() << "no font for the tick numbers";
  std::size_t thinned = 0;
  for (const int screen : {1200, 400, 250, 160, 90})
    for (const Vector3D eye : {Vector3D(2, 3, 4), Vector3D(0.3f, 0.4f, 5), Vector3D(-4, 0.5f, 1), Vector3D(1, -5, 0.2f)}) {
      SCOPED_TRACE(testing::Message() << screen << " pixels, eye " << eye.x << "," << eye.y << "," << eye.z);
      Camera cam = AxisCameraAt(eye);
      cam.SetScreenWidthAndHeight(screen, screen);
      cam.ComputeProjectionMatrix();
      cam.ComputeModelViewMatrix();
      GLAxis3D axis(&cam);
      for (int d = 0; d < 3; ++d) axis.GetAxis(d).SetRange(-4, 4, true);
      std::vector<GLAxis3D::ScreenBox> taken;
      for (const auto& e : axis.GetOutlineEdges()) {
        const auto& p = axis.GetPlacement(e.GetSide1(), e.GetSide2());
        const std::vector<bool> shown = axis.ShownAnnotations(p, *font, false, taken);
        std::vector<std::size_t> drawn;
        for (std::size_t i = 0; i < shown.size(); ++i)
          if (shown[i]) drawn.push_back(i);
        for (std::size_t i = 2; i < drawn.size(); ++i)
          EXPECT_EQ(drawn[i] - drawn[i - 1], drawn[1] - drawn[0]) << "edge " << e.GetSide1() << "," << e.GetSide2();
        thinned += drawn.size() > 1 && drawn[1] - drawn[0] > 1;
      }
    }
  EXPECT_GT(thinned, 0u);
}

namespace {

// A drawing context that notes where each text it draws lands on the
// window: the box of its corners through the matrices in force, in window
// pixels (GL's, y up).
class TextBoxContext : public OpenGLContext {
public:
  struct Drawn {
    std::string text;
    float left, bottom, right, top;
  };
  void DrawString(float x, float y, float z, const std::string& text, float angle) override {
    float w = 0, h = 0;
    const_cast<OvFont&>(GetFont()).GetTextSize(text, w, h);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Drawn d{text, 1e9f, 1e9f, -1e9f, -1e9f};
    auto take = [&](double px, double py) {
      d.left = std::min(d.left, float(px)), d.right = std::max(d.right, float(px));
      d.bottom = std::min(d.bottom, float(py)), d.top = std::max(d.top, float(py));
    };
    GLdouble wx = 0, wy = 0, wz = 0;
    if (GetFont().Is3D()) {
      for (const auto& corner : {std::make_pair(0.0f, 0.0f), std::make_pair(w, 0.0f), std::make_pair(0.0f, h),
                                 std::make_pair(w, h)}) {
        gluProject(x + corner.first, y + corner.second, z, model, projection, viewport, &wx, &wy, &wz);
        take(wx, wy);
      }
    } else {
      // A bitmap text starts at its raster position and runs right and up.
      gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
      take(wx, wy);
      take(wx + w, wy + h);
    }
    drawn.push_back(d);
    OpenGLContext::DrawString(x, y, z, text, angle);
  }
  std::vector<Drawn> drawn;
};

}  // namespace

// The example's 3D scores plot (the iris model's t[1], t[2] against the
// observation number) from the program's starting camera and turned, on a
// view of the plot window's size: no two tick numbers it draws run into
// each other on the screen, at the corners where two edges meet as along
// the edges, for the axes' outline font as for a bitmap one.
TEST(GLAxis3D, NoTwoDrawnTickNumbersRunTogetherOnTheExamplesScoresPlot) {
  constexpr int kWidth = 990, kHeight = 760;
  CurrentBitmapGL gl(kWidth, kHeight);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  // The program's starting camera and the one after the tour's turn, as
  // the plot writes them (position and orientation).
  struct Eye {
    Vector3D position;
    Quaternion orientation;
  };
  const Eye start{Vector3D(2.05943f, 2.47132f, 4.11886f), Quaternion(-0.237267, 0.222821, 0.0560111, 0.943885)};
  const Eye turned{Vector3D(0.527752f, 2.35262f, 4.63684f), Quaternion(-0.225737, 0.0736982, 0.0920429, 0.967026)};
  struct Case {
    const char* what;
    Eye eye;
    FTFontType type;
    int size;
    float scale;
  };
  const Case cases[] = {{"the axes' outline font, the starting camera", start, Polygonal, 20, 0.00541196f},
                        {"the axes' outline font, turned", turned, Polygonal, 20, 0.00541196f},
                        {"a bitmap font, the starting camera", start, Pixmap, 14, 1.0f},
                        {"a bitmap font, turned", turned, Pixmap, 14, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera cam;
    cam.SetScreenWidthAndHeight(kWidth, kHeight);
    cam.SetSceneCenter(Vector3D(0, 0, 0));
    cam.SetPosition(c.eye.position);
    cam.SetOrientation(c.eye.orientation.Normalized());
    cam.ComputeProjectionMatrix();
    cam.ComputeModelViewMatrix();
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cam.LoadProjectionMatrix(true);
    cam.LoadModelViewMatrix(true);
    GLAxis3D axis(&cam);
    FontInfo f = axis.GetFontInfo();
    f.type = c.type;
    f.size = c.size;
    axis.SetFontInfo(f);
    axis.SetFontScaleFactor(c.scale);
    axis.ShowAxisArrows(false);
    axis.GetAxis(0).SetRange(-20, 160, true);
    axis.GetAxis(1).SetRange(-3, 3, true);
    axis.GetAxis(2).SetRange(-4, 4, true);
    TextBoxContext context;
    context.SetFont(f);
    if (!context.CurrentFont()) GTEST_SKIP() << "no font for the tick numbers";
    axis.DrawToGLContext(context, nullptr);
    ASSERT_GT(context.drawn.size(), 20u);
    // Two numbers stand apart by two pixels at least (closer, "-20" and
    // "0" read "200"); half a pixel of the boxes' rounding aside.
    const float apart = 1.5f;
    for (std::size_t i = 0; i < context.drawn.size(); ++i)
      for (std::size_t j = i + 1; j < context.drawn.size(); ++j) {
        const auto& a = context.drawn[i];
        const auto& b = context.drawn[j];
        EXPECT_FALSE(a.left < b.right + apart && b.left < a.right + apart && a.bottom < b.top + apart &&
                     b.bottom < a.top + apart)
            << "\"" << a.text << "\" (" << a.left << ", " << a.bottom << ")-(" << a.right << ", " << a.top << ") and \""
            << b.text << "\" (" << b.left << ", " << b.bottom << ")-(" << b.right << ", " << b.top << ")";
      }
  }
}
