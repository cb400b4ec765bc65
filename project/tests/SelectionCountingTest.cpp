// Summaries of selections: the sources their series come from, the
// components, X variables and models they use, the X and Y terms several
// selections share, and the sort keys that stay usable.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionCounting.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace selectioncountingtest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
namespace dsu = DataSeriesUtilities;
using selectiontest::Holding;
using selectiontest::ItemSeries;

// Column indices run from 1 to Size() inclusive, unlike the vector that is returned. The order of
// the columns is kept, so a test that compares the result directly also checks the order, and one
// that doesn't care must sort first.
std::vector<std::string> Names(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int i = 1; i <= columns.Size(); ++i) names.emplace_back(static_cast<const char*>(columns.GetName(i, 1)));
  return names;
}

// The project and the numbers of the PCA, PLS and OPLS models come from the base fixture. The
// helpers here only build series and selections on top of them, and AddTwoTermModels extends the
// project for the one test that needs models with different X terms.
class SelectionCountingTest : public selectiontest::SelectionModelsFixture {
protected:
  // Works on a copy of the component series and overwrites both of its numbers. Without a second
  // argument the second number is DefaultNumber. For a T2Range series the two numbers are the ends
  // of the component range.
  Data Numbered(const char* id, int model, unsigned number, unsigned second = Data::DefaultNumber) const {
    Data data = ComponentSeries(id, model);
    data.SetNumber(number);
    data.SetNumberID2(second);
    return data;
  }

  // A null axis means that the selection has no series on that axis. Tests that pass an X axis
  // series also pass the mode AxisX.
  Selection Of(const std::vector<Data>& series, Selection::Mode mode = Selection::Normal,
               const Data* xAxis = nullptr, const Data* yAxis = nullptr) {
    return Holding(project.Get(), series, ProjectVector::VariablesAndScores, mode, xAxis, yAxis);
  }

  // Two PLS models of one dataset (Y; A, B, C, D) whose X terms are A, B, C
  // and B, C, D.
  void AddTwoTermModels(int& abc, int& bcd) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    // Ten observations with the columns in the order Y, A, B, C, D, which must match the names
    // given to Parts below. For i = 4 the row is Y = 4 + 1 = 5, A = 4, B = 16 % 7 = 2, C = 0, D =
    // 4. Y follows A closely, while the remainders keep the other columns from being copies of it.
    for (int i = 1; i <= 10; ++i) {
      ids.push_back({CString(("T" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i);
      values.push_back({a + static_cast<float>(i % 3), a, static_cast<float>(i * i % 7), static_cast<float>(i % 4),
                        static_cast<float>(i % 5)});
    }
    auto parts = projecttest::Parts("Terms", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Removing term 4 drops D and leaves A, B, C; removing term 1 in the second workset drops A
    // and leaves B, C, D. A failing ASSERT inside the lambda leaves only the lambda, so the test
    // that calls this method has to check for fatal failures itself.
    abc = projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel,
                                           [](WorksetSpec& spec) { ASSERT_TRUE(spec.RemoveTerm(4)); });
    bcd = projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel,
                                           [](WorksetSpec& spec) { ASSERT_TRUE(spec.RemoveTerm(1)); });
    ASSERT_GT(abc, 0);
    ASSERT_GT(bcd, 0);
  }
};

// ---------------------------------------------------------------- sources

TEST_F(SelectionCountingTest, DataSourcesOfASelection) {
  const int ds1 = project->GetDataSetNumber(1), ds2 = project->GetDataSetNumber(2);
  const Data pca = ComponentSeries("t", pcaNumber), pls = ComponentSeries("t", plsNumber),
             plsPredicted = ComponentSeries("tPS", plsNumber);
  const Data var1 = ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds1);
  const Data var2 = ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds2);
  const Data predictionSet =
      ItemSeries("VarPS", ProjectVector::VariablesAndScores, ProjectVector::PredictionSet, 1, 0);
  // Only the project vector is set, so this series names neither a model nor a dataset.
  Data number;
  number.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));

  // Expected state of the counter after all series of a case. For model and dataSet, 0 means that
  // none was seen and -1 that the sources are mixed. The series are pointers to the locals above,
  // which must outlive the table.
  struct Case {
    const char* what;
    std::vector<const Data*> series;
    int model;
    int dataSet;
    bool allPredicted;
    bool predictionSetSeen;
    bool several;
  };
  // The order of the series matters. Once a number has become -1 it must stay so: in models 1, 2,
  // 2 the repeated 2 must not bring the model number back. When models and datasets meet, the kind
  // that comes second gets -1 and the first keeps its number, so a PLS series followed by a
  // dataset gives plsNumber and -1. One fitted score is enough to clear allPredicted, while
  // dataset series leave it set.
  const std::vector<Case> cases = {
      {"one model", {&pls, &pls}, plsNumber, 0, false, false, false},
      {"models 1, 2, 2 stay mixed", {&pca, &pls, &pls}, -1, 0, false, false, true},
      {"models 2, 1, 2 stay mixed", {&pls, &pca, &pls}, -1, 0, false, false, true},
      {"predicted scores only", {&plsPredicted, &plsPredicted}, plsNumber, 0, true, false, false},
      {"predicted then fitted", {&plsPredicted, &pls}, plsNumber, 0, false, false, false},
      {"one dataset", {&var1, &var1}, 0, ds1, true, false, false},
      {"datasets 1, 2, 1 stay mixed", {&var1, &var2, &var1}, 0, -1, true, false, true},
      {"a dataset after a model", {&pls, &var1}, plsNumber, -1, false, false, true},
      {"a model after a dataset", {&var1, &pls}, -1, ds1, false, false, true},
      {"number series are not counted", {&number, &pls, &number}, plsNumber, 0, false, false, false},
      {"prediction set", {&predictionSet, &predictionSet}, 0, 0, true, true, false},
  };
  for (const Case& c : cases) {
    // The counter accumulates over its calls, so each case needs a new one.
    dsu::CountCurrentDataSources count;
    for (const Data* data : c.series) count(*data);
    EXPECT_EQ(count.modelNumber, c.model) << c.what;
    EXPECT_EQ(count.dataSetNumber, c.dataSet) << c.what;
    EXPECT_EQ(count.allPredicted, c.allPredicted) << c.what;
    EXPECT_EQ(count.predictionSet, c.predictionSetSeen) << c.what;
    EXPECT_EQ(count.HasSeveralSources(), c.several) << c.what;
    EXPECT_TRUE(count.firstSeen) << c.what;
  }
  // A default series and a number series must leave the counter as it was constructed, so neither
  // flag may be set.
  dsu::CountCurrentDataSources none;
  none(Data());
  none(number);
  EXPECT_FALSE(none.firstSeen);
  EXPECT_FALSE(none.modelSeen);
}

// ---------------------------------------------------------------- components

TEST_F(SelectionCountingTest, ComponentsOfScoreAndPredictionSeries) {
  // The arguments go in unsorted, so that a range can also be given from high to low.
  const auto range = [this](unsigned low, unsigned high) { return Numbered("T2Range", pcaNumber, low, high); };
  const Data t2 = ComponentSeries("t", pcaNumber, 2), t1 = ComponentSeries("t", pcaNumber, 1),
             t3 = ComponentSeries("t", pcaNumber, 3);
  const Data yPred = ComponentSeries("YPred", plsNumber, 2);
  const Data dModX = ComponentSeries("DModX", pcaNumber, 3);
  struct Case {
    const char* what;
    std::vector<Data> series;
    Selection::Mode mode;
    const Data* xAxis;
    std::list<int> before;
    std::list<int> after;
  };
  // Components are appended when first met and are not sorted: t2, t1, t2 gives 2, 1. An axis
  // series is taken before the listed ones, so t3 on the axis and t1 in the list give 3, 1. YPred
  // counts in the list but not on the axis. The upper end 4000000000 fits an unsigned int but not
  // a 32-bit signed one, and such a range must add nothing instead of a clipped or wrapped range.
  const std::vector<Case> cases = {
      {"T2 range 1 to 3", {range(1, 3)}, Selection::Normal, nullptr, {}, {1, 2, 3}},
      {"T2 range 3 to 1", {range(3, 1)}, Selection::Normal, nullptr, {}, {1, 2, 3}},
      {"T2 range to the last component", {range(1, Data::DefaultNumber)}, Selection::Normal, nullptr, {}, {1, 2, 3}},
      {"T2 range beyond the model", {range(1, 4000000000u)}, Selection::Normal, nullptr, {}, {}},
      {"scores in order of appearance", {t2, t1, t2}, Selection::Normal, nullptr, {}, {2, 1}},
      {"kept list", {t3, t1}, Selection::Normal, nullptr, {3}, {3, 1}},
      {"Y predictions in the list", {yPred, t1}, Selection::Normal, nullptr, {}, {2, 1}},
      {"Y predictions not on the axis", {t1}, Selection::AxisX, &yPred, {}, {1}},
      {"scores on the axis first", {t1}, Selection::AxisX, &t3, {}, {3, 1}},
      {"distances do not count", {dModX}, Selection::Normal, nullptr, {}, {}},
  };
  for (const Case& c : cases) {
    const Selection selection = Of(c.series, c.mode, c.xAxis);
    // The list is both input and output, so the constant expected data is copied before the call.
    std::list<int> components = c.before;
    dsu::CountDifferentComponents(&selection, components);
    EXPECT_EQ(components, c.after) << c.what;
  }
}

TEST_F(SelectionCountingTest, ScoreAndLoadingComponentsOfOneKind) {
  const Data p3 = ComponentSeries("p", pcaNumber, 3, ProjectVector::ObservationsAndLoadings);
  const Data t2 = ComponentSeries("t", pcaNumber, 2), t1 = ComponentSeries("t", pcaNumber, 1);
  const Data cv = ComponentSeries("tcv", pcaNumber, 3);
  struct Case {
    const char* what;
    std::vector<Data> series;
    ProjectVector::ComponentType type;
    std::vector<int> before;
    std::vector<int> after;
  };
  // Unlike the list in the test above, this vector ends up sorted: t2, p3, t1, t2 gives 1, 2, 3,
  // with scores and loadings merged. Cross-validated scores add nothing, and neither do series
  // whose component type differs from the one asked for.
  const std::vector<Case> cases = {
      {"sorted and distinct", {t2, p3, t1, t2}, ProjectVector::Predictive, {}, {1, 2, 3}},
      {"added to what is there", {t2}, ProjectVector::Predictive, {1, 3}, {1, 2, 3}},
      {"no score or loading", {cv}, ProjectVector::Predictive, {}, {}},
      {"another kind", {t2, p3}, ProjectVector::XSideOrthogonal, {}, {}},
  };
  for (const Case& c : cases) {
    const Selection selection = Of(c.series);
    std::vector<int> components = c.before;
    // The return value is the size of the whole vector, not the number of components added:
    // starting from 1, 3 and adding 2 it is 3. This call also fills the vector that the next check
    // reads.
    EXPECT_EQ(dsu::CountScoreLoadingComponents(&selection, c.type, components), c.after.size()) << c.what;
    EXPECT_EQ(components, c.after) << c.what;
  }
}

// ---------------------------------------------------------------- variables and models

TEST_F(SelectionCountingTest, XVariablesOfOneModel) {
  const Data axis = Numbered("XVar", plsNumber, 3);
  const Selection selection =
      Of({Numbered("XVar", plsNumber, 4), ComponentSeries("t", plsNumber), Numbered("XVar", plsNumber, 2),
          Numbered("XVar", plsNumber, 4)},
         Selection::AxisX, &axis);
  // The old content must be replaced, not extended. The axis gives 3, the list gives 4, 2 and 4
  // again, and the score series gives nothing, so the result is 2, 3, 4.
  std::vector<int> xVariables{9, 9};
  dsu::CountDifferentXVars(&selection, xVariables);
  EXPECT_EQ(xVariables, (std::vector<int>{2, 3, 4}));

  // Series of two models have no current model: the vector is left alone.
  const Selection twoModels = Of({Numbered("XVar", plsNumber, 4), Numbered("XVar", oplsNumber, 2)});
  // The check below only means something if the selection really has no current model, so this is
  // asserted first.
  ASSERT_EQ(twoModels.GetCurrentModel(), -1);
  std::vector<int> kept{42};
  dsu::CountDifferentXVars(&twoModels, kept);
  EXPECT_EQ(kept, (std::vector<int>{42}));
}

TEST_F(SelectionCountingTest, ModelsOfASelection) {
  const Data axis = ComponentSeries("t", oplsNumber);
  const int ds1 = project->GetDataSetNumber(1);
  // Models come from the list and from the axis: PLS and PCA from the list, OPLS from the axis.
  // The dataset series adds no model and the second PLS series no duplicate.
  const Selection selection =
      Of({ComponentSeries("t", plsNumber), ComponentSeries("t", pcaNumber),
          ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds1),
          ComponentSeries("t", plsNumber)},
         Selection::AxisX, &axis);
  std::vector<int> expected{pcaNumber, plsNumber, oplsNumber};
  // Sorting the expectation avoids relying on the order in which the fixture numbered its models.
  std::sort(expected.begin(), expected.end());
  std::vector<int> models;
  dsu::CountDifferentModels(&selection, models);
  EXPECT_EQ(models, expected);
  // A model already listed is not added again.
  std::vector<int> some{plsNumber};
  dsu::CountDifferentModels(&selection, some);
  EXPECT_EQ(some, expected);
}

// ---------------------------------------------------------------- common terms

TEST_F(SelectionCountingTest, CommonXTermsOfSeveralSelections) {
  int abc = 0, bcd = 0;
  // An ASSERT in the helper returns only from the helper. This wrapper stops the test too, which
  // would otherwise go on with model numbers of 0.
  ASSERT_NO_FATAL_FAILURE(AddTwoTermModels(abc, bcd));
  const auto holding = [this](std::vector<Data> series) {
    return dsu::SelectionHold(new Selection(Holding(project.Get(), series)));
  };
  const int ds1 = project->GetDataSetNumber(1);
  const Data variable = ItemSeries("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, 1, ds1);
  // A selection without a series model comes first: the project is still
  // that of the first selection, and the terms come from the others.
  std::vector<dsu::SelectionHold> selections{holding({variable}), holding({ComponentSeries("t", abc)}),
                                             holding({ComponentSeries("t", abc), ComponentSeries("DModX", abc)}),
                                             holding({ComponentSeries("t", bcd)})};
  // With false only terms shared by all series models remain: A, B, C and B, C, D leave B, C. The
  // leading selection without a model must not count as an empty set, or nothing would be left.
  const std::unique_ptr<ColumnIDs> common = dsu::GetCommonXTerms(selections, false);
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(Names(*common), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(common->GetNameSource(), ColumnIDs::ColumnTermSource);

  // With true the terms of all the models are joined, each listed once. The names are sorted
  // because their order is not part of this check.
  const std::unique_ptr<ColumnIDs> any = dsu::GetCommonXTerms(selections, true);
  ASSERT_NE(any, nullptr);
  std::vector<std::string> names = Names(*any);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));

  // Both models have the response Y.
  const std::unique_ptr<ColumnIDs> yTerms = dsu::GetCommonYTerms(selections);
  ASSERT_NE(yTerms, nullptr);
  EXPECT_EQ(Names(*yTerms), (std::vector<std::string>{"Y"}));

  // Series of two models in one selection name no series model.
  std::vector<dsu::SelectionHold> none{holding({variable}),
                                       holding({ComponentSeries("t", abc), ComponentSeries("t", bcd)})};
  // The result without any series model is a null pointer, not an empty ColumnIDs, so callers must
  // test it before use.
  EXPECT_EQ(dsu::GetCommonXTerms(none, false), nullptr);
  EXPECT_EQ(dsu::GetCommonXTerms(none, true), nullptr);
  EXPECT_EQ(dsu::GetCommonYTerms(none), nullptr);

  // A selection whose model has since been deleted adds no terms, and
  // asking tells the user nothing.
  {
    // The deletion gets its own ScriptedUserComm, so that whatever it reports stays out of the
    // entries checked below.
    ScriptedUserComm deleting;
    UserComm* const previous = UserComm::SetUserComm(&deleting);
    bool asked = false;
    const bool deleted = project->DeleteModel(bcd, asked);
    // The previous handler is put back before the ASSERT, since a failing ASSERT returns at once
    // and would leave the global pointer aimed at a destroyed local.
    UserComm::SetUserComm(previous);
    ASSERT_TRUE(deleted);
  }
  ScriptedUserComm user;
  UserComm* const previous = UserComm::SetUserComm(&user);
  const std::unique_ptr<ColumnIDs> left = dsu::GetCommonXTerms(selections, false);
  const std::unique_ptr<ColumnIDs> leftY = dsu::GetCommonYTerms(selections);
  UserComm::SetUserComm(previous);
  for (const auto& entry : user.GetEntries()) ADD_FAILURE() << "the user was told: " << entry.text.GetString();
  // The selection of the deleted model is still in the vector. It is skipped, so the result widens
  // from B, C to the full A, B, C of the model that remains.
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(Names(*left), (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_NE(leftY, nullptr);
  EXPECT_EQ(Names(*leftY), (std::vector<std::string>{"Y"}));
}

// ---------------------------------------------------------------- sort keys

TEST_F(SelectionCountingTest, SortKeysOfSeriesTheSelectionLacksAreDropped) {
  Selection selection = Of({ComponentSeries("t", plsNumber), ComponentSeries("t", plsNumber, 2)});
  using Key = Selection::SortInfo;
  // The fields are sort order, sort type, index, start position and length. Types 0 and 1 are the
  // value keys, whose index is a series number counted from 1. With two series, indices 1 and 2
  // are usable, while 0 and 3 are not.
  const std::vector<Key> stored{{Selection::Ascending, 0, 2, 0, -1},  {Selection::Descending, 0, 3, 0, -1},
                                {Selection::Ascending, 1, 0, 0, -1},  {Selection::Ascending, 2, 5, 1, 2},
                                {Selection::Descending, 1, 1, 0, -1}, {Selection::Ascending, 3, 9, 0, -1}};
  dsu::SetSortInformation(&selection, stored);
  // Storing does not filter: all six keys are kept, and the unusable ones are dropped only when
  // the keys are read with GetSortInformation.
  ASSERT_EQ(selection.NumberOfSortings(), 6);
  // Starting with one key shows that reading appends: this one plus the four usable stored keys
  // makes five.
  std::vector<Key> keys{{Selection::Descending, 3, 0, 0, -1}};
  dsu::GetSortInformation(&selection, keys);
  // The key given first stays; the value keys of series 3 and 0 go; name
  // and class keys keep any index.
  std::vector<std::vector<int>> fields;
  // Flattened to integers so that whole keys can be compared and printed at once. In the expected
  // rows Ascending is 1 and Descending is 2.
  for (const Key& key : keys) fields.push_back({key.sortOrder, key.sortType, key.sortIndex, key.startPos, key.length});
  EXPECT_EQ(fields, (std::vector<std::vector<int>>{
                        {2, 3, 0, 0, -1}, {1, 0, 2, 0, -1}, {1, 2, 5, 1, 2}, {2, 1, 1, 0, -1}, {1, 3, 9, 0, -1}}));

  Selection other = Of({ComponentSeries("t", pcaNumber)});
  // This key must be gone after the copy: the target then has 6 sortings, not 7. The copy is not
  // filtered either, so the key on series 3 arrives although the target holds a single series.
  other.AddSorting({Selection::Ascending, 2, 1, 0, -1});
  dsu::CopySorting(&selection, &other);
  // The loop reads sortings 0 to 5, so a wrong count has to end the test here.
  ASSERT_EQ(other.NumberOfSortings(), 6);
  for (int i = 0; i < 6; ++i) {
    Key copied;
    other.GetSorting(i, copied);
    EXPECT_EQ(copied.sortIndex, stored[static_cast<std::size_t>(i)].sortIndex) << i;
    EXPECT_EQ(copied.startPos, stored[static_cast<std::size_t>(i)].startPos) << i;
  }
}

}  // namespace selectioncountingtest
