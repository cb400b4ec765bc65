// The HPLC ChemStation reader over files that
// reference/make_chemstation_fixtures.py made from the format's layouts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/chemstation/ChemStationFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::DataPath;
using importtest::FileBuffer;
using importtest::TempFolder;

// The folder comes from the path of one known fixture, so a test can name its neighbours by file
// name alone, and can also name a file that is not there, such as missing.ch.
std::string ChemFolder() { return importtest::fs::path(DataPath("chemstation/v8_a.ch")).parent_path().string(); }

using ChemRead = importtest::ReadResult;

std::unique_ptr<ChemRead> ReadChem(const std::string& buffer) {
  return importtest::ReadAsFrontEnd<ChemStationFile>(buffer);
}

// One name becomes a full path and two or more become the folder followed by the names, so the
// single-file tests and the selection tests go through both forms of the file buffer.
std::unique_ptr<ChemRead> ReadChemFiles(const std::vector<std::string>& names) {
  return ReadChem(names.size() == 1 ? FileBuffer(ChemFolder() + "/" + names[0]) : FileBuffer(ChemFolder(), names));
}

// Cells are addressed as column, then row. The four rows are the headings, the time axis and one
// row for each chromatogram; the ten columns are four descriptive texts followed by six points.
TEST(ChemStationFile, TwoChromatogramsGiveFourRows) {
  const auto read = ReadChemFiles({"v8_a.ch", "v8_b.ch"});
  ASSERT_EQ(read->status, 0) << read->error;
  const MemorySpreadsheetData& t = read->table;
  ASSERT_EQ(read->table.GetNumberOfRows(), 4);
  ASSERT_EQ(read->table.GetNumberOfColumns(), 10);
  EXPECT_EQ(t.Text(1, 1), "Primary ID");
  EXPECT_EQ(t.Text(2, 1), "File");
  EXPECT_EQ(t.Text(3, 1), "Date");
  EXPECT_EQ(t.Text(4, 1), "Sample Name");
  EXPECT_EQ(t.Text(1, 2), "Time Retention Time [s]");
  EXPECT_EQ(t.Text(5, 1), "t 60");
  EXPECT_EQ(t.Text(6, 1), "t 60.2");
  // The axis runs from 60 in steps of 0.2, so the sixth point, in column 10, is 60 + 5 * 0.2 = 61.
  // The step has no exact binary form, hence the comparison with a tolerance.
  EXPECT_FLOAT_EQ(read->table.GetFloatData(10, 2), 61);
  EXPECT_EQ(t.Text(1, 3), "1");
  EXPECT_EQ(t.Text(2, 3), "v8_a.ch");
  EXPECT_EQ(t.Text(3, 3), "12 Mar 2021 10:11");
  EXPECT_EQ(t.Text(4, 3), "Sample A [DAD1 A]");
  // Running values 10 11 12 10 15 15, times the multiplier 2.
  const float expectedA[] = {20, 22, 24, 20, 30, 30};
  // Points start at column 5, after the four text columns: k = 0 is column 5 with 10 * 2 = 20, and
  // k = 5 is column 10 with 15 * 2 = 30.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(read->table.GetFloatData(5 + k, 3), expectedA[k]) << k;
  EXPECT_EQ(t.Text(4, 4), "Sample B [DAD1 A]");
  EXPECT_EQ(read->table.GetFloatData(10, 4), 60);
}

TEST(ChemStationFile, EachGenerationUsesItsOwnTimeStep) {
  {
    const auto read = ReadChemFiles({"v30.ch"});
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_EQ(read->table.GetNumberOfRows(), 3);
    // Nine columns are the four texts and five points, one for each value in the expected array
    // below.
    EXPECT_EQ(read->table.GetNumberOfColumns(), 9);
    EXPECT_EQ(read->table.Text(6, 1), "t 0.5");
    // The comma in front stays, as DatesAreTidied also expects of a date that begins with one.
    EXPECT_EQ(read->table.Text(3, 3), ",Mar 12");
    EXPECT_EQ(read->table.Text(4, 3), "Sample A");
    // 3, then the escape to 100000, then deltas: times 0.25.
    const float expected[] = {0.75f, 25000, 25000.25f, 25000.5f, 25000.25f};
    // The running values 3, 100000, 100001, 100002 and 100001 become quarters, which a float holds
    // exactly at this size, so plain equality is enough.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(read->table.GetFloatData(5 + k, 3), expected[k]) << k;
  }
  {
    const auto read = ReadChemFiles({"v130.ch"});
    ASSERT_EQ(read->status, 0) << read->error;
    EXPECT_EQ(read->table.GetNumberOfColumns(), 8);
    // With four text columns, column 8 is the fourth and last point of this file.
    EXPECT_EQ(read->table.Text(8, 1), "t 9");
    EXPECT_EQ(read->table.Text(1, 2), "Zeit Retention Time [s]");
    EXPECT_EQ(read->table.Text(3, 3), "13-Mar-21 09:00");
    // The escapes are two-byte UTF-8 sequences, so this also checks that characters outside ASCII
    // reach the table as UTF-8.
    EXPECT_EQ(read->table.Text(4, 3), "Probe \xC3\x84\xC3\x9F \xCE\xBC [VWD1]");
    EXPECT_EQ(read->table.GetFloatData(8, 3), 1.5f);  // 4 + 4 - 8 + 1
  }
}

// Here the wavelengths run across the columns and each spectrum is a row. Five rows are the
// headings, the wavelength axis and three spectra; seven columns are four texts and the
// wavelengths 200 to 202. The retention time, which is the axis of a chromatogram, becomes the
// fourth descriptive column.
TEST(ChemStationFile, SpectrumFilesGiveOneRowPerSpectrum) {
  const auto read = ReadChemFiles({"spectra.uv"});
  ASSERT_EQ(read->status, 0) << read->error;
  const MemorySpreadsheetData& t = read->table;
  ASSERT_EQ(read->table.GetNumberOfRows(), 5);
  ASSERT_EQ(read->table.GetNumberOfColumns(), 7);
  EXPECT_EQ(t.Text(2, 1), "Date");
  EXPECT_EQ(t.Text(4, 1), "Retention Time Counts");
  EXPECT_EQ(t.Text(1, 2), "Welle Wavelength [nm]");
  EXPECT_EQ(t.Text(5, 1), "t 200");
  EXPECT_EQ(t.Text(7, 1), "t 202");
  EXPECT_EQ(t.Text(2, 3), "14-Mar-21 08:00");
  EXPECT_EQ(t.Text(3, 3), "Probe \xC3\x84\xC3\x9F \xCE\xBC");
  EXPECT_EQ(read->table.GetFloatData(4, 3), 1.5f);
  EXPECT_EQ(read->table.GetFloatData(4, 5), 4.5f);
  // Marker C: 10 11 12; marker A: 7 8 9; C with the escape: 70000 69999 70001; times 0.5.
  const float expected[3][3] = {{5, 5.5f, 6}, {3.5f, 4, 4.5f}, {35000, 34999.5f, 35000.5f}};
  // Spectrum s is in row 3 + s and wavelength k in column 5 + k. The last spectrum ends with 70001
  // * 0.5 = 35000.5 in column 7, row 5.
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(read->table.GetFloatData(5 + k, 3 + s), expected[s][k]) << s << k;
  // Without a multiplier in the header the stored values stand.
  const auto plain = ReadChemFiles({"nomult.uv"});
  ASSERT_EQ(plain->status, 0) << plain->error;
  EXPECT_EQ(plain->table.GetFloatData(6, 3), -6);
}

TEST(ChemStationFile, SelectionsThatCannotBeCombinedAreRefused) {
  struct Case {
    std::vector<std::string> files;
    int status;
    std::string error;
  };
  // The .uv file is tried in both positions because the refusal must not depend on which file
  // comes first. The missing file is second, after one that opens, so its status shows that the
  // later names are checked too.
  const Case cases[] = {
      {{"v8_a.ch", "v8_points.ch"}, 1540, "The imported files seems to have different resolution."},
      {{"v8_a.ch", "v8_shifted.ch"}, 1537, "The imported files seems to be of different length."},
      {{"v8_a.ch", "spectra.uv"}, 1539, "Import of more then one 3D HPLC file (*.uv files) is not yet supported."},
      {{"spectra.uv", "v8_a.ch"}, 1539, "Import of more then one 3D HPLC file (*.uv files) is not yet supported."},
      {{"v8_a.ch", "v8_long.ch"}, 1537, "The imported files seems to be of different length."},
      {{"v8_a.ch", "missing.ch"}, 2, "An error occurred when trying to establish the size of the data in the file."},
  };
  for (const Case& c : cases) {
    const auto read = ReadChemFiles(c.files);
    // The second name tells the cases apart in a failure message, so a case added here needs at
    // least two files.
    EXPECT_EQ(read->status, c.status) << c.files[1];
    EXPECT_EQ(read->error, c.error) << c.files[1];
  }
  ChemStationFile writer;
  // The fixture exists and reads well in the tests above, so the status 1 comes from passing false
  // as the first argument and not from the file.
  EXPECT_EQ(writer.Open(false, (ChemFolder() + "/v8_a.ch").c_str(), nullptr), 1);
}

// Overwrites bytes in a copy of a fixture without changing its length, so the fields after the
// patch keep their offsets. The patch has to lie inside the file: an offset past the end makes
// replace throw, and a patch that runs over the end would lengthen the data.
std::string Patched(const std::string& name, std::size_t offset, const std::string& bytes) {
  std::ifstream in(ChemFolder() + "/" + name, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  data.replace(offset, bytes.size(), bytes);
  return data;
}

TEST(ChemStationFile, HostileHeadersGiveTheirStatus) {
  TempFolder folder;
  const std::string notChem = "The file does not seem to be an HPLC Chemstation file. The file bad.ch could not be opened.";
  struct Case {
    std::string name, bytes;
  };
  // The strings are built with explicit lengths because a plain literal would end at its first
  // zero byte, and the length also decides how many bytes Patched overwrites. The four-byte
  // numbers have their high byte first: 7f 00 00 00 is 2130706432. In spectra.uv the patched
  // record starts at 5120, with its marker there, its length 2 bytes on and its wavelength step 12
  // bytes on.
  const Case cases[] = {
      {"bad.ch", Patched("v8_a.ch", 0, std::string("\x01x", 2))},                       // no version digits
      {"bad.ch", Patched("v8_a.ch", 264, std::string("\x00\x00\x00\x00", 4))},          // data block 0
      {"bad.ch", Patched("v8_a.ch", 264, std::string("\x00\x00\x10\x00", 4))},          // beyond the file
      {"bad.ch", Patched("v8_a.ch", 530, std::string("\x7f\x00\x00\x00", 4))},          // step 2^2130706432
      {"bad.ch", Patched("v8_a.ch", 286, std::string("\x7f\x00\x00\x00", 4))},          // far more points than data
      {"bad.ch", Patched("v8_a.ch", 286, std::string("\x00\x00\x00\x00", 4))},          // end before start
      {"bad.ch", Patched("v30.ch", 532, std::string("\x00\x00", 2))},                   // divisor 0
      {"bad.uv", Patched("spectra.uv", 5120 + 2, std::string("\x00\x00", 2))},          // record length 0
      {"bad.uv", Patched("spectra.uv", 278, std::string("\x7f\xff\xff\xff", 4))},       // spectra beyond the data
      {"bad.uv", Patched("spectra.uv", 5120 + 12, std::string("\x00\x00", 2))},         // wavelength step 0
      {"bad.uv", Patched("spectra.uv", 5120, std::string("X", 1))},                     // marker
  };
  // The loop takes a reference so that subtracting the array gives the index of the case. Several
  // cases share one file name, and the index is what tells them apart in a failure.
  for (const Case& c : cases) {
    const auto read = ReadChem(FileBuffer(folder.Write(c.name, c.bytes)));
    EXPECT_EQ(read->status, 1541) << c.name << " " << &c - cases;
    // The full message is compared for the .ch cases only, since its text contains the name
    // bad.ch.
    if (c.name == "bad.ch") {
      EXPECT_EQ(read->error, notChem) << &c - cases;
    }
  }
  // A text length byte of 200 is an empty text.
  const auto read = ReadChem(FileBuffer(folder.Write("name.ch", Patched("v8_a.ch", 24, std::string("\xc8", 1)))));
  ASSERT_EQ(read->status, 0) << read->error;
  EXPECT_EQ(read->table.Text(4, 3), " [DAD1 A]");
}

// A comma after text and the blanks behind it shrink to one blank, and so does a run of blanks
// between words. Commas and blanks at the very start stay, and an empty date stays empty.
TEST(ChemStationFile, DatesAreTidied) {
  EXPECT_EQ(ChemStationFile::TidyDate("12 Mar,  2021"), "12 Mar 2021");
  EXPECT_EQ(ChemStationFile::TidyDate(",12  Mar"), ",12 Mar");
  EXPECT_EQ(ChemStationFile::TidyDate("  12"), "  12");
  EXPECT_EQ(ChemStationFile::TidyDate(""), "");
}

TEST(ChemStationFile, RecognisedByExtension) {
  SprFileFactory* factory = nullptr;
  // Positions count from 1 up to and including the format count. The factory is found by its name,
  // so the test does not depend on the order in which formats are registered.
  for (int position = 1; position <= SprFileFactory::GetFormatCount(); ++position)
    if (std::string(SprFileFactory::GetFormatInfo(position)->name) == "HPLC ChemStation File")
      factory = SprFileFactory::GetFactory(position);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->IsMyKindOfFile((ChemFolder() + "/v8_a.ch").c_str()), SprFileFactory::Likely);
  EXPECT_EQ(factory->IsMyKindOfFile((ChemFolder() + "/spectra.uv").c_str()), SprFileFactory::Likely);
  // The extension alone is not enough: missing.ch has the right one but does not exist, and it is
  // turned down.
  EXPECT_EQ(factory->IsMyKindOfFile((ChemFolder() + "/missing.ch").c_str()), SprFileFactory::NotThisFormat);
  EXPECT_EQ(factory->IsMyKindOfFile(DataPath("ours.dif").c_str()), SprFileFactory::NotThisFormat);
}

}  // namespace
