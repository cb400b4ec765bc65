/*
 * Builds the window world that the derived tests run in and takes it down again. SetUp makes the
 * driver first, then the frame and its bar, and at last names the frame as main window. TearDown
 * goes the other way, so the application never points to a dead frame and the frame is gone before
 * its driver.
 */
#pragma once
// A headless main frame with the framework's status bar (message pane,
// two indicator panes) as the application's main window, for the progress
// and frame tests.
#include <memory>

#include "platform/window/BarControls.h"
#include "platform/window/headless/Driver.h"
#include "winframework/frame/NordveMDIFrame.h"
#include "winframework/frame/OvStatusBar.h"
#include "winframework/pictures/ProgressArt.h"
#include "winframework/progress/Progress.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace wftest {

class TestMainFrame : public NordveMDIFrame {
public:
  using NordveMDIFrame::VerifyBarState;
};

class ProgressWorld : public FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    m_driver = std::make_unique<ui::test::Driver>();
    ProgressArt::ResetForFolders({});
    Progress::SetShowProgressDialog(true);
    App();
    m_frame = std::make_unique<TestMainFrame>();
    ASSERT_TRUE(m_frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    const UINT ids[] = {ID_SEPARATOR, 0xE701, 0xE702};
    Bar().Create(m_frame.get());
    Bar().SetIndicators(ids, 3);
    Bar().MoveWindow(0, 0, 800, 20);
    App().m_pMainWnd = m_frame.get();
  }
  void TearDown() override {
    App().m_pMainWnd = nullptr;
    m_frame.reset();
    m_driver.reset();
    FrameworkWorld::TearDown();
  }
  OvStatusBar& Bar() { return *m_frame->GetStatusBar(); }
  // Looks the message pane up by its id, because its index shifts when a gauge or spinner is
  // placed before it.
  CString MessagePane() { return Bar().GetPaneText(Bar().CommandToIndex(0)); }

  std::unique_ptr<ui::test::Driver> m_driver;
  std::unique_ptr<TestMainFrame> m_frame;
};

}  // namespace wftest
