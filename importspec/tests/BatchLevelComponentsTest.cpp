// The selection record of a batch-level dataset: the variables no source
// model uses and the default recipes.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "importspec/tests/BatchLevelTestSupport.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"

namespace {

using batchleveltest::BatchLevelProjectFixture;

class BatchLevelComponentsTest : public BatchLevelProjectFixture {};

TEST_F(BatchLevelComponentsTest, ThePhaseModelsAreBatchModelsOfTheirPhases) {
  ASSERT_EQ(modelNumbers.size(), 2u);
  const char* names[] = {"Heat", "Cool"};
  for (int p = 0; p < 2; ++p) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumbers[static_cast<std::size_t>(p)]));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->batchModel);
    // The loop counts from 0 and phases from 1, so the model at index 0 must carry phase 1, which
    // is "Heat".
    EXPECT_EQ(info->classOrPhase, p + 1);
    EXPECT_EQ(std::string(ModelUtilities::GetPhaseName(project.Get(), info.get()).GetString()), names[p]);
    EXPECT_EQ(phaseModels[static_cast<std::size_t>(p)]->GetComponents(), batchleveltest::kComponents);
    EXPECT_EQ(phaseModels[static_cast<std::size_t>(p)]->GetBatchIndexes().Size(), batchleveltest::kBatches);
  }
}

}  // namespace

namespace {

// Reduces a recipe to its component types in order. Comparing the results checks the sequence and
// leaves masks and indexes to checks of their own.
std::vector<BatchLevelComponent::EType> Types(const CreateBatchLevelInfo& recipe) {
  std::vector<BatchLevelComponent::EType> types;
  for (const BatchLevelComponent& component : recipe.GetComponents()) types.push_back(component.GetType());
  return types;
}

TEST_F(BatchLevelComponentsTest, EveryModelListsTheVariablesNoModelUses) {
  CreateBatchLevelComponents components;
  SelectModels(components, nullptr);
  components.InitAvailableExcludedVariables();
  // There is one list per selected model, even though both lists hold the same variable.
  ASSERT_EQ(components.availableExcludedVariables.size(), 2u);
  // Maturity, X1, X2, X3 are used; Spare (position 5) is not.
  for (const auto* list : components.availableExcludedVariables)
    EXPECT_EQ(std::vector<int>(list->begin(), list->end()), std::vector<int>{5});
}

// One record goes through all the calls, which shows that a new default replaces the earlier
// recipes instead of adding to them: the size stays 2. Duration and end point lead each default,
// and the requested type comes third.
TEST_F(BatchLevelComponentsTest, DefaultRecipesPerRequestedType) {
  CreateBatchLevelComponents components;
  SelectModels(components, nullptr);
  using T = BatchLevelComponent;
  components.InitialiseFromModels(true);
  ASSERT_EQ(components.levelInfos.size(), 2u);
  for (const CreateBatchLevelInfo& recipe : components.levelInfos)
    EXPECT_EQ(Types(recipe), (std::vector<T::EType>{T::Duration, T::EndPoint, T::Scores}));

  // A requested mask of 0 selects the default, read back as 20; a mask given explicitly, such as
  // the 255 below, is kept.
  components.InitDefaultUpperLevelProject(T::Summary, false, 0);
  ASSERT_EQ(components.levelInfos.size(), 2u);
  EXPECT_EQ(Types(components.levelInfos[0]), (std::vector<T::EType>{T::Duration, T::EndPoint, T::Summary}));
  EXPECT_EQ(components.levelInfos[0].GetComponents()[2].GetSummaryMask(), 20);

  components.InitDefaultUpperLevelProject(T::Summary, false, 255);
  EXPECT_EQ(components.levelInfos[1].GetComponents()[2].GetSummaryMask(), 255);

  // The true flag adds a fourth component for the excluded variables, whose index of -1 names no
  // single variable.
  components.InitDefaultUpperLevelProject(T::Scores, true, 0);
  EXPECT_EQ(Types(components.levelInfos[1]),
            (std::vector<T::EType>{T::Duration, T::EndPoint, T::Scores, T::RawDataExcluded}));
  EXPECT_EQ(components.levelInfos[1].GetComponents()[3].GetIndex(), -1);

  // The requested type is appended without a look at what is there already, so Duration appears
  // twice.
  components.InitDefaultUpperLevelProject(T::Duration, false, 0);
  EXPECT_EQ(Types(components.levelInfos[0]), (std::vector<T::EType>{T::Duration, T::EndPoint, T::Duration}));
}

TEST_F(BatchLevelComponentsTest, TheRecordReleasesTheModelUsesItHolds) {
  // The fixture holds uses of its own, so the test compares with the count found here rather than
  // with a fixed number.
  const int before = phaseModels[0]->GetUseCount();
  {
    // The inner block ends the life of the record before the last check, which is what gives the
    // use back.
    CreateBatchLevelComponents components;
    SelectModels(components, nullptr);
    EXPECT_EQ(phaseModels[0]->GetUseCount(), before + 1);
  }
  EXPECT_EQ(phaseModels[0]->GetUseCount(), before);
  // The record releases its uses when it is destroyed. A memberwise copy would release the same
  // uses a second time, so copying has to stay impossible at compile time.
  static_assert(!std::is_copy_constructible_v<CreateBatchLevelComponents>);
  static_assert(!std::is_copy_assignable_v<CreateBatchLevelComponents>);
}

// Needs no project, hence the plain TEST: the record is empty and the call must raise an error
// instead of producing an empty recipe list.
TEST(BatchLevelComponentsWithoutModels, AreRefusedWithAnError) {
  CreateBatchLevelComponents components;
  EXPECT_EQ(projecttest::RaisedText([&] { components.InitialiseFromModels(true); }),
            "Internal Error: the batch level components have no source model.");
}

}  // namespace
