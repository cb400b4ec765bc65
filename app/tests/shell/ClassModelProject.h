#pragma once
// A project file of the linnerud data holding one discriminant model of
// three classes of its observations, for the tests of the ribbon over
// models of types 82 and 88.
#include <gtest/gtest.h>

#include <string>

#include "app/project/OzmiraModelUtilities.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/projection/OnionModel.h"
#include "numeric/containers/NCIntegralVector.h"

namespace shelltest {

// The linnerud data with three classes of its observations and one
// discriminant model of them, fitted to two components (or one) without
// cross-validation, as the active model of the project the program opens.
inline void WriteClassModelProject(const std::string& path, const std::string& folder, ModelTypeE::CombinedType type,
                                   int components = 2) {
  linnerudtest::WriteProjectFile(path, folder, [&](NCProject& nc) {
    auto parts = linnerudtest::LinnerudParts("Linnerud", 1, 20);
    for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::XIncluded);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    NCIntegralVector<int, -99> classes;
    for (int i = 1; i <= 20; ++i) classes.push_back(i <= 7 ? 1 : i <= 14 ? 2 : 3);
    ASSERT_EQ(1, projecttest::SavePreparedWorkset(nc, dataSet.Get(), type, [&](WorksetSpec& spec) {
      spec.SetClasses(&classes);
      spec.SetClassNames({"K1", "K2", "K3"});
    }, false, 1));
    modeltest::ModelPtr model(nc.GetModel(1));
    ASSERT_NE(nullptr, model.Get());
    if (dynamic_cast<OnionModel*>(model.Get()) != nullptr) {
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, components));
    } else {
      if (components == 1)
        OzmiraModelUtilities::FitNextComponent(model.Get());
      else
        OzmiraModelUtilities::FitTwoComponents(model.Get());
      nc.ComponentsChanged(1);
    }
    nc.SetActiveModel(1, false);
  });
}

}  // namespace shelltest
