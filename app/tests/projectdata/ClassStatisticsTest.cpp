/*
 * Checks the class-wise series of a project (averages, standard deviations, counts, p values,
 * factor of change and its uncertainty) against reference rows read from a text file. The fixture
 * writes a project with three models into a test folder, opens it and publishes it as the current
 * project, because requests are created by name alone and carry no project. Which model a request
 * reads follows the active model, so the tests switch it with SetActiveModel before asking. Tables
 * are numbered from 1, the reference matrices from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/ReferenceRows.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "workset/spec/WorksetSpec.h"

namespace {

typedef std::vector<std::vector<double>> Matrix;

// Maps each block name in the reference file, such as THREE_AVG, to its rows.
std::map<std::string, Matrix> ClassReference() {
  return referencerows::ReadNamedRows(std::string(OZ_TEST_DATA_DIR) + "/class_statistics_reference.txt");
}

// The linnerud table with all six columns as X, a class model of three
// classes K1 (observations 1-7), K2 (8-14), K3 (15-20) as model 1, one of
// two classes K1 (1-10), K2 (11-20) as model 2, and a PCA model 3.
class ClassStatisticsTest : public projectobjecttest::ProjectFolderTest {
protected:
  // The order matters: the file must exist before it is opened, and the hook must be in place
  // before a test requests data.
  void SetUp() override {
    ProjectFolderTest::SetUp();
    path = PathOf("classes.otp");
    ASSERT_NO_FATAL_FAILURE(MakeFile());
    bool opened = false;
    // Keeps the text of an exception raised while opening, so that a failed assertion below can
    // show it.
    const std::string failure = projectobjecttest::RaisedText([&] { opened = project.Open(path.c_str()); });
    ASSERT_TRUE(opened) << failure;
    // Installing an empty set hands back a set of hooks; only the project lookup in it is replaced
    // before it is installed again.
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
    InstallCurrentObjectHooks(hooks);
    reference = ClassReference();
    ASSERT_FALSE(reference.empty());
  }
  // Closes the project before the base class tears down the folder holding its file.
  void TearDown() override {
    project.Close();
    ProjectFolderTest::TearDown();
  }

  void MakeFile() {
    linnerudtest::WriteClassModelsProject(path, folder, 1, {"K1", "K2"});
  }

  // Classes go to mIndexes2 and variables to mIndexes1, both numbered from 1; an empty list asks
  // for all of them. A null result means either an unknown name, which also records a test
  // failure, or a series that has no table to give.
  std::unique_ptr<ProjectData> Get(const char* name, std::vector<int> classes = {}, std::vector<int> variables = {}) {
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
    EXPECT_TRUE(request) << name;
    if (!request) return nullptr;
    request->mIndexes1 = variables;
    request->mIndexes2 = classes;
    return request->GetData();
  }

  static std::vector<std::string> RowNames(const ProjectData& t) {
    std::vector<std::string> names;
    for (int i = 1; i <= t.SizeRows(); ++i) names.emplace_back(t.GetRowName(i, 1));
    return names;
  }

  // Rows of the table against the reference rows listed (0-based), over
  // the columns listed (0-based; empty: all).
  void ExpectRows(const ProjectData& t, const std::string& name, const std::vector<int>& rows,
                  std::vector<int> columns = {}) {
    const Matrix& m = reference.at(name);
    if (columns.empty())
      for (std::size_t j = 0; j < m[0].size(); ++j) columns.push_back(static_cast<int>(j));
    // The sizes are asserted first, so the loops below read no cell outside the table.
    ASSERT_EQ(t.SizeRows(), static_cast<int>(rows.size())) << name;
    ASSERT_EQ(t.SizeColumns(), static_cast<int>(columns.size())) << name;
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = 0; j < columns.size(); ++j) {
        const double expected = m[rows[i]][columns[j]];
        // The tolerance is relative above 1 and absolute below: an expected 200 allows 0.02, an
        // expected 0.5 allows 0.0001.
        EXPECT_NEAR(t.GetData(static_cast<int>(i) + 1, static_cast<int>(j) + 1), expected,
                    1e-4 * std::max(1.0, std::fabs(expected)))
            << name << " " << i << "," << j;
      }
  }

  std::string path;
  OzmiraProject project;
  std::map<std::string, Matrix> reference;
};

TEST_F(ClassStatisticsTest, PerClassStatisticsEqualTheReference) {
  // No model has been selected yet, so this also confirms that the project opens with the
  // three-class model active.
  ASSERT_EQ(project.GetActiveModel()->GetClasses(false), (std::vector<CString>{"K1", "K2", "K3"}));
  struct Case {
    const char* vector;
    const char* reference;
    const char* label;
  };
  for (const Case& c : {Case{"VarAvg", "THREE_AVG", "Average"}, Case{"StdDev", "THREE_SD", "Std.Dev"},
                        Case{"N", "THREE_N", "N"}}) {
    std::unique_ptr<ProjectData> all = Get(c.vector);
    ASSERT_TRUE(all) << c.vector;
    ExpectRows(*all, c.reference, {0, 1, 2});
    const std::string label = c.label;
    EXPECT_EQ(RowNames(*all), (std::vector<std::string>{label + " (K1)", label + " (K2)", label + " (K3)"}));
    // Classes in the order asked, variables by number; 7 is beyond the X terms.
    std::unique_ptr<ProjectData> some = Get(c.vector, {3, 1}, {2, 7, 5});
    ASSERT_TRUE(some);
    // Rows 2 and 0 are K3 and K1, columns 1 and 4 are variables 2 and 5; variable 7 is dropped
    // without an error.
    ExpectRows(*some, c.reference, {2, 0}, {1, 4});
    EXPECT_EQ(RowNames(*some), (std::vector<std::string>{label + " (K3)", label + " (K1)"}));
    // A lone class 0 yields no table, whereas class 5 of three, below, throws.
    EXPECT_FALSE(Get(c.vector, {0}));
  }
  EXPECT_THROW(Get("VarAvg", {5}), Exception);
  // A class position below 1 besides the lone {0} is reported.
  EXPECT_THROW(Get("VarAvg", {1, -1}), Exception);
}

TEST_F(ClassStatisticsTest, PValuesOfEachPairEqualThePooledTTest) {
  std::unique_ptr<ProjectData> p = Get("pValues");
  ASSERT_TRUE(p);
  ExpectRows(*p, "THREE_P", {0, 1, 2});
  EXPECT_EQ(RowNames(*p), (std::vector<std::string>{"p (K1 / K2)", "p (K1 / K3)", "p (K2 / K3)"}));
  // A single class forms no pair, so there is no table.
  EXPECT_FALSE(Get("pValues", {2}));
  // Three classes: no factor of change.
  EXPECT_FALSE(Get("MoC"));
  // From here on the requests read the PCA model, which has no classes; the fixture opens a new
  // project for each test, so the switch does not carry over.
  ASSERT_TRUE(project.SetActiveModel(3));
  EXPECT_EQ(projectobjecttest::RaisedText([&] { Get("pValues"); }),
            "p Values are only available for models with at least two groups.");
  EXPECT_EQ(projectobjecttest::RaisedText([&] { Get("Uncert"); }), "The model is not a DA model.");
  // The errors of estimation and prediction need a PLS or predictive model.
  EXPECT_EQ(projectobjecttest::RaisedText([&] { Get("RMSEE"); }), "The model is not a PLS model");
  EXPECT_EQ(projectobjecttest::RaisedText([&] { Get("RMSEP"); }), "The model is not a predictive model.");
  // Without classes: one row over every observation.
  std::unique_ptr<ProjectData> average = Get("VarAvg");
  ASSERT_TRUE(average);
  EXPECT_EQ(RowNames(*average), std::vector<std::string>{"Average"});
  EXPECT_EQ(average->SizeColumns(), 6);
  std::unique_ptr<ProjectData> n = Get("N");
  ASSERT_TRUE(n);
  // All 20 observations count for each variable, and the whole number is compared exactly.
  for (int j = 1; j <= n->SizeColumns(); ++j) EXPECT_EQ(n->GetData(1, j), 20.0f);
}

TEST_F(ClassStatisticsTest, FactorOfChangeAndItsUncertainty) {
  // The factor of change needs exactly this case of two classes; the three-class model gave none.
  ASSERT_TRUE(project.SetActiveModel(2));
  std::unique_ptr<ProjectData> moc = Get("MoC");
  ASSERT_TRUE(moc);
  EXPECT_EQ(RowNames(*moc), std::vector<std::string>{"Factor of Change"});
  ExpectRows(*moc, "TWO_MOC", {0});
  std::unique_ptr<ProjectData> uncert = Get("Uncert");
  ASSERT_TRUE(uncert);
  EXPECT_EQ(RowNames(*uncert), std::vector<std::string>{"Uncertainty"});
  // Both standard errors enter squared.
  ExpectRows(*uncert, "TWO_UNCERT", {0});
  ExpectRows(*Get("VarAvg"), "TWO_AVG", {0, 1});
  ExpectRows(*Get("StdDev"), "TWO_SD", {0, 1});
}

}  // namespace
