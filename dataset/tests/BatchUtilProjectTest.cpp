// The batch utilities that reach the project: lengths and monotony per
// batch, batch numbers, the rows of a batch or phase, block variables of a
// phase, qualitative batch conditions and the phase list of a dataset.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/tests/BatchTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"

using batchtest::AddRuns;
using batchtest::ToVector;

namespace {

// A batch project whose observations carry the batch in identifier column
// 2 and the phase in column 3.
struct BatchProject {
  MemoryProject project;
  BatchImportSettings settings;
  // Unique IDs of the rows in the order the runs list them; the tests pass them as the dataset, so
  // a result of the utilities can be read against this order.
  NCIntegralVector<unsigned long, 0> ids;

  // Builds the project in steps: settings first, then the identifier columns, then the rows. With
  // no batchNames the settings receive an empty batch list, which suffices for tests that never
  // number batches by name.
  explicit BatchProject(const std::vector<batchtest::Run>& runs, std::initializer_list<const char*> batchNames = {}) {
    settings.SetProjectType(BatchImportSettings::ProjectTypeBatch);
    settings.SetBatchID(2);
    settings.SetPhaseID(3);
    BatchInfoVector batches;
    for (const char* name : batchNames) batches.push_back(new BatchInfo(name));
    settings.SetBatchInfoVector(&batches, false);
    // The observation list keeps its own batch and phase columns, so they are set here as well and
    // must agree with the settings above.
    project.observations.SetBatchID(2);
    project.observations.SetPhaseID(3);
    ids = AddRuns(project.observations, runs);
    // The project gets the address of the member, not a separate settings object, so a later
    // change through p.settings applies to the next utility call.
    project.batchImportSettings = &settings;  // the tests change them afterwards
  }

  // Adds a quantitative variable in the given block and returns its unique ID, with which the
  // tests build variable lists and switch variables on or off per phase.
  unsigned long AddVariable(const char* name, VariableInfo::EVariableBlock block) {
    auto* info = new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary);
    info->SetVariableBlock(block);
    project.variables.Add(info, nullptr);
    return info->GetUniqueID();
  }
};

// The case tables hold std::vector so that each row can be written as a list; this turns one into
// the vector type that IsMonotonic takes.
NCDataVector<float> DataVectorOf(const std::vector<float>& values) {
  NCDataVector<float> v;
  for (float x : values) v.push_back(x);
  return v;
}

}  // namespace

TEST(BatchUtilProjectTest, FirstBatchThatIsNotMonotone) {
  // Four batches of three rows, so every case below needs exactly twelve values, three per batch
  // in the same order.
  BatchProject p({{"A", "", 3}, {"B", "", 3}, {"C", "", 3}, {"D", "", 3}});
  struct Case {
    const char* name;
    std::vector<float> values;
    int expected;
  };
  // The expected number is the 1-based position of the first batch that turns, or 0 if none does.
  // In the first case the batches are 1 2 3, 3 2 1, 1 5 2 and 1 2 3; the third rises and then
  // falls, giving 3. In the last case 5 6 5 starts and ends equal, is taken as falling, and fails
  // at the step from 5 to 6.
  const std::vector<Case> cases = {
      {"rise, fall, rise then fall", {1, 2, 3, 3, 2, 1, 1, 5, 2, 1, 2, 3}, 3},
      {"only the last batch turns", {1, 2, 3, 3, 2, 1, 1, 2, 3, 1, 3, 2}, 4},
      {"every batch monotone, flat steps allowed", {1, 1, 3, 9, 2, 2, 4, 4, 4, 0, 1, 1}, 0},
      {"equal ends count as falling", {1, 2, 3, 3, 2, 1, 5, 6, 5, 1, 2, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NCDataVector<float> values = DataVectorOf(c.values);
    EXPECT_EQ(BatchUtilities::IsMonotonic(&p.project, &values, &p.ids), c.expected);
  }
}

TEST(BatchUtilProjectTest, BatchLengthsAndNumbers) {
  // The names are in another order and case than the rows: A matches "a" at position 2, B has no
  // match, and C is at position 1, hence 2, 0, 1 below.
  BatchProject p({{"A", "", 3}, {"B", "", 2}, {"C", "", 4}}, {"C", "a"});
  std::unique_ptr<NCIntegralVector<int, -99>> lengths(BatchUtilities::GetBatchLength(&p.project, &p.ids));
  ASSERT_NE(lengths, nullptr);
  EXPECT_EQ(ToVector(*lengths), (std::vector<int>{3, 2, 4}));

  // The project's batch names, compared ignoring case; 0 for B, not among them.
  EXPECT_EQ(ToVector(BatchUtilities::GetBatchIndexes(&p.project, &p.ids, nullptr)), (std::vector<int>{2, 0, 1}));
  // A batch list names the included batches only.
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("A"));
  batches.push_back(new BatchInfo("C"));
  batches.push_back(new BatchInfo("B"));
  // Index 1 is C, not B. An excluded batch gets 0 and uses up no number, so B, third in this list,
  // becomes 2. The results follow the dataset's order A, B, C and read 1, 2, 0.
  batches[1]->SetIncluded(false);
  EXPECT_EQ(ToVector(BatchUtilities::GetBatchIndexes(&p.project, &p.ids, &batches)), (std::vector<int>{1, 2, 0}));

  // An empty dataset gives an empty length vector, not a null pointer.
  const NCIntegralVector<unsigned long, 0> none;
  lengths.reset(BatchUtilities::GetBatchLength(&p.project, &none));
  EXPECT_EQ(lengths->Size(), 0);
}

TEST(BatchUtilProjectTest, RowsOfABatchOrAPhase) {
  // Rows 1 and 2 are A Heat, 3 is A Cool, 4 and 5 are B Heat, 6 and 7 are B Cool. The last number
  // of each run becomes the default class of its rows, 1 for Heat and 2 for Cool.
  BatchProject p({{"A", "Heat", 2, 1}, {"A", "Cool", 1, 2}, {"B", "Heat", 2, 1}, {"B", "Cool", 2, 2}}, {"A", "B"});
  struct Case {
    const char* name;
    int batch;
    int phase;
    std::vector<int> rows;
  };
  // Batch, phase and row numbers count from 1, and 0 for batch or phase means no restriction.
  // Numbers that match nothing give an empty vector, which the null check in the loop tells apart
  // from a missing result.
  const std::vector<Case> cases = {
      {"everything", 0, 0, {1, 2, 3, 4, 5, 6, 7}},
      {"batch 1", 1, 0, {1, 2, 3}},
      {"batch 2", 2, 0, {4, 5, 6, 7}},
      {"phase 1 of every batch", 0, 1, {1, 2, 4, 5}},
      {"phase 2 of batch 2", 2, 2, {6, 7}},
      {"a batch number beyond the names", 3, 0, {}},
      {"a phase no row has", 0, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<NCIntegralVector<int, -99>> rows(
        BatchUtilities::FindBatchPhaseIndexes(&p.project, p.ids, c.batch, c.phase, nullptr));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(ToVector(*rows), c.rows);
  }
}

TEST(BatchUtilProjectTest, BlockVariablesOfAPhase) {
  BatchProject p({{"A", "Heat", 1}});
  const unsigned long x1 = p.AddVariable("x1", VariableInfo::XIncluded);
  const unsigned long x2 = p.AddVariable("x2", VariableInfo::XIncluded);
  const unsigned long y = p.AddVariable("y", VariableInfo::YIncluded);
  const unsigned long x3 = p.AddVariable("x3", VariableInfo::XExcluded);
  NCIntegralVector<unsigned long, 0> list;
  // The fourth ID is meant to belong to no variable. It appears in neither block but still takes
  // up a position, so x3 is reported as 5. Although excluded, x3 still counts as part of the X
  // block.
  for (unsigned long id : {x1, x2, y, 0x5555ul, x3}) list.push_back(id);

  // Returns 1-based positions in list, not variable IDs; a null phase means that no phase is
  // named.
  auto block = [&](bool yBlock, const char* phase) {
    std::unique_ptr<NCIntegralVector<int, -99>> positions(
        BatchUtilities::GetBlockVariables(&p.project, &list, yBlock, phase));
    return ToVector(*positions);
  };
  EXPECT_EQ(block(false, nullptr), (std::vector<int>{1, 2, 5}));  // no phase list
  EXPECT_EQ(block(true, nullptr), (std::vector<int>{3}));

  BatchImportSettings::PhaseList one = {OvPointer<ClassInfo>(new ClassInfo("Heat"))};
  // Heat drops x2, so position 2 disappears from the X block while the later positions keep their
  // numbers.
  one[0]->SetIncluded(x2, false);
  p.settings.SetDefaultClassInfoVector(&one);
  EXPECT_EQ(block(false, nullptr), (std::vector<int>{1, 5}));  // the only phase filters
  EXPECT_EQ(block(false, "Heat"), (std::vector<int>{1, 5}));
  // A name missing from the phase list selects nothing; it does not fall back to the unfiltered
  // block.
  EXPECT_EQ(block(false, "Dry"), (std::vector<int>{}));

  BatchImportSettings::PhaseList two = {one[0], OvPointer<ClassInfo>(new ClassInfo("Cool"))};
  // Each phase now drops a different variable, Heat x2 and Cool x1, so the results show which
  // phase was applied: Cool leaves 2 and 5, and no filter leaves 1, 2 and 5.
  two[1]->SetIncluded(x1, false);
  p.settings.SetDefaultClassInfoVector(&two);
  EXPECT_EQ(block(false, nullptr), (std::vector<int>{1, 2, 5}));  // several phases, no name: no filter
  EXPECT_EQ(block(false, "Cool"), (std::vector<int>{2, 5}));
}

TEST(BatchUtilProjectTest, LevelsOfAQualitativeBatchCondition) {
  BatchProject p({{"A", "", 1}});
  NCStringVector levels;
  levels.push_back("red");
  levels.push_back("blue");
  auto* colour = new QualitativeVariableInfo(CString("Colour"), &levels, CString());
  p.project.variables.Add(colour, nullptr);
  const unsigned long temp = p.AddVariable("Temp", VariableInfo::XIncluded);
  BatchInfoVector batches;
  NCIntegralVector<unsigned long, 0> ids;
  // The qualitative variable comes last, behind an ID meant to be unknown and a quantitative
  // variable, so the lookup has to get past both to find it.
  for (unsigned long id : {0x4444ul, temp, colour->GetUniqueID()}) ids.push_back(id);
  batches.SetBCVariableIDs(ids);

  // The old entry is a marker: a failed lookup must leave the list untouched, and a successful one
  // must replace its content instead of appending to it.
  std::vector<CString> settings = {"old"};
  EXPECT_FALSE(BatchUtilities::GetBatchConditionQualitativeSettings(&batches, "Temp", settings, &p.project));
  // Variable names are matched with their case, unlike the batch names above.
  EXPECT_FALSE(BatchUtilities::GetBatchConditionQualitativeSettings(&batches, "colour", settings, &p.project));
  EXPECT_EQ(settings, (std::vector<CString>{"old"}));
  ASSERT_TRUE(BatchUtilities::GetBatchConditionQualitativeSettings(&batches, "Colour", settings, &p.project));
  EXPECT_EQ(settings, (std::vector<CString>{"red", "blue"}));
}

TEST(BatchUtilProjectTest, PhaseListOfADataset) {
  // The third run spells its phase in lower case and comes after Cool. It is merged into the first
  // phase, 5 + 4 = 9 rows, which keeps its first spelling and its place in order of appearance.
  BatchProject p({{"A", "Heat", 5}, {"A", "Cool", 3}, {"B", "heat", 4}});
  std::unique_ptr<BatchUtilities::PhaseList> phases(BatchUtilities::CreatePhaseInfoVector(&p.project, &p.ids));
  ASSERT_NE(phases, nullptr);
  ASSERT_EQ(phases->size(), 2u);
  EXPECT_EQ((*phases)[0]->GetPhaseName(), "Heat");
  EXPECT_EQ((*phases)[0]->GetNumObs(), 9);
  EXPECT_EQ((*phases)[1]->GetPhaseName(), "Cool");
  EXPECT_EQ((*phases)[1]->GetNumObs(), 3);

  // Only the observation list loses its phase column; the settings still name column 3. The null
  // result therefore depends on the observations.
  p.project.observations.SetPhaseID(-1);
  EXPECT_EQ(BatchUtilities::CreatePhaseInfoVector(&p.project, &p.ids), nullptr);
}
