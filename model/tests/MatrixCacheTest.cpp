// The cache of derived matrices: keys, replacement, and the project's
// cache state that switches it on and off.
#include <gtest/gtest.h>

#include "dataset/testing/MemoryProject.h"
#include "model/cache/MatrixCache.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// A project whose cache state a test switches.
class CachingProject : public MemoryProject {
public:
  bool GetCacheState() const override { return cacheOn; }
  bool cacheOn = true;
};

NCDataMatrix<float> FilledMatrix(int rows, int columns, float value) { return NCDataMatrix<float>(rows, columns, value); }

}  // namespace

TEST(MatrixIDTest, OrderIsTypeThenFirstThenSecond) {
  EXPECT_TRUE(MatrixID(2, MatrixID::Type(3), 0) < MatrixID(1, MatrixID::Type(4), 0));
  EXPECT_FALSE(MatrixID(1, MatrixID::Type(4), 0) < MatrixID(2, MatrixID::Type(3), 0));
  EXPECT_TRUE(MatrixID(1, MatrixID::RawXResiduals, 5) < MatrixID(2, MatrixID::RawXResiduals, 0));
  EXPECT_TRUE(MatrixID(2, MatrixID::RawXResiduals, 0) < MatrixID(2, MatrixID::RawXResiduals, 1));
  EXPECT_FALSE(MatrixID(2, MatrixID::RawXResiduals, 1) < MatrixID(2, MatrixID::RawXResiduals, 1));
  EXPECT_EQ(MatrixID(2, MatrixID::CVYPredictions, 1), MatrixID(2, MatrixID::CVYPredictions, 1));
  EXPECT_NE(MatrixID(2, MatrixID::CVYPredictions, 1), MatrixID(2, MatrixID::CVYPredictions, 2));
  MatrixID id(0, MatrixID::XLeverages);
  id = MatrixID(3, MatrixID::RMSEE, 4);
  EXPECT_EQ(id.GetFirst(), 3);
  EXPECT_EQ(id.GetType(), MatrixID::RMSEE);
  EXPECT_EQ(id.GetSecond(), 4);
  // The stored numbers of the kinds are fixed.
  EXPECT_EQ(static_cast<int>(MatrixID::RawXResiduals), 3);
  EXPECT_EQ(static_cast<int>(MatrixID::RegressionCoefficients), 22);
  EXPECT_EQ(static_cast<int>(MatrixID::O2PLSOrthoPCorrelation), 34);
}

TEST(MatrixCacheTest, KeepsACopyPerKeyUntilReplacedOrCleared) {
  CachingProject project;
  MatrixCache cache(&project);
  const MatrixID residuals(2, MatrixID::RawXResiduals);
  EXPECT_EQ(cache.GetCachedMatrix(residuals), nullptr);

  NCDataMatrix<float> m = FilledMatrix(3, 2, 1.5f);
  cache.CacheMatrix(residuals, &m);
  m(1, 1, 7.0f);  // the cache holds its own copy
  const NCDataMatrix<float>* cached = cache.GetCachedMatrix(residuals);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->SizeRows(), 3);
  EXPECT_EQ((*cached)[1][1], 1.5f);
  // The same matrix for the same key, again and again.
  EXPECT_EQ(cache.GetCachedMatrix(residuals), cached);

  // Keys that differ only in the second index are distinct.
  const NCDataMatrix<float> a = FilledMatrix(1, 1, 10.0f), b = FilledMatrix(1, 1, 20.0f);
  cache.CacheMatrix(MatrixID(2, MatrixID::CVYPredictions, 1), &a);
  cache.CacheMatrix(MatrixID(2, MatrixID::CVYPredictions, 2), &b);
  EXPECT_EQ((*cache.GetCachedMatrix(MatrixID(2, MatrixID::CVYPredictions, 1)))[1][1], 10.0f);
  EXPECT_EQ((*cache.GetCachedMatrix(MatrixID(2, MatrixID::CVYPredictions, 2)))[1][1], 20.0f);
  EXPECT_EQ(cache.GetCachedMatrix(MatrixID(3, MatrixID::CVYPredictions, 1)), nullptr);
  EXPECT_EQ(cache.Size(), 3u);

  // Storing under an existing key replaces the matrix.
  const NCDataMatrix<float> other = FilledMatrix(4, 4, -2.0f);
  cache.CacheMatrix(residuals, &other);
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(cache.GetCachedMatrix(residuals)->SizeRows(), 4);
  EXPECT_EQ((*cache.GetCachedMatrix(residuals))[4][4], -2.0f);

  cache.CacheMatrix(residuals, nullptr);  // nothing to keep
  EXPECT_NE(cache.GetCachedMatrix(residuals), nullptr);

  cache.ClearCache();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.GetCachedMatrix(residuals), nullptr);
}

TEST(MatrixCacheTest, TheProjectsCacheStateSwitchesItOff) {
  CachingProject project;
  MatrixCache cache(&project);
  const NCDataMatrix<float> m = FilledMatrix(2, 2, 3.0f);
  const MatrixID id(1, MatrixID::PredictedY);
  cache.CacheMatrix(id, &m);
  ASSERT_NE(cache.GetCachedMatrix(id), nullptr);

  project.cacheOn = false;
  // Nothing is handed out, not even what was kept while it was on ...
  EXPECT_EQ(cache.GetCachedMatrix(id), nullptr);
  // ... and nothing new is kept.
  cache.CacheMatrix(MatrixID(2, MatrixID::PredictedY), &m);
  EXPECT_EQ(cache.Size(), 1u);

  project.cacheOn = true;
  EXPECT_NE(cache.GetCachedMatrix(id), nullptr);
  EXPECT_EQ(cache.GetCachedMatrix(MatrixID(2, MatrixID::PredictedY)), nullptr);

  // Without a project nothing is kept at all.
  MatrixCache orphan(nullptr);
  orphan.CacheMatrix(id, &m);
  EXPECT_EQ(orphan.Size(), 0u);
  EXPECT_EQ(orphan.GetCachedMatrix(id), nullptr);
}

TEST(MatrixCacheTest, CopiesHaveMapsOfTheirOwn) {
  CachingProject project;
  MatrixCache cache(&project);
  const NCDataMatrix<float> m = FilledMatrix(2, 1, 5.0f), n = FilledMatrix(1, 1, 6.0f);
  const MatrixID id(1, MatrixID::RMSEP);
  cache.CacheMatrix(id, &m);

  MatrixCache copy(cache);
  ASSERT_NE(copy.GetCachedMatrix(id), nullptr);
  EXPECT_EQ((*copy.GetCachedMatrix(id))[2][1], 5.0f);
  copy.CacheMatrix(id, &n);
  copy.CacheMatrix(MatrixID(2, MatrixID::RMSEP), &n);
  EXPECT_EQ((*cache.GetCachedMatrix(id))[2][1], 5.0f);
  EXPECT_EQ(cache.Size(), 1u);

  MatrixCache assigned(nullptr);
  assigned = copy;
  cache.ClearCache();
  EXPECT_EQ(assigned.Size(), 2u);
  EXPECT_EQ((*assigned.GetCachedMatrix(id))[1][1], 6.0f);
  const MatrixCache& same = assigned;
  assigned = same;
  EXPECT_EQ(assigned.Size(), 2u);
}
