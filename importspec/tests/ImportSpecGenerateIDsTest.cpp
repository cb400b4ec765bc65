// Generated variable and observation identifiers.
#include <gtest/gtest.h>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "importspec/tests/ImportSpecTestSupport.h"

// Writes generated identifiers into small in-memory tables and compares the cells afterwards.
// Roles decide which cells are filled: each test sets them on the specification first, then
// generates along one row or one column. The table takes its size as columns, then rows, while the
// specification takes rows, then columns.
typedef ImportSpec S;

TEST(ImportSpecGenerateIDs, VariableCountersPerKindAndOnlyTheSpecificationsColumns) {
  struct Case {
    bool numbersOnly;
    std::vector<std::string> expected;
  };
  // Data, YVariable and Qualitative share one counter, so columns 2, 3, 5 and 9 get 1 to 4.
  // Numbers-only drops the prefix from these alone; Time_1 stays.
  const Case cases[] = {
      {false, {"", "Var_1", "Var_2", "Time_1", "Var_3", "Maturity_1", "", "", "Var_4", ""}},
      {true, {"", "1", "2", "Time_1", "3", "Maturity_1", "", "", "4", ""}},
  };
  for (const Case& c : cases) {
    MemorySpreadsheetData sheet(10, 2);
    // The specification knows nine of the ten columns.
    S spec(2, 9);
    const S::RowColType roles[] = {S::PrimaryObsID, S::Data,   S::Data,    S::Time,    S::YVariable,
                                   S::Maturity,     S::BatchID, S::BatchCondition, S::Qualitative};
    for (int k = 0; k < 9; ++k) spec.SetCol(k + 1, roles[k], false, false);
    spec.GeneratePrimaryVarIDs(sheet, 1, c.numbersOnly);
    for (int col = 1; col <= 10; ++col)
      EXPECT_EQ(sheet.Text(col, 1), c.expected[static_cast<std::size_t>(col - 1)]) << col;
  }
}

TEST(ImportSpecGenerateIDs, ObservationNumbersGoAroundTheProject) {
  MemoryProject project;
  project.observations.Add(new ObservationInfo(CString("2")), nullptr);
  project.observations.Add(new ObservationInfo(CString("3")), nullptr);
  MemorySpreadsheetData sheet(2, 6);
  sheet.Set(1, 3, "keep");
  S spec(6, 2);
  spec.SetRow(1, S::PrimaryVarID, false);
  spec.SetRow(3, S::Excluded, false);
  // Row 2 gets 1. Row 4 would be 2, but the project holds 2 and 3, so it gets 4.
  spec.GeneratePrimaryObsIDs(sheet, 1, &project);
  const std::vector<std::string> expected = {"", "1", "keep", "4", "5", "6"};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(sheet.Text(1, r), expected[static_cast<std::size_t>(r - 1)]) << r;

  MemorySpreadsheetData plain(2, 3);
  S fewer(2, 2);
  // A null project reserves no numbers, so counting starts at 1.
  fewer.GeneratePrimaryObsIDs(plain, 2, nullptr);
  EXPECT_EQ(plain.Text(2, 1), "1");
  EXPECT_EQ(plain.Text(2, 2), "2");
  EXPECT_EQ(plain.Text(2, 3), "");
}
