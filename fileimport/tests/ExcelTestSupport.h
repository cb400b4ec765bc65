#pragma once
// Shared helpers of the Excel reader tests: open options holding a stored
// sheet choice, a window layer that scripts the worksheet dialog, and the
// comparison with the cells the reference tools read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/datetime/DateTimeFormat.h"

namespace exceltest {

// The stored sheet choice: the list text and the one-sheet index.
inline std::string ChoiceBytes(const std::string& text, std::int32_t index) {
  std::ostringstream out;
  WriteBinaryString(text.c_str(), out);
  WriteFourBytes(&index, 1, out);
  return out.str();
}

// Open options whose bytes the test owns: empty, or a stored sheet choice.
class StoredOptions {
public:
  StoredOptions() = default;
  StoredOptions(const std::string& text, std::int32_t index) { SetBytes(ChoiceBytes(text, index)); }
  void SetBytes(const std::string& bytes) {
    bytes_.assign(bytes.begin(), bytes.end());
    options_.length = static_cast<std::int32_t>(bytes_.size());
    options_.bytes = bytes_.data();
  }
  OvImportOpenOptions* Get() { return &options_; }
  // What a reader wrote into empty options.
  std::string Written() const {
    return options_.bytes ? std::string(reinterpret_cast<const char*>(options_.bytes), options_.length) : "";
  }

private:
  std::vector<unsigned char> bytes_;
  OvImportOpenOptions options_{0, nullptr};
};

// Answers the worksheet dialog as scripted and keeps what it was shown.
class SheetDialogUi : public ImportUserInterface {
public:
  SheetDialogUi() : previous_(ImportUserInterface::Install(this)) {}
  ~SheetDialogUi() override { ImportUserInterface::Install(previous_); }
  bool ChooseItems(const char* title, const char* text, const char*, const std::vector<std::string>& items,
                   const std::vector<std::string>& options, std::vector<int>& checked, int& option) override {
    ++calls;
    shownTitle = title;
    shownText = text;
    shownItems = items;
    shownOptions = options;
    presetChecked = checked;
    presetOption = option;
    if (!ok) return false;
    checked = answerChecked;
    option = answerOption;
    return true;
  }

  bool ok = true;
  std::vector<int> answerChecked{0};
  int answerOption = 0;
  int calls = 0;
  std::string shownTitle, shownText;
  std::vector<std::string> shownItems, shownOptions;
  std::vector<int> presetChecked;
  int presetOption = -1;

private:
  ImportUserInterface* previous_;
};

inline bool ParsesAsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == 0;
}

// The table holds the cells the reference tool read: texts equal, numbers
// equal as numbers, "@date S" the date text of the serial day S; and no
// cell beyond them holds anything.
inline void ExpectReferenceCells(MemorySpreadsheetData& table, const std::string& cellsFile) {
  const importtest::ExpectedCells expected = importtest::ReadExpectedCells(cellsFile);
  ASSERT_FALSE(expected.cells.empty()) << cellsFile;
  for (const auto& [where, text] : expected.cells) {
    const std::string actual = table.Text(where.first, where.second);
    double a = 0, e = 0;
    if (text.rfind("@date ", 0) == 0)
      EXPECT_EQ(actual, IEEEDate_2_string(std::strtod(text.c_str() + 6, nullptr)).GetString())
          << "column " << where.first << ", row " << where.second;
    else if (ParsesAsNumber(text, e) && ParsesAsNumber(actual, a))
      // The table keeps numbers as floats.
      EXPECT_FLOAT_EQ(static_cast<float>(a), static_cast<float>(e)) << "column " << where.first << ", row " << where.second;
    else
      EXPECT_EQ(actual, text) << "column " << where.first << ", row " << where.second;
  }
  for (int row = 1; row <= table.GetNumberOfRows(); ++row)
    for (int column = 1; column <= table.GetNumberOfColumns(); ++column)
      if (!table.Text(column, row).empty()) {
        EXPECT_TRUE(expected.cells.count({column, row})) << "unexpected column " << column << ", row " << row;
      }
}

}  // namespace exceltest
