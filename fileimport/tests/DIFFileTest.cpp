// The DIF(OEM) format: files of gnumeric read as gnumeric reads them, ours as
// gnumeric reads it, round trips, the OEM code page and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/CsvFile.h"
#include "fileimport/DIFFile.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/strings/OvString.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

using importtest::DataPath;
using importtest::ExpectedCells;
using importtest::ReadExpectedCells;
using importtest::TempFolder;

// Reads a DIF file; the status.
int ReadDif(const std::string& path, MemorySpreadsheetData& table) {
  // The reader lives only for this call: callers get the status and the cells, but no error text.
  DIFFileOEM reader;
  return importtest::ReadInto(reader, path, table);
}

// Cells equal as texts, or as numbers where both are numbers (the tools
// write numbers in forms of their own: "1E-05", "1.23457e+06").
void ExpectSameValues(MemorySpreadsheetData& table, const ExpectedCells& expected) {
  // A size mismatch is reported without stopping, and the loops then run over the expected size,
  // not over that of the table.
  EXPECT_EQ(table.GetNumberOfColumns(), expected.columns);
  EXPECT_EQ(table.GetNumberOfRows(), expected.rows);
  for (int row = 1; row <= expected.rows; ++row)
    for (int column = 1; column <= expected.columns; ++column) {
      // The expected cells are keyed by column, then row, and hold no entry for an empty cell.
      // Such a cell must read as "" from the table.
      const auto found = expected.cells.find({column, row});
      const std::string want = found == expected.cells.end() ? "" : found->second;
      const std::string got = table.Text(column, row);
      double a = 0, b = 0;
      // Both texts must parse before they are compared as numbers: "1E-05" and "0.00001" then
      // match. If one of them is no number, the texts must be equal to the character.
      if (OvString::ToDouble(want.c_str(), a) && OvString::ToDouble(got.c_str(), b))
        EXPECT_FLOAT_EQ(static_cast<float>(a), static_cast<float>(b)) << column << "," << row;
      else
        EXPECT_EQ(got, want) << column << "," << row;
    }
}

TEST(DIFFile, AFileWrittenByGnumericReadsAsGnumericsOwnExport) {
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadDif(DataPath("gnumeric.dif"), table), 0);
  ExpectSameValues(table, ReadExpectedCells("gnumeric_export.cells"));
}

TEST(DIFFile, OurFileIsTheOneGnumericReadWithTheSameCells) {
  CsvFile source;
  source.Open(true, DataPath("dif_source.csv").c_str(), nullptr);
  MemorySpreadsheetData table;
  ASSERT_EQ(source.Read(&table), 0);
  TempFolder folder;
  const std::string path = (folder.Path() / "ours.dif").string();
  DIFFileOEM writer;
  ASSERT_EQ(writer.Open(false, path.c_str(), nullptr), 0);
  ASSERT_EQ(writer.Write(&table), 0);
  // The file is read back by path just below, so the writer has to be closed first to have all its
  // output on disk.
  writer.Close();
  // Byte for byte the file the reference script gave to gnumeric.
  EXPECT_EQ(filetest::ReadAll(path), filetest::ReadAll(DataPath("ours.dif")));
  // The cells file holds what gnumeric read from ours.dif. As the bytes written here are the same
  // as that file, its reading holds for them too, and no gnumeric is needed to run the test.
  ExpectSameValues(table, ReadExpectedCells("ours_ssconvert.cells"));
}

TEST(DIFFile, NumbersTextsAndMissingCellsRoundTrip) {
  // Size and cell positions are given as column, then row: 4 columns and 2 rows. Some cells are
  // set as floats and others as texts that look like numbers, since both kinds must be written as
  // numeric records.
  MemorySpreadsheetData source(4, 2);
  source.Set(1, 1, 1234.5678f);
  source.Set(2, 1, 1234567.0f);
  source.Set(3, 1, "text with \"quotes\"");
  source.Set(4, 1, "Ünïcéde äöü");
  source.Set(4, 2, "no ø in CP437");
  source.Set(1, 2, "12,5");
  source.Set(2, 2, "1e-7");
  // (3, 2) stays missing.
  TempFolder folder;
  const std::string path = (folder.Path() / "round.dif").string();
  DIFFileOEM writer;
  ASSERT_EQ(writer.Open(false, path.c_str(), nullptr), 0);
  ASSERT_EQ(writer.Write(&source), 0);
  writer.Close();
  const std::string bytes = filetest::ReadAll(path);
  // A number is a record of two lines, "0," with the value and then V. Six significant digits
  // would turn 1234567 into 1.23457e+06 and lose the last digit.
  EXPECT_NE(bytes.find("0,1234567\r\nV\r\n"), std::string::npos) << "a whole number keeps its digits";
  EXPECT_NE(bytes.find("0,12.5\r\nV\r\n"), std::string::npos) << "a decimal comma is never written";
  // c, d and e are given as \x63, \x64 and \x65 because a hex escape takes in all hex digits after
  // it: "\x82de" would be a single escape.
  EXPECT_NE(bytes.find("\"\x9An\x8B\x63\x82\x64\x65 \x84\x94\x81\""), std::string::npos)
      << "texts are in the OEM code page";

  // Starts without a size, so the 4 columns and 2 rows checked next come from the file.
  MemorySpreadsheetData back;
  ASSERT_EQ(ReadDif(path, back), 0);
  EXPECT_EQ(back.GetNumberOfColumns(), 4);
  EXPECT_EQ(back.GetNumberOfRows(), 2);
  // Columns 1 and 2 hold the numbers. They are compared exactly, so the file must carry enough
  // digits to give back the same float.
  for (int row = 1; row <= 2; ++row)
    for (int column = 1; column <= 2; ++column)
      EXPECT_EQ(back.GetFloatData(column, row), source.GetFloatData(column, row)) << column << "," << row;
  EXPECT_EQ(back.Text(3, 1), "text with \"quotes\"");
  EXPECT_EQ(back.Text(4, 1), "Ünïcéde äöü");
  EXPECT_EQ(back.Text(4, 2), "no ? in CP437") << "a character the code page lacks becomes '?'";
  EXPECT_EQ(back.Text(3, 2), "");
  EXPECT_TRUE(back.IsMisVal(3, 2));
}

// A list under a decimal-comma locale shows its numbers with a comma: the
// file holds them as the list shows them, with a point, not as the float's
// nine digits, and is the same file under any locale.
TEST(DIFFile, ANumberShownWithADecimalCommaIsWrittenAsShown) {
  // As a float 5.1 is about 5.0999999, so writing the stored value with nine digits would give
  // 5.09999990 where the list shows 5,1.
  MemorySpreadsheetData source(3, 1);
  source.Set(1, 1, "5,1");
  source.Set(2, 1, "-0,1234568");
  source.Set(3, 1, "1,4");
  std::ostringstream* stream = new std::ostringstream;
  DIFFileOEM writer;
  ASSERT_EQ(writer.Open(stream, "t"), 0);
  ASSERT_EQ(writer.Write(&source), 0);
  // The stream is read while the writer still exists and before any Close, so Write must have put
  // its records into it by the time it returns.
  const std::string bytes = stream->str();
  EXPECT_NE(bytes.find("0,5.1\r\nV\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("0,-0.1234568\r\nV\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("0,1.4\r\nV\r\n"), std::string::npos) << bytes;
}

TEST(DIFFile, LineBreaksInTextsBecomeSpaces) {
  MemorySpreadsheetData source(1, 1);
  // CR LF must become one space, not two. Left in place it would split the quoted line of the
  // record, and a DIF reader takes records line by line.
  source.Set(1, 1, "two\r\nlines");
  std::ostringstream* stream = new std::ostringstream;
  DIFFileOEM writer;
  ASSERT_EQ(writer.Open(stream, "t"), 0);
  ASSERT_EQ(writer.Write(&source), 0);
  EXPECT_NE(stream->str().find("1,0\r\n\"two lines\"\r\n"), std::string::npos);
}

// The caller owns the returned reader, and the tests put it in a unique_ptr. Open's result is not
// checked here because some texts are malformed on purpose and are judged by GetStatus.
DIFFileOEM* OpenDifText(const std::string& text) {
  auto* reader = new DIFFileOEM;
  reader->Open(new std::istringstream(text), "mem");
  return reader;
}

// A header that is correct in form, three lines to each topic. It announces 2 vectors, but the
// first test below has three values in its row and expects 3 columns: the data decide, not the
// header.
const char kDifHeader[] = "TABLE\n0,1\n\"t\"\nVECTORS\n0,2\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n";

TEST(DIFFile, SpecialValuesAndMalformedRecords) {
  {
    // One row between BOT and EOD. The second line of a numeric record overrides the number in the
    // first: "0,5" with NA reads as empty, not 5, and "0,0" with true reads as 1, not 0.
    std::unique_ptr<DIFFileOEM> reader(
        OpenDifText(std::string(kDifHeader) + "-1,0\nBOT\n0,5\nNA\n0,0\ntrue\n1,0\n\"x\"\n-1,0\nEOD\n"));
    ASSERT_EQ(reader->GetStatus(), 0);
    EXPECT_EQ(reader->GetNumCols(), 3) << "NA counts as a column";
    EXPECT_EQ(reader->GetNumRows(), 1);
    MemorySpreadsheetData table(3, 1);
    ASSERT_EQ(reader->Read(&table), 0);
    EXPECT_EQ(table.Text(1, 1), "");
    EXPECT_EQ(table.Text(2, 1), "1");
    EXPECT_EQ(table.Text(3, 1), "x");
  }
  struct Case {
    const char* name;
    std::string data;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {"string without closing quote", "-1,0\nBOT\n1,0\n\"open\n-1,0\nEOD\n", "An error was found in a DIF record."},
           {"record line without comma", "-1,0\nBOT\n10\nV\n-1,0\nEOD\n", "An error was found in a DIF record."},
           {"no end of data", "-1,0\nBOT\n0,1\nV\n", "An error was found in a DIF record."},
       }) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DIFFileOEM> reader(OpenDifText(kDifHeader + c.data));
    MemorySpreadsheetData table(2, 1);
    // 770 means a bad record here, while CsvFile uses the same number for an attempt to write, so
    // a status can be turned into text only by the class that gave it.
    EXPECT_EQ(reader->Read(&table), 770);
    char buffer[256];
    reader->GetErrorMessage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.text);
  }
  // The line "01" lacks its comma. A fault in the header is found while opening, so the status is
  // there before any Read.
  std::unique_ptr<DIFFileOEM> header(OpenDifText("TABLE\n01\n\"t\"\n"));
  EXPECT_EQ(header->GetStatus(), 769);
}

TEST(DIFFile, UnicodeFilesAreRefusedAndDetectionAnswersLikely) {
  TempFolder folder;
  DIFFileOEM reader;
  // The file begins with the UTF-8 byte-order mark, and that is enough for Open to refuse it.
  EXPECT_EQ(reader.Open(true, folder.Write("u.dif", "\xEF\xBB\xBFTABLE\n").c_str(), nullptr), 771);
  char buffer[256];
  reader.GetErrorMessage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "UNICODE DIF files cannot be read.");

  SprFileFactory* factory = SprFileFactory::GetFactory(7);
  EXPECT_EQ(factory->IsMyKindOfFile(folder.Write("a.txt", "text\n").c_str()), SprFileFactory::Likely);
  // The length is passed because the bytes begin with a NUL, which would otherwise end the string.
  // The same bytes are likely under .DIF and refused under .bin, so the extension counts, in upper
  // case too, while a.txt passes on its text content.
  EXPECT_EQ(factory->IsMyKindOfFile(folder.Write("b.DIF", std::string("\0\1\2", 3)).c_str()), SprFileFactory::Likely);
  EXPECT_EQ(factory->IsMyKindOfFile(folder.Write("c.bin", std::string("\0\1\2", 3)).c_str()),
            SprFileFactory::NotThisFormat);
}

}  // namespace
