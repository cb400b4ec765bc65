// What the shapes and the plot cube really put on screen, written out for the
// independent checks in reference/ (scipy's convex hull for the polyhedra,
// numpy's projection for the cube picture) and checked here as far as that
// needs no outside tool. The files go to $OZ_GEOMETRY_DUMP_DIR when set (the
// reference scripts set it), else to a scratch folder of the process.
#include "glplot/axes/GLAxis3D.h"
#include "glplot/axes/ScaleEngine.h"
#include "glplot/camera/Camera.h"
#include "glplot/plots/GLCube3D.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/SymbolShapes.h"
#include "platform/window/GdiObjects.h"

#include "glplot/tests/ViewTestSupport.h"

#include "glplot/styles/SymbolStyleFactory.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace OvPlot;

namespace {

std::filesystem::path GdDumpDir() {
  if (const char* dir = std::getenv("OZ_GEOMETRY_DUMP_DIR")) return dir;
  // One folder per process: test runs in parallel never share a file.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ozmira-glplot-geometry-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// What one drawing emits, in model coordinates and drawing order, taken from
// GL's feedback buffer: with culling off every face the shape emits is
// there, wound as GL will judge it. Each primitive is its kind (polygon,
// line or point) and its vertices.
struct GdPrimitive {
  GLfloat token;
  std::vector<std::array<double, 3>> vertices;
};

std::vector<GdPrimitive> GdFeedback(const SymbolStyleObject& shape) {
  constexpr double kExtent = 10;  // model units mapped onto the 2 x 2 viewport
  glViewport(0, 0, 2, 2);
  glDepthRange(0, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-kExtent, kExtent, -kExtent, kExtent, -kExtent, kExtent);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  std::vector<GLfloat> buffer(1 << 18);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glPushMatrix();
  shape.Draw();
  glPopMatrix();
  const GLint used = glRenderMode(GL_RENDER);
  EXPECT_GE(used, 0) << "feedback buffer too small";
  // Window x = ndc + 1 on a 2-pixel viewport; depth = (1 - z_eye) / 2 for
  // the ortho volume above (it looks down -z).
  const auto vertexAt = [&buffer](GLint i) {
    return std::array<double, 3>{(buffer[i] - 1.0) * kExtent, (buffer[i + 1] - 1.0) * kExtent,
                                 -(buffer[i + 2] * 2.0 - 1.0) * kExtent};
  };
  std::vector<GdPrimitive> primitives;
  for (GLint i = 0; i < used;) {
    const GLfloat token = buffer[i++];
    int n = 0;
    if (token == GL_POLYGON_TOKEN) {
      n = int(buffer[i++]);
    } else if (token == GL_POINT_TOKEN) {
      n = 1;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      n = 2;
    } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
      i += 3;
      continue;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
      continue;
    } else {
      ADD_FAILURE() << "unknown feedback token " << token;
      break;
    }
    GdPrimitive primitive{token == GL_LINE_RESET_TOKEN ? GLfloat(GL_LINE_TOKEN) : token, {}};
    for (int k = 0; k < n; ++k, i += 3) primitive.vertices.push_back(vertexAt(i));
    primitives.push_back(std::move(primitive));
  }
  return primitives;
}

std::vector<std::vector<std::array<double, 3>>> GdFeedbackPolygons(const SymbolStyleObject& shape) {
  std::vector<std::vector<std::array<double, 3>>> polygons;
  for (GdPrimitive& p : GdFeedback(shape))
    if (p.token == GL_POLYGON_TOKEN) polygons.push_back(std::move(p.vertices));
  return polygons;
}

class GeometryDump : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  // The scratch folder goes; a folder the reference scripts asked for stays.
  void TearDown() override {
    if (!std::getenv("OZ_GEOMETRY_DUMP_DIR")) {
      std::error_code ignored;
      std::filesystem::remove_all(GdDumpDir(), ignored);
    }
  }
  CurrentBitmapGL gl_{300, 300};
};

}  // namespace

// One block per polyhedron: "shape <name> <stated radius> <faces>" and one
// "poly <n> x y z ..." line per drawn polygon. The radius is the one the
// shapes' own rules state: size for the tetrahedron, 0.9 x size for the
// octahedron and icosahedron, the cube corner 0.45 x size x sqrt(3) for the
// dodecahedron, half the diagonal for the cube.
TEST_F(GeometryDump, PolyhedraAsDrawn) {
  const float size = 2.0f;
  struct Shape {
    const char* name;
    std::unique_ptr<SymbolStyleObject> object;
    double radius;
    int faces;
  };
  std::vector<Shape> shapes;
  shapes.push_back({"Tetrahedron", std::make_unique<TetrahedronStyle>(size, 0), size, 4});
  shapes.push_back({"Octahedron", std::make_unique<OctahedronStyle>(size, 0), 0.9 * size, 8});
  shapes.push_back({"Icosahedron", std::make_unique<IcosahedronStyle>(size, 0), 0.9 * size, 20});
  shapes.push_back({"Dodecahedron", std::make_unique<DodecahedronStyle>(size, 0), 0.45 * size * std::sqrt(3.0), 12});
  shapes.push_back({"Cube", std::make_unique<CubeStyle2>(size, 0), 0.5 * size * std::sqrt(3.0), 6});
  std::ofstream out(GdDumpDir() / "polyhedra.txt");
  ASSERT_TRUE(out.good());
  out.precision(9);
  for (const Shape& s : shapes) {
    const auto polygons = GdFeedbackPolygons(*s.object);
    // Feedback splits fans and quads into triangles as the rasteriser sees
    // them; at least one polygon per face, all of them closed ones.
    EXPECT_GE(int(polygons.size()), s.faces) << s.name;
    out << "shape " << s.name << ' ' << s.radius << ' ' << s.faces << '\n';
    for (const auto& poly : polygons) {
      EXPECT_GE(poly.size(), 3u) << s.name;
      out << "poly " << poly.size();
      for (const auto& v : poly) out << ' ' << v[0] << ' ' << v[1] << ' ' << v[2];
      out << '\n';
    }
  }
  glViewport(0, 0, 300, 300);
}

// Picking leaves out the symbols whose reach misses the pick region, so no
// shape may draw a vertex beyond the reach it states, in any draw style.
// Sizes well inside the feedback volume; a feedback pixel is 10 model units,
// read back as floats.
TEST_F(GeometryDump, EveryShapeDrawsWithinItsReach) {
  const float size = 3.0f;
  for (int shape = SymbolStyleFactory::Point; shape < SymbolStyleFactory::kCount; ++shape)
    for (auto drawStyle : {SymbolDrawStyleEnum::Fill, SymbolDrawStyleEnum::Wireframe, SymbolDrawStyleEnum::Point}) {
      const std::unique_ptr<SymbolStyleObject> object(SymbolStyleFactory::Instance().MakeDefaultSymbolStyle(
          SymbolStyleFactory::DefaultSymbolStyle(shape), drawStyle, size, 12));
      ASSERT_NE(object, nullptr) << shape;
      const std::string name = SymbolStyleFactory::ToSymbolStyleString(SymbolStyleFactory::DefaultSymbolStyle(shape));
      const auto primitives = GdFeedback(*object);
      EXPECT_FALSE(primitives.empty()) << name << " style " << int(drawStyle);
      double farthest = 0;
      for (const GdPrimitive& p : primitives)
        for (const auto& v : p.vertices)
          farthest = std::max(farthest, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
      EXPECT_LE(farthest, object->Reach() + 1e-4) << name << " style " << int(drawStyle);
    }
  glViewport(0, 0, 300, 300);
}

namespace {

struct GdAnchor {
  int edge;
  double x, y, z;  // cube coordinates
  int attach;
  std::string text;
};

bool GdIsText(const std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, b = rgb & 0xFF;
  return b - r > 60;
}

}  // namespace

// The cube and axes from the eye (2, 3, 4) as a PNG, with the matrices GL
// held, the grid lines of all six walls and the anchors of the tick numbers
// in cube coordinates. Here: every tick number has text pixels in the box
// its attach point opens away from the cube, and no text is drawn elsewhere.
TEST_F(GeometryDump, CubeAndAxesFromTwoThreeFour) {
  constexpr int kSize = 300;
  glViewport(0, 0, kSize, kSize);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glCullFace(GL_BACK);
  Camera cam;
  cam.SetScreenWidthAndHeight(kSize, kSize);
  cam.SetSceneCenter(Vector3D(0, 0, 0));
  cam.SetSceneRadius(2.0f);
  cam.SetPosition(Vector3D(2, 3, 4));
  cam.LookAt(Vector3D(0, 0, 0));
  cam.ComputeProjectionMatrix();
  cam.ComputeModelViewMatrix();
  cam.LoadProjectionMatrix(true);
  cam.LoadModelViewMatrix(true);
  GLCube3D cube(&cam);
  auto axes = boost::shared_ptr<GLAxis3D>(new GLAxis3D(&cam));
  FontInfo f = axes->GetFontInfo();
  f.type = Pixmap;
  f.size = 10;
  axes->SetFontInfo(f);
  axes->ShowAxisArrows(false);
  // Red lines and blue numbers: neither blends into grid grey, and blue can
  // only come from text.
  axes->SetColor(0xFF0000);
  axes->SetAnnotationColor(0x0000FF);
  cube.SetAxis(axes);
  cube.SetGridLineWidth(1);
  cube.Draw(nullptr);
  glFinish();
  GLdouble mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  const OvGLDib dib = gl_.Picture();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  ASSERT_EQ(dib.width, kSize);

  // The picture as a PNG, rows top down.
  std::vector<std::uint32_t> rows(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) rows[y * kSize + x] = dib.Pixel(x, kSize - 1 - y);
  const std::filesystem::path dir = GdDumpDir();
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(kSize, kSize, 1, 32, rows.data()));
  ASSERT_TRUE(bitmap.WritePng((dir / "cube.png").string().c_str()));

  // The tick-number anchors, as the 2D-font rule places them.
  const auto edges = axes->GetOutlineEdges();
  ASSERT_EQ(edges.size(), 6u);
  std::vector<GdAnchor> anchors;
  // Only the numbers the axis draws: one that would run into a number drawn
  // before it is left out, by the axis's own rule and in its drawing order.
  std::vector<GLAxis3D::ScreenBox> taken;
  const auto annotationFont = axes->GetAnnotationFont();
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const auto& p = axes->GetPlacement(edges[e].GetSide1(), edges[e].GetSide2());
    const int dim = p.dimension;
    const AxisScale& scale = axes->GetAxis(dim);
    const Vector3D origin(p.origin[0], p.origin[1], p.origin[2]);
    const int attach = OvLabel::CalculateQuadrant(&cam, origin);
    const float d = axes->GetAnnotationDistance();
    const std::vector<bool> shown = annotationFont
                                        ? axes->ShownAnnotations(p, *annotationFont, false, taken)
                                        : std::vector<bool>(scale.GetScaleDivision().MajorTicks().size(), true);
    std::size_t index = 0;
    for (float t : scale.GetScaleDivision().MajorTicks()) {
      if (!shown[index++]) continue;
      const float w = axes->ValueToCube(dim, scale, t);
      const float off[3][3] = {{w, d, 0}, {-d, w, 0}, {0, d, w}};
      std::ostringstream text;
      text << t;
      anchors.push_back({int(e), origin.x + off[dim][0], origin.y + off[dim][1], origin.z + off[dim][2], attach,
                         text.str()});
    }
  }
  ASSERT_FALSE(anchors.empty());

  std::ofstream out(dir / "cube.txt");
  ASSERT_TRUE(out.good());
  out.precision(9);
  out << "size " << kSize << '\n';
  out << "modelview";
  for (double v : mv) out << ' ' << v;
  out << "\nprojection";
  for (double v : pr) out << ' ' << v;
  out << "\nviewport " << vp[0] << ' ' << vp[1] << ' ' << vp[2] << ' ' << vp[3] << '\n';
  std::vector<CubeEdges::CubeSide> back;
  cube.GetBackSides(back);
  out << "back";
  for (auto s : back) out << ' ' << int(s);
  out << '\n';
  for (const auto& e : edges) out << "edge " << e.GetSide1() << ' ' << e.GetSide2() << '\n';
  // Grid lines of every wall at the unmoved bound, major ticks only (the
  // cube's default).
  auto ticks = [&](int dim) {
    std::vector<float> out;
    for (float t : axes->GetAxis(dim).GetScaleDivision().MajorTicks())
      out.push_back(axes->ValueToCube(dim, axes->GetAxis(dim), t));
    return out;
  };
  const float lo = -1, hi = 1;
  for (int side = 0; side < 6; ++side) {
    const float bound = (side == 0 || side == 2 || side == 5) ? hi : lo;
    auto line = [&](float ax, float ay, float az, float bx, float by, float bz) {
      out << "grid " << side << ' ' << ax << ' ' << ay << ' ' << az << ' ' << bx << ' ' << by << ' ' << bz << '\n';
    };
    if (side <= 1) {
      for (float x : ticks(0)) line(x, bound, lo, x, bound, hi);
      for (float z : ticks(2)) line(lo, bound, z, hi, bound, z);
    } else if (side <= 3) {
      for (float x : ticks(0)) line(x, lo, bound, x, hi, bound);
      for (float y : ticks(1)) line(lo, y, bound, hi, y, bound);
    } else {
      for (float z : ticks(2)) line(bound, lo, z, bound, hi, z);
      for (float y : ticks(1)) line(bound, y, lo, bound, y, hi);
    }
  }
  for (const GdAnchor& a : anchors)
    out << "label " << a.edge << ' ' << a.x << ' ' << a.y << ' ' << a.z << ' ' << a.attach << ' ' << a.text << '\n';
  out.close();

  // Tick numbers: text pixels in the box each anchor's attach point opens.
  std::vector<bool> claimed(kSize * kSize, false);
  for (const GdAnchor& a : anchors) {
    const Vector3D win = cam.ProjectedCoordinatesOf(Vector3D(float(a.x), float(a.y), float(a.z)));
    const int ax = int(std::lround(win.x)), ay = int(std::lround(win.y));  // y down
    // The text box lies right of the anchor for a left attach point, left
    // of it for a right one, below it for a top one, above for a bottom one.
    const bool left = a.attach == AttachEnum::TopLeft || a.attach == AttachEnum::BottomLeft;
    const bool top = a.attach == AttachEnum::TopLeft || a.attach == AttachEnum::TopRight;
    const int x0 = left ? ax - 3 : ax - 36, x1 = left ? ax + 36 : ax + 3;
    const int y0 = top ? ay - 3 : ay - 18, y1 = top ? ay + 18 : ay + 3;
    int text = 0;
    for (int y = std::max(0, y0); y <= std::min(kSize - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(kSize - 1, x1); ++x) {
        claimed[y * kSize + x] = true;
        text += GdIsText(rows[y * kSize + x]);
      }
    EXPECT_GE(text, 6) << "tick number " << a.text << " of edge " << a.edge << " at " << ax << ", " << ay;
  }
  int stray = 0;
  for (int i = 0; i < kSize * kSize; ++i) stray += GdIsText(rows[i]) && !claimed[i];
  EXPECT_EQ(stray, 0) << "text pixels outside every tick number's box";
}
