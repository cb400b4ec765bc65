// O2PLS fitting and prediction: fits against an independent numpy O2PLS,
// the one-component model against the SVD of Y'X, decompositions that add
// up to the data, the dimensionality refusals and their texts, sign
// changes, coefficients, and predictions in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "numeric/tests/O2plsTestSupport.h"
#include "platform/ncutil/NCError.h"

using o2plstest::ExpectClose;
using o2plstest::ExpectRowsNearUpToSign;
using o2plstest::Matrix;
using o2plstest::Vector;

namespace {

constexpr int kLimit = 2000;

Matrix Product(const Matrix& a, const Matrix& b) { return a.MatrixMultiply(b, false, false); }

// Scores (components x n) times loadings (components x columns).
Matrix Outer(const Matrix& scores, const Matrix& loadings) {
  if (scores.SizeRows() == 0) return Matrix(scores.SizeColumns(), loadings.SizeColumns(), 0.0f);
  return scores.MatrixMultiply(loadings, true, false);
}

// A smooth table of rows x columns without any structure shared with Y.
Matrix Pattern(int rows, int columns, int seed) {
  Matrix m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      m(i, j, static_cast<float>(std::sin(0.37 * i * (j + seed) + 0.11 * j * j) + 0.3 * std::cos(1.7 * i + j)));
  return m;
}

}  // namespace

TEST(O2plsFitTest, TwoJointAndOneOrthogonalEachSideAgreeWithNumpy) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 1);
  EXPECT_EQ(model.SizePredComps(), 2);
  EXPECT_EQ(model.SizeXSideOrthoComps(), 1);
  EXPECT_EQ(model.SizeYSideOrthoComps(), 1);
  const struct {
    const char* name;
    Matrix actual;
  } rows[] = {
      {"fit211_t", model.GetT()},   {"fit211_u", model.GetU()},   {"fit211_p", model.GetP()},
      {"fit211_w", model.GetW()},   {"fit211_c", model.GetC()},   {"fit211_q", model.GetQ()},
      {"fit211_to", model.GetTo()}, {"fit211_wo", model.GetWo()}, {"fit211_po", model.GetPo()},
      {"fit211_uo", model.GetUo()}, {"fit211_co", model.GetCo()}, {"fit211_qo", model.GetQo()},
      {"fit211_s", model.GetS()},   {"fit211_r", model.GetR()},
  };
  for (const auto& row : rows) ExpectRowsNearUpToSign(row.actual, o2plstest::Load(row.name), 2e-3, row.name);

  // Sign-free results.
  const Matrix B = NCO2PLS::GetCoefficients(model.GetW(), model.GetP(), model.GetWo(), model.GetPo(),
                                            model.GetLambda(), model.GetS(), model.GetQ());
  ExpectClose(B, o2plstest::Load("fit211_b"), 2e-3, "coefficients");
  const NCO2PLSYPred yPred(&x, &model);
  ExpectClose(yPred.GetYPred(), o2plstest::Load("fit211_ypred"), 2e-3, "predicted Y");
  const NCO2PLSXPred xPred(&y, &model);
  ExpectClose(xPred.GetXPred(), o2plstest::Load("fit211_xpred"), 2e-3, "predicted X");
}

TEST(O2plsFitTest, OneJointComponentIsTheFirstSingularPairOfYX) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, true, kLimit);
  model.Fit(1, 0, 0);
  ExpectRowsNearUpToSign(model.GetW(), o2plstest::Load("fit100_w"), 1e-4, "joint X weights");
  // c is the matching left singular vector: Y'X w / |Y'X w|.
  const Matrix D = y.MatrixMultiply(x, true, false);
  Vector c = D * model.GetW()[1];
  c.Normalise();
  for (int j = 1; j <= c.size(); ++j) EXPECT_NEAR(model.GetC()[1][j], c[j], 1e-4);
  EXPECT_EQ(model.GetTo().SizeRows(), 0);
  EXPECT_EQ(model.GetUo().SizeRows(), 0);
  EXPECT_EQ(model.GetR().SizeRows(), 0);
  EXPECT_EQ(model.GetS().SizeRows(), 0);
  EXPECT_EQ(model.GetLambda().SizeRows(), 1);
  EXPECT_EQ(model.GetXLambda().SizeRows(), 1);

  // Predictions equal X times the coefficients.
  const Matrix B = NCO2PLS::GetCoefficients(model.GetW(), model.GetP(), model.GetWo(), model.GetPo(),
                                            model.GetLambda(), model.GetS(), model.GetQ());
  ExpectClose(B, o2plstest::Load("fit100_b"), 1e-3, "coefficients");
  const NCO2PLSYPred yPred(&x, &model);
  ExpectClose(yPred.GetYPred(), Product(x, B), 1e-4, "X B against the prediction");

  // Both decompositions add up to the data.
  ExpectClose(Outer(yPred.GetT(), model.GetP()) + yPred.GetXResiduals(), x, 1e-5, "X = T'P + E");
  const NCO2PLSXPred xPred(&y, &model);
  ExpectClose(xPred.GetU(), model.GetU(), 1e-4, "U of the training Y");
  ExpectClose(Outer(xPred.GetU(), model.GetQ()) + xPred.GetYResiduals(), y, 1e-5, "Y = U'Q + F");
}

TEST(O2plsFitTest, PredictingTheTrainingRowsGivesTheModelsScores) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 1);
  const NCO2PLSYPred yPred(&x, &model);
  ExpectClose(yPred.GetT(), model.GetT(), 1e-4, "T");
  ExpectClose(yPred.GetTo(), model.GetTo(), 1e-4, "To");
  ExpectClose(Outer(yPred.GetTo(), model.GetPo()) + Outer(yPred.GetT(), model.GetP()) + yPred.GetXResiduals(), x,
              1e-5, "X = To'Po + T'P + E");
  const NCO2PLSXPred xPred(&y, &model);
  ExpectClose(xPred.GetU(), model.GetU(), 1e-4, "U");
  ExpectClose(xPred.GetUo(), model.GetUo(), 1e-4, "Uo");

  // The matrices given one by one predict the same.
  const NCO2PLSYPred byParts(&x, model.GetP(), model.GetW(), model.GetQ(), model.GetWo(), model.GetPo(),
                             model.GetS(), model.GetLambda(), y.SizeColumns());
  ExpectClose(byParts.GetYPred(), yPred.GetYPred(), 0.0, "prediction from the parts");
}

TEST(O2plsFitTest, OrthogonalScoresOfNewRowsAddTheirPart) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(1, 2, 0);
  const Matrix newX = x.GetRowSubMatrix(3, 9);
  const NCO2PLSYPred pred(&newX, &model);
  ASSERT_EQ(pred.GetTo().SizeRows(), 2);
  ASSERT_EQ(pred.GetT().SizeRows(), 1);
  const Matrix expected = Outer(pred.GetTo(), model.GetS()) +
                          Product(pred.GetT().MatrixMultiply(model.GetLambda(), true, false), model.GetQ());
  ExpectClose(pred.GetYPred(), expected, 1e-5, "To S + T Lambda Q");
}

TEST(O2plsFitTest, PredictionEdgeCases) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 0);

  // No rows: empty scores and a 0 x M prediction.
  Matrix none;
  none.SetSize(0, x.SizeColumns());
  const NCO2PLSYPred empty(&none, &model);
  EXPECT_EQ(empty.GetYPred().SizeRows(), 0);
  EXPECT_EQ(empty.GetYPred().SizeColumns(), y.SizeColumns());
  EXPECT_EQ(empty.GetT().SizeRows(), 0);
  EXPECT_EQ(empty.GetTo().SizeRows(), 0);

  // Missing cells are skipped; a row without any value predicts missing.
  Matrix holes = x.GetRowSubMatrix(1, 4);
  holes(1, 2, -99.0f);
  for (int j = 1; j <= holes.SizeColumns(); ++j) holes(3, j, -99.0f);
  const NCO2PLSYPred withHoles(&holes, &model);
  const Matrix yp = withHoles.GetYPred();
  for (int j = 1; j <= yp.SizeColumns(); ++j) {
    EXPECT_NE(yp[1][j], -99.0f);
    EXPECT_TRUE(std::isfinite(yp[1][j]));
    EXPECT_EQ(yp[3][j], -99.0f) << j;
    EXPECT_TRUE(std::isfinite(yp[2][j]));
  }

  // A model without components predicts zeros.
  NCO2PLS bare(x, y, false, kLimit);
  bare.Fit(0, 0, 0);
  const NCO2PLSYPred zero(&x, &bare);
  ExpectClose(zero.GetYPred(), Matrix(x.SizeRows(), y.SizeColumns(), 0.0f), 0.0, "no components");
  EXPECT_EQ(zero.GetT().SizeRows(), 0);
}

TEST(O2plsFitTest, MatricesThatDoNotFitAreRefused) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 0);
  const Matrix narrow = x.GetRowSubMatrix(1, 3);
  Matrix fewColumns(3, x.SizeColumns() - 1, 1.0f);
  EXPECT_THROW(NCO2PLSYPred(&fewColumns, &model), NCError);
  // S with fewer rows than Po would be read past its end.
  EXPECT_THROW(NCO2PLSYPred(&narrow, model.GetP(), model.GetW(), model.GetQ(), model.GetWo(), model.GetPo(),
                            Matrix(), model.GetLambda(), y.SizeColumns()),
               NCError);
  Matrix shortLambda(1, 1, 1.0f);
  EXPECT_THROW(NCO2PLSYPred(&narrow, model.GetP(), model.GetW(), model.GetQ(), model.GetWo(), model.GetPo(),
                            model.GetS(), shortLambda, y.SizeColumns()),
               NCError);
}

TEST(O2plsFitTest, ConstructionAndSequenceRefusals) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const Matrix fewer = y.GetRowSubMatrix(1, 10);
  try {
    NCO2PLS bad(x, fewer, false, kLimit);
    FAIL() << "different row counts accepted";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "Internal error in NCO2PLS\nX and Y matrices have different number of rows.");
  }
  Matrix holes(x);
  holes(2, 2, -99.0f);
  try {
    NCO2PLS bad(holes, y, false, kLimit);
    FAIL() << "missing values accepted";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(),
                 "Internal error in NCO2PLS\nThe X and Y matrices can not contain missing values.");
  }

  NCO2PLS model(x, y, false, kLimit);
  try {
    model.NextPredictiveComp();
    FAIL() << "out of sequence accepted";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "Internal error in NCO2PLS::NextPredictiveComp.\nFunction call out of sequence.");
  }
  // Orthogonal to nothing: refused rather than computed from an empty
  // joint-score matrix.
  EXPECT_THROW(model.NextOrthogonalComponent(true, 0), NCError);
  EXPECT_THROW(model.Fit(0, 1, 0), NCError);
  EXPECT_THROW(model.Fit(-1, 0, 0), NCError);
  EXPECT_EQ(model.SizeXSideOrthoComps(), 0);
}

TEST(O2plsFitTest, FittingAgainStartsFromScratchAndUnFitEmpties) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 1);
  const Matrix t = model.GetT(), to = model.GetTo();
  model.Fit(1, 0, 0);
  EXPECT_EQ(model.SizePredComps(), 1);
  EXPECT_EQ(model.SizeXSideOrthoComps(), 0);
  model.Fit(2, 1, 1);
  ExpectClose(model.GetT(), t, 0.0, "T after a refit");
  ExpectClose(model.GetTo(), to, 0.0, "To after a refit");
  model.UnFit();
  for (const Matrix& m : {model.GetT(), model.GetTo(), model.GetUo(), model.GetLambda(), model.GetR()})
    EXPECT_EQ(m.SizeRows(), 0);
  EXPECT_EQ(model.GetX().SizeRows(), x.SizeRows());

  // Step by step gives the same as Fit.
  NCO2PLS steps(x, y, false, kLimit);
  steps.NextOrthogonalComponent(true, 2);
  steps.NextOrthogonalComponent(false, 2);
  steps.CalculatePredictiveComps(2);
  steps.Finalise();
  steps.EndFit();
  ExpectClose(steps.GetT(), t, 0.0, "T step by step");
}

TEST(O2plsFitTest, DimensionalityMessages) {
  const struct {
    int flags, x, y;
    const char* text;
  } cases[] = {
      {1, 0, 5, "There are no dimensions in X that are unrelated to Y.\nMore components can not be calculated."},
      {1, 1, 0, "There is only 1 dimension in X that is unrelated to Y.\nMore components can not be calculated."},
      {1, 9, 0, "There are only 9 dimensions in X that are unrelated to Y.\nMore components can not be calculated."},
      {2, 4, 0, "There are no dimensions in Y that are unrelated to X.\nMore components can not be calculated."},
      {2, 0, 1, "There is only 1 dimension in Y that is unrelated to X.\nMore components can not be calculated."},
      {3, 2, 3,
       "There are only 2 dimensions in X that are unrelated to Y.\nThere are only 3 dimensions in Y that are unrelated "
       "to X.\nMore components can not be calculated."},
  };
  for (const auto& c : cases) {
    const NCO2PLSDimensionalityException e(c.flags, 2, c.x, c.y);
    EXPECT_STREQ(e.Why().GetString(), c.text);
    EXPECT_EQ(e.GetFlags(), c.flags);
    EXPECT_EQ(e.GetPredictiveComponents(), 2);
    EXPECT_EQ(e.GetXSideOrthoComponents(), c.x);
    EXPECT_EQ(e.GetYSideOrthoComponents(), c.y);
    // A clone keeps the counts.
    std::unique_ptr<NCError> clone(e.Clone());
    const auto* copy = dynamic_cast<const NCO2PLSDimensionalityException*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetYSideOrthoComponents(), c.y);
  }
}

TEST(O2plsFitTest, OrthogonalRequestBeyondTheDataIsRefusedBeforeComputing) {
  // 50 rows, 10 X columns: with 2 joint components at most 8 more
  // dimensions of X can be unrelated to Y (2 + b must stay below 11).
  const Matrix x = Pattern(50, 10, 1);
  const Matrix y = Pattern(50, 2, 7);
  NCO2PLS model(x, y, true, 300);
  for (int b = 0; b < 9; ++b) ASSERT_NO_THROW(model.NextOrthogonalComponent(true, 2)) << b;
  ASSERT_EQ(model.SizeXSideOrthoComps(), 9);
  try {
    model.NextOrthogonalComponent(true, 2);
    FAIL() << "tenth component accepted";
  } catch (const NCO2PLSDimensionalityException& e) {
    EXPECT_EQ(e.GetFlags(), 1);
    EXPECT_EQ(e.GetPredictiveComponents(), 2);
    EXPECT_EQ(e.GetXSideOrthoComponents(), 9);
    EXPECT_EQ(e.GetYSideOrthoComponents(), 0);
    EXPECT_STREQ(e.Why().GetString(),
                 "There are only 9 dimensions in X that are unrelated to Y.\nMore components can not be calculated.");
  }
  EXPECT_EQ(model.SizeXSideOrthoComps(), 9);

  // Y has 2 columns: with 2 joint components one Y-side component passes
  // (2 + 0 is below 3), a second is refused.
  ASSERT_NO_THROW(model.NextOrthogonalComponent(false, 2));
  try {
    model.NextOrthogonalComponent(false, 2);
    FAIL() << "second Y-side component accepted";
  } catch (const NCO2PLSDimensionalityException& e) {
    EXPECT_EQ(e.GetFlags(), 2);
    EXPECT_EQ(e.GetXSideOrthoComponents(), 9);
    EXPECT_EQ(e.GetYSideOrthoComponents(), 1);
    EXPECT_STREQ(e.Why().GetString(),
                 "There is only 1 dimension in Y that is unrelated to X.\nMore components can not be calculated.");
  }
  EXPECT_EQ(model.SizeYSideOrthoComps(), 1);
}

TEST(O2plsFitTest, OrthogonalPartsThatExplainTheOtherBlockFailFinalise) {
  // Y-orthogonal X components that are asked for beyond what X holds
  // unrelated to Y end up explaining Y: Finalise reports how many fit and
  // keeps the rows of S up to the one that failed.
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  bool thrown = false;
  for (int aX = 1; aX <= 4 && !thrown; ++aX) {
    NCO2PLS model(x, y, true, kLimit);
    try {
      model.Fit(1, aX, 0);
    } catch (const NCO2PLSDimensionalityException& e) {
      thrown = true;
      EXPECT_EQ(e.GetFlags(), 1);
      EXPECT_EQ(e.GetPredictiveComponents(), 1);
      EXPECT_LT(e.GetXSideOrthoComponents(), aX);
      EXPECT_EQ(model.GetS().SizeRows(), e.GetXSideOrthoComponents() + 1);
      EXPECT_EQ(model.SizeXSideOrthoComps(), aX);
      // Fitting with the counts carried succeeds.
      NCO2PLS again(x, y, true, kLimit);
      EXPECT_NO_THROW(again.Fit(e.GetPredictiveComponents(), e.GetXSideOrthoComponents(), 0));
    }
  }
  EXPECT_TRUE(thrown);
}

TEST(O2plsFitTest, FiveHundredthsOfTheOtherBlockDecideTheDimensionalityTest) {
  // Shares of the other block that the orthogonal components explain, from
  // numpy on the fixture: with one joint component the first Y-orthogonal X
  // component explains 0.103 of SS(Y); with two joint components the four
  // Y-orthogonal X components add up to only 0.0455, 0.0478, 0.0484, 0.0484,
  // while the first X-orthogonal Y component explains 0.0796 of SS(X).
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  const struct {
    int A, aX, aY;
    int flags;  // 0: no refusal
    const char* text;
  } cases[] = {
      {1, 1, 0, 1, "There are no dimensions in X that are unrelated to Y.\nMore components can not be calculated."},
      {2, 4, 0, 0, ""},
      {2, 0, 1, 2, "There are no dimensions in Y that are unrelated to X.\nMore components can not be calculated."},
      {2, 2, 1, 2, "There are no dimensions in Y that are unrelated to X.\nMore components can not be calculated."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A << "," << c.aX << "," << c.aY);
    NCO2PLS model(x, y, true, kLimit);
    if (c.flags == 0) {
      EXPECT_NO_THROW(model.Fit(c.A, c.aX, c.aY));
      EXPECT_EQ(model.GetS().SizeRows(), c.aX);
      continue;
    }
    try {
      model.Fit(c.A, c.aX, c.aY);
      ADD_FAILURE() << "no refusal";
    } catch (const NCO2PLSDimensionalityException& e) {
      EXPECT_EQ(e.GetFlags(), c.flags);
      EXPECT_STREQ(e.Why().GetString(), c.text);
      EXPECT_EQ(e.GetXSideOrthoComponents(), c.flags & 1 ? 0 : c.aX);
      EXPECT_EQ(e.GetYSideOrthoComponents(), c.flags & 2 ? 0 : c.aY);
    }
  }
}

TEST(O2plsFitTest, ExplainedSharesAddUpOverTheOrthogonalComponents) {
  // Two Y-orthogonal X components that explain 0.0291 and 0.0326 of SS(Y)
  // (numpy): each alone stays below five hundredths, the two together do
  // not, so the second is refused and the first is the one that fits.
  const Matrix x = o2plstest::Load("shares_x"), y = o2plstest::Load("shares_y");
  const Matrix shares = o2plstest::Load("shares_explained");
  ASSERT_LT(shares[1][1], 0.05f);
  ASSERT_LT(shares[1][2], 0.05f);
  NCO2PLS one(x, y, true, kLimit);
  EXPECT_NO_THROW(one.Fit(1, 1, 0));
  NCO2PLS two(x, y, true, kLimit);
  try {
    two.Fit(1, 2, 0);
    ADD_FAILURE() << "no refusal";
  } catch (const NCO2PLSDimensionalityException& e) {
    EXPECT_EQ(e.GetFlags(), 1);
    EXPECT_EQ(e.GetXSideOrthoComponents(), 1);
    EXPECT_STREQ(e.Why().GetString(),
                 "There is only 1 dimension in X that is unrelated to Y.\nMore components can not be calculated.");
    EXPECT_EQ(two.GetS().SizeRows(), 2);
    // The share the model's own S and To give agrees with numpy's.
    const double ssY = y.GetSS();
    for (int j = 1; j <= 2; ++j)
      EXPECT_NEAR(two.GetS()[j].GetSS() * two.GetTo()[j].GetSS() / ssY, shares[1][j], 1e-3) << j;
  }
}

TEST(O2plsFitTest, FlippingComponentsChangesSignsNotPredictions) {
  const Matrix x = o2plstest::Load("x"), y = o2plstest::Load("y");
  NCO2PLS model(x, y, false, kLimit);
  model.Fit(2, 1, 1);
  const NCO2PLS before(model);
  const Matrix predBefore = NCO2PLSYPred(&x, &model).GetYPred();

  model.FlipPredictiveModel({false, false}, {false, false});
  ExpectClose(model.GetLambda(), before.GetLambda(), 0.0, "nothing flagged");

  model.FlipPredictiveModel({false, true}, {false, false});
  for (const auto& pair : {std::make_pair(model.GetT(), before.GetT()), std::make_pair(model.GetP(), before.GetP()),
                           std::make_pair(model.GetW(), before.GetW())}) {
    for (int j = 1; j <= pair.first.SizeColumns(); ++j) {
      EXPECT_EQ(pair.first[1][j], pair.second[1][j]);
      EXPECT_EQ(pair.first[2][j], -pair.second[2][j]);
    }
  }
  ExpectClose(model.GetU(), before.GetU(), 0.0, "U untouched");
  ExpectClose(model.GetQ(), before.GetQ(), 0.0, "Q untouched");
  // Lambda follows the flipped scores: its row 2 changes sign.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(model.GetLambda()[1][k], before.GetLambda()[1][k], 1e-4);
    EXPECT_NEAR(model.GetLambda()[2][k], -before.GetLambda()[2][k], 1e-4);
  }
  model.FlipXSideModel({true});
  model.FlipYSideModel({true});
  for (int j = 1; j <= x.SizeColumns(); ++j) EXPECT_EQ(model.GetPo()[1][j], -before.GetPo()[1][j]);
  for (int j = 1; j <= y.SizeColumns(); ++j) EXPECT_EQ(model.GetS()[1][j], -before.GetS()[1][j]);
  for (int j = 1; j <= x.SizeColumns(); ++j) EXPECT_EQ(model.GetR()[1][j], -before.GetR()[1][j]);
  ExpectClose(NCO2PLSYPred(&x, &model).GetYPred(), predBefore, 1e-4, "prediction after flips");
}
