// Automatic role detection over small tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "importspec/tests/ImportSpecTestSupport.h"
#include "platform/ncutil/NCProgress.h"

using importspectest::Cells;
using importspectest::MakeSheet;
typedef ImportSpec S;

namespace {

// Keeps the lists from the latest call and counts the calls, so a test can tell a handler that
// wasn't called from one that was called with empty lists.
class Lines : public GenerateDatasetComponentsErrorHandler {
public:
  std::list<int> emptyRows, emptyColumns, textRows, textColumns;
  int calls = 0;
  void EmptyOrTextOnlyLines(ImportSpec&, std::list<int>& er, std::list<int>& ec, std::list<int>& tr,
                            std::list<int>& tc) override {
    ++calls;
    emptyRows = er;
    emptyColumns = ec;
    textRows = tr;
    textColumns = tc;
  }
};

// Columns count from 1 in the spec but from 0 in the vector, so column c ends up at index c - 1.
std::vector<S::RowColType> Cols(const S& spec) {
  std::vector<S::RowColType> roles;
  for (int c = 1; c <= spec.SizeCols(); ++c) roles.push_back(spec.GetColType(c));
  return roles;
}

std::vector<S::RowColType> Rows(const S& spec) {
  std::vector<S::RowColType> roles;
  for (int r = 1; r <= spec.SizeRows(); ++r) roles.push_back(spec.GetRowType(r));
  return roles;
}

// Sizes the spec to the sheet and returns it by value; the sheet is gone by then, so the tests
// look only at the roles stored in the spec.
S Guess(const Cells& cells, bool detect = false, Lines* lines = nullptr, int firstColumn = 1, int firstRow = 1) {
  auto sheet = MakeSheet(cells);
  S spec(sheet->GetNumberOfRows(), sheet->GetNumberOfColumns());
  spec.AutoFormat(*sheet, detect, lines, firstColumn, firstRow);
  return spec;
}

}  // namespace

TEST(ImportSpecAutoFormat, NamesRowAndSampleColumn) {
  // The corner cell "Sample" belongs to both the names row and the identifier column.
  const S spec = Guess({{"Sample", "A", "B", "C"}, {"s1", "1.5", "2.5", "3.5"}, {"s2", "1.25", "2.75", "3.5"},
                        {"s3", "4.5", "2.5", "1.5"}});
  EXPECT_EQ(Rows(spec), (std::vector<S::RowColType>{S::PrimaryVarID, S::Data, S::Data, S::Data}));
  EXPECT_EQ(Cols(spec), (std::vector<S::RowColType>{S::PrimaryObsID, S::Data, S::Data, S::Data}));
}

TEST(ImportSpecAutoFormat, WholeNumberFirstRowIsTheNamesRow) {
  // Whole numbers such as 400 and 402 can serve as names although they are numeric. Decimals such
  // as 0.15 are taken as measurements, so the second table has no names row and GetFirstRow
  // returns -1.
  const S wavelengths = Guess({{"400", "402", "404", "406"}, {"0.1", "0.2", "0.3", "0.4"}, {"0.5", "0.6", "0.7", "0.8"}});
  EXPECT_EQ(wavelengths.GetRowType(1), S::PrimaryVarID);
  const S measured = Guess({{"0.15", "0.25", "0.35", "0.45"}, {"0.1", "0.2", "0.3", "0.4"}, {"0.5", "0.6", "0.7", "0.8"}});
  EXPECT_EQ(measured.GetFirstRow(S::PrimaryVarID), -1);
}

TEST(ImportSpecAutoFormat, SlashMarkers) {
  // A double slash in the corner excludes both row 1 and column 1, while "/B" in the first row
  // excludes just its column.
  const S both = Guess({{"//", "A", "/B", "C"}, {"s1", "1.5", "2.5", "3.5"}, {"s2", "1.5", "2.5", "3.5"}});
  EXPECT_EQ(both.GetColType(1), S::Excluded);
  EXPECT_EQ(both.GetRowType(1), S::Excluded);
  EXPECT_EQ(both.GetColType(3), S::Excluded);
  // A single slash in the corner applies to the row alone, and column 1 stays in use.
  const S rowOnly = Guess({{"/x", "A", "B"}, {"s1", "1.5", "2.5"}, {"s2", "1.5", "2.5"}});
  EXPECT_NE(rowOnly.GetColType(1), S::Excluded);
  EXPECT_EQ(rowOnly.GetRowType(1), S::Excluded);
}

TEST(ImportSpecAutoFormat, BatchAndPhaseByNameInTheFirstNineColumns) {
  // "My Batch" and "phase no" show that the word may stand anywhere in the name and in either
  // case. The last two names sit in columns 10 and 11, past the ninth, and so stay Data.
  Cells cells = {{"Obs", "My Batch", "phase no", "X", "X2", "X3", "X4", "X5", "X6", "Batch late", "Phase late"}};
  for (int r = 1; r <= 4; ++r) {
    std::vector<std::string> row = {"o" + std::to_string(r), "B1", "P1"};
    for (int k = 0; k < 8; ++k) row.push_back(std::to_string(r) + ".5");
    cells.push_back(row);
  }
  const S detected = Guess(cells, true);
  EXPECT_EQ(detected.GetColType(2), S::BatchID);
  EXPECT_EQ(detected.GetColType(3), S::PhaseID);
  EXPECT_EQ(detected.GetColType(10), S::Data);
  EXPECT_EQ(detected.GetColType(11), S::Data);
  // The same table without the detect flag: the name alone doesn't make column 2 a batch column.
  const S plain = Guess(cells, false);
  EXPECT_NE(plain.GetColType(2), S::BatchID);
}

TEST(ImportSpecAutoFormat, IdentifierAndQualitativeColumns) {
  Cells cells = {{"Name", "Tag", "Grade", "X"}};
  // Rows 1 and 2 share the name "same", so column 1 isn't unique and becomes only a secondary
  // identifier. Grade cycles through b, c and a over 300 rows, and so few distinct values make it
  // qualitative.
  for (int r = 1; r <= 300; ++r)
    cells.push_back({r <= 2 ? "same" : "n" + std::to_string(r), "t" + std::to_string(r),
                     std::string(1, static_cast<char>('a' + r % 3)), std::to_string(r) + ".5"});
  const S spec = Guess(cells);
  EXPECT_EQ(spec.GetColType(1), S::SecondaryObsID);
  EXPECT_EQ(spec.GetColType(3), S::Qualitative);
  EXPECT_EQ(spec.GetColType(4), S::Data);

  // Distinct whole numbers in the first column are accepted as the primary identifier, even with a
  // text column of unique names beside them.
  const S numbered = Guess({{"Id", "Name", "X"}, {"1", "a", "0.5"}, {"2", "b", "0.5"}, {"3", "c", "0.5"}});
  EXPECT_EQ(numbered.GetColType(1), S::PrimaryObsID);
}

TEST(ImportSpecAutoFormat, RowsAboveNamesAndColumnsLeftOfIdentifierAreExcluded) {
  // The names are in row 3, below two nearly empty rows, and the identifier is column 4. Columns 1
  // to 3 are excluded although they hold numbers; column 5, to the right, remains Data.
  const S spec = Guess({{"", "", "", "", "0.5"},
                        {"0.5", "", "", "", ""},
                        {"A", "B", "C", "Name", "D"},
                        {"1.5", "2.5", "3.5", "n1", "4.5"},
                        {"1.5", "2.5", "3.5", "n2", "4.5"},
                        {"1.5", "2.5", "3.5", "n3", "4.5"}});
  EXPECT_EQ(spec.GetRowType(3), S::PrimaryVarID);
  EXPECT_EQ(spec.GetRowType(1), S::Excluded);
  EXPECT_EQ(spec.GetRowType(2), S::Excluded);
  EXPECT_EQ(spec.GetColType(4), S::PrimaryObsID);
  EXPECT_EQ(Cols(spec), (std::vector<S::RowColType>{S::Excluded, S::Excluded, S::Excluded, S::PrimaryObsID, S::Data}));
}

TEST(ImportSpecAutoFormat, EmptyAndTextOnlyLinesGoToTheHandler) {
  Lines lines;
  // Column 3 counts as empty despite its heading. Row 3 still holds "n2" and the "w" of the
  // text-only column, yet it is reported as empty and not as text-only.
  const S spec = Guess({{"Name", "A", "Empty", "Words"},
                        {"n1", "1.5", "", "w"},
                        {"n2", "", "", "w"},
                        {"n3", "2.5", "", "w"}},
                       false, &lines);
  EXPECT_EQ(lines.calls, 1);
  EXPECT_EQ(lines.emptyColumns, std::list<int>{3});
  EXPECT_EQ(lines.textColumns, std::list<int>{4});
  EXPECT_EQ(lines.emptyRows, std::list<int>{3});
  EXPECT_TRUE(lines.textRows.empty());

  // With nothing to report, the handler isn't called at all.
  Lines none;
  Guess({{"Name", "A", "B"}, {"n1", "1.5", "1.5"}, {"n2", "2.5", "1.5"}}, false, &none);
  EXPECT_EQ(none.calls, 0);
}

TEST(ImportSpecAutoFormat, PartialPassFromAColumnOn) {
  Lines lines;
  auto sheet = MakeSheet({{"Name", "A", "/skip", "B"}, {"n1", "1.5", "2.5", "words"}, {"n2", "1.5", "2.5", "more"}});
  S spec(3, 4);
  // Starting at column 3 leaves columns 1 and 2 with the roles they had, so "Name" doesn't become
  // an identifier and no names row is set. The slash marker and the text check still work on
  // columns 3 and 4.
  spec.AutoFormat(*sheet, false, &lines, 3, 1);
  EXPECT_EQ(Cols(spec), (std::vector<S::RowColType>{S::Data, S::Data, S::Excluded, S::Data}));
  EXPECT_EQ(spec.GetFirstRow(S::PrimaryVarID), -1);
  EXPECT_EQ(lines.textColumns, std::list<int>{4});
}

TEST(ImportSpecAutoFormat, BreakKeepsTheRolesSetSoFar) {
  // Asks for a break at each progress report of the examining step, so AutoFormat stops early.
  class Breaker : public NCProgressObserver {
  public:
    void ValueChanged(const NCProgress& progress, float, float) override {
      if (progress.GetText() == "Examining data...") NCProgress::RequestBreak();
    }
  } breaker;
  NCProgressObserver* previous = NCProgress::SetObserver(&breaker);
  Lines lines;
  // The column markers have been applied by the time the break takes effect, but "/r" in row 2 has
  // not, so that row is still Data. The handler isn't reached either.
  const S spec = Guess({{"//", "A", "/B"}, {"/r", "1.5", "2.5"}, {"n", "1.5", "2.5"}}, false, &lines);
  // The observer is a local object and must be replaced before it goes out of scope. The break
  // request is held outside the spec and would otherwise carry over into later tests.
  NCProgress::SetObserver(previous);
  NCProgress::ClearBreak();
  EXPECT_EQ(spec.GetColType(1), S::Excluded);
  EXPECT_EQ(spec.GetColType(3), S::Excluded);
  EXPECT_EQ(spec.GetRowType(2), S::Data);
  EXPECT_EQ(lines.calls, 0);
}

TEST(ImportSpecAutoFormat, TheProgressMovesWhileEachStepRuns) {
  class Recorder : public NCProgressObserver {
  public:
    std::vector<float> values;
    void ValueChanged(const NCProgress& progress, float value, float) override {
      if (progress.GetText() == "Examining data...") values.push_back(value);
    }
  } recorder;
  // Eight columns, and the names on the third of ten rows, so that every
  // step has several lines to go through.
  Cells cells;
  // Decimals in the first two rows keep them from being taken as names, so the search has to go on
  // to row 3.
  for (int r = 1; r <= 2; ++r) cells.push_back(std::vector<std::string>(8, std::to_string(r) + ".25"));
  cells.push_back({"Sample", "A", "B", "C", "D", "E", "F", "G"});
  for (int r = 1; r <= 7; ++r) {
    std::vector<std::string> row{"s" + std::to_string(r)};
    for (int c = 1; c <= 7; ++c) row.push_back(std::to_string(r * 10 + c) + ".5");
    cells.push_back(row);
  }
  NCProgressObserver* previous = NCProgress::SetObserver(&recorder);
  Guess(cells);
  NCProgress::SetObserver(previous);
  // This has to stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(recorder.values.empty());
  // Equal neighbours pass; only a value lower than the one before it fails.
  EXPECT_TRUE(std::is_sorted(recorder.values.begin(), recorder.values.end()));
  EXPECT_FLOAT_EQ(recorder.values.back(), 63.0f);  // 1 + 1 + 20 + 20 + 10 + 10 + 1
  // Within the names search (2-22), the identifier search (22-42) and the
  // two halves of the empty check (42-52, 52-62) the bar stops in between.
  for (const auto& [from, to] : {std::pair<float, float>{2, 22}, {22, 42}, {42, 52}, {52, 62}}) {
    SCOPED_TRACE(from);
    // Both bounds are strict: a bar that jumps from 2 straight to 22 fails, while a stop at 12
    // would pass. The bindings are copied through init-captures because C++17 lambdas can't
    // capture structured bindings by name.
    EXPECT_TRUE(std::any_of(recorder.values.begin(), recorder.values.end(),
                            [from = from, to = to](float v) { return v > from && v < to; }));
  }
}
