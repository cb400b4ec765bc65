// Unscrambler data files made by the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/unscrambler/UnscramblerFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using UnscramblerRead = importtest::ReadResult;

// Reads a whole file the way the import does. dataSet counts from 0; since Open already selects
// the first set, 0 needs no further call, and a failed open is left as it is.
void ReadUnscrambler(const std::string& path, UnscramblerRead& result, int dataSet = 0) {
  UnscramblerFile reader;
  importtest::ReadSteps<UnscramblerFile> steps;
  steps.negativeSize = importtest::NegativeSize::Unchecked;
  steps.close = true;
  steps.afterOpen = [dataSet](UnscramblerFile& opened, int& status) {
    if (status == 0 && dataSet) status = opened.SetCurrentDataSet(dataSet);
  };
  importtest::ReadAsFrontEnd(reader, path, result, steps);
}

std::vector<std::string> UnscramblerRow(MemorySpreadsheetData& table, int row) {
  std::vector<std::string> cells;
  for (int column = 1; column <= table.GetNumberOfColumns(); ++column) cells.push_back(table.Text(column, row));
  return cells;
}

}  // namespace

TEST(UnscramblerFile, NumberTokens) {
  struct Case {
    const char* token;
    int result;
    double value;
    bool missing;
  };
  // -9.973001e23 is about one part in ten million away from -9.973e23 and still counts as missing,
  // while -9.98e23, about seven in ten thousand away, stays a number.
  for (const Case& c : {Case{"-12.5", 0, -12.5, false}, Case{"+3", 0, 3, false}, Case{".25", 0, 0.25, false},
                        Case{"1.5e-3", 0, 0.0015, false}, Case{"2E2", 0, 200, false}, Case{"m", 0, 0, true},
                        Case{"-9.973e23", 0, 0, true}, Case{"-9.973001e23", 0, 0, true}, Case{"-9.98e23", 0, -9.98e23, false},
                        Case{"12a", 1797, 0, false}, Case{"1E", 1797, 0, false}, Case{".", 1797, 0, false},
                        Case{"mm", 1797, 0, false}, Case{"", -1, 0, false}, Case{"  \t", -1, 0, false}}) {
    SCOPED_TRACE(c.token);
    // The word after the token shows that a read takes the token and the blanks behind it and
    // nothing more. Empty and blank cases stay without it, since the reader would skip the blanks
    // and try "next" as a number instead of returning -1.
    std::string line = std::string(c.token) + "  next";
    if (!*c.token || c.token[0] == ' ') line = c.token;
    double value = 0;
    bool missing = false;
    EXPECT_EQ(UnscramblerFile::ReadNextValue(line, value, missing), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(missing, c.missing);
    if (!c.missing) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
    EXPECT_EQ(line, "next");
  }
}

TEST(UnscramblerFile, ValuesOverLinesNamesAndDataSets) {
  importtest::TempFolder folder;
  // Twelve values over lines of five, five and two read as one line does.
  const std::string values = "1 2 3 4 5\n6 7 m 9 10\n11 -9.973e23";
  // The three texts differ in a blank first line, in the final line end and in the blank after the
  // % sign; each has to give the same table.
  for (const std::string& text : {"  \n% 3 4 Spectra A \n" + values, "% 3 4 Spectra A\n" + values + "\n",
                                  std::string("%3 4 Spectra A\n1 2 3 4 5 6 7 m 9 10 11 -9.973e23\n")}) {
    SCOPED_TRACE(text);
    UnscramblerRead result;
    ReadUnscrambler(folder.Write("a.uns", text), result);
    ASSERT_EQ(result.status, 0) << result.error;
    ASSERT_EQ(result.table.GetNumberOfRows(), 3);
    ASSERT_EQ(result.table.GetNumberOfColumns(), 4);
    EXPECT_EQ(UnscramblerRow(result.table, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(UnscramblerRow(result.table, 2), (std::vector<std::string>{"5", "6", "7", ""}));
    EXPECT_EQ(UnscramblerRow(result.table, 3), (std::vector<std::string>{"9", "10", "11", ""}));
  }

  // Three sets: one with row names running on to a second line and column names under a small #c,
  // and two without a title, which are named by their position.
  const std::string named = folder.Write(
      "n.uns", "% 3 4 With names\n1 2 3 4\n5 6 7 8\n9 10 11 12\n#L obs1 obs2\n obs3\n#c v1 v2 v3 v4\n"
               "%2 1\n1\n2\n% 1 1   \n7\n");
  UnscramblerFile reader;
  ASSERT_EQ(reader.Open(true, named.c_str(), nullptr), 0);
  EXPECT_EQ(reader.GetNumberOfDataSets(), 3);
  std::vector<CString> names;
  ASSERT_EQ(reader.GetDataSetList(names), 0);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::string(names[0]), "With names");
  EXPECT_EQ(std::string(names[1]), "Matrix 2");
  EXPECT_EQ(std::string(names[2]), "Matrix 3");
  // Names take one row and two columns: 3 + 1 = 4 rows and 4 + 2 = 6 columns.
  EXPECT_EQ(reader.GetNumRows(), 4);
  EXPECT_EQ(reader.GetNumCols(), 6);
  MemorySpreadsheetData table(6, 4);
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(UnscramblerRow(table, 1), (std::vector<std::string>{"", "", "v1", "v2", "v3", "v4"}));
  EXPECT_EQ(UnscramblerRow(table, 2), (std::vector<std::string>{"1", "obs1", "1", "2", "3", "4"}));
  EXPECT_EQ(UnscramblerRow(table, 4), (std::vector<std::string>{"3", "obs3", "9", "10", "11", "12"}));
  // Indices end at 2 here. The failure stays in the reader's status, so this comes after the
  // reads.
  EXPECT_EQ(reader.SetCurrentDataSet(3), 1798);
  reader.Close();

  // A sink that wants row 3 only below the names gets its values and its
  // name, and the rows it passes over stay empty.
  importtest::SkippingTable skipping({1, 3});
  UnscramblerFile skipper;
  ASSERT_EQ(importtest::ReadInto(skipper, named, skipping), 0);
  EXPECT_EQ(UnscramblerRow(skipping, 3), (std::vector<std::string>{"2", "obs2", "5", "6", "7", "8"}));
  EXPECT_EQ(UnscramblerRow(skipping, 2), (std::vector<std::string>(6, "")));
  EXPECT_EQ(UnscramblerRow(skipping, 4), (std::vector<std::string>(6, "")));

  UnscramblerRead second;
  ReadUnscrambler(named, second, 1);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(second.table.GetNumberOfRows(), 2);
  EXPECT_EQ(second.table.Text(1, 2), "2");

  // The selection dialog chooses, or cancels with status 4.
  importtest::ScriptedImportUi ui;
  UnscramblerFile chooser;
  ASSERT_EQ(chooser.Open(true, named.c_str(), nullptr), 0);
  // Index 2 is the third set, 1 by 1 and without names, hence one row.
  ui.chosen = 2;
  EXPECT_TRUE(chooser.SetOptions());
  EXPECT_EQ(ui.choiceTitle, "Select Dataset");
  EXPECT_EQ(ui.offered.size(), 3u);
  EXPECT_EQ(chooser.GetNumRows(), 1);
  ui.chosen = -1;
  EXPECT_FALSE(chooser.SetOptions());
  EXPECT_EQ(chooser.GetStatus(), 4);
}

TEST(UnscramblerFile, BadFilesAndLongLines) {
  importtest::TempFolder folder;
  struct Case {
    const char* name;
    std::string text;
    int status;
  };
  const std::string longName(10000, 'n');
  // The case with values missing needs its trailing blanks: with just 1 2 3 and a line end, the 6
  // characters could hold (6 + 1) / 2 = 3 values, and the header would be refused with 1796 for
  // claiming 4. Padded, it passes that check and fails with 1799 while the values are read.
  const std::vector<Case> cases = {
      {"fraction in the size", "% 3.5 4 x\n1 2 3", 1796},
      {"missing size", "% m 4\n1", 1796},
      {"size beyond the file", "% 100000 100000 big\n1 2 3\n", 1796},
      {"no header", "  x % 1 1\n", 1795},
      {"empty", "", 1794},
      {"only blanks", "  \n ", 1795},
      {"other # line", "% 1 1\n1\n#X a\n", 1795},
      {"letter after digits", "% 1 2\n1 2a\n", 1799},
      {"values missing", "% 2 2\n1 2 3      \n", 1799},
      {"10,000-character line", "% 1 2 " + longName + "\n" + std::string(9990, ' ') + "1 2\n#C a " + longName + "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnscramblerRead result;
    ReadUnscrambler(folder.Write("bad.uns", c.text), result);
    EXPECT_EQ(result.status, c.status) << result.error;
    if (c.status == 0) {
      // Row 1 holds the column names, so the values are in row 2. The second column name comes
      // through at its full 10,000 characters.
      EXPECT_EQ(UnscramblerRow(result.table, 2), (std::vector<std::string>{"1", "2"}));
      EXPECT_EQ(result.table.Text(2, 1), longName);
    }
  }
  UnscramblerRead missing;
  ReadUnscrambler((folder.Path() / "none.uns").string(), missing);
  EXPECT_EQ(missing.status, 1792);
  EXPECT_EQ(missing.error, "Unable to open file.");
  EXPECT_TRUE(UnscramblerFile::IsUnscramblerFile(folder.Write("y.inp", "\n\t %").c_str()));
  EXPECT_FALSE(UnscramblerFile::IsUnscramblerFile(folder.Write("z.inp", "x%").c_str()));
  // Without Open there is no stream, and Read answers 3 without touching the table.
  UnscramblerFile unopened;
  MemorySpreadsheetData table;
  EXPECT_EQ(unopened.Read(&table), 3);
}
