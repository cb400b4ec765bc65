// Helpers around series tables: names of scaled rows, the order of columns
// by an identifier, a table laid onto other columns, the models behind
// auxiliary variables and the position of a batch's maturity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "project/seriesselection/ProjectDataUtilities.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTableTestSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace projectdatautilitiestest {

using ProjectDataUtilities::IDCompare;
using seriestest::MakeFloats;
using seriestest::MakeMatrix;
using seriestest::MakeNumbers;
using seriestest::MakeStrings;
using seriestest::Numbers;
using seriestest::RowValues;
using seriestest::SeriesProject;
using seriestest::ToStd;

// One table row per name, over the given observation columns.
ProjectData NamedRows(const SeriesProject& series, const std::vector<const char*>& names, const Numbers& columns,
                      const std::vector<std::vector<float>>& values, ColumnIDs::Source source = ColumnIDs::ObsDSSource) {
  // Names and values go together: one name and one inner vector for each row, and one value in
  // that vector for each column.
  std::vector<CString> texts(names.begin(), names.end());
  return ProjectData(RowIDs(NCStringVector(texts), series.Get(), nullptr),
                     ColumnIDs(source, columns, series.Get(), 1), MakeMatrix(values));
}

// ---------------------------------------------------------------- row names

TEST(ProjectDataUtilitiesNames, ScaledRowsAreNamedWithTheirScaleAndOffset) {
  struct Case {
    float scale, offset;
    const char* expected;
  };
  // The name follows the pattern scale * name + offset, and a part that changes nothing is left
  // out. A scale of 1 drops the factor, an offset of 0 drops the term, and the sign of a negative
  // offset becomes the operator, so 2 and -3 give "2 * t[1] - 3" and not "2 * t[1] + -3".
  const std::vector<Case> cases = {
      {1.0f, 0.0f, "t[1]"},
      {2.0f, -3.0f, "2 * t[1] - 3"},
      {1.0f, 0.5f, "t[1] + 0.5"},
      {1.0f, -0.25f, "t[1] - 0.25"},
      {3.0f, 0.0f, "3 * t[1]"},
      {0.5f, 2.0f, "0.5 * t[1] + 2"},
      // Within the relative tolerance of 1 and of 0: no decoration.
      {1.0000001f, 0.0f, "t[1]"},
      // A comparison with 0 is exact.
      {1.0f, 1e-30f, "t[1] + 1e-30"},
      {1e-5f, 0.0f, "1e-05 * t[1]"},
  };
  SeriesProject series;
  const unsigned long o1 = series.AddObservation({"o1"});
  for (const Case& c : cases) {
    // A new table for each case, so that no scaling is carried over from the case before.
    ProjectData table = NamedRows(series, {"t[1]"}, MakeNumbers({o1}), {{4.0f}});
    table.AdjustRows(MakeFloats({c.scale}), MakeFloats({c.offset}));
    // Only the row number is passed, so the scale and offset come from what AdjustRows left in the
    // table. With a null name the row's own name is decorated.
    EXPECT_EQ(ProjectDataUtilities::GetScaleOffsetName(&table, 1, nullptr), CString(c.expected))
        << c.scale << " " << c.offset;
  }
}

TEST(ProjectDataUtilitiesNames, AGivenNameIsDecoratedAsItIs) {
  SeriesProject series;
  const unsigned long o1 = series.AddObservation({"o1"});
  ProjectData table = NamedRows(series, {"t[1]"}, MakeNumbers({o1}), {{4.0f}});
  // The row is still called t[1]; the name passed below takes its place, while scale and offset
  // are again the row's.
  table.AdjustRows(MakeFloats({2.0f}), MakeFloats({-3.0f}));
  // A name holding a format is text, not a format.
  EXPECT_EQ(ProjectDataUtilities::GetScaleOffsetName(&table, 1, "%s%d%%"), CString("2 * %s%d%% - 3"));
}

TEST(ProjectDataUtilitiesNames, RowNamesLoseTheirPrefixAndShowTheirScaling) {
  struct Case {
    const char* rowName;
    bool strip;
    const char* prefix;
    bool scaled;
    const char* expected;
  };
  // A prefix goes only as a whole part of the name, together with the dot after it: "Nu" is not
  // cut from "Num", and a name that is nothing but the prefix becomes empty. An empty prefix or
  // strip set to false leaves the name alone. Scaling is written around the stripped name, hence
  // "2 * t[1] - 3" for M1.t[1].
  const std::vector<Case> cases = {
      {"M1.t[1]", true, "M1", false, "t[1]"},
      {"M1.t[1]", false, "M1", false, "M1.t[1]"},
      {"M1.t[1]", true, "M2", false, "M1.t[1]"},
      {"M1.t[1]", true, "", false, "M1.t[1]"},
      {"Num", true, "Nu", false, "Num"},
      {"M1", true, "M1", false, ""},
      {"M1.t[1]", true, "M1", true, "2 * t[1] - 3"},
      {"Num", true, "Nu", true, "2 * Num - 3"},
  };
  SeriesProject series;
  const unsigned long o1 = series.AddObservation({"o1"});
  for (const Case& c : cases) {
    ProjectData table = NamedRows(series, {c.rowName}, MakeNumbers({o1}), {{4.0f}});
    if (c.scaled) table.AdjustRows(MakeFloats({2.0f}), MakeFloats({-3.0f}));
    EXPECT_EQ(ProjectDataUtilities::GetProjectVectorName(&table, c.strip, CString(c.prefix), 1, 1),
              CString(c.expected))
        << c.rowName << " " << c.prefix;
  }
}

// ---------------------------------------------------------------- IDCompare

class ProjectDataUtilitiesOrder : public ::testing::Test {
protected:
  void SetUp() override {
    // Identifier 2 holds numbers, identifier 3 texts.
    for (const auto& ids : std::vector<std::vector<const char*>>{
             {"o1", "10", "b"}, {"o2", "9", "B"}, {"o3", "10", "a"}, {"o4", "-3", "b"}, {"o5", "100", "B"}}) {
      // Kept in the order they were added, so observations[k - 1] belongs to column k of Table().
      observations.push_back(series.AddObservation({ids[0], ids[1], ids[2]}));
    }
  }

  // One row whose values are the original column positions.
  ProjectData Table() const {
    // After a sort this row spells out the permutation: {4, 2, 1, 3, 5} says that the column that
    // was fourth now comes first.
    return NamedRows(series, {"position"}, MakeNumbers(observations), {{1, 2, 3, 4, 5}});
  }

  // The test framework builds a new fixture for each test, so observations or variables that one
  // test adds do not reach the next.
  SeriesProject series;
  std::vector<unsigned long> observations;
};

TEST_F(ProjectDataUtilitiesOrder, ColumnsSortByNumbersOrTextsAndEqualNamesKeepTheirOrder) {
  struct Case {
    int alias;
    bool ascending;
    bool numeric;
    std::vector<int> order;
  };
  // Identifier 2 ascending reads -3 (o4), 9 (o2), 10 (o1), 10 (o3), 100 (o5). Descending is not
  // that list turned round, which would put o3 before o1; it is a sort of its own in which equal
  // names stay as they stood.
  const std::vector<Case> cases = {
      // By value, not as texts ("-3" "10" "10" "100" "9"); the two 10s stay
      // in their order both ways.
      {2, true, true, {4, 2, 1, 3, 5}},
      {2, false, true, {5, 1, 3, 2, 4}},
      // Case-sensitive texts: "B" before "a" before "b".
      {3, true, false, {2, 5, 3, 1, 4}},
      {3, false, false, {1, 4, 3, 2, 5}},
      {1, false, false, {5, 4, 3, 2, 1}},
      // An identifier the observations do not have: all names equal.
      {9, true, false, {1, 2, 3, 4, 5}},
      {0, false, false, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    // FreeSort reorders the table it is called on, so each case starts from an unsorted one.
    ProjectData table = Table();
    const IDCompare compare(c.ascending, &table, c.alias);
    EXPECT_EQ(compare.IsNumeric(), c.numeric) << "alias " << c.alias;
    // A column must not come before itself in either direction. A descending order made by
    // negating "less than" would answer true for equal names, which breaks the strict ordering a
    // sort relies on.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(compare.Compare(&table, k, k)) << "alias " << c.alias;
    table.FreeSort(compare);
    EXPECT_EQ(RowValues(table.GetMatrix(), 1), std::vector<float>(c.order.begin(), c.order.end()))
        << "alias " << c.alias << (c.ascending ? " ascending" : " descending");
  }
}

TEST_F(ProjectDataUtilitiesOrder, NumbersFarApartCompareWithoutOverflow) {
  std::vector<unsigned long> far;
  // Each number fits a signed 64-bit integer, but the difference of the first two,
  // 18000000000000000000, does not. Comparing by the sign of a subtraction would wrap round and
  // reverse them.
  for (const char* id : {"9000000000000000000", "-9000000000000000000", "0"})
    far.push_back(series.AddObservation({"x", id}));
  ProjectData table = NamedRows(series, {"position"}, MakeNumbers(far), {{1, 2, 3}});
  const IDCompare ascending(true, &table, 2);
  // Asserted first, since the order below is meant to show a comparison of numbers, not of texts.
  ASSERT_TRUE(ascending.IsNumeric());
  table.FreeSort(ascending);
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{2, 3, 1}));
}

TEST_F(ProjectDataUtilitiesOrder, VariableNamesThatAreNumbersSortByValue) {
  std::vector<unsigned long> variables;
  // By value the order is 3, 20, 100, so the row reads 2, 1, 3. As texts "100" would come first
  // and the row would read 3, 1, 2.
  for (const char* name : {"20", "3", "100"}) variables.push_back(series.AddVariable(name));
  ProjectData table = NamedRows(series, {"position"}, MakeNumbers(variables), {{1, 2, 3}}, ColumnIDs::VarDSSource);
  const IDCompare ascending(true, &table, 1);
  EXPECT_TRUE(ascending.IsNumeric());
  table.FreeSort(ascending);
  EXPECT_EQ(RowValues(table.GetMatrix(), 1), (std::vector<float>{2, 1, 3}));

  // Lags carry no identifiers of the project: compared as texts.
  NCIntegralVector<int, -99> lags;
  // Both lags look like numbers, so it is the kind of column that decides here, not how the names
  // read.
  for (int lag : {10, 9}) lags.push_back(lag);
  ProjectData lagTable(RowIDs("r", series.Get()), ColumnIDs(lags, series.Get(), 1), MakeMatrix({{1, 2}}));
  const IDCompare byText(true, &lagTable, 1);
  EXPECT_FALSE(byText.IsNumeric());
}

// ---------------------------------------------------------------- UseDataFrom

TEST_F(ProjectDataUtilitiesOrder, ATableTakenOntoOtherColumnsKeepsTheValuesItHas) {
  // Turns positions counted from 1 into the numbers the project gave the observations.
  const auto obs = [&](std::initializer_list<int> which) {
    std::vector<unsigned long> numbers;
    for (int k : which) numbers.push_back(observations[static_cast<std::size_t>(k - 1)]);
    return MakeNumbers(numbers);
  };
  // -99 stands for a missing value. Row b has one of its own, at the first observation, to show
  // that it is carried over as it is.
  const ProjectData table = NamedRows(series, {"a", "b"}, obs({1, 2, 3}), {{1, 2, 3}, {-99, 20, 30}});
  // Differs from the table in order and in content: observation 5 is not in the table, and the
  // table's observation 2 is not asked for. Row a thus becomes 3, -99, 1.
  const ColumnIDs wanted(ColumnIDs::ObsDSSource, obs({3, 5, 1}), series.Get(), 1);
  // The result is a new table owned by the caller, with the rows of the given table and the
  // columns asked for.
  const std::unique_ptr<ProjectData> moved = ProjectDataUtilities::UseDataFrom(wanted, &table);
  ASSERT_NE(moved, nullptr);
  ASSERT_EQ(moved->SizeRows(), 2);
  ASSERT_EQ(moved->SizeColumns(), 3);
  EXPECT_EQ(RowValues(moved->GetMatrix(), 1), (std::vector<float>{3, -99, 1}));
  EXPECT_EQ(RowValues(moved->GetMatrix(), 2), (std::vector<float>{30, -99, -99}));
  EXPECT_EQ(moved->GetRowName(2, 1), CString("b"));
  // The given columns in their order, not the sorted order of a lookup.
  EXPECT_EQ(moved->GetColumnID(1), observations[2]);
  EXPECT_EQ(moved->GetColumnID(3), observations[0]);

  // Text columns match none of the observation columns. The answer is still a table, filled with
  // missing values; a null source table, in contrast, gives null.
  const ColumnIDs strings(MakeStrings({"x", "y"}), "Text", series.Get(), ColumnIDs::StringSource, 1);
  const std::unique_ptr<ProjectData> none = ProjectDataUtilities::UseDataFrom(strings, &table);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(RowValues(none->GetMatrix(), 1), (std::vector<float>{-99, -99}));
  EXPECT_EQ(ProjectDataUtilities::UseDataFrom(wanted, nullptr), nullptr);
}

// ---------------------------------------------------------------- maturities

TEST(ProjectDataUtilitiesMaturity, TheMaturityIsFoundWithinItsBatch) {
  SeriesProject series;
  series.UseBatchAlias(2);
  // The second identifier names the batch, so o1 to o3 form B1 and o4 and o5 form B2.
  series.Get()->GetObservations()->SetBatchID(2);
  std::vector<unsigned long> numbers;
  for (const auto& ids : std::vector<std::vector<const char*>>{
           {"o1", "B1"}, {"o2", "B1"}, {"o3", "B1"}, {"o4", "B2"}, {"o5", "B2"}})
    numbers.push_back(series.AddObservation({ids[0], ids[1]}));
  const Numbers observations = MakeNumbers(numbers);
  // Runs parallel to the observations and starts again with each batch. The value 0.5 stands at
  // positions 2 and 5, so a search that ignored the batch would stop at 2 for B2.
  const NCDataVector<float> maturities = MakeFloats({0.0f, 0.5f, 1.0f, 0.0f, 0.5f});
  struct Case {
    const char* batch;
    double value;
    int expected;
  };
  // Positions count from 1 over all observations, not within the batch. An unknown batch gives -1,
  // but a value missing from a known batch gives the position after its last observation: 4 for
  // B1, which is also where B2 starts. A caller cannot take a positive result as a hit without
  // checking it.
  const std::vector<Case> cases = {
      {"B1", 0.5, 2},
      {"B2", 0.5, 5},
      {"B2", 0.0, 4},
      {"B2", 0.500001, 5},  // within 5e-5 relative
      {"B2", 0.51, 6},      // not in the batch: the position after it
      {"B1", 2.0, 4},
      {"B3", 0.0, -1},
      {"b1", 0.5, -1},  // names are compared exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectDataUtilities::GetMaturityIndex(series.Get(), observations, maturities, CString(c.batch),
                                                     c.value),
              c.expected)
        << c.batch << " " << c.value;
  // Maturities that stop short of the observations are not read beyond.
  EXPECT_EQ(ProjectDataUtilities::GetMaturityIndex(series.Get(), observations, MakeFloats({0.0f, 0.5f}),
                                                   CString("B2"), 0.5),
            6);
}

// ---------------------------------------------------------------- auxiliary models

class ProjectDataUtilitiesAuxiliary : public projecttest::SeriesModelsFixture {};

TEST_F(ProjectDataUtilitiesAuxiliary, AuxiliaryColumnsNameTheirSourceModel) {
  unsigned long auxiliary = 0, plain = 0;
  {
    // The dataset is held only inside this block; the variable numbers are kept outside it for the
    // lookups that follow.
    projecttest::DataSetHold primary(project->GetDataSet(1));
    ASSERT_NE(primary.Get(), nullptr);
    const NCIntegralVector<unsigned long, 0> variables = primary->GetVariableIDs(-1);
    ASSERT_GE(variables.Size(), 2);
    // The vector counts from 1, so this is the second variable, and the size check above must come
    // first.
    plain = variables[2];
    // One value for each observation. The lookups below depend on the source model, not on these
    // values.
    const NCDataVector<float> values(primary->GetObsIDs()->Size(), 1.0f);
    std::vector<int> before;
    // Asked before this test adds its auxiliary variable: the result is false and nothing is
    // appended, not even a 0 for the plain column.
    EXPECT_FALSE(ProjectDataUtilities::GetAuxiliarySourceModels(
        project.Get(), ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({plain}), project.Get(), plsNumber), before));
    EXPECT_TRUE(before.empty());
    // oplsNumber is recorded as the model the scores come from, and it is the number the lookups
    // must give back.
    auxiliary = primary->AddAuxiliaryData(0, "tBase", &values, 1, VariableInfo::HierarchicalScore, oplsNumber,
                                          nullptr);
  }
  ASSERT_NE(auxiliary, 0u);

  // The 7 is there to show that results are appended and earlier entries stay, which is why the
  // vector is cleared before the later calls.
  std::vector<int> models{7};
  EXPECT_TRUE(ProjectDataUtilities::GetAuxiliarySourceModels(
      project.Get(), ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({plain, auxiliary}), project.Get(), plsNumber),
      models));
  // One entry for each column, in column order, with 0 for a plain variable. The auxiliary one
  // gives its source model, not plsNumber, which the columns themselves carry.
  EXPECT_EQ(models, (std::vector<int>{7, 0, oplsNumber}));

  // Terms: single-factor terms name their variable; a two-factor term
  // counts as no auxiliary column.
  ColumnTerms terms;
  terms.AppendTerm(ColumnTerm(MakeNumbers({auxiliary}), nullptr, nullptr));
  // Holds the auxiliary variable as one of two factors and still yields 0. The call returns true
  // on account of the first term alone.
  terms.AppendTerm(ColumnTerm(MakeNumbers({auxiliary, plain}), nullptr, nullptr));
  terms.AppendTerm(ColumnTerm(MakeNumbers({plain}), nullptr, nullptr));
  models.clear();
  EXPECT_TRUE(
      ProjectDataUtilities::GetAuxiliarySourceModels(project.Get(), ColumnIDs(terms, project.Get(), plsNumber), models));
  EXPECT_EQ(models, (std::vector<int>{oplsNumber, 0, 0}));

  // Only the plain variable: nothing from a source model.
  models.clear();
  // Unlike the same call before the auxiliary variable was added, this one appends a 0 for the
  // column, although it too returns false. The return value, not the size of the vector, tells
  // whether a source model was found.
  EXPECT_FALSE(ProjectDataUtilities::GetAuxiliarySourceModels(
      project.Get(), ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({plain}), project.Get(), plsNumber), models));
  EXPECT_EQ(models, (std::vector<int>{0}));

  // Observation columns are never auxiliary variables.
  models.clear();
  EXPECT_FALSE(ProjectDataUtilities::GetAuxiliarySourceModels(
      project.Get(), ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers({1}), project.Get(), plsNumber), models));
  EXPECT_TRUE(models.empty());
}

}  // namespace projectdatautilitiestest
