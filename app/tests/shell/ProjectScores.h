#pragma once
// The scores of a project's active model, read in the test's own process:
// what the screen tests compare the plots on the screen with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "model/projection/ProjectionModel.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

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

// The loadings of one component of the active model, one per X variable,
// and their confidence intervals (the half widths its error bars show), as
// the loadings requests ("p", "pCI") give them for the project at path.
inline void ReadLoadingsWithIntervals(const std::string& path, int component, std::vector<double>& p,
                                      std::vector<double>& ci) {
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  // The requests read the current project: this one while they run.
  struct HooksBack {
    CurrentObjectHooks before;
    ~HooksBack() { InstallCurrentObjectHooks(before); }
  } back{InstallCurrentObjectHooks(CurrentObjectHooks())};
  CurrentObjectHooks hooks = back.before;
  hooks.getCurrentProject = [&project](bool secondary) { return secondary ? nullptr : &project; };
  InstallCurrentObjectHooks(hooks);
  for (auto [name, out] : {std::pair{"p", &p}, std::pair{"pCI", &ci}}) {
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
    ASSERT_NE(request, nullptr) << name;
    request->miComponent1 = component;
    std::unique_ptr<ProjectData> values;
    try {
      values = request->GetData();
    } catch (const Exception& e) {
      FAIL() << name << ": " << e.Why();
    }
    ASSERT_NE(values, nullptr) << name;
    for (int j = 1; j <= values->SizeColumns(); ++j) out->push_back(values->GetData(1, j));
  }
  project.Close();
}

}  // namespace screentest
