// Stepping a selection to the next or previous component, X term, Y term,
// variable or observation: which targets move, where each stops, and that
// a target that cannot move is left alone without telling the listeners.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/DataSeriesStepping.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectDataSeriesListener.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace dataseriessteppingtest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using Ids = NCIntegralVector<unsigned long, 0>;
using namespace DataSeriesUtilities;
using selectiontest::Prototype;

// Counts the changes of the series the selection tells its listeners of.
class ChangeCounter : public SelectDataSeriesListener {
public:
  // Each call adds one, whichever target moved, so the counter tells how many announcements came
  // and not where. Which target moved is checked separately in Run by reading the three targets.
  void OnChangedProjectData() override { ++changes; }
  int changes = 0;
};

// What a case reads of a series after the step.
enum class Field { Predictive, OSC, Number, YVar };

// Brings four differently typed readings to one signed integer, so that a single expected column
// in the case table serves them. The signed type matters because component -1 is a real value
// there. YVar reads the response a contribution refers to, which is kept apart from the series'
// own number.
std::int64_t Read(const Data& data, Field field) {
  switch (field) {
    case Field::Predictive:
      return data.GetComponent(ProjectVector::Predictive, false);
    case Field::OSC:
      return data.GetComponent(ProjectVector::OSCComponent, false);
    case Field::Number:
      return static_cast<std::int64_t>(data.GetNumber(nullptr));
    case Field::YVar:
      return data.yVar;
  }
  return 0;
}

// Run lists its three targets in this same order. A new place needs an entry both there and in
// NameOf, which calls whatever is neither axis "series".
enum class Where { XAxis, YAxis, Series };

const char* NameOf(Where where) {
  return where == Where::XAxis ? "X axis" : where == Where::YAxis ? "Y axis" : "series";
}

using Step = std::function<void(Selection*)>;

// The table rows fill this struct by position, so the order of the members is part of every row.
// Inserting a member anywhere but at the end shifts the values of the existing rows.
struct Case {
  std::string what;
  Data start;
  Where where;     // the one target the step is aimed at
  // The function wrapper lets one table hold component, X term, Y term, variable and observation
  // steps, which are different types. The signature has no result, so a step shows its effect
  // through the selection and its listeners.
  Step step;
  Field field;
  // For a step that must not happen this is the start value again, which Run then also expects of
  // the two other targets.
  std::int64_t expected;  // the target's value afterwards
  // A target that moves is worth 1 and one that stays is worth 0. The count of 0 is what tells
  // "left alone" from "set again to the same value", since the value read back is the same in
  // both.
  int changes;     // changes the listeners hear of; -1 not checked
};

// Supplies the start series for the cases and the common procedure that steps one and checks it.
// The helpers return series by value, so a case can change its copy without touching another case.
class DataSeriesSteppingTest : public selectiontest::SelectionModelsFixture {
protected:
  Data ModelSeries(const char* id, int model, ProjectVector::VectorTypeEnum vectorType) const {
    return SeriesOfModel(id, model, vectorType);
  }

  // The component may be -1, which stands for the model's last component. The cases use that as an
  // ordinary start value.
  Data Scores(int model, int component) const {
    Data data = ModelSeries("t", model, ProjectVector::VariablesAndScores);
    data.SetComponent(ProjectVector::Predictive, component);
    return data;
  }

  // What the number means depends on the series type: for the X and Y variable series it is the
  // position of a term, counted from 1, while for the observation series it is an observation
  // identifier.
  Data Numbered(const char* id, int model, ProjectVector::VectorTypeEnum vectorType, unsigned number) const {
    Data data = ModelSeries(id, model, vectorType);
    data.SetNumber(number);
    return data;
  }

  // A series of a dataset (dataSet 1 or more) or of the prediction set.
  static Data Item(const char* id, ProjectVector::VectorTypeEnum vectorType, int dataSet, unsigned long number) {
    // There is no separate flag for the prediction set: a dataSet of 0 selects it. The same 0 is
    // then passed on as the dataset number of the series.
    const int dataType = dataSet > 0 ? ProjectVector::DataSet : ProjectVector::PredictionSet;
    return selectiontest::ItemSeries(id, vectorType, dataType, static_cast<Data::Number>(number), dataSet);
  }

  // Column identifiers of some of the model's X terms (positions from 1).
  std::unique_ptr<ColumnIDs> XTermColumns(int model, const std::vector<int>& positions) const {
    const ColumnTerms& all = *Held(model).GetXTerms();
    ColumnTerms some;
    // Terms are taken in the order of the positions given, and that order becomes the column order
    // a restricted step walks. Positions {1, 3, 4} therefore make C the second column although it
    // is the third X term.
    for (int p : positions) some.AppendTerm(all[p]);
    // The steps receive this object as a plain pointer, so the caller has to keep the owner until
    // its last restricted step has run.
    return std::make_unique<ColumnIDs>(some, project.Get(), model);
  }

  // Runs a case: the start series stands on the X axis, the Y axis and as
  // the one listed series; only the aimed-at target may change.
  void Run(const Case& c) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh selection, so a target moved by one case cannot be the start of the
    // next.
    Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
    // Both axes are needed because the start series is put on each of them, even when the step is
    // aimed at the list.
    selection.SetMode(Selection::AxisXY);
    selection.SetXAxis(c.start);
    selection.SetYAxis(c.start);
    // A failed ASSERT leaves Run but not the test that called it, so the remaining cases still
    // run. It stands before the listener is added, so nothing has to be detached on this way out.
    ASSERT_TRUE(selection.AddSeries(c.start, true));
    ChangeCounter counter;
    // Attached after the axes and the series are in place; otherwise the setup itself could be
    // counted as changes.
    selection.AddListener(&counter);
    // Stands between attaching the counter and the step, so the cases that expect 0 changes also
    // need this call to announce nothing.
    selection.SetUpdateSelectObjects(true);

    c.step(&selection);

    // Read from the case and not from the selection, which the step has already changed. It holds
    // for all three targets because each was set from c.start.
    const std::int64_t before = Read(c.start, c.field);
    // The entries must stay parallel to places below, since the loop pairs them by index. Listed
    // series are counted from 1, so GetSeries(1) is the one series added above.
    const Data* targets[] = {&selection.GetXAxis(), &selection.GetYAxis(), &selection.GetSeries(1)};
    const Where places[] = {Where::XAxis, Where::YAxis, Where::Series};
    // For the case "on the Y axis" with X term 2, the Y axis must read 3 while the X axis and the
    // listed series must still read 2. A step that ignores its target flags fails on the other
    // two.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Read(*targets[k], c.field), places[k] == c.where ? c.expected : before) << NameOf(places[k]);
    if (c.changes >= 0) {
      EXPECT_EQ(counter.changes, c.changes);
    }
    // The counter is declared after the selection and is therefore destroyed before it. Detaching
    // it here keeps the selection from holding a pointer to a destroyed listener. The checks above
    // are EXPECTs, which do not return, so this line is reached after a failed comparison too.
    selection.RemoveListener(&counter);
  }
};

// One table covers the kinds of step. For each there is a move, a stop at an end, and in several
// groups a series the step does not apply to. The locals before the table fetch real identifiers,
// so the expected numbers are read from the project and not written by hand.
TEST_F(DataSeriesSteppingTest, EachTargetStepsToItsNeighbourAndStopsAtItsEnd) {
  // The Y term cases need a model with two responses, because with a single one there would be no
  // neighbour to step to.
  const int twoResponses = AddTwoResponseModel();
  ASSERT_GT(twoResponses, 0);

  // Three of the PLS model's four X terms: A, C, D.
  const std::unique_ptr<ColumnIDs> restriction = XTermColumns(plsNumber, {1, 3, 4});

  // This series is looked up with a null model, so there is no model whose component count could
  // bound the step. The cases pass the maximum 3 to the step instead: component 2 goes to 3, and 3
  // stays.
  Data osc;
  osc.SetProjectVector(Prototype("OSC-t", ProjectVector::VariablesAndScores, ProjectVector::SpectralFilter, nullptr));
  ASSERT_NE(osc.GetProjectVector(), nullptr);
  // Copies the prepared series on each call, so setting the component leaves osc itself unchanged
  // for the next case.
  const auto oscAt = [&](int component) {
    Data data = osc;
    data.SetComponent(ProjectVector::OSCComponent, component);
    return data;
  };
  // A contribution series refers to a response through yVar. The Y term steps are expected to move
  // that value, and these cases therefore read Field::YVar and not the number: from Y1 to Y2 it
  // goes 1 to 2.
  const auto contribution = [&](int yVar) {
    Data data = ModelSeries("ContSc", twoResponses, ProjectVector::ObservationsAndLoadings);
    data.weightType = Data::CoeffCS;
    data.SetYVar(yVar);
    return data;
  };

  // The numbers of the data the item series run over.
  const projecttest::DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  // Copied by value, as are the other identifier lists below. They are indexed from 1, so
  // variables[2] is the second variable, and the values are identifiers, not positions.
  const Ids variables = *primary->GetVarIDs();
  const Ids observations = *primary->GetObsIDs();
  // The case "dataset variable 2 to 3" reads the third entry, so a shorter list must end the test
  // here and not be indexed past its end.
  ASSERT_GE(variables.Size(), 3);
  // The observed and the predicted series step through different lists: XObsRes through the
  // model's workset observations, XObsResPS through the observations of its predictions.
  const Ids workset = *Held(plsNumber).GetObsIDs();
  const OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>> predictions(
      static_cast<const NCProject&>(*project).GetPredictions(plsNumber, true));
  ASSERT_NE(predictions.Get(), nullptr);
  const Ids predicted = *predictions->GetObsIDs();
  // The step back among the predicted observations starts at entry 2 and must land on entry 1. The
  // prediction set cases below need two entries for the same reason.
  ASSERT_GE(predicted.Size(), 2);
  const OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>> predSet(
      static_cast<const NCProject&>(*project).GetPredSet());
  ASSERT_NE(predSet.Get(), nullptr);
  const Ids setVariables = *predSet->GetVarIDs();
  const Ids setObservations = *predSet->GetObsIDs();
  ASSERT_GE(setVariables.Size(), 2);
  ASSERT_GE(setObservations.Size(), 2);
  // With indexing from 1 the size is also the index of the last entry, which is where a step
  // forward has to stop.
  const int lastVariable = variables.Size();
  const int lastObservation = workset.Size();

  // The flag false aims at the listed series and true at the X axis. The last argument is a
  // maximum; with -1 the end comes from the series' own model, three components for the PCA model.
  const SelectNextComponent nextComponent(ProjectVector::Predictive, false, -1);
  // The third argument is the lowest component the step may reach, and -1 leaves it at the first.
  // One case passes 2 there and expects component 2 to stay although component 1 exists.
  const SelectPrevComponent prevComponent(ProjectVector::Predictive, false, -1, -1);
  // The target comes from a flag, the null pointer means no restriction, and the step then walks
  // the model's own X terms.
  const Step nextXTerm = SelectNextXVar(CheckSeries, nullptr, -1);
  const Step prevXTerm = SelectPrevXVar(CheckSeries, nullptr, -1);
  // A position of 1 or more is taken as the place among the restriction columns. With 0 or -1 the
  // place is found by looking up the series' own term. From position 1 the next column is C, so X
  // term 1 becomes 3 and skips B.
  const auto nextInRestriction = [&](int position) -> Step {
    return SelectNextXVar(CheckSeries, restriction.get(), position);
  };
  // Position 2 of the columns A, C, D goes back to A, so the number changes from 3 to 1 and not to
  // 2.
  const auto prevInRestriction = [&](int position) -> Step {
    return SelectPrevXVar(CheckSeries, restriction.get(), position);
  };
  const Step nextYTerm = SelectNextYVar(CheckSeries, nullptr);
  const Step prevYTerm = SelectPrevYVar(CheckSeries, nullptr);
  // Numbers 1 to 4 stand for the terms A to D. The case with 7 shows that a number outside them is
  // left as it is and not pulled back to the last term.
  const auto xVar = [&](unsigned number) {
    return Numbered("XVar", plsNumber, ProjectVector::VariablesAndScores, number);
  };
  // Belongs to the two-response model; the PLS model of the X term cases has one Y term and could
  // not show a move.
  const auto yVar = [&](unsigned number) {
    return Numbered("YVar", twoResponses, ProjectVector::VariablesAndScores, number);
  };
  // The number is an observation identifier taken from the lists above. The id decides which of
  // the two lists, workset or predictions, the step has to search.
  const auto xObs = [&](const char* id, unsigned long number) {
    return Numbered(id, plsNumber, ProjectVector::ObservationsAndLoadings, static_cast<unsigned>(number));
  };

  // In each row the start series comes first, then the target and the step aimed at it, then what
  // is read, expected and counted. Rows with an equal start and expected value are the stops. Rows
  // such as "a series that counts no X terms" check that a step of one kind leaves a series of
  // another kind alone.
  const std::vector<Case> cases = {
      // Components: past the last comes -1 ("the last"), and back.
      {"component 3 of 3 steps to -1", Scores(pcaNumber, 3), Where::Series, nextComponent, Field::Predictive, -1, 1},
      // The step is taken again, to the same -1; whether it is announced
      // is not what matters.
      {"-1 stays -1", Scores(pcaNumber, -1), Where::Series, nextComponent, Field::Predictive, -1, -1},
      {"-1 steps back to 3", Scores(pcaNumber, -1), Where::Series, prevComponent, Field::Predictive, 3, 1},
      {"component 1 to 2", Scores(pcaNumber, 1), Where::Series, nextComponent, Field::Predictive, 2, 1},
      {"component 2 back to 1", Scores(pcaNumber, 2), Where::Series, prevComponent, Field::Predictive, 1, 1},
      {"the first component does not go back", Scores(pcaNumber, 1), Where::Series, prevComponent,
       Field::Predictive, 1, 0},
      {"a given minimum stops the step back", Scores(pcaNumber, 2), Where::Series,
       SelectPrevComponent(ProjectVector::Predictive, false, 2, -1), Field::Predictive, 2, 0},
      {"on the X axis", Scores(pcaNumber, 1), Where::XAxis, SelectNextComponent(ProjectVector::Predictive, true, -1),
       Field::Predictive, 2, 1},
      {"another kind of component", Scores(pcaNumber, 1), Where::Series,
       SelectNextComponent(ProjectVector::XSideOrthogonal, false, -1), Field::Predictive, 1, 0},
      {"OSC component 2 of 3", oscAt(2), Where::Series, SelectNextComponent(ProjectVector::OSCComponent, false, 3),
       Field::OSC, 3, 1},
      {"OSC stops at the maximum", oscAt(3), Where::Series,
       SelectNextComponent(ProjectVector::OSCComponent, false, 3), Field::OSC, 3, 0},

      // X terms A, B, C, D of the PLS model.
      {"X term 2 to 3", xVar(2), Where::Series, nextXTerm, Field::Number, 3, 1},
      {"the last X term stays", xVar(4), Where::Series, nextXTerm, Field::Number, 4, 0},
      {"X term 3 back to 2", xVar(3), Where::Series, prevXTerm, Field::Number, 2, 1},
      {"the first X term stays", xVar(1), Where::Series, prevXTerm, Field::Number, 1, 0},
      {"a number beyond the terms stays", xVar(7), Where::Series, nextXTerm, Field::Number, 7, 0},
      {"on the X axis", xVar(2), Where::XAxis, SelectNextXVar(CheckXAxis, nullptr, -1), Field::Number, 3, 1},
      {"on the Y axis", xVar(2), Where::YAxis, SelectNextXVar(CheckYAxis, nullptr, -1), Field::Number, 3, 1},
      {"back on the Y axis", xVar(3), Where::YAxis, SelectPrevXVar(CheckYAxis, nullptr, -1), Field::Number, 2, 1},
      {"a series that counts no X terms", Scores(plsNumber, 1), Where::Series, nextXTerm, Field::Predictive, 1, 0},
      // Restricted to A, C, D: by position among the restriction columns.
      {"position 1 goes to the second column", xVar(1), Where::Series, nextInRestriction(1), Field::Number, 3, 1},
      {"position 3 of 3 stays", xVar(4), Where::Series, nextInRestriction(3), Field::Number, 4, 0},
      {"position 2 goes back to the first column", xVar(3), Where::Series, prevInRestriction(2), Field::Number, 1,
       1},
      {"position 1 does not go back", xVar(1), Where::Series, prevInRestriction(1), Field::Number, 1, 0},
      // ... or from the series' own term.
      {"A to C", xVar(1), Where::Series, nextInRestriction(0), Field::Number, 3, 1},
      {"D back to C", xVar(4), Where::Series, prevInRestriction(-1), Field::Number, 3, 1},
      {"D is the last column", xVar(4), Where::Series, nextInRestriction(0), Field::Number, 4, 0},
      {"B is not among the columns", xVar(2), Where::Series, nextInRestriction(0), Field::Number, 2, 0},

      // Y terms Y1, Y2, and the Y variable of a contribution.
      {"Y term 1 to 2", yVar(1), Where::Series, nextYTerm, Field::Number, 2, 1},
      {"the last Y term stays", yVar(2), Where::Series, nextYTerm, Field::Number, 2, 0},
      {"Y term 2 back to 1", yVar(2), Where::Series, prevYTerm, Field::Number, 1, 1},
      {"on the X axis", yVar(1), Where::XAxis, SelectNextYVar(CheckXAxis, nullptr), Field::Number, 2, 1},
      {"contribution to Y1 goes to Y2", contribution(1), Where::Series, nextYTerm, Field::YVar, 2, 1},
      {"contribution to Y2 goes back to Y1", contribution(2), Where::Series, prevYTerm, Field::YVar, 1, 1},
      {"contribution to Y1 does not go back", contribution(1), Where::Series, prevYTerm, Field::YVar, 1, 0},

      // Variables and observations of a dataset, the prediction set and a
      // model's workset and predictions.
      {"dataset variable 2 to 3", Item("VarDS", ProjectVector::VariablesAndScores, 1, variables[2]), Where::Series,
       SelectNextVariable(), Field::Number, static_cast<std::int64_t>(variables[3]), 1},
      {"the last dataset variable stays",
       Item("VarDS", ProjectVector::VariablesAndScores, 1, variables[lastVariable]), Where::Series,
       SelectNextVariable(), Field::Number, static_cast<std::int64_t>(variables[lastVariable]), 0},
      {"dataset variable 2 back to 1", Item("VarDS", ProjectVector::VariablesAndScores, 1, variables[2]),
       Where::Series, SelectPrevVariable(), Field::Number, static_cast<std::int64_t>(variables[1]), 1},
      {"a variable the dataset lacks stays", Item("VarDS", ProjectVector::VariablesAndScores, 1, 987654),
       Where::Series, SelectPrevVariable(), Field::Number, 987654, 0},
      {"on the X axis", Item("VarDS", ProjectVector::VariablesAndScores, 1, variables[1]), Where::XAxis,
       SelectNextVariable(true), Field::Number, static_cast<std::int64_t>(variables[2]), 1},
      {"prediction-set variable", Item("VarPS", ProjectVector::VariablesAndScores, 0, setVariables[1]),
       Where::Series, SelectNextVariable(), Field::Number, static_cast<std::int64_t>(setVariables[2]), 1},
      {"dataset observation", Item("ObsDS", ProjectVector::ObservationsAndLoadings, 1, observations[1]),
       Where::Series, SelectNextObservation(), Field::Number, static_cast<std::int64_t>(observations[2]), 1},
      {"prediction-set observation", Item("ObsPS", ProjectVector::ObservationsAndLoadings, 0, setObservations[2]),
       Where::Series, SelectPrevObservation(), Field::Number, static_cast<std::int64_t>(setObservations[1]), 1},
      {"observed: workset observation", xObs("XObsRes", workset[1]), Where::Series, SelectNextObservation(),
       Field::Number, static_cast<std::int64_t>(workset[2]), 1},
      {"observed: the last workset observation stays", xObs("XObsRes", workset[lastObservation]), Where::Series,
       SelectNextObservation(), Field::Number, static_cast<std::int64_t>(workset[lastObservation]), 0},
      {"predicted: predicted observation", xObs("XObsResPS", predicted[2]), Where::Series, SelectPrevObservation(),
       Field::Number, static_cast<std::int64_t>(predicted[1]), 1},
      {"predicted: the first stays", xObs("XObsResPS", predicted[1]), Where::Series, SelectPrevObservation(),
       Field::Number, static_cast<std::int64_t>(predicted[1]), 0},
      {"an X term is no variable of the data", xVar(2), Where::Series, SelectNextVariable(), Field::Number, 2, 0},
  };
  // A failed check is reported with the text of its case through the trace in Run, and the loop
  // goes on to the next row.
  for (const Case& c : cases) Run(c);
}

// Every target steps by itself: one already at its end keeps its value
// while the others move.
TEST_F(DataSeriesSteppingTest, TargetsAtTheirEndStayWhileTheOthersMove) {
  Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  selection.SetMode(Selection::AxisX);
  // X term 4 is the last of the PLS model. This series is the one that cannot move, while two
  // copies of term 2 stand on the X axis and in the list.
  Data last = Numbered("XVar", plsNumber, ProjectVector::VariablesAndScores, 4);
  Data second = Numbered("XVar", plsNumber, ProjectVector::VariablesAndScores, 2);
  selection.SetXAxis(second);
  ASSERT_TRUE(selection.AddSeries(last, true));
  ASSERT_TRUE(selection.AddSeries(second, true));
  // The flags combine, so one step reaches the X axis and the listed series together. From 2, 4
  // and 2 the expected result is 3, 4 and 3: the stop of the first listed series must not end the
  // walk before the second.
  SelectNextXVar(CheckXAxis | CheckSeries, nullptr, -1)(&selection);
  EXPECT_EQ(selection.GetXAxis().GetNumber(nullptr), 3u);
  EXPECT_EQ(selection.GetSeries(1).GetNumber(nullptr), 4u);
  EXPECT_EQ(selection.GetSeries(2).GetNumber(nullptr), 3u);

  // Components of models of different sizes: the PLS model has two.
  Selection scores(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  // Both series start at component 2, which has a successor in the three-component PCA model and
  // is the last in the PLS model.
  ASSERT_TRUE(scores.AddSeries(Scores(pcaNumber, 2), true));
  ASSERT_TRUE(scores.AddSeries(Scores(plsNumber, 2), true));
  // The end is judged for each series by its own model: PCA goes from 2 to 3, PLS from 2 to -1.
  SelectNextComponent(ProjectVector::Predictive, false, -1)(&scores);
  EXPECT_EQ(scores.GetSeries(1).GetComponent(ProjectVector::Predictive, false), 3);
  EXPECT_EQ(scores.GetSeries(2).GetComponent(ProjectVector::Predictive, false), -1);
  // Going back, -1 is resolved against the model of the series, so the PLS series returns to 2.
  // The PCA series goes from 3 to 2, and both are where they started.
  SelectPrevComponent(ProjectVector::Predictive, false, -1, -1)(&scores);
  EXPECT_EQ(scores.GetSeries(1).GetComponent(ProjectVector::Predictive, false), 2);
  EXPECT_EQ(scores.GetSeries(2).GetComponent(ProjectVector::Predictive, false), 2);
}

// The series a transformation subtracts (and divides by) follow the
// component steps of the selection.
TEST_F(DataSeriesSteppingTest, ReferenceSeriesOfTheTransformationFollowComponentSteps) {
  // A row gives the two reference series before the step and their predictive components after it.
  // The listed series is the same in every row and is not part of it.
  struct TransformationCase {
    const char* what;
    TransformationData::TransformationType type;
    Data subtracted;
    Data divisor;
    int subtractedAfter;  // predictive component after a next step
    int divisorAfter;
  };
  // A dataset variable has no component to step. Used as divisor, it checks that the pair moves
  // together or not at all: the subtracted series stays at 1 although it could have gone to 2.
  Data variable;
  variable.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  variable.SetDataSet(1);
  // In the second row the pair starts at 1 and 3. A next step gives 2 for the subtracted series
  // and -1 for the divisor, which was at the last of three components.
  const std::vector<TransformationCase> cases = {
      {"subtract", TransformationData::SubtractVector, Scores(pcaNumber, 1), Data(), 2, -1},
      {"subtract and divide", TransformationData::SubtractAndDivideVector, Scores(pcaNumber, 1),
       Scores(pcaNumber, 3), 2, -1},
      // A divisor that has no component keeps both where they are.
      {"a divisor without components", TransformationData::SubtractAndDivideVector, Scores(pcaNumber, 1), variable,
       1, variable.GetComponent(ProjectVector::Predictive, false)},
      // Other transformations keep their series as they are.
      {"cross-correlation", TransformationData::CrossCorrelation, Scores(pcaNumber, 1), Data(), 1, -1},
  };
  for (const TransformationCase& c : cases) {
    SCOPED_TRACE(c.what);
    Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
    ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 1), true));
    TransformationData transformation;
    transformation.SetTransformationType(c.type);
    // The series set here is the one read back below through GetSubtractVector. The
    // cross-correlation row sets it in the same way, and there it has to stay at 1.
    transformation.SetCrossVector(c.subtracted);
    transformation.GetDivideVector() = c.divisor;
    // Handed over after type, subtracted series and divisor are filled in, so the selection has
    // the complete transformation before the step.
    selection.SetTransformationData(transformation);
    SelectNextComponent(ProjectVector::Predictive, false, -1)(&selection);
    // The listed series moves from 1 to 2 in every row, so a reference series that stays is not
    // explained by a step that did nothing.
    EXPECT_EQ(selection.GetSeries(1).GetComponent(ProjectVector::Predictive, false), 2);
    const TransformationData& after = selection.GetTransformationData();
    EXPECT_EQ(after.GetSubtractVector().GetComponent(ProjectVector::Predictive, false), c.subtractedAfter);
    // The divisor is compared just for the type that divides. In the other rows divisorAfter is
    // not looked at.
    if (c.type == TransformationData::SubtractAndDivideVector) {
      EXPECT_EQ(after.GetDivideVector().GetComponent(ProjectVector::Predictive, false), c.divisorAfter);
    }
  }
  // And back.
  Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  // This selection has no listed series, so the step has to reach the transformation without one.
  // The subtracted series goes from 2 to 1 and the divisor from -1, the last of three, to 3.
  TransformationData transformation;
  transformation.SetTransformationType(TransformationData::SubtractAndDivideVector);
  transformation.SetCrossVector(Scores(pcaNumber, 2));
  transformation.GetDivideVector() = Scores(pcaNumber, -1);
  selection.SetTransformationData(transformation);
  SelectPrevComponent(ProjectVector::Predictive, false, -1, -1)(&selection);
  EXPECT_EQ(selection.GetTransformationData().GetSubtractVector().GetComponent(ProjectVector::Predictive, false), 1);
  EXPECT_EQ(selection.GetTransformationData().GetDivideVector().GetComponent(ProjectVector::Predictive, false), 3);
}

// A lag series counts the unlagged mothers of the model's lagged terms;
// with a restriction both directions look its term up among them.
TEST_F(DataSeriesSteppingTest, LagSeriesStepAmongTheMothersOfTheLaggedTerms) {
  // The model is built so that its X terms and the mothers of its lagged terms are different
  // lists. Without that difference, counting the wrong list would give the same numbers.
  const NCDataMatrix<float> table = projecttest::LagTable();
  const projecttest::LabelledRows rows = projecttest::RowsOfTable(table, "r");
  NCProject* target = project.Get();
  // X terms v, u lagged 1, v lagged 1: the mothers are u and v, and the
  // second X term is no mother.
  const int lagged = AddTableModel("Lagged", ModelTypeE::PLSModel, {"yield", "u", "v"}, rows.ids, rows.values, true,
                                   [&](WorksetSpec& spec) {
                                     // Observations are kept from row 2 on. A term lagged by 1
                                     // takes its value from the row before, which row 1 does not
                                     // have.
                                     NCIntegralVector<int, -99> kept;
                                     for (int i = 2; i <= table.SizeRows(); ++i) kept.push_back(i);
                                     spec.SetObservations(&kept);
                                     // Both mothers are read before the term is removed, because
                                     // the removal shifts the positions: afterwards the first X
                                     // term is v.
                                     const Ids u = spec.GetModelTerm(BlockE::XBlock, 1)->GetMotherVariables();
                                     const Ids v = spec.GetModelTerm(BlockE::XBlock, 2)->GetMotherVariables();
                                     ASSERT_TRUE(spec.RemoveTerm(1));
                                     // Adding u first and v second fixes the term order as v,
                                     // lagged u, lagged v. Each lag list holds the single lag 1.
                                     for (const Ids* mother : {&u, &v}) {
                                       NCIntegralVector<int, -99> one;
                                       one.push_back(1);
                                       spec.AddTerm(new ModelTerm(mother, &one, target->GetVariables()),
                                                    BlockE::XBlock);
                                     }
                                   });
  ASSERT_GT(lagged, 0);
  const OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>> model(
      static_cast<const NCProject&>(*project).GetModel(lagged));
  ASSERT_NE(model.Get(), nullptr);
  // The expected list is u, v. The next lines confirm it before any step is tried, so a change in
  // how the model is built shows up as a failed premise and not as a wrong step.
  const std::unique_ptr<ColumnTerms> mothers = model->GetXTerms()->GetLaggedColumnTermMothers();
  ASSERT_EQ(mothers->Size(), 2);
  ASSERT_EQ(std::string((*mothers)[1].GetName(project->GetVariables(), 1)), "u");
  const std::string second = (*mothers)[2].GetName(project->GetVariables(), 1);
  // The second X term is the lagged u and the second mother is v. Their names must differ, or
  // number 2 would mean the same in both lists and the cases could not tell them apart.
  ASSERT_NE(std::string((*model->GetXTerms())[2].GetName(project->GetVariables(), 1)), second);
  const ColumnIDs restriction(*mothers, project.Get(), lagged);

  struct LagCase {
    const char* what;
    unsigned from;
    Step step;
    unsigned to;
  };
  // The numbers are positions among the two mothers. "The last mother stays" is the telling row:
  // the model has three X terms, so a step counting those would move 2 to 3. The restricted rows
  // pass position 0, which makes the step find the place from the series' own term.
  const std::vector<LagCase> cases = {
      {"next mother", 1, SelectNextXVar(CheckSeries, nullptr, -1), 2},
      {"the last mother stays", 2, SelectNextXVar(CheckSeries, nullptr, -1), 2},
      {"previous mother", 2, SelectPrevXVar(CheckSeries, nullptr, -1), 1},
      {"u to v among the columns", 1, SelectNextXVar(CheckSeries, &restriction, 0), 2},
      {"v back to u among the columns", 2, SelectPrevXVar(CheckSeries, &restriction, 0), 1},
  };
  for (const LagCase& c : cases) {
    SCOPED_TRACE(c.what);
    Data data = ModelSeries("pLag", lagged, ProjectVector::FLag);
    data.SetNumber(c.from);
    Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
    ASSERT_TRUE(selection.AddSeries(data, true));
    c.step(&selection);
    EXPECT_EQ(selection.GetSeries(1).GetNumber(nullptr), c.to);
  }
}

// A restriction column whose name the series' model lacks is no step to
// the default term.
TEST_F(DataSeriesSteppingTest, ARestrictionColumnTheModelLacksIsNoStep) {
  // Columns named after the responses Y1 and Y2 of another model, which
  // the PLS model has no X term of.
  const int twoResponses = AddTwoResponseModel();
  ASSERT_GT(twoResponses, 0);
  const PredictiveModel* predictive = Held(twoResponses).GetPredictiveModel();
  ASSERT_NE(predictive, nullptr);
  // The columns come from another model's responses. They are a valid restriction in themselves,
  // but their names match no X term of the PLS model.
  const ColumnIDs restriction(*predictive->GetYTerms(), project.Get(), twoResponses);
  ASSERT_EQ(restriction.Size(), 2);
  Selection selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(selection.AddSeries(Numbered("XVar", plsNumber, ProjectVector::VariablesAndScores, 1), true));
  // Position 1 of 2 does have a next column, so the step gets as far as looking for Y2 in the
  // series' model. The search fails, and the number must stay 1.
  SelectNextXVar(CheckSeries, &restriction, 1)(&selection);
  EXPECT_EQ(selection.GetSeries(1).GetNumber(nullptr), 1u);
}

// A plot whose model is deleted under it: the step finds nothing to step
// through and leaves the series, and the project tells the user nothing.
TEST_F(DataSeriesSteppingTest, ASeriesOfADeletedModelIsNoStepAndNoMessage) {
  const int doomed = AddTwoResponseModel();
  ASSERT_GT(doomed, 0);
  // Taken as a plain value before the deletion, since the model's list cannot be asked afterwards.
  // It is both the start and the expected number of the observation series.
  const unsigned long first = (*Held(doomed).GetObsIDs())[1];
  std::vector<std::unique_ptr<Selection>> selections;
  // The two ids reach the deleted model by different ways, one through its workset observations
  // and one through its predictions. Each has to cope with the missing model by itself.
  for (const char* id : {"XObsRes", "XObsResPS"}) {
    selections.push_back(
        std::make_unique<Selection>(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed));
    ASSERT_TRUE(selections.back()->AddSeries(
        Numbered(id, doomed, ProjectVector::ObservationsAndLoadings, static_cast<unsigned>(first)), true))
        << id;
  }
  // An X variable stepped through the plot's columns of the model's terms.
  const ColumnIDs restriction(*Held(doomed).GetXTerms(), project.Get(), doomed);
  // With two columns the step from position 1 has a column to go to, so it is the missing model
  // that stops it and not the end of the list.
  ASSERT_GE(restriction.Size(), 2);
  Selection variables(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(variables.AddSeries(Numbered("XVar", doomed, ProjectVector::VariablesAndScores, 1), true));
  ScriptedUserComm user;
  // From here on messages to the user are recorded in the local object. The previous receiver is
  // kept so that it can be put back.
  UserComm* const previous = UserComm::SetUserComm(&user);
  bool asked = false;
  const bool deleted = project->DeleteModel(doomed, asked);
  // Counted after the deletion, so a message of the deletion itself is not held against the steps.
  // Entries from this index on can only come from the steps.
  const std::size_t toldOnDeleting = user.GetEntries().size();
  for (const auto& selection : selections) {
    SelectNextObservation()(selection.get());
    SelectPrevObservation()(selection.get());
  }
  SelectNextXVar(CheckSeries, &restriction, 1)(&variables);
  // Put back before the first ASSERT that could leave the test. The recording object is a local
  // variable, and the global receiver must not point to it once the function has ended.
  UserComm::SetUserComm(previous);
  ASSERT_TRUE(deleted);
  // Each message beyond the mark is reported as its own failure with its text, which says more
  // than a comparison of counts.
  for (std::size_t k = toldOnDeleting; k < user.GetEntries().size(); ++k)
    ADD_FAILURE() << "the user was told: " << user.GetEntries()[k].text.GetString();
  for (const auto& selection : selections) EXPECT_EQ(selection->GetSeries(1).GetNumber(nullptr), first);
  EXPECT_EQ(variables.GetSeries(1).GetNumber(nullptr), 1u);
}

// One step each of the component, X term, Y term and observation kinds is called with a null
// selection. There is nothing to compare: the test passes when the calls return.
TEST_F(DataSeriesSteppingTest, NoSelectionIsNoStep) {
  SelectNextComponent(ProjectVector::Predictive, false, -1)(nullptr);
  SelectPrevXVar(CheckSeries, nullptr, -1)(nullptr);
  SelectNextYVar(CheckSeries, nullptr)(nullptr);
  SelectPrevObservation()(nullptr);
}

}  // namespace dataseriessteppingtest
