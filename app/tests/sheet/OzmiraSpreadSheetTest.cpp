#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/sheet/PlotStyleItem.h"
#include "app/sheet/SpreadsheetCell.h"
#include "utilities/strings/OvString.h"
#include "SheetTestSupport.h"

namespace {

using sheettest::MakeSheet;
typedef std::vector<CString> Texts;

TEST(SpreadsheetCellTest, FormatCellValue) {
  const struct {
    const char* text;  // null: a number cell
    float value;
    bool parse;
    const char* shown;
  } cases[] = {
      {nullptr, -99.0f, true, ""},
      {nullptr, -99.0f, false, ""},
      {" 1.50 ", 0, true, "1.5"},
      {" 1.50 ", 0, false, "1.50"},
      {"0042", 0, true, "42"},
      {"0042", 0, false, "0042"},
      {"abc", 0, true, "abc"},
      {"-99", 0, true, "-99"},  // a text of -99 is shown as the text gives it
      {nullptr, 0.1f, false, "0.1"},
      {nullptr, 1234567.8f, false, "1234568"},
      {nullptr, 123456.7f, false, "123456.7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "number");
    SpreadsheetCell cell;
    if (c.text)
      cell.SetText(c.text);
    else
      cell.SetValue(c.value);
    EXPECT_EQ(CString(c.shown), FormatCellValue(cell, c.parse));
  }
  SpreadsheetCell empty;
  EXPECT_EQ(CString(), FormatCellValue(empty, true));
}

// Texts of numbers are kept packed beside their number: each must read back
// exactly as written and read as the number the text parser gives, also
// after copies and moves; texts beyond the packed form stay plain texts.
TEST(SpreadsheetCellTest, NumericTextsReadBackAsWrittenAndParseAsTheParserDoes) {
  const char* texts[] = {"-12.50", "0042", ".5", "5.", "-0", "-.25", "0", "10.75650", "123456789012345",
                         "99999999.9999999", "0.000000000000001", "-99", "16777217", "0.1", "3.4028235",
                         "1234567890123456", "1e5", "+3", "1,5", "-", ".", "--1", "1.2.3", "12a", "0x10",
                         // Names, short and long, beside numbers too long to pack.
                         "O1", "Obs1234567", "nan", "inf", "e5", "x1.5", "\xC3\xA9" "1", ",5", "+.5", "1,5e3",
                         "12345678901234567890", "-1.234567890123456789", ",,", "+", "Inf1234567"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    SpreadsheetCell cell;
    cell.SetText(text);
    EXPECT_TRUE(cell.HasText());
    EXPECT_EQ(CString(text), cell.GetText());
    EXPECT_EQ(CString(text), FormatCellValue(cell, false));
    float expected = 0.0f;
    const bool parses = OvString::ToFloat(text, expected);
    const float number = cell.GetNumber();
    if (parses) {
      EXPECT_EQ(expected, number);
      EXPECT_EQ(std::signbit(expected), std::signbit(number));
    } else {
      EXPECT_TRUE(std::isnan(number));
    }
    // A cell said not to read below zero never does (-0 included).
    if (!cell.MayReadBelowZero()) {
      EXPECT_FALSE(std::signbit(number));
    }
    EXPECT_TRUE(cell.MayReadBelowZero() || text[0] != '-');
    const SpreadsheetCell copy(cell);
    SpreadsheetCell moved(std::move(cell));
    EXPECT_EQ(CString(text), copy.GetText());
    EXPECT_EQ(CString(text), moved.GetText());
    EXPECT_TRUE(cell.IsEmpty());
  }
}

// Texts of up to seven characters live in the cell itself, longer ones on
// the heap: either side of that edge, with bytes above 127, the text and the
// number it reads as survive copies, assignments and moves between kinds;
// numbers keep their bits, the sign of zero and -99 among them.
TEST(SpreadsheetCellTest, ShortAndLongTextsAndNumbersKeepTheirContentAcrossCopies) {
  const std::string texts[] = {"O1",       "abcdefg", "abcdefgh", "1e5",    "1e-5x",  "\xC3\xA9t\xC3\xA9",
                               "O1020000", "x",       "nan",      "-1e+30", "ID_0001", std::string(200, 'w')};
  std::vector<SpreadsheetCell> cells;
  for (const std::string& text : texts) {
    SpreadsheetCell cell;
    cell.SetValue(7.0f);  // a kind before that the text must replace
    cell.SetText(text.c_str());
    cells.push_back(cell);
  }
  const float numbers[] = {-99.0f, -0.0f, 1.0e-40f, 3.4028235e38f, -1.5f};
  for (float number : numbers) {
    SpreadsheetCell cell;
    cell.SetText("a long text before the number");
    cell.SetValue(number);
    cells.push_back(cell);
  }
  const std::vector<SpreadsheetCell> copies = cells;
  std::vector<SpreadsheetCell> assigned(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    assigned[i].SetText("another long text to be replaced");
    assigned[i] = copies[cells.size() - 1 - i];
    assigned[i] = copies[i];
  }
  std::vector<SpreadsheetCell> moved(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
  const std::vector<const std::vector<SpreadsheetCell>*> sets = {&copies, &assigned, &moved};
  for (const std::vector<SpreadsheetCell>* set : sets) {
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      SCOPED_TRACE(texts[i]);
      const SpreadsheetCell& cell = (*set)[i];
      EXPECT_TRUE(cell.HasText());
      EXPECT_EQ(CString(texts[i].c_str()), cell.GetText());
      float expected = 0.0f;
      if (OvString::ToFloat(texts[i].c_str(), expected)) EXPECT_EQ(expected, cell.GetNumber());
      else EXPECT_TRUE(std::isnan(cell.GetNumber()));
      EXPECT_TRUE(std::isnan(cell.GetStoredNumber()));
    }
    for (std::size_t k = 0; k < std::size(numbers); ++k) {
      const SpreadsheetCell& cell = (*set)[std::size(texts) + k];
      EXPECT_FALSE(cell.HasText());
      EXPECT_EQ(numbers[k], cell.GetStoredNumber());
      EXPECT_EQ(std::signbit(numbers[k]), std::signbit(cell.GetStoredNumber()));
      EXPECT_EQ(numbers[k], cell.GetNumber());
    }
  }
  for (const SpreadsheetCell& cell : cells) EXPECT_TRUE(cell.IsEmpty());
}

TEST(SpreadsheetCellTest, TextAndNumberExcludeEachOtherAndCopiesOwnTheirText) {
  SpreadsheetCell cell;
  cell.SetValue(3.0f);
  cell.SetText("  word\t");
  ASSERT_TRUE(cell.HasText());
  EXPECT_EQ(CString("word"), cell.GetText());
  EXPECT_TRUE(std::isnan(cell.GetStoredNumber()));
  SpreadsheetCell copy(cell);
  cell.SetText("changed");
  EXPECT_EQ(CString("word"), copy.GetText());
  copy = copy;
  EXPECT_EQ(CString("word"), copy.GetText());
  copy.SetValue(2.5f);
  EXPECT_FALSE(copy.HasText());
  EXPECT_EQ(2.5f, copy.GetStoredNumber());
  cell = copy;
  EXPECT_FALSE(cell.HasText());

  const PlotStyleItem item;
  EXPECT_EQ(0, item.kind);
  EXPECT_EQ(1, item.styleValue);
  EXPECT_EQ(0.0, item.lowerBound);
  EXPECT_EQ(0u, item.colour);
  EXPECT_FALSE(item.flag);
}

TEST(OzmiraSpreadSheetTest, CellKindsThroughTheSourceInterface) {
  OzmiraSpreadSheet sheet = MakeSheet({{"1.5", "abc", nullptr, "-99"}});
  sheet.Set(3, 1, -99.0f);
  EXPECT_TRUE(sheet.IsFloat(1, 1));
  EXPECT_FLOAT_EQ(1.5f, sheet.GetFloatData(1, 1));
  EXPECT_TRUE(sheet.IsString(2, 1));
  EXPECT_EQ(-99.0f, sheet.GetFloatData(2, 1));
  // A stored -99 is a missing value with no text.
  EXPECT_STREQ("", sheet.GetStringData(3, 1));
  EXPECT_TRUE(sheet.IsMisVal(3, 1));
  EXPECT_FALSE(sheet.IsFloat(3, 1));
  EXPECT_FALSE(sheet.IsString(3, 1));
  // The text -99 reads as the missing value too.
  EXPECT_TRUE(sheet.IsMisVal(4, 1));
  // An empty cell is a string, not a missing value, and reads as -99.
  OzmiraSpreadSheet blank = MakeSheet({{nullptr}});
  EXPECT_TRUE(blank.IsString(1, 1));
  EXPECT_FALSE(blank.IsMisVal(1, 1));
  EXPECT_EQ(-99.0f, blank.GetFloatData(1, 1));
  // Outside the sheet: an empty cell, never written.
  sheet.Set(9, 9, "x");
  EXPECT_STREQ("", sheet.GetStringData(9, 9));
  EXPECT_EQ(1, sheet.RowCount());
}

// The numbers a binary reader hands on as doubles and integers (xls, MAT):
// whole numbers of more digits than a float shows keep every digit, so that
// identifiers of nine digits stay distinct; other numbers are the cell's
// float.
TEST(OzmiraSpreadSheetTest, WholeNumbersFromReadersKeepEveryDigit) {
  const struct {
    double asDouble;
    const char* text;
  } cases[] = {
      {100000001.0, "100000001"}, {100000030.0, "100000030"}, {-123456789012.0, "-123456789012"},
      {9999999.0, "9999999"},     {0.5, "0.5"},               {-2.25, "-2.25"},
  };
  for (const auto& c : cases) {
    OzmiraSpreadSheet sheet = MakeSheet({{nullptr, nullptr, nullptr}});
    ReadSpreadSheetData& sink = sheet;
    sink.Set(1, 1, c.asDouble);
    EXPECT_EQ(std::string(c.text), std::string(sheet.GetStringValue(1, 1).GetString())) << c.text;
    EXPECT_EQ(static_cast<float>(c.asDouble), sheet.GetCellValue(1, 1)) << c.text;
  }
  OzmiraSpreadSheet sheet = MakeSheet({{nullptr, nullptr, nullptr}});
  ReadSpreadSheetData& sink = sheet;
  sink.Set(1, 1, static_cast<std::int64_t>(4000000000LL));
  sink.Set(2, 1, 123456789);
  sink.Set(3, 1, 42);
  EXPECT_EQ("4000000000", std::string(sheet.GetStringValue(1, 1).GetString()));
  EXPECT_EQ("123456789", std::string(sheet.GetStringValue(2, 1).GetString()));
  EXPECT_EQ("42", std::string(sheet.GetStringValue(3, 1).GetString()));
  EXPECT_TRUE(sheet.HasValue(2, 1)) << "a whole number's text is still a number";
}

TEST(OzmiraSpreadSheetTest, TextsOfManyRowsAtOnceAreTheCellsTexts) {
  // Every kind of cell: decimal text, short and long text, a stored number,
  // a stored -99, an empty cell, a row outside the sheet.
  OzmiraSpreadSheet sheet =
      MakeSheet({{"0042"}, {"-1.50"}, {"O123"}, {"a longer identifier"}, {nullptr}, {nullptr}, {nullptr}});
  sheet.Set(1, 5, 2.25f);
  sheet.Set(1, 6, -99.0f);
  const std::vector<int> rows = {1, 2, 3, 4, 5, 6, 7, 99};
  std::vector<std::string> texts(rows.size(), "stale");
  ASSERT_TRUE(sheet.GetStringColumn(1, rows.data(), static_cast<int>(rows.size()), texts.data()));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(texts[i], sheet.GetStringData(1, rows[i])) << rows[i];
  EXPECT_EQ(texts, (std::vector<std::string>{"0042", "-1.50", "O123", "a longer identifier", "2.25", "", "", ""}));
}

// Several columns a row at a time give what each column read alone gives:
// every kind of cell, columns in any order and beyond the sheet's width,
// rows outside the sheet, with room left between the rows.
TEST(OzmiraSpreadSheetTest, NumbersOfManyRowsAtOnceAreThoseOfTheirColumns) {
  OzmiraSpreadSheet sheet = MakeSheet({{"1.5", "abc", nullptr, "-99"},
                                       {"-0.25", "1e3", "0042", "a longer identifier"},
                                       {"7", nullptr, "x", " 8 "}});
  sheet.Set(3, 1, -99.0f);
  sheet.Set(2, 3, 2.5f);
  const std::vector<int> columns = {4, 1, 3, 2, 9};
  const std::vector<int> rows = {3, 1, 2, 40};
  const std::size_t stride = columns.size() + 2;
  std::vector<float> values(rows.size() * stride, 123.0f);
  std::unique_ptr<bool[]> isFloat(new bool[rows.size() * columns.size()]);
  ASSERT_TRUE(sheet.GetFloatRows(columns.data(), static_cast<int>(columns.size()), rows.data(),
                                 static_cast<int>(rows.size()), values.data(), stride, isFloat.get()));
  for (std::size_t j = 0; j < columns.size(); ++j) {
    std::vector<float> column(rows.size());
    std::unique_ptr<bool[]> known(new bool[rows.size()]);
    ASSERT_TRUE(sheet.GetFloatColumn(columns[j], rows.data(), static_cast<int>(rows.size()), column.data(), known.get()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(testing::Message() << columns[j] << "," << rows[i]);
      EXPECT_EQ(column[i], values[i * stride + j]);
      EXPECT_EQ(known[i], isFloat[i * columns.size() + j]);
    }
  }
  // The room between rows is not written.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(123.0f, values[i * stride + columns.size()]);
  EXPECT_EQ(42.0f, values[2 * stride + 2]);
  EXPECT_FALSE(isFloat[1 * columns.size() + 0]);  // the text -99 is the missing value
}

TEST(OzmiraSpreadSheetTest, StringDataBelongsToItsSheet) {
  OzmiraSpreadSheet a = MakeSheet({{"first"}}), b = MakeSheet({{"second"}});
  const char* fromA = a.GetStringData(1, 1);
  b.GetStringData(1, 1);
  EXPECT_STREQ("first", fromA);
  EXPECT_EQ(CString("second"), b.GetStringValue(1, 1));
}

TEST(OzmiraSpreadSheetTest, TextsAreTrimmedOfUnicodeSpaceToo) {
  const struct {
    const char* raw;
    const char* stored;
  } cases[] = {
      {"  12 ", "12"},
      {"\xC2\xA0" "12\xC2\xA0", "12"},       // no-break spaces
      {"\xEF\xBB\xBFName", "Name"},           // byte-order mark before the first cell
      {"\xE3\x80\x80" "a b\xE2\x80\x83", "a b"},  // ideographic and em space
      {"caf\xC3\xA9", "caf\xC3\xA9"},         // a letter's bytes are no space
      {"\xE2\x80\x8B", "\xE2\x80\x8B"},       // zero-width space is kept
      // One end printable ASCII, the other a space of its own kind.
      {"x\xE2\x80\x83", "x"},
      {"\xC2\xA0" "x", "x"},
      {"x\t", "x"},
      {"a\tb", "a\tb"},                      // inner white space stays
      {"-12.50", "-12.50"},
  };
  for (const auto& c : cases) {
    OzmiraSpreadSheet sheet = MakeSheet({{c.raw}});
    EXPECT_EQ(CString(c.stored), sheet.GetStringValue(1, 1)) << c.raw;
  }
}

TEST(OzmiraSpreadSheetTest, SizesAndEmptySheet) {
  OzmiraSpreadSheet sheet;
  sheet.mColumnTypes = {ContinuousX, ContinuousY, PrimaryObsID};
  EXPECT_EQ(3, sheet.GetNumberOfColumns());
  EXPECT_EQ(0, sheet.CountMaskedColumns());
  EXPECT_EQ(0, sheet.CountRowsOfType(DataRow));
  sheet.SetDataSize(2, 3);
  EXPECT_EQ(2, sheet.GetNumberOfColumns());
  EXPECT_EQ(3, sheet.GetNumberOfRows());
  sheet.Set(2, 3, "kept");
  sheet.SetDataSize(2, 4);
  EXPECT_EQ(CString("kept"), sheet.GetStringValue(2, 3));
  sheet.SetDataSize(5, 4);
  EXPECT_EQ(5, sheet.GetNumberOfColumns());
  EXPECT_EQ(CString("kept"), sheet.GetStringValue(2, 3));
  sheet.SetDataSize(5, 0);
  EXPECT_EQ(0, sheet.GetNumberOfRows());
}

TEST(OzmiraSpreadSheetTest, InsertingRowsKeepsTheirTypes) {
  const struct {
    int position, count;
    std::vector<int> types;  // after inserting into rows typed 1, 2, 2, 4, 2
    int newRow;              // where the new empty row lands; 0 for none
  } cases[] = {
      {0, 3, {1, 2, 2, 4, 2}, 0},
      {1, 1, {2, 1, 2, 2, 4, 2}, 1},
      {2, 1, {1, 2, 2, 2, 4, 2}, 2},
      {6, 1, {1, 2, 2, 4, 2, 2}, 6},
      {9, 1, {1, 2, 2, 4, 2, 2}, 6},
      {4, 2, {1, 2, 2, 2, 2, 4, 2}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    OzmiraSpreadSheet sheet = MakeSheet({{"h"}, {"a"}, {"b"}, {"x"}, {"c"}});
    sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, ExcludedRow, DataRow};
    sheet.InsertRows(c.position, c.count);
    EXPECT_EQ(c.types, sheet.mRowTypes);
    EXPECT_EQ(static_cast<int>(c.types.size()), sheet.RowCount());
    if (c.newRow > 0) {
      EXPECT_TRUE(sheet.GetCell(1, c.newRow).IsEmpty());
    }
  }
  // Out-of-step types stay as they are.
  OzmiraSpreadSheet sheet = MakeSheet({{"a"}, {"b"}});
  sheet.InsertRows(1, 1);
  EXPECT_TRUE(sheet.mRowTypes.empty());
  EXPECT_EQ(3, sheet.RowCount());
}

TEST(OzmiraSpreadSheetTest, InsertingAndDeletingColumns) {
  OzmiraSpreadSheet sheet = MakeSheet({{"a", "b", "c"}});
  sheet.mColumnTypes = {PrimaryObsID, ContinuousY, CategoricalX};
  sheet.InsertColumns(2, 2);
  EXPECT_EQ((std::vector<int>{PrimaryObsID, ContinuousX, ContinuousX, ContinuousY, CategoricalX}), sheet.mColumnTypes);
  EXPECT_EQ((Texts{"a", "", "", "b", "c"}), sheettest::Row(sheet, 1));
  sheet.InsertColumns(9, 1);
  EXPECT_EQ(6, sheet.ColumnCount());
  EXPECT_EQ(ContinuousX, sheet.mColumnTypes.back());
  sheet.DeleteColumns(2, 2);
  EXPECT_EQ((Texts{"a", "b", "c", ""}), sheettest::Row(sheet, 1));
  EXPECT_EQ((std::vector<int>{PrimaryObsID, ContinuousY, CategoricalX, ContinuousX}), sheet.mColumnTypes);
  sheet.DeleteColumns(0, 1);
  EXPECT_EQ(4, sheet.ColumnCount());
  sheet.DeleteRows(1, 5);  // past the end: what there is
  EXPECT_EQ(0, sheet.RowCount());

  OzmiraSpreadSheet single = MakeSheet({{"a"}, {"b"}});
  single.DeleteColumns(1, 1);
  EXPECT_EQ(1, single.ColumnCount());
  single.mReadOnly = true;
  single.InsertRows(1, 1);
  single.InsertColumns(1, 1);
  single.DeleteRows(1, 1);
  EXPECT_EQ(2, single.RowCount());
  EXPECT_EQ(1, single.ColumnCount());
}

TEST(OzmiraSpreadSheetTest, NumericTextIsReformattedOnlyInDataCellsOfNumericColumns) {
  OzmiraSpreadSheet sheet = MakeSheet({{"0042", "0042", "0042"}, {"0042", "0042", "0042"}, {"0042", "0042", "0042"}});
  sheet.mColumnTypes = {ContinuousX, PrimaryObsID, DateTime};
  sheet.mRowTypes = {PrimaryVarID, DataRow, ExcludedRow};
  EXPECT_EQ((Texts{"0042", "0042", "0042"}), sheettest::Row(sheet, 1));
  EXPECT_EQ((Texts{"42", "0042", "42"}), sheettest::Row(sheet, 2));
  EXPECT_EQ((Texts{"42", "0042", "42"}), sheettest::Row(sheet, 3));
  EXPECT_EQ(CString("0042"), sheet.GetVariableName(1));
}

// Ends a fill and checks the extent laid out (0 x 0: refused); true when
// the cells were laid out.
bool EndFillLaysOut(OzmiraSpreadSheet& sheet, int columns, int rows, CString& refusal) {
  const bool laidOut = sheet.EndFill(refusal);
  EXPECT_EQ(columns > 0, laidOut) << refusal.GetString();
  EXPECT_EQ(columns, sheet.ColumnCount());
  EXPECT_EQ(rows, sheet.RowCount());
  return laidOut;
}

// A fill whose claim is far larger than its cells: the cells are laid out
// in the rectangle they span, or refused when that rectangle is nearly all
// empty; a small claim is laid out as claimed, empty rows included.
TEST(OzmiraSpreadSheetTest, AFillTakesTheRoomOfItsCells) {
  const struct {
    int claimedColumns, claimedRows;
    std::vector<std::pair<int, int>> cells;  // (column, row), each set to its column number
    int columns, rows;                       // laid out; 0 x 0 when refused
  } cases[] = {
      {4, 6, {{1, 1}, {2, 3}}, 4, 6},
      {16384, 1048576, {{1, 1}, {3, 2}, {2, 5}}, 3, 5},
      {16384, 1048576, {{16384, 1048576}}, 0, 0},
      // A cell set twice is laid out once.
      {5000, 5000, {{2, 2}, {1, 1}, {2, 2}}, 2, 2},
      // A diagonal of far cells spans far more than eight times its cells.
      {16384, 16384, {{1, 1}, {4000, 4000}, {8000, 8000}}, 0, 0},
      // Row after row (a text file), then a gap: laid out as they come, then held.
      {30, 1000000, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {3, 3}, {2, 9}, {1, 4}}, 3, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.claimedColumns) + "x" + std::to_string(c.claimedRows));
    OzmiraSpreadSheet sheet;
    sheet.BeginFill();
    sheet.SetDataSize(c.claimedColumns, c.claimedRows);
    EXPECT_EQ(c.claimedColumns, sheet.GetNumberOfColumns());
    EXPECT_EQ(c.claimedRows, sheet.GetNumberOfRows());
    for (const auto& [col, row] : c.cells) sheet.Set(col, row, static_cast<float>(col));
    sheet.Set(c.claimedColumns + 1, 1, "outside");
    CString refusal;
    const bool laidOut = EndFillLaysOut(sheet, c.columns, c.rows, refusal);
    if (!laidOut) {
      EXPECT_NE(-1, refusal.Find((std::to_string(c.claimedColumns) + " columns and " +
                                  std::to_string(c.claimedRows) + " rows").c_str()))
          << refusal.GetString();
      continue;
    }
    EXPECT_TRUE(refusal.IsEmpty());
    for (const auto& [col, row] : c.cells) EXPECT_EQ(static_cast<float>(col), sheet.GetCellValue(col, row));
  }
  // Outside a fill the sheet lays out what it is told, as before.
  OzmiraSpreadSheet plain;
  plain.SetDataSize(3, 2);
  EXPECT_EQ(3, plain.ColumnCount());
  EXPECT_EQ(2, plain.RowCount());
}

// A reader that lays the whole table out for rows set from several threads
// and then claims that extent gets what a fill of the same cells gives:
// a large claim trimmed to the cells present, or refused when they are far
// too few; a small one kept as claimed.
TEST(OzmiraSpreadSheetTest, AFillLaidOutWholeEndsAsAFillOfTheSameCells) {
  struct Case {
    const char* name;
    int claimedColumns, claimedRows;
    int filledColumns, filledRows;          // cells (1..filledColumns, 1..filledRows), each its column number
    std::vector<std::pair<int, int>> more;  // further cells (column, row)
    int columns, rows;                      // laid out; 0 x 0 when refused
  };
  const std::vector<Case> cases = {
      {"full", 1100, 4000, 1100, 4000, {}, 1100, 4000},
      {"empty last columns and rows", 1100, 4000, 1000, 3900, {}, 1000, 3900},
      {"one far cell widens the last row only", 1100, 4000, 1000, 3900, {{1100, 3950}}, 1100, 3950},
      {"a few cells in a large claim", 1100, 4000, 0, 0, {{1, 1}, {1100, 4000}}, 0, 0},
      {"a small claim keeps its empty column", 10, 10, 9, 10, {}, 10, 10},
      {"rows laid out by several tasks", 3, 40000, 3, 40000, {{2, 39999}}, 3, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OzmiraSpreadSheet sheet;
    sheet.BeginFill();
    ASSERT_TRUE(sheet.LayOutForParallelRows(c.claimedColumns, c.claimedRows));
    for (int row = 1; row <= c.filledRows; ++row)
      for (int col = 1; col <= c.filledColumns; ++col) sheet.SetText(col, row, "7", 1);
    for (const auto& [col, row] : c.more) sheet.SetText(col, row, "8", 1);
    sheet.SetDataSize(c.claimedColumns, c.claimedRows);
    CString refusal;
    const bool laidOut = EndFillLaysOut(sheet, c.columns, c.rows, refusal);
    if (!laidOut) {
      EXPECT_NE(-1, refusal.Find("gives only 2 of them a value")) << refusal.GetString();
      continue;
    }
    EXPECT_EQ(7.0f, sheet.GetCellValue(1, 1));
    for (const auto& [col, row] : c.more) EXPECT_EQ(8.0f, sheet.GetCellValue(col, row));
    // Every row is as wide as the table, with room for one more column.
    for (const OzmiraSpreadSheet::Row& cells : sheet.mRows) {
      ASSERT_EQ(static_cast<std::size_t>(c.columns), cells.size());
      ASSERT_GE(cells.capacity(), cells.size() + 1);
    }
  }
}

// A record set at once holds what setting its fields one by one gives:
// trimmed texts, numbers that read back as written, empty fields that
// leave their cell alone, nothing beyond the sheet's width; laid out whole
// or held by position in a far-reaching fill.
TEST(OzmiraSpreadSheetTest, ARecordSetAtOnceHoldsItsFieldsSetOneByOne) {
  const std::vector<std::vector<std::string>> records = {
      {"id", " x ", "\xC2\xA0y", "z\t"},
      {"O1", "1.50", "", "0042"},
      {"O2", "-7", "1e3", "abcdefghij", "beyond the width"},
      {"", "", "", ""},
      {"O3"},
  };
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by position" : "laid out whole");
    OzmiraSpreadSheet oneByOne, atOnce;
    for (OzmiraSpreadSheet* sheet : {&oneByOne, &atOnce}) {
      sheet->BeginFill();
      if (held)
        sheet->SetDataSize(4, 1 << 21);
      else
        ASSERT_TRUE(sheet->LayOutForParallelRows(4, static_cast<int>(records.size())));
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
      const int row = static_cast<int>(r) + 1;
      const std::vector<std::string_view> fields(records[r].begin(), records[r].end());
      atOnce.SetRowTexts(row, fields.data(), static_cast<int>(fields.size()));
      for (std::size_t k = 0; k < fields.size(); ++k)
        if (!fields[k].empty()) oneByOne.SetText(static_cast<int>(k) + 1, row, fields[k].data(), fields[k].size());
    }
    // Outside the sheet's rows nothing is set.
    const std::string_view outside[] = {"late"};
    atOnce.SetRowTexts(held ? (1 << 21) + 1 : static_cast<int>(records.size()) + 1, outside, 1);
    CString refusal;
    ASSERT_TRUE(oneByOne.EndFill(refusal));
    ASSERT_TRUE(atOnce.EndFill(refusal));
    ASSERT_EQ(oneByOne.RowCount(), atOnce.RowCount());
    ASSERT_EQ(oneByOne.ColumnCount(), atOnce.ColumnCount());
    for (int row = 1; row <= oneByOne.RowCount(); ++row)
      for (int col = 1; col <= oneByOne.ColumnCount(); ++col) {
        SCOPED_TRACE(testing::Message() << col << "," << row);
        EXPECT_EQ(oneByOne.GetCell(col, row).HasText(), atOnce.GetCell(col, row).HasText());
        EXPECT_EQ(oneByOne.GetStringValue(col, row), atOnce.GetStringValue(col, row));
      }
    EXPECT_EQ(CString("x"), atOnce.GetStringValue(2, 1));
    EXPECT_EQ(CString("0042"), atOnce.GetStringValue(4, 2));
    EXPECT_EQ(CString("1e3"), atOnce.GetStringValue(3, 3));
    EXPECT_FALSE(atOnce.GetCell(3, 2).HasText());
  }
}

// Within a far-reaching fill the later setting of a cell wins, whether the
// cell was laid out as it came or held by position, and a smaller claim
// drops the cells outside it from both.
TEST(OzmiraSpreadSheetTest, AFillKeepsTheLaterCellAndDropsWhatASmallerClaimLeavesOut) {
  OzmiraSpreadSheet sheet;
  sheet.BeginFill();
  sheet.SetDataSize(4, 2000000);
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 4; ++col) sheet.Set(col, row, static_cast<float>(10 * row + col));
  sheet.Set(1, 1, "first");
  sheet.Set(1, 5, "early");  // a gap: from here on cells are held by position
  sheet.Set(1, 4, 41.0f);
  sheet.Set(1, 5, "late");
  sheet.Set(2, 6, "held");
  sheet.Set(1, 1, "second");
  sheet.SetDataSize(3, 6);
  CString refusal;
  ASSERT_TRUE(sheet.EndFill(refusal)) << refusal.GetString();
  EXPECT_EQ(3, sheet.ColumnCount());
  EXPECT_EQ(6, sheet.RowCount());
  EXPECT_EQ(CString("second"), sheet.GetStringValue(1, 1));
  EXPECT_EQ(CString("late"), sheet.GetStringValue(1, 5));
  EXPECT_EQ(41.0f, sheet.GetCellValue(1, 4));
  EXPECT_EQ(CString("held"), sheet.GetStringValue(2, 6));
  EXPECT_EQ(33.0f, sheet.GetCellValue(3, 3));
  EXPECT_TRUE(sheet.GetCell(4, 1).IsEmpty()) << "the fourth column lies outside the last claim";
  EXPECT_TRUE(sheet.GetCell(3, 5).IsEmpty());
}

TEST(OzmiraSpreadSheetTest, TransposeSwapsCellsAndEmptiesTheTypes) {
  OzmiraSpreadSheet sheet = MakeSheet({{"a", "b", "c"}, {"1", "2", "3"}});
  sheet.mRowTypes = {PrimaryVarID, DataRow};
  sheet.mColumnTypes = {PrimaryObsID, ContinuousX, ContinuousX};
  const OzmiraSpreadSheet before = sheet;
  sheet.Transpose();
  EXPECT_TRUE(sheet.mTransposed);
  EXPECT_TRUE(sheet.mRowTypes.empty());
  EXPECT_TRUE(sheet.mColumnTypes.empty());
  ASSERT_EQ(3, sheet.RowCount());
  ASSERT_EQ(2, sheet.ColumnCount());
  EXPECT_EQ((Texts{"b", "2"}), sheettest::Row(sheet, 2));
  sheet.Transpose();
  EXPECT_FALSE(sheet.mTransposed);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(sheettest::Row(before, r), sheettest::Row(sheet, r));
}

TEST(OzmiraSpreadSheetTest, FindingColumnsAndRows) {
  OzmiraSpreadSheet sheet = MakeSheet({{"units", "kg", "m"}, {"ID", "Mass", "Length"}, {"o1", "1", "2"},
                                       {"o2", "3", "4"}, {"o3", "3", "5"}});
  sheet.mRowTypes = {SecondaryVarID, PrimaryVarID, DataRow, ExcludedRow, DataRow};
  sheet.mColumnTypes = {PrimaryObsID, ContinuousX, CategoricalX};
  EXPECT_EQ(2, sheet.GetPrimaryVariableRow());
  EXPECT_EQ(2, sheet.FindColumn("mass"));
  EXPECT_EQ(-1, sheet.FindColumn("kg"));
  EXPECT_EQ(2, sheet.FindColumnInFirstRow("KG"));
  EXPECT_EQ(4, sheet.FindRowByFirstCell("O2"));
  EXPECT_EQ((Texts{"Length"}), sheet.GetCategoricalColumnNames());
  EXPECT_EQ((Texts{"ID"}), sheet.GetIdentifierColumnNames());
  EXPECT_EQ((Texts{"Mass", "Length"}), sheet.GetVariableColumnNames());
  EXPECT_EQ((Texts{"units", "ID", "o1", "o2", "o3"}), sheet.GetColumnValues("id"));
  EXPECT_EQ((Texts{"1", "3"}), sheet.GetColumnDataValues("Mass"));
  EXPECT_EQ((Texts{"1", "3"}), sheet.GetDistinctColumnDataValues("Mass"));
  const auto groups = sheet.GroupRowsByColumn("Mass");
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ((std::vector<int>{3}), groups.at("1"));
  EXPECT_EQ((std::vector<int>{5}), groups.at("3"));
  EXPECT_TRUE(sheet.GroupRowsByColumn("none").empty());
  EXPECT_EQ(1, sheet.CountMaskedColumns());
  EXPECT_EQ(3, sheet.CountRowsOfType(DataRowsMask));
}

TEST(OzmiraSpreadSheetTest, CountingColumnsAndTheFirstDataCell) {
  OzmiraSpreadSheet sheet = MakeSheet({{"ID", "a", "b", "c", "d", "e"}, {"o", "1", "2", "x", "y", "3"}});
  sheet.mColumnTypes = {PrimaryObsID, ContinuousX, CategoricalGroup, ObsIDGroup, ContinuousY, CategoricalY};
  sheet.mRowTypes = {PrimaryVarID, DataRow};
  int x = 0, y = 0, group = 0;
  sheet.CountXYColumns(x, y, group);
  EXPECT_EQ(2, x);
  EXPECT_EQ(2, y);
  EXPECT_EQ(4, group);  // the ObsIDGroup column wins over the CategoricalGroup before it
  int col = 0, row = 0;
  EXPECT_TRUE(sheet.GetFirstDataCell(&col, &row));
  EXPECT_EQ(2, col);
  EXPECT_EQ(2, row);
  sheet.ReplaceColumnType(ContinuousX, ExcludedColumn);
  EXPECT_EQ(ExcludedColumn, sheet.mColumnTypes[1]);
  sheet.SetColumnTypeFromVariableType(2, 0);
  sheet.SetColumnTypeFromVariableType(7, 1);
  sheet.SetColumnTypeFromVariableType(0, 99);  // no such column: nothing
  EXPECT_EQ(CategoricalX, sheet.mColumnTypes[0]);
  EXPECT_EQ(NotSet, sheet.mColumnTypes[1]);
}

// A reader that has taken rows lets them go only on a sheet told to: their
// cells then read as empty, the first row stays and with it the width.
TEST(OzmiraSpreadSheetTest, TakenRowsGoOnlyWhenTheSheetLetsThemGo) {
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo ? "letting go" : "keeping");
    OzmiraSpreadSheet sheet = MakeSheet({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    sheet.LetGoOfTakenRows(letGo);
    const int rows[] = {1, 2, 4};
    sheet.RowsTaken(rows, 3);
    EXPECT_EQ(4, sheet.RowCount());
    EXPECT_EQ(2, sheet.ColumnCount());
    EXPECT_EQ(CString("a"), sheet.GetCellText(1, 2));
    EXPECT_EQ(CString("c"), sheet.GetCellText(3, 2));
    EXPECT_EQ(CString(letGo ? "" : "b"), sheet.GetCellText(2, 2));
    EXPECT_EQ(letGo ? -99.0f : 4.0f, sheet.GetCellValue(1, 4));
    sheet.Set(2, 2, "set again");  // outside the row's cells now: not written
    EXPECT_EQ(CString(letGo ? "" : "set again"), sheet.GetCellText(2, 2));
  }
}

TEST(OzmiraSpreadSheetTest, ColumnValuesMadeUnique) {
  OzmiraSpreadSheet sheet = MakeSheet({{"Name"}, {"A"}, {"A"}, {nullptr}, {nullptr}, {"skip"}, {"A_1"}});
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow, DataRow, ExcludedRow, DataRow};
  sheet.MakeColumnValuesUnique(1);
  EXPECT_EQ((Texts{"A", "A_1", "", "1_1", "A_1_1"}), (Texts{sheet.GetCellText(2, 1), sheet.GetCellText(3, 1),
                                                          sheet.GetCellText(4, 1), sheet.GetCellText(5, 1),
                                                          sheet.GetCellText(7, 1)}));
  EXPECT_EQ(CString("skip"), sheet.GetCellText(6, 1));
  EXPECT_EQ(CString("Name"), sheet.GetCellText(1, 1));
}

TEST(OzmiraSpreadSheetTest, AtMostTwoClasses) {
  const struct {
    std::vector<const char*> values;
    bool answer;
  } cases[] = {
      {{"a", "a", "b", "b"}, true},
      {{"a", "b", "b"}, false},
      {{"a", "a", "b", "b", "c", "c"}, false},
      {{"a", "a", "b"}, false},
      {{"a", "a"}, true},
      {{}, false},
  };
  for (const auto& c : cases) {
    sheettest::Table table{{"Class"}};
    for (const char* v : c.values) table.push_back({v});
    OzmiraSpreadSheet sheet = MakeSheet(table);
    sheet.mRowTypes.assign(table.size(), DataRow);
    sheet.mRowTypes[0] = PrimaryVarID;
    // Excluded rows do not count.
    sheet.InsertRows(2, 1);
    sheet.Set(1, 2, "z");
    sheet.mRowTypes[1] = ExcludedRow;
    EXPECT_EQ(c.answer, sheet.HasAtMostTwoClasses(1)) << c.values.size();
  }
}

TEST(OzmiraSpreadSheetTest, GroupingColumnsAreCountedAndKept) {
  OzmiraSpreadSheet sheet = MakeSheet({{"ID", "Site", "Mass", "Site"},
                                       {"o1", "s10", "1", "x"},
                                       {"o2", "s9", "2", "y"},
                                       {"o3", "s10", "3", "z"},
                                       {"o4", "s2", "4", "w"}});
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow, ExcludedRow};
  sheet.mColumnTypes = {PrimaryObsID, CategoricalX, ContinuousX, CategoricalX};
  std::map<CString, ColumnInfo> out;
  sheet.GetGroupingColumns(out);
  ASSERT_EQ(3u, out.size());
  // Numbers in texts compare by value; excluded rows do not count.
  EXPECT_EQ((std::vector<std::pair<CString, int>>{{"s9", 1}, {"s10", 2}}), out.at("Site").values);
  EXPECT_EQ(CategoricalX, out.at("Site").type);
  EXPECT_EQ(3u, out.at("ID").values.size());
  EXPECT_TRUE(out.at("Mass").values.empty());
  // The result is kept until the owner empties the cache.
  sheet.Set(2, 2, "s9");
  std::map<CString, ColumnInfo> again;
  sheet.GetGroupingColumns(again);
  EXPECT_EQ(out, again);
  sheet.mGroupingCache.clear();
  sheet.GetGroupingColumns(again);
  EXPECT_EQ((std::vector<std::pair<CString, int>>{{"s9", 2}, {"s10", 1}}), again.at("Site").values);
}

TEST(OzmiraSpreadSheetTest, RowVerdicts) {
  const struct {
    std::vector<const char*> cells;  // column 1 first
    int verdict;
  } cases[] = {
      {{"ID", "A", "B", "C", "D"}, PrimaryVarID},          // distinct names
      {{"unit", "kg", "kg", "m", "m"}, SecondaryVarID},    // names that repeat
      {{"x", "400", "402", "404", "406"}, SecondaryVarID},  // an even axis
      {{"x", "1", "3", "7", "20"}, PrimaryVarID},          // rising numbers
      {{"x", "0.3", "0.1", "0.9", "0.2"}, ExcludedRow},    // data
      {{"x", "A", "B", nullptr, nullptr}, ExcludedRow},     // too few texts
      {{"x", "Primary", "Primary", "/a", "/a"}, PrimaryVarID},
  };
  for (const auto& c : cases) {
    OzmiraSpreadSheet sheet = MakeSheet({c.cells});
    EXPECT_EQ(c.verdict, sheet.GuessHeaderRowType(1)) << c.cells[1];
  }
}

}  // namespace
