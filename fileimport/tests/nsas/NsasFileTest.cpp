// NSAS spectra against the fixtures of reference/make_nsas_fixtures.py.
#include <gtest/gtest.h>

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
