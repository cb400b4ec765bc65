/*
 * Checks with GoogleTest how an OzmiraProject answers for its prediction sets, models, identifiers
 * and grouping columns, using project files written for the tests. One fixture writes a file with
 * two fitted PCA models and three prediction sets and opens it before each test; the other
 * supplies a folder, and its tests write and open their own files. Helpers build dataset parts
 * with predictable contents and search the object registry, which shows whether a query brought a
 * dataset into memory. Some tests install listeners, message sinks or hooks outside themselves
 * that refer to locals or to the fixture, so these must not outlive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/project/ObservationGroups.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "model/predictions/NCPredictions.h"
#include "utilities/locale/Locales.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/tests/CommaLocaleSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace {

using namespace projectobjecttest;

// Parts of a prediction set over the small table's variables A..D.
std::unique_ptr<DatasetComponents> SetParts(const char* name, int seed) {
  // The row count is 4 + seed, so sets of different seeds differ in size: seed 2 gives 6
  // observations, 3 gives 7, 4 gives 8 and 6 gives 10. Tests tell the sets apart by these counts,
  // so changing the formula changes what they can detect.
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 4 + seed; ++i) {
    ids.push_back({CString((std::string(name) + "-" + std::to_string(i)).c_str())});
    // Everything follows from i and seed, so the same set comes out on each run. Row 1 of seed 2
    // is 2, 3, 1, 1: 1*2, (1+2)%7, 1%5 and (1*3+2)%4.
    values.push_back({static_cast<float>(i * seed), static_cast<float>((i + seed) % 7), static_cast<float>(i % 5),
                      static_cast<float>((i * 3 + seed) % 4)});
  }
  return projecttest::Parts(name, {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
}

// Whether dataset number of the project is in memory.
bool DataSetLive(const NCProject* project, int number) {
  // Walks the registry of constructed objects instead of asking the project for its dataset: a
  // request such as GetPrimaryDataSet brings the dataset into memory and would make the answer
  // true by itself.
  for (ConstructDestructMessage* object = FindFirstObject(NCDataSet::GetClassID()); object != nullptr;
       object = FindNextObject(NCDataSet::GetClassID(), object)) {
    const auto* dataSet = dynamic_cast<const NCDataSet*>(object);
    // Project and number must both match, since datasets of another open project can stand in the
    // same registry under the same number.
    if (dataSet != nullptr && dataSet->GetProject() == project && dataSet->GetNumber() == number) return true;
  }
  return false;
}

// Dataset 1 is the training set, named "Data"; the prediction sets are datasets 2 to 4 with 6, 7
// and 8 observations. Model 2 differs from model 1 in leaving out variable D, so results of the
// two can be told apart. The file is written first and then opened as a user's project would be,
// so tests start from stored state.
class OzmiraProjectPredictionSetsTest : public ProjectFolderTest {
protected:
  // A fitted PCA model 1, a second fitted PCA model 2 of the first three
  // variables and the prediction sets "Set2", "Set3", "Set4".
  void SetUp() override {
    ProjectFolderTest::SetUp();
    path = PathOf("sets.otp");
    // An ASSERT inside the lambda returns from the lambda alone. The wrapper notices the fatal
    // failure and ends SetUp too, so that no half-made file is opened.
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, [](NCProject& p, CompoundFileStreamSource&) {
      DataSetHold primary(p.GetDataSet(1));
      // The callback edits the workset before it is saved: removing the term at position
      // SizeTerms(), the last one, takes out D and leaves A, B and C. The value returned is the
      // number of the new model.
      const int second = projecttest::SavePreparedWorkset(p, primary.Get(), ModelTypeE::PCA_X,
                                                          [](WorksetSpec& spec) { spec.RemoveTerm(spec.SizeTerms()); });
      ASSERT_EQ(second, 2);
      ProjectionModel* model = p.GetModel(2);
      ASSERT_NE(model, nullptr);
      // The cast to a reference throws if the model is of another type, so a wrong model type
      // cannot slip through to the fit.
      dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
      // The fit is made on the model object itself, so the project is told of the new components
      // afterwards. The use count taken by GetModel is given back only after that.
      p.ComponentsChanged(2);
      model->DecrementUseCount();
      // Model 2 was made last, but the tests start from model 1; SetUp checks this again once the
      // file has been opened.
      p.SetActiveModel(1, false);
      for (int n = 2; n <= 4; ++n) {
        // The number in the name is also the seed and the dataset number, so "Set3" is dataset 3
        // with 7 observations until a removal moves the numbers.
        auto parts = SetParts(("Set" + std::to_string(n)).c_str(), n);
        DataSetHold set(p.CreateDataset(parts.get(), false));
        ASSERT_NE(set.Get(), nullptr);
      }
    }));
    ASSERT_TRUE(project.Open(path.c_str()));
    ASSERT_EQ(project.GetActiveModelNumber(), 1);
  }
  void TearDown() override {
    // Closed explicitly because the project is a member: its destructor would run only after the
    // base class's teardown, and the file would still be open during it.
    project.Close();
    ProjectFolderTest::TearDown();
  }

  // The project layer's own predictions of a set with a model.
  NCDataMatrix<float> LayerScores(int set, int model) {
    // Goes round OzmiraProject and its prediction state to the NCProject beneath, so the scores
    // can serve as a reference for what the project hands out. The set is given by position and
    // translated to the dataset's number first.
    NCProject* layer = project.GetProject();
    DataSetHold dataSet(layer->GetDataSet(layer->GetDataSetNumber(set)));
    NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
    NCIntegralVector<unsigned long, 0> variables = *dataSet->GetVarIDs();
    NCIntegralVector<unsigned long, 0> observations = *dataSet->GetObsIDs();
    const NCPredictions* predictions = layer->GetPredictions(model, &data, &variables, &observations, 0.5f, false,
                                                             nullptr, nullptr, "reference", nullptr, nullptr, nullptr,
                                                             nullptr, nullptr);
    // An EXPECT and a separate return are used because ASSERT macros return without a value and do
    // not compile in a function that returns one. On failure the caller gets an empty matrix,
    // which its own size check then catches.
    EXPECT_NE(predictions, nullptr);
    if (!predictions) return NCDataMatrix<float>();
    // The scores are taken before the use count is given back; after that the predictions may be
    // gone.
    NCDataMatrix<float> scores = predictions->GetT();
    predictions->DecrementUseCount();
    return scores;
  }

  std::string path;
  OzmiraProject project{false};
};

// Follows the active sets through a removal that renumbers them. The count of 4 includes the
// training set, and a number with no dataset, such as 9, gives an empty name instead of an error.
TEST_F(OzmiraProjectPredictionSetsTest, ActiveSetsRemovalAndRenumbering) {
  EXPECT_EQ(project.GetNumPredictionSets(), 4);
  EXPECT_EQ(project.GetDataSetName(3, false), "Set3");
  EXPECT_EQ(project.GetDataSetName(1, true), "Data - Trainingset");
  EXPECT_EQ(project.GetDataSetName(9, false), "");
  int changed = 0;
  // The signal belongs to a singleton that outlives the test, while the lambda refers to a local.
  // The scoped connection disconnects at the end of the test, so a later signal cannot write to a
  // dead variable.
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().PredictionSetsChanged.connect([&] { ++changed; });
  project.SetActivePredictionSets({0, 2, 4});
  EXPECT_EQ(project.GetActivePredictionSets(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(changed, 1);

  std::vector<int> removed;
  boost::signals2::scoped_connection removal =
      project.ConnectPredictionSetsRemoved([&](const std::vector<int>& sets) { removed = sets; });
  // Three kinds of name in one call: a prediction set, the training set and a name no dataset has.
  // Only the first is removed, and the signal reports it by the number it had before the
  // renumbering.
  project.RemovePredictionSets({CString("Set3"), CString("Data"), CString("nothing")});
  EXPECT_EQ(removed, (std::vector<int>{3})) << "the training set is never removed";
  EXPECT_EQ(project.GetNumPredictionSets(), 3);
  EXPECT_EQ(project.GetDataSetName(3, false), "Set4") << "later sets move down";
  // The active list is renumbered as well: it was 0, 2, 4, set 3 goes, and the former set 4 stays
  // active as 3. Entries below the removed number are unchanged.
  EXPECT_EQ(project.GetActivePredictionSets(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(project.GetProject()->GetNumDataSets(), 3);
}

// Binding a model makes the predictions of its active sets and then tells
// the views that the model changed: the predictions just made stand (each
// computation asks again about a set's rows with too many missing values,
// and costs again on a large set); once the model has other components
// they are made anew.
TEST_F(OzmiraProjectPredictionSetsTest, PredictionsOfTheModelAsItStandsAreNotMadeAgain) {
  // Model 1 is active already; the call still succeeds. The sets are activated afterwards because
  // switching the model starts with a new prediction state.
  ASSERT_TRUE(project.SetActiveModel(1));
  project.SetActivePredictionSets({0, 2});
  ASSERT_NE(project.GetPredictionState(), nullptr);
  PredictionSetSource* made = project.GetPredictionState()->Find(2, 0);
  ASSERT_NE(made, nullptr);
  // Kept only to compare addresses. The entry is looked up again after the signal, since the
  // listeners may have replaced what the earlier pointer referred to.
  const NCPredictions* first = made->predictions.Get();
  ASSERT_NE(first, nullptr);
  ApplicationSignals::Instance().ModelChanged();
  ASSERT_NE(project.GetPredictionState()->Find(2, 0), nullptr);
  EXPECT_EQ(project.GetPredictionState()->Find(2, 0)->predictions.Get(), first) << "made once";
  EXPECT_EQ(project.GetActivePredictionSets(), (std::vector<int>{0, 2}));

  ProjectionModel* model = project.GetActiveModel()->GetModel();
  ASSERT_NE(model, nullptr);
  const int before = model->GetComponents();
  // Fits on the model object itself and returns the new number of components. The project learns
  // of it only through the ModelChanged signal that follows.
  ASSERT_EQ(OzmiraModelUtilities::FitNextComponent(model), before + 1);
  ApplicationSignals::Instance().ModelChanged();
  const PredictionSetSource* again = project.GetPredictionState()->Find(2, 0);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->predictions.Get(), nullptr);
  // The component count is compared, not the address: a newly made object can land where the freed
  // one was, so equal addresses would prove nothing here.
  EXPECT_EQ(again->predictions->GetComponents(), before + 1) << "made anew for the model's components";
}

// Guards against handing out the predictions of another set or of the model active before. The
// reference scores come from the project layer, and the project has to match them with caching and
// without.
TEST_F(OzmiraProjectPredictionSetsTest, PredictionsAfterAModelSwitchAreThoseOfTheSetAskedFor) {
  project.SetActivePredictionSets({2, 3});
  ASSERT_TRUE(project.SetActiveModel(2));
  EXPECT_EQ(project.GetActivePredictionSets(), (std::vector<int>{0})) << "a new state for the new active model";
  const NCDataMatrix<float> expected = LayerScores(2, 2);
  const NCDataMatrix<float> other = LayerScores(3, 2);
  ASSERT_GT(expected.SizeColumns(), 0);
  // Scores have a row for each component and a column for each observation, so set 2 gives 6
  // columns and set 3 gives 7. This makes sure a mix-up of the two would show in the size alone.
  ASSERT_NE(expected.SizeColumns(), other.SizeColumns());
  for (bool cache : {true, false}) {
    SCOPED_TRACE(cache ? "cached" : "not cached");
    // Set 3 first, so that the last predictions without cache are another set's.
    PredictionSetSource* three = project.GetPredictions(0, 3, cache);
    ASSERT_NE(three, nullptr);
    // The pointer for set 3 is not used after this call: without the cache the next request may
    // replace what it refers to.
    PredictionSetSource* two = project.GetPredictions(0, 2, cache);
    ASSERT_NE(two, nullptr);
    // The first argument, 0, stands for the active model, which is model 2 by now.
    EXPECT_EQ(two->predictions->GetModelNumber(), 2);
    const NCDataMatrix<float> scores = two->predictions->GetT();
    ASSERT_EQ(scores.SizeRows(), expected.SizeRows());
    ASSERT_EQ(scores.SizeColumns(), expected.SizeColumns());
    for (int a = 1; a <= scores.SizeRows(); ++a)
      for (int i = 1; i <= scores.SizeColumns(); ++i) EXPECT_FLOAT_EQ(scores[a][i], expected[a][i]);
  }
}

// Compares distances computed a few rows at a time with those from one prediction of the entire
// set. Set 3 with blocks of three shows the short end: its 7 rows go as 3, 3 and 1. Set 2 with
// blocks of two divides evenly into three.
TEST_F(OzmiraProjectPredictionSetsTest, DistancesByBlocksAreThoseOfTheWholeSetsPredictions) {
  // Blocks of two rows, the last one short: every row's DModX+ to the bit
  // of the whole set's predictions, for the training set (its rows are the
  // model's own) and for new rows, with either model active.
  struct Case {
    int model, set, components, rowsPerBlock;
  };
  const Case cases[] = {{1, 1, 1, 2}, {1, 2, 1, 2}, {1, 3, 1, 3}, {2, 4, 1, 2}, {2, 1, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + ", set " + std::to_string(c.set));
    ASSERT_TRUE(project.SetActiveModel(c.model));
    std::vector<float> distances;
    // The blocks come before the whole predictions on purpose: when a set's whole predictions are
    // at hand the function returns false. For the same reason the whole ones are then requested
    // without caching.
    ASSERT_TRUE(project.PredictDModXCombinedByBlocks(c.set, c.components, distances, c.rowsPerBlock));
    PredictionSetSource* whole = project.GetPredictions(0, c.set, false);
    ASSERT_NE(whole, nullptr);
    const NCDataVector<float> expected =
        whole->predictions->GetDModXCombined(c.components, TriState::FollowOptions, TriState::FollowOptions);
    ASSERT_EQ(static_cast<int>(distances.size()), expected.Size());
    // With a set no larger than one block both ways would do the same work, and the comparison
    // would say nothing about the joins between blocks.
    ASSERT_GT(expected.Size(), c.rowsPerBlock) << "more than one block";
    // EXPECT_EQ asks for identical floats, where EXPECT_FLOAT_EQ would allow a few units in the
    // last place. The vector counts from 0 and the NCDataVector from 1, hence the i - 1.
    for (int i = 1; i <= expected.Size(); ++i) EXPECT_EQ(distances[static_cast<std::size_t>(i - 1)], expected[i]) << i;
  }
}

// Memory use is the subject here: the registry is searched before and after each step. The first
// search is a precondition, for if opening the project had read the training set, the later checks
// could not show who loaded it.
TEST_F(OzmiraProjectPredictionSetsTest, TrainingSetIsCountedUnreadAndLetGoAfterItsDistances) {
  // A million rows' values are not read to be counted, and those read for
  // the distances alone go once they are made; a dataset the program holds
  // is counted as it stands and stays.
  const NCProject* layer = project.GetProject();
  ASSERT_FALSE(DataSetLive(layer, 1));
  const int rows = project.GetNumObservations();
  EXPECT_EQ(project.GetNumVariables(), 4);
  EXPECT_FALSE(DataSetLive(layer, 1)) << "counted from what was stored with it";
  std::vector<float> distances;
  ASSERT_TRUE(project.PredictDModXCombinedByBlocks(1, 1, distances, 2));
  EXPECT_EQ(static_cast<int>(distances.size()), rows);
  EXPECT_FALSE(DataSetLive(layer, 1)) << "let go once the distances were made";
  // From here on the project has the dataset in memory at the caller's request. The second run
  // over the blocks must therefore find it and leave it there, while the first had to load it and
  // let it go.
  NCDataSet* held = project.GetPrimaryDataSet();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->SizeObservations(), rows);
  ASSERT_TRUE(project.PredictDModXCombinedByBlocks(1, 1, distances, 2));
  EXPECT_TRUE(DataSetLive(layer, 1)) << "the program's own is kept";
  EXPECT_EQ(project.GetNumObservations(), rows);
}

TEST_F(OzmiraProjectPredictionSetsTest, DistancesByBlocksLeaveTheWayToTheWholePredictions) {
  // Where they cannot stand for the whole predictions, nothing is made.
  std::vector<float> distances{1.0f};
  EXPECT_FALSE(project.PredictDModXCombinedByBlocks(9, 1, distances)) << "no such set";
  EXPECT_FALSE(project.PredictDModXCombinedByBlocks(2, 0, distances)) << "no components";
  EXPECT_FALSE(project.PredictDModXCombinedByBlocks(2, 99, distances)) << "more components than the model";
  // Caching is what matters in this request: it leaves the whole predictions of set 3 in the
  // project's state, so the refusal in the next line comes from them and not from a bad argument.
  ASSERT_NE(project.GetPredictions(0, 3, true), nullptr);
  EXPECT_FALSE(project.PredictDModXCombinedByBlocks(3, 1, distances)) << "the whole predictions are at hand";
  EXPECT_EQ(distances, std::vector<float>{1.0f});
}

// Marks hold observation and variable numbers of one model, so they must not carry over to
// another. The switch resets both mark tags to -1 and moves the marks to model 2, and listeners
// hear of it once, not once for each thing cleared.
TEST_F(OzmiraProjectPredictionSetsTest, ModelSwitchClearsTheMarksWithOneModelChanged) {
  SelectedItems& marks = project.GetMarkedItems();
  int model = 1;
  marks.AddMarkedObservation(0, 2, model);
  marks.AddMarkedVariable(1, model);
  marks.PrimaryMarkTag = 4;
  marks.SecondaryMarkTag = 5;
  ASSERT_TRUE(marks.HasAnyMarkedObservations());
  int changes = 0;
  boost::signals2::scoped_connection counting = ApplicationSignals::Instance().ModelChanged.connect([&] { ++changes; });
  project.SetActiveModel(2);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(marks.HasAnyMarkedObservations());
  EXPECT_FALSE(marks.HasMarkedVariables());
  EXPECT_EQ(marks.PrimaryMarkTag, -1);
  EXPECT_EQ(marks.SecondaryMarkTag, -1);
  EXPECT_EQ(marks.GetActiveModelNumber(), 2);
}

// Covers titles, variable lists and the mapping of terms and observations. Model 2 is examined
// through an object made directly for it while model 1 stays active, so the answers must depend on
// the object's number and not on the active model.
TEST_F(OzmiraProjectPredictionSetsTest, ModelObjectsForTitlesAndTheMapping) {
  const std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
  EXPECT_EQ(active->GetModelTitle(), "M1 (PCA-X)") << "two models: the name before the type";
  active->SetModelDescription("all four");
  // A description goes between the model's name and its type. It belongs to model 1, so the title
  // of model 2, asked for through the same object, stays without one.
  EXPECT_EQ(active->GetModelTitle(), "M1 - all four (PCA-X)");
  EXPECT_EQ(active->GetModelTitle(2), "M2 (PCA-X)");
  EXPECT_EQ(active->GetXVariables().front(), (std::vector<CString>{"A", "B", "C", "D"}));
  ASSERT_EQ(active->GetYVariables().size(), 1u);
  EXPECT_TRUE(active->GetYVariables().front().empty()) << "a PCA model has one empty Y list";
  OzmiraModel second(&project, 2);
  EXPECT_EQ(second.GetXVariables().front(), (std::vector<CString>{"A", "B", "C"}));
  EXPECT_EQ(second.GetExcludedVariables(), (std::vector<CString>{"D"}));
  // Without D the terms of model 2 are A, B and C at positions 1 to 3. Looking for term 4
  // therefore gives -1, although the dataset does have a fourth variable.
  EXPECT_EQ(second.GetXTermNames(2, true), (std::vector<int>{2}));
  EXPECT_EQ(second.FindXTerm(3), 3);
  EXPECT_EQ(second.FindXTerm(4), -1);
  EXPECT_EQ(second.ModelToDatasetObservation(5, 0), 5) << "every observation of the dataset";
  {
    // The marks or titles of a plot whose model has since been deleted map
    // to no observation, and the project tells the user nothing.
    ScriptedUserComm user;
    // The sink is a local object, so the previous one is put back right after the single call
    // under test and before any check. The project has models 1 and 2, so 9 names a model that
    // does not exist.
    UserComm* const previous = UserComm::SetUserComm(&user);
    const int mapped = second.ModelToDatasetObservation(5, 9);
    UserComm::SetUserComm(previous);
    EXPECT_EQ(mapped, -1);
    for (const auto& entry : user.GetEntries()) ADD_FAILURE() << "the user was told: " << entry.text.GetString();
  }
  EXPECT_EQ(second.DatasetToModelObservation(12), 12);
}

// ---------------------------------------------------------------- accessors

// Parts with two variable ID rows (name and wavelength) and two observation
// ID columns (name and group).
std::unique_ptr<DatasetComponents> LabelledParts(const std::vector<const char*>& wavelengths,
                                                 const std::vector<const char*>& groups) {
  // The length of groups sets the number of observations and that of wavelengths the number of
  // variables. Names come from the four letters below, so at most four wavelengths can be given.
  auto parts = std::make_unique<DatasetComponents>();
  parts->name = "Labelled";
  parts->variables = new std::vector<VariableInfo*>;
  const char* names[] = {"A", "B", "C", "D"};
  for (size_t k = 0; k < wavelengths.size(); ++k)
    parts->variables->push_back(new QuantitativeVariableInfo(
        std::vector<CString>{CString(names[k]), CString(wavelengths[k])}, VariableInfo::Ordinary, CString(), -1, -1, -99.0f));
  parts->variableIDLabels = new std::vector<std::string>{"Name", "Wavelength"};
  parts->observationIDLabels = new std::vector<std::string>{"Obs", "Group"};
  parts->observations = new std::vector<ObservationInfo*>;
  for (size_t i = 0; i < groups.size(); ++i)
    parts->observations->push_back(
        new ObservationInfo(std::vector<CString>{CString(("o" + std::to_string(i + 1)).c_str()), CString(groups[i])}));
  const int rows = static_cast<int>(groups.size());
  parts->data = new NCDataMatrix<float>(rows, static_cast<int>(wavelengths.size()), 0.0f);
  // Row 1 of column 1 is (7 + 3) % 11 = 10. The cell at row 2, column 3 holds -99, the missing
  // value given to the variables above; with fewer than three wavelengths there is no such cell.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= static_cast<int>(wavelengths.size()); ++c)
      (*parts->data)(r, c, r == 2 && c == 3 ? -99.0f : static_cast<float>((r * 7 + c * c * 3) % 11));
  return parts;
}

// Adds nothing to the folder fixture: the tables differ from test to test, so each test writes its
// file and opens and closes its own project.
class OzmiraProjectAccessorsTest : public ProjectFolderTest {};

// Checks which row of variable identifiers counts as numeric. Even steps are required: 400, 402,
// 404 passes, while 400, 402, 410 fails because its steps are 2 and 8. Each case runs under a
// decimal point and then under a decimal comma.
TEST_F(OzmiraProjectAccessorsTest, NumericVariableIDRows) {
  const struct {
    std::vector<const char*> wavelengths;
    bool numeric, axis;
  } cases[] = {
      {{"400", "402", "404"}, true, true},
      {{"400", "402", "410"}, false, false},
      {{"400", "blue", "404"}, false, false},
      {{"400", "", "402", "404"}, true, false},  // empty identifiers are skipped
      // Wavelengths with a decimal point, as a data file holds them whatever
      // the locale of the user who reads it.
      {{"400.5", "401.0", "401.5"}, true, true},
  };
  const bool comma = Locales::HasCommaRuntimeLocale() || !commalocale::CommaLocaleName().empty();
  int n = 0;
  for (const bool underComma : {false, true}) {
    // Reached only on the second pass of the outer loop, so the cases under the decimal point have
    // been checked even where the test ends as skipped.
    if (underComma && !comma) GTEST_SKIP() << "no locale with a decimal comma on this system";
    // Optional because the first pass must leave the separator alone. It lives for one pass of the
    // outer loop and so covers all cases of that pass.
    std::optional<Locales::SetDecimalSeparatorClass> separator;
    if (underComma) separator.emplace(Locales::DecComma);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.wavelengths[1]) + (underComma ? " under a decimal comma" : ""));
      // The counter runs on over both passes, giving ids1 to ids10, so no case opens a file
      // written by another.
      const std::string path = PathOf("ids" + std::to_string(++n) + ".otp");
      ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, nullptr, true, LabelledParts(c.wavelengths, {"B", "A", "B", "", "A", "B"})));
      OzmiraProject project(false);
      ASSERT_TRUE(project.Open(path.c_str()));
      ASSERT_EQ(project.GetNumVariableIDLabels(), 2);
      EXPECT_EQ(project.IsNumericVariableID(2), c.numeric);
      // Row 1 holds the names A, B, C and is not numeric; row 3 lies beyond the two rows there are
      // and gives false instead of failing.
      EXPECT_FALSE(project.IsNumericVariableID(1));
      EXPECT_FALSE(project.IsNumericVariableID(3));
      // The wavelength axis of a spectral project takes no empty identifier.
      EXPECT_EQ(FindNumericVariableIDIndex(project.GetProject()), c.axis ? 2 : -1);
      project.Close();
    }
  }
}

// Takes one project through lookups, grouping and the life of an added column. The group labels
// are chosen to include a repeat, an empty one and two numbers whose order as text differs from
// their order as numbers.
TEST_F(OzmiraProjectAccessorsTest, NamesLabelsGroupsAndUniqueColumnNames) {
  const std::string path = PathOf("groups.otp");
  ASSERT_NO_FATAL_FAILURE(
      MakeProjectFile(path, nullptr, true, LabelledParts({"400", "402", "404"}, {"B", "A", "B", "", "10", "2"})));
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  EXPECT_EQ(project.GetObservationIDLabels()[1], "Group");
  EXPECT_EQ(project.GetVariableNameList(), (std::vector<CString>{"A", "B", "C"}));
  EXPECT_EQ(project.GetVariableNames()[1], (std::vector<CString>{"400", "402", "404"}));
  // Lookups ignore case and count from 1; a name not found gives -1.
  EXPECT_EQ(project.FindVariable("b"), 2);
  EXPECT_EQ(project.FindVariable("Z"), -1);
  EXPECT_TRUE(project.IsNumericVariableID(2));
  // Must stay before the calls that need values, such as GetVariableValues further down, since
  // those may bring the dataset into memory.
  EXPECT_FALSE(DataSetLive(project.GetProject(), 1)) << "the variables' names come without the dataset's values";
  EXPECT_EQ(project.FindObservationIDLabel("group"), 2);
  std::vector<CString> names;
  std::vector<int> groups;
  GroupBySettings byGroup;
  byGroup.column = "group";
  ASSERT_TRUE(ComputeGroupsForColumn(project, 1, byGroup, names, groups));
  // Groups are numbered as they first appear: B is 1, A is 2, the second B is 1 again, 10 is 3 and
  // 2 is 4. An empty label gives 0, meaning no group, and adds no name.
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 1, 0, 3, 4}));
  EXPECT_EQ(names, (std::vector<CString>{"B", "A", "10", "2"}));
  // The numeric variable A names no classes.
  GroupBySettings byA;
  byA.column = "A";
  names.clear();
  EXPECT_FALSE(ComputeGroupsForColumn(project, 1, byA, names, groups));
  const auto& columns = project.GetGroupingColumns();
  ASSERT_EQ(columns.count("Group"), 1u);
  EXPECT_EQ(columns.at("Group").kind, GroupingColumn::ObservationID);
  std::vector<CString> listed;
  for (const auto& [value, count] : columns.at("Group").values) listed.push_back(value);
  // Unlike the group numbers above, the counted values are sorted, and the empty label is listed
  // among them. As plain text "10" would come before "2".
  EXPECT_EQ(listed, (std::vector<CString>{"", "2", "10", "A", "B"})) << "natural number order";
  EXPECT_EQ(columns.at("A").kind, GroupingColumn::XQuantitative);
  EXPECT_EQ(project.MakeUniqueColumnName("Fresh"), "Fresh");
  EXPECT_EQ(project.MakeUniqueColumnName("A"), "A_1");
  // Stores the name just proposed, so the next proposal for A has to go on to A_2. The result 3 is
  // the position after Obs and Group; the lists returned below count from 0, so the column is at
  // [2] and its second observation at [1].
  const int index = project.SetObservationIDColumn(1, "A_1", {"x", "y", "x", "y", "x", "y"});
  EXPECT_EQ(index, 3);
  EXPECT_EQ(project.MakeUniqueColumnName("A"), "A_2");
  EXPECT_EQ(project.GetObservationNames()[2][1], "y");
  EXPECT_EQ(project.GetModelsUsingColumn("A"), (std::vector<int>{1}));
  EXPECT_EQ(project.GetVariableValues(3)[1], -99.0f);
  // Two outcomes of the same call: model 1 uses A, so the column is kept, while the identifier
  // column A_1 is used by no model and goes.
  project.RemoveColumn("A", nullptr, false);
  EXPECT_EQ(project.FindVariable("A"), 1) << "a variable a model uses stays";
  project.RemoveColumn("A_1", nullptr, false);
  EXPECT_EQ(project.FindObservationIDLabel("A_1"), -1);
  EXPECT_EQ(project.GetNumObservationIDLabels(), 2);
  project.Close();
}

}  // namespace

namespace {

TEST_F(OzmiraProjectPredictionSetsTest, RenamingAPredictionSet) {
  // Installing returns the hooks that were there, so putting in an empty set is the way to read
  // them. The copy changes only getCurrentProject, and the saved set is put back at the end
  // because the lambda refers to this fixture.
  CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks withDocument = hooks;
  withDocument.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
  InstallCurrentObjectHooks(withDocument);
  MessageBoxTexts().clear();
  EXPECT_FALSE(RenamePredictionSet("Set2", "Set2"));
  EXPECT_FALSE(RenamePredictionSet("Set2", "Set4"));
  // One message after two refusals: renaming a set to its own name is declined silently, and only
  // the clash with Set4 is explained to the user.
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_EQ(MessageBoxTexts()[0], "There's already a prediction set called Set4.");
  EXPECT_EQ(project.GetDataSetName(2, false), "Set2") << "nothing changed";
  EXPECT_TRUE(RenamePredictionSet("Set2", "Fresh"));
  EXPECT_EQ(project.GetDataSetName(2, false), "Fresh");
  EXPECT_EQ(RenameDataSet(project.GetProject(), "Nothing", "Other"), 4) << "the number of datasets";
  EXPECT_EQ(RenameDataSet(project.GetProject(), "Data", "Other"), 4) << "the training set is not renamed";
  InstallCurrentObjectHooks(hooks);
}

}  // namespace

namespace {

// Asks for a missing set first and then in falling order, so that an answer left over from the
// previous request would show. Numbers 0 and 1 both stand for the training set.
TEST_F(OzmiraProjectPredictionSetsTest, DatasetsByPredictionSetNumberInAnyOrder) {
  NCDataSet* five = project.GetDataSet(5);
  EXPECT_EQ(five, nullptr);
  NCDataSet* four = project.GetDataSet(4);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->GetName(), "Set4");
  NCDataSet* three = project.GetDataSet(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetName(), "Set3");
  EXPECT_EQ(project.GetDataSet(0), project.GetPrimaryDataSet());
  EXPECT_EQ(project.GetDataSet(1), project.GetPrimaryDataSet());
}

}  // namespace

namespace {

TEST_F(OzmiraProjectPredictionSetsTest, ImportedPredictionSetGetsItsNameAndDescription) {
  // Seed 6 gives 4 + 6 = 10 observations, the number looked for in the import log and in the
  // predictions. The name in the parts differs from the one passed to the import, which shows that
  // the latter wins.
  auto parts = SetParts("ignored", 6);
  ASSERT_TRUE(project.ImportPredictionSet(parts.get(), "Imported"));
  ASSERT_EQ(project.GetProject()->GetNumDataSets(), 5);
  NCDataSet* imported = project.GetDataSet(5);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GetName(), "Imported");
  EXPECT_NE(std::string(imported->GetImportLog().GetString()).find("Number of observations: 10"), std::string::npos)
      << imported->GetImportLog().GetString();
  PredictionSetSource* predictions = project.GetPredictions(0, 5, false);
  ASSERT_NE(predictions, nullptr);
  EXPECT_EQ(predictions->predictions->SizeObservations(), 10);
}

// A file whose columns do not all match the model's variables (one left
// out, one renamed, one emptied) still makes a set, and the user is told
// which of the model's variables it predicts as missing.
TEST_F(OzmiraProjectPredictionSetsTest, ImportNamesTheModelVariablesTheSetHasNoValuesOf) {
  constexpr float kGone = -99.0f;
  const struct {
    const char* what;
    std::vector<projecttest::Column> columns;
    std::vector<float> row;  // the values of every observation
    const char* told;        // empty: nothing told
  } cases[] = {
      {"every variable", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, {1, 2, 3, 4}, ""},
      {"D left out", {{"A", {}}, {"B", {}}, {"C", {}}}, {1, 2, 3},
       "The prediction set \"Partial\" has no values of the model's variable D: it is predicted as if they were "
       "missing."},
      {"B renamed, D left out", {{"A", {}}, {"Bee", {}}, {"C", {}}}, {1, 2, 3},
       "The prediction set \"Partial\" has no values of 2 of the model's variables (B, D): it is predicted as if "
       "they were missing."},
      {"C all missing", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, {1, 2, kGone, 4},
       "The prediction set \"Partial\" has no values of the model's variable C: it is predicted as if they were "
       "missing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedUserComm comm;
    UserComm* previous = UserComm::SetUserComm(&comm);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 5; ++i) {
      ids.push_back({CString(("p" + std::to_string(i)).c_str())});
      std::vector<float> row = c.row;
      // Makes the first variable differ between observations, 2 to 6 for a starting value of 1.
      // The guard keeps a missing value missing, as adding to it would turn it into an ordinary
      // number.
      if (row[0] != kGone) row[0] += static_cast<float>(i);
      values.push_back(row);
    }
    auto parts = projecttest::Parts("ignored", c.columns, ids, values);
    const bool imported = project.ImportPredictionSet(parts.get(), "Partial");
    // Put back before the first ASSERT, which could leave the test while the local sink was still
    // installed.
    UserComm::SetUserComm(previous);
    ASSERT_TRUE(imported) << "the set is made all the same";
    std::vector<std::string> told;
    for (const auto& entry : comm.GetEntries())
      if (entry.kind == ScriptedUserComm::Entry::Inform) told.emplace_back(entry.text.GetString());
    // The streamed told.front() is evaluated only when the check fails, which means the list has
    // an element by then.
    if (*c.told == '\0')
      EXPECT_TRUE(told.empty()) << told.front();
    else
      EXPECT_EQ(told, std::vector<std::string>{c.told});
    // The project stays open over all cases and each import adds a set of the same name, so the
    // newest is found by the number of datasets and not by its name.
    const int set = project.GetProject()->GetNumDataSets();
    PredictionSetSource* predictions = project.GetPredictions(0, set, false);
    ASSERT_NE(predictions, nullptr) << "the set is predicted";
    EXPECT_EQ(predictions->predictions->SizeObservations(), 5);
  }
}

// Deleting the active model must leave a usable one active and take the stored report along. Model
// 2 keeps its number afterwards, unlike prediction sets, which move down when one before them is
// removed.
TEST_F(OzmiraProjectPredictionSetsTest, DeletingTheActiveModelActivatesAnotherAndDropsItsReport) {
  NCProject* layer = project.GetProject();
  ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), 1, "MIME-Version: 1.0\r\n\r\n", nullptr));
  ASSERT_TRUE(HasModelReport(layer, 1));
  project.DeleteModel(1);
  EXPECT_EQ(project.GetActiveModelNumber(), 2);
  EXPECT_FALSE(HasModelReport(layer, 1));
  EXPECT_EQ(layer->GetNumModels(), 1);
  EXPECT_EQ(project.GetModelsUsingColumn("A"), (std::vector<int>{2}));
  EXPECT_TRUE(project.GetModelsUsingColumn("D").empty()) << "model 2 leaves D out";
}

}  // namespace

namespace {

// The names alone, found without counting every value, are the columns the
// counted list holds: an identifier column of one value only is no grouping
// column, whatever else it holds.
TEST_F(OzmiraProjectAccessorsTest, GroupingColumnNamesAreTheCountedColumns) {
  const struct {
    std::vector<const char*> groups;
    bool grouping;
  } cases[] = {
      {{"B", "A", "B", "", "10", "2"}, true},
      {{"A", "A", "A", "A", "A", "A"}, false},
      {{"", "", "", "", "", ""}, false},
      {{"A", "A", "A", "A", "A", "B"}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Traces the case from 0, before the counter is raised for the file name: case 0 works on
    // grouping1.otp.
    SCOPED_TRACE(n);
    const std::string path = PathOf("grouping" + std::to_string(++n) + ".otp");
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, nullptr, true, LabelledParts({"400", "402", "404"}, c.groups)));
    std::set<CString> names;
    {
      OzmiraProject project(false);
      ASSERT_TRUE(project.Open(path.c_str()));
      names = project.GetGroupingColumnNames();
      // Quantitative variables and identifiers only: their names come from
      // the stored IDs without the dataset's values.
      EXPECT_FALSE(DataSetLive(project.GetProject(), 1));
      project.Close();
    }
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(path.c_str()));
    std::set<CString> counted;
    for (const auto& [name, column] : project.GetGroupingColumns()) counted.insert(name);
    EXPECT_EQ(names, counted);
    EXPECT_EQ(names.count("Group"), c.grouping ? 1u : 0u);
    EXPECT_EQ(project.GetGroupingColumnNames(), counted) << "from the counted list once it is made";
    project.Close();
  }
}

// An identifier column added after the grouping columns were counted is
// offered as one at once, whichever road added it; a model that takes its
// groups from it through its template uses it.
TEST_F(OzmiraProjectAccessorsTest, ANewIdentifierColumnGroupsAndTheModelGroupedByItUsesIt) {
  const std::vector<CString> sites = {"north", "south", "north", "south", "north", "south"};
  const struct {
    const char* road;
    bool throughProject;
  } roads[] = {{"SetObservationIDColumn", true}, {"the observations, then the cache reset", false}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    const std::string path = PathOf(road.throughProject ? "newcolumn1.otp" : "newcolumn2.otp");
    ASSERT_NO_FATAL_FAILURE(
        MakeProjectFile(path, nullptr, true, LabelledParts({"400", "402", "404"}, {"B", "A", "B", "", "10", "2"})));
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(path.c_str()));
    // Besides checking that Site is new, this makes the project count its grouping columns now.
    // Without a list already made, the test could not tell whether adding a column renews it.
    ASSERT_EQ(project.GetGroupingColumns().count("Site"), 0u);
    if (road.throughProject) {
      ASSERT_GT(project.SetObservationIDColumn(1, "Site", sites), 0);
    } else {
      // As a list that edits the observations itself stores the column.
      NCProject* nc = project.GetProject();
      // The new column is the last one, so the count of identifier columns read after adding it is
      // its index.
      nc->AddSecondaryObservationID("Site");
      NCObservations* observations = nc->GetObservations();
      const int index = observations->GetNumVarObsIDs();
      const NCIntegralVector<unsigned long, 0>* ids = project.GetPrimaryDataSet()->GetObsIDs();
      ASSERT_EQ(ids->Size(), static_cast<int>(sites.size()));
      // The dataset's list holds observation IDs and counts from 1, while sites counts from 0.
      // Each label is therefore stored through the ID, not through the position.
      for (int k = 1; k <= ids->Size(); ++k) (*observations)[(*ids)[k]]->SetUserID(sites[k - 1], index, observations);
      // The project is not told of changes made on the observations directly; the reset makes it
      // count the grouping columns again.
      project.ResetObservationCaches();
    }
    const auto& columns = project.GetGroupingColumns();
    ASSERT_EQ(columns.count("Site"), 1u);
    EXPECT_EQ(columns.at("Site").values, (std::vector<std::pair<CString, int>>{{"north", 3}, {"south", 3}}));
    EXPECT_EQ(columns.count("Group"), 1u) << "the other columns are counted again with it";

    EXPECT_TRUE(project.GetModelsUsingColumn("Site").empty());
    TemplateConfiguration configuration;
    // Written in lower case on purpose: the stored column name has to match Site all the same.
    configuration.groupBy.column = "site";
    ASSERT_TRUE(StoreNewModelConfiguration(project.GetProject()->GetDataSource(), 1, {0}, -1, configuration));
    EXPECT_EQ(project.GetModelsUsingColumn("Site"), (std::vector<int>{1})) << "names compare without case";
    EXPECT_TRUE(project.GetModelsUsingColumn("Group").empty());
    project.Close();
  }
}

TEST_F(OzmiraProjectAccessorsTest, QualitativeVariablesTheirCategoriesAndUsedNames) {
  const std::string path = PathOf("sites.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path, nullptr, true, projecttest::SitesTableParts()));
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  std::vector<int> positions;
  EXPECT_EQ(project.GetQualitativeVariableNames(&positions), (std::vector<CString>{"Site"}));
  EXPECT_EQ(positions, (std::vector<int>{2}));
  // Counted from the columns' descriptions: a report's count of them does
  // not read the table's values.
  EXPECT_FALSE(DataSetLive(project.GetProject(), 1)) << "the dataset was read to name its qualitative columns";
  // The flag chooses how the number is read: false counts among the qualitative variables only,
  // true among all variables. Site is thus 1 with false and 2 with true, and a number that hits no
  // qualitative variable gives an empty list.
  EXPECT_EQ(project.GetQualitativeCategories(1, false), (std::vector<CString>{"north", "south"}));
  EXPECT_EQ(project.GetQualitativeCategories(2, true), (std::vector<CString>{"north", "south"}));
  EXPECT_TRUE(project.GetQualitativeCategories(1, true).empty()) << "A is not qualitative";
  EXPECT_TRUE(project.GetQualitativeCategories(2, false).empty()) << "only one qualitative variable";
  const std::vector<CString> sites = project.GetQualitativeValues(2);
  ASSERT_EQ(sites.size(), 10u);
  EXPECT_EQ(sites[0], "south");
  EXPECT_EQ(sites[1], "north");
  // A quantitative variable gives an empty string for each of the 10 observations, not an empty
  // list, so the result still lines up with the rows.
  EXPECT_EQ(project.GetQualitativeValues(1), std::vector<CString>(10));
  const std::map<CString, int> used = project.GetUsedNames();
  EXPECT_EQ(used.at("Site"), 4);
  EXPECT_EQ(used.at("A"), 1);
  ASSERT_EQ(project.GetGroupingColumns().count("Site"), 1u);
  EXPECT_EQ(project.GetGroupingColumns().at("Site").values,
            (std::vector<std::pair<CString, int>>{{"north", 5}, {"south", 5}}));
  std::vector<CString> names;
  std::vector<int> groups;
  GroupBySettings bySite;
  bySite.column = "Site";
  ASSERT_TRUE(ComputeGroupsForColumn(project, 1, bySite, names, groups));
  // The first observation is south, so south becomes group 1 and north group 2, although the
  // categories and counted values list north first. Group numbers must not be used as positions in
  // those lists.
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(names, (std::vector<CString>{"south", "north"}));
  std::set<CString> counted;
  for (const auto& [name, column] : project.GetGroupingColumns()) counted.insert(name);
  project.Close();
  // Named before anything else is read: the qualitative variable's values
  // decide whether it groups, the other columns' IDs alone.
  OzmiraProject fresh(false);
  // A second project on the same file has nothing counted yet, so its names come from the
  // uncounted way. The set to compare with was copied out before the first project closed.
  ASSERT_TRUE(fresh.Open(path.c_str()));
  const std::set<CString> grouping = fresh.GetGroupingColumnNames();
  EXPECT_EQ(grouping, counted);
  EXPECT_EQ(grouping.count("Site"), 1u);
  fresh.Close();
}

}  // namespace
