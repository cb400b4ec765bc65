// The 2D layout engine: the bands and plot rectangle for fixed settings,
// the axis scales, and map, unmap and pick on a fixed layout.
#include <gtest/gtest.h>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch2d/Xrt2d.h"

namespace {

// The checks are non-fatal, so a wrong box reports each bad edge at once. A failure names a line
// in this helper, so callers in a loop add a SCOPED_TRACE.
void ExpectBox(const ovch::LayoutBox& box, int left, int top, int right, int bottom) {
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.top, top);
  EXPECT_EQ(box.right, right);
  EXPECT_EQ(box.bottom, bottom);
}

TEST(ChartLayout, BandsAndPlotRectangle) {
  ovch::LayoutInput in;
  in.width = 400;
  in.height = 300;
  ovch::Layout plain = ovch::ComputeLayout(in);
  // With no bands the area is the whole chart, and the plot lies inside it by 64 left, 12 top, 20
  // right and 48 bottom.
  ExpectBox(plain.area, 0, 0, 400, 300);
  ExpectBox(plain.plot, 64, 12, 380, 252);

  in.headerLines = 2;
  in.footerLines = 1;
  in.legendEntries = 3;
  ovch::Layout banded = ovch::ComputeLayout(in);
  ExpectBox(banded.header, 0, 0, 400, 40);
  ExpectBox(banded.footer, 0, 278, 400, 300);
  ExpectBox(banded.legend, 290, 128, 396, 190);
  ExpectBox(banded.area, 0, 40, 286, 278);
  ExpectBox(banded.plot, 64, 52, 266, 230);

  // The anchored places: a band above or below, or down either side.
  const struct {
    // 16 is above, 32 below, 2 left and 1 right. In the sums 18 and 33 the legend sits in a corner
    // but still takes a column off the side, not a band. 256 gives the same place as 1.
    int anchor;
    int left, top, right, bottom;  // legend
    int areaLeft, areaTop, areaRight, areaBottom;
  } places[] = {{16, 147, 44, 253, 106, 0, 110, 400, 278},  {32, 147, 212, 253, 274, 0, 40, 400, 208},
                {2, 4, 128, 110, 190, 114, 40, 400, 278},   {18, 4, 44, 110, 106, 114, 40, 400, 278},
                {33, 290, 212, 396, 274, 0, 40, 286, 278},  {256, 290, 128, 396, 190, 0, 40, 286, 278}};
  for (const auto& p : places) {
    in.legendAnchor = p.anchor;
    const ovch::Layout placed = ovch::ComputeLayout(in);
    SCOPED_TRACE(p.anchor);
    ExpectBox(placed.legend, p.left, p.top, p.right, p.bottom);
    ExpectBox(placed.area, p.areaLeft, p.areaTop, p.areaRight, p.areaBottom);
  }
  in.legendAnchor = 1;

  in.legendShown = false;
  // The given values replace the automatic ones: the plot starts at 30 and the area ends at 40 +
  // 100 = 140. The second y axis widens the right margin from 20 to 64, hence 336.
  in.marginLeft = {false, 30};
  in.areaHeight = {false, 100};
  in.y2Shown = true;
  ovch::Layout fixed = ovch::ComputeLayout(in);
  EXPECT_EQ(fixed.legend.Width(), 0);
  ExpectBox(fixed.area, 0, 40, 400, 140);
  ExpectBox(fixed.plot, 30, 52, 336, 92);
}

TEST(ChartLayout, NiceScales) {
  struct Case {
    double lo, hi, min, max, step;
    int precision;
  };
  // Limits move outward to whole steps: 1210 with step 200 becomes 1400. An empty range such as
  // 5..5 is widened by 0.5 each way, so the step never becomes zero.
  const Case cases[] = {
      {0.3, 9.7, 0, 10, 1, 0},
      {-0.013, 0.042, -0.02, 0.05, 0.01, 2},
      {0, 23, 0, 25, 2.5, 1},
      {5, 5, 4.5, 5.5, 0.1, 1},
      {-340, 1210, -400, 1400, 200, 0},
  };
  for (const Case& c : cases) {
    ovch::AxisScale s = ovch::NiceScale(c.lo, c.hi);
    EXPECT_NEAR(s.min, c.min, 1e-12) << c.lo << ".." << c.hi;
    EXPECT_NEAR(s.max, c.max, 1e-12) << c.lo << ".." << c.hi;
    EXPECT_NEAR(s.step, c.step, 1e-12) << c.lo << ".." << c.hi;
    EXPECT_EQ(s.precision, c.precision) << c.lo << ".." << c.hi;
  }
  ovch::AxisScale ticks = ovch::NiceScale(0.3, 9.7);
  // Both ends count: 0 to 10 by 1 is 11 ticks.
  EXPECT_EQ(ovch::TickValues(ticks).size(), 11u);
}

// Fixed axis limits keep the pixel arithmetic exact: 316 pixels over 10 x units is 31.6 each, 240
// over 100 y units is 2.4 each, with y growing upward from row 252.
class FixedLayoutChart : public ::testing::Test {
protected:
  void SetUp() override {
    handle = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    ASSERT_NE(handle, 0);
    XrtDataHandle data = XrtDataCreate(1, 1, 3);
    const float xs[] = {1, 5, 9}, ys[] = {10, 50, 90};
    XrtDataSetXData(data, 0, xs, 3, 0);
    XrtDataSetYData(data, 0, ys, 3, 0);
    // The limits must be written as doubles, since variadic arguments are not converted; the final
    // 0 ends the list.
    ASSERT_EQ(XrtSetValues(handle, 768, data, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 0), 1);
    XrtDataDestroy(data);
  }
  void TearDown() override { XrtDestroy(handle); }
  int handle = 0;
};

TEST_F(FixedLayoutChart, PlotAreaAndMarginsReadBack) {
  int x = -1, y = -1, width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
  XrtGetValues(handle, 2816, &x, 2817, &y, 1536, &width, 1537, &height, 2825, &left, 2826, &right, 2827, &top, 2824,
               &bottom, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_EQ(left, 64);
  // Margins are distances from the area's edges: 400 - 380 = 20 here, and 300 - 252 = 48 at the
  // bottom.
  EXPECT_EQ(right, 20);
  EXPECT_EQ(top, 12);
  EXPECT_EQ(bottom, 48);
  float dataMin = 0, dataMax = 0;
  XrtGetValues(handle, 1793, &dataMin, 1796, &dataMax, 0);
  // The data's own extremes, unaffected by the axis limits 0 and 100.
  EXPECT_FLOAT_EQ(dataMin, 10);
  EXPECT_FLOAT_EQ(dataMax, 90);
}

TEST_F(FixedLayoutChart, MapAndUnmap) {
  XrtMapResult m{};
  EXPECT_EQ(XrtMap(handle, 1, 222, 132, &m), XRT_REGION_PLOT);
  EXPECT_FLOAT_EQ(m.x, 5.0f);
  EXPECT_FLOAT_EQ(m.y, 50.0f);
  // The plot's bottom left corner still counts as inside the plot.
  EXPECT_EQ(XrtMap(handle, 1, 64, 252, &m), XRT_REGION_PLOT);
  EXPECT_FLOAT_EQ(m.x, 0.0f);
  EXPECT_FLOAT_EQ(m.y, 0.0f);
  EXPECT_EQ(XrtMap(handle, 1, 10, 150, &m), XRT_REGION_AREA);
  EXPECT_EQ(XrtMap(handle, 1, 500, 10, &m), XRT_REGION_NONE);
  // 64 + 2.5 * 31.6 = 143 and 252 - 25 * 2.4 = 192.
  EXPECT_EQ(XrtUnmap(handle, 1, 2.5, 25, &m), XRT_REGION_PLOT);
  EXPECT_EQ(m.pix_x, 143);
  EXPECT_EQ(m.pix_y, 192);
}

TEST_F(FixedLayoutChart, PickNearestPointByFocus) {
  struct Case {
    int px, py, focus, point, distance;
  };
  // Focus 1 ignores the y distance and 2 the x distance, so a pixel outside the plot can still
  // pick. Distances are rounded: the last is about 22.7, reported as 23.
  const Case cases[] = {
      {225, 136, 3, 1, 5},  // both directions: sqrt(3 * 3 + 4 * 4)
      {225, 20, 1, 1, 3},   // along x only
      {30, 130, 2, 1, 2},   // along y only
      {90, 250, 3, 0, 23},  // (1, 10) lies at (95.6, 228)
  };
  for (const Case& c : cases) {
    XrtPickResult r{};
    XrtPick(handle, 1, c.px, c.py, &r, c.focus);
    EXPECT_EQ(r.set, 0) << c.px << "," << c.py;
    EXPECT_EQ(r.point, c.point) << c.px << "," << c.py;
    EXPECT_EQ(r.distance, c.distance) << c.px << "," << c.py;
  }
  XrtPickResult where{};
  ASSERT_NE(XrtUnpick(handle, 1, 0, 2, &where), 0);
  // 64 + 9 * 31.6 = 348.4, reported as the whole pixel 348.
  EXPECT_EQ(where.pix_x, 348);
  EXPECT_EQ(where.pix_y, 36);
  EXPECT_EQ(XrtUnpick(handle, 1, 0, 3, &where), 0) << "no such point";
  XrtPickResult none{};
  // The region depends on the pixel alone, so it is still the plot when there is no series to
  // find.
  EXPECT_EQ(XrtPick(handle, 2, 200, 100, &none, 3), XRT_REGION_PLOT);
  EXPECT_EQ(none.set, -1) << "group 2 holds no data";
}

}  // namespace
