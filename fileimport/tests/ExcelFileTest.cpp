// Excel 97-2003 files: workbooks of xlwt and BIFF2/BIFF4 worksheets read as
// xlrd reads them, the sheet choice and the merge of several sheets, record
// streams made here for the cases no writer makes, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/tests/ExcelTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "utilities/datetime/DateTimeFormat.h"

namespace {

using exceltest::ChoiceBytes;
using exceltest::ExpectReferenceCells;
using exceltest::SheetDialogUi;
using exceltest::StoredOptions;
using importtest::DataPath;
using importtest::TempFolder;

// Reads stored workbooks and byte streams assembled here through ExcelFile, then checks statuses,
// sheet selections and table cells. BiffStream appends raw records, Biff8Worksheet wraps cell
// records into one worksheet, and a TempFolder turns the bytes into a file that ReadXls opens and
// reads. In the made workbooks the globals come first and the worksheet follows directly, so the
// sheet's position has to be worked out before the record that stores it is appended. Rows and
// columns count from 0 in the records and from 1 in the table.
std::string XlsPath(const std::string& name) { return DataPath("excel/" + name); }

// Opens, sizes the table as the front end does and reads; the status of
// the first step that failed.
int ReadXls(ExcelFile& reader, const std::string& path, MemorySpreadsheetData& table,
            OvImportOpenOptions* options = nullptr) {
  return importtest::ReadInto(reader, path, table, options);
}

// A record stream made record by record.
class BiffStream {
public:
  // The header takes four bytes, type then data length, and both are 16-bit. The length is
  // narrowed without a check, so data must stay within 65535 bytes or the next record would be
  // looked for in the wrong place. Returning the stream lets calls be chained.
  BiffStream& Record(std::uint16_t type, const std::string& data) {
    Word(bytes_, type);
    Word(bytes_, static_cast<std::uint16_t>(data.size()));
    bytes_ += data;
    return *this;
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

  // BIFF stores the low byte first; writing the bytes one by one gives that order on any host.
  // 0x0809 becomes 09 08.
  static void Word(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
  }
  // The low word goes first, so the four bytes come out in little-endian order as in Word.
  static void Long(std::string& out, std::uint32_t value) {
    Word(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Word(out, static_cast<std::uint16_t>(value >> 16));
  }
  static std::string Words(std::initializer_list<std::uint16_t> values) {
    std::string out;
    for (const std::uint16_t v : values) Word(out, v);
    return out;
  }
  // The eight bytes are copied in the host's own order, unlike Word, so the result matches the
  // file format on little-endian machines.
  static std::string Double(double value) {
    std::string out(8, '\0');
    std::memcpy(out.data(), &value, 8);
    return out;
  }
  // The BIFF8 dimensions of rows x columns.
  static std::string Dimensions8(std::uint32_t rows, std::uint16_t columns) {
    std::string out;
    // The row bounds are 32-bit and the column bounds 16-bit. Each pair is the first index and one
    // past the last, so 5 rows means rows 0 to 4. A reserved word closes the 14 bytes.
    Long(out, 0);
    Long(out, rows);
    out += Words({0, columns, 0});
    return out;
  }

private:
  std::string bytes_;
};

// A bare BIFF8 worksheet stream: BOF, DIMENSIONS, the cell records, EOF.
std::string Biff8Worksheet(const std::vector<std::pair<std::uint16_t, std::string>>& cells, std::uint32_t rows = 5,
                           std::uint16_t columns = 5) {
  BiffStream s;
  // In the BOF data 0x0600 is the BIFF8 version and 0x0010 marks a worksheet; the workbook globals
  // in the tests below carry 0x0005 there instead.
  s.Record(0x0809, BiffStream::Words({0x0600, 0x0010, 0, 0, 0, 0, 0, 0}));
  s.Record(0x0200, BiffStream::Dimensions8(rows, columns));
  for (const auto& [type, data] : cells) s.Record(type, data);
  s.Record(0x000A, "");
  return s.Bytes();
}

TEST(ExcelFile, FilesOfOtherWritersReadAsXlrdReadsThem) {
  const struct {
    const char* file;
    int index;  // the one sheet, entry number minus 1
    const char* cells;
  } cases[] = {
      {"xlwt_book.xls", 0, "excel/xlwt_book_0.cells"},  // RK numbers, dates, FORMAT records
      {"xlwt_book.xls", 1, "excel/xlwt_book_1.cells"},  // the string table over CONTINUE records
      {"xlwt_book.xls", 3, "excel/xlwt_book_3.cells"},  // after an empty sheet
      {"biff2.xls", -2, "excel/biff2.cells"},
      {"biff4.xls", -2, "excel/biff4.cells"},
      // gnumeric's dates in built-in and own formats, beside formats of numbers
      {"formats.ssconvert.xls", 0, "excel/formats.ssconvert.xls.cells"},
      // days counted from 1904 (its DATEMODE record)
      {"dates1904.ssconvert.xls", 0, "excel/dates1904.ssconvert.xls.cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells);
    SheetDialogUi ui;
    ExcelFile reader;
    MemorySpreadsheetData table;
    StoredOptions options;
    // An index of -2 marks the files that are a single worksheet: their options stay empty, so the
    // test can see what the reader writes into them. The others get a stored choice whose index
    // selects the sheet.
    if (c.index >= -1) options.SetBytes(ChoiceBytes("1", c.index));
    ASSERT_EQ(ReadXls(reader, XlsPath(c.file), table, options.Get()), 0);
    ExpectReferenceCells(table, c.cells);
    EXPECT_EQ(ui.calls, 0);
    // A single worksheet file keeps the 4-byte index 0 alone.
    if (c.index == -2) {
      EXPECT_EQ(options.Written(), std::string(4, '\0'));
    }
  }
}

TEST(ExcelFile, WorkbookListsItsWorksheetsWithData) {
  SheetDialogUi ui;
  ExcelFile reader;
  // Without options there is no stored choice, so the three listed sheets bring up the dialog
  // once.
  ASSERT_EQ(reader.Open(true, XlsPath("xlwt_book.xls").c_str(), nullptr), 0);
  EXPECT_TRUE(reader.IsBIFF8());
  std::vector<std::string> names;
  EXPECT_EQ(reader.GetWorksheets(names), 0);
  // The empty sheet (0 rows, 0 columns) has an entry but is not listed.
  EXPECT_EQ(names, (std::vector<std::string>{"Numbers", "Strings", "Small"}));
  // The count includes the empty sheet, so a place in the list of names is not an entry number:
  // "Small" is third in the list but entry 4.
  EXPECT_EQ(reader.GetSheetCount(), 4);
  EXPECT_EQ(ui.calls, 1);
  EXPECT_EQ(ui.shownItems, names);
}

TEST(ExcelFile, MergeCases) {
  const struct {
    std::string text;
    int index;
    std::vector<int> selected;
    int columns, rows;
    int secondColumn, secondRow;  // where D's first cell lands
  } cases[] = {
      {"1,0,3", -1, {1, 4}, 5, 8, 1, 4},  // above and below: 3 + 5 rows, 4 + 1 columns
      {"0,0,3", -1, {1, 4}, 6, 6, 3, 1},  // side by side: 2 + 4 columns, 5 + 1 rows
      {"0,1,3", -1, {2, 4}, 5, 6, 2, 1},  // entries 2 and 4 side by side
      {"anything", 3, {4}, 4, 5, 1, 1},   // the index wins: entry 4 alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SheetDialogUi ui;
    ExcelFile reader;
    MemorySpreadsheetData table;
    // The first number of the text is the merge direction, 1 for above and below and 0 for side by
    // side. The rest are entry numbers minus 1, so "1,0,3" selects entries 1 and 4.
    StoredOptions options(c.text, c.index);
    ASSERT_EQ(ReadXls(reader, XlsPath("xlwt_merge.xls"), table, options.Get()), 0);
    EXPECT_EQ(ui.calls, 0);
    EXPECT_EQ(reader.GetSelectedSheets(), c.selected);
    // Across the merge direction the reader reports one more than the widest or tallest sheet: D
    // is 4 columns wide, yet stacking gives 5. A sheet read alone reports its exact size, 4 by 5.
    EXPECT_EQ(reader.GetNumCols(), c.columns);
    EXPECT_EQ(reader.GetNumRows(), c.rows);
    EXPECT_EQ(table.Text(c.secondColumn, c.secondRow), "D11");
    // D is 4 columns by 5 rows, so its last cell lies 3 columns and 4 rows from its first.
    // Checking both corners shows that the whole block moved together.
    EXPECT_EQ(table.Text(c.secondColumn + 3, c.secondRow + 4), "D54");
  }
}

TEST(ExcelFile, TheDialogChoiceIsKeptAsEntryNumbers) {
  SheetDialogUi ui;
  ui.answerChecked = {2, 0};  // "Small" and "Numbers" in the list of names
  ui.answerOption = 1;
  StoredOptions options;
  std::string written;
  {
    ExcelFile reader;
    ASSERT_EQ(reader.Open(true, XlsPath("xlwt_book.xls").c_str(), options.Get()), 0);
    EXPECT_EQ(ui.shownTitle, "Select Excel Worksheet");
    // "Small" is entry 4: the empty sheet before it counts.
    EXPECT_EQ(reader.GetSelectedSheets(), (std::vector<int>{4, 1}));
    EXPECT_FALSE(reader.GetMergeAboveAndBelow());
    written = options.Written();
  }
  // The leading 0 is side by side. Entries 4 and 1 are stored minus 1, in the order chosen, and
  // index -1 leaves the decision to the list.
  EXPECT_EQ(written, ChoiceBytes("0,3,0", -1));
  // A cancelled dialog makes Open return 4.
  ui.ok = false;
  ExcelFile cancelled;
  EXPECT_EQ(cancelled.Open(true, XlsPath("xlwt_book.xls").c_str(), nullptr), 4);
}

TEST(ExcelFile, RkValues) {
  const struct {
    std::uint32_t rk;
    double value;
  } cases[] = {{0x3FF00000u, 1.0}, {402u, 100.0}, {403u, 1.0}, {0x3FF00001u, 0.01}, {0xFFFFFFFEu, -1.0}};
  // Bit 0 of an RK value divides by 100 and bit 1 marks a signed 30-bit integer; otherwise the
  // upper 30 bits are the top of a double. 402 is 100 * 4 + 2, so it gives 100; 403 also sets bit
  // 0 and gives 1. 0xFFFFFFFE checks that the shift keeps the sign.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ExcelFile::NumFromRk(c.rk), c.value) << c.rk;
}

TEST(ExcelFile, DatesByNumberFormat) {
  // XF 0 uses built-in format 14, XF 1 "0.00 h" (one date letter), XF 2 "hh:mm".
  TempFolder folder;
  BiffStream globals;
  globals.Record(0x0809, BiffStream::Words({0x0600, 0x0005, 0, 0, 0, 0, 0, 0}));
  auto format = [](std::uint16_t index, const std::string& text) {
    // A FORMAT record holds the index that XF records refer to, the character count, a zero flag
    // byte for 8-bit text, and the characters.
    std::string out = BiffStream::Words({index, static_cast<std::uint16_t>(text.size())});
    out.push_back('\0');
    return out + text;
  };
  globals.Record(0x041E, format(164, "0.00 h"));
  globals.Record(0x041E, format(165, "hh:mm"));
  // An XF has no number of its own; cells refer to it by its place among the XF records, so this
  // order makes them 0, 1 and 2. The second word is the number format.
  for (const std::uint16_t f : {14, 164, 165}) globals.Record(0x00E0, BiffStream::Words({0, f, 0, 0, 0, 0, 0, 0, 0, 0}));
  // BOUNDSHEET: the sheet's position, visible worksheet, one 8-bit character.
  const std::size_t sheetAt = globals.Size() + 4 + 9 + 4;
  std::string boundSheet;
  // The position counts the bytes still to come: this record's header (4) and data (9), and the
  // header of the empty EOF record (4). With 121 bytes written so far the worksheet starts at 138.
  BiffStream::Long(boundSheet, static_cast<std::uint32_t>(sheetAt));
  // The length is passed because the literal holds zero bytes, which would otherwise end the
  // string early.
  boundSheet += std::string("\0\0\x01\0S", 5);
  globals.Record(0x0085, boundSheet);
  globals.Record(0x000A, "");
  // A record added or resized above without changing the sum would make the sheet entry point into
  // the wrong bytes; this stops the test before it reads such a file.
  ASSERT_EQ(globals.Size(), sheetAt);
  auto number = [](std::uint16_t col, std::uint16_t xf, double v) {
    // NUMBER data is row, column, XF and an 8-byte double, 14 bytes together. The row is fixed at
    // 0, so the cells land in table row 1.
    return std::make_pair(std::uint16_t{0x0203}, BiffStream::Words({0, col, xf}) + BiffStream::Double(v));
  };
  const std::string path = folder.Write(
      "dates.xls", globals.Bytes() + Biff8Worksheet({number(0, 0, 43831), number(1, 1, 43831.5), number(2, 2, 0.5),
                                                     number(3, 9, 43831)}));
  ExcelFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadXls(reader, path, table), 0);
  EXPECT_EQ(table.Text(1, 1), IEEEDate_2_string(43831).GetString());
  // One date letter beside digit places does not make "0.00 h" a date format, so the cell stays a
  // number.
  EXPECT_FLOAT_EQ(table.GetFloatData(2, 1), 43831.5f);
  EXPECT_EQ(table.Text(3, 1), IEEEDate_2_string(0.5).GetString());
  EXPECT_FLOAT_EQ(table.GetFloatData(4, 1), 43831.0f);  // an XF beyond the flags is no date
}

TEST(ExcelFile, SharedStringsSplitOverContinueRecords) {
  // Three strings: "ab" whole; "cdefg" 8-bit split after "cd" with the rest
  // 16-bit in the CONTINUE; "hi" starting the CONTINUE's strings.
  TempFolder folder;
  std::string sst;
  // The table opens with two counts, the string uses in the workbook and the distinct strings;
  // here both are 3.
  BiffStream::Long(sst, 3);
  BiffStream::Long(sst, 3);
  sst += BiffStream::Words({2}) + std::string(1, '\0') + "ab";
  // The string announces 5 characters but the record ends after 2, so the reader has to fetch the
  // other 3 from the CONTINUE record.
  sst += BiffStream::Words({5}) + std::string(1, '\0') + "cd";
  // A string resumed in a CONTINUE record starts with a new flag byte, and 1 switches the rest to
  // 16-bit characters. It is not part of the text.
  std::string continued(1, '\x01');
  // Each character gets a zero high byte, so 0xFC becomes the 16-bit unit 0x00FC.
  for (const char c : std::string("ef\xFC")) continued += std::string(1, c) + std::string(1, '\0');
  // A string that begins inside the CONTINUE has its own count and flag byte, here back to 8-bit.
  continued += BiffStream::Words({2}) + std::string(1, '\0') + "hi";
  BiffStream globals;
  globals.Record(0x0809, BiffStream::Words({0x0600, 0x0005, 0, 0, 0, 0, 0, 0}));
  globals.Record(0x00FC, sst);
  globals.Record(0x003C, continued);
  std::string boundSheet;
  // Same sum as for the dates workbook, but taken after the string table records: 58 bytes so far
  // plus 17 puts the worksheet at 75.
  BiffStream::Long(boundSheet, static_cast<std::uint32_t>(globals.Size() + 4 + 9 + 4));
  boundSheet += std::string("\0\0\x01\0S", 5);
  globals.Record(0x0085, boundSheet);
  globals.Record(0x000A, "");
  auto label = [](std::uint16_t col, std::uint32_t index) {
    // A LABELSST cell holds row, column and XF, then a 32-bit index into the shared strings,
    // counted from 0. Index 3 is therefore the first one past the three strings.
    std::string data = BiffStream::Words({0, col, 0});
    BiffStream::Long(data, index);
    return std::make_pair(std::uint16_t{0x00FD}, data);
  };
  const std::string path = folder.Write(
      "sst.xls", globals.Bytes() + Biff8Worksheet({label(0, 0), label(1, 1), label(2, 2), label(3, 3)}));
  ExcelFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadXls(reader, path, table), 0);
  EXPECT_EQ(table.Text(1, 1), "ab");
  EXPECT_EQ(table.Text(2, 1), "cdef\xC3\xBC");  // 16-bit text becomes UTF-8
  EXPECT_EQ(table.Text(3, 1), "hi");
  EXPECT_EQ(table.Text(4, 1), "");  // an index beyond the table
}

TEST(ExcelFile, DamagedRecordsGiveTheSheetStatus) {
  auto mulrk = [](std::uint16_t first, std::uint16_t last, int items) {
    // MULRK data is the row, the first column, one XF and RK pair per cell, and the last column at
    // the end. Columns 1 to 3 need three pairs; a last column of 200 promises 200 pairs while only
    // three are there.
    std::string data = BiffStream::Words({0, first});
    for (int i = 0; i < items; ++i) {
      data += BiffStream::Words({0});
      BiffStream::Long(data, 0x3FF00000u);
    }
    return std::make_pair(std::uint16_t{0x00BD}, data + BiffStream::Words({last}));
  };
  const struct {
    const char* what;
    std::vector<std::pair<std::uint16_t, std::string>> cells;
    int status;
  } cases[] = {
      {"MULRK as counted", {mulrk(1, 3, 3)}, 0},
      {"MULRK with a last column beyond its items", {mulrk(1, 200, 3)}, ExcelFile::StatusSheetRecord},
      {"LABEL longer than its record", {{0x0204, BiffStream::Words({0, 0, 0, 500}) + std::string(1, '\0') + "abc"}},
       ExcelFile::StatusSheetRecord},
      {"NUMBER cut short", {{0x0203, BiffStream::Words({0, 0, 0, 1})}}, ExcelFile::StatusSheetRecord},
      {"cell beyond the dimensions", {{0x0203, BiffStream::Words({60000, 60000, 0}) + BiffStream::Double(1)}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.Write("cells.xls", Biff8Worksheet(c.cells));
    ExcelFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadXls(reader, path, table), c.status);
    if (c.status == 0) {
      // The cell at row and column 60000 lies far outside the 5 by 5 dimensions; it must neither
      // fail the read nor widen the table.
      EXPECT_EQ(table.GetNumberOfColumns(), 5);
    }
  }
}

TEST(ExcelFile, FailuresGiveTheReadersStatus) {
  // Some of the expected messages contain the application name, so it is set before they are
  // built.
  OvSetAppName("Ozmira");
  TempFolder folder;
  BiffStream future;
  future.Record(0x0A09, BiffStream::Words({0x0700, 0x0010}));
  BiffStream emptySheet;
  // No rows but 256 columns: one zero dimension is enough for the sheet to count as empty.
  emptySheet.Record(0x0809, BiffStream::Words({0x0600, 0x0010, 0, 0, 0, 0, 0, 0}))
      .Record(0x0200, BiffStream::Dimensions8(0, 256))
      .Record(0x000A, "");
  BiffStream dialog;
  // The sheet has 3 rows and 3 columns, so only the dialog flag, 0x10 in record 0x0081, can give
  // the status.
  dialog.Record(0x0809, BiffStream::Words({0x0600, 0x0010, 0, 0, 0, 0, 0, 0}))
      .Record(0x0081, std::string(1, '\x10') + std::string(1, '\0'))
      .Record(0x0200, BiffStream::Dimensions8(3, 3))
      .Record(0x000A, "");
  BiffStream overlong;
  // A BIFF2 BOF; before BIFF8 a record may hold at most 2080 bytes of data, and the next one has
  // 3000.
  overlong.Record(0x0009, BiffStream::Words({2, 0x10}));
  overlong.Record(0x0003, std::string(3000, 'x'));
  const struct {
    std::string path;
    int status;
    const char* message;
  } cases[] = {
      {XlsPath("xlwt_filepass.xls"), ExcelFile::StatusProtected,
       "Ozmira cannot read (password-) protected Excel workbooks. You will need to remove the password protection "
       "to be able to read the file into Ozmira."},
      {XlsPath("xlwt_nostream.xls"), ExcelFile::StatusNoStream, "No Excel stream was found in the file."},
      {XlsPath("biff4_truncated.xls"), ExcelFile::StatusSheetRecord, "An invalid BIFF-record was found."},
      {folder.Write("text.xls", "a,b\n"), ExcelFile::StatusNotExcel,
       "This file does not appear to be a valid Excel file."},
      {folder.Write("notbof.xls", BiffStream().Record(0x0001, "xx").Bytes()), ExcelFile::StatusNoSheets,
       "The excel file does not contain any sheets."},
      {folder.Write("future.xls", future.Bytes()), ExcelFile::StatusVersion, "Ozmira can not read this version"},
      {folder.Write("empty.xls", emptySheet.Bytes()), ExcelFile::StatusDialogOrEmpty, "dialog / form or has no data"},
      {folder.Write("dialog.xls", dialog.Bytes()), ExcelFile::StatusDialogOrEmpty, "dialog / form or has no data"},
      {folder.Write("overlong.xls", overlong.Bytes()), ExcelFile::StatusSheetRecord, "An invalid BIFF-record"},
      {(folder.Path() / "missing.xls").string(), ExcelFile::StatusOpenFailed, "Unable to open Excel file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ExcelFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadXls(reader, c.path, table), c.status);
    char message[1024];
    reader.GetErrorMessage(message, sizeof message);
    // Only a part of the message is looked for, so the text around it may differ.
    EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
  }
  ExcelFile writer;
  EXPECT_EQ(writer.Open(false, XlsPath("biff4.xls").c_str(), nullptr), 3);
}

TEST(ExcelFile, SheetsPastThe255thAreListed) {
  TempFolder folder;
  const int count = 300;
  BiffStream globals;
  globals.Record(0x0809, BiffStream::Words({0x0600, 0x0005, 0, 0, 0, 0, 0, 0}));
  // Every sheet entry names the one worksheet after the globals.
  const std::size_t sheetAt = globals.Size() + static_cast<std::size_t>(count) * (4 + 12) + 4;
  for (int i = 0; i < count; ++i) {
    std::string boundSheet;
    BiffStream::Long(boundSheet, static_cast<std::uint32_t>(sheetAt));
    // Adding 1000 and dropping the first digit pads the number to three digits: 7 gives "1007" and
    // then "S007". Names of equal length keep each entry at 12 data bytes, which the position sum
    // relies on.
    const std::string name = "S" + std::to_string(1000 + i).substr(1);
    boundSheet += std::string("\0\0", 2) + static_cast<char>(name.size()) + std::string(1, '\0') + name;
    globals.Record(0x0085, boundSheet);
  }
  globals.Record(0x000A, "");
  // The BOF takes 20 bytes, the 300 entries 16 each and the EOF 4, so the shared worksheet starts
  // at 4824.
  ASSERT_EQ(globals.Size(), sheetAt);
  const std::string number =
      BiffStream::Words({1, 1, 0}) + BiffStream::Double(42);
  const std::string path = folder.Write("many.xls", globals.Bytes() + Biff8Worksheet({{0x0203, number}}));
  ExcelFile reader;
  MemorySpreadsheetData table;
  // The stored index 299 is entry 300, a number that does not fit in one byte.
  StoredOptions options("1", count - 1);
  ASSERT_EQ(ReadXls(reader, path, table, options.Get()), 0);
  std::vector<std::string> names;
  reader.GetWorksheets(names);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(names.back(), "S299");
  EXPECT_EQ(reader.GetSelectedSheets(), std::vector<int>{count});
  // The cell was written at row 1 and column 1 counted from 0. Reading it shows that the last
  // entry's position was followed, not just its name listed.
  EXPECT_EQ(table.Text(2, 2), "42");
}

}  // namespace
