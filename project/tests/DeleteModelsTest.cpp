// Deleting models from a project file: exactly the model's streams go,
// models using its results go first after one question, listeners may
// refuse, and the question about batch-level projects is put once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/projection/OnionModel.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using projecttest::ProjectListener;

// Runs a call when the listeners' queued operations run.
class RecordingOperation : public OperationBase {
public:
  // In the initializer the name inside the parentheses is the parameter, so the callable is moved
  // from the parameter into the member.
  explicit RecordingOperation(std::function<void()> call) : call(std::move(call)) {}
  void Execute() override { call(); }

private:
  std::function<void()> call;
};

class DeleteModelsTest : public projecttest::ProjectInFileTest {
protected:
  DeleteModelsTest() : ProjectInFileTest("oz-delete-models", "Delete.otp", /*cvWhenFitting=*/false) {}

  // Dataset 1 of a small table; its default PCA workset stored count times
  // (models 1 .. count); term withoutTerm is left out of the models listed
  // in reduced.
  void AddModels(int count, const std::vector<int>& reduced = {}, int withoutTerm = 0) {
    auto parts = projecttest::SmallTableParts();
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    for (int n = 1; n <= count; ++n) {
      WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
      spec->MakeDefaultWorkset(true);
      // AddModels(4, {2, 3}, 4), for example, stores models 1 and 4 with all terms and models 2
      // and 3 without term 4.
      for (int r : reduced)
        if (r == n) spec->RemoveTerm(withoutTerm);
      // The spec carries -n until SaveWorkSet gives it the positive number. The check after saving
      // matters because the tests name models by literal numbers.
      spec->SetModelNumber(-n);
      OvPointer<PSData> data;
      PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
      ASSERT_NE(pipe, nullptr);
      ASSERT_TRUE(project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_X, false, 0));
      ASSERT_EQ(spec->GetModelNumber(), n);
      // The pipe and the spec are counted objects, so the references taken in this round are given
      // back by hand.
      pipe->DecrementUseCount();
      spec->DecrementUseCount();
    }
  }

  void Fit(int number) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // The cast to a reference throws if the model is of another class, so a wrong type cannot pass
    // unnoticed as a null pointer.
    dynamic_cast<OnionModel&>(*model).AutoFit(nullptr);
    model->DecrementUseCount();
  }

  void UsesResultsOf(int model, std::vector<int> sources) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    // The list is replaced, not added to. The dependence exists in the model info alone, which is
    // enough for DeleteModel to follow it, and the change counts once SaveModelInfo has stored it.
    info->sourceModels.Clear();
    for (int source : sources) info->sourceModels.push_back(source);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }

  void HasBatchLevelProject(int model) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    // One ID in the list is enough to bring up the batch-level question when the model is deleted.
    info->batchLevelProjectIDs.push_back(77u);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }

  // The source is walked with its own first/next cursor until it returns null. Collecting the
  // names in a set sorts them, so two snapshots compare equal whatever order the source lists them
  // in.
  std::set<std::string> StreamNames() const {
    std::set<std::string> names;
    for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
      names.insert(name);
    return names;
  }

  std::vector<int> Models() const {
    std::vector<int> numbers;
    // GetModelNumber takes a position from 1 to the model count, not a model number: with model 3
    // gone, positions 1, 2 and 3 give 1, 2 and 4.
    for (int i = 1; i <= project->GetNumModels(); ++i) numbers.push_back(project->GetModelNumber(i));
    return numbers;
  }
};

TEST_F(DeleteModelsTest, AModelNobodyUsesTakesExactlyItsSixStreams) {
  AddModels(4);
  // Fitting and saving come before the snapshot so that the fitted model's own stream is there to
  // be deleted; the check on ncmodel3 confirms it.
  Fit(3);
  ASSERT_TRUE(project->Save());
  const std::set<std::string> before = StreamNames();
  ASSERT_EQ(before.count("ncmodel3"), 1u);
  ProjectListener listener(ProjectModels::ModelAboutToBeDeleted);
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);

  bool asked = false;
  EXPECT_TRUE(project->DeleteModel(3, asked));
  EXPECT_FALSE(asked);
  EXPECT_EQ(user->QuestionsAsked(), 0u);
  EXPECT_EQ(listener.values, (std::vector<std::int32_t>{3}));

  std::set<std::string> gone;
  const std::set<std::string> after = StreamNames();
  for (const std::string& name : before)
    if (after.count(name) == 0) gone.insert(name);
  // These are the names in the first snapshot that the second lacks. The loop after it checks the
  // other direction, that deleting added no stream.
  EXPECT_EQ(gone, (std::set<std::string>{"ncCVgroups3", "ncpspipe3", "ncmodel3", "ncwsdata3", "ncmodelinfo3",
                                         "ncwsspec3"}));
  for (const std::string& name : after) EXPECT_EQ(before.count(name), 1u) << name << " appeared";
  EXPECT_EQ(Models(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(project->GetModelInfo(3), nullptr);
  // The gap left by 3 is not filled: with 1, 2 and 4 left, the next number is one above the
  // highest, 5.
  EXPECT_EQ(project->GetNextFreeModelNumber(), 5);

  // The file read again knows the three models left.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(Models(), (std::vector<int>{1, 2, 4}));
}

// Model 2 is used by 5 directly and by 7 through 5.
TEST_F(DeleteModelsTest, ModelsUsingTheResultsAreNamedOnceAndGoFirst) {
  struct Case {
    int answer;
    bool deleted;
  };
  for (const Case& c : {Case{UserComm::AnswerYes, true}, Case{UserComm::AnswerNo, false}}) {
    SCOPED_TRACE(c.answer);
    // The test framework has already set the fixture up once, so it is torn down first. Each
    // answer then starts from a new project, and the framework's own TearDown ends the last one.
    TearDown();
    SetUp();
    AddModels(7);
    UsesResultsOf(5, {2});
    // Model 7 also uses model 1, which must survive: deletion follows users of a result, not its
    // sources.
    UsesResultsOf(7, {1, 5});
    const std::set<std::string> before = StreamNames();
    ProjectListener listener(ProjectModels::ModelAboutToBeDeleted);
    // What the project still holds when the listeners' own operations run,
    // after the project's queued deletions.
    std::vector<int> atListenerOperation;
    struct Queuer : ProjectListener {
      using ProjectListener::ProjectListener;
      void CDMessage(int message, ClassID* cls, ConstructDestructMessageWrapper* wrapper) override {
        // Queuing for value 2 alone gives one listener operation for the whole deletion, although
        // the listener also hears of 5 and 7.
        if (wrapper->sync != nullptr && wrapper->value == 2)
          wrapper->sync->QuePreOperation(new RecordingOperation(run), 0);
        // The base class still has to see the message, since it records the values.
        ProjectListener::CDMessage(message, cls, wrapper);
      }
      std::function<void()> run;
    } queuer(ProjectModels::ModelAboutToBeDeleted);
    queuer.run = [&] { atListenerOperation = Models(); };
    auto* user = new ScriptedUserComm{c.answer};
    datasettest::UserCommScope scope(user);

    bool asked = false;
    EXPECT_EQ(project->DeleteModel(2, asked), c.deleted);
    // The target and its dependants are announced whichever answer is given, so a listener cannot
    // take the message as proof that the model goes.
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{2, 5, 7}));
    ASSERT_EQ(user->QuestionsAsked(), 1u);
    EXPECT_EQ(user->GetEntries()[0].text,
              CString("The following models directly or indirectly use results from model 2: 5 and 7. These "
                      "models will also be deleted if you delete model 2.\n\nDo you want to continue?"));
    EXPECT_EQ(user->GetEntries()[0].caption, CString("Deleting workset 2"));
    if (c.deleted) {
      // When the listener's operation runs, 5 and 7 are gone but 2 is still there: dependants are
      // deleted before the model they use. Model 2 follows, which leaves 1, 3, 4 and 6.
      EXPECT_EQ(atListenerOperation, (std::vector<int>{1, 2, 3, 4, 6}));
      EXPECT_EQ(Models(), (std::vector<int>{1, 3, 4, 6}));
    } else {
      // After a no, the queued operations are not run, the listener's included.
      EXPECT_TRUE(atListenerOperation.empty());
      EXPECT_EQ(Models(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
      EXPECT_EQ(StreamNames(), before);
    }
  }
}

TEST_F(DeleteModelsTest, TheBatchLevelQuestionIsPutOncePerOperation) {
  AddModels(3);
  HasBatchLevelProject(1);
  HasBatchLevelProject(2);
  auto* user = new ScriptedUserComm{UserComm::AnswerYes};
  datasettest::UserCommScope scope(user);
  bool asked = false;
  EXPECT_TRUE(project->DeleteModel(1, asked));
  EXPECT_TRUE(asked);
  // The same variable is passed on from the first call, which set it to true, so this call skips
  // the question although model 2 has a batch-level project too.
  EXPECT_TRUE(project->DeleteModel(2, asked));
  ASSERT_EQ(user->QuestionsAsked(), 1u);
  EXPECT_EQ(user->GetEntries()[0].text,
            CString("The batch level projects will no longer be connected if you delete its source model, do you "
                    "want to continue?"));
  EXPECT_EQ(Models(), (std::vector<int>{3}));
}

TEST_F(DeleteModelsTest, NoToTheBatchLevelQuestionKeepsTheModel) {
  AddModels(2);
  HasBatchLevelProject(2);
  const std::set<std::string> before = StreamNames();
  auto* user = new ScriptedUserComm{UserComm::AnswerNo};
  datasettest::UserCommScope scope(user);
  bool asked = false;
  EXPECT_FALSE(project->DeleteModel(2, asked));
  // The flag records that the question was put, not that it was answered with yes.
  EXPECT_TRUE(asked);
  EXPECT_EQ(Models(), (std::vector<int>{1, 2}));
  EXPECT_EQ(StreamNames(), before);
}

TEST_F(DeleteModelsTest, AListenerVetoKeepsModelsStreamsAndDependants) {
  AddModels(3);
  Fit(2);
  UsesResultsOf(3, {2});
  ASSERT_TRUE(project->Save());
  const std::set<std::string> before = StreamNames();
  std::vector<std::string> bytes;
  // The contents are stored in the sorted order of the names. The comparison below walks the same
  // set with a running index, which is why the names must first be found unchanged.
  for (const std::string& name : before) bytes.push_back(StreamBytes(name));
  ProjectListener listener(ProjectModels::ModelAboutToBeDeleted);
  listener.refuse = true;
  // A yes is ready for the question about model 3, so the refusal can only come from the listener.
  auto* user = new ScriptedUserComm{UserComm::AnswerYes};
  datasettest::UserCommScope scope(user);

  bool asked = false;
  EXPECT_FALSE(project->DeleteModel(2, asked));
  EXPECT_EQ(Models(), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(StreamNames(), before);
  std::size_t i = 0;
  for (const std::string& name : before) EXPECT_EQ(StreamBytes(name), bytes[i++]) << name;
  ProjectionModel* model = project->GetModel(2);
  ASSERT_NE(model, nullptr);
  // The component found by Fit is still there, so the refused deletion did not reset the model
  // either.
  EXPECT_EQ(model->GetComponents(), 1);
  model->DecrementUseCount();
}

TEST_F(DeleteModelsTest, DeletingTheActiveModelLeavesNoActiveModel) {
  AddModels(2);
  project->SetActiveModel(2, false);
  ASSERT_EQ(project->GetActiveModel(), 2);
  // This reference is kept across the deletion on purpose, to see what a holder is left with.
  ProjectionModel* held = project->GetModel(2);
  ASSERT_NE(held, nullptr);
  bool asked = false;
  EXPECT_TRUE(project->DeleteModel(2, asked));
  EXPECT_EQ(project->GetActiveModel(), 0);
  // A holder keeps the object, but the number no longer finds it.
  EXPECT_EQ(held->GetModelNumber(), 2);
  held->DecrementUseCount();
  // With the highest number deleted, 2 is free again, because model 1 is now the highest.
  EXPECT_EQ(project->GetNextFreeModelNumber(), 2);
}

TEST_F(DeleteModelsTest, DeleteAllModelsTakesAllOrThoseUsingTheVariables) {
  // Nothing to do without models.
  project->DeleteAllModels(nullptr);
  EXPECT_EQ(project->GetNumModels(), 0);

  // Models 2 and 3 leave out the fourth variable; model 3 uses results of
  // model 1, which goes.
  AddModels(4, {2, 3}, 4);
  UsesResultsOf(3, {1});
  const WorksetSpec* spec = project->GetWSSpec(1);
  ASSERT_NE(spec, nullptr);
  NCIntegralVector<unsigned long, 0> fourth;
  // The variable is read from model 1 because models 2 and 3 have no fourth term. Its number is
  // copied before the spec is released.
  fourth.push_back(spec->GetModelTerm(4)->GetMotherVariable(1));
  spec->DecrementUseCount();
  ProjectListener listener(ProjectModels::ModelAboutToBeDeleted);

  project->DeleteAllModels(&fourth);
  // Models 1 and 4 contain the variable and 3 goes because it uses results of 1. Model 2 has
  // neither reason and stays.
  EXPECT_EQ(listener.values, (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_EQ(Models(), (std::vector<int>{2}));

  NCIntegralVector<unsigned long, 0> first;
  spec = project->GetWSSpec(2);
  ASSERT_NE(spec, nullptr);
  // Model 2 lacks only the fourth variable, so its first one is enough to select it.
  first.push_back(spec->GetModelTerm(1)->GetMotherVariable(1));
  spec->DecrementUseCount();
  project->DeleteAllModels(&first);
  EXPECT_EQ(Models(), std::vector<int>{});
}

TEST_F(DeleteModelsTest, DeleteAllModelsSkipsATargetAListenerRefuses) {
  AddModels(3);
  struct Refuser : ProjectListener {
    using ProjectListener::ProjectListener;
    void CDMessage(int message, ClassID* cls, ConstructDestructMessageWrapper* wrapper) override {
      // Aborting for value 2 stops the deletion of that model alone; 1 and 3 are still deleted.
      // The message is passed on afterwards, so the refused model also appears in the recorded
      // values.
      if (wrapper->sync != nullptr && wrapper->value == 2) wrapper->sync->Abort();
      ProjectListener::CDMessage(message, cls, wrapper);
    }
  } refuser(ProjectModels::ModelAboutToBeDeleted);
  project->DeleteAllModels(nullptr);
  EXPECT_EQ(refuser.values, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Models(), (std::vector<int>{2}));
}

}  // namespace

namespace {

TEST_F(DeleteModelsTest, RemovingAVariableFromThePrimaryDatasetDeletesTheModelsUsingIt) {
  // Model 2 is stored without term 4, so it does not depend on the column removed below.
  AddModels(3, {2}, 4);
  DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  NCIntegralVector<int, -99> columns;
  columns.push_back(4);
  // No model is deleted by a direct call here: removing the column from dataset 1 is what makes
  // models 1 and 3 go, along with their workset streams.
  primary->RemoveVariable(&columns, false, false);
  EXPECT_EQ(Models(), (std::vector<int>{2}));
  EXPECT_FALSE(source->StreamExists("ncwsspec1"));
  EXPECT_FALSE(source->StreamExists("ncwsspec3"));
  EXPECT_TRUE(source->StreamExists("ncwsspec2"));
}

}  // namespace
