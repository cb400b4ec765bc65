#pragma once
// The scores of a project's active model, read in the test's own process:
// what the screen tests compare the plots on the screen with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "model/projection/ProjectionModel.h"

namespace screentest {

// The first two components' scores, one per observation.
inline void ReadFirstTwoScores(const std::string& path, std::vector<double>& t1, std::vector<double>& t2) {
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  OzmiraModel* model = project.GetActiveModel().get();
  ASSERT_TRUE(model != nullptr && model->GetModel() != nullptr);
  // One row per component, one column per observation.
  const NCDataMatrix<float> t = model->GetModel()->GetT();
  ASSERT_GE(t.SizeRows(), 2);
  for (int i = 1; i <= t.SizeColumns(); ++i) {
    t1.push_back(t[1][i]);
    t2.push_back(t[2][i]);
  }
  project.Close();
}

}  // namespace screentest
