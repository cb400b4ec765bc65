/*
 * Checks how BatchPhaseColumnLocator finds the batch and phase columns of an import table. Locate
 * tries the names in the template's batch import settings, then the "$BatchID" and "$PhaseID"
 * headers, and then an asker if one is set; on success it changes the column types in the table it
 * was given. If one column holds both identifiers, NeedsSplit is true after Locate, and
 * SplitCombinedColumn then puts two columns in its place. StoreInTemplate writes the outcome back
 * as settings for later imports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"

namespace {

// A names row, then data rows; the last row is excluded.
OzmiraSpreadSheet Table(const std::vector<std::vector<const char*>>& rows) {
  // The first row sets the width, so no later row may be longer. At least two rows are needed:
  // with one, the names row would itself become the excluded row. Cells are addressed from 1,
  // column before row, while the type lists count from 0.
  OzmiraSpreadSheet table;
  table.SetDataSize(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table.SetCellText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
  table.mRowTypes.assign(rows.size(), DataRow);
  table.mRowTypes.front() = PrimaryVarID;
  table.mRowTypes.back() = ExcludedRow;
  // All columns start with the same type, so any other type seen later was set by the locator.
  table.mColumnTypes.assign(rows.front().size(), ContinuousX);
  return table;
}

std::vector<std::string> Row(const OzmiraSpreadSheet& table, int row) {
  std::vector<std::string> out;
  // Asks the table for its current width, so the extra column after a split is included.
  for (int c = 1; c <= table.ColumnCount(); ++c) out.emplace_back(table.GetStringValue(c, row));
  return out;
}

TEST(BatchPhaseColumnLocator, CombinedColumnOfTheTemplateIsSplitAfterItself) {
  OzmiraSpreadSheet table = Table({{"Time", "BP", "X"},
                                   {"1", "B01P1", "0.5"},
                                   {"2", "B01P2", "0.6"},
                                   {"3", "B02P1", "0.7"},
                                   {"4", "B09P9", "0.8"}});
  TemplateConfiguration settings;
  // The names of the batch and phase columns, then start and length of each part. From "B01P1", 0
  // and 3 cut "B01"; 3 and -1 cut the rest, "P1".
  settings.batchImportSettings = {"BP", "BP", 0, 3, 3, -1};
  BatchPhaseColumnLocator locator(2, table);
  ASSERT_TRUE(locator.Locate(settings));
  EXPECT_EQ(locator.combinedColumnName, "BP");
  ASSERT_TRUE(locator.NeedsSplit());
  locator.SplitCombinedColumn();
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"Time", "$BatchID", "$PhaseID", "X"}));
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"1", "B01", "P1", "0.5"}));
  EXPECT_EQ(Row(table, 4), (std::vector<std::string>{"3", "B02", "P1", "0.7"}));
  // An excluded row gets no parts.
  EXPECT_EQ(Row(table, 5), (std::vector<std::string>{"4", "", "", "0.8"}));
  EXPECT_EQ(table.GetColumnType(2), BatchID);
  EXPECT_EQ(table.GetColumnType(3), PhaseID);
  // X moved from column 3 to 4 and took its type along, as one column became two.
  EXPECT_EQ(table.GetColumnType(4), ContinuousX);
  EXPECT_EQ(locator.batchColumn, 2);
  EXPECT_EQ(locator.phaseColumn, 3);

  TemplateConfiguration stored;
  locator.StoreInTemplate(stored);
  // The stored names are those of the combined column, not of the two new ones, so the next table
  // with a "BP" column can be split the same way.
  EXPECT_EQ(stored.batchImportSettings, (TemplateBatchImportSettings{"BP", "BP", 0, 3, 3, -1}));
}

TEST(BatchPhaseColumnLocator, TemplateNamesMatchExactlyAndHeadersInAnyCase) {
  OzmiraSpreadSheet table = Table({{"$batchid", "x", "$PHASEID"}, {"B1", "1", "P1"}, {"B2", "2", "P2"}});
  TemplateConfiguration settings;
  // "$BATCHID" is not the column "$batchid" for the template, but the
  // header search finds both columns.
  settings.batchImportSettings = {"$BATCHID", "$PhaseId", 0, -1, 0, -1};
  BatchPhaseColumnLocator locator(3, table);
  ASSERT_TRUE(locator.Locate(settings));
  EXPECT_EQ(locator.batchColumn, 1);
  EXPECT_EQ(locator.phaseColumn, 3);
  // Batch and phase were found in two separate columns, so there is no combined name and nothing
  // to split.
  EXPECT_TRUE(locator.combinedColumnName.IsEmpty());
  EXPECT_FALSE(locator.NeedsSplit());
  EXPECT_EQ(table.GetColumnType(1), BatchID);
  EXPECT_EQ(table.GetColumnType(3), PhaseID);
}

TEST(BatchPhaseColumnLocator, UnexplainedTablesAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    std::vector<std::vector<const char*>> rows;
    int phases;
  } cases[] = {
      {"no identifier column", {{"a", "b"}, {"1", "2"}}, 2},
      {"batch header without the phase header", {{"$BatchID", "b"}, {"B1", "2"}}, 2},
  };
  for (const Case& c : cases) {
    OzmiraSpreadSheet table = Table(c.rows);
    // Taken before Locate, to show that a refusal changes no type, even in the second case, where
    // the batch header alone is present.
    const std::vector<int> before = table.mColumnTypes;
    BatchPhaseColumnLocator locator(c.phases, table);
    EXPECT_FALSE(locator.Locate(TemplateConfiguration())) << c.name;
    EXPECT_EQ(table.mColumnTypes, before) << c.name;

    // The user's choice settles it.
    BatchPhaseColumnLocator asked(c.phases, table);
    // Stands in for the dialog: it fills in the columns, counted from 1, and returns true to
    // accept. With two phases expected, it must be asked for the phase as well.
    asked.SetAsker([](const OzmiraSpreadSheet&, bool showPhase, BatchPhaseChoice& choice) {
      EXPECT_TRUE(showPhase);
      choice.batchColumn = 1;
      choice.phaseColumn = 2;
      return true;
    });
    EXPECT_TRUE(asked.Locate(TemplateConfiguration())) << c.name;
    EXPECT_EQ(table.GetColumnType(1), BatchID) << c.name;
    EXPECT_EQ(table.GetColumnType(2), PhaseID) << c.name;
  }
}

TEST(BatchPhaseColumnLocator, WithoutPhasesOnlyTheBatchIsLookedForAndStored) {
  OzmiraSpreadSheet table = Table({{"x", "$BatchID"}, {"1", "B1"}, {"2", "B2"}});
  BatchPhaseColumnLocator locator(1, table);
  ASSERT_TRUE(locator.Locate(TemplateConfiguration()));
  EXPECT_EQ(locator.batchColumn, 2);
  EXPECT_EQ(locator.phaseColumn, -1);
  EXPECT_EQ(table.GetColumnType(1), ContinuousX);
  TemplateConfiguration stored;
  // Planted to show that storing a result without phases clears an earlier phase column.
  stored.batchImportSettings.phaseColumn = "old";
  locator.StoreInTemplate(stored);
  EXPECT_EQ(stored.batchImportSettings.batchColumn, "$BatchID");
  EXPECT_EQ(stored.batchImportSettings.phaseColumn, "");
  EXPECT_EQ(stored.batchImportSettings.phaseStart, 0);
}

// A length of 0 or below takes the rest of the text and one too large stops at its end. A start at
// or past the end gives an empty part, and a negative start counts as 0: -99 with length 2 gives
// "B0".
TEST(BatchPhaseColumnLocator, PartsAreCutWithinTheTextAndGuessedFromTheFirstChange) {
  struct Case {
    const char* text;
    int start, length;
    const char* part;
  } cases[] = {
      {"B01P1", 0, 3, "B01"}, {"B01P1", 3, -1, "P1"}, {"B01P1", 3, 0, "P1"}, {"B01P1", 5, 2, ""},
      {"B01P1", 9, 1, ""},    {"B01P1", 1, 99, "01P1"}, {"B01P1", -99, 2, "B0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(CutIdentifierPart(c.text, c.start, c.length)), c.part) << c.text << " " << c.start;

  // The first two texts are equal and tell nothing. "B01P1" and "B01P2" first differ at position
  // 4, so the batch part is the four characters "B01P" and the phase part the one after them.
  OzmiraSpreadSheet table = Table({{"BP"}, {"B01P1"}, {"B01P1"}, {"B01P2"}, {"B02P1"}});
  BatchPhaseChoice choice;
  GuessIdParts(table, 1, choice);
  EXPECT_EQ(choice.batchStart, 0);
  EXPECT_EQ(choice.batchLength, 4);
  EXPECT_EQ(choice.phaseStart, 4);
  EXPECT_EQ(choice.phaseLength, 1);
}

}  // namespace
