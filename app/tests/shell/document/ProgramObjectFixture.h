#pragma once
// The program's application object without its start-up: a private
// profile, the program's document template, and headless output written to
// a file that `Written` reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/shell/OzmiraApp.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/Registry.h"
#include "platform/window/CFrameWnd.h"

namespace programobjecttest {

class ProgramObjectTest : public projectobjecttest::ProjectFolderTest {
protected:
  // Each fixture keeps its settings under a key of its own.
  virtual const char* RegistryKey() const = 0;
  // How questions are answered is the fixture's; this puts them back once
  // the application object has gone.
  virtual void RestoreAnswers() {}

  void SetUp() override {
    ProjectFolderTest::SetUp();
    // The program's temporary files (the report generator's folder, named
    // by the settings key, and the stored report pages unpacked there by
    // the project's name) lie in this test's own folder: tests of one
    // fixture run side by side would otherwise read each other's pages.
    if (const char* tmp = std::getenv("TMPDIR")) previousTmp = tmp;
    hadTmp = std::getenv("TMPDIR") != nullptr;
    std::filesystem::create_directories(folder + "/tmp");
    ::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
    std::filesystem::create_directories(folder + "/config");
    OvRegistryStore::SetFolder(folder + "/config");
    app = std::make_unique<OzmiraApp>();
    app->SetRegistryKey(RegistryKey());
    app->AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(CMDIChildWnd), nullptr));
    out = std::tmpfile();
    previousOut = SetHeadlessOutput(out);
  }
  void TearDown() override {
    if (OzmiraDoc* open = GetCurrentDocument(false)) open->DeleteContents();
    app.reset();
    RestoreAnswers();
    SetHeadlessOutput(previousOut);
    std::fclose(out);
    OvRegistryStore::SetFolder("");
    OvSetAppName(nullptr);
    if (hadTmp) ::setenv("TMPDIR", previousTmp.c_str(), 1);
    else ::unsetenv("TMPDIR");
    ProjectFolderTest::TearDown();
  }

  std::string Written() {
    std::fflush(out);
    std::rewind(out);
    std::string text;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    return text;
  }

  std::unique_ptr<OzmiraApp> app;
  std::string previousTmp;
  bool hadTmp = false;
  std::FILE* out = nullptr;
  std::FILE* previousOut = nullptr;
};

}  // namespace programobjecttest
