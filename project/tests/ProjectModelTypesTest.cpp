// Models of a project by their model type: made for the workset's type,
// fitted, saved in the project file, and read back by their number once the
// file is reopened, byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// The two templates are used as a pair. FitAndSave opens the source, saves the project and leaves
// the source open; ReopenAndCompare closes it, opens it again and compares with the bytes the
// first one returned.
class ProjectModelTypesTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-project-models", "Models.otp")); }
  void TearDown() override { RemoveProjectFile(); }

  // Dataset 1 of a small table and its default workset of the type as
  // model 1; with a response, the first column "Y" is it.
  static int AddModel(NCProject& project, ModelTypeE::CombinedType type, bool withResponse) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      // The response is built from A and B with a small alternating part, so a model can explain
      // it well. For i = 3, A is 3, B is 9 % 7 = 2, C is 15 % 11 = 4, D is 0, and Y is 6 - 2 + 0.1
      // = 4.1.
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    // Has to be set before CreateDataset takes the variables out of the parts. Without a response,
    // Y remains an ordinary column.
    if (withResponse) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project.CreateDataset(parts.get(), false));
    // No model has the number 0, so the caller's comparison with 1 fails.
    if (dataSet.Get() == nullptr) return 0;
    return projecttest::SaveDefaultWorkset(project, dataSet.Get(), type);
  }

  // Model 1 of a new project, fitted by `fit` and saved; its stored record.
  template <class Fit>
  std::string FitAndSave(ModelTypeE::CombinedType type, bool withResponse, Fit fit) {
    // A function that returns a value can't use ASSERT macros, so failures are recorded with
    // EXPECT and the null cases return an empty record by hand.
    EXPECT_TRUE(OpenSource());
    ProjectHold project = CreatedProject(*source);
    EXPECT_NE(project.Get(), nullptr);
    if (project.Get() == nullptr) return std::string();
    NCModelOptions options = *project->GetProjectModelOptions();
    // Switched off in a copy of the options and put back before the model is made and fitted.
    options.cvWhenFitting = false;
    project->SetProjectModelOptions(options);
    EXPECT_EQ(AddModel(*project, type, withResponse), 1);
    ProjectionModel* model = project->GetModel(1);
    EXPECT_NE(model, nullptr);
    if (model == nullptr) return std::string();
    // An ASSERT that fails inside fit leaves only the lambda, and saving goes on. The tests
    // therefore check the component count or the record again afterwards.
    fit(*model);
    // Gives back the use that GetModel handed out; the model must not be touched after this.
    model->DecrementUseCount();
    EXPECT_TRUE(project->Save());
    // Read after Save, when the stream holds the fitted model, and before the project is removed.
    std::string stored = StreamBytes("ncmodel1");
    project->RemoveProject();
    return stored;
  }

  // Reopens the file; model 1 is read back as the stored record and
  // `check`ed with the reopened project.
  template <class Check>
  void ReopenAndCompare(const std::string& stored, Check check) {
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    ASSERT_TRUE(OpenSource());
    // A bare pointer rather than a ProjectHold, so its use count is given back by hand at the end.
    NCProject* reopened = NCProject::GetProject(source.get(), false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsModelFitted(1));
    ProjectionModel* read = reopened->GetModel(1);
    EXPECT_NE(read, nullptr);
    // A missing model is a failure but doesn't return, so the project is still removed and
    // released below.
    if (read != nullptr) {
      check(*reopened, *read);
      std::ostringstream bytes(std::ios::binary);
      // Writes the model anew through its stream base. Equal bytes show that reading lost nothing,
      // including state the check doesn't ask about.
      bytes << *static_cast<const UStreamBase*>(read);
      EXPECT_EQ(bytes.str(), stored);
      read->DecrementUseCount();
    }
    reopened->RemoveProject();
    reopened->DecrementUseCount();
  }
};

// AutoFit gets no component count; for this table it is expected to stop at one.
TEST_F(ProjectModelTypesTest, APCAModelIsReadBackByItsNumber) {
  int components = 0;
  const std::string stored = FitAndSave(ModelTypeE::PCA_X, false, [&](ProjectionModel& model) {
    auto* pca = dynamic_cast<NCPCModel*>(&model);
    ASSERT_NE(pca, nullptr) << "the project makes a PCA model for a PCA workset";
    pca->AutoFit(nullptr);
    components = pca->GetComponents();
  });
  ASSERT_EQ(components, 1);
  ASSERT_FALSE(stored.empty());
  ReopenAndCompare(stored, [&](NCProject&, const ProjectionModel& read) {
    EXPECT_NE(dynamic_cast<const NCPCModel*>(&read), nullptr);
    EXPECT_EQ(read.GetComponents(), components);
  });
}

TEST_F(ProjectModelTypesTest, APLSModelIsReadBackByItsNumber) {
  int components = 0;
  const std::string stored = FitAndSave(ModelTypeE::PLSModel, true, [&](ProjectionModel& model) {
    auto* pls = dynamic_cast<NCPLSModel*>(&model);
    ASSERT_NE(pls, nullptr) << "the project makes a PLS model for a workset with a response";
    EXPECT_EQ(pls->SizeYTerms(), 1);
    EXPECT_EQ(model.GetPredictiveModel(), static_cast<PredictiveModel*>(pls));
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(pls->NextComponent(nullptr, true, false)) << a;
    components = pls->GetComponents();
  });
  ASSERT_EQ(components, 2);
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first of them.
  ASSERT_EQ(stored.substr(0, 7), std::string("\x03\x00PLS\x05\x00", 7));
  ReopenAndCompare(stored, [&](NCProject&, const ProjectionModel& read) {
    const auto* pls = dynamic_cast<const NCPLSModel*>(&read);
    ASSERT_NE(pls, nullptr);
    EXPECT_EQ(read.GetComponents(), components);
    // Reachable because Y is computed almost entirely from A and B.
    EXPECT_GT(pls->GetR2YCum(2), 0.5f);
  });
}

// The record keeps the predictive and orthogonal counts apart.
TEST_F(ProjectModelTypesTest, AnOPLSModelIsReadBackByItsNumber) {
  float r2y = 0;
  const std::string stored = FitAndSave(ModelTypeE::OPLSModel, true, [&](ProjectionModel& model) {
    auto* opls = dynamic_cast<NCOPLSModel*>(&model);
    ASSERT_NE(opls, nullptr) << "the project makes an OPLS model for an OPLS workset";
    // Two steps give one predictive and one orthogonal component, not two of a kind, and
    // GetComponents counts both.
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(opls->NextComponent(nullptr, false, false)) << a;
    EXPECT_EQ(opls->SizePredictiveComponents(), 1);
    EXPECT_EQ(opls->SizeOrthogonalComponents(), 1);
    r2y = opls->GetR2YCum(2);
  });
  ASSERT_EQ(stored.substr(0, 8), std::string("\x04\x00OPLS\x01\x00", 8));
  ReopenAndCompare(stored, [&](NCProject& reopened, const ProjectionModel& read) {
    // The caller owns this record, unlike the model, which is counted by use.
    std::unique_ptr<ModelInfo> info(reopened.GetModelInfo(1));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SizePredictiveComponents(), 1);
    EXPECT_EQ(info->SizeXSideOrthogonalComponents(), 1);
    const auto* opls = dynamic_cast<const NCOPLSModel*>(&read);
    ASSERT_NE(opls, nullptr);
    EXPECT_EQ(read.GetComponents(), 2);
    // Compared exactly, not approximately: the value comes from the same stored bits.
    EXPECT_EQ(opls->GetR2YCum(2), r2y);
  });
}

TEST_F(ProjectModelTypesTest, AnO2PLSModelIsReadBackByItsNumber) {
  const std::string stored = FitAndSave(ModelTypeE::O2PLSModel, true, [&](ProjectionModel& model) {
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(&model);
    ASSERT_NE(o2pls, nullptr) << "the project makes an O2PLS model for an O2PLS workset";
    o2pls->Fit(nullptr, 1, 1, 0);
    // Here the orthogonal component is not part of the count: one predictive and one orthogonal
    // were fitted, yet GetComponents gives 1, where the OPLS model gives 2.
    EXPECT_EQ(o2pls->GetComponents(), 1);
  });
  ASSERT_EQ(stored.substr(0, 6), std::string("\x02\x00O2\x01\x00", 6));
  ReopenAndCompare(stored, [&](NCProject& reopened, const ProjectionModel& read) {
    std::unique_ptr<ModelInfo> info(reopened.GetModelInfo(1));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SizeXSideOrthogonalComponents(), 1);
    EXPECT_NE(dynamic_cast<const NCO2PLSModel*>(&read), nullptr);
  });
}

}  // namespace
