// Misclassification tables of a PLS-DA model and of a class-model group on
// iris, and CV-ANOVA tables, on project files: counts and tables against the
// committed reference (reference/seriesmatrix_classification.py), default
// thresholds, the order of class combinations and the error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "platform/ncutil/NCError.h"
#include "project/cvgroups/CVGroups.h"
#include "project/models/WorksetCreator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "utilities/Exception.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;

// The position in this list plus one is the species number used everywhere here: setosa 1,
// versicolor 2, virginica 3. ReadIris derives the numbers from it and the class names are set from
// it, so changing the order changes both together.
const std::vector<CString>& SpeciesNames() {
  static const std::vector<CString> names = {CString("setosa"), CString("versicolor"), CString("virginica")};
  return names;
}

struct IrisTable {
  std::vector<std::vector<float>> values;  // four measurements per row
  std::vector<int> species;                // 1..3
};

// Entry i of values and entry i of species come from the same line. A species text that matches
// none of the names is kept as 0, not dropped, so the row count does not reveal it.
IrisTable ReadIris() {
  IrisTable table;
  std::ifstream in(projecttest::TestDataFile("iris.csv"));
  std::string text;
  std::getline(in, text);  // header
  while (std::getline(in, text)) {
    // A blank line would otherwise become a row without measurements and with species 0, and the
    // count of 150 would be off.
    if (text.empty()) continue;
    std::stringstream fields(text);
    std::vector<float> row;
    std::string cell;
    for (int c = 0; c < 4 && std::getline(fields, cell, ','); ++c) row.push_back(std::stof(cell));
    // Without a delimiter this takes the rest of the line after the fourth comma. The species is
    // quoted in the file and the quotes stay in cell, which is why the comparison below adds them:
    // "versicolor" in quotes matches at s = 1 and gives 2.
    std::getline(fields, cell);
    int kind = 0;
    for (int s = 0; s < 3; ++s)
      if (cell == "\"" + std::string(SpeciesNames()[static_cast<std::size_t>(s)].GetString()) + "\"") kind = s + 1;
    table.values.push_back(row);
    table.species.push_back(kind);
  }
  return table;
}

// Base of all the fixtures in this file. A test imports a table, saves a workset as a model, fits
// it and then asks a GetProjectDataMatrix for tables by model number. References to fitted models
// gather in held and must be gone before the project is removed.
class ClassificationTableTest : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-classification", "Classes.otp"));
    // The options are copied, changed and set back as a whole. This comes before any workset is
    // saved, so that the models made later are cross-validated when they are fitted, which the
    // CV-ANOVA tables need.
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    reference = reftable::ReadTables("seriesmatrix_classification.txt");
  }

  // Lets go in the order models, data set, project, because the first two belong to the project.
  // It leaves held empty, so it also works after a SetUp that stopped early and can be called in
  // the middle of a test, followed by a new SetUp.
  void TearDown() override {
    for (ProjectionModel* model : held) model->DecrementUseCount();
    held.clear();
    // Assigning an empty hold ends this fixture's use of the data set while the project still
    // exists.
    dataSet = DataSetHold();
    RemoveProjectOnDisk();
  }

  // iris as dataset 1, each observation's default class its species; the
  // project's classes named after the species.
  void ImportIris() {
    // The table stays in the member because the tests later take the class of each observation,
    // and the expected row of the counts, from iris.species.
    iris = ReadIris();
    ASSERT_EQ(iris.values.size(), 150u);
    std::vector<std::vector<CString>> ids;
    for (std::size_t i = 1; i <= iris.values.size(); ++i) ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    const std::vector<projecttest::Column> columns = {
        {"SepalLength", {}}, {"SepalWidth", {}}, {"PetalLength", {}}, {"PetalWidth", {}}};
    auto parts = projecttest::Parts("Iris", columns, ids, iris.values);
    dataSet = DataSetHold(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    project->SetClassNames(SpeciesNames());
    // The project's observations are looked up by ID, not by row number, so the IDs of the data
    // set translate row r. NC vectors count from 1 and std::vector from 0, hence r - 1 for the
    // species.
    const NCIntegralVector<unsigned long, 0> rows = *dataSet->GetObservationIDs();
    for (int r = 1; r <= rows.Size(); ++r)
      (*project->GetObservations())[rows[r]]->SetDefaultClass(iris.species[static_cast<std::size_t>(r - 1)]);
  }

  // The default workset of the dataset as a new model of the type.
  // The number is requested (negative: the next free one).
  int SaveWorkset(ModelTypeE::CombinedType type, const std::function<void(WorksetSpec&)>& adjust = nullptr,
                  int requested = -1) {
    return projecttest::SavePreparedWorkset(*project, dataSet.Get(), type, adjust, false, requested);
  }

  // The class indicators the pipe adds are named after the model number,
  // so the number is fixed before the pipe is made: the first model.
  int AddDiscriminantModel() {
    // The lambda below captures this vector by reference and hands out its address, so it has to
    // live until SaveWorkset returns.
    NCIntegralVector<int, -99> classes;
    for (int c : iris.species) classes.push_back(c);
    return SaveWorkset(ModelTypeE::PLS_DA, [&](WorksetSpec& spec) {
      spec.SetClasses(&classes);
      spec.SetClassNames(SpeciesNames());
    }, 1);
  }

  // A class group from the workset with the given class per observation:
  // the numbers of its class models in increasing order.
  std::vector<int> AddClassGroup(const std::vector<int>& classes, const std::vector<CString>& names) {
    // Gives WorksetCreator a workset with classes and no fixed model type, and lets it make one
    // model per class. A failed Execute returns an empty group, which the callers notice by the
    // size they assert.
    WorksetCreator::WorksetHold spec(new WorksetSpec(dataSet.Get(), nullptr));
    spec->MakeDefaultWorkset(true);
    NCIntegralVector<int, -99> perObservation;
    for (int c : classes) perObservation.push_back(c);
    spec->SetClasses(&perObservation);
    spec->SetClassNames(names);
    WorksetCreator creator(spec, WorksetCreator::ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0,
                           ModelTypeE::InvalidType);
    std::vector<int> group;
    if (!creator.Execute()) return group;
    // Runs over positions in the project's model list and translates each to its number. It
    // collects the models of the whole project, not just those made here, so the group is right
    // only if the project had no models before.
    for (int i = 1; i <= project->GetNumModels(); ++i)
      if (project->GetModelNumber(i) > 0) group.push_back(project->GetModelNumber(i));
    return group;
  }

  // Adds the components one at a time and leaves the model in held, so held.back() is the model
  // fitted last; several tests read it that way. The ASSERTs end only this function, so a caller
  // that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
  void Fit(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // Stored before the type is checked, so that TearDown releases the reference even when the
    // next assertion fails.
    held.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    ASSERT_NE(onion, nullptr);
    // Collects what the fit tells the user. The last text is put into the failure message, so a
    // refused component is reported with its number and its reason.
    auto* user = new ScriptedUserComm{};
    datasettest::UserCommScope scope(user);
    for (int a = 1; a <= components; ++a) {
      const bool fitted = onion->NextComponent(nullptr, true, false);
      // back() on an empty list of entries is undefined, and a fit may well say nothing, so that
      // case is handled first.
      const char* said = user->GetEntries().empty() ? "" : user->GetEntries().back().text.GetString();
      ASSERT_TRUE(fitted) << a << ": " << said;
    }
    // Reported once, after the last component, and before a test reads the model through the
    // project by its number.
    project->ComponentsChanged(number);
  }

  // Returns the text of the expected error type. A call that does not throw yields "(no error)",
  // which fails the comparison with a readable text; an exception of another type is not caught
  // here and fails the test through googletest.
  template <class E>
  static std::string Message(const std::function<void()>& call) {
    try {
      call();
    } catch (const E& error) {
      return static_cast<const char*>(error.Why());
    }
    return "(no error)";
  }

  // The sizes are asserted first, since the loops index both tables by the expected size. The
  // comparison is exact because counts are whole numbers that a float of this size holds without
  // rounding.
  void ExpectCounts(const NCDataMatrix<float>& actual, const reftable::Table& expected, const char* what) const {
    ASSERT_EQ(actual.SizeRows(), expected.rows) << what;
    ASSERT_EQ(actual.SizeColumns(), expected.columns) << what;
    for (int i = 1; i <= expected.rows; ++i)
      for (int j = 1; j <= expected.columns; ++j)
        EXPECT_EQ(actual[i][j], static_cast<float>(expected(i, j))) << what << " " << i << "," << j;
  }

  // Compares a block of six rows and three columns that starts at firstColumn of the actual table.
  // With firstColumn 2 and j = 3 the value is read from column 4. Row 5 holds p and has rules of
  // its own.
  void ExpectAnova(const NCDataMatrix<float>& actual, int firstColumn, const reftable::Table& expected) const {
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 3; ++j) {
        const double want = expected(i, j);
        const float got = actual[i][firstColumn + j - 1];
        // The missing value has to be tested first: -99 in row 5 is also below 1e-30, so the next
        // branch would take it and accept any tiny or negative result.
        if (want == -99.0) {
          EXPECT_EQ(got, -99.0f) << i << "," << j;
        } else if (i == 5 && want < 1e-30) {
          // Below what a float holds.
          EXPECT_LT(got, 1e-30f) << i << "," << j;
        } else if (i == 5) {
          // p is small for these models: compared on the log scale.
          EXPECT_NEAR(std::log10(got), std::log10(want), 0.01) << i << "," << j;
        } else {
          // The tolerance is relative above 1 and absolute below: 290 may differ by 0.29, while
          // 0.02 may differ by 0.001.
          EXPECT_NEAR(got, want, 1e-3 * std::max(1.0, std::fabs(want))) << i << "," << j;
        }
      }
  }

  DataSetHold dataSet;
  IrisTable iris;
  // One use count per entry, taken by Fit and given back by TearDown.
  std::vector<ProjectionModel*> held;
  std::map<std::string, reftable::Table> reference;
};

// Checks the CV groups, then the predicted Y, then the counts. With this order a difference in the
// fit shows up as such and not as a puzzling count.
TEST_F(ClassificationTableTest, DiscriminantModelCountsEqualTheReferenceWithItsDefaultThresholds) {
  ASSERT_NO_FATAL_FAILURE(ImportIris());
  const int da = AddDiscriminantModel();
  ASSERT_GT(da, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(da, 2));
  // The fit matches the reference's before any count is compared.
  const NCIntegralVector<int, -99> groups = held.back()->GetObservationCVGroupsVector();
  // One row with a group number per observation, compared by column.
  const reftable::Table& expectedGroups = reftable::Find(reference, "DA_GROUPS");
  ASSERT_EQ(groups.Size(), expectedGroups.columns);
  for (int i = 1; i <= groups.Size(); ++i) ASSERT_EQ(groups[i], static_cast<int>(expectedGroups(1, i))) << i;
  {
    // The predictions come with a use count that has to be given back. GetYPred is stored as a
    // matrix of its own first, so yPred can still be read after the release.
    const NCPredictions* predictions = project->GetPredictions(da, false);
    ASSERT_NE(predictions, nullptr);
    // The cast is to a reference, so predictions of another kind throw std::bad_cast instead of
    // giving a null pointer.
    const NCDataMatrix<float> yPred = dynamic_cast<const PredictivePredictions&>(*predictions).GetYPred(
        2, TriState::Yes, TriState::Yes);
    predictions->DecrementUseCount();
    const reftable::Table& expected = reftable::Find(reference, "DA_YPRED");
    ASSERT_EQ(yPred.SizeRows(), expected.rows);
    for (int i = 1; i <= expected.rows; ++i)
      for (int j = 1; j <= 3; ++j) ASSERT_NEAR(yPred[i][j], expected(i, j), 1e-4) << i << "," << j;
  }

  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // GetModelInfo hands over an object that the caller deletes, hence the unique_ptr.
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(da));
  ASSERT_TRUE(info);
  EXPECT_EQ(accessor.GetNumMissClassificationClasses(*info), 3);
  struct Case {
    bool combinations;
    float threshold;
    const char* table;
  };
  // A threshold of -99 asks for the default. It is paired with the table of the explicit value it
  // must equal: 0 without combinations and 0.65 with them. The cases at 0.5 and 0.3 show that a
  // given threshold is really used.
  for (const Case& c : {Case{false, 0.0f, "DA_NOCOMB_0"}, Case{false, -99.0f, "DA_NOCOMB_0"},
                        Case{false, 0.5f, "DA_NOCOMB_050"}, Case{true, 0.65f, "DA_COMB_065"},
                        Case{true, -99.0f, "DA_COMB_065"}, Case{true, 0.3f, "DA_COMB_030"}}) {
    const auto counts = accessor.GetMissClassificationMatrix(da, c.combinations, c.threshold);
    ASSERT_TRUE(counts);
    ExpectCounts(*counts, reftable::Find(reference, c.table), c.table);
  }
}

TEST_F(ClassificationTableTest, DiscriminantCVAnovaSumsAllButTheLastClass) {
  ASSERT_NO_FATAL_FAILURE(ImportIris());
  const int da = AddDiscriminantModel();
  ASSERT_GT(da, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(da, 2));
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto table = accessor.GetManovaTableMatrix(da);
  ASSERT_TRUE(table);
  // Row 1 holds sums of squares, row 2 degrees of freedom, row 3 their quotient, row 5 p and row 6
  // the square root of row 3. The columns are total, regression and residual.
  ASSERT_EQ(table->SizeRows(), 6);
  ASSERT_EQ(table->SizeColumns(), 3);
  // N = 150, K = 3, two components count 2 each: 298, 8, 290.
  EXPECT_EQ((*table)[2][1], 298.0f);
  // The last class is left out, so two response columns count: (150 - 1) * 2 = 298 in total, 2
  // components * 2 * 2 columns = 8 for the regression, and 298 - 8 = 290 remain.
  EXPECT_EQ((*table)[2][2], 8.0f);
  EXPECT_EQ((*table)[2][3], 290.0f);
  ExpectAnova(*table, 1, reftable::Find(reference, "DA_ANOVA"));
}

// The observations of a model fall into classes 1..K by species; each class
// model predicts all of iris. Counts are formed here from each model's own
// PModX+ with the rules of the table, so the accessor's gathering, true
// classes and layout are what is checked.
class ClassGroupTest : public ClassificationTableTest {
protected:
  // The order matters: AdjustClasses may change the two class vectors, so it runs after they are
  // filled from the species and before the workset is made from workingClasses. The group is then
  // fitted and its predictions are read.
  void SetUp() override {
    ClassificationTableTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ImportIris());
    workingClasses = iris.species;
    trueRows = iris.species;
    AdjustClasses();
    group = AddClassGroup(workingClasses, SpeciesNames());
    ASSERT_EQ(group.size(), 3u);
    for (int model : group) Fit(model, 2);
    // Keeps the PModX+ values in the order of group, so pmodx[u - 1] belongs to class u. That
    // relies on the class models being numbered in the order of the classes.
    for (int model : group) {
      const NCPredictions* predictions = project->GetPredictions(model, false);
      ASSERT_NE(predictions, nullptr);
      // Each class model has to predict all the rows, its own class or not; otherwise index i
      // would not mean the same observation in the three vectors.
      ASSERT_EQ(predictions->SizeObservations(), 150);
      pmodx.push_back(predictions->GetPModXCombined(predictions->GetComponents()));
      predictions->DecrementUseCount();
    }
  }

  // Column (from 1, members first) of each set of passing classes, as a bit
  // mask of positions 1..3: single classes, no class, then {1,2}, {1,3},
  // {2,3}, {1,2,3}.
  static int CombinationColumn(int mask) {
    // Class u sets bit u - 1. If classes 2 and 3 pass, the mask is 2 + 4 = 6 and the column is 8;
    // if none passes, the mask 0 gives column 5. at() throws for a mask outside 0 to 7 instead of
    // inventing a column.
    static const std::map<int, int> column = {{1, 2}, {2, 3}, {4, 4}, {0, 5}, {3, 6}, {5, 7}, {6, 8}, {7, 9}};
    return column.at(mask);
  }

  // Counts each observation once in column 1 and once in the column of its outcome. For threshold
  // 0.05 and the values 0.01, 0.40 and 0.20 with true row 2, classes 2 and 3 pass: row 2 is
  // counted in column 8 with combinations, and in column 3, for class 2 as the best, without.
  NCDataMatrix<float> ExpectedCounts(float threshold, bool combinations) const {
    // Row 4 is for observations without a true class. Five columns are the members, three classes
    // and no class; nine are the members, the seven sets of classes and no class.
    NCDataMatrix<float> counts(4, combinations ? 9 : 5, 0.0f);
    for (int i = 1; i <= 150; ++i) {
      const int row = trueRows[static_cast<std::size_t>(i - 1)];
      counts(row, 1, counts[row][1] + 1.0f);
      int mask = 0, best = 0;
      float bestValue = 0.0f;
      for (int u = 1; u <= 3; ++u) {
        const float value = pmodx[static_cast<std::size_t>(u - 1)][i];
        // Written as a negated comparison so that a value equal to the threshold is passed over,
        // and a NaN as well.
        if (!(value > threshold)) continue;
        mask |= 1 << (u - 1);
        // The test of best == 0 takes the first passing class whatever its value. After that only
        // a strictly larger value wins, so a tie stays with the lower class number.
        if (best == 0 || value > bestValue) best = u, bestValue = value;
      }
      // The best class u stands in column u + 1, after the members; without a passing class the
      // column is 5.
      const int column = combinations ? CombinationColumn(mask) : (best == 0 ? 5 : best + 1);
      counts(row, column, counts[row][column] + 1.0f);
    }
    return counts;
  }

  // Exact comparison of two tables of counts, with the sizes asserted before the loops index them.
  void ExpectTable(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected) const {
    ASSERT_EQ(actual.SizeRows(), expected.SizeRows());
    ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
    for (int i = 1; i <= expected.SizeRows(); ++i)
      for (int j = 1; j <= expected.SizeColumns(); ++j) EXPECT_EQ(actual[i][j], expected[i][j]) << i << "," << j;
  }

  // Changes the classes of the workset and the expected true rows.
  virtual void AdjustClasses() {}

  std::vector<int> workingClasses;  // per observation, for the workset
  std::vector<int> trueRows;        // per observation, the expected row
  // Model numbers; the model of class u is group[u - 1].
  std::vector<int> group;
  // The outer index is the position in group, from 0; the inner one is the observation, from 1.
  std::vector<NCDataVector<float>> pmodx;
};

TEST_F(ClassGroupTest, CountsFollowThePModXOfEachClassModel) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  for (int model : group) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    EXPECT_EQ(accessor.GetNumMissClassificationClasses(*info), 3) << model;
  }
  // threshold is what the accessor is given and meant is what the expected counts use. The two
  // differ only where -99 asks for the default.
  struct Case {
    bool combinations;
    float threshold;
    float meant;
  };
  bool someCombination = false;
  // For a class group the default is 0 without combinations and 0.1 with them, unlike the 0.65 of
  // the PLS-DA table.
  for (const Case& c : {Case{false, -99.0f, 0.0f}, Case{false, 0.05f, 0.05f}, Case{true, -99.0f, 0.1f},
                        Case{true, 0.01f, 0.01f}, Case{true, 0.0f, 0.0f}}) {
    // Any model of the group gives the group's table.
    const auto counts = accessor.GetMissClassificationMatrix(group[1], c.combinations, c.threshold);
    ASSERT_TRUE(counts);
    const NCDataMatrix<float> expected = ExpectedCounts(c.meant, c.combinations);
    ExpectTable(*counts, expected);
    // Columns 6 to 9 are the sets of two or three classes. If they all stayed empty, a wrong order
    // of these columns would go unnoticed.
    for (int i = 1; i <= 4 && c.combinations; ++i)
      for (int j = 6; j <= 9; ++j) someCombination = someCombination || expected[i][j] > 0.0f;
    // Column 1 counts the members of each row, so over the four rows it has to add up to all the
    // observations.
    float members = 0.0f;
    for (int i = 1; i <= 4; ++i) members += (*counts)[i][1];
    EXPECT_EQ(members, 150.0f);
  }
  // The thresholds above let versicolor and virginica overlap, so the
  // combination columns were exercised.
  EXPECT_TRUE(someCombination);
  // A PModX+ equal to the threshold does not pass.
  const float exact = pmodx[1][60];
  // A threshold of 0 has been covered above, so the value has to be positive to test something
  // new. The same float goes to the accessor and to the expected counts, so no rounding can
  // separate the two.
  ASSERT_GT(exact, 0.0f);
  for (bool combinations : {false, true}) {
    const auto counts = accessor.GetMissClassificationMatrix(group[0], combinations, exact);
    ASSERT_TRUE(counts);
    ExpectTable(*counts, ExpectedCounts(exact, combinations));
  }
}

TEST_F(ClassGroupTest, AnUnfittedOrOtherModelIsRefusedWithItsText) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // Saved but not fitted, next to the existing class group: the refusal depends on the kind of the
  // model asked for, not on what else the project holds.
  const int pca = SaveWorkset(ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(pca));
  ASSERT_TRUE(info);
  EXPECT_EQ(accessor.GetNumMissClassificationClasses(*info), 0);
  EXPECT_EQ(Message<NCError>([&] { accessor.GetMissClassificationMatrix(pca, false, -99.0f); }),
            "Model " + std::to_string(pca) +
                " is not a class or PLS-DA model.\nMisclassification matrix can not be calculated.");
  EXPECT_EQ(Message<NCError>([&] { accessor.GetMissClassificationMatrix(77, true, -99.0f); }),
            "Model 77 could not be loaded ");
}

// Every tenth observation is left out of the class models: it takes its
// true class from its default class, matched by name; every twentieth has
// no default class either and is counted in the last row.
class ClassGroupOutsideTest : public ClassGroupTest {
protected:
  // Observation 10 loses its class in the workset but keeps its default class, so its expected row
  // stays its species. Observation 20 loses both and moves to row 4. Rows 10, 20 up to 150 are
  // fifteen in all.
  void AdjustClasses() override {
    const NCIntegralVector<unsigned long, 0> rows = *dataSet->GetObservationIDs();
    for (int i = 10; i <= 150; i += 10) {
      // Class 0 means no class, so the observation enters none of the class models although they
      // still predict it.
      workingClasses[static_cast<std::size_t>(i - 1)] = 0;
      if (i % 20 != 0) continue;
      (*project->GetObservations())[rows[i]]->SetDefaultClass(0);
      trueRows[static_cast<std::size_t>(i - 1)] = 4;
    }
  }
};

TEST_F(ClassGroupOutsideTest, ObservationsOutsideTheModelsTakeTheirDefaultClass) {
  for (int model : group) {
    // GetModel adds a use that is given back at the end of the loop; the uses taken by Fit are
    // separate and stay in held.
    const ProjectionModel* fitted = project->GetModel(model);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->SizeObservations(), 45) << "five of each class left out";
    fitted->DecrementUseCount();
  }
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  for (bool combinations : {false, true}) {
    const auto counts = accessor.GetMissClassificationMatrix(group[0], combinations, 0.05f);
    ASSERT_TRUE(counts);
    ExpectTable(*counts, ExpectedCounts(0.05f, combinations));
    // The observations 20, 40, 60, 80, 100, 120 and 140 have neither a class nor a default class.
    EXPECT_EQ((*counts)[4][1], 7.0f);
  }
}

TEST_F(ClassificationTableTest, ElevenClassesRefuseTheCombinationsButCountWithoutThem) {
  ASSERT_NO_FATAL_FAILURE(ImportIris());
  std::vector<int> classes;
  std::vector<CString> names;
  for (int c = 1; c <= 11; ++c) names.push_back(CString(("k" + std::to_string(c)).c_str()));
  // Species-blind classes: each class model still holds 13 or 14 rows.
  for (int i = 1; i <= 150; ++i) classes.push_back(i % 11 + 1);
  // Eleven is the smallest number above the limit of ten. As 150 = 11 * 13 + 7, seven classes have
  // 14 observations and four have 13.
  const std::vector<int> models = AddClassGroup(classes, names);
  ASSERT_EQ(models.size(), 11u);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // Asked before any of the models is fitted, so the number of classes alone has to bring the
  // refusal.
  EXPECT_EQ(Message<NCError>([&] { accessor.GetMissClassificationMatrix(models[0], true, -99.0f); }),
            "Model " + std::to_string(models[0]) +
                " has more than 10 classes.\nThe complete misclassification matrix with all class combinations can "
                "only be generated\nfor models with a maximum of 10 classes.");
  // One component is enough here, since only the layout and the members are checked and not the
  // single counts.
  for (int model : models) Fit(model, 1);
  const auto counts = accessor.GetMissClassificationMatrix(models[0], false, -99.0f);
  ASSERT_TRUE(counts);
  // Eleven classes and the row for observations without one give 12 rows; the members, eleven
  // classes and no class give 13 columns.
  EXPECT_EQ(counts->SizeRows(), 12);
  EXPECT_EQ(counts->SizeColumns(), 13);
  float members = 0.0f;
  for (int i = 1; i <= 12; ++i) members += (*counts)[i][1];
  EXPECT_EQ(members, 150.0f);
  EXPECT_EQ((*counts)[12][1], 0.0f) << "every observation has a class of the group";
}

// ------------------------------------------------------------ CV-ANOVA

class CVAnovaTest : public ClassificationTableTest {
protected:
  // A PLS model of the rows (response first) as the only model.
  int AddPLSModel(const std::vector<std::vector<float>>& rows) {
    // The columns point at these texts.
    std::vector<std::string> texts = {"Y"};
    for (std::size_t c = 1; c < rows[0].size(); ++c) texts.push_back("X" + std::to_string(c));
    std::vector<projecttest::Column> names;
    // The pointers are taken only after the last text has been added: a growing vector moves its
    // strings, and a pointer taken earlier would dangle.
    for (const std::string& text : texts) names.push_back({text.c_str(), {}});
    std::vector<std::vector<CString>> ids;
    for (std::size_t i = 1; i <= rows.size(); ++i) ids.push_back({CString(("r" + std::to_string(i)).c_str())});
    auto parts = projecttest::Parts("Table", names, ids, rows);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    dataSet = DataSetHold(project->CreateDataset(parts.get(), false));
    // No data set gives 0, which the tests refuse as a model number.
    if (dataSet.Get() == nullptr) return 0;
    return SaveWorkset(ModelTypeE::PLSModel);
  }
};

TEST_F(CVAnovaTest, PLSModelTableEqualsTheReference) {
  const auto tables = reftable::ReadTables("cvgroups_pls_q2.txt");
  const reftable::Table& data = reftable::Find(tables, "DATA");
  std::vector<std::vector<float>> rows;
  for (int i = 1; i <= data.rows; ++i) {
    rows.emplace_back();
    for (int j = 1; j <= data.columns; ++j) rows.back().push_back(static_cast<float>(data(i, j)));
  }
  const int pls = AddPLSModel(rows);
  ASSERT_GT(pls, 0);
  // Set between saving and fitting, because the fit cross-validates with these groups. The check
  // against GROUPS below confirms that they are the ones the reference used.
  project->SetCVGroups(pls, CVGroups(4, CVGroups::ByVariable, CVGroups::Similar, 2));
  Fit(pls, 2);
  const NCIntegralVector<int, -99> groups = held.back()->GetObservationCVGroupsVector();
  const reftable::Table& expectedGroups = reftable::Find(tables, "GROUPS");
  ASSERT_EQ(groups.Size(), 20);
  for (int i = 1; i <= 20; ++i) ASSERT_EQ(groups[i], static_cast<int>(expectedGroups(1, i))) << i;

  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto table = accessor.GetManovaTableMatrix(pls);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeRows(), 6);
  ASSERT_EQ(table->SizeColumns(), 4);
  // A PLS table has a column more than the PLS-DA table; the first holds only missing values here,
  // and the three compared columns start at 2.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ((*table)[i][1], -99.0f) << i;
  // N = 20, Y centred, D = 2: both components count 2 below N / 3 = 6.
  EXPECT_EQ((*table)[2][2], 19.0f);
  // The total is 20 - 1 = 19. The count is 0 before the first component and 2 before the second,
  // both below 6, so each adds 2 and the regression has 4, which leaves 15.
  EXPECT_EQ((*table)[2][3], 4.0f);
  EXPECT_EQ((*table)[2][4], 15.0f);
  ExpectAnova(*table, 2, reftable::Find(reference, "PLS_ANOVA"));

  // The model object handed in gives the same table.
  const ProjectionModel* model = held.back();
  const auto again = accessor.GetManovaTableMatrix(pls, model->GetPredictiveModel());
  ASSERT_TRUE(again);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ((*again)[i][j], (*table)[i][j]) << i << "," << j;
  // A model object under a number without a record has no table.
  EXPECT_EQ(Message<NCError>([&] { accessor.GetManovaTableMatrix(99, model->GetPredictiveModel()); }),
            "Model 99 could not be loaded ");
}

// The degrees of freedom of the regression for few observations: each
// component counts 2 while the count stays below N / 3, 1 after; beyond the
// total the regression keeps DFtot - 1.
TEST_F(CVAnovaTest, RegressionDegreesOfFreedomFollowTheObservationCount) {
  struct Case {
    int observations;
    int components;
    float dfTotal, dfRegression, dfResidual;
  };
  // With 9 observations N / 3 is 3: the count goes 2, 4, 5, 6, and 8 - 6 = 2 remain. With 5 it
  // goes 2, 3, 4, 5, which is beyond the total of 4, so the regression keeps 3 and the residual 1.
  for (const Case& c : {Case{9, 4, 8.0f, 6.0f, 2.0f}, Case{5, 4, 4.0f, 3.0f, 1.0f}}) {
    SCOPED_TRACE(c.observations);
    // Each case gets a project of its own, so its model is the only one. googletest has already
    // called SetUp and calls TearDown at the end, so the calls stay paired.
    TearDown();
    SetUp();
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= c.observations; ++i) {
      // Five unlike columns from which the response is an exact linear combination. For i = 3, b
      // is 21 % 5 = 1 and f is 9 % 7 = 2.
      const float a = static_cast<float>(i), b = static_cast<float>((i * 7) % 5), d = std::sin(static_cast<float>(i)),
                  e = std::cos(2.0f * static_cast<float>(i)), f = static_cast<float>((i * i) % 7);
      rows.push_back({a + b - 2.0f * d + e + 0.3f * f, a, b, d, e, f});
    }
    const int pls = AddPLSModel(rows);
    ASSERT_GT(pls, 0);
    Fit(pls, c.components);
    GetProjectDataMatrix accessor(project.Get(), nullptr, false);
    const auto table = accessor.GetManovaTableMatrix(pls);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[2][2], c.dfTotal);
    EXPECT_EQ((*table)[2][3], c.dfRegression);
    EXPECT_EQ((*table)[2][4], c.dfResidual);
    // The mean squares and their roots are checked against the table's own rows 1 and 2, so these
    // cases need no reference file. A mean square that is not positive has a missing root.
    for (int j = 2; j <= 4; ++j) {
      const float ms = (*table)[3][j];
      EXPECT_NEAR(ms, (*table)[1][j] / (*table)[2][j], 1e-5f * std::max(1.0f, ms)) << j;
      EXPECT_EQ((*table)[6][j], ms > 0.0f ? std::sqrt(ms) : -99.0f) << j;
    }
    // Rows 4 and 5 have values for the regression only, in column 3; the total and the residual
    // show missing.
    for (int j : {2, 4}) {
      EXPECT_EQ((*table)[4][j], -99.0f);
      EXPECT_EQ((*table)[5][j], -99.0f);
    }
  }
}

TEST_F(CVAnovaTest, AModelWithoutResponsesIsRefused) {
  ASSERT_NO_FATAL_FAILURE(ImportIris());
  const int pca = SaveWorkset(ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  // Fitted first, so that the refusal is about the kind of model and not about missing components.
  Fit(pca, 1);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  EXPECT_EQ(Message<NCError>([&] { accessor.GetManovaTableMatrix(pca); }),
            "Model " + std::to_string(pca) + " is not a PLS model.");
}

}  // namespace
