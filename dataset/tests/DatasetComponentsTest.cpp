// Bundles of dataset parts and the pruning of excluded batches and phases
// before a bundle becomes a dataset: which rows go, that data and
// observation list stay aligned, and what the batch and phase lists say
// afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/components/ConditionalDeleteBatchAndPhase.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// The two identifiers that pruning matches against the batch and phase lists. An empty text stands
// for a row without that identifier.
struct Row {
  const char* batch;
  const char* phase;
};

// A bundle whose observation n has the identifiers "O<n>", batch and phase;
// column 1 holds n, column 2 is missing on every odd row, so the rows that
// stay and the missing counts show what was removed.
void Fill(DatasetComponents& c, const std::vector<Row>& rows, int batchID, int phaseID) {
  const int n = static_cast<int>(rows.size());
  // Every cell starts as missing (-99) and the loop fills in the rest. Six rows therefore leave
  // three missing cells, all in column 2.
  c.data = new NCDataMatrix<float>(n, 2, -99.0f);
  c.observations = new std::vector<ObservationInfo*>();
  for (int i = 1; i <= n; ++i) {
    c.data->operator()(i, 1, static_cast<float>(i));
    if (i % 2 == 0) c.data->operator()(i, 2, 1.0f);
    const Row& row = rows[static_cast<std::size_t>(i - 1)];
    // The order of the texts sets the identifier numbers: 1 is "O<n>", 2 the batch and 3 the
    // phase. That is why the tests pass 2 and 3 as batchID and phaseID, and 0 where the bundle has
    // no such identifier.
    c.observations->push_back(
        new ObservationInfo(std::vector<CString>{CString(("O" + std::to_string(i)).c_str()), row.batch, row.phase}));
  }
  c.batchImportSettings = new BatchImportSettings();
  c.batchImportSettings->SetBatchID(batchID);
  c.batchImportSettings->SetPhaseID(phaseID);
}

// With a new name the phase stands for a renaming: its rows still carry the first name, and
// newName is what they should carry afterwards. Callers wrap the returned pointer in an OvPointer.
ClassInfo* Phase(const char* name, int count, bool included = true, const char* newName = nullptr) {
  auto* phase = new ClassInfo(name);
  phase->SetNumObs(count);
  phase->SetIncluded(included);
  if (newName != nullptr) phase->SetPhaseName(newName);
  return phase;
}

// Without phases the batch gets no phase list at all, rather than an empty one, so GetClassVector
// can return null. Tests that pass phases leave the batch's own count at 0 and put the counts on
// the phases.
BatchInfo* Batch(const char* name, int count, bool included, std::vector<ClassInfo*> phases = {}) {
  auto* batch = new BatchInfo(name);
  batch->SetNumObs(count);
  batch->SetIncluded(included);
  if (!phases.empty()) {
    auto* list = new BatchInfo::PhaseList();
    for (ClassInfo* phase : phases) list->push_back(OvPointer<ClassInfo>(phase));
    batch->SetClassVectorPtr(list);
  }
  return batch;
}

// Column 1 still holds the original row number after pruning, so this gives the surviving rows in
// their present order.
std::vector<int> RemainingRows(const DatasetComponents& c) {
  std::vector<int> rows;
  for (int i = 1; i <= c.data->SizeRows(); ++i) rows.push_back(static_cast<int>((*c.data)[i][1]));
  return rows;
}

// The observation list must describe the same rows as the data.
void ExpectAligned(const DatasetComponents& c) {
  // An assertion that stops the check, because the loop indexes the observation list by data row
  // and would run past the end of a shorter list.
  ASSERT_EQ(static_cast<int>(c.observations->size()), c.data->SizeRows());
  int missing = 0;
  for (int i = 1; i <= c.data->SizeRows(); ++i) {
    const int original = static_cast<int>((*c.data)[i][1]);
    EXPECT_EQ(std::string((*c.observations)[static_cast<std::size_t>(i - 1)]->GetUserID(1)),
              "O" + std::to_string(original));
    // The expected count is rebuilt from the surviving odd rows. With rows 1, 2, 3, 4, 8, 9, 10,
    // 11 and 12 left, it is 4 (rows 1, 3, 9 and 11).
    if (original % 2 == 1) ++missing;
  }
  // Column 1 has no missing cells, so the column count and the count for the whole matrix must
  // agree. Both would be wrong if rows were removed without updating the stored counts.
  EXPECT_EQ(c.data->GetColumnMisVal(2), missing);
  EXPECT_EQ(c.data->GetNumMisVal(), missing);
}

std::vector<std::string> BatchNames(const BatchInfoVector& batches) {
  std::vector<std::string> names;
  for (const auto& batch : batches) names.push_back(batch->GetBatchName().str());
  return names;
}

// A batch without a phase list gives an empty result.
std::vector<std::string> PhaseNames(const BatchInfo& batch) {
  std::vector<std::string> names;
  if (batch.GetClassVector() != nullptr)
    for (const auto& phase : *batch.GetClassVector()) names.push_back(phase->GetPhaseName().str());
  return names;
}

std::vector<std::string> Identifiers(const DatasetComponents& c, int number) {
  std::vector<std::string> ids;
  for (const ObservationInfo* info : *c.observations) ids.push_back(info->GetUserID(number));
  return ids;
}

// ---------------------------------------------------------------------------
// Batches

TEST(DatasetComponentsBatches, ExcludedBatchesAndPhasesLoseTheirRows) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<BatchInfo*> batches;
    std::vector<int> remaining;
    std::vector<std::string> batchesLeft;
  };
  std::vector<Case> cases;
  // Rows 5 to 7 belong to B2. The rows of B3 move up behind row 4 and must keep their identifiers.
  cases.push_back({"an excluded batch between included ones",
                   {{"B1", ""}, {"B1", ""}, {"B1", ""}, {"B1", ""}, {"B2", ""}, {"B2", ""}, {"B2", ""},
                    {"B3", ""}, {"B3", ""}, {"B3", ""}, {"B3", ""}, {"B3", ""}},
                   {Batch("B1", 4, true), Batch("B2", 3, false), Batch("B3", 5, true)},
                   {1, 2, 3, 4, 8, 9, 10, 11, 12},
                   {"B1", "B3"}});
  // BX claims three rows but none carries its name. If its count were used up from row 3 on, rows
  // 3 to 5 would go and take the first row of B3 along. Only rows 3 and 4 of B2 may go, yet both
  // excluded batches leave the list.
  cases.push_back({"an excluded batch that no row carries is passed over",
                   {{"B1", ""}, {"B1", ""}, {"B2", ""}, {"B2", ""}, {"B3", ""}, {"B3", ""}},
                   {Batch("B1", 2, true), Batch("BX", 3, false), Batch("B2", 2, false), Batch("B3", 2, true)},
                   {1, 2, 5, 6},
                   {"B1", "B3"}});
  // B1 itself is marked as included, but with both phases excluded nothing of it remains, so it
  // must leave the batch list and not stay behind as an empty batch.
  cases.push_back({"a batch whose phases are all excluded goes as a whole",
                   {{"B1", "P1"}, {"B1", "P2"}, {"B2", "P1"}, {"B2", "P2"}},
                   {Batch("B1", 0, true, {Phase("P1", 1, false), Phase("P2", 1, false)}),
                    Batch("B2", 0, true, {Phase("P1", 1), Phase("P2", 1)})},
                   {3, 4},
                   {"B2"}});
  // B2 claims 50 rows where the data has only two left, so removal has to end at row 4.
  cases.push_back({"stored counts beyond the data stop at the last row",
                   {{"B1", ""}, {"B1", ""}, {"B2", ""}, {"B2", ""}},
                   {Batch("B1", 2, true), Batch("B2", 50, false)},
                   {1, 2},
                   {"B1"}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatasetComponents bundle;
    Fill(bundle, c.rows, 2, 3);
    bundle.batchInfo = new BatchInfoVector();
    for (BatchInfo* batch : c.batches) bundle.batchInfo->push_back(batch);
    // The condition variable IDs belong to the whole batch list, not to one batch. Removing
    // batches must leave both in place and in order; the index 2 in the last check is the second
    // one, counted from 1.
    NCIntegralVector<unsigned long, 0> conditions(2, 0);
    conditions(1) = 17;
    conditions(2) = 19;
    bundle.batchInfo->SetBCVariableIDs(conditions);

    // Pruning works in place through the pointer, so the bundle itself is checked afterwards.
    ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
    EXPECT_EQ(RemainingRows(bundle), c.remaining);
    ExpectAligned(bundle);
    EXPECT_EQ(BatchNames(*bundle.batchInfo), c.batchesLeft);
    ASSERT_EQ(bundle.batchInfo->GetBCVariableIDs().size(), 2);
    EXPECT_EQ(bundle.batchInfo->GetBCVariableIDs()[2], 19u);
  }
}

TEST(DatasetComponentsBatches, AnExcludedPhaseInsideAnIncludedBatch) {
  DatasetComponents bundle;
  Fill(bundle,
       {{"B1", "P1"}, {"B1", "P1"}, {"B1", "P2"}, {"B1", "P2"}, {"B1", "P3"}, {"B1", "P3"}, {"B2", "P1"},
        {"B2", "P2"}, {"B2", "P3"}},
       2, 3);
  bundle.batchInfo = new BatchInfoVector();
  // P2 is excluded separately in each batch. It covers rows 3 and 4 in B1 but only row 8 in B2, so
  // the search has to start anew within each batch's rows. Each batch also drops P2 from its own
  // phase list.
  bundle.batchInfo->push_back(Batch("B1", 0, true, {Phase("P1", 2), Phase("P2", 2, false), Phase("P3", 2)}));
  bundle.batchInfo->push_back(Batch("B2", 0, true, {Phase("P1", 1), Phase("P2", 1, false), Phase("P3", 1)}));

  ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
  EXPECT_EQ(RemainingRows(bundle), (std::vector<int>{1, 2, 5, 6, 7, 9}));
  ExpectAligned(bundle);
  ASSERT_EQ(bundle.batchInfo->size(), 2);
  EXPECT_EQ(PhaseNames(*(*bundle.batchInfo)[0]), (std::vector<std::string>{"P1", "P3"}));
  EXPECT_EQ(PhaseNames(*(*bundle.batchInfo)[1]), (std::vector<std::string>{"P1", "P3"}));
}

TEST(DatasetComponentsBatches, AnExcludedPhaseIsFoundByTheNameItsRowsCarry) {
  // The phase was renamed before it was excluded; its rows still carry the
  // name the data came with.
  DatasetComponents bundle;
  Fill(bundle, {{"B1", "Heat"}, {"B1", "Cool"}, {"B1", "Cool"}}, 2, 3);
  bundle.batchInfo = new BatchInfoVector();
  // Searching for "Cooling" would match no row and leave rows 2 and 3 in the data. The original
  // name "Cool" is the one to look for.
  bundle.batchInfo->push_back(Batch("B1", 0, true, {Phase("Heat", 1), Phase("Cool", 2, false, "Cooling")}));
  ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
  EXPECT_EQ(RemainingRows(bundle), (std::vector<int>{1}));
  ExpectAligned(bundle);
}

// ---------------------------------------------------------------------------
// Phases

TEST(DatasetComponentsPhases, ExcludedPhasesWithoutBatchesLoseEveryRow) {
  DatasetComponents bundle;
  // Cool sits in rows 2, 4 and 5. Without batches the rows of a phase need not be adjacent, so
  // every row has to be looked at instead of one run of three. The batch identifier is 0 and no
  // batch list is set.
  Fill(bundle, {{"", "Heat"}, {"", "Cool"}, {"", "Heat"}, {"", "Cool"}, {"", "Cool"}, {"", "Hold"}}, 0, 3);
  bundle.phases = new DatasetComponents::PhaseList();
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("Heat", 2)));
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("Cool", 3, false)));
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("Hold", 1)));

  ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
  EXPECT_EQ(RemainingRows(bundle), (std::vector<int>{1, 3, 6}));
  ExpectAligned(bundle);
  EXPECT_EQ(Identifiers(bundle, 3), (std::vector<std::string>{"Heat", "Heat", "Hold"}));
}

TEST(DatasetComponentsPhases, RenamingMergesPhasesAndKeepsTheFirstIncluded) {
  DatasetComponents bundle;
  Fill(bundle, {{"", "A1"}, {"", "A2"}, {"", "B"}, {"", "A2"}}, 0, 3);
  bundle.phases = new DatasetComponents::PhaseList();
  // A1 and A2 become "A" and "a", which count as one phase because case is ignored. The rows still
  // receive each new name exactly as written.
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("A1", 1, true, "A")));
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("A2", 2, true, "a")));
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("B", 1)));

  ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
  EXPECT_EQ(RemainingRows(bundle), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Identifiers(bundle, 3), (std::vector<std::string>{"A", "a", "B", "a"}));
  EXPECT_TRUE((*bundle.phases)[0]->IsIncluded());
  // The second of the merged phases is marked as excluded only to keep the phase from being listed
  // twice. Its rows 2 and 4 stay, so this mark must not lead to their removal.
  EXPECT_FALSE((*bundle.phases)[1]->IsIncluded());
  EXPECT_TRUE((*bundle.phases)[2]->IsIncluded());
}

TEST(DatasetComponentsPhases, NamesThatDifferOnlyInCaseAreNotRenamings) {
  DatasetComponents bundle;
  Fill(bundle, {{"B1", "heat"}, {"B1", "cool"}}, 2, 3);
  bundle.phases = new DatasetComponents::PhaseList();
  // The new names differ from the old ones only in case, so the identifiers keep their original
  // spelling. There is also no batch list here although a batch identifier is set, and pruning has
  // to cope with that.
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("heat", 1, true, "Heat")));
  bundle.phases->push_back(OvPointer<ClassInfo>(Phase("cool", 1, true, "COOL")));
  ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
  EXPECT_EQ(Identifiers(bundle, 3), (std::vector<std::string>{"heat", "cool"}));
}

TEST(DatasetComponentsPhases, BundlesThatCannotBePrunedSafelyAreLeftAlone) {
  struct Case {
    const char* name;
    int batchID, phaseID;
    bool dropObservation;
  };
  // In the first case no identifier tells which batch or phase a row belongs to. In the second,
  // three rows face two observations, so removing by position could not keep both in step.
  const Case cases[] = {
      {"neither batches nor phases", 0, 0, false},
      {"fewer observations than rows", 2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatasetComponents bundle;
    Fill(bundle, {{"B1", "P"}, {"B2", "Q"}, {"B2", "Q"}}, c.batchID, c.phaseID);
    if (c.dropObservation) {
      // The vector holds plain pointers, so the object is deleted before its entry is removed;
      // pop_back alone would leak it.
      delete bundle.observations->back();
      bundle.observations->pop_back();
    }
    bundle.batchInfo = new BatchInfoVector();
    bundle.batchInfo->push_back(Batch("B1", 1, true));
    // B2 and Q are excluded and match rows 2 and 3, so any pruning would show in the rows and in
    // the size of the batch list. Only the data is read back, as the alignment check cannot hold
    // with one observation too few.
    bundle.batchInfo->push_back(Batch("B2", 2, false));
    bundle.phases = new DatasetComponents::PhaseList();
    bundle.phases->push_back(OvPointer<ClassInfo>(Phase("P", 1)));
    bundle.phases->push_back(OvPointer<ClassInfo>(Phase("Q", 2, false)));
    ConditionalDeleteBatchAndPhase(&bundle).UpdateDataAccordingToBatchAndPhaseInfo();
    EXPECT_EQ(RemainingRows(bundle), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bundle.batchInfo->size(), 2);
  }
}

// ---------------------------------------------------------------------------
// The bundle itself

TEST(DatasetComponentsBundle, StartsEmptyAndDeletesWhatItHolds) {
  {
    // This bundle is destroyed at the end of the block, which also runs its destructor with
    // nothing filled in.
    DatasetComponents empty;
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_TRUE(empty.name.IsEmpty());
    EXPECT_TRUE(empty.subtractLocalCentering);
    EXPECT_FALSE(empty.variableIDsGiven);
    EXPECT_FALSE(empty.observationIDsGiven);
  }
  DatasetComponents bundle;
  Fill(bundle, {{"B1", "P"}}, 2, 3);
  // Nearly every pointer member is filled, so that the destructor has something to release when
  // the test ends, beside the parts deleted by hand below.
  bundle.variables = new std::vector<VariableInfo*>{new QuantitativeVariableInfo(), new QuantitativeVariableInfo()};
  bundle.batchConditionVariables = new std::vector<VariableInfo*>{new QuantitativeVariableInfo()};
  bundle.variableIDLabels = new std::vector<std::string>{"Primary ID"};
  bundle.observationIDLabels = new std::vector<std::string>{"Primary ID", "Batch", "Phase"};
  bundle.batchInfo = new BatchInfoVector();
  bundle.phases = new DatasetComponents::PhaseList{OvPointer<ClassInfo>(Phase("P", 1))};
  bundle.localCentering = new LocalCenteringInfo(-1, true);
  bundle.name = "Imported";

  // Deleting must also set the pointer to null. The second call and the destructor both come after
  // it, and a pointer left in place would be deleted twice.
  bundle.DeleteVariables();
  EXPECT_EQ(bundle.variables, nullptr);
  bundle.DeleteVariables();  // again: nothing to do
  bundle.DeleteBatchConditionVariables();
  EXPECT_EQ(bundle.batchConditionVariables, nullptr);
  bundle.DeleteObservations();
  EXPECT_EQ(bundle.observations, nullptr);
}

}  // namespace
