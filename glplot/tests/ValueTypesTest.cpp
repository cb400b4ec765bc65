/*
 * Checks the small value types of the plot engine by calling them directly, with no window and no
 * GL context: rectangles, packed 0xRRGGBB colours, HSV conversion, colour ramps, minimum and
 * maximum over data with gaps, axis vectors and the clock. The colour tests build on each other's
 * rules, since a ramp goes through HSV and inherits both its flooring and its treatment of greys,
 * which have no hue. The value -99 stands for "missing" in data and for "no hue" in HSV. Two tests
 * compare against outside data: the system's X11 colour list, read when the test runs, and a table
 * of reference values compiled in.
 */
#include "glplot/base/OvGeometry.h"
#include "glplot/base/OvRGB.h"
#include "glplot/base/OvValues.h"
#include "glplot/base/Vector3D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

using namespace OvPlot;

// Right and bottom edges belong to the rectangle, so one of width 10 at 0 contains x = 10 but not
// 11. In the same way (2, 2, 8, 8) ends at 10 and is contained, while a width of 9 ends at 11 and
// is not.
TEST(OvRect, EdgesAreInsideAndTouchingRectanglesIntersect) {
  OvRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(10, 10));
  EXPECT_TRUE(r.Contains(OvPoint(0, 0)));
  EXPECT_FALSE(r.Contains(11, 10));
  EXPECT_TRUE(r.Intersects(OvRect(10, 10, 5, 5)));
  EXPECT_FALSE(r.Intersects(OvRect(11, 10, 5, 5)));
  // A rectangle without extent intersects nothing, whichever side it is on and even if its point
  // lies inside the other.
  EXPECT_FALSE(OvRect(0, 0, 0, 0).Intersects(r));
  EXPECT_FALSE(r.Intersects(OvRect(5, 5, 0, 0)));
  EXPECT_TRUE(r.Contains(OvRect(2, 2, 8, 8)));
  EXPECT_FALSE(r.Contains(OvRect(2, 2, 9, 8)));
}

// CreateRect accepts the corners in any order: the smaller coordinates become left 1 and top 2,
// the differences 4 by 6. The constructor subtracts as given, 1 - 5 = -4 and 2 - 8 = -6, and
// leaves it to Normalized to turn that into the same rectangle.
TEST(OvRect, CreateRectNormalizesWhileTheTwoPointFormKeepsSigns) {
  OvRect c = OvRect::CreateRect(OvPoint(5, 8), OvPoint(1, 2));
  EXPECT_EQ(c.Left(), 1);
  EXPECT_EQ(c.Top(), 2);
  EXPECT_EQ(c.Width(), 4);
  EXPECT_EQ(c.Height(), 6);
  OvRect raw(OvPoint(5, 8), OvPoint(1, 2));
  EXPECT_EQ(raw.Left(), 5);
  EXPECT_EQ(raw.Top(), 8);
  EXPECT_EQ(raw.Width(), -4);
  EXPECT_EQ(raw.Height(), -6);
  EXPECT_EQ(raw.Normalized(), c);
}

TEST(OvRect, CentreUsesIntegerDivisionAndAdjustMovesEdges) {
  EXPECT_EQ(OvRect(0, 0, 5, 5).Center(), OvPoint(2, 2));
  OvPointF cf = OvRectF(0, 0, 5, 5).Center();
  EXPECT_FLOAT_EQ(cf.x, 2.5f);
  EXPECT_FLOAT_EQ(cf.y, 2.5f);
  OvRect r(10, 20, 30, 40);
  // The four arguments are added to the left, top, right and bottom edges, not to the size: the
  // width becomes 30 - 3 - 1 = 26 and the height 40 - 4 - 2 = 34.
  r.Adjust(1, 2, -3, -4);
  EXPECT_EQ(r, OvRect(11, 22, 26, 34));
  EXPECT_EQ(r.Right(), 37);
  EXPECT_EQ(r.Bottom(), 56);
  // The top left corner stays at (11, 22), so the size follows from it: 50 - 11 = 39 and 60 - 22 =
  // 38.
  r.SetBottomRight(OvPoint(50, 60));
  EXPECT_EQ(r.Width(), 39);
  EXPECT_EQ(r.Height(), 38);
}

TEST(OvRectF, EmptyMeansNoPositiveExtent) {
  // One positive extent is enough to be non-empty: 0.5 by 0 counts as a line, -1 by 0 as nothing.
  EXPECT_TRUE(OvRectF(0, 0, -1, 0).IsEmpty());
  EXPECT_FALSE(OvRectF(0, 0, 0.5f, 0).IsEmpty());
  EXPECT_FALSE(OvRectF(0, 0, -1, -1).Intersects(OvRectF(-5, -5, 10, 10)));
  OvRectF r = OvRectF::CreateRect(OvPoint(4, 4), OvPoint(0, 1));
  EXPECT_EQ(r, OvRectF(0, 1, 4, 3));
  r.Translate(OvPointF(0.5f, -1.0f));
  EXPECT_EQ(r, OvRectF(0.5f, 0, 4, 3));
  EXPECT_TRUE(r.Contains(OvPointF(4.5f, 3.0f)));
  EXPECT_TRUE(OvRectF(OvRect(1, 2, 3, 4)) == OvRectF(1, 2, 3, 4));
}

// The table equals the X11 colour database by name and value, except Gray55
// (0x828282 here, 0x8C8C8C there).
TEST(OvRGB, NamedColoursMatchTheX11Database) {
  std::ifstream in("/usr/share/X11/rgb.txt");
  if (!in) GTEST_SKIP() << "no /usr/share/X11/rgb.txt";
  std::map<std::string, unsigned> x11;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    int r, g, b;
    // Lines that do not start with three numbers, such as comments, are passed over.
    if (!(ls >> r >> g >> b)) continue;
    std::string name, word;
    while (ls >> word) name += (name.empty() ? "" : " ") + word;
    // The list also spells names of several words as one word, so dropping the spaced form loses
    // no colour.
    if (name.find(' ') != std::string::npos) continue;
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    // Names are compared in lower case, because the two tables may differ in capitals. If a name
    // repeats, emplace keeps the first entry.
    x11.emplace(lower, unsigned(r << 16 | g << 8 | b));
  }
  for (int i = 0; i < OvRGB::kColorCount; ++i) {
    std::string name = OvRGB::GetColorName(OvRGB::Color(i));
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    auto it = x11.find(lower);
    ASSERT_NE(it, x11.end()) << name;
    // Both sides of the one known difference are pinned, so a change in either table shows up
    // here.
    if (name == "Gray55") {
      EXPECT_EQ(OvRGB::GetRGB(OvRGB::Color(i)), 0x828282u);
      EXPECT_EQ(it->second, 0x8C8C8Cu);
    } else {
      EXPECT_EQ(OvRGB::GetRGB(OvRGB::Color(i)), it->second) << name;
    }
  }
  EXPECT_EQ(OvRGB::GetRGB(OvRGB::YellowGreen), 0x9ACD32u);
}

TEST(OvRGB, NamesByValue) {
  EXPECT_STREQ(OvRGB::GetColorName(0x828282u), "Gray55");
  // A colour outside the table has no name and gives null, so callers must test the result before
  // printing it.
  EXPECT_EQ(OvRGB::GetColorName(0x808080u), nullptr);
  // Both values have a non-zero top byte, which no plain 0xRRGGBB colour has, and both are named
  // "Automatic".
  EXPECT_STREQ(OvRGB::GetColorName(0xFF000000u), "Automatic");
  EXPECT_STREQ(OvRGB::GetColorName(0xFFFFFFFFu), "Automatic");
  EXPECT_STREQ(OvRGB::GetColorName(0x00FFFFu), "Cyan");
  EXPECT_EQ(OvRGB::GetColorName(OvRGB::Color(146)), nullptr);
  float gl[3];
  OvRGB::ToGL(0xFF8000u, gl);
  EXPECT_FLOAT_EQ(gl[0], 1.0f);
  EXPECT_FLOAT_EQ(gl[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(gl[2], 0.0f);
  // Fractions are cut, not rounded: 0.3 * 255 = 76.5 becomes 76, which is 0x4C.
  EXPECT_EQ(RGBFromFractions(0.3f, 0.3f, 0.3f), 0x4C4C4Cu);
}

// Reference values from Python's colorsys (tests/reference/colours.py);
// colorsys gives h in 0..1, the engine in degrees.
struct HsvCase {
  unsigned rgb;
  double h, s, v;
};
const HsvCase kHsvCases[] = {
#include "reference/hsv_cases.inc"
};

TEST(OvRGB, HsvConversionsAgreeWithColorsys) {
  for (const HsvCase& c : kHsvCases) {
    double h, s, v;
    OvRGB::RGB2HSV(c.rgb, h, s, v);
    SCOPED_TRACE(c.rgb);
    EXPECT_NEAR(s, c.s, 1e-12);
    EXPECT_NEAR(v, c.v, 1e-12);
    // A grey has no hue. The engine marks that with -99 where colorsys returns 0, so the reference
    // hue is compared only for real colours.
    if (c.s == 0.0)
      EXPECT_EQ(h, -99.0);
    else
      EXPECT_NEAR(h, c.h * 360.0, 1e-9);
    // Back again each channel is floored, so it may lose the last unit.
    unsigned back = OvRGB::HSV2RGB(h, s, v);
    for (int shift : {16, 8, 0}) {
      int want = int((c.rgb >> shift) & 0xFF), got = int((back >> shift) & 0xFF);
      EXPECT_TRUE(got == want || got == want - 1) << shift << ": " << got << " for " << want;
    }
  }
}

TEST(OvRGB, HsvEdgeRules) {
  double h, s, v;
  OvRGB::RGB2HSV(0xFF0000u, h, s, v);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(s, 1.0);
  EXPECT_EQ(v, 1.0);
  OvRGB::RGB2HSV(0x808080u, h, s, v);
  EXPECT_EQ(h, -99.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_DOUBLE_EQ(v, 128.0 / 255.0);
  // The marker hue with zero saturation is the way to ask for a grey: 0.5 * 255 = 127.5 is floored
  // to 127, or 0x7F.
  EXPECT_EQ(OvRGB::HSV2RGB(-99, 0, 0.5), 0x7F7F7Fu);
  EXPECT_EQ(OvRGB::HSV2RGB(10, 0, 0.5), 0u);   // zero saturation with a hue: black
  // 360 is accepted as the same red as 0, but hues beyond either end are not wrapped: -10 and 400
  // give black.
  EXPECT_EQ(OvRGB::HSV2RGB(360, 1, 1), 0xFF0000u);
  EXPECT_EQ(OvRGB::HSV2RGB(-10, 1, 1), 0u);
  EXPECT_EQ(OvRGB::HSV2RGB(400, 1, 1), 0u);
}

TEST(OvRGB, InterpolateColorsForZeroOneAndFiveColours) {
  // The old contents show that the function replaces the vector instead of appending to it.
  std::vector<unsigned> out{1, 2, 3};
  OvRGB::InterpolateColors(0xFF0000u, 0x0000FFu, out, 0);
  EXPECT_TRUE(out.empty());
  OvRGB::InterpolateColors(0xFF0000u, 0x0000FFu, out, 1);
  EXPECT_EQ(out, std::vector<unsigned>{0xFF0000u});
  OvRGB::InterpolateColors(0xFF0000u, 0x0000FFu, out, 3);
  EXPECT_EQ(out, (std::vector<unsigned>{0xFF0000u, 0x00FF00u, 0x0000FFu}));
  // Hue 0 to 240 in steps of 60: red, yellow, green, cyan, blue.
  OvRGB::InterpolateColors(0xFF0000u, 0x0000FFu, out, 5);
  EXPECT_EQ(out, (std::vector<unsigned>{0xFF0000u, 0xFFFF00u, 0x00FF00u, 0x00FFFFu, 0x0000FFu}));
  // Halfway between hue 0 and hue 240 is 120, pure green.
  EXPECT_EQ(OvRGB::InterpolateColor(0xFF0000u, 0x0000FFu, 0.5), 0x00FF00u);
}

TEST(OvRGB, GreyEndTakesTheOtherEndsHue) {
  // White to red: the middle is a half-saturated red, not black.
  EXPECT_EQ(OvRGB::InterpolateColor(0xFFFFFFu, 0xFF0000u, 0.5), 0xFF7F7Fu);
  std::vector<unsigned> out;
  // Black takes blue's hue of 240, and halfway saturation and value are both 0.5. Blue is then 0.5
  // * 255 = 127 (0x7F), red and green 0.25 * 255 = 63 (0x3F).
  OvRGB::InterpolateColors(0x000000u, 0x0000FFu, out, 3);
  EXPECT_EQ(out, (std::vector<unsigned>{0x000000u, 0x3F3F7Fu, 0x0000FFu}));
}

TEST(GetValidMinMax, SkipsMissingAndNaN) {
  const float nan = std::nanf("");
  EXPECT_EQ(GetValidMinMax({-99, nan, 3, -99, 1, 7}), std::make_pair(1.0f, 7.0f));
  // With no valid number left, or no numbers at all, both ends are the missing value, so a caller
  // has to check for -99 before using the pair as a range.
  EXPECT_EQ(GetValidMinMax({-99, nan}), std::make_pair(-99.0f, -99.0f));
  EXPECT_EQ(GetValidMinMax({}), std::make_pair(-99.0f, -99.0f));
  EXPECT_EQ(GetValidMinMax({5, nan, -2, nan}), std::make_pair(-2.0f, 5.0f));
  EXPECT_EQ(GetValidMinMax({4}), std::make_pair(4.0f, 4.0f));
}

TEST(ValueHelpers, AxesNormsAndTheInvalidValue) {
  EXPECT_EQ(UnitVectorOfAxis(0), Vector3D(1, 0, 0));
  EXPECT_EQ(UnitVectorOfAxis(1), Vector3D(0, 1, 0));
  EXPECT_EQ(UnitVectorOfAxis(2), Vector3D(0, 0, 1));
  // An axis outside 0 to 2 gives the zero vector, not an error.
  EXPECT_EQ(UnitVectorOfAxis(3), Vector3D(0, 0, 0));
  EXPECT_EQ(UnitVectorOfAxis(-1), Vector3D(0, 0, 0));
  EXPECT_FLOAT_EQ(Vector3D(3, 4, 12).Norm(), 13.0f);
  EXPECT_TRUE(std::isnan(InvalidValue()));
  // A NaN's sign does not affect isnan but can show when the number is printed, so it is checked
  // separately.
  EXPECT_FALSE(std::signbit(InvalidValue()));
}

// The path keys' double-press test: a wait in which the program uses no
// processor time still counts. Only a lower bound is checked, which a busy
// machine cannot break.
TEST(OvValues, TheDoublePressClockRunsWhileTheProgramWaits) {
  const ClockStamp stamp = ClockNow();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_GE(ElapsedClockSeconds(stamp) * 1000.0, 60.0);
}
