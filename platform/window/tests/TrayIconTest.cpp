// Notification-area icons as a model, with a recording peer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/CCmdTarget.h"
#include "platform/window/TrayIcon.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kTrayMessage = 0x0400 + 77;

class TrayOwner : public CWnd {
public:
  std::vector<std::pair<WPARAM, LPARAM>> notifications;
  LRESULT OnTray(WPARAM w, LPARAM l) {
    notifications.emplace_back(w, l);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TrayOwner, CWnd)
ON_MESSAGE(kTrayMessage, &TrayOwner::OnTray)
END_MESSAGE_MAP()

class RecordingTray : public ui::TrayPeer {
public:
  std::vector<std::string> log;
  void Changed(DWORD message, const ui::TrayIcon& icon) override {
    log.push_back(std::to_string(message) + " " + std::to_string(icon.id) + " " + icon.tip + (icon.hidden ? " hidden" : ""));
  }
};

TEST(TrayIconTest, AddModifyClickAndDelete) {
  ui::test::Driver driver;
  RecordingTray peer;
  ui::TrayPeer* previous = ui::SetTrayPeer(&peer);
  TrayOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));

  NOTIFYICONDATA data;
  data.hWnd = owner.GetSafeHwnd();
  data.uID = 7;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  std::memset(data.szTip, 'x', sizeof data.szTip);  // no terminator: cut at 127
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));  // already there
  const ui::TrayIcon* icon = ui::FindTrayIcon(owner.GetSafeHwnd(), 7);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->tip, std::string(127, 'x'));

  data.uFlags = NIF_TIP;
  std::strcpy(data.szTip, "Fitting model");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  data.uFlags = NIF_STATE;
  data.dwState = data.dwStateMask = NIS_HIDDEN;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_TRUE(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->hidden);
  EXPECT_EQ(ui::FindTrayIcon(owner.GetSafeHwnd(), 7)->callbackMessage, kTrayMessage);  // untouched

  ASSERT_TRUE(ui::ClickTrayIcon(owner.GetSafeHwnd(), 7, WM_RBUTTONUP));
  driver.Idle();
  ASSERT_EQ(owner.notifications.size(), 1u);
  EXPECT_EQ(owner.notifications[0].first, 7u);
  EXPECT_EQ(owner.notifications[0].second, static_cast<LPARAM>(WM_RBUTTONUP));

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_FALSE(ui::ClickTrayIcon(owner.GetSafeHwnd(), 7, WM_RBUTTONUP));
  EXPECT_TRUE(ui::TrayIcons().empty());
  EXPECT_EQ(peer.log, (std::vector<std::string>{"0 7 " + std::string(127, 'x'), "1 7 Fitting model",
                                                 "1 7 Fitting model hidden", "2 7 Fitting model hidden"}));
  // A window that is not there gets no icon.
  data.hWnd = reinterpret_cast<HWND>(0x1234);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data));
  ui::SetTrayPeer(previous);
  owner.DestroyWindow();
}

}  // namespace
