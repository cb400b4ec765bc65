/*
 * Checks ScrollWorksheetInterface without a window: how values are formatted, which typed text is
 * accepted, and how scrolling and structure changes move the data. The constructor's numbers are
 * the label rows, the label columns and the precision, and the cells after the labels hold the
 * values. Each test sets a size first, since a new sheet consists of little more than its labels,
 * and then reads the cells back as text through ScrollAt.
 */
#include <gtest/gtest.h>

#include <string>

#include "worksheet/scrolling/ScrollWorksheetInterface.h"

namespace {
// Makes a std::string, so that the expectations compare characters and not pointers.
std::string ScrollAt(ScrollWorksheetInterface& s, int c, int r) { return static_cast<const char*>(s.GetData(c, r)); }
}  // namespace

TEST(ScrollWorksheetInterface, ValuesShowWithTheirColumnsPrecision) {
  ScrollWorksheetInterface sheet("stream", 1, 1, 2);
  EXPECT_EQ(sheet.GetCols(), 1);
  EXPECT_EQ(sheet.GetRows(), 1);
  sheet.SetSize(1, 6);
  EXPECT_EQ(sheet.GetCols(), 1) << "not beyond the label block: ignored";
  sheet.SetSize(4, 6);
  ASSERT_EQ(sheet.GetCols(), 4);
  ASSERT_EQ(sheet.GetRows(), 6);
  // A data cell without a value shows dashes.
  EXPECT_EQ(ScrollAt(sheet, 2, 2), "---");
  sheet.SetCellValue(2, 2, "3.14159");
  EXPECT_EQ(ScrollAt(sheet, 2, 2), "3.14");
  sheet.SetCellValue(3, 2, "3.14159");
  sheet.SetPrecision(3, -1);
  // The value was set while two decimals were in force and still shows 3.1416 now, so precision
  // applies when the cell is read and not when it is stored.
  EXPECT_EQ(ScrollAt(sheet, 3, 2), "3.1416");
  EXPECT_EQ(sheet.GetPrecision(3), -1);
  // Column -1 sets the precision of all columns, including column 3, which had its own.
  sheet.SetPrecision(-1, 1);
  EXPECT_EQ(ScrollAt(sheet, 3, 2), "3.1");
  EXPECT_EQ(ScrollAt(sheet, 2, 2), "3.1");
  sheet.SetCellValue(1, 3, "label");
  EXPECT_EQ(ScrollAt(sheet, 1, 3), "label");
}

TEST(ScrollWorksheetInterface, TypedTextIsRefusedInDataCells) {
  ScrollWorksheetInterface sheet("stream", 1, 1, 0);
  sheet.SetSize(3, 3);
  EXPECT_FALSE(sheet.UserChangedData(2, 2, "x"));
  EXPECT_EQ(ScrollAt(sheet, 2, 2), "---");
  EXPECT_TRUE(sheet.UserChangedData(2, 2, "5"));
  EXPECT_EQ(ScrollAt(sheet, 2, 2), "5");
  // Column 1 holds labels, so the number check does not apply to it.
  EXPECT_TRUE(sheet.UserChangedData(1, 2, "any label"));
}

TEST(ScrollWorksheetInterface, ScrollingMovesRowsUpAndClearsTheBottom) {
  ScrollWorksheetInterface sheet("stream", 1, 1, 0);
  sheet.SetSize(2, 6);
  for (int j = 0; j < 5; ++j) {
    sheet.SetCellValue(2, 2 + j, std::to_string(10 * (j + 1)).c_str());
    sheet.SetCellValue(1, 2 + j, ("t" + std::to_string(j + 1)).c_str());
  }
  // Row 2 now shows what row 4 held, 30 and t3. The two freed rows at the bottom show dashes in
  // the value column and empty text in the label column.
  sheet.Scroll(2);
  const char* values[] = {"30", "40", "50", "---", "---"};
  const char* labels[] = {"t3", "t4", "t5", "", ""};
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(ScrollAt(sheet, 2, 2 + j), values[j]) << j;
    EXPECT_EQ(ScrollAt(sheet, 1, 2 + j), labels[j]) << j;
  }
  // New values land in the freed rows.
  sheet.SetCellValue(2, 5, "60");
  EXPECT_EQ(ScrollAt(sheet, 2, 5), "60");
  // A count beyond the five data rows clears them all.
  sheet.Scroll(100);
  for (int r = 2; r <= 6; ++r) EXPECT_EQ(ScrollAt(sheet, 2, r), "---");
}

TEST(ScrollWorksheetInterface, StructureChangesKeepTheValuesInPlace) {
  ScrollWorksheetInterface sheet("stream", 1, 2, 0);
  sheet.SetSize(10, 4);
  for (int c = 3; c <= 10; ++c) sheet.SetCellValue(c, 2, std::to_string(c).c_str());
  // The count is cut at the last column: deleting 100 from column 5 leaves 4 of the 10.
  sheet.DeleteColumn(5, 100);
  EXPECT_EQ(sheet.GetCols(), 4);
  EXPECT_EQ(ScrollAt(sheet, 4, 2), "4");
  sheet.DeleteColumn(2, 1);
  EXPECT_EQ(sheet.GetCols(), 4) << "label columns stay";
  // The new columns go in before column 4, so its value moves to column 6 and column 4 starts
  // empty.
  sheet.AddColumn(4, 2);
  EXPECT_EQ(ScrollAt(sheet, 4, 2), "---");
  EXPECT_EQ(ScrollAt(sheet, 6, 2), "4");
  sheet.SetCellValue(3, 3, "33");
  sheet.Scroll(1);  // row 3 is now row 2
  // Inserting after a scroll must follow the rows as they are shown: 33 moves from row 2 to row 3,
  // and deleting the new row brings it back.
  sheet.AddRow(2, 1);
  EXPECT_EQ(ScrollAt(sheet, 3, 2), "---");
  EXPECT_EQ(ScrollAt(sheet, 3, 3), "33");
  sheet.DeleteRow(2, 1);
  EXPECT_EQ(ScrollAt(sheet, 3, 2), "33");
  EXPECT_EQ(sheet.GetRows(), 4);
}
