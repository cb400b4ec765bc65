// The drivers that regenerate the recipe variables of a dataset into
// another dataset or a matrix.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataset/testing/ProjectFileOnDisk.h"
#include "newvariables/GenVarAsDSToDS.h"
#include "newvariables/SQPGenVarAsDSToMatrix.h"
#include "newvariables/tests/GenVarTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/registry/SyncClass.h"

namespace {

using datasettest::DataSetHolder;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// A project with measured variables X1, X2 and recipe variables after
// them; dataset 1 holds them all, dataset 2 only the measured ones.
template <class Project>
struct RecipeProject {
  Project project;
  NCIntegralVector<unsigned long, 0> obsIDs;
  // Positions in allIDs are the v numbers of the recipes: X1 and X2 are v1 and v2, and the first
  // recipe variable is v3.
  NCIntegralVector<unsigned long, 0> allIDs, measuredIDs;
  // This must stay above commScope: members are initialised in the order of their declaration, and
  // the scope is built from this pointer.
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope commScope{comm};

  // Adds the measured variables first and then one variable per recipe, in the order of the list,
  // so a recipe can refer to those before it by number. The rows become observations o1, o2 and so
  // on, shared by the datasets that Make builds.
  RecipeProject(const std::vector<std::pair<const char*, const char*>>& recipes, int rows) {
    for (const char* name : {"X1", "X2"}) {
      const unsigned long id = datasettest::AddVariable(project, name);
      allIDs.push_back(id);
      measuredIDs.push_back(id);
    }
    for (const auto& [name, recipe] : recipes) {
      const unsigned long id = datasettest::AddVariable(project, name);
      project.variables[id]->SetRecipe(CString(recipe));
      allIDs.push_back(id);
    }
    for (int r = 1; r <= rows; ++r)
      obsIDs.push_back(datasettest::AddObservation(project, ("o" + std::to_string(r)).c_str()));
  }

  // values[c] holds the rows of column c.
  NCDataSet* Make(int number, const NCIntegralVector<unsigned long, 0>& ids,
                  const std::vector<std::vector<float>>& values) {
    // Cells start as missing, so values may give fewer columns than ids and shorter columns than
    // there are observations; recipe columns left out this way read as -99. It must not give more
    // of either, because the matrix has just obsIDs.Size() rows and ids.Size() columns.
    NCDataMatrix<float> m(obsIDs.Size(), ids.Size(), -99.0f);
    for (std::size_t c = 0; c < values.size(); ++c)
      for (std::size_t r = 0; r < values[c].size(); ++r) m(static_cast<int>(r) + 1, static_cast<int>(c) + 1, values[c][r]);
    NCDataSet* d = new NCDataSet(&project, "Data", number, &m, &obsIDs, &ids, "", nullptr, nullptr, false);
    // The project finds the dataset under this number from now on. The tests put the returned
    // pointer into a DataSetHolder.
    project.dataSets[number] = d;
    return d;
  }
  // The body runs before the members are destroyed, so the project ends with an empty dataset
  // list. The tests declare their holders after the RecipeProject, and these have therefore ended
  // already when this runs.
  ~RecipeProject() { project.dataSets.clear(); }
};

// Copies one column, counted from 1, into a vector whose rows count from 0. The copy stays valid
// after the dataset is released, which the tests with a reopened project rely on.
std::vector<float> DataSetColumn(const NCDataSet& d, int column) {
  const NCDataVector<float> v = d.GetData()->GetColumn(column);
  return std::vector<float>(v.begin(), v.end());
}

// The recipe of $Sys is the one that Execute(false) runs; Plain has a recipe too but is left out,
// and its presence makes allSystem false. The new column is computed from the target's cells, 5,
// 6, 7 doubled to 10, 12, 14, and not copied from the source's 2, 4, 6.
TEST(GenVarDriversTest, OnlySystemVariablesAreRegeneratedUnlessAllAreAsked) {
  RecipeProject<MemoryProject> p({{"$Sys", "v1*2"}, {"Plain", "v1+v2"}}, 3);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2, 3}, {10, 20, 30}, {2, 4, 6}, {11, 22, 33}}));
  DataSetHolder target(p.Make(2, p.measuredIDs, {{5, 6, 7}, {1, 1, 1}}));
  {
    GenVarAsDSToDS driver(source.get(), target.get());
    // Starts as the opposite of the expected answer, so the check below fails if the call does not
    // write it.
    bool allSystem = true;
    EXPECT_TRUE(driver.HasVariablesToGenerate(&allSystem));
    EXPECT_FALSE(allSystem);
    std::vector<CString> names;
    driver.GetVariableNames(names, false);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].GetString(), "$Sys");
    driver.Execute(false);
    EXPECT_EQ(driver.GetErrorMessage(), nullptr);
    // The driver is the default variable source while it lives, without a call by the test, and
    // its end clears the default again. The inner block is there to show both states.
    EXPECT_EQ(VariableSource::GetDefaultVariableSource(), &driver);
  }
  EXPECT_EQ(VariableSource::GetDefaultVariableSource(), nullptr);
  ASSERT_EQ(target->SizeVariables(), 3);
  // The new column belongs to the same variable as in the source: position 3 of allIDs is $Sys, as
  // positions count from 1.
  EXPECT_EQ((*target->GetVarIDs())[3], p.allIDs[3]);
  EXPECT_EQ(DataSetColumn(*target, 3), (std::vector<float>{10, 12, 14}));
  EXPECT_FALSE(MakeNewVar::IsQuiet());
}

// A has two columns and B reads A as v3, so B is the kept column plus 1: 1, 2 becomes 2, 3. C
// refers to a variable that does not exist and D lacks an operand; both go into one message in
// recipe order, and neither takes back the columns of A and B.
TEST(GenVarDriversTest, LaterRecipesReadEarlierResultsAndFailuresAreSummarised) {
  RecipeProject<MemoryProject> p({{"A", "v1 & v2"}, {"B", "v3 + 1"}, {"C", "v9"}, {"D", "v1 +"}}, 2);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2}, {3, 4}}));
  DataSetHolder target(p.Make(2, p.measuredIDs, {{1, 2}, {3, 4}}));
  GenVarAsDSToDS driver(source.get(), target.get());
  bool allSystem = true;
  EXPECT_TRUE(driver.HasVariablesToGenerate(&allSystem));
  driver.Execute(true);
  ASSERT_EQ(target->SizeVariables(), 4);
  EXPECT_EQ(DataSetColumn(*target, 3), (std::vector<float>{1, 2}));  // only the first of two columns
  EXPECT_EQ(DataSetColumn(*target, 4), (std::vector<float>{2, 3}));
  ASSERT_NE(driver.GetErrorMessage(), nullptr);
  EXPECT_STREQ(driver.GetErrorMessage(),
               "The following variable(s) could not be generated:\n\nVariable C with recipe v9\nVariable D with recipe "
               "v1 +\n");
  EXPECT_TRUE(p.comm->GetEntries().empty());  // quiet while regenerating
}

// Vetoes every addition of a variable to a dataset.
class AdditionVeto : public ConstructDestructMessage {
public:
  // Registers for the Added message of the dataset class, so each dataset is covered and not one
  // in particular.
  AdditionVeto() { IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::Added); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    // Not each message need carry a wrapper or a sync object, and without the latter there is
    // nothing to abort.
    if (message == NCDataSet::Added && wrapper != nullptr && wrapper->sync != nullptr) wrapper->sync->Abort();
  }
};

// The veto lives only around Execute, after both datasets have been built. The target must keep
// its two columns with their old cells: a driver that wrote its result without looking at the
// outcome of the addition would hit a column that is not there. The refused addition is reported
// like a failed recipe.
TEST(GenVarDriversTest, AVetoedColumnIsNeverWritten) {
  RecipeProject<MemoryProject> p({{"A", "v1*3"}}, 2);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2}, {3, 4}}));
  DataSetHolder target(p.Make(2, p.measuredIDs, {{1, 2}, {3, 4}}));
  GenVarAsDSToDS driver(source.get(), target.get());
  {
    AdditionVeto veto;
    driver.Execute(true);
  }
  EXPECT_EQ(target->SizeVariables(), 2);
  EXPECT_EQ(DataSetColumn(*target, 1), (std::vector<float>{1, 2}));
  EXPECT_EQ(DataSetColumn(*target, 2), (std::vector<float>{3, 4}));
  ASSERT_NE(driver.GetErrorMessage(), nullptr);
}

// Execute may be called although there is nothing to generate; it then leaves the target as it was
// and sets no error.
TEST(GenVarDriversTest, WithoutRecipesNothingHappens) {
  RecipeProject<MemoryProject> p({}, 2);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2}, {3, 4}}));
  DataSetHolder target(p.Make(2, p.measuredIDs, {{1, 2}, {3, 4}}));
  GenVarAsDSToDS driver(source.get(), target.get());
  bool allSystem = false;
  EXPECT_FALSE(driver.HasVariablesToGenerate(&allSystem));
  driver.Execute(true);
  EXPECT_EQ(target->SizeVariables(), 2);
  EXPECT_EQ(driver.GetErrorMessage(), nullptr);
}

// The matrix has four rows while the dataset has two, so the results can only come from the
// matrix: row 3 holds 3 and 9, which gives A = 12 and B = 120. The dataset supplies the recipes
// and the variables they belong to.
TEST(GenVarDriversTest, MatrixDriverAppendsColumnsAndNumbersItsRows) {
  RecipeProject<MemoryProject> p({{"A", "v1 + v2"}, {"B", "v3 * 10"}}, 2);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2}, {3, 4}, {4, 6}, {40, 60}}));
  NCDataMatrix<float> matrix(4, 2, 0.0f);
  for (int r = 1; r <= 4; ++r) {
    matrix(r, 1, static_cast<float>(r));
    matrix(r, 2, static_cast<float>(r * r));
  }
  // A copy, because the driver appends the identifiers of the generated variables to the list it
  // is given.
  NCIntegralVector<unsigned long, 0> ids = p.measuredIDs;
  SQPGenVarAsDSToMatrix driver(&p.project);
  ASSERT_TRUE(driver.SetTargetMatrix(&matrix, &ids, 0, 1));
  const NCIntegralVector<unsigned long, 0>* rows = driver.GetObservationIDs();
  // The rows of a matrix are no observations of the project, which has only two here, so the
  // driver numbers them itself, consecutively from row 1.
  ASSERT_EQ(rows->Size(), 4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ((*rows)[r], 3262240000ul + static_cast<unsigned long>(r));
  // This driver is made the default source by an explicit call, after the target is set and before
  // Execute, whose recipes read v1 and v2 through it.
  driver.SetDefaultVariableSource();
  driver.Execute(true);
  EXPECT_EQ(driver.GetErrorMessage(), nullptr);
  // Matrix and identifier list grow together: column c of the one belongs to entry c of the other.
  ASSERT_EQ(matrix.SizeColumns(), 4);
  ASSERT_EQ(ids.Size(), 4);
  EXPECT_EQ(ids[3], p.allIDs[3]);
  EXPECT_EQ(ids[4], p.allIDs[4]);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(matrix[r][3], static_cast<float>(r + r * r));
    EXPECT_EQ(matrix[r][4], static_cast<float>(10 * (r + r * r)));
  }
  // A column whose variable the dataset does not know is refused.
  NCIntegralVector<unsigned long, 0> strangers;
  strangers.push_back(999999ul);
  NCDataMatrix<float> other(1, 1, 0.0f);
  EXPECT_FALSE(driver.SetTargetMatrix(&other, &strangers, 1, 1));
}

// A project file on disk whose first dataset holds measured variables X1,
// X2 and recipe variables A, B and $C after them, and whose second dataset
// holds only X1 and X2 of other observations.
class GenVarProjectFileTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-genvar", "project.otp"));
    OpenSource();
  }
  void TearDown() override {
    // The project is released before the file it was opened from is removed.
    project = ProjectHold();
    RemoveProjectFile();
  }
  // This function hides the inherited one of the same name, so the call has to be qualified;
  // without that it would call itself without end.
  void OpenSource() { ASSERT_TRUE(ProjectFileOnDisk::OpenSource()); }
  // Closes the project and its file, keeping what was saved, and opens
  // both again.
  void Reopen() {
    // The project goes first, as it works on the source that is closed next. An empty string from
    // the close means that it succeeded.
    project = ProjectHold();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    OpenSource();
    project = projecttest::OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  // Creates both datasets through the project, saves, closes and reopens.
  void CreateSavedProject() {
    // The recipe columns of the first dataset are stored as -99, so nothing a test finds in them
    // later can pass for a computed result. An ASSERT here returns only from this function, which
    // is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    project = projecttest::CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    std::vector<projecttest::Column> columns;
    for (const char* name : {"X1", "X2", "A", "B", "$C"}) columns.push_back({name, {}});
    std::unique_ptr<DatasetComponents> first =
        projecttest::Parts("Measured", columns, {{"o1"}, {"o2"}, {"o3"}, {"o4"}, {"o5"}},
                           {{1, 1, -99, -99, -99}, {10, 2, -99, -99, -99}, {100, 3, -99, -99, -99},
                            {1000, 4, -99, -99, -99}, {5, 5, -99, -99, -99}});
    const char* recipes[] = {"Log10(v1) - 2*v2", "Lag(v3, 1:2) & v1", "CuSum(v1 + v4)"};
    // The index counts from 0 and skips X1 and X2, so the recipes land on A, B and $C, which are
    // v3, v4 and v5 in the formulas.
    for (int k = 0; k < 3; ++k) (*first->variables)[static_cast<std::size_t>(k + 2)]->SetRecipe(CString(recipes[k]));
    // Drops the three recipe columns and keeps X1 and X2 for the second dataset.
    columns.resize(2);
    std::unique_ptr<DatasetComponents> second =
        projecttest::Parts("Later", columns, {{"p1"}, {"p2"}, {"p3"}, {"p4"}, {"p5"}},
                           {{2, 5}, {20, -99}, {200, 3}, {2, 2}, {0.5f, 1}});
    {
      // The holds end with this block, before the project is saved and reopened.
      DataSetHold one(project->CreateDataset(first.get(), false));
      DataSetHold two(project->CreateDataset(second.get(), false));
      ASSERT_NE(one.Get(), nullptr);
      ASSERT_NE(two.Get(), nullptr);
      ASSERT_EQ(one->GetNumber(), 1);
      ASSERT_EQ(two->GetNumber(), 2);
      ASSERT_EQ(two->SizeVariables(), 2);
    }
    ASSERT_TRUE(project->Save());
    Reopen();
  }

  ProjectHold project;
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope commScope{comm};
};

TEST_F(GenVarProjectFileTest, RecipesIntoASecondDatasetOfAReopenedProjectEqualDirectEvaluation) {
  ASSERT_NO_FATAL_FAILURE(CreateSavedProject());
  DataSetHold one(project->GetDataSet(1));
  DataSetHold two(project->GetDataSet(2));
  ASSERT_NE(one.Get(), nullptr);
  ASSERT_NE(two.Get(), nullptr);
  const NCIntegralVector<unsigned long, 0> sourceIDs = one->GetVariableIDs(-1);
  ASSERT_EQ(sourceIDs.Size(), 5);
  {
    // The driver ends with this block, so it is no longer the default source when the direct
    // evaluation below sets its own.
    GenVarAsDSToDS driver(one.Get(), two.Get());
    std::vector<CString> names;
    driver.GetVariableNames(names, true);
    EXPECT_EQ(names, (std::vector<CString>{CString("A"), CString("B"), CString("$C")}));
    driver.Execute(true);
    EXPECT_EQ(driver.GetErrorMessage(), nullptr);
  }
  ASSERT_EQ(two->SizeVariables(), 5);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ((*two->GetVarIDs())[c], sourceIDs[c]) << c;

  // The same recipes evaluated directly on dataset 2, each reading the
  // results before it.
  std::vector<std::vector<float>> generated;
  {
    // Dataset 2 already holds the generated columns, so v3 and v4 are read from it as stored. The
    // recipe of B gives three columns, two lags and v1, and the dataset keeps the first; hence
    // only column 1 is compared.
    DatasetVariableSource direct(two.Get());
    VariableSource::SetDefaultVariableSource(&direct);
    const char* directRecipes[] = {"Log10(v1) - 2*v2", "Lag(v3, 1:2) & v1", "CuSum(v1 + v4)"};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(directRecipes[k]);
      genvartest::MatrixHolder m(MakeNewVar::GetNewVar(directRecipes[k]));
      ASSERT_NE(m, nullptr);
      generated.push_back(DataSetColumn(*two, 3 + k));
      EXPECT_EQ(genvartest::Column(m.get(), 1), generated.back());
    }
    VariableSource::SetDefaultVariableSource(nullptr);
  }
  // The recipes read dataset 2's values, not dataset 1's.
  const std::vector<double> a = {std::log10(2.0) - 10, -99, std::log10(200.0) - 6, std::log10(2.0) - 4,
                                 std::log10(0.5) - 2};
  // Row 1 is log10(2) - 2*5, about -9.7; the values of dataset 1 would give log10(1) - 2*1 = -2.
  // Row 2 is missing because its X2 is.
  for (std::size_t r = 0; r < a.size(); ++r) EXPECT_NEAR(generated[0][r], a[r], 1e-5) << r;
  // A lag is missing where the lagged or the own cell is.
  EXPECT_EQ(generated[1], (std::vector<float>{-99, -99, -99, generated[0][2], generated[0][3]}));

  // The new columns are the project's to keep.
  ASSERT_TRUE(project->Save());
  // Both holds are given up before the project they come from is closed.
  one = DataSetHold();
  two = DataSetHold();
  Reopen();
  DataSetHold stored(project->GetDataSet(2));
  ASSERT_NE(stored.Get(), nullptr);
  ASSERT_EQ(stored->SizeVariables(), 5);
  // Compared exactly: the floats must come back from the file unchanged.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(DataSetColumn(*stored, 3 + k), generated[static_cast<std::size_t>(k)]) << k;
  for (const auto& entry : comm->GetEntries()) ADD_FAILURE() << entry.text.GetString();
}

TEST_F(GenVarProjectFileTest, MatrixDriverReadsTheRecipesOfTheStoredFirstDataset) {
  ASSERT_NO_FATAL_FAILURE(CreateSavedProject());
  // Nothing of the project is loaded: the recipes and the identifiers of
  // dataset 1 come from the file.
  NCIntegralVector<unsigned long, 0> ids;
  {
    // Held only to read the identifiers of X1 and X2 and released before the driver is built.
    DataSetHold one(project->GetDataSet(1));
    ASSERT_NE(one.Get(), nullptr);
    ids.push_back((*one->GetVarIDs())[1]);
    ids.push_back((*one->GetVarIDs())[2]);
  }
  NCDataMatrix<float> matrix(3, 2, 0.0f);
  const float rows[3][2] = {{1, 1}, {10, 2}, {100, 3}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) matrix(r, c, rows[r - 1][c - 1]);
  SQPGenVarAsDSToMatrix driver(project.Get());
  ASSERT_TRUE(driver.SetTargetMatrix(&matrix, &ids, 0, 1));
  driver.SetDefaultVariableSource();
  driver.Execute(true);
  // A reference to a generated variable is computed from its recipe, so
  // v4 stands for all three columns of B here (a dataset keeps only the
  // first), and v1 + v4 does not fit.
  ASSERT_NE(driver.GetErrorMessage(), nullptr);
  EXPECT_STREQ(driver.GetErrorMessage(),
               "The following variable(s) could not be generated:\n\nVariable $C with recipe CuSum(v1 + v4)\n");
  // The failed $C adds neither a column nor an identifier, while A and B stay: 2 + 2 = 4.
  ASSERT_EQ(matrix.SizeColumns(), 4);
  ASSERT_EQ(ids.Size(), 4);
  // Row by row log10(1) - 2*1 = -2, log10(10) - 2*2 = -3 and log10(100) - 2*3 = -4.
  const double a[3] = {-2, -3, -4};
  for (int r = 1; r <= 3; ++r) EXPECT_NEAR(matrix[r][3], a[r - 1], 1e-5) << r;
  // Column 4 is the first column of B, the lag by one row of A: nothing precedes row 1, and rows 2
  // and 3 repeat A's rows 1 and 2 exactly.
  EXPECT_EQ(matrix[1][4], -99.0f);
  EXPECT_EQ(matrix[2][4], matrix[1][3]);
  EXPECT_EQ(matrix[3][4], matrix[2][3]);
  for (const auto& entry : comm->GetEntries()) ADD_FAILURE() << entry.text.GetString();
}

}  // namespace
