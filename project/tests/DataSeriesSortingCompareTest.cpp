// The order a selection's sort keys give the columns of a series table:
// values within a relative tolerance tie and leave the decision to the
// next key, names compare digit runs by value, numeric identifiers by
// number, and the comparator stays a strict ordering for the stable sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/descriptors/VarObsInfoAccess.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/DataSeriesSortingCompare.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SeriesTableTestSupport.h"

namespace datasetsortingcomparetest {

using seriestest::MakeMatrix;
using seriestest::MakeStrings;
using seriestest::SeriesProject;
using Key = SelectDataSeriesData::SortInfo;
using Compare = DataSeriesUtilities::DataSeriesSortingCompare;

constexpr int Ascending = SelectDataSeriesData::Ascending;
constexpr int Descending = SelectDataSeriesData::Descending;

// Columns named by free texts, two series rows.
ProjectData NamedTable(SeriesProject& series, std::initializer_list<const char*> names,
                       const std::vector<std::vector<float>>& rows) {
  const ColumnIDs columns(MakeStrings(names), "Name", series.Get(), ColumnIDs::StringSource, 0);
  std::vector<const char*> rowNames{"first", "second", "third"};
  rowNames.resize(rows.size());
  NCStringVector labels;
  for (const char* name : rowNames) labels.push_back(CString(name));
  return ProjectData(RowIDs(labels, series.Get(), nullptr), columns, MakeMatrix(rows));
}

std::vector<std::string> SortedNames(ProjectData table, const std::vector<Key>& keys) {
  table.FreeSort(Compare(keys));
  std::vector<std::string> names;
  for (int i = 1; i <= table.SizeColumns(); ++i)
    names.emplace_back(static_cast<const char*>(table.GetColumnName(i, 1)));
  return names;
}

// Never before itself, never before each other both ways.
void ExpectStrictOrdering(const ProjectData& table, const std::vector<Key>& keys, const char* what) {
  const Compare compare(keys);
  for (int a = 1; a <= table.SizeColumns(); ++a) {
    EXPECT_FALSE(compare.Compare(&table, a, a)) << what << " column " << a;
    for (int b = a + 1; b <= table.SizeColumns(); ++b)
      EXPECT_FALSE(compare.Compare(&table, a, b) && compare.Compare(&table, b, a)) << what << " " << a << ", " << b;
  }
}

TEST(DataSeriesSortingCompareTest, KeysInTurn) {
  SeriesProject series;
  // Row 1: values with a tie within the tolerance; row 2: signs for the
  // absolute values; names with digit runs of mixed case.
  const ProjectData table = NamedTable(series, {"B10", "b9", "a2", "A10", "c1"},
                                       {{1.0f, 1.0000001f, 3.0f, -99.0f, 1.0f}, {-5.0f, 3.0f, -1.0f, 2.0f, -4.0f}});
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"names ascending", {{Ascending, 2, 1, 0, -1}}, {"a2", "A10", "b9", "B10", "c1"}},
      {"names descending", {{Descending, 2, 1, 0, -1}}, {"c1", "B10", "b9", "A10", "a2"}},
      {"part of the names", {{Ascending, 2, 1, 1, -1}}, {"c1", "a2", "b9", "B10", "A10"}},
      {"one character", {{Ascending, 2, 1, 0, 1}}, {"a2", "A10", "B10", "b9", "c1"}},
      {"start beyond the names", {{Ascending, 2, 1, 7, -1}}, {"B10", "b9", "a2", "A10", "c1"}},
      // 1.0 and 1.0000001 tie: the names decide between them; -99 is a plain number.
      {"values then names", {{Ascending, 0, 1, 0, -1}, {Ascending, 2, 1, 0, -1}}, {"A10", "b9", "B10", "c1", "a2"}},
      {"values then names descending",
       {{Ascending, 0, 1, 0, -1}, {Descending, 2, 1, 0, -1}},
       {"A10", "c1", "B10", "b9", "a2"}},
      {"values descending", {{Descending, 0, 1, 0, -1}}, {"a2", "B10", "b9", "c1", "A10"}},
      {"absolute values", {{Ascending, 1, 2, 0, -1}}, {"a2", "A10", "b9", "c1", "B10"}},
      {"signed values of row 2", {{Ascending, 0, 2, 0, -1}}, {"B10", "c1", "a2", "A10", "b9"}},
      // No key of a series the table lacks, nor one that asks for no order.
      {"row past the table", {{Ascending, 0, 3, 0, -1}}, {"B10", "b9", "a2", "A10", "c1"}},
      {"row 0", {{Ascending, 1, 0, 0, -1}}, {"B10", "b9", "a2", "A10", "c1"}},
      {"no sort", {{SelectDataSeriesData::NoSort, 2, 1, 0, -1}}, {"B10", "b9", "a2", "A10", "c1"}},
      {"unknown type", {{Ascending, 7, 1, 0, -1}}, {"B10", "b9", "a2", "A10", "c1"}},
      {"no keys", {}, {"B10", "b9", "a2", "A10", "c1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortedNames(NamedTable(series, {"B10", "b9", "a2", "A10", "c1"},
                                     {{1.0f, 1.0000001f, 3.0f, -99.0f, 1.0f}, {-5.0f, 3.0f, -1.0f, 2.0f, -4.0f}}),
                          c.keys),
              c.order)
        << c.what;
    ExpectStrictOrdering(table, c.keys, c.what);
  }
}

TEST(DataSeriesSortingCompareTest, ValuesWithinTheToleranceTie) {
  SeriesProject series;
  const ProjectData table = NamedTable(series, {"x", "y", "z"}, {{1.0f, 1.0000001f, 1.0000005f}});
  const Compare byValue({{Ascending, 0, 1, 0, -1}});
  EXPECT_FALSE(byValue.Compare(&table, 1, 2));
  EXPECT_FALSE(byValue.Compare(&table, 2, 1));
  EXPECT_TRUE(byValue.Compare(&table, 1, 3));
  EXPECT_FALSE(byValue.Compare(&table, 3, 1));
  // Positions outside the table are before nothing.
  EXPECT_FALSE(byValue.Compare(&table, 0, 1));
  EXPECT_FALSE(byValue.Compare(&table, 1, 4));
  EXPECT_FALSE(byValue.Compare(nullptr, 1, 2));
}

TEST(DataSeriesSortingCompareTest, NumericIdentifiersCompareAsNumbers) {
  SeriesProject series;
  NCIntegralVector<unsigned long, 0> numbers;
  int row = 0;
  for (const char* id : {"110", "29", "4000000000", "-4000000000", "7"})
    numbers.push_back(series.AddObservation({("O" + std::to_string(++row)).c_str(), id}));
  NCObservations* observations = series.Get()->GetObservations();
  // What the list hears when an identifier column turns out to hold numbers.
  VarObsInfoAccess* access = observations;
  access->SetIDIsNumeral(2, false);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, numbers, series.Get(), 0);
  const ProjectData table(RowIDs(MakeStrings({"values"}), series.Get(), nullptr), columns,
                          MakeMatrix({{1, 2, 3, 4, 5}}));
  const auto order = [&table](const std::vector<Key>& keys) {
    ProjectData sorted(table);
    sorted.FreeSort(Compare(keys));
    std::vector<std::string> names;
    for (int i = 1; i <= sorted.SizeColumns(); ++i)
      names.emplace_back(static_cast<const char*>(sorted.GetColumnName(i, 2)));
    return names;
  };
  // As text from the second character: "10", "9", "000000000", "4000000000", "".
  ASSERT_FALSE(observations->IsIDNumeral(2));
  EXPECT_EQ(order({{Ascending, 2, 2, 1, -1}}),
            (std::vector<std::string>{"7", "4000000000", "29", "110", "-4000000000"}));
  // As numbers, whole, however large: the start position plays no part.
  access->SetIDIsNumeral(2, true);
  ASSERT_TRUE(observations->IsIDNumeral(2));
  EXPECT_EQ(order({{Ascending, 2, 2, 1, -1}}),
            (std::vector<std::string>{"-4000000000", "7", "29", "110", "4000000000"}));
  EXPECT_EQ(order({{Descending, 2, 2, 0, -1}}),
            (std::vector<std::string>{"4000000000", "110", "29", "7", "-4000000000"}));
  ExpectStrictOrdering(table, {{Ascending, 2, 2, 0, -1}}, "numeric identifiers");
}

TEST(DataSeriesSortingCompareTest, ClassesThenValues) {
  SeriesProject series;
  ColumnIDs columns(MakeStrings({"p", "q", "r", "s"}), "Name", series.Get(), ColumnIDs::StringSource, 0);
  NCIntegralVector<int, -99> classes;
  for (int c : {2, 1, 2, 1}) classes.push_back(c);
  columns.SetClasses(&classes);
  ProjectData table(RowIDs(MakeStrings({"values"}), series.Get(), nullptr), columns, MakeMatrix({{4, 3, 1, 9}}));
  table.FreeSort(Compare({{Ascending, 3, 0, 0, -1}, {Descending, 0, 1, 0, -1}}));
  std::vector<std::string> names;
  for (int i = 1; i <= table.SizeColumns(); ++i) names.emplace_back(static_cast<const char*>(table.GetColumnName(i, 1)));
  EXPECT_EQ(names, (std::vector<std::string>{"s", "q", "p", "r"}));
}

TEST(DataSeriesSortingCompareTest, KeysAreTakenFromTheSelectionWhenMade) {
  SeriesProject series;
  SelectDataSeriesData selection(series.Get(), SelectDataSeriesData::Normal, ProjectVector::None, -1,
                                 ProjectVector::Observed);
  ProjectVectorData number;
  number.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));
  ASSERT_TRUE(selection.AddSeries(number, true));
  // The value key of series 2 is dropped: the selection holds one series.
  selection.AddSorting({Descending, 0, 2, 0, -1});
  selection.AddSorting({Descending, 0, 1, 0, -1});
  const Compare compare(&selection);
  ASSERT_EQ(compare.GetKeys().size(), 1u);
  EXPECT_EQ(compare.GetKeys().front().sortIndex, 1);
  selection.ClearSorting();
  selection.AddSorting({Ascending, 0, 1, 0, -1});
  // Row 2 would have sorted the table the other way.
  const ProjectData table = NamedTable(series, {"u", "v", "w"}, {{1, 3, 2}, {3, 1, 2}});
  EXPECT_EQ(SortedNames(NamedTable(series, {"u", "v", "w"}, {{1, 3, 2}, {3, 1, 2}}), compare.GetKeys()),
            (std::vector<std::string>{"v", "w", "u"}));
  const Compare copy = compare;
  EXPECT_TRUE(copy.Compare(&table, 2, 3));
}

}  // namespace datasetsortingcomparetest
