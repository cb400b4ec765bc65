/*
 * Runs the group comparison dialog through a scripted headless driver and checks how marked
 * observations turn into named groups. The fixture builds a PCA model and puts red and blue marks
 * into the project's shared marked items. Marks have to be set before the dialog is constructed,
 * since its counts can be read straight after that. The script has to be registered before
 * DoModal, which runs it and returns once the script has ended the dialog. Checks inside a script
 * look at the controls; checks after DoModal look at the values handed back to the caller.
 */
#include <gtest/gtest.h>

#include "app/dialogs/GroupDiffDialog.h"
#include "app/tests/project/ModelTestSupport.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"

namespace groupdifftest {

typedef GroupDiffDialog D;

// The ids arrive as UINT while the window functions take int, hence the casts here and in the
// helpers below. The controls exist while the dialog runs, so these helpers are called from inside
// a script.
CString Text(CWnd& d, UINT id) {
  CString text;
  d.GetDlgItemText(static_cast<int>(id), text);
  return text;
}

bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
bool Visible(CWnd& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; }
bool Checked(CWnd& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

// A plot whose marks coincide with whole values of an identifier column.
class LabelledGroupDiffDialog : public GroupDiffDialog {
public:
  using GroupDiffDialog::GroupDiffDialog;
  // Set these after construction and before DoModal: a base class constructor can't reach the
  // override below, so the dialog has to ask for the labels later than that.
  std::vector<CString> red, blue;
  CString column;
  bool known = false;

protected:
  bool GetMarkedGroupLabels(std::vector<CString>& r, std::vector<CString>& b, CString& c) override {
    r = red;
    b = blue;
    c = column;
    return known;
  }
};

class GroupDiffDialogTest : public modeltest::ProjectFixture {
protected:
  void SetUp() override {
    modeltest::ProjectFixture::SetUp();
    // A fatal failure inside Build leaves just that function. The wrapper makes SetUp stop too,
    // and gtest then skips the test body, which needs the active model.
    ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  }
  // A new mark starts out red, so the blue ones are added and then moved to the secondary set,
  // while the red ones stay where they were added.
  void Mark(const std::vector<int>& red, const std::vector<int>& blue) {
    SelectedItems& marks = program->GetMarkedItems();
    int model = Active()->GetModelNumber();
    for (int o : blue) {
      marks.AddMarkedObservation(0, o, model);
      marks.MoveObservationToSecondary(0, o, model);
    }
    for (int o : red) marks.AddMarkedObservation(0, o, model);
  }
};

// With both colours marked, blue comes first: observations 4 and 5 form the first group, 1 to 3
// the second, and of the 16 in the model 16 - 5 = 11 stay unmarked.
TEST_F(GroupDiffDialogTest, RedAndBlueMarksMakeTheBlueSetTheFirstGroup) {
  Mark({1, 2, 3}, {4, 5});
  ui::test::Driver driver;
  D dialog(Active().get());
  EXPECT_EQ(2, dialog.firstCount);
  EXPECT_EQ(3, dialog.secondCount);
  EXPECT_EQ(11, dialog.unmarkedCount);
  EXPECT_EQ(CString("Group"), dialog.columnName);
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("(marked with blue squares)"), Text(d, D::kFirstMarkId));
    EXPECT_EQ(CString("(marked with red squares)"), Text(d, D::kSecondMarkId));
    EXPECT_EQ(CString("2 observations"), Text(d, D::kFirstCountId));
    EXPECT_EQ(CString("3 observations"), Text(d, D::kSecondCountId));
    EXPECT_EQ(CString("Unmarked observations"), Text(d, D::kUnmarkedLabelId));
    EXPECT_EQ(CString("Group 1"), Text(d, D::kFirstNameId));
    EXPECT_EQ(CString("Group 2"), Text(d, D::kSecondNameId));
    EXPECT_EQ(CString("Group 3"), Text(d, D::kUnmarkedNameId));
    EXPECT_TRUE(Enabled(d, D::kSecondNameId));
    EXPECT_FALSE(Enabled(d, D::kUnmarkedNameId)) << "OPLS-DA compares the two marked groups";
    EXPECT_TRUE(Visible(d, D::kIncludeId));
    EXPECT_FALSE(Checked(d, D::kIncludeId));
    // The title names the groups that take part, so Group 3 is missing while the include box is
    // unchecked.
    EXPECT_EQ(CString("Group 1 vs. Group 2"), Text(d, D::kTitleId));
    // A typed second name rewrites the title.
    driver.ReplaceText(d, D::kSecondNameId, "Treated");
    EXPECT_EQ(CString("Group 1 vs. Treated"), Text(d, D::kTitleId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(CString("Treated"), dialog.secondName);
  // The disabled edit showed "Group 3", but a group that is left out comes back with an empty name
  // instead of that proposal.
  EXPECT_TRUE(dialog.unmarkedName.IsEmpty()) << "the unmarked observations take no part";
  EXPECT_TRUE(dialog.createOPLSDA);
  EXPECT_TRUE(dialog.createNew) << "a PCA model is no DA model";
  EXPECT_EQ(CString("Group 1 vs. Treated"), dialog.title);
  EXPECT_FALSE(dialog.reuseColumn);
}

// OPLS-DA and the third group shut each other out. Clearing the OPLS-DA box frees the include box;
// ticking that one enables the third name and in turn locks the OPLS-DA box, so the order of the
// two clicks matters.
TEST_F(GroupDiffDialogTest, WithoutOplsDaTheUnmarkedObservationsCanJoin) {
  Mark({1, 2, 3}, {4, 5});
  ui::test::Driver driver;
  D dialog(Active().get());
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    driver.Click(d, D::kOplsdaId);  // unchecked now
    EXPECT_TRUE(Enabled(d, D::kIncludeId));
    EXPECT_FALSE(Enabled(d, D::kUnmarkedNameId)) << "until they are included";
    driver.Click(d, D::kIncludeId);
    EXPECT_TRUE(Enabled(d, D::kUnmarkedNameId));
    EXPECT_FALSE(Enabled(d, D::kOplsdaId)) << "three groups make no OPLS-DA model";
    EXPECT_EQ(CString("Group 1 vs. Group 2 vs. Group 3"), Text(d, D::kTitleId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_FALSE(dialog.createOPLSDA);
  EXPECT_EQ(CString("Group 3"), dialog.unmarkedName);
}

// Without blue marks the red set is the first group, and the 16 - 1 = 15 unmarked observations are
// what it is compared with.
TEST_F(GroupDiffDialogTest, OnlyRedMarksCompareWithTheUnmarkedOnes) {
  Mark({7}, {});
  ui::test::Driver driver;
  D dialog(Active().get());
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("(marked with red squares)"), Text(d, D::kFirstMarkId));
    EXPECT_EQ(CString("1 observation"), Text(d, D::kFirstCountId)) << "singular for one";
    EXPECT_EQ(CString("Group 1"), Text(d, D::kFirstNameId));
    EXPECT_FALSE(Enabled(d, D::kSecondNameId));
    // Proposed numbers follow the groups that take part: the unmarked ones are Group 2 here, but
    // Group 3 when both colours are marked.
    EXPECT_EQ(CString("Group 2"), Text(d, D::kUnmarkedNameId));
    // Leaving out the unmarked observations would leave nothing to compare with, so the box is
    // ticked and the choice is hidden.
    EXPECT_TRUE(Checked(d, D::kIncludeId));
    EXPECT_FALSE(Visible(d, D::kIncludeId));
    EXPECT_EQ(CString("Group 1 vs. Group 2"), Text(d, D::kTitleId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(CString("Group 2"), dialog.unmarkedName);
}

TEST_F(GroupDiffDialogTest, MissingNamesAreToldInOneMessageColumnFirst) {
  Mark({1, 2}, {});
  ui::test::Driver driver;
  D dialog(Active().get());
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    driver.ReplaceText(d, D::kFirstNameId, "");
    driver.ReplaceText(d, D::kColumnNameId, "");
    driver.Click(d, IDOK);
    // OK with a missing name keeps the dialog open, so the script has to cancel it for DoModal to
    // return.
    EXPECT_FALSE(d.IsEnded());
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("Please enter a name for the name of the group column and the first group.",
            std::string(driver.MessageBoxes()[0].text));
}

// Typing the name of an existing identifier column makes OK ask first. No keeps the dialog open,
// so the script cancels it; Yes lets OK go through.
TEST_F(GroupDiffDialogTest, AnExistingColumnIsReplacedOnlyWhenTheUserSaysSo) {
  Mark({1, 2}, {});
  const CString primary = program->GetObservationIDLabels().at(0);
  for (int answer : {IDNO, IDYES}) {
    // A new driver for each answer starts with an empty list of message boxes, so the expected
    // count of one holds in both passes.
    ui::test::Driver driver;
    driver.AnswerMessageBox(answer);
    D dialog(Active().get());
    driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
      driver.ReplaceText(d, D::kColumnNameId, primary.GetString());
      driver.Click(d, IDOK);
      if (!d.IsEnded()) driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(answer == IDYES ? IDOK : IDCANCEL, dialog.DoModal());
    ASSERT_EQ(1u, driver.MessageBoxes().size());
  }
}

// Blue supplies the first group here as well, so its label Treated becomes the first name and the
// red label Control the second.
TEST_F(GroupDiffDialogTest, MarksThatFormWholeValuesProposeThemAndTheirColumn) {
  Mark({1, 2}, {3, 4});
  ui::test::Driver driver;
  LabelledGroupDiffDialog dialog(Active().get());
  dialog.known = true;
  dialog.red = {"Control"};
  dialog.blue = {"Treated"};
  dialog.column = "Treatment";
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("Treatment"), Text(d, D::kColumnNameId));
    EXPECT_EQ(CString("Treated"), Text(d, D::kFirstNameId));
    EXPECT_EQ(CString("Control"), Text(d, D::kSecondNameId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  // The proposed column was accepted unchanged, so it is reused without the question that typing
  // an existing name raises.
  EXPECT_TRUE(dialog.reuseColumn);
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

// The label is known but the column name is left empty, which is the case where the title steps in
// as the proposed column name.
TEST_F(GroupDiffDialogTest, OneLabelledRedMarkProposesTheTitleAsColumnName) {
  Mark({5}, {});
  ui::test::Driver driver;
  LabelledGroupDiffDialog dialog(Active().get());
  dialog.known = true;
  dialog.red = {"o5"};
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("o5"), Text(d, D::kFirstNameId));
    // Numbers are given to generated names alone: the first group uses its label, so the unmarked
    // one starts at 1.
    EXPECT_EQ(CString("Group 1"), Text(d, D::kUnmarkedNameId));
    EXPECT_EQ(CString("o5 vs. Group 1"), Text(d, D::kColumnNameId));
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// Marking observations 1 to 16 in red leaves none unmarked, and without blue marks there is no
// second group either.
TEST_F(GroupDiffDialogTest, NothingToCompareDisablesOK) {
  int model = Active()->GetModelNumber();
  for (int o = 1; o <= 16; ++o) program->GetMarkedItems().AddMarkedObservation(0, o, model);
  ui::test::Driver driver;
  D dialog(Active().get());
  driver.ScriptModal(D::kTemplateId, [&](CDialog& d) {
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_FALSE(Enabled(d, D::kUnmarkedNameId));
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

}  // namespace groupdifftest
