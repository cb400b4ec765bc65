#include <gtest/gtest.h>

#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/shell/MainFrameChildrenFixture.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

// Stand-ins of the program's views: the frame knows them by class name.
namespace tabclienttest {

// The macros record the class name without its namespace, so these classes can pass for the
// program's views. Renaming one would change what the frame takes it for.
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

class OzmiraTabClientWndTest : public MainFrameChildrenFixture {
protected:
  OzmiraTabClientWndTest() : MainFrameChildrenFixture("OzmiraTabClientTest") {}
  OzmiraTabClientWnd& Tabs() { return frame->GetTabClient(); }
};

TEST_F(OzmiraTabClientWndTest, OnlyResultWindowsGetATabAndListsTheirColour) {
  // Opened first and left without a tab, so the count below is 2 for three windows.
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
  // The point lies outside every tab. MAKELPARAM keeps 16 bits of each coordinate, so -50 arrives
  // only if the receiver reads it as signed.
  Tabs().SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(-50, -50));
  driver.Idle();
  EXPECT_EQ(2, Tabs().GetItemCount());
  // Taken while the tab still exists; the click removes the item.
  const CPoint at = Tabs().FindItem(plot)->GetRect().CenterPoint();
  Tabs().SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  driver.Idle();
  // The handle is used merely as a key: the permanent map has no entry once the window is
  // destroyed.
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(plot)) << "the plot's window closed";
  ASSERT_EQ(1, Tabs().GetItemCount());
  EXPECT_NE(nullptr, Tabs().FindItem(list));
}

}  // namespace
