#include <gtest/gtest.h>

#include "app/dialogs/ChangeModelDialog.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/project/ModelTestSupport.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "workset/spec/WorksetSpec.h"

namespace changemodeltest {

typedef ChangeModelDialog CM;

CString Text(CWnd& d, UINT id) {
  CString text;
  d.GetDlgItemText(static_cast<int>(id), text);
  return text;
}
bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
bool Checked(CWnd& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

class ChangeModelDialogTest : public modeltest::ProjectFixture {
protected:
  // Gives the rows (0-based, A..E) a role through the list and its buttons.
  void SetRole(ui::test::Driver& driver, CDialog& d, std::initializer_list<int> rows, UINT button) {
    CListCtrl& list = driver.Get<CListCtrl>(d, CM::kListId);
    bool first = true;
    for (int row : rows) {
      driver.ClickListItem(list, row, 0, first ? 0 : MK_CONTROL);
      first = false;
    }
    driver.Click(d, button);
  }
  // The roles of A..E in the active model's workset ("X", "Y" or "-").
  std::string Roles() {
    std::string roles(5, '-');
    const std::vector<CString>& x = Active()->GetXVariableNames();
    const OzmiraModel::NameRows& y = Active()->GetYVariables();
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int v = 0; v < 5; ++v) {
      if (std::find(x.begin(), x.end(), CString(names[v])) != x.end()) roles[v] = 'X';
      if (!y.empty() && std::find(y[0].begin(), y[0].end(), CString(names[v])) != y[0].end()) roles[v] = 'Y';
    }
    return roles;
  }
  void AddSites() {
    std::vector<CString> sites;
    for (int i = 1; i <= 16; ++i) sites.push_back(i % 2 ? "north" : "south");
    ASSERT_GT(program->SetObservationIDColumn(1, "Site", sites), 0);
  }
};

TEST_F(ChangeModelDialogTest, ResponsesDecideTheObjectiveAndTheOplsChoice) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("Current Objective: PCA"), Text(d, CM::kObjectiveId));
    EXPECT_FALSE(Enabled(d, CM::kOplsId));
    CListCtrl& list = driver.Get<CListCtrl>(d, CM::kListId);
    ASSERT_EQ(5, list.GetItemCount());
    EXPECT_EQ(CString("X"), list.GetItemText(4, 1));
    EXPECT_EQ(CString("E"), list.GetItemText(4, 2));
    SetRole(driver, d, {4}, CM::kYId);
    EXPECT_TRUE(Enabled(d, CM::kOplsId));
    EXPECT_EQ(CString("Current Objective: PLS"), Text(d, CM::kObjectiveId));
    EXPECT_TRUE(Checked(d, CM::kCreateNewId)) << "a PCA model becomes a new model";
    driver.Click(d, CM::kOplsId);
    EXPECT_EQ(CString("Current Objective: OPLS"), Text(d, CM::kObjectiveId));
    SetRole(driver, d, {3}, CM::kYId);
    EXPECT_FALSE(Enabled(d, CM::kOplsId));
    EXPECT_FALSE(Checked(d, CM::kOplsId)) << "a second Y unchecks OPLS";
    EXPECT_EQ(CString("Current Objective: PLS"), Text(d, CM::kObjectiveId));
    SetRole(driver, d, {0}, CM::kExcludeId);
    // The user's own choice of "Create new model" is kept from then on.
    driver.Click(d, CM::kCreateNewId);
    SetRole(driver, d, {3}, CM::kXId);
    EXPECT_FALSE(Checked(d, CM::kCreateNewId));
    SetRole(driver, d, {3}, CM::kYId);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(2, Active()->GetModelType(false));
  EXPECT_EQ("-XXYY", Roles());
  EXPECT_EQ(2, Active()->GetWorksetSpec()->SizeY());
}

TEST_F(ChangeModelDialogTest, NoResponsesAndNoGroupsGiveAPcaModel) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PLSModel, 2, modeltest::EAsY); }));
  ASSERT_EQ(2, Active()->GetModelType(false));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(CString("Y"), driver.Get<CListCtrl>(d, CM::kListId).GetItemText(4, 1));
    EXPECT_EQ(CString("Current Objective: PLS"), Text(d, CM::kObjectiveId));
    EXPECT_TRUE(Enabled(d, CM::kOplsId)) << "one Y";
    SetRole(driver, d, {4}, CM::kXId);
    EXPECT_EQ(CString("Current Objective: PCA"), Text(d, CM::kObjectiveId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(17, Active()->GetModelType(false));
  EXPECT_EQ("XXXXX", Roles());
}

// The mouse on "Create new model" after a click on Y: Y took the focus
// (and the objective's preset ticked the box); the first click on the box
// counts and moves the focus there, the second ticks it again, and OK then
// makes the new model beside the first, which stays.
TEST_F(ChangeModelDialogTest, TheFirstClickOnCreateNewModelCountsAfterY) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    driver.ClickListItem(driver.Get<CListCtrl>(d, CM::kListId), 4);
    CWnd& y = *d.GetDlgItem(static_cast<int>(CM::kYId));
    CWnd& box = *d.GetDlgItem(static_cast<int>(CM::kCreateNewId));
    const auto click = [&](CWnd& w) {
      driver.PressMouse(w, CPoint(6, 6));
      driver.ReleaseMouse(w, CPoint(6, 6));
    };
    click(y);
    EXPECT_EQ(CWnd::GetFocus(), &y);
    EXPECT_EQ(CString("Y"), driver.Get<CListCtrl>(d, CM::kListId).GetItemText(4, 1));
    ASSERT_TRUE(Checked(d, CM::kCreateNewId)) << "the preset of a PCA model given a Y";
    click(box);
    EXPECT_FALSE(Checked(d, CM::kCreateNewId)) << "the first click after Y was lost";
    EXPECT_EQ(CWnd::GetFocus(), &box);
    click(box);
    EXPECT_TRUE(Checked(d, CM::kCreateNewId));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(2, Project()->GetNumModels()) << "the first model stays beside the new one";
  EXPECT_EQ(2, Active()->GetModelNumber());
  EXPECT_EQ(2, Active()->GetModelType(false));
}

class ChangeModelGroupTest : public ChangeModelDialogTest, public testing::WithParamInterface<bool> {};

TEST_P(ChangeModelGroupTest, GroupDifferencesMakeADiscriminantModel) {
  {
    const bool opls = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
    ASSERT_NO_FATAL_FAILURE(AddSites());
    ui::test::Driver driver;
    CM dialog(Active().get());
    driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
      driver.Idle();
      ASSERT_TRUE(Enabled(d, CM::kAnalyzeGroupsId));
      EXPECT_FALSE(Enabled(d, CM::kGroupColumnId));
      driver.Click(d, CM::kAnalyzeGroupsId);
      EXPECT_TRUE(Enabled(d, CM::kGroupColumnId));
      EXPECT_EQ(CString("Site"), dialog.GetGroupBy().column);
      EXPECT_EQ(CString("Current Objective: PLS-DA"), Text(d, CM::kObjectiveId));
      EXPECT_TRUE(Enabled(d, CM::kOplsId)) << "two groups";
      driver.ClickListItem(driver.Get<CListCtrl>(d, CM::kListId), 4);
      EXPECT_FALSE(Enabled(d, CM::kYId)) << "no responses beside groups";
      EXPECT_TRUE(Enabled(d, CM::kXId));
      if (opls) {
        driver.Click(d, CM::kOplsId);
        EXPECT_EQ(CString("Current Objective: OPLS-DA"), Text(d, CM::kObjectiveId));
      }
      driver.Click(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(opls ? 88 : 82, Active()->GetModelType(false));
    EXPECT_EQ((std::vector<CString>{"north", "south"}), Active()->GetWorksetSpec()->GetClasses());
  }
}

INSTANTIATE_TEST_SUITE_P(Opls, ChangeModelGroupTest, testing::Bool());

// An identifier column with a value of its own for every observation (the
// table's names of its rows) is not offered as a grouping column; one
// whose values repeat is.
TEST_F(ChangeModelDialogTest, AnIdentifierOfEveryObservationIsNoGroupingColumn) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  std::vector<CString> flowers;
  for (int i = 1; i <= 16; ++i) flowers.push_back(CString(std::to_string(i).c_str()));
  ASSERT_GT(program->SetObservationIDColumn(1, "Flower", flowers), 0);
  {
    ui::test::Driver driver;
    CM dialog(Active().get());
    driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
      driver.Idle();
      EXPECT_FALSE(Enabled(d, CM::kAnalyzeGroupsId)) << "no column gives groups";
      driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
  }
  ASSERT_NO_FATAL_FAILURE(AddSites());
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    driver.Click(d, CM::kAnalyzeGroupsId);
    CComboBox& columns = driver.Get<CComboBox>(d, CM::kGroupColumnId);
    std::vector<CString> offered;
    for (int i = 0; i < columns.GetCount(); ++i) {
      CString text;
      columns.GetLBText(i, text);
      offered.push_back(text);
    }
    EXPECT_EQ(offered, std::vector<CString>{"Site"});
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(ChangeModelDialogTest, FewerThanTwoXVariablesAreRefused) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  const int model = Active()->GetModelNumber();
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    SetRole(driver, d, {0, 1, 2, 3}, CM::kExcludeId);
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("At least two X-variables must be defined.", driver.MessageBoxes()[0].text);
  EXPECT_EQ(model, Active()->GetModelNumber());
  EXPECT_EQ(17, Active()->GetModelType(false));
}

TEST_F(ChangeModelDialogTest, WithoutGroupingColumnsGroupAnalysisIsOff) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    driver.Idle();
    EXPECT_FALSE(Enabled(d, CM::kAnalyzeGroupsId));
    EXPECT_FALSE(Enabled(d, CM::kYId)) << "nothing selected";
    EXPECT_FALSE(Enabled(d, CM::kTitleId));
    driver.Click(d, CM::kCreateNewId);
    EXPECT_TRUE(Enabled(d, CM::kTitleId));
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(ChangeModelDialogTest, TheRefitTakesTheTemplatesScalingAndTransforms) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  TemplateConfiguration configuration;
  configuration.scaling.kind = ScalingSettings::Pareto;
  configuration.transform.kind = TransformSettings::Individual;
  TransformStruct log;
  log.SetTransform(TransformE::Log);
  log.SetConstant(1, 1.0f);
  log.SetConstant(2, 1.0f);
  configuration.transform.variables["A"] = log;
  ui::test::Driver driver;
  CM dialog(Active().get(), &configuration);
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    SetRole(driver, d, {4}, CM::kYId);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  OzmiraModel::WorksetPtr workset = Active()->GetWorksetSpec();
  ASSERT_EQ(5, workset->SizeTerms());
  for (int i = 1; i <= workset->SizeTerms(); ++i) {
    const bool y = workset->GetBlock(i) == BlockE::YBlock;
    EXPECT_EQ(y ? 1 : 2, workset->GetScale(i)->GetBaseScale()) << "term " << i;
  }
  int logged = 0;
  for (int i = 1; i <= workset->SizeTerms(); ++i)
    if (const TransformStruct* transform = workset->GetTransform(i))
      if (transform->GetTransform() == TransformE::Log) ++logged;
  EXPECT_EQ(1, logged) << "A only";
}

TEST_F(ChangeModelDialogTest, TheFindMenuNamesColumnsAndModes) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    auto texts = [&]() {
      CMenu menu;
      menu.CreatePopupMenu();
      dialog.AppendFindOptions(menu);
      std::vector<std::string> out;
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        const bool checked = (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        out.push_back(std::string(checked ? "* " : "") + text.GetString());
      }
      return out;
    };
    EXPECT_EQ((std::vector<std::string>{"", "Find in 'Num' Column", "Find in 'Type' Column",
                                        "* Find in 'Variable name' Column", "", "Find Beginning With '...'",
                                        "* Find Containing '...'", "Find Exact '...'"}),
              texts());
    d.GetDlgItem(static_cast<int>(CM::kFindId))->SetWindowText("Ju");
    d.SendMessage(WM_COMMAND, FindInColumn::kFindExact, 0);
    d.SendMessage(WM_COMMAND, FindInColumn::kFindInColumnFirst + 1, 0);
    EXPECT_EQ((std::vector<std::string>{"", "Find in 'Num' Column", "* Find in 'Type' Column",
                                        "Find in 'Variable name' Column", "", "Find Beginning With 'Ju...'",
                                        "Find Containing 'Ju'", "* Find Exact 'Ju'"}),
              texts());
    // The browse button's popup carries the options; a choice is carried out.
    driver.ChoosePopupCommand(FindInColumn::kFindContaining);
    dialog.GetBrowseButton()->Click();
    driver.Idle();
    ASSERT_FALSE(driver.PopupMenus().empty());
    const std::vector<std::string>& shown = driver.PopupMenus().back();
    ASSERT_EQ(10u, shown.size());
    EXPECT_EQ("Select &all#57642", shown[0]);
    EXPECT_EQ("Find Exact 'Ju'#1069 checked", shown.back());
    EXPECT_EQ(OvFindAndSelectEdit::Automatic, dialog.GetFindEdit().GetHowToFind());
    // Select all, then the complement: nothing is left selected.
    d.SendMessage(WM_COMMAND, FindInColumn::kSelectAll, 0);
    EXPECT_EQ(5u, driver.Get<CListCtrl>(d, CM::kListId).GetSelectedCount());
    d.SendMessage(WM_COMMAND, FindInColumn::kComplementSelection, 0);
    EXPECT_EQ(0u, driver.Get<CListCtrl>(d, CM::kListId).GetSelectedCount());
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(ChangeModelDialogTest, ASubstringOfTheGroupColumnIsKeptAsTheGroupColumn) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(AddSites());
  std::vector<CString> plots;
  for (int i = 1; i <= 16; ++i) plots.push_back(i <= 8 ? "p1" : "p2");
  ASSERT_GT(program->SetObservationIDColumn(1, "Plot", plots), 0);
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    driver.Click(d, CM::kAnalyzeGroupsId);
    ASSERT_EQ(CString("Site"), dialog.GetGroupBy().column);
    // The first letter of the site decides the group.
    driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& groups) {
      driver.ReplaceText(groups, OzmiraVariableSelection::kLengthId, "1");
      driver.Click(groups, IDOK);
    });
    driver.Click(d, CM::kSpecifyGroupsId);
    EXPECT_EQ(CString("(using substring)"), Text(d, CM::kSubstringNoteId));
    EXPECT_EQ(1, dialog.GetGroupBy().length);
    // Another column drops the substring; back to Site, the substring is
    // given again.
    driver.ChooseComboEntry(d, CM::kGroupColumnId, 1);
    EXPECT_EQ(CString(""), Text(d, CM::kSubstringNoteId));
    EXPECT_EQ(CString("Plot"), dialog.GetGroupBy().column);
    EXPECT_EQ(-1, dialog.GetGroupBy().length);
    driver.ChooseComboEntry(d, CM::kGroupColumnId, 0);
    driver.ScriptModal(OzmiraVariableSelection::kTemplateId, [&](CDialog& groups) {
      driver.ReplaceText(groups, OzmiraVariableSelection::kLengthId, "1");
      driver.Click(groups, IDOK);
    });
    driver.Click(d, CM::kSpecifyGroupsId);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(82, Active()->GetModelType(false));
  const int group = program->FindObservationIDLabel("Group");
  ASSERT_GT(group, 0);
  const std::vector<CString>& texts = program->GetObservationNames().at(static_cast<std::size_t>(group) - 1);
  ASSERT_EQ(16u, texts.size());
  EXPECT_EQ(CString("n"), texts[0]);
  EXPECT_EQ(CString("s"), texts[1]);
}

// A qualitative variable can be a predictor or a grouping column, never a
// response: the Y button refuses while its row is among the selected ones.
TEST_F(ChangeModelDialogTest, AQualitativeVariableIsNeverAResponse) {
  ASSERT_NO_FATAL_FAILURE(
      Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }, projecttest::SitesTableParts));
  ui::test::Driver driver;
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    CListCtrl& list = driver.Get<CListCtrl>(d, CM::kListId);
    ASSERT_EQ(CString("Site"), list.GetItemText(1, 2));
    driver.ClickListItem(list, 0);
    driver.Idle();
    EXPECT_TRUE(Enabled(d, CM::kYId)) << "A is quantitative";
    driver.ClickListItem(list, 1, 0, MK_CONTROL);
    driver.Idle();
    EXPECT_FALSE(Enabled(d, CM::kYId)) << "Site is among the selected rows";
    EXPECT_TRUE(Enabled(d, CM::kXId));
    EXPECT_TRUE(Enabled(d, CM::kExcludeId));
    driver.ClickListItem(list, 1);
    driver.Idle();
    EXPECT_FALSE(Enabled(d, CM::kYId)) << "Site alone";
    EXPECT_TRUE(Enabled(d, CM::kAnalyzeGroupsId)) << "Site offers groups";
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

static std::vector<int>* g_cursors = nullptr;

// OK shows the wait cursor while it works and the previous cursor again
// after, whether the fit is made or the roles are refused.
TEST_F(ChangeModelDialogTest, OkShowsTheWaitCursorWhileItWorks) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  std::vector<int> shown;
  g_cursors = &shown;
  SetCursor(LoadStandardCursor(IDC_ARROW));
  ui::SetCursorShower([](int id) { g_cursors->push_back(id); });
  ui::test::Driver driver;
  {
    CM dialog(Active().get());
    driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
      SetRole(driver, d, {0, 1, 2, 3}, CM::kExcludeId);
      shown.clear();
      driver.Click(d, IDOK);
      EXPECT_EQ(shown, (std::vector<int>{IDC_WAIT, IDC_ARROW})) << "refused roles";
      driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
  }
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    SetRole(driver, d, {4}, CM::kYId);
    shown.clear();
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  ui::SetCursorShower(nullptr);
  g_cursors = nullptr;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(IDC_WAIT, shown.front()) << "the fit";
  EXPECT_EQ(IDC_ARROW, shown.back());
  EXPECT_EQ(2, Active()->GetModelType(false));
}

// A discriminant model opens with its group column checked and chosen, its
// objective named, OPLS offered for its two groups and no row a response.
TEST_F(ChangeModelDialogTest, ADiscriminantModelOpensOnItsGroups) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(AddSites());
  ui::test::Driver driver;
  {
    CM dialog(Active().get());
    driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
      driver.Click(d, CM::kAnalyzeGroupsId);
      driver.Click(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
  }
  ASSERT_EQ(82, Active()->GetModelType(false));
  CM dialog(Active().get());
  driver.ScriptModal(CM::kTemplateId, [&](CDialog& d) {
    EXPECT_TRUE(Checked(d, CM::kAnalyzeGroupsId));
    EXPECT_TRUE(Enabled(d, CM::kGroupColumnId));
    EXPECT_EQ(CString("Site"), dialog.GetGroupBy().column);
    EXPECT_EQ(CString("Current Objective: PLS-DA"), Text(d, CM::kObjectiveId));
    EXPECT_FALSE(Checked(d, CM::kOplsId));
    EXPECT_TRUE(Enabled(d, CM::kOplsId)) << "north and south";
    CListCtrl& list = driver.Get<CListCtrl>(d, CM::kListId);
    for (int i = 0; i < list.GetItemCount(); ++i) EXPECT_NE(CString("Y"), list.GetItemText(i, 1)) << i;
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_EQ(82, Active()->GetModelType(false));
}

}  // namespace changemodeltest
