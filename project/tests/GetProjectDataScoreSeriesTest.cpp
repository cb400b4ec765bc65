// Score, distance, leverage and risk series: their labels per family, their
// values against the matrix accessor, batches named literally in the labels,
// and the errors with use counts left as they were.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/options/NCModelOptions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::SeriesModelsFixture;

// Adds a fitted O2PLS model to the PCA, PLS and OPLS models of the base fixture, so that labels
// with joint and orthogonal components can be compared side by side. In the tests below held[1] is
// the PLS model, the same one that plsNumber refers to.
class GetProjectDataScoreSeriesTest : public SeriesModelsFixture {
 protected:
  // The base has to run first, since the new model is added to the project it makes.
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // A fatal failure in the base's SetUp ends that function only; without this check the lines
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    o2plsNumber = AddFittedO2PLS(&o2pls);
    ASSERT_GT(o2plsNumber, 0);
  }

  std::string M(int n) const { return "M" + std::to_string(n); }

  int o2plsNumber = 0;
  NCO2PLSModel* o2pls = nullptr;
};

// Null lists show where a series starts: scores, T2, leverages and risks at component 1, DModX and
// DModY at component 0, the state before any component. OPLS scores and leverages carry "P" for
// the predictive component and "O" for an orthogonal one, while T2Range puts its two ends in
// rising order, so 3 and 1 give "[1 - 3]".
TEST_F(GetProjectDataScoreSeriesTest, LabelsOfEveryFamily) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  // Component 1 is asked for only if the PLS model has one. Without components the count stays 0
  // and the assertion below reports it, instead of an error thrown by the getter.
  const int rounds = held[1]->GetComponents() > 0 ? matrices.GetTcvMatrix(pls, 1, nullptr)->SizeRows() : 0;
  ASSERT_GT(rounds, 1);
  // Falling order on purpose: the score labels must come out as 3 and then 1. The
  // correlation-scaled scores turn the same list into one row, labelled with its first entry.
  const std::list<int> three1{3, 1};
  const std::list<int> two{2};
  const std::list<int> zero{0};
  const std::vector<bool> predictive{true, true};
  const ColumnTerm& y = (*held[1]->GetPredictiveModel()->GetYTerms())[1];
  // The fixture names its response "Y".
  const std::string yName = "Y";
  // The labels also give the expected number of rows, which the loop compares with the matrix.
  struct Case {
    const char* what;
    std::function<GetProjectData::Table()> call;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {"t", [&] { return series.GetT(pls, nullptr, -1); }, {M(pls) + ".t[1]", M(pls) + ".t[2]"}},
      {"t OPLS", [&] { return series.GetT(opls, nullptr, -1); },
       {M(opls) + ".t[1]P", M(opls) + ".t[2]O", M(opls) + ".t[3]O"}},
      {"t listed", [&] { return series.GetT(pca, &three1, -1); }, {M(pca) + ".t[3]", M(pca) + ".t[1]"}},
      {"tcv excluded OPLS", [&] { return series.GetTcvExcluded(opls, &three1, -1); },
       {M(opls) + ".tcv[3]O", M(opls) + ".tcv[1]P"}},
      {"to", [&] { return series.GetTo(o2, nullptr); }, {M(o2) + ".to[1]"}},
      {"tocv", [&] { return series.GetTocvExcluded(o2, nullptr); }, {M(o2) + ".tocv[1]"}},
      {"tcvSE", [&] { return series.GetTcvSE(pls, 2); }, {M(pls) + ".t[2]cvSE"}},
      {"tocvSE", [&] { return series.GetTocvSE(o2, 1); }, {M(o2) + ".to[1]cvSE"}},
      {"t(corr)", [&] { return series.GetTCorrExt(opls, three1, predictive); }, {M(opls) + ".t(corr)[3]"}},
      {"to(corr)", [&] { return series.GetToCorr(o2, std::list<int>{1}, std::vector<bool>{false}); },
       {M(o2) + ".to(corr)[1]"}},
      {"DModX", [&] { return series.GetDModX(pls, nullptr, TriState::FollowOptions, TriState::FollowOptions, -1); },
       {M(pls) + ".DModX[0](Norm)", M(pls) + ".DModX[1](Norm)", M(pls) + ".DModX[2](Norm)"}},
      // One Y variable: the full O2PLS row names its X-side orthogonal
      // component only.
      {"DModX O2PLS", [&] { return series.GetDModX(o2, nullptr, TriState::FollowOptions, TriState::FollowOptions, -1); },
       {M(o2) + ".DModX[0](Norm)", M(o2) + ".DModX[1+1] (Norm)"}},
      {"PModX", [&] { return series.GetPModX(pls, &two); }, {M(pls) + ".PModX[2]"}},
      {"DModY", [&] { return series.GetDModY(pls, nullptr); },
       {M(pls) + ".DModY[0](Norm)", M(pls) + ".DModY[1](Norm)", M(pls) + ".DModY[2](Norm)"}},
      {"PModY", [&] { return series.GetPModY(pls, &zero); }, {M(pls) + ".PModY[0]"}},
      {"T2", [&] { return series.GetT2(pca, nullptr, -1); }, {M(pca) + ".T2[1]", M(pca) + ".T2[2]", M(pca) + ".T2[3]"}},
      {"T2Range swapped", [&] { return series.GetT2Range(pca, 3, 1, -1); }, {M(pca) + ".T2Range[1 - 3]"}},
      {"OLevX OPLS", [&] { return series.GetOLevX(opls, nullptr); },
       {M(opls) + ".OLevX[1]P", M(opls) + ".OLevX[2]O", M(opls) + ".OLevX[3]O"}},
      {"MPow", [&] { return series.GetMPowX(pls, nullptr); }, {M(pls) + ".MPow[1]", M(pls) + ".MPow[2]"}},
      {"ORisk pooled", [&] { return series.GetORiskPooled(pls, &two); }, {M(pls) + ".ORisk(pooled)[2]"}},
      {"ORisk", [&] { return series.GetORisk(pls, y, nullptr); },
       {M(pls) + ".ORisk[1], Y=" + yName, M(pls) + ".ORisk[2], Y=" + yName}},
      {"DModXPS", [&] { return series.GetDModXPS(pls, &two, TriState::FollowOptions, TriState::FollowOptions, -1); },
       {M(pls) + ".DModXPS[2](Norm)"}},
      {"DModXPS+", [&] { return series.GetDModXPSCombined(pls, &two, TriState::FollowOptions, TriState::FollowOptions); },
       {M(pls) + ".DModXPS+[2](Norm)"}},
      {"PModXPS", [&] { return series.GetPModXPS(pls, &two); }, {M(pls) + ".PModXPS[2]"}},
      {"PModXPS+", [&] { return series.GetPModXPSCombined(pls, &two); }, {M(pls) + ".PModXPS+[2]"}},
      {"DModYPS", [&] { return series.GetDModYPS(pls, &two); }, {M(pls) + ".DModYPS[2](Norm)"}},
      {"PModYPS", [&] { return series.GetPModYPS(pls, &two); }, {M(pls) + ".PModYPS[2]"}},
      {"T2PS", [&] { return series.GetT2PS(pca, &two, -1); }, {M(pca) + ".T2PS[2]"}},
      {"T2RangePS swapped", [&] { return series.GetT2RangePS(pca, 3, 1, -1); }, {M(pca) + ".T2RangePS[1 - 3]"}},
      {"tPS cv OPLS component 2", [&] { return series.GetTcvPS(opls, 2, &two); }, {M(opls) + ".tPS[2]cv[2]O"}},
      {"tPS cvSE", [&] { return series.GetTcvSEPS(opls, 1); }, {M(opls) + ".tPS[1]cvSE"}},
  };
  for (const Case& c : cases) {
    GetProjectData::Table table;
    try {
      // An error is caught here so that it is reported under its case's name and the remaining
      // cases still run. The table has not been filled then, so the loop must go on to the next
      // case before the table is dereferenced.
      table = c.call();
    } catch (const NCError& error) {
      ADD_FAILURE() << c.what << ": " << static_cast<const char*>(error.Why());
      continue;
    }
    EXPECT_EQ(projecttest::TableRowLabels(*table), c.labels) << c.what;
    // Labels and values are stored separately in a table, so matching labels alone would not show
    // a missing or surplus matrix row.
    EXPECT_EQ(table->GetMatrix().SizeRows(), static_cast<int>(c.labels.size())) << c.what;
  }

  // Rounds: one row per round, the component's OPLS letter after the round.
  std::vector<std::string> plsRounds, oplsRounds;
  // The count was taken from the PLS model and serves for OPLS too, so this expects both models to
  // keep the same number of rounds. Round 2 reads "t[1]cv[2]" for PLS and "t[1]cv[2]P" for OPLS.
  for (int r = 1; r <= rounds; ++r) {
    plsRounds.push_back(M(pls) + ".t[1]cv[" + std::to_string(r) + "]");
    oplsRounds.push_back(M(opls) + ".t[1]cv[" + std::to_string(r) + "]P");
  }
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetTcv(pls, 1, nullptr)), plsRounds);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetTcv(opls, 1, nullptr)), oplsRounds);

  // Only the PModX family shows four decimals.
  const auto pmodx = series.GetPModX(pls, nullptr);
  // Components 0, 1 and 2 give three rows; the loop below reads the formats by row numbers that
  // count from 1.
  ASSERT_EQ(pmodx->GetRowIDs().Size(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_STREQ(pmodx->GetRowIDs().GetFloatFormat(i), "%.4f") << i;
  EXPECT_STREQ(series.GetPModXPS(pls, nullptr)->GetRowIDs().GetFloatFormat(1), "%.4f");
  EXPECT_STREQ(series.GetPModXPSCombined(pls, nullptr)->GetRowIDs().GetFloatFormat(1), "%.4f");
  // PModY is the contrast: although its name is close to PModX, it keeps the general format.
  EXPECT_STREQ(series.GetPModY(pls, nullptr)->GetRowIDs().GetFloatFormat(1), "%g");

  // -1 in MPow is the active model, named in the labels.
  project->SetActiveModel(pca, false);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetMPowX(-1, &two)), (std::vector<std::string>{M(pca) + ".MPow[2]"}));
}

// The matrices are compared with ==, without a tolerance, because a table is expected to carry the
// very values the matrix accessor returns. The column IDs are checked apart from them, since a
// matrix does not tell which observation or variable a column stands for.
TEST_F(GetProjectDataScoreSeriesTest, ValuesAndColumnsAreTheMatrixAccessors) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  const TriState::State as = TriState::FollowOptions;
  const std::list<int> two{2};
  // The PLS model has two components, so this is what a null list stands for in series that start
  // at component 1; zeroToA is the same for those that start at 0. The matrix getters of such
  // series are given the list written out, which tests how the table getter fills it in.
  const std::list<int> oneToA{1, 2};
  const std::list<int> zeroToA{0, 1, 2};
  using MatrixPtr = GetProjectDataMatrix::MatrixPtr;
  // The two functions run in the loop, whereas columns is worked out while the list is being
  // built.
  struct Case {
    const char* what;
    std::function<GetProjectData::Table()> table;
    std::function<MatrixPtr()> values;
    ColumnIDs columns;
  };
  // The expected columns differ by kind of series: workset observations for the scores and X
  // distances, the U columns for the Y distances, the variables for MPow and the prediction set's
  // observations for the PS series. T2Range is asked with 3 and 2 but compared with the matrix for
  // 2 to 3, so the ends have to be put in order before the values are fetched.
  const std::vector<Case> cases = {
      {"t", [&] { return series.GetT(opls, nullptr, -1); }, [&] { return matrices.GetTMatrix(opls, nullptr); },
       series.GetTColumnIDs(opls, -1)},
      {"tcv excluded", [&] { return series.GetTcvExcluded(pls, nullptr, -1); },
       [&] { return matrices.GetTcvExcludedmatrix(pls, nullptr); }, series.GetTColumnIDs(pls, -1)},
      {"to", [&] { return series.GetTo(o2, nullptr); }, [&] { return matrices.GetToMatrix(o2, nullptr); },
       series.GetTColumnIDs(o2, -1)},
      {"tcv", [&] { return series.GetTcv(pls, 2, nullptr); }, [&] { return matrices.GetTcvMatrix(pls, 2, nullptr); },
       series.GetTColumnIDs(pls, -1)},
      {"tcvSE", [&] { return series.GetTcvSE(pls, 1); }, [&] { return matrices.GetTcvSEMatrix(pls, 1); },
       series.GetTColumnIDs(pls, -1)},
      {"DModX", [&] { return series.GetDModX(pls, nullptr, as, as, -1); },
       [&] { return matrices.GetDModXMatrix(pls, &zeroToA, as, as); }, series.GetTColumnIDs(pls, -1)},
      {"PModX", [&] { return series.GetPModX(pls, nullptr); }, [&] { return matrices.GetPModXMatrix(pls, nullptr); },
       series.GetTColumnIDs(pls, -1)},
      {"DModY", [&] { return series.GetDModY(pls, nullptr); },
       [&] { return matrices.GetDModYMatrix(pls, &zeroToA, as); }, series.GetUColumnIDs(pls)},
      {"PModY", [&] { return series.GetPModY(pls, nullptr); }, [&] { return matrices.GetPModYMatrix(pls, &zeroToA); },
       series.GetUColumnIDs(pls)},
      {"T2", [&] { return series.GetT2(pls, nullptr, -1); }, [&] { return matrices.GetT2Matrix(pls, &oneToA); },
       series.GetTColumnIDs(pls, -1)},
      {"T2Range", [&] { return series.GetT2Range(pca, 3, 2, -1); }, [&] { return matrices.GetT2RangeMatrix(pca, 2, 3); },
       series.GetTColumnIDs(pca, -1)},
      {"OLevX", [&] { return series.GetOLevX(pls, nullptr); }, [&] { return matrices.GetOLevXMatrix(pls, nullptr); },
       series.GetTColumnIDs(pls, -1)},
      {"MPow", [&] { return series.GetMPowX(pls, nullptr); }, [&] { return matrices.GetMPowXMatrix(pls, &oneToA); },
       series.GetPColumnIDs(pls, TriState::No)},
      {"ORisk pooled", [&] { return series.GetORiskPooled(pls, nullptr); },
       [&] { return matrices.GetORiskPooledMatrix(pls, &oneToA); }, series.GetTColumnIDs(pls, -1)},
      {"DModXPS", [&] { return series.GetDModXPS(pls, &two, as, as, -1); },
       [&] { return matrices.GetDModXPSMatrix(pls, &two, as, as); }, series.GetTPSColumnIDs(pls, -1)},
      {"PModXPS", [&] { return series.GetPModXPS(pls, &two); }, [&] { return matrices.GetPModXPSMatrix(pls, &two); },
       series.GetTPSColumnIDs(pls, -1)},
      {"T2PS", [&] { return series.GetT2PS(pls, nullptr, -1); }, [&] { return matrices.GetT2PSMatrix(pls, &oneToA); },
       series.GetTPSColumnIDs(pls, -1)},
      {"T2RangePS", [&] { return series.GetT2RangePS(pca, 1, 3, -1); },
       [&] { return matrices.GetT2RangePSMatrix(pca, 1, 3); }, series.GetTPSColumnIDs(pca, -1)},
  };
  for (const Case& c : cases) {
    const auto table = c.table();
    const MatrixPtr expected = c.values();
    // The next lines dereference the matrix, so a null one has to end the test.
    ASSERT_TRUE(expected != nullptr) << c.what;
    // Two empty matrices would compare as equal, so the comparison below needs at least one row to
    // mean anything.
    EXPECT_GT(expected->SizeRows(), 0) << c.what;
    EXPECT_TRUE(table->GetMatrix() == *expected) << c.what;
    EXPECT_TRUE(table->GetColumnIDs().IsEqualColumnIDs(c.columns)) << c.what;
  }
}

TEST_F(GetProjectDataScoreSeriesTest, EmptyListsAndModelOptionsInTheLabels) {
  GetProjectData series(project.Get(), nullptr);
  const int pls = plsNumber;
  // An empty list is not the same as a null one: null asks for the series' full range of
  // components, empty asks for none.
  const std::list<int> none;
  const int observations = held[1]->SizeObservations();
  // Scores and the PModX family keep a table of no rows; the other
  // distance series are refused.
  EXPECT_EQ(series.GetT(pls, &none, -1)->GetRowIDs().Size(), 0);
  const auto pmodx = series.GetPModX(pls, &none);
  EXPECT_EQ(pmodx->GetRowIDs().Size(), 0);
  // The table has no rows but still as many columns as the model has observations, so code that
  // reads the width of an empty result gets the real one.
  EXPECT_EQ(pmodx->GetMatrix().SizeColumns(), observations);
  EXPECT_EQ(series.GetPModXPS(pls, &none)->GetRowIDs().Size(), 0);
  EXPECT_EQ(series.GetPModXPSCombined(pls, &none)->GetRowIDs().Size(), 0);
  const TriState::State as = TriState::FollowOptions;
  // Each of these six series must end in an error when no row is left, and the text names the
  // table's constructor as its place.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { series.GetDModX(pls, &none, as, as, -1); }, [&] { series.GetT2(pls, &none, -1); },
           [&] { series.GetDModY(pls, &none); }, [&] { series.GetORiskPooled(pls, &none); },
           [&] { series.GetMPowX(pls, &none); }, [&] { series.GetDModXPS(pls, &none, as, as, -1); }})
    EXPECT_EQ(Message(call), "Internal error in ProjectData::ProjectData.");
  // A model without components: T2 starts at component 1 and has nothing,
  // PModX keeps its row of component 0.
  const int bare = AddModel("Bare", ModelTypeE::PCA_X, false);
  ASSERT_GT(bare, 0);
  // With no components the range from 1 to 0 is empty, so a null list ends in the same error as an
  // empty one.
  EXPECT_EQ(Message([&] { series.GetT2(bare, nullptr, -1); }), "Internal error in ProjectData::ProjectData.");
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetPModX(bare, nullptr)), (std::vector<std::string>{M(bare) + ".PModX[0]"}));

  // The labels say what the values hold: what was asked, the model's own
  // options where the model's setting was asked for.
  NCModelOptions options = *held[1]->GetModelOptions();
  // Both settings are turned away from what the (Norm) labels of the first test show, so a label
  // that ignored the options would be noticed.
  options.normalizedDModX = false;
  options.dmodXWeightedByModelingPower = true;
  held[1]->SetModelOptions(&options);
  const std::list<int> zero{0};
  // Yes and No from the caller win over the options just set, so the label says (Norm) and has no
  // weighting note although the model is set to the opposite of both.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModX(pls, &zero, TriState::Yes, TriState::No, -1)),
            (std::vector<std::string>{M(pls) + ".DModX[0](Norm)"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModX(pls, &zero, as, as, -1)),
            (std::vector<std::string>{M(pls) + ".DModX[0](Abs), Weighted residuals"}));
  // DModY takes no choice from the caller, so it follows the same normalisation option as DModX.
  // The weighting option leaves its label unchanged.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModY(pls, &zero)), (std::vector<std::string>{M(pls) + ".DModY[0](Abs)"}));
}

TEST_F(GetProjectDataScoreSeriesTest, ErrorsCarryTheGettersTextsAndLeaveUseCountsAsTheyWere) {
  GetProjectData series(project.Get(), nullptr);
  // The project's cached predictions hold their model: made before counting.
  series.GetT2PS(plsNumber, nullptr, -1);
  // One baseline for each of the two models the cases use. The PLS baseline has to be read after
  // the prediction set was made, or the use held by that cache would look like one left behind.
  const int pcaUses = UsesOf(pcaNumber), plsUses = UsesOf(plsNumber);
  // Bare numbers, since the error texts write "Model 2" where a label would write "M2".
  const std::string P = std::to_string(pcaNumber), L = std::to_string(plsNumber);
  const TriState::State as = TriState::FollowOptions;
  const std::list<int> none;
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // An unknown model gives different texts: the workset series say that it does not exist, while
  // the prediction-set series say that the prediction set could not be calculated. A batch number
  // on a project without batches is refused before it is looked up, so 1 and 2 give the same text.
  const std::vector<Case> cases = {
      {[&] { series.GetT(77, nullptr, -1); }, "Model 77 does not exist."},
      {[&] { series.GetDModX(77, nullptr, as, as, -1); }, "Model 77 does not exist."},
      {[&] { series.GetTPS(77, nullptr, -1); }, "The predictionset was not/could not be calculated for model 77."},
      {[&] { series.GetDModXPS(77, nullptr, as, as, -1); },
       "The predictionset was not/could not be calculated for model 77."},
      {[&] { series.GetTo(plsNumber, nullptr); }, "Model " + L + " is not an OPLS/O2PLS model"},
      {[&] { series.GetTocvSE(plsNumber, 1); }, "Model " + L + " is not an OPLS/O2PLS model"},
      {[&] { series.GetTcvExcluded(pcaNumber, nullptr, -1); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetDModY(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetORiskPooled(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      // The fixture's project has no batches.
      {[&] { series.GetT(plsNumber, nullptr, 1); }, "Not a batch model"},
      {[&] { series.GetDModX(plsNumber, nullptr, as, as, 2); }, "Not a batch model"},
      {[&] { series.GetT2(plsNumber, nullptr, 1); }, "Not a batch model"},
      {[&] { series.GetT2(plsNumber, &none, -1); }, "Internal error in ProjectData::ProjectData."},
      {[&] { series.GetTCorrExt(plsNumber, none, {}); }, "No component given for the correlation-scaled scores."},
  };
  for (const Case& c : cases) {
    // The error is the caller's to show: the project tells the user nothing.
    ScriptedUserComm user;
    // The previous receiver is put back right after the call and before the checks. The scripted
    // one is local to this pass, so leaving it installed would leave the project with a pointer to
    // an object that has ended.
    UserComm* const previous = UserComm::SetUserComm(&user);
    const std::string text = Message(c.call);
    UserComm::SetUserComm(previous);
    EXPECT_EQ(text, c.text);
    // Each message recorded during the call is a failure of its own and is printed with the case's
    // expected text.
    for (const auto& entry : user.GetEntries()) ADD_FAILURE() << c.text << ": the user was told " << entry.text.GetString();
    // Both models are checked after each case, so a use left on the one that the call did not name
    // is found as well.
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
}

// A second response is what gives the Y side room for an orthogonal component; with the single
// response of the fixture's own O2PLS model the label stops at "[1+1]".
TEST_F(GetProjectDataScoreSeriesTest, TheFullO2PLSRowOfTwoResponsesNamesBothOrthogonalSides) {
  // Two responses sharing one latent variable with X and holding one of
  // their own; X holds one of its own as well.
  unsigned int seed = 7;
  // A small generator with a fixed seed, so each run fits the same data. Unsigned arithmetic wraps
  // by definition, and the result lies between -1 and 0.999. With 32-bit unsigned int, the first
  // call from seed 7 gives a remainder of 1077 and so 0.077.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 2000) / 1000.0f - 1.0f;
  };
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 30; ++i) {
    ids.push_back({CString(("t" + std::to_string(i)).c_str())});
    const float t = next() * 3.0f, xOnly = next() * 2.0f, yOnly = next() * 2.0f;
    // yOnly enters the two responses with opposite signs, so their difference varies with it while
    // their sum follows t. The elements of a braced list are evaluated from left to right, which
    // keeps the order of the random draws fixed.
    std::vector<float> row{t + yOnly + 0.05f * next(), t - yOnly + 0.05f * next()};
    // The weight of t rises from 0.6 to 1.1 over the six columns and the sign of xOnly alternates:
    // column 1 is 0.6 t - 0.7 xOnly and column 2 is 0.7 t + xOnly, each with a little noise.
    for (int k = 1; k <= 6; ++k)
      row.push_back(t * (0.5f + 0.1f * static_cast<float>(k)) + xOnly * (k % 2 == 0 ? 1.0f : -0.7f) + 0.05f * next());
    values.push_back(row);
  }
  auto parts = projecttest::Parts(
      "TwoY", {{"Y1", {}}, {"Y2", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}, {"F", {}}}, ids, values);
  // The first two values of each row are the responses, so the order of the names above has to
  // match the order in which the rows were filled.
  for (std::size_t k = 0; k < 2; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
  projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  const int n = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::O2PLSModel);
  ASSERT_GT(n, 0);
  ProjectionModel* model = project->GetModel(n);
  ASSERT_NE(model, nullptr);
  // Joins the fixture's held models before the assertions that follow can end the test.
  held.push_back(model);
  auto* both = dynamic_cast<NCO2PLSModel*>(model);
  ASSERT_NE(both, nullptr);
  // Cross validation would choose its own orthogonal components.
  NCModelOptions options = *both->GetModelOptions();
  options.cvWhenFitting = false;
  both->SetModelOptions(&options);
  // One joint component and one orthogonal component on each side; these are the three counts of
  // the "[1+1+1]" label below.
  both->Fit(nullptr, 1, 1, 1);
  // If the fit kept no orthogonal component on the Y side, the label below could not have its
  // third count, so that is reported here first.
  ASSERT_EQ(both->GetYSideOrthogonalComponents(), 1);
  // The model was fitted directly, so the project is told before the accessors look it up by
  // number.
  project->ComponentsChanged(n);
  GetProjectData series(project.Get(), nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModX(n, nullptr, TriState::FollowOptions, TriState::FollowOptions, -1)),
            (std::vector<std::string>{M(n) + ".DModX[0](Norm)", M(n) + ".DModX[1+1+1] (Norm)"}));
  // The residuals of a chosen model size name all three counts, one row per
  // X term, in the space asked for.
  const GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // The untransform choice stays false in both passes, so unscaling alone moves the label from
  // "(as WS)" to "(trans)". The size asked for is 1+1+0, smaller than the fitted 1+1+1, which
  // shows that the label names the chosen size and not the model's.
  for (const bool unscale : {false, true}) {
    const GetProjectData::Table residuals = series.GetXVarResO2PLS(n, 1, 1, 0, unscale, false, nullptr, TriState::No);
    ASSERT_NE(residuals, nullptr);
    const std::vector<std::string> labels = projecttest::TableRowLabels(*residuals);
    // One row for each X variable from A to F; the count is asserted before the first and last
    // labels are read.
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.front(), M(n) + ".XVarRes[1+1+0](A)" + (unscale ? "(trans)" : "(as WS)"));
    EXPECT_EQ(labels.back(), M(n) + ".XVarRes[1+1+0](F)" + (unscale ? "(trans)" : "(as WS)"));
    projecttest::ExpectMatrixNear(
        residuals->GetMatrix(),
        *matrices.GetXVarResO2PLSMatrix(n, 1, 1, 0, unscale, false, nullptr, TriState::No), 1e-6);
  }
}

// A project whose observations fall into three batches, the second named
// with printf conversions.
class GetProjectDataScoreSeriesBatchTest : public SeriesModelsFixture {
 protected:
  // Same order as in the fixture above: the base makes the project, and its failure must stop this
  // function before a model is added.
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    batchNumber = AddThreeBatchOPLSModel("B%s%n");
    ASSERT_GT(batchNumber, 0);
  }

  int batchNumber = 0;
};

// Restricting a series to one batch must change nothing but the columns and the label. The batch
// name follows the component and any "(Norm)", yet comes before the OPLS letter, so the first
// score reads "t[1]: B%s%nP".
TEST_F(GetProjectDataScoreSeriesBatchTest, ABatchKeepsItsColumnsAndIsNamedLiterally) {
  GetProjectData series(project.Get(), nullptr);
  const int n = batchNumber;
  const std::string B = "M" + std::to_string(n);
  const TriState::State as = TriState::FollowOptions;
  const ColumnIDs second = series.GetTColumnIDs(n, 2);
  // The loops below read five columns per row, so another size has to end the test here.
  ASSERT_EQ(second.Size(), 5);
  // The three unrestricted tables are kept in locals because the cases store plain pointers to
  // them; they have to outlive the vector of cases.
  const auto allT = series.GetT(n, nullptr, -1);
  const auto allDModX = series.GetDModX(n, nullptr, as, as, -1);
  const auto allT2 = series.GetT2(n, nullptr, -1);
  // Unlike the structs of the other tests, this one holds finished tables, so an error from a
  // getter would end the test while the list is being filled. A null in all means that only labels
  // and columns are compared.
  struct Case {
    const char* what;
    GetProjectData::Table table;
    const ProjectData* all;
    std::vector<std::string> labels;
  };
  std::vector<Case> cases;
  cases.push_back({"t", series.GetT(n, nullptr, 2), allT.get(), {B + ".t[1]: B%s%nP", B + ".t[2]: B%s%nO"}});
  cases.push_back({"DModX", series.GetDModX(n, nullptr, as, as, 2), allDModX.get(),
                   {B + ".DModX[0](Norm): B%s%n", B + ".DModX[1](Norm): B%s%n", B + ".DModX[2](Norm): B%s%n"}});
  cases.push_back({"T2", series.GetT2(n, nullptr, 2), allT2.get(), {B + ".T2[1]: B%s%n", B + ".T2[2]: B%s%n"}});
  cases.push_back({"tcv", series.GetTcvExcluded(n, nullptr, 2), nullptr, {B + ".tcv[1]: B%s%nP", B + ".tcv[2]: B%s%nO"}});
  cases.push_back({"T2Range", series.GetT2Range(n, 2, 1, 2), nullptr, {B + ".T2Range[1 - 2]: B%s%n"}});
  for (const Case& c : cases) {
    EXPECT_EQ(projecttest::TableRowLabels(*c.table), c.labels) << c.what;
    // Checked before the values, since comparing columns by position makes sense only once they
    // are known to be the batch's own.
    ASSERT_TRUE(c.table->GetColumnIDs().IsEqualColumnIDs(second)) << c.what;
    if (c.all == nullptr) continue;
    // Batch 2 holds observations 4 to 8 of the workset.
    const NCDataMatrix<float>& kept = c.table->GetMatrix();
    // Column j of the batch table is column j + 3 of the full one: 1 matches 4 and 5 matches 8.
    // The row number is the same in both, because a batch drops columns and no components.
    for (int i = 1; i <= kept.SizeRows(); ++i)
      for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(kept[i][j], c.all->GetMatrix()[i][j + 3]) << c.what << i << j;
  }
}

}  // namespace
