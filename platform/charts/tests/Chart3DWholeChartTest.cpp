// The parts that make a whole 3D chart beyond surface and contours: legend
// ranges, axes annotated with the grid's row and column labels, grid lines
// on the cube's floor and back walls, band borders, a second surface, and
// axes hidden by the data in front of them. Pixel positions come from the
// view transform (Project3D, cross-checked against numpy in
// Chart3DDrawTest) and the band rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/tests/ChartTestSupport.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

std::string PdfText(int chart, const charttest::ChartTempDir& dir, const char* name) {
  const std::string pdf = dir.File(name);
  if (Xrt3dDrawToFile(chart, pdf.c_str(), XRT_FORMAT_PDF) != 1) return {};
  std::string out;
  FILE* pipe = popen(("pdftotext -raw '" + pdf + "' -").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

charttest::PngPixels Picture(int chart, const charttest::ChartTempDir& dir, const char* name) {
  const std::string png = dir.File(name);
  EXPECT_EQ(Xrt3dSaveImageAsPng(chart, png.c_str(), 1), 1);
  return charttest::ReadPng(png);
}

// A grid of rows x columns with z = value everywhere.
Xrt3dData* FlatGrid(int rows, int columns, double rowOrigin, double columnOrigin, double value) {
  Xrt3dData* grid = Xrt3dMakeGridData(rows, columns, -99, 1, 1, rowOrigin, columnOrigin, 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid->grid.values[r][c] = value;
  return grid;
}

// The view of a square window without bands, from the given rotations.
ovch::ViewSettings3D ViewOf(int side, double elevation, double spin, double lo[3], double hi[3]) {
  ovch::ViewSettings3D view;
  view.width = side;
  view.height = side;
  view.elevation = elevation;
  view.spin = spin;
  view.xMin = lo[0];
  view.xMax = hi[0];
  view.yMin = lo[1];
  view.yMax = hi[1];
  view.zMin = lo[2];
  view.zMax = hi[2];
  return view;
}

TEST(Chart3DLegend, RangesListTheBandsBetweenLevels) {
  const int chart = Xrt3dCreateWindow("", 0, 0, 500, 400, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = FlatGrid(3, 3, 0, 0, 4);
  double levels[4] = {1, 3, 5, 7};
  Xrt3dDistnTable table{4, levels};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 263, 1, 1280, &table, 18176, 1, 0), 1);
  Xrt3dDestroyData(grid, 1);
  // Four levels: 4 * 18 + 8 = 80 high, centred on 200 (160 .. 240); three
  // ranges: 62 high (169 .. 231).
  double xyz[3];
  EXPECT_EQ(Xrt3dMap(chart, 440, 165, xyz), XRT3D_REGION_LEGEND);
  ASSERT_EQ(Xrt3dSetValues(chart, 20736, 2, 0), 1);
  EXPECT_EQ(Xrt3dMap(chart, 440, 165, xyz), XRT3D_REGION_NONE);
  EXPECT_EQ(Xrt3dMap(chart, 440, 170, xyz), XRT3D_REGION_LEGEND);
  if (!HavePdfToText()) {
    Xrt3dDestroy(chart);
    GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  }
  charttest::ChartTempDir dir;
  const std::string text = PdfText(chart, dir, "ranges.pdf");
  for (const char* range : {"1 - 3", "3 - 5", "5 - 7"}) EXPECT_NE(text.find(range), std::string::npos) << range << text;
  EXPECT_EQ(text.find("7 -"), std::string::npos) << "the last level opens no range";
  Xrt3dDestroy(chart);
}

TEST(Chart3DAxes, MethodOneShowsTheGridsColumnAndRowLabels) {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  const int chart = Xrt3dCreateWindow("", 0, 0, 500, 400, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = Xrt3dMakeGridData(3, 3, -99, 1, 1, 0, 0, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid->grid.values[r][c] = 10 + 4 * r + c;  // 10 .. 20
  const char* columns[] = {"Low", "Mid", "High", nullptr};
  const char* rows[] = {"Alpha", "Beta", "Gamma", nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 3844, columns, 3845, rows, 0), 1);
  Xrt3dDestroyData(grid, 1);
  charttest::ChartTempDir dir;
  const std::string numbers = PdfText(chart, dir, "numbers.pdf");
  EXPECT_NE(numbers.find("0.2"), std::string::npos) << "x and y are numbered by default\n" << numbers;
  ASSERT_EQ(Xrt3dSetValues(chart, 17152, 1, 17153, 1, 0), 1);
  const std::string labelled = PdfText(chart, dir, "labelled.pdf");
  // The first column's and row's labels meet at the front corner, where
  // the text layer keeps only one of them.
  for (const char* word : {"Mid", "High", "Beta", "Gamma", "10", "20"})
    EXPECT_NE(labelled.find(word), std::string::npos) << word << "\n" << labelled;
  EXPECT_EQ(labelled.find("0.2"), std::string::npos) << "no numbers left on x and y\n" << labelled;
  Xrt3dDestroy(chart);
}

TEST(Chart3DGridLines, FloorAndBackWallsCarryTheLinesOfTheSwitchedAxes) {
  // No data: every range is 0 .. 1 with ticks 0, 0.1, ..., 1. Axes off, so
  // only the cube's grey edges and the grid lines are drawn; lines 3 wide
  // in red (pattern 2, solid).
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  const int red[3] = {2, 0x0000FF, 3};
  ASSERT_EQ(Xrt3dSetValues(chart, 269, 0, 271, 0, 273, 0, 1803, 30.0, 1812, 30.0, 4864, red, 4865, red, 4866, red, 0), 1);
  double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  const ovch::ViewSettings3D view = ViewOf(side, 30, 30, lo, hi);
  // The back walls: the y and x whose floor edge is further from the viewer.
  const double yBack =
      ovch::Project3D(view, 0.5, 0, 0).depth >= ovch::Project3D(view, 0.5, 1, 0).depth ? 1 : 0;
  const double xBack =
      ovch::Project3D(view, 0, 0.5, 0).depth >= ovch::Project3D(view, 1, 0.5, 0).depth ? 1 : 0;
  struct Probe {
    const char* what;
    double x, y, z;
  };
  // A point on one line of each kind, half a step from the lines across it
  // and away from the cube's edges.
  const Probe xFloor{"x line on the floor", 0.6, 0.55, 0}, xWall{"x line up the back wall", 0.6, yBack, 0.55};
  const Probe yFloor{"y line on the floor", 0.45, 0.4, 0}, yWall{"y line up the back wall", xBack, 0.4, 0.55};
  const Probe zWall{"z line round the y wall", 0.45, yBack, 0.4}, zWall2{"z line round the x wall", xBack, 0.45, 0.4};
  auto colour = [&](const charttest::PngPixels& pixels, const Probe& p) {
    const ovch::Projected3D q = ovch::Project3D(view, p.x, p.y, p.z);
    return pixels.At(static_cast<int>(std::lround(q.sx)), static_cast<int>(std::lround(q.sy)));
  };
  const uint32_t kRed = 0xFF0000u;
  charttest::ChartTempDir dir;
  charttest::PngPixels none = Picture(chart, dir, "none.png");
  for (const Probe& p : {xFloor, xWall, yFloor, yWall, zWall, zWall2}) EXPECT_NE(colour(none, p), kRed) << p.what;

  // x and y show with bit 0, z with bit 1 only.
  ASSERT_EQ(Xrt3dSetValues(chart, 2821, 1, 2823, 0, 2825, 1, 0), 1);
  charttest::PngPixels xOnly = Picture(chart, dir, "x.png");
  EXPECT_EQ(colour(xOnly, xFloor), kRed) << xFloor.what;
  EXPECT_EQ(colour(xOnly, xWall), kRed) << xWall.what;
  EXPECT_NE(colour(xOnly, yFloor), kRed) << yFloor.what;
  EXPECT_NE(colour(xOnly, zWall), kRed) << "bit 0 does not switch z";

  ASSERT_EQ(Xrt3dSetValues(chart, 2821, 0, 2823, 1, 2825, 2, 0), 1);
  charttest::PngPixels yz = Picture(chart, dir, "yz.png");
  for (const Probe& p : {yFloor, yWall, zWall, zWall2}) EXPECT_EQ(colour(yz, p), kRed) << p.what;
  EXPECT_NE(colour(yz, xFloor), kRed) << xFloor.what;

  // Pattern 1 is no line.
  const int hidden[3] = {1, 0x0000FF, 3};
  ASSERT_EQ(Xrt3dSetValues(chart, 4865, hidden, 0), 1);
  EXPECT_NE(colour(Picture(chart, dir, "hidden.png"), yFloor), kRed);
  Xrt3dDestroy(chart);
}

TEST(Chart3DBorders, BandsAreFramedByTheirBorderType) {
  // Header band (0, 0) - (500, 22); legend of one level and its title:
  // 2 * 18 + 8 = 44 high centred between 22 and 400 (189 .. 233), x 390 .. 496.
  const int chart = Xrt3dCreateWindow("", 0, 0, 500, 400, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  const char* header[] = {"H", nullptr};
  double levels[1] = {5};
  Xrt3dDistnTable table{1, levels};
  ASSERT_EQ(Xrt3dSetValues(chart, 3841, header, 263, 1, 1280, &table, 18176, 1, 3595, "T", 520, 0xFF0000, 522,
                           0x00FF00, 269, 0, 271, 0, 273, 0, 0),
            1);
  charttest::ChartTempDir dir;
  charttest::PngPixels plain = Picture(chart, dir, "plain.png");
  EXPECT_EQ(plain.At(250, 1), 0xFFFFFFu);
  EXPECT_EQ(plain.At(480, 189), 0xFFFFFFu);

  ASSERT_EQ(Xrt3dSetValues(chart, 17923, 6, 1033, 3, 17924, 6, 1036, 2, 0), 1);
  charttest::PngPixels framed = Picture(chart, dir, "framed.png");
  const uint32_t blue = 0x0000FFu, green = 0x00FF00u;
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {
      {250, 0, blue},  {250, 2, blue}, {0, 11, blue}, {499, 11, blue}, {250, 21, blue},  // 3 wide inside the header
      {100, 4, 0xFFFFFFu},                                                               // within the frame
      {480, 189, green}, {480, 190, green}, {390, 210, green}, {495, 210, green},        // 2 wide round the legend
      {480, 192, 0xFFFFFFu},
  };
  for (const Probe& p : probes) EXPECT_EQ(framed.At(p.x, p.y), p.colour) << p.x << "," << p.y;
  Xrt3dDestroy(chart);
}

TEST(Chart3DSecondData, ASecondGridIsASecondSurfaceInThePaintersOrder) {
  // From above (elevation 90, spin 0) the higher of two flat grids over
  // the same nodes is the nearer one and covers the other.
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* low = FlatGrid(3, 3, 0, 0, 0);
  Xrt3dContourStyle style{0x00FF00, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&style, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, low, 768, list, 262, 1, 260, 0, 1803, 90.0, 1812, 0.0, 524, 0x00FFFF, 269, 0,
                           271, 0, 273, 0, 0),
            1);
  Xrt3dDestroyData(low, 1);
  double lo[3] = {0, 0, 0}, hi[3] = {2, 2, 1};
  const ovch::ViewSettings3D view = ViewOf(side, 90, 0, lo, hi);
  const ovch::Projected3D cell = ovch::Project3D(view, 0.5, 0.5, 0);
  const int px = static_cast<int>(std::lround(cell.sx)), py = static_cast<int>(std::lround(cell.sy));
  charttest::ChartTempDir dir;
  EXPECT_EQ(Picture(chart, dir, "one.png").At(px, py), 0x00FF00u) << "the first surface in its band colour";
  Xrt3dData* high = FlatGrid(3, 3, 0, 0, 1);
  ASSERT_EQ(Xrt3dSetValues(chart, 1537, high, 0), 1);
  Xrt3dDestroyData(high, 1);
  EXPECT_EQ(Picture(chart, dir, "two.png").At(px, py), 0xFFFF00u) << "the second surface, nearer, in colour 2";
  // Lower than the first, the second surface is hidden under it.
  Xrt3dData* under = FlatGrid(3, 3, 0, 0, -1);
  ASSERT_EQ(Xrt3dSetValues(chart, 1537, under, 0), 1);
  Xrt3dDestroyData(under, 1);
  EXPECT_EQ(Picture(chart, dir, "under.png").At(px, py), 0x00FF00u);
  Xrt3dDestroy(chart);
}

TEST(Chart3DAxes, AnAxisBehindTheSurfaceIsHiddenByIt) {
  // From above, a flat surface at z = 5 of a 0 .. 10 range is nearer than
  // the floor. Its grid reaches one row beyond the fixed y range 0 .. 2 on
  // either side, so it covers both floor edges the x axis may lie on (its
  // rows at -1.5 .. 2.5 put no cell seam on them).
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = FlatGrid(5, 5, -1.5, 0, 5);
  Xrt3dContourStyle style{0x00FF00, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&style, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 768, list, 262, 1, 260, 0, 1803, 90.0, 1812, 0.0, 1802, 0.0, 1801, 4.0,
                           1806, 0.0, 1805, 2.0, 1810, 0.0, 1809, 10.0, 271, 0, 273, 0, 0),
            1);
  Xrt3dDestroyData(grid, 1);
  double lo[3] = {0, 0, 0}, hi[3] = {4, 2, 10};
  const ovch::ViewSettings3D view = ViewOf(side, 90, 0, lo, hi);
  charttest::ChartTempDir dir;
  charttest::PngPixels covered = Picture(chart, dir, "covered.png");
  for (double y : {0.0, 2.0}) {
    const ovch::Projected3D mid = ovch::Project3D(view, 1.5, y, 0);
    for (int dy = -1; dy <= 1; ++dy)
      EXPECT_EQ(covered.At(static_cast<int>(std::lround(mid.sx)), static_cast<int>(std::lround(mid.sy)) + dy), 0x00FF00u)
          << "the x axis at y = " << y << " lies under the surface";
  }
  // Without the surface over it the axis shows: the surface lowered under
  // the floor's range leaves the edge in front.
  Xrt3dData* belowFloor = FlatGrid(5, 5, -1.5, 0, -5);
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, belowFloor, 1810, 0.0, 1809, 10.0, 0), 1);
  Xrt3dDestroyData(belowFloor, 1);
  charttest::PngPixels shown = Picture(chart, dir, "shown.png");
  int ink = 0;
  for (double y : {0.0, 2.0}) {
    const ovch::Projected3D mid = ovch::Project3D(view, 1.5, y, 0);
    for (int dy = -1; dy <= 1; ++dy)
      ink += shown.At(static_cast<int>(std::lround(mid.sx)), static_cast<int>(std::lround(mid.sy)) + dy) != 0x00FF00u;
  }
  EXPECT_GT(ink, 0) << "the axis in front of the surface is drawn over it";
  Xrt3dDestroy(chart);
}

}  // namespace

TEST(Chart3DBandStyles, BandKTakesStyleKAndTheDistributionIndexCountsBandsFromTheBottom) {
  // Three levels make four bands and take four styles: the band below the
  // first level the first style, band k (from level k to k + 1) style k + 1.
  // A flat grid from above lies in one band; its cell shows that band's fill.
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  double levels[] = {1, 2, 3};
  Xrt3dDistnTable table{3, levels};
  Xrt3dContourStyle s0{0x0000FF, 0, 1, 1}, s1{0x00FF00, 0, 1, 1}, s2{0xFF0000, 0, 1, 1}, s3{0x00FFFF, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&s0, &s1, &s2, &s3, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 18176, 1, 2816, 3, 1280, &table, 768, list, 262, 1, 260, 0, 1803, 90.0, 1812, 0.0,
                           1810, 0.0, 1809, 4.0, 269, 0, 271, 0, 273, 0, 0),
            1);
  struct Case {
    double z;
    int band;
    unsigned colour;
  };
  const Case cases[] = {{0.5, 0, 0x0000FF}, {1.5, 1, 0x00FF00}, {2.5, 2, 0xFF0000}, {3.5, 3, 0x00FFFF}};
  double lo[3] = {0, 0, 0}, hi[3] = {2, 2, 4};
  const ovch::ViewSettings3D view = ViewOf(side, 90, 0, lo, hi);
  charttest::ChartTempDir dir;
  for (const Case& c : cases) {
    Xrt3dData* grid = FlatGrid(3, 3, 0, 0, c.z);
    ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 0), 1);
    Xrt3dDestroyData(grid, 1);
    const ovch::Projected3D cell = ovch::Project3D(view, 0.5, 0.5, c.z);
    // The picture reads 0xRRGGBB, the styles hold 0x00BBGGRR.
    const unsigned rgb = ((c.colour & 0xFFu) << 16) | (c.colour & 0xFF00u) | ((c.colour >> 16) & 0xFFu);
    EXPECT_EQ(Picture(chart, dir, "band.png").At(static_cast<int>(std::lround(cell.sx)), static_cast<int>(std::lround(cell.sy))),
              rgb)
        << "z " << c.z;
    EXPECT_EQ(Xrt3dDistnIndex(chart, c.z), c.band) << "z " << c.z;
  }
  Xrt3dDestroy(chart);
}

// A level file reads the same under the classic numeric locale and under
// one with a decimal comma; a word that is no number names itself.
TEST(Chart3DBandStyles, ALevelFileReadsTheSameUnderADecimalComma) {
  charttest::ChartTempDir dir;
  const std::string levelsPath = dir.File("levels.txt");
  const std::string wrongPath = dir.File("wrong.txt");
  std::FILE* out = std::fopen(levelsPath.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("-0.5e1 0.5\n1,25 +2.75e0\n", out);
  std::fclose(out);
  out = std::fopen(wrongPath.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("1.5 1.5x\n", out);
  std::fclose(out);
  const std::string comma = commalocale::CommaLocaleName();
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name : {"C", comma.c_str()}) {
    if (*name == '\0') continue;
    SCOPED_TRACE(name);
    ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr);
    char message[300] = "";
    Xrt3dDistnTable* table = Xrt3dDistnTableFromFile(levelsPath.c_str(), message);
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_NE(table, nullptr) << message;
    ASSERT_EQ(table->nlevels, 4);
    EXPECT_EQ(std::vector<double>(table->levels, table->levels + 4), (std::vector<double>{-5, 0.5, 1.25, 2.75}));
    Xrt3dFreeDistnTable(table);
    std::setlocale(LC_NUMERIC, name);
    EXPECT_EQ(Xrt3dDistnTableFromFile(wrongPath.c_str(), message), nullptr);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_STREQ(message, "Not a number: 1.5x");
  }
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma on this system";
}

TEST(Chart3DAreaPlacement, AnExplicitAreaCarriesTheCube) {
  // From above, a flat green grid: with the area placed at the top right
  // quarter the cube is centred and fitted there, not in the whole window.
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = FlatGrid(3, 3, 0, 0, 0);
  Xrt3dContourStyle style{0x00FF00, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&style, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 768, list, 262, 1, 260, 0, 1803, 90.0, 1812, 0.0, 269, 0, 271, 0, 273,
                           0, 0),
            1);
  Xrt3dDestroyData(grid, 1);
  double lo[3] = {0, 0, 0}, hi[3] = {2, 2, 1};
  const ovch::ViewSettings3D whole = ViewOf(side, 90, 0, lo, hi);
  ovch::ViewSettings3D quarter = whole;
  quarter.left = 200;
  quarter.width = 200;
  quarter.height = 200;
  auto pixel = [](const ovch::ViewSettings3D& view, int& x, int& y) {
    const ovch::Projected3D p = ovch::Project3D(view, 0.25, 0.25, 0);
    x = static_cast<int>(std::lround(p.sx));
    y = static_cast<int>(std::lround(p.sy));
  };
  int wx = 0, wy = 0, qx = 0, qy = 0;
  pixel(whole, wx, wy);
  pixel(quarter, qx, qy);
  ASSERT_TRUE(qx >= 200 && qy < 200 && (wx < 200 || wy >= 200)) << "the two points lie apart";
  charttest::ChartTempDir dir;
  EXPECT_EQ(Picture(chart, dir, "whole.png").At(wx, wy), 0x00FF00u) << "automatic: the whole window";
  ASSERT_EQ(Xrt3dSetValues(chart, 3074, 200, 3075, 0, 1032, 200, 1031, 200, 0), 1);
  charttest::PngPixels placed = Picture(chart, dir, "quarter.png");
  EXPECT_EQ(placed.At(qx, qy), 0x00FF00u) << "the cube in the placed area";
  EXPECT_NE(placed.At(wx, wy), 0x00FF00u) << "nothing left where the automatic area put it";
  Xrt3dDestroy(chart);
}

TEST(Chart3DContourView, WithoutTheMeshTheDataIsSeenFromAbove) {
  // z rises with the column (x): one level at 1 splits the grid into a
  // left band (first style) and a right band (second style). Whatever the
  // rotations and the perspective, the contour view (mesh 260 off) shows
  // them from above: x to the right, y up.
  const int side = 400;
  const int chart = Xrt3dCreateWindow("", 0, 0, side, side, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = FlatGrid(3, 3, 0, 0, 0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid->grid.values[r][c] = c;
  double level[] = {1};
  Xrt3dDistnTable table{1, level};
  Xrt3dContourStyle left{0x0000FF, 0, 1, 1}, right{0x00FF00, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&left, &right, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 18176, 1, 2816, 1, 1280, &table, 768, list, 262, 1, 1803, 30.0, 1812,
                           45.0, 1807, 20.0, 1794, 50.0, 269, 0, 271, 0, 273, 0, 0),
            1);
  Xrt3dDestroyData(grid, 1);
  double lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2};
  const ovch::ViewSettings3D above = ViewOf(side, 90, 0, lo, hi);
  struct Probe {
    double x, y;
    unsigned rgb;  // as the picture reads it
  };
  const Probe probes[] = {{0.5, 1.0, 0xFF0000}, {1.5, 1.0, 0x00FF00}, {0.2, 0.2, 0xFF0000}, {0.2, 1.8, 0xFF0000},
                          {1.8, 0.2, 0x00FF00}, {1.8, 1.8, 0x00FF00}};
  charttest::ChartTempDir dir;
  for (int mesh : {1, 0}) {
    ASSERT_EQ(Xrt3dSetValues(chart, 260, mesh, 0), 1);
    charttest::PngPixels picture = Picture(chart, dir, "view.png");
    int matching = 0;
    for (const Probe& p : probes) {
      const ovch::Projected3D at = ovch::Project3D(above, p.x, p.y, 0);
      const bool same = picture.At(static_cast<int>(std::lround(at.sx)), static_cast<int>(std::lround(at.sy))) == p.rgb;
      if (mesh == 0) {
        EXPECT_TRUE(same) << p.x << "," << p.y;
      }
      matching += same ? 1 : 0;
    }
    if (mesh == 1) {
      EXPECT_LT(matching, 6) << "the normal view keeps its rotations";
    }
  }
  Xrt3dDestroy(chart);
}
