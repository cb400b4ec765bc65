#pragma once
// Shared helpers of the file-import tests: a temporary folder, fixture
// files, the expected cells that the reference script wrote, and an import
// user interface whose answers the test scripts and whose messages it keeps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/ImportProgress.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/MemorySpreadsheetData.h"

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

private:
  ImportUserInterface* previous_;
};

}  // namespace importtest
