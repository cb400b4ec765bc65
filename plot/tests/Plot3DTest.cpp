// The 3D surface and contour plot over the 3D chart control: levels and
// their colours, the grid from a function, the z range, zooming and the
// scale notifications, read back through the control's value model.
#include <gtest/gtest.h>

#include <cstdio>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "plot/chart/ConfigDataLabels.h"
#include "plot/tests/CountingScalingListener.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/info/LabelInfo.h"
#include "plot/chart/xrt3d/XrtData3D.h"
#include "plot/info/InfoLabelFormatter.h"
#include "plot/plots/Plot3D.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/views/NamedColors.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

// Tests set things through m_plot and read them back through the implementation or the chart
// control behind it. The plot is declared last and so is destroyed first, while its parent window
// and the driver still exist. It also outlives whatever a test body declares.
class Plot3DFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test uses m_plot while it is
    // null.
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<Plot3D>(&m_parent, CRect(0, 0, 600, 400), 7, WS_VISIBLE);
  }
  Plot3DImp& Imp() const { return *m_plot->Imp(); }
  int H() const { return Imp().Chart3D()->Handle(); }
  // The control is looked up by its handle on every call and dereferenced at once, so the plot's
  // chart must exist when this is used.
  ovch::Chart3DControl& Control() const { return *ovch::FindChart3D(H()); }
  std::vector<double> Levels() const {
    std::vector<double> out;
    m_plot->GetContourLevels(out);
    return out;
  }

  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<Plot3D> m_plot;
};

// Records the points it was asked for; z = x + y, or -99 everywhere.
class RecordingFunction : public Function3D {
public:
  // The vectors belong to the test and must be alive whenever the plot evaluates the function. The
  // function object itself is handed to SetFunction and is not deleted by the tests.
  explicit RecordingFunction(bool holes, std::vector<double>* xs, std::vector<double>* ys)
      : m_holes(holes), m_xs(xs), m_ys(ys) {}
  // Each call replaces what was recorded, so the vectors show the points of the latest evaluation
  // and their size is its point count.
  void Evaluate(int count, const double* x, const double* y, double* z) override {
    m_xs->assign(x, x + count);
    m_ys->assign(y, y + count);
    for (int i = 0; i < count; ++i) z[i] = m_holes ? -99 : x[i] + y[i];
  }

private:
  bool m_holes;
  std::vector<double>* m_xs;
  std::vector<double>* m_ys;
};

}  // namespace

// Worked example: 5 levels over 3 to 103 have a raw step of 100 / 4 = 25, which becomes 30, and
// start at 0, so the last level, 120, lies beyond the maximum. For 10 levels over 0 to 1, 1 / 9
// becomes 0.11 and the last level, 0.99, stays below it.
TEST_F(Plot3DFixture, LevelsSpreadOverTheRangeWithARoundedStep) {
  // Expected values from the rounding rule, recomputed with numpy.
  struct Case {
    int count;
    double min, max;
    std::vector<double> levels;
  } cases[] = {
      {10, 0, 1, {0, 0.11, 0.22, 0.33, 0.44, 0.55, 0.66, 0.77, 0.88, 0.99}},
      {5, 3, 103, {0, 30, 60, 90, 120}},
      {6, -2.5, 7.5, {-2.5, -0.5, 1.5, 3.5, 5.5, 7.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The count has to be set first, since the range call that follows spreads just that many
    // levels.
    m_plot->SetNumberOfContourLevels(c.count);
    m_plot->SetContourLevels(c.min, c.max, -99);
    const std::vector<double> got = Levels();
    ASSERT_EQ(got.size(), c.levels.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.levels[i], 1e-9);
    EXPECT_EQ(Imp().GetContour().GetContourStyles().GetNumStyles(), c.count + 1) << "one band more than levels";
  }
  // One level: a step of 1 and no rounding by a zero step.
  m_plot->SetNumberOfContourLevels(1);
  m_plot->SetContourLevels(4.0, 4.0, -99);
  EXPECT_EQ(Levels(), std::vector<double>{4.0});
}

TEST_F(Plot3DFixture, ExplicitLevelsGetOneBandMoreRepeatingTheLastColour) {
  // Colours are 0x00BBGGRR, so the ramp runs from red to blue.
  m_plot->SetContourColors(0x0000FF, 0xFF0000, false);
  const double levels[] = {0.5, 1, 2.25};
  m_plot->SetContourLevels(levels, 3);
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 1, 2.25}));
  unsigned long ramp[3];
  // The expected ramp comes from the same interpolation the library offers, so this checks which
  // band gets which colour, not the arithmetic of the ramp. Three levels give three colours for
  // four bands.
  OvPlot::InterpolateColors(0x0000FF, 0xFF0000, ramp, 3);
  const unsigned long expected[] = {ramp[0], ramp[1], ramp[2], ramp[2]};
  for (int i = 0; i < 4; ++i) {
    // The control counts its contour styles from 0, while the ContourStyles wrapper used in other
    // tests counts from 1.
    const Xrt3dContourStyle* style = Xrt3dGetNthContourStyle(H(), i, 0);
    ASSERT_NE(style, nullptr) << i;
    EXPECT_EQ(style->fill_color, expected[i]) << i;
  }
  EXPECT_EQ(Imp().GetContour().AddLevel(1), 0) << "an existing level";
  m_plot->SetContourLevels(levels, 0);
  EXPECT_EQ(Levels().size(), 3u) << "no levels asked for: nothing changes";
}

TEST_F(Plot3DFixture, ZRangeFollowsTheStoredValues) {
  // A column count of -1 takes the row count, giving a 5 by 5 mesh.
  m_plot->SetMeshSize(5, -1);
  EXPECT_EQ(m_plot->GetNumRow(), 5);
  EXPECT_EQ(m_plot->GetNumColumn(), 5);
  m_plot->SetZVal(1, 1, 3);
  m_plot->SetZVal(2, 1, 1);
  m_plot->SetZVal(3, 1, 7);
  // -99 marks a missing value. It is smaller than the others, yet the minimum must remain 1.
  m_plot->SetZVal(4, 1, -99);
  EXPECT_DOUBLE_EQ(m_plot->GetZMinValue(), 1);
  EXPECT_DOUBLE_EQ(m_plot->GetZMaxValue(), 7);
  // Setting counts from 1 and reading from 0, so the value stored at (3, 1) is read at (2, 0).
  EXPECT_DOUBLE_EQ(m_plot->GetZVal(2, 0), 7) << "read back from 0";
}

// Eleven points over 0 to 1 leave ten steps of 0.1, and over 0 to 2 ten steps of 0.2. The points
// come row by row, index = row * 11 + column: 11 is the start of the second row, 1 the second
// column of the first, and 120 the far corner.
TEST_F(Plot3DFixture, FunctionGridKeepsItsSpacing) {
  std::vector<double> xs, ys;
  m_plot->SetMeshSize(11, 11);
  m_plot->SetFunction(new RecordingFunction(false, &xs, &ys));
  m_plot->SetFunctionRegion(0, 1, 0, 2);
  // Switching updates off and on again makes the plot evaluate the function and hand the grid to
  // the control, which the checks below read.
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  ASSERT_EQ(xs.size(), 121u);
  EXPECT_NEAR(xs[11], 0.1, 1e-12) << "x advances per row";
  EXPECT_NEAR(ys[1], 0.2, 1e-12) << "y per column";
  EXPECT_NEAR(xs[120], 1.0, 1e-9);
  EXPECT_NEAR(ys[120], 2.0, 1e-9);
  const Data3D& grid = Imp().Grid();
  EXPECT_NEAR(grid.GetRowDelta(), 0.1, 1e-12);
  EXPECT_NEAR(grid.GetColumnDelta(), 0.2, 1e-12);
  // This reads the data that the control holds, not the plot's own grid, so a spacing lost on the
  // way between them would show.
  const auto* sent = static_cast<const Xrt3dData*>(Control().Values().GetOwned(1536));
  ASSERT_NE(sent, nullptr);
  EXPECT_NEAR(sent->grid.row_delta, 0.1, 1e-12);
  // The far corner is x = 1 and y = 2, so z is 3, which is also the largest value of the grid.
  EXPECT_NEAR(sent->grid.values[10][10], 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(m_plot->GetZMaxValue(), 3.0);
  EXPECT_DOUBLE_EQ(m_plot->GetZMax(), 3.0) << "the z axis takes the data range";
}

// With nothing but missing values there is no data range. The minimum and maximum read as -99, and
// the axis must keep the -1 to 4 it was given instead of taking over that marker.
TEST_F(Plot3DFixture, AllHoleFunctionLeavesTheZRange) {
  std::vector<double> xs, ys;
  m_plot->SetZScale(-1, 4, -99);
  m_plot->SetMeshSize(4, 4);
  m_plot->SetFunction(new RecordingFunction(true, &xs, &ys));
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  // The function was really asked for its 4 by 4 points, so the unchanged axis does not come from
  // a skipped evaluation.
  EXPECT_EQ(xs.size(), 16u);
  EXPECT_DOUBLE_EQ(m_plot->GetZMinValue(), -99);
  EXPECT_DOUBLE_EQ(m_plot->GetZMaxValue(), -99);
  EXPECT_DOUBLE_EQ(m_plot->GetZMin(), -1);
  EXPECT_DOUBLE_EQ(m_plot->GetZMax(), 4);
}

// ZoomScale takes a minimum and a maximum for x, y and z in turn, and -99 keeps the current limit.
// The first zoom therefore gives x 0 to 5, leaves y at 0 to 20 and sets z to 0 to 1.
TEST_F(Plot3DFixture, ZoomHistory) {
  m_plot->SetXScale(0, 10, -99);
  m_plot->SetYScale(0, 20, -99);
  m_plot->SetZScale(-1, 1, -99);
  double lo = 0, hi = 0;
  m_plot->GetOriginalXRange(lo, hi);
  EXPECT_DOUBLE_EQ(hi, 10) << "the current range before any zoom";
  m_plot->ZoomScale(-99, 5, -99, -99, 0, 1);
  EXPECT_TRUE(m_plot->IsZoomed());
  EXPECT_DOUBLE_EQ(m_plot->GetXMin(), 0);
  EXPECT_DOUBLE_EQ(m_plot->GetXMax(), 5);
  EXPECT_DOUBLE_EQ(m_plot->GetYMax(), 20);
  EXPECT_DOUBLE_EQ(m_plot->GetZMin(), 0);
  m_plot->ZoomScale(1, 2, -99, -99, -99, -99);
  // ZoomOut goes back a single step, so x returns to 0 to 5 and not to the full 0 to 10.
  m_plot->ZoomOut();
  EXPECT_DOUBLE_EQ(m_plot->GetXMax(), 5) << "back to the first zoom";
  m_plot->ZoomScale(1, 2, 3, 4, 0, 0.5);
  // The original range is the one from before the first zoom, however many zooms lie on top of it.
  m_plot->GetOriginalXRange(lo, hi);
  EXPECT_DOUBLE_EQ(hi, 10);
  // Clearing drops all steps at once and restores each axis, so z is back at its lower limit of -1
  // as well.
  m_plot->ClearZoom();
  EXPECT_FALSE(m_plot->IsZoomed());
  EXPECT_DOUBLE_EQ(m_plot->GetXMax(), 10);
  EXPECT_DOUBLE_EQ(m_plot->GetZMin(), -1);
}

TEST_F(Plot3DFixture, HeldScaleChangesAreSentOnce) {
  plottest::CountingListener listener;
  m_plot->ConnectScaleListener(&listener);
  m_plot->SetXScale(0, 1, -99);
  EXPECT_EQ(listener.calls, 1);
  // While updates are held the three changes below send nothing. Releasing them sends one
  // notification for all, taking the count from 1 to 2.
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetXScale(0, 2, -99);
  m_plot->SetXScale(0, 3, -99);
  m_plot->SetXScale(0, 4, -99);
  EXPECT_EQ(listener.calls, 1);
  m_plot->SetUpdatePlot(true, false);
  EXPECT_EQ(listener.calls, 2);
  // With notifications switched off the change of the y scale takes place without a call, and the
  // count stays at 2.
  m_plot->SendScaleListenerUpdates(false);
  m_plot->SetYScale(0, 2, -99);
  EXPECT_EQ(listener.calls, 2);
  // The listener lives on the stack and the plot outlives the test body, so it must be taken off
  // before it goes out of scope.
  m_plot->Imp()->RemoveListener(&listener);
}

// A value on a level takes that level's text. Values outside the levels take the nearest end: 12
// lies above 10 and reads "high", -3 lies below 0 and reads "low".
TEST_F(Plot3DFixture, LegendTextOfAValue) {
  const double levels[] = {0, 5, 10};
  m_plot->SetContourLevels(levels, 3);
  m_plot->SetLegendLevels({"low", "mid", "high"});
  EXPECT_EQ(std::string(static_cast<const char*>(m_plot->GetLegendLevel(5))), "mid");
  EXPECT_EQ(std::string(static_cast<const char*>(m_plot->GetLegendLevel(12))), "high");
  EXPECT_EQ(std::string(static_cast<const char*>(m_plot->GetLegendLevel(-3))), "low");
}

// Off the data GetCoord returns false and sets its outputs to -99, so a caller never reads
// coordinates left from before. On the data a pixel obtained from GetPixel leads back to the
// node's value.
TEST_F(Plot3DFixture, CoordinatesOffTheDataAreMissing) {
  m_plot->SetMeshSize(3, 3);
  // The values are the same with rows and columns exchanged, so the argument order plays no part
  // here. Node (2, 2) holds 4.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m_plot->SetZVal(c, r, r + c);
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetUpdatePlot(true, true);
  double x = 0, y = 0, z = 0;
  EXPECT_FALSE(m_plot->GetCoord(CPoint(0, 0), x, y, z));
  EXPECT_DOUBLE_EQ(x, -99);
  EXPECT_DOUBLE_EQ(z, -99);
  CPoint p;
  ASSERT_TRUE(m_plot->GetPixel(2, 2, 4, p));
  EXPECT_TRUE(m_plot->GetCoord(p, x, y, z));
  EXPECT_DOUBLE_EQ(z, 4);
}

TEST_F(Plot3DFixture, TheInfoLabelOfA3DPointGivesItsThreeCoordinatesUnderTheAxisTitles) {
  m_plot->SetMeshSize(3, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m_plot->SetZVal(c, r, r + c);
  m_plot->SetXAxis("Temperature");
  // An empty title makes the formatter fall back to the letter "Y". The z title is tested for
  // emptiness below and treated the same way.
  m_plot->SetYAxis("");
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetUpdatePlot(true, true);
  InfoLabelFormatter formatter;
  CPoint p;
  ASSERT_TRUE(m_plot->GetPixel(2, 2, 4, p));
  double x = 0, y = 0, z = 0;
  // The expected text uses the coordinates the plot reports for this pixel, because a pixel is a
  // rounded position and need not give exactly 2.
  ASSERT_TRUE(m_plot->GetCoord(p, x, y, z));
  char expected[128];
  std::snprintf(expected, sizeof expected, "Temperature = %g\nY = %g\n%s = %g", x, y,
                m_plot->GetZAxis().IsEmpty() ? "Z" : m_plot->GetZAxis().GetString(), z);
  EXPECT_EQ(std::string(formatter.Format(m_plot.get(), p).GetString()), expected);
  EXPECT_EQ(std::string(formatter.Format(m_plot.get(), CPoint(0, 0)).GetString()), "") << "off the data: no label";
}

namespace {
class Paraboloid : public Function3D {
public:
  void Evaluate(int count, const double* x, const double* y, double* z) override {
    for (int i = 0; i < count; ++i) z[i] = x[i] * x[i] + y[i] * y[i];
  }
};

// Holds a PNG file as a cairo image and releases it at the end. For a file it cannot read, cairo
// returns a surface in an error state rather than null, so Ok has to be checked before At reads
// pixels.
struct Picture {
  cairo_surface_t* surface = nullptr;
  explicit Picture(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface); }
  bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  // Rows are stride bytes apart, which may be more than four bytes per pixel, hence the step
  // through the stride. The mask drops the top byte and leaves 0xRRGGBB. The position is not
  // checked, so it must lie inside the picture.
  uint32_t At(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  }
};
}  // namespace

TEST_F(Plot3DFixture, ContourBandsOfAParaboloidAreRings) {
  m_plot->SetMeshSize(41, 41);
  m_plot->SetFunction(new Paraboloid);
  m_plot->SetFunctionRegion(-1, 1, -1, 1);
  m_plot->SetContoured(true);
  m_plot->SetZoned(true);
  m_plot->SetContourColors(0xFF0000, 0x0000FF, false);
  const double levels[] = {0.16, 0.36, 0.64};
  // Updates are held until the levels and axis scales are all set, so the plot is brought up to
  // date once with the complete settings.
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetContourLevels(levels, 3);
  // The grid runs from its origin 1 with spacing 0.05: the axes show just it.
  m_plot->SetXScale(1, 3, -99);
  m_plot->SetYScale(1, 3, -99);
  m_plot->SetUpdatePlot(true, true);
  // Shifts the function's coordinates to those of the axes: 41 points with spacing 0.05 from 1
  // reach 3, so the function's -1 lies at 1 and its centre at 2.
  auto pixelAt = [&](double x, double y, CPoint& p) { return m_plot->GetPixel(x + 2, y + 2, x * x + y * y, p); };
  const std::string path = ::testing::TempDir() + "/paraboloid.png";
  ASSERT_TRUE(m_plot->SaveImage(path.c_str()));
  Picture picture(path);
  ASSERT_TRUE(picture.Ok());
  // Along two rays from the centre, the colour at the middle of each band
  // (between the radii of two levels, sqrt(level)) is that band's: the
  // bands are rings round the minimum. Three levels make four bands; the
  // band above the last level repeats the last colour.
  const double middles[] = {0.2, std::sqrt(0.26), std::sqrt(0.5), 0.9};
  unsigned long ramp[3];
  OvPlot::InterpolateColors(0xFF0000, 0x0000FF, ramp, 3);
  const unsigned long bands[] = {ramp[0], ramp[1], ramp[2], ramp[2]};
  for (int ray = 0; ray < 2; ++ray) {
    // The levels lie at the radii 0.4, 0.6 and 0.8. The samples are at 0.2, about 0.51, about 0.71
    // and 0.9, each well inside its band, so a pixel of rounding or a contour line does not
    // disturb the colour.
    for (size_t i = 0; i < 4; ++i) {
      CPoint p;
      ASSERT_TRUE(pixelAt(ray == 0 ? middles[i] : 0.0, ray == 0 ? 0.0 : middles[i], p));
      // The picture reads 0xRRGGBB, the colours are 0x00BBGGRR.
      const uint32_t rgb = static_cast<uint32_t>(((bands[i] & 0xFF) << 16) | (bands[i] & 0xFF00) | ((bands[i] >> 16) & 0xFF));
      EXPECT_EQ(picture.At(p.x, p.y), rgb) << "ray " << ray << ", band " << i;
    }
  }
}

TEST_F(Plot3DFixture, AxisValueLabelsReachTheControl) {
  m_plot->SetXAxisLabel(1.5, "low");
  m_plot->SetXAxisLabel(2.5, "high");
  // The wrapper counts axes from 1, the control's value labels from 0, so axis 1 here and labels 0
  // below are both the x axis.
  Axis& x = Imp().Chart3D()->GetChart3DArea().GetAxis(1);
  EXPECT_EQ(x.GetAnnotationMethod(), 1) << "switched to value labels";
  EXPECT_EQ(Control().ValueLabels(0).size(), 2u);
  EXPECT_EQ(Control().ValueLabels(0)[1.5], "low");
  m_plot->RemoveXAxisLabels();
  EXPECT_TRUE(Control().ValueLabels(0).empty());

  m_plot->SetYAxisLabel(2, "b");
  Axis& y = Imp().Chart3D()->GetChart3DArea().GetAxis(2);
  // Removal acts on an axis that is annotated by value labels. After this switch to another method
  // the call must do nothing, and the label "b" stays in the control.
  y.SetAnnotationMethod(0);
  m_plot->RemoveYAxisLabels();
  EXPECT_EQ(Control().ValueLabels(1).size(), 1u) << "not value labels: the axis is left as it is";
}

// Maximising hides the legend and the header and gives the plot area the whole chart. The earlier
// layout and visibility must be remembered, since restoring has to bring back exactly those.
TEST_F(Plot3DFixture, MaximisedPlotAreaIsRestored) {
  Chart& chart = *Imp().Chart3D();
  // The legend is shown first so that its return can be told from a legend that was hidden all
  // along.
  chart.GetLegend().SetVisible(true);
  // A fixed layout: the control's own placement switched off.
  Xrt3dSetValues(H(), 4354, 0, 4355, 0, 4356, 0, 4357, 0, 0);
  chart.SetLayout(RECT{10, 20, 310, 220}, false, false, false, false);
  m_plot->MaximizePlotArea();
  // GetLayout accepts null for the parts the caller does not want.
  RECT full{};
  chart.GetLayout(&full, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(full.right, 0) << "the plot area takes the chart";
  EXPECT_TRUE(m_plot->IsMaximizedPlotArea());
  EXPECT_FALSE(chart.GetLegend().IsVisible());
  EXPECT_FALSE(chart.GetHeader().IsVisible());
  m_plot->RestoreMaximizePlotArea();
  EXPECT_FALSE(m_plot->IsMaximizedPlotArea());
  EXPECT_TRUE(chart.GetLegend().IsVisible());
  EXPECT_TRUE(chart.GetHeader().IsVisible());
  RECT r{};
  bool dx = true, dy = true, dw = true, dh = true;
  chart.GetLayout(&r, &dx, &dy, &dw, &dh);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 310);
  EXPECT_EQ(r.bottom, 220);
  // If repainting were left off after the restore, later changes would not be drawn.
  EXPECT_TRUE(chart.GetRepaint()) << "redrawing is back on";
}

// One pixel has two codes: the chart's own region and the region the settings use. The table pairs
// them, so a header pixel is 3 for the chart and 9 for the settings, and a pixel that hits nothing
// is 5 and 1.
TEST_F(Plot3DFixture, RegionUnderAPixel) {
  m_plot->SetHeader("Response surface");
  m_plot->SetMeshSize(3, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m_plot->SetZVal(c, r, r * c);
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetUpdatePlot(true, true);
  CPoint node;
  // The pixel of a data node is asked from the plot instead of being written down, because it
  // depends on the view and the layout.
  ASSERT_TRUE(m_plot->GetPixel(2, 2, 4, node));
  struct Case {
    CPoint pixel;
    int chartRegion;
    int settingsRegion;
  } cases[] = {
      {CPoint(300, 4), 3, 9},        // the header band
      {node, 1, 12},                 // on the data, inside the plot area
      {CPoint(2, 398), 5, 1},        // nothing of the chart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settingsRegion);
    EXPECT_EQ(Imp().GetChartRegion(c.pixel), c.chartRegion);
    EXPECT_EQ(m_plot->GetRegion(c.pixel), c.settingsRegion);
  }
}

namespace {

// The names "User Defined 1" to "User Defined 3" are given in the order of creation, no matter
// whether a label hangs on coordinates or on a pixel. Two counters would give the same name twice.
TEST_F(Plot3DFixture, UserLabelsShareOneCounterAndTakeTheirLook) {
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  m_plot->AddLabel(1.0, 2.0, 3.0, "first");
  Imp().AddLabel(CPoint(40, 50), "second", "saved");
  m_plot->AddLabel(0.5, 0.5, 0.5, "third");
  EXPECT_EQ(labels.GetNumLabels(), 3);

  Chart3DLabel label;
  // Find returns the label's position counted from 1, or 0 if there is none, and fills in the
  // label when a pointer is given.
  ASSERT_EQ(labels.Find("User Defined 1", &label), 1);
  double x = 0, y = 0, z = 0;
  label.Get3DImp()->GetAttachCoord3D(&x, &y, &z);
  // Attach type 1 stands for data coordinates and 0 for a pixel. The two kinds also start with
  // different font sizes, 25 and 30.
  EXPECT_EQ(label.Get3DImp()->GetAttachType(), 1);
  EXPECT_DOUBLE_EQ(z, 3.0);
  EXPECT_EQ(label.Get3DImp()->GetFont3DSize(), 25);
  EXPECT_EQ(label.Get3DImp()->GetText(), CString("first"));

  ASSERT_EQ(labels.Find("User Defined 2", &label), 2);
  int px = 0, py = 0;
  label.Get3DImp()->GetAttachPixel(&px, &py);
  EXPECT_EQ(label.Get3DImp()->GetAttachType(), 0);
  EXPECT_EQ(std::make_pair(px, py), std::make_pair(40, 50));
  // The third argument becomes the unique name. The name the list finds the label under still
  // comes from the counter.
  EXPECT_EQ(label.Get3DImp()->GetUniqueName(), CString("saved"));
  EXPECT_EQ(label.Get3DImp()->GetFont3DSize(), 30);
  EXPECT_EQ(label.Get3DImp()->GetInterior().GetBackgroundColor(), OvPlot::GetRGB(static_cast<OvPlot::Color>(143)));
  EXPECT_EQ(labels.Find("User Defined 3", nullptr), 3);
  // Drawing is back on after each label.
  EXPECT_TRUE(Imp().Chart3D()->GetRepaint());
}

TEST_F(Plot3DFixture, PixelLabelMovesOneLabelAndLeansTowardsTheMiddle) {
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  CRect area;
  Imp().GetPlotAreaRect(area);
  // The middle is computed in whole pixels, as the cases need points exactly 5 pixels to either
  // side of it.
  const int cx = area.left + (area.right - area.left) / 2, cy = area.top + (area.bottom - area.top) / 2;
  struct Case {
    CPoint pixel;
    POINT offset;
  };
  const Case cases[] = {
      {CPoint(cx + 5, cy + 5), POINT{-30, -30}},
      {CPoint(cx - 5, cy + 5), POINT{30, -30}},
      {CPoint(cx + 5, cy - 5), POINT{-30, 30}},
      {CPoint(cx, cy), POINT{30, 30}},
  };
  // The offset points from the pixel towards the middle: right of and below it gives (-30, -30),
  // left of it turns x to 30. A pixel exactly on the middle counts as left and above and gets (30,
  // 30).
  for (const Case& c : cases) {
    m_plot->SetPixelLabel("DataInfo", c.pixel, "info");
    // Each case uses the same name, so the one label is moved and the count stays at 1.
    ASSERT_EQ(labels.GetNumLabels(), 1);
    Chart3DLabel label;
    ASSERT_EQ(labels.Find("DataInfo", &label), 1);
    POINT offset{0, 0};
    label.Get3DImp()->GetOffset(&offset);
    int px = 0, py = 0;
    label.Get3DImp()->GetAttachPixel(&px, &py);
    EXPECT_EQ(offset.x, c.offset.x) << c.pixel.x << "," << c.pixel.y;
    EXPECT_EQ(offset.y, c.offset.y) << c.pixel.x << "," << c.pixel.y;
    EXPECT_EQ(std::make_pair(px, py), std::make_pair(int(c.pixel.x), int(c.pixel.y)));
  }
  EXPECT_FALSE(m_plot->RemovePixelLabel("other"));
  EXPECT_TRUE(m_plot->RemovePixelLabel("DataInfo"));
  EXPECT_EQ(labels.GetNumLabels(), 0);
  // The control's own text must be gone too, not just the entry in the label list.
  EXPECT_EQ(Control().Texts().size(), 0u);
}

}  // namespace

namespace {

// The function's values run from 0 to 3, so each of the three levels has a line on the surface to
// carry a label.
TEST_F(Plot3DFixture, ContourLabelsMarkEachLevelAndLeaveUserLabels) {
  std::vector<double> xs, ys;
  m_plot->SetMeshSize(11, 11);
  m_plot->SetFunction(new RecordingFunction(false, &xs, &ys));
  m_plot->SetFunctionRegion(0, 1, 0, 2);
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  const double levels[] = {0.5, 1, 2.25};
  m_plot->SetContourLevels(levels, 3);
  // With this user label the count is 3 + 1 = 4 in both passes, and it is the one that must remain
  // when the level labels are removed.
  m_plot->AddLabel(0.1, 0.1, 0.2, "mine");
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());

  // Twice: the second pass replaces the level labels rather than adding more.
  for (int pass = 0; pass < 2; ++pass) {
    m_plot->SetUseContourLabels(true);
    EXPECT_TRUE(m_plot->IsUseContourLabels());
    ASSERT_EQ(labels.GetNumLabels(), 4) << "pass " << pass;
    const char* texts[] = {"0.5", "1", "2.25"};
    for (int k = 0; k < 3; ++k) {
      Chart3DLabel label;
      // Level labels are named by their position counted from 1, so "cntlev2" belongs to the level
      // 1.
      const std::string name = "cntlev" + std::to_string(k + 1);
      ASSERT_NE(labels.Find(name.c_str(), &label), 0) << name;
      EXPECT_EQ(std::string(static_cast<const char*>(label.Get3DImp()->GetText())), texts[k]);
      double x = 0, y = 0, z = 0;
      label.Get3DImp()->GetAttachCoord3D(&x, &y, &z);
      EXPECT_NEAR(z, levels[k], 1e-9) << name;
      // The grid starts at 1 on both axes.
      EXPECT_NEAR((x - 1) + (y - 1), levels[k], 1e-6) << name << ": on the line z = x + y";
    }
  }
  EXPECT_TRUE(Imp().Chart3D()->GetRepaint());
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 1, 2.25})) << "custom levels stay";

  // Switching off removes the level labels alone. The user's label moves up to position 1, and the
  // control keeps one text.
  m_plot->SetUseContourLabels(false);
  EXPECT_EQ(labels.GetNumLabels(), 1);
  EXPECT_EQ(labels.Find("User Defined 1", nullptr), 1);
  EXPECT_EQ(Control().Texts().size(), 1u);
}

}  // namespace

namespace {

TEST_F(Plot3DFixture, AnAutomaticLegendIsShownOnlyWithoutContourLabels) {
  std::vector<double> xs, ys;
  m_plot->SetMeshSize(11, 11);
  m_plot->SetFunction(new RecordingFunction(false, &xs, &ys));
  m_plot->SetFunctionRegion(0, 1, 0, 2);
  m_plot->SetLegend(LegendAutomatic);
  auto& legend = Imp().Chart3D()->GetLegend();
  struct Case {
    bool labels;
    bool shown;
  } const cases[] = {{true, false}, {false, true}, {true, false}};
  // The cases go there and back, so the legend has to disappear again after it has been shown and
  // not just start out hidden.
  for (const Case& c : cases) {
    m_plot->SetUseContourLabels(c.labels);
    // The off and on pair brings the plot up to date with the new choice before the visibility is
    // read.
    m_plot->SetUpdatePlot(false, true);
    m_plot->SetUpdatePlot(true, true);
    EXPECT_EQ(legend.IsVisible(), c.shown) << "contour labels " << c.labels;
  }
  // A legend the user asked for stays, labels or not.
  m_plot->SetLegend(LegendShown);
  m_plot->SetUseContourLabels(true);
  m_plot->SetUpdatePlot(false, true);
  m_plot->SetUpdatePlot(true, true);
  EXPECT_TRUE(legend.IsVisible());
}

// The layout is kept by the control's text and not by the label object, so a second label object
// found under the same name reads what the first one set.
TEST_F(Plot3DFixture, ALabelsPictureLayoutIsItsTextAreasOwnAndSharedByEveryObjectOnIt) {
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  LabelInfo info;
  info.SetName("note");
  info.SetText("hello");
  info.AttachToPixel(CPoint(15, 25));
  Imp().SetLabel(info);
  Chart3DLabel label;
  ASSERT_EQ(labels.Find("note", &label), 1);
  Image& image = label.Get3DImp()->GetInterior().GetImage();
  for (int layout : {0, 3, 6}) {
    image.SetLayout(layout);
    EXPECT_EQ(image.GetLayout(), layout);
    int control = 0;
    // The query takes an attribute and the address for its value, and the final 0 ends the list.
    // Layout 3 reads as 4 here.
    Xrt3dTextGetValues(dynamic_cast<XrtChart3DLabel*>(label.Get3DImp())->TextHandle(), 20485, &control, 0);
    EXPECT_EQ(control, layout + 1) << "the control counts layouts from 1";
    Chart3DLabel again;
    labels.Find("note", &again);
    EXPECT_EQ(again.Get3DImp()->GetInterior().GetImage().GetLayout(), layout);
  }
  image.SetLayout(9);
  EXPECT_EQ(image.GetLayout(), 0) << "an unknown layout is the first";
}

TEST_F(Plot3DFixture, SetLabelPlacesByPixelOrCoordinatesOnly) {
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  LabelInfo info;
  info.SetName("note");
  info.SetText("hello");
  // The background colour comes first, then the text colour, as the checks below read them.
  info.SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
  info.AttachToPixel(CPoint(15, 25));
  Imp().SetLabel(info);
  Chart3DLabel label;
  ASSERT_EQ(labels.Find("note", &label), 1);
  int px = 0, py = 0;
  label.Get3DImp()->GetAttachPixel(&px, &py);
  EXPECT_EQ(std::make_pair(px, py), std::make_pair(15, 25));
  EXPECT_EQ(label.Get3DImp()->GetText(), CString("hello"));
  EXPECT_EQ(label.Get3DImp()->GetInterior().GetBackgroundColor(), RGB(1, 2, 3));
  EXPECT_EQ(label.Get3DImp()->GetInterior().GetForegroundColor(), RGB(4, 5, 6));

  // The same name again moves that label.
  info.AttachToCoord(0.25, 0.75, 9);
  // The label is found by its name, so the attachment changes from pixel to coordinates and no
  // second label appears.
  Imp().SetLabel(info);
  ASSERT_EQ(labels.GetNumLabels(), 1);
  labels.Find("note", &label);
  double x = 0, y = 0, z = 0;
  label.Get3DImp()->GetAttachCoord3D(&x, &y, &z);
  EXPECT_EQ(label.Get3DImp()->GetAttachType(), 1);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_DOUBLE_EQ(y, 0.75);

  LabelInfo other;
  other.SetName("indexed");
  other.AttachToIndex(1, 2);
  // An attachment by index is ignored here: no label "indexed" is made and the count stays at 1.
  Imp().SetLabel(other);
  EXPECT_EQ(labels.GetNumLabels(), 1) << "a point attachment is not for the 3D plots";
}

}  // namespace

namespace {

// The crosshair as a repaint draws it on a white picture.
class CrosshairPicture {
public:
  // A memory DC needs a bitmap of the plot's size selected before it can be drawn on and read. At
  // 600 by 400 the plot's pixel positions are also the picture's.
  CrosshairPicture() {
    m_dc.CreateCompatibleDC(&m_screen);
    m_bitmap.CreateCompatibleBitmap(&m_screen, 600, 400);
    m_dc.SelectObject(&m_bitmap);
  }
  // Painting the picture white first wipes the lines of the repaint before, so a black pixel
  // afterwards was drawn by this call. The returned DC belongs to this object.
  CDC& Repaint(Plot3DBaseImp& imp) {
    m_dc.FillSolidRect(0, 0, 600, 400, RGB(255, 255, 255));
    imp.Draw(m_dc.GetSafeHdc(), CRect(0, 0, 600, 400));
    return m_dc;
  }

private:
  CDC m_screen, m_dc;
  CBitmap m_bitmap;
};

TEST_F(Plot3DFixture, CrosshairLinesFollowTheirKindAndComeBackWithARepaint) {
  m_plot->SetMeshSize(3, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m_plot->SetZVal(c, r, r * c);
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetUpdatePlot(true, true);
  CPoint node;
  ASSERT_TRUE(m_plot->GetPixel(2, 2, 4, node));
  CRect area;
  Imp().GetPlotAreaRect(area);
  // The node must lie right of and below the area's corner. Only then are the points halfway
  // between the two away from the crossing, where either line would make the pixel black.
  ASSERT_LT(area.left, node.x);
  ASSERT_LT(area.top, node.y);
  // A pixel on each line away from where they cross.
  const CPoint onHorizontal((area.left + node.x) / 2, node.y), onVertical(node.x, (area.top + node.y) / 2);
  CrosshairPicture picture;
  struct Case {
    MarkerType kind;
    bool horizontal, vertical;
  } cases[] = {{MarkerX, false, true}, {MarkerY, true, false}, {MarkerBoth, true, true}};
  // MarkerX marks an x position and so draws the vertical line, MarkerY the horizontal one. Each
  // case follows another without hiding first, so a line that no longer belongs must be taken away
  // by ShowMarker.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    m_plot->ShowMarker(node, c.kind);
    EXPECT_EQ(Imp().IsMarkerLineShown(true), c.horizontal);
    EXPECT_EQ(Imp().IsMarkerLineShown(false), c.vertical);
    CDC& dc = picture.Repaint(Imp());
    EXPECT_EQ(dc.GetPixel(onHorizontal.x, onHorizontal.y), c.horizontal ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(onVertical.x, onVertical.y), c.vertical ? RGB(0, 0, 0) : RGB(255, 255, 255));
  }
  // Off the data the crosshair stays where it was.
  m_plot->ShowMarker(node, MarkerX);
  // This pixel is off the data. If the call were obeyed, MarkerBoth would bring up the horizontal
  // line, which the next check rules out.
  m_plot->ShowMarker(CPoint(2, 398), MarkerBoth);
  EXPECT_FALSE(Imp().IsMarkerLineShown(true));
  EXPECT_TRUE(Imp().IsMarkerLineShown(false));
  // Hiding twice must leave the crosshair hidden, which a mere toggle would not do.
  m_plot->HideMarker();
  m_plot->HideMarker();
  EXPECT_FALSE(Imp().IsMarkerLineShown(false));
  CDC& dc = picture.Repaint(Imp());
  EXPECT_EQ(dc.GetPixel(onVertical.x, onVertical.y), RGB(255, 255, 255)) << "hidden lines are not drawn again";
}

}  // namespace

namespace {

TEST_F(Plot3DFixture, LabelsAreFoundWhereTheControlDrawsThemWithTheirBorderAndFont) {
  m_plot->SetMeshSize(3, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m_plot->SetZVal(c, r, r * c);
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetUpdatePlot(true, true);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  LabelInfo info;
  info.SetName("Note");
  info.SetText("Sample 7");
  info.SetColors(RGB(255, 255, 0), RGB(0, 0, 255));
  info.AttachToPixel(CPoint(100, 120));
  m_plot->SetLabel(info);
  Chart3DLabel note;
  ASSERT_EQ(labels.Find("Note", &note), 1);
  // The border is set through the label object after the label was placed, so the box found below
  // must take in the current frame.
  note.Get3DImp()->GetBorder().SetBorderType(1);
  note.Get3DImp()->GetBorder().SetBorderWidth(2);

  LabelInfo found;
  // The label extends to the right and downwards from its anchor (100, 120): x = 90 misses it,
  // (110, 125) hits it.
  EXPECT_FALSE(m_plot->LabelAtPixel(CPoint(90, 120), found)) << "left of the anchor";
  ASSERT_TRUE(m_plot->LabelAtPixel(CPoint(110, 125), found));
  EXPECT_EQ(found.GetName(), CString("Note"));
  EXPECT_EQ(found.GetText(), CString("Sample 7"));
  EXPECT_EQ(found.GetAttachType(), LabelInfo::AttachPixel);
  EXPECT_EQ(found.GetPixel(), CPoint(100, 120));
  EXPECT_EQ(found.GetBackgroundColor(), RGB(255, 255, 0));
  EXPECT_EQ(found.GetTextColor(), RGB(0, 0, 255));
  const CRect box = found.GetRect();
  EXPECT_TRUE(box.PtInRect(CPoint(100, 120)));
  EXPECT_GT(box.Width(), 30) << "the text's width";
  EXPECT_FALSE(m_plot->LabelAtPixel(CPoint(box.right + 2, box.CenterPoint().y), found));

  // The picture has the frame in the text colour and the background inside it.
  const std::string path = ::testing::TempDir() + "/labelled3d.png";
  ASSERT_TRUE(m_plot->SaveImage(path.c_str()));
  Picture picture(path);
  ASSERT_TRUE(picture.Ok());
  // Picture values are 0xRRGGBB, so the blue text colour RGB(0, 0, 255) reads as 0x0000FF on the
  // frame. Three pixels in from the corner lies past the frame of width 2 and shows the yellow
  // background.
  EXPECT_EQ(picture.At(box.left, box.CenterPoint().y), 0x0000FFu) << "frame";
  EXPECT_EQ(picture.At(box.left + 3, box.top + 3), 0xFFFF00u) << "background";

  // A bigger bold font reaches the control and widens the box.
  LOGFONT font{};
  note.Get3DImp()->GetFont().GetLogFont(&font);
  note.Get3DImp()->GetFont().SetSize(24);
  note.Get3DImp()->GetFont().SetBold(true);
  // The font is checked at the control's text, reached by its handle, since a size or weight known
  // only to the wrapper would not be drawn.
  const auto* area = ovch::FindText3D(dynamic_cast<XrtChart3DLabel&>(*note.Get3DImp()).TextHandle());
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->values->GetFont(2051), nullptr);
  // 700 is the weight of a bold font.
  EXPECT_EQ(area->values->GetFont(2051)->m_logFont.lfWeight, 700);
  ASSERT_TRUE(m_plot->LabelAtPixel(CPoint(110, 125), found));
  EXPECT_GT(found.GetRect().Width(), box.Width());
  EXPECT_EQ(found.GetLogFont().lfWeight, 700) << "another label object on the area reads the same font";

  // Labels at data coordinates and at a grid node.
  m_plot->AddCoordLabel("AtCoord", 2, 2, 4, "centre");
  // Here the label is attached to a grid node through the label list, and the lookup must report
  // that as an index attachment with its row and column.
  Chart3DLabel node = labels.AddLabel("AtNode");
  node.Get3DImp()->SetText("corner");
  node.Get3DImp()->AttachGridPoint(1, 1);
  CPoint centre, corner;
  ASSERT_TRUE(m_plot->GetPixel(2, 2, 4, centre));
  ASSERT_TRUE(m_plot->GetPixel(1, 1, 1, corner));
  // Four pixels right and down from the anchor is a point inside the label's box.
  ASSERT_TRUE(m_plot->LabelAtPixel(centre + CPoint(4, 4), found));
  EXPECT_EQ(found.GetName(), CString("AtCoord"));
  EXPECT_EQ(found.GetAttachType(), LabelInfo::AttachCoord);
  EXPECT_DOUBLE_EQ(found.GetZCoord(), 4);
  ASSERT_TRUE(m_plot->LabelAtPixel(corner + CPoint(4, 4), found));
  EXPECT_EQ(found.GetName(), CString("AtNode"));
  EXPECT_EQ(found.GetAttachType(), LabelInfo::AttachIndex);
  EXPECT_EQ(std::make_pair(found.GetRow(), found.GetColumn()), std::make_pair(1, 1));
  // The last node of the grid carries a label too.
  Chart3DLabel last = labels.AddLabel("AtLastNode");
  last.Get3DImp()->SetText("far");
  // Nodes are counted from 1, so (3, 3) is the last one of a 3 by 3 mesh and must not be taken for
  // out of range. Its value is 3 * 3 = 9.
  last.Get3DImp()->AttachGridPoint(3, 3);
  CPoint far;
  ASSERT_TRUE(m_plot->GetPixel(3, 3, 9, far));
  ASSERT_TRUE(m_plot->LabelAtPixel(far + CPoint(4, 4), found));
  EXPECT_EQ(found.GetName(), CString("AtLastNode"));
  EXPECT_EQ(std::make_pair(found.GetRow(), found.GetColumn()), std::make_pair(3, 3));
}

}  // namespace

namespace {

// Reads the whole file as it is. A file that cannot be opened gives an empty text.
std::string Plot3DFileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A load brings in the colours, while the levels and the choice between contour and surface stay
// with the plot that loads.
TEST_F(Plot3DFixture, LoadedSettingsKeepTheCallersLevelsInTheLoadedColoursAndAContourStaysAContour) {
  plottest::TempDir dir;
  XMLSection document(dir.File("look.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Look"));
  // A surface plot with its own level colours is saved.
  m_plot->SetContoured(false);
  m_plot->SetContourColors(RGB(10, 20, 30), RGB(200, 100, 50), false);
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));
  int stored = 0;
  ASSERT_TRUE(section->ReadInt("BeginColor", stored));
  // The section stores the colour as a signed integer, so it is cast back before it is compared.
  EXPECT_EQ(static_cast<COLORREF>(stored), RGB(10, 20, 30));
  ASSERT_TRUE(section->ReadInt("EndColor", stored));
  EXPECT_EQ(static_cast<COLORREF>(stored), RGB(200, 100, 50));

  // A contour plot whose caller set three levels loads it.
  Plot3D contour(&m_parent, CRect(0, 0, 600, 400), 8, WS_VISIBLE);
  contour.SetContoured(true);
  const double levels[] = {1, 2, 3};
  contour.SetContourLevels(levels, 3);
  ASSERT_TRUE(contour.LoadPlotSettings(section.get()));
  std::vector<double> read;
  contour.GetContourLevels(read);
  EXPECT_EQ(read, (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(contour.IsContoured()) << "the stored surface look does not turn the contour into a surface";
  COLORREF begin = 0, end = 0;
  contour.GetContourColors(begin, end);
  EXPECT_EQ(begin, RGB(10, 20, 30));
  EXPECT_EQ(end, RGB(200, 100, 50));
  // Three levels make four bands, counted from 1 here. The first takes the stored begin colour and
  // the last the stored end colour, which shows that the kept levels were coloured anew.
  ContourStyles& styles = contour.Imp()->GetContour().GetContourStyles();
  ASSERT_EQ(styles.GetNumStyles(), 4);
  EXPECT_EQ(styles.GetStyle(1).GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(styles.GetStyle(4).GetColor(), RGB(200, 100, 50));

  // A section without 3D axes holds no 3D look and is refused.
  XMLSection other(dir.File("other.xml").c_str());
  std::unique_ptr<ConfigurationSection> empty(other.CreateSubSection("Empty"));
  empty->WriteKey("Name", "nothing");
  EXPECT_FALSE(contour.LoadPlotSettings(empty.get()));
  // The refused load must leave the levels alone as well.
  contour.GetContourLevels(read);
  EXPECT_EQ(read, (std::vector<double>{1, 2, 3}));
}

TEST_F(Plot3DFixture, SettingsSavedAfterALoadAreTheSameAndTheInfoLabelTakesItsStoredLook) {
  View3D view;
  view.perspective = 35;
  view.rotationX = 70;
  view.rotationY = 0;
  view.rotationZ = 110;
  Imp().Chart3D()->GetChart3DArea().SetView(view);
  // A stored legend reads as shown, so a shown one makes the same file.
  Imp().Chart3D()->GetLegend().SetVisible(true);
  m_plot->AddCoordLabel("c1", 1, 1, 1, "coordinate label");
  Chart3DLabel first;
  auto& labels = dynamic_cast<XrtChart3DLabels&>(Imp().Chart3D()->GetChart3DLabels());
  ASSERT_EQ(labels.Find("c1", &first), 1);
  // This colour is given to the first coordinate label alone, so finding it in the loaded plot's
  // default label shows where that look was taken from.
  first.Get3DImp()->GetInterior().SetBackgroundColor(RGB(1, 2, 3));
  plottest::TempDir dir;
  const std::string saved = dir.File("first.xml"), again = dir.File("second.xml");
  {
    // The scope ends the section and its document before the file is copied, so the copy starts
    // from the finished file.
    XMLSection document(saved.c_str());
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
    section->WriteKey("Name", "mine");
    ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));
  }
  std::filesystem::copy_file(saved, again);
  Plot3D fresh(&m_parent, CRect(0, 0, 600, 400), 8, WS_VISIBLE);
  {
    XMLSection document(again.c_str());
    std::unique_ptr<ConfigurationSection> section(document.CopyAndChangeSubSection("Plot"));
    ASSERT_TRUE(section);
    ASSERT_TRUE(fresh.LoadPlotSettings(section.get()));
    View3D read;
    fresh.Imp()->Chart3D()->GetChart3DArea().GetView(&read);
    EXPECT_DOUBLE_EQ(read.perspective, 35);
    EXPECT_DOUBLE_EQ(read.rotationX, 70);
    EXPECT_DOUBLE_EQ(read.rotationZ, 110);
    EXPECT_EQ(fresh.Imp()->Chart3D()->GetChart3DLabels().GetDefaultLabel().Get3DImp()->GetInterior().GetBackgroundColor(),
              RGB(1, 2, 3))
        << "the first coordinate label's look became the default label";
    ASSERT_TRUE(fresh.SavePlotSettings(section.get(), true));
  }
  // The files are compared as raw text, so the order of the entries and the white space have to
  // match too.
  EXPECT_EQ(Plot3DFileText(saved), Plot3DFileText(again));
  // Two files lacking the view would also be equal, so one of its values is looked up.
  EXPECT_NE(Plot3DFileText(saved).find("ZRotation=\"110\""), std::string::npos);

  // The information label of a loaded plot looks as the stored "InfoLabel",
  // kept where a 2D plot of the same settings keeps it: in the section itself.
  XMLSection document(dir.File("info.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Settings"));
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));
  {
    // This label object writes into the section under "InfoLabel", so setting its look stores it
    // there. It is gone before the section is loaded.
    Chart3DLabel stored(new ConfigDataChart3DLabel(*section, "InfoLabel"));
    stored.Get3DImp()->GetInterior().SetBackgroundColor(RGB(9, 8, 7));
    stored.Get3DImp()->SetFont3DSize(44);
  }
  Plot3D shown(&m_parent, CRect(0, 0, 600, 400), 9, WS_VISIBLE);
  ASSERT_TRUE(shown.LoadPlotSettings(section.get()));
  // The label is made after the load and is given no look of its own, so the colour and font size
  // 44 checked below come from the stored "InfoLabel".
  shown.SetPixelLabel("DataInfo", CPoint(50, 60), "t1 = 2");
  Chart3DLabel info;
  ASSERT_EQ(dynamic_cast<XrtChart3DLabels&>(shown.Imp()->Chart3D()->GetChart3DLabels()).Find("DataInfo", &info), 1);
  EXPECT_EQ(info.Get3DImp()->GetInterior().GetBackgroundColor(), RGB(9, 8, 7));
  EXPECT_EQ(info.Get3DImp()->GetFont3DSize(), 44);
}

}  // namespace
