/*
 * Puts a dataset inside a recording project and checks both its table and what it does to its
 * surroundings: saves, deleted models, questions to the user and messages to listeners. Before a
 * change touches the table, the user or a listener can stop it, and then cells, IDs and marks must
 * stay as they were. Rows and columns count from 1 and the fixture's cells hold 10 * row + column,
 * so a value tells which cell it came from. User communication is replaced for the length of a
 * scope, which has to be in place before the call that may ask.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/ScriptedUserComm.h"

using namespace datasettest;

namespace {

// Appends by inserting at Size() + 1, the place after the last element. For {1, 3} the 1 goes in
// at place 1 and the 3 at place 2, so the order of the list is kept.
NCIntegralVector<int, -99> Positions(std::initializer_list<int> list) {
  NCIntegralVector<int, -99> v;
  for (int p : list) v.InsertValues(v.Size() + 1, 1, p);
  return v;
}

}  // namespace

TEST(DataSetTest, UseCountSavesAChangedDatasetOnceAtTheLastRelease) {
  struct Case {
    const char* what;
    bool full;
    bool temporary;
    bool detach;
    size_t saves;
  };
  const Case cases[] = {
      {"changed", true, false, false, 1},
      {"new empty is unchanged", false, false, false, 0},
      {"temporary", true, true, false, 0},
      {"project destroyed", true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // Held by a plain pointer, because the test gives up the last use itself and looks at the
    // project afterwards; the dataset must not be used after that.
    NCDataSet* dataSet = c.full ? f.Make(1, c.temporary) : new NCDataSet(&f.project, 1);
    EXPECT_EQ(dataSet->GetUseCount(), 1);
    // A dataset built from values starts out changed, since no record holds it yet. One built from
    // a number alone, or a temporary one, does not.
    EXPECT_EQ(dataSet->IsDirty(), c.full && !c.temporary);
    dataSet->IncrementUseCount();
    dataSet->DecrementUseCount();
    // The count went from 1 to 2 and back to 1, so one user is left and nothing may be saved yet.
    EXPECT_TRUE(f.project.calls.savedDataSets.empty());
    // The dataset is still changed here, but there is no longer a project to save it through, so
    // the last release must do without one.
    if (c.detach) dataSet->ProjectDestroyed();
    dataSet->DecrementUseCount();
    EXPECT_EQ(f.project.calls.savedDataSets.size(), c.saves);
  }
}

TEST(DataSetTest, SaveGoesThroughTheProjectAndAFailedLastSaveIsReported) {
  Fixture f;
  DataSetHolder dataSet(f.Make());
  EXPECT_TRUE(dataSet->Save());
  EXPECT_EQ(f.project.calls.savedDataSets.size(), 1u);
  dataSet->ProjectDestroyed();
  // Without a project there is nowhere to save, and this counts as success and not as an error.
  EXPECT_TRUE(dataSet->Save());

  ScriptedUserComm* comm = new ScriptedUserComm;
  UserCommScope scope(comm);
  f.project.saveSucceeds = false;
  // The save runs inside the last release, where the calling code looks at no result, so the
  // failure has to reach the user as a message.
  f.Make()->DecrementUseCount();
  ASSERT_EQ(comm->GetEntries().size(), 1u);
  EXPECT_EQ(comm->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
}

TEST(DataSetTest, IdentifiersAndDescriptors) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  EXPECT_EQ(dataSet->SizeObservations(), 4);
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  EXPECT_EQ(dataSet->GetDSSource(3), 2);
  EXPECT_STREQ(dataSet->GetObservationID(2, 1), "O2");
  // A row past the end gives an empty text. An existing row whose descriptor is gone is treated
  // differently and raises, as the end of this test shows.
  EXPECT_STREQ(dataSet->GetObservationID(5, 1), "");
  EXPECT_STREQ(dataSet->GetVariableID(3, 1), "X3");
  // Row 2, column 3 holds 10 * 2 + 3 = 23, and the text must be what the variable's own decoding
  // makes of it.
  EXPECT_EQ(dataSet->GetStrValue(2, 3, -1), dataSet->GetVariableInfo(3, -1)->Decode(23.0f));

  // A row whose descriptor has gone from the project's list.
  NCIntegralVector<unsigned long, 0> gone(1, f.obsIDs[4]);
  f.project.observations.DeleteObsInfos(gone);
  // Caught by hand because the text of the error matters too: it has to name the dataset. The FAIL
  // keeps the test from passing when nothing is thrown.
  try {
    dataSet->GetObservationID(4, 1);
    FAIL() << "no error";
  } catch (const NCError& error) {
    EXPECT_NE(std::string(error.Why().GetString()).find("dataset Data could not be found"), std::string::npos);
  }
}

TEST(DataSetTest, AuxiliaryColumnsOfAModelFollowTheOwnColumns) {
  Fixture f;
  DataSetHolder dataSet(f.Make());
  // Two values for a dataset of four rows: the auxiliary columns must be filled up to full length,
  // with -99 as the missing value in rows 3 and 4.
  NCDataVector<float> shortValues(2);
  shortValues(1, 1.5f);
  shortValues(2, 2.5f);
  const unsigned long a = dataSet->AddAuxiliaryData(3, "t1", &shortValues, 1, VariableInfo::HierarchicalScore, 3, nullptr);
  const unsigned long b = dataSet->AddAuxiliaryData(3, "t2", &shortValues, 2, VariableInfo::HierarchicalScore, 3, nullptr);
  EXPECT_EQ(dataSet->SizeVariables(3), 5);
  // With -1 in place of a model number just the dataset's own columns count, while model 3 sees 3
  // + 2 = 5.
  EXPECT_EQ(dataSet->SizeVariables(-1), 3);
  const NCIntegralVector<unsigned long, 0> ids = dataSet->GetVariableIDs(3);
  ASSERT_EQ(ids.Size(), 5);
  // The ID returned by AddAuxiliaryData is the one listed after the own columns, in the order of
  // adding.
  EXPECT_EQ(ids[4], a);
  EXPECT_EQ(ids[5], b);
  const NCDataMatrix<float> matrix = dataSet->GetDataMatrix(3);
  ASSERT_EQ(matrix.SizeRows(), 4);
  ASSERT_EQ(matrix.SizeColumns(), 5);
  EXPECT_FLOAT_EQ(matrix[1][4], 1.5f);
  EXPECT_FLOAT_EQ(matrix[2][5], 2.5f);
  EXPECT_FLOAT_EQ(matrix[3][4], -99.0f);
  EXPECT_FLOAT_EQ(matrix[4][5], -99.0f);
  EXPECT_FLOAT_EQ(matrix[4][3], 43.0f);
}

TEST(DataSetTest, NewObservationsGetFreeNamesAndTheRowAsSecondaryID) {
  Fixture f;
  f.project.observations.AddSecondaryID("Sec");
  // Ten rows before.
  for (int k = 5; k <= 10; ++k) {
    const std::string name = "O" + std::to_string(k);
    f.obsIDs.InsertValues(f.obsIDs.Size() + 1, 1, AddObservation(f.project, name.c_str()));
  }
  // The table must have as many rows as there are IDs, here 4 + 6 = 10, before the dataset is made
  // from them.
  f.values.SetSize(10, 3);
  // This name is taken in the project but is not a row of the dataset. The search for a free name
  // must cover the whole project, so the two new rows become New_Obs2 and New_Obs3.
  AddObservation(f.project, "New_Obs1");
  DataSetHolder dataSet(f.Make());
  dataSet->AddObservations(2);
  ASSERT_EQ(dataSet->SizeObservations(), 12);
  EXPECT_STREQ(dataSet->GetObservationID(11, 1), "New_Obs2");
  EXPECT_STREQ(dataSet->GetObservationID(12, 1), "New_Obs3");
  EXPECT_STREQ(dataSet->GetObservationID(11, 2), "11");
  // Both rows get 11, the position of the first row added by this call, and not 11 and 12.
  EXPECT_STREQ(dataSet->GetObservationID(12, 2), "11");
  EXPECT_FLOAT_EQ((*dataSet->GetData())[12][1], -99.0f);
  // Added rows may belong to other batches than those listed, so the list has to be marked for
  // rebuilding.
  EXPECT_TRUE(dataSet->IsBatchInfoVecDirty());
}

TEST(DataSetTest, NewVariableNamesReuseOrNumberTheName) {
  struct Case {
    const char* what;
    bool projectHasX;
    bool xIsColumn;
    bool x6Used;
    bool forceNew;
    const char* expected;
    bool reusesProjectX;
  };
  const Case cases[] = {
      {"no X in the project", false, false, false, false, "X", false},
      {"X in the project, not a column", true, false, false, false, "X", true},
      {"X already a column", true, true, false, false, "X6", false},
      {"forced new", true, false, false, true, "X6", false},
      {"X6 in use too", true, true, true, false, "X7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // Stays 0 when the project has no X, and the comparison with the new column's ID below then
    // has to come out false.
    unsigned long x = 0;
    if (c.projectHasX) x = AddVariable(f.project, "X");
    if (c.x6Used) AddVariable(f.project, "X6");
    // Column 4 is either X itself or a filler, so the table has five columns in all cases. The
    // added one is the sixth, which is where the 6 in X6 comes from.
    f.varIDs.InsertValues(4, 1, c.xIsColumn ? x : AddVariable(f.project, "Y4"));
    f.varIDs.InsertValues(5, 1, AddVariable(f.project, "Y5"));
    f.values.SetSize(4, 5);
    DataSetHolder dataSet(f.Make(2));
    // Taken after the fillers are in, so the difference later is due to AddVariables alone.
    const unsigned long before = f.project.variables.GetNumberOfVarObs();
    dataSet->AddVariables(1, "X", true, c.forceNew);
    ASSERT_EQ(dataSet->SizeVariables(), 6);
    // With X already a column, the position is appended and gives X6; if that name is used too,
    // the number goes up by one to X7.
    EXPECT_STREQ(dataSet->GetVariableID(6, 1), c.expected);
    EXPECT_EQ((*dataSet->GetVarIDs())[6] == x, c.reusesProjectX);
    // Reusing the project's X must not create a second descriptor; any other outcome adds exactly
    // one.
    EXPECT_EQ(f.project.variables.GetNumberOfVarObs(), before + (c.reusesProjectX ? 0 : 1));
  }
}

TEST(DataSetTest, RemovalsAskAndTouchModelsOnlyInTheFirstDataset) {
  {
    SCOPED_TRACE("silent user communication declines");
    Fixture f;
    UserCommScope scope(new MuteUserComm);
    DataSetHolder dataSet(f.Make(2));
    NCIntegralVector<int, -99> columns = Positions({1});
    dataSet->RemoveVariable(&columns, true, false);
    // The emptied list is how the caller learns that nothing was removed, so it must not be read
    // as the positions asked for after the call.
    EXPECT_EQ(columns.Size(), 0);
    EXPECT_EQ(dataSet->SizeVariables(), 3);
    NCIntegralVector<int, -99> rows = Positions({1});
    dataSet->RemoveObservation(&rows, true, false);
    EXPECT_EQ(rows.Size(), 0);
    EXPECT_EQ(dataSet->SizeObservations(), 4);
  }
  for (int number : {1, 2}) {
    SCOPED_TRACE(number);
    Fixture f;
    f.project.numModels = 2;
    DataSetHolder dataSet(f.Make(number));
    // Removing columns 1 and 3 leaves X2 as the new column 1. Its value in row 3 is 10 * 3 + 2 =
    // 32, which shows that the values moved together with the IDs.
    NCIntegralVector<int, -99> columns = Positions({1, 3});
    dataSet->RemoveVariable(&columns, false, false);
    ASSERT_EQ(dataSet->SizeVariables(), 1);
    EXPECT_EQ((*dataSet->GetVarIDs())[1], f.varIDs[2]);
    EXPECT_FLOAT_EQ((*dataSet->GetData())[3][1], 32.0f);
    // Removing columns affects models when it happens in dataset 1; the same removal in dataset 2
    // must leave them alone.
    EXPECT_EQ(f.project.calls.deleteAllModels, number == 1 ? 1 : 0);
    EXPECT_EQ(f.project.calls.deletePredictionSet, number == 1 ? 1 : 0);
    if (number == 1) {
      EXPECT_EQ(f.project.calls.deletedModelVariables, (std::vector<unsigned long>{f.varIDs[1], f.varIDs[3]}));
    }
  }
}

TEST(DataSetTest, RemovedObservationsKeepDescriptorsOtherDatasetsUse) {
  Fixture f;
  DataSetHolder first(f.Make(1));
  // O2 is a row of both datasets, O1 of the first one alone. Removing both from the first shows
  // the two outcomes side by side.
  NCIntegralVector<unsigned long, 0> shared(1, f.obsIDs[2]);
  NCDataMatrix<float> one(1, 3, 1.0f);
  DataSetHolder second(
      new NCDataSet(&f.project, "Other", 2, &one, &shared, &f.varIDs, "", nullptr, nullptr, false));
  NCIntegralVector<int, -99> rows = Positions({1, 2});
  first->RemoveObservation(&rows, false, false);
  EXPECT_EQ(first->SizeObservations(), 2);
  EXPECT_STREQ(first->GetObservationID(1, 1), "O3");
  const VarObs& list = f.project.observations;
  // The fixture still has the IDs from before the removal, so the descriptors can be looked up. O1
  // is gone because no dataset uses it, while O2 must stay or the second dataset would have a row
  // without a name.
  EXPECT_EQ(list[f.obsIDs[1]], nullptr);
  EXPECT_NE(list[f.obsIDs[2]], nullptr);
}

TEST(DataSetTest, AVetoingListenerKeepsTheDataUnchanged) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  // This listener refuses whatever it hears of, so the calls below must all end without effect.
  DataSetListener listener(true);
  EXPECT_FALSE(dataSet->SetValue(1, 1, 5.0f, false, false));
  NCDataMatrix<float> other(4, 3, 7.0f);
  EXPECT_FALSE(dataSet->SetValues(&other));
  const float column[4] = {1, 2, 3, 4};
  EXPECT_FALSE(dataSet->SetColValues(column, 2));
  dataSet->AddObservations(2);
  NCIntegralVector<unsigned long, 0> newVar(1, AddVariable(f.project, "N"));
  dataSet->AddVariables(&newVar, -1, true);
  NCIntegralVector<int, -99> columns = Positions({1});
  dataSet->RemoveVariable(&columns, false, false);
  // A veto empties the position list just as a declined question does.
  EXPECT_EQ(columns.Size(), 0);
  NCIntegralVector<int, -99> rows = Positions({1});
  dataSet->RemoveObservation(&rows, false, false);
  dataSet->clear();
  EXPECT_EQ(dataSet->SizeObservations(), 4);
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_FLOAT_EQ((*dataSet->GetData())[r][c], 10.0f * r + c);
  // Refused changes are announced as well: 4 for a single cell, 16 for added rows or columns, 32
  // for replaced values and removals. The order of the list follows the order of the calls above.
  EXPECT_EQ(listener.messages, (std::vector<int>{4, 32, 32, 16, 16, 32, 32, 32, 32}));
}

TEST(DataSetTest, ChangesAnnounceAndMarkAsTheyShould) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  DataSetListener listener(false);
  NCDataMatrix<float> other(4, 3, 7.0f);
  f.project.SaveDataSet(dataSet.get());  // what a save would leave behind
  std::string bytes = Write(*dataSet);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(dataSet->IsDirty());
  EXPECT_TRUE(dataSet->SetValues(&other));
  // SetValues announces the change but leaves the changed mark alone, so a caller that wants the
  // new values saved has to see to the mark itself. SetValue, below, does set it.
  EXPECT_FALSE(dataSet->IsDirty());
  EXPECT_FLOAT_EQ((*dataSet->GetData())[4][3], 7.0f);
  EXPECT_TRUE(dataSet->SetValue(3, 2, 1.25f, true, false));
  EXPECT_TRUE(dataSet->IsDirty());
  EXPECT_FLOAT_EQ((*dataSet->GetData())[3][2], 1.25f);
  // The changed cell is kept as IDs and not as positions.
  EXPECT_EQ(dataSet->GetChangedCell().observationID, f.obsIDs[3]);
  EXPECT_EQ(dataSet->GetChangedCell().variableID, f.varIDs[2]);
  EXPECT_EQ(dataSet->GetTrimmedVariables().count(f.varIDs[2]), 1u);
  EXPECT_FALSE(dataSet->SetValue(3, 4, 1.0f, false, false));
  EXPECT_FALSE(dataSet->SetValue(5, 1, 1.0f, false, false));
  // The two calls outside the 4 by 3 table, column 4 and row 5, are turned down before anything is
  // announced, so they add no message here.
  EXPECT_EQ(listener.messages, (std::vector<int>{32, 4}));
  EXPECT_EQ(listener.values, (std::vector<int>{2, 3}));
}

TEST(DataSetTest, ChangingTheFirstDatasetWithModelsAsksFirst) {
  for (int answer : {1, 3}) {
    SCOPED_TRACE(answer);
    Fixture f;
    f.project.numModels = 1;
    ScriptedUserComm* comm = new ScriptedUserComm{answer};
    UserCommScope scope(comm);
    DataSetHolder dataSet(f.Make(1));
    // The last argument asks for the question. Answer 1 goes ahead and costs the models, answer 3
    // leaves both the cell and the models as they are.
    EXPECT_EQ(dataSet->SetValue(1, 2, 0.5f, false, true), answer == 1);
    EXPECT_EQ(comm->QuestionsAsked(), 1u);
    // The default is the refusing answer, so user communication that answers by default cannot
    // delete models.
    EXPECT_EQ(comm->GetEntries()[0].defaultAnswer, 3);
    EXPECT_EQ(f.project.calls.deleteAllModels, answer == 1 ? 1 : 0);
    EXPECT_FLOAT_EQ((*dataSet->GetData())[1][2], answer == 1 ? 0.5f : 12.0f);
  }
}

namespace {

// A listener that adds a question to every change it hears of, or queues a
// preparing operation that throws its code, and queues an operation for
// after the change that counts its runs.
class QuestioningListener : public ConstructDestructMessage {
public:
  enum Mode { Ask, Throw };
  explicit QuestioningListener(Mode mode) : m_mode(mode) {
    // The message numbers are single bits, so one registration covers cell changes, additions, and
    // replacements or removals.
    IWantToKnow(NCDataSet::GetClassID(), this, 4u | 16u | 32u);
  }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    // Without a sync object there is nothing to put a question or an operation on, so such
    // messages are passed over.
    if (message < 4 || wrapper == nullptr || wrapper->sync == nullptr) return;
    if (m_mode == Ask)
      wrapper->sync->AddConditionalMessage("Dependent results will be recomputed.");
    else
      wrapper->sync->QuePreOperation(new Throwing, 1);
    // Queued in both modes. Since it runs after a completed change, a count of 0 tells that the
    // change was stopped.
    wrapper->sync->QuePostOperation(new Counting(afterwards), 1);
  }
  int afterwards = 0;

private:
  struct Throwing : OperationBase {
    void Execute() override { throw 3; }
  };
  struct Counting : OperationBase {
    explicit Counting(int& count) : m_count(count) {}
    void Execute() override { ++m_count; }
    // Refers to the listener's own counter, so the listener must outlive the operations it has
    // queued.
    int& m_count;
  };
  Mode m_mode;
};

}  // namespace

TEST(DataSetTest, SilentUserCommunicationTakesTheDefaultAnswers) {
  Fixture f;
  f.project.numModels = 2;
  UserCommScope scope(new MuteUserComm);
  DataSetHolder dataSet(f.Make(1));
  // The dataset's own questions default to No: nothing changes and the
  // models stay.
  EXPECT_FALSE(dataSet->SetValue(1, 1, 5.0f, false, true));
  NCIntegralVector<int, -99> columns = Positions({2});
  dataSet->RemoveVariable(&columns, true, false);
  EXPECT_EQ(columns.Size(), 0);
  NCIntegralVector<int, -99> rows = Positions({2});
  dataSet->RemoveObservation(&rows, true, false);
  EXPECT_EQ(rows.Size(), 0);
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  EXPECT_EQ(dataSet->SizeObservations(), 4);
  EXPECT_FLOAT_EQ((*dataSet->GetData())[1][1], 11.0f);
  EXPECT_EQ(f.project.calls.deleteAllModels, 0);
  EXPECT_EQ(f.project.numModels, 2);

  // A listener's question defaults to Yes: the change goes on.
  QuestioningListener listener(QuestioningListener::Ask);
  // The last argument is false, so the dataset does not ask its own question although it is number
  // 1 and models exist. The listener's question is the one left to answer.
  EXPECT_TRUE(dataSet->SetValue(1, 1, 5.0f, false, false));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[1][1], 5.0f);
  EXPECT_EQ(listener.afterwards, 1);
}

TEST(DataSetTest, AListenerQuestionAnsweredNoOrAThrowingPreparationVetoes) {
  for (QuestioningListener::Mode mode : {QuestioningListener::Ask, QuestioningListener::Throw}) {
    SCOPED_TRACE(mode);
    Fixture f;
    // One refusal for each of the four changes tried below. In Throw mode none is used up, because
    // no question is ever added.
    ScriptedUserComm* comm = new ScriptedUserComm{3, 3, 3, 3};
    UserCommScope scope(comm);
    DataSetHolder dataSet(f.Make(2));
    ASSERT_FALSE(Write(*dataSet).empty());  // clean, as after a save
    QuestioningListener listener(mode);
    EXPECT_FALSE(dataSet->SetValue(2, 2, 5.0f, false, false));
    NCDataMatrix<float> other(4, 3, 7.0f);
    EXPECT_FALSE(dataSet->SetValues(&other));
    NCIntegralVector<int, -99> columns = Positions({1});
    dataSet->RemoveVariable(&columns, false, false);
    dataSet->RemoveObservationID(1);
    // The mark for rebuilding the batch list must not be set ahead of the veto, or a refused
    // removal would still leave a trace.
    EXPECT_FALSE(dataSet->IsBatchInfoVecDirty());
    EXPECT_EQ(dataSet->SizeVariables(), 3);
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ((*dataSet->GetObsIDs())[r], f.obsIDs[r]);
      for (int c = 1; c <= 3; ++c) EXPECT_FLOAT_EQ((*dataSet->GetData())[r][c], 10.0f * r + c);
    }
    EXPECT_FALSE(dataSet->IsDirty());
    EXPECT_EQ(listener.afterwards, 0);
    // Four changes with one question each in Ask mode; in Throw mode the failing preparation stops
    // the change without involving the user.
    EXPECT_EQ(comm->QuestionsAsked(), mode == QuestioningListener::Ask ? 4u : 0u);
  }
}
