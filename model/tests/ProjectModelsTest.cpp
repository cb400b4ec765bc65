// Models of a project kept in a real project file: worksets stored as
// models, their records listed without loading a model, numbering, the
// display order of class groups, failed saves, and loading models.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "model/tests/ModelProjectSupport.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using modeltest::ModelFileProject;

// Fixture for tests that need a project file on disk. Records, worksets and models go through
// `project`, which is built on `files`; datasets, variables and observations live in `files`.
// Because the two are separate objects, a test can replace `project` and see what the file alone
// gives back.
class ProjectModelsTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  // A fatal failure here, also one inside Open, makes GoogleTest skip the test body, so the tests
  // can use `project` without checking it for null.
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-models", "project.otp"));
    Open();
  }

  // The order matters: the project goes first because it was built on `files`, then the fixture's
  // reference to the dataset, and the source is detached from `files` before the file behind it is
  // removed. A test that made no dataset leaves the pointer null.
  void TearDown() override {
    project.reset();
    if (dataSet != nullptr) dataSet->DecrementUseCount();
    files.SetSource(nullptr);
    RemoveProjectFile();
  }

  // Shared by SetUp and Reopen. The source has to be set in `files` before the project is built on
  // it, and InitModels then reads the model records the file holds; without that call the new
  // project would list none of them.
  void Open() {
    ASSERT_TRUE(OpenSource());
    files.SetSource(source.get());
    project = std::make_unique<ModelFileProject>(files);
    project->InitModels();
  }

  // Closes the file keeping what was written and opens it with a new
  // project object, which knows only what the file holds.
  void Reopen() {
    // Only the project object is replaced. `files` and `dataSet` keep their variables,
    // observations and data in memory, so after Reopen the tests prove persistence for the models
    // and not for the dataset.
    project.reset();
    files.SetSource(nullptr);
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    Open();
  }

  // Dataset 1: variables V1..Vn (with the numeric third identifier 100, 110,
  // ... when asked) and a Y variable, and `rows` observations.
  void MakeDataSet(int xVariables, int rows, bool numericIDs, const std::vector<std::string>& phaseOf = {}) {
    // Variable and observation numbers are collected in column and row order, since the dataset
    // constructor takes them as the labels of the value matrix.
    NCIntegralVector<unsigned long, 0> variables, observations;
    for (int k = 1; k <= xVariables + 1; ++k) {
      const std::string name = k <= xVariables ? "V" + std::to_string(k) : "Y";
      const unsigned long id = datasettest::AddVariable(files, name.c_str());
      if (numericIDs && k <= xVariables) {
        // A filler for the second identifier, so that the number added next becomes the third one.
        files.variables[id]->AddID(CString("s"));
        // Variable k gets 100 + 10 * k: 110 for the first and 300 for the twentieth, rising with
        // the column order.
        files.variables[id]->AddID(CString(std::to_string(100 + 10 * k).c_str()));
      }
      // `phaseOf` counts from 0 while k counts from 1. Variables beyond its end get no entry; with
      // six entries for six X variables, the Y variable, k = 7, gets none.
      if (k <= static_cast<int>(phaseOf.size())) files.variables[id]->AddID(CString(phaseOf[k - 1].c_str()));
      variables.push_back(id);
    }
    // These vectors count from 1, so position xVariables + 1 is the last number pushed, the Y
    // variable. Without this it would be one more X column in the default workset.
    files.variables[variables[xVariables + 1]]->SetVariableBlock(VariableInfo::YIncluded);
    for (int i = 1; i <= rows; ++i) observations.push_back(datasettest::AddObservation(files, ("O" + std::to_string(i)).c_str()));
    NCDataMatrix<float> values(rows, xVariables + 1, 0.0f);
    // A fixed seed gives the same values in every run, so a failing comparison can be repeated.
    unsigned int seed = 7;
    for (int i = 1; i <= rows; ++i)
      for (int k = 1; k <= xVariables + 1; ++k) {
        // The unsigned product wraps around by definition. The first cell shows the steps: 7
        // becomes 3429651764, shifted by 8 bits 13397077, modulo 1000 it is 77, so the value is
        // 0.77 + 1 = 1.77. In general, column k holds values from k to k + 9.99, so the columns
        // differ and are not constant.
        seed = seed * 1103515245u + 12345u;
        values(i, k, static_cast<float>((seed >> 8) % 1000) / 100.0f + k);
      }
    // The fixture keeps the reference that comes with the new object and gives it back in
    // TearDown. The entry in `files` is made without raising the use count.
    dataSet = new NCDataSet(&files, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false);
    files.dataSets[1] = dataSet;
  }

  // A default workset on dataset 1 with its PLS pipe and piped data, stored
  // under the given (negative: new) number.
  bool SaveWorkset(int number, int partialModels = 0, const char* description = nullptr,
                   ModelTypeE::CombinedType type = ModelTypeE::PLSModel, unsigned long worksetID = 0) {
    // Returns what the project's SaveWorkSet returns; the number finally given and the piped data
    // are left in `lastNumber` and `lastData` for the caller to check.
    WorksetSpec* spec = new WorksetSpec(dataSet, nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(number);
    // Zero leaves the ID the workset already has. Class models that are to share one group have to
    // pass the same ID here.
    if (worksetID != 0) spec->SetID(worksetID);
    OvPointer<PSData> data;
    // The pipe is made for a PLS model whatever `type` says; `type` is passed on to SaveWorkSet
    // only.
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded and
    // the function left by hand. The guard below does not exist yet at this point, so the
    // specification must be released here.
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) {
      spec->DecrementUseCount();
      return false;
    }
    // A copy taken before the save, so that tests compare the stored data with what was piped and
    // not with an object the save may have touched. Each call replaces the previous copy.
    lastData = std::make_unique<PSData>(*data);
    // The destructor runs after the return value has been computed, and also when SaveWorkSet
    // throws, as one test expects. It reads the number before it releases the specification,
    // because the number given by the project is kept there. `number` refers to `lastNumber`,
    // which is therefore updated by failed saves too.
    struct Release {
      WorksetSpec* spec;
      PSPipe* pipe;
      int& number;
      ~Release() {
        number = spec->GetModelNumber();
        pipe->DecrementUseCount();
        spec->DecrementUseCount();
      }
    } release{spec, pipe, lastNumber};
    return project->SaveWorkSet(spec, pipe, data.Get(), partialModels, nullptr, description, type, false, 0);
  }

  bool StreamExists(const char* name) const { return source->StreamExists(name); }

  // The sizes are asserted first because the loops run over the size of `a` and would index
  // outside a smaller `b`. Values are compared exactly: data written to the file must come back
  // unchanged, not just close.
  static void ExpectSameMatrix(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b) {
    ASSERT_EQ(a.SizeRows(), b.SizeRows());
    ASSERT_EQ(a.SizeColumns(), b.SizeColumns());
    for (int i = 1; i <= a.SizeRows(); ++i)
      for (int k = 1; k <= a.SizeColumns(); ++k) EXPECT_EQ(a[i][k], b[i][k]) << i << "," << k;
  }

  // Declared before `project`, so that it is destroyed after it even where TearDown did not reset
  // the project.
  FileProject files;
  std::unique_ptr<ModelFileProject> project;
  // A counted reference, null until MakeDataSet has run.
  NCDataSet* dataSet = nullptr;
  // Copy of the piped data of the latest SaveWorkset call. A test that needs the data of an
  // earlier call has to move them out before it saves again.
  std::unique_ptr<PSData> lastData;
  // Model number found in the specification after the latest SaveWorkset call, whether or not the
  // save succeeded.
  int lastNumber = 0;
  // Takes the messages and questions of the project, so tests can read them as entries and script
  // the answers. Tests get it back through UserComm::GetUserComm() and cast it to
  // ScriptedUserComm, which holds as long as this member is the one installed.
  datasettest::UserCommScope user{new ScriptedUserComm()};
};

}  // namespace

// Lookups in an empty project answer with -1 or a null pointer and do not throw. The grouped list
// is null here, not an empty vector, so callers must test it before they iterate.
TEST_F(ProjectModelsTest, AProjectWithoutModels) {
  EXPECT_EQ(project->GetNumModels(), 0);
  EXPECT_EQ(project->GetNextFreeModelNumber(), 1);
  EXPECT_EQ(project->GetGroupedModels(), nullptr);
  EXPECT_EQ(project->GetModelNumber(1), -1);
  EXPECT_EQ(project->GetModelInfo(0), nullptr);
  EXPECT_EQ(project->GetPSData(1), nullptr);
  EXPECT_EQ(project->GetPSPipe(1), nullptr);
}

TEST_F(ProjectModelsTest, StoredWorksetIsListedAfterReopeningWithoutLoadingAModel) {
  MakeDataSet(2, 5, false);
  // A negative number asks for a new model; -1 becomes model 1 because that number is free.
  ASSERT_TRUE(SaveWorkset(-1));
  EXPECT_EQ(lastNumber, 1);
  // One save writes five streams, all ending in the model number: specification, pipe, piped data,
  // record and cross-validation groups.
  for (const char* name : {"ncwsspec1", "ncpspipe1", "ncwsdata1", "ncmodelinfo1", "ncCVgroups1"})
    EXPECT_TRUE(StreamExists(name)) << name;
  ASSERT_EQ(project->announced.size(), 1u);
  EXPECT_EQ(project->announced[0], ProjectModels::NewModelRecord);
  Reopen();

  ASSERT_EQ(project->GetNumModels(), 1);
  // The argument is an index that counts from 1, the result a model number. They agree here only
  // because the single model has number 1.
  EXPECT_EQ(project->GetModelNumber(1), 1);
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->modelType, ModelTypeE::PLSModel);
  EXPECT_EQ(std::string(info->name.GetString()), "M1");
  EXPECT_EQ(info->numXColumns, 2);
  EXPECT_EQ(info->numYColumns, 1);
  EXPECT_EQ(info->numObservations, 5);
  // The record, and with it the column and observation counts above, was read without creating a
  // model. The model counts as unfitted because no "ncmodel1" stream was written.
  EXPECT_EQ(project->modelsCreated, 0);
  EXPECT_FALSE(project->IsModelFitted(1));

  // The caller owns the piped data it gets, hence the unique_ptr. Pipes and specifications, read
  // further down, are counted references that must be released with DecrementUseCount instead.
  std::unique_ptr<PSData> stored(project->GetPSData(1));
  ASSERT_TRUE(stored);
  ExpectSameMatrix(stored->GetXData()->values, lastData->GetXData()->values);
  ExpectSameMatrix(stored->GetYData()->values, lastData->GetYData()->values);
  EXPECT_EQ(*stored->GetObsIDs(), *lastData->GetObsIDs());
  // Piped data are never shared: each call reads a new object.
  std::unique_ptr<PSData> again(project->GetPSData(1));
  EXPECT_NE(again.get(), stored.get());

  const PSPipe* pipe = project->GetPSPipe(1);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->GetModelNumber(), 1);
  pipe->DecrementUseCount();
  const WorksetSpec* spec = project->GetWSSpec(1);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->GetModelNumber(), 1);
  spec->DecrementUseCount();
}

TEST_F(ProjectModelsTest, AnUnfittedModelLoadsOnItsPipedDataAndIsShared) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ProjectionModel* first = project->GetModel(1);
  ASSERT_NE(first, nullptr);
  // No model stream exists, so the sizes can only come from the stored workset: 5 observations and
  // 2 X terms.
  EXPECT_EQ(first->SizeObservations(), 5);
  EXPECT_EQ(first->SizeXTerms(), 2);
  // Before any component, the sum of squares is that of the piped X matrix itself. The cast brings
  // the matrix sum to the type the model reports, so that the comparison can be exact.
  EXPECT_EQ(first->GetSSX(0), static_cast<float>(lastData->GetXData()->values.GetSS()));
  ProjectionModel* second = project->GetModel(1);
  EXPECT_EQ(second, first);
  // One count for each of the two callers and none for the project: without an active model or a
  // lock, the project finds a loaded model again but does not keep it alive.
  EXPECT_EQ(first->GetUseCount(), 2);
  EXPECT_EQ(project->modelsCreated, 1);
  second->DecrementUseCount();
  first->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);

  // The active model stays loaded while it is active.
  project->SetActiveModel(1, false);
  ProjectionModel* active = project->GetModel(1);
  ASSERT_NE(active, nullptr);
  // This releases the caller's count only. The object that is still counted below is held by the
  // project for the active model.
  active->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 1);
  // Zero stands for no active model; the project then drops its reference, which was the last one.
  project->SetActiveModel(0, false);
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);
}

TEST_F(ProjectModelsTest, NegativeWorksetNumbersTakeTheirNumberWhenFree) {
  MakeDataSet(2, 5, false);
  // The same request is made twice: the first gets 5, the second finds 5 taken and gets 6. The
  // request for -2 then gets 2, although higher numbers exist, because 2 itself is free.
  ASSERT_TRUE(SaveWorkset(-5));
  EXPECT_EQ(lastNumber, 5);
  ASSERT_TRUE(SaveWorkset(-5));
  EXPECT_EQ(lastNumber, 6);
  ASSERT_TRUE(SaveWorkset(-2));
  EXPECT_EQ(lastNumber, 2);
  // The models are ordered by number and not by the time of saving: 2, 5, 6 at the indexes 1, 2,
  // 3. The next free number is one past the highest, 7; the gaps at 1, 3 and 4 are not offered.
  ASSERT_EQ(project->GetNumModels(), 3);
  EXPECT_EQ(project->GetModelNumber(1), 2);
  EXPECT_EQ(project->GetModelIndex(6), 3);
  EXPECT_EQ(project->GetNextFreeModelNumber(), 7);
  // Indexes outside 1 .. GetNumModels() name no model.
  EXPECT_EQ(project->GetModelNumber(0), -1);
  EXPECT_EQ(project->GetModelNumber(4), -1);
  EXPECT_EQ(project->GetModelNumber(3), 6);
}

TEST_F(ProjectModelsTest, AStoredRecordIsAnnouncedUnlessSilent) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  ASSERT_TRUE(info);
  info->description = "stored";
  // Both kinds of change must store the record. They differ only in the broadcast, which
  // SilentUpdate suppresses.
  for (const auto change : {ModelChangeInfo::CrossValidationChanged, ModelChangeInfo::SilentUpdate}) {
    SCOPED_TRACE(static_cast<int>(change));
    // The save of the workset was announced as well, and so was the previous round, so the list
    // has to start empty.
    project->announced.clear();
    project->SaveModelInfo(info.get(), change);
    EXPECT_EQ(project->announced.size(), change == ModelChangeInfo::SilentUpdate ? 0u : 1u);
    std::unique_ptr<ModelInfo> back(project->GetModelInfo(1));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->description.GetString(), "stored");
    EXPECT_NE(back.get(), info.get()) << "the project keeps a copy of its own";
  }
}

TEST_F(ProjectModelsTest, ADamagedWorksetSpecificationIsAnErrorOfSeverityFour) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  {
    // The inner scope destroys the stream, and so finishes writing, before the specification is
    // read back.
    std::unique_ptr<std::ostream> out(source->GetOStream("ncwsspec1"));
    *out << "not a workset";
  }
  // EXPECT_THROW would check the type only; here the text and the level of the error matter too.
  try {
    const WorksetSpec* spec = project->GetWSSpec(1);
    // Should the read succeed against expectation, the reference is released before the failure is
    // recorded.
    if (spec != nullptr) spec->DecrementUseCount();
    ADD_FAILURE() << "read";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Failed to read workset from file.");
    EXPECT_EQ(error.GetLevel(), 4);
  }
  // A number without a stored specification is none.
  EXPECT_EQ(project->GetWSSpec(9), nullptr);
  // A failed read must not delete the stream: the damaged specification stays in the file.
  EXPECT_TRUE(StreamExists("ncwsspec1"));
}

TEST_F(ProjectModelsTest, PartialModelsTakeNumbersBelowTheFullModel) {
  // The 20 X variables carry the numeric identifiers 110 to 300, by which the partial models
  // choose their columns.
  MakeDataSet(20, 8, true);
  ASSERT_TRUE(SaveWorkset(-9));
  ASSERT_EQ(lastNumber, 9);
  // Starting at 10 with four partial models, the numbers 10 to 13 are kept for them and the full
  // model gets 10 + 4 = 14. Model 13 has 80 % and each lower number 20 points less, down to 20 %
  // in model 10.
  ASSERT_TRUE(SaveWorkset(10, 4, nullptr, ModelTypeE::InvalidType));
  EXPECT_EQ(lastNumber, 14);
  struct Expected {
    int number;
    const char* description;
  };
  const Expected expected[] = {
      {14, "100%"}, {13, "80.0% M14"}, {12, "60.0% M14"}, {11, "40.0% M14"}, {10, "20.0% M14"}};
  // Larger than any column count in this test, so the first comparison passes; from then on each
  // smaller share must have strictly fewer X columns than the one before.
  int previousColumns = 1000;
  for (const Expected& e : expected) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(e.number));
    ASSERT_TRUE(info) << e.number;
    EXPECT_EQ(std::string(info->description.GetString()), e.description) << e.number;
    EXPECT_LT(info->numXColumns, previousColumns) << e.number;
    previousColumns = info->numXColumns;
  }
  // Model 9 from the first save, the full model 14 and its four partial models.
  EXPECT_EQ(project->GetNumModels(), 6);
}

TEST_F(ProjectModelsTest, ClassGroupsAreListedBehindTheirMother) {
  // Stores bare records without a workset or data. That is enough here, since the display order is
  // built from the records alone.
  auto store = [this](int number, int type, int mother) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = type;
    info.classMother = mother;
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  };
  store(1, ModelTypeE::PLSModel, 0);
  store(2, ModelTypeE::PCA_X, 0);
  store(5, ModelTypeE::PLSModel, 0);
  store(-1, ModelTypeE::InvalidType, 0);
  store(3, ModelTypeE::PCA_Class, 1);
  store(4, ModelTypeE::PCA_Class, -1);  // the sign of a stored mother number does not count
  EXPECT_TRUE(project->announced.empty());
  Reopen();
  // The mother -1 comes directly before its members 3 and 4, and the group stands where the
  // numbers of its members fall, between 2 and 5. Both members belong to it although one was
  // stored with mother 1 and the other with -1.
  const NCIntegralVector<int, -99>* grouped = project->GetGroupedModels();
  ASSERT_NE(grouped, nullptr);
  EXPECT_EQ(std::vector<int>(grouped->begin(), grouped->end()), (std::vector<int>{1, 2, -1, 3, 4, 5}));
  // Six entries are listed but only five models counted: the mother is a group and not a model.
  EXPECT_EQ(project->GetNumModels(), 5);
  // Mother numbers are counted apart from model numbers. Group 1 exists, so 2 is next, although a
  // model 2 is there as well.
  EXPECT_EQ(project->GetNextFreeMotherModelNumber(), 2);
  // The mother's record, and one derived from its members when none is stored.
  std::unique_ptr<ModelInfo> mother(project->GetModelInfo(-1));
  ASSERT_TRUE(mother);
  EXPECT_EQ(mother->modelNumber, -1);
  // A mother cannot be active itself: activating the group makes its first member, model 3, the
  // active one and marks the group as selected.
  project->SetActiveModel(-1, true);
  EXPECT_EQ(project->GetActiveModel(), 3);
  EXPECT_TRUE(project->IsModelGroupSelected());
  // The project has no model 7, so the request is ignored and model 3 stays active.
  project->SetActiveModel(7, false);
  EXPECT_EQ(project->GetActiveModel(), 3);
}

TEST_F(ProjectModelsTest, AMotherRecordIsDerivedFromItsMembers) {
  // Only a member is stored: model 4 of group 3. No record is ever written for -3, so what the
  // project returns for it has to be made up from the member.
  ModelInfo info;
  info.modelNumber = 4;
  info.modelType = ModelTypeE::PLS_Class;
  info.classMother = 3;
  info.description = "member";
  project->SaveModelInfo(&info, ModelChangeInfo::NameChanged);
  // Builds the list of models anew from the stored records, without closing the file as Reopen
  // does.
  project->InitModels();
  std::unique_ptr<ModelInfo> mother(project->GetModelInfo(-3));
  ASSERT_TRUE(mother);
  EXPECT_EQ(mother->modelNumber, -3);
  EXPECT_EQ(mother->classMother, 0);
  EXPECT_EQ(std::string(mother->name.GetString()), "BM3");
  // A mother is derived only where a member names it; no record refers to group 2.
  EXPECT_EQ(project->GetModelInfo(-2), nullptr);
}

TEST_F(ProjectModelsTest, ASaveWhoseWritesFailAddsNoStream) {
  MakeDataSet(2, 5, false);
  // Wraps the real source and fails the writes that pass through it. Only `project` is pointed at
  // it, so the test can still list the streams through `source` itself.
  modeltest::FailingStreamSource failing(source.get());
  failing.failAll = true;
  project->source = &failing;
  std::vector<std::string> before;
  // The names are copied into strings because the listing moves on through the source's own
  // position, one call after the other.
  for (const char* n = source->GetFirstStreamName(); n != nullptr; n = source->GetNextStreamName()) before.push_back(n);
  EXPECT_FALSE(SaveWorkset(-1));
  std::vector<std::string> after;
  for (const char* n = source->GetFirstStreamName(); n != nullptr; n = source->GetNextStreamName()) after.push_back(n);
  EXPECT_EQ(after, before);
  // The model must not remain in the project's list either, although a number had already been
  // chosen for it.
  EXPECT_EQ(project->GetNumModels(), 0);
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(std::string(entries.back().text.GetString()), "Could not save the workset specification.");
  EXPECT_EQ(std::string(entries.back().caption.GetString()), "Saving workset");
  // `failing` is a local object and is gone before TearDown runs, so the project must not keep
  // pointing at it.
  project->source = nullptr;
}

TEST_F(ProjectModelsTest, AFailedSaveOverAModelLeavesItAsItWas) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-3));
  ASSERT_EQ(lastNumber, 3);
  // Moved out because the failing saves below go through SaveWorkset too, and each of them
  // replaces `lastData`.
  const std::unique_ptr<PSData> original = std::move(lastData);
  std::unique_ptr<ModelInfo> originalInfo(project->GetModelInfo(3));
  project->SetActiveModel(3, false);
  // A later write of the replacing save fails: the streams written before it
  // go, and model 3's own come back.
  for (const char* failing : {"ncwsspec3", "ncwsdata3", "ncCVgroups3"}) {
    // A fresh wrapper for each round, in which only the named stream fails while the others are
    // written. The three names let the save break off at different places, so different amounts
    // have to be undone.
    modeltest::FailingStreamSource source3(source.get());
    source3.failOnce.insert(failing);
    project->source = &source3;
    EXPECT_FALSE(SaveWorkset(3, 0, "replacement")) << failing;
    // Detached at once: the checks below have to read from the real source, and the wrapper ends
    // with this round.
    project->source = nullptr;
    // Replacing the model must not cost it its place as the active one when the save fails.
    EXPECT_EQ(project->GetActiveModel(), 3) << failing;
    ASSERT_EQ(project->GetNumModels(), 1) << failing;
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(3));
    ASSERT_TRUE(info) << failing;
    EXPECT_TRUE(*info == *originalInfo) << failing;
    std::unique_ptr<PSData> data(project->GetPSData(3));
    ASSERT_TRUE(data) << failing;
    ExpectSameMatrix(data->GetXData()->values, original->GetXData()->values);
    const PSPipe* pipe = project->GetPSPipe(3);
    ASSERT_NE(pipe, nullptr) << failing;
    pipe->DecrementUseCount();
  }
  // The checks so far could be met from the project's memory. A new project object shows that the
  // restored record is in the file as well.
  Reopen();
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(3));
  ASSERT_TRUE(info);
  EXPECT_EQ(std::string(info->GetDescription().GetString()), std::string(originalInfo->GetDescription().GetString()));
  // A save that succeeds replaces it.
  ASSERT_TRUE(SaveWorkset(3, 0, "replacement"));
  info.reset(project->GetModelInfo(3));
  EXPECT_EQ(std::string(info->GetDescription().GetString()), "replacement");
  EXPECT_EQ(project->GetNumModels(), 1);
}

TEST_F(ProjectModelsTest, AnUnreadableModelIsReportedAndKept) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  {
    // Writing any "ncmodel1" stream makes the model count as fitted. Its contents are looked at
    // only when the model is loaded, so IsModelFitted says true even for text that is no model.
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    *out << "not a model";
  }
  EXPECT_TRUE(project->IsModelFitted(1));
  EXPECT_EQ(project->GetModel(1), nullptr);
  // A reference to the live list, so back() further down shows the messages that came in after
  // this line.
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(std::string(entries.back().text.GetString()), LanguageString::Get(10063));
  EXPECT_EQ(std::string(entries.back().caption.GetString()), "Loading model");
  EXPECT_TRUE(StreamExists("ncmodel1"));
  EXPECT_TRUE(StreamExists("ncwsdata1"));
  EXPECT_EQ(project->GetNumModels(), 1);
  // A number the project does not know.
  EXPECT_EQ(project->GetModel(8), nullptr);
  EXPECT_EQ(std::string(entries.back().text.GetString()), "Model 8 does not exist.");
  // Neither the model nor its piped data: reported, and the workset and its
  // record stay for the user to delete or store again.
  source->DeleteSource("ncmodel1");
  // A load has nothing left to start from: no model to read and no piped data to build one on.
  // Only the specification and the record name the model now.
  source->DeleteSource("ncwsdata1");
  EXPECT_EQ(project->GetModel(1), nullptr);
  EXPECT_EQ(std::string(entries.back().text.GetString()), "Model 1 does not exist.");
  EXPECT_TRUE(StreamExists("ncwsspec1"));
  EXPECT_TRUE(StreamExists("ncmodelinfo1"));
  EXPECT_EQ(project->GetNumModels(), 1);
}

TEST_F(ProjectModelsTest, AFittedModelIsReadFromItsStream) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  // The test project creates its models as ReferenceModel, which makes this unchecked cast valid
  // and gives access to Fit.
  auto* reference = static_cast<modeltest::ReferenceModel*>(model);
  // One row per component: one component for 5 observations and for 2 X variables.
  NCDataMatrix<float> T(1, 5, 0.5f), P(1, 2, 0.25f);
  reference->Fit(*lastData, T, P);
  {
    // The stream is written by hand under the name the project looks for. The cast to UStreamBase
    // selects the output operator that stores the object.
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    *out << *static_cast<UStreamBase*>(model);
    ASSERT_TRUE(out->good());
  }
  // Taken before the release, since the model does not exist after it. The count of zero asserted
  // below ensures that the next GetModel really reads the stream and does not find the old object.
  const float ss1 = model->GetSSX(1);
  model->DecrementUseCount();
  ASSERT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);
  ProjectionModel* read = project->GetModel(1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetComponents(), 1);
  EXPECT_EQ(read->GetSSX(1), ss1);
  EXPECT_EQ(read->GetT()[1][3], 0.5f);
  read->DecrementUseCount();
}

// A flipped byte in a model's stored observation IDs names an observation
// the project does not hold: the model is reported as damaged and not read,
// instead of reading on with made-up "Unknown obs." names.
TEST_F(ProjectModelsTest, AModelWhoseObservationIDsAreDamagedIsReportedAndKept) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  NCDataMatrix<float> T(1, 5, 0.5f), P(1, 2, 0.25f);
  static_cast<modeltest::ReferenceModel*>(model)->Fit(*lastData, T, P);
  std::string stored;
  {
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    *out << *static_cast<UStreamBase*>(model);
    ASSERT_TRUE(out->good());
  }
  {
    std::unique_ptr<std::istream> in(source->GetIStream("ncmodel1"));
    // The raw bytes as stored, so that a single one can be changed and the rest written back
    // exactly.
    stored.assign(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
  }
  // The stored IDs: 4-byte little-endian numbers one after the other.
  const NCIntegralVector<unsigned long, 0> ids = *model->GetObsIDs();
  ASSERT_EQ(ids.Size(), 5);
  std::string packed;
  // Builds the byte pattern to search for, lowest byte first: an ID of 3 would give the bytes 3,
  // 0, 0, 0. Five IDs make 20 bytes.
  for (int i = 1; i <= ids.Size(); ++i)
    for (int b = 0; b < 4; ++b) packed += static_cast<char>((ids[i] >> (8 * b)) & 0xff);
  // The pattern must occur exactly once. With a second match the byte changed below might belong
  // to something other than the observation list.
  const std::size_t at = stored.find(packed);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(stored.find(packed, at + 1), std::string::npos);
  // With the loaded model gone, the GetModel call below has to go to the changed stream.
  model->DecrementUseCount();
  ASSERT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);

  std::string damaged = stored;
  // 4 * 2 skips the first two IDs and + 2 selects the third byte of the next one, which holds bits
  // 16 to 23. Flipping 0x40 there changes the ID by 4194304; an ID of 3 would become 4194307.
  damaged[at + 4 * 2 + 2] = static_cast<char>(damaged[at + 4 * 2 + 2] ^ 0x40);  // the third ID
  // The same flip done on the number, which gives the ID the message has to name. The test makes
  // sense only if no observation has this ID, hence the assertion.
  const unsigned long foreign = ids[3] ^ (0x40ul << 16);
  ASSERT_FALSE(project->GetObservations()->Holds(foreign));
  {
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    out->write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
  }
  EXPECT_EQ(project->GetModel(1), nullptr);
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(std::string(entries.back().text.GetString()),
            "The model 1 (stream \"ncmodel1\") is damaged: its observation list refers to observation " +
                std::to_string(foreign) +
                " (row 3), which the project's observation list (stream \"ncobservations\") does not hold. The "
                "model was not read.");
  EXPECT_EQ(std::string(entries.back().caption.GetString()), "Loading model");
  // Whatever had been built of the model before the damage was noticed must be released again.
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);
  // The stream stays as it was stored.
  {
    std::unique_ptr<std::istream> in(source->GetIStream("ncmodel1"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()), damaged);
  }
  EXPECT_EQ(project->GetNumModels(), 1);
}

TEST_F(ProjectModelsTest, NameAndDescriptionChangesAreStored) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  // Name and description are written as soon as they are set: nothing else is saved before Reopen.
  project->SetModelName("Feed", 1);
  project->SetModelDescription("50% ethanol", 1);
  Reopen();
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(std::string(info->name.GetString()), "Feed");
  EXPECT_EQ(std::string(info->description.GetString()), "50% ethanol");
  // A change to an unknown model number throws, unlike the lookups, which answer with null.
  EXPECT_THROW(project->SetModelName("x", 4), NCError);
  CString format;
  // The result is itself a format string, so a percent sign in the description has to be doubled.
  // Formatting it with "t1" then fills the %s and turns %% back into a single %. Left single, "%
  // e" would be taken for a conversion. The model's name, "Feed", does not appear; only its number
  // does.
  ModelProject::GetHierarchicalVarNameFormatString(*info, format, false);
  EXPECT_EQ(std::string(format.GetString()), "$M1.%s(50%% ethanol)");
  CString named;
  named.Format(format, "t1");
  EXPECT_EQ(std::string(named.GetString()), "$M1.t1(50% ethanol)");
}

TEST(HierarchicalNameTest, FormatsOfTheShortAndLongForm) {
  struct Case {
    int number;
    const char* description;
    bool shortForm;
    const char* expected;
  };
  // The short form leaves the description out, and so does the long form for the description
  // "Untitled". In the last case, even a description that looks like conversions must leave the %s
  // of the name as the only one.
  const Case cases[] = {{3, "Feed", false, "$M3.%s(Feed)"},
                        {3, "Feed", true, "$M3.%s"},
                        {3, "Untitled", false, "$M3.%s"},
                        {5, "", false, "$M5.%s()"},
                        {2, "50% ethanol", false, "$M2.%s(50%% ethanol)"},
                        {2, "%s%n", false, "$M2.%s(%%s%%n)"}};
  for (const Case& c : cases) {
    ModelInfo info;
    info.modelNumber = c.number;
    info.description = c.description;
    // Filled beforehand to show that the function replaces the old contents and does not append to
    // them.
    CString format("previous");
    ModelProject::GetHierarchicalVarNameFormatString(info, format, c.shortForm);
    EXPECT_EQ(std::string(format.GetString()), c.expected) << c.description;
  }
}

TEST_F(ProjectModelsTest, TheFirstClassModelOfAGroupCreatesItsMother) {
  MakeDataSet(2, 5, false);
  // The shared workset ID 4711 makes this and the next save one group. Finding no mother for that
  // ID, the first save also stores mother -1 with a specification and a record, but no piped data,
  // since a mother is not fitted itself.
  ASSERT_TRUE(SaveWorkset(-1, 0, nullptr, ModelTypeE::PLS_Class, 4711));
  EXPECT_EQ(lastNumber, 1);
  EXPECT_TRUE(StreamExists("ncwsspec-1"));
  EXPECT_TRUE(StreamExists("ncmodelinfo-1"));
  EXPECT_FALSE(StreamExists("ncwsdata-1"));
  // The second save finds the mother by its workset ID and joins group 1, so no specification is
  // stored under -2.
  ASSERT_TRUE(SaveWorkset(-2, 0, nullptr, ModelTypeE::PLS_Class, 4711));
  EXPECT_EQ(lastNumber, 2);
  EXPECT_FALSE(StreamExists("ncwsspec-2"));
  std::unique_ptr<ModelInfo> second(project->GetModelInfo(2));
  ASSERT_TRUE(second);
  // The sign of a stored mother number carries no meaning, so only its size is compared.
  EXPECT_EQ(std::abs(second->classMother), 1);
  EXPECT_EQ(project->GetMotherWorksetNumber(4711), 1);
  const NCIntegralVector<int, -99>* grouped = project->GetGroupedModels();
  ASSERT_NE(grouped, nullptr);
  // The mother is listed before both members, although its specification was stored for the first
  // of them.
  EXPECT_EQ(std::vector<int>(grouped->begin(), grouped->end()), (std::vector<int>{-1, 1, 2}));
  // The group's mother workset is the stored one.
  std::unique_ptr<ModelInfo> first(project->GetModelInfo(1));
  const WorksetSpec* mother = project->GetMotherWSSpec(first.get());
  ASSERT_NE(mother, nullptr);
  EXPECT_EQ(mother->GetModelNumber(), -1);
  EXPECT_TRUE(mother->GetIsMotherWorkset());
  EXPECT_EQ(mother->GetWSID(), 4711u);
  mother->DecrementUseCount();
  // Every observation of the dataset, in order.
  const NCIntegralVector<unsigned long, 0> observations = project->GetObsIDsForModel(2);
  EXPECT_EQ(observations, *dataSet->GetObservationIDs());
  // An unknown model gives an empty list and no error.
  EXPECT_EQ(project->GetObsIDsForModel(9).Size(), 0);
}

TEST_F(ProjectModelsTest, ModelTypesTheWorksetAllows) {
  auto store = [this](int number, int yColumns, std::vector<int> classes, int type) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = type;
    info.numYColumns = yColumns;
    for (int c : classes) info.usedClassNumbers.push_back(c);
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  };
  // The three records cover the conditions: model 1 has no Y column and one class, model 2 has a Y
  // column and two classes, and model 3 has neither.
  store(1, 0, {1}, ModelTypeE::PCA_X);
  store(2, 1, {1, 2}, ModelTypeE::PLSModel);
  store(3, 0, {}, ModelTypeE::PCA_Y);
  project->InitModels();
  struct Case {
    int number;
    ModelTypeE::CombinedType type;
    int classNumber;
    bool allowed;
  };
  // PLS needs a Y column: model 1 is refused, model 2 accepted. A class type with class number -1
  // needs more than one class, so model 1 with its single class is refused; with a given number
  // the class must be in use, so model 2 takes 2 but not 3. PLS_DA accepts model 1 with class
  // number 5, which it does not use, but refuses model 3, which has no classes. InvalidType and
  // the unknown model 9 are refused.
  const Case cases[] = {{1, ModelTypeE::PCA_X, 0, true},       {1, ModelTypeE::PLSModel, 0, false},
                        {2, ModelTypeE::PLSModel, 0, true},     {1, ModelTypeE::PCA_Class, -1, false},
                        {2, ModelTypeE::PCA_Class, -1, true},   {2, ModelTypeE::PCA_Class, 2, true},
                        {2, ModelTypeE::PCA_Class, 3, false},   {1, ModelTypeE::PLS_DA, 5, true},
                        {3, ModelTypeE::PLS_DA, 1, false},      {3, ModelTypeE::PLS_Class, -1, false},
                        {2, ModelTypeE::OPLS_Class, -1, true},  {1, ModelTypeE::InvalidType, 0, false},
                        {9, ModelTypeE::PCA_X, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(project->CanSetModelType(c.number, c.type, c.classNumber), c.allowed)
        << c.number << " " << c.type << " " << c.classNumber;
}

TEST_F(ProjectModelsTest, ABaseModelPublishesItsScoresAndResiduals) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  NCDataMatrix<float> T(1, 5, 0.0f), P(1, 2, 0.5f);
  // Scores 1 to 5 in observation order make a shifted or reordered row visible in the published
  // data.
  for (int i = 1; i <= 5; ++i) T(1, i, static_cast<float>(i));
  static_cast<modeltest::ReferenceModel*>(model)->Fit(*lastData, T, P);
  // SetHierarchicalBaseModel is called through this interface of the model.
  NCProjectBaseProjectionModelAccess& access = *model;
  // Type 3 publishes scores and residuals: one score row and two residual rows, one for each X
  // variable, which gives the 3 rows checked below. Each row has one column per observation of the
  // dataset.
  access.SetHierarchicalBaseModel(dataSet, 3);
  EXPECT_EQ(model->GetHierarchicalBaseType(), 3);
  const AuxiliaryData* auxiliary = dataSet->GetAuxiliaryData();
  ASSERT_NE(auxiliary, nullptr);
  const NCDataMatrix<float> published = auxiliary->GetAuxiliaryData(0);
  ASSERT_EQ(published.SizeRows(), 3);
  ASSERT_EQ(published.SizeColumns(), 5);
  const NCIntegralVector<unsigned long, 0> ids = auxiliary->GetAuxiliaryVarIDs(0);
  std::vector<std::string> names;
  for (unsigned long id : ids) names.push_back(files.variables[id]->GetUserID(1));
  EXPECT_EQ(names, (std::vector<std::string>{"$M1.t1", "$M1.XVarRes1(V1)", "$M1.XVarRes1(V2)"}));
  // The dataset's rows follow the model's observations.
  const NCDataMatrix<float> E = model->GetXResiduals(1, false, false, TriState::No, TriState::No);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(published[1][i], static_cast<float>(i));
    // The two matrices are turned against each other: published data have a variable per row, the
    // residuals a variable per column. Row 2 is the first residual row, after the score, and so
    // matches residual column 1.
    EXPECT_EQ(published[2][i], E[i][1]);
  }
  // Type 0 takes the published rows back. The auxiliary data object itself stays, so the pointer
  // fetched earlier is still good. Types outside 0 to 3 are refused with an error.
  access.SetHierarchicalBaseModel(dataSet, 0);
  EXPECT_EQ(auxiliary->GetAuxiliaryData(0).SizeRows(), 0);
  EXPECT_THROW(access.SetHierarchicalBaseModel(dataSet, 4), NCError);
  EXPECT_THROW(access.SetHierarchicalBaseModel(dataSet, -1), NCError);
  model->DecrementUseCount();
}

TEST_F(ProjectModelsTest, PartialModelsOfABatchLevelProjectDropOnePhaseAtATime) {
  // The phase is the second identifier of each X variable here, two variables to a phase. Y gets
  // none.
  MakeDataSet(6, 8, false, {"P1", "P1", "P2", "P2", "P3", "P3"});
  BatchImportSettings settings;
  const NCStringVector phases(std::vector<CString>{CString("P1"), CString("P2"), CString("P3")});
  // The order of these names decides which phase is dropped first: the last one.
  settings.SetBLPhaseNames(&phases);
  files.batchImportSettings = &settings;
  files.connectedModels = 2;
  // Two partial models from number 1 on put the full model at 1 + 2 = 3. Model 2 leaves out P3 and
  // keeps 4 columns, and model 1 also leaves out P2 and keeps 2.
  ASSERT_TRUE(SaveWorkset(-1, 2, nullptr, ModelTypeE::InvalidType));
  EXPECT_EQ(lastNumber, 3);
  struct Expected {
    int number;
    const char* description;
    int xColumns;
  };
  const Expected expected[] = {{3, "All Phases", 6}, {2, "Phase P1 + P2", 4}, {1, "Phase P1", 2}};
  for (const Expected& e : expected) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(e.number));
    ASSERT_TRUE(info) << e.number;
    EXPECT_EQ(std::string(info->description.GetString()), e.description) << e.number;
    EXPECT_EQ(info->numXColumns, e.xColumns) << e.number;
  }
  // `settings` is local to the test while `files` lives on into TearDown, so the pointer has to be
  // taken back.
  files.batchImportSettings = nullptr;
}

TEST_F(ProjectModelsTest, TooFewNumericIdentifiersStopThePartialModels) {
  MakeDataSet(15, 8, true);
  // 15 values and k = 3 give a step of 3: too few. The full model stays.
  EXPECT_THROW(SaveWorkset(-1, 3, nullptr, ModelTypeE::InvalidType), NCError);
  EXPECT_EQ(project->GetNumModels(), 1);
  // The number is looked up through index 1, so the check does not depend on which number the
  // interrupted save gave the full model.
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(project->GetModelNumber(1)));
  ASSERT_TRUE(info);
  EXPECT_EQ(std::string(info->description.GetString()), "100%");
}

TEST_F(ProjectModelsTest, FinalModelsAreTheBatchModelsOfAGroup) {
  // All three records belong to group 2; only the batch flag differs, so that flag alone decides
  // which of them can become final.
  auto store = [this](int number, bool batchModel) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = ModelTypeE::PLS_Class;
    info.classMother = 2;
    info.batchModel = batchModel;
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  };
  store(1, true);
  store(2, true);
  store(3, false);
  ModelInfo other;
  other.modelNumber = 4;
  other.modelType = ModelTypeE::PLSModel;
  project->SaveModelInfo(&other, ModelChangeInfo::SilentUpdate);
  project->InitModels();
  // The argument is a model number. Model 2 is a batch model, so all batch models of its group
  // become final, 1 as well as 2; model 3 stays out although it is in the same group.
  project->SetFinalModels(2);
  const NCIntegralVector<int, -99> finals = project->GetFinalModels();
  EXPECT_EQ(std::vector<int>(finals.begin(), finals.end()), (std::vector<int>{1, 2}));
  // The temporary unique_ptr frees the record at the end of the statement, after the flag has been
  // read.
  EXPECT_TRUE(std::unique_ptr<ModelInfo>(project->GetModelInfo(1))->finalModel);
  EXPECT_FALSE(std::unique_ptr<ModelInfo>(project->GetModelInfo(3))->finalModel);
  // A model that is no batch model only clears the previous choice.
  project->SetFinalModels(4);
  EXPECT_EQ(project->GetFinalModels().Size(), 0);
  EXPECT_FALSE(std::unique_ptr<ModelInfo>(project->GetModelInfo(1))->finalModel);
}

TEST_F(ProjectModelsTest, ChangedOffsetsWaitForTheNextSave) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  const NCDataVector<float> offsets(2, 0.5f);
  // The model has two X terms, so a vector of three is refused, and so is an unknown model number.
  // Neither attempt may leave a pipe waiting to be written.
  EXPECT_THROW(project->SetModelXOffset(1, NCDataVector<float>(3, 0.0f)), NCError);
  EXPECT_THROW(project->SetModelXOffset(4, offsets), NCError);
  EXPECT_FALSE(project->HasPendingPipes());
  ProjectionModel* model = project->GetModel(1);  // keeps the pipe's terms at hand
  ASSERT_NE(model, nullptr);
  const PSPipe* live = project->GetPSPipe(1);
  ASSERT_NE(live, nullptr);
  project->SetModelXOffset(1, offsets);
  // Setting the same offsets twice must not add up: 0.5 and not 1.0 is read back at the end.
  project->SetModelXOffset(1, offsets);
  EXPECT_TRUE(project->HasPendingPipes());
  live->DecrementUseCount();
  // Until this call the changed pipe exists only in memory. Without it, the new project after
  // Reopen would read the pipe as it was first stored.
  ASSERT_TRUE(project->WritePendingPipes());
  EXPECT_FALSE(project->HasPendingPipes());
  // A copy, because the model that owns the terms is released before the file is reopened, and
  // they are needed afterwards to ask the stored pipe for its offsets.
  const ColumnTerms terms(*model->GetXTerms());
  model->DecrementUseCount();
  Reopen();
  const PSPipe* stored = project->GetPSPipe(1);
  ASSERT_NE(stored, nullptr);
  const NCDataVector<float> read = stored->GetTermOffsets(&terms, BlockE::XBlock);
  stored->DecrementUseCount();
  ASSERT_EQ(read.Size(), 2);
  EXPECT_EQ(read[1], 0.5f);
  EXPECT_EQ(read[2], 0.5f);
}

TEST_F(ProjectModelsTest, OldProjectsGiveClassGroupsAMother) {
  // Two class models with the same workset ID and no mother, as older projects hold them.
  for (int number : {2, 3}) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = ModelTypeE::PCA_Class;
    info.worksetID = 77;
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  }
  ModelInfo other;
  other.modelNumber = 1;
  other.modelType = ModelTypeE::PCA_X;
  project->SaveModelInfo(&other, ModelChangeInfo::SilentUpdate);
  project->InitModels();
  // Groups are recognized by the shared workset ID, so models 2 and 3 both get mother 1, the first
  // free mother number. The PCA_X model is no class model and stays without one.
  project->UpdateModelInfos();
  std::unique_ptr<ModelInfo> two(project->GetModelInfo(2)), three(project->GetModelInfo(3)), one(project->GetModelInfo(1));
  EXPECT_EQ(two->classMother, 1);
  EXPECT_EQ(three->classMother, 1);
  EXPECT_EQ(one->classMother, 0);
}

TEST_F(ProjectModelsTest, AMemoryLockKeepsEveryModelHandedOutUntilItEnds) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ASSERT_TRUE(SaveWorkset(-2));
  ClassID* models = ProjectionModel::GetClassID();
  // While this is set, the project adds one use count of its own to each model it hands out, so
  // the model outlives its callers. Handing the same model out again adds only the count of the
  // new caller.
  project->memoryLocked = true;
  ProjectionModel* first = project->GetModel(1);
  ProjectionModel* again = project->GetModel(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->GetUseCount(), 3);  // two callers, and the lock once
  again->DecrementUseCount();
  first->DecrementUseCount();
  // The const access to a model must follow the lock as well: model 2 stays loaded after its only
  // caller released it.
  const ProjectModels& readOnly = *project;
  const ProjectionModel* second = readOnly.GetModel(2);
  ASSERT_NE(second, nullptr);
  second->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(models), 2);
  ProjectionModel* found = project->GetModel(1);
  EXPECT_EQ(found, first);
  found->DecrementUseCount();
  // Four calls created two objects: one for each model.
  EXPECT_EQ(project->modelsCreated, 2);

  // A replaced model stays with the lock, but its number names the new one.
  ASSERT_TRUE(SaveWorkset(1, 0, "replacement"));
  ProjectionModel* replacement = project->GetModel(1);
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement, first);
  replacement->DecrementUseCount();
  // Held: model 2, the new model 1, and the old one, which nobody finds.
  EXPECT_EQ(GetNumberOfObjects(models), 2);
  project->memoryLocked = false;
  // Gives back the counts the lock held. The flag was cleared before, so later calls take no new
  // ones.
  project->ReleaseLockedModels();
  EXPECT_EQ(GetNumberOfObjects(models), 0);

  // Without a lock nothing is held back.
  ProjectionModel* unlocked = project->GetModel(2);
  ASSERT_NE(unlocked, nullptr);
  unlocked->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(models), 0);
  // May be called with nothing held; it then does nothing.
  project->ReleaseLockedModels();
}

TEST_F(ProjectModelsTest, ModelsStillLockedGoWithTheProject) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  project->memoryLocked = true;
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  // The count still reported below is the lock's own. The project must give it back on
  // destruction, since ReleaseLockedModels is not called here.
  model->DecrementUseCount();
  ASSERT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 1);
  project.reset();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);
}

TEST_F(ProjectModelsTest, AnUnfittedModelTakesTheProjectsCrossValidationGroups) {
  MakeDataSet(2, 5, false);
  ASSERT_TRUE(SaveWorkset(-1));
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  // Recorded by the test project: the groups were applied once, to model 1, during the load.
  EXPECT_EQ(project->cvGroupsApplied, std::vector<int>{1});
  model->DecrementUseCount();

  // Groups that cannot be applied: reported, and the model stays stored.
  project->cvGroupsFail = true;
  EXPECT_EQ(project->GetModel(1), nullptr);
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(std::string(entries.back().text.GetString()), "The cross-validation groups do not fit the model.");
  EXPECT_EQ(std::string(entries.back().caption.GetString()), "Loading model");
  // The model was already built when the groups failed, so it has to be released before null is
  // returned.
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), 0);
  EXPECT_EQ(project->GetNumModels(), 1);
  for (const char* name : {"ncwsspec1", "ncwsdata1", "ncmodelinfo1", "ncpspipe1", "ncCVgroups1"})
    EXPECT_TRUE(StreamExists(name)) << name;

  // Options without cross-validation groups, and a fitted model, take none.
  project->cvGroupsApplied.clear();
  // A copy of the project's options with a single round, which means no cross-validation.
  NCModelOptions single = *project->GetProjectModelOptions();
  single.cvRounds = 1;
  project->SetProjectModelOptions(single);
  model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  {
    // From here on model 1 has a stream and counts as fitted.
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    *out << *static_cast<UStreamBase*>(model);
  }
  model->DecrementUseCount();
  // The default options ask for cross-validation again, so if no groups are applied now, it is
  // because the model is read as fitted and not because of the options.
  project->SetProjectModelOptions(NCModelOptions());
  model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  model->DecrementUseCount();
  EXPECT_TRUE(project->cvGroupsApplied.empty());
}

namespace {

// Model 1 fitted with the given components and exporting its scores to
// dataset 1; models 2 and 3 built on it (3 through 2) and an unrelated 4.
class HierarchicalModelsTest : public ProjectModelsTest {
protected:
  void MakeBaseModel(int components) {
    MakeDataSet(2, 5, false);
    ASSERT_TRUE(SaveWorkset(-1));
    // The description has to be set before the export, because the names of the exported variables
    // contain it.
    project->SetModelDescription("Feed", 1);
    // Kept for the whole test, so that the project works on this very object and a later Refit
    // reaches it.
    base = project->GetModel(1);
    ASSERT_NE(base, nullptr);
    Refit(components);
    // The first argument is the model number, the second the type of export; type 1 exports the
    // scores only.
    ASSERT_TRUE(project->ExportHierarchicalData(1, 1));
    // `sources` lists the models this one is built on, which is all the project needs to work out
    // the dependencies.
    auto store = [this](int number, std::vector<int> sources) {
      ModelInfo info;
      info.modelNumber = number;
      info.modelType = ModelTypeE::PLSModel;
      for (int s : sources) info.sourceModels.push_back(s);
      project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
    };
    store(2, {1});
    store(3, {4, 2});
    store(4, {});
    project->InitModels();
    // The export above was recorded too; the tests are to see only the exports they cause
    // themselves.
    project->exports.clear();
  }
  void TearDown() override {
    // The model must be gone before the base class destroys the project and releases the dataset.
    if (base != nullptr) base->DecrementUseCount();
    ProjectModelsTest::TearDown();
  }

  // Changes the loaded model only, without telling the project; a test that wants the export to
  // follow has to call ComponentsChanged. The scores are i * a, so observation 3 has 3 in the
  // first component and 6 in the second.
  void Refit(int components) {
    NCDataMatrix<float> T(components, 5, 0.0f), P(components, 2, 0.5f);
    for (int a = 1; a <= components; ++a)
      for (int i = 1; i <= 5; ++i) T(a, i, static_cast<float>(i * a));
    static_cast<modeltest::ReferenceModel*>(base)->Fit(*lastData, T, P);
  }

  std::vector<std::string> ExportedNames() const {
    std::vector<std::string> names;
    const AuxiliaryData* auxiliary = dataSet->GetAuxiliaryData();
    // A dataset that nothing has been exported to has no auxiliary data; that counts as no names.
    if (auxiliary == nullptr) return names;
    for (unsigned long id : auxiliary->GetAuxiliaryVarIDs(0)) names.push_back(files.variables[id]->GetUserID(1));
    return names;
  }
  std::string Description(int number) const {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    // The text is copied into the returned string before `info` frees the record. A project
    // without the record gives "(none)", which no description in these tests equals.
    return info ? info->description.GetString() : "(none)";
  }
  ScriptedUserComm& User() const { return *static_cast<ScriptedUserComm*>(UserComm::GetUserComm()); }

  // A counted reference, null until MakeBaseModel has run. A test that releases it early must set
  // it to null, or TearDown would release it a second time.
  ProjectionModel* base = nullptr;
};

}  // namespace

TEST_F(HierarchicalModelsTest, AnExportStoresTheDatasetTheRecordAndTheModel) {
  MakeBaseModel(1);
  EXPECT_EQ(ExportedNames(), std::vector<std::string>{"$M1.t1(Feed)"});
  // The test never wrote a model stream itself: the export stored the fitted model along with the
  // dataset and the record.
  EXPECT_TRUE(project->IsModelFitted(1));
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  EXPECT_EQ(info->hierarchicalBaseType, 1);
  EXPECT_EQ(info->SizeComponents(), 1);
  // Loads the dataset from the file, so the check does not see the auxiliary data of the object in
  // memory. The deleter gives back the use count instead of deleting the dataset.
  std::unique_ptr<NCDataSet, void (*)(NCDataSet*)> stored(files.LoadDataSet(1),
                                                           [](NCDataSet* d) { if (d) d->DecrementUseCount(); });
  ASSERT_TRUE(stored);
  ASSERT_NE(stored->GetAuxiliaryData(), nullptr);
  EXPECT_EQ(stored->GetAuxiliaryData()->GetAuxiliaryData(0).SizeRows(), 1);
  // Dependants are followed through several levels: 2 uses 1, and 3 uses 2, so both depend on
  // model 1. Model 4 is only a source of 3 and does not belong to them.
  std::set<int> dependants;
  project->CollectModelDependencies(1, dependants);
  EXPECT_EQ(dependants, (std::set<int>{2, 3}));
  // CollectModelDependencies adds to the set it is given, so the earlier result has to be cleared.
  dependants.clear();
  project->CollectModelDependencies(4, dependants);
  EXPECT_EQ(dependants, std::set<int>{3});
}

TEST_F(HierarchicalModelsTest, ADescriptionChangeRemovesTheTopModelsOnlyWhenTheUserAgrees) {
  MakeBaseModel(1);
  // Only the difference counts, so questions asked while the models were set up do not matter.
  const std::size_t asked = User().QuestionsAsked();
  User().AddAnswer(UserComm::AnswerNo);
  project->SetModelDescription("Feed 2", 1);
  ASSERT_EQ(User().QuestionsAsked(), asked + 1);
  const ScriptedUserComm::Entry& question = User().GetEntries().back();
  EXPECT_EQ(question.kind, ScriptedUserComm::Entry::YesNo);
  EXPECT_EQ(std::string(question.text.GetString()), "Do you wish to continue?");
  EXPECT_EQ(std::string(question.details.GetString()),
            "All hierarchical top models depending on this model will be removed\nif you change the description.");
  EXPECT_EQ(std::string(question.caption.GetString()), "Change Description");
  EXPECT_EQ(question.defaultAnswer, UserComm::AnswerYes);
  EXPECT_EQ(Description(1), "Feed");
  EXPECT_EQ(project->GetNumModels(), 4);
  // The question comes before any work: after No, no deletion has been tried and the export has
  // not been touched.
  EXPECT_TRUE(project->dependentDeletions.empty());
  EXPECT_TRUE(project->exports.empty());

  // A deletion refused: nothing changes from there on.
  project->refuseDeletionOf = 3;
  User().AddAnswer(UserComm::AnswerYes);
  project->SetModelDescription("Feed 2", 1);
  // Model 3 is tried first and refused, so model 2 is not tried any more. The description and the
  // export stay as they were, since both change only after all deletions have gone through.
  EXPECT_EQ(project->dependentDeletions, std::vector<int>{3});
  EXPECT_EQ(Description(1), "Feed");
  EXPECT_EQ(project->GetNumModels(), 4);
  EXPECT_TRUE(project->exports.empty());
  EXPECT_EQ(ExportedNames(), std::vector<std::string>{"$M1.t1(Feed)"});

  // Agreed: the top models go, highest first under one asked-flag, and the
  // export comes back under the new description.
  project->refuseDeletionOf = 0;
  project->dependentDeletions.clear();
  project->deletionAskedFlags.clear();
  User().AddAnswer(UserComm::AnswerYes);
  project->SetModelDescription("Feed 2", 1);
  // Model 3 is built on model 2 and has to go first; the other way round it would for a while
  // refer to a source that no longer exists.
  EXPECT_EQ(project->dependentDeletions, (std::vector<int>{3, 2}));
  ASSERT_EQ(project->deletionAskedFlags.size(), 2u);
  EXPECT_EQ(project->deletionAskedFlags[0], project->deletionAskedFlags[1]);
  EXPECT_EQ(project->GetNumModels(), 2);
  EXPECT_EQ(project->GetModelInfo(2), nullptr);
  EXPECT_FALSE(StreamExists("ncmodelinfo3"));
  // Pairs of model number and export type. The old export is withdrawn with type 0 and then made
  // again with type 1, because the variable names contain the description.
  EXPECT_EQ(project->exports, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
  EXPECT_EQ(Description(1), "Feed 2");
  EXPECT_EQ(ExportedNames(), std::vector<std::string>{"$M1.t1(Feed 2)"});
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  // The withdrawal set the type to 0 for a moment; the record must end with the type the model had
  // before.
  EXPECT_EQ(info->hierarchicalBaseType, 1);

  // Without top models nothing is asked; the export still follows.
  project->exports.clear();
  const std::size_t before = User().QuestionsAsked();
  project->SetModelDescription("Feed 3", 1);
  EXPECT_EQ(User().QuestionsAsked(), before);
  EXPECT_EQ(project->exports, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
  EXPECT_EQ(ExportedNames(), std::vector<std::string>{"$M1.t1(Feed 3)"});
  // Reopen destroys the project, so the model is released first. The null pointer keeps TearDown
  // from releasing it again.
  base->DecrementUseCount();
  base = nullptr;
  Reopen();
  EXPECT_EQ(Description(1), "Feed 3");
}

TEST_F(HierarchicalModelsTest, ChangedComponentsOfABaseModelAreExportedAgain) {
  MakeBaseModel(1);
  Refit(2);
  project->ComponentsChanged(1);
  // Changed components need no withdrawal: a single export of type 1 replaces the old variables,
  // in contrast to the two steps of a description change.
  EXPECT_EQ(project->exports, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(ExportedNames(), (std::vector<std::string>{"$M1.t1(Feed)", "$M1.t2(Feed)"}));
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  EXPECT_EQ(info->SizeComponents(), 2);
  // An export that fails must reach the caller of ComponentsChanged as an error and not pass
  // unnoticed.
  project->exportFails = true;
  try {
    project->ComponentsChanged(1);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_EQ(std::string(error.Why().GetString()), "Component aborted.");
  }
}

TEST_F(ProjectModelsTest, AClassGroupOfABatchProjectIsAllBatchModelsOrNone) {
  MakeDataSet(2, 5, false);
  // An observation list with a batch identifier is what makes this a batch project; setting it to
  // 0 further down turns that off again.
  files.observations.SetBatchID(1);
  ASSERT_TRUE(project->IsBatchProject());
  // The worksets saved later use the same ID, 4711, so they find this group. A negative number
  // stores the mother, which has no model type of its own.
  auto store = [this](int number, int mother, bool batchModel, const char* name) {
    ModelInfo info;
    info.modelNumber = number;
    info.modelType = number < 0 ? ModelTypeE::InvalidType : ModelTypeE::PLS_Class;
    info.classMother = mother;
    info.batchModel = batchModel;
    info.worksetID = 4711;
    info.name = name;
    project->SaveModelInfo(&info, ModelChangeInfo::SilentUpdate);
  };
  // Returns the name and the batch flag together, because the mother has to change both at once.
  // An absent record is reported and gives an empty pair.
  auto record = [this](int number) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    EXPECT_TRUE(info) << number;
    return info ? std::make_pair(std::string(info->name.GetString()), info->batchModel)
                : std::make_pair(std::string(), false);
  };
  store(-1, 0, true, "BM1");
  store(1, 1, true, "M1");
  project->InitModels();
  // A class model that is no batch model joins the group: none stays one.
  ASSERT_TRUE(SaveWorkset(-2, 0, nullptr, ModelTypeE::PLS_Class, 4711));
  ASSERT_EQ(lastNumber, 2);
  // The new model is no batch model, so the flag is cleared throughout the group. Only the mother
  // changes its name with it, from BM1 to CM1; member 1 stays M1.
  EXPECT_EQ(record(-1), std::make_pair(std::string("CM1"), false));
  EXPECT_EQ(record(1), std::make_pair(std::string("M1"), false));
  EXPECT_EQ(record(2), std::make_pair(std::string("M2"), false));
  // The two changed records, the mother's and that of model 1, are announced before the new model
  // is.
  EXPECT_EQ(project->announced, (std::vector<ProjectModels::Broadcasts>{ProjectModels::ModelRecordSaved,
                                                                        ProjectModels::ModelRecordSaved,
                                                                        ProjectModels::NewModelRecord}));

  // Only batch models: the mother becomes one.
  store(1, -1, true, "M1");
  store(2, 1, true, "M2");
  project->announced.clear();
  // The argument is the number of the group. Only the mother differs from its members now, so one
  // record is saved and announced.
  project->UpdateBatchGroupRecords(1);
  EXPECT_EQ(record(-1), std::make_pair(std::string("BM1"), true));
  EXPECT_EQ(project->announced, std::vector<ProjectModels::Broadcasts>{ProjectModels::ModelRecordSaved});
  // Already so: nothing is saved.
  project->announced.clear();
  project->UpdateBatchGroupRecords(1);
  EXPECT_TRUE(project->announced.empty());
  // Not a batch project: the group is left alone.
  store(2, 1, false, "M2");
  files.observations.SetBatchID(0);
  // The group is mixed again, since model 2 was just stored without the flag. In a batch project
  // this would clear the other flags; here mother and model 1 keep theirs.
  project->UpdateBatchGroupRecords(1);
  EXPECT_EQ(record(-1), std::make_pair(std::string("BM1"), true));
  EXPECT_EQ(record(1), std::make_pair(std::string("M1"), true));
}

// The piped data just stored are handed to the first load of the model
// instead of being read back: they must be what the stream holds, and a
// load after that, or after the stream went, reads the stream as before.
TEST_F(ProjectModelsTest, TheFirstLoadTakesThePipedDataJustStoredWithTheirBits) {
  MakeDataSet(3, 9, false);
  ASSERT_TRUE(SaveWorkset(-1));
  // Comparing the stored form covers everything the object writes to its stream, not just the
  // members the test looks at one by one.
  const auto bytesOf = [](const PSData& data) {
    std::ostringstream out;
    out << static_cast<const UStreamBase&>(data);
    return out.str();
  };
  // The first call gets the object kept from the save, the second reads the stream. They have to
  // be separate objects with the same bytes.
  std::unique_ptr<PSData> handed(project->GetPSData(1));
  std::unique_ptr<PSData> read(project->GetPSData(1));
  ASSERT_TRUE(handed);
  ASSERT_TRUE(read);
  EXPECT_NE(handed.get(), read.get());
  EXPECT_EQ(bytesOf(*handed), bytesOf(*read));
  ExpectSameMatrix(handed->GetXData()->values, lastData->GetXData()->values);
  EXPECT_EQ(handed->GetXData()->values.GetNumMisVal(), read->GetXData()->values.GetNumMisVal());
  EXPECT_EQ(handed->GetXData()->centered, read->GetXData()->centered);
  EXPECT_EQ(handed->IsReconstructable(), read->IsReconstructable());

  // The next save hands over its own data only.
  ASSERT_TRUE(SaveWorkset(-1));
  EXPECT_EQ(lastNumber, 2);
  // The data of the second save have not been fetched yet, so the project could still hold them.
  // With the stream deleted it must not hand them out.
  source->DeleteSource("ncwsdata2");
  EXPECT_EQ(project->GetPSData(2), nullptr) << "a stream that went is not handed out";
  // The kept data of model 1 were already used up by the first call, so this reads its stream and
  // must give the same bytes as before.
  std::unique_ptr<PSData> first(project->GetPSData(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(bytesOf(*first), bytesOf(*read));
}
