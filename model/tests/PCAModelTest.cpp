// The PCA model on a project file: components against numpy on a public
// table, the automatic fit, the significance rules, refusals that leave the
// model as it was, and the "PCA" record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "dataset/testing/UserCommScope.h"
#include "model/tests/PCATestSupport.h"
#include "model/tests/ReferenceModelSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "model/cache/MatrixCache.h"
#include "numeric/containers/MissingValue.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using pcatest::PCAHold;
using pcatest::PCAProjectFixture;

class PCAModelTest : public PCAProjectFixture {
protected:
  // A model of the USArrests table with cross-validation as given.
  PCAHold USArrestsModel(bool crossValidate) {
    options.cvWhenFitting = crossValidate;
    project->SetProjectModelOptions(options);
    MakeDataSet(pcatest::USArrestsTable());
    const int number = SaveWorkset();
    EXPECT_EQ(number, 1);
    return Model(number);
  }
};

TEST_F(PCAModelTest, ComponentsOfAPublicTableMatchNumpy) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  const auto reference = reftable::ReadTables("pca_usarrests.txt");
  const NCDataMatrix<float> X = reftable::ToMatrix<float>(reftable::Find(reference, "X"));
  const NCDataMatrix<float>& piped = this->piped->GetXData()->values;
  ASSERT_EQ(piped.SizeRows(), 50);
  for (int i = 1; i <= 50; ++i)
    for (int k = 1; k <= 4; ++k) ASSERT_NEAR(piped[i][k], X[i][k], 1e-5) << "the workset scales to unit variance";

  for (int a = 1; a <= 4; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false)) << a;
  EXPECT_EQ(model->GetComponents(), 4);
  const reftable::Table& r2x = reftable::Find(reference, "R2X");
  double cumulative = 0;
  for (int a = 1; a <= 4; ++a) {
    EXPECT_NEAR(model->GetR2X(a), r2x(1, a), 1e-4) << a;
    cumulative += r2x(1, a);
    EXPECT_NEAR(model->GetR2XCum(a), cumulative, 1e-4) << a;
    EXPECT_EQ(model->GetSignificance(a), SignificanceE::NA) << "no cross-validation";
  }
  pcatest::ExpectRowsEqualUpToSign(model->GetP(TriState::No), reftable::ToMatrix<float>(reftable::Find(reference, "P")),
                                   4, 1e-4);
  pcatest::ExpectRowsEqualUpToSign(model->GetT(), reftable::ToMatrix<float>(reftable::Find(reference, "T")), 4, 1e-3);
  EXPECT_TRUE(model->GetQ2VX().SizeRows() == 0) << "no cross-validation, no Q2VX";
}

// The residuals after any number of components are the workset less those
// components, whether the fit stands at that component (its own deflation)
// or beyond it.
TEST_F(PCAModelTest, ResidualsOfEveryComponentAreTheWorksetLessItsComponents) {
  PCAHold model = USArrestsModel(true);
  ASSERT_TRUE(model);
  const NCDataMatrix<float> X = this->piped->GetXData()->values;
  auto expectResiduals = [&](int a) {
    SCOPED_TRACE(a);
    const NCDataMatrix<float> T = model->GetT(), P = model->GetP(TriState::No);
    const NCDataMatrix<float> E = model->GetXResiduals(a, false, false, TriState::No, TriState::No);
    ASSERT_EQ(E.SizeRows(), X.SizeRows());
    ASSERT_EQ(E.SizeColumns(), X.SizeColumns());
    for (int i = 1; i <= X.SizeRows(); ++i)
      for (int k = 1; k <= X.SizeColumns(); ++k) {
        double expected = X[i][k];
        for (int c = 1; c <= a; ++c) expected -= static_cast<double>(T[c][i]) * P[c][k];
        ASSERT_NEAR(E[i][k], expected, 1e-4) << "observation " << i << " variable " << k;
      }
  };
  for (int a = 1; a <= 2; ++a) {
    ASSERT_TRUE(model->NextComponent(nullptr, false, false));
    for (int b = 0; b <= a; ++b) expectResiduals(b);
  }
  ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  expectResiduals(1);
  expectResiduals(3);
}

// A model that let go of its fit's kernel answers from the workset: the
// residuals are still the workset less the components, and the next
// component, fitted from them, is numpy's.
TEST_F(PCAModelTest, AModelWithoutItsFitKernelKeepsItsResidualsAndFitsOn) {
  PCAHold model = USArrestsModel(true);
  ASSERT_TRUE(model);
  const auto reference = reftable::ReadTables("pca_usarrests.txt");
  const NCDataMatrix<float> X = this->piped->GetXData()->values;
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  const NCDataMatrix<float> before = model->GetXResiduals(2, false, false, TriState::No, TriState::No);
  model->ReleaseFitKernel();
  model->ReleaseFitKernel();
  const NCDataMatrix<float> after = model->GetXResiduals(2, false, false, TriState::No, TriState::No);
  ASSERT_EQ(after.SizeRows(), X.SizeRows());
  for (int i = 1; i <= X.SizeRows(); ++i)
    for (int k = 1; k <= X.SizeColumns(); ++k) ASSERT_NEAR(after[i][k], before[i][k], 1e-5) << i << " " << k;

  ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  EXPECT_EQ(model->GetComponents(), 3);
  pcatest::ExpectRowsEqualUpToSign(model->GetP(TriState::No), reftable::ToMatrix<float>(reftable::Find(reference, "P")),
                                   3, 1e-4);
  pcatest::ExpectRowsEqualUpToSign(model->GetT(), reftable::ToMatrix<float>(reftable::Find(reference, "T")), 3, 1e-3);
  EXPECT_FALSE(IsNCMisVal(model->GetQ2(3))) << "the third component is cross-validated";
}

TEST_F(PCAModelTest, AutoFitWithoutCrossValidationKeepsOneComponentAndSavesOnce) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  counting->writes.clear();
  model->AutoFit(nullptr);
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetComponentsCalculated(), 1);
  EXPECT_EQ(model->GetSignificance(1), SignificanceE::NA);
  EXPECT_STREQ(SignificanceE::GetSignificance(model->GetSignificance(1)), "NA");
  EXPECT_EQ(counting->writes["ncmodel1"], 1);
  EXPECT_EQ(project->GetNumComponents(1), 1) << "the record follows the components";
}

TEST_F(PCAModelTest, AutoFitWithCrossValidationKeepsSignificantComponents) {
  PCAHold model = USArrestsModel(true);
  ASSERT_TRUE(model);
  counting->writes.clear();
  model->AutoFit(nullptr);
  const int A = model->GetComponents();
  ASSERT_GE(A, 1);
  EXPECT_GT(model->GetComponentsCalculated(), A) << "the component that stopped the fit stays computed";
  for (int a = 1; a <= A; ++a) EXPECT_TRUE(SignificanceE::IsSignificant(model->GetSignificance(a))) << a;
  EXPECT_EQ(model->GetQ2VX().SizeRows(), A);
  EXPECT_EQ(model->GetQ2VXCum().SizeRows(), A);
  EXPECT_EQ(model->GetCVRounds(), 4) << "seven rounds, but only four variables";
  ASSERT_NE(model->GetTCVSet(1), nullptr);
  EXPECT_EQ(model->GetTCVSet(1)->SizeRows(), 4);
  EXPECT_EQ(counting->writes["ncmodel1"], 1);

  // A fitted model refuses other rounds and keeps its variable groups.
  const NCIntegralVector<int, -99> groups = model->GetVariableCVGroups();
  ASSERT_EQ(groups.Size(), 4);
  NCModelOptions other = *model->GetModelOptions();
  other.cvRounds = 3;
  EXPECT_THROW(model->SetModelOptions(&other), NCError);
  EXPECT_EQ(model->GetVariableCVGroups(), groups);

  // A copy keeps its own stores when the original goes.
  auto copy = std::make_unique<NCPCModel>(*model);
  const NCDataMatrix<float> q2vx = model->GetQ2VX();
  model.reset();
  EXPECT_EQ(copy->GetQ2VX(), q2vx);
  EXPECT_EQ(copy->GetComponents(), A);
}

TEST_F(PCAModelTest, CuttingBackAndGrowingReusesComputedComponents) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  const NCDataMatrix<float> T = model->GetT();

  counting->writes.clear();
  model->SetNumberOfComponents(3);
  EXPECT_EQ(counting->writes["ncmodel1"], 0) << "the number in use did not change";
  model->SetNumberOfComponents(1);
  EXPECT_EQ(counting->writes["ncmodel1"], 1);
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetComponentsCalculated(), 3);

  ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  EXPECT_EQ(model->GetComponents(), 2);
  EXPECT_EQ(model->GetComponentsCalculated(), 3);
  EXPECT_EQ(model->GetT(), T.GetRowSubMatrix(1, 2)) << "reactivated, not recomputed";

  model->SetZeroComponentModel();
  model->SetZeroComponentModel();
  EXPECT_EQ(counting->writes["ncmodel1"], 4) << "zero components are saved every time";
  EXPECT_EQ(model->GetComponents(), 0);
}

TEST_F(PCAModelTest, AFailedSaveKeepsTheNumberInUse) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  counting->failOnce.insert("ncmodel1");
  try {
    model->SetNumberOfComponents(1);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Could not save the model.");
  }
  EXPECT_EQ(model->GetComponents(), 2);
}

TEST_F(PCAModelTest, AnAutoFitThatCannotSaveTellsTheProjectAndFails) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  counting->failOnce.insert("ncmodel1");
  project->announced.clear();
  try {
    model->AutoFit(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Could not save the model.");
  }
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_FALSE(project->announced.empty()) << "the project heard of the components";
  EXPECT_EQ(project->GetNumComponents(1), 1);
}

TEST_F(PCAModelTest, TooFewObservationsRefuseAComponentAndLeaveTheModel) {
  // N = 10, centred: 9 components use up the degrees of freedom.
  NCDataMatrix<float> values(10, 12, 0.0f);
  unsigned int seed = 11;
  for (int i = 1; i <= 10; ++i)
    for (int k = 1; k <= 12; ++k) {
      seed = seed * 1103515245u + 12345u;
      values(i, k, static_cast<float>((seed >> 8) % 1000) / 100.0f);
    }
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  MakeDataSet(values);
  ASSERT_EQ(SaveWorkset(), 1);
  PCAHold model = Model(1);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 9; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false)) << a;
  modeltest::ExpectNoFurtherComponent(*model, false);

  // Residuals are there for the computed components only.
  EXPECT_EQ(model->GetXResiduals(9, false, false, TriState::No, TriState::No).SizeRows(), 10);
  try {
    model->GetXResiduals(10, false, false, TriState::No, TriState::No);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Can not get the residuals for component 10 for model 1.\nThe model only contains 9 "
                              "components");
  }
}

TEST_F(PCAModelTest, TheRecordRoundTripsThroughTheProjectFile) {
  PCAHold model = USArrestsModel(true);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const int A = model->GetComponents();
  const std::string stored = StreamBytes("ncmodel1");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.substr(0, 7), std::string("\x03\x00PCA\x04\x00", 7));
  EXPECT_EQ(stored.substr(7, 8), std::string("\x04\x00OnMo\x01\x00", 8));
  EXPECT_EQ(modelrecordtest::Bytes(*model), stored);
  const NCDataVector<float> dmodx = model->GetDModX(A, TriState::No, TriState::Yes);
  model.reset();
  Reopen();

  PCAHold read = Model(1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetComponents(), A);
  EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
  EXPECT_EQ(read->GetDModX(A, TriState::No, TriState::Yes), dmodx);
  // The kernel is rebuilt from the stored results and goes on.
  const int calculated = read->GetComponentsCalculated();
  ASSERT_LT(calculated, 4);
  read->SetNumberOfComponents(calculated);
  ASSERT_TRUE(read->NextComponent(nullptr, true, false));
  EXPECT_EQ(read->GetComponentsCalculated(), calculated + 1);
}

// The record with one version changed: the "PCA" one at offset 5, the
// "OnMo" one at offset 13.
TEST_F(PCAModelTest, RecordsOfUnknownVersionsAreRefusedAndReported) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const std::string stored = StreamBytes("ncmodel1");
  model.reset();
  // "PCA" 1 and 5, "OnMo" 2.
  ExpectVersionsRefused(stored, {{5, 1}, {5, 5}, {13, 2}},
                        [] { return std::make_unique<NCPCModel>(1, nullptr, nullptr); });
}

// ------------------------------------------------------------ the rules

// A PCA model whose statistics a test sets by hand before asking for the
// verdict on its newest component.
class RuleModel : public NCPCModel {
public:
  RuleModel(int N, int K) : NCPCModel(1, nullptr, nullptr) {
    NCDataMatrix<float> X(N, K, 0.0f);
    for (int i = 1; i <= N; ++i)
      for (int k = 1; k <= K; ++k) X(i, k, static_cast<float>((i * 7 + k * 3) % 11) - 5.0f);
    LoadData(*modeltest::CentredData(X));
    options.cvWhenFitting = true;
    options.cvRounds = 7;
  }
  // Component A with half of the X variation explained, the given Q2 and
  // limit, eigenvalue and Q2 of each variable; the earlier verdicts given.
  SignificanceE::Significance Verdict(int A, float q2Value, float limit, const std::vector<float>& eigen,
                                      const std::vector<float>& q2PerVariable,
                                      const std::vector<int>& earlier) {
    const int K = SizeXTerms();
    components = A;
    ssX = NCDataVector<float>(A + 1, 0.0f);
    ssVarX = NCDataMatrix<float>(0, K, 0.0f);
    for (int a = 0; a <= A; ++a) {
      ssX(a + 1, 100.0f / static_cast<float>(1 << a));
      ssVarX.push_back(NCDataVector<float>(K, 100.0f / static_cast<float>(K << a)));
    }
    q2 = NCDataVector<float>(A, 0.0f);
    q2(A, q2Value);
    q2Lim = NCDataVector<float>(A, limit);
    eigenValues = NCDataVector<float>(A, 0.0f);
    for (int a = 1; a <= A; ++a) eigenValues(a, eigen[static_cast<std::size_t>(a - 1)]);
    q2VX = std::make_unique<NCDataMatrix<float>>(A, K, -1.0f);
    for (int k = 1; k <= K && k <= static_cast<int>(q2PerVariable.size()); ++k)
      (*q2VX)(A, k, q2PerVariable[static_cast<std::size_t>(k - 1)]);
    significance = NCIntegralVector<int, -99>();
    for (int code : earlier) significance.push_back(code);
    return GetSignificance();
  }
  int Earlier(int a) const { return ProjectionModel::GetSignificance(a); }
  using ProjectionModel::options;
};

std::vector<float> PassingVariables(int count, int K) {
  std::vector<float> q(static_cast<std::size_t>(K), -1.0f);
  for (int k = 0; k < count; ++k) q[static_cast<std::size_t>(k)] = 0.5f;
  return q;
}

TEST(PCASignificanceRules, TheRulesAndTheirBounds) {
  using S = SignificanceE;
  struct Case {
    const char* what;
    int N, K, A;
    float q2, limit;
    std::vector<float> eigen;
    int passing;
    std::vector<int> earlier;
    int expected;
    int previousAfter;  // -99: no earlier component
  };
  const std::vector<Case> cases = {
      {"Q2 above its limit", 40, 10, 1, 0.3f, 0.1f, {2.0f}, 0, {}, S::R1, -99},
      {"K = 26: bound 5.2, 6 variables pass", 40, 26, 1, 0.0f, 0.1f, {2.0f}, 6, {}, S::R2, -99},
      {"K = 26: bound 5.2, 5 variables do not", 40, 26, 1, 0.0f, 0.1f, {2.0f}, 5, {}, S::U, -99},
      {"K = 25: bound 5, 5 variables pass", 40, 25, 1, 0.0f, 0.1f, {2.0f}, 5, {}, S::R2, -99},
      {"K = 25: bound 5, 4 variables do not", 40, 25, 1, 0.0f, 0.1f, {2.0f}, 4, {}, S::U, -99},
      {"K = 30, eigenvalue 1.2: rule 2 not tried", 70, 30, 1, 0.0f, 0.1f, {1.2f}, 30, {}, S::U, -99},
      {"K = 29, eigenvalue 1.2: bound sqrt(29)", 70, 29, 1, 0.0f, 0.1f, {1.2f}, 6, {}, S::R2, -99},
      {"K = 29, eigenvalue 1.2: 5 below sqrt(29)", 70, 29, 1, 0.0f, 0.1f, {1.2f}, 5, {}, S::U, -99},
      {"eigenvalues 3.0 and 2.9 at 0.05: the undecided one is R5", 40, 10, 2, 0.3f, 0.1f, {3.0f, 2.9f}, 0, {S::U},
       S::R1, S::R5},
      {"eigenvalues 3.0 and 2.0: the undecided one is NS", 40, 10, 2, 0.3f, 0.1f, {3.0f, 2.0f}, 0, {S::U}, S::R1,
       S::NS},
      {"an insignificant successor makes it NS", 40, 10, 2, 0.0f, 0.1f, {3.0f, 2.9f}, 0, {S::U}, S::NS, S::NS},
      {"more components than half the observations", 9, 20, 5, 0.9f, 0.1f, {3, 3, 3, 3, 3}, 0, {0, 0, 0, S::U}, S::N3,
       S::NS},
      {"more components than half the variables", 40, 6, 4, 0.9f, 0.1f, {3, 3, 3, 3}, 0, {0, 0, 0}, S::N3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RuleModel model(c.N, c.K);
    EXPECT_EQ(model.Verdict(c.A, c.q2, c.limit, c.eigen, PassingVariables(c.passing, c.K), c.earlier), c.expected);
    if (c.previousAfter != -99) {
      EXPECT_EQ(model.Earlier(c.A - 1), c.previousAfter);
    }
  }
}

TEST(PCASignificanceRules, WithoutCrossValidationEveryComponentIsNA) {
  RuleModel model(20, 5);
  model.options.cvWhenFitting = false;
  EXPECT_EQ(model.Verdict(1, 0.9f, 0.1f, {2.0f}, {}, {}), SignificanceE::NA);
  model.options.cvWhenFitting = true;
  model.options.cvRounds = 0;
  EXPECT_EQ(model.Verdict(1, 0.9f, 0.1f, {2.0f}, {}, {}), SignificanceE::NA);
}

TEST(PCADefaultVariableGroups, ColumnsOfOneTermShareAGroup) {
  // Five variables, one term each, two groups: 1, 0, 1, 0, 1.
  RuleModel model(6, 5);
  NCIntegralVector<int, -99> groups;
  int count = 2;
  model.GetDefaultVarCVGroups(groups, count);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(groups.Size(), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(groups[k], k % 2) << k;
  // Seven rounds, five terms and six observations: five groups.
  count = 7;
  model.GetDefaultVarCVGroups(groups, count);
  EXPECT_EQ(count, 5);
}

}  // namespace

namespace {

TEST_F(PCAModelTest, OneVariableLeavesOneRoundWhichMeansNoCrossValidation) {
  // Seven rounds asked for, but the variable groups cannot outnumber the one
  // X variable: one round is no cross-validation, so the rounds become 0,
  // the component has no Q2 and is "NA", and the fit keeps it.
  NCDataMatrix<float> values(8, 1, 0.0f);
  for (int i = 1; i <= 8; ++i) values(i, 1, static_cast<float>(i * 5 % 8));
  options.cvWhenFitting = true;
  options.cvRounds = 7;
  project->SetProjectModelOptions(options);
  MakeDataSet(values);
  ASSERT_EQ(SaveWorkset(), 1);
  PCAHold model = Model(1);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  EXPECT_EQ(model->GetCVRounds(), 0);
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetSignificance(1), SignificanceE::NA);
  EXPECT_EQ(model->GetQ2(1), -99.0f);
  EXPECT_EQ(model->GetTCVSet(1), nullptr);
  EXPECT_EQ(model->GetQ2VX().SizeRows(), 0);
  EXPECT_NEAR(model->GetR2X(1), 1.0f, 1e-5) << "one variable is all one component explains";
}

TEST_F(PCAModelTest, AFirstComponentThatStopsTheFitLeavesNoneInUse) {
  // Two observations: the first component is already more than half of
  // what the centred data allow (N3).
  NCDataMatrix<float> values(2, 3, 0.0f);
  for (int k = 1; k <= 3; ++k) {
    values(1, k, static_cast<float>(k));
    values(2, k, static_cast<float>(k * k) + 1.0f);
  }
  MakeDataSet(values);
  ASSERT_EQ(SaveWorkset(), 1);
  PCAHold model = Model(1);
  ASSERT_TRUE(model);
  counting->writes.clear();
  model->AutoFit(nullptr);
  EXPECT_EQ(model->GetComponents(), 0);
  EXPECT_EQ(model->GetComponentsCalculated(), 1);
  EXPECT_EQ(model->GetSignificance(1), SignificanceE::N3);
  EXPECT_EQ(counting->writes["ncmodel1"], 1);
}

}  // namespace

namespace {

// A "PCA" record of version 2 as older programs wrote it from a fitted
// model: the "PModel" record of version 2 with the computed components and
// the distances to the model inside it, then P and T as plain matrices and
// the two Q2VX stores absent.
std::string OldRecord(const NCPCModel& source, const NCDataMatrix<float>& dmod, int storedRows, int version) {
  std::ostringstream out(std::ios::binary);
  modelrecordtest::WriteTag(out, "PCA", static_cast<std::uint16_t>(version));
  modelrecordtest::WriteTag(out, "PModel", 2);
  modelrecordtest::WriteTag(out, "USB", 1);
  const int A = source.GetComponents();
  {
    OutputStreamDirectory dir(out, 30);
    const std::int32_t number = source.GetModelNumber(), components = A, calculated = A;
    WriteFourBytes(&number, 1, dir.GetOutput(0));
    WriteFourBytes(&components, 1, dir.GetOutput(1));
    WriteFourBytes(&calculated, 1, dir.GetOutput(2));
    dir.GetOutput(3) << *source.GetObsIDs();
    dir.GetOutput(4) << *source.GetXTerms();
    dir.GetOutput(5) << dmod;
    NCDataVector<float> ssX(A + 1, 0.0f);
    NCDataMatrix<float> ssVarX(0, source.SizeXTerms(), 0.0f);
    for (int a = 0; a <= A; ++a) {
      ssX(a + 1, source.GetSSX(a));
      ssVarX.push_back(source.GetSSVarX(a));
    }
    dir.GetOutput(6) << ssX;
    dir.GetOutput(7) << ssVarX;
    const NCDataVector<float> perComponent(A, 0.5f);
    for (int id = 8; id <= 15; ++id) dir.GetOutput(static_cast<unsigned short>(id)) << perComponent;
    const NCIntegralVector<int, -99> iterations(A, 11), significance(A, SignificanceE::NA);
    dir.GetOutput(16) << iterations;
    const std::uint8_t one = 1, zero = 0;
    WriteBytes(&one, 1, dir.GetOutput(17));
    WriteBytes(&zero, 1, dir.GetOutput(18));
    dir.GetOutput(22) << significance;
    const std::int32_t present = source.GetNonMissingXValues();
    WriteFourBytes(&present, 1, dir.GetOutput(23));
    dir.GetOutput(24) << *source.GetModelOptions();
    WriteBytes(&zero, 1, dir.GetOutput(25));
    dir.Close();
  }
  if (version == 3) {
    // Version 3: P and T in entries 0 and 1 of the model's own directory,
    // the Q2VX stores absent, the variable groups in entry 4.
    OutputStreamDirectory dir(out, 5);
    dir.GetOutput(0) << source.GetP(TriState::No).GetRowSubMatrix(1, storedRows);
    dir.GetOutput(1) << source.GetT().GetRowSubMatrix(1, storedRows);
    dir.GetOutput(4) << NCIntegralVector<int, -99>(source.SizeXTerms(), 1);
    dir.Close();
    return out.str();
  }
  out << source.GetP(TriState::No).GetRowSubMatrix(1, storedRows) << source.GetT().GetRowSubMatrix(1, storedRows);
  const std::uint8_t absent = 0;
  WriteBytes(&absent, 1, out);
  WriteBytes(&absent, 1, out);
  return out.str();
}

std::string VersionTwoRecord(const NCPCModel& source, const NCDataMatrix<float>& dmod, int storedRows) {
  return OldRecord(source, dmod, storedRows, 2);
}

TEST_F(PCAModelTest, AVersionTwoRecordReadsAsAModelWithoutQ2VX) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  NCDataMatrix<float> dmod(0, 50, 0.0f);
  for (int a = 0; a <= 2; ++a) dmod.push_back(model->GetDModX(a, TriState::No, TriState::No));

  NCPCModel read(1, nullptr, nullptr);
  ASSERT_TRUE(modelrecordtest::Read(VersionTwoRecord(*model, dmod, 2), read));
  EXPECT_EQ(read.GetComponents(), 2);
  EXPECT_EQ(read.GetComponentsCalculated(), 2);
  EXPECT_EQ(read.GetT(), model->GetT());
  EXPECT_EQ(read.GetP(TriState::No), model->GetP(TriState::No));
  EXPECT_EQ(read.GetQ2VX().SizeRows(), 0);
  EXPECT_EQ(read.GetDModX(2, TriState::No, TriState::No), model->GetDModX(2, TriState::No, TriState::No));
  // Written again, it is a record of today's version.
  const std::string current = modelrecordtest::Bytes(read);
  EXPECT_EQ(current.substr(0, 7), std::string("\x03\x00PCA\x04\x00", 7));

  // Components beyond the stored scores are refused.
  NCPCModel broken(1, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(VersionTwoRecord(*model, dmod, 1), broken));
}

// Older files hold "PCA" records of version 3: the "PModel" record without
// the "OnMo" layer, then P and T in the model's own directory.
TEST_F(PCAModelTest, AVersionThreeRecordReadsWithItsComponents) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  NCDataMatrix<float> dmod(0, 50, 0.0f);
  for (int a = 0; a <= 2; ++a) dmod.push_back(model->GetDModX(a, TriState::No, TriState::No));

  NCPCModel read(1, nullptr, nullptr);
  ASSERT_TRUE(modelrecordtest::Read(OldRecord(*model, dmod, 2, 3), read));
  EXPECT_EQ(read.GetComponents(), 2);
  EXPECT_EQ(read.GetComponentsCalculated(), 2);
  EXPECT_EQ(read.GetT(), model->GetT());
  EXPECT_EQ(read.GetP(TriState::No), model->GetP(TriState::No));
  EXPECT_EQ(read.GetQ2VX().SizeRows(), 0);
  EXPECT_EQ(read.GetDModX(2, TriState::No, TriState::No), model->GetDModX(2, TriState::No, TriState::No));
  const std::string current = modelrecordtest::Bytes(read);
  EXPECT_EQ(current.substr(0, 7), std::string("\x03\x00PCA\x04\x00", 7));

  NCPCModel broken(1, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(OldRecord(*model, dmod, 1, 3), broken));
}

// The "PModel" part as today's writer makes it, for records that carry it
// inside an older "PCA" record.
class PModelWriter : public NCPCModel {
public:
  PModelWriter() : NCPCModel(1, nullptr, nullptr) {}
  // Into the record's own stream: a directory keeps positions in it.
  bool WriteProjectionPart(std::ostream& out) {
    UStreamableReset();
    return ProjectionModel::UStreamableStartWrite(out);
  }
};

// A version-3 record whose "PModel" part is of version 3 (the computed
// count and the distances are no longer in it): the stored scores give the
// components computed.
TEST_F(PCAModelTest, AVersionThreeRecordWithTodaysBasePartReadsItsComponents) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  PModelWriter writer;
  ASSERT_TRUE(modelrecordtest::Read(modelrecordtest::Bytes(*model), writer));
  std::ostringstream out(std::ios::binary);
  modelrecordtest::WriteTag(out, "PCA", 3);
  ASSERT_TRUE(writer.WriteProjectionPart(out));
  {
    OutputStreamDirectory dir(out, 5);
    dir.GetOutput(0) << model->GetP(TriState::No);
    dir.GetOutput(1) << model->GetT();
    dir.Close();
  }
  NCPCModel read(1, nullptr, nullptr);
  ASSERT_TRUE(modelrecordtest::Read(out.str(), read));
  EXPECT_EQ(read.GetComponents(), 2);
  EXPECT_EQ(read.GetComponentsCalculated(), 2);
  EXPECT_EQ(read.GetT(), model->GetT());
  EXPECT_EQ(read.GetP(TriState::No), model->GetP(TriState::No));
  // The distances were not stored: missing, not numbers of another model.
  const NCDataVector<float> d = read.GetDModX(2, TriState::No, TriState::No);
  ASSERT_EQ(d.Size(), 50);
  EXPECT_EQ(d[1], -99.0f);
  // Scores beyond the stored loadings are refused.
  std::ostringstream shorter(std::ios::binary);
  modelrecordtest::WriteTag(shorter, "PCA", 3);
  ASSERT_TRUE(writer.WriteProjectionPart(shorter));
  {
    OutputStreamDirectory dir(shorter, 5);
    dir.GetOutput(0) << model->GetP(TriState::No).GetRowSubMatrix(1, 1);
    dir.GetOutput(1) << model->GetT().GetRowSubMatrix(1, 1);
    dir.Close();
  }
  NCPCModel broken(1, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(shorter.str(), broken));
}

}  // namespace

// Matrices derived from the model hold for the components it had: the next
// component starts with an empty cache.
TEST_F(PCAModelTest, TheNextComponentStartsWithAnEmptyCache) {
  PCAHold model = USArrestsModel(false);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  const NCDataMatrix<float> kept(50, 1, 0.5f);
  const MatrixID leverages(0, MatrixID::XLeverages), residuals(1, MatrixID::RawXResiduals);
  model->CacheMatrix(&kept, leverages);
  model->CacheMatrix(&kept, residuals);
  ASSERT_NE(model->GetCachedMatrix(leverages), nullptr) << "the project lets models cache";
  ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  EXPECT_EQ(model->GetCachedMatrix(leverages), nullptr);
  EXPECT_EQ(model->GetCachedMatrix(residuals), nullptr);
}
