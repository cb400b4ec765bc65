#include <gtest/gtest.h>

#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

// Stand-ins of the program's views: the frame knows them by class name.
namespace tabclienttest {

class OzmiraPlotView : public CView {
  DECLARE_DYNCREATE(OzmiraPlotView)
};
IMPLEMENT_DYNCREATE(OzmiraPlotView, CView)
class OzmiraListView : public CView {
  DECLARE_DYNCREATE(OzmiraListView)
};
IMPLEMENT_DYNCREATE(OzmiraListView, CView)
class ReportTabbedView : public CView {
  DECLARE_DYNCREATE(ReportTabbedView)
};
IMPLEMENT_DYNCREATE(ReportTabbedView, CView)

}  // namespace tabclienttest

namespace {

namespace views = tabclienttest;

class OzmiraTabClientWndTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraTabClientTest");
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
  // A child frame showing a view of class T.
  template <class T>
  HWND Child(const char* title) {
    auto* child = new PlainChildFrame;
    EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), frame));
    auto* view = new T;
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), child, 0xE900));
    frame->MDIActivate(child);
    return child->m_hWnd;
  }
  OzmiraTabClientWnd& Tabs() { return frame->GetTabClient(); }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
};

TEST_F(OzmiraTabClientWndTest, OnlyResultWindowsGetATabAndListsTheirColour) {
  Child<views::ReportTabbedView>("Report");
  const HWND plot = Child<views::OzmiraPlotView>("Scores");
  const HWND list = Child<views::OzmiraListView>("Dataset");
  driver.Idle();
  ASSERT_EQ(2, Tabs().GetItemCount());
  ASSERT_NE(nullptr, Tabs().FindItem(plot));
  ASSERT_NE(nullptr, Tabs().FindItem(list));
  EXPECT_EQ(xtpTabColorBlue, Tabs().GetItemColor(Tabs().FindItem(list)));
  EXPECT_NE(xtpTabColorBlue, Tabs().GetItemColor(Tabs().FindItem(plot)));
}

TEST_F(OzmiraTabClientWndTest, AMiddleClickOnATabClosesItsWindowAndBetweenTabsNothing) {
  const HWND plot = Child<views::OzmiraPlotView>("Scores");
  const HWND list = Child<views::OzmiraListView>("Dataset");
  driver.Idle();
  ASSERT_EQ(2, Tabs().GetItemCount());
  Tabs().SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(-50, -50));
  driver.Idle();
  EXPECT_EQ(2, Tabs().GetItemCount());
  const CPoint at = Tabs().FindItem(plot)->GetRect().CenterPoint();
  Tabs().SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  driver.Idle();
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(plot)) << "the plot's window closed";
  ASSERT_EQ(1, Tabs().GetItemCount());
  EXPECT_NE(nullptr, Tabs().FindItem(list));
}

}  // namespace
