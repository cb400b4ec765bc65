// Brimrose spectra files made by the test from the format's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/brimrose/BrimroseFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

// Writes into bytes the string already holds, since operator[] does not grow it: at + count must
// lie within the string. The lowest byte goes first, so 100 in two bytes becomes 0x64 0x00, and
// bits above count bytes are dropped.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Copies the bit pattern rather than converting the number, so a float can go through the integer
// writer; a cast would store 1100 as an integer.
std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// N spectra of P points; spectrum s point k is s + k / 4, time stamps
// 0, 86400, ...
std::string BrimroseBytes(std::uint32_t signature, int spectra, int points, float first = 1100.0f,
                          float step = 2.5f) {
  std::string bytes(512, '\0');
  PutLittleEndian(bytes, 0, signature, 4);
  // The first wavelength and the step sit at odd offsets, 29 and 37, which is why the header is
  // filled byte by byte and not through a struct.
  PutLittleEndian(bytes, 29, FloatBits(first), 4);
  PutLittleEndian(bytes, 37, FloatBits(step), 4);
  PutLittleEndian(bytes, 41, static_cast<std::uint32_t>(points), 2);
  PutLittleEndian(bytes, 45, static_cast<std::uint32_t>(spectra), 2);
  for (int s = 1; s <= spectra; ++s) {
    // Each record is a sub header of 128 bytes and four bytes per point. Three spectra of 100
    // points give 512 + 3 * 528 = 2096 bytes.
    std::string record(128 + 4 * points, '\0');
    PutLittleEndian(record, 0, static_cast<std::uint32_t>((s - 1) * 86400), 4);
    for (int k = 0; k < points; ++k) PutLittleEndian(record, 128 + 4 * k, FloatBits(s + k / 4.0f), 4);
    bytes += record;
  }
  return bytes;
}

using BrimroseRead = importtest::ReadResult;

void ReadBrimrose(const std::string& path, BrimroseRead& result) {
  BrimroseFile reader;
  importtest::ReadSteps<BrimroseFile> steps;
  steps.negativeSize = importtest::NegativeSize::ReaderStatus;
  steps.statusAfterRead = true;
  steps.close = true;
  importtest::ReadAsFrontEnd(reader, path, result, steps);
}

// Sets TZ for its lifetime.
class ZoneForTest {
public:
  // Changes the environment of the whole process, so two of these must be nested and not overlap.
  // The old value is copied into a string because setenv may invalidate the pointer getenv
  // returned.
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ before the reader turns time stamps into local dates.
    tzset();
  }
  ~ZoneForTest() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  // Kept apart from old_ because a TZ that was set but empty must come back as set, and one that
  // was absent must be removed.
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(BrimroseFile, SignaturesSizeNamesAndValues) {
  importtest::TempFolder folder;
  for (const std::uint32_t signature : {0x0D0C10FFu, 0x0BA7133Cu}) {
    SCOPED_TRACE(signature);
    const std::string path = folder.Write("s.dat", BrimroseBytes(signature, 3, 100));
    EXPECT_TRUE(BrimroseFile::IsBrimroseFile(path.c_str()));
    BrimroseFileFactory factory;
    EXPECT_EQ(factory.IsMyKindOfFile(path.c_str()), SprFileFactory::Certainly);
    BrimroseRead result;
    {
      // The inner block puts the old zone back before the checks, also when one of the ASSERTs
      // leaves the test early.
      ZoneForTest zone("UTC");
      ReadBrimrose(path, result);
    }
    ASSERT_EQ(result.status, 0);
    // Sample number, date and 100 points make 102 columns; the row of names and three spectra make
    // 4 rows.
    EXPECT_EQ(result.columns, 102);
    EXPECT_EQ(result.rows, 4);
    MemorySpreadsheetData& table = result.table;
    EXPECT_EQ(table.Text(1, 1), "SampleNo");
    EXPECT_EQ(table.Text(2, 1), "DateTime");
    EXPECT_EQ(table.Text(3, 1), "w1100");
    EXPECT_EQ(table.Text(4, 1), "w1102") << "1102.5 rounds to even";
    EXPECT_EQ(table.Text(5, 1), "w1105");
    // Point 99 lies at 1100 + 99 * 2.5 = 1347.5, which rounds to the even 1348.
    EXPECT_EQ(table.Text(102, 1), "w1348");
    EXPECT_EQ(table.Text(1, 4), "3");
    EXPECT_EQ(table.Text(2, 2), "1970-01-01/00:00:00");
    EXPECT_EQ(table.Text(2, 3), "1970-01-02/00:00:00");
    EXPECT_EQ(table.Text(3, 2), "1");
    EXPECT_EQ(table.Text(4, 3), "2.25");
    // Spectrum 3, point 99: 3 + 99 / 4 = 27.75.
    EXPECT_EQ(table.Text(102, 4), "27.75");
  }
  const std::string path = folder.Write("z.dat", BrimroseBytes(0x0D0C10FF, 1, 2));
  BrimroseRead eastern;
  {
    // EST5 lies five hours behind UTC, so time stamp 0 falls on the evening before.
    ZoneForTest zone("EST5");
    ReadBrimrose(path, eastern);
  }
  ASSERT_EQ(eastern.status, 0);
  EXPECT_EQ(eastern.table.Text(2, 2), "1969-12-31/19:00:00");

  const std::string none = folder.Write("none.dat", BrimroseBytes(0x0D0C10FF, 0, 7));
  BrimroseRead empty;
  ReadBrimrose(none, empty);
  EXPECT_EQ(empty.status, 0);
  // With no spectra there is not even a row of names, and the column count is the bare number of
  // points, without the two columns added above.
  EXPECT_EQ(empty.rows, 0);
  EXPECT_EQ(empty.columns, 7);
}

TEST(BrimroseFile, CutAndForeignFilesGiveTheirStatus) {
  importtest::TempFolder folder;
  const std::string whole = BrimroseBytes(0x0BA7133C, 3, 100);
  // Start of the third record, 512 + 2 * 528 = 1568. Cutting within the next 128 bytes gives 2819,
  // cutting one byte before the end of the values gives 2820.
  const std::size_t lastRecord = 512 + 2 * (128 + 400);
  // A cut file is sized from its header as a whole one is; the read fails
  // where it meets the record the file does not hold whole, after the
  // records before it were set.
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    bool recognised;
    int rows, columns;  // the size the reader gives; -1 when it cannot
    int rowsRead;       // the last row that holds a spectrum's number
  };
  // The last case overwrites the six bytes from 41 so that both counts read 65535, which gives
  // 65535 + 2 columns and 65535 + 1 rows. The length 6 is passed because the text holds zero
  // bytes.
  const std::vector<Case> cases = {
      {"inside the last sub header", whole.substr(0, lastRecord + 100), 2819, true, 4, 102, 3},
      {"at the last record", whole.substr(0, lastRecord), 2819, true, 4, 102, 3},
      {"inside the last values", whole.substr(0, lastRecord + 128 + 399), 2820, true, 4, 102, 3},
      {"short main header", whole.substr(0, 300), 2818, false, -1, -1, 0},
      {"no signature", std::string(1024, 'x'), 2822, false, 0, 0, 0},
      {"huge counts", BrimroseBytes(0x0D0C10FF, 0, 0).replace(41, 6, "\xFF\xFF\0\0\xFF\xFF", 6), 2819, true, 65536,
       65537, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("cut.dat", c.bytes);
    EXPECT_EQ(BrimroseFile::IsBrimroseFile(path.c_str()), c.recognised);
    BrimroseRead result;
    ReadBrimrose(path, result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.rows, c.rows);
    EXPECT_EQ(result.columns, c.columns);
    const MemorySpreadsheetData& table = result.table;
    for (int row = 2; row <= c.rowsRead; ++row) EXPECT_EQ(table.Text(1, row), std::to_string(row - 1));
    // The row after the last good one must be blank. For rowsRead 0 that is row 1, so not even the
    // names were set; for 3 it is the row of the spectrum that was cut.
    EXPECT_EQ(table.Text(1, c.rowsRead + 1), "");
  }
  BrimroseRead missing;
  ReadBrimrose((folder.Path() / "missing.dat").string(), missing);
  EXPECT_EQ(missing.status, 2816);
  BrimroseFile reader;
  char text[128];
  EXPECT_EQ(reader.Open(false, "x.dat", nullptr), 3);
  // A size of 20 leaves room for 19 characters and the terminator, so the message ends in the
  // middle of a word.
  reader.GetErrorMessage(text, 20);
  EXPECT_EQ(std::string(text), "Tried to write to t");
}
