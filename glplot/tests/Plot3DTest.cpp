#include "glplot/axes/GLAxis3D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/base/OvGeometry.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/GLSelector.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DRegion.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/tools/MarkingDataHandler.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

constexpr int kSize = 400;

struct ProjectedPoint {
  unsigned series, point;
  double x, y, depth;
};
#include "glplot/tests/reference/plot3d_projection.inc"

Camera SceneCamera() {
  Camera c;
  c.SetScreenWidthAndHeight(kSize, kSize);
  c.SetSceneCenter(Vector3D(0, 0, 0));
  c.SetSceneRadius(2.0f);
  c.SetPosition(Vector3D(2.5f, 3.0f, 5.0f));
  c.LookAt(Vector3D(0, 0, 0));
  c.ComputeProjectionMatrix();
  c.ComputeModelViewMatrix();
  return c;
}

// Two series of five points; the third point of the second series has no x.
const float kPoints[2][5][3] = {
    {{0, 0, 0}, {4, 4, 4}, {4, 0, 0}, {0, 4, 4}, {2, 2, 2}},
    {{0, 4, 0}, {4, 0, 4}, {-99, 2, 2}, {4, 4, 0}, {0, 0, 4}}};

struct Picture {
  std::vector<unsigned char> rgba;
  // Window pixel (origin top left, y down).
  const unsigned char* At(int x, int y) const { return &rgba[((kSize - 1 - y) * kSize + x) * 4]; }
  void Save(const char* path) const {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) std::fwrite(At(x, y), 1, 3, f);
    std::fclose(f);
  }
};

// The scene is lit by ambient light only (see Render), so a symbol shows
// half its colour on every face.
bool IsRed(const unsigned char* p) { return p[0] > 90 && p[1] < 30 && p[2] < 30; }
bool IsBlue(const unsigned char* p) { return p[2] > 90 && p[0] < 30 && p[1] < 30; }
bool IsOrange(const unsigned char* p) {
  return p[0] > 90 && p[2] < 30 && p[1] > 0.5 * p[0] && p[1] < 0.8 * p[0];
}
bool IsBlack(const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }

// Connected groups of pixels that pass the test.
int CountBlobs(const Picture& pic, bool (*test)(const unsigned char*), const OvRectF& skip = OvRectF()) {
  std::vector<char> seen(kSize * kSize, 0);
  int blobs = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (seen[y * kSize + x] || !test(pic.At(x, y)) || skip.Contains(float(x), float(y))) continue;
      ++blobs;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[y * kSize + x] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : nb) {
          const int nx = cx + d[0], ny = cy + d[1];
          if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize || seen[ny * kSize + nx]) continue;
          if (!test(pic.At(nx, ny))) continue;
          seen[ny * kSize + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
    }
  return blobs;
}

class Plot3DScene : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    glViewport(0, 0, kSize, kSize);
    data_.reset(new Series3DData);
    data_->AddSeries("Alpha");
    data_->AddSeries("Beta");
    data_->BeginUpdate();
    for (unsigned s = 0; s < 2; ++s) {
      data_->SetNumPoints(s, 5);
      for (unsigned k = 0; k < 5; ++k) data_->SetValue(s, k, kPoints[s][k][0], kPoints[s][k][1], kPoints[s][k][2]);
    }
    data_->EndUpdate();
    const unsigned colours[2] = {0xFF0000, 0x0000FF};
    for (unsigned s = 0; s < 2; ++s) {
      auto style = data_->GetStyleIndex(s);
      style->SetDefaultSymbolObject(SymbolStyleFactory::Cube, SymbolDrawStyleEnum::Fill, 1.0f);
      style->SetColor(colours[s]);
      style->SetScale(0.12f);
    }
    mapper_.reset(new SeriesToStyleMapper);
    mapper_->SetData(data_);
    plot_.reset(new Plot3D(&camera_));
    plot_->SetData(data_);
    plot_->SetStyles(data_);
    plot_->SetDataToStyleMapper(mapper_);
    mapper_->SetLegend(plot_->GetLegend());
    plot_->SetHeader("Scores");
    // The pale x arrow would pass for a red symbol.
    plot_->GetAxis()->ShowAxisArrows(false);
    // Outline tick numbers: raster texts make hits wherever one picks, and
    // Mesa's software renderer fails on polygon glyphs in selection mode.
    FontInfo f = plot_->GetAxis()->GetFontInfo();
    f.type = Outline;
    f.size = 12;
    plot_->GetAxis()->SetFontInfo(f);
  }

  Picture Render() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera_.LoadProjectionMatrix(true);
    camera_.LoadModelViewMatrix(true);
    plot_->Init();
    // Without diffuse and specular light every face shows the same share of
    // its colour, which makes colours testable; positions are unchanged.
    const float none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    plot_->Draw();
    glFinish();
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    Picture p = ReadPicture();
    if (const char* dir = std::getenv("OZ_GLPLOT_PICTURES")) {
      p.Save((std::string(dir) + "/" + Name() + ".ppm").c_str());
      // The input of reference/plot3d_projection.py.
      FILE* f = std::fopen((std::string(dir) + "/" + Name() + ".txt").c_str(), "w");
      for (double v : modelView_) std::fprintf(f, "%.9g ", v);
      std::fprintf(f, "\n");
      for (double v : projection_) std::fprintf(f, "%.9g ", v);
      std::fprintf(f, "\n");
      for (unsigned s = 0; s < 2; ++s)
        for (unsigned k = 0; k < 5; ++k) {
          const Vector3D c = ToCube(kPoints[s][k]);
          std::fprintf(f, "%.9g %.9g %.9g\n", c.x, c.y, c.z);
        }
      std::fclose(f);
    }
    return p;
  }

  // The same scene drawn through a drawing context, as printing and saving a
  // picture draw it.
  // beforeDrawing runs once the context is set up.
  Picture RenderThroughContext(const std::function<void()>& beforeDrawing = nullptr) {
    OpenGLContext context;
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera_.LoadProjectionMatrix(true);
    camera_.LoadModelViewMatrix(true);
    plot_->InitGLContext(context);
    if (beforeDrawing) beforeDrawing();
    plot_->DrawToGLContext(context);
    glFinish();
    return ReadPicture();
  }

  static Picture ReadPicture() {
    Picture p;
    p.rgba.resize(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
  }

  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  // The cube position of a data point by the axes' current ranges.
  Vector3D ToCube(const float* v) const {
    auto axes = boost::dynamic_pointer_cast<GLAxis3D>(plot_->GetAxis());
    const float c[3][2] = {{axes->xmin, axes->xmax}, {axes->ymin, axes->ymax}, {axes->zmin, axes->zmax}};
    float out[3];
    for (int k = 0; k < 3; ++k) {
      const AxisScale& s = axes->GetAxis(k);
      out[k] = c[k][0] + (v[k] - s.GetMin()) * (c[k][1] - c[k][0]) / (s.GetMax() - s.GetMin());
    }
    return Vector3D(out[0], out[1], out[2]);
  }

  // Window pixel (y down) and depth of a data point through the matrices GL
  // held after drawing.
  Vector3D Project(const float* v) const {
    const Vector3D c = ToCube(v);
    double wx, wy, wz;
    gluProject(c.x, c.y, c.z, modelView_, projection_, viewport_, &wx, &wy, &wz);
    return Vector3D(float(wx), float(kSize - wy), float(wz));
  }

  CurrentBitmapGL gl_{kSize, kSize};
  Camera camera_ = SceneCamera();
  boost::shared_ptr<Series3DData> data_;
  boost::shared_ptr<SeriesToStyleMapper> mapper_;
  boost::shared_ptr<Plot3D> plot_;
  double modelView_[16], projection_[16];
  int viewport_[4];
};

}  // namespace


// Pixels of one colour connected to a start pixel; their mean position.
struct Blob {
  int pixels = 0;
  double cx = 0, cy = 0;
};

Blob BlobAt(const Picture& pic, int x0, int y0, bool (*test)(const unsigned char*)) {
  Blob b;
  if (!test(pic.At(x0, y0))) return b;
  std::vector<char> seen(kSize * kSize, 0);
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  seen[y0 * kSize + x0] = 1;
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    ++b.pixels;
    b.cx += x + 0.5;
    b.cy += y + 0.5;
    const int nb[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto& d : nb) {
      const int nx = x + d[0], ny = y + d[1];
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize || seen[ny * kSize + nx] || !test(pic.At(nx, ny))) continue;
      seen[ny * kSize + nx] = 1;
      stack.push_back({nx, ny});
    }
  }
  b.cx /= b.pixels;
  b.cy /= b.pixels;
  return b;
}

TEST_F(Plot3DScene, SymbolsSitWhereNumpyProjectsThemAndMissingPointsAreLeftOut) {
  const Picture pic = Render();
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(modelView_[i], kModelView[i], 1e-5) << i;
    EXPECT_NEAR(projection_[i], kProjection[i], 1e-5) << i;
  }
  for (const ProjectedPoint& p : kProjected) {
    const Blob b = BlobAt(pic, int(p.x), int(p.y), p.series == 0 ? IsRed : IsBlue);
    EXPECT_GT(b.pixels, 20) << p.series << "/" << p.point;
    EXPECT_NEAR(b.cx, p.x, 1.0) << p.series << "/" << p.point;
    EXPECT_NEAR(b.cy, p.y, 1.0) << p.series << "/" << p.point;
  }
  // Outside the legend (one symbol per series) there are nine symbols: the
  // point without x has none.
  OvRectF legend;
  plot_->GetLegend()->GetRect(legend, OvRectF(0, 0, kSize, kSize));
  EXPECT_EQ(CountBlobs(pic, IsRed, legend), 5);
  EXPECT_EQ(CountBlobs(pic, IsBlue, legend), 4);
  EXPECT_EQ(CountBlobs(pic, IsRed) + CountBlobs(pic, IsBlue), 11);
}

TEST_F(Plot3DScene, HeaderSitsTopLeftAndTheLegendTopRightWithOneItemPerSeries) {
  const Picture pic = Render();
  const OvRectF window(0, 0, kSize, kSize);
  OvRectF header, legend;
  plot_->GetHeaderLabel()->GetRect(header, window);
  plot_->GetLegend()->GetRect(legend, window);
  // Both boxes 5 pixels from their corners.
  EXPECT_FLOAT_EQ(header.Left(), 5);
  EXPECT_FLOAT_EQ(header.Top(), 5);
  EXPECT_FLOAT_EQ(legend.Right(), kSize - 5);
  EXPECT_FLOAT_EQ(legend.Top(), 5);
  ASSERT_EQ(plot_->GetLegend()->size(), 2u);
  // Two entries of the symbol's 20 pixels, 4 apart, inside a 6-pixel margin.
  EXPECT_FLOAT_EQ(legend.Height(), 20 + 4 + 20 + 2 * 6);
  // Their frames are drawn where the layout puts them.
  EXPECT_TRUE(IsBlack(pic.At(int(header.Left() + header.Width() / 2), int(header.Top()))));
  EXPECT_TRUE(IsBlack(pic.At(int(header.Left()), int(header.Top() + header.Height() / 2))));
  EXPECT_TRUE(IsBlack(pic.At(int(legend.Right()) - 1, int(legend.Top() + legend.Height() / 2))));
  EXPECT_TRUE(IsBlack(pic.At(int(legend.Left() + legend.Width() / 2), int(legend.Bottom()) - 1)));
  // The first entry's symbol is red, the second's blue: the series in order.
  const float sx = legend.Left() + 6 + 10, s1 = legend.Top() + 6 + 10, s2 = s1 + 24;
  EXPECT_GT(BlobAt(pic, int(sx), int(s1), [](const unsigned char* p) { return p[0] > 90 && p[0] > 2 * p[2]; }).pixels, 20);
  EXPECT_GT(BlobAt(pic, int(sx), int(s2), [](const unsigned char* p) { return p[2] > 90 && p[2] > 2 * p[0]; }).pixels, 20);
}

// A header that runs across the window under the legend's corner pushes the
// legend below it, on screen, in a picture drawn through a context and for
// the click that finds it; a short header leaves it in its corner.
TEST_F(Plot3DScene, TheLegendGoesBelowAHeaderItWouldCover) {
  const OvRectF window(0, 0, kSize, kSize);
  OvRectF header, legend;
  EXPECT_FLOAT_EQ(plot_->LegendArea(window).Top(), 0);
  plot_->SetHeader("Scores of every flower against the first two components, coloured by nothing at all");
  Render();
  plot_->GetHeaderLabel()->GetRect(header, window);
  ASSERT_GT(header.Right(), kSize / 2) << "the header reaches under the legend's corner";
  plot_->GetLegend()->GetRect(legend, plot_->LegendArea(window));
  EXPECT_GE(legend.Top(), header.Bottom());
  EXPECT_FLOAT_EQ(legend.Right(), kSize - 5);
  EXPECT_EQ(plot_->GetArea(OvPoint(int(legend.Left() + legend.Width() / 2), int(legend.Top() + 8))),
            PlotPartEnum::Legend);
  const Picture pic = Render();
  EXPECT_TRUE(IsBlack(pic.At(int(legend.Right()) - 1, int(legend.Top() + legend.Height() / 2))));
  const Picture drawn = RenderThroughContext();
  EXPECT_TRUE(IsBlack(drawn.At(int(legend.Right()) - 1, int(legend.Top() + legend.Height() / 2))));
}

TEST_F(Plot3DScene, AreasUnderChosenPixels) {
  Render();
  const OvRectF window(0, 0, kSize, kSize);
  OvRectF legend;
  plot_->GetLegend()->GetRect(legend, window);
  EXPECT_EQ(plot_->GetArea(OvPoint(int(legend.Left() + legend.Width() / 2), int(legend.Top() + 8))),
            PlotPartEnum::Legend);
  EXPECT_EQ(plot_->GetArea(OvPoint(kSize - 5, kSize - 10)), PlotPartEnum::Nothing);
  // A point a quarter along each outline edge of x is "Axis X".
  auto axes = boost::dynamic_pointer_cast<GLAxis3D>(plot_->GetAxis());
  int xEdges = 0;
  for (const auto& e : axes->GetOutlineEdges()) {
    const auto& p = axes->GetPlacement(e.GetSide1(), e.GetSide2());
    if (p.dimension != 0) continue;
    ++xEdges;
    const Vector3D w = camera_.ProjectedCoordinatesOf(Vector3D(-0.5f, p.origin[1], p.origin[2]));
    EXPECT_EQ(plot_->GetArea(OvPoint(int(std::lround(w.x)), int(std::lround(w.y)))), PlotPartEnum::AxisX)
        << w.x << "," << w.y;
  }
  EXPECT_GT(xEdges, 0);
}

// Titles in a filled font are picked by the box they cover: the software
// renderers cannot take their glyphs in selection mode (the program went
// down when a 3D axis title was double-clicked).
TEST_F(Plot3DScene, AnAxisTitleInAPolygonFontIsPickedAsTheAxis) {
  auto axes = boost::dynamic_pointer_cast<GLAxis3D>(plot_->GetAxis());
  ASSERT_TRUE(axes);
  axes->ShowAxisArrows(true);
  axes->GetAxis(0).SetTitle("Num");
  FontInfo f = axes->GetFontInfo();
  f.type = Polygonal;
  f.size = 24;
  axes->SetFontInfo(f);
  Render();
  // The x arrow's tip in the window; the title stands beside it.
  const Vector3D tip = camera_.ProjectedCoordinatesOf(Vector3D(1.3f, -1.0f, -1.0f));
  int axisHits = 0, probes = 0;
  for (int dy = -24; dy <= 24; dy += 6)
    for (int dx = -24; dx <= 48; dx += 6) {
      const int x = int(std::lround(tip.x)) + dx, y = int(std::lround(tip.y)) + dy;
      if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
      ++probes;
      if (plot_->GetArea(OvPoint(x, y)) == PlotPartEnum::AxisPart) ++axisHits;
    }
  ASSERT_GT(probes, 0);
  EXPECT_GT(axisHits, 0);
}

TEST_F(Plot3DScene, PointPickerReturnsThePointsUnderARectangleNearestFirst) {
  Render();
  std::vector<unsigned> picked;
  GLPlotObjectSelector selector(&camera_, plot_);
  selector.ObjectsPicked.connect([&picked](const std::vector<unsigned>& names) { picked = names; });
  selector.SelectArea(OvRectF(kPickRect[0], kPickRect[1], kPickRect[2], kPickRect[3]));
  EXPECT_EQ(picked, std::vector<unsigned>(std::begin(kPickedNearestFirst), std::end(kPickedNearestFirst)));
  // Over the whole window: every point but the one without x.
  selector.SelectArea(OvRectF(0, 0, kSize, kSize));
  std::sort(picked.begin(), picked.end());
  EXPECT_EQ(picked, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 8, 9}));
}

TEST_F(Plot3DScene, ARectangleOverMorePointsThanTheBufferHoldsPicksThemAll) {
  auto many = boost::shared_ptr<Series3DData>(new Series3DData);
  many->AddSeries("Grid");
  many->BeginUpdate();
  many->SetNumPoints(0, 2000);
  for (unsigned i = 0; i < 2000; ++i) many->SetValue(0, i, i % 20, (i / 20) % 10, i / 200);
  many->EndUpdate();
  auto mapper = boost::shared_ptr<SeriesToStyleMapper>(new SeriesToStyleMapper);
  mapper->SetData(many);
  plot_->SetData(many);
  plot_->SetStyles(many);
  plot_->SetDataToStyleMapper(mapper);
  many->GetStyleIndex(0)->SetScale(0.01f);
  Render();
  std::vector<unsigned> picked;
  GLPlotObjectSelector selector(&camera_, plot_);
  selector.ObjectsPicked.connect([&picked](const std::vector<unsigned>& names) { picked = names; });
  selector.SelectArea(OvRectF(0, 0, kSize, kSize));
  ASSERT_EQ(picked.size(), 2000u);
  std::sort(picked.begin(), picked.end());
  for (unsigned i = 0; i < 2000; ++i) ASSERT_EQ(picked[i], i);
  EXPECT_GE(selector.GetBufferSize(), 8000);
}

TEST_F(Plot3DScene, MarkedPointsShowOrangeAndHighlightedOnesAHaloWithDropLines) {
  const Picture before = Render();
  auto handler = mapper_->GetMarkingHandler();
  handler->MarkValues(MarkingDataHandler::MarkNew, {1, 6});
  handler->HighlightPoint(4);
  const Picture after = Render();
  for (const ProjectedPoint& p : kProjected) {
    const unsigned row = p.series * 5 + p.point;
    const unsigned char* px = after.At(int(p.x), int(p.y));
    if (row == 1 || row == 6) {
      EXPECT_TRUE(IsOrange(px)) << row << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
    } else if (row != 4) {
      EXPECT_TRUE(p.series == 0 ? IsRed(px) : IsBlue(px)) << row;
    }
  }
  // The halo: an orange sphere of twice the symbol's size around the
  // highlighted point, larger than the symbol it surrounds.
  const ProjectedPoint& h = kProjected[4];
  const Blob symbol = BlobAt(before, int(h.x), int(h.y), IsRed);
  const Blob halo = BlobAt(after, int(h.x), int(h.y), IsOrange);
  EXPECT_GT(halo.pixels, symbol.pixels * 3 / 2);
  EXPECT_NEAR(halo.cx, h.x, 1.5);
  EXPECT_NEAR(halo.cy, h.y, 1.5);
  // A black drop line runs from the point to each back wall: halfway to the
  // wall behind (z minimum) the line is drawn.
  auto axes = boost::dynamic_pointer_cast<GLAxis3D>(plot_->GetAxis());
  const float centre[3] = {2, 2, 2};
  const Vector3D c = ToCube(centre);
  double wx, wy, wz;
  gluProject(c.x, c.y, (c.z + axes->zmin) / 2 - 0.15, modelView_, projection_, viewport_, &wx, &wy, &wz);
  bool line = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) line = line || IsBlack(after.At(int(wx) + dx, int(kSize - wy) + dy));
  EXPECT_TRUE(line);
}

// The drawing-context path (bitmaps, printing, export) places the symbols
// where the screen path does and draws no symbol for the missing point.
TEST_F(Plot3DScene, DrawingThroughAContextPlacesSymbolsAlike) {
  Render();
  int drawn = 0;
  plot_->Drawn.connect([&drawn] { ++drawn; });
  const Picture pic = RenderThroughContext([] {
    const float none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  });
  EXPECT_EQ(drawn, 0);
  if (const char* dir = std::getenv("OZ_GLPLOT_PICTURES")) pic.Save((std::string(dir) + "/context.ppm").c_str());
  for (const ProjectedPoint& p : kProjected) {
    const Blob b = BlobAt(pic, int(p.x), int(p.y), p.series == 0 ? IsRed : IsBlue);
    EXPECT_GT(b.pixels, 20) << p.series << "/" << p.point;
    EXPECT_NEAR(b.cx, p.x, 1.0) << p.series << "/" << p.point;
    EXPECT_NEAR(b.cy, p.y, 1.0) << p.series << "/" << p.point;
  }
  OvRectF legend, header;
  plot_->GetLegend()->GetRect(legend, OvRectF(0, 0, kSize, kSize));
  plot_->GetHeaderLabel()->GetRect(header, OvRectF(0, 0, kSize, kSize));
  EXPECT_EQ(CountBlobs(pic, IsRed, legend), 5);
  EXPECT_EQ(CountBlobs(pic, IsBlue, legend), 4);
  EXPECT_TRUE(IsBlack(pic.At(int(header.Left() + header.Width() / 2), int(header.Top()))));
  EXPECT_TRUE(IsBlack(pic.At(int(legend.Right()) - 1, int(legend.Top() + legend.Height() / 2))));
  // The screen path signals each drawing.
  plot_->Draw();
  EXPECT_EQ(drawn, 1);
}

TEST_F(Plot3DScene, LabelNamesCoverEveryPointAndWindowPointsMapToData) {
  Render();
  // Without labels the names start and end at the first one.
  EXPECT_EQ(plot_->DrawLabelsWithNames(1), 1u);
  plot_->SetLabels(data_);
  data_->SetLabel(0, 1, "p1");
  EXPECT_EQ(plot_->DrawLabelsWithNames(1), 11u);
  // The window centre lies on the near plane in front of the cube centre:
  // outside the cube in depth, inside on the other axes after clamping.
  float x, y, z;
  const bool inside = plot_->GetCoord(OvPoint(kSize / 2, kSize / 2), x, y, z, false);
  EXPECT_FALSE(inside);
  const int missing = (x == -99.0f) + (y == -99.0f) + (z == -99.0f);
  EXPECT_GT(missing, 0);
  plot_->GetCoord(OvPoint(kSize / 2, kSize / 2), x, y, z, true);
  for (float v : {x, y, z}) {
    EXPECT_GE(v, -0.5f);
    EXPECT_LE(v, 4.5f);
  }
}

namespace {

// Boxes given by centre and full extent.
class RegionBoxes : public Plot3DRegion {
public:
  explicit RegionBoxes(std::vector<std::vector<float>> b) : boxes_(std::move(b)) {}
  Plot3DRegion* copy() const override { return new RegionBoxes(boxes_); }
  unsigned size() const override { return unsigned(boxes_.size()); }
  std::string GetTitle(unsigned) override { return ""; }
  bool GetRegion(unsigned n, float& x, float& y, float& z, float& sx, float& sy, float& sz) const override {
    const auto& b = boxes_[n];
    x = b[0], y = b[1], z = b[2], sx = b[3], sy = b[4], sz = b[5];
    return true;
  }

private:
  std::vector<std::vector<float>> boxes_;
};

bool IsMagenta(const unsigned char* p) { return p[0] > 90 && p[2] > 90 && p[1] < 30; }
bool IsGreen(const unsigned char* p) { return p[1] > 90 && p[0] < 30 && p[2] < 30; }

}  // namespace

// A region reaching outside the cube is left out on screen but drawn for
// export and for picking; every region owns one pick name.
TEST_F(Plot3DScene, RegionsOnScreenInExportAndInPicking) {
  auto regions = boost::shared_ptr<Plot3DRegion>(
      new RegionBoxes({{0, 0, 0, 2, 4, 6}, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}));
  auto styles = boost::shared_ptr<Plot3DStyles>(new Plot3DStyles);
  const unsigned colours[3] = {0xFF00FF, 0x00FF00, 0x00FF00};
  for (unsigned n = 0; n < 3; ++n) {
    auto s = styles->AddStyle("region", "");
    s->SetDefaultSymbolObject(SymbolStyleFactory::Sphere, SymbolDrawStyleEnum::Fill, 1.0f);
    s->SetColor(colours[n]);
    s->SetScale(1.0f);
  }
  styles->GetStyleIndex(2)->SetVisible(false);
  plot_->SetRegions(regions);
  plot_->SetRegionStyles(styles);
  for (int k = 0; k < 3; ++k) plot_->GetAxis()->GetAxis(k).SetRange(-2, 2, false);
  const Picture screen = Render();
  EXPECT_EQ(CountBlobs(screen, IsMagenta), 0);
  const Vector3D centre = camera_.ProjectedCoordinatesOf(Vector3D(0, 0, 0));
  EXPECT_TRUE(IsGreen(screen.At(int(centre.x), int(centre.y))));

  const Picture exported = RenderThroughContext();
  EXPECT_TRUE(IsMagenta(exported.At(int(centre.x), int(centre.y))));

  EXPECT_EQ(plot_->DrawRegionsWithNames(7), 10u);
  EXPECT_EQ(plot_->GetArea(OvPoint(int(centre.x), int(centre.y))), PlotPartEnum::Region);
}

namespace {

// Squares facing the camera, each under its name, at given depths along the
// line of sight through the window centre.
class SquaresSelector : public GLPlotObjectSelector {
public:
  SquaresSelector(Camera* camera, const boost::shared_ptr<Plot3D>& plot, std::vector<std::pair<unsigned, float>> s)
      : GLPlotObjectSelector(camera, plot), squares_(std::move(s)) {}
  void DrawObjects() override {
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushName(0);
    for (const auto& [name, z] : squares_) {
      glLoadName(name);
      glBegin(GL_QUADS);
      glVertex3f(-0.5f, -0.5f, z);
      glVertex3f(0.5f, -0.5f, z);
      glVertex3f(0.5f, 0.5f, z);
      glVertex3f(-0.5f, 0.5f, z);
      glEnd();
    }
    glPopName();
  }

private:
  std::vector<std::pair<unsigned, float>> squares_;
};

}  // namespace

TEST_F(Plot3DScene, PickedPointsAreOrderedByDepthThenIndexAndListedOnce) {
  struct Case {
    std::vector<std::pair<unsigned, float>> squares;  // name, eye-space z
    std::vector<unsigned> picked;
    int nearest;  // the base's answer: among equal depths the first record
  };
  const Case cases[] = {
      {{{5, -6.0f}, {3, -6.0f}, {5, -6.0f}}, {3, 5}, 5},
      {{{1, -7.0f}, {2, -5.5f}, {0, -6.5f}}, {2, 0, 1}, 2},
      {{}, {}, -1},
  };
  for (const Case& c : cases) {
    SquaresSelector selector(&camera_, plot_, c.squares);
    std::vector<unsigned> picked{99};
    selector.ObjectsPicked.connect([&picked](const std::vector<unsigned>& names) { picked = names; });
    selector.Select(kSize / 2.0f, kSize / 2.0f);
    EXPECT_EQ(picked, c.picked);
    // The base answer: the nearest name, -1 for nothing.
    GLSelector& base = selector;
    base.GLSelector::ProcessHits(int(c.squares.size()));
    EXPECT_EQ(selector.GetSelectedName(), c.nearest);
  }
}

namespace {

// Points drawn in a colour that is not their style's, as a mapper colouring
// by a value or a category draws them.
class GreenPoints : public SeriesToStyleMapper {
public:
  unsigned GetObjectColor(unsigned) const override { return 0x00FF00; }
};

int CountPixels(const Picture& pic, bool (*test)(const unsigned char*)) {
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) n += test(pic.At(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

// A label without a colour of its own takes its point's colour, on screen and
// in a printed or saved picture alike.
TEST_F(Plot3DScene, ALabelInItsPointsColourKeepsThatColourThroughAContext) {
  auto mapper = boost::shared_ptr<GreenPoints>(new GreenPoints);
  mapper->SetData(data_);
  plot_->SetDataToStyleMapper(mapper);
  plot_->SetLabels(data_);
  data_->SetLabel(0, 1, "WWWW");
  ASSERT_EQ(data_->GetLabelStylePointer(1)->GetColor(), 0xFFFFFFFFu);
  EXPECT_GT(CountPixels(Render(), IsGreen), 10);
  EXPECT_GT(CountPixels(RenderThroughContext(), IsGreen), 10);
}
