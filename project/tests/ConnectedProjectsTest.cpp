// Links between connected projects: what a batch-level project keeps of its
// observation-level project, and the per-model lists of batch-level
// projects an observation-level project keeps, renamed, copied and dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Exercises the links between an observation-level project and its batch-level projects, from both
// ends. MakeObservationLevel builds the lower end: a dataset, two models and one listed
// batch-level project. The tests of renaming, copying and dropping call it first, change the links
// through the project and then fetch the model's record again with Record. The tests of the upper
// end need no models and set their link directly with SetConnectedProjectPathAndID.
class ConnectedProjectsTest : public projecttest::ProjectInFileTest {
protected:
  ConnectedProjectsTest() : ProjectInFileTest("oz-connected", "Connected.otp") {}

  // Dataset 1 and two models; the project made an observation-level
  // project whose model 1 lists batch-level project 77 ("Upper.otp").
  void MakeObservationLevel() {
    // Rows (A, B) are (1,1), (2,4), (3,4), (4,1), (5,0) and (6,1), so B is not a multiple of A.
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 6; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 5)});
    }
    auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}}, ids, values);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    // The ASSERT_ macros return from the enclosing function, which is why this helper returns
    // void.
    ASSERT_NE(dataSet.Get(), nullptr);
    for (int n = 1; n <= 2; ++n) {
      WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
      spec->MakeDefaultWorkset(true);
      // The spec carries -1 and -2, while the saved models are fetched as 1 and 2.
      spec->SetModelNumber(-n);
      OvPointer<PSData> data;
      // GetPipe also fills data, which SaveWorkSet needs beside the pipe.
      PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
      ASSERT_NE(pipe, nullptr);
      ASSERT_TRUE(project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_X, false, 0));
      // Pipe and spec are counted references; the ones held here are given up only after
      // SaveWorkSet has used both.
      pipe->DecrementUseCount();
      spec->DecrementUseCount();
    }
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
    ASSERT_TRUE(info);
    // The ID, path and creation-info lists run in parallel, one entry per batch-level project, so
    // all three grow together.
    info->batchLevelProjectIDs.push_back(77u);
    info->batchLevelProjectPaths.push_back(CString("Upper.otp"));
    info->batchLevelCreationInfos.emplace_back();
    // The record belongs to the caller, so the edited lists must be saved back to reach the
    // project.
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    // The observations name their batches in identifier column 2.
    project->GetObservations()->SetBatchID(2);
    ASSERT_TRUE(project->IsBatchProject());
  }

  // Each call hands the caller a record of its own. Call it after the change under test, since a
  // record fetched earlier need not show that change.
  std::unique_ptr<ModelInfo> Record(int number) const { return std::unique_ptr<ModelInfo>(project->GetModelInfo(number)); }
};

TEST_F(ConnectedProjectsTest, ABatchLevelProjectKeepsTheFileNameOfItsObservationLevelProject) {
  // Only the file name is kept: the folder part, here with backslashes, is cut off.
  project->SetConnectedProjectPathAndID(42u, "C:\\Data\\Runs\\Lower.otp", 3);
  EXPECT_STREQ(project->GetObservationLevelProjectPath().GetString(), "Lower.otp");
  EXPECT_EQ(project->GetObservationLevelProjectID(), 42u);
  EXPECT_EQ(project->GetNumObservationLevelModels(), 3);
  EXPECT_TRUE(project->IsUpperLevel());
  EXPECT_TRUE(project->GetActiveBatchLevelProjectPath().IsEmpty());
  EXPECT_EQ(project->GetActiveBatchLevelLevelProjectID(), NCProject::NoIdentifier);

  // A null path clears the whole link, even though a valid ID 42 and a count of 3 come with it.
  project->SetConnectedProjectPathAndID(42u, nullptr, 3);
  EXPECT_TRUE(project->GetObservationLevelProjectPath().IsEmpty());
  EXPECT_EQ(project->GetObservationLevelProjectID(), NCProject::NoIdentifier);
  EXPECT_EQ(project->GetNumObservationLevelModels(), 0);
  EXPECT_FALSE(project->IsUpperLevel());
}

TEST_F(ConnectedProjectsTest, AnObservationLevelProjectNamesItsActiveBatchLevelProject) {
  MakeObservationLevel();
  // Model 1 is the one that lists 77. The folder is cut at forward slashes too, leaving
  // "Upper.otp".
  project->SetActiveBatchLevelProject(1, "/data/Upper.otp", 77u);
  EXPECT_STREQ(project->GetActiveBatchLevelProjectPath().GetString(), "Upper.otp");
  EXPECT_EQ(project->GetActiveBatchLevelLevelProjectID(), 77u);
  // Naming an active batch-level project fills only that direction of the link; the project does
  // not become an upper-level one.
  EXPECT_TRUE(project->GetObservationLevelProjectPath().IsEmpty());
  EXPECT_EQ(project->GetObservationLevelProjectID(), NCProject::NoIdentifier);
  EXPECT_FALSE(project->IsUpperLevel());
}

TEST_F(ConnectedProjectsTest, ACopiedBatchLevelProjectIsAddedBesideItsSource) {
  MakeObservationLevel();
  // The last argument chooses between copy and rename: true keeps 77 and appends 88, false would
  // replace 77.
  project->ConnectedProjectChanged(77u, 88u, "Copy.otp", true);
  auto info = Record(1);
  ASSERT_TRUE(info);
  ASSERT_EQ(info->batchLevelProjectIDs.Size(), 2);
  // These lists count from 1, so [1] is the source and [2] the copy.
  EXPECT_EQ(info->batchLevelProjectIDs[1], 77u);
  EXPECT_EQ(info->batchLevelProjectIDs[2], 88u);
  ASSERT_EQ(info->batchLevelProjectPaths.Size(), 2);
  EXPECT_STREQ(info->batchLevelProjectPaths[2].GetString(), "Copy.otp");
  EXPECT_EQ(info->batchLevelCreationInfos.size(), 2u);
  EXPECT_TRUE(project->GetIsBatchInfoDirty());
  // Model 2 lists no batch-level project and stays without.
  EXPECT_EQ(Record(2)->batchLevelProjectIDs.Size(), 0);
}

TEST_F(ConnectedProjectsTest, ARenamedBatchLevelProjectIsRenamedInPlace) {
  MakeObservationLevel();
  project->ConnectedProjectChanged(77u, 79u, "Renamed.otp", false);
  auto info = Record(1);
  ASSERT_EQ(info->batchLevelProjectIDs.Size(), 1);
  EXPECT_EQ(info->batchLevelProjectIDs[1], 79u);
  EXPECT_STREQ(info->batchLevelProjectPaths[1].GetString(), "Renamed.otp");
  // An identity no model lists changes nothing.
  project->SetBatchInfoDirty(false);
  // The flag was cleared just before, so a true value afterwards could only come from this call
  // and not from the rename above.
  project->ConnectedProjectChanged(5u, 6u, "Other.otp", false);
  EXPECT_FALSE(project->GetIsBatchInfoDirty());
}

TEST_F(ConnectedProjectsTest, DeletingABatchLevelProjectDropsItsLinksWithoutAsking) {
  MakeObservationLevel();
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  bool confirmed = false;
  // The stored path is "Upper.otp": the match ignores both the folder and the case of the name.
  EXPECT_TRUE(project->TryRemoveConnectedProject("/elsewhere/UPPER.otp", confirmed));
  // The flag comes back true although no question was asked.
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(user->QuestionsAsked(), 0u);
  auto info = Record(1);
  EXPECT_EQ(info->batchLevelProjectIDs.Size(), 0);
  EXPECT_EQ(info->batchLevelProjectPaths.Size(), 0);
  EXPECT_TRUE(info->batchLevelCreationInfos.empty());
}

TEST_F(ConnectedProjectsTest, DeletingTheObservationLevelProjectAsksOnce) {
  struct Case {
    const char* deleted;
    // The caller's flag on entry; when true, the link is dropped without a question.
    bool confirmedBefore;
    int answer;
    bool result;
    std::size_t questions;
    bool linkKept;
  };
  // An unrelated file succeeds and keeps the link. For the linked file, No refuses and keeps it,
  // and Yes drops it. In the last row the scripted No has no effect, because the earlier
  // confirmation already counts.
  const Case cases[] = {
      {"/other/Unrelated.otp", false, UserComm::AnswerYes, true, 0, true},
      {"/data/lower.OTP", false, UserComm::AnswerNo, false, 1, true},
      {"/data/Lower.otp", false, UserComm::AnswerYes, true, 1, false},
      {"/data/Lower.otp", true, UserComm::AnswerNo, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deleted) + (c.confirmedBefore ? " confirmed" : ""));
    // Set again on each pass, because a pass that drops the link would leave the next one nothing
    // to match.
    project->SetConnectedProjectPathAndID(42u, "Lower.otp", 2);
    // A new object per case starts the question count at 0.
    auto* user = new ScriptedUserComm{c.answer};
    datasettest::UserCommScope scope(user);
    bool confirmed = c.confirmedBefore;
    EXPECT_EQ(project->TryRemoveConnectedProject(c.deleted, confirmed), c.result);
    EXPECT_EQ(user->QuestionsAsked(), c.questions);
    EXPECT_EQ(project->IsUpperLevel(), c.linkKept);
    if (c.questions == 1) {
      EXPECT_NE(std::string(user->GetEntries().front().text.GetString()).find("if you delete"), std::string::npos);
      // The answer is passed back through the flag: Yes turns it true, No leaves it false.
      EXPECT_EQ(confirmed, c.answer == UserComm::AnswerYes);
    }
  }
}

}  // namespace
