// The sheet's import specification with scripted answers: what it repairs
// in the sheet, what it asks, and the components it builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/sheet/SheetTestSupport.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "importspec/ImportSpec.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/Exception.h"

namespace {

using sheettest::MakeSheet;

// Answers from a list, and a record of what was asked.
class ScriptedQuestions : public ImportQuestions {
public:
  // The answers are used up from the front, one per question, so a test lists them in the order
  // the import asks.
  std::deque<bool> yesNo;
  std::deque<YesToAllAnswer> yesToAll;
  // An entry without a value cancels the input box.
  std::deque<std::pair<bool, std::string>> names;
  // Questions and plain messages share this one list in the order they came, so an empty list
  // proves that the import ran silently.
  std::vector<std::string> asked;

  // With no answer left the reply is no, which also avoids calling front() on an empty deque. The
  // text is recorded first, so an unexpected question still shows up in the list.
  bool AskYesNo(const char* text) override {
    asked.push_back(text);
    if (yesNo.empty()) return false;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  // An unscripted question is cancelled, so a test that expects a name to be generated must supply
  // an answer.
  YesToAllAnswer AskYesYesToAllCancel(const char* text) override {
    asked.push_back(text);
    if (yesToAll.empty()) return AnswerCancel;
    const YesToAllAnswer answer = yesToAll.front();
    yesToAll.pop_front();
    return answer;
  }
  // Only the prompt is recorded, not the other texts. The caller's name is written just when the
  // scripted entry is accepted; a cancelled entry leaves it as it was.
  bool AskName(const char*, const char* prompt, const char*, CString& name) override {
    asked.push_back(prompt);
    if (names.empty()) return false;
    const auto answer = names.front();
    names.pop_front();
    if (answer.first) name = answer.second.c_str();
    return answer.first;
  }
  void Tell(const char* text) override { asked.push_back(text); }
};

// Rows: header then data; column types as given; the header row is the
// primary variable-name row.
OzmiraSpreadSheet TypedSheet(const sheettest::Table& rows, const std::vector<int>& columnTypes) {
  // The types are set after the sheet is made and replace whatever MakeSheet chose. There must be
  // one column type per column and at least one row, since the first row type is overwritten
  // below.
  OzmiraSpreadSheet sheet = MakeSheet(rows);
  sheet.mColumnTypes = columnTypes;
  sheet.mRowTypes.assign(rows.size(), DataRow);
  sheet.mRowTypes[0] = PrimaryVarID;
  return sheet;
}

// Reads the names from the built components rather than from the sheet, in the order of the
// variables, so a comparison checks both which columns became variables and their order.
std::vector<std::string> VariableNames(const DatasetComponents& parts) {
  std::vector<std::string> names;
  for (const VariableInfo* v : *parts.variables) names.push_back(v->GetUserID(1));
  return names;
}

// Several sheet types fall together into one role: ContinuousX and ContinuousExcluded both import
// as Data, and three categorical types as Qualitative. The role alone therefore cannot tell that a
// column stays out of the model. CategoricalY, by contrast, maps to Excluded and makes no
// variable.
TEST(OzImportSpecTypes, SheetTypesBecomeImportRoles) {
  const struct {
    int sheetType;
    int role;
  } columns[] = {
      {ContinuousX, ImportSpec::Data},          {ContinuousExcluded, ImportSpec::Data},
      {ContinuousY, ImportSpec::YVariable},     {CategoricalX, ImportSpec::Qualitative},
      {CategoricalExcluded, ImportSpec::Qualitative}, {CategoricalGroup, ImportSpec::Qualitative},
      {PrimaryObsID, ImportSpec::PrimaryObsID}, {SecondaryObsID, ImportSpec::SecondaryObsID},
      {ObsIDGroup, ImportSpec::SecondaryObsID}, {BatchID, ImportSpec::BatchID},
      {PhaseID, ImportSpec::PhaseID},           {CategoricalY, ImportSpec::Excluded},
      {AddedVariable, ImportSpec::Excluded},    {ExcludedColumn, ImportSpec::Excluded},
      {DateTime, ImportSpec::Excluded},         {NotSet, ImportSpec::Excluded},
  };
  // The sheet type is printed on failure because the loop would otherwise not show which entry
  // went wrong.
  for (const auto& c : columns) EXPECT_EQ(OzImportSpec::ConvertColumnType(c.sheetType), c.role) << c.sheetType;
  const struct {
    int sheetType;
    int role;
  } rows[] = {{PrimaryVarID, ImportSpec::PrimaryVarID},
              {DataRow, ImportSpec::Data},
              {SecondaryVarID, ImportSpec::SecondaryVarID},
              {ExcludedRow, ImportSpec::Excluded}};
  for (const auto& r : rows) EXPECT_EQ(OzImportSpec::ConvertRowType(r.sheetType), r.role) << r.sheetType;
}

// The sheet operations the import relies on: unique identifier values and
// the two masks that decide which columns are variables and which of them
// stay out of the model.
TEST(OzImportSpecSheet, UniqueValuesAndTheVariableMasks) {
  const struct {
    std::vector<const char*> values;
    std::vector<std::string> unique;
  } uniques[] = {
      {{"a", "b", "c"}, {"a", "b", "c"}},
      {{"a", "a", "b"}, {"a", "a_2", "b"}},
      {{"x", "x", "x"}, {"x", "x_2", "x_3"}},
  };
  // Each list becomes a one-column sheet under the header "ID", so the values start in row 2.
  for (const auto& u : uniques) {
    sheettest::Table rows{{"ID"}};
    for (const char* v : u.values) rows.push_back({v});
    OzmiraSpreadSheet sheet = TypedSheet(rows, {PrimaryObsID});
    sheet.MakeColumnValuesUnique(1);
    std::vector<std::string> got;
    for (int r = 2; r <= sheet.RowCount(); ++r) got.push_back(sheet.GetStringValue(1, r).GetString());
    // Repeats are told apart; the first keeps its text.
    EXPECT_EQ(got.front(), u.unique.front());
    // A set drops repeats, so equal sizes mean that all values differ: for x, x, x the set must
    // hold three texts. The form of the added suffix is not compared.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size());
  }
  // The second flag matters only together with the first: ContinuousExcluded, CategoricalExcluded
  // and CategoricalGroup are variables kept out of the model, whereas ExcludedColumn is in neither
  // mask because it is no variable at all.
  const struct {
    int type;
    bool variable;
    bool notInModel;
  } masks[] = {
      {ContinuousX, true, false},        {ContinuousY, true, false},         {CategoricalX, true, false},
      {CategoricalY, true, false},       {ContinuousExcluded, true, true},   {AddedVariable, true, false},
      {CategoricalExcluded, true, true}, {CategoricalGroup, true, true},     {DateTime, true, false},
      {PrimaryObsID, false, false},      {SecondaryObsID, false, false},     {ObsIDGroup, false, false},
      {ExcludedColumn, false, false},    {BatchID, false, false},            {PhaseID, false, false},
      {NotSet, false, false},
  };
  for (const auto& m : masks) {
    // The column types are tested as bits, so a new type must be given a value that overlaps
    // exactly the masks it belongs to.
    EXPECT_EQ((m.type & AllVariableColumnsMask) != 0, m.variable) << m.type;
    EXPECT_EQ((m.type & NotInModelColumnsMask) != 0, m.notInModel) << m.type;
  }
}

TEST(OzImportSpecBuild, APrimaryIdColumnIsAddedWhenMissing) {
  // Three columns and none of them an identifier, so the import has to supply one.
  OzmiraSpreadSheet sheet = TypedSheet({{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}},
                                       {ContinuousX, ContinuousX, ContinuousX});
  ScriptedQuestions questions;
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  // The import works on the caller's sheet through the pointer, so the added column is visible
  // here. It goes after the last one, as column 4, and the existing column numbers stay valid.
  ASSERT_EQ(sheet.ColumnCount(), 4);
  EXPECT_EQ(sheet.GetColumnType(4), PrimaryObsID);
  EXPECT_EQ(sheet.GetStringValue(4, 1), "Primary ID");
  EXPECT_FALSE(sheet.GetStringValue(4, 2).IsEmpty()) << "filled by the import specification";
  // The identifier column does not count as a variable, so the three data columns remain the whole
  // list.
  EXPECT_EQ(VariableNames(*parts), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parts->observations->size(), 3u);
  EXPECT_TRUE(questions.asked.empty());
}

TEST(OzImportSpecBuild, ASecondaryColumnHeadedPrimaryIdBecomesThePrimaryIdentifier) {
  // The heading differs from "Primary ID" in letter case, and the first two values are both "x",
  // so this one sheet exercises the recognition of the heading and the repair of repeated values.
  OzmiraSpreadSheet sheet = TypedSheet({{"PRIMARY id", "a", "b", "c"},
                                        {"x", "1", "2", "3"},
                                        {"x", "4", "5", "6"},
                                        {"y", "7", "8", "9"}},
                                       {SecondaryObsID, ContinuousX, ContinuousX, ContinuousX});
  ScriptedQuestions questions;
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  EXPECT_EQ(sheet.ColumnCount(), 4) << "no column added";
  // The existing column is retyped in place from secondary to primary identifier.
  EXPECT_EQ(sheet.GetColumnType(1), PrimaryObsID);
  EXPECT_NE(sheet.GetStringValue(1, 2), sheet.GetStringValue(1, 3)) << "repeated values made unique";
}

// The identifier kinds of a batch table: the batch and the phase come first
// after the primary identifier, then the secondary names; a secondary
// column's header names its own kind (it was written over the batch's, so
// that a dataset list headed the batch column "Obs" and the names "Obs").
TEST(OzImportSpecBuild, SecondaryNamesKeepTheirHeadersBesideTheBatchAndPhase) {
  // None of the tables has a primary identifier column, yet "Primary ID" leads each expected list
  // because the import adds one. In the first case Obs is the first column of the sheet but comes
  // last in the labels, after the batch and the phase.
  const struct {
    const char* what;
    std::vector<std::string> header;
    std::vector<int> types;
    std::vector<std::string> labels;
  } cases[] = {
      {"names, batch, phase", {"Obs", "Lot", "Step", "a", "b", "c"},
       {SecondaryObsID, BatchID, PhaseID, ContinuousX, ContinuousX, ContinuousX},
       {"Primary ID", "$BatchID", "$PhaseID", "Obs"}},
      {"batch, names", {"Lot", "Obs", "a", "b", "c"},
       {BatchID, SecondaryObsID, ContinuousX, ContinuousX, ContinuousX},
       {"Primary ID", "$BatchID", "Obs"}},
      {"names only", {"Obs", "Site", "a", "b", "c"},
       {SecondaryObsID, SecondaryObsID, ContinuousX, ContinuousX, ContinuousX},
       {"Primary ID", "Obs", "Site"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cells' texts, kept while the sheet is made from them.
    std::deque<std::string> cells;
    // The table holds bare character pointers, so their strings must not move. A deque leaves its
    // elements in place when it grows at the end, whereas a vector could relocate them and leave
    // the earlier pointers dangling.
    sheettest::Table rows(1);
    for (const std::string& name : c.header) rows[0].push_back(cells.emplace_back(name).c_str());
    for (int r = 0; r < 4; ++r) {
      rows.emplace_back();
      for (std::size_t k = 0; k < c.header.size(); ++k) {
        const int type = c.types[k];
        // Data rows 0 and 1 form batch B1 and rows 2 and 3 batch B2, while the phase alternates,
        // so each batch passes through P1 and P2. Secondary names differ in every cell, as in
        // "o2k0". Numbers rise by 3 per row from an offset set by the column: for k = 3 the offset
        // is 21 % 5 = 1, giving 1, 4, 7, 10.
        const std::string text = type == BatchID            ? (r < 2 ? "B1" : "B2")
                                 : type == PhaseID          ? (r % 2 == 0 ? "P1" : "P2")
                                 : type == SecondaryObsID   ? "o" + std::to_string(r) + "k" + std::to_string(k)
                                                            : std::to_string(r * 3 + static_cast<int>(k) * 7 % 5);
        rows.back().push_back(cells.emplace_back(text).c_str());
      }
    }
    OzmiraSpreadSheet sheet = TypedSheet(rows, c.types);
    ScriptedQuestions questions;
    OzImportSpec import(&sheet, nullptr, &questions);
    std::unique_ptr<DatasetComponents> parts;
    try {
      // The batch argument follows the column types, so it is true for the first two cases and
      // false for the one with names only.
      const bool batches = std::find(c.types.begin(), c.types.end(), BatchID) != c.types.end();
      parts = import.BuildDatasetComponents("N/A", batches, false);
    } catch (const Exception& e) {
      // Shows the reason carried by the exception. FAIL returns from the test, so the remaining
      // cases are not run after it.
      FAIL() << e.Why().GetString();
    }
    ASSERT_TRUE(parts);
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(parts->observationIDLabels, nullptr);
    EXPECT_EQ(*parts->observationIDLabels, c.labels);
  }
}

TEST(OzImportSpecBuild, TextInANumberCellBecomesMissingWithoutAQuestion) {
  OzmiraSpreadSheet sheet = TypedSheet({{"a", "b", "c"}, {"1", "abc", "3"}, {"4", "5", "6"}, {"7", "8", "9"}},
                                       {ContinuousX, ContinuousX, ContinuousX});
  ScriptedQuestions questions;
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  // The data matrix counts rows and columns from 1 and covers the variables only, so [1][2] is the
  // cell that held "abc". A missing value is stored as -99, and its neighbour in the same row
  // keeps its 3.
  EXPECT_FLOAT_EQ((*parts->data)[1][2], -99.0f);
  EXPECT_FLOAT_EQ((*parts->data)[1][3], 3.0f);
  EXPECT_TRUE(questions.asked.empty());
}

TEST(OzImportSpecBuild, AMissingVariableNameIsGeneratedFromItsNumber) {
  // One header row and three data rows, filled column by column.
  sheettest::Table rows(4);
  std::vector<int> types;
  // The null pointer leaves the twelfth header without a name; eleven named columns before it make
  // the number in the generated name differ from a mere count of missing names.
  static const char* names[] = {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", nullptr};
  for (int c = 0; c < 12; ++c) {
    rows[0].push_back(names[c]);
    for (int r = 1; r < 4; ++r) rows[r].push_back(r == 1 ? "1" : r == 2 ? "2" : "4");
    types.push_back(ContinuousX);
  }
  // Different numbers per column keep the columns from being constant.
  OzmiraSpreadSheet sheet = TypedSheet(rows, types);
  // Overwrites the last data row with the column number, so column 1 holds 1, 2, 1 and column 12
  // holds 1, 2, 12.
  for (int c = 1; c <= 12; ++c) sheet.Set(c, 4, static_cast<float>(c));
  ScriptedQuestions questions;
  questions.yesToAll = {ImportQuestions::AnswerYes};
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  EXPECT_EQ(VariableNames(*parts).back(), "Variable_12");
  // The generated name is also written back to the header cell, so the sheet and the components
  // agree.
  EXPECT_EQ(sheet.GetStringValue(12, 1), "Variable_12");
  // Checked before the element is read, since indexing an empty list would be undefined.
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0], "The variable name in column 12 is missing. Do you want to generate a default name?");
}

TEST(OzImportSpecBuild, YesToAllAnswersTheLaterMissingNamesAndCancelStops) {
  // Builds a new sheet for each block, because an import that generates names changes the sheet it
  // is given.
  auto sheetWithTwoMissing = [] {
    OzmiraSpreadSheet sheet = TypedSheet({{"a", nullptr, nullptr}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "1"}},
                                         {ContinuousX, ContinuousX, ContinuousX});
    return sheet;
  };
  {
    OzmiraSpreadSheet sheet = sheetWithTwoMissing();
    ScriptedQuestions questions;
    questions.yesToAll = {ImportQuestions::AnswerYesToAll};
    OzImportSpec import(&sheet, nullptr, &questions);
    std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
    ASSERT_TRUE(parts);
    EXPECT_EQ(VariableNames(*parts), (std::vector<std::string>{"a", "Variable_2", "Variable_3"}));
    // Two names are missing but one question is asked: the answer given for column 2 also covers
    // column 3.
    EXPECT_EQ(questions.asked.size(), 1u);
  }
  {
    OzmiraSpreadSheet sheet = sheetWithTwoMissing();
    ScriptedQuestions questions;
    questions.yesToAll = {ImportQuestions::AnswerCancel};
    OzImportSpec import(&sheet, nullptr, &questions);
    // Cancelling is reported by its own exception type and not by a null result, so a caller has
    // to catch it.
    EXPECT_THROW(import.BuildDatasetComponents("N/A", false, false), CancelException);
  }
}

TEST(OzImportSpecBuild, ADuplicateVariableNameIsRenamedAsEntered) {
  OzmiraSpreadSheet sheet = TypedSheet({{"a", "b", "a"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "1"}},
                                       {ContinuousX, ContinuousX, ContinuousX});
  ScriptedQuestions questions;
  // The single entry is enough because "a again" clashes with neither "a" nor "b".
  questions.names = {{true, "a again"}};
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  // The later of the two equal columns takes the new name, and the first keeps "a".
  EXPECT_EQ(VariableNames(*parts), (std::vector<std::string>{"a", "b", "a again"}));
  EXPECT_EQ(sheet.GetStringValue(3, 1), "a again") << "written into the name cell";
  ASSERT_FALSE(questions.asked.empty());
  EXPECT_EQ(questions.asked[0],
            "The primary variable names must be unique. Two or more variables are called a. Please enter a new name.");
}

TEST(OzImportSpecBuild, ADuplicateNameWithoutANewOneGeneratesNamesOrRefuses) {
  auto duplicated = [] {
    return TypedSheet({{"a", "b", "a"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "1"}},
                      {ContinuousX, ContinuousX, ContinuousX});
  };
  {
    OzmiraSpreadSheet sheet = duplicated();
    ScriptedQuestions questions;
    // Cancelling the name box leads on to the yes/no question, whose answer decides between the
    // two outcomes tested here.
    questions.names = {{false, ""}};
    questions.yesNo = {true};
    OzImportSpec import(&sheet, nullptr, &questions);
    std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
    ASSERT_TRUE(parts);
    // The old names stay as a secondary row below a new row of generated
    // names.
    EXPECT_EQ(sheet.GetRowType(1), PrimaryVarID);
    // Inserting the new row moves everything down by one, so the old header is now in row 2 and
    // the data starts in row 3.
    EXPECT_EQ(sheet.GetRowType(2), SecondaryVarID);
    EXPECT_EQ(sheet.GetStringValue(1, 2), "a");
    const std::vector<std::string> names = VariableNames(*parts);
    // Only distinctness is required of the generated names, not their wording.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    EXPECT_EQ(questions.asked.back(), "Do you want to generate primary variable names automatically?");
  }
  {
    OzmiraSpreadSheet sheet = duplicated();
    ScriptedQuestions questions;
    questions.names = {{false, ""}};
    questions.yesNo = {false};
    OzImportSpec import(&sheet, nullptr, &questions);
    // With both offers declined the names would remain ambiguous, so the build ends in an
    // exception instead of returning components.
    EXPECT_THROW(import.BuildDatasetComponents("N/A", false, false), Exception);
  }
}

TEST(OzImportSpecBuild, ExcludedAndGroupColumnsAreVariablesLeftOutOfTheModel) {
  // Five columns with a different type in the middle three, so that the included and left-out
  // variables are interleaved and a slip in counting would show.
  OzmiraSpreadSheet sheet = TypedSheet({{"a", "skip", "kind", "gone", "b"},
                                        {"1", "2", "x", "q", "3"},
                                        {"4", "5", "y", "r", "6"},
                                        {"7", "8", "x", "s", "1"}},
                                       {ContinuousX, ContinuousExcluded, CategoricalGroup, CategoricalY, ContinuousX});
  ScriptedQuestions questions;
  OzImportSpec import(&sheet, nullptr, &questions);
  std::unique_ptr<DatasetComponents> parts = import.BuildDatasetComponents("N/A", false, false);
  ASSERT_TRUE(parts);
  // The qualitative Y column reaches the import as an excluded column.
  ASSERT_EQ(VariableNames(*parts), (std::vector<std::string>{"a", "skip", "kind", "b"}));
  // Indexed by variable, not by sheet column: "gone" makes no variable, so "b" is the fifth column
  // of the sheet but v[3] here. The name check above stops the test first if the count differs,
  // which keeps these indices in range.
  const std::vector<VariableInfo*>& v = *parts->variables;
  EXPECT_TRUE(v[0]->IsIncluded());
  EXPECT_FALSE(v[1]->IsIncluded());
  EXPECT_FALSE(v[2]->IsIncluded());
  EXPECT_TRUE(v[3]->IsIncluded()) << "the count keeps step with the variables actually made";
}

}  // namespace
