// PCA on the observations' kernel matrix (E E') against the direct NIPALS
// iteration over E: the same components to rounding on complete tables of
// many shapes, the same bits for any number of threads, and tables with
// missing cells left to the direct iteration bit for bit. Also the row
// inner products that form the kernel matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/RowGram.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/tests/ProjectionTestSupport.h"

using NCMultiThreading::ThreadingControl;
using projectiontest::Matrix;
using projectiontest::ExpectRowsRelativelyNear;
using projectiontest::Noise;
using projectiontest::SameBits;
using projectiontest::ThreeDirectionTable;
using projectiontest::Vector;
using projectiontest::WithMissing;

namespace {

// Restores the process-wide path choice and threading state.
struct PcaKernelMatrixTest : ::testing::Test {
  void TearDown() override {
    NCPCA::SetWidePath(NCPCA::WidePath::Automatic);
    ThreadingControl::Reset();
  }
};

struct KernelFit {
  Matrix P, T, E;
  std::vector<int> iterations;
  std::vector<bool> usedKernel;
};

KernelFit FitComponents(const Matrix& x, int components, NCPCA::WidePath path) {
  NCPCA::SetWidePath(path);
  NCPCA pca(&x, 200);
  KernelFit fit;
  for (int a = 1; a <= components; ++a) {
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    fit.iterations.push_back(pca.GetIterations());
    fit.usedKernel.push_back(pca.UsedKernelMatrix());
    pca.CalculateResiduals();
  }
  fit.P = *pca.GetPprim();
  fit.T = *pca.GetTprim();
  fit.E = *pca.GetResiduals();
  return fit;
}

TEST_F(PcaKernelMatrixTest, KernelMatrixGivesTheDirectComponentsOnCompleteTables) {
  struct Shape {
    int rows, columns;
  };
  // Short tails of the tiles and of the runs of four, more variables than
  // observations by a little and by much, and one taller than wide.
  const Shape shapes[] = {{3, 14}, {7, 29}, {15, 61}, {16, 64}, {20, 81}, {49, 197}, {97, 403}, {60, 40}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.rows << " x " << s.columns);
    const Matrix x = ThreeDirectionTable(s.rows, s.columns, 40u + static_cast<unsigned>(s.rows));
    const int components = std::min(3, s.rows - 1);
    const KernelFit direct = FitComponents(x, components, NCPCA::WidePath::Never);
    const KernelFit kernel = FitComponents(x, components, NCPCA::WidePath::Always);
    for (int a = 0; a < components; ++a) {
      EXPECT_FALSE(direct.usedKernel[static_cast<std::size_t>(a)]);
      EXPECT_TRUE(kernel.usedKernel[static_cast<std::size_t>(a)]) << "component " << a + 1;
    }
    EXPECT_EQ(kernel.iterations, direct.iterations);
    ExpectRowsRelativelyNear(kernel.P, direct.P, 1e-5, "loadings");
    ExpectRowsRelativelyNear(kernel.T, direct.T, 1e-5, "scores");
    for (int a = 1; a <= components; ++a) {
      const double tt = NCDotComplete(kernel.T[a].GetVector(), kernel.T[a].GetVector(), s.rows);
      const double ttDirect = NCDotComplete(direct.T[a].GetVector(), direct.T[a].GetVector(), s.rows);
      EXPECT_NEAR(tt, ttDirect, 1e-5 * ttDirect) << "eigenvalue " << a;
    }
    // Residuals relative to the table they came from.
    double scale = 0.0, worst = 0.0;
    for (int i = 1; i <= s.rows; ++i)
      for (int j = 1; j <= s.columns; ++j) {
        scale = std::max(scale, std::fabs(static_cast<double>(x[i][j])));
        worst = std::max(worst, std::fabs(static_cast<double>(kernel.E[i][j]) - direct.E[i][j]));
      }
    EXPECT_LE(worst, 1e-5 * scale) << "residuals";
  }
}

TEST_F(PcaKernelMatrixTest, KernelMatrixGivesTheSameBitsForAnyThreadCount) {
  // Several tiles of the kernel matrix and several tasks of its products.
  const Matrix x = ThreeDirectionTable(150, 620, 7u);
  ThreadingControl::SetThreadingIsOn(false);
  const KernelFit one = FitComponents(x, 3, NCPCA::WidePath::Always);
  ASSERT_TRUE(one.usedKernel[0]);
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    ThreadingControl::SetNumberOfProcessors(threads);
    ThreadingControl::SetThreadingIsOn(true);
    const KernelFit many = FitComponents(x, 3, NCPCA::WidePath::Always);
    EXPECT_EQ(many.iterations, one.iterations);
    EXPECT_TRUE(SameBits(many.P, one.P));
    EXPECT_TRUE(SameBits(many.T, one.T));
    EXPECT_TRUE(SameBits(many.E, one.E));
  }
}

TEST_F(PcaKernelMatrixTest, MissingCellsAndLeftOutVariablesTakeTheDirectIteration) {
  const Matrix complete = ThreeDirectionTable(24, 130, 11u);
  const Matrix x = WithMissing(complete, 17);
  ASSERT_GT(x.GetNumMisVal(), 0);
  const KernelFit direct = FitComponents(x, 3, NCPCA::WidePath::Never);
  const KernelFit asked = FitComponents(x, 3, NCPCA::WidePath::Always);
  for (bool used : asked.usedKernel) EXPECT_FALSE(used);
  EXPECT_EQ(asked.iterations, direct.iterations);
  EXPECT_TRUE(SameBits(asked.P, direct.P));
  EXPECT_TRUE(SameBits(asked.T, direct.T));
  EXPECT_TRUE(SameBits(asked.E, direct.E));

  // A component with a left-out group of variables is the direct one too;
  // removing it leaves those variables missing, so the kernel matrix formed
  // for the first component is not used again.
  NCPCA::Groups groups(complete.SizeColumns(), 0);
  for (int j = 1; j <= complete.SizeColumns(); j += 5) groups(j) = 1;
  Matrix results[2];
  for (int pass = 0; pass < 2; ++pass) {
    NCPCA::SetWidePath(pass == 0 ? NCPCA::WidePath::Never : NCPCA::WidePath::Always);
    NCPCA pca(&complete, 200);
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    pca.CalculateResiduals();
    pca.NextComponentQuietly(&groups, 1, nullptr);
    EXPECT_FALSE(pca.UsedKernelMatrix());
    pca.CalculateResiduals();
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    EXPECT_FALSE(pca.UsedKernelMatrix());
    results[pass] = *pca.GetTprim();
  }
  ExpectRowsRelativelyNear(results[1], results[0], 1e-5, "scores after a left-out group");
}

TEST_F(PcaKernelMatrixTest, KernelMatrixFollowsTheResidualsWhenAComponentIsRemovedTwice) {
  // The second removal is no regression on the loadings any more: the
  // kernel matrix must be formed again from the residuals.
  const Matrix x = ThreeDirectionTable(30, 150, 5u);
  Matrix results[2];
  for (int pass = 0; pass < 2; ++pass) {
    NCPCA::SetWidePath(pass == 0 ? NCPCA::WidePath::Never : NCPCA::WidePath::Always);
    NCPCA pca(&x, 200);
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    pca.CalculateResiduals();
    pca.CalculateResiduals();
    pca.NextComponentQuietly(nullptr, 0, nullptr);
    EXPECT_EQ(pca.UsedKernelMatrix(), pass == 1);
    results[pass] = *pca.GetTprim();
  }
  ExpectRowsRelativelyNear(results[1], results[0], 1e-5, "scores after a double removal");
}

TEST_F(PcaKernelMatrixTest, RowInnerProductsAreExactSumsInEitherForm) {
  // Rows long enough for several column slices, and tails of four.
  const int n = 53, k = 1031;
  const Matrix x = Noise(n, k, 3u);
  std::vector<const float*> rows(n);
  for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = x[i + 1].GetVector() + 1;
  std::vector<double> vector(static_cast<std::size_t>(n) * n), plain(vector.size());
  NCRowGram(rows.data(), n, k, vector.data());
  NCRowGramPortable(rows.data(), n, k, plain.data());
  EXPECT_EQ(std::memcmp(vector.data(), plain.data(), sizeof(double) * vector.size()), 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      long double exact = 0.0L;
      for (int c = 0; c < k; ++c)
        exact += static_cast<long double>(rows[static_cast<std::size_t>(i)][c]) * rows[static_cast<std::size_t>(j)][c];
      const double got = vector[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
      EXPECT_NEAR(got, static_cast<double>(exact), 1e-12 * k) << i << ", " << j;
      EXPECT_EQ(got, vector[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)]);
    }
}

TEST_F(PcaKernelMatrixTest, RowInnerProductsAreRunningSumsOverTheColumnsForAnyBlockingAndThreadCount) {
  struct Shape {
    int rows, columns;
  };
  // Rows past the register blocks (6 and 8) and the tiles (96), columns
  // past the slices (256), and a single row or column.
  const Shape shapes[] = {{1, 1}, {2, 1}, {5, 3}, {6, 8}, {13, 255}, {53, 1031}, {97, 300}, {200, 517}};
  for (const Shape& s : shapes) {
    const int n = s.rows, k = s.columns;
    SCOPED_TRACE(testing::Message() << n << " x " << k);
    const Matrix x = Noise(n, k, 3u + static_cast<unsigned>(n));
    std::vector<const float*> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = x[i + 1].GetVector() + 1;
    const std::size_t cells = static_cast<std::size_t>(n) * n;
    ThreadingControl::SetThreadingIsOn(false);
    std::vector<double> vector(cells), plain(cells);
    NCRowGram(rows.data(), n, k, vector.data());
    NCRowGramPortable(rows.data(), n, k, plain.data());
    EXPECT_EQ(std::memcmp(vector.data(), plain.data(), sizeof(double) * cells), 0);
    for (int threads : {2, 3, 8}) {
      ThreadingControl::SetNumberOfProcessors(threads);
      ThreadingControl::SetThreadingIsOn(true);
      std::vector<double> many(cells);
      NCRowGram(rows.data(), n, k, many.data());
      EXPECT_EQ(std::memcmp(vector.data(), many.data(), sizeof(double) * cells), 0) << threads << " threads";
    }
    ThreadingControl::Reset();
    int wrong = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // The documented order: one running sum over the columns.
        const float* u = rows[static_cast<std::size_t>(i)];
        const float* v = rows[static_cast<std::size_t>(j)];
        double running = 0.0;
        for (int c = 0; c < k; ++c) running += static_cast<double>(u[c]) * static_cast<double>(v[c]);
        const double got = vector[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
        if (got != running || got != vector[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)]) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
