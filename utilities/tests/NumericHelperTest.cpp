/*
 * Checks the numeric helpers on small inputs worked out by hand: the search for the nearest point,
 * the regression line, rounding and the heap report. A FindNearestPoint is built once from arrays
 * and then queried, also by several threads at once. Find answers with the index in the caller's
 * arrays, or -1 when no point is closer than the maximum distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "utilities/Exception.h"
#include "utilities/numeric/FindNearestPoint.h"
#include "utilities/numeric/MemUtil.h"
#include "utilities/numeric/OvMiscUtl.h"

TEST(NumericHelperNearest, EvenlySpacedPoints) {
  const float y[] = {0.0f, 1.0f, 4.0f, 9.0f, 16.0f};
  // A null x array means evenly spaced points, by default at 0, 1, 2 and so on.
  FindNearestPoint finder(nullptr, y, 5, 0.5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(finder.Find(static_cast<float>(k), y[k]), k);
  // Point 2 is at (2, 4), and the distance is the root of 0.04 + 0.01, about 0.22 and so below
  // 0.5.
  EXPECT_EQ(finder.Find(2.2f, 4.1f), 2);
  // Exactly at the maximum distance, or farther: not found.
  EXPECT_EQ(finder.Find(2.5f, 4.0f), -1);
  EXPECT_EQ(finder.Find(2.0f, 4.5f), -1);
  EXPECT_EQ(finder.Find(10.0f, 0.0f), -1);
}

TEST(NumericHelperNearest, StartAndStepOfXAreUsed) {
  const float y[] = {1.0f, 2.0f, 3.0f};
  // The x values are 10, 10.5 and 11. The last query would hit point 1 with the default spacing,
  // but here it is 9 away.
  FindNearestPoint finder(nullptr, y, 3, 0.1, 10.0f, 0.5f);
  EXPECT_EQ(finder.Find(10.5f, 2.0f), 1);
  EXPECT_EQ(finder.Find(11.0f, 3.0f), 2);
  EXPECT_EQ(finder.Find(1.0f, 2.0f), -1);
}

TEST(NumericHelperNearest, TiesGoToTheSmallerX) {
  const float x[] = {3.0f, 1.0f};
  const float y[] = {0.0f, 0.0f};
  FindNearestPoint finder(x, y, 2, 5.0);
  // Both points are 1 away. The one at x = 1 wins and is reported as index 1, its place in the
  // caller's array.
  EXPECT_EQ(finder.Find(2.0f, 0.0f), 1);
  // Equal x: the point inserted first is met first.
  const float sameX[] = {1.0f, 1.0f};
  const float ys[] = {1.0f, -1.0f};
  FindNearestPoint same(sameX, ys, 2, 5.0);
  EXPECT_EQ(same.Find(1.0f, 0.0f), 0);
}

TEST(NumericHelperNearest, OnlyPointsWithinTheDistanceCount) {
  // Near in x but far in y, or near in y but far in x: neither is found.
  const float x[] = {0.0f, 5.0f};
  const float y[] = {0.0f, 100.0f};
  FindNearestPoint finder(x, y, 2, 2.0);
  EXPECT_EQ(finder.Find(5.5f, 100.0f), 1);
  // The point (0, 0) is 3.1 away, and (5, 100) is near in x but 100 away in y.
  EXPECT_EQ(finder.Find(3.1f, 0.0f), -1);
}

TEST(NumericHelperNearest, RefusesNonPositiveDistanceAndAcceptsEmptySets) {
  const float y[] = {1.0f};
  // NaN is listed because it compares false with everything, so a plain "d <= 0" would let it
  // through.
  for (double d : {0.0, -1.0, std::nan("")}) {
    try {
      FindNearestPoint finder(nullptr, y, 1, d);
      FAIL() << d;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.Why(), "fMaxDistance must be positive in FindNearestPoint::FindNearestPoint.");
    }
  }
  FindNearestPoint empty(nullptr, y, 0, 1.0);
  EXPECT_EQ(empty.Find(0.0f, 1.0f), -1);
  FindNearestPoint negative(nullptr, y, -3, 1.0);
  EXPECT_EQ(negative.Find(0.0f, 1.0f), -1);
}

TEST(NumericHelperNearest, ConcurrentFinds) {
  std::vector<float> y(2000);
  // The y values repeat every 7 points, but neighbours are 1 apart in x, so with a distance of 0.4
  // only the point itself can answer.
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(i % 7);
  FindNearestPoint finder(nullptr, y.data(), static_cast<int>(y.size()), 0.4);
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes every fourth point from t and counts errors in its own element, so no lock
      // is needed.
      for (int i = t; i < 2000; i += 4)
        if (finder.Find(static_cast<float>(i), y[i]) != i) ++wrong[t];
    });
  for (auto& thread : threads) thread.join();
  for (int w : wrong) EXPECT_EQ(w, 0);
}

TEST(NumericHelperRegression, LineThroughOneBasedPoints) {
  // Position 0 holds values that must not be read.
  const double x[] = {1e9, 1, 2, 3};
  const double y[] = {-1e9, 3, 5, 7};
  double slope = 0, intercept = 0;
  // A count of 3 uses positions 1 to 3, which lie on y = 2x + 1.
  GetRegressionEquation(x, y, 3, slope, intercept);
  EXPECT_DOUBLE_EQ(slope, 2.0);
  EXPECT_DOUBLE_EQ(intercept, 1.0);

  // Reference from numpy.polyfit (tests/reference/regression_line.py).
  const float fx[] = {0, 0.5f, 1.25f, 2.0f, 3.5f, 4.0f, 5.75f, 7.0f, 8.5f};
  const float fy[] = {0, 2.1f, 2.9f, 4.2f, 6.8f, 7.1f, 10.9f, 12.8f, 16.3f};
  // The arrays hold nine values, but the count is 8 because position 0 is not a point.
  GetRegressionEquation(fx, fy, 8, slope, intercept);
  EXPECT_NEAR(slope, 1.77049362174154, 1e-6);
  EXPECT_NEAR(intercept, 0.694869661674985, 1e-6);
}

TEST(NumericHelperRegression, DegenerateXGivesInfiniteSlopeAndMissingIntercept) {
  const double x[] = {0, 4, 4, 4};
  const double y[] = {0, 1, 2, 3};
  struct Case {
    int count;
  } cases[] = {{3}, {1}, {0}, {-2}};
  // Equal x values, a single point and counts of zero or less all end the same way: slope plus
  // infinity, intercept -99.
  for (const Case& c : cases) {
    double slope = 0, intercept = 0;
    GetRegressionEquation(x, y, c.count, slope, intercept);
    EXPECT_TRUE(std::isinf(slope) && slope > 0) << c.count;
    EXPECT_EQ(intercept, -99.0) << c.count;
  }
}

TEST(NumericHelperRounding, TiesToEven) {
  struct Case {
    float value;
    int rounded;
  } cases[] = {{1.4f, 1},   {1.6f, 2},   {-1.5f, -2}, {-0.5f, 0},  {0.5f, 0},    {2.5f, 2},
               {3.5f, 4},   {-2.5f, -2}, {-3.5f, -4}, {0.0f, 0},   {-1.6f, -2},  {-1.4f, -1},
               {7.0f, 7},   {1e10f, 2147483647}, {-1e10f, -2147483647 - 1}, {std::nanf(""), 0}};
  // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. Values beyond the int range stop at
  // its ends, and NaN gives 0.
  for (const Case& c : cases) EXPECT_EQ(OvMiscUtl::RoundFloat(c.value), c.rounded) << c.value;
}

TEST(NumericHelperHeap, SoundHeapReportsItsUse) {
  // Keeps a known 1 MiB allocated, so the reported use has a lower bound that can be checked.
  std::vector<char> held(1 << 20, 'x');
  int count = 123;
  const int used = MemUtil::GetUsedHeap(count);
  EXPECT_GE(used, 1 << 20);
  EXPECT_EQ(count, -1);
  EXPECT_STREQ(MemUtil::CheckHeap(), "OK - end of heap");
}
