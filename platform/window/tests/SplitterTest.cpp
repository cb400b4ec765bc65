// The static splitter: pane ids by row and column, the layout of ideal and
// minimum sizes, and bars dragged with the mouse.
#include <gtest/gtest.h>

#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CSplitterWnd.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

class SplitPaneView : public CView {
  DECLARE_DYNCREATE(SplitPaneView)
};
IMPLEMENT_DYNCREATE(SplitPaneView, CView)

class SplitPaneNotAWindow : public CCmdTarget {
  DECLARE_DYNCREATE(SplitPaneNotAWindow)
};
IMPLEMENT_DYNCREATE(SplitPaneNotAWindow, CCmdTarget)

// A pane that shows the hand over its left half and leaves the rest to
// its parents.
class SplitHandPane : public CView {
public:
  int asked = 0;
  LRESULT OnSetCursor(WPARAM, LPARAM where) {
    ++asked;
    EXPECT_EQ(LOWORD(where), HTCLIENT);
    EXPECT_EQ(HIWORD(where), WM_MOUSEMOVE);
    POINT screen{0, 0};
    ::GetCursorPos(&screen);
    CPoint p(screen.x, screen.y);
    ScreenToClient(&p);
    if (p.x >= 40) return FALSE;
    ::SetCursor(LoadStandardCursor(IDC_HAND));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SplitHandPane, CView)
  ON_MESSAGE(WM_SETCURSOR, &SplitHandPane::OnSetCursor)
END_MESSAGE_MAP()

namespace {

class SplitterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(splitter.CreateStatic(&frame, 2, 2));
    const ui::ViewFactory view = [] { return new CView; };
    ASSERT_TRUE(splitter.CreateView(0, 0, view, CSize(150, 100), &doc));
    ASSERT_TRUE(splitter.CreateView(0, 1, view, CSize(0, 100), &doc));
    ASSERT_TRUE(splitter.CreateView(1, 0, view, CSize(150, 0), &doc));
    ASSERT_TRUE(splitter.CreateView(1, 1, view, CSize(0, 0), &doc));
  }
  int Column(int c) const {
    int cur = -1, min = -1;
    splitter.GetColumnInfo(c, cur, min);
    return cur;
  }
  int Row(int r) const {
    int cur = -1, min = -1;
    splitter.GetRowInfo(r, cur, min);
    return cur;
  }
  void Drag(CPoint from, CPoint to) {
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(from.x), static_cast<WORD>(from.y)));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(to.x), static_cast<WORD>(to.y)));
  }

  ui::test::Driver driver;
  CWnd frame;
  CDocument doc;
  CSplitterWnd splitter;
};

TEST_F(SplitterTest, PanesHaveTheirIdsAndTheLayoutSplitsTheSpace) {
  EXPECT_EQ(splitter.GetPane(0, 0)->GetDlgCtrlID(), 0xE900);
  EXPECT_EQ(splitter.GetPane(0, 1)->GetDlgCtrlID(), 0xE901);
  EXPECT_EQ(splitter.GetPane(1, 0)->GetDlgCtrlID(), 0xE910);
  EXPECT_EQ(splitter.GetPane(1, 1)->GetDlgCtrlID(), 0xE911);
  EXPECT_EQ(splitter.IdFromRowCol(1, 1), 0xE911);
  int row = -1, column = -1;
  EXPECT_TRUE(splitter.IsChildPane(splitter.GetPane(1, 0), &row, &column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  // 400 x 300 with a 7-pixel bar: the last column and row take the rest.
  EXPECT_EQ(Column(0), 150);
  EXPECT_EQ(Column(1), 243);
  EXPECT_EQ(Row(0), 100);
  EXPECT_EQ(Row(1), 193);
  EXPECT_EQ(splitter.GetPane(1, 1)->GetRectInParent(), CRect(157, 107, 400, 300));
  // The frame grows: the last column and row take the growth.
  frame.MoveWindow(0, 0, 500, 340);
  EXPECT_EQ(Column(0), 150);
  EXPECT_EQ(Column(1), 343);
  EXPECT_EQ(Row(1), 233);
  // An ideal size below the minimum hides the column.
  splitter.SetColumnInfo(0, 30, 40);
  splitter.RecalcLayout();
  EXPECT_EQ(Column(0), 0);
  EXPECT_EQ(Column(1), 493);
}

TEST_F(SplitterTest, ADraggedBarChangesTheSizesByTheDragDistance) {
  EXPECT_EQ(splitter.HitTest(CPoint(153, 50)), CSplitterWnd::vSplitterBar1);
  EXPECT_EQ(splitter.HitTest(CPoint(50, 103)), CSplitterWnd::hSplitterBar1);
  EXPECT_EQ(splitter.HitTest(CPoint(153, 103)), CSplitterWnd::splitterIntersection1);
  EXPECT_EQ(splitter.HitTest(CPoint(50, 50)), CSplitterWnd::noHit);
  Drag(CPoint(153, 50), CPoint(213, 50));
  EXPECT_EQ(Column(0), 150 + 60);
  EXPECT_EQ(Column(1), 243 - 60);
  EXPECT_FALSE(splitter.IsTracking());
  Drag(CPoint(212, 10), CPoint(132, 10));
  EXPECT_EQ(Column(0), 210 - 80);
  EXPECT_EQ(Column(1), 183 + 80);
  Drag(CPoint(20, 102), CPoint(20, 142));
  EXPECT_EQ(Row(0), 140);
  EXPECT_EQ(Row(1), 153);
  EXPECT_EQ(splitter.GetPane(1, 1)->GetRectInParent(), CRect(137, 147, 400, 300));
  // Past the neighbour's far edge the bar stops there.
  Drag(CPoint(133, 10), CPoint(1000, 10));
  EXPECT_EQ(Column(0), 393);
  EXPECT_EQ(Column(1), 0);
  // A drag that is not accepted changes nothing.
  Drag(CPoint(395, 10), CPoint(300, 10));
  EXPECT_EQ(Column(0), 300 - 2);
  splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 10));
  splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 10));
  splitter.StopTracking(FALSE);
  EXPECT_EQ(Column(0), 298);
}

TEST_F(SplitterTest, ThePointerShowsWhichWayABarMovesAndAPaneChoosesItsOwn) {
  struct Case {
    CPoint at;
    int cursor;
  };
  // The column bar is x 150-156, the row bar y 100-106.
  for (const Case& c : {Case{{153, 40}, IDC_SIZEWE}, Case{{153, 250}, IDC_SIZEWE}, Case{{60, 103}, IDC_SIZENS},
                        Case{{300, 103}, IDC_SIZENS}, Case{{153, 103}, IDC_SIZEALL}}) {
    SetCursor(LoadStandardCursor(IDC_WAIT));
    driver.MoveMouse(splitter, c.at);
    EXPECT_EQ(CursorId(GetCursor()), c.cursor) << c.at.x << "," << c.at.y;
  }
  // Over a pane that chooses nothing: the arrow, not the last bar's pointer.
  driver.MoveMouse(*splitter.GetPane(1, 1), CPoint(20, 20));
  EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);

  // A pane that chooses wins; where it declines, its parents decide.
  splitter.DeleteView(0, 0);
  ASSERT_TRUE(splitter.CreateView(0, 0, [] { return new SplitHandPane; }, CSize(150, 100), &doc));
  auto* pane = dynamic_cast<SplitHandPane*>(splitter.GetPane(0, 0));
  ASSERT_NE(pane, nullptr);
  driver.MoveMouse(*pane, CPoint(10, 10));
  EXPECT_EQ(CursorId(GetCursor()), IDC_HAND);
  driver.MoveMouse(*pane, CPoint(100, 10));
  EXPECT_EQ(CursorId(GetCursor()), IDC_ARROW);
  EXPECT_EQ(pane->asked, 2);

  // While a window holds the mouse it keeps the pointer it chose.
  driver.MoveMouse(*pane, CPoint(10, 10));
  splitter.SetCapture();
  ui::ChooseCursor(*pane, WM_MOUSEMOVE);
  EXPECT_EQ(CursorId(GetCursor()), IDC_HAND);
  EXPECT_EQ(pane->asked, 3);
  CWnd::ReleaseCapture();
}

TEST_F(SplitterTest, ViewsAreDeletedAndCreatedAgainInTheirPane) {
  POSITION pos = doc.GetFirstViewPosition();
  int views = 0;
  while (pos != nullptr && doc.GetNextView(pos) != nullptr) ++views;
  EXPECT_EQ(views, 4);
  splitter.SetActivePane(1, 1);
  int row = -1, column = -1;
  EXPECT_EQ(splitter.GetActivePane(&row, &column), splitter.GetPane(1, 1));
  EXPECT_EQ(row * 16 + column, 0x11);
  splitter.DeleteView(1, 1);
  EXPECT_EQ(splitter.GetPane(1, 1), nullptr);
  pos = doc.GetFirstViewPosition();
  views = 0;
  while (pos != nullptr && doc.GetNextView(pos) != nullptr) ++views;
  EXPECT_EQ(views, 3);
  // A taken pane or one outside the grid is refused.
  EXPECT_FALSE(splitter.CreateView(0, 0, [] { return new CView; }, CSize(10, 10)));
  EXPECT_FALSE(splitter.CreateView(2, 0, [] { return new CView; }, CSize(10, 10)));
  ASSERT_TRUE(splitter.CreateView(1, 1, [] { return new CView; }, CSize(0, 0)));
  EXPECT_EQ(splitter.GetPane(1, 1)->GetDlgCtrlID(), 0xE911);
  EXPECT_EQ(splitter.GetPane(1, 1)->GetRectInParent(), CRect(157, 107, 400, 300));
}

TEST_F(SplitterTest, AViewOfARunTimeClassGoesToThePaneAndTheContextsDocument) {
  splitter.DeleteView(0, 1);
  CCreateContext context;
  context.m_pCurrentDoc = &doc;
  ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(SplitPaneView), CSize(0, 100), &context));
  auto* view = dynamic_cast<SplitPaneView*>(splitter.GetPane(0, 1));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDlgCtrlID(), 0xE901);
  EXPECT_EQ(context.m_pLastView, view);
  EXPECT_EQ(view->GetDocument(), &doc);
  // A class that makes no window, or none at all, is refused.
  splitter.DeleteView(1, 0);
  EXPECT_FALSE(splitter.CreateView(1, 0, RUNTIME_CLASS(SplitPaneNotAWindow), CSize(0, 0), &context));
  EXPECT_FALSE(splitter.CreateView(1, 0, nullptr, CSize(0, 0), &context));
  EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
  ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(SplitPaneView), CSize(150, 0), nullptr));
  EXPECT_EQ(splitter.GetPane(1, 0)->GetDlgCtrlID(), 0xE910);
}

}  // namespace
