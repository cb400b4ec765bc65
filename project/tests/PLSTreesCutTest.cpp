// The cut search of PLS trees on score and Y rows already in score order:
// too few observations, the allowed cut range of a small model, the plan of
// the windowed search and its agreement with the full scan.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "project/plstrees/PLSTrees.h"
#include "utilities/Exception.h"

namespace {

// One score row and one Y row over n observations in score order.
struct CutData {
  CutData(int n, const std::function<float(int)>& score, const std::function<float(int)>& yValue)
      : t(1, n, 0.0f), y(1, n, 0.0f) {
    for (int j = 1; j <= n; ++j) {
      t(1, j, score(j));
      y(1, j, yValue(j));
    }
  }
  NCDataMatrix<float> t;
  NCDataMatrix<float> y;
};

std::string CutFailure(const PLSTrees& trees, const CutData& data) {
  try {
    trees.FindOptimalCutByPolynom(data.y, data.t);
  } catch (const Exception& error) {
    return error.Why().GetString();
  }
  return "";
}

// A step in Y between observations before and from position at, with a
// small deterministic wobble.
CutData StepAt(int n, int at) {
  return CutData(
      n, [](int j) { return static_cast<float>(j) + 0.01f * static_cast<float>((j * 7) % 5); },
      [at](int j) { return (j < at ? 0.0f : 10.0f) + 0.1f * static_cast<float>((j * 3) % 4); });
}

TEST(PLSTreesCut, ElevenObservationsAreTooFew) {
  const PLSTrees trees(nullptr, nullptr);
  EXPECT_EQ(CutFailure(trees, StepAt(11, 6)), "The model contains too few observations.");
}

TEST(PLSTreesCut, TwelveObservationsAreCutOnlyAtSixOrSeven) {
  const PLSTrees trees(nullptr, nullptr);
  const CutData atSeven = StepAt(12, 7);
  const NCDataVector<float> weights = trees.GetAllCutWeights(atSeven.y, atSeven.t, 2);
  ASSERT_EQ(weights.Size(), 12);
  for (int a = 1; a <= 12; ++a) EXPECT_EQ(weights[a] != -99.0f, a >= 5 && a <= 8) << a;
  // The weights by numpy (alpha = beta = 0.3): 0.7 x (0.3 x the Y variances
  // of both sides over that of all + 0.7 x the same of the scores) + 0.3 x
  // the squared difference of the group sizes over N squared.
  const double byNumpy[] = {0.48617682368890164, 0.38742264685800004, 0.2632819584203468, 0.3893069622581932};
  for (int a = 5; a <= 8; ++a) EXPECT_NEAR(weights[a], byNumpy[a - 5], 1e-5) << a;
  EXPECT_EQ(trees.FindOptimalCutByPolynom(atSeven.y, atSeven.t), 7);
  EXPECT_EQ(trees.FindOptimalCutByPolynom(StepAt(12, 6).y, StepAt(12, 6).t), 6);
  // A smallest weight at 5 or 8 leaves too few on one side; without the
  // size penalty the step puts it there.
  PLSTreeProperties noPenalty;
  noPenalty.SetBeta(0.0f);
  const PLSTrees unpenalised(nullptr, &noPenalty);
  for (int at : {5, 8}) {
    const CutData data = StepAt(12, at);
    const NCDataVector<float> w = unpenalised.GetAllCutWeights(data.y, data.t, 2);
    int smallest = 5;
    for (int a = 6; a <= 8; ++a)
      if (w[a] < w[smallest]) smallest = a;
    ASSERT_EQ(smallest, at);
    EXPECT_EQ(CutFailure(unpenalised, data), "There was no significant minimum where the model could be split.")
        << at;
  }
}

TEST(PLSTreesCut, WindowedSearchPlan) {
  struct Case {
    int x, g, p, u, v;
  };
  const Case cases[] = {{36, 5, 7, 9, 1}, {49, 7, 7, 12, 1}, {200, 11, 7, 50, 4}, {48, 5, 7, 12, 2}};
  for (const Case& c : cases) {
    const PLSTrees::SearchPlan plan = PLSTrees::PlanWindowedSearch(c.x);
    EXPECT_EQ(plan.g, c.g) << c.x;
    EXPECT_EQ(plan.p, c.p) << c.x;
    EXPECT_EQ(plan.u, c.u) << c.x;
    EXPECT_EQ(plan.v, c.v) << c.x;
  }
}

// The windowed search fits parabolas to a few windows of the weight curve:
// on smooth curves it lands beside the minimum of the full scan.
TEST(PLSTreesCut, WindowedSearchFollowsTheFullScanOnSmoothCurves) {
  const PLSTrees trees(nullptr, nullptr);
  for (int n : {45, 60, 120, 240}) {
    for (int at : {n / 3, n / 2, (2 * n) / 3}) {
      const float width = static_cast<float>(n) / 6.0f;
      const CutData data(
          n, [](int j) { return static_cast<float>(j); },
          [at, width](int j) { return 10.0f * std::tanh((static_cast<float>(j) - static_cast<float>(at)) / width); });
      const NCDataVector<float> weights = trees.GetAllCutWeights(data.y, data.t, 2);
      int fullScan = 0;
      for (int a = 1; a <= n; ++a)
        if (weights[a] != -99.0f && (fullScan == 0 || weights[a] < weights[fullScan])) fullScan = a;
      int cut = 0;
      try {
        cut = trees.FindOptimalCutByPolynom(data.y, data.t);
      } catch (const Exception& error) {
        ADD_FAILURE() << "n " << n << " step " << at << ": " << error.Why().GetString() << " full scan " << fullScan;
        continue;
      }
      EXPECT_LE(std::abs(cut - fullScan), 2) << "n " << n << " step " << at << " full scan " << fullScan;
    }
  }
}

}  // namespace
