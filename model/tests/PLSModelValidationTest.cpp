// The validations of a fitted PLS model computed on request: the response
// permutation test and the cross-validated prediction errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/pls/NCPLSModel.h"
#include "model/tests/PLSModelTestSupport.h"
#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using plstest::PLSHold;
using plstest::PLSProjectFixture;

class PLSModelValidationTest : public PLSProjectFixture {
protected:
  // A model of two responses with two components.
  PLSHold FittedModel(bool crossValidate) {
    PLSHold model = TableModel(plstest::LatentTable(24, 6, 2, 17u), 2, crossValidate);
    if (!model) return model;
    for (int a = 1; a <= 2; ++a)
      if (!model->NextComponent(nullptr, true, true)) return PLSHold();
    return model;
  }

  struct Result {
    bool ok = false;
    NCDataMatrix<float> corr, r2, q2;
    NCDataVector<float> r2Intercepts, q2Intercepts;
  };

  static Result Validate(const NCPLSModel& model, int permutations, bool recompute,
                         const NCIntegralVector<unsigned long, 0>* yVariables = nullptr) {
    Result r;
    r.ok = model.ValidateModel(r.corr, r.r2, r.q2, r.r2Intercepts, r.q2Intercepts, permutations, yVariables,
                               recompute);
    return r;
  }
};

// Puts a scripted user in place for the calling thread while alive.
class ValidationScriptedUser {
public:
  ValidationScriptedUser() : previous(UserComm::SetUserComm(&user)) {}
  ~ValidationScriptedUser() { UserComm::SetUserComm(previous); }
  ScriptedUserComm user;

private:
  UserComm* previous;
};

// Asks for a break at the first progress value it sees.
class BreakAtFirstValue : public NCProgressObserver {
public:
  void ValueChanged(const NCProgress&, float, float) override {
    ++values;
    NCProgress::RequestBreak();
  }
  int values = 0;
};

TEST_F(PLSModelValidationTest, PermutationsAgainstTheModelItself) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  model->SetPermutationSeed(3u);
  ValidationScriptedUser scripted;
  const Result first = Validate(*model, 20, false);
  ASSERT_TRUE(first.ok);
  ASSERT_EQ(first.corr.SizeRows(), 2);
  ASSERT_EQ(first.corr.SizeColumns(), 21);
  ASSERT_EQ(first.r2.SizeColumns(), 21);
  ASSERT_EQ(first.q2.SizeColumns(), 21);
  const NCDataMatrix<float> q2Cum = model->GetQ2VYCum();
  for (int m = 1; m <= 2; ++m) {
    SCOPED_TRACE(m);
    // Column 1: the model as fitted.
    EXPECT_EQ(first.corr[m][1], 1.0f);
    EXPECT_FLOAT_EQ(first.r2[m][1], model->GetR2VYCum(2, m));
    EXPECT_FLOAT_EQ(first.q2[m][1], q2Cum[2][m]);
    double meanR2 = 0;
    for (int j = 2; j <= 21; ++j) {
      EXPECT_GE(first.corr[m][j], 0.0f);
      EXPECT_LT(first.corr[m][j], 1.0f);
      EXPECT_GE(first.r2[m][j], 0.0f);
      EXPECT_LE(first.r2[m][j], 1.0f);
      EXPECT_FALSE(IsNCMisVal(first.q2[m][j]));
      meanR2 += first.r2[m][j] / 20.0;
    }
    // Responses driven by the X block fit far better than shuffled ones,
    // and chance alone leaves low intercepts.
    EXPECT_GT(first.r2[m][1], meanR2);
    ASSERT_EQ(first.r2Intercepts.Size(), 2);
    EXPECT_LT(first.r2Intercepts[m], first.r2[m][1]);
    EXPECT_LT(first.q2Intercepts[m], first.q2[m][1]);
    EXPECT_FALSE(IsNCMisVal(first.r2Intercepts[m]));
  }
  EXPECT_TRUE(scripted.user.GetEntries().empty()) << "the permuted fits tell the user nothing";

  // Asked again for as many permutations: the kept matrices answer.
  const NCDataMatrix<float>* kept = model->GetPermutationCorrelations();
  ASSERT_NE(kept, nullptr);
  const Result again = Validate(*model, 20, false);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(model->GetPermutationCorrelations(), kept);
  EXPECT_EQ(again.corr, first.corr);
  EXPECT_EQ(again.q2, first.q2);

  // Another count recomputes.
  const Result thirty = Validate(*model, 30, false);
  ASSERT_TRUE(thirty.ok);
  EXPECT_EQ(thirty.corr.SizeColumns(), 31);
  EXPECT_EQ(model->GetPermutationCorrelations()->SizeColumns(), 31);

  // The rows of one Y variable, in the order of the Y terms.
  const ColumnTerms* terms = model->GetYTerms();
  ASSERT_NE(terms, nullptr);
  NCIntegralVector<unsigned long, 0> second;
  second.push_back((*terms)[2].GetMotherVariable(1));
  const Result one = Validate(*model, 30, false, &second);
  ASSERT_TRUE(one.ok);
  ASSERT_EQ(one.corr.SizeRows(), 1);
  ASSERT_EQ(one.r2Intercepts.Size(), 1);
  EXPECT_EQ(one.corr[1], thirty.corr[2]);
  EXPECT_EQ(one.q2[1], thirty.q2[2]);
  EXPECT_EQ(one.r2Intercepts[1], thirty.r2Intercepts[2]);

  // A new component drops them.
  ASSERT_TRUE(model->NextComponent(nullptr, true, true));
  EXPECT_EQ(model->GetPermutationCorrelations(), nullptr);
}

// The intercepts are those of least-squares lines of R2 and Q2 against the
// correlation, drawn through the point of the unpermuted model.
TEST_F(PLSModelValidationTest, InterceptsOfLinesThroughTheUnpermutedModel) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  model->SetPermutationSeed(5u);
  const Result r = Validate(*model, 12, false);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.r2Intercepts.Size(), 2);
  for (int m = 1; m <= 2; ++m) {
    SCOPED_TRACE(m);
    double sxx = 0, sxr = 0, sxq = 0;
    for (int j = 2; j <= 13; ++j) {
      const double x = static_cast<double>(r.corr[m][j]) - r.corr[m][1];
      sxx += x * x;
      sxr += x * (static_cast<double>(r.r2[m][j]) - r.r2[m][1]);
      sxq += x * (static_cast<double>(r.q2[m][j]) - r.q2[m][1]);
    }
    ASSERT_GT(sxx, 0.0);
    EXPECT_NEAR(r.r2Intercepts[m], r.r2[m][1] - r.corr[m][1] * (sxr / sxx), 1e-5);
    EXPECT_NEAR(r.q2Intercepts[m], r.q2[m][1] - r.corr[m][1] * (sxq / sxx), 1e-5);
  }
}

TEST_F(PLSModelValidationTest, ASeedRepeatsTheShuffles) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  model->SetPermutationSeed(11u);
  const Result first = Validate(*model, 8, true);
  const Result second = Validate(*model, 8, true);
  ASSERT_TRUE(first.ok);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(first.corr, second.corr);
  EXPECT_EQ(first.r2, second.r2);
  model->SetPermutationSeed(12u);
  const Result other = Validate(*model, 8, true);
  ASSERT_TRUE(other.ok);
  EXPECT_NE(other.corr, first.corr);
}

TEST_F(PLSModelValidationTest, ABreakLeavesNoMatrices) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  BreakAtFirstValue breaker;
  NCProgressObserver* previous = NCProgress::SetObserver(&breaker);
  const Result stopped = Validate(*model, 20, false);
  NCProgress::SetObserver(previous);
  NCProgress::ClearBreak();
  EXPECT_FALSE(stopped.ok);
  EXPECT_GT(breaker.values, 0);
  EXPECT_EQ(model->GetPermutationCorrelations(), nullptr);
  // The model itself is untouched and can be validated afterwards.
  EXPECT_EQ(model->GetComponents(), 2);
  EXPECT_TRUE(Validate(*model, 5, false).ok);
}

TEST_F(PLSModelValidationTest, ErrorsAreReportedAndReturnFalse) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  ValidationScriptedUser scripted;
  EXPECT_FALSE(Validate(*model, 0, false).ok);
  ASSERT_EQ(scripted.user.GetEntries().size(), 1u);
  EXPECT_EQ(scripted.user.GetEntries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(scripted.user.GetEntries()[0].caption, CString("Calculating next component"));
  EXPECT_EQ(model->GetPermutationCorrelations(), nullptr);
}

TEST_F(PLSModelValidationTest, CrossValidatedPredictionErrors) {
  PLSHold model = FittedModel(true);
  ASSERT_TRUE(model);
  // Components the model has no cross-validated parameters for, asked
  // before and after the errors are computed: refused, never computed for
  // (a count from a series text once allocated billions of empty matrices).
  for (int a : {0, 3, 2147483647}) {
    try {
      model->GetRawCVPredictionErrors(a);
      ADD_FAILURE() << "no error for component " << a;
    } catch (const NCError& error) {
      EXPECT_EQ(std::string(error.Why().GetString()),
                "There are no CV prediction errors for component " + std::to_string(a) + ".");
    }
  }
  const NCDataMatrix<float> errors = model->GetRawCVPredictionErrors(2);
  EXPECT_ANY_THROW(model->GetRawCVPredictionErrors(3));
  EXPECT_EQ(model->GetRawCVPredictionErrors(2), errors);
  EXPECT_EQ(errors.SizeRows(), 24);
  EXPECT_EQ(errors.SizeColumns(), 2);
  // Predicted errors are smaller than the responses themselves.
  double ssErrors = 0;
  for (int i = 1; i <= 24; ++i)
    for (int m = 1; m <= 2; ++m) ssErrors += static_cast<double>(errors[i][m]) * errors[i][m];
  EXPECT_LT(ssErrors, 2.0 * 23.0);
}

// The errors are computed beside the model in memory: a fit that was not
// written to the project keeps its components, where clearing the model and
// reading it back from its stream would put the stored two-component model in
// its place.
TEST_F(PLSModelValidationTest, PredictionErrorsKeepAFitThatWasNotSaved) {
  PLSHold stored = FittedModel(true);
  ASSERT_TRUE(stored);
  std::unique_ptr<NCPLSModel, void (*)(NCPLSModel*)> unsaved(
      new NCPLSModel(1, project.get(), stored->GetModelOptions(), true),
      [](NCPLSModel* m) { m->DecrementUseCount(); });
  unsaved->LoadWSData();
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(unsaved->NextComponent(nullptr, true, true)) << a;
  const NCDataMatrix<float> T = unsaved->GetT();
  counting->writes.clear();
  const NCDataMatrix<float> third = unsaved->GetRawCVPredictionErrors(3);
  EXPECT_EQ(third.SizeRows(), 24);
  EXPECT_EQ(unsaved->GetComponents(), 3);
  EXPECT_EQ(unsaved->GetT(), T);
  EXPECT_TRUE(counting->writes.empty());
  // The first two components' errors are those of the stored model.
  EXPECT_EQ(unsaved->GetRawCVPredictionErrors(2), stored->GetRawCVPredictionErrors(2));
}

TEST_F(PLSModelValidationTest, NoPredictionErrorsWithoutCrossValidation) {
  PLSHold plain = FittedModel(false);
  ASSERT_TRUE(plain);
  try {
    plain->GetRawCVPredictionErrors(1);
    ADD_FAILURE() << "no error without cross-validation";
  } catch (const NCError& error) {
    EXPECT_NE(std::string(error.Why().GetString()).find("No cross validated model parameters are available."),
              std::string::npos);
  }
}

TEST_F(PLSModelValidationTest, CorrelationsWithoutSpreadGiveMissingIntercepts) {
  // With two observations every shuffle correlates fully with the response.
  NCDataMatrix<float> table(2, 3, 0.0f);
  table(1, 1, 1.0f);
  table(2, 1, 3.0f);
  table(1, 2, 2.0f);
  table(2, 2, 5.0f);
  table(1, 3, 1.0f);
  table(2, 3, -1.0f);
  PLSHold model = TableModel(table, 1, false);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, true, true));
  model->SetPermutationSeed(1u);
  const Result result = Validate(*model, 6, false);
  ASSERT_TRUE(result.ok);
  for (int j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(result.corr[1][j], 1.0f) << j;
  ASSERT_EQ(result.r2Intercepts.Size(), 1);
  EXPECT_EQ(result.r2Intercepts[1], -99.0f);
  EXPECT_EQ(result.q2Intercepts[1], -99.0f);
}

}  // namespace
