// Cross-validation of PCA and PLS components: Q2 against an independent
// numpy computation, group assignment and the cap on the group count, the
// cumulative Q2 rules (including the cap on PRESS), variables with nothing
// left to predict, prediction residuals, the significance limits, the
// component rule on sums of squares, refused group vectors, and the same
// results with one thread and with all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCComponentValidator.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using projectiontest::ExpectMatrixNear;
using projectiontest::FirstColumn;
using projectiontest::Load;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::Vector;
using projectiontest::WithMissing;
using NCMultiThreading::ThreadingControl;

namespace {

// Group numbers in such a vector count from 0, while its positions count from 1 like those of the
// other vectors here.
typedef NCIntegralVector<int, -99> Groups;

// Sums of squares of the columns, the reference the model library passes.
Vector ColumnSS(const Matrix& m) {
  Vector ss(m.SizeColumns(), 0.0f);
  // On these vectors and matrices the call with a value as last argument writes an element, and
  // square brackets read one.
  for (int j = 1; j <= m.SizeColumns(); ++j) ss(j, static_cast<float>(m.GetColumnSS(j, 0.0)));
  return ss;
}

// Installs itself as the progress observer for its own lifetime and puts the previous one back at
// the end. Observers of this kind must therefore be destroyed in the reverse order of their
// creation, which block scope ensures.
class TextRecorder : public NCProgressObserver {
 public:
  TextRecorder() { m_previous = NCProgress::SetObserver(this); }
  ~TextRecorder() override { NCProgress::SetObserver(m_previous); }
  // The pointer is copied into a string at once, and repeated texts are kept.
  void TextChanged(const NCProgress&, const char* text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;

 private:
  NCProgressObserver* m_previous;
};

// Holds the results by value, so they outlive the model and the cross-validation that made them
// and two runs can be compared later.
struct PcaRun {
  float q2, q2cum;
  Vector q2var;
  Matrix pset, tset, residuals;
};

// Fits one component on the whole table and cross-validates it in seven groups. The component has
// to be fitted first, because the sub-fits start from the model's vectors and take its sign.
PcaRun RunPca(const Matrix& x) {
  NCPCA pca(&x, 500);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  cv.NextComponent(ColumnSS(x), nullptr);
  return {cv.GetQ2Tot(), cv.GetQ2TotCum(), cv.GetQ2XVar(), cv.GetPSet(), cv.GetTSet(), cv.GetXPredResiduals()};
}

// The PLS counterpart of PcaRun, with weights in place of loadings and residuals of the responses
// in place of those of x.
struct PlsRun {
  float q2, q2cum;
  Matrix wset, tset, residuals;
};

PlsRun RunPls(const Matrix& x, const Matrix& y) {
  NCPLS pls(&x, &y, 500);
  pls.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation cv(&pls, 7, nullptr);
  // Row a of the transposed weights belongs to component a. The row is copied into a local, whose
  // address then stays good for the whole call.
  const Vector w = (*pls.GetWprim())[1];
  cv.NextComponent(&w, 100, ColumnSS(y), nullptr, true);
  return {cv.GetQ2Tot(), cv.GetQ2TotCum(), cv.GetWSet(), cv.GetTSet(), cv.GetYPredResiduals()};
}

}  // namespace

TEST(CrossValidationTest, PlsQ2OfTwoComponentsAgreesWithNumpy) {
  const Matrix x = Load("x");
  const Matrix y = FirstColumn(Load("y"));
  const Matrix expected = Load("pls1_cv_q2");  // row 1 Q2, row 2 cumulative Q2
  // The reference is taken from the original y and used for both components, so that cumulative
  // values refer to the same total.
  const Vector reference = ColumnSS(y);
  NCPLS pls(&x, &y, 1000);
  pls.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation first(&pls, 7, nullptr);
  Vector w = (*pls.GetWprim())[1];
  first.NextComponent(&w, 100, reference, nullptr, true);
  EXPECT_NEAR(first.GetQ2Tot(), expected[1][1], 1e-4);
  EXPECT_NEAR(first.GetQ2TotCum(), expected[2][1], 1e-4);
  // With a single response the value for that variable and the total are the same number.
  EXPECT_NEAR(first.GetQ2YVar()[1], expected[1][1], 1e-4);
  // Takes the first component out of the tables, so that the next one is fitted to what is left.
  // It must come after the first cross-validation, which needs the tables as the first component
  // saw them.
  pls.CalculateResiduals();

  pls.NextComponent(nullptr, nullptr, true, true);
  // The cumulative values of the first component are handed on here, since each component has its
  // own cross-validation object.
  PLSCrossValidation second(&pls, first.GetQ2TotCum(), first.GetQ2YVarCum(), 7, nullptr);
  w = (*pls.GetWprim())[2];
  second.NextComponent(&w, 100, reference, nullptr, true);
  EXPECT_NEAR(second.GetQ2Tot(), expected[1][2], 1e-4);
  EXPECT_NEAR(second.GetQ2TotCum(), expected[2][2], 1e-4);
  EXPECT_NEAR(second.GetQ2YVarCum()[1], expected[2][2], 1e-4);
}

TEST(CrossValidationTest, PlsQ2WithMissingCellsAgreesWithNumpy) {
  // Expected from numeric/tests/reference/pls_cross_validation_missing.py:
  // three groups, each round a one-component fit on the other rows and
  // its left-out rows scored from their present cells with the one-third
  // floor; the second component predicts worse than nothing, so its
  // cumulative Q2 loses 1.1 times what was left.
  const Matrix x = projectiontest::TableWithThreeHoles();
  const Matrix y = projectiontest::ResponseOfTableWithThreeHoles();
  const Vector reference = ColumnSS(y);
  NCPLS pls(&x, &y, 1000);
  pls.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation first(&pls, 3, nullptr);
  Vector w = (*pls.GetWprim())[1];
  first.NextComponent(&w, 100, reference, nullptr, true);
  EXPECT_NEAR(first.GetQ2Tot(), 0.430757, 1e-4);
  EXPECT_NEAR(first.GetQ2TotCum(), 0.430757, 1e-4);
  pls.CalculateResiduals();
  pls.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation second(&pls, first.GetQ2TotCum(), first.GetQ2YVarCum(), 3, nullptr);
  w = (*pls.GetWprim())[2];
  second.NextComponent(&w, 100, reference, nullptr, true);
  EXPECT_NEAR(second.GetQ2Tot(), -0.570133, 1e-4);
  // Q2 of -0.570133 means that PRESS is 1.570133 times the sum of squares, which is cut to 1.1.
  // The result is 1 - (1 - 0.430757) * 1.1 = 0.3738.
  EXPECT_NEAR(second.GetQ2TotCum(), 0.373832, 1e-4);
  EXPECT_NEAR(second.GetQ2YVarCum()[1], 0.373832, 1e-4);
}

TEST(CrossValidationTest, DefaultGroupsAndTheirCount) {
  const Matrix x = Load("x");  // 30 x 8
  const Matrix y = Load("y");
  NCPCA pca(&x, 100);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  NCPLS pls(&x, &y, 100);
  pls.NextComponent(nullptr, nullptr, true, true);

  PLSCrossValidation plsCv(&pls, 7, nullptr);
  EXPECT_EQ(plsCv.GetGroups(), 7);
  const Groups& groups = plsCv.GetObservationGroups();
  EXPECT_EQ(groups[7], 0);
  EXPECT_EQ(groups[14], 0);
  EXPECT_EQ(groups[1], 1);
  EXPECT_EQ(groups[8], 1);
  // Observation i is in group i mod the count, also for one group and for
  // more groups than observations.
  for (const int count : {1, 3, 7, 40}) {
    const Groups all = GetDeafultCVGroupsVector(30, count);
    ASSERT_EQ(all.size(), 30) << count;
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(all[i], i % count) << count << " " << i;
  }

  // PCA takes the smallest of the groups, observations and variables.
  struct Case {
    int requested, expected;
  };
  // The table has 8 variables, so requests for 10 and 40 both end at 8.
  for (const Case& c : {Case{7, 7}, Case{10, 8}, Case{40, 8}, Case{2, 2}}) {
    PCACrossValidation cv(&pca, c.requested, nullptr, nullptr);
    EXPECT_EQ(cv.GetGroups(), c.expected) << c.requested;
    // Shows that the groups are dealt with the reduced count: for a request of 10 variable 8 falls
    // in group 8 mod 8 = 0, while 8 mod 10 would give 8.
    EXPECT_EQ(cv.GetVariableGroups()[c.expected], 0);
  }

  // PLS is limited by the observations only; SSY keeps the requested size.
  Matrix five(5, 3, 0.0f), fiveY(5, 1, 0.0f);
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 3; ++j) five(i, j, static_cast<float>((i * j) % 4) - 1.5f);
    fiveY(i, 1, static_cast<float>(i) - 3.0f);
  }
  NCPLS small(&five, &fiveY, 100);
  small.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation smallCv(&small, 7, nullptr);
  // Five observations cannot fill seven groups, so each one becomes a group of its own.
  EXPECT_EQ(smallCv.GetGroups(), 5);
  EXPECT_EQ(smallCv.GetSSY().size(), 7);
  const Vector w = (*small.GetWprim())[1];
  smallCv.NextComponent(&w, 100, ColumnSS(fiveY), nullptr, true);
  EXPECT_EQ(smallCv.GetWSet().SizeRows(), 5);
  // With each observation left out once, each one must get a predicted score, so none may remain
  // missing.
  for (int i = 1; i <= 5; ++i) EXPECT_NE(smallCv.GetTPred()[i], M);
}

TEST(CrossValidationTest, PlsGroupResultsCarryTheModelsSign) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPLS pls(&x, &y, 500);
  pls.NextComponent(nullptr, nullptr, true, true);
  const Vector w = (*pls.GetWprim())[1];
  const Vector t = (*pls.GetTprim())[1];
  // The sign of a component is arbitrary, so the sub-fits have to follow the model. Flipping the
  // model and validating again shows that the sign is taken from it and does not come out right by
  // chance.
  for (int flip = 0; flip < 2; ++flip) {
    if (flip == 1) pls.FlipComponent(1);
    const Vector wNow = (*pls.GetWprim())[1];
    const Vector tNow = (*pls.GetTprim())[1];
    PLSCrossValidation cv(&pls, 7, nullptr);
    cv.NextComponent(&wNow, 100, ColumnSS(y), nullptr, true);
    ASSERT_EQ(cv.GetWSet().SizeRows(), 7);
    for (int g = 1; g <= 7; ++g) {
      // The product of two vectors is their inner product; a positive value means that they point
      // the same way.
      EXPECT_GT(cv.GetWSet()[g] * wNow, 0.0) << "group " << g;
      EXPECT_GT(cv.GetTSet()[g] * tNow, 0.0) << "group " << g;
    }
    EXPECT_GT(cv.GetTPred() * tNow, 0.0);
  }
  // Confirms that the flip changed the model. Otherwise the second pass would have repeated the
  // first and shown nothing. The vectors w and t were copied before the loop for this purpose.
  EXPECT_NE(w[1], (*pls.GetWprim())[1][1]);
  EXPECT_NE(t[1], (*pls.GetTprim())[1][1]);
}

TEST(CrossValidationTest, PlsResidualStaysWhereThereIsNoPrediction) {
  Matrix x = Load("x");
  const Matrix y = Load("y");
  for (int j = 1; j <= x.SizeColumns(); ++j) x(3, j, M);  // nothing to score observation 3 with
  NCPLS pls(&x, &y, 500);
  pls.NextComponent(nullptr, nullptr, true, true);
  PLSCrossValidation cv(&pls, 7, nullptr);
  const Vector w = (*pls.GetWprim())[1];
  cv.NextComponent(&w, 100, ColumnSS(y), nullptr, true);
  // A row without a present cell gets no score in any round, and without a score there is no
  // prediction to subtract from y.
  EXPECT_EQ(cv.GetTPred()[3], M);
  for (int m = 1; m <= 2; ++m) EXPECT_EQ(cv.GetYPredResiduals()[3][m], y[3][m]);
  // Observation 4 is the counterpart: it has x values, so its residual must differ from y.
  EXPECT_NE(cv.GetYPredResiduals()[4][1], y[4][1]);
  EXPECT_EQ(cv.GetYPredResiduals().GetNumMisVal(), 0);
}

TEST(CrossValidationTest, ResponseWithoutVariationTakesItsCumulativeQ2FromTheReference) {
  const Matrix x = Load("x");
  Matrix y = Load("y");
  for (int i = 1; i <= y.SizeRows(); ++i) y(i, 2, 0.0f);
  NCPLS pls(&x, &y, 500);
  pls.NextComponent(nullptr, nullptr, true, true);
  const Vector w = (*pls.GetWprim())[1];
  // The response has no variation left, and the reference tells why: a positive one means that
  // earlier components explained it, giving 1, while a zero or missing one gives 0.
  struct Case {
    float reference;
    float expectedCum;
  };
  for (const Case& c : {Case{5.0f, 1.0f}, Case{0.0f, 0.0f}, Case{M, 0.0f}}) {
    Vector reference = ColumnSS(y);
    // Replaces just the reference of response 2; y itself stays zero there, so the three cases
    // differ in nothing else.
    reference(2, c.reference);
    PLSCrossValidation cv(&pls, 7, nullptr);
    cv.NextComponent(&w, 100, reference, nullptr, true);
    EXPECT_EQ(cv.GetQ2YVar()[2], 0.0f) << c.reference;
    EXPECT_EQ(cv.GetQ2YVarCum()[2], c.expectedCum) << c.reference;
    // The other response must still be predicted well beside the empty one.
    EXPECT_GT(cv.GetQ2YVar()[1], 0.5f);
  }
}

// The rounds that run side by side show as they go: every round is named,
// once each and in the order rows 1, columns 1, rows 2, ..., each with the
// bar inside its own stretch of the range, and the bar moves on between
// the first round and the last (on one thread, so that the calling thread
// runs every task).
TEST(CrossValidationTest, RoundsSideBySideNameEachRoundInOrderAsTheBarMoves) {
  struct Seen : NCProgressObserver {
    Seen() { previous = NCProgress::SetObserver(this); }
    ~Seen() override { NCProgress::SetObserver(previous); }
    void TextChanged(const NCProgress&, const char* text) override {
      // Stores a text when it differs from the one before, together with the bar position at that
      // moment, so texts and at keep the same length and index.
      if (texts.empty() || texts.back() != text) {
        texts.emplace_back(text);
        at.push_back(value);
      }
    }
    void ValueChanged(const NCProgress&, float v, float) override {
      // The last position starts at 0, so this also rejects a negative first value.
      EXPECT_GE(v, value) << "the bar never goes back";
      value = v;
      values.push_back(v);
    }
    std::vector<std::string> texts;
    std::vector<float> at, values;
    float value = 0.0f;
    NCProgressObserver* previous;
  };
  // Pairs a forced path with a table size and with the answer expected from UsedGramMatrices, so
  // that a run that quietly took the other path fails.
  struct Path {
    const char* name;
    PCACrossValidation::RoundPath path;
    bool gram;
    int rows;
  } paths[] = {
      {"side by side", PCACrossValidation::RoundPath::SideBySide, false, 60},
      {"on Gram matrices", PCACrossValidation::RoundPath::Gram, true, 400},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    projectiontest::ThreadingGuard guard;
    ThreadingControl::SetThreadingIsOn(false);
    PCACrossValidation::SetRoundPath(path.path);
    const Matrix x = Noise(path.rows, 9, 3);
    NCPCA pca(&x, 500);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation cv(&pca, 7, nullptr, nullptr);
    NCProgress progress("cv", 0.0f, 1.0f);
    {
      // The observer is limited to this block, so that it is gone before the next path installs
      // its own.
      Seen seen;
      cv.NextComponent(ColumnSS(x), &progress);
      EXPECT_EQ(cv.UsedGramMatrices(), path.gram);
      EXPECT_TRUE(cv.UsedSharedPasses());
      std::vector<std::string> expected;
      for (int g = 1; g <= 7; ++g) {
        // Each round has two halves, so the list has 14 texts, with the rows half first.
        expected.push_back("CV round " + std::to_string(g) + " of 7 (rows)");
        expected.push_back("CV round " + std::to_string(g) + " of 7 (columns)");
      }
      EXPECT_EQ(seen.texts, expected);
      // The bar counts in rounds and each half takes 0.5. Text 3, the columns half of round 2,
      // must therefore appear while the bar is at 1.5 or lower. The second bound keeps the loop
      // inside both lists if the lengths differ.
      for (std::size_t r = 0; r < seen.at.size() && r < expected.size(); ++r)
        EXPECT_LE(seen.at[r], 0.5f * static_cast<float>(r) + 1e-5f) << expected[r] << " named before the bar passed it";
      ASSERT_FALSE(seen.values.empty());
      EXPECT_FLOAT_EQ(seen.values.back(), 7.0f);
      // Counts positions strictly between start and end, since a bar that jumped from 0 to 7 would
      // pass the other checks.
      const auto inside = std::count_if(seen.values.begin(), seen.values.end(), [](float v) { return v > 0.0f && v < 7.0f; });
      EXPECT_GE(inside, 3) << "the bar moves while the rounds run";
    }
    // The path is a static setting that outlives the cv object, so it is put back for the tests
    // that follow.
    PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Automatic);
  }
}

TEST(CrossValidationTest, PlsLimitDependsOnTheNumberOfObservations) {
  // The two sizes stand on either side of the switch: up to 100 observations the limit is 0.05,
  // above that it is 0. No component has to be fitted to ask for it.
  for (int n : {100, 101}) {
    Matrix x = Noise(n, 3, 7);
    Matrix y = Noise(n, 1, 11);
    NCPLS pls(&x, &y, 100);
    PLSCrossValidation cv(&pls, 7, nullptr);
    EXPECT_EQ(cv.GetQ2Lim(), n <= 100 ? 0.05f : 0.0f) << n;
  }
}

TEST(CrossValidationTest, PcaSetsCarryTheModelsSignAndPredictEveryCell) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  // Must exist before the run starts, or the first text would be missed.
  TextRecorder recorder;
  NCProgress progress("cv", 0.0f, 1.0f);
  cv.NextComponent(ColumnSS(x), &progress);
  ASSERT_FALSE(recorder.texts.empty());
  EXPECT_EQ(recorder.texts.front(), "CV round 1 of 7 (rows)");
  EXPECT_NE(std::find(recorder.texts.begin(), recorder.texts.end(), "CV round 7 of 7 (columns)"), recorder.texts.end());

  const Vector p = (*pca.GetPprim())[1];
  const Vector t = (*pca.GetTprim())[1];
  ASSERT_EQ(cv.GetPSet().SizeRows(), 7);
  ASSERT_EQ(cv.GetTSet().SizeRows(), 7);
  for (int g = 1; g <= 7; ++g) {
    EXPECT_GT(cv.GetPSet()[g] * p, 0.0);
    EXPECT_GT(cv.GetTSet()[g] * t, 0.0);
  }
  // Cell (j, i) is predicted from the loading fitted without j's group and
  // the score fitted without i's group.
  const Groups& og = cv.GetObservationGroups();
  const Groups& vg = cv.GetVariableGroups();
  for (int j : {1, 9, 30})
    for (int i : {1, 4, 8}) {
      // Group numbers start at 0 and matrix rows at 1, hence the + 1. Observation 9 is in group 2
      // of 7 and variable 8 in group 1, so that cell uses row 3 of the loadings and row 2 of the
      // scores. Neither part has seen the cell it predicts.
      const double predicted = cv.GetTSet()[vg[i] + 1][j] * cv.GetPSet()[og[j] + 1][i];
      EXPECT_NEAR(cv.GetXPredResiduals()[j][i], x[j][i] - predicted, 1e-5);
    }
  // The first component of this table predicts well.
  EXPECT_GT(cv.GetQ2Tot(), 0.5f);
  // Nothing was explained before the first component, so the cumulative value starts from 0 and
  // equals Q2.
  EXPECT_NEAR(cv.GetQ2TotCum(), cv.GetQ2Tot(), 1e-6);
}

TEST(CrossValidationTest, PcaQ2OfTwoComponentsAgreesWithNumpy) {
  // Expected values from numeric/tests/reference/pca_cross_validation.py, a
  // numpy run of the same rounds on this table (three
  // groups, sub-fits limited to 5 and 6 iterations from the full model's
  // vectors, missing cells skipped pair by pair with the one-third floor).
  const float rows[9][5] = {{1.9f, 0.9f, -1.2f, 2.7f, 1.5f},   {1.3f, 1.8f, -1.3f, 1.6f, 0.2f},
                            {-0.6f, -2.0f, 0.6f, -0.3f, 0.6f}, {0.1f, 0.2f, -0.5f, 0.6f, 0.3f},
                            {-2.4f, -0.9f, 1.1f, -2.9f, -1.3f}, {0.9f, 1.2f, -0.8f, 0.5f, -0.5f},
                            {-0.6f, -1.0f, 0.4f, -0.3f, 0.3f}, {1.1f, 0.5f, -1.0f, 1.6f, 0.4f},
                            {-1.4f, -0.8f, 0.4f, -2.0f, -1.2f}};
  // The first index of the pairs is the component. The cumulative values per variable are kept for
  // the second component alone.
  struct Case {
    bool missing;
    float q2[2], q2cum[2];
    float q2var[2][5], q2varcum2[5];
  };
  const Case cases[] = {
      {false,
       {0.691883f, 0.590756f},
       {0.691883f, 0.873905f},
       {{0.809148f, 0.456038f, 0.847716f, 0.725403f, 0.550577f}, {-0.444512f, 0.594697f, 0.355897f, 0.916501f, 0.653785f}},
       {0.790063f, 0.779531f, 0.901914f, 0.977071f, 0.844403f}},
      {true,
       {0.687302f, 0.590266f},
       {0.687302f, 0.871877f},
       {{0.805676f, 0.447206f, 0.850538f, 0.721988f, 0.551787f}, {-1.020646f, 0.592309f, 0.429447f, 0.907619f, 0.665822f}},
       {0.786243f, 0.774631f, 0.914724f, 0.974317f, 0.850217f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing ? "two missing cells" : "complete");
    Matrix x(9, 5, 0.0f);
    for (int i = 1; i <= 9; ++i)
      for (int j = 1; j <= 5; ++j) x(i, j, rows[i - 1][j - 1]);
    // The same table is used again with two holes, so the two cases differ in nothing but the
    // handling of missing cells.
    if (c.missing) {
      x(4, 3, M);
      x(7, 1, M);
    }
    NCPCA pca(&x, 1000);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation first(&pca, 3, nullptr, nullptr);
    first.NextComponent(ColumnSS(x), nullptr);
    EXPECT_NEAR(first.GetQ2Tot(), c.q2[0], 1e-4);
    EXPECT_NEAR(first.GetQ2TotCum(), c.q2cum[0], 1e-4);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(first.GetQ2XVar()[i], c.q2var[0][i - 1], 1e-4) << "variable " << i;
    pca.CalculateResiduals();
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation second(&pca, first.GetQ2TotCum(), first.GetQ2XVarCum(), 3, nullptr, nullptr);
    second.NextComponent(ColumnSS(x), nullptr);
    EXPECT_NEAR(second.GetQ2Tot(), c.q2[1], 1e-4);
    // For the complete table this is 1 - (1 - 0.691883) * (1 - 0.590756) = 0.873905; the share
    // left over is multiplied from component to component.
    EXPECT_NEAR(second.GetQ2TotCum(), c.q2cum[1], 1e-4);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_NEAR(second.GetQ2XVar()[i], c.q2var[1][i - 1], 1e-4) << "variable " << i;
      // Variable 1 of the complete table shows the cap: its second Q2 of -0.444512 is a ratio of
      // 1.444512, cut to 1.1, so 1 - 0.190852 * 1.1 = 0.790063.
      EXPECT_NEAR(second.GetQ2XVarCum()[i], c.q2varcum2[i - 1], 1e-4) << "variable " << i;
    }
  }
}

TEST(CrossValidationTest, PcaCumulativeQ2CapsPoorPredictions) {
  // A component of pure noise predicts worse than nothing; each variable's
  // cumulative Q2 loses at most 1.1 times what was left.
  const Matrix x = Noise(12, 6, 3);
  NCPCA pca(&x, 500);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  // Pretends that earlier components explained half of each variable, so the share left is 0.5 and
  // a capped variable ends at 1 - 0.5 * 1.1 = 0.45.
  const Vector previous(6, 0.5f);
  PCACrossValidation cv(&pca, 0.5f, previous, 4, nullptr, nullptr);
  cv.NextComponent(ColumnSS(x), nullptr);
  int capped = 0;
  for (int i = 1; i <= 6; ++i) {
    const double ratio = 1.0 - cv.GetQ2XVar()[i];  // PRESS / SS
    if (ratio > 1.1) ++capped;
    EXPECT_NEAR(cv.GetQ2XVarCum()[i], 1.0 - 0.5 * std::min(ratio, 1.1), 1e-5) << "variable " << i;
  }
  // Guards the test itself: without a capped variable the formula above would hold even if the cap
  // were never applied.
  EXPECT_GT(capped, 0) << "no variable was predicted badly enough to show the cap";
  // The total follows the same rule with its own ratio, not an average of the capped variables.
  EXPECT_NEAR(cv.GetQ2TotCum(), 1.0 - 0.5 * std::min(1.0 - cv.GetQ2Tot(), 1.1), 1e-5);
}

TEST(CrossValidationTest, PcaVariableWithoutVariationTakesItsCumulativeQ2FromTheReference) {
  Matrix x = Load("x");
  // A constant zero column leaves both PRESS and sum of squares at 0, so Q2 cannot be formed as a
  // ratio and is defined as 0.
  for (int i = 1; i <= x.SizeRows(); ++i) x(i, 3, 0.0f);
  NCPCA pca(&x, 500);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  struct Case {
    float reference;
    float expectedCum;
  };
  for (const Case& c : {Case{2.0f, 1.0f}, Case{0.0f, 0.0f}, Case{M, 0.0f}}) {
    Vector reference = ColumnSS(x);
    reference(3, c.reference);
    PCACrossValidation cv(&pca, 7, nullptr, nullptr);
    cv.NextComponent(reference, nullptr);
    EXPECT_EQ(cv.GetQ2XVar()[3], 0.0f);
    EXPECT_EQ(cv.GetQ2XVarCum()[3], c.expectedCum) << c.reference;
  }
}

TEST(CrossValidationTest, PcaCellsWithoutAnEstimateKeepTheirResidual) {
  Matrix x = Load("x");
  // Variable 3 is present only in observations of group 0 (7, 14, ...), so
  // the loading fitted without group 0 has nothing for it.
  for (int j = 1; j <= x.SizeRows(); ++j)
    if (j % 7 != 0) x(j, 3, M);
  // A missing cell whose estimates exist is missing in the residuals too.
  x(2, 5, M);
  NCPCA pca(&x, 500);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  cv.NextComponent(ColumnSS(x), nullptr);
  // Row 1 belongs to group 0. With that group left out variable 3 has no present cell, so its
  // loading is missing.
  EXPECT_EQ(cv.GetPSet()[1][3], M);
  // These are the present cells of variable 3. All are in group 0 and need the missing loading, so
  // each keeps its value as if nothing had been predicted.
  for (int j : {7, 14, 21, 28}) EXPECT_EQ(cv.GetXPredResiduals()[j][3], x[j][3]) << j;
  EXPECT_EQ(cv.GetXPredResiduals()[2][5], M);
  matrixtest::ExpectCountsExact(cv.GetXPredResiduals());
}

TEST(CrossValidationTest, PcaSignificanceLimit) {
  Matrix x = Noise(20, 10, 5);
  NCPCA pca(&x, 100);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  // Components count from 1, so 0 and negative numbers have no limit and give the missing value.
  EXPECT_EQ(cv.GetQ2Lim(0, false), M);
  EXPECT_EQ(cv.GetQ2Lim(-1, true), M);
  // Without the flag the limit for this table of 10 variables is 1 / (K - a + 2): 1 / 11 for the
  // first component and 1 / 9 for the third.
  EXPECT_NEAR(cv.GetQ2Lim(1, false), 1.0 / 11.0, 1e-7);
  EXPECT_NEAR(cv.GetQ2Lim(3, false), 1.0 / 9.0, 1e-7);
  // With the flag: 1 - (N - a)(K - a + 1) / ((N - a + 1)(K - a + 2)).
  EXPECT_NEAR(cv.GetQ2Lim(2, true), 1.0 - (18.0 * 9.0) / (19.0 * 10.0), 1e-6);
  // One component beyond the number of variables the formula reaches 1 / 1, a limit that Q2 cannot
  // exceed.
  EXPECT_EQ(cv.GetQ2Lim(11, false), 1.0f);
}

TEST(CrossValidationTest, SumOfSquaresRuleStopsWhenTheResidualIsSmall) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  // The rule is built without a model and gets it later. It is asked before a component is fitted,
  // so IsValid means that another one is worth adding.
  PCA_SS_ComponentValidator rule(nullptr, 0.01f);
  EXPECT_TRUE(rule.IsPreComponentValidator());
  EXPECT_FALSE(rule.IsValid());  // no model yet
  rule.SetPCAModel(&pca);
  int components = 0;
  // The rule looks at what is left in the table, so the residuals must be updated in each pass.
  // The bound of 8, the number of variables, ends the loop if the rule never says stop.
  while (rule.IsValid() && components < 8) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    pca.CalculateResiduals();
    ++components;
  }
  rule.Done();
  // Three strong components hold more than 99 % of the table.
  EXPECT_EQ(components, 3);

  // A table of zeros has no variation to explain, so the rule must refuse even the first
  // component.
  const Matrix zero(4, 3, 0.0f);
  NCPCA empty(&zero, 10);
  PCA_SS_ComponentValidator never(&empty);
  EXPECT_FALSE(never.IsValid());

  // The square of 1e30 is 1e60, far above the largest float of about 3.4e38, so the sum of squares
  // overflows.
  const Matrix huge(3, 3, 1e30f);
  NCPCA overflow(&huge, 10);
  PCA_SS_ComponentValidator infinite;
  // Written out by hand because the message is checked as well as the type. FAIL returns from the
  // test and is reached when no error is thrown.
  try {
    infinite.SetPCAModel(&overflow);
    FAIL() << "no error";
  } catch (const NCError& e) {
    EXPECT_EQ(std::string(e.Why().GetString()),
              "Infinite value encountered,\ntry changing the transformation or trim the dataset.");
  }
}

TEST(CrossValidationTest, GroupVectorsThatLeaveNothingToFitOnAreRefused) {
  const Matrix x = Load("x");
  const Matrix y = Load("y");
  NCPCA pca(&x, 100);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  // Leaving out group 0 would remove all eight variables and leave an empty table for that round.
  const Groups allVariablesInOne(8, 0);
  Groups twoVariableGroups(8, 0);
  // Gives a valid split of the variables, so in the case that uses it the observations are the one
  // thing to refuse.
  twoVariableGroups(8) = 1;
  const Groups allObservationsInOne(30, 1);
  Groups outOfRange = GetDeafultCVGroupsVector(30, 7);
  // With seven groups the numbers run from 0 to 6, so 7 is the first one too high.
  outOfRange(5) = 7;
  // Four entries fit neither the 30 observations nor the 8 variables, so the same vector serves
  // for PCA and PLS.
  const Groups tooShort(4, 0);
  struct Case {
    const char* name;
    int groups;
    const Groups* observations;
    const Groups* variables;
  };
  const Case cases[] = {
      {"every variable in one group", 2, nullptr, &allVariablesInOne},
      {"every observation in one group", 2, &allObservationsInOne, &twoVariableGroups},
      {"group number out of range", 7, &outOfRange, nullptr},
      {"short group vector", 7, nullptr, &tooShort},
      {"one group", 1, nullptr, nullptr},
      {"no group", 0, nullptr, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_THROW(PCACrossValidation(&pca, c.groups, c.observations, c.variables), NCError) << c.name;

  NCPLS pls(&x, &y, 100);
  pls.NextComponent(nullptr, nullptr, true, true);
  const Vector w = (*pls.GetWprim())[1];
  // PLS accepts this vector when constructed and refuses it when the rounds start, unlike PCA,
  // which refuses it in the constructor. The object is therefore built outside the check.
  PLSCrossValidation allInOne(&pls, 2, &allObservationsInOne);
  EXPECT_THROW(allInOne.NextComponent(&w, 100, ColumnSS(y), nullptr, true), NCError);
  PLSCrossValidation fine(&pls, 7, nullptr);
  // The groups are in order here; the missing weight vector is what must be refused.
  EXPECT_THROW(fine.NextComponent(nullptr, 100, ColumnSS(y), nullptr, true), NCError);
  EXPECT_THROW(PLSCrossValidation(&pls, 0, nullptr), NCError);
  EXPECT_THROW(PLSCrossValidation(&pls, 7, &tooShort), NCError);
}

TEST(CrossValidationTest, OneThreadAndAllThreadsGiveTheSameResults) {
  projectiontest::ThreadingGuard guard;
  const Matrix x = WithMissing(Load("x"), 20);
  const Matrix y = Load("y");
  // The single-thread runs come first, and both finish before threading is switched back.
  ThreadingControl::SetThreadingIsOn(false);
  const PcaRun pca1 = RunPca(x);
  const PlsRun pls1 = RunPls(x, y);
  ThreadingControl::Reset();
  // On a machine with several processors threading must now be on, or the test would compare one
  // thread with itself.
  ASSERT_TRUE(ThreadingControl::GetNumberOfProcessors() < 2 || ThreadingControl::IsThreadingOn());
  const PcaRun pcaN = RunPca(x);
  const PlsRun plsN = RunPls(x, y);

  // The comparisons allow a small difference, since sums added up in another order can round
  // differently in floating point.
  EXPECT_NEAR(pca1.q2, pcaN.q2, 1e-5);
  EXPECT_NEAR(pca1.q2cum, pcaN.q2cum, 1e-5);
  for (int i = 1; i <= pca1.q2var.size(); ++i) EXPECT_NEAR(pca1.q2var[i], pcaN.q2var[i], 1e-5);
  ExpectMatrixNear(pca1.pset, pcaN.pset, 1e-5, "PCA loadings set");
  ExpectMatrixNear(pca1.tset, pcaN.tset, 1e-5, "PCA scores set");
  ExpectMatrixNear(pca1.residuals, pcaN.residuals, 1e-5, "PCA prediction residuals");
  EXPECT_NEAR(pls1.q2, plsN.q2, 1e-5);
  EXPECT_NEAR(pls1.q2cum, plsN.q2cum, 1e-5);
  ExpectMatrixNear(pls1.wset, plsN.wset, 1e-5, "PLS weights set");
  ExpectMatrixNear(pls1.tset, plsN.tset, 1e-5, "PLS scores set");
  ExpectMatrixNear(pls1.residuals, plsN.residuals, 1e-5, "PLS prediction residuals");
}

namespace {

// Asks for a break when the progress text becomes `at`, and records every
// text, on the fitting thread itself: the break comes at that very moment,
// however fast or slow the machine.
class BreakAtText : public NCProgressObserver {
 public:
  // The text to wait for is stored before the object is installed, so a callback never meets an
  // empty m_at.
  explicit BreakAtText(std::string at) : m_at(std::move(at)) { m_previous = NCProgress::SetObserver(this); }
  ~BreakAtText() override {
    NCProgress::SetObserver(m_previous);
    // A break request is global and stays pending; left standing, it would stop the next run that
    // polls for it.
    NCProgress::ClearBreak();
  }
  void TextChanged(const NCProgress&, const char* text) override {
    texts.emplace_back(text);
    // Recorded before the request is made, so the text that triggers the break is itself found by
    // Saw.
    if (m_at == text) NCProgress::RequestBreak();
  }
  bool Saw(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  std::vector<std::string> texts;

 private:
  std::string m_at;
  NCProgressObserver* m_previous;
};

// One way to run the rounds, the text at which to ask for the break, and a later text that would
// show that the rounds went on.
struct BreakCase {
  const char* name;
  bool pls;
  bool shared;   // PLS: the rounds in lockstep; PCA: the automatic path (lockstep where it applies)
  bool threads;  // a team of four, else one thread
  const char* breakAt;
  const char* neverShown;  // a round that must not start after the break; empty: none to check
};

}  // namespace

// A break request is polled between the rounds on every path the rounds can
// take: the cross-validation stops with the break error of level 2 and
// starts no later round.
TEST(CrossValidationTest, ABreakRequestStopsTheRoundsOnEveryPath) {
  // With four threads later rounds may already be running when the request comes, so those cases
  // name no forbidden text and check just the error.
  const BreakCase cases[] = {
      {"PCA per round, one thread", false, false, false, "CV round 2 of 7 (rows)", "CV round 3 of 7 (rows)"},
      {"PCA per round, at the columns round", false, false, false, "CV round 2 of 7 (columns)",
       "CV round 3 of 7 (rows)"},
      {"PCA per round, four threads", false, false, true, "CV round 1 of 7 (rows)", ""},
      {"PCA automatic, one thread", false, true, false, "CV round 1 of 7 (rows)", ""},
      {"PLS per round, one thread", true, false, false, "CV round 2 (of 7)", "CV round 3 (of 7)"},
      {"PLS per round, four threads", true, false, true, "CV round 1 (of 7)", ""},
      {"PLS in lockstep", true, true, false, "CV round 1 (of 7)", "CV round 2 (of 7)"},
  };
  const Matrix x = Load("x");
  const Matrix y = FirstColumn(Load("y"));
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    projectiontest::ThreadingGuard guard;
    if (c.threads) {
      ThreadingControl::SetNumberOfProcessors(4);
      ThreadingControl::SetThreadingIsOn(true);
    } else {
      ThreadingControl::SetThreadingIsOn(false);
    }
    // This setting acts on PCA; the PLS cases choose their path on the object through
    // SetSharedPasses.
    PCACrossValidation::SetRoundPath(c.shared ? PCACrossValidation::RoundPath::Automatic
                                              : PCACrossValidation::RoundPath::PerRound);
    NCProgress progress("cv", 0.0f, 1.0f);
    BreakAtText observer(c.breakAt);
    // Stays at -1 if no error is thrown, so a run that completes in spite of the request fails the
    // level check below.
    int level = -1;
    try {
      if (c.pls) {
        NCPLS pls(&x, &y, 500);
        pls.NextComponent(nullptr, nullptr, true, true);
        PLSCrossValidation cv(&pls, 7, nullptr);
        cv.SetSharedPasses(c.shared);
        const Vector w = (*pls.GetWprim())[1];
        cv.NextComponent(&w, 100, ColumnSS(y), &progress, false);
      } else {
        NCPCA pca(&x, 500);
        pca.NextComponent(nullptr, nullptr, 0, nullptr);
        PCACrossValidation cv(&pca, 7, nullptr, nullptr);
        cv.NextComponent(ColumnSS(x), &progress);
      }
    } catch (const NCError& error) {
      level = error.GetLevel();
    }
    // Placed after the catch block, so the settings are put back on the error path too, before the
    // checks are made.
    PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::Automatic);
    ThreadingControl::Reset();
    // Shows that the break was really requested; without it a wrong text in the table would be
    // hard to tell from an ignored request.
    EXPECT_TRUE(observer.Saw(c.breakAt));
    EXPECT_EQ(level, 2) << "the break error, of level 2";
    if (*c.neverShown != '\0') {
      EXPECT_FALSE(observer.Saw(c.neverShown));
    }
  }
}
