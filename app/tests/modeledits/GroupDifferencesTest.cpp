// "Group Differences" with red and blue marks on the model tests' PCA: the
// groups become an identifier column of the dataset and the classes of a
// new discriminant model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/GroupDiffDialog.h"
#include "app/modeledits/ModelEdits.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

class GroupDifferencesTest : public modeltest::ProjectFixture {};

TEST_F(GroupDifferencesTest, MarkedGroupsBecomeTheClassesOfANewModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  SelectedItems& marks = program->GetMarkedItems();
  int model = 0;
  marks.SetMarkedObservations(0, {1, 2, 3, 4, 5, 6}, model);
  for (int obs : {4, 5, 6}) marks.MoveObservationToSecondary(0, obs, model);
  commandtest::CommandRecorder recorder;
  ui::test::Driver driver;
  CString first, second, unmarked, column;
  bool include = false;
  driver.ScriptModal(GroupDiffDialog::kTemplateId, [&](CDialog& d) {
    d.GetDlgItemText(GroupDiffDialog::kFirstNameId, first);
    d.GetDlgItemText(GroupDiffDialog::kSecondNameId, second);
    d.GetDlgItemText(GroupDiffDialog::kUnmarkedNameId, unmarked);
    d.GetDlgItemText(GroupDiffDialog::kColumnNameId, column);
    include = d.IsDlgButtonChecked(GroupDiffDialog::kIncludeId) == BST_CHECKED;
    driver.Click(d, IDOK);
  });
  ShowGroupDifferences();
  for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.text;
  const std::shared_ptr<OzmiraModel> active = Active();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetModelNumber(), 2) << "a new model";
  EXPECT_TRUE(active->GetModelType(false) >= 80 && active->GetModelType(false) <= 95) << active->GetModelType(false);
  EXPECT_FALSE(marks.HasAnyMarkedObservations());

  // The column holds the groups: blue the first group, red the second.
  const int row = program->FindObservationIDLabel(column);
  ASSERT_GT(row, 0) << column.GetString();
  const std::vector<CString> labels = program->GetObservationNames()[static_cast<size_t>(row - 1)];
  ASSERT_EQ(labels.size(), 16u);
  for (int obs : {1, 2, 3}) EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], second) << obs;
  for (int obs : {4, 5, 6}) EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], first) << obs;
  // Without "Include these observations" the unmarked ones take no class.
  for (int obs = 7; obs <= 16; ++obs)
    EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], include ? unmarked : CString()) << obs;
}

}  // namespace
