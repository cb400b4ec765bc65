/*
 * Checks symbol shapes by arithmetic on their vertex and face tables, and by drawing them
 * off-screen and reading the pixels back. The drawing tests share a fixture that sets up a
 * white-on-black view with back faces culled, so a wrongly wound face shows up as a hole. Render
 * turns a drawing into a mask of lit pixels, and HolesInside compares that mask with its own
 * convex hull. GL state carries over between draws: some shapes leave the matrix, line width or
 * polygon mode changed, and the tests measure that or put it back.
 */
#include "glplot/styles/SymbolShapes.h"
#include "glplot/styles/SymbolStyleFactory.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace OvPlot;

namespace {

using V3 = std::array<double, 3>;

V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(V3 a) { return std::sqrt(Dot(a, a)); }
// Divides by the vector's length before scaling, so v must not be the zero vector. For {1, 1, 1}
// and s = 2 each coordinate becomes about 1.155.
V3 Scaled(const float* v, double s) {
  const double n = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  return {v[0] / n * s, v[1] / n * s, v[2] / n * s};
}

// The triangles as drawn (a, c, b of each face, vertices pushed to the radius):
// each must face away from the centre.
template <class Shape>
void ExpectTrianglesOutward(const Shape& shape, int faceCount, double radius) {
  const auto v = shape.Vertices();
  const auto f = Shape::Faces();
  for (int i = 0; i < faceCount; ++i) {
    const V3 a = Scaled(v[f[i][0]], radius), b = Scaled(v[f[i][2]], radius), c = Scaled(v[f[i][1]], radius);
    for (const V3& p : {a, b, c}) EXPECT_NEAR(Norm(p), radius, 1e-5);
    const V3 n = Cross(Sub(b, a), Sub(c, a));
    const V3 centroid = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    // Dividing by both lengths leaves the cosine of the angle between normal and centroid. Above
    // 0.9 means within about 26 degrees of straight outward; an inward winding gives a negative
    // value.
    EXPECT_GT(Dot(n, centroid) / Norm(n) / Norm(centroid), 0.9) << "face " << i;
  }
}

}  // namespace

TEST(SymbolShapes, IndexedPolyhedraWindOutwardOnTheirRadius) {
  ExpectTrianglesOutward(TetrahedronStyle(2.0f, 0), 4, 2.0);
  ExpectTrianglesOutward(OctahedronStyle(2.0f, 0), 8, 0.9 * 2.0);
  ExpectTrianglesOutward(IcosahedronStyle(2.0f, 0), 20, 0.9 * 2.0);
}

TEST(SymbolShapes, DodecahedronPentagonsArePlanarAndWindOutward) {
  DodecahedronStyle d(1.0f, 0);
  // Resizing after construction makes the radius check below cover the vertices as computed for
  // the new size, not for the 1.0 given to the constructor.
  d.SetSize(2.0f);
  const auto v = d.Vertices();
  const double radius = 0.9 * 2.0 * 0.5 * std::sqrt(3.0);  // the cube corners (d, d, d)
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(Norm({v[i][0], v[i][1], v[i][2]}), radius, 1e-5) << i;
  for (int i = 0; i < 12; ++i) {
    const int* f = DodecahedronStyle::Faces()[i];
    V3 p[5], centroid{0, 0, 0};
    for (int k = 0; k < 5; ++k) {
      p[k] = {v[f[k]][0], v[f[k]][1], v[f[k]][2]};
      for (int j = 0; j < 3; ++j) centroid[j] += p[k][j] / 5;
    }
    // Both edges are taken backwards, and the two sign changes cancel, so n equals (p1 - p0) x (p2
    // - p1). It points outward when the corners run counter-clockwise as seen from outside.
    const V3 n = Cross(Sub(p[0], p[1]), Sub(p[1], p[2]));
    EXPECT_GT(Dot(n, centroid) / Norm(n) / Norm(centroid), 0.999) << "face " << i;
    // The first three corners define the plane, so only the fourth and fifth can leave it. A zero
    // dot product with n means the corner lies in that plane.
    for (int k = 3; k < 5; ++k) EXPECT_NEAR(Dot(n, Sub(p[k], p[0])), 0.0, 1e-5) << "face " << i;
  }
}

TEST(SymbolShapes, CubeVerticesSpanHalfTheSize) {
  CubeStyle2 cube(1.0f, 0);
  const float* v = cube.Vertices();
  EXPECT_EQ(*std::min_element(v, v + 72), -0.5f);
  EXPECT_EQ(*std::max_element(v, v + 72), 0.5f);
  cube.SetSize(3.0f);
  // Vertices() is called again after the resize, so the check does not rely on the earlier pointer
  // still showing current values.
  EXPECT_EQ(*std::max_element(cube.Vertices(), cube.Vertices() + 72), 1.5f);
}

TEST(SymbolShapes, CapsFollowTheSize) {
  CylinderStyle cyl(1.0f, 0, 8);
  cyl.SetSize(2.0f);
  EXPECT_EQ(cyl.BottomCap().GetSize(), 2.0f);
  EXPECT_EQ(cyl.TopCap().GetSize(), 2.0f);
  // The two caps face opposite ways along the axis, so just the bottom one is drawn with inside
  // orientation.
  EXPECT_TRUE(cyl.BottomCap().IsInsideOrientation());
  EXPECT_FALSE(cyl.TopCap().IsInsideOrientation());
  ConeStyle cone(1.0f, 0, 8);
  cone.SetSize(3.0f);
  EXPECT_EQ(cone.Cap().GetSize(), 3.0f);
  // A clone has its own quadric but the same caps.
  std::unique_ptr<SymbolStyleObject> copy(cyl.Clone());
  auto* c = dynamic_cast<CylinderStyle*>(copy.get());
  // The cast yields null if Clone lost the concrete type. ASSERT ends the test there, before c is
  // dereferenced.
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->Quadric(), cyl.Quadric());
  EXPECT_TRUE(c->BottomCap().IsInsideOrientation());
}

namespace {

// Holds the GL context and the view for the drawing tests. The bitmap member is built before SetUp
// runs, and a skip in SetUp keeps the test body from making GL calls without a context.
class ShapeRender : public ::testing::Test {
protected:
  static constexpr int kSize = 200;
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Two units across 200 pixels give 100 pixels per unit, the factor behind the pixel counts
    // expected below.
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With lighting on, the colour set by glColor3f would not reach the pixels directly, and the
    // brightness threshold in the mask would depend on normals.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glClearColor(0, 0, 0, 1);
  }
  // Foreground mask of one drawing.
  std::vector<bool> Render(const SymbolStyleObject& shape, float rotX, float rotY) {
    glClear(GL_COLOR_BUFFER_BIT);
    // The push and pop undo the rotation and also any translation the shape itself leaves behind,
    // so one drawing cannot shift the next.
    glPushMatrix();
    glRotatef(rotX, 1, 0, 0);
    glRotatef(rotY, 0, 1, 0);
    glColor3f(1, 1, 1);
    shape.Draw();
    glPopMatrix();
    glFinish();
    std::vector<unsigned char> px(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<bool> on(kSize * kSize);
    // The picture is white on black, so the red byte alone decides. Row 0 is the bottom of the
    // picture, as glReadPixels delivers it.
    for (int i = 0; i < kSize * kSize; ++i) on[i] = px[i * 4] > 128;
    return on;
  }
  CurrentBitmapGL gl_{kSize, kSize};
};

using P2 = std::array<double, 2>;
// Positive when b lies to the left of the line from o to a. The value is the distance of b from
// that line times the length of o to a.
double Cross2(P2 o, P2 a, P2 b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

// Counter-clockwise convex hull (monotone chain).
std::vector<P2> Hull(std::vector<P2> pts) {
  // The chain needs its points ordered by x and then y, which is how arrays compare. At least one
  // point is required, since pts.size() - 1 would wrap round for none.
  std::sort(pts.begin(), pts.end());
  std::vector<P2> h(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross2(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The second pass walks back from the last point but one. The bound t keeps it from popping
  // points that belong to the finished lower chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross2(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The second pass ends on the starting point again, so the last entry is a duplicate and is cut
  // off.
  h.resize(k > 0 ? k - 1 : 0);
  return h;
}

// Background pixels deeper than `margin` inside the hull of the foreground.
int HolesInside(const std::vector<bool>& on, int size, double margin) {
  std::vector<P2> fg;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (on[y * size + x]) fg.push_back({double(x), double(y)});
  // A blank or nearly blank picture gives -1 instead of 0, so a shape that draws nothing fails the
  // caller's check for zero holes.
  if (fg.size() < 3) return -1;
  const auto hull = Hull(fg);
  int holes = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (on[y * size + x]) continue;
      bool inside = true;
      for (std::size_t i = 0; i < hull.size() && inside; ++i) {
        const P2 a = hull[i], b = hull[(i + 1) % hull.size()];
        const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // The hull runs counter-clockwise, so inside means left of each edge. With a margin of
        // 1.5, a dark pixel one pixel from an edge counts as outline roughness and not as a hole.
        inside = Cross2(a, b, {double(x), double(y)}) / len > margin;
      }
      holes += inside;
    }
  return holes;
}

}  // namespace

TEST_F(ShapeRender, SolidShapesShowClosedSilhouettesWithBackFacesCulled) {
  using F = SymbolStyleFactory;
  for (int shape = 1; shape < F::kCount; ++shape) {
    if (shape == F::Snowball) continue;  // a line figure: its own test below
    const float size = shape == F::Point ? 30.0f : 1.2f;  // a point's size is in pixels
    std::unique_ptr<SymbolStyleObject> obj(
        F::Instance().MakeDefaultSymbolStyle(F::DefaultSymbolStyle(shape), SymbolDrawStyleEnum::Fill, size, 15));
    ASSERT_NE(obj, nullptr) << shape;
    // Nearly edge-on, so the torus shows no hole of its own.
    for (auto [rx, ry] : {std::pair{-80.0f, 20.0f}, std::pair{-100.0f, 65.0f}, std::pair{-70.0f, 150.0f}}) {
      const auto on = Render(*obj, rx, ry);
      EXPECT_EQ(HolesInside(on, kSize, 1.5), 0) << F::ToSymbolStyleString(F::DefaultSymbolStyle(shape)) << " at "
                                                 << rx << ", " << ry;
    }
  }
}

// The snowball is a star of lines, so its closed outline is that of a line
// figure: with back faces culled, each of the nine arms is drawn unbroken
// from tip to tip, all arms meet in one connected figure, and nothing is
// drawn off the arms.
TEST_F(ShapeRender, SnowballStarIsClosedWithBackFacesCulled) {
  SnowballStyle ball(1.2f);
  for (auto [rx, ry] : {std::pair{-80.0f, 20.0f}, std::pair{-100.0f, 65.0f}, std::pair{-70.0f, 150.0f}}) {
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glRotatef(rx, 1, 0, 0);
    glRotatef(ry, 0, 1, 0);
    GLdouble mv[16], pr[16];
    // The matrices have to be read while the rotation is still on the stack; after glPopMatrix
    // they would no longer describe this picture. That is why this test does not go through
    // Render.
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glColor3f(1, 1, 1);
    ball.Draw();
    glPopMatrix();
    glFinish();
    // Drawing the snowball leaves the line width at 3.
    glLineWidth(1);
    std::vector<unsigned char> px(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Positions outside the window count as unlit, so the neighbour searches below may step over
    // the border without reading past the buffer.
    auto on = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kSize && y < kSize && px[(y * kSize + x) * 4] > 128;
    };
    // The arms in window pixels (the viewport is the whole picture).
    auto project = [&](const float* v) {
      double c[4];
      for (int r = 0; r < 4; ++r) {
        double e = 0, w[4] = {v[0], v[1], v[2], 1};
        for (int k = 0; k < 4; ++k) {
          double m = 0;
          // GL stores matrices by column, so element (row k, column j) sits at j * 4 + k.
          for (int j = 0; j < 4; ++j) m += mv[j * 4 + k] * w[j];
          e += pr[k * 4 + r] * m;
        }
        c[r] = e;
      }
      // Maps -1..1 to 0..200 after the division by w; a coordinate of 0 lands on 100.
      return P2{(c[0] / c[3] + 1) / 2 * kSize, (c[1] / c[3] + 1) / 2 * kSize};
    };
    std::vector<std::pair<P2, P2>> arms;
    for (int i = 0; i < 9; ++i) arms.emplace_back(project(ball.Vertices()[2 * i]), project(ball.Vertices()[2 * i + 1]));
    for (int i = 0; i < 9; ++i) {
      const auto [a, b] = arms[i];
      int gaps = 0;
      for (int k = 0; k <= 40; ++k) {
        // The 41 samples run from 0.03 to 0.97 of the arm, leaving out the tips, where rounding
        // decides whether the last pixel is lit.
        const double t = 0.03 + 0.94 * k / 40.0;
        // Pixel x has its centre at x + 0.5, hence the half subtracted before rounding: 100.5
        // gives pixel 100.
        const int x = int(std::lround(a[0] + t * (b[0] - a[0]) - 0.5)), y = int(std::lround(a[1] + t * (b[1] - a[1]) - 0.5));
        bool hit = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) hit |= on(x + dx, y + dy);
        gaps += !hit;
      }
      EXPECT_EQ(gaps, 0) << "arm " << i << " at " << rx << ", " << ry;
    }
    // One 8-connected figure, and every lit pixel on an arm.
    std::vector<int> seen(kSize * kSize, 0);
    int components = 0, offArms = 0;
    for (int y0 = 0; y0 < kSize; ++y0)
      for (int x0 = 0; x0 < kSize; ++x0) {
        if (!on(x0, y0)) continue;
        const P2 p{x0 + 0.5, y0 + 0.5};
        double best = 1e9;
        for (const auto& [a, b] : arms) {
          const double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
          // Clamping keeps the nearest point on the arm itself. An arm seen end-on has length
          // zero, and t = 0 then measures the distance to that single point.
          const double t = len2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2, 0.0, 1.0) : 0.0;
          best = std::min(best, std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy));
        }
        // Counted before the seen test, because otherwise just the starting pixel of each figure
        // would be measured.
        offArms += best > 3.0;
        if (seen[y0 * kSize + x0]) continue;
        ++components;
        std::vector<std::pair<int, int>> stack{{x0, y0}};
        seen[y0 * kSize + x0] = 1;
        while (!stack.empty()) {
          const auto [x, y] = stack.back();
          stack.pop_back();
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (on(x + dx, y + dy) && !seen[(y + dy) * kSize + x + dx]) {
                // Marked when pushed and not when popped, so a pixel with several lit neighbours
                // enters the stack once.
                seen[(y + dy) * kSize + x + dx] = 1;
                stack.emplace_back(x + dx, y + dy);
              }
        }
      }
    EXPECT_EQ(components, 1) << rx << ", " << ry;
    EXPECT_EQ(offArms, 0) << rx << ", " << ry;
  }
}

TEST_F(ShapeRender, TorusReachesThreeQuartersOfItsSize) {
  TorusStyle torus(1.0f, 0);
  const auto on = Render(torus, 0, 0);  // seen from +z: a ring
  // With these start values an empty picture gives a width of -200 and fails the check.
  int minX = kSize, maxX = -1;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (on[y * kSize + x]) minX = std::min(minX, x), maxX = std::max(maxX, x);
  // 0.75 of the half-width 1.0 on each side of the centre, 100 pixels per unit.
  EXPECT_NEAR(maxX - minX + 1, 150, 3);
  // The hole: the centre is background.
  EXPECT_FALSE(on[100 * kSize + 100]);
}

TEST_F(ShapeRender, ConeAndCylinderLeaveTheMatrixHalfAStepUp) {
  for (int shape : {SymbolStyleFactory::Cone, SymbolStyleFactory::Cylinder}) {
    std::unique_ptr<SymbolStyleObject> obj(SymbolStyleFactory::Instance().MakeDefaultSymbolStyle(
        SymbolStyleFactory::DefaultSymbolStyle(shape), SymbolDrawStyleEnum::Fill, 1.0f, 8));
    // Without this reset the second shape would start from the first one's offset and end at 1.0.
    // Draw is called directly because Render would pop the offset away.
    glLoadIdentity();
    obj->Draw();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[14], 0.5f) << shape;
    EXPECT_FLOAT_EQ(m[12], 0.0f);
  }
  glLoadIdentity();
}

TEST_F(ShapeRender, SnowballKeepsItsLineWidthButNotTheLightingChange) {
  glEnable(GL_LIGHTING);
  // Starting from 1 shows that the 3 read back comes from Draw.
  glLineWidth(1);
  SnowballStyle(1.0f).Draw();
  float width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 3.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
}

TEST_F(ShapeRender, CubePolygonModeFollowsItsDrawStyle) {
  for (auto [style, mode] : {std::pair{0, GL_FILL}, std::pair{1, GL_LINE}, std::pair{7, GL_POINT}}) {
    CubeStyle2(1.0f, style).Draw();
    // GL returns two values for this query, the front mode and the back mode, so the array needs
    // both places.
    GLint m[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, m);
    EXPECT_EQ(m[0], GLint(mode)) << style;
    EXPECT_EQ(m[1], GLint(mode)) << style;
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The filled cube drawn from arrays covers its own square face-on (100 pixels per unit).
  const auto on = Render(CubeStyle2(1.0f, 0), 0, 0);
  // The tolerance allows about one extra or missing row and column: 101 x 101 = 10201 passes, 102
  // x 101 = 10302 does not.
  EXPECT_NEAR(std::count(on.begin(), on.end(), true), 100 * 100, 210);
}
