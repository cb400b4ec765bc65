// The main frame's docking panes beside its MDI tabs, and the docking
// layout kept across starts in the profile.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/tests/DockingFixture.h"
#include "platform/window/CDC.h"
#include "platform/window/ShownPictureSerial.h"

namespace {

using docking_test::kFindPane;
using docking_test::kLayoutKey;
using docking_test::kSettingsPane;
using DockingMainFrame = docking_test::MainFrame;

using DockingFrameTest = docking_test::ProfileFixture;

using Lines = std::vector<std::string>;

TEST_F(DockingFrameTest, TwoPanesShareOneContainerBesideTheMdiTabs) {
  ui::test::Driver driver;
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(false));
  frame.ShowWindow(SW_SHOWNORMAL);
  // Built closed, in one container at the right.
  EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 240: 182 Find [closed], 184 Settings [closed]"});
  EXPECT_TRUE(frame.panes.IsPaneClosed(kFindPane));
  EXPECT_EQ(frame.showNotifications, 0);

  CMDIChildWnd* scores = frame.OpenChild("Scores");
  CMDIChildWnd* loadings = frame.OpenChild("Loadings");
  CMDIChildWnd* list = frame.OpenChild("Dataset");
  ASSERT_NE(list, nullptr);
  driver.Idle();
  EXPECT_EQ(frame.tabs.OvDescribe(), (Lines{"Scores", "Loadings", "Dataset [selected]"}));

  frame.panes.ShowPane(kFindPane);
  frame.panes.ShowPane(kSettingsPane);
  driver.Idle();
  EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 240: 182 Find, 184 Settings [selected]"});
  EXPECT_EQ(frame.showNotifications, 2);
  EXPECT_TRUE(frame.find.GetSafeHwnd() != nullptr && frame.settings.GetSafeHwnd() != nullptr);

  // Geometry: the status bar at the bottom, the container at the right
  // edge above it, the tab client in what is left, the children below its
  // tab strip.
  const CRect status = frame.statusBar.GetRectInParent();
  EXPECT_EQ(status, CRect(0, 700 - 22, 1000, 700));
  CXTPDockingPaneTabbedContainer* container = frame.panes.FindPane(kFindPane)->GetContainer();
  ASSERT_EQ(container, frame.panes.FindPane(kSettingsPane)->GetContainer());
  EXPECT_EQ(container->GetRectInParent(), CRect(760, 0, 1000, 678));
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect(), CRect(0, 0, 760, 678));
  EXPECT_EQ(frame.tabs.GetRectInParent(), CRect(0, 0, 760, 678));
  EXPECT_EQ(scores->GetRectInParent(), CRect(0, 24, 760, 678));
  // The selected pane's content fills the container between its caption
  // and its tab row, right of the splitter along its inner edge; the other
  // pane's content is hidden.
  EXPECT_EQ(frame.settings.GetParent(), container);
  EXPECT_EQ(container->GetSplitterRect(), CRect(0, 0, CXTPDockingPaneTabbedContainer::kSplitterSize, 678));
  EXPECT_EQ(frame.settings.GetRectInParent(),
            CRect(CXTPDockingPaneTabbedContainer::kSplitterSize, CXTPDockingPaneTabbedContainer::kCaptionHeight, 240,
                  678 - CXTPDockingPaneTabbedContainer::kTabHeight));
  EXPECT_TRUE(frame.settings.IsWindowVisible());
  EXPECT_FALSE(frame.find.IsWindowVisible());

  // A press on the first tab of the container selects the Find pane.
  const CRect findTab = container->GetTabRect(0);
  driver.PressMouse(*container, findTab.CenterPoint());
  driver.ReleaseMouse(*container, findTab.CenterPoint());
  EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 240: 182 Find [selected], 184 Settings"});
  EXPECT_TRUE(frame.find.IsWindowVisible());

  // Closing a child removes its tab; the tab of another child selects it.
  driver.Close(*loadings);
  EXPECT_EQ(frame.tabs.OvDescribe(), (Lines{"Scores", "Dataset [selected]"}));
  const CRect scoresTab = frame.tabs.GetItem(0)->GetRect();
  driver.PressMouse(frame.tabs, scoresTab.CenterPoint());
  driver.ReleaseMouse(frame.tabs, scoresTab.CenterPoint());
  EXPECT_EQ(frame.MDIGetActive(), scores);
  EXPECT_EQ(frame.tabs.OvDescribe(), (Lines{"Scores [selected]", "Dataset"}));

  // Closing the panes gives their room back to the tabs.
  frame.panes.ClosePane(kFindPane);
  frame.panes.ClosePane(kSettingsPane);
  EXPECT_EQ(frame.tabs.GetRectInParent(), CRect(0, 0, 1000, 678));
  EXPECT_FALSE(container->IsWindowVisible());
}

// The idle pass after every event lays the panes and the tabs out again:
// what did not move or change is not drawn again (the settings pane beside
// a plot was repainted whole after every move of the mouse), what moved or
// changed is.
TEST_F(DockingFrameTest, AnIdlePassDrawsAgainOnlyWhatMovedOrChanged) {
  ui::test::Driver driver;
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(false));
  frame.ShowWindow(SW_SHOWNORMAL);
  ASSERT_NE(frame.OpenChild("Scores"), nullptr);
  frame.panes.ShowPane(kSettingsPane);
  driver.Idle();
  CXTPDockingPaneTabbedContainer* container = frame.panes.FindPane(kSettingsPane)->GetContainer();
  ASSERT_NE(container, nullptr);
  const auto shown = [&] {
    return std::vector<unsigned>{ui::ShownPictureSerial(container->GetSafeHwnd()),
                                 ui::ShownPictureSerial(frame.tabs.GetSafeHwnd())};
  };
  // Shown as a screen shows them: each wants a picture, which the next
  // pass draws and keeps.
  ui::KeepShownPicture(container->GetSafeHwnd(), nullptr);
  ui::KeepShownPicture(frame.tabs.GetSafeHwnd(), nullptr);
  driver.Idle();
  const std::vector<unsigned> drawn = shown();
  ASSERT_NE(drawn[0], 0u) << "the container was never drawn";
  for (int i = 0; i < 3; ++i) driver.Idle();
  EXPECT_EQ(shown(), drawn) << "idle passes that moved nothing drew the panes or the tabs again";

  frame.panes.FindPane(kSettingsPane)->SetTitle("Plot settings");
  driver.Idle();
  EXPECT_NE(ui::ShownPictureSerial(container->GetSafeHwnd()), drawn[0]) << "a new title was not drawn";

  const std::vector<unsigned> titled = shown();
  frame.MoveWindow(0, 0, 1100, 700);
  driver.Idle();
  EXPECT_EQ(container->GetRectInParent(), CRect(860, 0, 1100, 678));
  EXPECT_NE(ui::ShownPictureSerial(container->GetSafeHwnd()), titled[0]) << "the moved container was not drawn";
  EXPECT_NE(ui::ShownPictureSerial(frame.tabs.GetSafeHwnd()), titled[1]) << "the widened tabs were not drawn";
}

// The panes on a screen as the toolkit's peers show them: a pane's content
// has a widget of its own, made where its model was made (in the frame),
// which moves into its container's widget only when the container's peer
// hears of a change of the container's place, drawing or contents; and an
// invalidation reaches the peer only once the one before was painted.
class ContainerOnScreen : public ui::Peer {
public:
  explicit ContainerOnScreen(std::map<HWND, HWND>& holders) : m_holders(holders) {}
  void OnChange(CWnd& window, ui::Change change) override {
    if (change != ui::Change::Invalidate && change != ui::Change::Text && change != ui::Change::Rect &&
        change != ui::Change::Items)
      return;
    for (CWnd* child : window.GetChildren()) m_holders[child->GetSafeHwnd()] = window.GetSafeHwnd();
  }

private:
  std::map<HWND, HWND>& m_holders;
};

// The idle pass leaves a container that did not move undrawn; a pane's
// content given to it in the meantime (the site makes it when the pane is
// first shown, after the layout showed the container, whose invalidation
// still waits for its paint) must still reach the container's widget on
// the screen, whatever the road that placed it there.
TEST_F(DockingFrameTest, EveryShownPaneContentIsInItsContainersWidgetAfterTheIdlePasses) {
  ui::test::Driver driver;
  // content window -> the container whose widget holds the content's
  std::map<HWND, HWND> holders;
  ui::Context::Get().SetPeerFactory([&holders](CWnd& window, ui::WidgetKind) -> std::unique_ptr<ui::Peer> {
    if (dynamic_cast<CXTPDockingPaneTabbedContainer*>(&window) != nullptr)
      return std::make_unique<ContainerOnScreen>(holders);
    return nullptr;
  });
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(false));
  frame.ShowWindow(SW_SHOWNORMAL);
  ASSERT_NE(frame.OpenChild("Dataset"), nullptr);
  driver.Idle();
  const struct Road {
    const char* what;
    std::function<void()> take;
  } roads[] = {
      {"the settings pane shown", [&] { frame.panes.ShowPane(kSettingsPane); }},
      {"the find pane shown beside it", [&] { frame.panes.ShowPane(kFindPane); }},
      {"the settings pane selected again", [&] { frame.panes.ShowPane(kSettingsPane); }},
      {"the container made wider", [&] { frame.panes.SetDockSize(kSettingsPane, 300); }},
      {"the frame made larger", [&] { frame.MoveWindow(0, 0, 1100, 760); }},
      {"the settings pane floated", [&] { frame.panes.FloatPane(kSettingsPane, CRect(100, 120, 340, 520)); }},
      {"the settings pane closed and shown again",
       [&] {
         frame.panes.ClosePane(kSettingsPane);
         driver.Idle();
         frame.panes.ShowPane(kSettingsPane);
       }},
  };
  for (const Road& road : roads) {
    road.take();
    // Rests of the pointer: idle passes, each painting what the screen
    // shows (a shown container wants a picture again after each change).
    for (int i = 0; i < 3; ++i) {
      for (CXTPDockingPane* pane : frame.panes.GetPaneList())
        if (CXTPDockingPaneTabbedContainer* c = pane->GetContainer(); c != nullptr && c->IsWindowVisible())
          if (ui::GetShownPicture(c->GetSafeHwnd()) == nullptr) ui::KeepShownPicture(c->GetSafeHwnd(), nullptr);
      driver.Idle();
    }
    for (CWnd* content : {static_cast<CWnd*>(&frame.find), static_cast<CWnd*>(&frame.settings)}) {
      if (content->GetSafeHwnd() == nullptr || !content->IsWindowVisible()) continue;
      CWnd* container = content->GetParent();
      ASSERT_NE(dynamic_cast<CXTPDockingPaneTabbedContainer*>(container), nullptr) << road.what;
      EXPECT_EQ(holders[content->GetSafeHwnd()], container->GetSafeHwnd())
          << road.what << ": pane " << content->GetDlgCtrlID()
          << "'s content shows where it was made, not in its container";
    }
  }
}

TEST_F(DockingFrameTest, LayoutWrittenAtCloseComesBackAtTheNextStart) {
  Lines before;
  {
    ui::test::Driver driver;
    DockingMainFrame frame;
    ASSERT_TRUE(frame.Build(true));
    frame.panes.ShowPane(kSettingsPane);
    frame.panes.ShowPane(kFindPane);
    frame.panes.HidePane(kFindPane);
    before = frame.panes.OvDescribe();
    EXPECT_EQ(before, Lines{"right 240 collapsed: 182 Find [selected], 184 Settings"});
    frame.SaveLayout();
  }
  Restart();
  {
    ui::test::Driver driver;
    DockingMainFrame frame;
    ASSERT_TRUE(frame.Build(true));
    EXPECT_EQ(frame.panes.OvDescribe(), before);
    EXPECT_TRUE(frame.panes.IsPaneHidden(kFindPane));
    EXPECT_FALSE(frame.panes.IsPaneClosed(kSettingsPane));
    // Collapsed to the edge: a strip, the rest is the workspace.
    EXPECT_EQ(frame.panes.OvGetWorkspaceRect(), CRect(0, 0, 1000 - CXTPDockingPaneManager::kCollapsedWidth, 678));
    EXPECT_TRUE(m_log.empty());
  }
}

TEST_F(DockingFrameTest, ADamagedStoredLayoutGivesTheDefaultsAndALogEntry) {
  const struct {
    const char* what;
    std::string value;
  } cases[] = {
      {"not XML", "<DockingPaneLayout version=\"1\"><Container"},
      {"another version",
       "<DockingPaneLayout version=\"2\"><Container side=\"left\" size=\"300\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>"},
      {"an unknown pane",
       "<DockingPaneLayout version=\"1\"><Container side=\"left\" size=\"300\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/>"
       "<Pane id=\"999\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>"},
      {"a bad side",
       "<DockingPaneLayout version=\"1\"><Container side=\"middle\" size=\"300\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>"},
      {"a pane twice",
       "<DockingPaneLayout version=\"1\"><Container side=\"left\" size=\"300\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container>"
       "<Container side=\"top\" size=\"100\"><Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"1\" cy=\"1\"/>"
       "</Container></DockingPaneLayout>"},
      {"a number with text after it",
       "<DockingPaneLayout version=\"1\"><Container side=\"left\" size=\"300px\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>"},
      {"a document type",
       "<!DOCTYPE DockingPaneLayout [<!ENTITY x \"300\">]><DockingPaneLayout version=\"1\">"
       "<Container side=\"left\" size=\"&x;\" selected=\"182\">"
       "<Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_log.clear();
    ASSERT_TRUE(m_app->WriteProfileString(kLayoutKey, CXTPDockingPaneLayout::kEntry, c.value.c_str()));
    ui::test::Driver driver;
    DockingMainFrame frame;
    ASSERT_TRUE(frame.Build(true));
    // Nothing of the stored value was applied: the defaults of creation.
    EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 240: 182 Find [closed], 184 Settings [closed]"});
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("Layout\\DockableWindows-1"), std::string::npos) << m_log[0];
  }
  // Nothing stored at all is no damage: defaults, no log entry.
  m_log.clear();
  m_app->WriteProfileString(kLayoutKey, nullptr, nullptr);
  ui::test::Driver driver;
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(true));
  EXPECT_TRUE(m_log.empty());
}

TEST_F(DockingFrameTest, AFocusedPaneGetsCommandsBeforeTheFrame) {
  ui::test::Driver driver;
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(false));
  frame.SendMessage(WM_COMMAND, 40001);
  EXPECT_EQ(frame.frameCommands, 1);
  frame.panes.ShowPane(kFindPane);
  EXPECT_EQ(frame.panes.GetActivePane(), frame.panes.FindPane(kFindPane));
  EXPECT_TRUE(frame.panes.FindPane(kFindPane)->IsFocus());
  frame.SendMessage(WM_COMMAND, 40001);
  EXPECT_EQ(frame.find.commands, 1);
  EXPECT_EQ(frame.frameCommands, 1);
  // Closed, the pane loses the focus and the frame has the command again.
  frame.panes.ClosePane(kFindPane);
  EXPECT_EQ(frame.panes.GetActivePane(), nullptr);
  frame.SendMessage(WM_COMMAND, 40001);
  EXPECT_EQ(frame.frameCommands, 2);
}

TEST_F(DockingFrameTest, TheMenuButtonOfAPaneTellsTheSiteWhereItIs) {
  ui::test::Driver driver;
  DockingMainFrame frame;
  ASSERT_TRUE(frame.Build(false));
  frame.panes.ShowPane(kSettingsPane);
  // No menu button on the Settings pane: pressing does nothing.
  frame.panes.OvPressMenuButton(kSettingsPane);
  EXPECT_TRUE(frame.menuButtonPanes.empty());
  frame.panes.ShowPane(kFindPane);  // its content sets the option
  CXTPDockingPaneTabbedContainer* container = frame.panes.FindPane(kFindPane)->GetContainer();
  const CRect button = container->GetMenuButtonRect();
  ASSERT_FALSE(button.IsRectEmpty());
  // Left of the auto-hide and close buttons in the caption.
  EXPECT_EQ(button.right + 2, container->GetAutoHideButtonRect().left);
  EXPECT_EQ(container->GetAutoHideButtonRect().right + 2, container->GetCloseButtonRect().left);
  driver.PressMouse(*container, button.CenterPoint());
  driver.ReleaseMouse(*container, button.CenterPoint());
  ASSERT_EQ(frame.menuButtonPanes, std::vector<UINT>{kFindPane});
  CRect screen = button;
  container->ClientToScreen(&screen);
  EXPECT_EQ(frame.menuButtonRect, screen);
  // The close button closes the pane, the other one is selected.
  const CRect close = container->GetCloseButtonRect();
  driver.PressMouse(*container, close.CenterPoint());
  driver.ReleaseMouse(*container, close.CenterPoint());
  EXPECT_TRUE(frame.panes.IsPaneClosed(kFindPane));
  EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 240: 182 Find [closed], 184 Settings [selected]"});
}

}  // namespace

namespace {

// The container's caption and splitter dragged with the mouse, as the user
// does it: the points are the container's client coordinates at the press,
// carried by the same screen offsets as the hand moves.
class PaneDragTest : public DockingFrameTest {
protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    ASSERT_TRUE(frame.Build(false));
    frame.ShowWindow(SW_SHOWNORMAL);
    frame.OpenChild("Scores");
    frame.panes.ShowPane(kFindPane);
    frame.panes.ShowPane(kSettingsPane);
    driver.Idle();
    container = frame.panes.FindPane(kSettingsPane)->GetContainer();
    ASSERT_NE(container, nullptr);
  }
  // A drag from the container's client point from by (dx, dy) on screen.
  void Drag(CPoint from, int dx, int dy) {
    CPoint screen = from;
    container->ClientToScreen(&screen);
    driver.PressMouse(*container, from);
    for (int step = 1; step <= 4; ++step) {
      CPoint at(screen.x + dx * step / 4, screen.y + dy * step / 4);
      container->ScreenToClient(&at);
      driver.DragMouse(*container, at);
    }
    CPoint end(screen.x + dx, screen.y + dy);
    container->ScreenToClient(&end);
    driver.ReleaseMouse(*container, end);
  }

  ui::test::Driver driver;
  DockingMainFrame frame;
  CXTPDockingPaneTabbedContainer* container = nullptr;
};

TEST_F(PaneDragTest, TheSplitterChangesTheWidthByTheDraggedDistanceAndLeavesTheWorkspaceItsRoom) {
  const CRect splitter = container->GetSplitterRect();
  ASSERT_FALSE(splitter.IsRectEmpty());
  const CPoint grip = splitter.CenterPoint();
  // Towards the workspace: 90 pixels wider, the workspace 90 narrower.
  Drag(grip, -90, 0);
  EXPECT_EQ(container->GetRectInParent(), CRect(670, 0, 1000, 678));
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect(), CRect(0, 0, 670, 678));
  EXPECT_EQ(frame.panes.OvDescribe(), Lines{"right 330: 182 Find, 184 Settings [selected]"});
  // Back by 40.
  Drag(container->GetSplitterRect().CenterPoint(), 40, 0);
  EXPECT_EQ(container->GetDockSize(), 290);
  // Far across the frame: the workspace keeps its least room.
  Drag(container->GetSplitterRect().CenterPoint(), -2000, 0);
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect().Width(), CXTPDockingPaneManager::kMinWorkspace);
  // And far out: the caption and a tab stay.
  Drag(container->GetSplitterRect().CenterPoint(), 2000, 0);
  EXPECT_EQ(container->GetDockSize(), CXTPDockingPaneTabbedContainer::kCaptionHeight +
                                          CXTPDockingPaneTabbedContainer::kTabHeight +
                                          CXTPDockingPaneTabbedContainer::kSplitterSize);
  // The workspace stays its own when the frame shrinks below a stored size.
  frame.panes.SetDockSize(kSettingsPane, 700);
  driver.Resize(frame, 400, 500);
  EXPECT_GE(frame.panes.OvGetWorkspaceRect().Width(), CXTPDockingPaneManager::kMinWorkspace);
}

TEST_F(PaneDragTest, ACaptionDraggedIntoTheWorkspaceFloatsAndDraggedToAnEdgeDocksThere) {
  const CPoint caption(30, CXTPDockingPaneTabbedContainer::kCaptionHeight / 2);
  // A press and a move within the drag threshold do nothing.
  Drag(caption, -CXTPDockingPaneTabbedContainer::kDragThreshold, 0);
  EXPECT_FALSE(container->IsFloating());
  const CRect docked = container->GetRectInParent();
  // Into the middle of the workspace: a frame of the docked width, no
  // taller than the floating extent, moved with the hand.
  Drag(caption, -500, 200);
  ASSERT_TRUE(container->IsFloating());
  const CRect floating(docked.left - 500, docked.top + 200, docked.right - 500,
                       docked.top + 200 + CXTPDockingPaneTabbedContainer::kFloatExtent);
  EXPECT_EQ(container->GetRectInParent(), floating);
  EXPECT_EQ(container->GetFloatingRect(), floating);
  EXPECT_TRUE(container->GetSplitterRect().IsRectEmpty());
  EXPECT_TRUE(container->GetAutoHideButtonRect().IsRectEmpty());
  // The workspace takes the whole free room; the content stays in the frame.
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect(), CRect(0, 0, 1000, 678));
  EXPECT_EQ(frame.settings.GetParent(), container);
  EXPECT_TRUE(frame.settings.IsWindowVisible());
  // Moved again, still in the workspace: it stays floating where let go.
  Drag(caption, 50, 20);
  EXPECT_EQ(container->GetRectInParent(), CRect(floating.left + 50, floating.top + 20, floating.right + 50,
                                                floating.bottom + 20));
  // Let go near the left edge: docked there, along the whole edge.
  CPoint leftEdge(5, 300);
  frame.ClientToScreen(&leftEdge);
  CPoint start = caption;
  container->ClientToScreen(&start);
  Drag(caption, leftEdge.x - start.x, leftEdge.y - start.y);
  EXPECT_FALSE(container->IsFloating());
  EXPECT_EQ(container->GetSide(), xtpPaneDockLeft);
  EXPECT_EQ(container->GetRectInParent(), CRect(0, 0, 240, 678));
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect(), CRect(240, 0, 1000, 678));
  // Escape during a drag leaves the container where it was.
  driver.PressMouse(*container, caption);
  driver.DragMouse(*container, CPoint(caption.x + 300, caption.y + 100));
  EXPECT_TRUE(container->IsDragging());
  driver.KeyDown(*container, VK_ESCAPE);
  driver.ReleaseMouse(*container, CPoint(caption.x + 300, caption.y + 100));
  EXPECT_FALSE(container->IsFloating());
  EXPECT_EQ(container->GetRectInParent(), CRect(0, 0, 240, 678));
}

TEST_F(PaneDragTest, TheAutoHideButtonCollapsesTheContainerAndItsTabBringsItBack) {
  const CRect pin = container->GetAutoHideButtonRect();
  ASSERT_FALSE(pin.IsRectEmpty());
  driver.PressMouse(*container, pin.CenterPoint());
  driver.ReleaseMouse(*container, pin.CenterPoint());
  EXPECT_TRUE(frame.panes.IsPaneHidden(kSettingsPane));
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect().right, 1000 - CXTPDockingPaneManager::kCollapsedWidth);
  const CRect tab = container->GetTabRect(1);
  driver.PressMouse(*container, tab.CenterPoint());
  driver.ReleaseMouse(*container, tab.CenterPoint());
  EXPECT_FALSE(frame.panes.IsPaneHidden(kSettingsPane));
  EXPECT_EQ(frame.panes.OvGetWorkspaceRect().right, 760);
}

TEST_F(PaneDragTest, AFloatingPlaceComesBackAtTheNextStartAndABadOneIsRefused) {
  frame.panes.FloatPane(kSettingsPane, CRect(100, 120, 340, 520));
  frame.SaveLayout();
  frame.DestroyWindow();
  Restart();
  DockingMainFrame next;
  ASSERT_TRUE(next.Build(true));
  EXPECT_EQ(next.panes.OvDescribe(), Lines{"right 240 floating 100,120 240x400: 182 Find, 184 Settings [selected]"});
  EXPECT_EQ(next.panes.OvGetWorkspaceRect().Width(), 1000);

  CXTPDockingPaneLayout layout(&next.panes);
  std::string reason;
  for (const char* bad : {"floating=\"2\"", "floating=\"1\" x=\"1\" y=\"1\" cx=\"0\" cy=\"10\"",
                          "floating=\"1\" x=\"1\" cy=\"10\""}) {
    const std::string xml = std::string("<DockingPaneLayout version=\"1\"><Container side=\"right\" size=\"240\" ") +
                            bad + "><Pane id=\"182\" closed=\"0\" hidden=\"0\" cx=\"240\" cy=\"120\"/></Container></DockingPaneLayout>";
    EXPECT_FALSE(layout.FromXml(xml, reason)) << bad;
  }
}

}  // namespace
