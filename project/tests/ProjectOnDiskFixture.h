#pragma once
// A test fixture with a new project in a project file on disk, removed with
// its file after the test, and the error text a call raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataset/testing/ProjectFileOnDisk.h"
#include "platform/ncutil/NCError.h"
#include "utilities/Exception.h"
#include "project/tests/ProjectTestSupport.h"

namespace projecttest {

// The text of whichever of the system's exceptions the call raises;
// "(no error)" when it raises none.
inline std::string RaisedText(const std::function<void()>& call) {
  try {
    call();
  } catch (const NCError& error) {
    return static_cast<const char*>(error.Why());
  } catch (const Exception& error) {
    return static_cast<const char*>(error.Why());
  }
  return "(no error)";
}

class ProjectOnDiskFixture : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  // Makes the file (prefix names its temporary folder) and a new project in
  // it. Fatal failures; call it under ASSERT_NO_FATAL_FAILURE.
  void CreateProjectOnDisk(const char* prefix, const char* fileName) {
    ASSERT_TRUE(CreateProjectFile(prefix, fileName));
    ASSERT_TRUE(OpenSource());
    project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  // Last in TearDown, after the test's models and datasets are let go.
  void RemoveProjectOnDisk() {
    if (project.Get() != nullptr) project->RemoveProject();
    project = ProjectHold();
    RemoveProjectFile();
  }

  // The text of the NCError the call raises; "(no error)" when it raises none.
  static std::string Message(const std::function<void()>& call) {
    try {
      call();
    } catch (const NCError& error) {
      return static_cast<const char*>(error.Why());
    }
    return "(no error)";
  }

  ProjectHold project;
};

}  // namespace projecttest
