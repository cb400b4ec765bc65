#pragma once
// Shared helpers of the file-import tests: a temporary folder, fixture
// files, the expected cells that the reference script wrote, and an import
// user interface whose answers the test scripts and whose messages it keeps,
// and the open-size-read sequence of the import front end over any reader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/ImportProgress.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/MemorySpreadsheetData.h"

class OvImportOpenOptions;

namespace importtest {

namespace fs = std::filesystem;

// A fresh folder removed with everything in it at the end.
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "oz-import-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }
  // Writes bytes to name inside the folder; the full path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

private:
  fs::path path_;
};

inline std::string DataPath(const std::string& name) {
  std::string path(OZ_TEST_DATA_DIR);
  path.push_back('/');
  path.append(name);
  return path;
}

// A single path as the open dialog's file buffer holds it.
inline std::string FileBuffer(const std::string& path) { return path + std::string(1, '\0') + std::string(1, '\0'); }

// Several files: the folder, then each name, each zero-terminated, then one
// more zero.
inline std::string FileBuffer(const std::string& folder, const std::vector<std::string>& names) {
  std::string buffer = folder + std::string(1, '\0');
  for (const std::string& name : names) buffer += name + std::string(1, '\0');
  return buffer + std::string(1, '\0');
}

struct ExpectedCells {
  int columns = 0;
  int rows = 0;
  std::map<std::pair<int, int>, std::string> cells;  // (column, row) -> text
};

// A .cells file of the reference script.
inline ExpectedCells ReadExpectedCells(const std::string& name) {
  ExpectedCells expected;
  std::ifstream in(DataPath(name), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream split(line);
    while (std::getline(split, part, '\t')) parts.push_back(part);
    if (parts.size() == 3 && parts[0] == "size") {
      expected.columns = std::stoi(parts[1]);
      expected.rows = std::stoi(parts[2]);
      continue;
    }
    if (parts.size() != 3) continue;
    std::string text;
    for (std::size_t i = 0; i < parts[2].size(); ++i) {
      char c = parts[2][i];
      if (c == '\\' && i + 1 < parts[2].size()) {
        const char e = parts[2][++i];
        c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
      text.push_back(c);
    }
    expected.cells[{std::stoi(parts[0]), std::stoi(parts[1])}] = text;
  }
  return expected;
}

// The table holds exactly the expected cells: each cell a reader stored is
// expected and has the expected text, and each expected cell is there.
inline void ExpectSameCells(MemorySpreadsheetData& table, const ExpectedCells& expected) {
  EXPECT_EQ(table.GetNumberOfColumns(), expected.columns);
  EXPECT_EQ(table.GetNumberOfRows(), expected.rows);
  for (const auto& [where, text] : expected.cells)
    EXPECT_EQ(table.Text(where.first, where.second), text) << "column " << where.first << ", row " << where.second;
  for (int row = 1; row <= table.GetNumberOfRows(); ++row)
    for (int column = 1; column <= table.GetNumberOfColumns(); ++column)
      if (!table.Text(column, row).empty()) {
        EXPECT_TRUE(expected.cells.count({column, row})) << "unexpected column " << column << ", row " << row;
      }
}

// A sink that asks only for some rows, and for none after the last of them.
class SkippingTable : public MemorySpreadsheetData {
public:
  explicit SkippingTable(std::vector<int> rows) : rows_(std::move(rows)) {}
  int GetNextRow(int row) override {
    for (int wanted : rows_)
      if (wanted > row) return wanted;
    return -1;
  }

private:
  std::vector<int> rows_;
};

// A progress display that answers Break from a given position on.
class ScriptedProgress : public ImportProgress {
public:
  explicit ScriptedProgress(float breakAt, int* calls) : breakAt_(breakAt), calls_(calls) {}
  void SetRange(float, float) override {}
  bool Set(float value) override {
    ++*calls_;
    return value < breakAt_;
  }

private:
  float breakAt_;
  int* calls_;
};

// Answers as the test scripts them and keeps every message it was shown.
class ScriptedImportUi : public ImportUserInterface {
public:
  struct Message {
    std::string text;
    std::string details;
    std::string title;
  };

  ScriptedImportUi() : previous_(ImportUserInterface::Install(this)) {}
  ~ScriptedImportUi() override { ImportUserInterface::Install(previous_); }

  int MessageBox(CWnd*, const char* text, const char* caption, unsigned) override {
    messages.push_back({text ? text : "", "", caption ? caption : ""});
    return messageAnswer;
  }
  int InfoDialog(CWnd*, const char* title, const char* text, bool, bool) override {
    messages.push_back({text ? text : "", "", title ? title : ""});
    return messageAnswer;
  }
  void DetailsDialog(CWnd*, const char* message, const char* details, const char* title) override {
    messages.push_back({message ? message : "", details ? details : "", title ? title : ""});
  }
  int ChooseItem(const char* title, const char* text, const char*, const std::vector<std::string>& items) override {
    choiceTitle = title ? title : "";
    choiceText = text ? text : "";
    offered = items;
    ++choices;
    return chosen;
  }
  bool SortFiles(std::vector<std::string>& paths, bool& dontShowAgain) override {
    ++sortCalls;
    sorted = paths;
    if (!sortedAnswer.empty()) paths = sortedAnswer;
    dontShowAgain = sortDontShowAgain;
    return sortOk;
  }
  bool TextImportWizard(TextFile&, std::string& delimiter, bool& ignore) override {
    ++wizardCalls;
    if (!wizardOk) return false;
    delimiter = wizardDelimiter;
    ignore = wizardIgnore;
    return true;
  }
  std::unique_ptr<ImportProgress> CreateProgress(CWnd*, const char* text, float, float) override {
    progressText = text ? text : "";
    if (progressBreakAt < 0) return nullptr;
    return std::make_unique<ScriptedProgress>(progressBreakAt, &progressCalls);
  }
  int GetProfileInt(const char* section, const char* key, int defaultValue) override {
    const auto found = profile.find(std::string(section) + "/" + key);
    return found == profile.end() ? defaultValue : found->second;
  }
  void WriteProfileInt(const char* section, const char* key, int value) override {
    profile[std::string(section) + "/" + key] = value;
  }
  std::string GetPluginFolder() override { return pluginFolder; }
  // Tries the scripted queries in order until one writes its table.
  bool AskDatabaseQuery(CWnd*, const std::vector<std::string>& sources,
                        const std::function<bool(const std::string&, const std::string&)>& run) override {
    offeredSources = sources;
    ++queryAsks;
    for (const auto& [connection, sql] : queryTries)
      if (run(connection, sql)) return true;
    return false;
  }

  std::vector<Message> messages;
  int messageAnswer = 1;
  int chosen = -1;
  int choices = 0;
  std::string choiceTitle, choiceText;
  std::vector<std::string> offered;
  bool sortOk = true;
  bool sortDontShowAgain = false;
  int sortCalls = 0;
  std::vector<std::string> sorted, sortedAnswer;
  bool wizardOk = true;
  std::string wizardDelimiter = "\t";
  bool wizardIgnore = false;
  int wizardCalls = 0;
  float progressBreakAt = -1;  // negative: no progress display
  int progressCalls = 0;
  std::string progressText;
  std::map<std::string, int> profile;
  std::string pluginFolder;
  std::vector<std::pair<std::string, std::string>> queryTries;  // connection, SQL
  std::vector<std::string> offeredSources;
  int queryAsks = 0;

private:
  ImportUserInterface* previous_;
};

// The reader's error text, whole: the buffer grows until the text fits.
template <class Reader>
std::string ErrorText(Reader& reader) {
  for (std::size_t size = 256;; size *= 4) {
    std::string text(size, '\0');
    reader.GetErrorMessage(text.data(), static_cast<unsigned>(size));
    text.resize(std::char_traits<char>::length(text.c_str()));
    if (text.size() + 1 < size || size >= (1u << 20)) return text;
  }
}

// What a negative column or row count of the reader gives.
enum class NegativeSize {
  MinusOne,      // the front end's own failure; nothing is read
  ReaderStatus,  // the reader's status; nothing is read
  Unchecked,     // the table is sized with the counts as they stand
};

// When the reader's warning is taken.
enum class Warning {
  None,
  AfterRead,  // only when the table was sized and read
  Always,
};

// How a test drives the reader; the defaults are the front end's sequence.
template <class Reader>
struct ReadSteps {
  OvImportOpenOptions* options = nullptr;
  MemorySpreadsheetData* sink = nullptr;  // null: the result's own table
  NegativeSize negativeSize = NegativeSize::MinusOne;
  bool sizeTable = true;           // false: Read follows Open directly and sizes the table itself
  bool statusAfterRead = false;    // true: the reader's status after Read, not what Read returned
  Warning warning = Warning::None;
  bool close = false;              // Close once done, also after a failed Open
  // Runs right after Open with its status, which it may change.
  std::function<void(Reader&, int& status)> afterOpen;
};

struct ReadResult {
  int status = 0;
  int columns = 0, rows = 0;  // the counts the reader gave, when it was asked
  std::string error;
  std::string warning;
  MemorySpreadsheetData table;
};

// Opens, sizes the table from the reader's counts and reads, as the import
// front end does; result.status is the status of the step that failed.
template <class Reader>
void ReadAsFrontEnd(Reader& reader, const std::string& buffer, ReadResult& result,
                    const ReadSteps<Reader>& steps = {}) {
  MemorySpreadsheetData& table = steps.sink ? *steps.sink : result.table;
  result.status = reader.Open(true, buffer.c_str(), steps.options);
  if (steps.afterOpen) steps.afterOpen(reader, result.status);
  if (result.status == 0) {
    bool read = true;
    if (steps.sizeTable) {
      result.columns = reader.GetNumCols();
      result.rows = reader.GetNumRows();
      if ((result.columns < 0 || result.rows < 0) && steps.negativeSize != NegativeSize::Unchecked) {
        read = false;
        result.status = steps.negativeSize == NegativeSize::MinusOne ? -1 : reader.GetStatus();
      } else {
        table.SetDataSize(result.columns, result.rows);
      }
    }
    if (read) {
      result.status = reader.Read(&table);
      if (steps.warning == Warning::AfterRead)
        if (const char* warning = reader.GetWarningMessage()) result.warning = warning;
    }
    if (steps.statusAfterRead) result.status = reader.GetStatus();
  }
  result.error = ErrorText(reader);
  if (steps.warning == Warning::Always)
    if (const char* warning = reader.GetWarningMessage()) result.warning = warning;
  if (steps.close) reader.Close();
}

// The same with a reader of its own.
template <class Reader>
std::unique_ptr<ReadResult> ReadAsFrontEnd(const std::string& buffer, const ReadSteps<Reader>& steps = {}) {
  auto result = std::make_unique<ReadResult>();
  Reader reader;
  ReadAsFrontEnd(reader, buffer, *result, steps);
  return result;
}

// The caller's reader into the caller's table; the status, the reader's own
// where a count was negative.
template <class Reader>
int ReadInto(Reader& reader, const std::string& buffer, MemorySpreadsheetData& table,
             OvImportOpenOptions* options = nullptr) {
  ReadResult result;
  ReadSteps<Reader> steps;
  steps.options = options;
  steps.sink = &table;
  steps.negativeSize = NegativeSize::ReaderStatus;
  ReadAsFrontEnd(reader, buffer, result, steps);
  return result.status;
}

}  // namespace importtest
