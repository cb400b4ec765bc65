// The series accessor frame: row labels and their letters, the rows of a
// component list, the column builders over the four model kinds, the batch
// restriction, and the errors with use counts left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Opens the label helpers to the tests.
class OpenSeries : public GetProjectData {
 public:
  using GetProjectData::CrossValidationFormat;
  using GetProjectData::FillRows;
  using GetProjectData::GetProjectData;
  using GetProjectData::IsUntreated;
};

// The arguments after the format are the model number, the row count used when there is no list,
// and the number of predictive components. With list {3, 1} and one predictive component, 3 lies
// above 1 and gives "M1.p[3]O", while 1 gives "M1.p[1]P". The order of the list is the order of
// the rows, and a repeated number gives a repeated row.
TEST(GetProjectDataLabels, NumbersAreSubstitutedAndNamesStayLiteral) {
  struct Case {
    const char* format;
    std::vector<int> list;  // empty: no list, three rows
    // Components up to this number get the letter P and those above it get O. Both 0 and -1 switch
    // the letters off, which is why {2, 2} with 0 expects plain "M1.p[2]" twice.
    int predictive;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"M%i.p[%i]", {}, -1, {"M1.p[1]", "M1.p[2]", "M1.p[3]"}},
      {"M%i.p[%i]", {3, 1}, 1, {"M1.p[3]O", "M1.p[1]P"}},
      {"M%i.p[%i]", {2, 2}, 0, {"M1.p[2]", "M1.p[2]"}},
      // A name copied in with its percent doubled comes out once; a "%s"
      // or "%n" in a name is never interpreted.
      {"M%i.tPS[%i]: B%%7%%s%%n", {1}, 1, {"M1.tPS[1]: B%7%s%nP"}},
  };
  for (const Case& c : cases) {
    NCStringVector names;
    const std::list<int> list(c.list.begin(), c.list.end());
    // An empty vector is passed as a null pointer, which means "all rows", so this table cannot
    // express a list that exists but is empty. That case is checked through GetP in
    // ComponentListsGiveTheirRowsInOrderWithMissingRowsOutsideTheModel.
    OpenSeries::FillRows(c.list.empty() ? nullptr : &list, names, c.format, 1, 3, c.predictive);
    // This has to be fatal, because the loop below indexes expected by the size of names and would
    // read past its end if FillRows gave too many rows.
    ASSERT_EQ(names.Size(), static_cast<int>(c.expected.size())) << c.format;
    // NCStringVector counts from 1 and std::vector from 0, hence names[i] against expected[i - 1].
    for (int i = 1; i <= names.Size(); ++i) EXPECT_EQ(std::string(names[i]), c.expected[i - 1]) << c.format;
  }
  // Doubling the percent lets the text pass through one round of formatting and come out as it
  // went in. Text that is formatted twice would need it doubled again.
  EXPECT_EQ(std::string(GetProjectData::EscapeForLabel("50%")), "50%%");
  // A long batch name is kept whole.
  const std::string longName(400, 'b');
  // The name is escaped before it is joined to the format, so only the two "%i" of the literal
  // part take arguments: 2 becomes the model and 1 the component. The 400 characters would expose
  // a label built in a short fixed buffer.
  const CString label = GetProjectData::FormatLabel(
      (std::string("M%i.tPS[%i]: ") + static_cast<const char*>(GetProjectData::EscapeForLabel(longName.c_str())))
          .c_str(),
      {2, 1});
  EXPECT_EQ(std::string(label), "M2.tPS[1]: " + longName);
}

TEST(GetProjectDataLabels, CrossValidationLabelsCarryTheComponentsLetterAfterTheRound) {
  // The label is formatted in two passes. This first pass fills in component 2 and turns each
  // "%%i" into "%i", leaving the model number and the round for FillRows. The letter is settled
  // here, since the component is no longer known in the second pass: 2 is above the one predictive
  // component, so O is appended.
  const CString first = OpenSeries::CrossValidationFormat("M%%i.p[%i]cv[%%i]", 2, 1);
  EXPECT_EQ(std::string(first), "M%i.p[2]cv[%i]O");
  NCStringVector names;
  // The rows are now rounds, not components. Passing -1 keeps FillRows from adding a second letter
  // chosen by the round number; with 1 here, round 1 would be taken for a predictive component.
  OpenSeries::FillRows(nullptr, names, first, 1, 2, -1);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(std::string(names[1]), "M1.p[2]cv[1]O");
  EXPECT_EQ(std::string(names[2]), "M1.p[2]cv[2]O");
  // The same component 2 becomes P once two components are predictive, so the limit itself counts
  // as predictive. With -1, on the next line, no letter is added at all.
  EXPECT_EQ(std::string(OpenSeries::CrossValidationFormat("M%%i.p[%i]cv[%%i]", 2, 2)), "M%i.p[2]cv[%i]P");
  EXPECT_EQ(std::string(OpenSeries::CrossValidationFormat("M%%i.p[%i]cv[%%i]", 2, -1)), "M%i.p[2]cv[%i]");
}

using projecttest::SeriesModelsFixture;

// Adds a fitted O2PLS model to the models of the base fixture, so that the tests can cover four
// kinds. The base keeps its models in held, where index 0 is the PCA, 1 the PLS and 2 the OPLS
// model; the O2PLS model is reached through the o2pls pointer instead.
class GetProjectDataTest : public SeriesModelsFixture {
 protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // O2PLS model would be added to a project that was never fully set up.
    if (HasFatalFailure()) return;
    // The call returns the model's number and hands back the model itself through the pointer.
    // Tests use the number with the accessor and the pointer to read the expected sizes straight
    // from the model.
    o2plsNumber = AddFittedO2PLS(&o2pls);
    ASSERT_GT(o2plsNumber, 0);
  }

  int o2plsNumber = 0;
  NCO2PLSModel* o2pls = nullptr;
};

// Each requested component gives one row, in the order asked for. A component the model lacks is
// not dropped: it keeps its label and its row is filled with -99, so the row count equals the
// list's length.
TEST_F(GetProjectDataTest, ComponentListsGiveTheirRowsInOrderWithMissingRowsOutsideTheModel) {
  GetProjectData series(project.Get(), nullptr);
  const int n = pcaNumber;
  const std::string M = "M" + std::to_string(n);
  const ProjectionModel& pca = *held[0];
  // Read from the model directly, so the accessor's table is compared with values that did not
  // pass through it.
  const NCDataMatrix<float> p = pca.GetP(TriState::No);
  const int K = pca.GetXTerms()->Size();
  struct Case {
    const char* what;
    // Kept apart from list because a null pointer and an empty list mean different things here:
    // null gives all three components, while an empty list gives a table with no rows.
    bool null;
    std::vector<int> list;
    std::vector<std::string> labels;
    std::vector<int> sourceRows;  // 0: all -99
  };
  const std::vector<Case> cases = {
      {"null list", true, {}, {M + ".p[1]", M + ".p[2]", M + ".p[3]"}, {1, 2, 3}},
      {"empty list", false, {}, {}, {}},
      {"component 9 of 3", false, {9}, {M + ".p[9]"}, {0}},
      {"repeats and order", false, {3, 1, 3}, {M + ".p[3]", M + ".p[1]", M + ".p[3]"}, {3, 1, 3}},
  };
  for (const Case& c : cases) {
    const std::list<int> list(c.list.begin(), c.list.end());
    const auto table = series.GetP(n, c.null ? nullptr : &list, TriState::No);
    EXPECT_EQ(projecttest::TableRowLabels(*table), c.labels) << c.what;
    const NCDataMatrix<float>& values = table->GetMatrix();
    // The loops below index c.sourceRows by the table's rows, so a wrong row count must stop the
    // test before them. The column count is checked next even for the empty list, which still has
    // its K columns.
    ASSERT_EQ(values.SizeRows(), static_cast<int>(c.labels.size())) << c.what;
    ASSERT_EQ(table->GetColumnIDs().Size(), K) << c.what;
    for (int i = 1; i <= values.SizeRows(); ++i)
      for (int j = 1; j <= K; ++j) {
        // The table row i is traced back to the model row it was copied from. For {3, 1, 3}, row 2
        // is compared with p[1] and rows 1 and 3 both with p[3]; a source of 0 expects -99 in
        // every column.
        const int source = c.sourceRows[i - 1];
        EXPECT_FLOAT_EQ(values[i][j], source == 0 ? -99.0f : p[source][j]) << c.what << " " << i << "," << j;
      }
  }
}

TEST_F(GetProjectDataTest, OPLSLabelsCarryPOrOAndOtherKindsNone) {
  GetProjectData series(project.Get(), nullptr);
  const auto* opls = dynamic_cast<const NCOPLSModel*>(held[2]);
  ASSERT_NE(opls, nullptr);
  // The expected letters rest on these two numbers: one predictive component out of three makes
  // component 1 a P and components 2 and 3 an O.
  ASSERT_EQ(opls->SizePredictiveComponents(), 1);
  ASSERT_EQ(held[2]->GetComponents(), 3);
  const std::string O = "M" + std::to_string(oplsNumber);
  // The reversed list shows that the letter follows the component number and not the row position:
  // component 3 comes first and is still O.
  const std::list<int> reversed{3, 1};
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetP(oplsNumber, nullptr, TriState::No)),
            (std::vector<std::string>{O + ".p[1]P", O + ".p[2]O", O + ".p[3]O"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetP(oplsNumber, &reversed, TriState::No)),
            (std::vector<std::string>{O + ".p[3]O", O + ".p[1]P"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetC(oplsNumber, nullptr))[0], O + ".c[1]P");
  const std::string L = "M" + std::to_string(plsNumber);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetW(plsNumber, nullptr, TriState::No)),
            (std::vector<std::string>{L + ".w[1]", L + ".w[2]"}));
  const std::string Q = "M" + std::to_string(o2plsNumber);
  // The O2PLS model goes without letters too, both in the joint pq series and in po, so the
  // letters belong to the OPLS kind alone among the models tested here.
  const auto pq = series.GetPQ(o2plsNumber, nullptr, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*pq)[0], Q + ".pq[1]");
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetPo(o2plsNumber, nullptr, TriState::No)), (std::vector<std::string>{Q + ".po[1]"}));

  // Rounds: the letter follows the round and depends on the component.
  const auto rounds = series.GetPcv(oplsNumber, 2, nullptr, TriState::No);
  // Guards the index on the next line. TableRowLabels counts from 0, so [2] is the row of round 3
  // and at least three rounds are needed.
  ASSERT_GE(rounds->GetRowIDs().Size(), 3);
  EXPECT_EQ(projecttest::TableRowLabels(*rounds)[2], O + ".p[2]cv[3]O");
  // Component 1 is predictive, so every round of it must end in P, whatever the round number. A
  // letter chosen by the round would turn to O from round 2 on.
  const auto first = series.GetPcv(oplsNumber, 1, nullptr, TriState::No);
  for (const std::string& label : projecttest::TableRowLabels(*first)) EXPECT_EQ(label.back(), 'P') << label;
  // Component 2 gets an O in the p rounds above but must not get one here, although the model and
  // the component are the same.
  for (const std::string& label : projecttest::TableRowLabels(*series.GetWStarcv(oplsNumber, 2, nullptr, TriState::No)))
    EXPECT_NE(label.back(), 'O') << label;
  // The standard error is taken over the rounds, so there is a single row, and its label carries
  // neither a round number nor a letter.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetPcvSE(oplsNumber, 2, TriState::No)), (std::vector<std::string>{O + ".p[2]cvSE"}));
}

TEST_F(GetProjectDataTest, ValuesAndColumnsAreTheModelsWithXThenYForTheJointSeries) {
  GetProjectData series(project.Get(), nullptr);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const auto w = series.GetWStar(plsNumber, nullptr, TriState::No);
  // Whole matrices are compared for exact equality, since the accessor should pass the model's
  // values on without computing anything.
  EXPECT_TRUE(w->GetMatrix() == pls.GetWStar(TriState::No));
  const auto c = series.GetC(plsNumber, nullptr);
  EXPECT_TRUE(c->GetMatrix() == pls.GetC());
  const auto joint = series.GetWStarC(plsNumber, nullptr, TriState::No);
  const int K = plsModel.GetXTerms()->Size();
  // The fixture's PLS model has one Y term, so the joint table is the K X columns followed by a
  // single Y column at K + 1.
  ASSERT_EQ(joint->GetColumnIDs().Size(), K + 1);
  for (int j = 1; j <= K; ++j) EXPECT_EQ(joint->GetColumnIDs().GetBlock(j), BlockE::XBlock) << j;
  EXPECT_EQ(joint->GetColumnIDs().GetBlock(K + 1), BlockE::YBlock);
  // Row 2 is the second component. Its last joint column must be the first and only column of c,
  // which ties the Y part to the right row as well as the right column.
  EXPECT_FLOAT_EQ(joint->GetMatrix()[2][K + 1], pls.GetC()[2][1]);
  // The correlation forms: w*c(corr) holds w(corr) then c(corr).
  const auto wc = series.GetWStarCCorr(plsNumber, nullptr);
  const auto wCorr = series.GetWCorr(plsNumber, nullptr);
  const auto cCorr = series.GetCCorr(plsNumber, nullptr);
  // The bound of 2 is the number of components in the fixture's PLS model.
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= K; ++j) EXPECT_FLOAT_EQ(wc->GetMatrix()[i][j], wCorr->GetMatrix()[i][j]);
    EXPECT_FLOAT_EQ(wc->GetMatrix()[i][K + 1], cCorr->GetMatrix()[i][1]);
  }
}

TEST_F(GetProjectDataTest, MinusOneIsTheActiveModelInBuildersAndNoModelInMembers) {
  project->SetActiveModel(plsNumber, false);
  ASSERT_EQ(project->GetActiveModel(), plsNumber);
  GetProjectData series(project.Get(), nullptr);
  // The two -1 arguments mean different things: the first picks the active model, the second asks
  // for all observations without a batch restriction.
  const ColumnIDs t = series.GetTColumnIDs(-1, -1);
  EXPECT_EQ(t.GetModelNumber(), plsNumber);
  EXPECT_EQ(t.Size(), held[1]->GetObsIDs()->Size());
  EXPECT_EQ(series.GetPColumnIDs(-1, TriState::No).GetModelNumber(), plsNumber);
  EXPECT_EQ(series.GetCColumnIDs(-1).GetModelNumber(), plsNumber);
  EXPECT_EQ(series.GetWColumnIDs(-1, TriState::No).Size(), held[1]->GetXTerms()->Size());
  // The coefficients ask for model -1 itself.
  EXPECT_EQ(Message([&] { series.GetCoefficientsColumnIDs(-1, TriState::No); }), "Model -1 does not exist.");
  // Members that return a table do not replace -1 by the active model. They look it up as a plain
  // number and fail, although a model is active at this point.
  EXPECT_EQ(Message([&] { series.GetP(-1, nullptr, TriState::No); }), "Model -1 does not exist.");
  // The prediction set columns are not redirected to the active model either, and the failure has
  // a text of its own that names model -1.
  EXPECT_EQ(Message([&] { series.GetTPSColumnIDs(-1, -1); }),
            "The predictionset was not/could not be calculated for model -1.");
}

TEST_F(GetProjectDataTest, ErrorsCarryTheGettersTextsAndLeaveUseCountsAsTheyWere) {
  GetProjectData series(project.Get(), nullptr);
  // The project's cached predictions hold their model: made before counting.
  series.GetTPS(oplsNumber, nullptr, -1);
  // These counts are the baseline for the whole test. They must be read after the GetTPS call
  // above, because the predictions it caches hold a use of the OPLS model that stays for as long
  // as the cache does.
  const int pcaUses = UsesOf(pcaNumber), plsUses = UsesOf(plsNumber), oplsUses = UsesOf(oplsNumber);
  const std::string P = std::to_string(pcaNumber), L = std::to_string(plsNumber);
  // Each call is stored unevaluated and runs only inside Message, which turns the error into text.
  // The lambdas capture series and the model numbers by reference, so the table must not outlive
  // this test body.
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
      {[&] { series.GetW(pcaNumber, nullptr, TriState::No); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetC(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetU(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetPo(plsNumber, nullptr, TriState::No); }, "Model " + L + " is not an OPLS/O2PLS model"},
      {[&] { series.GetQcvSE(plsNumber, 1); }, "Model " + L + " is not an OPLS/O2PLS model"},
      {[&] { series.GetP(77, nullptr, TriState::No); }, "Model 77 does not exist."},
      {[&] { series.GetTColumnIDs(77, -1); }, "Model 77 does not exist."},
      {[&] { series.GetYPredCVErrSEColumnIDs(pcaNumber); }, "Model " + P + " is not a PLS or OPLS model"},
      {[&] { series.GetOSCScoresColumnIDs(nullptr); },
       "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt."},
      {[&] { series.GetOSCWColumnIDs(nullptr); },
       "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt."},
      // The fixture's project has no batches.
      {[&] { series.GetTColumnIDs(plsNumber, 1); }, "Not a batch model"},
  };
  for (const Case& c : cases) {
    // The counts of all three models are compared after every single call, not once at the end, so
    // a use that is kept on one error path is reported together with the text of the call that
    // kept it.
    EXPECT_EQ(Message(c.call), c.text);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
    EXPECT_EQ(UsesOf(oplsNumber), oplsUses) << c.text;
  }
  // The paths that succeed must give back their uses as well. The second GetTPS finds the
  // predictions already cached, so the OPLS count does not move.
  series.GetPC(plsNumber, nullptr, TriState::No);
  series.GetTPS(oplsNumber, nullptr, -1);
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
  EXPECT_EQ(UsesOf(oplsNumber), oplsUses);
}

// The accessor takes over the use that GetPredictions handed out, each copy adds one, and each
// destructor releases one. Say before is 3: it stays 3 after construction, becomes 4 with the copy
// and 5 with the assignment, and is 2 once all three objects are gone.
TEST_F(GetProjectDataTest, ExternalPredictionsAreReleasedOnceByEachCopy) {
  const NCPredictions* external = project->GetPredictions(plsNumber, true);
  ASSERT_NE(external, nullptr);
  // Without this extra use the last accessor's destructor could release the final one, and reading
  // the count after the inner scope would then touch a destroyed object.
  external->IncrementUseCount();  // kept by the test to read the count
  const int before = external->GetUseCount();
  {
    GetProjectData series(project.Get(), external);
    // The constructor adds no use of its own; it owns the one passed in. The caller must therefore
    // not release that use again after handing it over.
    EXPECT_EQ(external->GetUseCount(), before);
    const auto t = series.GetTPS(plsNumber, nullptr, -1);
    EXPECT_TRUE(t->GetMatrix() == external->GetTprim());
    GetProjectData copy(series);
    EXPECT_EQ(external->GetUseCount(), before + 1);
    // Starts without predictions, so the assignment has nothing to release and only adds a use for
    // what it copies.
    GetProjectData assigned(project.Get(), nullptr);
    assigned = copy;
    EXPECT_EQ(external->GetUseCount(), before + 2);
  }
  // Three releases against two added uses leave one fewer than before, which is the use the first
  // accessor took over. The line after this one gives back the test's own.
  EXPECT_EQ(external->GetUseCount(), before - 1);
  external->DecrementUseCount();
  {
    // Without external predictions GetTPS still works, using those the project supplies. Leaving
    // the scope also runs the destructor with a null pointer.
    GetProjectData none(project.Get(), nullptr);
    none.GetTPS(plsNumber, nullptr, -1);
  }
  OpenSeries open(project.Get(), nullptr);
  EXPECT_TRUE(open.IsUntreated(pcaNumber));
  EXPECT_TRUE(open.IsUntreated(plsNumber));
  // A number that belongs to no model also counts as untreated: the helper returns true here
  // instead of raising the "does not exist" error.
  EXPECT_TRUE(open.IsUntreated(999));
}

// The values given by name, "NAME count" then the values.
std::map<std::string, std::vector<double>> ReferenceSummaries() {
  std::map<std::string, std::vector<double>> values;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/series_summaries.txt");
  std::string name;
  int count = 0;
  while (in >> name >> count) {
    // The row is created on first use. If a name occurred twice, its values would be appended to
    // the same row and not replace the earlier ones.
    std::vector<double>& row = values[name];
    for (int k = 0; k < count; ++k) {
      // Starting from zero means that a row cut short is filled up with 0.0 to its stated count.
      // Its length then looks right, and only the comparison of the values shows the gap.
      double value = 0.0;
      in >> value;
      row.push_back(value);
    }
  }
  return values;
}

TEST_F(GetProjectDataTest, LoadingsWeightsAndFitStatisticsEqualAnIndependentFit) {
  const auto reference = projecttest::ReferenceMatrices();
  const auto summaries = ReferenceSummaries();
  // Also catches a reference file that could not be read, since the map is then empty. It must be
  // fatal because summaries.at() below throws on an absent name.
  ASSERT_EQ(summaries.size(), 6u) << "project/tests/reference/series_summaries.py writes six statistics";
  GetProjectData series(project.Get(), nullptr);
  const int n = plsNumber;
  const auto p = series.GetP(n, nullptr, TriState::No);
  // The sign of a component is arbitrary: turning both the scores and the loadings round describes
  // the data equally well. Two independent fits may therefore differ by the sign and still agree.
  projecttest::ExpectEqualUpToSign(p->GetMatrix(), reference.at("PLS_P"), "PLS p");
  projecttest::ExpectEqualUpToSign(series.GetW(n, nullptr, TriState::No)->GetMatrix(), reference.at("PLS_W"), "w");
  projecttest::ExpectEqualUpToSign(series.GetWStar(n, nullptr, TriState::No)->GetMatrix(), reference.at("PLS_WSTAR"),
                                   "w*");
  projecttest::ExpectEqualUpToSign(series.GetC(n, nullptr)->GetMatrix(), reference.at("PLS_C"), "c");
  // Columns are the X terms in the model's order.
  const ColumnTerms& xTerms = *held[1]->GetXTerms();
  ASSERT_EQ(p->GetColumnIDs().Size(), xTerms.Size());
  for (int j = 1; j <= xTerms.Size(); ++j) EXPECT_TRUE(*p->GetColumnIDs().GetColumnTerm(j) == xTerms[j]) << j;
  // Only the first PCA component is compared. The reference matrix goes through FillMatrix with
  // the same list so that both sides have the same single row.
  const std::list<int> first{1};
  projecttest::ExpectEqualUpToSign(series.GetP(pcaNumber, &first, TriState::No)->GetMatrix(),
                                   GetProjectDataMatrix::FillMatrix(reference.at("PCA_P"), &first), "PCA p");

  const std::string M = "M" + std::to_string(n);
  struct Case {
    // Wrapping the call lets one loop check six members that take the same argument. The table is
    // produced only when the loop reaches its case.
    std::function<GetProjectData::Table()> member;
    const char* statistic;
    std::string label;
  };
  const std::vector<Case> cases = {
      {[&] { return series.GetSSX(n); }, "SSX", M + ".SSX"},
      {[&] { return series.GetSSY(n); }, "SSY", M + ".SSY"},
      {[&] { return series.GetR2X(n); }, "R2X", M + ".R2X"},
      {[&] { return series.GetR2XCum(n); }, "R2XCum", M + ".R2X(cum)"},
      {[&] { return series.GetR2Y(n); }, "R2Y", M + ".R2Y"},
      {[&] { return series.GetR2YCum(n); }, "R2YCum", M + ".R2Y(cum)"},
  };
  for (const Case& c : cases) {
    const auto table = c.member();
    const std::vector<double>& expected = summaries.at(c.statistic);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    // Must hold before the loop, which reads expected[j - 1] for every column of the table.
    ASSERT_EQ(table->GetMatrix().SizeColumns(), static_cast<int>(expected.size())) << c.statistic;
    EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::ComponentSource) << c.statistic;
    // The tolerance is absolute up to a magnitude of 1 and relative above it. An expected 0.5 may
    // be off by 0.0001, while an expected 50 may be off by 0.005, so large sums of squares are not
    // held to an unreachable precision.
    for (int j = 1; j <= table->GetMatrix().SizeColumns(); ++j)
      EXPECT_NEAR(table->GetMatrix()[1][j], expected[j - 1], 1e-4 * std::max(1.0, std::fabs(expected[j - 1])))
          << c.statistic << " " << j;
  }
}

TEST_F(GetProjectDataTest, SummaryLabelsRowsAndTheirErrors) {
  GetProjectData series(project.Get(), nullptr);
  const std::string O = "M" + std::to_string(oplsNumber), C = "M" + std::to_string(pcaNumber);
  const std::list<int> three{1, 2, 3}, last{3};
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetQ2VY(oplsNumber, &three)),
            (std::vector<std::string>{O + ".Q2VY[1]P", O + ".Q2VY[2]O", O + ".Q2VY[3]O"}));
  // A single-row table for component 3 still ends in O, so the letter is chosen by the component
  // and not by its place in the table.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetQ2VY(oplsNumber, &last)), (std::vector<std::string>{O + ".Q2VY[3]O"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetQ2VX(pcaNumber, nullptr)),
            (std::vector<std::string>{C + ".Q2VX[1]", C + ".Q2VX[2]", C + ".Q2VX[3]"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetSDT(pcaNumber)), (std::vector<std::string>{C + ".SDt"}));
  // SSX has one column more than the model has components, 4 for a PCA of three, while R2X has
  // exactly one per component.
  EXPECT_EQ(series.GetSSX(pcaNumber)->GetMatrix().SizeColumns(), 4);
  EXPECT_EQ(series.GetR2X(pcaNumber)->GetMatrix().SizeColumns(), 3);
  const std::string L = "M" + std::to_string(plsNumber);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetSDU(plsNumber)), (std::vector<std::string>{L + ".SDu"}));
  // The PerComponent members turn the table round: each row is a term, named in the label, and
  // each column is a component. One Y term and two components give one row of two columns.
  const auto perTerm = series.GetR2VYPerComponent(plsNumber, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*perTerm), (std::vector<std::string>{L + ".R2VY(Y)"}));
  EXPECT_EQ(perTerm->GetMatrix().SizeColumns(), 2);
  const auto perX = series.GetR2VXCumPerComponent(plsNumber, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*perX)[0], L + ".R2VX(A)(cum)");
  const auto rmsep = series.GetRMSEPPerComponent(plsNumber, nullptr);
  ASSERT_EQ(rmsep->GetRowIDs().Size(), 1);
  // Searching with rfind from position 0 succeeds only if the label starts with this text, so
  // whatever follows the term's name is left open. The label is printed on failure to show that
  // tail.
  EXPECT_EQ(projecttest::TableRowLabels(*rmsep)[0].rfind(L + ".RMSEP(Y)", 0), 0u) << projecttest::TableRowLabels(*rmsep)[0];
  const int plsUses = UsesOf(plsNumber), pcaUses = UsesOf(pcaNumber);
  // R2Y needs a PLS model and Q2VX a PC model, so each is asked of the other kind. The use counts
  // read just before must be unchanged after both errors.
  EXPECT_EQ(Message([&] { series.GetR2Y(pcaNumber); }), "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
  EXPECT_EQ(Message([&] { series.GetQ2VX(plsNumber, nullptr); }),
            "Model " + std::to_string(plsNumber) + " is not a PC model.");
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
}

// What each builder gives, by the base it resolves to; kept apart from the
// builders' own table so that a wrong routing there shows here.
enum class Columns { T, TPS, Y, X, XY, A, A1, PLSA, Coef };

// The name is the text of the call itself and goes into each failure message, which is what
// identifies the builder among so many cases checked in one loop.
struct BuilderCase {
  const char* name;
  std::function<ColumnIDs(GetProjectData&, int)> build;
  Columns kind;
};

// The call is pasted after "g.", so it must be a member call, and it may use n for the model
// number because the lambda's parameter has that name. Commas within the call's own parentheses do
// not split the macro's arguments. The stringized form supplies the name.
#define OZ_BUILDER_CASE(kind, call)                                        \
  BuilderCase {                                                            \
#call, [](GetProjectData & g, int n) { return g.call; }, Columns::kind \
  }

// The table is built on the first call and shared afterwards, so returning a reference is cheap
// and stays valid. The lambdas capture nothing; the accessor and the model number are passed in
// anew for each model.
const std::vector<BuilderCase>& BuilderCases() {
  static const std::vector<BuilderCase> cases = {
      OZ_BUILDER_CASE(T, GetDModXColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetTcvExcludedColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetT2ColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetT2RangeColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetXVarColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetYPredColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetYVarColumnIDs(n, -1)),
      OZ_BUILDER_CASE(T, GetCVGroupsColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetDateTimeVariableColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetOLevXColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetORiskPooledColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetORiskColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetPModXColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetSerrLColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetSerrUColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetTCorrColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetToCorrColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetToColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetTocvExcludedColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetTcvColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetTcvSEColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetTocvSEColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetXVarPredColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetXVarResColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetXVarResO2PLSColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetYVarResColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetYPredCVColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetDModXPSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetT2RangePSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetT2PSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetXVarPSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetYPredPSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetYVarPSColumnIDs(n, -1)),
      OZ_BUILDER_CASE(TPS, GetDateTimePSVariableColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetDModXPSCombinedColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetDModYPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetPModXPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetPModXPSCombinedColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetPModYPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetSerrLPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetSerrUPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetTcvPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetTcvSEPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetToPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetXVarPredPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetXVarResPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetYPredPSCVColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetYPredPScvSEColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetYPredPSCVConfIntColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetYVarResPSColumnIDs(n)),
      OZ_BUILDER_CASE(TPS, GetCodedXVarPSColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetDModYColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetOLevYColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetPModYColumnIDs(n)),
      OZ_BUILDER_CASE(T, GetUoColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCCorrColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCoColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQoColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCcvColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCocvColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQcvColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQocvColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCcvSEColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetCocvSEColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQcvSEColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQocvSEColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetContributionDModYColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetContributionDModYPSColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQ2VYColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetQ2VYCumColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetR2VYColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetR2VYAdjColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetR2VYAdjCumColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetR2VYCumColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetRMSEPColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetRMSEEColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetRMSEcvColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetSColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetS2VYColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetYOffsetsColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetYObsResColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetYObsResPSColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetYObsColumnIDs(n)),
      OZ_BUILDER_CASE(Y, GetYWeightsColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetWColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWStarColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetPoColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetPcvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetPocvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWocvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetPcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetPocvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWocvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWoColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWcvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWStarcvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetWStarcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetVIPcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetVIPColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetVIPcvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionScoresSingleWeightColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionScoresPSSingleWeightColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionScoresMultiWeightColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionScoresPSMultiWeightColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionDModXColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetContributionDModXPSColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXObsResColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXObsResPSColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXObsColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXOffsetsColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXObsPredColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXObsPredPSColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetXWeightsColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(X, GetYRelatedProfilesColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetMPowXColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetPCorrColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetPoCorrColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetQ2VXColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetQ2VXCumColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetR2VXColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetR2VXAdjColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetR2VXAdjCumColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetR2VXCumColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetRColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetS2VXColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetWCorrColumnIDs(n)),
      OZ_BUILDER_CASE(X, GetWStarCorrColumnIDs(n)),
      OZ_BUILDER_CASE(XY, GetPCColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(XY, GetPQColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(XY, GetPoSColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(XY, GetWStarCcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(XY, GetPQcvSEColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(XY, GetPCCorrColumnIDs(n)),
      OZ_BUILDER_CASE(XY, GetPQCorrColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2ColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2CumColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2VXPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2VXCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VXPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VXCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VXAdjCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2YColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2YCumColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2YAdjColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2YAdjCumColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetSDTColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetSDUColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2XColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2XAdjColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2XAdjCumColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetIterationsColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetEigenValuesColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetRMSEcvPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2VYPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetQ2VYCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VYPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VYCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A, GetR2VYAdjCumPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(A1, GetS2XColumnIDs(n)),
      OZ_BUILDER_CASE(A1, GetS2YColumnIDs(n)),
      OZ_BUILDER_CASE(A1, GetSSYColumnIDs(n)),
      OZ_BUILDER_CASE(PLSA, GetRMSEPPerComponentColumnIDs(n)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsCenterdColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsMLRColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsRotatedColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsCenterdScaledcvColumnIDs(n, TriState::No)),
      OZ_BUILDER_CASE(Coef, GetCoefficientsCenterdScaledcvSEColumnIDs(n, TriState::No)),
  };
  return cases;
}

#undef OZ_BUILDER_CASE

TEST_F(GetProjectDataTest, EveryBuilderGivesItsBasesColumnsForEveryModelKind) {
  GetProjectData series(project.Get(), nullptr);
  const unsigned long constant = project->GetVariables()->GetConstantInfoID();
  // The constant's ID is pinned to a literal, so a change of the value itself fails here and not
  // only in the coefficient cases below, which compare against whatever the project returns.
  EXPECT_EQ(constant, 3262240002UL);
  struct Fitted {
    const char* kind;
    int n;
    const ProjectionModel* model;
  };
  const std::vector<Fitted> models = {{"PCA", pcaNumber, held[0]},
                                      {"PLS", plsNumber, held[1]},
                                      {"OPLS", oplsNumber, held[2]},
                                      {"O2PLS", o2plsNumber, o2pls}};
  // Pins the size of the table, so a case that is dropped by accident does not go unnoticed.
  // Adding a builder case means raising this number too.
  ASSERT_EQ(BuilderCases().size(), 170u);
  for (const Fitted& m : models) {
    // Only the PCA model has no predictive part, which decides both the expected errors and
    // whether GetYTerms may be called below.
    const bool predictive = m.model->GetPredictiveModel() != nullptr;
    // Stated apart from predictive because the O2PLS model has a predictive part but is still
    // refused by the PLSA builder.
    const bool plsKind = std::string(m.kind) == "PLS" || std::string(m.kind) == "OPLS";
    const int K = m.model->GetXTerms()->Size();
    // The 0 for the PCA model is never compared with a table: the cases that use Y are handled as
    // errors for that model and skip the switch.
    const int Y = predictive ? m.model->GetPredictiveModel()->GetYTerms()->Size() : 0;
    const int A = m.model->GetComponents();
    const NCPredictions* predictions = project->GetPredictions(m.n, true);
    ASSERT_NE(predictions, nullptr) << m.kind;
    const int psObs = predictions->GetObsIDs()->Size();
    // Only the size is needed, so the use taken by GetPredictions is given back before the loop.
    // Every assertion in the loop could otherwise leave the test with the use still held.
    predictions->DecrementUseCount();
    const std::string N = std::to_string(m.n);
    for (const BuilderCase& c : BuilderCases()) {
      const std::string where = std::string(m.kind) + " " + c.name;
      const bool needsPredictive = c.kind == Columns::Y || c.kind == Columns::XY || c.kind == Columns::Coef;
      // For the PCA model these kinds must fail with this exact text. The continue is needed
      // because building the columns again outside Message would let the error end the test.
      if (needsPredictive && !predictive) {
        EXPECT_EQ(Message([&] { c.build(series, m.n); }), "Model " + N + " is not a PLS model.") << where;
        continue;
      }
      // A second, narrower condition with a text of its own: it applies to both the PCA and the
      // O2PLS model, while the check above applies to the PCA model alone.
      if (c.kind == Columns::PLSA && !plsKind) {
        EXPECT_EQ(Message([&] { c.build(series, m.n); }), "Model " + N + " is not a PLS or OPLS model") << where;
        continue;
      }
      const ColumnIDs columns = c.build(series, m.n);
      EXPECT_EQ(columns.GetModelNumber(), m.n) << where;
      switch (c.kind) {
        case Columns::T:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ObsDSSource) << where;
          EXPECT_EQ(columns.Size(), m.model->GetObsIDs()->Size()) << where;
          // The size alone could match by chance, so the first ID is also compared with the
          // model's own first observation.
          EXPECT_EQ(columns.GetColumnID(1), (*m.model->GetObsIDs())[1]) << where;
          break;
        case Columns::TPS:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ObsDSSource) << where;
          EXPECT_EQ(columns.Size(), psObs) << where;
          break;
        case Columns::Y:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ColumnTermSource) << where;
          ASSERT_EQ(columns.Size(), Y) << where;
          for (int j = 1; j <= Y; ++j) EXPECT_EQ(columns.GetBlock(j), BlockE::YBlock) << where;
          break;
        case Columns::X:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ColumnTermSource) << where;
          ASSERT_EQ(columns.Size(), K) << where;
          for (int j = 1; j <= K; ++j) EXPECT_EQ(columns.GetBlock(j), BlockE::XBlock) << where;
          break;
        case Columns::XY:
          ASSERT_EQ(columns.Size(), K + Y) << where;
          // X terms fill columns 1 to K and Y terms the rest. With K = 5 and one Y term, column 5
          // must be in the X block and column 6 in the Y block.
          for (int j = 1; j <= K + Y; ++j)
            EXPECT_EQ(columns.GetBlock(j), j <= K ? BlockE::XBlock : BlockE::YBlock) << where << " " << j;
          break;
        case Columns::A:
        case Columns::PLSA:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ComponentSource) << where;
          EXPECT_EQ(columns.Size(), A) << where;
          break;
        case Columns::A1:
          EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ComponentSource) << where;
          EXPECT_EQ(columns.Size(), A + 1) << where;
          break;
        case Columns::Coef:
          ASSERT_EQ(columns.Size(), K + 1) << where;
          // Fatal because the next line dereferences the term. Column 1 must be the constant,
          // which pushes the K X terms to columns 2 to K + 1; the last check confirms that the
          // final column is still an X term.
          ASSERT_NE(columns.GetColumnTerm(1), nullptr) << where;
          EXPECT_EQ(columns.GetColumnTerm(1)->GetMotherVariable(1), constant) << where;
          EXPECT_EQ(columns.GetBlock(K + 1), BlockE::XBlock) << where;
          break;
      }
    }
  }
}

TEST_F(GetProjectDataTest, BasesWithFixedColumnsLagsAndThePredictionSetsObservations) {
  GetProjectData series(project.Get(), nullptr);
  const ColumnIDs overview = series.GetOSCOverViewColumnIDs();
  ASSERT_EQ(overview.Size(), 3);
  EXPECT_EQ(std::string(overview.GetStrings()[1]), "Remaining SS (%)");
  EXPECT_EQ(std::string(overview.GetStrings()[3]), "Eigenvalue");
  // These columns are fixed texts and belong to no model, which is expressed as model number 0.
  EXPECT_EQ(overview.GetModelNumber(), 0);
  // No lagged terms in the fixture's models: the term itself at lag 0, for
  // every tri.
  const ColumnTerm& first = (*held[1]->GetXTerms())[1];
  for (const TriState::State tri : {TriState::No, TriState::Yes, TriState::FollowOptions}) {
    const ColumnIDs lags = series.GetCoeffCScvSELagColumnIDs(plsNumber, first, tri);
    EXPECT_EQ(lags.GetNameSource(), ColumnIDs::LagSource);
    ASSERT_EQ(lags.Size(), 1);
    // The lags are returned by pointer, so it is checked before being dereferenced for the single
    // lag 0.
    ASSERT_NE(lags.GetLags(), nullptr);
    EXPECT_EQ((*lags.GetLags())[1], 0);
  }
  // Called with zeros, the builder ties its columns to no model, yet still gives one column for
  // each prediction set observation. The PLS model's predictions serve below only to learn that
  // number.
  const ColumnIDs all = series.GetVarPSColumnIDs(0, 0);
  EXPECT_EQ(all.GetModelNumber(), 0);
  EXPECT_EQ(all.GetNameSource(), ColumnIDs::ObsDSSource);
  const NCPredictions* predictions = project->GetPredictions(plsNumber, true);
  ASSERT_NE(predictions, nullptr);
  EXPECT_EQ(all.Size(), predictions->GetObsIDs()->Size());
  predictions->DecrementUseCount();
}

// A project whose newest model (OPLS, one predictive and one orthogonal
// component) is fitted on three batches of 3, 5 and 4
// observations; the second is named with a percent sign.
class GetProjectDataBatchTest : public SeriesModelsFixture {
 protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    // The percent sign in the name makes every label that contains it a check of the escaping:
    // "%2" would be read as the start of a conversion if the name went into a format as it is.
    batchNumber = AddThreeBatchOPLSModel("B%2");
    ASSERT_GT(batchNumber, 0);
  }

  int batchNumber = 0;
};

TEST_F(GetProjectDataBatchTest, ABatchKeepsItsObservationsAndNamesItselfInTheLabels) {
  GetProjectData series(project.Get(), nullptr);
  // The batch model is the newest, so it is the last entry in held, behind those of the base
  // fixture.
  const ProjectionModel& model = *held.back();
  const auto& observations = *model.GetObsIDs();
  ASSERT_EQ(observations.Size(), 12);
  struct Case {
    int batch;
    int first;
    int last;
  };
  // Batch sizes 3, 5 and 4 give the ranges by running sums: batch 2 starts after the first 3
  // observations and covers 4 to 8, batch 3 starts after 8 and covers 9 to 12.
  for (const Case& c : std::vector<Case>{{1, 1, 3}, {2, 4, 8}, {3, 9, 12}}) {
    const ColumnIDs columns = series.GetTColumnIDs(batchNumber, c.batch);
    ASSERT_EQ(columns.Size(), c.last - c.first + 1) << c.batch;
    for (int j = 1; j <= columns.Size(); ++j)
      EXPECT_EQ(columns.GetColumnID(j), observations[c.first + j - 1]) << c.batch << " " << j;
    EXPECT_EQ(series.GetYVarColumnIDs(batchNumber, c.batch).Size(), columns.Size());
  }
  // Valid batches run from 1 to 3, so 0 and 4 are the nearest numbers outside them. -1 is left out
  // because it means no restriction, and -2 shows that other negative numbers do not. Only the
  // fact of an error is checked, not its text.
  for (const int bad : {0, 4, -2}) {
    EXPECT_NE(Message([&] { series.GetTColumnIDs(batchNumber, bad); }), "(no error)") << bad;
    EXPECT_NE(Message([&] { series.GetTPS(batchNumber, nullptr, bad); }), "(no error)") << bad;
  }

  // The prediction set made of the batch model's observations.
  {
    // The braces end the editor's life right after Save, so it is gone before the prediction set
    // is read again below.
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    // The newest data set is the last one, so its number is looked up from the count. The 12
    // observations checked next are those the batch model was fitted on.
    editor->CreateFromDataset(project->GetDataSetNumber(project->GetNumDataSets()));
    ASSERT_EQ(editor->SizeObservations(), 12);
    editor->Save();
  }
  const ColumnIDs psBatch = series.GetTPSColumnIDs(batchNumber, 2);
  const std::list<int> first{1};
  const auto tps = series.GetTPS(batchNumber, &first, 2);
  // The OPLS letter comes after the batch name; its percent stays single.
  EXPECT_EQ(projecttest::TableRowLabels(*tps), (std::vector<std::string>{"M" + std::to_string(batchNumber) + ".tPS[1]: B%2P"}));
  ASSERT_EQ(tps->GetColumnIDs().Size(), psBatch.Size());
  // The unrestricted series serves as the reference: the batch's values must be the ones the same
  // observations have in the whole set.
  const auto all = series.GetTPS(batchNumber, &first, -1);
  const ColumnIDs psAll = series.GetTPSColumnIDs(batchNumber, -1);
  for (int j = 1; j <= psBatch.Size(); ++j) {
    // The observation is found by its ID, so the test does not depend on where the batch lies
    // within the prediction set. If it is not found, k ends at Size() + 1 and the fatal check
    // stops the test before the matrix is read out of range.
    int k = 1;
    while (k <= psAll.Size() && psAll.GetColumnID(k) != psBatch.GetColumnID(j)) ++k;
    ASSERT_LE(k, psAll.Size());
    EXPECT_FLOAT_EQ(tps->GetMatrix()[1][j], all->GetMatrix()[1][k]) << j;
  }
}

}  // namespace
