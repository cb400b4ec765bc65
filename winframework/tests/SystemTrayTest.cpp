// The notification-area icon against the platform's tray model: what it
// shows, its menu and double click, the forwarding thread, the tray that
// starts again, and the window taken into the tray and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/ImageResources.h"
#include "platform/window/Monitor.h"
#include "platform/window/ThreadMessages.h"
#include "platform/window/TrayIcon.h"
#include "platform/window/headless/Driver.h"
#include "winframework/services/SystemTray.h"

namespace systemtraytest {

HICON Icon(std::uintptr_t n) { return reinterpret_cast<HICON>(n); }

constexpr UINT kTrayId = 7;
constexpr UINT kTrayMessage = WM_APP + 31;
constexpr UINT kRestore = 5001;
constexpr UINT kExit = 5002;
constexpr UINT kTrayIconId = 7301;
constexpr UINT kTipId = 7302;

// The icon's menu: the resource with the icon's id, its first sub-menu.
const OvMenuTemplateItem kTrayMenu[] = {
    {MF_POPUP | MF_END, 0, "Tray"},
    {MF_STRING, kRestore, "&Restore"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING | MF_END, kExit, "E&xit"},
};
// A 2 x 2 green picture.
const char kGreenPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00"
    "\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x60\x68\x60\x00\x21\x08\x05\x00\x0e\x0e"
    "\x02\x01\x61\x1a\x7d\x84\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const OvResource kTrayResources[] = {
    {RT_MENU, kTrayId, nullptr, kTrayMenu, sizeof kTrayMenu},
    {RT_GROUP_ICON, kTrayIconId, nullptr, kGreenPng, sizeof kGreenPng - 1},
    {RT_GROUP_ICON, 0, "TRAYPICTURE", kGreenPng, sizeof kGreenPng - 1},
};
const OvStringResource kTrayStrings[] = {{kTipId, "Ozmira is fitting"}};
const OvStringResourceRegistrar kTrayStringRegistrar(kTrayStrings, 1);

class CommandWindow : public CWnd {
public:
  std::vector<WPARAM> commands;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class SystemTrayTest : public ::testing::Test {
protected:
  void SetUp() override {
    OvRegisterResources(AfxGetResourceHandle(), kTrayResources, std::size(kTrayResources));
    ASSERT_TRUE(owner.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 1));
  }
  void TearDown() override {
    ui::SetTrayPresent(true);
    owner.DestroyWindow();
  }
  // A tray whose own window gets the icon's clicks, acting on owner.
  void MakeTray(CSystemTray& tray, DWORD threadId = 0, UINT threadMessage = 0) {
    ASSERT_TRUE(tray.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 2));
    ASSERT_TRUE(tray.Create(nullptr, 0, "Ozmira", Icon(3), kTrayId, threadId, threadMessage, nullptr, TRUE));
    ASSERT_TRUE(tray.SetNotificationWnd(&tray));
    ASSERT_TRUE(tray.SetCallbackMessage(kTrayMessage));
    tray.SetTargetWnd(&owner);
    ASSERT_TRUE(tray.ShowIcon());
  }
  void Click(CSystemTray& tray, UINT mouse) {
    ASSERT_TRUE(ui::ClickTrayIcon(tray.GetSafeHwnd(), kTrayId, mouse));
    driver.Idle();
  }

  ui::test::Driver driver;
  CommandWindow owner;
};

TEST_F(SystemTrayTest, AHiddenIconKeepsItsChangesUntilShownAndTheAnimationReturnsToIt) {
  CSystemTray tray;
  ASSERT_TRUE(tray.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 2));
  EXPECT_FALSE(tray.SetNotificationWnd(&owner)) << "before Create";
  ASSERT_TRUE(tray.Create(nullptr, 0, "Ozmira", Icon(1), kTrayId, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(tray.SetNotificationWnd(&owner));
  EXPECT_FALSE(tray.Visible());
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId), nullptr);
  EXPECT_TRUE(tray.SetIcon(Icon(11)));  // stored only
  EXPECT_TRUE(tray.SetTooltipText("A tip longer than nothing"));
  EXPECT_TRUE(tray.ShowIcon());
  const ui::TrayIcon* shown = ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->icon, Icon(11));
  EXPECT_EQ(shown->tip, "A tip longer than nothing");

  // Three frames every 100 ms for 2 seconds: 0, 1, 2, 0 ..., and after the
  // first tick past 2 seconds (rounded) the icon from before.
  HICON frames[3] = {Icon(21), Icon(22), Icon(23)};
  tray.SetIconList(frames, 2);
  ASSERT_TRUE(tray.Animate(100, 2));
  std::vector<int> seen;
  for (int tick = 0; tick < 4; ++tick) {
    driver.AdvanceClock(100);
    seen.push_back(tray.CurrentFrame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  driver.AdvanceClock(2000);  // 2.4 s rounds to 2: still running
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId)->icon, frames[tray.CurrentFrame()]);
  EXPECT_NE(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId)->icon, Icon(11));
  driver.AdvanceClock(100);  // 2.5 s rounds to 3
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId)->icon, Icon(11));
  const int stoppedAt = tray.CurrentFrame();
  driver.AdvanceClock(1000);
  EXPECT_EQ(tray.CurrentFrame(), stoppedAt);

  EXPECT_TRUE(tray.HideIcon());
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId), nullptr);
}

// Two icons of one owner: moving the first to the right re-adds it behind
// the second, with what it showed; the owner it reports is the one set.
TEST_F(SystemTrayTest, MovingToTheRightPutsTheIconBehindTheOthers) {
  CSystemTray first, second;
  EXPECT_EQ(first.GetNotificationWnd(), nullptr);
  ASSERT_TRUE(first.Create(nullptr, 0, "first", Icon(31), 1, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(second.Create(nullptr, 0, "second", Icon(32), 2, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(first.SetNotificationWnd(&owner));
  ASSERT_TRUE(second.SetNotificationWnd(&owner));
  EXPECT_EQ(first.GetNotificationWnd(), &owner);
  ASSERT_TRUE(first.ShowIcon());
  ASSERT_TRUE(second.ShowIcon());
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

// A right click opens the first sub-menu of the menu with the icon's id,
// its default item marked, in front of the target, which gets the choice;
// a double click sends the default item's command, found by position or
// given as a command.
TEST_F(SystemTrayTest, TheRightClickOpensTheIconsMenuAndTheDoubleClickDoesItsDefault) {
  CSystemTray tray;
  MakeTray(tray);
  driver.ChoosePopupCommand(kExit);
  Click(tray, WM_RBUTTONUP);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(driver.PopupMenus()[0], (std::vector<std::string>{"&Restore#5001 default", "-", "E&xit#5002"}));
  EXPECT_EQ(CWnd::GetForegroundWindow(), &owner);
  EXPECT_EQ(owner.commands, (std::vector<WPARAM>{kExit}));

  struct Case {
    UINT item;
    BOOL byPosition;
    UINT command;
    std::string shownDefault;
  } cases[] = {
      {0, TRUE, kRestore, "&Restore#5001 default"},
      {2, TRUE, kExit, "E&xit#5002 default"},
      {kExit, FALSE, kExit, "E&xit#5002 default"},
  };
  for (const Case& c : cases) {
    owner.commands.clear();
    EXPECT_TRUE(tray.SetMenuDefaultItem(c.item, c.byPosition));
    Click(tray, WM_LBUTTONDBLCLK);
    EXPECT_EQ(owner.commands, (std::vector<WPARAM>{c.command})) << c.item;
    Click(tray, WM_RBUTTONUP);  // dismissed
    const std::vector<std::string>& menu = driver.PopupMenus().back();
    EXPECT_NE(std::find(menu.begin(), menu.end(), c.shownDefault), menu.end()) << c.item;
    UINT item = 0;
    BOOL byPosition = FALSE;
    tray.GetMenuDefaultItem(item, byPosition);
    EXPECT_EQ(item, c.item);
    EXPECT_EQ(byPosition, c.byPosition);
  }
  EXPECT_EQ(owner.commands, (std::vector<WPARAM>{kExit})) << "a dismissed menu sends nothing";
  // Other mouse messages are taken and do nothing; another icon's are not.
  owner.commands.clear();
  EXPECT_EQ(tray.OnTrayNotification(kTrayId, WM_LBUTTONUP), 1);
  EXPECT_EQ(tray.OnTrayNotification(kTrayId + 1, WM_LBUTTONDBLCLK), 0);
  EXPECT_TRUE(owner.commands.empty());

  // An icon without a menu: a new default is refused, the same one is not.
  CSystemTray bare;
  ASSERT_TRUE(bare.Create(nullptr, 0, "bare", Icon(4), kTrayId + 50, 0, 0, nullptr, TRUE));
  EXPECT_TRUE(bare.SetMenuDefaultItem(0, TRUE));
  EXPECT_FALSE(bare.SetMenuDefaultItem(1, TRUE));
}

// With a forwarding thread the right click goes to that thread as its
// message, with the icon's id and the mouse message, and no menu opens.
TEST_F(SystemTrayTest, AForwardingThreadGetsTheRightClickInsteadOfTheMenu) {
  constexpr UINT kForwarded = WM_APP + 77;
  constexpr UINT kLast = WM_APP + 78;  // posted after the click: what came before it came of the click
  std::promise<DWORD> ready;
  std::promise<std::vector<MSG>> received;
  std::thread worker([&] {
    MSG message;
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue first
    ready.set_value(GetCurrentThreadId());
    std::vector<MSG> got;
    while (GetMessage(&message, nullptr, 0, 0) && message.message != kLast) got.push_back(message);
    received.set_value(got);
  });
  const DWORD workerId = ready.get_future().get();
  {
    CSystemTray tray;
    MakeTray(tray, workerId, kForwarded);
    Click(tray, WM_RBUTTONUP);
    ASSERT_TRUE(PostThreadMessage(workerId, kLast, 0, 0));
    const std::vector<MSG> got = received.get_future().get();
    worker.join();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, kForwarded);
    EXPECT_EQ(got[0].wParam, kTrayId);
    EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(WM_RBUTTONUP));
    EXPECT_TRUE(driver.PopupMenus().empty());
  }
  EXPECT_NE(GetCurrentThreadId(), workerId);
}

// An icon the desktop could not take (no tray yet) comes when a tray does,
// and a tray that starts again gets the shown icon again, with its tip and
// its clicks; an icon the program hid stays away.
TEST_F(SystemTrayTest, TheIconIsAddedAgainWhenATrayStarts) {
  ui::SetTrayPresent(false);
  CSystemTray tray, hidden;
  ASSERT_TRUE(tray.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 2));
  ASSERT_TRUE(tray.Create(nullptr, 0, "Waiting", Icon(5), kTrayId, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(tray.SetNotificationWnd(&tray));
  EXPECT_TRUE(tray.SetCallbackMessage(kTrayMessage));
  tray.SetTargetWnd(&owner);
  EXPECT_FALSE(tray.ShowIcon());
  EXPECT_FALSE(tray.Visible());
  ASSERT_TRUE(hidden.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 3));
  EXPECT_TRUE(hidden.Create(nullptr, 0, "Hidden", Icon(6), kTrayId + 1, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(hidden.SetNotificationWnd(&hidden));

  ui::SetTrayPresent(true);
  ASSERT_TRUE(tray.Visible());
  ASSERT_NE(ui::FindTrayIcon(tray.GetSafeHwnd(), kTrayId), nullptr);
  EXPECT_EQ(ui::FindTrayIcon(tray.GetSafeHwnd(), kTrayId)->tip, "Waiting");
  EXPECT_EQ(ui::FindTrayIcon(hidden.GetSafeHwnd(), kTrayId + 1), nullptr);

  ui::SetTrayPresent(false);
  EXPECT_TRUE(ui::TrayIcons().empty());
  EXPECT_FALSE(tray.SetTooltipText("Changed while away"));  // no tray to tell; kept for the next
  ui::SetTrayPresent(true);
  const ui::TrayIcon* back = ui::FindTrayIcon(tray.GetSafeHwnd(), kTrayId);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tip, "Changed while away");
  EXPECT_EQ(back->icon, Icon(5));
  EXPECT_FALSE(back->hidden);
  EXPECT_TRUE(tray.SetMenuDefaultItem(kRestore, FALSE));
  Click(tray, WM_LBUTTONDBLCLK);
  EXPECT_EQ(owner.commands, (std::vector<WPARAM>{kRestore}));
  EXPECT_EQ(ui::FindTrayIcon(hidden.GetSafeHwnd(), kTrayId + 1), nullptr);
  EXPECT_TRUE(tray.RemoveIcon());
  EXPECT_TRUE(ui::TrayIcons().empty());
}

// The desktop's work area changing (a panel that comes, as a tray does)
// also adds an icon that could not be added before.
TEST_F(SystemTrayTest, AWorkAreaChangeAddsAPendingIcon) {
  ui::SetTrayPresent(false);
  CSystemTray tray;
  ASSERT_TRUE(tray.Create(nullptr, 0, "Late", Icon(5), kTrayId, 0, 0, nullptr, TRUE));
  ASSERT_TRUE(tray.SetNotificationWnd(&owner));
  EXPECT_FALSE(tray.ShowIcon());
  ui::SetTrayPresent(true);  // the tray's own window did not exist yet
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId), nullptr);
  ASSERT_TRUE(tray.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 2));
  ui::SetMonitors({{CRect(0, 0, 1600, 900), CRect(0, 30, 1600, 900), true}});
  EXPECT_TRUE(tray.Visible());
  EXPECT_NE(ui::FindTrayIcon(owner.GetSafeHwnd(), kTrayId), nullptr);
  ui::SetMonitors({});
}

// The icon from the resource module by number or name, a system icon, and
// the tip from the string table; the application's icons as a list.
TEST_F(SystemTrayTest, IconsAndTipsComeFromTheResources) {
  CSystemTray tray;
  MakeTray(tray);
  auto shownIcon = [&] { return ui::FindTrayIcon(tray.GetSafeHwnd(), kTrayId)->icon; };
  ASSERT_TRUE(tray.SetIcon(kTrayIconId));
  SIZE size{0, 0};
  ASSERT_TRUE(OvGetIconSize(shownIcon(), &size));
  EXPECT_EQ(size.cx, 2);
  EXPECT_EQ(shownIcon(), LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kTrayIconId))) << "shared";
  ASSERT_TRUE(tray.SetIcon("TrayPicture"));
  EXPECT_NE(shownIcon(), nullptr);
  ASSERT_TRUE(tray.SetStandardIcon(IDI_WARNING));
  EXPECT_EQ(shownIcon(), OvLoadSystemIcon(IDI_EXCLAMATION));
  ASSERT_TRUE(OvGetIconSize(shownIcon(), &size));
  EXPECT_EQ(size.cx, 32);
  EXPECT_TRUE(tray.SetStandardIcon(32512));
  EXPECT_NE(shownIcon(), OvLoadSystemIcon(IDI_EXCLAMATION));
  EXPECT_EQ(OvLoadSystemIcon(MAKEINTRESOURCE(32600)), nullptr);
  ASSERT_TRUE(tray.SetTooltipText(kTipId));
  EXPECT_EQ(ui::FindTrayIcon(tray.GetSafeHwnd(), kTrayId)->tip, "Ozmira is fitting");
  EXPECT_EQ(tray.GetTooltipText(), "Ozmira is fitting");

  EXPECT_FALSE(tray.SetIconList(kTrayIconId, kTrayIconId)) << "no application object";
  CWinApp app("tray");
  EXPECT_FALSE(tray.SetIconList(5, 4));
  ASSERT_TRUE(tray.SetIconList(kTrayIconId, kTrayIconId + 1));
  ASSERT_TRUE(tray.StepAnimation());  // the second: no such icon
  EXPECT_EQ(shownIcon(), nullptr);
  ASSERT_TRUE(tray.StepAnimation());
  EXPECT_EQ(shownIcon(), LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kTrayIconId)));
}

// Into the tray: owned by the invisible window (no task-bar button) and
// hidden; back: no owner, shown and in front.
TEST_F(SystemTrayTest, AWindowGoesIntoTheTrayAndBack) {
  CWnd frame, other;
  ASSERT_TRUE(frame.CreateEx(0, "", "Ozmira", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  ASSERT_TRUE(other.CreateEx(0, "", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  other.SetForegroundWindow();
  CSystemTray::MinimiseToTray(&frame);
  CWnd* invisible = frame.GetParent();
  ASSERT_NE(invisible, nullptr);
  EXPECT_FALSE(invisible->IsWindowVisible());
  EXPECT_FALSE(frame.IsWindowVisible());
  ASSERT_TRUE(CSystemTray::RemoveTaskbarIcon(&other));
  EXPECT_EQ(other.GetParent(), invisible) << "one invisible window for the process";
  EXPECT_TRUE(other.IsWindowVisible()) << "only taken off the task bar";

  CSystemTray::MaximiseFromTray(&frame);
  EXPECT_EQ(frame.GetParent(), nullptr);
  EXPECT_TRUE(frame.IsWindowVisible());
  EXPECT_EQ(CWnd::GetForegroundWindow(), &frame);
  EXPECT_EQ(CWnd::GetActiveWindow(), &frame);
  other.SetParent(nullptr);
}

// No desktop says where its tray is: the corner of the primary screen,
// unless the screen found the tray.
TEST(SystemTray, TheTrayRectangleIsTheTraysOrTheBottomRightCornerOfThePrimaryScreen) {
  struct Case {
    std::vector<ui::MonitorDesc> monitors;
    CRect tray;
    CRect expected;
  } cases[] = {
      {{}, CRect(), CRect(1880, 1060, 1920, 1080)},  // the default screen
      {{{CRect(-1280, 0, 0, 1024), CRect(-1280, 0, 0, 1000), false},
        {CRect(0, 0, 1600, 900), CRect(0, 0, 1600, 870), true}},
       CRect(),
       CRect(1560, 880, 1600, 900)},
      {{}, CRect(1700, 0, 1780, 24), CRect(1700, 0, 1780, 24)},
  };
  for (const Case& c : cases) {
    ui::SetMonitors(c.monitors);
    ui::SetTrayArea(c.tray);
    EXPECT_EQ(CSystemTray::GetTrayWndRect(), c.expected);
  }
  ui::SetTrayArea(CRect());
  ui::SetMonitors({});
}

}  // namespace systemtraytest
