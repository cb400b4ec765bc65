#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/signal/Derivate.h"
#include "numeric/tests/DataVectorTestSupport.h"
#include "utilities/Exception.h"

using vectortest::kMis;
using vectortest::V;

namespace {

void ExpectSeries(const NCDataVector<float>& got, const std::vector<double>& want, double tolerance,
                  const std::string& what) {
  ASSERT_EQ(got.Size(), static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == kMis) {
      EXPECT_EQ(got[int(i) + 1], -99.0f) << what << " position " << i + 1;
    } else {
      EXPECT_NEAR(got[int(i) + 1], want[i], tolerance * std::max(1.0, std::fabs(want[i])))
          << what << " position " << i + 1;
    }
  }
}

using Filter = Derivate<float>;

struct FilterCase {
  int order, window, deriv;
  float step;
  std::vector<double> x, y;
};

std::vector<FilterCase> LoadFilterCases() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/derivative/reference.txt");
  std::vector<FilterCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "case") {
      FilterCase c{};
      words >> c.order >> c.window >> c.deriv >> c.step;
      cases.push_back(c);
    } else if ((key == "x" || key == "y") && !cases.empty()) {
      double v;
      while (words >> v) (key == "x" ? cases.back().x : cases.back().y).push_back(v);
    }
  }
  return cases;
}

TEST(Derivative, MatchesIndependentSavitzkyGolayFilters) {
  const std::vector<FilterCase> cases = LoadFilterCases();
  ASSERT_FALSE(cases.empty());
  for (const FilterCase& c : cases) {
    const Filter filter(c.order == 3 ? Filter::Cubic : Filter::Quadratic, c.window);
    NCDataVector<float> result;
    if (c.deriv == 0)
      filter.Smooth(V(c.x), result);
    else
      filter.DoDerivate(V(c.x), result, c.deriv, c.step);
    std::ostringstream what;
    what << "order " << c.order << " window " << c.window << " derivative " << c.deriv << " step " << c.step;
    // Third derivatives with a quarter step grow large: compare relatively.
    ExpectSeries(result, c.y, c.deriv == 3 ? 2e-3 : 2e-4, what.str());
  }
}

TEST(Derivative, ExactForAQuadraticIncludingTheEnds) {
  const NCDataVector<float> squares = V({0, 1, 4, 9, 16, 25, 36});
  const Filter filter(Filter::Quadratic, 5);
  NCDataVector<float> first;
  NCDataVector<float> second;
  NCDataVector<float> smooth;
  filter.DoDerivate(squares, first, 1, 1.0f);
  filter.DoDerivate(squares, second, 2, 1.0f);
  filter.Smooth(squares, smooth);
  ExpectSeries(first, {0, 2, 4, 6, 8, 10, 12}, 1e-5, "first");
  ExpectSeries(second, {2, 2, 2, 2, 2, 2, 2}, 1e-5, "second");
  ExpectSeries(smooth, {0, 1, 4, 9, 16, 25, 36}, 1e-5, "smooth");
  // A step of one half doubles the first and quadruples the second.
  filter.DoDerivate(squares, first, 1, 0.5f);
  filter.DoDerivate(squares, second, 2, 0.5f);
  ExpectSeries(first, {0, 4, 8, 12, 16, 20, 24}, 1e-5, "first, step 0.5");
  ExpectSeries(second, {8, 8, 8, 8, 8, 8, 8}, 1e-5, "second, step 0.5");
}

TEST(Derivative, MissingValuesInAWindow) {
  const Filter filter(Filter::Quadratic, 5);
  NCDataVector<float> result;
  // One missing among five: four points still fit a parabola exactly.
  filter.DoDerivate(V({0, 1, kMis, 9, 16}), result, 1, 1.0f);
  ExpectSeries(result, {0, 2, 4, 6, 8}, 1e-4, "one missing");
  // Three missing: two points cannot fit a parabola, the window fails and
  // so do the ends it would have covered.
  filter.DoDerivate(V({0, kMis, kMis, kMis, 16}), result, 1, 1.0f);
  ExpectSeries(result, {kMis, kMis, kMis, kMis, kMis}, 0, "three missing");
  // A series shorter than the window gives missing values throughout.
  filter.Smooth(V({1, 2, 3}), result);
  ExpectSeries(result, {kMis, kMis, kMis}, 0, "short series");
}

TEST(Derivative, IllegalOrderIsRaisedOnceAWindowIsFittedOrAStepApplied) {
  const Filter filter(Filter::Cubic, 5);
  NCDataVector<float> result;
  const NCDataVector<float> values = V({1, 3, 2, 5, 4, 6, 7});
  try {
    filter.DoDerivate(values, result, 4, 1.0f);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why().GetString(), "Illegal derivate order");
  }
  // Nothing can be fitted and the step is 1: nothing is raised.
  EXPECT_NO_THROW(filter.DoDerivate(V({1, 2}), result, 4, 1.0f));
  // Nothing can be fitted but the step must still be applied.
  EXPECT_THROW(filter.DoDerivate(V({1, 2}), result, 0, 2.0f), Exception);
}

TEST(Derivative, ZeroStepGivesMissingNotInfinity) {
  const Filter filter(Filter::Quadratic, 5);
  NCDataVector<float> result;
  filter.DoDerivate(V({0, 1, 4, 9, 16, 25}), result, 1, 0.0f);
  ASSERT_EQ(result.Size(), 6);
  for (int i = 1; i <= result.Size(); ++i) EXPECT_EQ(result[i], -99.0f) << i;
}

TEST(Derivative, VertexOfTheFirstWindow) {
  const Filter filter(Filter::Quadratic, 5);
  float fitted = 0;
  // (t - 1)^2 at t = -2..2: the vertex is at index 4.
  EXPECT_NEAR(filter.GetOptima(V({9, 4, 1, 0, 1}), 1.0f, true, true, fitted), 4.0f, 1e-5);
  EXPECT_NEAR(fitted, 0.0f, 1e-5);
  EXPECT_NEAR(filter.GetOptima(V({9, 4, 1, 0, 1}), 0.5f, true, true, fitted), 2.0f, 1e-5);
  // An upward parabola has no maximum.
  EXPECT_EQ(filter.GetOptima(V({9, 4, 1, 0, 1}), 1.0f, false, true, fitted), -99.0f);
  // -(t - 2)^2 + 3: a maximum at index 5, the window's last point.
  EXPECT_NEAR(filter.GetOptima(V({-13, -6, -1, 2, 3}), 1.0f, false, true, fitted), 5.0f, 1e-5);
  EXPECT_NEAR(fitted, 3.0f, 1e-5);
  // Vertex beyond the window's end.
  EXPECT_EQ(filter.GetOptima(V({25, 16, 9, 4, 1}), 1.0f, true, false, fitted), -99.0f);
  // Before its start: refused only when inside is asked for.
  const NCDataVector<float> rising = V({1, 4, 9, 16, 25});  // (t + 3)^2, vertex at index 0
  EXPECT_EQ(filter.GetOptima(rising, 1.0f, true, true, fitted), -99.0f);
  EXPECT_NEAR(filter.GetOptima(rising, 1.0f, true, false, fitted), 0.0f, 1e-4);
  // Too short a series.
  EXPECT_EQ(filter.GetOptima(V({1, 0, 1}), 1.0f, true, true, fitted), -99.0f);
}

TEST(Derivative, VertexOfAWindowWithAMissingValueLiesWhereTheParabolaHasIt) {
  // (t - 1)^2 with t = -2..2, the first value missing: the fit is made about
  // the mean of the present positions, yet the vertex must stay at index 4
  // with the fitted value 0.
  const Filter filter(Filter::Quadratic, 5);
  float fitted = 1;
  EXPECT_NEAR(filter.GetOptima(V({kMis, 4, 1, 0, 1}), 1.0f, true, true, fitted), 4.0f, 1e-4);
  EXPECT_NEAR(fitted, 0.0f, 1e-4);
}

TEST(Derivative, CopiesFilterAlike) {
  const Filter original(Filter::Cubic, 7);
  Filter copy(original);
  Filter assigned(Filter::Quadratic, 3);
  assigned = original;
  const NCDataVector<float> values = V({1, 4, 2, 8, 5, 7, 3, 9, 6, 10});
  NCDataVector<float> a;
  NCDataVector<float> b;
  NCDataVector<float> c;
  original.DoDerivate(values, a, 2, 1.0f);
  copy.DoDerivate(values, b, 2, 1.0f);
  assigned.DoDerivate(values, c, 2, 1.0f);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == c);
  EXPECT_EQ(assigned.GetWindow(), 7);
  EXPECT_EQ(assigned.GetOrder(), 3);
}

}  // namespace
