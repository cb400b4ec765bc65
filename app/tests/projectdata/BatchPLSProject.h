#pragma once
// A batch project file of three batches of 6, 7 and 5 observations with
// their maturities and a batch PLS model of two components (one phase),
// opened through the program's project object as the current project.
#include <gtest/gtest.h>

#include "app/tests/projectdata/LinnerudProject.h"
#include "model/batch/NCBatchModel.h"
#include "project/core/NCProject.h"
#include "project/tests/BatchProjectTestSupport.h"

namespace linnerudtest {

class BatchPLSProjectTest : public WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("batches.otp", [&](NCProject& nc) {
      model = projecttest::SaveBatchPLSWorkset(
          nc, {{0, 1, 2, 3, 4, 5}, {0, 0.7f, 1.5f, 2.6f, 3.3f, 4.1f, 5.2f}, {0.2f, 1.1f, 2.2f, 3.6f, 4.4f}});
      ASSERT_GT(model, 0);
      auto* batch = dynamic_cast<NCBatchModel*>(nc.GetModel(model));
      ASSERT_NE(batch, nullptr);
      for (int a = 1; a <= 2; ++a) ASSERT_TRUE(batch->NextComponent(nullptr, true, true)) << a;
      nc.ComponentsChanged(model);
      batch->DecrementUseCount();
      nc.SetActiveModel(model, false);
    }));
  }
  int model = 0;  // the phase's batch model
};

}  // namespace linnerudtest
