// Every code of the dataset-components build, with its exact message, and
// handlers that repair the table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "importspec/ImportSpecException.h"
#include "importspec/tests/ImportSpecTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/Exception.h"

using importspectest::Cells;
using importspectest::MakeSheet;
using importspectest::MakeSpec;
using importspectest::ScriptedHandler;
// Drives ImportSpec::GetDatasetComponents over small in-memory sheets and checks how each build
// ends: the code and text of the exception, or the components it returns. The table-driven test
// pairs a sheet and its column roles with an optional in-memory project and an optional scripted
// handler, then compares what was thrown. The later tests look at what handler answers do to a
// build, namely the order of the questions, going on, changing an identifier, restarting and
// aborting. Each build gets its own sheet or spec setup, so a handler that edits a sheet affects
// only its own test.
typedef ImportSpec S;

namespace {

// One row of the table test. The rows are initialised by position, so a field added or moved here
// has to be added or moved in every row as well.
struct CodeCase {
  // Starts with the expected code and is put into the trace, so a failing expectation names its
  // row.
  const char* name;
  Cells cells;
  // Roles for the columns after the first one, which holds the observation names: {BatchID} on
  // Obs, Batch, X makes column 2 the batch column. Columns beyond the list keep what MakeSpec
  // gives them.
  std::vector<S::RowColType> roles;
  // Runs after the roles are set and can overrule them, as when column 1 is excluded to leave the
  // table without observation names.
  std::function<void(S&)> adjust;
  // Passed straight to the build. Only the rows for codes 0 and 1 set it; the checks on batch and
  // phase columns in codes 12 to 18 are reached with it false.
  bool batchProject;
  std::function<void(MemoryProject&)> project;  // empty: no project
  std::function<void(ScriptedHandler&)> handler;  // empty: the base handler (null)
  // Compared with the thrown code. Several rows may share one: 5 covers missing and invalid names
  // as well as an empty batch.
  int code;
  // Compared as a whole, including line breaks and the spelling of any identifier quoted from the
  // sheet.
  std::string message;
};

// Callers pass a descriptor made with new and keep no pointer to it.
void AddProjectVariable(MemoryProject& project, VariableInfo* info) { project.variables.Add(info, nullptr); }

// The first id is the primary identifier and further ones are secondary. Their number matters:
// with {"p1"} the project has no secondary identifiers, so a sheet with one secondary column ends
// in code 8.
void AddProjectObservation(MemoryProject& project, const std::vector<CString>& ids) {
  project.observations.Add(new ObservationInfo(ids), nullptr);
}

// The batches are consecutive and the names unique, so with a project that has phases the absent
// phase column is the only thing left to complain about.
const Cells kBatchTable = {{"Obs", "Batch", "X"}, {"o1", "A", "1"}, {"o2", "A", "2"}, {"o3", "B", "3"}};

}  // namespace

// A row must be acceptable to every check that comes before the one it aims at, otherwise an
// earlier code is thrown. That is why the rows for codes 12 and 13 need a handler that accepts the
// empty identifier: with no handler an empty batch already ends in code 5.
TEST(ImportSpecErrorCodes, EveryCodeWithItsMessage) {
  // Static, so that the lambda in the row for code 1 can take its address without a capture, and
  // so that the pointer stored in the project stays valid.
  static BatchImportSettings phases;
  phases.SetPhaseID(3);
  phases.SetProjectType(BatchImportSettings::ProjectTypeBatch);
  const std::string kCondition7 =
      "The variable 'Q' is a qualitative variable but the project already contains a variable with the same name "
      "that is quantitative.";
  // Names are compared without regard to case: Temp and temp clash (4), as do obs1 and OBS1 (9),
  // o1 and the project's O1 (10), and b1 and the project's B1 (16). Codes 17 and 18 differ in what
  // the batches say about the phases. P1, P2 in one batch and P2, P1 in the other contradict each
  // other, whereas P1, P2 and P1, P3 leave the order of P2 and P3 open, so the handler is asked
  // and its 0 refuses.
  const CodeCase cases[] = {
      {"0 no batch", {{"Obs", "X"}, {"o1", "1"}}, {}, nullptr, true, nullptr, nullptr, 0,
       "No batch identifier has been specified."},
      {"1 no phase", kBatchTable, {S::BatchID}, nullptr, true,
       [](MemoryProject& p) { p.batchImportSettings = &phases; }, nullptr, 1, "No phase identifier has been specified."},
      {"2 no variable names", {{"Obs", "X"}, {"o1", "1"}}, {},
       [](S& s) { s.SetRow(1, S::Excluded, false); }, false, nullptr, nullptr, 2,
       "No primary variable identifier has been specified"},
      {"3 no observation names", {{"Obs", "X"}, {"o1", "1"}}, {},
       [](S& s) { s.SetCol(1, S::Excluded, false, false); }, false, nullptr, nullptr, 3,
       "No primary observation identifier has been specified"},
      {"4 duplicate variable", {{"Obs", "Temp", "temp"}, {"o1", "1", "2"}}, {}, nullptr, false, nullptr, nullptr, 4,
       "Primary variable identifiers are not unique"},
      {"5 missing variable name", {{"Obs", "", "Y"}, {"o1", "1", "2"}}, {}, nullptr, false, nullptr, nullptr, 5,
       "At least one primary variable identifier is missing."},
      {"5 invalid variable name", {{"Obs", "a$b"}, {"o1", "1"}}, {}, nullptr, false, nullptr, nullptr, 5,
       "The primary variable identifier 'a$b' is invalid.\nIdentifiers may not contain '$', non printable "
       "characters and more than 1023 characters"},
      {"5 empty batch", {{"Obs", "Batch", "X"}, {"o1", "", "1"}}, {S::BatchID}, nullptr, false, nullptr, nullptr, 5,
       "At least one batch identifier is missing."},
      {"6 secondary variable rows", {{"Obs", "X"}, {"", "unit"}, {"o1", "1"}}, {},
       [](S& s) { s.SetRow(2, S::SecondaryVarID, false); }, false,
       [](MemoryProject& p) {
         // X has a single identifier in the project, while the sheet's second row adds a secondary
         // one, so the counts differ.
         AddProjectVariable(p, new QuantitativeVariableInfo("X", CString(), -1, -1, VariableInfo::Ordinary));
       },
       nullptr, 6, "The number of secondary variable identifiers differs from the primary dataset."},
      {"7 kind conflict", {{"Obs", "Q"}, {"o1", "red"}}, {S::Qualitative}, nullptr, false,
       [](MemoryProject& p) {
         // Same name as the sheet's Q but quantitative, whereas the sheet gives Q the qualitative
         // role.
         AddProjectVariable(p, new QuantitativeVariableInfo("Q", CString(), -1, -1, VariableInfo::Ordinary));
       },
       nullptr, 7, kCondition7},
      {"8 secondary observation columns", {{"Obs", "Sec", "X"}, {"o1", "s", "1"}}, {S::SecondaryObsID}, nullptr, false,
       [](MemoryProject& p) { AddProjectObservation(p, {"p1"}); }, nullptr, 8,
       "The number of secondary observation identifiers differs from the primary dataset."},
      {"9 duplicate observation", {{"Obs", "X"}, {"obs1", "1"}, {"OBS1", "2"}}, {}, nullptr, false, nullptr, nullptr, 9,
       "Primary observation identifiers are not unique"},
      {"10 observation in project", {{"Obs", "X"}, {"o1", "1"}}, {}, nullptr, false,
       [](MemoryProject& p) { AddProjectObservation(p, {"O1"}); }, nullptr, 10,
       "The project already contains an observation called 'o1'."},
      {"11 not a number", {{"Obs", "X"}, {"o1", "abc"}}, {}, nullptr, false, nullptr, nullptr, 11,
       "'abc' is not a valid number."},
      {"12 empty batch accepted", {{"Obs", "Batch", "X"}, {"o1", "A", "1"}, {"o2", "", "1"}}, {S::BatchID}, nullptr,
       false, nullptr, [](ScriptedHandler& h) { h.invalidObservation = [](CString&) { return true; }; }, 12,
       "The batch ID for observation number 2 is empty!"},
      {"13 empty phase accepted", {{"Obs", "Batch", "Phase", "X"}, {"o1", "A", "P", "1"}, {"o2", "A", "", "1"}},
       {S::BatchID, S::PhaseID}, nullptr, false, nullptr,
       [](ScriptedHandler& h) { h.invalidObservation = [](CString&) { return true; }; }, 13,
       "The phase ID for observation number 2 is empty!"},
      {"14 split batch",
       {{"Obs", "Batch", "X"}, {"o1", "A", "1"}, {"o2", "A", "1"}, {"o3", "B", "1"}, {"o4", "B", "1"}, {"o5", "A", "1"}},
       {S::BatchID}, nullptr, false, nullptr, nullptr, 14,
       "Some of the observations in the batch 'A' are not consecutive. All observations in a batch must be "
       "consecutive and all batches must have a unique ID."},
      {"15 split phase",
       {{"Obs", "Batch", "Phase", "X"}, {"o1", "A", "P1", "1"}, {"o2", "A", "P2", "1"}, {"o3", "A", "P1", "1"}},
       {S::BatchID, S::PhaseID}, nullptr, false, nullptr, nullptr, 15,
       "Some of the observations in the phase 'P1' are not consecutive in batch 'A'. All observations in a phase "
       "must be consecutive within every batch and all phases must have a unique ID."},
      {"16 batch in project", {{"Obs", "Batch", "X"}, {"o1", "b1", "1"}}, {S::BatchID}, nullptr, false,
       [](MemoryProject& p) {
         // The second identifier is the batch name, which only counts as one once the batch
         // position is set to 2 on the next line.
         AddProjectObservation(p, {"p1", "B1"});
         p.observations.SetBatchID(2);
       },
       nullptr, 16, "The Batch b1 already exist in another dataset."},
      {"17 conflicting phase order",
       {{"Obs", "Batch", "Phase", "X"},
        {"o1", "A", "P1", "1"},
        {"o2", "A", "P2", "1"},
        {"o3", "B", "P2", "1"},
        {"o4", "B", "P1", "1"}},
       {S::BatchID, S::PhaseID}, nullptr, false, nullptr, nullptr, 17,
       "Conflicting phase order, the phases have to be in the same order in every batch."},
      {"18 phase order refused",
       {{"Obs", "Batch", "Phase", "X"},
        {"o1", "A", "P1", "1"},
        {"o2", "A", "P2", "1"},
        {"o3", "B", "P1", "1"},
        {"o4", "B", "P3", "1"}},
       {S::BatchID, S::PhaseID}, nullptr, false, nullptr,
       [](ScriptedHandler& h) { h.choosePhaseOrder = [](NCStringVector*) { return 0; }; }, 18,
       "Unable to determine the phase order."},
      {"19 variables do not match", {{"Obs", "X"}, {"o1", "1"}}, {}, nullptr, false,
       [](MemoryProject& p) {
         // The project has variables, but none named X, so the handler is asked whether to go on.
         AddProjectVariable(p, new QuantitativeVariableInfo("Other", CString(), -1, -1, VariableInfo::Ordinary));
       },
       [](ScriptedHandler& h) {
         // False refuses the mismatch, which turns the question into code 19.
         h.variablesDoNotMatch = [](const std::vector<CString>&, const std::vector<CString>&, int) { return false; };
       },
       19, "The variables does not match the primary dataset."},
      {"20 batch condition without a name", {{"Obs", "Batch", "X", ""}, {"o1", "A", "1", "5"}},
       {S::BatchID, S::Data, S::BatchCondition}, nullptr, false, nullptr, nullptr, 20,
       "The batch condition name in column 4 is missing"},
      {"20 batch condition named like a variable", {{"Obs", "Batch", "X", "x"}, {"o1", "A", "1", "5"}},
       {S::BatchID, S::Data, S::BatchCondition}, nullptr, false, nullptr, nullptr, 20,
       "The batch condition name x is duplicated."},
      {"21 new qualitative setting", {{"Obs", "Colour"}, {"o1", "red"}, {"o2", "blue"}}, {S::Qualitative}, nullptr,
       false,
       [](MemoryProject& p) {
         // The project knows red and green. The sheet's red is therefore found and only blue
         // raises the question that the handler refuses.
         NCStringVector settings;
         settings.push_back("red");
         settings.push_back("green");
         AddProjectVariable(p, new QualitativeVariableInfo("Colour", &settings, CString()));
       },
       [](ScriptedHandler& h) { h.newSetting = [](CString, CString) { return false; }; }, 21, "New qualitative setting"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sheet = MakeSheet(c.cells);
    S spec = MakeSpec(*sheet, c.roles);
    // Must follow MakeSpec, since it changes roles that were set there.
    if (c.adjust) c.adjust(spec);
    std::unique_ptr<MemoryProject> project;
    // Stays null for rows without a project function, so the build runs with no project to compare
    // against.
    if (c.project) {
      project = std::make_unique<MemoryProject>();
      c.project(*project);
    }
    std::unique_ptr<ScriptedHandler> handler;
    // A null handler is itself part of the test: the problem is then thrown without anyone being
    // asked.
    if (c.handler) {
      handler = std::make_unique<ScriptedHandler>();
      c.handler(*handler);
    }
    try {
      // The result is owned even though none is expected, so a build that wrongly succeeds reports
      // a failure without leaking.
      std::unique_ptr<DatasetComponents> result(
          spec.GetDatasetComponents(*sheet, c.batchProject, project.get(), "", handler.get()));
      ADD_FAILURE() << "no error";
    } catch (const ImportSpecException& e) {
      EXPECT_EQ(e.GetCode(), c.code);
      EXPECT_EQ(e.Why().str(), c.message);
      // The clone comes back as a pointer to the base class and is owned here. The cast proves
      // that it kept its real type, and the code and message must have come along with it.
      std::unique_ptr<Exception> clone(e.Clone());
      auto* copy = dynamic_cast<ImportSpecException*>(clone.get());
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->GetCode(), c.code);
      EXPECT_EQ(copy->Why().str(), c.message);
    }
  }
}

// These failures are thrown as the base Exception, so a caller that handles only
// ImportSpecException does not catch them.
TEST(ImportSpecErrorCodes, PlainExceptionsWithoutCode) {
  // Only Y variables, or no data rows: no X-variables.
  const Cells onlyY = {{"Obs", "Y"}, {"o1", "1"}};
  auto sheet = MakeSheet(onlyY);
  S spec = MakeSpec(*sheet, {S::YVariable});
  try {
    // The derived type has to be caught first; after the base handler it would never be reached,
    // and a coded exception would pass for a plain one.
    std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, nullptr, nullptr));
    ADD_FAILURE();
  } catch (const ImportSpecException&) {
    ADD_FAILURE() << "a plain Exception is expected";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why().str(), "No X-variables have been included.");
  }
  // The same sheet with default roles. Row 2 is its only data row, so excluding it leaves just the
  // names.
  S noRows = MakeSpec(*sheet);
  noRows.SetRow(2, S::Excluded, false);
  EXPECT_THROW(std::unique_ptr<DatasetComponents>(noRows.GetDatasetComponents(*sheet, false, nullptr, nullptr, nullptr)),
               Exception);
  // Qualitative X alone is enough.
  const Cells qualitative = {{"Obs", "Q"}, {"o1", "a"}};
  auto qsheet = MakeSheet(qualitative);
  S qspec = MakeSpec(*qsheet, {S::Qualitative});
  // Returning at all is the main point, as the absence of quantitative variables must not count as
  // having no X-variables.
  std::unique_ptr<DatasetComponents> ok(qspec.GetDatasetComponents(*qsheet, false, nullptr, nullptr, nullptr));
  EXPECT_EQ(ok->variables->size(), 1u);
}

// The answers are chosen so that the order shows: going on after the first question and stopping
// at the second gives code 3 and both entries. Were observations asked first, the false answer
// would end the build with one entry.
TEST(ImportSpecErrorCodes, VariableNamesAreAskedBeforeObservationNames) {
  class Answers : public ScriptedHandler {
  public:
    std::vector<std::string> asked;
    bool NoPrimaryVariableIdentifier(ImportSpec&, WriteSpreadSheetData&) override {
      asked.push_back("variables");
      return true;
    }
    bool NoPrimaryObservationIdentifier(ImportSpec&, WriteSpreadSheetData&) override {
      asked.push_back("observations");
      return false;
    }
  } handler;
  auto sheet = MakeSheet({{"Obs", "X"}, {"o1", "1"}});
  // Built directly and not through MakeSpec, so no row or column has been given the role of
  // primary identifier and both questions come up.
  S spec(2, 2);
  try {
    std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
    ADD_FAILURE();
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 3);
  }
  EXPECT_EQ(handler.asked, (std::vector<std::string>{"variables", "observations"}));
}

namespace {

// The values, names and identifiers of components, for comparing builds.
std::string Describe(const DatasetComponents& c) {
  // The separators keep lists of identifiers apart: "a" and "b" give a|b|, while "ab" gives ab|.
  // Unique IDs and setting names are not included, so two builds that differ only there compare as
  // equal.
  std::string out;
  for (const VariableInfo* v : *c.variables) {
    for (const CString& id : v->GetUserIDs()) out += id.str() + "|";
    out += std::to_string(v->GetVariableBlock()) + ";";
  }
  out += "\n";
  for (const ObservationInfo* o : *c.observations) {
    for (const CString& id : o->GetUserIDs()) out += id.str() + "|";
    out += ";";
  }
  out += "\n";
  // The matrix counts rows and columns from 1, unlike the descriptor lists.
  for (int r = 1; r <= c.data->SizeRows(); ++r)
    for (int k = 1; k <= c.data->SizeColumns(); ++k) out += std::to_string((*c.data)[r][k]) + ",";
  return out;
}

}  // namespace

// Shows what outlives a restart. Changed alters only the identifier of the running build, while
// the edit made before Restart is in the sheet. The second pass therefore meets "temp" again but
// no longer a second "o1", which gives the three calls expected below.
TEST(ImportSpecErrorCodes, RepairingHandlerGivesTheComponentsOfTheRepairedTable) {
  const Cells table = {{"Obs", "Temp", "temp", "Q"}, {"o1", "1", "2", "a"}, {"o1", "3", "4", "b"}, {"o3", "5", "6", "a"}};
  // Renames the duplicate variable in place (checked again), and repairs the
  // duplicate observation in the sheet, then restarts the whole build.
  ScriptedHandler handler;
  handler.duplicateVariable = [](ImportSpec&, WriteSpreadSheetData&, int, int, CString& id) {
    // The identifier is passed by reference, so this is the repair itself; the sheet still says
    // "temp".
    id = id + "_2";
    return GenerateDatasetComponentsErrorHandler::Changed;
  };
  handler.duplicateObservation = [](ImportSpec&, WriteSpreadSheetData& sheet, int column, int row, CString&) {
    // Set takes the column before the row. The cast by reference throws if the build hands over
    // some other kind of sheet.
    dynamic_cast<MemorySpreadsheetData&>(sheet).Set(column, row, "o2");
    return GenerateDatasetComponentsErrorHandler::Restart;
  };
  auto sheet = MakeSheet(table);
  S spec = MakeSpec(*sheet, {S::Data, S::Data, S::Qualitative});
  std::unique_ptr<DatasetComponents> repaired(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"DuplicatePrimaryVariableID temp",
                                                     "DuplicatePrimaryObservationID o1",
                                                     "DuplicatePrimaryVariableID temp"}));

  Cells clean = table;
  // Indices count from 0 here: row 0 holds the variable names, and row 2 is the second observation
  // named o1.
  clean[0][2] = "temp_2";
  clean[2][0] = "o2";
  auto cleanSheet = MakeSheet(clean);
  S cleanSpec = MakeSpec(*cleanSheet, {S::Data, S::Data, S::Qualitative});
  // Built with no handler, so a reference table that still had a problem would throw instead of
  // being quietly repaired.
  std::unique_ptr<DatasetComponents> reference(cleanSpec.GetDatasetComponents(*cleanSheet, false, nullptr, "", nullptr));
  EXPECT_EQ(Describe(*repaired), Describe(*reference));

  // A Changed answer that changes nothing is asked again, without a limit.
  int rounds = 0;
  ScriptedHandler stubborn;
  // The first two answers leave "o1" as it is and the third makes it unique, so the question is
  // put exactly three times.
  stubborn.duplicateObservation = [&](ImportSpec&, WriteSpreadSheetData&, int, int, CString& id) {
    if (++rounds == 3) id = "o9";
    return GenerateDatasetComponentsErrorHandler::Changed;
  };
  auto again = MakeSheet(table);
  // Excluding the column "temp" removes the variable clash, leaving only the duplicate observation
  // to be asked about.
  S againSpec = MakeSpec(*again, {S::Data, S::Excluded, S::Qualitative});
  std::unique_ptr<DatasetComponents> result(againSpec.GetDatasetComponents(*again, false, nullptr, "", &stubborn));
  EXPECT_EQ(rounds, 3);
  // List index 1 is the second observation, whereas identifiers are counted from 1.
  EXPECT_STREQ((*result->observations)[1]->GetUserID(1), "o9");
}

// Answering true only lets the build go on; it supplies no names. The build then stops at the
// first empty identifier with code 5 instead of 2 or 3.
TEST(ImportSpecErrorCodes, GoingOnWithoutIdentifiersEndsAtTheEmptyIdentifier) {
  class Accepting : public ScriptedHandler {
  public:
    bool NoPrimaryVariableIdentifier(ImportSpec&, WriteSpreadSheetData&) override { return true; }
    bool NoPrimaryObservationIdentifier(ImportSpec&, WriteSpreadSheetData&) override { return true; }
  } handler;
  auto sheet = MakeSheet({{"Obs", "X"}, {"o1", "1"}});
  S spec(2, 2);
  try {
    std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
    ADD_FAILURE();
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 5);
    // Both kinds of identifier are missing here, and the message shows that variables are checked
    // first. The code is 5 either way, so only the text tells the two apart.
    EXPECT_EQ(e.Why().str(), "At least one primary variable identifier is missing.");
  }
  // With variable names but no observation column.
  S names(2, 2);
  // With row 1 as variable names that check passes, and the build gets as far as the observations.
  names.SetRow(1, S::PrimaryVarID, false);
  try {
    std::unique_ptr<DatasetComponents> c(names.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
    ADD_FAILURE();
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 5);
    EXPECT_EQ(e.Why().str(), "At least one primary observation identifier is missing.");
  }
}

// The table holds Obs0, Obs10 and so on up to Obs299990, followed by one more row. Obs170 and
// oBS20000 repeat entries 17 and 2000. Obs1999 is only the beginning of Obs19990, and Obs2999900
// is Obs299990 with one more zero, so both are new.
TEST(ImportSpecErrorCodes, ADuplicateObservationFarDownALongTableIsFoundWhateverItsCase) {
  struct Case {
    const char* name;
    const char* last;     // the identifier of the table's last row
    // Spelled as in the last row, not as in the earlier one it repeats, because the handler is
    // given the later identifier.
    const char* repeated;  // the duplicate the handler is told of; null: none
  };
  const Case cases[] = {
      {"same spelling", "Obs170", "Obs170"},
      {"other case", "oBS20000", "oBS20000"},
      {"a prefix of an identifier is new", "Obs1999", nullptr},
      {"one character longer is new", "Obs2999900", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cells table = {{"Obs", "X"}};
    // Steps of ten leave gaps between the numbers, which is what makes Obs1999 a new name.
    for (int i = 0; i < 30000; ++i) table.push_back({"Obs" + std::to_string(i * 10), "1"});
    table.push_back({c.last, "2"});
    auto sheet = MakeSheet(table);
    S spec = MakeSpec(*sheet, {S::Data});
    ScriptedHandler handler;
    // Set for every case, though where the last row is new it must not be called at all.
    handler.duplicateObservation = [](ImportSpec&, WriteSpreadSheetData&, int, int, CString&) {
      return GenerateDatasetComponentsErrorHandler::Abort;
    };
    if (c.repeated == nullptr) {
      std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
      EXPECT_TRUE(handler.calls.empty());
      // The 30000 generated rows and the last one, with none dropped or merged.
      EXPECT_EQ(components->observations->size(), 30001u);
      continue;
    }
    try {
      std::unique_ptr<DatasetComponents>(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
      ADD_FAILURE() << "no exception";
    } catch (const ImportSpecException& e) {
      EXPECT_EQ(e.GetCode(), 9);
    }
    // Exactly one call: the generated rows raise no question among themselves, and Abort ends the
    // build at the first duplicate.
    EXPECT_EQ(handler.calls, std::vector<std::string>{std::string("DuplicatePrimaryObservationID ") + c.repeated});
  }
}
