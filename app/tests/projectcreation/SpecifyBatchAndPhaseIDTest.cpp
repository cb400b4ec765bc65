// The batch and phase question (dialog 209) as the locator shows it,
// headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/projectcreation/SpecifyBatchAndPhaseID.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

// Time, a combined identifier "Id" and a value; no "$BatchID" header.
OzmiraSpreadSheet Table() {
  // "B01P1" stands twice so that the first two data rows agree; only the third, "B01P2", gives the
  // guess something to compare with.
  const std::vector<std::vector<const char*>> rows{
      {"Time", "Id", "X"}, {"1", "B01P1", "0.5"}, {"2", "B01P1", "0.6"}, {"3", "B01P2", "0.7"}, {"4", "B02P1", "0.8"}};
  OzmiraSpreadSheet table;
  table.SetDataSize(3, static_cast<int>(rows.size()));
  // The sheet counts columns and rows from 1 and takes the column first, so rows[3][1] lands in
  // cell (2, 4).
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.SetCellText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
  table.mRowTypes.assign(rows.size(), DataRow);
  table.mRowTypes.front() = PrimaryVarID;
  // All three columns start as ContinuousX, even the text column "Id", so any column the locator
  // marks stands out from this.
  table.mColumnTypes.assign(3, ContinuousX);
  return table;
}

// The control must exist in the dialog: the pointer from GetDlgItem is used unchecked.
CString TextOf(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return text;
}

TEST(SpecifyBatchAndPhaseID, OneColumnForBothGetsItsPartsGuessedAndIsSplit) {
  ui::test::Driver driver;
  OzmiraSpreadSheet table = Table();
  // With 2 the dialog offers phases as well as batches. The locator works on this very table, so
  // the split is read back from it at the end.
  BatchPhaseColumnLocator locator(2, table);
  locator.SetAsker(SpecifyBatchAndPhaseID::MakeAsker(nullptr));
  bool shown = false;
  // The script is registered before Locate, which opens the dialog and runs it. The flag proves
  // that it ran, as its checks would otherwise be skipped silently.
  driver.ScriptModal(SpecifyBatchAndPhaseID::kTemplateId, [&](CDialog& d) {
    auto& dialog = static_cast<SpecifyBatchAndPhaseID&>(d);
    shown = true;
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(d, SpecifyBatchAndPhaseID::kBatchList).GetCount(), 3);
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(d, SpecifyBatchAndPhaseID::kPhaseList).GetCount(), 3);
    // Different columns: no part editors.
    driver.ChooseComboEntry(d, SpecifyBatchAndPhaseID::kBatchList, 1);
    dialog.OnBatchColumnCloseUp();
    EXPECT_FALSE(dialog.IsFullLayout());
    EXPECT_FALSE(d.GetDlgItem(SpecifyBatchAndPhaseID::kBatchStart)->IsWindowVisible());
    // The same column: the parts are guessed from the first data row
    // against the first that differs.
    driver.ChooseComboEntry(d, SpecifyBatchAndPhaseID::kPhaseList, 1);
    dialog.OnPhaseColumnCloseUp();
    EXPECT_TRUE(dialog.IsFullLayout());
    EXPECT_TRUE(d.GetDlgItem(SpecifyBatchAndPhaseID::kBatchStart)->IsWindowVisible());
    // "B01P1" and "B01P2" first differ at offset 4, so the batch gets the four characters "B01P"
    // from 0 and the phase the one character from 4.
    EXPECT_EQ(TextOf(d, SpecifyBatchAndPhaseID::kBatchStart), "0");
    EXPECT_EQ(TextOf(d, SpecifyBatchAndPhaseID::kBatchLength), "4");
    EXPECT_EQ(TextOf(d, SpecifyBatchAndPhaseID::kPhaseStart), "4");
    EXPECT_EQ(TextOf(d, SpecifyBatchAndPhaseID::kPhaseLength), "1");
    EXPECT_EQ(TextOf(d, SpecifyBatchAndPhaseID::kBatchResult), "B01P1");
    int from = 0, to = 0;
    // The end of the selection is exclusive: 0 to 4 marks "B01P", the guessed batch part.
    static_cast<CEdit*>(d.GetDlgItem(SpecifyBatchAndPhaseID::kBatchResult))->GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);
    // The batch part typed as "B01": three characters.
    driver.ReplaceText(d, SpecifyBatchAndPhaseID::kBatchLength, "3");
    EXPECT_EQ(dialog.batchLength, 3);
    // Selecting the whole sample in the phase Result takes the rest.
    CWnd* result = d.GetDlgItem(SpecifyBatchAndPhaseID::kPhaseResult);
    // The low word is the selection's end and the high word its start. From 0 to 5 covers the
    // whole sample and gives the length -1; from 3 to 5 gives start 3 and length 5 - 3 = 2.
    dialog.OnResultSelection(reinterpret_cast<WPARAM>(result->GetSafeHwnd()), MAKELPARAM(5, 0));
    EXPECT_EQ(dialog.phaseStart, 0);
    EXPECT_EQ(dialog.phaseLength, -1);
    dialog.OnResultSelection(reinterpret_cast<WPARAM>(result->GetSafeHwnd()), MAKELPARAM(5, 3));
    EXPECT_EQ(dialog.phaseStart, 3);
    EXPECT_EQ(dialog.phaseLength, 2);
    // An empty edit is the missing value.
    driver.ReplaceText(d, SpecifyBatchAndPhaseID::kBatchStart, "");
    EXPECT_EQ(dialog.batchStart, -99);
    // The start is put back before OK, so the dialog closes with batch 0, 3 and phase 3, 2.
    driver.ReplaceText(d, SpecifyBatchAndPhaseID::kBatchStart, "0");
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(locator.Locate(TemplateConfiguration()));
  EXPECT_TRUE(shown);
  EXPECT_EQ(locator.combinedColumnName, "Id");
  // The typed length has replaced the guessed 4.
  EXPECT_EQ(locator.batchLength, 3);
  ASSERT_TRUE(locator.NeedsSplit());
  locator.SplitCombinedColumn();
  // Two part columns stand where "Id" stood, so three columns become four.
  ASSERT_EQ(table.ColumnCount(), 4);
  EXPECT_EQ(std::string(table.GetStringValue(2, 1)), "$BatchID");
  EXPECT_EQ(std::string(table.GetStringValue(3, 1)), "$PhaseID");
  // Row 4 held "B01P2": three characters from 0 give "B01", two from 3 give "P2".
  EXPECT_EQ(std::string(table.GetStringValue(2, 4)), "B01");
  EXPECT_EQ(std::string(table.GetStringValue(3, 4)), "P2");
}

TEST(SpecifyBatchAndPhaseID, CancelChangesNothingAndWithoutPhasesTheListStaysEmpty) {
  ui::test::Driver driver;
  OzmiraSpreadSheet table = Table();
  // With 1 only the batch is asked for, so the phase list has no entries.
  BatchPhaseColumnLocator locator(1, table);
  locator.SetAsker(SpecifyBatchAndPhaseID::MakeAsker(nullptr));
  driver.ScriptModal(SpecifyBatchAndPhaseID::kTemplateId, [&](CDialog& d) {
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(d, SpecifyBatchAndPhaseID::kPhaseList).GetCount(), 0);
    EXPECT_FALSE(static_cast<SpecifyBatchAndPhaseID&>(d).IsFullLayout());
    driver.Click(d, IDCANCEL);
  });
  EXPECT_FALSE(locator.Locate(TemplateConfiguration()));
  for (int c = 1; c <= table.ColumnCount(); ++c) EXPECT_EQ(table.GetColumnType(c), ContinuousX) << c;
  // OK on the preselected first entry: column 1 is the batch column.
  driver.ScriptModal(SpecifyBatchAndPhaseID::kTemplateId, [&](CDialog& d) { driver.Click(d, IDOK); });
  // The same locator can ask again after a cancelled run.
  ASSERT_TRUE(locator.Locate(TemplateConfiguration()));
  EXPECT_EQ(locator.batchColumn, 1);
  // A column that holds only the batch needs no split; Locate itself marks it in the table.
  EXPECT_EQ(table.GetColumnType(1), BatchID);
}

}  // namespace
