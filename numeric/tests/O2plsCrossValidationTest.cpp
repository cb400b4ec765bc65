// O2PLS cross-validation and the estimation of the number of joint
// components: estimator statistics and cumulative Q2 against an independent
// numpy calculation, the rules for stopping and the significance codes,
// refused arguments, the results record with its sign alignment and flips,
// and a break request.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/O2PLSCrossValidation.h"
#include "numeric/projection/O2PLSPredictiveComponentEstimator.h"
#include "numeric/projection/SignificanceE.h"
#include "numeric/tests/O2plsTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using o2plstest::ExpectClose;
using o2plstest::Matrix;
using o2plstest::Vector;

namespace {

typedef NCIntegralVector<int, -99> Groups;

Matrix FirstColumns(const Matrix& m, int count) {
  Matrix r(m.SizeRows(), count, 0.0f);
  for (int j = 1; j <= count; ++j) r.SetColumn(j, m.GetColumn(j));
  return r;
}

std::string ErrorText(const NCError& e) { return e.Why().GetString(); }

}  // namespace

TEST(O2plsCrossValidationTest, SignificanceCodes) {
  const struct {
    int code;
    const char* text;
    bool significant;
  } table[] = {{0, "R1", true},  {1, "R2", true},  {2, "R5", true},  {3, "NS", false},
               {4, "N3", false}, {5, "N4", false}, {6, "U", false},  {7, "NA", false},
               {8, "RB1", true}, {9, "RB2", true}, {10, "NB1", false}, {11, "", false}, {-1, "", false}};
  for (const auto& row : table) {
    EXPECT_STREQ(SignificanceE::GetSignificance(row.code), row.text) << row.code;
    EXPECT_EQ(SignificanceE::IsSignificant(row.code), row.significant) << row.code;
  }
  EXPECT_FLOAT_EQ(O2PLSCrossValidation::GetQ2Lim(20, 3), 0.01f);
  EXPECT_FLOAT_EQ(O2PLSPredictiveComponentEstimator::GetQ2Lim(), 0.01f);
}

TEST(O2plsCrossValidationTest, EstimatorStatisticsAgreeWithNumpy) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const O2PLSPredictiveComponentEstimator estimator(&x, &y, 7, nullptr, 3);
  EXPECT_EQ(estimator.GetNumberOfPredictiveComponents(), 3);
  const Matrix q = o2plstest::Load("estimator3_q"), r = o2plstest::Load("estimator3_r");
  const Vector got[] = {estimator.GetQ2(), estimator.GetQ2X(), estimator.GetQ2Y(),
                        estimator.GetR2(), estimator.GetR2X(), estimator.GetR2Y()};
  for (int s = 0; s < 6; ++s) {
    const Matrix& expected = s < 3 ? q : r;
    ASSERT_EQ(got[s].size(), 3) << s;
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(got[s][k], expected[s % 3 + 1][k], 2e-4) << s << " " << k;
  }
  // The codes follow the gains in Q2.
  const Groups codes = estimator.GetSignificance();
  ASSERT_EQ(codes.size(), 3);
  double previous = 0;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(codes[k], estimator.GetQ2()[k] - previous > 0.01 ? 0 : 3) << k;
    previous = estimator.GetQ2()[k];
  }
}

TEST(O2plsCrossValidationTest, EstimatorWithNegativeAndEmptyGroupsAgreesWithNumpy) {
  // Observations with a negative group number are always trained on and
  // never left out; group 2 has no observations and takes part with an
  // empty test set. Values from numpy (o2pls_reference.py's estimator) on
  // the same group vector.
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const int n = x.SizeRows();
  Groups groups(n, 0);
  const int cycle[] = {0, 1, 3};
  for (int i = 1; i <= n; ++i) groups(i) = i % 5 == 0 ? -1 : cycle[i % 3];
  const O2PLSPredictiveComponentEstimator estimator(&x, &y, 7, &groups, 2);
  ASSERT_EQ(estimator.GetNumberOfPredictiveComponents(), 2);
  const double expected[6][2] = {{0.334456187, 0.590342867}, {0.551034878, 0.845742352},
                                 {0.50215468, 0.889492892},  {0.574896099, 0.837855134},
                                 {0.537596627, 0.866882532}, {0.579000973, 0.924050142}};
  const Vector got[] = {estimator.GetQ2(), estimator.GetQ2X(), estimator.GetQ2Y(),
                        estimator.GetR2(), estimator.GetR2X(), estimator.GetR2Y()};
  for (int s = 0; s < 6; ++s) {
    ASSERT_EQ(got[s].size(), 2) << s;
    for (int k = 1; k <= 2; ++k) EXPECT_NEAR(got[s][k], expected[s][k - 1], 2e-4) << s << " " << k;
  }
}

TEST(O2plsCrossValidationTest, EstimatorComponentCounts) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  {
    const O2PLSPredictiveComponentEstimator none(&x, &y, 7, nullptr, 0);
    EXPECT_EQ(none.GetNumberOfPredictiveComponents(), 0);
    EXPECT_EQ(none.GetQ2().size(), 0);
    EXPECT_EQ(none.GetR2().size(), 0);
    EXPECT_EQ(none.GetSignificance().size(), 0);
  }
  {
    // Automatic: the number is the passes, less a last one that is not
    // significant; R2 has one value per component kept.
    const O2PLSPredictiveComponentEstimator chosen(&x, &y, 7, nullptr, -1);
    const Groups codes = chosen.GetSignificance();
    ASSERT_GE(codes.size(), 1);
    const int expected = codes.size() - (codes[codes.size()] == 0 ? 0 : 1);
    EXPECT_EQ(chosen.GetNumberOfPredictiveComponents(), expected);
    EXPECT_EQ(chosen.GetR2().size(), expected);
    EXPECT_EQ(chosen.GetQ2().size(), codes.size());
    for (int k = 1; k < codes.size(); ++k) EXPECT_EQ(codes[k], 0) << k;
  }
  {
    // A single Y column stops the search after the first component.
    const Matrix y1 = FirstColumns(y, 1);
    const O2PLSPredictiveComponentEstimator single(&x, &y1, 7, nullptr, -1);
    EXPECT_EQ(single.GetSignificance().size(), 1);
    EXPECT_EQ(single.GetNumberOfPredictiveComponents(), single.GetSignificance()[1] == 0 ? 1 : 0);
  }
}

TEST(O2plsCrossValidationTest, EstimatorCodeForTooFewObservations) {
  // 10 observations and more columns than that: component 7 is coded 4
  // whatever its gain.
  Matrix x(10, 12, 0.0f), y(10, 9, 0.0f);
  for (int i = 1; i <= 10; ++i) {
    for (int j = 1; j <= 12; ++j) x(i, j, static_cast<float>(std::sin(1.3 * i * j + 0.2 * j) + (i == j ? 2.0 : 0.0)));
    for (int j = 1; j <= 9; ++j) y(i, j, static_cast<float>(std::cos(0.7 * i * j) + (i == j ? 2.0 : 0.0)));
  }
  const O2PLSPredictiveComponentEstimator fixed(&x, &y, 5, nullptr, 8);
  const Groups codes = fixed.GetSignificance();
  ASSERT_EQ(codes.size(), 8);
  for (int k = 7; k <= codes.size(); ++k) EXPECT_EQ(codes[k], 4) << k;
  for (int k = 1; k < 7; ++k) EXPECT_NE(codes[k], 4) << k;
  const O2PLSPredictiveComponentEstimator chosen(&x, &y, 5, nullptr, -1);
  EXPECT_LE(chosen.GetNumberOfPredictiveComponents(), 6);
}

TEST(O2plsCrossValidationTest, EstimatorRefusesWhatItCannotUse) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const Groups shortGroups(5, 0);
  EXPECT_THROW(O2PLSPredictiveComponentEstimator(&x, &y, 7, &shortGroups, 2), NCError);
  Matrix holes(x);
  holes(1, 1, -99.0f);
  EXPECT_THROW(O2PLSPredictiveComponentEstimator(&holes, &y, 7, nullptr, 2), NCError);
  const Matrix fewer = y.GetRowSubMatrix(1, 5);
  EXPECT_THROW(O2PLSPredictiveComponentEstimator(&x, &fewer, 7, nullptr, 2), NCError);
  // No shared structure at all: nothing to find, no number that is no number.
  const Matrix zeros(x.SizeRows(), 3, 0.0f);
  const O2PLSPredictiveComponentEstimator flat(&x, &zeros, 7, nullptr, -1);
  EXPECT_EQ(flat.GetNumberOfPredictiveComponents(), 0);
  for (int k = 1; k <= flat.GetQ2().size(); ++k) EXPECT_TRUE(std::isfinite(flat.GetQ2()[k]));
}

TEST(O2plsCrossValidationTest, EstimatorFailureInsideThePassesEndsQuietlyWithNothingKept) {
  // A Y without variation gives a cross-product the first loading cannot be
  // taken from: the estimation ends without an error, in fixed mode too,
  // with zero components and every list empty.
  const Matrix x = o2plstest::Load("x");
  const Matrix zeros(x.SizeRows(), 3, 0.0f);
  for (const int requested : {-1, 2}) {
    SCOPED_TRACE(requested);
    std::unique_ptr<O2PLSPredictiveComponentEstimator> estimator;
    ASSERT_NO_THROW(estimator.reset(new O2PLSPredictiveComponentEstimator(&x, &zeros, 7, nullptr, requested)));
    EXPECT_EQ(estimator->GetNumberOfPredictiveComponents(), 0);
    const Vector lists[] = {estimator->GetQ2(), estimator->GetQ2X(), estimator->GetQ2Y(),
                            estimator->GetR2(), estimator->GetR2X(), estimator->GetR2Y()};
    for (const Vector& list : lists) EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(estimator->GetSignificance().size(), 0);
  }
}

TEST(O2plsCrossValidationTest, DefaultGroupsPutEveryGroupCountthObservationInGroupZero) {
  const Groups groups = GetDeafultCVGroupsVector(20, 7);
  ASSERT_EQ(groups.size(), 20);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(groups[i], i % 7) << i;
  EXPECT_EQ(groups[7], 0);
  EXPECT_EQ(groups[14], 0);
}

TEST(O2plsCrossValidationTest, ArgumentsThatAreRefused) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const char* const allOrNone = "O2PLSCrossValidation, all or none of the number of components must be fixed";
  const struct {
    int A, aX, aY;
    bool refused;
  } cases[] = {{2, -1, 0, true}, {-1, 0, -1, true}, {-1, -1, 2, true}, {2, 0, -3, true}, {0, 0, 0, false}};
  for (const auto& c : cases) {
    try {
      O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 300, c.A, c.aX, c.aY);
      EXPECT_FALSE(c.refused) << c.A << c.aX << c.aY;
    } catch (const NCError& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(ErrorText(e), allOrNone);
    }
  }
  Matrix holes(y);
  holes(4, 2, -99.0f);
  try {
    O2PLSCrossValidation cv(&x, &holes, 7, nullptr, nullptr, 300, 1, 0, 0);
    FAIL();
  } catch (const NCError& e) {
    EXPECT_EQ(ErrorText(e), "X and Y can not contain missing values in O2PLSCrossValidation::O2PLSCrossValidation");
  }
  const Groups wrong(x.SizeRows() - 1, 0);
  try {
    O2PLSCrossValidation cv(&x, &y, 7, nullptr, &wrong, 300, 1, 0, 0);
    FAIL();
  } catch (const NCError& e) {
    EXPECT_EQ(ErrorText(e), "Internal error in O2PLSCrossValidation::O2PLSCrossValidation");
  }
  // Every observation in one group leaves nothing to train on, and a Y
  // without variation shares nothing with X: the estimator finds no
  // component and the record stays empty.
  const Groups one(x.SizeRows(), 0);
  const Matrix zeros(x.SizeRows(), 2, 0.0f);
  for (const auto& run : {O2PLSCrossValidation(&x, &y, 7, nullptr, &one, 300, 1, 0, 0),
                          O2PLSCrossValidation(&x, &zeros, 7, nullptr, nullptr, 300, 1, 0, 0)}) {
    EXPECT_EQ(run.GetResults().PredComps, 0);
    EXPECT_EQ(run.GetResults().XSideOrthoComps, -1);
    EXPECT_TRUE(run.GetResults().Tcv.empty());
  }
}

TEST(O2plsCrossValidationTest, NoComponentsGiveAnEmptyRecord) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 300, 0, 0, 0);
  const O2PLSCVResults& r = cv.GetResults();
  EXPECT_EQ(r.PredComps, 0);
  EXPECT_EQ(r.XSideOrthoComps, -1);
  EXPECT_EQ(r.YSideOrthoComps, -1);
  EXPECT_EQ(r.Q2Cum.size(), 0);
  EXPECT_TRUE(r.Tcv.empty());
}

TEST(O2plsCrossValidationTest, FixedNumbersAgreeWithNumpyAndFillTheRecord) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const int n = x.SizeRows(), K = x.SizeColumns(), M = y.SizeColumns();
  const O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 2000, 2, 1, 1);
  const O2PLSCVResults& r = cv.GetResults();
  EXPECT_EQ(r.PredComps, 2);
  EXPECT_EQ(r.XSideOrthoComps, 1);
  EXPECT_EQ(r.YSideOrthoComps, 1);
  EXPECT_EQ(r.Q2XSideOrtho.size(), 1);
  EXPECT_EQ(r.XSideOrthoSignificance.size(), 1);
  EXPECT_EQ(r.Q2YSideOrtho.size(), 1);
  EXPECT_EQ(r.PredSignificance.size(), 2);

  const Matrix q2cum = o2plstest::Load("cv211_q2cum"), perVariable = o2plstest::Load("cv211_q2yvarcum");
  ASSERT_EQ(r.Q2Cum.size(), 2);
  for (int a = 1; a <= 2; ++a) EXPECT_NEAR(r.Q2Cum[a], q2cum[1][a], 2e-3) << a;
  ExpectClose(r.Q2YVarCum, perVariable, 3e-3, "Q2 per Y variable");

  // The orthogonal searches, against numpy. The X side is searched last with
  // the X-orthogonal Y component in place: from Q2 of Y 0.43636 with (2, 0, 1)
  // to 0.44014 with (2, 1, 1), a gain below the limit, so code 3 although
  // the fixed number keeps it. The Y side starts from Q2 of X 0.41580 with
  // (2, 1, 0) and reaches 0.57109 with (2, 1, 1): code 0.
  EXPECT_NEAR(r.Q2XSideOrtho[1], 0.44014489, 2e-3);
  EXPECT_EQ(r.XSideOrthoSignificance[1], 3);
  EXPECT_NEAR(r.Q2YSideOrtho[1], 0.57109238, 2e-3);
  EXPECT_EQ(r.YSideOrthoSignificance[1], 0);

  // The press per group adds up to Q2Cum.
  const double ssY = y.GetSS();
  ASSERT_EQ(r.PressByGroup.SizeRows(), 3);
  ASSERT_EQ(r.PressByGroup.SizeColumns(), 7);
  double total = 0;
  for (int g = 1; g <= 7; ++g) total += r.PressByGroup[1][g];
  EXPECT_NEAR(total, ssY, 1e-3 * ssY);
  for (int a = 1; a <= 2; ++a) {
    double press = 0;
    for (int g = 1; g <= 7; ++g) press += r.PressByGroup[a + 1][g];
    EXPECT_NEAR(r.Q2Cum[a], 1.0 - press / ssY, 1e-4) << a;
  }

  // Shapes of the per-group results.
  const struct {
    const O2PLSCVResults::MatrixList* list;
    std::size_t count;
    int columns;
  } lists[] = {{&r.Tcv, 2, n},  {&r.Ucv, 2, n},  {&r.Pcv, 2, K},  {&r.Wcv, 2, K},   {&r.Ccv, 2, M},
               {&r.Qcv, 2, M},  {&r.Tocv, 1, n}, {&r.Pocv, 1, K}, {&r.Wocv, 1, K},  {&r.Scv, 1, M},
               {&r.Uocv, 1, n}, {&r.Cocv, 1, M}, {&r.Qocv, 1, M}, {&r.Rcv, 1, K}};
  for (const auto& l : lists) {
    ASSERT_EQ(l.list->size(), l.count);
    for (const Matrix& m : *l.list) {
      EXPECT_EQ(m.SizeRows(), 7);
      EXPECT_EQ(m.SizeColumns(), l.columns);
    }
  }
  ASSERT_EQ(r.Lambdacv.size(), 7u);
  ASSERT_EQ(r.XLambdacv.size(), 7u);
  EXPECT_EQ(r.Lambdacv[0].SizeRows(), 2);

  // Every group model points the way of group 0's.
  for (const auto* list : {&r.Pcv, &r.Ccv, &r.Pocv, &r.Cocv})
    for (const Matrix& m : *list)
      for (int g = 2; g <= 7; ++g) EXPECT_GT(m[g] * m[1], 0.0) << g;
  // The scores of a group's left-out observations are predictions, the
  // others fitted values: both agree in sign with the group-0 model, so
  // every row correlates positively with the first.
  for (const Matrix& t : r.Tcv)
    for (int g = 2; g <= 7; ++g) EXPECT_GT(t[g] * t[1], 0.0) << g;
}

TEST(O2plsCrossValidationTest, ChosenNumbersAreConsistentWithTheirCodes) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 2000, -1, -1, -1);
  const O2PLSCVResults& r = cv.GetResults();
  ASSERT_GE(r.PredComps, 1);
  EXPECT_LE(r.PredComps, r.Q2Cum.size());
  EXPECT_GE(r.XSideOrthoComps, 0);
  EXPECT_GE(r.YSideOrthoComps, 0);
  // Significant components first, then at most the not significant ones.
  for (int k = 1; k <= r.PredComps; ++k) EXPECT_TRUE(SignificanceE::IsSignificant(r.PredSignificance[k])) << k;
  const struct {
    int count;
    const Vector* q2;
    const Groups* codes;
  } sides[] = {{r.XSideOrthoComps, &r.Q2XSideOrtho, &r.XSideOrthoSignificance},
               {r.YSideOrthoComps, &r.Q2YSideOrtho, &r.YSideOrthoSignificance}};
  for (const auto& side : sides) {
    EXPECT_EQ(side.q2->size(), side.codes->size());
    EXPECT_TRUE(side.q2->size() == side.count || side.q2->size() == side.count + 1);
    // Accepted components gained at least the limit; a listed rejected one
    // did not.
    for (int k = 1; k <= side.count; ++k) EXPECT_NE(side.q2->operator[](k), -99.0f);
    if (side.q2->size() == side.count + 1) {
      EXPECT_EQ((*side.codes)[side.count + 1], 3);
    }
  }
  EXPECT_EQ(r.Tcv.size(), static_cast<std::size_t>(r.PredComps));
  EXPECT_EQ(r.Tocv.size(), static_cast<std::size_t>(r.XSideOrthoComps));
  EXPECT_EQ(r.Uocv.size(), static_cast<std::size_t>(r.YSideOrthoComps));
}

TEST(O2plsCrossValidationTest, PerVariableRuleLimits) {
  // With a fixed number above what the estimator finds significant, later
  // components are re-judged; codes stay within 0, 1, 3 and 4 and a code 1
  // never follows a code 3.
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 2000, 4, 0, 0);
  const Groups codes = cv.GetResults().PredSignificance;
  ASSERT_EQ(codes.size(), 4);
  bool failed = false;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(codes[k] == 0 || codes[k] == 1 || codes[k] == 3 || codes[k] == 4) << k;
    if (failed) {
      EXPECT_NE(codes[k], 1) << k;
    }
    failed = failed || codes[k] == 3;
  }
  EXPECT_EQ(cv.GetResults().PredComps, 4);

  // The same against numpy: the estimator finds components 1 to 3 (codes
  // 0, 0, 0, then 3). The cross-validated Q2 of Y is largest at component 2
  // (0.2304, 0.4525, 0.4164, 0.4105), so component 3 is re-judged: with 4 Y
  // variables two must gain more than the limit, and variables 1 (0.0785)
  // and 4 (0.0263) do, so it becomes code 1; component 4 stays 3.
  const double q2cum[] = {0.2303972, 0.45250048, 0.41636154, 0.4104578};
  ASSERT_EQ(cv.GetResults().Q2Cum.size(), 4);
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(cv.GetResults().Q2Cum[k], q2cum[k - 1], 2e-3) << k;
  const int expected[] = {0, 0, 1, 3};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(codes[k], expected[k - 1]) << k;
}

TEST(O2plsCrossValidationTest, FlippingTheRecordFollowsTheModel) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const O2PLSCrossValidation cv(&x, &y, 7, nullptr, nullptr, 2000, 2, 0, 0);
  const O2PLSCVResults before = cv.GetResults();
  O2PLSCVResults r = before;
  r.FlipPredictiveModel({true, false}, {false, true});
  const auto negated = [](const Matrix& a, const Matrix& b) {
    for (int i = 1; i <= a.SizeRows(); ++i)
      for (int j = 1; j <= a.SizeColumns(); ++j)
        if (a[i][j] != -b[i][j]) return false;
    return true;
  };
  EXPECT_TRUE(negated(r.Tcv[0], before.Tcv[0]));
  EXPECT_TRUE(negated(r.Pcv[0], before.Pcv[0]));
  EXPECT_TRUE(negated(r.Wcv[0], before.Wcv[0]));
  EXPECT_TRUE(r.Tcv[1] == before.Tcv[1]);
  EXPECT_TRUE(r.Ucv[0] == before.Ucv[0]);
  EXPECT_TRUE(negated(r.Ucv[1], before.Ucv[1]));
  EXPECT_TRUE(negated(r.Ccv[1], before.Ccv[1]));
  EXPECT_TRUE(negated(r.Qcv[1], before.Qcv[1]));
  // Lambda(i, k) takes the signs of T's row i and U's row k.
  for (std::size_t g = 0; g < r.Lambdacv.size(); ++g) {
    const Matrix& l = r.Lambdacv[g];
    const Matrix& l0 = before.Lambdacv[g];
    EXPECT_EQ(l[1][1], -l0[1][1]);
    EXPECT_EQ(l[1][2], l0[1][2]);
    EXPECT_EQ(l[2][1], l0[2][1]);
    EXPECT_EQ(l[2][2], -l0[2][2]);
    const Matrix& xl = r.XLambdacv[g];
    const Matrix& xl0 = before.XLambdacv[g];
    EXPECT_EQ(xl[1][1], -xl0[1][1]);
    EXPECT_EQ(xl[2][1], xl0[2][1]);
    EXPECT_EQ(xl[1][2], xl0[1][2]);
    EXPECT_EQ(xl[2][2], -xl0[2][2]);
  }
  r.FlipPredictiveModel({true, false}, {false, true});
  EXPECT_TRUE(r.Tcv[0] == before.Tcv[0]);
  EXPECT_TRUE(r.Lambdacv[3] == before.Lambdacv[3]);
}

TEST(O2plsCrossValidationTest, BreakRequestStopsTheCalculation) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCProgress progress("O2PLS", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  try {
    O2PLSCrossValidation cv(&x, &y, 7, &progress, nullptr, 300, 1, 0, 0);
    NCProgress::ClearBreak();
    FAIL() << "break ignored";
  } catch (const NCError& e) {
    NCProgress::ClearBreak();
    EXPECT_EQ(ErrorText(e), "Computations aborted.");
  }
  // Without a break the same call runs through the whole range.
  NCProgress again("O2PLS", 0.0f, 1.0f);
  const O2PLSCrossValidation cv(&x, &y, 7, &again, nullptr, 300, 1, 0, 0);
  EXPECT_FLOAT_EQ(again.GetValue(), 7.0f);
}
