// The notification-area icon against the platform's tray model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/Monitor.h"
#include "platform/window/TrayIcon.h"
#include "winframework/services/SystemTray.h"

namespace systemtraytest {

HICON Icon(std::uintptr_t n) { return reinterpret_cast<HICON>(n); }

class CommandWindow : public CWnd {
public:
  std::vector<WPARAM> commands;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(SystemTray, HiddenIconKeepsItsChangesUntilShown) {
  CommandWindow owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));
  {
    CSystemTray tray;
    ASSERT_TRUE(tray.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 1, 1), nullptr, 2));
    ASSERT_TRUE(tray.SetNotificationWnd(&owner));
    ASSERT_TRUE(tray.Create(nullptr, 0, "Ozmira", Icon(0), 7, TRUE));
    EXPECT_FALSE(tray.Visible());
    EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7), nullptr);
    EXPECT_TRUE(tray.SetIcon(Icon(11)));  // stored only
    EXPECT_TRUE(tray.SetTooltipText("A tip longer than nothing"));
    EXPECT_TRUE(tray.ShowIcon());
    const ui::TrayIcon* shown = ui::FindTrayIcon(owner.GetSafeHwnd(), 7);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->icon, Icon(11));
    EXPECT_EQ(shown->tip, "A tip longer than nothing");

    HICON frames[3] = {Icon(21), Icon(22), Icon(23)};
    tray.SetIconList(frames, 2);
    tray.Animate(100, 2);
    std::vector<int> seen;
    for (double t : {0.1, 0.2, 0.3, 1.0}) {
      tray.OnAnimationTick(t);
      seen.push_back(tray.CurrentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    tray.OnAnimationTick(2.4);  // rounds to 2: still running
    EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->icon, Icon(23));
    tray.OnAnimationTick(2.6);  // past the duration: the saved icon returns
    EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->icon, Icon(11));

    tray.SetTargetWnd(&owner);
    tray.SetMenuDefaultItem(4321, FALSE);
    EXPECT_EQ(tray.OnTrayNotification(7, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(tray.OnTrayNotification(8, WM_LBUTTONDBLCLK), 0);  // another icon's
    EXPECT_EQ(owner.commands, (std::vector<WPARAM>{4321}));
    EXPECT_TRUE(tray.HideIcon());
    EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7), nullptr);
  }
  owner.DestroyWindow();
}

// Two icons of one owner: moving the first to the right re-adds it behind
// the second, with what it showed; the owner it reports is the one set.
TEST(SystemTray, MovingToTheRightPutsTheIconBehindTheOthers) {
  CommandWindow owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));
  {
    CSystemTray first, second;
    for (CSystemTray* tray : {&first, &second})
      ASSERT_TRUE(tray->CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 1, 1), nullptr, 2));
    EXPECT_EQ(first.GetNotificationWnd(), nullptr);
    ASSERT_TRUE(first.SetNotificationWnd(&owner));
    ASSERT_TRUE(second.SetNotificationWnd(&owner));
    EXPECT_EQ(first.GetNotificationWnd(), &owner);
    ASSERT_TRUE(first.Create(nullptr, 0, "first", Icon(31), 1));
    ASSERT_TRUE(second.Create(nullptr, 0, "second", Icon(32), 2));
    auto ids = [] {
      std::vector<UINT> out;
      for (const ui::TrayIcon& icon : ui::TrayIcons()) out.push_back(icon.id);
      return out;
    };
    EXPECT_EQ(ids(), (std::vector<UINT>{1, 2}));
    EXPECT_TRUE(first.MoveToRight());
    EXPECT_EQ(ids(), (std::vector<UINT>{2, 1}));
    EXPECT_TRUE(first.Visible());
    EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 1)->tip, "first");
  }
  owner.DestroyWindow();
}

// No desktop says where its tray is: the corner of the primary screen.
TEST(SystemTray, TheTrayRectangleIsTheBottomRightCornerOfThePrimaryScreen) {
  struct Case {
    std::vector<ui::MonitorDesc> monitors;
    CRect expected;
  } cases[] = {
      {{}, CRect(1880, 1060, 1920, 1080)},  // the default screen
      {{{CRect(-1280, 0, 0, 1024), CRect(-1280, 0, 0, 1000), false},
        {CRect(0, 0, 1600, 900), CRect(0, 0, 1600, 870), true}},
       CRect(1560, 880, 1600, 900)},
  };
  for (const Case& c : cases) {
    ui::SetMonitors(c.monitors);
    EXPECT_EQ(CSystemTray::GetTrayWndRect(), c.expected);
  }
  ui::SetMonitors({});
}

}  // namespace systemtraytest
