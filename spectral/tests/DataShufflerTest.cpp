/*
 * Checks how two data sources are matched by their row and column identifiers and how the first is
 * then filled from the second. Each test wraps matrices or a dataset as sources, gives both to a
 * shuffler, and reads back index maps, completeness flags or filled cells. Positions count from 1,
 * and -99 means that there is no counterpart.
 */
#include <gtest/gtest.h>

#include "spectral/DataShuffler.h"
#include "spectral/tests/SpectralTestSupport.h"

namespace {

using spectraltest::Matrix;
using spectraltest::Row;

NCIntegralVector<int, -99> Ints(const std::vector<int>& values) {
  NCIntegralVector<int, -99> v;
  for (int x : values) v.push_back(x);
  return v;
}

TEST(DataShuffler, IdenticalIdentifiersGiveIdentityMapsAndACompleteCopy) {
  NCDataMatrix<float> a(2, 3, 0.0f);
  NCDataMatrix<float> b = Matrix({{1, 2, 3}, {4, 5, 6}});
  const auto rows = Ints({7, 9}), columns = Ints({1, 2, 3});
  NCMatrixDataSource one(&a, &rows, &columns), two(&b, &rows, &columns);
  DataShuffler shuffler(&one, &two);
  EXPECT_TRUE(shuffler.DS1HasAllVars());
  EXPECT_TRUE(shuffler.DS2HasAllVars());
  EXPECT_TRUE(shuffler.DS1HasAllObs());
  EXPECT_TRUE(shuffler.DS2HasAllObs());
  EXPECT_TRUE(shuffler.Fill1(false));
  // The target started as zeros, so these values can only have come from the second source.
  EXPECT_EQ(Row(a, 2), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(shuffler.TranslateVarIndex2To1(3), 3);
}

TEST(DataShuffler, SelectionFromADatasetInSelectionOrder) {
  spectraltest::ProjectFixture fixture(3, 4);
  auto dataSet = fixture.Make();
  DataSetDataSource source(dataSet.get());
  NCDataMatrix<float> selected(2, 2, -99.0f);
  // These are identifiers, not positions: target row 1 asks for observation 2 and its first column
  // for variable 4, hence the cell 24 below.
  const auto rows = Ints({2, 1}), columns = Ints({4, 2});
  NCMatrixDataSource target(&selected, &rows, &columns);
  DataShuffler shuffler(&target, &source);
  EXPECT_EQ(shuffler.TranslateObsIndex1To2(1), 2);
  EXPECT_EQ(shuffler.TranslateObsIndex1To2(2), 1);  // the search wraps to the start
  EXPECT_TRUE(shuffler.Fill1(false));
  EXPECT_EQ(Row(selected, 1), (std::vector<float>{24, 22}));
  EXPECT_EQ(Row(selected, 2), (std::vector<float>{14, 12}));
}

TEST(DataShuffler, MissingCounterpartsKeepOrClearTheirCells) {
  for (bool fillMissing : {false, true}) {
    NCDataMatrix<float> a = Matrix({{0, 0}, {0, 0}});
    NCDataMatrix<float> b = Matrix({{1, 2}, {3, 4}});
    // Only row 1 and column 1 occur on both sides, so just one cell receives a value; the other
    // three stay 0 or become -99.
    const auto rowsA = Ints({1, 5}), rowsB = Ints({1, 2}), columnsA = Ints({1, 8}), columnsB = Ints({1, 2});
    NCMatrixDataSource one(&a, &rowsA, &columnsA), two(&b, &rowsB, &columnsB);
    DataShuffler shuffler(&one, &two);
    // Clearing unmatched cells does not count as filling them: the result is false in both passes.
    EXPECT_FALSE(shuffler.Fill1(fillMissing));
    EXPECT_EQ(shuffler.TranslateObsIndex1To2(2), -99);
    EXPECT_FALSE(shuffler.DS1HasAllObs());
    const float kept = fillMissing ? -99.0f : 0.0f;
    EXPECT_EQ(Row(a, 1), (std::vector<float>{1, kept}));
    EXPECT_EQ(Row(a, 2), (std::vector<float>{kept, kept}));
  }
}

TEST(DataShuffler, EmptySecondSourceMapsNothing) {
  NCDataMatrix<float> a(2, 2, 1.0f);
  NCDataMatrix<float> empty;
  NCMatrixDataSource one(&a, nullptr, nullptr), two(&empty, nullptr, nullptr);
  DataShuffler shuffler;
  shuffler.SetData(&one, &two);
  EXPECT_FALSE(shuffler.Fill1(false));
  EXPECT_EQ(shuffler.TranslateVarIndex1To2(1), -99);
  // The ones survive because nothing matched and clearing was not asked for.
  EXPECT_EQ(Row(a, 1), (std::vector<float>{1, 1}));
}

}  // namespace
