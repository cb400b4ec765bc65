// The chart types the plots draw (bars, candles, high-low items, bubbles)
// against the geometry that tests/reference/chart_geometry.py computes from
// the layout rules, the fill patterns, and map regions of both controls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/common/ChartFill.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/charts/tests/ChartTestSupport.h"

namespace {

using charttest::ChartTempDir;

// One <path> of a Cairo SVG: its fill or stroke colour (0x00RRGGBB, or -1
// for none) and the end points of its segments (the points that lie on
// the shape; Bezier control points left out).
struct SvgPath {
  // Colours are held as long so that -1 can mean "no colour" while 0, black, stays a real value.
  // Comparisons cast the result of RgbOf to long for the same reason.
  long fill = -1, stroke = -1;
  std::vector<std::pair<double, double>> points;
  // The four bounds look at segment end points. For a curve they equal its true box when segments
  // end at its outermost points, which the bubble test relies on. A path without points gives
  // 1e300 for a minimum and -1e300 for a maximum, so it fails a comparison with a pixel value.
  double MinX() const { double v = 1e300; for (auto& p : points) v = std::min(v, p.first); return v; }
  double MaxX() const { double v = -1e300; for (auto& p : points) v = std::max(v, p.first); return v; }
  double MinY() const { double v = 1e300; for (auto& p : points) v = std::min(v, p.second); return v; }
  double MaxY() const { double v = -1e300; for (auto& p : points) v = std::max(v, p.second); return v; }
};

// Returns the key's colour as 0x00RRGGBB, or -1 when the style has no rgb() value for it. A fill
// that refers to a pattern has no rgb() after its key and so also reads as -1.
long ParseColour(const std::string& style, const std::string& key) {
  const size_t at = style.find(key + ":rgb(");
  if (at == std::string::npos) return -1;
  // The 5 is the length of ":rgb(". For "fill:rgb(100%,0%,0%)" the text starts at 0 + 4 + 5 = 9,
  // the bracket is at 19, and the 10 characters between them are kept.
  std::string inner = style.substr(at + key.size() + 5, style.find(')', at) - at - key.size() - 5);
  long rgb = 0;
  std::stringstream in(inner);
  std::string part;
  while (std::getline(in, part, ',')) {
    double v = std::stod(part);
    // Components may be written as 0..255 or as percentages. std::stod stops at the percent sign,
    // so 100% is read as 100 and scaled to 255.
    if (part.find('%') != std::string::npos) v = v * 255 / 100;
    // Shifting before each component leaves the first one, red, in the highest byte: 255, 0, 0
    // becomes 0xFF0000. Rounding matters because a percentage rarely scales to a whole number.
    rgb = (rgb << 8) | std::lround(v);
  }
  return rgb;
}

// Paths are returned in document order, which is the order they were drawn in; the bar test
// indexes points by it. A file that cannot be opened yields an empty list, so callers check the
// count before they index.
std::vector<SvgPath> ReadSvgPaths(const std::string& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<SvgPath> paths;
  // The match needs the style attribute first and d directly after it. Path elements written in
  // another way, such as bare clip outlines, are passed over.
  const std::regex element("<path style=\"([^\"]*)\" d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
    SvgPath path;
    const std::string style = (*it)[1];
    if (style.find("fill:none") == std::string::npos) path.fill = ParseColour(style, "fill");
    path.stroke = ParseColour(style, "stroke");
    std::stringstream d((*it)[2].str());
    std::string token;
    char command = 0;
    std::vector<double> numbers;
    // Turns the numbers gathered for one command into points. A curve takes six numbers and keeps
    // the last two, its end point; a move or line takes two. Twelve numbers after one C therefore
    // give two points. Coordinates are taken as absolute, and an incomplete group is dropped.
    auto flush = [&]() {
      const size_t take = command == 'C' ? 6 : 2;
      for (size_t i = 0; i + take <= numbers.size(); i += take)
        path.points.emplace_back(numbers[i + take - 2], numbers[i + take - 1]);
      numbers.clear();
    };
    // The path data is split at white space, so a command letter has to stand apart from its
    // numbers; a number glued to the letter would be lost.
    while (d >> token) {
      if (std::isalpha(static_cast<unsigned char>(token[0]))) {
        // The gathered numbers belong to the previous command, so they must be flushed before the
        // letter is replaced.
        flush();
        command = token[0];
      } else {
        numbers.push_back(std::stod(token));
      }
    }
    // No letter follows the last command's numbers, so they need a flush of their own.
    flush();
    paths.push_back(path);
  }
  return paths;
}

// In COLORREF order these are red, green and blue; RgbOf turns them into 0xFF0000, 0x00FF00 and
// 0x0000FF for comparison with SVG paths and PNG pixels.
constexpr COLORREF kSetColour[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};

// The fixed layout of the reference script: 400 x 300, plot (50, 20) -
// (370, 260), no legend, outlines off, no axes.
int FixedChart() {
  // The caller owns the chart and has to pass it to XrtDestroy.
  const int chart = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  // 50, 30, 20 and 40 are the distances of the plot from the left, right, top and bottom: 400 - 30
  // = 370 and 300 - 40 = 260. The argument list is variadic and ends with 0, so no conversion
  // takes place: fractional settings must be written as doubles, 0.0 and not 0.
  XrtSetValues(chart, 257, 0, 281, 0, 258, 0, 259, 0, 265, 0, 2825, 50, 2826, 30, 2827, 20, 2824, 40, 0);
  return chart;
}

// Gives each set its own colour, repeating after three, so that a drawn path can be traced back to
// its set by colour alone.
void SetStyles(int chart, int sets, int fill) {
  for (int s = 0; s < sets; ++s) {
    XrtDataStyle style{1, fill, kSetColour[s % 3], 1, 1, kSetColour[s % 3], 6, 0, 0};
    XrtSetNthDataStyle(chart, s, &style);
  }
}

// One expected bar in pixels. The plot gives 320 / 4 = 80 pixels per x unit and 240 / 12 = 20 per
// y unit. A 60 percent cluster is 48 wide, so around x 1 (pixel 90) it spans 66..114. Three bars
// overlapping by 20 percent are 48 / 2.6 = 18.4615 wide and start 14.7692 apart, which puts set 1
// at 80.7692. A value of 2 has its top at 260 - 40 = 220.
struct BarCase {
  int set, point;
  double left, top, right, bottom;
};
// From chart_geometry.py (bars).
const BarCase kBars[] = {
    {0, 0, 66.0000, 220.0000, 84.4615, 260.0000},   {0, 1, 146.0000, 180.0000, 164.4615, 260.0000},
    {0, 2, 226.0000, 140.0000, 244.4615, 260.0000}, {0, 3, 306.0000, 100.0000, 324.4615, 260.0000},
    {1, 0, 80.7692, 200.0000, 99.2308, 260.0000},   {1, 1, 160.7692, 120.0000, 179.2308, 260.0000},
    {1, 2, 240.7692, 160.0000, 259.2308, 260.0000}, {1, 3, 320.7692, 240.0000, 339.2308, 260.0000},
    {2, 0, 95.5385, 60.0000, 114.0000, 260.0000},   {2, 1, 175.5385, 80.0000, 194.0000, 260.0000},
    {2, 2, 255.5385, 40.0000, 274.0000, 260.0000},  {2, 3, 335.5385, 20.0000, 354.0000, 260.0000},
};

class BarChart : public ::testing::Test {
protected:
  // A failed ASSERT here makes GoogleTest skip the test body, while TearDown still runs and
  // destroys the chart.
  void SetUp() override {
    chart = FixedChart();
    XrtDataHandle data = XrtDataCreate(1, 3, 4);
    const float xs[4] = {1, 2, 3, 4};
    const float ys[3][4] = {{2, 4, 6, 8}, {3, 7, 5, 1}, {10, 9, 11, 12}};
    // The x values are given once, through set 0, and the bars of all three sets are expected at
    // them.
    XrtDataSetXData(data, 0, xs, 4, 0);
    for (int s = 0; s < 3; ++s) XrtDataSetYData(data, s, ys[s], 4, 0);
    // Overlap 20 as the wrappers store it (+100), cluster width 60.
    ASSERT_EQ(XrtSetValues(chart, 20736, 2, 2310, 120, 2311, 60, 768, data, 1814, 0.5, 1811, 4.5, 1815, 0.0, 1812,
                           12.0, 0),
              1);
    // The handle is released before anything is drawn, so every test of this fixture depends on
    // the chart holding the data by itself.
    XrtDataDestroy(data);
    SetStyles(chart, 3, 2);
  }
  void TearDown() override { XrtDestroy(chart); }
  int chart = 0;
  ChartTempDir dir;
};

TEST_F(BarChart, SvgBarsMatchTheBarRuleAndPickFindsThem) {
  const std::string file = dir.File("bars.svg");
  ASSERT_EQ(XrtDrawToFile(chart, file.c_str(), XRT_FORMAT_SVG), 1);
  std::map<long, std::vector<SvgPath>> bySet;
  for (const SvgPath& path : ReadSvgPaths(file))
    for (int s = 0; s < 3; ++s)
      if (path.fill == static_cast<long>(charttest::RgbOf(kSetColour[s]))) bySet[s].push_back(path);
  // This has to be an ASSERT: the loop below indexes four paths per set, and fewer would read past
  // the end.
  for (int s = 0; s < 3; ++s) ASSERT_EQ(bySet[s].size(), 4u) << "set " << s;
  for (const BarCase& c : kBars) {
    // Within one colour the n-th path is taken as point n, so the check also fixes that a set's
    // bars are drawn in point order.
    const SvgPath& bar = bySet[c.set][static_cast<size_t>(c.point)];
    EXPECT_NEAR(bar.MinX(), c.left, 0.01) << c.set << "/" << c.point;
    EXPECT_NEAR(bar.MaxX(), c.right, 0.01) << c.set << "/" << c.point;
    EXPECT_NEAR(bar.MinY(), c.top, 0.01) << c.set << "/" << c.point;
    EXPECT_NEAR(bar.MaxY(), c.bottom, 0.01) << c.set << "/" << c.point;

    // The middle of a bar belongs to that bar alone: neighbours overlap by 3.69 pixels, while the
    // middle is 9.23 pixels from either side. The pick is therefore unambiguous even after
    // rounding.
    XrtPickResult picked{};
    const int cx = static_cast<int>(std::lround((c.left + c.right) / 2)),
              cy = static_cast<int>(std::lround((c.top + c.bottom) / 2));
    EXPECT_EQ(XrtPick(chart, 1, cx, cy, &picked, 2), XRT_REGION_PLOT);
    EXPECT_EQ(picked.set, c.set);
    EXPECT_EQ(picked.point, c.point);
    EXPECT_EQ(picked.distance, 0) << "inside a bar";
  }
  // Above the tallest bar of the first cluster, the nearest rectangle wins.
  XrtPickResult above{};
  // The bar of set 2 at point 0 spans x 95.5..114 with its top at 60, so (105, 30) lies straight
  // above it at distance 60 - 30 = 30.
  XrtPick(chart, 1, 105, 30, &above, 2);
  EXPECT_EQ(above.set, 2);
  EXPECT_EQ(above.point, 0);
  EXPECT_EQ(above.distance, 30);
}

TEST_F(BarChart, HatchedBarsBecomeSvgPatternsAndHiddenSetsCloseTheCluster) {
  // Pattern 11 replaces the solid fill from SetUp. A hatch has to reach the SVG as a pattern
  // definition.
  SetStyles(chart, 3, 11);
  const std::string file = dir.File("hatched.svg");
  ASSERT_EQ(XrtDrawToFile(chart, file.c_str(), XRT_FORMAT_SVG), 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<pattern"), std::string::npos);

  // With the middle set hidden the two others share the cluster.
  XrtDataHandle data = nullptr;
  // This handle is the chart's own data: a change made through it shows up in the chart, and the
  // test does not destroy it.
  XrtGetValues(chart, 768, &data, 0);
  ASSERT_NE(data, nullptr);
  XrtDataSetDisplay(data, 1, 2);
  ovch::Chart2DControl* control = ovch::FindChart2D(chart);
  // Geometry and bar setup are values computed at the time of the call, so they have to be taken
  // after the set has been hidden.
  ovch::ChartGeometry2D g = control->Geometry();
  ovch::BarSetup2D setup = control->BarSetup(g, 1);
  EXPECT_EQ(setup.shownSets, 2);
  ovch::PixelRect second;
  ASSERT_TRUE(control->BarOf(g, setup, 1, 2, 0, &second));
  // Two shown bars share the 48-pixel cluster: 48 / 1.8 = 26.667 wide, and the second starts 0.8
  // of a bar after the first, at 87.333, and ends at 114.
  const double bar = 48 / (2 - 0.2);
  EXPECT_NEAR(second.left, 66 + bar * 0.8, 1e-9);
  // A hidden set has no bar; BarOf reports that through its return value.
  EXPECT_FALSE(control->BarOf(g, setup, 1, 1, 0, &second));
}

TEST(ChartBarRules, OverlapAsStoredAndBaseClamped) {
  const struct {
    int stored;
    double percent;
  } overlaps[] = {{100, 0}, {120, 20}, {200, 100}, {50, 50}, {-30, -30}, {260, 100}, {-500, -100}};
  // Stored values from 100 up carry an offset of 100, smaller ones are the percentage itself, and
  // the result is held within -100..100. So 120 gives 20, 50 stays 50, and 260 gives 160, which is
  // cut to 100.
  for (const auto& c : overlaps) EXPECT_EQ(ovch::BarOverlapPercent(c.stored), c.percent) << c.stored;
  ovch::AxisScale ys;
  ys.min = 2;
  ys.max = 8;
  EXPECT_EQ(ovch::BarBase(ys, 0), 2) << "an origin below the axis puts bars on its bottom";
  EXPECT_EQ(ovch::BarBase(ys, 5), 5);
  // The spacing is the smallest gap between different values. The input need not be sorted, and
  // the repeated 2 must not produce a gap of 0, which would leave bars without width.
  EXPECT_EQ(ovch::PointSpacing({3, 1, 2, 2, 7}), 1);
  EXPECT_EQ(ovch::PointSpacing({4}), 1) << "one point";
}

TEST(ChartBarRules, BarsGrowUpAndDownFromTheOrigin) {
  const int chart = FixedChart();
  XrtDataHandle data = XrtDataCreate(1, 1, 2);
  // With the origin set to 1 below, one value lies under it and one above. An origin that is
  // neither 0 nor a data value shows that the bars really start from the setting.
  const float xs[2] = {1, 2}, ys[2] = {-4, 6};
  XrtDataSetXData(data, 0, xs, 2, 0);
  XrtDataSetYData(data, 0, ys, 2, 0);
  // Automatic ranges: x padded by half a spacing, y reaching the origin.
  ASSERT_EQ(XrtSetValues(chart, 20736, 2, 768, data, 1805, 1.0, 0), 1);
  XrtDataDestroy(data);
  ovch::Chart2DControl* control = ovch::FindChart2D(chart);
  ovch::ChartGeometry2D g = control->Geometry();
  // The points are 1 apart, so half a spacing on each side asks for at least 0.5..2.5, room for
  // the outer clusters.
  EXPECT_LE(g.x.min, 0.5);
  EXPECT_GE(g.x.max, 2.5);
  ovch::BarSetup2D setup = control->BarSetup(g, 1);
  ovch::PixelRect down, up;
  ASSERT_TRUE(control->BarOf(g, setup, 1, 0, 0, &down));
  ASSERT_TRUE(control->BarOf(g, setup, 1, 0, 1, &up));
  const double origin = ovch::ValueToPixel(g.layout, g.y, false, 1);
  // Pixel y grows downward: the bar for -4 hangs from the origin with its top there, while the bar
  // for 6 stands on it with its bottom.
  EXPECT_NEAR(down.top, origin, 1e-9);
  EXPECT_NEAR(down.bottom, ovch::ValueToPixel(g.layout, g.y, false, -4), 1e-9);
  EXPECT_NEAR(up.bottom, origin, 1e-9);
  EXPECT_NEAR(up.top, ovch::ValueToPixel(g.layout, g.y, false, 6), 1e-9);
  XrtDestroy(chart);
}

TEST(ChartHiLo, WhiskerEndsMatchTheRuleAndHolesLeaveItemsOut) {
  ChartTempDir dir;
  const int chart = FixedChart();
  XrtDataHandle data = XrtDataCreate(2, 4, 4);
  const float xs[4] = {1, 2, 3, 4};
  const float upper[4] = {12, 15, 9, 18}, lower[4] = {8, 11, -99, 10};
  for (int s = 0; s < 4; ++s) {
    XrtDataSetXData(data, s, xs, 4, 0);
    // Sets 0 and 1 give the line's ends, sets 2 and 3 the whiskers' heights. Repeating the same
    // values places the whiskers exactly on the line ends.
    XrtDataSetYData(data, s, s % 2 == 0 ? upper : lower, 4, 0);
  }
  ASSERT_EQ(XrtSetValues(chart, 20736, 6, 768, data, 1814, 0.0, 1811, 5.0, 1815, 0.0, 1812, 20.0, 275, 1, 276, 1, 0),
            1);
  XrtDataDestroy(data);
  // Set 0's style colours the whole item, which is why one stroke colour finds line and whiskers
  // together.
  XrtDataStyle style{2, 1, kSetColour[0], 1, 1, kSetColour[0], 6, 0, 0};
  XrtSetNthDataStyle(chart, 0, &style);
  const std::string file = dir.File("hilo.svg");
  ASSERT_EQ(XrtDrawToFile(chart, file.c_str(), XRT_FORMAT_SVG), 1);
  std::vector<SvgPath> items;
  for (const SvgPath& path : ReadSvgPaths(file))
    if (path.stroke == static_cast<long>(charttest::RgbOf(kSetColour[0]))) items.push_back(path);
  // From chart_geometry.py (hilo): x, line top, line bottom, whisker ends.
  const double expected[3][5] = {{114.0000, 116.0000, 164.0000, 110.0000, 118.0000},
                                 {178.0000, 80.0000, 128.0000, 174.0000, 182.0000},
                                 {306.0000, 44.0000, 140.0000, 302.0000, 310.0000}};
  // Of four x values the third has the hole, leaving items at x 1, 2 and 4. With 64 pixels per x
  // unit and 12 per y unit, the first runs at 50 + 64 = 114 from 260 - 12 * 12 = 116 to 260 - 8 *
  // 12 = 164.
  ASSERT_EQ(items.size(), 3u) << "the item with a -99 end is left out";
  for (size_t i = 0; i < 3; ++i) {
    // Line (2 points), then the upper and the lower whisker (2 points each).
    ASSERT_EQ(items[i].points.size(), 6u);
    const auto& p = items[i].points;
    EXPECT_NEAR(p[0].first, expected[i][0], 0.01);
    EXPECT_NEAR(p[0].second, expected[i][1], 0.01);
    EXPECT_NEAR(p[1].second, expected[i][2], 0.01);
    // w is the index of a whisker's left end, with the right end directly after it: 2 for the
    // upper whisker, 4 for the lower.
    for (size_t w : {2u, 4u}) {
      EXPECT_NEAR(p[w].first, expected[i][3], 0.01);
      EXPECT_NEAR(p[w + 1].first, expected[i][4], 0.01);
      EXPECT_NEAR(p[w].second, expected[i][w == 2 ? 1 : 2], 0.01) << "whiskers sit on sets 3 and 4";
    }
  }
  XrtDestroy(chart);
}

TEST(ChartBubbles, RadiiScaleWithTheSizesAndHolesLeaveBubblesOut) {
  ChartTempDir dir;
  const int chart = FixedChart();
  XrtDataHandle data = XrtDataCreate(1, 2, 4);
  // Set 0 holds the positions and set 1 the sizes. The largest valid size, 9, gets the full
  // diameter of 60, and the others follow the square root: size 1 gives 60 * 1/3 = 20 and size 4
  // gives 60 * 2/3 = 40, hence radii of 10, 20 and 30.
  const float xs[4] = {1, 2, 3, 4}, ys[4] = {5, 10, 15, 8}, sizes[4] = {1, 4, 9, -99};
  XrtDataSetXData(data, 0, xs, 4, 0);
  XrtDataSetYData(data, 0, ys, 4, 0);
  XrtDataSetYData(data, 1, sizes, 4, 0);
  ASSERT_EQ(XrtSetValues(chart, 20736, 7, 768, data, 1826, 6.0, 1827, 60.0, 1814, 0.0, 1811, 5.0, 1815, 0.0, 1812,
                         20.0, 0),
            1);
  XrtDataDestroy(data);
  SetStyles(chart, 2, 2);
  const std::string file = dir.File("bubbles.svg");
  ASSERT_EQ(XrtDrawToFile(chart, file.c_str(), XRT_FORMAT_SVG), 1);
  std::vector<SvgPath> circles;
  for (const SvgPath& path : ReadSvgPaths(file))
    if (path.fill == static_cast<long>(charttest::RgbOf(kSetColour[0]))) circles.push_back(path);
  // From chart_geometry.py (bubbles).
  const double radii[3] = {10.0000, 20.0000, 30.0000};
  ASSERT_EQ(circles.size(), 3u) << "the -99 size is left out";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR((circles[i].MaxX() - circles[i].MinX()) / 2, radii[i], 0.01);
    EXPECT_NEAR((circles[i].MaxY() - circles[i].MinY()) / 2, radii[i], 0.01);
    EXPECT_NEAR((circles[i].MaxX() + circles[i].MinX()) / 2, 50 + xs[i] * 64, 0.01);
  }
  // The size sets are no points: a pick finds set 0 only.
  XrtPickResult picked{};
  // The middle of the third bubble, x 3 and y 15, is pixel (242, 80).
  XrtPick(chart, 1, 50 + 3 * 64, 260 - 15 * 12, &picked, 3);
  EXPECT_EQ(picked.set, 0);
  EXPECT_EQ(picked.point, 2);
  XrtDestroy(chart);
}

TEST(ChartBubbles, DiameterRule) {
  EXPECT_DOUBLE_EQ(ovch::BubbleDiameter(9, 9, 5, 20, 1), 20);
  // The square root of 4/16 is 1/2, and half of the largest diameter 20 is 10.
  EXPECT_DOUBLE_EQ(ovch::BubbleDiameter(4, 16, 5, 20, 1), 10) << "areas proportional";
  // The last argument switches from areas to diameters: 4/16 of 20 is 5.
  EXPECT_DOUBLE_EQ(ovch::BubbleDiameter(4, 16, 5, 20, 2), 5) << "diameters proportional";
  // The area rule alone would give 20 * 0.01 = 0.2, which is raised to 5.
  EXPECT_DOUBLE_EQ(ovch::BubbleDiameter(0.01, 100, 5, 20, 1), 5) << "never below the minimum";
  // Zero and negative sizes give 0 instead of the minimum, so "no bubble" stays distinct from a
  // very small one.
  EXPECT_EQ(ovch::BubbleDiameter(0, 9, 5, 20, 1), 0);
  EXPECT_EQ(ovch::BubbleDiameter(-3, 9, 5, 20, 1), 0);
}

TEST(ChartCandles, BoxBetweenSetsThreeAndFourLineFromLowToHigh) {
  const int chart = FixedChart();
  XrtDataHandle data = XrtDataCreate(1, 4, 2);
  const float xs[2] = {1, 2};
  // By row: the line's high end, its low end, and the two ends of the box. The first column is the
  // candle checked below.
  const float sets[4][2] = {{18, 16}, {2, 4}, {14, 12}, {6, 8}};
  XrtDataSetXData(data, 0, xs, 2, 0);
  for (int s = 0; s < 4; ++s) XrtDataSetYData(data, s, sets[s], 2, 0);
  ASSERT_EQ(XrtSetValues(chart, 20736, 4, 2311, 50, 768, data, 1814, 0.5, 1811, 2.5, 1815, 0.0, 1812, 20.0, 277, 1, 0),
            1);
  XrtDataDestroy(data);
  XrtDataStyle style{2, 2, 0x000000FF, 1, 1, 0x000000FF, 6, 0, 0};
  XrtSetNthDataStyle(chart, 0, &style);
  // Draws the control straight into a pixel buffer, row by row as 0x00RRGGBB, with no picture file
  // in between. The 400 in the index below must match the width given here.
  std::vector<unsigned> pixels = ovch::RenderPixels(400, 300, [&](cairo_t* cr) { ovch::FindChart2D(chart)->Draw(cr, 400, 300); });
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)]; };
  // Point 1 at x pixel 50 + 0.5 * 160 = 130; 160 pixels per unit, so the
  // box is 80 wide (90 .. 170) from y 14 (pixel 92) to 6 (188); the line
  // runs from 18 (44) to 2 (236).
  EXPECT_EQ(at(100, 140), 0xFF0000u) << "inside the box";
  EXPECT_EQ(at(85, 140), 0xFFFFFFu) << "left of the box";
  EXPECT_NE(at(130, 60), 0xFFFFFFu) << "on the line above the box (a 1-pixel line on a pixel edge)";
  EXPECT_EQ(at(100, 60), 0xFFFFFFu);
  EXPECT_EQ(at(130, 30), 0xFFFFFFu) << "above the high end";
  XrtDestroy(chart);
}

// The area's switches, all off in a new chart: 277 draws a candle's line
// from its low to its high end beside its box, 275 and 276 a high-low
// item's ticks at its third and its fourth value; the high-low line is
// drawn whatever they say.
TEST(ChartSwitches, TheCandleLineAndEachHighLowTickHaveASwitch) {
  struct Case {
    int candleLine, upperTick, lowerTick;
  };
  // One item of the chart type at x 1 on 0 .. 2 and 0 .. 20: 160 pixels a
  // unit across from 50, 12 down from 20; x 1 is pixel 210.
  const auto drawn = [](int type, const float sets[4], const Case& c) {
    const int chart = FixedChart();
    // Starting at -1 keeps values that were never filled in from passing as "off": three of them
    // would add up to -3.
    int fresh[3] = {-1, -1, -1};
    XrtGetValues(chart, 277, &fresh[0], 275, &fresh[1], 276, &fresh[2], 0);
    EXPECT_EQ(fresh[0] + fresh[1] + fresh[2], 0) << "a new chart has every switch off";
    XrtDataHandle data = XrtDataCreate(1, 4, 1);
    const float one = 1;
    for (int s = 0; s < 4; ++s) {
      XrtDataSetXData(data, s, &one, 1, 0);
      XrtDataSetYData(data, s, &sets[s], 1, 0);
    }
    // EXPECT is used because this lambda returns a value; a failing ASSERT would need a plain
    // return, which does not compile here.
    EXPECT_EQ(XrtSetValues(chart, 20736, type, 2311, 50, 768, data, 1814, 0.0, 1811, 2.0, 1815, 0.0, 1812, 20.0, 277,
                           c.candleLine, 275, c.upperTick, 276, c.lowerTick, 0),
              1);
    XrtDataDestroy(data);
    XrtDataStyle style{2, 2, 0x000000FF, 1, 1, 0x000000FF, 6, 0, 0};
    XrtSetNthDataStyle(chart, 0, &style);
    std::vector<unsigned> pixels =
        ovch::RenderPixels(400, 300, [&](cairo_t* cr) { ovch::FindChart2D(chart)->Draw(cr, 400, 300); });
    XrtDestroy(chart);
    return pixels;
  };
  // Looks at the pixel and its neighbours above and below, because a horizontal tick on a pixel
  // edge can be spread over two rows. y must stay at least one row away from the top and bottom.
  const auto inked = [](const std::vector<unsigned>& pixels, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      if (pixels[static_cast<size_t>(y + dy) * 400 + static_cast<size_t>(x)] != 0xFFFFFFu) return true;
    return false;
  };
  const float candle[4] = {18, 2, 14, 6}, item[4] = {16, 4, 16, 4};
  // All off, each switch alone, then all on: a switch that also acted on another part would fail
  // one of the middle cases.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}, Case{1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.candleLine) + std::to_string(c.upperTick) + std::to_string(c.lowerTick));
    // The candle's line from y 44 (18) to 236 (2), its box from 92 (14) to
    // 188 (6).
    const std::vector<unsigned> candles = drawn(4, candle, c);
    // With one point the spacing counts as 1, so the box is half of 160 wide, 170..250. Column 200
    // is inside it but clear of the line at 210.
    EXPECT_TRUE(inked(candles, 200, 140)) << "the box";
    EXPECT_EQ(inked(candles, 210, 60), c.candleLine != 0) << "the candle's line above its box";
    EXPECT_EQ(inked(candles, 210, 220), c.candleLine != 0) << "the candle's line below its box";
    // The item's line from 68 (16) to 212 (4), its ticks across them.
    const std::vector<unsigned> items = drawn(6, item, c);
    EXPECT_TRUE(inked(items, 210, 140)) << "the high-low line";
    // Three pixels to the right of the item's line, so ink here comes from a tick and not from the
    // line.
    EXPECT_EQ(inked(items, 213, 68), c.upperTick != 0) << "the upper tick";
    EXPECT_EQ(inked(items, 213, 212), c.lowerTick != 0) << "the lower tick";
  }
}

TEST(ChartFill, SeventeenPatternsAreEightPeriodicAndDistinct) {
  ChartTempDir dir;
  std::vector<std::vector<uint32_t>> cells;
  for (int pattern = 1; pattern <= ovch::kFillPatternCount; ++pattern) {
    const std::string file = dir.File("swatch" + std::to_string(pattern) + ".png");
    ASSERT_TRUE(ovch::WritePicture(file, ovch::PictureFormat::Png, 64, 64, [&](cairo_t* cr) {
      cairo_rectangle(cr, 0, 0, 64, 64);
      // The colours are COLORREF values: foreground 0x00800000 is read back as 0x000080 and
      // background 0x0000FFFF as 0xFFFF00. The final true asks for the background to be painted as
      // well.
      ovch::FillPathPreserve(cr, pattern, 0x00800000, 0x0000FFFF, true);
    }));
    charttest::PngPixels png = charttest::ReadPng(file);
    // An unreadable PNG comes back with width 0 and no pixels, so this must stop the test before
    // At indexes them.
    ASSERT_EQ(png.width, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(png.At(x, y), png.At(x % 8, y % 8)) << "pattern " << pattern << " at " << x << "," << y;
    std::vector<uint32_t> cell;
    std::set<uint32_t> colours;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        cell.push_back(png.At(x, y));
        colours.insert(png.At(x, y));
      }
    if (pattern == 1) EXPECT_EQ(colours.size(), 1u) << "pattern 1 fills nothing";
    else if (pattern == 2) EXPECT_EQ(colours, (std::set<uint32_t>{0x000080u})) << "solid";
    else EXPECT_EQ(colours, (std::set<uint32_t>{0x000080u, 0xFFFF00u})) << "pattern " << pattern;
    cells.push_back(cell);
  }
  // Starts at index 1 to leave out pattern 1, which paints nothing. Index a holds pattern a + 1,
  // which the failure message adds back.
  for (size_t a = 1; a < cells.size(); ++a)
    for (size_t b = a + 1; b < cells.size(); ++b) EXPECT_NE(cells[a], cells[b]) << a + 1 << " and " << b + 1;
}

TEST(ChartFill, CellsAlignToDevicePixelsAndLeaveTheBackgroundWithoutOne) {
  // A fill that starts at an odd user origin continues the device's cells.
  std::vector<unsigned> shifted = ovch::RenderPixels(32, 32, [](cairo_t* cr) {
    // The rectangle's negative start undoes the shift, so device pixels 0..31 are covered in both
    // directions. If the cells followed the user origin, the dark rows would be 5, 13, 21 and 29
    // instead of 0, 8, 16 and 24.
    cairo_translate(cr, 3, 5);
    cairo_rectangle(cr, -3, -5, 32, 32);
    ovch::FillPathPreserve(cr, 16, 0x00000000, 0, false);
  });
  for (int y = 0; y < 32; ++y)
    EXPECT_EQ(shifted[static_cast<size_t>(y) * 32 + 4], y % 8 == 0 ? 0u : 0xFFFFFFu) << "row " << y;
}

TEST(ChartFill, AlarmZonesUseTheirPattern) {
  const int chart = FixedChart();
  XrtSetValues(chart, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 10.0, 0);
  ASSERT_EQ(XrtAddAlarmZone(chart, "band"), 1);
  // The zone is edited in place through this pointer, and the next draw is expected to use the new
  // values with no further call.
  XrtAlarmZone* zone = XrtGetAlarmZone(chart, "band");
  ASSERT_NE(zone, nullptr);
  zone->visible = 1;
  zone->left = 0;
  zone->width = 10;
  zone->top = 10;
  zone->height = 10;
  // A white outline keeps the zone's border from being taken for a pattern line.
  zone->line_color = 0x00FFFFFF;
  zone->fill_color = 0x00000000;
  zone->fill_pattern = 17;  // vertical lines
  std::vector<unsigned> pixels = ovch::RenderPixels(400, 300, [&](cairo_t* cr) { ovch::FindChart2D(chart)->Draw(cr, 400, 300); });
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)]; };
  // Columns 96 and 104 are multiples of 8 and dark, while 97 is not. The cells count from the
  // device's edge and not from the plot's left side at 50.
  EXPECT_EQ(at(96, 100), 0u);
  EXPECT_EQ(at(97, 100), 0xFFFFFFu);
  EXPECT_EQ(at(104, 150), 0u);
  XrtDestroy(chart);
}

// The chart layer's reading of a control's region code, and what the plots
// make of the result (the 2D plot's settings regions and the 3D plot base).
int ChartLayerRegion(int code) {
  switch (code) {
  case -100: return 1;
  case -99: return 2;
  case -98: return 3;
  case -97: return 4;
  case -96: return 0;
  // A code outside the list counts as the plot, the same result as -100; being outside has its own
  // code, -96.
  default: return 1;
  }
}
std::string PlotRegionName(int region) {
  switch (region) {
  case 1: return "plot";
  case 2: return "legend";
  case 3: return "header";
  case 4: return "footer";
  case 0: return "outside";
  default: return "?";
  }
}

TEST(ChartRegions, BandsMapToTheSettingsRegionsInBothControls) {
  // 400 x 300 with two header lines (0..40), one footer line (278..300) and
  // a legend of two entries (290..396 across, 125..169 down).
  const char* header[] = {"Scores", "t1/t2", nullptr};
  const char* footer[] = {"footer", nullptr};
  const char* legend[] = {"first", "second", nullptr};
  const int chart = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  ASSERT_EQ(XrtSetValues(chart, 3332, header, 3333, footer, 3328, legend, 0), 1);
  const int chart3d = Xrt3dCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  ASSERT_EQ(Xrt3dSetValues(chart3d, 3841, header, 3840, footer, 3842, legend, 263, 1, 0), 1);
  // Each point lies well inside its band, and the same point must give the same code in the 2D and
  // the 3D control.
  const struct {
    int x, y;
    int code;
    const char* region;
  } cases[] = {{200, 20, -98, "header"}, {200, 290, -97, "footer"}, {340, 147, -99, "legend"}};
  for (const auto& c : cases) {
    XrtMapResult m{};
    EXPECT_EQ(XrtMap(chart, 1, c.x, c.y, &m), c.code) << c.region;
    EXPECT_EQ(PlotRegionName(ChartLayerRegion(XrtMap(chart, 1, c.x, c.y, &m))), c.region);
    double xyz[3];
    EXPECT_EQ(Xrt3dMap(chart3d, c.x, c.y, xyz), c.code) << "3D " << c.region;
    EXPECT_EQ(PlotRegionName(ChartLayerRegion(Xrt3dMap(chart3d, c.x, c.y, xyz))), c.region);
  }
  XrtMapResult m{};
  EXPECT_EQ(PlotRegionName(ChartLayerRegion(XrtMap(chart, 1, 150, 120, &m))), "plot");
  // x 500 is beyond the 400-pixel window.
  EXPECT_EQ(PlotRegionName(ChartLayerRegion(XrtMap(chart, 1, 500, 10, &m))), "outside");
  XrtDestroy(chart);
  Xrt3dDestroy(chart3d);
}

TEST(ChartSecondAxis, GroupTwoFollowsTheMultiplier) {
  const int chart = FixedChart();
  XrtDataHandle one = XrtDataCreate(1, 1, 2), two = XrtDataCreate(2, 1, 1);
  const float xs[2] = {0, 10}, ys[2] = {0, 10}, x2[1] = {5}, y2[1] = {30};
  XrtDataSetXData(one, 0, xs, 2, 0);
  XrtDataSetYData(one, 0, ys, 2, 0);
  XrtDataSetXData(two, 0, x2, 1, 0);
  XrtDataSetYData(two, 0, y2, 1, 0);
  ASSERT_EQ(XrtSetValues(chart, 768, one, 769, two, 260, 1, 1817, 3.0, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 10.0,
                         0),
            1);
  XrtDataDestroy(one);
  XrtDataDestroy(two);
  // Settings are passed in as doubles but read back through pointers to float, so these variables
  // must be float.
  float y2min = 0, y2max = 0;
  XrtGetValues(chart, 1816, &y2min, 1813, &y2max, 0);
  EXPECT_FLOAT_EQ(y2min, 0);
  EXPECT_FLOAT_EQ(y2max, 30) << "the second axis is the first times 3";
  // Group 2's 30 lies where group 1's 10 does: the top of the plot.
  XrtPickResult where{};
  // Group 2's point (5, 30) maps to y 30 / 3 = 10 on the first axis, pixel 20, and to x 50 + 5 *
  // 32 = 210.
  XrtUnpick(chart, 2, 0, 0, &where);
  EXPECT_EQ(where.pix_y, 20);
  EXPECT_EQ(where.pix_x, 210);

  // Without fixed ranges, group 2's values widen the first axis by their
  // value over the multiplier.
  XrtSetValues(chart, 1817, 1.0, 0);
  ovch::Chart2DControl* control = ovch::FindChart2D(chart);
  control->Geometry();
  XrtDestroy(chart);
  // A fresh chart is needed because the first one has fixed axis ranges, which would hide the
  // widening.
  const int loose = FixedChart();
  XrtDataHandle a = XrtDataCreate(1, 1, 2), b = XrtDataCreate(2, 1, 1);
  XrtDataSetXData(a, 0, xs, 2, 0);
  XrtDataSetYData(a, 0, ys, 2, 0);
  XrtDataSetXData(b, 0, x2, 1, 0);
  XrtDataSetYData(b, 0, y2, 1, 0);
  XrtSetValues(loose, 768, a, 769, b, 1817, 2.0, 0);
  XrtDataDestroy(a);
  XrtDataDestroy(b);
  ovch::ChartGeometry2D g = ovch::FindChart2D(loose)->Geometry();
  // Group 1 reaches 10 at most, so a maximum of 15 or more can come only from group 2's 30 / 2.
  EXPECT_GE(g.y.max, 15) << "30 over the multiplier 2";
  EXPECT_DOUBLE_EQ(g.y2.max, g.y.max * 2);
  XrtDestroy(loose);
}

}  // namespace
