// The classification list of the iris PLS-DA model of three components, the
// project made by the create-project page from the shipped table: every
// class above 0.65 counts, so flower 119, above it for virginica and for
// versicolor, is counted once correct and once incorrect in virginica's row,
// and unknown is what the row's flowers leave over. The counts and the
// flower's predictions come from numpy (reference/iris_plsda_counts.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "model/projection/ProjectionModel.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"
#include "project/seriestables/ProjectData.h"

namespace iris_classification_list_test {
namespace {

namespace fs = std::filesystem;

// Three levels above the test data directory: /src/a/b/c would give /src. A trailing slash in the
// macro would use up one of the three steps.
const std::string kSourceRoot = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();

struct Reference {
  std::map<std::string, std::vector<std::string>> rows;  // class name -> list row
  std::map<int, std::vector<double>> flowers;            // flower -> predicted values
};

// Reads one record per line. "class" is followed by five words, kept as text so that they compare
// directly with the list's cells; "flower" is followed by its number and its predicted values up
// to the end of the line. Lines of another kind are skipped. A file that cannot be opened gives an
// empty result, which the first assertion of the test catches.
Reference ReadReference() {
  Reference reference;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/iris_plsda_counts.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "class") {
      std::vector<std::string> row(5);
      for (std::string& cell : row) words >> cell;
      reference.rows[row[0]] = row;
    } else if (kind == "flower") {
      int flower = 0;
      words >> flower;
      for (double v; words >> v;) reference.flowers[flower].push_back(v);
    }
  }
  return reference;
}

class IrisClassificationListTest : public projectobjecttest::ProjectFolderTest {
public:
  // Runs even when an assertion has ended the test early, so the flag tells whether there is
  // anything to undo. The earlier hooks go back before the project is closed, so the
  // current-project hook no longer hands out this fixture's project. The base class comes last,
  // after the project in its folder is closed.
  void TearDown() override {
    if (open) {
      InstallCurrentObjectHooks(folderHooks);
      project.Close();
    }
    ProjectFolderTest::TearDown();
  }

  ui::test::Driver driver;
  OzmiraProject project{false};
  bool open = false;
  CurrentObjectHooks folderHooks;
};

TEST_F(IrisClassificationListTest, AFlowerTwoClassesTakeCountsForBoth) {
  const Reference reference = ReadReference();
  ASSERT_EQ(reference.rows.size(), 3u);
  ASSERT_TRUE(reference.flowers.count(119)) << "the fixture's flower above 0.65 twice";

  // The script has to be in place before the page is used, because the dialog runs modally inside
  // the page's calls. It picks the grouping column by its text, so the position of "Species" in
  // the combo box does not matter.
  driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [this](CDialog& d) {
    auto& combo = ui::test::Driver::Get<CComboBox>(d, OzmiraVariableSelection::kGroupById);
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      if (text == "Species") driver.ChooseComboEntry(d, OzmiraVariableSelection::kGroupById, i);
    }
    driver.Click(d, IDOK);
  });
  {
    CreateProjectView page{nullptr};
    ASSERT_TRUE(page.LoadPage());
    ASSERT_TRUE(page.LoadInputFiles({CString((kSourceRoot + "/examples/iris.csv").c_str())}, -1, 0));
    ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
    page.SetElementValue("DestinationFolderEdit", folder.c_str());
    page.SetElementValue("ProjectNameEdit", "irisda");
    ASSERT_TRUE(page.OnCreateProject());
    ASSERT_TRUE(project.Open(page.GetCreatedProjectPath()));
  }
  // Set once the project is open and directly before the hooks are saved. No assertion stands
  // between the two, so TearDown does not reinstall hooks that were never filled.
  open = true;
  // Installing returns the hooks that were active, so a default set is installed briefly just to
  // obtain them. The copy then differs in one entry, the current project, and the saved set stays
  // unchanged for TearDown.
  folderHooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks hooks = folderHooks;
  hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
  InstallCurrentObjectHooks(hooks);

  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_TRUE(model);
  ASSERT_EQ(model->GetModelType(false), 82);
  // Fitting may stop at another number of components than the reference uses, so the loops below
  // add or delete components until there are three. A fit that adds nothing fails its assertion
  // and ends the test instead of looping on.
  ProjectionModel* fitted = model->GetModel();
  ASSERT_NE(fitted, nullptr);
  while (OzmiraModelUtilities::GetComponents(fitted) < 3) ASSERT_GT(OzmiraModelUtilities::FitNextComponent(fitted), 0);
  while (OzmiraModelUtilities::GetComponents(fitted) > 3) OzmiraModelUtilities::DeleteComponent(fitted);
  ASSERT_EQ(OzmiraModelUtilities::GetComponents(fitted), 3);

  // The model's predictions of flower 119 are numpy's.
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("YPred"));
  ASSERT_TRUE(request);
  request->miIndex1 = 0;
  request->miComponent1 = -1;
  const std::unique_ptr<ProjectData> predicted = request->GetData();
  ASSERT_TRUE(predicted);
  ASSERT_EQ(predicted->SizeRows(), 3);
  ASSERT_EQ(predicted->SizeColumns(), 150);
  // The file's values count classes from 0 and the table's rows from 1, hence the k - 1 in the
  // comparison.
  const std::vector<double>& flower = reference.flowers.at(119);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(predicted->GetData(k, 119), flower[k - 1], 2e-4) << k;
  EXPECT_GT(predicted->GetData(2, 119), 0.65f);
  EXPECT_GT(predicted->GetData(3, 119), 0.65f);

  ClassificationListInterface list(1, true);
  list.SetAutoDestruct(false);
  list.Fill();
  ASSERT_EQ(list.GetCols(), 5);
  ASSERT_EQ(list.GetRows(), 4);
  // Row 1 is the header. Each class row is looked up by the name in its first cell, so the order
  // of the classes is not tested.
  for (int row = 2; row <= 4; ++row) {
    std::vector<std::string> shown;
    for (int c = 1; c <= 5; ++c) shown.emplace_back(list.GetData(c, row));
    ASSERT_TRUE(reference.rows.count(shown[0])) << shown[0];
    EXPECT_EQ(shown, reference.rows.at(shown[0]));
  }
  // Pins the reference row itself: of 50 flowers, 37 are correct and 3 incorrect, which leaves 50
  // - 37 - 3 = 10 unknown.
  EXPECT_EQ(reference.rows.at("virginica"), (std::vector<std::string>{"virginica", "50", "37", "3", "10"}));
}

}  // namespace
}  // namespace iris_classification_list_test
