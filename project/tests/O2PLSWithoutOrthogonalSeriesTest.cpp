// The orthogonal series of an O2PLS model fitted with one predictive
// component and no orthogonal one: every component row series answers with
// a table (no rows for all of none, a row of missing values for a listed
// component), the standard errors of a model kept without cross-validation
// name the vectors and the model, and the distances are labelled by what
// they hold.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "model/o2pls/NCO2PLSModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/SeriesModelsFixture.h"

namespace {

using List = GetProjectData::List;

// Adds one O2PLS model to the series fixture, fitted with exactly one predictive and no orthogonal
// component and without cross-validation. SetUp changes the options before the fit and notifies
// the project after it; the tests then read the model through GetProjectData by its number. They
// cover the orthogonal vectors, the errors raised for standard errors and the labels of the
// distances.
class O2PLSWithoutOrthogonalSeriesTest : public projecttest::SeriesModelsFixture {
 protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the project is used.
    if (HasFatalFailure()) return;
    number = AddModel("Bare", ModelTypeE::O2PLSModel, true);
    ASSERT_GT(number, 0);
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // Recorded before the cast is checked, so a failed assertion below still leaves the pointer in
    // held.
    held.push_back(model);
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
    ASSERT_NE(o2pls, nullptr);
    // Cross-validation would choose orthogonal components of its own.
    NCModelOptions options = *o2pls->GetModelOptions();
    // Changes a local copy only; the model sees it through SetModelOptions, which therefore has to
    // come before Fit.
    options.cvWhenFitting = false;
    o2pls->SetModelOptions(&options);
    o2pls->Fit(nullptr, 1, 0, 0);
    // The tests depend on these exact counts, so a fit that settled on others stops here instead
    // of failing later with misleading tables.
    ASSERT_EQ(o2pls->GetComponents(), 1);
    ASSERT_EQ(o2pls->GetXSideOrthogonalComponents(), 0);
    ASSERT_EQ(o2pls->GetYSideOrthogonalComponents(), 0);
    // Called once the component counts are final, before any test reads series through the
    // project.
    project->ComponentsChanged(number);
  }

  // The prefix of the model's row labels: number 7 would give "M7", and so "M7.po[1]" for a
  // series.
  std::string M() const { return "M" + std::to_string(number); }

  int number = 0;
};

TEST_F(O2PLSWithoutOrthogonalSeriesTest, OrthogonalVectorsAreTablesOverTheirColumns) {
  GetProjectData series(project.Get(), nullptr);
  const int n = number;
  const TriState::State asFitted = TriState::No;
  // One row per series: its label name, its expected width, and two calls giving the table and the
  // column ids separately, so that they can be compared with each other.
  struct Case {
    const char* id;
    int columns;  // 15 observations, 4 X terms, 1 Y term
    std::function<GetProjectData::Table(const List*)> table;
    std::function<ColumnIDs()> columnIDs;
  };
  // The lambdas hold series and n by reference, so both must outlive this list. "wo" has the
  // columns of "po" and is compared with GetPoColumnIDs; "pos" joins the X and Y sides, hence 4 +
  // 1 = 5 columns.
  const std::vector<Case> cases = {
      {"to", 15, [&](const List* l) { return series.GetTo(n, l); }, [&] { return series.GetToColumnIDs(n); }},
      {"toPS", 15, [&](const List* l) { return series.GetToPS(n, l); }, [&] { return series.GetToPSColumnIDs(n); }},
      {"uo", 15, [&](const List* l) { return series.GetUo(n, l); }, [&] { return series.GetUoColumnIDs(n); }},
      {"po", 4, [&](const List* l) { return series.GetPo(n, l, asFitted); },
       [&] { return series.GetPoColumnIDs(n, asFitted); }},
      {"wo", 4, [&](const List* l) { return series.GetWo(n, l, asFitted); },
       [&] { return series.GetPoColumnIDs(n, asFitted); }},
      {"r", 4, [&](const List* l) { return series.GetR(n, l); }, [&] { return series.GetRColumnIDs(n); }},
      {"pos", 5, [&](const List* l) { return series.GetPoS(n, l, asFitted); },
       [&] { return series.GetPoSColumnIDs(n, asFitted); }},
      {"s", 1, [&](const List* l) { return series.GetS(n, l); }, [&] { return series.GetSColumnIDs(n); }},
      {"co", 1, [&](const List* l) { return series.GetCo(n, l); }, [&] { return series.GetCoColumnIDs(n); }},
      {"qo", 1, [&](const List* l) { return series.GetQo(n, l); }, [&] { return series.GetQoColumnIDs(n); }},
  };
  const List first{1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    GetProjectData::Table all;
    // A null list asks for all components. The model has none of this kind, so the table has no
    // rows but must still exist and keep its full width and column ids.
    ASSERT_EQ(projecttest::RaisedText([&] { all = c.table(nullptr); }), "(no error)");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->SizeRows(), 0);
    EXPECT_EQ(all->SizeColumns(), c.columns);
    EXPECT_TRUE(all->GetColumnIDs().IsEqualColumnIDs(c.columnIDs()));
    // A listed component is as missing as one beyond any model's.
    GetProjectData::Table listed;
    // Naming component 1 explicitly gives one labelled row instead of none, because the caller
    // asked for that row.
    ASSERT_EQ(projecttest::RaisedText([&] { listed = c.table(&first); }), "(no error)");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*listed), (std::vector<std::string>{M() + "." + c.id + "[1]"}));
    ASSERT_EQ(listed->SizeColumns(), c.columns);
    // -99 is the missing value, expected in every column of the row.
    for (int j = 1; j <= c.columns; ++j) EXPECT_EQ(listed->GetData(1, j), -99.0f) << j;
  }
}

TEST_F(O2PLSWithoutOrthogonalSeriesTest, StandardErrorsWithoutCrossValidationNameTheVectorsAndTheModel) {
  GetProjectData series(project.Get(), nullptr);
  const int n = number;
  const std::string N = std::to_string(n);
  const TriState::State asFitted = TriState::No;
  // The calls return void here, so the accessors' differing results are dropped and one list can
  // hold them all; only the raised text matters.
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // T, P, C and the joint P and Q are included although predictive component 1 exists. Their
  // errors come from the absent cross-validation, not from an absent component.
  const std::vector<Case> cases = {
      {[&] { series.GetTocvSE(n, 1); }, "No set of crossvalidated To's are available for model " + N},
      {[&] { series.GetPocvSE(n, 1, asFitted); }, "No set of crossvalidated Po's are available for model " + N},
      {[&] { series.GetWocvSE(n, 1, asFitted); }, "No set of crossvalidated Wo's are available for model " + N},
      {[&] { series.GetCocvSE(n, 1); }, "No set of crossvalidated Co's are available for model " + N},
      {[&] { series.GetQocvSE(n, 1); }, "No set of crossvalidated Qo's are available for model " + N},
      {[&] { series.GetTcvSE(n, 1); }, "No set of crossvalidated T's are available for model " + N},
      {[&] { series.GetPcvSE(n, 1, asFitted); }, "No set of crossvalidated P's are available for model " + N},
      {[&] { series.GetCcvSE(n, 1); }, "No set of crossvalidated C's are available for model " + N},
      {[&] { series.GetPQcvSE(n, 1, asFitted); }, "No set of crossvalidated P's and Q's are available for model " + N},
  };
  // RaisedText gives "(no error)" when nothing is raised, so an accessor that returned normally
  // would fail the comparison too.
  for (const Case& c : cases) EXPECT_EQ(projecttest::RaisedText(c.call), c.text);
  // A cross-validated model keeps its rows.
  EXPECT_EQ(series.GetPcvSE(plsNumber, 1, asFitted)->SizeRows(), 1);
}

TEST_F(O2PLSWithoutOrthogonalSeriesTest, DistancesAreLabelledByWhatTheyHold) {
  GetProjectData series(project.Get(), nullptr);
  const int n = number;
  const std::list<int> one{1};
  // In the DModXPS calls the first state selects normalisation and the second weighting of the
  // residuals; asModel leaves the choice to the model's options.
  const TriState::State no = TriState::No, yes = TriState::Yes, asModel = TriState::FollowOptions;
  // The model's own setting: normalised, unweighted.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModXPS(n, &one, no, no, -1)),
            (std::vector<std::string>{M() + ".DModXPS[1](Abs)"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModXPS(n, &one, yes, no, -1)),
            (std::vector<std::string>{M() + ".DModXPS[1](Norm)"}));
  // Following the options must give the same label as asking for yes and no explicitly.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModXPS(n, &one, asModel, asModel, -1)),
            (std::vector<std::string>{M() + ".DModXPS[1](Norm)"}));
  // Weighting adds a suffix to the label and leaves the "(Abs)" part as it is.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModXPS(n, &one, no, yes, -1)),
            (std::vector<std::string>{M() + ".DModXPS[1](Abs), Weighted residuals"}));
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModXPSCombined(n, &one, no, no)),
            (std::vector<std::string>{M() + ".DModXPS+[1](Abs)"}));
  // DModX spells out both component counts, one predictive plus no orthogonal, where DModXPS shows
  // just the 1.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetDModX(n, &one, no, no, -1)),
            (std::vector<std::string>{M() + ".DModX[1+0] (Abs)"}));
  // The values differ by the model's residual standard deviation.
  const auto absolute = series.GetDModXPS(n, &one, no, no, -1);
  // Weighting is off in both calls, so normalisation is the only difference between the two
  // tables.
  const auto normalised = series.GetDModXPS(n, &one, yes, no, -1);
  // Guards the reads of element (1, 1) below against a table without columns.
  ASSERT_GT(absolute->SizeColumns(), 0);
  EXPECT_NE(absolute->GetData(1, 1), normalised->GetData(1, 1));
}

}  // namespace
