// Scores of single observations on fitted loadings (projection for complete
// rows, an inner PLS for rows with gaps) and the PLS estimate of the
// missing cells of a table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "numeric/projection/PLSMissingValueEstimator.h"
#include "numeric/projection/ScoreEstimator.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using projectiontest::Load;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::Vector;
using projectiontest::WithMissing;

TEST(ScoreEstimationTest, CompleteObservationIsProjectedOnTheLoadings) {
  const Matrix p = Load("pca_loadings");  // orthonormal rows
  const Matrix x = Load("x");
  const ScoreEstimator estimator(p, 100);
  Matrix t(3, 2, M);
  estimator.GetT(t, 2, x[5]);
  for (int a = 1; a <= 3; ++a) EXPECT_NEAR(t[a][2], p[a] * x[5], 1e-5) << a;
  EXPECT_EQ(t[1][1], M);  // other columns untouched

  // Loadings that are not orthogonal: each score is taken after the earlier
  // components were removed.
  const Matrix skew = matrixtest::Make<float>({{1.0f, 0.0f}, {0.6f, 0.8f}});
  const ScoreEstimator second(skew, 100);
  Matrix s(2, 1, 0.0f);
  second.GetT(s, 1, matrixtest::Vec<float>({2.0f, 1.0f}));
  EXPECT_NEAR(s[1][1], 2.0, 1e-6);
  EXPECT_NEAR(s[2][1], 0.8, 1e-6);  // (0, 1) on (0.6, 0.8)
}

TEST(ScoreEstimationTest, ObservationWithOnePresentValueUsesOneComponent) {
  const Matrix p = Load("pca_loadings");
  Vector x(8);  // all missing
  x(4, 1.5f);
  const ScoreEstimator estimator(p, 100);
  Matrix t(3, 1, M);
  estimator.GetT(t, 1, x);
  // One component: the scores lie along the loadings of the one variable.
  const double ratio = t[1][1] / p[1][4];
  for (int a = 2; a <= 3; ++a) EXPECT_NEAR(t[a][1] / p[a][4], ratio, 1e-4 * std::fabs(ratio)) << a;
  EXPECT_NE(t[1][1], 0.0f);
}

TEST(ScoreEstimationTest, ObservationWithGapsGetsTheCoefficientsOfAPlsOnTheLoadingsAsNumpyDoes) {
  // Expected from numeric/tests/reference/score_estimation.py, a numpy PLS of the observation's values on the loadings
  // (variables as its rows, responses missing at the gaps, three components,
  // W* C'): the loadings' deflation uses every variable, so this differs
  // from the least-squares fit on the present ones (0.436, -0.202, 0.263).
  const Matrix p = matrixtest::Make<float>({{-0.4806f, -0.3845f, 0.1922f, -0.5767f, -0.1442f, 0.4806f},
                                            {0.1697f, -0.554f, 0.3364f, 0.5961f, -0.401f, 0.187f},
                                            {0.2308f, -0.6918f, -0.5431f, -0.1064f, 0.3847f, -0.1176f}});
  // Ten times the values: the first Y weight is 4.79, at least 2, so the
  // inner fit stops after that one component.
  struct Case {
    Vector x;
    double expected[3];
  };
  const Case cases[] = {
      {matrixtest::Vec<float>({-0.147f, M, -0.108f, -0.421f, M, 0.143f}), {0.367384, -0.287441, 0.140915}},
      {matrixtest::Vec<float>({-1.47f, M, -1.08f, -4.21f, M, 1.43f}), {3.737941, -2.952794, 0.545112}},
  };
  const ScoreEstimator estimator(p, 100);
  for (const Case& c : cases) {
    Matrix t(3, 1, M);
    estimator.GetT(t, 1, c.x);
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(t[a][1], c.expected[a - 1], 1e-4 * std::fabs(c.expected[0])) << a;
  }
}

TEST(ScoreEstimationTest, ObservationWithGapsIsScoredCloseToItsCompleteScores) {
  const Matrix p = Load("pca_loadings");
  const Matrix x = Load("x");
  const ScoreEstimator estimator(p, 200);
  Matrix complete(3, 1, M), gaps(3, 1, M);
  // An observation whose scores are small, so that the inner PLS takes all
  // three components.
  int row = 1;
  for (int i = 1; i <= x.SizeRows(); ++i)
    if (std::fabs(p[1] * x[i]) < std::fabs(p[1] * x[row])) row = i;
  Vector withGap(x[row]);
  withGap(2, M);
  estimator.GetT(complete, 1, x[row]);
  estimator.GetT(gaps, 1, withGap);
  for (int a = 1; a <= 3; ++a) EXPECT_NEAR(gaps[a][1], complete[a][1], 0.3) << a;
}

TEST(ScoreEstimationTest, ObservationThatCannotBeFittedGetsZeroScores) {
  const Matrix p = Load("pca_loadings");
  Vector x(8, 0.0f);  // present values without any variation
  x(3, M);
  const ScoreEstimator estimator(p, 100);
  Matrix t(3, 1, M);
  EXPECT_NO_THROW(estimator.GetT(t, 1, x));
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(t[a][1], 0.0f);

  // Nothing present at all: nothing to fit either.
  const Vector none(8);
  estimator.GetT(t, 1, none);
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(t[a][1], 0.0f);

  // No loadings: nothing is written. A wrong shape is refused.
  const ScoreEstimator empty(Matrix(), 100);
  Matrix u(1, 1, 7.0f);
  empty.GetT(u, 1, x);
  EXPECT_EQ(u[1][1], 7.0f);
  EXPECT_THROW(estimator.GetT(t, 2, x), NCError);
  EXPECT_THROW(estimator.GetT(t, 1, Vector(5, 1.0f)), NCError);
}

// A table's rows at once give the numbers of the rows one by one, to the
// bit, on one thread and on several: complete rows (in runs that do not fill
// the last group of eight nor the last block), rows with gaps, rows beyond
// the tolerance that keep what the scores held, and a variable without a
// loading.
TEST(ScoreEstimationTest, RowsOfATableAreScoredAsOneByOne) {
  projectiontest::ThreadingGuard guard;
  Matrix p = projectiontest::Noise(3, 9, 11);
  p(2, 4, M);
  p(1, 4, M);
  p(3, 4, M);
  Matrix x = projectiontest::LatentTable(2053, 9, 5, 1.0f, 0.5f, 0.1f);
  for (int i = 3; i <= x.SizeRows(); i += 37) x(i, 1 + i % 9, M);
  for (int i = 5; i <= x.SizeRows(); i += 401)
    for (int j = 1; j <= 7; ++j) x(i, j, M);
  const ScoreEstimator estimator(p, 100);
  const float tolerance = 0.5f;
  Matrix expected(3, x.SizeRows(), 7.0f);
  for (int i = 1; i <= x.SizeRows(); ++i)
    if (static_cast<float>(x[i].GetNumMisVal()) / 9.0f <= tolerance) estimator.GetT(expected, i, x[i]);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    projectiontest::UseThreadCount(threads);
    Matrix t(3, x.SizeRows(), 7.0f);
    estimator.GetTOfRows(t, x, tolerance);
    for (int a = 1; a <= 3; ++a)
      for (int i = 1; i <= x.SizeRows(); ++i)
        ASSERT_EQ(std::memcmp(t[a].GetVector() + i, expected[a].GetVector() + i, sizeof(float)), 0)
            << a << " " << i << ": " << t[a][i] << " vs " << expected[a][i];
    EXPECT_EQ(t.GetNumMisVal(), expected.GetNumMisVal());
    EXPECT_EQ(t[1][5], 7.0f);  // beyond the tolerance
  }
  Matrix narrow(3, 10, 0.0f);
  EXPECT_THROW(estimator.GetTOfRows(narrow, x, tolerance), NCError);
  NCMultiThreading::ThreadingControl::Reset();
}

TEST(ScoreEstimationTest, MissingCellsOfATableAreEstimatedFromItsStructure) {
  const Matrix complete = Load("x");
  Matrix x = WithMissing(complete, 20);
  Matrix y = Load("y");
  const Matrix before = x;
  PLSMissingValueEstimator(x, y, false);
  EXPECT_EQ(x.GetNumMisVal(), 0);
  double error = 0.0, spread = 0.0;
  int filled = 0;
  for (int i = 1; i <= x.SizeRows(); ++i)
    for (int j = 1; j <= x.SizeColumns(); ++j) {
      if (before[i][j] != M) {
        EXPECT_EQ(x[i][j], before[i][j]);  // present values untouched
        continue;
      }
      ++filled;
      error += (x[i][j] - complete[i][j]) * (x[i][j] - complete[i][j]);
      spread += complete[i][j] * complete[i][j];
    }
  ASSERT_GT(filled, 5);
  // Far closer than the mean (0 for a centred table) would be.
  EXPECT_LT(error, 0.1 * spread);
}

TEST(ScoreEstimationTest, MissingCellsAreTheReconstructionOfTheComponentsThatPassAsNumpyFindsThem) {
  // Expected from numeric/tests/reference/missing_value_estimate.py: the first
  // component cross-validates to a Q2 of 0.47 and explains 71 % of y, the
  // second to -0.12, so one component fills the gaps with t p'.
  Matrix x = projectiontest::TableWithThreeHoles();
  Matrix y = projectiontest::ResponseOfTableWithThreeHoles();
  const Matrix before(x);
  PLSMissingValueEstimator(x, y, false);
  EXPECT_EQ(x.GetNumMisVal(), 0);
  EXPECT_NEAR(x[2][3], 0.118804, 1e-4);
  EXPECT_NEAR(x[7][1], 0.881601, 1e-4);
  EXPECT_NEAR(x[7][4], 0.624243, 1e-4);
  EXPECT_EQ(x[7][2], before[7][2]);
}

TEST(ScoreEstimationTest, BothBlocksAreFilledWhenAsked) {
  const Matrix completeX = Load("x");
  const Matrix completeY = Load("y");
  Matrix x = WithMissing(completeX, 20);
  Matrix y = completeY;
  y(5, 1, M);
  y(17, 2, M);
  const Matrix xWithGaps = x, yWithGaps = y;
  PLSMissingValueEstimator(x, y, true);
  EXPECT_EQ(x.GetNumMisVal(), 0);
  EXPECT_EQ(y.GetNumMisVal(), 0);
  EXPECT_EQ(y[5][2], completeY[5][2]);

  // Y is filled by the same estimate with the blocks exchanged, on the
  // completed X.
  Matrix xAlone = xWithGaps, yUnused = yWithGaps;
  PLSMissingValueEstimator(xAlone, yUnused, false);
  EXPECT_TRUE(xAlone == x);
  Matrix yAlone = yWithGaps;
  PLSMissingValueEstimator(yAlone, xAlone, false);
  EXPECT_TRUE(yAlone == y);

  // Without both, a complete X leaves a Y with gaps as it is.
  Matrix x2 = completeX;
  Matrix y2 = completeY;
  y2(5, 1, M);
  PLSMissingValueEstimator(x2, y2, false);
  EXPECT_EQ(y2[5][1], M);
  EXPECT_TRUE(x2 == completeX);
}

TEST(ScoreEstimationTest, WithoutAPredictiveComponentGapsBecomeZero) {
  Matrix x = Noise(20, 4, 17);
  Matrix y = Noise(20, 1, 99);
  x(3, 2, M);
  x(11, 4, M);
  PLSMissingValueEstimator(x, y, false);
  EXPECT_EQ(x[3][2], 0.0f);
  EXPECT_EQ(x[11][4], 0.0f);
}

TEST(ScoreEstimationTest, BreakDuringTheEstimatePassesToTheCaller) {
  Matrix x = WithMissing(Load("x"), 20);
  Matrix y = Load("y");
  const Matrix before = x;
  NCProgress outer("estimating", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  try {
    PLSMissingValueEstimator(x, y, false);
    ADD_FAILURE() << "no error";
  } catch (const NCError& e) {
    EXPECT_EQ(e.GetLevel(), 2);
  }
  NCProgress::ClearBreak();
  EXPECT_TRUE(x == before);
}
