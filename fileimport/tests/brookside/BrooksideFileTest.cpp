// Brookside trends: ".trn" with raw-data files beside it, ".pkg" packages,
// buffers and center files, made by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/brookside/BrooksideFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::TempFolder;

// A title line precedes the real header, and the first name is quoted, so the reader has to search
// for the header and strip quotes. The number before the colon in [1:1] and [2:1] tells the phase
// of the From and To columns.
const char* const kTrendHeader =
    "Title line\n\"File\"\t[1:1]From\t[1:1]To\tRecipe\tLot\tSlot\tWafer\tOper\tTime1\t[2:1]From\t[2:1]To\tTime2\n";

// One trend line: data file, rows of phase 1 and 2, chamber recipe, wafer.
std::string TrendLine(const std::string& file, int from1, int to1, int from2, int to2, const std::string& wafer,
                      const std::string& recipe = "A-recipe", const std::string& duration1 = "1.5",
                      const std::string& duration2 = "2.5") {
  // The twelve cells follow the columns of kTrendHeader one for one; change the two together.
  // Durations are passed as text so that a test can give a missing value such as -999.
  return file + "\t" + std::to_string(from1) + "\t" + std::to_string(to1) + "\t" + recipe + "\tLot1\t7\t" + wafer +
         "\tOp\t" + duration1 + "\t" + std::to_string(from2) + "\t" + std::to_string(to2) + "\t" + duration2 + "\n";
}

// A raw-data file: four lines, a count of one extra line, that line and the
// one the count adds, the header, then rows numbered from 1 whose Time is
// 10 * row and whose A variable is the row plus 0.5.
std::string RawData(int rows, const std::string& header = "Time\tA_Press\tB_Temp\tA_Flow",
                    const std::string& special = "") {
  // The fifth line holds the count 1, so two lines follow it and the header is line eight. Row 2,
  // for example, becomes Time 20, then 2.5, 99 and 4.
  std::string text = "l1\nl2\nl3\nl4\n1\tcount\nextra1\nextra2\n" + header + "\n";
  for (int row = 1; row <= rows; ++row) {
    // The special text replaces the whole of row 2, its Time included, so it must bring all the
    // cells the test needs.
    if (!special.empty() && row == 2) {
      text += special + "\n";
      continue;
    }
    // Four cells are written whatever the header names. With a header of two names the last two
    // cells have no column.
    text += std::to_string(10 * row) + "\t" + std::to_string(row) + ".5\t99\t" + std::to_string(row * 2) + "\n";
  }
  return text;
}

// The trend section comes first, then a name section directly before the data section it belongs
// to. Names are set on a line of their own with blanks around them, so the reader must trim them.
std::string Package(const std::string& trend, const std::vector<std::pair<std::string, std::string>>& files) {
  std::string text = "<trn_file_name> written.trn </trn_file_name>\n<trn_file>\n" + trend + "</trn_file>\n";
  for (const auto& [name, data] : files)
    text += "<data_file_name>\n  " + name + "\n</data_file_name>\n<data_file>\n" + data + "</data_file>\n";
  return text;
}

// Holds copies of the reader's texts, because the reader in ReadBrooksidePath is gone by the time
// a test looks at the result.
struct BrooksideResult {
  int status = 0;
  std::string error;
  std::string warnings;
  MemorySpreadsheetData table;
};

// Needs a reader that was opened successfully. It is separate from ReadBrooksidePath so that a
// test can act between opening and reading, or question the reader afterwards.
void ReadBrookside(BrooksideFile& reader, BrooksideResult& result) {
  // The table gets its size from the reader before Read fills it, so the row and column counts
  // checked in the tests are the ones the reader announced.
  result.table.SetDataSize(reader.GetNumCols(), reader.GetNumRows());
  result.status = reader.Read(&result.table);
  char text[512];
  reader.GetErrorMessage(text, sizeof text);
  result.error = text;
  // The reader may return null when it has no warnings, and a std::string must not be built from
  // null.
  result.warnings = reader.GetWarningMessage() ? reader.GetWarningMessage() : "";
}

// Opens, reads and reports in one go. Picky is set ahead of Open so that it is in force from the
// first look at the trend.
void ReadBrooksidePath(const std::string& path, BrooksideResult& result, bool picky = false) {
  BrooksideFile reader;
  reader.SetIsPicky(picky);
  if (reader.Open(true, path.c_str(), nullptr) == 0) ReadBrookside(reader, result);
  // Taken from the reader and not from Read, so that a failed Open, after which nothing is read,
  // still reports its status.
  result.status = reader.GetStatus();
  // Still empty after a failed Open, since ReadBrookside did not run; the message is then fetched
  // here.
  if (result.error.empty()) {
    char text[512];
    reader.GetErrorMessage(text, sizeof text);
    result.error = text;
  }
}

// Returns the whole row, so comparing it with a Cells list also fails on a column too many or too
// few. Table columns count from 1, the returned cells from 0.
std::vector<std::string> Row(MemorySpreadsheetData& table, int row) {
  std::vector<std::string> cells;
  for (int column = 1; column <= table.GetNumberOfColumns(); ++column) cells.push_back(table.Text(column, row));
  return cells;
}

using Cells = std::vector<std::string>;

}  // namespace

// The same trend is read once with its raw data as files on disk and once from a package, and both
// must give the same table.
TEST(BrooksideFile, TrendWithFilesAndPackageGiveOneTable) {
  const std::string trend = std::string(kTrendHeader) + TrendLine("run1.txt", 1, 2, 3, 3, "W1") +
                            TrendLine("run2.txt", 1, 1, 2, 3, "W2");
  TempFolder folder;
  const std::string trn = folder.Write("plant.TRN", trend);
  folder.Write("run1.txt", RawData(3));
  folder.Write("run2.txt", RawData(3));
  // The first section is named with a folder and the trend line without one; they still meet,
  // because sections are looked up by the bare name.
  const std::string pkg = folder.Write("plant.pkg", Package(trend, {{"c:\\data\\run1.txt", RawData(3)},
                                                                    {"run2.txt", RawData(3)}}));
  BrooksideResult fromTrend, fromPackage;
  ReadBrooksidePath(trn, fromTrend);
  ReadBrooksidePath(pkg, fromPackage);
  for (BrooksideResult* result : {&fromTrend, &fromPackage}) {
    ASSERT_EQ(result->status, 0) << result->error;
    MemorySpreadsheetData& table = result->table;
    // Each wafer has three raw rows, W1 split 2 + 1 and W2 split 1 + 2 between its phases: six
    // rows and the header.
    ASSERT_EQ(table.GetNumberOfRows(), 7);
    // B_Temp is missing from the five columns. The recipe starts with A, so the variables of
    // chamber A are taken and the prefix B_ marks another chamber.
    ASSERT_EQ(table.GetNumberOfColumns(), 5);
    EXPECT_EQ(Row(table, 1), (Cells{"Wafer (Batch)", "Interval (Phase)", "Time", "A_Press", "A_Flow"}));
    EXPECT_EQ(Row(table, 2), (Cells{"W1", "1", "10", "1.5", "2"}));
    EXPECT_EQ(Row(table, 3), (Cells{"W1", "1", "20", "2.5", "4"}));
    EXPECT_EQ(Row(table, 4), (Cells{"W1", "2", "30", "3.5", "6"}));
    EXPECT_EQ(Row(table, 5), (Cells{"W2", "1", "10", "1.5", "2"}));
    EXPECT_EQ(Row(table, 7), (Cells{"W2", "2", "30", "3.5", "6"}));
    EXPECT_EQ(result->warnings, "");
  }
  // A second reader is kept alive here, because its vectors and wafer index are filled by opening
  // and reading and are questioned afterwards.
  BrooksideFile reader;
  ASSERT_EQ(reader.Open(true, trn.c_str(), nullptr), 0);
  BrooksideResult again;
  ReadBrookside(reader, again);
  EXPECT_EQ(reader.GetRecipeStringVector().size(), 2u);
  // One entry per trend line, spanning both phases: run1.txt uses rows 1 to 2 and 3 to 3, which
  // gives 1 and 3.
  EXPECT_EQ(reader.GetFromIntVector(), (std::vector<int>{1, 1}));
  EXPECT_EQ(reader.GetToIntVector(), (std::vector<int>{3, 3}));
  // The durations of the two phases added: 1.5 + 2.5.
  EXPECT_FLOAT_EQ(reader.GetTimeFloatVector()[0], 4.0f);
  // Wafer numbers start at 1 and ignore case; 0 means that the wafer is unknown.
  EXPECT_EQ(reader.GetIxFromWaferID("w2"), 2);
  EXPECT_EQ(reader.GetIxFromWaferID("W3"), 0);
}

// A section that cannot be found costs a warning and empty rows, not the whole import.
TEST(BrooksideFile, PackageSectionsGoByBareNamesAndTheFirstOfANameWins) {
  // The package's table holds bare file names (case-insensitive, the first
  // section of a name kept); a trend line naming a folder is not found.
  const std::string trend = std::string(kTrendHeader) + TrendLine("data/run1.txt", 1, 1, 2, 2, "W1") +
                            TrendLine("RUN2.TXT", 1, 1, 2, 2, "W2");
  TempFolder folder;
  const std::string pkg = folder.Write(
      "PLANT.PKG", Package(trend, {{"data/run1.txt", RawData(2)}, {"run2.txt", RawData(2)},
                                   {"Run2.txt", RawData(2, "Time\tA_Other")}}));
  BrooksideResult result;
  ReadBrooksidePath(pkg, result);
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_NE(result.warnings.find("Opening the data file data/run1.txt failed."), std::string::npos)
      << result.warnings;
  EXPECT_EQ(result.warnings.find("RUN2.TXT failed"), std::string::npos) << result.warnings;
  // Shows which section of run2.txt was used: had the later one won, the header would hold A_Other
  // in place of A_Press and A_Flow.
  EXPECT_EQ(Row(result.table, 1), (Cells{"Wafer (Batch)", "Interval (Phase)", "Time", "A_Press", "A_Flow"}));
  // Rows go in the order of the names as written: W1's rows stay empty.
  EXPECT_EQ(Row(result.table, 2), (Cells{"W1", "1", "", "", ""}));
  // RUN2.TXT has reached the section written as run2.txt. Its rows start at 4 because W1 keeps the
  // two rows its trend line claims, although no data came for them.
  EXPECT_EQ(Row(result.table, 4), (Cells{"W2", "1", "10", "1.5", "2"}));
  EXPECT_EQ(Row(result.table, 5), (Cells{"W2", "2", "20", "2.5", "4"}));
}

// Each case writes one trend and one raw-data file, then checks the status and a part of the
// texts.
TEST(BrooksideFile, TrendCasesGiveTheirStatusWarningsAndRows) {
  struct Case {
    const char* name;
    std::string trendLines;
    std::string raw;
    bool picky;
    int status;
    // Left blank where a case expects no particular text; a blank part is found in every text, so
    // it checks nothing.
    std::string error;     // a part of the error text
    std::string warnings;  // a part of the warnings
  };
  // Four rows, enough for trend lines that use rows 1 to 4; a line that asks for row 9 runs off
  // the end.
  const std::string okRaw = RawData(4);
  // Wafer ids are compared without regard to case, so w1 repeats W1: a warning normally, status
  // 2831 when picky. The ids none, ?x and unknown mark lines to skip, and a trend with nothing
  // else has no data. The cell "1E" fails because an exponent needs digits. The absent-cell line
  // stops after its tenth cell, before the end row of phase 2. A duration of -999 marks a phase as
  // missing, which drops the phase and keeps the wafer.
  const std::vector<Case> cases = {
      {"duplicate wafer", TrendLine("r.txt", 1, 1, 2, 2, "W1") + TrendLine("r.txt", 3, 3, 4, 4, "w1"), okRaw, false,
       0, "", "More than one entry for the following wafers was found.\nw1\n"},
      {"duplicate wafer, picky", TrendLine("r.txt", 1, 1, 2, 2, "W1") + TrendLine("r.txt", 3, 3, 4, 4, "w1"), okRaw,
       true, 2831, "contains wafer with duplicate ids. Reading aborted", ""},
      {"duplicate phase", TrendLine("r.txt", 1, 1, 2, 2, "W1") + TrendLine("r.txt", 1, 1, 3, 3, "W1"), okRaw, false,
       2819, "Contains duplicate phase entries for the wafer W1.", ""},
      {"other chamber", TrendLine("r.txt", 1, 1, 2, 2, "W1") + TrendLine("r.txt", 3, 3, 4, 4, "W2", "b-recipe"), okRaw,
       false, 2821, "contains data from different chambers.", ""},
      {"not a number", TrendLine("r.txt", 1, 2, 3, 3, "W1"), RawData(4, "Time\tA_Press", "20\tabc"), false, 2828,
       "Found 'abc' when expecting a number.", ""},
      {"1E is no number", TrendLine("r.txt", 1, 2, 3, 3, "W1"), RawData(4, "Time\tA_Press", "20\t1E"), false, 2828,
       "Found '1E' when expecting a number.", ""},
      {"no time column", TrendLine("r.txt", 1, 1, 2, 2, "W1"), RawData(4, "Stamp\tA_Press"), false, 2824,
       "The 'Time' column could not be found in the data file r.txt.", ""},
      {"raw data too short", TrendLine("r.txt", 1, 1, 2, 9, "W1"), okRaw, false, 2826, "Unexpected end of file in r.txt.",
       ""},
      {"absent trend cell", "r.txt\t1\t2\tA\tL\tS\tW1\tOp\t1.0\t3\n", okRaw, false, 2827,
       "does not appear to be a Brookside file.", ""},
      {"only skipped ids", "r.txt\t1\t1\tA\tL\tS\tnone\nr.txt\t1\t1\tA\tL\tS\t?x\n", okRaw, false, 2830,
       "does not contain any data.", ""},
      {"rows beyond any table", TrendLine("gone.txt", 1, 20000000, 20000001, 20000002, "W1"), okRaw, false, 2827,
       "does not appear to be a Brookside file.", ""},
      {"missing phase",
       TrendLine("r.txt", 1, 1, 2, 2, "W1", "A", "-999") + TrendLine("r.txt", 3, 3, 4, 4, "unknown"), okRaw, false, 0,
       "", "All data for wafer W1, phase 1, are missing. Phase skipped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that no file of an earlier case can be found by a later one.
    TempFolder folder;
    const std::string trn = folder.Write("t.trn", kTrendHeader + c.trendLines);
    // The raw data is always called r.txt; the case that names gone.txt therefore has no data
    // file, and its row numbers alone decide the result.
    folder.Write("r.txt", c.raw);
    BrooksideResult result;
    ReadBrooksidePath(trn, result, c.picky);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_NE(result.warnings.find(c.warnings), std::string::npos) << result.warnings;
  }
}

TEST(BrooksideFile, PhasesOutOfOrderMissingValuesAndOtherChambers) {
  TempFolder folder;
  // Phase 2 lies before phase 1 in the raw data.
  const std::string trn = folder.Write("t.trn", kTrendHeader + TrendLine("r.txt", 3, 4, 1, 2, "W1"));
  // Row 2 carries -999.0 in A_Press, the mark of a missing value; it ends up in phase 2, in the
  // last row of the table.
  folder.Write("r.txt", RawData(4, "Time\tA_Press\tB_Temp", "20\t-999.0\t5"));
  BrooksideResult result;
  ReadBrooksidePath(trn, result);
  ASSERT_EQ(result.status, 0) << result.error;
  // Compared as a whole, so any further warning would fail the test.
  EXPECT_EQ(result.warnings, "File " + trn + ": The phases for the wafer W1 are not in order.\n");
  MemorySpreadsheetData& table = result.table;
  ASSERT_EQ(table.GetNumberOfColumns(), 4) << "B_Temp belongs to another chamber";
  EXPECT_EQ(Row(table, 1), (Cells{"Wafer (Batch)", "Interval (Phase)", "Time", "A_Press"}));
  // Phase 1's rows (3 and 4) come first; no Time for phases out of order.
  EXPECT_EQ(Row(table, 2), (Cells{"W1", "1", "", "3.5"}));
  EXPECT_EQ(Row(table, 3), (Cells{"W1", "1", "", "4.5"}));
  EXPECT_EQ(Row(table, 4), (Cells{"W1", "2", "", "1.5"}));
  EXPECT_EQ(Row(table, 5), (Cells{"W1", "2", "", ""})) << "-999.0 is missing";
}

TEST(BrooksideFile, MissingAndEscapingDataFilesAreNeverRead) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "trend");
  // This file really exists one level above the trend, so ../x.txt could be opened. The warning
  // must come from where the name leads, not from an absent file.
  folder.Write("x.txt", RawData(2));
  // Three ways of naming a file outside the folder, by a parent step with either slash and by an
  // absolute path, and one plain name without a file.
  const std::string trn = folder.Write(
      "trend/t.trn", kTrendHeader + TrendLine("../x.txt", 1, 1, 2, 2, "W1") + TrendLine("/etc/passwd", 1, 1, 2, 2, "W2") +
                         TrendLine("..\\x.txt", 1, 1, 2, 2, "W3") + TrendLine("gone.txt", 1, 2, 3, 3, "W4"));
  BrooksideResult result;
  ReadBrooksidePath(trn, result);
  ASSERT_EQ(result.status, 0) << result.error;
  MemorySpreadsheetData& table = result.table;
  // The rows claimed by the trend lines are kept even without data: 2 + 2 + 2 + 3 and the header.
  ASSERT_EQ(table.GetNumberOfRows(), 10);
  EXPECT_EQ(table.GetNumberOfColumns(), 2) << "no raw-data header was read";
  EXPECT_NE(result.warnings.find("The data file ../x.txt lies outside the folder of the trend (by its name or through "
                                 "a symbolic link) and was skipped.\nData could not be read for the following "
                                 "wafers.\nW1 phase 1\nW1 phase 2\n"),
            std::string::npos)
      << result.warnings;
  EXPECT_NE(result.warnings.find("The data file /etc/passwd lies outside the folder of the trend"), std::string::npos);
  EXPECT_NE(result.warnings.find("Opening the data file gone.txt failed.\nData could not be read for the following "
                                 "wafers.\nW4 phase 1\nW4 phase 2\n"),
            std::string::npos);
  int w4Rows = 0;
  for (int row = 2; row <= 10; ++row) {
    // A row without raw data still names its wafer, so the gap can be seen in the table.
    EXPECT_FALSE(table.Text(1, row).empty());
    if (table.Text(1, row) == "W4") ++w4Rows;
  }
  EXPECT_EQ(w4Rows, 3);
}

TEST(BrooksideFile, SymbolicLinksOutOfTheTrendsFolderAreSkippedAndNamed) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "trend");
  std::filesystem::create_directories(folder.Path() / "elsewhere");
  // Outside the trend's folder: rows whose Time would be 10, 20, ...
  folder.Write("x.txt", RawData(2));
  folder.Write("elsewhere/y.txt", RawData(2));
  // The variable name A_Own occurs in this file alone, so the column names show which files were
  // read.
  folder.Write("trend/own.txt", RawData(2, "Time\tA_Own"));
  std::filesystem::create_symlink("../x.txt", folder.Path() / "trend" / "link.txt");
  // Links a folder rather than a file: sub/y.txt has no parent step and looks harmless by its
  // name, so the check has to follow the link as well.
  std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "trend" / "sub");
  // A link that stays inside the folder reads its file.
  std::filesystem::create_symlink("own.txt", folder.Path() / "trend" / "alias.txt");
  const std::string trend = kTrendHeader + TrendLine("link.txt", 1, 1, 2, 2, "W1") +
                            TrendLine("sub/y.txt", 1, 1, 2, 2, "W2") + TrendLine("alias.txt", 1, 1, 2, 2, "W3");
  const std::string trn = folder.Write("trend/t.trn", trend);
  BrooksideResult result;
  ReadBrooksidePath(trn, result);
  ASSERT_EQ(result.status, 0) << result.error;
  for (const char* skipped : {"link.txt", "sub/y.txt"})
    EXPECT_NE(result.warnings.find(std::string("The data file ") + skipped +
                                   " lies outside the folder of the trend (by its name or through a symbolic link) and "
                                   "was skipped.\nData could not be read for the following wafers.\n"),
              std::string::npos)
        << result.warnings;
  // A link whose target stays in the folder must not be mentioned at all, which shows that links
  // as such are not refused.
  EXPECT_EQ(result.warnings.find("alias.txt"), std::string::npos) << result.warnings;
  MemorySpreadsheetData& table = result.table;
  ASSERT_EQ(table.GetNumberOfRows(), 7);
  // Wafer, phase, Time and A_Own. Reading a file behind one of the refused links would add A_Press
  // and A_Flow.
  ASSERT_EQ(table.GetNumberOfColumns(), 4);
  EXPECT_EQ(Row(table, 1), (Cells{"Wafer (Batch)", "Interval (Phase)", "Time", "A_Own"}));
  // Rows in the order of the data files' names: alias.txt, link.txt, sub/y.txt.
  EXPECT_EQ(Row(table, 2), (Cells{"W3", "1", "10", "1.5"}));
  EXPECT_EQ(Row(table, 3), (Cells{"W3", "2", "20", "2.5"}));
  // The linked rows are not imported: only wafer and phase in their rows.
  EXPECT_EQ(Row(table, 4), (Cells{"W1", "1", "", ""}));
  EXPECT_EQ(Row(table, 5), (Cells{"W1", "2", "", ""}));
  EXPECT_EQ(Row(table, 6), (Cells{"W2", "1", "", ""}));
  EXPECT_EQ(Row(table, 7), (Cells{"W2", "2", "", ""}));
}

// The trend's folder is held from the moment the trend is opened: a folder
// put in its place by name afterwards (a link to files elsewhere) is never
// read.
TEST(BrooksideFile, ATrendFolderSwappedAfterOpeningIsNotFollowed) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "trend");
  std::filesystem::create_directories(folder.Path() / "elsewhere");
  // Both folders hold an own.txt with the same rows but a different variable, so the header of the
  // result tells which of them was read.
  folder.Write("trend/own.txt", RawData(2, "Time\tA_Own"));
  folder.Write("elsewhere/own.txt", RawData(2, "Time\tA_Elsewhere"));
  folder.Write("elsewhere/t.trn", kTrendHeader + TrendLine("own.txt", 1, 1, 2, 2, "W1"));
  const std::string trn = folder.Write("trend/t.trn", kTrendHeader + TrendLine("own.txt", 1, 1, 2, 2, "W1"));
  BrooksideFile reader;
  // The order matters: open, swap the folders, then read. ReadBrooksidePath would leave no room
  // for the swap.
  ASSERT_EQ(reader.Open(true, trn.c_str(), nullptr), 0);
  std::filesystem::rename(folder.Path() / "trend", folder.Path() / "trend.moved");
  // From here on the path trend/own.txt leads to elsewhere/own.txt; a reader that built its paths
  // from the name again would find A_Elsewhere.
  std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "trend");
  BrooksideResult result;
  ReadBrookside(reader, result);
  ASSERT_EQ(result.status, 0) << result.error;
  ASSERT_EQ(result.table.GetNumberOfColumns(), 4);
  EXPECT_EQ(Row(result.table, 1), (Cells{"Wafer (Batch)", "Interval (Phase)", "Time", "A_Own"}));
}

TEST(BrooksideFile, LongAndEmptyLinesAndHeaderEdges) {
  TempFolder folder;
  const std::string longRecipe = "A" + std::string(9000, 'x');
  // Empty lines stand before the title, between header and data and at the end, some of them with
  // a carriage return; none may count as a trend line.
  const std::string trn = folder.Write("t.trn", std::string("\n\r\n") + kTrendHeader + "\n" +
                                                    TrendLine("r.txt", 1, 1, 2, 2, "W1", longRecipe) + "\r\n");
  folder.Write("r.txt", RawData(2));
  BrooksideFile reader;
  ASSERT_EQ(reader.Open(true, trn.c_str(), nullptr), 0);
  BrooksideResult result;
  ReadBrookside(reader, result);
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(result.table.GetNumberOfRows(), 3);
  // The whole recipe of 1 + 9000 characters survives, so a line is not cut at a fixed buffer size.
  EXPECT_EQ(reader.GetRecipeStringVector()[0].GetLength(), 9001);

  struct HeaderCase {
    std::string text;
    int status;
  };
  // The third header is accepted although its phase is written 0x1 and 01: it fails with 2830, the
  // status of a good header without data lines, just as kTrendHeader does by itself.
  for (const HeaderCase& c : std::vector<HeaderCase>{
           {"no header\n", 2817},
           {"File\tx\t[1:1]From\n", 2818},  // the last cell has no tab after it
           {"File\t[0x1:01]From\t[1:1]To\n", 2830},
           {kTrendHeader, 2830},
       }) {
    SCOPED_TRACE(c.text);
    const std::string path = folder.Write("h.trn", c.text);
    BrooksideResult headerResult;
    ReadBrooksidePath(path, headerResult);
    EXPECT_EQ(headerResult.status, c.status);
  }
}

TEST(BrooksideFile, SourcesRefuseOtherNamesAndCopiesOwnNoSource) {
  TempFolder folder;
  // The files exist, so the refusal rests on the name: neither has the extension of a trend or a
  // package.
  for (const char* name : {"t.txt", "t"}) {
    const std::string path = folder.Write(name, "x");
    BrooksideFile reader;
    EXPECT_EQ(reader.Open(true, path.c_str(), nullptr), 2829);
    char text[512];
    reader.GetErrorMessage(text, sizeof text);
    EXPECT_EQ(std::string(text), "The file '" + path + "' does not seem to be a Brookside file.");
  }
  BrooksideFile missing;
  EXPECT_EQ(missing.Open(true, (folder.Path() / "none.pkg").c_str(), nullptr), 2829);
  BrooksideFile writer;
  EXPECT_EQ(writer.Open(false, "x.trn", nullptr), 3);

  // A package whose second data section has a blank name: it and every later
  // section are unknown.
  const std::string trend = std::string(kTrendHeader) + TrendLine("a.txt", 1, 1, 2, 2, "W1") +
                            TrendLine("b.txt", 1, 1, 2, 2, "W2") + TrendLine("c.txt", 1, 1, 2, 2, "W3");
  // Only a.txt gets a usable section. The trend names b.txt, which has none, and c.txt, whose
  // section follows the one with the blank name.
  std::string package = Package(trend, {{"a.txt", RawData(2)}});
  package += "<data_file_name>  </data_file_name>\n<data_file>\n" + RawData(2) + "</data_file>\n";
  package += "<data_file_name>c.txt</data_file_name>\n<data_file>\n" + RawData(2) + "</data_file>\n";
  // Takes the package from memory; the name only tells the reader that it is one. The last
  // argument is true for center files, as in the next test.
  BrooksideFile fromBuffer(package.c_str(), "memory.pkg", false);
  // Copied before the first read. The original must still read its package afterwards, while the
  // copy fails with 2816 because it has no source of its own.
  BrooksideFile copy(fromBuffer);
  BrooksideResult result;
  ReadBrookside(fromBuffer, result);
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(result.warnings.find("a.txt failed"), std::string::npos);
  EXPECT_NE(result.warnings.find("Opening the data file b.txt failed."), std::string::npos);
  EXPECT_NE(result.warnings.find("Opening the data file c.txt failed."), std::string::npos);
  // Index 3 is the fourth column, A_Press: row 1 of a.txt.
  EXPECT_EQ(Row(result.table, 2)[3], "1.5");

  BrooksideResult fromCopy;
  ReadBrookside(copy, fromCopy);
  EXPECT_EQ(fromCopy.status, 2816);

  // The constructor already looks for the trend section, so the status is set without a call to
  // Open or Read.
  BrooksideFile noTrend("<data_file_name>a</data_file_name>", "memory.pkg", false);
  EXPECT_EQ(noTrend.GetStatus(), 2829);
}

TEST(BrooksideFile, CenterFileKeysAndSetPoint) {
  // A key joins the first three cells and the fourth is its value. A cell with $ stands for
  // several names, so x$y$z gives three keys, and the later A line does not replace the 2.5 of
  // A:x:Q.
  const std::string center =
      "head\n<center_file>\n\"A\"\tx$y$z\tQ\t2.5\n\nA\tx\tQ\t9\nB\t\tR\t1e1\nC\tshort\nSetPo\tN\tO\tP\t1\n"
      "SetPoint\tR\tS\tT\t7\nSetPoint\t1\t2\t3\t4\n</center_file>\n";
  BrooksideFile reader(center.c_str(), "center", true);
  std::map<CString, float> keys;
  ASSERT_EQ(reader.GetCentering(keys), 0);
  const std::map<std::string, float> expected = {{"A:x:Q", 2.5f}, {"A:y:Q", 2.5f}, {"A:z:Q", 2.5f},
                                                 {"B:R:R", 10.0f}, {"C:short:", 10.0f}, {"SetPo:N:O", 0.0f},
                                                 {"SetPoint:R:S", 0.0f}, {"SetPoint:1:2", 3.0f}};
  // Converted to plain strings so that the maps can be compared whole; a key too many fails as
  // well.
  std::map<std::string, float> got;
  for (const auto& [key, value] : keys) got[key.GetString()] = value;
  EXPECT_EQ(got, expected);

  // This overload looks for the line marked SetPoint and returns the four cells after that word.
  // The first such line counts, not the shorter word SetPo before it nor the second SetPoint. The
  // preset "kept" must be overwritten.
  CString first, second, third = "kept";
  float value = 0;
  ASSERT_EQ(reader.GetCentering(first, second, third, value), 0);
  EXPECT_EQ(std::string(first), "R");
  EXPECT_EQ(std::string(second), "S");
  EXPECT_EQ(std::string(third), "T");
  EXPECT_FLOAT_EQ(value, 7.0f);

  BrooksideFile empty("no section", "center", true);
  EXPECT_EQ(empty.GetCentering(keys), 2816);
}

TEST(BrooksideFile, InterleavedWafersLeftWithoutRowsAreNamed) {
  TempFolder folder;
  // W1's phases and W2's phase 2 lie out of order in one file; W2's phase 2
  // gets no output row and is named instead of being dropped unseen.
  const std::string trn = folder.Write(
      "t.trn", kTrendHeader + TrendLine("r.txt", 3, 3, 1, 1, "W1") + TrendLine("r.txt", 9, 9, 2, 2, "W2"));
  folder.Write("r.txt", RawData(9));
  BrooksideResult result;
  ReadBrooksidePath(trn, result);
  ASSERT_EQ(result.status, 0) << result.error;
  EXPECT_NE(result.warnings.find("no rows were left for the following wafers.\nW2 phase 2\n"), std::string::npos)
      << result.warnings;
  // Counts the rows of W2 over the whole table: its phase 1 has the single raw row 9, and phase 2
  // must not turn up anywhere.
  int w2Rows = 0;
  for (int row = 2; row <= result.table.GetNumberOfRows(); ++row)
    if (result.table.Text(1, row) == "W2") {
      ++w2Rows;
      EXPECT_EQ(result.table.Text(2, row), "1");
    }
  EXPECT_EQ(w2Rows, 1);
}
