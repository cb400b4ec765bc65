// The "NetCDF Files" format over files that reference/make_netcdf_fixtures.py
// made with ncgen: MVACDF tables (classic and 64-bit-offset files) and AIA/ANDI
// chromatograms, one file or several.
#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/netcdf/AndiFileReader.h"
#include "fileimport/netcdf/NetCDFFile.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDConstraints.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

using importtest::DataPath;
using importtest::FileBuffer;
using importtest::SkippingTable;
using importtest::TempFolder;

// The folder is taken from the path of one known fixture, so single files and lists of files
// resolve against the same place.
std::string NetCDFFolder() { return importtest::fs::path(DataPath("netcdf/mva_a.nc")).parent_path().string(); }

// One name becomes a full path, while several become the folder followed by the bare names, which
// is the other overload of FileBuffer. Tests can therefore pass a list of any length from one up
// and get the matching form.
std::string Files(const std::vector<std::string>& names) {
  return names.size() == 1 ? FileBuffer(NetCDFFolder() + "/" + names[0]) : FileBuffer(NetCDFFolder(), names);
}

// Both pointers may stay null. Without a sink the tests look at the table inside the result; with
// one they look at the sink they passed. The options block is handed on by address, so a read can
// fill it for the caller.
std::unique_ptr<importtest::ReadResult> ReadNetCDF(const std::string& buffer, OvImportOpenOptions* options = nullptr,
                                                   MemorySpreadsheetData* sink = nullptr) {
  importtest::ReadSteps<NetCDFFile> steps;
  steps.options = options;
  steps.sink = sink;
  steps.warning = importtest::Warning::AfterRead;
  return importtest::ReadAsFrontEnd(buffer, steps);
}

// Checks the table in both directions: every line of the expected file must match its cell, and
// the number of set cells must equal the number of such lines. The second check catches cells that
// were set without being expected. ASSERT_TRUE leaves only this function, not the calling test,
// and needs it to return void.
void ExpectMvaMain(MemorySpreadsheetData& table) {
  std::ifstream in(DataPath("netcdf/mva_main.expected"), std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  int expectedCells = 0;
  while (std::getline(in, line)) {
    // Only the first two tabs separate fields, so the text may contain tabs itself. For
    // "3<tab>7<tab>1234567.8" first is 1 and second is 3, which gives a = "3", b = "7" and the
    // rest as text.
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    const std::string a = line.substr(0, first), b = line.substr(first + 1, second - first - 1);
    const std::string text = line.substr(second + 1);
    // The size line has the same three fields, but b is then the number of columns and text the
    // number of rows. It describes no cell and must not be counted as one.
    if (a == "size") {
      EXPECT_EQ(table.GetNumberOfColumns(), std::stoi(b));
      EXPECT_EQ(table.GetNumberOfRows(), std::stoi(text));
      continue;
    }
    // A cell listed twice in the expected file would be counted twice here but only once below, so
    // each cell needs exactly one line.
    ++expectedCells;
    EXPECT_EQ(table.Text(std::stoi(a), std::stoi(b)), text) << "column " << a << ", row " << b;
  }
  // Rows and columns count from 1, hence the inclusive upper bounds.
  int cells = 0;
  for (int row = 1; row <= table.GetNumberOfRows(); ++row)
    for (int column = 1; column <= table.GetNumberOfColumns(); ++column) cells += table.IsSet(column, row) ? 1 : 0;
  EXPECT_EQ(cells, expectedCells);
}

// Switches this thread's numeric conventions to a decimal comma. Set() is
// false when no such locale can be had.
class CommaLocale {
public:
  // newlocale returns null if the named locale does not exist; then nothing is switched and the
  // destructor has nothing to undo. uselocale changes the calling thread only, so a reader sees
  // the comma only if it works on this thread.
  CommaLocale() {
    const std::string name = commalocale::CommaLocaleName();
    if (!name.empty()) locale_ = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale_) previous_ = uselocale(locale_);
  }
  ~CommaLocale() {
    if (!locale_) return;
    // The old locale must be back in force before the new one is freed, because freeing a locale
    // that a thread still uses is undefined.
    uselocale(previous_);
    freelocale(locale_);
  }
  // Asks for the decimal point really in effect, since a locale can load under the name and still
  // use a point.
  bool Set() const { return locale_ && std::localeconv()->decimal_point[0] == ','; }

private:
  locale_t locale_ = static_cast<locale_t>(nullptr);
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

// ---- MVACDF ------------------------------------------------------------------

TEST(MvaCDF, TwoFilesStackTheirObservationsAsNcdumpPrintsThem) {
  // The first file has five observations and the second seven. With the header in row 1 they fill
  // rows 2 to 6 and 7 to 13.
  const auto read = ReadNetCDF(Files({"mva_a.nc", "mva_b.nc"}));
  ASSERT_EQ(read->status, 0) << read->error;
  ExpectMvaMain(read->table);
  // A double keeps its digits; -999 is missing in the first file only.
  EXPECT_EQ(read->table.Text(3, 7), "1234567.8");
  // Row 9 is the third observation of the second file, where -999 is an ordinary value. Row 3
  // below belongs to the first file, where it marks a missing one. The marker thus has to be
  // applied file by file, not to the whole stack.
  EXPECT_EQ(read->table.Text(5, 9), "-999");
  EXPECT_EQ(read->table.Text(6, 3), "");
  EXPECT_TRUE(read->warning.empty());
}

TEST(MvaCDF, TheSameUnderADecimalCommaLocale) {
  // Must exist before the read and outlive it. The expected texts are those of the test above, so
  // a number written with a comma would fail the comparison.
  CommaLocale comma;
  if (!comma.Set()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  const auto read = ReadNetCDF(Files({"mva_a.nc", "mva_b.nc"}));
  ASSERT_EQ(read->status, 0) << read->error;
  ExpectMvaMain(read->table);
}

TEST(MvaCDF, FailuresAndTheirTexts) {
  // The same status can carry different wording: 2066 speaks of "the file" when one was selected
  // and of "one or more" when there were several.
  struct Case {
    std::vector<std::string> files;
    int status;
    const char* text;
  } cases[] = {
      {{"mva_a.nc", "mva_150.nc"}, 2068, "The files contain different number of variables."},
      {{"mva_matrix.nc"}, 2066, "The observation data is stored as matrices in the file. "},
      {{"mva_one_row.nc", "mva_matrix.nc"}, 2066, "The observation data is stored as matrices in one or more of the "},
      {{"mva_badformat.nc"}, 2065, "The size of the observation data could not be established."},
      {{"mva_a.nc", "run07.nc"}, 2064, "One or more files seem not to be a valid MVACDF files."},
      {{"no_template.nc"}, 2048, "The NetCDF template used to create this file is not recognized by "},
      {{"gcms.nc"}, 2048, "This NetCDF file contains the raw data from one GcMS run."},
      {{"hdf5_based.nc"}, 2049, "The file does not seem to be a valid NetCDF file."},
  };
  for (const Case& c : cases) {
    // The last name identifies the case, as it is the file that causes the failure.
    SCOPED_TRACE(c.files.back());
    const auto read = ReadNetCDF(Files(c.files));
    EXPECT_EQ(read->status, c.status);
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // message begins with the text. Whatever follows is not compared.
    EXPECT_EQ(read->error.rfind(c.text, 0), 0u) << read->error;
  }
  // Opening with false asks for writing, which this reader refuses. The message is then fetched
  // from the same object, which remembers the failure.
  NetCDFFile writer;
  EXPECT_EQ(writer.Open(false, Files({"mva_a.nc"}).c_str(), nullptr), SpreadsheetFile::StatusWrongMode);
  char text[256];
  writer.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "Tried to write to the file when it was opened for reading or vice versa.");
}

TEST(MvaCDF, HeadersFromDescriptionsAndDefaultsWithoutNamesOrTimes) {
  const auto headers = ReadNetCDF(Files({"mva_headers.nc"}));
  ASSERT_EQ(headers->status, 0) << headers->error;
  const char* expected[] = {"1000", "1010", "1020", "1030", "1040"};
  // Variables start in column 3, after the two columns that identify the observation, so k = 0 to
  // 4 covers columns 3 to 7.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(headers->table.Text(3 + k, 1), expected[k]);
  // Start column 0 and an end beyond the points are skipped; one column
  // takes its start value.
  EXPECT_EQ(headers->table.Text(8, 1), "4");
  EXPECT_EQ(headers->table.Text(9, 1), "");

  // Default names count from 1 without regard to the leading columns or the header row: column 6
  // is VAR_4 and row 3 is Obs_2.
  const auto plain = ReadNetCDF(Files({"mva_one_row.nc"}));
  ASSERT_EQ(plain->status, 0) << plain->error;
  EXPECT_EQ(plain->table.Text(3, 1), "VAR_1");
  EXPECT_EQ(plain->table.Text(6, 1), "VAR_4");
  EXPECT_EQ(plain->table.Text(1, 3), "Obs_2");
  EXPECT_EQ(plain->table.Text(2, 3), "N/A");
  EXPECT_EQ(plain->table.Text(3, 3), "-5");

  // Only the NaN becomes an empty cell; its neighbours in the same row keep their values.
  const auto nan = ReadNetCDF(Files({"mva_nan.nc"}));
  ASSERT_EQ(nan->status, 0) << nan->error;
  EXPECT_EQ(nan->table.Text(3, 2), "");
  EXPECT_EQ(nan->table.Text(4, 2), "-100000");
  EXPECT_EQ(nan->table.Text(5, 2), "2.5");
}

// A double keeps the seventeen digits that give it back (where "%g" would
// keep six), and an infinity is an empty cell, as a missing value is: the
// table's missing value, not a text "inf" that no model can take.
TEST(MvaCDF, DoublesKeepTheirDigitsAndInfinitiesAreEmpty) {
  std::ifstream in(DataPath("netcdf/mva_nan.nc"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The three doubles of its one observation, big-endian: NaN, -100000, 2.5.
  const std::string nanBytes("\x7F\xF8\0\0\0\0\0\0", 8);
  // The search string holds zero bytes, which is why it was built with an explicit length; without
  // it the literal would end at the first zero.
  const std::size_t at = bytes.find(nanBytes);
  ASSERT_NE(at, std::string::npos);
  // Makes sure that the match is the observation and not the same eight bytes elsewhere: two
  // doubles further on, at 16, the third value must be 2.5.
  ASSERT_EQ(bytes.substr(at + 16, 8), std::string("\x40\x04\0\0\0\0\0\0", 8));
  // Twenty-four bytes replace twenty-four, so the file keeps its length and the positions stored
  // in its header still hold.
  bytes.replace(at, 24, std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8) +  // 0.1
                            std::string("\xFF\xF0\0\0\0\0\0\0", 8) +                // -inf
                            std::string("\x7F\xF0\0\0\0\0\0\0", 8));                // +inf
  TempFolder folder;
  const auto read = ReadNetCDF(FileBuffer(folder.Write("mva_inf.nc", bytes)));
  ASSERT_EQ(read->status, 0) << read->error;
  // 0.1 has no exact double, and seventeen significant digits show it.
  EXPECT_EQ(read->table.Text(3, 2), "0.10000000000000001");
  EXPECT_EQ(read->table.Text(4, 2), "");
  EXPECT_EQ(read->table.Text(5, 2), "");
}

TEST(MvaCDF, ASinkThatSkipsRowsGetsOnlyThoseAndLaterFilesKeepTheirRows) {
  // The list names the rows the sink wants; it skips the others. Row 8 is the header, five
  // observations of the first file and the second of the next, so the row number must advance over
  // skipped rows too.
  SkippingTable table({1, 3, 8, 13});
  const auto read = ReadNetCDF(Files({"mva_a.nc", "mva_b.nc"}), nullptr, &table);
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(table.Text(1, 3), "mva_a-obs2");
  EXPECT_FALSE(table.IsSet(1, 2));
  EXPECT_EQ(table.Text(1, 8), "mva_b-obs2");
  EXPECT_EQ(table.Text(1, 13), "mva_b-obs7");
  EXPECT_FALSE(table.IsSet(3, 12));
}

TEST(MvaCDF, AFileGoneBeforeTheReadKeepsItsRowsAndIsNamedInTheWarning) {
  TempFolder folder;
  const std::string copy = (folder.Path() / "mva_b.nc").string();
  // Works on copies, because one of the files is deleted below and the fixtures are shared with
  // other tests.
  importtest::fs::copy_file(DataPath("netcdf/mva_b.nc"), copy);
  importtest::fs::copy_file(DataPath("netcdf/mva_a.nc"), folder.Path() / "mva_a.nc");
  NetCDFFile reader;
  // Open alone settles the size of the table, here 13 rows, before any data is delivered.
  ASSERT_EQ(reader.Open(true, FileBuffer(folder.Path().string(), {"mva_a.nc", "mva_b.nc"}).c_str(), nullptr), 0);
  MemorySpreadsheetData table(reader.GetNumCols(), reader.GetNumRows());
  // The order matters: the file has to be there for Open and gone for Read. On POSIX a deleted
  // file stays readable through a handle that is still open, so the empty rows expected below show
  // that Read opens it anew.
  importtest::fs::remove(copy);
  // A lost file does not make the read fail. It is reported only through the warning, so a caller
  // who looks at the status alone would miss it.
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(table.GetNumberOfRows(), 13);
  EXPECT_EQ(table.Text(1, 6), "mva_a-obs5");
  for (int row = 7; row <= 13; ++row) EXPECT_FALSE(table.IsSet(3, row)) << row;
  EXPECT_NE(std::string(reader.GetWarningMessage()).find(copy), std::string::npos);
}

TEST(NetCDFFactory, ClassicAndOffsetFilesOnly) {
  SprFileFactory* factory = SprFileFactory::GetFactory(15);
  ASSERT_NE(factory, nullptr);
  EXPECT_STREQ(SprFileFactory::GetFormatInfo(15)->name, "NetCDF Files");
  EXPECT_EQ(factory->IsMyKindOfFile(Files({"mva_a.nc"}).c_str()), SprFileFactory::Certainly);
  EXPECT_EQ(factory->IsMyKindOfFile(Files({"mva_b.nc"}).c_str()), SprFileFactory::Certainly);
  // A file in the HDF5-based variant is turned down here already; opening it anyway gives status
  // 2049, as the failures above show.
  EXPECT_EQ(factory->IsMyKindOfFile(Files({"hdf5_based.nc"}).c_str()), SprFileFactory::NotThisFormat);
  EXPECT_EQ(factory->IsMyKindOfFile(FileBuffer(DataPath("matlab/matlab73.mat")).c_str()), SprFileFactory::NotThisFormat);
  EXPECT_EQ(factory->IsMyKindOfFile(FileBuffer(DataPath("dif_source.csv")).c_str()), SprFileFactory::NotThisFormat);
  // The factory hands over ownership of the new reader, so the pointer is wrapped at once.
  std::unique_ptr<SpreadsheetFile> reader(factory->NewSpreadsheetFile());
  EXPECT_NE(dynamic_cast<NetCDFFile*>(reader.get()), nullptr);
}

// Each cast keeps the low eight bits of the shifted value, so 0x7FFFFFFF gives 7F FF FF FF. The
// braces build the string from four characters, so zero bytes are kept.
std::string BigEndianWord(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

TEST(NetCDFFactory, HeadersWhoseCountsNoFileBacksAreNotThisFormat) {
  TempFolder folder;
  // One dimension "n" of length 1, no attributes, then 2^31 - 1 variables.
  const std::string head = std::string("CDF\x01", 4) + BigEndianWord(0) + BigEndianWord(0x0A) + BigEndianWord(1) +
                           BigEndianWord(1) + std::string("n\0\0\0", 4) + BigEndianWord(1) + BigEndianWord(0) +
                           BigEndianWord(0);
  // The count promises over two thousand million variables and only 64 bytes follow. A reader that
  // made room by the count before comparing it with the file's size could run out of memory.
  const std::string hostile = head + BigEndianWord(0x0B) + BigEndianWord(0x7FFFFFFF) + std::string(64, '\0');
  const std::string path = folder.Write("hostile.nc", hostile);
  // The library refuses it, but its signature is netCDF's: the format may
  // be this one, so that the reader can say why it is refused.
  EXPECT_EQ(SprFileFactory::GetFactory(15)->IsMyKindOfFile(FileBuffer(path).c_str()), SprFileFactory::Likely);
  const auto read = ReadNetCDF(FileBuffer(path));
  EXPECT_EQ(read->status, NetCDFFile::StatusNotNetCDF);
  // The same header with no variables is a netCDF file of no known template.
  const std::string plain = head + BigEndianWord(0) + BigEndianWord(0);
  // Getting as far as the template check shows that the shared head is well formed, so the refusal
  // above comes from the variable count alone.
  EXPECT_EQ(ReadNetCDF(FileBuffer(folder.Write("plain.nc", plain)))->status, NetCDFFile::StatusUnknownTemplate);
}

// A netCDF file cut short, or overwritten in its header, may still be
// netCDF for the import (which then goes by its extension among the formats
// that cannot tell), and its reader says why it cannot be read.
TEST(NetCDFFactory, ADamagedFileIsTakenForNetCDFAndSaysWhy) {
  TempFolder folder;
  std::ifstream in(DataPath("netcdf/mva_a.nc"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut at 200 bytes must really remove something, or the first case would test an intact
  // file.
  ASSERT_GT(whole.size(), 200u);
  std::string overwritten = whole;
  // The first eight bytes, signature included, stay as they were, and the length does not change.
  // Only the header's content is damaged.
  overwritten.replace(8, 32, std::string(32, '\xFF'));
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"cut.nc", whole.substr(0, 200)},
                                    {"overwritten.nc", overwritten}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Write(name, bytes);
    EXPECT_EQ(SprFileFactory::GetFactory(15)->IsMyKindOfFile(FileBuffer(path).c_str()), SprFileFactory::Likely);
    const auto read = ReadNetCDF(FileBuffer(path));
    EXPECT_EQ(read->status, NetCDFFile::StatusNotNetCDF);
    EXPECT_EQ(read->error, "The file does not seem to be a valid NetCDF file.");
  }
}

// ---- AIA/ANDI ----------------------------------------------------------------

// The wizard's answer: Finish with the settings as they are, or Cancel.
class ScriptedAndiWizard : public SpectralImportUserInterface {
public:
  // Installs itself for its lifetime and gives the earlier interface back at the end, so a test
  // has to create it before the read that may ask for it.
  ScriptedAndiWizard() : previous_(SpectralImportUserInterface::Install(this)) {}
  ~ScriptedAndiWizard() override { SpectralImportUserInterface::Install(previous_); }
  // Counts each call, including one that is cancelled. finish = false wins over chooseInterval,
  // and with neither changed the pages are accepted untouched.
  bool RunWizard(const char* title, USDImportWiz& page1, USDImportWiz2& page2) override {
    ++calls;
    this->title = title;
    if (!finish) return false;
    if (!chooseInterval) return true;
    // Without the row of times, only the times from 10 to 19.
    page1.OnInitDialog();
    // Set between the page's initialisation and its Next step, so that initialisation cannot
    // overwrite the choice and Next already sees it.
    page1.includeOrdinalsChecked = false;
    page1.reduceChecked = true;
    page1.OnWizardNext();
    page2.OnInitDialog();
    page2.fromText = "10";
    page2.toText = "19";
    // The two texts are only input until they are added as a range, so this has to come before
    // Finish.
    page2.OnAdd();
    return page2.OnWizardFinish();
  }
  bool chooseInterval = false;
  int calls = 0;
  bool finish = true;
  std::string title;

private:
  // Not owned; it is only put back, never deleted.
  SpectralImportUserInterface* previous_;
};

TEST(AndiFile, ThreeRunsOneRowEach) {
  ScriptedAndiWizard wizard;
  const auto read = ReadNetCDF(Files({"run07.nc", "run08.nc", "run09.nc"}));
  ASSERT_EQ(read->status, 0) << read->error;
  // Three files, but one question: the answer applies to all of them.
  EXPECT_EQ(wizard.calls, 1);
  EXPECT_EQ(wizard.title, "AIA/ANDI Chromatography File Import Wizard");
  const MemorySpreadsheetData& t = read->table;
  // The wizard's defaults keep every point and add the row of times.
  ASSERT_EQ(read->table.GetNumberOfColumns(), 602);
  // The header, the row of times and three runs. The 602 columns are the ID, the name and 600
  // points.
  ASSERT_EQ(read->table.GetNumberOfRows(), 5);
  EXPECT_EQ(t.Text(1, 1), "Primary ID");
  EXPECT_EQ(t.Text(2, 1), "Name");
  EXPECT_EQ(t.Text(3, 1), "t 0");
  // Column c stands for the time (c - 3) * 0.5, so column 602 gives 599 * 0.5 = 299.5.
  EXPECT_EQ(t.Text(602, 1), "t 299.5");
  EXPECT_EQ(read->table.GetFloatData(602, 2), 299.5f);
  // The name is the file's stem, followed by a colon and a further text where there is one; run08
  // has none and gets no colon either.
  EXPECT_EQ(t.Text(2, 3), "run07: Blank 1");
  EXPECT_EQ(t.Text(2, 4), "run08");
  EXPECT_EQ(t.Text(2, 5), "run09: Sample 9");
  // The ID is the row number less one, so the row of times takes 1 and the third run, in row 5,
  // gets 4.
  EXPECT_EQ(read->table.GetFloatData(1, 5), 4.0f);
  EXPECT_EQ(read->table.GetFloatData(3, 3), 1000.0f);
  // The shorter run simply has fewer values.
  EXPECT_TRUE(read->table.IsSet(582, 5));
  // run09 has 580 points, so its last value is in column 582. The table is as wide as the longest
  // run and the rest of the row stays unset.
  EXPECT_FALSE(read->table.IsSet(583, 5));
  EXPECT_TRUE(read->table.IsSet(602, 4));

  // A sink that skips the row of times and the first run gets the header
  // and the second run only.
  SkippingTable skipping({1, 4});
  ASSERT_EQ(ReadNetCDF(Files({"run07.nc", "run08.nc", "run09.nc"}), nullptr, &skipping)->status, 0);
  EXPECT_EQ(skipping.Text(1, 1), "Primary ID");
  EXPECT_EQ(skipping.Text(2, 4), "run08");
  EXPECT_TRUE(skipping.IsSet(602, 4));
  for (int row : {2, 3, 5}) EXPECT_FALSE(skipping.IsSet(2, row) || skipping.IsSet(3, row)) << row;
}

TEST(AndiFile, FilesThatCannotGoTogether) {
  ScriptedAndiWizard wizard;
  // The meaning of part depends on the status, and the loop below compares accordingly: for 2085
  // the whole message is put together and must be equal, for the others a fragment is enough.
  struct Case {
    std::vector<std::string> files;
    int status;
    const char* part;  // the opening of a 2085 text, else a part of it
  } cases[] = {
      {{"andi_nonuniform.nc"}, 2085, "Error while reading file attributes in the file. "},
      {{"run07.nc", "run08.nc", "andi_nonuniform.nc"}, 2085,
       "Error while reading file attributes in one or more of the selected files. "},
      {{"run07.nc", "andi_interval.nc"}, 2087, "not all selected files had the same sampling interval."},
      {{"run07.nc", "andi_delay.nc"}, 2089, "the delay time was not equal in all selected files."},
      {{"run07.nc", "andi_minutes.nc"}, 2088, "not all selected files had the same retention unit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.back());
    const auto read = ReadNetCDF(Files(c.files));
    EXPECT_EQ(read->status, c.status);
    // The whole text, naming the program that cannot read the file.
    if (c.status == 2085)
      EXPECT_EQ(read->error, std::string(c.part) +
                                 "Files with non-uniform sampling of data is not supported by " +
                                 static_cast<const char*>(OvGetAppName()) + ".");
    else
      EXPECT_NE(read->error.find(c.part), std::string::npos) << read->error;
  }
  // Units differing only in case go together; a missing unit is seconds.
  EXPECT_EQ(ReadNetCDF(Files({"run07.nc", "run08.nc", "run09.nc"}))->status, 0);
}

TEST(AndiFile, StoredOptionsSkipTheWizardAndAnEmptyBlockReceivesTheChoice) {
  ScriptedAndiWizard wizard;
  wizard.chooseInterval = true;
  // A block of length zero counts as no stored choice, so the wizard still runs and its outcome is
  // written back into the block.
  OvImportOpenOptions empty{};
  const auto chosen = ReadNetCDF(Files({"run09.nc"}), &empty);
  ASSERT_EQ(chosen->status, 0) << chosen->error;
  EXPECT_EQ(wizard.calls, 1);
  ASSERT_GT(empty.length, 0);
  // The times 10, 10.5, ..., 19 and no row of times.
  EXPECT_EQ(chosen->table.GetNumberOfColumns(), 21);
  // The header and the single run. The 21 columns are the two leading ones and (19 - 10) / 0.5 + 1
  // = 19 times, both ends of the interval included.
  EXPECT_EQ(chosen->table.GetNumberOfRows(), 2);
  EXPECT_EQ(chosen->table.GetFloatData(3, 1), 10.0f);
  EXPECT_EQ(chosen->table.GetFloatData(21, 1), 19.0f);
  // With no row of times the run itself is in row 2 and takes ID 1.
  EXPECT_EQ(chosen->table.GetFloatData(1, 2), 1.0f);
}

TEST(AndiFile, AStoredBlockIsUsedWithoutTheWizardAndACancelLeaves4) {
  ScriptedAndiWizard wizard;
  wizard.chooseInterval = true;
  std::vector<unsigned char> bytes;
  {
    OvImportOpenOptions empty{};
    NetCDFFile reader;
    // Opening is enough to fill the block; no read is needed.
    ASSERT_EQ(reader.Open(true, Files({"run09.nc"}).c_str(), &empty), 0);
    // The block belongs to the reader that filled it: keep a copy.
    bytes.assign(empty.bytes, empty.bytes + empty.length);
  }
  // The block only points into the vector, which therefore has to live, unchanged, until the read
  // is over.
  OvImportOpenOptions stored{};
  stored.bytes = bytes.data();
  stored.length = static_cast<std::int32_t>(bytes.size());
  const auto again = ReadNetCDF(Files({"run07.nc", "run08.nc"}), &stored);
  ASSERT_EQ(again->status, 0) << again->error;
  // Still the one call from the first Open, so the second import did not ask.
  EXPECT_EQ(wizard.calls, 1);
  // The interval chosen for run09 is applied to two other runs, which shows that the block holds
  // the choice and not that file's data.
  EXPECT_EQ(again->table.GetNumberOfColumns(), 21);
  EXPECT_EQ(again->table.GetNumberOfRows(), 3);
  wizard.finish = false;
  // No options are passed here, so the wizard is asked again and its refusal becomes the status.
  EXPECT_EQ(ReadNetCDF(Files({"run07.nc"}))->status, SpreadsheetFile::StatusAbortedByUser);
}

TEST(AndiFile, OrdinalRowAndPeakTable) {
  ScriptedAndiWizard wizard;
  // Builds the stored block by hand from the constraints' own Write, so the test needs no wizard
  // run to get one.
  USDConstraints constraints;
  constraints.includeOrdinalValues = true;
  std::ostringstream out(std::ios::binary);
  constraints.Write(out);
  // The string needs a name of its own: str() returns a copy, and a pointer into a temporary would
  // dangle before the read.
  const std::string bytes = out.str();
  OvImportOpenOptions stored{};
  stored.bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  stored.length = static_cast<std::int32_t>(bytes.size());
  const auto read = ReadNetCDF(Files({"run07.nc", "run09.nc"}), &stored);
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(wizard.calls, 0);
  ASSERT_EQ(read->table.GetNumberOfRows(), 4);
  EXPECT_EQ(read->table.Text(4, 1), "t 0.5");
  EXPECT_EQ(read->table.GetFloatData(4, 2), 0.5f);
  // The row of times is labelled with the retention unit in the name column, and the runs move
  // down by one row.
  EXPECT_EQ(read->table.Text(2, 2), "Retention Time(seconds)");
  EXPECT_EQ(read->table.GetFloatData(1, 3), 2.0f);
  EXPECT_EQ(read->table.GetFloatData(1, 4), 3.0f);

  AndiFileReader andi;
  ASSERT_EQ(andi.Open(true, Files({"run07.nc"}).c_str(), &stored), 0);
  // With null arrays and -1 the call only reports how many peaks there are, so a caller can size
  // the arrays first.
  EXPECT_EQ(andi.GetPeakRanges(nullptr, nullptr, -1), 2);
  float starts[2], ends[2];
  // Room for five is offered, but the return value is the number found. The two-element arrays
  // suffice because the count above was 2.
  EXPECT_EQ(andi.GetPeakRanges(starts, ends, 5), 2);
  EXPECT_EQ(starts[1], 100.0f);
  EXPECT_EQ(ends[1], 150.5f);
}

}  // namespace
