#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/optimize/OneDimMinimum.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

// A function of one variable that remembers where it was evaluated.
struct Recorded : OneDimMinimum::CallBack {
  explicit Recorded(std::function<double(double)> f) : function(std::move(f)) {}
  float Evaluate(float x) override {
    points.push_back(x);
    const float value = static_cast<float>(function(x));
    values.push_back(value);
    return value;
  }
  std::function<double(double)> function;
  std::vector<float> points;
  std::vector<float> values;
};

const std::map<std::string, std::function<double(double)>>& Functions() {
  static const std::map<std::string, std::function<double(double)>> functions = {
      {"quadratic", [](double x) { return (x - 2.0) * (x - 2.0); }},
      {"quartic", [](double x) { return x * x * x * x - 3.0 * x * x * x + 2.0; }},
      {"xexp", [](double x) { return -x * std::exp(-x); }},
      {"cosine", [](double x) { return std::cos(x); }},
      {"kink", [](double x) { return std::fabs(x - 0.7) + 0.1; }},
      {"wave", [](double x) { return x * x + 10.0 * std::sin(x); }},
      {"exponential", [](double x) { return std::exp(x) - 5.0 * x; }},
      {"leftward", [](double x) { return (x - 0.05) * (x - 0.05); }},
  };
  return functions;
}

// The lines of reference/golden_section.py: name and numbers.
const std::map<std::string, std::vector<double>>& Reference() {
  static const std::map<std::string, std::vector<double>> lines = [] {
    std::map<std::string, std::vector<double>> read;
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/minimiser/reference.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      double x;
      while (fields >> x) read[name].push_back(x);
    }
    return read;
  }();
  return lines;
}

// Counts what a golden-section search shows; installed for one test.
struct ProgressLog : NCProgressObserver {
  ProgressLog() { previous = NCProgress::SetObserver(this); }
  ~ProgressLog() override { NCProgress::SetObserver(previous); }
  void Started(const NCProgress& p) override {
    ++started;
    text = p.GetText();
    canBreak = p.CanBreak();
    showAtOnce = p.ShowAtOnce();
    askOnBreak = p.AskOnBreak();
    to = p.GetTo();
  }
  void Finished(const NCProgress&) override { ++finished; }
  void ValueChanged(const NCProgress&, float value, float) override { values.push_back(value); }
  NCProgressObserver* previous = nullptr;
  int started = 0;
  int finished = 0;
  std::string text;
  bool canBreak = true, showAtOnce = false, askOnBreak = false;
  float to = 0;
  std::vector<float> values;
};

void ExpectBracket(float a, float b, float c, float fa, float fb, float fc) {
  EXPECT_TRUE((a < b && b < c) || (a > b && b > c)) << a << " " << b << " " << c;
  EXPECT_LE(fb, fa);
  EXPECT_LE(fb, fc);
}

}  // namespace

// From the start points 0.1 and 0.3 the walk ends with the bracket, and
// after the number of evaluations, that scipy's walk finds; the bracket
// holds the function's minimum.
TEST(MinimiserTest, BracketsAgreeWithReference) {
  for (const auto& [name, function] : Functions()) {
    SCOPED_TRACE(name);
    const std::vector<double>& ref = Reference().at(name);
    Recorded f(function);
    float a = 0.1f, b = 0.3f, c = 0, fa = 0, fb = 0, fc = 0;
    OneDimMinimum::BracketMinimum(&f, &a, &b, &c, &fa, &fb, &fc);
    ExpectBracket(a, b, c, fa, fb, fc);
    const double xtrue = ref[10];
    EXPECT_LT(std::min(a, c), xtrue);
    EXPECT_GT(std::max(a, c), xtrue);
    const float got[] = {a, b, c, fa, fb, fc};
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(got[k], ref[static_cast<std::size_t>(k)], 1e-4 * (1.0 + std::fabs(ref[static_cast<std::size_t>(k)])))
          << "field " << k;
    EXPECT_EQ(static_cast<double>(f.points.size()), ref[6]);
    // The values handed back are those the function gave at the points.
    EXPECT_EQ(fb, static_cast<float>(function(b)));
  }
}

// On scipy's bracket the search stops at the same relative width: its
// minimum lies within the two final brackets of scipy's, after as many
// evaluations give or take one; the whole walk plus search finds the
// analytic minimum.
TEST(MinimiserTest, GoldenSectionAgreesWithReference) {
  const float tol = 0.001f;
  for (const auto& [name, function] : Functions()) {
    SCOPED_TRACE(name);
    const std::vector<double>& ref = Reference().at(name);
    Recorded f(function);
    float xmin = 0;
    const float fmin = OneDimMinimum::GoldenSectionSearch(&f, static_cast<float>(ref[0]), static_cast<float>(ref[1]),
                                                          static_cast<float>(ref[2]), tol, &xmin);
    EXPECT_NEAR(xmin, ref[7], 4.0 * tol * std::fabs(ref[7]) + 1e-6);
    EXPECT_NEAR(static_cast<double>(f.points.size()), ref[9], 1.0);
    EXPECT_EQ(fmin, static_cast<float>(function(xmin)));

    Recorded g(function);
    float a = 0.1f, b = 0.3f, c = 0, fa = 0, fb = 0, fc = 0;
    OneDimMinimum::BracketMinimum(&g, &a, &b, &c, &fa, &fb, &fc);
    float found = 0;
    OneDimMinimum::GoldenSectionSearch(&g, a, b, c, tol, &found);
    EXPECT_NEAR(found, ref[10], 4.0 * tol * std::fabs(ref[10]) + 1e-3);
  }
}

// Searches on given brackets, the quadratic's 1, 1.5, 3 among them, and a
// bracket whose two halves are equal (the point goes to the upper half).
TEST(MinimiserTest, GoldenSectionOnGivenBrackets) {
  for (const char* name : {"quadratic_1_1.5_3", "quartic_wide", "cosine_tie"}) {
    SCOPED_TRACE(name);
    const std::vector<double>& ref = Reference().at(std::string("golden:") + name);
    const std::string functionName = std::string(name).substr(0, std::string(name).find('_'));
    Recorded f(Functions().at(functionName));
    float xmin = 0;
    const float fmin = OneDimMinimum::GoldenSectionSearch(&f, static_cast<float>(ref[0]), static_cast<float>(ref[1]),
                                                          static_cast<float>(ref[2]), static_cast<float>(ref[3]), &xmin);
    EXPECT_NEAR(xmin, ref[4], 4.0 * ref[3] * std::fabs(ref[4]) + 1e-6);
    EXPECT_NEAR(fmin, ref[5], 1e-5 * (1.0 + std::fabs(ref[5])));
    EXPECT_NEAR(static_cast<double>(f.points.size()), ref[6], 1.0);
  }
  // The first interior points: on a tie the given middle is x2.
  Recorded tie(Functions().at("cosine"));
  float xmin = 0;
  OneDimMinimum::GoldenSectionSearch(&tie, 2.0f, 3.0f, 4.0f, 0.001f, &xmin);
  ASSERT_GE(tie.points.size(), 2u);
  EXPECT_FLOAT_EQ(tie.points[0], 3.0f - 0.38196601f);
  EXPECT_EQ(tie.points[1], 3.0f);
}

// Uphill start points are exchanged first, so that the walk goes downhill:
// starting from 0.3 then 0.1 on (x - 2)^2 the third point is beyond 0.3.
TEST(MinimiserTest, UphillStartPointsAreExchanged) {
  Recorded f(Functions().at("quadratic"));
  float a = 0.3f, b = 0.1f, c = 0, fa = 0, fb = 0, fc = 0;
  OneDimMinimum::BracketMinimum(&f, &a, &b, &c, &fa, &fb, &fc);
  ASSERT_GE(f.points.size(), 3u);
  EXPECT_EQ(f.points[0], 0.3f);
  EXPECT_EQ(f.points[1], 0.1f);
  EXPECT_FLOAT_EQ(f.points[2], 0.3f + 1.618034f * 0.2f);
  ExpectBracket(a, b, c, fa, fb, fc);
  EXPECT_LT(a, 2.0f);
  EXPECT_GT(c, 2.0f);
}

// On a straight line the parabola's denominator is the smallest allowed
// and its vertex lands far outside; every step is then one of the golden
// ratio, until the line turns up again.
TEST(MinimiserTest, StraightLineWalksByGoldenSteps) {
  Recorded f([](double x) { return x < 10.0 ? -x : x - 20.0; });
  float a = 0.1f, b = 0.3f, c = 0, fa = 0, fb = 0, fc = 0;
  OneDimMinimum::BracketMinimum(&f, &a, &b, &c, &fa, &fb, &fc);
  ExpectBracket(a, b, c, fa, fb, fc);
  EXPECT_LT(a, 10.0f);
  EXPECT_GT(c, 10.0f);
  const std::vector<float>& x = f.points;
  ASSERT_GE(x.size(), 4u);
  for (std::size_t k = 2; k < x.size(); ++k)
    EXPECT_EQ(x[k], static_cast<float>(x[k - 1] + 1.618034 * (x[k - 1] - x[k - 2]))) << "point " << k;
}

// A function that never stops decreasing cannot be bracketed: the walk
// gives up with an error after a bounded number of evaluations. A function
// that decreases until the arithmetic overflows ends the walk without one.
TEST(MinimiserTest, BracketWalkIsBounded) {
  int calls = 0;
  Recorded endless([&calls](double) { return -static_cast<double>(++calls); });
  float a = 0.1f, b = 0.3f, c = 0, fa = 0, fb = 0, fc = 0;
  EXPECT_THROW(OneDimMinimum::BracketMinimum(&endless, &a, &b, &c, &fa, &fb, &fc), NCError);
  EXPECT_EQ(static_cast<int>(endless.points.size()), OneDimMinimum::kMaxBracketEvaluations);

  Recorded falling([](double x) { return -x; });
  a = 0.1f;
  b = 0.3f;
  EXPECT_NO_THROW(OneDimMinimum::BracketMinimum(&falling, &a, &b, &c, &fa, &fb, &fc));
  EXPECT_LT(static_cast<int>(falling.points.size()), OneDimMinimum::kMaxBracketEvaluations);
}

// A bracket already narrower than the tolerance: the two interior points
// are evaluated, nothing is reported, and the better one is returned.
TEST(MinimiserTest, NarrowBracketMakesNoStep) {
  ProgressLog log;
  Recorded f(Functions().at("quadratic"));
  float xmin = 0;
  const float fmin = OneDimMinimum::GoldenSectionSearch(&f, 1.9995f, 2.0f, 2.0005f, 0.001f, &xmin);
  EXPECT_EQ(f.points.size(), 2u);
  EXPECT_TRUE(log.values.empty());
  EXPECT_EQ(log.started, 1);
  EXPECT_EQ(log.finished, 1);
  EXPECT_EQ(xmin, f.values[0] < f.values[1] ? f.points[0] : f.points[1]);
  EXPECT_EQ(fmin, std::min(f.values[0], f.values[1]));
}

// On equal values the bracket keeps its lower end and moves the upper one,
// and the final choice is x2: for a constant function every new point lies
// below the last, and the answer is the point before the last.
TEST(MinimiserTest, TiesMoveTheUpperEnd) {
  Recorded f([](double) { return 1.0; });
  float xmin = 0;
  OneDimMinimum::GoldenSectionSearch(&f, 1.0f, 2.0f, 3.0f, 0.001f, &xmin);
  const std::vector<float>& x = f.points;
  ASSERT_GT(x.size(), 3u);
  for (std::size_t k = 2; k < x.size(); ++k) EXPECT_LT(x[k], x[k - 1]) << "point " << k;
  EXPECT_GT(x.back(), 1.0f);
  EXPECT_EQ(xmin, x[x.size() - 2]);
}

// What the search shows: its text, the flags, the goal -ln(tol) as the end
// of the range, and one value per step, climbing towards the goal.
TEST(MinimiserTest, ProgressOfTheSearch) {
  ProgressLog log;
  Recorded f(Functions().at("quadratic"));
  float xmin = 0;
  const float tol = 0.001f;
  OneDimMinimum::GoldenSectionSearch(&f, 1.0f, 1.5f, 3.0f, tol, &xmin);
  EXPECT_EQ(log.started, 1);
  EXPECT_EQ(log.finished, 1);
  EXPECT_EQ(log.text, "Golden Section Search");
  EXPECT_FALSE(log.canBreak);
  EXPECT_TRUE(log.showAtOnce);
  EXPECT_TRUE(log.askOnBreak);
  EXPECT_FLOAT_EQ(log.to, static_cast<float>(-std::log(static_cast<double>(tol))));
  EXPECT_EQ(log.values.size(), f.points.size() - 2);
  ASSERT_FALSE(log.values.empty());
  EXPECT_LT(log.values.front(), log.values.back());
  for (float v : log.values) EXPECT_LE(v, log.to + 1e-5f);
}

// A break request ends the search at the next step with the best point so
// far (the lowest value evaluated), not with an error.
TEST(MinimiserTest, BreakEndsWithTheBestPoint) {
  const int breakAt = 5;
  Recorded inner(Functions().at("quadratic"));
  Recorded f([&inner, breakAt](double x) {
    const double value = inner.Evaluate(static_cast<float>(x));
    if (static_cast<int>(inner.points.size()) == breakAt) NCProgress::RequestBreak();
    return value;
  });
  float xmin = 0;
  const float fmin = OneDimMinimum::GoldenSectionSearch(&f, 1.0f, 1.5f, 3.0f, 0.001f, &xmin);
  NCProgress::ClearBreak();
  EXPECT_EQ(static_cast<int>(f.points.size()), breakAt);
  const auto best = std::min_element(f.values.begin(), f.values.end());
  EXPECT_EQ(fmin, *best);
  EXPECT_EQ(xmin, f.points[static_cast<std::size_t>(best - f.values.begin())]);
}

// The function's own exception passes through both unchanged, and the
// search's progress object is released on the way.
TEST(MinimiserTest, ExceptionsOfTheFunctionPassThrough) {
  ProgressLog log;
  for (int throwAt : {1, 2, 4}) {
    SCOPED_TRACE(throwAt);
    int calls = 0;
    Recorded f([&calls, throwAt](double x) {
      if (++calls == throwAt) throw std::runtime_error("evaluation failed");
      return (x - 2.0) * (x - 2.0);
    });
    float a = 0.1f, b = 0.3f, c = 0, fa = 0, fb = 0, fc = 0;
    EXPECT_THROW(OneDimMinimum::BracketMinimum(&f, &a, &b, &c, &fa, &fb, &fc), std::runtime_error);
    calls = 0;
    float xmin = 0;
    EXPECT_THROW(OneDimMinimum::GoldenSectionSearch(&f, 1.0f, 1.5f, 3.0f, 0.001f, &xmin), std::runtime_error);
  }
  EXPECT_EQ(log.started, 3);
  EXPECT_EQ(log.finished, 3);
}

// Brackets whose width cannot shrink below the tolerance (a tolerance of
// 0, an infinite end) still end, after a bounded number of steps.
TEST(MinimiserTest, SearchesThatCannotConvergeEnd) {
  struct Case {
    const char* what;
    float ax, bx, cx, tol;
  };
  const Case cases[] = {
      {"tolerance 0", 1.0f, 1.5f, 3.0f, 0.0f},
      {"infinite end", 1.0f, 1.5f, INFINITY, 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorded f(Functions().at("quadratic"));
    float xmin = 0;
    OneDimMinimum::GoldenSectionSearch(&f, c.ax, c.bx, c.cx, c.tol, &xmin);
    EXPECT_LE(static_cast<int>(f.points.size()), 2 + OneDimMinimum::kMaxGoldenSectionSteps);
  }
}
