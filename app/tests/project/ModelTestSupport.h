#pragma once
// Project files for the tests of model changes and component fitting: made
// through the project layer (one dataset of 16 observations over A..E and
// the models a test asks for, fitted), then opened by the program's project
// object, which is the current project. Task dialogs are recorded instead
// of shown; unpack folders go to the test's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ModelSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/projection/ProjectionModel.h"
#include "project/tests/ProjectTestSupport.h"

namespace modeltest {

using ModelPtr = OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>>;

// Rebuilds model as the discriminant model of type with the classes of the
// grouping column, as Change Model and the group objectives make one.
inline bool RebuildGroupedBy(OzmiraModel& model, const char* column, int type) {
  ModelChange change(model);
  if (!change.PrepareWorkset(true, false)) return false;
  GroupBySettings groupBy;
  groupBy.column = column;
  change.ApplyGroupBy(groupBy);
  change.modelType = type;
  return change.Apply(false, 0, true, false, nullptr, false);
}

// Observations o1..o16 over A..E: values with enough structure for a few
// components; E serves as Y.
inline std::unique_ptr<DatasetComponents> TableParts() {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 16; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                      static_cast<float>(i % 3), static_cast<float>((i * 7) % 13) + 0.5f * i});
  }
  return projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}}, ids, values);
}

// E, the last term, moved to the Y block.
inline void EAsY(WorksetSpec& spec) { spec.SetBlock(spec.SizeTerms(), BlockE::YBlock); }

// What a test builds into the file before the program opens it.
struct Builder {
  NCProject& project;
  NCDataSet* dataSet;

  // The default workset (changed by prepare) stored as a model of the type,
  // fitted to components (0: left unfitted); its number.
  int AddModel(ModelTypeE::CombinedType type, int components = 2,
               const std::function<void(WorksetSpec&)>& prepare = nullptr) {
    const int n = projecttest::SavePreparedWorkset(project, dataSet, type, prepare);
    EXPECT_GT(n, 0);
    if (n > 0 && components > 0) {
      ModelPtr model(project.GetModel(n));
      EXPECT_NE(model.Get(), nullptr);
      if (!model.Get()) return n;
      OzmiraModelUtilities::FitTwoComponents(model.Get());
      for (int count = OzmiraModelUtilities::GetComponents(model.Get()); count < components;) {
        const int next = OzmiraModelUtilities::FitNextComponent(model.Get());
        if (next <= count) break;
        count = next;
      }
    }
    return n;
  }
};

class ProjectFixture : public testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-model-change", "Models.otp"));
    unpack = folder + "/unpack";
    std::filesystem::create_directories(unpack);
    CurrentObjectHooks hooks;
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : program.get(); };
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      dialogs.push_back(request);
      return request.defaultButton;
    };
    hooks.getProjectTempFolder = [this] { return CString(unpack.c_str()); };
    hooks.setMessageBarText = [this](const char* text) { messageBar.emplace_back(text); };
    previous = InstallCurrentObjectHooks(hooks);
  }

  void TearDown() override {
    if (program) program->Close();
    program.reset();
    InstallCurrentObjectHooks(previous);
    RemoveProjectFile();
  }

  // Makes the project file with the dataset and what build adds, then
  // opens it in the program's project object.
  void Build(const std::function<void(Builder&)>& build,
             const std::function<std::unique_ptr<DatasetComponents>()>& table = TableParts) {
    ASSERT_TRUE(OpenSource());
    {
      projecttest::ProjectHold project = projecttest::CreatedProject(*source);
      ASSERT_NE(project.Get(), nullptr);
      auto parts = table();
      projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      Builder builder{*project, dataSet.Get()};
      build(builder);
      ASSERT_TRUE(project->Save());
      dataSet = projecttest::DataSetHold();
      project->RemoveProject();
    }
    ASSERT_EQ("", CloseSourceKeepingChanges());
    program = std::make_unique<OzmiraProject>();
    ASSERT_TRUE(program->Open(path.c_str()));
  }

  NCProject* Project() const { return program->GetProject(); }
  std::shared_ptr<OzmiraModel> Active() const { return program->GetActiveModel(); }
  ModelPtr Model(int n) const { return ModelPtr(Project()->GetModel(n)); }

  std::string unpack;
  std::unique_ptr<OzmiraProject> program;
  std::vector<TaskDialogRequest> dialogs;
  std::vector<std::string> messageBar;  // the message bar's texts, in order
  CurrentObjectHooks previous;
};

}  // namespace modeltest
