// Excel 2007 workbooks: files of openpyxl and xlsxwriter read as openpyxl
// reads them, the sheet choice and the merge of several sheets, typed
// cells, and damaged or hostile archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/excel/Excel2007File.h"
#include "fileimport/tests/ExcelTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/locale/Locales.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

using exceltest::ChoiceBytes;
using exceltest::ExpectReferenceCells;
using exceltest::SheetDialogUi;
using exceltest::StoredOptions;
using importtest::DataPath;
using importtest::TempFolder;

std::string XlsxPath(const std::string& name) { return DataPath("excel/" + name); }

// Opens and reads a workbook; the status of the first step that failed.
int ReadXlsx(Excel2007File& reader, const std::string& path, MemorySpreadsheetData& table,
             OvImportOpenOptions* options = nullptr) {
  if (const int status = reader.Open(true, path.c_str(), options)) return status;
  return reader.Read(&table);
}

TEST(Excel2007File, WorkbooksOfOtherWritersReadAsOpenpyxlReadsThem) {
  const struct {
    const char* file;
    const char* cells;
  } cases[] = {
      {"openpyxl_chart.xlsx", "excel/openpyxl_chart.cells"},
      {"xlsxwriter_inline.xlsx", "excel/xlsxwriter_inline.cells"},
      // The archive's workbook part, not the upper-case extension, tells the variant.
      {"DATA.XLSX", "excel/openpyxl_chart.cells"},
      // Dates in built-in formats and in the writers' own, beside formats of
      // numbers whose letters are literal text.
      {"formats.openpyxl.xlsx", "excel/formats.openpyxl.xlsx.cells"},
      {"formats.xlsxwriter.xlsx", "excel/formats.xlsxwriter.xlsx.cells"},
      {"formats.ssconvert.xlsx", "excel/formats.ssconvert.xlsx.cells"},
      // Days counted from 1904 (workbookPr date1904).
      {"dates1904.openpyxl.xlsx", "excel/dates1904.openpyxl.xlsx.cells"},
      {"dates1904.xlsxwriter.xlsx", "excel/dates1904.xlsxwriter.xlsx.cells"},
      // The values the files store for their formulas.
      {"formulas.openpyxl.xlsx", "excel/formulas.openpyxl.xlsx.cells"},
      {"formulas.xlsxwriter.xlsx", "excel/formulas.xlsxwriter.xlsx.cells"},
      {"formulas.ssconvert.xlsx", "excel/formulas.ssconvert.xlsx.cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SheetDialogUi ui;
    Excel2007File reader;
    MemorySpreadsheetData table;
    StoredOptions options;
    ASSERT_EQ(ReadXlsx(reader, XlsxPath(c.file), table, options.Get()), 0);
    EXPECT_FALSE(reader.IsBinaryVariant());
    ExpectReferenceCells(table, c.cells);
    // One worksheet: no dialog and nothing written into the options.
    EXPECT_EQ(ui.calls, 0);
    EXPECT_EQ(options.Get()->length, 0);
  }
}

// Formulas whose results the file does not hold are named in the reader's
// warning, with the first such cell and what the user can do.
TEST(Excel2007File, FormulasWithoutComputedValuesAreNamedInTheWarning) {
  const struct {
    const char* file;
    const char* warning;  // "" for none
  } cases[] = {
      {"formulas.openpyxl.xlsx",
       "The file holds formulas without computed values: 6 formula cells (the first is D2 of sheet \"Sheet\") hold "
       "no value and are read as empty.\nOpen the file in a spreadsheet program and save it there to store the "
       "computed values, then import it again."},
      {"formulas.xlsxwriter.xlsx",
       "The file holds formulas whose values no spreadsheet program has computed: it asks to be calculated when it "
       "is opened, and the values stored for 6 formula cells (the first is D2 of sheet \"Sheet1\") need not be "
       "their results.\nOpen the file in a spreadsheet program and save it there to store the computed values, then "
       "import it again."},
      {"formulas.ssconvert.xlsx", ""},  // computed by the program that saved it
      {"formats.openpyxl.xlsx", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Excel2007File reader;
    MemorySpreadsheetData table;
    ASSERT_EQ(ReadXlsx(reader, XlsxPath(c.file), table), 0);
    EXPECT_EQ(std::string(reader.GetWarningMessage()), c.warning);
  }
}

TEST(Excel2007File, ChartsheetIsNotListedAndTheWorksheetIsFoundThroughTheRelationships) {
  Excel2007File reader;
  ASSERT_EQ(reader.Open(true, XlsxPath("openpyxl_chart.xlsx").c_str(), nullptr), 0);
  EXPECT_EQ(reader.GetSheetNames(), std::vector<std::string>{"Data"});
  // Without spans the width still comes from the dimension and the cells.
  MemorySpreadsheetData table;
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(table.GetNumberOfColumns(), 7);
  EXPECT_EQ(table.GetNumberOfRows(), 7);
}

TEST(Excel2007File, SheetPartsOutOfListOrderAndAHiddenSheetReadTheirOwnCells) {
  for (const int sheet : {0, 1}) {
    Excel2007File reader;
    MemorySpreadsheetData table;
    StoredOptions options("1", sheet);
    ASSERT_EQ(ReadXlsx(reader, XlsxPath("hand_order.xlsx"), table, options.Get()), 0);
    EXPECT_EQ(reader.GetSheetNames(), (std::vector<std::string>{"Hidden", "Visible"}));
    EXPECT_EQ(table.Text(1, 1), sheet == 0 ? "1" : "2");
  }
}

TEST(Excel2007File, CellsByTypeAndStyle) {
  Excel2007File reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("hand_typed.xlsx"), table), 0);
  // The dimension A1:AD6 is wider than any cell.
  EXPECT_EQ(table.GetNumberOfColumns(), 30);
  EXPECT_EQ(table.GetNumberOfRows(), 6);
  const struct {
    int column, row;
    std::string text;
  } cells[] = {
      {2, 2, "TRUE"}, {3, 2, "FALSE"},
      {4, 2, ""},  // an error value
      {3, 5, "two"},  // shared string 2 at C5
      {1, 5, ""},     // a shared-string index beyond the table
      {2, 5, IEEEDate_2_string(43831).GetString()},  // number format 14: a date
      {1, 6, IEEEDate_2_string(43831).GetString()},  // number format 45 (mm:ss): a time
      {2, 6, "7.5"},                                 // a style beyond the cell formats
      {3, 6, "in"},                                  // an inline string keeps its text
      {28, 6, "f"},                                  // a formula's text result keeps its text
  };
  for (const auto& c : cells) EXPECT_EQ(table.Text(c.column, c.row), c.text) << c.column << "," << c.row;
}

// A workbook writes its numbers with a decimal point; a reader whose
// numeric locale has a decimal comma keeps a date cell's time of day.
TEST(Excel2007File, ADateCellKeepsItsTimeOfDayUnderADecimalComma) {
  if (!Locales::HasCommaRuntimeLocale() && commalocale::CommaLocaleName().empty())
    GTEST_SKIP() << "no locale with a decimal comma on this system";
  Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  Excel2007File reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("hand_time.xlsx"), table), 0);
  ASSERT_NE(IEEEDate_2_string(43831.75), IEEEDate_2_string(43831));
  EXPECT_EQ(table.Text(2, 5), IEEEDate_2_string(43831.75).GetString());
  EXPECT_EQ(table.Text(2, 6), "7.5") << "a number that is no date keeps its text";
}

TEST(Excel2007File, SheetsSideBySideStartAfterTheWidestSheetSoFar) {
  Excel2007File reader;
  MemorySpreadsheetData table;
  StoredOptions options("0,0,1,2", -1);
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("hand_widths.xlsx"), table, options.Get()), 0);
  EXPECT_FALSE(reader.GetMergeAboveAndBelow());
  // Widths 5, 3 and 4 start at columns 1, 6 and 11; 9 and 10 stay empty.
  EXPECT_EQ(table.Text(1, 1), "101");
  EXPECT_EQ(table.Text(5, 2), "205");
  EXPECT_EQ(table.Text(6, 1), "101");
  EXPECT_EQ(table.Text(8, 2), "203");
  EXPECT_FALSE(table.IsSet(9, 1));
  EXPECT_FALSE(table.IsSet(10, 2));
  EXPECT_EQ(table.Text(11, 1), "101");
  EXPECT_EQ(table.Text(14, 2), "204");
  EXPECT_EQ(table.GetNumberOfColumns(), 14);
  EXPECT_EQ(table.GetNumberOfRows(), 2);
}

TEST(Excel2007File, SheetsAboveAndBelowFollowTheLastRowOfTheSheetBefore) {
  Excel2007File reader;
  MemorySpreadsheetData table;
  StoredOptions options("1,0,1", -1);
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("hand_heights.xlsx"), table, options.Get()), 0);
  EXPECT_EQ(table.Text(2, 10), "1002");
  EXPECT_EQ(table.Text(1, 11), "101");
  EXPECT_EQ(table.Text(2, 17), "702");
  EXPECT_EQ(table.GetNumberOfRows(), 17);
  EXPECT_EQ(table.GetNumberOfColumns(), 2);
}

TEST(Excel2007File, StoredChoices) {
  const struct {
    std::string text;
    int index;
    std::vector<int> selected;
    bool merge;
    int status;
  } cases[] = {
      {"0,0,2", -1, {0, 2}, false, 0},
      {"1,2", -1, {2}, true, 0},
      {"anything", 1, {1}, false, 0},  // the index wins over the list
      {"1", -1, {0}, true, 0},         // a bare digit is the first sheet
      {"1,0,7", -1, {}, true, Excel2007File::StatusOpenFailed},  // no such sheet any more
      {"1,x", -1, {}, true, Excel2007File::StatusOpenFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SheetDialogUi ui;
    Excel2007File reader;
    StoredOptions options(c.text, c.index);
    EXPECT_EQ(reader.Open(true, XlsxPath("hand_widths.xlsx").c_str(), options.Get()), c.status);
    EXPECT_EQ(ui.calls, 0);
    if (c.status != 0) continue;
    EXPECT_EQ(reader.GetSelectedSheets(), c.selected);
    EXPECT_EQ(reader.GetMergeAboveAndBelow(), c.merge);
  }
  // Bytes that end inside the record.
  Excel2007File reader;
  StoredOptions shortOptions;
  shortOptions.SetBytes(ChoiceBytes("1,0", -1).substr(0, 6));
  EXPECT_EQ(reader.Open(true, XlsxPath("hand_widths.xlsx").c_str(), shortOptions.Get()),
            Excel2007File::StatusOpenFailed);
}

TEST(Excel2007File, TheDialogChoiceIsKeptInEmptyOptions) {
  SheetDialogUi ui;
  ui.answerChecked = {2, 0};
  ui.answerOption = 1;
  StoredOptions options;
  std::string written;
  {
    Excel2007File reader;
    ASSERT_EQ(reader.Open(true, XlsxPath("hand_widths.xlsx").c_str(), options.Get()), 0);
    EXPECT_EQ(ui.calls, 1);
    EXPECT_EQ(ui.shownTitle, "Select Excel Worksheet");
    EXPECT_EQ(ui.shownItems, (std::vector<std::string>{"five", "three", "four"}));
    EXPECT_EQ(ui.shownOptions, (std::vector<std::string>{"Merge above and below", "Merge side by side"}));
    EXPECT_EQ(ui.presetChecked, std::vector<int>{0});
    EXPECT_EQ(ui.presetOption, 0);
    EXPECT_EQ(reader.GetSelectedSheets(), (std::vector<int>{2, 0}));
    EXPECT_FALSE(reader.GetMergeAboveAndBelow());
    written = options.Written();
  }
  EXPECT_EQ(written, ChoiceBytes("0,2,0", -1));
  // Opened again with the kept choice: no dialog, the same selection.
  StoredOptions kept;
  kept.SetBytes(written);
  Excel2007File again;
  ASSERT_EQ(again.Open(true, XlsxPath("hand_widths.xlsx").c_str(), kept.Get()), 0);
  EXPECT_EQ(ui.calls, 1);
  EXPECT_EQ(again.GetSelectedSheets(), (std::vector<int>{2, 0}));

  ui.ok = false;
  Excel2007File cancelled;
  EXPECT_EQ(cancelled.Open(true, XlsxPath("hand_widths.xlsx").c_str(), nullptr), 4);
}

TEST(Excel2007File, FailuresGiveTheReadersStatus) {
  TempFolder folder;
  const std::string notZip = folder.Write("plain.xlsx", "a,b\n1,2\n");
  const std::string noWorkbook = XlsxPath("hand_typed.xlsx");
  const struct {
    std::string path;
    int status;
    const char* message;
  } cases[] = {
      // A workbook that does not open says why.
      {XlsxPath("truncated.xlsx"), Excel2007File::StatusOpenFailed,
       "Unable to open Excel file. The file is not a complete zip archive, which an Excel 2007 workbook is."},
      {notZip, Excel2007File::StatusOpenFailed,
       "Unable to open Excel file. The file is not a complete zip archive, which an Excel 2007 workbook is."},
      {(folder.Path() / "missing.xlsx").string(), Excel2007File::StatusOpenFailed,
       "Unable to open Excel file. The file does not exist."},
      {folder.Write("zip.xlsx", std::string("PK\x05\x06", 4) + std::string(18, '\0')), Excel2007File::StatusOpenFailed,
       "Unable to open Excel file. The archive holds no workbook (xl/workbook.xml or xl/workbook.bin)."},
      {XlsxPath("hand_xxe.xlsx"), Excel2007File::StatusCorrupt, "External entities are not allowed"},
      {XlsxPath("hand_nested.xlsx"), Excel2007File::StatusCorrupt, "entity expansions"},
      {XlsxPath("hand_empty.xlsx"), Excel2007File::StatusNoData, "The sheet(s) contains no data."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Excel2007File reader;
    MemorySpreadsheetData table;
    StoredOptions options("1,0,1", -1);
    EXPECT_EQ(ReadXlsx(reader, c.path, table, options.Get()), c.status);
    EXPECT_EQ(reader.GetStatus(), c.status);
    char message[512];
    reader.GetErrorMessage(message, sizeof message);
    EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
    // Nothing an entity could have brought in reached the table.
    EXPECT_FALSE(table.IsSet(1, 1));
  }
  Excel2007File writer;
  EXPECT_EQ(writer.Open(false, XlsxPath("hand_typed.xlsx").c_str(), nullptr), 3);
}

TEST(Excel2007File, ColumnReferences) {
  const struct {
    const char* reference;
    int column;
  } cases[] = {{"A1", 1}, {"Z9", 26}, {"AA1", 27}, {"AB12", 28}, {"XFD1", 16384}, {"XFE1", 0}, {"12", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(Excel2007File::GetColumnIndex(c.reference), c.column) << c.reference;
}

TEST(Excel2007File, BinaryWorkbookCells) {
  OvSetAppName("Ozmira");
  Excel2007File reader;
  MemorySpreadsheetData table;
  StoredOptions options("1,0,1", -1);
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("binary.xlsb"), table, options.Get()), 0);
  EXPECT_TRUE(reader.IsBinaryVariant());
  // The hidden sheet is not offered; the third sheet is read from its own
  // part although its part number is 2.
  EXPECT_EQ(reader.GetSheetNames(), (std::vector<std::string>{"First", "Third"}));
  const struct {
    int column, row;
    std::string text;
  } cells[] = {
      {1, 1, "7"},  // RK with a flag in the style word's high byte: cell format 5
      {2, 1, "#N/A"}, {3, 1, "Unknown error code"},
      {1, 2, "TRUE"}, {2, 2, "2.75"}, {3, 2, "one \xE2\x82\xAC"},
      {1, 3, "formula text"}, {2, 3, IEEEDate_2_string(43831).GetString()},
      {3, 3, "1.5"},  // "[Red]0.00" is no date
      {1, 4, IEEEDate_2_string(43831.25).GetString()}, {2, 4, "inline \xC3\xA9"}, {3, 4, "FALSE"},
      {1, 5, "#DIV/0!"}, {2, 5, ""}, {3, 10, "10"},
      {1, 11, "99"}, {6, 14, "36"},  // the third sheet below the first's 10 rows
  };
  for (const auto& c : cells) EXPECT_EQ(table.Text(c.column, c.row), c.text) << c.column << "," << c.row;
  EXPECT_EQ(table.GetNumberOfColumns(), 6);
  EXPECT_EQ(table.GetNumberOfRows(), 14);
  EXPECT_STREQ(reader.GetWarningMessage(),
               "3 record(s) was found that Ozmira doesn't know how to read.\nThese can be web-links, drawings, "
               "formulas or other type of data that isn't\ninteresting for Ozmira.\n");
}

TEST(Excel2007File, BinarySheetsSideBySideAndAlone) {
  {
    Excel2007File reader;
    MemorySpreadsheetData table;
    StoredOptions options("0,0,1", -1);
    ASSERT_EQ(ReadXlsx(reader, XlsxPath("binary.xlsb"), table, options.Get()), 0);
    EXPECT_EQ(table.Text(4, 1), "99");
    EXPECT_EQ(table.Text(9, 4), "36");
    EXPECT_EQ(table.GetNumberOfColumns(), 9);
    EXPECT_EQ(table.GetNumberOfRows(), 10);
  }
  Excel2007File reader;
  MemorySpreadsheetData table;
  StoredOptions options("1", 1);
  ASSERT_EQ(ReadXlsx(reader, XlsxPath("binary.xlsb"), table, options.Get()), 0);
  EXPECT_EQ(table.Text(1, 1), "99");
  EXPECT_EQ(table.GetNumberOfRows(), 4);
  EXPECT_NE(std::string(reader.GetWarningMessage()).find("1 record(s)"), std::string::npos);
}

TEST(Excel2007File, DamagedBinaryWorkbooksAreCorrupt) {
  for (const char* name : {"binary_badsst.xlsb", "binary_nodata.xlsb", "binary_overrun.xlsb"}) {
    SCOPED_TRACE(name);
    Excel2007File reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadXlsx(reader, XlsxPath(name), table), Excel2007File::StatusCorrupt);
  }
}

TEST(Excel2007File, BinaryFormatsAndErrorCodes) {
  const struct {
    const char* format;
    bool date;
  } formats[] = {{"[Red]0.00", false}, {"0.00", false}, {"General", false}, {"\"days\" 0", false},
                 {"yyyy-mm-dd", true}, {"[h]:mm", true},  {"0.00 h", false},    {"\\d0", false}};
  for (const auto& f : formats) EXPECT_EQ(Excel2007File::IsDateFormat(f.format), f.date) << f.format;
  const struct {
    int code;
    const char* text;
  } errors[] = {{0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"}, {0x1D, "#NAME?"},
                {0x24, "#NUM!"},   {0x2A, "#N/A"},    {0x00, "Unknown error code"}};
  for (const auto& e : errors) EXPECT_STREQ(Excel2007File::GetErrorString(e.code), e.text);
}

}  // namespace
