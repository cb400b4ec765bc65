// NSAS spectra against the fixtures of reference/make_nsas_fixtures.py.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/nsas/NsasFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::DataPath;

int ReadNsas(const std::string& name, MemorySpreadsheetData& table, std::string* error = nullptr) {
  importtest::ReadSteps<NsasFile> steps;
  steps.sink = &table;
  steps.negativeSize = importtest::NegativeSize::ReaderStatus;
  steps.statusAfterRead = true;
  steps.close = true;
  const auto read = importtest::ReadAsFrontEnd(DataPath("nsas/" + name), steps);
  if (error) *error = read->error;
  return read->status;
}

}  // namespace

TEST(NsasFile, SpectraFromTheFormatTablesGiveTheExpectedCells) {
  for (const char* name : {"shared", "points32", "past_grid", "nonames"}) {
    SCOPED_TRACE(name);
    MemorySpreadsheetData table;
    std::string error;
    ASSERT_EQ(ReadNsas(std::string(name) + ".da", table, &error), 0) << error;
    importtest::ExpectSameCells(table, importtest::ReadExpectedCells(std::string("nsas/") + name + ".cells"));
  }
  MemorySpreadsheetData shared;
  ASSERT_EQ(ReadNsas("shared.da", shared), 0);
  EXPECT_EQ(shared.GetNumberOfColumns(), 10 + 7) << "grid, four leading columns, three constituents";
  EXPECT_EQ(shared.Text(15, 2), "Protein");
  EXPECT_EQ(shared.Text(5, 4), "") << "the later-starting spectrum leaves its first grid columns empty";
  MemorySpreadsheetData nonames;
  ASSERT_EQ(ReadNsas("nonames.da", nonames), 0);
  EXPECT_EQ(nonames.Text(15, 2), "");
  EXPECT_EQ(nonames.Text(15, 3), "1");
}

TEST(NsasFile, DamagedFilesGiveTheirStatus) {
  struct Case {
    const char* name;
    int status;
    const char* error;
  };
  for (const Case& c : {Case{"no_points.da", 1283, "Spectra header in DA-file is corrupt! Spectra header contains corrupt"},
                        Case{"other_step.da", 1284, "doesn't match earlier read spectra"},
                        Case{"many_constituents.da", 1283, "starting, ending wavelength"},
                        Case{"badcn.da", 1291, "CN-file corrupt! File size do not match"},
                        Case{"missing.da", 1280, "Failed to open stream for reading."}}) {
    SCOPED_TRACE(c.name);
    MemorySpreadsheetData table;
    std::string error;
    EXPECT_EQ(ReadNsas(c.name, table, &error), c.status);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }

  importtest::TempFolder folder;
  std::ifstream in(DataPath("nsas/points32.da"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [cut, status] : std::vector<std::pair<std::size_t, int>>{{256 + 40, 1282}, {256 + 200, 1286}}) {
    SCOPED_TRACE(cut);
    const std::string path = folder.Write("cut.da", whole.substr(0, cut));
    NsasFile reader;
    ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
    EXPECT_EQ(reader.GetNumRows(), -1);
    EXPECT_EQ(reader.GetStatus(), status);
  }
  const std::string empty = folder.Write("empty.da", "");
  NsasFile reader;
  ASSERT_EQ(reader.Open(true, empty.c_str(), nullptr), 0);
  EXPECT_EQ(reader.GetNumRows(), 0);
  EXPECT_EQ(reader.GetNumCols(), 0);
  NsasFile writer;
  EXPECT_EQ(writer.Open(false, empty.c_str(), nullptr), 3);
}

namespace {

// One spectrum record: the 80-byte header with n points from first to end,
// the 48 filler bytes and the points padded to the next 128 bytes.
std::string NsasRecord(std::int16_t points, std::int16_t first, std::int16_t end, std::int16_t constituents) {
  std::string record(128, '\0');
  auto put = [&record](std::size_t at, std::int16_t value) {
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  put(0, 7);
  put(2, 1);
  record.replace(4, 4, "leaf");
  put(14, points);
  put(16, first);
  put(18, end);
  put(30, constituents);
  const int count = points > 0 ? points : 0;
  std::string values(static_cast<std::size_t>((4 * count + 127) / 128 * 128), '\0');
  for (int j = 0; j < count; ++j) {
    const float v = 0.5f + static_cast<float>(j);
    std::memcpy(&values[static_cast<std::size_t>(4 * j)], &v, 4);
  }
  return record + values;
}

}  // namespace

// The header's axis must be a real one: a first wavelength above 0, an end
// beyond the first and a positive number of points; anything else is
// refused with 1283 and the text about the header, whatever the spectrum
// holds.
TEST(NsasFile, AHeaderWithoutARealAxisIsRefused) {
  importtest::TempFolder folder;
  const char* corrupt = "Spectra header in DA-file is corrupt! Spectra header contains corrupt information about "
                        "starting, ending wavelength, or number of data points.";
  struct Case {
    const char* what;
    std::int16_t points, first, end, constituents;
    int status;
  };
  for (const Case& c : {Case{"first wavelength 0", 4, 0, 1000, 0, 1283}, Case{"negative first", 4, -100, 1000, 0, 1283},
                        Case{"end below the first", 4, 1000, 400, 0, 1283},
                        Case{"end on the first", 4, 400, 400, 0, 1283}, Case{"negative points", -3, 400, 1000, 0, 1283},
                        Case{"negative constituents", 4, 400, 1200, -1, 1283},
                        Case{"a real axis", 4, 400, 1200, 0, 0}}) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("axis.da", NsasRecord(c.points, c.first, c.end, c.constituents));
    NsasFile reader;
    ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
    if (c.status != 0) {
      EXPECT_EQ(reader.GetNumRows(), -1);
      EXPECT_EQ(reader.GetStatus(), c.status);
      char text[256];
      reader.GetErrorMessage(text, sizeof text);
      EXPECT_STREQ(text, corrupt);
      continue;
    }
    // Step (1200 - 400) / 4 = 200, last point 1000: grid 400, 600, 800,
    // 1000 beside the four leading columns.
    EXPECT_EQ(reader.GetNumRows(), 3);
    EXPECT_EQ(reader.GetNumCols(), 8);
    MemorySpreadsheetData table(8, 3);
    EXPECT_EQ(reader.Read(&table), 0);
    EXPECT_EQ(table.Text(5, 2), "w400");
    EXPECT_EQ(table.Text(8, 2), "w1000");
    EXPECT_EQ(table.Text(3, 3), "leaf");
    EXPECT_EQ(table.Text(8, 3), "3.5");
  }
}
