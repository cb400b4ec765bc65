// The toolkit's status bar: panes by indicator, the key indicators, the
// message pane, margins, font and minimum height.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/toolkit/docking/StatusBar.h"
#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// Key toggle state lives outside the test's own objects. Resetting it in a destructor clears it
// even when an ASSERT leaves the test early, so later tests start with the keys off.
struct Toggles {
  ~Toggles() {
    for (int key : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) ui::SetKeyToggled(key, false);
  }
};

TEST(StatusBarTest, IndicatorsShowTheirTextWhileTheKeysToggleIsOn) {
  ui::test::Driver driver;
  Toggles toggles;
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
  CXTPStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE, 59393));
  // The position in this array is the pane index: the separator makes the message pane at 0, and
  // NUM lands at 2.
  static const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  ASSERT_TRUE(bar.SetIndicators(ids, 4));
  EXPECT_EQ(bar.GetPaneCount(), 4);
  EXPECT_EQ(bar.FindPane(ID_INDICATOR_NUM)->GetIndex(), 2);
  EXPECT_EQ(bar.FindPane(12345), nullptr);
  EXPECT_EQ(bar.GetPaneText(1), "");

  ui::SetKeyToggled(VK_CAPITAL, true);
  ui::SetKeyToggled(VK_SCROLL, true);
  frame.SetMessageText("Ready");
  // Indicator and message texts are brought up to date during idle processing, so each check of
  // them follows an Idle call.
  driver.Idle();
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
  EXPECT_EQ(bar.GetPaneText(1), "CAP");
  EXPECT_EQ(bar.GetPaneText(2), "");
  EXPECT_EQ(bar.GetPaneText(3), "SCRL");
  // A text the program puts in the message pane stays until the frame
  // has a new message.
  bar.SetPaneText(0, "Please wait while the file is loading... ");
  driver.Idle();
  EXPECT_EQ(bar.GetPaneText(0), "Please wait while the file is loading... ");
  frame.SetMessageText("Done");
  driver.Idle();
  EXPECT_EQ(bar.GetPaneText(0), "Done");
  ui::SetKeyToggled(VK_CAPITAL, false);
  driver.Idle();
  EXPECT_EQ(bar.GetPaneText(1), "");

  // Each indicator is as wide as its text with 5 pixels each side, laid
  // from the right edge; the message pane stretches over the rest.
  toolkit::TextMeasure measure;
  // The width comes from the indicator's full text even while its pane is blank: NUM is never
  // switched on here and CAP is off again by now, yet both keep their room.
  const int capWidth = measure.Line("CAP", toolkit::FontRole::Body).cx + 10;
  const int numWidth = measure.Line("NUM", toolkit::FontRole::Body).cx + 10;
  const int scrlWidth = measure.Line("SCRL", toolkit::FontRole::Body).cx + 10;
  const std::vector<CRect> boxes = bar.GetPaneRects();
  ASSERT_EQ(boxes.size(), 4u);
  // 640 is the frame's width. SCRL ends there, NUM and CAP sit to its left, and the message pane
  // takes what remains from 0.
  EXPECT_EQ(boxes[3].right, 640);
  EXPECT_EQ(boxes[3].Width(), scrlWidth);
  EXPECT_EQ(boxes[2].Width(), numWidth);
  EXPECT_EQ(boxes[1].Width(), capWidth);
  EXPECT_EQ(boxes[0], CRect(0, 0, 640 - capWidth - numWidth - scrlWidth, bar.GetRectInParent().Height()));
}

TEST(StatusBarTest, HeightIsTheFontsLineWithMarginsButNeverBelowTheMinimum) {
  ui::test::Driver driver;
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
  CXTPStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE, 59393));
  static const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
  ASSERT_TRUE(bar.SetIndicators(ids, 2));
  // The order is left, top, right, bottom, so top and bottom together add 2 pixels to the height.
  bar.GetPane(0)->SetMargins(8, 1, 2, 1);
  EXPECT_EQ(bar.GetPane(0)->GetMargins(), CRect(8, 1, 2, 1));
  CFont big;
  // A negative height asks for a character height of 30, without the internal leading. The full
  // line height is therefore read from the font's metrics below instead of being taken as 30.
  big.CreateFont(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "Liberation Sans");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
  // One pixel is enough, because the device context is used only to read metrics and nothing is
  // drawn.
  dc.SelectObject(&bitmap);
  CFont* old = dc.SelectObject(&big);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  // The font must be out of the device context before that is deleted, as the bar uses it further
  // down.
  dc.SelectObject(old);
  dc.DeleteDC();

  bar.SetMinHeight(22);
  EXPECT_EQ(bar.GetMinHeight(), 22);
  // A new minimum height applies at once, with no idle pass, unlike the font change below.
  EXPECT_EQ(bar.GetRectInParent().Height(), std::max(22, bar.CalcHeight()));
  bar.SetFont(&big);
  driver.Idle();  // the bar fits its font at idle
  // Line height, plus 1 and 1 for the top and bottom margins, plus 4 that the bar adds itself. A
  // line of 34 would give 40, which beats the minimum of 22.
  const int expected = static_cast<int>(metrics.tmHeight) + 2 + 4;
  EXPECT_EQ(bar.CalcHeight(), std::max(22, expected));
  EXPECT_EQ(bar.GetRectInParent(), CRect(0, 480 - bar.CalcHeight(), 640, 480));
  bar.SetMinHeight(80);
  // The bar stays on the frame's bottom edge and grows upwards: 480 - 80 = 400.
  EXPECT_EQ(bar.GetRectInParent(), CRect(0, 400, 640, 480));
}

}  // namespace
