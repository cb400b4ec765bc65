/*
 * Checks the colour conversions and the palette of StandardColor. The conversions are compared
 * with table rows and with chosen edge values, in both directions. The palette is static state
 * shared by the tests, so each palette test calls Reinitialize before it reads a colour and again
 * at its end. A nearest-colour function plays the part of the screen: the palette test installs
 * one, reinitializes, and then checks which candidate each standard colour became and which colour
 * it prints as.
 */
#include <gtest/gtest.h>

#include "winframework/colors/StandardColor.h"

namespace {

struct HsvRow {
  int h;
  double s, v;
  int r, g, b;
};

const HsvRow kColorsys[] = {
#include "winframework/tests/HsvReference.inc"
};

TEST(StandardColorTest, HsvToRgbMatchesColorsysTruncated) {
  for (const HsvRow& row : kColorsys) {
    COLORREF c = StandardColor::HSV2RGB(row.h, row.s, row.v);
    EXPECT_EQ(c, RGB(row.r, row.g, row.b)) << row.h << " " << row.s << " " << row.v;
  }
}

// Hues 0 and 360 both give red, while 400 and -30 give 0 instead of being wrapped into range. A
// saturation of 0 goes with the hue -99: there 0.5 * 255 = 127.5 is truncated to 127, but the same
// grey asked for with hue 10 gives 0.
TEST(StandardColorTest, HsvToRgbEdges) {
  struct Case {
    double h, s, v;
    COLORREF expected;
  } cases[] = {
      {0, 1, 1, RGB(255, 0, 0)},    {120, 1, 1, RGB(0, 255, 0)}, {360, 1, 1, RGB(255, 0, 0)},
      {-99, 0, 0.5, RGB(127, 127, 127)}, {10, 0, 0.5, 0},        {400, 0.5, 1, 0},
      {-30, 0.5, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StandardColor::HSV2RGB(c.h, c.s, c.v), c.expected) << c.h;
}

// Greys and black have no hue, so it is reported as -99, the same marker HSV2RGB accepts together
// with saturation 0.
TEST(StandardColorTest, RgbToHsv) {
  double h = 0, s = 0, v = 0;
  StandardColor::RGB2HSV(RGB(128, 128, 128), h, s, v);
  EXPECT_EQ(h, -99);
  EXPECT_EQ(s, 0);
  EXPECT_DOUBLE_EQ(v, 128 / 255.0);
  StandardColor::RGB2HSV(RGB(255, 0, 0), h, s, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(v, 1);
  StandardColor::RGB2HSV(RGB(0, 0, 255), h, s, v);
  EXPECT_DOUBLE_EQ(h, 240);
  StandardColor::RGB2HSV(RGB(255, 0, 128), h, s, v);  // red is largest, g < b: wraps below 360
  // (g - b) / (max - min) is -128 / 255, which times 60 is about -30.1; adding 360 gives about
  // 329.9.
  EXPECT_NEAR(h, 360 - 60 * 128 / 255.0, 1e-9);
  StandardColor::RGB2HSV(RGB(0, 0, 0), h, s, v);
  EXPECT_EQ(h, -99);
  EXPECT_EQ(v, 0);
}

COLORREF NoPastels(COLORREF c) {
  // A screen of few colours: anything else comes out grey.
  const COLORREF shown[] = {RGB(0, 0, 255),   RGB(0, 128, 128),   RGB(255, 255, 0), RGB(255, 0, 0),
                            RGB(128, 128, 128), RGB(192, 192, 192), RGB(0, 0, 0),     RGB(255, 255, 255)};
  // The pastel (128, 128, 255) is not in the list and comes back as grey, so it is passed over;
  // (0, 0, 255) comes back unchanged and is taken.
  for (COLORREF s : shown)
    if (s == c) return c;
  return RGB(128, 128, 128);
}

TEST(StandardColorTest, StandardColoursAndTheirPrintSubstitutes) {
  StandardColor::SetNearestColorFunction(nullptr);
  StandardColor::Reinitialize();
  EXPECT_EQ(StandardColor::GetColorBlue(), RGB(128, 128, 255));
  EXPECT_EQ(StandardColor::GetColorGreen(), RGB(128, 255, 128));
  EXPECT_EQ(StandardColor::GetColorYellow(), RGB(255, 255, 128));
  EXPECT_EQ(StandardColor::GetColorRed(), RGB(255, 128, 128));
  EXPECT_EQ(StandardColor::GetColor(StandardColor::LightMagenta), RGB(255, 128, 255));
  EXPECT_EQ(StandardColor::GetColor(23), StandardColor::GetColorWhite());
  EXPECT_EQ(StandardColor::GetColor(-1), RGB(255, 255, 255));
  // A colour that is not one of the standard ones prints as itself.
  EXPECT_EQ(StandardColor::GetPrintColor(RGB(10, 20, 30)), RGB(10, 20, 30));

  // On a screen of few colours the first shown candidate wins, and the
  // print colour is still the pastel one.
  StandardColor::SetNearestColorFunction(&NoPastels);
  StandardColor::Reinitialize();
  EXPECT_EQ(StandardColor::GetColorBlue(), RGB(0, 0, 255));
  EXPECT_EQ(StandardColor::GetColorGreen(), RGB(0, 128, 128));
  EXPECT_EQ(StandardColor::GetColorYellow(), RGB(255, 255, 0));
  EXPECT_EQ(StandardColor::GetColorRed(), RGB(255, 0, 0));
  EXPECT_EQ(StandardColor::GetPrintColor(StandardColor::GetColorBlue()), RGB(128, 128, 255));
  EXPECT_EQ(StandardColor::GetPrintColor(StandardColor::GetColorGreen()), RGB(128, 255, 128));
  EXPECT_EQ(StandardColor::GetPrintColor(StandardColor::GetColorRed()), RGB(255, 128, 128));
  EXPECT_EQ(StandardColor::GetPrintColor(StandardColor::GetColorYellow()), RGB(255, 255, 128));

  // A screen that shows none of the candidates: all four are its grey.
  StandardColor::SetNearestColorFunction([](COLORREF) -> COLORREF { return RGB(120, 120, 120); });
  StandardColor::Reinitialize();
  EXPECT_EQ(StandardColor::GetColorBlue(), RGB(120, 120, 120));
  EXPECT_EQ(StandardColor::GetColorRed(), RGB(120, 120, 120));
  // The installed function outlives this test, and the next test does not set its own.
  StandardColor::SetNearestColorFunction(nullptr);
  StandardColor::Reinitialize();
}

TEST(StandardColorTest, DataCellColoursAndSetters) {
  StandardColor::Reinitialize();
  EXPECT_EQ(StandardColor::GetComment(), RGB(192, 192, 192));
  EXPECT_EQ(StandardColor::GetData(), RGB(255, 255, 255));
  EXPECT_EQ(StandardColor::GetObsPrimary(), RGB(192, 192, 0));
  EXPECT_EQ(StandardColor::GetVarSecondary(), RGB(30, 230, 70));
  EXPECT_EQ(StandardColor::GetMarking(), RGB(255, 128, 0));
  EXPECT_EQ(StandardColor::GetBatchID(), RGB(255, 222, 67));
  StandardColor::SetComment(RGB(1, 2, 3));
  EXPECT_EQ(StandardColor::GetComment(), RGB(1, 2, 3));
  StandardColor::SetText(RGB(4, 5, 6));
  EXPECT_EQ(StandardColor::GetText(), RGB(4, 5, 6));
  // The colours are static, so the two values set above must not be left for later tests.
  StandardColor::Reinitialize();
}

}  // namespace
