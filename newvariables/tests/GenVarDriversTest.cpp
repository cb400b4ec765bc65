// The drivers that regenerate the recipe variables of a dataset into
// another dataset or a matrix.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dataset/testing/FileProject.h"
#include "newvariables/GenVarAsDSToDS.h"
#include "newvariables/SQPGenVarAsDSToMatrix.h"
#include "newvariables/tests/GenVarTestSupport.h"
#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/registry/SyncClass.h"

namespace {

using datasettest::DataSetHolder;

// A project with measured variables X1, X2 and recipe variables after
// them; dataset 1 holds them all, dataset 2 only the measured ones.
template <class Project>
struct RecipeProject {
  Project project;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<unsigned long, 0> allIDs, measuredIDs;
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope commScope{comm};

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
    NCDataMatrix<float> m(obsIDs.Size(), ids.Size(), -99.0f);
    for (std::size_t c = 0; c < values.size(); ++c)
      for (std::size_t r = 0; r < values[c].size(); ++r) m(static_cast<int>(r) + 1, static_cast<int>(c) + 1, values[c][r]);
    NCDataSet* d = new NCDataSet(&project, "Data", number, &m, &obsIDs, &ids, "", nullptr, nullptr, false);
    project.dataSets[number] = d;
    return d;
  }
  ~RecipeProject() { project.dataSets.clear(); }
};

std::vector<float> DataSetColumn(const NCDataSet& d, int column) {
  const NCDataVector<float> v = d.GetData()->GetColumn(column);
  return std::vector<float>(v.begin(), v.end());
}

TEST(GenVarDriversTest, OnlySystemVariablesAreRegeneratedUnlessAllAreAsked) {
  RecipeProject<MemoryProject> p({{"$Sys", "v1*2"}, {"Plain", "v1+v2"}}, 3);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2, 3}, {10, 20, 30}, {2, 4, 6}, {11, 22, 33}}));
  DataSetHolder target(p.Make(2, p.measuredIDs, {{5, 6, 7}, {1, 1, 1}}));
  {
    GenVarAsDSToDS driver(source.get(), target.get());
    bool allSystem = true;
    EXPECT_TRUE(driver.HasVariablesToGenerate(&allSystem));
    EXPECT_FALSE(allSystem);
    std::vector<CString> names;
    driver.GetVariableNames(names, false);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].GetString(), "$Sys");
    driver.Execute(false);
    EXPECT_EQ(driver.GetErrorMessage(), nullptr);
    EXPECT_EQ(VariableSource::GetDefaultVariableSource(), &driver);
  }
  EXPECT_EQ(VariableSource::GetDefaultVariableSource(), nullptr);
  ASSERT_EQ(target->SizeVariables(), 3);
  EXPECT_EQ((*target->GetVarIDs())[3], p.allIDs[3]);
  EXPECT_EQ(DataSetColumn(*target, 3), (std::vector<float>{10, 12, 14}));
  EXPECT_FALSE(MakeNewVar::IsQuiet());
}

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
  AdditionVeto() { IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::Added); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message == NCDataSet::Added && wrapper != nullptr && wrapper->sync != nullptr) wrapper->sync->Abort();
  }
};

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

TEST(GenVarDriversTest, MatrixDriverAppendsColumnsAndNumbersItsRows) {
  RecipeProject<MemoryProject> p({{"A", "v1 + v2"}, {"B", "v3 * 10"}}, 2);
  DataSetHolder source(p.Make(1, p.allIDs, {{1, 2}, {3, 4}, {4, 6}, {40, 60}}));
  NCDataMatrix<float> matrix(4, 2, 0.0f);
  for (int r = 1; r <= 4; ++r) {
    matrix(r, 1, static_cast<float>(r));
    matrix(r, 2, static_cast<float>(r * r));
  }
  NCIntegralVector<unsigned long, 0> ids = p.measuredIDs;
  SQPGenVarAsDSToMatrix driver(&p.project);
  ASSERT_TRUE(driver.SetTargetMatrix(&matrix, &ids, 0, 1));
  const NCIntegralVector<unsigned long, 0>* rows = driver.GetObservationIDs();
  ASSERT_EQ(rows->Size(), 4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ((*rows)[r], 3262240000ul + static_cast<unsigned long>(r));
  driver.SetDefaultVariableSource();
  driver.Execute(true);
  EXPECT_EQ(driver.GetErrorMessage(), nullptr);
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

class GenVarProjectFileTest : public ::testing::Test {
protected:
  using Source = CompoundFileStreamSource;

  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/oz-genvar-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/project.otp";
    base = folder + "/base";
    std::filesystem::create_directory(base);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  void TearDown() override {
    p.project.SetSource(nullptr);
    if (source) source->Close(Source::DiscardChanges, false);
    source.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Open() {
    source = std::make_unique<Source>(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_EQ(source->Open(Source::NewFolder, false), Source::NoError);
    p.project.SetSource(source.get());
  }
  void Reopen() {
    p.project.SetSource(nullptr);
    ASSERT_EQ(source->Close(Source::KeepChanges, false), Source::NoError);
    source.reset();
    Open();
  }

  std::string folder, path, base;
  RecipeProject<FileProject> p{{{"A", "Log10(v1) - 2*v2"}, {"B", "Lag(v3, 1:2) & v1"}, {"$C", "CuSum(v1 + v4)"}}, 5};
  std::unique_ptr<Source> source;
};

TEST_F(GenVarProjectFileTest, RecipesIntoASecondDatasetOfAReopenedProjectEqualDirectEvaluation) {
  Open();
  {
    DataSetHolder one(p.Make(1, p.allIDs, {{1, 10, 100, 1000, 5}, {1, 2, 3, 4, 5}}));
    DataSetHolder two(p.Make(2, p.measuredIDs, {{2, 20, 200, 2, 0.5f}, {5, -99, 3, 2, 1}}));
    ASSERT_TRUE(p.project.SaveDataSet(one.get()));
    ASSERT_TRUE(p.project.SaveDataSet(two.get()));
    p.project.dataSets.clear();
  }
  Reopen();
  DataSetHolder one(p.project.LoadDataSet(1));
  DataSetHolder two(p.project.LoadDataSet(2));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  p.project.dataSets[1] = one.get();
  p.project.dataSets[2] = two.get();
  {
    GenVarAsDSToDS driver(one.get(), two.get());
    driver.Execute(true);
    EXPECT_EQ(driver.GetErrorMessage(), nullptr);
  }
  ASSERT_EQ(two->SizeVariables(), 5);

  // The same recipes evaluated directly on dataset 2, each reading the
  // results before it.
  DatasetVariableSource direct(two.get());
  VariableSource::SetDefaultVariableSource(&direct);
  const char* directRecipes[] = {"Log10(v1) - 2*v2", "Lag(v3, 1:2) & v1", "CuSum(v1 + v4)"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(directRecipes[k]);
    genvartest::MatrixHolder m(MakeNewVar::GetNewVar(directRecipes[k]));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(genvartest::Column(m.get(), 1), DataSetColumn(*two, 3 + k));
  }
  VariableSource::SetDefaultVariableSource(nullptr);
  EXPECT_EQ(DataSetColumn(*two, 3)[0], std::log10(2.0f) - 10);
}

}  // namespace
