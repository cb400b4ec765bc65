// The steps of the dataset-components build: numbers and missing values,
// qualitative settings, batches, phases and their order, batch conditions,
// observation classes, labels and default phase inclusions.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "importspec/ImportSpecException.h"
#include "importspec/tests/ImportSpecTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "spectral/SNVModel.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailWrapper.h"

using importspectest::Cells;
using importspectest::MakeSheet;
using importspectest::MakeSpec;
using importspectest::ScriptedHandler;
typedef ImportSpec S;

namespace {

// Roles are given from the column after "Obs" onward, so the first entry belongs to column 2.
// Columns beyond the end of the list, such as X in many tables here, are read as data. The sheet
// and the specification live only inside this call, while the caller goes on reading the
// components it gets back. A test that has to change a cell or a row role therefore makes its own
// sheet instead.
std::unique_ptr<DatasetComponents> Build(const Cells& cells, const std::vector<S::RowColType>& roles,
                                         const char* missing = "", GenerateDatasetComponentsErrorHandler* handler = nullptr,
                                         const NCProjectBase* project = nullptr) {
  auto sheet = MakeSheet(cells);
  S spec = MakeSpec(*sheet, roles);
  return std::unique_ptr<DatasetComponents>(spec.GetDatasetComponents(*sheet, false, project, missing, handler));
}

// A null list gives an empty vector, so a build without phases shows up as a failed comparison and
// not as a crash.
std::vector<std::string> PhaseNames(const DatasetComponents::PhaseList* list) {
  std::vector<std::string> names;
  if (list != nullptr)
    for (const auto& p : *list) names.push_back(p->GetPhaseName().str());
  return names;
}

// The pairs become rows named o1, o2 and so on in the order given. The names have to differ
// because a repeated primary identifier ends the build, and the row order matters because phase
// order and batch contiguity are read from it. X is a constant that plays no part.
Cells PhaseTable(const std::vector<std::pair<std::string, std::string>>& batchPhase) {
  Cells cells = {{"Obs", "Batch", "Phase", "X"}};
  int n = 1;
  for (const auto& bp : batchPhase) cells.push_back({"o" + std::to_string(n++), bp.first, bp.second, "1"});
  return cells;
}

}  // namespace

// -99 marks a missing value in the matrix, so a cell that really holds -99 is stored as -99.0f -
// 0.0001f. Floats near 99 lie about 0.000008 apart, so the shifted value stays distinct from the
// marker and the exact comparisons below can tell the two apart.
TEST(ImportSpecComponents, NumbersAndMissingValues) {
  struct Case {
    const char* cell;
    const char* missingText;
    float value;
  };
  const Case cases[] = {
      {"1.5", "", 1.5f},   {"-99", "", -99.0f - 0.0001f}, {"", "", -99.0f},
      {"NA", "NA", -99.0f}, {"7", "NA", 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // The identifier column is not part of the matrix and indices start at 1, so X of o1 is
    // element [1][1].
    auto components = Build({{"Obs", "X"}, {"o1", c.cell}}, {}, c.missingText);
    EXPECT_EQ((*components->data)[1][1], c.value);
  }
  // "na" is not the missing-value text "NA": it is put to the handler.
  try {
    // The missing-value text is matched with regard to case. With no handler to ask, the
    // unreadable text ends the build with code 11, and ADD_FAILURE is reached only if nothing was
    // thrown.
    Build({{"Obs", "X"}, {"o1", "na"}}, {}, "NA");
    ADD_FAILURE();
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 11);
    EXPECT_EQ(e.Why().str(), "'na' is not a valid number.");
  }
  // A handler that clears the text makes the cell missing; one that
  // repairs the text has the cell read again.
  ScriptedHandler clearing;
  clearing.notANumber = [](CString& text) {
    text.Empty();
    return true;
  };
  EXPECT_EQ((*Build({{"Obs", "X"}, {"o1", "abc"}}, {}, "", &clearing)->data)[1][1], -99.0f);
  ScriptedHandler repairing;
  repairing.notANumber = [&](CString&) { return true; };
  int reads = 0;
  // The sheet is kept here because the handler must reach it to rewrite the cell while the build
  // is running.
  auto sheet = MakeSheet({{"Obs", "X"}, {"o1", "abc"}});
  repairing.notANumber = [&](CString& text) {
    ++reads;
    // The repair goes into the sheet as well as into the text that was handed over, so the cell
    // holds 4.25 when it is read again. One call is expected in total: a repaired cell is not put
    // to the handler a second time.
    sheet->Set(2, 2, "4.25");
    text = "4.25";
    return true;
  };
  S spec = MakeSpec(*sheet);
  std::unique_ptr<DatasetComponents> repaired(spec.GetDatasetComponents(*sheet, false, nullptr, "", &repairing));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ((*repaired->data)[1][1], 4.25f);
}

TEST(ImportSpecComponents, QualitativeSettingsAndUnknownTexts) {
  // The table separates several possible orders. "10" comes first in the rows and would also come
  // first if compared as text, yet "2" must be setting 1, so numbers are ordered by value. "B"
  // joins "b" and the first spelling is kept.
  auto components = Build({{"Obs", "Q"}, {"o1", "10"}, {"o2", "2"}, {"o3", "b"}, {"o4", "B"}, {"o5", "10"}, {"o6", ""}},
                          {S::Qualitative});
  const auto* q = dynamic_cast<const QualitativeVariableInfo*>((*components->variables)[0]);
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->SizeSettings(), 3);
  EXPECT_STREQ(q->GetSettingName(1), "2");
  EXPECT_STREQ(q->GetSettingName(2), "10");
  EXPECT_STREQ(q->GetSettingName(3), "b");
  // The stored value is the position of the setting, counted from 1: "10" gives 2, "2" gives 1,
  // "b" and "B" both give 3, and the empty cell is missing, not a setting of its own.
  const float want[] = {2, 1, 3, 3, 2, -99};
  for (int o = 1; o <= 6; ++o) EXPECT_EQ((*components->data)[o][1], want[o - 1]);

  // A project variable with red and green: blue is asked once and kept as
  // the largest float.
  MemoryProject project;
  NCStringVector settings;
  settings.push_back("red");
  settings.push_back("green");
  // Red and green get positions 1 and 2 from the project's own list, so red is read as 1 below
  // although the table names only one of the two.
  project.variables.Add(new QualitativeVariableInfo("Colour", &settings, CString()), nullptr);
  ScriptedHandler handler;
  auto added = Build({{"Obs", "Colour"}, {"o1", "red"}, {"o2", "blue"}, {"o3", "blue"}}, {S::Qualitative}, "", &handler,
                     &project);
  EXPECT_EQ((*added->data)[1][1], 1.0f);
  // The number is written out here and compared with NCNotAValue on the next row, which pins the
  // value of the constant as well as its use for both blue cells.
  EXPECT_EQ((*added->data)[2][1], 3.4028235e38f);
  EXPECT_EQ((*added->data)[3][1], NCNotAValue);
  // The comparison with the primary dataset is reported before the unknown setting is asked about.
  // The second blue cell adds no call, since the answer for a text holds for the rest of the
  // column.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"VariablesDoNotMatchPrimary +Colour",
                                                     "NewQualitativeSetting Colour blue"}));
}

// A row of the matrix starts with the variable name and then repeats the text once for each time
// it was added, so its length less one is the count: two additions of "blue" give three entries.
// Texts are told apart by case, which puts "Blue" in a row of its own.
TEST(ImportSpecComponents, ErrorMatrixCountsEachCellOfAPair) {
  std::vector<std::vector<CString>> list;
  S::AddToErrorMatrix(list, "Colour", "blue");
  S::AddToErrorMatrix(list, "Colour", "blue");
  S::AddToErrorMatrix(list, "Colour", "Blue");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (std::vector<CString>{"Colour", "blue", "blue"}));
  EXPECT_EQ(list[1], (std::vector<CString>{"Colour", "Blue"}));
}

TEST(ImportSpecComponents, BatchesTakeTheFirstSpellingAndPhaseOrderCases) {
  // Were "b1" a batch of its own, it would also split B1 into two parts. One batch of three
  // observations, each showing "B1" as its second identifier, proves that the spellings are merged
  // before batches are formed.
  auto spelled = Build(PhaseTable({{"B1", "P"}, {"b1", "P"}, {"B1", "P"}}), {S::BatchID, S::PhaseID});
  for (const ObservationInfo* o : *spelled->observations) EXPECT_STREQ(o->GetUserID(2), "B1");
  ASSERT_EQ(spelled->batchInfo->size(), 1);
  EXPECT_EQ((*spelled->batchInfo)[0]->GetNumObs(), 3);

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<std::string> order;
    std::vector<std::string> calls;
  };
  // In the first case batch B skips P2 but does not contradict A, so A alone settles the order. In
  // the second, A gives P1 before P2 and B gives P1 before P3, which leaves P2 and P3 unordered,
  // so the handler is asked about just those two. In the third, "heat" and "cool" are the phases
  // of A under the first spelling.
  const Case cases[] = {
      {"missing middle phase", {{"A", "P1"}, {"A", "P2"}, {"A", "P3"}, {"B", "P1"}, {"B", "P3"}}, {"P1", "P2", "P3"}, {}},
      {"tie asked, last candidate last",
       {{"A", "P1"}, {"A", "P2"}, {"B", "P1"}, {"B", "P3"}},
       {"P1", "P2", "P3"},
       {"ChoosePhaseOrder P2 P3"}},
      {"names without case", {{"A", "Heat"}, {"A", "Cool"}, {"B", "heat"}, {"B", "cool"}}, {"Heat", "Cool"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHandler handler;
    auto components = Build(PhaseTable(c.rows), {S::BatchID, S::PhaseID}, "", &handler);
    EXPECT_EQ(PhaseNames(components->phases), c.order);
    EXPECT_EQ(handler.calls, c.calls);
  }

  // Contradicting batches: accepted once, the order falls back to the
  // phases with the fewest followers.
  ScriptedHandler accepting;
  accepting.conflictingPhaseOrder = [] { return true; };
  // A runs P1 then P2 and B runs P2 then P1, so no order satisfies both, while P3 in C is tied to
  // neither.
  auto conflicting = Build(PhaseTable({{"A", "P1"}, {"A", "P2"}, {"B", "P2"}, {"B", "P1"}, {"C", "P3"}}),
                           {S::BatchID, S::PhaseID}, "", &accepting);
  EXPECT_EQ(accepting.calls, (std::vector<std::string>{"ConflictingPhaseOrder"}));
  // Only the number is checked: a conflict must not lose a phase, but the order chosen is left
  // open here.
  EXPECT_EQ(PhaseNames(conflicting->phases).size(), 3u);

  // A split batch that the handler does not abort restarts the build; a
  // handler that repairs nothing would loop, so this one gives up.
  ScriptedHandler restarting;
  int asked = 0;
  // The counter reaches 1 and 2 with Restart and 3 with Abort, so the build runs three times over
  // the same split batch A before it throws. Without the limit the test would never end, because
  // nothing changes between the passes.
  restarting.batchNotConsecutive = [&](const char*) {
    return ++asked < 3 ? GenerateDatasetComponentsErrorHandler::Restart : GenerateDatasetComponentsErrorHandler::Abort;
  };
  EXPECT_THROW(Build(PhaseTable({{"A", "P"}, {"B", "P"}, {"A", "P"}}), {S::BatchID, S::PhaseID}, "", &restarting),
               ImportSpecException);
  EXPECT_EQ(asked, 3);
}

TEST(ImportSpecComponents, PhasesWithoutBatchesAreObservationClasses) {
  // Without a batch column the phase role makes classes, and no batch information is built. "a"
  // joins "A", so A has o1, o2 and o4, and B has o3. The empty cell of o5 belongs to no class,
  // which is why the counts add up to 4 for 5 rows.
  auto components = Build({{"Obs", "Class", "X"}, {"o1", "A", "1"}, {"o2", "A", "2"}, {"o3", "B", "3"}, {"o4", "a", "4"},
                           {"o5", "", "5"}},
                          {S::PhaseID});
  EXPECT_EQ(components->batchInfo, nullptr);
  EXPECT_EQ(components->batchImportSettings->GetPhaseID(), 2);
  EXPECT_EQ(components->batchImportSettings->GetProjectType(), BatchImportSettings::ProjectTypeNone);
  ASSERT_NE(components->phases, nullptr);
  ASSERT_EQ(components->phases->size(), 2u);
  EXPECT_EQ((*components->phases)[0]->GetPhaseName().str(), "A");
  EXPECT_EQ((*components->phases)[0]->GetNumObs(), 3);
  EXPECT_EQ((*components->phases)[1]->GetPhaseName().str(), "B");
  EXPECT_EQ((*components->phases)[1]->GetNumObs(), 1);
  // The identifier is labelled "$ClassID" here, whereas the same role beside a batch column gives
  // "$PhaseID".
  EXPECT_EQ(*components->observationIDLabels, (std::vector<std::string>{"Primary ID", "$ClassID"}));
}

TEST(ImportSpecComponents, BatchConditionsFromTheFirstRowOfEachBatch) {
  // Rows o1 and o2 of batch B1 disagree on purpose: only o1 may supply the conditions, so B1 must
  // end with "low" and 5. The other batches have a single row each and cover an empty dose, a dose
  // of -99 and a second spelling of "High".
  const Cells cells = {{"Obs", "Batch", "X", "Feed", "Dose"},
                       {"o1", "B1", "1", "low", "5"},
                       {"o2", "B1", "1", "HIGH", "6"},
                       {"o3", "B2", "1", "High", ""},
                       {"o4", "B3", "1", "low", "-99"},
                       {"o5", "B4", "1", "HIGH", "7"}};
  auto components = Build(cells, {S::BatchID, S::Data, S::QualBatchCondition, S::YBatchCondition});
  ASSERT_NE(components->batchConditionVariables, nullptr);
  ASSERT_EQ(components->batchConditionVariables->size(), 2u);
  const auto* feed = dynamic_cast<const QualitativeVariableInfo*>((*components->batchConditionVariables)[0]);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->GetVariableType(), VariableInfo::BatchCondition);
  EXPECT_EQ(feed->GetVariableBlock(), VariableInfo::XIncluded);
  EXPECT_EQ((*components->batchConditionVariables)[1]->GetVariableBlock(), VariableInfo::YIncluded);
  ASSERT_EQ(feed->SizeSettings(), 2);
  EXPECT_STREQ(feed->GetSettingName(1), "low");
  // The spelling comes from o3, the first row of B2. "HIGH" stands earlier in the table, in o2,
  // but that row is not the first of its batch and so contributes nothing.
  EXPECT_STREQ(feed->GetSettingName(2), "High");
  const BatchInfoVector& batches = *components->batchInfo;
  // Low is setting 1 and High is setting 2, and B4's "HIGH" finds the latter without regard to
  // case. In the doses the empty cell is missing, while the written -99 is shifted below the
  // marker as in the data matrix.
  const float feedValues[] = {1, 2, 1, 2};
  const float doseValues[] = {5, -99, -99.0f - 0.0001f, 7};
  for (int b = 0; b < 4; ++b) {
    const NCDataVector<float>& values = *batches[b]->GetBatchConditionValues();
    ASSERT_EQ(values.Size(), 2);
    EXPECT_EQ(values[1], feedValues[b]) << b;
    EXPECT_EQ(values[2], doseValues[b]) << b;
  }
  // The identifiers stand in the same order as the values in each batch, so entry 1 of both
  // belongs to Feed.
  ASSERT_EQ(batches.GetBCVariableIDs().Size(), 2);
  EXPECT_EQ(batches.GetBCVariableIDs()[1], feed->GetUniqueID());
  // Batch conditions are not variables of the data matrix.
  EXPECT_EQ(components->variables->size(), 1u);

  // Without a batch-condition column the batches get no values.
  auto plain = Build({{"Obs", "Batch", "X"}, {"o1", "B1", "1"}}, {S::BatchID});
  EXPECT_EQ(plain->batchInfo->GetBCVariableIDs().Size(), 0);
  // The value vector still exists and is merely empty, so it can be dereferenced without a
  // batch-condition column.
  EXPECT_EQ((*plain->batchInfo)[0]->GetBatchConditionValues()->Size(), 0);
}

TEST(ImportSpecComponents, LabelsOfIdentifierColumnsAndRows) {
  // The two secondary identifier columns test the two awkward headers. An empty one gets a
  // numbered label, and one that repeats the reserved "Primary ID" gets " Source" added, so that
  // labels stay distinct.
  auto sheet = MakeSheet({{"Obs", "Batch", "Phase", "", "Primary ID", "X"},
                          {"", "", "", "", "", "unit"},
                          {"o1", "B", "P", "s", "t", "1"}});
  S spec = MakeSpec(*sheet, {S::BatchID, S::PhaseID, S::SecondaryObsID, S::SecondaryObsID, S::Data});
  // Row 2 has no label of its own in the identifier column, hence the numbered label for it. Its
  // text "unit" becomes the second identifier of X.
  spec.SetRow(2, S::SecondaryVarID, false);
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", nullptr));
  EXPECT_EQ(*c->observationIDLabels,
            (std::vector<std::string>{"Primary ID", "$BatchID", "$PhaseID", "Obs. Sec. ID:1", "Primary ID Source"}));
  EXPECT_EQ(*c->variableIDLabels, (std::vector<std::string>{"Primary ID", "Var. Sec. ID:1"}));
  EXPECT_STREQ((*c->variables)[0]->GetUserID(2), "unit");
}

TEST(ImportSpecComponents, DateTimeColumnWithoutBatchesIsExcludedX) {
  // The same kind of column is included among the X variables once a batch column is present, as
  // the second build shows.
  auto components = Build({{"Obs", "When", "X"}, {"o1", "2024-01-02", "1"}}, {S::DateTime});
  EXPECT_EQ((*components->variables)[0]->GetVariableBlock(), VariableInfo::XExcluded);
  auto withBatch = Build({{"Obs", "Batch", "When", "X"}, {"o1", "B", "2024-01-02", "1"}}, {S::BatchID, S::DateTime});
  EXPECT_EQ((*withBatch->variables)[0]->GetVariableBlock(), VariableInfo::XIncluded);
  // Unreadable dates are missing and reported once per text.
  class Dates : public ScriptedHandler {
  public:
    std::vector<std::vector<CString>> reported;
    // The errors are copied because they are checked after the build has ended. Returning true
    // lets the build go on with the unreadable dates as missing.
    bool DateTimeParseErrors(std::vector<std::vector<CString>>& errors) override {
      reported = errors;
      return true;
    }
  } handler;
  auto sheet = MakeSheet({{"Obs", "When", "X"}, {"o1", "soon", "1"}, {"o2", "soon", "1"}});
  S spec = MakeSpec(*sheet, {S::DateTime});
  spec.AddDateTimeInfo(2, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "yyyy-MM-dd", "",
                                                OvTimeUtl::SimpDateTime(2024, 1, 1, 1, 0, 0, 0, 0),
                                                DateTimeVariableInfo::Day));
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", &handler));
  EXPECT_EQ((*c->data)[1][1], -99.0f);
  ASSERT_EQ(handler.reported.size(), 1u);
  // Both rows hold "soon" in the same column, so they share one entry that repeats the text twice,
  // in the layout AddToErrorMatrix gives.
  EXPECT_EQ(handler.reported[0], (std::vector<CString>{"When", "soon", "soon"}));
}

TEST(ImportSpecComponents, ATimeColumnIsReadAsNumbersNotAsDates) {
  // "2024" would be a year if it were parsed as a date; a time and a
  // maturity column hold plain numbers, -99 written as a number stays a value.
  auto c = Build({{"Obs", "T", "M", "X"}, {"o1", "2024", "0.5", "1"}, {"o2", "-99", "", "2"}}, {S::Time, S::Maturity});
  ASSERT_EQ(c->variables->size(), 3u);
  // The time column still gets a date/time descriptor; only its cells are read as plain numbers.
  // Like the maturity column it counts as a Y variable.
  EXPECT_NE(dynamic_cast<const DateTimeVariableInfo*>((*c->variables)[0]), nullptr);
  EXPECT_EQ((*c->variables)[0]->GetVariableBlock(), VariableInfo::YIncluded);
  EXPECT_EQ((*c->variables)[1]->GetVariableBlock(), VariableInfo::YIncluded);
  EXPECT_EQ((*c->data)[1][1], 2024.0f);
  EXPECT_EQ((*c->data)[2][1], -99.0f - 0.0001f);
  EXPECT_EQ((*c->data)[1][2], 0.5f);
  EXPECT_EQ((*c->data)[2][2], -99.0f);
}

TEST(ImportSpecComponents, DefaultInclusionsOfANewBatchProject) {
  // Y1 has values only in phase P2, Y2 in both; X2 lacks values in P1.
  const Cells cells = {{"Obs", "Batch", "Phase", "X1", "X2", "Y1", "Y2"},
                       {"o1", "A", "P1", "1", "", "", "5"},
                       {"o2", "A", "P2", "1", "2", "3", "5"},
                       {"o3", "B", "P1", "1", "", "", "5"},
                       {"o4", "B", "P2", "1", "2", "", "5"}};
  auto c = Build(cells, {S::BatchID, S::PhaseID, S::Data, S::Data, S::YVariable, S::YVariable});
  ASSERT_EQ(PhaseNames(c->phases), (std::vector<std::string>{"P1", "P2"}));
  const ClassInfo& p1 = *(*c->phases)[0];
  const ClassInfo& p2 = *(*c->phases)[1];
  // Positions count from 0 in table order without the identifier columns: 0 is X1, 1 is X2, 2 is
  // Y1 and 3 is Y2.
  auto id = [&](int v) { return (*c->variables)[static_cast<std::size_t>(v)]->GetUniqueID(); };
  EXPECT_TRUE(p1.IsIncluded(id(0)));
  EXPECT_FALSE(p1.IsIncluded(id(1)));
  EXPECT_TRUE(p2.IsIncluded(id(1)));
  EXPECT_FALSE(p1.IsIncluded(id(2)));
  // One value is enough for inclusion: in P2, Y1 holds 3 in o2 and nothing in o4. It comes before
  // Y2, so it becomes the Y variable of P2. P1 has no value of Y1 and takes Y2.
  EXPECT_TRUE(p2.IsIncluded(id(2)));
  EXPECT_EQ(p2.GetYVariableID(), id(2));
  // Y2 has values everywhere but P2 already has its Y variable.
  EXPECT_FALSE(p2.IsIncluded(id(3)));
  EXPECT_TRUE(p1.IsIncluded(id(3)));
  EXPECT_EQ(p1.GetYVariableID(), id(3));
}

TEST(ImportSpecComponents, ExcludedRowsDoNotCountAndProjectPhaseGap) {
  auto sheet = MakeSheet({{"Obs", "X"}, {"o1", "1"}, {"skip", "2"}, {"o1", "3"}});
  S spec = MakeSpec(*sheet);
  // Row numbers count the header as row 1, so this leaves out "skip" and keeps the two rows named
  // o1, whose clash gives code 9. Swapping the excluded row afterwards removes the duplicate, and
  // the same specification then builds.
  spec.SetRow(3, S::Excluded, false);
  try {
    std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", nullptr));
    ADD_FAILURE();
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 9);
  }
  spec.SetRow(4, S::Excluded, false);
  spec.SetRow(3, S::Data, false);
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", nullptr));
  ASSERT_EQ(c->observations->size(), 2u);
  EXPECT_STREQ((*c->observations)[1]->GetUserID(1), "skip");

  // A project whose observations carry a phase identifier: a table without
  // a phase column leaves that position empty.
  MemoryProject project;
  project.observations.Add(new ObservationInfo(std::vector<CString>{"p1", "B0", "P0"}), nullptr);
  // The positions are those within an observation's identifiers: primary, batch, phase. The new
  // observation must have three as well, or its identifiers would no longer line up with the
  // project's.
  project.observations.SetBatchID(2);
  project.observations.SetPhaseID(3);
  auto added = Build({{"Obs", "Batch", "X"}, {"o1", "B1", "1"}}, {S::BatchID}, "", nullptr, &project);
  ASSERT_EQ((*added->observations)[0]->GetNumIDs(), 3);
  EXPECT_STREQ((*added->observations)[0]->GetUserID(3), "");
}

namespace {

// Keeps the events recorded through the specification.
class RecordingTrail : public AuditTrail {
public:
  // The list belongs to the test, so it can be read without going through the trail. It must be
  // set before the first event, since AddEvent uses it unchecked, and it has to outlive the trail.
  std::vector<std::pair<std::string, std::string>>* events = nullptr;
  void AddEvent(const char* text, const char* details, AuditTrail*) override {
    events->push_back({text, details});
  }
};

}  // namespace

TEST(ImportSpecComponents, AuditEventsOfTheBuild) {
  std::vector<std::pair<std::string, std::string>> events;
  auto* trail = new RecordingTrail;
  trail->events = &events;
  AuditTrailWrapper wrapper{AuditTrailPtr(trail)};
  auto sheet = MakeSheet({{"Obs", "Batch", "Drop", "When", "Feed", "X"},
                          {"o1", "B1", "1", "2024-01-02", "5", "1"},
                          {"o2", "B1", "1", "2024-01-03", "5", "1"}});
  S spec = MakeSpec(*sheet, {S::BatchID, S::Excluded, S::DateTime, S::BatchCondition, S::Data});
  spec.SetRow(3, S::Excluded, false);
  spec.AddDateTimeInfo(4, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "yyyy-MM-dd", "",
                                                OvTimeUtl::SimpDateTime(2024, 1, 1, 1, 0, 0, 0, 0),
                                                DateTimeVariableInfo::Day));
  spec.SetAuditTrailWrapper(wrapper);
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, nullptr, "", nullptr));
  // Events follow the steps of the build and not the layout of the sheet: columns are handled
  // first, then rows, then batch conditions, so Feed in column 5 is reported after the excluded
  // row o2.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Excluded column", "Excluded column: 'Drop'"},
      {"Defined Date/Time Variable",
       "Column 4 (When) has been set to Date/Time Variable. Parse format: yyyy-MM-dd. Time unit: Day"},
      {"Excluded row", "Excluded row: 'o2'"},
      {"Created batch condition", "Created batch condition from variable 'Feed' (column = 5)"}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ((*c->data)[1][1], 1.0f);  // days since the reference
}

TEST(ImportSpecComponents, UpperLevelProjectsReadBatchConditionsAsVariables) {
  MemoryProject project;
  project.upperLevel = true;
  // The project's variable carries three identifiers, which is why the sheet below has two rows of
  // secondary ones.
  project.variables.Add(new QuantitativeVariableInfo(std::vector<CString>{"X", "a", "b"}, VariableInfo::Ordinary,
                                                     CString(), -1, -1, -99.0f),
                        nullptr);
  auto sheet = MakeSheet({{"Obs", "X", "Feed"}, {"", "u", "v"}, {"", "u", "v"}, {"o1", "1", "7"}});
  S spec = MakeSpec(*sheet, {S::Data, S::YBatchCondition});
  spec.SetRow(2, S::SecondaryVarID, false);
  spec.SetRow(3, S::SecondaryVarID, false);
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, &project, "", nullptr));
  ASSERT_EQ(c->variables->size(), 2u);
  const VariableInfo& feed = *(*c->variables)[1];
  // For a batch condition the cells "v" of the secondary rows are not used: both places are filled
  // with the words "Batch Condition" instead.
  EXPECT_EQ(feed.GetUserIDs(), (std::vector<CString>{"Feed", "Batch Condition", "Batch Condition"}));
  EXPECT_EQ(feed.GetVariableBlock(), VariableInfo::YIncluded);
  EXPECT_EQ((*c->data)[1][2], 7.0f);
}

TEST(ImportSpecComponents, AnUpperLevelConditionsBlockFollowsItsRole) {
  // The Y roles of the conditions give Y variables, the others X; their
  // cells are read as numbers here.
  MemoryProject project;
  project.upperLevel = true;
  auto sheet = MakeSheet({{"Obs", "X", "Feed", "Grade", "Yield", "Kind"},
                          {"o1", "3", "1", "1", "7", "1"},
                          {"o2", "4", "2", "2", "8", "2"}});
  // There is no batch column, and none is needed: at the upper level each condition becomes an
  // ordinary column of the matrix, so five roles give five variables.
  S spec = MakeSpec(*sheet, {S::Data, S::BatchCondition, S::QualBatchCondition, S::YBatchCondition, S::YQualBatchCondition});
  std::unique_ptr<DatasetComponents> c(spec.GetDatasetComponents(*sheet, false, &project, "", nullptr));
  ASSERT_EQ(c->variables->size(), 5u);
  const VariableInfo::EVariableBlock expected[] = {VariableInfo::XIncluded, VariableInfo::XIncluded,
                                                   VariableInfo::XIncluded, VariableInfo::YIncluded,
                                                   VariableInfo::YIncluded};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ((*c->variables)[k]->GetVariableBlock(), expected[k]) << k;
  EXPECT_TRUE((*c->variables)[4]->IsQualitative());
}

TEST(ImportSpecComponents, VariablesComparedWithThePrimaryDataset) {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> varIDs, obsIDs;
  // Of the four variables in the primary dataset the table holds only X. Gen has a recipe, $Time
  // has a reserved name and Z has a recipe of one blank, so Z is the only one that may be reported
  // as missed.
  for (const auto& [name, recipe] : std::vector<std::pair<const char*, const char*>>{
           {"X", ""}, {"Gen", "X*2"}, {"$Time", ""}, {"Z", " "}}) {
    varIDs.push_back(project.variables
                         .Add(new QuantitativeVariableInfo(CString(name), CString(recipe), -1, -1, VariableInfo::Ordinary),
                              nullptr)
                         ->GetUniqueID());
  }
  obsIDs.push_back(project.observations.Add(new ObservationInfo(CString("p1")), nullptr)->GetUniqueID());
  NCDataMatrix<float> values(1, 4, 1.0f);
  datasettest::DataSetHolder primary(
      new NCDataSet(&project, "Data", 1, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false));
  project.dataSets[1] = primary.get();
  ScriptedHandler handler;
  auto c = Build({{"Obs", "X", "New"}, {"o1", "1", "2"}}, {}, "", &handler, &project);
  // Generated variables and names beginning with "$" are not missed; a
  // blank recipe is an ordinary variable.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"VariablesDoNotMatchPrimary +New -Z"}));
  // The table's X takes over the project's existing variable. It was the first identifier pushed,
  // which is element 1 of this vector.
  EXPECT_EQ((*c->variables)[0]->GetUniqueID(), varIDs[1]);
  // The dataset is declared after the project and so is destroyed before it. Taking the entry out
  // now keeps the project from holding a pointer to a destroyed dataset.
  project.dataSets.clear();
}

namespace {

// A project with a spectral filter; every request hands out one use of it.
class FilteredProject : public MemoryProject {
public:
  // The same filter is returned for each request with its use count raised by one, so whoever asks
  // must lower the count again. The filter has to be set before the first request.
  SpectralModel* GetSpectralModel(StreamTypes&) const override {
    filter->IncrementUseCount();
    return filter;
  }
  SpectralModel* filter = nullptr;
};

}  // namespace

TEST(ImportSpecComponents, FilteredPrimaryDatasetIsComparedByTheFiltersInputAndTheFilterReleased) {
  FilteredProject project;
  NCIntegralVector<unsigned long, 0> varIDs, obsIDs;
  const unsigned long original =
      project.variables.Add(new QuantitativeVariableInfo(CString("X"), CString(), -1, -1, VariableInfo::Ordinary), nullptr)
          ->GetUniqueID();
  const unsigned long filtered =
      project.variables
          .Add(new QuantitativeVariableInfo(CString("SNV:X"), CString(), -1, -1, VariableInfo::Ordinary), nullptr)
          ->GetUniqueID();
  varIDs.push_back(filtered);
  obsIDs.push_back(project.observations.Add(new ObservationInfo(CString("p1")), nullptr)->GetUniqueID());
  NCDataMatrix<float> values(1, 1, 1.0f);
  datasettest::DataSetHolder primary(
      new NCDataSet(&project, "Data", 1, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false));
  project.dataSets[1] = primary.get();
  auto* filter = new SNVModel;
  // The two lists match by position: the filter turns variable X into "SNV:X". The primary dataset
  // holds only the second, and a plain comparison of identifiers would report X as new and "SNV:X"
  // as missed.
  filter->SetOriginalIDs(new SpectralModel::IDVector(1, original));
  filter->SetTransformedIDs(new SpectralModel::IDVector(1, filtered));
  project.filter = filter;

  // The table holds the filter's input, which is what the primary dataset
  // was made from: nothing is missed.
  ScriptedHandler handler;
  auto c = Build({{"Obs", "X"}, {"o1", "1"}}, {}, "", &handler, &project);
  EXPECT_TRUE(handler.calls.empty());
  EXPECT_EQ((*c->variables)[0]->GetUniqueID(), original);
  // The one use left is the test's own, so the build has given back what it was handed. The test
  // then gives up its use, after which the project must not be asked for the filter again.
  EXPECT_EQ(filter->GetUseCount(), 1);
  filter->DecrementUseCount();
  project.dataSets.clear();
}
