// Whole 3D charts against the view and layout rules: the pixel tables come
// from tests/reference/chart3d_geometry.py (a numpy 4 x 4 transform and an
// independent edge-crossing computation), never from earlier output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/ChartContours3D.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/tests/ChartTestSupport.h"
#include "platform/window/CWnd.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"

namespace {

// Indexed by view, then by node as row * 10 + column, then x and y in pixels. The three blocks
// follow the order of the views array in the MapGrid test, so a view added or moved there needs
// the same change here. Node (2, 3) of the first view is entry 23, (212.964, 170.698).
const double kMapPixels[3][100][2] = {
  {
    {200.000, 290.836}, {212.964, 267.672}, {225.927, 246.049}, {238.891, 227.338}, {251.854, 212.590},
    {264.818, 202.419}, {277.782, 196.937}, {290.745, 195.736}, {303.709, 197.941}, {316.673, 202.299},
    {187.036, 273.752}, {200.000, 245.630}, {212.964, 219.594}, {225.927, 197.503}, {238.891, 180.777},
    {251.854, 170.251}, {264.818, 166.073}, {277.782, 167.694}, {290.745, 173.927}, {303.709, 183.076},
    {174.073, 256.667}, {187.036, 224.766}, {200.000, 195.367}, {212.964, 170.698}, {225.927, 152.466},
    {238.891, 141.668}, {251.854, 138.485}, {264.818, 142.257}, {277.782, 151.560}, {290.745, 164.362},
    {161.109, 239.583}, {174.073, 205.315}, {187.036, 173.811}, {200.000, 147.528}, {212.964, 128.353},
    {225.927, 117.386}, {238.891, 114.825}, {251.854, 119.944}, {264.818, 131.169}, {277.782, 146.257},
    {148.146, 222.499}, {161.109, 187.425}, {174.073, 155.204}, {187.036, 128.373}, {200.000, 108.876},
    {212.964, 97.851}, {225.927, 95.502}, {238.891, 101.080}, {251.854, 112.959}, {264.818, 128.825},
    {135.182, 205.414}, {148.146, 171.146}, {161.109, 139.642}, {174.073, 113.360}, {187.036, 94.184},
    {200.000, 83.217}, {212.964, 80.656}, {225.927, 85.775}, {238.891, 97.000}, {251.854, 112.088},
    {122.218, 188.330}, {135.182, 156.428}, {148.146, 127.029}, {161.109, 102.360}, {174.073, 84.128},
    {187.036, 73.330}, {200.000, 70.147}, {212.964, 73.919}, {225.927, 83.223}, {238.891, 96.024},
    {109.255, 171.245}, {122.218, 143.123}, {135.182, 117.088}, {148.146, 94.996}, {161.109, 78.271},
    {174.073, 67.744}, {187.036, 63.566}, {200.000, 65.188}, {212.964, 71.420}, {225.927, 80.570},
    {96.291, 154.161}, {109.255, 130.997}, {122.218, 109.374}, {135.182, 90.663}, {148.146, 75.915},
    {161.109, 65.744}, {174.073, 60.261}, {187.036, 59.061}, {200.000, 61.265}, {212.964, 65.624},
    {83.327, 137.076}, {96.291, 119.741}, {109.255, 103.304}, {122.218, 88.568}, {135.182, 76.144},
    {148.146, 66.391}, {161.109, 59.374}, {174.073, 54.857}, {187.036, 52.326}, {200.000, 51.053},
  },
  {
    {327.537, 228.958}, {320.701, 206.928}, {313.544, 186.562}, {305.739, 169.092}, {297.092, 155.462},
    {287.566, 146.174}, {277.276, 141.200}, {266.459, 140.002}, {255.426, 141.630}, {244.508, 144.882},
    {309.697, 226.870}, {304.172, 199.848}, {298.124, 174.917}, {291.104, 153.880}, {282.844, 138.152},
    {273.296, 128.493}, {262.626, 124.870}, {251.173, 126.476}, {239.374, 131.901}, {227.682, 139.405},
    {290.864, 224.666}, {286.268, 193.408}, {281.013, 164.558}, {274.566, 140.429}, {266.602, 122.866},
    {257.063, 112.872}, {246.160, 110.405}, {234.312, 114.401}, {222.050, 123.032}, {209.914, 134.076},
    {270.952, 222.336}, {266.848, 187.916}, {262.021, 156.120}, {255.894, 129.648}, {248.117, 110.677},
    {238.632, 100.399}, {227.678, 98.758}, {215.723, 104.487}, {203.348, 115.429}, {191.133, 128.999},
    {249.866, 219.868}, {245.806, 183.628}, {241.027, 150.140}, {234.957, 122.315}, {227.257, 102.506},
    {217.881, 92.006}, {207.079, 90.742}, {195.326, 97.329}, {183.202, 109.428}, {171.277, 124.257},
    {227.498, 217.251}, {223.070, 180.727}, {217.987, 147.003}, {211.737, 118.982}, {204.024, 99.005},
    {194.823, 88.347}, {184.375, 86.924}, {173.121, 93.342}, {161.588, 105.260}, {150.290, 119.904},
    {203.729, 214.469}, {198.599, 179.300}, {192.939, 146.887}, {186.334, 119.894}, {178.555, 100.451},
    {169.602, 89.700}, {159.688, 87.544}, {149.183, 92.702}, {138.522, 103.026}, {128.122, 115.956},
    {178.421, 211.508}, {172.380, 179.327}, {165.985, 149.734}, {158.941, 124.947}, {151.096, 106.702},
    {142.469, 95.908}, {133.228, 92.469}, {123.647, 95.319}, {114.046, 102.676}, {104.724, 112.392},
    {151.422, 208.348}, {144.410, 180.673}, {137.267, 155.250}, {129.810, 133.683}, {121.959, 117.192},
    {113.735, 106.394}, {105.252, 101.198}, {96.682, 100.833}, {88.219, 104.009}, {80.044, 109.145},
    {122.555, 204.970}, {114.689, 183.094}, {106.936, 162.921}, {99.206, 145.340}, {91.463, 131.002},
    {83.718, 120.217}, {76.024, 112.912}, {68.455, 108.646}, {61.096, 106.683}, {54.022, 106.109},
  },
  {
    {103.740, 207.571}, {112.373, 209.228}, {122.528, 211.804}, {134.639, 216.061}, {148.809, 222.594},
    {164.685, 231.613}, {181.513, 242.812}, {198.376, 255.450}, {214.508, 268.615}, {229.508, 281.509},
    {111.165, 191.232}, {118.928, 189.390}, {128.559, 188.418}, {140.712, 189.665}, {155.575, 194.391},
    {172.624, 203.255}, {190.675, 215.910}, {208.337, 231.077}, {224.568, 247.102}, {238.971, 262.584},
    {118.659, 174.743}, {126.083, 169.369}, {135.643, 164.595}, {148.157, 162.398}, {163.865, 164.877},
    {182.040, 173.370}, {201.067, 187.587}, {219.142, 205.621}, {235.071, 224.909}, {248.594, 243.339},
    {126.221, 158.101}, {133.837, 149.565}, {143.799, 141.259}, {156.995, 135.718}, {173.630, 135.878},
    {192.753, 143.828}, {212.388, 159.428}, {230.461, 180.177}, {245.782, 202.611}, {258.304, 223.917},
    {133.854, 141.306}, {142.127, 130.399}, {152.895, 119.427}, {166.997, 111.314}, {184.508, 109.599},
    {204.261, 116.945}, {224.074, 133.388}, {241.810, 156.065}, {256.404, 180.880}, {268.022, 204.481},
    {141.558, 124.354}, {150.835, 112.246}, {162.660, 100.004}, {177.711, 90.693}, {195.867, 88.025},
    {215.825, 94.838}, {235.416, 111.295}, {252.647, 134.546}, {266.630, 160.369}, {277.667, 185.191},
    {149.334, 107.243}, {159.808, 95.384}, {172.736, 83.585}, {188.563, 74.760}, {206.980, 72.300},
    {226.689, 78.743}, {245.759, 94.289}, {262.500, 116.496}, {276.197, 141.591}, {287.168, 166.189},
    {157.183, 89.971}, {168.878, 79.943}, {182.753, 70.332}, {199.013, 63.603}, {217.238, 62.418},
    {236.301, 68.676}, {254.683, 82.533}, {271.086, 102.210}, {284.941, 124.824}, {296.476, 147.573},
    {165.107, 72.536}, {177.890, 65.891}, {192.407, 59.978}, {208.677, 56.568}, {226.294, 57.394},
    {244.438, 63.609}, {262.081, 75.298}, {278.350, 91.390}, {292.813, 110.068}, {305.567, 129.392},
    {173.105, 54.936}, {186.723, 53.044}, {201.501, 51.922}, {217.380, 52.531}, {234.090, 55.706},
    {251.179, 61.959}, {268.117, 71.317}, {284.442, 83.304}, {299.886, 97.074}, {314.447, 111.632},
  },
};

// Points where the level 0.25 line crosses the edges of the 21 x 21 grid, found by linear
// interpolation along each edge and so not quite on the circle. On the row y = 0.1 the nodes x =
// 0.4 and 0.5 hold 0.17 and 0.26, so 0.25 falls at 0.4 + 0.1 * 0.08 / 0.09 = 0.4889.
const std::vector<std::pair<double, double>> kCrossings0 = {{-0.5000, 0.0000}, {-0.4889, -0.1000}, {-0.4889, 0.1000}, {-0.4556, -0.2000}, {-0.4556, 0.2000}, {-0.4000, -0.3000}, {-0.4000, 0.3000}, {-0.3000, -0.4000}, {-0.3000, 0.4000}, {-0.2000, -0.4556}, {-0.2000, 0.4556}, {-0.1000, -0.4889}, {-0.1000, 0.4889}, {0.0000, -0.5000}, {0.0000, 0.5000}, {0.1000, -0.4889}, {0.1000, 0.4889}, {0.2000, -0.4556}, {0.2000, 0.4556}, {0.3000, -0.4000}, {0.3000, 0.4000}, {0.4000, -0.3000}, {0.4000, 0.3000}, {0.4556, -0.2000}, {0.4556, 0.2000}, {0.4889, -0.1000}, {0.4889, 0.1000}, {0.5000, 0.0000},};
// The same for level 0.5. On y = 0 the nodes 0.7 and 0.8 hold 0.49 and 0.64, which puts the
// crossing at 0.7067. The line runs exactly through the node (0.5, 0.5), where several edges meet,
// and that point is listed once.
const std::vector<std::pair<double, double>> kCrossings1 = {{-0.7067, 0.0000}, {-0.7000, -0.1000}, {-0.7000, 0.1000}, {-0.6769, -0.2000}, {-0.6769, 0.2000}, {-0.6385, -0.3000}, {-0.6385, 0.3000}, {-0.6000, -0.3714}, {-0.6000, 0.3714}, {-0.5818, -0.4000}, {-0.5818, 0.4000}, {-0.5000, -0.5000}, {-0.5000, 0.5000}, {-0.4000, -0.5818}, {-0.4000, 0.5818}, {-0.3714, -0.6000}, {-0.3714, 0.6000}, {-0.3000, -0.6385}, {-0.3000, 0.6385}, {-0.2000, -0.6769}, {-0.2000, 0.6769}, {-0.1000, -0.7000}, {-0.1000, 0.7000}, {0.0000, -0.7067}, {0.0000, 0.7067}, {0.1000, -0.7000}, {0.1000, 0.7000}, {0.2000, -0.6769}, {0.2000, 0.6769}, {0.3000, -0.6385}, {0.3000, 0.6385}, {0.3714, -0.6000}, {0.3714, 0.6000}, {0.4000, -0.5818}, {0.4000, 0.5818}, {0.5000, -0.5000}, {0.5000, 0.5000}, {0.5818, -0.4000}, {0.5818, 0.4000}, {0.6000, -0.3714}, {0.6000, 0.3714}, {0.6385, -0.3000}, {0.6385, 0.3000}, {0.6769, -0.2000}, {0.6769, 0.2000}, {0.7000, -0.1000}, {0.7000, 0.1000}, {0.7067, 0.0000},};
// The same for level 0.75. On y = 0 the nodes 0.8 and 0.9 hold 0.64 and 0.81, which gives 0.8647.
// The closest two entries, (0.5, 0.7067) and (0.5091, 0.7), are about 0.011 apart, so a tolerance
// of 0.01 still tells neighbouring crossings apart.
const std::vector<std::pair<double, double>> kCrossings2 = {{-0.8647, 0.0000}, {-0.8588, -0.1000}, {-0.8588, 0.1000}, {-0.8412, -0.2000}, {-0.8412, 0.2000}, {-0.8118, -0.3000}, {-0.8118, 0.3000}, {-0.8000, -0.3286}, {-0.8000, 0.3286}, {-0.7667, -0.4000}, {-0.7667, 0.4000}, {-0.7067, -0.5000}, {-0.7067, 0.5000}, {-0.7000, -0.5091}, {-0.7000, 0.5091}, {-0.6231, -0.6000}, {-0.6231, 0.6000}, {-0.6000, -0.6231}, {-0.6000, 0.6231}, {-0.5091, -0.7000}, {-0.5091, 0.7000}, {-0.5000, -0.7067}, {-0.5000, 0.7067}, {-0.4000, -0.7667}, {-0.4000, 0.7667}, {-0.3286, -0.8000}, {-0.3286, 0.8000}, {-0.3000, -0.8118}, {-0.3000, 0.8118}, {-0.2000, -0.8412}, {-0.2000, 0.8412}, {-0.1000, -0.8588}, {-0.1000, 0.8588}, {0.0000, -0.8647}, {0.0000, 0.8647}, {0.1000, -0.8588}, {0.1000, 0.8588}, {0.2000, -0.8412}, {0.2000, 0.8412}, {0.3000, -0.8118}, {0.3000, 0.8118}, {0.3286, -0.8000}, {0.3286, 0.8000}, {0.4000, -0.7667}, {0.4000, 0.7667}, {0.5000, -0.7067}, {0.5000, 0.7067}, {0.5091, -0.7000}, {0.5091, 0.7000}, {0.6000, -0.6231}, {0.6000, 0.6231}, {0.6231, -0.6000}, {0.6231, 0.6000}, {0.7000, -0.5091}, {0.7000, 0.5091}, {0.7067, -0.5000}, {0.7067, 0.5000}, {0.7667, -0.4000}, {0.7667, 0.4000}, {0.8000, -0.3286}, {0.8000, 0.3286}, {0.8118, -0.3000}, {0.8118, 0.3000}, {0.8412, -0.2000}, {0.8412, 0.2000}, {0.8588, -0.1000}, {0.8588, 0.1000}, {0.8647, 0.0000},};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// the caller has to check that it found something in the text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs the command through the shell and collects its standard output only. A pipe that cannot be
// opened gives an empty string and the exit status is dropped, so a failed command shows up only
// as words missing from the result.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Plain search over the whole list. An empty list gives 1e300, which fails any "closer than" check
// instead of passing it by accident.
double NearestDistance(const std::vector<std::pair<double, double>>& points, double x, double y) {
  double best = 1e300;
  for (const auto& p : points) best = std::min(best, std::hypot(p.first - x, p.second - y));
  return best;
}

// z = x^2 + y^2 on 21 x 21 nodes over [-1, 1]^2, levels 0.25, 0.5, 0.75.
class Paraboloid : public ::testing::Test {
protected:
  // Builds the chart both contour tests share. A fatal failure in here keeps the test body from
  // running, so the bodies can rely on a chart that has its data, levels and styles.
  void SetUp() override {
    chart = Xrt3dCreateWindow("", 0, 0, 400, 400, nullptr, nullptr);
    ASSERT_NE(chart, 0);
    Xrt3dData* grid = Xrt3dMakeGridData(21, 21, -99, 0.1, 0.1, -1, -1, 1);
    for (int r = 0; r < 21; ++r)
      for (int c = 0; c < 21; ++c) {
        // Rows run along y and columns along x. The coordinates repeat the origin -1 and step 0.1
        // given to the grid above; if the two differed, the contours would no longer be circles
        // round (0, 0).
        const double x = -1 + c * 0.1, y = -1 + r * 0.1;
        grid->grid.values[r][c] = x * x + y * y;
      }
    // These are the squares of the circle radii: z = r * r, so the lines lie at r = 0.5, 0.7071
    // and 0.8660. The tests index the levels 0 to 2 in this order.
    double levels[3] = {0.25, 0.5, 0.75};
    Xrt3dDistnTable table{3, levels};
    // Contour lines in red over zones, seen from straight above.
    ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 1280, &table, 18176, 1, 258, 1, 262, 1, 260, 0, 1803, 90.0, 1812,
                             0.0, 269, 0, 271, 0, 273, 0, 0),
              1);
    // The chart keeps its own copy of the grid, so the caller frees this one straight after
    // setting it. The level table and the styles below are locals of this method and likewise have
    // to be copied by the chart.
    Xrt3dDestroyData(grid, 1);
    // Three levels part the surface into four zones, hence four styles. The list handed over holds
    // addresses and ends with a null.
    Xrt3dContourStyle styles[4];
    Xrt3dContourStyle* list[5] = {&styles[0], &styles[1], &styles[2], &styles[3], nullptr};
    // Colours are COLORREFs with red in the low byte: a white fill and a red line. The SVG test
    // finds the contour lines by that pure red, so nothing else in this chart may be given it.
    for (Xrt3dContourStyle& style : styles) style = Xrt3dContourStyle{0x00FFFFFF, 0x000000FF, 1, 2};
    ASSERT_EQ(Xrt3dSetValues(chart, 768, list, 0), 1);
  }
  void TearDown() override { Xrt3dDestroy(chart); }
  int chart = 0;
};

// Compares in both directions: every vertex must lie near an expected crossing, and every expected
// crossing must have a vertex near it. The first alone would accept a line with gaps, the second
// alone would accept stray points.
TEST_F(Paraboloid, ContourSeriesLieOnTheCirclesAndMatchTheEdgeCrossings) {
  Xrt3dData* lines = Xrt3dDataContours(chart, 0, 2, 1);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->type, XRT3D_DATA_POINT);
  // The level range includes both ends, one series per level: 0 to 2 gives three.
  ASSERT_EQ(lines->point.nseries, 3);
  const std::vector<std::pair<double, double>>* expected[3] = {&kCrossings0, &kCrossings1, &kCrossings2};
  const double levels[3] = {0.25, 0.5, 0.75};
  for (int s = 0; s < 3; ++s) {
    const Xrt3dSeries& series = lines->point.series[s];
    std::vector<std::pair<double, double>> vertices;
    for (int i = 0; i < series.npoints; ++i) {
      const Xrt3dPoint& p = series.points[i];
      // Points come in threes: the two ends of a segment, then a hole that keeps it from being
      // joined to the next. Points 0 and 1 are a segment, 2 is a hole, 3 and 4 are the next
      // segment, so a hole may stand only where i % 3 is 2.
      if (p.x == lines->point.hole) {
        EXPECT_EQ(i % 3, 2) << "a hole separates each pair";
        continue;
      }
      EXPECT_DOUBLE_EQ(p.z, levels[s]);
      // Measured against the true circle, this bound does not depend on the crossing tables.
      // Interpolation stays well within it: (0.4889, 0.1) has radius 0.499 where the circle has
      // 0.5.
      EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - std::sqrt(levels[s])), 0.05) << "within half a cell of the circle";
      EXPECT_LT(NearestDistance(*expected[s], p.x, p.y), 0.01) << p.x << "," << p.y;
      vertices.emplace_back(p.x, p.y);
    }
    // Stops here with one clear failure; an empty list would otherwise report every expected
    // crossing as missing.
    ASSERT_FALSE(vertices.empty());
    for (const auto& q : *expected[s]) EXPECT_LT(NearestDistance(vertices, q.first, q.second), 0.01) << "crossing " << q.first << "," << q.second << " missing";
  }
  // The series returned by Xrt3dDataContours belong to the caller, who must free them.
  Xrt3dDestroyData(lines, 1);

  // Levels past the table give empty series; a bad range none.
  Xrt3dData* past = Xrt3dDataContours(chart, 2, 4, 1);
  // Levels 2 to 4 are asked for but the table ends at 2. The count still follows the range, so
  // series 0 holds the 0.75 line and the other two exist with no points.
  ASSERT_EQ(past->point.nseries, 3);
  EXPECT_GT(past->point.series[0].npoints, 0);
  EXPECT_EQ(past->point.series[1].npoints, 0);
  Xrt3dDestroyData(past, 1);
  // First past last still returns an object, with no series in it, and it has to be freed like the
  // others.
  Xrt3dData* none = Xrt3dDataContours(chart, 3, 1, 1);
  EXPECT_EQ(none->point.nseries, 0);
  Xrt3dDestroyData(none, 1);
}

// Follows the same lines through the drawing code: it picks the red strokes out of the SVG, turns
// their pixels back into data coordinates and holds them against the crossing tables. A wrong
// projection or scale shows here even when the contour series are right.
TEST_F(Paraboloid, SvgContourLinesFromAboveLieOnTheCircles) {
  charttest::ChartTempDir dir;
  const std::string path = dir.File("contours.svg");
  ASSERT_EQ(Xrt3dDrawToFile(chart, path.c_str(), XRT_FORMAT_SVG), 1);
  const std::string svg = ReadAll(path);
  // The red strokes are the contour lines; from above, pixel (sx, sy) is
  // data ((sx - 200) / 110, (200 - sy) / 110) (chart3d_geometry.py, top view).
  const std::regex stroke("<path style=\"[^\"]*stroke:rgb\\(100%,0%,0%\\)[^\"]*\" d=\"([^\"]*)\"");
  // Takes plain decimals with an optional sign; the path letters between them are skipped. The
  // numbers are then read as alternating x and y.
  const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  std::vector<std::pair<double, double>> vertices;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), stroke); it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1].str();
    std::vector<double> values;
    for (auto n = std::sregex_iterator(d.begin(), d.end(), number); n != std::sregex_iterator(); ++n) values.push_back(std::stod(n->str()));
    // Undoes the top view: 110 pixels to one data unit round the centre (200, 200), with y turned
    // over because pixels count downwards. Pixel (255, 200) becomes (0.5, 0) and pixel (200, 145)
    // becomes (0, 0.5).
    for (size_t k = 0; k + 1 < values.size(); k += 2) vertices.emplace_back((values[k] - 200) / 110, (200 - values[k + 1]) / 110);
  }
  // Without this check a pattern that matched nothing would leave the loop below empty and the
  // test would pass. The start of the file is printed to show what the strokes look like.
  ASSERT_GT(vertices.size(), 100u) << svg.substr(0, 2000);
  // A stroke does not say which level it belongs to, so the crossings of all three levels are put
  // together and a vertex may match any of them.
  std::vector<std::pair<double, double>> all = kCrossings0;
  all.insert(all.end(), kCrossings1.begin(), kCrossings1.end());
  all.insert(all.end(), kCrossings2.begin(), kCrossings2.end());
  for (const auto& v : vertices) {
    const double r = std::hypot(v.first, v.second);
    // Distance from the nearest of the three circles, for the same reason.
    const double off = std::min({std::fabs(r - 0.5), std::fabs(r - std::sqrt(0.5)), std::fabs(r - std::sqrt(0.75))});
    EXPECT_LT(off, 0.05) << v.first << "," << v.second;
    EXPECT_LT(NearestDistance(all, v.first, v.second), 0.01) << v.first << "," << v.second;
  }
}

// One saddle cell, corners (0,0) and (1,1) at 1, the others at 0, mean
// 0.5: below the mean the high corners join through the centre (the low
// corners are cut off), above it the low corners do. A hole corner leaves
// its cells out.
TEST(ChartContours3D, SaddlesFollowTheCentreMeanAndHolesLeaveCellsOut) {
  // Two rows by three columns with unit steps from (0, 0): the saddle is the left cell, and the
  // right cell shares its edge x = 1.
  Xrt3dData* grid = Xrt3dMakeGridData(2, 3, -99, 1, 1, 0, 0, 1);
  grid->grid.values[0][0] = 1;
  grid->grid.values[0][1] = 0;
  grid->grid.values[1][1] = 1;
  grid->grid.values[1][0] = 0;
  grid->grid.values[0][2] = -99;  // the second cell has a hole
  // Far above the other values, so that level 3 would run through the right cell if its hole were
  // ignored. The last check of the test depends on it.
  grid->grid.values[1][2] = 5;
  // The expected ends are compared one by one, so the order of the two segments and the direction
  // of each are part of what the test fixes.
  struct Case {
    double level;
    double segments[2][4];  // x0, y0, x1, y1
  };
  // At level 0.4 the bottom edge falls from 1 to 0 and crosses at x = 0.6, while the right edge
  // rises from 0 to 1 and crosses at y = 0.4. Joining the two cuts off the low corner (1, 0). At
  // 0.6 the same edges cross at 0.4 and 0.6, and the segments go round the high corners instead.
  const Case cases[] = {
      {0.4, {{0.6, 0, 1, 0.4}, {0.4, 1, 0, 0.6}}},  // low corners (1,0) and (0,1) cut off
      {0.6, {{0, 0.4, 0.4, 0}, {1, 0.6, 0.6, 1}}},  // high corners (0,0) and (1,1) cut off
  };
  for (const Case& c : cases) {
    const std::vector<ovch::ContourSegment3D> got = ovch::ContourSegments(grid->grid, c.level);
    ASSERT_EQ(got.size(), 2u) << c.level;
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(got[k].x0, c.segments[k][0], 1e-12) << c.level << " " << k;
      EXPECT_NEAR(got[k].y0, c.segments[k][1], 1e-12) << c.level << " " << k;
      EXPECT_NEAR(got[k].x1, c.segments[k][2], 1e-12) << c.level << " " << k;
      EXPECT_NEAR(got[k].y1, c.segments[k][3], 1e-12) << c.level << " " << k;
    }
  }
  EXPECT_TRUE(ovch::ContourSegments(grid->grid, 3).empty()) << "only the holed cell reaches 3";
  Xrt3dDestroyData(grid, 1);
}

// Bars from above: the top of the bar at a node is a square of the bar
// width (1792, in cells) centred on the node's pixel. 2 x 2 nodes over
// [0, 1]^2 in a 400 x 400 window: nodes at x, y = 90 or 310 px, half a bar
// of width 0.5 is 0.25 x 220 = 55 px.
TEST(Chart3DBars, TopsAreBarWideSquaresAroundTheirNodes) {
  const int chart = Xrt3dCreateWindow("", 0, 0, 400, 400, nullptr, nullptr);
  Xrt3dData* grid = Xrt3dMakeGridData(2, 2, -99, 1, 1, 0, 0, 1);
  grid->grid.values[0][0] = 1;
  grid->grid.values[0][1] = 2;
  grid->grid.values[1][0] = 3;
  // The value given above as the grid's hole, so this node has no bar.
  grid->grid.values[1][1] = -99;
  // Blue as a COLORREF, which has blue in the high byte. The pixels read back from the PNG have
  // red there, so the same blue is 0x0000FF in the probes.
  Xrt3dContourStyle style{0x00FF0000, 0, 1, 1};
  Xrt3dContourStyle* list[] = {&style, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 768, list, 19712, 2, 1792, 0.5, 1803, 90.0, 1812, 0.0, 269, 0, 271, 0,
                           273, 0, 260, 0, 0),
            1);
  Xrt3dDestroyData(grid, 1);
  charttest::ChartTempDir dir;
  const std::string png = dir.File("bars.png");
  ASSERT_EQ(Xrt3dSaveImageAsPng(chart, png.c_str(), 1), 1);
  charttest::PngPixels pixels = charttest::ReadPng(png);
  const uint32_t blue = 0x0000FFu, white = 0xFFFFFFu;
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  // Each probe keeps at least 5 pixels from a bar's edge, so smoothing along the edges cannot
  // change the result. Probes 5 pixels inside and outside, such as x = 140 and 150 round the edge
  // at 145, fix the bar width. Row 0 is at the bottom, at y = 310.
  const Probe probes[] = {
      {100, 300, blue}, {140, 260, blue},   // node (0, 0): 35 .. 145, 255 .. 365
      {300, 300, blue}, {260, 340, blue},   // node (0, 1) at x = 310
      {100, 100, blue},                     // node (1, 0) at y = 90
      {150, 300, white}, {200, 200, white}, // between the bars
      {300, 100, white},                    // the hole has no bar
  };
  for (const Probe& p : probes) EXPECT_EQ(pixels.At(p.x, p.y), p.colour) << p.x << "," << p.y;
  Xrt3dDestroy(chart);
}

// A 10 x 10 grid, x = column / 3, y = row / 4 - 1, z = sin x cos y + row / 10.
class MapGrid : public ::testing::Test {
protected:
  void SetUp() override {
    chart = Xrt3dCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    ASSERT_NE(chart, 0);
    // The row step and origin come before those of the columns: 0.25 and -1 are for y, 1/3 and 0
    // for x. Swapping them would still build a grid, but not the one the pixel table was worked
    // out for.
    Xrt3dData* grid = Xrt3dMakeGridData(10, 10, -99, 0.25, 1.0 / 3, -1, 0, 1);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) grid->grid.values[r][c] = std::sin(c / 3.0) * std::cos(r / 4.0 - 1) + 0.1 * r;
    ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 0), 1);
    Xrt3dDestroyData(grid, 1);
  }
  void TearDown() override { Xrt3dDestroy(chart); }
  int chart = 0;
};

// Checks the two directions against each other as well as against the table: a node is projected
// to a pixel, the pixel is mapped back to a point on the surface, and that point is projected
// again.
TEST_F(MapGrid, UnmapMatchesTheTransformAndMapInvertsIt) {
  struct View {
    double elevation, yRotation, spin, perspective, xs, ys, zs;
  };
  // The second view turns and scales all the axes differently and adds perspective, the third has
  // a negative spin and stronger perspective. An error that cancels out in the even first view
  // shows in these.
  const View views[3] = {{45, 0, 45, 0, 100, 100, 100}, {30, 10, 120, 50, 100, 150, 80}, {60, 0, -30, 100, 100, 100, 100}};
  for (int v = 0; v < 3; ++v) {
    const View& w = views[v];
    // All seven values are set on every pass, so nothing carries over from the view before. They
    // are doubles because a variable argument list does no conversion to the type the property
    // reads.
    ASSERT_EQ(Xrt3dSetValues(chart, 1803, w.elevation, 1807, w.yRotation, 1812, w.spin, 1794, w.perspective, 1804, w.xs,
                             1808, w.ys, 1813, w.zs, 0),
              1);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) {
        const double x = c / 3.0, y = r / 4.0 - 1, z = std::sin(x) * std::cos(y) + 0.1 * r;
        int pixel[2] = {0, 0};
        ASSERT_EQ(Xrt3dUnmap(chart, x, y, z, pixel), 1);
        // Unmap gives whole pixels, so rounding alone may put it half a pixel from the table:
        // 290.836 becomes 291. The small extra covers a value that falls right on the half.
        EXPECT_NEAR(pixel[0], kMapPixels[v][r * 10 + c][0], 0.5 + 1e-6) << "view " << v << " node " << r << "," << c;
        EXPECT_NEAR(pixel[1], kMapPixels[v][r * 10 + c][1], 0.5 + 1e-6) << "view " << v << " node " << r << "," << c;
        double back[3] = {0, 0, 0};
        ASSERT_EQ(Xrt3dMap(chart, pixel[0], pixel[1], back), XRT3D_REGION_DATA) << "view " << v;
        int again[2] = {0, 0};
        Xrt3dUnmap(chart, back[0], back[1], back[2], again);
        // Pixels are compared, not data coordinates: a pixel covers a small patch of surface, and
        // another part of the surface may lie in front of the node. Whatever point Map returns
        // must project back to within one pixel.
        EXPECT_LE(std::abs(again[0] - pixel[0]), 1) << "view " << v << " node " << r << "," << c;
        EXPECT_LE(std::abs(again[1] - pixel[1]), 1) << "view " << v << " node " << r << "," << c;
      }
  }
}

// The caller's default actions: button down starts, a move with the button
// held turns, button up ends.
TEST(Chart3DRotation, ADragTurnsTheViewByHalfADegreePerPixelUntilTheActionsGo) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  const int chart = Xrt3dCreateWindow("", 0, 0, 300, 200, parent.GetSafeHwnd(), nullptr);
  ASSERT_NE(chart, 0);
  CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(chart));
  ASSERT_NE(window, nullptr);
  // Button down, move with the button held and button up, in that order. The 1 in the move's call
  // is the held button, without which a move is not to turn the chart.
  ASSERT_EQ(Xrt3dSetAction(chart, 513, 0, 0, 1), 1);
  ASSERT_EQ(Xrt3dSetAction(chart, 512, 1, 0, 4), 1);
  ASSERT_EQ(Xrt3dSetAction(chart, 514, 0, 0, 2), 1);
  auto angles = [&](double& elevation, double& spin) {
    Xrt3dGetValues(chart, 1803, &elevation, 1812, &spin, 0);
  };
  // Ten moves of 4 pixels right and 2 up, from (100, 100) to (140, 80). The release is at the last
  // move's point, so it adds no turn of its own.
  auto drag = [&] {
    driver.PressMouse(*window, CPoint(100, 100));
    for (int i = 1; i <= 10; ++i) driver.DragMouse(*window, CPoint(100 + 4 * i, 100 - 2 * i));
    driver.ReleaseMouse(*window, CPoint(140, 80));
  };
  double elevation = 0, spin = 0;
  angles(elevation, spin);
  ASSERT_DOUBLE_EQ(elevation, 45);
  ASSERT_DOUBLE_EQ(spin, 45);
  drag();
  angles(elevation, spin);
  // 45 + 20 = 65 for the spin and 45 - 10 = 35 for the elevation. Half degrees are exact in
  // binary, so the ten steps add up without error and an exact comparison holds.
  EXPECT_DOUBLE_EQ(spin, 45 + 40 * 0.5) << "40 pixels to the right";
  EXPECT_DOUBLE_EQ(elevation, 45 - 20 * 0.5) << "20 pixels up";
  EXPECT_FALSE(ovch::FindChart3D(chart)->Rotating());

  // A move without the button held does nothing.
  driver.MoveMouse(*window, CPoint(10, 10));
  angles(elevation, spin);
  EXPECT_DOUBLE_EQ(spin, 65);

  // With the actions gone the same drag must leave both angles at 65 and 35, which shows that the
  // turning comes from the actions and is not built into the window.
  Xrt3dRemoveAllActions(chart);
  drag();
  angles(elevation, spin);
  EXPECT_DOUBLE_EQ(spin, 65);
  EXPECT_DOUBLE_EQ(elevation, 35);
  Xrt3dDestroy(chart);
  parent.DestroyWindow();
}

// Header "Response", footer, a legend of 5 levels with a title, axis
// titles, on a 500 x 400 chart.
TEST(Chart3DBands, PdfCarriesTheTextsAndMapFindsTheBands) {
  const int chart = Xrt3dCreateWindow("", 0, 0, 500, 400, nullptr, nullptr);
  ASSERT_NE(chart, 0);
  Xrt3dData* grid = Xrt3dMakeGridData(5, 5, -99, 1, 1, 0, 0, 1);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) grid->grid.values[r][c] = 20.0 * (r + c) / 8;  // 0 .. 20
  const char* header[] = {"Response", nullptr};
  const char* footer[] = {"Footnote", nullptr};
  double levels[5] = {1, 3, 5, 7, 9};
  Xrt3dDistnTable table{5, levels};
  ASSERT_EQ(Xrt3dSetValues(chart, 1536, grid, 3841, header, 3840, footer, 263, 1, 1280, &table, 18176, 1, 3595, "Levels",
                           3584, "Temperature", 3585, "Pressure", 3586, "Yield", 262, 1, 0),
            1);
  Xrt3dDestroyData(grid, 1);
  // Free labels: one on grid node (4, 4), one at a pixel.
  const int peak = Xrt3dTextCreate(chart);
  const char* peakLines[] = {"Peak", nullptr};
  // This label is tied to the grid node, the next one to pixel (10, 60), where the ink check at
  // the end of the test looks for it. Each text has its own handle and its own value list, ended
  // by 0 like the chart's.
  ASSERT_EQ(Xrt3dTextSetValues(peak, 3843, peakLines, 17408, 0, 2828, 4, 2827, 4, 0), 1);
  const int note = Xrt3dTextCreate(chart);
  const char* noteLines[] = {"Note", nullptr};
  ASSERT_EQ(Xrt3dTextSetValues(note, 3843, noteLines, 17408, 1, 3080, 10, 3081, 60, 0), 1);

  // Bands of chart3d_geometry.py: header (0,0)-(500,22), footer
  // (0,378)-(500,400), legend (390,142)-(496,258).
  double xyz[3];
  EXPECT_EQ(Xrt3dMap(chart, 250, 10, xyz), XRT3D_REGION_HEADER);
  EXPECT_EQ(Xrt3dMap(chart, 250, 390, xyz), XRT3D_REGION_FOOTER);
  EXPECT_EQ(Xrt3dMap(chart, 440, 200, xyz), XRT3D_REGION_LEGEND);
  // Twelve pixels above the legend's top at 142, and in the next check one pixel left of its edge
  // at 390. The first would still pass if the legend moved a little, the second would not.
  EXPECT_EQ(Xrt3dMap(chart, 440, 130, xyz), XRT3D_REGION_NONE) << "above the legend";
  EXPECT_EQ(Xrt3dMap(chart, 389, 200, xyz), XRT3D_REGION_NONE) << "left of the legend";

  // The region checks above need no tool and have run by now. The skip leaves the test at once, so
  // the chart has to be destroyed first.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    Xrt3dDestroy(chart);
    GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  }
  charttest::ChartTempDir dir;
  const std::string pdf = dir.File("chart.pdf");
  ASSERT_EQ(Xrt3dDrawToFile(chart, pdf.c_str(), XRT_FORMAT_PDF), 1);
  const std::string text = Output("pdftotext -raw '" + pdf + "' -");
  std::istringstream words(text);
  std::set<std::string> seen;
  // Whole words are kept, so that "1" is not found inside "10" or "1.0". This works because each
  // text on the chart is a single word.
  for (std::string word; words >> word;) seen.insert(word);
  for (const char* word : {"Peak", "Note", "Response", "Footnote", "Levels", "Temperature", "Pressure", "Yield", "1", "3", "5", "7", "9"})
    EXPECT_TRUE(seen.count(word)) << word << "\n" << text;
  // Value labels replace the numbers of an axis with annotation method 3.
  Xrt3dValueLabel cold{1.0, "Cold"}, hot{3.0, "Hot"}, outside{9.0, "Never"};
  // Each call adds one label to axis 0, whose values run from 0 to 4. The label at 9 is accepted
  // as well and is only left out when the chart is drawn.
  ASSERT_EQ(Xrt3dSetValueLabel(chart, 0, &cold), 1);
  ASSERT_EQ(Xrt3dSetValueLabel(chart, 0, &hot), 1);
  ASSERT_EQ(Xrt3dSetValueLabel(chart, 0, &outside), 1);
  // Comes after the first PDF on purpose: the labels take the place of the axis numbers, and the
  // check of those numbers further down uses the words read from the first file.
  Xrt3dSetValues(chart, 17152, 3, 0);
  const std::string labelled = dir.File("labelled.pdf");
  ASSERT_EQ(Xrt3dDrawToFile(chart, labelled.c_str(), XRT_FORMAT_PDF), 1);
  const std::string labelText = Output("pdftotext -raw '" + labelled + "' -");
  EXPECT_NE(labelText.find("Cold"), std::string::npos) << labelText;
  EXPECT_NE(labelText.find("Hot"), std::string::npos) << labelText;
  EXPECT_EQ(labelText.find("Never"), std::string::npos) << "outside the x range";

  // Every axis number: x and y run 0 .. 4 by 0.5, z 0 .. 20 by 2 (the
  // levels are odd, so the legend texts are told apart).
  for (const char* number : {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20"})
    EXPECT_TRUE(seen.count(number)) << number << "\n" << text;

  // The printed page carries the same texts.
  ui::test::Driver driver;
  ui::PrinterDescription printer;
  // The port is a file name, so the printed page ends up in a PDF that can be read like the
  // others.
  printer.port = dir.File("printed.pdf");
  ui::SetPrinters({printer});
  ASSERT_EQ(Xrt3dPrint(chart, 3, 4, 0, 0, 0, 0), 1);
  // Puts a default printer back, since the list is shared and later tests would otherwise print
  // into this test's folder.
  ui::SetPrinters({ui::PrinterDescription{}});
  const std::string printed = Output("pdftotext -raw '" + printer.port + "' -");
  for (const char* word : {"Response", "Levels", "Temperature", "Yield", "Peak", "Cold"})
    EXPECT_NE(printed.find(word), std::string::npos) << word << "\n" << printed;

  // The pixel label's text starts at its pixel: ink inside the first line
  // below (10, 60), none left of it.
  const std::string png = dir.File("chart.png");
  ASSERT_EQ(Xrt3dSaveImageAsPng(chart, png.c_str(), 1), 1);
  charttest::PngPixels pixels = charttest::ReadPng(png);
  // Ink is any pixel that is not pure white. Column 9 is counted on neither side, so a letter's
  // soft edge there does no harm, and the bound of 10 is kept low because the exact count depends
  // on the font.
  int inkInside = 0, inkLeft = 0;
  for (int y = 60; y < 60 + 18; ++y) {
    for (int x = 10; x < 40; ++x) inkInside += pixels.At(x, y) != 0xFFFFFFu;
    for (int x = 0; x < 9; ++x) inkLeft += pixels.At(x, y) != 0xFFFFFFu;
  }
  EXPECT_GT(inkInside, 10);
  EXPECT_EQ(inkLeft, 0);
  Xrt3dDestroy(chart);
}

// Interior pictures fill their bands by their layout; a file that cannot
// be read draws nothing; the clipboard gets the chart as PNG or SVG.
TEST(Chart3DPictures, HeaderAndChartPicturesAndTheClipboard) {
  charttest::ChartTempDir dir;
  const std::string picture = dir.File("green.png");
  // A plain green 8 x 8 picture, much smaller than the header band, so that the band can turn
  // green throughout only if the layout spreads the picture.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(surface, picture.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);

  const int chart = Xrt3dCreateWindow("", 0, 0, 300, 200, nullptr, nullptr);
  const char* header[] = {"", nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart, 3841, header, 5378, picture.c_str(), 20482, 2, 0), 1);
  // Setting the name does not open the file, so it succeeds and the failure comes only at drawing.
  // The string passed is gone after this statement, so the chart must have copied it.
  EXPECT_EQ(Xrt3dSetValues(chart, 5376, dir.File("missing.png").c_str(), 0), 1) << "the name is kept";
  const std::string png = dir.File("chart.png");
  ASSERT_EQ(Xrt3dSaveImageAsPng(chart, png.c_str(), 1), 1);
  charttest::PngPixels pixels = charttest::ReadPng(png);
  // The header band is (0, 0) - (300, 22); the chart below it keeps its
  // background, the missing chart picture is not drawn.
  EXPECT_EQ(pixels.At(5, 5), 0x00FF00u);
  // Near the far corner of the 300 x 22 band, well beyond the picture's own 8 pixels.
  EXPECT_EQ(pixels.At(295, 20), 0x00FF00u);
  EXPECT_EQ(pixels.At(5, 190), 0xFFFFFFu);

  ASSERT_EQ(Xrt3dDrawToClipboard(chart, 8), 1);
  std::string bytes;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("image/png", bytes));
  // The first four bytes of every PNG file. The escape ends before the P, which is not a
  // hexadecimal digit.
  EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
  ASSERT_EQ(Xrt3dDrawToClipboard(chart, 4), 1);
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("image/svg+xml", bytes));
  // Searched for anywhere in the text, since an XML declaration may stand before the element.
  EXPECT_NE(bytes.find("<svg"), std::string::npos);
  Xrt3dDestroy(chart);
}

}  // namespace
