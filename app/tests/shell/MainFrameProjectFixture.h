#pragma once
// The program's main frame over a project that the program's project object
// opened, under a registry key of the test's own.
#include <fstream>
#include <string>

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

class MainFrameProjectFixture : public modeltest::ProjectFixture {
protected:
  explicit MainFrameProjectFixture(const char* registryKey) : m_registryKey(registryKey) {}

  void SetUp() override {
    modeltest::ProjectFixture::SetUp();
    app.SetRegistryKey(m_registryKey);
    OvSetAppName("Ozmira");
  }
  void TearDown() override {
    BeforeFrameDestroyed();
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
    modeltest::ProjectFixture::TearDown();
  }
  // What a test holds of the frame's bars is let go here.
  virtual void BeforeFrameDestroyed() {}

  // The frame as the program's main window; in a workspace mode when one is
  // given, after the idle pass that runs the update rules.
  void OpenFrame(int mode = -1, int tab = 0) {
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
    if (mode < 0) return;
    frame->SetWorkspaceMode(mode, tab);
    driver.Idle();
  }

  // The program's document template, a project with one PCA model of two
  // components, and the frame over it.
  void OpenFrameOverPcaModel() {
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
  }

  // A prediction set of three rows from a file chosen in the Add dialog.
  void AddPredictionSet() {
    const std::string file = folder + "/set.csv";
    {
      std::ofstream out(file, std::ios::binary);
      out << "Obs,A,B,C,D,E\n";
      for (int v = 31; v <= 33; ++v)
        out << "p" << v << "," << v << "," << v * v % 7 << "," << v * 5 % 11 << "," << v % 3 << "," << v * 7 % 13
            << "\n";
    }
    driver.ScriptFileDialog({CString(file.c_str())});
    driver.AnswerMessageBox(IDNO);
    frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;

private:
  const char* m_registryKey;
};
