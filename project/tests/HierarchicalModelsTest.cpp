// Hierarchical base models: switching a model's export stores the dataset,
// record and model, and the top models reading the old export go only
// after one question that names them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/OnionModel.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Each test drives a project through the inherited project pointer. The helpers build and fit
// models, switch nothing themselves, and read results back through project calls, so the checks
// also hold after Reopen. An ASSERT failing inside a void helper ends only that helper, not the
// calling test.
class HierarchicalModelsTest : public projecttest::ProjectInFileTest {
protected:
  HierarchicalModelsTest() : ProjectInFileTest("oz-hierarchical", "Hierarchical.otp", /*cvWhenFitting=*/false) {}

  // Dataset 1 of a small table and its default PCA workset stored count
  // times (models 1 .. count).
  void AddModels(int count) {
    auto parts = projecttest::SmallTableParts();
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    for (int n = 1; n <= count; ++n)
      ASSERT_NE(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X, -n), 0) << n;
  }

  // Adds components one at a time; the number matters later, because an export of kind 1 yields
  // one variable per component. The reference cast throws std::bad_cast for a model that is not an
  // OnionModel.
  void FitComponents(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    for (int a = 0; a < components; ++a)
      ASSERT_TRUE(dynamic_cast<OnionModel&>(*model).NextComponent(nullptr, false, false));
    // GetModel hands out a counted reference, which is given back here.
    model->DecrementUseCount();
  }

  // Writes the dependency straight into the model's record, so the model counts as a top model
  // although its workset holds no exported variable.
  void UsesResultsOf(int model, int source) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
    ASSERT_TRUE(info);
    info->sourceModels.push_back(source);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }

  // The variable of model number's export named from result ("t1"), or
  // NCNoUniqueID.
  unsigned long ExportedVariable(int number, const char* result) const {
    // The record belongs to the caller, hence the unique_ptr.
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    if (!info) return NCNoUniqueID;
    CString format, name;
    // The project supplies the name pattern for this model and result is put into it, so the tests
    // do not hard-code how exported variables are named.
    ModelProject::GetHierarchicalVarNameFormatString(*info, format, false);
    name.Format(format, result);
    return project->GetVariables()->GetInfosByUserID(1)->GetUniqueID(name.GetString());
  }

  // The primary dataset's variables with those model 1 exported.
  int PrimaryVariables() {
    // Counts 4 for the bare table and 6 once two score variables are exported; -1 marks a dataset
    // that could not be opened.
    DataSetHold primary(project->GetDataSet(1));
    return primary.Get() != nullptr ? primary->SizeVariables(1) : -1;
  }

  // Returns -1 when the model has no record, which keeps that case apart from 0, the kind that
  // means no export.
  int ExportKind(int number) const {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    return info ? info->hierarchicalBaseType : -1;
  }

  // Walks positions 1 to GetNumModels and collects the number at each one, since positions and
  // model numbers need not agree once models are deleted.
  std::vector<int> Models() const {
    std::vector<int> numbers;
    for (int i = 1; i <= project->GetNumModels(); ++i) numbers.push_back(project->GetModelNumber(i));
    return numbers;
  }
};

TEST_F(HierarchicalModelsTest, ABaseWithoutTopModelsExportsWithoutAskingAndKeepsItOnDisk) {
  AddModels(1);
  FitComponents(1, 2);
  ASSERT_EQ(PrimaryVariables(), 4);
  // The raw pointer is kept so that the questions can be counted while the scope has this object
  // installed.
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);

  EXPECT_TRUE(project->SetHierarchicalBaseModel(1, 1));
  // No other model reads model 1, so there is nothing to confirm.
  EXPECT_EQ(user->QuestionsAsked(), 0u);
  EXPECT_EQ(ExportKind(1), 1);
  // The table's 4 variables plus t1 and t2, one for each fitted component.
  EXPECT_EQ(PrimaryVariables(), 6);
  EXPECT_NE(ExportedVariable(1, "t1"), NCNoUniqueID);
  EXPECT_NE(ExportedVariable(1, "t2"), NCNoUniqueID);

  // Dataset, record and model were written: the file read again has them.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(ExportKind(1), 1);
  EXPECT_EQ(PrimaryVariables(), 6);
  EXPECT_NE(ExportedVariable(1, "t2"), NCNoUniqueID);

  // Ending the export takes its variables out again.
  EXPECT_TRUE(project->SetHierarchicalBaseModel(1, 0));
  EXPECT_EQ(ExportKind(1), 0);
  EXPECT_EQ(PrimaryVariables(), 4);
}

TEST_F(HierarchicalModelsTest, AMissingModelExportsNothing) {
  AddModels(1);
  // Only model 1 exists, so the call must report failure and leave the dataset at its 4 variables.
  EXPECT_FALSE(project->SetHierarchicalBaseModel(7, 1));
  EXPECT_EQ(PrimaryVariables(), 4);
}

// Model 1 exports; models 3 and 4 read its export.
TEST_F(HierarchicalModelsTest, ChangingABaseUsedByTwoTopModelsAsksOnceAndNoChangesNothing) {
  struct Case {
    int answer;
    bool changed;
  };
  // Both answers run against the same starting state. The fixture's SetUp has already run once
  // before the body, so each pass first tears down the current project and then builds a new one.
  for (const Case& c : {Case{UserComm::AnswerNo, false}, Case{UserComm::AnswerYes, true}}) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    AddModels(4);
    FitComponents(1, 2);
    {
      // The first export runs under its own communicator, so it cannot add to the question count
      // checked below.
      datasettest::UserCommScope quiet(new ScriptedUserComm);
      ASSERT_TRUE(project->SetHierarchicalBaseModel(1, 1));
    }
    UsesResultsOf(3, 1);
    UsesResultsOf(4, 1);
    // Created only after the setup is complete, so the values it records come from the change
    // under test.
    projecttest::ProjectListener listener(ProjectModels::ModelAboutToBeDeleted);
    auto* user = new ScriptedUserComm{c.answer};
    datasettest::UserCommScope scope(user);

    EXPECT_EQ(project->SetHierarchicalBaseModel(1, 3), c.changed);
    // ASSERT rather than EXPECT, because front() on an empty list of entries is undefined.
    ASSERT_EQ(user->QuestionsAsked(), 1u);
    const ScriptedUserComm::Entry& question = user->GetEntries().front();
    EXPECT_STREQ(question.text.GetString(), "Do you wish to continue?");
    EXPECT_STREQ(question.details.GetString(),
                 "The following models directly or indirectly depends on hierarchical data exported by model 1.\n"
                 "3, 4\nThese models will be deleted if you change the hierarchical data exported by model 1.");
    EXPECT_STREQ(question.caption.GetString(), "Change hierarchical base model type");
    EXPECT_EQ(question.defaultAnswer, UserComm::AnswerYes);
    if (c.changed) {
      // The listener hears of the doomed models in ascending order; model 2 does not read the
      // export and survives.
      EXPECT_EQ(listener.values, (std::vector<std::int32_t>{3, 4}));
      EXPECT_EQ(Models(), (std::vector<int>{1, 2}));
      EXPECT_EQ(ExportKind(1), 3);
      // Two scores and one residual per variable.
      EXPECT_EQ(PrimaryVariables(), 4 + 2 + 4);
    } else {
      EXPECT_TRUE(listener.values.empty());
      EXPECT_EQ(Models(), (std::vector<int>{1, 2, 3, 4}));
      // After No the former export stays whole: kind 1 with 4 + 2 variables.
      EXPECT_EQ(ExportKind(1), 1);
      EXPECT_EQ(PrimaryVariables(), 6);
    }
  }
}

// Model 2 reads t1 of model 1, which has three components: predicting new
// rows with model 2 appends that one exported column, not all three.
TEST_F(HierarchicalModelsTest, ATopModelPredictionGetsOnlyTheExportedColumnsItUses) {
  AddModels(1);
  FitComponents(1, 3);
  {
    datasettest::UserCommScope quiet(new ScriptedUserComm);
    ASSERT_TRUE(project->SetHierarchicalBaseModel(1, 1));
  }
  const unsigned long t1 = ExportedVariable(1, "t1");
  ASSERT_NE(t1, NCNoUniqueID);
  {
    DataSetHold dataSet(project->GetDataSet(1));
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    // Of the exported variables only t1 stays in the workset.
    bool hasT1 = false;
    // Runs from the last term to the first, so that RemoveTerm(t) does not shift terms still to be
    // visited. Only terms with a single mother variable are matched; the mother list counts from
    // 1.
    for (int t = spec->SizeTerms(); t >= 1; --t) {
      const ModelTerm* term = spec->GetModelTerm(t);
      const auto& termMothers = term->GetMotherVariables();
      const bool isT1 = termMothers.Size() == 1 && termMothers[1] == t1;
      hasT1 = hasT1 || isT1;
      if (!isT1 && termMothers.Size() == 1 && (termMothers[1] == ExportedVariable(1, "t2") ||
                                               termMothers[1] == ExportedVariable(1, "t3")))
        spec->RemoveTerm(t);
    }
    // Holds whether or not the default workset takes in exported variables: the 4 table terms
    // remain, plus t1 if it was there. If it was not, the term is added next, so both paths end
    // with 5 terms.
    ASSERT_EQ(spec->SizeTerms(), hasT1 ? 5 : 4);
    if (!hasT1) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(t1);
      spec->AddTerm(new ModelTerm(&mothers, nullptr, project->GetVariables()), BlockE::XBlock);
    }
    // The workset carries a negative number until it is saved; the saved model is then read as
    // number 2.
    spec->SetModelNumber(-2);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
    ASSERT_NE(pipe, nullptr);
    ASSERT_TRUE(project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_X, false, 0));
    pipe->DecrementUseCount();
    spec->DecrementUseCount();
  }
  {
    std::unique_ptr<ModelInfo> top(project->GetModelInfo(2));
    ASSERT_TRUE(top);
    // Here the dependency was not written by hand: saving the workset must itself record model 1
    // as the source, once, because a term reads t1.
    ASSERT_EQ(top->sourceModels.Size(), 1);
    EXPECT_EQ(top->sourceModels[1], 1);
  }
  FitComponents(2, 1);

  DataSetHold dataSet(project->GetDataSet(1));
  NCIntegralVector<unsigned long, 0> variableIDs = dataSet->GetVariableIDs(-1);
  const NCIntegralVector<unsigned long, 0> observationIDs = *dataSet->GetObservationIDs();
  // Only the 4 table columns are in this matrix, without the exported ones, so the prediction has
  // to supply t1 itself.
  NCDataMatrix<float> data = *dataSet->GetData();
  ASSERT_EQ(data.SizeColumns(), 4);
  // The matrix and the variable IDs go in by pointer because the call extends both: 4 columns
  // become 5, and the new ID goes last.
  const NCPredictions* predictions =
      project->GetPredictions(2, &data, &variableIDs, &observationIDs, 0.5f, false, nullptr, nullptr, "new",
                              nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(predictions, nullptr);
  predictions->DecrementUseCount();
  EXPECT_EQ(data.SizeColumns(), 5);
  ASSERT_EQ(variableIDs.Size(), 5);
  EXPECT_EQ(variableIDs[5], t1);
  // The appended values are model 1's scores of the same rows.
  const ProjectionModel* base = project->GetModel(1);
  ASSERT_NE(base, nullptr);
  // T is taken before the model's reference is given back.
  const NCDataMatrix<float> T = base->GetT();
  base->DecrementUseCount();
  // The indices are swapped on purpose: data is row then column, while T is component then row, so
  // T[1][i] is the t1 score of row i.
  for (int i = 1; i <= data.SizeRows(); ++i) EXPECT_NEAR(data[i][5], T[1][i], 1e-3f) << i;
}

}  // namespace
