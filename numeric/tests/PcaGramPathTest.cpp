// PCA on the variables' Gram matrix (E'E) for tall, narrow complete tables,
// against the direct NIPALS iteration over E: the same components to
// rounding, the same stop and limit, the same bits for any number of
// threads, tables with missing cells left to the direct iteration bit for
// bit. Also the column inner products and row products underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/ColumnGram.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PCAGramIteration.h"
#include "numeric/tests/ProjectionTestSupport.h"

using NCMultiThreading::ThreadingControl;
using projectiontest::ExpectRowsRelativelyNear;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::SameBits;
using projectiontest::ThreeDirectionTable;
using projectiontest::UseThreadCount;
using projectiontest::Vector;
using projectiontest::WithMissing;

namespace {

// The path choices and the threading state are static and outlive a test, so tests change them
// freely and rely on this teardown to put them back. It runs after a failed ASSERT too, which
// leaves the test body early.
struct PcaGramPathTest : ::testing::Test {
  void TearDown() override {
    NCPCA::SetTallPath(NCPCA::TallPath::Automatic);
    PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Automatic);
    ThreadingControl::Reset();
  }
};

// Gives the kernels zero-based row pointers into a one-based matrix: row i of the result is x[i +
// 1], and the + 1 on GetVector() steps past element 0, so rows[0][0] is x[1][1]. The pointers
// borrow the matrix's memory, so x must outlive them and keep its storage.
std::vector<const float*> RowsOf(const Matrix& x) {
  std::vector<const float*> rows(static_cast<std::size_t>(x.SizeRows()));
  for (int i = 0; i < x.SizeRows(); ++i) rows[static_cast<std::size_t>(i)] = x[i + 1].GetVector() + 1;
  return rows;
}

// What a fit leaves behind, copied out because the NCPCA object ends with the helper. The two
// vectors have one entry per component, with component a at index a - 1; E is what remains after
// the last component is removed.
struct TallFit {
  Matrix P, T, E;
  std::vector<int> iterations;
  std::vector<bool> usedGram;
};

// Fits the components one after another on the requested path. The path is set before the NCPCA
// object is built and goes back to Automatic at the end, not to the caller's earlier choice, so a
// test that needs a path for longer must set it again.
TallFit FitOnTallPath(const Matrix& x, int components, NCPCA::TallPath path, int limit = 200) {
  NCPCA::SetTallPath(path);
  NCPCA pca(&x, limit);
  TallFit fit;
  for (int a = 1; a <= components; ++a) {
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    // Both figures describe the component just fitted, so they are read in each turn of the loop
    // before the next fit replaces them.
    fit.iterations.push_back(pca.GetIterations());
    fit.usedGram.push_back(pca.UsedGramMatrix());
    // Takes the component out of the residuals, so that the next turn fits what is left rather
    // than the same direction again.
    pca.CalculateResiduals();
  }
  NCPCA::SetTallPath(NCPCA::TallPath::Automatic);
  fit.P = *pca.GetPprim();
  fit.T = *pca.GetTprim();
  fit.E = *pca.GetResiduals();
  return fit;
}

TEST_F(PcaGramPathTest, ColumnGramsAreRunningSumsOverTheRowsOfEachGroup) {
  // Widths short of, at and past a group of four; one block of rows, so
  // that every element is one running sum in the order of the rows.
  for (int k : {1, 3, 4, 7, 20, 33}) {
    SCOPED_TRACE(testing::Message() << "k = " << k);
    const int n = 1500, groups = 3;
    const Matrix x = Noise(n, k, 5u + static_cast<unsigned>(k));
    const std::vector<const float*> rows = RowsOf(x);
    std::vector<int> groupOf(static_cast<std::size_t>(n));
    // Every fifth row (4, 9, 14, ...) gets -1 and belongs to no group. Squares leave only 0 or 1
    // when divided by 3, for instance 2 * 2 = 4 gives 1, so group 2 gets no rows and its matrix
    // must come out as zeros.
    for (int r = 0; r < n; ++r) groupOf[static_cast<std::size_t>(r)] = r % 5 == 4 ? -1 : (r * r) % groups;
    std::vector<double> grams(static_cast<std::size_t>(groups) * k * k);
    NCColumnGramsByGroup(rows.data(), n, k, groupOf.data(), groups, grams.data());
    // Mismatches are counted instead of reported one by one: at k = 33 there are 3 * 33 * 33 =
    // 3267 elements, and a broken kernel would otherwise print a failure for each.
    int wrong = 0;
    for (int g = 0; g < groups; ++g)
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
          // The product of two floats fits a double exactly (24 + 24 bits of 53), so only the
          // additions round. The order of the rows therefore decides the bits, and the comparison
          // below can ask for equality.
          double running = 0.0;
          for (int r = 0; r < n; ++r)
            if (groupOf[static_cast<std::size_t>(r)] == g)
              running += static_cast<double>(rows[static_cast<std::size_t>(r)][i]) * rows[static_cast<std::size_t>(r)][j];
          // The matrices lie one after another, each row by row. With k = 4, element (2, 3) of
          // group 1 is at (1 * 4 + 2) * 4 + 3 = 27.
          if (grams[(static_cast<std::size_t>(g) * k + i) * k + j] != running) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "a row outside the groups is left out, both triangles are filled";
  }
}

TEST_F(PcaGramPathTest, ColumnProductsAreRunningSumsOfRoundedProducts) {
  // One block of rows, so that each product is one running sum in the order
  // of the rows: each term t x rounded to double, then added (no fused
  // multiply-add, no other order), alone and beside the Gram matrices, at
  // widths short of, at and past a group of four. Rows outside every group
  // still count in the products.
  for (int k : {1, 3, 4, 5, 7, 20, 33}) {
    SCOPED_TRACE(testing::Message() << "k = " << k);
    const int n = 1500, groups = 3;
    const Matrix x = Noise(n, k, 15u + static_cast<unsigned>(k));
    const std::vector<const float*> rows = RowsOf(x);
    // One row of n values serves as the vector. It is one-based like any matrix row, hence t[r +
    // 1] in the reference sum and GetVector() + 1 in the calls.
    const Vector t = Noise(1, n, 16u)[1];
    std::vector<int> groupOf(static_cast<std::size_t>(n));
    // Rows 3, 10, 17 and so on are in no group. The reference loop below has no test of the group,
    // so a combined kernel that skipped these rows in the products as well would fail.
    for (int r = 0; r < n; ++r) groupOf[static_cast<std::size_t>(r)] = r % 7 == 3 ? -1 : r % groups;
    std::vector<double> running(static_cast<std::size_t>(k), 0.0);
    for (int r = 0; r < n; ++r) {
      const double factor = t[r + 1];
      for (int j = 0; j < k; ++j) {
        // The volatile store makes the product a double of its own before it is added, which keeps
        // the compiler from contracting the multiplication and the addition of the reference into
        // one operation.
        volatile double term = factor * static_cast<double>(rows[static_cast<std::size_t>(r)][j]);
        running[static_cast<std::size_t>(j)] += term;
      }
    }
    std::vector<double> alone(static_cast<std::size_t>(k)), beside(static_cast<std::size_t>(k));
    std::vector<double> grams(static_cast<std::size_t>(groups) * k * k);
    NCColumnsTimesVector(rows.data(), n, k, t.GetVector() + 1, alone.data());
    NCColumnGramsByGroupAndTimesVector(rows.data(), n, k, groupOf.data(), groups, grams.data(), t.GetVector() + 1,
                                       beside.data());
    // memcmp compares the stored bits, which is stricter than == on doubles: it also tells -0.0
    // from 0.0.
    EXPECT_EQ(std::memcmp(running.data(), alone.data(), sizeof(double) * running.size()), 0);
    EXPECT_EQ(std::memcmp(running.data(), beside.data(), sizeof(double) * running.size()), 0);
  }
}

TEST_F(PcaGramPathTest, ColumnGramsAndProductsGiveTheSameBitsForAnyThreadCount) {
  // Tall enough for many blocks of rows, with a short last one.
  const int n = 150001, k = 13;
  const Matrix x = Noise(n, k, 77u);
  const std::vector<const float*> rows = RowsOf(x);
  const Vector t = Noise(1, n, 78u)[1];
  // The results on one thread are the reference for the larger counts below; they are themselves
  // checked against wider sums at the end of the test.
  UseThreadCount(1);
  std::vector<double> one(static_cast<std::size_t>(k) * k), oneU(static_cast<std::size_t>(k));
  // With no group array and a group count of 1, every row goes into a single k by k matrix.
  NCColumnGramsByGroup(rows.data(), n, k, nullptr, 1, one.data());
  NCColumnsTimesVector(rows.data(), n, k, t.GetVector() + 1, oneU.data());
  for (int threads : {3, 8}) {
    UseThreadCount(threads);
    std::vector<double> many(one.size()), manyU(oneU.size());
    NCColumnGramsByGroup(rows.data(), n, k, nullptr, 1, many.data());
    NCColumnsTimesVector(rows.data(), n, k, t.GetVector() + 1, manyU.data());
    EXPECT_EQ(std::memcmp(one.data(), many.data(), sizeof(double) * one.size()), 0) << threads << " threads";
    EXPECT_EQ(std::memcmp(oneU.data(), manyU.data(), sizeof(double) * oneU.size()), 0) << threads << " threads";
  }
  // Near the exact sums.
  for (int i = 0; i < k; ++i) {
    // Column i is paired with column (i + 5) % 13, one element off the diagonal in each row of the
    // matrix. For i = 0 to 7 it lies in the upper triangle; from i = 8 it wraps into the lower
    // one, as 8 + 5 gives column 0. The tolerances grow with the column's own sum of squares.
    long double exact = 0.0L, exactU = 0.0L, scale = 0.0L;
    for (int r = 0; r < n; ++r) {
      const long double xi = rows[static_cast<std::size_t>(r)][i];
      exact += xi * rows[static_cast<std::size_t>(r)][(i + 5) % k];
      exactU += xi * t[r + 1];
      scale += xi * xi;
    }
    EXPECT_NEAR(one[static_cast<std::size_t>(i) * k + (i + 5) % k], static_cast<double>(exact), 1e-13 * scale);
    EXPECT_NEAR(oneU[static_cast<std::size_t>(i)], static_cast<double>(exactU), 1e-12 * scale);
  }
}

TEST_F(PcaGramPathTest, GramsAndProductsFromOneReadHaveTheBitsOfEachAlone) {
  // Many blocks of rows with a short last one; groups with rows left out of
  // every group, which still count in the products.
  const int n = 150001;
  for (int k : {1, 5, 13}) {
    for (int groups : {1, 7}) {
      SCOPED_TRACE(testing::Message() << k << " columns, " << groups << " groups");
      const Matrix x = Noise(n, k, 90u + static_cast<unsigned>(k));
      const std::vector<const float*> rows = RowsOf(x);
      const Vector t = Noise(1, n, 91u)[1];
      std::vector<int> groupOf(static_cast<std::size_t>(n));
      // Rows left out are marked here with the number just past the last group, where other tests
      // use -1, so both sides of the valid range are covered. With one group, the rows not
      // divisible by 11 all go to group 0.
      for (int r = 0; r < n; ++r) groupOf[static_cast<std::size_t>(r)] = r % 11 == 0 ? groups : r % groups;
      const std::size_t size = static_cast<std::size_t>(k) * k * groups;
      std::vector<double> grams(size), u(static_cast<std::size_t>(k)), fusedGrams(size), fusedU(u.size());
      NCColumnGramsByGroup(rows.data(), n, k, groupOf.data(), groups, grams.data());
      NCColumnsTimesVector(rows.data(), n, k, t.GetVector() + 1, u.data());
      // The combined call gets the same rows, groups and vector as the two calls above, so any
      // difference in the bits comes from doing both sums in one read.
      NCColumnGramsByGroupAndTimesVector(rows.data(), n, k, groupOf.data(), groups, fusedGrams.data(),
                                         t.GetVector() + 1, fusedU.data());
      EXPECT_EQ(std::memcmp(grams.data(), fusedGrams.data(), sizeof(double) * size), 0);
      EXPECT_EQ(std::memcmp(u.data(), fusedU.data(), sizeof(double) * u.size()), 0);
    }
  }
}

TEST_F(PcaGramPathTest, RowProductsWithLanesAreFusedSumsInTheOrderOfTheColumns) {
  for (int lanes : {4, 8, 12}) {
    SCOPED_TRACE(testing::Message() << lanes << " lanes");
    const int n = 37, k = 21;
    const Matrix x = Noise(n, k, 9u);
    const Matrix v = Noise(k, lanes, 10u);
    std::vector<double> vectors(static_cast<std::size_t>(k) * lanes);
    // The vectors are interleaved: the values of all lanes for column j stand side by side at j *
    // lanes. Dividing by 3.0 fills the low bits of the doubles, so the products with the table no
    // longer fit a double exactly and a fused sum can be told from one that rounds each product.
    for (int j = 0; j < k; ++j)
      for (int l = 0; l < lanes; ++l) vectors[static_cast<std::size_t>(j) * lanes + l] = v[j + 1][l + 1] / 3.0;
    const std::vector<const float*> rows = RowsOf(x);
    std::vector<double> out(static_cast<std::size_t>(n - 5) * lanes);
    // The range starts at row 5, and the output is counted from there: row 5 is written at index
    // 0, and 37 - 5 = 32 rows of lanes are filled.
    NCRowsTimesLanes(rows.data(), 5, n, k, vectors.data(), lanes, out.data());
    int wrong = 0;
    for (int r = 5; r < n; ++r)
      for (int l = 0; l < lanes; ++l) {
        double s = 0.0;
        // std::fma rounds once per step, after the addition. The columns must be taken in
        // ascending order, as another order may round differently.
        for (int j = 0; j < k; ++j)
          s = std::fma(static_cast<double>(rows[static_cast<std::size_t>(r)][j]), vectors[static_cast<std::size_t>(j) * lanes + l], s);
        if (out[static_cast<std::size_t>(r - 5) * lanes + l] != s) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PcaGramPathTest, GramIterationGivesTheDirectComponentsOnTallTables) {
  struct Shape {
    int rows, columns;
  };
  // Some of these tables have fewer rows than the automatic choice asks for, so Always is needed
  // to put them on the Gram path.
  const Shape shapes[] = {{400, 3}, {900, 8}, {5000, 20}, {3000, 64}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.rows << " x " << s.columns);
    const Matrix x = ThreeDirectionTable(s.rows, s.columns, 300u + static_cast<unsigned>(s.columns));
    const TallFit direct = FitOnTallPath(x, 3, NCPCA::TallPath::Never);
    const TallFit gram = FitOnTallPath(x, 3, NCPCA::TallPath::Always);
    // Without these two checks the comparison could pass with both fits on the same path and prove
    // nothing.
    EXPECT_EQ(direct.usedGram, std::vector<bool>(3, false));
    EXPECT_EQ(gram.usedGram, std::vector<bool>(3, true));
    // The same iteration: it stops after the same number of steps, and the
    // components agree well inside what the stop test allows.
    EXPECT_EQ(gram.iterations, direct.iterations);
    ExpectRowsRelativelyNear(gram.P, direct.P, 1e-5, "loadings");
    ExpectRowsRelativelyNear(gram.T, direct.T, 1e-5, "scores");
    // Residuals are what subtraction leaves, so the same small differences weigh more against them
    // than against loadings or scores; the tolerance is ten times wider.
    ExpectRowsRelativelyNear(gram.E, direct.E, 1e-4, "residuals");
  }
}

TEST_F(PcaGramPathTest, GramIterationKeepsTheStopTestAndTheLimit) {
  // Close components converge slowly from the start column: the limit ends
  // the iteration on both paths after as many steps, and a component that
  // stands clear stops on the test.
  const Matrix slow = ThreeDirectionTable(2000, 10, 41u, 5.0f, 4.9f, 4.8f, 0.5f);
  // A limit of 3 cuts the iteration short, while 200 leaves it room to stop on its test.
  for (int limit : {3, 200}) {
    SCOPED_TRACE(testing::Message() << "limit " << limit);
    const TallFit direct = FitOnTallPath(slow, 2, NCPCA::TallPath::Never, limit);
    const TallFit gram = FitOnTallPath(slow, 2, NCPCA::TallPath::Always, limit);
    EXPECT_EQ(gram.iterations, direct.iterations);
    for (int used : gram.iterations) EXPECT_LE(used, limit);
    // Exactly 3 steps for both components shows that the limit counts anew for each component and
    // is not shared over the fit.
    if (limit == 3) {
      EXPECT_EQ(gram.iterations, std::vector<int>({3, 3}));
    }
    // After three steps both paths have gone through the same few roundings and must still be
    // close. A long run on nearly equal components leaves their directions weakly determined, so
    // small differences may turn the loadings further.
    ExpectRowsRelativelyNear(gram.P, direct.P, limit == 3 ? 1e-5 : 1e-3, "loadings");
  }
}

TEST_F(PcaGramPathTest, AutomaticChoiceTakesTheGramMatrixOnlyWhereItSuits) {
  // Both bounds are inclusive: 4096 rows and 64 columns still suit, while 4095 rows or 65 columns
  // do not, however favourable the other dimension is.
  EXPECT_TRUE(PCAGramIteration::Suits(120000, 20));
  EXPECT_TRUE(PCAGramIteration::Suits(4096, 64));
  EXPECT_FALSE(PCAGramIteration::Suits(4095, 20)) << "small tables keep the direct iteration";
  EXPECT_FALSE(PCAGramIteration::Suits(100000, 65)) << "wide tables keep it too";
  EXPECT_FALSE(PCAGramIteration::Suits(5000, 400));
  // On a table that suits, Automatic gives the Gram path's bits.
  const Matrix x = ThreeDirectionTable(4500, 12, 51u);
  // 4500 rows lie above the bound of 4096, and the 4000 rows of the last check lie below it, so
  // the two tables show the automatic choice going each way.
  const TallFit automatic = FitOnTallPath(x, 2, NCPCA::TallPath::Automatic);
  const TallFit gram = FitOnTallPath(x, 2, NCPCA::TallPath::Always);
  EXPECT_EQ(automatic.usedGram, std::vector<bool>(2, true));
  EXPECT_TRUE(SameBits(automatic.P, gram.P) && SameBits(automatic.T, gram.T));
  // The braces build a vector with the single element false, matching the one component fitted.
  EXPECT_EQ(FitOnTallPath(ThreeDirectionTable(4000, 12, 51u), 1, NCPCA::TallPath::Automatic).usedGram, std::vector<bool>{false});
}

TEST_F(PcaGramPathTest, GramIterationGivesTheSameBitsForAnyThreadCount) {
  const Matrix x = ThreeDirectionTable(60000, 15, 61u);
  UseThreadCount(1);
  const TallFit one = FitOnTallPath(x, 3, NCPCA::TallPath::Always);
  for (int threads : {2, 8}) {
    UseThreadCount(threads);
    const TallFit many = FitOnTallPath(x, 3, NCPCA::TallPath::Always);
    EXPECT_TRUE(SameBits(many.P, one.P)) << threads << " threads";
    EXPECT_TRUE(SameBits(many.T, one.T)) << threads << " threads";
  }
}

TEST_F(PcaGramPathTest, MissingCellsTakeTheDirectIteration) {
  const Matrix x = WithMissing(ThreeDirectionTable(900, 8, 71u), 13);
  const TallFit direct = FitOnTallPath(x, 2, NCPCA::TallPath::Never);
  // Always is a request that missing cells overrule: the fit falls back without failing and says
  // so through UsedGramMatrix.
  const TallFit asked = FitOnTallPath(x, 2, NCPCA::TallPath::Always);
  EXPECT_EQ(asked.usedGram, std::vector<bool>(2, false));
  EXPECT_TRUE(SameBits(asked.P, direct.P) && SameBits(asked.T, direct.T));
}

}  // namespace

TEST_F(PcaGramPathTest, ComponentsGramsByCrossValidationGroupServeItsRounds) {
  const int n = 5000, k = 12, G = 7;
  const Matrix x = ThreeDirectionTable(n, k, 77u);
  // Group numbers run from 0 to G - 1, but the vector is indexed from 1, so observation i + 1
  // gives the group of row i.
  const NCIntegralVector<int, -99> groups = GetDeafultCVGroupsVector(n, G);
  // Set directly, since this test steps two models side by side instead of using the helper; the
  // fixture's teardown restores it.
  NCPCA::SetTallPath(NCPCA::TallPath::Always);
  NCPCA withGroups(&x, 200), alone(&x, 200);
  // Only this model is told the groups, and before its first component; the other is the control
  // that never has matrices to hand over.
  withGroups.SetGramObservationGroups(groups, G);
  for (int a = 1; a <= 2; ++a) {
    SCOPED_TRACE(a);
    withGroups.NextComponentQuietly(nullptr, 0, nullptr);
    alone.NextComponentQuietly(nullptr, 0, nullptr);
    ASSERT_TRUE(withGroups.UsedGramMatrix());
    EXPECT_EQ(withGroups.GetIterations(), alone.GetIterations());
    ExpectRowsRelativelyNear(*withGroups.GetPprim(), *alone.GetPprim(), 1e-6, "loadings");

    // The matrices are those of the residuals the rounds work on, and only
    // for the groups they were formed by.
    const std::vector<double>* grams = withGroups.GroupGrams(groups, G);
    ASSERT_NE(grams, nullptr);
    std::vector<double> expected(static_cast<std::size_t>(G) * k * k);
    std::vector<int> groupOf(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) groupOf[static_cast<std::size_t>(i)] = groups[i + 1];
    // The component is not removed until the end of the turn, so GetResiduals still returns the
    // table it was fitted to. That is the table the matrices must describe, and the same kernel
    // then gives equal doubles.
    const std::vector<const float*> rows = RowsOf(*withGroups.GetResiduals());
    NCColumnGramsByGroup(rows.data(), n, k, groupOf.data(), G, expected.data());
    EXPECT_TRUE(*grams == expected);
    // Three reasons for a null: no groups were ever set, the group count differs, or the
    // assignment differs.
    EXPECT_EQ(alone.GroupGrams(groups, G), nullptr);
    EXPECT_EQ(withGroups.GroupGrams(groups, G - 1), nullptr);
    NCIntegralVector<int, -99> other = groups;
    // Moving a single observation is enough to be refused. The remainder keeps the number valid,
    // so that group 6 becomes 0 and the refusal comes from the difference, not from the range.
    other(1) = (groups[1] + 1) % G;
    EXPECT_EQ(withGroups.GroupGrams(other, G), nullptr);

    // The rounds give the same figures with the matrices handed over as
    // when they form them.
    PCACrossValidation given(&withGroups, G, &groups, nullptr), formed(&alone, G, &groups, nullptr);
    const Vector reference(k, 1.0f);
    given.NextComponent(reference, nullptr);
    formed.NextComponent(reference, nullptr);
    EXPECT_NEAR(given.GetQ2Tot(), formed.GetQ2Tot(), 1e-5);
    ExpectRowsRelativelyNear(given.GetPSet(), formed.GetPSet(), 1e-5, "round loadings");
    ExpectRowsRelativelyNear(given.GetTSet(), formed.GetTSet(), 1e-5, "round scores");

    withGroups.CalculateResiduals();
    alone.CalculateResiduals();
    EXPECT_EQ(withGroups.GroupGrams(groups, G), nullptr) << "the residuals changed";
  }
  // Groups that leave an observation out of every group are not taken.
  NCIntegralVector<int, -99> outside = groups;
  // G is one past the last valid number. One such observation makes the whole assignment unusable,
  // yet the component is still fitted.
  outside(3) = G;
  withGroups.SetGramObservationGroups(outside, G);
  withGroups.NextComponentQuietly(nullptr, 0, nullptr);
  EXPECT_EQ(withGroups.GroupGrams(outside, G), nullptr);
}

TEST_F(PcaGramPathTest, CrossValidationWithoutResidualsHasTheBitsOfTheSeparatePasses) {
  // The model's fit keeps the Q2 figures alone: the rounds' scores and the
  // prediction's sums then come from one read of the residuals, which must
  // give what the scores' pass and the prediction's pass give, on any
  // number of threads.
  const int n = 6000, k = 12, G = 7;
  const Matrix x = ThreeDirectionTable(n, k, 91u);
  const Vector reference(k, 1.0f);
  // Forces the rounds onto Gram matrices, without which PredictedInRounds could not be compared as
  // below; the teardown undoes it.
  PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Gram);
  // The rounds' results for one component, kept to compare thread counts. q2 holds the total, the
  // cumulative total and then one value per variable: 2 + 12 = 14 floats.
  struct Figures {
    Matrix P, T;
    std::vector<float> q2;
  };
  std::vector<std::vector<Figures>> byThreads;
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    UseThreadCount(threads);
    // Each variant has its own model, and the two advance in step, so neither can disturb the
    // residuals the other works on.
    NCPCA separate(&x, 200), fused(&x, 200);
    // The previous component's cross-validations, kept because the next ones start from their
    // cumulative figures. Each variant continues its own chain, so a difference would carry on
    // into later components.
    std::unique_ptr<PCACrossValidation> before, after;
    std::vector<Figures> figures;
    for (int a = 1; a <= 3; ++a) {
      SCOPED_TRACE(a);
      separate.NextComponentQuietly(nullptr, 0, nullptr);
      fused.NextComponentQuietly(nullptr, 0, nullptr);
      std::unique_ptr<PCACrossValidation> one, two;
      // The first component has no earlier figures to continue from and uses the shorter
      // constructor.
      if (a == 1) {
        one = std::make_unique<PCACrossValidation>(&separate, G, nullptr, nullptr);
        two = std::make_unique<PCACrossValidation>(&fused, G, nullptr, nullptr);
      } else {
        one = std::make_unique<PCACrossValidation>(&separate, before->GetQ2TotCum(), before->GetQ2XVarCum(), G,
                                                   nullptr, nullptr);
        two = std::make_unique<PCACrossValidation>(&fused, after->GetQ2TotCum(), after->GetQ2XVarCum(), G, nullptr,
                                                   nullptr);
      }
      // The one setting in which the two variants differ; it has to be made before NextComponent,
      // which does the work.
      two->SetFormResiduals(false);
      one->NextComponent(reference, nullptr);
      two->NextComponent(reference, nullptr);
      ASSERT_TRUE(one->UsedGramMatrices());
      ASSERT_TRUE(two->UsedGramMatrices());
      // Shows that the two objects really took different routes; equal figures alone would not.
      EXPECT_FALSE(one->PredictedInRounds());
      EXPECT_TRUE(two->PredictedInRounds());
      EXPECT_TRUE(SameBits(one->GetPSet(), two->GetPSet()));
      EXPECT_TRUE(SameBits(one->GetTSet(), two->GetTSet()));
      const std::vector<float> q2One = {one->GetQ2Tot(), one->GetQ2TotCum()};
      const std::vector<float> q2Two = {two->GetQ2Tot(), two->GetQ2TotCum()};
      EXPECT_EQ(std::memcmp(q2One.data(), q2Two.data(), sizeof(float) * 2), 0);
      EXPECT_EQ(std::memcmp(one->GetQ2XVar().GetVector() + 1, two->GetQ2XVar().GetVector() + 1, sizeof(float) * k), 0);
      EXPECT_EQ(
          std::memcmp(one->GetQ2XVarCum().GetVector() + 1, two->GetQ2XVarCum().GetVector() + 1, sizeof(float) * k),
          0);
      // With the residuals not formed, the table has its full size but every cell is missing: 6000
      // * 12 = 72000.
      EXPECT_EQ(two->GetXPredResiduals().GetNumMisVal(), n * k);
      Figures f{two->GetPSet(), two->GetTSet(), q2Two};
      for (int j = 1; j <= k; ++j) f.q2.push_back(two->GetQ2XVar()[j]);
      figures.push_back(f);
      separate.CalculateResiduals();
      fused.CalculateResiduals();
      // The move destroys the previous component's object, whose cumulative figures the
      // constructors above have already read.
      before = std::move(one);
      after = std::move(two);
    }
    byThreads.push_back(figures);
  }
  // Entry 0 was computed with one thread and entry 1 with three; a counts components from 0 here.
  for (std::size_t a = 0; a < byThreads[0].size(); ++a) {
    EXPECT_TRUE(SameBits(byThreads[0][a].P, byThreads[1][a].P));
    EXPECT_TRUE(SameBits(byThreads[0][a].T, byThreads[1][a].T));
    EXPECT_TRUE(byThreads[0][a].q2 == byThreads[1][a].q2);
  }
}

TEST_F(PcaGramPathTest, RemovingAComponentCanSumWhatIsLeftWithTheBitsOfASeparateRead) {
  struct Case {
    const char* what;
    bool missing;
  };
  const Case cases[] = {{"complete", false}, {"with missing cells", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Matrix x = ThreeDirectionTable(3000, 20, 41u);
    if (c.missing) x = WithMissing(x, 37);
    NCPCA summing(&x, 200), plain(&x, 200);
    // Asked for before the first removal, since the sums are formed while CalculateResiduals runs.
    summing.SetFormResidualSquares(true);
    for (int a = 1; a <= 2; ++a) {
      summing.NextComponentQuietly(nullptr, 0, nullptr);
      plain.NextComponentQuietly(nullptr, 0, nullptr);
      summing.CalculateResiduals();
      plain.CalculateResiduals();
      EXPECT_EQ(plain.GetResidualSquares(), nullptr);
      const Matrix& E = *summing.GetResiduals();
      // Forming the sums on the way must not change the residuals themselves, whether or not cells
      // are missing.
      ASSERT_TRUE(SameBits(E, *plain.GetResiduals()));
      const Matrix::Squares* squares = summing.GetResidualSquares();
      // With missing cells no sums are offered, even though they were asked for, so a reader must
      // be ready for null and do its own pass. The loop goes on to check this for the second
      // component too.
      if (c.missing) {
        EXPECT_EQ(squares, nullptr);
        continue;
      }
      ASSERT_NE(squares, nullptr);
      std::vector<double> columns, rows;
      // The reference is a separate read of the same residuals. The sums are compared with ==, so
      // they must be equal and not just near.
      ASSERT_TRUE(E.GetColumnsAndRowsSS(columns, rows));
      EXPECT_TRUE(squares->columns == columns);
      EXPECT_TRUE(squares->rows == rows);
      // A reader that keeps the rows' sums takes them over; the columns'
      // stay for the next component's start.
      std::vector<double> taken;
      // Taking empties the rows' sums in the model, so they can be taken once per removal: the
      // second call below returns false. The next CalculateResiduals forms them again, as the
      // second turn of the loop shows.
      ASSERT_TRUE(summing.TakeResidualRowSquares(taken));
      EXPECT_TRUE(taken == rows);
      EXPECT_TRUE(summing.GetResidualSquares()->rows.empty());
      EXPECT_TRUE(summing.GetResidualSquares()->columns == columns);
      EXPECT_FALSE(summing.TakeResidualRowSquares(taken));
    }
  }
}
