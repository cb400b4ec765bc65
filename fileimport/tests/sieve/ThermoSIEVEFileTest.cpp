// Frame tables of the SIEVE software, made by the tests.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/sieve/ThermoSIEVEFile.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

// Builds a table with a heading line and one line per frame, fourteen fields each, or thirteen
// when upperBound is false and both the heading and its value are dropped. "Other" stands between
// Intensity_B and Intensity_C on purpose, so the reader has to pick intensity columns by heading
// and not as one unbroken run. Each frame holds the same values but for its number.
std::string SieveTable(char delimiter, int frames, bool lastLineEnd = true, bool upperBound = true) {
  const std::string d(1, delimiter);
  std::string text = "FrameID" + d + "MZStart" + d + "MZStop" + d + "TimeStart" + d + "TimeStop" + d + "pValue" + d +
                     "Ratio" + d + (upperBound ? "UpperBound" + d : "") + "LowerBound" + d + "FOM1" + d +
                     "Intensity_A" + d + "Intensity_B" + d + "Other" + d + "Intensity_C\n";
  for (int frame = 1; frame <= frames; ++frame) {
    text += std::to_string(frame) + d + "400.1" + d + "400.3" + d + "10" + d + "12" + d + "0.5" + d + "2" + d +
            (upperBound ? "9" + d : "") + "1" + d + "0.7" + d + "100" + d + "200" + d + "x" + d + "300";
    // With lastLineEnd false the text stops right after the last value, so the last frame must be
    // read from a line without an end.
    if (frame < frames || lastLineEnd) text += "\n";
  }
  return text;
}

using SieveRead = importtest::ReadResult;

// The options are made from the delimiter and must be given back through DeleteOpenOptions once
// the read is over. The status, error text and table all come back in result.
void ReadSieve(const std::string& path, const char* delimiter, SieveRead& result) {
  ThermoSIEVEFile reader;
  importtest::ReadSteps<ThermoSIEVEFile> steps;
  steps.options = TextFile::GetImportOptions(delimiter, false);
  steps.sizeTable = false;
  steps.close = true;
  importtest::ReadAsFrontEnd(reader, path, result, steps);
  SpreadsheetOpenOptions::DeleteOpenOptions(steps.options);
}

// A numeric locale with a decimal comma for the process; null when none can
// be had.
const char* UseCommaLocale() {
  // The locale change holds for the whole process, so the caller saves the old name first and sets
  // it again afterwards.
  const std::string name = commalocale::CommaLocaleName();
  return name.empty() ? nullptr : std::setlocale(LC_NUMERIC, name.c_str());
}

}  // namespace

TEST(ThermoSIEVEFile, TurnedTableWithAveragesUnderACommaLocale) {
  importtest::TempFolder folder;
  const std::string path = folder.Write("frames.txt", SieveTable('\t', 2));
  EXPECT_TRUE(ThermoSIEVEFile::IsThermoSIEVEFile(path.c_str()));
  // Copied into a string because a later setlocale call may overwrite or invalidate the text the
  // pointer refers to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = UseCommaLocale();
  SieveRead result;
  ReadSieve(path, "\t", result);
  // Restored before the first ASSERT, which would leave the test early and keep the comma locale
  // for the tests after it.
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Without such a locale the test still runs and only reports that the decimal comma was not
  // exercised. The pointer is compared with null here, not read, as the setlocale call above may
  // have ended its text.
  if (!comma) std::cerr << "no locale with a decimal comma: read in the C locale only\n";
  ASSERT_EQ(result.status, 0) << result.error;
  MemorySpreadsheetData& table = result.table;
  // The table is turned: column 1 holds the headings and each frame becomes a column, so two
  // frames give three columns.
  EXPECT_EQ(table.GetNumberOfColumns(), 3);
  EXPECT_EQ(table.GetNumberOfRows(), 15) << "twelve fixed rows and three intensity columns";
  const std::vector<std::string> labels = {"FrameID",  "MZStart",  "MZStop",    "AverageMZ",  "TimeStart",
                                           "TimeStop", "AverageRT", "pValue",   "Ratio",      "UpperBound",
                                           "LowerBound", "FOM1",   "Intensity_A", "Intensity_B", "Intensity_C"};
  for (int row = 1; row <= 15; ++row) EXPECT_EQ(table.Text(1, row), labels[static_cast<std::size_t>(row - 1)]) << row;
  EXPECT_EQ(table.Text(2, 1), "1");
  EXPECT_EQ(table.Text(3, 1), "2");
  EXPECT_EQ(table.Text(2, 2), "400.1");
  // AverageMZ is worked out by the reader and is not in the file: (400.1 + 400.3) / 2 = 400.2.
  // AverageRT in row 7 is likewise (10 + 12) / 2 = 11. Under a comma locale, parsing that stopped
  // at the point would lose the fraction.
  EXPECT_EQ(table.Text(2, 4), "400.2");
  EXPECT_FLOAT_EQ(table.GetFloatData(2, 4), 400.2f);
  EXPECT_EQ(table.Text(3, 7), "11");
  // Row 15 is Intensity_C with 300; the "x" of the column "Other" appears nowhere.
  EXPECT_EQ(table.Text(2, 15), "300");
}

TEST(ThermoSIEVEFile, DelimitersSizesAndMissingColumns) {
  importtest::TempFolder folder;
  for (const bool lastLineEnd : {true, false}) {
    SCOPED_TRACE(lastLineEnd);
    const std::string path = folder.Write("big.txt", SieveTable(';', 500, lastLineEnd));
    EXPECT_TRUE(ThermoSIEVEFile::IsThermoSIEVEFile(path.c_str()));
    SieveRead result;
    ReadSieve(path, ";", result);
    ASSERT_EQ(result.status, 0) << result.error;
    // The 500 frames take columns 2 to 501, so frame 500 is in column 501 with or without a final
    // line end.
    EXPECT_EQ(result.table.GetNumberOfColumns(), 501);
    EXPECT_EQ(result.table.Text(501, 1), "500");
  }
  const std::string commas = folder.Write("commas.txt", SieveTable(',', 1, true, false));
  EXPECT_TRUE(ThermoSIEVEFile::IsThermoSIEVEFile(commas.c_str()));
  SieveRead result;
  ReadSieve(commas, ",", result);
  ASSERT_EQ(result.status, 0);
  // A missing UpperBound keeps its row 10, with label and value blank, so LowerBound stays in row
  // 11 and the row numbers do not depend on the file.
  EXPECT_EQ(result.table.Text(1, 10), "") << "no UpperBound column";
  EXPECT_EQ(result.table.Text(2, 10), "");
  EXPECT_EQ(result.table.Text(2, 11), "1");

  // Headings that must be refused: Ratio missing, Ratio and pValue swapped, an empty line before
  // the headings, and a line split by six semicolons that also holds seven commas.
  for (const std::string& text : {std::string("FrameID\tMZStart\tMZStop\tTimeStart\tTimeStop\tpValue\n"),
                                 std::string("FrameID\tMZStart\tMZStop\tTimeStart\tTimeStop\tRatio\tpValue\n"),
                                 std::string("\nFrameID\tMZStart\tMZStop\tTimeStart\tTimeStop\tpValue\tRatio\n"),
                                 std::string("FrameID;MZStart;MZStop;TimeStart;TimeStop;pValue;Ratio,a,b,c,d,e,f,g\n")}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ThermoSIEVEFile::IsThermoSIEVEFile(folder.Write("no.txt", text).c_str()));
  }
  EXPECT_FALSE(ThermoSIEVEFile::IsThermoSIEVEFile((folder.Path() / "none.txt").c_str()));
}

TEST(ThermoSIEVEFile, OverTheLineLimitAndCancelledWizard) {
  importtest::TempFolder folder;
  std::string text = SieveTable('\t', 1);
  // The heading and the frame already make two lines, so MaxLines further line ends put the file
  // over the limit, though the added lines are empty.
  text += std::string(ThermoSIEVEFile::MaxLines, '\n');
  const std::string path = folder.Write("long.txt", text);
  SieveRead result;
  ReadSieve(path, "\t", result);
  EXPECT_EQ(result.status, 517);
  EXPECT_EQ(result.error, "The file has more than 1,000,000 lines, more than a Thermo SIEVE table can have.");
  EXPECT_EQ(result.table.GetNumberOfRows(), 0);

  importtest::ScriptedImportUi ui;
  // With null options the reader has to ask the wizard, and a cancelled wizard ends Open with
  // status 4.
  ui.wizardOk = false;
  ThermoSIEVEFile reader;
  EXPECT_EQ(reader.Open(true, folder.Write("f.txt", SieveTable('\t', 1)).c_str(), nullptr), 4);
}
