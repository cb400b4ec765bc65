// The block start of PCA components: its starts lie along the components,
// a fit started from them reaches the same components (signs included) in
// fewer iterations, and tables it is not made for fit as without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCABlockStart.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/tests/ProjectionTestSupport.h"

using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Vector;

namespace {

// Restores the process-wide switch when the test ends.
class BlockStartGuard {
 public:
  BlockStartGuard() : m_on(NCPCA::GetBlockStart()) {}
  ~BlockStartGuard() { NCPCA::SetBlockStart(m_on); }

 private:
  bool m_on;
};

// Five components; the iterations they took in all.
int FitFiveComponents(NCPCA& pca, bool blockStart) {
  NCPCA::SetBlockStart(blockStart);
  int iterations = 0;
  for (int a = 1; a <= 5; ++a) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    iterations += pca.GetIterations();
    pca.CalculateResiduals();
  }
  return iterations;
}

double ScoreCosine(const Vector& a, const Vector& b) {
  return ProjectionKernels::DotPresent(a, b) /
         std::sqrt(ProjectionKernels::DotPresent(a, a) * ProjectionKernels::DotPresent(b, b));
}

// Five latent directions of falling weight over noise.
Matrix FiveDirections(int rows, int columns) {
  const Matrix scores = projectiontest::Noise(rows, 5, 21);
  const Matrix loadings = projectiontest::Noise(5, columns, 22);
  const Matrix noise = projectiontest::Noise(rows, columns, 23);
  const float weight[5] = {10.0f, 7.0f, 5.0f, 3.5f, 2.5f};
  Matrix x(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      float v = 0.3f * noise[i][j];
      for (int a = 0; a < 5; ++a) v += weight[a] * scores[i][a + 1] * loadings[a + 1][j];
      x(i, j, v);
    }
  return x;
}

}  // namespace

TEST(PCABlockStartTest, StartsLieAlongTheComponentsAndTheFitReachesTheSameOnes) {
  BlockStartGuard guard;
  const Matrix x = FiveDirections(400, 70);
  ASSERT_TRUE(PCABlockStart::Applies(x));
  NCPCA plain(&x, 500), started(&x, 500);
  const int plainIterations = FitFiveComponents(plain, false);
  const int startedIterations = FitFiveComponents(started, true);
  const std::vector<Vector> starts = PCABlockStart::StartScores(x);
  ASSERT_EQ(starts.size(), static_cast<std::size_t>(PCABlockStart::kOffered));
  for (int a = 1; a <= 5; ++a) {
    SCOPED_TRACE(a);
    EXPECT_GT(std::fabs(ScoreCosine(starts[static_cast<std::size_t>(a - 1)], (*plain.GetTprim())[a])), 0.999);
    // The same component, with the same sign as from the start column.
    const Vector& p = (*plain.GetPprim())[a];
    const Vector& q = (*started.GetPprim())[a];
    for (int j = 1; j <= x.SizeColumns(); ++j) ASSERT_NEAR(q[j], p[j], 2e-4) << j;
    const Vector& t = (*plain.GetTprim())[a];
    const Vector& u = (*started.GetTprim())[a];
    for (int i = 1; i <= x.SizeRows(); ++i) ASSERT_NEAR(u[i], t[i], 2e-3 * (1.0 + std::fabs(t[i]))) << i;
  }
  EXPECT_LT(startedIterations, plainIterations);
}

TEST(PCABlockStartTest, TablesItIsNotMadeForFitAsWithoutIt) {
  BlockStartGuard guard;
  Matrix gaps = FiveDirections(400, 70);
  gaps(7, 3, M);
  const Matrix small = FiveDirections(30, 70);
  for (const Matrix* x : {static_cast<const Matrix*>(&gaps), &small}) {
    EXPECT_FALSE(PCABlockStart::Applies(*x));
    EXPECT_TRUE(PCABlockStart::StartScores(*x).empty());
    NCPCA plain(x, 500), started(x, 500);
    EXPECT_EQ(FitFiveComponents(started, true), FitFiveComponents(plain, false));
    const Matrix& p = *plain.GetPprim();
    const Matrix& q = *started.GetPprim();
    for (int a = 1; a <= 5; ++a)
      EXPECT_EQ(std::memcmp(p[a].GetVector() + 1, q[a].GetVector() + 1, sizeof(float) * x->SizeColumns()), 0) << a;
  }
}
