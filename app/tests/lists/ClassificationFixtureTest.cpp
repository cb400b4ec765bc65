// The classification list over the committed predictions of the
// class-models project: the work set's "YPred" and a prediction set's
// "YPredPS" of model 1 (three classes, two components), written to
// data/plsda_predictions.txt; reference/plsda_counts.py counts them with
// numpy, and the list must give the same counts.
#include <gtest/gtest.h>
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "app/lists/ListFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/ReferenceRows.h"
#include "app/tests/lists/ClassModelsProjectFixture.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/descriptors/VariableInfo.h"
#include "platform/window/headless/Driver.h"
#include "project/seriestables/ProjectData.h"

namespace {

typedef std::vector<std::vector<double>> Matrix;

using referencerows::ReadNamedRows;

class ClassificationFixtureTest : public classmodelstest::ClassModelsProjectTest {
protected:
  void SetUp() override {
    ClassModelsProjectTest::SetUp();
    if (HasFatalFailure()) return;
    AddFirstSixAsPredictionSet("Again");
  }
  std::unique_ptr<ProjectData> Predictions(const char* name, int set) {
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
    if (!request) return nullptr;
    request->miIndex1 = 0;
    request->miComponent1 = -1;
    request->miPredictionSet = set;
    return request->GetData();
  }
  std::vector<std::string> Row(ClassificationListInterface& list, int row) {
    std::vector<std::string> out;
    for (int c = 1; c <= list.GetCols(); ++c) out.emplace_back(list.GetData(c, row));
    return out;
  }

  ui::test::Driver driver;
};

// The committed predictions are the project's: the counts below, from
// reference/plsda_counts.py, are counts over these very values.
TEST_F(ClassificationFixtureTest, TheCommittedPredictionsAreTheModels) {
  const std::map<std::string, Matrix> fixture = ReadNamedRows(std::string(OZ_TEST_DATA_DIR) + "/plsda_predictions.txt");
  for (auto [name, set] : {std::pair<const char*, int>{"YPred", 0}, {"YPredPS", 2}}) {
    std::unique_ptr<ProjectData> table = Predictions(name, set);
    ASSERT_TRUE(table) << name;
    const Matrix& expected = fixture.at(name);
    ASSERT_EQ(table->SizeRows(), static_cast<int>(expected.size())) << name;
    for (int i = 1; i <= table->SizeRows(); ++i) {
      ASSERT_EQ(table->SizeColumns(), static_cast<int>(expected[i - 1].size())) << name;
      for (int j = 1; j <= table->SizeColumns(); ++j)
        EXPECT_NEAR(table->GetData(i, j), expected[i - 1][j - 1], 1e-5) << name << " " << i << " " << j;
    }
  }
}

TEST_F(ClassificationFixtureTest, WorkSetCountsAreTheNumpyCounts) {
  ClassificationListInterface list(1, true);
  list.SetAutoDestruct(false);
  list.Fill();
  ASSERT_EQ(list.GetCols(), 5);
  ASSERT_EQ(list.GetRows(), 4);
  EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"K1", "7", "0", "0", "7"}));
  EXPECT_EQ(Row(list, 3), (std::vector<std::string>{"K2", "7", "1", "1", "5"}));
  EXPECT_EQ(Row(list, 4), (std::vector<std::string>{"K3", "6", "0", "0", "6"}));
}

// Saved settings name the data source: the work set is source 1 and the
// one prediction set source 2, so a source beyond them opens set 2 and one
// left out opens the first active prediction set, else set 2.
TEST_F(ClassificationFixtureTest, SettingsNamingNoDataSourceOpenAnExistingOne) {
  ASSERT_EQ(project.GetNumPredictionSets(), 2) << "the work set and one prediction set";
  const struct {
    const char* name;
    int source;  // 0: no "Source" key
    std::vector<int> active;
    int opened;
  } cases[] = {
      {"the work set", 1, {0}, 1},
      {"the prediction set", 2, {0}, 2},
      {"one beyond the sources", 3, {0}, 2},
      {"far beyond", 9, {0}, 2},
      {"none, the set active", 0, {0, 2}, 2},
      {"none, no set active", 0, {0}, 2},
  };
  for (const auto& c : cases) {
    project.SetActivePredictionSets(c.active);
    XMLSection document;
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
    section->WriteKey("Type", "ClassificationList");
    if (c.source != 0) section->WriteInt("Source", c.source);
    std::unique_ptr<OzmiraListInterface> built;
    try {
      built.reset(CreateListFromSettings(*section));
    } catch (const Exception& e) {
      ADD_FAILURE() << c.name << ": " << e.Why();
      continue;
    }
    auto* list = dynamic_cast<ClassificationListInterface*>(built.get());
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(list->GetSource(), c.opened) << c.name;
    EXPECT_EQ(list->GetRows(), c.opened == 1 ? 4 : 2) << c.name;
  }
}

TEST_F(ClassificationFixtureTest, APredictionSetWithoutClassesCountsOneMultipleAndUnknown) {
  // Whatever the caller guessed about the set's classes: the list reads
  // none of a prediction set's, so it counts how many classes take each
  // observation rather than a table of true classes left at zero.
  for (bool guessed : {false, true}) {
    SCOPED_TRACE(guessed);
    ClassificationListInterface list(2, guessed);
    list.SetAutoDestruct(false);
    list.Fill();
    EXPECT_FALSE(list.ClassesKnown());
    ASSERT_EQ(list.GetCols(), 4);
    ASSERT_EQ(list.GetRows(), 2);
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"6", "0", "0", "6"}));
  }
}

// A model whose classes come from an observation identifier: a prediction
// set that carries the identifier has true classes, counted per class the
// way the work set's are; values that name no class are left out, and a set
// whose values name none is counted by how many classes take each
// observation.
TEST_F(ClassificationFixtureTest, APredictionSetCarryingTheClassIdentifierIsCountedByItsTrueClasses) {
  NCProject* nc = project.GetProject();
  nc->AddSecondaryObservationID("Team");
  project.ResetIDLabelCaches();
  project.ResetObservationCaches();
  project.GetActiveModel()->groupBy.column = "Team";
  NCDataSet* set = project.GetDataSet(2);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetObsIDs()->Size(), 6);
  const std::unique_ptr<ProjectData> predicted = Predictions("YPredPS", 2);
  ASSERT_TRUE(predicted);
  ASSERT_EQ(predicted->SizeColumns(), 6);
  const std::vector<CString> names = {"K1", "K2", "K3"};

  const struct {
    std::vector<CString> teams;  // one per observation of the set
    bool known;
  } cases[] = {
      {{"K1", "K1", "K2", "k2", "K9", ""}, true},
      {{"K3", "K3", "K3", "K3", "K3", "K3"}, true},
      {{"K9", "", "", "", "", "x"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.teams[0]));
    for (int i = 1; i <= 6; ++i)
      (*nc->GetObservations())[(*set->GetObsIDs())[i]]->SetUserID(c.teams[i - 1], 2, nc->GetObservations());
    project.ResetObservationCaches();
    ClassificationListInterface list(2, true);
    list.SetAutoDestruct(false);
    list.Fill();
    EXPECT_EQ(list.ClassesKnown(), c.known);
    if (!c.known) {
      ASSERT_EQ(list.GetCols(), 4);
      EXPECT_EQ(Row(list, 2)[0], "6");
      continue;
    }
    ASSERT_EQ(list.GetCols(), 5);
    ASSERT_EQ(list.GetRows(), 4);
    EXPECT_EQ(std::string(list.GetData(1, 1)), "Team");
    // Each observation whose identifier names a class (exactly), against
    // the predictions of the committed fixture.
    for (int k = 1; k <= 3; ++k) {
      int observations = 0, correct = 0, incorrect = 0, unknown = 0;
      for (int j = 1; j <= 6; ++j) {
        if (c.teams[j - 1] != names[k - 1]) continue;
        ++observations;
        for (int i = 1; i <= 3; ++i)
          if (predicted->GetData(i, j) > 0.65f) (i == k ? correct : incorrect) += 1;
      }
      // What the class's observations leave over.
      unknown = std::max(0, observations - correct - incorrect);
      EXPECT_EQ(Row(list, k + 1), (std::vector<std::string>{std::string(names[k - 1]), std::to_string(observations),
                                                             std::to_string(correct), std::to_string(incorrect),
                                                             std::to_string(unknown)}))
          << k;
    }
  }
}

}  // namespace
