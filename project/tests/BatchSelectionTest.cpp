// Whole batches and phases of a selection: choosing batches by number (or
// the same phase within them) and by name, telling which batches or which
// single phase the column flags show, the batch names the flags cover
// entirely or not at all, stepping to the next or previous batch, the
// batches the series of an aligned selection show, and the phase of
// batch-level variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/BoolVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/BatchSelection.h"
#include "project/seriesselection/BatchStepping.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/SelectionTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace batchselectiontest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using selectiontest::Holding;
using selectiontest::Prototype;

// Flags from text such as "111 000": '1' selected, '0' not, blanks only
// group the columns for the reader.
BoolVector Flags(const std::string& text) {
  // Flag k comes from the k-th '0' or '1', blanks not counted, so "000 111" yields six flags with
  // 4 to 6 set. Any other character is dropped without notice, so a typing slip in a case shortens
  // the flags.
  BoolVector flags;
  for (char c : text)
    if (c == '0' || c == '1') flags.push_back(c == '1');
  return flags;
}

// Reads the flags by their 1-based index and writes no blanks, so the result is Flags turned back
// into ungrouped text. Comparing text rather than vectors lets a failed check print both
// selections.
std::string Text(const BoolVector& flags) {
  std::string text;
  for (int i = 1; i <= flags.Size(); ++i) text += flags[i] ? '1' : '0';
  return text;
}

// Brings the grouped notation of the case tables to the form Text returns: "000 11" becomes
// "00011". Expected values written with blanks must pass through here, or the comparison fails on
// the blanks alone.
std::string Compact(const std::string& text) {
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  return compact;
}

// A null list and an empty list both come back as no names. Tests that need to tell the two apart
// compare the pointer with nullptr themselves. The names read are those of identifier 1.
std::vector<std::string> Names(const ColumnIDs* ids) {
  std::vector<std::string> names;
  if (ids == nullptr) return names;
  for (int i = 1; i <= ids->Size(); ++i) names.push_back(ids->GetName(i, 1).GetString());
  return names;
}

// Converts to std::string so that the lists compare with plain literals and print readably when a
// check fails.
std::vector<std::string> Strings(const std::vector<CString>& texts) {
  std::vector<std::string> strings;
  for (const CString& text : texts) strings.push_back(text.GetString());
  return strings;
}

// One series of a dataset variable (along observations) or of a dataset
// observation (along variables).
Data DataSetItem(const char* id, ProjectVector::VectorTypeEnum vectorType, int dataSet, unsigned long number) {
  return selectiontest::ItemSeries(id, vectorType, ProjectVector::DataSet, static_cast<Data::Number>(number), dataSet);
}

// A project whose one dataset holds the rows in order, with the first
// variable of that dataset shown along its observations.
class BatchRowsTest : public ::testing::Test {
protected:
  // Uses ASSERT macros, which only return from this function, so it must be void and its callers
  // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void Create(const std::vector<projecttest::BatchRow>& rows) {
    project = projecttest::CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    projecttest::DataSetHold dataSet = projecttest::CreateBatchDataSet(*project, "Batches", rows, {"V1", "V2"});
    ASSERT_NE(dataSet.Get(), nullptr);
    // The dataset just created is taken as the last one in the project. Its position is turned
    // into its dataset number here, because series refer to the number.
    dataSetNumber = project->GetDataSetNumber(project->GetNumDataSets());
    variable = (*dataSet->GetVarIDs())[1];
    observation = (*dataSet->GetObsIDs())[1];
  }

  // Builds a new selection at each call, so the cases of a table cannot affect one another. It
  // returns a value, which rules out ASSERT macros; hence the EXPECT followed by an explicit null
  // test before the columns are used.
  Selection Along() {
    Selection selection = Holding(project.Get(), {DataSetItem("VarDS", ProjectVector::VariablesAndScores,
                                                               dataSetNumber, variable)},
                                  ProjectVector::VariablesAndScores);
    const ColumnIDs* columns = selection.GetColumnIDs();
    EXPECT_NE(columns, nullptr);
    if (columns != nullptr) {
      // The batch tests rely on columns that are the observations of the dataset, since it is the
      // observations that belong to batches and phases.
      EXPECT_EQ(columns->GetNameSource(), ColumnIDs::ObsDSSource);
    }
    return selection;
  }

  // Declared before the project so that it is destroyed after it: members go in reverse order, and
  // the project was created on this source.
  MemoryStreamSource source;
  projecttest::ProjectHold project;
  int dataSetNumber = 0;
  unsigned long variable = 0;
  unsigned long observation = 0;
};

// ---------------------------------------------------------------- batches with phases

// Four batches of phases A and B; the columns, grouped by batch:
// B1 = A A B, B2 = A B B, B3 = A B, B4 = A A B B.
class PhasedBatchesTest : public BatchRowsTest {
protected:
  void SetUp() override {
    // Column ranges that follow from these rows: B1 is 1 to 3, B2 is 4 to 6, B3 is 7 to 8 and B4
    // is 9 to 12. The flag texts of the tests below are grouped the same way, so changing a row
    // here means changing every table.
    ASSERT_NO_FATAL_FAILURE(Create({{"o1", "B1", "A"},  {"o2", "B1", "A"}, {"o3", "B1", "B"}, {"o4", "B2", "A"},
                                    {"o5", "B2", "B"},  {"o6", "B2", "B"}, {"o7", "B3", "A"}, {"o8", "B3", "B"},
                                    {"o9", "B4", "A"},  {"o10", "B4", "A"}, {"o11", "B4", "B"}, {"o12", "B4", "B"}}));
  }
};

// With byPhase false the old flags are simply replaced. With byPhase true they are read first:
// "000 100 00 0000" has column 4 as its first selected one, which is phase A, so batches 1 and 3
// give columns 1, 2 and 7.
TEST_F(PhasedBatchesTest, BatchNumbersSelectWholeBatchesOrTheShownPhaseInThem) {
  struct Case {
    std::vector<int> batches;
    bool byPhase;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {{2}, false, "000 000 00 0000", "000 111 00 0000"},
      {{1, 3}, false, "111 111 11 1111", "111 000 11 0000"},
      // The last batch runs to the last column.
      {{4}, false, "111 000 00 0000", "000 000 00 1111"},
      // Numbers that name no batch (they may come from stored settings).
      {{0, 9, -1, 2}, false, "111 111 11 1111", "000 111 00 0000"},
      {{}, false, "111 111 11 1111", "000 000 00 0000"},
      // The phase of the first selected column is kept.
      {{2, 4}, true, "001 000 00 0000", "000 011 00 0011"},
      {{1, 3}, true, "000 100 00 0000", "110 000 10 0000"},
      {{4}, true, "000 000 01 0000", "000 000 00 0011"},
      // Without a selected column there is no phase to keep.
      {{2}, true, "000 000 00 0000", "000 000 00 0000"},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    // The flags must be set before the call below, because the phase to keep is taken from them.
    selection.SetSelectObjects(Flags(c.before));
    selection.SelectBatches(c.batches, c.byPhase);
    EXPECT_EQ(Text(selection.GetSelectObjects()), Compact(c.after)) << c.before << " byPhase " << c.byPhase;
  }
}

// The return value is true only for exactly one whole phase of one batch. False covers both whole
// batches and nothing usable, so a caller has to look at the list to tell these apart.
TEST_F(PhasedBatchesTest, SelectedBatchNumbersTellOnePhaseOfOneBatch) {
  struct Case {
    const char* flags;
    bool onePhase;
    std::vector<int> batches;
  };
  const Case cases[] = {
      {"000 000 11 0000", false, {3}},
      {"111 111 00 0000", false, {1, 2}},
      {"111 111 11 1111", false, {1, 2, 3, 4}},
      // One phase of one batch.
      {"000 000 01 0000", true, {3}},
      {"000 011 00 0000", true, {2}},
      // The last phase, through the last column.
      {"000 000 00 0011", true, {4}},
      {"110 000 00 0000", true, {1}},
      // Two phases, or a phase not wholly selected, name no batch.
      {"001 000 01 0000", false, {}},
      {"000 000 00 0001", false, {}},
      {"000 000 00 0000", false, {}},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    selection.SetSelectObjects(Flags(c.flags));
    // The 99 proves that the list is replaced, not appended to: it must be gone even when no batch
    // is found.
    std::vector<int> batches{99};
    EXPECT_EQ(selection.GetSelectedBatches(batches), c.onePhase) << c.flags;
    EXPECT_EQ(batches, c.batches) << c.flags;
    std::vector<int> all;
    // This function answers a different question from the member above: whether any batch was
    // found at all. For "111 111 00 0000" the member returns false and this one true, with the
    // same list {1, 2}.
    EXPECT_EQ(DataSeriesUtilities::GetAllSelectedBatches(&selection, all), !c.batches.empty()) << c.flags;
    EXPECT_EQ(all, c.batches) << c.flags;
  }
}

TEST_F(PhasedBatchesTest, SelectingThePhaseOfOneBatchThenAskingForItsNumber) {
  Selection selection = Along();
  // Column 5 is only half of phase B in B2, so by itself it would name no batch. It is still
  // enough to fix the phase: the next call selects column 8, the whole of phase B in B3, and the
  // batch can then be read back.
  selection.SetSelectObjects(Flags("000 010 00 0000"));
  selection.SelectBatches(std::vector<int>{3}, true);
  std::vector<int> batches;
  EXPECT_TRUE(selection.GetSelectedBatches(batches));
  EXPECT_EQ(batches, std::vector<int>{3});
}

// Unknown names are skipped as long as one name matches: B4, B1 and B9 select B1 and B4.
// NothingSelected is returned only when no name matches, and then no column is selected.
TEST_F(PhasedBatchesTest, BatchesByName) {
  struct Case {
    std::vector<CString> names;
    Selection::SelectedType result;
    const char* after;
  };
  const Case cases[] = {
      {{CString("B2")}, Selection::SelectedBatches, "000 111 00 0000"},
      {{CString("B4"), CString("B1"), CString("B9")}, Selection::SelectedBatches, "111 000 00 1111"},
      // Names compare exactly.
      {{CString("b2"), CString("B2 ")}, Selection::NothingSelected, "000 000 00 0000"},
      {{}, Selection::NothingSelected, "000 000 00 0000"},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    EXPECT_EQ(selection.SelectBatches(c.names), c.result) << c.after;
    EXPECT_EQ(Text(selection.GetSelectObjects()), Compact(c.after));
    // Unlike the version that fills batch numbers, the version for names appends, so the entry
    // already present must survive in front.
    std::vector<CString> shown{CString("kept")};
    selection.GetSelectedBatches(shown);
    std::vector<std::string> expected{"kept"};
    for (const CString& name : c.names)
      if (name == "B1" || name == "B2" || name == "B4") expected.push_back(name.GetString());
    // Names come back in ascending order, not in the order asked for: {B4, B1} is reported as B1,
    // B4. The sort starts after the first entry so that "kept" stays in front.
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(Strings(shown), expected);
  }
}

TEST_F(PhasedBatchesTest, PartlySelectedBatchesHaveNoName) {
  Selection selection = Along();
  // Columns 5 and 6 are the whole of phase B in B2. A complete phase is still not a complete
  // batch, so B2 is left out while B1 and B3 are named.
  selection.SetSelectObjects(Flags("111 011 11 0000"));
  std::vector<CString> shown;
  selection.GetSelectedBatches(shown);
  EXPECT_EQ(Strings(shown), (std::vector<std::string>{"B1", "B3"}));
}

// Each selected batch steps by itself and stays where it is if it has no neighbour. In "111 000 00
// 1111" stepping forward moves B1 to B2 while B4 remains, so the number of selected batches is
// kept.
TEST_F(PhasedBatchesTest, SteppingMovesTheSelectedBatchesOrPhase) {
  struct Case {
    bool next;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {false, "111 000 11 0000", "111 111 00 0000"},
      {true, "111 000 11 0000", "000 111 00 1111"},
      {true, "000 111 11 0000", "000 000 11 1111"},
      // Neither end wraps around.
      {true, "000 000 00 1111", "000 000 00 1111"},
      {false, "111 000 00 0000", "111 000 00 0000"},
      {true, "111 000 00 1111", "000 111 00 1111"},
      // A selected phase moves to the same phase of the neighbouring batch.
      {true, "000 011 00 0000", "000 000 01 0000"},
      {false, "000 000 00 1100", "000 000 10 0000"},
      {true, "000 000 00 1100", "000 000 00 1100"},
      // Nothing selected, or no whole batch nor single phase: nothing moves.
      {true, "000 000 00 0000", "000 000 00 0000"},
      {true, "010 000 00 0000", "010 000 00 0000"},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    // The step works out what to move from these flags alone. "000 000 00 1100" is phase A of B4,
    // so the previous step finds phase A of B3, the single column 7, although the two phases
    // differ in length.
    selection.SetSelectObjects(Flags(c.before));
    if (c.next)
      DataSeriesUtilities::SelectNextBatch()(&selection);
    else
      DataSeriesUtilities::SelectPrevBatch()(&selection);
    EXPECT_EQ(Text(selection.GetSelectObjects()), Compact(c.after)) << (c.next ? "next " : "prev ") << c.before;
  }
}

// The subtraction case is the control: it shows that a transformation as such does not block the
// step. Autocorrelation is shown over lags instead of observations, so the batch flags no longer
// describe the columns and have to stay as they are.
TEST_F(PhasedBatchesTest, SteppingWaitsForTransformationsThatChangeTheColumns) {
  struct Case {
    TransformationData::TransformationType type;
    const char* after;
  };
  for (const Case& c : {Case{TransformationData::AutoCorrelation, "000 111 00 0000"},
                        Case{TransformationData::EWMA, "000 111 00 0000"},
                        Case{TransformationData::SubtractVector, "000 000 11 0000"}}) {
    Selection selection = Along();
    TransformationData transformation;
    transformation.SetTransformationType(c.type);
    selection.SetTransformationData(transformation);
    // B2 has a neighbour on both sides, so unchanged flags can only mean that the step was
    // refused, not that the last batch was reached.
    selection.SetSelectObjects(Flags("000 111 00 0000"));
    DataSeriesUtilities::SelectNextBatch()(&selection);
    EXPECT_EQ(Text(selection.GetSelectObjects()), Compact(c.after)) << c.type;
  }
}

// Here the columns are the two variables V1 and V2. Selecting by number or by name must leave the
// flags alone, whereas along observations a name that matches nothing clears them.
TEST_F(PhasedBatchesTest, ColumnsOfVariablesHaveNoBatches) {
  Selection selection = Holding(project.Get(), {DataSetItem("ObsDS", ProjectVector::ObservationsAndLoadings,
                                                             dataSetNumber, observation)},
                                ProjectVector::ObservationsAndLoadings);
  ASSERT_NE(selection.GetColumnIDs(), nullptr);
  selection.SetSelectObjects(Flags("11"));
  selection.SelectBatches(std::vector<int>{1}, false);
  EXPECT_EQ(selection.SelectBatches(std::vector<CString>{CString("B1")}), Selection::NothingSelected);
  EXPECT_EQ(Text(selection.GetSelectObjects()), "11");
  std::vector<int> batches;
  EXPECT_FALSE(selection.GetSelectedBatches(batches));
  EXPECT_TRUE(batches.empty());
  EXPECT_FALSE(DataSeriesUtilities::IsWholeBatchesSelected(&selection));
  // The result is a null pointer, not an empty list, so callers must test it before use.
  EXPECT_EQ(DataSeriesUtilities::GetSelectedBatches(project.Get(), selection.GetColumnIDs(), Flags("11")), nullptr);
}

// ---------------------------------------------------------------- whole batches from flags

// Two batches of three columns, without phases.
class TwoBatchesTest : public BatchRowsTest {
protected:
  void SetUp() override {
    // The null phase gives rows that carry a batch but no phase.
    ASSERT_NO_FATAL_FAILURE(Create({{"r1", "B1", nullptr}, {"r2", "B1", nullptr}, {"r3", "B1", nullptr},
                                    {"r4", "B2", nullptr}, {"r5", "B2", nullptr}, {"r6", "B2", nullptr}}));
  }
};

// Selected and unselected batches are judged together: one partly selected batch empties both
// lists. "110 000" therefore does not report B2 as unselected, although none of its columns is
// selected. "000 000" does count as whole batches, all of them unselected.
TEST_F(TwoBatchesTest, FlagsCoverWholeBatchesOrNone) {
  struct Case {
    const char* flags;
    std::vector<std::string> selected;
    std::vector<std::string> unselected;
    bool whole;
  };
  const Case cases[] = {
      {"111 000", {"B1"}, {"B2"}, true},
      {"110 000", {}, {}, false},
      {"000 001", {}, {}, false},
      {"111 111", {"B1", "B2"}, {}, true},
      {"000 000", {}, {"B1", "B2"}, true},
      {"000 111", {"B2"}, {"B1"}, true},
      // Columns beyond the flags are not selected.
      {"111", {"B1"}, {"B2"}, true},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    // The case "111" gives three flags for six columns. The missing ones count as not selected, so
    // B2 is listed as unselected and no index may run past the end of the flags.
    const BoolVector flags = Flags(c.flags);
    const std::unique_ptr<ColumnIDs> selected =
        DataSeriesUtilities::GetSelectedBatches(project.Get(), selection.GetColumnIDs(), flags);
    const std::unique_ptr<ColumnIDs> unselected =
        DataSeriesUtilities::GetUnselectedBatches(project.Get(), selection.GetColumnIDs(), flags);
    EXPECT_EQ(Names(selected.get()), c.selected) << c.flags;
    EXPECT_EQ(Names(unselected.get()), c.unselected) << c.flags;
    for (const ColumnIDs* ids : {selected.get(), unselected.get()}) {
      // Either list may be null when it has no batches to hold; the names compared above are empty
      // in that case.
      if (ids == nullptr) continue;
      EXPECT_EQ(ids->GetNameSource(), ColumnIDs::BatchStrSource);
      EXPECT_EQ(ids->GetIDName(1, false), "Batches");
    }
    selection.SetSelectObjects(flags);
    EXPECT_EQ(DataSeriesUtilities::IsWholeBatchesSelected(&selection), c.whole) << c.flags;
  }
}

TEST_F(TwoBatchesTest, BatchNamesOfBatchColumnsAreTheColumnNames) {
  Selection selection = Along();
  // With no flag set both batches are unselected, which makes this a simple way to get a column
  // list whose columns are the batches B1 and B2 themselves.
  std::unique_ptr<ColumnIDs> batches =
      DataSeriesUtilities::GetUnselectedBatches(project.Get(), selection.GetColumnIDs(), Flags("000 000"));
  ASSERT_NE(batches, nullptr);
  // From here on the selection has two columns instead of six, so its flag texts are two
  // characters long. The list stays owned by the unique_ptr, which lives to the end of the test.
  selection.SetColumnIDs(batches.get());
  ASSERT_EQ(selection.GetColumnIDs()->GetNameSource(), ColumnIDs::BatchStrSource);
  EXPECT_EQ(selection.SelectBatches(std::vector<CString>{CString("B2")}), Selection::SelectedBatches);
  EXPECT_EQ(Text(selection.GetSelectObjects()), "01");
  std::vector<CString> names;
  selection.GetSelectedBatches(names);
  EXPECT_EQ(Strings(names), std::vector<std::string>{"B2"});
  // B2 was selected a moment ago. A name that matches no column clears that selection instead of
  // leaving it in place.
  EXPECT_EQ(selection.SelectBatches(std::vector<CString>{CString("B3")}), Selection::NothingSelected);
  EXPECT_EQ(Text(selection.GetSelectObjects()), "00");
}

// A project whose batch settings name no batch identifier reports as for
// an empty selection.
TEST(BatchSelectionWithoutBatchesTest, ReportsAsForAnEmptySelection) {
  MemoryStreamSource source;
  projecttest::ProjectHold project = projecttest::CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  auto parts = projecttest::SimpleParts("Plain", {"V1"}, {"r1", "r2", "r3"});
  projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  const int number = project->GetDataSetNumber(project->GetNumDataSets());
  Selection selection = Holding(project.Get(),
                                {DataSetItem("VarDS", ProjectVector::VariablesAndScores, number,
                                             (*dataSet->GetVarIDs())[1])},
                                ProjectVector::VariablesAndScores);
  ASSERT_NE(selection.GetColumnIDs(), nullptr);
  // All, none and some of the columns are tried, since "111" and "000" would count as whole
  // batches if the project had any. The texts hold no blanks, so the last check can compare them
  // directly.
  for (const char* flags : {"111", "000", "100"}) {
    selection.SetSelectObjects(Flags(flags));
    EXPECT_EQ(DataSeriesUtilities::GetSelectedBatches(project.Get(), selection.GetColumnIDs(), Flags(flags)), nullptr);
    EXPECT_EQ(DataSeriesUtilities::GetUnselectedBatches(project.Get(), selection.GetColumnIDs(), Flags(flags)),
              nullptr);
    EXPECT_FALSE(DataSeriesUtilities::IsWholeBatchesSelected(&selection));
    std::vector<int> batches;
    EXPECT_FALSE(selection.GetSelectedBatches(batches));
    EXPECT_TRUE(batches.empty());
    std::vector<CString> names;
    selection.GetSelectedBatches(names);
    EXPECT_TRUE(names.empty());
    DataSeriesUtilities::SelectNextBatch()(&selection);
    EXPECT_EQ(Text(selection.GetSelectObjects()), flags);
  }
}

// ---------------------------------------------------------------- series of a batch model

// A batch model of five batches.
class BatchSeriesTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this test Build
    // would run on a fixture that was not set up.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build({{0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1.5f, 3, 4}, {0, 1, 2.5f, 3.5f}}));
  }

  // Makes one series that shows the batch given by index. The prototype vector is looked up
  // through the model in either case; withModel decides only whether the series itself keeps the
  // model, which the tests use for series that belong to a dataset or have lost their model.
  Data Series(const char* id, ProjectVector::VectorTypeEnum vectorType, int index, bool withModel = true) const {
    const Data::ModelInfoPtr info(project->GetModelInfo(number));
    Data data;
    if (withModel) data.SetModelInfoPtr(info);
    data.SetProjectVector(Prototype(id, vectorType, ProjectVector::Model, info.Get()));
    EXPECT_NE(data.GetProjectVector(), nullptr) << id;
    data.SetNumber(1);
    data.batchIndex = index;
    return data;
  }

  // Lists the batch index of each series in series order, which is how the tests see a step: here
  // the series move, not the column flags.
  std::vector<int> Indexes(const Selection& selection) const {
    std::vector<int> indexes;
    for (int p = 1; p <= selection.NumberOfSeries(); ++p) indexes.push_back(selection.GetSeries(p).batchIndex);
    return indexes;
  }
};

// Each series is held at the ends by itself: from {2, 5} a step forward gives {3, 5}, since 5 is
// the last batch. The indexes -1 and 0 must be passed over, or a step would turn the 0 row into
// batch 1.
TEST_F(BatchSeriesTest, BatchSeriesStepEachWithinTheModelsBatches) {
  struct Case {
    bool next;
    std::vector<int> before;
    std::vector<int> after;
  };
  const Case cases[] = {
      {true, {2, 5}, {3, 5}},
      {true, {4, 1}, {5, 2}},
      {false, {1, 3}, {1, 2}},
      {false, {5, 2}, {4, 1}},
      // The average and standard-deviation rows are not batches.
      {true, {-1, 0, 3}, {-1, 0, 4}},
      {false, {-1, 0, 3}, {-1, 0, 2}},
  };
  for (const Case& c : cases) {
    // The same cases run for both vector types, because a step has to move the batch index whether
    // the series are aligned or lie along variables and scores.
    for (ProjectVector::VectorTypeEnum vectorType : {ProjectVector::VariablesAndScores, ProjectVector::AlignedVectors}) {
      std::vector<Data> series;
      for (int index : c.before)
        series.push_back(vectorType == ProjectVector::AlignedVectors ? Series("t", vectorType, index)
                                                                      : Series("XVarBatch", vectorType, index));
      Selection selection = Holding(project.Get(), series, vectorType);
      if (c.next)
        DataSeriesUtilities::SelectNextBatch()(&selection);
      else
        DataSeriesUtilities::SelectPrevBatch()(&selection);
      EXPECT_EQ(Indexes(selection), c.after) << (c.next ? "next, " : "prev, ") << c.before.front();
    }
  }
}

// Series of different sources each keep within their own source's batches:
// here the model's five and a second dataset's three.
TEST_F(BatchSeriesTest, EachSourceCountsItsOwnBatches) {
  // Adds the second dataset, with three batches. It must come before the series below, which takes
  // the number of the last dataset.
  ASSERT_GT(projecttest::SaveBatchPLSWorkset(*project, projecttest::kThreeBatchMaturity), 0);
  Data other = Series("XVarBatch", ProjectVector::VariablesAndScores, 3, false);
  other.SetDataSet(project->GetDataSetNumber(project->GetNumDataSets()));
  Selection selection = Holding(project.Get(), {Series("XVarBatch", ProjectVector::VariablesAndScores, 4), other},
                                ProjectVector::VariablesAndScores);
  // The first series goes from 4 to 5 in the model. The other is at 3, the last batch of its
  // dataset, and stays; counting it against the five batches of the model would wrongly give 4.
  DataSeriesUtilities::SelectNextBatch()(&selection);
  EXPECT_EQ(Indexes(selection), (std::vector<int>{5, 3}));
  // Now the roles change: the first series is at its end and the other can still move from 2 to 3.
  // The series is a copy, so it has to be put back into the selection to take effect.
  other.batchIndex = 2;
  selection.SetSeries(2, other);
  DataSeriesUtilities::SelectNextBatch()(&selection);
  EXPECT_EQ(Indexes(selection), (std::vector<int>{5, 3}));
}

// The step is all or nothing here. The first series could move from 2 to 3, but it must stay
// because the second cannot tell how many batches it has.
TEST_F(BatchSeriesTest, APredictedBatchSeriesWithoutItsModelStopsTheStep) {
  Data predicted = Series("XVarPSBatch", ProjectVector::VariablesAndScores, 2, false);
  ASSERT_EQ(predicted.GetModelInfo(), nullptr);
  Selection selection = Holding(project.Get(), {Series("XVarBatch", ProjectVector::VariablesAndScores, 2), predicted},
                                ProjectVector::VariablesAndScores);
  DataSeriesUtilities::SelectNextBatch()(&selection);
  EXPECT_EQ(Indexes(selection), (std::vector<int>{2, 2}));
}

// A plot whose batch model is deleted under it: its series have no batches
// left to step through, so they stay put, and the project tells the user
// nothing about the missing model.
TEST_F(BatchSeriesTest, SeriesOfADeletedModelStayPutWithoutAMessage) {
  // Both selections are built before the model is deleted, because Series needs the model to find
  // its vectors.
  Selection observed = Holding(project.Get(), {Series("XVarBatch", ProjectVector::VariablesAndScores, 2)},
                               ProjectVector::VariablesAndScores);
  Selection predicted = Holding(project.Get(), {Series("XVarPSBatch", ProjectVector::VariablesAndScores, 2)},
                                ProjectVector::VariablesAndScores);
  // Gives up the use count held by the fixture before the deletion, and clears the pointer so that
  // nothing reaches the model through it afterwards.
  model->DecrementUseCount();
  model = nullptr;
  ScriptedUserComm user;
  UserComm* const previous = UserComm::SetUserComm(&user);
  bool asked = false;
  const bool deleted = project->DeleteModel(number, asked);
  // Messages given by the deletion itself are allowed. Remembering their count lets the loop
  // further down report only what was said while stepping.
  const std::size_t toldOnDeleting = user.GetEntries().size();
  for (Selection* selection : {&observed, &predicted}) DataSeriesUtilities::SelectNextBatch()(selection);
  // Restored before the first ASSERT. A failed ASSERT returns at once, and the global pointer
  // would then be left on the local object after it is gone.
  UserComm::SetUserComm(previous);
  ASSERT_TRUE(deleted);
  for (std::size_t k = toldOnDeleting; k < user.GetEntries().size(); ++k)
    ADD_FAILURE() << "the user was told: " << user.GetEntries()[k].text.GetString();
  EXPECT_EQ(Indexes(observed), std::vector<int>{2});
  EXPECT_EQ(Indexes(predicted), std::vector<int>{2});
}

// These columns are observations, yet which batch is shown is decided by the batch index of the
// series. The result value tells the caller so, and the column flags stay exactly as they were.
TEST_F(BatchSeriesTest, NamesDoNotSelectColumnsOfSeriesThatShowOneBatch) {
  Selection selection = Holding(project.Get(), {Series("XVarBatch", ProjectVector::VariablesAndScores, 2)},
                                ProjectVector::VariablesAndScores);
  const ColumnIDs* columns = selection.GetColumnIDs();
  ASSERT_NE(columns, nullptr);
  ASSERT_EQ(columns->GetNameSource(), ColumnIDs::ObsDSSource);
  BoolVector flags(columns->Size(), false);
  // Round brackets give write access to a flag, square brackets are used for reading; both count
  // from 1.
  flags(1) = true;
  selection.SetSelectObjects(flags);
  EXPECT_EQ(selection.SelectBatches(std::vector<CString>{CString("B2"), CString("B3")}),
            Selection::SelectedByBatchIndex);
  EXPECT_EQ(Text(selection.GetSelectObjects()), Text(flags));
}

// The batches are compared as sets for each kind of vector, so order and repeats do not matter:
// {5, 2, 5} equals {2, 5}. A kind without series is not compared, which is why {2, 5} with no
// distances counts as the same.
TEST_F(BatchSeriesTest, AlignedSeriesShowTheirBatchesByType) {
  struct Case {
    std::vector<int> scores;
    std::vector<int> distances;
    bool same;
  };
  const Case cases[] = {
      {{2, 5}, {5}, false},
      {{2, 5}, {5, 2}, true},
      {{5, 2, 5}, {2, 5}, true},
      {{2, 5}, {}, true},
      {{}, {}, true},
      {{1}, {2}, false},
  };
  for (const Case& c : cases) {
    std::vector<Data> series;
    for (int index : c.scores) series.push_back(Series("t", ProjectVector::AlignedVectors, index));
    for (int index : c.distances) series.push_back(Series("DModX", ProjectVector::AlignedVectors, index));
    const Selection aligned = Holding(project.Get(), series, ProjectVector::AlignedVectors);
    EXPECT_EQ(DataSeriesUtilities::HasSameBatchesInAllSeries(&aligned), c.same) << c.scores.size();
    // Along variables and scores the series always agree.
    const Selection plain = Holding(project.Get(), series, ProjectVector::VariablesAndScores);
    EXPECT_TRUE(DataSeriesUtilities::HasSameBatchesInAllSeries(&plain));
  }
}

TEST_F(BatchSeriesTest, AlignedBatchesListedAndNamed) {
  // The series are out of order, repeat batch 5 and include an average row, so each listing below
  // shows how it treats order, duplicates and the index -1.
  const Selection aligned = Holding(project.Get(),
                                    {Series("t", ProjectVector::AlignedVectors, 5),
                                     Series("t", ProjectVector::AlignedVectors, 2),
                                     Series("DModX", ProjectVector::AlignedVectors, 5),
                                     Series("t", ProjectVector::AlignedVectors, 5),
                                     Series("t", ProjectVector::AlignedVectors, -1)},
                                    ProjectVector::AlignedVectors);
  std::map<CString, std::vector<int>> shown{{CString("kept"), {7}}};
  // Indexes are grouped by vector name, sorted and freed of duplicates: "t" has 5, 2, 5 and -1,
  // which becomes {-1, 2, 5}. Entries already in the map are kept.
  EXPECT_TRUE(DataSeriesUtilities::GetSelectedAlignedBatches(&aligned, shown));
  const std::map<CString, std::vector<int>> expected{
      {CString("kept"), {7}}, {CString("t"), {-1, 2, 5}}, {CString("DModX"), {5}}};
  EXPECT_EQ(shown, expected);

  std::vector<int> all;
  // This list follows the series one by one, so duplicates and the -1 remain in it.
  EXPECT_TRUE(DataSeriesUtilities::GetAllSelectedBatches(&aligned, all));
  EXPECT_EQ(all, (std::vector<int>{5, 2, 5, 5, -1}));

  // The selection's own lists leave out the average row.
  std::vector<int> numbers;
  // False although the list is filled, since the return value speaks only of a single phase. The
  // names read below are sorted and distinct, unlike these numbers.
  EXPECT_FALSE(aligned.GetSelectedBatches(numbers));
  EXPECT_EQ(numbers, (std::vector<int>{5, 2, 5, 5}));
  std::vector<CString> names;
  aligned.GetSelectedBatches(names);
  EXPECT_EQ(Strings(names), (std::vector<std::string>{"B2", "B5"}));

  // Not an aligned selection: nothing is added.
  const Selection plain = Holding(project.Get(), {Series("XVarBatch", ProjectVector::VariablesAndScores, 2)},
                                  ProjectVector::VariablesAndScores);
  // For a selection that is not aligned, and for a null one, the answer is false and the map is
  // left untouched.
  EXPECT_FALSE(DataSeriesUtilities::GetSelectedAlignedBatches(&plain, shown));
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(DataSeriesUtilities::GetSelectedAlignedBatches(nullptr, shown));
}

// ---------------------------------------------------------------- phases of batch-level variables

// Variables along one observation, identifier 2 naming their phase, with
// special batch-level variables at both ends:
// Duration | P1 P1 | P2 P2 | P3 P3 | Cond.
class PhaseVariablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    project = projecttest::CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    const std::vector<const char*> names = {"Duration", "V1", "V2", "V3", "V4", "V5", "V6", "Cond"};
    const std::vector<const char*> phases = {"", "P1", "P1", "P2", "P2", "P3", "P3", ""};
    std::vector<projecttest::Column> columns;
    for (const char* name : names) columns.push_back({name, {}});
    auto parts = projecttest::Parts("Levels", columns, {{CString("b1")}, {CString("b2")}},
                                    {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, 9}});
    // The phase names go into identifier 2 before the dataset is created from the parts. The first
    // and last variable get an empty phase, so they belong to none. The parts are indexed from 0,
    // unlike the columns of the selection.
    for (std::size_t k = 0; k < phases.size(); ++k) (*parts->variables)[k]->SetUserID(CString(phases[k]), 2, nullptr);
    (*parts->variables)[0]->SetVariableType(VariableInfo::BatchDuration);
    (*parts->variables)[7]->SetVariableType(VariableInfo::BatchCondition);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    dataSetNumber = project->GetDataSetNumber(project->GetNumDataSets());
    observation = (*dataSet->GetObsIDs())[1];
  }

  // The flag texts of these tests need eight digits, grouped as one special column, three phases
  // of two and one special column. The size check catches a mismatch between them and the dataset.
  Selection Along() {
    Selection selection =
        Holding(project.Get(), {DataSetItem("ObsDS", ProjectVector::ObservationsAndLoadings, dataSetNumber, observation)},
                ProjectVector::ObservationsAndLoadings);
    const ColumnIDs* columns = selection.GetColumnIDs();
    EXPECT_NE(columns, nullptr);
    if (columns != nullptr) {
      EXPECT_EQ(columns->Size(), 8);
    }
    return selection;
  }

  MemoryStreamSource source;
  projecttest::ProjectHold project;
  int dataSetNumber = 0;
  unsigned long observation = 0;
};

// With an empty name the current flags choose the phase. In "0 00 01 10 0" columns 5 and 6 are
// selected; column 5 comes first and lies in P2, so columns 4 and 5 result. Special columns count
// for no phase, so with only those selected phase 1 is taken.
TEST_F(PhaseVariablesTest, APhaseIsSelectedByName) {
  struct Case {
    const char* phase;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"P2", "1 11 00 00 1", "0 00 11 00 0"},
      // The last phase, through its last column but not the special one.
      {"P3", "0 00 00 00 0", "0 00 00 11 0"},
      // A name no phase bears, or names that differ in case: phase 1.
      {"P9", "0 00 00 11 0", "0 11 00 00 0"},
      {"p2", "0 00 00 11 0", "0 11 00 00 0"},
      // No name: the first phase holding a selected column.
      {"", "0 00 01 10 0", "0 00 11 00 0"},
      {"", "1 00 00 00 1", "0 11 00 00 0"},
      {"", "0 00 00 00 0", "0 11 00 00 0"},
  };
  for (const Case& c : cases) {
    Selection selection = Along();
    selection.SetSelectObjects(Flags(c.before));
    DataSeriesUtilities::SelectULPhaseVariables(&selection, CString(c.phase));
    EXPECT_EQ(Text(selection.GetSelectObjects()), Compact(c.after)) << "'" << c.phase << "' " << c.before;
  }
}

TEST_F(PhaseVariablesTest, OnlySelectionsAlongObservationsAndLoadingsChangeTheirPhase) {
  Selection selection = Along();
  // The phased columns are copied before the vector type changes and put back afterwards. The
  // columns still carry their phases, so only the vector type can be the reason why nothing
  // changes.
  const ColumnIDs phased(*selection.GetColumnIDs());
  selection.SetVectorType(ProjectVector::VariablesAndScores);
  selection.SetColumnIDs(&phased);
  selection.SetSelectObjects(Flags("1 11 11 11 1"));
  DataSeriesUtilities::SelectULPhaseVariables(&selection, CString("P2"));
  EXPECT_EQ(Text(selection.GetSelectObjects()), "11111111");
}

// Note the difference from selecting with an empty name, which goes by the first phase holding a
// selected column. Here "0 10 00 01 0" has columns in P1 and P3 and reports P3. Without a selected
// phase column the answer is P1, never an empty name.
TEST_F(PhaseVariablesTest, TheShownPhaseIsTheLastHoldingASelectedColumn) {
  struct Case {
    const char* flags;
    const char* phase;
  };
  for (const Case& c : {Case{"0 10 00 01 0", "P3"}, Case{"0 00 01 00 0", "P2"}, Case{"0 00 00 00 0", "P1"},
                        Case{"1 00 00 00 1", "P1"}, Case{"0 11 11 11 0", "P3"}}) {
    Selection selection = Along();
    selection.SetSelectObjects(Flags(c.flags));
    EXPECT_EQ(DataSeriesUtilities::GetSelectedULPhaseVariable(&selection), c.phase) << c.flags;
  }
}

}  // namespace batchselectiontest
