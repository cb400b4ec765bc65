// The objective buttons of the create-project page clicked on a detached
// page, with their questions answered by scripts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveButtons.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/tests/projectcreation/GroupQuestion.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDocument.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

// Names, a dose and its effect, a kind of two classes.
OzmiraSpreadSheet Data(bool withKind) {
  OzmiraSpreadSheet sheet;
  const std::vector<std::vector<const char*>> rows{{"Name", "Dose", "Effect", "Kind"},
                                                   {"o1", "1.5", "2.5", "a"},
                                                   {"o2", "2.5", "4.5", "b"},
                                                   {"o3", "3.5", "5.5", "a"},
                                                   {"o4", "4.5", "9.5", "b"}};
  const int columns = withKind ? 4 : 3;
  sheet.SetDataSize(columns, 5);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= columns; ++c) sheet.SetCellText(c, r, rows[r - 1][c - 1]);
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow, DataRow};
  sheet.mColumnTypes = {SecondaryObsID, ContinuousX, ContinuousX};
  if (withKind) sheet.mColumnTypes.push_back(CategoricalX);
  return sheet;
}

class ObjectiveButtonsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(page.LoadPage());
    SetUserTemplateSource(nullptr);
  }
  void TearDown() override { SetUserTemplateSource(nullptr); }
  // The Y question: the names offered, then the rows checked by the user.
  void AnswerY(std::vector<std::string>& offered, std::vector<int> check, bool ok = true) {
    driver.ScriptModal(GuiDialogIds::kSelectItems, [this, &offered, check, ok](CDialog& d) {
      auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
      for (int i = 0; i < list.GetItemCount(); ++i) offered.emplace_back(list.GetItemText(i, 0).GetString());
      for (int i : check) driver.ClickListCheckBox(list, i);
      driver.Click(d, ok ? IDOK : IDCANCEL);
    });
  }
  // The group question: the column chosen, then OK.
  void AnswerGroups(const char* column) { projectcreationtest::AnswerGroupQuestion(driver, column); }
  std::string Summary() { return page.GetElementHtml("ObjectiveSummary").GetString(); }

  ui::test::Driver driver;
  CreateProjectView page{nullptr};
};

TEST_F(ObjectiveButtonsTest, RelationshipsWithOneYColumnLoadTheOplsTemplate) {
  page.SetFirstSheet(Data(true));
  std::vector<std::string> offered;
  AnswerY(offered, {1});
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLS", "click"));
  // The continuous columns, by name.
  EXPECT_EQ(offered, (std::vector<std::string>{"Dose", "Effect"}));
  EXPECT_EQ(page.m_selectedObjective, "ObjectivePLS");
  EXPECT_EQ(page.m_templateConfig.GetName(), GetDefaultTemplateObjective(kOplsTemplate));
  EXPECT_EQ(page.m_templateConfig.GetYVariables(), (std::vector<CString>{"Effect"}));
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(3), ContinuousY);
  EXPECT_NE(Summary().find("objective = <strong>OPLS</strong>"), std::string::npos) << Summary();
  EXPECT_NE(Summary().find("(Effect)"), std::string::npos) << Summary();

  // Asked again on a second click; Cancel keeps everything.
  std::vector<std::string> again;
  AnswerY(again, {0}, false);
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLS", "click"));
  EXPECT_FALSE(again.empty());
  EXPECT_EQ(page.m_templateConfig.GetYVariables(), (std::vector<CString>{"Effect"}));
}

// The Y question lists the columns by name as a reader sorts them, letter
// case aside ("pH" came after "Yield"); the chosen name is the one checked.
TEST_F(ObjectiveButtonsTest, TheYQuestionListsTheColumnsByNameWhateverTheirCase) {
  OzmiraSpreadSheet sheet = Data(false);
  sheet.SetCellText(2, 1, "Yield");
  sheet.SetCellText(3, 1, "pH");
  sheet.SetDataSize(4, 5);
  sheet.SetCellText(4, 1, "Dose");
  for (int r = 2; r <= 5; ++r) sheet.SetCellText(4, r, std::to_string(r * 3).c_str());
  sheet.mColumnTypes.push_back(ContinuousX);
  page.SetFirstSheet(sheet);
  std::vector<std::string> offered;
  AnswerY(offered, {1});
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLS", "click"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Dose", "pH", "Yield"}));
  EXPECT_EQ(page.m_templateConfig.GetYVariables(), (std::vector<CString>{"pH"}));
}

TEST_F(ObjectiveButtonsTest, GroupDifferencesAskForTheGroupColumnAndMarkIt) {
  page.SetFirstSheet(Data(true));
  AnswerGroups("Kind");
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
  EXPECT_EQ(page.m_selectedObjective, "ObjectivePLSDA");
  EXPECT_EQ(page.m_templateConfig.groupBy.column, "Kind");
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(4), CategoricalGroup);
  EXPECT_NE(Summary().find("group by"), std::string::npos) << Summary();
  EXPECT_NE(Summary().find("-DA</strong>"), std::string::npos) << Summary();
}

// The template settings the page's link opens, handing back to this page.
class PageTemplateSettings : public TemplateSettingsView {
public:
  explicit PageTemplateSettings(CreateProjectView& page) : page(page) {}
  CreateProjectView* ShowCreateProjectPage() override { return &page; }
  void CloseFrame() override {}
  CreateProjectView& page;
};

// A group-differences objective is made with OPLS-DA or PLS-DA as the
// template's "Create OPLS/OPLS-DA model if possible" says; the page's link
// opens those settings, and Done marks the data and rewrites the summary.
TEST_F(ObjectiveButtonsTest, TheTemplateSettingsChooseTheGroupMethodAndThePageFollows) {
  page.SetFirstSheet(Data(true));
  AnswerGroups("Kind");
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
  ASSERT_TRUE(page.m_templateConfig.useOPLS);
  EXPECT_NE(Summary().find("objective = <strong>OPLS-DA</strong>"), std::string::npos) << Summary();
  EXPECT_NE(Summary().find("Summary: 2 X variables,"), std::string::npos) << Summary();

  CDocument document;
  document.AddView(&page);
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 500, 700), nullptr, 0));
  PageTemplateSettings settings(page);
  ASSERT_TRUE(settings.Create(nullptr, "settings", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 700), &parent, 1));
  document.AddView(&settings);
  const TemplateColumnKinds kinds = {{"Name", SecondaryObsID}, {"Dose", ContinuousX}, {"Effect", ContinuousX},
                                     {"Kind", CategoricalGroup}};
  TemplateSettingsView::ViewArgs args;
  args.columnKinds = &kinds;
  args.editPermissions = TemplateSettingsViewBase::kEditModel | TemplateSettingsViewBase::kEditExcluded |
                         TemplateSettingsViewBase::kEditGroupBy;
  args.configuration = &page.m_templateConfig;
  settings.SetViewOptions(&args);
  settings.OnInitialUpdate();
  ASSERT_NE(settings.GetGrid(), nullptr);
  CXTPPropertyGridItem* opls = settings.FindItem(TemplateSettingsViewBase::kUseOpls);
  ASSERT_NE(opls, nullptr);
  EXPECT_FALSE(opls->GetHidden()) << "a group column is set";
  ASSERT_TRUE(settings.GetGrid()->EditItemValue(opls, "No"));
  // Dose left out of the model as well.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == CString("Dose")) driver.ClickListCheckBox(list, i);
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(settings.GetGrid()->PressInplaceButton(settings.FindItem(TemplateSettingsViewBase::kExcludedColumns),
                                                      XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  settings.OnDone();

  EXPECT_FALSE(page.m_templateConfig.useOPLS);
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(2), ContinuousExcluded);
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(4), CategoricalGroup);
  EXPECT_NE(Summary().find("objective = <strong>PLS-DA</strong>"), std::string::npos) << Summary();
  EXPECT_NE(Summary().find("Summary: 1 X variable,"), std::string::npos) << Summary();
  document.RemoveView(&settings);
  document.RemoveView(&page);
}

TEST_F(ObjectiveButtonsTest, WithoutAGroupColumnGroupDifferencesSaySoAndChangeNothing) {
  page.SetFirstSheet(Data(false));
  page.m_inputs[0].sheet->mColumnTypes[0] = PrimaryObsID;
  page.m_inputs[0].sheet->SetCellText(1, 1, "Primary ID");
  ASSERT_TRUE(page.FireElementEvent("ObjectivePLSDA", "click"));
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_NE(driver.MessageBoxes().back().text.find("specifying groups in the data"), std::string::npos);
  EXPECT_TRUE(page.m_selectedObjective.IsEmpty());
}

TEST_F(ObjectiveButtonsTest, OverviewTwiceChangesNothingTheSecondTime) {
  page.SetFirstSheet(Data(true));
  ASSERT_TRUE(page.FireElementEvent("ObjectivePCA", "click"));
  EXPECT_EQ(page.m_selectedObjective, "ObjectivePCA");
  EXPECT_EQ(page.m_templateConfig.GetName(), GetDefaultTemplateObjective(kPcaTemplate));
  EXPECT_NE(Summary().find("objective = <strong>PCA</strong>"), std::string::npos) << Summary();
  page.m_templateConfig.description = "kept";
  ASSERT_TRUE(page.FireElementEvent("ObjectivePCA", "click"));
  EXPECT_EQ(page.m_templateConfig.description, "kept");
}

// A batch column makes a batch model whatever the objective, which keeps
// the column marked: the summary
// names the maturity it is fitted against, the chosen response or, without
// one, each row's place in its batch; without batches it says nothing of it.
TEST_F(ObjectiveButtonsTest, TheSummaryNamesTheBatchModelOfMarkedBatches) {
  const struct {
    const char* name;
    bool batches;
    const char* objective;
    const char* said;  // null: no batch model mentioned
  } cases[] = {
      {"overview of batches", true, "ObjectivePCA", "batch model against <strong>$Time (each row's place in its batch)"},
      {"relationships of batches", true, "ObjectivePLS", "batch model against <strong>Effect</strong>"},
      {"overview without batches", false, "ObjectivePCA", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OzmiraSpreadSheet sheet = Data(true);
    if (c.batches) sheet.mColumnTypes[3] = BatchID;
    page.SetFirstSheet(sheet);
    page.m_selectedObjective.Empty();
    std::vector<std::string> offered;
    AnswerY(offered, {1});
    ASSERT_TRUE(page.FireElementEvent(c.objective, "click"));
    // The objective's roles leave the marked batch column as it is.
    if (c.batches) {
      EXPECT_EQ(page.m_inputs[0].sheet->mColumnTypes[3], BatchID);
    }
    if (c.said != nullptr)
      EXPECT_NE(Summary().find(c.said), std::string::npos) << Summary();
    else
      EXPECT_EQ(Summary().find("batch model"), std::string::npos) << Summary();
  }
}

TEST_F(ObjectiveButtonsTest, SavedTemplatesThatFitAreOfferedAndTheChosenOneIsApplied) {
  page.SetFirstSheet(Data(true));
  // None: said so.
  SetUserTemplateSource([](const std::vector<CString>&, const char*) {
    return std::map<CString, TemplateConfiguration>();
  });
  ASSERT_TRUE(page.FireElementEvent("ObjectiveCustom", "click"));
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "There are no user templates that matches your data.");
  UpdateUserTemplateCount(page);
  EXPECT_FALSE(page.IsElementShown("CustomObjectiveBlock"));

  // One saved relationships template with Effect as Y.
  TemplateConfiguration saved;
  saved.name = "Dose response";
  saved.useOPLS = false;
  saved.SetYVariables({"Effect"});
  std::vector<CString> given;
  SetUserTemplateSource([&](const std::vector<CString>& columns, const char*) {
    given = columns;
    return std::map<CString, TemplateConfiguration>{{"/nowhere/Dose response.oztemplate", saved}};
  });
  UpdateUserTemplateCount(page);
  EXPECT_TRUE(page.IsElementShown("CustomObjectiveBlock"));
  EXPECT_EQ(page.GetElementHtml("NumCustomObjectives"), "(1)");
  std::vector<std::string> names;
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) names.emplace_back(list.GetItemText(i, 0).GetString());
    driver.ClickListItem(list, 0);
    driver.Click(d, IDOK);
  });
  // A saved template's objective counts as unchanged: its Y columns are
  // asked for.
  std::vector<std::string> offered;
  AnswerY(offered, {1});
  ASSERT_TRUE(page.FireElementEvent("ObjectiveCustom", "click"));
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(page.m_selectedObjective, "ObjectiveCustom");
  EXPECT_EQ(page.m_templateConfig.GetName(), "Dose response");
  EXPECT_EQ(page.m_inputs[0].sheet->GetColumnType(3), ContinuousY);
  EXPECT_FALSE(given.empty());
}


// The "Select Template" list offers one row per fitting template, by its
// name and objective, and every row shows: the list has no header (its
// caption is empty), so nothing lies over its first row. With one
// template, a header left standing had covered the only row and the list
// read as empty beside "User Templates (1)".
TEST_F(ObjectiveButtonsTest, TheSelectTemplateListShowsARowPerTemplate) {
  page.SetFirstSheet(Data(true));
  for (const std::vector<const char*>& saved :
       std::vector<std::vector<const char*>>{{"MyIrisPCA_pca_"}, {"Dose response_pls_", "Overview_pca_"}}) {
    std::map<CString, TemplateConfiguration> templates;
    std::vector<std::string> expected;
    for (const char* title : saved) {
      TemplateConfiguration configuration;
      configuration.name = title;
      templates[CString("/templates/") + title + ".oztemplate"] = configuration;
      expected.emplace_back(configuration.GetDisplayName(true, false).GetString());
    }
    SetUserTemplateSource([templates](const std::vector<CString>&, const char*) { return templates; });
    UpdateUserTemplateCount(page);
    EXPECT_EQ(page.GetElementHtml("NumCustomObjectives"), "(" + std::to_string(saved.size()) + ")");
    std::vector<std::string> rows;
    driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
      EXPECT_EQ(CString("Select Template"), [&] {
        CString caption;
        d.GetWindowText(caption);
        return caption;
      }());
      auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
      CRect client;
      list.GetClientRect(&client);
      const CHeaderCtrl* header = list.GetHeaderCtrl();
      const int covered = header != nullptr && header->IsWindowVisible() ? header->GetRectInParent().bottom : 0;
      for (int i = 0; i < list.GetItemCount(); ++i) {
        rows.emplace_back(list.GetItemText(i, 0).GetString());
        CRect row;
        ASSERT_TRUE(list.GetItemRect(i, &row, LVIR_BOUNDS));
        EXPECT_GE(row.top, covered) << "row " << i << " lies under the list's header";
        EXPECT_GT(row.Width(), 0);
        EXPECT_LE(row.bottom, client.bottom) << "row " << i << " is not in view";
      }
      driver.Click(d, IDCANCEL);
    });
    ASSERT_TRUE(page.FireElementEvent("ObjectiveCustom", "click"));
    EXPECT_EQ(rows, expected);
  }
}

}  // namespace
