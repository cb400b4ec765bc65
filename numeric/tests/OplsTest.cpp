// OPLS fitting and prediction: single-response models against PLS and an
// independent OPLS filter (reference/opls_reference.py), automatic and
// requested predictive counts, the missing-value pass loop, rebuilding from
// stored matrices, sign changes, break requests and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCOPLS.h"
#include "numeric/projection/NCOPLSPred.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/OplsTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using oplstest::Columns;
using oplstest::Generated;
using oplstest::LoadBlocks;
using oplstest::Matrix;
using oplstest::MaxAbsDiff;
using oplstest::Vector;

namespace {

// Fitted Y of the whole model: Y minus its residuals.
Matrix FittedY(const NCOPLS& model, const Matrix& Y) { return Y - model.GetYResiduals(); }

// Sums in double although the vectors hold floats, so that rounding here stays far below the
// tolerances tested. Indices start at 1 and the length is taken from a, so b must be at least as
// long.
double Dot(const Vector& a, const Vector& b) {
  double s = 0;
  for (int j = 1; j <= a.size(); ++j) s += static_cast<double>(a[j]) * b[j];
  return s;
}

}  // namespace

// With one response, one predictive component plus k orthogonal ones must give the same fitted y
// as k + 1 PLS components. The first NextComponent call makes the predictive component alone; each
// later call adds one orthogonal component and refits the predictive part, so the count stays at 1
// while the list of W matrices grows by one per call. PLS is stepped in parallel and compared at
// every size.
TEST(OplsTest, SingleResponseFitsWhatPlsWithAsManyComponentsFits) {
  auto ref = LoadBlocks("single_y");
  const Matrix& X = ref["X"];
  const Matrix& y = ref["y"];
  NCOPLS model(&X, &y, -1, 200);
  NCPLS pls(&X, &y, 200);
  for (int k = 0; k <= 3; ++k) {
    model.NextComponent(nullptr);
    pls.NextComponent(nullptr, nullptr, true, false);
    pls.CalculateResiduals();
    ASSERT_EQ(model.SizeComponents(), 1);
    ASSERT_EQ(model.SizeOrthogonalComponents(), k);
    ASSERT_EQ(static_cast<int>(model.GetWMatrices()->size()), k + 1);
    const Matrix fitted = FittedY(model, y);
    const Matrix plsFitted = y - *pls.GetYResiduals();
    for (int i = 1; i <= X.SizeRows(); ++i) {
      EXPECT_NEAR(fitted[i][1], plsFitted[i][1], 1e-4) << "orthogonal " << k << " row " << i;
      // The reference block has one row per number of PLS components and one column per
      // observation, the reverse of fitted. With k = 2 orthogonal components, row 3 is the one to
      // compare.
      EXPECT_NEAR(fitted[i][1], ref["pls_fitted"][k + 1][i], 1e-4) << "numpy, orthogonal " << k << " row " << i;
    }
  }
  // Orthogonal weights and scores agree with the textbook filter.
  for (int a = 1; a <= 3; ++a) {
    // A component is defined only up to its sign, so the model may return the mirror image of the
    // reference vector. The sign is read from the weights and used for the scores as well, because
    // flipping a weight vector flips its scores. Choosing it separately for the scores would hide
    // a mismatch between the two.
    const double sign = Dot((*model.GetWOprim())[a], ref["opls_Wo"][a]) < 0 ? -1 : 1;
    for (int j = 1; j <= X.SizeColumns(); ++j)
      EXPECT_NEAR(sign * (*model.GetWOprim())[a][j], ref["opls_Wo"][a][j], 2e-4) << a << "," << j;
    for (int i = 1; i <= X.SizeRows(); ++i)
      EXPECT_NEAR(sign * (*model.GetTOprim())[a][i], ref["opls_To"][a][i], 1e-3) << a << "," << i;
  }
}

TEST(OplsTest, FirstOrthogonalWeightIsTheLoadingWithoutItsWeightPart) {
  // w_o is p - (w'p / w'w) w of the first PLS component, normalised.
  auto ref = LoadBlocks("single_y");
  const Matrix& X = ref["X"];
  const Matrix& y = ref["y"];
  // Two calls are needed: the first gives the predictive component only, the second the first
  // orthogonal weight.
  NCOPLS model(&X, &y, -1, 200);
  model.NextComponent(nullptr);
  model.NextComponent(nullptr);
  NCPLS pls(&X, &y, 200);
  pls.NextComponent(nullptr, nullptr, true, false);
  const Vector& w = (*pls.GetWprim())[1];
  const Vector& p = (*pls.GetPprim())[1];
  // f is the share of p that lies along w. With w = (0.6, 0.8) and p = (1, 0.5), w'p = 1 and w'w =
  // 1, so f = 1 and p - f w = (0.4, -0.3). That is perpendicular to w, since 0.24 - 0.24 = 0, and
  // normalises to (0.8, -0.6). Dividing by w'w keeps this right even if w is not exactly of unit
  // length.
  const double f = Dot(w, p) / Dot(w, w);
  Vector expected(p);
  for (int j = 1; j <= p.size(); ++j) expected(j, static_cast<float>(p[j] - f * w[j]));
  expected.Normalise();
  const Vector& wo = (*model.GetWOprim())[1];
  // The dot product of two unit vectors reaches 1 in size only when they are parallel. Taking its
  // absolute value makes the check independent of sign, but it proves equality only together with
  // the unit length check that follows.
  EXPECT_NEAR(std::fabs(Dot(wo, expected)), 1.0, 1e-5);
  EXPECT_NEAR(Dot(wo, wo), 1.0, 1e-5);
  // The predictive weight of every fit is the normalised row y'X.
  for (const Matrix& W : *model.GetWMatrices()) {
    ASSERT_EQ(W.SizeRows(), 1);
    EXPECT_NEAR(Dot(W[1], W[1]), 1.0, 1e-5);
    EXPECT_NEAR(std::fabs(Dot(W[1], ref["pls_w1"][1])), 1.0, 1e-5);
  }
}

// The number of predictive components never exceeds the number of responses M. Both -1 and 0 ask
// for the automatic choice, while a positive request is kept up to M: five asked with three
// responses gives 3. The count is settled by the first call, and adding an orthogonal component
// must not change it.
TEST(OplsTest, PredictiveCountsRequestedAndAutomatic) {
  const Matrix all = Generated(30, 9, 7, 3);
  const Matrix X = Columns(all, 1, 6);
  struct Case {
    const char* what;
    int responses;  // Y columns taken from the generated table
    int requested;
    int expected;
  };
  const Case cases[] = {
      {"one response, automatic", 1, -1, 1},
      {"one response, three asked", 1, 3, 1},
      {"three responses, two asked", 3, 2, 2},
      {"three responses, five asked, cut to M", 3, 5, 3},
      {"three responses of rank three, automatic", 3, 0, 3},
  };
  for (const Case& c : cases) {
    // X takes columns 1 to 6 of the table, so the responses start at column 7: one response is
    // column 7 alone, three are columns 7 to 9.
    const Matrix Y = Columns(all, 7, 6 + c.responses);
    NCOPLS model(&X, &Y, c.requested, 200);
    model.NextComponent(nullptr);
    EXPECT_EQ(model.SizeComponents(), c.expected) << c.what;
    EXPECT_EQ(model.SizeOrthogonalComponents(), 0) << c.what;
    EXPECT_EQ(model.GetWprim()->SizeRows(), c.expected) << c.what;
    model.NextComponent(nullptr);
    EXPECT_EQ(model.SizeComponents(), c.expected) << c.what << " after an orthogonal component";
    EXPECT_EQ(model.SizeOrthogonalComponents(), 1) << c.what;
  }
}

TEST(OplsTest, AutomaticCountDropsAResponseDirectionWithoutWeight) {
  // The third response is a tiny multiple of the first: Y'X has only two
  // directions worth a component.
  const Matrix all = Generated(25, 8, 11, 3);
  const Matrix X = Columns(all, 1, 6);
  Matrix Y(all.SizeRows(), 3, 0.0f);
  for (int i = 1; i <= Y.SizeRows(); ++i) {
    Y(i, 1, all[i][7]);
    Y(i, 2, all[i][8]);
    // The small share of X's second column keeps this response from being an exact multiple of the
    // first. The third direction of Y'X is therefore weak rather than exactly zero, and the
    // automatic count has to drop it by its relative size, not by a test for zero.
    Y(i, 3, 1e-3f * Y[i][1] + 1e-4f * X[i][2]);
  }
  NCOPLS model(&X, &Y, -1, 200);
  model.NextComponent(nullptr);
  EXPECT_EQ(model.SizeComponents(), 2);
  // The model reports the count it settled on, not the -1 that was passed in.
  EXPECT_EQ(model.GetPredictiveComponents(), 2);
}

TEST(OplsTest, PassLoopRunsOnceWithoutMissingValuesAndRepeatsWithThem) {
  const Matrix all = Generated(30, 7, 3, 3);
  const Matrix X = Columns(all, 1, 5);
  const Matrix Y = Columns(all, 6, 7);
  // Even a limit of 0 must give one pass, since without a pass there would be no component at all.
  // A complete table needs no repeat, so a limit of 200 also ends after one.
  for (int limit : {0, 1, 200}) {
    NCOPLS model(&X, &Y, -1, limit);
    model.NextComponent(nullptr);
    EXPECT_EQ(model.GetPasses(), 1) << limit;
  }
  Matrix holes(X);
  // -99 is the missing value marker of these float matrices. The three holes lie in different rows
  // and columns, so each affected row keeps four of its five cells.
  holes(2, 1, -99.0f);
  holes(5, 3, -99.0f);
  holes(9, 4, -99.0f);
  for (int limit : {1, 200}) {
    NCOPLS model(&holes, &Y, -1, limit);
    model.NextComponent(nullptr);
    EXPECT_GE(model.GetPasses(), 1) << limit;
    // The upper bound mirrors the rule that at least one pass is made whatever the limit. Exact
    // pass counts are checked against fixed numbers in the numpy comparison test below.
    EXPECT_LE(model.GetPasses(), std::max(limit, 1)) << limit;
    // Scores of rows with a hole are still computed from their other cells.
    for (int i : {2, 5, 9}) EXPECT_NE((*model.GetTprim())[1][i], -99.0f) << i;
    model.NextComponent(nullptr);
    // The holes stay holes in the residuals: nothing is invented for them.
    const Matrix E = model.GetXResiduals();
    EXPECT_EQ(E[2][1], -99.0f);
    EXPECT_EQ(E.GetNumMisVal(), 3);
  }
}

TEST(OplsTest, OneOrthogonalComponentWithMissingCellsAgreesWithNumpy) {
  // Expected from numeric/tests/reference/opls_missing_cells.py: the weights
  // come from cross-products with the missing cells as zeros, summed over
  // passes, every regression skips the missing cells with the one-third
  // floor, and the orthogonal weight is the weight scores' cross-product
  // with X less its predictive part.
  const Matrix X = oplstest::TableWithHoles();
  const Matrix Y = oplstest::ResponseWithAHole();
  // Compares the last row of a matrix, which is the newest component, with the listed values. No
  // sign is aligned here, so the direction of each vector is checked too. The column index
  // advances inside the comparison, which is why the message prints j - 1.
  const auto expectRow = [](const Matrix& actual, std::initializer_list<double> expected, const char* what) {
    ASSERT_EQ(actual.SizeColumns(), static_cast<int>(expected.size())) << what;
    int j = 1;
    for (double e : expected) EXPECT_NEAR(actual[actual.SizeRows()][j++], e, 2e-5) << what << " " << j - 1;
  };
  NCOPLS model(&X, &Y, -1, 200);
  model.NextComponent(nullptr);
  expectRow(*model.GetWprim(), {0.85083117, -0.03667621, 0.33747727, 0.33416106, -0.22178064}, "W without Wo");
  expectRow(*model.GetTprim(),
            {1.35914627, 1.78036542, -1.22155863, 0.95993966, -2.25986407, 1.3942216, 0.28325817, 0.83768017,
             0.00421454},
            "T without Wo");
  expectRow(*model.GetCprim(), {0.48393518}, "C without Wo");
  // This counts the passes of the first fit alone; after the next call GetPasses gives the count
  // of the refit instead.
  EXPECT_EQ(model.GetPasses(), 3);
  model.NextComponent(nullptr);
  expectRow(*model.GetWOprim(), {-0.092903, -0.585097, -0.405793, 0.681483, 0.141221}, "Wo");
  expectRow(*model.GetTOprim(), {-0.148212, 0.970724, -0.327093, -0.64706, -1.237332, -0.065843, 0.217637, 0.928636, -1.278801},
            "To");
  expectRow(*model.GetPOprim(), {0.873679, -0.409011, -0.586336, 0.909186, 0.29374}, "Po");
  expectRow(*model.GetCOprim(), {0.022129}, "Co");
  // The predictive weights are fitted again once the orthogonal part has been removed from X, so
  // they differ from those of the first call: the first weight moves from 0.850831 to 0.876763.
  expectRow(*model.GetWprim(), {0.876763, -0.030918, 0.240591, 0.333975, -0.246795}, "W");
  expectRow(*model.GetTprim(),
            {1.591334, 0.670267, -0.845987, 1.399636, -1.206179, 1.457918, -0.061914, 0.208479, 1.042973}, "T");
  expectRow(*model.GetCprim(), {0.528637}, "C");
  // Each pass adds Y's cross-product with what the weights left of X; the
  // refit stops when that grows or falls below 1 % of the first (the pass
  // that found it does not count).
  EXPECT_EQ(model.GetPasses(), 2);
  // Predicting the training rows, holes included, gives the same scores.
  NCOPLSPred pred(&X, &model);
  // A new prediction starts with no orthogonal components, so one step is needed to reach the size
  // of this model. Rows 2 and 7 have holes and must be treated as they were during fitting for the
  // scores to agree.
  pred.CalcNextComponent();
  expectRow(*pred.GetTOPred(),
            {-0.148212, 0.970724, -0.327093, -0.64706, -1.237332, -0.065843, 0.217637, 0.928636, -1.278801}, "To of X");
  expectRow(*pred.GetTPred(),
            {1.591334, 0.670267, -0.845987, 1.399636, -1.206179, 1.457918, -0.061914, 0.208479, 1.042973}, "T of X");
}

// Rebuilds the X residuals by hand as X - To'Po - T'P and compares them with the model's. Only the
// predictive scores and loadings of the latest fit are used, since each refit replaces the earlier
// predictive part.
TEST(OplsTest, XResidualsAreXWithoutOrthogonalAndPredictiveParts) {
  const Matrix all = Generated(20, 8, 5, 4);
  const Matrix X = Columns(all, 1, 6);
  const Matrix Y = Columns(all, 7, 8);
  // One predictive component is requested although there are two responses, so the orthogonality
  // check below needs to look at row 1 of T only. Three calls then give two orthogonal components.
  NCOPLS model(&X, &Y, 1, 200);
  for (int k = 0; k < 3; ++k) model.NextComponent(nullptr);
  Matrix expected(X);
  const Matrix& To = *model.GetTOprim();
  // Subtracts the outer product of one score vector and its loading: cell (i, j) loses To[a][i] *
  // Po[a][j].
  for (int a = 1; a <= To.SizeRows(); ++a) expected.AddVprimV(To[a], (*model.GetPOprim())[a], -1.0f);
  for (int a = 1; a <= model.SizeComponents(); ++a)
    expected.AddVprimV((*model.GetTprim())[a], (*model.GetPprim())[a], -1.0f);
  EXPECT_LT(MaxAbsDiff(model.GetXResiduals(), expected), 1e-4);
  // Orthogonal scores are orthogonal to the predictive ones.
  const double tt = Dot((*model.GetTprim())[1], (*model.GetTprim())[1]);
  for (int a = 1; a <= To.SizeRows(); ++a)
    EXPECT_LT(std::fabs(Dot(To[a], (*model.GetTprim())[1])) / tt, 1e-3) << a;
}

TEST(OplsTest, RebuiltModelContinuesAsTheOriginal) {
  const Matrix all = Generated(22, 9, 13, 4);
  const Matrix X = Columns(all, 1, 7);
  const Matrix Y = Columns(all, 8, 9);
  NCOPLS original(&X, &Y, -1, 200);
  for (int k = 0; k < 3; ++k) original.NextComponent(nullptr);
  // The W, P and C lists hold one matrix per fit, here three for 0, 1 and 2 orthogonal components,
  // while Wo, Po and Co have one row per orthogonal component. No scores are handed over: the
  // rebuilt model has to work them out again from X.
  NCOPLS rebuilt(&X, &Y, original.GetWMatrices(), original.GetPMatrices(), original.GetCMatrices(),
                 original.GetWOprim(), original.GetPOprim(), original.GetCOprim(), -1, 200);
  EXPECT_EQ(rebuilt.SizeOrthogonalComponents(), 2);
  EXPECT_EQ(rebuilt.SizeComponents(), original.SizeComponents());
  EXPECT_LT(MaxAbsDiff(*rebuilt.GetTOprim(), *original.GetTOprim()), 1e-4);
  EXPECT_LT(MaxAbsDiff(*rebuilt.GetTprim(), *original.GetTprim()), 1e-4);
  EXPECT_LT(MaxAbsDiff(rebuilt.GetXResiduals(), original.GetXResiduals()), 1e-4);
  // The Y scores are not restored, so the matrix has no rows. Code that reads them must allow for
  // that after a rebuild.
  EXPECT_EQ(rebuilt.GetUprim()->SizeRows(), 0);
  // Taking one more component from both models shows that the working state was restored as well,
  // not just the matrices that can be read back. A wrong residual would lead to different new
  // weights.
  original.NextComponent(nullptr);
  rebuilt.NextComponent(nullptr);
  EXPECT_LT(MaxAbsDiff(*rebuilt.GetWOprim(), *original.GetWOprim()), 1e-4);
  EXPECT_LT(MaxAbsDiff(*rebuilt.GetWprim(), *original.GetWprim()), 1e-4);
  EXPECT_LT(MaxAbsDiff(rebuilt.GetYResiduals(), original.GetYResiduals()), 1e-4);
}

TEST(OplsTest, SignChangesLeaveYScoresAlone) {
  const Matrix all = Generated(20, 8, 17, 4);
  const Matrix X = Columns(all, 1, 6);
  const Matrix Y = Columns(all, 7, 8);
  NCOPLS model(&X, &Y, 2, 200);
  model.NextComponent(nullptr);
  model.NextComponent(nullptr);
  // The copy must be independent of the model. If the two shared storage, the negations would
  // change both and each value would be compared with its own negative.
  const NCOPLS before(model);
  model.NegateOComp(1);
  // Only component 2 is turned, and the loop also checks that component 1 keeps its weights.
  // Scores and loadings must turn together: (-t)(-p)' = tp', which leaves the fit as it was.
  model.NegatePredictiveComp(2);
  for (int j = 1; j <= X.SizeColumns(); ++j) {
    EXPECT_EQ((*model.GetWOprim())[1][j], -(*before.GetWOprim())[1][j]);
    EXPECT_EQ((*model.GetPOprim())[1][j], -(*before.GetPOprim())[1][j]);
    EXPECT_EQ((*model.GetWprim())[2][j], -(*before.GetWprim())[2][j]);
    EXPECT_EQ((*model.GetPprim())[2][j], -(*before.GetPprim())[2][j]);
    EXPECT_EQ((*model.GetWprim())[1][j], (*before.GetWprim())[1][j]);
  }
  EXPECT_EQ((*model.GetTOprim())[1][3], -(*before.GetTOprim())[1][3]);
  EXPECT_EQ((*model.GetTprim())[2][3], -(*before.GetTprim())[2][3]);
  EXPECT_TRUE(*model.GetUOprim() == *before.GetUOprim());
  EXPECT_TRUE(*model.GetUprim() == *before.GetUprim());
  // The fit itself does not change.
  EXPECT_LT(MaxAbsDiff(model.GetYResiduals(), before.GetYResiduals()), 1e-5);
  // Component numbers start at 1. The model has one orthogonal and two predictive components, so 0
  // and the first number past the end, 2 and 3 respectively, must be refused.
  for (int bad : {0, 2, -1}) EXPECT_THROW(model.NegateOComp(bad), NCError) << bad;
  for (int bad : {0, 3}) EXPECT_THROW(model.NegatePredictiveComp(bad), NCError) << bad;
}

TEST(OplsTest, OrthogonalComponentWithoutYVariationHasNoYScores) {
  // With one response the orthogonal scores are orthogonal to y: they carry
  // no Y variation, so their Y scores are missing. With two responses the
  // orthogonal component still carries some.
  auto ref = LoadBlocks("single_y");
  NCOPLS single(&ref["X"], &ref["y"], -1, 200);
  single.NextComponent(nullptr);
  single.NextComponent(nullptr);
  ASSERT_EQ(single.GetUOprim()->SizeRows(), 1);
  // A missing count equal to the number of rows means that every Y score of the single orthogonal
  // component is missing.
  EXPECT_EQ(single.GetUOprim()->GetNumMisVal(), ref["X"].SizeRows());

  const Matrix all = Generated(15, 7, 23, 4);
  const Matrix X = Columns(all, 1, 5);
  const Matrix Y = Columns(all, 6, 7);
  // Asking for one predictive component with two responses leaves Y variation that the orthogonal
  // component can still pick up.
  NCOPLS two(&X, &Y, 1, 200);
  two.NextComponent(nullptr);
  two.NextComponent(nullptr);
  EXPECT_EQ(two.GetUOprim()->GetNumMisVal(), 0);
}

TEST(OplsTest, BreakRequestsAbortWithLevelTwo) {
  const Matrix all = Generated(15, 6, 29, 3);
  const Matrix X = Columns(all, 1, 5);
  const Matrix Y = Columns(all, 6, 6);
  // Covers a break during the first call, which makes only the predictive part, and during a later
  // call, which adds an orthogonal component.
  for (bool first : {true, false}) {
    NCOPLS model(&X, &Y, -1, 200);
    NCProgress progress("fit", 0, 1);
    if (!first) model.NextComponent(&progress);
    NCProgress::RequestBreak();
    try {
      model.NextComponent(&progress);
      ADD_FAILURE() << "no error, first " << first;
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "OPLS component aborted.");
      EXPECT_EQ(e.GetLevel(), 2);
    }
    // The request is static and outlives the progress object. Left set, it would abort the
    // unprotected first NextComponent call of the second round, and could reach later tests.
    NCProgress::ClearBreak();
  }
}

TEST(OplsTest, RefusedInput) {
  const Matrix X = Generated(10, 4, 31, 2);
  const Matrix Y = Columns(Generated(11, 2, 37, 2), 1, 2);
  // X has 10 rows and Y has 11, so the observations cannot be paired.
  EXPECT_THROW(NCOPLS(&X, &Y, -1, 200), NCError);
  EXPECT_THROW(NCOPLS(nullptr, &X, -1, 200), NCError);
  const Matrix y = Columns(Generated(10, 2, 37, 2), 1, 1);
  NCOPLS model(&X, &y, -1, 200);
  // Before the first component there is no fit, and asking for its weights must raise an error
  // rather than return an empty matrix.
  EXPECT_THROW(model.GetWprim(), NCError);
  model.NextComponent(nullptr);
  model.NextComponent(nullptr);
  // Stored lists with fewer fits than the orthogonal components need.
  std::vector<Matrix> shortList(1, (*model.GetWMatrices())[0]);
  // One orthogonal component needs two stored fits, one without it and one with it, but the W list
  // holds only the first.
  EXPECT_THROW(NCOPLS(&X, &y, &shortList, model.GetPMatrices(), model.GetCMatrices(), model.GetWOprim(),
                      model.GetPOprim(), model.GetCOprim(), -1, 200),
               NCError);
  // Stored matrices of another number of variables.
  const Matrix wider = Generated(10, 5, 41, 2);
  EXPECT_THROW(NCOPLS(&wider, &y, model.GetWMatrices(), model.GetPMatrices(), model.GetCMatrices(),
                      model.GetWOprim(), model.GetPOprim(), model.GetCOprim(), -1, 200),
               NCError);
  EXPECT_THROW(NCOPLSPred(&wider, &model), NCError);
  // With empty lists there is no predictive fit to start from, even though the orthogonal matrices
  // are valid.
  std::vector<Matrix> none;
  EXPECT_THROW(NCOPLSPred(&X, &none, &none, &none, model.GetWOprim(), model.GetPOprim(), model.GetCOprim()),
               NCError);
}

// ---------------------------------------------------------------------------
// Prediction

TEST(OplsPredictionTest, TrainingRowsGiveTheModelsScoresAtEverySize) {
  const Matrix all = Generated(25, 9, 43, 4);
  const Matrix X = Columns(all, 1, 7);
  const Matrix Y = Columns(all, 8, 9);
  NCOPLS model(&X, &Y, -1, 200);
  model.NextComponent(nullptr);
  // These are copies by value because the later calls refit the predictive part. The prediction
  // with no orthogonal components has to match this first fit, not the final one.
  const Matrix firstT = *model.GetTprim();
  const Matrix firstC = *model.GetCprim();
  for (int k = 0; k < 3; ++k) model.NextComponent(nullptr);

  NCOPLSPred pred(&X, &model);
  EXPECT_EQ(pred.GetMaxComp(), 3);
  EXPECT_EQ(pred.SizeOComps(), 0);
  EXPECT_EQ(pred.SizePComps(), firstT.SizeRows());
  EXPECT_LT(MaxAbsDiff(*pred.GetTPred(), firstT), 1e-4);
  // With no orthogonal components the prediction is the sum of t c' over the predictive
  // components, built here from the saved first fit.
  Matrix expected(X.SizeRows(), Y.SizeColumns(), 0.0f);
  for (int a = 1; a <= firstT.SizeRows(); ++a) expected.AddVprimV(firstT[a], firstC[a], 1.0f);
  EXPECT_LT(MaxAbsDiff(*pred.GetYPred(), expected), 1e-4);

  for (int k = 1; k <= 3; ++k) pred.CalcNextComponent();
  EXPECT_EQ(pred.SizeOComps(), 3);
  EXPECT_LT(MaxAbsDiff(*pred.GetTOPred(), *model.GetTOprim()), 1e-3);
  EXPECT_LT(MaxAbsDiff(*pred.GetTPred(), *model.GetTprim()), 1e-3);
  // The prediction carries the orthogonal components' Y parts too: it is the
  // model's own fit of the training rows.
  EXPECT_LT(MaxAbsDiff(*pred.GetYPred(), Y - model.GetYResiduals()), 1e-3);
  // The model has only three orthogonal components, so a fourth step must fail and leave the
  // prediction at its present size.
  EXPECT_THROW(pred.CalcNextComponent(), NCError);
  EXPECT_EQ(pred.SizeOComps(), 3);
}

TEST(OplsPredictionTest, SingleResponseMatchesPlsPredictionOfNewRows) {
  auto ref = LoadBlocks("single_y");
  const Matrix& X = ref["X"];
  const Matrix& y = ref["y"];
  // Both models are fitted to rows 1 to 18 and predict the six rows 19 to 24, which neither has
  // seen.
  const Matrix train = X.GetRowSubMatrix(1, 18);
  const Matrix trainY = y.GetRowSubMatrix(1, 18);
  const Matrix fresh = X.GetRowSubMatrix(19, 24);
  NCOPLS model(&train, &trainY, -1, 200);
  NCPLS pls(&train, &trainY, 200);
  model.NextComponent(nullptr);
  pls.NextComponent(nullptr, nullptr, true, false);
  pls.CalculateResiduals();
  // One call before the loop and two inside it give one predictive and two orthogonal components,
  // to be matched by three PLS components.
  for (int k = 0; k < 2; ++k) {
    model.NextComponent(nullptr);
    pls.NextComponent(nullptr, nullptr, true, false);
    pls.CalculateResiduals();
  }
  NCOPLSPred pred(&fresh, &model);
  pred.CalcNextComponent();
  pred.CalcNextComponent();
  const Matrix B = pls.GetRegressionCoefficients(-1);
  for (int i = 1; i <= fresh.SizeRows(); ++i) {
    double expected = 0;
    // B is read with variables as rows and the response as column. The sum has no constant term,
    // so both predictions are compared on the scale of the data as supplied.
    for (int j = 1; j <= fresh.SizeColumns(); ++j) expected += static_cast<double>(fresh[i][j]) * B[j][1];
    EXPECT_NEAR((*pred.GetYPred())[i][1], expected, 1e-4) << i;
  }
}

TEST(OplsPredictionTest, RowsWithMissingCellsArePredictedFromTheirOtherCells) {
  const Matrix all = Generated(25, 8, 47, 3);
  const Matrix X = Columns(all, 1, 7);
  const Matrix Y = Columns(all, 8, 8);
  NCOPLS model(&X, &Y, -1, 200);
  model.NextComponent(nullptr);
  model.NextComponent(nullptr);
  Matrix fresh = X.GetRowSubMatrix(1, 5);
  // Row 2 loses one of its seven cells and row 4 loses two; both must still get orthogonal scores
  // and a prediction.
  fresh(2, 3, -99.0f);
  fresh(4, 1, -99.0f);
  fresh(4, 6, -99.0f);
  NCOPLSPred pred(&fresh, &model);
  pred.CalcNextComponent();
  EXPECT_EQ(pred.GetYPred()->GetNumMisVal(), 0);
  EXPECT_EQ(pred.GetTOPred()->GetNumMisVal(), 0);
  // A row without a value gets no prediction rather than an invented one.
  Matrix empty = fresh;
  empty.SetRow(5, -99.0f);
  NCOPLSPred none(&empty, &model);
  // The step must accept a row that is missing throughout: row 5 gets the marker as its
  // prediction, and row 1 is checked to show that this does not spread to others.
  none.CalcNextComponent();
  EXPECT_EQ((*none.GetYPred())[5][1], -99.0f);
  EXPECT_NE((*none.GetYPred())[1][1], -99.0f);
}
