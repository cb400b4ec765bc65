// Moving a selection to another model: components beyond the target's count,
// X and Y terms found again by term, the column choice carried over, a
// failed switch that leaves the selection alone, a model refitted with fewer
// components, stepping to the neighbouring model, and the batch points of
// contributions checked against a batch model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/BoolVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CheckBatchContribProject.h"
#include "project/seriesselection/ModelSwitcher.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectDataSeriesListener.h"
#include "project/seriesselection/SwitchModelUpdate.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/ColumnTerms.h"

namespace modelswitchertest {

namespace dsu = DataSeriesUtilities;
using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

// Counts the changes of series it hears of.
class DataChanges : public SelectDataSeriesListener {
public:
  // A bare counter is enough here: the in-place switch is expected to notify once for the whole
  // switch, so a second call would show as a count of 2 although the selection itself looks right.
  void OnChangedProjectData() override { ++count; }
  int count = 0;
};

// The tests rely on what the base fixture's three models hold: the model of pcaNumber has three
// components and no Y terms, while that of plsNumber has two components and the X terms A to D.
// Many expected values below follow from the step from three components down to two.
class ModelSwitcherTest : public projecttest::SeriesModelsFixture {
protected:
  // Asks the project on each call, so a test that refits a model must call this again after the
  // refit to work with the new component count.
  Data::ModelInfoPtr Info(int model) const { return Data::ModelInfoPtr(project->GetModelInfo(model)); }

  // A series of model's prototype of id.
  Data Series(const char* id, ProjectVector::VectorTypeEnum vectorType, int model) const {
    // The lookup takes the model's record as well as the id, so an id that does not suit the model
    // ends as a test failure. EXPECT is used because a fatal gtest assertion may only stand in a
    // function returning void. After such a failure the returned series has a model record but no
    // type, and a caller that needs the type has to check for it.
    const Data::ModelInfoPtr info = Info(model);
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find(id, vectorType, ProjectVector::Model, info.Get());
    EXPECT_NE(found, registry->end()) << id << " of model " << model;
    Data data;
    data.SetModelInfoPtr(info);
    if (found != registry->end()) data.SetProjectVector(*found);
    return data;
  }

  // The component is counted from 1. A number that exists in the given model is stored as it is;
  // -1 appears in these tests only after a switch or a step has moved past the last component.
  Data Scores(int model, int component) const {
    Data data = Series("t", ProjectVector::VariablesAndScores, model);
    data.SetComponent(ProjectVector::Predictive, component);
    return data;
  }

  Selection Empty(ProjectVector::VectorTypeEnum vectorType) const {
    return Selection(project.Get(), Selection::Normal, vectorType, -1, ProjectVector::Observed);
  }

  // The position of the X term named name in model's X terms, -1 when
  // it has none.
  int XTermPosition(int model, const char* name) const {
    // The cast picks the const form of GetModel, which matches the pointer type that ModelHold
    // keeps. The hold gives the model back on both ways out, the early return inside the loop
    // included.
    const ModelHold held(static_cast<const NCProject*>(project.Get())->GetModel(model));
    const ColumnTerms* terms = held->GetXTerms();
    // Terms are counted from 1 up to and including Size(), and the position returned is on the
    // same count as a series' number, so callers can store it there directly.
    for (int i = 1; i <= terms->Size(); ++i)
      if (std::string((*terms)[i].GetName(project->GetVariables(), 1)) == name) return i;
    return -1;
  }

  // A plain model of the variables B, C, D and a new E, two components;
  // its number.
  int AddFewerTermsModel() {
    // The first three variables share their names with the fixture's models and E is new, while A
    // is left out. That gives the tests a term that moves to another position, one that disappears
    // and one that appears.
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("Fewer" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i);
      // Each column follows a different rule, so that two components can be fitted. Row 3, for
      // example, gets B = 9 % 7 = 2, C = 15 % 11 = 4, D = 3 and E = 3 % 4 = 3.
      values.push_back({static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11), a, static_cast<float>(i % 4)});
    }
    // Only a positive number stands for a model that was made, so the fit is skipped otherwise and
    // the caller's own check on the number reports the failure.
    const int number = AddTableModel("Fewer", ModelTypeE::PCA_X, {"B", "C", "D", "E"}, ids, values, false);
    if (number > 0) Fit(number, 2);
    return number;
  }

  // The names of the columns of a selection and whether each is chosen.
  static std::vector<std::string> Chosen(const Selection& selection) {
    // Name and choice are joined into one string per column, such as "A+" or "D-", so a single
    // comparison checks the order, the names and the flags together. A selection without columns
    // gives an empty list. The flags are read at the same 1-based position as the names.
    std::vector<std::string> names;
    const ColumnIDs* columns = selection.GetColumnIDs();
    if (columns == nullptr) return names;
    const BoolVector& flags = selection.GetSelectObjects();
    for (int i = 1; i <= columns->Size(); ++i)
      names.push_back(std::string(columns->GetName(i, 1).GetString()) + (flags[i] ? "+" : "-"));
    return names;
  }
};

// ---------------------------------------------------------------- components

TEST_F(ModelSwitcherTest, ScoresOfAComponentTheTargetLacksShowItsLastComponent) {
  // Component 3 is added before component 1, so the first series has to be adjusted to the target
  // while the second can keep its number. The order of the two must survive the switch.
  Selection selection = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 3), false));
  ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 1), false));
  const Selection before(selection);

  dsu::ModelSwitcher switcher(&selection);
  EXPECT_TRUE(switcher.CanSwitchModel(plsNumber));
  // With false the switcher returns a new selection that the caller owns, hence the unique_ptr.
  // With true, further down, it returns the selection it was given, which must not be handed to an
  // owning pointer.
  const std::unique_ptr<Selection> switched(switcher.SwitchModel(plsNumber, false));
  ASSERT_NE(switched, nullptr);
  EXPECT_NE(switched.get(), &selection);
  ASSERT_EQ(switched->NumberOfSeries(), 2);
  // Component 3 of 3 becomes the last component of the 2-component model.
  EXPECT_EQ(switched->GetSeries(1).GetComponent(ProjectVector::Predictive, false), -1);
  // The second argument decides what is read: false gives the stored value, here -1 for the last
  // component, and true resolves it against the series' model, here 2.
  EXPECT_EQ(switched->GetSeries(1).GetComponent(ProjectVector::Predictive, true), 2);
  EXPECT_EQ(switched->GetSeries(2).GetComponent(ProjectVector::Predictive, false), 1);
  EXPECT_EQ(switched->GetCurrentModel(), plsNumber);
  // The copy was switched, not the selection.
  EXPECT_TRUE(selection == before);
  EXPECT_EQ(selection.GetCurrentModel(), pcaNumber);

  // In place: the selection itself comes back, switched, and its
  // listeners hear of it.
  DataChanges listener;
  // The listener is a local declared after the selection and is destroyed first, so it must be
  // removed before the test ends. The checks in between are EXPECTs, which carry on after a
  // failure, so the removal is always reached.
  selection.AddListener(&listener);
  // Set before the switch to show that switching in place gives the flag back as it was found.
  selection.SetUpdateSelectObjects(true);
  EXPECT_EQ(switcher.SwitchModel(plsNumber, true), &selection);
  EXPECT_EQ(selection.GetCurrentModel(), plsNumber);
  EXPECT_EQ(selection.GetSeries(1).GetComponent(ProjectVector::Predictive, true), 2);
  EXPECT_EQ(listener.count, 1);
  EXPECT_TRUE(selection.IsUpdateSelectObjects());
  selection.RemoveListener(&listener);
}

TEST_F(ModelSwitcherTest, ReferenceSeriesOfTheTransformationMoveToo) {
  // The divides field says whether the divisor is expected to follow the selection to the new
  // model. The cross vector is expected to follow in each of the cases.
  struct Case {
    TransformationData::TransformationType type;
    bool divides;
  };
  const Case cases[] = {{TransformationData::CrossCorrelation, false},
                        {TransformationData::SubtractVector, false},
                        {TransformationData::SubtractAndDivideVector, true}};
  for (const Case& c : cases) {
    Selection selection = Empty(ProjectVector::VariablesAndScores);
    ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 1), false));
    TransformationData transformation;
    transformation.SetTransformationType(c.type);
    // The reference is given component 3, which the target lacks, and the divisor component 2,
    // which both models have. The reference therefore shows both the move and the cut to the last
    // component, resolved as 2.
    transformation.SetCrossVector(Scores(pcaNumber, 3));
    transformation.GetDivideVector() = Scores(pcaNumber, 2);
    selection.SetTransformationData(transformation);

    const std::unique_ptr<Selection> switched(dsu::ModelSwitcher(&selection).SwitchModel(plsNumber, false));
    ASSERT_NE(switched, nullptr) << c.type;
    const TransformationData& moved = switched->GetTransformationData();
    EXPECT_EQ(moved.GetCrossVector().GetModelNumber(), plsNumber) << c.type;
    EXPECT_EQ(moved.GetCrossVector().GetComponent(ProjectVector::Predictive, true), 2) << c.type;
    // The divisor only moves when it divides.
    EXPECT_EQ(moved.GetDivideVector().GetModelNumber(), c.divides ? plsNumber : pcaNumber) << c.type;
    // Component 2 exists in both models, so this holds whether the divisor moved or not. It is the
    // model number above that tells the two cases apart.
    EXPECT_EQ(moved.GetDivideVector().GetComponent(ProjectVector::Predictive, false), 2) << c.type;
  }
}

TEST_F(ModelSwitcherTest, ComponentPairIsCutToTheTargetsComponents) {
  Data range = Series("T2Range", ProjectVector::VariablesAndScores, pcaNumber);
  ASSERT_EQ(range.GetProjectVector()->GetNumberType(), ProjectVector::ComponentRange);
  // For a type numbered by a component range the two fields hold the ends of the range. The range
  // 1 to 3 has to become 1 to 2 in the two-component target: the lower end still fits and only the
  // upper one is cut.
  range.number = 1;
  range.numberID2 = 3;
  Selection selection = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(selection.AddSeries(range, false));
  dsu::ModelSwitcher switcher(&selection);
  const std::unique_ptr<Selection> switched(switcher.SwitchModel(plsNumber, false));
  ASSERT_NE(switched, nullptr);
  EXPECT_EQ(switched->GetSeries(1).number, 1u);
  EXPECT_EQ(switched->GetSeries(1).numberID2, 2u);
}

TEST_F(ModelSwitcherTest, UnfittedModelIsRefused) {
  const int unfitted = AddModel("Unfitted", ModelTypeE::PCA_X, false);
  ASSERT_GT(unfitted, 0);
  Selection selection = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 1), false));
  const Selection before(selection);
  // The refusal is tried with the in-place form, because that is the one that could leave the
  // caller's selection half changed. The comparison with the earlier copy shows that nothing was
  // touched.
  dsu::ModelSwitcher switcher(&selection);
  EXPECT_FALSE(switcher.CanSwitchModel(unfitted));
  EXPECT_EQ(switcher.SwitchModel(unfitted, true), nullptr);
  EXPECT_TRUE(selection == before);
  // A switcher may be built without a selection. It then answers false to the question and null to
  // the switch, so a caller need not test for a selection first.
  EXPECT_FALSE(dsu::ModelSwitcher(nullptr).CanSwitchModel(plsNumber));
  EXPECT_EQ(dsu::ModelSwitcher(nullptr).SwitchModel(plsNumber, false), nullptr);
}

// ---------------------------------------------------------------- items

TEST_F(ModelSwitcherTest, XTermsAreFoundAgainByTerm) {
  const int fewer = AddFewerTermsModel();
  ASSERT_GT(fewer, 0);
  const int cInPCA = XTermPosition(pcaNumber, "C");
  const int cInFewer = XTermPosition(fewer, "C");
  ASSERT_GT(cInPCA, 0);
  ASSERT_GT(cInFewer, 0);
  // The test proves something only when C sits at different positions in the two models. Were they
  // equal, an update that simply kept the old number would pass as well.
  ASSERT_NE(cInPCA, cInFewer);
  const int aInPCA = XTermPosition(pcaNumber, "A");
  ASSERT_GT(aInPCA, 0);
  ASSERT_EQ(XTermPosition(fewer, "A"), -1);

  Data variable = Series("XVar", ProjectVector::VariablesAndScores, pcaNumber);
  ASSERT_EQ(variable.GetProjectVector()->GetNumberType(), ProjectVector::XVariable);
  const Data::ModelInfoPtr target = Info(fewer);
  // The stored field is the expected return value, and expected is the number the series must hold
  // afterwards. A refused series keeps the number it came with, so a caller can see from it what
  // could not be found.
  struct Case {
    int number;
    bool fallback;
    bool stored;
    ProjectVectorData::Number expected;
  };
  const Case cases[] = {
      {cInPCA, false, true, static_cast<ProjectVectorData::Number>(cInFewer)},
      {cInPCA, true, true, static_cast<ProjectVectorData::Number>(cInFewer)},
      // The target lacks the term: left alone, or the target's default.
      {aInPCA, false, false, static_cast<ProjectVectorData::Number>(aInPCA)},
      {aInPCA, true, true, ProjectVectorData::DefaultNumber},
      // The default stays the default; a number past the terms is no term.
      {-1, false, true, ProjectVectorData::DefaultNumber},
      {99, false, false, 99u},
  };
  for (const Case& c : cases) {
    // The update writes into the series it is given, so each case works on a fresh copy and no
    // case sees the number left by the one before.
    Data data = variable;
    data.number = static_cast<ProjectVectorData::Number>(c.number);
    // The update object is bound to one target and one fallback choice and is then called per
    // series. With the fallback a term the target lacks becomes the default number and the call
    // succeeds; without it the call returns false.
    const dsu::SwitchModelUpdate update(project.Get(), target, c.fallback);
    EXPECT_EQ(update(data), c.stored) << c.number << " fallback " << c.fallback;
    EXPECT_EQ(data.number, c.expected) << c.number << " fallback " << c.fallback;
    // The series keeps its own model until the selection moves.
    EXPECT_EQ(data.GetModelNumber(), pcaNumber);
  }
}

TEST_F(ModelSwitcherTest, YTermsAndContributionsMoveToTheTarget) {
  const Data::ModelInfoPtr opls = Info(oplsNumber);
  const Data::ModelInfoPtr pca = Info(pcaNumber);
  Data response = Series("YVar", ProjectVector::VariablesAndScores, plsNumber);
  ASSERT_TRUE(response.GetProjectVector()->IsYVector());
  response.number = 1;
  // The copy still carries the PLS model's record, which the update needs to learn which Y term
  // number 1 stands for before it can look for that term in the target.
  Data moved = response;
  EXPECT_TRUE(dsu::SwitchModelUpdate(project.Get(), opls, false)(moved));
  EXPECT_EQ(moved.number, 1u);

  // A series of a model without Y terms cannot be re-targeted by its term.
  Data noResponse = Series("XVar", ProjectVector::VariablesAndScores, pcaNumber);
  // Combines the Y type with the record of a model that has no Y terms. Number 1 then names
  // nothing in the series' own model, so there is no term to look for in the target and the update
  // must refuse.
  noResponse.SetProjectVector(response.GetProjectVector());
  noResponse.number = 1;
  EXPECT_FALSE(dsu::SwitchModelUpdate(project.Get(), opls, false)(noResponse));

  // Numbering series and series without a model are stored as they are.
  Data numbering;
  // Only the type is set, no model record. There is nothing to translate for such a series, so
  // success is expected rather than a refusal.
  numbering.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));
  EXPECT_TRUE(dsu::SwitchModelUpdate(project.Get(), opls, false)(numbering));
}

TEST_F(ModelSwitcherTest, ContributionComponentListsLoseTheComponentsTheTargetLacks) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ProjectVector* contribution = nullptr;
  const Data::ModelInfoPtr pca = Info(pcaNumber);
  // Takes the first registered contribution type that can be used with both a PCA and a PLS model.
  // The model types are bit masks, so each is tested with its own bit. Types with a batch index
  // are passed over, as the models here are not batch models.
  for (auto it = registry->begin(); it != registry->end() && contribution == nullptr; ++it)
    if (it->IsContribution() && it->UseModel() && it->GetObsPredType() == ProjectVector::Observed &&
        (it->GetModelType() & ModelTypeE::PCA) != 0 && (it->GetModelType() & ModelTypeE::PLS) != 0 &&
        !it->UseBatchIx())
      contribution = *it;
  ASSERT_NE(contribution, nullptr);
  const Data::ModelInfoPtr pls = Info(plsNumber);
  struct Case {
    std::vector<int> list;
    bool stored;
    std::vector<int> expected;
  };
  // Components are dropped one by one and the others keep their order: 1, 3, 2 loses its 3 and
  // becomes 1, 2. A list that was empty from the start must stay empty, whereas one that becomes
  // empty through the drop gets the target's component count, here 2. The two must not be treated
  // alike.
  const Case cases[] = {
      {{1, 3, 2}, true, {1, 2}},
      {{3}, true, {2}},  // emptied: the target's count
      {{}, true, {}},
  };
  for (const Case& c : cases) {
    Data data;
    data.SetModelInfoPtr(pca);
    data.SetProjectVector(contribution);
    data.componentList = c.list;
    EXPECT_EQ(dsu::SwitchModelUpdate(project.Get(), pls, false)(data), c.stored) << contribution->GetName();
    EXPECT_EQ(data.componentList, c.expected) << contribution->GetName();
  }
}

TEST_F(ModelSwitcherTest, SeriesOfItemsTheTargetLacksAreRefused) {
  const int fewer = AddFewerTermsModel();
  ASSERT_GT(fewer, 0);
  Data variable = Series("XVar", ProjectVector::VariablesAndScores, pcaNumber);
  struct Case {
    const char* term;
    bool canSwitch;
  };
  const Case cases[] = {{"C", true}, {"A", false}};
  for (const Case& c : cases) {
    Selection selection = Empty(ProjectVector::VariablesAndScores);
    // The same series object is reused, so its number has to be set before it is added to the new
    // selection of each round.
    variable.number = static_cast<ProjectVectorData::Number>(XTermPosition(pcaNumber, c.term));
    ASSERT_TRUE(selection.AddSeries(variable, false));
    EXPECT_EQ(dsu::ModelSwitcher(&selection).CanSwitchModel(fewer), c.canSwitch) << c.term;
  }

  // Coefficients need a predictive model; scores move anywhere fitted.
  Selection coefficients = Empty(ProjectVector::ObservationsAndLoadings);
  ASSERT_TRUE(coefficients.AddSeries(Series("CoeffCS", ProjectVector::ObservationsAndLoadings, plsNumber), false));
  // The refusal here comes from the kind of series and not from a missing term or component: the
  // same coefficients are accepted for the third model just below.
  EXPECT_FALSE(dsu::ModelSwitcher(&coefficients).CanSwitchModel(pcaNumber));
  EXPECT_TRUE(dsu::ModelSwitcher(&coefficients).CanSwitchModel(oplsNumber));
  Selection scores = Empty(ProjectVector::VariablesAndScores);
  // Component 3 is beyond the two components fitted in the target. That does not block the switch,
  // since a score is moved to the last component, while a missing term in the cases above does
  // block it.
  ASSERT_TRUE(scores.AddSeries(Scores(oplsNumber, 3), false));
  EXPECT_TRUE(dsu::ModelSwitcher(&scores).CanSwitchModel(fewer));
}

// ---------------------------------------------------------------- columns

TEST_F(ModelSwitcherTest, UnchosenColumnsStayUnchosen) {
  // Loadings run along the X terms: the PLS model's A..D, the other
  // model's B..E.
  const int fewer = AddFewerTermsModel();
  ASSERT_GT(fewer, 0);
  Selection selection = Empty(ProjectVector::ObservationsAndLoadings);
  Data loading = Series("p", ProjectVector::ObservationsAndLoadings, plsNumber);
  loading.SetComponent(ProjectVector::Predictive, 1);
  ASSERT_TRUE(selection.AddSeries(loading, false));
  ASSERT_EQ(Chosen(selection), (std::vector<std::string>{"A+", "B+", "C+", "D+"}));
  BoolVector flags(selection.GetSelectObjects());
  // Positions 1 and 4 are A and D. A is missing from the target, and D is there but at position 3,
  // so a choice carried over by position would hide B and E instead of D.
  flags(1) = false;
  flags(4) = false;
  selection.SetSelectObjects(flags);

  dsu::ModelSwitcher switcher(&selection);
  // The copy is made first and leaves the selection on the PLS model, so the in-place switch below
  // starts from the same columns and must reach the same result.
  const std::unique_ptr<Selection> switched(switcher.SwitchModel(fewer, false));
  ASSERT_NE(switched, nullptr);
  // E is new in the target and chosen; D stays unchosen.
  EXPECT_EQ(Chosen(*switched), (std::vector<std::string>{"B+", "C+", "D-", "E+"}));

  // In place as well.
  ASSERT_EQ(switcher.SwitchModel(fewer, true), &selection);
  EXPECT_EQ(Chosen(selection), (std::vector<std::string>{"B+", "C+", "D-", "E+"}));

  // Columns that the unchosen ones do not meet keep the choice as it is:
  // none of B..E was unchosen in a selection that hid only A.
  Selection onlyA = Empty(ProjectVector::ObservationsAndLoadings);
  ASSERT_TRUE(onlyA.AddSeries(loading, false));
  BoolVector hideA(onlyA.GetSelectObjects());
  // A is the only column hidden and the target has no A, so no hidden column is left to carry over
  // and the whole target is shown.
  hideA(1) = false;
  onlyA.SetSelectObjects(hideA);
  const std::unique_ptr<Selection> moved(dsu::ModelSwitcher(&onlyA).SwitchModel(fewer, false));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Chosen(*moved), (std::vector<std::string>{"B+", "C+", "D+", "E+"}));
}

// ---------------------------------------------------------------- refitting

TEST_F(ModelSwitcherTest, RefittingWithFewerComponentsDropsTheLostComponent) {
  Selection selection = Empty(ProjectVector::VariablesAndScores);
  // Gives four series together with the PLS one below: components 1 to 3 of the model to be
  // refitted and one of a model that is not refitted, which must come through unchanged.
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, a), false));
  ASSERT_TRUE(selection.AddSeries(Scores(plsNumber, 2), false));
  Selection onlyThird = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(onlyThird.AddSeries(Scores(pcaNumber, 3), false));
  Selection unaffected = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(unaffected.AddSeries(Scores(plsNumber, 1), false));

  // Refit the plain model with two components.
  ProjectionModel* model = project->GetModel(pcaNumber);
  ASSERT_NE(model, nullptr);
  auto* onion = dynamic_cast<OnionModel*>(model);
  if (onion != nullptr) onion->SetNumberOfComponents(2);
  // GetModel handed out a counted reference, and it is given back before the assertion on the
  // cast, so a failed cast does not leave it behind. From here on onion is only compared with null
  // and no longer used to reach the model.
  model->DecrementUseCount();
  ASSERT_NE(onion, nullptr);
  // The project has to be told of the new component count before the record is fetched; the
  // assertion that follows checks that the fresh record shows two components.
  project->ComponentsChanged(pcaNumber);
  const Data::ModelInfoPtr refitted = Info(pcaNumber);
  ASSERT_EQ(refitted->SizeComponents(), 2);

  // Component 3 is lost, so one of the four series goes and three remain in their old order.
  // Removal is the result reported even though the remaining series of the model were updated in
  // the same call.
  EXPECT_EQ(dsu::ModelComponentsUpdated(*refitted, &selection), dsu::DataSeriesRemoved);
  ASSERT_EQ(selection.NumberOfSeries(), 3);
  EXPECT_EQ(selection.GetSeries(1).GetComponent(ProjectVector::Predictive, false), 1);
  EXPECT_EQ(selection.GetSeries(2).GetComponent(ProjectVector::Predictive, false), 2);
  EXPECT_EQ(selection.GetSeries(3).GetModelNumber(), plsNumber);
  // The remaining series of the model carry its new record.
  EXPECT_EQ(selection.GetSeries(1).GetModelInfo()->SizeComponents(), 2);

  // Losing the last series is not an error: the selection ends up empty and the result is the same
  // as when others remain.
  EXPECT_EQ(dsu::ModelComponentsUpdated(*refitted, &onlyThird), dsu::DataSeriesRemoved);
  EXPECT_EQ(onlyThird.NumberOfSeries(), 0);
  EXPECT_EQ(dsu::ModelComponentsUpdated(*refitted, &unaffected), dsu::DataSeriesUnchanged);
  EXPECT_EQ(unaffected.NumberOfSeries(), 1);

  Selection kept = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(kept.AddSeries(Scores(pcaNumber, 2), false));
  // The component still exists, yet the result is not Unchanged, because the selection does show
  // the refitted model. Unchanged is expected above for a selection with no series of that model.
  EXPECT_EQ(dsu::ModelComponentsUpdated(*refitted, &kept), dsu::DataSeriesUpdated);
  EXPECT_EQ(kept.NumberOfSeries(), 1);
}

TEST_F(ModelSwitcherTest, AnAxisShowingALostComponentEndsTheRepair) {
  Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  selection.SetXAxis(Scores(pcaNumber, 3));
  ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 1), false));
  Data::ModelInfoPtr refitted = Info(pcaNumber);
  // A record of the same model with two components.
  const Data::ModelInfoPtr two = Info(plsNumber);
  ModelInfo record(*two);
  // Stands in for a refit without touching the project: the copied record brings its two
  // components and only the model number is replaced, so the repair takes it for the
  // three-component model with one component fewer.
  record.modelNumber = pcaNumber;
  // The result says removed, yet the listed series stays and the axis still holds component 3. A
  // caller must therefore not read this result as a promise that the series count went down or
  // that the axis was repaired.
  EXPECT_EQ(dsu::ModelComponentsUpdated(record, &selection), dsu::DataSeriesRemoved);
  EXPECT_EQ(selection.NumberOfSeries(), 1);
  EXPECT_EQ(selection.GetXAxis().GetComponent(ProjectVector::Predictive, false), 3);
}

// ---------------------------------------------------------------- stepping models

TEST_F(ModelSwitcherTest, SteppingToTheNeighbouringModel) {
  // Stepping goes by the position in the project and not by the model number, so the order of the
  // three models is pinned first. The expected neighbours below follow from it.
  ASSERT_EQ(project->GetNumModels(), 3);
  ASSERT_EQ(project->GetModelNumber(1), plsNumber);
  ASSERT_EQ(project->GetModelNumber(2), pcaNumber);
  ASSERT_EQ(project->GetModelNumber(3), oplsNumber);

  Selection selection = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(selection.AddSeries(Scores(plsNumber, 1), false));
  // At either end of the project the call returns false and the selection keeps its model; there
  // is no wrapping round to the other end.
  EXPECT_FALSE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchPrevModel, false));  // the first model
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchNextModel, false));
  EXPECT_EQ(selection.GetCurrentModel(), pcaNumber);
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchNextModel, false));
  EXPECT_EQ(selection.GetCurrentModel(), oplsNumber);
  EXPECT_FALSE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchNextModel, false));  // the last model
  EXPECT_EQ(selection.GetCurrentModel(), oplsNumber);
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchPrevModel, false));
  EXPECT_EQ(selection.GetCurrentModel(), pcaNumber);

  // Without a current model nothing happens.
  Selection none = Empty(ProjectVector::VariablesAndScores);
  EXPECT_FALSE(dsu::DataSeriesSwitcher(&none, dsu::SwitchNextModel, false));
}

TEST_F(ModelSwitcherTest, SteppingToAModelThatCannotShowTheSeriesFails) {
  // Coefficients exist for the PLS model, not for the plain model after it.
  Selection selection = Empty(ProjectVector::ObservationsAndLoadings);
  ASSERT_TRUE(selection.AddSeries(Series("CoeffCS", ProjectVector::ObservationsAndLoadings, plsNumber), false));
  const Selection before(selection);
  // A neighbour that exists but cannot show the series is reported by a raised error with a text.
  // That differs from having no neighbour at all, where the call only returns false. The selection
  // must be unchanged after the error.
  EXPECT_EQ(projecttest::RaisedText([&] { dsu::DataSeriesSwitcher(&selection, dsu::SwitchNextModel, false); }),
            "Could not change to the next model");
  EXPECT_TRUE(selection == before);

  Selection fromPCA = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(fromPCA.AddSeries(Series("DModX", ProjectVector::VariablesAndScores, oplsNumber), false));
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&fromPCA, dsu::SwitchPrevModel, false));
  EXPECT_EQ(fromPCA.GetCurrentModel(), pcaNumber);
}

TEST_F(ModelSwitcherTest, SteppingItems) {
  // The listed series step their component; the X axis only with the
  // keys that step it.
  Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  // Axis and series start at different components, so that a step applied to the wrong one shows
  // up in the table.
  selection.SetXAxis(Scores(pcaNumber, 1));
  ASSERT_TRUE(selection.AddSeries(Scores(pcaNumber, 2), false));
  struct Case {
    int what;
    bool changed;
    int xAxis;
    int series;
  };
  // The rows build on each other, as they share one selection, so their order matters. The series
  // goes 2, 3, -1, stays at -1 and steps back to 3. The stored -1 is thus a stop of its own after
  // component 3, although it shows that same last component. The axis then goes 1, 2, 1 and stays
  // at 1 while the series rests at 3.
  const Case cases[] = {
      {dsu::SwitchNextItem, true, 1, 3},
      {dsu::SwitchNextItem, true, 1, -1},   // past the last component: the last one
      {dsu::SwitchNextItem, false, 1, -1},  // and no further
      {dsu::SwitchPrevItem, true, 1, 3},
      {dsu::SwitchNext, true, 2, 3},        // the X axis
      {dsu::SwitchPrevious, true, 1, 3},
      {dsu::SwitchPrevious, false, 1, 3},   // the first component stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dsu::DataSeriesSwitcher(&selection, c.what, false), c.changed) << c.what;
    EXPECT_EQ(selection.GetXAxis().GetComponent(ProjectVector::Predictive, false), c.xAxis) << c.what;
    EXPECT_EQ(selection.GetSeries(1).GetComponent(ProjectVector::Predictive, false), c.series) << c.what;
  }

  // Without an X axis the keys that step it do nothing.
  Selection listed = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(listed.AddSeries(Scores(pcaNumber, 2), false));
  // The last argument asks for batches before items. With neither an X axis nor batches to step,
  // the call has nothing to change and returns false.
  EXPECT_FALSE(dsu::DataSeriesSwitcher(&listed, dsu::SwitchNext, true));
  EXPECT_EQ(listed.GetSeries(1).GetComponent(ProjectVector::Predictive, false), 2);

  // X terms of the listed series step together.
  const int first = XTermPosition(pcaNumber, "A");
  Data variable = Series("XVar", ProjectVector::VariablesAndScores, pcaNumber);
  variable.number = static_cast<ProjectVectorData::Number>(first);
  Selection terms = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(terms.AddSeries(variable, false));
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&terms, dsu::SwitchNextItem, false));
  // A term steps by its position in the model, so the number grows by exactly one. This needs A
  // not to be the last X term.
  EXPECT_EQ(terms.GetSeries(1).number, static_cast<ProjectVectorData::Number>(first + 1));
}

TEST_F(ModelSwitcherTest, SteppingToAModelBeforeThatCannotShowTheSeriesFails) {
  Selection selection = Empty(ProjectVector::ObservationsAndLoadings);
  ASSERT_TRUE(selection.AddSeries(Series("CoeffCS", ProjectVector::ObservationsAndLoadings, oplsNumber), false));
  // The same failure as for the next model, in the other direction: the PCA model comes before the
  // last model and has no coefficients. The text of the error names the direction.
  const Selection before(selection);
  EXPECT_EQ(projecttest::RaisedText([&] { dsu::DataSeriesSwitcher(&selection, dsu::SwitchPrevModel, false); }),
            "Could not change to the previous model");
  EXPECT_TRUE(selection == before);
}

TEST_F(ModelSwitcherTest, ChangingThePredictionSet) {
  Selection observed = Empty(ProjectVector::VariablesAndScores);
  ASSERT_TRUE(observed.AddSeries(Scores(plsNumber, 1), false));
  EXPECT_TRUE(dsu::CanChangePredSet(&observed));

  Selection predicted = Empty(ProjectVector::VariablesAndScores);
  Data predictedScores = Series("tPS", ProjectVector::VariablesAndScores, plsNumber);
  predictedScores.SetComponent(ProjectVector::Predictive, 1);
  ASSERT_TRUE(predicted.AddSeries(predictedScores, false));
  EXPECT_TRUE(dsu::CanChangePredSet(&predicted));
  // Aligned selections of predictions stay with their prediction set.
  predicted.SetVectorType(ProjectVector::AlignedVectors);
  EXPECT_FALSE(dsu::CanChangePredSet(&predicted));
  EXPECT_TRUE(dsu::CanChangePredSet(nullptr));
}

// ---------------------------------------------------------------- which models

TEST_F(ModelSwitcherTest, ModelsOfSelections) {
  // Builds a selection with one score series per model number given, and hands it to the hold,
  // which owns it from then on. An empty list gives a selection without a model. EXPECT is needed
  // inside because the lambda returns a value.
  auto held = [this](std::vector<int> models) {
    auto* selection = new Selection(Empty(ProjectVector::VariablesAndScores));
    for (const int model : models) EXPECT_TRUE(selection->AddSeries(Scores(model, 1), false));
    return dsu::SelectionHold(selection);
  };
  struct Case {
    std::vector<std::vector<int>> selections;
    int expected;
  };
  // The first model found is the reference and any series of another model makes the result 1.
  // That other model may sit inside the same selection as the reference model, as in the fourth
  // row. No selections at all count as a single model.
  const Case cases[] = {
      {{{plsNumber}, {plsNumber}}, 0},
      {{{plsNumber}, {pcaNumber}}, 1},
      {{{}, {pcaNumber}, {pcaNumber}}, 0},  // the first with a model is the reference
      {{{pcaNumber}, {pcaNumber, plsNumber}}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) {
    std::vector<dsu::SelectionHold> selections;
    for (const auto& models : c.selections) selections.push_back(held(models));
    EXPECT_EQ(dsu::IsMultipleModels(selections), c.expected) << c.selections.size();
  }

  Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  // The axis is the only place where this model occurs, so the first check below passes only if
  // the axis is searched along with the listed series.
  selection.SetXAxis(Scores(oplsNumber, 1));
  ASSERT_TRUE(selection.AddSeries(Scores(plsNumber, 1), false));
  EXPECT_TRUE(dsu::ContainsModel(&selection, oplsNumber));
  EXPECT_TRUE(dsu::ContainsModel(&selection, plsNumber));
  EXPECT_FALSE(dsu::ContainsModel(&selection, pcaNumber));
  // An axis the mode does not use does not count.
  selection.SetMode(Selection::Normal);
  EXPECT_FALSE(dsu::ContainsModel(&selection, oplsNumber));
  EXPECT_FALSE(dsu::ContainsModel(nullptr, plsNumber));
}

}  // namespace modelswitchertest

// ---------------------------------------------------------------- batch models

namespace modelswitchertest {

// Two batch models of one batch project: the first of batches B1, B2 and
// B3, the second of B1 and B2 only.
class ModelSwitcherBatchTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    // A fatal failure inside a called function only leaves that function. The macro makes it end
    // this SetUp as well, so no later step runs on a project that was not built.
    ASSERT_NO_FATAL_FAILURE(BatchModelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
    // The first 13 of the dataset's 18 rows are the batches B1 and B2, so B3 is in the first model
    // but not in this one.
    second = SaveFirstBatchesWorkset(13);
    ASSERT_GT(second, 0);
    // Held like the fixture's model while the test runs.
    secondModel = project->GetModel(second);
    ASSERT_NE(secondModel, nullptr);
    auto* batchModel = dynamic_cast<NCBatchModel*>(secondModel);
    ASSERT_NE(batchModel, nullptr);
    // Components are fitted one at a time, and only then is the project told, so that the records
    // fetched by the tests show the fitted model.
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(batchModel->NextComponent(nullptr, true, true)) << a;
    project->ComponentsChanged(second);
  }

  void TearDown() override {
    // gtest runs TearDown even when SetUp failed halfway, so the pointer may still be null here.
    // The reference is given back before the base fixture winds up.
    if (secondModel != nullptr) secondModel->DecrementUseCount();
    secondModel = nullptr;
    BatchModelFixture::TearDown();
  }

  Data::ModelInfoPtr Info(int model) const { return Data::ModelInfoPtr(project->GetModelInfo(model)); }

  // A batch PLS workset of the first rows of the project's dataset, saved
  // as a new model; its number, 0 when it could not be made.
  int SaveFirstBatchesWorkset(int rows) {
    projecttest::DataSetHold dataSet(project->GetDataSet(1));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    const BatchYVarTreatment treatment(0);
    // The first variable of the dataset is made the batch Y variable. This has to be in place
    // before the pipe is requested and the workset saved, since both work from this specification.
    spec->SetBatchYVarTreatment((*dataSet->GetVarIDs())[1], &treatment);
    NCIntegralVector<int, -99> kept;
    for (int i = 1; i <= rows; ++i) kept.push_back(i);
    spec->SetObservations(&kept);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    // Without a pipe the save is not tried, as the && stops at the null test. The function then
    // still runs through the releases below and returns 0, so both references are given back on
    // this path too.
    const bool saved = pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                               ModelTypeE::PLSModel, true, 0);
    // The number is read before the specification is released, because it may not be used after
    // that. The value is only returned when the save succeeded.
    const int saves = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? saves : 0;
  }

  // A series of model's prototype of the first id the predicate accepts.
  template <typename Predicate>
  Data Series(int model, Predicate accept) const {
    const Data::ModelInfoPtr info = Info(model);
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    Data data;
    data.SetModelInfoPtr(info);
    // Being accepted by the predicate is not enough: looking the type up again by its name and
    // kinds for this model must lead back to the same entry. Otherwise the entry does not belong
    // to this model and the search goes on. When nothing fits, a failure is recorded and the
    // series returned has no type, which callers check for.
    for (auto it = registry->begin(); it != registry->end(); ++it) {
      if (!accept(**it)) continue;
      const auto found = registry->Find(it->GetName(), it->GetType(), it->GetDataType(), info.Get());
      if (found != registry->end() && *found == *it) {
        data.SetProjectVector(*it);
        return data;
      }
    }
    ADD_FAILURE() << "no series type for model " << model;
    return data;
  }

  int second = 0;
  ProjectionModel* secondModel = nullptr;
};

TEST_F(ModelSwitcherBatchTest, BatchPointsOfContributionsMustExistInTheTarget) {
  Data data = Series(second, [](const ProjectVector& type) {
    return type.IsContribution() && type.GetObsPredType() == ProjectVector::Observed;
  });
  using Item = ProjectVectorData::NamedWeight;
  struct Case {
    std::vector<Item> reference;
    std::vector<Item> group;
    bool accepted;
  };
  // A point is a batch name with a maturity, and an empty name in the reference means the average
  // batch. One bad point is enough to refuse the series: in the row with two group items B2 at 2.6
  // is fine, but B3 is missing from the target.
  const Case cases[] = {
      {{}, {}, true},
      {{{"", 2.0f}}, {}, true},            // the average at a maturity the target has
      {{{"B1", 0.7f}}, {}, true},          // B2's maturity counts for every batch
      {{{"B1", 1.0000001f}}, {}, true},    // within single-precision rounding
      {{{"B3", 1.0f}}, {}, false},         // a batch the target lacks
      {{{"B1", 9.0f}}, {}, false},         // a maturity it lacks
      {{}, {{"B2", 2.6f}}, true},
      {{}, {{"", 1.0f}}, false},           // a group always names its batch
      {{{"", 1.0f}}, {{"B2", 2.6f}, {"B3", 2.2f}}, false},
      {{{"b1", 1.0f}}, {}, false},         // names are compared exactly
  };
  // Each check is bound to one target model and reused for all points. The series itself is not
  // moved, only asked about.
  const dsu::CheckBatchContribProject toSecond(project.Get(), second);
  const dsu::CheckBatchContribProject toFirst(project.Get(), number);
  for (const Case& c : cases) {
    data.referenceItems = c.reference;
    data.groupItems = c.group;
    const std::string what = std::to_string(c.reference.size()) + "/" + std::to_string(c.group.size()) +
                             (c.reference.empty() ? "" : std::string(" ") + c.reference[0].first.GetString());
    EXPECT_EQ(toSecond(data), c.accepted) << what;
  }
  // The first model has B3 with maturity 2.2.
  data.referenceItems = {{"B3", 2.2f}};
  data.groupItems = {};
  EXPECT_TRUE(toFirst(data));
  EXPECT_FALSE(toSecond(data));

  // Points of predictions name the prediction set's batches, which the
  // second model predicts all of; the maturity is still the model's.
  Data predicted = Series(second, [](const ProjectVector& type) {
    return type.IsContribution() && type.GetObsPredType() == ProjectVector::Predicted;
  });
  ASSERT_NE(predicted.GetProjectVector(), nullptr);
  struct PredictedCase {
    Item group;
    bool accepted;
  };
  // The first row passes on both counts: B3 is in the prediction set and 2.6 is a maturity of the
  // second model. The second row fails on the maturity alone and the third on the batch alone.
  const PredictedCase predictedCases[] = {
      {{"B3", 2.6f}, true}, {{"B3", 2.2f}, false}, {{"B4", 2.6f}, false}};
  for (const PredictedCase& c : predictedCases) {
    predicted.groupItems = {c.group};
    EXPECT_EQ(toSecond(predicted), c.accepted) << c.group.first.GetString() << " " << c.group.second;
  }
  // The point just accepted for predictions is refused for the observed series, because there the
  // batch must be one the model was built from.
  data.referenceItems = {};
  data.groupItems = {{"B3", 2.6f}};
  EXPECT_FALSE(toSecond(data));
}

TEST_F(ModelSwitcherBatchTest, BatchIndexesAreFoundAgainByName) {
  Data data = Series(number, [](const ProjectVector& type) {
    return type.UseBatchIx() && type.GetObsPredType() == ProjectVector::Observed && !type.IsContribution();
  });
  ASSERT_NE(data.GetProjectVector(), nullptr);
  // Done once before the cases, which then differ only in the batch index and in the fallback.
  data.SetDefaultNumberID(*project);
  const Data::ModelInfoPtr target = Info(second);
  struct Case {
    int batch;
    bool fallback;
    bool stored;
    int expected;
  };
  // The index is translated by batch name, and -1 stands for the average and needs no match.
  // Without the fallback a missing batch leaves the index at 3; with it the index becomes 1, the
  // target's default.
  const Case cases[] = {
      {2, false, true, 2},
      {-1, false, true, -1},  // the average of every model's batches
      {3, false, false, 3},   // B3 is not in the target
      {3, true, true, 1},     // the target's default batch
  };
  for (const Case& c : cases) {
    Data copy = data;
    copy.batchIndex = c.batch;
    EXPECT_EQ(dsu::SwitchModelUpdate(project.Get(), target, c.fallback)(copy), c.stored)
        << data.GetProjectVector()->GetName() << " " << c.batch;
    EXPECT_EQ(copy.batchIndex, c.expected) << c.batch << " fallback " << c.fallback;
  }
}

TEST_F(ModelSwitcherBatchTest, SteppingBatchesBeforeItems) {
  Data scores = Series(number, [](const ProjectVector& type) {
    return std::string(type.GetName()) == "t" && type.GetType() == ProjectVector::VariablesAndScores;
  });
  scores.SetComponent(ProjectVector::Predictive, 1);
  Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1,
                      ProjectVector::Observed);
  selection.SetXAxis(scores);
  ASSERT_TRUE(selection.AddSeries(scores, false));
  selection.SelectBatches(std::vector<int>{1}, false);
  // The lambda holds the selection by reference, so each call reads the batches as they are after
  // the step just made.
  auto selected = [&selection] {
    std::vector<int> batches;
    selection.GetSelectedBatches(batches);
    return batches;
  };
  ASSERT_EQ(selected(), std::vector<int>{1});

  // The batch first: B2, and the X axis keeps its component.
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchNext, true));
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(selection.GetXAxis().GetComponent(ProjectVector::Predictive, false), 1);
  // The item first: the X axis steps, the batches stay.
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchNext, false));
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(selection.GetXAxis().GetComponent(ProjectVector::Predictive, false), 2);
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchPrevious, true));
  EXPECT_EQ(selected(), std::vector<int>{1});

  // A transformed selection steps the item instead.
  TransformationData autoCorrelation;
  autoCorrelation.SetTransformationType(TransformationData::AutoCorrelation);
  selection.SetTransformationData(autoCorrelation);
  // Although batches are asked for first, the axis goes from component 2 to 1, because the
  // transformation takes the batches out of the stepping.
  EXPECT_TRUE(dsu::DataSeriesSwitcher(&selection, dsu::SwitchPrevious, true));
  EXPECT_EQ(selection.GetXAxis().GetComponent(ProjectVector::Predictive, false), 1);
}

TEST_F(ModelSwitcherBatchTest, ObservationsAreFoundAmongTheTargetsObservations) {
  Data data = Series(number, [](const ProjectVector& type) {
    return type.GetType() == ProjectVector::ObservationsAndLoadings &&
           type.GetNumberType() == ProjectVector::ItemNumber && type.GetObsPredType() == ProjectVector::Observed &&
           (type.GetDataType() & ProjectVector::Model) != 0;
  });
  ASSERT_NE(data.GetProjectVector(), nullptr);
  const ModelHold first(static_cast<const NCProject*>(project.Get())->GetModel(number));
  // Maps a row of the first model to the observation number a series stores. The cases name rows
  // because the second model is described by its rows, 1 to 13.
  const NCIntegralVector<unsigned long, 0>& observations = *first->GetObsIDs();
  ASSERT_EQ(observations.Size(), 18);
  const Data::ModelInfoPtr target = Info(second);
  struct Case {
    int row;  // of the first model; the second has rows 1 to 13
    bool fallback;
    bool stored;
    bool kept;
  };
  // Row 13 is the last one the target has and must still be found. Row 15 is outside: without the
  // fallback the call fails and the number stays, with it the call succeeds and the number becomes
  // another one.
  const Case cases[] = {{3, false, true, true}, {13, false, true, true}, {15, false, false, true},
                        {15, true, true, false}};
  for (const Case& c : cases) {
    Data copy = data;
    copy.number = static_cast<ProjectVectorData::Number>(observations[c.row]);
    EXPECT_EQ(dsu::SwitchModelUpdate(project.Get(), target, c.fallback)(copy), c.stored) << c.row;
    EXPECT_EQ(copy.number == observations[c.row], c.kept) << c.row;
  }
}

TEST_F(ModelSwitcherBatchTest, SelectedBatchesTheTargetLacksLeaveTheSelectionAsItWas) {
  Data scores = Series(number, [](const ProjectVector& type) {
    return std::string(type.GetName()) == "t" && type.GetType() == ProjectVector::VariablesAndScores;
  });
  scores.SetComponent(ProjectVector::Predictive, 1);
  Selection selection(project.Get(), Selection::Normal, ProjectVector::VariablesAndScores, -1,
                      ProjectVector::Observed);
  ASSERT_TRUE(selection.AddSeries(scores, false));
  ASSERT_NE(selection.GetColumnIDs(), nullptr);
  // The chosen batches are read from the choice of columns, which only works when the columns are
  // observations. The test checks this first, so that a wrong column source is not mistaken for a
  // failed switch.
  ASSERT_EQ(selection.GetColumnIDs()->GetNameSource(), ColumnIDs::ObsDSSource);

  selection.SelectBatches(std::vector<int>{3}, false);
  std::vector<CString> chosen;
  selection.GetSelectedBatches(chosen);
  ASSERT_EQ(chosen.size(), 1u);
  ASSERT_STREQ(chosen[0].GetString(), "B3");
  const Selection before(selection);
  // The choice of columns is kept in a copy of its own and compared separately, so a switch that
  // failed but cleared or shortened the flags would be noticed.
  const BoolVector flags(selection.GetSelectObjects());

  dsu::ModelSwitcher switcher(&selection);
  // The series alone could be moved, as scores exist in both models. It is the chosen batch B3
  // that has no counterpart, and showing nothing or another batch in its place would change what
  // the user picked, so the whole switch is refused.
  EXPECT_EQ(switcher.SwitchModel(second, true), nullptr);
  EXPECT_TRUE(selection == before);
  EXPECT_EQ(selection.GetCurrentModel(), number);
  EXPECT_TRUE(selection.GetSelectObjects() == flags);

  // B2 exists in both: the switched copy shows it.
  selection.SelectBatches(std::vector<int>{2}, false);
  // The same switcher is used again: it works on the selection as it is at the time of the call,
  // so the new choice of B2 counts without building another one.
  const std::unique_ptr<Selection> switched(switcher.SwitchModel(second, false));
  ASSERT_NE(switched, nullptr);
  std::vector<CString> shown;
  switched->GetSelectedBatches(shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].GetString(), "B2");
  EXPECT_EQ(switched->GetCurrentModel(), second);
}

}  // namespace modelswitchertest
