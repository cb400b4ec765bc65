/*
 * Checks how an axis set picks its ranges, keeps its zoom history, and copies, saves and reads its
 * settings. The range tests follow data limits through auto-scaling and zooming, where -99 stands
 * for a missing bound. The settings tests write to a configuration node, read it into a fresh
 * object and compare both the values and the stored text.
 */
#include "glplot/axes/Axis.h"
#include "glplot/settings/ConfigObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace OvPlot;

TEST(Axis, FontDependsOnTheDimensionCount) {
  Axis a3(3), a2(2);
  EXPECT_EQ(a3.GetFontInfo().type, Polygonal);
  EXPECT_EQ(a3.GetFontInfo().size, 20);
  EXPECT_EQ(a2.GetFontInfo().type, Pixmap);
  EXPECT_EQ(a2.GetFontInfo().size, 12);
  EXPECT_TRUE(a3.GetFontInfo().billboarded);
  EXPECT_EQ(a3.SizeDimensions(), 3u);
  // Scales start out at -1 to 1; later tests rely on this range.
  EXPECT_EQ(a2.GetAxis(1).GetMin(), -1.0f);
  EXPECT_EQ(a3.GetTickRotation(), DirectionTypeEnum::In);
}

// The factor 1.08 adds 8 % of the width, half at each end, so 0 to 10 grows by 0.4 both ways.
// Narrow and empty ranges must still open up: 1000 to 1000.05 also gains 0.4 at each end, 100 to
// 100 gains 0.04, and 0 to 0 gains 0.004.
TEST(Axis, ExtendRangeTable) {
  const struct {
    float min, max, wantMin, wantMax;
  } cases[] = {{0, 10, -0.4f, 10.4f},
               {1000, 1000.05f, 999.6f, 1000.45f},
               {100, 100, 99.96f, 100.04f},
               {0, 0, -0.004f, 0.004f}};
  for (const auto& c : cases) {
    float lo = c.min, hi = c.max;
    ExtendRange(lo, hi, 1.08f);
    // Neighbouring floats just below 1000 are about 6e-5 apart, so the tolerance cannot be much
    // tighter than 1e-4.
    EXPECT_NEAR(lo, c.wantMin, 1e-4f) << c.min;
    EXPECT_NEAR(hi, c.wantMax, 1e-4f) << c.max;
  }
}

TEST(Axis, AutoScaleAdjustWidensTheDataRange) {
  Axis axis(2);
  axis.GetAxis(0).SetStepSize(0);  // type 0
  axis.SetDataLimits({Interval(0, 10), Interval(0, 10)});
  axis.AutoScaleAdjust();
  // Step size 0 gives the plainly widened range, the same -0.4 to 10.4 as in the ExtendRange
  // table.
  EXPECT_NEAR(axis.GetAxis(0).GetMin(), -0.4f, 1e-5f);
  EXPECT_NEAR(axis.GetAxis(0).GetMax(), 10.4f, 1e-5f);
  // The second scale is left at its defaults and is rounded outwards to whole steps: -0.4 to 10.4
  // with a step of 2 becomes -2 to 12.
  EXPECT_EQ(axis.GetAxis(1).GetMin(), -2.0f);
  EXPECT_EQ(axis.GetAxis(1).GetMax(), 12.0f);
  EXPECT_EQ(axis.GetAxis(1).GetStepSize(), 2.0f);
  EXPECT_EQ(axis.GetAxis(1).GetAutoScaleType(), AxisScale::AutoScaleFull);

  // Without data limits the current range is the base, so it keeps widening.
  Axis free(1);
  free.GetAxis(0).SetStepSize(0);
  free.AutoScaleAdjust();
  const float first = free.GetAxis(0).GetMax();
  free.AutoScaleAdjust();
  EXPECT_GT(free.GetAxis(0).GetMax(), first);
}

TEST(Axis, AutoScaleAxesRespectsTheFlagUntilDataLeavesTheRange) {
  Axis axis(1);
  axis.SetAutoScale(false);
  // The data lies inside -1 to 1, so with auto-scaling off the range stays, yet the data limits
  // are still recorded.
  axis.AutoScaleAxes({Interval(-0.5f, 0.5f)});
  EXPECT_EQ(axis.GetAxis(0).GetMin(), -1.0f);
  EXPECT_EQ(axis.GetAxis(0).GetDataMax(), 0.5f);
  // Data from 5 to 9 falls outside the range, which turns auto-scaling back on and moves the
  // scale.
  axis.AutoScaleAxes({Interval(5, 9)});
  EXPECT_TRUE(axis.IsAutoScale());
  EXPECT_GE(axis.GetAxis(0).GetMax(), 9.0f);
  EXPECT_LE(axis.GetAxis(0).GetMin(), 5.0f);
  EXPECT_TRUE(axis.ShouldResetScales({}));

  // The missing minimum keeps the earlier 5, while the maximum grows from 9 to 20.
  axis.UpdateAutoScaleAxes({Interval(-99.0f, 20)});
  EXPECT_EQ(axis.GetAxis(0).GetDataMin(), 5.0f);
  EXPECT_EQ(axis.GetAxis(0).GetDataMax(), 20.0f);
}

TEST(Axis, ZoomHistoryRestoresTheRanges) {
  Axis axis(2);
  // With both bounds missing there are no data limits to take a range from, so what is restored
  // later comes from the zoom history.
  axis.SetDataLimits({Interval(-99.0f, -99.0f), Interval(-99.0f, -99.0f)});
  const float min0 = axis.GetAxis(0).GetMin(), max0 = axis.GetAxis(0).GetMax();
  int changed = 0;
  axis.GetAxis(0).ScaleChanged.connect([&] { ++changed; });
  axis.ZoomScale({Interval(0.13f, 0.5f), Interval(-99.0f, 0.5f)}, true);
  EXPECT_FLOAT_EQ(axis.GetAxis(0).GetMin(), 0.13f);  // type 1 keeps the range as passed
  EXPECT_EQ(axis.GetAxis(1).GetMin(), -1.0f);        // the missing bound stays
  EXPECT_GT(changed, 0);
  float lo = 0, hi = 0;
  // While zoomed, the auto-scale range is the one from before the first zoom.
  axis.GetAutoScaleRange(0, lo, hi, AxisScale::AutoScaleFull);
  EXPECT_EQ(lo, min0);
  EXPECT_EQ(hi, max0);
  axis.ZoomScale({Interval(0.2f, 0.3f), Interval(0, 0.25f)}, true);
  EXPECT_TRUE(axis.IsZoomed());
  // Two zooms were recorded, so two steps back are needed to empty the history.
  axis.ZoomBack();
  axis.ZoomBack();
  EXPECT_FALSE(axis.IsZoomed());
  EXPECT_EQ(axis.GetAxis(0).GetMin(), min0);
  EXPECT_EQ(axis.GetAxis(0).GetMax(), max0);
  EXPECT_EQ(axis.GetAxis(0).GetAutoScaleType(), AxisScale::AutoScaleStep);
  axis.ZoomBack();  // nothing left: no effect
  // With the history empty, the answer is the current range again.
  axis.GetAutoScaleRange(0, lo, hi, AxisScale::AutoScaleFull);
  EXPECT_EQ(lo, axis.GetAxis(0).GetMin());
}

TEST(Axis, CopiesTakeSettingsButNotScalesOrHistory) {
  Axis axis(3);
  axis.SetColor(0x112233);
  axis.SetTickSize(0.2f);
  // This range and the zoom below are set so that their absence shows: the copy has the default
  // maximum of 1 and no history.
  axis.GetAxis(0).SetRange(0, 100, false);
  axis.ZoomScale({Interval(1, 2), Interval(1, 2), Interval(1, 2)}, true);
  std::unique_ptr<Axis> copy(axis.Clone());
  EXPECT_EQ(copy->GetColor(), 0x112233u);
  EXPECT_EQ(copy->GetTickSize(), 0.2f);
  EXPECT_EQ(copy->SizeDimensions(), 3u);
  EXPECT_EQ(copy->GetAxis(0).GetMax(), 1.0f);
  EXPECT_FALSE(copy->IsZoomed());
}

TEST(Axis, SettingsRoundTripGivesIdenticalXml) {
  Axis axis(3);
  // The values differ from the defaults where possible, so that a setting lost on the way shows up
  // in the comparison.
  axis.SetColor(0x102030);
  axis.SetAnnotationColor(0x405060);
  axis.SetLineWidth(2.5f);
  axis.SetTickRotation(DirectionTypeEnum::Up);
  axis.SetMinorTicksVisible(false);
  axis.SetAutoScale(false);
  axis.ShowAxisArrows(false);
  axis.GetAxis(2).SetMaxMajorTicks(4);
  ConfigObj a, b;
  ConfigNode na = a.AddNode("Axis");
  axis.SaveToConfig(na);
  Axis read(3);
  read.InitFromConfig(na);
  EXPECT_EQ(read.GetColor(), 0x102030u);
  EXPECT_EQ(read.GetAnnotationColor(), 0x405060u);
  EXPECT_EQ(read.GetTickRotation(), DirectionTypeEnum::Up);
  EXPECT_EQ(read.GetAxis(2).GetMaxMajorTicks(), 4);
  EXPECT_FALSE(read.IsAutoScale());
  ConfigNode nb = b.AddNode("Axis");
  read.SaveToConfig(nb);
  EXPECT_EQ(a.ToString(), b.ToString());
  // Colours are stored as decimal numbers: 0x405060 is 4214880.
  EXPECT_NE(a.ToString().find("AnnotationColor=\"4214880\""), std::string::npos);
  EXPECT_NE(a.ToString().find("AxisArrowsColor=\"-1\""), std::string::npos);
}

TEST(AxisSettings, ReadsOnlyWhatIsPresent) {
  AxisSettings s;
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Settings0");
  // Reading an empty node must leave the defaults in place.
  s.InitFromConfig(n);
  EXPECT_EQ(s.GetAxisTitlePosition(), 1);
  EXPECT_EQ(s.GetGridLineColor(), 0xD3D3D3u);
  n.SetIntAttribute("TitlePosition", 3);
  s.InitFromConfig(n);
  EXPECT_EQ(s.GetAxisTitlePosition(), 3);
  EXPECT_TRUE(s.IsGridLinesVisible());
  ConfigNode out = doc.AddNode("Out");
  s.SaveToConfig(out);
  EXPECT_TRUE(out.HasAttribute("GridLineWidth"));
}

// A stored enumeration number outside its enumeration (a damaged or hostile
// settings file) is not taken: the setting keeps what it held.
TEST(Axis, StoredEnumerationsOutsideTheirRangeKeepTheSetting) {
  const struct {
    const char* attribute;
    const char* value;
  } cases[] = {{"TickRotation", "5"}, {"TickRotation", "4"}, {"TickRotation", "-1"}, {"TickRotation", "99999999"},
               {"LineStyle", "6"},    {"LineStyle", "-1"},    {"LineStyle", "2147483647"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
    ConfigObj doc;
    ConfigNode node = doc.AddNode("Axis");
    node.SetAttribute(c.attribute, c.value);
    // Tick rotation is read by Axis and line style by AxisSettings, so each attribute needs its
    // own kind of object.
    if (std::string(c.attribute) == "TickRotation") {
      Axis axis(3);
      // Down differs from the default In, so falling back to the default would not pass for
      // keeping the setting.
      axis.SetTickRotation(DirectionTypeEnum::Down);
      axis.InitFromConfig(node);
      EXPECT_EQ(axis.GetTickRotation(), DirectionTypeEnum::Down);
    } else {
      AxisSettings grid;
      const LineStyleEnum::LineStyle before = grid.GetGridLineStyle();
      grid.InitFromConfig(node);
      EXPECT_EQ(grid.GetGridLineStyle(), before);
    }
  }
  // The counterpart: 3 lies just below the rejected 4 and must be taken, so refusing every number
  // would fail here.
  ConfigObj doc;
  ConfigNode node = doc.AddNode("Axis");
  node.SetAttribute("TickRotation", "3");
  Axis axis(3);
  axis.InitFromConfig(node);
  EXPECT_EQ(axis.GetTickRotation(), DirectionTypeEnum::Up);
}
