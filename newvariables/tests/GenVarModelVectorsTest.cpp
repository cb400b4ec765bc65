// Model-vector items of formulas against a project with fitted PCA, PLS and
// OPLS models on disk: the columns equal the series accessors' values
// placed by observation identifier, and failures say what went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dataset/testing/UserCommScope.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "newvariables/DatasetVariableSource.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"
#include "newvariables/ModelVectorRetrieval.h"
#include "newvariables/tests/GenVarTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using genvartest::Column;
using genvartest::MatrixHolder;

// One-based row, so the observation named Trimmed3. The "Trimmed" dataset keeps all 15 rows while
// its model is fitted on the other 14, which gives one row with a known missing value.
constexpr int kTrimmedOutRow = 3;

// A test picks a dataset with UseDataSet, evaluates a formula with Evaluate, and compares each
// column with a series accessor's row that ByObservation has put into dataset order. Messages are
// recorded by comm and read through Shown. Evaluate reads the process-wide default variable
// source, so UseDataSet has to come first.
class GenVarModelVectorsTest : public projecttest::SeriesModelsFixture {
 protected:
  // The base fixture has to finish first, because AddTableModel, Fit and project work on what it
  // sets up. ASSERT_NO_FATAL_FAILURE is needed because a fatal assertion inside the base SetUp
  // returns from that function alone, and this one would otherwise carry on.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SeriesModelsFixture::SetUp());
    // The PLS table again, fitted without one of its rows.
    std::vector<std::vector<CString>> ids;
    // One row per observation in the column order Y, A, B, C, D, so formulas on this dataset
    // number Y as variable 1 and D as variable 5.
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("Trimmed" + std::to_string(i)).c_str())});
      // Y depends on A and B with a small disturbance, which gives the PLS fit something to model.
      // For i = 3: a = 3, b = 9 % 7 = 2, c = 15 % 11 = 4, D = 0 and Y = 6 - 2 + 0.1 = 4.1.
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    trimmedNumber = AddTableModel("Trimmed", ModelTypeE::PLSModel, {"Y", "A", "B", "C", "D"}, ids, values, true,
                                  [](WorksetSpec& spec) {
                                    // Collects the one-based observation numbers 1, 2, 4, ..., 15.
                                    // The workset is narrowed rather than the table, so row 3
                                    // stays in the dataset and a formula still has to fill it.
                                    NCIntegralVector<int, -99> kept;
                                    for (int i = 1; i <= 15; ++i)
                                      if (i != kTrimmedOutRow) kept.push_back(i);
                                    spec.SetObservations(&kept);
                                  });
    ASSERT_GT(trimmedNumber, 0);
    // Two components, since the test on this model asks for its C2 residuals.
    Fit(trimmedNumber, 2);
    ASSERT_TRUE(project->Save());
    // Installed after the models are built and saved, so that Shown() reports what the formulas of
    // a test say and not what the building said.
    commScope = std::make_unique<datasettest::UserCommScope>(comm);
  }

  // The order matters. The default source is a plain pointer to the object in source, so it is
  // cleared before that object goes; the source was built on the dataset's pointer, so it goes
  // before the hold; the base class tears down last, once nothing here refers to its project.
  void TearDown() override {
    VariableSource::SetDefaultVariableSource(nullptr);
    source.reset();
    dataSet = projecttest::DataSetHold();
    commScope.reset();
    SeriesModelsFixture::TearDown();
  }

  // Formulas read the dataset of that name from now on.
  void UseDataSet(const char* name) {
    dataSet = projecttest::DataSetHold();
    // GetDataSet takes a dataset number, not a position, hence the translation through
    // GetDataSetNumber. The loop does not stop at a match, so of two datasets with the same name
    // the later one would be used.
    for (int position = 1; position <= project->GetNumDataSets(); ++position) {
      projecttest::DataSetHold candidate(project->GetDataSet(project->GetDataSetNumber(position)));
      if (candidate.Get() != nullptr && candidate->GetName() == name) dataSet = candidate;
    }
    ASSERT_NE(dataSet.Get(), nullptr) << name;
    source = std::make_unique<DatasetVariableSource>(dataSet.Get());
    VariableSource::SetDefaultVariableSource(source.get());
  }

  // The holder owns the matrix. A formula that fails with messages gives a null holder, while an
  // error raised by the numeric layer passes straight through to the caller; tests catch that kind
  // with RaisedText.
  MatrixHolder Evaluate(const std::string& formula) { return MatrixHolder(MakeNewVar::GetNewVar(formula.c_str())); }

  // Gives the texts of the Fatal and Inform entries from shownFrom on, in the order they were
  // shown, and skips entries of other kinds. Reading consumes nothing: a second call returns the
  // same texts, plus those that came in between.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    const auto& entries = comm->GetEntries();
    for (std::size_t i = shownFrom; i < entries.size(); ++i) {
      const auto& e = entries[i];
      if (e.kind == ScriptedUserComm::Entry::Fatal || e.kind == ScriptedUserComm::Entry::Inform)
        texts.emplace_back(e.text.GetString());
    }
    return texts;
  }

  // Row `row` of a series table put on the rows of the current dataset by
  // observation identifier; -99 where the table has no such observation.
  std::vector<float> ByObservation(const ProjectData& table, int row) const {
    // Keyed by identifier because the table's columns may come in another order than the dataset's
    // rows and may cover only some of them. With table identifiers 7, 9 and dataset identifiers 9,
    // 5, 7, the result is the value of column 2, then -99, then the value of column 1.
    std::map<unsigned long, float> values;
    const ColumnIDs& columns = table.GetColumnIDs();
    for (int j = 1; j <= columns.Size(); ++j) values[columns.GetColumnID(j)] = table.GetData(row, j);
    std::vector<float> placed;
    const NCIntegralVector<unsigned long, 0>& ids = *dataSet->GetObservationIDs();
    for (int i = 1; i <= ids.Size(); ++i) {
      const auto found = values.find(ids[i]);
      placed.push_back(found != values.end() ? found->second : -99.0f);
    }
    return placed;
  }

  // The tolerance grows with the expected value: 0.00001 at 0 and 0.001 at 99. An expected -99 is
  // thus met only by a value within 0.001 of it, so missing rows must agree too. The size check is
  // fatal because the loop indexes both vectors by the expected size.
  static void ExpectSameValues(const std::vector<float>& actual, const std::vector<float>& expected,
                               const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << what << " row " << i + 1;
  }

  // The position among the model's X terms of the dataset variable.
  int XTermOf(int modelNumber, int variable) const {
    // GetModel hands out the model with a use counted, which is given back before returning. An
    // early return added between the two would leave the model held.
    const ProjectionModel* model = project->GetModel(modelNumber);
    const unsigned long id = (*dataSet->GetVarIDs())[variable];
    // Stays 0 when no X term has the variable, as for a response. Term positions start at 1, so
    // callers assert that the result is greater than 0 before using it as a series row.
    int position = 0;
    for (int i = 1; i <= model->GetXTerms()->Size(); ++i)
      if ((*model->GetXTerms())[i].GetMotherVariable(1) == id) position = i;
    model->DecrementUseCount();
    return position;
  }

  // The prefix shared by formulas and the column names they produce: M(2) + ":T1" is "M2:T1".
  std::string M(int n) const { return "M" + std::to_string(n); }

  // Later messages only.
  void ForgetShown() { shownFrom = comm->GetEntries().size(); }

  int trimmedNumber = 0;
  // Index of the first entry Shown() looks at. ForgetShown moves it to the end and leaves the
  // entries themselves in place.
  std::size_t shownFrom = 0;
  ScriptedUserComm* comm = new ScriptedUserComm();
  std::unique_ptr<datasettest::UserCommScope> commScope;
  projecttest::DataSetHold dataSet;
  // Declared after dataSet, so that even without TearDown it is destroyed first: members go in
  // reverse order of declaration, and the source was built on the dataset's pointer.
  std::unique_ptr<DatasetVariableSource> source;
};

// Covers the ways to write component numbers: a range [1:3], a list [0, 2], a plain number, and
// the pair of T2Range. Each number gives one column named after it, except that a T2Range pair
// gives a single column.
TEST_F(GenVarModelVectorsTest, ScoresDistancesAndRangesEqualTheSeriesOfTheModel) {
  UseDataSet("Plain");
  GetProjectData series(project.Get(), nullptr);
  const MatrixHolder scores = Evaluate(M(pcaNumber) + ":T[1:3]");
  // A null result prints the messages shown, so the reason for the failure appears in the test
  // log.
  ASSERT_NE(scores, nullptr) << ::testing::PrintToString(Shown());
  ASSERT_EQ(scores->columnCount, 3);
  ASSERT_EQ(scores->rowCount, 15);
  // A series table has one row per entry of this list, in list order. As the list is 1, 2, 3, row
  // k happens to be component k here.
  const std::list<int> components{1, 2, 3};
  const auto t = series.GetT(pcaNumber, &components, -1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(GetGenVarColumnName(scores.get(), k), M(pcaNumber) + ":T" + std::to_string(k));
    ExpectSameValues(Column(scores.get(), k), ByObservation(*t, k), "T" + std::to_string(k));
  }

  // The keyword's case in the formula does not change the name.
  const MatrixHolder distances = Evaluate(M(pcaNumber) + ":dmodx[0, 2] & " + M(pcaNumber) + ":tsquare3");
  ASSERT_NE(distances, nullptr) << ::testing::PrintToString(Shown());
  // Three columns from two items: the list gives DModX0 and DModX2, and the item after & is
  // appended as the third.
  EXPECT_EQ(GetGenVarColumnName(distances.get(), 1), M(pcaNumber) + ":DModX0");
  EXPECT_EQ(GetGenVarColumnName(distances.get(), 2), M(pcaNumber) + ":DModX2");
  EXPECT_EQ(GetGenVarColumnName(distances.get(), 3), M(pcaNumber) + ":TSquare3");
  // Rows follow the position in the list, not the component number: component 0 is row 1 and
  // component 2 is row 2 of the table.
  const std::list<int> zeroAndTwo{0, 2};
  const auto dmodx = series.GetDModX(pcaNumber, &zeroAndTwo, TriState::FollowOptions, TriState::FollowOptions, -1);
  ExpectSameValues(Column(distances.get(), 1), ByObservation(*dmodx, 1), "DModX0");
  ExpectSameValues(Column(distances.get(), 2), ByObservation(*dmodx, 2), "DModX2");
  // A list of one entry gives a table of one row, so component 3 is read from row 1.
  const std::list<int> three{3};
  ExpectSameValues(Column(distances.get(), 3), ByObservation(*series.GetT2(pcaNumber, &three, -1), 1), "TSquare3");

  // The larger component of a range is its end, in either order.
  for (const auto& [formula, name, first, last] :
       std::vector<std::tuple<std::string, std::string, int, int>>{{":T2Range(3, 1)", ":T2Range(1,3)", 1, 3},
                                                                   {":t2range(2,2)", ":T2Range(2,2)", 2, 2},
                                                                   {":T2Range(2,3)", ":T2Range(2,3)", 2, 3}}) {
    const MatrixHolder range = Evaluate(M(pcaNumber) + formula);
    ASSERT_NE(range, nullptr) << formula << ::testing::PrintToString(Shown());
    ASSERT_EQ(range->columnCount, 1) << formula;
    EXPECT_EQ(GetGenVarColumnName(range.get(), 1), M(pcaNumber) + name);
    // The accessor gets the ends already sorted, so T2Range(3, 1) is compared with the series from
    // 1 to 3.
    ExpectSameValues(Column(range.get(), 1), ByObservation(*series.GetT2Range(pcaNumber, first, last, -1), 1),
                     formula);
  }
  // A formula that succeeds must also be silent, so no message may have been shown since the start
  // of the test.
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

// X and Y variables share one numbering in formulas but come from different accessors. An X
// variable is found by its term position, while the single response is row 1 of the Y tables.
TEST_F(GenVarModelVectorsTest, ResidualsAndPredictionsOfARegressionModelEqualItsSeries) {
  UseDataSet("Response");
  GetProjectData series(project.Get(), nullptr);
  // Dataset variable 4 is an X term; variable 1 is the response.
  const MatrixHolder residuals = Evaluate(M(plsNumber) + ":C2:VarRes4 & " + M(plsNumber) + ":c1:varres[1]");
  ASSERT_NE(residuals, nullptr) << ::testing::PrintToString(Shown());
  ASSERT_EQ(residuals->columnCount, 2);
  EXPECT_EQ(GetGenVarColumnName(residuals.get(), 1), M(plsNumber) + ":C2:VarRes4");
  EXPECT_EQ(GetGenVarColumnName(residuals.get(), 2), M(plsNumber) + ":C1:VarRes1");
  // The formula says 4 because that is the dataset's numbering, but the X tables have one row per
  // X term, so the number has to be translated first.
  const int term = XTermOf(plsNumber, 4);
  ASSERT_GT(term, 0);
  ExpectSameValues(Column(residuals.get(), 1),
                   ByObservation(*series.GetXVarRes(plsNumber, 2, true, true, nullptr, TriState::No), term), "VarRes4");
  // The second argument is the component, here 1 to match c1 in the formula; the residuals above
  // used 2 to match C2.
  ExpectSameValues(Column(residuals.get(), 2),
                   ByObservation(*series.GetYVarRes(plsNumber, 1, true, true, nullptr, TriState::No), 1), "VarRes1");

  // The data as the model sees them.
  const MatrixHolder scaled = Evaluate(M(plsNumber) + ":VarSC4");
  ASSERT_NE(scaled, nullptr) << ::testing::PrintToString(Shown());
  EXPECT_EQ(GetGenVarColumnName(scaled.get(), 1), M(plsNumber) + ":VarSC4");
  ExpectSameValues(Column(scaled.get(), 1), ByObservation(*series.GetXVar(plsNumber, false, false, nullptr, -1), term),
                   "VarSC4");

  const MatrixHolder predicted = Evaluate(M(plsNumber) + ":YPred1 & " + M(plsNumber) + ":YVar1 & " + M(plsNumber) +
                                          ":C2:VarPred1 & " + M(plsNumber) + ":U2");
  ASSERT_NE(predicted, nullptr) << ::testing::PrintToString(Shown());
  EXPECT_EQ(GetGenVarColumnName(predicted.get(), 1), M(plsNumber) + ":YPred1");
  EXPECT_EQ(GetGenVarColumnName(predicted.get(), 2), M(plsNumber) + ":YVar1");
  EXPECT_EQ(GetGenVarColumnName(predicted.get(), 3), M(plsNumber) + ":C2:VarPred1");
  EXPECT_EQ(GetGenVarColumnName(predicted.get(), 4), M(plsNumber) + ":U2");
  // One table serves two columns. YPred1 names no component and is expected to equal the series
  // for component 2, the model's last, which is also what C2:VarPred1 asks for explicitly.
  const auto yPred = series.GetYPred(plsNumber, 2, TriState::Yes, TriState::Yes, nullptr, -1);
  ExpectSameValues(Column(predicted.get(), 1), ByObservation(*yPred, 1), "YPred1");
  ExpectSameValues(Column(predicted.get(), 3), ByObservation(*yPred, 1), "VarPred1");
  // The observed response is the dataset's first column.
  const MatrixHolder observed = Evaluate("v1");
  // Compared with the plain variable formula v1 instead of a series, so YVar1 is checked against
  // the raw data of the dataset.
  ExpectSameValues(Column(predicted.get(), 2), Column(observed.get(), 1), "YVar1");
  const std::list<int> second{2};
  ExpectSameValues(Column(predicted.get(), 4), ByObservation(*series.GetU(plsNumber, &second), 1), "U2");
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

// Items ending in PS take their values from the prediction set instead of the fitted observations.
// They are compared with the PS accessors, again by observation identifier.
TEST_F(GenVarModelVectorsTest, PredictionSetFormsEqualThePredictionSeries) {
  // The prediction set is the first dataset's rows, those of the PLS model.
  UseDataSet("Response");
  GetProjectData series(project.Get(), nullptr);
  const MatrixHolder ps = Evaluate(M(plsNumber) + ":TPS[1:2] & " + M(plsNumber) + ":DModXPS & " + M(plsNumber) +
                                   ":T2RangePS(1,2) & " + M(plsNumber) + ":YPredPS1 & " + M(plsNumber) +
                                   ":C2:VarResPS3 & " + M(plsNumber) + ":TSquarePS2");
  ASSERT_NE(ps, nullptr) << ::testing::PrintToString(Shown());
  // TPS[1:2] gives two columns and the five other items one each.
  ASSERT_EQ(ps->columnCount, 7);
  const std::vector<std::string> names{":TPS1", ":TPS2", ":DModXPS", ":T2RangePS(1,2)", ":YPredPS1", ":C2:VarResPS3",
                                       ":TSquarePS2"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(GetGenVarColumnName(ps.get(), c), M(plsNumber) + names[c - 1]);
  // The list second also serves DModXPS, which has no number in the formula and is expected to use
  // the model's last component, 2.
  const std::list<int> both{1, 2}, second{2};
  const auto tps = series.GetTPS(plsNumber, &both, -1);
  ExpectSameValues(Column(ps.get(), 1), ByObservation(*tps, 1), "TPS1");
  ExpectSameValues(Column(ps.get(), 2), ByObservation(*tps, 2), "TPS2");
  ExpectSameValues(Column(ps.get(), 3),
                   ByObservation(*series.GetDModXPS(plsNumber, &second, TriState::FollowOptions,
                                                    TriState::FollowOptions, -1),
                                 1),
                   "DModXPS");
  ExpectSameValues(Column(ps.get(), 4), ByObservation(*series.GetT2RangePS(plsNumber, 1, 2, -1), 1), "T2RangePS");
  ExpectSameValues(Column(ps.get(), 5),
                   ByObservation(*series.GetYPredPS(plsNumber, 2, TriState::Yes, TriState::Yes, nullptr, -1), 1),
                   "YPredPS1");
  const int term = XTermOf(plsNumber, 3);
  ASSERT_GT(term, 0);
  ExpectSameValues(Column(ps.get(), 6),
                   ByObservation(*series.GetXVarResPS(plsNumber, 2, true, true, nullptr, TriState::No), term),
                   "VarResPS3");
  ExpectSameValues(Column(ps.get(), 7), ByObservation(*series.GetT2PS(plsNumber, &second, -1), 1), "TSquarePS2");
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

// The O2PLS model is added by this test itself. Besides the values, it checks that a component
// number beyond those on the X or Y side gives a null result and messages.
TEST_F(GenVarModelVectorsTest, OrthogonalScoresOfAnO2PLSModel) {
  NCO2PLSModel* fitted = nullptr;
  const int o2pls = AddFittedO2PLS(&fitted);
  ASSERT_GT(o2pls, 0);
  ASSERT_TRUE(project->Save());
  GetProjectData series(project.Get(), nullptr);
  const std::list<int> first{1};
  UseDataSet("Both");
  const MatrixHolder to = Evaluate(M(o2pls) + ":TO1");
  ASSERT_NE(to, nullptr) << ::testing::PrintToString(Shown());
  EXPECT_EQ(GetGenVarColumnName(to.get(), 1), M(o2pls) + ":To1");
  ExpectSameValues(Column(to.get(), 1), ByObservation(*series.GetTo(o2pls, &first), 1), "To1");
  // One X-side orthogonal component, none on the Y side.
  EXPECT_EQ(Evaluate(M(o2pls) + ":To2"), nullptr);
  EXPECT_EQ(Evaluate(M(o2pls) + ":Uo1"), nullptr);
  const std::string number = std::to_string(o2pls);
  // Each failure shows two texts, first the cause and then the item that could not be obtained.
  // Both failed formulas are in the list because ForgetShown is not called between them.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Incorrect component number (2).",
                                               "Could not obtain To number 2 for model " + number + ".",
                                               "Incorrect component number (1).",
                                               "Could not obtain Uo number 1 for model " + number + "."}));

  // The prediction set is the first dataset's rows.
  UseDataSet("Response");
  const MatrixHolder toPS = Evaluate(M(o2pls) + ":ToPS1");
  // Shown() still holds the four texts from above, so this test does not end with a check that
  // nothing was shown.
  ASSERT_NE(toPS, nullptr) << ::testing::PrintToString(Shown());
  EXPECT_EQ(GetGenVarColumnName(toPS.get(), 1), M(o2pls) + ":ToPS1");
  ExpectSameValues(Column(toPS.get(), 1), ByObservation(*series.GetToPS(o2pls, &first), 1), "ToPS1");
}

// The formula is evaluated on the rows of "Response", which the PCA model was not fitted on, so
// the values can only come from its predictions of the prediction set.
TEST_F(GenVarModelVectorsTest, PredictedHotellingT2OfAModelWithoutAYSide) {
  // The prediction set (the first dataset's rows) predicted by the PCA model.
  UseDataSet("Response");
  const MatrixHolder t2 = Evaluate(M(pcaNumber) + ":TSquarePS[1, 3]");
  ASSERT_NE(t2, nullptr) << ::testing::PrintToString(Shown());
  GetProjectData series(project.Get(), nullptr);
  // Component 3 is the second entry, so TSquarePS3 is compared with row 2 of the table.
  const std::list<int> components{1, 3};
  const auto expected = series.GetT2PS(pcaNumber, &components, -1);
  ExpectSameValues(Column(t2.get(), 1), ByObservation(*expected, 1), "TSquarePS1");
  ExpectSameValues(Column(t2.get(), 2), ByObservation(*expected, 2), "TSquarePS3");
  EXPECT_EQ(Evaluate(M(pcaNumber) + ":TSquarePS4"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Incorrect component number (4).",
                                               "Could not obtain TSquarePS number 4 for model " +
                                                   std::to_string(pcaNumber) + "."}));
}

// Scores, residuals, predictions and scaled variables must all leave a gap at the same row, rather
// than moving the later values up by one.
TEST_F(GenVarModelVectorsTest, AnObservationTheModelLacksGetsTheMissingValue) {
  UseDataSet("Trimmed");
  GetProjectData series(project.Get(), nullptr);
  const MatrixHolder values = Evaluate(M(trimmedNumber) + ":T1 & " + M(trimmedNumber) + ":C2:VarRes2 & " +
                                       M(trimmedNumber) + ":YPred1 & " + M(trimmedNumber) + ":VarSC[2, 5]");
  ASSERT_NE(values, nullptr) << ::testing::PrintToString(Shown());
  // T1, VarRes2 and YPred1 give one column each and VarSC[2, 5] gives two.
  ASSERT_EQ(values->columnCount, 5);
  EXPECT_EQ(GetGenVarColumnName(values.get(), 4), M(trimmedNumber) + ":VarSC2");
  EXPECT_EQ(GetGenVarColumnName(values.get(), 5), M(trimmedNumber) + ":VarSC5");
  for (int c = 1; c <= 5; ++c) {
    const std::vector<float> column = Column(values.get(), c);
    // Exact comparison is right here, since -99 is a marker put into the row and not a computed
    // value. The second branch makes sure that only the trimmed row is missing.
    for (int row = 1; row <= 15; ++row)
      if (row == kTrimmedOutRow)
        EXPECT_EQ(column[row - 1], -99.0f) << c;
      else
        EXPECT_NE(column[row - 1], -99.0f) << c << " row " << row;
  }
  const std::list<int> first{1};
  // ByObservation also gives -99 for the trimmed row, so the whole column can be compared without
  // leaving that row out.
  ExpectSameValues(Column(values.get(), 1), ByObservation(*series.GetT(trimmedNumber, &first, -1), 1), "T1");
}

TEST_F(GenVarModelVectorsTest, FailuresNameWhatCouldNotBeObtained) {
  // The PLS model shares its observations with this dataset, so none of its cases can fail for
  // lack of common observations. The PCA cases show that the kind of model is checked before
  // observations are matched.
  UseDataSet("Response");
  const std::string pls = std::to_string(plsNumber);
  // The texts are in the order shown. Most items give the cause followed by the item's name;
  // VarSC, YVar and YPred give a single text. T0 has only the second text, although component 0 is
  // valid for DModX.
  const struct {
    std::string formula;
    std::vector<std::string> shown;
  } cases[] = {
      {"M7:DModX1", {"Incorrect model number (7).", "Could not obtain DModX number 1 for model 7."}},
      {"M" + pls + ":DModX3",
       {"Incorrect component number (3).", "Could not obtain DModX number 3 for model " + pls + "."}},
      {"M" + pls + ":T0", {"Could not obtain T number 0 for model " + pls + "."}},
      {"M" + pls + ":S2OX1", {"Data type is not allowed", "Could not obtain S2OX number 1 for model " + pls + "."}},
      {"M" + pls + ":SSOY[1]", {"Data type is not allowed", "Could not obtain SSOY number 1 for model " + pls + "."}},
      {"M" + pls + ":To1",
       {"Model " + pls + " is not an O2PLS model.", "Could not obtain To number 1 for model " + pls + "."}},
      {"M" + pls + ":C1:VarPred2",
       {"VarPred is only available for Y variables",
        "Could not obtain VarPred number 2 for model " + pls + " and component 1."}},
      {"M" + pls + ":VarSC9",
       {"You have selected to use variable no 9 but there are only 5 variables in the dataset."}},
      {"M7:VarSC1", {"Unable to get model 7."}},
      {"M" + pls + ":YPred3", {"Can not get YPred number 3 from model " + pls + ". The model only has 1 Y-variables"}},
      {"M" + std::to_string(pcaNumber) + ":YVar1", {"Model " + std::to_string(pcaNumber) + " is not a PLS model."}},
      {"M" + std::to_string(pcaNumber) + ":DModY1",
       {"The vector type requires a PLS or OPLS/O2PLS model.",
        "Could not obtain DModY number 1 for model " + std::to_string(pcaNumber) + "."}},
  };
  for (const auto& c : cases) {
    // Each case must see its own messages alone; without this the comparison below would also find
    // those of all earlier cases.
    ForgetShown();
    EXPECT_EQ(Evaluate(c.formula), nullptr) << c.formula;
    EXPECT_EQ(Shown(), c.shown) << c.formula;
  }
}

// The same lack of common observations surfaces in two ways: for T it is turned into messages and
// a null result, for YVar it is raised as an error.
TEST_F(GenVarModelVectorsTest, ObservationsSharedWithNoneOfTheModelAreRefused) {
  // The PLS model's observations are not those of the PCA model's dataset.
  UseDataSet("Plain");
  EXPECT_EQ(Evaluate(M(plsNumber) + ":T1"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"The vector T has no common observations with the dataset.",
                                               "Could not obtain T number 1 for model " + std::to_string(plsNumber) +
                                                   "."}));
  // YVar's matching error leaves the formula as the numeric layer's error.
  EXPECT_EQ(projecttest::RaisedText([&] { Evaluate(M(plsNumber) + ":YVar1"); }),
            "The vector YVar has no common observations with the dataset.");
}

TEST_F(GenVarModelVectorsTest, PredictionSetFormsFailWithoutPredictedObservationsOfTheDataset) {
  // The prediction set holds other observations than the dataset's.
  const int other = AddTableModel("Other", ModelTypeE::PCA_X, {"Y", "A", "B", "C", "D"},
                                  {{CString("Other1")}, {CString("Other2")}, {CString("Other3")}},
                                  std::vector<std::vector<float>>(3, std::vector<float>{1, 2, 3, 4, 5}), false);
  // Only the dataset that came with this model is wanted, so the model is not fitted. Its
  // observations Other1 to Other3 occur in no other table of this test.
  ASSERT_GT(other, 0);
  {
    // The inner block destroys the editor before a formula reads the prediction set.
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    // The dataset just added is at the last position, so its number is looked up from the count of
    // datasets.
    editor->CreateFromDataset(project->GetDataSetNumber(project->GetNumDataSets()));
    editor->Save();
  }
  UseDataSet("Response");
  // Drops whatever was shown while the table and the prediction set were made.
  ForgetShown();
  const std::string pls = std::to_string(plsNumber);
  EXPECT_EQ(Evaluate(M(plsNumber) + ":DModXPS"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"The vector DModXPS has no common observations with the dataset.",
                                               "Could not obtain DModXPS for model " + pls + "."}));
  // YPredPS reads the predictions itself: the matching's error leaves it.
  EXPECT_EQ(projecttest::RaisedText([&] { Evaluate(M(plsNumber) + ":YPredPS1"); }),
            "The vector YVarPredPS has no common observations with the dataset.");
  // A model without a Y side has no predicted Y.
  EXPECT_EQ(projecttest::RaisedText([&] { Evaluate(M(pcaNumber) + ":YPredPS1"); }),
            "Could not get predicted values for model number " + std::to_string(pcaNumber) +
                ". The model is not a PLS or OPLS/O2PLS model.");
}

// Unlike a prediction set with foreign observations, an empty one fails earlier, when the
// predictions are looked up, so the cause reads differently and no vector is named in it.
TEST_F(GenVarModelVectorsTest, AnEmptyPredictionSetGivesNoPredictions) {
  {
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(false));
    editor->Clear();
    // Guards the premise: with observations left in the set, the texts expected below would not
    // arise.
    ASSERT_EQ(editor->SizeObservations(), 0);
  }
  UseDataSet("Response");
  const std::string pls = std::to_string(plsNumber);
  EXPECT_EQ(Evaluate(M(plsNumber) + ":DModXPS"), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Could not get predictions for model " + pls + ".",
                                               "Could not obtain DModXPS for model " + pls + "."}));
  // YPredPS has the lookup's error leave the formula.
  EXPECT_EQ(projecttest::RaisedText([&] { Evaluate(M(plsNumber) + ":YPredPS1"); }),
            "Could not get predictions for model " + pls + ".");
}

// The bands and predictions of a response asked for an X term (term 1)
// name the vector the user asked for.
TEST_F(GenVarModelVectorsTest, ResponseVectorsOfAnXTermSayTheyServeOnlyYVariables) {
  UseDataSet("Response");
  // Retrieve writes into a column of an existing matrix, which has one row for each of the
  // dataset's 15 observations.
  MatrixHolder column(NewGenVarMatrix(15, 1));
  const struct {
    int dataType;
    const char* text;
  } cases[] = {{1, "SErrLPS is only available for Y variables"}, {2, "SErrUPS is only available for Y variables"},
               {3, "VarPredPS is only available for Y variables"}, {19, "SerrL is only available for Y variables"},
               {20, "SerrU is only available for Y variables"},     {21, "VarPred is only available for Y variables"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataType);
    ForgetShown();
    // A new request for each case, so no field carries over from the one before.
    ModelVectorRequest request;
    request.model = plsNumber;
    request.dataType = c.dataType;
    request.term = 1;
    request.component = 1;
    // Calling Retrieve directly lets the test give the data type as a number. The name passed is
    // "Y", yet the expected text has the vector's own name, so the text must come from the data
    // type.
    EXPECT_FALSE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "Y"));
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().front(), c.text);
  }
}

// Compares use counts before and after a series of retrievals. Both successful and refused
// requests have to give back each use they take of the model and of its predictions.
TEST_F(GenVarModelVectorsTest, RetrievalLeavesNoModelOrPredictionsHeld) {
  UseDataSet("Response");
  ModelVectorRequest request;
  request.model = plsNumber;
  request.dataType = 24;
  MatrixHolder column(NewGenVarMatrix(15, 1));
  // The project keeps the predictions it made, and they hold the model.
  ASSERT_TRUE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "DModXPS"));
  // Read after the first retrieval, because that one creates the predictions and their lasting use
  // of the model. Read earlier, the count would differ at the end even when nothing is left held.
  const int before = UsesOf(plsNumber);
  // This call takes a use of its own, which is included in predictionUses and given back at the
  // end of the test.
  const NCPredictions* predictions = project->GetPredictions(plsNumber, false);
  ASSERT_NE(predictions, nullptr);
  const int predictionUses = predictions->GetUseCount();
  for (int type : {17, 23, 24, 25, 30}) {
    request.dataType = type;
    request.term = 1;
    request.component = 1;
    // Type 30 needs two component numbers, here 1 and 2; the others take one, so the second is
    // reset to 0.
    request.secondComponent = type == 30 ? 2 : 0;
    EXPECT_TRUE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "PS")) << type;
  }
  // Starts again from default values, so that the term and components set in the loop play no part
  // in the first two refusals.
  request = ModelVectorRequest();
  request.model = plsNumber;
  request.dataType = 10;
  EXPECT_FALSE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "S2OX"));
  request.dataType = 28;
  EXPECT_FALSE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "none"));
  request.dataType = 22;
  request.term = 1;
  request.component = 1;
  // Type 22 with term and component set is refused because of this scaling value, so the refusal
  // comes from the scaling and not from the type.
  request.scaling = 5;
  EXPECT_FALSE(ModelVectorRetrieval::Retrieve(request, column.get(), 1, "VarRes"));
  // One text per refusal and none from the successful retrievals. The "Could not obtain" line seen
  // with formulas is absent when Retrieve is called directly.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Data type is not allowed", "Unknown data type", "Unknown data type"}));
  EXPECT_EQ(UsesOf(plsNumber), before);
  EXPECT_EQ(predictions->GetUseCount(), predictionUses);
  // Given back only after the comparison above, which still reads the predictions through this
  // pointer.
  predictions->DecrementUseCount();
}

// Tests the matching step alone, with tables made by hand and no fitted model, hence TEST without
// the fixture.
TEST(ModelVectorMatchingTest, ValuesFollowTheObservationIdentifiersInAnyOrder) {
  genvartest::FormulaProject p({{1, 2, 3, 4}}, false);
  // The source holds observations 4, 2 and 1 of the dataset, in that order.
  NCIntegralVector<unsigned long, 0> source;
  for (int row : {4, 2, 1}) source.push_back(p.obsIDs[row]);
  // The same vector is stored twice, as column 2 of a 3 by 2 table and as row 2 of a 2 by 3 table.
  // The other cells stay 0, so reading the wrong line would show up as zeros.
  NCDataMatrix<float> byColumn(3, 2, 0.0f);
  NCDataMatrix<float> byRow(2, 3, 0.0f);
  // In the order of source: 40 belongs to observation 4, 20 to observation 2 and 10 to observation
  // 1.
  const float values[] = {40, 20, 10};
  for (int j = 1; j <= 3; ++j) {
    byColumn(j, 2, values[j - 1]);
    byRow(2, j, values[j - 1]);
  }
  MatrixHolder out(NewGenVarMatrix(4, 2));
  ModelVectorRetrieval::MatchObservations(byColumn, 2, ModelVectorRetrieval::ColumnVector, source, out.get(), 1, "T");
  ModelVectorRetrieval::MatchObservations(byRow, 2, ModelVectorRetrieval::RowVector, source, out.get(), 2, "T");
  // Observations 1 and 2 find 10 and 20 at the third and second place of source, observation 3 is
  // not in it and gets -99, and observation 4 finds 40 at the first place.
  EXPECT_EQ(Column(out.get(), 1), (std::vector<float>{10, 20, -99, 40}));
  EXPECT_EQ(Column(out.get(), 2), (std::vector<float>{10, 20, -99, 40}));

  NCIntegralVector<unsigned long, 0> elsewhere;
  // Identifiers 1001 to 1003 above that of the fourth observation, chosen to match none of the
  // dataset's.
  for (int i = 1; i <= 3; ++i) elsewhere.push_back(p.obsIDs[4] + 1000 + static_cast<unsigned long>(i));
  // Index 3 is beyond the two vectors of either table but would fit its other dimension, which has
  // 3 entries. These cases therefore fail if the limit is taken from the wrong dimension.
  const struct {
    int k;
    ModelVectorRetrieval::Orientation orientation;
    const NCIntegralVector<unsigned long, 0>* ids;
    std::string raised;
  } cases[] = {
      {3, ModelVectorRetrieval::ColumnVector, &source, "Variable or Component index exceeds available number."},
      {3, ModelVectorRetrieval::RowVector, &source, "Variable or Component index exceeds available number."},
      {0, ModelVectorRetrieval::ColumnVector, &source, "Variable or Component index can not be 0."},
      {1, ModelVectorRetrieval::ColumnVector, &elsewhere,
       "The vector DModX has no common observations with the dataset."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(projecttest::RaisedText([&] {
                // The table has to suit the orientation of the case, so that the index is the only
                // thing wrong in the first three cases.
                ModelVectorRetrieval::MatchObservations(c.orientation == ModelVectorRetrieval::ColumnVector ? byColumn
                                                                                                             : byRow,
                                                        c.k, c.orientation, *c.ids, out.get(), 1, "DModX");
              }),
              c.raised)
        << c.k;
}

}  // namespace
