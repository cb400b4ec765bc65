// The data step reads a numeric column in one call where the table offers
// it (GetFloatColumn) and asks cell by cell otherwise: both roads give the
// same dataset, with excluded rows left out, -99 cells kept as values just
// below the missing value, empty cells missing, the missing-value text
// honoured and text cells handed to the handler in order.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "importspec/tests/ImportSpecTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

using importspectest::Cells;
using importspectest::ScriptedHandler;

// The same cells, answering a whole column at once and counting the calls
// (the build may ask for parts of a column from several threads).
class ColumnAnsweringSheet : public MemorySpreadsheetData {
public:
  using MemorySpreadsheetData::MemorySpreadsheetData;
  bool GetFloatColumn(int col, const int* rows, int count, float* values, bool* isFloat) override {
    ++columnCalls;
    for (int i = 0; i < count; ++i) {
      isFloat[i] = IsFloat(col, rows[i]);
      values[i] = GetFloatData(col, rows[i]);
    }
    return true;
  }
  std::atomic<int> columnCalls{0};
};

const Cells kColumnTable = {
    {"Obs", "a", "b", "c"},
    {"o1", "1.5", "-99", "N/A"},
    {"o2", "", "2", "3"},
    {"o3", "7", "8", "9"},  // excluded below
    {"o4", "x", "0", "4.25"},
    {"o5", "-2", "N/A", ""},
};

struct BuiltDataset {
  std::vector<std::vector<float>> values;
  std::vector<std::string> calls;
};

template <class Sheet>
BuiltDataset BuildDataset(const char* missingText, int* columnCalls) {
  Sheet sheet(4, static_cast<int>(kColumnTable.size()));
  for (std::size_t r = 0; r < kColumnTable.size(); ++r)
    for (std::size_t c = 0; c < kColumnTable[r].size(); ++c)
      if (!kColumnTable[r][c].empty())
        sheet.Set(static_cast<int>(c + 1), static_cast<int>(r + 1), kColumnTable[r][c].c_str());
  sheet.Set(3, 2, -99.0f);  // a stored -99 beside the text "-99" would be the same
  ImportSpec spec = importspectest::MakeSpec(sheet);
  spec.SetRow(4, ImportSpec::Excluded, false);
  ScriptedHandler handler;
  // A text that is not a number becomes missing.
  handler.notANumber = [](CString& text) {
    text.Empty();
    return true;
  };
  std::unique_ptr<DatasetComponents> components(
      spec.GetDatasetComponents(sheet, false, nullptr, missingText, &handler));
  BuiltDataset built;
  const NCDataMatrix<float>& data = *components->data;
  for (int o = 1; o <= data.SizeRows(); ++o) {
    std::vector<float> row;
    for (int v = 1; v <= data.SizeColumns(); ++v) row.push_back(data[o][v]);
    built.values.push_back(row);
  }
  built.calls = handler.calls;
  if constexpr (std::is_same_v<Sheet, ColumnAnsweringSheet>) *columnCalls = sheet.columnCalls;
  return built;
}

TEST(ImportSpecColumnRead, AColumnAtOnceGivesTheDatasetCellByCellGives) {
  struct Case {
    const char* missingText;
    bool byColumn;  // a missing-value text a number can show needs every cell's text
  };
  for (const Case c : {Case{"", true}, Case{"N/A", true}, Case{"0", false}}) {
    SCOPED_TRACE(std::string("missing-value text '") + c.missingText + "'");
    int columnCalls = 0;
    const BuiltDataset byCell = BuildDataset<MemorySpreadsheetData>(c.missingText, nullptr);
    const BuiltDataset byColumn = BuildDataset<ColumnAnsweringSheet>(c.missingText, &columnCalls);
    EXPECT_EQ(columnCalls, c.byColumn ? 3 : 0);
    ASSERT_EQ(byColumn.values.size(), 4u) << "the excluded row is left out";
    EXPECT_EQ(byColumn.values, byCell.values);
    EXPECT_EQ(byColumn.calls, byCell.calls);
  }
  // The values themselves, on the column road with "N/A" as the missing text.
  int columnCalls = 0;
  const BuiltDataset built = BuildDataset<ColumnAnsweringSheet>("N/A", &columnCalls);
  const float kBelowMissing = -99.0f - 0.0001f;
  const std::vector<std::vector<float>> expected = {
      {1.5f, kBelowMissing, -99.0f}, {-99.0f, 2.0f, 3.0f}, {-99.0f, 0.0f, 4.25f}, {-2.0f, -99.0f, -99.0f}};
  EXPECT_EQ(built.values, expected);
  EXPECT_EQ(built.calls, std::vector<std::string>{"NotANumber x"});
}

// A sheet that answers whole columns and records the rows the build says it
// has taken.
class TakingSheet : public ColumnAnsweringSheet {
public:
  using ColumnAnsweringSheet::ColumnAnsweringSheet;
  void RowsTaken(const int* rows, int count) override { taken.insert(taken.end(), rows, rows + count); }
  std::vector<int> taken;
};

TEST(ImportSpecColumnRead, ALongTableIsTakenByBlocksOfRowsUpToTheFirstCellOnlyTheHandlerCanRead) {
  constexpr int kRows = 150000;  // more than two blocks of rows
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> texts;  // (variable column, data row) holding a text
    int takenRows;                           // data rows the sheet is told of, from the first
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"numbers only", {}, kRows, {}},
      {"a text in the second block", {{3, 70000}}, 65536, {"NotANumber t3_70000"}},
      {"texts in later blocks, told column by column", {{3, 140000}, {2, 149999}, {3, 66000}}, 65536,
       {"NotANumber t2_149999", "NotANumber t3_66000", "NotANumber t3_140000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakingSheet sheet(3, kRows + 1);
    sheet.Set(1, 1, "Obs");
    sheet.Set(2, 1, "a");
    sheet.Set(3, 1, "b");
    for (int r = 1; r <= kRows; ++r) {
      sheet.Set(1, r + 1, ("o" + std::to_string(r)).c_str());
      sheet.Set(2, r + 1, std::to_string(r).c_str());
      if (r % 1000 != 0) sheet.Set(3, r + 1, std::to_string(-r).c_str());  // an empty cell now and then
    }
    for (const auto& [column, row] : c.texts)
      sheet.Set(column, row + 1, ("t" + std::to_string(column) + "_" + std::to_string(row)).c_str());
    ImportSpec spec = importspectest::MakeSpec(sheet);
    ScriptedHandler handler;
    handler.notANumber = [](CString& text) {
      text.Empty();
      return true;
    };
    std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(sheet, false, nullptr, "", &handler));
    EXPECT_EQ(handler.calls, c.calls);
    ASSERT_EQ(static_cast<int>(sheet.taken.size()), c.takenRows);
    for (int k = 0; k < c.takenRows; ++k) ASSERT_EQ(sheet.taken[static_cast<std::size_t>(k)], k + 2);

    const NCDataMatrix<float>& data = *components->data;
    ASSERT_EQ(data.SizeRows(), kRows);
    ASSERT_EQ(data.SizeColumns(), 2);
    int missing = 0;
    for (int r = 1; r <= kRows; ++r) {
      bool text2 = false, text3 = false;
      for (const auto& [column, row] : c.texts) (column == 2 ? text2 : text3) |= row == r;
      const float a = text2 ? -99.0f : static_cast<float>(r);
      // The number -99 in a cell stays a value just below the missing value.
      const float b = text3 || r % 1000 == 0 ? -99.0f : r == 99 ? -99.0f - 0.0001f : static_cast<float>(-r);
      ASSERT_EQ(data[r][1], a) << r;
      ASSERT_EQ(data[r][2], b) << r;
      missing += (a == -99.0f) + (b == -99.0f);
    }
    EXPECT_EQ(data.GetNumMisVal(), missing);
    EXPECT_EQ(data.GetColumnMisVal(1) + data.GetColumnMisVal(2), missing);
  }
}

// A long table with a qualitative column of words between its numbers is
// taken by blocks of rows as a table of numbers is: the sheet lets every
// row go once the dataset holds it (it held the whole sheet beside the
// whole dataset before), and the dataset is the one the cell-by-cell
// reading gives, the words' codes included.
TEST(ImportSpecColumnRead, ALongTableWithAQualitativeColumnIsTakenByBlocksOfRowsAsTheCellsGiveIt) {
  constexpr int kRows = 140000;  // more than two blocks of rows
  const char* const kWords[] = {"low", "middle", "high", ""};
  const auto fill = [&](MemorySpreadsheetData& sheet) {
    sheet.Set(1, 1, "Obs");
    sheet.Set(2, 1, "a");
    sheet.Set(3, 1, "Group");
    sheet.Set(4, 1, "b");
    for (int r = 1; r <= kRows; ++r) {
      sheet.Set(1, r + 1, ("o" + std::to_string(r)).c_str());
      sheet.Set(2, r + 1, std::to_string(r).c_str());
      sheet.Set(3, r + 1, kWords[(r * 7) % 4]);
      sheet.Set(4, r + 1, std::to_string(-r).c_str());
    }
  };
  const std::vector<ImportSpec::RowColType> roles = {ImportSpec::Data, ImportSpec::Qualitative, ImportSpec::Data};
  TakingSheet byRows(4, kRows + 1);
  MemorySpreadsheetData byCells(4, kRows + 1);
  fill(byRows);
  fill(byCells);
  ImportSpec rowSpec = importspectest::MakeSpec(byRows, roles);
  ImportSpec cellSpec = importspectest::MakeSpec(byCells, roles);
  ScriptedHandler rowHandler, cellHandler;
  std::unique_ptr<DatasetComponents> taken(rowSpec.GetDatasetComponents(byRows, false, nullptr, "", &rowHandler));
  std::unique_ptr<DatasetComponents> read(cellSpec.GetDatasetComponents(byCells, false, nullptr, "", &cellHandler));
  ASSERT_TRUE(taken && read);
  EXPECT_EQ(rowHandler.calls, cellHandler.calls);
  ASSERT_EQ(static_cast<int>(byRows.taken.size()), kRows) << "every row was let go";
  const NCDataMatrix<float>& rows = *taken->data;
  const NCDataMatrix<float>& cells = *read->data;
  ASSERT_EQ(rows.SizeRows(), kRows);
  ASSERT_EQ(rows.SizeColumns(), 3);
  ASSERT_EQ(cells.SizeRows(), kRows);
  for (int r = 1; r <= kRows; ++r)
    for (int v = 1; v <= 3; ++v) ASSERT_EQ(rows[r][v], cells[r][v]) << r << " " << v;
  // The words are the categories, an empty cell missing.
  const auto* group = dynamic_cast<const QualitativeVariableInfo*>((*taken->variables)[1]);
  ASSERT_NE(group, nullptr);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(group->Decode(rows[r][2]), CString(kWords[(r * 7) % 4])) << r;
  EXPECT_EQ(rows.GetNumMisVal(), cells.GetNumMisVal());
  EXPECT_EQ(rows.GetColumnMisVal(2), kRows / 4);
}

// A sheet whose cells hold numbers of every kind a file may give, an
// infinity and a NaN included (a memory table would have stored them as
// -99), answering cell by cell, a column at once or rows at once.
class NonFiniteSheet : public MemorySpreadsheetData {
public:
  enum Road { ByCell, ByColumn, ByRows };
  NonFiniteSheet(int columns, int rows, Road road) : MemorySpreadsheetData(columns, rows), road(road) {}
  std::map<std::pair<int, int>, float> numbers;  // (column, row)
  bool IsFloat(int col, int row) override {
    return numbers.count({col, row}) != 0 || MemorySpreadsheetData::IsFloat(col, row);
  }
  float GetFloatData(int col, int row) override {
    const auto found = numbers.find({col, row});
    return found != numbers.end() ? found->second : MemorySpreadsheetData::GetFloatData(col, row);
  }
  bool GetFloatColumn(int col, const int* rows, int count, float* values, bool* isFloat) override {
    if (road != ByColumn) return false;
    for (int i = 0; i < count; ++i) {
      isFloat[i] = IsFloat(col, rows[i]);
      values[i] = GetFloatData(col, rows[i]);
    }
    return true;
  }
  bool GetFloatRows(const int* columns, int columnCount, const int* rows, int count, float* values,
                    std::size_t stride, bool* isFloat) override {
    if (road != ByRows) return false;
    for (int i = 0; i < count; ++i)
      for (int j = 0; j < columnCount; ++j) {
        isFloat[i * columnCount + j] = IsFloat(columns[j], rows[i]);
        values[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j)] = GetFloatData(columns[j], rows[i]);
      }
    return true;
  }
  Road road;
};

// An infinity or a NaN of the file is a missing cell of the dataset, on
// every road the build may take: a model could take neither.
TEST(ImportSpecColumnRead, InfinitiesAndNaNOfTheFileAreMissingOnEveryRoad) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const NonFiniteSheet::Road road : {NonFiniteSheet::ByCell, NonFiniteSheet::ByColumn, NonFiniteSheet::ByRows}) {
    SCOPED_TRACE(static_cast<int>(road));
    NonFiniteSheet sheet(3, 4, road);
    sheet.Set(1, 1, "Obs");
    sheet.Set(2, 1, "a");
    sheet.Set(3, 1, "b");
    const std::vector<std::vector<float>> cells = {{1.5f, inf}, {-inf, 2.0f}, {nan, -99.0f}};
    for (int r = 0; r < 3; ++r) {
      sheet.Set(1, r + 2, ("o" + std::to_string(r + 1)).c_str());
      for (int c = 0; c < 2; ++c) sheet.numbers[{c + 2, r + 2}] = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    ImportSpec spec = importspectest::MakeSpec(sheet);
    ScriptedHandler handler;
    std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(sheet, false, nullptr, "", &handler));
    ASSERT_NE(components, nullptr);
    const NCDataMatrix<float>& data = *components->data;
    ASSERT_EQ(data.SizeRows(), 3);
    ASSERT_EQ(data.SizeColumns(), 2);
    const std::vector<std::vector<float>> expected = {{1.5f, -99.0f}, {-99.0f, 2.0f}, {-99.0f, -99.0f - 0.0001f}};
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 2; ++c)
        EXPECT_EQ(data[r][c], expected[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]) << r << "," << c;
    EXPECT_EQ(data.GetNumMisVal(), 3);
    EXPECT_TRUE(handler.calls.empty());
  }
}

}  // namespace
