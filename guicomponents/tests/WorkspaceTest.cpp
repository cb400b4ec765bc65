// The tabbed workspace over an MDI frame, its client's layout, the window
// list dialog and the kit's frame that opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guicomponents/workspace/TabbedClientWnd.h"
#include "guicomponents/workspace/TabbedWorkspace.h"
#include "guicomponents/workspace/WindowDlg.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

class MainFrame : public CMDIFrameWnd {};

// A document window; refuses to close while keep is set.
class DocWindow : public CMDIChildWnd {
public:
  // Only OnClose looks at this flag, so it blocks a WM_CLOSE and nothing else. The fixture's Close
  // and TearDown destroy windows directly and are not held up by it.
  bool keep = false;
  int closeCommands = 0;
  void OnCloseTab() { ++closeCommands; }
  // Leaving out the base call is what refuses: the base handler would go on to destroy the window,
  // so without it the window and its handle stay.
  void OnClose() {
    if (!keep) CMDIChildWnd::OnClose();
  }
  DECLARE_MESSAGE_MAP()
};
// 4711 is also the id of the "&Close" item in the popup menu of the right-click test. The two must
// agree, or the chosen command never reaches OnCloseTab.
BEGIN_MESSAGE_MAP(DocWindow, CMDIChildWnd)
  ON_WM_CLOSE()
  ON_COMMAND(4711, &DocWindow::OnCloseTab)
END_MESSAGE_MAP()

// Groups windows by the first word of their titles; lists extra tabs.
class GroupByTitle : public OvTabbedWorkspaceWindowIdentifier {
public:
  // The identifier decides which windows share a tab. "Loadings one" has its first space at index
  // 8, so Left(8) gives "Loadings", the same as for "Loadings two". A title without a space is its
  // own identifier.
  CString GetWindowIdentifier(const CWnd* window) override {
    CString text;
    window->GetWindowText(text);
    const int space = text.Find(' ');
    return space < 0 ? text : text.Left(space);
  }
  CString GetTextForTabItem(const CWnd* window) override { return GetWindowIdentifier(window); }
  // This overload labels tabs that have no window behind them. The prefix keeps label and
  // identifier apart: "Start" is shown as "Tab Start", while OnSetActiveTab still receives
  // "Start".
  CString GetTextForTabItem(const char* identifier) override { return CString("Tab ") + identifier; }
  // Numbers count from 1, hence the index number - 1; callers must not pass 0. With extra =
  // {"Start"}, number 1 gives "Start" and number 2 gives an empty string, meaning there is no such
  // tab.
  CString GetNonWindowTabID(int number) override {
    return number <= static_cast<int>(extra.size()) ? CString(extra[static_cast<std::size_t>(number - 1)].c_str())
                                                    : CString();
  }
  // Keeps the identifiers in order of activation. Tests read only the last one, since earlier
  // updates may have activated tabs too.
  void OnSetActiveTab(CString identifier) override { activated.push_back(identifier.str()); }
  UINT GetMenuID() override { return menu; }
  UINT menu = 0;
  std::vector<std::string> extra;
  std::vector<std::string> activated;
};

class Workspace : public ::testing::Test {
protected:
  // The client is not attached here, so each test can pick its identifier and fill in extra or
  // menu first. The window list tests never attach it at all.
  void SetUp() override {
    frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600));
  }
  // The client lets go first, while the frame and the document windows still exist. Windows closed
  // during the test have no handle left and are skipped; the frame goes last because it is the
  // parent.
  void TearDown() override {
    client.Detach();
    for (auto& w : windows)
      if (w->GetSafeHwnd()) w->DestroyWindow();
    frame.DestroyWindow();
  }
  // The client is told of the new window by hand, and tests call UpdateContents afterwards before
  // looking at the tabs. The returned reference stays valid when more windows are opened, because
  // the vector holds pointers and its growth does not move the objects.
  DocWindow& Open(const char* title) {
    windows.push_back(std::make_unique<DocWindow>());
    windows.back()->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), &frame);
    client.OnMDICreate();
    return *windows.back();
  }
  // The client hears of the closing while the window still has its handle. The DocWindow object
  // itself stays in windows until the fixture ends, so references to it remain usable.
  void Close(DocWindow& w) {
    client.OnMDIDestroy(&w);
    w.MDIDestroy();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    OvTabbedWorkspace* tabs = client.GetTabCtrl();
    for (int i = 0; i < tabs->GetItemCount(); ++i) texts.push_back(tabs->GetItemText(i).str());
    return texts;
  }
  // Declared first, so it is built before the frame and the windows and outlives them all. In the
  // same way client follows identifier and is destroyed before it.
  ui::test::Driver driver;
  MainFrame frame;
  GroupByTitle identifier;
  OvTabbedClientWnd client;
  std::vector<std::unique_ptr<DocWindow>> windows;
};

TEST_F(Workspace, WindowsWithOneIdentifierShareATabUntilBothAreClosed) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& first = Open("Scores plot");
  client.GetTabCtrl()->UpdateContents();
  DocWindow& a = Open("Loadings one");
  DocWindow& b = Open("Loadings two");
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Scores", "Loadings"}));
  // Both Loadings windows count towards the one tab. Closing the first leaves the tab in place,
  // and only closing the second removes it, after which the choice falls back to tab 0.
  EXPECT_EQ(client.GetTabCtrl()->GetTabs()[1].windowCount, 2);
  EXPECT_EQ(client.GetCurrentTab(), 1);
  Close(a);
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Scores", "Loadings"}));
  Close(b);
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Scores"}));
  EXPECT_EQ(client.GetCurrentTab(), 0);
  EXPECT_TRUE(first.IsWindowVisible());
}

TEST_F(Workspace, ChoosingATabHidesTheOthersAndDestroyingShowsThemAgain) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& scores = Open("Scores");
  DocWindow& loadings = Open("Loadings");
  client.GetTabCtrl()->UpdateContents();
  // Loadings was opened last and is the active window, so its tab is the current one after the
  // update and Scores is hidden without any click.
  EXPECT_FALSE(scores.IsWindowVisible());
  EXPECT_TRUE(loadings.IsWindowVisible());
  client.GetTabCtrl()->ClickTab(0);
  EXPECT_TRUE(scores.IsWindowVisible());
  EXPECT_FALSE(loadings.IsWindowVisible());
  EXPECT_EQ(frame.MDIGetActive(), &scores);
  EXPECT_EQ(identifier.activated.back(), "Scores");
  client.Detach();
  EXPECT_TRUE(loadings.IsWindowVisible());
  EXPECT_EQ(client.GetNumTabs(), 0);
  EXPECT_EQ(client.GetCurrentTab(), -1);
}

// Two windows with equal titles still get two tabs, so the default identifier tells windows apart
// by something other than their text. The text serves only as the label, which is why renaming one
// window changes its tab and does not regroup it.
TEST_F(Workspace, DefaultIdentifierGivesEachWindowATabThatFollowsItsText) {
  OvTabbedWorkspaceWindowIdentifier plain;
  ASSERT_TRUE(client.Attach(&frame, &plain, 0));
  DocWindow& a = Open("Same");
  Open("Same");
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Same", "Same"}));
  a.SetWindowText("Renamed");
  driver.Idle();
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts()[0], "Renamed");
  client.Detach();  // before the identifier goes
}

// The listed tab comes before the window tabs and has a window count of 0. Choosing it leaves no
// document window to show, so Scores is hidden. The tab lasts only as long as GetNonWindowTabID
// keeps naming it.
TEST_F(Workspace, NonWindowTabStaysWhileListedAndHidesDocumentWindows) {
  identifier.extra = {"Start"};
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& doc = Open("Scores");
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Tab Start", "Scores"}));
  EXPECT_EQ(client.GetTabCtrl()->GetTabs()[0].windowCount, 0);
  client.GetTabCtrl()->ClickTab(0);
  EXPECT_FALSE(doc.IsWindowVisible());
  EXPECT_EQ(identifier.activated.back(), "Start");
  identifier.extra.clear();
  client.GetTabCtrl()->UpdateContents();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Scores"}));
}

TEST_F(Workspace, DoubleClickMaximisesAndRestoresOnlyASingleWindowTab) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& one = Open("Single");
  client.GetTabCtrl()->UpdateContents();
  client.GetTabCtrl()->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_TRUE(OvMdiState::IsMaximized(&one));
  client.GetTabCtrl()->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_FALSE(OvMdiState::IsMaximized(&one));
  // Both titles give the identifier "Pair", so the current tab now stands for two windows, and the
  // same double-click must leave them as they are.
  DocWindow& p = Open("Pair a");
  Open("Pair b");
  client.GetTabCtrl()->UpdateContents();
  client.GetTabCtrl()->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_FALSE(OvMdiState::IsMaximized(&p));
}

TEST_F(Workspace, AttachRefusesASecondTimeAndLayoutMakesRoomForTheStrip) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  OvTabbedWorkspaceWindowIdentifier other;
  EXPECT_FALSE(client.Attach(&frame, &other, 0));
  const CRect area(0, 0, 400, 300);
  const int m = static_cast<int>(client.GetTabCtrl()->GetOffset());
  const int row = CTabCtrl::kRowDepth;
  EXPECT_EQ(client.CalcClientRect(area), CRect(m, m + row, 400 - m, 300 - m));
  client.SetTabCtrlStyle(OvTabbedClientWnd::kTabsButtons | OvTabbedClientWnd::kTabsBottom);
  EXPECT_EQ(client.CalcClientRect(area), CRect(m, m, 400 - m, 300 - m - row));
  // Set this way after the bottom style, vertical tabs take their row from the right. The next
  // test clears the other style bits first and gets the left side from kTabsVertical alone.
  client.SetTabCtrlStyle(OvTabbedClientWnd::kTabsVertical);
  EXPECT_EQ(client.CalcClientRect(area), CRect(m, m, 400 - m - row, 300 - m));
  // A margin of 200 on each side uses up the full width of 400 and more than the height of 300.
  // The result must be an empty rectangle at the origin, not one with its edges crossed.
  client.GetTabCtrl()->SetOffset(200, false);
  EXPECT_EQ(client.CalcClientRect(area), CRect(0, 0, 0, 0));
  // With the client marked as not shown, neither the row nor the margin is taken off, although the
  // offset of 200 is still set.
  client.OnClientShown(false);
  EXPECT_EQ(client.CalcClientRect(area), area);
}

// Wherever the style puts the tab row (plain tabs or buttons; top, bottom,
// left or right), the document windows get the rest: the room the tab
// control reports for its row comes off that side only, and the tabs drawn
// there, where a press finds them, lie outside the document area.
TEST_F(Workspace, TheDocumentAreaGivesWayToTheTabRowOnWhicheverSideItStands) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  Open("Scores");
  client.GetTabCtrl()->UpdateContents();
  OvTabbedWorkspace& tabs = *client.GetTabCtrl();
  const CRect area(0, 0, 400, 300);
  const int m = static_cast<int>(tabs.GetOffset());
  const int row = CTabCtrl::kRowDepth;
  using C = OvTabbedClientWnd;
  struct Case {
    const char* side;
    DWORD style;
    CRect documents;
  };
  // Each side appears with and without kTabsButtons and expects the same rectangle, as buttons
  // change the look of the row but not its place or depth.
  const Case cases[] = {
      {"top", 0, CRect(m, m + row, 400 - m, 300 - m)},
      {"top buttons", C::kTabsButtons, CRect(m, m + row, 400 - m, 300 - m)},
      {"bottom", C::kTabsBottom, CRect(m, m, 400 - m, 300 - m - row)},
      {"bottom buttons", C::kTabsButtons | C::kTabsBottom, CRect(m, m, 400 - m, 300 - m - row)},
      {"left", C::kTabsVertical, CRect(m + row, m, 400 - m, 300 - m)},
      {"left buttons", C::kTabsButtons | C::kTabsVertical, CRect(m + row, m, 400 - m, 300 - m)},
      {"right", C::kTabsVertical | C::kTabsRight, CRect(m, m, 400 - m - row, 300 - m)},
      {"right buttons", C::kTabsButtons | C::kTabsVertical | C::kTabsRight, CRect(m, m, 400 - m - row, 300 - m)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // The bits of the previous case are removed before the new ones are added. Otherwise the
    // bottom bit would still be set when the left cases run.
    tabs.ModifyStyle(C::kTabsBottom | C::kTabsVertical | C::kTabsButtons, c.style);
    const CRect documents = client.CalcClientRect(area);
    EXPECT_EQ(documents, c.documents);
    // The strip covers the whole area; its tab is drawn in the row, clear
    // of the documents, and a press there finds it.
    const CRect tab = tabs.GetTabRect(0);
    // An empty tab rectangle intersects nothing, so the overlap check below would pass without
    // proving anything.
    ASSERT_FALSE(tab.IsRectEmpty());
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&tab, &documents)) << tab.left << "," << tab.top << "," << tab.right << ","
                                                          << tab.bottom;
    EXPECT_EQ(tabs.HitTestTab(tab.CenterPoint()), 0);
  }
}

TEST_F(Workspace, RightClickChoosesTheTabAndShowsTheMenuForTheFrame) {
  static const OvMenuTemplateItem kMenu[] = {
      {MF_POPUP | MF_END, 0, "Tabs"},
      {MF_STRING | MF_END, 4711, "&Close"},
  };
  // Static, like kMenu, so the pointers handed to the registration stay valid after the test ends.
  static const OvResource kTable[] = {{RT_MENU, 47130, nullptr, kMenu, sizeof kMenu}};
  OvRegisterResources(nullptr, kTable, 1);
  identifier.menu = 47130;
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& scores = Open("Scores");
  Open("Loadings");
  client.GetTabCtrl()->UpdateContents();
  ASSERT_EQ(client.GetCurrentTab(), 1);
  OvTabbedWorkspace& tabs = *client.GetTabCtrl();
  const CRect first = tabs.GetTabRect(0);
  const CRect second = tabs.GetTabRect(1);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(tabs.HitTestTab(CPoint(first.left + 2, first.top + 2)), 0);
  EXPECT_EQ(tabs.HitTestTab(CPoint(second.right + 50, second.top + 2)), -1);
  // The answer is given before the press, because the menu opens while that message is being
  // handled.
  driver.ChoosePopupCommand(4711);
  tabs.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(first.left + 2, first.top + 2));
  driver.Idle();
  EXPECT_EQ(client.GetCurrentTab(), 0);
  EXPECT_EQ(frame.MDIGetActive(), &scores);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // The frame's commands reach the tab's window, now the active one.
  EXPECT_EQ(scores.closeCommands, 1);
}

TEST_F(Workspace, DraggingOverATabBringsItsWindowForwardAndDropsNothing) {
  ASSERT_TRUE(client.Attach(&frame, &identifier, 0));
  DocWindow& scores = Open("Scores");
  Open("Loadings");
  client.GetTabCtrl()->UpdateContents();
  OvTabbedWorkspace& tabs = *client.GetTabCtrl();
  EXPECT_EQ(COleDropTarget::Of(&tabs), &tabs.GetDropTarget());
  const CRect first = tabs.GetTabRect(0);
  // The handler is called directly, with no data object. Bringing Scores forward is a side effect
  // of hovering; the returned effect still refuses the drop.
  EXPECT_EQ(tabs.GetDropTarget().OnDragOver(&tabs, nullptr, 0, CPoint(first.left + 1, first.top + 1)),
            DROPEFFECT_NONE);
  EXPECT_EQ(frame.MDIGetActive(), &scores);
}

// The window list.

class WindowList : public Workspace {};

// All three windows are chosen. First closes, Second refuses, and Third is not tried although it
// would have closed. That leaves Second and Third in the list, with the active Third at index 1.
TEST_F(WindowList, CloseStopsAtTheWindowThatRefuses) {
  DocWindow& a = Open("First");
  DocWindow& b = Open("Second");
  DocWindow& c = Open("Third");
  b.keep = true;
  // The script is registered before DoModal and runs while the dialog is open. A failed ASSERT
  // inside it leaves only the lambda, not the whole test.
  driver.ScriptModal(CWindowDlg::kTemplate, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CWindowDlg&>(d);
    OvListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    list.SetSelIndexes({0, 1, 2});
    driver.Idle();
    driver.Click(d, CWindowDlg::kCloseWindows);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "Second");
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "Third");
    // The active window is selected again.
    EXPECT_EQ(list.GetSelIndex(), 1);
    driver.Click(d, IDOK);
  });
  frame.MDIActivate(&c);
  EXPECT_EQ(CWindowDlg(&frame).DoModal(), IDOK);
  EXPECT_EQ(a.GetSafeHwnd(), nullptr);
  EXPECT_NE(b.GetSafeHwnd(), nullptr);
  EXPECT_NE(c.GetSafeHwnd(), nullptr);
}

TEST_F(WindowList, ButtonsFollowTheChoiceAndHiddenWindowsAreNotListed) {
  Open("One");
  DocWindow& hidden = Open("Hidden");
  hidden.ShowWindow(SW_HIDE);
  DocWindow& two = Open("Two");
  driver.ScriptModal(CWindowDlg::kTemplate, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CWindowDlg&>(d);
    OvListCtrl& list = dlg.GetList();
    EXPECT_EQ(list.GetItemCount(), 2);
    auto enabled = [&](UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    // The active window is chosen: one item.
    EXPECT_TRUE(enabled(CWindowDlg::kActivate));
    EXPECT_TRUE(enabled(CWindowDlg::kMinimize));
    EXPECT_TRUE(enabled(CWindowDlg::kCloseWindows));
    EXPECT_FALSE(enabled(CWindowDlg::kCascade));
    EXPECT_FALSE(enabled(CWindowDlg::kTileHorizontally));
    // Two chosen items turn the rules round: arranging needs more than one window, activating
    // needs exactly one.
    list.SetSelIndexes({0, 1});
    EXPECT_TRUE(enabled(CWindowDlg::kCascade));
    EXPECT_TRUE(enabled(CWindowDlg::kTileVertically));
    EXPECT_FALSE(enabled(CWindowDlg::kActivate));
    driver.Click(d, CWindowDlg::kTileVertically);
    CRect r0, r1;
    dlg.ChosenWindows()[0]->GetWindowRect(&r0);
    dlg.ChosenWindows()[1]->GetWindowRect(&r1);
    EXPECT_EQ(r0.Width(), r1.Width());
    // Tiling vertically puts the windows side by side: equal widths, with the first ending no
    // further right than the second begins.
    EXPECT_LE(r0.right, r1.left);
    driver.Click(d, CWindowDlg::kMinimize);
    EXPECT_TRUE(OvMdiState::IsMinimized(&two));
    list.SetSelIndexes({1});
    // No click on IDOK follows. Activate itself ends the dialog with IDOK, and it also restores
    // the window that was minimised just before.
    driver.Click(d, CWindowDlg::kActivate);
  });
  EXPECT_EQ(CWindowDlg(&frame).DoModal(), IDOK);
  EXPECT_FALSE(OvMdiState::IsMinimized(&two));
  EXPECT_EQ(frame.MDIGetActive(), &two);
}

TEST(WindowListEmpty, ShowsTheEmptyTextAndDisablesCommands) {
  ui::test::Driver driver;
  CCJMDIFrameWnd frame;
  frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600));
  // Shows that the script ran. Without it, the test would pass even if the command opened no
  // dialog, since the other checks sit inside the lambda.
  bool shown = false;
  driver.ScriptModal(CWindowDlg::kTemplate, [&](CDialog& d) {
    shown = true;
    auto& dlg = dynamic_cast<CWindowDlg&>(d);
    EXPECT_EQ(std::string(dlg.GetList().GetEmptyCtrlText()), "There are no open windows. ");
    for (UINT id : {CWindowDlg::kActivate, CWindowDlg::kCascade, CWindowDlg::kTileHorizontally,
                    CWindowDlg::kTileVertically, CWindowDlg::kMinimize, CWindowDlg::kCloseWindows})
      EXPECT_FALSE(d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.Click(d, IDOK);
  });
  // The frame handles the command by running the modal dialog, so SendMessage returns only once
  // the script has clicked IDOK and shown can be read straight away.
  frame.SendMessage(WM_COMMAND, CCJMDIFrameWnd::kWindowListCommand, 0);
  EXPECT_TRUE(shown);
  frame.DestroyWindow();
}

}  // namespace
