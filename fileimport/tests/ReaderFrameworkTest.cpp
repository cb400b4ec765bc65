// The reader base, the open options, the data interfaces and the format
// registry of this library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/ImportPluginExports.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SAReadBrooksideData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/brookside/BrooksideXML.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "utilities/typedstream/StreamWriter.h"

namespace {

// A reader that only answers a given status.
class StatusOnlyReader : public SpreadsheetFile {
public:
  // Sets the base class's status directly, so a test can put the reader into any state without a
  // file.
  explicit StatusOnlyReader(int status) { m_nStatus = status; }
  // Passes straight on to the base class, so the texts checked below are the base's own.
  void GetErrorMessage(char* buffer, unsigned size) override { SpreadsheetFile::GetErrorMessage(buffer, size); }
  int Open(bool, const char*, OvImportOpenOptions*) override { return m_nStatus; }
  int Read(ReadSpreadSheetData*) override { return m_nStatus; }

protected:
  // A nonzero answer here is what makes the base report a column or row count of -1.
  int EstablishSize() override { return m_nStatus; }
};

// The size includes the terminating zero: with 10, nine characters of the text remain, "This
// func", and with 1 there is room only for the terminator. Status 7 gets the general text, and
// status 0 an empty one.
TEST(ReaderBase, ErrorTextsAreCutToTheBufferAndTerminated) {
  struct Case {
    int status;
    unsigned size;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {1, 10, "This func"},
           {1, 200, "This function is not implemented for this file format."},
           {4, 200, "AbortedByUser"},
           {7, 200, "No further information available."},
           {0, 200, ""},
           {2, 1, ""},
       }) {
    SCOPED_TRACE(c.status);
    StatusOnlyReader reader(c.status);
    char buffer[256];
    // The fill makes a write past the given size visible: the byte at index size must still be
    // 'x'. For that, each size in the table must be below 256.
    std::memset(buffer, 'x', sizeof buffer);
    reader.GetErrorMessage(buffer, c.size);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.size], 'x') << "wrote beyond the buffer";
  }
}

TEST(ReaderBase, SizeFailureAnswersMinusOneAndWriteIsNotImplemented) {
  StatusOnlyReader reader(2);
  EXPECT_EQ(reader.GetNumCols(), -1);
  EXPECT_EQ(reader.GetNumRows(), -1);
  StatusOnlyReader writer(0);
  // StatusOnlyReader does not override Write, so the base answers. It returns 1, the "not
  // implemented" status, and also stores it, which is why GetStatus and operator! then report
  // failure on a reader that started with 0.
  EXPECT_EQ(writer.Write(nullptr), 1);
  EXPECT_EQ(writer.GetStatus(), 1);
  EXPECT_EQ(!writer, 1);
}

// Source and destination are the same record, so the old pointer has to be read before it is
// replaced. Afterwards the record holds a new block, and the local array still belongs to the
// test.
TEST(OpenOptions, CopyOntoItselfGivesAFreshPrivateCopy) {
  unsigned char bytes[] = {1, 0, ';', 1};
  OvImportOpenOptions options{4, bytes};
  SpreadsheetOpenOptions::CopyOpenOptions(&options, &options);
  ASSERT_NE(options.bytes, bytes);
  EXPECT_EQ(options.length, 4);
  EXPECT_EQ(std::memcmp(options.bytes, bytes, 4), 0);
  // Works on the copied block, not on the local array, which must not be freed. It also resets
  // length and pointer, leaving the record empty.
  SpreadsheetOpenOptions::FreeOpenOptions(&options);
  EXPECT_EQ(options.length, 0);
  EXPECT_EQ(options.bytes, nullptr);

  OvImportOpenOptions empty{0, nullptr};
  // Copying an empty record allocates nothing visible: the pointer stays null and the length 0.
  SpreadsheetOpenOptions::CopyOpenOptions(&empty, &empty);
  EXPECT_EQ(empty.bytes, nullptr);
  EXPECT_EQ(empty.length, 0);
}

TEST(OpenOptions, StreamRoundTripAndEmptyHolder) {
  unsigned char bytes[] = {1, 0, '\t', 0, 0xFF};
  const OvImportOpenOptions options{5, bytes};
  SpreadsheetOpenOptions held(&options);
  std::stringstream stream;
  StreamWriter writer(stream);
  held.Write(writer);
  // A second, empty record follows the first in the same stream. Reading it back correctly
  // requires that the first read consumes exactly its own bytes.
  SpreadsheetOpenOptions().Write(writer);
  StreamReader reader(stream);
  SpreadsheetOpenOptions back(reader);
  const OvImportOpenOptions* read = back;
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->length, 5);
  EXPECT_EQ(std::memcmp(read->bytes, bytes, 5), 0);
  SpreadsheetOpenOptions none(reader);
  EXPECT_EQ(static_cast<const OvImportOpenOptions*>(none), nullptr);
  // The full record takes one byte for the flag, four for the length and five of data; the empty
  // one takes a single flag byte, 11 in all.
  EXPECT_EQ(stream.str().size(), 1u + 4u + 5u + 1u) << "an empty holder writes a single false";

  SpreadsheetOpenOptions copy;
  copy = back;
  // Releasing the old bytes before copying would destroy the source here, because both are the
  // same. The length of 5 afterwards shows that the content survived.
  copy = static_cast<const OvImportOpenOptions*>(copy);  // the same pointer: kept
  ASSERT_NE(static_cast<const OvImportOpenOptions*>(copy), nullptr);
  EXPECT_EQ(static_cast<const OvImportOpenOptions*>(copy)->length, 5);
}

TEST(OpenOptions, AStoredLengthBeyondTheBoundIsRefused) {
  std::stringstream stream;
  StreamWriter writer(stream);
  // Builds the record by hand. The true flag is needed to make the holder go on to the length; a
  // false one would mean an empty holder, and -5 would not be looked at.
  writer.WriteBool(true);
  writer.WriteInt32(-5);
  StreamReader reader(stream);
  EXPECT_THROW(SpreadsheetOpenOptions{reader}, StreamException);
}

TEST(DataInterfaces, NumericOverloadsReachTheFloatCellAndRowsFollowInOrder) {
  MemorySpreadsheetData table(4, 2);
  table.Set(1, 1, 7);
  // A float cannot hold this number exactly; the nearest is 123456792. The expected literal is
  // rounded the same way, so the comparison holds.
  table.Set(2, 1, static_cast<std::int64_t>(123456789));
  table.Set(3, 1, 2.5);
  // Text with a decimal comma counts as a number and reads back as 12.5, while "text" stays a
  // string and counts as missing.
  table.Set(4, 1, "12,5");
  table.Set(1, 2, "text");
  EXPECT_FLOAT_EQ(table.GetFloatData(1, 1), 7.0f);
  EXPECT_FLOAT_EQ(table.GetFloatData(2, 1), 123456789.0f);
  EXPECT_FLOAT_EQ(table.GetFloatData(3, 1), 2.5f);
  EXPECT_FLOAT_EQ(table.GetFloatData(4, 1), 12.5f);
  EXPECT_TRUE(table.IsString(1, 2));
  EXPECT_TRUE(table.IsMisVal(1, 2));
  EXPECT_TRUE(table.IsMisVal(2, 2)) << "an empty cell is missing";
  EXPECT_EQ(table.GetNextRow(0), 1);
  // The next row is simply the given one plus 1, even past the table's two rows, so a caller must
  // stop at its own last row.
  EXPECT_EQ(table.GetNextRow(5), 6);
  table.Set(9, 9, "outside");  // ignored, not written beyond the table
  EXPECT_EQ(table.GetNumberOfColumns(), 4);
}

// The order is part of the contract, since formats are addressed by position: DetectFormat answers
// 6 for CSV, for example. Inserting or moving a format shifts the numbers after it.
TEST(FormatRegistry, NineteenFormatsInTheirFixedOrder) {
  const std::vector<std::string> names = {
      "Brimrose File", "Brookside File", "Brookside Ver. 2.6 XML File", "Bruker OPUS File", "HPLC ChemStation File",
      "CSV File", "DIF File(OEM)", "Excel2007 File", "Excel File", "GalacticSPC File", "JCAMP-DX File",
      "Lotus 1-2-3 File", "Matlab File", "Pemlo File", "NetCDF Files", "NSAS File", "Text File", "Thermo SIEVE File",
      "Unscrambler File"};
  ASSERT_EQ(SprFileFactory::GetFormatCount(), 19);
  // The exported function and the factory list must agree on the count, as hosts see only the
  // exported one.
  ASSERT_EQ(OvImportSizeFileFormatsSupported(), 19);
  for (int position = 1; position <= 19; ++position) {
    const OvImportFileFormatInfo* info = OvImportGetFileFormatInfo(position);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, names[static_cast<std::size_t>(position - 1)]);
    EXPECT_TRUE(info->canRead);
  }
  // Positions run from 1 to 19; those just outside on either side give null.
  EXPECT_EQ(SprFileFactory::GetFormatInfo(0), nullptr);
  EXPECT_EQ(SprFileFactory::GetFormatInfo(20), nullptr);

  const OvImportFileFormatInfo* text = SprFileFactory::GetFormatInfo(17);
  EXPECT_STREQ(text->readFilter, "Text Files (*.txt; *.dat)");
  EXPECT_STREQ(text->writeFilter, "Text File (*.txt)");
  EXPECT_EQ(text->extensionCount, 3);
  EXPECT_STREQ(text->extensions, ".txt");
  // The extensions lie one after another in a single buffer, each ended by a zero. Four characters
  // and the zero make 5, so the second starts at offset 5 and the third at 10.
  EXPECT_STREQ(text->extensions + 5, ".dat");
  EXPECT_STREQ(text->extensions + 10, ".tsv");
  // Packs the five flags into one string to compare them together. The values are the numbers 0
  // and 1, not the digit characters.
  EXPECT_EQ(std::string({text->canWrite, text->canRead, text->multipleFiles, text->rowWise, text->fifthFlag}),
            std::string({1, 1, 0, 1, 1}));
  const OvImportFileFormatInfo* csv = SprFileFactory::GetFormatInfo(6);
  EXPECT_EQ(csv->writeFilter, nullptr);
  EXPECT_EQ(std::string({csv->canWrite, csv->canRead, csv->multipleFiles, csv->rowWise, csv->fifthFlag}),
            std::string({0, 1, 0, 1, 1}));
  const OvImportFileFormatInfo* matlab = SprFileFactory::GetFormatInfo(13);
  EXPECT_EQ(matlab->rowWise, 0);
  EXPECT_EQ(matlab->canWrite, 1);
  // A write filter without the write flag.
  EXPECT_STREQ(SprFileFactory::GetFormatInfo(18)->writeFilter, "Thermo SIEVE File (*.txt)");
  // Whether a format can be written is decided by this flag; a write filter alone does not mean
  // that it can.
  EXPECT_EQ(SprFileFactory::GetFormatInfo(18)->canWrite, 0);
}

// A factory a caller makes on its own (a reader's test of a file) comes
// after the table, whether it is the first factory of the process or not,
// and leaves the list with its own end: the formats keep their positions,
// and no record is left of a factory that is gone.
TEST(FormatRegistry, AFactoryMadeOnItsOwnComesAfterTheTableAndLeavesWithIt) {
  // The local factory lives only until the lambda returns, and the checks run while it is alive.
  // Position 3 must still be the table's factory and not the new one, although both handle the
  // same format.
  const auto ownFactoryLastOfTwenty = [] {
    BrooksideXMLFactory own;
    return SprFileFactory::GetFormatCount() == 20 && SprFileFactory::GetFactory(20) == &own &&
           std::string(SprFileFactory::GetFormatInfo(3)->name) == "Brookside Ver. 2.6 XML File" &&
           SprFileFactory::GetFactory(3) != &own &&
           std::string(SprFileFactory::GetFormatInfo(13)->name) == "Matlab File";
  };
  // In a process of its own, where the own factory is the first one made
  // (the death test's "threadsafe" style starts the program afresh).
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The left side of && runs first, so the count of 19 is taken after the local factory is gone.
  // Exit code 0 stands for success in the child process.
  EXPECT_EXIT(std::exit(ownFactoryLastOfTwenty() && SprFileFactory::GetFormatCount() == 19 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  // The style is a global setting, so it is put back for the tests that run later.
  GTEST_FLAG_SET(death_test_style, style);
  EXPECT_TRUE(ownFactoryLastOfTwenty());
  EXPECT_EQ(SprFileFactory::GetFormatCount(), 19);
  EXPECT_EQ(SprFileFactory::GetFormatInfo(20), nullptr);
}

// Each cell is routed by its place. Row 1 goes to texts indexed by column, columns 1 and 2 go to
// texts indexed by row, and the rest go to a matrix indexed by row, then column. All indices start
// at 1.
TEST(SAReadBrooksideData, NamesAndNumbersGoToTheirContainers) {
  SAReadBrooksideData sink;
  sink.SetDataSize(4, 7);
  EXPECT_EQ(sink.GetNumberOfColumns(), 4);
  EXPECT_EQ(sink.GetNumberOfRows(), 7);
  EXPECT_EQ(sink.GetNextRow(0), 1);
  sink.Set(2, 7, 12.6f);
  sink.Set(3, 5, "abc");
  sink.Set(3, 4, "2,5");
  sink.Set(4, 1, "Name");
  sink.Set(1, 3, "obs 3");
  sink.Set(4, 6, 7);
  sink.Set(9, 9, "outside");  // no cell there: ignored
  // The second column keeps text, so the number 12.6 is stored rounded, as "13".
  EXPECT_EQ(std::string(sink.GetSecondColumnTexts()[7]), "13");
  // "abc" is not a number, so its matrix cell holds -99, whereas "2,5" is read with a decimal
  // comma as 2.5.
  EXPECT_EQ(sink.GetValues()[5][3], -99.0f);
  EXPECT_EQ(sink.GetValues()[4][3], 2.5f);
  EXPECT_EQ(sink.GetValues()[6][4], 7.0f);
  EXPECT_EQ(std::string(sink.GetFirstRowTexts()[4]), "Name");
  EXPECT_EQ(std::string(sink.GetFirstColumnTexts()[3]), "obs 3");
}

}  // namespace
