// The PCA cross-validation rounds run side by side on a complete residual
// matrix: they give what one fit per round gives, to rounding; tables with
// missing cells keep the per-round fits bit for bit; the bits do not depend
// on the number of threads. And the shared products underneath them: E V
// and E' U against plain sums, each vector's result independent of the
// vectors that go along with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/FloatSkinnyProducts.h"
#include "numeric/linalg/SkinnyProducts.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using NCMultiThreading::ThreadingControl;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::UseThreadCount;
using projectiontest::Vector;
using projectiontest::WithMissing;

namespace {

typedef NCIntegralVector<int, -99> Groups;

// Restores the load-time threading state and the round path.
struct PCALockstepRoundsTest : ::testing::Test {
  void TearDown() override {
    ThreadingControl::Reset();
    PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Automatic);
  }
};

// Latent structure of the given strength over noise: strong structure
// converges within the rounds' limit, weak structure does not. second is
// the second component's share of the first, noise the noise's scale.
Matrix Table(int rows, int columns, float strength, unsigned seed, float second = 0.4f, float noise = 1.0f) {
  const Matrix scores = Noise(rows, 2, seed);
  const Matrix loadings = Noise(2, columns, seed + 1);
  const Matrix noiseCells = Noise(rows, columns, seed + 2);
  Matrix x(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i) {
    Vector row(columns, 0.0f);
    for (int j = 1; j <= columns; ++j)
      row(j, strength * (scores[i][1] * loadings[1][j] + second * scores[i][2] * loadings[2][j]) +
                 noise * noiseCells[i][j]);
    x.SetRow(i, row);
  }
  return x;
}

// Groups spread unevenly: element i in group (i * i / 2 + i) mod G, so some
// groups are larger than others.
Groups UnevenGroups(int n, int G) {
  Groups groups(n, 0);
  for (int i = 1; i <= n; ++i) groups(i) = (i * i / 2 + i) % G;
  return groups;
}

struct CvCase {
  const char* name;
  Matrix x;
  int groups;
  bool uneven;     // given uneven group vectors, else the default ones
  int components;  // cross-validated one after the other
};

std::vector<CvCase> CvCases() {
  return {{"tall", Table(300, 40, 6.0f, 11), 7, false, 2},
          {"wide, several column tiles", Table(30, 701, 6.0f, 21), 7, false, 2},
          {"uneven groups", Table(53, 19, 6.0f, 31), 5, true, 2},
          {"more rounds than one lane group", Table(40, 30, 6.0f, 41), 13, false, 1},
          {"more rounds than go side by side at once", Table(60, 45, 6.0f, 101), 20, true, 1},
          {"noise, the limit ends every round", Table(120, 60, 0.0f, 51), 7, false, 2},
          {"two groups", Table(9, 5, 3.0f, 61), 2, true, 2}};
}

struct CvNumbers {
  bool sideBySide = true;  // every component's rounds ran side by side
  bool gram = true;        // on Gram matrices
  std::vector<float> q2Tot, q2TotCum;
  std::vector<Vector> q2XVar, q2XVarCum;
  std::vector<Matrix> pSet, tSet, residuals;
};

CvNumbers RunCv(const CvCase& c) {
  const Matrix& x = c.x;
  const int N = x.SizeRows();
  const int K = x.SizeColumns();
  const Groups observations = UnevenGroups(N, c.groups);
  const Groups variables = UnevenGroups(K, c.groups);
  const Groups* o = c.uneven ? &observations : nullptr;
  const Groups* v = c.uneven ? &variables : nullptr;
  CvNumbers out;
  NCPCA pca(&x, 200);
  float cum = 0.0f;
  Vector cumVar(K, 0.0f);
  for (int a = 1; a <= c.components; ++a) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation cv(&pca, cum, cumVar, c.groups, o, v);
    cv.NextComponent(Vector(K, 1.0f), nullptr);
    out.sideBySide = out.sideBySide && cv.UsedSharedPasses();
    out.gram = out.gram && cv.UsedGramMatrices();
    cum = cv.GetQ2TotCum();
    cumVar = cv.GetQ2XVarCum();
    out.q2Tot.push_back(cv.GetQ2Tot());
    out.q2TotCum.push_back(cum);
    out.q2XVar.push_back(cv.GetQ2XVar());
    out.q2XVarCum.push_back(cumVar);
    out.pSet.push_back(cv.GetPSet());
    out.tSet.push_back(cv.GetTSet());
    out.residuals.push_back(cv.GetXPredResiduals());
    pca.CalculateResiduals();
  }
  return out;
}

CvNumbers RunCv(const CvCase& c, PCACrossValidation::RoundPath path) {
  PCACrossValidation::SetRoundPath(path);
  CvNumbers out = RunCv(c);
  PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Automatic);
  return out;
}

// Each row agrees within tolerance relative to the largest magnitude of the
// expected row.
void ExpectRowsNear(const Matrix& actual, const Matrix& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int i = 1; i <= expected.SizeRows(); ++i) {
    double largest = 0.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      largest = std::max(largest, std::fabs(static_cast<double>(expected[i][j])));
    for (int j = 1; j <= expected.SizeColumns(); ++j) {
      ASSERT_EQ(actual[i][j] == M, expected[i][j] == M) << what << " (" << i << ", " << j << ")";
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance * largest) << what << " (" << i << ", " << j << ")";
    }
  }
}

void ExpectVectorNear(const Vector& actual, const Vector& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (int j = 1; j <= expected.size(); ++j) {
    ASSERT_EQ(actual[j] == M, expected[j] == M) << what << " " << j;
    EXPECT_NEAR(actual[j], expected[j], tolerance * std::max(1.0, std::fabs(static_cast<double>(expected[j]))))
        << what << " " << j;
  }
}

void ExpectNear(const CvNumbers& actual, const CvNumbers& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.pSet.size(), expected.pSet.size()) << what;
  for (std::size_t a = 0; a < expected.pSet.size(); ++a) {
    const std::string at = what + ", component " + std::to_string(a + 1);
    EXPECT_NEAR(actual.q2Tot[a], expected.q2Tot[a], tolerance) << at << " Q2";
    EXPECT_NEAR(actual.q2TotCum[a], expected.q2TotCum[a], tolerance) << at << " cumulative Q2";
    ExpectVectorNear(actual.q2XVar[a], expected.q2XVar[a], tolerance, at + " Q2 of the variables");
    ExpectVectorNear(actual.q2XVarCum[a], expected.q2XVarCum[a], tolerance, at + " cumulative Q2 of the variables");
    ExpectRowsNear(actual.pSet[a], expected.pSet[a], tolerance, at + " loadings of the rounds");
    ExpectRowsNear(actual.tSet[a], expected.tSet[a], tolerance, at + " scores of the rounds");
    ExpectRowsNear(actual.residuals[a], expected.residuals[a], tolerance, at + " prediction residuals");
  }
}

template <typename T>
std::vector<std::uint32_t> Bits(const std::vector<T>& items) {
  std::vector<std::uint32_t> bits;
  const auto addFloat = [&](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    bits.push_back(b);
  };
  const auto addVector = [&](const Vector& v) {
    bits.push_back(static_cast<std::uint32_t>(v.size()));
    for (int i = 1; i <= v.size(); ++i) addFloat(v[i]);
  };
  for (const T& item : items) {
    if constexpr (std::is_same_v<T, float>) {
      addFloat(item);
    } else if constexpr (std::is_same_v<T, Vector>) {
      addVector(item);
    } else {
      bits.push_back(static_cast<std::uint32_t>(item.SizeRows()));
      for (int i = 1; i <= item.SizeRows(); ++i) addVector(item[i]);
    }
  }
  return bits;
}

void ExpectSameBits(const CvNumbers& actual, const CvNumbers& expected, const std::string& what) {
  EXPECT_EQ(Bits(actual.q2Tot), Bits(expected.q2Tot)) << what << " Q2";
  EXPECT_EQ(Bits(actual.q2TotCum), Bits(expected.q2TotCum)) << what << " cumulative Q2";
  EXPECT_EQ(Bits(actual.q2XVar), Bits(expected.q2XVar)) << what << " Q2 of the variables";
  EXPECT_EQ(Bits(actual.q2XVarCum), Bits(expected.q2XVarCum)) << what << " cumulative Q2 of the variables";
  EXPECT_EQ(Bits(actual.pSet), Bits(expected.pSet)) << what << " loadings of the rounds";
  EXPECT_EQ(Bits(actual.tSet), Bits(expected.tSet)) << what << " scores of the rounds";
  EXPECT_EQ(Bits(actual.residuals), Bits(expected.residuals)) << what << " prediction residuals";
}

TEST_F(PCALockstepRoundsTest, SideBySideRoundsAgreeWithOneFitPerRound) {
  for (const CvCase& c : CvCases()) {
    for (int threads : {1, 4}) {
      UseThreadCount(threads);
      const CvNumbers perRound = RunCv(c, PCACrossValidation::RoundPath::PerRound);
      const CvNumbers sideBySide = RunCv(c, PCACrossValidation::RoundPath::Automatic);
      EXPECT_FALSE(perRound.sideBySide) << c.name;
      EXPECT_TRUE(sideBySide.sideBySide) << c.name;
      ExpectNear(sideBySide, perRound, 1e-5, std::string(c.name) + ", " + std::to_string(threads) + " threads");
    }
  }
}

// The rounds on Gram matrices are the same iterations from the same starts:
// they agree with one fit per round as the side-by-side rounds do, and on
// a table that suits them Automatic takes them.
TEST_F(PCALockstepRoundsTest, GramRoundsAgreeWithOneFitPerRound) {
  std::vector<CvCase> cases = CvCases();
  cases.push_back({"tall and narrow", Table(5000, 12, 6.0f, 171), 7, false, 3});
  for (const CvCase& c : cases) {
    const bool suits = c.x.SizeRows() >= 4096;
    for (int threads : {1, 4}) {
      UseThreadCount(threads);
      const std::string what = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      const CvNumbers perRound = RunCv(c, PCACrossValidation::RoundPath::PerRound);
      const CvNumbers gram = RunCv(c, PCACrossValidation::RoundPath::Gram);
      EXPECT_TRUE(gram.gram && gram.sideBySide) << what;
      ExpectNear(gram, perRound, 1e-5, what);
      const CvNumbers automatic = RunCv(c, PCACrossValidation::RoundPath::Automatic);
      EXPECT_EQ(automatic.gram, suits) << what;
      if (suits) ExpectSameBits(automatic, gram, what + ", automatic");
      EXPECT_FALSE(RunCv(c, PCACrossValidation::RoundPath::SideBySide).gram) << what;
    }
  }
}

TEST_F(PCALockstepRoundsTest, GramRoundsGiveTheSameBitsForAnyThreadCount) {
  const CvCase c{"tall and narrow", Table(20000, 9, 6.0f, 181), 7, true, 2};
  UseThreadCount(1);
  const CvNumbers one = RunCv(c, PCACrossValidation::RoundPath::Gram);
  for (int threads : {3, 8}) {
    UseThreadCount(threads);
    ExpectSameBits(RunCv(c, PCACrossValidation::RoundPath::Gram), one, std::to_string(threads) + " threads");
  }
}

// A caller that needs only the Q2 figures gets the same ones without the
// residuals' table, and the same rounds' scores; a table tall enough for
// many tasks of many row blocks, the last one short, as well.
TEST_F(PCALockstepRoundsTest, Q2WithoutTheResidualsIsTheSame) {
  for (const CvCase& c : {CvCase{"tall and narrow", Table(5000, 12, 6.0f, 191), 7, false, 1},
                          CvCase{"tall, many row blocks", Table(70001, 6, 6.0f, 193), 7, false, 1},
                          CvCase{"missing cells", WithMissing(Table(90, 33, 6.0f, 121), 11), 7, false, 1}}) {
    const int K = c.x.SizeColumns();
    float q2[2], q2Cum[2];
    Vector q2Var[2];
    Matrix scores[2];
    for (int form = 0; form < 2; ++form) {
      NCPCA pca(&c.x, 200);
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
      PCACrossValidation cv(&pca, 7, nullptr, nullptr);
      cv.SetFormResiduals(form == 1);
      cv.NextComponent(Vector(K, 1.0f), nullptr);
      q2[form] = cv.GetQ2Tot();
      q2Cum[form] = cv.GetQ2TotCum();
      q2Var[form] = cv.GetQ2XVar();
      scores[form] = cv.GetTSet();
      const Matrix residuals = cv.GetXPredResiduals();
      if (form == 0)
        EXPECT_EQ(residuals.GetNumMisVal(), residuals.SizeRows() * K) << c.name;
      else
        EXPECT_LT(residuals.GetNumMisVal(), residuals.SizeRows() * K) << c.name;
    }
    EXPECT_EQ(Bits(std::vector<float>{q2[0], q2Cum[0]}), Bits(std::vector<float>{q2[1], q2Cum[1]})) << c.name;
    EXPECT_EQ(Bits(std::vector<Vector>{q2Var[0]}), Bits(std::vector<Vector>{q2Var[1]})) << c.name;
    EXPECT_TRUE(projectiontest::SameBits(scores[0], scores[1])) << c.name << ": the rounds' scores";
  }
}

// One strong component over faint noise: the rounds' fixed points are far
// from their neighbours, so both sums converge to within rounding of them.
Matrix RankOneTable(int rows, int columns, unsigned seed) { return Table(rows, columns, 3.0f, seed, 0.0f, 0.01f); }

// The relative 2-norm distance of two vectors.
double RelativeDistance(const Vector& a, const Vector& b) {
  double d = 0.0, n = 0.0;
  for (int i = 1; i <= b.size(); ++i) {
    d += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
    n += static_cast<double>(b[i]) * b[i];
  }
  return std::sqrt(d / n);
}

// How far the float sums may take a round from the double sums. One
// iteration's products change by at most (m + 1) u of the terms' sizes
// (m = 16 columns or 8 rows per float run, u = 2^-24), in 2-norm at most
// (m + 1) u ||E||_F ||v|| against ||E v|| >= s ||v||, s the round's
// largest singular value; rounding the vectors to float adds up to 2u each
// way. So an iteration moves a round's vector by e <= 30 u ||E_g||_F / s
// from where the double sums take it, and the iteration contracts a
// difference by r = (s2 / s)^2 <= (||E_g||_F^2 - s^2) / s^2 (E_g the
// round's matrix, s2 its second singular value): the two fixed
// points lie within e / (1 - r). s is bounded below from the full
// component (loadings p, scores t): a rows round keeps ||t|| over its
// rows, a columns round ||t|| times ||p|| over its columns.
double FloatRoundsBound(const Matrix& E, const Groups& observations, const Groups& variables, int G) {
  const int N = E.SizeRows(), K = E.SizeColumns();
  std::vector<double> p(static_cast<std::size_t>(K), 1.0), t(static_cast<std::size_t>(N));
  for (int iteration = 0; iteration < 50; ++iteration) {
    for (int i = 1; i <= N; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= K; ++j) sum += E[i][j] * p[static_cast<std::size_t>(j - 1)];
      t[static_cast<std::size_t>(i - 1)] = sum;
    }
    double norm = 0.0;
    for (int j = 1; j <= K; ++j) {
      double sum = 0.0;
      for (int i = 1; i <= N; ++i) sum += E[i][j] * t[static_cast<std::size_t>(i - 1)];
      p[static_cast<std::size_t>(j - 1)] = sum;
      norm += sum * sum;
    }
    for (double& v : p) v /= std::sqrt(norm);
  }
  double tt = 0.0;
  for (double v : t) tt += v * v;
  double worst = 0.0;
  for (int g = 0; g < G; ++g) {
    // The squares of the round's matrix and the bound of its s^2.
    double rowsSquares = 0.0, columnsSquares = 0.0, rowsKept = 0.0, columnsKept = 0.0;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= K; ++j) {
        const double square = static_cast<double>(E[i][j]) * E[i][j];
        if (observations[i] != g) rowsSquares += square;
        if (variables[j] != g) columnsSquares += square;
      }
    for (int i = 1; i <= N; ++i)
      if (observations[i] != g) rowsKept += t[static_cast<std::size_t>(i - 1)] * t[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= K; ++j)
      if (variables[j] != g) columnsKept += p[static_cast<std::size_t>(j - 1)] * p[static_cast<std::size_t>(j - 1)];
    const double rounds[2][2] = {{rowsSquares, rowsKept}, {columnsSquares, tt * columnsKept}};
    for (const auto& round : rounds) {
      const double squares = round[0], s2 = round[1];
      const double r = (squares - s2) / s2;
      EXPECT_LT(r, 0.5) << "the table's component stands clear";
      worst = std::max(worst, 30.0 * std::ldexp(1.0, -24) * std::sqrt(squares / s2) / (1.0 - r));
    }
  }
  return worst;
}

TEST_F(PCALockstepRoundsTest, FloatSumsStayWithinFloatRoundingOfDoubleSums) {
  const std::vector<CvCase> cases = {{"tall", RankOneTable(400, 61, 131), 7, false, 1},
                                     {"wide, several column tiles", RankOneTable(40, 700, 141), 7, false, 1},
                                     {"uneven groups", RankOneTable(97, 45, 151), 5, true, 1}};
  for (const CvCase& c : cases) {
    UseThreadCount(2);
    const int N = c.x.SizeRows(), K = c.x.SizeColumns();
    const Groups observations = c.uneven ? UnevenGroups(N, c.groups) : GetDeafultCVGroupsVector(N, c.groups);
    const Groups variables = c.uneven ? UnevenGroups(K, c.groups) : GetDeafultCVGroupsVector(K, c.groups);
    const double bound = FloatRoundsBound(c.x, observations, variables, c.groups);
    const CvNumbers floatSums = RunCv(c, PCACrossValidation::RoundPath::Automatic);
    const CvNumbers doubleSums = RunCv(c, PCACrossValidation::RoundPath::SideBySideDouble);
    EXPECT_TRUE(floatSums.sideBySide && doubleSums.sideBySide) << c.name;
    for (int g = 1; g <= c.groups; ++g) {
      EXPECT_LE(RelativeDistance(floatSums.pSet[0][g], doubleSums.pSet[0][g]), bound) << c.name << " rows round " << g;
      EXPECT_LE(RelativeDistance(floatSums.tSet[0][g], doubleSums.tSet[0][g]), bound)
          << c.name << " columns round " << g;
    }
    // Predictions t p' move by at most 2 (bound + u) of their size, the
    // float predictions rounding once more: PRESS / SS moves by at most
    // 4 d sqrt(1 - Q2) + 4 d^2 with d = bound + u, and each Q2, a float,
    // rounds by up to two units in its last place.
    const double d = bound + std::ldexp(1.0, -24);
    const double q2 = doubleSums.q2Tot[0];
    EXPECT_NEAR(floatSums.q2Tot[0], q2, 4.0 * d * std::sqrt(std::max(0.0, 1.0 - q2)) + 4.0 * d * d + std::ldexp(1.0, -22)) << c.name;
    EXPECT_GT(q2, 0.99) << c.name << ": the component predicts the table";
  }
}

TEST_F(PCALockstepRoundsTest, TablesWithMissingCellsKeepTheFitPerRound) {
  const std::vector<CvCase> cases = {{"tall, missing cells", WithMissing(Table(300, 40, 6.0f, 71), 23), 7, false, 2},
                                     {"wide, missing cells", WithMissing(Table(30, 701, 6.0f, 81), 17), 7, true, 2}};
  for (const CvCase& c : cases) {
    for (int threads : {1, 4}) {
      UseThreadCount(threads);
      const CvNumbers perRound = RunCv(c, PCACrossValidation::RoundPath::PerRound);
      const CvNumbers automatic = RunCv(c, PCACrossValidation::RoundPath::Automatic);
      EXPECT_FALSE(automatic.sideBySide) << c.name;
      ExpectSameBits(automatic, perRound, std::string(c.name) + ", " + std::to_string(threads) + " threads");
    }
  }
}

TEST_F(PCALockstepRoundsTest, OneThreadAndManyGiveTheSameBits) {
  const int most = std::max(ThreadingControl::GetNumberOfProcessors(), 8);
  for (const CvCase& c : CvCases()) {
    UseThreadCount(1);
    const CvNumbers one = RunCv(c);
    for (int threads : {3, most}) {
      UseThreadCount(threads);
      ExpectSameBits(RunCv(c), one, std::string(c.name) + ", " + std::to_string(threads) + " threads");
    }
  }
}

TEST_F(PCALockstepRoundsTest, ABreakRequestStopsTheRounds) {
  const CvCase c{"tall", Table(300, 40, 6.0f, 91), 7, false, 1};
  NCPCA pca(&c.x, 200);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  NCProgress progress("cv", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  EXPECT_THROW(cv.NextComponent(Vector(40, 1.0f), &progress), NCError);
  NCProgress::ClearBreak();
  // Without the request the same object completes, side by side.
  cv.NextComponent(Vector(40, 1.0f), &progress);
  EXPECT_TRUE(cv.UsedSharedPasses());
  EXPECT_EQ(cv.GetPSet().SizeRows(), 7);
  EXPECT_EQ(cv.GetTSet().SizeRows(), 7);
}

// Each prediction residual is the cell less the score of its variable's
// round times the loading of its observation's round, formed in double and
// stored as a float; a missing cell stays missing. Rows with and without
// missing cells side by side, each both sides of the threads' blocks.
TEST_F(PCALockstepRoundsTest, PredictionResidualsAreTheCellsLessTheRoundsPredictions) {
  const std::vector<CvCase> cases = {{"complete", Table(700, 23, 6.0f, 161), 7, false, 1},
                                     {"missing cells", WithMissing(Table(700, 23, 6.0f, 171), 13), 7, true, 1}};
  for (const CvCase& c : cases) {
    UseThreadCount(3);
    const int N = c.x.SizeRows(), K = c.x.SizeColumns();
    const Groups observations = c.uneven ? UnevenGroups(N, c.groups) : GetDeafultCVGroupsVector(N, c.groups);
    const Groups variables = c.uneven ? UnevenGroups(K, c.groups) : GetDeafultCVGroupsVector(K, c.groups);
    const CvNumbers cv = RunCv(c);
    const Matrix& P = cv.pSet[0];
    const Matrix& T = cv.tSet[0];
    const Matrix& residuals = cv.residuals[0];
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= K; ++j) {
        const float cell = c.x[i][j];
        const float F = T[variables[j] + 1][i];
        const float H = P[observations[i] + 1][j];
        float expected = cell;
        if (cell != M && F != M && H != M) {
          expected = static_cast<float>(static_cast<double>(cell) - static_cast<double>(F) * H);
          if (expected == 0.0f) expected = 0.0f;
        }
        ASSERT_EQ(Bits(std::vector<float>{residuals[i][j]}), Bits(std::vector<float>{expected}))
            << c.name << " (" << i << ", " << j << ")";
      }
  }
}

// The prediction residuals of a later component are written over those of
// the earlier one: a copy the caller kept must not change, and the new
// matrix must equal, with exact counts of its missing cells, what a fresh
// cross-validation gives. A table with missing cells too, whose residuals
// have missing cells in other places for each component.
TEST_F(PCALockstepRoundsTest, ResidualsOfALaterComponentLeaveKeptCopiesAlone) {
  const std::vector<CvCase> cases = {{"complete", Table(90, 33, 6.0f, 111), 7, false, 2},
                                     {"missing cells", WithMissing(Table(90, 33, 6.0f, 121), 11), 7, false, 2}};
  for (const CvCase& c : cases) {
    const int K = c.x.SizeColumns();
    NCPCA pca(&c.x, 200);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation cv(&pca, 7, nullptr, nullptr);
    const Matrix before = cv.GetXPredResiduals();
    EXPECT_EQ(before.GetNumMisVal(), before.SizeRows() * K) << c.name << ": nothing predicted yet";
    cv.NextComponent(Vector(K, 1.0f), nullptr);
    EXPECT_EQ(before.GetNumMisVal(), before.SizeRows() * K) << c.name << ": the copy taken before";
    const Matrix first = cv.GetXPredResiduals();
    const std::vector<std::uint32_t> firstBits = Bits(std::vector<Matrix>{first});
    const float cum = cv.GetQ2TotCum();
    const Vector cumVar = cv.GetQ2XVarCum();

    pca.CalculateResiduals();
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    cv.NextComponent(Vector(K, 1.0f), nullptr);
    EXPECT_EQ(Bits(std::vector<Matrix>{first}), firstBits) << c.name << ": the copy of the first component's";
    PCACrossValidation fresh(&pca, cum, cumVar, 7, nullptr, nullptr);
    fresh.NextComponent(Vector(K, 1.0f), nullptr);
    EXPECT_EQ(Bits(std::vector<Matrix>{cv.GetXPredResiduals()}), Bits(std::vector<Matrix>{fresh.GetXPredResiduals()}))
        << c.name;
    matrixtest::ExpectCountsExact(cv.GetXPredResiduals());
    EXPECT_EQ(cv.GetQ2TotCum(), fresh.GetQ2TotCum()) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The shared products

// W vectors of the given length, one after the other, from a seed.
std::vector<double> Vectors(int length, int W, unsigned seed) {
  const Matrix m = Noise(W, length, seed);
  std::vector<double> v(static_cast<std::size_t>(W) * length);
  for (int l = 0; l < W; ++l)
    for (int j = 0; j < length; ++j) v[static_cast<std::size_t>(l) * length + j] = m[l + 1][j + 1];
  return v;
}

// The same vectors stored row by row (length x W).
std::vector<double> RowByRow(const std::vector<double>& v, int length, int W) {
  std::vector<double> out(v.size());
  for (int l = 0; l < W; ++l)
    for (int i = 0; i < length; ++i)
      out[static_cast<std::size_t>(i) * W + l] = v[static_cast<std::size_t>(l) * length + i];
  return out;
}

struct Shape {
  int rows, columns, W;
};

// The double products and the float ones, given double vectors (whose
// values are floats, so that both see the same numbers). relative bounds
// the error against exact sums, relative to the sum of the terms' sizes:
// a float sum of m products rounds at most m + 1 times (the last when two
// halves are added), each by at most 2^-24 of the terms summed so far,
// and the double sums of the runs add about 1e-16 per term.
struct ProductKind {
  const char* name;
  void (*times)(const Matrix& E, const std::vector<double>& V, int W, double* out);
  void (*transposeTimes)(const Matrix& E, const std::vector<double>& U, int W, double* out);
  double timesRelative, transposeRelative;
};

std::vector<float> AsFloats(const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); }

const ProductKind kProductKinds[] = {
    {"double",
     [](const Matrix& E, const std::vector<double>& V, int W, double* out) { NCSkinnyTimes(E, V.data(), W, out); },
     [](const Matrix& E, const std::vector<double>& U, int W, double* out) {
       NCSkinnyTransposeTimes(E, U.data(), W, out);
     },
     1e-13, 1e-13},
    {"float",
     [](const Matrix& E, const std::vector<double>& V, int W, double* out) {
       NCFloatSkinnyTimes(E, AsFloats(V).data(), W, out);
     },
     [](const Matrix& E, const std::vector<double>& U, int W, double* out) {
       NCFloatSkinnyTransposeTimes(E, AsFloats(U).data(), W, out);
     },
     (kNCFloatSkinnyColumnRun + 1) * std::ldexp(1.0, -24) + 1e-13,
     (kNCFloatSkinnyRowRun + 1) * std::ldexp(1.0, -24) + 1e-13}};

TEST(SkinnyProductsTest, ProductsAgreeWithPlainSums) {
  // Rows not a multiple of four, columns past one tile and not a multiple
  // of four, one and two lane groups, one column and one row.
  // Three lane groups: two side by side, then one alone.
  const Shape shapes[] = {{37, 5, 8}, {203, 523, 16}, {5, 1, 8}, {1, 300, 8}, {1030, 70, 8}, {77, 290, 24}};
  for (const ProductKind& kind : kProductKinds)
  for (const Shape& s : shapes) {
    const std::string what = std::string(kind.name) + ", " + std::to_string(s.rows) + " x " +
                             std::to_string(s.columns) + ", " + std::to_string(s.W) + " vectors";
    const Matrix E = Noise(s.rows, s.columns, 7u + static_cast<unsigned>(s.rows));
    const std::vector<double> V = RowByRow(Vectors(s.columns, s.W, 3), s.columns, s.W);
    const std::vector<double> U = RowByRow(Vectors(s.rows, s.W, 5), s.rows, s.W);
    std::vector<double> EV(static_cast<std::size_t>(s.rows) * s.W), EtU(static_cast<std::size_t>(s.columns) * s.W);
    kind.times(E, V, s.W, EV.data());
    kind.transposeTimes(E, U, s.W, EtU.data());
    for (int l = 0; l < s.W; ++l) {
      for (int i = 0; i < s.rows; ++i) {
        long double sum = 0.0L, scale = 0.0L;
        for (int j = 0; j < s.columns; ++j) {
          const long double term =
              static_cast<long double>(E[i + 1][j + 1]) * V[static_cast<std::size_t>(j) * s.W + l];
          sum += term;
          scale += std::fabs(term);
        }
        EXPECT_NEAR(EV[static_cast<std::size_t>(i) * s.W + l], static_cast<double>(sum),
                    kind.timesRelative * static_cast<double>(scale) + 1e-300)
            << what << ", E V (" << i << ", " << l << ")";
      }
      for (int j = 0; j < s.columns; ++j) {
        long double sum = 0.0L, scale = 0.0L;
        for (int i = 0; i < s.rows; ++i) {
          const long double term = static_cast<long double>(E[i + 1][j + 1]) * U[static_cast<std::size_t>(i) * s.W + l];
          sum += term;
          scale += std::fabs(term);
        }
        EXPECT_NEAR(EtU[static_cast<std::size_t>(j) * s.W + l], static_cast<double>(sum),
                    kind.transposeRelative * static_cast<double>(scale) + 1e-300)
            << what << ", E' U (" << j << ", " << l << ")";
      }
    }
  }
}

// The cross-validation rounds leave the products as they converge: a
// vector's sums must not change with its lane or its companions.
TEST(SkinnyProductsTest, AVectorsResultDoesNotDependOnItsCompanions) {
  for (const ProductKind& kind : kProductKinds) {
  SCOPED_TRACE(kind.name);
  const int N = 211, K = 389;
  const Matrix E = Noise(N, K, 17);
  const std::vector<double> alone = RowByRow(Vectors(K, 8, 19), K, 8);  // lane 0 is the vector followed
  std::vector<double> crowded = RowByRow(Vectors(K, 16, 23), K, 16);    // the vector goes in lane 11
  for (int j = 0; j < K; ++j) crowded[static_cast<std::size_t>(j) * 16 + 11] = alone[static_cast<std::size_t>(j) * 8];
  std::vector<double> EV8(static_cast<std::size_t>(N) * 8), EV16(static_cast<std::size_t>(N) * 16);
  kind.times(E, alone, 8, EV8.data());
  kind.times(E, crowded, 16, EV16.data());
  for (int i = 0; i < N; ++i)
    ASSERT_EQ(EV8[static_cast<std::size_t>(i) * 8], EV16[static_cast<std::size_t>(i) * 16 + 11]) << "E V row " << i;

  const std::vector<double> uAlone = RowByRow(Vectors(N, 8, 29), N, 8);
  std::vector<double> uCrowded = RowByRow(Vectors(N, 16, 31), N, 16);
  for (int i = 0; i < N; ++i) uCrowded[static_cast<std::size_t>(i) * 16 + 11] = uAlone[static_cast<std::size_t>(i) * 8];
  std::vector<double> EtU8(static_cast<std::size_t>(K) * 8), EtU16(static_cast<std::size_t>(K) * 16);
  kind.transposeTimes(E, uAlone, 8, EtU8.data());
  kind.transposeTimes(E, uCrowded, 16, EtU16.data());
  for (int j = 0; j < K; ++j)
    ASSERT_EQ(EtU8[static_cast<std::size_t>(j) * 8], EtU16[static_cast<std::size_t>(j) * 16 + 11])
        << "E' U column " << j;
  }
}

TEST(SkinnyProductsTest, RefusedOperands) {
  const Matrix complete = Noise(10, 6, 37);
  const Matrix missing = WithMissing(complete, 5);
  std::vector<double> V(6 * 16, 1.0), U(10 * 16, 1.0), out(16 * 16);
  EXPECT_THROW(NCSkinnyTimes(missing, V.data(), 8, out.data()), NCError) << "missing cells";
  EXPECT_THROW(NCSkinnyTransposeTimes(missing, U.data(), 8, out.data()), NCError) << "missing cells";
  EXPECT_THROW(NCSkinnyTimes(complete, V.data(), 12, out.data()), NCError) << "width not a multiple of eight";
  EXPECT_THROW(NCSkinnyTransposeTimes(complete, U.data(), 0, out.data()), NCError) << "no width";
  const std::vector<float> Vf(6 * 16, 1.0f), Uf(10 * 16, 1.0f);
  EXPECT_THROW(NCFloatSkinnyTimes(missing, Vf.data(), 8, out.data()), NCError) << "float, missing cells";
  EXPECT_THROW(NCFloatSkinnyTransposeTimes(missing, Uf.data(), 8, out.data()), NCError) << "float, missing cells";
  EXPECT_THROW(NCFloatSkinnyTimes(complete, Vf.data(), 12, out.data()), NCError) << "float, width";
  EXPECT_THROW(NCFloatSkinnyTransposeTimes(complete, Uf.data(), 0, out.data()), NCError) << "float, no width";
}

}  // namespace
