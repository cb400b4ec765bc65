// Design-of-experiments worksheets: text files and project files made with
// the compound-file writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/doe/PemloFile.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/storage/StructuredStorage.h"
#include "platform/storage/StructuredStorageWriter.h"
#include "streams/compound/CompoundFile.h"

namespace {

// Writes the streams in the order given and closes the writer before returning, so the caller gets
// the path of a finished file. The checks are EXPECT because the ASSERT macros return without a
// value and cannot stand in a function that returns a string.
std::string MakeProjectFile(const importtest::TempFolder& folder, const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& streams) {
  const std::string path = (folder.Path() / name).string();
  StructuredStorageWriter writer;
  EXPECT_TRUE(writer.Create(path.c_str()));
  for (const auto& [stream, bytes] : streams) EXPECT_TRUE(writer.AddStream(stream, bytes.data(), bytes.size()));
  EXPECT_TRUE(writer.Close());
  return path;
}

// A project file as the system's compound file of named streams.
std::string MakeCompoundProjectFile(const importtest::TempFolder& folder, const std::string& name,
                                    const std::vector<std::pair<std::string, std::string>>& streams) {
  const std::string path = (folder.Path() / name).string();
  CompoundFile file;
  EXPECT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
  for (const auto& [stream, bytes] : streams) {
    // The pointer owns the stream and releases it at the end of each pass, so no stream is still
    // open when the file is closed below.
    std::unique_ptr<std::iostream> out(file.GetIOStream(stream.c_str(), "wb"));
    EXPECT_TRUE(out != nullptr);
    // EXPECT_TRUE does not leave the function, so the null case has to be skipped here.
    if (out) out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(file.Close(), OvStreamE::Ok);
  return path;
}

// Adds to the common result what can be seen only between opening and closing: where the
// worksheet's temporary copy is and whether it was there. For a plain text worksheet the path
// stays empty.
struct PemloRead : importtest::ReadResult {
  std::string tempPath;
  bool tempExistedWhileOpen = false;
};

void ReadPemlo(const std::string& path, PemloRead& result) {
  PemloFile reader;
  importtest::ReadSteps<PemloFile> steps;
  steps.options = TextFile::GetImportOptions("\t", false);
  steps.negativeSize = importtest::NegativeSize::Unchecked;
  // The reader is closed within this call, so a caller that looks for the temporary copy
  // afterwards sees the state after Close and not the work of the destructor.
  steps.close = true;
  // The temporary copy of a project file's worksheet is there only while the reader is open.
  steps.afterOpen = [&result](PemloFile& opened, int&) {
    result.tempPath = opened.GetTemporaryPath();
    // An empty path means that no copy was made, and it counts as not existing without asking the
    // file system.
    result.tempExistedWhileOpen = !result.tempPath.empty() && std::filesystem::exists(result.tempPath);
  };
  importtest::ReadAsFrontEnd(reader, path, result, steps);
  // This function made the options and releases them, after the last step that can use them.
  SpreadsheetOpenOptions::DeleteOpenOptions(steps.options);
}

}  // namespace

// The text file is read in place and has no temporary path. The project file goes through a copy,
// which must be there while the reader is open, be gone after Close, and also be gone when a
// reader is destroyed without Close.
TEST(PemloFile, WorksheetFromTextOrFromAProjectFile) {
  importtest::TempFolder folder;
  PemloRead text;
  ReadPemlo(folder.Write("sheet.dat", "Run\tTemp\n1\t20.5\n"), text);
  ASSERT_EQ(text.status, 0) << text.error;
  EXPECT_EQ(text.tempPath, "");
  EXPECT_EQ(text.table.Text(2, 2), "20.5");

  // The cell of 5000 characters shows that a long value comes through the copy whole.
  const std::string sheet = "Run\tTemp\tYield\n1\t20\t0.5\n2\t30\t" + std::string(5000, '7') + "\n";
  const std::string project =
      MakeProjectFile(folder, "study.MIP", {{"Notes", "not a sheet"}, {"Work.dat", sheet}, {"Zlast.dat", "x\ty\n"}});
  StructuredStorage storage;
  ASSERT_TRUE(storage.Open(project.c_str()));
  std::string firstWorksheet;
  // Finds the first stream whose name ends in .dat in the directory's own order. Were that
  // Zlast.dat, the table checks below would fail for a reason that has nothing to do with the
  // reader, so the order is asserted first.
  for (const std::string& name : storage.ElementNames())
    if (firstWorksheet.empty() && name.size() > 4 && name.substr(name.size() - 4) == ".dat") firstWorksheet = name;
  ASSERT_EQ(firstWorksheet, "Work.dat") << "the test relies on the writer's directory order";

  PemloRead fromProject;
  ReadPemlo(project, fromProject);
  ASSERT_EQ(fromProject.status, 0) << fromProject.error;
  EXPECT_TRUE(fromProject.tempExistedWhileOpen);
  EXPECT_FALSE(std::filesystem::exists(fromProject.tempPath)) << "Close removes the copy";
  EXPECT_EQ(fromProject.table.GetNumberOfRows(), 3);
  EXPECT_EQ(fromProject.table.Text(3, 1), "Yield");
  EXPECT_EQ(fromProject.table.Text(3, 3), std::string(5000, '7'));

  // The copy is private to the user and goes with the reader too.
  std::string kept;
  {
    PemloFile reader;
    OvImportOpenOptions* options = TextFile::GetImportOptions("\t", false);
    ASSERT_EQ(reader.Open(true, project.c_str(), options), 0);
    kept = reader.GetTemporaryPath();
    struct stat info {};
    ASSERT_EQ(stat(kept.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    SpreadsheetOpenOptions::DeleteOpenOptions(options);
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// The project file as the compound file of named streams that the stream
// layer writes: its first ".dat" stream is the worksheet.
TEST(PemloFile, WorksheetFromACompoundProjectFile) {
  importtest::TempFolder folder;
  const std::string sheet = "Run\tTemp\n1\t20\n2\t" + std::string(3000, '3') + "\n";
  // The stream name ends in capitals here, so the search for the worksheet has to ignore case.
  const std::string project =
      MakeCompoundProjectFile(folder, "study.mip", {{"Notes", "not a sheet"}, {"Work.DAT", sheet}});
  PemloRead read;
  ReadPemlo(project, read);
  ASSERT_EQ(read.status, 0) << read.error;
  EXPECT_TRUE(read.tempExistedWhileOpen);
  EXPECT_FALSE(std::filesystem::exists(read.tempPath));
  EXPECT_EQ(read.table.GetNumberOfRows(), 3);
  EXPECT_EQ(read.table.Text(2, 3), std::string(3000, '3'));

  PemloRead none;
  // A stream called just dat, without the dot, is not taken for a worksheet.
  ReadPemlo(MakeCompoundProjectFile(folder, "none.mip", {{"Notes", "x"}, {"dat", "y"}}), none);
  EXPECT_EQ(none.status, 515);
  EXPECT_EQ(none.error, "Could not find the worksheet in the file.");
}

// Status 515 is for a container that opens but yields no worksheet, and 516 for a file whose
// content is not accepted at all. In both cases the table stays empty and no temporary copy is
// left.
TEST(PemloFile, ProjectFilesWithoutWorksheetOrDamagedAreRefused) {
  importtest::TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    int status;
    const char* error;
  };
  // The worksheet is large so that a file cut in half is certain to lose part of it.
  const std::string big(200000, 'a');
  const std::string whole = MakeProjectFile(folder, "big.mip", {{"Big.dat", big}});
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The stream layer's compound file cut after whole blocks: it still opens,
  // but its worksheet stream, whose blocks are gone, cannot be opened.
  const std::string compound = MakeCompoundProjectFile(folder, "bigc.mip", {{"Big.dat", big}});
  std::ifstream compoundIn(compound, std::ios::binary);
  const std::string compoundBytes((std::istreambuf_iterator<char>(compoundIn)), std::istreambuf_iterator<char>());
  // Counts whole blocks of 1024 bytes, and halving rounds down again, so the cut falls on a block
  // boundary: a file of 205 blocks keeps 102, which is 104448 bytes.
  const std::size_t blocks = compoundBytes.size() / 1024;
  // Building the list writes all the files before the first one is read; the factory check at the
  // end of the test uses bin.dat from it. That file's text is given the length 6 so that the zero
  // byte and what follows it are kept.
  const std::vector<Case> cases = {
      {"cut compound project file", folder.Write("cutc.mip", compoundBytes.substr(0, (blocks / 2) * 1024)), 515,
       "Could not find the worksheet in the file."},
      {"no worksheet stream", MakeProjectFile(folder, "none.mip", {{"Notes", "x"}, {"dat", "y"}}), 515,
       "Could not find the worksheet in the file."},
      {"zero byte in a .dat", folder.Write("bin.dat", std::string("a\tb\0c\n", 6)), 516,
       "The file does not appear to be a valid Pemlo file."},
      {"text called .mip", folder.Write("text.mip", "a\tb\n"), 516, "The file does not appear to be a valid Pemlo file."},
      {"cut project file", folder.Write("cut.mip", bytes.substr(0, bytes.size() / 2)), 516,
       "The file does not appear to be a valid Pemlo file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PemloRead result;
    ReadPemlo(c.path, result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.table.GetNumberOfRows(), 0);
    // A read that fails before the worksheet is copied has no path to check.
    if (!result.tempPath.empty()) {
      EXPECT_FALSE(std::filesystem::exists(result.tempPath));
    }
  }
  PemloFile writer;
  EXPECT_EQ(writer.Open(false, "x.dat", nullptr), 3);
  PemloFileFactory factory;
  // Nothing in this test writes new.MIP, so its extension is enough, whatever the case of its
  // letters. The .dat files give different answers by content: t.dat is plain text, while bin.dat
  // holds a zero byte.
  EXPECT_EQ(factory.IsMyKindOfFile((folder.Path() / "new.MIP").c_str()), SprFileFactory::Likely);
  EXPECT_EQ(factory.IsMyKindOfFile(folder.Write("t.dat", "a\n").c_str()), SprFileFactory::Likely);
  EXPECT_EQ(factory.IsMyKindOfFile((folder.Path() / "bin.dat").c_str()), SprFileFactory::NotThisFormat);
}
