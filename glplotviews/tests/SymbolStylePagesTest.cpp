// The symbol, region and highlight style pages with their GL preview, the
// marking-colour page, and the handlers behind them, driven inside the
// settings dialog: pages edit working copies only, undecided values stay
// undecided, refused numbers leave the styles alone, Apply keeps the plot's
// style scale, and the handlers follow the style set.
#include <gtest/gtest.h>

#include "glplotviews/tests/PageRules.h"

#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/base/OvRGB.h"
#include "glplot/styles/DataToStyleMapper.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/tests/ViewTestSupport.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/symbols/ColorHandler.h"
#include "glplotviews/symbols/MarkingColorPage.h"
#include "glplotviews/symbols/SymbolStyleControl.h"
#include "glplotviews/symbols/SymbolStyleHandlers.h"
#include "glplotviews/symbols/SymbolStylePage.h"
#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

using OvPlot::SymbolStyle;
using OvPlot::SymbolStylePage;
using OvPlot::GetHighlightStylePage;
using OvPlot::GetRegionStylePage;
using OvPlot::GetSymbolStylePage;
using StylePtr = boost::shared_ptr<SymbolStyle>;

// A mapper that counts how often its marking colours were set (each set
// clears every cached look first).
class SsRecordingMapper : public OvPlot::DataToStyleMapper {
public:
  // Calls with a value other than 7 are ignored. For the counted ones it also notes the second
  // marking colour at that moment, with 0 when there are fewer than two colours, which shows
  // whether the clearing ran before or after the new colour was stored.
  void ClearStyles(int types) override {
    if (types != 7) return;
    ++clears;
    secondColourAtClear.push_back(NumberOfMarkingColors() > 1 ? GetMarkedColor(1) : 0u);
  }
  std::vector<unsigned> secondColourAtClear;
  unsigned GetObjectColor(unsigned) const override { return 0; }
  const OvPlot::GLObject& GetGLObject(unsigned) const override { return object; }
  StylePtr GetDefaultStyle(unsigned) const override { return StylePtr(); }
  StylesHolder& GetStylesHolder(unsigned) const override { return holder; }
  int clears = 0;
  OvPlot::GLCachedObject object;
  // Mutable because the const GetStylesHolder has to return a reference that can be modified.
  mutable StylesHolder holder;
};

// Registers its handlers in vector order and prefers the first one. The vector must be filled
// before the dialog asks for the preferred handler, since front() needs an element.
struct SsView : OvPropertyHandlerAdder {
  std::vector<std::pair<std::string, std::shared_ptr<OvPlot::OvSettingsHandler>>> handlers;
  void AddProperties(OvSettingsDialog* dialog) override {
    for (auto& [t, h] : handlers) dialog->AddSettingsHandler(t.c_str(), h);
  }
  std::string GetPreferredActiveHandler() override { return handlers.front().first; }
};

// Returns an empty string when no tip is up, so a table row with an empty tip text expects that
// nothing was reported.
std::string SsLastTip() {
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  return tip ? std::string(tip->GetBodyText()) : std::string();
}

// Builds a filled symbol. The size goes into the style and into its default symbol object alike,
// so both start out equal.
StylePtr SsStyle(unsigned color, OvPlot::SymbolStyleFactory::DefaultSymbolStyle shape, float size = 1.0f) {
  StylePtr s(new SymbolStyle);
  s->SetColor(color);
  s->SetSize(size);
  s->SetDefaultSymbolObject(shape, OvPlot::SymbolDrawStyleEnum::Fill, size);
  return s;
}

// One symbol handler with two styles and one region handler without any, shown together in a
// dialog. The handlers edit working copies; the style sets here play the plot's live data.
struct SymbolPagesFixture : ::testing::Test {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  boost::shared_ptr<OvPlot::Plot3DStyles> styles{new OvPlot::Plot3DStyles};
  boost::shared_ptr<OvPlot::Plot3DStyles> regions{new OvPlot::Plot3DStyles};
  std::shared_ptr<OvPlot::SymbolStyleParentHandler> symbols = std::make_shared<OvPlot::SymbolStyleParentHandler>();
  std::shared_ptr<OvPlot::RegionStyleParentHandler> regionHandler =
      std::make_shared<OvPlot::RegionStyleParentHandler>();
  SsView view;
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();

  void SetUp() override {
    UseOffScreenGL();
      styles->AddStyle(SsStyle(0xFF0000, OvPlot::SymbolStyleFactory::Cube), "a");
    styles->AddStyle(SsStyle(0x0000FF, OvPlot::SymbolStyleFactory::Sphere), "b");
    // The handler makes its working copies from the styles present at this point. A test that
    // changes a live style directly calls ReloadStyles afterwards to get the change into the
    // copies.
    symbols->SetStyles(styles, &helper);
    regionHandler->SetStyles(regions, &helper);
    view.handlers = {{"Symbols", symbols}, {"Regions", regionHandler}};
    // The message tip is shared by the whole program, so one left by an earlier test would be
    // mistaken for a message of this one.
    InfoTipWnd::DestroyMessageTip();
  }
  void TearDown() override {
    dialog->ClearPropertiesHandler();
    dialog.reset();
    InfoTipWnd::DestroyMessageTip();
  }
  // The page is a shared object reached through a global function, not a member of the fixture;
  // the dialog decides when it has a window.
  SymbolStylePage& Page() { return *GetSymbolStylePage(); }
  // Lists two levels of the tree and indents children by two spaces, so a single comparison covers
  // texts, order and nesting.
  std::vector<std::string> TreeTexts() {
    std::vector<std::string> texts;
    auto& tree = dialog->GetTree();
    // TVGN_NEXT steps from sibling to sibling; the inner loop visits the children.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextItem(item, TVGN_NEXT)) {
      texts.push_back(std::string(tree.GetItemText(item)));
      for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
        texts.push_back("  " + std::string(tree.GetItemText(c)));
    }
    return texts;
  }
};

}  // namespace

TEST_F(SymbolPagesFixture, UntitledStylesAreNumberedAndSelectionPairsFindThem) {
  // The names "a" and "b" given to AddStyle are not titles. A style without a title is shown by
  // its position, counted from 1.
  EXPECT_EQ(symbols->NumSettingsHandlers(), 2u);
  EXPECT_EQ(symbols->GetHandlerString(0), "Symbol 1");
  EXPECT_EQ(symbols->GetHandlerString(1), "Symbol 2");
  regions->AddStyle(SsStyle(0x00FF00, OvPlot::SymbolStyleFactory::Cube), "r");
  EXPECT_EQ(regionHandler->GetHandlerString(0), "Region 1");
  struct Case {
    // Text and index must both fit, except that -1 matches by text alone. {"Symbol 2", 1} finds
    // the blue style, {"Symbol 2", 0} finds nothing because index 0 is Symbol 1, and {"Symbol 3",
    // -1} finds nothing because no style has that text.
    SubHandlerList selection;
    std::vector<unsigned> colours;
  } cases[] = {
      {{{"Symbol 2", 1}}, {0x0000FF}},
      {{{"Symbol 2", 0}}, {}},
      {{{"Symbol 2", -1}}, {0x0000FF}},
      {{{"Symbol 1", -1}, {"Symbol 2", 1}}, {0xFF0000, 0x0000FF}},
      {{{"Symbol 3", -1}}, {}},
  };
  for (const Case& c : cases) {
    SymbolStyleList live, working;
    // The two lists are filled in step, so live[i] and working[i] belong to the same style.
    symbols->GetSelectedStyles(c.selection, live, working);
    ASSERT_EQ(live.size(), c.colours.size());
    ASSERT_EQ(working.size(), c.colours.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
      EXPECT_EQ(live[i]->GetColor(), c.colours[i]);
      EXPECT_NE(working[i], live[i]);  // a working copy, never the live style
      EXPECT_EQ(working[i]->GetColor(), c.colours[i]);
    }
  }
}

TEST_F(SymbolPagesFixture, TwoDifferentStylesShowNoCommonColourAndKeepTheirOwn) {
  // Wireframes: the line style list is enabled only for them.
  for (unsigned i = 0; i < styles->size(); ++i)
    styles->GetStyleIndex(i)->SetSymbolDrawStyle(OvPlot::SymbolDrawStyleEnum::Wireframe);
  // The working copies were made in SetUp, before the styles became wireframes, so they have to be
  // taken again.
  symbols->ReloadStyles();
  dialog->ShowDialog(&view, "Symbols");
  ASSERT_TRUE(Page().GetSafeHwnd());
  EXPECT_EQ(Page().GetWorkingStyles().size(), 2u);
  EXPECT_TRUE(Page().GetDlgItem(IDC_SYMBOL_LINE_STYLE)->IsWindowEnabled());
  EXPECT_STREQ(Page().GetColourButton().GetDefaultText(), "No Color");
  // With differing colours the button holds 0xFF000000, a value outside the 24-bit colours, so it
  // cannot be confused with black, which is 0.
  EXPECT_EQ(Page().GetColourButton().GetColor(), 0xFF000000u);
  // A selection of -1 means that no entry is chosen, because a cube and a sphere have no shape in
  // common.
  EXPECT_EQ(driver.Get<CComboBox>(Page(), IDC_SYMBOL_SHAPE).GetCurSel(), -1);
  ASSERT_NE(Page().GetPreview(), nullptr);
  EXPECT_FALSE(Page().GetPreview()->GetSymbolStyle());  // nothing in common to preview
  EXPECT_FALSE(symbols->IsChanged());

  // Only the line style changes; each style keeps its colour and shape.
  driver.ChooseComboEntry(Page(), IDC_SYMBOL_LINE_STYLE, 2);
  const auto& working = symbols->GetWorkingStyles();
  EXPECT_EQ(working[0]->GetColor(), 0xFF0000u);
  EXPECT_EQ(working[1]->GetColor(), 0x0000FFu);
  EXPECT_EQ(working[0]->GetDefaultSymbolStyle(), OvPlot::SymbolStyleFactory::Cube);
  EXPECT_EQ(working[1]->GetDefaultSymbolStyle(), OvPlot::SymbolStyleFactory::Sphere);
  EXPECT_EQ(working[0]->GetLineStyle(), OvPlot::LineStyleEnum::ToLineStyle("Dotted"));
  EXPECT_EQ(working[1]->GetLineStyle(), OvPlot::LineStyleEnum::ToLineStyle("Dotted"));
  EXPECT_EQ(styles->GetStyleIndex(0)->GetLineStyle(), OvPlot::LineStyleEnum::Solid);  // not before Apply
  EXPECT_TRUE(symbols->IsChanged());
}

// The page's dividing line and the dialog's line above its buttons are
// etched rules that widen with their window.
TEST_F(SymbolPagesFixture, TheDividingLinesAreEtchedAndWidenWithTheirWindow) {
  dialog->ShowDialog(&view, "Symbols");
  pagerules::ExpectRulesThatWiden(Page(), {IDC_SYMBOL_SEPARATOR}, {});
  pagerules::ExpectRulesThatWiden(*dialog, {IDC_SETTINGS_SEPARATOR}, {});
}

// The rows run in order on one field, so each expected size is what the earlier rows left: the
// refused texts keep 1.0, "2.5" is accepted, and the empty text gives no message and keeps 2.5.
TEST_F(SymbolPagesFixture, SizeFieldRefusesWhatIsNoSizeAndEmptyLeavesSizesAlone) {
  dialog->ShowDialog(&view, "Symbol 1");
  ASSERT_TRUE(Page().GetSafeHwnd());
  ASSERT_EQ(Page().GetWorkingStyles().size(), 1u);
  const StylePtr w = Page().GetWorkingStyles().front();
  struct Case {
    const char* text;
    const char* tip;
    float size;
  } cases[] = {{"abc", "Not a legal symbol size", 1.0f},
               {"0", "Symbol size should be larger than 0.0", 1.0f},
               {"-2", "Symbol size should be larger than 0.0", 1.0f},
               {"2.5", "", 2.5f},
               {"", "", 2.5f}};
  for (const Case& c : cases) {
    InfoTipWnd::DestroyMessageTip();
    driver.ReplaceText(Page(), IDC_SYMBOL_SIZE, c.text);
    EXPECT_EQ(SsLastTip(), c.tip) << "'" << c.text << "'";
    EXPECT_FLOAT_EQ(w->GetSize(), c.size) << "'" << c.text << "'";
  }
  // The empty field stops the common rebuild: the preview shows nothing.
  EXPECT_FALSE(Page().GetPreview()->GetSymbolStyle());
  // The typed 2.5 reached the working copy; the live style keeps its size until Apply.
  EXPECT_FLOAT_EQ(styles->GetStyleIndex(0)->GetSize(), 1.0f);
}

TEST_F(SymbolPagesFixture, VisibilityFromUndecidedGoesOffThenOn) {
  // One style is hidden and the other visible, which gives the check box its undecided state.
  styles->GetStyleIndex(1)->SetVisible(false);
  symbols->ReloadStyles();
  dialog->ShowDialog(&view, "Symbols");
  auto& show = driver.Get<CButton>(Page(), IDC_SYMBOL_SHOW);
  EXPECT_EQ(show.GetCheck(), BST_INDETERMINATE);
  // The first click leaves the undecided state for off, and later clicks alternate between off and
  // on. The value goes to both working styles, so they agree from here on.
  driver.Click(Page(), IDC_SYMBOL_SHOW);
  EXPECT_EQ(show.GetCheck(), BST_UNCHECKED);
  for (const auto& w : symbols->GetWorkingStyles()) EXPECT_FALSE(w->IsVisible());
  driver.Click(Page(), IDC_SYMBOL_SHOW);
  EXPECT_EQ(show.GetCheck(), BST_CHECKED);
  for (const auto& w : symbols->GetWorkingStyles()) EXPECT_TRUE(w->IsVisible());
}

TEST_F(SymbolPagesFixture, ApplyKeepsThePlotScaleAndCancelKeepsThePlot) {
  // The plot's scale of 2 is kept out of the working copies, which hold 1. Apply writes the edited
  // colour but must leave the live scale at 2, or the symbols in the plot would shrink to half
  // their size.
  for (unsigned i = 0; i < styles->size(); ++i) styles->GetStyleIndex(i)->SetScale(2.0f);
  symbols->ReloadStyles();
  dialog->ShowDialog(&view, "Symbol 1");
  for (const auto& w : symbols->GetWorkingStyles()) EXPECT_FLOAT_EQ(w->GetScale(), 1.0f);
  // A picked colour arrives as a Windows colour (blue and red exchanged).
  Page().GetColourButton().SetColor(0x0000FF00);
  // The message is sent by hand in place of a pick in the colour popup. Green has the same value
  // in both byte orders, so 0x00FF00 is expected unchanged.
  Page().SendMessage(CPN_SELENDOK, 0x0000FF00, IDC_SYMBOL_COLOR);
  EXPECT_EQ(symbols->GetWorkingStyles()[0]->GetColor(), 0x00FF00u);
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_EQ(styles->GetStyleIndex(0)->GetColor(), 0x00FF00u);
  // The selection was Symbol 1, so the second style keeps its blue.
  EXPECT_EQ(styles->GetStyleIndex(1)->GetColor(), 0x0000FFu);
  EXPECT_FLOAT_EQ(styles->GetStyleIndex(0)->GetScale(), 2.0f);
  EXPECT_FLOAT_EQ(symbols->GetWorkingStyles()[0]->GetScale(), 1.0f);
  EXPECT_FALSE(symbols->IsChanged());

  driver.ReplaceText(Page(), IDC_SYMBOL_SIZE, "3");
  EXPECT_TRUE(symbols->IsChanged());
  // Cancel discards the pending size 3, and the working copy returns to the live value of 1.
  driver.Click(*dialog, IDCANCEL);
  EXPECT_FLOAT_EQ(styles->GetStyleIndex(0)->GetSize(), 1.0f);
  EXPECT_FLOAT_EQ(symbols->GetWorkingStyles()[0]->GetSize(), 1.0f);
}

TEST_F(SymbolPagesFixture, TreeFollowsTheStyleSet) {
  dialog->ShowDialog(&view, "Symbols");
  EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Symbols", "  Symbol 1", "  Symbol 2", "Regions"}));
  // Counts the handler's signals: the new title, the removal and the added style make one each, 3
  // in total.
  int changes = 0;
  auto c = symbols->SubHandlersChanged.connect([&](const OvPlot::OvSettingsHandler*) { ++changes; });
  styles->SetStyleTitle(1, "Batch B");
  EXPECT_EQ(symbols->GetWorkingStyles()[1]->GetTitle(), "Batch B");
  EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Symbols", "  Symbol 1", "  Batch B", "Regions"}));
  // Removing the first style moves "Batch B" to index 0. It keeps its name because a title, unlike
  // a numbered text, does not depend on the position.
  styles->erase(0);
  EXPECT_EQ(symbols->NumSettingsHandlers(), 1u);
  EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Symbols", "  Batch B", "Regions"}));
  styles->AddStyle(SsStyle(0x00FF00, OvPlot::SymbolStyleFactory::Torus), "c");
  EXPECT_EQ(symbols->NumSettingsHandlers(), 2u);
  // The copy of the added style is at index 1 and has the neutral scale of 1, like the copies made
  // at the start.
  EXPECT_FLOAT_EQ(symbols->GetWorkingStyles()[1]->GetScale(), 1.0f);
  EXPECT_EQ(changes, 3);
  // The slot refers to the local counter while the handler lives on in the fixture, so it is
  // disconnected before the counter goes out of scope.
  c.disconnect();
}

// Without region styles there is nothing to edit, so the handler offers the no-properties page and
// the region page does not get a window.
TEST_F(SymbolPagesFixture, EmptyRegionSetShowsTheNoPropertiesPage) {
  dialog->ShowDialog(&view, "Regions");
  EXPECT_EQ(regionHandler->ChoosePage(nullptr), GetNoPropertiesPage());
  EXPECT_TRUE(GetNoPropertiesPage()->GetSafeHwnd());
  EXPECT_FALSE(GetRegionStylePage()->GetSafeHwnd());
}

TEST_F(SymbolPagesFixture, RegionOpacityRulesAndApply) {
  regions->AddStyle(SsStyle(0x00FF00, OvPlot::SymbolStyleFactory::Cube), "r");
  regionHandler->ReloadStyles();
  dialog->ShowDialog(&view, "Regions");
  SymbolStylePage& page = *GetRegionStylePage();
  ASSERT_TRUE(page.GetSafeHwnd());
  // On the region page the size and shape controls do not exist at all, whereas the fill style
  // control exists but is hidden.
  EXPECT_EQ(page.GetDlgItem(IDC_SYMBOL_SIZE), nullptr);
  EXPECT_EQ(page.GetDlgItem(IDC_SYMBOL_SHAPE), nullptr);
  EXPECT_FALSE(page.GetDlgItem(IDC_SYMBOL_FILL_STYLE)->IsWindowVisible());
  auto& box = driver.Get<CComboBox>(page, IDC_SYMBOL_OPACITY);
  CString shown;
  box.GetWindowText(shown);
  EXPECT_STREQ(shown, "100");
  const StylePtr w = page.GetWorkingStyles().front();
  // Opacity is typed in percent and stored as a fraction, so "50" becomes 0.5. The refused rows
  // leave the starting 1.0 alone, and 0 is refused just like 150.
  struct Case {
    const char* text;
    const char* tip;
    float transparency;
  } cases[] = {{"150", "Symbol opacity should be between 0 and 100", 1.0f},
               {"0", "Symbol opacity should be between 0 and 100", 1.0f},
               {"x", "Not a legal symbol opacity", 1.0f},
               {"50", "", 0.5f}};
  for (const Case& c : cases) {
    InfoTipWnd::DestroyMessageTip();
    box.SetWindowText(c.text);
    // Setting the text from code does not raise the edit notification of a combo box, so it is
    // sent by hand as if the user had typed.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYMBOL_OPACITY, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box.m_hWnd));
    EXPECT_EQ(SsLastTip(), c.tip) << c.text;
    EXPECT_FLOAT_EQ(w->GetTransparency(), c.transparency) << c.text;
  }
  driver.ChooseComboEntry(page, IDC_SYMBOL_OPACITY, 0);  // "20"
  EXPECT_FLOAT_EQ(w->GetTransparency(), 0.2f);
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(regions->GetStyleIndex(0)->GetTransparency(), 0.2f);
}

// The preview renders off screen: one selected style is drawn in its
// colour at the centre; two different styles leave only the background.
TEST_F(SymbolPagesFixture, PreviewDrawsTheCommonStyle) {
  dialog->ShowDialog(&view, "Symbol 1");
  OvPlot::SymbolStyleControl* preview = Page().GetPreview();
  ASSERT_NE(preview, nullptr);
  // Without a working GL context there are no pixels to check, so the test is skipped instead of
  // failing.
  if (!preview->IsUpdateGLOK()) GTEST_SKIP() << "no off-screen GL";
  ASSERT_TRUE(preview->GetSymbolStyle());
  EXPECT_EQ(preview->GetSymbolStyle()->GetColor(), 0xFF0000u);
  // SendMessage returns after the paint has been handled, so the picture can be read on the next
  // line.
  preview->SendMessage(WM_PAINT);
  const OvGLDib* shown = preview->ShownPicture();
  ASSERT_NE(shown, nullptr);
  // Lighting shades the symbol, so pixels are not exactly 0xFF0000. The test asks for red to
  // dominate: red 200 with green and blue at 60 passes, since 200 is more than 2 * 60 + 10.
  auto reddish = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 60 && r > 2 * g + 10 && r > 2 * b + 10;
  };
  int red = 0;
  for (int y = 0; y < shown->height; ++y)
    for (int x = 0; x < shown->width; ++x) red += reddish(shown->Pixel(x, y));
  // More than a fiftieth of the picture must be red; for 100 by 100 pixels that is more than 200,
  // enough to rule out stray dots.
  EXPECT_GT(red, shown->width * shown->height / 50);
  EXPECT_TRUE(reddish(shown->Pixel(shown->width / 2, shown->height / 2)));
  // The corner lies outside the symbol. The mask removes the top byte, which is not part of the
  // colour.
  EXPECT_EQ(shown->Pixel(1, 1), preview->GetBackgroundColor() & 0xFFFFFFu);

  // The dialog is still open, so this changes the selection to both styles and keeps the same
  // preview control.
  dialog->ShowDialog(&view, "Symbols");
  ASSERT_EQ(Page().GetPreview(), preview);
  EXPECT_FALSE(preview->GetSymbolStyle());
  preview->SendMessage(WM_PAINT);
  // The picture is fetched again after the second paint instead of relying on the earlier pointer.
  shown = preview->ShownPicture();
  int lit = 0;
  for (int y = 0; y < shown->height; ++y)
    for (int x = 0; x < shown->width; ++x) lit += shown->Pixel(x, y) != (preview->GetBackgroundColor() & 0xFFFFFFu);
  EXPECT_EQ(lit, 0);
}

namespace {

// A colour handler over a recording mapper with three marking colours: red, green and the value
// 0xFFFFFFFF, which stands for no colour.
struct ColorFixture : ::testing::Test {
  ui::test::Driver driver;
  BasePropertyPageHelper helper;
  boost::shared_ptr<SsRecordingMapper> mapper{new SsRecordingMapper};
  std::shared_ptr<OvPlot::ColorHandler> handler;
  SsView view;
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();

  void SetUp() override {
    UseOffScreenGL();
    mapper->SetMarkedColor(0, 0xFF0000);
    mapper->SetMarkedColor(1, 0x00FF00);
    mapper->SetMarkedColor(2, 0xFFFFFFFF);
    // The three calls above were recorded as well, so the records are reset to count what Apply
    // does.
    mapper->clears = 0;
    mapper->secondColourAtClear.clear();
    // Created after the mapper has its colours, because the handler works on its own copy of them.
    handler = std::make_shared<OvPlot::ColorHandler>(mapper, &helper);
    view.handlers = {{"Colors", handler}};
  }
  void TearDown() override {
    dialog->ClearPropertiesHandler();
    dialog.reset();
  }
};

}  // namespace

TEST_F(ColorFixture, MarkingRowsFollowTheColoursAndTheChosenColourGoesToTheSelectedRow) {
  dialog->ShowDialog(&view, "Colors");
  MarkingColorPage& page = *GetMarkingColorPage();
  // The highlight style tab comes first; the marking tab is made when shown.
  ASSERT_EQ(dialog->GetSheet().GetPageCount(), 2);
  // The marking page has no window, and so no list to read, until its tab is selected.
  driver.SelectPage(dialog->GetSheet(), 1);
  ASSERT_TRUE(page.GetSafeHwnd());
  CListCtrl& list = page.GetList();
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_STREQ(list.GetItemText(0, 0), "Marking 1");
  EXPECT_STREQ(list.GetItemText(2, 0), "Marking 3");
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_TRUE(page.GetColourButton().IsWindowEnabled());
  // The swatches are painted in the rows' colours; no colour is black.
  ASSERT_EQ(page.GetImages().GetImageCount(), 3);
  EXPECT_EQ(page.GetImages().GetImagePixels(1)[0] & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(page.GetImages().GetImagePixels(2)[0] & 0xFFFFFFu, 0u);

  // Selecting a row loads its colour into the button, so the green of row 1 replaces the red of
  // row 0.
  driver.ClickListItem(list, 1);
  EXPECT_EQ(page.GetColourButton().GetColor(), 0x0000FF00u);
  // The message carries blue in the Windows order, 0x00FF0000, and the handler stores it as
  // 0x0000FF. Unlike green, this value shows that red and blue are exchanged.
  page.SendMessage(CPN_SELENDOK, 0x00FF0000, IDC_MARKING_COLOR);  // Windows blue
  EXPECT_EQ(handler->GetColors()[1], 0x0000FFu);
  EXPECT_EQ(page.GetImages().GetImagePixels(1)[0] & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(mapper->GetMarkedColor(1), 0x00FF00u);  // not before Apply

  // Without a selected row a chosen colour changes nothing.
  list.SetItemState(1, 0, LVIS_SELECTED);
  EXPECT_FALSE(page.GetColourButton().IsWindowEnabled());
  // With no row selected the colour has no target, so the list stays as the previous pick left it.
  page.SendMessage(CPN_SELENDOK, 0x000000FF, IDC_MARKING_COLOR);
  EXPECT_EQ(handler->GetColors(), (std::vector<unsigned>{0xFF0000, 0x0000FF, 0xFFFFFFFF}));

  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  // Apply writes the three colours one by one, the unchanged ones included.
  EXPECT_EQ(mapper->clears, 3);  // one SetMarkedColor per colour
  // In order 0, 1, 2: the second colour is new only at the third set.
  EXPECT_EQ(mapper->secondColourAtClear, (std::vector<unsigned>{0x00FF00, 0x00FF00, 0x0000FF}));
  EXPECT_EQ(mapper->NumberOfMarkingColors(), 3u);
  EXPECT_EQ(mapper->GetMarkedColor(1), 0x0000FFu);
  EXPECT_EQ(mapper->GetMarkedColor(2), 0xFFFFFFFFu);
}

TEST_F(ColorFixture, HighlightStyleIsEditedOnItsOwnPageAndCancelRestoresIt) {
  dialog->ShowDialog(&view, "Colors");
  SymbolStylePage& page = *GetHighlightStylePage();
  ASSERT_TRUE(page.GetSafeHwnd());
  EXPECT_EQ(handler->ChoosePage(nullptr), &page);
  // The marking page is kept if it was shown before; with no previous page the handler chooses the
  // highlight page.
  EXPECT_EQ(handler->ChoosePage(GetMarkingColorPage()), GetMarkingColorPage());
  EXPECT_NE(page.GetDlgItem(IDC_SYMBOL_SHAPE), nullptr);
  EXPECT_EQ(page.GetDlgItem(IDC_SYMBOL_SIZE), nullptr);
  // The starting opacity is read from the mapper instead of being assumed, so Cancel can be
  // checked against it.
  const float before = mapper->GetHighlightStyle()->GetTransparency();
  driver.ChooseComboEntry(page, IDC_SYMBOL_OPACITY, 1);  // "50"
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[0]->GetTransparency(), 0.5f);
  EXPECT_FLOAT_EQ(mapper->GetHighlightStyle()->GetTransparency(), before);
  driver.Click(*dialog, IDCANCEL);
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[0]->GetTransparency(), before);

  // Cancel closed the dialog and discarded the edit, so the dialog is opened again and the same
  // choice made for Apply.
  dialog->ShowDialog(&view, "Colors");
  driver.ChooseComboEntry(*GetHighlightStylePage(), IDC_SYMBOL_OPACITY, 1);
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(mapper->GetHighlightStyle()->GetTransparency(), 0.5f);
}

// Handing the marking page its colours again (the handler's pages are added
// each time its node is selected) keeps an edit of the highlight style
// pending, so that Apply still writes it.
TEST_F(ColorFixture, ShowingTheColoursAgainKeepsAPendingHighlightEdit) {
  dialog->ShowDialog(&view, "Colors");
  driver.ChooseComboEntry(*GetHighlightStylePage(), IDC_SYMBOL_OPACITY, 0);  // "20"
  ASSERT_TRUE(handler->IsChanged());
  // The page receives the address of the handler's own colour list, so its edits go straight into
  // that list. Passing it again must not reset the handler's changed state, or Apply would skip
  // the pending 20 percent.
  GetMarkingColorPage()->SetMarkingColors(&handler->GetColors(), handler.get());
  EXPECT_TRUE(handler->IsChanged());
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(mapper->GetHighlightStyle()->GetTransparency(), 0.2f);
}
