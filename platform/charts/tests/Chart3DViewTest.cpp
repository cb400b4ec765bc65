// The 3D view: projection for fixed rotations, a grid surface drawn in the
// window's picture, and map, pick and unpick of its nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/tests/ChartTestSupport.h"

namespace {

// Fixed views of a 200 x 200 window check how a point becomes a pixel and a depth. The cube's
// centre lands on (100, 100) and half a range from it measures 55 pixels, so x = 1 seen from above
// gives 100 + 55 = 155. Screen y counts downwards, which is why a larger y gives 45. Depth grows
// towards the viewer.
TEST(ChartProjection3D, TopAndFrontViews) {
  ovch::ViewSettings3D view;
  view.width = 200;
  view.height = 200;
  view.spin = 0;
  struct Case {
    double elevation, x, y, z, sx, sy, depth;
  };
  const Case cases[] = {
      {90, 1, 0.5, 0.5, 155, 100, 0},    // from above: x to the right
      {90, 0.5, 1, 0.5, 100, 45, 0},     // y upwards on the screen
      {90, 0.5, 0.5, 1, 100, 100, 0.5},  // z towards the viewer
      {0, 0.5, 0.5, 1, 100, 45, 0},      // from the front: z upwards
      {0, 0.5, 1, 0.5, 100, 100, -0.5},  // y away from the viewer
  };
  for (const Case& c : cases) {
    view.elevation = c.elevation;
    ovch::Projected3D p = ovch::Project3D(view, c.x, c.y, c.z);
    EXPECT_NEAR(p.sx, c.sx, 1e-9) << c.elevation << " " << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(p.sy, c.sy, 1e-9) << c.elevation << " " << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(p.depth, c.depth, 1e-9) << c.elevation << " " << c.x << "," << c.y << "," << c.z;
  }
}

class GridSurface : public ::testing::Test {
protected:
  void SetUp() override {
    handle = Xrt3dCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    // A fatal failure here skips the test body, but TearDown still runs, with handle at 0.
    ASSERT_NE(handle, 0);
    Xrt3dData* grid = Xrt3dMakeGridData(8, 10, -99, 0.5, 0.5, 0, 0, 1);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 10; ++c) grid->grid.values[r][c] = std::sin(c * 0.5) * std::cos(r * 0.5);
    // One node holds the -99 given to Xrt3dMakeGridData, so both tests run on a grid with a hole.
    grid->grid.values[0][0] = -99;
    ASSERT_EQ(Xrt3dSetValues(handle, 1536, grid, 0), 1);
    // The tests use the chart after this, so they rely on it not needing the caller's grid any
    // more.
    Xrt3dDestroyData(grid, 1);
  }
  void TearDown() override { Xrt3dDestroy(handle); }
  int handle = 0;
};

TEST_F(GridSurface, MapPickAndUnpickAgree) {
  int pixel[2] = {0, 0};
  ASSERT_EQ(Xrt3dUnpick(handle, 4, 6, pixel), 1);
  double xyz[3] = {0, 0, 0};
  // Exact equality below holds only if Map reports the node itself, not a position interpolated
  // from the whole-number pixel.
  EXPECT_EQ(Xrt3dMap(handle, pixel[0], pixel[1], xyz), XRT3D_REGION_DATA);
  EXPECT_DOUBLE_EQ(xyz[0], 3.0);  // column 6 x 0.5
  EXPECT_DOUBLE_EQ(xyz[1], 2.0);  // row 4 x 0.5
  EXPECT_DOUBLE_EQ(xyz[2], std::sin(3.0) * std::cos(2.0));
  Xrt3dPickResult picked{};
  // One pixel to the right the same node is still the nearest, now at distance 1.
  EXPECT_EQ(Xrt3dPick(handle, pixel[0] + 1, pixel[1], &picked), XRT3D_REGION_DATA);
  EXPECT_EQ(picked.row, 4);
  EXPECT_EQ(picked.column, 6);
  EXPECT_EQ(picked.distance, 1);

  EXPECT_EQ(Xrt3dMap(handle, 2, 2, xyz), XRT3D_REGION_NONE) << "a corner of the window holds no data";
  // xyz still held the node's coordinates, so this also shows that a miss overwrites them.
  EXPECT_EQ(xyz[0], 1e308);
  EXPECT_EQ(Xrt3dUnpick(handle, 8, 0, pixel), 0) << "no row 8";
}

TEST_F(GridSurface, SurfaceIsDrawnInThePicture) {
  // White reads the same in either byte order, so the comparisons below need no conversion.
  Xrt3dSetValues(handle, 512, 0x00FFFFFF, 0);
  charttest::ChartTempDir dir;
  const std::string path = dir.File("surface.png");
  ASSERT_EQ(Xrt3dSaveImageAsPng(handle, path.c_str(), 1), 1);
  charttest::PngPixels png = charttest::ReadPng(path);
  ASSERT_EQ(png.width, 400);
  int pixel[2] = {0, 0};
  ASSERT_EQ(Xrt3dUnpick(handle, 4, 5, pixel), 1);
  EXPECT_NE(png.At(pixel[0], pixel[1]), 0xFFFFFFu) << "a node inside the surface is covered";
  EXPECT_EQ(png.At(2, 2), 0xFFFFFFu);
}

}  // namespace
