// The delimited text format: options bytes, splitting, size, windowed and
// skipping reads, the wizard's part, and writing without corrupting a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/files/ShFStream.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

using importtest::ScriptedImportUi;
using importtest::TempFolder;

// Takes TextFile from stored options through opening, measuring and reading to writing. A reading
// test writes a small file to a temporary folder, opens it with options from GetImportOptions so
// that no wizard is needed, and lets Read fill a MemorySpreadsheetData, often sized from
// GetNumCols and GetNumRows. Open comes first, and its first argument decides whether Read or
// Write may follow. Failures come back as status numbers, with their text from GetErrorMessage.
// Table cells are addressed as column, then row, both counted from 1.
std::vector<unsigned char> OptionBytes(const OvImportOpenOptions& options) {
  return std::vector<unsigned char>(options.bytes, options.bytes + options.length);
}

// Opens path with the given delimiter and flag as stored options.
void OpenWithOptions(TextFile& reader, const std::string& path, const char* delimiter, bool ignore) {
  OvImportOpenOptions* options = TextFile::GetImportOptions(delimiter, ignore);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(reader.Open(true, path.c_str(), options), 0);
  // The caller owns the options and releases them here, while the reader stays in use; the reader
  // must therefore not go on pointing into their bytes.
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
}

TEST(TextFile, OptionsBytesForSemicolonIgnoringConsecutive) {
  OvImportOpenOptions* options = TextFile::GetImportOptions(";", true);
  ASSERT_NE(options, nullptr);
  // Two bytes give the delimiter's length, low byte first, so 01 00 is 1; then come the delimiter
  // itself, 3B for the semicolon, and the flag for ignoring consecutive ones.
  EXPECT_EQ(OptionBytes(*options), (std::vector<unsigned char>{0x01, 0x00, 0x3B, 0x01}));
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
}

TEST(TextFile, SizeCountsTheWidestLineAndNoRowForAFinalLineBreak) {
  TempFolder folder;
  const std::string path = folder.Write("t.txt", "a\tb\r\nc\td\te\r\n");
  TextFile reader;
  OpenWithOptions(reader, path, "\t", false);
  // The lines have two and three cells; the wider one sets the column count for the whole table.
  EXPECT_EQ(reader.GetNumCols(), 3);
  EXPECT_EQ(reader.GetNumRows(), 2);
  MemorySpreadsheetData table(3, 2);
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(table.Text(2, 1), "b");
  // The first line has no third cell, so the reader leaves that place unset instead of storing an
  // empty text.
  EXPECT_FALSE(table.IsSet(3, 1));
  EXPECT_EQ(table.Text(3, 2), "e") << "the CR of a CRLF line end is not part of the cell";
}

// A delimiter at the start leaves an empty first cell even when consecutive ones are ignored, so
// "\ta" stays two columns wide. One at the end adds nothing: "a,b," has two cells.
TEST(TextFile, SplittingRules) {
  struct Case {
    const char* name;
    const char* delimiter;
    bool ignore;
    std::string line;
    std::vector<const char*> cells;
  };
  const std::vector<Case> cases = {
      {"consecutive kept", "\t", false, "a\t\tb", {"a", "", "b"}},
      {"consecutive ignored", "\t", true, "a\t\tb", {"a", "b"}},
      {"leading delimiter", "\t", true, "\ta", {"", "a"}},
      {"trailing delimiter adds no cell", ",", false, "a,b,", {"a", "b"}},
      {"semicolon runs", ";", true, "1;;;2", {"1", "2"}},
      {"string delimiter", "::", false, "x::y::z", {"x", "y", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Write("s.txt", c.line + "\n");
    TextFile reader;
    OpenWithOptions(reader, path, c.delimiter, c.ignore);
    // The file has one line, so the column count is exactly the number of cells it was split into.
    EXPECT_EQ(reader.GetNumCols(), static_cast<int>(c.cells.size()));
    MemorySpreadsheetData table(reader.GetNumCols(), reader.GetNumRows());
    ASSERT_EQ(reader.Read(&table), 0);
    for (std::size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(table.Text(static_cast<int>(i) + 1, 1), c.cells[i]);
  }
}

TEST(TextFile, BinaryAndEmptyFiles) {
  TempFolder folder;
  TextFile binary;
  // The length is given because a NUL in a plain literal would end the string and leave the file
  // empty, which is a valid table and not a binary one.
  EXPECT_EQ(binary.Open(true, folder.Write("zero.txt", std::string(1, '\0')).c_str(), nullptr), 514);
  char buffer[256];
  binary.GetErrorMessage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer,
               "This file appears to be a binary file and cannot be imported. Only ordinary text (ASCII) files can be "
               "imported.");
  TextFile missing;
  // A path without a file gives the same 514 as a binary file, so the number alone does not tell
  // the two apart.
  EXPECT_EQ(missing.Open(true, (folder.Path() / "none.txt").c_str(), nullptr), 514);
  TextFile empty;
  OpenWithOptions(empty, folder.Write("empty.txt", ""), "\t", false);
  // An empty file opens without error and simply has no rows.
  EXPECT_EQ(empty.GetNumRows(), 0);
}

// The reader holds the table shared for reading: other readers may open it
// at the same time, a writer that wants it alone may not, and a table held by
// a writer that lets no one read it cannot be opened.
TEST(TextFile, TheTableIsHeldSharedForReading) {
  TempFolder folder;
  const std::string path = folder.Write("held.txt", "a\tb\n1\t2\n");
  {
    // Both readers live in this inner block, so their hold on the file ends before the exclusive
    // open below, which would otherwise fail.
    TextFile reader;
    OpenWithOptions(reader, path, "\t", false);
    TextFile second;
    OpenWithOptions(second, path, "\t", false);
    ShFStream writer;
    // The writer itself is willing to share everything; it fails because the readers already open
    // do not allow writing.
    writer.open(path.c_str(), std::ios::in | std::ios::out | std::ios::binary, ShFStream::ShareReadWrite);
    EXPECT_TRUE(writer.fail()) << "no one changes the table while it is read";
  }
  ShFStream exclusive;
  exclusive.open(path.c_str(), std::ios::in | std::ios::out | std::ios::binary, ShFStream::ShareNone);
  ASSERT_FALSE(exclusive.fail());
  TextFile blocked;
  // The exclusive stream is still open here, so the reader cannot get the file and reports 512.
  EXPECT_EQ(blocked.Open(true, path.c_str(), nullptr), 512);
  char buffer[256];
  blocked.GetErrorMessage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Failed to open stream for reading.");
}

TEST(TextFile, SkipsAByteOrderMark) {
  TempFolder folder;
  TextFile reader;
  OpenWithOptions(reader, folder.Write("bom.txt", "\xEF\xBB\xBFname\tvalue\n"), "\t", false);
  MemorySpreadsheetData table(reader.GetNumCols(), reader.GetNumRows());
  ASSERT_EQ(reader.Read(&table), 0);
  // If the three bytes of the mark stayed, they would become part of the first cell and the column
  // would not be found under "name".
  EXPECT_EQ(table.Text(1, 1), "name");
}

// A file that is not UTF-8, wherever its first such byte stands, is read
// as Latin-1 and the reader says so; a UTF-8 file is read as it is.
TEST(TextFile, AFileThatIsNotUtf8IsReadAsLatin1AndSaysSo) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string header, later;  // column 2 of rows 1 and 2
    bool latin1;
  };
  // Some literals are split before an "e" because it is a hex digit and would be drawn into the
  // escape in front of it.
  const Case cases[] = {
      {"Latin-1 header", "id\tGr\xF6\xDF" "e\n1\t2\n", "Gr\xC3\xB6\xC3\x9F" "e", "2", true},
      {"Latin-1 in a later line", "id\tname\n1\tcaf\xE9\n", "name", "caf\xC3\xA9", true},
      {"Windows-1252 euro", "id\tx\n1\t\x80\n", "x", "\xE2\x82\xAC", true},
      {"UTF-8", "id\tGr\xC3\xB6\xC3\x9F" "e\n1\t\xE2\x82\xAC\n", "Gr\xC3\xB6\xC3\x9F" "e", "\xE2\x82\xAC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TextFile reader;
    OpenWithOptions(reader, folder.Write("table.txt", c.bytes), "\t", false);
    MemorySpreadsheetData table(reader.GetNumCols(), reader.GetNumRows());
    ASSERT_EQ(reader.Read(&table), 0);
    EXPECT_EQ(table.Text(2, 1), c.header);
    EXPECT_EQ(table.Text(2, 2), c.later);
    // The warning is separate from the status: Open and Read succeed in both cases, and an empty
    // text means nothing was converted.
    EXPECT_EQ(std::string(reader.GetWarningMessage()),
              c.latin1 ? "The file is not UTF-8 text: it was read as Latin-1 (Windows-1252). If its names or texts "
                         "look wrong, save the file as UTF-8 text and import it again."
                       : "");
  }
}

TEST(TextFile, ASinkThatSkipsARowGetsOnlyTheRowsItAsksFor) {
  class SkippingSink : public MemorySpreadsheetData {
  public:
    // Read asks the sink which row it wants next; after row 1 this one answers 3, so row 2 is
    // passed over.
    int GetNextRow(int row) override { return row == 1 ? 3 : row + 1; }
  };
  TempFolder folder;
  TextFile reader;
  OpenWithOptions(reader, folder.Write("rows.txt", "r1\nr2\nr3\nr4\n"), "\t", false);
  SkippingSink sink;
  // The sink starts without a size, so it is given one column and four rows before the read.
  sink.SetDataSize(1, 4);
  ASSERT_EQ(reader.Read(&sink), 0);
  EXPECT_EQ(sink.Text(1, 1), "r1");
  EXPECT_FALSE(sink.IsSet(1, 2));
  // The row after the gap keeps its number in the file; r3 does not move up into row 2.
  EXPECT_EQ(sink.Text(1, 3), "r3");
  EXPECT_EQ(sink.Text(1, 4), "r4");
}

TEST(TextFile, WindowedReadDeliversOnlyTheWindow) {
  TempFolder folder;
  TextFile reader;
  OpenWithOptions(reader, folder.Write("w.txt", "a,b,c\nd,e,f\ng,h,i\n"), ",", false);
  MemorySpreadsheetData table(3, 3);
  // The window is column 2 of rows 1 and 2. Its cells land at their places in the file, so "b"
  // arrives at (2, 1) and not at (1, 1).
  ASSERT_EQ(reader.Read(&table, 2, 2, 2, 1), 0);
  EXPECT_FALSE(table.IsSet(1, 1));
  EXPECT_EQ(table.Text(2, 1), "b");
  EXPECT_EQ(table.Text(2, 2), "e");
  EXPECT_FALSE(table.IsSet(3, 1));
  EXPECT_FALSE(table.IsSet(2, 3));
}

TEST(TextFile, AnEmptyOptionsBlockComesBackWithTheWizardsChoice) {
  ScriptedImportUi ui;
  ui.wizardDelimiter = ";";
  ui.wizardIgnore = true;
  TempFolder folder;
  const std::string path = folder.Write("x.txt", "1;;2\n");
  TextFile reader;
  // A length of 0 asks for the wizard, and Open fills the same block with the choice, so a caller
  // can store it and open the file again without a question.
  OvImportOpenOptions options{0, nullptr};
  ASSERT_EQ(reader.Open(true, path.c_str(), &options), 0);
  EXPECT_EQ(ui.wizardCalls, 1);
  EXPECT_EQ(OptionBytes(options), (std::vector<unsigned char>{0x01, 0x00, 0x3B, 0x01}));
  // The wizard's flag is applied to this very read: "1;;2" makes two columns, where keeping
  // consecutive delimiters would make three.
  EXPECT_EQ(reader.GetNumCols(), 2);

  // Cancelled: status 4 and nothing handed out.
  ui.wizardOk = false;
  TextFile cancelled;
  OvImportOpenOptions none{0, nullptr};
  EXPECT_EQ(cancelled.Open(true, path.c_str(), &none), 4);
  EXPECT_EQ(none.bytes, nullptr);
}

TEST(TextFile, BrokenOptionsAreRefused) {
  TempFolder folder;
  const std::string path = folder.Write("x.txt", "1\n");
  // Three bytes in all, of which one is left after the length field; Open has to compare the claim
  // with the block's length before reading the delimiter.
  unsigned char bytes[] = {0x05, 0x00, ';'};  // claims five delimiter bytes
  OvImportOpenOptions options{3, bytes};
  TextFile reader;
  EXPECT_EQ(reader.Open(true, path.c_str(), &options), 512);
}

TEST(TextFile, AWrittenTableReadsBackEqual) {
  MemorySpreadsheetData source(3, 3);
  const char* cells[3][3] = {{"Name", "Value", "Note"}, {"first", "1.5", "ok"}, {"Ünïcødé", "-2", ""}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) source.Set(c + 1, r + 1, cells[r][c]);
  TempFolder folder;
  const std::string path = (folder.Path() / "out.txt").string();
  TextFile writer;
  writer.SetDelimiter(", ");
  ASSERT_EQ(writer.Open(false, path.c_str(), nullptr), 0);
  ASSERT_EQ(writer.Write(&source), 0);
  // Closed before the file is read back, so that everything written has reached it.
  writer.Close();
  EXPECT_EQ(filetest::ReadAll(path), "Name,Value,Note\r\nfirst,1.5,ok\r\nÜnïcødé,-2,\r\n")
      << "only the first character of the delimiter is written";

  // The last line ends in a delimiter, which adds no cell on reading. The table still has three
  // columns from the wider lines, and the missing cell reads as an empty text equal to the one
  // written.
  TextFile reader;
  OpenWithOptions(reader, path, ",", false);
  MemorySpreadsheetData back(reader.GetNumCols(), reader.GetNumRows());
  ASSERT_EQ(reader.Read(&back), 0);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(back.Text(c, r), source.Text(c, r)) << c << "," << r;
}

TEST(TextFile, ACellThatWouldSplitIsRefusedNotWritten) {
  // No delimiter is set on the writer, so the tab case is refused against the default one; line
  // breaks are refused because they would start a new row.
  for (const char* bad : {"two\nlines", "carriage\rreturn", "tab\tinside"}) {
    SCOPED_TRACE(bad);
    MemorySpreadsheetData source(2, 1);
    source.Set(1, 1, "fine");
    source.Set(2, 1, bad);
    TempFolder folder;
    const std::string path = (folder.Path() / "out.txt").string();
    TextFile writer;
    ASSERT_EQ(writer.Open(false, path.c_str(), nullptr), 0);
    // The first cell is harmless and the second is not, so the cells have to be checked before any
    // is written; otherwise "fine" would be left in the file.
    EXPECT_EQ(writer.Write(&source), 515);
    char buffer[256];
    writer.GetErrorMessage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A cell holds the delimiter or a line break and cannot be written to a text file.");
    writer.Close();
    EXPECT_EQ(filetest::ReadAll(path), "") << "nothing of the table is written";
  }
}

TEST(TextFile, ModesAreKeptApart) {
  TempFolder folder;
  const std::string path = folder.Write("m.txt", "a\n");
  TextFile reader;
  OpenWithOptions(reader, path, "\t", false);
  // The table stays empty, as the mode alone is enough for status 3: a reader refuses Write and a
  // writer refuses Read.
  MemorySpreadsheetData table;
  EXPECT_EQ(reader.Write(&table), 3);
  TextFile writer;
  ASSERT_EQ(writer.Open(false, (folder.Path() / "w.txt").c_str(), nullptr), 0);
  EXPECT_EQ(writer.Read(&table), 3);
}

}  // namespace
