// Batch conditions carried from an upper-level project down to its
// observation-level project when a merge gives the upper level's primary
// dataset new variables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/UserCommScope.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;

// The skip message has its own caption; the success and failure messages both use "Add Batch
// Conditions". A test can therefore tell a skip from the others by caption alone.
const char* const kSkippedCaption = "Adding Batch Conditions";
const char* const kAddedText = "The new variables have been added as batch conditions in the observation level project.";

// An observation-level project with batches B1, B2 and B4 and the batch
// condition Lot, and its upper-level project whose dataset 1 holds one row
// per batch B1, B2, B3.
class BatchConditionsTest : public ::testing::Test {
protected:
  // Gives each project a batch the other lacks: B3 exists only in the upper level, B4 only in the
  // lower. Propagation thus has to match batches by name, not by position. The ASSERTs stop the
  // setup at the first project or dataset that could not be created.
  void SetUp() override {
    lower = projecttest::CreatedProject(lowerSource);
    upper = projecttest::CreatedProject(upperSource);
    ASSERT_NE(lower.Get(), nullptr);
    ASSERT_NE(upper.Get(), nullptr);
    // Undone by RemoveProject in TearDown.
    lower->AddProject();

    DataSetHold measured = projecttest::CreateBatchDataSet(
        *lower, "Measured",
        {{"o1", "B1", nullptr}, {"o2", "B1", nullptr}, {"o3", "B2", nullptr}, {"o4", "B4", nullptr}}, {"X1"});
    ASSERT_NE(measured.Get(), nullptr);
    // Lot gets 11, 12 and 14 for B1, B2 and B4. The tests merge other numbers for Lot, so an
    // overwritten value would show. The ID returned is kept to check that Lot stays the first
    // condition.
    lotID = projecttest::SetLotBatches(*lower, *measured, {{"B1", 2, 11}, {"B2", 1, 12}, {"B4", 1, 14}});
    // Leaves the project without unsaved changes, which
    // OnlyExistingConditionsAddNothingAndSaveNothing relies on when it looks at IsDirty.
    ASSERT_TRUE(lower->Save());

    auto perBatch = projecttest::SimpleParts("Batches", {"Yield"}, {"B1", "B2", "B3"});
    DataSetHold primary(upper->CreateDataset(perBatch.get(), false));
    ASSERT_NE(primary.Get(), nullptr);
    // The connection is made by project ID together with a path, so the ID must be taken from the
    // lower project that is open here.
    upper->SetConnectedProjectPathAndID(lower->GetProjectID(), "Lower.otp", 0);
    ASSERT_TRUE(upper->IsUpperLevel());
  }

  // GoogleTest runs TearDown even after a fatal failure in SetUp, so the lower project may never
  // have been created.
  void TearDown() override {
    if (lower.Get() != nullptr) lower->RemoveProject();
  }

  // Merges the columns, one value per batch B1, B2, B3, into dataset number
  // of the upper-level project.
  void MergeIntoUpper(int number, const std::vector<projecttest::Column>& columns,
                      const std::vector<std::vector<float>>& values) {
    // The outer index of values is the batch and the inner one the column: {{70, 5}, {71, 6}, {72,
    // 7}} for Temp and Lot gives B1 a Temp of 70 and a Lot of 5.
    auto parts = projecttest::Parts("Conditions", columns, {{CString("B1")}, {CString("B2")}, {CString("B3")}}, values);
    DataSetHold target(upper->GetDataSet(number));
    ASSERT_NE(target.Get(), nullptr);
    target->Merge(parts.get());
  }

  // The batch information is reached through the dataset, so the hold is stored in the fixture
  // instead of a local that would end with this call. Each call replaces that hold, so fetch the
  // pointer again rather than keep one from an earlier call. Null when dataset 1 cannot be had.
  const BatchInfoVector* LowerBatches() {
    lowerPrimary = DataSetHold(lower->GetDataSet(1));
    return lowerPrimary.Get() != nullptr ? lowerPrimary->GetBatchInfoVector() : nullptr;
  }

  // Takes two steps: the name gives an entry under user ID 1, and that entry's unique ID then
  // selects the variable. An unknown name gives null, which the failure test uses as proof that
  // nothing was added.
  const VariableInfo* LowerVariable(const char* name) const {
    const VarObsInfo* found = lower->GetVariables()->GetInfosByUserID(1)->GetInfo(name);
    return found != nullptr ? (*lower->GetVariables())[found->GetUniqueID()] : nullptr;
  }

  // Keeps the order in which the messages were given, since tests index into the result. It holds
  // pointers to the entries, not copies, so use it only while user and its entries remain.
  static std::vector<const ScriptedUserComm::Entry*> Informs(const ScriptedUserComm& user) {
    std::vector<const ScriptedUserComm::Entry*> informs;
    for (const ScriptedUserComm::Entry& entry : user.GetEntries())
      if (entry.kind == ScriptedUserComm::Entry::Inform) informs.push_back(&entry);
    return informs;
  }

  // Members are destroyed in reverse order: the dataset hold goes first, then the projects, and
  // last the sources they were created on.
  MemoryStreamSource lowerSource, upperSource;
  ProjectHold lower, upper;
  DataSetHold lowerPrimary;
  unsigned long lotID = 0;
};

TEST_F(BatchConditionsTest, NewVariablesBecomeBatchConditionsAndExistingOnesAreSkipped) {
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Temp is new to the lower project while Lot already exists there, so one merge covers both
  // paths.
  MergeIntoUpper(1, {{"Temp", {}}, {"Lot", {}}}, {{70, 5}, {71, 6}, {72, 7}});

  const VariableInfo* temp = LowerVariable("Temp");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->GetVariableType(), VariableInfo::BatchCondition);
  EXPECT_FALSE(temp->IsQualitative());
  const BatchInfoVector* batches = LowerBatches();
  ASSERT_NE(batches, nullptr);
  // Positions count from 1 and a new condition goes after the existing ones: Lot stays at 1 and
  // Temp takes 2. ConditionValues lists the values in the same order.
  ASSERT_EQ(batches->GetBCVariableIDs().Size(), 2);
  EXPECT_EQ(batches->GetBCVariableIDs()[1], lotID);
  EXPECT_EQ(batches->GetBCVariableIDs()[2], temp->GetUniqueID());
  // Lot keeps its values; B4 has no row in the upper level.
  EXPECT_EQ(projecttest::ConditionValues(*batches, "B1"), (std::vector<float>{11, 70}));
  EXPECT_EQ(projecttest::ConditionValues(*batches, "B2"), (std::vector<float>{12, 71}));
  EXPECT_EQ(projecttest::ConditionValues(*batches, "B4"), (std::vector<float>{14, -99}));

  // The order matters: the message about skipped variables comes before the one about added
  // variables.
  const auto informs = Informs(*user);
  ASSERT_EQ(informs.size(), 2u);
  EXPECT_EQ(std::string(informs[0]->text.GetString()),
            "The following variables already exists as batch conditions in the observation level project.\nLot\n"
            "The existing batch conditions where kept.");
  EXPECT_STREQ(informs[0]->caption.GetString(), kSkippedCaption);
  EXPECT_EQ(informs[0]->messageId, 0u);
  EXPECT_STREQ(informs[1]->text.GetString(), kAddedText);
  EXPECT_STREQ(informs[1]->caption.GetString(), "Add Batch Conditions");
  EXPECT_EQ(informs[1]->messageId, 7326535u);
  // The merge itself went through in the upper level.
  DataSetHold upperPrimary(upper->GetDataSet(1));
  // Yield, Temp and Lot: skipping Lot as a batch condition does not keep it out of the upper
  // level's own dataset.
  EXPECT_EQ(upperPrimary->SizeVariables(), 3);
}

TEST_F(BatchConditionsTest, TheObservationLevelProjectKeepsTheNewConditionsOnDisk) {
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  MergeIntoUpper(1, {{"Temp", {}}}, {{70}, {71}, {72}});
  lowerPrimary = DataSetHold();

  // The test never saves the lower project after the merge, and SetUp saved it before Temp
  // existed. Finding Temp in a project opened from the same source therefore shows that the
  // propagation did the saving.
  ProjectHold reopened = projecttest::OpenedProject(lowerSource);
  ASSERT_NE(reopened.Get(), nullptr);
  const VarObsInfo* temp = reopened->GetVariables()->GetInfosByUserID(1)->GetInfo("Temp");
  ASSERT_NE(temp, nullptr);
  DataSetHold primary(reopened->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  const BatchInfoVector* batches = primary->GetBatchInfoVector();
  ASSERT_NE(batches, nullptr);
  ASSERT_EQ(batches->GetBCVariableIDs().Size(), 2);
  EXPECT_EQ(batches->GetBCVariableIDs()[2], temp->GetUniqueID());
  EXPECT_EQ(projecttest::ConditionValues(*batches, "B2"), (std::vector<float>{12, 71}));
}

TEST_F(BatchConditionsTest, MergesThatAreNotIntoTheUpperLevelsPrimaryDatasetPropagateNothing) {
  auto others = projecttest::SimpleParts("Others", {"Yield"}, {"B1", "B2", "B3"});
  ASSERT_NE(DataSetHold(upper->CreateDataset(others.get(), false)).Get(), nullptr);
  struct Case {
    const char* what;
    int dataSet;
    bool connected;
  };
  // The disconnected case must stay last, because it clears the connection in the shared upper
  // project and nothing restores it for a later case.
  const Case cases[] = {{"dataset 2", 2, true}, {"no observation-level project", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.connected) upper->SetConnectedProjectPathAndID(0, nullptr, 0);
    // A new recorder for each case, so messages from one cannot be counted in the next.
    auto* user = new ScriptedUserComm;
    datasettest::UserCommScope scope(user);
    const unsigned long variablesBefore = lower->GetVariables()->GetNumberOfVarObs();
    MergeIntoUpper(c.dataSet, {{"Temp", {}}}, {{70}, {71}, {72}});
    EXPECT_EQ(lower->GetVariables()->GetNumberOfVarObs(), variablesBefore);
    EXPECT_TRUE(user->GetEntries().empty());
    // Lot alone, as set up.
    EXPECT_EQ(LowerBatches()->GetBCVariableIDs().Size(), 1);
  }
}

TEST_F(BatchConditionsTest, OnlyExistingConditionsAddNothingAndSaveNothing) {
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Checked first so that the same check after the merge says something about the merge.
  ASSERT_FALSE(lower->IsDirty());
  MergeIntoUpper(1, {{"Lot", {}}}, {{5}, {6}, {7}});
  const auto informs = Informs(*user);
  ASSERT_EQ(informs.size(), 1u);
  EXPECT_STREQ(informs[0]->caption.GetString(), kSkippedCaption);
  EXPECT_FALSE(lower->IsDirty());
  EXPECT_EQ(projecttest::ConditionValues(*LowerBatches(), "B1"), (std::vector<float>{11}));
}

TEST_F(BatchConditionsTest, AQualitativeOrYVariableKeepsItsKind) {
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Built here and not through MergeIntoUpper because Purity has to be made a Y variable before
  // the merge. Grade's values are setting numbers counted from 1, so the 2 for B1 means "high".
  auto parts = projecttest::Parts("Conditions", {{"Grade", {"low", "high"}}, {"Purity", {}}},
                                  {{CString("B1")}, {CString("B2")}, {CString("B3")}}, {{2, 0.5f}, {1, 0.6f}, {2, 0.7f}});
  (*parts->variables)[1]->SetVariableBlock(VariableInfo::YIncluded);
  DataSetHold target(upper->GetDataSet(1));
  target->Merge(parts.get());

  // The cast gives null both for a variable that was not added and for one that lost its
  // qualitative kind.
  const auto* grade = dynamic_cast<const QualitativeVariableInfo*>(LowerVariable("Grade"));
  ASSERT_NE(grade, nullptr);
  ASSERT_EQ(grade->SizeSettings(), 2);
  EXPECT_STREQ(grade->GetSettingName(1), "low");
  EXPECT_STREQ(grade->GetSettingName(2), "high");
  EXPECT_EQ(grade->GetVariableType(), VariableInfo::BatchCondition);
  const VariableInfo* purity = LowerVariable("Purity");
  ASSERT_NE(purity, nullptr);
  EXPECT_EQ(purity->GetVariableBlock(), VariableInfo::YIncluded);
  // Lot first, then the new conditions in merge order: 11, setting 2 of Grade, and a Purity of
  // 0.5.
  EXPECT_EQ(projecttest::ConditionValues(*LowerBatches(), "B1"), (std::vector<float>{11, 2, 0.5f}));
}

TEST_F(BatchConditionsTest, AMissingObservationLevelProjectIsReportedAndTheMergeStays) {
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Replaces the connection made in SetUp with an ID that neither project here is expected to
  // have. The lower project stays open, so the test can also see that it was left alone.
  upper->SetConnectedProjectPathAndID(4242u, "Gone.otp", 0);
  MergeIntoUpper(1, {{"Temp", {}}}, {{70}, {71}, {72}});

  const auto informs = Informs(*user);
  ASSERT_EQ(informs.size(), 1u);
  const std::string text = informs[0]->text.GetString();
  // A search from the end that may only match at position 0 is a prefix test. The rest of the text
  // is checked just for the reported error, which names the project without its file extension.
  EXPECT_EQ(text.rfind("The batch condition variables could not be added to the observation level project.\n", 0), 0u);
  EXPECT_NE(text.find("Reported error: The project Gone could not be found."), std::string::npos);
  EXPECT_STREQ(informs[0]->caption.GetString(), "Add Batch Conditions");
  EXPECT_EQ(informs[0]->messageId, 0u);
  EXPECT_EQ(LowerVariable("Temp"), nullptr);
  DataSetHold upperPrimary(upper->GetDataSet(1));
  // Yield and Temp: the failed propagation does not undo the merge.
  EXPECT_EQ(upperPrimary->SizeVariables(), 2);
}

}  // namespace
