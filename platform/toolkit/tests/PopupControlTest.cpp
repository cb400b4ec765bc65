/*
 * Shows popup windows under the headless driver and checks their place, their states over time and
 * what they draw. Time moves only when a test advances the driver's clock, so each stage of a fade
 * can be checked at an exact moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/PopupControl.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

// SetPopupPos takes the bottom right corner, so adding half of 330 by 74 to a point centres the
// window there. The last point puts the top edge at 20 - 37 = -17: the window is not pushed back
// onto the screen.
TEST(PopupControlTest, PlacedByBottomRightCornerCentresOnPoint) {
  ui::test::Driver driver;
  const struct {
    int x, y;
  } points[] = {{400, 300}, {165, 37}, {1000, 20}};
  for (const auto& p : points) {
    CXTPPopupControl popup;
    popup.SetPopupSize(CSize(330, 74));
    popup.SetPopupPos(CPoint(p.x + 165, p.y + 37));
    ASSERT_TRUE(popup.Show());
    CRect w;
    popup.GetWindowRect(&w);
    EXPECT_EQ(w.CenterPoint(), CPoint(p.x, p.y));
    EXPECT_EQ(w.Size(), CSize(330, 74));
  }
}

TEST(PopupControlTest, FadesInStaysAndFadesOutOnTheClock) {
  ui::test::Driver driver;
  CXTPPopupControl popup;
  popup.SetTransparency(300);  // clamped
  EXPECT_EQ(popup.GetTransparency(), 255);
  popup.SetTransparency(200);
  popup.SetPopupAnimation(xtpPopupAnimationFade);
  popup.SetAnimateDelay(100);
  popup.SetShowDelay(512);
  popup.Show();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  driver.AdvanceClock(50);
  // Half of the fade time gives half of the final alpha: 200 * 50 / 100 = 100.
  EXPECT_EQ(popup.GetCurrentAlpha(), 100);
  driver.AdvanceClock(50);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  EXPECT_EQ(popup.GetCurrentAlpha(), 200);
  driver.AdvanceClock(512);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  // The hand over it brings it back.
  driver.MoveMouse(popup, CPoint(5, 5));
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  popup.Hide();
  driver.AdvanceClock(25);
  // Fading out counts down from the full 200: after a quarter of the time, 200 - 50 = 150 is left.
  EXPECT_EQ(popup.GetCurrentAlpha(), 150);
  driver.AdvanceClock(75);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  // Closed also means the window itself is gone, not merely hidden.
  EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}

TEST(PopupControlTest, ShownUntilHiddenAndItemsDrawInTheirRectangles) {
  ui::test::Driver driver;
  CXTPPopupControl popup;
  popup.SetPopupSize(CSize(330, 74));
  popup.SetAnimateDelay(0);
  // With -1 the popup never starts to collapse by itself; the long clock step below would end any
  // ordinary delay.
  popup.SetShowDelay(-1);
  popup.SetTheme(xtpPopupThemeOffice2003);
  CRect message(46, 20, 329, 54);
  CXTPPopupItem* item = popup.AddItem(new CXTPPopupItem(&message, "Please wait"));
  item->SetTextAlignment(DT_LEFT | DT_WORDBREAK);
  CRect done(46, 54, 329, 73);
  popup.AddItem(new CXTPPopupItem(&done, "Done"))->SetBold(TRUE);
  popup.Show();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  driver.AdvanceClock(100000);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(330, 74, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  popup.PaintTree(dc);
  dc.DeleteDC();
  int found = 0;
  for (const std::string& call : recording.calls) {
    // Requiring the match at position 0 ties the rectangle to the start of the call, and the blank
    // after it keeps 54 from matching a longer number. Both items must be found once each to reach
    // 2.
    if (call.find("DrawText 46,20,329,54 ") == 0 && call.find("\"Please wait\"") != std::string::npos) ++found;
    if (call.find("DrawText 46,54,329,73 ") == 0 && call.find("\"Done\"") != std::string::npos) ++found;
  }
  EXPECT_EQ(found, 2);
  popup.Hide();  // no animation: closes at once
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
}

}  // namespace
