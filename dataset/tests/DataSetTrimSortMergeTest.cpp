/*
 * Exercises three operations on NCDataSet: trimming cell values and undoing it, computing a sort
 * order, and reordering rows or columns. Apart from the identifier text test, the tests take a
 * dataset from a Fixture with four rows and three columns, where a cell starts as ten times its
 * row plus its column, so 23 is row 2, column 3. Sorting, and resetting trims when models exist,
 * ask the user, so a scripted communication with its answers must be in scope before the call;
 * answer 1 goes ahead and 3 refuses. The checks then compare values, identifiers, trim records,
 * models and messages with what should have moved or stayed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"

using namespace datasettest;

namespace {

// Copies positions 1 to Size(), since these vectors count from 1, so a result can be compared with
// a plain list.
std::vector<int> ToStd(const NCIntegralVector<int, -99>& v) {
  std::vector<int> out;
  for (int i = 1; i <= v.Size(); ++i) out.push_back(v[i]);
  return out;
}

std::vector<unsigned long> IdsOf(const NCIntegralVector<unsigned long, 0>& v) {
  std::vector<unsigned long> out;
  for (int i = 1; i <= v.Size(); ++i) out.push_back(v[i]);
  return out;
}

// Trims cell (row, column) to value and records value as a trim value.
void Trim(NCDataSet& dataSet, int row, int column, float value) {
  // The cell is written before the value is recorded, because SetTrimValues ignores a column that
  // has no record yet. A failed ASSERT_TRUE leaves only this helper; the calling test runs on.
  ASSERT_TRUE(dataSet.SetValue(row, column, value, true, false));
  dataSet.SetTrimValues(column, value);
}

}  // namespace

// ------------------------------------------------------------------ trimming

TEST(DataSetTrimTest, RecordKeepsTheValueFromBeforeTheFirstChange) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  EXPECT_FALSE(dataSet->GetIsTrimmed());
  // Cell (2, 1) goes from 21 to 15 and then to 18. The reset must bring back 21, so the second
  // trim may not overwrite the remembered value with 15.
  Trim(*dataSet, 2, 1, 15.0f);
  EXPECT_TRUE(dataSet->GetIsTrimmed());
  Trim(*dataSet, 2, 1, 18.0f);
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(false, 1));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[2][1], 21.0f);
  EXPECT_FALSE(dataSet->GetIsTrimmed());
}

TEST(DataSetTrimTest, TrimmedIndexListsOnlyCellsStillHoldingATrimValue) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  Trim(*dataSet, 1, 2, 100.0f);
  Trim(*dataSet, 3, 2, 100.0f);
  Trim(*dataSet, 4, 3, 5.0f);
  // Within the relative tolerance still counts; far off does not.
  ASSERT_TRUE(dataSet->SetValue(3, 2, 100.001f, false, false));
  // The false in fourth place makes this an ordinary write, unlike the true in Trim. 7 is far from
  // the recorded 5, so cell (4, 3) drops out of the index, while 100.001 against 100 stays in.
  ASSERT_TRUE(dataSet->SetValue(4, 3, 7.0f, false, false));
  // Both vectors start with leftover contents of different lengths, so the call has to replace
  // what they hold instead of appending to it.
  NCIntegralVector<int, -99> columns(2, 9), rows(1, 9);
  dataSet->GetTrimmedIndex(&columns, &rows);
  EXPECT_EQ(ToStd(columns), (std::vector<int>{2, 2}));
  EXPECT_EQ(ToStd(rows), (std::vector<int>{1, 3}));

  // The cell that moved away from its trim value is not restored.
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(true, 0));
  // Row 3 returns to 32 although it held 100.001 and not exactly 100: restoring uses the same
  // tolerance as listing.
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{12.0f, 22.0f, 32.0f, 42.0f}));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[4][3], 7.0f);
  EXPECT_FALSE(dataSet->GetIsTrimmed());
}

TEST(DataSetTrimTest, SetTrimValuesIgnoresColumnsWithoutRecord) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  // 0 and 4 lie outside the three columns, and 1 is a valid column that was never trimmed. The
  // value 11 is what cell (1, 1) holds, so a record made by mistake would show up in the index.
  for (int column : {0, 1, 4}) dataSet->SetTrimValues(column, 11.0f);
  NCIntegralVector<int, -99> columns, rows;
  dataSet->GetTrimmedIndex(&columns, &rows);
  EXPECT_EQ(columns.Size(), 0);
  EXPECT_FALSE(dataSet->GetIsTrimmed());
}

TEST(DataSetTrimTest, ResettingOneVariableRenumbersTheSlotsAbove) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  Trim(*dataSet, 1, 1, 0.0f);
  Trim(*dataSet, 2, 3, 0.0f);
  // Variable 2 exists but has no trims and variable 7 does not exist. Both calls return false and
  // must leave the two records in place for the next step.
  EXPECT_FALSE(dataSet->ResetDatasetFromTrimming(false, 2));
  EXPECT_FALSE(dataSet->ResetDatasetFromTrimming(false, 7));
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(false, 1));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[1][1], 11.0f);
  // The map goes from variable ID to slot number. Variable 3 was trimmed second and held slot 1;
  // with the slot of variable 1 gone it must move down to 0, or its lookups would point past the
  // end.
  const auto& slots = dataSet->GetTrimmedVariables();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots.begin()->first, f.varIDs[3]);
  EXPECT_EQ(slots.begin()->second, 0u);
  // The remaining slot still lists and restores its own cell.
  NCIntegralVector<int, -99> columns, rows;
  dataSet->GetTrimmedIndex(&columns, &rows);
  EXPECT_EQ(ToStd(columns), (std::vector<int>{3}));
  EXPECT_EQ(ToStd(rows), (std::vector<int>{2}));
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(false, 3));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[2][3], 23.0f);
}

TEST(DataSetTrimTest, ResettingAllMarksTheDatasetChanged) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  Trim(*dataSet, 1, 1, 0.0f);
  // Writing clears the changed mark that the trim had set, so a mark seen after the reset can come
  // only from the reset.
  ASSERT_FALSE(Write(*dataSet).empty());  // written: no longer changed
  ASSERT_FALSE(dataSet->IsDirty());
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(true, 0));
  EXPECT_TRUE(dataSet->IsDirty());
  EXPECT_FLOAT_EQ((*dataSet->GetData())[1][1], 11.0f);
}

TEST(DataSetTrimTest, ResetOfTheFirstDatasetWithModelsAsksAndDeletesModels) {
  struct Case {
    int answer;
    bool all;
    bool reset;
    bool deletesOneVariable;
  };
  // A refusal keeps the trimmed 0 and deletes nothing. Both accepted resets call for the deletion
  // of all models once; the reset of a single variable also reports that variable's ID for
  // deletion.
  const std::vector<Case> cases = {
      {3, true, false, false},
      {1, true, true, false},
      {1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer * 10 + c.all);
    Fixture f;
    ScriptedUserComm* comm = new ScriptedUserComm{c.answer};
    UserCommScope scope(comm);
    DataSetHolder dataSet(f.Make(1));
    Trim(*dataSet, 1, 2, 0.0f);
    // Set after the trim, so the two models count only for the reset, which is the call that has
    // to ask.
    f.project.numModels = 2;
    EXPECT_EQ(dataSet->ResetDatasetFromTrimming(c.all, 2), c.reset);
    EXPECT_EQ(comm->QuestionsAsked(), 1u);
    EXPECT_EQ(f.project.calls.deleteAllModels, c.reset ? 1 : 0);
    EXPECT_EQ(f.project.calls.deletedModelVariables,
              c.deletesOneVariable ? std::vector<unsigned long>{f.varIDs[2]} : std::vector<unsigned long>{});
    EXPECT_FLOAT_EQ((*dataSet->GetData())[1][2], c.reset ? 12.0f : 0.0f);
    EXPECT_EQ(dataSet->GetIsTrimmed(), !c.reset);
  }
}

// ------------------------------------------------------------------- sorting

TEST(DataSetSortTest, SortOrderByValue) {
  Fixture f;
  // The value -99 marks a missing cell. Ascending gives row 3 (1), rows 1 and 4 (both 3), then row
  // 2; descending gives 4, 1, 3, 2. The missing cell stays last both ways, while the two equal
  // rows swap places.
  const float column[] = {3.0f, -99.0f, 1.0f, 3.0f};
  for (int r = 1; r <= 4; ++r) f.values(r, 1, column[r - 1]);
  DataSetHolder dataSet(f.Make(2));
  EXPECT_EQ(ToStd(dataSet->GetSortOrder(1, false, true, false)), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(ToStd(dataSet->GetSortOrder(1, false, true, true)), (std::vector<int>{4, 1, 3, 2}));
  // Columns by the values of row 2: (-99, 22, 23).
  EXPECT_EQ(ToStd(dataSet->GetSortOrder(2, false, false, true)), (std::vector<int>{3, 2, 1}));
}

TEST(DataSetSortTest, SortOrderByIdentifierTextKeepsEqualTextsInOrder) {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> obs, vars;
  for (const char* name : {"b", "a", "b"}) vars.push_back(AddVariable(project, name));
  for (const char* name : {"O1", "O2"}) obs.push_back(AddObservation(project, name));
  NCDataMatrix<float> values(2, 3, 1.0f);
  DataSetHolder dataSet(new NCDataSet(&project, "D", 2, &values, &obs, &vars, "", nullptr, nullptr, false));
  // The texts are b, a, b. Equal texts stay in column order in both directions: 2, 1, 3 ascending
  // and 1, 3, 2 descending. This differs from sorting by value, where descending reverses ties.
  EXPECT_EQ(ToStd(dataSet->GetSortOrder(1, true, false, false)), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(ToStd(dataSet->GetSortOrder(1, true, false, true)), (std::vector<int>{1, 3, 2}));
}

TEST(DataSetSortTest, SortOrderRejectsIndexesOutOfRange) {
  struct Case {
    int index;
    bool byID;
    bool observations;
    const char* message;
  };
  // The index means something different in each case: ordering observations by value takes a
  // column number, ordering variables by value takes a row number, and ordering by ID takes an
  // identifier number. 4 and 5 are the first numbers past three columns and four rows.
  const Case cases[] = {
      {4, false, true, "Invalid variable number"},
      {5, false, false, "Invalid observation number"},
      {9, true, true, "Invalid ID"},
  };
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      dataSet->GetSortOrder(c.index, c.byID, c.observations, false);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.Why().GetString(), c.message);
    }
  }
  // The sorting itself turns the failure into a refusal.
  EXPECT_FALSE(dataSet->SortDataset(9, false, true, false, nullptr));
}

TEST(DataSetSortTest, SortingRowsReordersIdsValuesAndAsks) {
  Fixture f;
  ScriptedUserComm* comm = new ScriptedUserComm{1};
  UserCommScope scope(comm);
  DataSetHolder dataSet(f.Make(2));
  DataSetListener listener(false);
  ASSERT_TRUE(dataSet->SortDataset(1, false, true, true, nullptr));
  EXPECT_EQ(comm->QuestionsAsked(), 1u);
  // Descending by column 1 reverses the rows. Column 3 and the observation IDs must follow the
  // same order, otherwise values would end up under the wrong observation.
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{41.0f, 31.0f, 21.0f, 11.0f}));
  EXPECT_EQ(Column(*dataSet, 3), (std::vector<float>{43.0f, 33.0f, 23.0f, 13.0f}));
  EXPECT_EQ(IdsOf(*dataSet->GetObservationIDs()),
            (std::vector<unsigned long>{f.obsIDs[4], f.obsIDs[3], f.obsIDs[2], f.obsIDs[1]}));
  // The listener is subscribed to 4, 8, 16 and 32; a sort must send 32 exactly once and none of
  // the others.
  EXPECT_EQ(listener.messages, (std::vector<int>{32}));
  EXPECT_TRUE(dataSet->IsDirty());
}

TEST(DataSetSortTest, SortingColumnsByGivenOrder) {
  Fixture f;
  UserCommScope scope(new ScriptedUserComm{1});
  DataSetHolder dataSet(f.Make(2));
  NCIntegralVector<int, -99> order(3, 0);
  // Entry k names the old column that moves to position k, so 3, 1, 2 puts the column starting
  // with 13 first. Sorting by row 1 (11, 12, 13) would change nothing, which shows that the given
  // order wins over the index.
  order(1) = 3;
  order(2) = 1;
  order(3) = 2;
  ASSERT_TRUE(dataSet->SortDataset(1, false, false, false, &order));
  EXPECT_EQ(IdsOf(*dataSet->GetVarIDs()), (std::vector<unsigned long>{f.varIDs[3], f.varIDs[1], f.varIDs[2]}));
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{13.0f, 23.0f, 33.0f, 43.0f}));
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{11.0f, 21.0f, 31.0f, 41.0f}));
}

TEST(DataSetSortTest, RefusalsLeaveModelsAndDataAsTheyWere) {
  enum Refusal { AnswerNo, Veto, BatchDataset };
  for (Refusal refusal : {AnswerNo, Veto, BatchDataset}) {
    SCOPED_TRACE(refusal);
    Fixture f;
    f.project.numModels = 1;
    if (refusal == BatchDataset) f.project.observations.SetBatchID(1);
    // Only the first case answers no. The other two would accept, so their refusal has to come
    // from the listener's veto or from the batch identifier.
    ScriptedUserComm* comm = new ScriptedUserComm{refusal == AnswerNo ? 3 : 1};
    UserCommScope scope(comm);
    DataSetHolder dataSet(f.Make(1));
    DataSetListener listener(refusal == Veto);
    EXPECT_FALSE(dataSet->SortDataset(1, false, true, true, nullptr));
    // Models may be deleted only once nothing can stop the sort any more; deleting them before the
    // answer or the veto would lose them for a sort that never happens.
    EXPECT_EQ(f.project.numModels, 1);
    EXPECT_EQ(f.project.calls.deleteAllModels, 0);
    EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11.0f, 21.0f, 31.0f, 41.0f}));
    EXPECT_EQ(IdsOf(*dataSet->GetObservationIDs()), IdsOf(f.obsIDs));
    if (refusal == BatchDataset) {
      ASSERT_EQ(comm->GetEntries().size(), 1u);
      EXPECT_EQ(comm->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
      EXPECT_EQ(comm->GetEntries()[0].text, CString("Sorting of batch datasets are not allowed"));
    }
  }
}

TEST(DataSetSortTest, SortingTheFirstDatasetWithModelsDeletesThem) {
  Fixture f;
  f.project.numModels = 1;
  UserCommScope scope(new ScriptedUserComm{1});
  DataSetHolder dataSet(f.Make(1));
  ASSERT_TRUE(dataSet->SortDataset(2, false, true, true, nullptr));
  EXPECT_EQ(f.project.calls.deleteAllModels, 1);
  EXPECT_EQ(f.project.numModels, 0);
}

TEST(DataSetSortTest, SortingByIdList) {
  Fixture f;
  UserCommScope scope(new ScriptedUserComm{1, 1});
  DataSetHolder dataSet(f.Make(2));
  NCIntegralVector<unsigned long, 0> ids;
  // Rows are requested as 2, 4, 1, 3, so column 2 must read 22, 42, 12, 32.
  for (int k : {2, 4, 1, 3}) ids.push_back(f.obsIDs[k]);
  ASSERT_TRUE(dataSet->SortDataset(ids, true));
  EXPECT_EQ(IdsOf(*dataSet->GetObservationIDs()), IdsOf(ids));
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{22.0f, 42.0f, 12.0f, 32.0f}));

  // An unknown ID or a wrong count changes nothing.
  NCIntegralVector<unsigned long, 0> unknown(ids);
  // The list still has four entries, so only the unknown ID can cause the refusal; the shorter
  // list below holds known IDs and differs only in its count.
  unknown(2) = 0xFFFFul;
  EXPECT_FALSE(dataSet->SortDataset(unknown, true));
  NCIntegralVector<unsigned long, 0> shorter(ids);
  shorter.RemoveValues(4, 1);
  EXPECT_FALSE(dataSet->SortDataset(shorter, true));
  EXPECT_EQ(IdsOf(*dataSet->GetObservationIDs()), IdsOf(ids));
}

TEST(DataSetSortTest, TrimmingFindsRowsAfterSorting) {
  Fixture f;
  UserCommScope scope(new ScriptedUserComm{1});
  DataSetHolder dataSet(f.Make(2));
  Trim(*dataSet, 1, 1, 0.0f);
  NCIntegralVector<int, -99> columns, rows;
  dataSet->GetTrimmedIndex(&columns, &rows);  // IDs ascending now
  // Descending by column 2 sends row 1, with the smallest value 12, to row 4. The earlier lookup
  // ran against the old row order, so the next one must not reuse positions from it, and the reset
  // must restore 11 in row 4.
  ASSERT_TRUE(dataSet->SortDataset(2, false, true, true, nullptr));
  dataSet->GetTrimmedIndex(&columns, &rows);
  EXPECT_EQ(ToStd(columns), (std::vector<int>{1}));
  EXPECT_EQ(ToStd(rows), (std::vector<int>{4}));
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(true, 0));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[4][1], 11.0f);
}
