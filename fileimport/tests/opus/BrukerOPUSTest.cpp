// The Bruker OPUS reader over files that reference/make_opus_fixtures.py
// wrote from the format's layout, and damaged copies made here.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/opus/BrukerOPUS.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::DataPath;
using importtest::FileBuffer;
using importtest::ScriptedImportUi;
using importtest::TempFolder;

constexpr int kOpusYes = 6;
constexpr int kOpusNo = 7;

std::string OpusFolder() { return importtest::fs::path(DataPath("opus/opus_a.0")).parent_path().string(); }

std::string OpusFiles(const std::vector<std::string>& names) {
  return names.size() == 1 ? FileBuffer(OpusFolder() + "/" + names[0]) : FileBuffer(OpusFolder(), names);
}

std::unique_ptr<importtest::ReadResult> ReadOpus(const std::string& buffer) {
  return importtest::ReadAsFrontEnd<BrukerOPUS>(buffer);
}

std::string OpusBytes(const std::string& name) {
  std::ifstream in(DataPath("opus/" + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BrukerOPUS, TwoSpectraWithTheirAxisRow) {
  ScriptedImportUi ui;
  ui.messageAnswer = kOpusYes;
  const auto read = ReadOpus(OpusFiles({"opus_a.0", "opus_b.0"}));
  ASSERT_EQ(read->status, 0) << read->error;
  const MemorySpreadsheetData& t = read->table;
  ASSERT_EQ(read->table.GetNumberOfColumns(), 1029);
  ASSERT_EQ(read->table.GetNumberOfRows(), 4);
  EXPECT_EQ(t.Text(1, 1), "File Name");
  EXPECT_EQ(t.Text(5, 1), "Time");
  EXPECT_EQ(t.Text(6, 1), "Var_1");
  EXPECT_EQ(t.Text(1029, 1), "Var_1024");
  EXPECT_EQ(t.Text(1, 2), "Wavenumber cm-1");
  EXPECT_EQ(read->table.GetFloatData(6, 2), 4000.0f);
  EXPECT_EQ(read->table.GetFloatData(1029, 2), 400.0f);
  EXPECT_EQ(t.Text(1, 3), "opus_a.0");
  EXPECT_EQ(t.Text(2, 3), "Aspirin");
  EXPECT_EQ(t.Text(3, 3), "Powder");
  EXPECT_EQ(t.Text(4, 3), "17/12/2026");
  EXPECT_EQ(t.Text(5, 3), "12:00:00");
  // Stored k / 4, scaled by 2.
  EXPECT_EQ(read->table.GetFloatData(6 + 10, 3), 5.0f);
  EXPECT_EQ(t.Text(2, 4), "Ibuprofen");
  // The start values differ: the user was asked, with both files listed.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("File: opus_a.0; first X value: 4000; last X value: 400\n"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("File: opus_b.0; first X value: 3999;"), std::string::npos);
}

TEST(BrukerOPUS, NoToDifferingRangesCancels) {
  ScriptedImportUi ui;
  ui.messageAnswer = kOpusNo;
  const auto read = ReadOpus(OpusFiles({"opus_a.0", "opus_b.0"}));
  EXPECT_EQ(read->status, SpreadsheetFile::StatusAbortedByUser);
  EXPECT_EQ(read->error, "Import canceled.");
  // Values within the comparison's tolerance ask nothing; an unknown unit
  // code stands as it is.
  ScriptedImportUi quiet;
  const auto same = ReadOpus(OpusFiles({"opus_c.0", "opus_a.0"}));
  ASSERT_EQ(same->status, 0) << same->error;
  EXPECT_TRUE(quiet.messages.empty());
  EXPECT_EQ(same->table.Text(1, 2), "XYZ");
}

TEST(BrukerOPUS, FailuresNameTheirFile) {
  ScriptedImportUi ui;
  struct Case {
    std::vector<std::string> files;
    std::string text;
  } cases[] = {
      {{"opus_a.0", "opus_2048.0"},
       "Not all files have the same number of x-values.\n\nThe file opus_a.0 has 1024 values but the file "
       "opus_2048.0 has 2048."},
      {{"opus_single_channel.0"}, "Could not find any data in '" + OpusFolder() +
                                      "/opus_single_channel.0'. Import aborted.\n\n(Sample and reference data cannot "
                                      "be imported.) "},
      {{"opus_int32.0"}, OpusFolder() + "/opus_int32.0: The Bruker OPUS File import does currently not support files "
                                        "where data has not been saved as 'REAL32'. Import aborted."},
      {{"opus_short.0"}, "A corrupt header block was found in the file '" + OpusFolder() +
                             "/opus_short.0'. Import aborted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.back());
    const auto read = ReadOpus(OpusFiles(c.files));
    EXPECT_EQ(read->status, BrukerOPUS::StatusFailed);
    EXPECT_EQ(read->error, c.text);
  }
  EXPECT_TRUE(ui.messages.empty());
  BrukerOPUS writer;
  EXPECT_EQ(writer.Open(false, OpusFiles({"opus_a.0"}).c_str(), nullptr), SpreadsheetFile::StatusWrongMode);
  char text[256];
  writer.GetErrorMessage(text, sizeof text);
  EXPECT_STREQ(text, "Tried to write to the file when it was opened for reading or vice versa.");
}

TEST(BrukerOPUS, HostileDirectoriesAndBlocksGiveAStatusQuickly) {
  TempFolder folder;
  const std::string good = OpusBytes("opus_a.0");
  std::string manyEntries = good;
  std::memset(&manyEntries[20], 0xFF, 4);  // 2^32 - 1 directory entries
  std::string dataBeyond = good;
  // The data block's offset (third entry) past the end of the file.
  std::memset(&dataBeyond[24 + 24 + 8], 0x7F, 4);
  std::string negativeSize = good;
  // The first parameter of the first block claims -1 words.
  const std::uint32_t firstBlock = static_cast<unsigned char>(good[24 + 8]) | static_cast<unsigned char>(good[24 + 9]) << 8;
  negativeSize[firstBlock + 6] = negativeSize[firstBlock + 7] = static_cast<char>(0xFF);
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    const char* text;
  } cases[] = {
      {"2^32 - 1 entries", manyEntries, 0, ""},
      {"data beyond the file", dataBeyond, BrukerOPUS::StatusFailed, "seems to be corrupt."},
      {"truncated data", good.substr(0, good.size() - 100), BrukerOPUS::StatusFailed, "seems to be corrupt."},
      {"negative parameter size", negativeSize, BrukerOPUS::StatusFailed, "A corrupt data status block"},
      {"directory beyond the file", good.substr(0, 30), BrukerOPUS::StatusFailed, "Could not find any data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadOpus(FileBuffer(folder.Write("h.0", c.bytes)));
    EXPECT_EQ(read->status, c.status) << read->error;
    EXPECT_NE(read->error.find(c.text), std::string::npos) << read->error;
  }
}

TEST(BrukerOPUS, FactoryAnswersByTheMagicBytesOfEveryFile) {
  SprFileFactory* factory = SprFileFactory::GetFactory(4);
  ASSERT_NE(factory, nullptr);
  EXPECT_STREQ(SprFileFactory::GetFormatInfo(4)->name, "Bruker OPUS File");
  EXPECT_EQ(factory->IsMyKindOfFile(OpusFiles({"opus_a.0", "opus_b.0"}).c_str()), SprFileFactory::Certainly);
  EXPECT_EQ(factory->IsMyKindOfFile(OpusFiles({"opus_a.0", "not_opus.0"}).c_str()), SprFileFactory::Likely);
  EXPECT_EQ(factory->IsMyKindOfFile(OpusFiles({"not_opus.0"}).c_str()), SprFileFactory::NotThisFormat);
  std::unique_ptr<SpreadsheetFile> reader(factory->NewSpreadsheetFile());
  EXPECT_NE(dynamic_cast<BrukerOPUS*>(reader.get()), nullptr);
}

}  // namespace

// The x unit's name in the axis row: the five known codes by their names,
// compared case-sensitively; any other code as it stands.
TEST(BrukerOPUS, UnitCodesNameTheAxis) {
  const std::pair<const char*, const char*> cases[] = {
      {"WN", "Wavenumber cm-1"}, {"MI", "Micron"}, {"LGW", "Log Wavenumber"}, {"MIN", "Minutes"},
      {"PNT", "Points"},         {"wn", "wn"},     {"NM", "NM"},             {"", ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(BrukerOPUS::UnitName(code), name) << code;
}
