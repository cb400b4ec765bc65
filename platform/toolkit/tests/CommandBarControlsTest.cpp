#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/toolkit/tests/RibbonFrameTestFixture.h"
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
    if (code == static_cast<int>(CN_COMMAND) && info == nullptr && (id == 1025 || id == 9948 || id == 1030)) {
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
  popup->InternalRelease();
  frame.slider = new CXTPControlSlider;
  frame.slider->SetRange(10, 20);
  font->Add(frame.slider, 1030, "Threshold");
  driver.Idle();

  // The grid's colours in order; a pick beyond them is refused.
  ASSERT_EQ(CXTPControlColorSelector::StandardColors().size(), 40u);
  EXPECT_TRUE(frame.selector->ChooseEntry(13));
  EXPECT_EQ(frame.selector->GetColor(), RGB(0, 0, 255));
  EXPECT_FALSE(frame.selector->ChooseEntry(40));
  // The slider keeps its range; the driver's pick is a position.
  EXPECT_FALSE(driver.ChooseItem(*frame.ribbon, 1030, 25));
  EXPECT_TRUE(driver.ChooseItem(*frame.ribbon, 1030, 12));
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
  copy->InternalRelease();
  frame.DestroyWindow();
}

TEST(CommandBarControlsTest, MarkupLabelsShowTheirTextAndKeepBadMarkupAsGiven) {
  CXTPControlMarkupLabel label;
  label.SetCaption("<TextBlock><Bold>Save as</Bold> a template</TextBlock>");
  EXPECT_TRUE(label.IsMarkupValid());
  EXPECT_EQ(label.GetCaption(), "Save as a template");
  label.SetCaption("<TextBlock><Bold>unclosed</TextBlock>");
  EXPECT_FALSE(label.IsMarkupValid());
  EXPECT_EQ(label.GetCaption(), "<TextBlock><Bold>unclosed</TextBlock>");
}

}  // namespace
