/*
 * Fixes how a cell keeps what it is given, as a float, a 64-bit integer or text, with -99 as the
 * missing value. The tests climb from a single FloatString through the matrix and the data
 * containers to the whole sheet with its headers. Cells are addressed column first and then row,
 * both from 1, and index 0 of a sheet is its header row or column. The sheet and its cell matrix
 * must keep the same size through each change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "worksheet/floatstring/B2TDataContainer.h"
#include "worksheet/floatstring/FloatString.h"
#include "worksheet/floatstring/FloatStringInterface.h"
#include "worksheet/tests/TestSheet.h"

namespace {

enum class Kind { Number, Integer, Text };

// An integer cell answers true to IsFloat as well, so text is ruled out first and IsInt64 then
// separates the other two.
Kind KindOf(const FloatString& cell) {
  return !cell.IsFloat() ? Kind::Text : cell.IsInt64() ? Kind::Integer : Kind::Number;
}

}  // namespace

// Surrounding blanks are dropped, and empty, blank and null text all mean missing. 1000000 is kept
// as an integer and shows all its digits, while -5000000 stays a float and shows as -5e+06 at six
// digits. 1e39 is beyond the float range, so it remains text.
TEST(FloatStringTest, SetFromText) {
  struct Case {
    const char* text;
    Kind kind;
    const char* shown;  // shortest form, precision 6, missing shown
  };
  const Case cases[] = {
      {" 12 ", Kind::Number, "12"},
      {"999990", Kind::Number, "999990"},
      {"1000000", Kind::Integer, "1000000"},
      {"-5000000", Kind::Number, "-5e+06"},
      {"1e3", Kind::Number, "1000"},
      {" abc ", Kind::Text, "abc"},
      {"", Kind::Number, "-99"},
      {"   ", Kind::Number, "-99"},
      {nullptr, Kind::Number, "-99"},
      {"-99", Kind::Number, "-99"},
      {"1e39", Kind::Text, "1e39"},
      {"1e-7", Kind::Number, "1e-07"},
  };
  for (const Case& c : cases) {
    FloatString cell;
    cell.Set(c.text);
    EXPECT_EQ(KindOf(cell), c.kind) << (c.text ? c.text : "null");
    EXPECT_EQ(std::string(cell.GetStringValue(EFloatType::Shortest, 6, true)), c.shown)
        << (c.text ? c.text : "null");
  }
  // With the last argument false a missing value shows as an empty string instead of -99.
  FloatString missing;
  missing.Set("-99");
  EXPECT_EQ(missing.GetStringValue(EFloatType::Shortest, 6, false), "");
  FloatString integer;
  integer.Set("1000000");
  EXPECT_FLOAT_EQ(integer.GetFloatValue(), 1e6f);
  FloatString text;
  text.Set("abc");
  EXPECT_EQ(text.GetFloatValue(), -99.0f);
}

// A whole 10000000.0 becomes an integer, but 1e19 exceeds the 64-bit range and stays a float.
// Floats near ten million are one apart, so 10000000.5f is itself rounded to 10000000. NaN and
// infinity become missing, and 1e-310 is too small for a float and ends as zero.
TEST(FloatStringTest, SetFromNumbers) {
  struct Case {
    double value;
    Kind kind;
    float stored;
  };
  const Case cases[] = {
      {10000000.0, Kind::Integer, 1e7f},
      {10000000.5, Kind::Number, 10000000.5f},
      {1e19, Kind::Number, 1e19f},
      {std::numeric_limits<double>::quiet_NaN(), Kind::Number, -99.0f},
      {std::numeric_limits<double>::infinity(), Kind::Number, -99.0f},
      {-0.0, Kind::Number, 0.0f},
      {1e-310, Kind::Number, 0.0f},
      {2.5, Kind::Number, 2.5f},
  };
  for (const Case& c : cases) {
    FloatString cell;
    cell.Set(c.value);
    EXPECT_EQ(KindOf(cell), c.kind) << c.value;
    EXPECT_EQ(cell.GetFloatValue(), c.stored) << c.value;
  }
  // The table cannot catch this, because -0.0 and 0.0 compare equal; only the sign bit tells them
  // apart.
  FloatString negativeZero;
  negativeZero.Set(-0.0);
  EXPECT_FALSE(std::signbit(negativeZero.GetFloatValue()));
  FloatString nan;
  nan.Set(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nan.GetFloatValue(), -99.0f);
  // The 64-bit overload keeps even a small 5 as an integer, whereas the text " 12 " above became a
  // float.
  FloatString big;
  big.Set(static_cast<std::int64_t>(5));
  EXPECT_TRUE(big.IsInt64());
  EXPECT_EQ(big.GetStringValue(EFloatType::Shortest, 6, false), "5");
}

TEST(FloatStringTest, TextFormsAndTransfer) {
  FloatString half;
  half.Set(0.5f);
  EXPECT_EQ(half.GetStringValue(EFloatType::Fixed, 3, false), "0.500");
  EXPECT_EQ(half.GetStringValue(EFloatType::Exponent, 2, false), "5.00e-01");

  // Twelve digits are more than a float can hold, so the exact text proves that the integer itself
  // moved. Its source is left missing.
  FloatString integer, target;
  integer.Set("123456789012");
  target.Transfer(integer);
  EXPECT_TRUE(target.IsInt64());
  EXPECT_EQ(target.GetStringValue(EFloatType::Shortest, 6, false), "123456789012");
  EXPECT_EQ(KindOf(integer), Kind::Number);
  EXPECT_EQ(integer.GetFloatValue(), -99.0f);

  // A plain number stays in the source after a transfer, and transferring a cell to itself must
  // not lose the value.
  FloatString number;
  number.Set(4.0f);
  target.Transfer(number);
  EXPECT_EQ(number.GetFloatValue(), 4.0f);
  target.Transfer(target);
  EXPECT_EQ(target.GetFloatValue(), 4.0f);

  // A copy owns its text: it survives self-assignment and a later change of the cell it came from.
  FloatString text;
  text.Set("word");
  FloatString copy(text);
  copy = copy;
  text.Set(1.0f);
  EXPECT_EQ(copy.GetStringValue(EFloatType::Shortest, 6, false), "word");
}

TEST(FloatStringMatrixTest, ReshapeAndTranspose) {
  FloatStringMatrix m;
  // Rows are added while there are no columns yet, so the matrix has to remember the row count on
  // its own.
  m.InsertRow(1, 3);
  m.InsertColumn(1, 2);
  ASSERT_EQ(m.GetNumColumns(), 2);
  ASSERT_EQ(m.GetNumRows(), 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) m.Set(c, r, (c == 2 && r == 1) ? "text" : std::to_string(c * 10 + r).c_str());
  // Transpose works in place, so the comparison needs an independent copy. Most values are column
  // times ten plus row, which makes a misplaced cell visible; the text at (2, 1) must end up at
  // (1, 2).
  FloatStringMatrix before = m;
  m.Transpose();
  EXPECT_EQ(m.GetNumColumns(), 3);
  EXPECT_EQ(m.GetNumRows(), 2);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c)
      EXPECT_EQ(m.GetStringValue(r, c, EFloatType::Shortest, 6, true),
                before.GetStringValue(c, r, EFloatType::Shortest, 6, true));
  EXPECT_EQ(m.GetStringValue(1, 2, EFloatType::Shortest, 6, true), "text");
  m.Transpose();
  EXPECT_EQ(m.GetNumColumns(), 2);
  EXPECT_EQ(m.GetStringValue(2, 1, EFloatType::Shortest, 6, true), "text");

  FloatStringMatrix empty;
  empty.Transpose();
  EXPECT_EQ(empty.GetNumColumns(), 0);
  EXPECT_EQ(empty.GetNumRows(), 0);

  FloatStringMatrix wide;
  wide.InsertRow(1, 1);
  wide.InsertColumn(1, 3);
  wide.InsertColumn(50, 2);  // appended as 4 and 5
  EXPECT_EQ(wide.GetNumColumns(), 5);
  // The 7 is followed through the reshaping: from column 5 to 3 when two columns before it go,
  // from row 1 to 201 when 200 rows are put above it, and back again.
  wide.Set(5, 1, 7.0f);
  wide.RemoveColumn(1, 2);
  EXPECT_EQ(wide.GetFloatValue(3, 1), 7.0f);
  wide.InsertRow(1, 200);
  EXPECT_EQ(wide.GetNumRows(), 201);
  EXPECT_EQ(wide.GetFloatValue(3, 201), 7.0f);
  wide.RemoveRow(1, 200);
  EXPECT_EQ(wide.GetFloatValue(3, 1), 7.0f);
}

// Before a size is set, reads give -99 or an empty string and writes do nothing. Once there is a
// table, untouched cells are missing and a write outside it is ignored.
TEST(B2TDataContainerTest, CellsAsTheReadersAndWritersSeeThem) {
  B2TDataContainer data;
  EXPECT_EQ(data.GetNumberOfColumns(), 0);
  EXPECT_EQ(data.GetFloatData(1, 1), -99.0f);
  EXPECT_STREQ(data.GetStringData(1, 1), "");
  data.Set(1, 1, "ignored without a table");

  data.SetDataSize(3, 2);
  EXPECT_EQ(data.GetNumberOfColumns(), 3);
  EXPECT_EQ(data.GetNumberOfRows(), 2);
  EXPECT_TRUE(data.IsMisVal(3, 2));
  EXPECT_FALSE(data.IsFloat(3, 2));
  EXPECT_STREQ(data.GetStringData(3, 2), "");
  data.Set(1, 1, "abc");
  data.Set(2, 1, 1.5f);
  data.Set(3, 1, 2.0);  // through the float slot
  data.Set(9, 9, "outside");
  EXPECT_TRUE(data.IsString(1, 1));
  EXPECT_TRUE(data.IsFloat(2, 1));
  EXPECT_STREQ(data.GetStringData(2, 1), "1.5");
  EXPECT_EQ(data.GetFloatData(3, 1), 2.0f);
  int col = 0, row = 0;
  EXPECT_TRUE(data.GetFirstDataCell(&col, &row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  // Setting the size discards the contents: (1, 1) held "abc" and is now missing.
  data.SetDataSize(1, 1);
  EXPECT_TRUE(data.IsMisVal(1, 1));
}

// The adapter keeps the cells in the worksheet as text, so writing 0.1f puts "0.1" there. Both the
// text "-99" and a cell that was never set count as missing.
TEST(VWStoSpreadsheetDataTest, AWorksheetAsSheetData) {
  TestSheet sheet;
  sheet.SetSize(3, 1);
  sheet.texts[{1, 1}] = "-99";
  sheet.texts[{2, 1}] = "x";
  VWStoSpreadsheetData data(&sheet);
  EXPECT_EQ(data.GetNumberOfColumns(), 3);
  EXPECT_TRUE(data.IsMisVal(1, 1));
  EXPECT_TRUE(data.IsString(2, 1));
  EXPECT_TRUE(data.IsMisVal(3, 1));
  EXPECT_EQ(data.GetFloatData(2, 1), -99.0f);
  data.Set(3, 1, 0.1f);
  EXPECT_EQ((sheet.texts[{3, 1}]), "0.1");
  EXPECT_TRUE(data.IsFloat(3, 1));
  int col = 0, row = 0;
  // Unlike B2TDataContainer, the adapter reports no first data cell, even with data present.
  EXPECT_FALSE(data.GetFirstDataCell(&col, &row));
  data.SetDataSize(4, 2);
  EXPECT_EQ(sheet.GetCols(), 4);
}

namespace {

std::vector<std::string> g_boxes;

// Takes the place of the message box, noting caption, text and type joined by bars, and returns
// IDOK so that the caller carries on.
int RecordBox(CWnd*, const char* text, const char* caption, UINT type) {
  g_boxes.push_back(std::string(caption ? caption : "") + "|" + text + "|" + std::to_string(type));
  return IDOK;
}

}  // namespace

TEST(FloatStringInterfaceTest, TypingMinus99IsRefusedWithAMessage) {
  g_boxes.clear();
  // The handler is shared by the whole process, so the former one is put back at the end of the
  // test.
  const OvMessageBoxHandler old = OvSetMessageBoxHandler(&RecordBox);
  FloatStringInterface sheet;
  sheet.SetSize(2, 2);
  sheet.UserSetCellValue(1, 1, "3");
  // The number is compared, not its spelling, so all three forms are refused and the cell keeps
  // its 3.
  for (const char* refused : {"-99", "-99.0", " -99 "}) {
    sheet.UserSetCellValue(1, 1, refused);
    EXPECT_EQ(sheet.GetData(1, 1), "3") << refused;
  }
  ASSERT_EQ(g_boxes.size(), 3u);
  EXPECT_EQ(g_boxes[0], "Data input|The value -99 is used internally for missing values.\n"
                        "Please use a value close to -99 instead.|" + std::to_string(MB_ICONERROR));
  // Close to -99 but a different float, so it is accepted, and its six digits are shown in full.
  sheet.UserSetCellValue(1, 1, "-99.0001");
  EXPECT_EQ(sheet.GetData(1, 1), "-99.0001");
  // Clearing a cell is the accepted way to make it missing; SetShowMissing only changes how that
  // is shown.
  sheet.UserSetCellValue(1, 1, "");
  EXPECT_EQ(sheet.GetData(1, 1), "");
  sheet.SetShowMissing(true);
  EXPECT_EQ(sheet.GetData(1, 1), "-99");
  OvSetMessageBoxHandler(old);
}

TEST(FloatStringInterfaceTest, HeadersSizeAndTranspose) {
  FloatStringInterface sheet;
  sheet.SetSize(4, 10);
  EXPECT_EQ(sheet.GetCells().GetNumColumns(), 4);
  EXPECT_EQ(sheet.GetCells().GetNumRows(), 10);
  EXPECT_EQ(sheet.GetData(3, 0), "3");
  EXPECT_EQ(sheet.GetData(0, 7), "7");
  // While headers are numbered automatically, text set for one does not show. It has to be set
  // after the numbering is turned off.
  sheet.SetCellValue(3, 0, "name");
  EXPECT_EQ(sheet.GetData(3, 0), "3");
  sheet.SetAutoNumberButtons(false);
  sheet.SetCellValue(3, 0, "name");
  EXPECT_EQ(sheet.GetData(3, 0), "name");
  sheet.SetSize(4, 10);
  EXPECT_EQ(sheet.GetCells().GetNumRows(), 10);

  FloatStringInterface t;
  t.SetSize(2, 5);
  t.SetCellValue(2, 5, "corner");
  t.Transpose();
  EXPECT_EQ(t.GetCols(), 5);
  EXPECT_EQ(t.GetRows(), 2);
  EXPECT_EQ(t.GetCells().GetNumColumns(), 5);
  EXPECT_EQ(t.GetData(5, 2), "corner");

  t.AddRow(1, 2);
  // The range runs past the last column, so only columns 4 and 5 go and three remain.
  t.DeleteColumn(4, 9);
  EXPECT_EQ(t.GetCols(), 3);
  EXPECT_EQ(t.GetCells().GetNumColumns(), 3);
  EXPECT_EQ(t.GetRows(), 4);
  EXPECT_EQ(t.GetCells().GetNumRows(), 4);
}
