// Series tables: joining on common columns, restriction, sorting, numbering
// rows, row scaling, value texts and the groups of original columns.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/ProjectDataCompare.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "project/tests/SeriesTableTestSupport.h"

namespace {

using seriestest::MakeFloats;
using seriestest::MakeMatrix;
using seriestest::MakeNumbers;
using seriestest::MakePositions;
using seriestest::MakeStrings;
using seriestest::Numbers;
using seriestest::RowValues;
using seriestest::SeriesProject;
using seriestest::ToStd;

// Each test gets a fresh project with the five observations o1 to o5. The tests name them by their
// place, 1 to 5, and obs translates that place into the number the project gave the observation.
class SeriesTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"o1", "o2", "o3", "o4", "o5"}) obs.push_back(series.AddObservation({name}));
  }

  // Keeps the order asked for: {3, 2} gives the number of o3, then that of o2. Places must lie in
  // 1 to 5, because each one less 1 is used directly as an index into obs.
  Numbers Obs(std::initializer_list<int> which) const {
    std::vector<unsigned long> numbers;
    for (const int k : which) numbers.push_back(obs[static_cast<std::size_t>(k - 1)]);
    return MakeNumbers(numbers);
  }

  // One named row per entry of rows, over the observations listed.
  ProjectData Table(std::initializer_list<int> which, const std::vector<std::vector<float>>& rows, int model,
                    const char* name = "row") const {
    // One name per matrix row keeps the row identifiers and the matrix the same height. Each inner
    // vector likewise needs as many values as there are observations listed, or the ProjectData
    // constructor throws.
    std::vector<CString> names(rows.size(), CString(name));
    const RowIDs rowIDs(NCStringVector(names), series.Get(), nullptr);
    const ColumnIDs columns(ColumnIDs::ObsDSSource, Obs(which), series.Get(), model);
    return ProjectData(rowIDs, columns, MakeMatrix(rows));
  }

  // Reads the identifiers back in their present column order, so that a test can check that they
  // moved together with the values.
  std::vector<unsigned long> ColumnObservations(const ProjectData& table) const {
    std::vector<unsigned long> numbers;
    for (int c = 1; c <= table.SizeColumns(); ++c) numbers.push_back(table.GetColumnID(c));
    return numbers;
  }

  SeriesProject series;
  std::vector<unsigned long> obs;
};

// Both dimensions are checked: first three matrix columns meet two column identifiers, then two
// matrix rows meet one row identifier. A table with no rows and no columns is consistent and
// therefore accepted.
TEST_F(SeriesTableTest, ConstructorRefusesAMatrixThatDoesNotFit) {
  const RowIDs rows("r", series.Get());
  const ColumnIDs columns(ColumnIDs::ObsDSSource, Obs({1, 2}), series.Get(), 1);
  try {
    ProjectData table(rows, columns, MakeMatrix({{1, 2, 3}}));
    FAIL() << "a three-column matrix under two column identifiers was accepted";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Internal error in ProjectData::ProjectData.");
  }
  EXPECT_THROW(ProjectData(rows, columns, MakeMatrix({{1, 2}, {3, 4}})), NCError);
  const ProjectData empty(RowIDs(NCStringVector(), series.Get(), nullptr),
                          ColumnIDs(ColumnIDs::ObsDSSource, Numbers(), series.Get(), 0), NCDataMatrix<float>());
  EXPECT_EQ(empty.SizeRows(), 0);
  EXPECT_EQ(empty.SizeColumns(), 0);
}

TEST_F(SeriesTableTest, InterSectionKeepsSharedColumnsAndAppendsTheOtherRows) {
  ProjectData table = Table({1, 2, 3, 4}, {{1, 2, 3, 4}}, 1, "mine");
  table.SetCoefficientStatus(ProjectData::CoefficientsResolved);
  ProjectData other = Table({3, 2, 5}, {{30, 20, 50}, {31, 21, 51}}, 2, "theirs");
  other.SetCoefficientStatus(ProjectData::CoefficientsResolved);

  ASSERT_TRUE(table.InterSection(other));
  // The shared columns are o2 and o3, in the order of the receiving table, although the other
  // table lists o3 first. Its rows are rearranged to match, so 30, 20, 50 becomes 20, 30, and o1,
  // o4 and o5 drop out.
  EXPECT_EQ(ColumnObservations(table), (std::vector<unsigned long>{obs[1], obs[2]}));
  ASSERT_EQ(table.SizeRows(), 3);
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{2, 3}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 2), (std::vector<float>{20, 30}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 3), (std::vector<float>{21, 31}));
  EXPECT_EQ(table.GetRowName(1, 1), CString("mine"));
  EXPECT_EQ(table.GetRowName(3, 1), CString("theirs"));
  // The tables came from models 1 and 2, so the joined table belongs to no single model and
  // reports 0.
  EXPECT_EQ(table.GetModelNumber(), 0);
  EXPECT_EQ(table.GetCoefficientStatus(), ProjectData::CoefficientsResolved);

  // Statuses that differ are dropped; equal model numbers stay.
  ProjectData second = Table({1, 2}, {{1, 2}}, 4);
  second.SetCoefficientStatus(ProjectData::CoefficientsUnresolved);
  ASSERT_TRUE(second.InterSection(Table({2, 1}, {{20, 10}}, 4)));
  EXPECT_EQ(second.GetCoefficientStatus(), ProjectData::NoCoefficients);
  EXPECT_EQ(second.GetModelNumber(), 4);
  // The same observations in another order: each value under its column.
  EXPECT_EQ(RowValues(second.GetMatrix(), 2), (std::vector<float>{10, 20}));

  // Nothing in common: false and nothing changes.
  ProjectData alone = Table({1}, {{7}}, 1);
  EXPECT_FALSE(alone.InterSection(Table({5}, {{9}}, 1)));
  EXPECT_EQ(alone.SizeRows(), 1);
  EXPECT_EQ(alone.SizeColumns(), 1);
}

// The result is a new table whose columns follow the order of the argument, not that of the
// source. Requested columns that the table lacks are skipped: o5 and o3 give just the value 3. If
// none is found the result is null rather than an empty table.
TEST_F(SeriesTableTest, UseOnlyFollowsTheGivenColumns) {
  const ProjectData table = Table({1, 2, 3, 4}, {{1, 2, 3, 4}}, 1);
  const std::unique_ptr<ProjectData> reversed =
      table.UseOnly(ColumnIDs(ColumnIDs::ObsDSSource, Obs({4, 3, 2, 1}), series.Get(), 1));
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(RowValues(reversed->GetMatrix(), 1), (std::vector<float>{4, 3, 2, 1}));
  EXPECT_EQ(ColumnObservations(*reversed), (std::vector<unsigned long>{obs[3], obs[2], obs[1], obs[0]}));

  const std::unique_ptr<ProjectData> part =
      table.UseOnly(ColumnIDs(ColumnIDs::ObsDSSource, Obs({5, 3}), series.Get(), 1));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(RowValues(part->GetMatrix(), 1), (std::vector<float>{3}));
  EXPECT_EQ(table.UseOnly(ColumnIDs(ColumnIDs::ObsDSSource, Obs({5}), series.Get(), 1)), nullptr);
  // The source table is untouched.
  EXPECT_EQ(table.SizeColumns(), 4);
}

TEST_F(SeriesTableTest, SortByRowsOrdersColumnsByKeysStably) {
  struct Case {
    std::list<int> rows;
    bool descending;
    // With one key row the result lists the old column positions in their new order. With several
    // it is not the overall permutation: {1, 2} moves the old columns into the order 2, 4, 3, 1, 5
    // but returns 4, 5, 2, 3, 1. That agrees with a stable sort by row 2, which gives 5, 3, 1, 2,
    // 4, followed by one by row 1 whose positions refer to that intermediate order.
    std::vector<int> expectedReturn;
    std::vector<float> firstRow;
  };
  const std::vector<Case> cases = {
      // Row 1 first, ties broken by row 2; full ties keep their order.
      {{1, 2}, false, {4, 5, 2, 3, 1}, {1, 1, 2, 2, 3}},
      {{1}, true, {5, 1, 3, 2, 4}, {3, 2, 2, 1, 1}},
      {{2}, false, {5, 3, 1, 2, 4}, {3, 2, 2, 1, 1}},
      // Rows outside the table are skipped; no valid row: all -99.
      {{9}, false, {-99, -99, -99, -99, -99}, {2, 1, 2, 1, 3}},
      {{}, false, {-99, -99, -99, -99, -99}, {2, 1, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    ProjectData table = Table({1, 2, 3, 4, 5}, {{2, 1, 2, 1, 3}, {5, 6, 4, 6, 0}}, 1);
    EXPECT_EQ(ToStd(table.SortByRows(c.rows, c.descending)), c.expectedReturn);
    EXPECT_EQ(RowValues(table.GetMatrix(), 1), c.firstRow);
  }
  // The returned positions do not give the full order for two keys, so it is checked through the
  // identifiers. Columns 2 and 4 tie on both rows (1 and 6) and stay in that order; column 3
  // precedes column 1 because 4 is less than 5 in row 2.
  ProjectData keyed = Table({1, 2, 3, 4, 5}, {{2, 1, 2, 1, 3}, {5, 6, 4, 6, 0}}, 1);
  keyed.SortByRows({1, 2}, false);
  EXPECT_EQ(ColumnObservations(keyed), (std::vector<unsigned long>{obs[1], obs[3], obs[2], obs[0], obs[4]}));

  // A missing value sorts as the number -99.
  ProjectData missing = Table({1, 2, 3}, {{5, -99, 1}}, 1);
  missing.SortByRows({1}, false);
  EXPECT_EQ(RowValues(missing.GetMatrix(), 1), (std::vector<float>{-99, 1, 5}));

  ProjectData empty(RowIDs(NCStringVector(), series.Get(), nullptr),
                    ColumnIDs(ColumnIDs::ObsDSSource, Numbers(), series.Get(), 0), NCDataMatrix<float>());
  EXPECT_EQ(empty.SortByRows({1}, false).Size(), 0);
}

// Declares all columns equal, so a sort with it has to leave the table as it is.
class NeverBefore : public ProjectDataCompare {
public:
  bool Compare(const ProjectData*, int, int) const override { return false; }
};

// Puts columns in descending order of row 1. The comparison is strict, so equal values come
// neither before nor after each other, as a sort predicate requires.
class LargerFirst : public ProjectDataCompare {
public:
  bool Compare(const ProjectData* table, int i, int j) const override {
    return table->GetData(1, i) > table->GetData(1, j);
  }
};

TEST_F(SeriesTableTest, FreeSortUsesTheComparator) {
  ProjectData table = Table({1, 2, 3}, {{1, 3, 2}}, 1);
  EXPECT_EQ(ToStd(table.FreeSort(NeverBefore())), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{1, 3, 2}));
  // The values 1, 3, 2 become 3, 2, 1, and the result lists where each column stood before: 2, 3,
  // 1.
  EXPECT_EQ(ToStd(table.FreeSort(LargerFirst())), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(ColumnObservations(table), (std::vector<unsigned long>{obs[1], obs[2], obs[0]}));
}

// Without values the new row counts the columns from 1. With values it takes them as they are, one
// for each column. The format belongs to the appended row alone: "%.0f" prints 2 as "2" while row
// 1 still prints "1.5".
TEST_F(SeriesTableTest, AppendNumRowNumbersTheColumns) {
  ProjectData table = Table({1, 2, 3}, {{1.5f, 2.5f, 3.5f}}, 1);
  table.AppendNumRow(nullptr, "%.0f");
  ASSERT_EQ(table.SizeRows(), 2);
  EXPECT_EQ(table.GetRowName(2, 1), CString("Num"));
  EXPECT_EQ(RowValues(table.GetMatrix(), 2), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(table.GetDataAsString(2, 2), CString("2"));
  EXPECT_EQ(table.GetDataAsString(1, 1), CString("1.5"));

  const NCDataVector<float> values = MakeFloats({7, 8, 9});
  table.AppendNumRow(&values, "%.1f");
  EXPECT_EQ(RowValues(table.GetMatrix(), 3), (std::vector<float>{7, 8, 9}));
  EXPECT_EQ(table.GetDataAsString(3, 1), CString("7.0"));
}

TEST_F(SeriesTableTest, AdjustRowsScalesRowsAndKeepsMissingValues) {
  ProjectData table = Table({1, 2, 3}, {{1, -99, 3}, {4, 5, 6}}, 1);
  // Row 5 does not exist in this table of two rows. Asking for its scaling is allowed and gives
  // the neutral pair, scale 1 and offset 0.
  EXPECT_EQ(table.GetScaling(5), 1.0f);
  EXPECT_EQ(table.GetOffset(5), 0.0f);
  EXPECT_FALSE(table.HasScaling(1));

  // Each row has its own scale and offset, and a value becomes value * scale + offset. Row 1 gives
  // 1 * 2 + 1 = 3 and 3 * 2 + 1 = 7, while -99 marks a missing value and is not calculated with.
  // Row 2 gets the neutral pair and so still counts as unscaled.
  table.AdjustRows(MakeFloats({2, 1}), MakeFloats({1, 0}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{3, -99, 7}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 2), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(table.GetScaling(1), 2.0f);
  EXPECT_EQ(table.GetOffset(1), 1.0f);
  EXPECT_TRUE(table.HasScaling(1));
  EXPECT_FALSE(table.HasScaling(2));
  EXPECT_EQ(table.GetScaling(3), 1.0f);

  // A second pair acts on the unscaled values.
  table.AdjustRows(MakeFloats({3, 1}), MakeFloats({0, 10}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{3, -99, 9}));
  EXPECT_EQ(RowValues(table.GetMatrix(), 2), (std::vector<float>{14, 15, 16}));
  EXPECT_EQ(table.GetScaling(1), 3.0f);

  // Vectors of the wrong length are refused and change nothing.
  try {
    table.AdjustRows(MakeFloats({2}), MakeFloats({1, 0}));
    FAIL() << "a scale vector of the wrong length was accepted";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "AdjustRows: Wrong size of arguments");
  }
  EXPECT_THROW(table.AdjustRows(MakeFloats({2, 1}), MakeFloats({1, 0, 0})), NCError);
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{3, -99, 9}));
  EXPECT_EQ(table.GetScaling(1), 3.0f);
}

// The tolerance is relative, so it has no width around zero: a scale of 1.0000001 passes as 1, but
// an offset of 1e-30 already counts as scaling. Compare returns -1, 0 or 1, and the size of the
// numbers matters: with the column tolerance 1000.04 equals 1000, a relative difference of
// 0.00004, while 1.0002 differs from 1 by 0.0002 and is smaller or larger.
TEST_F(SeriesTableTest, ScalingWithinTheRelativeToleranceIsNoScaling) {
  ProjectData table = Table({1}, {{1}, {1}, {1}}, 1);
  table.AdjustRows(MakeFloats({1.0000001f, 1.0f, 1.001f}), MakeFloats({0.0f, 1e-30f, 0.0f}));
  EXPECT_FALSE(table.HasScaling(1));
  EXPECT_TRUE(table.HasScaling(2));
  EXPECT_TRUE(table.HasScaling(3));

  using SeriesNumberCompare::Compare;
  EXPECT_EQ(Compare(1.0, 1.00004, SeriesNumberCompare::ColumnTolerance), 0);
  EXPECT_EQ(Compare(1.0, 1.0002, SeriesNumberCompare::ColumnTolerance), -1);
  EXPECT_EQ(Compare(1000.04, 1000.0, SeriesNumberCompare::ColumnTolerance), 0);
  EXPECT_EQ(Compare(1000.2, 1000.0, SeriesNumberCompare::ColumnTolerance), 1);
  EXPECT_EQ(Compare(0.0, 0.0, SeriesNumberCompare::RowTolerance), 0);
  EXPECT_EQ(Compare(2.0, 1.0, SeriesNumberCompare::RowTolerance), 1);
}

TEST_F(SeriesTableTest, ValueTexts) {
  RowIDs::LevelNames levels;
  // The key is the row number, so row 2 prints names and row 1, which has no entry, prints
  // numbers. The values count from 1: 2 is "mid" and 3 is "high".
  levels[2] = {CString("low"), CString("mid"), CString("high")};
  const RowIDs rows(MakeStrings({"plain", "levels"}), series.Get(), &levels);
  ProjectData table(rows, ColumnIDs(ColumnIDs::ObsDSSource, Obs({1, 2}), series.Get(), 1),
                    MakeMatrix({{1.5f, -99}, {2, 3}}));
  EXPECT_EQ(table.GetDataAsString(1, 1), CString("1.5"));
  EXPECT_EQ(table.GetDataAsString(1, 2), CString("--"));
  EXPECT_EQ(table.GetDataAsString(2, 1), CString("mid"));
  EXPECT_EQ(table.GetDataAsString(2, 2), CString("high"));

  table.SetFloatFormat("%8.3e");
  EXPECT_EQ(table.GetDataAsString(1, 1), CString("1.500e+00"));
  // A format that is not one float conversion prints with "%g".
  table.SetFloatFormat("%s");
  EXPECT_EQ(table.GetDataAsString(1, 1), CString("1.5"));
  // The text is returned whole, however long the format makes it: a value
  // cut short in a list would read as another number.
  table.SetFloatFormat("%.60f");
  // 1.5 is exact in binary, so the sixty decimals are a 5 and 59 zeros, with no rounding digits to
  // allow for.
  EXPECT_EQ(std::string(table.GetDataAsString(1, 1).GetString()), "1.5" + std::string(59, '0'));

  // Qualitative variable rows print the variable's level names.
  const unsigned long colour = series.AddQualitative("Colour", {"red", "green", "blue"});
  const RowIDs variableRows(MakeNumbers({colour}), RowIDs::VariableRows, series.Get(), "%s", nullptr);
  const ProjectData coloured(variableRows, ColumnIDs(ColumnIDs::ObsDSSource, Obs({1}), series.Get(), 1),
                             MakeMatrix({{2}}));
  ASSERT_TRUE(variableRows.IsQualitative(1));
  // The expected text comes from the variable's own Decode, which ties the table to the variable's
  // levels. Two empty texts would also be equal, so the next check rules that out.
  EXPECT_EQ(coloured.GetDataAsString(1, 1), (*series.Get()->GetVariables())[colour]->Decode(2.0f));
  EXPECT_FALSE(coloured.GetDataAsString(1, 1).IsEmpty());
}

TEST_F(SeriesTableTest, OriginalColumnGroupsMapSelections) {
  ProjectData table = Table({1, 2, 3}, {{10, 20, 30}}, 1);
  EXPECT_FALSE(table.HasOriginalColumnIDs());
  std::list<int> none;
  table.GetOriginalSelectedIndexes({1}, none);
  EXPECT_TRUE(none.empty());

  const ColumnIDs original(ColumnIDs::ObsDSSource, Obs({1, 2, 3, 4, 5}), series.Get(), 1);
  // There is one set per table column, holding the positions, counted from 1, of the original
  // columns it stands for. Column 1 stands for originals 1 and 2, column 2 for 3, and column 3 for
  // 4 and 5.
  table.AddOriginalColumnIDs(original, {{1, 2}, {3}, {4, 5}});
  ASSERT_TRUE(table.HasOriginalColumnIDs());

  std::list<int> columns;
  // Original 4 lies in the third set, so it selects column 3. The opposite direction unfolds
  // columns 1 and 3 into 1, 2, 4, 5. Both directions add to the container they are given, as the
  // 99 and the entry for 8 show.
  table.GetTransformedSelectedIndexes(std::list<int>{4}, columns);
  EXPECT_EQ(columns, (std::list<int>{3}));
  std::list<int> back{99};
  table.GetOriginalSelectedIndexes({1, 3}, back);
  EXPECT_EQ(back, (std::list<int>{99, 1, 2, 4, 5}));
  std::map<int, int> mapped{{8, 1}};
  // In the map form the key is translated and its value carried along: original 2 with 7 becomes
  // column 1 with 7, and original 5 with 9 becomes column 3 with 9.
  table.GetTransformedSelectedIndexes(std::map<int, int>{{2, 7}, {5, 9}}, mapped);
  EXPECT_EQ(mapped, (std::map<int, int>{{1, 7}, {3, 9}, {8, 1}}));

  // Restricting the columns keeps one group per column and the original
  // identifiers they point at.
  const std::unique_ptr<ProjectData> part =
      table.UseOnly(ColumnIDs(ColumnIDs::ObsDSSource, Obs({3, 1}), series.Get(), 1));
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->GetOriginalColumnGroups(), nullptr);
  // Original 3 belonged to the dropped column and goes with it, so the four that remain are
  // numbered anew: old 4 and 5 are now 3 and 4. The sets follow the new column order, with that of
  // o3 first.
  EXPECT_EQ(*part->GetOriginalColumnGroups(), (std::vector<std::set<int>>{{3, 4}, {1, 2}}));
  const ColumnIDs& kept = part->GetOriginalColumnIDs();
  ASSERT_EQ(kept.Size(), 4);
  EXPECT_EQ(kept.GetColumnID(3), obs[3]);
  EXPECT_EQ(kept.GetColumnID(4), obs[4]);

  // A copy owns its groups.
  const ProjectData copy(table);
  table.AddOriginalColumnIDs(original, {{1}, {2}, {3}});
  EXPECT_EQ(*copy.GetOriginalColumnGroups(), (std::vector<std::set<int>>{{1, 2}, {3}, {4, 5}}));
}

// Columns of different kinds can be joined when observations belong to batches. The receiving
// table decides the kind and order of the resulting columns, so the two directions give different
// results.
TEST_F(SeriesTableTest, BatchTableJoinedOntoObservationsGivesEachObservationItsBatch) {
  SeriesProject batches;
  std::vector<unsigned long> numbers;
  for (const auto& [name, batch] : std::vector<std::pair<const char*, const char*>>{
           {"a", "B1"}, {"b", "B1"}, {"c", "B2"}, {"d", "B2"}, {"e", "B3"}})
    numbers.push_back(batches.AddObservation({name, batch}));
  batches.UseBatchAlias(2);
  const ColumnIDs observations(ColumnIDs::ObsDSSource, MakeNumbers(numbers), batches.Get(), 1);
  const RowIDs scoreRow("t", batches.Get());
  const RowIDs batchRow("b", batches.Get());

  ProjectData all(scoreRow, observations, MakeMatrix({{1, 2, 3, 4, 5}}));
  // The batches are listed in another order than they occur among the observations, so a match by
  // position would fail. By name a and b get 10, c and d get 20, and e gets 30.
  const ProjectData perBatch(batchRow,
                             ColumnIDs(MakeStrings({"B3", "B1", "B2"}), "Batches", batches.Get(),
                                       ColumnIDs::BatchStrSource, 1),
                             MakeMatrix({{30, 10, 20}}));
  ASSERT_TRUE(all.InterSection(perBatch));
  EXPECT_EQ(all.SizeColumns(), 5);
  EXPECT_EQ(RowValues(all.GetMatrix(), 2), (std::vector<float>{10, 10, 20, 20, 30}));

  ProjectData some(scoreRow, observations, MakeMatrix({{1, 2, 3, 4, 5}}));
  const ProjectData twoBatches(batchRow,
                               ColumnIDs(MakeStrings({"B3", "B1"}), "Batches", batches.Get(),
                                         ColumnIDs::BatchStrSource, 1),
                               MakeMatrix({{30, 10}}));
  // The other table has no column for B2, so c and d find no partner and leave the table, with
  // their own values 3 and 4.
  ASSERT_TRUE(some.InterSection(twoBatches));
  EXPECT_EQ(RowValues(some.GetMatrix(), 1), (std::vector<float>{1, 2, 5}));
  EXPECT_EQ(RowValues(some.GetMatrix(), 2), (std::vector<float>{10, 10, 30}));

  // The other way round each batch takes its first observation's value.
  ProjectData byBatch(batchRow,
                      ColumnIDs(MakeStrings({"B3", "B1"}), "Batches", batches.Get(), ColumnIDs::BatchStrSource, 1),
                      MakeMatrix({{30, 10}}));
  ASSERT_TRUE(byBatch.InterSection(ProjectData(scoreRow, observations, MakeMatrix({{1, 2, 3, 4, 5}}))));
  // The columns stay B3, B1. B3 has the one observation e with value 5; B1 has a and b, of which a
  // comes first, so its 1 is taken and the 2 of b is not used.
  EXPECT_EQ(RowValues(byBatch.GetMatrix(), 2), (std::vector<float>{5, 1}));
}

}  // namespace
