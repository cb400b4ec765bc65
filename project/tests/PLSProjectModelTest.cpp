// A PLS model of a project: made by its model type for a workset with a
// response, fitted, saved in the project file, and read back by its number
// once the file is reopened.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/pls/NCPLSModel.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Checks that a two-component PLS model survives saving and reopening unchanged. The first session
// makes the model through AddModel, fits it and records its stream; the second fetches it by
// number and writes it out again for comparison. Both sessions use the source of
// ProjectFileOnDisk, which must be closed with its changes kept before it is opened a second time.
class PLSProjectModelTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-pls-project", "Response.otp")); }
  void TearDown() override { RemoveProjectFile(); }

  // Returns the complete stream, or an empty string when the source gives none; the stream object
  // is freed on return.
  std::string StreamBytes(const char* name) const {
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in->rdbuf();
    return bytes.str();
  }

  // Dataset 1 of a small table whose first column is the response, and its
  // default PLS workset as model 1.
  static int AddModel(NCProject& project) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      // For i = 8: a = 8, b = 64 % 7 = 1, c = 40 % 11 = 7, so the row is 16 - 1 + 0 = 15, then 8,
      // 1, 7, 2.
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    auto parts = projecttest::Parts("Data", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project.CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    const bool saved = pipe != nullptr && project.SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                              ModelTypeE::PLSModel, false, 0);
    // Read after the save and before the spec is given back; a failed save returns 0 whatever
    // number the spec holds.
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }
};

TEST_F(PLSProjectModelTest, AFittedModelIsReadBackByItsNumber) {
  ASSERT_TRUE(OpenSource());
  std::string stored;
  int components = 0;
  {
    projecttest::ProjectHold project = projecttest::CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    const int number = AddModel(*project);
    ASSERT_EQ(number, 1);
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    ASSERT_NE(pls, nullptr) << "the project makes a PLS model for a workset with a response";
    EXPECT_EQ(pls->SizeYTerms(), 1);
    // The cast turns the pointer into one to the PredictiveModel base, so the comparison asks for
    // the same object and not just for an equal one.
    EXPECT_EQ(model->GetPredictiveModel(), static_cast<PredictiveModel*>(pls));
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(pls->NextComponent(nullptr, true, false)) << a;
    components = pls->GetComponents();
    // From here on neither model nor pls may be used, which is why the component count is copied
    // first.
    model->DecrementUseCount();
    ASSERT_TRUE(project->Save());
    stored = StreamBytes("ncmodel1");
    project->RemoveProject();
  }
  ASSERT_EQ(components, 2);
  // Seven characters, 2 + 3 + 2, are given as an explicit length because of the embedded zero
  // bytes. A shorter stream makes substr return less, so the check fails without throwing.
  ASSERT_EQ(stored.substr(0, 7), std::string("\x03\x00PLS\x05\x00", 7));
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  ASSERT_TRUE(OpenSource());
  NCProject* reopened = NCProject::GetProject(source.get(), false);
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->IsModelFitted(1));
  ProjectionModel* read = reopened->GetModel(1);
  ASSERT_NE(read, nullptr);
  auto* pls = dynamic_cast<NCPLSModel*>(read);
  ASSERT_NE(pls, nullptr);
  EXPECT_EQ(read->GetComponents(), components);
  // The response is built from the columns A and B, so two components should explain well over
  // half of it; a value lost in reading would fall below.
  EXPECT_GT(pls->GetR2YCum(2), 0.5f);
  std::ostringstream bytes(std::ios::binary);
  bytes << *static_cast<const UStreamBase*>(read);
  // Equal bytes cover the fields that the checks above do not ask for.
  EXPECT_EQ(bytes.str(), stored);
  read->DecrementUseCount();
  reopened->RemoveProject();
  reopened->DecrementUseCount();
}

}  // namespace
