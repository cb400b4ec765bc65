/*
 * Builds a fitted two-component PLS project file, opens it through the application and leaves the
 * result in document for the derived tests. SetUp runs in a fixed order: the base set-up, the
 * message box handler, writing the file, then opening it, so a box raised while writing or opening
 * already has an answer.
 */
#pragma once
// A PLS model of the linnerud data opened as the program's document (with
// its document template and profile), with the driver answering dialogs and
// message boxes written out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/OzmiraApp.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/document/ProgramObjectFixture.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace opendocumenttest {

using namespace projectobjecttest;

class OpenDocumentTest : public programobjecttest::ProgramObjectTest {
protected:
  const char* RegistryKey() const override { return "OzmiraOpenDocumentTest"; }
  // Puts back the handler that SetUp saved, even when a derived test has installed another one of
  // its own since.
  void RestoreAnswers() override { OvSetMessageBoxHandler(previousBoxes); }
  void SetUp() override {
    ProgramObjectTest::SetUp();
    // The driver answers the dialogs; message boxes are written out.
    previousBoxes = OvSetMessageBoxHandler(&HeadlessMessageBox);
    const std::string path = PathOf("pls.otp");
    // A fatal assertion inside the lambda leaves only the lambda. The surrounding macro turns it
    // into an end of SetUp, so a half-built project is not opened.
    ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(path, folder, [](NCProject& nc) {
      auto parts = linnerudtest::LinnerudParts("Linnerud", 1, 20);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ProjectionModel* model = nc.GetModel(1);
      ASSERT_NE(model, nullptr);
      auto* onion = dynamic_cast<OnionModel*>(model);
      ASSERT_NE(onion, nullptr);
      for (int a = 1; a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false));
      nc.ComponentsChanged(1);
      model->DecrementUseCount();
      nc.SetActiveModel(1, false);
    }));
    // The cast gives null both when nothing was opened and when the document is of another type;
    // the assertion below stops on either.
    document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetProject(), nullptr);
  }

  int ActiveType() {
    // The shared pointer keeps the model alive while its type is read; -1 means that no model is
    // active.
    std::shared_ptr<OzmiraModel> model = document->GetProject()->GetActiveModel();
    return model ? model->GetModelType() : -1;
  }

  ui::test::Driver driver;
  OvMessageBoxHandler previousBoxes = nullptr;
  OzmiraDoc* document = nullptr;
};

}  // namespace opendocumenttest
