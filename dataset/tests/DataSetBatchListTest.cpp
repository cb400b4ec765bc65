// The batch list of a dataset: rebuilt from its observations when stale,
// shared with other holders, stored into the project's batch import
// settings for the first dataset, and the project-level look-ups of batch
// lists and variable IDs for datasets that are not loaded.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/batch/RUSPData.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/FileProject.h"
#include "dataset/tests/BatchTestSupport.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"

namespace {

constexpr unsigned long kNoID = 0xC271D501ul;

using Holder = datasettest::DataSetHolder;

// A batch project: batch in identifier column 2, phase in column 3, three
// variables and a batch-condition variable.
struct BatchListProject {
  // Datasets made here keep the address of this project, so a test must declare the project before
  // the holder of a dataset. The holder is then destroyed first.
  FileProject project;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<unsigned long, 0> varIDs;
  unsigned long condition = 0;

  explicit BatchListProject(const std::vector<batchtest::Run>& runs) {
    BatchImportSettings settings;
    settings.SetProjectType(BatchImportSettings::ProjectTypeBatch);
    settings.SetBatchID(2);
    settings.SetPhaseID(3);
    project.SetBatchImportSettings(&settings);
    // The observation list has batch and phase columns of its own besides those in the import
    // settings. A rebuild of the batch list follows these: setting the phase column to -1 here
    // alone is enough to leave the phases out.
    project.observations.SetBatchID(2);
    project.observations.SetPhaseID(3);
    obsIDs = batchtest::AddRuns(project.observations, runs);
    // The IDs are read from index 1, so varIDs[1] is X1 and varIDs[3] is X3.
    for (const char* name : {"X1", "X2", "X3"}) varIDs.push_back(AddVariable(name));
    // The condition variable is in the project's list but not in varIDs, so it is no column of the
    // datasets made here.
    condition = AddVariable("Temp");
  }

  unsigned long AddVariable(const char* name) {
    return project.variables
        .Add(new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary), nullptr)
        ->GetUniqueID();
  }

  NCDataSet* Make(int number, const BatchInfoVector* batches) {
    // Every cell starts as 1, which lets a test recognise a value that has been restored.
    NCDataMatrix<float> values(obsIDs.Size(), varIDs.Size(), 1.0f);
    return new NCDataSet(&project, "Batches", number, &values, &obsIDs, &varIDs, "", batches, nullptr, false);
  }
};

// The number of observations is whatever the caller claims. Tests pass counts that disagree with
// the rows, such as 9 for a batch of 3, to show that a rebuild counts anew.
BatchInfo* ConditionBatch(const char* name, int numObs, float condition, bool included = true) {
  BatchInfo* batch = new BatchInfo(name);
  batch->SetNumObs(numObs);
  NCDataVector<float> conditions(1);
  // The vector has one element, at index 1, so the batch fits a list with a single condition
  // variable.
  conditions(1, condition);
  batch->SetBatchConditionValues(&conditions);
  batch->SetIncluded(included);
  return batch;
}

std::vector<std::string> BatchListNames(const BatchInfoVector& list) {
  std::vector<std::string> names;
  for (int b = 0; b < list.size(); ++b) names.push_back(list[b]->GetBatchName().GetString());
  return names;
}

// Phase name and length of each phase of a batch.
std::vector<std::pair<std::string, int>> PhaseLengths(const BatchInfo& batch) {
  std::vector<std::pair<std::string, int>> phases;
  // A batch without a phase list gives an empty result, the same as one with an empty list. Where
  // the difference matters, the list pointer itself has to be checked.
  if (batch.GetClassVector() == nullptr) return phases;
  for (const OvPointer<ClassInfo>& phase : *batch.GetClassVector())
    phases.emplace_back(phase->GetPhaseName().GetString(), phase->GetNumObs());
  return phases;
}

}  // namespace

TEST(DataSetBatchListTest, AStaleListIsRebuiltFromTheObservations) {
  BatchListProject p({{"A", "Heat", 2}, {"A", "Cool", 1}, {"B", "Heat", 2}, {"C", "Cool", 1}});
  // The list as it was before the rows changed: A with its settings, a
  // batch Z whose rows have gone, no B or C.
  BatchInfoVector old;
  old.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, p.condition));
  // A is excluded, has a condition value and claims 9 observations, although the dataset has 3
  // rows of it. The first two must survive the rebuild, the count must not.
  BatchInfo* a = ConditionBatch("A", 9, 7.0f, false);
  auto* aPhases = new BatchInfo::PhaseList;
  ClassInfo* heat = new ClassInfo("Heat");
  heat->SetOriginalName("Heating");
  // Both IDs set on this phase are columns of the dataset, so these settings can be carried over
  // to the rebuilt phase.
  heat->SetYVariableID(p.varIDs[3]);
  heat->SetIncluded(p.varIDs[2], false);
  aPhases->push_back(OvPointer<ClassInfo>(heat));
  ClassInfo* cool = new ClassInfo("Cool");
  const unsigned long gone = 0xABCD0001ul;  // a variable that is no column
  cool->SetYVariableID(gone);
  cool->SetIncluded(gone, false);
  aPhases->push_back(OvPointer<ClassInfo>(cool));
  a->SetClassVectorPtr(aPhases);
  old.push_back(a);
  old.push_back(ConditionBatch("Z", 4, 1.0f));

  Holder dataSet(p.Make(2, &old));
  // A list given at construction counts as current. It is not compared with the rows until it is
  // marked stale.
  EXPECT_FALSE(dataSet->IsBatchInfoVecDirty());
  dataSet->SetBatchInfoVecDirty();
  // The rebuild happens inside this read, which also clears the stale mark. Marking alone changes
  // no batch.
  const BatchInfoVector* list = dataSet->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(dataSet->IsBatchInfoVecDirty());
  EXPECT_TRUE(dataSet->IsDirty());
  // The batches follow the order of the rows. Z has no row left and disappears, while B and C are
  // added.
  EXPECT_EQ(BatchListNames(*list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(list->GetBCVariableIDs().Size(), 1);
  EXPECT_EQ(list->GetBCVariableIDs()[1], p.condition);

  const BatchInfo& newA = *(*list)[0];
  // Two rows of Heat and one of Cool make 3, in place of the claimed 9.
  EXPECT_EQ(newA.GetNumObs(nullptr, true), 3);
  EXPECT_FALSE(newA.IsIncluded());
  EXPECT_FLOAT_EQ((*newA.GetBatchConditionValues())[1], 7.0f);
  EXPECT_EQ(PhaseLengths(newA), (std::vector<std::pair<std::string, int>>{{"Heat", 2}, {"Cool", 1}}));
  const ClassInfo& newHeat = *(*newA.GetClassVector())[0];
  EXPECT_EQ(newHeat.GetOriginalName(), CString("Heating"));
  EXPECT_EQ(newHeat.GetYVariableID(), p.varIDs[3]);
  EXPECT_FALSE(newHeat.IsIncluded(p.varIDs[2]));
  EXPECT_TRUE(newHeat.IsIncluded(p.varIDs[1]));
  // What referred to variables that are no columns is not carried over.
  const ClassInfo& newCool = *(*newA.GetClassVector())[1];
  // A newly made phase shows what an unset Y variable looks like, so the expected value need not
  // be written out.
  EXPECT_EQ(newCool.GetYVariableID(), ClassInfo("x").GetYVariableID());
  EXPECT_EQ(newCool.GetExcludedVariablesVector().Size(), 0);

  // New batches are included and have no condition values yet.
  const BatchInfo& newB = *(*list)[1];
  EXPECT_TRUE(newB.IsIncluded());
  ASSERT_EQ(newB.GetBatchConditionValues()->Size(), 1);
  // The new batch gets one slot for each condition variable of the list, here one, filled with the
  // missing value -99.
  EXPECT_FLOAT_EQ((*newB.GetBatchConditionValues())[1], -99.0f);
  EXPECT_EQ(PhaseLengths(newB), (std::vector<std::pair<std::string, int>>{{"Heat", 2}}));
  EXPECT_EQ(PhaseLengths(*(*list)[2]), (std::vector<std::pair<std::string, int>>{{"Cool", 1}}));

  // Without a phase column the batches get no phase lists.
  p.project.observations.SetPhaseID(-1);
  dataSet->SetBatchInfoVecDirty();
  // The list is fetched again because a rebuild replaces the batches. The references taken above,
  // such as newA, must not be used from here on.
  list = dataSet->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(BatchListNames(*list), (std::vector<std::string>{"A", "B", "C"}));
  // The pointer is tested directly, since an empty phase list would look the same through
  // PhaseLengths.
  for (int b = 0; b < list->size(); ++b) EXPECT_EQ((*list)[b]->GetClassVector(), nullptr);
  // The counts do not depend on phases: A still has its 3 rows.
  EXPECT_EQ((*list)[0]->GetNumObs(), 3);
  EXPECT_EQ((*list)[2]->GetNumObs(), 1);
}

TEST(DataSetBatchListTest, ADatasetWithoutAListIsNotGivenOne) {
  BatchListProject p({{"A", "Heat", 2}, {"B", "Heat", 2}});
  Holder dataSet(p.Make(2, nullptr));
  dataSet->SetBatchInfoVecDirty();
  // The observations name batches A and B, yet the result stays null. A rebuild renews an existing
  // list and does not create one.
  EXPECT_EQ(dataSet->GetBatchInfoVector(), nullptr);
}

TEST(DataSetBatchListTest, OtherHoldersKeepTheOldBatchesAndTheListOutlivesTheDataset) {
  BatchListProject p({{"A", "", 2}, {"B", "", 3}});
  BatchInfoVector old;
  old.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, p.condition));
  old.push_back(ConditionBatch("A", 5, 1.0f));
  old.push_back(ConditionBatch("Gone", 5, 2.0f));
  NCDataSet* dataSet = p.Make(2, &old);
  // The static look-up finds a dataset by its number in this map.
  p.project.dataSets[2] = dataSet;

  OvPointer<BatchInfoVector> shared = NCDataSet::GetBatchInfoVector(&p.project, 2);
  // The look-up leaves the use count at 1, so it gives back any reference it takes and the caller
  // has nothing to release but the list.
  EXPECT_EQ(dataSet->GetUseCount(), 1);
  ASSERT_NE(shared.Get(), nullptr);
  EXPECT_EQ(shared.Get(), dataSet->GetBatchInfoVector());
  // These pointers hold single batches, apart from the list, to show that a rebuild makes new
  // batch objects instead of changing the old ones.
  OvPointer<BatchInfo> oldGone = (*shared)[1];
  OvPointer<BatchInfo> oldA = (*shared)[0];

  dataSet->SetBatchInfoVecDirty();
  // The project's look-up hands out the rebuilt list.
  shared = NCDataSet::GetBatchInfoVector(&p.project, 2);
  ASSERT_NE(shared.Get(), nullptr);
  EXPECT_EQ(BatchListNames(*shared), (std::vector<std::string>{"A", "B"}));
  // The rebuilt A counts its 2 rows, while the old A below still has the 5 it was given.
  EXPECT_EQ((*shared)[0]->GetNumObs(), 2);
  // The batches held before the rebuild live on as they were.
  EXPECT_EQ(oldGone->GetBatchName(), CString("Gone"));
  EXPECT_EQ(oldA->GetNumObs(), 5);
  EXPECT_NE(oldA.Get(), (*shared)[0].Get());

  // The map entry goes first, so that the project is not left with a pointer to a dataset that no
  // longer exists. The next step gives up the last use of the dataset, after which the list lives
  // on through the shared pointer alone.
  p.project.dataSets.clear();
  dataSet->DecrementUseCount();
  ASSERT_EQ(shared->size(), 2);
  EXPECT_EQ((*shared)[1]->GetBatchName(), CString("B"));
  EXPECT_EQ(oldA->GetBatchName(), CString("A"));
}

TEST(DataSetBatchListTest, ABatchListFromTheRecordOfAReducedProject) {
  BatchListProject p({{"A", "", 2}});
  // One stream, numbered 0, holds the record for the whole project. The dataset number is a key
  // inside it, not part of the stream's name.
  const CString recordName = p.project.GetStreamName(NCProjectBase::BatchInfoRecordStream, 0);
  EXPECT_EQ(NCDataSet::GetBatchInfoVector(&p.project, 1).Get(), nullptr);  // no record

  BatchInfoVector kept;
  kept.push_back(ConditionBatch("K1", 3, 1.0f));
  kept.push_back(ConditionBatch("K2", 4, 2.0f));
  RUSPData record(&p.project);
  // The batches are filed under dataset 1, so the look-up for dataset 2 further down must find
  // nothing even though the record can be read.
  record.Add(1, OvPointer<BatchInfoVector>(new BatchInfoVector(kept)), p.obsIDs);
  std::ostringstream out(std::ios::binary);
  ASSERT_TRUE(record.WriteObject(out));
  const std::string bytes = out.str();
  p.project.source.Streams()[recordName.GetString()] = bytes;

  OvPointer<BatchInfoVector> list = NCDataSet::GetBatchInfoVector(&p.project, 1);
  ASSERT_NE(list.Get(), nullptr);
  EXPECT_EQ(BatchListNames(*list), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ((*list)[1]->GetNumObs(), 4);
  EXPECT_EQ(NCDataSet::GetBatchInfoVector(&p.project, 2).Get(), nullptr);

  // A record under another magic text, or cut short, gives nothing.
  std::string wrong = bytes;
  // One changed byte near the start is enough to have the whole record turned down.
  wrong[2] = 'X';
  p.project.source.Streams()[recordName.GetString()] = wrong;
  EXPECT_EQ(NCDataSet::GetBatchInfoVector(&p.project, 1).Get(), nullptr);
  p.project.source.Streams()[recordName.GetString()] = bytes.substr(0, 12);
  EXPECT_EQ(NCDataSet::GetBatchInfoVector(&p.project, 1).Get(), nullptr);

  // A dataset the project has takes precedence over the record.
  Holder dataSet(p.Make(1, nullptr));
  p.project.dataSets[1] = dataSet.get();
  p.project.source.Streams()[recordName.GetString()] = bytes;
  // The dataset in the project has no batch list, so null here shows that the intact record was
  // not used in its place.
  EXPECT_EQ(NCDataSet::GetBatchInfoVector(&p.project, 1).Get(), nullptr);
  EXPECT_EQ(dataSet->GetUseCount(), 1);
  p.project.dataSets.clear();
}

TEST(DataSetBatchListTest, VariableIDsOfADatasetFromTheProjectOrItsStream) {
  BatchListProject p({{"A", "", 2}});
  Holder dataSet(p.Make(2, nullptr));
  NCDataVector<float> aux(2);
  // The score column is added as auxiliary data, so the look-up must still report 3 IDs and not 4.
  dataSet->AddAuxiliaryData(0, "t", &aux, 1, VariableInfo::HierarchicalScore, 0, nullptr);
  p.project.dataSets[2] = dataSet.get();
  const NCIntegralVector<unsigned long, 0> ids = NCDataSet::GetVariableIDs(&p.project, 2);
  ASSERT_EQ(ids.Size(), 3);  // the own columns only
  EXPECT_EQ(ids[3], p.varIDs[3]);
  EXPECT_EQ(dataSet->GetUseCount(), 1);
  p.project.dataSets.clear();

  const CString name = p.project.GetStreamName(NCProjectBase::DataSetVariablesStream, 3);
  EXPECT_EQ(NCDataSet::GetVariableIDs(&p.project, 3).Size(), 0);
  std::ostringstream out(std::ios::binary);
  // The cast selects the binary stream output of the vector's base class, the form in which the
  // look-up expects the IDs.
  out << static_cast<const UStreamBase&>(p.varIDs);
  p.project.source.Streams()[name.GetString()] = out.str();
  const NCIntegralVector<unsigned long, 0> stored = NCDataSet::GetVariableIDs(&p.project, 3);
  ASSERT_EQ(stored.Size(), 3);
  EXPECT_EQ(stored[1], p.varIDs[1]);
  EXPECT_EQ(stored[2], p.varIDs[2]);
  // Two bytes short, the last ID is incomplete. The result is empty and does not contain the two
  // IDs that could still be read.
  p.project.source.Streams()[name.GetString()] = out.str().substr(0, out.str().size() - 2);
  EXPECT_EQ(NCDataSet::GetVariableIDs(&p.project, 3).Size(), 0);
}

TEST(DataSetBatchListTest, ChangingTheIDOfAColumn) {
  BatchListProject p({{"A", "", 2}});
  const unsigned long other = p.AddVariable("Other");
  // The first dataset refuses the change: its column keeps the old ID, it stays unmodified and no
  // prediction set is deleted. Any other number, here 2, takes the new ID and has the prediction
  // set deleted once.
  for (int number : {1, 2}) {
    SCOPED_TRACE(number);
    p.project.calls = MemoryProject::Calls();
    Holder dataSet(p.Make(number, nullptr));
    // Saving clears the modified mark, so that the check after the change tells what ChangeVarID
    // itself did.
    p.project.SaveDataSet(dataSet.get());
    ASSERT_FALSE(dataSet->IsDirty());
    dataSet->ChangeVarID(other, 2);
    EXPECT_EQ((*dataSet->GetVarIDs())[2], number == 1 ? p.varIDs[2] : other);
    EXPECT_EQ(dataSet->IsDirty(), number != 1);
    EXPECT_EQ(p.project.calls.deletePredictionSet, number == 1 ? 0 : 1);
  }
}

TEST(DataSetBatchListTest, AChangedColumnIDKeepsItsTrimRecord) {
  BatchListProject p({{"A", "", 3}});
  const unsigned long other = p.AddVariable("Other");
  Holder dataSet(p.Make(2, nullptr));
  // The cell held 1 from construction. The trimmed value 50 replaces it, and the old value has to
  // be recoverable later.
  ASSERT_TRUE(dataSet->SetValue(2, 2, 50.0f, true, false));
  dataSet->SetTrimValues(2, 50.0f);
  dataSet->ChangeVarID(other, 2);
  NCIntegralVector<int, -99> columns, rows;
  dataSet->GetTrimmedIndex(&columns, &rows);
  // The record still points to row 2 of column 2, so it has followed the column to its new ID.
  ASSERT_EQ(columns.Size(), 1);
  EXPECT_EQ(columns[1], 2);
  EXPECT_EQ(rows[1], 2);
  // The reset must bring back the 1 from before trimming. A record left under the old ID would not
  // be found for this column.
  ASSERT_TRUE(dataSet->ResetDatasetFromTrimming(false, 2));
  EXPECT_FLOAT_EQ((*dataSet->GetData())[2][2], 1.0f);
}

TEST(DataSetBatchListTest, SettingTheListOfTheFirstDatasetUpdatesTheProjectSettings) {
  for (int number : {1, 2}) {
    SCOPED_TRACE(number);
    // A new project is made in each pass, because the settings stored for dataset 1 would
    // otherwise still be there when dataset 2 is checked.
    BatchListProject p({{"A", "", 2}, {"B", "", 2}});
    Holder dataSet(p.Make(number, nullptr));
    p.project.SaveDataSet(dataSet.get());
    // The stale mark is set first to show that a new list clears it. Left standing, it would have
    // the next read rebuild the list just set.
    dataSet->SetBatchInfoVecDirty();
    BatchInfoVector list;
    list.push_back(ConditionBatch("A", 2, 1.0f));
    list.push_back(ConditionBatch("B", 2, 2.0f, false));
    dataSet->SetBatchInfoVector(&list);
    EXPECT_TRUE(dataSet->IsDirty());
    EXPECT_FALSE(dataSet->IsBatchInfoVecDirty());
    // The dataset keeps a copy of its own.
    ASSERT_NE(dataSet->GetBatchInfoVector(), nullptr);
    EXPECT_NE(dataSet->GetBatchInfoVector(), &list);
    // Adding to the caller's list afterwards must not reach the dataset, which still has 2
    // batches.
    list.push_back(ConditionBatch("C", 1, 3.0f));
    EXPECT_EQ(dataSet->GetBatchInfoVector()->size(), 2);

    const NCStringVector* names = p.project.GetBatchImportSettings()->GetBatchNames();
    if (number == 1) {
      ASSERT_EQ(names->Size(), 2);
      EXPECT_EQ((*names)[1], CString("A"));
      // B is excluded in the list but its name is stored in the settings all the same.
      EXPECT_EQ((*names)[2], CString("B"));
    } else {
      EXPECT_EQ(names->Size(), 0);
    }

    // Null drops the list.
    dataSet->SetBatchInfoVecDirty();
    // The mark is cleared here too, so a later read does not try to rebuild a list that has been
    // dropped.
    dataSet->SetBatchInfoVector(nullptr);
    EXPECT_EQ(dataSet->GetBatchInfoVector(), nullptr);
    EXPECT_FALSE(dataSet->IsBatchInfoVecDirty());
  }
}

TEST(DataSetBatchListTest, ARebuildOfTheFirstDatasetReachesTheProjectSettings) {
  BatchListProject p({{"A", "", 2}, {"B", "", 2}});
  BatchInfoVector old;
  // The list knows only A while the rows also have B, so the name B can reach the settings only
  // through the rebuild.
  old.push_back(ConditionBatch("A", 2, 1.0f));
  Holder dataSet(p.Make(1, &old));
  dataSet->SetBatchInfoVecDirty();
  // This read does the work of the test: it triggers the rebuild, which then stores the names. The
  // settings must not be looked at before it.
  ASSERT_NE(dataSet->GetBatchInfoVector(), nullptr);
  const NCStringVector* names = p.project.GetBatchImportSettings()->GetBatchNames();
  ASSERT_EQ(names->Size(), 2);
  EXPECT_EQ((*names)[2], CString("B"));
}
