// The MDI tab client (tabs following the frame's children, captions and
// tooltips asked of the children, colours, hit test, the frame's first look
// at mouse messages, the workspace rectangle) and the tab control.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/tests/DockingFixture.h"
#include "platform/window/UiContext.h"

namespace {

using Lines = std::vector<std::string>;

// A child frame that answers the tab client's caption and tooltip requests
// as the program's plot and list frames do.
class TitledChild : public CMDIChildWnd {
public:
  CString title;
  const char* tooltip = nullptr;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_XTP_GETWINDOWTEXT) return reinterpret_cast<LRESULT>(static_cast<LPCTSTR>(title));
    if (message == WM_XTP_GETTABTOOLTIP) return reinterpret_cast<LRESULT>(tooltip);
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};

// A tab client that gives tabs only to children whose text starts with
// "Plot", colours them by their last letter, and records caption edits.
class PlotTabs : public CXTPTabClientWnd {
public:
  std::vector<CXTPTabManagerItem*> edits;
  CXTPTabManagerItem* AddItem(CWnd* child) override {
    CString text;
    child->GetWindowText(text);
    return text.Left(4) == "Plot" ? CXTPTabClientWnd::AddItem(child) : nullptr;
  }
  COLORREF GetItemColor(const CXTPTabManagerItem* item) const override {
    const CString caption = item->GetCaption();
    return caption.Right(1) == "2" ? xtpTabColorGreen : CXTPTabClientWnd::GetItemColor(item);
  }
  void EditTabCaption(CXTPTabManagerItem* item) override { edits.push_back(item != nullptr ? item : GetSelectedItem()); }
};

// A frame that takes a double-click on a tab as a rename and a middle
// click on one as closing its window.
class TabbedFrame : public CMDIFrameWnd {
public:
  PlotTabs tabs;
  std::vector<UINT> offered;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_XTP_PRETRANSLATEMOUSEMSG) {
      offered.push_back(static_cast<UINT>(wParam));
      const CPoint point(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                         static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
      CXTPTabManagerItem* item = tabs.HitTest(point);
      if (wParam == WM_LBUTTONDBLCLK && item != nullptr) {
        tabs.EditTabCaption(item);
        return TRUE;
      }
      if (wParam == WM_MBUTTONUP && item != nullptr && item->IsVisible()) {
        CWnd::FromHandle(item->GetHandle())->SendMessage(WM_CLOSE);
        return TRUE;
      }
      return FALSE;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }
};

CMDIChildWnd* Open(CMDIFrameWnd& frame, CMDIChildWnd* child, const char* text) {
  child->Create(nullptr, text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame);
  return child;
}

TEST(TabClientWndTest, CaptionsAndTooltipsAreAskedOfTheChildren) {
  ui::test::Driver driver;
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  CXTPTabClientWnd tabs;
  ASSERT_TRUE(tabs.Attach(&frame));
  EXPECT_FALSE(tabs.Attach(&frame));  // once only
  TitledChild holder, plain;
  holder.title = "Scores of M1";
  holder.tooltip = "";
  Open(frame, &holder, "window text");
  Open(frame, &plain, "Dataset");  // answers with an empty title: its window text
  driver.Idle();
  EXPECT_EQ(tabs.OvDescribe(), (Lines{"Scores of M1", "Dataset [selected]"}));
  EXPECT_EQ(tabs.GetItemTooltip(tabs.GetItem(0)), "");         // the child's empty text
  EXPECT_EQ(tabs.GetItemTooltip(tabs.GetItem(1)), "Dataset");  // none given: the caption
  // A title that changes shows at the next idle pass.
  holder.title = "Scores of M2";
  driver.Idle();
  EXPECT_EQ(tabs.GetItem(0)->GetCaption(), "Scores of M2");
  // A longer one widens its tab, and the next tab moves along.
  const int narrow = tabs.GetItem(0)->GetRect().Width();
  holder.title = "Scores of M2, the second model of the project";
  driver.Idle();
  EXPECT_GT(tabs.GetItem(0)->GetRect().Width(), narrow + 50);
  EXPECT_EQ(tabs.GetItem(1)->GetRect().left, tabs.GetItem(0)->GetRect().right);
  // Activating a child selects its tab.
  holder.MDIActivate();
  driver.Idle();
  EXPECT_TRUE(tabs.GetItem(0)->IsSelected());
  tabs.Detach();
  EXPECT_FALSE(tabs.IsAttached());
  EXPECT_EQ(tabs.GetItemCount(), 0);
  EXPECT_EQ(tabs.GetSafeHwnd(), nullptr);
  // Attached again, it picks the children up again.
  ASSERT_TRUE(tabs.Attach(&frame));
  EXPECT_EQ(tabs.GetItemCount(), 2);
}

TEST(TabClientWndTest, OnlyTheChildrenAddItemTakesGetTabsAndHitTestFindsThem) {
  ui::test::Driver driver;
  TabbedFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  ASSERT_TRUE(frame.tabs.Attach(&frame));
  CMDIChildWnd report, plot1, plot2;
  Open(frame, &report, "Report");
  Open(frame, &plot1, "Plot 1");
  Open(frame, &plot2, "Plot 2");
  driver.Idle();
  EXPECT_EQ(frame.tabs.OvDescribe(), (Lines{"Plot 1", "Plot 2 [selected]"}));
  // Colours: the override's for Plot 2, the colour set's for Plot 1.
  EXPECT_EQ(frame.tabs.GetItemColor(frame.tabs.GetItem(1)), xtpTabColorGreen);
  EXPECT_EQ(frame.tabs.GetItemColor(frame.tabs.GetItem(0)), xtpTabColorNone);
  CXTPTabPaintManager& paint = *frame.tabs.GetPaintManager();
  EXPECT_EQ(paint.ResolveColor(xtpTabColorGreen, true), RGB(176, 222, 150));
  EXPECT_EQ(paint.ResolveColor(RGB(10, 20, 30), true), RGB(10, 20, 30));

  // Tabs are laid out left to right from x = 2 in the strip, no gaps.
  const CRect first = frame.tabs.GetItem(0)->GetRect(), second = frame.tabs.GetItem(1)->GetRect();
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(first.bottom, 24);
  EXPECT_EQ(frame.tabs.HitTest(first.CenterPoint()), frame.tabs.GetItem(0));
  EXPECT_EQ(frame.tabs.HitTest(CPoint(second.right + 5, 10)), nullptr);
  EXPECT_EQ(frame.tabs.HitTest(CPoint(first.left + 3, 100)), nullptr);

  // The workspace rectangle: the area below the strip while a tab is
  // selected.
  EXPECT_EQ(frame.tabs.GetWorkspaceRect(), CRect(0, 24, 800, 600));
  EXPECT_EQ(plot1.GetRectInParent(), CRect(0, 24, 800, 600));

  // The frame sees mouse messages first: a double-click asks for a rename.
  frame.tabs.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
  ASSERT_EQ(frame.tabs.edits.size(), 1u);
  EXPECT_EQ(frame.tabs.edits[0], frame.tabs.GetItem(0));
  // A middle click between tabs does nothing; on a tab it closes that window.
  frame.tabs.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(second.right + 5, 10));
  driver.Idle();
  EXPECT_EQ(frame.tabs.GetItemCount(), 2);
  frame.tabs.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
  driver.Idle();
  EXPECT_EQ(plot2.GetSafeHwnd(), nullptr);
  EXPECT_EQ(frame.tabs.OvDescribe(), Lines{"Plot 1 [selected]"});
  EXPECT_EQ(frame.offered, (std::vector<UINT>{WM_LBUTTONDBLCLK, WM_MBUTTONUP, WM_MBUTTONUP}));
  // A left press the frame leaves alone activates the tab's child.
  report.MDIActivate();
  frame.tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
  EXPECT_EQ(frame.MDIGetActive(), &plot1);
}

// The paint manager's position puts the strip at the top, bottom, left or
// right of the workspace: the tabs are laid out along it (one under the
// other at a side), a press there finds them, and the child frames fill
// the rest.
TEST(TabClientWndTest, TheStripStandsWhereThePositionPutsItAndTheWindowsTakeTheRest) {
  ui::test::Driver driver;
  TabbedFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  ASSERT_TRUE(frame.tabs.Attach(&frame));
  CMDIChildWnd plot1, plot2;
  Open(frame, &plot1, "Plot 1");
  Open(frame, &plot2, "Plot 2");
  driver.Idle();
  const int d = frame.tabs.GetPaintManager()->GetStripHeight();
  struct Case {
    const char* side;
    int position;
    CRect strip, workspace;
  };
  const Case cases[] = {
      {"top", xtpTabPositionTop, CRect(0, 0, 800, d), CRect(0, d, 800, 600)},
      {"bottom", xtpTabPositionBottom, CRect(0, 600 - d, 800, 600), CRect(0, 0, 800, 600 - d)},
      {"left", xtpTabPositionLeft, CRect(0, 0, d, 600), CRect(d, 0, 800, 600)},
      {"right", xtpTabPositionRight, CRect(800 - d, 0, 800, 600), CRect(0, 0, 800 - d, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    frame.tabs.GetPaintManager()->SetPosition(c.position);
    frame.tabs.Refresh();
    const CRect first = frame.tabs.GetItem(0)->GetRect(), second = frame.tabs.GetItem(1)->GetRect();
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(&first, &c.strip) && inside == first)
        << first.left << "," << first.top << "," << first.right << "," << first.bottom;
    EXPECT_TRUE(inside.IntersectRect(&second, &c.strip) && inside == second);
    const bool vertical = c.position == xtpTabPositionLeft || c.position == xtpTabPositionRight;
    EXPECT_EQ(vertical ? second.top : second.left, vertical ? first.bottom : first.right);
    EXPECT_EQ(frame.tabs.HitTest(first.CenterPoint()), frame.tabs.GetItem(0));
    EXPECT_EQ(frame.tabs.HitTest(c.workspace.CenterPoint()), nullptr);
    EXPECT_EQ(frame.tabs.GetWorkspaceRect(), c.workspace);
    EXPECT_EQ(plot2.GetRectInParent(), c.workspace);
  }
}

// A toolkit's notebook that shows the tabs itself lays its pages out below
// its own tab row: the tab client's layout leaves the child frames where
// the backend put them (at the places the screen shows), while its
// workspace is still the area below its strip.
class NotebookShownTabs : public ui::Peer {
public:
  void OnChange(CWnd&, ui::Change) override {}
  bool PlacesChildren() const override { return true; }
};

TEST(TabClientWndTest, ChildFramesStayWhereANotebookShowingTheTabsPutThem) {
  ui::test::Driver driver;
  ui::Context::Get().SetPeerFactory([](CWnd& window, ui::WidgetKind) -> std::unique_ptr<ui::Peer> {
    if (dynamic_cast<CXTPTabClientWnd*>(&window) != nullptr) return std::make_unique<NotebookShownTabs>();
    return nullptr;
  });
  TabbedFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  ASSERT_TRUE(frame.tabs.Attach(&frame));
  CMDIChildWnd plot1, plot2;
  Open(frame, &plot1, "Plot 1");
  Open(frame, &plot2, "Plot 2");
  const CRect page(2, 31, 798, 598);
  plot1.MoveWindow(&page);
  plot2.MoveWindow(&page);
  driver.Idle();
  frame.tabs.Refresh();
  frame.MoveWindow(0, 0, 900, 700);
  driver.Idle();
  EXPECT_EQ(frame.tabs.OvDescribe(), (Lines{"Plot 1", "Plot 2 [selected]"}));
  EXPECT_EQ(plot1.GetRectInParent(), page);
  EXPECT_EQ(plot2.GetRectInParent(), page);
  EXPECT_EQ(frame.tabs.GetWorkspaceRect(), CRect(0, 24, 900, 700));
}

// Tab groups: a new group takes the selected tab and half the room below
// or beside the others, each group lays out its own strip and its windows
// fill its area, moves go to the neighbouring group, a group that loses its
// last tab goes, and the window commands tile and stack the frames.
TEST(TabClientWndTest, TabGroupsShareTheWorkspaceAndTheirTabsMoveBetweenThem) {
  ui::test::Driver driver;
  TabbedFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
  CXTPTabClientWnd& tabs = frame.tabs;
  ASSERT_TRUE(tabs.Attach(&frame));
  CMDIChildWnd plot1, plot2, plot3;
  Open(frame, &plot1, "Plot 1");
  driver.Idle();
  // One tab alone cannot leave its group; nothing to move to.
  for (UINT id : {XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_NEWVERTICAL, XTP_ID_WORKSPACE_MOVENEXT,
                  XTP_ID_WORKSPACE_MOVEPREVIOUS})
    EXPECT_FALSE(tabs.CanDoWorkspaceCommand(id)) << id;
  Open(frame, &plot2, "Plot 2");
  driver.Idle();
  EXPECT_EQ(tabs.GetWorkspaceCount(), 1);

  // Plot 2 (selected) in a new group below: the top and bottom halves.
  ASSERT_TRUE(tabs.DoWorkspaceCommand(XTP_ID_WORKSPACE_NEWHORIZONTAL));
  EXPECT_EQ(tabs.GetWorkspaceCount(), 2);
  EXPECT_TRUE(tabs.AreGroupsHorizontal());
  EXPECT_EQ(tabs.OvDescribe(), (Lines{"Plot 1 [group 0]", "Plot 2 [selected] [group 1]"}));
  EXPECT_EQ(tabs.GetGroupRect(0), CRect(0, 0, 800, 300));
  EXPECT_EQ(tabs.GetGroupRect(1), CRect(0, 300, 800, 600));
  EXPECT_EQ(plot1.GetRectInParent(), CRect(0, 24, 800, 300));
  EXPECT_EQ(plot2.GetRectInParent(), CRect(0, 324, 800, 600));
  EXPECT_EQ(tabs.GetWorkspaceRect(), CRect(0, 324, 800, 600));
  // Each group's tabs start at its own strip.
  EXPECT_EQ(tabs.GetItem(1)->GetRect().left, 2);
  EXPECT_EQ(tabs.GetItem(1)->GetRect().top, 302);
  EXPECT_EQ(tabs.HitTest(tabs.GetItem(1)->GetRect().CenterPoint()), tabs.GetItem(1));
  // Plot 2 is alone in its group: no new group from it, no vertical
  // group beside horizontal ones, no group after the last.
  EXPECT_FALSE(tabs.CanDoWorkspaceCommand(XTP_ID_WORKSPACE_NEWHORIZONTAL));
  EXPECT_FALSE(tabs.CanDoWorkspaceCommand(XTP_ID_WORKSPACE_NEWVERTICAL));
  EXPECT_FALSE(tabs.DoWorkspaceCommand(XTP_ID_WORKSPACE_MOVENEXT));

  // A new window joins the selected tab's group.
  Open(frame, &plot3, "Plot 3");
  driver.Idle();
  EXPECT_EQ(tabs.GetItemGroup(tabs.FindItem(plot3.GetSafeHwnd())), 1);
  EXPECT_EQ(plot3.GetRectInParent(), CRect(0, 324, 800, 600));

  // Plot 3 back to the first group; then Plot 2 too: the second group,
  // left empty, goes and the first takes the whole area again.
  ASSERT_TRUE(tabs.DoWorkspaceCommand(XTP_ID_WORKSPACE_MOVEPREVIOUS));
  EXPECT_EQ(tabs.OvDescribe(), (Lines{"Plot 1 [group 0]", "Plot 2 [group 1]", "Plot 3 [selected] [group 0]"}));
  plot2.MDIActivate();
  driver.Idle();
  ASSERT_TRUE(tabs.DoWorkspaceCommand(XTP_ID_WORKSPACE_MOVEPREVIOUS));
  EXPECT_EQ(tabs.GetWorkspaceCount(), 1);
  EXPECT_EQ(tabs.OvDescribe(), (Lines{"Plot 1", "Plot 2 [selected]", "Plot 3"}));
  EXPECT_EQ(plot2.GetRectInParent(), CRect(0, 24, 800, 600));

  // Tiled side by side: a third of the width each, in tab order.
  tabs.TileGroups(FALSE);
  EXPECT_EQ(tabs.GetWorkspaceCount(), 3);
  EXPECT_FALSE(tabs.AreGroupsHorizontal());
  EXPECT_EQ(plot1.GetRectInParent(), CRect(0, 24, 266, 600));
  EXPECT_EQ(plot2.GetRectInParent(), CRect(266, 24, 532, 600));
  EXPECT_EQ(plot3.GetRectInParent(), CRect(532, 24, 800, 600));
  // A group whose window closes goes; the others keep their order.
  plot2.SendMessage(WM_CLOSE);
  driver.Idle();
  EXPECT_EQ(tabs.GetWorkspaceCount(), 2);
  EXPECT_EQ(tabs.GetItemGroup(tabs.FindItem(plot3.GetSafeHwnd())), 1);
  EXPECT_EQ(plot3.GetRectInParent(), CRect(400, 24, 800, 600));
  // Stacked again in one group.
  tabs.MergeGroups();
  EXPECT_EQ(tabs.GetWorkspaceCount(), 1);
  EXPECT_EQ(plot1.GetRectInParent(), CRect(0, 24, 800, 600));
  EXPECT_EQ(plot3.GetRectInParent(), CRect(0, 24, 800, 600));
}

TEST(TabClientWndTest, TheTabControlShowsTheSelectedTabsWindowAndTellsItsParent) {
  ui::test::Driver driver;
  class Host : public CWnd {
  public:
    std::vector<UINT> codes;
    BOOL refuse = FALSE;

  protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
      const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      codes.push_back(hdr->code);
      *result = hdr->code == TCN_SELCHANGING ? refuse : 0;
      return TRUE;
    }
  } host;
  ASSERT_TRUE(host.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  CXTPTabControl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 100));
  tabs.GetPaintManager()->SetAppearance(10);
  tabs.GetPaintManager()->DisableLunaColors(TRUE);
  tabs.GetPaintManager()->SetPosition(xtpTabPositionBottom);
  tabs.GetPaintManager()->SetLayout(0);
  CWnd report, source;
  report.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), &tabs, 0xE900);
  source.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), &tabs, 0xE901);
  tabs.InsertItem(0, "Report", report.GetSafeHwnd(), 0);
  tabs.InsertItem(1, "Source", source.GetSafeHwnd(), 1);
  tabs.SendMessage(WM_SIZE, 0, MAKELPARAM(400, 300));
  // Tabs at the bottom, hanging from the windows' lower edge; the selected
  // (first) window fills the rest.
  EXPECT_EQ(tabs.GetItem(0)->GetRect().top, 276);
  EXPECT_EQ(tabs.GetItem(0)->GetRect().bottom, 298);
  EXPECT_EQ(report.GetRectInParent(), CRect(0, 0, 400, 276));
  EXPECT_EQ(source.GetStyle() & WS_VISIBLE, 0u);
  tabs.OvClickTab(1);
  EXPECT_EQ(host.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_TRUE(tabs.GetItem(1)->IsSelected());
  EXPECT_NE(source.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(report.GetStyle() & WS_VISIBLE, 0u);
  // A parent that refuses the change keeps the selection.
  host.refuse = TRUE;
  tabs.OvClickTab(0);
  EXPECT_TRUE(tabs.GetItem(1)->IsSelected());
  tabs.DeleteItem(1);
  EXPECT_TRUE(tabs.GetItem(0)->IsSelected());
}

}  // namespace
