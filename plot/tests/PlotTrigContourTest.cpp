// The triangular mixture contour plot: its grid from the mixture function,
// pointing at components, and the triangle overlay's geometry.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/info/InfoLabelFormatter.h"
#include "plot/plots/PlotTrigContour.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

// z = x1 over every cell of the triangle.
class Mixture : public FunctionTrig {
public:
  int GetGridPoints(int n, std::vector<TrigCell>& cells, std::vector<double>& x1, std::vector<double>& x2,
                    std::vector<double>& x3) override {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        double a = 0, b = 0, d = 0;
        if (!imp->CellToComponents(r, c, a, b, d)) continue;
        cells.push_back({r, c});
        x1.push_back(a);
        x2.push_back(b);
        x3.push_back(d);
      }
    return static_cast<int>(cells.size());
  }
  bool CheckComponents(double, double, double) override { return true; }
  void Evaluate(int count, const double* x1, const double*, const double*, double* z) override {
    for (int i = 0; i < count; ++i) z[i] = x1[i];
  }
  PlotTrigContourImp* imp = nullptr;
};

class PlotTrigContourFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<PlotTrigContour>(&m_parent, CRect(0, 0, 600, 400), 7, WS_VISIBLE);
  }
  int H() const { return m_plot->TrigImp()->Chart3D()->Handle(); }
  // The mixture function on a mesh of mesh by mesh cells, drawn.
  void ShowMixture(int mesh) {
    auto* mixture = new Mixture;
    mixture->imp = m_plot->TrigImp();
    m_plot->SetFunctionTrig(mixture);
    m_plot->SetMeshSize(mesh, mesh);
    m_plot->SetUpdatePlot(false, true);
    m_plot->SetUpdatePlot(true, true);
  }

  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<PlotTrigContour> m_plot;
};

SIZE FixedSize(const std::string& text) { return SIZE{static_cast<LONG>(6 * text.size()), 12}; }

}  // namespace

TEST(TrigOverlayLayout, SidesTicksAndTexts) {
  TrigComponent c[3];
  c[0] = {0, 1, 0, 1};
  c[1] = {0, 1, 0.1, 0.9};
  c[2] = {0, 1, 0.2, 0.8};
  const std::string names[3] = {"A", "B", "C"};
  // Under 10 pixels of side: nothing at all.
  EXPECT_FALSE(LayoutTrigOverlay(RECT{0, 0, 8, 6}, c, names, FixedSize).drawn);

  // h = 120, w / 2 = 90: a side of 150, so t = 2.5 and the font at 0.375.
  const TrigOverlay o = LayoutTrigOverlay(RECT{10, 20, 190, 140}, c, names, FixedSize);
  ASSERT_TRUE(o.drawn);
  EXPECT_DOUBLE_EQ(o.side, 150);
  EXPECT_DOUBLE_EQ(o.tick, 2.5);
  EXPECT_DOUBLE_EQ(o.fontScale, 0.375);
  EXPECT_EQ(o.triangle[1].x, 100);
  EXPECT_EQ(o.triangle[1].y, 20);
  EXPECT_EQ(o.ticks[0][0].y - o.ticks[0][1].y, 4) << "the base tick's half-length is cut to 2";
  // Side ticks: dx = floor(120 * 2.5 / 150 + 0.5) = 2, dy = floor(180 * 2.5 * 0.5 / 150 + 0.5) = 2.
  EXPECT_EQ(o.ticks[1][0].x, 10 + 135 + 2);
  EXPECT_EQ(o.ticks[1][0].y, 20 + 60 - 2);
  EXPECT_EQ(o.ticks[2][1].x, 10 + 45 + 2);

  ASSERT_EQ(o.texts.size(), 6u);
  EXPECT_EQ(o.texts[0].text, "C = 0.20");
  const int escapement = static_cast<int>(std::atan(120.0 / 90.0) * 180 / 3.1415926 * 10);
  EXPECT_EQ(o.texts[0].escapement, escapement);
  EXPECT_EQ(o.texts[1].escapement, -escapement);
  // The corners: B high below the left one, C high below the right one, A high by the apex.
  EXPECT_EQ(o.texts[2].text, "B = 0.90");
  EXPECT_EQ(o.texts[2].x, 10);
  EXPECT_EQ(o.texts[2].y, 140 + 12);
  EXPECT_EQ(o.texts[4].text, "C = 0.80");
  EXPECT_EQ(o.texts[4].x, 190 - 48);
  EXPECT_EQ(o.texts[5].text, "A = 1.00");
  EXPECT_EQ(o.texts[5].x, 100 + 15);
  EXPECT_EQ(o.texts[5].y, 20 + 6 + 8);
}

TEST_F(PlotTrigContourFixture, DisplayRangeFallsBackToTheComponentRange) {
  m_plot->SetX1(0, 1, -99, 0.8);
  EXPECT_DOUBLE_EQ(m_plot->TrigImp()->Component(1).displayLow, 0);
  EXPECT_DOUBLE_EQ(m_plot->TrigImp()->Component(1).displayHigh, 0.8);
  m_plot->SetX1AxisBottom("Water");
  EXPECT_STREQ(m_plot->GetX1Axis(), "Water");
  EXPECT_DOUBLE_EQ(m_plot->GetTrigZValue(0.2, 0.3, 0.5), -99);
}

TEST_F(PlotTrigContourFixture, TheInfoLabelOfAMixturePointGivesItsComponentsAndResponse) {
  auto* mixture = new Mixture;
  mixture->imp = m_plot->TrigImp();
  m_plot->SetFunctionTrig(mixture);
  m_plot->SetMeshSize(5, 5);
  m_plot->SetX1AxisBottom("Water");
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  InfoLabelFormatter formatter;
  // Any pixel over a cell of the triangle.
  CPoint apex;
  double x1 = 0, x2 = 0, x3 = 0, z = 0;
  bool found = false;
  for (int y = 0; y < 400 && !found; y += 5)
    for (int x = 0; x < 600 && !found; x += 5) {
      apex = CPoint(x, y);
      found = m_plot->GetTrigCoord(apex, x1, x2, x3, z);
    }
  ASSERT_TRUE(found) << "the triangle lies somewhere in the window";
  {
    char expected[160];
    std::snprintf(expected, sizeof expected, "%s = %.3g\nX2 = %.3g\nX3 = %.3g\nZ = %.3g",
                  m_plot->GetX1Axis(), x1, x2, x3, z);
    EXPECT_EQ(std::string(formatter.FormatTrigContour(m_plot.get(), apex).GetString()), expected);
    EXPECT_EQ(std::string(formatter.Format(static_cast<Plot3D*>(m_plot.get()), apex).GetString()), expected)
        << "a mixture plot answers the 3D form with its own";
  }
  EXPECT_EQ(std::string(formatter.FormatTrigContour(m_plot.get(), CPoint(-5, -5)).GetString()), "");
}

TEST_F(PlotTrigContourFixture, GridFromTheMixtureFunction) {
  ShowMixture(5);
  // The apex cell (row 2, column 4) is all X1; the base corners none.
  EXPECT_DOUBLE_EQ(m_plot->GetZVal(4, 2), 1.0);
  EXPECT_DOUBLE_EQ(m_plot->GetZVal(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(m_plot->GetZVal(4, 0), -99) << "outside the triangle: the hole";
  EXPECT_DOUBLE_EQ(m_plot->GetZMinValue(), 0.0);
  EXPECT_DOUBLE_EQ(m_plot->GetZMaxValue(), 1.0);
  EXPECT_TRUE(m_plot->IsContoured());
  EXPECT_FALSE(m_plot->TrigImp()->Chart3D()->GetChart3DArea().GetAxis(1).IsVisible());

  double x1 = 0, x2 = 0, x3 = 0, z = 0;
  EXPECT_FALSE(m_plot->GetTrigCoord(CPoint(0, 0), x1, x2, x3, z)) << "off the data";
  EXPECT_DOUBLE_EQ(x1, -99);
  EXPECT_DOUBLE_EQ(z, -99);
  CPoint apex;
  // The control places a grid column along x and a row along y.
  ASSERT_TRUE(m_plot->GetPixel(m_plot->GetYMin() + 4, m_plot->GetXMin() + 2, 1.0, apex));
  ASSERT_TRUE(m_plot->GetTrigCoord(apex, x1, x2, x3, z));
  EXPECT_NEAR(x1, 1.0, 1e-12);
  EXPECT_NEAR(x2 + x3, 0.0, 1e-12);
  EXPECT_NEAR(z, 1.0, 1e-12);
}

namespace {

// Refuses every cell in the lower half of the grid rows.
class UpperCellsOnly : public Mixture {
public:
  bool CheckCell(const TrigCell& cell) override { return cell.row >= 2; }
};

TEST_F(PlotTrigContourFixture, TrigLabelSitsOnTheCellOfItsComponents) {
  auto* mixture = new UpperCellsOnly;
  mixture->imp = m_plot->TrigImp();
  m_plot->SetFunctionTrig(mixture);
  m_plot->SetMeshSize(5, 5);
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_plot->TrigImp()->Chart3D()->GetChart3DLabels());
  const Data3D& grid = m_plot->TrigImp()->Grid();
  struct Case {
    double x1, x2, x3;
    int row, column;
    bool placed;
  };
  // Components back to the cell they came from (full ranges 0..1).
  const Case cases[] = {
      {1, 0, 0, 2, 4, true},       // apex
      {0, 0.5, 0.5, 2, 0, true},   // middle of the base
      {0, 0, 1, 4, 0, true},       // an X3 corner
      {0, 1, 0, 0, 0, false},      // the X2 corner: refused by the cell check
  };
  int k = 0;
  for (const Case& c : cases) {
    TrigCell cell{-1, -1};
    ASSERT_TRUE(m_plot->TrigImp()->ComponentsToCell(c.x1, c.x2, c.x3, cell));
    EXPECT_EQ(cell.row, c.row) << k;
    EXPECT_EQ(cell.column, c.column) << k;
    const std::string name = "t" + std::to_string(k++);
    m_plot->AddTrigLabel(name.c_str(), c.x1, c.x2, c.x3, "here");
    Chart3DLabel label;
    ASSERT_NE(labels.Find(name.c_str(), &label), 0);
    EXPECT_EQ(label.Get3DImp()->GetText(), CString("here"));
    EXPECT_EQ(label.Get3DImp()->GetFont3DSize(), 25);
    EXPECT_EQ(label.Get3DImp()->GetAttachType() == 1, c.placed) << name;
    if (!c.placed) continue;
    double x = 0, y = 0, z = 0;
    label.Get3DImp()->GetAttachCoord3D(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, grid.GetRowOrigin() + c.row * grid.GetRowDelta()) << name;
    EXPECT_DOUBLE_EQ(y, grid.GetColumnOrigin() + c.column * grid.GetColumnDelta()) << name;
  }
}

}  // namespace

namespace {

// The lowest cell of z = x1 is the X2 corner (0, 1, 0) and the highest the
// apex (1, 0, 0). Off the border by 5 % of the display ranges (0..1), in
// rounds that raise: low (0.05, 0.9, 0.05), z 0.05; high (0.9, 0.05, 0.05),
// z 0.9. The default ten levels over 0..1 are 0, 0.11, ..., 0.99, so the
// eight from 0.11 to 0.88 lie between; each is labelled at the sample of
// the 100 along the line nearest it (z steps by 0.0085).
TEST_F(PlotTrigContourFixture, ContourLabelsWalkFromTheLowestToTheHighestMixture) {
  ShowMixture(11);
  m_plot->AddTrigLabel("mine", 0.5, 0.25, 0.25, "kept");
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_plot->TrigImp()->Chart3D()->GetChart3DLabels());
  for (int pass = 0; pass < 2; ++pass) {
    m_plot->SetUseContourLabels(true);
    ASSERT_EQ(labels.GetNumLabels(), 9) << "pass " << pass << ": eight levels and the user's label";
    for (int k = 1; k <= 8; ++k) {
      const double level = 0.11 * k;
      const std::string name = "cntlev" + std::to_string(k);
      Chart3DLabel label;
      ASSERT_NE(labels.Find(name.c_str(), &label), 0) << name;
      char text[16];
      std::snprintf(text, sizeof text, "%g", level);
      EXPECT_EQ(std::string(static_cast<const char*>(label.Get3DImp()->GetText())), text);
      // The sample nearest the level, and the grid cell of its components:
      // with z = x1 the cell's column is x1 on the 10-step grid.
      const int j = static_cast<int>(std::lround((level - 0.05) / 0.0085));
      const double x1 = 0.05 + j * 0.0085;
      double x = 0, y = 0, z = 0;
      label.Get3DImp()->GetAttachCoord3D(&x, &y, &z);
      const Data3D& grid = m_plot->TrigImp()->Grid();
      const int column = static_cast<int>(std::lround((y - grid.GetColumnOrigin()) / grid.GetColumnDelta()));
      EXPECT_EQ(column, std::lround(x1 * 10)) << name;
    }
  }
  EXPECT_EQ(labels.Find("cntlev9", nullptr), 0);
  EXPECT_NE(labels.Find("mine", nullptr), 0);
  EXPECT_TRUE(m_plot->TrigImp()->Chart3D()->GetRepaint());
}

}  // namespace

namespace {

// Whether a pixel within one of (x, y) of a picture is black.
bool TrigBlackNear(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      if ((*reinterpret_cast<const uint32_t*>(data + py * stride + px * 4) & 0xFFFFFF) == 0) return true;
    }
  return false;
}

// Points on the triangle's slanted sides, a quarter of the way from the
// apex down to the lower corners, and on the base a quarter from its ends:
// away from the ticks and the texts.
std::vector<CPoint> TrigSidePoints(const CRect& a) {
  const int w = a.Width(), h = a.Height();
  return {CPoint(a.left + w / 2 - w / 8, a.top + h / 4), CPoint(a.left + w / 2 + w / 8, a.top + h / 4),
          CPoint(a.left + w / 4, a.bottom), CPoint(a.left + 3 * w / 4, a.bottom)};
}

}  // namespace

// The triangle is drawn over the chart in a printed, a copied and a saved
// picture, not only on the screen.
TEST_F(PlotTrigContourFixture, PrintedAndSavedPicturesShowTheTriangle) {
  ShowMixture(11);
  m_plot->SetX1AxisTop("A");
  m_plot->SetX2AxisTop("B");
  m_plot->SetX3AxisTop("C");
  CRect area;
  m_plot->TrigImp()->GetPlotAreaRect(area);
  ASSERT_GT(area.Width(), 40);
  ASSERT_GT(area.Height(), 40);

  // Printed into a white picture of the plot's size.
  cairo_surface_t* printed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  {
    cairo_t* cr = cairo_create(printed);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    CDC dc;
    ASSERT_TRUE(dc.AttachSurface(printed));
    m_plot->Print(dc.GetSafeHdc(), CRect(0, 0, 600, 400), 0);
  }
  for (const CPoint& p : TrigSidePoints(area))
    EXPECT_TRUE(TrigBlackNear(printed, p.x, p.y)) << "printed: the triangle at " << p.x << "," << p.y;
  cairo_surface_destroy(printed);

  // Saved, the extension told in capitals.
  const std::string folder = std::filesystem::temp_directory_path().string() + "/oz-trig-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string png = folder + "/mixture.PNG";
  ASSERT_TRUE(m_plot->SaveImage(png.c_str()));
  cairo_surface_t* saved = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(saved), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(saved), 600);
  for (const CPoint& p : TrigSidePoints(area))
    EXPECT_TRUE(TrigBlackNear(saved, p.x, p.y)) << "saved: the triangle at " << p.x << "," << p.y;
  cairo_surface_destroy(saved);
  ASSERT_TRUE(m_plot->SaveImage((folder + "/mixture.svg").c_str()));
  EXPECT_GT(std::filesystem::file_size(folder + "/mixture.svg"), 0u);

  // Copied as a bitmap, the picture (here its PNG) shows it too; a vector
  // copy is an SVG picture.
  m_plot->CopyToClipboard(0);
  std::string copied;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("image/png", copied));
  const std::string copiedPng = folder + "/copied.png";
  std::ofstream(copiedPng, std::ios::binary) << copied;
  cairo_surface_t* pasted = cairo_image_surface_create_from_png(copiedPng.c_str());
  ASSERT_EQ(cairo_surface_status(pasted), CAIRO_STATUS_SUCCESS);
  for (const CPoint& p : TrigSidePoints(area))
    EXPECT_TRUE(TrigBlackNear(pasted, p.x, p.y)) << "copied: the triangle at " << p.x << "," << p.y;
  cairo_surface_destroy(pasted);
  m_plot->CopyToClipboard(1);
  std::string svg;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("EnhMetaFile", svg));
  EXPECT_NE(svg.find("<svg"), std::string::npos);

  EXPECT_FALSE(m_plot->SaveImage((folder + "/mixture.txt").c_str())) << "an extension no picture has";
  EXPECT_FALSE(m_plot->SaveImage((folder + "/mixture").c_str())) << "no extension";
  std::filesystem::remove_all(folder);
}
