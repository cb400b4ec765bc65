// The Galactic SPC reader over files that reference/make_spc_fixtures.py
// made from the format's layouts; the expected values of the new-format
// files are what npm spc-parser reads from them (reference/spc_reference.mjs).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SprFileFactory.h"
#include "fileimport/spc/GalacticSPCFile.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDConstraints.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::DataPath;
using importtest::ErrorText;
using importtest::FileBuffer;

std::string SpcPath(const std::string& name) { return DataPath("spc/" + name); }

// One inner vector per line of the reference file: xs for its "x" lines and ys for its "y" lines,
// one per spectrum.
struct SpcReference {
  std::vector<std::vector<double>> xs, ys;
};

// Each line is a kind followed by its values; lines of another kind are ignored. A file that
// cannot be opened gives an empty reference, which the caller's check on the number of spectra
// then catches.
SpcReference ReadSpcReference(const std::string& name) {
  SpcReference reference;
  std::ifstream in(SpcPath(name + ".spcref"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::vector<double> values;
    for (std::string value; fields >> value;) values.push_back(std::strtod(value.c_str(), nullptr));
    if (kind == "x") reference.xs.push_back(values);
    if (kind == "y") reference.ys.push_back(values);
  }
  return reference;
}

// The column label expected for an ordinal: "t " and the value with six significant digits in
// general format, so 400 gives "t 400" and 401.5 gives "t 401.5". to_chars does not depend on the
// locale and writes no terminating null, so the text is cut at result.ptr.
std::string LabelOf(float x) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(x), std::chars_format::general, 6);
  return "t " + std::string(text, result.ptr);
}

// Opens, sizes and reads as the import front end does; the status.
int ReadSpc(GalacticSPCFile& reader, const std::string& buffer, MemorySpreadsheetData& table,
            OvImportOpenOptions* options = nullptr) {
  return importtest::ReadInto(reader, buffer, table, options);
}

// Each case names a fixture and the row names its spectra must get. A file with one spectrum uses
// the bare file name; one with several adds _1, _2 and so on, in file order.
TEST(GalacticSPCFile, ReadsTheLayoutsCellForCellAsTheReferenceReadsThem) {
  struct Case {
    const char* name;
    std::vector<std::string> rowNames;
  };
  const Case cases[] = {
      {"float_single", {"float_single"}},
      {"int16_single", {"int16_single"}},
      {"int16_exp16", {"int16_exp16"}},
      {"int32_single", {"int32_single"}},
      {"int32_exp32", {"int32_exp32"}},
      {"run7", {"run7_1", "run7_2", "run7_3"}},
      {"run8_int", {"run8_int_1", "run8_int_2"}},
      {"storedx", {"storedx"}},
      {"storedx_multi", {"storedx_multi_1", "storedx_multi_2"}},
      {"old_int32", {"old_int32"}},
      {"old_int16", {"old_int16"}},
      {"old_float", {"old_float"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpcReference reference = ReadSpcReference(c.name);
    // Must hold before the loops below, which index rowNames by spectrum.
    ASSERT_EQ(reference.ys.size(), c.rowNames.size());
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    ASSERT_EQ(ReadSpc(reader, FileBuffer(SpcPath(std::string(c.name) + ".spc")), table), 0) << ErrorText(reader);
    const std::size_t points = reference.xs[0].size();
    // Two leading columns, "Primary ID" and "Name", come before the points, and two leading rows,
    // the labels and the X-values, come before the spectra. Point k is thus in column k + 3 and
    // spectrum s in row s + 3, both counted from 0 here while the table counts from 1.
    ASSERT_EQ(table.GetNumberOfColumns(), static_cast<int>(points) + 2);
    ASSERT_EQ(table.GetNumberOfRows(), static_cast<int>(2 + reference.ys.size()));
    EXPECT_EQ(table.Text(1, 1), "Primary ID");
    EXPECT_EQ(table.Text(2, 1), "Name");
    EXPECT_EQ(table.Text(2, 2), "X-values");
    // The X-values row takes ID 1, so the IDs of the spectra start at 2: spectrum 0 is in row 3
    // and has ID 3 - 1 = 2.
    EXPECT_EQ(table.GetFloatData(1, 2), 1);
    for (std::size_t k = 0; k < points; ++k) {
      const float x = static_cast<float>(reference.xs[0][k]);
      // Ordinals may differ by a few units in the last place, as the reader and the reference may
      // compute the axis by different steps. The responses further down must match exactly once
      // narrowed to float.
      EXPECT_FLOAT_EQ(table.GetFloatData(static_cast<int>(k) + 3, 2), x) << k;
      // The label is built from the ordinal in the table, not from the reference, so the tolerance
      // allowed above cannot turn into a different text.
      EXPECT_EQ(table.Text(static_cast<int>(k) + 3, 1), LabelOf(table.GetFloatData(static_cast<int>(k) + 3, 2)));
    }
    for (std::size_t s = 0; s < reference.ys.size(); ++s) {
      const int row = static_cast<int>(s) + 3;
      EXPECT_EQ(table.GetFloatData(1, row), static_cast<float>(row - 1));
      EXPECT_EQ(table.Text(2, row), c.rowNames[s]);
      for (std::size_t k = 0; k < points; ++k)
        EXPECT_EQ(table.GetFloatData(static_cast<int>(k) + 3, row), static_cast<float>(reference.ys[s][k]))
            << "spectrum " << s << ", point " << k;
    }
  }
}

// Pins the layout with plain numbers, apart from the reference files: five points and two leading
// columns give seven, and one spectrum under two leading rows gives three. The points 400 to 404
// sit in columns 3 to 7.
TEST(GalacticSPCFile, FivePointsGiveThreeRowsAndSevenColumns) {
  GalacticSPCFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadSpc(reader, FileBuffer(SpcPath("float_single.spc")), table), 0);
  EXPECT_EQ(table.GetNumberOfRows(), 3);
  EXPECT_EQ(table.GetNumberOfColumns(), 7);
  EXPECT_EQ(table.Text(3, 1), "t 400");
  EXPECT_EQ(table.Text(4, 1), "t 401");
  EXPECT_EQ(table.Text(7, 1), "t 404");
  // The axis is still available from the reader after the data were read.
  EXPECT_DOUBLE_EQ(reader.GetFirstPoint(), 400);
  EXPECT_DOUBLE_EQ(reader.GetLastPoint(), 404);
  EXPECT_DOUBLE_EQ(reader.GetPointSpacing(), 1);
}

TEST(GalacticSPCFile, RefusedAndHostileFilesGiveTheirStatus) {
  struct Case {
    const char* name;
    int status;
    const char* text;
  };
  // Each file has its own way to fail: a version that is not supported, contents cut short, counts
  // of zero or far too large, a header that ends early, and a path that does not exist. The status
  // and the text are both part of what callers see.
  const Case cases[] = {
      {"version_4c.spc", 2563, "This version of Galactic SPC files are not supported."},
      {"version_5a.spc", 2562, "This file does not seem to be a valid Galactic SPC file."},
      {"gcms.spc", 2568,
       "Looks like GC-MS spectra file(s) and that is not supported at the moment. Contact the Nordveil support."},
      {"cut_mid_spectrum.spc", 2562, "This file does not seem to be a valid Galactic SPC file."},
      {"huge_point_count.spc", 2562, "This file does not seem to be a valid Galactic SPC file."},
      {"zero_subfiles.spc", 2562, "This file does not seem to be a valid Galactic SPC file."},
      {"huge_subfile_count.spc", 2562, "This file does not seem to be a valid Galactic SPC file."},
      {"short_header.spc", 2564, "No further information available."},
      {"missing.spc", 2560, "Unable to open file."},
  };
  for (const Case& c : cases) {
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadSpc(reader, FileBuffer(SpcPath(c.name)), table), c.status) << c.name;
    EXPECT_EQ(ErrorText(reader), c.text) << c.name;
    // After a refused file the sizes must read -1, so that no caller takes a size left from a
    // half-read header for a real one.
    EXPECT_EQ(reader.GetNumCols(), -1) << c.name;
    EXPECT_EQ(reader.GetNumRows(), -1) << c.name;
  }
  GalacticSPCFile writer;
  // Opening with false, that is not for reading, gives status 3 even for a file that reads well.
  EXPECT_EQ(writer.Open(false, SpcPath("float_single.spc").c_str(), nullptr), 3);
}

// Answers the choice of files as scripted and keeps what it was offered.
class ScriptedFileChoice : public SpectralImportUserInterface {
public:
  // Installing returns the interface that was in place, and the destructor puts it back. Objects
  // of this class must therefore end in the reverse order of their creation, as they do when they
  // are locals.
  ScriptedFileChoice() : previous_(SpectralImportUserInterface::Install(this)) {}
  ~ScriptedFileChoice() override { SpectralImportUserInterface::Install(previous_); }
  bool ChooseItems(const char* title, const char*, const char*, const std::vector<std::string>& items,
                   std::vector<int>& selected) override {
    seenTitle = title;
    offered = items;
    // Taken before selected is overwritten, so it holds what the reader proposed and not the
    // scripted answer.
    preselected = selected;
    // An empty answer means "leave the proposal as it is"; a choice of no files at all cannot be
    // scripted this way.
    if (!answer.empty()) selected = answer;
    return ok;
  }
  std::string seenTitle;
  std::vector<std::string> offered;
  std::vector<int> preselected, answer;
  bool ok = true;

private:
  SpectralImportUserInterface* previous_;
};

TEST(GalacticSPCFile, FilesWithinTheToleranceImportTogether) {
  GalacticSPCFile reader;
  MemorySpreadsheetData table;
  const std::string folder = importtest::fs::path(SpcPath("pair_400.spc")).parent_path().string();
  ASSERT_EQ(ReadSpc(reader, FileBuffer(folder, {"pair_400.spc", "pair_400b.spc"}), table), 0) << ErrorText(reader);
  // Two leading rows and one row for each of the two files. Both share one X-values row, which is
  // why their axes have to agree within the tolerance.
  EXPECT_EQ(table.GetNumberOfRows(), 4);
  EXPECT_EQ(table.Text(2, 3), "pair_400");
  EXPECT_EQ(table.Text(2, 4), "pair_400b");
  // Column 7 is the fifth and last point, and row 4 the second file.
  EXPECT_EQ(table.GetFloatData(7, 4), 10);
}

// The same two files go through four outcomes in turn: nobody scripted to ask, the user keeps
// both, the user keeps one, and the user cancels. A new reader and table are used each time, so no
// state passes from one to the next but that of the choice.
TEST(GalacticSPCFile, DifferentAxesEndWith2567UnlessTheUserKeepsMatchingFiles) {
  const std::string folder = importtest::fs::path(SpcPath("pair_400.spc")).parent_path().string();
  const std::string buffer = FileBuffer(folder, {"pair_400.spc", "pair_401.spc"});
  {
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadSpc(reader, buffer, table), 2567);
    EXPECT_EQ(ErrorText(reader), "The data did not have the same X-spacing.");
  }
  // Installed only from here on, so the block above ran without a scripted answer.
  ScriptedFileChoice choice;
  {
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    // The answer is still empty, so both files stay selected and the axes still differ: keeping
    // everything does not force the import.
    EXPECT_EQ(ReadSpc(reader, buffer, table), 2567);
    EXPECT_EQ(choice.seenTitle, "Select Files");
    EXPECT_EQ(choice.offered,
              (std::vector<std::string>{
                  "pair_400.spc [Num values: 5, First value: 400, Last value: 404, X-Spacing: 1]",
                  "pair_401.spc [Num values: 5, First value: 401, Last value: 405, X-Spacing: 1]"}));
    // Items are counted from 0, and both files are proposed at the start.
    EXPECT_EQ(choice.preselected, (std::vector<int>{0, 1}));
  }
  // Keeps only the second file, pair_401.spc. One axis is left, so the read succeeds with that
  // file's name and labels.
  choice.answer = {1};
  {
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    ASSERT_EQ(ReadSpc(reader, buffer, table), 0);
    EXPECT_EQ(table.GetNumberOfRows(), 3);
    EXPECT_EQ(table.Text(2, 3), "pair_401");
    EXPECT_EQ(table.Text(3, 1), "t 401");
  }
  // The answer {1} is still set, but a cancelled choice counts before any selection and ends with
  // status 4.
  choice.ok = false;
  {
    GalacticSPCFile reader;
    MemorySpreadsheetData table;
    EXPECT_EQ(ReadSpc(reader, buffer, table), 4);
  }
  const std::string run7 = FileBuffer(folder, {"run7.spc", "pair_401.spc"});
  choice.ok = true;
  // Back to accepting the proposal, so that only the offered text matters in this last part.
  choice.answer.clear();
  GalacticSPCFile reader;
  MemorySpreadsheetData table;
  // The status is left unchecked on purpose of the next line alone: a file with several sub-files
  // is described by its counts and not by first value, last value and spacing.
  ReadSpc(reader, run7, table);
  EXPECT_EQ(choice.offered.front(), "run7.spc [Num sub-files: 3, Num values: 4]");
}

// The constraints as the bytes of an options block, written by the same Write that the block tests
// check.
std::vector<unsigned char> BlockOf(const USDConstraints& constraints) {
  std::ostringstream out(std::ios::binary);
  constraints.Write(out);
  const std::string bytes = out.str();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(GalacticSPCFile, StoredOptionsReduceWithoutAskingAndAnEmptyBlockReceivesTheChoice) {
  USDConstraints constraints;
  constraints.useAllPoints = false;
  constraints.includeOrdinalValues = false;
  // Of the points 400 to 404, the interval [401, 403] keeps 401, 402 and 403.
  const float start = 401, end = 403;
  constraints.SetIntervals(&start, &end, 1);
  std::vector<unsigned char> bytes = BlockOf(constraints);
  // The block only points into bytes, so the vector must outlive the read and must not be resized
  // meanwhile.
  OvImportOpenOptions block{static_cast<std::int32_t>(bytes.size()), bytes.data()};
  GalacticSPCFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadSpc(reader, FileBuffer(SpcPath("float_single.spc")), table, &block), 0);
  // Three kept points and the two leading columns.
  EXPECT_EQ(table.GetNumberOfColumns(), 5);
  // Without ordinal values the X-values row is gone: the labels are in row 1 and the spectrum
  // moves up to row 2 with ID 1.
  EXPECT_EQ(table.GetNumberOfRows(), 2);
  EXPECT_EQ(table.GetFloatData(3, 1), 401);  // the ordinal as a number
  EXPECT_EQ(table.GetFloatData(1, 2), 1);
  EXPECT_EQ(table.GetFloatData(3, 2), -1.25f);
  EXPECT_EQ(table.GetFloatData(5, 2), 1e-3f);

  // A block of length 0 is not the same as a null pointer: it asks the reader to store the
  // settings it used, so they can be passed in again for a later read.
  OvImportOpenOptions empty{0, nullptr};
  GalacticSPCFile asked;
  MemorySpreadsheetData again;
  ASSERT_EQ(ReadSpc(asked, FileBuffer(SpcPath("float_single.spc")), again, &empty), 0);
  // Two flag bytes and two 4-byte counts make 10; the default settings have no intervals to add.
  ASSERT_EQ(empty.length, 10);
  USDConstraints defaults;
  EXPECT_EQ(std::vector<unsigned char>(empty.bytes, empty.bytes + 10), BlockOf(defaults));

  // A count the block's length cannot hold.
  bytes[2] = 100;
  GalacticSPCFile damaged;
  // Byte 2 is the low byte of the interval count, so the block now claims 100 intervals, which
  // need 10 + 100 * 8 = 810 bytes, while it holds 18. The count has to be checked against the
  // length before it is used, and the open ends with 2560.
  OvImportOpenOptions bad{static_cast<std::int32_t>(bytes.size()), bytes.data()};
  MemorySpreadsheetData none;
  EXPECT_EQ(ReadSpc(damaged, FileBuffer(SpcPath("float_single.spc")), none, &bad), 2560);
}

// The fixture stores its own ordinals, which are not evenly spaced. The filter must use these for
// the number of columns, the labels and the data; if one of them used the evenly spaced axis
// instead, columns and labels would no longer belong together.
TEST(GalacticSPCFile, StoredOrdinalsDecideCountLabelsAndDataAlike) {
  USDConstraints constraints;
  constraints.useAllPoints = false;
  const float start = 400, end = 405;
  constraints.SetIntervals(&start, &end, 1);
  std::vector<unsigned char> bytes = BlockOf(constraints);
  OvImportOpenOptions block{static_cast<std::int32_t>(bytes.size()), bytes.data()};
  GalacticSPCFile reader;
  MemorySpreadsheetData table;
  ASSERT_EQ(ReadSpc(reader, FileBuffer(SpcPath("storedx.spc")), table, &block), 0);
  // 400, 401.5 and 403 lie in [400, 405]; the computed axis would keep 400 and 405.
  ASSERT_EQ(table.GetNumberOfColumns(), 5);
  EXPECT_EQ(table.Text(3, 1), "t 400");
  EXPECT_EQ(table.Text(4, 1), "t 401.5");
  EXPECT_EQ(table.Text(5, 1), "t 403");
  EXPECT_EQ(table.GetFloatData(4, 2), 401.5f);
  // Row 3 is the spectrum, below the X-values row that the default settings keep. Responses 1 and
  // 3 belong to the first and third kept points.
  EXPECT_EQ(table.GetFloatData(3, 3), 1);
  EXPECT_EQ(table.GetFloatData(5, 3), 3);
}

TEST(GalacticSPCFile, RegisteredUnderItsNameAndChosenByExtension) {
  SprFileFactory* factory = nullptr;
  // Positions count from 1 up to and including GetFormatCount.
  for (int position = 1; position <= SprFileFactory::GetFormatCount(); ++position)
    if (std::string(SprFileFactory::GetFormatInfo(position)->name) == "GalacticSPC File")
      factory = SprFileFactory::GetFactory(position);
  ASSERT_NE(factory, nullptr);
  // The factory does not decide from the file itself, even for a good one, so the choice is left
  // to the extension.
  EXPECT_EQ(factory->IsMyKindOfFile(SpcPath("float_single.spc").c_str()), SprFileFactory::CannotTell);
  // The caller owns the new reader, hence the unique_ptr; the cast then checks that it is of the
  // expected class.
  std::unique_ptr<SpreadsheetFile> reader(factory->NewSpreadsheetFile());
  ASSERT_NE(dynamic_cast<GalacticSPCFile*>(reader.get()), nullptr);
}

}  // namespace
