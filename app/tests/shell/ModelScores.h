#pragma once
// The scores of the first two components of a project's active model, read
// from the project file, for the screen tests that find the flowers on a
// scores plot.
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "model/projection/ProjectionModel.h"

namespace screentest {

// False when the project does not open or its model has fewer than two
// components.
inline bool ReadModelScores(const std::string& path, std::vector<double>& t1, std::vector<double>& t2) {
  OzmiraProject project(false);
  if (!project.Open(path.c_str())) return false;
  OzmiraModel* model = project.GetActiveModel().get();
  bool read = false;
  if (model != nullptr && model->GetModel() != nullptr) {
    // One row per component, one column per observation.
    const NCDataMatrix<float> t = model->GetModel()->GetT();
    read = t.SizeRows() >= 2;
    for (int i = 1; read && i <= t.SizeColumns(); ++i) {
      t1.push_back(t[1][i]);
      t2.push_back(t[2][i]);
    }
  }
  project.Close();
  return read;
}

}  // namespace screentest
