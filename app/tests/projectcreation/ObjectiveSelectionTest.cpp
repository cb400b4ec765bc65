/*
 * Calls the functions behind the objective choices directly, without clicking buttons or scripting
 * dialogs. The objective tests put a small table on a CreateProjectView, apply an objective and
 * read the result from the page's selected objective, its template configuration and the column
 * types of its first sheet. The flag passed by reference reports whether a call altered anything,
 * so a repeated call on the same page must report no change. The last test applies a
 * configuration's variable lists straight to a sheet, with no page involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "platform/window/headless/Driver.h"

namespace {

// Names, a dose and its effect, a kind of two classes, and an excluded
// column.
OzmiraSpreadSheet Data() {
  OzmiraSpreadSheet sheet;
  const std::vector<std::vector<const char*>> rows{{"Name", "Dose", "Effect", "Kind", "Off"},
                                                   {"o1", "1", "2", "a", "x"},
                                                   {"o2", "2", "4", "b", "x"},
                                                   {"o3", "3", "5", "a", "x"},
                                                   {"o4", "4", "9", "b", "x"}};
  sheet.SetDataSize(5, 5);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) sheet.SetCellText(c, r, rows[r - 1][c - 1]);
  // The type vectors count from 0 while the cells count from 1, so Effect is column 3 in
  // SetCellText but index 2 here.
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow, DataRow};
  sheet.mColumnTypes = {SecondaryObsID, ContinuousX, ContinuousX, CategoricalX, ExcludedColumn};
  return sheet;
}

// Returns a copy, so it must be called again after each step that changes the sheet; it needs
// SetFirstSheet to have filled the first input.
std::vector<int> Types(const CreateProjectView& page) { return page.m_inputs[0].sheet->mColumnTypes; }

TEST(ObjectiveSelection, RelationshipsPickTheTemplateByTheNumberOfYColumns) {
  ui::test::Driver driver;
  struct Case {
    std::vector<CString> y;
    int resource;
    const char* objective;
  } cases[] = {{{"Effect"}, kOplsTemplate, "OPLS"}, {{"Dose", "Effect"}, kPlsTemplate, "PLS"}};
  for (const Case& c : cases) {
    CreateProjectView page(nullptr);
    page.SetFirstSheet(Data());
    bool changed = false;
    ASSERT_TRUE(ApplyRelationshipsObjective(page, c.y, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(page.m_selectedObjective, "ObjectivePLS");
    EXPECT_EQ(page.m_templateConfig.GetName(), GetDefaultTemplateObjective(c.resource)) << c.objective;
    EXPECT_EQ(page.m_templateConfig.GetYVariables(), c.y);
    const std::vector<int> types = Types(page);
    EXPECT_EQ(types[2], ContinuousY);
    // Dose turns into a response only in the two-column case; with Effect alone it stays an X
    // column.
    EXPECT_EQ(types[1], c.y.size() == 2 ? ContinuousY : ContinuousX);
    EXPECT_EQ(types[4], ExcludedColumn);
    EXPECT_EQ(std::string(SummaryObjective(*page.m_inputs[0].sheet, page.m_templateConfig)), c.objective);

    // The same choice again changes nothing.
    ASSERT_TRUE(ApplyRelationshipsObjective(page, c.y, changed));
    // The flag still holds true from the first call, so this passes only if the second call writes
    // false itself.
    EXPECT_FALSE(changed);
  }
}

TEST(ObjectiveSelection, GroupDifferencesMarkTheClassColumn) {
  ui::test::Driver driver;
  CreateProjectView page(nullptr);
  page.SetFirstSheet(Data());
  GroupBySettings groups;
  groups.column = "Kind";
  bool changed = false;
  ASSERT_TRUE(ApplyGroupDifferencesObjective(page, groups, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(page.m_selectedObjective, "ObjectivePLSDA");
  EXPECT_EQ(Types(page)[3], CategoricalGroup);
  EXPECT_TRUE(page.m_templateConfig.GetYVariables().empty());
  // Two classes and OPLS: OPLS-DA.
  EXPECT_EQ(std::string(SummaryObjective(*page.m_inputs[0].sheet, page.m_templateConfig)), "OPLS-DA");
  // A column the data lacks defines no groups.
  groups.column = "Missing";
  // The refusal must also clear the flag, which the successful call above left true.
  EXPECT_FALSE(ApplyGroupDifferencesObjective(page, groups, changed));
  EXPECT_FALSE(changed);

  // An overview afterwards: no group column, no Y.
  ASSERT_TRUE(ApplyOverviewObjective(page, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(std::string(SummaryObjective(*page.m_inputs[0].sheet, page.m_templateConfig)), "PCA");
  ASSERT_TRUE(ApplyOverviewObjective(page, changed));
  EXPECT_FALSE(changed);
}

// Names match whatever their case: "q" finds Q and "EX" finds Ex. The three identifier headings
// need no entry in the configuration, a generated variable is excluded entirely, and Z, which
// nothing mentions, keeps its type.
TEST(ObjectiveSelection, TemplateRolesBecomeColumnTypes) {
  OzmiraSpreadSheet sheet;
  const char* names[] = {"obsnam", "Primary id", "Obs. Sec. ID 2", "obs. sec. id 3", "Gen", "Q", "Y1", "Ex", "Z"};
  sheet.SetDataSize(9, 2);
  for (int c = 1; c <= 9; ++c) {
    sheet.SetCellText(c, 1, names[c - 1]);
    sheet.SetCellText(c, 2, "1");
  }
  sheet.mRowTypes = {PrimaryVarID, DataRow};
  // One common starting type, so every difference in the expected list comes from the call.
  sheet.mColumnTypes.assign(9, ContinuousX);
  TemplateConfiguration configuration;
  configuration.generatedVariables.names = {"Gen"};
  configuration.SetQualitativeVariables({"q"});
  configuration.SetYVariables({"y1"});
  configuration.SetExcludedVariables({"EX"});
  ApplyTemplateRolesToColumns(configuration, &sheet);
  EXPECT_EQ(sheet.mColumnTypes,
            (std::vector<int>{SecondaryObsID, SecondaryObsID, SecondaryObsID, ContinuousX, ExcludedColumn,
                              CategoricalX, ContinuousY, ContinuousExcluded, ContinuousX}));
}

}  // namespace
