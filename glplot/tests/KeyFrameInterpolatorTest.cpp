/*
 * Checks that a KeyFrameInterpolator carries a Frame through timed key frames. Keys are added in
 * time order, then the interpolator either runs on a timer or is asked for one moment with
 * InterpolateAtTime; both ways write the result into the frame passed to its constructor. The
 * timed tests advance a headless clock, so they need no real waiting. The others compare
 * positions, orientations, sampled paths and saved settings with known values.
 */
#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/Frame.h"
#include "glplot/camera/FrameSignals.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/camera/KeyFrameSignals.h"

#include "platform/window/headless/Driver.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

namespace {

struct HermitePoint {
  float t, x, y, z;
};
// Each row holds a time and the position expected there. The rows belong to the three keys in
// PositionsFollowTheHermiteSpline, so changing those keys means changing the table too.
const HermitePoint kHermite[] = {
#include "reference/hermite.inc"
};

void ExpectNear3(const Vector3D& v, const Vector3D& want, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, want.x, tol);
  EXPECT_NEAR(v.y, want.y, tol);
  EXPECT_NEAR(v.z, want.z, tol);
}

}  // namespace

TEST(KeyFrameInterpolator, TwoKeysEndExactlyOnTheSecondWithOneEndReached) {
  ui::test::Driver driver;
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  kfi.AddKeyFrame(Frame(Vector3D(0, 0, 0), Quaternion()), 0);
  Quaternion turn(Vector3D(0, 0, 1), 1.0);
  kfi.AddKeyFrame(Frame(Vector3D(4, 2, 0), turn), 1);
  int ends = 0, steps = 0, frameSteps = 0;
  kfi.Signals().EndReached.connect([&] { ++ends; });
  kfi.Signals().Interpolated.connect([&] { ++steps; });
  moved.Signals().Interpolated.connect([&] { ++frameSteps; });
  kfi.StartInterpolation();
  EXPECT_TRUE(kfi.InterpolationIsStarted());
  EXPECT_EQ(steps, 1);  // the first step runs at once
  EXPECT_NEAR(kfi.InterpolationTime(), 0.04f, 1e-6f);
  // The first step left the time at 0.04; 20 more periods of 40 ms at speed 1 add 0.80, still
  // short of the last key at 1.
  driver.AdvanceClock(40 * 20);  // time 0.84
  EXPECT_TRUE(kfi.InterpolationIsStarted());
  EXPECT_EQ(ends, 0);
  // Runs 4 seconds, far past the last key, so a timer that kept ticking after the end would raise
  // the count of ends above 1.
  driver.AdvanceClock(40 * 100);
  EXPECT_FALSE(kfi.InterpolationIsStarted());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(frameSteps, steps);
  EXPECT_EQ(moved.Position(), Vector3D(4, 2, 0));
  Quaternion o = moved.Orientation();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(o[i], turn[i], 1e-6);
}

TEST(KeyFrameInterpolator, PositionsFollowTheHermiteSpline) {
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  kfi.AddKeyFrame(Frame(Vector3D(0, 0, 0), Quaternion()), 0);
  kfi.AddKeyFrame(Frame(Vector3D(2, 1, 0), Quaternion()), 1);
  kfi.AddKeyFrame(Frame(Vector3D(2, 3, -1), Quaternion()), 2);
  for (const HermitePoint& h : kHermite) {
    kfi.InterpolateAtTime(h.t);
    ExpectNear3(moved.Position(), Vector3D(h.x, h.y, h.z));
  }
  // Not the chord midpoint.
  kfi.InterpolateAtTime(0.5f);
  // A straight blend of the first two keys would give exactly (1, 0.5, 0) here, so this fails if
  // the spline degrades to linear interpolation.
  EXPECT_GT((moved.Position() - Vector3D(1, 0.5f, 0)).Norm(), 0.01f);
}

TEST(KeyFrameInterpolator, OrderingEqualTimesAndSingleKeys) {
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  kfi.AddKeyFrame(Frame(Vector3D(1, 0, 0), Quaternion()), 1);
  kfi.AddKeyFrame(Frame(Vector3D(2, 0, 0), Quaternion()), 1);  // equal time: accepted
  // Moves the time away from the keys so that the reset caused by the refused key below can be
  // seen.
  kfi.SetInterpolationTime(5);
  kfi.AddKeyFrame(Frame(Vector3D(3, 0, 0), Quaternion()), 0.5f);  // earlier: refused
  EXPECT_EQ(kfi.NumberOfKeyFrames(), 2);
  EXPECT_EQ(kfi.InterpolationTime(), 1.0f);  // but the time is reset
  // At the shared time the later key is the current one; the pair has no
  // length, so alpha is 0 and nothing is divided by zero.
  kfi.InterpolateAtTime(1);
  ExpectNear3(moved.Position(), Vector3D(2, 0, 0));
  EXPECT_TRUE(std::isfinite(moved.Position().x));

  KeyFrameInterpolator one(&moved);
  one.AddKeyFrame(Frame(Vector3D(7, 7, 7), Quaternion()));
  one.InterpolateAtTime(3);
  EXPECT_EQ(moved.Position(), Vector3D(7, 7, 7));
  one.DrawPath(0);
  ASSERT_EQ(one.Path().size(), 1u);
  EXPECT_EQ(one.Path()[0].Position(), Vector3D(7, 7, 7));

  kfi.AddKeyFrame(Frame(Vector3D(5, 0, 0), Quaternion()));
  // A key added without a time comes one second after the last one: 1 + 1 = 2.
  EXPECT_EQ(kfi.KeyFrameTime(2), 2.0f);
  kfi.DrawPath(0);
  // Three keys make two segments of 30 samples each, plus the closing point: 61. The segment of
  // zero length between the equal times counts like the other.
  EXPECT_EQ(kfi.Path().size(), 2u * 30 + 1);
}

TEST(KeyFrameInterpolator, BackwardsAndLooping) {
  ui::test::Driver driver;
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  kfi.AddKeyFrame(Frame(Vector3D(0, 0, 0), Quaternion()), 0);
  kfi.AddKeyFrame(Frame(Vector3D(1, 0, 0), Quaternion()), 1);
  kfi.SetInterpolationSpeed(-1);
  // The time jumps from 0 to the last key at 1, and the immediate first step of 40 ms takes it
  // back to 0.96.
  kfi.StartInterpolation();  // at the first key: restarts from the last
  EXPECT_NEAR(kfi.InterpolationTime(), 0.96f, 1e-6f);
  kfi.StopInterpolation();

  int ends = 0;
  kfi.Signals().EndReached.connect([&] { ++ends; });
  kfi.SetInterpolationSpeed(1);
  kfi.SetLoopInterpolation(true);
  // Without this the loop would start from the 0.96 left by the backward run.
  kfi.ResetInterpolation();
  kfi.StartInterpolation(100);
  // 2500 ms in periods of 100 ms are about 25 steps of 0.1, some two and a half passes over a path
  // of length 1, hence at least two ends.
  driver.AdvanceClock(2500);
  EXPECT_TRUE(kfi.InterpolationIsStarted());
  EXPECT_GE(ends, 2);
  EXPECT_GE(kfi.InterpolationTime(), 0.0f);
  EXPECT_LE(kfi.InterpolationTime(), 1.0f);
  kfi.StopInterpolation();
}

TEST(KeyFrameInterpolator, OppositeQuaternionsDoNotSpin) {
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  Quaternion q(Vector3D(0, 1, 0), 0.5);
  // Negating all four components gives the same rotation, so nothing should turn between these
  // keys.
  Quaternion neg(-q[0], -q[1], -q[2], -q[3]);
  kfi.AddKeyFrame(Frame(Vector3D(), q), 0);
  kfi.AddKeyFrame(Frame(Vector3D(), neg), 1);
  kfi.InterpolateAtTime(0.5f);
  // The absolute value accepts either sign; 1 means that the halfway orientation is still the
  // rotation q.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(moved.Orientation(), q)), 1.0, 1e-6);
}

TEST(KeyFrameInterpolator, SettingsRestoreKeyFramesAndMendAPeriodOfZero) {
  Frame moved;
  KeyFrameInterpolator kfi(&moved);
  kfi.AddKeyFrame(Frame(Vector3D(0, 0, 0), Quaternion()), 0);
  kfi.AddKeyFrame(Frame(Vector3D(1, 2, 3), Quaternion(Vector3D(1, 0, 0), 0.5)), 1.5f);
  kfi.AddKeyFrame(Frame(Vector3D(-1, 0, 2), Quaternion(Vector3D(0, 1, 0), 1.0)), 2.5f);
  kfi.SetLoopInterpolation(true);
  kfi.SetInterpolationSpeed(2);
  ConfigObj doc;
  ConfigNode n = doc.AddNode("KeyFrameInterpolator");
  kfi.SaveToConfig(n);
  KeyFrameInterpolator back(&moved);
  back.InitFromConfig(n);
  ASSERT_EQ(back.NumberOfKeyFrames(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.KeyFrameTime(i), kfi.KeyFrameTime(i));
    ExpectNear3(back.KeyFramePosition(i), kfi.KeyFramePosition(i));
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.KeyFrameOrientation(i)[c], kfi.KeyFrameOrientation(i)[c], 1e-5);
  }
  EXPECT_TRUE(back.LoopInterpolation());
  EXPECT_EQ(back.InterpolationSpeed(), 2.0f);
  EXPECT_EQ(back.InterpolationPeriod(), 40);

  n.SetIntAttribute("period", 0);
  n.GetChild("KeyFrame").RemoveAttribute("time");  // skipped
  // Loading again replaces the three keys already held instead of adding to them, so two remain.
  back.InitFromConfig(n);
  EXPECT_EQ(back.InterpolationPeriod(), 1);
  EXPECT_EQ(back.NumberOfKeyFrames(), 2);
  n.SetIntAttribute("period", -5);
  back.InitFromConfig(n);
  EXPECT_EQ(back.InterpolationPeriod(), 1);
}
