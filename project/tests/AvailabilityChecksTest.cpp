// Whether a series can follow its plot to another model or prediction set:
// the component kinds, component pairs, X and Y terms, observations,
// batches and contribution settings it needs must exist in the target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/AvailabilityChecks.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionItemSetters.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriesselection/SwitchModelUpdate.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "dataset/testing/UserCommScope.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerms.h"

namespace availabilitycheckstest {

namespace dsu = DataSeriesUtilities;
using Data = ProjectVectorData;
using Check = dsu::ModelSwitcher::CheckProjectData;
using selectiontest::FirstType;
using selectiontest::Prototype;

// A series of no model: the numbering series of scores.
Data Numbering() {
  // No model record is set here, so a check has no source model to resolve anything in. The cases
  // below expect true for this series even against a model without components.
  Data data;
  data.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));
  // A non-fatal expectation, because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns Data.
  EXPECT_NE(data.GetProjectVector(), nullptr);
  return data;
}

// The tests share one pattern: build the source series with the helpers, list them as cases with a
// target model number, and let Expect run the check on each. The helpers that add models return a
// number that the tests require to be above 0 before using it, since 0 means that no model was
// made.
class AvailabilityChecksTest : public selectiontest::SelectionModelsFixture {
protected:
  // A series of the model of the type found for it by id.
  Data Series(const char* id, int model, ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores,
              Data::Number number = 1) const {
    // The number and the vector type change places here: this helper takes the vector type first,
    // NumberedSeries the number first.
    return NumberedSeries(id, model, number, vectorType);
  }

  // A series of the model of the given type.
  Data Typed(const ProjectVector* type, int model, Data::Number number = 1) const {
    // For types picked by their properties instead of by id. The model's record and the type are
    // joined without asking whether the type suits the model, so the caller has to pick a fitting
    // pair.
    Data data;
    data.SetModelInfoPtr(Record(model));
    data.SetProjectVector(type);
    data.SetComponent(1);
    data.SetNumber(number);
    return data;
  }

  // The position of a term among a model's X terms; -1 when it is not one.
  int XPosition(int model, const ColumnTerm& term) const { return Held(model).GetXTerms()->Find(term); }

  // A PLS model of two responses (Y and Y2) and the fixture's X columns,
  // fitted with two components.
  int AddTwoResponseModel() { return SelectionModelsFixture::AddTwoResponseModel("Y", 7); }

  // A PLS model of the primary dataset's rows from first on (the PLS
  // model's rows, which are also the prediction set's), not fitted.
  int AddLaterRowsModel(int first) {
    // The record is owned here and freed on return; the dataset is held by DataSetHold for as long
    // as the workset is being prepared from it.
    const std::unique_ptr<ModelInfo> pls(project->GetModelInfo(plsNumber));
    const projecttest::DataSetHold dataSet(project->GetDataSet(pls->dataSetNumber));
    if (dataSet.Get() == nullptr) return 0;
    const int rows = dataSet->GetObsIDs()->Size();
    return projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel,
                                            [first, rows](WorksetSpec& spec) {
                                              // Row numbers count from 1 and the last row is
                                              // included. With first = 4, rows 1 to 3 are left
                                              // out, so the PLS model's row 4 becomes the new
                                              // model's first row. A check comparing positions
                                              // instead of observations would then give wrong
                                              // answers.
                                              NCIntegralVector<int, -99> kept;
                                              for (int i = first; i <= rows; ++i) kept.push_back(i);
                                              spec.SetObservations(&kept);
                                            });
  }

  // A model none of whose variables the prediction set holds. While the
  // user answers that incomplete rows are to be left out (answers times),
  // its predictions cannot be made: no row is left.
  int AddUnpredictableModel(int answers) {
    // The answers are queued and the scope is installed before the model is added, so a question
    // raised from then on meets the script. The raw pointer is kept as well, for counting the
    // questions later.
    auto* user = new ScriptedUserComm{};
    // One queued answer serves one question, so the caller passes the number of times predictions
    // of this model will be attempted.
    for (int k = 0; k < answers; ++k) user->AddAnswer(2);
    scriptedUser = user;
    userScope = std::make_unique<datasettest::UserCommScope>(user);
    return AddArrestsPCA();
  }

  // Stays null until AddUnpredictableModel has run; a test may count questions through it only
  // after that call.
  ScriptedUserComm* scriptedUser = nullptr;
  // A member, not a local, because the scripted user has to stay installed after
  // AddUnpredictableModel returns, while the checks under test ask for predictions.
  std::unique_ptr<datasettest::UserCommScope> userScope;

  // The text in what serves the failure message alone; the outcome depends on the series and the
  // target's model number. The target may be a number no model has, such as 99.
  struct Case {
    std::string what;
    Data series;
    int target;
    bool expected;
  };

  // Make is a callable that takes a target number and returns a pointer to a check bound to that
  // target, which lets one loop serve the different check classes.
  template <typename Make>
  void Expect(const std::vector<Case>& cases, Make make) {
    // A new check is built for every case, so nothing a check remembers from one series can decide
    // the next. Tests of what a check remembers have to reuse one object themselves.
    for (const Case& c : cases) {
      const auto check = make(c.target);
      EXPECT_EQ((*check)(c.series), c.expected) << c.what << " to model " << c.target;
    }
  }
};

// ---------------------------------------------------------------- components

TEST_F(AvailabilityChecksTest, ComponentKindsMustExistInTheTarget) {
  // Added but not fitted. The assertion below on zero components matters, because the false and
  // true results for this target rest on it.
  const int unfitted = AddArrestsPCA();
  ASSERT_GT(unfitted, 0);
  ASSERT_EQ(std::unique_ptr<ModelInfo>(project->GetModelInfo(unfitted))->SizeComponents(), 0);
  // A series that exists before the first component (residual variances).
  const ProjectVector* beforeFirst = FirstType([](const ProjectVector& type) {
    // The component type and model type are tested as bit masks, so a type that serves further
    // kinds also matches. The search for the Y-side orthogonal type below compares with == and
    // wants exactly that kind.
    return type.UseModel() && type.GetFirstComponent() == 0 && (type.GetComponentType() & ProjectVector::Predictive) != 0 &&
           (type.GetModelType() & ModelTypeE::PLS) != 0;
  });
  ASSERT_NE(beforeFirst, nullptr);
  const ProjectVector* ySideOrthogonal = FirstType([](const ProjectVector& type) {
    return type.UseModel() && type.GetFirstComponent() > 0 && type.GetComponentType() == ProjectVector::YSideOrthogonal;
  });
  ASSERT_NE(ySideOrthogonal, nullptr);
  NCO2PLSModel* o2plsModel = nullptr;
  const int o2pls = AddFittedO2PLS(&o2plsModel);
  ASSERT_GT(o2pls, 0);

  // The target need not be another model. The last two O2PLS cases go back to the series' own
  // model, where "to" is available but the Y-side orthogonal series is not, so belonging to the
  // model is not enough. The unfitted model refuses "t", which needs a first component, yet
  // accepts the type whose first component is 0.
  Expect({{"t", Series("t", plsNumber), pcaNumber, true},
          {"t", Series("t", plsNumber), unfitted, false},
          {"t", Series("t", plsNumber), 99, false},
          {beforeFirst->GetName(), Typed(beforeFirst, plsNumber), unfitted, true},
          {"to", Series("to", o2pls), plsNumber, false},
          {"to", Series("to", o2pls), o2pls, true},
          {ySideOrthogonal->GetName(), Typed(ySideOrthogonal, o2pls), o2pls, false},
          {"numbering", Numbering(), unfitted, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfComponentIsAvailable>(project.Get(), target); });
}

TEST_F(AvailabilityChecksTest, BothComponentsOfAPairMustExist) {
  const int unfitted = AddArrestsPCA();
  ASSERT_GT(unfitted, 0);
  // t(corr)2 pairs a predictive with an X-side orthogonal component.
  const Data pair = Series("t(corr)", plsNumber);
  // The check looks at component pairs, so the case would pass for the wrong reason if t(corr)
  // were not a component range.
  ASSERT_EQ(pair.GetProjectVector()->GetNumberType(), ProjectVector::ComponentRange);
  // Position 1 of the pair has to be predictive and position 2 X-side orthogonal. The PLS target
  // can then supply the first but not the second, which shows that half a pair is refused.
  const ProjectVector* mixed = FirstType([](const ProjectVector& type) {
    return type.GetNumberType() == ProjectVector::ComponentRange && type.GetFirstComponent() > 0 &&
           type.GetDoubleCompComponentType(1) == ProjectVector::Predictive &&
           type.GetDoubleCompComponentType(2) == ProjectVector::XSideOrthogonal;
  });
  ASSERT_NE(mixed, nullptr);
  // A dataset series carries no model record, so there is no component pair to look for and the
  // unfitted target is accepted.
  Data dataSetItem;
  dataSetItem.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  dataSetItem.SetDataSet(1);

  // "t" passes here against the unfitted model although CheckIfComponentIsAvailable refuses the
  // same move. The two checks divide the work, and neither replaces the other.
  Expect({{"t(corr)", pair, pcaNumber, true},
          {"t(corr)", pair, unfitted, false},
          {mixed->GetName(), Typed(mixed, oplsNumber), plsNumber, false},
          {mixed->GetName(), Typed(mixed, oplsNumber), oplsNumber, true},
          // Only pairs are asked.
          {"t", Series("t", plsNumber), unfitted, true},
          {"VarDS", dataSetItem, unfitted, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfDoubleCompAvailable>(project.Get(), target); });
}

// ---------------------------------------------------------------- terms

TEST_F(AvailabilityChecksTest, XTermsAreFoundByTermNotByPosition) {
  // The PLS model's X terms are A, B, C, D; another model's D, C, B, A; a
  // third one's A, B, C.
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  // The remainders give five differing columns that are not constant. For i = 3 the row is Y = 3,
  // D = 0, C = 4, B = 3, A = 6, in the order of the names passed to AddTableModel below.
  for (int i = 1; i <= 8; ++i) {
    ids.push_back({CString(("S" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), static_cast<float>(i % 3), static_cast<float>(i * i % 5),
                      static_cast<float>(i % 4), static_cast<float>(2 * i % 7)});
  }
  // The X columns are named in reverse, so that every shared term sits at another position than in
  // the PLS model: A moves from 1 to 4 and D from 4 to 1.
  const int shuffled = AddTableModel("Shuffled", ModelTypeE::PLSModel, {"Y", "D", "C", "B", "A"}, ids, values, true);
  ASSERT_GT(shuffled, 0);
  const int responses = AddTwoResponseModel();
  ASSERT_GT(responses, 0);
  const ColumnTerms& plsX = *Held(plsNumber).GetXTerms();
  ASSERT_EQ(plsX.Size(), 4);
  // GetModel hands out the model with a use counted, which DecrementUseCount gives back. The
  // position is copied out before the release, so nothing of the model is touched afterwards.
  const ProjectionModel* other = project->GetModel(shuffled);
  ASSERT_NE(other, nullptr);
  const int position = other->GetXTerms()->Find(plsX[1]);
  other->DecrementUseCount();
  // Guards the test's own premise: A, first in the PLS model, must be found fourth here. If the
  // tables did not share variables, the positive cases below would fail for a reason unrelated to
  // the check.
  ASSERT_EQ(position, 4) << "the models must share their variables by name";
  ASSERT_EQ(XPosition(responses, plsX[4]), -1);

  const auto xVar = [this](int model, Data::Number number) {
    return Series("XVar", model, ProjectVector::VariablesAndScores, number);
  };
  // The number is resolved to a term in the source model first, and that term is then sought in
  // the target. XVar 4 of the shuffled model is A, which the three-term model has at position 1,
  // so it passes although that model has no fourth X term. Numbers 9 and 0 name no term of the
  // source and fail, while DefaultNumber names none in particular and passes.
  Expect({{"XVar A", xVar(plsNumber, 1), shuffled, true},
          {"XVar D", xVar(plsNumber, 4), shuffled, true},
          {"XVar D", xVar(plsNumber, 4), responses, false},
          {"XVar D", xVar(plsNumber, 4), 99, false},
          {"XVar A", xVar(shuffled, 4), responses, true},
          {"XVar 9", xVar(plsNumber, 9), pcaNumber, false},
          {"XVar 0", xVar(plsNumber, 0), pcaNumber, false},
          {"XVar default", xVar(plsNumber, Data::DefaultNumber), responses, true},
          {"YVar", Series("YVar", plsNumber), responses, true},
          {"numbering", Numbering(), pcaNumber, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfXVarIsAvailable>(project.Get(), target); });
}

// An ordinary X series needs the very same term, lag included, whereas a lag series runs over the
// lags of a variable and so needs just that variable to be lagged in the target.
TEST_F(AvailabilityChecksTest, LagSeriesCompareTheMothersOfTheLaggedTerms) {
  // Both models lag u, at different lags; the third lags nothing.
  const int early = AddLaggedTableModel("Early", "yield", {2, 4}, 5);
  const int late = AddLaggedTableModel("Late", "yield", {1}, 5);
  ASSERT_GT(early, 0);
  ASSERT_GT(late, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(early, 2));
  ASSERT_NO_FATAL_FAILURE(Fit(late, 2));
  const ColumnTerms& earlyX = *Held(early).GetXTerms();
  // Term 3 of the early model has to be a lagged one that the late model lacks; otherwise the
  // contrast between the last two cases and the lag series would prove nothing.
  ASSERT_TRUE(earlyX[3].HasLags());
  ASSERT_EQ(XPosition(late, earlyX[3]), -1);

  Data lag = Series("CoeffCSLag", early, ProjectVector::FLag);
  // For a lag series the first number picks the X variable and the second one the response. Both
  // models have a single response, so 1 is the valid value.
  lag.SetNumberID2(1);
  // u is lagged by 2 and 4 in one model and by 1 in the other. No lagged term is shared, yet the
  // lag series may move, because the terms are compared by the variable they come from. The PLS
  // model has no such variable and refuses it.
  Expect({{"lag series of u", lag, late, true},
          {"lag series of u", lag, plsNumber, false},
          // The lagged term itself is not among the other model's terms.
          {"u lagged 2", Series("XVar", early, ProjectVector::VariablesAndScores, 3), late, false},
          {"u", Series("XVar", early), late, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfXVarIsAvailable>(project.Get(), target); });
}

TEST_F(AvailabilityChecksTest, YTermsOfTheTarget) {
  const int responses = AddTwoResponseModel();
  ASSERT_GT(responses, 0);
  const ColumnTerms* twoY = Held(responses).GetYTerms();
  ASSERT_NE(twoY, nullptr);
  ASSERT_EQ(twoY->Size(), 2);
  // The two models have the same lags and differ in their response, yield against harvest, so a
  // refused lag series can be put down to the Y term alone.
  const int lagged = AddLaggedTableModel("Lagged", "yield", {2}, 5);
  const int otherResponse = AddLaggedTableModel("Other", "harvest", {2}, 5);
  ASSERT_GT(lagged, 0);
  ASSERT_GT(otherResponse, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(lagged, 1));
  ASSERT_NO_FATAL_FAILURE(Fit(otherResponse, 1));
  // Number type 9 (a phase's Y variable) is not asked.
  const ProjectVector* ofPhase = FirstType(
      [](const ProjectVector& type) { return type.GetNumberType() == ProjectVector::YVariableAndPhase; });
  ASSERT_NE(ofPhase, nullptr);

  Data lag = Series("CoeffCSLag", lagged, ProjectVector::FLag);
  lag.SetNumberID2(1);
  // A copy that differs in the second number alone. Response 3 does not exist in a model with one
  // response, so even the move to its own model is refused.
  Data lagOutside = lag;
  lagOutside.SetNumberID2(3);
  // An ordinary Y series takes its response from the number, a lag series from the second number.
  // "YVar 3 of two" fails against its own model because it names no response there. The phase type
  // passes even to the PCA model, which has no Y terms, since this check leaves that number type
  // alone.
  Expect({{"YVar", Series("YVar", plsNumber), oplsNumber, true},
          {"YVar", Series("YVar", plsNumber), pcaNumber, false},
          {"YVar 1 of two", Series("YVar", responses), plsNumber, true},
          {"YVar 2 of two", Series("YVar", responses, ProjectVector::VariablesAndScores, 2), plsNumber, false},
          {"YVar 3 of two", Series("YVar", responses, ProjectVector::VariablesAndScores, 3), responses, false},
          {"YVar default", Series("YVar", responses, ProjectVector::VariablesAndScores, Data::DefaultNumber),
           plsNumber, true},
          {"lag Y yield", lag, otherResponse, false},
          {"lag Y yield", lag, lagged, true},
          {"lag Y 3", lagOutside, lagged, false},
          {ofPhase->GetName(), Typed(ofPhase, plsNumber, 1), pcaNumber, true},
          {"XVar", Series("XVar", plsNumber), pcaNumber, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfYVarIsAvailable>(project.Get(), target); });
}

// ---------------------------------------------------------------- observations

TEST_F(AvailabilityChecksTest, ObservationsOfTheTargetOrOfItsPredictions) {
  // Late is made of the PLS model's rows from the fourth on.
  const int late = AddLaterRowsModel(4);
  ASSERT_GT(late, 0);
  // An observation series carries an observation id as its number, not a row position, which is
  // why the cases read their numbers from these lists.
  const auto& plsObs = *Held(plsNumber).GetObsIDs();
  const auto& oplsObs = *Held(oplsNumber).GetObsIDs();
  // The prediction set is the primary dataset, which the PLS model was made of.
  const OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>> set(
      static_cast<const NCProject*>(project.Get())->GetPredSet());
  ASSERT_NE(set.Get(), nullptr);
  const unsigned long predicted = (*set->GetObsIDs())[2];
  // Two answers are needed: one for the check the case table builds against this model, and one
  // for the single check that is reused after the table.
  const int unpredictable = AddUnpredictableModel(2);
  ASSERT_GT(unpredictable, 0);

  const auto obs = [this](const char* id, int model, unsigned long number) {
    return Series(id, model, ProjectVector::ObservationsAndLoadings, static_cast<Data::Number>(number));
  };
  // Row 3 of the PLS model lies before the fourth row, where Late starts, so it is refused, while
  // row 4 is accepted. A predicted series is looked up in the prediction set instead, so a row
  // that the OPLS target does contain is still refused there.
  Expect({{"XObsRes row 3", obs("XObsRes", plsNumber, plsObs[3]), late, false},
          {"XObsRes row 4", obs("XObsRes", plsNumber, plsObs[4]), late, true},
          {"XObsRes row 4", obs("XObsRes", plsNumber, plsObs[4]), oplsNumber, false},
          {"XObsRes default", obs("XObsRes", plsNumber, Data::DefaultNumber), oplsNumber, true},
          {"XObsRes", obs("XObsRes", plsNumber, plsObs[4]), 99, false},
          {"XObsResPS", obs("XObsResPS", plsNumber, predicted), oplsNumber, true},
          // Predictions are of the prediction set, not of the target's rows.
          {"XObsResPS of a row of the target", obs("XObsResPS", plsNumber, oplsObs[2]), oplsNumber, false},
          {"XObsResPS", obs("XObsResPS", plsNumber, predicted), unpredictable, false},
          // Only model series of observations are asked.
          {"XVar", Series("XVar", plsNumber, ProjectVector::VariablesAndScores, 99), late, true}},
         [this](int target) { return std::make_unique<dsu::CheckIfObsIsAvailable>(project.Get(), target); });

  // The predictions that could not be made are asked for once.
  const dsu::CheckIfObsIsAvailable toUnpredictable(project.Get(), unpredictable);
  EXPECT_FALSE(toUnpredictable(obs("XObsResPS", plsNumber, predicted)));
  // The count is taken after the first refusal, which has already used its question. The repeated
  // refusal must then leave it unchanged, showing that the check remembers the failed predictions.
  // The default number in between passes without adding a question.
  const std::size_t asked = scriptedUser->QuestionsAsked();
  EXPECT_TRUE(toUnpredictable(obs("XObsRes", plsNumber, Data::DefaultNumber)));
  EXPECT_FALSE(toUnpredictable(obs("XObsResPS", plsNumber, predicted)));
  EXPECT_EQ(scriptedUser->QuestionsAsked(), asked);
}

// ---------------------------------------------------------------- contributions

TEST_F(AvailabilityChecksTest, ContributionsNeedTheirWeightsResponseObservationsAndComponents) {
  const int late = AddLaterRowsModel(4);
  ASSERT_GT(late, 0);
  const int responses = AddTwoResponseModel();
  ASSERT_GT(responses, 0);

  // The observation lists hold row positions in the source model, unlike the ids an observation
  // series carries. The response is set to 1 throughout; it matters for the regression coefficient
  // weights, and the two copies below change it.
  const auto contribution = [this](int model, Data::WeightType weight, std::vector<int> first,
                                   std::vector<int> components = {}) {
    Data data = Series("ContSc", model, ProjectVector::ObservationsAndLoadings);
    data.weightType = weight;
    data.firstObservations = std::move(first);
    data.componentList = std::move(components);
    data.SetYVar(1);
    return data;
  };
  Data secondResponse = contribution(responses, Data::CoeffCS, {});
  secondResponse.SetYVar(2);
  // Response 7 is outside the two the model has, so the series names no response even in its own
  // model.
  Data noResponse = contribution(responses, Data::CoeffCS, {});
  noResponse.SetYVar(7);

  // The needs depend on the weights. P is met by the PCA model, WStar is not, and the coefficient
  // weights also want the same response in the target. With weights, a list of components passes
  // if one of them exists: {1, 3} is accepted by the PLS model and {3} is not. Without weights {3}
  // passes too, but model 99 still fails because the target itself must exist.
  Expect({{"not a contribution", Series("t", plsNumber), 99, true},
          {"p weights", contribution(plsNumber, Data::P, {}), pcaNumber, true},
          {"w* weights", contribution(plsNumber, Data::WStar, {}), pcaNumber, false},
          {"w* weights", contribution(plsNumber, Data::WStarRange, {}), oplsNumber, true},
          {"CoeffCS of Y", contribution(plsNumber, Data::CoeffCS, {}), oplsNumber, true},
          {"CoeffCS of Y", contribution(plsNumber, Data::CoeffCS, {}), pcaNumber, false},
          {"CoeffCS of Y2", secondResponse, plsNumber, false},
          {"CoeffCS of Y of two", contribution(responses, Data::AbsCoeffCS, {}), plsNumber, true},
          {"CoeffCS of response 7", noResponse, responses, false},
          // Late starts at the fourth row of the PLS model.
          {"rows 4 and 5", contribution(plsNumber, Data::None, {4, 5}), late, true},
          {"rows 3 and 4", contribution(plsNumber, Data::None, {3, 4}), late, false},
          {"row 4", contribution(plsNumber, Data::None, {4}), oplsNumber, false},
          {"row 99", contribution(plsNumber, Data::None, {99}), plsNumber, false},
          {"row 0", contribution(plsNumber, Data::None, {0}), plsNumber, false},
          {"components 1 and 3", contribution(plsNumber, Data::P, {}, {1, 3}), plsNumber, true},
          {"component 3", contribution(plsNumber, Data::P, {}, {3}), plsNumber, false},
          // Unweighted, the target's own components are taken.
          {"component 3", contribution(plsNumber, Data::None, {}, {3}), plsNumber, true},
          {"component 3", contribution(plsNumber, Data::None, {}, {3}), 99, false}},
         [this](int target) {
           return std::make_unique<dsu::CheckIfContribVectorIsAvailable>(project.Get(), target);
         });

  // The second list is checked as the first.
  Data groups = contribution(plsNumber, Data::None, {4});
  groups.secondObservations = {2};
  EXPECT_FALSE(dsu::CheckIfContribVectorIsAvailable(project.Get(), late)(groups));
  groups.secondObservations = {6};
  EXPECT_TRUE(dsu::CheckIfContribVectorIsAvailable(project.Get(), late)(groups));
}

TEST_F(AvailabilityChecksTest, PredictedContributionsNeedPredictionsOfBothModels) {
  // A single answer is enough, since just the last check of this test attempts predictions with
  // this model.
  const int unpredictable = AddUnpredictableModel(1);
  ASSERT_GT(unpredictable, 0);
  Data predicted = Series("ContScPS", plsNumber, ProjectVector::ObservationsAndLoadings);
  predicted.firstObservations = {2};
  // One check serves two different lists, so it must judge the rows anew on each call: row 2
  // exists in the prediction set, row 99 does not.
  const dsu::CheckIfContribVectorIsAvailable toPCA(project.Get(), pcaNumber);
  EXPECT_TRUE(toPCA(predicted));
  predicted.firstObservations = {99};
  EXPECT_FALSE(toPCA(predicted));
  // Back to the row that was accepted a moment ago, so that the refusal below comes from the
  // target having no predictions and not from the observation.
  predicted.firstObservations = {2};
  EXPECT_FALSE(dsu::CheckIfContribVectorIsAvailable(project.Get(), unpredictable)(predicted));
}

// ---------------------------------------------------------------- another prediction set

TEST_F(AvailabilityChecksTest, SeriesThatFollowAnotherPredictionSet) {
  const OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>> set(
      static_cast<const NCProject*>(project.Get())->GetPredSet());
  ASSERT_NE(set.Get(), nullptr);
  // Both lists belong to the set, so these references are valid only as long as the pointer above
  // holds it.
  const auto& variables = *set->GetVarIDs();
  const auto& observations = *set->GetObsIDs();
  ASSERT_GT(variables.Size(), 1);
  // Variable and observation ids are plain numbers of the same kind. The test needs an observation
  // id that is no variable id as well, or the failing case built from it would name a real
  // variable of the set.
  ASSERT_EQ(variables.Find(observations[1], Unsorted, 1, -1), -1);
  // A variable of another dataset the set does not hold.
  const int arrests = AddArrestsPCA();
  ASSERT_GT(arrests, 0);
  const unsigned long foreign = (*Held(plsNumber).GetXTerms())[1].GetMotherVariable(1) + 1000;

  const auto variable = [](Data::Number number) {
    Data data;
    data.SetProjectVector(Prototype("VarPS", ProjectVector::VariablesAndScores, ProjectVector::PredictionSet, nullptr));
    EXPECT_NE(data.GetProjectVector(), nullptr);
    data.SetNumber(number);
    return data;
  };
  const ProjectVector* aligned = FirstType([](const ProjectVector& type) {
    return type.GetType() == ProjectVector::AlignedVectors && type.GetObsPredType() == ProjectVector::Predicted;
  });
  ASSERT_NE(aligned, nullptr);
  // Only the type is set, with no model, number or batch, so the refusal expected below must come
  // from the type being aligned and predicted.
  Data alignedSeries;
  alignedSeries.SetProjectVector(aligned);

  // Being predicted does not by itself tie a series to one prediction set: tPS passes. ContScPS is
  // refused, although ContSc passes, as its contributions are tied to observations of the set.
  const std::vector<std::pair<std::string, Data>> passing = {
      {"VarPS of a variable of the set", variable(static_cast<Data::Number>(variables[2]))},
      {"VarPS default", variable(Data::DefaultNumber)},
      {"t", Series("t", plsNumber)},
      {"tPS", Series("tPS", plsNumber)},
      {"ContSc", Series("ContSc", plsNumber, ProjectVector::ObservationsAndLoadings)},
      {"numbering", Numbering()}};
  const std::vector<std::pair<std::string, Data>> failing = {
      // The number is a variable: an observation number of the set is none.
      {"VarPS of an observation number", variable(static_cast<Data::Number>(observations[1]))},
      {"VarPS of another variable", variable(static_cast<Data::Number>(foreign))},
      {aligned->GetName(), alignedSeries},
      {"ContScPS", Series("ContScPS", plsNumber, ProjectVector::ObservationsAndLoadings)}};
  const dsu::CheckIfPredSetChangeIsAvailable check(project.Get());
  for (const auto& [what, data] : passing) EXPECT_TRUE(check(data)) << what;
  for (const auto& [what, data] : failing) EXPECT_FALSE(check(data)) << what;
}

// A plot whose model is deleted under it: its series have nothing to carry
// over to another model, are still named, run along no time variable and
// take no X variable picked by name, and none of it tells the user anything
// about the missing model.
TEST_F(AvailabilityChecksTest, SeriesOfADeletedModelDoNotMoveAndAreNamedWithoutAMessage) {
  const int doomed = AddTwoResponseModel();
  ASSERT_GT(doomed, 0);
  // The series are made while the model still exists and keep their record of it, so they can be
  // used after the deletion. They are const, and the calls that change a series get a copy.
  const Data scores = Series("t", doomed);
  const Data contributionBefore = Series("ContScPS", doomed, ProjectVector::ObservationsAndLoadings);
  ASSERT_NE(contributionBefore.GetProjectVector(), nullptr);
  const Data xSeries = Series("XVar", doomed);
  const Data ySeries = Series("YVar", doomed);
  ASSERT_TRUE(xSeries.GetProjectVector()->IsXVector());
  ASSERT_TRUE(ySeries.GetProjectVector()->IsYVector());
  // The same move is first shown to succeed on a copy while the model exists, so the later refusal
  // can be put down to the deletion.
  Data before = scores;
  ASSERT_TRUE(dsu::SwitchModelUpdate(project.Get(), Record(plsNumber), false)(before));

  // Installed before the deletion, so that whatever is said to the user from here on is recorded.
  auto* user = new ScriptedUserComm{};
  const datasettest::UserCommScope scope(user);
  bool asked = false;
  ASSERT_TRUE(project->DeleteModel(doomed, asked));
  // Deleting may itself tell the user something. The entries up to this point are set aside, and
  // the loop at the end reports those added later, each with its text.
  const std::size_t toldOnDeleting = user->GetEntries().size();
  Data moved = scores;
  EXPECT_FALSE(dsu::SwitchModelUpdate(project.Get(), Record(plsNumber), false)(moved));
  // Its predicted contributions are still named, without their observations.
  Data contribution = contributionBefore;
  // A second observation list makes the name refer to observations that can no longer be looked up
  // in the deleted model; a name must still come out.
  contribution.secondObservations = {1};
  EXPECT_FALSE(contribution.GetFormattedName(project.Get(), 1).IsEmpty());
  // Nor do its X and Y series run along a time variable of its terms.
  const SelectDataSeriesData selection(project.Get(), SelectDataSeriesData::Normal, ProjectVector::None, -1,
                                       ProjectVector::Observed);
  for (const Data& series : {xSeries, ySeries}) EXPECT_EQ(dsu::GetTimeVector(selection, series), nullptr);
  // Picking an X variable by name for such a plot finds no term of the model.
  SelectDataSeriesData plot(project.Get(), SelectDataSeriesData::Normal, ProjectVector::None, -1,
                            ProjectVector::Observed);
  // The plot holds a series of the deleted model before the variable is picked, so SetXVariable
  // has to cope with a model it cannot find.
  ASSERT_TRUE(plot.AddSeries(xSeries, true));
  dsu::SetXVariable(&plot, CString("A"), false);
  for (std::size_t k = toldOnDeleting; k < user->GetEntries().size(); ++k)
    ADD_FAILURE() << "the user was told: " << user->GetEntries()[k].text.GetString();
}

// ---------------------------------------------------------------- batches

class BatchAvailabilityTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this test the
    // set-up would go on with a project that was not built.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
    // Batches B2 and B3 only (rows 7 to 18).
    lateBatches = SaveBatchWorkset(7, ModelTypeE::PLSModel, true);
    ASSERT_GT(lateBatches, 0);
    // The same rows as the full batch model, from row 1 on, but saved as an ordinary model. A
    // refusal by this target is therefore due to its having no batches, not to absent rows.
    plain = SaveBatchWorkset(1, ModelTypeE::PLSModel, false);
    ASSERT_GT(plain, 0);
  }

  // A workset of the batch dataset from row first on, as a batch model or
  // not; its number.
  int SaveBatchWorkset(int first, ModelTypeE::CombinedType type, bool batch) {
    const projecttest::DataSetHold dataSet(project->GetDataSet(1));
    if (dataSet.Get() == nullptr) return 0;
    const int rows = dataSet->GetObsIDs()->Size();
    // The lambda captures by reference, so it may run only during this call, while the dataset
    // hold and the locals are alive. With first = 7 it keeps rows 7 to 18 and batch B1 drops out.
    return projecttest::SavePreparedWorkset(
        *project, dataSet.Get(), type,
        [&](WorksetSpec& spec) {
          NCIntegralVector<int, -99> kept;
          for (int i = first; i <= rows; ++i) kept.push_back(i);
          spec.SetObservations(&kept);
          const BatchYVarTreatment untreated(0);
          spec.SetBatchYVarTreatment((*dataSet->GetVarIDs())[1], &untreated);
        },
        batch);
  }

  Data Batch(const ProjectVector* type, int model, int index) const {
    Data data;
    data.SetModelInfoPtr(Data::ModelInfoPtr(project->GetModelInfo(model)));
    data.SetProjectVector(type);
    data.SetNumber(1);
    // The batch index counts from 1 within the series' own model; 0 stands for all batches.
    data.batchIndex = index;
    return data;
  }

  int lateBatches = 0;
  int plain = 0;
};

TEST_F(BatchAvailabilityTest, BatchesAreFoundByName) {
  const std::unique_ptr<ModelInfo> record(project->GetModelInfo(number));
  const ModelInfo* info = record.get();
  // The prototype is looked up with the batch model's record, which record owns and keeps alive to
  // the end of the test.
  const ProjectVector* observed = Prototype("XVarBatch", ProjectVector::VariablesAndScores, ProjectVector::Model, info);
  ASSERT_NE(observed, nullptr);
  const ProjectVector* predicted = FirstType([](const ProjectVector& type) {
    return type.UseModel() && type.UseBatchIx() && type.GetObsPredType() == ProjectVector::Predicted &&
           type.GetType() == ProjectVector::VariablesAndScores && type.GetNumberType() == ProjectVector::XVariableInBatch;
  });
  ASSERT_NE(predicted, nullptr);
  {
    const ProjectionModel* late = project->GetModel(lateBatches);
    ASSERT_NE(late, nullptr);
    // The batch names are reached through the batch model class. The comparison fixes what the
    // cases rely on: batch 1 of the later model and batch 2 of the full one are the same batch.
    const auto* lateModel = dynamic_cast<const NCBatchModel*>(late);
    ASSERT_NE(lateModel, nullptr);
    EXPECT_EQ(lateModel->GetBatchName(1), model->GetBatchName(2));
    late->DecrementUseCount();
  }
  // The batch index 2 is kept while the type becomes an ordinary one. The case passes to the plain
  // model, so the type decides whether batches are asked for, not the index.
  Data notBatch = Batch(observed, number, 2);
  notBatch.SetProjectVector(Prototype("XVar", ProjectVector::VariablesAndScores, ProjectVector::Model, info));

  struct Case {
    std::string what;
    Data series;
    int target;
    bool expected;
  };
  // The index is turned into a name in the source model and the name is sought in the target.
  // Index 1 of the full model is B1, which the later model lacks, while index 1 of the later model
  // is B2, which the full one has. Index 0 needs no particular batch but still needs a batch
  // model, so the plain target refuses it.
  const std::vector<Case> cases = {
      {"B2", Batch(observed, number, 2), lateBatches, true},
      {"B1", Batch(observed, number, 1), lateBatches, false},
      {"B1", Batch(observed, number, 1), number, true},
      // Index 1 of the later model is B2.
      {"B2 of the later model", Batch(observed, lateBatches, 1), number, true},
      {"batch 9", Batch(observed, number, 9), number, false},
      {"all batches", Batch(observed, number, 0), lateBatches, true},
      {"all batches", Batch(observed, number, 0), plain, false},
      {"B2", Batch(observed, number, 2), plain, false},
      {"not a batch series", notBatch, plain, true},
      {"predicted B2", Batch(predicted, number, 2), lateBatches, true},
      {"predicted, all batches", Batch(predicted, number, 0), lateBatches, true},
      {"predicted batch 9", Batch(predicted, number, 9), lateBatches, false},
      {"predicted B2", Batch(predicted, number, 2), plain, false}};
  for (const Case& c : cases) {
    const dsu::CheckIfBatchIsAvailable check(project.Get(), c.target);
    EXPECT_EQ(check(c.series), c.expected) << c.what << " to model " << c.target;
  }
}

}  // namespace availabilitycheckstest
