// The observation step reads the identifiers of many rows at once where the
// table offers it (GetStringColumn) and cell by cell otherwise. Both roads
// give the same observations and put the same questions to the handler,
// also when an answer changes cells of rows already read ahead, and the
// observations made ahead are numbered in the order of the rows.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "importspec/ImportSpecException.h"
#include "importspec/tests/ImportSpecTestSupport.h"

namespace {

using importspectest::ScriptedHandler;

// The same cells, answering many rows of a column at once.
class TextColumnSheet : public MemorySpreadsheetData {
public:
  using MemorySpreadsheetData::MemorySpreadsheetData;
  bool GetStringColumn(int col, const int* rows, int count, std::string* texts) override {
    ++columnCalls;
    for (int i = 0; i < count; ++i) texts[i] = Text(col, rows[i]);
    return true;
  }
  std::atomic<int> columnCalls{0};
};

// Repairs an invalid primary identifier and, at the rows told, changes cells
// of later rows as it does: a read ahead of them must not be used.
class RepairingHandler : public ScriptedHandler {
public:
  struct Change {
    int atRow, col, row;
    const char* text;
  };
  MemorySpreadsheetData* table = nullptr;
  std::vector<Change> changes;

  bool InvalidObservationIdentifier(ImportSpec&, WriteSpreadSheetData&, int, int row, CString& id,
                                    MaxStringValidator&, int, IDType) override {
    calls.push_back("InvalidObservationIdentifier " + id.str() + " row " + std::to_string(row));
    id = ("fixed" + std::to_string(row)).c_str();
    for (const Change& change : changes)
      if (change.atRow == row) table->Set(change.col, change.row, change.text);
    return true;
  }
};

struct Built {
  std::vector<std::string> ids;  // primary and secondary of each observation, joined
  std::vector<std::string> calls;
  std::string error;
  bool uniqueIDsInRowOrder = true;
};

constexpr int kIdentifierRows = 10000;  // more than two blocks of rows read ahead

template <class Sheet>
Built Build(const std::vector<std::pair<int, const char*>>& primaryTexts, const std::vector<RepairingHandler::Change>& changes,
            int* columnCalls) {
  Sheet sheet(3, kIdentifierRows + 1);
  sheet.Set(1, 1, "Obs");
  sheet.Set(2, 1, "Name");
  sheet.Set(3, 1, "a");
  for (int r = 1; r <= kIdentifierRows; ++r) {
    sheet.Set(1, r + 1, ("o" + std::to_string(r)).c_str());
    if (r % 7 != 0) sheet.Set(2, r + 1, ("n" + std::to_string(r)).c_str());  // an empty secondary now and then
    sheet.Set(3, r + 1, std::to_string(r).c_str());
  }
  for (const auto& [row, text] : primaryTexts) sheet.Set(1, row, text);
  ImportSpec spec = importspectest::MakeSpec(sheet, {ImportSpec::SecondaryObsID, ImportSpec::Data});
  RepairingHandler handler;
  handler.table = &sheet;
  handler.changes = changes;
  handler.duplicateObservation = [](ImportSpec&, WriteSpreadSheetData&, int, int row, CString& id) {
    id += ("_" + std::to_string(row)).c_str();
    return GenerateDatasetComponentsErrorHandler::Changed;
  };
  Built built;
  try {
    std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(sheet, false, nullptr, "", &handler));
    unsigned long last = 0;
    for (const ObservationInfo* info : *components->observations) {
      built.ids.push_back(std::string(info->GetUserID(1)) + "|" + info->GetUserID(2));
      built.uniqueIDsInRowOrder &= info->GetUniqueID() > last;
      last = info->GetUniqueID();
    }
  } catch (const Exception& e) {
    built.error = e.Why().str();
  }
  built.calls = handler.calls;
  if constexpr (std::is_same_v<Sheet, TextColumnSheet>) *columnCalls = sheet.columnCalls;
  return built;
}

TEST(ImportSpecIdentifierRead, ManyRowsAtOnceGiveTheObservationsCellByCellGives) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> primaryTexts;  // (sheet row, text) replacing "o<r>"
    std::vector<RepairingHandler::Change> changes;
    std::vector<std::string> calls;
    std::vector<std::pair<int, std::string>> expected;  // (observation from 1, ids) beyond the plain ones
  };
  const std::vector<Case> cases = {
      {"plain identifiers", {}, {}, {}, {}},
      {"an invalid identifier in the second block",
       {{5001, "b$d"}},
       {},
       {"InvalidObservationIdentifier b$d row 5001"},
       {{5000, "fixed5001|n5000"}}},
      {"an answer that changes rows already read",
       {{5001, "b$d"}},
       {{5001, 1, 5004, "late$bad"}, {5001, 2, 5002, "renamed"}, {5001, 1, 5010, "o1"}},
       {"InvalidObservationIdentifier b$d row 5001", "InvalidObservationIdentifier late$bad row 5004",
        "DuplicatePrimaryObservationID o1"},
       {{5000, "fixed5001|n5000"}, {5001, "o5001|renamed"}, {5003, "fixed5004|n5003"}, {5009, "o1_5010|n5009"}}},
      {"an empty identifier",
       {{9000, ""}},
       {},
       {"InvalidObservationIdentifier  row 9000"},
       {{8999, "fixed9000|n8999"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int columnCalls = 0;
    const Built byCell = Build<MemorySpreadsheetData>(c.primaryTexts, c.changes, nullptr);
    const Built byColumn = Build<TextColumnSheet>(c.primaryTexts, c.changes, &columnCalls);
    EXPECT_GT(columnCalls, 0);
    EXPECT_EQ(byColumn.error, "");
    EXPECT_EQ(byColumn.calls, c.calls);
    EXPECT_EQ(byColumn.calls, byCell.calls);
    EXPECT_EQ(byColumn.ids, byCell.ids);
    // Observations made ahead take their numbers in the order of the rows.
    EXPECT_TRUE(byColumn.uniqueIDsInRowOrder);
    ASSERT_EQ(byColumn.ids.size(), static_cast<std::size_t>(kIdentifierRows));
    std::vector<std::string> expected;
    for (int r = 1; r <= kIdentifierRows; ++r)
      expected.push_back("o" + std::to_string(r) + "|" + (r % 7 != 0 ? "n" + std::to_string(r) : ""));
    for (const auto& [observation, ids] : c.expected) expected[static_cast<std::size_t>(observation - 1)] = ids;
    EXPECT_EQ(byColumn.ids, expected);
  }
}

TEST(ImportSpecIdentifierRead, AnIdentifierDifferingOnlyInCaseIsADuplicateOnBothRoads) {
  for (const bool byColumn : {false, true}) {
    SCOPED_TRACE(byColumn ? "many rows at once" : "cell by cell");
    int columnCalls = 0;
    const std::vector<std::pair<int, const char*>> texts = {{7001, "O3"}};
    const Built built = byColumn ? Build<TextColumnSheet>(texts, {}, &columnCalls)
                                 : Build<MemorySpreadsheetData>(texts, {}, nullptr);
    // The handler renames the duplicate after the row it is in.
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(built.ids[6999], "O3_7001|") << "identifiers compare without regard to case";
  }
}

}  // namespace
