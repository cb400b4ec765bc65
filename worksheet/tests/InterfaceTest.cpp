#include <gtest/gtest.h>

#include "platform/window/WinDefs.h"
#include "worksheet/model/ComboSettings.h"
#include "worksheet/tests/TestSheet.h"

TEST(WorksheetInterfaceTest, NewInterfaceIsEmptyWithTheDefaultCaption) {
  TestSheet sheet;
  EXPECT_EQ(sheet.GetCols(), 0);
  EXPECT_EQ(sheet.GetRows(), 0);
  EXPECT_EQ(sheet.GetTotalWidth(), 0);
  EXPECT_EQ(sheet.GetCaption(), "Spreadsheet");
  EXPECT_EQ(TestSheet("Mine").GetCaption(), "Mine");
  CPoint active(5, 5);
  EXPECT_FALSE(sheet.GetActiveCell(&active));
  EXPECT_EQ(active.x, 1);
  EXPECT_EQ(active.y, 1);
}

TEST(WorksheetInterfaceTest, SizesAndTotals) {
  TestSheet sheet;
  sheet.SetSize(3, 2);
  EXPECT_EQ(sheet.GetTotalWidth(), 30 + 3 * 60);
  EXPECT_EQ(sheet.GetTotalHeight(), 3 * sheet.GetDefaultRowHeight());
  EXPECT_GT(sheet.GetDefaultRowHeight(), 4);
  EXPECT_EQ(sheet.GetColWidth(0), 30);
  EXPECT_EQ(sheet.GetColWidth(3), 60);
  EXPECT_EQ(sheet.GetColWidth(4), 0);
  EXPECT_EQ(sheet.GetColWidth(-1), 0);
  sheet.SetColumnWidth(2, 100);
  EXPECT_EQ(sheet.GetTotalWidth(), 30 + 60 + 100 + 60);
  sheet.SetDefaultColumnWidth(50);
  EXPECT_EQ(sheet.GetTotalWidth(), 30 + 50 + 100 + 50);
  sheet.SetRowHeight(1, 40);
  EXPECT_EQ(sheet.GetTotalHeight(), 2 * sheet.GetDefaultRowHeight() + 40);
}

TEST(WorksheetInterfaceTest, StructureChanges) {
  TestSheet sheet;
  sheet.SetSize(3, 4);
  sheet.SetColumnColor(3, 0x0000FF);
  sheet.AddColumn(100, 2);  // appended as 4 and 5
  EXPECT_EQ(sheet.GetCols(), 5);
  EXPECT_EQ(sheet.GetFieldColor(3, 1), 0x0000FFu);
  EXPECT_EQ(sheet.GetFieldColor(4, 1), 0xFFFFFFu);
  sheet.AddColumn(1, 1);
  EXPECT_EQ(sheet.GetFieldColor(4, 1), 0x0000FFu);
  EXPECT_EQ(sheet.GetTotalWidth(), 30 + 6 * 60);

  sheet.DeleteColumn(1, sheet.GetCols());  // never all columns
  EXPECT_EQ(sheet.GetCols(), 6);
  sheet.DeleteColumn(5, 10);  // cut to the end
  EXPECT_EQ(sheet.GetCols(), 4);
  sheet.DeleteColumn(9, 1);
  EXPECT_EQ(sheet.GetCols(), 4);
  sheet.AddColumn(2, 0);
  EXPECT_EQ(sheet.GetCols(), 4);

  sheet.DeleteRow(1, sheet.GetRows());  // all rows may go
  EXPECT_EQ(sheet.GetRows(), 0);
  EXPECT_EQ(sheet.GetTotalHeight(), sheet.GetDefaultRowHeight());
}

TEST(WorksheetInterfaceTest, CellValuesInsideTheTableOnly) {
  TestSheet sheet;
  sheet.SetSize(2, 2);
  sheet.SetCellValue(0, 2, "header of row 2");
  sheet.SetCellValue(-1, 2, "ignored");
  sheet.SetCellValue(3, 1, "ignored");
  EXPECT_EQ(sheet.updates, 1);
  EXPECT_EQ((sheet.texts[{0, 2}]), "header of row 2");

  sheet.refuse = true;
  sheet.UserSetCellValue(1, 1, "no");
  EXPECT_EQ(sheet.texts.count({1, 1}), 0u);

  EXPECT_TRUE(sheet.IsBlankRow(1));
  sheet.texts[{2, 1}] = " \t";
  EXPECT_TRUE(sheet.IsBlankRow(1));
  sheet.texts[{2, 1}] = "x";
  EXPECT_FALSE(sheet.IsBlankRow(1));
  EXPECT_TRUE(sheet.IsBlankRow(1, 1, 1));
  EXPECT_FALSE(sheet.IsBlankColumn(2));
  EXPECT_TRUE(sheet.IsBlankColumn(2, 2, -1));
}

TEST(WorksheetInterfaceTest, ClearSpreadsheetLeavesOneEmptyCell) {
  TestSheet sheet;
  sheet.SetSize(4, 4);
  sheet.SetDefaultType(FieldDef::ComboField);
  sheet.GetFieldDef(1, 1, false);
  sheet.AddColumnComboSetting(2, "x");
  sheet.SetFieldColor(3, 3, 0xFF);
  sheet.ClearSpreadsheet();
  EXPECT_EQ(sheet.GetCols(), 1);
  EXPECT_EQ(sheet.GetRows(), 1);
  EXPECT_EQ((sheet.texts[{1, 1}]), "");
  EXPECT_EQ(sheet.GetFieldColor(3, 3), 0xFFFFFFu);
  EXPECT_EQ(sheet.GetDefaultFieldDef()->GetType(), FieldDef::ComboField);
  EXPECT_EQ(sheet.GetDefaultFieldDef()->GetComboSettings()->Size(), 0);
}

// Every combination of levels holding a definition: the most specific wins
// (cell, then row, then column, then default).
TEST(CellDefinitionTest, CellWinsOverRowColumnAndDefault) {
  const unsigned long cell = 0x01, row = 0x02, column = 0x03, fallback = 0x04;
  for (int levels = 0; levels < 8; ++levels) {
    TestSheet sheet;
    sheet.SetSize(3, 3);
    const bool hasCell = levels & 1, hasRow = levels & 2, hasColumn = levels & 4;
    sheet.SetDefaultColor(fallback);
    if (hasColumn) sheet.SetColumnColor(2, column);
    if (hasRow) sheet.SetRowColor(2, row);
    if (hasCell) sheet.SetFieldColor(2, 2, cell);
    const unsigned long expected = hasCell ? cell : hasRow ? row : hasColumn ? column : fallback;
    EXPECT_EQ(sheet.GetFieldColor(2, 2), expected) << levels;
    EXPECT_EQ(sheet.GetFieldColor(1, 2), hasRow ? row : fallback) << levels;
    EXPECT_EQ(sheet.GetFieldColor(2, 1), hasColumn ? column : fallback) << levels;
    EXPECT_EQ(sheet.GetFieldColor(1, 1), fallback) << levels;
  }
}

// A row or column attribute set after a cell's own carries into it, so that
// what the user set last shows; other attributes of the cell stay.
TEST(CellDefinitionTest, LaterLevelAttributeReachesACellDefinition) {
  TestSheet sheet;
  sheet.SetSize(3, 3);
  sheet.SetFieldColor(2, 2, 0x01);
  sheet.SetFieldFont(2, 2, StandardFont::MessageBold);
  sheet.SetRowColor(2, 0x02);
  EXPECT_EQ(sheet.GetFieldColor(2, 2), 0x02u);
  EXPECT_EQ(sheet.GetFieldDef(2, 2, true)->GetFont(), StandardFont::MessageBold);
}

TEST(CellDefinitionTest, ColumnThenRowAttributesMeetInTheCrossingCell) {
  for (bool columnFirst : {true, false}) {
    TestSheet sheet;
    sheet.SetSize(3, 3);
    if (columnFirst) {
      sheet.SetColumnColor(2, 0xFF);
      sheet.SetRowFont(2, StandardFont::MessageBold);
    } else {
      sheet.SetRowFont(2, StandardFont::MessageBold);
      sheet.SetColumnColor(2, 0xFF);
    }
    const FieldDef* crossing = sheet.GetFieldDef(2, 2, true);
    EXPECT_EQ(crossing->GetColor(), 0xFFu);
    EXPECT_EQ(crossing->GetFont(), StandardFont::MessageBold);
    EXPECT_EQ(sheet.GetFieldDef(1, 2, true)->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(sheet.GetFieldDef(1, 2, true)->GetFont(), StandardFont::MessageBold);
    EXPECT_EQ(sheet.GetFieldDef(2, 3, true)->GetColor(), 0xFFu);
    EXPECT_EQ(sheet.GetFieldDef(2, 3, true)->GetFont(), StandardFont::CourierLight9);
  }
}

TEST(CellDefinitionTest, LevelSettersAndMarks) {
  TestSheet sheet;
  sheet.SetSize(3, 3);
  sheet.SetColumnTextColor(2, 0xFF);
  sheet.SetColumnFont(2, StandardFont::MessageBold);
  sheet.SetColumnColor(2, 0xAA);
  sheet.SetColumnType(2, FieldDef::NumberField);
  const FieldDef* def = sheet.GetFieldDef(2, 1, false);
  EXPECT_EQ(def->GetTextColor(), 0u);
  EXPECT_EQ(def->GetFont(), StandardFont::CourierLight9);
  EXPECT_EQ(def->GetColor(), 0xFFFFFFu);

  sheet.SetDefaultMarked(true);
  EXPECT_FALSE(sheet.IsColumnMarked(3));
  sheet.SetRowMarked(2, true);
  EXPECT_TRUE(sheet.IsRowMarked(2));
}

TEST(CellDefinitionTest, NewDefaultRemovesLevelsThatNowEqualIt) {
  TestSheet sheet;
  sheet.SetSize(3, 3);
  sheet.SetColumnColor(1, 0x10);
  sheet.SetRowColor(1, 0x10);
  sheet.SetDefaultColor(0x10);
  // Their own definitions are gone: a later default change reaches them.
  sheet.SetDefaultColor(0x20);
  EXPECT_EQ(sheet.GetFieldColor(1, 2), 0x20u);
  EXPECT_EQ(sheet.GetFieldColor(2, 1), 0x20u);
}

TEST(CellDefinitionTest, DynamicDefinitionsAreMixedIntoOneSharedResult) {
  TestSheet sheet;
  sheet.SetSize(2, 2);
  FieldDef computed;
  computed = FieldDef::TextField;
  computed.SetColor(0x00FF00);
  computed.SetMarked(true);
  sheet.dynamicDef = &computed;
  sheet.SetColumnType(1, FieldDef::DynamicField);
  const FieldDef* stored = sheet.GetFieldDef(1, 1, false);
  const FieldDef* first = sheet.GetFieldDef(1, 1, true);
  EXPECT_NE(stored, first);
  EXPECT_EQ(stored->GetType(), FieldDef::DynamicField);
  EXPECT_EQ(first->GetType(), FieldDef::TextField);
  EXPECT_EQ(first->GetColor(), 0x00FF00u);
  EXPECT_FALSE(first->IsMarked());  // marked stays the stored one
  computed.SetColor(0x0000FF);
  const FieldDef* second = sheet.GetFieldDef(1, 2, true);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetColor(), 0x0000FFu);
  sheet.dynamicFlags = 0xFF;
  EXPECT_TRUE(sheet.GetFieldDef(1, 1, true)->IsMarked());
}

TEST(CellDefinitionTest, CellComboSettingsAndReset) {
  TestSheet sheet;
  sheet.SetSize(2, 2);
  sheet.AddFieldComboSetting(1, 1, "a");
  sheet.AddFieldComboSetting(1, 1, "b");
  ASSERT_NE(sheet.GetComboSettings(1, 1), nullptr);
  EXPECT_EQ(sheet.GetComboSettings(1, 1)->Size(), 2);
  sheet.texts[{1, 1}] = "a";
  sheet.ClearFieldComboSetting(1, 1);
  EXPECT_EQ(sheet.GetComboSettings(1, 1)->Size(), 0);
  EXPECT_EQ((sheet.texts[{1, 1}]), "");
  sheet.ResetFieldToDefaults(1, 1);
  EXPECT_EQ(sheet.GetComboSettings(1, 1), nullptr);
  ComboSettings shared;
  shared.AddSetting("s");
  sheet.SetColumnComboSettings(2, &shared);
  EXPECT_EQ(sheet.GetComboSettings(2, 1)->GetSettings(), shared.GetSettings());
}

TEST(CellDefinitionTest, ScrollRowAttributesSwapsAReversedRange) {
  for (bool reversed : {false, true}) {
    TestSheet sheet;
    sheet.SetSize(2, 12);
    sheet.SetRowColor(7, 0x07);
    sheet.SetFieldColor(1, 6, 0x06);
    sheet.SetRowHeight(8, 50);
    if (reversed) sheet.ScrollRowAttributes(10, 5, 2);
    else sheet.ScrollRowAttributes(5, 10, 2);
    EXPECT_EQ(sheet.GetFieldColor(2, 5), 0x07u);
    EXPECT_EQ(sheet.GetFieldColor(2, 7), 0xFFFFFFu);
    EXPECT_EQ(sheet.GetFieldColor(1, 4), 0xFFFFFFu);
    EXPECT_EQ(sheet.GetRowHeight(6), 50);
  }
}
