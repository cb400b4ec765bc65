// The MAT reader and writer: files that Octave and scipy.io.savemat wrote
// (reference/make_matlab_octave_fixtures.m, reference/make_matlab_fixtures.py)
// read to the tables scipy.io.loadmat gives, and level 4 and level 5 files
// built here byte by byte for the layouts, the choices and damaged input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/ImportHelper.h"
#include "fileimport/ImportPluginRegistry.h"
#include "fileimport/ImportProgress.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/matlab/MatFile.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/classlib/CString.h"

namespace {

using importtest::DataPath;
using importtest::FileBuffer;
using importtest::ScriptedImportUi;
using importtest::TempFolder;

// Answers a test puts into messageAnswer; they are the numbers Windows message boxes return for
// the buttons Yes, No and Cancel.
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kIdCancel = 2;

// Answers the matrix list and keeps what it offered.
class ScriptedMatrixChoice : public SpectralImportUserInterface {
public:
  // Install hands back the interface that was active before, and the destructor puts it back.
  // Objects of this class must therefore live in nested scopes: one destroyed out of turn would
  // put back the wrong interface.
  ScriptedMatrixChoice() : previous_(SpectralImportUserInterface::Install(this)) {}
  ~ScriptedMatrixChoice() override { SpectralImportUserInterface::Install(previous_); }
  bool ChooseOne(const char* title, const char*, const char*, const std::vector<std::string>& items,
                 int& selected) override {
    ++calls;
    // The parameter hides the member of the same name, so the member needs this->.
    this->title = title;
    offered = items;
    // A negative chosen leaves selected as the caller preset it, so the reader's own preselection
    // is what gets taken. The choice is written even when cancel is set; the return value alone
    // tells that the list was left.
    if (chosen >= 0) selected = chosen;
    return !cancel;
  }
  int calls = 0;
  // Zero-based index into the offered lines, so 3 picks the fourth matrix; -1 accepts the
  // preselected one.
  int chosen = -1;
  bool cancel = false;
  std::string title;
  std::vector<std::string> offered;

private:
  SpectralImportUserInterface* previous_;
};

using MatRead = importtest::ReadResult;

// Opens, reads and closes a MatFile and returns status, error text and table in one object. The
// answers come from whatever interfaces are installed at the time of the call, so a test must
// build its scripted ones first and keep them alive until this returns.
std::unique_ptr<MatRead> ReadMat(const std::string& path) {
  importtest::ReadSteps<MatFile> steps;
  steps.close = true;
  return importtest::ReadAsFrontEnd(path, steps);
}

// The table equals NAME.expected of the reference script: numbers as floats,
// texts as they stand, every other cell empty.
void ExpectTableOf(MemorySpreadsheetData& table, const std::string& name) {
  std::ifstream in(DataPath("matlab/" + name + ".expected"), std::ios::binary);
  ASSERT_TRUE(in) << name;
  std::string line;
  // Marks the cells the reference names, so that the second pass below can insist that every other
  // cell is empty.
  std::vector<std::vector<bool>> expected;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at the first three tabs only. The fourth part takes the rest of the line, so a text
    // that holds tabs itself stays whole: column, row, mark and "a<tab>b" give four parts, not
    // five.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos && parts.size() < 3; start = tab + 1)
      parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    if (parts[0] == "size") {
      EXPECT_EQ(table.GetNumberOfColumns(), std::stoi(parts[1]));
      EXPECT_EQ(table.GetNumberOfRows(), std::stoi(parts[2]));
      // Columns and rows count from 1, so the grid gets one extra row and column and index 0 stays
      // unused. The size line has to come before the cell lines, because it is what gives the grid
      // its extent.
      expected.assign(static_cast<std::size_t>(std::stoi(parts[2]) + 1),
                      std::vector<bool>(static_cast<std::size_t>(std::stoi(parts[1]) + 1), false));
      continue;
    }
    const int column = std::stoi(parts[0]), row = std::stoi(parts[1]);
    // The row is tested first, so expected[0] is not touched while the grid is still empty.
    if (row < static_cast<int>(expected.size()) && column < static_cast<int>(expected[0].size()))
      expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
    if (parts[2] == "n" && std::stod(parts[3]) == -99.0) {
      // A NaN or an infinity of the file: the table's missing value.
      EXPECT_TRUE(table.IsSet(column, row) && table.IsMisVal(column, row)) << "column " << column << ", row " << row;
    } else if (parts[2] == "n") {
      EXPECT_TRUE(table.IsFloat(column, row)) << "column " << column << ", row " << row;
      // The reference number is narrowed to float as well. Compared as doubles, a value such as
      // 0.1 would differ from the float in the table although the import is right.
      EXPECT_EQ(table.GetFloatData(column, row), static_cast<float>(std::stod(parts[3])))
          << "column " << column << ", row " << row;
    } else {
      EXPECT_EQ(table.Text(column, row), parts[3]) << "column " << column << ", row " << row;
    }
  }
  // The other direction of the comparison: a set cell that the reference does not name is an
  // error. A table larger than the reference has only been reported so far, not stopped, so the
  // indexes are checked before the grid is used.
  for (int row = 1; row <= table.GetNumberOfRows(); ++row) {
    for (int column = 1; column <= table.GetNumberOfColumns(); ++column) {
      if (row >= static_cast<int>(expected.size()) || column >= static_cast<int>(expected[0].size()) ||
          !expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
        EXPECT_FALSE(table.IsSet(column, row)) << "unexpected column " << column << ", row " << row;
      }
    }
  }
}

// ---- Level 4 records -------------------------------------------------------

void PutWord(std::string& bytes, std::uint32_t value, bool bigEndian) {
  // Shifts the bytes out of the value, so the result does not depend on the byte order of the
  // machine. 1000 is 0x3E8 and gives E8 03 00 00, or 00 00 03 E8 with bigEndian.
  for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>(value >> (8 * (bigEndian ? 3 - b : b))));
}

void PutDouble(std::string& bytes, double value, bool bigEndian) {
  // The bits are copied into an integer, as shifting works on integers only and reading a double
  // through an integer pointer is undefined in C++. The byte order then follows the rule of
  // PutWord, over eight bytes.
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<char>(bits >> (8 * (bigEndian ? 7 - b : b))));
}

// One record of doubles (P = 0) of kind T in column order.
std::string Level4(int kind, int rows, int columns, const std::string& name, const std::vector<double>& values,
                   bool bigEndian = false, std::uint32_t imagf = 0) {
  std::string bytes;
  // The header is five words of four bytes: type, rows, columns, imaginary flag and name length.
  // The thousands of the type word tell the byte order, so kind 2 is written as 2 or, big-endian,
  // as 1002.
  PutWord(bytes, static_cast<std::uint32_t>((bigEndian ? 1000 : 0) + kind), bigEndian);
  PutWord(bytes, static_cast<std::uint32_t>(rows), bigEndian);
  PutWord(bytes, static_cast<std::uint32_t>(columns), bigEndian);
  PutWord(bytes, imagf, bigEndian);
  // The length counts the closing zero byte, so "A" is stored as 2. A 2x2 matrix "A" takes 20 + 2
  // + 4 * 8 = 54 bytes.
  PutWord(bytes, static_cast<std::uint32_t>(name.size() + 1), bigEndian);
  bytes += name;
  bytes.push_back('\0');
  // The number of values is not checked against rows and columns. For a complex matrix the caller
  // passes all real parts followed by all imaginary parts and sets imagf.
  for (double value : values) PutDouble(bytes, value, bigEndian);
  return bytes;
}

// A text record of doubles: one string per row, all of one width.
std::string Level4Text(const std::string& name, const std::vector<std::string>& texts) {
  std::vector<double> codes;
  // Characters go down the rows first, as matrices are stored by column: "abc" and "def" become a
  // d b e c f. The list must not be empty, and a text shorter than the first would be read past
  // its end.
  for (std::size_t j = 0; j < texts[0].size(); ++j)
    for (const std::string& text : texts) codes.push_back(static_cast<unsigned char>(text[j]));
  return Level4(1, static_cast<int>(texts.size()), static_cast<int>(texts[0].size()), name, codes);
}

// Builds a double from its exact bits, which makes NaNs of a chosen sign and payload possible.
double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

// ---- Fixture files ---------------------------------------------------------

TEST(MatFile, FilesOfOctaveAndScipyReadAsLoadmatReadsThem) {
  ScriptedImportUi ui;
  ui.messageAnswer = kIdYes;
  for (const char* name : {"scipy5_single", "scipy5_single_z", "scipy5_names_z", "scipy5_all_names", "scipy5_sparse", "big5_single", "big5_names_z", "big5_sparse", "octave_v6", "octave_v7",
                           "octave_v7_several", "scipy4_single", "big4_single", "scipy4_names", "octave_v4",
                           "big4_octave"}) {
    SCOPED_TRACE(name);
    const auto read = ReadMat(DataPath(std::string("matlab/") + name + ".mat"));
    // A failed read ends the whole test, since ASSERT returns from its body. Differences that
    // ExpectTableOf finds are only recorded, and the loop goes on to the next file.
    ASSERT_EQ(read->status, 0) << read->error;
    ExpectTableOf(read->table, name);
  }
}

// A level 5 file holding several data matrices (saved with X, Y and Z)
// asks nothing: its matrices stand one below the other in file order, each
// from the first column, and every one of them reaches the table.
TEST(MatFile, SeveralLevel5MatricesStandOneBelowTheOtherWithoutAQuestion) {
  ScriptedImportUi ui;
  ScriptedMatrixChoice choice;
  const auto read = ReadMat(DataPath("matlab/octave_v7_several.mat"));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(choice.calls, 0);
  ExpectTableOf(read->table, "octave_v7_several");
  // Y fills table rows 6 and 7 and Z starts at row 8. Both cells lie below the first matrix, so a
  // reader that stopped after one matrix would fail here.
  EXPECT_EQ(read->table.GetFloatData(1, 7), 300.0f) << "Y's second row";
  EXPECT_EQ(read->table.GetFloatData(1, 9), 0.25f) << "Z's second row";
}

// Arrays of every value type in one file read as their rows of the
// reference table, which stacks them in file order.
TEST(MatFile, EachValueTypeReadsAsLoadmatReadsIt) {
  ScriptedImportUi ui;
  ScriptedMatrixChoice choice;
  const auto read = ReadMat(DataPath("matlab/scipy5_types_z.mat"));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(choice.calls, 0);
  ExpectTableOf(read->table, "scipy5_types_z");
}

// Files of version 7.3 are HDF5 containers, which is why they have a status and a message of their
// own instead of being reported as damaged MAT files.
TEST(MatFile, Version73IsRefusedWithItsOwnText) {
  const auto read = ReadMat(DataPath("matlab/matlab73.mat"));
  EXPECT_EQ(read->status, MatFile::StatusVersion73);
  EXPECT_EQ(read->error, "The file seems to be created in MATLAB version 7.3, which is not supported.");
}

// The number is read up to its first character that is no digit, so 7.3 counts as 7. "MATLAB5.0 x"
// has one blank only and gives 0, while " 5 " has nothing before its first blank and still gives
// 5.
TEST(MatFile, LevelDetectionTakesTheWordBetweenTheFirstTwoBlanks) {
  struct Case {
    const char* text;
    int version;
  } cases[] = {{"MATLAB 5.0 MAT-file", 5}, {"MATLAB 7.3 MAT-file", 7}, {"MATLAB 10 x", 10}, {"MATLAB5.0 x", 0},
               {" 5 ", 5},          {"no blanks", 0}};
  for (const Case& c : cases) {
    unsigned char bytes[20] = {};
    // The buffer starts as zeros and at most 20 bytes are copied, so a short text is followed by
    // zero bytes and a longer one could not run past the array.
    std::memcpy(bytes, c.text, std::min<std::size_t>(20, std::strlen(c.text)));
    EXPECT_EQ(MatFile::VersionOf(bytes, 20), c.version) << c.text;
  }
  // A text ends at its first zero byte.
  const unsigned char cut[20] = {'M', ' ', '5', '\0', ' '};
  // The second blank lies behind the zero byte, so the text seen is "M 5" with a single blank, and
  // no word stands between two.
  EXPECT_EQ(MatFile::VersionOf(cut, 20), 0);
}

// ---- Level 4: matrices, layouts and choices --------------------------------

TEST(MatFileLevel4, OneMatrixOpensWithoutAQuestionAndReadsColumnByColumn) {
  TempFolder folder;
  ScriptedImportUi ui;
  ScriptedMatrixChoice choice;
  const auto read = ReadMat(folder.Write("a.mat", Level4(0, 2, 3, "A", {1, 4, 2, 5, 3, 6})));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(choice.calls, 0);
  ASSERT_EQ(read->table.GetNumberOfColumns(), 3);
  ASSERT_EQ(read->table.GetNumberOfRows(), 2);
  // The stored order 1 4 2 5 3 6 runs down the columns, so the rows must come out as 1 2 3 and 4 5
  // 6. A reader going along the rows would give 1 4 2 first.
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(read->table.GetFloatData(c, 1), c);
    EXPECT_EQ(read->table.GetFloatData(c, 2), c + 3);
  }
}

TEST(MatFileLevel4, ByteOrderComesFromTheFirstWord) {
  TempFolder folder;
  // A first word of 0 to 52 is little-endian, 1000 to 1052 reversed big-endian.
  const auto little = ReadMat(folder.Write("l.mat", Level4(0, 1, 2, "L", {7, 8})));
  const auto big = ReadMat(folder.Write("b.mat", Level4(0, 1, 2, "L", {7, 8}, true)));
  ASSERT_EQ(little->status, 0);
  ASSERT_EQ(big->status, 0) << big->error;
  EXPECT_EQ(big->table.GetFloatData(2, 1), 8);
  EXPECT_EQ(little->table.GetFloatData(2, 1), 8);
  // 2000 lies in neither accepted range, and its bytes D0 07 00 00 read the other way round are
  // far too large as well. Such a file is no MAT file for the reader, whatever follows the first
  // word.
  std::string vax = Level4(0, 1, 1, "V", {1});
  vax[0] = static_cast<char>(2000 & 0xFF);
  vax[1] = static_cast<char>(2000 >> 8);
  const auto refused = ReadMat(folder.Write("v.mat", vax));
  EXPECT_EQ(refused->status, MatFile::StatusNotMatFile);
}

TEST(MatFileLevel4, NameMatrixLayoutPlacesNamesAroundTheData) {
  TempFolder folder;
  ScriptedImportUi ui;
  ui.messageAnswer = kIdYes;
  // OBSNUM and OBSNAM have one entry for each of the two rows of X, and VARNAM one for each of its
  // three columns. Only when these heights agree are the four matrices put together into one
  // table.
  const std::string file = Level4(0, 2, 1, "OBSNUM", {11, 12}) + Level4Text("OBSNAM", {"o1", "o2"}) +
                           Level4Text("VARNAM", {"v1 ", "v2 ", "v3x"}) + Level4(0, 2, 3, "X", {1, 2, 3, 4, 5, 6});
  // The reader is driven by hand instead of through ReadMat, as the layout and the size are asked
  // between Open and Read.
  MatFile reader;
  ASSERT_EQ(reader.Open(true, folder.Write("n.mat", file).c_str(), nullptr), 0);
  EXPECT_TRUE(reader.NameMatrixLayout());
  EXPECT_EQ(ui.messages.size(), 1u);
  // Two columns of names before the three of X, and one row of names above its two.
  EXPECT_EQ(reader.GetNumCols(), 5);
  EXPECT_EQ(reader.GetNumRows(), 3);
  MemorySpreadsheetData table(5, 3);
  ASSERT_EQ(reader.Read(&table), 0);
  // The blanks that pad a name to the width of its matrix are kept.
  EXPECT_EQ(table.Text(3, 1), "v1 ");
  EXPECT_EQ(table.Text(5, 1), "v3x");
  EXPECT_EQ(table.GetFloatData(1, 3), 12);
  EXPECT_EQ(table.Text(2, 2), "o1");
  // X holds the rows 1 3 5 and 2 4 6. It starts at column 3, row 2, so its first value 1 stands
  // there and its last, 6, at column 5, row 3.
  EXPECT_EQ(table.GetFloatData(3, 2), 1);
  EXPECT_EQ(table.GetFloatData(5, 3), 6);
  // The corner above the row names belongs to neither kind of name and stays empty.
  EXPECT_FALSE(table.IsSet(1, 1));

  // A VARNAM of the wrong height leaves four separate matrices.
  const std::string wrong = Level4(0, 2, 1, "OBSNUM", {11, 12}) + Level4Text("OBSNAM", {"o1", "o2"}) +
                            Level4Text("VARNAM", {"v1", "v2"}) + Level4(0, 2, 3, "X", {1, 2, 3, 4, 5, 6});
  // Installed only for this second part, where VARNAM has two names for the three columns of X and
  // the reader falls back on its list.
  ScriptedMatrixChoice choice;
  // Index 3 is X, the last record. Its three columns show that the choice was followed, since each
  // of the other matrices reads as a single column.
  choice.chosen = 3;
  MatFile separate;
  ASSERT_EQ(separate.Open(true, folder.Write("w.mat", wrong).c_str(), nullptr), 0);
  EXPECT_FALSE(separate.NameMatrixLayout());
  EXPECT_EQ(choice.offered.size(), 4u);
  EXPECT_EQ(separate.GetCurMatrix(), 3);
  EXPECT_EQ(separate.GetNumCols(), 3);
}

TEST(MatFileLevel4, IdentifierLayoutAsksAndEachAnswerDoesItsPart) {
  TempFolder folder;
  // DATA has three rows and two columns. OBSID1 brings a text for each row and VARID1 a number for
  // each column, so the joined table has 1 + 2 columns and 1 + 3 rows.
  const std::string path = folder.Write(
      "id.mat", Level4(0, 3, 2, "DATA", {1, 2, 3, 4, 5, 6}) + Level4Text("OBSID1", {"a ", "bb", "c "}) +
                    Level4(0, 2, 1, "VARID1", {100, 200}));
  {
    // Each block has its own scripted answers, so the counts and messages start afresh.
    ScriptedImportUi ui;
    ui.messageAnswer = kIdYes;
    ScriptedMatrixChoice choice;
    const auto read = ReadMat(path);
    ASSERT_EQ(read->status, 0) << read->error;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("names/numbers for your dataset?"), std::string::npos);
    EXPECT_EQ(choice.calls, 0);
    const MemorySpreadsheetData& t = read->table;
    EXPECT_EQ(read->table.GetNumberOfColumns(), 3);
    EXPECT_EQ(read->table.GetNumberOfRows(), 4);
    EXPECT_EQ(t.Text(1, 2), "a ");
    EXPECT_EQ(t.Text(1, 3), "bb");
    EXPECT_EQ(t.Text(2, 1), "100");
    EXPECT_EQ(t.Text(3, 1), "200");
    EXPECT_EQ(t.Text(2, 2), "1");
    // The last value of DATA, at its row 3 and column 2, moves one column to the right and one row
    // down.
    EXPECT_EQ(t.Text(3, 4), "6");
  }
  {
    ScriptedImportUi ui;
    // No turns down the identifiers only, not the import: the matrix list follows, and index 2
    // picks VARID1 by itself.
    ui.messageAnswer = kIdNo;
    ScriptedMatrixChoice choice;
    choice.chosen = 2;
    const auto read = ReadMat(path);
    ASSERT_EQ(read->status, 0);
    EXPECT_EQ(choice.title, "Select MATLAB Matrix");
    ASSERT_EQ(choice.offered.size(), 3u);
    // The list gives the stored size of a text matrix, three rows of two characters, although it
    // reads as one column of texts.
    EXPECT_EQ(choice.offered[1], "OBSID1  3x2  string matrix");
    EXPECT_EQ(read->table.GetNumberOfColumns(), 1);
    EXPECT_EQ(read->table.Text(1, 2), "200");
  }
  {
    ScriptedImportUi ui;
    // Cancel at the question about the names ends the import at once. The next block says No there
    // and cancels the list instead, which has to give the same status.
    ui.messageAnswer = kIdCancel;
    EXPECT_EQ(ReadMat(path)->status, SpreadsheetFile::StatusAbortedByUser);
  }
  {
    ScriptedImportUi ui;
    ui.messageAnswer = kIdNo;
    ScriptedMatrixChoice choice;
    choice.cancel = true;
    EXPECT_EQ(ReadMat(path)->status, SpreadsheetFile::StatusAbortedByUser);
  }
}

TEST(MatFileLevel4, IdentifierNumbersMustRunFromOne) {
  TempFolder folder;
  ScriptedImportUi ui;
  ui.messageAnswer = kIdYes;
  // Where no layout is found the reader asks for one of the three matrices. This answers with the
  // preselection, so Open returns 0 in every case and only the layout differs.
  ScriptedMatrixChoice choice;
  // All matrices are 1x1, so their sizes always fit and the names alone decide. OBSID goes with
  // VARID and COLUMNID with ROWID; the mixed pair OBSID1 and ROWID1 forms no layout, nor does a
  // number that starts at 0, 2 or 9.
  struct Case {
    const char* columnId;
    const char* rowId;
    bool layout;
  } cases[] = {{"OBSID1", "VARID1", true},   {"OBSID2", "VARID1", false}, {"OBSID0", "VARID1", false},
               {"COLUMNID1", "ROWID1", true}, {"OBSID1", "ROWID1", false}, {"OBSID1", "VARID9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columnId + std::string(" ") + c.rowId);
    const std::string path = folder.Write("g.mat", Level4(0, 1, 1, "DATA", {1}) + Level4(0, 1, 1, c.columnId, {2}) +
                                                       Level4(0, 1, 1, c.rowId, {3}));
    MatFile reader;
    ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
    EXPECT_EQ(reader.IdentifierLayout(), c.layout);
  }
}

TEST(MatFileLevel4, MatrixListLinesAndTheirLimits) {
  TempFolder folder;
  ScriptedMatrixChoice choice;
  std::string file = Level4(0, 2, 3, "A", {1, 2, 3, 4, 5, 6}) +
                     Level4(0, 1, 1, "AVeryLongMatrixNameOfMoreThanTwenty", {1});
  // Brings the file to 25 matrices, of which the reader keeps the first 20.
  for (int k = 0; k < 23; ++k) file += Level4(0, 1, 1, "M" + std::to_string(k), {double(k)});
  MatFile reader;
  ASSERT_EQ(reader.Open(true, folder.Write("many.mat", file).c_str(), nullptr), 0);
  EXPECT_EQ(reader.GetNumberOfMatrices(), 20);
  ASSERT_EQ(choice.offered.size(), 20u);
  EXPECT_EQ(choice.offered[0], "A  2x3  numeric matrix");
  // The name is cut to 20 characters in the list.
  EXPECT_EQ(choice.offered[1], "AVeryLongMatrixNameO  1x1  numeric matrix");
  // A and the long name take the entries 0 and 1, so entry 19 is M17, and M18 to M22 are not
  // offered.
  EXPECT_EQ(choice.offered[19], "M17  1x1  numeric matrix");
}

// Without a window (no list installed) the list is answered with its
// preselection, the first matrix, and the question and the answer are
// written to stderr.
TEST(MatFileLevel4, WithoutAWindowTheFirstMatrixIsTakenAndTheChoiceIsWrittenToStderr) {
  TempFolder folder;
  const std::string path =
      folder.Write("two.mat", Level4(0, 2, 3, "A", {1, 2, 3, 4, 5, 6}) + Level4(0, 2, 2, "B", {9, 8, 7, 6}));
  testing::internal::CaptureStderr();
  const auto read = ReadMat(path);
  // Fetched straight after the read, before any ASSERT could leave the test with stderr still
  // being captured.
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(read->status, 0) << read->error;
  // A has three columns and B two, so the size alone shows which matrix was taken.
  EXPECT_EQ(read->table.GetNumberOfColumns(), 3);
  EXPECT_EQ(read->table.GetNumberOfRows(), 2);
  EXPECT_EQ(read->table.GetFloatData(3, 2), 6.0f);
  EXPECT_NE(said.find("Select MATLAB Matrix: The MATLAB-file you selected contains two or more matrices. Please "
                      "select the matrix you want to import from the list below.\n"),
            std::string::npos)
      << said;
  // The brackets mark the line that was taken.
  EXPECT_NE(said.find("  [A  2x3  numeric matrix]\n"), std::string::npos) << said;
}

TEST(MatFileLevel4, ComplexMatricesAskBeforeTheirRealPartIsRead) {
  TempFolder folder;
  const std::string path =
      folder.Write("c.mat", Level4(0, 1, 2, "Z", {1, 2, 30, 40}, false, 1) + Level4(0, 1, 1, "B", {9}));
  {
    ScriptedImportUi ui;
    ui.messageAnswer = kIdNo;
    ScriptedMatrixChoice choice;
    // The scripted list keeps the preselection, which is the complex matrix Z. Answering No to the
    // question about its real part then gives the same status as cancelling the list.
    EXPECT_EQ(ReadMat(path)->status, SpreadsheetFile::StatusAbortedByUser);
    EXPECT_EQ(choice.offered[0], "Z  1x2  numeric matrix (complex)");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("only the real part"), std::string::npos);
  }
  {
    ScriptedImportUi ui;
    ui.messageAnswer = kIdYes;
    ScriptedMatrixChoice choice;
    const auto read = ReadMat(path);
    ASSERT_EQ(read->status, 0);
    // The real parts 1 and 2 come first in the record and the imaginary parts 30 and 40 after
    // them, so a 2 here shows that the two were not mixed.
    EXPECT_EQ(read->table.GetFloatData(2, 1), 2);
    // The second matrix follows the imaginary part.
    choice.chosen = 1;
    const auto second = ReadMat(path);
    ASSERT_EQ(second->status, 0);
    EXPECT_EQ(second->table.GetFloatData(1, 1), 9);
  }
  {
    // With the names taken, the question is about the data matrix, which
    // is what gets read, not about the first matrix of the file.
    const std::string named = folder.Write(
        "cid.mat", Level4Text("OBSID1", {"a", "b"}) +
                       Level4(0, 2, 1, "DATA", {1, 2, 10, 20}, false, 1) + Level4(0, 1, 1, "VARID1", {7}));
    // Yes answers both questions: first whether the names are taken, then whether the real part is
    // enough.
    ScriptedImportUi ui;
    ui.messageAnswer = kIdYes;
    const auto read = ReadMat(named);
    ASSERT_EQ(read->status, 0) << read->error;
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("only the real part"), std::string::npos);
    EXPECT_EQ(read->table.Text(1, 3), "b");
    EXPECT_EQ(read->table.GetFloatData(2, 3), 2);
  }
}

TEST(MatFileLevel4, EveryNaNAndInfinityBecomesAnEmptyCell) {
  TempFolder folder;
  // Quiet NaNs of both signs, both infinities, a NaN with a payload and a signalling NaN. The
  // ordinary -0.5 at the end makes sure that a negative number is not taken for one of them.
  const std::vector<double> values = {FromBits(0xFFF8000000000000ull), FromBits(0x7FF8000000000000ull),
                                      FromBits(0x7FF0000000000000ull), FromBits(0xFFF0000000000000ull),
                                      FromBits(0xFFFF000000070002ull), FromBits(0x7FF4000000000001ull), -0.5};
  const auto read = ReadMat(folder.Write("nan.mat", Level4(0, 1, 7, "N", values)));
  ASSERT_EQ(read->status, 0);
  // In level 4 files these cells are left unset. Level 5 files differ: there the cell is set and
  // holds the missing value.
  for (int c = 1; c <= 6; ++c) EXPECT_FALSE(read->table.IsSet(c, 1)) << c;
  EXPECT_EQ(read->table.GetFloatData(7, 1), -0.5f);
}

TEST(MatFileLevel4, SparseMatricesFillTheirBlockWithZeros) {
  TempFolder folder;
  // Stored rows (1, 1, 5), (3, 2, 7), (0, 1, 9) and the size row (3, 2, 0).
  const auto read =
      ReadMat(folder.Write("s.mat", Level4(2, 4, 3, "S", {1, 3, 0, 3, 1, 2, 1, 2, 5, 7, 9, 0})));
  ASSERT_EQ(read->status, 0) << read->error;
  ASSERT_EQ(read->table.GetNumberOfColumns(), 2);
  ASSERT_EQ(read->table.GetNumberOfRows(), 3);
  // 5 stands at row 1, column 1 and 7 at row 3, column 2. The entry (0, 1, 9) has no place, as
  // rows count from 1, and is dropped; cells nobody stored are 0, not empty.
  const float expected[3][2] = {{5, 0}, {0, 0}, {0, 7}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(read->table.GetFloatData(c + 1, r + 1), expected[r][c]) << r << c;
}

TEST(MatFileLevel4, TextOfBytesAndTextOfDoublesReadAlike) {
  TempFolder folder;
  // P = 5: one byte per character, as scipy writes texts.
  std::string bytes;
  // The type word 51 has the precision digit 5 in its tens and the text kind 1 in its units. Rows,
  // columns, imaginary flag and name length follow.
  PutWord(bytes, 51, false);
  PutWord(bytes, 2, false);
  PutWord(bytes, 3, false);
  PutWord(bytes, 0, false);
  PutWord(bytes, 2, false);
  // The length 2 is given because a plain literal would end before its zero byte. "adbecf" holds
  // "abc" and "def" column by column, the order Level4Text uses for its doubles.
  bytes += std::string("T\0", 2) + "adbecf";
  const auto asBytes = ReadMat(folder.Write("tb.mat", bytes));
  const auto asDoubles = ReadMat(folder.Write("td.mat", Level4Text("T", {"abc", "def"})));
  ASSERT_EQ(asBytes->status, 0) << asBytes->error;
  ASSERT_EQ(asDoubles->status, 0);
  for (MatRead* read : {asBytes.get(), asDoubles.get()}) {
    EXPECT_EQ(read->table.GetNumberOfColumns(), 1);
    EXPECT_EQ(read->table.Text(1, 1), "abc");
    EXPECT_EQ(read->table.Text(1, 2), "def");
  }
}

TEST(MatFileLevel4, DamagedFilesGiveTheirStatusQuickly) {
  TempFolder folder;
  // The base for the damaged copies: 54 bytes, of which 20 are the header, 2 the name and 32 the
  // values.
  const std::string good = Level4(0, 2, 2, "A", {1, 2, 3, 4});
  std::string hugeName = good;
  // The name length is the fifth word and starts at byte 16. The bytes 40 42 0F 00 make it
  // 0x0F4240, which is 1000000, in a file of 54 bytes.
  hugeName[16] = 0x40;  // namlen 1000000 + ...
  hugeName[17] = 0x42;
  hugeName[18] = 0x0F;
  // Used as the second record below. As the first one its type word 60 would already decide that
  // the file is no MAT file, and the check of later headers would not be reached.
  std::string badPrecision = good;
  badPrecision[0] = 60;
  std::string hugeRows = good;
  // Sets the row count to 0x7FFFFFFF, the largest signed 32-bit number. Multiplied by the columns
  // and the eight bytes of a double it no longer fits into 32 bits.
  hugeRows[4] = hugeRows[5] = hugeRows[6] = static_cast<char>(0xFF);
  hugeRows[7] = 0x7F;
  // Holds the entry (1, 1, 5) and the size row (1e9, 1e9, 0): 48 bytes of data that ask for a
  // table of 10^18 cells.
  std::string sparseBomb = Level4(2, 2, 3, "S", {1, 1e9, 1, 1e9, 5, 0});
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"truncated data", good.substr(0, good.size() - 3), MatFile::StatusBadMatrix},
      {"name length beyond the file", hugeName, MatFile::StatusBadMatrix},
      {"bad precision digit", good + badPrecision, MatFile::StatusBadHeader},
      {"partial second header", good + good.substr(0, 11), MatFile::StatusBadHeader},
      {"rows beyond the file", hugeRows, MatFile::StatusBadMatrix},
      {"fewer than 20 bytes", good.substr(0, 12), MatFile::StatusNotMatFile},
      {"a sparse size no table holds", sparseBomb, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadMat(folder.Write("d.mat", c.bytes));
    EXPECT_EQ(read->status, c.status) << read->error;
  }
  EXPECT_EQ(ReadMat(folder.Path().string() + "/missing.mat")->status, MatFile::StatusCannotOpen);
}

// ---- Level 5 arrays built here ---------------------------------------------

std::string Le32(std::uint32_t value) {
  std::string bytes;
  PutWord(bytes, value, false);
  return bytes;
}

std::string Pad8(std::string bytes) {
  // Rounds the length up to a multiple of eight: 9 bytes become 16, while 8 or 0 stay as they are.
  bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
  return bytes;
}

std::string Element(std::uint32_t type, const std::string& data) {
  // The size word gives the length without the padding, so a reader has to round it up by itself
  // to find the next element.
  return Le32(type) + Le32(static_cast<std::uint32_t>(data.size())) + Pad8(data);
}

std::string Doubles(const std::vector<double>& values) {
  std::string bytes;
  for (double value : values) PutDouble(bytes, value, false);
  return bytes;
}

std::string ArrayElement(int arrayClass, std::uint32_t flags, const std::vector<std::int32_t>& dims,
                         const std::string& name, const std::string& rest) {
  std::string dimBytes;
  for (std::int32_t d : dims) dimBytes += Le32(static_cast<std::uint32_t>(d));
  // The body has a fixed order: flags, dimensions, name, then the contents in rest, which must
  // already consist of complete elements. The class and the flag bits share the first flags word;
  // the second is written as 0 here.
  const std::string body = Element(6, Le32(static_cast<std::uint32_t>(arrayClass) | flags) + Le32(0)) +
                           Element(5, dimBytes) + Element(1, name) + rest;
  return Element(14, body);
}

std::string DoubleArray(const std::string& name, int rows, int columns, const std::vector<double>& values) {
  // The values are expected column by column, as in Level4, and their number is not checked
  // against the size.
  return ArrayElement(6, 0, {rows, columns}, name, Element(9, Doubles(values)));
}

std::string Level5File(const std::string& elements) {
  std::string header = "MATLAB 5.0 MAT-file, built by the tests";
  // Cuts or fills the text to 116 bytes. With eight zero bytes, two version bytes and the two
  // letters of the byte order mark the header has its 128 bytes.
  header.resize(116, ' ');
  header += std::string(8, '\0');
  // The length is passed because the version starts with a zero byte, at which a plain literal
  // would end at once.
  header += std::string("\x00\x01", 2) + "IM";
  return header + elements;
}

std::string Compressed(const std::string& element) {
  // compressBound gives room for the worst case. compress then sets size to the bytes really used,
  // and the string is cut to that.
  uLongf size = compressBound(static_cast<uLong>(element.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(element.data()),
           static_cast<uLong>(element.size()));
  packed.resize(size);
  // Unlike other elements a compressed one is not padded to eight bytes: the next element starts
  // right behind it.
  return Le32(15) + Le32(static_cast<std::uint32_t>(packed.size())) + packed;
}

std::string Utf16Names(const std::vector<std::string>& rows) {
  std::string bytes;
  // Runs down the rows first, like Level4Text, and writes each character as its byte and a zero,
  // which is UTF-16 with the low byte first for plain ASCII. All rows need the width of the first.
  for (std::size_t j = 0; j < rows[0].size(); ++j)
    for (const std::string& row : rows) {
      bytes.push_back(row[j]);
      bytes.push_back('\0');
    }
  return bytes;
}

TEST(MatFileLevel5, NamesBesideTheDataAndTheirChecks) {
  TempFolder folder;
  const std::string x = DoubleArray("X", 2, 3, {1, 2, 3, 4, 5, 6});
  // "v\0x" ends at its zero byte, a "0" does not end a name.
  const std::string varnam = ArrayElement(4, 0, {3, 3}, "VARNAMES", Element(17, Utf16Names({"v10", std::string("w\0x", 3), "x  "})));
  // OBSNAM stores its characters in an element of type 4 and VARNAMES in one of type 17; both must
  // read alike.
  const std::string obsnam = ArrayElement(4, 0, {2, 2}, "OBSNAM", Element(4, Utf16Names({"o1", "o2"})));
  const auto read = ReadMat(folder.Write("n.mat", Level5File(x + varnam + obsnam)));
  ASSERT_EQ(read->status, 0) << read->error;
  const MemorySpreadsheetData& t = read->table;
  EXPECT_EQ(read->table.GetNumberOfColumns(), 4);
  EXPECT_EQ(read->table.GetNumberOfRows(), 3);
  EXPECT_EQ(t.Text(2, 1), "v10");
  EXPECT_EQ(t.Text(3, 1), "w");
  EXPECT_EQ(t.Text(4, 1), "x  ");
  EXPECT_EQ(t.Text(1, 3), "o2");
  // X has the rows 1 3 5 and 2 4 6. One column and one row of names come before it, so its last
  // value moves from column 3, row 2 to column 4, row 3.
  EXPECT_EQ(t.Text(4, 3), "6");

  // Each of these files breaks one rule. X has two rows and three columns, so four names in VARNAM
  // and a single number in OBSNUM cannot fit. A complex array is refused outright here, whereas
  // level 4 asks whether the real part will do.
  struct Case {
    const char* what;
    std::string elements;
    const char* text;
  } cases[] = {
      {"VARNAM of four rows", x + ArrayElement(4, 0, {4, 1}, "VARNAM", Element(17, Utf16Names({"a", "b", "c", "d"}))),
       "Dimensions of VARNAM matrix and data matrix do not agree."},
      {"names only", varnam + obsnam, "There is no data matrix."},
      {"complex", ArrayElement(6, 0x0800, {1, 1}, "Z", Element(9, Doubles({1})) + Element(9, Doubles({2}))),
       "Can not handle imaginary data."},
      {"OBSNUM of one row", x + DoubleArray("OBSNUM", 1, 1, {5}), "Dimensions of OBSNUM matrix and data matrix do not agree."},
      {"sparse of three dimensions",
       ArrayElement(5, 0, {2, 2, 2}, "S", Element(5, Le32(0)) + Element(5, Le32(0) + Le32(1) + Le32(1)) +
                                               Element(9, Doubles({1}))),
       "A sparse matrix can not have more than two dimensions."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto failed = ReadMat(folder.Write("f.mat", Level5File(c.elements)));
    EXPECT_EQ(failed->status, MatFile::StatusArrayProblem);
    // The status is the same for all cases, so the text is what tells the reasons apart.
    EXPECT_EQ(failed->error, c.text);
  }
}

// Every element of the file is read, compressed or not, and the arrays
// stand one below the other; a NaN or an infinity reaches the table as a
// number, which the table keeps as its missing value.
TEST(MatFileLevel5, EveryCompressedElementIsReadAndStacked) {
  TempFolder folder;
  const std::string file =
      Level5File(Compressed(DoubleArray("A", 1, 2, {1, 2})) +
                 DoubleArray("B", 2, 1, {3, FromBits(0x7FF8000000000000ull)}) +
                 Compressed(DoubleArray("C", 1, 3, {4, -HUGE_VAL, 6})));
  ScriptedImportUi ui;
  ScriptedMatrixChoice choice;
  const auto read = ReadMat(folder.Write("z.mat", file));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(choice.calls, 0) << "nothing is asked";
  MemorySpreadsheetData& t = read->table;
  EXPECT_EQ(t.GetNumberOfColumns(), 3);
  EXPECT_EQ(t.GetNumberOfRows(), 4);
  // A takes row 1, B the rows 2 and 3 and C row 4, and the table is as wide as C. The -99 at
  // column 1, row 3 is the NaN of B, the one at column 2, row 4 the infinity of C.
  const struct {
    int column, row;
    float value;
  } cells[] = {{1, 1, 1}, {2, 1, 2}, {1, 2, 3}, {1, 3, -99}, {1, 4, 4}, {2, 4, -99}, {3, 4, 6}};
  for (const auto& cell : cells) {
    EXPECT_TRUE(t.IsSet(cell.column, cell.row)) << cell.column << "," << cell.row;
    EXPECT_EQ(t.GetFloatData(cell.column, cell.row), cell.value) << cell.column << "," << cell.row;
  }
  // A cell beyond the width of its own array is unset, which is not the same as a cell holding the
  // missing value.
  EXPECT_FALSE(t.IsSet(2, 2)) << "B has one column";
}

// A sparse array is known by its class (5), not by the second flags word,
// which holds the number of elements it has room for: room for 16 or 32
// (any multiple of 16) still gives the sparse matrix, never its index
// and value lists read as a full one.
TEST(MatFileLevel5, ASparseArrayIsKnownByItsClassWhateverRoomItHas) {
  TempFolder folder;
  for (std::uint32_t room : {2u, 16u, 32u}) {
    SCOPED_TRACE(room);
    // The array is put together by hand, as ArrayElement always writes 0 into the second flags
    // word, the one that varies here.
    std::string dims = Le32(2) + Le32(2);
    // 5 at (1, 1) and 7 at (2, 2): rows 0 and 1, column starts 0, 1, 2.
    const std::string body = Element(6, Le32(5) + Le32(room)) + Element(5, dims) + Element(1, "S") +
                             Element(5, Le32(0) + Le32(1)) + Element(5, Le32(0) + Le32(1) + Le32(2)) +
                             Element(9, Doubles({5, 7}));
    ScriptedImportUi ui;
    const auto read = ReadMat(folder.Write("s.mat", Level5File(Element(14, body))));
    ASSERT_EQ(read->status, 0) << read->error;
    MemorySpreadsheetData& t = read->table;
    EXPECT_EQ(t.GetNumberOfColumns(), 2);
    EXPECT_EQ(t.GetNumberOfRows(), 2);
    EXPECT_EQ(t.GetFloatData(1, 1), 5);
    // A cell the sparse array does not store reads as 0. The column starts 0, 1, 2 give each of
    // the two columns one entry, so the other two cells are zeros.
    EXPECT_EQ(t.GetFloatData(2, 1), 0);
    EXPECT_EQ(t.GetFloatData(1, 2), 0);
    EXPECT_EQ(t.GetFloatData(2, 2), 7);
  }
}

TEST(MatFileLevel5, ArraysThatCannotFormATableEndWith1034) {
  TempFolder folder;
  // None of these is looked into for something usable: the cell array contains a proper 1x1 matrix
  // and is still refused. Three dimensions give this status for a full array, while a sparse one
  // ends with StatusArrayProblem.
  struct Case {
    const char* what;
    std::string elements;
  } cases[] = {
      {"cell array", ArrayElement(1, 0, {1, 1}, "C", DoubleArray("", 1, 1, {1}))},
      {"struct", ArrayElement(2, 0, {1, 1}, "S", Element(5, Le32(32)) + Element(1, std::string(32, 'a')))},
      {"three dimensions", ArrayElement(6, 0, {2, 2, 2}, "T", Element(9, Doubles({1, 2, 3, 4, 5, 6, 7, 8})))},
      {"an element that is no array", Element(9, Doubles({1}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadMat(folder.Write("t.mat", Level5File(c.elements)));
    EXPECT_EQ(read->status, MatFile::StatusUnknownType) << read->error;
  }
}

TEST(MatFileLevel5, DamagedAndHostileElementsGiveAStatusQuickly) {
  TempFolder folder;
  const std::string good = DoubleArray("X", 2, 2, {1, 2, 3, 4});
  // Declares 200 bytes but inflates to 20 MB of zeros behind them.
  std::string bomb = Le32(14) + Le32(200) + std::string(20 << 20, '\0');
  // Claims rows and columns no data backs.
  std::string wide = DoubleArray("W", 2, 2, {1, 2, 3, 4});
  // The dimensions start behind the outer tag (8 bytes), the flags element (16) and their own tag
  // (8). The new size of 100000 x 100000 doubles would need 80 GB, where the element has 32 bytes.
  wide.replace(8 + 16 + 8, 8, Le32(100000) + Le32(100000));
  std::string zip = Compressed(good);
  // Byte 20 lies behind the eight bytes of the tag, within the compressed stream. Exclusive or
  // with a value other than zero is sure to change it.
  zip[20] = static_cast<char>(zip[20] ^ 0x55);
  // Deflate expands by a factor of about 1032 at most. A megabyte of zeros packs to roughly a
  // thousandth, so the declared size of nearly 4 GB cannot come out of it and can be refused by
  // comparing the sizes.
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"zlib bomb", Level5File(Compressed(bomb)), MatFile::StatusBadMatrix},
      {"a size no deflate stream reaches",
       Level5File(Compressed(Le32(14) + Le32(0xFFFFFF00u) + std::string(1 << 20, '\0'))), MatFile::StatusBadMatrix},
      {"dimensions beyond the data", Level5File(wide), MatFile::StatusBadMatrix},
      {"truncated element", Level5File(good.substr(0, good.size() - 9)), MatFile::StatusBadMatrix},
      {"damaged deflate stream", Level5File(zip), MatFile::StatusBadMatrix},
      {"element size beyond the file", Level5File(Le32(14) + Le32(0xFFFFFFF0u) + good), MatFile::StatusBadMatrix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadMat(folder.Write("h.mat", c.bytes));
    EXPECT_EQ(read->status, c.status) << read->error;
  }
}

// The import's "Loading data file..." window is never up while a MATLAB
// file asks something: a level 4 file of several matrices asks for one when
// it is opened, before the loading starts; a level 5 file asks nothing.
class LoadingWindowWatch : public ScriptedImportUi {
public:
  // The lifetime of this object stands for the window: open is true from its constructor to its
  // destructor. It refers to a flag of LoadingWindowWatch, which must outlive it.
  class Window : public ImportProgress {
  public:
    explicit Window(bool& open) : open_(open) { open_ = true; }
    ~Window() override { open_ = false; }
    void SetRange(float, float) override {}
    bool Set(float) override { return true; }

  private:
    bool& open_;
  };
  std::unique_ptr<ImportProgress> CreateProgress(CWnd*, const char* text, float, float) override {
    // A null text is kept as an empty string, since assigning a null pointer to a std::string is
    // undefined.
    progressText = text ? text : "";
    return std::make_unique<Window>(open);
  }
  bool open = false;
};

class ChoiceBesideTheWindow : public ScriptedMatrixChoice {
public:
  // Holds a reference only, so the watch has to be declared before this object and outlive it.
  explicit ChoiceBesideTheWindow(const LoadingWindowWatch& watch) : watch_(watch) {}
  bool ChooseOne(const char* title, const char* prompt, const char* heading, const std::vector<std::string>& items,
                 int& selected) override {
    // Counts first and then answers through the base class, which still keeps the number of calls
    // and the offered lines.
    if (watch_.open) ++askedUnderTheWindow;
    return ScriptedMatrixChoice::ChooseOne(title, prompt, heading, items, selected);
  }
  int askedUnderTheWindow = 0;

private:
  const LoadingWindowWatch& watch_;
};

TEST(MatFile, NothingIsAskedWhileTheLoadingWindowIsUp) {
  TempFolder folder;
  // The open dialog's filter index of the format: 1 + its place among the
  // readable formats.
  const ImportPluginRegistry registry(folder.Path().string() + "/no-plugins");
  // Positions in the registry include formats that cannot be read, while the filter index skips
  // them. If the format is the third readable one, the loop stops with 1 + 3 = 4.
  int matlab = 1;
  for (int position = 1; position <= registry.GetFormatCount(); ++position) {
    if (!registry.GetFormatInfo(position)->canRead) continue;
    ++matlab;
    if (std::string(registry.GetFormatInfo(position)->name) == "Matlab File") break;
  }
  // Two matrices without any names form no layout, so the level 4 file has to ask once. The level
  // 5 file stacks the same two and asks nothing.
  const struct {
    const char* name;
    std::string bytes;
    int questions;
  } cases[] = {
      {"level4.mat", Level4(0, 2, 1, "A", {1, 2}) + Level4(0, 1, 2, "B", {3, 4}), 1},
      {"level5.mat", Level5File(DoubleArray("A", 2, 1, {1, 2}) + DoubleArray("B", 1, 2, {3, 4})), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadingWindowWatch ui;
    ChoiceBesideTheWindow choice(ui);
    MemorySpreadsheetData table(1, 1);
    ImportHelper helper;
    const bool read = helper.ReadSpreadsheetFile(FileBuffer(folder.Write(c.name, c.bytes)).c_str(), matlab, &table,
                                                 nullptr, nullptr, false);
    // Collects what the user would have been told, so that a failed import shows its reason in the
    // test output.
    std::string told;
    for (const auto& m : ui.messages) told += m.text + " / " + m.details + "\n";
    ASSERT_TRUE(read) << told;
    // Shows that the loading window really came up. Without it the zero checked below would hold
    // even if no window had ever been opened.
    EXPECT_EQ(ui.progressText, "Loading data file...");
    EXPECT_EQ(choice.calls, c.questions);
    EXPECT_EQ(choice.askedUnderTheWindow, 0);
  }
}

// ---- Writer ----------------------------------------------------------------

// A list whose data area starts at a given cell.
class ListSource : public MemorySpreadsheetData {
public:
  // Columns and rows count from 1. What lies left of firstColumn are identifier columns, what lies
  // above firstRow are identifier rows; a firstColumn of 0 makes a list without a data area.
  ListSource(int columns, int rows, int firstColumn, int firstRow)
      : MemorySpreadsheetData(columns, rows), firstColumn_(firstColumn), firstRow_(firstRow) {}
  bool GetFirstDataCell(int* col, int* row) const override {
    *col = firstColumn_;
    *row = firstRow_;
    return firstColumn_ > 0;
  }

private:
  int firstColumn_, firstRow_;
};

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes as they are. A path that cannot be opened gives an empty string,
  // just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the first status other than 0, from Open or from Write. The writer is closed before this
// returns, so the file can be compared or read back right away.
int WriteList(WriteSpreadSheetData& source, const std::string& path) {
  MatFile writer;
  const int opened = writer.Open(false, path.c_str(), nullptr);
  if (opened) return opened;
  const int status = writer.Write(&source);
  writer.Close();
  return status;
}

TEST(MatFileWriter, AListWritesTheBytesOctaveAndScipyLoadAndReadsBack) {
  TempFolder folder;
  // Data starts at column 2, row 2: column 1 holds the texts s1, s2 and s10, and row 1 the column
  // numbers 10 and 20.
  ListSource list(3, 4, 2, 2);
  list.Set(2, 1, 10.0f);
  list.Set(3, 1, 20.0f);
  const char* names[] = {"s1", "s2", "s10"};
  // -99 only marks the cell that the loop below leaves unset. It must come back from the file as
  // empty as it is in the list.
  const float values[3][2] = {{1.5f, 2}, {-99, 4}, {5, -6.25f}};
  for (int r = 0; r < 3; ++r) {
    list.Set(1, r + 2, names[r]);
    for (int c = 0; c < 2; ++c)
      if (values[r][c] != -99) list.Set(c + 2, r + 2, values[r][c]);
  }
  const std::string path = (folder.Path() / "list.mat").string();
  ASSERT_EQ(WriteList(list, path), 0);
  EXPECT_EQ(FileBytes(path), FileBytes(DataPath("matlab/written_list.mat")));

  ScriptedImportUi ui;
  ui.messageAnswer = kIdYes;
  const auto read = ReadMat(path);
  ASSERT_EQ(read->status, 0) << read->error;
  ASSERT_EQ(read->table.GetNumberOfColumns(), 3);
  ASSERT_EQ(read->table.GetNumberOfRows(), 4);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) {
      // The matrix is as wide as "s10", its longest text, so "s1" returns as "s1 " and the
      // expected text is filled up to three characters.
      const std::string expected = list.Text(c, r);
      // Text identifiers come back padded to the matrix width; the file
      // keeps no caption of the identifier column, which is headed as the
      // primary identifiers.
      if (c == 1 && r == 1)
        EXPECT_EQ(read->table.Text(c, r), "Primary ID");
      else if (c == 1 && r >= 2)
        EXPECT_EQ(read->table.Text(c, r), (expected + "   ").substr(0, 3));
      else
        EXPECT_EQ(read->table.Text(c, r), expected) << c << ", " << r;
    }
}

TEST(MatFileWriter, IdentifierTextsNumbersAndWidths) {
  TempFolder folder;
  // Ten identifier columns, the tenth mixing a long number with a text and a
  // character above 127; one row with no identifier row.
  ListSource list(11, 2, 11, 1);
  for (int c = 1; c <= 9; ++c) list.Set(c, 1, static_cast<float>(c));
  list.Set(10, 1, "\xC3\xA9t\xC3\xA9");
  list.Set(10, 2, 1234567.0f);
  list.Set(11, 1, 1.0f);
  list.Set(11, 2, 2.0f);
  // Column 3 now mixes the number 3 with a text, so the whole column has to be written as text;
  // its number is read back as "3" below.
  list.Set(3, 2, "x");
  const std::string path = (folder.Path() / "w.mat").string();
  ASSERT_EQ(WriteList(list, path), 0);
  const std::string bytes = FileBytes(path);
  // The tenth identifier: "OBSID10" with namlen 8, 2 rows, as wide as
  // "1.23457e+06" (11 characters), not as the text (6 bytes).
  const std::size_t at = bytes.find(std::string("OBSID10\0", 8));
  // The name follows the header directly, so the five header words are the 20 bytes before it.
  ASSERT_NE(at, std::string::npos);
  std::uint32_t header[5];
  std::memcpy(header, bytes.data() + at - 20, 20);
  EXPECT_EQ(header[0], 1u);
  EXPECT_EQ(header[1], 2u);
  EXPECT_EQ(header[2], 11u);
  EXPECT_EQ(header[4], 8u);
  double first;
  // The name takes eight bytes with its zero, and the characters start right behind it, each
  // stored as a double.
  std::memcpy(&first, bytes.data() + at + 8, 8);
  EXPECT_EQ(first, -61.0);  // 0xC3 as a signed byte

  ScriptedImportUi ui;
  ScriptedMatrixChoice choice;
  // DATA is entry 0 and each identifier column follows at its own number, so 10 picks OBSID10 and
  // 3, further down, OBSID3.
  choice.chosen = 10;
  const auto read = ReadMat(path);
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(choice.offered.size(), 11u);  // no VARID: no layout, the list
  // Five bytes of text and six blanks fill the width of eleven.
  EXPECT_EQ(read->table.Text(1, 1), "\xC3\xA9t\xC3\xA9      ");
  EXPECT_EQ(read->table.Text(1, 2), "1.23457e+06");
  choice.chosen = 3;
  const auto numeric = ReadMat(path);
  ASSERT_EQ(numeric->status, 0);
  EXPECT_EQ(numeric->table.Text(1, 1), "3");
  EXPECT_EQ(numeric->table.Text(1, 2), "x");
}

TEST(MatFileWriter, StatusesOfTheWriter) {
  TempFolder folder;
  ListSource plain(2, 2, 1, 1);
  plain.Set(1, 1, 1.0f);
  const std::string path = (folder.Path() / "p.mat").string();
  ASSERT_EQ(WriteList(plain, path), 0);
  // 20 bytes of header, 5 for the name with its zero byte and four doubles. Only one cell of the
  // list is set, yet all four are written.
  EXPECT_EQ(FileBytes(path).size(), 20u + 5 + 4 * 8);  // "DATA" alone

  ListSource none(2, 2, 0, 0);
  MatFile cannot;
  // Opening for writing succeeds, as the list is not known yet; it is Write that finds no data
  // area and refuses.
  ASSERT_EQ(cannot.Open(false, (folder.Path() / "none.mat").string().c_str(), nullptr), 0);
  EXPECT_EQ(cannot.Write(&none), MatFile::StatusCannotExport);
  char text[128];
  cannot.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "This type of list can not be exported to MATLAB.");

  MatFile reader;
  ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  EXPECT_EQ(reader.Write(&plain), SpreadsheetFile::StatusWrongMode);
  reader.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "Tried to write to the file when it was opened for reading or vice versa.");

  // Folders that do not exist are not created: Open fails.
  MatFile nowhere;
  EXPECT_EQ(nowhere.Open(false, (folder.Path() / "no/such/folder.mat").string().c_str(), nullptr),
            MatFile::StatusCannotOpen);
}

// Whole-number identifiers beyond a float's digits are written as the list
// shows them; each identifier column comes back headed as one, a column of
// numbers in no order too.
TEST(MatFileWriter, NumericIdentifiersKeepTheirDigitsAndComeBackAsIdentifiers) {
  TempFolder folder;
  ListSource list(4, 4, 3, 2);
  list.Set(3, 1, "x");
  list.Set(4, 1, "y");
  // A float holds whole numbers exactly up to 16777216 only and would turn 100000001 into
  // 100000000. That is why these are set as texts and compared as doubles below.
  const char* primary[] = {"100000001", "100000002", "100000003"};
  const char* secondary[] = {"7", "-3", "12"};
  for (int r = 0; r < 3; ++r) {
    list.Set(1, r + 2, primary[r]);
    list.Set(2, r + 2, secondary[r]);
    list.Set(3, r + 2, 0.5f * static_cast<float>(r));
    list.Set(4, r + 2, -1.0f * static_cast<float>(r));
  }
  const std::string path = (folder.Path() / "ids.mat").string();
  ASSERT_EQ(WriteList(list, path), 0);
  const std::string bytes = FileBytes(path);
  // The zero byte belongs to the search, so a name that merely starts with OBSID1 is not found.
  // The doubles begin 7 bytes further on.
  const std::size_t at = bytes.find(std::string("OBSID1\0", 7));
  ASSERT_NE(at, std::string::npos);
  for (int r = 0; r < 3; ++r) {
    double stored = 0;
    std::memcpy(&stored, bytes.data() + at + 7 + 8 * r, 8);
    EXPECT_EQ(stored, std::stod(primary[r])) << r;
  }
  ScriptedImportUi ui;
  ui.messageAnswer = kIdYes;
  const auto read = ReadMat(path);
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(read->table.Text(1, 1), "Primary ID");
  // 7, -3, 12 neither rise nor fall steadily, and the column is still headed as an identifier.
  EXPECT_EQ(read->table.Text(2, 1), "Obs. Sec. ID:2");
  for (int r = 0; r < 3; ++r) EXPECT_EQ(read->table.Text(2, r + 2), secondary[r]);
}

// The file's data matrix holds numbers only: a list with a text among its
// values is refused before a byte is written, not saved without it, and no
// empty file is left under the list's name.
TEST(MatFileWriter, ATextAmongTheValuesIsRefused) {
  TempFolder folder;
  // Column 2 holds proper numbers and column 3 only texts, so the writer must look at every data
  // column, not just the first.
  ListSource list(3, 3, 2, 2);
  list.Set(2, 1, "x");
  list.Set(3, 1, "kind");
  list.Set(1, 2, "a");
  list.Set(1, 3, "b");
  list.Set(2, 2, 1.0f);
  list.Set(2, 3, 2.0f);
  list.Set(3, 2, "red");
  list.Set(3, 3, "blue");
  const std::string path = (folder.Path() / "texts.mat").string();
  MatFile writer;
  ASSERT_EQ(writer.Open(false, path.c_str(), nullptr), 0);
  EXPECT_EQ(writer.Write(&list), MatFile::StatusTextInData);
  char text[160];
  writer.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "The list holds texts among its values, which a MATLAB file cannot hold. Save it as a text or "
                     "DIF file to keep them.");
  // The path is checked after Close, so a file left behind by any of the three calls would be
  // noticed.
  writer.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MatFileWriter, AFullDiskGives1029) {
  TempFolder folder;
  // 200 x 200 doubles make 320000 bytes, far more than the 4096 allowed below.
  ListSource big(200, 200, 1, 1);
  for (int r = 1; r <= 200; ++r)
    for (int c = 1; c <= 200; ++c) big.Set(c, r, static_cast<float>(r * c));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the limit a write fails with EFBIG instead of ending the process.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays, as a process without privileges may
  // raise the soft limit back up to it but could not raise a lowered hard one.
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  MatFile writer;
  const int opened = writer.Open(false, (folder.Path() / "full.mat").string().c_str(), nullptr);
  // Whichever call meets the limit first gives the status that is checked.
  const int status = opened ? opened : writer.Write(&big);
  // Limit and signal handling belong to the whole process, so they are put back before the checks;
  // otherwise later tests and their output would run under the limit too.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(status, MatFile::StatusWriteFailed);
  char text[128];
  writer.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "An error occurred while writing the file.");
}

TEST(MatFile, FactoryTakesEveryPathAndStatusTextsAreCut) {
  SprFileFactory* factory = SprFileFactory::GetFactory(13);
  ASSERT_NE(factory, nullptr);
  // The path does not exist, and the answer is still CannotTell rather than a refusal: the
  // decision is left to Open, which reports the missing file.
  EXPECT_EQ(factory->IsMyKindOfFile("/no/such/file.mat"), SprFileFactory::CannotTell);
  // The caller owns the reader the factory makes.
  std::unique_ptr<SpreadsheetFile> reader(factory->NewSpreadsheetFile());
  ASSERT_NE(dynamic_cast<MatFile*>(reader.get()), nullptr);
  EXPECT_EQ(reader->Open(true, "/no/such/file.mat", nullptr), MatFile::StatusCannotOpen);
  // Room for six characters and the closing zero, so the message is cut to "Unable" and still ends
  // properly.
  char text[7];
  reader->GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "Unable");
}

}  // namespace
