// NIPALS PLS: fits against an independent NIPALS PLS in numpy (two
// responses and one), W* and regression coefficients, sign flips, the Y
// permutation, predictions with their missing-value limits, tables with
// missing cells, errors with their levels and the "NCPLS" record.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/projection/NCPLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using projectiontest::ExpectMatrixNear;
using projectiontest::ExpectRowsNearUpToSign;
using projectiontest::FirstColumn;
using projectiontest::Load;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::Vector;
using projectiontest::WithMissing;
using matrixtest::Make;

namespace {

// Each component is taken from what the previous ones left, so CalculateResiduals must follow
// NextComponent before the next round; without it the second round would start from the same
// residuals as the first. The third argument keeps the fit from showing a progress, and strict
// decides whether a vanishing correlation or a pending break raises an error.
void FitPls(NCPLS& pls, int components, bool strict = true) {
  for (int a = 0; a < components; ++a) {
    pls.NextComponent(nullptr, nullptr, true, strict);
    pls.CalculateResiduals();
  }
}

// Zero tolerance, for places where two routes must end in the same values and not merely close
// ones.
void ExpectSameMatrix(const Matrix& a, const Matrix& b, const char* what) { ExpectMatrixNear(a, b, 0.0, what); }

}  // namespace

TEST(NipalsPlsTest, TwoResponsesAgreeWithAnIndependentNipals) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 1000);
  FitPls(pls, 3);
  EXPECT_EQ(pls.GetComponents(), 3);
  ExpectRowsNearUpToSign(*pls.GetWprim(), Load("pls2_w"), 1e-4, "W'");
  ExpectRowsNearUpToSign(*pls.GetPprim(), Load("pls2_p"), 1e-4, "P'");
  ExpectRowsNearUpToSign(*pls.GetTprim(), Load("pls2_t"), 1e-4, "T'");
  ExpectRowsNearUpToSign(pls.GetWStarPrim(), Load("pls2_wstar"), 1e-4, "W*'");
  // C' takes the sign of its component's scores.
  const Matrix expectedC = Load("pls2_c");
  const Matrix expectedT = Load("pls2_t");
  for (int a = 1; a <= 3; ++a) {
    // The sign is read from the scores and not from C' itself, because C' has to turn together
    // with T'. If the dot product of fitted and expected scores is negative, the whole component
    // came out mirrored and its C' row is compared after multiplying by -1. A row whose sign
    // disagreed with its scores would fail here.
    const double sign = ((*pls.GetTprim())[a] * expectedT[a]) < 0 ? -1.0 : 1.0;
    for (int m = 1; m <= 2; ++m) EXPECT_NEAR(sign * (*pls.GetCprim())[a][m], expectedC[a][m], 1e-4);
  }
  const Matrix b = Load("pls2_b");
  // No sign handling is needed: B multiplies W* by C', and a mirrored component changes the sign
  // of both, which cancels.
  ExpectMatrixNear(pls.GetRegressionCoefficients(-1), b, 1e-4, "B");
}

TEST(NipalsPlsTest, SingleResponseTakesOneIterationAndAgreesWithNumpy) {
  const Matrix x = Load("x");
  const Matrix y = FirstColumn(Load("y"));
  NCPLS pls(&x, &y, 1000);
  for (int a = 1; a <= 3; ++a) {
    pls.NextComponent(nullptr, nullptr, true, true);
    // With one response the Y scores are that response up to a factor, so the first pass already
    // gives the final weights and there is nothing to iterate.
    EXPECT_EQ(pls.GetIterations(), 1);
    pls.CalculateResiduals();
  }
  ExpectRowsNearUpToSign(*pls.GetWprim(), Load("pls1_w"), 1e-4, "W'");
  ExpectRowsNearUpToSign(*pls.GetPprim(), Load("pls1_p"), 1e-4, "P'");
  ExpectRowsNearUpToSign(pls.GetWStarPrim(), Load("pls1_wstar"), 1e-4, "W*'");
  ExpectMatrixNear(pls.GetRegressionCoefficients(-1), Load("pls1_b"), 1e-4, "B");

  // The vector form of the response gives the same fit.
  const Vector column = y.GetColumn(1);
  NCPLS fromVector(&x, &column, 1000);
  FitPls(fromVector, 3);
  ExpectSameMatrix(*fromVector.GetWprim(), *pls.GetWprim(), "W' from a vector");
}

TEST(NipalsPlsTest, WithoutAProgressEachComponentShowsItsOwnNumberedOneUnlessSilent) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 1000);
  projectiontest::StartedProgressLog log;
  pls.NextComponent(nullptr, nullptr, false, true);
  pls.CalculateResiduals();
  pls.NextComponent(nullptr, nullptr, false, true);
  pls.CalculateResiduals();
  // The third component is silent, which is why the log below holds two entries after three calls.
  pls.NextComponent(nullptr, nullptr, true, true);
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.started[0].text, "PLS Component 1");
  EXPECT_EQ(log.started[1].text, "PLS Component 2");
  for (const auto& e : log.started) EXPECT_EQ(e.flags, (std::vector<bool>{false, false, true}));
}

TEST(NipalsPlsTest, StartVectorIsIgnoredForASingleResponse) {
  const Matrix x = Load("x");
  const Matrix y = FirstColumn(Load("y"));
  NCPLS plain(&x, &y, 100), started(&x, &y, 100);
  // The start vector is a set of X weights, one per column of X. All ones is far from a fitted
  // weight vector, so exact agreement of W' and U' below shows that it had no influence.
  const Vector start(x.SizeColumns(), 1.0f);
  plain.NextComponent(nullptr, nullptr, true, true);
  started.NextComponent(nullptr, &start, true, true);
  ExpectSameMatrix(*started.GetWprim(), *plain.GetWprim(), "W'");
  ExpectSameMatrix(*started.GetUprim(), *plain.GetUprim(), "U'");
}

TEST(NipalsPlsTest, StartVectorLeadsTwoResponsesToTheSameComponent) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS plain(&x, &y, 1000);
  plain.NextComponent(nullptr, nullptr, true, true);
  NCPLS started(&x, &y, 1000);
  const Vector w = (*plain.GetWprim())[1];
  started.NextComponent(nullptr, &w, true, true);
  // The start is the converged weight vector of the plain fit, so at most one pass beyond the
  // first may be needed to see that nothing changes any more.
  EXPECT_LE(started.GetIterations(), 2);
  ExpectRowsNearUpToSign(*started.GetWprim(), *plain.GetWprim(), 1e-4, "W'");
}

TEST(NipalsPlsTest, WStarAndCoefficientsOverFewerComponents) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 1000);
  FitPls(pls, 3);
  // One component: W* is W.
  const Matrix w1 = Make<float>({{0.6f, 0.8f, 0.0f}});
  // Here p'w is 0.5 * 0.6 + 0.1 * 0.8 - 2 * 0 = 0.38 and not 1. Applying W (P'W)^-1 literally
  // would scale w by 1 / 0.38, about 2.63; the exact comparison requires that a single component
  // comes back unscaled.
  const Matrix p1 = Make<float>({{0.5f, 0.1f, -2.0f}});
  ExpectSameMatrix(NCPLS::GetWStarPrim(w1, p1), w1, "W* of one component");
  // All components by -1 or by their number.
  ExpectSameMatrix(pls.GetRegressionCoefficients(-1), pls.GetRegressionCoefficients(3), "B");
  // Two components: the static form on the first two rows.
  NCPLS two(&x, &y, 1000);
  FitPls(two, 2);
  // Components are extracted one after the other, so a third one must not alter the coefficients
  // built from the first two.
  ExpectMatrixNear(pls.GetRegressionCoefficients(2), two.GetRegressionCoefficients(-1), 1e-6, "B of two");
  // No component: every coefficient missing.
  const Matrix none = pls.GetRegressionCoefficients(0);
  // The table keeps its full shape of X columns by responses even with no component, so callers
  // can index it as usual and find missing values.
  EXPECT_EQ(none.GetNumMisVal(), none.SizeRows() * none.SizeColumns());
  EXPECT_EQ(none.SizeRows(), x.SizeColumns());
  // Three components are fitted, so 4 is out of range. Of the negative numbers, -1 stands for all
  // components while -2 is refused.
  EXPECT_THROW(pls.GetRegressionCoefficients(4), NCError);
  EXPECT_THROW(pls.GetRegressionCoefficients(-2), NCError);
}

TEST(NipalsPlsTest, FlippedComponentKeepsTheCoefficients) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 1000);
  FitPls(pls, 2);
  const Matrix before = pls.GetRegressionCoefficients(-1);
  const float w11 = (*pls.GetWprim())[1][1];
  const float t21 = (*pls.GetTprim())[2][1];
  pls.FlipComponent(1);
  // Negating a float is exact, so equality can be tested without a tolerance. Component 2 must
  // keep its sign, which the next check covers.
  EXPECT_EQ((*pls.GetWprim())[1][1], -w11);
  EXPECT_EQ((*pls.GetTprim())[2][1], t21);
  ExpectMatrixNear(pls.GetRegressionCoefficients(-1), before, 1e-6, "B");
  EXPECT_THROW(pls.FlipComponent(3), NCError);
  EXPECT_THROW(pls.FlipComponent(0), NCError);
}

TEST(NipalsPlsTest, ShuffleReordersYOnlyBeforeTheFirstComponent) {
  const Matrix x = Make<float>({{1, 2}, {3, 4}, {5, 6}, {7, 9}});
  const Matrix y = Make<float>({{1, M}, {2, 20}, {3, 30}, {4, 40}});
  // Permutations are one-based like the matrix rows: element 0 is a placeholder, and element i
  // names a row from 1 to 4.
  const int identity[] = {0, 1, 2, 3, 4};
  const int reverse[] = {0, 4, 3, 2, 1};
  NCPLS pls(&x, &y, 100);
  pls.ShuffleYResiduals(identity);
  ExpectSameMatrix(*pls.GetYResiduals(), y, "identity");
  pls.ShuffleYResiduals(reverse);
  const Matrix& f = *pls.GetYResiduals();
  // Row 1 now holds what was row 4, {4, 40}, and the missing cell of old row 1 has moved to row 4.
  // Counts of missing values kept per row have to move with it.
  EXPECT_EQ(f[1][2], 40.0f);
  EXPECT_EQ(f[4][2], M);
  matrixtest::ExpectCountsExact(f);

  const std::string refused = "Unable to permutate PLS model";
  // Three ways of not being a permutation of 1 to 4: row 1 named twice with row 4 left out, row 5
  // beyond the table, and row 0 below it. The leading 0 in each is the placeholder.
  for (const std::vector<int>& bad :
       {std::vector<int>{0, 1, 1, 2, 3}, std::vector<int>{0, 1, 2, 3, 5}, std::vector<int>{0, 0, 1, 2, 3}}) {
    try {
      pls.ShuffleYResiduals(bad.data());
      ADD_FAILURE() << "no error";
    } catch (const NCError& e) {
      EXPECT_EQ(std::string(e.Why().GetString()), refused);
    }
  }
  pls.NextComponent(nullptr, nullptr, true, true);
  try {
    // Even the identity is refused now, since the component already computed belongs to the old
    // order of Y.
    pls.ShuffleYResiduals(identity);
    ADD_FAILURE() << "no error";
  } catch (const NCError& e) {
    EXPECT_EQ(std::string(e.Why().GetString()), refused);
  }
}

TEST(NipalsPlsTest, ErrorsCarryTheirTextsAndLevels) {
  const Matrix x = Load("x");
  const Matrix zeroY(x.SizeRows(), 1, 0.0f);
  const std::string vanished =
      "The correlation between X and Y is zero or almost zero.\nThe component cannot be computed.";
  const Matrix y = Load("y");
  struct Case {
    const char* name;
    const Matrix* y;
    bool silent;
    bool breakRequested;
    std::string text;
    int level;
  };
  // Both break cases give the same text, so the level tells them apart: 2 when the component would
  // show its own progress, 0 when it is silent and the request is noticed later. A vanished
  // correlation has level 1.
  const Case cases[] = {
      {"zero Y", &zeroY, true, false, vanished, 1},
      {"progress refuses", &y, false, true, "PLS component aborted.", 2},
      {"break after the component", &y, true, true, "PLS component aborted.", 0},
  };
  for (const Case& c : cases) {
    NCPLS pls(&x, c.y, 100);
    NCProgress progress("fit", 0.0f, 1.0f);
    if (c.breakRequested) NCProgress::RequestBreak();
    try {
      pls.NextComponent(&progress, nullptr, c.silent, true);
      // ADD_FAILURE lets the loop go on, whereas FAIL would return from the test and skip
      // ClearBreak.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const NCError& e) {
      EXPECT_EQ(std::string(e.Why().GetString()), c.text) << c.name;
      EXPECT_EQ(e.GetLevel(), c.level) << c.name;
    }
    // The request is made through a static call and belongs to no single progress object, so it
    // has to be cleared before the next case, or that case would be aborted too.
    NCProgress::ClearBreak();
    EXPECT_EQ(pls.GetComponents(), 0) << c.name;
  }

  // Without the strict checks a zero Y still gives a component, and a break
  // is left for the caller to see.
  NCPLS lenient(&x, &zeroY, 100);
  EXPECT_NO_THROW(lenient.NextComponent(nullptr, nullptr, true, false));
  EXPECT_EQ(lenient.GetComponents(), 1);
  NCPLS unbroken(&x, &y, 100);
  NCProgress progress("fit", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  EXPECT_NO_THROW(unbroken.NextComponent(&progress, nullptr, false, false));
  NCProgress::ClearBreak();

  // Shapes that do not fit.
  const Matrix shortY(3, 1, 1.0f);
  EXPECT_THROW(NCPLS(&x, &shortY, 100), NCError);
  const Vector shortStart(2, 1.0f);
  NCPLS pls(&x, &y, 100);
  EXPECT_THROW(pls.NextComponent(nullptr, &shortStart, true, true), NCError);
  // The failed call above left no component, so there is nothing to remove from the residuals.
  EXPECT_THROW(pls.CalculateResiduals(), NCError);
}

TEST(NipalsPlsTest, ResidualsScoreRowsUpToTheMissingValueLimit) {
  // K = 10, tolerance 0.5: the first component scores rows with up to
  // min(9, 5) missing values; at the sixth the limit is min(4, 5) = 4.
  Matrix w(6, 10, 0.0f), p(6, 10, 0.0f);
  for (int a = 1; a <= 6; ++a) {
    // With w and p both the unit vector of column a, the score of component a is simply the cell
    // in column a, and removing the component changes that column alone.
    w(a, a, 1.0f);
    p(a, a, 1.0f);
  }
  Matrix x(3, 10, 1.0f);
  for (int k = 7; k <= 10; ++k) x(1, k, M);  // 4 missing
  for (int k = 6; k <= 10; ++k) x(2, k, M);  // 5 missing
  for (int k = 5; k <= 10; ++k) x(3, k, M);  // 6 missing
  NCPLSResiduals residuals(&x, w, p, 0.5f);
  EXPECT_EQ(residuals.GetMaxComp(), 6);
  residuals.CalcNextComponent();
  const Vector& t1 = residuals.GetTPred();
  // Rows 1 and 2 have their first cell present, and the weights in their missing columns are zero,
  // so the gaps do not change the score of 1.
  EXPECT_EQ(t1[1], 1.0f);
  EXPECT_EQ(t1[2], 1.0f);
  EXPECT_EQ(t1[3], M);
  EXPECT_EQ(x[3].GetNumMisVal(), 10);  // a row without a score is lost
  EXPECT_EQ(x[1][1], 0.0f);            // the component is removed in place
  // Row 2, with 5 missing values, stays within the limit through component 5, where it is min(10 -
  // 5, 5) = 5, and drops out at component 6, where it is 4. Row 1, with 4, is still scored.
  for (int c = 2; c <= 6; ++c) residuals.CalcNextComponent();
  const Vector& t6 = residuals.GetTPred();
  EXPECT_NE(t6[1], M);
  EXPECT_EQ(t6[2], M);
  EXPECT_EQ(residuals.GetCompComputed(), 6);
  EXPECT_THROW(residuals.CalcNextComponent(), NCError);
}

TEST(NipalsPlsTest, PredictionsOfCompleteRowsAreXTimesTheCoefficients) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 1000);
  FitPls(pls, 3);
  NCPLSPred pred(x, *pls.GetWprim(), *pls.GetPprim(), *pls.GetCprim(), 0.5f);
  for (int c = 1; c <= 3; ++c) pred.CalcNextComponent();
  // B maps X straight to Y, while the predictor scores and deflates component by component. The
  // two routes agree for rows without gaps once the predictor has taken as many components as B
  // covers.
  const Matrix expected = x * pls.GetRegressionCoefficients(-1);
  ExpectMatrixNear(*pred.GetYPred(), expected, 1e-4, "Y predictions");
  // The X residuals of the training rows are the fit's.
  ExpectMatrixNear(*pred.GetXResiduals(), *pls.GetXResiduals(), 1e-4, "X residuals");
  EXPECT_EQ(pred.SizeObservations(), x.SizeRows());

  // The in-place form writes into the caller's matrices.
  Matrix xInPlace(x);
  // The wrong shape and the value 5 are deliberate: the constructor must resize the caller's
  // matrix and set it to zero, because predictions are added up one component at a time.
  Matrix yPred(1, 1, 5.0f);
  NCPLSPred inPlace(false, &xInPlace, &yPred, *pls.GetWprim(), *pls.GetPprim(), *pls.GetCprim(), 0.5f);
  EXPECT_EQ(yPred.SizeRows(), x.SizeRows());
  EXPECT_EQ(yPred[1][1], 0.0f);
  inPlace.CalcNextComponent();
  EXPECT_NEAR(yPred[1][1], (*pred.GetYPred())[1][1], 5.0);  // moved away from zero
  for (int c = 2; c <= 3; ++c) inPlace.CalcNextComponent();
  ExpectMatrixNear(yPred, *pred.GetYPred(), 1e-6, "in place");
  ExpectMatrixNear(xInPlace, *pred.GetXResiduals(), 1e-6, "X in place");
}

TEST(NipalsPlsTest, TablesWithFivePercentMissingFitConvergeAndPredict) {
  const Matrix complete = Load("x");
  const Matrix x = WithMissing(complete, 20);
  Matrix y = Load("y");
  y(4, 2, M);
  NCPLS pls(&x, &y, 500);
  for (int a = 1; a <= 3; ++a) {
    pls.NextComponent(nullptr, nullptr, true, true);
    // A count equal to the limit could mean that the limit ended the iteration, so a smaller one
    // is what shows convergence.
    EXPECT_LT(pls.GetIterations(), 500) << "component " << a;
    pls.CalculateResiduals();
  }
  NCPLS reference(&complete, &y, 500);
  FitPls(reference, 3);

  NCPLSPred pred(&x, pls.GetWprim(), pls.GetPprim(), pls.GetCprim(), 0.5f);
  for (int c = 1; c <= 3; ++c) pred.CalcNextComponent();
  const Matrix& yHat = *pred.GetYPred();
  // No row of this table has enough gaps to lose its score, otherwise its predictions would be
  // missing.
  EXPECT_EQ(yHat.GetNumMisVal(), 0);
  NCPLSPred completePred(&complete, reference.GetWprim(), reference.GetPprim(), reference.GetCprim(), 0.5f);
  for (int c = 1; c <= 3; ++c) completePred.CalcNextComponent();
  ExpectMatrixNear(yHat, *completePred.GetYPred(), 0.3, "predictions with gaps");
  // The predictions explain most of Y.
  const Matrix truth = Load("y");
  // truth is loaded afresh and holds the value of cell (4, 2) that the fit never saw, so that
  // prediction is judged too. The bound asks for at least 80 % of the sum of squares to be
  // explained.
  const double residual = (truth - yHat).GetSS();
  EXPECT_LT(residual, 0.2 * truth.GetSS());
}

TEST(NipalsPlsTest, RecordRoundTripsAndAFitContinuedFromItEndsWhereAWholeFitEnds) {
  const Matrix x = WithMissing(Load("x"), 20);
  const Matrix y = Load("y");
  NCPLS whole(&x, &y, 500);
  FitPls(whole, 3);
  NCPLS first(&x, &y, 500);
  FitPls(first, 2);

  std::stringstream s;
  s << first;
  ASSERT_TRUE(s.good());
  NCPLS reloaded;
  s >> reloaded;
  ASSERT_TRUE(s.good());
  EXPECT_EQ(reloaded.GetComponents(), 2);
  EXPECT_EQ(reloaded.GetIterationLimit(), 500);
  EXPECT_TRUE(*reloaded.GetCprim() == *first.GetCprim());
  EXPECT_TRUE(*reloaded.GetUprim() == *first.GetUprim());
  EXPECT_TRUE(*reloaded.GetYResiduals() == *first.GetYResiduals());
  EXPECT_TRUE(*reloaded.GetXResiduals() == *first.GetXResiduals());

  // The reloaded object was never given x or y: the residuals in the record are all that the third
  // component needs.
  FitPls(reloaded, 1);
  ExpectMatrixNear(*reloaded.GetWprim(), *whole.GetWprim(), 1e-6, "W'");
  ExpectMatrixNear(*reloaded.GetTprim(), *whole.GetTprim(), 1e-5, "T'");
  ExpectMatrixNear(*reloaded.GetCprim(), *whole.GetCprim(), 1e-6, "C'");

  // The fitted-state constructor continues as well.
  NCPLS restored(first.GetXResiduals(), first.GetYResiduals(), first.GetCprim(), first.GetPprim(), first.GetWprim(),
                 first.GetUprim(), first.GetTprim(), 500);
  // No component count is passed to the constructor, so the 2 comes from the matrices themselves.
  EXPECT_EQ(restored.GetComponents(), 2);
  FitPls(restored, 1);
  ExpectMatrixNear(*restored.GetPprim(), *whole.GetPprim(), 1e-6, "P'");
  // P' stands in the place of C'. It has one column per X variable where one per response is
  // required, so the shapes contradict each other.
  EXPECT_THROW(NCPLS(first.GetXResiduals(), first.GetYResiduals(), first.GetPprim(), first.GetPprim(), first.GetWprim(),
                     first.GetUprim(), first.GetTprim(), 500),
               NCError);

  // A cut record is refused and leaves the target as it was.
  const std::string bytes = s.str();
  NCPLS target(&x, &y, 9);
  // str() returns the whole buffer even though reloaded has already read from it, so half of its
  // length is a true cut of the record.
  std::istringstream cut(bytes.substr(0, bytes.size() / 2));
  cut >> target;
  EXPECT_FALSE(cut.good());
  // The failure shows in the stream state and not as an exception. Had the reader filled the
  // target as it went, the 2 components or the limit of 500 from the record could appear here
  // instead of 0 and 9.
  EXPECT_EQ(target.GetComponents(), 0);
  EXPECT_EQ(target.GetIterationLimit(), 9);

  // Copies are independent.
  NCPLS copy(whole);
  copy.FlipComponent(1);
  // If the copy shared its matrices with the source, both sides would read the same flipped cell
  // and could not be negatives of each other.
  EXPECT_EQ((*copy.GetWprim())[1][1], -(*whole.GetWprim())[1][1]);
}

// The cross-validation rounds take the sum of squares of a fit's Y
// residuals and the first-component predictions without forming residual
// matrices; they must give the bits of the deflation and of NCPLSPred.
TEST(NipalsPlsTest, RoundShortcutsGiveTheBitsOfDeflationAndPrediction) {
  struct Case {
    const char* name;
    Matrix x;
    Matrix y;
  };
  Matrix sparseRows = WithMissing(Noise(30, 6, 5), 4);
  for (int j = 1; j <= 6; ++j) sparseRows(3, j, M);         // no score at all
  // With six variables and tolerance 0.5 the limit for the first component is min(5, 3) = 3, so at
  // least five missing cells put this row over it although a value may remain.
  for (int j = 1; j <= 5; ++j) sparseRows(7, j, M);         // over the missing-value limit
  Matrix oneResponseGaps = FirstColumn(Noise(30, 2, 9));
  oneResponseGaps(4, 1, M);
  const std::vector<Case> cases = {
      {"complete, one response", Noise(40, 8, 1), FirstColumn(Noise(40, 2, 2))},
      {"complete, three responses", Noise(40, 8, 3), Noise(40, 3, 4)},
      {"missing X and Y cells", WithMissing(Noise(40, 8, 5), 7), WithMissing(Noise(40, 3, 6), 5)},
      {"rows without a score", sparseRows, WithMissing(Noise(30, 2, 8), 3)},
      {"a response with a gap", Noise(30, 6, 10), oneResponseGaps},
  };
  for (const Case& c : cases) {
    NCPLS fit(&c.x, &c.y, 200);
    // Strict checks are off, so a weak correlation between two noise tables cannot end a case with
    // an error.
    fit.NextComponent(nullptr, nullptr, true, false);
    const Vector t = (*fit.GetTprim())[1];
    const Vector& cw = (*fit.GetCprim())[1];
    Matrix deflated(c.y);
    // This forms Y - t c' in full, the table whose sum of squares ResidualSS must find without
    // building it.
    deflated.AddVprimV(t, cw, -1.0f);
    const double expectedSS = deflated.GetSS();
    const double ss = ProjectionKernels::ResidualSS(c.y, t, cw);
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal. It holds only if
    // the shortcut rounds and adds up in a way that gives the same double.
    EXPECT_EQ(std::memcmp(&ss, &expectedSS, sizeof ss), 0) << c.name << ": " << ss << " against " << expectedSS;

    // Scores with a gap in the Y weights too: every path of the update.
    for (bool gapInC : {false, true}) {
      Vector weights(cw);
      // A single response keeps its weight, so for those cases the second round repeats the first.
      if (gapInC && weights.size() > 1) weights(2, M);
      // The predictor takes C' as a matrix with one row per component, so the altered weights are
      // wrapped in a one-row matrix. The fit's own C' stays untouched.
      Matrix C(1, weights.size(), 0.0f);
      C.SetRow(1, weights);
      NCPLSPred pred(&c.x, fit.GetWprim(), fit.GetPprim(), &C, 0.5f);
      pred.CalcNextComponent();
      Vector scores;
      std::vector<float> yHat;
      // P' is not passed here: loadings serve to remove a component from X, which matters only for
      // the components after the first.
      ProjectionKernels::PredictFirstComponent(c.x, (*fit.GetWprim())[1], weights, 0.5f, scores, yHat);
      const std::string what = std::string(c.name) + (gapInC ? ", gap in c" : "");
      ASSERT_EQ(scores.size(), pred.GetTPred().size()) << what;
      EXPECT_EQ(scores.GetNumMisVal(), pred.GetTPred().GetNumMisVal()) << what;
      for (int i = 1; i <= scores.size(); ++i) {
        const float a = scores[i], b = pred.GetTPred()[i];
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << ", score " << i;
      }
      const Matrix& expected = *pred.GetYPred();
      // ASSERT and not EXPECT, because the loops below index yHat by the size of the expected
      // matrix.
      ASSERT_EQ(yHat.size(), static_cast<std::size_t>(expected.SizeRows() * expected.SizeColumns())) << what;
      for (int i = 1; i <= expected.SizeRows(); ++i)
        for (int m = 1; m <= expected.SizeColumns(); ++m) {
          // yHat is a zero-based array stored row by row, while the matrix counts from 1. With
          // three responses, row 2 and response 1 give (2 - 1) * 3 + 1 - 1 = 3, the fourth
          // element.
          const float a = yHat[static_cast<std::size_t>((i - 1) * expected.SizeColumns() + m - 1)];
          const float b = expected[i][m];
          EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what << ", prediction (" << i << ", " << m << ")";
        }
    }
  }
}
