// Lotus 1-2-3 worksheets: cells by record type within the RANGE, the
// refused later formats and the damaged record streams.
#include <gtest/gtest.h>

#include <string>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/lotus/LotusFile.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/classlib/AppModule.h"

namespace {

using importtest::DataPath;
using importtest::TempFolder;

std::string LotusPath(const std::string& name) { return DataPath("excel/" + name); }

// ReadInto opens, sizes and reads in the front end's order. Where a count is negative it returns
// the reader's own status instead of -1, so a failure while sizing can still be compared with a
// LotusFile status constant.
int ReadLotus(LotusFile& reader, const std::string& path, MemorySpreadsheetData& table) {
  return importtest::ReadInto(reader, path, table);
}

TEST(LotusFile, CellsWithinTheRange) {
  LotusFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadLotus(reader, LotusPath("range.wk1"), table), 0);
  EXPECT_EQ(reader.GetNumCols(), 3);  // A1:C10
  EXPECT_EQ(reader.GetNumRows(), 10);
  EXPECT_FLOAT_EQ(table.GetFloatData(1, 1), -5.0f);
  EXPECT_FLOAT_EQ(table.GetFloatData(2, 1), 1.25f);
  EXPECT_EQ(table.Text(3, 1), "abc");  // without its prefix
  EXPECT_EQ(table.Text(1, 2), "centred");
  EXPECT_FLOAT_EQ(table.GetFloatData(2, 2), 2.5f);
  // A formula whose value is a NaN or an infinity: an empty text.
  EXPECT_EQ(table.Text(3, 2), "");
  EXPECT_EQ(table.Text(1, 3), "");
  // The last corner of the range, C10, shows that rows up to the end are stored, including those
  // after the rows without numbers.
  EXPECT_FLOAT_EQ(table.GetFloatData(3, 10), 10.0f);
  EXPECT_EQ(table.GetNumberOfColumns(), 3);  // the cell in column D was not stored
}

TEST(LotusFile, FormatsAndDamage) {
  // The WK3 message contains the application name, so it must be set before that text is
  // requested.
  OvSetAppName("Ozmira");
  TempFolder folder;
  // Each message is only a part to be found in the full text. An empty one matches anything, so
  // for the Symphony file only the status is really checked.
  const struct {
    std::string path;
    int status;
    const char* message;
  } cases[] = {
      {LotusPath("symphony.wrk"), 0, ""},
      {LotusPath("v3.wk3"), LotusFile::StatusWK3,
       "The file is a Lotus version 3.0 (WK3) file.  However, Ozmira does only support the following Lotus "
       "formats:\r\n\r\nLotus 1-2-3 version 1.A (WKS)\r\nLotus 1-2-3 version 2.0-2.2 (WK1)\r\nSymphony file 1.0/1.01 "
       "(WRK) and\r\nSymphony file 1.1/1.2/2.0 (WR1)."},
      {LotusPath("long404.wks"), LotusFile::StatusUnknownVersion, "unrecognized Lotus 1-2-3 version format."},
      {folder.Write("text.wks", "name,value\n"), LotusFile::StatusNotLotus, "not seem to be a valid Lotus"},
      {(folder.Path() / "missing.wk1").string(), LotusFile::StatusOpenFailed, "Unable to open file."},
      {LotusPath("norange.wk1"), LotusFile::StatusNoRange, "establish the size of the dataset"},
      {LotusPath("noeof.wk1"), LotusFile::StatusUnexpectedEnd, "Found unexpected EOF"},
      {LotusPath("type300.wk1"), LotusFile::StatusCorruptRecord, "A corrupt data record was found."},
      {LotusPath("long.wk1"), LotusFile::StatusCorruptRecord, "A corrupt data record was found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A new reader and table for each case keep a status or cells from one file out of the next.
    LotusFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadLotus(reader, c.path, table), c.status);
    // Must hold the whole WK3 text, the longest here, since that case looks for its full wording.
    char message[1024];
    reader.GetErrorMessage(message, sizeof message);
    EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
    // Cells stored before the damage stay.
    if (c.status == LotusFile::StatusUnexpectedEnd) {
      EXPECT_FLOAT_EQ(table.GetFloatData(3, 10), 10.0f);
    }
  }
  LotusFile writer;
  // The file is a valid worksheet that reads with status 0 above, so the 3 comes from asking to
  // write, not from the content.
  EXPECT_EQ(writer.Open(false, LotusPath("range.wk1").c_str(), nullptr), 3);
}

}  // namespace
