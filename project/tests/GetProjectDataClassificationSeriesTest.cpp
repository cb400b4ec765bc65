// The misclassification table of a discriminant model and the node list of
// a PLS tree as labelled tables, on a project file. The counts are the
// matrix accessor's (tested against references there); these tests hold
// the class and combination names, the threshold shown, the tree's columns
// and properties, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/projection/OnionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/models/WorksetCreator.h"
#include "project/plstrees/PLSTrees.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Gives back the use that GetModel handed out instead of deleting the model, which belongs to the
// project. A unique_ptr does not call its deleter on null, so a failed GetModel needs no special
// care.
struct ClassificationSeriesModelRelease {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};
using ClassificationSeriesModel = std::unique_ptr<ProjectionModel, ClassificationSeriesModelRelease>;

// Collects the row names from 1 to the row count, so that one comparison checks names, order and
// number.
std::vector<std::string> ClassificationSeriesRows(const ProjectData& table) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i)
    names.emplace_back(static_cast<const char*>(table.GetRowName(i, 1)));
  return names;
}

std::vector<std::string> ClassificationSeriesColumns(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int j = 1; j <= columns.Size(); ++j) names.emplace_back(static_cast<const char*>(columns.GetName(j, 1)));
  return names;
}

// A test calls AddData first, which fills both dataSet and classes, then creates its models from
// them and fits those with Fit. The helpers use fatal assertions, which only leave the helper
// itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE.
class GetProjectDataClassificationSeriesTest : public projecttest::ProjectInFileTest {
protected:
  GetProjectDataClassificationSeriesTest()
      : ProjectInFileTest("oz-classification-series", "Series.otp", /*cvWhenFitting=*/true) {}

  // The user scope is ended before the base class tears down. Left to the member's destructor, it
  // would last until after that. Resetting is harmless in tests that never set it.
  void TearDown() override {
    user.reset();
    ProjectInFileTest::TearDown();
  }

  // Lets go of the dataset before the project that it came from is closed; the member would
  // otherwise hold it past that point.
  void CloseProject() override {
    dataSet = projecttest::DataSetHold();
    ProjectInFileTest::CloseProject();
  }

  // n observations along s = 1..n: Y rises with s, four X columns follow
  // it with a small deterministic wobble; the class of observation i is
  // 1 + (i - 1) * 3 / n, so three blocks of neighbours.
  void AddData(int n, bool withResponse) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= n; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float s = static_cast<float>(i);
      // Cycles with i through five values between -0.6 and 0.6: i = 1 gives 0, i = 2 gives 0.6. No
      // random numbers are used, so each run sees the same data.
      const float wobble = 0.3f * static_cast<float>((i * 7) % 5) - 0.6f;
      // The order is Y, A, B, C, D, as in the variable list below. For i = 1 the row is 3.5, 1,
      // 0.5, 3.2, 5. A and B get the wobble with opposite signs, C grows with the square root, and
      // the last column runs through 0 to 10 in a cycle of 11.
      values.push_back({2.0f * s + 0.5f * static_cast<float>((i * 3) % 4), s + wobble, 0.5f * s - wobble,
                        std::sqrt(s) * 3.0f + 0.2f * static_cast<float>(i % 3), static_cast<float>((i * 5) % 11)});
    }
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    // Index 0 is Y. Without this step Y stays an ordinary variable, which suits the discriminant
    // and class models; the default PLS worksets need it as their response.
    if (withResponse) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    dataSet = projecttest::DataSetHold(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Integer division makes the blocks: with n = 30, observation 10 gives 1 + 27 / 30 = 1 and
    // observation 11 gives 1 + 30 / 30 = 2. The values are appended, so a second call in the same
    // test would leave more classes than observations.
    for (int i = 1; i <= n; ++i) classes.push_back(1 + (i - 1) * 3 / n);
  }

  // Adds exactly the given number of components to a saved model and then informs the project.
  void Fit(int number, int components) {
    // Held by the releasing pointer because the assertions below can return early, and the use
    // must be given back then too.
    ClassificationSeriesModel model(project->GetModel(number));
    auto* onion = dynamic_cast<OnionModel*>(model.get());
    ASSERT_NE(onion, nullptr);
    for (int a = 1; a <= components; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, false, false)) << a;
    // Called once, after the last component and while the model is still held.
    project->ComponentsChanged(number);
  }

  // The names belong to classes 1, 2 and 3 in this order. The middle one contains "%s" so that any
  // use of a name as a format string would show in the labels.
  static std::vector<CString> ClassNames() { return {CString("Red"), CString("Gr%sen"), CString("Blue")}; }

  // The class indicators are named after the model number, so it is fixed
  // (the first model) before the pipe is made.
  int AddDiscriminantModel() {
    // The callback changes the specification before the workset is saved; the closing 1 is the
    // fixed model number.
    return projecttest::SavePreparedWorkset(
        *project, dataSet.Get(), ModelTypeE::PLS_DA,
        [&](WorksetSpec& spec) {
          // Passes the address of the fixture's vector, which lives as long as the test.
          spec.SetClasses(&classes);
          spec.SetClassNames(ClassNames());
        },
        false, 1);
  }

  // A class group of the default workset with the fixture's classes: the
  // numbers of its class models in increasing order.
  std::vector<int> AddClassGroup() {
    WorksetCreator::WorksetHold spec(new WorksetSpec(dataSet.Get(), nullptr));
    // The default workset is made first, and the classes and their names are then set on it.
    spec->MakeDefaultWorkset(true);
    spec->SetClasses(&classes);
    spec->SetClassNames(ClassNames());
    WorksetCreator creator(spec, WorksetCreator::ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0,
                           ModelTypeE::InvalidType);
    std::vector<int> group;
    // A failed creation returns an empty list, which the caller notices by its check for three
    // models.
    if (!creator.Execute()) return group;
    // The loop counts positions, which GetModelNumber turns into model numbers; entries without a
    // positive number are left out.
    for (int i = 1; i <= project->GetNumModels(); ++i)
      if (project->GetModelNumber(i) > 0) group.push_back(project->GetModelNumber(i));
    return group;
  }

  projecttest::DataSetHold dataSet;
  // One class number per observation, in dataset order, with -99 as the vector's missing value.
  NCIntegralVector<int, -99> classes;
  std::unique_ptr<datasettest::UserCommScope> user;
};

// Checks the labels by hand and the counts against the matrix accessor, first without and then
// with the combinations of classes.
TEST_F(GetProjectDataClassificationSeriesTest, MisclassificationNamesClassesAndTheirCombinations) {
  ASSERT_NO_FATAL_FAILURE(AddData(30, false));
  const int da = AddDiscriminantModel();
  ASSERT_GT(da, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(da, 2));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // A '%' in a class name shows as itself.
  const std::vector<std::string> names = {"Red", "Gr%sen", "Blue"};

  // A threshold of -99 asks for the default, which is 0 without combinations and therefore shows
  // as "YPred < 0".
  const std::unique_ptr<ProjectData> plain = series.GetMissClassification(da, false, -99);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ClassificationSeriesRows(*plain), (std::vector<std::string>{"Red", "Gr%sen", "Blue", "No class"}));
  EXPECT_EQ(ClassificationSeriesColumns(plain->GetColumnIDs()),
            (std::vector<std::string>{"Members", "Red", "Gr%sen", "Blue", "No class (YPred < 0)"}));
  EXPECT_EQ(plain->GetColumnIDs().GetNameSource(), ColumnIDs::StringSource);
  EXPECT_EQ(plain->GetModelNumber(), da);
  EXPECT_TRUE(plain->GetMatrix() == *matrices.GetMissClassificationMatrix(da, false, -99));

  // Three classes give three pairs and one triple, so four columns follow the five of the plain
  // table. An explicit threshold is shown as given. With combinations the default is 0.65 instead
  // of 0, read further down from the fifth column, index 4.
  const std::unique_ptr<ProjectData> all = series.GetMissClassification(da, true, 0.5f);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(ClassificationSeriesColumns(all->GetColumnIDs()),
            (std::vector<std::string>{"Members", "Red", "Gr%sen", "Blue", "No class (YPred < 0.5)", "Red & Gr%sen",
                                      "Red & Blue", "Gr%sen & Blue", "Red & Gr%sen & Blue"}));
  EXPECT_TRUE(all->GetMatrix() == *matrices.GetMissClassificationMatrix(da, true, 0.5f));
  // The default with all combinations.
  EXPECT_EQ(ClassificationSeriesColumns(series.GetMissClassification(da, true, -99)->GetColumnIDs())[4],
            "No class (YPred < 0.65)");
}

// Here the classes come from three separate class models, not from one discriminant model, and the
// threshold applies to PModX+ instead of YPred.
TEST_F(GetProjectDataClassificationSeriesTest, MisclassificationOfAClassGroup) {
  ASSERT_NO_FATAL_FAILURE(AddData(30, false));
  const std::vector<int> group = AddClassGroup();
  // Fatal, as the group is indexed below; it also catches a failed creation.
  ASSERT_EQ(group.size(), 3u);
  // The three models are fitted although each call names just one, because the table has a column
  // for each class of the group.
  for (int model : group) ASSERT_NO_FATAL_FAILURE(Fit(model, 1));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const std::unique_ptr<ProjectData> plain = series.GetMissClassification(group[0], false, -99);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ClassificationSeriesRows(*plain), (std::vector<std::string>{"Red", "Gr%sen", "Blue", "No class"}));
  EXPECT_EQ(ClassificationSeriesColumns(plain->GetColumnIDs()),
            (std::vector<std::string>{"Members", "Red", "Gr%sen", "Blue", "No class (PModX+ < 0)"}));
  EXPECT_TRUE(plain->GetMatrix() == *matrices.GetMissClassificationMatrix(group[0], false, -99));
  // Asks through another member of the group than above and still expects the three classes in the
  // same order. The default threshold with combinations is 0.1 here.
  const std::unique_ptr<ProjectData> all = series.GetMissClassification(group[1], true, -99);
  EXPECT_EQ(ClassificationSeriesColumns(all->GetColumnIDs()),
            (std::vector<std::string>{"Members", "Red", "Gr%sen", "Blue", "No class (PModX+ < 0.1)", "Red & Gr%sen",
                                      "Red & Blue", "Gr%sen & Blue", "Red & Gr%sen & Blue"}));
  EXPECT_TRUE(all->GetMatrix() == *matrices.GetMissClassificationMatrix(group[1], true, -99));
}

// Uses an ordinary PLS model, fitted so that the refusal comes from its type and not from a lack
// of components.
TEST_F(GetProjectDataClassificationSeriesTest, MisclassificationOfAnotherModelIsRefused) {
  ASSERT_NO_FATAL_FAILURE(AddData(30, true));
  const int pls = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(pls, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(pls, 1));
  GetProjectData series(project.Get(), nullptr);
  const std::string p = std::to_string(pls);
  // The comparison is exact, including the line break here and the space at the end of the message
  // for model 99.
  EXPECT_EQ(Message([&] { series.GetMissClassification(pls, false, -99); }),
            "Model " + p + " is not a class or PLS-DA model.\nMisclassification matrix can not be calculated.");
  // The values come first: their error for a missing model passes through.
  EXPECT_EQ(Message([&] { series.GetMissClassification(99, false, -99); }),
            "Model 99 could not be loaded ");
}

// Builds a small tree from a fitted root and compares each column of the list with the ModelInfo
// of its model.
TEST_F(GetProjectDataClassificationSeriesTest, PLSTreeListOneColumnPerModelOfTheTree) {
  ASSERT_NO_FATAL_FAILURE(AddData(40, true));
  const int root = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(root, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(root, 2));
  // Puts a scripted user in place before the tree is created. It is kept in the fixture so that
  // TearDown can end it.
  user = std::make_unique<datasettest::UserCommScope>(new ScriptedUserComm());
  PLSTreeProperties settings;
  // A depth of 1 allows a single split: the root and two children, the three models expected
  // below.
  settings.SetDepth(1);
  // The settings are passed by address and are declared first, so they outlive the tree builder.
  PLSTrees trees(project.Get(), &settings);
  ASSERT_TRUE(trees.CreateTreeFromModel(root, false));

  // The set sorts the model numbers, and the list's columns are expected in that increasing order.
  // The root is inserted separately; a set would ignore it if it were already there.
  std::set<int> tree;
  ModelUtilities::GetPLSTreeDependencies(project.Get(), root, tree, nullptr);
  tree.insert(root);
  ASSERT_EQ(tree.size(), 3u);
  std::vector<std::string> expectedColumns;
  for (int model : tree) expectedColumns.push_back("M" + std::to_string(model));

  GetProjectData series(project.Get(), nullptr);
  const ColumnIDs columns = series.GetPLSTreeListColumnIDs(root);
  EXPECT_EQ(ClassificationSeriesColumns(columns), expectedColumns);
  EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ModelStrSource);
  EXPECT_EQ(columns.GetModelNumber(), root);

  const std::unique_ptr<ProjectData> list = series.GetPLSTreeList(root);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ClassificationSeriesRows(*list), (std::vector<std::string>{"Cut", "Parent model", "Observations",
                                                                       "T Split", "Y Min", "Y Max", "Y Average",
                                                                       "Y Std"}));
  EXPECT_EQ(ClassificationSeriesColumns(list->GetColumnIDs()), expectedColumns);
  // Columns count from 1, so the counter is raised at the top of the loop, in step with the sorted
  // set.
  int column = 0;
  int observations = 0;
  for (int model : tree) {
    ++column;
    SCOPED_TRACE(model);
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    // The "Cut" row simply numbers the columns: 1 for the first model, 2 for the next.
    EXPECT_EQ(list->GetData(1, column), static_cast<float>(column));
    // The root has no parent; the children name it.
    EXPECT_EQ(list->GetData(2, column), model == root ? -99.0f : static_cast<float>(root));
    EXPECT_EQ(list->GetData(3, column), static_cast<float>(info->numObservations));
    EXPECT_EQ(list->GetData(4, column), info->plsTreeProperties.GetTSplit());
    float yMin = 0, yMax = 0;
    info->plsTreeProperties.GetYData(yMin, yMax);
    EXPECT_EQ(list->GetData(5, column), yMin);
    EXPECT_EQ(list->GetData(6, column), yMax);
    // Checks the order of the two rows independently of GetYData, from which the expected values
    // above come.
    EXPECT_LE(list->GetData(5, column), list->GetData(6, column));
    EXPECT_EQ(list->GetData(7, column), info->GetYAverage(project.Get()));
    // The residual standard deviation depends on the number of components, so it is taken at the
    // model's own count of predictive ones.
    EXPECT_EQ(list->GetData(8, column), info->GetYResStdDev(info->SizePredictiveComponents(), project.Get()));
    // The root is left out because it holds all 40 observations itself; adding it would give 80.
    if (model != root) observations += info->numObservations;
  }
  // The children share the root's observations.
  EXPECT_EQ(observations, 40);
  // The root was saved first and has the lowest number, so it stands in column 1.
  EXPECT_EQ(list->GetData(3, 1), 40.0f);
}

}  // namespace
