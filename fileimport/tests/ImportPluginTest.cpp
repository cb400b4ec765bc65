// The plug-in host: loading from the plug-in folder only, replacement by
// name, missing functions, the two adapters, and format detection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/DLLFile.h"
#include "fileimport/DLLSpreadSheetData.h"
#include "fileimport/ImportPluginExports.h"
#include "fileimport/ImportPluginRegistry.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

namespace fs = std::filesystem;
using importtest::ScriptedImportUi;
using importtest::TempFolder;

// Positions count from 1, so with 19 formats the last entry is 19. The entry is dereferenced
// without a null check, so callers must pass a position the registry holds.
std::string FormatName(const ImportPluginRegistry& registry, int position) {
  return registry.GetFormatInfo(position)->name;
}

// A plug-in that registers a name already in the table takes the old entry out and goes to the
// end. The count stays 19, the built-in Text File leaves position 17, and Thermo SIEVE File moves
// up from 18 to 17.
TEST(ImportPlugins, APluginRegisteringTextFileReplacesTheEntryAndIsLast) {
  TempFolder folder;
  // The library is copied before the registry is built, so that a scan of the folder at
  // construction can find it.
  fs::copy_file(OZ_IMPORT_PLUGIN_TEXT, folder.Path() / "textplugin.so");
  const ImportPluginRegistry registry(folder.Path().string());
  ASSERT_EQ(registry.GetFormatCount(), 19);
  EXPECT_EQ(FormatName(registry, 19), "Text File");
  // The name alone can't tell the two entries apart. The filter can, since the built-in one reads
  // "Text Files (*.txt; *.dat)".
  EXPECT_STREQ(registry.GetFormatInfo(19)->readFilter, "Plug-in Text Files (*.txt)");
  EXPECT_EQ(FormatName(registry, 17), "Thermo SIEVE File");

  const std::string data = folder.Write("any.txt", "a\tb\n");
  // The caller owns the reader. Declared after the registry and the folder, it is destroyed before
  // both of them.
  std::unique_ptr<SpreadsheetFile> reader(registry.CreateReader(19));
  ASSERT_EQ(reader->Open(true, data.c_str(), nullptr), 0);
  EXPECT_EQ(reader->GetNumRows(), 1);
  // The file has two cells, "a" and "b". One column, and later the text "from plug-in", show that
  // the plug-in answered and not the built-in text reader.
  EXPECT_EQ(reader->GetNumCols(), 1);
  MemorySpreadsheetData table(1, 1);
  ASSERT_EQ(reader->Read(&table), 0);
  EXPECT_EQ(table.Text(1, 1), "from plug-in");
  reader->Close();
}

// A plug-in that lacks the open function is still listed under its name. The gap shows only when
// Open is called, as status 2048.
TEST(ImportPlugins, APluginWithoutOpenAnswers2048) {
  TempFolder folder;
  fs::copy_file(OZ_IMPORT_PLUGIN_NO_OPEN, folder.Path() / "noopen.so");
  const ImportPluginRegistry registry(folder.Path().string());
  ASSERT_EQ(FormatName(registry, 19), "Text File");
  std::unique_ptr<SpreadsheetFile> reader(registry.CreateReader(19));
  EXPECT_EQ(reader->Open(true, folder.Write("x.txt", "x\n").c_str(), nullptr), 2048);
  char buffer[256];
  reader->GetErrorMessage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "The import dll is missing a function.");
  // The text for 2048 is fetched before this call because the status does not stay: once the size
  // has been asked for, it is 2050.
  EXPECT_EQ(reader->GetNumRows(), -1);
  EXPECT_EQ(reader->GetStatus(), 2050) << "nothing is open";
}

TEST(ImportPlugins, ALibraryBesideTheExecutableIsNotLoaded) {
  // The link gives the running program's real folder, whatever the current directory is. The
  // process id keeps test runs in parallel from using the same name, as copy_file fails on an
  // existing target.
  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() /
                          ("import_beside_" + std::to_string(getpid()) + ".so");
  fs::copy_file(OZ_IMPORT_PLUGIN_TEXT, beside);
  // Deletes the copy on every way out of the test, including the early return of a failed ASSERT.
  // The error_code overload reports failure without throwing, which matters in a destructor.
  struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code error;
      fs::remove(path, error);
    }
  } remove{beside};
  // Neither an empty folder name nor the current directory may lead to the copy. The count would
  // be 19 even if it were loaded, because a replacement keeps the count, so position 17 and its
  // filter are what decide.
  for (const std::string& folder : {std::string(), std::string(".")}) {
    const ImportPluginRegistry registry(folder);
    ASSERT_EQ(registry.GetFormatCount(), 19);
    EXPECT_EQ(FormatName(registry, 17), "Text File");
    EXPECT_STREQ(registry.GetFormatInfo(17)->readFilter, "Text Files (*.txt; *.dat)");
  }
}

// Wires the library's own exported functions into the host-side adapter, so that a read passes
// through the plain interface and back. Column and row are swapped on the way out and again on the
// way in: "c" must end at column 3, row 1, not at column 1, row 3.
TEST(ImportPlugins, OwnFormatsThroughThePlainInterfaceArriveRowFirst) {
  ImportLibraryFunctions functions;
  functions.open = &OvImportOpen;
  functions.close = &OvImportClose;
  functions.lastError = &OvImportGetLastError;
  functions.establishSize = &OvImportEstablishSize;
  functions.read = &OvImportRead;
  functions.write = &OvImportWrite;
  functions.warning = &OvImportGetWarning;
  TempFolder folder;
  const std::string path = folder.Write("t.csv", "a,b,c\n1,2,3\n");
  // Position 6 is the CSV format in the built-in order, which fits the files used here.
  DLLFile reader(functions, false, false, 6);
  ASSERT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  // The count before the read is 1 although the file has two lines. Read then takes the table from
  // 1 by 1 to 3 by 2, so this count is not the table's final height.
  EXPECT_EQ(reader.GetNumRows(), 1);
  MemorySpreadsheetData table(1, 1);
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(table.GetNumberOfColumns(), 3);
  EXPECT_EQ(table.GetNumberOfRows(), 2);
  EXPECT_EQ(table.Text(3, 1), "c");
  EXPECT_EQ(table.Text(1, 2), "1");
  reader.Close();

  DLLFile writer(functions, false, false, 6);
  EXPECT_EQ(writer.Open(false, path.c_str(), nullptr), 3) << "a format that cannot write";

  DLLFile failing(functions, false, false, 6);
  const std::string empty = folder.Write("e.csv", "");
  // An empty file opens with status 0 and fails only in Read, with 2049. The text then comes from
  // the library's lastError function.
  ASSERT_EQ(failing.Open(true, empty.c_str(), nullptr), 0);
  EXPECT_EQ(failing.Read(&table), 2049);
  char buffer[256];
  failing.GetErrorMessage(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "The file contains no data.") << "the library's own text";
}

// A host's read record over a table, row first.
struct HostRecord {
  // Value-initialised, so that callbacks a test leaves unset do not hold stray pointers.
  OvImportReadData data{};
  std::vector<std::string> calls;
};

// 1234567 goes out as text while 999990 still goes as a number. The last value is -(2^53 + 1),
// which neither float nor double can hold, so only text carries it exactly.
TEST(ImportPlugins, LargeWholeNumbersReachTheHostAsExactText) {
  HostRecord host;
  // The callbacks capture nothing and find the record through this pointer, so it must be set
  // before the adapter is used and the record must stay where it is.
  host.data.context = &host;
  host.data.SetNumber = [](OvImportReadData* d, int row, int column, float value) {
    static_cast<HostRecord*>(d->context)->calls.push_back("number " + std::to_string(row) + "," +
                                                           std::to_string(column) + " " + std::to_string(value));
  };
  host.data.SetText = [](OvImportReadData* d, int row, int column, const char* text) {
    static_cast<HostRecord*>(d->context)->calls.push_back("text " + std::to_string(row) + "," +
                                                           std::to_string(column) + " " + text);
  };
  DLLReadSpreadSheetData adapter(&host.data);
  // The adapter takes column, then row, and the host gets row, then column: Set(2, 5, ...) arrives
  // as "5,2".
  adapter.Set(2, 5, 1234567.0);
  adapter.Set(1, 1, 999990.0);
  adapter.Set(1, 2, 1.5);
  adapter.Set(1, 3, static_cast<std::int64_t>(-9007199254740993LL));
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0], "text 5,2 1234567");
  EXPECT_EQ(host.calls[1], "number 1,1 999990.000000");
  EXPECT_EQ(host.calls[2], "number 2,1 1.500000");
  EXPECT_EQ(host.calls[3], "text 3,1 -9007199254740993");
}

TEST(ImportPlugins, DetectionByContentThenExtensionThenAsking) {
  // Installs itself as the current user interface until the test ends, so questions from
  // DetectFormat land here and are counted in choices.
  ScriptedImportUi ui;
  const ImportPluginRegistry registry("");
  TempFolder folder;
  // Text, CSV and DIF may all take it; its extension leaves CSV alone.
  EXPECT_EQ(registry.DetectFormat(folder.Write("data.csv", "a,b\n1,2\n").c_str()), 6);
  EXPECT_EQ(ui.choices, 0);
  // A file not yet written is judged by its extension.
  EXPECT_EQ(registry.DetectFormat((folder.Path() / "new.dif").c_str()), 7);
  EXPECT_EQ(ui.choices, 0);
  ui.chosen = 1;
  // The scripted answer is an index from 0 into the offered names, while the result is a position
  // from 1 in the whole table: index 1 is Thermo SIEVE File, position 18.
  EXPECT_EQ(registry.DetectFormat((folder.Path() / "new.txt").c_str()), 18);
  EXPECT_EQ(ui.choices, 1);
  EXPECT_EQ(ui.choiceTitle, "Select File Type");
  EXPECT_EQ(ui.offered, (std::vector<std::string>{"Text File", "Thermo SIEVE File"}));
  ui.chosen = -1;
  EXPECT_EQ(registry.DetectFormat((folder.Path() / "new.txt").c_str()), -1) << "cancelled";
  EXPECT_EQ(registry.DetectFormat((folder.Path() / "new.unknown").c_str()), -1);
  EXPECT_EQ(ui.choices, 2) << "no candidate: no question";
  // A binary file: the formats that cannot tell from the content are asked.
  ui.chosen = 2;
  // The explicit length is needed because the data starts with a zero byte, which would otherwise
  // end the string at once. Index 2 of the offered names is CSV File, hence 6.
  EXPECT_EQ(registry.DetectFormat(folder.Write("blob.bin", std::string("\0\1\2\3", 4)).c_str()), 6);
  EXPECT_EQ(ui.choices, 3);
  EXPECT_EQ(ui.offered, (std::vector<std::string>{"Brookside File", "Brookside Ver. 2.6 XML File", "CSV File",
                                                  "Excel2007 File", "Excel File", "GalacticSPC File", "JCAMP-DX File",
                                                  "Lotus 1-2-3 File", "Matlab File", "NSAS File"}));
  // Their extensions choose among them unasked.
  EXPECT_EQ(registry.DetectFormat(folder.Write("blob.spc", std::string("\0\1\2\3", 4)).c_str()), 10);
  EXPECT_EQ(registry.DetectFormat(folder.Write("blob.jdx", "##TITLE=x\n").c_str()), 11);
  // Position 5 was not among the ten formats offered for the same four bytes in blob.bin, so here
  // the file name makes the difference.
  EXPECT_EQ(registry.DetectFormat(folder.Write("run.ch", std::string("\0\1\2\3", 4)).c_str()), 5);
  EXPECT_EQ(ui.choices, 3);
  // Maybe answers without an extension match are asked among all of them.
  EXPECT_EQ(registry.DetectFormat(folder.Write("plain.log", "x\n").c_str()), 6);
  // The answer is still index 2, so CSV is picked again. Text content adds DIF, Pemlo and Text to
  // the ten names offered for the binary file.
  EXPECT_EQ(ui.offered, (std::vector<std::string>{"Brookside File", "Brookside Ver. 2.6 XML File", "CSV File",
                                                  "DIF File(OEM)", "Excel2007 File", "Excel File", "GalacticSPC File",
                                                  "JCAMP-DX File", "Lotus 1-2-3 File", "Matlab File", "Pemlo File",
                                                  "NSAS File", "Text File"}));
}

}  // namespace
