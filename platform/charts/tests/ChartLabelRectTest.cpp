// The rectangles the 2D control reports for its text areas and its legend,
// and picks on legend entries. A 400 x 300 chart with x fixed to 0..10 and
// y to 0..100 has its plot rectangle at (64, 12) - (380, 252); text in the
// default font is 12 pixels, a line 16.8 high, and a box 0.6 * 12 pixels
// per character + 6 wide, starting 3 pixels left of its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/tests/ChartTestSupport.h"

namespace {

using Rect = charttest::LabelRect;
using charttest::ReportedRect;

class LabelRectChart : public ::testing::Test {
protected:
  void SetUp() override {
    handle = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    ASSERT_NE(handle, 0);
    XrtDataHandle data = XrtDataCreate(1, 2, 3);
    const float xs[] = {1, 5, 9}, ys[] = {10, 50, 90}, ys2[] = {20, 30, 40};
    XrtDataSetXData(data, 0, xs, 3, 0);
    XrtDataSetYData(data, 0, ys, 3, 0);
    XrtDataSetYData(data, 1, ys2, 3, 0);
    ASSERT_EQ(XrtSetValues(handle, 768, data, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 257, 0, 0), 1);
    XrtDataDestroy(data);
  }
  void TearDown() override { XrtDestroy(handle); }
  int handle = 0;
};

TEST_F(LabelRectChart, TextAreasReportTheBoxTheyAreDrawnIn) {
  struct Case {
    const char* what;
    int method;        // 0 pixel, 1 coordinates, 2 data point
    double a, b;       // pixel, coordinates, or (set, point)
    int anchor, offset, givenWidth;
    std::vector<const char*> lines;
    Rect expected;
  };
  const Case cases[] = {
      // Automatic anchor: the text starts at x + offset, its middle at y.
      // "abc" is int(21.6) + 6 = 27 wide: box 197 .. 224, 141.6 .. 158.4.
      {"automatic", 0, 200, 150, 256, 0, 0, {"abc"}, {197, 141, 27, 18}},
      // East: from the point moved 10 right, 207 .. 234.
      {"east", 0, 200, 150, 1, 10, 0, {"abc"}, {207, 141, 27, 18}},
      // West: right-aligned to 190, text from 190 - 27 + 6 = 169, box 166 .. 193.
      {"west", 0, 200, 150, 2, 10, 0, {"abc"}, {166, 141, 27, 18}},
      // North: above y - 10 = 140 (123.2 .. 140), centred: 186.5 .. 213.5.
      {"north", 0, 200, 150, 16, 10, 0, {"abc"}, {186, 123, 28, 17}},
      // Coordinates (5, 50) lie at pixel (222, 132): 219 .. 246, 123.6 .. 140.4.
      {"coordinates", 1, 5, 50, 1, 0, 0, {"abc"}, {219, 123, 27, 18}},
      // Point 2 of set 1 is (9, 90), pixel (348, 36); south 5 puts two
      // lines (33.6 high) below 41, the longer of 4 characters 34 wide,
      // centred on 348: 331 .. 365, 41 .. 74.6.
      {"data point", 2, 0, 2, 32, 5, 0, {"ab", "abcd"}, {331, 41, 34, 34}},
      // A width the caller gives is the least the box takes.
      {"given width", 0, 200, 150, 1, 0, 100, {"abc"}, {197, 141, 100, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int label = XrtTextAreaCreate(handle);
    ASSERT_NE(label, 0);
    std::vector<const char*> lines = c.lines;
    lines.push_back(nullptr);
    ASSERT_EQ(XrtTextAreaSetValues(label, 3334, lines.data(), 16897, c.anchor, 2317, c.offset, 0), 1);
    if (c.givenWidth > 0) {
      ASSERT_EQ(XrtTextAreaSetValues(label, 1551, c.givenWidth, 0), 1);
    }
    switch (c.method) {
    case 0:
      ASSERT_EQ(XrtTextAreaSetValues(label, 21248, 0, 2830, static_cast<int>(c.a), 2831, static_cast<int>(c.b), 0), 1);
      break;
    case 1: ASSERT_EQ(XrtTextAreaSetValues(label, 21248, 1, 1821, c.a, 1822, c.b, 0), 1); break;
    default:
      ASSERT_EQ(XrtTextAreaSetValues(label, 21248, 2, 17922, 1, 2315, static_cast<int>(c.a), 2316,
                                     static_cast<int>(c.b), 0),
                1);
    }
    const Rect r = ReportedRect(label);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    XrtTextAreaDestroy(label);
  }
}

TEST_F(LabelRectChart, ReportedBoxFollowsTextAndVisibility) {
  const int label = XrtTextAreaCreate(handle);
  const char* longText[] = {"abcdef", nullptr};
  ASSERT_EQ(XrtTextAreaSetValues(label, 3334, longText, 21248, 0, 2830, 100, 2831, 100, 0), 1);
  EXPECT_EQ(ReportedRect(label).width, 49);  // int(43.2) + 6
  // Reading the size back does not fix it: a shorter text gives a smaller box.
  const char* shortText[] = {"a", nullptr};
  ASSERT_EQ(XrtTextAreaSetValues(label, 3334, shortText, 0), 1);
  EXPECT_EQ(ReportedRect(label).width, 13);  // int(7.2) + 6
  // A hidden label, or one attached to a point that does not exist, covers
  // no pixels.
  ASSERT_EQ(XrtTextAreaSetValues(label, 283, 0, 0), 1);
  Rect hidden = ReportedRect(label);
  EXPECT_EQ(hidden.width, 0);
  EXPECT_EQ(hidden.height, 0);
  ASSERT_EQ(XrtTextAreaSetValues(label, 283, 1, 21248, 2, 17922, 1, 2315, 0, 2316, 7, 0), 1);
  EXPECT_EQ(ReportedRect(label).width, 0);
  XrtTextAreaDestroy(label);
}

TEST_F(LabelRectChart, LegendRectangleAndEntryPicks) {
  // Two series in group 1 and one in group 2: three entries, 3 * 18 + 8 =
  // 62 high, centred on 150 and 110 wide at the right edge less 4.
  XrtInsertSetLabel(handle, 0, "first");
  XrtInsertSetLabel(handle, 1, "second");
  const char* group2[] = {"third", nullptr};
  ASSERT_EQ(XrtSetValues(handle, 3329, group2, 257, 1, 0), 1);
  int x = 0, y = 0, width = 0, height = 0;
  XrtGetValues(handle, 2822, &x, 2823, &y, 1542, &width, 1543, &height, 0);
  EXPECT_EQ(x, 290);
  EXPECT_EQ(y, 119);
  EXPECT_EQ(width, 106);
  EXPECT_EQ(height, 62);

  // Entry i is the 18-pixel line below 119 + 4 + 18 i.
  struct Case {
    int group, px, py, set;
  };
  const Case cases[] = {
      {1, 300, 127, 0},   // entry 0: group 1, series 1
      {1, 390, 146, 1},   // entry 1: group 1, series 2
      {2, 300, 164, 0},   // entry 2: group 2's first series
      {1, 300, 164, -1},  // group 2's entry is no series of group 1
      {2, 300, 127, -1},
      {1, 300, 121, -1},  // the top padding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + ":" + std::to_string(c.py));
    XrtPickResult r{};
    EXPECT_EQ(XrtPick(handle, c.group, c.px, c.py, &r, 3), XRT_REGION_LEGEND);
    EXPECT_EQ(r.set, c.set);
    EXPECT_EQ(r.point, -1);
    if (c.set >= 0) {
      EXPECT_EQ(r.distance, 0);
    }
  }
}

// A hidden series is no legend entry, nor a label left beyond the data's
// sets: the box holds the shown ones only and a pick on an entry finds the
// series it names, not its position among all.
TEST_F(LabelRectChart, TheLegendListsTheShownSeriesOnly) {
  XrtInsertSetLabel(handle, 0, "first");
  XrtInsertSetLabel(handle, 1, "second");
  const char* group2[] = {"third", nullptr};
  ASSERT_EQ(XrtSetValues(handle, 3329, group2, 257, 1, 0), 1);
  XrtDataHandle data = nullptr;
  XrtGetValues(handle, 768, &data, 0);
  ASSERT_NE(data, nullptr);
  XrtDataSetDisplay(data, 0, 2);
  ovch::Chart2DControl* control = ovch::FindChart2D(handle);
  ASSERT_NE(control, nullptr);
  std::vector<std::string> names;
  for (const auto& entry : control->LegendEntries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"second", "third"}));
  int x = 0, y = 0, width = 0, height = 0;
  XrtGetValues(handle, 2822, &x, 2823, &y, 1542, &width, 1543, &height, 0);
  EXPECT_EQ(height, 2 * 18 + 8);
  // The first line is "second" (series 2 of group 1), the next "third".
  struct Case {
    int group, py, set;
  };
  const Case cases[] = {{1, y + 4 + 8, 1}, {2, y + 4 + 18 + 8, 0}, {1, y + 4 + 18 + 8, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + ":" + std::to_string(c.py));
    XrtPickResult r{};
    EXPECT_EQ(XrtPick(handle, c.group, x + 10, c.py, &r, 3), XRT_REGION_LEGEND);
    EXPECT_EQ(r.set, c.set);
  }
  // Shown again, it is listed again in its place.
  XrtDataSetDisplay(data, 0, 1);
  EXPECT_EQ(control->LegendEntries().size(), 3u);
  EXPECT_EQ(control->LegendEntries().front().name, "first");
  // Data of one set: the second label names no series.
  XrtDataHandle one = XrtDataCreate(1, 1, 3);
  const float xs[] = {1, 5, 9}, ys[] = {10, 50, 90};
  XrtDataSetXData(one, 0, xs, 3, 0);
  XrtDataSetYData(one, 0, ys, 3, 0);
  ASSERT_EQ(XrtSetValues(handle, 768, one, 0), 1);
  XrtDataDestroy(one);
  names.clear();
  for (const auto& entry : control->LegendEntries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "third"}));
}

// A series whose label is empty (a line drawn again under a name another
// series carries in the legend) has no entry: no box line and no swatch
// without a text, and a pick on the next line finds the next named series.
TEST_F(LabelRectChart, ASeriesWithAnEmptyLabelHasNoLegendEntry) {
  XrtInsertSetLabel(handle, 0, "");
  XrtInsertSetLabel(handle, 1, "named");
  const char* group2[] = {"limit", nullptr};
  ASSERT_EQ(XrtSetValues(handle, 3329, group2, 257, 1, 0), 1);
  ovch::Chart2DControl* control = ovch::FindChart2D(handle);
  ASSERT_NE(control, nullptr);
  std::vector<std::string> names;
  for (const auto& entry : control->LegendEntries()) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"named", "limit"}));
  int x = 0, y = 0, width = 0, height = 0;
  XrtGetValues(handle, 2822, &x, 2823, &y, 1542, &width, 1543, &height, 0);
  EXPECT_EQ(height, 2 * 18 + 8);
  XrtPickResult r{};
  EXPECT_EQ(XrtPick(handle, 1, x + 10, y + 4 + 8, &r, 3), XRT_REGION_LEGEND);
  EXPECT_EQ(r.set, 1);
}

}  // namespace

namespace {

// A label at a value or a point is moved inside the plot rectangle (x 0 ..
// 10 over pixels 64 .. 380, 31.6 a unit; y 0 .. 100 over 252 .. 12, 2.4 a
// unit); one that would run out of it on its side of its point goes to the
// other side instead of being pushed back over the point, so that the box
// stays clear of the point (the label's offset, less the box's 3-pixel
// overhang, between them); a pixel-attached one stays where it is put.
TEST_F(LabelRectChart, LabelsAtValuesNearAnEdgeAreMovedInsideThePlotBesideTheirPoint) {
  const int left = 64, right = 380, top = 12, bottom = 252;
  struct Case {
    const char* what;
    int method;
    double a, b;
    int anchor;
    double px, py;  // the attach pixel
  };
  const Case cases[] = {
      {"east of the right edge", 1, 9.5, 50, 1, 64 + 9.5 * 31.6, 252 - 50 * 2.4},
      {"west of the left edge", 1, 0.5, 50, 2, 64 + 0.5 * 31.6, 252 - 50 * 2.4},
      {"north of the top", 1, 5, 99, 16, 64 + 5 * 31.6, 252 - 99 * 2.4},
      {"east of a data point at the top right", 2, 0, 2, 1, 64 + 9 * 31.6, 252 - 90 * 2.4},
      {"automatic beside a data point at the top right", 2, 0, 2, 256, 64 + 9 * 31.6, 252 - 90 * 2.4},
      {"west of a data point at the left", 2, 0, 0, 2, 64 + 1 * 31.6, 252 - 10 * 2.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int label = XrtTextAreaCreate(handle);
    ASSERT_NE(label, 0);
    const char* lines[] = {"Petal.Length", nullptr};
    ASSERT_EQ(XrtTextAreaSetValues(label, 3334, lines, 16897, c.anchor, 2317, 5, 0), 1);
    if (c.method == 1)
      ASSERT_EQ(XrtTextAreaSetValues(label, 21248, 1, 1821, c.a, 1822, c.b, 0), 1);
    else
      ASSERT_EQ(XrtTextAreaSetValues(label, 21248, 2, 17922, 1, 2315, static_cast<int>(c.a), 2316,
                                     static_cast<int>(c.b), 0),
                1);
    const Rect r = ReportedRect(label);
    EXPECT_GE(r.x, left);
    EXPECT_LE(r.x + r.width, right + 1);
    EXPECT_GE(r.y, top);
    EXPECT_LE(r.y + r.height, bottom + 1);
    // The box holds the text as drawn: at least the measured width.
    EXPECT_GE(r.width, ovch::TextWidthOfRecord(nullptr, "Petal.Length"));
    const bool clear = r.x + r.width <= c.px - 1 || r.x >= c.px + 1 || r.y + r.height <= c.py - 1 || r.y >= c.py + 1;
    EXPECT_TRUE(clear) << "the box (" << r.x << ", " << r.y << ") " << r.width << " x " << r.height
                       << " covers its point at (" << c.px << ", " << c.py << ")";
    XrtTextAreaDestroy(label);
  }
  const int pinned = XrtTextAreaCreate(handle);
  const char* lines[] = {"Petal.Length", nullptr};
  ASSERT_EQ(XrtTextAreaSetValues(pinned, 3334, lines, 16897, 1, 2317, 0, 21248, 0, 2830, 390, 2831, 150, 0), 1);
  EXPECT_EQ(ReportedRect(pinned).x, 387) << "a label at a pixel is where the caller put it";
  XrtTextAreaDestroy(pinned);
}

// Zoomed to x 0..4, the point at x 9 is not drawn and neither is its
// label; the label of the point at x 1 stays where it was.
TEST_F(LabelRectChart, TheLabelOfAPointOutsideTheAxesIsNotShown) {
  auto pointLabel = [&](int point) {
    const int label = XrtTextAreaCreate(handle);
    const char* lines[] = {"Petal.Length", nullptr};
    EXPECT_EQ(XrtTextAreaSetValues(label, 3334, lines, 16897, 1, 2317, 5, 21248, 2, 17922, 1, 2315, 0, 2316, point, 0),
              1);
    return label;
  };
  const int near = pointLabel(0), far = pointLabel(2);
  EXPECT_GT(ReportedRect(far).width, 0);
  const Rect before = ReportedRect(near);
  ASSERT_EQ(XrtSetValues(handle, 1811, 4.0, 0), 1);
  EXPECT_EQ(ReportedRect(far).width, 0) << "the label of a point left out by the zoom";
  const Rect after = ReportedRect(near);
  EXPECT_GT(after.width, 0);
  EXPECT_GT(after.x, before.x) << "x 1 lies further right on a shorter axis";
  XrtTextAreaDestroy(near);
  XrtTextAreaDestroy(far);
}

TEST(AxisTextThinning, ATextThatWouldRunIntoTheLastOneDrawnIsLeftOut) {
  struct Case {
    const char* what;
    std::vector<double> centres, extents;
    double gap;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"room for all", {10, 50, 90}, {30, 30, 30}, 4, {true, true, true}},
      {"every other", {10, 30, 50, 70, 90}, {30, 30, 30, 30, 30}, 4, {true, false, true, false, true}},
      {"the gap counts", {10, 42}, {30, 30}, 4, {true, false}},
      {"a reversed axis", {90, 70, 50}, {30, 30, 30}, 4, {true, false, true}},
      {"a long text takes the room of several", {0, 10, 20, 30, 40}, {60, 8, 8, 8, 8}, 0, {true, false, false, false, true}},
      {"none", {}, {}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ovch::ThinAxisTexts(c.centres, c.extents, c.gap), c.shown);
  }
}

}  // namespace
