/*
 * Exercises the colour popup, the threshold slider and the markup label on a ribbon frame without
 * a real screen. The first test follows a pick from the control through command routing to the
 * frame, which notes the id together with the control's value. The second lays the popup out once
 * and uses that same layout for drawing and for hit testing, so a cell must be painted and found
 * at one and the same point. The last needs no frame at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/toolkit/tests/RibbonFrameTestFixture.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

using namespace ribbontest;

// A frame whose text-colour button records the colour it was given.
class ColourFrame : public MainFrame {
public:
  std::vector<std::pair<int, COLORREF>> picked;
  CXTPControlColorSelector* selector = nullptr;
  CXTPControlSlider* slider = nullptr;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    // A null info means the command is really being run. With info set the caller asks only
    // whether a handler exists, so the branch below answers TRUE without recording anything.
    if (code == static_cast<int>(CN_COMMAND) && info == nullptr && (id == 1025 || id == 9948 || id == 1030)) {
      // The second half of the pair holds a slider position as well as a colour: {1030, 12} means
      // position 12.
      picked.emplace_back(static_cast<int>(id), id == 1025 ? selector->GetColor() : id == 1030 ? slider->GetPos() : 0);
      return TRUE;
    }
    if (code == static_cast<int>(CN_COMMAND) && (id == 1025 || id == 9948 || id == 1030)) return TRUE;
    return MainFrame::OnCmdMsg(id, code, extra, info);
  }
};

TEST(CommandBarControlsTest, ColourPopupSelectorAndSliderExecuteWithTheirValues) {
  ui::test::Driver driver;
  ColourFrame frame;
  ASSERT_TRUE(frame.Build());
  CXTPRibbonGroup* font = frame.ribbon->FindGroup(kGroupFont);
  auto* colour = new CXTPControlPopupColor;
  font->Add(colour, 29323, "Text color");
  CXTPPopupToolBar* popup = CXTPPopupToolBar::CreatePopupToolBar(frame.GetCommandBars());
  auto* automatic = new CXTPControlButtonColor;
  automatic->SetColor(RGB(0, 0, 0));
  popup->GetControls()->Add(automatic, XTP_IDS_AUTOMATIC, "Automatic");
  frame.selector = new CXTPControlColorSelector;
  popup->GetControls()->Add(frame.selector, 1025);
  popup->SetTearOffPopup("Text Color", 1025, 250);
  colour->SetCommandBar(popup);
  // Gives up the creator's reference. The popup and its selector are still used below, so from
  // here on they live by the reference that colour holds.
  popup->InternalRelease();
  frame.slider = new CXTPControlSlider;
  frame.slider->SetRange(10, 20);
  font->Add(frame.slider, 1030, "Threshold");
  driver.Idle();

  // The grid's colours in order; a pick beyond them is refused.
  ASSERT_EQ(CXTPControlColorSelector::StandardColors().size(), 40u);
  // Entries count from 0, so 13 is the fourteenth colour, 39 the last, and 40 the first one
  // refused.
  EXPECT_TRUE(frame.selector->ChooseEntry(13));
  EXPECT_EQ(frame.selector->GetColor(), RGB(0, 0, 255));
  EXPECT_FALSE(frame.selector->ChooseEntry(40));
  // The slider keeps its range; the driver's pick is a position.
  EXPECT_FALSE(driver.ChooseItem(*frame.ribbon, 1030, 25));
  EXPECT_TRUE(driver.ChooseItem(*frame.ribbon, 1030, 12));
  // 99 is pulled back to the top of the range, 20. Moving the slider from code must not send a
  // command: the record below holds only the two accepted picks, with no trace of 40, 25 or 99.
  frame.slider->SetPos(99);
  EXPECT_EQ(frame.slider->GetPos(), 20);
  EXPECT_EQ(frame.picked, (std::vector<std::pair<int, COLORREF>>{{1025, RGB(0, 0, 255)}, {1030, 12}}));
  // A clone keeps the colour and the popup.
  colour->SetColor(RGB(255, 0, 0));
  CXTPControl* copy = colour->Clone();
  auto* sameColour = dynamic_cast<CXTPControlPopupColor*>(copy);
  ASSERT_NE(sameColour, nullptr);
  EXPECT_EQ(sameColour->GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(sameColour->GetCommandBar(), colour->GetCommandBar());
  // The clone was not added to any control list, so the test itself must release it.
  copy->InternalRelease();
  frame.DestroyWindow();
}

// The text-colour popup as the screen shows it: the automatic colour's row,
// the grid and "More Colors..." stacked, each with a size; every cell drawn
// in its own colour and found again at its own place; the rows found at
// theirs, and nothing between the grid's cells or below the popup.
TEST(CommandBarControlsTest, TheColourPopupLaysOutDrawsAndFindsItsControls) {
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  CXTPPopupToolBar* popup = CXTPPopupToolBar::CreatePopupToolBar(frame.GetCommandBars());
  auto* automatic = new CXTPControlButtonColor;
  automatic->SetColor(RGB(0, 0, 0));
  popup->GetControls()->Add(automatic, 9948, "Automatic");
  auto* grid = new CXTPControlColorSelector;
  popup->GetControls()->Add(grid, 1025);
  auto* more = new CXTPControlButtonColor;
  more->SetShowColor(FALSE);
  popup->GetControls()->Add(more, 9949, "More Colors...");
  // A hidden control takes no place.
  CXTPControl* hidden = popup->GetControls()->Add(new CXTPControlButtonColor, 9950, "Hidden");
  hidden->SetVisible(FALSE);
  ASSERT_TRUE(XTPIsColorPopup(*popup));

  const XTPColorPopupLayout layout = XTPLayoutColorPopup(*popup);
  ASSERT_EQ(layout.places.size(), 3u);
  EXPECT_EQ(layout.places[0].control, automatic);
  EXPECT_EQ(layout.places[1].control, grid);
  EXPECT_EQ(layout.places[2].control, more);
  // Each row must begin exactly where the one before ended, which rules out gaps and overlaps; the
  // last bottom is then the popup's full height.
  int top = 0;
  for (const XTPColorPopupLayout::Place& place : layout.places) {
    EXPECT_EQ(place.rect.top, top);
    EXPECT_GT(place.rect.Height(), 0);
    EXPECT_EQ(place.rect.Width(), layout.size.cx);
    top = place.rect.bottom;
  }
  EXPECT_EQ(layout.size.cy, top);
  EXPECT_GE(layout.size.cx, CXTPControlColorSelector::kColumns * CXTPControlColorSelector::kCellSize);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, layout.size.cx, layout.size.cy));
  // The earlier bitmap is kept so that it can be selected back before picture is destroyed; GDI
  // does not delete a bitmap that is still selected into a device context.
  CBitmap* old = dc.SelectObject(&picture);
  XTPDrawColorPopup(dc, layout, XTPColorPopupHit{});
  const CRect gridPlace = layout.places[1].rect;
  const std::vector<COLORREF>& colours = CXTPControlColorSelector::StandardColors();
  for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
    SCOPED_TRACE(i);
    const CRect cell = CXTPControlColorSelector::GetCellRect(i);
    // Cell rectangles are relative to the grid, so the grid's own place is added. A cell from 10
    // to 20 in a grid whose left edge is 5 has its centre at 5 + 15 = 20.
    const CPoint centre(gridPlace.left + (cell.left + cell.right) / 2, gridPlace.top + (cell.top + cell.bottom) / 2);
    EXPECT_EQ(dc.GetPixel(centre.x, centre.y), colours[static_cast<std::size_t>(i)]);
    const XTPColorPopupHit hit = XTPHitColorPopup(layout, centre);
    EXPECT_EQ(hit.control, grid);
    EXPECT_EQ(hit.cell, i);
  }
  // The automatic colour's square shows its colour; "More Colors..." has none.
  const CRect automaticRow = layout.places[0].rect, moreRow = layout.places[2].rect;
  // Both rows are probed 11 pixels from the left, where the colour square sits; the second reads
  // white because SetShowColor(FALSE) left the square out.
  EXPECT_EQ(dc.GetPixel(automaticRow.left + 11, automaticRow.CenterPoint().y), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(moreRow.left + 11, moreRow.CenterPoint().y), RGB(255, 255, 255));
  dc.SelectObject(old);

  EXPECT_EQ(XTPHitColorPopup(layout, automaticRow.CenterPoint()).control, automatic);
  // A row that is not the grid has no cells, which the hit reports as -1.
  EXPECT_EQ(XTPHitColorPopup(layout, automaticRow.CenterPoint()).cell, -1);
  EXPECT_EQ(XTPHitColorPopup(layout, moreRow.CenterPoint()).control, more);
  // This point is inside the grid's place but in the margin left of its first cell, so being
  // within the row is not enough for a hit.
  EXPECT_EQ(XTPHitColorPopup(layout, CPoint(1, gridPlace.top + 1)).control, nullptr);
  EXPECT_EQ(XTPHitColorPopup(layout, CPoint(1, layout.size.cy + 5)).control, nullptr);

  // Without a grid the popup is no colour popup.
  grid->SetVisible(FALSE);
  EXPECT_FALSE(XTPIsColorPopup(*popup));
  // Released last, since layout keeps plain pointers to the popup's controls.
  popup->InternalRelease();
  frame.DestroyWindow();
}

TEST(CommandBarControlsTest, MarkupLabelsShowTheirTextAndKeepBadMarkupAsGiven) {
  CXTPControlMarkupLabel label;
  label.SetCaption("<TextBlock><Bold>Save as</Bold> a template</TextBlock>");
  EXPECT_TRUE(label.IsMarkupValid());
  EXPECT_EQ(label.GetCaption(), "Save as a template");
  // Bold is still open when TextBlock ends, so the markup does not parse and the caption stays the
  // whole text, tags included.
  label.SetCaption("<TextBlock><Bold>unclosed</TextBlock>");
  EXPECT_FALSE(label.IsMarkupValid());
  EXPECT_EQ(label.GetCaption(), "<TextBlock><Bold>unclosed</TextBlock>");
}

}  // namespace
