// Turning the primary dataset over in a project that has a model, a second
// dataset and a stored prediction set: the models and the other datasets
// go after their questions, and the prediction set is made again from the
// turned dataset; a No on the way leaves the dataset as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectListener;
using PredSetHold = OvPointer<NCPredSet, MemberFuncDeleter<NCPredSet>>;

const char* const kBatchLevelQuestion =
    "The batch level projects will no longer be connected if you delete its source model, do you want to continue?";
const char* const kKeepPlotQuestion = "A plot shows this dataset. Close it?";

// Puts a question of its own to every deletion of a dataset, as an open
// view of the dataset would.
class DataSetViewListener : public ProjectListener {
public:
  DataSetViewListener() : ProjectListener(NCProject::DataSetAboutToBeDeleted) {}
  void CDMessage(int message, ClassID* cls, ConstructDestructMessageWrapper* wrapper) override {
    if (wrapper != nullptr && wrapper->sync != nullptr) wrapper->sync->AddConditionalMessage(kKeepPlotQuestion);
    ProjectListener::CDMessage(message, cls, wrapper);
  }
};

class TransposePrimaryDataSetTest : public projecttest::ProjectInFileTest {
protected:
  TransposePrimaryDataSetTest() : ProjectInFileTest("oz-transpose", "Transpose.otp", /*cvWhenFitting=*/false) {}

  // Dataset 1 (12 observations o1..o12 over A..D), a second dataset, model 1
  // on dataset 1 with a batch-level project built from it, and the
  // prediction set built from dataset 1 and stored.
  void Build() {
    DataSetHold primary(project->CreateDataset(projecttest::SmallTableParts().get(), false));
    ASSERT_NE(primary.Get(), nullptr);
    DataSetHold second(
        project->CreateDataset(projecttest::Parts("More", {{"A", {}}, {"B", {}}}, {{CString("n1")}}, {{1.0f, 2.0f}})
                                   .get(),
                               false));
    ASSERT_NE(second.Get(), nullptr);
    ASSERT_EQ(second->GetNumber(), 2);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PCA_X), 1);
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
    ASSERT_TRUE(info);
    info->batchLevelProjectIDs.push_back(77u);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
    {
      std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(false));
      editor->RemoveObservation(12);
      editor->Save();
    }
    ASSERT_TRUE(source->StreamExists("ncpredset0"));
    original = Values();
  }

  std::vector<std::vector<float>> Values() {
    DataSetHold primary(project->GetDataSet(1));
    std::vector<std::vector<float>> rows;
    if (primary.Get() == nullptr) return rows;
    const NCDataMatrix<float> values = primary->GetDataMatrix(-1);
    for (int r = 1; r <= values.SizeRows(); ++r) {
      rows.emplace_back();
      for (int c = 1; c <= values.SizeColumns(); ++c) rows.back().push_back(values[r][c]);
    }
    return rows;
  }

  std::vector<std::vector<float>> original;
};

TEST_F(TransposePrimaryDataSetTest, TheModelsAndOtherDatasetsGoAndThePredictionSetIsMadeFromTheTurnedData) {
  ASSERT_NO_FATAL_FAILURE(Build());
  const std::string storedSet = StreamBytes("ncpredset0");
  DataSetViewListener view;
  ProjectListener listener(NCProject::PrimaryDataSetTransposed | NCProject::PredictionsInvalid);
  auto* user = new ScriptedUserComm{UserComm::AnswerYes, UserComm::AnswerYes};
  datasettest::UserCommScope scope(user);

  project->TransposePrimaryDataSet();

  ASSERT_EQ(user->QuestionsAsked(), 2u);
  EXPECT_EQ(user->GetEntries()[0].text, CString(kBatchLevelQuestion));
  EXPECT_EQ(user->GetEntries()[1].text, CString(kKeepPlotQuestion));
  EXPECT_EQ(user->GetEntries()[1].caption, CString("Deleting dataset 2"));
  EXPECT_EQ(project->GetNumModels(), 0);
  EXPECT_FALSE(source->StreamExists("ncmodelinfo1"));
  EXPECT_EQ(project->GetDataSetNumber(2), -1);
  EXPECT_FALSE(source->StreamExists("ncdataset2"));
  EXPECT_EQ(project->GetNumDataSets(), 1);

  const std::vector<std::vector<float>> turned = Values();
  ASSERT_EQ(turned.size(), 4u);
  for (std::size_t r = 0; r < 4; ++r) {
    ASSERT_EQ(turned[r].size(), 12u);
    for (std::size_t c = 0; c < 12; ++c) EXPECT_EQ(turned[r][c], original[c][r]) << r << "," << c;
  }
  // The last broadcasts: the dataset was turned, then every prediction is stale.
  ASSERT_GE(listener.messages.size(), 2u);
  EXPECT_EQ(listener.messages[listener.messages.size() - 2], int(NCProject::PrimaryDataSetTransposed));
  EXPECT_EQ(listener.messages.back(), int(NCProject::PredictionsInvalid));

  // The stored set (11 rows over A..D) is replaced by one of every row of
  // the turned dataset over its new variables o1..o12.
  ASSERT_TRUE(source->StreamExists("ncpredset0"));
  EXPECT_NE(StreamBytes("ncpredset0"), storedSet);
  ASSERT_NO_FATAL_FAILURE(Reopen());
  PredSetHold set(project->GetPredSet());
  ASSERT_NE(set.Get(), nullptr);
  EXPECT_TRUE(set->IsFromPrimaryDataset());
  ASSERT_EQ(set->SizeObservations(), 4);
  ASSERT_EQ(set->SizeVariables(), 12);
  EXPECT_STREQ(set->GetObservationID(2, 1), "B");
  EXPECT_STREQ(set->GetVariableID(12, 1), "o12");
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 12; ++c) EXPECT_EQ((*set->GetData())[r][c], original[c - 1][r - 1]) << r << "," << c;
}

// A No to either question stops the change before the dataset is turned:
// what was deleted before the No stays deleted, the rest is kept.
TEST_F(TransposePrimaryDataSetTest, ANoOnTheWayLeavesTheDatasetAsItWas) {
  struct Case {
    const char* name;
    int toModel, toDataSet;
    std::size_t questions;
    const char* message;
    int models;
  };
  const Case cases[] = {
      {"no to the model's question", UserComm::AnswerNo, UserComm::AnswerYes, 1,
       "The primary dataset cannot be transposed while the project has models.", 1},
      {"no to the dataset's question", UserComm::AnswerYes, UserComm::AnswerNo, 2,
       "The primary dataset cannot be transposed while other datasets remain.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::string storedSet = StreamBytes("ncpredset0");
    DataSetViewListener view;
    ProjectListener listener(NCProject::PrimaryDataSetTransposed);
    auto* user = new ScriptedUserComm{c.toModel, c.toDataSet};
    datasettest::UserCommScope scope(user);

    try {
      project->TransposePrimaryDataSet();
      ADD_FAILURE() << "transposed after a No";
    } catch (const NCError& error) {
      EXPECT_EQ(error.Why(), CString(c.message));
    }
    EXPECT_EQ(user->QuestionsAsked(), c.questions);
    EXPECT_EQ(project->GetNumModels(), c.models);
    EXPECT_EQ(project->GetDataSetNumber(2), 2);
    EXPECT_TRUE(source->StreamExists("ncdataset2"));
    EXPECT_EQ(Values(), original);
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_EQ(StreamBytes("ncpredset0"), storedSet);
  }
}

}  // namespace
