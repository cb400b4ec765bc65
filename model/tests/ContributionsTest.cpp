// Contributions of the variables through small hand-made sources: the
// weight errors, averages over observation lists, the multi-component
// combination, weights that cannot be normalised, and batch points placed
// and interpolated within their batch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "dataset/lists/NCObservations.h"
#include "dataset/tests/BatchTestSupport.h"
#include "model/contributions/Contributions.h"
#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"

namespace {

using Contributions::Detail::BatchPoint;
using Contributions::Detail::BatchPoints;
using Contributions::Detail::IntList;

// Fills row by row with the containers' 1-based indices, so the values read in the layout of the
// matrix. The list must hold at least rows * columns numbers (21 for a 7 by 3 matrix), because the
// iterator is advanced without a check against the end.
NCDataMatrix<float> ContributionMatrix(int rows, int columns, std::initializer_list<float> values) {
  NCDataMatrix<float> m(rows, columns, 0.0f);
  auto it = values.begin();
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) m(i, j, *it++);
  return m;
}

// The source of a model of seven observations (batch A: 4, batch B: 3) and
// three X terms, with made-up scores and loadings of three components.
class FixtureSources : public Contributions::Detail::DataSource,
                       public Contributions::Detail::PredictiveSource,
                       public Contributions::Detail::BatchSource {
public:
  // The steps build on each other: the runs are added before the batch ID is chosen, and X0 must
  // be filled before its column means are taken. E, P, T and the maturities are set by hand and
  // not computed from X0, so changing X0 leaves them as they are.
  FixtureSources() {
    ids = batchtest::AddRuns(observations, {{"A", "", 4}, {"B", "", 3}});
    observations.SetBatchID(2);
    // Columns 1 and 2 add up to 0 and column 3 to 12, so the means are 0, 0 and 12/7. Only the
    // third variable shows whether an average is really subtracted or returned.
    X0 = ContributionMatrix(7, 3, {1, 2, 3,  2, 4, 1,  3, 6, 0,  4, 8, 2,  -1, 0, 1,  -2, -2, 5,  -7, -18, 0});
    // -99 in row 2, column 2 is the missing value that the observation list test expects to come
    // back unchanged.
    E = ContributionMatrix(7, 3, {0.1f, 0.2f, -0.3f, 0.0f, -99.0f, 0.5f, 0.2f, 0.1f, 0.1f, -0.1f, 0.3f, 0.0f,
                                  0.4f, -0.2f, 0.2f, 0.0f, 0.1f, -0.1f, -0.6f, -0.5f, -0.4f});
    // One row per component, one column per variable. Row 1 has a sum of squares of 1 and row 3 of
    // 9, while row 2 is all zeros so that its weights cannot be normalised.
    P = ContributionMatrix(3, 3, {0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f});
    // Scores lie the same way as the loadings, components in rows and the seven observations in
    // columns. Each row adds up to 0, in keeping with the zero means from GetModelTMean.
    T = ContributionMatrix(3, 7, {1, 2, 3, 4, -1, -2, -7,  0.5f, 0.1f, 0, 0, 0, 0, -0.6f,  1, 1, 1, 1, 1, 1, -6});
    mean = NCDataVector<float>(3, 0.0f);
    for (int k = 1; k <= 3; ++k) mean(k, static_cast<float>(X0.GetColumnMean(k)));
    // One maturity per observation, in row order: batch A runs 0 to 3 in steps of 1 over rows 1 to
    // 4, batch B 0 to 4 in steps of 2 over rows 5 to 7. The expected rows and shares of the batch
    // tests depend on these steps.
    maturity = batchtest::Values({0, 1, 2, 3, 0, 2, 4});
  }

  const NCDataVector<float>& GetXVarAverage() override { return mean; }
  const NCDataMatrix<float>& GetPreprocessedX() override { return X0; }
  int SizeXTerms() override { return 3; }
  NCDataMatrix<float> GetP() override { return P; }
  NCDataMatrix<float> GetT() override { return T; }
  // Grows with the component and the variable so that no two weights of a component are equal:
  // component 1 gives 0.15, 0.20 and 0.25.
  float GetR2VXCum(int a, int i) override { return 0.1f * a + 0.05f * i; }
  int SizeObservations() override { return 7; }
  int SizeModelObservations() override { return 7; }
  NCDataVector<float> GetModelSSVarX(int) override {
    NCDataVector<float> ss(3, 0.0f);
    for (int k = 1; k <= 3; ++k) ss(k, static_cast<float>(X0.GetColumnSS(k, X0.GetColumnMean(k))));
    return ss;
  }
  // At component 0 nothing is explained yet, so the residuals are the preprocessed data. Every
  // other component gets the same E, whatever its number.
  NCDataMatrix<float> GetXResiduals(int a) override { return a == 0 ? X0 : E; }
  NCDataMatrix<float> GetModelXResiduals(int a) override { return GetXResiduals(a); }
  // This and the two ID getters hand out pointers to members, so the fixture keeps ownership and
  // must outlive their use.
  const NCObservations* GetObservations() override { return &observations; }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() override { return &ids; }
  const NCIntegralVector<unsigned long, 0>* GetModelObsIDs() override { return &ids; }
  // Fixed numbers, not the variances of the rows of T.
  void GetModelTVariance(NCDataVector<float>& variance) override { variance = batchtest::Values({4, 1, 9}); }
  NCDataVector<float> GetModelTMean() override { return batchtest::Values({0, 0, 0}); }
  int GetComponents() override { return 3; }

  NCDataMatrix<float> GetYResiduals(int) override { return ContributionMatrix(7, 1, {1, -1, 2, 0, 0, 1, -3}); }
  // The W* weights are the loadings themselves, so in this fixture they do not differ from P.
  NCDataMatrix<float> GetWStar() override { return P; }
  NCDataMatrix<float> GetCoefficients(int) override { return ContributionMatrix(3, 1, {0.5f, -1.0f, 0.0f}); }
  NCDataVector<float> GetVIP(int) override { return batchtest::Values({1, 1, 1}); }
  NCDataVector<float> GetModelSSVarY(int) override { return batchtest::Values({6}); }
  int SizeYTerms() override { return 1; }
  float GetR2VYCum(int, int) override { return 0.25f; }

  NCDataVector<float> GetBatchYVarTreated() override { return maturity; }
  NCDataVector<float> GetModelBatchYVarTreated() override { return maturity; }

  // s_i: the standard deviation of every column of X0.
  float Scale(int k) const { return static_cast<float>(std::sqrt(X0.GetColumnSS(k, X0.GetColumnMean(k)) / 6.0)); }

  // The IDs come from the runs added to these observations, and the rows of X0 and E, the columns
  // of T and the entries of maturity all follow the same order. A run added or resized needs all
  // of them changed together.
  NCObservations observations;
  NCIntegralVector<unsigned long, 0> ids;
  NCDataMatrix<float> X0, E, P, T;
  NCDataVector<float> mean, maturity;
};

// Returns the text of the NCError the call throws, or an empty string if it throws nothing, so
// comparing with an expected message also fails when no error comes. Exceptions of other types
// pass through to the test.
std::string ContributionErrorText(const std::function<void()>& call) {
  try {
    call();
  } catch (const NCError& error) {
    return std::string(static_cast<const char*>(error.Why()));
  }
  return std::string();
}

TEST(ContributionsTest, WeightsOtherThanNoneRefuseComponentZeroByName) {
  FixtureSources s;
  for (WeightTypeE::WeightType type : {WeightTypeE::P, WeightTypeE::RXCum, WeightTypeE::WStar, WeightTypeE::VIP}) {
    const std::string name = WeightTypeE::GetWeightName(type);
    EXPECT_EQ(ContributionErrorText([&] { Contributions::Detail::GetDModXContribution(s, s, nullptr, type, 0, 1); }),
              "Weight type " + name + " is not available for component 0");
  }
  // "None" at component 0: the residuals of component 0 divided by the
  // scale.
  const NCDataVector<float> r = Contributions::Detail::GetDModXContribution(s, nullptr, WeightTypeE::None, 0);
  // Without an observation list all rows are averaged, and the residuals of component 0 are X0, so
  // its column means are expected. For variable 3 that is 1.714 / 1.799, about 0.953.
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r[k], s.mean[k] / s.Scale(k), 1e-5) << k;
  EXPECT_EQ(WeightTypeE::GetWeightType("abs(CoeffCS)"), WeightTypeE::AbsCoeffCS);
  // The lookup gives None for the lower-case name instead of raising an error.
  EXPECT_EQ(WeightTypeE::GetWeightType("vip"), WeightTypeE::None);
}

TEST(ContributionsTest, ObservationListsAverageTheListedRows) {
  FixtureSources s;
  struct Case {
    const char* what;
    IntList list;
    float expected[3];
  };
  const IntList all{7, 6, 5, 4, 3, 2, 1};
  // Expected values are residual averages before division by the scale. For rows 1 and 3 they are
  // (0.1 + 0.2) / 2 = 0.15, (0.2 + 0.1) / 2 = 0.15 and (-0.3 + 0.1) / 2 = -0.1.
  const Case cases[] = {
      {"one entry, its missing value included", {2}, {0.0f, -99.0f, 0.5f}},
      {"empty", {}, {-99.0f, -99.0f, -99.0f}},
      {"two entries", {1, 3}, {0.15f, 0.15f, -0.1f}},
      {"as many as the rows: all of them", {1, 1, 1, 1, 1, 1, 1}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const NCDataVector<float> r = Contributions::Detail::GetDModXContribution(s, &c.list, WeightTypeE::None, 1);
    for (int k = 1; k <= 3; ++k) {
      const float expected = c.expected[k - 1];
      // A list as long as the table stands for all rows, whatever it names. Averaging row 1 seven
      // times would give 0.1 over the scale for variable 1, whereas the column mean is 0.
      if (c.list.size() == 7) {
        EXPECT_NEAR(r[k], static_cast<float>(s.E.GetColumnMean(k)) / s.Scale(k), 1e-5) << c.what;
      } else if (expected == -99.0f) {
        // Compared exactly, as the missing value must come through without being divided by the
        // scale.
        EXPECT_EQ(r[k], -99.0f) << c.what << " " << k;
      } else {
        EXPECT_NEAR(r[k], expected / s.Scale(k), 1e-5) << c.what << " " << k;
      }
    }
  }
}

TEST(ContributionsTest, MultiWeightNoneOverThreeComponentsIsTheDifferenceTimesRootThreeOverTheScale) {
  FixtureSources s;
  const IntList observations{1, 2}, reference{5, 6, 7}, components{1, 2, 3};
  // The reference list comes before the observation list. Both are pointers of one type, so
  // swapping them would still compile but turn the sign of the difference.
  const NCDataVector<float> r = Contributions::Detail::GetMultiWeightScoreContribution(
      s, s, &reference, &observations, WeightTypeE::None, &components);
  for (int k = 1; k <= 3; ++k) {
    const double xobs = (s.X0[1][k] + s.X0[2][k]) / 2.0, xref = (s.X0[5][k] + s.X0[6][k] + s.X0[7][k]) / 3.0;
    // For variable 1 the averages are 1.5 and -3.333, so the result is 4.833 * 1.732 / 3.742,
    // about 2.237.
    EXPECT_NEAR(r[k], (xobs - xref) * std::sqrt(3.0) / s.Scale(k), 1e-4) << k;
  }
  // Without a reference list: the model's X averages.
  const NCDataVector<float> fromMean = Contributions::Detail::GetMultiWeightScoreContribution(
      s, s, nullptr, &observations, WeightTypeE::None, &components);
  for (int k = 1; k <= 3; ++k) {
    const double xobs = (s.X0[1][k] + s.X0[2][k]) / 2.0;
    EXPECT_NEAR(fromMean[k], (xobs - s.mean[k]) * std::sqrt(3.0) / s.Scale(k), 1e-4) << k;
  }
}

TEST(ContributionsTest, AZeroLoadingRowGivesMissingWeights) {
  FixtureSources s;
  // Component 2 has a loading row of zeros.
  const NCDataVector<float> r = Contributions::Detail::GetDModXContribution(s, nullptr, WeightTypeE::P, 2);
  ASSERT_EQ(r.Size(), 3);
  // The row's sum of squares is 0, so there is nothing to divide by, and every variable must be
  // missing, not infinite or NaN.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(r[k], -99.0f) << k;
  // Component 1: |p| normalised to a mean square of 1, over the scale.
  const NCDataVector<float> p = Contributions::Detail::GetDModXContribution(s, nullptr, WeightTypeE::P, 1);
  // The factor is root 3 here: 0.6 and 0.8 become 1.039 and 1.386, whose squares add up to 3 over
  // three variables.
  const double factor = std::sqrt(3.0 / (0.36 + 0.64));
  const float expected[3] = {0.6f, 0.8f, 0.0f};
  for (int k = 1; k <= 3; ++k)
    EXPECT_NEAR(p[k], static_cast<float>(s.E.GetColumnMean(k)) * expected[k - 1] * factor / s.Scale(k), 1e-5) << k;
}

// Weighted contributions of the fixture against their definitions, the
// numbers made by reference/contributions_fixture.py.
TEST(ContributionsTest, WeightedContributionsMatchTheReference) {
  FixtureSources s;
  const IntList observations{1, 2}, reference{5, 6, 7}, components{1, 3}, pair{1, 3};
  struct Case {
    const char* what;
    NCDataVector<float> got;
    double expected[3];
  };
  // The RXCum weights are the roots of R2VXCum scaled to a mean square of 1: root(0.15 * 3 / 0.6)
  // = 0.866 for variable 1, times 0.15 / 3.742 gives 0.0347. Variable 3 is 0 in the score cases
  // because rows 1 and 2 and rows 5 to 7 both average 2 there. Both multi-component calls must
  // agree on the same numbers.
  const Case cases[] = {
      {"multi-p over components 1 and 3",
       Contributions::Detail::GetMultiPScoreContribution(s, &reference, &observations, &components),
       {1.29815335, 1.52772564, 0}},
      {"multi-weight p over components 1 and 3",
       Contributions::Detail::GetMultiWeightScoreContribution(s, s, &reference, &observations, WeightTypeE::P,
                                                              &components),
       {1.29815335, 1.52772564, 0}},
      {"DModX weighted by RXCum", Contributions::Detail::GetDModXContribution(s, &pair, WeightTypeE::RXCum, 1),
       {0.0347182537, 0.0173591269, -0.0621312652}},
      {"single weight p of component 3",
       Contributions::Detail::GetSingleWeightScoreContribution(s, &reference, &observations, WeightTypeE::P, 3),
       {0.745799525, 1.29176267, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.got.Size(), 3);
    // The fixed part of the tolerance keeps the check usable where 0 is expected; the relative
    // part grows with the value.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(c.got[k], c.expected[k - 1], 2e-6 + 2e-6 * std::fabs(c.expected[k - 1])) << k;
  }
}

TEST(ContributionsTest, BatchPointsArePlacedInTheirBatchAndInterpolated) {
  FixtureSources s;
  struct Case {
    const char* what;
    BatchPoint point;
    // Rows count through the whole table, so batch B starts at 5. Both are the same row when the
    // point lies on a sample or outside the batch's range, where the nearest end is taken.
    int lowerRow, upperRow;
    float share;  // of the upper row
  };
  // The share is the distance from the lower sample over the gap: 2.5 in batch B lies between 2
  // and 4, so (2.5 - 2) / (4 - 2) = 0.25.
  const Case cases[] = {
      {"between two samples", {CString("A"), 1.5f}, 2, 3, 0.5f},
      {"on a sample", {CString("A"), 2.0f}, 3, 3, 0.0f},
      {"before the first sample, other letter case", {CString("b"), -1.0f}, 5, 5, 0.0f},
      {"after the last sample", {CString("B"), 9.0f}, 7, 7, 0.0f},
      {"a quarter of the way in batch B", {CString("B"), 2.5f}, 6, 7, 0.25f},
  };
  for (const Case& c : cases) {
    const NCDataVector<float> r = Contributions::Detail::GetBatchSingleWeightScoreContribution(
        s, s, s, BatchPoints{{CString("$FirstBatch"), 0.0f}}, BatchPoints{c.point}, WeightTypeE::None, 0, 1);
    for (int k = 1; k <= 3; ++k) {
      // For maturity 1.5 in batch A, variable 1 is 2 + 0.5 * (3 - 2) = 2.5; less the first
      // observation's 1 and over the scale, that is about 0.401.
      const double x = s.X0[c.lowerRow][k] + c.share * (s.X0[c.upperRow][k] - s.X0[c.lowerRow][k]);
      // "$FirstBatch" at maturity 0: the source's first observation.
      EXPECT_NEAR(r[k], (x - s.X0[1][k]) / s.Scale(k), 1e-4) << c.what << " " << k;
    }
  }
  // A batch that does not exist: an error for DModX, missing values for
  // the score contribution.
  EXPECT_EQ(ContributionErrorText([&] {
              Contributions::Detail::GetBatchDModXContribution(s, s, s, BatchPoints{{CString("C"), 1.0f}},
                                                               WeightTypeE::None, 1, 1);
            }),
            "Could not find values for batch C, maturity 1");
  // The reference, the average batch, can be found; the unknown batch C alone makes all variables
  // missing.
  const NCDataVector<float> missing = Contributions::Detail::GetBatchSingleWeightScoreContribution(
      s, s, s, BatchPoints{{CString(""), 1.0f}}, BatchPoints{{CString("C"), 1.0f}}, WeightTypeE::None, 0, 1);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(missing[k], -99.0f);
  // The average batch at maturity 2: rows 3 (A) and 6 (B).
  const NCDataVector<float> average = Contributions::Detail::GetBatchSingleWeightScoreContribution(
      s, s, s, BatchPoints{{CString(""), 2.0f}}, BatchPoints{{CString("A"), 2.0f}}, WeightTypeE::None, 0, 1);
  // Maturity 2 is a sample in both batches, so no interpolation enters. Variable 1 gives 3 - (3 -
  // 2) / 2 = 2.5 before the scale.
  for (int k = 1; k <= 3; ++k)
    EXPECT_NEAR(average[k], (s.X0[3][k] - (s.X0[3][k] + s.X0[6][k]) / 2.0) / s.Scale(k), 1e-4) << k;
}

TEST(ContributionsTest, ADescendingMaturityIsBracketedAsAnAscendingOne) {
  NCObservations observations;
  NCIntegralVector<unsigned long, 0> ids = batchtest::AddRuns(observations, {{"A", "", 4}});
  observations.SetBatchID(2);
  const NCDataVector<float> down = batchtest::Values({3, 2, 1, 0});
  // The pair follows row order, not maturity order: 1.5 lies between row 2 at maturity 2 and row 3
  // at maturity 1. The lower-case name again finds batch A.
  EXPECT_EQ(Contributions::Detail::PlaceBatchPoint(&observations, &ids, down, "a", 1.5f, 1), std::make_pair(2, 3));
  // 5 is beyond the highest maturity, which is in the first row when the values descend, so the
  // point is held at row 1 and not at the last row.
  EXPECT_EQ(Contributions::Detail::PlaceBatchPoint(&observations, &ids, down, "A", 5.0f, 1).first, 1);
  // An unknown batch is reported by -1 in both places, which callers must check before using the
  // pair as rows.
  EXPECT_EQ(Contributions::Detail::PlaceBatchPoint(&observations, &ids, down, "Z", 1.0f, 1), std::make_pair(-1, -1));
  // A blank name takes all rows.
  EXPECT_EQ(Contributions::Detail::PlaceBatchPoint(&observations, &ids, down, "  ", 0.5f, 1), std::make_pair(3, 4));
}

}  // namespace
