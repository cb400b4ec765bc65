// Tool bars from their resources, docked and floating in a frame, laid out
// by RecalcLayout at places computed here by hand, and the dock state kept
// in the profile and brought back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Registry.h"
#include "platform/window/BarControls.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// PNG bytes of a w x h picture of one colour.
std::string MakePng(int w, int h) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x00C0C0C0u);
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.CreateBitmap(w, h, 1, 32, pixels.data()));
  char path[] = "/tmp/ozbarpngXXXXXX";
  const int fd = ::mkstemp(path);
  ::close(fd);
  EXPECT_TRUE(bitmap.WritePng(path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  fs::remove(path);
  return bytes.str();
}

constexpr UINT kBar = 16000;      // 4 buttons, a separator; 4 images
constexpr UINT kShort = 16001;    // 3 buttons, 2 images
constexpr UINT kNoBitmap = 16002;

void RegisterToolBars() {
  static const WORD bar[] = {1, 16, 15, 5, 0xE100, 0xE101, 0, 0xE103, 0xE104};
  static const WORD shortOfImages[] = {1, 16, 15, 3, 0xE100, 0xE101, 0xE102};
  static const WORD noBitmap[] = {1, 16, 15, 1, 0xE100};
  static const std::string four = MakePng(64, 15);
  static const std::string two = MakePng(32, 15);
  static const OvResource resources[] = {
      {RT_TOOLBAR, kBar, nullptr, bar, sizeof bar},
      {RT_BITMAP, kBar, nullptr, four.data(), four.size()},
      {RT_TOOLBAR, kShort, nullptr, shortOfImages, sizeof shortOfImages},
      {RT_BITMAP, kShort, nullptr, two.data(), two.size()},
      {RT_TOOLBAR, kNoBitmap, nullptr, noBitmap, sizeof noBitmap},
  };
  OvRegisterResources(nullptr, resources, std::size(resources));
}

class BarFrame : public CFrameWnd {
public:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(static_cast<UINT>(wParam & 0xFFFF));
    return TRUE;
  }
  std::vector<UINT> commands;
};

class ControlBarTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolBars(); }
  // A frame at (100, 50), 800 x 600, with a view and a status bar 22 high.
  void MakeFrame() {
    ASSERT_TRUE(frame.Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 50, 900, 650)));
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(status.Create(&frame));
  }
  // A bar of kBar with 1-pixel borders: docked horizontally 102 x 24
  // (1 + 4 buttons of 23 + a separator of 8 + 1; 1 + 22 + 1), vertically
  // 25 x 98.
  void MakeBar(CToolBar& bar, UINT id) {
    bar.SetBorders(1, 1, 1, 1);
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, id));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    bar.EnableDocking(CBRS_ALIGN_ANY);
  }
  CRect Rect(CWnd& w) const { return w.GetRectInParent(); }

  ui::test::Driver driver;
  BarFrame frame;
  CWnd view;
  CStatusBar status;
};

TEST_F(ControlBarTest, AToolBarTakesItsButtonsAndSizesFromItsResource) {
  MakeFrame();
  CToolBar bar;
  MakeBar(bar, AFX_IDW_TOOLBAR);
  EXPECT_EQ(bar.GetCount(), 5);
  EXPECT_EQ(bar.GetButtonSize(), CSize(23, 22));
  EXPECT_EQ(bar.GetImageSize(), CSize(16, 15));
  EXPECT_EQ(bar.GetItemID(3), 0xE103u);
  EXPECT_EQ(bar.CommandToIndex(0xE104), 4);
  EXPECT_EQ(bar.CommandToIndex(0), -1);  // separators are no command
  EXPECT_EQ(bar.GetButtonStyle(2), TBBS_SEPARATOR);
  UINT id = 0, style = 0;
  int image = 0;
  bar.GetButtonInfo(3, id, style, image);
  EXPECT_EQ(image, 2);  // the separator takes no image
  EXPECT_EQ(bar.GetBarStyle(), CBRS_TOP | CBRS_TOOLTIPS);
  EXPECT_EQ(bar.GetStyle() & CBRS_ALL, 0u);  // bar styles are not window styles
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(102, 24));
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, FALSE), CSize(25, 98));
  CRect item;
  bar.GetItemRect(3, &item);
  EXPECT_EQ(item, CRect(55, 1, 78, 23));  // 1 + 23 + 23 + 8

  // A bitmap with fewer images than buttons, or none, leaves the bar as it was.
  EXPECT_FALSE(bar.LoadToolBar(kShort));
  EXPECT_FALSE(bar.LoadToolBar(kNoBitmap));
  EXPECT_FALSE(bar.LoadToolBar(16099));
  EXPECT_EQ(bar.GetCount(), 5);

  // Drawn drop-down arrows widen a drop-down button by 14.
  bar.SetButtonStyle(4, TBBS_DROPDOWN);
  EXPECT_EQ(bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(116, 24));
  EXPECT_EQ(Rect(bar).Size(), CSize(116, 24));
}

TEST_F(ControlBarTest, PressedButtonsCheckTheirGroupAndCommandTheFrame) {
  MakeFrame();
  CToolBar bar;
  MakeBar(bar, AFX_IDW_TOOLBAR);
  bar.SetButtonStyle(0, TBBS_CHECKGROUP | TBBS_CHECKED);
  bar.SetButtonStyle(1, TBBS_CHECKGROUP);
  bar.SetButtonStyle(3, TBBS_CHECKBOX);
  bar.SetButtonStyle(4, TBBS_DISABLED);

  EXPECT_TRUE(bar.OvPressButton(1));
  EXPECT_EQ(bar.GetButtonStyle(0), TBBS_CHECKGROUP);
  EXPECT_EQ(bar.GetButtonStyle(1), TBBS_CHECKGROUP | TBBS_CHECKED);
  EXPECT_TRUE(bar.OvPressButton(3));
  EXPECT_TRUE(bar.OvPressButton(3));  // a check box toggles back
  EXPECT_EQ(bar.GetButtonStyle(3), TBBS_CHECKBOX);
  EXPECT_FALSE(bar.OvPressButton(4));
  EXPECT_FALSE(bar.OvPressButton(2));
  EXPECT_EQ(frame.commands, (std::vector<UINT>{0xE101, 0xE103, 0xE103}));

  // Checking by command through the control's message.
  EXPECT_TRUE(bar.SendMessage(TB_CHECKBUTTON, 0xE100, TRUE));
  EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, 0xE100, 0));
  EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONCHECKED, 0xE101, 0));
}

// Update handlers for two of the bar's commands and a command handler for
// a third; the fourth has neither. Paste's update handler only checks its
// button (as a plot tool's does); whether it has a command handler decides
// its enabling.
class UpdatingFrame : public CFrameWnd {
public:
  BOOL cutEnabled = FALSE;
  int pasteCheck = 1;
  bool pastes = true;
  std::vector<UINT> commands;
  void OnUpdateCut(CCmdUI* ui) { ui->Enable(cutEnabled); }
  void OnUpdatePaste(CCmdUI* ui) { ui->SetCheck(pasteCheck); }
  void OnCopy() { commands.push_back(0xE101); }
  void OnPaste() { commands.push_back(0xE103); }
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if (id == 0xE103 && code == static_cast<int>(CN_COMMAND) && !pastes) return FALSE;
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(0xE100, &UpdatingFrame::OnUpdateCut)
  ON_UPDATE_COMMAND_UI(0xE103, &UpdatingFrame::OnUpdatePaste)
  ON_COMMAND(0xE101, &UpdatingFrame::OnCopy)
  ON_COMMAND(0xE103, &UpdatingFrame::OnPaste)
END_MESSAGE_MAP()

TEST_F(ControlBarTest, TheIdlePassUpdatesTheButtonsFromTheFramesHandlers) {
  ui::test::Driver driver;
  UpdatingFrame updating;
  ASSERT_TRUE(updating.Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&updating));
  ASSERT_TRUE(bar.LoadToolBar(kBar));  // 0xE100, 0xE101, separator, 0xE103, 0xE104
  updating.EnableDocking(CBRS_ALIGN_ANY);
  bar.EnableDocking(CBRS_ALIGN_ANY);
  updating.DockControlBar(&bar);
  driver.Idle();
  const UINT kState = TBBS_DISABLED | TBBS_CHECKED | TBBS_INDETERMINATE;
  EXPECT_EQ(bar.GetButtonStyle(0) & kState, TBBS_DISABLED) << "its handler disables it";
  EXPECT_EQ(bar.GetButtonStyle(1) & kState, 0u) << "a command handler enables it";
  EXPECT_EQ(bar.GetButtonStyle(3) & kState, TBBS_CHECKED);
  EXPECT_EQ(bar.GetButtonStyle(4) & kState, TBBS_DISABLED) << "no handler at all";
  EXPECT_FALSE(bar.OvPressButton(0));
  EXPECT_TRUE(bar.OvPressButton(1));
  EXPECT_EQ(updating.commands, (std::vector<UINT>{0xE101}));
  // The next pass shows what the handlers say now.
  updating.cutEnabled = TRUE;
  updating.pasteCheck = 2;
  driver.Idle();
  EXPECT_EQ(bar.GetButtonStyle(0) & kState, 0u);
  EXPECT_EQ(bar.GetButtonStyle(3) & kState, TBBS_INDETERMINATE);
  // While nothing takes Paste (the view that does is not the active one)
  // its button is disabled though its update handler checks it; it is
  // enabled again once its command is taken.
  updating.pastes = false;
  driver.Idle();
  EXPECT_EQ(bar.GetButtonStyle(3) & kState, TBBS_DISABLED | TBBS_INDETERMINATE);
  updating.pastes = true;
  driver.Idle();
  EXPECT_EQ(bar.GetButtonStyle(3) & kState, TBBS_INDETERMINATE);
  // Without the frame's automatic enabling, buttons without handlers stay.
  updating.m_bAutoMenuEnable = FALSE;
  bar.SetButtonInfoStyle(4, bar.GetButtonStyle(4) & ~TBBS_DISABLED);
  driver.Idle();
  EXPECT_EQ(bar.GetButtonStyle(4) & kState, 0u);
}

TEST_F(ControlBarTest, ABarDraggedByTheMouseDocksAtAnEdgeOrFloats) {
  MakeFrame();
  CToolBar bar;
  MakeBar(bar, AFX_IDW_TOOLBAR);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&bar);
  ASSERT_EQ(Rect(bar), CRect(0, 0, 102, 24));
  CRect sep;
  bar.GetItemRect(2, &sep);  // the separator: a place to take the bar by
  const CPoint grip = sep.CenterPoint();
  CPoint client(0, 0);
  frame.ClientToScreen(&client);
  // A press on a button is the button's, not a drag.
  CRect button;
  bar.GetItemRect(0, &button);
  EXPECT_FALSE(bar.OvIsDragPoint(button.CenterPoint()));
  EXPECT_TRUE(bar.OvIsDragPoint(grip));

  // Moved a little: a click, nothing changes.
  driver.PressMouse(bar, grip);
  EXPECT_EQ(CWnd::GetCapture(), &bar);
  driver.ReleaseMouse(bar, grip + CPoint(2, 1));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(Rect(bar), CRect(0, 0, 102, 24));

  // Dropped with its corner at the left edge, half way down: docked there,
  // upright.
  driver.PressMouse(bar, grip);
  driver.DragMouse(bar, grip + CPoint(0, 150));
  driver.ReleaseMouse(bar, grip + CPoint(3, 300));
  EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
  EXPECT_EQ(bar.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_EQ(Rect(bar).left, 0);

  // Dropped in the middle: it floats with its corner where it was let go.
  bar.GetItemRect(2, &sep);
  const CPoint upright = sep.CenterPoint();
  CRect before;
  bar.GetWindowRect(&before);
  driver.PressMouse(bar, upright);
  driver.ReleaseMouse(bar, upright + CPoint(300, 100));
  EXPECT_TRUE(bar.IsFloating());
  EXPECT_EQ(bar.m_pDockBar, nullptr);
  CRect after;
  bar.GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(300, 100));

  // And back to the top edge.
  bar.GetItemRect(2, &sep);
  bar.GetWindowRect(&before);
  const CPoint toTop = client + CPoint(200, 5) - before.TopLeft();
  driver.PressMouse(bar, sep.CenterPoint());
  driver.ReleaseMouse(bar, sep.CenterPoint() + toTop);
  EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
  EXPECT_EQ(bar.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(Rect(bar).top, 0);
}

TEST_F(ControlBarTest, RecalcLayoutPutsDockedBarsAroundTheView) {
  MakeFrame();
  CToolBar a, b;
  MakeBar(a, AFX_IDW_TOOLBAR);
  MakeBar(b, 0xE802);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_NE(frame.GetControlBar(AFX_IDW_DOCKBAR_TOP), nullptr);
  ASSERT_NE(frame.GetControlBar(AFX_IDW_DOCKBAR_RIGHT), nullptr);

  // Each bar docked without a place starts a row of the top dock bar.
  frame.DockControlBar(&a);
  frame.DockControlBar(&b);
  EXPECT_EQ(a.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(Rect(a), CRect(0, 0, 102, 24));
  EXPECT_EQ(Rect(b), CRect(0, 24, 102, 48));
  EXPECT_EQ(Rect(view), CRect(0, 48, 800, 578));
  EXPECT_EQ(Rect(status), CRect(0, 578, 800, 600));
  EXPECT_EQ(Rect(*frame.GetControlBar(AFX_IDW_DOCKBAR_TOP)), CRect(0, 0, 800, 48));

  // On the left it stands upright below the top rows.
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(b.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
  EXPECT_EQ(Rect(b), CRect(0, 24, 25, 122));
  EXPECT_EQ(Rect(view), CRect(25, 24, 800, 578));

  // Docked at a rectangle (screen coordinates) in the first row, right of a.
  const CRect there(100 + 300, 50 + 5, 100 + 400, 50 + 29);
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &there);
  EXPECT_EQ(Rect(b), CRect(102, 0, 204, 24));
  EXPECT_EQ(Rect(view), CRect(0, 24, 800, 578));

  // Hidden, a bar gives up its room; its row keeps the others.
  frame.ShowControlBar(&a, FALSE, FALSE);
  EXPECT_EQ(Rect(b), CRect(0, 0, 102, 24));
  frame.ShowControlBar(&b, FALSE, TRUE);
  EXPECT_EQ(Rect(view), CRect(0, 0, 800, 578));
  frame.ShowControlBar(&a, TRUE, FALSE);
  frame.ShowControlBar(&b, TRUE, FALSE);

  // The bars and the view follow the frame's size.
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_RIGHT);
  driver.Resize(frame, 900, 700);
  EXPECT_EQ(Rect(b), CRect(875, 24, 900, 122));
  EXPECT_EQ(Rect(view), CRect(0, 24, 875, 678));
  EXPECT_EQ(Rect(status), CRect(0, 678, 900, 700));

  // A bar that may dock nowhere stays where it is.
  CToolBar floater;
  MakeBar(floater, 0xE803);
  floater.EnableDocking(0);
  frame.DockControlBar(&floater);
  EXPECT_EQ(floater.m_pDockBar, nullptr);
}

TEST_F(ControlBarTest, AFloatingBarSitsAtItsPointOutsideTheLayout) {
  MakeFrame();
  CToolBar a;
  MakeBar(a, AFX_IDW_TOOLBAR);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&a);
  ASSERT_EQ(Rect(view).top, 24);
  frame.FloatControlBar(&a, CPoint(400, 250), CBRS_ALIGN_LEFT);
  EXPECT_TRUE(a.IsFloating());
  EXPECT_EQ(a.m_pDockBar, nullptr);
  CRect screen;
  a.GetWindowRect(&screen);
  EXPECT_EQ(screen, CRect(400, 250, 425, 348));  // upright: 25 x 98
  EXPECT_EQ(Rect(view), CRect(0, 0, 800, 578));
  // Docking again ends the floating.
  frame.DockControlBar(&a);
  EXPECT_FALSE(a.IsFloating());
  EXPECT_EQ(Rect(a), CRect(0, 0, 102, 24));
  // The frame's dock bars go with its window; the bar, still alive, is
  // left undocked rather than pointing at a dock bar that is gone.
  frame.DestroyWindow();
  EXPECT_EQ(a.m_pDockBar, nullptr);
}

TEST_F(ControlBarTest, RepositionBarsPlacesAWindowsOwnBarsByTheirAlignment) {
  CWnd page;
  ASSERT_TRUE(page.Create(nullptr, "page", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CToolBar top, left;
  top.SetBorders(1, 1, 1, 1);
  ASSERT_TRUE(top.Create(&page, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
  ASSERT_TRUE(top.LoadToolBar(kBar));
  ASSERT_TRUE(left.Create(&page, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0xE802));
  ASSERT_TRUE(left.LoadToolBar(kBar));  // no borders: upright 23 x 96
  CWnd rest;
  ASSERT_TRUE(rest.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &page, 100));

  CRect query;
  page.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 100, CWnd::reposQuery, &query);
  EXPECT_EQ(query, CRect(23, 24, 300, 200));
  EXPECT_EQ(Rect(top), CRect(0, 0, 102, 24));  // a query moves nothing: created at 0,0 already
  EXPECT_EQ(Rect(left).TopLeft(), CPoint(0, 0));

  page.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 100);
  EXPECT_EQ(Rect(top), CRect(0, 0, 102, 24));
  EXPECT_EQ(Rect(left), CRect(0, 24, 23, 120));
  EXPECT_EQ(Rect(rest), CRect(23, 24, 300, 200));
  // Only the ids asked for take part.
  page.RepositionBars(AFX_IDW_TOOLBAR, AFX_IDW_TOOLBAR, 100);
  EXPECT_EQ(Rect(rest), CRect(0, 24, 300, 200));
}

class DockStateTest : public ControlBarTest {
protected:
  void SetUp() override {
    ControlBarTest::SetUp();
    char pattern[] = "/tmp/ozdockXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    OvRegistryStore::SetFolder(m_folder);
    app.SetRegistryKey("Nordveil");
    app.m_pszProfileName = "Ozmira\\1.0";
  }
  void TearDown() override {
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  std::string m_folder;
  CWinApp app{"Ozmira"};
};

TEST_F(DockStateTest, TheBarLayoutComesBackFromTheProfile) {
  MakeFrame();
  CToolBar a, b, c;
  MakeBar(a, AFX_IDW_TOOLBAR);
  MakeBar(b, 0xE802);
  MakeBar(c, 0xE803);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&a);
  frame.DockControlBar(&c, AFX_IDW_DOCKBAR_LEFT);
  frame.DockControlBar(&b);
  frame.FloatControlBar(&b, CPoint(300, 200));
  frame.ShowControlBar(&c, FALSE, FALSE);
  frame.SaveBarState("Bars");

  // The entries a frame walks to check a saved layout: every id a dock
  // bar lists is a bar of the frame, every docked entry names one.
  CDockState saved;
  saved.LoadState("Bars");
  ASSERT_FALSE(saved.m_arrBarInfo.empty());
  EXPECT_EQ(app.GetProfileInt("Bars-Summary", "Bars", 0), saved.m_arrBarInfo.size());
  bool sawTop = false, sawFloat = false;
  for (const CControlBarInfo* info : saved.m_arrBarInfo) {
    if (!info->m_bFloating) {
      EXPECT_NE(frame.GetControlBar(info->m_nBarID), nullptr) << info->m_nBarID;
    }
    for (UINT id : info->m_arrBarID) {
      if (id != 0) {
        EXPECT_NE(frame.GetControlBar(id & 0xFFFF), nullptr) << id;
      }
    }
    if (info->m_nBarID == AFX_IDW_DOCKBAR_TOP) {
      sawTop = true;
      EXPECT_EQ(info->m_arrBarID, std::vector<UINT>{AFX_IDW_TOOLBAR});
    }
    if (info->m_nBarID == AFX_IDW_DOCKBAR_FLOAT) {
      sawFloat = true;
      EXPECT_EQ(info->m_pointPos, CPoint(300, 200));
      EXPECT_EQ(info->m_arrBarID, std::vector<UINT>{0xE802});
    }
  }
  EXPECT_TRUE(sawTop);
  EXPECT_TRUE(sawFloat);

  // Everything moved about, then the saved layout read from the file again.
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_BOTTOM);
  frame.FloatControlBar(&a, CPoint(500, 500));
  frame.ShowControlBar(&c, TRUE, FALSE);
  frame.DockControlBar(&c, AFX_IDW_DOCKBAR_RIGHT);
  OvRegistryStore::SetFolder(m_folder);
  frame.LoadBarState("Bars");

  EXPECT_FALSE(a.IsFloating());
  EXPECT_EQ(a.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(Rect(a), CRect(0, 0, 102, 24));
  EXPECT_TRUE(b.IsFloating());
  CRect screen;
  b.GetWindowRect(&screen);
  EXPECT_EQ(screen.TopLeft(), CPoint(300, 200));
  EXPECT_EQ(c.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_FALSE(c.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(Rect(view), CRect(0, 24, 800, 578));
}

TEST_F(DockStateTest, ASavedLayoutNamingGoneBarsAppliesToTheBarsThereAre) {
  MakeFrame();
  CToolBar a, b;
  MakeBar(a, AFX_IDW_TOOLBAR);
  MakeBar(b, 0xE802);
  frame.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&a);
  frame.DockControlBar(&b);
  // The left side lists a bar of an older version, a hidden bar's place
  // and a; b is not mentioned at all and keeps a row of its own.
  CDockState state;
  auto* left = new CControlBarInfo;
  left->m_nBarID = AFX_IDW_DOCKBAR_LEFT;
  left->m_bDockBar = TRUE;
  left->m_bHorz = FALSE;
  left->m_arrBarID = {0xE8F0, 0, 0x1E8F1, AFX_IDW_TOOLBAR};
  state.m_arrBarInfo.push_back(left);
  auto* gone = new CControlBarInfo;
  gone->m_nBarID = 0xE8F0;
  state.m_arrBarInfo.push_back(gone);
  frame.SetDockState(state);
  EXPECT_EQ(a.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(Rect(a), CRect(0, 24, 25, 122));
  EXPECT_EQ(b.m_pDockBar, frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(Rect(b), CRect(0, 0, 102, 24));

  // Saving fewer entries than before leaves no stale ones behind.
  frame.SaveBarState("Shrink");
  const UINT before = app.GetProfileInt("Shrink-Summary", "Bars", 0);
  a.DestroyWindow();
  frame.SaveBarState("Shrink");
  const UINT after = app.GetProfileInt("Shrink-Summary", "Bars", 0);
  EXPECT_LT(after, before);
  EXPECT_EQ(app.GetProfileInt(("Shrink-Bar" + std::to_string(after)).c_str(), "BarID", 0), 0u);
}

}  // namespace
