// Notification-area icons as a model, with a recording peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/Monitor.h"
#include "platform/window/ThreadMessages.h"
#include "platform/window/UiContext.h"
#include "platform/window/TrayIcon.h"
#include "platform/window/headless/Driver.h"

namespace {

// Runs tray icons through Shell_NotifyIcon and compares three views of the result: the return
// value, the icon list behind ui::FindTrayIcon and ui::TrayIcons, and the log of a recording peer.
// A click travels the other way, from ui::ClickTrayIcon to the owner window's message map. Later
// tests look at news told to top-level windows, a menu's default item, a thread's message queue
// and the changes a window's peer hears. The tray peer, the monitor list and the peer factory are
// shared by the whole process, so a test that replaces one puts it back before it ends.
constexpr UINT kTrayMessage = 0x0400 + 77;

class TrayOwner : public CWnd {
public:
  std::vector<std::pair<WPARAM, LPARAM>> notifications;
  // Keeps both parameters as they came, since the icon's id arrives in the first and the mouse
  // message in the second.
  LRESULT OnTray(WPARAM w, LPARAM l) {
    notifications.emplace_back(w, l);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// This entry is what carries kTrayMessage to OnTray; without it the list of notifications would
// stay empty.
BEGIN_MESSAGE_MAP(TrayOwner, CWnd)
ON_MESSAGE(kTrayMessage, &TrayOwner::OnTray)
END_MESSAGE_MAP()

class RecordingTray : public ui::TrayPeer {
public:
  std::vector<std::string> log;
  // One line for each call, as "message id tip", with " hidden" added for a hidden icon. NIM_ADD
  // is 0, NIM_MODIFY 1 and NIM_DELETE 2, so adding icon 3 with the tip "tip" gives "0 3 tip".
  void Changed(DWORD message, const ui::TrayIcon& icon) override {
    log.push_back(std::to_string(message) + " " + std::to_string(icon.id) + " " + icon.tip + (icon.hidden ? " hidden" : ""));
  }
};

TEST(TrayIconTest, AddModifyClickAndDelete) {
  ui::test::Driver driver;
  RecordingTray peer;
  // The peer is a local object, so the one that was set before is kept and put back before this
  // one goes out of scope.
  ui::TrayPeer* previous = ui::SetTrayPeer(&peer);
  TrayOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));

  NOTIFYICONDATA data;
  data.hWnd = owner.GetSafeHwnd();
  data.uID = 7;
  // The flags name the fields a call takes from the record, here the callback message and the tip.
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  std::memset(data.szTip, 'x', sizeof data.szTip);  // no terminator: cut at 127
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));  // already there
  const ui::TrayIcon* icon = ui::FindTrayIcon(owner.GetSafeHwnd(), 7);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->tip, std::string(127, 'x'));

  // With NIF_TIP alone the callback message must keep its value, which is checked further down.
  data.uFlags = NIF_TIP;
  std::strcpy(data.szTip, "Fitting model");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  data.uFlags = NIF_STATE;
  // The mask says which state bits to change and dwState gives their new values, so the hidden bit
  // is both named and set.
  data.dwState = data.dwStateMask = NIS_HIDDEN;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_TRUE(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->hidden);
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->callbackMessage, kTrayMessage);  // untouched

  ASSERT_TRUE(ui::ClickTrayIcon(owner.GetSafeHwnd(), 7, WM_RBUTTONUP));
  // The idle turn lets the callback message reach the window before the list is read.
  driver.Idle();
  ASSERT_EQ(owner.notifications.size(), 1u);
  EXPECT_EQ(owner.notifications[0].first, 7u);
  EXPECT_EQ(owner.notifications[0].second, static_cast<LPARAM>(WM_RBUTTONUP));

  // After the delete the pair of window and id finds nothing, so a second delete, a modify and a
  // click are all refused.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_FALSE(ui::ClickTrayIcon(owner.GetSafeHwnd(), 7, WM_RBUTTONUP));
  EXPECT_TRUE(ui::TrayIcons().empty());
  // Four calls succeeded, so there are four lines; the refused ones left none. The line for the
  // delete still carries the icon's last tip and state.
  EXPECT_EQ(peer.log, (std::vector<std::string>{"0 7 " + std::string(127, 'x'), "1 7 Fitting model",
                                                 "1 7 Fitting model hidden", "2 7 Fitting model hidden"}));
  // A window that is not there gets no icon.
  data.hWnd = reinterpret_cast<HWND>(0x1234);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
  ui::SetTrayPeer(previous);
  owner.DestroyWindow();
}

class TopLevelListener : public CWnd {
public:
  std::vector<std::pair<UINT, WPARAM>> heard;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Notes the message and still passes it on, so default handling is unchanged. The tray message
    // gets its number at run time and could not be a case label.
    if (message == ui::TrayCreatedMessage() || message == WM_SETTINGCHANGE) heard.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Without a tray no icon can be added; the tray that goes takes the icons
// (the peer hears each go), and one that comes is told to every top-level
// window by the registered message, not to child windows.
TEST(TrayIconTest, ATrayThatComesIsToldToTheTopLevelWindows) {
  ui::test::Driver driver;
  RecordingTray peer;
  ui::TrayPeer* previous = ui::SetTrayPeer(&peer);
  TopLevelListener owner, child;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(child.CreateEx(0, "", "child", WS_CHILD, CRect(0, 0, 5, 5), &owner, 1));
  NOTIFYICONDATA data;
  data.hWnd = owner.GetSafeHwnd();
  data.uID = 3;
  data.uFlags = NIF_TIP;
  std::strcpy(data.szTip, "tip");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  // A window that registers the well-known name by itself gets the same number, so it hears the
  // news without the ui call.
  EXPECT_EQ(ui::TrayCreatedMessage(), RegisterWindowMessage("TaskbarCreated"));

  ui::SetTrayArea(CRect(1800, 0, 1900, 24));
  // Takes icon 3 away without a NIM_DELETE from its owner; the peer gets "2 3 tip" all the same.
  ui::SetTrayPresent(false);
  EXPECT_FALSE(ui::TrayPresent());
  EXPECT_TRUE(ui::TrayIcons().empty());
  EXPECT_TRUE(ui::TrayArea().IsRectEmpty()) << "no tray, no place";
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
  // Only the coming of a tray is announced, not its going.
  EXPECT_TRUE(owner.heard.empty());

  ui::SetTrayPresent(true);
  ui::SetTrayPresent(true);  // no news
  EXPECT_EQ(owner.heard, (std::vector<std::pair<UINT, WPARAM>>{{ui::TrayCreatedMessage(), 0}}));
  EXPECT_TRUE(child.heard.empty());
  // Icons do not come back with the tray, so the owner has to add its own again. Were the old one
  // still there, this add would be refused as a duplicate.
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_EQ(peer.log, (std::vector<std::string>{"0 3 tip", "2 3 tip", "0 3 tip"}));
  // The recorder is taken out first, so the clean-up delete below no longer reaches it.
  ui::SetTrayPeer(previous);
  Shell_NotifyIcon(NIM_DELETE, &data);
  child.DestroyWindow();
  owner.DestroyWindow();
}

// A change of the primary work area is a settings change the top-level
// windows hear (SPI_SETWORKAREA); monitors set again as they were are not.
TEST(TrayIconTest, AWorkAreaChangeIsToldToTheTopLevelWindows) {
  ui::test::Driver driver;
  TopLevelListener owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // A bar 24 pixels high along the top edge: the work area starts at y 24 while the monitor itself
  // starts at 0.
  const std::vector<ui::MonitorDesc> panelAtTop = {{CRect(0, 0, 1920, 1080), CRect(0, 24, 1920, 1080), true}};
  ui::SetMonitors(panelAtTop);
  ui::SetMonitors(panelAtTop);
  // The empty list brings the default monitors back, which is a second change of work area. Three
  // calls thus give two messages, as the repeated one in the middle changes nothing.
  ui::SetMonitors({});
  EXPECT_EQ(owner.heard, (std::vector<std::pair<UINT, WPARAM>>{{WM_SETTINGCHANGE, SPI_SETWORKAREA},
                                                                {WM_SETTINGCHANGE, SPI_SETWORKAREA}}));
  owner.DestroyWindow();
}

// A menu's one default item, by command or position, shown in the list of
// a popup; an item it does not hold is refused.
TEST(TrayIconTest, AMenuHasOneDefaultItem) {
  ui::test::Driver driver;
  TrayOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 11, "Open");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 12, "Exit");
  // All bits set is the answer for a menu with no default item.
  EXPECT_EQ(menu.GetDefaultItem(0), static_cast<UINT>(-1));
  ASSERT_TRUE(menu.SetDefaultItem(12));
  EXPECT_EQ(menu.GetDefaultItem(0), 12u);
  // TRUE asks for a position instead of a command. The separator takes position 1, so "Exit" is at
  // 2.
  EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 2u);
  ASSERT_TRUE(menu.SetDefaultItem(0, TRUE));
  EXPECT_EQ(menu.GetDefaultItem(0), 11u);
  EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_DEFAULT, 0u) << "only one";
  // No item has command 99 and position 5 lies past the three items; neither refusal may disturb
  // the default already set.
  EXPECT_FALSE(menu.SetDefaultItem(99));
  EXPECT_FALSE(menu.SetDefaultItem(5, TRUE));
  EXPECT_EQ(menu.GetDefaultItem(0), 11u);
  menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(driver.PopupMenus()[0], (std::vector<std::string>{"Open#11 default", "-", "Exit#12"}));
  // The same value that reports no default also clears it.
  ASSERT_TRUE(menu.SetDefaultItem(static_cast<UINT>(-1)));
  EXPECT_EQ(menu.GetDefaultItem(0), static_cast<UINT>(-1));
  owner.DestroyWindow();
}

// A worker's queue: refused before the worker made it, then the messages in
// the order they were posted, looked at without taking, and WM_QUIT ends
// the worker's loop.
TEST(TrayIconTest, MessagesPostedToAThreadArriveInOrder) {
  // Three hand-overs between the threads: the worker's id, the news that its queue exists, and the
  // messages it got.
  std::promise<DWORD> started;
  std::promise<void> queueMade;
  std::promise<std::vector<UINT>> received;
  std::thread worker([&] {
    started.set_value(GetCurrentThreadId());
    MSG message;
    // The first look makes the queue.
    EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
    // The main thread waits for this before it posts, because a post to a thread without a queue
    // fails.
    queueMade.set_value();
    std::vector<UINT> got;
    // GetMessage returns 0 for WM_QUIT, so the loop ends there and the quit itself is not in the
    // list.
    while (GetMessage(&message, nullptr, 0, 0)) {
      got.push_back(message.message);
      // The posts are numbered 1 and 2 in wParam, so each number must equal the count of messages
      // taken so far.
      EXPECT_EQ(message.wParam, static_cast<WPARAM>(got.size()));
    }
    received.set_value(got);
  });
  const DWORD id = started.get_future().get();
  queueMade.get_future().get();
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_FALSE(PostThreadMessage(id + 1000, WM_APP, 0, 0)) << "no such thread";
  ASSERT_TRUE(PostThreadMessage(id, WM_APP + 1, 1, 0));
  ASSERT_TRUE(PostThreadMessage(id, WM_APP + 2, 2, 0));
  // Without the quit the worker would stay in GetMessage and the join below would not return.
  ASSERT_TRUE(PostThreadMessage(id, WM_QUIT, 0, 0));
  EXPECT_EQ(received.get_future().get(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  worker.join();
}

// The peer hears what the screen must show: a top-level window given an
// owner or none (its task-bar button), and the window put in front.
class ChangeLog : public ui::Peer {
public:
  explicit ChangeLog(std::vector<std::string>& log) : m_log(log) {}
  // The title is read at the moment of the change, so a line such as "frame style" names the
  // window and what happened to it.
  void OnChange(CWnd& window, ui::Change change) override {
    CString text;
    window.GetWindowText(text);
    m_log.push_back(text.str() + " " + ui::ChangeName(change));
  }

private:
  std::vector<std::string>& m_log;
};

TEST(TrayIconTest, TheScreenHearsOfOwnersVisibilityAndTheWindowInFront) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  // Set before the windows are created, so that their peers all write to the one log.
  ui::Context::Get().SetPeerFactory(
      [&log](CWnd&, ui::WidgetKind) -> std::unique_ptr<ui::Peer> { return std::make_unique<ChangeLog>(log); });
  CWnd frame, owner, child;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  ASSERT_TRUE(frame.CreateEx(0, "", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  ASSERT_TRUE(child.CreateEx(0, "", "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &frame, 1));
  // Empties the log, runs one action and returns a copy of what it caused, so lines from creation
  // or earlier steps do not count.
  auto heard = [&](const std::function<void()>& act) {
    log.clear();
    act();
    return log;
  };
  using Log = std::vector<std::string>;
  EXPECT_EQ(heard([&] { frame.SetParent(&owner); }), Log{"frame style"});
  EXPECT_EQ(heard([&] { child.SetParent(&owner); child.SetParent(&frame); }), Log{}) << "a child's parent is no owner";
  // Hiding may tell the peer more than one thing, so the line is searched for instead of comparing
  // the whole log.
  const Log hidden = heard([&] { frame.ModifyStyle(WS_VISIBLE, 0); });
  EXPECT_NE(std::find(hidden.begin(), hidden.end(), "frame style"), hidden.end());
  EXPECT_FALSE(frame.IsWindowVisible());
  // The request is made on the child, but the line names its top-level window, although that one
  // is hidden at this point.
  EXPECT_EQ(heard([&] { child.SetForegroundWindow(); }), Log{"frame activate"});
  EXPECT_EQ(heard([&] { frame.SetParent(nullptr); }), Log{"frame style"});
  frame.ModifyStyle(0, WS_VISIBLE);
  EXPECT_TRUE(frame.IsWindowVisible());
  EXPECT_EQ(CWnd::GetForegroundWindow(), &frame) << "the child's top-level window";
  EXPECT_EQ(CWnd::GetActiveWindow(), &frame);
  // The factory refers to the local log, so it must be gone before the test returns.
  ui::Context::Get().SetPeerFactory(nullptr);
}

}  // namespace
