/*
 * Checks how ScaleEngine picks a step, widens a range and builds tick tables, then how AxisScale
 * uses such results when its range, step or mode changes. The engine tests go from DivideInterval
 * through AutoScale to DivideScale, and a table of reference ranges is run through the last two.
 * The AxisScale tests count ScaleChanged signals to tell silent updates from announced ones.
 */
#include "glplot/axes/AxisScale.h"
#include "glplot/axes/ScaleEngine.h"
#include "glplot/settings/ConfigObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace OvPlot;

namespace {

// The fatal size check leaves only this helper, which keeps the loop from indexing past the
// shorter vector; the calling test carries on.
void ExpectTicks(const std::vector<float>& got, const std::vector<float>& want, float tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

// Each value is computed from its index instead of by repeated addition, so rounding errors do not
// pile up along the table.
std::vector<float> Steps(float from, float step, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(from + float(i) * step);
  return v;
}

// One range x1..x2, possibly reversed, with the bounds and step expected from AutoScale. The major
// ticks are listed upwards even when x1 is greater than x2.
struct Reference {
  float x1, x2, min, max, step;
  std::vector<float> major;
};

const Reference kReferences[] = {
#include "glplot/tests/reference/scale_ticks.inc"
};

}  // namespace

TEST(ScaleEngine, DivideIntervalGivesNiceSteps) {
  ScaleEngine e;
  // The raw step width / steps is rounded up to a nice number: 0.74 / 10 = 0.074 becomes 0.1. The
  // sign of the width carries over, so -4 / 10 = -0.4 becomes -0.5. Zero steps or zero width give
  // 0 instead of a division by zero.
  const struct {
    float width;
    int steps;
    float step;
  } cases[] = {{2, 10, 0.2f}, {0.74f, 10, 0.1f}, {10, 10, 1}, {1000, 10, 100}, {-4, 10, -0.5f}, {5, 0, 0}, {0, 10, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(e.DivideInterval(c.width, c.steps), c.step) << c.width;
}

TEST(ScaleEngine, AutoScaleWidensToMultiplesOfTheStep) {
  ScaleEngine e;
  // For -3.7..12.2 the width 15.9 over 10 steps gives 1.59, rounded up to 2, and the bounds move
  // out to the multiples -4 and 14. Reversed input comes back ordered, equal bounds are spread
  // apart (10 becomes 5..15, 0 becomes -0.5..0.5), and a maximum of 0 steps still yields a usable
  // step.
  const struct {
    int maxSteps;
    float x1, x2, min, max, step;
  } cases[] = {{10, 0.13f, 0.87f, 0.1f, 0.9f, 0.1f}, {10, -3.7f, 12.2f, -4, 14, 2}, {10, 5, 1, 1, 5, 0.5f},
               {10, 10, 10, 5, 15, 1},             {10, 0, 0, -0.5f, 0.5f, 0.1f},  {0, 0, 1, 0, 1, 1}};
  for (const auto& c : cases) {
    // AutoScale overwrites both bounds in place, so it works on copies and the case keeps its
    // input for the messages.
    float a = c.x1, b = c.x2, step = 0;
    e.AutoScale(c.maxSteps, a, b, step);
    EXPECT_FLOAT_EQ(a, c.min) << c.x1 << ".." << c.x2;
    EXPECT_FLOAT_EQ(b, c.max) << c.x1 << ".." << c.x2;
    EXPECT_FLOAT_EQ(step, c.step) << c.x1 << ".." << c.x2;
  }
  ScaleEngine inverted;
  // Inverting swaps the aligned bounds and negates the step, so the lower argument ends up holding
  // 0.9.
  inverted.SetAttribute(ScaleEngine::InvertScale, true);
  EXPECT_TRUE(inverted.CheckAttribute(ScaleEngine::InvertScale));
  float a = 0.13f, b = 0.87f, step = 0;
  inverted.AutoScale(10, a, b, step);
  EXPECT_FLOAT_EQ(a, 0.9f);
  EXPECT_FLOAT_EQ(step, -0.1f);
}

TEST(ScaleEngine, DivideScaleTickTables) {
  ScaleEngine e;
  // The final 0 leaves the step to the engine: a width of 2 over 10 steps gives 0.2 and therefore
  // 11 ticks.
  ScaleDivision d = e.DivideScale(-1, 1, 10, 10, 0);
  EXPECT_TRUE(d.IsValid());
  ExpectTicks(d.MajorTicks(), Steps(-1, 0.2f, 11), 1e-6f);
  // Compared exactly, because a tick at zero must not keep a tiny rounding remainder that the
  // tolerance above would let through.
  EXPECT_EQ(d.MajorTicks()[5], 0.0f);
  ExpectTicks(d.MinorTicks(), Steps(-0.9f, 0.2f, 10), 1e-6f);

  d = e.DivideScale(0, 50, 10, 10, 0);
  ExpectTicks(d.MajorTicks(), Steps(0, 5, 11), 1e-5f);
  ExpectTicks(d.MinorTicks(), Steps(2.5f, 5, 10), 1e-5f);

  d = e.DivideScale(0, 1000, 10, 10, 0);
  EXPECT_EQ(d.MajorTicks().size(), 11u);
  std::vector<float> minor;
  // Minor ticks fall on multiples of 10, without the multiples of 100 that are major already: 99 -
  // 9 = 90.
  for (int i = 1; i < 100; ++i)
    if (i % 10 != 0) minor.push_back(float(i) * 10);
  ExpectTicks(d.MinorTicks(), minor, 1e-3f);
  EXPECT_EQ(d.MinorTicks().size(), 90u);
}

TEST(ScaleEngine, ReversedEqualAndOversteppedRanges) {
  ScaleEngine e;
  // DivideScale keeps the direction it is given, unlike AutoScale, so the ticks run down from 1 to
  // 0.
  ScaleDivision d = e.DivideScale(1, 0, 10, 10, 0);
  EXPECT_EQ(d.LowerBound(), 1.0f);
  EXPECT_EQ(d.UpperBound(), 0.0f);
  ExpectTicks(d.MajorTicks(), Steps(1, -0.1f, 11), 1e-6f);

  // A fixed step of 5 overshoots the range 0..1, which leaves just the tick at 0.
  d = e.DivideScale(0, 1, 10, 10, 5);
  EXPECT_EQ(d.MajorTicks(), std::vector<float>{0.0f});
  EXPECT_TRUE(d.MinorTicks().empty());

  d = e.DivideScale(3, 3, 10, 10, 0);
  EXPECT_FALSE(d.IsValid());
  EXPECT_TRUE(d.MajorTicks().empty());
  EXPECT_EQ(d, ScaleDivision());
}

TEST(ScaleEngine, MajorTicksStopAtTenThousand) {
  ScaleEngine e;
  // Step 1 would need 1000001 ticks. The table is cut to 10000 entries and its last one is still
  // the upper bound, so the values jump from 9998 to 1000000.
  const ScaleDivision d = e.DivideScale(0, 1000000, 10, 0, 1);
  ASSERT_EQ(d.MajorTicks().size(), 10000u);
  EXPECT_EQ(d.MajorTicks()[9998], 9998.0f);
  EXPECT_EQ(d.MajorTicks().back(), 1000000.0f);
  EXPECT_TRUE(d.MinorTicks().empty());
}

TEST(ScaleEngine, ContainsWithinTolerance) {
  ScaleEngine e;
  // An overshoot of 5e-7 on a unit interval is accepted and one of 2e-6 is not. An interval of
  // zero width contains nothing, not even its own bound.
  EXPECT_TRUE(e.Contains(Interval(0, 1), 1.0000005f));
  EXPECT_FALSE(e.Contains(Interval(0, 1), 1.000002f));
  EXPECT_FALSE(e.Contains(Interval(1, 1), 1.0f));
  // A reversed interval counts as empty too, so 0.5 is dropped although it lies between the two
  // bounds.
  EXPECT_TRUE(e.RemoveOutside({0.5f}, Interval(1, 0)).empty());
}

TEST(ScaleEngine, AgreesWithTheIndependentReferenceOnRandomRanges) {
  ScaleEngine e;
  for (const auto& r : kReferences) {
    float a = r.x1, b = r.x2, step = 0;
    e.AutoScale(10, a, b, step);
    EXPECT_FLOAT_EQ(a, r.min) << r.x1 << ".." << r.x2;
    EXPECT_FLOAT_EQ(b, r.max) << r.x1 << ".." << r.x2;
    EXPECT_FLOAT_EQ(step, r.step) << r.x1 << ".." << r.x2;
    std::vector<float> want = r.major;
    // The division follows the direction of x1..x2, so the ascending reference has to be turned
    // round for reversed ranges.
    if (r.x1 > r.x2) std::reverse(want.begin(), want.end());
    const ScaleDivision d = e.DivideScale(r.x1, r.x2, 10, 10, 0);
    // The tolerance grows with the step, so tiny and huge ranges are held to the same relative
    // precision.
    ExpectTicks(d.MajorTicks(), want, std::fabs(r.step) * 1e-5f);
  }
}

// ---- axis scale ----------------------------------------------------------------------

TEST(AxisScale, NewScaleRunsMinusOneToOne) {
  AxisScale s;
  EXPECT_EQ(s.GetMin(), -1.0f);
  EXPECT_EQ(s.GetMax(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetStepSize(), 0.2f);
  EXPECT_EQ(s.GetScaleDivision().MajorTicks().size(), 11u);
  EXPECT_EQ(s.GetScaleDivision().MinorTicks().size(), 10u);
  EXPECT_EQ(s.GetAutoScaleType(), AxisScale::AutoScaleFull);
  EXPECT_TRUE(IsMissingValue(s.GetDataMin()));
}

TEST(AxisScale, FullAutoScaleAlignsTheRange) {
  AxisScale s;
  int changed = 0;
  s.ScaleChanged.connect([&] { ++changed; });
  // The last argument decides whether ScaleChanged is emitted; the later calls with false still
  // rescale but leave the counter at 1.
  s.SetRange(0.13f, 0.87f, true);
  EXPECT_FLOAT_EQ(s.GetMin(), 0.1f);
  EXPECT_FLOAT_EQ(s.GetMax(), 0.9f);
  EXPECT_FLOAT_EQ(s.GetStepSize(), 0.1f);
  EXPECT_EQ(changed, 1);
  s.SetRange(10, 10, false);
  EXPECT_EQ(s.GetMin(), 5.0f);
  EXPECT_EQ(s.GetMax(), 15.0f);
  EXPECT_EQ(changed, 1);
  s.SetRange(5, 1, false);
  EXPECT_EQ(s.GetMin(), 1.0f);
  EXPECT_EQ(s.GetMax(), 5.0f);
}

TEST(AxisScale, UnscaledRangesStayAsSet) {
  for (auto type : {AxisScale::AutoScaleNone, AxisScale::AutoScaleStep}) {
    AxisScale s;
    s.SetStepSize(0);  // type 0, the engine picks a step per division
    // Set after the step, because SetStepSize can itself change the auto scale mode.
    s.SetAutoScale(type);
    // Neither mode widens or reorders the bounds, so 3..3 gives an invalid division and 5..1 keeps
    // running downwards.
    s.SetRange(3, 3, false);
    EXPECT_FALSE(s.GetScaleDivision().IsValid()) << type;
    EXPECT_EQ(s.GetMin(), 3.0f);
    s.SetRange(5, 1, false);
    EXPECT_EQ(s.GetScaleDivision().LowerBound(), 5.0f) << type;
    EXPECT_EQ(s.GetScaleDivision().MajorTicks().front(), 5.0f) << type;
    EXPECT_EQ(s.GetScaleDivision().MajorTicks().back(), 1.0f) << type;
  }
}

TEST(AxisScale, AutoScaleSwitchesAndFixedSteps) {
  AxisScale s;
  s.SetRange(0, 10, false);
  int changed = 0;
  s.ScaleChanged.connect([&] { ++changed; });
  // Full is already the mode of a new scale, so setting it again announces nothing.
  s.SetAutoScale(AxisScale::AutoScaleFull);
  EXPECT_EQ(changed, 0);
  s.SetAutoScale(AxisScale::AutoScaleStep);
  EXPECT_EQ(changed, 0);
  EXPECT_FLOAT_EQ(s.GetStepSize(), 1.0f);
  // A fixed step switches auto scaling off; 10 / 0.25 gives 40 steps and 41 ticks.
  s.SetStepSize(0.25f);
  EXPECT_EQ(s.GetAutoScaleType(), AxisScale::AutoScaleNone);
  EXPECT_EQ(s.GetScaleDivision().MajorTicks().size(), 41u);
  s.SetAutoScale(AxisScale::AutoScaleFull);
  EXPECT_EQ(changed, 1);
  // The new limit is only stored here. The 11 ticks stay until SetMax rebuilds the division, even
  // with an unchanged maximum: 10 / 5 = 2 gives 6 ticks.
  s.SetMaxMajorTicks(5);
  EXPECT_EQ(s.GetScaleDivision().MajorTicks().size(), 11u);
  s.SetMax(10);
  EXPECT_EQ(s.GetScaleDivision().MajorTicks().size(), 6u);
  EXPECT_EQ(changed, 2);
}

TEST(AxisScale, SettingsAndCopies) {
  AxisScale s;
  s.SetVisible(false);
  s.SetMaxMinorTicks(4);
  ConfigObj a, b;
  ConfigNode na = a.AddNode("Axis0");
  s.SaveToConfig(na);
  AxisScale r;
  ConfigObj empty;
  // A node without attributes leaves the current settings as they are.
  r.InitFromConfig(empty.AddNode("Axis0"));
  EXPECT_TRUE(r.IsVisible());
  r.InitFromConfig(na);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(r.GetMaxMinorTicks(), 4);
  ConfigNode nb = b.AddNode("Axis0");
  r.SaveToConfig(nb);
  // Comparing the whole documents also covers the attributes that are written but not checked one
  // by one above.
  EXPECT_EQ(a.ToString(), b.ToString());

  int changed = 0;
  s.ScaleChanged.connect([&] { ++changed; });
  // Connections belong to the object, not to its value: the copy does not reach the listener of s,
  // and s keeps that listener when c is assigned to it.
  AxisScale c(s);
  c.SetRange(0, 5, true);
  EXPECT_EQ(changed, 0);
  s = c;
  EXPECT_EQ(s.GetMax(), 5.0f);
  s.SetRange(0, 2, true);
  EXPECT_EQ(changed, 1);
}
