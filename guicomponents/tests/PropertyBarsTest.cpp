// Property bars switched by the active document window: the default bar,
// the bar a window asks for, placement of the new bar where the old one
// was, locking and refreshing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guicomponents/workspace/PropertyBars.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

// Counts refreshes and lets a test raise OnChange as if a control on the bar had been used.
class Bar : public OvPropertyBar {
public:
  int updates = 0;
  void OnUpdatePropertyBar(CFrameWnd*) override { ++updates; }
  void UserChanged() { OnChange(); }
};

// A document window that asks for a bar.
class BarChild : public CMDIChildWnd, public OvPropertyBarBase {
public:
  // The id is given once to the base and once with the title, which later shows up behind the
  // caption prefix, as in "Property Bar : Scores".
  explicit BarChild(int id, const char* title = "") : OvPropertyBarBase(id) { SetPropertyBarID(id, title); }
  int viewUpdates = 0;
  int barRefreshes = 0;
  void OnViewUpdateView(OvPropertyBar*) override { ++viewUpdates; }
  void OnViewUpdatePropertyBar(OvPropertyBar*) override { ++barRefreshes; }
};

// Builds a frame with three docked bars that are all visible at first. Members are destroyed in
// reverse order, so the hook goes first, then the child windows, bars, frame and app, and the
// driver outlives them all.
class PropertyBars : public ::testing::Test {
protected:
  void SetUp() override {
    frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
    app.m_pMainWnd = &frame;
    frame.EnableDocking(CBRS_ALIGN_ANY);
    // The ids are what a BarChild refers to: 500 finds scores, 501 finds loadings, and an id
    // outside this list, such as 999, finds no bar.
    for (auto [bar, id] : {std::pair<Bar*, UINT>{&standard, OvPropertyBarHook::kDefaultBar}, {&scores, 500},
                           {&loadings, 501}}) {
      ASSERT_TRUE(bar->CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), id));
      const UINT buttons[] = {100, 101};
      bar->SetButtons(buttons, 2);
      bar->EnableDocking(CBRS_ALIGN_ANY);
      frame.DockControlBar(bar);
    }
  }
  void TearDown() override {
    // A window that has already been closed has no handle and is passed over.
    for (auto& c : children)
      if (c->GetSafeHwnd()) c->DestroyWindow();
    // Cleared before the frame is destroyed, so the app does not keep a pointer to a dead main
    // window.
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
  }
  // Takes ownership of the child and runs idle work, so callers see the bars as they stand after
  // the switch. The returned reference stays valid when more windows are opened, because the
  // vector moves the pointers and not the windows.
  CMDIChildWnd& Open(std::unique_ptr<CMDIChildWnd> child) {
    child->Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), &frame);
    children.push_back(std::move(child));
    driver.Idle();
    return *children.back();
  }
  ui::test::Driver driver;
  CWinApp app{"PropertyBarsApp"};
  CMDIFrameWnd frame;
  Bar standard, scores, loadings;
  std::vector<std::unique_ptr<CMDIChildWnd>> children;
  OvPropertyBarHook hook;
};

TEST_F(PropertyBars, AttachKeepsTheFirstVisibleBarAndHidesTheOthers) {
  ASSERT_TRUE(hook.Attach(&frame));
  // All three bars start visible, and the default one was docked first.
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &standard);
  EXPECT_TRUE(standard.IsWindowVisible());
  EXPECT_FALSE(scores.IsWindowVisible());
  EXPECT_FALSE(loadings.IsWindowVisible());
  EXPECT_EQ(std::string(hook.GetCaptionPrefix()), "Property Bar : ");
}

TEST_F(PropertyBars, ActiveWindowChoosesTheBarAndOthersGetTheDefault) {
  ASSERT_TRUE(hook.Attach(&frame));
  // The cast is valid because Open hands back the same object it was given.
  auto& child = static_cast<BarChild&>(Open(std::make_unique<BarChild>(500, "Scores")));
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &scores);
  EXPECT_TRUE(scores.IsWindowVisible());
  EXPECT_FALSE(standard.IsWindowVisible());
  CString caption;
  scores.GetWindowText(caption);
  EXPECT_EQ(std::string(caption), "Property Bar : Scores");
  EXPECT_EQ(child.barRefreshes, 1);
  EXPECT_EQ(scores.updates, 1);
  // A window that does not take part gets the default bar.
  Open(std::make_unique<CMDIChildWnd>());
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &standard);
  EXPECT_TRUE(standard.IsWindowVisible());
  EXPECT_FALSE(scores.IsWindowVisible());
  // A change on the bar reaches the active window's part.
  frame.MDIActivate(&child);
  driver.Idle();
  scores.UserChanged();
  EXPECT_EQ(child.viewUpdates, 1);
}

TEST_F(PropertyBars, TwoWindowsWantingOneBarOnlyRefreshIt) {
  ASSERT_TRUE(hook.Attach(&frame));
  auto& first = static_cast<BarChild&>(Open(std::make_unique<BarChild>(500, "One")));
  // The wanted bar is already current, so no switch takes place: the caption keeps "One", while
  // the bar's refresh count goes from 1 to 2 and the first window is not refreshed again.
  auto& second = static_cast<BarChild&>(Open(std::make_unique<BarChild>(500, "Two")));
  CString caption;
  scores.GetWindowText(caption);
  EXPECT_EQ(std::string(caption), "Property Bar : One");
  EXPECT_EQ(second.barRefreshes, 1);
  EXPECT_EQ(scores.updates, 2);
  EXPECT_EQ(first.barRefreshes, 1);
}

TEST_F(PropertyBars, FloatingBarIsReplacedByAFloatingBarNearby) {
  ASSERT_TRUE(hook.Attach(&frame));
  frame.FloatControlBar(&standard, CPoint(300, 200), CBRS_ALIGN_TOP);
  // Measured before the switch, since the default bar gives up its place afterwards.
  CRect old;
  standard.GetWindowRect(&old);
  Open(std::make_unique<BarChild>(501));
  ASSERT_EQ(hook.GetCurrentPropertyBar(), &loadings);
  EXPECT_TRUE(loadings.IsFloating());
  CRect now;
  loadings.GetWindowRect(&now);
  // A bar whose corner was at (300, 200) is followed by one at (298, 182).
  EXPECT_EQ(now.TopLeft(), CPoint(old.left - 2, old.top - 18));
}

TEST_F(PropertyBars, LockedUpdatesWaitAndAMissingBarLeavesTheOldOneShown) {
  ASSERT_TRUE(hook.Attach(&frame));
  hook.LockPropertyBarUpdate(true);
  Open(std::make_unique<BarChild>(500));
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &standard);
  // Unlocking applies the waiting change at once; no idle run stands between this call and the
  // check.
  hook.LockPropertyBarUpdate(false);
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &scores);
  Open(std::make_unique<BarChild>(999));
  // No bar has id 999, so the hook is left without a current bar, and the next switch has nothing
  // to hide.
  EXPECT_EQ(hook.GetCurrentPropertyBar(), nullptr);
  EXPECT_TRUE(scores.IsWindowVisible());
  // The next switch shows its bar and does not hide the old one.
  Open(std::make_unique<BarChild>(501));
  EXPECT_EQ(hook.GetCurrentPropertyBar(), &loadings);
  EXPECT_TRUE(scores.IsWindowVisible());
}

TEST_F(PropertyBars, ListenerUpdateRefreshesTheBar) {
  BasePropertyPageHelper helper;
  scores.Connect(&helper);
  // The hook is not attached in this test, so a rise in the count can come only from
  // ListenerUpdate.
  const int before = scores.updates;
  scores.ListenerUpdate();
  EXPECT_EQ(scores.updates, before + 1);
  scores.Disconnect();
  EXPECT_EQ(scores.GetPropertyBarID(), 500);
}

}  // namespace

namespace {

TEST(NoPropertiesBar, TextTakesThePlaceOfItsButton) {
  ui::test::Driver driver;
  CMDIFrameWnd frame;
  frame.Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
  OvNoPropertiesToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), 16241));
  const UINT buttons[] = {OvNoPropertiesToolBar::kTextId};
  bar.SetButtons(buttons, 1);
  // Runs after SetButtons because it works on an existing button: the one with kTextId becomes a
  // separator, and the text control placed there carries the same id.
  bar.Init();
  CString text;
  bar.GetText().GetWindowText(text);
  EXPECT_EQ(std::string(text), " No Properties Available ");
  // Masked, so other style bits on the button do not matter.
  EXPECT_EQ(bar.GetButtonStyle(0) & TBBS_SEPARATOR, TBBS_SEPARATOR);
  EXPECT_EQ(bar.GetText().GetDlgCtrlID(), static_cast<int>(OvNoPropertiesToolBar::kTextId));
  frame.DestroyWindow();
}

}  // namespace
