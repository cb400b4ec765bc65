// The proposal of row and column types for imported sheets, the reading of
// files into a sheet, and the repair of variable names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/project/SpreadsheetLayout.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/testing/UserCommScope.h"
#include "platform/testing/BoundedChild.h"
#include "utilities/Exception.h"
#include "SheetTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using sheettest::MakeSheet;
using sheettest::Table;
typedef std::vector<CString> Texts;
typedef std::vector<int> Types;

void Detect(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration = TemplateConfiguration(),
            bool allowTranspose = false) {
  DetectSpreadsheetLayout(sheet, configuration, nullptr, nullptr, false, allowTranspose);
}

TEST(LayoutDetectionTest, HeaderRowAndDataRows) {
  OzmiraSpreadSheet sheet = MakeSheet({
      {"Sample", "Site", "A", "B", "Grade", "Code"},
      {"s1", "north", "1.5", "2.25", "hard", "k1"},
      {"s2", "north", "0.5", "7.5", "soft", "k2"},
      {"s3", "south", "3.75", "1.5", "hard", "k3"},
      {"s4", "south", "2.5", "0.25", "soft", "k4"},
  });
  Detect(sheet);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow, DataRow}), sheet.mRowTypes);
  // Texts before the first numeric column are identifiers whether they
  // repeat or not; after it, repeating texts are qualitative and distinct
  // ones identifiers.
  EXPECT_EQ((Types{SecondaryObsID, SecondaryObsID, ContinuousX, ContinuousX, CategoricalX, SecondaryObsID}),
            sheet.mColumnTypes);
}

TEST(LayoutDetectionTest, LateHeaderNamesTheCellsBeforeIt) {
  OzmiraSpreadSheet sheet = MakeSheet({
      {nullptr, nullptr, "X1", "X2", "X3"},
      {"o1", "g1", "1.5", "2.5", "0.25"},
      {"o2", "g2", "0.5", "1.25", "3.5"},
      {"o3", "g3", "2.5", "0.75", "1.5"},
      {"o4", "g4", "1.75", "3.25", "2.5"},
  });
  Detect(sheet);
  EXPECT_EQ(PrimaryVarID, sheet.mRowTypes[0]);
  EXPECT_EQ((Texts{"OBSID_1", "OBSID_2", "X1", "X2", "X3"}), sheettest::Row(sheet, 1));
  EXPECT_EQ((Types{SecondaryObsID, SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}), sheet.mColumnTypes);
}

TEST(LayoutDetectionTest, WavelengthHeaderIsPromotedAtTheFirstDataRow) {
  OzmiraSpreadSheet sheet = MakeSheet({
      {"Sample", "400", "402", "404", "406"},
      {"s1", "0.11", "0.52", "0.23", "0.94"},
      {"s2", "0.31", "0.12", "0.83", "0.44"},
      {"s3", "0.21", "0.72", "0.13", "0.64"},
      {"s4", "0.61", "0.22", "0.53", "0.14"},
  });
  Detect(sheet);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow, DataRow}), sheet.mRowTypes);
  EXPECT_EQ((Types{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX, ContinuousX}), sheet.mColumnTypes);
}

// A spectral file read with its ordinal values as an observation: the
// reader numbers that row 1 under its "Primary ID" heading, and it stays the
// observation the user asked for, evenly spaced as its numbers are. A
// table's own wavelength row, unnumbered, still names the columns.
TEST(LayoutDetectionTest, TheOrdinalValuesOfASpectralReaderAreAnObservation) {
  OzmiraSpreadSheet read = MakeSheet({
      {"Primary ID", "Name", "t 400", "t 401", "t 402", "t 403"},
      {"1", "X-values", "400", "401", "402", "403"},
      {"2", "run7", "0.11", "0.52", "0.23", "0.94"},
      {"3", "run8", "0.31", "0.12", "0.83", "0.44"},
  });
  Detect(read);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow}), read.mRowTypes);

  OzmiraSpreadSheet table = MakeSheet({
      {"Sample", "Name", "v1", "v2", "v3", "v4"},
      {nullptr, "Wavelength", "400", "401", "402", "403"},
      {"s1", "run7", "0.11", "0.52", "0.23", "0.94"},
      {"s2", "run8", "0.31", "0.12", "0.83", "0.44"},
  });
  Detect(table);
  EXPECT_EQ((Types{PrimaryVarID, SecondaryVarID, DataRow, DataRow}), table.mRowTypes);
}

TEST(LayoutDetectionTest, AFirstObservationOfFewOrderedNumbersStaysData) {
  // Under the header, a row of two or three numbers is ordered by chance
  // (two always are); it is an observation, not a row of names. A row of
  // many ordered numbers, an axis, stays a row of names.
  const struct {
    const char* what;
    Table rows;
    int secondRow;
  } cases[] = {
      {"two columns", {{"ID", "a", "b"}, {"o1", "0.5", "1.5"}, {"o2", "2.5", "0.25"}, {"o3", "1.25", "3.5"}}, DataRow},
      {"three, decreasing",
       {{"Name", "a", "b", "c"}, {"R1", "0.775", "0.194", "-1.631"}, {"R2", "-1.195", "0.884", "0.68"},
        {"R3", "-0.64", "-0.001", "0.446"}},
       DataRow},
      {"a text beside four decreasing",
       {{"Flower", "SL", "SW", "PL", "PW", "Species"},
        {"1", "5.1", "3.5", "1.4", "0.2", "setosa"},
        {"2", "4.9", "3.0", "1.4", "0.2", "setosa"},
        {"3", "7.0", "3.2", "4.7", "1.4", "versicolor"}},
       DataRow},
      {"an axis of eight",
       {{"ID", "a", "b", "c", "d", "e", "f", "g", "h"},
        {"axis", "900", "910", "925", "945", "970", "1000", "1035", "1075"},
        {"o1", "0.5", "1.5", "0.2", "0.7", "0.1", "0.9", "0.3", "0.4"},
        {"o2", "0.25", "0.5", "0.75", "0.1", "0.6", "0.2", "0.8", "0.3"}},
       SecondaryVarID},
      // A measurement that falls (or rises) over the whole range, as a
      // spectrum cut to one side of its peak does, is no row of names: its
      // numbers are not whole (it was taken for names and lost as data).
      {"a falling spectrum of eight",
       {{"ID", "a", "b", "c", "d", "e", "f", "g", "h"},
        {"s1", "0.999", "0.994", "0.985", "0.970", "0.951", "0.928", "0.901", "0.870"},
        {"s2", "0.12", "0.14", "0.16", "0.18", "0.21", "0.23", "0.26", "0.29"},
        {"s3", "0.02", "0.04", "0.01", "0.03", "0.02", "0.05", "0.02", "0.01"}},
       DataRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OzmiraSpreadSheet sheet = MakeSheet(c.rows);
    Detect(sheet);
    ASSERT_EQ(c.rows.size(), sheet.mRowTypes.size());
    EXPECT_EQ(PrimaryVarID, sheet.mRowTypes[0]);
    EXPECT_EQ(c.secondRow, sheet.mRowTypes[1]);
    EXPECT_EQ(DataRow, sheet.mRowTypes[2]);
  }
}

// A header, `undecided` rows of names under it, then ten data rows.
OzmiraSpreadSheet NamesUnderTheHeader(int undecided, bool repeating) {
  Table rows{{"ID", "A", "B", "C", "D"}};
  static const char* const kIds[] = {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"};
  for (int i = 0; i < undecided; ++i) {
    if (repeating)
      rows.push_back({kIds[i], "p", "p", "q", "q"});
    else
      rows.push_back({kIds[i], "p", "q", "r", "s"});
  }
  static const char* const kObs[] = {"o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8", "o9", "o10"};
  static const char* const kValues[][4] = {{"0.5", "1.5", "0.25", "2.5"}, {"1.25", "0.5", "3.5", "0.75"}};
  for (int i = 0; i < 10; ++i)
    rows.push_back({kObs[i], kValues[i % 2][0], kValues[i % 2][1], kValues[i % 2][2], kValues[i % 2][3]});
  return MakeSheet(rows);
}

TEST(LayoutDetectionTest, TooManyNameRowsInARowAreData) {
  // Verdict 8 (repeating names): six rows stay secondary names, the seventh
  // turns them all into data. Verdict 1: the sixth does. Once they turned,
  // the rows among the first five whose numeric columns hold text are
  // names again.
  const struct {
    int undecided;
    bool repeating;
    Types firstRows;  // rows 2 to 8
  } cases[] = {
      {6, true, {8, 8, 8, 8, 8, 8, 2}},
      {7, true, {8, 8, 8, 8, 2, 2, 2}},
      {5, false, {8, 8, 8, 8, 8, 2, 2}},
      {6, false, {8, 8, 8, 8, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.undecided) + (c.repeating ? " repeating" : " distinct"));
    OzmiraSpreadSheet sheet = NamesUnderTheHeader(c.undecided, c.repeating);
    Detect(sheet);
    EXPECT_EQ(PrimaryVarID, sheet.mRowTypes[0]);
    EXPECT_EQ(c.firstRows, Types(sheet.mRowTypes.begin() + 1, sheet.mRowTypes.begin() + 8));
    EXPECT_EQ(DataRow, sheet.mRowTypes.back());
    EXPECT_EQ(ContinuousX, sheet.mColumnTypes[1]);
  }
}

TEST(LayoutDetectionTest, CommentAndEmptyRowsAreExcluded) {
  OzmiraSpreadSheet sheet = MakeSheet({
      {"/ exported by the balance", nullptr, nullptr},
      {"Name", "Mass", "Length"},
      {nullptr, nullptr, nullptr},
      {"a", "1.5", "2.5"},
      {"b", "N/A", "0.5"},
      {"c", "2.75", "1.25"},
      {"d", "0.5", "3.5"},
  });
  Detect(sheet);
  EXPECT_EQ((Types{ExcludedRow, PrimaryVarID, ExcludedRow, DataRow, DataRow, DataRow, DataRow}), sheet.mRowTypes);
  EXPECT_EQ((Types{SecondaryObsID, ContinuousX, ContinuousX}), sheet.mColumnTypes);
}

// A cell that shows the not-available text is empty to the detection, even
// where that text is a number: a row whose only numbers are such cells is
// no data row.
TEST(LayoutDetectionTest, NumbersThatShowTheNotAvailableTextAreEmpty) {
  const struct {
    const char* notAvailable;
    int roleOfTheRow;
  } cases[] = {
      {"0", ExcludedRow},
      {"N/A", DataRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notAvailable);
    const CString notAvailable(c.notAvailable);
    SetNotAvailableTextSource([notAvailable] { return notAvailable; });
    OzmiraSpreadSheet sheet = MakeSheet({
        {"Name", "Mass", "Length"},
        {nullptr, nullptr, nullptr},
        {"a", "1.5", "2.5"},
        {"e", "0", "0"},
        {"c", "2.75", "1.25"},
    });
    Detect(sheet);
    SetNotAvailableTextSource({});
    EXPECT_EQ((Types{PrimaryVarID, ExcludedRow, DataRow, c.roleOfTheRow, DataRow}), sheet.mRowTypes);
  }
}

TEST(LayoutDetectionTest, NoHeaderMeansAllData) {
  OzmiraSpreadSheet sheet =
      MakeSheet({{"1.5", "2.5", "0.5", "3.5"}, {"0.5", "1.25", "0.25", "2.5"}, {"2.25", "0.75", "1.5", "0.25"}});
  Detect(sheet);
  EXPECT_EQ((Types{DataRow, DataRow, DataRow}), sheet.mRowTypes);
  // A matrix of four columns of measurements (a MATLAB matrix): its first
  // row, in order by chance, is data, not names (it was taken for the names).
  OzmiraSpreadSheet matrix = MakeSheet({{"0.31", "1.52", "3.07", "3.2"},
                                        {"4.48", "6.1", "2.5", "7.5"},
                                        {"9.2", "10.6", "1.25", "0.5"},
                                        {"3.5", "0.75", "2.25", "1.5"}});
  Detect(matrix);
  EXPECT_EQ((Types{DataRow, DataRow, DataRow, DataRow}), matrix.mRowTypes);
  // Whole numbers in order over numbers stay names (years, wavelengths).
  OzmiraSpreadSheet years =
      MakeSheet({{"Site", "2001", "2002", "2003"}, {"a", "1.5", "2.5", "0.5"}, {"b", "0.5", "1.25", "0.25"}});
  Detect(years);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow}), years.mRowTypes);
  // An empty sheet is detected without complaint.
  OzmiraSpreadSheet empty;
  Detect(empty, TemplateConfiguration(), true);
  EXPECT_TRUE(empty.mRowTypes.empty());
}

// Tables of numbers without names (every MATLAB matrix): a row further
// down that steps evenly, or whose two values are far apart, is no header
// and no axis; taken for one, it named the columns and set the rows above
// it apart. Under names, two values far apart are an observation too.
TEST(LayoutDetectionTest, EveryRowOfATableOfNumbersIsAnObservation) {
  const struct {
    const char* label;
    Table rows;
    Types roles;
  } cases[] = {
      {"an evenly stepping fourth row",
       {{"8.62", "500.64", "538.69", "246.02"},
        {"337.14", "358.96", "940.79", "308.27"},
        {"420.41", "620.64", "673.70", "964.38"},
        {"505.56", "627.76", "412.73", "626.05"},
        {"352.03", "996.50", "450.95", "916.85"}},
       {DataRow, DataRow, DataRow, DataRow, DataRow}},
      {"whole numbers first, an evenly stepping third row",
       {{"5", "3.5", "1.4", "0.2"}, {"5", "3.0", "1.4", "0.2"}, {"6", "3.0", "2.0", "1.0"}, {"4", "3.1", "1.5", "0.2"}},
       {DataRow, DataRow, DataRow, DataRow}},
      {"three columns, values far apart",
       {{"0.0763", "779.92", "12.5"}, {"0.5", "12.25", "810.5"}, {"1.5", "2.5", "3.25"}},
       {DataRow, DataRow, DataRow}},
      {"names over two values far apart",
       {{"id", "a", "b"}, {"1", "13.796", "330.369"}, {"2", "46.585", "675.112"}, {"3", "812.28", "856.475"}},
       {PrimaryVarID, DataRow, DataRow, DataRow}},
      {"names over a wide row of two values",
       {{"id", "v1", "v2", "v3", "v4"}, {"1", "3.5", nullptr, nullptr, "812.25"}, {"2", "0.5", "1.5", "2.25", "0.75"}},
       {PrimaryVarID, DataRow, DataRow}},
  };
  for (const auto& c : cases) {
    OzmiraSpreadSheet sheet = MakeSheet(c.rows);
    Detect(sheet);
    EXPECT_EQ(c.roles, sheet.mRowTypes) << c.label;
    EXPECT_EQ(CString(), DescribeVariableIdentifierRows(sheet)) << c.label;
  }
  // An axis under the names stays the variables' second identifiers, and
  // is told.
  OzmiraSpreadSheet axis = MakeSheet({{"id", "w1", "w2", "w3", "w4", "w5"},
                                      {nullptr, "0", "10", "20", "30", "40"},
                                      {"1", "0.32", "0.82", "1.46", "1.90", "1.83"},
                                      {"2", "0.52", "0.12", "0.46", "0.90", "0.33"}});
  Detect(axis);
  EXPECT_EQ((Types{PrimaryVarID, SecondaryVarID, DataRow, DataRow}), axis.mRowTypes);
  EXPECT_EQ(CString("Row taken as secondary variable identifiers, not as an observation: row 2 (0, 10, 20, 30, 40)."),
            DescribeVariableIdentifierRows(axis));
}

TEST(LayoutDetectionTest, TheTemplateDecidesHeaderColumns) {
  TemplateConfiguration configuration;
  configuration.SetYVariables({"Yield"});
  configuration.SetQualitativeVariables({"Plant"});
  configuration.SetExcludedVariables({"Temp"});
  configuration.SetIdVariables({"Lot"});
  configuration.generatedVariables.names = {"Ratio"};
  configuration.groupBy.column = "line";
  OzmiraSpreadSheet sheet = MakeSheet({
      {"Lot", "Line", "OBSNAM", "Obs. Sec. ID:2", "Plant", "Yield", "Temp", "Ratio", "/note", "Press"},
      {"l1", "a", "n1", "x", "p", "1.5", "20.5", "1.25", "z", "3.5"},
      {"l2", "b", "n2", "y", "q", "2.5", "21.5", "0.75", "z", "1.25"},
      {"l3", "a", "n3", "x", "p", "0.5", "19.25", "2.5", "z", "2.5"},
      {"l4", "b", "n4", "y", "q", "3.25", "22.5", "1.5", "z", "0.5"},
  });
  Detect(sheet, configuration);
  EXPECT_EQ((Types{SecondaryObsID, ObsIDGroup, SecondaryObsID, SecondaryObsID, CategoricalGroup, ContinuousY,
                   ContinuousExcluded, ExcludedColumn, ExcludedColumn, ContinuousX}),
            sheet.mColumnTypes);
}

TEST(LayoutDetectionTest, AnEmptyHeaderIsNoGroupingColumn) {
  // The template names no grouping column: an empty header must not match
  // it. Its data decide the column, a variable to be named.
  OzmiraSpreadSheet sheet = MakeSheet({
      {"Name", "A", "B", nullptr, "C"},
      {"a", "1.5", "2.5", "0.5", "3.5"},
      {"b", "0.5", "1.25", "0.25", "2.5"},
      {"c", "2.25", "0.75", "1.5", "0.25"},
  });
  Detect(sheet);
  EXPECT_EQ(PrimaryVarID, sheet.mRowTypes[0]);
  EXPECT_EQ((Types{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX, ContinuousX}), sheet.mColumnTypes);
}

// Header rows with empty cells (a column nobody named, the cells a merged
// heading covers): the row names the columns, and the column under the
// gap is imported like the others, the names check asking to name it.
TEST(LayoutDetectionTest, AHeaderWithEmptyCellsNamesTheColumns) {
  const Table numbers = {{"1", "6.229", "7.418", "7.952"},
                         {"2", "9.425", "7.399", "9.223"},
                         {"3", "0.29", "4.656", "9.434"},
                         {"4", "6.49", "9.009", "1.132"}};
  const struct {
    const char* label;
    std::vector<const char*> header;
    Types columns;
    Texts names;  // after the names check
  } cases[] = {
      {"one empty cell of four", {"ID", "a", nullptr, "c"}, {SecondaryObsID, ContinuousX, ContinuousX, ContinuousX},
       {"ID", "a", "VAR_1", "c"}},
      {"the first and one more empty", {nullptr, "a", nullptr, "c"},
       {SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}, {"OBSID_1", "a", "VAR_1", "c"}},
      {"a merged heading over the last two", {"ID", "a", "b", nullptr},
       {SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}, {"ID", "a", "b", "VAR_1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Table rows{c.header};
    rows.insert(rows.end(), numbers.begin(), numbers.end());
    OzmiraSpreadSheet sheet = MakeSheet(rows);
    Detect(sheet);
    EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow, DataRow}), sheet.mRowTypes);
    EXPECT_EQ(c.columns, sheet.mColumnTypes);
    EXPECT_TRUE(DescribeSetApartRowsAndColumns(sheet).empty());
    auto* user = new ScriptedUserComm({UserComm::AnswerYes});
    datasettest::UserCommScope scope(user);
    EXPECT_TRUE(ValidateSpreadsheetIDs(sheet, false));
    ASSERT_EQ(1u, user->QuestionsAsked());
    EXPECT_EQ(CString("Some columns have missing variable names.\nDo you want to make them unique automatically?"),
              user->GetEntries()[0].text);
    EXPECT_EQ(c.names, sheettest::Row(sheet, 1));
  }
  // A wide header with a run of gaps (a heading merged over three columns).
  OzmiraSpreadSheet wide = MakeSheet({{"ID", "a", "b", nullptr, nullptr, "f"},
                                      {"1", "0.5", "2.5", "3.25", "1.5", "0.75"},
                                      {"2", "1.5", "0.25", "2.75", "3.5", "1.25"},
                                      {"3", "2.5", "1.75", "0.5", "2.25", "3.75"}});
  Detect(wide);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow}), wide.mRowTypes);
  EXPECT_EQ((Types{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX, ContinuousX, ContinuousX}),
            wide.mColumnTypes);
  // Under such a header an evenly stepping first row numbered like the
  // rows below it is the first observation; without its number, an axis.
  for (const char* first : {"1", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(first != nullptr ? first : "no number");
    OzmiraSpreadSheet even = MakeSheet({{"ID", "a", nullptr, "c"},
                                        {first, "0.5", "1.5", "2.5"},
                                        {"2", "9.425", "7.399", "9.223"},
                                        {"3", "0.29", "4.656", "9.434"},
                                        {"4", "6.49", "9.009", "1.132"}});
    Detect(even);
    EXPECT_EQ((Types{PrimaryVarID, first != nullptr ? DataRow : SecondaryVarID, DataRow, DataRow, DataRow}),
              even.mRowTypes);
    EXPECT_EQ(first != nullptr ? CString()
                               : CString("Row taken as secondary variable identifiers, not as an observation: row 2 "
                                         "(0.5, 1.5, 2.5)."),
              DescribeVariableIdentifierRows(even));
  }
}

// Every way the detection leaves a row or a column out of the import: each
// either holds nothing or is told, with its position and what it holds.
TEST(LayoutDetectionTest, EveryRowAndColumnLeftOutHoldsNothingOrIsTold) {
  TemplateConfiguration computing;
  computing.generatedVariables.names = {"Ratio"};
  const KnownColumnRoles known{{"ID", SecondaryObsID}, {"a", ContinuousX}, {"c", ContinuousX}};
  const std::vector<CString> unitNames{"unit"};
  const std::vector<const char*> header = {"ID", "a", "b", "c"};
  const Table data = {{"1", "6.229", "7.418", "7.952"},
                      {"2", "9.425", "7.399", "9.223"},
                      {"3", "0.29", "4.656", "9.434"},
                      {"4", "6.49", "9.009", "1.132"}};
  const auto table = [&](Table before, Table after = {}) {
    Table rows = std::move(before);
    rows.insert(rows.end(), data.begin(), data.end());
    rows.insert(rows.end(), after.begin(), after.end());
    return rows;
  };
  const int D = DataRow, N = PrimaryVarID, A = SecondaryVarID, E = ExcludedRow;
  const int I = SecondaryObsID, X = ContinuousX, O = ExcludedColumn;
  const struct {
    const char* branch;
    Table rows;
    const TemplateConfiguration* configuration;
    const KnownColumnRoles* knownRoles;
    const std::vector<CString>* secondaryIdNames;
    Types rowRoles, columnRoles;
    Texts told;
  } cases[] = {
      {"a title over the names", table({{"Plant 4, March", nullptr, nullptr, nullptr}, header}), nullptr, nullptr,
       nullptr, {E, N, D, D, D, D}, {I, X, X, X},
       {"Row set apart, not imported as an observation: row 1 (Plant 4, March)."}},
      {"a row of remarks", table({header, {"/ checked", nullptr, nullptr, nullptr}}), nullptr, nullptr, nullptr,
       {N, E, D, D, D, D}, {I, X, X, X}, {"Row set apart, not imported as an observation: row 2 (/ checked)."}},
      {"an empty row", table({header, {nullptr, nullptr, nullptr, nullptr}}), nullptr, nullptr, nullptr,
       {N, E, D, D, D, D}, {I, X, X, X}, {}},
      {"rows without a number among the data", table({header}, {{"s5", nullptr, nullptr, nullptr},
                                                                {"note", "none", nullptr, nullptr}}),
       nullptr, nullptr, nullptr, {N, D, D, D, D, E, E}, {I, X, X, X},
       {"Rows set apart, not imported as observations: row 6 (s5), row 7 (note, none)."}},
      {"a row of numbers over the names", {{"1", "6.229", "7.418", "7.952"}, header, data[1], data[2], data[3]},
       nullptr, nullptr, nullptr, {E, N, D, D, D}, {I, X, X, X},
       {"Row set apart, not imported as an observation: row 1 (1, 6.229, 7.418, 7.952)."}},
      {"an axis under the names", table({header, {nullptr, "400", "402", "404"}}), nullptr, nullptr, nullptr,
       {N, A, D, D, D, D}, {I, X, X, X},
       {"Row taken as secondary variable identifiers, not as an observation: row 2 (400, 402, 404)."}},
      {"a row of units by name", table({header, {"unit", "kg", "m", "s"}}), nullptr, nullptr, &unitNames,
       {N, A, D, D, D, D}, {I, X, X, X},
       {"Row taken as secondary variable identifiers, not as an observation: row 2 (unit, kg, m, s)."}},
      {"a column of remarks", table({{"ID", "a", "/note", "c"}}), nullptr, nullptr, nullptr, {N, D, D, D, D},
       {I, X, O, X}, {"Column not imported: column 3 (/note, 7.418, 7.399, 4.656, 9.009)."}},
      {"a column the template computes", table({{"ID", "a", "Ratio", "c"}}), &computing, nullptr, nullptr,
       {N, D, D, D, D}, {I, X, O, X}, {"Column not imported: column 3 (Ratio, 7.418, 7.399, 4.656, 9.009)."}},
      {"an empty column", {{"ID", "a", nullptr, "c"}, {"1", "6.229", nullptr, "7.952"}, {"2", "9.425", nullptr, "9.223"},
                           {"3", "0.29", nullptr, "9.434"}, {"4", "6.49", nullptr, "1.132"}},
       nullptr, nullptr, nullptr, {N, D, D, D, D}, {I, X, O, X}, {}},
      {"a column under an empty heading", table({{"ID", "a", nullptr, "c"}}), nullptr, nullptr, nullptr,
       {N, D, D, D, D}, {I, X, X, X}, {}},
      {"the extra field of a row longer than the names",
       {{"ID", "a", "b", "c", nullptr}, {"1", "6.229", "7.418", "7.952", "3"}, {"2", "9.425", "7.399", "9.223", nullptr},
        {"3", "0.29", "4.656", "9.434", nullptr}, {"4", "6.49", "9.009", "1.132", nullptr}},
       nullptr, nullptr, nullptr, {N, D, D, D, D}, {I, X, X, X, O}, {"Column not imported: column 5 (3)."}},
      {"a column the known roles do not name", table({header}), nullptr, &known, nullptr, {N, D, D, D, D},
       {I, X, O, X}, {"Column not imported: column 3 (b, 7.418, 7.399, 4.656, 9.009)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.branch);
    OzmiraSpreadSheet sheet = MakeSheet(c.rows);
    DetectSpreadsheetLayout(sheet, c.configuration != nullptr ? *c.configuration : TemplateConfiguration(),
                            c.knownRoles, c.secondaryIdNames, c.knownRoles != nullptr, false);
    EXPECT_EQ(c.rowRoles, sheet.mRowTypes);
    EXPECT_EQ(c.columnRoles, sheet.mColumnTypes);
    Texts told;
    if (const CString axis = DescribeVariableIdentifierRows(sheet); !axis.IsEmpty()) told.push_back(axis);
    for (const CString& line : DescribeSetApartRowsAndColumns(sheet)) told.push_back(line);
    EXPECT_EQ(c.told, told);
  }
}

TEST(LayoutDetectionTest, KnownRoles) {
  const KnownColumnRoles known{{"Name", PrimaryObsID}, {"Mass", ContinuousY}};
  OzmiraSpreadSheet sheet = MakeSheet({{"Name", "Mass", "Other"}, {"a", "1.5", "2"}, {"b", "0.5", "3"},
                                       {"c", "2.5", "4"}});
  DetectSpreadsheetLayout(sheet, TemplateConfiguration(), &known, nullptr, true, false);
  EXPECT_EQ((Types{PrimaryObsID, ContinuousY, ExcludedColumn}), sheet.mColumnTypes);
  // With the classifier, a known header decides its column and an unknown
  // one leaves it to the data.
  OzmiraSpreadSheet classified = MakeSheet({{"Name", "Mass", "Other"}, {"a", "1.5", "2.5"}, {"b", "0.5", "3.25"},
                                            {"c", "2.5", "4.75"}});
  DetectSpreadsheetLayout(classified, TemplateConfiguration(), &known, nullptr, false, false);
  EXPECT_EQ((Types{PrimaryObsID, ContinuousY, ContinuousX}), classified.mColumnTypes);
}

TEST(LayoutDetectionTest, SecondaryIdNamesMarkTheirRows) {
  const std::vector<CString> names{"unit"};
  OzmiraSpreadSheet sheet = MakeSheet({{"Name", "Mass", "Length", "Width"},
                                       {"unit", "kg", "m", "m"},
                                       {"a", "1.5", "2.5", "0.5"},
                                       {"b", "0.5", "3.25", "1.5"},
                                       {"c", "2.5", "4.75", "0.25"},
                                       {"d", "1.5", "0.75", "3.5"}});
  DetectSpreadsheetLayout(sheet, TemplateConfiguration(), nullptr, &names, false, false);
  EXPECT_EQ((Types{PrimaryVarID, SecondaryVarID, DataRow, DataRow, DataRow, DataRow}), sheet.mRowTypes);
}

TEST(LayoutDetectionTest, NarrowLongSheetsAreTransposedOnce) {
  // Sheets of at most two columns: one of values alone is transposed at the
  // same length as one of names and values; three columns never are.
  static const char* const kNames[] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "V10", "V11"};
  static const char* const kValues[] = {"0.5", "1.5", "0.25", "2.5", "1.25", "3.5", "0.75", "2.25", "1.75", "0.125",
                                        "3.25"};
  for (const int columns : {1, 3}) {
    for (const int rows : {10, 11}) {
      SCOPED_TRACE(testing::Message() << columns << " columns, " << rows << " rows");
      Table table;
      for (int r = 0; r < rows; ++r) {
        if (columns == 1) table.push_back({kValues[r]});
        else table.push_back({kNames[r], kValues[r], kValues[rows - 1 - r]});
      }
      OzmiraSpreadSheet sheet = MakeSheet(table);
      Detect(sheet, TemplateConfiguration(), true);
      const bool transposed = columns == 1 && rows == 11;
      EXPECT_EQ(transposed, sheet.mTransposed);
      EXPECT_EQ(transposed ? 1 : rows, sheet.RowCount());
      EXPECT_EQ(transposed ? rows : columns, sheet.ColumnCount());
      EXPECT_EQ(CString(kValues[2]), transposed ? sheet.GetCellText(1, 3) : sheet.GetCellText(3, columns == 1 ? 1 : 2));
    }
  }
  for (const int rows : {10, 11}) {
    SCOPED_TRACE(rows);
    Table table;
    for (int r = 0; r < rows; ++r) table.push_back({kNames[r], kValues[r]});
    OzmiraSpreadSheet sheet = MakeSheet(table);
    Detect(sheet, TemplateConfiguration(), true);
    if (rows == 11) {
      EXPECT_TRUE(sheet.mTransposed);
      ASSERT_EQ(2, sheet.RowCount());
      EXPECT_EQ(11, sheet.ColumnCount());
      EXPECT_EQ((Types{PrimaryVarID, DataRow}), sheet.mRowTypes);
      EXPECT_EQ(11u, sheet.mColumnTypes.size());
      EXPECT_EQ(CString("V3"), sheet.GetCellText(1, 3));
    } else {
      EXPECT_FALSE(sheet.mTransposed);
      EXPECT_EQ(10, sheet.RowCount());
      EXPECT_EQ(10u, sheet.mRowTypes.size());
    }
  }
}

TEST(LayoutDetectionTest, ColumnNamesMadeUnique) {
  const struct {
    Texts names;
    Types roles;
    Texts unique;
  } cases[] = {
      {{"A", "A", "A", ""}, {1, 1, 1, 256}, {"A", "A_2", "A_3", "OBSID_1"}},
      {{"", "", "VAR_1", "OBSID_1", ""}, {1, 1, 1, 256, 256}, {"VAR_2", "VAR_3", "VAR_1", "OBSID_1", "OBSID_2"}},
      // A repeat does not take a name a later column holds.
      {{"A", "A", "A_2"}, {1, 1, 1}, {"A", "A_3", "A_2"}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    Texts names = c.names;
    MakeColumnNamesUnique(c.roles, names);
    EXPECT_EQ(c.unique, names);
  }
}

TEST(LayoutDetectionTest, NameListHelpers) {
  Texts twelve;
  for (int i = 1; i <= 12; ++i) {
    const CString name("N" + std::to_string(i));
    twelve.push_back(name);
    twelve.push_back(name);
  }
  Texts duplicates;
  EXPECT_TRUE(FindDuplicateNames(twelve, duplicates));
  EXPECT_EQ(11u, duplicates.size());
  EXPECT_EQ(CString("N11"), duplicates.back());
  duplicates.clear();
  EXPECT_FALSE(FindDuplicateNames({"a", "b", "", ""}, duplicates));

  EXPECT_TRUE(HasEmptyName({"a", ""}));
  EXPECT_FALSE(HasEmptyName({"a"}));
  EXPECT_FALSE(HasEmptyName({}));

  EXPECT_EQ(CString("Base"), MakeUniqueName({"base", "Other"}, "Base"));
  EXPECT_EQ(CString("Base_3"), MakeUniqueName({"Base", "Base_2"}, "Base"));
  EXPECT_EQ(CString("Base_4"), MakeUniqueName({"Base", "Base_3"}, "Base"));
}

TEST(LayoutDetectionTest, ValidationAsksOnceAndRepairsOrLeavesAlone) {
  const char* const question =
      "The following column identifiers are not unique: A, B\nSome columns have missing variable names.\n"
      "Do you want to make them unique automatically?";
  for (const int answer : {UserComm::AnswerYes, UserComm::AnswerNo}) {
    OzmiraSpreadSheet sheet = MakeSheet({{"A", "A", "B", "B", nullptr, "A"}, {"1", "2", "3", "4", "5", "6"}});
    sheet.mRowTypes = {PrimaryVarID, DataRow};
    sheet.mColumnTypes = {ContinuousX, ContinuousX, ContinuousX, ContinuousX, ContinuousX, ExcludedColumn};
    auto* user = new ScriptedUserComm({answer});
    datasettest::UserCommScope scope(user);
    EXPECT_EQ(answer == UserComm::AnswerYes, ValidateSpreadsheetIDs(sheet, false));
    ASSERT_EQ(1u, user->QuestionsAsked());
    EXPECT_EQ(CString(question), user->GetEntries()[0].text);
    if (answer == UserComm::AnswerYes)
      EXPECT_EQ((Texts{"A", "A_2", "B", "B_2", "VAR_1", "A"}), sheettest::Row(sheet, 1));
    else
      EXPECT_EQ((Texts{"A", "A", "B", "B", "", "A"}), sheettest::Row(sheet, 1));
  }
  // Unique names ask nothing.
  OzmiraSpreadSheet fine = MakeSheet({{"A", "B"}, {"1", "2"}});
  fine.mRowTypes = {PrimaryVarID, DataRow};
  fine.mColumnTypes = {ContinuousX, ContinuousX};
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  EXPECT_TRUE(ValidateSpreadsheetIDs(fine, true));
  EXPECT_EQ(0u, user->QuestionsAsked());
}

TEST(LayoutDetectionTest, ValidationGeneratesMissingNames) {
  const auto make = [] {
    OzmiraSpreadSheet sheet = MakeSheet({{"o1", "1", "x", "2"}, {"o2", "3", "y", "4"}});
    sheet.mRowTypes = {DataRow, DataRow};
    sheet.mColumnTypes = {SecondaryObsID, ContinuousX, ExcludedColumn, ContinuousY};
    return sheet;
  };
  {
    OzmiraSpreadSheet sheet = make();
    auto* user = new ScriptedUserComm({UserComm::AnswerNo});
    datasettest::UserCommScope scope(user);
    EXPECT_FALSE(ValidateSpreadsheetIDs(sheet, true));
    EXPECT_EQ(2, sheet.RowCount());
    ASSERT_EQ(1u, user->QuestionsAsked());
    EXPECT_EQ(CString("No primary variable names have been identified. \nDo you want to generate primary variable "
                      "names automatically?"),
              user->GetEntries()[0].text);
  }
  for (const bool interactive : {true, false}) {
    OzmiraSpreadSheet sheet = make();
    auto* user = new ScriptedUserComm({UserComm::AnswerYes});
    datasettest::UserCommScope scope(user);
    EXPECT_TRUE(ValidateSpreadsheetIDs(sheet, interactive));
    EXPECT_EQ(interactive ? 1u : 0u, user->QuestionsAsked());
    EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow}), sheet.mRowTypes);
    EXPECT_EQ((Texts{"OBSID_1", "VAR_1", "", "VAR_2"}), sheettest::Row(sheet, 1));
  }
}

TEST(LayoutDetectionTest, AReadOnlySheetGetsNoGeneratedNames) {
  // The new row cannot be inserted: the names must not overwrite data.
  OzmiraSpreadSheet sheet = MakeSheet({{"1.5", "2.5"}, {"0.5", "1.25"}});
  sheet.mRowTypes = {DataRow, DataRow};
  sheet.mColumnTypes = {ContinuousX, ContinuousX};
  sheet.mReadOnly = true;
  datasettest::UserCommScope scope(new ScriptedUserComm());
  EXPECT_FALSE(ValidateSpreadsheetIDs(sheet, false));
  EXPECT_EQ((Texts{"1.5", "2.5"}), sheettest::Row(sheet, 1));
  EXPECT_EQ((Types{DataRow, DataRow}), sheet.mRowTypes);
}

TEST(LayoutDetectionTest, RowsAggregatedByAGroupingColumn) {
  OzmiraSpreadSheet sheet = MakeSheet({
      {"Num", "Batch", "Mass", "Site", "Note"},
      {"1", "b2", "1.5", "north", nullptr},
      {"2", "b1", "2", "south", nullptr},
      {"3", "b2", "2.5", "north", nullptr},
      {"4", "b1", nullptr, "east", nullptr},
      {"5", "b1", "4", "west", nullptr},
  });
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow, DataRow, ExcludedRow};
  sheet.mColumnTypes = {PrimaryObsID, SecondaryObsID, ContinuousX, CategoricalX, SecondaryObsID};
  const std::shared_ptr<OzmiraSpreadSheet> out = AggregateSpreadsheetRows(sheet, "batch");
  ASSERT_TRUE(out);
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow}), out->mRowTypes);
  EXPECT_EQ((Texts{"Num", "Batch", "Mass", "Site", "Note"}), sheettest::Row(*out, 1));
  EXPECT_EQ((Texts{"1", "b1", "2", "", ""}), sheettest::Row(*out, 2));  // the missing value is skipped
  EXPECT_EQ((Texts{"2", "b2", "2", "north", ""}), sheettest::Row(*out, 3));
  // An identifier column left without values is not imported.
  EXPECT_EQ((Types{PrimaryObsID, SecondaryObsID, ContinuousX, CategoricalX, ExcludedColumn}), out->mColumnTypes);
  EXPECT_FALSE(AggregateSpreadsheetRows(sheet, "none"));
}

class ReadSpreadsheetFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozsheetXXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(ReadSpreadsheetFileTest, MinusNinetyNineIsKeptAsAValue) {
  const auto path = folder / "data.csv";
  std::ofstream(path) << "Name,A,B,C\ns1,-99,1.5,0.5\ns2,2.5,,3.5\ns3,0.5,3.25,1.5\ns4,1.75,-99.0,0.25\n";
  std::unique_ptr<OzmiraSpreadSheet> sheet =
      ReadSpreadsheetFile({CString(path.c_str())}, TemplateConfiguration(), nullptr, nullptr, false, 0);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(5, sheet->RowCount());
  EXPECT_EQ((Types{PrimaryVarID, DataRow, DataRow, DataRow, DataRow}), sheet->mRowTypes);
  EXPECT_EQ((Types{SecondaryObsID, ContinuousX, ContinuousX, ContinuousX}), sheet->mColumnTypes);
  for (const auto& [col, row] : {std::pair{2, 2}, std::pair{3, 5}}) {
    EXPECT_EQ(-99.0001f, sheet->GetCellValue(col, row));
    EXPECT_TRUE(sheet->HasValue(col, row));
    EXPECT_FALSE(sheet->IsMissingValue(col, row));
    EXPECT_FALSE(sheet->GetCell(col, row).HasText());
  }
  // An empty field stays empty.
  EXPECT_TRUE(sheet->IsNotNumber(3, 3));
  EXPECT_FLOAT_EQ(3.25f, sheet->GetCellValue(3, 4));
}

// Tables of texts only, of one numeric column, and tab-separated text by
// its extension: every row of the file under the header is an observation.
TEST_F(ReadSpreadsheetFileTest, EveryRowOfTheFileIsRead) {
  const auto texts = [](int rows) {
    std::string text = "Name,Colour,Shape\n";
    for (int r = 1; r <= rows; ++r)
      text += "n" + std::to_string(r) + "," + (r % 2 ? "red" : "blue") + "," + (r % 3 ? "round" : "flat") + "\n";
    return text;
  };
  std::string column = "Weight\n";
  for (int r = 1; r <= 30; ++r) column += std::to_string(0.37 * ((r * 7) % 11) + 1.25) + "\n";
  std::string tabs = "Sample\tA, mm\tB\n";
  for (int r = 1; r <= 12; ++r) tabs += "s" + std::to_string(r) + "\t" + std::to_string(r * 0.5) + "\t1.5\n";
  // A long single column is taken for one observation and transposed, as
  // two long columns are; the page's undo transposes it back and detects
  // the layout again without transposing, and then every row is there.
  const struct {
    const char* name;
    std::string text;
    int columns, dataRows;
    bool transposed;
  } cases[] = {
      {"texts10.csv", texts(10), 3, 10, false}, {"texts20.csv", texts(20), 3, 20, false},
      {"texts40.csv", texts(40), 3, 40, false}, {"column.csv", column, 1, 30, true},
      {"table.tsv", tabs, 3, 12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / c.name;
    std::ofstream(path) << c.text;
    std::unique_ptr<OzmiraSpreadSheet> sheet =
        ReadSpreadsheetFile({CString(path.c_str())}, TemplateConfiguration(), nullptr, nullptr, false, 0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(c.transposed, sheet->mTransposed);
    if (sheet->mTransposed) {
      EXPECT_EQ(c.dataRows + 1, sheet->ColumnCount());
      sheet->Transpose();
      Detect(*sheet);
    }
    EXPECT_EQ(c.columns, sheet->ColumnCount());
    EXPECT_EQ(1, sheet->GetPrimaryVariableRow());
    EXPECT_EQ(c.dataRows, sheet->CountRowsOfType(DataRow));
    EXPECT_EQ(c.dataRows + 1, sheet->RowCount());
  }
}

// An xlsx whose one cell is at XFD1048576: the sheet refuses the claimed
// extent by name instead of laying out 16384 by 1048576 cells, in a child
// whose address space may grow by no more than 100 MB.
TEST_F(ReadSpreadsheetFileTest, AFarCellIsRefusedWithinTheMemoryOfTheCells) {
  const std::string file =
      std::filesystem::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string() +
      "/fileimport/tests/data/far/far_cell.xlsx";
  const std::string outcome = boundedchild::RunWithinHeadroom(100L << 20, [&] {
    try {
      std::unique_ptr<OzmiraSpreadSheet> sheet =
          ReadSpreadsheetFile({CString(file.c_str())}, TemplateConfiguration(), nullptr, nullptr, false, 0);
      return std::string(sheet ? "read" : "no sheet");
    } catch (const Exception& e) {
      return std::string(e.Why().GetString());
    }
  });
  EXPECT_EQ(
      "The file claims a table of 16384 columns and 1048576 rows, 17179869184 cells, but gives only 1 of them a "
      "value; a table of that extent cannot be held in memory.",
      outcome);
}

TEST_F(ReadSpreadsheetFileTest, AFileThatCannotBeReadGivesNoSheet) {
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  EXPECT_FALSE(ReadSpreadsheetFile({CString((folder / "missing.csv").c_str())}, TemplateConfiguration(), nullptr,
                                   nullptr, false, 0));
  EXPECT_FALSE(ReadSpreadsheetFile({}, TemplateConfiguration(), nullptr, nullptr, false, 0));
}

}  // namespace
