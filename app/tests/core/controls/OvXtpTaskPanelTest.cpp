/*
 * Checks the helpers that add link and text items to a task panel, and the traffic between the
 * panel and its owner. In one direction UpdateItems asks the owner's message map for the state of
 * each command; in the other a click sends the item's command to the owner, which records it.
 * Commands 501 and 502 differ only in that the owner has an update handler for the first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/core/controls/OvXtpTaskPanel.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

// The owner of the panel: it handles the update of command 501 (disabled,
// renamed) and records the commands it gets.
class TaskPanelOwner : public CFrameWnd {
public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The command number is in the low word. It is recorded before the base class handles the
    // message, so commands without a handler are listed too.
    commands.push_back(static_cast<int>(LOWORD(wParam)));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  void OnUpdate501(CCmdUI* ui) {
    ui->Enable(FALSE);
    ui->SetText("&Renamed");
  }
  std::vector<int> commands;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TaskPanelOwner, CFrameWnd)
ON_UPDATE_COMMAND_UI(501, &TaskPanelOwner::OnUpdate501)
END_MESSAGE_MAP()

TEST(OvXtpTaskPanelTest, LinkTextsSplitIntoCaptionAndTooltip) {
  ui::test::Driver driver;
  OvXtpTaskPanel panel;
  CXTPTaskPanelGroup* group = panel.AddGroup(1);
  // The line break divides the text: what stands before it is the caption, the rest the tooltip.
  // Without one, the tooltip stays empty.
  CXTPTaskPanelGroupItem* both = AddTaskPanelLinkItem(group, "Scores\nThe scores of the model", 500, 2);
  EXPECT_EQ("Scores", both->GetCaption());
  EXPECT_EQ("The scores of the model", both->GetTooltip());
  CXTPTaskPanelGroupItem* caption = AddTaskPanelLinkItem(group, "Loadings", 501, 3);
  EXPECT_EQ("Loadings", caption->GetCaption());
  EXPECT_EQ("", caption->GetTooltip());
  CXTPTaskPanelGroupItem* text = AddTaskPanelTextItem(group, "Choose a plot");
  EXPECT_EQ(0u, text->GetID());
  EXPECT_FALSE(text->GetEnabled());
}

TEST(OvXtpTaskPanelTest, ItemsTakeTheOwnersUpdatesAndClicksPostTheirCommands) {
  ui::test::Driver driver;
  CWinApp app("Ozmira");
  auto* owner = new TaskPanelOwner;
  ASSERT_TRUE(owner->Create(nullptr, "Owner"));
  app.m_pMainWnd = owner;
  OvXtpTaskPanel panel;
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), owner, 184));
  CXTPTaskPanelGroup* group = panel.AddGroup(1);
  CXTPTaskPanelGroupItem* handled = AddTaskPanelLinkItem(group, "Loadings", 501, -1);
  CXTPTaskPanelGroupItem* unhandled = AddTaskPanelLinkItem(group, "VIP", 502, -1);
  panel.UpdateItems(owner, FALSE);
  EXPECT_FALSE(handled->GetEnabled());
  EXPECT_EQ("Renamed", handled->GetCaption());
  EXPECT_TRUE(unhandled->GetEnabled()) << "unhandled items stay as they are";
  // With TRUE, items whose command has no update handler are disabled, so 502 must be enabled
  // again by hand before the click.
  panel.UpdateItems(owner, TRUE);
  EXPECT_FALSE(unhandled->GetEnabled());
  unhandled->SetEnabled(TRUE);
  EXPECT_TRUE(panel.ClickItem(unhandled));
  // The click only posts the command, so the owner's list is compared after the waiting messages
  // have been handled.
  driver.Idle();
  EXPECT_EQ((std::vector<int>{502}), owner->commands);
  panel.DestroyWindow();
  owner->DestroyWindow();
  app.m_pMainWnd = nullptr;
}

}  // namespace
