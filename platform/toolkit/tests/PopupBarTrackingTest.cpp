// Popup bars that are windows of their own: the tracking mode, the place at
// the tracking point, the loop that runs them and what they answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

// A windowed popup that logs its opening and its tracking changes.
class WindowPopup : public CXTPPopupBar {
public:
  BOOL IsWindowedPopup() const override { return TRUE; }
  BOOL SetTrackingMode(int mode, BOOL selectFirst, BOOL keyboard) override {
    const BOOL changed = CXTPPopupBar::SetTrackingMode(mode, selectFirst, keyboard);
    log.push_back(std::string(mode ? "on" : "off") + (changed ? "" : " (unchanged)"));
    return changed;
  }
  std::vector<std::string> log;
};

class PopupBarTrackingTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner.CreateEx(0, "", "owner", WS_POPUP | WS_VISIBLE, CRect(50, 60, 650, 560), nullptr, 0);
    popup.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 120, 80), &owner, 0);
  }
  void TearDown() override {
    XTPSetPopupWindowTracker(nullptr);
    popup.DestroyWindow();
    owner.DestroyWindow();
  }
  ui::test::Driver driver;
  CWnd owner;
  WindowPopup popup;
};

TEST_F(PopupBarTrackingTest, TheWindowOpensAtTheScreenPointAndAnswersTheEndingResult) {
  struct Case {
    const char* what;
    UINT flags;
    int endWith;  // -1: Escape, 0: the loop gives up, else EndTracking's result
    UINT answer;
  } cases[] = {
      {"a result", TPM_RETURNCMD, 42, 42},
      {"escape", TPM_RETURNCMD, -1, 0},
      {"the loop gives up", TPM_RETURNCMD, 0, 0},
  };
  for (const Case& c : cases) {
    popup.log.clear();
    CRect shown;
    bool visible = false;
    bool forResult = false;
    XTPSetPopupWindowTracker([&](CXTPPopupBar& p) {
      p.GetWindowRect(&shown);
      visible = p.IsWindowVisible() != FALSE;
      forResult = p.IsTrackingForResult() != FALSE;
      if (c.endWith > 0) p.EndTracking(static_cast<UINT>(c.endWith));
      if (c.endWith < 0) {
        EXPECT_TRUE(p.OnHookKeyDown(VK_ESCAPE, 0));
      }
    });
    EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&popup, c.flags, 300, 200, &owner), c.answer) << c.what;
    EXPECT_EQ(shown, CRect(300, 200, 420, 280)) << c.what;
    EXPECT_TRUE(visible) << c.what;
    EXPECT_TRUE(forResult) << c.what;
    // Tracking ends once, and the window is hidden afterwards.
    EXPECT_EQ(popup.log, (std::vector<std::string>{"on", "off"})) << c.what;
    EXPECT_FALSE(popup.IsTrackingMode()) << c.what;
    EXPECT_FALSE(popup.IsWindowVisible()) << c.what;
  }
}

// Keys reach the frame, not the popup (it takes no focus): the frame hands
// them to the tracked popup first, so Escape closes it, and other keys go
// on as before. A nested popup is the one that gets them.
TEST_F(PopupBarTrackingTest, TheFrameHandsEscapeToTheTrackedPopup) {
  CXTPMDIFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
  ASSERT_TRUE(frame.InitCommandBars());
  WindowPopup inner;
  inner.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 60, 40), &owner, 0);
  EXPECT_EQ(CXTPPopupBar::GetTrackedPopup(), nullptr);
  auto key = [&](UINT vk) {
    MSG message{};
    message.hwnd = frame.GetSafeHwnd();
    message.message = WM_KEYDOWN;
    message.wParam = vk;
    message.lParam = 1;
    return frame.PreTranslateMessage(&message);
  };
  bool innerClosed = false, outerClosed = false;
  XTPSetPopupWindowTracker([&](CXTPPopupBar& p) {
    if (&p == &popup) {
      EXPECT_EQ(CXTPPopupBar::GetTrackedPopup(), &popup);
      EXPECT_FALSE(key(VK_RETURN));
      EXPECT_TRUE(popup.IsTrackingMode());
      // A popup opened from it: Escape closes that one first.
      CXTPCommandBars::TrackPopupMenu(&inner, TPM_RETURNCMD, 10, 10, &owner);
      EXPECT_TRUE(popup.IsTrackingMode());
      EXPECT_EQ(CXTPPopupBar::GetTrackedPopup(), &popup);
      EXPECT_TRUE(key(VK_ESCAPE));
      outerClosed = !popup.IsTrackingMode();
    } else {
      EXPECT_EQ(CXTPPopupBar::GetTrackedPopup(), &inner);
      EXPECT_TRUE(key(VK_ESCAPE));
      innerClosed = !inner.IsTrackingMode();
    }
  });
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&popup, TPM_RETURNCMD, 300, 200, &owner), 0u);
  EXPECT_TRUE(innerClosed);
  EXPECT_TRUE(outerClosed);
  EXPECT_EQ(CXTPPopupBar::GetTrackedPopup(), nullptr);
  EXPECT_FALSE(key(VK_ESCAPE));
  XTPSetPopupWindowTracker(nullptr);
  inner.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(PopupBarTrackingTest, TrackingModeChangesOnlyOnceAndOtherKeysAreNotTaken) {
  EXPECT_TRUE(popup.SetTrackingMode(TRUE, FALSE, FALSE));
  EXPECT_FALSE(popup.SetTrackingMode(TRUE, FALSE, FALSE));
  EXPECT_FALSE(popup.OnHookKeyDown(VK_RETURN, 0));
  EXPECT_TRUE(popup.IsTrackingMode());
  EXPECT_TRUE(popup.SetTrackingMode(FALSE, FALSE, FALSE));
  EXPECT_FALSE(popup.SetTrackingMode(FALSE, FALSE, FALSE));
  // Escape outside a tracking is not taken.
  EXPECT_FALSE(popup.OnHookKeyDown(VK_ESCAPE, 0));
}

TEST_F(PopupBarTrackingTest, WithoutATrackerTheHeadlessLoopClosesThePopupWithoutAChoice) {
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&popup, TPM_RETURNCMD, 10, 10, &owner), 0u);
  EXPECT_FALSE(popup.IsTrackingMode());
}

TEST_F(PopupBarTrackingTest, APopupWithoutAWindowIsNotTracked) {
  WindowPopup bare;
  bool ran = false;
  XTPSetPopupWindowTracker([&](CXTPPopupBar&) { ran = true; });
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(&bare, TPM_RETURNCMD, 10, 10, &owner), 0u);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(bare.IsTrackingMode());
}

}  // namespace
