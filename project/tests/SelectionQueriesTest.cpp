// Questions about a selection of series: which items all its series share
// and what is remembered of them as the project's default selection; which
// kinds of items its series select and whether they agree; the shown and
// hidden columns; and the component or Y variable offered for a model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/DataSeriesUtilities.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/utilities/DefaultSelections.h"
#include "utilities/config/ConfigurationSection.h"
#include "workset/spec/ColumnTerms.h"

namespace selectionqueriestest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using DataSeriesUtilities::SelectedNumbers;
using selectiontest::Holding;
using selectiontest::ItemSeries;
using selectiontest::Prototype;

// An integer of the project's default selection; -1 when it is not stored.
int StoredDefault(const NCProject& project, const char* key) {
  // The returned section is owned here and released on return. A project without the section and a
  // section without the key both read as -1, so the tests can use -1 to mean that nothing was
  // written.
  std::unique_ptr<const ConfigurationSection> section(project.GetProjectSettings("DefaultSelection"));
  int value = -1;
  if (!section || !section->ReadInt(key, value)) return -1;
  return value;
}

// Adds short builders on top of the fixture's fitted models: a series of a model, a selection
// holding such series, and the X terms to compare with. The tests build every selection afresh,
// but what they store as defaults stays in the project until the test ends.
class SelectionQueriesTest : public selectiontest::SelectionModelsFixture {
protected:
  // The series is first made like a component series and then given its number, which is the index
  // of the variable among the model's terms: "XVar" with number 3 is expected to name
  // GetXTerms()[3].
  Data Variable(const char* id, int model, unsigned number) const {
    Data data = ComponentSeries(id, model);
    data.SetNumber(number);
    return data;
  }

  // The defaults suit series along variables. Selections of observations must pass
  // ObservationsAndLoadings, and so have to spell out the mode and both axes before it. An axis is
  // passed by address, and the callers keep it in a named local that outlives the selection.
  Selection Of(const std::vector<Data>& series, Selection::Mode mode = Selection::Normal,
               const Data* xAxis = nullptr, const Data* yAxis = nullptr,
               ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) {
    return Holding(project.Get(), series, vectorType, mode, xAxis, yAxis);
  }

  // Dereferenced without a check, so the model must have X terms. The result is a reference to the
  // model's own terms, not a copy.
  const ColumnTerms& XTermsOf(int model) const { return *Held(model).GetXTerms(); }
};

// ---------------------------------------------------------------- SelectedNumbers

TEST_F(SelectionQueriesTest, TheXTermIsKeptOnlyWhileAllSeriesAgree) {
  const ColumnTerm& third = XTermsOf(plsNumber)[3];
  {
    const Selection one = Of({Variable("XVar", plsNumber, 3)});
    const SelectedNumbers selected(&one);
    EXPECT_TRUE(selected.GetSelectedXTerm() == third);
    EXPECT_FALSE(selected.IsLaggedXTerm());
    EXPECT_TRUE(selected.GetSelectedYTerm().IsEmpty());
    // The update writes to the project although the object is const. The default index becomes 3,
    // the number of the only series.
    selected.UpdateDefaultSelectedItems();
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 3);
  }
  // Once the series disagreed, a later series that agrees with the first
  // does not bring the term back; nothing is stored for it.
  struct Case {
    // Numbers of the X variables in order. With onXAxis the first one moves to the axis and the
    // rest stay listed, so {3, 5, 3} becomes axis 3 with list 5, 3.
    std::vector<unsigned> series;
    bool onXAxis;
  };
  // The case {3, 5, 3} separates "disagreed" from "nothing seen yet". Both show an empty term, and
  // if the second were taken for the first, the last 3 would be accepted as a fresh start.
  for (const Case& c : {Case{{3, 5}, false}, Case{{3, 5, 3}, false}, Case{{3, 5}, true}, Case{{3, 5, 3}, true}}) {
    std::vector<Data> listed;
    for (unsigned number : c.series) listed.push_back(Variable("XVar", plsNumber, number));
    // A copy, because erasing the first element below would leave a reference into the vector
    // invalid.
    const Data axis = listed.front();
    if (c.onXAxis) listed.erase(listed.begin());
    const Selection selection =
        c.onXAxis ? Of(listed, Selection::AxisX, &axis) : Of(listed);
    const SelectedNumbers selected(&selection);
    EXPECT_TRUE(selected.GetSelectedXTerm().IsEmpty()) << c.series.size() << " " << c.onXAxis;
    // The default is set to 2, a number none of the series has, so that a write of 3 or 5 would
    // show.
    ProjectUtilities::SetDefaultXVarIndex(*project, plsNumber, 2);
    selected.UpdateDefaultSelectedItems();
    EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, plsNumber), 2);
  }
  // The Y term is kept apart from the X terms' disagreement.
  const Selection both =
      Of({Variable("XVar", plsNumber, 3), Variable("XVar", plsNumber, 4), Variable("YVar", plsNumber, 1)});
  // X variables 3 and 4 cancel each other, while the single Y series still yields its term at
  // index 1.
  const SelectedNumbers bothSelected(&both);
  EXPECT_TRUE(bothSelected.GetSelectedXTerm().IsEmpty());
  const ProjectionModel* pls = nullptr;
  // Finds the model by its number, since its position among the held models is not assumed. The
  // assertions that follow stop the test before a null model or null Y terms could be
  // dereferenced.
  for (const ProjectionModel* model : held)
    if (model->GetModelNumber() == plsNumber) pls = model;
  ASSERT_NE(pls, nullptr);
  ASSERT_NE(pls->GetYTerms(), nullptr);
  EXPECT_TRUE(bothSelected.GetSelectedYTerm() == (*pls->GetYTerms())[1]);
  // A number the model does not have names no term.
  const Selection outside = Of({Variable("XVar", plsNumber, 9)});
  EXPECT_TRUE(SelectedNumbers(&outside).GetSelectedXTerm().IsEmpty());
}

// The blocks build on each other through the stored defaults and must keep their order. The first
// expects both keys unset, the second stores 7 for the prediction set and finds "Obs" still unset,
// and the third stores 9 under "Obs" and finds the 7 still in place.
TEST_F(SelectionQueriesTest, ObservationsAreStoredForTheSetTheyBelongTo) {
  const auto observation = [](const char* id, unsigned number) {
    const int dataType = std::string(id) == "ObsPS" ? ProjectVector::PredictionSet : ProjectVector::DataSet;
    return ItemSeries(id, ProjectVector::ObservationsAndLoadings, dataType, number, dataType == 1 ? 1 : 0);
  };
  // Two observations: nothing stored for observations.
  {
    const Selection two = Of({observation("ObsPS", 7), observation("ObsPS", 8)}, Selection::Normal, nullptr,
                             nullptr, ProjectVector::ObservationsAndLoadings);
    const SelectedNumbers selected(&two);
    // Observations 7 and 8 differ, so the answer is a marker and not a number. The update must
    // recognise the marker and write neither key.
    EXPECT_EQ(selected.GetSelectedObservation(), SelectedNumbers::Disagree);
    selected.UpdateDefaultSelectedItems();
    EXPECT_EQ(StoredDefault(*project, "PredSetObs"), -1);
    EXPECT_EQ(StoredDefault(*project, "Obs"), -1);
  }
  {
    const Selection one = Of({observation("ObsPS", 7)}, Selection::Normal, nullptr, nullptr,
                             ProjectVector::ObservationsAndLoadings);
    const SelectedNumbers selected(&one);
    EXPECT_EQ(selected.GetSelectedObservation(), 7);
    EXPECT_TRUE(selected.IsPredictionSetItem());
    selected.UpdateDefaultSelectedItems();
    EXPECT_EQ(StoredDefault(*project, "PredSetObs"), 7);
    EXPECT_EQ(StoredDefault(*project, "Obs"), -1);
  }
  {
    // Two series with the same number 9 and the same dataset agree, so a repeated observation is
    // stored just as a single one would be.
    const Selection workset = Of({observation("ObsDS", 9), observation("ObsDS", 9)}, Selection::Normal, nullptr,
                                 nullptr, ProjectVector::ObservationsAndLoadings);
    const SelectedNumbers selected(&workset);
    EXPECT_FALSE(selected.IsPredictionSetItem());
    selected.UpdateDefaultSelectedItems();
    EXPECT_EQ(StoredDefault(*project, "Obs"), 9);
    EXPECT_EQ(StoredDefault(*project, "PredSetObs"), 7);
  }
  // Variables of a dataset go under their own key; numbers of separate
  // kinds do not disturb each other.
  const Data variable = ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 4, 1);
  const Selection mixed = Of({observation("ObsDS", 2)}, Selection::AxisX, &variable, nullptr,
                             ProjectVector::ObservationsAndLoadings);
  // The variable comes from the X axis and the observation from the list, so both places are
  // searched. Each kind has one number, 4 and 2, and neither counts as a disagreement with the
  // other. Storing them replaces the earlier 9 under "Obs" with 2.
  const SelectedNumbers selected(&mixed);
  EXPECT_EQ(selected.GetSelectedVariable(), 4);
  EXPECT_EQ(selected.GetSelectedObservation(), 2);
  EXPECT_EQ(selected.GetSelectedBatchIndex(), SelectedNumbers::NoBatchSeen);
  selected.UpdateDefaultSelectedItems();
  EXPECT_EQ(StoredDefault(*project, "Variable"), 4);
  EXPECT_EQ(StoredDefault(*project, "Obs"), 2);
}

TEST_F(SelectionQueriesTest, ALaggedXTermIsShownButNotRemembered) {
  const int lagNumber = AddLaggedTableModel("Lagged", "yield", {2, 4}, 5);
  ASSERT_GT(lagNumber, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(lagNumber, 2));
  const ColumnTerms& xTerms = XTermsOf(lagNumber);
  const ColumnTerm& u = xTerms[1];
  // Makes sure the model really has a term with lags. Otherwise the lag series below would have
  // nothing to run along.
  ASSERT_TRUE(xTerms[3].HasLags());

  Data lag = ComponentSeries("CoeffCSLag", lagNumber, 1, ProjectVector::FLag);
  lag.SetNumber(1);
  lag.SetNumberID2(1);
  // A lag series runs along lags, so the selection is built with that vector type and not with the
  // default that Of would supply.
  const Selection selection = Holding(project.Get(), {lag}, ProjectVector::FLag);
  const SelectedNumbers selected(&selection);
  // One lag series names a term on both sides: the X term at index 1 here and the Y term at index
  // 1 below. The lagged flag is what tells this X term from one selected by an ordinary series.
  EXPECT_TRUE(selected.GetSelectedXTerm() == u);
  EXPECT_TRUE(selected.IsLaggedXTerm());
  // Counts on the lagged model being the last one added. Fitting another model before this line
  // would compare against the wrong Y terms.
  const ProjectionModel* model = held.back();
  ASSERT_NE(model->GetYTerms(), nullptr);
  EXPECT_TRUE(selected.GetSelectedYTerm() == (*model->GetYTerms())[1]);

  // The selected term has index 1, so a default of 2 reveals whether the update wrote it. It must
  // stay 2 although GetSelectedXTerm returns a term.
  ProjectUtilities::SetDefaultXVarIndex(*project, lagNumber, 2);
  selected.UpdateDefaultSelectedItems();
  EXPECT_EQ(ProjectUtilities::GetDefaultXVarIndex(*project, lagNumber), 2);

  // A copy keeps its own terms when the original goes.
  auto original = std::make_unique<SelectedNumbers>(selected);
  // The original is destroyed before the copy is read. A copy that merely pointed at terms owned
  // by the original would now read freed memory.
  const SelectedNumbers copy(*original);
  original.reset();
  EXPECT_TRUE(copy.GetSelectedXTerm() == u);
  EXPECT_TRUE(copy.IsLaggedXTerm());
}

class SelectionBatchTest : public projecttest::BatchModelFixture {
protected:
  // A fatal assertion in the base SetUp returns only from that function. Without the check, Build
  // would run on a fixture that was not fully set up.
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  }

  // Makes a batch series of the fixture's model. The variable number is 1 in every one, so the
  // series differ in batch index alone and any disagreement comes from the batch.
  Data Batch(int index) const {
    const Data::ModelInfoPtr info(project->GetModelInfo(number));
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(Prototype("XVarBatch", ProjectVector::VariablesAndScores, ProjectVector::Model, info.Get()));
    // A non-fatal check, because the fatal ASSERT macros need a function returning void and this
    // one returns a value.
    EXPECT_NE(data.GetProjectVector(), nullptr);
    data.SetNumber(1);
    data.batchIndex = index;
    return data;
  }
};

TEST_F(SelectionBatchTest, OnlyASharedBatchIsRemembered) {
  struct Case {
    std::vector<int> batches;
    int expected;
  };
  // The case that agrees must come last. It stores a batch name in the project, and the other two
  // cases expect the stored name to be empty.
  for (const Case& c : {Case{{}, SelectedNumbers::NoBatchSeen}, Case{{1, 3}, SelectedNumbers::BatchesDisagree},
                        Case{{2, 2}, 2}}) {
    std::vector<Data> series;
    for (int index : c.batches) series.push_back(Batch(index));
    const Selection selection = Holding(project.Get(), series);
    const SelectedNumbers selected(&selection);
    EXPECT_EQ(selected.GetSelectedBatchIndex(), c.expected) << c.batches.size();
    selected.UpdateDefaultSelectedItems();
    const CString stored = ProjectUtilities::GetDefaultSelectedBatch(*project, false);
    // A positive expected value marks a real batch; the two markers for "none seen" and "disagree"
    // take the other branch. The fixed index 2 below matches the one case that agrees.
    if (c.expected > 0) {
      EXPECT_EQ(selected.GetSelectedBatchName(), model->GetBatchName(2));
      EXPECT_EQ(stored, model->GetBatchName(2));
    } else {
      EXPECT_TRUE(stored.IsEmpty()) << c.batches.size();
    }
  }
}

// ---------------------------------------------------------------- kinds of items

TEST_F(SelectionQueriesTest, DatasetItemsAgreeInNumberAndSource) {
  const auto var = [](unsigned number, int dataSet) {
    return ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, number, dataSet);
  };
  // Shares number 4 with the dataset variables but comes from a prediction set. In the "types"
  // case the numbers therefore agree while the sources do not.
  const Data predicted = ItemSeries("VarPS", ProjectVector::VariablesAndScores, ProjectVector::PredictionSet, 4);
  struct Case {
    const char* name;
    std::vector<Data> series;
    // The first is the expected return value, the others the expected outputs. When no dataset
    // item is found, both outputs are still true, since nothing contradicted them; callers must
    // look at the return value first.
    bool found, sameNumber, sameSource;
  };
  const std::vector<Case> cases = {
      {"one", {var(4, 1)}, true, true, true},
      {"same", {var(4, 1), var(4, 1)}, true, true, true},
      {"numbers", {var(4, 1), var(5, 1)}, true, false, true},
      {"datasets", {var(4, 1), var(4, 2)}, true, true, false},
      {"types", {var(4, 1), predicted}, true, true, false},
      {"model series only", {Variable("XVar", plsNumber, 2)}, false, true, true},
  };
  for (const Case& c : cases) {
    const Selection selection = Of(c.series);
    // Both start as false, so an expected true proves that the call wrote it. For "datasets",
    // number 4 from datasets 1 and 2 gives the same number but not the same source.
    bool sameNumber = false, sameSource = false;
    EXPECT_EQ(DataSeriesUtilities::HasVariablesSelected(&selection, sameNumber, sameSource, true), c.found) << c.name;
    EXPECT_EQ(sameNumber, c.sameNumber) << c.name;
    EXPECT_EQ(sameSource, c.sameSource) << c.name;
    // Along variables there are no observations to ask about: the outputs
    // stay as they were.
    bool untouched1 = false, untouched2 = false;
    EXPECT_FALSE(DataSeriesUtilities::HasObservationsSelected(&selection, untouched1, untouched2, true)) << c.name;
    EXPECT_FALSE(untouched1);
    EXPECT_FALSE(untouched2);
  }
  const Selection observations =
      Of({ItemSeries("ObsDS", ProjectVector::ObservationsAndLoadings, ProjectVector::DataSet, 3, 1)},
         Selection::Normal, nullptr, nullptr, ProjectVector::ObservationsAndLoadings);
  bool sameNumber = false, sameSource = false;
  EXPECT_TRUE(DataSeriesUtilities::HasObservationsSelected(&observations, sameNumber, sameSource, false));
  EXPECT_TRUE(sameNumber && sameSource);
}

TEST_F(SelectionQueriesTest, XVariablesAndTheAxes) {
  const Data scores = ComponentSeries("t", plsNumber, 1);
  const Data numbering = [] {
    Data data;
    data.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));
    return data;
  }();
  // The same variable number in two models: the numbers agree and the sources do not.
  const std::vector<Data> listed = {Variable("XVar", plsNumber, 2), Variable("XVar", pcaNumber, 2)};
  {
    // An X axis of scores answers at once, before the list is looked at.
    const Selection selection = Of(listed, Selection::AxisX, &scores);
    bool sameNumber = false, sameSource = false;
    EXPECT_FALSE(DataSeriesUtilities::HasXVariablesSelected(&selection, sameNumber, sameSource, true));
    EXPECT_FALSE(sameNumber);
    EXPECT_FALSE(sameSource);
    // With false as the last argument the scores on the axis no longer decide the answer. The list
    // is examined and both outputs are written: number 2 twice, from two different models.
    EXPECT_TRUE(DataSeriesUtilities::HasXVariablesSelected(&selection, sameNumber, sameSource, false));
    EXPECT_TRUE(sameNumber);
    EXPECT_FALSE(sameSource);
  }
  {
    // Numbering on the axis is passed over.
    const Selection selection = Of({listed[0], Variable("XVar", plsNumber, 3)}, Selection::AxisX, &numbering);
    // The number flag starts as true here, so the expected false must have been written by the
    // call. Variables 2 and 3 differ but belong to one model.
    bool sameNumber = true, sameSource = false;
    EXPECT_TRUE(DataSeriesUtilities::HasXVariablesSelected(&selection, sameNumber, sameSource, true));
    EXPECT_FALSE(sameNumber);
    EXPECT_TRUE(sameSource);
  }
  {
    // Scores in the list are not X variables, and select nothing.
    const Selection selection = Of({scores});
    bool sameNumber = false, sameSource = false;
    EXPECT_FALSE(DataSeriesUtilities::HasXVariablesSelected(&selection, sameNumber, sameSource, true));
    EXPECT_TRUE(sameNumber && sameSource);
  }
}

TEST_F(SelectionQueriesTest, YVariablesCountOnlyForModelsOfSeveralResponses) {
  const int twoResponses = AddTwoResponseModel();
  ASSERT_GT(twoResponses, 0);
  // The rule under test depends on the response count, so the setup is checked first. With a
  // single response, the "same" and "different" cases would find no Y variables.
  ASSERT_EQ(Record(twoResponses)->numYColumns, 2);
  struct Case {
    const char* name;
    std::vector<Data> series;
    // The table has no column for the source, because it agrees in each case: every selection
    // stays within one model, and the one that finds nothing leaves the flag true.
    bool found, sameNumber;
  };
  const std::vector<Case> cases = {
      {"one response", {Variable("YVar", plsNumber, 1)}, false, true},
      {"same", {Variable("YVar", twoResponses, 2), Variable("YVar", twoResponses, 2)}, true, true},
      {"different", {Variable("YVar", twoResponses, 1), Variable("YVar", twoResponses, 2)}, true, false},
  };
  for (const Case& c : cases) {
    const Selection selection = Of(c.series);
    bool sameNumber = false, sameSource = false;
    EXPECT_EQ(DataSeriesUtilities::HasYVariablesSelected(&selection, sameNumber, sameSource, true), c.found) << c.name;
    EXPECT_EQ(sameNumber, c.sameNumber) << c.name;
    EXPECT_TRUE(sameSource) << c.name;
  }

  // Contributions weighted by a response's coefficients count as Y
  // variables of any model; their responses are not compared.
  const auto contribution = [&](int yVar, ProjectVectorData::WeightType weight) {
    // Uses the model with one response, whose plain Y series were just shown not to count. What
    // makes these series count is the weight type.
    Data data = ComponentSeries("ContSc", plsNumber, 1, ProjectVector::ObservationsAndLoadings);
    data.weightType = weight;
    data.SetYVar(yVar);
    return data;
  };
  {
    const Selection selection =
        Of({contribution(1, Data::CoeffCS), contribution(2, Data::AbsCoeffCS)}, Selection::Normal, nullptr, nullptr,
           ProjectVector::ObservationsAndLoadings);
    bool sameNumber = false, sameSource = false;
    EXPECT_TRUE(DataSeriesUtilities::HasYVariablesSelected(&selection, sameNumber, sameSource, true));
    // The contributions are for responses 1 and 2, yet the numbers are reported as the same,
    // because for contributions the response plays no part in the comparison.
    EXPECT_TRUE(sameNumber);
    EXPECT_TRUE(sameSource);
    const Selection unweighted = Of({contribution(1, Data::VIP)}, Selection::Normal, nullptr, nullptr,
                                    ProjectVector::ObservationsAndLoadings);
    // The same contribution with a weight that does not come from a response's coefficients
    // selects no Y variable.
    EXPECT_FALSE(DataSeriesUtilities::HasYVariablesSelected(&unweighted, sameNumber, sameSource, true));
  }

  // The model's Y term of the series, and the Y variable offered for it.
  const Selection second = Of({Variable("YVar", twoResponses, 2)});
  const SelectedNumbers selected(&second);
  // The model with two responses was added last in this test, so it is the one at the back.
  const ProjectionModel* model = held.back();
  ASSERT_NE(model->GetYTerms(), nullptr);
  EXPECT_TRUE(selected.GetSelectedYTerm() == (*model->GetYTerms())[2]);
  EXPECT_EQ(DataSeriesUtilities::GetAnyYVar(&second, twoResponses), 2);
  // No series of the model: its default Y variable, which follows what was
  // remembered.
  const Selection none = Of({Variable("YVar", plsNumber, 1)});
  // This pair must surround the update. The first call sees the initial default 1; after the
  // update has stored the 2 from the other selection, the same question about the same series
  // gives 2.
  EXPECT_EQ(DataSeriesUtilities::GetAnyYVar(&none, twoResponses), 1);
  selected.UpdateDefaultSelectedItems();
  EXPECT_EQ(DataSeriesUtilities::GetAnyYVar(&none, twoResponses), 2);
  // A listed series of the model that keeps the default stops the search.
  ProjectUtilities::SetDefaultYVarIndex(*project, twoResponses, 1);
  const Selection unresolved =
      Of({Variable("YVar", twoResponses, Data::DefaultNumber), Variable("YVar", twoResponses, 2)});
  // The first series has no number of its own and falls back to the default, which was just reset
  // to 1. The second series would have given 2, so a result of 1 shows that it was never
  // consulted.
  EXPECT_EQ(DataSeriesUtilities::GetAnyYVar(&unresolved, twoResponses), 1);
}

TEST_F(SelectionQueriesTest, ComponentsOfTheSeries) {
  NCO2PLSModel* fitted = nullptr;
  // The pointer is only needed as an output argument; the test goes on with the model number,
  // where a positive value means the model was added.
  const int o2plsNumber = AddFittedO2PLS(&fitted);
  ASSERT_GT(o2plsNumber, 0);
  struct Case {
    const char* name;
    std::vector<Data> series;
    bool found;
    // The expected type is that of the first component series: with "to" before "t" it is the
    // orthogonal one, and the mixture does not spoil sameComponent, as both have number 1.
    ProjectVector::ComponentType type;
    // Component numbers match only within one model, so t 1 of two models is not the same
    // component. A distance next to a score of the same model and number counts as a different
    // source, and allCumulative needs every series to be cumulative, as in "distances". When
    // nothing is found, all three are true.
    bool sameComponent, sameSource, allCumulative;
  };
  const std::vector<Case> cases = {
      {"two scores", {ComponentSeries("t", plsNumber, 1), ComponentSeries("t", plsNumber, 2)}, true,
       ProjectVector::Predictive, false, true, false},
      {"same score", {ComponentSeries("t", plsNumber, 2), ComponentSeries("t", plsNumber, 2)}, true,
       ProjectVector::Predictive, true, true, false},
      {"two models", {ComponentSeries("t", plsNumber, 1), ComponentSeries("t", pcaNumber, 1)}, true,
       ProjectVector::Predictive, false, false, false},
      {"distances", {ComponentSeries("DModX", plsNumber, 2), ComponentSeries("DModX", plsNumber, 2)}, true,
       ProjectVector::Predictive, true, true, true},
      {"scores and distances", {ComponentSeries("DModX", plsNumber, 2), ComponentSeries("t", plsNumber, 2)}, true,
       ProjectVector::Predictive, true, false, false},
      {"orthogonal first", {ComponentSeries("to", o2plsNumber, 1), ComponentSeries("t", o2plsNumber, 1)}, true,
       ProjectVector::XSideOrthogonal, true, true, false},
      {"no components", {Variable("XVar", plsNumber, 1)}, false, ProjectVector::NoComponent, true, true, true},
  };
  for (const Case& c : cases) {
    const Selection selection = Of(c.series);
    // OSCComponent is not expected in any case, so a call that forgot to set the type would be
    // noticed.
    ProjectVector::ComponentType type = ProjectVector::OSCComponent;
    bool sameComponent = false, sameSource = false, allCumulative = false;
    EXPECT_EQ(DataSeriesUtilities::HasComponentsSelected(&selection, type, sameComponent, sameSource, allCumulative,
                                                         true),
              c.found)
        << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(sameComponent, c.sameComponent) << c.name;
    EXPECT_EQ(sameSource, c.sameSource) << c.name;
    EXPECT_EQ(allCumulative, c.allCumulative) << c.name;
  }
  // An X axis without components refuses the question, outputs untouched.
  const Data variable = Variable("XVar", plsNumber, 1);
  // The list does hold a score, so the refusal can only come from the variable on the X axis.
  const Selection selection = Of({ComponentSeries("t", plsNumber, 1)}, Selection::AxisX, &variable);
  ProjectVector::ComponentType type = ProjectVector::OSCComponent;
  bool sameComponent = false, sameSource = false, allCumulative = false;
  EXPECT_FALSE(
      DataSeriesUtilities::HasComponentsSelected(&selection, type, sameComponent, sameSource, allCumulative, true));
  EXPECT_EQ(type, ProjectVector::OSCComponent);
  EXPECT_FALSE(sameComponent || sameSource || allCumulative);
}

TEST_F(SelectionQueriesTest, ComponentsOfferedForAModel) {
  NCO2PLSModel* fitted = nullptr;
  const int o2plsNumber = AddFittedO2PLS(&fitted);
  ASSERT_GT(o2plsNumber, 0);
  const Data second = ComponentSeries("t", plsNumber, 2);
  const Selection selection = Of({ComponentSeries("t", plsNumber, 1), ComponentSeries("to", o2plsNumber, 1)},
                                 Selection::AxisX, &second);
  // The axis is asked before the list: its component 2 wins over the listed component 1. A series
  // answers only for its own model and component type, which is why the last two questions give
  // -1.
  EXPECT_EQ(DataSeriesUtilities::GetAnyComponent(&selection, plsNumber, ProjectVector::Predictive), 2);
  EXPECT_EQ(DataSeriesUtilities::GetAnyComponent(&selection, o2plsNumber, ProjectVector::XSideOrthogonal), 1);
  EXPECT_EQ(DataSeriesUtilities::GetAnyComponent(&selection, pcaNumber, ProjectVector::Predictive), -1);
  EXPECT_EQ(DataSeriesUtilities::GetAnyComponent(&selection, plsNumber, ProjectVector::XSideOrthogonal), -1);

  struct Case {
    const char* name;
    std::vector<Data> series;
    int expected;
  };
  const std::vector<Case> cases = {
      {"scores", {ComponentSeries("t", plsNumber, 1), ComponentSeries("t", plsNumber, 2)}, 2},
      // The last component, resolved against the model.
      {"distance to the last", {ComponentSeries("DModX", pcaNumber, -1)}, 3},
      // A series computed at a model size counts the model's components.
      {"predicted response", {Variable("YVar", plsNumber, 1)}, 2},
      {"variable", {Variable("XVar", pcaNumber, 1)}, 0},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    const Selection of = Of(c.series);
    // The largest component wins over the listed order. A selection without components gives 0
    // here, unlike GetAnyComponent, which answers -1 when it finds none.
    EXPECT_EQ(DataSeriesUtilities::GetMaxComponent(&of, ProjectVector::Predictive), c.expected) << c.name;
  }
}

// ---------------------------------------------------------------- columns

TEST_F(SelectionQueriesTest, SelectedAndUnselectedColumns) {
  // Takes the column IDs of a real score series, so the functions are tested on columns the
  // project itself creates.
  const ColumnIDs ids = ProjectDataUtilities::CreateProjectData(project.Get())
                            .GetColumnIDs(ComponentSeries("t", plsNumber, 1).ToStdString(project.Get()),
                                          ProjectVector::VariablesAndScores);
  const int n = ids.Size();
  // At least four columns are needed so that the "short" case, which shows two, still hides
  // several, and the odd and even halves each have more than one column to keep in order.
  ASSERT_GT(n, 3);
  // Builds the expected result. Reduce changes the object it is called on, so each call works on
  // its own copy of the full list. Positions count from 1.
  const auto reduced = [&](const std::vector<int>& positions) {
    ColumnIDs copy(ids);
    ColumnIDs::Positions keep;
    for (int p : positions) keep.push_back(p);
    copy.Reduce(keep);
    return copy;
  };
  std::vector<int> all;
  for (int p = 1; p <= n; ++p) all.push_back(p);
  std::vector<int> odd, even;
  for (int p = 1; p <= n; ++p) (p % 2 ? odd : even).push_back(p);

  struct Case {
    const char* name;
    std::vector<bool> flags;
    std::vector<int> shown, hidden;
  };
  std::vector<bool> alternate;
  // The flags count from 0 and the positions from 1, so the first flag belongs to position 1. With
  // n = 5 the flags are true, false, true, false, true, which shows 1, 3, 5 and hides 2, 4.
  for (int p = 1; p <= n; ++p) alternate.push_back(p % 2 == 1);
  const std::vector<Case> cases = {
      {"all", std::vector<bool>(static_cast<std::size_t>(n), true), all, {}},
      {"none", std::vector<bool>(static_cast<std::size_t>(n), false), {}, all},
      {"alternate", alternate, odd, even},
      // Columns beyond the flags count as hidden.
      {"short", {true, true}, {1, 2}, std::vector<int>(all.begin() + 2, all.end())},
      {"no flags", {}, {}, all},
  };
  for (const Case& c : cases) {
    BoolVector flags;
    for (bool flag : c.flags) flags.push_back(flag);
    // The two results split the columns between them, each in the original order. A side with no
    // columns is returned as null, not as an empty list, so callers have to check before using it.
    const std::unique_ptr<ColumnIDs> shown = DataSeriesUtilities::GetSelectedColumnIDs(ids, flags);
    const std::unique_ptr<ColumnIDs> hidden = DataSeriesUtilities::GetUnselectedColumnIDs(&ids, flags);
    if (c.shown.empty()) {
      EXPECT_EQ(shown, nullptr) << c.name;
    } else {
      ASSERT_NE(shown, nullptr) << c.name;
      EXPECT_TRUE(shown->HasSameColumnsInOrder(reduced(c.shown))) << c.name;
    }
    if (c.hidden.empty()) {
      EXPECT_EQ(hidden, nullptr) << c.name;
    } else {
      ASSERT_NE(hidden, nullptr) << c.name;
      EXPECT_TRUE(hidden->HasSameColumnsInOrder(reduced(c.hidden))) << c.name;
    }
  }
  // All flags are set, so the null results below are due to the columns: the first call gets no
  // list at all, the second a list without columns, for which surplus flags do no harm.
  const BoolVector any(n, true);
  EXPECT_EQ(DataSeriesUtilities::GetUnselectedColumnIDs(nullptr, any), nullptr);
  EXPECT_EQ(DataSeriesUtilities::GetSelectedColumnIDs(ColumnIDs(project.Get()), any), nullptr);
}

}  // namespace selectionqueriestest
