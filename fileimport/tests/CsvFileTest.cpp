// The CSV reader: files of other tools read cell for cell as python's csv
// module reads them, the delimiter candidates, growth and the failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/CsvFile.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/locale/Locales.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

using importtest::DataPath;
using importtest::ExpectSameCells;
using importtest::ReadExpectedCells;
using importtest::TempFolder;

// What one read gives back: the reader's status, where 0 means success, and the table it filled.
// Both are held by value, so they stay usable after the reader and the temporary folder of the
// helper are gone.
struct CsvRead {
  int status;
  MemorySpreadsheetData table;
};

// Goes through a real file instead of ReadBytes. The folder is declared before the reader, so it
// is destroyed after it and the file stays in place for the whole read. A failing Open is reported
// by EXPECT_EQ, but the read still runs and its status is returned.
CsvRead ReadCsvBytes(const std::string& bytes) {
  TempFolder folder;
  const std::string path = folder.Write("table.csv", bytes);
  CsvFile reader;
  EXPECT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  CsvRead result;
  result.status = reader.Read(&result.table);
  return result;
}

// Open's result is not looked at here: a file that cannot be opened shows up in the status of
// Read, which is 772 for a missing file in the failure test below.
CsvRead ReadCsvPath(const std::string& path) {
  CsvFile reader;
  reader.Open(true, path.c_str(), nullptr);
  CsvRead result;
  result.status = reader.Read(&result.table);
  return result;
}

// Opening a CsvFile for writing is how 770 is reached without a file to read. Any status other
// than 770 gives an empty string.
std::string CsvErrorText(int status) {
  CsvFile reader;
  reader.Open(false, "x", nullptr);  // sets 770; the text table is what is checked
  char buffer[256];
  if (status == 770) {
    reader.GetErrorMessage(buffer, sizeof buffer);
    return buffer;
  }
  return {};
}

TEST(CsvFile, PandasSemicolonDecimalCommaFileReadsAsPythonCsvReadsIt) {
  const CsvRead read = ReadCsvPath(DataPath("pandas_semicolon.csv"));
  ASSERT_EQ(read.status, 0);
  // read is const, so the checks get a copy of the table that is not.
  MemorySpreadsheetData table = read.table;
  ExpectSameCells(table, ReadExpectedCells("pandas_semicolon.cells"));
  // The byte-order mark is not part of the first name.
  EXPECT_EQ(table.Text(1, 1), "Größe");
}

TEST(CsvFile, PandasNumbersUnderADecimalCommaEqualPandasValues) {
  // Set before the file is read and kept until the test ends, so both the reading of the cells and
  // GetFloatData below run under the decimal comma.
  Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  const CsvRead read = ReadCsvPath(DataPath("pandas_semicolon.csv"));
  ASSERT_EQ(read.status, 0);
  MemorySpreadsheetData table = read.table;
  std::ifstream numbers(DataPath("pandas_semicolon.numbers"));
  int column = 0, row = 0, count = 0;
  std::string value;
  // The loop ends at the first line that does not parse as column, row and value. A missing or
  // empty numbers file therefore gives no round at all, which the check of count after the loop
  // turns into a failure.
  while (numbers >> column >> row >> value) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(table.IsFloat(column, row));
    // The expected numbers are written with a point whatever the locale
    // under test: read them in the classic one, not through strtod, which
    // follows the comma guard above.
    std::istringstream expected(value);
    expected.imbue(std::locale::classic());
    double number = 0;
    ASSERT_TRUE(expected >> number);
    // The expected value is narrowed to float first because the table answers in float: 0.1 as a
    // float is about 0.1000000015 and would not equal the double 0.1.
    EXPECT_EQ(table.GetFloatData(column, row), static_cast<float>(number));
    ++count;
  }
  EXPECT_EQ(count, 13);
  EXPECT_TRUE(table.IsMisVal(2, 7)) << "pandas' NaN is an empty field";
}

// A lone CR has to end a record just as LF and CR LF do. A reader that knew only LF would take the
// whole file as a single record.
TEST(CsvFile, CrOnlyLineEndsAreRecords) {
  const CsvRead read = ReadCsvPath(DataPath("cr_only.csv"));
  ASSERT_EQ(read.status, 0);
  MemorySpreadsheetData table = read.table;
  ExpectSameCells(table, ReadExpectedCells("cr_only.cells"));
}

// The order of the characters matters as well as the set: with the flag true the semicolon stands
// before the comma, with false it is no candidate at all. In the shape cases below, "name\n1;2\n"
// stays one column wide, with "1;2" as the text of its second cell.
TEST(CsvFile, DelimiterCandidatesUnderADecimalPoint) {
  Locales::SetDecimalSeparatorClass point(Locales::DecPoint);
  EXPECT_EQ(CsvFile::CandidateDelimiters(true), ";,");
  EXPECT_EQ(CsvFile::CandidateDelimiters(false), ",");
}

TEST(CsvFile, DelimiterCandidatesUnderADecimalCommaAddTheSemicolon) {
  // Has to come before the guard, since the test cannot run under a locale the system lacks. The
  // locale name is looked up only when no runtime locale with a comma is found, and the skip
  // leaves the test at once.
  if (!Locales::HasCommaRuntimeLocale() && commalocale::CommaLocaleName().empty())
    GTEST_SKIP() << "no locale with a decimal comma on this system";
  Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  EXPECT_EQ(CsvFile::CandidateDelimiters(false), ",;");
  EXPECT_EQ(CsvFile::CandidateDelimiters(true), ";,");
}

// One input and the table it must become. cells may list null for a cell that must be unset, which
// is a stricter claim than an empty text.
struct CsvShapeCase {
  const char* name;
  std::string bytes;
  int columns;
  int rows;
  std::vector<std::vector<const char*>> cells;  // by row; null: unset
};

// The widest record sets the number of columns: records of 1, 3 and 2 fields give 3, and the short
// ones leave unset cells. A final line end closes the last record without opening another, so
// "1,2\n3,4\n5,6" with or without one has 3 rows, while a second final line end adds an empty row.
// An empty field is unset, even when written as two quotes.
TEST(CsvFile, TablesTakeTheShapeOfTheirRecords) {
  const std::vector<CsvShapeCase> cases = {
      {"semicolons", "1;2\n3;4\n5;6\n", 2, 3, {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"commas", "1,2\n3,4\n5,6", 2, 3, {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
      {"decimal commas under names", "a;b\n1,5;2,5\n", 2, 2, {{"a", "b"}, {"1,5", "2,5"}}},
      {"semicolons only after a first line without one", "name\n1;2\n", 1, 2, {{"name"}, {"1;2"}}},
      {"two final line ends leave one empty row", "a,b\r\n\r\n", 2, 2, {{"a", "b"}, {nullptr, nullptr}}},
      {"short and long lines", "a\nb,c,d\ne,f\n", 3, 3, {{"a", nullptr, nullptr}, {"b", "c", "d"}, {"e", "f", nullptr}}},
      {"empty field between delimiters", "1,,3\n", 3, 1, {{"1", nullptr, "3"}}},
      {"trailing delimiter adds a column", "1,2,\n", 3, 1, {{"1", "2", nullptr}}},
      {"spaces stay", " 1 , x\n", 2, 1, {{" 1 ", " x"}}},
      {"quoted delimiter, quotes and line feed", "\"a,\"\"b\"\"\nc\",\"\"\n", 2, 1, {{"a,\"b\"\nc", nullptr}}},
      {"UTF-8 in the first line", "Größe,Ω\n1,2\n", 2, 2, {{"Größe", "Ω"}, {"1", "2"}}},
      // not UTF-8: read as Windows-1252, whose 0x80 is the euro sign
      {"byte 0x80 later is text", "a\n\x80x\n", 1, 2, {{"a"}, {"\xE2\x82\xAC" "x"}}},
  };
  for (const CsvShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CsvRead read = ReadCsvBytes(c.bytes);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.table.GetNumberOfColumns(), c.columns);
    EXPECT_EQ(read.table.GetNumberOfRows(), c.rows);
    for (std::size_t r = 0; r < c.cells.size(); ++r)
      for (std::size_t col = 0; col < c.cells[r].size(); ++col) {
        // The vectors count from 0 and the table from 1: cells[0][1] is column 2, row 1.
        const int column = static_cast<int>(col) + 1, row = static_cast<int>(r) + 1;
        if (c.cells[r][col])
          EXPECT_EQ(read.table.Text(column, row), c.cells[r][col]) << column << "," << row;
        else
          EXPECT_FALSE(read.table.IsSet(column, row)) << column << "," << row;
      }
  }
}

// Reads the bytes as a file of their own; the reader's status.
int ReadCsvBytes(const std::string& bytes, CsvFile& reader, MemorySpreadsheetData& table) {
  // This overload fills a reader and a table of the caller, so that its warning, status and error
  // text can still be asked for after the temporary folder is gone. The result of Open is left to
  // show through Read.
  TempFolder folder;
  const std::string path = folder.Write("table.csv", bytes);
  reader.Open(true, path.c_str(), nullptr);
  return reader.Read(&table);
}

// A file that is not UTF-8 is read as Latin-1 (as Windows-1252 writes it),
// wherever its first byte that is not UTF-8 stands, and the reader says so;
// a UTF-8 file, with or without its mark, is read as it is.
TEST(CsvFile, AFileThatIsNotUtf8IsReadAsLatin1AndSaysSo) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> cells;  // row by row, two columns
    // Whether the fallback is expected, and with it the warning text: false means that the warning
    // must be empty.
    bool latin1;
  };
  // A literal is split where a hex digit follows an escape, since "\xDFe" would be read as one
  // escape. In the broken UTF-8 case 0xC3 announces a two-byte character but '(' cannot continue
  // it, so the file counts as Windows-1252 and 0xC3 becomes "\xC3\x83". The byte 0x81, which has
  // no character there, becomes U+0081, "\xC2\x81".
  const std::vector<Case> cases = {
      {"Latin-1 header", "id,Gr\xF6\xDF" "e\n1,2\n", {"id", "Gr\xC3\xB6\xC3\x9F" "e", "1", "2"}, true},
      {"Latin-1 in a later line", "id,name\n1,caf\xE9\n", {"id", "name", "1", "caf\xC3\xA9"}, true},
      {"Windows-1252 quotes and euro", "a,b\n\x80,\x93x\x94\n", {"a", "b", "\xE2\x82\xAC", "\xE2\x80\x9C" "x\xE2\x80\x9D"}, true},
      {"a byte Windows-1252 leaves free", "a,b\n\x81,c\n", {"a", "b", "\xC2\x81", "c"}, true},
      {"broken UTF-8", "a\xC3(,b\n", {"a\xC3\x83(", "b"}, true},
      {"UTF-8", "id,Gr\xC3\xB6\xC3\x9F" "e\n1,2\n", {"id", "Gr\xC3\xB6\xC3\x9F" "e", "1", "2"}, false},
      {"UTF-8 with its mark", "\xEF\xBB\xBFid,x\n1,\xE2\x82\xAC\n", {"id", "x", "1", "\xE2\x82\xAC"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvFile reader;
    MemorySpreadsheetData table;
    ASSERT_EQ(ReadCsvBytes(c.bytes, reader, table), 0);
    ASSERT_EQ(table.GetNumberOfColumns(), 2);
    // Guards the index arithmetic of the loop below, where i = 3 is column 2, row 2.
    ASSERT_EQ(table.GetNumberOfRows() * 2, static_cast<int>(c.cells.size()));
    for (std::size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(table.Text(static_cast<int>(i % 2) + 1, static_cast<int>(i / 2) + 1), c.cells[i]) << i;
    // The fallback is told by a warning next to a status of 0, so a caller that looks at the
    // status alone does not learn of it.
    EXPECT_EQ(std::string(reader.GetWarningMessage()),
              c.latin1 ? "The file is not UTF-8 text: it was read as Latin-1 (Windows-1252). If its names or texts "
                         "look wrong, save the file as UTF-8 text and import it again."
                       : "");
  }
}

TEST(CsvFile, FailuresKeepTheirStatusAndText) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"empty file", "", 772, "The file contains no data."},
      {"# in the first line", "a#b,c\n", 773,
       "The file is not a correct .csv file. It contains non printable characters or #. Line 1, character 2: the "
       "character '#'."},
      {"control byte in the first line", "ab,\x02" "c\n", 773,
       "The file is not a correct .csv file. It contains non printable characters or #. Line 1, character 4: a "
       "control character (byte 0x02)."},
      // A file no delimiter parses names the line and character where the
      // delimiter that got furthest stopped, and why.
      {"# in a later line", "a,b\n#,c\n", 769, "Failed to read file. Line 2, character 1: the character '#'."},
      {"quoted # in a later line", "a,b\n\"#\",c\n", 769,
       "Failed to read file. Line 2, character 2: the character '#' in a quoted field."},
      {"TAB in the first line", "a\tb,c\n", 769, "Failed to read file. Line 1, character 2: a tab character."},
      {"characters after a closing quote", "\"a\"b,c\n", 769,
       "Failed to read file. Line 1, character 4: text after the closing quote of a quoted field."},
      {"quote inside an unquoted field", "a\"b,c\n", 769,
       "Failed to read file. Line 1, character 2: a double quote inside a field that does not begin with one."},
      {"unterminated quote", "\"abc\n", 769, "Failed to read file. Line 1, character 1: a quoted field is not closed."},
      {"semicolon file, CR LF lines, bad eighth line",
       "a;b\r\n1;2\r\n1;2\r\n1;2\r\n1;2\r\n1;2\r\n1;2\r\n1;\"2\"x\r\n1;2\r\n", 769,
       "Failed to read file. Line 8, character 6: text after the closing quote of a quoted field."},
      {"lone CR lines after the first, a control byte in the third", "a,b\nc,d\re,\x01\r", 769,
       "Failed to read file. Line 3, character 3: a control character (byte 0x01)."},
      {"a quoted field over two lines holding a tab", "a,b\n\"x\ny\tz\",c\n", 769,
       "Failed to read file. Line 3, character 2: a tab character in a quoted field."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadCsvBytes(c.bytes, reader, table), c.status);
    // The status is both returned by Read and kept in the reader, from which GetErrorMessage
    // builds the text.
    EXPECT_EQ(reader.GetStatus(), c.status);
    if (c.text) {
      char buffer[256];
      reader.GetErrorMessage(buffer, sizeof buffer);
      EXPECT_STREQ(buffer, c.text);
    }
  }
  // Read may be called after an Open that failed: it reports 772, the status an empty file has.
  CsvFile missing;
  missing.Open(true, "/nonexistent/missing.csv", nullptr);
  MemorySpreadsheetData table;
  EXPECT_EQ(missing.Read(&table), 772);
  EXPECT_EQ(CsvErrorText(770), "Can not write csv files.");
}

TEST(CsvFile, ALargeFileGrowsToTheLineCountOnceAndIsTrimmedAtTheEnd) {
  // A sink that counts how often it is resized.
  class CountingSink : public MemorySpreadsheetData {
  public:
    // Overrides the virtual method, so each resize the reader asks for through the base class is
    // counted before it is carried out.
    void SetDataSize(int columns, int rows) override {
      ++resizes;
      MemorySpreadsheetData::SetDataSize(columns, rows);
    }
    int resizes = 0;
  };
  std::string bytes;
  // Rows run from "0,0" to "999,1998", which is why cell (2, 1000) must hold "1998".
  for (int i = 0; i < 1000; ++i) bytes += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
  TempFolder folder;
  const std::string path = folder.Write("big.csv", bytes);
  CsvFile reader;
  reader.Open(true, path.c_str(), nullptr);
  CountingSink sink;
  ASSERT_EQ(reader.Read(&sink), 0);
  EXPECT_EQ(sink.GetNumberOfRows(), 1000);
  EXPECT_EQ(sink.GetNumberOfColumns(), 2);
  EXPECT_EQ(sink.Text(2, 1000), "1998");
  // Rules out growth row by row, and also plain doubling from one row, which would take ten steps
  // to reach 1000.
  EXPECT_LE(sink.resizes, 6);
}

// A sink that takes rows from several threads at once, as the program's
// sheet does (its cells kept apart by a lock here), and says whether the
// reader asked it to.
class RowsAtOnceSink : public MemorySpreadsheetData {
public:
  // Returning true agrees to take rows from several threads. The table gets its full size first,
  // so no Set that follows has to enlarge it. laidOut lets the test tell which way the reader
  // went.
  bool LayOutForParallelRows(int columns, int rows) override {
    laidOut = true;
    SetDataSize(columns, rows);
    return true;
  }
  // The lock covers the whole call because the base class stores the cells in one shared place.
  // Declaring this Set hides the base's other overloads, and the using line brings them back.
  void Set(int col, int row, const char* text) override {
    std::lock_guard<std::mutex> lock(m_lock);
    MemorySpreadsheetData::Set(col, row, text);
  }
  using MemorySpreadsheetData::Set;
  bool laidOut = false;

private:
  std::mutex m_lock;
};

// More than the size from which a file is read in pieces: lines of ragged
// width, empty lines and all three line ends, spread over the whole file.
std::string ManyRecords() {
  // Builds the same bytes on each call, so a difference between the two reads can be repeated.
  std::string bytes = "id,a,b,c\n";
  // 5 << 20 is 5,242,880 bytes. The size is tested before each record, so the last one goes a
  // little past it.
  for (int i = 0; bytes.size() < (std::size_t{5} << 20); ++i) {
    bytes += "O" + std::to_string(i) + "," + std::to_string(i % 97) + ".25," + std::to_string(-i) + ",x" +
             std::to_string(i % 13);
    // Records 7, 1007, 2007 and so on get six fields instead of four, the fifth empty. The table's
    // width thus depends on rows far from the first line.
    if (i % 1000 == 7) bytes += ",,extra";
    // Divisibility by 3 is tested first: record 6 ends in CR LF although 6 % 5 is 1, record 1 ends
    // in CR and record 2 in LF.
    bytes += i % 3 == 0 ? "\r\n" : i % 5 == 1 ? "\r" : "\n";
    // After a record that ended in CR, as number 11 does, this LF completes a CR LF and adds no
    // row. After number 4011, which ended in CR LF, it makes an empty line.
    if (i % 4000 == 11) bytes += "\n";
  }
  return bytes;
}

// The same bytes are read twice, into a plain table and into a sink that accepts parallel rows,
// and status, size and cells must agree.
TEST(CsvFile, ALargeFileReadInPiecesGivesTheCellsOfOneSequentialRead) {
  struct Case {
    const char* name;
    std::string tail;
    // When false, the sink must not even be asked to lay itself out: a quote, '#' or control byte
    // near the end of the file has to be noticed before any row is handed over.
    bool inPieces;  // whether the pieces may hold the read
  };
  const std::vector<Case> cases = {
      {"ends with a line end", "last,1,2,3\n", true},
      {"ends without a line end", "last,1,2,3", true},
      {"ends with two line ends", "last,1\r\n\r\n", true},
      {"a quoted field near the end", "\"q,\"\"uoted\",1\n", false},
      {"a # near the end fails as a whole", "#,1\n", false},
      {"a control character near the end", "a\x01,1\n", false},
      // Long fields, whose text is passed over many bytes at a time: a
      // byte that stops the pieces is found wherever it stands in them.
      {"a quote deep in a long field", "abcdefghijklmnopqrstu\"v,1\n", false},
      {"a control character after sixteen bytes of text", "abcdefghijklmnopq\x02rs,1\n", false},
      {"a delete byte at the end of a long field", "abcdefghijklmnopqrstuvwxyz0123\x7F,1\n", false},
      {"a # right after sixteen bytes", "abcdefghijklmnop#,1\n", false},
      {"delimiters and line ends at every offset of long fields",
       "abcdefghijklmnop,abcdefghijklmnopq,abcdefghijklmno,\xC3\xA9\xC3\xA9"
       "abcdefghijklmnopqrstuvwxyz01234,x\r\n"
       "0123456789012345678901234567890\n",
       true},
  };
  const std::string many = ManyRecords();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = many + c.tail;
    CsvFile sequential, inPieces;
    MemorySpreadsheetData one;
    RowsAtOnceSink pieces;
    const int status = sequential.ReadBytes(bytes.data(), bytes.size(), &one);
    ASSERT_EQ(inPieces.ReadBytes(bytes.data(), bytes.size(), &pieces), status);
    EXPECT_EQ(pieces.laidOut, c.inPieces);
    // After a failed read only the statuses and laidOut are compared, since the cells of a refused
    // file have no agreed content.
    if (status != 0) continue;
    ASSERT_EQ(pieces.GetNumberOfColumns(), one.GetNumberOfColumns());
    ASSERT_EQ(pieces.GetNumberOfRows(), one.GetNumberOfRows());
    EXPECT_EQ(pieces.StoredCells(), one.StoredCells());
    for (int row = 1; row <= one.GetNumberOfRows(); ++row)
      for (int col = 1; col <= one.GetNumberOfColumns(); ++col) {
        // ASSERT rather than EXPECT, so a shifted row stops the test at the first wrong cell
        // instead of reporting every cell after it.
        ASSERT_EQ(pieces.IsSet(col, row), one.IsSet(col, row)) << col << "," << row;
        if (one.IsSet(col, row)) {
          ASSERT_EQ(pieces.Text(col, row), one.Text(col, row)) << col << "," << row;
        }
      }
  }
}

}  // namespace
