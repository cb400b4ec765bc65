// The JCAMP-DX reader: its label scan, value decoder, block choice, reading
// of XY data and pair tables, warnings, and the interpolation of series on
// different axes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/jcamp/JCAMPFile.h"
#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

using importtest::DataPath;
using importtest::FileBuffer;
using importtest::TempFolder;

using JcampRead = importtest::ReadResult;

// Opens, sizes and reads as the import front end does.
std::unique_ptr<JcampRead> ReadJcamp(const std::string& buffer) {
  importtest::ReadSteps<JCAMPFile> steps;
  // With this setting a table without a size reports the status the reader gave, which is how a
  // fault in the only data line keeps its own number, such as 1563.
  steps.negativeSize = importtest::NegativeSize::ReaderStatus;
  // Warnings are collected on good reads too, so that a test can also check that there was none.
  steps.warning = importtest::Warning::Always;
  return importtest::ReadAsFrontEnd(buffer, steps);
}

std::unique_ptr<JcampRead> ReadJcampText(const TempFolder& folder, const std::string& text,
                                         const std::string& name = "test.jdx") {
  return ReadJcamp(FileBuffer(folder.Write(name, text)));
}

std::string Block(const std::string& title, const std::string& labels, const std::string& data) {
  return "##TITLE=" + title + "\n##JCAMP-DX=4.24\n" + labels + data + "##END=\n";
}

// The 5-point spectrum of the format's simplest form.
const char* const kFivePoints =
    "##DATA TYPE=INFRARED SPECTRUM\n##XUNITS=1/CM\n##YUNITS=ABSORBANCE\n##FIRSTX=400\n##LASTX=404\n"
    "##YFACTOR=0.5\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n";

// Collects the numbers of the lines whose first word is the given kind and appends them in file
// order if there are several. A file that cannot be opened gives an empty list, so callers check
// the size before they index it.
std::vector<double> ReferenceLine(const std::string& path, const char* kind) {
  std::ifstream in(path);
  std::string line;
  std::vector<double> values;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string head;
    fields >> head;
    if (head != kind) continue;
    for (std::string value; fields >> value;) values.push_back(std::strtod(value.c_str(), nullptr));
  }
  return values;
}

TEST(JCAMPValueDecoder, DecodesTheCompressedForms) {
  struct Case {
    const char* token;
    double value;
    int count;
    bool missing;
  };
  // A letter can carry a sign and the first digit, and what follows adds digits: A5 is 15, i9 is
  // -99 and j0 is -10. A count below zero marks a difference from the value before, as in J3,
  // which is +13. A repeat letter at the end gives the count: T is 2, s is 9, and Z3 is 83. The
  // question mark is a missing value that still counts as one.
  const Case cases[] = {
      {"A5T", 15, 2, false},   {"J3", 13, -1, false},    {"?", 0, 1, true},       {"1.5E+3", 1500, 1, false},
      {"3,25", 3.25, 1, false}, {"@", 0, 1, false},       {"i9", -99, 1, false},   {"j0", -10, -1, false},
      {"%", 0, -1, false},     {"-.5", -0.5, 1, false},  {"12s", 12, 9, false},   {"B2Z3", 22, 83, false},
  };
  for (const Case& c : cases) {
    // The variables start with a value and a count that no case expects, and with missing set, so
    // a result the decoder forgot to write would show.
    std::size_t pos = 0;
    double value = -1;
    int count = -5;
    bool missing = true;
    ASSERT_EQ(JCAMPFile::ReadNextValue(c.token, pos, value, count, missing, false, false), 0) << c.token;
    EXPECT_DOUBLE_EQ(value, c.value) << c.token;
    EXPECT_EQ(count, c.count) << c.token;
    EXPECT_EQ(missing, c.missing) << c.token;
  }
  std::size_t pos = 0;
  double value;
  int count;
  bool missing;
  // The faults have their own statuses: two repeat counts in a row, a sign without a number, and a
  // compressed value where only plain numbers are allowed, which is what the last two arguments
  // being true asks for.
  EXPECT_EQ(JCAMPFile::ReadNextValue("@SZ", pos, value, count, missing, false, false), 1563);
  pos = 0;
  EXPECT_EQ(JCAMPFile::ReadNextValue("+x", pos, value, count, missing, false, false), 1561);
  pos = 0;
  EXPECT_EQ(JCAMPFile::ReadNextValue("A5", pos, value, count, missing, true, true), 1562);
  pos = 0;
  EXPECT_EQ(JCAMPFile::ReadNextValue("   ", pos, value, count, missing, false, false), 0);
  // A line with nothing left on it is no error. The count of 0 tells the caller that there was no
  // value.
  EXPECT_EQ(count, 0);
  // In a peak table a comma separates.
  const std::string pair = "3,25";
  pos = 0;
  // The position is carried from one call to the next: the first call stops after the 3, and the
  // second goes on past the comma and reads 25. Without these flags the same text is the single
  // number 3.25, as in the cases above.
  ASSERT_EQ(JCAMPFile::ReadNextValue(pair, pos, value, count, missing, true, true), 0);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(JCAMPFile::ReadNextValue(pair, pos, value, count, missing, true, true), 0);
  EXPECT_EQ(value, 25);
}

// Before the equals sign letters become capitals, and blanks and hyphens are dropped, so that
// spellings of one label compare equal. The value behind the sign keeps its case, its blanks and
// its punctuation.
TEST(JCAMPLabels, NormalisedBeforeTheEqualsSignOnly) {
  std::string label = "##Data Type= Infrared Spectrum";
  JCAMPFile::StripLabel(label);
  EXPECT_EQ(label, "##DATATYPE= Infrared Spectrum");
  label = "##JCAMP-DX=4.24";
  JCAMPFile::StripLabel(label);
  EXPECT_EQ(label, "##JCAMPDX=4.24");
}

// The three rows are the headings, the x axis and one series; the seven columns are a number, a
// name and five points, so point k, counted from 0, is in column k + 3. The step is (404 - 400) /
// (5 - 1) = 1.
TEST(JCAMPFile, FivePointsGiveThreeRowsAndSevenColumns) {
  TempFolder folder;
  const auto read = ReadJcampText(folder, Block("five", kFivePoints, "400 2 4 6 8 10\n"));
  ASSERT_EQ(read->status, 0) << read->error;
  const MemorySpreadsheetData& t = read->table;
  EXPECT_EQ(read->table.GetNumberOfRows(), 3);
  EXPECT_EQ(read->table.GetNumberOfColumns(), 7);
  EXPECT_EQ(t.Text(1, 1), "");
  EXPECT_EQ(t.Text(3, 1), "t 400");
  EXPECT_EQ(t.Text(7, 1), "t 404");
  EXPECT_EQ(t.Text(1, 2), "1");
  EXPECT_EQ(t.Text(2, 2), "1/CM");
  EXPECT_EQ(t.Text(3, 2), "400");
  EXPECT_EQ(t.Text(7, 2), "404");
  EXPECT_EQ(t.Text(1, 3), "2");
  // The name is the data type, with only its first letter kept as a capital, and then the title.
  // With a single file no file name is put in front.
  EXPECT_EQ(t.Text(2, 3), "Infrared spectrum : five");
  // Stored ordinates are multiplied by YFACTOR: 2 * 0.5 = 1 for the first point and 10 * 0.5 = 5
  // for the last.
  EXPECT_EQ(t.Text(3, 3), "1");
  EXPECT_EQ(t.Text(7, 3), "5");
  EXPECT_TRUE(read->warning.empty());
}

TEST(JCAMPFile, TheThreeFormsOfOneSpectrumReadAsTheReferenceReadsThem) {
  const std::string folder = importtest::fs::path(DataPath("jcamp/spectrum_fix.jdx")).parent_path().string();
  const auto read = ReadJcamp(FileBuffer(folder, {"spectrum_fix.jdx", "spectrum_sqz.jdx", "spectrum_difdup.jdx"}));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_TRUE(read->warning.empty()) << read->warning;
  const std::vector<double> xs = ReferenceLine(DataPath("jcamp/spectrum_fix.jdxref"), "x");
  // The size is asserted before the loops below index 60 points. It also fails the test if the
  // reference file is not found.
  ASSERT_EQ(xs.size(), 60u);
  // 60 points and the two leading columns make 62; the headings, the axis and three series make 5
  // rows.
  ASSERT_EQ(read->table.GetNumberOfColumns(), 62);
  ASSERT_EQ(read->table.GetNumberOfRows(), 5);
  const char* forms[] = {"fix", "sqz", "difdup"};
  for (int f = 0; f < 3; ++f) {
    const std::vector<double> ys = ReferenceLine(DataPath(std::string("jcamp/spectrum_") + forms[f] + ".jdxref"), "y");
    ASSERT_EQ(ys.size(), 60u) << forms[f];
    EXPECT_EQ(read->table.Text(2, 3 + f), std::string("spectrum_") + forms[f] + ".jdx, Infrared spectrum : spectrum");
    for (int k = 0; k < 60; ++k) {
      // The reference is held in doubles and the table is read in floats, so the reference is
      // narrowed first and the two can then be compared exactly.
      EXPECT_EQ(read->table.GetFloatData(k + 3, 3 + f), static_cast<float>(ys[k])) << forms[f] << " point " << k;
      // The three files are three codings of one spectrum, so each series must also equal the
      // first one, and not only its own reference.
      EXPECT_EQ(read->table.GetFloatData(k + 3, 3 + f), read->table.GetFloatData(k + 3, 3)) << forms[f] << k;
    }
  }
  for (int k = 0; k < 60; ++k) EXPECT_EQ(read->table.GetFloatData(k + 3, 2), static_cast<float>(xs[k])) << k;
}

TEST(JCAMPFile, LongDataLinesReadLikeShortOnes) {
  TempFolder folder;
  std::string longLine = "400";
  std::string shortLines;
  std::string labels = "##FIRSTX=400\n##LASTX=599\n##NPOINTS=200\n##XYDATA=(X++(Y..Y))\n";
  for (int k = 0; k < 200; ++k) {
    longLine += " " + std::to_string(1000 + k);
    // Every tenth value starts a new line with its own x, so k = 10 begins the line at 410. The
    // first line gets no line break in front of it.
    if (k % 10 == 0) shortLines += (k ? "\n" : "") + std::to_string(400 + k);
    shortLines += " " + std::to_string(1000 + k);
  }
  // The leading 400 takes 3 characters and each of the 200 values takes 5 with its blank, 1003 in
  // all. This keeps the line above 1000 characters should the data above be changed.
  ASSERT_GT(longLine.size(), 1000u);
  const auto longRead = ReadJcampText(folder, Block("long", labels, longLine + "\n"), "long.jdx");
  const auto shortRead = ReadJcampText(folder, Block("long", labels, shortLines + "\n"), "short.jdx");
  ASSERT_EQ(longRead->status, 0) << longRead->error;
  ASSERT_EQ(shortRead->status, 0) << shortRead->error;
  EXPECT_TRUE(longRead->warning.empty()) << longRead->warning;
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(longRead->table.GetFloatData(k + 3, 3), static_cast<float>(1000 + k)) << k;
    EXPECT_EQ(longRead->table.Text(k + 3, 3), shortRead->table.Text(k + 3, 3)) << k;
  }
}

TEST(JCAMPFile, LabelErrorsStopTheScan) {
  TempFolder folder;
  const std::string app = static_cast<const char*>(OvSystemInfo::GetApplicationName());
  struct Case {
    std::string text;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {Block("t", "##NPOINTS=1024.5\n", ""), 1544,
       "Invalid value of '##NPOINTS=' label in the file. The value of '##NPOINTS=' must be a positive integer."},
      {Block("t", "##NPOINTS=0\n", ""), 1544, ""},
      {Block("t", "##XFACTOR=0\n", ""), 1543, "The label on line 3 has an illegal value."},
      {"##TITLE=t\n##TITLE\n##END=\n", 1539, "Found a label with the data label terminator ('=') missing."},
      {"##JCAMP-DX=4.24\n##TITLE=t\n##END=\n", 1537, "The file does not appear to be a valid JCAMP-DX file."},
      {"\n\n   \n", 1537, ""},
      {Block("t", "##FIRSTX=\n", ""), 1540, "A label with a missing value was found in the file."},
      {Block("t", "##BINARY DATA=x\n", ""), 1538, "The data is stored in an unsupported (binary) form."},
      {"##TITLE=t\n##NPOINTS=3\n", 1541, "Mismatching '##TITLE=' and '##END=' labels were found in the file."},
      {Block("t", "##RA DATA=x\n", ""), 1551, app + " can currently not read RA-data."},
      {Block("t", "##XY PAIRS=x\n", ""), 1555, app + " can currently not read XY pairs."},
      {Block("t", "##NPOINTS=3\n##DATA CLASS= NTUPLES\n##DATA TABLE=(T2++(R..R)), PROFILE\n", "1 2 3 4\n"), 1552,
       app + " can currently not read n-tuples."},
      {Block("t", "##PEAK ASSIGNMENTS=(XYA)\n", ""), 1550, app + " can currently not read assignments."},
  };
  for (const Case& c : cases) {
    const auto read = ReadJcampText(folder, c.text);
    EXPECT_EQ(read->status, c.status) << c.text;
    if (!c.error.empty()) {
      EXPECT_EQ(read->error, c.error) << c.text;
    }
  }
}

TEST(JCAMPFile, AxesThatCannotBeEstablishedFailWith1557) {
  TempFolder folder;
  const std::string message =
      "Couldn't establish dx, either the '##FIRSTX=' and/or '##LASTX=' labels are missing in the file, or the "
      "'##DELTAX=' label.";
  // The step needs both ends of the range, or a DELTAX of its own. In the first case the ends are
  // equal and DELTAX is 0, so neither way gives a step; in the other two an end is missing and
  // there is no DELTAX.
  for (const std::string labels : {"##FIRSTX=400\n##LASTX=400\n##DELTAX=0\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n",
                                   "##LASTX=404\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n",
                                   "##FIRSTX=400\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n"}) {
    const auto read = ReadJcampText(folder, Block("t", labels, "400 1 2 3\n"));
    EXPECT_EQ(read->status, 1557) << labels;
    EXPECT_EQ(read->error, message) << labels;
  }
}

// Too few values, too many values and a failed y check are warnings: the status stays 0 and the
// points read up to then remain in the table.
TEST(JCAMPFile, WarningsKeepWhatWasRead) {
  TempFolder folder;
  const std::string labels = "##FIRSTX=400\n##LASTX=404\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n";
  {
    const auto read = ReadJcampText(folder, Block("t", labels, "400 1 2 3 4\n"));
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_EQ(read->warning,
              "Data seem to be missing in the file. Could only read 4 y-values, but expected to read 5. Continue with "
              "the import will cause incorrectly computed x-values, since the nominal spacing between the x-values is "
              "calculated from the number of y-values.");
    EXPECT_EQ(read->table.Text(6, 3), "4");
    // The column for the fifth point is still there because the header announced it, but its cell
    // is empty.
    EXPECT_EQ(read->table.Text(7, 3), "");
  }
  {
    const auto read = ReadJcampText(folder, Block("t", labels, "400 1 2 3 4 5 6\n"));
    ASSERT_EQ(read->status, 0) << read->error;
    // A search that may match only at position 0 tests how the message begins, without fixing the
    // numbers that follow.
    EXPECT_EQ(read->warning.rfind("There seem to be more y-values in the file than specified", 0), 0u);
    // The sixth value has no column: the table keeps the five points that the header announces.
    EXPECT_EQ(read->table.Text(7, 3), "5");
  }
  {
    // The second line's first ordinate should repeat the last difference's result (3).
    const auto read = ReadJcampText(folder, Block("t", labels, "400 1JJ\n402 9 4\n"));
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_EQ(read->warning, "Y-value check failed on line 8. The remaining part of the dataset will be ignored.");
    EXPECT_EQ(read->table.Text(5, 3), "3");
    EXPECT_EQ(read->table.Text(6, 3), "");
  }
  {
    // A passing y check is not a point of its own.
    const auto read = ReadJcampText(folder, Block("t", labels, "400 1JJ\n402 3 4 5\n"));
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_TRUE(read->warning.empty()) << read->warning;
    // The points are 1, 2, 3, 4 and 5. Had the repeated 3 been stored, the last column would hold
    // 4 and there would be one value too many.
    EXPECT_EQ(read->table.Text(7, 3), "5");
  }
}

TEST(JCAMPFile, AMissingValueLeavesItsCellEmptyButKeepsItsOrdinal) {
  TempFolder folder;
  const auto read = ReadJcampText(
      folder, Block("t", "##FIRSTX=400\n##LASTX=404\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n", "400 1 ? 3 4 5 $$ note\n"));
  ASSERT_EQ(read->status, 0) << read->error;
  // The question mark is the second ordinate and takes column 4. Its x value is still computed,
  // 400 + 1 = 401, and the values after it do not move up. The text after the two dollar signs is
  // a comment and adds no values.
  EXPECT_EQ(read->table.Text(4, 3), "");
  EXPECT_EQ(read->table.Text(4, 1), "t 401");
  EXPECT_EQ(read->table.Text(4, 2), "401");
  EXPECT_EQ(read->table.Text(7, 3), "5");
}

TEST(JCAMPFile, ADataLineTheDecoderRefusesNamesItsOwnFault) {
  const std::string twoDups = "Two consecutive DUP-values is not allowed.";
  {
    // Its only data line: the table has no size, but the line is the fault.
    const auto read = ReadJcamp(FileBuffer(DataPath("jcamp/two_dups.jdx")));
    EXPECT_EQ(read->status, 1563);
    EXPECT_EQ(read->error, twoDups);
  }
  TempFolder folder;
  const std::string labels = "##FIRSTX=400\n##LASTX=404\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n";
  struct Case {
    std::string data;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"@SZ J3 B0\n", 1563, twoDups},
      {"400 1 @SZ 3\n", 1563, twoDups},  // after a value the table has a size: the read meets it
      {"400 1 2\n401 +x\n", 1561, "Found an illegal character on line 8 while reading data from the file."},
      {"+x 1 2\n", 1561, "Found an illegal character on line 7 while reading data from the file."},
  };
  for (const Case& c : cases) {
    const auto read = ReadJcampText(folder, Block("t", labels, c.data));
    EXPECT_EQ(read->status, c.status) << c.data;
    EXPECT_EQ(read->error, c.error) << c.data;
  }
  // With two files the message names the file and the line.
  folder.Write("a.jdx", Block("one", kFivePoints, "400 2 4 6 8 10\n"));
  folder.Write("b.jdx", Block("two", labels, "@SZ J3 B0\n"));
  const auto read = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  EXPECT_EQ(read->status, 1563);
  // The line is counted within b.jdx, not over the whole selection.
  EXPECT_EQ(read->error, "Error in file 'b.jdx', line 7: " + twoDups);
}

TEST(JCAMPFile, AHugePointCountInASmallFileSizesNoHugeTable) {
  TempFolder folder;
  const auto read = ReadJcampText(
      folder, Block("t", "##FIRSTX=1\n##LASTX=2000000000\n##NPOINTS=2000000000\n##XYDATA=(X++(Y..Y))\n", "1 5 6 7\n"));
  ASSERT_EQ(read->status, 0) << read->error;
  // The width follows the values that are present: three points and the two leading columns. The
  // announced count appears only in the warning.
  EXPECT_EQ(read->table.GetNumberOfColumns(), 5);
  EXPECT_EQ(read->table.Text(5, 3), "7");
  EXPECT_NE(read->warning.find("Could only read 3 y-values, but expected to read 2000000000."), std::string::npos);
}

// Both factors apply to each pair: 100,1 becomes x = 200 and y = 10. The third pair has no y, so
// its cell is empty while its x, 200 * 2 = 400, is kept. The fourth pair goes beyond NPOINTS, so
// it is left out and causes the warning.
TEST(JCAMPFile, PeakTablesReadPairsAndKeepNPointsOfALongerTable) {
  TempFolder folder;
  const auto read = ReadJcampText(
      folder, Block("peaks", "##XFACTOR=2\n##YFACTOR=10\n##NPOINTS=3\n##PEAK TABLE=(XY..XY)\n",
                    "100,1 150,2\n200,? 250,4\n"));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(read->table.GetNumberOfColumns(), 5);
  EXPECT_EQ(read->table.Text(3, 1), "t 200");
  EXPECT_EQ(read->table.Text(5, 2), "400");
  EXPECT_EQ(read->table.Text(3, 3), "10");
  EXPECT_EQ(read->table.Text(4, 3), "20");
  EXPECT_EQ(read->table.Text(5, 3), "");
  EXPECT_EQ(read->warning.rfind("There seem to be more y-values", 0), 0u) << read->warning;
}

// Answers the block and series choices as scripted.
class ScriptedJcampChoices : public SpectralImportUserInterface {
public:
  // Creating the object installs it as the user interface and remembers the one before, which the
  // destructor puts back. It therefore has to stay in scope for the whole read, and nested objects
  // restore each other in reverse order.
  ScriptedJcampChoices() : previous_(SpectralImportUserInterface::Install(this)) {}
  ~ScriptedJcampChoices() override { SpectralImportUserInterface::Install(previous_); }
  bool ChooseItems(const char* title, const char*, const char* heading, const std::vector<std::string>& items,
                   std::vector<int>& selected) override {
    blockTitle = title;
    blockHeading = heading;
    blocks = items;
    // An empty answer leaves the selection as the reader proposed it, so a test that is not about
    // the block choice need not script one.
    if (!blockAnswer.empty()) selected = blockAnswer;
    return blocksOk;
  }
  bool ChooseSeries(JcampSelectorDialog& dialog) override {
    ++seriesCalls;
    // The message and the rows are copied out because the tests look at them after the read, when
    // the dialog may be gone.
    message = dialog.Message();
    rows = dialog.Rows();
    // The row is set before the answer is returned, even when that answer is a refusal.
    dialog.SelectRow(seriesRow);
    return seriesOk;
  }
  std::string blockTitle, blockHeading, message;
  std::vector<std::string> blocks;
  // The defaults accept both dialogs, keep the proposed blocks and take the first series row; a
  // test changes only what it is about.
  std::vector<int> blockAnswer;
  bool blocksOk = true, seriesOk = true;
  int seriesRow = 0, seriesCalls = 0;
  std::vector<std::vector<std::string>> rows;

private:
  SpectralImportUserInterface* previous_;
};

TEST(JCAMPFile, LinkBlocksAndTheBlockChoice) {
  TempFolder folder;
  // The outer LINK block holds two complete blocks and has an END of its own, so the text closes
  // with two of them.
  const std::string text =
      "##TITLE=link\n##JCAMP-DX=5.0\n##DATA TYPE=LINK\n##BLOCKS=2\n"
      "##TITLE=first child\n##DATA TYPE=INFRARED SPECTRUM\n##FIRSTX=1\n##LASTX=3\n##NPOINTS=3\n"
      "##XYDATA=(X++(Y..Y))\n1 1 2 3\n##END=\n"
      "##TITLE=second child\n##DATA TYPE=RAMAN SPECTRUM\n##FIRSTX=1\n##LASTX=3\n##NPOINTS=3\n"
      "##XYDATA=(X++(Y..Y))\n1 7 8 9\n##END=\n##END=\n";
  const std::string path = folder.Write("link.jdx", text);
  {
    JCAMPFile reader;
    ScriptedJcampChoices ui;
    // The reader is opened directly here, not through ReadJcamp, because its list of blocks is
    // what the test inspects.
    ASSERT_EQ(reader.Open(true, FileBuffer(path).c_str(), nullptr), 0);
    // The LINK block itself is not listed, only the two blocks with data inside it.
    ASSERT_EQ(reader.Blocks().size(), 2u);
    EXPECT_EQ(reader.Blocks()[0].title, "first child");
    EXPECT_EQ(reader.Blocks()[0].dataType, "Infrared spectrum");
    EXPECT_EQ(reader.Blocks()[1].title, "second child");
    EXPECT_EQ(ui.blockTitle, "Select JCAMP Data Blocks");
    EXPECT_EQ(ui.blockHeading, "Data type, size of dataset, title.");
    EXPECT_EQ(ui.blocks, (std::vector<std::string>{"Infrared spectrum, 1x3 obs, first child",
                                                   "Raman spectrum, 1x3 obs, second child"}));
  }
  {
    ScriptedJcampChoices ui;
    ui.blocksOk = false;
    const auto read = ReadJcamp(FileBuffer(path));
    // Refusing the block choice ends the read with status 4.
    EXPECT_EQ(read->status, 4);
  }
  {
    ScriptedJcampChoices ui;
    // Answers are indexes from 0, so 1 is the second child. It is then the only series, which
    // makes three rows with the headings and the axis.
    ui.blockAnswer = {1};
    const auto read = ReadJcamp(FileBuffer(path));
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_EQ(read->table.GetNumberOfRows(), 3);
    EXPECT_EQ(read->table.Text(2, 3), "Raman spectrum : second child");
    EXPECT_EQ(read->table.Text(5, 3), "9");
  }
  // Without a screen every block is read.
  const auto everything = ReadJcamp(FileBuffer(path));
  // The scripted object of the last block is gone and the earlier interface is back. Four rows are
  // the headings, the axis and both children.
  EXPECT_EQ(everything->table.GetNumberOfRows(), 4);
}

TEST(JCAMPFile, TwoFilesNameTheirSeriesAfterTheFile) {
  TempFolder folder;
  folder.Write("a.jdx", Block("one", kFivePoints, "400 2 4 6 8 10\n"));
  folder.Write("b.jdx", Block("two", kFivePoints, "400 1 1 1 1 1\n"));
  const auto read = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  ASSERT_EQ(read->status, 0) << read->error;
  // With more than one file the file name goes in front of the type and title, so series from
  // different files can be told apart.
  EXPECT_EQ(read->table.Text(2, 3), "a.jdx, Infrared spectrum : one");
  EXPECT_EQ(read->table.Text(2, 4), "b.jdx, Infrared spectrum : two");
  const auto broken = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "missing.jdx"}));
  EXPECT_EQ(broken->status, 1536);
  // This file exists but has no labels, which gives a different message from the missing file
  // above. The wording speaks of one of the files because several were selected.
  folder.Write("c.jdx", "nothing here\n");
  const auto notJcamp = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "c.jdx"}));
  EXPECT_EQ(notJcamp->error, "One of the files does not appear to be a valid JCAMP-DX file.");
}

// Makes one block whose ordinates count up from the given value, so a cell shows which point it
// came from. The step is (last - first) / (points - 1): 400 to 499 with 100 points gives 1. With
// one series starting at 0 and the other at 1000, values from the two cannot be confused.
std::string XYBlock(const std::string& title, double first, double last, int points, int value) {
  std::string data = std::to_string(first);
  for (int k = 0; k < points; ++k) data += " " + std::to_string(value + k);
  return Block(title,
               "##FIRSTX=" + std::to_string(first) + "\n##LASTX=" + std::to_string(last) + "\n##NPOINTS=" +
                   std::to_string(points) + "\n##XYDATA=(X++(Y..Y))\n",
               data + "\n");
}

TEST(JCAMPInterpolation, EqualAxesAskNothing) {
  TempFolder folder;
  ScriptedJcampChoices ui;
  folder.Write("a.jdx", XYBlock("a", 400, 499, 100, 0));
  folder.Write("b.jdx", XYBlock("b", 400, 499, 100, 1000));
  const auto read = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  ASSERT_EQ(read->status, 0) << read->error;
  // The axes agree, so no series has to be chosen and the values are taken as they are.
  EXPECT_EQ(ui.seriesCalls, 0);
  // Column 102 is point 99, counted from 0: 1000 + 99 = 1099.
  EXPECT_EQ(read->table.Text(102, 4), "1099");
}

TEST(JCAMPInterpolation, ShiftedRangesAreInterpolatedOntoTheChosenSeries) {
  TempFolder folder;
  ScriptedJcampChoices ui;
  folder.Write("a.jdx", XYBlock("a", 400, 499, 100, 0));
  folder.Write("b.jdx", XYBlock("b", 401, 500, 100, 1000));
  const auto read = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  ASSERT_EQ(read->status, 0) << read->error;
  // Both files have 100 points, so the shift of the range alone must lead to the question.
  EXPECT_EQ(ui.seriesCalls, 1);
  EXPECT_EQ(ui.message.rfind("FirstX and lastX is not the same in all data blocks.", 0), 0u);
  ASSERT_EQ(ui.rows.size(), 2u);
  // The columns are file, title, page, number of points, first x and last x.
  EXPECT_EQ(ui.rows[1], (std::vector<std::string>{"b.jdx", "b", "1", "100", "401", "500"}));
  // The script takes row 0, which is a.jdx, so the table keeps that axis: 100 points from 400, and
  // the two leading columns.
  EXPECT_EQ(read->table.GetNumberOfColumns(), 102);
  EXPECT_EQ(read->table.Text(3, 1), "t 400");
  // b at 400 takes its nearest point (401 -> 1000); at 450 it is 1049.
  EXPECT_EQ(read->table.GetFloatData(3, 4), 1000);
  EXPECT_EQ(read->table.GetFloatData(53, 4), 1049);
  // The same object is still installed, so the second read meets the same question and this time
  // is refused.
  ui.seriesOk = false;
  const auto cancelled = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  EXPECT_EQ(cancelled->status, 1567);
  EXPECT_EQ(cancelled->error, "File read interrupted by the user.");
}

TEST(JCAMPInterpolation, TheFiftyPointSeriesGivesFiftyTwoColumnsAndNumpysInnerValues) {
  ScriptedJcampChoices ui;
  // Row 1 is the second file, interp_50.jdx. Its 50 points become the axis, and the first file's
  // series, in row 3, is the one that is interpolated.
  ui.seriesRow = 1;
  const std::string folder = importtest::fs::path(DataPath("jcamp/interp_100.jdx")).parent_path().string();
  const auto read = ReadJcamp(FileBuffer(folder, {"interp_100.jdx", "interp_50.jdx"}));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(ui.message.rfind("There is not the same number of data points in all data series.", 0), 0u);
  EXPECT_EQ(read->table.GetNumberOfColumns(), 52);
  std::ifstream expected(DataPath("jcamp/interp_100_on_50.txt"));
  std::string line;
  int k = 0;
  while (std::getline(expected, line)) {
    // Blank lines and lines starting with a hash are not data and must not advance k, which is
    // both the count and the column position.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double x, y;
    fields >> x >> y;
    EXPECT_FLOAT_EQ(read->table.GetFloatData(k + 3, 2), static_cast<float>(x)) << k;
    // The tolerance is absolute near 0 and grows with the size of the value: 0.0001 at y = 0 and
    // about 0.01 at y = 100.
    EXPECT_NEAR(read->table.GetFloatData(k + 3, 3), y, 1e-4 * (1 + std::abs(y))) << k;
    ++k;
  }
  // If the reference file could not be opened the loop would not run at all; the count makes that
  // a failure.
  EXPECT_EQ(k, 50);
}

// One file holds XYDATA and the other a peak table. The read stops with an error of its own
// instead of asking for a series to interpolate onto.
TEST(JCAMPInterpolation, DifferentDataClassesAreRefused) {
  TempFolder folder;
  folder.Write("a.jdx", XYBlock("a", 400, 404, 5, 0));
  folder.Write("b.jdx", Block("peaks", "##NPOINTS=2\n##PEAK TABLE=(XY..XY)\n", "400,1 401,2\n"));
  const auto read = ReadJcamp(FileBuffer(folder.Path().string(), {"a.jdx", "b.jdx"}));
  EXPECT_EQ(read->status, 1566);
  EXPECT_EQ(read->error, "Only files with dataclass = 'XYDATA' are supported by multiselection.");
}

// The dialog is driven without a screen. Block 0 is not selected and gives no rows, so the three
// rows are block 1 page 1, block 1 page 2 and block 2 page 1.
TEST(JcampSelectorDialogModel, RowsAndTheirMappingBackToBlocksAndPages) {
  std::vector<JCAMPFile::JCAMPData> blocks(3);
  blocks[0].selected = false;
  blocks[0].pages.resize(2);
  blocks[1].fileName = "b.jdx";
  blocks[1].title = "b";
  blocks[1].pages.resize(2);
  blocks[1].pages[0].numberOfPoints = 10;
  blocks[1].lastX = 9;
  blocks[2].pages.resize(1);
  JcampSelectorDialog dialog(blocks, "message");
  dialog.OnInitDialog();
  ASSERT_EQ(dialog.Rows().size(), 3u);
  // Only lastX was set, so the first x is shown as not defined instead of as a number.
  EXPECT_EQ(dialog.Rows()[0], (std::vector<std::string>{"b.jdx", "b", "1", "10", "Not defined", "9"}));
  EXPECT_EQ(dialog.SelectedRow(), 0);
  ASSERT_TRUE(dialog.OnOK());
  // Blocks are counted from 0 in the full list, including the unselected one, while pages are
  // counted from 1. Row 0 is therefore block 1, page 1.
  EXPECT_EQ(dialog.ChosenBlock(), 1);
  EXPECT_EQ(dialog.ChosenPage(), 1);
  dialog.SelectRow(2);
  dialog.OnOK();
  // Row 2 is past both pages of block 1, so it maps to the next block and its page count starts
  // again at 1.
  EXPECT_EQ(dialog.ChosenBlock(), 2);
  EXPECT_EQ(dialog.ChosenPage(), 1);
}

TEST(JCAMPFile, RegisteredUnderItsName) {
  bool found = false;
  for (int position = 1; position <= SprFileFactory::GetFormatCount(); ++position) {
    const OvImportFileFormatInfo* info = SprFileFactory::GetFormatInfo(position);
    if (std::string(info->name) != "JCAMP-DX File") continue;
    found = true;
    EXPECT_EQ(info->extensionCount, 3);
    // The caller owns the new reader, so it is held in a smart pointer. The cast checks that the
    // factory under this name makes a JCAMPFile and not just some spreadsheet reader.
    std::unique_ptr<SpreadsheetFile> reader(SprFileFactory::GetFactory(position)->NewSpreadsheetFile());
    EXPECT_NE(dynamic_cast<JCAMPFile*>(reader.get()), nullptr);
  }
  // If no format had this name, the checks inside the loop would be skipped without a sound; the
  // flag turns that into a failure.
  EXPECT_TRUE(found);
}

}  // namespace
