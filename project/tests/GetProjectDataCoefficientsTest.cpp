// Coefficient, VIP and scaling series as labelled tables: values of the
// public oliveoil table against an independent fit
// (reference/seriesmatrix_coefficients.py), the constant first in the
// columns, rotated labels of OPLS models, intervals and rounds, names with
// percent signs, and the errors with use counts left as they were.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/lists/NCVariables.h"
#include "dataset/testing/UserCommScope.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/options/NCModelOptions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::ExpectNearRows;
using projecttest::JackKnife;
using Matrix = NCDataMatrix<float>;
using Labels = std::vector<std::string>;

// Adds three fitted models to those of the base fixture: a PLS model of the olive oil table, an
// OPLS model with two predictive components and an O2PLS model. In held the base models come
// first; the tests use held[0] as the PCA, held[1] as the PLS and held[2] as the OPLS model, so
// nothing may be inserted before them.
class GetProjectDataCoefficientsTest : public projecttest::SeriesModelsFixture {
 protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    // The options are copied, changed and set on the project before the models below are made, so
    // that these are fitted with cross validation. The seven rounds are the seven rows expected
    // from the cv getters, and the level of 0.95 has to agree with the t value in the reference
    // file.
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    options.cvRounds = 7;
    options.parameterConfidenceLevel = 0.95f;
    project->SetProjectModelOptions(options);
    std::string file(OZ_TEST_DATA_DIR);
    file += "/seriesmatrix_coefficients.txt";
    reference = projecttest::ReadReferenceMatrices(file.c_str());
    // Stops at once when the reference file was not read. Later lookups use at(), which throws on
    // a missing name and would hide the cause.
    ASSERT_EQ(reference.count("OLIVE_CS"), 1u);
    oliveNumber = AddOliveOil("OliveOil");
    ASSERT_GT(oliveNumber, 0);
    // Two components, the number the olive oil labels show as "[2]". The returned pointer needs no
    // release by the tests, since its use is kept in held.
    olive = FitComponents(oliveNumber, 2);
    ASSERT_NE(olive, nullptr);
    twoNumber = AddTwoResponses();
    ASSERT_GT(twoNumber, 0);
    // The first step fits the whole predictive block, the second one
    // orthogonal component.
    two = FitComponents(twoNumber, 2);
    ASSERT_NE(two, nullptr);
    o2plsNumber = AddFittedO2PLS(&o2pls);
    ASSERT_GT(o2plsNumber, 0);
  }

  // Returns the number of the new, still unfitted model, or 0 when the table cannot be read or the
  // dataset is not created. The callers test for a number above 0.
  int AddOliveOil(const char* name) {
    auto parts = projecttest::OliveOilParts(name);
    if (!parts) return 0;
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    return projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  }

  // Two responses driven by different X variables: an OPLS model of them
  // has two predictive components.
  int AddTwoResponses() {
    // Builds 15 observations by formula, so the data are the same in each run. The variables move
    // at different paces: a rises steadily, while b, c and d repeat with periods 7, 11 and 3.
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("t" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11),
                  d = static_cast<float>(i % 3);
      // The order has to match the names given to Parts: Y1, Y2, A, B, C, D. For i = 1, with a =
      // 1, b = 1, c = 5 and d = 1, the row is 1.1, 7.8, 1, 1, 5, 1.
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), c + 3.0f * d - 0.2f * a, a, b, c, d});
    }
    auto parts =
        projecttest::Parts("TwoY", {{"Y1", {}}, {"Y2", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    // Marks the first two variables as responses before the dataset is created, because the
    // default workset made from it takes its Y terms from there. This vector counts from 0, unlike
    // the term lists.
    for (int k = 0; k < 2; ++k)
      (*parts->variables)[static_cast<std::size_t>(k)]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    return projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::OPLSModel);
  }

  // steps fitting steps; the model stays held.
  ProjectionModel* FitComponents(int number, int steps) {
    ProjectionModel* model = project->GetModel(number);
    if (model == nullptr) return nullptr;
    // The use counted by GetModel goes to held before the fitting starts, so it is not lost when a
    // step fails and null is returned.
    held.push_back(model);
    // A model that is not an OnionModel gets a null pointer here, which ends the loop before its
    // first step; it is then returned as it is.
    auto* onion = dynamic_cast<OnionModel*>(model);
    for (int s = 1; onion != nullptr && s <= steps; ++s)
      if (!onion->NextComponent(nullptr, true, false)) return nullptr;
    // The project is told only after all steps are done, and not at all when one of them failed.
    project->ComponentsChanged(number);
    return model;
  }

  // The display names of the model's Y terms.
  Labels YNames(const ProjectionModel& model) const {
    // The names come in term order, which is also the row order expected of the tables. The
    // predictive model is used without a null check, so call this only for models that have one.
    Labels names;
    const ColumnTerms& terms = *model.GetPredictiveModel()->GetYTerms();
    for (int i = 1; i <= terms.Size(); ++i) names.emplace_back(terms[i].GetName(project->GetVariables(), 1));
    return names;
  }

  // "<prefix><name><suffix>" for each name.
  static Labels Around(const std::string& prefix, const Labels& names, const std::string& suffix) {
    // Builds the expected row labels. Around("M4.Coeff[2](", {"a", "b"}, ")") gives
    // "M4.Coeff[2](a)" and "M4.Coeff[2](b)". The order is kept, so comparing the result also
    // checks the order of the rows.
    Labels labels;
    for (const std::string& name : names) labels.push_back(prefix + name + suffix);
    return labels;
  }

  // Without a dot: M(4) is "M4", and the callers write the dot themselves.
  std::string M(int n) const { return "M" + std::to_string(n); }

  // The matrices of the reference file by name. Those tests that use it compare with a tolerance,
  // since the values were calculated outside this program.
  std::map<std::string, Matrix> reference;
  int oliveNumber = 0;
  int twoNumber = 0;
  int o2plsNumber = 0;
  // This pointer and the next are not owned here; the uses that keep the models alive are in held.
  ProjectionModel* olive = nullptr;
  ProjectionModel* two = nullptr;
  NCO2PLSModel* o2pls = nullptr;
};

// Compares four kinds of coefficients with the reference values and checks that the constant comes
// before the X terms in the columns.
TEST_F(GetProjectDataCoefficientsTest, EveryScalingEqualsAnIndependentFitWithTheConstantFirst) {
  GetProjectData series(project.Get(), nullptr);
  ASSERT_EQ(olive->GetComponents(), 2);
  const Labels names = YNames(*olive);
  ASSERT_EQ(names.size(), 6u);
  const ColumnTerms& xTerms = *olive->GetXTerms();
  ASSERT_EQ(xTerms.Size(), 5);
  const unsigned long constant = project->GetVariables()->GetConstantInfoID();
  // Pins the ID to its literal value, so a change of it shows here even if the columns follow the
  // change.
  EXPECT_EQ(constant, 3262240002UL);
  const std::string N = M(oliveNumber);
  // One row for each kind: the name of the reference matrix, the label up to the response's name,
  // and the call.
  struct Case {
    const char* reference;
    std::string prefix;
    std::function<GetProjectData::Table()> call;
  };
  // OLIVE_CS appears twice on purpose: asking to resolve hierarchical terms must change neither
  // the values nor the label when the model has none.
  const std::vector<Case> cases = {
      {"OLIVE_UNSCALED", N + ".Coeff[2](",
       [&] { return series.GetCoefficients(oliveNumber, 2, nullptr, TriState::No); }},
      {"OLIVE_CENTERED", N + ".CoeffC[2](",
       [&] { return series.GetCoefficientsCenterd(oliveNumber, 2, nullptr, TriState::No); }},
      {"OLIVE_CS", N + ".CoeffCS[2](",
       [&] { return series.GetCoefficientsCenterdScaled(oliveNumber, 2, nullptr, TriState::No, TriState::No); }},
      // Without hierarchical terms nothing is resolved, whatever is asked.
      {"OLIVE_CS", N + ".CoeffCS[2](",
       [&] { return series.GetCoefficientsCenterdScaled(oliveNumber, 2, nullptr, TriState::No, TriState::Yes); }},
      {"OLIVE_MLR", N + ".CoeffMLR[2](",
       [&] { return series.GetCoefficientsMLR(oliveNumber, 2, nullptr, TriState::No); }},
  };
  for (const Case& c : cases) {
    const auto table = c.call();
    EXPECT_EQ(projecttest::TableRowLabels(*table), Around(c.prefix, names, ")")) << c.prefix;
    ExpectNearRows(table->GetMatrix(), reference.at(c.reference), c.prefix);
    const ColumnIDs& columns = table->GetColumnIDs();
    // Five X terms and the constant make six columns. The ASSERT guards the loop below, which
    // reads up to column Size() + 1.
    ASSERT_EQ(columns.Size(), xTerms.Size() + 1) << c.prefix;
    ASSERT_NE(columns.GetColumnTerm(1), nullptr);
    // The constant is recognised by its variable ID, not by a name.
    EXPECT_EQ(columns.GetColumnTerm(1)->GetMotherVariable(1), constant) << c.prefix;
    for (int k = 1; k <= xTerms.Size(); ++k) {
      // The constant in column 1 moves the X terms by one, so X term 1 stands in column 2 and X
      // term 5 in column 6.
      EXPECT_TRUE(*columns.GetColumnTerm(k + 1) == xTerms[k]) << c.prefix << " " << k;
      EXPECT_EQ(columns.GetBlock(k + 1), BlockE::XBlock) << c.prefix << " " << k;
    }
    // A model without hierarchical terms reports neither resolved nor unresolved coefficients,
    // also in the case that asked for resolving.
    EXPECT_EQ(table->GetCoefficientStatus(), ProjectData::NoCoefficients) << c.prefix;
  }

  // Listed responses in the caller's order.
  const ColumnTerms& yTerms = *olive->GetPredictiveModel()->GetYTerms();
  // Term 3 is listed before term 1 so that a getter falling back to the model's own order would
  // fail. The names vector counts from 0, hence names[2] and names[0] for the same terms.
  ColumnTerms listed;
  listed.AppendTerm(yTerms[3]);
  listed.AppendTerm(yTerms[1]);
  const auto picked = series.GetCoefficientsCenterdScaled(oliveNumber, 2, &listed, TriState::No, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*picked), Around(N + ".CoeffCS[2](", {names[2], names[0]}, ")"));
  const Matrix& cs = reference.at("OLIVE_CS");
  // Starts with no rows but the full width, then each wanted reference row is added after the last
  // one: first row 3, then row 1.
  Matrix expected(0, cs.SizeColumns(), 0.0f);
  for (int row : {3, 1}) expected.InsertRow(expected.SizeRows() + 1, cs[row]);
  ExpectNearRows(picked->GetMatrix(), expected, "listed responses");
}

// Rotated coefficients cannot show part of the predictive block: a component inside it is raised
// to the size of the block, in the label and in the values.
TEST_F(GetProjectDataCoefficientsTest, RotatedCoefficientsShowAnOPLSModelsWholePredictiveBlock) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const auto* opls = dynamic_cast<const NCOPLSModel*>(two);
  ASSERT_NE(opls, nullptr);
  ASSERT_EQ(opls->SizePredictiveComponents(), 2);
  // Three components after two fitting steps: the first step gave both predictive components at
  // once and the second the orthogonal one.
  ASSERT_EQ(two->GetComponents(), 3);
  const auto* oneBlock = dynamic_cast<const NCOPLSModel*>(held[2]);
  ASSERT_NE(oneBlock, nullptr);
  ASSERT_EQ(oneBlock->SizePredictiveComponents(), 1);
  const int kind = PredictiveModel::CenteredScaled;
  // Here a is the component asked for, and the bracket is what the label shows for it, predictive
  // plus orthogonal.
  struct Case {
    int n;
    const ProjectionModel* model;
    int a;
    std::string bracket;
    int fetched;  // the component count the values are for
  };
  // For the model with two predictive components, a = 1 is raised to 2 and shown as "[2+0]", and a
  // = 3 gives "[2+1]". With one predictive component a = 3 splits into "[1+2]". PLS models show
  // the plain number.
  const std::vector<Case> cases = {
      {twoNumber, two, 1, "[2+0]", 2},      {twoNumber, two, 2, "[2+0]", 2},   {twoNumber, two, 3, "[2+1]", 3},
      {oplsNumber, held[2], 3, "[1+2]", 3}, {plsNumber, held[1], 1, "[1]", 1}, {oliveNumber, olive, 2, "[2]", 2},
  };
  for (const Case& c : cases) {
    const std::string where = M(c.n) + " a=" + std::to_string(c.a);
    const auto table = series.GetCoefficientsRotated(c.n, c.a, nullptr, TriState::No, kind);
    EXPECT_EQ(projecttest::TableRowLabels(*table), Around(M(c.n) + ".CoeffRot" + c.bracket + "(", YNames(*c.model), ")"))
        << where;
    // The matrix getter is asked for the raised count and the series getter for a. Exact equality
    // therefore proves that the raising happens on the way to the values and not only in the
    // label.
    const auto expected = matrices.GetCoefficientsRotatedMatrix(c.n, c.fetched, nullptr, TriState::No, nullptr, kind);
    EXPECT_TRUE(table->GetMatrix() == *expected) << where;
    EXPECT_EQ(table->GetColumnIDs().Size(), c.model->GetXTerms()->Size() + 1) << where;
  }
}

// Works from the rounds upwards: the rows of the cv getter give the jack-knife errors, these must
// equal the cvSE getter's row, and multiplied by t they must equal the interval.
TEST_F(GetProjectDataCoefficientsTest, IntervalsAreTTimesTheJackKnifeErrorsOfTheRounds) {
  GetProjectData series(project.Get(), nullptr);
  // The factor for the 95 percent level comes from the reference file and is not calculated here.
  const float t = reference.at("STUDENT_T")[1][1];
  const std::string N = M(oliveNumber);
  const Labels names = YNames(*olive);
  const ColumnTerms& yTerms = *olive->GetPredictiveModel()->GetYTerms();
  const auto intervals = series.GetCoefficientsCenterdScaledCI(oliveNumber, 2, nullptr, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*intervals), Around(N + ".CoeffCSCI[2](", names, ")"));
  ASSERT_EQ(intervals->GetMatrix().SizeRows(), 6);
  ASSERT_EQ(intervals->GetColumnIDs().Size(), 6);
  for (int y = 1; y <= yTerms.Size(); ++y) {
    const std::string name = names[static_cast<std::size_t>(y - 1)];
    // A null list of rounds means all of them, seven rows for one response. The constant is among
    // the columns here too.
    const auto rounds = series.GetCoefficientsCenterdScaledcv(oliveNumber, 2, yTerms[y], nullptr, TriState::No);
    Labels expectedRounds;
    for (int r = 1; r <= 7; ++r) expectedRounds.push_back(N + ".CoeffCS[2](" + name + ")cv[" + std::to_string(r) + "]");
    EXPECT_EQ(projecttest::TableRowLabels(*rounds), expectedRounds);
    const auto errors = series.GetCoefficientsCenterdScaledcvSE(oliveNumber, 2, yTerms[y], TriState::No);
    EXPECT_EQ(projecttest::TableRowLabels(*errors), Labels{N + ".CoeffCS[2](" + name + ")cvSE"});
    ASSERT_EQ(errors->GetColumnIDs().Size(), 6);
    // One error for each column of the rounds, in a vector that counts from 0, hence j - 1 below.
    const std::vector<double> se = JackKnife(rounds->GetMatrix());
    // The constant does not vary over the rounds: its interval is 0.
    for (int j = 1; j <= 6; ++j) {
      const double expected = se[static_cast<std::size_t>(j - 1)];
      // The tolerance has a fixed and a relative part. An expected 0.2 allows 0.00003, and an
      // expected 0, as for the constant, still allows 0.00001.
      EXPECT_NEAR(errors->GetMatrix()[1][j], expected, 1e-5 + 1e-4 * expected) << name << " " << j;
      // The interval table has a row for each response, so row y is read here, while the error
      // table holds only the one response it was asked for.
      EXPECT_NEAR(intervals->GetMatrix()[y][j], t * expected, 1e-5 + 1e-4 * t * expected) << name << " " << j;
    }
  }

  // VIP: a of 0 or less is every component.
  const auto vipRounds = series.GetVIPcv(oliveNumber, 2, nullptr, TriState::No);
  Labels expectedVIPRounds;
  for (int r = 1; r <= 7; ++r) expectedVIPRounds.push_back(N + ".VIP[2]cv[" + std::to_string(r) + "]");
  EXPECT_EQ(projecttest::TableRowLabels(*vipRounds), expectedVIPRounds);
  // Five columns and not six: VIP has no value for the constant.
  ASSERT_EQ(vipRounds->GetColumnIDs().Size(), 5);
  const std::vector<double> vipSE = JackKnife(vipRounds->GetMatrix());
  // The model has two components, so 0 and -1 must give the same label "[2]" and the same values
  // as an explicit 2.
  for (int a : {0, -1, 2}) {
    const auto vip = series.GetVIPCI(oliveNumber, a, TriState::No);
    EXPECT_EQ(projecttest::TableRowLabels(*vip), Labels{N + ".VIPCI[2]"}) << a;
    ASSERT_EQ(vip->GetMatrix().SizeColumns(), 5) << a;
    for (int k = 1; k <= 5; ++k) {
      const double expected = t * vipSE[static_cast<std::size_t>(k - 1)];
      EXPECT_NEAR(vip->GetMatrix()[1][k], expected, 1e-5 + 1e-4 * expected) << a << " " << k;
    }
  }
}

// Checks that a given list of rounds sets the rows and their order, and that labels of OPLS models
// end in a letter.
TEST_F(GetProjectDataCoefficientsTest, RoundsFollowTheListAndCarryTheComponentsLetter) {
  GetProjectData series(project.Get(), nullptr);
  const std::string N = M(oliveNumber);
  const ColumnTerm& first = (*olive->GetPredictiveModel()->GetYTerms())[1];
  const std::string name = YNames(*olive)[0];
  // The full tables serve as the source: row r of them is round r, and the rows picked below are
  // compared with it.
  const auto all = series.GetCoefficientsCenterdScaledcv(oliveNumber, 2, first, nullptr, TriState::No);
  const auto vipAll = series.GetVIPcv(oliveNumber, 2, nullptr, TriState::No);
  // The lists cover a plain choice, a changed order with a repetition, an empty list and a round
  // beyond the seven. An empty list gives no rows, unlike null, which gives all. The first element
  // spells out its type so that the others can be plain braces.
  for (const std::vector<int>& chosen : {std::vector<int>{3, 5}, {5, 3, 5}, {}, {9}}) {
    const std::list<int> rounds(chosen.begin(), chosen.end());
    const auto coefficients = series.GetCoefficientsCenterdScaledcv(oliveNumber, 2, first, &rounds, TriState::No);
    const auto vip = series.GetVIPcv(oliveNumber, 2, &rounds, TriState::No);
    Labels expectedCoefficients, expectedVIP;
    for (int r : chosen) {
      expectedCoefficients.push_back(N + ".CoeffCS[2](" + name + ")cv[" + std::to_string(r) + "]");
      expectedVIP.push_back(N + ".VIP[2]cv[" + std::to_string(r) + "]");
    }
    EXPECT_EQ(projecttest::TableRowLabels(*coefficients), expectedCoefficients);
    EXPECT_EQ(projecttest::TableRowLabels(*vip), expectedVIP);
    // The columns do not depend on the rounds, so they are complete even for the empty list.
    EXPECT_EQ(coefficients->GetColumnIDs().Size(), 6);
    EXPECT_EQ(vip->GetColumnIDs().Size(), 5);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      // For {5, 3, 5} the second entry gives r = 3 and row 2. Round 9 does not exist, so its row
      // must hold -99 throughout instead of raising an error.
      const int r = chosen[i], row = static_cast<int>(i) + 1;
      for (int j = 1; j <= 6; ++j)
        EXPECT_FLOAT_EQ(coefficients->GetMatrix()[row][j], r <= 7 ? all->GetMatrix()[r][j] : -99.0f) << r << "," << j;
      for (int k = 1; k <= 5; ++k)
        EXPECT_FLOAT_EQ(vip->GetMatrix()[row][k], r <= 7 ? vipAll->GetMatrix()[r][k] : -99.0f) << r << "," << k;
    }
  }

  // OPLS: the letter of the component follows the round.
  struct Letter {
    int n;
    int a;
    const char* letter;
  };
  const std::list<int> second{2};
  // The letter depends on where the component lies. Up to the number of predictive components it
  // is P, as for 1 of 1 and 2 of 2; above it, as for 3, it is O. A PLS model gets none.
  for (const Letter& c : std::vector<Letter>{
           {oplsNumber, 1, "P"}, {oplsNumber, 3, "O"}, {twoNumber, 2, "P"}, {twoNumber, 3, "O"}, {plsNumber, 2, ""}}) {
    const std::string where = M(c.n) + " a=" + std::to_string(c.a);
    const ProjectionModel* model = project->GetModel(c.n);
    ASSERT_NE(model, nullptr);
    // A copy and not a reference, because the use of the model is given back two lines further on
    // while the term is still needed for the getter.
    const ColumnTerm y = (*model->GetPredictiveModel()->GetYTerms())[1];
    const std::string yName = y.GetName(project->GetVariables(), 1);
    model->DecrementUseCount();
    EXPECT_EQ(projecttest::TableRowLabels(*series.GetVIPcv(c.n, c.a, &second, TriState::No)),
              Labels{M(c.n) + ".VIP[" + std::to_string(c.a) + "]cv[2]" + c.letter})
        << where;
    EXPECT_EQ(projecttest::TableRowLabels(*series.GetCoefficientsCenterdScaledcv(c.n, c.a, y, &second, TriState::No)),
              Labels{M(c.n) + ".CoeffCS[" + std::to_string(c.a) + "](" + yName + ")cv[2]" + c.letter})
        << where;
  }
}

// Without cross validation the interval getters still answer, with rows full of -99, while the
// getters of single rounds raise an error because there are no rounds to show.
TEST_F(GetProjectDataCoefficientsTest, WithoutCrossValidationIntervalsAreMissingAndRoundsAnError) {
  // The fixture's models are already fitted at this point; the changed options are meant for the
  // model made next.
  NCModelOptions options = *project->GetProjectModelOptions();
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  const int plain = AddOliveOil("Uncrossed");
  ASSERT_GT(plain, 0);
  const ProjectionModel* model = FitComponents(plain, 2);
  ASSERT_NE(model, nullptr);
  GetProjectData series(project.Get(), nullptr);
  const auto intervals = series.GetCoefficientsCenterdScaledCI(plain, 2, nullptr, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*intervals), Around(M(plain) + ".CoeffCSCI[2](", YNames(*model), ")"));
  // Labels and size are as usual, six responses by the constant and five X terms, so callers can
  // use the table without a special case.
  EXPECT_TRUE(intervals->GetMatrix() == Matrix(6, 6, -99.0f));
  const auto vip = series.GetVIPCI(plain, 0, TriState::No);
  // The component asked for was 0. It is turned into the model's 2 in the label even though there
  // are no values.
  EXPECT_EQ(projecttest::TableRowLabels(*vip), Labels{M(plain) + ".VIPCI[2]"});
  EXPECT_TRUE(vip->GetMatrix() == Matrix(1, 5, -99.0f));

  // Read after the calls that succeed, so the comparison at the end covers just the two that raise
  // an error.
  const int uses = UsesOf(plain);
  const ColumnTerm& y = (*model->GetPredictiveModel()->GetYTerms())[1];
  const std::string P = std::to_string(plain);
  EXPECT_EQ(
      Message([&] { series.GetVIPcv(plain, 2, nullptr, TriState::No); }),
      "Can not calculate VIP (cross validation) for model " + P + ".\nNo cross validation parameters are available.");
  EXPECT_EQ(Message([&] { series.GetCoefficientsCenterdScaledcv(plain, 2, y, nullptr, TriState::No); }),
            "Can not calculate jack-knifed regression coefficients for model " + P +
                ".\nNo jack-knifed parameters are available.");
  EXPECT_EQ(UsesOf(plain), uses);
}

// Uses a response name that would be damaged if any step of building the label took it as a format
// string.
TEST_F(GetProjectDataCoefficientsTest, ANameWithPercentSignsAppearsOnceAndWhole) {
  // Used as a format, "%i" and "%s" would be replaced and "%%" would shrink to one sign. The 1500
  // letters make the name longer than a modest fixed buffer holds, and the last "%" shows that the
  // end is not cut off.
  const std::string name = "Yield%i %s 5%%" + std::string(1500, 'x') + "%";
  const int n = AddTableModel("Percent", ModelTypeE::PLSModel, {name.c_str(), "A", "B", "C", "D"},
                              {{CString("p1")},
                               {CString("p2")},
                               {CString("p3")},
                               {CString("p4")},
                               {CString("p5")},
                               {CString("p6")},
                               {CString("p7")},
                               {CString("p8")}},
                              {{1, 1, 3, 2, 0},
                               {3, 2, 1, 4, 1},
                               {4, 3, 4, 1, 0},
                               {7, 4, 2, 5, 1},
                               {8, 5, 6, 3, 2},
                               {11, 6, 1, 6, 0},
                               {12, 7, 5, 2, 1},
                               {15, 8, 3, 7, 2}},
                              true);
  ASSERT_GT(n, 0);
  const ProjectionModel* model = FitComponents(n, 1);
  ASSERT_NE(model, nullptr);
  // Makes sure that the name reached the model unchanged. Otherwise the label checks below would
  // fail for a reason that has nothing to do with the getters.
  ASSERT_EQ(YNames(*model), Labels{name});
  const ColumnTerm& y = (*model->GetPredictiveModel()->GetYTerms())[1];
  GetProjectData series(project.Get(), nullptr);
  const std::list<int> first{1};
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetCoefficientsCenterdScaledcv(n, 1, y, &first, TriState::No)),
            Labels{M(n) + ".CoeffCS[1](" + name + ")cv[1]"});
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetCoefficientsCenterdScaledcvSE(n, 1, y, TriState::No)),
            Labels{M(n) + ".CoeffCS[1](" + name + ")cvSE"});
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetCoefficients(n, 1, nullptr, TriState::No)),
            Labels{M(n) + ".Coeff[1](" + name + ")"});
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetCoefficientsCenterdScaledCI(n, 1, nullptr, TriState::No)),
            Labels{M(n) + ".CoeffCSCI[1](" + name + ")"});
}

// Builds a model on the scores of another one and asks for its coefficients in the three ways the
// resolve argument allows.
TEST_F(GetProjectDataCoefficientsTest, HierarchicalTermsAreResolvedOnlyWhenAsked) {
  // The PLS model's scores become variables of the primary dataset, and a
  // model on that dataset uses them as X terms.
  {
    datasettest::UserCommScope quiet(new ScriptedUserComm);
    // Has to come before the workset below is made, as only then does the dataset contain the
    // score variables that become X terms.
    ASSERT_TRUE(project->SetHierarchicalBaseModel(plsNumber, 1));
  }
  projecttest::DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  const int top = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(top, 0);
  const ProjectionModel* model = FitComponents(top, 1);
  ASSERT_NE(model, nullptr);
  // Makes sure that this model has something to resolve, so the cases below do not rest on an
  // ordinary model.
  ASSERT_TRUE(model->GetPredictiveModel()->ResolveHierarchicalCoefficients(TriState::Yes));
  GetProjectData series(project.Get(), nullptr);
  const std::string label = M(top) + ".CoeffCS[1](" + YNames(*model)[0] + ")";
  // The label and the status go together: "(resolved)" is added exactly when the status is
  // CoefficientsResolved.
  struct Case {
    TriState::State resolve;
    std::string label;
    ProjectData::CoefficientStatus status;
  };
  // The model's options leave hierarchical terms as they are.
  for (const Case& c : std::vector<Case>{{TriState::No, label, ProjectData::CoefficientsUnresolved},
                                         {TriState::FollowOptions, label, ProjectData::CoefficientsUnresolved},
                                         {TriState::Yes, label + "(resolved)", ProjectData::CoefficientsResolved}}) {
    const auto table = series.GetCoefficientsCenterdScaled(top, 1, nullptr, TriState::No, c.resolve);
    EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{c.label}) << c.resolve;
    EXPECT_EQ(table->GetCoefficientStatus(), c.status) << c.resolve;
    // Resolving can change which variables the columns stand for, so no fixed number is expected
    // here; the identifiers only have to match the width of the values.
    EXPECT_EQ(table->GetColumnIDs().Size(), table->GetMatrix().SizeColumns()) << c.resolve;
  }
  // Unresolved, the columns are the model's own terms.
  EXPECT_EQ(series.GetCoefficientsCenterdScaled(top, 1, nullptr, TriState::No, TriState::No)->GetColumnIDs().Size(),
            model->GetXTerms()->Size() + 1);
}

// Each getter gives a single row, labelled without a response or component, as the scaling belongs
// to the whole block.
TEST_F(GetProjectDataCoefficientsTest, ScalingWeightsAndOffsetsOfXAndY) {
  GetProjectData series(project.Get(), nullptr);
  const std::string N = M(oliveNumber);
  struct Case {
    const char* reference;
    std::string label;
    std::function<GetProjectData::Table()> call;
    BlockE::Block block;
  };
  // The Y getters take no TriState argument, unlike those of X. The block in the last place is the
  // one each column has to report.
  const std::vector<Case> cases = {
      {"OLIVE_XWEIGHTS", N + ".Xws", [&] { return series.GetXWeights(oliveNumber, TriState::No); }, BlockE::XBlock},
      {"OLIVE_XOFFSETS", N + ".Xavg", [&] { return series.GetXOffsets(oliveNumber, TriState::No); }, BlockE::XBlock},
      {"OLIVE_YWEIGHTS", N + ".Yws", [&] { return series.GetYWeights(oliveNumber); }, BlockE::YBlock},
      {"OLIVE_YOFFSETS", N + ".Yavg", [&] { return series.GetYOffsets(oliveNumber); }, BlockE::YBlock},
  };
  for (const Case& c : cases) {
    const auto table = c.call();
    EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{c.label});
    ExpectNearRows(table->GetMatrix(), reference.at(c.reference), c.label);
    const ColumnIDs& columns = table->GetColumnIDs();
    ASSERT_EQ(columns.Size(), table->GetMatrix().SizeColumns()) << c.label;
    // Unlike the coefficient tables these have no constant, so the check starts at column 1 and
    // covers them all.
    for (int j = 1; j <= columns.Size(); ++j) EXPECT_EQ(columns.GetBlock(j), c.block) << c.label << " " << j;
  }
  // The X side of a PCA model has them too.
  const auto pca = series.GetXOffsets(pcaNumber, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*pca), Labels{M(pcaNumber) + ".Xavg"});
  // As many columns as the model has X terms; held[0] is the PCA model of the base fixture.
  EXPECT_EQ(pca->GetColumnIDs().Size(), held[0]->GetXTerms()->Size());
}

// Checks that the table turns the model's matrix round, so that each response becomes a row.
TEST_F(GetProjectDataCoefficientsTest, YRelatedProfilesOfAnO2PLSModel) {
  GetProjectData series(project.Get(), nullptr);
  const auto table = series.GetYRelatedProfiles(o2plsNumber, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*table), Around(M(o2plsNumber) + ".YRelatedProfile(", YNames(*o2pls), ")"));
  EXPECT_TRUE(table->GetMatrix().SizeRows() == 1);
  EXPECT_EQ(table->GetColumnIDs().Size(), o2pls->GetXTerms()->Size());
  // In the model's own matrix the X variables are the rows and the responses the columns. The
  // value at [k][1] there therefore has to be at [1][k] in the table.
  const Matrix profiles = o2pls->GetYRelatedProfiles();
  ASSERT_EQ(profiles.SizeRows(), o2pls->GetXTerms()->Size());
  for (int k = 1; k <= profiles.SizeRows(); ++k) EXPECT_FLOAT_EQ(table->GetMatrix()[1][k], profiles[k][1]) << k;
}

// Checks the exact texts for models of the wrong type and for numbers without a model, and that
// neither refused nor successful calls change a use count.
TEST_F(GetProjectDataCoefficientsTest, ErrorsCarryTheGettersTextsAndLeaveUseCountsAsTheyWere) {
  GetProjectData series(project.Get(), nullptr);
  const int pcaUses = UsesOf(pcaNumber), plsUses = UsesOf(plsNumber), oliveUses = UsesOf(oliveNumber);
  const std::string P = std::to_string(pcaNumber), L = std::to_string(plsNumber);
  const std::string notPLS = "Model " + P + " is not a PLS model.";
  // A valid term of the PLS model, needed only as an argument: the PCA model has no Y term to
  // offer, and the refusal must come from its type.
  const ColumnTerm& y = (*held[1]->GetPredictiveModel()->GetYTerms())[1];
  const std::list<int> rounds{1};
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The X getters are tried only with a missing model, because a PCA model has an X side as well.
  // The text for the O2PLS getter ends without a full stop, unlike the others, and a negative
  // number is refused like an unknown one.
  const std::vector<Case> cases = {
      {[&] { series.GetCoefficients(pcaNumber, 1, nullptr, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsMLR(pcaNumber, 1, nullptr, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsCenterd(pcaNumber, 1, nullptr, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsCenterdScaled(pcaNumber, 1, nullptr, TriState::No, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsRotated(pcaNumber, 1, nullptr, TriState::No, PredictiveModel::Unscaled); }, notPLS},
      {[&] { series.GetCoefficientsCenterdScaledCI(pcaNumber, 1, nullptr, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsCenterdScaledcv(pcaNumber, 1, y, &rounds, TriState::No); }, notPLS},
      {[&] { series.GetCoefficientsCenterdScaledcvSE(pcaNumber, 1, y, TriState::No); }, notPLS},
      {[&] { series.GetVIPCI(pcaNumber, 1, TriState::No); }, notPLS},
      {[&] { series.GetVIPcv(pcaNumber, 1, &rounds, TriState::No); }, notPLS},
      {[&] { series.GetYWeights(pcaNumber); }, notPLS},
      {[&] { series.GetYOffsets(pcaNumber); }, notPLS},
      {[&] { series.GetYRelatedProfiles(plsNumber, nullptr); }, "Model " + L + " is not an OPLS/O2PLS model"},
      {[&] { series.GetCoefficients(77, 1, nullptr, TriState::No); }, "Model 77 does not exist."},
      {[&] { series.GetXWeights(77, TriState::No); }, "Model 77 does not exist."},
      {[&] { series.GetVIPCI(-1, 1, TriState::No); }, "Model -1 does not exist."},
  };
  // The counts are compared after each case, so the message names the call that kept a use.
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
  // The same check for calls that succeed. The tables are dropped at the end of each statement,
  // and the olive oil model must then have as many uses as at the start.
  series.GetCoefficientsCenterdScaledCI(oliveNumber, 2, nullptr, TriState::No);
  series.GetVIPcv(oliveNumber, 2, nullptr, TriState::No);
  series.GetYOffsets(oliveNumber);
  EXPECT_EQ(UsesOf(oliveNumber), oliveUses);
}

}  // namespace
