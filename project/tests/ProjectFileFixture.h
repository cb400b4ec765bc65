#pragma once
// A test fixture whose new project lives in a project file on disk: made
// before each test, closed and removed after it, and saved and opened
// again from the file on request.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"

namespace projecttest {

class ProjectInFileTest : public ProjectOnDiskFixture {
protected:
  // prefix names the temporary folder, fileName the project file in it;
  // cvWhenFitting, when given, replaces the project's model option.
  ProjectInFileTest(std::string prefix, std::string fileName, std::optional<bool> cvWhenFitting = std::nullopt)
      : filePrefix(std::move(prefix)), projectFileName(std::move(fileName)), cvWhenFitting(cvWhenFitting) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk(filePrefix.c_str(), projectFileName.c_str()));
    if (cvWhenFitting) SetCVWhenFitting(*cvWhenFitting);
  }
  void TearDown() override {
    CloseProject();
    RemoveProjectFile();
  }

  // Fixtures that hold parts of the project release them here first.
  virtual void CloseProject() {
    if (project.Get() != nullptr) project->RemoveProject();
    project = ProjectHold();
  }

  // Saves the project, closes it with its file and opens both again.
  void Reopen() {
    ASSERT_TRUE(project->Save());
    CloseProject();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    ASSERT_TRUE(OpenSource());
    project = OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  void SetCVWhenFitting(bool on) {
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = on;
    project->SetProjectModelOptions(options);
  }

private:
  std::string filePrefix, projectFileName;
  std::optional<bool> cvWhenFitting;
};

}  // namespace projecttest
