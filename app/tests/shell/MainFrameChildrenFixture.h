#pragma once
// The program's main frame with no project, under a registry key of the
// test's own, and child frames showing stand-in views that the frame knows
// by class name.
#include <gtest/gtest.h>

#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

class MainFrameChildrenFixture : public ::testing::Test {
protected:
  explicit MainFrameChildrenFixture(const char* registryKey) : m_registryKey(registryKey) {}

  void SetUp() override {
    app.SetRegistryKey(m_registryKey);
    OvSetAppName("Ozmira");
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
  }
  // A child frame showing a view of class T, made active.
  template <class T>
  HWND Child(const char* title) {
    auto* child = new PlainChildFrame;
    EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), frame));
    auto* view = new T;
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), child, 0xE900));
    frame->MDIActivate(child);
    return child->m_hWnd;
  }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;

private:
  const char* m_registryKey;
};
