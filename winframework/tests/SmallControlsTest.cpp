// The small owner-drawn controls: the missing-data map's cells and the grey
// list box's looks and selection answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/GrayListBox.h"
#include "winframework/colors/StandardColor.h"
#include "winframework/controls/MissingDataMap.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

// Gives the colour as "#RRGGBB", seven characters, the form in which the recorded drawing calls
// are compared below. A COLORREF holds red in its lowest byte, so printing the raw number would
// swap red and blue.
std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

class SmallControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  }
  void TearDown() override { parent.DestroyWindow(); }
  ui::test::Driver driver;
  ctltest::LogParent parent;
};

TEST_F(SmallControlsTest, TheMissingDataMapPaintsItsCellsOnWhite) {
  MissingDataMap map;
  ASSERT_TRUE(map.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 20));
  const COLORREF white = RGB(255, 255, 255), missing = RGB(255, 0, 255);
  const COLORREF present = StandardColor::GetColorGreen();
  {
    const ctltest::Picture plain(map);
    EXPECT_EQ(plain.At(0, 0), white);
    EXPECT_EQ(plain.At(75, 25), white);
  }
  // A 2 x 2 grid with the cell (2, 1): the rectangle from (50, 0), 51 x 51.
  std::list<CPoint> cells{CPoint(2, 1)};
  // Cells are given as column and row, counted from 1. Each is 100 / 2 = 50 pixels wide, so column
  // 2 starts at x = 50 and row 1 at y = 0. Without flags each listed cell counts as missing.
  map.SetData(2, 2, &cells, nullptr);
  EXPECT_EQ(map.GetCellCount(), 1);
  {
    const ctltest::Picture one(map);
    EXPECT_EQ(one.At(50, 0), missing);
    EXPECT_EQ(one.At(99, 50), missing);
    // The extra pixel makes the cell reach into the next row: y = 50 is still painted, y = 51 is
    // not.
    EXPECT_EQ(one.At(50, 50), missing);
    EXPECT_EQ(one.At(49, 0), white);
    EXPECT_EQ(one.At(50, 51), white);
  }
  // With flags, a false flag paints its cell green.
  std::list<CPoint> two{CPoint(1, 1), CPoint(2, 2)};
  // The flags run parallel to the list: (1, 1) is missing and (2, 2) is present. The cell (2, 1),
  // checked at (80, 10), is not listed and stays white.
  std::vector<bool> flags{true, false};
  map.SetData(2, 2, &two, &flags);
  const ctltest::Picture flagged(map);
  EXPECT_EQ(flagged.At(10, 10), missing);
  EXPECT_EQ(flagged.At(80, 80), present);
  EXPECT_EQ(flagged.At(80, 10), white);
  // The user's own missing-value colour shows at the next paint.
  StandardColor::SetMisVal(RGB(0, 0, 160));
  const COLORREF chosen = ctltest::Picture(map).At(10, 10);
  // The colour is shared by the whole program, so it is put back right after the picture is taken.
  StandardColor::SetMisVal(missing);
  EXPECT_EQ(chosen, RGB(0, 0, 160));
  // A grid without rows paints nothing.
  map.SetData(0, 2, &two, nullptr);
  EXPECT_EQ(ctltest::Picture(map).At(10, 10), white);
}

TEST_F(SmallControlsTest, GreyItemsReadAsUnavailable) {
  GrayListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, CRect(0, 0, 120, 100), &parent, 21));
  box.AddString("normal");
  box.AddString("grey", true);
  // Inserting at the front shifts the others: "first" is 0, "normal" 1 and "grey" 2. The grey flag
  // has to move along with its item.
  box.InsertString(0, "first");
  EXPECT_TRUE(box.IsGray(2));
  EXPECT_FALSE(box.IsGray(0));
  // An index with no item, such as -1, is answered as grey.
  EXPECT_TRUE(box.IsGray(-1));
  // The qualified call goes past GrayListBox to the base class, so the grey item really is
  // selected in the list.
  box.CListBox::SetSel(2, TRUE);
  box.CListBox::SetSel(1, TRUE);
  EXPECT_EQ(box.GetSel(2), 0) << "a selected grey item says it is not selected";
  EXPECT_GT(box.GetSel(1), 0);
  EXPECT_EQ(box.GetSelCount(), 2) << "but it still counts";
  const int h = GrayListBox::kItemHeight;
  const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
  struct Case {
    bool selectable;
    bool enabled;
    COLORREF greyBack;    // the selected grey item's background
    COLORREF normalBack;  // the selected normal item's background
    std::string greyText;
  } cases[] = {
      {false, true, window, highlight, Hex(GetSysColor(COLOR_GRAYTEXT))},
      {true, true, highlight, highlight, Hex(GetSysColor(COLOR_HIGHLIGHTTEXT))},
      {false, false, window, window, "#808080"},
  };
  for (const Case& c : cases) {
    box.SetGrayItemsSelectable(c.selectable);
    box.EnableWindow(c.enabled);
    const ctltest::Picture picture(box);
    // At x = 110 the pixel is near the right edge, away from the short text, and shows the
    // background. Item 2 begins at 2 * h.
    EXPECT_EQ(picture.At(110, 2 * h + 1), c.greyBack) << c.selectable << c.enabled;
    EXPECT_EQ(picture.At(110, 1 * h + 1), c.normalBack) << c.selectable << c.enabled;
    EXPECT_EQ(picture.At(110, 1), window);
    // The grey item is the third drawn: its text colour is the third set.
    const std::string calls = picture.Calls();
    std::size_t at = 0;
    // Each item sets its text colour and puts the old one back.
    for (int i = 0; i < 5; ++i) at = calls.find("SetTextColor ", at) + 1;
    // After the loop at is one past the start of the match, so at - 1 is its beginning. The 13
    // characters of "SetTextColor " are skipped and the seven of the colour compared.
    EXPECT_EQ(calls.substr(at - 1 + 13, 7), c.greyText) << c.selectable << c.enabled;
    EXPECT_EQ(box.GetSel(2), 0);
  }
  box.EnableWindow(TRUE);
}

TEST_F(SmallControlsTest, TheGreyListBoxRefusesItsDataWords) {
  GrayListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), &parent, 21));
  box.AddString("grey", true);
  std::vector<std::string> shown;
  for (int i = 0; i < 2; ++i)
    driver.ScriptModal(OvFrameworkIds::kCustomMessageBox, [&](CDialog& d) {
      CString text;
      d.GetDlgItem(CustomMessageBoxDlg::kMessageId)->GetWindowText(text);
      shown.emplace_back(text);
      driver.Click(d, IDOK);
    });
  EXPECT_EQ(box.GetItemData(0), 0u);
  // The call shows its message, returns 0 and stores nothing. The grey state is changed through
  // SetGray instead.
  EXPECT_EQ(box.SetItemData(0, 5), 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Internal error. Can not use GetItemData for GrayListBox objects.");
  EXPECT_EQ(shown[1], "Internal error. Can not use SetItemData for GrayListBox objects.");
  EXPECT_TRUE(box.IsGray(0)) << "the flag is untouched";
  box.SetGray(0, false);
  EXPECT_FALSE(box.IsGray(0));
}

}  // namespace
