/*
 * Saves worksheets to real files in a temporary directory and reads them back, fixing the bytes
 * written and the sheet that results. The delimited-text tests work on a TestSheet, whose texts
 * map is keyed by {column, row}, both counted from 1. The fixture tests go through
 * ListSpreadsheetFileSaver instead, with a scripted file dialog in place of a user. There the
 * profile entry List/FilterIndex carries the chosen format from one save to the next, so a test
 * sets it before saving and reads it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fileimport/ImportHelper.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "utilities/crypto/MD5.h"
#include "worksheet/export/ListSpreadsheetFileSaver.h"
#include "worksheet/floatstring/FloatStringInterface.h"
#include "worksheet/tests/TestSheet.h"

namespace {

// An unset and an empty TMPDIR both fall back to /tmp. The process id keeps parallel runs apart,
// while the same name gives the same path within one run, which is how TearDown finds the profile
// again.
std::string ExportTempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/ws-export-" + std::to_string(::getpid()) + "-" + name;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string, so missing output shows up as a failed comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Replaces any earlier content. The stream closes on return, so a reader called next sees the
// whole text.
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

// Row 1 stops after b although the sheet has four columns. The empty row 2 still writes its line
// break, or c would move up a row, and the gap in row 3 stays as two adjacent tabs.
TEST(TextFileListSaverReader, LinesEndAfterTheLastNonEmptyCell) {
  TestSheet sheet;
  sheet.SetSize(4, 3);
  sheet.texts[{1, 1}] = "a";
  sheet.texts[{2, 1}] = "b";
  sheet.texts[{1, 3}] = "c";
  sheet.texts[{3, 3}] = "d";
  const std::string path = ExportTempPath("save.txt");
  ASSERT_TRUE(TextFileListSaverReader::Save(&sheet, path.c_str(), '\t'));
  EXPECT_EQ(ReadAll(path), "a\tb\n\nc\t\td\n");
  std::remove(path.c_str());
}

TEST(TextFileListSaverReader, AFileThatCannotBeOpenedIsReported) {
  ui::test::Driver driver;
  TestSheet sheet;
  sheet.SetSize(1, 1);
  EXPECT_FALSE(TextFileListSaverReader::Save(&sheet, "/nonexistent-folder/x.txt", '\t'));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  // rfind with position 0 tests only for a prefix, so whatever follows the first line of the
  // message is left open.
  EXPECT_EQ(driver.MessageBoxes()[0].text.rfind("Could not open '/nonexistent-folder/x.txt' for writing.\n", 0), 0u);
  EXPECT_FALSE(TextFileListSaverReader::Read(&sheet, "/nonexistent-folder/x.txt", '\t'));
}

// The widest line sets the column count: lines of 3, 5 and 1 fields give 5 columns. The
// unterminated last line counts as a row.
TEST(TextFileListSaverReader, TheSheetIsSizedFromTheLinesRead) {
  TestSheet sheet;
  const std::string path = ExportTempPath("read.txt");
  // The last line has no line break; a final CR is not part of a field.
  WriteAll(path, "1\t2\t3\r\n1\t2\t3\t4\t5\r\nlast\r");
  ASSERT_TRUE(TextFileListSaverReader::Read(&sheet, path.c_str(), '\t'));
  EXPECT_EQ(sheet.GetCols(), 5);
  EXPECT_EQ(sheet.GetRows(), 3);
  EXPECT_EQ((sheet.texts[{3, 1}]), "3");
  EXPECT_EQ((sheet.texts[{5, 2}]), "5");
  EXPECT_EQ((sheet.texts[{1, 3}]), "last");
  // Asked with count, because operator[] would itself insert the missing key. A short line leaves
  // the cells after its last field unset.
  EXPECT_EQ(sheet.texts.count({4, 1}), 0u);
  WriteAll(path, "");
  EXPECT_FALSE(TextFileListSaverReader::Read(&sheet, path.c_str(), '\t'));
  std::remove(path.c_str());
}

// Saving neither quotes nor escapes, so the cells "a;b" and "c" become the line a;b;c and two
// columns come back as three.
TEST(TextFileListSaverReader, ACellHoldingTheDelimiterReadsBackSplit) {
  TestSheet sheet;
  sheet.SetSize(2, 1);
  sheet.texts[{1, 1}] = "a;b";
  sheet.texts[{2, 1}] = "c";
  const std::string path = ExportTempPath("split.txt");
  ASSERT_TRUE(TextFileListSaverReader::Save(&sheet, path.c_str(), ';'));
  TestSheet back;
  ASSERT_TRUE(TextFileListSaverReader::Read(&back, path.c_str(), ';'));
  EXPECT_EQ(back.GetCols(), 3);
  EXPECT_EQ((back.texts[{1, 1}]), "a");
  EXPECT_EQ((back.texts[{2, 1}]), "b");
  std::remove(path.c_str());
}

// The same file as tests/reference/long_line.py writes; the numbers are what
// Python's csv module reads from it.
TEST(TextFileListSaverReader, LongLinesAndFieldsAreReadWhole) {
  std::string line;
  for (int k = 0; k < 200; ++k) {
    if (k) line += '\t';
    std::string head = std::to_string(k) + ":";
    // The filler shrinks as the number grows, so each field is exactly 1000 characters: field 7 is
    // "7:" and 998 letters, field 27 is "27:" and 997.
    line += head + std::string(1000 - head.size(), static_cast<char>('a' + k % 26));
  }
  const std::string path = ExportTempPath("long.txt");
  WriteAll(path, line + "\nx\ty\r\n");
  TestSheet sheet;
  ASSERT_TRUE(TextFileListSaverReader::Read(&sheet, path.c_str(), '\t'));
  std::remove(path.c_str());
  EXPECT_EQ(sheet.GetRows(), 2);
  ASSERT_EQ(sheet.GetCols(), 200);
  std::string joined;
  std::size_t length = 0;
  for (int c = 1; c <= 200; ++c) {
    const std::string field = static_cast<const char*>(sheet.texts[{c, 1}]);
    EXPECT_EQ(field.size(), 1000u);
    length += field.size();
    // Joined with a bar instead of the file's tab, so the digest covers the fields as they were
    // split.
    if (c > 1) joined += '|';
    joined += field;
  }
  // 200 fields of 1000 characters plus the 199 tabs between them make up the first line.
  EXPECT_EQ(length + 199, 200199u);
  MD5 digest(joined.data(), static_cast<std::uint32_t>(joined.size()));
  digest.Finalize();
  EXPECT_STREQ(digest.GetDigest(), "977fdc22379c675a7a0e48e0078097bd");
  EXPECT_EQ((sheet.texts[{2, 2}]), "y");
}

// Gives each test a 2 by 2 sheet mixing text and numbers, and a profile path in the temporary
// directory that is removed afterwards.
class SpreadsheetSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.m_pszProfileName = ExportTempPath("profile.ini").c_str();
    sheet.SetSize(2, 2);
    sheet.SetCellValue(1, 1, "name");
    sheet.SetCellValue(2, 1, "1.5");
    sheet.SetCellValue(1, 2, "b");
    sheet.SetCellValue(2, 2, "2");
  }
  void TearDown() override { std::remove(ExportTempPath("profile.ini").c_str()); }

  // Declared first, so the driver exists before the application and the sheet and outlives both.
  ui::test::Driver driver;
  CWinApp app{"OzmiraWorksheetTest"};
  FloatStringInterface sheet;
};

TEST_F(SpreadsheetSaveTest, WithoutADialogTheWriterWritesTheFile) {
  ListSpreadsheetFileSaver saver(&sheet);
  const std::string path = ExportTempPath("direct.txt");
  // Save filter 3 is the text file.
  ASSERT_TRUE(saver.Save(3, path.c_str(), false, nullptr));
  const std::string written = ReadAll(path);
  EXPECT_NE(written.find("name"), std::string::npos);
  EXPECT_NE(written.find("1.5"), std::string::npos);
  std::remove(path.c_str());
}

TEST_F(SpreadsheetSaveTest, TheDialogRemembersTheChosenFormatAndACancelKeepsIt) {
  app.WriteProfileInt("List", "FilterIndex", 3);
  const std::string path = ExportTempPath("chosen.txt");
  driver.ScriptFileDialog({CString(path.c_str())});
  ListSpreadsheetFileSaver saver(&sheet);
  // With -1 the caller names no filter, and the stored index 3 makes this a text file. The path
  // comes from the scripted dialog, not from "a list".
  ASSERT_TRUE(saver.Save(-1, "a list", true, "Save List As"));
  EXPECT_EQ(std::string(static_cast<const char*>(saver.GetFileName())), path);
  EXPECT_NE(ReadAll(path).find("name"), std::string::npos);
  EXPECT_EQ(app.GetProfileInt("List", "FilterIndex", 1), 3u);
  std::remove(path.c_str());

  app.WriteProfileInt("List", "FilterIndex", 2);
  // An empty script stands for a cancelled dialog. Save still returns true then, so the empty file
  // name is what tells a cancel from a finished save.
  driver.ScriptFileDialog({});
  ListSpreadsheetFileSaver cancelled(&sheet);
  EXPECT_TRUE(cancelled.Save(-1, "a list", true, nullptr));
  EXPECT_TRUE(cancelled.GetFileName().IsEmpty());
  EXPECT_EQ(app.GetProfileInt("List", "FilterIndex", 1), 2u);
}

// A typed extension that another writable format owns chooses that format;
// a name without one gets the chosen filter's.
TEST_F(SpreadsheetSaveTest, TheTypedExtensionChoosesTheFormat) {
  ImportDialogData ofn;
  ImportHelper::GetWriteFileData(ofn);
  int dif = 0, text = 0, index = 0;
  // The filter is a run of NUL-terminated pairs, a description and then its patterns, closed by an
  // empty string. The body steps from description to pattern and the loop header steps on to the
  // next pair.
  for (const char* p = ofn.filter; *p; p += std::strlen(p) + 1) {
    const std::string entry = p;
    p += std::strlen(p) + 1;
    const std::string pattern = p;
    // Counted from 1 like the stored filter index, which leaves 0 free to mean not found yet.
    ++index;
    if (dif == 0 && pattern.find("*.dif") != std::string::npos) dif = index;
    if (text == 0 && pattern.find("*.txt") != std::string::npos) text = index;
  }
  ASSERT_GT(dif, 0);
  ASSERT_GT(text, 0);
  ASSERT_NE(dif, text);

  // Each case starts with DIF chosen. "typed.txt" switches to text, "typed.TXT" does so too and
  // keeps its capitals, and "plain" becomes "plain.dif" with the index unchanged.
  struct Case {
    const char* typed;
    const char* written;
    int remembered;
  } cases[] = {{"typed.txt", "typed.txt", text}, {"typed.TXT", "typed.TXT", text}, {"plain", "plain.dif", dif}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Set again for each case, since the one before may have left the text format remembered.
    app.WriteProfileInt("List", "FilterIndex", dif);
    const std::string typed = ExportTempPath(c.typed);
    const std::string written = ExportTempPath(c.written);
    driver.ScriptFileDialog({CString(typed.c_str())});
    ListSpreadsheetFileSaver saver(&sheet);
    ASSERT_TRUE(saver.Save(-1, "a list", true, "Save List As"));
    const std::string content = ReadAll(written);
    EXPECT_NE(content.find("name"), std::string::npos);
    // DIF starts with its TABLE header; the text file with the first cell.
    EXPECT_EQ(content.rfind("TABLE", 0) == 0, c.remembered == dif) << content.substr(0, 40);
    // Catches an extension added to a name that already has one, such as typed.txt.dif.
    EXPECT_FALSE(std::filesystem::exists(written + ".dif"));
    EXPECT_EQ(app.GetProfileInt("List", "FilterIndex", 1), static_cast<unsigned>(c.remembered));
    std::remove(written.c_str());
  }
}
