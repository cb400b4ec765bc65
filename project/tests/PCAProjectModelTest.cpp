// A PCA model of a project: made by its model type, fitted, saved in the
// project file, and read back by its number once the file is reopened.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/pca/NCPCModel.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Takes one PCA model through a save and a reopening of the project file. AddModel builds the
// dataset and workset, the test fits the model and keeps its component count and stream bytes in
// locals that outlive the first project, and the second session is checked against them.
// StreamBytes reads through the shared source, so it has to run after Save and before the source
// is closed.
class PCAProjectModelTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-pca-project", "Arrests.otp")); }
  void TearDown() override { RemoveProjectFile(); }

  std::string StreamBytes(const char* name) const {
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in->rdbuf();
    return bytes.str();
  }

  // Dataset 1 of a small table and its default PCA workset as model 1.
  static int AddModel(NCProject& project) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 12; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      // For i = 4 the row is 4, 16 % 7 = 2, 20 % 11 = 9 and 4 % 3 = 1, so the columns are fixed
      // and the fit is repeatable.
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                        static_cast<float>(i % 3)});
    }
    auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    DataSetHold dataSet(project.CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
    // A null pipe short-circuits the save, and the result is then 0, which the caller's check for
    // model 1 rejects.
    const bool saved = pipe != nullptr && project.SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                              ModelTypeE::PCA_X, false, 0);
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }
};

TEST_F(PCAProjectModelTest, AFittedModelIsReadBackByItsNumber) {
  ASSERT_TRUE(OpenSource());
  std::string stored;
  int components = 0;
  {
    ProjectHold project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    // The options are copied, changed and set on the project before AddModel, so the model is
    // created and fitted with them already in place.
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = false;
    project->SetProjectModelOptions(options);
    const int number = AddModel(*project);
    ASSERT_EQ(number, 1);
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    auto* pca = dynamic_cast<NCPCModel*>(model);
    ASSERT_NE(pca, nullptr) << "the project makes a PCA model for a PCA workset";
    pca->AutoFit(nullptr);
    // AutoFit chooses the number of components itself, so the count is read afterwards, and before
    // the model's use count is given back.
    components = pca->GetComponents();
    model->DecrementUseCount();
    ASSERT_TRUE(project->Save());
    stored = StreamBytes("ncmodel1");
    project->RemoveProject();
  }
  ASSERT_EQ(components, 1);
  // StreamBytes returns an empty string for a missing stream, so this stops the test before the
  // file is reopened with nothing to compare.
  ASSERT_FALSE(stored.empty());
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  ASSERT_TRUE(OpenSource());
  NCProject* reopened = NCProject::GetProject(source.get(), false);
  ASSERT_NE(reopened, nullptr);
  // Asked before GetModel, so the project must answer without this test having fetched the model
  // first.
  EXPECT_TRUE(reopened->IsModelFitted(1));
  ProjectionModel* read = reopened->GetModel(1);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(dynamic_cast<NCPCModel*>(read), nullptr);
  EXPECT_EQ(read->GetComponents(), components);
  std::ostringstream bytes(std::ios::binary);
  bytes << *static_cast<const UStreamBase*>(read);
  EXPECT_EQ(bytes.str(), stored);
  read->DecrementUseCount();
  reopened->RemoveProject();
  reopened->DecrementUseCount();
}

}  // namespace
