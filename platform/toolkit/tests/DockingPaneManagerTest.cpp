// The pane manager by itself: containers along the edges in order, panes
// moved between containers, layouts given back whole, a pane the stored
// layout does not know keeping its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/tests/DockingFixture.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

using Lines = std::vector<std::string>;
using DockingPaneManagerTest = docking_test::ProfileFixture;

TEST_F(DockingPaneManagerTest, ANewContainerTakesTheOuterEdgeUnlessItHasANeighbour) {
  ui::test::Driver driver;
  CFrameWnd site;
  ASSERT_TRUE(site.Create(nullptr, "Site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  CXTPDockingPaneManager panes;
  EXPECT_EQ(panes.CreatePane(1, CRect(0, 0, 100, 100), xtpPaneDockLeft), nullptr);  // no site yet
  ASSERT_TRUE(panes.InstallDockingPanes(&site));
  EXPECT_FALSE(panes.InstallDockingPanes(&site));
  EXPECT_EQ(panes.GetSite(), &site);
  CXTPDockingPane* a = panes.CreatePane(1, CRect(0, 0, 150, 90), xtpPaneDockLeft);
  CXTPDockingPane* b = panes.CreatePane(2, CRect(0, 0, 150, 90), xtpPaneDockBottom);
  // Beside a's container, inside it.
  CXTPDockingPane* c = panes.CreatePane(3, CRect(0, 0, 120, 90), xtpPaneDockLeft, a);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(panes.CreatePane(3, CRect(0, 0, 10, 10), xtpPaneDockTop), nullptr);  // the id has a pane
  a->SetTitle("A");
  b->SetTitle("B");
  c->SetTitle("C");
  // b came last without a neighbour: it runs along the whole bottom edge.
  EXPECT_EQ(panes.OvDescribe(), (Lines{"bottom 90: 2 B [selected]", "left 150: 1 A [selected]", "left 120: 3 C [selected]"}));
  EXPECT_EQ(b->GetContainer()->GetRectInParent(), CRect(0, 510, 800, 600));
  EXPECT_EQ(a->GetContainer()->GetRectInParent(), CRect(0, 0, 150, 510));
  EXPECT_EQ(c->GetContainer()->GetRectInParent(), CRect(150, 0, 270, 510));
  EXPECT_EQ(panes.OvGetWorkspaceRect(), CRect(270, 0, 800, 510));

  // Attaching c to b moves it into b's container; c's empty container goes.
  panes.AttachPane(c, b);
  EXPECT_EQ(panes.OvDescribe(), (Lines{"bottom 90: 2 B [selected], 3 C", "left 150: 1 A [selected]"}));
  EXPECT_EQ(panes.OvGetWorkspaceRect(), CRect(150, 0, 800, 510));
  // Collapsing b's container collapses both of its panes; showing one
  // brings the container back.
  panes.HidePane(3);
  EXPECT_TRUE(panes.IsPaneHidden(2));
  EXPECT_EQ(panes.OvGetWorkspaceRect(), CRect(150, 0, 800, 600 - CXTPDockingPaneManager::kCollapsedWidth));
  panes.ShowPane(3, FALSE);
  EXPECT_FALSE(panes.IsPaneHidden(2));
  EXPECT_EQ(panes.OvDescribe(), (Lines{"bottom 90: 2 B, 3 C [selected]", "left 150: 1 A [selected]"}));
  // A pane that may not be collapsed stays.
  a->SetOptions(xtpPaneNoHideable);
  panes.HidePane(1);
  EXPECT_FALSE(panes.IsPaneHidden(1));
  EXPECT_EQ(panes.ShowPane(99), nullptr);
  EXPECT_TRUE(panes.IsPaneClosed(99));
}

TEST_F(DockingPaneManagerTest, AStoredLayoutGivesBackEveryPaneItKnowsAndLeavesTheNewOnesWhereTheyAre) {
  ui::test::Driver driver;
  {
    CFrameWnd site;
    ASSERT_TRUE(site.Create(nullptr, "Site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    CXTPDockingPaneManager panes;
    ASSERT_TRUE(panes.InstallDockingPanes(&site));
    CXTPDockingPane* a = panes.CreatePane(1, CRect(0, 0, 150, 90), xtpPaneDockLeft);
    CXTPDockingPane* b = panes.CreatePane(2, CRect(0, 0, 150, 90), xtpPaneDockTop);
    panes.AttachPane(a, b);
    panes.ClosePane(2);
    CXTPDockingPaneLayout layout(&panes);
    panes.GetLayout(&layout);
    ASSERT_TRUE(layout.IsValid());
    layout.Save("Layout\\Test");
  }
  Restart();
  CFrameWnd site;
  ASSERT_TRUE(site.Create(nullptr, "Site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  CXTPDockingPaneManager panes;
  ASSERT_TRUE(panes.InstallDockingPanes(&site));
  // The same panes by default, and a pane the stored layout never saw.
  panes.CreatePane(1, CRect(0, 0, 150, 90), xtpPaneDockLeft)->SetTitle("A");
  panes.CreatePane(2, CRect(0, 0, 150, 90), xtpPaneDockTop)->SetTitle("B");
  panes.CreatePane(7, CRect(0, 0, 60, 90), xtpPaneDockRight)->SetTitle("New");
  CXTPDockingPaneLayout layout(&panes);
  ASSERT_TRUE(layout.Load("Layout\\Test"));
  ASSERT_TRUE(panes.SetLayout(&layout));
  EXPECT_EQ(panes.OvDescribe(), (Lines{"top 90: 2 B [closed], 1 A [selected]", "right 60: 7 New [selected]"}));
  EXPECT_TRUE(m_log.empty());
  // A layout made for another manager that has a pane this one lacks is
  // refused whole by SetLayout too.
  CXTPDockingPaneLayout foreign(nullptr);
  std::string reason;
  ASSERT_TRUE(foreign.FromXml("<DockingPaneLayout version=\"1\"><Container side=\"left\" size=\"10\" selected=\"0\">"
                              "<Pane id=\"1\" closed=\"0\" hidden=\"0\" cx=\"1\" cy=\"1\"/>"
                              "<Pane id=\"55\" closed=\"0\" hidden=\"0\" cx=\"1\" cy=\"1\"/></Container></DockingPaneLayout>",
                              reason))
      << reason;
  EXPECT_FALSE(panes.SetLayout(&foreign));
  EXPECT_EQ(panes.OvDescribe(), (Lines{"top 90: 2 B [closed], 1 A [selected]", "right 60: 7 New [selected]"}));
}

TEST_F(DockingPaneManagerTest, AContainerDrawsTheSelectedCaptionAndOneTabPerOpenPaneWhereItLaysThemOut) {
  ui::test::Driver driver;
  CFrameWnd site;
  ASSERT_TRUE(site.Create(nullptr, "Site", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  CXTPDockingPaneManager panes;
  ASSERT_TRUE(panes.InstallDockingPanes(&site));
  CXTPDockingPane* find = panes.CreatePane(182, CRect(0, 0, 240, 120), xtpPaneDockRight);
  CXTPDockingPane* settings = panes.CreatePane(184, CRect(0, 0, 240, 120), xtpPaneDockRight);
  find->SetTitle("Find Observations");
  find->SetTabCaption("Find");
  settings->SetTitle("Settings");
  find->SetOptions(xtpPaneHasMenuButton);
  panes.AttachPane(settings, find);
  panes.ShowPane(182, FALSE);
  CXTPDockingPaneTabbedContainer& container = *find->GetContainer();
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(240, 600, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  container.PaintTree(dc);
  dc.DeleteDC();
  auto drawnAt = [&](const std::string& text) {
    for (const std::string& call : recording.calls)
      if (call.rfind("DrawText ", 0) == 0 && call.find("\"" + text + "\"") != std::string::npos)
        return call.substr(9, call.find(' ', 9) - 9);
    return std::string("not drawn");
  };
  auto box = [](const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  // The title from 4 pixels in to 2 before the menu button; the tabs show
  // the tab captions.
  const CRect caption = container.GetCaptionRect();
  EXPECT_EQ(drawnAt("Find Observations"),
            box(CRect(caption.left + 4, caption.top, container.GetMenuButtonRect().left - 2, caption.bottom)));
  EXPECT_EQ(drawnAt("Find"), box(container.GetTabRect(0)));
  EXPECT_EQ(drawnAt("Settings"), box(container.GetTabRect(1)));
  EXPECT_EQ(container.GetTabRect(0).bottom, 600);
  EXPECT_EQ(container.GetTabRect(1).left, container.GetTabRect(0).right);
}

}  // namespace
