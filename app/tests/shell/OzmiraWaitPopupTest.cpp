/*
 * Checks the popup shown during long operations over a visible main window. An OzmiraWaitPopup
 * object shows a message for the length of its scope; the popup control itself is shared, stays
 * current after the scope and can be fetched with GetCurrentWaitPopup. The tests hold that pointer
 * to see how the control changes when the scope ends, when another one starts, or when a message
 * box is up.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/headless/Driver.h"

namespace {

class OzmiraWaitPopupTest : public ::testing::Test {
protected:
  // The frame is created but not shown. Tests that expect a popup call ShowWindow first, and the
  // last test relies on the hidden state.
  void SetUp() override {
    app.SetRegistryKey("OzmiraWaitPopupTest");
    OvSetAppName("Ozmira");
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    frame->MoveWindow(100, 50, 800, 600);
    app.m_pMainWnd = frame;
  }
  void TearDown() override {
    // The popup stays current beyond its scope, so it is closed here before the frame it was shown
    // over is destroyed.
    if (auto popup = GetCurrentWaitPopup()) popup->Close();
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
  }
  // The message or the closing line is the last item, as item 0 is the picture. A popup without
  // items gives an empty string.
  static std::string LastLine(const CXTPPopupControl& popup) {
    return popup.GetItemCount() > 0 ? popup.GetItem(popup.GetItemCount() - 1)->GetCaption().str() : "";
  }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
};

TEST_F(OzmiraWaitPopupTest, AScopeShowsItsMessageCentredAndEndsWithDone) {
  frame->ShowWindow(SW_SHOW);
  // Declared outside the block, so the control can still be examined after the scope has ended.
  std::shared_ptr<OzmiraWaitPopupControl> popup;
  {
    OzmiraWaitPopup wait("Please wait while the template is applied");
    popup = GetCurrentWaitPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_NE(nullptr, popup->GetSafeHwnd());
    EXPECT_EQ("Please wait while the template is applied", LastLine(*popup));
    EXPECT_EQ(0, popup->GetAnimateDelay()) << "visible at once";
    CRect client;
    frame->GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    // The popup's rectangle is in screen coordinates, so the centre of the client area is
    // converted before the two are compared.
    frame->ClientToScreen(&centre);
    EXPECT_EQ(centre, popup->GetPopupRect().CenterPoint());
    EXPECT_EQ(CSize(330, 74), popup->GetPopupSize());
  }
  EXPECT_EQ("Done", LastLine(*popup));
  EXPECT_TRUE(popup->GetItem(popup->GetItemCount() - 1)->IsBold());
  EXPECT_EQ(xtpPopupAnimationFade, popup->GetPopupAnimation());
  // The finished popup stays for a shorter time than a quiet one, which keeps its message and gets
  // 512.
  EXPECT_EQ(256, popup->GetShowDelay());
}

TEST_F(OzmiraWaitPopupTest, QuietScopesEndWithoutDoneAndANewScopeReplacesThePopup) {
  frame->ShowWindow(SW_SHOW);
  std::shared_ptr<OzmiraWaitPopupControl> first;
  {
    // The second argument makes the scope quiet: its end adds no line, and the message remains the
    // last item.
    OzmiraWaitPopup wait("Importing", true);
    first = GetCurrentWaitPopup();
  }
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("Importing", LastLine(*first));
  EXPECT_EQ(512, first->GetShowDelay());
  {
    OzmiraWaitPopup wait("Filtering");
    EXPECT_NE(first, GetCurrentWaitPopup());
    EXPECT_EQ(nullptr, first->GetSafeHwnd()) << "one popup window at a time";
  }
  // A scope without a message shows nothing but finishes what is left.
  const std::shared_ptr<OzmiraWaitPopupControl> second = GetCurrentWaitPopup();
  // Counted after the scope of this popup has already ended, so the increase by one comes from the
  // empty scope alone.
  const int lines = second->GetItemCount();
  { OzmiraWaitPopup wait(nullptr); }
  EXPECT_EQ(second, GetCurrentWaitPopup());
  EXPECT_EQ(lines + 1, second->GetItemCount());
}

// A question asked under the popup (the import's "exclude this
// observation") is not covered by it: the popup goes while the box is up,
// nested boxes included, and comes back after the last one unless the
// operation ended meanwhile.
TEST_F(OzmiraWaitPopupTest, APopupStepsAsideWhileABoxIsUp) {
  frame->ShowWindow(SW_SHOW);
  {
    OzmiraWaitPopup wait("Please wait while the prediction set is being imported. ");
    const std::shared_ptr<OzmiraWaitPopupControl> popup = GetCurrentWaitPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->IsWindowVisible());
    // The calls nest like a counter: two with false need two with true. After false, false, true
    // one box is still open, and only the last true shows the popup again.
    SetWaitPopupShownBesideBoxes(false);
    EXPECT_FALSE(popup->IsWindowVisible());
    SetWaitPopupShownBesideBoxes(false);
    SetWaitPopupShownBesideBoxes(true);
    EXPECT_FALSE(popup->IsWindowVisible()) << "the outer box is still up";
    SetWaitPopupShownBesideBoxes(true);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup, GetCurrentWaitPopup());
  }
  // A popup that finished while the box was up is not brought back.
  std::shared_ptr<OzmiraWaitPopupControl> ended;
  {
    OzmiraWaitPopup wait("Please wait");
    ended = GetCurrentWaitPopup();
    // The scope ends before the matching true arrives, so that call finds an operation already
    // finished.
    SetWaitPopupShownBesideBoxes(false);
  }
  SetWaitPopupShownBesideBoxes(true);
  ASSERT_NE(nullptr, ended);
  EXPECT_NE(xtpPopupStateShow, ended->GetPopupState());
  // Without a popup the calls do nothing.
  ended->Close();
  // Still called as a pair, so that the nesting is even again when the test ends.
  SetWaitPopupShownBesideBoxes(false);
  SetWaitPopupShownBesideBoxes(true);
}

// Left of the message the popup shows its picture (the program's bitmap
// 104, 32 pixels square) in the square at 6, 21: painted, the square is
// no longer the popup's light background.
TEST_F(OzmiraWaitPopupTest, ThePictureBesideTheMessageIsPainted) {
  frame->ShowWindow(SW_SHOW);
  OzmiraWaitPopup wait("Please wait while the template is applied");
  const std::shared_ptr<OzmiraWaitPopupControl> popup = GetCurrentWaitPopup();
  ASSERT_NE(nullptr, popup);
  ASSERT_GT(popup->GetItemCount(), 0);
  CXTPPopupItem* picture = popup->GetItem(0);
  // The square runs from 6 to 38 and from 21 to 53, right and bottom edges excluded, which makes
  // 32 by 32.
  EXPECT_EQ(CRect(6, 21, 38, 53), picture->GetRect());
  ASSERT_NE(nullptr, picture->GetIcon());
  SIZE size{};
  ASSERT_TRUE(OvGetIconSize(picture->GetIcon(), &size));
  EXPECT_EQ(32, size.cx);
  EXPECT_EQ(32, size.cy);

  CBitmap bitmap;
  bitmap.CreateBitmap(OzmiraWaitPopupControl::kWidth, OzmiraWaitPopupControl::kHeight, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // A new memory context has only a one-pixel bitmap, so nothing could be read back without this.
  // The bitmap is declared before dc and therefore outlives it.
  dc.SelectObject(&bitmap);
  const CRect whole(0, 0, OzmiraWaitPopupControl::kWidth, OzmiraWaitPopupControl::kHeight);
  // The background is painted alone first and tested at 22, 37, the middle of the square. Any
  // later difference is then due to the picture.
  popup->GetPaintManager()->DrawBackground(dc, *popup, whole);
  const COLORREF background = RGB(242, 249, 255);
  ASSERT_EQ(background, dc.GetPixel(22, 37) & 0xFFFFFF);
  picture->Draw(dc);
  int changed = 0;
  for (int y = 21; y < 53; ++y)
    for (int x = 6; x < 38; ++x) changed += (dc.GetPixel(x, y) & 0xFFFFFF) != background ? 1 : 0;
  // More than 512 of the 1024 pixels must differ, which leaves room for transparent parts of the
  // picture.
  EXPECT_GT(changed, 32 * 32 / 2) << "the picture covers its square";
  EXPECT_EQ(background, dc.GetPixel(42, 37) & 0xFFFFFF) << "and nothing beside it";
}

TEST_F(OzmiraWaitPopupTest, WithoutAVisibleMainWindowNothingIsShown) {
  // Compared with the earlier pointer rather than with null, so the test doesn't depend on whether
  // a popup was already current.
  const std::shared_ptr<OzmiraWaitPopupControl> before = GetCurrentWaitPopup();
  { OzmiraWaitPopup wait("Please wait"); }
  EXPECT_EQ(before, GetCurrentWaitPopup());
}

}  // namespace
