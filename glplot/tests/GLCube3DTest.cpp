/*
 * Checks the cube drawn around a 3D plot: its settings, the choice of walls behind the data, the
 * wall corners and the pixels that reach the picture. Cameras come from one helper that looks at
 * the origin, so the eye position alone decides which walls are chosen. The last test needs an
 * off-screen OpenGL context, which its fixture owns; the others run without one. Side numbers come
 * in opposite pairs: 0 and 1 are y = +1 and -1, 2 and 3 are z, 5 and 4 are x.
 */
#include "glplot/axes/GLAxis3D.h"
#include "glplot/camera/Camera.h"
#include "glplot/plots/GLCube3D.h"
#include "glplot/settings/ConfigObj.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace OvPlot;

namespace {

// The matrices are computed last because they depend on the size, scene and pose set before them.
// The cube's corners lie sqrt(3), about 1.73, from the centre, so a radius of 2 encloses them.
Camera EyeAt(Vector3D eye, int size = 300) {
  Camera c;
  c.SetScreenWidthAndHeight(size, size);
  c.SetSceneCenter(Vector3D(0, 0, 0));
  c.SetSceneRadius(2.0f);  // the whole cube between the clipping planes
  c.SetPosition(eye);
  c.LookAt(Vector3D(0, 0, 0));
  c.ComputeProjectionMatrix();
  c.ComputeModelViewMatrix();
  return c;
}

// Plain ints compare with a literal list and print readably when a check fails.
std::vector<int> Ints(const std::vector<CubeEdges::CubeSide>& s) { return std::vector<int>(s.begin(), s.end()); }

}  // namespace

TEST(Cube3D, DefaultsAndSettings) {
  Cube3D c;
  EXPECT_EQ(c.GetGridColor(), 0x808080u);
  EXPECT_EQ(c.GetSideColor(), 0xA0A0A0u);
  EXPECT_TRUE(c.IsCubeSidesVisible());
  EXPECT_TRUE(c.IsGridLinesVisible());
  EXPECT_FALSE(c.IsMinorGridLinesVisible());
  EXPECT_EQ(c.GetGridLineWidth(), 2.0f);
  EXPECT_EQ(c.GetGridLineStyle(), LineStyleEnum::Solid);

  ConfigObj doc;
  ConfigNode only = doc.AddNode("Cube3D");
  // Just one attribute is present, so the checks below show that absent ones leave the current
  // values alone.
  only.SetIntAttribute("ShowSides", 0);
  c.InitFromConfig(only);
  EXPECT_FALSE(c.IsCubeSidesVisible());
  EXPECT_TRUE(c.IsGridLinesVisible());
  EXPECT_EQ(c.GetGridColor(), 0x808080u);

  c.SetGridColor(0xFFFFFFFF);
  c.ShowMinorGridLines(true);
  c.SetGridLineStyle(LineStyleEnum::Dotted);
  // Comparing both documents as text covers each saved setting, including those without a check of
  // their own.
  ConfigObj a, b;
  ConfigNode na = a.AddNode("Cube3D");
  c.SaveToConfig(na);
  Cube3D r;
  r.InitFromConfig(na);
  ConfigNode nb = b.AddNode("Cube3D");
  r.SaveToConfig(nb);
  EXPECT_EQ(a.ToString(), b.ToString());
  EXPECT_EQ(r.GetGridColor(), 0xFFFFFFFFu);
  EXPECT_EQ(r.GetGridLineStyle(), LineStyleEnum::Dotted);
}

TEST(GLCube3D, BackWallsFollowTheCamera) {
  Camera front = EyeAt(Vector3D(0, 0, 5));
  GLCube3D cube(&front);
  auto axes = boost::shared_ptr<GLAxis3D>(new GLAxis3D(&front));
  cube.SetAxis(axes);
  std::vector<CubeEdges::CubeSide> sides;
  cube.GetBackSides(sides);
  // An eye at z = 5 is beyond the wall z = +1 only, so side 2 is the one left out.
  EXPECT_EQ(Ints(sides), (std::vector<int>{0, 1, 3, 4, 5}));
  Camera inside = EyeAt(Vector3D(0.1f, 0.2f, 0.3f));
  cube.SetCamera(&inside);
  sides.clear();
  cube.GetBackSides(sides);
  EXPECT_EQ(sides.size(), 6u);
  // This eye is beyond the +1 wall on all three axes, which leaves the three walls at -1.
  Camera eye = EyeAt(Vector3D(2, 3, 4));
  cube.SetCamera(&eye);
  sides.clear();
  cube.GetBackSides(sides);
  EXPECT_EQ(Ints(sides), (std::vector<int>{1, 3, 4}));
}

TEST(GLCube3D, WallsFollowTheAxisProportions) {
  GLCube3D cube(nullptr);
  auto axes = boost::shared_ptr<GLAxis3D>(new GLAxis3D(nullptr));
  cube.SetAxis(axes);
  EXPECT_FLOAT_EQ(cube.WallCorners()[4 * 12], -1.001f);  // side 4, first corner x
  // The cube is not told of the change; it reads the axis object it shares. The gap of 0.001 is
  // added after scaling: 2.001, not 2.002.
  axes->SetAxisProportions(2, 1, 1);
  EXPECT_FLOAT_EQ(cube.WallCorners()[4 * 12], -2.001f);
  EXPECT_FLOAT_EQ(cube.WallCorners()[5 * 12], 2.001f);
  EXPECT_NE(axes->GetAnnotationFont(), nullptr);
}

namespace {

class CubeRender : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  CurrentBitmapGL gl_{300, 300};
};

}  // namespace

// Every grid-coloured pixel, taken back into the scene through the matrices
// GL holds, lies on one of the walls behind the data; and each back wall has
// some.
TEST_F(CubeRender, GridIsDrawnOnTheBackWallsOnly) {
  glViewport(0, 0, 300, 300);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Without lighting the colours read back are exactly those that were set.
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glCullFace(GL_BACK);
  Camera cam = EyeAt(Vector3D(2, 3, 4));
  cam.LoadProjectionMatrix(true);
  cam.LoadModelViewMatrix(true);
  GLCube3D cube(&cam);
  auto axes = boost::shared_ptr<GLAxis3D>(new GLAxis3D(&cam));
  FontInfo f = axes->GetFontInfo();
  f.type = Pixmap;
  f.size = 10;
  axes->SetFontInfo(f);
  axes->ShowAxisArrows(false);
  // Red axes and numbers: their blended text edges are never grid grey.
  axes->SetColor(0xFF0000);
  cube.SetAxis(axes);
  cube.SetGridLineWidth(1);
  cube.Draw(nullptr);
  glFinish();
  GLdouble mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  std::vector<unsigned char> px(300 * 300 * 4);
  std::vector<float> depth(300 * 300);
  glReadPixels(0, 0, 300, 300, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glReadPixels(0, 0, 300, 300, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  int perWall[6] = {0, 0, 0, 0, 0, 0}, off = 0, grey = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      const unsigned char* q = &px[(y * 300 + x) * 4];
      if (!(q[0] == 0x80 && q[1] == 0x80 && q[2] == 0x80)) continue;
      ++grey;
      double ox, oy, oz;
      // Window coordinates count from pixel corners, so 0.5 aims at the pixel's centre.
      ASSERT_TRUE(gluUnProject(x + 0.5, y + 0.5, depth[y * 300 + x], mv, pr, vp, &ox, &oy, &oz));
      const double tol = 0.03;
      // Tick numbers sit off the cube; only pixels of the cube's own surface count.
      if (std::fabs(ox) > 1 + tol || std::fabs(oy) > 1 + tol || std::fabs(oz) > 1 + tol) continue;
      bool onBack = false;
      // A pixel on an edge between two walls counts for both of them.
      if (std::fabs(oy + 1) < tol) ++perWall[1], onBack = true;
      if (std::fabs(oz + 1) < tol) ++perWall[3], onBack = true;
      if (std::fabs(ox + 1) < tol) ++perWall[4], onBack = true;
      // Each stray pixel is counted, but only the first three are reported.
      if (!onBack && off++ < 3) ADD_FAILURE() << x << "," << y << " -> " << ox << ", " << oy << ", " << oz;
    }
  EXPECT_GT(grey, 100);
  EXPECT_EQ(off, 0);
  EXPECT_GT(perWall[1], 20);
  EXPECT_GT(perWall[3], 20);
  EXPECT_GT(perWall[4], 20);
  // The walls behind are filled with the side colour.
  const Vector3D mid = cam.ProjectedCoordinatesOf(Vector3D(-0.9f, -1.0f, -0.1f));
  // The projected y counts from the top while glReadPixels starts at the bottom row, hence 299 -
  // y.
  const unsigned char* q = &px[((299 - int(std::lround(mid.y))) * 300 + int(std::lround(mid.x))) * 4];
  EXPECT_EQ(q[0], 0xA0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}
