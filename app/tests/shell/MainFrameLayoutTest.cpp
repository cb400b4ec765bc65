// The main window's room: the ribbon keeps the top edge in every workspace
// mode; the tabbed workspace and, in the plots workspace, the Find and
// Settings panes share what is below it down to the status bar.
#include <gtest/gtest.h>

#include "app/tests/shell/MainFrameChildrenFixture.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/toolkit/docking/DockingPaneManager.h"

namespace {

class MainFrameLayoutTest : public MainFrameChildrenFixture {
protected:
  MainFrameLayoutTest() : MainFrameChildrenFixture("OzmiraMainFrameLayoutTest") {}
};

TEST_F(MainFrameLayoutTest, TheRibbonKeepsTheTopEdgeInEveryMode) {
  frame->MoveWindow(0, 0, 800, 600);
  for (int mode : {2, 3, 2, 0, 3}) {
    frame->SetWorkspaceMode(mode, 0);
    driver.Idle();
    const CRect ribbon = frame->GetRibbonBar()->GetRectInParent();
    ASSERT_GT(ribbon.Height(), 0);
    CRect client;
    frame->GetClientRect(&client);
    ASSERT_NE(frame->GetDlgItem(59393), nullptr);
    const CRect status = frame->GetDlgItem(59393)->GetRectInParent();
    const CRect tabs = frame->GetTabClient().GetRectInParent();
    EXPECT_EQ(tabs.top, ribbon.bottom) << "mode " << mode;
    EXPECT_EQ(tabs.bottom, status.top) << "mode " << mode;
    CXTPDockingPane* settings = frame->GetDockingPaneManager().FindPane(CMainFrame::kSettingsPane);
    ASSERT_NE(settings, nullptr);
    if (mode == 3) {
      const CRect panes = settings->GetContainer()->GetRectInParent();
      EXPECT_EQ(panes.top, ribbon.bottom);
      EXPECT_EQ(panes.bottom, status.top);
      EXPECT_EQ(tabs.right, panes.left);
    } else {
      EXPECT_EQ(tabs.right, client.right) << "mode " << mode;
    }
  }
}

}  // namespace
