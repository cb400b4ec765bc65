// OPLS and O2PLS models of a project: made by their model type, fitted with
// one orthogonal component, saved in the project file with a record that
// keeps the predictive and orthogonal counts apart, and read back by their
// number.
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
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Runs each test in two sessions on one project file: the first builds, fits and saves a model and
// keeps the bytes of its stream, the second opens the file again and compares the model it reads
// with those bytes. ProjectFileOnDisk supplies the source that both sessions and OPLSStreamBytes
// share, so a stream can be read only while that source is open. AddOPLSModel builds the table and
// workset for either model type. The first project lives in an inner block, so its hold ends
// before the source is closed.
class OPLSProjectModelTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  // A fatal failure here makes googletest skip the test body, while TearDown still runs.
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-opls-project", "Orthogonal.otp")); }
  void TearDown() override { RemoveProjectFile(); }

  // Copies the whole stream into a string. A null stream gives an empty string, so callers see a
  // missing stream as a failed comparison and not as a crash.
  std::string OPLSStreamBytes(const char* name) const {
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in->rdbuf();
    return bytes.str();
  }

  // Dataset 1 of a small table whose first column is the response, and its
  // default workset of the given model type as model 1.
  static int AddOPLSModel(NCProject& project, ModelTypeE::CombinedType type = ModelTypeE::OPLSModel) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      // The response follows the first two X columns almost linearly. For i = 3: a = 3, b = 9 % 7
      // = 2, c = 15 % 11 = 4, so the row is 6 - 2 + 0.1 = 4.1, then 3, 2, 4, 0.
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project.CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    // The number is read from the spec after SaveWorkSet, so this -1 must not be set any later.
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, type, true, true, false);
    // The null test comes first, so without a pipe nothing is saved and the function returns 0.
    const bool saved =
        pipe != nullptr && project.SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, type, false, 0);
    // Must be read before the spec's use count is given back below.
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }
};

TEST_F(OPLSProjectModelTest, AFittedModelIsReadBackByItsNumber) {
  ASSERT_TRUE(OpenSource());
  std::string stored;
  float r2y = 0;
  {
    projecttest::ProjectHold project = projecttest::CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    const int number = AddOPLSModel(*project);
    ASSERT_EQ(number, 1);
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    auto* opls = dynamic_cast<NCOPLSModel*>(model);
    ASSERT_NE(opls, nullptr) << "the project makes an OPLS model for an OPLS workset";
    // Two calls give one predictive and one orthogonal component, which is why R2Y is read at 2
    // here and GetComponents is 2 after reopening.
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(opls->NextComponent(nullptr, false, false)) << a;
    EXPECT_EQ(opls->SizePredictiveComponents(), 1);
    EXPECT_EQ(opls->SizeOrthogonalComponents(), 1);
    r2y = opls->GetR2YCum(2);
    model->DecrementUseCount();
    ASSERT_TRUE(project->Save());
    stored = OPLSStreamBytes("ncmodel1");
    project->RemoveProject();
  }
  // The explicit length is needed because the literal holds zero bytes, at which a plain
  // conversion would stop: 2 + 4 + 2 = 8 characters.
  ASSERT_EQ(stored.substr(0, 8), std::string("\x04\x00OPLS\x01\x00", 8));
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  ASSERT_TRUE(OpenSource());
  NCProject* reopened = NCProject::GetProject(source.get(), false);
  ASSERT_NE(reopened, nullptr);
  std::unique_ptr<ModelInfo> info(reopened->GetModelInfo(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->SizePredictiveComponents(), 1);
  EXPECT_EQ(info->SizeXSideOrthogonalComponents(), 1);
  ProjectionModel* read = reopened->GetModel(1);
  ASSERT_NE(read, nullptr);
  auto* opls = dynamic_cast<NCOPLSModel*>(read);
  ASSERT_NE(opls, nullptr);
  EXPECT_EQ(read->GetComponents(), 2);
  // Exact equality is meant: the value must come back from the file unchanged, not nearly so.
  EXPECT_EQ(opls->GetR2YCum(2), r2y);
  std::ostringstream bytes(std::ios::binary);
  // Writing the reread model out again must reproduce the stored stream byte for byte, so a field
  // lost or altered in reading shows up here.
  bytes << *static_cast<const UStreamBase*>(read);
  EXPECT_EQ(bytes.str(), stored);
  read->DecrementUseCount();
  reopened->RemoveProject();
  reopened->DecrementUseCount();
}

TEST_F(OPLSProjectModelTest, AnO2PLSModelIsMadeFittedAndReadBack) {
  ASSERT_TRUE(OpenSource());
  std::string stored;
  {
    projecttest::ProjectHold project = projecttest::CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    const int number = AddOPLSModel(*project, ModelTypeE::O2PLSModel);
    ASSERT_EQ(number, 1);
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
    ASSERT_NE(o2pls, nullptr) << "the project makes an O2PLS model for an O2PLS workset";
    o2pls->Fit(nullptr, 1, 1, 0);
    // Unlike in the OPLS test, the count is 1 although the fit also has an X-side orthogonal
    // component, which the reopened info reports separately.
    EXPECT_EQ(o2pls->GetComponents(), 1);
    model->DecrementUseCount();
    ASSERT_TRUE(project->Save());
    stored = OPLSStreamBytes("ncmodel1");
    project->RemoveProject();
  }
  ASSERT_EQ(stored.substr(0, 6), std::string("\x02\x00O2\x01\x00", 6));
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  ASSERT_TRUE(OpenSource());
  NCProject* reopened = NCProject::GetProject(source.get(), false);
  ASSERT_NE(reopened, nullptr);
  std::unique_ptr<ModelInfo> info(reopened->GetModelInfo(1));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->SizeXSideOrthogonalComponents(), 1);
  ProjectionModel* read = reopened->GetModel(1);
  ASSERT_NE(read, nullptr);
  EXPECT_NE(dynamic_cast<NCO2PLSModel*>(read), nullptr);
  std::ostringstream bytes(std::ios::binary);
  bytes << *static_cast<const UStreamBase*>(read);
  EXPECT_EQ(bytes.str(), stored);
  read->DecrementUseCount();
  reopened->RemoveProject();
  reopened->DecrementUseCount();
}

}  // namespace
