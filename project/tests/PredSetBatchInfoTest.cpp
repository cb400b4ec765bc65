// The batch information of a prediction set: taken over from the dataset
// a whole batch comes from, built from the rows' identifiers otherwise,
// rebuilt after changes, and grown batch by batch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/predset/NCPredSet.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"

namespace {

using projecttest::BatchRow;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using BatchInfoSetHold = OvPointer<NCPredSet, MemberFuncDeleter<NCPredSet>>;

// One batch as the tests compare it: name, length, phases as name and
// length, condition values.
struct BatchSummary {
  std::string name;
  int length;
  std::vector<std::pair<std::string, int>> phases;
  std::vector<float> conditions;
  bool operator==(const BatchSummary&) const = default;
};

std::ostream& operator<<(std::ostream& os, const BatchSummary& batch) {
  os << batch.name << " (" << batch.length << ") phases";
  for (const auto& [name, length] : batch.phases) os << ' ' << name << ':' << length;
  os << " conditions";
  for (float value : batch.conditions) os << ' ' << value;
  return os;
}

std::vector<BatchSummary> Summaries(const BatchInfoVector* list) {
  std::vector<BatchSummary> batches;
  if (list == nullptr) return batches;
  for (const OvPointer<BatchInfo>& batch : *list) {
    BatchSummary summary{batch->GetBatchName().GetString(), batch->GetNumObs(nullptr, true), {}, {}};
    if (const BatchInfo::PhaseList* phases = batch->GetClassVector())
      for (const OvPointer<ClassInfo>& phase : *phases)
        summary.phases.emplace_back(phase->GetPhaseName().GetString(), phase->GetNumObs());
    for (float value : *batch->GetBatchConditionValues()) summary.conditions.push_back(value);
    batches.push_back(summary);
  }
  return batches;
}

class PredSetBatchInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    project = projecttest::CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
  }

  // Dataset 1 with batches B1 (2 rows) and B2 (3 rows) and the batch
  // condition Lot; B2 is excluded, so that a copy is told from a rebuild.
  void MakeMeasuredBatches(const char* phase1 = nullptr, const char* phase2 = nullptr) {
    primary = projecttest::CreateBatchDataSet(*project, "Measured",
                                              {{"o1", "B1", phase1},
                                               {"o2", "B1", phase1},
                                               {"o3", "B2", phase1},
                                               {"o4", "B2", phase2},
                                               {"o5", "B2", phase2}},
                                              {"X1", "X2"});
    ASSERT_NE(primary.Get(), nullptr);
    auto* lot = new QuantitativeVariableInfo(CString("Lot"), CString(), -1, -1, VariableInfo::BatchCondition);
    const unsigned long lotID = project->GetVariables()->Add(lot, nullptr)->GetUniqueID();
    BatchInfoVector batches;
    batches.push_back(projecttest::MakeBatch("B1", 2, {11}));
    BatchInfo* second = projecttest::MakeBatch("B2", 3, {12});
    second->SetIncluded(false);
    batches.push_back(second);
    batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, lotID));
    primary->SetBatchInfoVector(&batches);
  }

  // An observation of the project's list named name in batch batch.
  unsigned long OwnObservation(const char* name, const char* batch, const char* phase = nullptr) {
    std::vector<CString> ids{CString(name), CString(batch)};
    if (phase != nullptr) ids.emplace_back(phase);
    return project->GetObservations()->Add(new ObservationInfo(ids), nullptr)->GetUniqueID();
  }

  NCIntegralVector<unsigned long, 0> Columns() const { return primary->GetVariableIDs(-1); }

  MemoryStreamSource source;
  ProjectHold project;
  DataSetHold primary;
};

TEST_F(PredSetBatchInfoTest, WholeBatchesOfADatasetAreTakenOverAndOthersBuiltFromTheRows) {
  MakeMeasuredBatches();
  BatchInfoSetHold set(new NCPredSet(primary.Get(), project.Get()));
  const std::vector<BatchSummary> fromDataset{{"B1", 2, {}, {11}}, {"B2", 3, {}, {12}}};
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()), fromDataset);
  EXPECT_FALSE(set->GetBatchInfoVector()->GetBatchInfo(CString("B2"))->IsIncluded());

  // An own row joins B2, and a batch of own rows follows: both are built
  // from the rows, with one phase and the conditions unknown.
  const NCDataVector<float> values(2, 1.0f);
  set->AddObservation(6, OwnObservation("q1", "B2"), &values, nullptr, 0);
  set->AddObservation(7, OwnObservation("q2", "B9"), &values, nullptr, 0);
  set->AddObservation(8, OwnObservation("q3", "B9"), &values, nullptr, 0);
  const std::vector<BatchSummary> mixed{{"B1", 2, {}, {11}},
                                        {"B2", 4, {{"Phase", 4}}, {-99}},
                                        {"B9", 2, {{"Phase", 2}}, {-99}}};
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()), mixed);
  EXPECT_TRUE(set->GetBatchInfoVector()->GetBatchInfo(CString("B2"))->IsIncluded());
}

TEST_F(PredSetBatchInfoTest, ASetSavedAsADatasetTakesItsBatchesRenamedLikeTheRows) {
  MakeMeasuredBatches();
  BatchInfoSetHold set(new NCPredSet(primary.Get(), project.Get()));
  const NCDataVector<float> values(2, 1.0f);
  set->AddObservation(6, OwnObservation("q1", "B9"), &values, nullptr, 0);
  set->AddObservation(7, OwnObservation("q2", "B9"), &values, nullptr, 0);
  const int number = set->SaveAsDataSet("Saved");
  ASSERT_GT(number, 1);
  DataSetHold saved(project->GetDataSet(number));
  ASSERT_NE(saved.Get(), nullptr);
  // The batches keep their lengths and conditions under the new names (the
  // batch of own rows unknown ones); the dataset rebuilds its list from its
  // rows, and a project without a phase column gives dataset batches no
  // phases.
  EXPECT_EQ(Summaries(saved->GetBatchInfoVector()),
            (std::vector<BatchSummary>{{"P_B1", 2, {}, {11}}, {"P_B2", 3, {}, {12}}, {"P_B9", 2, {}, {-99}}}));
}

TEST_F(PredSetBatchInfoTest, ABatchOfAnotherDatasetComesFromThatDataset) {
  MakeMeasuredBatches();
  auto parts = projecttest::Parts("Later", {{"X1", {}}, {"X2", {}}},
                                  {{CString("p1"), CString("B3")}, {CString("p2"), CString("B3")}}, {{1, 2}, {3, 4}});
  DataSetHold later(project->CreateDataset(parts.get(), false));
  ASSERT_NE(later.Get(), nullptr);
  ASSERT_EQ(later->GetNumber(), 2);
  BatchInfoVector batches;
  batches.push_back(projecttest::MakeBatch("B3", 2, {33}));
  batches.SetBCVariableIDs(primary->GetBatchInfoVector()->GetBCVariableIDs());
  later->SetBatchInfoVector(&batches);

  BatchInfoSetHold set(new NCPredSet(later.Get(), project.Get()));
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()), (std::vector<BatchSummary>{{"B3", 2, {}, {33}}}));
  // A batch the dataset does not know is built from the rows.
  set->SetObservationID(1, 2, "B4");
  set->SetObservationID(2, 2, "B4");
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()), (std::vector<BatchSummary>{{"B4", 2, {{"Phase", 2}}, {}}}));
}

TEST_F(PredSetBatchInfoTest, OwnRowsWithAPhaseColumnGetOnePhasePerRunOfRows) {
  MakeMeasuredBatches("Start", "End");
  const NCIntegralVector<unsigned long, 0> columns = Columns();
  BatchInfoSetHold set(new NCPredSet(project.Get(), &columns));
  const struct {
    const char* name;
    const char* batch;
    const char* phase;
  } rows[] = {{"r1", "C1", "Start"}, {"r2", "C1", "Start"}, {"r3", "C1", "End"}, {"r4", "C2", "Start"}};
  for (const auto& row : rows)
    set->AddObservation(set->SizeObservations() + 1, OwnObservation(row.name, row.batch, row.phase), nullptr, nullptr, 0);
  const std::vector<BatchSummary> expected{{"C1", 3, {{"Start", 2}, {"End", 1}}, {}}, {"C2", 1, {{"Start", 1}}, {}}};
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()), expected);
}

TEST_F(PredSetBatchInfoTest, TheInformationIsKeptUntilTheRowsChange) {
  MakeMeasuredBatches();
  BatchInfoSetHold set(new NCPredSet(primary.Get(), project.Get()));
  const BatchInfoVector* first = set->GetBatchInfoVector();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(set->GetBatchInfoVector(), first);
  set->RemoveObservation(1);
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()),
            (std::vector<BatchSummary>{{"B1", 1, {{"Phase", 1}}, {-99}}, {"B2", 3, {}, {12}}}));

  // Without rows nothing is built; without batches there is no information.
  const NCIntegralVector<unsigned long, 0> columns = Columns();
  BatchInfoSetHold empty(new NCPredSet(project.Get(), &columns));
  EXPECT_EQ(empty->GetBatchInfoVector(), nullptr);
  EXPECT_EQ(empty->GetNewBCVariableNames(), nullptr);
  project->GetObservations()->SetBatchID(0);
  EXPECT_EQ(set->GetBatchInfoVector(), nullptr);
}

TEST_F(PredSetBatchInfoTest, BatchesAreAppendedWithTheirInformation) {
  MakeMeasuredBatches();
  BatchInfoSetHold set(new NCPredSet(primary.Get(), project.Get()));
  set->SetDirty(false);
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(OwnObservation("n1", "B7"));
  ids.push_back(OwnObservation("n2", "B7"));
  NCDataMatrix<float> values(2, 3, 0.0f);
  values(1, 1, 1.0f);
  values(1, 3, 3.0f);
  values(2, 1, 4.0f);
  values(2, 3, 6.0f);
  // Column 1 of the set takes column 3 of the values; column 2 has none.
  NCIntegralVector<int, -99> map;
  map.push_back(3);
  map.push_back(0);
  set->AppendBatch(ids, values, projecttest::MakeBatch("B7", 2, {77}), &map, 0);

  EXPECT_FALSE(set->IsDirty());
  ASSERT_EQ(set->SizeObservations(), 7);
  EXPECT_EQ((*set->GetData())[6][1], 3.0f);
  EXPECT_EQ((*set->GetData())[7][1], 6.0f);
  EXPECT_EQ((*set->GetData())[7][2], -99.0f);
  EXPECT_EQ(set->GetDSSource(7), 0);
  EXPECT_EQ(Summaries(set->GetBatchInfoVector()),
            (std::vector<BatchSummary>{{"B1", 2, {}, {11}}, {"B2", 3, {}, {12}}, {"B7", 2, {}, {77}}}));

  // A batch of the same name is replaced; another name is refused.
  EXPECT_TRUE(set->UpdateBatchInfo(projecttest::MakeBatch("B1", 2, {21})));
  std::unique_ptr<BatchInfo> unknown(projecttest::MakeBatch("B8", 1, {}));
  EXPECT_FALSE(set->UpdateBatchInfo(unknown.get()));
  EXPECT_EQ(projecttest::ConditionValues(*set->GetBatchInfoVector(), "B1"), (std::vector<float>{21}));

  // IDs and value rows that do not pair up change nothing.
  const NCIntegralVector<unsigned long, 0> one(1, OwnObservation("n3", "B8"));
  std::unique_ptr<BatchInfo> refused(projecttest::MakeBatch("B8", 1, {}));
  EXPECT_THROW(set->AppendBatch(one, values, refused.get(), nullptr, 0), NCError);
  EXPECT_EQ(set->SizeObservations(), 7);
}

TEST_F(PredSetBatchInfoTest, NewBatchConditionNamesComeFromTheInformation) {
  MakeMeasuredBatches();
  BatchInfoSetHold set(new NCPredSet(primary.Get(), project.Get()));
  std::unique_ptr<NCStringVector> names(set->GetNewBCVariableNames());
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Size(), 1);
  EXPECT_STREQ((*names)[1].GetString(), "Lot");
}

}  // namespace
