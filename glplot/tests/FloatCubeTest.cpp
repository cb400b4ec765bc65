/*
 * Checks interval and box arithmetic, the mapping between data and cube coordinates and the
 * projection onto an axis, mostly at the edges: reversed bounds, touching faces, values out of
 * range and NaN. Intervals and cubes may be held with their bounds reversed, and the tests fix
 * what the operations do with them. The expected values are small enough to work out by hand.
 */
#include "glplot/base/FloatCube.h"
#include "glplot/base/Interval.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

TEST(Interval, ImproperIntervals) {
  Interval bad(5, 1);
  EXPECT_FALSE(bad.Contains(3));
  EXPECT_EQ(bad.Normalized(), Interval(1, 5));
  EXPECT_EQ(bad.Invert(), Interval(1, 5));
  EXPECT_FALSE(bad.Intersects(Interval(0, 10)));
  EXPECT_FALSE(Interval(0, 10).Intersects(bad));
  // An improper operand is ignored and the other one returned. Unite does not count the
  // zero-length (3, 3) as proper either, so nothing is left in the next case and the result is (0,
  // 0).
  EXPECT_EQ(bad.Unite(Interval(2, 3)), Interval(2, 3));
  EXPECT_EQ(bad.Unite(Interval(3, 3)), Interval(0, 0));
  EXPECT_EQ(bad.Extend(9), bad);
  EXPECT_EQ(bad.Symmetrize(0), bad);
  EXPECT_EQ(bad.Limit(0, 10), Interval(0, 0));
}

TEST(Interval, ProperIntervals) {
  Interval a(0, 10);
  // The farther end decides: 10 is 8 away from the centre 2, so the lower end moves to 2 - 8 = -6.
  EXPECT_EQ(a.Symmetrize(2), Interval(-6, 10));
  EXPECT_EQ(a.Limit(-5, 5), Interval(0, 5));
  EXPECT_EQ(a.Limit(5, -5), Interval(0, 0));
  EXPECT_EQ(a.Extend(-1), Interval(-1, 10));
  EXPECT_TRUE(Interval(0, 1).Intersects(Interval(1, 2)));
  EXPECT_TRUE(Interval(1, 2).Intersects(Interval(0, 1)));
  EXPECT_FALSE(Interval(0, 1).Intersects(Interval(1.5f, 2)));
  EXPECT_EQ(Interval(0, 1).Unite(Interval(-2, 0.5f)), Interval(-2, 1));
  EXPECT_TRUE(a.Contains(10));
}

TEST(FloatCube, ExtentsCentreAndMoves) {
  FloatCube c(0, 2, 0, 4, 0, 6);
  EXPECT_EQ(c.GetWidth(), 2);
  EXPECT_EQ(c.GetHeight(), 4);
  EXPECT_EQ(c.GetDepth(), 6);
  EXPECT_EQ(c.Center(), Vector3D(1, 2, 3));
  // The extents 2, 4 and 6 are kept, so the cube ends up half of each to either side of the new
  // centre.
  c.MoveCenter(0, 0, 0);
  EXPECT_EQ(c, FloatCube(-1, 1, -2, 2, -3, 3));
  c.Translate(1, 2, 3);
  EXPECT_EQ(c, FloatCube(0, 2, 0, 4, 0, 6));
  EXPECT_TRUE(c.Contains(Vector3D(2, 4, 6)));
  EXPECT_FALSE(c.Contains(2.1f, 4, 6));
  EXPECT_TRUE(c.Contains(FloatCube(0, 2, 1, 2, 0, 6)));
  EXPECT_TRUE(FloatCube().IsEmpty());
  EXPECT_FALSE(c.IsEmpty());
  EXPECT_EQ(FloatCube(2, 0, 1, -1, 0, 0).Normalized(), FloatCube(0, 2, -1, 1, 0, 0));
}

TEST(FloatCube, SharedFacesIntersectWithZeroExtent) {
  FloatCube a(0, 1, 0, 1, 0, 1), b(1, 2, 0, 1, 0, 1), far(1.5f, 2, 0, 1, 0, 1);
  EXPECT_TRUE(a.Intersects(b));
  // The cubes share only the face x = 1, which counts as intersecting although the common part has
  // no width.
  EXPECT_EQ(a.Intersect(b).GetWidth(), 0);
  EXPECT_FALSE(a.Intersects(far));
  EXPECT_LT(a.Intersect(far).GetWidth(), 0);  // inverted where they do not overlap
  EXPECT_EQ(a.Unite(far), FloatCube(0, 2, 0, 1, 0, 1));
}

TEST(CubeTransforms, MapBothWaysAndClip) {
  FloatCube cube(-1, 1, -2, 2, -1, 1);
  Vector3D lo(0, 100, -5), hi(10, 200, 5);
  DataToCubeTransform to(lo, hi, cube);
  EXPECT_DOUBLE_EQ(to.ToCubeX(5), 0.0);
  EXPECT_DOUBLE_EQ(to.ToCubeY(200), 2.0);
  EXPECT_DOUBLE_EQ(to.ToCubeZ(-5), -1.0);
  // The last argument chooses what happens out of range: true writes -99, false clamps to the
  // nearest bound. The value is converted in place, and the result is 0 below the range, 1 inside
  // and 2 above it. For 0.5 in -1..1 that is 1.5 / 2 * 10 = 7.5.
  CubeToDataTransform back(lo, hi, cube, true);
  float v = 0.5f;
  EXPECT_EQ(back.ToDataX(v), 1);
  EXPECT_FLOAT_EQ(v, 7.5f);
  v = -3;
  EXPECT_EQ(back.ToDataY(v), 0);
  EXPECT_EQ(v, -99.0f);
  // NaN fails every ordered comparison, so it needs a defined outcome: it is reported like a value
  // below the range.
  v = std::nanf("");
  EXPECT_EQ(back.ToDataZ(v), 0);
  EXPECT_EQ(v, -99.0f);
  CubeToDataTransform clamp(lo, hi, cube, false);
  v = -3;
  EXPECT_EQ(clamp.ToDataY(v), 0);
  EXPECT_EQ(v, 100.0f);
  v = 1.5f;
  EXPECT_EQ(clamp.ToDataX(v), 2);
  EXPECT_EQ(v, 10.0f);
}

TEST(Vector3D, ProjectOnAxis) {
  Vector3D v(3, 4, 5);
  // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2 * (0,
  // 2, 0) = (0, 4, 0).
  ProjectOnAxis(v, Vector3D(0, 2, 0));
  EXPECT_EQ(v, Vector3D(0, 4, 0));
  Vector3D w(1, 1, 0);
  ProjectOnAxis(w, Vector3D(1, -1, 0));
  EXPECT_EQ(w, Vector3D(0, 0, 0));
}
