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
#include "app/project/ModelChange.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "project/seriestables/ProjectData.h"

namespace {

class GroupDifferencesTest : public modeltest::ProjectFixture {
protected:
  // The model tests' PCA with observations 1 to 6 marked, and 4 to 6 moved
  // to the second mark when two groups are asked for.
  void BuildPcaWithMarks(bool twoGroups) {
    ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
    SelectedItems& marks = program->GetMarkedItems();
    int model = 0;
    marks.SetMarkedObservations(0, {1, 2, 3, 4, 5, 6}, model);
    if (twoGroups)
      for (int obs : {4, 5, 6}) marks.MoveObservationToSecondary(0, obs, model);
  }

  // The identifier column of that name holds a label for each of the 16
  // observations, the blue ones (1 to 3) in the second group and the red
  // ones (4 to 6) in the first; labels gets them all.
  void ExpectTheMarkedGroupsIn(const CString& column, const CString& first, const CString& second,
                               std::vector<CString>& labels) {
    const int row = program->FindObservationIDLabel(column);
    ASSERT_GT(row, 0) << column.GetString();
    labels = program->GetObservationNames()[static_cast<size_t>(row - 1)];
    ASSERT_EQ(labels.size(), 16u);
    for (int obs : {1, 2, 3}) EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], second) << obs;
    for (int obs : {4, 5, 6}) EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], first) << obs;
  }
};

TEST_F(GroupDifferencesTest, MarkedGroupsBecomeTheClassesOfANewModel) {
  ASSERT_NO_FATAL_FAILURE(BuildPcaWithMarks(true));
  SelectedItems& marks = program->GetMarkedItems();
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
  std::vector<CString> labels;
  ASSERT_NO_FATAL_FAILURE(ExpectTheMarkedGroupsIn(column, first, second, labels));
  // Without "Include these observations" the unmarked ones take no class.
  for (int obs = 7; obs <= 16; ++obs)
    EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], include ? unmarked : CString()) << obs;
}


// The scores plot of the discriminant model asks "t" of component 1 for
// its X axis and of component 2 for its Y axis: with one predictive
// component the second is the first orthogonal one, whose scores are the
// model's orthogonal score row (not the missing-value code of a predictive
// component the model lacks).
TEST_F(GroupDifferencesTest, TheSecondScoreOfTheNewModelIsItsFirstOrthogonalScore) {
  ASSERT_NO_FATAL_FAILURE(BuildPcaWithMarks(false));
  ui::test::Driver driver;
  driver.ScriptModal(GroupDiffDialog::kTemplateId, [&](CDialog& d) {
    d.CheckDlgButton(GroupDiffDialog::kIncludeId, BST_CHECKED);
    d.CheckDlgButton(GroupDiffDialog::kOplsdaId, BST_CHECKED);
    driver.Click(d, IDOK);
  });
  ShowGroupDifferences();
  for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.text;
  ASSERT_TRUE(Active());
  const modeltest::ModelPtr fitted = Model(Active()->GetModelNumber());
  const auto* opls = dynamic_cast<const NCO2PLSModel*>(fitted.Get());
  ASSERT_NE(opls, nullptr);
  ASSERT_EQ(1, opls->GetComponents());
  ASSERT_GE(opls->GetXSideOrthogonalComponents(), 1);
  const NCDataMatrix<float>& to = opls->GetTo();
  ASSERT_EQ(16, to.SizeColumns());

  std::unique_ptr<OzProjectData> second(OzProjectDataRegistry::Instance().Create("t"));
  ASSERT_TRUE(second);
  second->miComponent1 = 2;
  std::unique_ptr<ProjectData> values = second->GetData();
  ASSERT_TRUE(values);
  ASSERT_EQ(1, values->SizeRows());
  ASSERT_EQ(16, values->SizeColumns());
  EXPECT_NE(std::string(values->GetRowName(1, 1)).find("to[1]"), std::string::npos) << values->GetRowName(1, 1);
  for (int obs = 1; obs <= 16; ++obs) {
    EXPECT_NE(-99.0f, values->GetData(1, obs)) << obs;
    EXPECT_FLOAT_EQ(to[1][obs], values->GetData(1, obs)) << obs;
  }
}

// Observations that "Group Differences" left without a class are out of the
// OPLS-DA model; "Re-include observations" gives them the class
// "re-included" in the group column and refits the whole dataset as PLS-DA.
// A second call has nothing left to bring back.
TEST_F(GroupDifferencesTest, ReincludedObservationsOfAnOplsdaModelGetAClassOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(BuildPcaWithMarks(true));
  ui::test::Driver driver;
  CString first, second, column;
  driver.ScriptModal(GroupDiffDialog::kTemplateId, [&](CDialog& d) {
    d.GetDlgItemText(GroupDiffDialog::kFirstNameId, first);
    d.GetDlgItemText(GroupDiffDialog::kSecondNameId, second);
    d.GetDlgItemText(GroupDiffDialog::kColumnNameId, column);
    d.CheckDlgButton(GroupDiffDialog::kIncludeId, BST_UNCHECKED);
    d.CheckDlgButton(GroupDiffDialog::kOplsdaId, BST_CHECKED);
    driver.Click(d, IDOK);
  });
  ShowGroupDifferences();
  for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.text;
  std::shared_ptr<OzmiraModel> active = Active();
  ASSERT_TRUE(active);
  ASSERT_EQ(active->GetModelType(false), 88);
  ASSERT_EQ(active->GetNumObservations(), 6) << "the unmarked observations have no class";

  ReincludeObservations();
  for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.text;
  active = Active();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetModelType(false), 82);
  EXPECT_EQ(active->GetNumObservations(), 16);
  std::vector<CString> labels;
  ASSERT_NO_FATAL_FAILURE(ExpectTheMarkedGroupsIn(column, first, second, labels));
  for (int obs = 7; obs <= 16; ++obs) EXPECT_EQ(labels[static_cast<size_t>(obs - 1)], "re-included") << obs;

  ReincludeObservations();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(Active()->GetModelType(false), 82);
  EXPECT_EQ(Active()->GetNumObservations(), 16);
}

// A discriminant model grouped by a qualitative variable leaves out the
// observations without a value of it; "Re-include observations" gives them
// the value "re-included" and refits all of them as PLS-DA.
TEST_F(GroupDifferencesTest, ReincludedObservationsOfAQualitativeGroupingGetAValueOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }, [] {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 16; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float site = i <= 8 ? static_cast<float>(i % 2 + 1) : -99.0f;
      values.push_back({site, static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                        static_cast<float>(i % 3)});
    }
    return projecttest::Parts("Data", {{"Site", {"north", "south"}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids,
                              values);
  }));
  {
    ModelChange change(*Active());
    ASSERT_TRUE(change.PrepareWorkset(false, false));
    GroupBySettings groupBy;
    groupBy.column = "Site";
    change.ApplyGroupBy(groupBy);
    ASSERT_TRUE(change.Apply(true, 0, false, false, nullptr, false));
  }
  ASSERT_TRUE(Active());
  ASSERT_EQ(Active()->GetModelType(false), 88);
  ASSERT_EQ(Active()->GetNumObservations(), 8) << "the observations without a site have no class";

  ui::test::Driver driver;
  ReincludeObservations();
  for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.text;
  ASSERT_TRUE(Active());
  EXPECT_EQ(Active()->GetModelType(false), 82);
  EXPECT_EQ(Active()->GetNumObservations(), 16);
  const std::vector<CString> sites = program->GetQualitativeValues(program->FindVariable("Site"));
  ASSERT_EQ(sites.size(), 16u);
  for (int obs = 1; obs <= 8; ++obs) EXPECT_EQ(sites[obs - 1], obs % 2 == 0 ? "north" : "south") << obs;
  for (int obs = 9; obs <= 16; ++obs) EXPECT_EQ(sites[obs - 1], "re-included") << obs;
  EXPECT_EQ(program->GetQualitativeCategories(program->FindVariable("Site"), true),
            (std::vector<CString>{"north", "south", "re-included"}));
}

}  // namespace
