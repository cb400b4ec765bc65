// Re-creating a batch-level project after a batch was excluded: a new
// model fitted without the batch, and a new batch-level project without
// its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "importspec/batchlevel/UpdateBatchLevel.h"
#include "importspec/tests/BatchLevelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using batchleveltest::ColumnNames;
using batchleveltest::RowNames;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Excludes batch B3 from an existing batch-level project through UpdateBatchLevel::Update, then
// checks the models added to the observation level and the content of the new project. SetUp
// builds the first level from the base fixture's fitted phase models; each test then calls Update
// once, without a target or with secondTarget. New models are found by position, after the model
// count taken before the call. Both levels are released before the base class removes the project
// on disk, and the stream sources are declared ahead of the holds so that they outlive them.
class BatchLevelUpdateTest : public batchleveltest::BatchLevelProjectFixture {
protected:
  void SetUp() override {
    // A fatal failure in the base only returns from the base, so it is checked here before its
    // project and models are used.
    ASSERT_NO_FATAL_FAILURE(BatchLevelProjectFixture::SetUp());
    CreateBatchLevelComponents components;
    SelectModels(components, &firstTarget);
    components.InitialiseFromModels(true);
    CreateBatchLevel builder(project.Get(), &components);
    level = ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
  }

  void TearDown() override {
    updated = ProjectHold();
    level = ProjectHold();
    BatchLevelProjectFixture::TearDown();
  }

  // Gives -1 when there is no workset, which can't equal an expected count. The use obtained from
  // GetWSSpec is given back once the size is read.
  int WorksetObservations(int number) const {
    const WorksetSpec* spec = project->GetWSSpec(number);
    if (spec == nullptr) return -1;
    const int size = spec->SizeObservations();
    spec->DecrementUseCount();
    return size;
  }

  MemoryStreamSource firstTarget, secondTarget;
  ProjectHold level, updated;
};

TEST_F(BatchLevelUpdateTest, WithoutTargetOnlyTheNewModelsAreMade) {
  const int models = project->GetNumModels();
  // No batch is called "Unknown"; the counts below drop B3 alone, so such a name must have no
  // effect.
  updated = ProjectHold(UpdateBatchLevel::Update({CString("B3"), CString("Unknown")}, project.Get(), level.Get(),
                                                 nullptr, {}));
  EXPECT_EQ(updated.Get(), nullptr);
  // The phase models form one group: the group is copied, one new model per
  // phase, each without the batch.
  ASSERT_EQ(project->GetNumModels(), models + 2);
  for (int k = 1; k <= 2; ++k) {
    // Position models + k must hold the model of phase k, so the order of the new models is
    // checked too.
    const int added = project->GetModelNumber(models + k);
    // The phase's observations of every batch but B3.
    int without = 0;
    // Heat has 50 rows, 4 of them in B3, which leaves 46; Cool has 35, also 4 in B3, which leaves
    // 31.
    for (const batchleveltest::ScriptedRow& row : batchleveltest::ScriptedRows())
      without += row.phase == k && row.batch != 3 ? 1 : 0;
    EXPECT_EQ(WorksetObservations(added), without) << added;
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(added));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->batchModel);
    EXPECT_EQ(info->classOrPhase, k);
    EXPECT_EQ(info->batchLevelProjectIDs.Size(), 0);
  }
}

TEST_F(BatchLevelUpdateTest, TheNewProjectHasNoRowForTheExcludedBatch) {
  const int models = project->GetNumModels();
  updated = ProjectHold(UpdateBatchLevel::Update({CString("B3")}, project.Get(), level.Get(), &secondTarget, {}));
  ASSERT_NE(updated.Get(), nullptr);
  ASSERT_EQ(project->GetNumModels(), models + 2);

  DataSetHold data(updated->GetDataSet(1));
  ASSERT_NE(data.Get(), nullptr);
  EXPECT_EQ(std::string(data->GetName().GetString()), "Batches");
  const std::vector<std::string> rows = RowNames(*updated, *data);
  // The rows keep the batch order of the observation level, with B10 last and not after B1 as in a
  // text sort.
  EXPECT_EQ(rows, (std::vector<std::string>{"B1", "B2", "B4", "B5", "B6", "B7", "B8", "B9", "B10"}));
  // The new models run the recipes of the old ones.
  DataSetHold old(level->GetDataSet(1));
  const std::vector<std::string> names = ColumnNames(*updated, *data);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[1], "Duration_Heat");
  EXPECT_EQ(names[2], "EndPoint_Heat");
  // rfind from position 0 tests for a prefix; whatever follows it in the name is left open.
  EXPECT_EQ(names[3].rfind("t[1]_Heat_", 0), 0u) << names[3];
  EXPECT_NE(std::find(names.begin(), names.end(), "Duration_Cool"), names.end());
  for (int k = 1; k <= 2; ++k) {
    const int added = project->GetModelNumber(models + k);
    EXPECT_GT(project->GetNumComponents(added), 0) << added;
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(added));
    // The size is asserted first because the entry at index 1 is read next.
    ASSERT_EQ(info->batchLevelProjectIDs.Size(), 1);
    EXPECT_EQ(info->batchLevelProjectIDs[1], updated->GetProjectID());
  }
  EXPECT_EQ(updated->GetNumObservationLevelModels(), 2);
}

}  // namespace
