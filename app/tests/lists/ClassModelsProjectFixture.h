#pragma once
// The class-models project of the linnerud data (model 1 a three-class
// PLS-DA, model 2 a two-class PLS-DA, model 3 a PCA) opened by the
// program's project object as the current project.
#include <gtest/gtest.h>

#include <string>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/descriptors/VariableInfo.h"

namespace classmodelstest {

class ClassModelsProjectTest : public projectobjecttest::ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    path = PathOf("classes.otp");
    linnerudtest::WriteClassModelsProject(path, folder, 2, {"K2", "K1"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(project.Open(path.c_str()));
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
    InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override {
    project.Close();
    ProjectFolderTest::TearDown();
  }
  // The first six observations again as the prediction set name, without
  // the work set's classes; the project is opened again, as after an
  // import, so that it counts the new set.
  void AddFirstSixAsPredictionSet(const char* name) {
    auto parts = linnerudtest::LinnerudParts(name, 1, 6);
    for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::XIncluded);
    ASSERT_TRUE(project.ImportPredictionSet(parts.get(), name));
    ASSERT_TRUE(project.Save());
    project.Close();
    ASSERT_TRUE(project.Open(path.c_str()));
  }

  std::string path;
  OzmiraProject project;
};

}  // namespace classmodelstest
