// Datasets added to an observation level that has a batch-level project:
// their batch-level counterparts, named after them, built from each source
// model's stored recipe on predictions for the new observations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "importspec/tests/BatchLevelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"

namespace {

using batchleveltest::ColumnNames;
using batchleveltest::ColumnOf;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

class BatchLevelSecondaryTest : public batchleveltest::BatchLevelProjectFixture {
protected:
  // The batch-level project, its primary dataset named primaryName.
  // coolOnly: of the "Cool" model alone.
  void CreateLevel(const char* primaryName = "BatchLevel", bool coolOnly = false) {
    CreateBatchLevelComponents components;
    SelectModels(components, &target);
    if (coolOnly) {
      components.models.front()->DecrementUseCount();
      components.models.erase(components.models.begin());
    }
    components.InitialiseFromModels(true);
    components.datasetName = primaryName;
    CreateBatchLevel builder(project.Get(), &components);
    level = ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
  }

  // The batch-level dataset of observation-level dataset number, made as
  // the import does: an empty record, no name.
  void AddSecondary(int number, const char* name = nullptr, std::size_t models = 2) {
    CreateBatchLevelComponents components;
    CreateBatchLevel builder(project.Get(), level.Get(), &components);
    EXPECT_EQ(components.models.size(), models);
    builder.CreateBatchLevelSecondaryDataset(number, name, false);
    lastName = components.datasetName.GetString();
  }

  void TearDown() override {
    level = ProjectHold();
    BatchLevelProjectFixture::TearDown();
  }

  MemoryStreamSource target;
  ProjectHold level;
  std::string lastName;
};

TEST_F(BatchLevelSecondaryTest, TheNewDatasetIsPredictedWithTheStoredRecipes) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel());
  int number = 0;
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "Run7", &number));
  ASSERT_NO_FATAL_FAILURE(AddSecondary(number));
  EXPECT_EQ(lastName, "Run7");
  ASSERT_EQ(level->GetDataSetNames().size(), 2u);
  DataSetHold primary(level->GetDataSet(1));
  DataSetHold added(level->GetDataSet(2));
  ASSERT_NE(added.Get(), nullptr);
  EXPECT_EQ(std::string(added->GetName().GetString()), "Run7");
  const std::vector<std::string> names = ColumnNames(*level, *added);
  EXPECT_EQ(names, ColumnNames(*level, *primary));
  const NCDataMatrix<float>& values = *added->GetData();
  ASSERT_EQ(values.SizeRows(), 3);
  // B2 and B5 hold the data the models were fitted on.
  const int batchOf[] = {2, 5};
  for (int r = 1; r <= 2; ++r)
    for (std::size_t j = 1; j <= names.size(); ++j)
      EXPECT_NEAR(values[r][static_cast<int>(j)], (*primary->GetData())[batchOf[r - 1]][static_cast<int>(j)], 2e-3)
          << names[j - 1];
  // B7 has no "Cool" rows: the fill values.
  const NCDataVector<float>& grid = *phaseModels[1]->GetBatchAligner()->GetTimeMaturityVector();
  EXPECT_EQ(values[3][ColumnOf(names, "Duration_Cool")], static_cast<float>(grid.Size()));
  EXPECT_EQ(values[3][ColumnOf(names, "EndPoint_Cool")], grid[grid.Size()]);
}

// The rows of a dataset whose batch list leaves a batch out, or lists the
// batches in another order than the data hold them, are found by batch,
// not by the place of the batch in the data: every batch with rows in a
// model's phase gets its row, and only those.
class BatchLevelSecondaryListTest : public BatchLevelSecondaryTest {
protected:
  // Run7 (B2, B5, B7 in its data and its list) added with the list made
  // by list from its own, turned into a batch-level dataset of a level of
  // both models or of the "Cool" model alone; its rows must be those of
  // batches, each as it was fitted in the phases Run7 holds of it (only
  // "Heat" for B7).
  void Check(bool coolOnly, const std::function<void(const BatchInfoVector&, BatchInfoVector&)>& list,
             const std::vector<int>& batches) {
    ASSERT_NO_FATAL_FAILURE(CreateLevel("BatchLevel", coolOnly));
    int number = 0;
    ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "Run7", &number));
    {
      DataSetHold run7(project->GetDataSet(number));
      ASSERT_NE(run7.Get(), nullptr);
      const BatchInfoVector& stored = *run7->GetBatchInfoVector();
      ASSERT_EQ(std::string(stored[0]->GetBatchName().GetString()), "B2");
      BatchInfoVector changed;
      list(stored, changed);
      const_cast<NCDataSet*>(run7.Get())->SetBatchInfoVector(&changed);
    }
    ASSERT_NO_FATAL_FAILURE(AddSecondary(number, nullptr, coolOnly ? 1u : 2u));
    DataSetHold added(level->GetDataSet(2));
    ASSERT_NE(added.Get(), nullptr);
    const NCDataMatrix<float>& values = *added->GetData();
    ASSERT_EQ(values.SizeRows(), static_cast<int>(batches.size()));
    DataSetHold primary(level->GetDataSet(1));
    const std::vector<std::string> names = ColumnNames(*level, *added);
    for (std::size_t r = 1; r <= batches.size(); ++r) {
      const int b = batches[r - 1];
      for (std::size_t j = 1; j <= names.size(); ++j)
        if (b != 7 || names[j - 1].find("Heat") != std::string::npos) {
          EXPECT_NEAR(values[static_cast<int>(r)][static_cast<int>(j)], (*primary->GetData())[b][static_cast<int>(j)],
                      2e-3)
              << names[j - 1] << " B" << b;
        }
    }
  }
};

TEST_F(BatchLevelSecondaryListTest, ABatchLeftOutOfTheListLeavesTheLaterBatchesTheirRows) {
  Check(false,
        [](const BatchInfoVector& from, BatchInfoVector& to) {
          to = from;
          to[0]->SetIncluded(false);
        },
        {5, 7});
}

// B7 has no "Cool" rows: a level of the "Cool" model has rows of B2 and B5.
TEST_F(BatchLevelSecondaryListTest, AListInAnotherOrderThanTheDataGivesTheRowsOfItsBatches) {
  Check(true,
        [](const BatchInfoVector& from, BatchInfoVector& to) {
          for (int k : {2, 0, 1}) to.push_back(new BatchInfo(*from[k]));
          to.SetBCVariableIDs(from.GetBCVariableIDs());
        },
        {2, 5});
}

TEST_F(BatchLevelSecondaryTest, ADefaultNameTakenAlreadyGetsTheNextFreeNumber) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel("Run7"));
  int run7 = 0, digits = 0;
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "Run7", &run7));
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "3", &digits));
  ASSERT_NO_FATAL_FAILURE(AddSecondary(run7));
  EXPECT_EQ(lastName, "Run2");
  ASSERT_NO_FATAL_FAILURE(AddSecondary(run7));
  EXPECT_EQ(lastName, "Run3");
  // A name of digits only: the next number no dataset has.
  ASSERT_NO_FATAL_FAILURE(AddSecondary(digits));
  EXPECT_EQ(lastName, "3");
  ASSERT_NO_FATAL_FAILURE(AddSecondary(digits));
  EXPECT_EQ(lastName, "2");
  ASSERT_NO_FATAL_FAILURE(AddSecondary(digits));
  EXPECT_EQ(lastName, "4");
  // A name given by the caller stands.
  ASSERT_NO_FATAL_FAILURE(AddSecondary(run7, "Given"));
  EXPECT_EQ(lastName, "Given");
  std::vector<std::string> names;
  for (const CString& name : level->GetDataSetNames()) names.emplace_back(name.GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"Run7", "Run2", "Run3", "3", "2", "4", "Given"}));
}

TEST_F(BatchLevelSecondaryTest, AModelWithoutRecipeForTheProjectAddsNoColumns) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel());
  {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumbers[1]));
    ASSERT_EQ(info->batchLevelCreationInfos.size(), 1u);
    info->batchLevelCreationInfos[0] = CreateBatchLevelInfo();
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
  int number = 0;
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "Run7", &number));
  ASSERT_NO_FATAL_FAILURE(AddSecondary(number));
  DataSetHold added(level->GetDataSet(2));
  const std::vector<std::string> names = ColumnNames(*level, *added);
  EXPECT_GT(ColumnOf(names, "Duration_Heat"), 0);
  for (const std::string& name : names) EXPECT_EQ(name.find("Cool"), std::string::npos) << name;
}

TEST_F(BatchLevelSecondaryTest, RecipeVariablesOfTheBatchLevelAreRegenerated) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel());
  // "Twice" = 2 x Duration_Heat (variable 2) on the batch level's dataset 1.
  {
    DataSetHold primary(level->GetDataSet(1));
    ASSERT_EQ(ColumnNames(*level, *primary)[1], "Duration_Heat");
    auto* twice = new QuantitativeVariableInfo(CString("Twice"), CString("v2*2"), -1, -1, VariableInfo::Ordinary);
    NCIntegralVector<unsigned long, 0> ids;
    ids.push_back(level->GetVariables()->Add(twice, nullptr)->GetUniqueID());
    primary->AddVariables(&ids, -1, false);
    const int column = primary->SizeVariables();
    for (int r = 1; r <= primary->SizeObservations(); ++r)
      primary->SetValue(r, column, 2 * (*primary->GetData())[r][2], false, false);
  }
  int number = 0;
  ASSERT_NO_FATAL_FAILURE(batchleveltest::AddRun7(*project, conditionID, "Run7", &number));
  ASSERT_NO_FATAL_FAILURE(AddSecondary(number));
  DataSetHold added(level->GetDataSet(2));
  ASSERT_NE(added.Get(), nullptr);
  const std::vector<std::string> names = ColumnNames(*level, *added);
  const int twice = ColumnOf(names, "Twice");
  ASSERT_GT(twice, 0);
  const int duration = ColumnOf(names, "Duration_Heat");
  for (int r = 1; r <= added->SizeObservations(); ++r)
    EXPECT_FLOAT_EQ((*added->GetData())[r][twice], 2 * (*added->GetData())[r][duration]) << r;
}

TEST_F(BatchLevelSecondaryTest, ThePredictionSetGetsItsBatchLevelDataset) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel());
  {
    CreateBatchLevelComponents components;
    components.datasetName = "Predicted";
    CreateBatchLevel builder(project.Get(), level.Get(), &components);
    builder.ExecutePredictionSet();
  }
  ASSERT_EQ(level->GetDataSetNames().size(), 2u);
  DataSetHold primary(level->GetDataSet(1));
  DataSetHold predicted(level->GetDataSet(2));
  ASSERT_NE(predicted.Get(), nullptr);
  EXPECT_EQ(std::string(predicted->GetName().GetString()), "Predicted");
  // The prediction set is dataset 1: every batch predicted as fitted.
  const std::vector<std::string> names = ColumnNames(*level, *predicted);
  ASSERT_EQ(names, ColumnNames(*level, *primary));
  ASSERT_EQ(predicted->SizeObservations(), batchleveltest::kBatches);
  for (int b = 1; b <= batchleveltest::kBatches; ++b)
    for (std::size_t j = 1; j <= names.size(); ++j)
      EXPECT_NEAR((*predicted->GetData())[b][static_cast<int>(j)], (*primary->GetData())[b][static_cast<int>(j)], 2e-3)
          << names[j - 1] << " B" << b;
}

TEST_F(BatchLevelSecondaryTest, ADatasetNumberTheObservationLevelLacksIsRefused) {
  ASSERT_NO_FATAL_FAILURE(CreateLevel());
  EXPECT_EQ(Message([this] { AddSecondary(9); }), "The observation level project has no dataset 9 to convert.");
  EXPECT_EQ(level->GetDataSetNames().size(), 1u);
}

}  // namespace
